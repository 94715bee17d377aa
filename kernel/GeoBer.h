// The region GeoBer: closed loops (one GeoSeg each) about a plane normal, outer loops
// counter-clockwise and holes clockwise; its queries, transforms, building from loops, area
// properties, the boolean entry points of the class, and the box helpers used beside it.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoSeg.h"

class GeoGrd;

// ---- Boolean modes and outcomes ----------------------------------------------------------

// The mode of the region boolean. GeoBerBoolean with BOOL_DIFFERENCE gives a minus b for the
// plain subtrahend b (it reverses b itself). Inside the engine BOOL_DIFFERENCE classifies like
// BOOL_INTERSECTION on a subtrahend whose loops run clockwise, which is why the region builder,
// combining loops one by one, turns a loop's orientation (+1 unite, -1 cut away) into the mode
// (GeoBoolModeOfOrientation) and hands the loop over as it runs.
enum BoolMode : int16_t {
    BOOL_UNION = 1,
    BOOL_INTERSECTION = 0,
    BOOL_DIFFERENCE = -1,
};

// The mode that combines a loop of the given orientation about the region's normal with the loops
// combined so far: a counter-clockwise loop (+1) is united; a clockwise loop (-1) is cut away.
// The mode is for the engine's combination of loops as they run (the clockwise loop already is
// the reversed subtrahend there); GeoBerBoolean would reverse such a loop once more. Any other
// orientation (a loop without area) has no mode: asking for one is a bug in the caller.
BoolMode GeoBoolModeOfOrientation(int orientation);

enum class GeoBoolStatus : uint8_t {
    Ok = 0,
    Aborted = 1, // gAbortRequested stopped a pass: the result holds only the loops closed so far
};

// How complete a boolean (or a region build made of booleans) is. A chain of kept pieces that
// could not be closed into a loop is left out of the result and counted here, so that a
// caller can warn instead of machining a region with a missing loop.
//
// A closed loop narrower than gTolerance on average (its area over half its perimeter below
// gTolerance: a sliver between two edges that lie within the tolerance of each other) may be
// left out of a result; such loops are counted here with their summed area, and the result
// stays complete. Every loop wider than that is kept.
struct GeoBoolReport {
    GeoBoolStatus status = GeoBoolStatus::Ok;
    int openChains = 0;
    int slivers = 0;         // loops narrower than gTolerance left out
    double sliverArea = 0.0; // their summed area, always positive

    bool IsAborted() const { return status == GeoBoolStatus::Aborted; }
    bool IsComplete() const { return status == GeoBoolStatus::Ok && openChains == 0; }
    // Accumulates the outcome of a later step of the same operation.
    void Merge(const GeoBoolReport& later) {
        if (later.status == GeoBoolStatus::Aborted)
            status = GeoBoolStatus::Aborted;
        openChains += later.openChains;
        slivers += later.slivers;
        sliverArea += later.sliverArea;
    }
    // Counts a loop left out as a sliver, given twice its signed area.
    void AddSliver(double doubledArea) {
        ++slivers;
        sliverArea += 0.5 * std::fabs(doubledArea);
    }
};

// True when a closed loop of the given doubled signed area and length is narrower than
// gTolerance on average: its area is below gTolerance times half its perimeter.
bool GeoLoopIsSliver(double doubledArea, double length);

// ---- Area properties ---------------------------------------------------------------------

// Area, first and second moments of a region, computed on its loops flattened at
// gChordTolerance; clockwise loops count negative, so holes subtract and a lone clockwise loop
// has a negative area. Moments about the centroid unless named otherwise.
struct GeoAreaProperties {
    double area = 0.0;
    double sx = 0.0;  // first moment about the global x axis: area * centroid y
    double sy = 0.0;  // first moment about the global y axis: area * centroid x
    double ix = 0.0;  // integral of (y - yc)^2
    double iy = 0.0;  // integral of (x - xc)^2
    double ixy = 0.0; // product moment with the sign -integral (x - xc)(y - yc)
    double ip = 0.0;  // polar moment ix + iy
    double i1 = 0.0;  // principal moments
    double i2 = 0.0;
    // Origin at the centroid, x axis along the first principal axis. Left as the identity
    // frame for a region without loops. A region whose loops enclose no area has no centroid;
    // its frame is then placed at the centre of the region's box.
    GeoAxes principalFrame;
};

