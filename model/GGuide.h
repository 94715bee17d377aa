// Construction guides: quasi-infinite straight lines, full circles and centre lines that the
// user and the tools place while drawing. They are drawn, picked and snapped to like curves but
// have no region, and straight and circle guides are never printed or exported. The guides that
// the modeler makes on the fly live in one temporary list per model, the guide list.
#pragma once

#include <memory>
#include <string_view>

#include "model/GList.h"
#include "model/GObjectClass.h"
#include "model/GSegment.h"

// The reach of a straight guide along its direction, and the half-side of the square that
// stands for the box of anything that reaches that far.
inline constexpr double kGuideReach = 14560.0;

// The square x, y in [-kGuideReach, kGuideReach].
GBox2 GGuideReachBox();

// The base of the three guide classes: the guide pen and no region.
class GGuide : public GSegment {
public:
    // Pick mark 0, the guide pen (colour, style and fill of the default pen) as its own pen.
    GGuide(const GeoSeg& segment, std::string_view name);

    // The own colour, line type and width, never filled, then: emphasised or bold halves r, g
    // and b; else faded lightens; else a selected handle takes the selected colour; else a guide
    // outside the active plane takes the dimmed colour.
    GPen GetEffectivePen() const override;
    // The drawing style's guide pen.
    const GPen& GetDefaultPen() const override;
    // An empty region: guides bound nothing.
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    using GObject::GetRegion;
    uint32_t Roles() const override {
        return static_cast<uint32_t>(GObjectRole::Segment) | static_cast<uint32_t>(GObjectRole::Guide);
    }

protected:
    // The copy carries GOF_FIXED exactly when the source cannot be transformed.
    GGuide(const GGuide& other);
    // True when the guide cannot be transformed: its parent is a frozen list other than a
    // plane, or it carries GOF_FIXED or GOF_FOREIGN_PLANE itself.
    bool IsFrozenGuide() const;
    // Picks like a curve (snap points only) while the pick asks for one of the snap kinds.
    GObject* PickGuide(const GeoGrd& pickLine, double tolerance, PickHit& record, uint32_t snapMask);
};

inline constexpr GObjectKind kStraightKind{"#STRAIGHT", &gTextNameStraight};

// The quasi-infinite straight guide, parameter range [-kGuideReach, kGuideReach].
class GStraight : public GObjectClass<GStraight, GGuide, kStraightKind> {
public:
    // Through the point along the direction; a zero direction gives the empty segment.
    GStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view name);
    // Through both points, from the first toward the second.
    static std::unique_ptr<GStraight> ThroughPoints(const GeoVec3& p, const GeoVec3& q,
                                                    std::string_view name);
    // The given segment's curve with the reach interval.
    GStraight(const GeoSeg& segment, std::string_view name);

    // "STRAIGHT": the two-point body of the ends of its interval.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The 2 x 2 square about the frame's image of the origin, kept as the cached box, so that a
    // straight guide never widens a drawing's extent; empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetCachedBox() const override { return GGuideReachBox(); }
    // The line clipped to the view by the device.
    void Draw(GDevice& device) override;
    void Output(GDevice&) override {}
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    uint64_t FilterBits() const override { return 0x20000; }

protected:
    GStraight(const GStraight& other) = default;
    friend GObjectClass;
};

inline constexpr GObjectKind kCircleKind{"#CIRCLE", &gTextNameCircle};

// The full circle guide, interval [0, 2 pi r]; cached box the square of half-side r about its
// centre.
class GCircle : public GObjectClass<GCircle, GGuide, kCircleKind> {
public:
    // The segment's curve as a full circle, its radius the distance from its centre to its start.
    GCircle(const GeoSeg& segment, std::string_view name);
    // About the centre in the XY plane, starting at centre + (r, 0, 0).
    GCircle(const GeoVec3& centre, double radius, std::string_view name);

    GeoVec3 Centre() const { return segment.Center(); }
    double Radius() const;

    // "CIRCLE": centre and radius.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The circle; in bold mode also a marker at its centre.
    void Draw(GDevice& device) override;
    void Output(GDevice&) override {}
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    uint64_t FilterBits() const override { return 0x40000; }

protected:
    GCircle(const GCircle& other);
    friend GObjectClass;

private:
    void UpdateCachedBox();
};

inline constexpr GObjectKind kCenterKind{"#CENTER", &gTextNameCenter};

// The centre line between two points; printed and exported like a curve. Handles: bit 1 the
// start, bit 2 the end.
class GCenter : public GObjectClass<GCenter, GGuide, kCenterKind> {
public:
    // From the segment's start point to its end point, in the centre-line pen.
    GCenter(const GeoSeg& segment, std::string_view name);
    GCenter(const GeoVec3& p, const GeoVec3& q, std::string_view name);

    // "CENTER": the two-point body.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    // The segment; for a shown, pickable line markers at the marked ends (both when emphasised
    // or bold).
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override { OutputCurve(device); }
    void TransformSelected(const TransformRequest& request) override;
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 3; }
    uint64_t FilterBits() const override { return 0x1000; }

protected:
    GCenter(const GCenter& other) = default;
    friend GObjectClass;
};

// The modeler's temporary guides of one model: straight and circle guides, lines and points.
// Fixed, collapsed in the model tree, filled with the background colour. It is never written
// into a file: the guides are rebuilt while drawing, and a list record without a keyword of its
// own would break the child block of the plane it lies in.
class GGuideList : public GList {
public:
    GGuideList();

    std::unique_ptr<GObject> Clone() const override;
    void WriteRecord(std::FILE*, GModelContainer*, int32_t) override {}
    // The empty box, so that the guides never widen the drawing's extent.
    GBox2 GetBoxIn(const GeoAxes& frame) override;

    // Each appends the new guide as the last child and returns it, or null when nothing was
    // added.
    GObject* AddStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view name);
    // Nothing when a circle guide with the same centre and a radius within 0.01 gTolerance is
    // already there.
    GObject* AddCircle(double radius, const GeoVec3& centre, std::string_view name);
    // Nothing when a point is already there.
    GObject* AddPoint(const GeoVec3& point, std::string_view name);
    GObject* AddLine(const GeoVec3& p, const GeoVec3& q, std::string_view name);

protected:
    GGuideList(const GGuideList& other);
};
