// The offset engine of loops and regions: chains of raw offset pieces, their crossings, the
// walks that cut closed loops out of them, the distance test and the entry points. It is one
// algorithm over shared state (raw pieces, chains and crossing nodes of one run), kept together.
#include "kernel/engine/GeoBerOffsetEngine.h"
#include "kernel/GeoBox3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "kernel/GeoAbort.h"
#include "kernel/GeoAssert.h"
#include "kernel/GeoSegChainTrim.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegWinding.h"
#include "kernel/engine/GeoOffsetRaw.h"
#include "kernel/engine/GeoOffsetWinding.h"
#include "kernel/engine/GeoOffsetWindingConvex.h"

std::vector<GeoSeg> gSegWorkBuffer;

namespace {

// Room for the crossings of two pieces that are not on one carrier; two lines or arcs cross at
// most twice, and the room grows when other curves cross more often.
constexpr int kPieceCrossingRoom = 8;

// ---- Crossing nodes ----------------------------------------------------------------------------

// The points of the nodes made so far, hashed on a grid of cells gTolerance wide, so that a
// new crossing point is compared only with the nodes in its own and the neighbouring cells.
// Two points equal within gTolerance per coordinate always lie in neighbouring cells.
class CrossingPointIndex {
public:
    explicit CrossingPointIndex(double cell) : cell_(cell) {}

    bool HasPointNear(const GeoVec3& point) const {
        const Cell centre = CellOf(point);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells_.find(Cell{centre.x + dx, centre.y + dy, centre.z + dz});
                    if (found == cells_.end())
                        continue;
                    for (const GeoVec3& other : found->second)
                        if (GeoVec3Equal(other, point))
                            return true;
                }
        return false;
    }

    void Add(const GeoVec3& point) { cells_[CellOf(point)].push_back(point); }

private:
    struct Cell {
        int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const {
            return std::hash<int64_t>()(c.x * 73856093 ^ c.y * 19349663 ^ c.z * 83492791);
        }
    };

    Cell CellOf(const GeoVec3& p) const {
        return Cell{static_cast<int64_t>(std::floor(p.x / cell_)),
                    static_cast<int64_t>(std::floor(p.y / cell_)),
                    static_cast<int64_t>(std::floor(p.z / cell_))};
    }

    double cell_;
    std::unordered_map<Cell, std::vector<GeoVec3>, CellHash> cells_;
};

bool BeforeInChain(const OffsetCrossing* a, const OffsetCrossing* b) {
    if (a->position != b->position)
        return a->position < b->position;
    return a->parameter < b->parameter;
}

// Pieces are paired by a sweep over their boxes; the abort flag is read every so many pairs.
constexpr size_t kAbortPollInterval = 256;

// One raw piece as a member of its chain.
struct PieceRef {
    int chain = 0;
    int position = 0;
    size_t raw = 0;
};

// Two pieces whose boxes meet: the first lies in the lower chain, or in the same chain at the
// lower position.
struct PiecePair {
    PieceRef first;
    PieceRef second;
};

// The pairs of raw pieces whose boxes meet, found by a sweep along x. The boxes are grown so
// that they surely hold their pieces (a flattened box lies within the chord tolerance of the
// true one) and every crossing found within gTolerance of them. Pairs whose boxes are apart
// cannot cross, so skipping them changes no result of the crossing search.
std::vector<PiecePair> CandidatePairs(std::span<const OffsetChain> chains, std::span<const GeoSeg> raw) {
    struct Entry {
        PieceRef piece;
        GeoBox3 box;
    };
    const double margin = gChordTolerance + 2.0 * gTolerance;
    std::vector<Entry> entries;
    entries.reserve(raw.size());
    for (const OffsetChain& chain : chains)
        for (int position = 0; position < chain.Count(); ++position) {
            const size_t rawIndex = static_cast<size_t>(chain.PieceAt(position));
            entries.push_back(
                {{chain.chainNumber, position, rawIndex}, GeoBox3Grown(raw[rawIndex].BoundingBox(), margin)});
        }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.box.xmin < b.box.xmin; });

    std::vector<PiecePair> pairs;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        for (size_t j = i + 1; j < entries.size() && entries[j].box.xmin <= a.box.xmax; ++j) {
            const Entry& b = entries[j];
            if (a.box.ymin > b.box.ymax || b.box.ymin > a.box.ymax || a.box.zmin > b.box.zmax ||
                b.box.zmin > a.box.zmax)
                continue;
            const bool aFirst =
                std::tie(a.piece.chain, a.piece.position) < std::tie(b.piece.chain, b.piece.position);
            pairs.push_back(aFirst ? PiecePair{a.piece, b.piece} : PiecePair{b.piece, a.piece});
        }
    }
    return pairs;
}

