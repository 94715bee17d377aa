// The base of every dimension: measured points, centre, the text frame and block, the style, and
// the derived drawing geometry (two extension lines, the dimension line, two end marks) in three
// layouts: straight, circular about a centre, and straight through a centre. Draws, boxes,
// picks, selects, drags and transforms what every dimension kind shares.
#pragma once

#include <cstdint>
#include <string>

#include "drafting/dimensions/DimText.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"

// Bits of the kind word `align` that the base reads.
inline constexpr uint32_t kDimAlignOneMark = 0x20;  // radial kind with one end mark (radius)
inline constexpr uint32_t kDimAlignTwoMarks = 0x40; // radial kind with two end marks (diameter)
inline constexpr uint32_t kDimAlignReflex = 0x80;   // reflex angle

// Handle codes of the last pick.
inline constexpr uint32_t kDimHandlePoint1 = 0x01;
inline constexpr uint32_t kDimHandlePoint2 = 0x02;
inline constexpr uint32_t kDimHandleText = 0x04;
inline constexpr uint32_t kDimHandleMarks = 0x08;
inline constexpr uint32_t kDimHandleLine = 0x10;
inline constexpr uint32_t kDimHandleExtension1 = 0x20;
inline constexpr uint32_t kDimHandleExtension2 = 0x40;

// The pick category of dimensions, notes and symbols.
inline constexpr uint64_t kDimCategory = 0x2000000;

// Points are 2D (z 0) and in doubles; a coordinate of magnitude 9e7 or more is "no point"
// (kDimNoPoint is written there). An angle above 8 radians is "no angle" (kDimNoAngle).
// Lengths in mm, angles in radians.
class GDimen : public GObject {
public:
    static constexpr double kDimNoCoordinate = 1e10;
    static constexpr double kDimNoAngle = 10.0;
    static GeoVec3 NoPoint() { return {kDimNoCoordinate, kDimNoCoordinate, 0.0}; }
    // Both coordinates below 9e7 in magnitude.
    static bool IsSetPoint(const GeoVec3& point);
    static bool IsSetAngle(double angle) { return angle <= 8.0; }
    // The divisor of measured lengths (the option "unit"); 1 when the option is zero.
    static double LengthUnit();

    ~GDimen() override;

    // ---- Derived geometry -----------------------------------------------------------------
    // Rebuilds extension lines, dimension line, marks and text frame unless they are current:
    // radial kinds (align 0x20, 0x40) LayoutArcKind, a set centre LayoutAngular and the
    // extension lines, otherwise LayoutLinear. The text layout must be current before (the
    // kinds refresh the value first).
    virtual void UpdateGeometry();
    // Extension lines, dimension line, end marks in the current pen, then the text in the
    // effective text line width (the caller's pen stays while handles are selected).
    virtual void DrawDimension(GDevice& device);

    // Stores the points (p2 may be NoPoint), no centre, the text position, align 0, handle 0;
    // an angle above 8 becomes the direction from p1 to p2 (0 for coincident points).
    // dimAngle = angle, both leg angles = angle + pi/2.
    void SetPoints(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& textPosition, double angle);

    // The straight layout: the line through the text position along dimAngle, marks at the feet
    // of p1 and p2.
    void LayoutLinear();
    // The circular layout: an arc about the centre through the text position, from leg 1 to
    // leg 2 (the long way round for a reflex angle).
    void LayoutAngular();
    // The radial layout through the centre along dimAngle, marks placed by the kind before.
    void LayoutArcKind();
    // Cuts the dimension line from `curve` (parameters t1 <= t2 of the marks, tt of the text),
    // places the text frame and the marks inside or outside. With one mark mark2 and tail2
    // become none.
    void BuildDimensionLine(const GeoSeg& curve, bool twoMarks, double t1, double t2, double tt);
    // Straight extension lines from p1 to mark1 and p2 to mark2 (gap to overshoot).
    void BuildExtensionLines();
    // Extension lines along the circle about the centre, from p1 to mark1 and p2 to mark2.
    void BuildArcExtensionLines();

    // ---- Values ---------------------------------------------------------------------------
    // Only while the value is automatic; the text is laid out in any case.
    void SetDiameterValue();
    void SetRadiusValue();
    void UpdateAngleValue();

    // ---- Effective style (own values when local, else the options) -------------------------
    int32_t ArrowType() const;
    float ArrowLength() const;
    float Gap() const;
    float Extension() const;
    float TextHeight() const;
    int32_t TextLineWidth() const;
    bool TolScale() const;

