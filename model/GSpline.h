// The spline object: a smooth curve rebuilt from up to 32 control points by one of three
// constructions, trimmed between the start and end points its callers give, with control
// points that are drawn, picked, selected and dragged one by one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/GObjectClass.h"
#include "model/GSegment.h"

// How the curve is made from the control points; every value other than 1 and 2 is global.
enum class SplineType : uint8_t {
    SPLINE_GLOBAL = 0,        // the natural cubic spline through all points
    SPLINE_APPROXIMATING = 1, // the quadratic B-spline with the points as control polygon
    SPLINE_LOCAL = 2,         // Hermite cubics with tangents from the neighbouring points
};

inline constexpr int kSplineMaxPoints = 32;

// The note of a read whose start and end points meet once they limit the spline's curve, after
// the spline's kind and name.
extern constinit const AppString gTextSplineEndsMeet;

inline constexpr GObjectKind kSplineKind{"#SPLINE", &gTextNameSpline};

// The control points are the source of the curve: a drag, Scale, Rebuild or SetType builds the
// curve again (through the current start and end points, so a trimmed spline stays trimmed);
// Move, Mirror, Rotate, TransformByFrame and Reverse apply the same change to the points and the
// curve. Fewer than 2 control points give no points and the empty segment; more than 32 are cut
// to the first 32.
//
// Handles: bit 0 the start point, bit 1 the end point, bit 2 + i control point i (points from 30
// on have no bit). Pick marks: 1 start, 2 end, 3 the whole curve, 4 + i control point i.
class GSpline : public GObjectClass<GSpline, GSegment, kSplineKind> {
public:
    static constexpr std::string_view kRecordKeyword = "SPLINE";

    GSpline(std::span<const GeoVec3> points, uint8_t type, std::string_view name);
    // An unnamed spline with the given segment and the other spline's type and control points
    // (the empty state when the other has fewer than 2).
    GSpline(const GSpline& other, const GeoSeg& segment);

    // The curve of the spline's type from the control points, limited between the start and the
    // end point when they differ. Equal ends stand for the whole curve (so the record writes
    // a spline that way), and so do ends that meet once they limit it (the curve cut down to
    // one point, or to a loop between two passes through one point): false then, true
    // otherwise.
    bool BuildCurve(const GeoVec3& start, const GeoVec3& end);
    // New control points (cut to 32), then BuildCurve (start, end), whose answer it gives (true
    // for fewer than 2 points). Does not mark modified.
    bool Rebuild(std::span<const GeoVec3> points, const GeoVec3& start, const GeoVec3& end);
    const std::vector<GeoVec3>& ControlPoints() const { return points; }
    uint8_t Type() const { return type; }
    // Keeps the control points, the start and the end point; changes the shape between them.
    void SetType(uint8_t newType);

    // The control-point list as the property dialog edits it; the curve follows at the next
    // BuildCurve, Rebuild or SetType.
    virtual int PointCount() const { return static_cast<int>(points.size()); }
    // Nothing for n above 32 or n negative; new points are (0, 0, 0).
    virtual void SetPointCount(int n);
    // gUndefinedPoint for an index outside the list.
    virtual GeoVec3 GetPoint(int i) const;
    // Nothing for an index outside the list.
    virtual void SetPoint(int i, const GeoVec3& point);

    // The labelled body: "num", "type", "rigid", the start point, every control point, the end
    // point. A body with more than 32 control points keeps the first 32.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The flattened curve in the frame grown by gPickSize (also the cached box); the control box
    // adds the control points. Empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    bool BoxFollowsView() const override { return true; }
    // While one end of the spline is dragged onto the first or last control point, the other end
    // becomes a guide point (to close the spline); then the automatic guides.
    void BuildGuides(GEditGuideContext& context) override;
    // The closed-curve bit 0x200000 for a closed curve, or any of the bits 0x10FFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The curve, then for a markable spline the marked handles, or when emphasised every control
    // point (and the control polygon of an approximating spline).
    void Draw(GDevice& device) override;
    void DrawPoints(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;
    // Reverses the control points and runs the curve the other way over the same interval.
    void Reverse() override;
    // The curve's own pick; with kPickOptionControlPoints also the control points, nearer ones
    // replacing farther ones, each with the text "<index>" ".ctrl" (pick mark 4 + i).
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // Bits of the start, end and control points (below 30) inside the window.
    void SelectInRect(SelectionBox& box) override;
    // The low count + 2 bits; all 32 from 30 control points on.
    uint32_t SelectableMask() const override;
    uint64_t FilterBits() const override { return 0x10000; }
    GBox2 GetCachedBox() const override { return controlBox; }
    GBox2 StoreBox(const GBox2& box) override;
    // An open spline: the region of its segment. A closed one: its lines-and-arcs fit within
    // gArcFitTolerance, turned counter-clockwise (every fitted piece is kept).
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    using GObject::GetRegion;

protected:
    GSpline(const GSpline& other);
    friend GObjectClass;

private:
    // No control points and the empty segment.
    void MakeEmpty();
    // Every control point through the function, in place, and the points the curve was limited
    // to with them.
    template <class Change> void ChangePoints(Change change) {
        for (GeoVec3& point : points)
            change(point);
        change(limitStart);
        change(limitEnd);
    }
    // The end point the record writes and a rebuild keeps: the point the curve was limited to
    // while it is the end, else the end itself.
    GeoVec3 RecordEnd(const GeoVec3& limit, const GeoVec3& end) const;

    uint8_t type = 0;
    std::vector<GeoVec3> points;
    // The start and end points the curve was last limited to, as given (the points of the curve
    // nearest to them are its ends), while `limited`. The record writes these: read back, they
    // limit the curve to the same ends, which the ends found on the curve, a search's precision
    // away, would not to the last decimal written.
    GeoVec3 limitStart;
    GeoVec3 limitEnd;
    bool limited = false;
    GBox2 controlBox;
};
