// The region boolean engine: loops cut at their mutual crossings, pieces classified by
// sampling against the other region, kept pieces chained end to end into new loops.
// This file runs long on purpose: the split, classification and assembly passes share one
// engine (its piece lists, the boxes of both operands and the point index of the chaining) and
// read best as one algorithm.
#include "kernel/GeoBox3.h"
#include "kernel/engine/GeoBerBooleanEngine.h"
#include "kernel/engine/GeoBerPolygonBoolean.h"

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/engine/GeoOffsetWinding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "kernel/GeoAbort.h"
#include "kernel/GeoAssert.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "kernel/GeoVrb.h"

namespace {

// ---- Boxes -----------------------------------------------------------------------------------

// Curve boxes come from a flattening at gChordTolerance, which may lie inside a curved piece by
// that much; growing by it (plus gTolerance for touching) makes every box hold its curve.
double BoxMargin() {
    return std::fabs(gChordTolerance) + gTolerance;
}

// A box that holds the simple piece: lines by their end points, circles and arcs by the
// circle's full extent (conservative for an arc, exact enough to prune), other curves by their
// flattened box; all grown by the margin.
GeoBox3 PieceBox(const GeoSeg& piece, const GeoVec3& start, const GeoVec3& end) {
    GeoBox3 box;
    const int type = piece.CurveType();
    if (GeoIsStraightType(type)) {
        box = GeoBox3FromPoints(start, end);
    } else if (type == CURVE_CIRCLE) {
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        const double r = std::fabs(circle.radius);
        // Along an axis the circle reaches r * sqrt(1 - n_axis^2) from its centre.
        const GeoVec3 n = GeoVec3Normalized(circle.normal);
        const GeoVec3 reach(r * std::sqrt(std::max(0.0, 1.0 - n.x * n.x)),
                            r * std::sqrt(std::max(0.0, 1.0 - n.y * n.y)),
                            r * std::sqrt(std::max(0.0, 1.0 - n.z * n.z)));
        box = GeoBox3FromPoints(circle.center - reach, circle.center + reach);
    } else {
        box = piece.BoundingBox();
    }
    return GeoBox3Grown(box, BoxMargin());
}

// True when the segment's curve is a plain line (not a class derived from it).
bool HoldsLine(const GeoSeg& segment) {
    if (!segment.curve)
        return false;
    const GeoKrv& curve = *segment.curve;
    // The type records are compared by address: comparing them as types may compare their
    // names, a cost paid for every curve that is not a line. Where one type has two records
    // (across shared libraries) a line is only missed, and goes the general way.
    return &typeid(curve) == &typeid(GeoGrd);
}

// GeoSeg::PointAt, StartPoint and EndPoint of a segment, a plain line evaluated by its own
// inline GeoGrd::PointAt (a line is open and unbounded: its parameter is clamped into the
// segment), so that the many line parts of a boolean are evaluated without calls through the
// curve's interface. Any other curve, and a segment spanning the whole unbounded line, is asked.
GeoVec3 PartPointAt(const GeoSeg& segment, double t) {
    if (!HoldsLine(segment) || std::fabs(segment.t1 - segment.t0 - gInfinite) < GeoFineTolerance())
        return segment.PointAt(t);
    const auto& line = static_cast<const GeoGrd&>(*segment.curve);
    return line.GeoGrd::PointAt(
        std::clamp(t, std::min(segment.t0, segment.t1), std::max(segment.t0, segment.t1)));
}
GeoVec3 PartStart(const GeoSeg& segment) {
    if (!HoldsLine(segment))
        return segment.StartPoint();
    const auto& line = static_cast<const GeoGrd&>(*segment.curve);
    return line.GeoGrd::PointAt(segment.t0);
}
GeoVec3 PartEnd(const GeoSeg& segment) {
    if (!HoldsLine(segment))
        return segment.EndPoint();
    const auto& line = static_cast<const GeoGrd&>(*segment.curve);
    return line.GeoGrd::PointAt(segment.t1);
}

// A simple piece of an operand loop with the loop parameter at the piece's own start. The
// segment is the loop itself for a simple loop, else one of the loop's exploded pieces. Its
// end points are kept: the box, the corner test and the area check all ask for them.
struct LoopPart {
    const GeoSeg* segment = nullptr;
    double base = 0.0;
    GeoBox3 box;
    GeoVec3 start;
    GeoVec3 end;

    LoopPart(const GeoSeg& piece, double pieceBase)
        : segment(&piece), base(pieceBase), start(PartStart(piece)), end(PartEnd(piece)) {
        box = PieceBox(piece, start, end);
    }
};

// A member curve of a compound loop seen as a segment [0, length] without a copy: the segment
// borrows the member's curve and hands it back, undeleted, when it goes. It is only ever lent
// out as const, so the borrowed curve can be neither edited nor moved away.
class BorrowedSegment {
public:
    BorrowedSegment(GeoKrv& curve, double length) {
        segment_.curve.reset(&curve);
        segment_.t1 = length;
    }
    BorrowedSegment(BorrowedSegment&& other) noexcept {
        segment_.curve.reset(other.segment_.curve.release());
        segment_.t1 = other.segment_.t1;
    }
    BorrowedSegment(const BorrowedSegment&) = delete;
    BorrowedSegment& operator=(const BorrowedSegment&) = delete;
    BorrowedSegment& operator=(BorrowedSegment&&) = delete;
    ~BorrowedSegment() { static_cast<void>(segment_.curve.release()); }

    // Lends another curve through the same segment, handing the previous one back: a segment
    // lent again costs none of the allocation that making one does.
    void Lend(GeoKrv& curve, double length) {
        static_cast<void>(segment_.curve.release());
        segment_.curve.reset(&curve);
        segment_.t1 = length;
    }

    const GeoSeg& Segment() const { return segment_; }

private:
    GeoSeg segment_;
};

// Where the simple pieces of a compound loop are kept while its parts point at them.
struct PartStorage {
    // The members of a compound run from start to end are the first borrowedCount; the
    // segments past them are kept for lending again.
    std::vector<BorrowedSegment> borrowed;
    size_t borrowedCount = 0;
    std::vector<GeoSeg> exploded; // any other compound, taken apart