// Makes the nodes of one pair of pieces (chain p at position x, chain q at position y) and puts
// them at the head of the run's list. A point already known ends the points of the pair. The
// new nodes are returned so that the caller files them into the chains' lists.
struct NodeMaker {
    std::unique_ptr<OffsetCrossing>& head;
    CrossingPointIndex& index;

    std::vector<std::pair<OffsetCrossing*, OffsetCrossing*>>
    Make(const OffsetChain& p, int x, const OffsetChain& q, int y,
         const std::vector<GeoOffsetPieceCrossing>& found) {
        std::vector<std::pair<OffsetCrossing*, OffsetCrossing*>> made;
        for (const GeoOffsetPieceCrossing& crossing : found) {
            if (!GeoVec3IsValid(crossing.point) || index.HasPointNear(crossing.point))
                break;
            auto a = std::make_unique<OffsetCrossing>();
            auto b = std::make_unique<OffsetCrossing>();
            a->chainNumber = p.chainNumber;
            a->position = x;
            a->parameter = crossing.paramOnA;
            a->point = crossing.point;
            b->chainNumber = q.chainNumber;
            b->position = y;
            b->parameter = crossing.paramOnB;
            b->point = crossing.point;
            a->partner = b.get();
            b->partner = a.get();
            OffsetCrossing* aView = a.get();
            OffsetCrossing* bView = b.get();
            a->next = std::move(head);
            head = std::move(a);
            b->next = std::move(head);
            head = std::move(b);
            index.Add(crossing.point);
            made.emplace_back(aView, bView);
        }
        return made;
    }
};

// Files a node into a chain's list that is already sorted: before the first entry with a
// greater position, or with the same position and a parameter not smaller than its own.
void InsertSorted(OffsetChain& chain, OffsetCrossing* node) {
    const auto at =
        std::find_if(chain.crossings.begin(), chain.crossings.end(), [node](const OffsetCrossing* e) {
            return e->position > node->position ||
                   (e->position == node->position && e->parameter >= node->parameter);
        });
    chain.crossings.insert(at, node);
}

// ---- Loops ---------------------------------------------------------------------------------

GeoOffsetEngineResult OpenSegmentOffset(const GeoSeg& segment, const GeoVec3& normal, int cornerMode,
                                        double distance) {
    GeoOffsetEngineResult result;
    segment.Offset(result.region, normal, cornerMode, distance, result.report);
    return result;
}

GeoOffsetEngineResult EmptyResult(bool aborted) {
    GeoOffsetEngineResult result;
    result.region = GeoBer(gUnitZ);
    if (aborted)
        result.report.status = GeoBoolStatus::Aborted;
    return result;
}

} // namespace

// ---- Crossing nodes and chains -------------------------------------------------------------

OffsetCrossing::~OffsetCrossing() {
    while (next) {
        std::unique_ptr<OffsetCrossing> following = std::move(next->next);
        next = std::move(following);
    }
}

