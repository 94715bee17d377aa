// The path of a V-shaped engraving cutter along one closed loop of a region: inside the loop at
// the depth where the cutter's flanks touch the contour, up the middle of the material where it
// is narrower than the cutter, around reflex corners on an arc, and one plunge for a small circle.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "cncconfig/CNCMachiningParams.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

// One builder serves one loop of one level. Heights are z values: an element lies below the
// loop's own height by the depth that belongs to the width of material it runs in. Widths are
// measured in the plan (x, y).
//
// Loops are expected in the orientation of regions: outer loops counter-clockwise about the
// region's normal, holes clockwise, the material to the left of every loop.
//
// The builder keeps its own copy of the region, so the caller's region may change or go away
// once BuildLoop has returned. Every working array is local to the call and grows as needed.
// gAbortRequested ends the work early; the elements made so far stay.
class CarvePathBuilder {
public:
    // The empty builder: half width 0, angle 90, slope 1, V depth 0, step width 0, chord
    // tolerance 0.01. It builds nothing.
    CarvePathBuilder();
    // `step` is the depth F one level cuts: the step width is F / slope while F is shallower
    // than the V, else the V's half width. The chord tolerance bounds how far the V's flank on
    // the polylines in narrow places strays from where it belongs (measured at the middle of
    // every chord); its magnitude is used, raised to gTolerance at least. Where the middle of
    // the material branches the path steps: the polyline is left open there (the elements on
    // either side do not meet).
    CarvePathBuilder(const CNCVCutter& cutter, double step, double chordTolerance);

    // Replaces the elements by those of loop `loopIndex` of the region. A step width that is
    // not above the fine tolerance, an index naming no valid loop, or a loop without pieces
    // gives no element.
    void BuildLoop(const GeoBer& region, unsigned loopIndex);

    // The element to start with: the one whose start point is nearest to `point` in the plan
    // when the point is defined, else the one whose start point lies highest (the first of
    // equal ones). `point` receives that start point. 0 and `point` unchanged without elements.
    size_t NearestElement(GeoVec3& point) const;

    size_t ElementCount() const { return elements_.size(); }
    const std::vector<GeoSeg>& Elements() const { return elements_; }
    double StepWidth() const { return stepWidth_; }
    const CNCVCutter& Cutter() const { return cutter_; }
    // The region shrunk by the step width, or by the largest distance that still leaves a
    // closed loop when the material is nowhere as wide as twice the step width.
    const GeoBer& Inner() const { return inner_; }
    // The depth at which the V is as wide as twice `width` (the V's full depth beyond its half
    // width).
    double DepthOf(double width) const;

private:
    using Points = std::vector<GeoVec3>;

    void Prepare();
    void CollectCornerPoints();
    GeoVec3 MedialPoint(const GeoSeg& a, const GeoSeg& b, const GeoSeg& c) const;
    double EffectiveWidth(const GeoSeg& piece) const;
    bool PlungeAtCentre(const std::vector<GeoSeg>& pieces);
    bool PlaceAtDepth(GeoVec3& point, const GeoVec3& contact, double width) const;
    void ProcessPiece(const GeoSeg& piece);
    void ProcessPieceWithoutOffset(const GeoSeg& piece);
    GeoSeg CornerArc(const GeoSeg& a, const GeoSeg& b) const;
    // The cutter along `path` at the width, touching `contactCurve` when it is valid, else
    // `contactPoint`: full-width stretches as parts of the path, narrower ones as polylines.
    void ProcessAlong(const GeoSeg& path, const GeoSeg& contactCurve, const GeoVec3& contactPoint,
                      double width);
    // The sorted parameters of `path` at which it is cut: its ends and the feet of the corner
    // and medial points that `near` accepts.
    template <typename Near> std::vector<double> SplitParameters(const GeoSeg& path, Near near) const;
    // Where the cutter runs along `curve` at the width: contact with `contactCurve` when it is
    // valid, else with `contactPoint`. Appends the points between pa and pb at which the interval
    // was halved, in order, until the middle of every chord lies within the tolerance of the
    // cutter's path; an undefined point marks a step that no chord may cross.
    void RefineAlongCurve(Points& out, const GeoVec3& pa, double ta, double tb, const GeoVec3& pb,
                          double width, const GeoSeg& curve, const GeoSeg& contactCurve,
                          const GeoVec3& contactPoint, int depth) const;
    // Where the cutter stands about `centre` while it touches the piece along [ta, tb].
    void RefineAlongLine(Points& out, const GeoVec3& pa, double ta, double tb, const GeoVec3& pb,
                         double width, const GeoVec3& centre, const GeoSeg& piece, int depth) const;
    // Straight elements through the points, in order; zero-length steps and steps to or from an
    // undefined point (an open step of the path) are left out.
    void AppendPolyline(const Points& points);

    CNCVCutter cutter_{0.0, 90.0, 1.0, 0.0};
    double stepWidth_ = 0.0;
    double chordTol_ = 0.01;
    double flankFactor_ = std::sqrt(2.0);
    GeoBer region_;
    GeoVec3 normal_{0, 0, 0};
    GeoBer inner_{gUnitZ};
    Points cornerPoints_;
    std::vector<GeoSeg> elements_;
};