    void Lend(GeoKrv& curve, double length) {
        if (borrowedCount < borrowed.size())
            borrowed[borrowedCount].Lend(curve, length);
        else
            borrowed.emplace_back(curve, length);
        ++borrowedCount;
    }
    std::span<const BorrowedSegment> Borrowed() const { return {borrowed.data(), borrowedCount}; }
    void Clear() {
        borrowedCount = 0;
        exploded.clear();
    }
};

// The members of a compound loop that runs over the whole compound from its start, none of
// them a compound itself, borrowed into `storage`; false (nothing borrowed) for any other loop.
bool BorrowMembers(const GeoSeg& loop, PartStorage& storage) {
    const GeoVrb* compound = GeoLoopWholeCompound(loop);
    if (compound == nullptr)
        return false;
    storage.borrowedCount = 0;
    storage.borrowed.reserve(static_cast<size_t>(compound->pieceCount));
    for (int i = 0; i < compound->pieceCount; ++i)
        storage.Lend(*compound->pieces[i], compound->PieceEnd(i) - compound->PieceStart(i));
    return true;
}

// The simple pieces of a loop, each with its box. A compound's parameter is the running sum of
// its members' parameter lengths, so a part's loop parameters follow from the spans of the
// parts before it. Pieces of a compound are kept in `storage`, which must outlive the parts.
void LoopParts(const GeoSeg& loop, PartStorage& storage, std::vector<LoopPart>& parts) {
    parts.clear();
    if (loop.CurveType() != CURVE_COMPOUND) {
        parts.emplace_back(loop, loop.t0);
        return;
    }
    if (BorrowMembers(loop, storage)) {
        // Slivers of gTolerance or less take no part, as when a compound is taken apart; the
        // parameters of the parts still count them.
        const std::span<const BorrowedSegment> borrowed = storage.Borrowed();
        parts.reserve(borrowed.size());
        double base = loop.t0;
        for (const BorrowedSegment& member : borrowed) {
            const GeoSeg& piece = member.Segment();
            if (piece.t1 > gTolerance)
                parts.emplace_back(piece, base);
            base += piece.t1;
        }
        return;
    }
    std::vector<GeoSeg>& exploded = storage.exploded;
    exploded = loop.Explode();
    const std::vector<GeoSeg>& pieces = exploded;
    parts.reserve(pieces.size());
    double base = loop.t0;
    for (const GeoSeg& piece : pieces) {
        parts.emplace_back(piece, base);
        base += piece.t1 - piece.t0;
    }
}

GeoBox3 UnionOfParts(const std::vector<LoopPart>& parts, const GeoSeg& loop) {
    if (parts.empty())
        return GeoBox3Grown(loop.BoundingBox(), BoxMargin());
    GeoBox3 box = parts.front().box;
    for (const LoopPart& part : parts)
        box = GeoBox3Union(box, part.box);
    return box;
}

std::vector<GeoBox3> LoopBoxes(const GeoBer& region) {
    std::vector<GeoBox3> boxes;
    boxes.reserve(region.Count());
    PartStorage storage;
    std::vector<LoopPart> parts;
    for (const GeoSeg& loop : region.segments) {
        LoopParts(loop, storage, parts);
        boxes.push_back(UnionOfParts(parts, loop));
    }
    return boxes;
}

// ---- Pieces of a loop ------------------------------------------------------------------------

// True when the loop's curve is periodic and the loop runs over exactly one period, so that
// SetInterval can wrap through the loop's start.
bool SpansOnePeriod(const GeoSeg& loop) {
    const GeoKrv& curve = loop.Curve();
    return curve.IsClosed() && std::fabs((loop.t1 - loop.t0) - curve.Period()) < GeoFineTolerance();
}

// The part of a closed loop from parameter a to b, running forward; when b <= a the part runs
// through the loop's start (b == a gives the whole loop restarted at a). A loop whose curve is
// not periodic (closed only because its ends meet) gets the wrapping part as a compound of the
// tail [a, t1] and the head [t0, b].
GeoSeg LoopPiece(const GeoSeg& loop, double a, double b) {
    if (a < b) {
        GeoSeg piece(loop);
        piece.SetInterval(a, b);
        return piece;
    }
    if (SpansOnePeriod(loop)) {
        GeoSeg piece(loop);
        piece.SetInterval(a, b + loop.Curve().Period());
        return piece;
    }
    std::vector<GeoSeg> parts;
    if (loop.t1 - a > GeoFineTolerance()) {
        parts.emplace_back(loop);
        parts.back().SetInterval(a, loop.t1);
    }
    if (b - loop.t0 > GeoFineTolerance()) {
        parts.emplace_back(loop);
        parts.back().SetInterval(loop.t0, b);
    }
    if (parts.size() == 1)
        return parts.front();
    auto chain = std::make_unique<GeoVrb>(std::span<const GeoSeg>(parts));
    const double length = chain->TotalLength();
    return GeoSeg(0.0, length, std::move(chain));
}

// Calls visit(part, s, e) for the parts of a compound loop between loop parameters a and b
// (a < b), each with the interval [s, e] of its own segment that lies between them. Slivers of
// gTolerance or less are no member of their own, as when a compound is taken apart.
template <class Visit>
void ForPartsBetween(const std::vector<LoopPart>& parts, double a, double b, Visit&& visit) {
    for (const LoopPart& part : parts) {
        const GeoSeg& whole = *part.segment;
        double s = 0.0;
        double e = 0.0;
        if (GeoBoolMemberPart(part.base, whole.t1 - whole.t0, a, b, s, e))
            visit(part, whole.t0 + s, whole.t0 + e);
    }
}

// GeoSeg::SetInterval(a, b) on a segment whose curve is a plain line, with the line's own
// arithmetic written out (a line is open, moves its start by moving its origin along the
// direction and reverses by turning the direction round), so that cutting the many line parts
// of a boolean makes no calls through the curve's interface.
void SetLineInterval(GeoSeg& segment, double a, double b) {
    auto& line = static_cast<GeoGrd&>(*segment.curve);
    const double span = GeoBoolCutLine(line.origin, line.direction, segment.t0, a, b);
    if (std::fabs(span) < GeoFineTolerance()) {
        segment.t1 = 0.0;
    } else if (span < 0.0) {
        line.direction = -line.direction;
        segment.t1 = -span;
    } else {
        segment.t1 = span;
    }
}

// `copy` made equal to a copy of `whole` cut to [s, e] (the member of a piece made from that
// part). A line is copied into the line `copy` already holds, so that a piece that is only
// sampled costs no allocation.
void CopyPartInto(GeoSeg& copy, const GeoSeg& whole, double s, double e) {
    if (HoldsLine(whole)) {
        if (HoldsLine(copy))
            static_cast<GeoGrd&>(*copy.curve) = static_cast<const GeoGrd&>(*whole.curve);
        else
            copy = whole;
        copy.t0 = whole.t0;
        copy.t1 = whole.t1;
        SetLineInterval(copy, s, e);
        return;
    }
    copy = whole;
    copy.SetInterval(s, e);
}

// The point of a loop at loop parameter u, found on the part that holds it.
GeoVec3 PointOfParts(const std::vector<LoopPart>& parts, double u) {
    size_t k = 0;
    while (k + 1 < parts.size() && u >= parts[k + 1].base)
        ++k;
    const GeoSeg& whole = *parts[k].segment;
    return PartPointAt(whole, whole.t0 + (u - parts[k].base));
}

// ---- Classification --------------------------------------------------------------------------

// A piece seen through its parameter from 0 to Span(): one segment, or the members of a chain
// that follow each other (each counted by its own parameter span, as a compound counts them).
class PieceSampler {
public:
    explicit PieceSampler(const GeoSeg& segment) : members_(&segment, 1) {}
    explicit PieceSampler(std::span<const GeoSeg> members) : members_(members) {}

    double Span() const {
        double span = 0.0;
        for (const GeoSeg& member : members_)
            span += member.t1 - member.t0;
        return span;
    }
    GeoVec3 PointAt(double s) const {
        const GeoSeg& member = MemberAt(s);
        return PartPointAt(member, member.t0 + s);
    }
    GeoVec3 TangentAt(double s) const {
        const GeoSeg& member = MemberAt(s);
        return member.TangentAt(member.t0 + s);
    }

private:
    // The member that holds s, with s made local to it.
    const GeoSeg& MemberAt(double& s) const {
        for (size_t k = 0; k + 1 < members_.size(); ++k) {
            const double span = members_[k].t1 - members_[k].t0;
            if (s < span)
                return members_[k];
            s -= span;
        }
        return members_.back();
    }

    std::span<const GeoSeg> members_;
};

// The classification of a piece given the point tests of both regions; `otherNormal` places the
// probe beside a piece that lies on the other boundary.
template <typename OtherSide, typename OwnSide>
BoolPieceClass ClassifyPiece(const PieceSampler& piece, const GeoVec3& otherNormal, OtherSide otherSide,
                             OwnSide ownSide) {
    // Five samples at odd multiples of h/2; the step avoids simple fractions of the piece, so
    // that samples rarely fall on vertices of the other region where the side is ambiguous.
    const double span = piece.Span();
    const double step = 0.18694 * span;
    if (step > 0.0) {
        for (double s = 0.5 * step; s < span; s += step) {
            const int side = otherSide(piece.PointAt(s));
            if (side == 1)
                return PIECE_INSIDE;
            if (side == -1)
                return PIECE_OUTSIDE;
        }
    }
    // The piece runs along the other boundary: compare the two regions just left of it.
    const double middle = 0.493 * span;
    const GeoVec3 point = piece.PointAt(middle);
    const GeoVec3 tangent = piece.TangentAt(middle);
    const GeoVec3 probe = point + (2.0 * gTolerance) * GeoVec3Cross(otherNormal, tangent);
    return otherSide(probe) == ownSide(probe) ? PIECE_SHARED_SAME : PIECE_SHARED_OPPOSITE;
}

// ---- Areas -----------------------------------------------------------------------------------

// Twice the signed area about +Z that a piece adds to its loop's: the chord's share, plus the
// segment between chord and arc for circles; other curves count by their chords. A compound
// piece counts by its simple pieces.
// A simple piece whose end points are known already.
double DoubledSimplePieceArea(const GeoSeg& piece, const GeoVec3& start, const GeoVec3& end) {
    double sum = GeoVec3Cross(start, end).z;
    if (piece.CurveType() == CURVE_CIRCLE) {
        const auto* circle = static_cast<const GeoKrs*>(piece.curve.get());
        const double r = std::fabs(circle->radius);
        if (r <= 0.0)
            return sum;
        const double forward = piece.t1 >= piece.t0 ? 1.0 : -1.0;
        const double sweep = forward * (circle->normal.z >= 0.0 ? 1.0 : -1.0) * piece.Length() / r;
        sum += r * r * (sweep - std::sin(sweep));
    }
    return sum;
}

double DoubledPieceArea(const GeoSeg& piece) {
    if (piece.CurveType() == CURVE_COMPOUND) {
        double sum = 0.0;
        for (const GeoSeg& member : piece.Explode())
            sum += DoubledPieceArea(member);
        return sum;
    }
    return DoubledSimplePieceArea(piece, PartStart(piece), PartEnd(piece));
}

double DoubledPartsArea(const std::vector<LoopPart>& parts) {
    double sum = 0.0;
    for (const LoopPart& part : parts)
        sum += DoubledSimplePieceArea(*part.segment, part.start, part.end);
    return sum;
}

// ---- Chaining index --------------------------------------------------------------------------

// Start points of the pieces in a uniform grid, so that the chaining finds the pieces that start
// at a chain's end without scanning every piece. Cells are larger than gTolerance, so a point
// within gTolerance of a query lies in the query's cell or one of its eight neighbours.
class StartPointGrid {
public:
    explicit StartPointGrid(double cellSize) : cell_(cellSize) {}

    void Insert(const GeoVec3& point, int operand, int index) {
        cells_[Key(CellOf(point.x), CellOf(point.y))].push_back({operand, index});
    }

    // Calls visit(operand, index) for every piece whose start may equal the point.
    template <typename Visit> void ForCandidates(const GeoVec3& point, Visit visit) const {
        const int64_t cx = CellOf(point.x);
        const int64_t cy = CellOf(point.y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find(Key(cx + dx, cy + dy));
                if (found == cells_.end())
                    continue;
                for (const auto& [operand, index] : found->second)
                    visit(operand, index);
            }
        }
    }

private:
    int64_t CellOf(double coordinate) const { return static_cast<int64_t>(std::floor(coordinate / cell_)); }
    static uint64_t Key(int64_t cx, int64_t cy) {
        return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
    }

    double cell_;
    std::unordered_map<uint64_t, std::vector<std::pair<int, int>>> cells_;
};

// ---- Working memory ----------------------------------------------------------------------------