void NodeChainFree(std::unique_ptr<OffsetCrossing> node) {
    if (!node)
        return;
    std::unique_ptr<OffsetCrossing> rest = std::move(node->next);
    while (rest) {
        std::unique_ptr<OffsetCrossing> following = std::move(rest->next);
        rest = std::move(following);
    }
    node.reset();
}

int OffsetChain::PieceAt(int position) const {
    if (position < 0 || position >= Count())
        return -1;
    const int index = pieces[static_cast<size_t>(position)];
    return index < 0 ? -1 : index;
}

OffsetCrossing* OffsetChain::CrossingAfter(const OffsetCrossing& node) const {
    const size_t at = static_cast<size_t>(node.listIndex);
    GEO_ASSERT(at < crossings.size() && crossings[at] == &node, "a crossing node is not filed in its chain");
    if (at + 1 < crossings.size())
        return crossings[at + 1];
    return closed ? crossings.front() : nullptr;
}

std::vector<OffsetChain> GeoOffsetSplitChains(std::span<const GeoSeg> raw) {
    std::vector<OffsetChain> chains;
    const int m = static_cast<int>(raw.size());
    if (m == 0)
        return chains;
    auto connects = [&](int from, int to) {
        return GeoVec3Equal(raw[static_cast<size_t>(from)].EndPoint(),
                            raw[static_cast<size_t>(to)].StartPoint());
    };
    auto computeClosed = [&](OffsetChain& chain) {
        chain.closed = GeoVec3Equal(raw[static_cast<size_t>(chain.pieces.front())].StartPoint(),
                                    raw[static_cast<size_t>(chain.pieces.back())].EndPoint());
    };

    // The first chain: forward from piece 0, then backward from the last piece when the pieces
    // wrap round through the start of the array.
    OffsetChain first;
    first.chainNumber = 0;
    first.pieces.push_back(0);
    int a = 1;
    while (a < m && connects(a - 1, a))
        first.pieces.push_back(a++);
    std::vector<int> before;
    int b = m - 1;
    while (b >= a && connects(b, (b + 1) % m))
        before.push_back(b--);
    first.pieces.insert(first.pieces.begin(), before.rbegin(), before.rend());
    computeClosed(first);
    chains.push_back(std::move(first));

    // Every later chain takes the next unassigned pieces while they connect.
    int next = a;
    while (next <= b) {
        OffsetChain chain;
        chain.chainNumber = static_cast<int>(chains.size());
        chain.pieces.push_back(next++);
        while (next <= b && connects(next - 1, next))
            chain.pieces.push_back(next++);
        computeClosed(chain);
        chains.push_back(std::move(chain));
    }
    return chains;
}

std::optional<GeoOffsetPieceCrossing> GeoOffsetOverlapCrossing(const GeoSeg& a, const GeoSeg& b) {
    const double tol = gTolerance;
    const GeoVec3 a0 = a.StartPoint();
    const GeoVec3 a1 = a.EndPoint();
    const GeoVec3 b0 = b.StartPoint();
    const GeoVec3 b1 = b.EndPoint();
    auto lies = [tol](const GeoVec3& point, const GeoSeg& piece) { return piece.DistanceTo(point) <= tol; };

    std::optional<GeoVec3> middle;
    if (lies(a0, b)) {
        if (lies(a1, b))
            middle = GeoVec3Midpoint(a0, a1);
        else if (lies(b1, a))
            middle = GeoVec3Midpoint(a0, b1);
    } else if (lies(b0, a)) {
        if (lies(b1, a))
            middle = GeoVec3Midpoint(b0, b1);
        else if (lies(a1, b))
            middle = GeoVec3Midpoint(b0, a1);
    }
    if (!middle || !GeoVec3IsValid(*middle))
        return std::nullopt;

    const double fine = GeoFineTolerance();
    auto parameterOn = [fine](const GeoSeg& piece, const GeoVec3& point) {
        const double t = piece.Curve().ClosestParameterInRange(point, piece.t0, piece.t1, fine);
        return std::clamp(t, std::min(piece.t0, piece.t1), std::max(piece.t0, piece.t1));
    };
    return GeoOffsetPieceCrossing{*middle, parameterOn(a, *middle), parameterOn(b, *middle)};
}

