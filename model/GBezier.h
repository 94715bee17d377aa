// The Bezier curve object: a curve object on a quadratic or cubic Bezier curve whose four
// control points and two (possibly trimmed) end points are shown and edited one by one.
#pragma once

#include <array>
#include <string_view>

#include "model/GObjectClass.h"
#include "model/GSegment.h"

// The four control points P0..P3 of a Bezier segment: a cubic curve's start, first and second
// control point and end; a quadratic curve's start, its control point twice, and its end. Any
// other curve leaves the array as the caller initialised it.
void GBezierGetControlPoints(const GeoSeg& segment, std::array<GeoVec3, 4>& points);

inline constexpr GObjectKind kBezierKind{"#BEZIER", &gTextNameBezier};

// Handles (SelectableMask 0x3F): bit 1 the segment's start point, 2 its end point, 4 P0, 8 P1,
// 16 P2, 32 P3. Pick marks: 1 start, 2 end, 3 the whole curve, 4 + i control point Pi. The
// segment's ends equal P0 and P3 unless the curve is trimmed. Besides the cached box a Bezier
// curve keeps a control box: the box of the last GetBoxIn extended by P1 and P2.
class GBezier : public GObjectClass<GBezier, GSegment, kBezierKind> {
public:
    static constexpr std::string_view kRecordKeyword = "BEZIER";

    // The cubic curve through the four points, [0, L].
    GBezier(const GeoVec3& p0, const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3,
            std::string_view name);
    GBezier(const GeoSeg& segment, std::string_view name);
    GBezier(GeoSeg&& segment, std::string_view name);

    std::array<GeoVec3, 4> ControlPoints() const;
    // 3 for a quadratic curve, else 4.
    int ControlPointCount() const;
    // Read directly from the curve; the second control point of a quadratic curve is
    // gUndefinedPoint. The undefined point for a curve that is no Bezier curve.
    GeoVec3 FirstPoint() const;
    GeoVec3 FirstControlPoint() const;
    GeoVec3 SecondControlPoint() const;
    GeoVec3 LastPoint() const;

    // The labelled body: the four control points of the whole curve, with the segment's start
    // ("xst"/"yst") before them and its end ("xet"/"yet") after them where the curve is trimmed.
    // A quadratic curve is written as the cubic of the same shape; a curve of any other kind
    // as the path of lines and arcs that GSegment writes. Every body reads back as the cubic
    // curve of its four control points, also when some of them coincide.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The end points and samples at about every quarter of the length, mapped into the frame
    // (also the cached box); the control box adds the inner control points. Empty when not
    // displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // The closed-curve bit 0x200000 for a closed curve, or any of the bits 0x8FFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The curve, then for a markable curve its marked handles (DrawPoints).
    void Draw(GDevice& device) override;
    // Markers at the marked handles, or at all of them and the control polygon (guide pen) when
    // emphasised; nothing when neither.
    void DrawPoints(GDevice& device) override;
    // Moves the marked or picked handles and builds the cubic curve through the control points
    // again, trimmed to the (moved) end points where it was trimmed; a quadratic curve becomes
    // cubic. The pick mark 3 or all six bits move the whole curve. A drag that gives no valid
    // curve leaves it unchanged.
    void TransformSelected(const TransformRequest& request) override;
    // The curve's own pick; with kPickOptionControlPoints also the control points, nearest
    // first, each as a hit with the text of the object's name and ".align" (pick mark 4 + i),
    // even when the curve itself is missed.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // All six bits when both end points lie in the window, else one bit per handle inside.
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 0x3F; }
    uint64_t FilterBits() const override { return 0x8000; }
    GBox2 GetCachedBox() const override { return controlBox; }
    GBox2 StoreBox(const GBox2& box) override;

protected:
    // The control box is not copied.
    GBezier(const GBezier& other);
    friend GObjectClass;

private:
    GBox2 controlBox;
};