// A list whose elements outlive Clear(): a later boolean on the same thread takes them up
// again with the room their own vectors grew to, so that small operands allocate nothing
// but their result. T::Reset() empties an element for reuse.
template <class T> class ReusedList {
public:
    T& Add() {
        if (size_ == items_.size())
            items_.emplace_back();
        return items_[size_++];
    }
    void RemoveLast() { items_[--size_].Reset(); }
    void Reserve(size_t count) { items_.reserve(count); }
    void Clear() {
        for (size_t i = 0; i < size_; ++i)
            items_[i].Reset();
        size_ = 0;
    }
    // Elements held, used or not: what the list keeps between booleans.
    size_t Room() const { return items_.size(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

private:
    std::vector<T> items_;
    size_t size_ = 0;
};

// ---- Boundaries a few tolerances apart ---------------------------------------------------------

// The simple pieces of the closed loops with their boxes grown by the reach. The pieces are
// views: of the engine's exploded operands, or of `storage` for a region taken apart here.
struct ReachPieces {
    std::vector<const GeoSeg*> pieces;
    std::vector<GeoBox3> boxes;
    std::vector<GeoVec3> starts; // the end points of the pieces
    std::vector<GeoVec3> ends;
    std::vector<GeoSeg> storage;

    ReachPieces() = default;
    ReachPieces(ReachPieces&&) = default; // a moved vector keeps its elements where they are
    ReachPieces(const ReachPieces&) = delete;

    void Add(const GeoSeg& piece, const GeoBox3& box, const GeoVec3& start, const GeoVec3& end) {
        pieces.push_back(&piece);
        boxes.push_back(box);
        starts.push_back(start);
        ends.push_back(end);
    }
    void Clear() {
        pieces.clear();
        boxes.clear();
        starts.clear();
        ends.clear();
        storage.clear();
    }
};

// ---- The engine ------------------------------------------------------------------------------

// The working record of one boolean: both operands' loops with their parts and crossing
// parameters, and both piece lists. Used for one call at a time: start, split, classify,
// assemble, finish; an engine is then kept for the thread's next boolean (EngineLease).
class GeoBoolEngine {
public:
    // Takes up two operands, which must outlive the call's use of the engine.
    void Start(const GeoBer& a, const GeoBer& b) {
        a_ = &a;
        b_ = &b;
        report_ = {};
        doubledResultArea_ = 0.0;
    }
    // Lets go of everything the call made (the loops of both operands, the pieces), keeping
    // the room of the lists.
    void Finish() {
        loopsA_.Clear();
        loopsB_.Clear();
        piecesA_.Clear();
        piecesB_.Clear();
        chain_.clear();
        // Lines are kept for the next samples; any other curve may be large.
        std::erase_if(sampled_, [](const GeoSeg& copy) { return !HoldsLine(copy); });
        for (ReachPieces& reach : reach_)
            reach.Clear();
        a_ = nullptr;
        b_ = nullptr;
    }
    // True when the lists have grown beyond what small operands need: such an engine is not
    // kept, so that one large boolean does not hold its memory for the rest of the thread.
    bool HoldsMuchRoom() const {
        constexpr size_t kKeptLoops = 64;
        constexpr size_t kKeptPieces = 256;
        if (loopsA_.Room() + loopsB_.Room() > kKeptLoops || piecesA_.Room() + piecesB_.Room() > kKeptPieces ||
            chain_.capacity() > kKeptPieces || sampled_.size() > kKeptPieces ||
            reach_[0].pieces.capacity() + reach_[1].pieces.capacity() > kKeptPieces)
            return true;
        size_t room = 0;
        for (const Loops* loops : {&loopsA_, &loopsB_})
            for (size_t i = 0; i < loops->Room(); ++i)
                room += (*loops)[i].parts.capacity() + (*loops)[i].params.capacity() +
                        (*loops)[i].storage.borrowed.size();
        for (const Pieces* pieces : {&piecesA_, &piecesB_})
            for (size_t i = 0; i < pieces->Room(); ++i)
                room += (*pieces)[i].members.capacity();
        return room > 4 * kKeptPieces;
    }

    // Cuts the closed loops of both operands at their mutual crossings into the piece lists.
    // True when any pair of loops met.
    bool SplitAtIntersections();
    // Removes the pieces that the mode does not keep. With `sideOfA`, a's own point test is that
    // one instead of an index over a's loops (a is then only part of a larger region).
    void ClassifyPieces(BoolMode mode, const GeoBerSideTest* sideOfA = nullptr);
    // Chains the remaining pieces into closed loops, appended to `loops`. With `firstLoop`, the
    // a loop whose piece started each result loop is appended there (-1 for a piece of b).
    void AssembleLoops(std::vector<GeoSeg>& loops, std::vector<int>* firstLoop = nullptr);

    GeoBoolReport Report() const { return report_; }
    // Twice the area about +Z of the loops AssembleLoops gave, summed as they were chained, so
    // that checking the result's area does not take the result apart again.
    double DoubledResultArea() const { return doubledResultArea_; }

    // The simple pieces of the closed loops of operand a (ofA) or b with their boxes grown by
    // the reach; they live until the engine finishes.
    const ReachPieces& PiecesWithin(bool ofA, double reach);

private:
    struct OperandLoop {
        bool closed = false;
        GeoBox3 box;
        PartStorage storage; // the simple pieces of a compound loop
        std::vector<LoopPart> parts;
        std::vector<double> params;

        void Reset() {
            closed = false;
            parts.clear();
            storage.Clear();
            params.clear();
        }
    };
    // A piece of an operand loop: its members in chain order (one segment for a piece of a
    // simple loop or an uncut loop, the cut parts of a compound loop otherwise).
    // A piece of a compound loop makes its members only when it is kept: until then it holds
    // the loop's parts and its loop parameters (most pieces of a boolean are dropped).
    struct Piece {
        std::vector<GeoSeg> members;
        GeoVec3 start;
        GeoVec3 end;
        int loop = -1; // the operand loop it was cut from
        bool alive = true;
        bool wholeLoop = false;                       // an operand loop that no crossing cut
        const std::vector<LoopPart>* parts = nullptr; // the loop's parts while members are unmade
        double lo = 0.0; // the loop's parameter range and the piece's parameters on it
        double hi = 0.0;
        double a = 0.0;
        double b = 0.0;
        size_t memberCount = 0;

        void Reset() {
            members.clear();
            loop = -1;
            alive = true;
            wholeLoop = false;
            parts = nullptr;
            memberCount = 0;
        }
        size_t MemberCount() const { return parts ? memberCount : members.size(); }
        // Calls visit(part, s, e) for every member of a piece whose members are unmade, in
        // chain order (the interval of a piece that runs through the loop's start wraps).
        template <class Visit> void ForUnmadeMembers(Visit&& visit) const {
            if (a < b) {
                ForPartsBetween(*parts, a, b, visit);
            } else {
                ForPartsBetween(*parts, a, hi, visit);
                ForPartsBetween(*parts, lo, b, visit);
            }
        }
    };
    using Loops = ReusedList<OperandLoop>;
    using Pieces = ReusedList<Piece>;

    // The point test of an operand: GeoBerSideIndex over its closed loops. An operand with a
    // single loop taking part, the common case of small operands, is measured as that index
    // measures a lone loop, without building one.
    class OperandSide {
    public:
        OperandSide(const GeoBer& region, const Loops& loops);
        int PointSide(const GeoVec3& point) const;

    private:
        const GeoBer& region_;
        const GeoBox3* loneBox_ = nullptr;
        int lone_ = -1;
        std::optional<GeoBerSideIndex> index_;
    };

    static void PrepareLoops(const GeoBer& region, Loops& loops);
    // Crossings of one loop of a with one loop of b, their parameters appended to both lists.
    bool IntersectLoops(OperandLoop& loopA, OperandLoop& loopB);
    static void CutLoop(const GeoSeg& loop, int loopIndex, OperandLoop& info, Pieces& pieces);
    static void AddPiece(Pieces& pieces, GeoSeg segment, int loopIndex, bool wholeLoop = false);
    // The members of a piece as they are or will be made: for a piece whose members are unmade,
    // equal copies kept in the engine's sample list, valid until the next call.
    std::span<const GeoSeg> SampledMembers(const Piece& piece);
    // Makes the members of a piece whose members are unmade, appended to `out`.
    static void MakeMembers(const Piece& piece, std::vector<GeoSeg>& out);
    // The piece of a compound loop over [lo, hi] from loop parameter a to b, running through
    // the loop's start when b <= a (the whole loop restarted at a when b == a), built from the
    // loop's parts.
    static void AddPartsPiece(Pieces& pieces, const OperandLoop& info, double lo, double hi, double a,
                              double b, int loopIndex, bool wholeLoop);
    bool Poll() {
        if (GeoAbortRequested())
            report_.status = GeoBoolStatus::Aborted;
        return report_.IsAborted();
    }

    const GeoBer* a_ = nullptr;
    const GeoBer* b_ = nullptr;
    Loops loopsA_;
    Loops loopsB_;
    Pieces piecesA_;
    Pieces piecesB_;
    std::vector<GeoSeg> chain_;   // the members of the chain being assembled
    std::vector<GeoSeg> sampled_; // the members of the piece being classified
    ReachPieces reach_[2];
    GeoBoolReport report_;
    double doubledResultArea_ = 0.0;
    // Crossing buffers of the part intersections, grown when a call fills them. They start
    // small: a request of a kilobyte or more makes the allocator tidy its free lists, a fixed
    // cost that small operands would pay on every call.
    std::vector<GeoVec3> points_ = std::vector<GeoVec3>(8);
    std::vector<double> paramsA_ = std::vector<double>(8);
    std::vector<double> paramsB_ = std::vector<double>(8);
};

// An engine for one boolean, taken from the ones the thread keeps and given back when the
// lease ends. A boolean started while another runs on the thread (the winding fallback may
// start one) gets an engine of its own.
class EngineLease {
public:
    EngineLease(const GeoBer& a, const GeoBer& b) {
        std::vector<std::unique_ptr<GeoBoolEngine>>& kept = KeptEngines();
        if (kept.empty()) {
            engine_ = std::make_unique<GeoBoolEngine>();
        } else {
            engine_ = std::move(kept.back());
            kept.pop_back();
        }
        engine_->Start(a, b);
    }
    ~EngineLease() {
        engine_->Finish();
        std::vector<std::unique_ptr<GeoBoolEngine>>& kept = KeptEngines();
        // The room for every kept engine was made when the list was first used, so giving one
        // back never allocates.
        if (kept.size() < kKeptEngines && !engine_->HoldsMuchRoom())
            kept.push_back(std::move(engine_));
    }
    EngineLease(const EngineLease&) = delete;
    EngineLease& operator=(const EngineLease&) = delete;

    GeoBoolEngine& operator*() const { return *engine_; }
    GeoBoolEngine* operator->() const { return engine_.get(); }

private:
    static constexpr size_t kKeptEngines = 4;
    static std::vector<std::unique_ptr<GeoBoolEngine>>& KeptEngines() {
        thread_local std::vector<std::unique_ptr<GeoBoolEngine>> kept = [] {
            std::vector<std::unique_ptr<GeoBoolEngine>> list;
            list.reserve(kKeptEngines);
            return list;
        }();
        return kept;
    }

    std::unique_ptr<GeoBoolEngine> engine_;
};

void GeoBoolEngine::PrepareLoops(const GeoBer& region, Loops& loops) {
    loops.Reserve(region.Count());
    for (const GeoSeg& loop : region.segments) {
        OperandLoop& info = loops.Add();
        // Open loops bound nothing: they take no part and do not reach the result.
        info.closed = loop.IsClosed();
        if (!info.closed)
            continue;
        LoopParts(loop, info.storage, info.parts);
        info.box = UnionOfParts(info.parts, loop);
    }
}

bool GeoBoolEngine::IntersectLoops(OperandLoop& loopA, OperandLoop& loopB) {
    bool met = false;
    for (const LoopPart& partA : loopA.parts) {
        if (!GeoBox3Overlap(partA.box, loopB.box))
            continue;
        for (const LoopPart& partB : loopB.parts) {
            if (!GeoBox3Overlap(partA.box, partB.box))
                continue;
            int count = 0;
            for (;;) {
                const int capacity = static_cast<int>(points_.size());
                count = partA.segment->Intersections(*partB.segment, capacity, points_.data(),
                                                     paramsA_.data(), paramsB_.data());
                if (count < capacity)
                    break;
                // A full buffer may have cut the list short: ask again with more room.
                points_.resize(points_.size() * 4);
                paramsA_.resize(points_.size());
                paramsB_.resize(points_.size());
            }
            for (int k = 0; k < count; ++k) {
                loopA.params.push_back(partA.base + (paramsA_[k] - partA.segment->t0));
                loopB.params.push_back(partB.base + (paramsB_[k] - partB.segment->t0));
            }
            met = met || count > 0;
        }
    }
    return met;
}

void GeoBoolEngine::AddPiece(Pieces& pieces, GeoSeg segment, int loopIndex, bool wholeLoop) {
    if (segment.t1 - segment.t0 <= gTolerance)
        return;
    const GeoVec3 start = segment.StartPoint();
    const GeoVec3 end = segment.EndPoint();
    Piece& piece = pieces.Add();
    piece.members.push_back(std::move(segment));
    piece.start = start;
    piece.end = end;
    piece.loop = loopIndex;
    piece.wholeLoop = wholeLoop;
}

void GeoBoolEngine::AddPartsPiece(Pieces& pieces, const OperandLoop& info, double lo, double hi, double a,
                                  double b, int loopIndex, bool wholeLoop) {
    const double span = a < b ? b - a : (hi - a) + (b - lo);
    if (span <= gTolerance)
        return;
    Piece& piece = pieces.Add();
    piece.parts = &info.parts;
    piece.lo = lo;
    piece.hi = hi;
    piece.a = a;
    piece.b = b;
    piece.ForUnmadeMembers([&](const LoopPart&, double, double) { ++piece.memberCount; });
    if (piece.memberCount == 0) {
        pieces.RemoveLast();
        return;
    }
    piece.start = PointOfParts(info.parts, a);
    piece.end = PointOfParts(info.parts, b);
    piece.loop = loopIndex;
    piece.wholeLoop = wholeLoop;
}

std::span<const GeoSeg> GeoBoolEngine::SampledMembers(const Piece& piece) {
    if (!piece.parts)
        return piece.members;
    size_t count = 0;
    piece.ForUnmadeMembers([&](const LoopPart& part, double s, double e) {
        if (count == sampled_.size())
            sampled_.emplace_back();
        CopyPartInto(sampled_[count++], *part.segment, s, e);
    });
    return {sampled_.data(), count};
}

void GeoBoolEngine::MakeMembers(const Piece& piece, std::vector<GeoSeg>& out) {
    piece.ForUnmadeMembers([&](const LoopPart& part, double s, double e) {
        out.push_back(*part.segment);
        if (HoldsLine(out.back()))
            SetLineInterval(out.back(), s, e);
        else
            out.back().SetInterval(s, e);
    });
}

void GeoBoolEngine::CutLoop(const GeoSeg& loop, int loopIndex, OperandLoop& info, Pieces& pieces) {
    std::vector<double>& params = info.params;
    const double lo = std::min(loop.t0, loop.t1);
    const double hi = std::max(loop.t0, loop.t1);
    for (double& u : params)
        u = std::clamp(u, lo, hi);
    std::sort(params.begin(), params.end());
    // Parameters closer than gTolerance would only bound pieces too short to keep; the same
    // crossing is often reported twice (at a joint of either loop, or as both ends of a loop).
    size_t kept = 0;
    for (size_t k = 0; k < params.size(); ++k)
        if (kept == 0 || params[k] - params[kept - 1] > gTolerance)
            params[kept++] = params[k];
    params.resize(kept);
    const std::vector<double>& distinct = params;
    if (params.size() > 1 && (hi - params.back()) + (params.front() - lo) <= gTolerance)
        params.pop_back();

    if (distinct.empty()) {
        AddPiece(pieces, loop, loopIndex, true);
        return;
    }
    // A compound loop is cut from its parts, which are simple already: copying the whole loop
    // for every piece and cutting the copy would cost a clone of the loop per piece.
    const bool fromParts = loop.CurveType() == CURVE_COMPOUND && !info.parts.empty();
    auto add = [&](double a, double b, bool wholeLoop) {
        if (fromParts)
            AddPartsPiece(pieces, info, lo, hi, a, b, loopIndex, wholeLoop);
        else
            AddPiece(pieces, LoopPiece(loop, a, b), loopIndex, wholeLoop);
    };
    if (distinct.size() == 1) {
        // Touching in one point: the whole loop, restarted there, so that a chain reaching the
        // touching point continues along it.
        add(distinct.front(), distinct.front(), true);
        return;
    }
    for (size_t i = 1; i < distinct.size(); ++i)
        add(distinct[i - 1], distinct[i], false);
    add(distinct.back(), distinct.front(), false);
}

bool GeoBoolEngine::SplitAtIntersections() {
    PrepareLoops(*a_, loopsA_);
    PrepareLoops(*b_, loopsB_);
    if (a_->segments.empty() || b_->segments.empty())
        return false;

    bool met = false;
    for (OperandLoop& loopA : loopsA_) {
        if (!loopA.closed)
            continue;
        for (OperandLoop& loopB : loopsB_) {
            if (Poll())
                break;
            if (!loopB.closed || !GeoBox3Overlap(loopA.box, loopB.box))
                continue;
            if (IntersectLoops(loopA, loopB))
                met = true;
        }
        if (report_.IsAborted())
            break;
    }

    // Room for every piece at once: a loop gives at most one piece per crossing, or itself.
    auto pieceBound = [](const Loops& loops) {
        size_t bound = 0;
        for (const OperandLoop& loop : loops)
            bound += loop.params.size() + 1;
        return bound;
    };
    piecesA_.Reserve(pieceBound(loopsA_));
    piecesB_.Reserve(pieceBound(loopsB_));
    for (unsigned i = 0; i < a_->Count(); ++i)
        if (loopsA_[i].closed)
            CutLoop(a_->segments[i], static_cast<int>(i), loopsA_[i], piecesA_);
    for (unsigned i = 0; i < b_->Count(); ++i)
        if (loopsB_[i].closed)
            CutLoop(b_->segments[i], static_cast<int>(i), loopsB_[i], piecesB_);
    return met;
}

// Open loops bound no area: they are left out of the point tests (an empty box), so that a
// stray open segment cannot turn the side of the pieces near it. The loops that take part are
// the ones GeoBerSideIndex would take.
GeoBoolEngine::OperandSide::OperandSide(const GeoBer& region, const Loops& loops) : region_(region) {
    auto takesPart = [&](size_t i) {
        return loops[i].closed && !GeoBox3IsEmpty(loops[i].box) &&
               region.segments[i].CurveType() != CURVE_VOID;
    };
    int taking = 0;
    for (size_t i = 0; i < loops.size() && taking < 2; ++i) {
        if (takesPart(i)) {
            ++taking;
            lone_ = static_cast<int>(i);
        }
    }
    if (taking < 2) {
        if (taking == 1)
            loneBox_ = &loops[static_cast<size_t>(lone_)].box;
        return;
    }
    lone_ = -1;
    const GeoBox3 leftOut = GeoBox3Empty();
    std::vector<GeoBox3> boxes;
    boxes.reserve(loops.size());
    for (const OperandLoop& loop : loops)
        boxes.push_back(loop.closed ? loop.box : leftOut);
    index_.emplace(region, std::move(boxes));
}

int GeoBoolEngine::OperandSide::PointSide(const GeoVec3& point) const {
    if (index_)
        return index_->PointSide(point);
    if (!loneBox_)
        return -1;
    return GeoBerSideIndex::LoneLoopSide(region_, lone_, *loneBox_, point);
}

void GeoBoolEngine::ClassifyPieces(BoolMode mode, const GeoBerSideTest* sideOfA) {
    if (mode != BOOL_UNION && mode != BOOL_INTERSECTION && mode != BOOL_DIFFERENCE)
        return;
    std::optional<OperandSide> sideA;
    if (!sideOfA)
        sideA.emplace(*a_, loopsA_);
    const OperandSide sideB(*b_, loopsB_);

    auto sideOfOperand = [&](bool ofA, const GeoVec3& p) {
        if (ofA)
            return sideOfA ? (*sideOfA)(p) : sideA->PointSide(p);
        return sideB.PointSide(p);
    };
    auto classifyList = [&](Pieces& pieces, bool fromA) {
        const GeoVec3& otherNormal = fromA ? b_->normal : a_->normal;
        for (Piece& piece : pieces) {
            if (Poll())
                return;
            if (!piece.alive)
                continue;
            const BoolPieceClass pieceClass = ClassifyPiece(
                PieceSampler(SampledMembers(piece)), otherNormal,
                [&](const GeoVec3& p) { return sideOfOperand(!fromA, p); },
                [&](const GeoVec3& p) { return sideOfOperand(fromA, p); });
            if (!GeoBoolModeKeeps(mode, fromA, pieceClass))
                piece.alive = false;
        }
    };
    classifyList(piecesA_, true);
    classifyList(piecesB_, false);
}

void GeoBoolEngine::AssembleLoops(std::vector<GeoSeg>& loops, std::vector<int>* firstLoop) {
    Pieces* lists[2] = {&piecesA_, &piecesB_};
    // A handful of pieces is searched directly: the grid's cells would cost more to build than
    // the scans they save.
    constexpr size_t kScannedPieces = 48;
    const bool useGrid = piecesA_.size() + piecesB_.size() > kScannedPieces;
    StartPointGrid grid(std::max(64.0 * gTolerance, 1e-9));
    for (int operand = 0; operand < 2 && useGrid; ++operand)
        for (size_t i = 0; i < lists[operand]->size(); ++i)
            if ((*lists[operand])[i].alive)
                grid.Insert((*lists[operand])[i].start, operand, static_cast<int>(i));

    size_t cursor[2] = {0, 0};
    std::vector<GeoSeg>& members = chain_;
    size_t memberCount = 0;
    for (const Pieces* list : lists)
        for (const Piece& piece : *list)
            memberCount += piece.MemberCount();

    auto take = [&](Piece& piece) {
        piece.alive = false;
        if (piece.parts) {
            MakeMembers(piece, members);
            return piece.end;
        }
        // The piece is used up: its members move into the chain instead of being copied.
        for (GeoSeg& member : piece.members) {
            if (member.CurveType() != CURVE_COMPOUND) {
                members.push_back(std::move(member));
                continue;
            }
            for (GeoSeg& nested : member.ReleaseOneLevel())
                members.push_back(std::move(nested));
        }
        piece.alive = false;
        return piece.end;
    };
    // The piece starting at the point that comes first: a's list before b's, lower index first.
    auto findNext = [&](const GeoVec3& point) -> Piece* {
        if (!useGrid) {
            for (Pieces* list : lists)
                for (Piece& candidate : *list)
                    if (candidate.alive && GeoVec3Equal(candidate.start, point))
                        return &candidate;
            return nullptr;
        }
        int bestOperand = 2;
        int bestIndex = std::numeric_limits<int>::max();
        grid.ForCandidates(point, [&](int operand, int index) {
            const Piece& candidate = (*lists[operand])[index];
            if (!candidate.alive || !GeoVec3Equal(candidate.start, point))
                return;
            if (operand < bestOperand || (operand == bestOperand && index < bestIndex)) {
                bestOperand = operand;
                bestIndex = index;
            }
        });
        return bestOperand < 2 ? &(*lists[bestOperand])[bestIndex] : nullptr;
    };

    for (;;) {
        if (Poll())
            return;
        Piece* first = nullptr;
        int origin = -1;
        const Loops* firstLoops = nullptr;
        for (int operand = 0; operand < 2 && !first; ++operand) {
            Pieces& list = *lists[operand];
            while (cursor[operand] < list.size() && !list[cursor[operand]].alive)
                ++cursor[operand];
            if (cursor[operand] < list.size()) {
                first = &list[cursor[operand]];
                origin = operand == 0 ? first->loop : -1;
                firstLoops = operand == 0 ? &loopsA_ : &loopsB_;
            }
        }
        if (!first)
            return;

        if (first->wholeLoop && first->parts && first->memberCount == 1) {
            MakeMembers(*first, first->members);
            first->parts = nullptr;
        }
        if (first->wholeLoop && first->members.size() == 1 && GeoVec3Equal(first->start, first->end)) {
            // An uncut loop closes on itself at once: it is its own result loop, taken over as
            // it is instead of being taken apart and chained together again.
            first->alive = false;
            GeoSeg& whole = first->members.front();
            if (whole.IsValid()) {
                // The loop's parts are its simple pieces already: no need to take it apart.
                doubledResultArea_ += DoubledPartsArea((*firstLoops)[first->loop].parts);
                loops.push_back(std::move(whole));
                if (firstLoop)
                    firstLoop->push_back(origin);
            }
            continue;
        }
        members.clear();
        // A chain moved into a compound leaves the list without room; a little is made at once
        // (not all of it: there may be many loops of a few pieces each).
        constexpr size_t kChainRoom = 32;
        members.reserve(std::min(memberCount, kChainRoom));
        const GeoVec3 start = first->start;
        GeoVec3 end = take(*first);
        while (!GeoVec3Equal(end, start)) {
            if (Poll())
                return;
            Piece* next = findNext(end);
            if (!next)
                break;
            end = take(*next);
        }
        if (!GeoVec3Equal(end, start)) {
            // The kept pieces do not close here (a crossing missed on one side, or pieces that
            // overlap without being recognised as shared): the chain is left out, and counted.
            ++report_.openChains;
            continue;
        }
        // Members meet within the tolerance: their chords close the area, so that it does not
        // depend on where the chain lies.
        double doubledArea = 0.0;
        double chainLength = 0.0;
        bool chains = true;
        bool shortMember = false;
        auto measure = [&](const GeoVec3& chainEnd) {
            doubledArea = 0.0;
            chainLength = 0.0;
            chains = true;
            shortMember = false;
            GeoVec3 previous = chainEnd;
            for (const GeoSeg& member : members) {
                const GeoVec3 memberStart = PartStart(member);
                const double length = member.Length();
                doubledArea += GeoVec3Cross(previous, memberStart).z + DoubledPieceArea(member);
                chainLength += length;
                chains = chains && GeoVec3Equal(previous, memberStart);
                shortMember = shortMember || !(length > gTolerance);
                previous = PartEnd(member);
            }
        };
        measure(end);
        if (shortMember) {
            // A member of the tolerance or less (a crossing cut next to a corner) is no piece of
            // the loop for anybody who takes it apart, and would leave a gap there.
            const double removed = GeoChainWithoutShortMembers(members, gTolerance);
            if (removed > 0.0)
                report_.AddSliver(removed);
            measure(PartEnd(members.back()));
        }
        if (!chains) {
            // Checked as it is returned: a loop whose members do not follow each other is open.
            ++report_.openChains;
            continue;
        }
        // A chain narrower than the tolerance on average (two edges within the tolerance of
        // each other, or one piece a few tolerances long whose ends meet) bounds no area anybody
        // could machine: it is left out and counted.
        if (GeoLoopIsSliver(doubledArea, chainLength)) {
            report_.AddSliver(doubledArea);
            continue;
        }
        GeoSeg loop;
        if (members.size() == 1) {
            loop = std::move(members.front());
        } else if (members.size() > 1) {
            auto chain = std::make_unique<GeoVrb>(std::move(members));
            const double length = chain->TotalLength();
            loop = GeoSeg(0.0, length, std::move(chain));
        }
        if (shortMember && loop.IsValid() && !GeoSegLoopChains(loop)) {
            // A member of the tolerance or less that could not go without changing the area:
            // taken apart, the loop is open there.
            ++report_.openChains;
            continue;
        }
        if (loop.IsValid()) {
            doubledResultArea_ += doubledArea;
            loops.push_back(std::move(loop));
            if (firstLoop)
                firstLoop->push_back(origin);
        }
    }
}

// The same for an operand the engine has already taken apart: no piece is copied again.
const ReachPieces& GeoBoolEngine::PiecesWithin(bool ofA, double reach) {
    ReachPieces& result = reach_[ofA ? 0 : 1];
    result.Clear();
    for (const OperandLoop& loop : ofA ? loopsA_ : loopsB_) {
        if (!loop.closed)
            continue;
        for (const LoopPart& part : loop.parts)
            result.Add(*part.segment, GeoBox3Grown(part.box, reach + gChordTolerance), part.start, part.end);
    }
    return result;
}

// An operand in the form the engine needs: its loops seen about +Z. A region about another
// normal takes part reversed, with the negated normal, which describes the same area.
const GeoBer& AboutUnitZ(const GeoBer& region, GeoBer& storage) {
    if (GeoVec3NearlyEqual(region.normal, gUnitZ))
        return region;
    storage = region.ReversedCopy();
    storage.normal = -region.normal;
    return storage;
}

// ---- Boundaries a few tolerances apart ---------------------------------------------------------

ReachPieces PiecesWithin(const GeoBer& region, double reach) {
    ReachPieces result;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid() && loop.IsClosed())
            for (GeoSeg& piece : loop.Explode())
                result.storage.push_back(std::move(piece));
    for (const GeoSeg& piece : result.storage)
        result.Add(piece, GeoBox3Grown(piece.BoundingBox(), reach + gChordTolerance), piece.StartPoint(),
                   piece.EndPoint());
    return result;
}

// A corner of one operand lies within a few tolerances of the other's boundary without lying
// on it (farther than the winding boolean's cut tolerance): cutting there makes pieces near the
// tolerance and chains that fail to close, and strips narrower than the tolerance that the
// engine would merge into one edge without booking them. A sweep along x: the corners in
// ascending x meet only the boxes whose x range holds them, so operands of many pieces are not
// tested corner by piece.
bool CornersNearlyOnBoundary(const ReachPieces& from, const ReachPieces& other, double reach) {
    auto nearlyOn = [&](const GeoVec3& corner, size_t k) {
        const GeoBox3& box = other.boxes[k];
        if (corner.x < box.xmin || corner.x > box.xmax || corner.y < box.ymin || corner.y > box.ymax)
            return false;
        const double distance = other.pieces[k]->DistanceTo(corner);
        return distance > GeoBooleanCutTolerance() && distance <= reach;
    };
    // Small operands are tested corner by piece: sorting for the sweep would cost more.
    constexpr size_t kSweptPairs = 256;
    if (from.pieces.size() * other.pieces.size() <= kSweptPairs) {
        for (size_t j = 0; j < from.pieces.size(); ++j) {
            const GeoVec3& start = from.starts[j];
            const GeoVec3& end = from.ends[j];
            for (size_t k = 0; k < other.pieces.size(); ++k)
                if (nearlyOn(start, k) || nearlyOn(end, k))
                    return true;
        }
        return false;
    }
    std::vector<GeoVec3> corners;
    corners.reserve(2 * from.pieces.size());
    for (size_t j = 0; j < from.pieces.size(); ++j) {
        corners.push_back(from.starts[j]);
        corners.push_back(from.ends[j]);
    }
    std::sort(corners.begin(), corners.end(), [](const GeoVec3& p, const GeoVec3& q) { return p.x < q.x; });
    std::vector<size_t> byStart(other.pieces.size());
    for (size_t k = 0; k < byStart.size(); ++k)
        byStart[k] = k;
    std::sort(byStart.begin(), byStart.end(),
              [&](size_t p, size_t q) { return other.boxes[p].xmin < other.boxes[q].xmin; });
    std::vector<size_t> active;
    size_t next = 0;
    for (const GeoVec3& corner : corners) {
        while (next < byStart.size() && other.boxes[byStart[next]].xmin <= corner.x)
            active.push_back(byStart[next++]);
        // Boxes that end before this corner end before every later one.
        std::erase_if(active, [&](size_t k) { return other.boxes[k].xmax < corner.x; });
        for (size_t k : active)
            if (nearlyOn(corner, k))
                return true;
    }
    return false;
}

// Twice the signed area about +Z of the closed loops, arcs exact, other curves by their chords.
double DoubledLoopsArea(const ReachPieces& region) {
    double sum = 0.0;
    for (size_t k = 0; k < region.pieces.size(); ++k)
        sum += DoubledSimplePieceArea(*region.pieces[k], region.starts[k], region.ends[k]);
    return sum;
}

double Perimeter(const ReachPieces& region) {
    double sum = 0.0;
    for (const GeoSeg* piece : region.pieces)
        sum += piece->Length();
    return sum;
}

// True when the region's closed loops wind twice or more about some point, either way round
// (loops that overlap each other instead of nesting).
bool CoversTwice(const GeoBer& region) {
    std::vector<GeoSeg> pieces;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid() && loop.IsClosed())
            for (GeoSeg& piece : loop.Explode())
                if (piece.Length() >= GeoFineTolerance())
                    pieces.push_back(std::move(piece));
    for (const GeoVec3& about : {gUnitZ, -gUnitZ}) {
        const GeoWindingOffset twice = GeoLoopsOfWinding(pieces, about, 2, true);
        if (!twice.loops.empty() || !twice.report.IsComplete())
            return true;
    }
    return false;
}

