// Linear dimensions: the distance between two points or curves (GDimDist) and the length of one
// segment (GDimLen), their measured points and direction, handle drags, guides, transforms and
// the records "DIMDIST" and "DIMLEN".
#pragma once

#include <cstdint>
#include <memory>

#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoSeg.h"

// Bits of `align` of the linear dimensions.
inline constexpr uint32_t kDimAlignFree = 0x00;           // along the line from p1 to p2
inline constexpr uint32_t kDimAlignNormalToFirst = 0x01;  // low four bits 1: normal to segment 1
inline constexpr uint32_t kDimAlignNormalToSecond = 0x02; // low four bits 2: normal to segment 2
inline constexpr uint32_t kDimAlignHorizontal = 0x04;
inline constexpr uint32_t kDimAlignVertical = 0x08;
inline constexpr uint32_t kDimAlignSegmentLength = 0x10; // a length dimension made from a segment

// ---- Measured points -------------------------------------------------------------------------
// A direction counts as open (to be derived) when it is the zero vector within the fine
// tolerance. The normal of a straight segment is its unit tangent at the start crossed with Z.

// The foot of a distance dimension on one segment. A circle or arc: P moves to the segment's
// intersection (nearest to P) with the line through the centre along D (open D: towards Q). A
// straight line: P moves to its intersection with the line through T along D (open D: the
// line's normal), else to the line's end nearer to that line. Anything else, an empty or
// invalid segment included: P stays (open D: from P towards Q).
void GDimDistFootOnSegment(const GeoSeg& segment, GeoVec3& p, const GeoVec3& q, const GeoVec3& t, GeoVec3& d);
// Both feet: two parallel lines are measured at right angles through T, a line and a circle
// along the line's normal through the centre, two circles along the line of centres.
void GDimDistFeet(const GeoSeg& a, GeoVec3& p1, const GeoSeg& b, GeoVec3& p2, const GeoVec3& t, GeoVec3& d);
// The measured points of a length dimension; returns the number of intersections (0, 1, 2) of a
// circle or arc with the line through its centre along D (open D: at right angles to the line
// from the centre to T). No intersection: the chord; one: it and the farther arc end; two: a
// diameter. Any other valid segment: its end points (open D: along them), 0. An invalid segment
// leaves the points and returns 0.
int GDimLenMeasuredPoints(const GeoSeg& segment, const GeoVec3& t, GeoVec3& d, GeoVec3& p1, GeoVec3& p2);

// The part both linear kinds share: the first reference segment and the edit guides.
class GDimLin : public GDimen {
public:
    const GeoSeg& Segment1() const { return segment1_; }

    void BuildGuides(GEditGuideContext& context) override;
    // The base transform, and the same on the reference segments (TransformSelected: only when
    // the dimension line is picked or selected).
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    GDimLin() = default;
    GDimLin(const GDimLin& other) = default;
    GDimLin& operator=(const GDimLin& other) = default;

    // The value (the projection of p1 to p2 on the direction, or `measured` when it is not
    // negative) divided by the option unit, while automatic and `refreshValue`; then the text
    // layout and the straight layout.
    void FinishLinearLayout(double measured, bool refreshValue);
    // Sets align 0x04 for a direction along X, 0x08 along Y (Y wins); an open direction leaves
    // it free, so that a dimension made without a direction is never taken for a vertical one.
    void AlignToDirection(const GeoVec3& direction);
    // The direction of the dimension line: along X or Y while aligned so, else kept once after a
    // read that gave one, else the direction from p1 to p2 when `fromPoints`.
    void UpdateDirection(bool fromPoints);
    // X or Y into `direction` while the dimension is aligned along it; false (the direction
    // untouched) otherwise.
    bool AxisDirection(GeoVec3& direction) const;
    // The record of either kind under its keyword: the geometry brought up to date, the header,
    // the record keys both kinds share (`half` only for the distance) and the text block.
    void WriteLinearRecord(std::FILE* file, const char* keyword, int32_t version, bool withHalf);
    void ReadLinearFields(std::FILE* file, GModelContainer* container, bool withHalf);
    // The second reference segment; none for a length.
    virtual GeoSeg* Segment2Slot() { return nullptr; }

    GeoSeg segment1_;
    // Set by a read: the next geometry update keeps the direction read instead of taking it
    // again from the points, which the record holds rounded.
    bool keepReadDirection_ = false;
};

// The distance between two points, a point and a curve, or two curves.
class GDimDist : public GDimLin {
public:
    GDimDist();
    GDimDist(const GDimDist& other);
    // Assigns the dimension and both segments (the tools' previews).
    GDimDist& operator=(const GDimDist& other);

    // Between two segments picked at `firstPick` and `secondPick` (both become the feet).
    // `direction` zero leaves it open. `secondPick` receives the second foot.
    static std::unique_ptr<GDimDist> FromTwoSegments(const GeoSeg& first, const GeoVec3& firstPick,
                                                     const GeoSeg& second, GeoVec3& secondPick,
                                                     const GeoVec3& textPosition, const GeoVec3& direction);
    // Between a segment (foot `p1`, which receives it) and a free point `p2`.
    static std::unique_ptr<GDimDist> FromSegmentAndPoint(const GeoSeg& segment, GeoVec3& p1,
                                                         const GeoVec3& p2, const GeoVec3& textPosition,
                                                         const GeoVec3& direction);
    // Between two free points.
    static std::unique_ptr<GDimDist> FromTwoPoints(const GeoVec3& p1, const GeoVec3& p2,
                                                   const GeoVec3& textPosition, const GeoVec3& direction);

    const GeoSeg& Segment2() const { return segment2_; }

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    void TrackHandle(const GHandleDrag& drag) override;
    void UpdateGeometry() override;

protected:
    GeoSeg* Segment2Slot() override { return &segment2_; }

private:
    void StoreFeet(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& textPosition,
                   const GeoVec3& direction);

    GeoSeg segment2_;
};

// The length of one segment: a straight segment or a chord, the diameter of a circle, the span of
// an arc along a direction, or (with the arc mark) the arc length.
class GDimLen : public GDimLin {
public:
    GDimLen();
    GDimLen(const GDimLen& other);

    // The length of `segment` with the text at `textPosition`; `direction` zero leaves it open.
    // `p2` receives the second measured point.
    static std::unique_ptr<GDimLen> FromSegment(const GeoSeg& segment, const GeoVec3& textPosition,
                                                const GeoVec3& direction, GeoVec3& p2);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    void TrackHandle(const GHandleDrag& drag) override;
    void UpdateGeometry() override;
    bool HasContour() const override { return segment1_.IsValid(); }
    const GeoSeg& GetContour() const override { return segment1_; }
};