std::vector<GeoOffsetPieceCrossing> GeoOffsetCrossPieces(const GeoSeg& a, const GeoSeg& b) {
    std::vector<GeoOffsetPieceCrossing> crossings;
    if (a.Curve().IsSameCurve(b.Curve())) {
        if (std::optional<GeoOffsetPieceCrossing> overlap = GeoOffsetOverlapCrossing(a, b))
            crossings.push_back(*overlap);
        return crossings;
    }
    std::vector<GeoVec3> points(kPieceCrossingRoom);
    std::vector<double> onA(kPieceCrossingRoom);
    std::vector<double> onB(kPieceCrossingRoom);
    int count = 0;
    for (;;) {
        const int room = static_cast<int>(points.size());
        count = a.Intersections(b, room, points.data(), onA.data(), onB.data());
        if (count < room)
            break;
        points.resize(2 * points.size());
        onA.resize(points.size());
        onB.resize(points.size());
    }
    for (int i = 0; i < count; ++i)
        crossings.push_back(GeoOffsetPieceCrossing{points[i], onA[i], onB[i]});
    return crossings;
}

std::unique_ptr<OffsetCrossing> GeoOffsetIntersectChains(std::span<OffsetChain> chains,
                                                         std::span<const GeoSeg> raw) {
    std::unique_ptr<OffsetCrossing> head;
    CrossingPointIndex index(gTolerance);
    NodeMaker maker{head, index};
    const std::vector<PiecePair> candidates = CandidatePairs(chains, raw);
    std::vector<PiecePair> between;
    std::vector<PiecePair> within;
    for (const PiecePair& pair : candidates)
        (pair.first.chain == pair.second.chain ? within : between).push_back(pair);

    // Crossings between the pieces of different chains, in the order chain, position, other
    // chain, other position: the order decides which of two coinciding points makes the node.
    std::sort(between.begin(), between.end(), [](const PiecePair& u, const PiecePair& v) {
        return std::tie(u.first.chain, u.first.position, u.second.chain, u.second.position) <
               std::tie(v.first.chain, v.first.position, v.second.chain, v.second.position);
    });
    bool aborted = false;
    for (size_t i = 0; i < between.size() && !aborted; ++i) {
        if (i % kAbortPollInterval == 0)
            aborted = GeoAbortRequested();
        const PiecePair& pair = between[i];
        OffsetChain& p = chains[static_cast<size_t>(pair.first.chain)];
        OffsetChain& q = chains[static_cast<size_t>(pair.second.chain)];
        const GeoSeg& x = raw[pair.first.raw];
        const GeoSeg& y = raw[pair.second.raw];
        for (const auto& [nodeA, nodeB] :
             maker.Make(p, pair.first.position, q, pair.second.position, GeoOffsetCrossPieces(x, y))) {
            p.crossings.push_back(nodeA);
            q.crossings.push_back(nodeB);
        }
    }
    for (OffsetChain& chain : chains)
        std::stable_sort(chain.crossings.begin(), chain.crossings.end(), BeforeInChain);

    // Self-crossings of every chain: positions j upward, and for each j the later positions k
    // from the chain's end down. Pieces that follow each other are not tested.
    std::sort(within.begin(), within.end(), [](const PiecePair& u, const PiecePair& v) {
        return std::tie(u.first.chain, u.first.position, v.second.position) <
               std::tie(v.first.chain, v.first.position, u.second.position);
    });
    for (size_t i = 0; i < within.size() && !aborted; ++i) {
        if (i % kAbortPollInterval == 0)
            aborted = GeoAbortRequested();
        const PiecePair& pair = within[i];
        OffsetChain& chain = chains[static_cast<size_t>(pair.first.chain)];
        const GeoSeg& pj = raw[pair.first.raw];
        const GeoSeg& pk = raw[pair.second.raw];
        if (GeoVec3Equal(pj.EndPoint(), pk.StartPoint()) || GeoVec3Equal(pj.StartPoint(), pk.EndPoint()))
            continue;
        for (const auto& [nodeJ, nodeK] : maker.Make(chain, pair.first.position, chain, pair.second.position,
                                                     GeoOffsetCrossPieces(pj, pk))) {
            InsertSorted(chain, nodeJ);
            InsertSorted(chain, nodeK);
        }
    }

    for (OffsetChain& chain : chains)
        for (size_t i = 0; i < chain.crossings.size(); ++i)
            chain.crossings[i]->listIndex = static_cast<int>(i);
    return head;
}