// AreaOutOfBounds over the engine's pieces of both operands. `doubledResultArea` is twice the
// result's area about +Z.
bool AreaOutOfBounds(const ReachPieces& a, const ReachPieces& b, double doubledResultArea, BoolMode mode) {
    return GeoBoolAreaOutOfBounds(0.5 * DoubledLoopsArea(a), 0.5 * DoubledLoopsArea(b),
                                  0.5 * doubledResultArea, Perimeter(a) + Perimeter(b), mode);
}

} // namespace

bool GeoBoolAreaOutOfBounds(double areaA, double areaB, double area, double perimeters, BoolMode mode) {
    const double slack = 10.0 * gTolerance * perimeters + gChordTolerance;
    switch (mode) {
    case BOOL_UNION:
        return area < std::max(areaA, areaB) - slack || area > areaA + areaB + slack;
    case BOOL_INTERSECTION:
        return area < -slack || area > std::min(areaA, areaB) + slack;
    case BOOL_DIFFERENCE:
        // The subtrahend runs clockwise: its area counts negative.
        return area > areaA + slack || area < areaA + std::min(areaB, 0.0) - slack;
    }
    return false;
}

// ---- Indexed point classification ------------------------------------------------------------

GeoBerSideIndex::GeoBerSideIndex(const GeoBer& region) : GeoBerSideIndex(region, LoopBoxes(region)) {}

