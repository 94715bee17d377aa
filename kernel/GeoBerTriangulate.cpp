// Triangulation of regions: flattening, diagonals from reflex extrema, the polygon walk and
// ear clipping.
#include "kernel/GeoBerTriangulate.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/GeoAbort.h"
#include "kernel/GeoKrv.h"

namespace {

// A loop that fills the sample buffer is sampled again with twice the room, up to this bound,
// so that a long loop is flattened at the chord tolerance instead of being cut short. At the
// bound the curves spread their samples over the whole loop (coarser chords, nothing lost).
constexpr int kMaximumLoopSamples = 1 << 20;

double CrossXY(const GeoVec3& u, const GeoVec3& v) {
    return u.x * v.y - u.y * v.x;
}

// (b - a) x (c - a) in x and y: positive when c lies left of the line from a to b.
double SideXY(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c) {
    return CrossXY(b - a, c - a);
}

double DistanceSquaredXY(const GeoVec3& a, const GeoVec3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

int LoopStart(const GeoFillTriangulation& state, int point) {
    return state.loopStarts[state.pointLoop[point]];
}

int LoopSize(const GeoFillTriangulation& state, int point) {
    return state.loopCounts[state.pointLoop[point]];
}

int NextInLoop(const GeoFillTriangulation& state, int point) {
    const int start = LoopStart(state, point);
    return start + (point - start + 1) % LoopSize(state, point);
}

int PreviousInLoop(const GeoFillTriangulation& state, int point) {
    const int start = LoopStart(state, point);
    const int count = LoopSize(state, point);
    return start + (point - start + count - 1) % count;
}

// Only loops with at least three points bound an area; the others stay out of the diagonals.
bool HasArea(const GeoFillTriangulation& state, int point) {
    return LoopSize(state, point) >= 3;
}

// Appends the flattened loop without its closing point and without repeated points. The last
// sample is P(t1), the first point again for a closed loop.
// The flattening of a loop at the tolerance, its closing point included. A loop that fills the
// room is sampled again with twice the room, up to kMaximumLoopSamples points.
std::vector<GeoVec3> LoopSample(const GeoSeg& loop, double tolerance) {
    std::vector<GeoVec3> sample(kCurveSampleCapacity);
    int count = loop.Polygonize(2, static_cast<int>(sample.size()), sample.data(), tolerance);
    while (count >= static_cast<int>(sample.size()) &&
           static_cast<int>(sample.size()) < kMaximumLoopSamples) {
        sample.resize(2 * sample.size());
        count = loop.Polygonize(2, static_cast<int>(sample.size()), sample.data(), tolerance);
    }
    sample.resize(static_cast<size_t>(std::max(count, 0)));
    return sample;
}

void AppendLoop(std::vector<GeoVec3>& points, const std::vector<GeoVec3>& sample) {
    const std::size_t start = points.size();
    for (std::size_t i = 0; i + 1 < sample.size(); ++i) {
        if (points.size() > start && GeoVec3NearlyEqual(points.back(), sample[i]))
            continue;
        points.push_back(sample[i]);
    }
    while (points.size() > start + 1 && GeoVec3NearlyEqual(points.back(), points[start]))
        points.pop_back();
}

// The diagonal search along a vertical ray from vertex a: `up` +1 for the ray upward (from a
// maximum), -1 downward (from a minimum). Heights are measured along the ray, h = up * y, so
// the ray runs toward growing h and the nearest edge has the smallest h above h(a).
int FindDiagonalAlongRay(const GeoFillTriangulation& state, int a, double up) {
    const std::vector<GeoVec3>& points = state.points;
    const GeoVec3& apex = points[a];
    const double epsilon = GeoFineTolerance();
    const double apexHeight = up * apex.y;
    double best = 1e100;
    int result = -1;

    for (int i = 0; i < state.PointCount(); ++i) {
        if (i == a || !HasArea(state, i))
            continue;
        const int e = NextInLoop(state, i);
        if (e == a)
            continue;
        const GeoVec3& pi = points[i];
        const GeoVec3& pe = points[e];
        if (apex.x < std::min(pi.x, pe.x) - epsilon || apex.x > std::max(pi.x, pe.x) + epsilon)
            continue;
        if (std::fabs(pe.x - pi.x) < epsilon) {
            // A vertical edge on the ray: its nearer end is where the ray meets it.
            const int candidate = GeoFillNearerVertex(state, a, i, e);
            const double height = up * points[candidate].y;
            if (height > apexHeight && height < best) {
                result = candidate;
                best = height;
            }
            continue;
        }
        const double hitY = pi.y + (apex.x - pi.x) * (pe.y - pi.y) / (pe.x - pi.x);
        const double height = up * hitY;
        if (height > apexHeight && height < best) {
            best = height;
            if (up * pi.y > apexHeight)
                result = up * pe.y > apexHeight ? GeoFillNearerVertex(state, a, i, e) : i;
            else
                result = e;
        }
    }
    if (result < 0)
        return -1;

    // The end of the hit edge may be hidden from a by other loop points. Any point inside the
    // triangle a, H, result (H the ray's hit point) can take its place, but only the one seen
    // from a at the smallest angle to the ray is sure to be visible: a loop edge crossing the
    // segment from a to it would need an end point at a still smaller angle inside the
    // triangle. Taking the points in index order instead can pick a point behind such an edge.
    const GeoVec3 hit(apex.x, up * best, apex.z);
    const GeoVec3 end = points[result];
    const double sense = SideXY(apex, hit, end);
    if (sense == 0.0)
        return result; // the end lies on the ray itself
    const double orientation = sense > 0.0 ? 1.0 : -1.0;
    const GeoVec3 ray(0.0, up, 0.0);
    auto along = [&](const GeoVec3& p) { return GeoVec3Dot(p - apex, ray); };
    auto aside = [&](const GeoVec3& p) { return std::fabs(CrossXY(ray, p - apex)); };
    double bestAlong = along(end);
    double bestAside = aside(end);
    for (int i = 0; i < state.PointCount(); ++i) {
        if (i == a || i == result || !HasArea(state, i))
            continue;
        const GeoVec3& p = points[i];
        // Strictly on the side of the ray where the end lies and strictly before the hit edge;
        // points on the segment from a to the end count, they would lie on the diagonal.
        if (orientation * SideXY(apex, hit, p) <= 0.0 || orientation * SideXY(hit, end, p) <= 0.0 ||
            orientation * SideXY(end, apex, p) < 0.0)
            continue;
        const double pAlong = along(p);
        const double pAside = aside(p);
        // Angle to the ray compared through aside / along (both along values are positive).
        const double smaller = pAside * bestAlong - bestAside * pAlong;
        if (smaller < 0.0 || (smaller == 0.0 && pAlong < bestAlong)) {
            result = i;
            bestAlong = pAlong;
            bestAside = pAside;
        }
    }
    return result;
}

// Whether the direction w from a corner of a triangle points strictly into the triangle's
// angle there, which runs counter-clockwise from the direction `first` to `second`.
bool IntoCorner(const GeoVec3& first, const GeoVec3& second, const GeoVec3& w) {
    return CrossXY(first, w) > 0.0 && CrossXY(w, second) > 0.0;
}

// Whether the ring vertex p, with its ring neighbours before and after, keeps the
// counter-clockwise triangle f, e, d from being cut off as an ear.
// - The careful test counts points on the triangle's sides too: a vertex on the new edge from
//   f to d would leave the ring running through it twice, a spike of zero width that a later
//   ear can cover wrongly.
// - A vertex at a corner of the triangle (where the ring touches itself, as at a point where
//   two loops of the region meet) blocks only when one of its edges runs into the triangle.
// - The lenient test counts only points strictly inside.
bool BlocksEar(const GeoVec3& f, const GeoVec3& e, const GeoVec3& d, const GeoVec3& p, const GeoVec3& before,
               const GeoVec3& after, bool lenient) {
    const double s1 = SideXY(f, e, p);
    const double s2 = SideXY(e, d, p);
    const double s3 = SideXY(d, f, p);
    if (lenient)
        return s1 > 0.0 && s2 > 0.0 && s3 > 0.0;
    if (s1 < 0.0 || s2 < 0.0 || s3 < 0.0)
        return false;
    const std::array<std::array<GeoVec3, 3>, 3> corners{{{f, e, d}, {e, d, f}, {d, f, e}}};
    for (const auto& [corner, first, second] : corners) {
        if (GeoVec3NearlyEqual(p, corner))
            return IntoCorner(first - corner, second - corner, before - corner) ||
                   IntoCorner(first - corner, second - corner, after - corner);
    }
    return true;
}

int WalkedDiagonalEnds(const GeoFillTriangulation& state) {
    int walked = 0;
    for (const GeoFillDiagonal& d : state.diagonals)
        walked += (d.usedFromA ? 1 : 0) + (d.usedFromB ? 1 : 0);
    return walked;
}

// The start of the next polygon walk: the first diagonal end not yet walked, else the start of
// the first loop no walk has visited; -1 when everything has been walked. `diagonal` receives
// the diagonal whose end was chosen (-1 for a loop start).
int NextWalkStart(GeoFillTriangulation& state, int& diagonal) {
    for (int k = 0; k < static_cast<int>(state.diagonals.size()); ++k) {
        const GeoFillDiagonal& d = state.diagonals[k];
        if (d.IsWalked())
            continue;
        diagonal = k;
        return d.usedFromA ? d.b : d.a;
    }
    diagonal = -1;
    for (int loop = 0; loop < state.LoopCount(); ++loop) {
        if (!state.loopWalked[loop])
            return state.loopStarts[loop];
    }
    return -1;
}

} // namespace

// ---- Entry points --------------------------------------------------------------------------

void GeoFillTriangulationInit(GeoFillTriangulation& state) {
    state = GeoFillTriangulation();
    state.points.reserve(kCurveSampleCapacity);
}

void GeoFillTriangulationFree(GeoFillTriangulation& state) {
    state = GeoFillTriangulation();
}

GeoFillResult GeoBerTriangulate(GeoFillTriangulation& state, double chordTolerance, const GeoBer& region) {
    const int pointCount = GeoBerFlattenLoops(state, chordTolerance, region);
    if (pointCount <= 0)
        return {};
    GeoFillAddDiagonals(state);

    // A polygon never has more vertices than the graph has directed edges.
    const int room = pointCount + 2 * static_cast<int>(state.diagonals.size());
    int diagonal = -1;
    int start = state.diagonals.empty() ? 0 : state.diagonals.front().a;
    if (!state.diagonals.empty())
        diagonal = 0;
    while (start >= 0) {
        const int walkedBefore = WalkedDiagonalEnds(state);
        const std::vector<int> polygon = GeoFillTracePolygon(state, start, room);
        if (polygon.size() >= 3)
            GeoFillTriangulatePolygon(state, polygon);
        // A walk from a diagonal end that did not leave along any diagonal (one that runs along
        // the loop's own edge within rounding) would be repeated forever: that end counts as
        // walked.
        if (diagonal >= 0 && WalkedDiagonalEnds(state) == walkedBefore) {
            GeoFillDiagonal& d = state.diagonals[diagonal];
            if (d.a == start)
                d.usedFromA = true;
            else
                d.usedFromB = true;
        }
        start = NextWalkStart(state, diagonal);
    }
    return {static_cast<int>(state.triangleIndices.size()), state.status};
}

// ---- The steps -----------------------------------------------------------------------------

int GeoBerFlattenLoops(GeoFillTriangulation& state, double chordTolerance, const GeoBer& region) {
    state.points.clear();
    state.loopCounts.clear();
    state.loopStarts.clear();
    state.triangleIndices.clear();
    state.pointLoop.clear();
    state.loopWalked.clear();
    state.diagonals.clear();
    state.status = GeoFillStatus::Complete;

    const double tolerance = std::max(std::fabs(chordTolerance), gTolerance);
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        const int start = state.PointCount();
        AppendLoop(state.points, LoopSample(loop, tolerance));
        const int count = state.PointCount() - start;
        if (count < 1)
            continue;
        state.pointLoop.insert(state.pointLoop.end(), count, static_cast<int>(state.loopStarts.size()));
        state.loopStarts.push_back(start);
        state.loopCounts.push_back(count);
    }
    state.loopCounts.push_back(0);
    state.loopStarts.push_back(-1);
    state.loopWalked.assign(state.loopCounts.size() - 1, 0);
    return state.PointCount();
}