// ---- Loops out of chains -------------------------------------------------------------------

GeoSeg GeoOffsetLoopFromChain(const OffsetChain& chain, std::span<const GeoSeg> raw) {
    if (!chain.IsFreeAndClosed())
        return GeoSeg();
    const double shortest = 100.0 * gTolerance;
    std::vector<GeoSeg> pieces;
    pieces.reserve(static_cast<size_t>(chain.Count()));
    bool droppedAtStart = false;
    for (int position = 0; position < chain.Count(); ++position) {
        const GeoSeg& piece = raw[static_cast<size_t>(chain.PieceAt(position))];
        if (piece.Length() > shortest)
            pieces.push_back(piece);
        else if (!pieces.empty())
            GeoSegStretchEndTo(pieces.back(), piece.EndPoint());
        else
            droppedAtStart = true;
    }
    if (pieces.empty())
        return GeoSeg();
    // Short pieces dropped at the chain's start leave a gap between the last piece and the
    // first: the last piece is bent onto the first one's start, so the loop still closes.
    if (droppedAtStart)
        GeoSegStretchEndTo(pieces.back(), pieces.front().StartPoint());
    GeoSeg loop = GeoSegMakeCompound(pieces);
    return loop.IsClosed() ? loop : GeoSeg();
}

int GeoOffsetCopyBetween(const OffsetChain& chain, const OffsetCrossing* from, const OffsetCrossing* to,
                         std::span<const GeoSeg> raw, std::vector<GeoSeg>& out) {
    if (!from || !to)
        return 0;
    const int count = chain.Count();
    if (count == 0)
        return 0;
    auto pieceAt = [&](int position) { return raw[static_cast<size_t>(chain.PieceAt(position % count))]; };

    if (from->position == to->position && to->parameter > from->parameter) {
        GeoSeg piece = pieceAt(from->position);
        piece.SetInterval(from->parameter, to->parameter);
        out.push_back(std::move(piece));
        return 1;
    }
    int last = to->position;
    if (last <= from->position) {
        // Round past the chain's end: once round when both lie on one piece, to before from.
        if (!chain.closed)
            return 0;
        last += count;
    }
    const size_t firstSlot = out.size();
    for (int position = from->position; position <= last; ++position)
        out.push_back(pieceAt(position));
    GeoSeg& first = out[firstSlot];
    first.SetInterval(from->parameter, first.t1);
    GeoSeg& lastPiece = out.back();
    lastPiece.SetInterval(lastPiece.t0, to->parameter);
    return last - from->position + 1;
}