GeoBerSideIndex::GeoBerSideIndex(const GeoBer& region, std::vector<GeoBox3> loopBoxes)
    : region_(region), loopBoxes_(std::move(loopBoxes)) {
    GEO_ASSERT(loopBoxes_.size() == region.segments.size(), "one box per loop");
    // Empty slots (the empty curve sits at the origin) bound nothing and take no part, as in
    // GeoBer::PointSide.
    for (size_t i = 0; i < loopBoxes_.size(); ++i)
        if (!GeoBox3IsEmpty(loopBoxes_[i]) && region.segments[i].CurveType() != CURVE_VOID)
            items_.push_back(static_cast<int>(i));
}

// Splits the items at the median of their box centres along the widest spread of the centres.
int GeoBerSideIndex::Build(int first, int count) const {
    constexpr int kLeafSize = 4;
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    GeoBox3 box = loopBoxes_[items_[first]];
    GeoBox3 centres = GeoBox3FromPoint(GeoBox3Centre(box));
    for (int k = first; k < first + count; ++k) {
        box = GeoBox3Union(box, loopBoxes_[items_[k]]);
        GeoBox3Extend(centres, GeoBox3Centre(loopBoxes_[items_[k]]));
    }
    nodes_[index].box = box;
    if (count <= kLeafSize) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        return index;
    }
    const double spreadX = centres.xmax - centres.xmin;
    const double spreadY = centres.ymax - centres.ymin;
    const double spreadZ = centres.zmax - centres.zmin;
    auto centreAlong = [&](int loop) {
        const GeoVec3 c = GeoBox3Centre(loopBoxes_[loop]);
        if (spreadX >= spreadY && spreadX >= spreadZ)
            return c.x;
        return spreadY >= spreadZ ? c.y : c.z;
    };
    const int half = count / 2;
    std::nth_element(items_.begin() + first, items_.begin() + first + half, items_.begin() + first + count,
                     [&](int p, int q) { return centreAlong(p) < centreAlong(q); });
    const int left = Build(first, half);
    const int right = Build(first + half, count - half);
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