    // ---- Accessors ------------------------------------------------------------------------
    DimText GetDimText() const { return DimText(text_); }
    const DimText& Text() const { return text_; }
    void SetDimText(const DimText& text);
    const DimStyle& GetDimStyle() const { return style_; }
    void SetStyle(const DimStyle& style);
    uint32_t GetAlign() const { return align_; }
    void SetAlign(uint32_t align);
    bool IsLocal() const { return style_.local; }
    void SetLocal(bool local) { style_.local = local; }
    // Clears the geometry and the text layout.
    void Invalidate();
    bool IsGeometryValid() const { return geometryValid_; }
    bool IsHalf() const { return half_; }
    uint32_t Handle() const { return handle_; }
    void SetHandle(uint32_t handle) { handle_ = handle; }

    const GeoVec3& P1() const { return p1_; }
    const GeoVec3& P2() const { return p2_; }
    const GeoVec3& Centre() const { return centre_; }
    const GeoVec3& TextPosition() const { return textFrame_.origin; }
    const GeoAxes& TextFrame() const { return textFrame_; }
    double DimAngle() const { return dimAngle_; }
    double EditAngle() const { return editAngle_; }
    double LegAngle1() const { return legAngle1_; }
    double LegAngle2() const { return legAngle2_; }
    const GeoSeg& Extension1() const { return ext1_; }
    const GeoSeg& Extension2() const { return ext2_; }
    const GeoSeg& DimLine() const { return dimLine_; }
    const GeoVec3& Mark1() const { return mark1_; }
    const GeoVec3& Mark2() const { return mark2_; }
    const GeoVec3& Tail1() const { return tail1_; }
    const GeoVec3& Tail2() const { return tail2_; }
    double MarkAngle1() const { return markAngle1_; }
    double MarkAngle2() const { return markAngle2_; }

    // ---- Object model ---------------------------------------------------------------------
    void Notify(const GNotification& notification) override;
    void SetDimTextHeight(double height) override;
    void SetDimToleranceScale(double scale) override;
    void SetDimArrowType(int type) override;
    void SetDimArrowLength(double length) override;
    void SetDimGap(double gap) override;
    void SetDimExtension(double extension) override;
    const GPen& GetDefaultPen() const override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    void BuildGuides(GEditGuideContext& context) override;
    void TrackHandle(const GHandleDrag& drag) override;
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    void Draw(GDevice& device) override;
    // The dimension's strokes and text without handle marks: what exports and plots receive.
    void Output(GDevice& device) override;
    // Exports draw a dimension as the strokes it outputs.
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 127; }
    uint64_t FilterBits() const override { return kDimCategory; }

protected:
    // Empty name, no points, the text block and style from the options.
    GDimen();
    // Copies everything but the handle and the geometry flag (the geometry is rebuilt).
    GDimen(const GDimen& other);
    // Copies everything, the handle and both flag bits included.
    GDimen& operator=(const GDimen& other);

    // True when transforms must leave the dimension alone: a frozen parent that is not a
    // plane, or the dimension fixed or in a foreign plane.
    bool IsTransformBlocked() const;
    // The record keys every kind reads after its own: the dimension's style and text block.
    void WriteTextBlock(std::FILE* file) const { text_.WriteBlock(file, style_, ConstructedUnitText()); }
    // The unit text the kind's constructors give its block (none; the angle's degree sign).
    virtual std::string_view ConstructedUnitText() const { return {}; }
    // Consumes the lone '#' that opens the text block (when it follows) and reads the block.
    void ReadTextBlock(std::FILE* file);
    // Reads the value of a measured-point or text-position key ("x1", "y1", "x2", "y2", "tx",
    // "ty", all doubles) into p1, p2 or `textPosition`; false for any other key.
    bool ReadPointKey(std::FILE* file, const std::string& key, GeoVec3& textPosition);

    uint32_t handle_ = 0;
    bool geometryValid_ = false;
    bool half_ = false;
    GeoVec3 p1_;
    GeoVec3 p2_;
    GeoVec3 centre_;
    GeoAxes textFrame_;
    double dimAngle_ = kDimNoAngle;
    double editAngle_ = kDimNoAngle;
    double legAngle1_ = kDimNoAngle;
    double legAngle2_ = kDimNoAngle;
    DimText text_;
    DimStyle style_;
    uint32_t align_ = 0;
    GeoSeg ext1_;
    GeoSeg ext2_;
    GeoSeg dimLine_;
    GeoVec3 mark1_;
    GeoVec3 mark2_;
    GeoVec3 tail1_;
    GeoVec3 tail2_;
    double markAngle1_ = kDimNoAngle;
    double markAngle2_ = kDimNoAngle;

private:
    // A GDimRad places its marks the other way round (its one mark points outwards from the
    // centre when the base would put it inside).
    bool InvertsMarkPlacement() const {
        return (align_ & kDimAlignOneMark) != 0 && (align_ & kDimAlignTwoMarks) == 0;
    }
};

// Moves, turns or scales a measured curve with a dimension's transform (other kinds leave it).
void DimTransformSegment(GeoSeg& segment, const TransformRequest& request);