void GeoFillAddDiagonals(GeoFillTriangulation& state) {
    for (int loop = 0; loop < state.LoopCount(); ++loop) {
        const int start = state.loopStarts[loop];
        const int count = state.loopCounts[loop];
        if (count < 3)
            continue;
        for (int k = 0; k < count; ++k) {
            const int v = start + k;
            const int p = start + (k + count - 1) % count;
            const int q = start + (k + 1) % count;
            const int type = GeoFillVertexType(state.points[p], state.points[v], state.points[q]);
            if (type == kFillVertexOther)
                continue;
            const int u = GeoFillFindDiagonal(state, v, type);
            if (u >= 0)
                GeoFillAddDiagonal(state, {v, u, false, false});
        }
    }
}

void GeoFillAddDiagonal(GeoFillTriangulation& state, const GeoFillDiagonal& diagonal) {
    for (const GeoFillDiagonal& d : state.diagonals) {
        if ((d.a == diagonal.a && d.b == diagonal.b) || (d.a == diagonal.b && d.b == diagonal.a))
            return;
    }
    state.diagonals.push_back(diagonal);
}

int GeoFillVertexType(const GeoVec3& previous, const GeoVec3& vertex, const GeoVec3& next) {
    if (!(CrossXY(vertex - previous, next - vertex) < 0.0))
        return kFillVertexOther;
    if (vertex.y > previous.y && vertex.y >= next.y)
        return kFillVertexMaximum;
    if (vertex.y < previous.y && vertex.y <= next.y)
        return kFillVertexMinimum;
    return kFillVertexOther;
}