void GeoBerNearestLoop::Offer(int loop, const GeoLoopSide& probe) {
    if (probe.distance < gTolerance) {
        onBoundary_ = true;
        return;
    }
    if (probe.distance <= Reach()) {
        if (nearCount_ < kNearInPlace)
            nearInPlace_[static_cast<size_t>(nearCount_++)] = {probe.distance, probe.side};
        else
            nearMore_.push_back({probe.distance, probe.side});
    }
    if (probe.distance < best_ || (probe.distance == best_ && loop < bestLoop_)) {
        best_ = probe.distance;
        bestLoop_ = loop;
        answer_ = probe.side;
    }
}

// Two loops about equally near disagree: the point lies near where they touch, and the
// nearest-loop rule would hang on rounding. A loop offered while the reach was wider and found
// beyond the final reach does not count.
bool GeoBerNearestLoop::Ambiguous() const {
    auto disagrees = [&](const Candidate& candidate) {
        return candidate.distance <= Reach() && candidate.side != answer_;
    };
    return std::any_of(nearInPlace_.begin(), nearInPlace_.begin() + nearCount_, disagrees) ||
           std::any_of(nearMore_.begin(), nearMore_.end(), disagrees);
}

// A box's distance is a lower bound of the distance of every loop in it: a node whose box lies
// beyond the reach of the search holds no loop that is nearer or ties. Equal distances go to
// the lower loop index, as in the loop order of GeoBer::PointSide.
void GeoBerSideIndex::Visit(int nodeIndex, GeoBerNearestLoop& search) const {
    const Node& node = nodes_[nodeIndex];
    const GeoVec3& point = search.Point();
    if (search.OnBoundary() || GeoBox3Distance(node.box, point) > search.Reach())
        return;
    if (node.left < 0) {
        for (int k = node.first; k < node.first + node.count && !search.OnBoundary(); ++k) {
            const int loop = items_[k];
            if (GeoBox3Distance(loopBoxes_[loop], point) <= search.Reach())
                search.Offer(loop, GeoBerLoopSide(region_.segments[loop], point, region_.normal));
        }
        return;
    }
    // The nearer child first, so that the best distance shrinks early.
    const double toLeft = GeoBox3Distance(nodes_[node.left].box, point);
    const double toRight = GeoBox3Distance(nodes_[node.right].box, point);
    const int nearer = toLeft <= toRight ? node.left : node.right;
    const int farther = toLeft <= toRight ? node.right : node.left;
    Visit(nearer, search);
    Visit(farther, search);
}

// The same search without a tree: loops are taken in the order of their box distance by
// repeated selection, which costs one pass over the boxes per loop projected.
void GeoBerSideIndex::ScanNearestFirst(GeoBerNearestLoop& search) const {
    scanDistance_.resize(items_.size());
    for (size_t k = 0; k < items_.size(); ++k)
        scanDistance_[k] = GeoBox3Distance(loopBoxes_[items_[k]], search.Point());
    while (!search.OnBoundary()) {
        size_t nearest = items_.size();
        for (size_t k = 0; k < items_.size(); ++k)
            if (scanDistance_[k] <= search.Reach() &&
                (nearest == items_.size() || scanDistance_[k] < scanDistance_[nearest]))
                nearest = k;
        if (nearest == items_.size())
            return;
        scanDistance_[nearest] = std::numeric_limits<double>::infinity();
        const int loop = items_[nearest];
        search.Offer(loop, GeoBerLoopSide(region_.segments[loop], search.Point(), region_.normal));
    }
}