// ---- The region --------------------------------------------------------------------------

struct GeoBoolResult;

// Seen from the tip of `normal` the interior lies left of every loop. There is no list of
// holes: outer loops and holes differ only by their sense. A loop is normally closed; open
// segments are stored and measured, but the boolean ignores them. A slot may hold the empty
// segment; operations that test GeoSeg::IsValid skip it, and so do the point classification
// and the distance and nearest-point queries. The region owns its loops; every copy
// is deep. All tolerances are gTolerance and its fixed multiples.
class GeoBer {
public:
    GeoVec3 normal = gUnitZ;
    std::vector<GeoSeg> segments; // the loops

    // ---- Construction ----------------------------------------------------------------------
    GeoBer() = default;
    explicit GeoBer(const GeoVec3& regionNormal); // no loops
    explicit GeoBer(unsigned count);              // count empty slots, normal +Z
    explicit GeoBer(const GeoSeg& segment);       // one copied loop, normal +Z
    GeoBer(const GeoSeg& segment, const GeoVec3& regionNormal);
    // With `build`: BuildFromSegments. Without: one slot per segment holding a copy of it,
    // or the empty segment where AcceptsSegment rejects it.
    GeoBer(std::span<const GeoSeg> loops, const GeoVec3& regionNormal, bool build);
    GeoBer(const GeoBer& other) = default;
    GeoBer(GeoBer&& other) noexcept = default;
    GeoBer& operator=(const GeoBer& other);
    GeoBer& operator=(GeoBer&& other) noexcept = default;
    virtual ~GeoBer();

    // False for loops holding a temporary construction line (GeoTmp, type 16), directly or as
    // a member of a compound; such loops never become part of a built region.
    static bool AcceptsSegment(const GeoSeg& segment);

    // ---- Access and state ------------------------------------------------------------------
    unsigned Count() const { return static_cast<unsigned>(segments.size()); }
    // Loop i, or for an index out of range a shared empty segment, reset to empty on every
    // such call (whatever a caller wrote into it is gone the next time).
    GeoSeg& SegmentAt(unsigned i);
    const GeoSeg& SegmentAt(unsigned i) const;
    // Box of all loops; empty slots are left out. Only meaningful for a region with loops (a
    // region without any gives the box of gUndefinedPoint).
    GeoBox3 BoundingBox3() const;
    // The first loop is a valid, finite, non-empty curve whose ends meet within gTolerance.
    bool IsSingleClosedCurve() const;
    // Simple pieces: members of compound loops (nested compounds counted through), 1 per
    // other loop.
    int SimplePieceCount() const;

    // ---- Point classification --------------------------------------------------------------
    // 0 within gTolerance of a loop, +1 left of the nearest loop about the normal (inside),
    // -1 right of it or exactly on its tangent line (outside); -1 for a region without loops.
    // On equal distances the earlier loop decides.
    int PointSide(const GeoVec3& point) const;
    bool ContainsPoint(const GeoVec3& point) const; // inside or on
    // Start, middle and end point of the segment are inside or on.
    bool ContainsSegment(const GeoSeg& segment) const;
    // Every loop start of the other region is inside or on; true for an empty other region.
    bool ContainsStartPoints(const GeoBer& other) const;

    // ---- Distances -------------------------------------------------------------------------
    // XY distance to the nearest loop, negative right of it about the normal; 1e8 when empty.
    double SignedDistanceXY(const GeoVec3& point) const;
    // The nearest point on the loops; gUndefinedPoint when empty or every loop is 10000 or
    // more away.
    GeoVec3 ClosestPoint(const GeoVec3& point) const;
    // Corners (joints where the direction turns, cusps excluded) of the compound loops, and
    // the start of every closed loop whose ends meet at an angle; at most `maximum` points.
    std::vector<GeoVec3> CornerPoints(int maximum) const;