GeoSeg GeoOffsetWalkLoop(std::span<const OffsetChain> chains, OffsetCrossing* start,
                         std::span<const GeoSeg> raw) {
    if (!start || start->used)
        return GeoSeg();
    std::vector<GeoSeg> pieces;
    OffsetCrossing* node = start;
    for (;;) {
        GEO_ASSERT(node->chainNumber >= 0 && static_cast<size_t>(node->chainNumber) < chains.size(),
                   "a crossing node names no chain");
        const OffsetChain& chain = chains[static_cast<size_t>(node->chainNumber)];
        OffsetCrossing* next = chain.CrossingAfter(*node);
        if (!next)
            break;
        GeoOffsetCopyBetween(chain, node, next, raw, pieces);
        node->used = true;
        node = next->partner;
        if (node == start || node->used)
            break;
    }
    if (pieces.size() < 2 || !GeoVec3Equal(pieces.front().StartPoint(), pieces.back().EndPoint()) ||
        GeoSegChainWinding(static_cast<int>(pieces.size()), pieces.data(), gUnitZ) == 0)
        return GeoSeg();
    GeoSeg loop = GeoSegMakeCompound(pieces);
    return loop.IsClosed() ? loop : GeoSeg();
}

// ---- Distance test -------------------------------------------------------------------------

namespace {

bool IsLoopCandidate(const GeoSeg& loop) {
    return loop.Curve().IsValid() && loop.t0 > -gInfinite && loop.t1 < gInfinite &&
           std::fabs(loop.t1 - loop.t0) > gTolerance;
}

// The point at which a candidate loop is measured: the middle of its longest piece. The loop's
// start would be the worst choice for sharp corners: after the seam is joined a sharp loop
// starts at a corner point, which lies farther than the distance from its own source and may
// come nearer than that to another loop's source, so that a valid loop would be dropped. The
// middle of a piece lies on an offset piece or a corner arc, at the distance from its source.
GeoVec3 MeasuringPoint(const GeoSeg& loop) {
    const std::vector<GeoSeg> pieces = loop.Explode();
    const GeoSeg* longest = nullptr;
    double longestLength = -1.0;
    for (const GeoSeg& piece : pieces) {
        const double length = piece.Length();
        if (length > longestLength) {
            longestLength = length;
            longest = &piece;
        }
    }
    if (!longest)
        return loop.StartPoint();
    return longest->PointAt(0.5 * (longest->t0 + longest->t1));
}

// The loops of a source region with their boxes, so that the distance test projects a point
// only onto the loops that can hold its nearest point: a loop whose box lies farther from the
// point than the farthest corner of some other loop's box cannot be nearest. The loops kept
// stay in their order, so GeoBer::ClosestPoint and GeoBerDistanceTo over them give the answer
// they give over the whole region, ties included.
class NearLoops {
public:
    explicit NearLoops(const GeoBer& source) : source_(source) {
        const double margin = gChordTolerance + 2.0 * gTolerance;
        for (const GeoSeg& loop : source.segments)
            boxes_.push_back(GeoBox3Grown(loop.BoundingBox(), margin));
    }