int GeoFillFindDiagonalForMinimum(const GeoFillTriangulation& state, int vertex) {
    return FindDiagonalAlongRay(state, vertex, -1.0);
}

int GeoFillFindDiagonalForMaximum(const GeoFillTriangulation& state, int vertex) {
    return FindDiagonalAlongRay(state, vertex, 1.0);
}

int GeoFillFindDiagonal(const GeoFillTriangulation& state, int vertex, int type) {
    if (type == kFillVertexMaximum)
        return GeoFillFindDiagonalForMaximum(state, vertex);
    if (type == kFillVertexMinimum)
        return GeoFillFindDiagonalForMinimum(state, vertex);
    return -1;
}

int GeoFillNearerVertex(const GeoFillTriangulation& state, int vertex, int b, int c) {
    const GeoVec3& p = state.points[vertex];
    return DistanceSquaredXY(state.points[b], p) < DistanceSquaredXY(state.points[c], p) ? b : c;
}

std::vector<int> GeoFillTracePolygon(GeoFillTriangulation& state, int start, int room) {
    std::vector<int> polygon;
    state.loopWalked[state.pointLoop[start]] = 1;
    GeoVec3 incoming = GeoFillDirection(state, PreviousInLoop(state, start), start);
    int last = -1;
    int v = start;
    do {
        if (static_cast<int>(polygon.size()) >= room)
            return {}; // no way back to the start: not a polygon
        polygon.push_back(v);
        const int loopNext = NextInLoop(state, v);
        const double loopTurn = GeoFillTurnAngle(incoming, GeoFillDirection(state, v, loopNext));
        const int jump = GeoFillNextVertex(state, v, incoming, last, loopTurn);
        int w = loopNext;
        if (jump >= 0) {
            w = jump;
            state.loopWalked[state.pointLoop[w]] = 1;
        } else {
            last = -1; // arrived along a loop edge
        }
        incoming = GeoFillDirection(state, v, w);
        v = w;
    } while (v != start);
    return polygon;
}

