// The polygon boolean. Both loops are read into lists of sides that hold what the general
// engine sees of each member: the line's origin and direction (turned round for a subtrahend
// taken reversed, as reversing a compound turns them), its parameter span and its loop
// parameter. Every side of one loop is tested against every side of the other whose box it
// meets: corners near the other side, and crossings near either side's end, send the operands
// to the general engine; clean crossings are computed by the formula the line intersection
// uses, so that the cut parameters are the engine's to the last bit. Pieces between crossings
// are decided by one point each, a corner of their own loop where they hold one (corners keep
// the clearance from the other loop), and chained through the crossing where one ends and the
// next begins.
#include "kernel/engine/GeoBerPolygonBoolean.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoIntersect.h"
#include "kernel/GeoVrb.h"
#include "kernel/engine/GeoBerBooleanEngine.h"
#include "kernel/engine/GeoPointXY.h"

namespace {

constexpr int kMaxSides = 64;
constexpr int kMaxCrossings = 64;
// Corners, crossings and samples keep this many tolerances from the other loop (and crossings
// from each other). The general engine treats corners within five tolerances of the other
// boundary as doubtful and dedupes crossings within one.
constexpr double kClearanceTolerances = 20.0;
// Sides that cross, or neighbouring sides that meet, at a smaller sine: the crossing is
// unsteady, or the sides may be taken for one carrier when the result is chained.
constexpr double kLeastSine = 1e-3;
// Neighbouring sides turning back further than this (about 169 degrees) make a spike whose
// side is decided by a chord the general engine draws through the corner.
constexpr double kMostOpposedSides = -0.98;

// One member of an operand loop as the engine sees it.
struct Side {
    GeoVec3 origin;
    GeoVec3 direction;
    GeoPointXY along;  // the direction in the plane
    double span = 0.0; // the member's parameter length
    double base = 0.0; // the loop parameter at its start
    GeoPointXY start;  // start and end in the plane
    GeoPointXY end;
    double xmin = 0.0; // the box of the side grown by the clearance
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

struct Polygon {
    const GeoSeg* loop = nullptr;
    bool reversed = false;
    int count = 0;
    std::array<Side, kMaxSides> sides;
    double total = 0.0; // the loop's parameter length
    double z = 0.0;
    double doubledArea = 0.0;
    double perimeter = 0.0;
    int sense = 0; // +1 counter-clockwise about +Z
};

struct Crossing {
    int sideA = 0;
    int sideB = 0;
    double paramA = 0.0; // loop parameters
    double paramB = 0.0;
    GeoPointXY point;
};

// A piece of a loop between two crossings of its list, in loop order.
struct Piece {
    int startCrossing = 0;
    int endCrossing = 0;
    double from = 0.0;
    double to = 0.0;
    bool alive = false;
};

// The working memory of one call, kept by the thread: the side lists are large enough that
// clearing them for every call would cost more than the small operands' whole boolean.
struct Workspace {
    Polygon a;
    Polygon b;
    std::array<Crossing, kMaxCrossings> crossings;
    int crossingCount = 0;
    std::array<Piece, kMaxCrossings> piecesA;
    std::array<Piece, kMaxCrossings> piecesB;
    std::array<int, kMaxCrossings> startA{}; // the piece of a, of b, that starts at a crossing
    std::array<int, kMaxCrossings> startB{};
};

Workspace& ThreadWorkspace() {
    thread_local Workspace workspace;
    return workspace;
}

double DistanceToSide(const Side& side, GeoPointXY p) {
    return GeoXYDistanceToSegment(p, side.start, side.end);
}

bool BoxesMeet(const Side& p, const Side& q) {
    return p.xmin <= q.xmax && q.xmin <= p.xmax && p.ymin <= q.ymax && q.ymin <= p.ymax;
}

bool InBox(const Side& side, GeoPointXY p) {
    return side.xmin <= p.x && p.x <= side.xmax && side.ymin <= p.y && p.y <= side.ymax;
}

// The loop's members read as the engine reads them: borrowed members of a compound over its
// whole length (a member's loop parameter is the running sum of the spans before it) or, for a
// loop taken reversed, the members as reversing the compound leaves them (each line moved to
// its old end and turned round, the lengths counted back from the total).
bool ReadPolygon(const GeoSeg& loop, bool reversed, double clearance, Polygon& polygon) {
    if (!loop.curve)
        return false;
    const GeoKrv& loopCurve = *loop.curve;
    if (&typeid(loopCurve) != &typeid(GeoVrb))
        return false;
    const auto& compound = static_cast<const GeoVrb&>(loopCurve);
    const int n = compound.pieceCount;
    if (n < 3 || n > kMaxSides || !compound.closed || compound.parameterShift != 0.0 || loop.t0 != 0.0 ||
        loop.t1 != compound.TotalLength() || compound.pieces.size() < static_cast<size_t>(n))
        return false;
    polygon.loop = &loop;
    polygon.reversed = reversed;
    polygon.count = n;
    polygon.total = loop.t1;
    const double total = compound.TotalLength();
    double base = loop.t0;
    double doubledArea = 0.0;
    double perimeter = 0.0;
    for (int j = 0; j < n; ++j) {
        const int i = reversed ? n - 1 - j : j;
        const GeoKrv& curve = *compound.pieces[static_cast<size_t>(i)];
        if (&typeid(curve) != &typeid(GeoGrd))
            return false;
        const auto& line = static_cast<const GeoGrd&>(curve);
        Side& side = polygon.sides[static_cast<size_t>(j)];
        if (reversed) {
            side.origin = line.GeoGrd::PointAt(compound.PieceEnd(i) - compound.PieceStart(i));
            side.direction = -line.direction;
            const double end =
                j + 1 < n ? total - compound.cumulativeLength[static_cast<size_t>(n - 2 - j)] : total;
            const double start =
                j > 0 ? total - compound.cumulativeLength[static_cast<size_t>(n - 1 - j)] : 0.0;
            side.span = end - start;
        } else {
            side.origin = line.origin;
            side.direction = line.direction;
            side.span = compound.PieceEnd(i) - compound.PieceStart(i);
        }
        if (j == 0)
            polygon.z = side.origin.z;
        if (side.origin.z != polygon.z || side.direction.z != 0.0 || !(side.span > clearance))
            return false;
        side.base = base;
        base += side.span;
        side.along = {side.direction.x, side.direction.y};
        const GeoVec3 end = side.origin + side.direction * side.span;
        side.start = {side.origin.x, side.origin.y};
        side.end = {end.x, end.y};
        side.xmin = std::min(side.start.x, side.end.x) - clearance;
        side.xmax = std::max(side.start.x, side.end.x) + clearance;
        side.ymin = std::min(side.start.y, side.end.y) - clearance;
        side.ymax = std::max(side.start.y, side.end.y) + clearance;
        doubledArea += GeoXYCross(side.start, side.end);
        perimeter += side.span;
    }
    // Members follow each other end to end.
    const double fine = GeoFineTolerance();
    for (int j = 0; j < n; ++j) {
        const Side& side = polygon.sides[static_cast<size_t>(j)];
        const Side& next = polygon.sides[static_cast<size_t>((j + 1) % n)];
        if (std::fabs(side.end.x - next.start.x) >= fine || std::fabs(side.end.y - next.start.y) >= fine)
            return false;
    }
    if (std::fabs(doubledArea) <= clearance * perimeter)
        return false;
    polygon.doubledArea = doubledArea;
    polygon.perimeter = perimeter;
    polygon.sense = doubledArea > 0.0 ? 1 : -1;
    return true;
}

// Where two sides lie with respect to each other.
enum class Meeting { Apart, Cross, Doubtful };

// Two sides whose corners keep the clearance from the other side: they cross properly, lie
// apart, or come near each other at a corner or meet at a shallow angle (doubtful). On a
// crossing, s and u are the parameters on p's and q's line.
Meeting MeetSides(const Side& p, const Side& q, double clearance, double& s, double& u) {
    // Signed distances of each side's ends from the other side's line (directions are unit).
    const double p0 = GeoXYCross(q.along, p.start - q.start);
    const double p1 = GeoXYCross(q.along, p.end - q.start);
    if ((p0 > clearance && p1 > clearance) || (p0 < -clearance && p1 < -clearance))
        return Meeting::Apart;
    const double q0 = GeoXYCross(p.along, q.start - p.start);
    const double q1 = GeoXYCross(p.along, q.end - p.start);
    if ((q0 > clearance && q1 > clearance) || (q0 < -clearance && q1 < -clearance))
        return Meeting::Apart;
    if (std::fabs(GeoXYCross(p.along, q.along)) < kLeastSine)
        return Meeting::Doubtful;
    // The line intersection's own formula and foot parameter.
    s = GeoSolveLineParameter(p.direction, -q.direction, q.origin - p.origin);
    const GeoVec3 crossing = p.origin + p.direction * s;
    u = GeoVec3Dot(crossing - q.origin, q.direction);
    const bool insideP = clearance < s && s < p.span - clearance;
    const bool insideQ = clearance < u && u < q.span - clearance;
    if (insideP && insideQ)
        return Meeting::Cross;
    const bool nearP = -clearance <= s && s <= p.span + clearance;
    const bool nearQ = -clearance <= u && u <= q.span + clearance;
    return nearP && nearQ ? Meeting::Doubtful : Meeting::Apart;
}

// The loop does not cut or touch itself: neighbouring sides meet at a clear corner, other
// sides keep the clearance apart.
bool IsSimple(const Polygon& polygon, double clearance) {
    const int n = polygon.count;
    for (int i = 0; i < n; ++i) {
        const Side& side = polygon.sides[static_cast<size_t>(i)];
        const Side& next = polygon.sides[static_cast<size_t>((i + 1) % n)];
        const double sine = GeoXYCross(side.along, next.along);
        const double cosine = GeoXYDot(side.along, next.along);
        if (std::fabs(sine) < kLeastSine || cosine < kMostOpposedSides)
            return false;
    }
    for (int i = 0; i < n; ++i) {
        const Side& p = polygon.sides[static_cast<size_t>(i)];
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // neighbours through the loop's start
            const Side& q = polygon.sides[static_cast<size_t>(j)];
            if (!BoxesMeet(p, q))
                continue;
            if (DistanceToSide(q, p.start) <= clearance || DistanceToSide(q, p.end) <= clearance ||
                DistanceToSide(p, q.start) <= clearance || DistanceToSide(p, q.end) <= clearance)
                return false;
            double s = 0.0;
            double u = 0.0;
            if (MeetSides(p, q, clearance, s, u) != Meeting::Apart)
                return false;
        }
    }
    return true;
}

// The crossings of the two loops, or false where the loops come doubtfully near each other.
bool FindCrossings(Workspace& w, double clearance) {
    w.crossingCount = 0;
    for (int i = 0; i < w.a.count; ++i) {
        const Side& p = w.a.sides[static_cast<size_t>(i)];
        for (int j = 0; j < w.b.count; ++j) {
            const Side& q = w.b.sides[static_cast<size_t>(j)];
            if (!BoxesMeet(p, q))
                continue;
            // Every corner is the start of one side, so these two tests see every corner
            // against every side of the other loop whose box it may lie in.
            if ((InBox(q, p.start) && DistanceToSide(q, p.start) <= clearance) ||
                (InBox(p, q.start) && DistanceToSide(p, q.start) <= clearance))
                return false;
            double s = 0.0;
            double u = 0.0;
            const Meeting meeting = MeetSides(p, q, clearance, s, u);
            if (meeting == Meeting::Doubtful)
                return false;
            if (meeting == Meeting::Apart)
                continue;
            if (w.crossingCount == kMaxCrossings)
                return false;
            Crossing& crossing = w.crossings[static_cast<size_t>(w.crossingCount++)];
            crossing.sideA = i;
            crossing.sideB = j;
            // The loop parameters as the engine sums them: the part's base plus the
            // parameter on the part.
            crossing.paramA = p.base + s;
            crossing.paramB = q.base + u;
            const GeoVec3 point = p.origin + p.direction * s;
            crossing.point = {point.x, point.y};
        }
    }
    for (int i = 0; i < w.crossingCount; ++i)
        for (int j = i + 1; j < w.crossingCount; ++j)
            if (GeoXYLength(w.crossings[static_cast<size_t>(i)].point -
                            w.crossings[static_cast<size_t>(j)].point) <= clearance)
                return false;
    // Closed loops that cross cleanly cross an even number of times.
    return w.crossingCount % 2 == 0;
}

// +1 when the point lies inside the region the polygon bounds, -1 outside: the crossing number
// of a ray in +x, turned for a clockwise loop (a region that lies outside it).
int RegionSide(const Polygon& polygon, GeoPointXY p) {
    bool inside = false;
    for (int i = 0; i < polygon.count; ++i) {
        const GeoPointXY& a = polygon.sides[static_cast<size_t>(i)].start;
        const GeoPointXY& b = polygon.sides[static_cast<size_t>(i)].end;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside ? polygon.sense : -polygon.sense;
}

double DistanceToPolygon(const Polygon& polygon, GeoPointXY p) {
    double nearest = gInfinite;
    for (int i = 0; i < polygon.count; ++i)
        nearest = std::min(nearest, DistanceToSide(polygon.sides[static_cast<size_t>(i)], p));
    return nearest;
}

// The crossings along one loop in the order of its parameter, and the pieces between them
// (the last running through the loop's start).
void OrderCrossings(Workspace& w, bool ofA, std::array<Piece, kMaxCrossings>& pieces,
                    std::array<int, kMaxCrossings>& starts) {
    const int k = w.crossingCount;
    std::array<int, kMaxCrossings> order;
    auto param = [&](int c) {
        const Crossing& crossing = w.crossings[static_cast<size_t>(c)];
        return ofA ? crossing.paramA : crossing.paramB;
    };
    for (int c = 0; c < k; ++c)
        order[static_cast<size_t>(c)] = c;
    std::sort(order.begin(), order.begin() + k, [&](int p, int q) { return param(p) < param(q); });
    for (int i = 0; i < k; ++i) {
        Piece& piece = pieces[static_cast<size_t>(i)];
        piece.startCrossing = order[static_cast<size_t>(i)];
        piece.endCrossing = order[static_cast<size_t>((i + 1) % k)];
        piece.from = param(piece.startCrossing);
        piece.to = param(piece.endCrossing);
        starts[static_cast<size_t>(piece.startCrossing)] = i;
    }
}

// Decides the pieces of one loop against the other region; false where a piece's sample comes
// doubtfully near the other loop.
bool ClassifyPieces(Workspace& w, bool ofA, BoolMode mode, double clearance) {
    const Polygon& own = ofA ? w.a : w.b;
    const Polygon& other = ofA ? w.b : w.a;
    std::array<Piece, kMaxCrossings>& pieces = ofA ? w.piecesA : w.piecesB;
    for (int i = 0; i < w.crossingCount; ++i) {
        Piece& piece = pieces[static_cast<size_t>(i)];
        const Crossing& start = w.crossings[static_cast<size_t>(piece.startCrossing)];
        const Crossing& end = w.crossings[static_cast<size_t>(piece.endCrossing)];
        const int startSide = ofA ? start.sideA : start.sideB;
        const int endSide = ofA ? end.sideA : end.sideB;
        GeoPointXY sample;
        if (startSide == endSide && piece.from < piece.to) {
            // Within one side: its middle, which may pass near a corner of the other loop.
            sample = (start.point + end.point) * 0.5;
            if (DistanceToPolygon(other, sample) <= clearance)
                return false;
        } else {
            // The first corner of the piece, clear of the other loop.
            sample = own.sides[static_cast<size_t>((startSide + 1) % own.count)].start;
        }
        const BoolPieceClass pieceClass = RegionSide(other, sample) > 0 ? PIECE_INSIDE : PIECE_OUTSIDE;
        piece.alive = GeoBoolModeKeeps(mode, ofA, pieceClass);
    }
    return true;
}

// The chain being assembled into one result loop, as the compound constructor builds it.
struct ChainBuilder {
    std::unique_ptr<GeoVrb> compound = std::make_unique<GeoVrb>();
    double doubledArea = 0.0;
    GeoVec3 start;
    GeoVec3 end;

    // A copy of the side's line cut to [s, e], as cutting a copy of the member does.
    void Add(const Side& side, double s, double e) {
        GeoVec3 origin = side.origin;
        double t0 = 0.0;
        const double span = GeoBoolCutLine(origin, side.direction, t0, s, e);
        if (std::fabs(span) < GeoFineTolerance())
            return;
        auto line = std::make_unique<GeoGrd>();
        line->origin = origin;
        line->direction = side.direction;
        const GeoVec3 memberStart = origin;
        const GeoVec3 memberEnd = origin + side.direction * span;
        if (compound->pieceCount == 0) {
            start = memberStart;
            compound->cumulativeLength.push_back(span);
        } else {
            compound->cumulativeLength.push_back(compound->cumulativeLength.back() + span);
        }
        compound->pieces.push_back(std::move(line));
        ++compound->pieceCount;
        end = memberEnd;
        doubledArea += GeoVec3Cross(memberStart, memberEnd).z;
    }
    // The parts of the loop's members between loop parameters from and to (from < to).
    void AddBetween(const Polygon& polygon, double from, double to) {
        for (int k = 0; k < polygon.count; ++k) {
            const Side& side = polygon.sides[static_cast<size_t>(k)];
            double s = 0.0;
            double e = 0.0;
            if (GeoBoolMemberPart(side.base, side.span, from, to, s, e))
                Add(side, s, e);
        }
    }
    void AddPiece(const Polygon& polygon, const Piece& piece) {
        if (piece.from < piece.to) {
            AddBetween(polygon, piece.from, piece.to);
        } else {
            AddBetween(polygon, piece.from, polygon.total);
            AddBetween(polygon, 0.0, piece.to);
        }
    }
    GeoSeg Finish() {
        compound->closed = compound->pieceCount > 0 && GeoVec3Equal(end, start);
        const double length = compound->TotalLength();
        return GeoSeg(0.0, length, std::move(compound));
    }
};

// Both loops whole: each kept or dropped as one piece, decided at its first corner.
GeoBer UncutLoops(const Workspace& w, BoolMode mode, double& doubledArea) {
    GeoBer region(gUnitZ);
    for (bool ofA : {true, false}) {
        const Polygon& own = ofA ? w.a : w.b;
        const Polygon& other = ofA ? w.b : w.a;
        const int side = RegionSide(other, own.sides[0].start);
        if (!GeoBoolModeKeeps(mode, ofA, side > 0 ? PIECE_INSIDE : PIECE_OUTSIDE))
            continue;
        region.segments.push_back(*own.loop);
        if (own.reversed)
            region.segments.back().Reverse();
        doubledArea += own.doubledArea;
    }
    return region;
}

// The kept pieces chained into loops: the first kept piece of a (else of b) starts a loop, and
// at every crossing the chain goes on along the kept piece that starts there, a's before b's.
bool ChainPieces(Workspace& w, GeoBer& region, double& doubledArea) {
    const int k = w.crossingCount;
    for (int operand = 0; operand < 2; ++operand) {
        std::array<Piece, kMaxCrossings>& list = operand == 0 ? w.piecesA : w.piecesB;
        for (int i = 0; i < k; ++i) {
            if (!list[static_cast<size_t>(i)].alive)
                continue;
            ChainBuilder chain;
            Piece* piece = &list[static_cast<size_t>(i)];
            const Polygon* polygon = operand == 0 ? &w.a : &w.b;
            const int first = piece->startCrossing;
            for (;;) {
                piece->alive = false;
                chain.AddPiece(*polygon, *piece);
                const int at = piece->endCrossing;
                if (at == first)
                    break;
                Piece& ofA = w.piecesA[static_cast<size_t>(w.startA[static_cast<size_t>(at)])];
                Piece& ofB = w.piecesB[static_cast<size_t>(w.startB[static_cast<size_t>(at)])];
                if (ofA.alive) {
                    piece = &ofA;
                    polygon = &w.a;
                } else if (ofB.alive) {
                    piece = &ofB;
                    polygon = &w.b;
                } else {
                    return false; // the chain does not close: leave it to the general engine
                }
            }
            doubledArea += chain.doubledArea;
            GeoSeg loop = chain.Finish();
            if (loop.IsValid())
                region.segments.push_back(std::move(loop));
        }
    }
    return true;
}

} // namespace

std::optional<GeoBoolResult> GeoBerPolygonBoolean(const GeoBer& a, const GeoBer& b, BoolMode mode,
                                                  bool reverseB) {
    if (mode != BOOL_UNION && mode != BOOL_INTERSECTION && mode != BOOL_DIFFERENCE)
        return std::nullopt;
    if (a.segments.size() != 1 || b.segments.size() != 1 || !GeoVec3NearlyEqual(a.normal, gUnitZ) ||
        !GeoVec3NearlyEqual(b.normal, gUnitZ) || GeoAbortRequested())
        return std::nullopt;
    const double clearance = kClearanceTolerances * gTolerance;
    Workspace& w = ThreadWorkspace();
    if (!ReadPolygon(a.segments.front(), false, clearance, w.a) ||
        !ReadPolygon(b.segments.front(), reverseB, clearance, w.b) || w.a.z != w.b.z ||
        !IsSimple(w.a, clearance) || !IsSimple(w.b, clearance) || !FindCrossings(w, clearance))
        return std::nullopt;

    GeoBoolResult result;
    double doubledArea = 0.0;
    if (w.crossingCount == 0) {
        result.region = UncutLoops(w, mode, doubledArea);
    } else {
        OrderCrossings(w, true, w.piecesA, w.startA);
        OrderCrossings(w, false, w.piecesB, w.startB);
        if (!ClassifyPieces(w, true, mode, clearance) || !ClassifyPieces(w, false, mode, clearance))
            return std::nullopt;
        result.region = GeoBer(gUnitZ);
        if (!ChainPieces(w, result.region, doubledArea))
            return std::nullopt;
    }
    // An area outside the bounds the operands set sends the general engine to winding
    // numbers; it decides such a result, not this shortcut.
    if (GeoBoolAreaOutOfBounds(0.5 * w.a.doubledArea, 0.5 * w.b.doubledArea, 0.5 * doubledArea,
                               w.a.perimeter + w.b.perimeter, mode))
        return std::nullopt;
    return result;
}