    // ---- Transforms (in place unless a copy; intervals kept unless said) -------------------
    void Translate(const GeoVec3& v);
    void TranslateBack(const GeoVec3& v);
    void TransformFromFrame(const GeoAxes& frame);
    void TransformToFrame(const GeoAxes& frame);
    GeoBer TransformedCopy(const GeoAxes& frame) const;
    GeoBer TranslatedCopy(const GeoVec3& v) const;
    // Reflects every loop and reverses it, so each keeps its sense about the reflected normal.
    void MirrorInPlane(const GeoPlane& plane);
    // Scales every loop about the centre; closed loops keep one whole period, open ones their
    // scaled end points.
    void ScaleAbout(const GeoVec3& centre, double factor);
    // Reverses every loop in place (interval numbers kept): outer loops become holes.
    void ReverseDirection();
    GeoBer ReversedCopy() const;

    // ---- Boolean (see GeoBerBoolean.h; the result normal is +Z) -----------------------------
    GeoBoolReport Unite(const GeoBer& other);
    GeoBoolReport IntersectWith(const GeoBer& other);
    GeoBoolReport Subtract(const GeoBer& other);
    GeoBoolResult Union(const GeoBer& other) const;
    GeoBoolResult Intersection(const GeoBer& other) const;
    GeoBoolResult Difference(const GeoBer& other) const;

    // ---- Building from loops ---------------------------------------------------------------
    // Replaces the loops by the combination of the valid segments: loops are sorted by
    // containment, the first counter-clockwise one (about `buildNormal`) starts the result,
    // every other counter-clockwise loop is united, every clockwise one cut away. Loops that
    // bound no area (open ones, and closed ones on average narrower than gTolerance, such as a
    // slot traced out and back) are left out. Temporary-line loops are dropped at the end. The
    // normal of this region is kept. The report gathers those of the booleans. Loops that lie
    // apart cost no boolean over the whole region: a plate with n separate holes is built in
    // about linear time; only loops that come near each other are cut and chained.
    GeoBoolReport BuildFromSegments(std::span<const GeoSeg> loops, const GeoVec3& buildNormal);
    // Replaces the loops by the valid segments, outermost first, re-oriented by nesting depth
    // about +Z: outer counter-clockwise, holes clockwise, islands counter-clockwise ... Loops
    // are not combined; a loop without orientation is reversed. The normal is kept.
    void SetLoops(std::span<const GeoSeg> loops);
    // The same over the valid loops of all regions. Nothing is built when the first region has
    // no loops or its first loop is invalid. Aborted when gAbortRequested stopped the scan (the
    // loops collected so far are used).
    GeoBoolStatus SetLoopsFromRegions(std::span<const GeoBer> regions);
    // Rebuilds the region with loop k replaced by the loops of the outline whose orientation
    // matches that of the old loop k; every other loop is combined by its own orientation
    // (loops that bound no area are skipped). An index naming no loop rebuilds the region from
    // its own loops. Combined loops come out about +Z (the normal becomes +Z); a region of one
    // loop keeps its normal. Combined as BuildFromSegments combines, in about linear time when
    // the loops lie apart.
    GeoBoolReport ReplaceLoop(unsigned k, const GeoSeg& outline);
    // The closed loops of the segment whose orientation about this region's normal is the
    // given one, as a region with normal +Z. An outline that crosses itself is split at its
    // crossings into simple loops first; an open outline has none.
    GeoBer SegmentLoopsWithOrientation(const GeoSeg& segment, int orientation) const;

    // ---- Area properties -------------------------------------------------------------------
    GeoAreaProperties AreaProperties() const;
};

// The outcome of a boolean that makes a new region.
struct GeoBoolResult {
    GeoBer region;
    GeoBoolReport report;
};

// ---- Region queries (free functions) -------------------------------------------------------