int GeoFillNextVertex(GeoFillTriangulation& state, int v, const GeoVec3& incoming, int& last,
                      double loopTurn) {
    int winner = -1;
    int winnerEnd = -1;
    double winnerTurn = loopTurn;
    for (int k = 0; k < static_cast<int>(state.diagonals.size()); ++k) {
        if (k == last)
            continue;
        const GeoFillDiagonal& d = state.diagonals[k];
        int other = -1;
        if (d.a == v && !d.usedFromA)
            other = d.b;
        else if (d.b == v && !d.usedFromB)
            other = d.a;
        if (other < 0)
            continue;
        const double turn = GeoFillTurnAngle(incoming, GeoFillDirection(state, v, other));
        if (turn > winnerTurn) {
            winner = k;
            winnerEnd = other;
            winnerTurn = turn;
        }
    }
    if (winner < 0)
        return -1;
    GeoFillDiagonal& chosen = state.diagonals[winner];
    if (chosen.a == v && !chosen.usedFromA)
        chosen.usedFromA = true;
    else
        chosen.usedFromB = true;
    last = chosen.IsWalked() ? -1 : winner;
    return winnerEnd;
}

int GeoFillTriangulatePolygon(GeoFillTriangulation& state, std::span<const int> polygon) {
    const int n = static_cast<int>(polygon.size());
    if (n < 3)
        return 0;
    const std::vector<GeoVec3>& points = state.points;
    // The ring of the remaining vertices, as positions in `polygon`.
    std::vector<int> next(n);
    std::vector<int> previous(n);
    for (int i = 0; i < n; ++i) {
        next[i] = (i + 1) % n;
        previous[i] = (i + n - 1) % n;
    }
    auto remove = [&](int position) {
        next[previous[position]] = next[position];
        previous[next[position]] = previous[position];
    };

    const double fine = GeoFineTolerance();
    const std::size_t written = state.triangleIndices.size();
    int remaining = n;
    int current = 0;
    // Steps since the last vertex was removed. A whole round without an ear under the careful
    // test switches to the lenient one; a whole round without an ear under that means the ring
    // overlaps itself (or is walked clockwise): it is left as it is.
    int stalls = 0;
    bool lenient = false;
    while (remaining >= 3) {
        if (stalls >= remaining) {
            if (lenient)
                break;
            lenient = true;
            stalls = 0;
        }
        if (GeoAbortRequested()) {
            state.status = GeoFillStatus::Aborted;
            break;
        }
        const int f = current;
        const int e = next[f];
        const int d = next[e];
        const GeoVec3& pf = points[polygon[f]];
        const GeoVec3& pe = points[polygon[e]];
        const GeoVec3& pd = points[polygon[d]];
        const double turn = CrossXY(pe - pf, pd - pe);
        if (turn > fine) {
            bool empty = true;
            for (int r = next[d]; r != f && empty; r = next[r]) {
                empty = !BlocksEar(pf, pe, pd, points[polygon[r]], points[polygon[previous[r]]],
                                   points[polygon[next[r]]], lenient);
            }
            if (empty) {
                state.triangleIndices.insert(state.triangleIndices.end(),
                                             {polygon[f], polygon[e], polygon[d]});
                remove(e);
                --remaining;
                stalls = 0;
                lenient = false;
                // The corners at f and d have changed: f's comes first, so that a spike left
                // where the ring touches itself goes before any ear can lean on it.
                current = previous[f];
            } else {
                ++stalls;
                current = e;
            }
        } else if (std::fabs(turn) < fine) {
            // Collinear (or doubling back on itself): the vertex adds no area.
            remove(e);
            --remaining;
            stalls = 0;
            current = d;
        } else {
            ++stalls;
            current = e;
        }
    }
    return static_cast<int>(state.triangleIndices.size() - written);
}

GeoVec3 GeoFillDirection(const GeoFillTriangulation& state, int p, int q) {
    const GeoVec3 difference = state.points[q] - state.points[p];
    return GeoVec3Normalized(GeoVec3(difference.x, difference.y, 0.0));
}

double GeoFillTurnAngle(const GeoVec3& u, const GeoVec3& v) {
    return std::atan2(CrossXY(u, v), u.x * v.x + u.y * v.y);
}