// The sum of the senses of the loops that enclose the point: outer loops count +1, holes -1,
// so a point is inside when the sum is positive.
int GeoBerSideIndex::WindingSide(const GeoVec3& point) const {
    constexpr int kUnknown = 2;
    if (orientation_.empty())
        orientation_.assign(region_.segments.size(), kUnknown);
    int winding = 0;
    for (int loop : items_) {
        const GeoBox3& box = loopBoxes_[loop];
        if (point.x < box.xmin || point.x > box.xmax || point.y < box.ymin || point.y > box.ymax)
            continue;
        if (!GeoVec3InsideSegment(point, region_.segments[loop]))
            continue;
        if (orientation_[loop] == kUnknown)
            orientation_[loop] = region_.segments[loop].Orientation(region_.normal);
        winding += orientation_[loop];
    }
    return winding > 0 ? 1 : -1;
}

// A lone loop offered to the nearest-loop rule is never ambiguous: the one candidate gives the
// answer.
int GeoBerSideIndex::LoneLoopSide(const GeoBer& region, int loop, const GeoBox3& box, const GeoVec3& point) {
    GeoBerNearestLoop search(point);
    if (GeoBox3Distance(box, point) <= search.Reach())
        search.Offer(loop, GeoBerLoopSide(region.segments[static_cast<size_t>(loop)], point, region.normal));
    return search.OnBoundary() ? 0 : search.Answer();
}

int GeoBerSideIndex::PointSide(const GeoVec3& point) const {
    constexpr int kScannedQueries = 16;
    if (items_.empty())
        return -1;
    if (items_.size() == 1)
        return LoneLoopSide(region_, items_.front(), loopBoxes_[static_cast<size_t>(items_.front())], point);
    GeoBerNearestLoop search(point);
    if (nodes_.empty() && queries_ < kScannedQueries) {
        ++queries_;
        ScanNearestFirst(search);
    } else {
        if (nodes_.empty()) {
            nodes_.reserve(2 * items_.size());
            Build(0, static_cast<int>(items_.size()));
        }
        Visit(0, search);
    }
    if (search.OnBoundary())
        return 0;
    return search.Ambiguous() ? WindingSide(point) : search.Answer();
}

// ---- Public operations -----------------------------------------------------------------------

double GeoChainWithoutShortMembers(std::vector<GeoSeg>& members, double shortest) {
    const size_t n = members.size();
    auto isShort = [&](size_t k) { return !(members[k].Length() > shortest); };
    size_t longMember = n;
    bool anyShort = false;
    for (size_t k = 0; k < n; ++k) {
        if (isShort(k))
            anyShort = true;
        else if (longMember == n)
            longMember = k;
    }
    if (!anyShort || longMember == n)
        return 0.0;
    // From a member that stays, so that every run of short members lies between two that do.
    std::rotate(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(longMember), members.end());
    std::vector<bool> shortOnes(n);
    for (size_t k = 0; k < n; ++k)
        shortOnes[k] = isShort(k);
    // The loop's sense: a change that takes area away from it can be booked, one that adds
    // area cannot, and is made only when it is below the fine tolerance (of `shortest`) squared.
    double loopArea = 0.0;
    for (const GeoSeg& member : members)
        loopArea += DoubledPieceArea(member);
    const double sense = loopArea >= 0.0 ? 1.0 : -1.0;
    const double fine = 0.01 * shortest;
    double removed = 0.0;
    // Replacing the run by the path from its start through `via` to its end takes away its
    // doubled area between them (measured so) from the loop.
    auto acceptable = [&](double doubledBetween) {
        const double taken = sense * doubledBetween;
        if (std::fabs(taken) <= 2.0 * fine * fine)
            return true;
        if (taken > 0.0 && taken <= 2.0 * shortest * shortest) {
            removed += taken;
            return true;
        }
        return false;
    };
    std::vector<GeoSeg> kept;
    kept.reserve(n);
    for (size_t k = 0; k < n;) {
        if (!shortOnes[k]) {
            kept.push_back(std::move(members[k]));
            ++k;
            continue;
        }
        const size_t first = k;
        size_t last = k;
        while (last + 1 < n && shortOnes[last + 1])
            ++last;
        k = last + 1;
        // The run's members' doubled area about the run's start, so that the coordinates' size
        // costs no digits, added to `doubled`: each piece's share about the start, plus what an
        // arc adds beyond its chord, and with `joints` the gap between each member and the one
        // before it closed by its chord.
        auto withRun = [&](double doubled, bool joints) {
            const GeoVec3 origin = PartStart(members[first]);
            for (size_t j = first; j <= last; ++j) {
                const GeoVec3 start = PartStart(members[j]);
                const GeoVec3 end = PartEnd(members[j]);
                doubled += GeoVec3Cross(start - origin, end - origin).z + DoubledPieceArea(members[j]) -
                           GeoVec3Cross(start, end).z;
                if (joints && j > first)
                    doubled += GeoVec3Cross(PartEnd(members[j - 1]) - origin, start - origin).z;
            }
            return doubled;
        };
        // The doubled area between the run and the path from its start through `via` to its end.
        auto doubledAreaTo = [&](const GeoVec3& via) {
            const GeoVec3 origin = PartStart(members[first]);
            return withRun(GeoVec3Cross(PartEnd(members[last]) - origin, via - origin).z, false);
        };
        GeoSeg& before = kept.back();
        GeoSeg& after = k < n ? members[k] : kept.front();
        if (before.IsLine() && after.IsLine() && &before != &after) {
            // The lines on both sides meet where their carriers cross: each stays on its carrier.
            const GeoVec3 p = PartStart(before);
            const GeoVec3 u = PartEnd(before) - p;
            const GeoVec3 q = PartEnd(after);
            const GeoVec3 v = PartStart(after) - q;
            const double across = u.x * v.y - u.y * v.x;
            if (across != 0.0) {
                const GeoVec3 w = q - p;
                const GeoVec3 crossing = p + u * ((w.x * v.y - w.y * v.x) / across);
                if (GeoVec3Distance(p, crossing) > shortest && GeoVec3Distance(crossing, q) > shortest &&
                    GeoVec3Dot(crossing - p, u) > 0.0 && GeoVec3Dot(q - crossing, v) < 0.0 &&
                    acceptable(doubledAreaTo(crossing))) {
                    before = GeoSegMakeLine(p, crossing);
                    after = GeoSegMakeLine(crossing, q);
                    continue;
                }
            }
        }
        const GeoVec3 from = PartStart(members[first]);
        const GeoVec3 to = PartEnd(members[last]);
        bool lines = true;
        for (size_t j = first; j <= last; ++j)
            lines = lines && members[j].IsLine();
        const double chord = GeoVec3Distance(from, to);
        if (lines && chord > shortest && acceptable(doubledAreaTo(to))) {
            kept.push_back(GeoSegMakeLine(from, to));
            continue;
        }
        // A run that comes back to where it began (a line of no length between two arcs)
        // leaves no gap anybody could measure.
        if (chord <= 1e-8 * shortest && acceptable(doubledAreaTo(to)))
            continue;
        // Or the run and the shorter line beside it become one line, turned about that line's
        // far end (the path from the run's start to that end, or from that end to the run's
        // end, closes the same area as the way through the run and along the line).
        bool merged = false;
        if (before.IsLine() && after.IsLine() && &before != &after) {
            const GeoVec3 p = PartStart(before);
            const GeoVec3 q = PartEnd(after);
            const bool afterShorter = after.Length() <= before.Length();
            for (const bool intoAfter : {afterShorter, !afterShorter}) {
                if (merged || GeoVec3Distance(intoAfter ? from : p, intoAfter ? q : to) <= shortest ||
                    !acceptable(doubledAreaTo(intoAfter ? q : p)))
                    continue;
                if (intoAfter)
                    after = GeoSegMakeLine(from, q);
                else
                    before = GeoSegMakeLine(p, to);
                merged = true;
            }
        }
        if (merged)
            continue;
        // Or one of the lines beside the run is lengthened or shortened along its own carrier to
        // the corner where the path from there to the other line's far end closes exactly the
        // area of the way through the run: that line stays on its carrier, and the other turns
        // about its far end by the run's area over its length, which is far below the tolerance.
        if (before.IsLine() && after.IsLine() && &before != &after) {
            const GeoVec3 p = PartStart(before);
            const GeoVec3 q = PartEnd(after);
            // The doubled area of the way from p through the run to q, closed by q to p, about
            // the run's start.
            const GeoVec3 origin = from;
            const double doubled = withRun(GeoVec3Cross(p - origin, PartEnd(before) - origin).z +
                                               GeoVec3Cross(PartEnd(before) - origin, from - origin).z +
                                               GeoVec3Cross(to - origin, PartStart(after) - origin).z +
                                               GeoVec3Cross(PartStart(after) - origin, q - origin).z +
                                               GeoVec3Cross(q - origin, p - origin).z,
                                           true);
            for (const bool onBefore : {true, false}) {
                const GeoVec3 anchor = onBefore ? p : q;
                const GeoVec3 along = onBefore ? PartEnd(before) - p : PartStart(after) - q;
                const double turn = GeoVec3Cross(along, p - q).z;
                if (!(std::fabs(turn) > 0.0))
                    continue;
                const GeoVec3 corner = anchor + along * (-doubled / turn);
                const GeoVec3 reach = onBefore ? PartEnd(before) : PartStart(after);
                if (GeoVec3Distance(corner, reach) > 4.0 * shortest || GeoVec3Distance(p, corner) <= shortest ||
                    GeoVec3Distance(corner, q) <= shortest || GeoVec3Dot(corner - p, PartEnd(before) - p) <= 0.0 ||
                    GeoVec3Dot(q - corner, q - PartStart(after)) <= 0.0)
                    continue;
                before = GeoSegMakeLine(p, corner);
                after = GeoSegMakeLine(corner, q);
                merged = true;
                break;
            }
        }
        if (merged)
            continue;
        // Or, between members of any kind, the run becomes two lines, each longer than
        // `shortest`, meeting at a point across the middle of its chord: as far across as
        // keeps the area, or, where that leaves a line too short, as far as makes both long
        // enough, on the side that takes area away (a notch of two short members where one
        // operand's side crosses the other's arc beside its corner).
        if (chord > shortest) {
            const GeoVec3 c = to - from;
            // Across the chord, to the side where the path through the point takes area away.
            const GeoVec3 inward = GeoVec3{-c.y, c.x, 0.0} * (sense / chord);
            const GeoVec3 middle = GeoVec3Midpoint(from, to);
            const double side = 1.01 * shortest;
            const double byLength = 0.5 * chord < side ? std::sqrt(side * side - 0.25 * chord * chord) : 0.0;
            // The area the path through the middle takes away, over the chord: that far back
            // across keeps the area.
            const double byArea = -sense * doubledAreaTo(middle) / chord;
            const GeoVec3 apex = middle + inward * std::max(byLength, byArea);
            if (GeoVec3Distance(apex, middle) <= 4.0 * shortest && acceptable(doubledAreaTo(apex))) {
                kept.push_back(GeoSegMakeLine(from, apex));
                kept.push_back(GeoSegMakeLine(apex, to));
                continue;
            }
        }
        for (size_t j = first; j <= last; ++j)
            kept.push_back(std::move(members[j]));
    }
    members = std::move(kept);
    return removed;
}