// One loop as GeoBer::PointSide measures it: the distance from the point to the loop's foot
// point F (0 when not above the length floor) and the side of the point: +1 when
// (T x (point - F)) . normal > 0, T being the chord through F from gTolerance before to
// gTolerance after it, else -1.
struct GeoLoopSide {
    double distance = gInfinite;
    int side = -1;
};
GeoLoopSide GeoBerLoopSide(const GeoSeg& loop, const GeoVec3& point, const GeoVec3& normal);
// The same from a foot parameter the caller found (a search that knows the loop better than
// the nearest-point projection of GeoBerLoopSide).
GeoLoopSide GeoBerLoopSideAtFoot(const GeoSeg& loop, double t, const GeoVec3& point, const GeoVec3& normal);

bool GeoBerIsSingleClosedCurve(const GeoBer& region);
// The region has loops and every one is closed (non-zero span, ends within gTolerance) and
// chains: taken apart, each piece starts where the one before it ends (GeoSegLoopChains).
bool GeoBerAllSegmentsClosed(const GeoBer& region);
// Smallest 3D distance from the point to the loops; 1e8 when empty.
double GeoBerDistanceTo(const GeoBer& region, const GeoVec3& point);
// Smallest distance measured in x and y only; 1e8 when empty.
double GeoBerDistanceXY(const GeoBer& region, const GeoVec3& point);
// Smallest distance between the loops and the whole (unbounded) curve; `point` is the start
// guess and receives the region point of the nearest pair. 1e8 when empty.
double GeoBerDistanceToCurve(const GeoBer& region, const GeoKrv& curve, GeoVec3& point);

// The nearest loop of a region: its index (-1 when none) and distance (1e8 when none).
struct GeoBerNearest {
    int index = -1;
    double distance = gInfinite;
};
GeoBerNearest GeoBerNearestSegmentIndex(const GeoBer& region, const GeoVec3& point);

// A copy of the nearest loop with its index and distance; the empty segment and -1 when none.
struct GeoBerSegmentHit {
    GeoSeg segment;
    int index = -1;
    double distance = gInfinite;
};
GeoBerSegmentHit GeoBerSegmentAtPoint(const GeoBer& region, const GeoVec3& point);
// The same hit; kept as the name the nearest-segment callers use.
GeoBerSegmentHit GeoBerNearestSegment(const GeoBer& region, const GeoVec3& point);
// The compound member of the nearest loop under the point (a copy of a simple loop).
GeoSeg GeoBerPieceAtPoint(const GeoBer& region, const GeoVec3& point);
// The corner of the nearest loop that lies nearest the point, also written into `point`;
// gUndefinedPoint when the region is empty or that loop has no corner.
GeoVec3 GeoBerNearestCorner(const GeoBer& region, GeoVec3& point);

// Rotates every loop about the axis line by the angle (radians) and turns the normal with it.
void GeoBerRotateAboutAxis(GeoBer& region, double angle, const GeoGrd& axis);

// ---- The shared tool region ----------------------------------------------------------------

// Filled by assignment by an interactive tool whose preview asks for its nearest point.
extern GeoBer gToolRegion;
// Nearest point of gToolRegion and the unit tangent there. gUndefinedPoint (tangent untouched)
// when the region is empty or 10000 or more away.
GeoVec3 GeoToolRegionNearestPoint(const GeoVec3& point, GeoVec3& tangent);

// ---- Region splitting ----------------------------------------------------------------------

// One region per counter-clockwise loop (about the region's normal) with the clockwise loops
// inside it cut away, then one region per open loop. A hole is cut from the last outer loop
// (in loop order) that holds its start, middle and end point; a hole inside no outer loop and a
// closed loop without orientation are dropped. A result keeps the region's normal until a hole
// is cut from it, which turns it to +Z. The report gathers those of the hole subtractions.
// Holes that lie apart cost no boolean over the whole outer region (about linear time for a
// plate with many holes).
struct GeoBerSplitResult {
    std::vector<GeoBer> regions;
    GeoBoolReport report;
};
GeoBerSplitResult GeoBerSplitIntoRegions(const GeoBer& region);

// ---- Boxes -------------------------------------------------------------------------------

// The box's outline at z = 0 as a counter-clockwise polyline loop, normal +Z.
GeoBer GeoBox3Outline(const GeoBox3& box);