    GeoBer Around(const GeoVec3& point) const {
        double reach = gInfinite;
        for (const GeoBox3& box : boxes_)
            reach = std::min(reach, FarthestCorner(box, point));
        GeoBer near(source_.normal);
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (GeoBox3Distance(boxes_[i], point) <= reach)
                near.segments.push_back(source_.segments[i]);
        return near;
    }

private:
    static double FarthestCorner(const GeoBox3& box, const GeoVec3& p) {
        const double dx = std::max(std::fabs(p.x - box.xmin), std::fabs(p.x - box.xmax));
        const double dy = std::max(std::fabs(p.y - box.ymin), std::fabs(p.y - box.ymax));
        const double dz = std::max(std::fabs(p.z - box.zmin), std::fabs(p.z - box.zmax));
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    const GeoBer& source_;
    std::vector<GeoBox3> boxes_;
};

bool LoopAtDistanceFromLoops(const NearLoops& source, const GeoSeg& loop, double distance) {
    if (!IsLoopCandidate(loop))
        return false;
    const GeoVec3 start = MeasuringPoint(loop);
    const GeoVec3 onSource = source.Around(start).ClosestPoint(start);
    if (!GeoVec3IsValid(onSource))
        return false;
    const GeoVec3 onLoop = loop.NearestPoint(onSource);
    return std::fabs(GeoBerDistanceTo(source.Around(onLoop), onLoop) - std::fabs(distance)) <
           10.0 * gTolerance;
}

} // namespace

bool GeoOffsetLoopAtDistance(const GeoSeg& source, const GeoSeg& loop, double distance) {
    if (!IsLoopCandidate(loop))
        return false;
    const GeoVec3 onSource = source.NearestPoint(MeasuringPoint(loop));
    const GeoVec3 onLoop = loop.NearestPoint(onSource);
    return std::fabs(source.DistanceTo(onLoop) - std::fabs(distance)) < 10.0 * gTolerance;
}

bool GeoOffsetLoopAtDistanceFromRegion(const GeoBer& source, const GeoSeg& loop, double distance) {
    return LoopAtDistanceFromLoops(NearLoops(source), loop, distance);
}

// ---- Entry points --------------------------------------------------------------------------

GeoOffsetEngineResult GeoBerOffsetRegion(const GeoBer& region, double distance, GeoCornerMode cornerMode) {
    return GeoBerOffsetRegion(region, distance, static_cast<int>(cornerMode));
}

GeoOffsetEngineResult GeoSegOffsetLoop(const GeoSeg& segment, const GeoVec3& normal, GeoCornerMode cornerMode,
                                       double distance) {
    return GeoSegOffsetLoop(segment, normal, static_cast<int>(cornerMode), distance);
}

GeoOffsetEngineResult GeoBerOffsetLoops(const GeoBer& region, const GeoVec3& normal, GeoCornerMode cornerMode,
                                        double distance) {
    return GeoBerOffsetLoops(region, normal, static_cast<int>(cornerMode), distance);
}

GeoOffsetEngineResult GeoSegOffsetClosed(const GeoSeg& segment, double distance, GeoCornerMode cornerMode) {
    return GeoSegOffsetClosed(segment, distance, static_cast<int>(cornerMode));
}

GeoOffsetEngineResult GeoSegOffsetRegionThroughPoint(const GeoSeg& segment, const GeoVec3& point,
                                                     GeoCornerMode cornerMode) {
    return GeoSegOffsetRegionThroughPoint(segment, point, static_cast<int>(cornerMode));
}

GeoOffsetEngineResult GeoSegOffsetLoop(const GeoSeg& segment, const GeoVec3& normal, int cornerMode,
                                       double distance) {
    if (!segment.IsClosed())
        return OpenSegmentOffset(segment, normal, cornerMode, distance);
    const std::vector<GeoSeg> pieces[] = {segment.Explode()};
    if (pieces[0].empty())
        return EmptyResult(false);
    // The loops are the boundary of the points the raw offset winds around, found about the
    // normal the loop runs counter-clockwise about ((-normal, -distance) is the same offset)
    // and turned back to the loop's own sense.
    // A small convex polygon is answered directly, with the loops the general path would find.
    std::optional<GeoConvexLoopOffset> convex = GeoOffsetConvexLoop(pieces[0], normal, cornerMode, distance);
    // The sense of a loop of several pieces from the pieces at hand (GeoSegWinding would
    // explode the loop again).
    auto sense = [&] {
        const int type = segment.CurveType();
        if (type == CURVE_CIRCLE || type == CURVE_ELLIPSE)
            return GeoSegWinding(segment, normal);
        return GeoSegChainWinding(static_cast<int>(pieces[0].size()), pieces[0].data(), normal);
    };
    const bool clockwise = convex ? convex->sense < 0 : sense() < 0;
    const GeoVec3 about = clockwise ? -normal : normal;
    GeoWindingOffset offset =
        convex ? std::move(convex->offset)
               : GeoOffsetLoopsByWinding(pieces, about, cornerMode, clockwise ? -distance : distance);
    if (clockwise)
        for (GeoSeg& loop : offset.loops)
            loop.Reverse();
    GeoOffsetMendLoops(offset.loops, offset.report);

    // A loop of one piece without an offset (a circle shrunk past its centre) leaves nothing.
    if (offset.loops.empty() && pieces[0].size() == 1)
        return EmptyResult(offset.report.IsAborted());
    GeoOffsetEngineResult result;
    if (offset.loops.size() <= 1) {
        result.region = GeoBer(gUnitZ);
        result.region.segments.push_back(offset.loops.empty() ? GeoSeg() : std::move(offset.loops.front()));
    } else {
        result.region = GeoBer(gUnitZ);
        result.report = result.region.BuildFromSegments(offset.loops, normal);
    }
    result.report.Merge(offset.report);
    return result;
}

GeoOffsetEngineResult GeoBerOffsetLoops(const GeoBer& region, const GeoVec3& normal, int cornerMode,
                                        double distance) {
    const unsigned loopCount = region.Count();
    if (loopCount == 0)
        return EmptyResult(false);
    if (loopCount == 1 && !region.segments.front().IsClosed())
        return OpenSegmentOffset(region.segments.front(), normal, cornerMode, distance);

    std::vector<std::vector<GeoSeg>> loopPieces;
    for (const GeoSeg& loop : region.segments) {
        if (GeoAbortRequested())
            return EmptyResult(true);
        if (loop.IsClosed())
            loopPieces.push_back(loop.Explode());
    }
    size_t used = 0;
    for (const std::vector<GeoSeg>& pieces : loopPieces)
        used += pieces.size();
    if (used == 0)
        return EmptyResult(false);

    // Offsets of different loops meet at crossings that must be found precisely: the whole
    // run, the final region build included, works with half the tolerance.
    GeoOffsetEngineResult result;
    {
        const GeoToleranceScope halfTolerance(0.5 * gTolerance);
        GeoWindingOffset offset = GeoOffsetLoopsByWinding(loopPieces, normal, cornerMode, distance);
        result.region = GeoBer(normal);
        result.report = result.region.BuildFromSegments(offset.loops, normal);
        result.report.Merge(offset.report);
    }
    // Its loops are read at the caller's tolerance, which leaves out members the run kept.
    GeoOffsetMendLoops(result.region.segments, result.report);
    return result;
}

GeoOffsetEngineResult GeoBerOffsetRegion(const GeoBer& region, double distance, int cornerMode) {
    if (region.Count() == 1)
        return GeoSegOffsetLoop(region.segments.front(), region.normal, cornerMode, distance);
    return GeoBerOffsetLoops(region, region.normal, cornerMode, distance);
}

GeoOffsetEngineResult GeoSegOffsetClosed(const GeoSeg& segment, double distance, int cornerMode) {
    const int winding = GeoSegWinding(segment, gUnitZ);
    if (winding == 0)
        return EmptyResult(false);
    return GeoSegOffsetLoop(segment, gUnitZ * static_cast<double>(winding), cornerMode, winding * distance);
}

GeoOffsetEngineResult GeoSegOffsetRegionThroughPoint(const GeoSeg& segment, const GeoVec3& point,
                                                     int cornerMode) {
    const int winding = GeoSegWinding(segment, gUnitZ);
    if (winding == 0)
        return EmptyResult(false);
    const double lo = std::min(segment.t0, segment.t1);
    const double hi = std::max(segment.t0, segment.t1);
    const double t = std::clamp(
        segment.Curve().ClosestParameterInRange(point, segment.t0, segment.t1, GeoFineTolerance()), lo, hi);
    const GeoVec3 foot = segment.PointAt(t);
    const GeoVec3 along = segment.ChordDirectionAt(t);
    double distance = GeoVec3Distance(point, foot);
    // Only the sign of the side matters: left of the travel when the cross product points up.
    const GeoVec3 side = GeoVec3Normalized(GeoVec3Cross(along, point - foot));
    if (side.z * winding < 0.0)
        distance = -distance;
    return GeoSegOffsetLoop(segment, gUnitZ * static_cast<double>(winding), cornerMode, distance);
}
