// Triangulation of regions for filled display: the loops are flattened into one point list,
// holes are tied to their surroundings by diagonals, the polygons so formed are walked out of
// the graph of loop edges and diagonals and each is cut into triangles by ear clipping.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoVec3.h"

// Method. Every loop is flattened. Every reflex vertex that is a local maximum or minimum in
// y is joined to a vertex found by casting a vertical ray from it (upward from a maximum,
// downward from a minimum), so that holes become connected to the loops around them. The
// polygons bounded by loop edges and diagonals are walked, always turning as far left as
// possible, and each is cut into triangles by ear clipping.
//
// Orientation: the loops are expected to follow the region convention (interior on the left
// seen from +Z: outer loops counter-clockwise, holes clockwise). The method works in x and y
// and ignores z; triangles come out counter-clockwise. A hole that no diagonal reaches is
// walked clockwise, counts as all reflex and yields no triangles, so its surroundings are then
// not filled either.
//
// Degenerate input gives no triangles rather than a failure: a region without loops, loops
// that flatten to fewer than three distinct points, polygons whose ear clipping finds no ear
// (self-overlapping loops) stop where they are. Consecutive coincident points of a loop (within
// the fine tolerance) are kept once.

// A diagonal between two points of the flattened loops. It may be walked once from each end.
struct GeoFillDiagonal {
    int a = -1;
    int b = -1;
    bool usedFromA = false;
    bool usedFromB = false;

    bool IsWalked() const { return usedFromA && usedFromB; }
};

enum class GeoFillStatus : uint8_t {
    Complete = 0,
    Aborted = 1, // gAbortRequested stopped the ear clipping: some polygons are not filled
};

// The state of one triangulation: the flattened points, the loop tables, the diagonals and the
// triangle indices. A caller keeps one state and passes it to every call so that its buffers
// are reused; the results stay valid until the next call with the same state. Not reentrant:
// one state serves one thread.
struct GeoFillTriangulation {
    std::vector<GeoVec3> points;      // the flattened loops, loop after loop, no repeated first point
    std::vector<int> loopCounts;      // points of each loop, then a 0
    std::vector<int> loopStarts;      // first point of each loop, then -1
    std::vector<int> triangleIndices; // 3 point indices per triangle, counter-clockwise
    // Work tables of one call.
    std::vector<int> pointLoop;             // the loop of every point
    std::vector<uint8_t> loopWalked;        // per loop: a polygon walk has visited it
    std::vector<GeoFillDiagonal> diagonals; // in the order found; walked ones stay, flagged
    GeoFillStatus status = GeoFillStatus::Complete;

    int PointCount() const { return static_cast<int>(points.size()); }
    int LoopCount() const { return loopCounts.empty() ? 0 : static_cast<int>(loopCounts.size()) - 1; }
    int TriangleCount() const { return static_cast<int>(triangleIndices.size()) / 3; }
    bool IsAborted() const { return status == GeoFillStatus::Aborted; }
};

// The outcome of a triangulation: the number of triangle indices written (3 per triangle) and
// whether the abort flag cut it short. The points, loop counts and indices are in the state.
struct GeoFillResult {
    int indexCount = 0;
    GeoFillStatus status = GeoFillStatus::Complete;

    bool IsAborted() const { return status == GeoFillStatus::Aborted; }
};

// ---- Entry points --------------------------------------------------------------------------

// Empties the state and reserves room for 32768 points, the usual size of a display region.
void GeoFillTriangulationInit(GeoFillTriangulation& state);
// Empties the state and gives back all its memory.
void GeoFillTriangulationFree(GeoFillTriangulation& state);

// Triangulates the region into the state: flattening with the chord tolerance (raised to
// gTolerance when smaller), diagonals, walk and ear clipping. A region without loops, or whose
// loops give no points, gives 0 indices. gAbortRequested stops the ear clipping of the current
// polygon (the other polygons are still walked, each stopped at once) and the result says
// Aborted.
GeoFillResult GeoBerTriangulate(GeoFillTriangulation& state, double chordTolerance, const GeoBer& region);

// ---- The steps -----------------------------------------------------------------------------