bool GeoBoolModeKeeps(BoolMode mode, bool fromA, BoolPieceClass pieceClass) {
    switch (mode) {
    case BOOL_UNION:
        return pieceClass == PIECE_OUTSIDE || (fromA && pieceClass == PIECE_SHARED_SAME);
    case BOOL_INTERSECTION:
    case BOOL_DIFFERENCE:
        return pieceClass == PIECE_INSIDE || (fromA && pieceClass == PIECE_SHARED_SAME);
    }
    return true;
}

BoolPieceClass GeoBoolClassifyPieceBy(const GeoSeg& piece, const GeoVec3& otherNormal,
                                      const GeoBerSideTest& otherSide, const GeoBerSideTest& ownSide) {
    return ClassifyPiece(PieceSampler(piece), otherNormal, otherSide, ownSide);
}

BoolPieceClass GeoBoolClassifyPiece(const GeoSeg& piece, const GeoBer& other, const GeoBer& own) {
    return ClassifyPiece(
        PieceSampler(piece), other.normal, [&](const GeoVec3& p) { return other.PointSide(p); },
        [&](const GeoVec3& p) { return own.PointSide(p); });
}

GeoBoolResult GeoBerBooleanByEngine(const GeoBer& a, const GeoBer& b, BoolMode mode) {
    GeoBoolResult result;
    if (a.segments.empty() && mode == BOOL_UNION) {
        result.region = b;
        return result;
    }
    if (b.segments.empty() && (mode == BOOL_UNION || mode == BOOL_DIFFERENCE)) {
        result.region = a;
        return result;
    }
    if (!GeoVec3IsParallel(a.normal, b.normal)) {
        result.region = a;
        return result;
    }

    GeoBer storageA;
    GeoBer storageB;
    const GeoBer& operandA = AboutUnitZ(a, storageA);
    const GeoBer& operandB = AboutUnitZ(b, storageB);
    const EngineLease lease(operandA, operandB);
    GeoBoolEngine& engine = *lease;
    engine.SplitAtIntersections();
    engine.ClassifyPieces(mode);
    std::vector<GeoSeg> loops;
    engine.AssembleLoops(loops);
    result.region = GeoBer(gUnitZ);
    result.region.segments = std::move(loops);
    result.report = engine.Report();
    if (result.report.IsAborted() ||
        (mode != BOOL_UNION && mode != BOOL_INTERSECTION && mode != BOOL_DIFFERENCE))
        return result;

    // Where chains failed to close, the boundaries lie a few tolerances apart, or the area shows
    // that loops are missing or wrong, the result is found again by winding numbers, which
    // decide near edges as one edge consistently instead of dropping the chains that fail to
    // close (pieces of equal circles or of copies shifted by less than the tolerance).
    const double reach = 5.0 * gTolerance;
    const ReachPieces& piecesA = engine.PiecesWithin(true, reach);
    const ReachPieces& piecesB = engine.PiecesWithin(false, reach);
    const bool nearOrWrong = CornersNearlyOnBoundary(piecesA, piecesB, reach) ||
                             CornersNearlyOnBoundary(piecesB, piecesA, reach) ||
                             AreaOutOfBounds(piecesA, piecesB, engine.DoubledResultArea(), mode);
    if (!nearOrWrong && result.report.openChains == 0)
        return result;
    // Winding numbers count an operand's loops that overlap each other (a loop given twice) as
    // covering their points twice, which no boolean of regions does: for open chains alone the
    // winding result is only taken where each operand covers every point at most once.
    if (!nearOrWrong && (CoversTwice(operandA) || CoversTwice(operandB)))
        return result;
    GeoBoolResult byWinding = GeoBerBooleanByWinding(operandA, operandB, mode);
    if (byWinding.report.IsComplete() &&
        !AreaOutOfBounds(piecesA, piecesB, DoubledLoopsArea(PiecesWithin(byWinding.region, 0.0)), mode))
        return byWinding;
    // Neither way gives a result that can be trusted: say so.
    if (result.report.IsComplete())
        result.report.openChains = std::max(result.report.openChains, 1);
    return result;
}

GeoBoolResult GeoBerBooleanAsOriented(const GeoBer& a, const GeoBer& b, BoolMode mode) {
    if (std::optional<GeoBoolResult> polygons = GeoBerPolygonBoolean(a, b, mode, false))
        return std::move(*polygons);
    return GeoBerBooleanByEngine(a, b, mode);
}

GeoBoolResult GeoBerBoolean(const GeoBer& a, const GeoBer& b, BoolMode mode) {
    // The engine cuts away a subtrahend whose loops run clockwise; the caller's b is the area to
    // remove, so its loops are turned here and nowhere else (the polygon shortcut reads them
    // turned without copying them).
    const bool difference = mode == BOOL_DIFFERENCE;
    if (std::optional<GeoBoolResult> polygons = GeoBerPolygonBoolean(a, b, mode, difference))
        return std::move(*polygons);
    if (difference)
        return GeoBerBooleanByEngine(a, b.ReversedCopy(), mode);
    return GeoBerBooleanByEngine(a, b, mode);
}

GeoBoolNearResult GeoBerBooleanNear(const GeoBer& near, const GeoBer& b, BoolMode mode,
                                    const GeoBerSideTest& sideOfA) {
    GeoBoolNearResult result;
    const EngineLease lease(near, b);
    GeoBoolEngine& engine = *lease;
    result.crossed = engine.SplitAtIntersections();
    engine.ClassifyPieces(mode, &sideOfA);
    engine.AssembleLoops(result.loops, &result.firstLoop);
    result.report = engine.Report();
    return result;
}

std::optional<GeoBoolReport> GeoBerUniteIfOverlapping(GeoBer& a, GeoBer& b) {
    if (a.segments.empty() || b.segments.empty() || !GeoVec3IsParallel(a.normal, b.normal))
        return std::nullopt;
    for (GeoBer* region : {&a, &b}) {
        if (GeoVec3NearlyEqual(region->normal, -gUnitZ)) {
            region->ReverseDirection();
            region->normal = gUnitZ;
        }
    }
    const EngineLease lease(a, b);
    GeoBoolEngine& engine = *lease;
    if (!engine.SplitAtIntersections())
        return std::nullopt;
    engine.ClassifyPieces(BOOL_UNION);
    std::vector<GeoSeg> loops;
    engine.AssembleLoops(loops);
    GeoBer united(gUnitZ);
    united.segments = std::move(loops);
    a = std::move(united);
    b = GeoBer(gUnitZ);
    return engine.Report();
}

GeoBox3 GeoBerUniteReach(const GeoBer& region) {
    GeoBox3 box = GeoBox3Empty();
    PartStorage storage;
    std::vector<LoopPart> parts;
    for (const GeoSeg& loop : region.segments) {
        if (loop.IsClosed()) {
            LoopParts(loop, storage, parts);
            box = GeoBox3Union(box, UnionOfParts(parts, loop));
        }
    }
    return box;
}

// ---- The boolean methods of the region -------------------------------------------------------

GeoBoolReport GeoBer::Unite(const GeoBer& other) {
    GeoBoolResult result = GeoBerBoolean(*this, other, BOOL_UNION);
    *this = std::move(result.region);
    return result.report;
}

GeoBoolReport GeoBer::IntersectWith(const GeoBer& other) {
    GeoBoolResult result = GeoBerBoolean(*this, other, BOOL_INTERSECTION);
    *this = std::move(result.region);
    return result.report;
}

BoolMode GeoBoolModeOfOrientation(int orientation) {
    GEO_ASSERT(orientation == 1 || orientation == -1, "a loop without orientation has no boolean mode");
    return orientation > 0 ? BOOL_UNION : BOOL_DIFFERENCE;
}

GeoBoolReport GeoBer::Subtract(const GeoBer& other) {
    GeoBoolResult result = GeoBerBoolean(*this, other, BOOL_DIFFERENCE);
    *this = std::move(result.region);
    return result.report;
}

GeoBoolResult GeoBer::Union(const GeoBer& other) const {
    return GeoBerBoolean(*this, other, BOOL_UNION);
}

GeoBoolResult GeoBer::Intersection(const GeoBer& other) const {
    return GeoBerBoolean(*this, other, BOOL_INTERSECTION);
}

GeoBoolResult GeoBer::Difference(const GeoBer& other) const {
    return GeoBerBoolean(*this, other, BOOL_DIFFERENCE);
}