// Flattens every valid loop into the state's points (the loop's closing point dropped) and
// fills the loop tables; the other tables are emptied. Loops with no point left are left out
// of the tables; loops of one or two points stay in them (their outline) but take no part in
// the diagonals and give no triangles. Returns the point count.
int GeoBerFlattenLoops(GeoFillTriangulation& state, double chordTolerance, const GeoBer& region);

// Adds a diagonal from every reflex vertex that is a local maximum or minimum in y.
void GeoFillAddDiagonals(GeoFillTriangulation& state);
// Appends the diagonal unless the same pair of points is present in either order.
void GeoFillAddDiagonal(GeoFillTriangulation& state, const GeoFillDiagonal& diagonal);

// The vertex types of GeoFillVertexType.
inline constexpr int kFillVertexOther = 0;
inline constexpr int kFillVertexMaximum = 2; // reflex local maximum in y
inline constexpr int kFillVertexMinimum = 4; // reflex local minimum in y

// Reflex means a right turn: (vertex - previous) x (next - vertex) < 0 in x and y. A reflex
// vertex is a maximum when it lies above its previous point and not below its next one, a
// minimum when it lies below its previous point and not above its next one.
int GeoFillVertexType(const GeoVec3& previous, const GeoVec3& vertex, const GeoVec3& next);

// The other end of the diagonal from a reflex local minimum (ray downward) or maximum (ray
// upward): the nearest loop edge on the ray gives a first candidate end, which is replaced by a
// point inside the triangle of the vertex, the ray's hit point and that candidate when there is
// one (the one seen at the smallest angle from the ray, the nearest on equal angles), so that
// the diagonal crosses no loop edge. -1 when no edge lies on the ray.
int GeoFillFindDiagonalForMinimum(const GeoFillTriangulation& state, int vertex);
int GeoFillFindDiagonalForMaximum(const GeoFillTriangulation& state, int vertex);
// Dispatch by vertex type: a maximum to the upward search, a minimum to the downward one,
// otherwise -1.
int GeoFillFindDiagonal(const GeoFillTriangulation& state, int vertex, int type);

// Candidate b when it is strictly nearer to the vertex than c (distance in x and y), else c.
int GeoFillNearerVertex(const GeoFillTriangulation& state, int vertex, int b, int c);

// Walks the polygon that leaves the start vertex along the leftmost unwalked way, marking the
// diagonals it walks and the loops it visits (loopWalked). Returns the vertices walked; empty
// when the walk does not come back to the start within room vertices (a malformed graph), in
// which case the polygon is dropped.
std::vector<int> GeoFillTracePolygon(GeoFillTriangulation& state, int start, int room);

// At vertex v, arrived along the unit direction `incoming` (and by the diagonal `last`, an
// index into the state's diagonals or -1): the unwalked diagonal at v with the largest turn
// angle greater than `loopTurn` (the turn onto the loop's next edge) wins, the first on equal
// angles. Its end at v is marked walked, `last` becomes it (or -1 once both ends are walked)
// and its other end is returned; -1 when no diagonal turns further left than the loop.
int GeoFillNextVertex(GeoFillTriangulation& state, int v, const GeoVec3& incoming, int& last,
                      double loopTurn);

// Cuts the polygon (point indices, counter-clockwise) into triangles by ear clipping and
// appends them to the state's triangle indices. A convex corner is cut off when no other
// remaining vertex lies inside its triangle or on its sides (a vertex at one of its corners,
// where the ring touches itself, counts only when one of its edges runs into the triangle); after a
// cut the corner before it is tried first. Collinear vertices and zero-width spikes are
// dropped. When a whole round finds no such ear, vertices on the sides stop counting; when a
// further round finds none, the polygon overlaps itself (or runs clockwise) and clipping stops.
// It also stops when fewer than three vertices remain or when gAbortRequested is set (the
// state's status then becomes Aborted). Returns the number of indices appended.
int GeoFillTriangulatePolygon(GeoFillTriangulation& state, std::span<const int> polygon);

// Unit vector from point p to point q; the difference itself when shorter than the length
// floor.
GeoVec3 GeoFillDirection(const GeoFillTriangulation& state, int p, int q);
// atan2(u x v, u . v) in x and y: the signed turn from u to v, positive to the left.
double GeoFillTurnAngle(const GeoVec3& u, const GeoVec3& v);
