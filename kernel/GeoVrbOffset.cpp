// The offset of a compound curve: the range taken apart into pieces, each piece offset on its
// own, neighbouring offsets joined at their corners, the raw chain trimmed into one chain, and a
// closed chain split at its self-crossings into loops that become a curve or a region.
#include "kernel/GeoVrbOffset.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoSegChainTrim.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

// A joint whose signed turn (sign(d) (Te x Tg) . normal) is at or below this value opens a gap
// between the two offsets (an outer corner); above it the offsets overlap or nearly meet. The
// value is the sine of about 2 degrees: a joint that turns outward by less gets no corner arc
// (two lines are cut at their crossing, other pieces are re-limited or bridged by a line).
constexpr double kOuterCornerTurn = -0.035;

// Room of the first crossing search between two chain pieces; it grows when filled.
constexpr int kCrossingRoom = 256;

GeoVec3 UnitStartTangent(const GeoSeg& piece) {
    return GeoVec3Normalized(piece.TangentAt(piece.t0));
}

GeoVec3 UnitEndTangent(const GeoSeg& piece) {
    return GeoVec3Normalized(piece.TangentAt(piece.t1));
}

bool IsStraight(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_STRAIGHT;
}

// An arc whose offset would run through its centre has no offset: its radius is not larger than
// |d| (within gTolerance) and the offset moves the end point toward the centre.
bool ArcCollapses(const GeoSeg& piece, const GeoVec3& endOffset, double distance) {
    if (piece.CurveType() != CURVE_CIRCLE)
        return false;
    if (!(std::fabs(piece.Radius()) < std::fabs(distance) + gTolerance))
        return false;
    const GeoVec3 end = piece.EndPoint();
    return GeoVec3Dot(piece.Center() - end, endOffset - end) > GeoFineTolerance();
}

// Piece `index` of the compound over its local range [from, to], re-based to start at 0 by the
// interval rule, appended as its simple pieces.
void AppendPiece(const GeoVrb& compound, int index, double from, double to, std::vector<GeoSeg>& out) {
    GeoSeg piece(from, to, *compound.pieces[index]);
    if (piece.CurveType() != CURVE_COMPOUND) {
        out.push_back(std::move(piece));
        return;
    }
    // A nested compound is offset through its simple pieces, so that every corner inside it is
    // joined like the corners of the outer chain.
    for (GeoSeg& simple : piece.Explode())
        out.push_back(std::move(simple));
}

// Both the curve route and the region route reduce a range inside one piece to that piece's
// own offset; the interval it reports is the piece's mapping of [t0, t1].
std::unique_ptr<GeoKrv> OffsetInsidePiece(const GeoVrb& compound, int index, const GeoVec3& normal,
                                          double& t0, double& t1, double distance) {
    const double start = compound.PieceStart(index);
    t0 -= start;
    t1 -= start;
    return compound.pieces[index]->OffsetCurve(distance, normal, t0, t1);
}

// The loop chosen when a closed offset falls apart: nearest the pick point, else the longest.
const GeoSeg* ChooseLoop(const std::vector<GeoSeg>& loops, const GeoVec3* pickPoint) {
    if (loops.empty())
        return nullptr;
    return &loops[static_cast<size_t>(GeoSegPickLoop(loops, pickPoint))];
}

// The chain-offset steps shared by the curve and the region route: the pieces of [u0, u1]
// offset, joined and trimmed.
std::vector<GeoSeg> OffsetChainOfRange(const GeoVrb& compound, int first, int last, double u0, double u1,
                                       const GeoVec3& normal, bool closed, const GeoVec3* pickPoint,
                                       int cornerMode, double distance) {
    const std::vector<GeoSeg> pieces = GeoVrbChainPieces(compound, first, last, u0, u1);
    return GeoVrbBuildOffsetChain(pieces, normal, closed, pickPoint, cornerMode, distance);
}

// The raw offset chain under construction: entries 0 .. next-1 are done, the entry at `next` is
// the one being worked on (possibly still the empty segment).
class RawOffsetChain {
public:
    explicit RawOffsetChain(size_t pieceCount) { entries_.reserve(3 * pieceCount + 3); }

    // Starts the work on a new entry; room for the connecting pieces that may follow it.
    GeoSeg& Begin() {
        if (entries_.size() < next_ + 3)
            entries_.resize(next_ + 3);
        entries_[next_] = GeoSeg();
        return entries_[next_];
    }
    GeoSeg& Current() { return entries_[next_]; }
    bool HasPrevious() const { return next_ > 0; }
    GeoSeg& Previous() { return entries_[next_ - 1]; }
    // Adds a piece after the current entry, or in its place when it holds nothing valid.
    void AppendAfter(GeoSeg piece) {
        if (entries_[next_].IsValid()) {
            ++next_;
            if (entries_.size() < next_ + 1)
                entries_.resize(next_ + 1);
        }
        entries_[next_] = std::move(piece);
    }
    // Drops the current entry and makes the previous one current again.
    void StepBack() {
        entries_[next_] = GeoSeg();
        --next_;
    }
    // Removes the last finished entry.
    void DropLast() {
        --next_;
        entries_[next_] = GeoSeg();
    }
    // Closes the work on the current entry: a valid entry is kept.
    void Finish() {
        if (entries_[next_].IsValid())
            ++next_;
    }
    size_t Count() const { return next_; }
    GeoSeg& At(size_t index) { return entries_[index]; }
    std::vector<GeoSeg> Take() {
        entries_.resize(next_);
        return std::move(entries_);
    }

private:
    std::vector<GeoSeg> entries_;
    size_t next_ = 0;
};

// Runs: maximal groups of entries in which each starts where the previous one ends. Entries
// left without length by the trimming take no part (an empty segment would sit at the origin).
std::vector<GeoSeg> GroupIntoRuns(const std::vector<GeoSeg>& entries) {
    std::vector<std::vector<GeoSeg>> groups;
    for (const GeoSeg& entry : entries) {
        if (!entry.IsValid())
            continue;
        if (groups.empty() || !GeoVec3Equal(groups.back().back().EndPoint(), entry.StartPoint()))
            groups.emplace_back();
        groups.back().push_back(entry);
    }
    std::vector<GeoSeg> runs;
    runs.reserve(groups.size());
    for (const std::vector<GeoSeg>& group : groups)
        runs.push_back(GeoSegMakeCompound(group));
    return runs;
}

// ---- Merging the runs of a trimmed chain -------------------------------------------------------
//
// Every run in turn starts a candidate into which the other runs are merged in chain order
// (GeoSeg::MergeWith). Done on whole compounds, each merge copies and re-intersects the entire
// candidate, and with one candidate per run that is cubic in the number of runs: an outline whose
// teeth are narrower than the offset distance leaves one run per tooth. Two facts make it cheap
// without changing which pieces a merge crosses or what it keeps:
// - A merge depends only on the pieces of the candidate that the run crosses or touches. It is
//   done on a window of those pieces, each group of them with one untouched neighbour on either
//   side (so the window's ends lie no nearer the run than the candidate's own ends), and every
//   stretch of untouched pieces between the groups stands in as one line of the same parameter
//   length far away from the chain, so that parameter distances along the candidate are kept.
//   What the merge keeps before the window stays in place; the stand-ins are put back afterwards.
// - Candidates that start one run apart go through the same merges once their first runs are
//   behind them. A candidate keeps the state of the previous candidate in view and, while the run
//   being merged crosses none of its own first pieces and crossed none of the previous
//   candidate's own first pieces, takes over the previous candidate's merge for the common part.

constexpr int kUnmet = std::numeric_limits<int>::max();
// The states after this many first merges of a candidate are kept for the next one to catch up.
constexpr int kEarlyStates = 16;
// Untouched pieces between two touched ones stay in the window when there are at most this many.
constexpr int kShortGap = 4;
// The stand-ins for untouched stretches lie this far beyond the chain's box, one above the other.
constexpr double kStandInDistance = 1.0e6;
constexpr double kStandInSpacing = 1.0e3;

bool BoxesMeet(const GeoBox3& p, const GeoBox3& q) {
    return p.xmin <= q.xmax && q.xmin <= p.xmax && p.ymin <= q.ymax && q.ymin <= p.ymax && p.zmin <= q.zmax &&
           q.zmin <= p.zmax;
}

GeoBox3 BoxUnion(const GeoBox3& p, const GeoBox3& q) {
    return {std::min(p.xmin, q.xmin), std::max(p.xmax, q.xmax), std::min(p.ymin, q.ymin),
            std::max(p.ymax, q.ymax), std::min(p.zmin, q.zmin), std::max(p.zmax, q.zmax)};
}

// The piece and the run cross or touch (their ends meeting included).
bool PieceMeetsRun(const GeoSeg& piece, const GeoSeg& run) {
    GeoVec3 points[4];
    double onPiece[4];
    double onRun[4];
    return piece.Intersections(run, 4, points, onPiece, onRun) > 0;
}

// Two simple pieces computed along different ways are the same piece: same kind of curve, same
// length, same ends and middle up to rounding.
bool SamePiece(const GeoSeg& a, const GeoSeg& b) {
    constexpr double kRounding = 1e-9;
    if (a.CurveType() != b.CurveType() || std::fabs((a.t1 - a.t0) - (b.t1 - b.t0)) > kRounding)
        return false;
    return GeoVec3Distance(a.StartPoint(), b.StartPoint()) < kRounding &&
           GeoVec3Distance(a.EndPoint(), b.EndPoint()) < kRounding &&
           GeoVec3Distance(a.PointAt(0.5 * (a.t0 + a.t1)), b.PointAt(0.5 * (b.t0 + b.t1))) < kRounding;
}

// The simple pieces of all candidates, shared by index, each with its box grown like the boxes of
// the loop split. A deque keeps the pieces in place as it grows.
class PiecePool {
public:
    explicit PiecePool(double margin) : margin_(margin) {}
    int Add(GeoSeg piece) {
        boxes_.push_back(GeoBox3Grown(piece.BoundingBox(), margin_));
        pieces_.push_back(std::move(piece));
        return static_cast<int>(pieces_.size()) - 1;
    }
    const GeoSeg& operator[](int id) const { return pieces_[static_cast<size_t>(id)]; }
    const GeoBox3& Box(int id) const { return boxes_[static_cast<size_t>(id)]; }
    bool Same(int a, int b) const { return a == b || SamePiece((*this)[a], (*this)[b]); }

private:
    double margin_;
    std::deque<GeoSeg> pieces_;
    std::deque<GeoBox3> boxes_;
};

// What one merge did to a candidate, a list of piece ids: the pieces at positions below `keep`
// stayed, the rest were replaced by the pushed ones (all of them when `replacesAll`).
// `firstMet` is the lowest position of a piece the run crossed or touched. A followable merge
// left the pieces from `keep` up to `firstMet` as they were, so that a candidate whose pieces
// from some position p <= firstMet on are the same may take the merge over.
struct MergeStep {
    bool followable = false;
    bool merged = false;
    bool replacesAll = false;
    int keep = 0;
    int firstMet = kUnmet;
    int pushedBegin = 0; // into CandidateTrace::pushed
    int pushedCount = 0;
};

// The merges of one candidate by run index and its first states, for the next candidate.
struct CandidateTrace {
    std::vector<MergeStep> steps;
    std::vector<int> pushed;
    std::vector<std::vector<int>> early;
};

GeoSeg PoolCompound(const PiecePool& pool, std::span<const int> ids) {
    std::vector<GeoSeg> pieces;
    pieces.reserve(ids.size());
    for (int id : ids)
        pieces.push_back(pool[id]);
    return GeoSegMakeCompound(pieces);
}

// Merges runs into candidates and picks the result; see the notes above.
class RunMerger {
public:
    RunMerger(const std::vector<GeoSeg>& runs, bool closed)
        : runs_(runs), closed_(closed), pool_(std::fabs(gChordTolerance) + gTolerance) {
        const size_t count = runs.size();
        runIds_.resize(count);
        runBoxes_.resize(count);
        runPieces_.resize(count);
        GeoBox3 chainBox;
        for (size_t q = 0; q < count; ++q) {
            runPieces_[q] = runs[q].PieceCount();
            for (GeoSeg& piece : runs[q].Explode())
                runIds_[q].push_back(pool_.Add(std::move(piece)));
            // A run of slivers only has no simple pieces of its own: it stays one compound
            // piece, which is merged whole like the run itself.
            if (runIds_[q].empty())
                runIds_[q].push_back(pool_.Add(runs[q]));
            runBoxes_[q] = pool_.Box(runIds_[q].front());
            for (int id : runIds_[q])
                runBoxes_[q] = BoxUnion(runBoxes_[q], pool_.Box(id));
            chainBox = q == 0 ? runBoxes_[q] : BoxUnion(chainBox, runBoxes_[q]);
        }
        standIn_ = {chainBox.xmax + kStandInDistance, chainBox.ymax + kStandInDistance,
                    chainBox.zmax + kStandInDistance};
    }

    GeoSeg Best(const GeoVec3* pickPoint) {
        const size_t count = runs_.size();
        const GeoVec3 chainStart = runs_.front().StartPoint();
        const GeoVec3 chainEnd = runs_.back().EndPoint();
        GeoSeg best;
        int bestPieces = best.PieceCount();
        // Candidates are kept only while none qualifies: the fallback choice needs them all.
        std::vector<GeoSeg> candidates;
        CandidateTrace previous;
        for (size_t r = 0; r < count; ++r) {
            CandidateTrace trace;
            int merges = 0;
            const std::vector<int> state = RunCandidate(r, r > 0 ? &previous : nullptr, trace, merges);
            previous = std::move(trace);

            // A candidate that nothing merged with is the run itself, exactly as it came.
            const bool asRun = merges == 0 || state.empty();
            const int pieces = asRun ? runPieces_[r] : static_cast<int>(state.size());
            const GeoVec3 start = asRun ? runs_[r].StartPoint() : pool_[state.front()].StartPoint();
            const GeoVec3 end = asRun ? runs_[r].EndPoint() : pool_[state.back()].EndPoint();
            const bool isClosed = asRun ? runs_[r].IsClosed() : StateIsClosed(state);
            const bool allMerged = merges == static_cast<int>(count) - 1 && merges > 1;
            const bool spansOpenChain =
                !closed_ && GeoVec3Equal(start, chainStart) && GeoVec3Equal(end, chainEnd);
            const bool qualifies = (allMerged || spansOpenChain || isClosed) && pieces > bestPieces;
            if (qualifies || !best.IsValid()) {
                GeoSeg candidate = asRun ? runs_[r] : PoolCompound(pool_, state);
                if (qualifies) {
                    best = std::move(candidate);
                    bestPieces = pieces;
                    candidates.clear();
                } else {
                    candidates.push_back(std::move(candidate));
                }
            }
        }
        if (best.IsValid())
            return best;
        if (pickPoint != nullptr) {
            double nearest = gInfinite;
            for (const GeoSeg& candidate : candidates) {
                const double d = candidate.DistanceTo(*pickPoint);
                if (d < nearest) {
                    nearest = d;
                    best = candidate;
                }
            }
        } else {
            int most = 0;
            for (const GeoSeg& candidate : candidates) {
                if (candidate.PieceCount() > most) {
                    most = candidate.PieceCount();
                    best = candidate;
                }
            }
        }
        return best;
    }

private:
    const std::vector<GeoSeg>& runs_;
    bool closed_;
    PiecePool pool_;
    std::vector<std::vector<int>> runIds_;
    std::vector<GeoBox3> runBoxes_;
    std::vector<int> runPieces_;
    GeoVec3 standIn_;

    // A candidate's pieces from position `head` on are the previous candidate's from
    // `previousStart` on; below `head` lie its own first pieces.
    struct Catching {
        bool active = false;
        int head = 0;
        int previousStart = 0;
    };

    bool StateIsClosed(const std::vector<int>& state) const {
        double span = 0.0;
        for (int id : state)
            span += pool_[id].t1 - pool_[id].t0;
        return std::fabs(span) > GeoFineTolerance() &&
               GeoVec3Equal(pool_[state.back()].EndPoint(), pool_[state.front()].StartPoint());
    }

    // Candidate r: run r with the other runs merged in chain order. Returns its pieces; `merges`
    // counts the merges that succeeded. With the previous candidate's trace the merges it shares
    // with it are taken over.
    std::vector<int> RunCandidate(size_t r, const CandidateTrace* previous, CandidateTrace& trace, int& merges) {
        const size_t count = runs_.size();
        std::vector<int> state = runIds_[r];
        trace.steps.assign(count, MergeStep());
        Catching catching;
        for (size_t m = 1; m < count; ++m) {
            const size_t q = (r + m) % count;
            MergeStep step;
            if (!(catching.active && TakeOver(*previous, q, catching, state, trace, step))) {
                catching.active = false;
                step = Merge(state, q, trace);
            }
            if (step.merged)
                ++merges;
            trace.steps[q] = step;
            if (m <= static_cast<size_t>(kEarlyStates))
                trace.early.push_back(state);
            // The previous candidate merged run q as its (m + 1)-th.
            if (!catching.active && previous != nullptr && m < previous->early.size())
                catching = CatchUp(state, previous->early[m]);
        }
        return state;
    }

    // The longest common top of the two states: where it starts in each.
    Catching CatchUp(const std::vector<int>& state, const std::vector<int>& other) const {
        int i = static_cast<int>(state.size()) - 1;
        int j = static_cast<int>(other.size()) - 1;
        while (i >= 0 && j >= 0 && pool_.Same(state[static_cast<size_t>(i)], other[static_cast<size_t>(j)])) {
            --i;
            --j;
        }
        Catching catching;
        if (i + 1 < static_cast<int>(state.size())) {
            catching.active = true;
            catching.head = i + 1;
            catching.previousStart = j + 1;
        }
        return catching;
    }

    // Takes over the previous candidate's merge of run q when it crossed nothing below the common
    // part and the run crosses none of this candidate's own first pieces.
    bool TakeOver(const CandidateTrace& previous, size_t q, Catching& catching, std::vector<int>& state,
                  CandidateTrace& trace, MergeStep& step) {
        const MergeStep& theirs = previous.steps[q];
        if (!theirs.followable || theirs.firstMet < catching.previousStart)
            return false;
        const GeoSeg& run = runs_[q];
        for (int k = 0; k < catching.head; ++k) {
            const int id = state[static_cast<size_t>(k)];
            if (BoxesMeet(pool_.Box(id), runBoxes_[q]) && PieceMeetsRun(pool_[id], run))
                return false;
        }
        const int shift = catching.head - catching.previousStart;
        const int* pushed = previous.pushed.data() + theirs.pushedBegin;
        step.followable = true;
        step.merged = theirs.merged;
        step.replacesAll = theirs.replacesAll;
        step.firstMet = theirs.firstMet == kUnmet ? kUnmet : theirs.firstMet + shift;
        step.pushedBegin = static_cast<int>(trace.pushed.size());
        if (theirs.replacesAll) {
            // The merge formed a loop inside the common part: both candidates are that loop now.
            state.assign(pushed, pushed + theirs.pushedCount);
            trace.pushed.insert(trace.pushed.end(), pushed, pushed + theirs.pushedCount);
            step.keep = 0;
            step.pushedCount = theirs.pushedCount;
            catching.head = 0;
            catching.previousStart = 0;
            return true;
        }
        const int cut = std::max(theirs.keep, catching.previousStart);
        const int skipped = cut - theirs.keep;
        step.keep = cut + shift;
        state.resize(static_cast<size_t>(step.keep));
        for (int k = skipped; k < theirs.pushedCount; ++k) {
            state.push_back(pushed[k]);
            trace.pushed.push_back(pushed[k]);
        }
        step.pushedCount = std::max(theirs.pushedCount - skipped, 0);
        return true;
    }

    // The merge of run q into the candidate's pieces, computed on the window of the pieces that
    // the run meets.
    MergeStep Merge(std::vector<int>& state, size_t q, CandidateTrace& trace) {
        const GeoSeg& run = runs_[q];
        const int length = static_cast<int>(state.size());
        MergeStep step;
        step.keep = length;
        step.pushedBegin = static_cast<int>(trace.pushed.size());
        // Only a candidate of no more pieces than the run can be the run's own curve, which
        // MergeWith joins along the carrier instead of at crossings: merged whole.
        if (length <= runPieces_[q])
            return MergeWhole(state, q, trace);

        std::vector<int> met;
        for (int k = 0; k < length; ++k) {
            const int id = state[static_cast<size_t>(k)];
            if (BoxesMeet(pool_.Box(id), runBoxes_[q]) && PieceMeetsRun(pool_[id], run))
                met.push_back(k);
        }
        step.followable = true;
        if (met.empty())
            return step; // no crossing, no touching end: the merge finds nothing and fails
        step.firstMet = met.front();

        // Groups of met pieces with one untouched neighbour on either side.
        std::vector<std::pair<int, int>> groups;
        for (int k : met) {
            const int first = std::max(k - 1, 0);
            const int last = std::min(k + 1, length - 1);
            if (!groups.empty() && first <= groups.back().second + kShortGap + 1)
                groups.back().second = std::max(groups.back().second, last);
            else
                groups.emplace_back(first, last);
        }
        std::vector<GeoSeg> windowPieces;
        std::vector<std::pair<int, int>> standIns; // the untouched stretches, [first, last]
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g > 0) {
                const int first = groups[g - 1].second + 1;
                const int last = groups[g].first - 1;
                double stretch = 0.0;
                for (int k = first; k <= last; ++k) {
                    const GeoSeg& piece = pool_[state[static_cast<size_t>(k)]];
                    stretch += piece.t1 - piece.t0;
                }
                const GeoVec3 from = standIn_ + GeoVec3{0.0, 0.0, kStandInSpacing * static_cast<double>(standIns.size())};
                windowPieces.push_back(GeoSegMakeLine(from, from + GeoVec3{stretch, 0.0, 0.0}));
                standIns.emplace_back(first, last);
            }
            for (int k = groups[g].first; k <= groups[g].second; ++k)
                windowPieces.push_back(pool_[state[static_cast<size_t>(k)]]);
        }
        GeoSeg window = GeoSegMakeCompound(windowPieces);
        if (window.Curve().IsSameCurve(run.Curve()))
            return MergeWhole(state, q, trace);

        const GeoVec3 windowStart = window.StartPoint();
        if (!window.MergeWith(run, closed_))
            return step;
        step.merged = true;
        // Either the candidate was cut at a crossing and kept its start, or it became the loop
        // between two crossings, which starts at a crossing. The window's first piece is an
        // untouched one when it is not the candidate's first, so no crossing lies at its start.
        // When the window starts with the candidate, both leave only the merged window; which of
        // the two it was is not told apart, and no other candidate takes such a merge over.
        const bool cut = GeoVec3Distance(window.StartPoint(), windowStart) < GeoFineTolerance();
        if (groups.front().first == 0)
            step.followable = false;
        std::vector<int> replaced;
        for (GeoSeg& piece : window.Explode()) {
            const GeoVec3 start = piece.StartPoint();
            if (start.x > standIn_.x - 0.5 * kStandInDistance) {
                const auto index = static_cast<size_t>(std::lround((start.z - standIn_.z) / kStandInSpacing));
                for (int k = standIns[index].first; k <= standIns[index].second; ++k)
                    replaced.push_back(state[static_cast<size_t>(k)]);
            } else {
                replaced.push_back(pool_.Add(std::move(piece)));
            }
        }
        const std::vector<int> before = state;
        if (cut) {
            step.keep = groups.front().first;
            state.resize(static_cast<size_t>(step.keep));
            state.insert(state.end(), replaced.begin(), replaced.end());
        } else {
            step.replacesAll = true;
            step.keep = 0;
            state = replaced;
        }
        trace.pushed.insert(trace.pushed.end(), replaced.begin(), replaced.end());
        step.pushedCount = static_cast<int>(replaced.size());
        // Another candidate can take the merge over only where the pieces up to the first met one
        // came through unchanged.
        if (cut) {
            const int unchanged = std::min(step.firstMet, static_cast<int>(state.size()));
            for (int k = step.keep; k < unchanged && step.followable; ++k)
                step.followable = pool_.Same(state[static_cast<size_t>(k)], before[static_cast<size_t>(k)]);
        }
        return step;
    }

    // The merge done on the whole candidate; not taken over by another candidate.
    MergeStep MergeWhole(std::vector<int>& state, size_t q, CandidateTrace& trace) {
        MergeStep step;
        step.keep = static_cast<int>(state.size());
        step.pushedBegin = static_cast<int>(trace.pushed.size());
        GeoSeg candidate = PoolCompound(pool_, state);
        if (!candidate.MergeWith(runs_[q], closed_))
            return step;
        step.merged = true;
        step.replacesAll = true;
        step.keep = 0;
        state.clear();
        for (GeoSeg& piece : candidate.Explode())
            state.push_back(pool_.Add(std::move(piece)));
        trace.pushed.insert(trace.pushed.end(), state.begin(), state.end());
        step.pushedCount = static_cast<int>(state.size());
        return step;
    }
};

GeoSeg MergeRunCandidates(const std::vector<GeoSeg>& runs, bool closed, const GeoVec3* pickPoint) {
    RunMerger merger(runs, closed);
    return merger.Best(pickPoint);
}

} // namespace

// ---- Offsets of a compound range -----------------------------------------------------------

GeoBoolResult GeoVrbOffsetToRegion(const GeoVrb& compound, const GeoVec3& normal, double& t0, double& t1,
                                   int cornerMode, double distance) {
    GeoBoolResult result;
    result.region = GeoBer(normal);
    if (std::fabs(distance) < GeoFineTolerance()) {
        GeoSeg itself;
        itself.curve = compound.Clone();
        itself.t0 = t0;
        itself.t1 = t1;
        result.region.segments.push_back(std::move(itself));
        return result;
    }
    if (compound.IsEmpty()) {
        t0 = 0.0;
        t1 = 0.0;
        return result;
    }
    const bool closed = GeoVec3Equal(compound.EvaluateAt(t0), compound.EvaluateAt(t1));
    const double u0 = t0 + compound.parameterShift;
    const double u1 = t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);

    if (first >= last) {
        // A range inside one piece (a range given backwards is taken as its first piece's).
        double start = u0;
        double end = u1;
        std::unique_ptr<GeoKrv> offset = OffsetInsidePiece(compound, first, normal, start, end, distance);
        if (!offset || !offset->IsValid()) {
            result.region = GeoBer();
            t0 = 0.0;
            t1 = 0.0;
            return result;
        }
        GeoSeg loop;
        loop.curve = std::move(offset);
        loop.t0 = start;
        loop.t1 = end;
        t0 = start;
        t1 = end;
        result.region.segments.push_back(std::move(loop));
        return result;
    }

    const std::vector<GeoSeg> chain =
        OffsetChainOfRange(compound, first, last, u0, u1, normal, closed, nullptr, cornerMode, distance);
    if (closed) {
        std::vector<GeoSeg> loops;
        GeoVrbSplitChainLoops(chain, loops);
        if (!loops.empty())
            result.report = result.region.BuildFromSegments(loops, normal);
    } else if (!chain.empty()) {
        result.region = GeoBer(GeoSegMakeCompound(chain));
    }
    t0 = 0.0;
    t1 = 0.0;
    if (!result.region.segments.empty()) {
        t0 = result.region.segments.front().t0;
        t1 = result.region.segments.front().t1;
    }
    return result;
}

std::unique_ptr<GeoKrv> GeoVrbOffsetCurve(const GeoVrb& compound, const GeoVec3& normal, double& t0,
                                          double& t1, int cornerMode, double distance) {
    return GeoVrbOffsetPieces(compound, normal, t0, t1, nullptr, cornerMode, distance);
}

std::unique_ptr<GeoKrv> GeoVrbOffsetPieces(const GeoVrb& compound, const GeoVec3& normal, double& t0,
                                           double& t1, const GeoVec3* pickPoint, int cornerMode,
                                           double distance) {
    if (compound.IsEmpty())
        return std::make_unique<GeoKVoid>();
    if (std::fabs(distance) < GeoFineTolerance())
        return compound.Clone();
    const double u0 = t0 + compound.parameterShift;
    const double u1 = t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);
    if (first >= last) {
        double start = u0;
        double end = u1;
        std::unique_ptr<GeoKrv> offset = OffsetInsidePiece(compound, first, normal, start, end, distance);
        if (!offset) {
            t0 = 0.0;
            t1 = 0.0;
            return std::make_unique<GeoKVoid>();
        }
        t0 = start;
        t1 = end;
        return offset;
    }

    // Only the whole of a closed compound is a loop: a part of it is an open chain, whose ends
    // must not be joined to each other.
    const bool closed = compound.closed && GeoVec3Equal(compound.EvaluateAt(t0), compound.EvaluateAt(t1));
    const std::vector<GeoSeg> chain =
        OffsetChainOfRange(compound, first, last, u0, u1, normal, closed, pickPoint, cornerMode, distance);
    t0 = 0.0;
    t1 = 0.0;
    if (!closed) {
        if (chain.empty())
            return std::make_unique<GeoKVoid>();
        auto open = std::make_unique<GeoVrb>(std::span<const GeoSeg>(chain));
        t1 = open->TotalLength();
        return open;
    }
    std::vector<GeoSeg> loops;
    GeoVrbSplitChainLoops(chain, loops);
    const GeoSeg* chosen = ChooseLoop(loops, pickPoint);
    if (chosen == nullptr)
        return std::make_unique<GeoKVoid>();
    // A compound loop runs over [0, total length]; a loop of a single simple curve (a circle
    // made of arcs of one circle) keeps the interval it has on that curve.
    t0 = chosen->t0;
    t1 = chosen->t1;
    return chosen->curve->Clone();
}

std::unique_ptr<GeoKrv> GeoVrbParallelThroughPointInPlane(const GeoVrb& compound, const GeoVec3& point,
                                                          const GeoVec3& normal, double& t0, double& t1) {
    if (compound.IsEmpty())
        return std::make_unique<GeoKVoid>();
    const double t = compound.ClosestParameterInRange(point, t0, t1, gTolerance);
    const GeoVec3 foot = compound.EvaluateAt(t);
    const double distance = GeoVec3Distance(point, foot);
    if (distance < GeoFineTolerance())
        return compound.Clone();
    // The side of the point: left of the travel about the normal is the positive side.
    const GeoVec3 left = GeoVec3Cross(normal, compound.TangentAt(t));
    const double signedDistance = GeoVec3Dot(point - foot, left) < 0.0 ? -distance : distance;
    return GeoVrbOffsetPieces(compound, normal, t0, t1, &point, 0, signedDistance);
}

// ---- Chain operations ----------------------------------------------------------------------

std::vector<GeoSeg> GeoVrbChainPieces(const GeoVrb& compound, int first, int last, double u0, double u1) {
    std::vector<GeoSeg> pieces;
    if (compound.IsEmpty() || first < 0 || last >= compound.pieceCount || first >= last)
        return pieces;
    const double minimum = 2.0 * gTolerance;
    const double firstStart = compound.PieceStart(first);
    const double firstEnd = compound.PieceEnd(first) - firstStart;
    if (firstEnd - (u0 - firstStart) > minimum)
        AppendPiece(compound, first, u0 - firstStart, firstEnd, pieces);
    for (int j = first + 1; j < last; ++j) {
        const double length = compound.PieceEnd(j) - compound.PieceStart(j);
        if (length > minimum)
            AppendPiece(compound, j, 0.0, length, pieces);
    }
    const double lastLength = u1 - compound.PieceStart(last);
    if (lastLength > minimum)
        AppendPiece(compound, last, 0.0, lastLength, pieces);
    return pieces;
}

std::vector<GeoSeg> GeoVrbBuildOffsetChain(std::span<const GeoSeg> pieces, const GeoVec3& normal, bool closed,
                                           const GeoVec3* pickPoint, int cornerMode, double distance) {
    const size_t n = pieces.size();
    if (n == 0)
        return {};
    RawOffsetChain raw(n);
    const double delta = 0.1 * std::fabs(distance);
    const int side = GeoSignTol(distance);
    bool extendNext = false;
    bool joinSharp = false;
    GeoVec3 sharpCorner = gUndefinedPoint;

    for (size_t e = 0; e < n; ++e) {
        const bool hasNext = closed || e + 1 < n;
        const GeoSeg& piece = pieces[e];
        const GeoSeg& next = pieces[hasNext ? (e + 1) % n : 0];
        const GeoVec3 endTangent = UnitEndTangent(piece);
        const GeoVec3 startTangent = UnitStartTangent(next);
        // E: where the offset of this piece ends; S: where the offset of the next one starts.
        const GeoVec3 endOffset = piece.EndPoint() + GeoVec3Cross(normal, endTangent) * distance;
        const GeoVec3 startOffset = next.StartPoint() + GeoVec3Cross(normal, startTangent) * distance;
        const bool bothLines = IsStraight(piece) && IsStraight(next);

        GeoSeg& offset = raw.Begin();
        if (!ArcCollapses(piece, endOffset, distance)) {
            offset = piece.ParallelCopy(endOffset);
            if (offset.IsValid() && joinSharp && IsStraight(offset) && raw.HasPrevious()) {
                // The line from the previous sharp corner to this line's start runs along this
                // line: both become one line from the corner.
                raw.Previous() = GeoSegMakeLine(sharpCorner, offset.EndPoint());
                raw.StepBack();
            } else if (offset.IsValid() && extendNext) {
                offset.SetInterval(offset.t0 - delta, offset.t1);
            }
        }

        extendNext = false;
        joinSharp = false;
        if (hasNext && !GeoVec3Equal(startOffset, endOffset)) {
            const double turn = side * GeoVec3Dot(GeoVec3Cross(endTangent, startTangent), normal);
            if (turn > kOuterCornerTurn) {
                // An inner corner (the offsets overlap) or a nearly straight joint.
                GeoSeg& current = raw.Current();
                const double cosine = GeoVec3Dot(endTangent, startTangent);
                if (std::fabs(cosine + 1.0) < GeoFineTolerance()) {
                    // The chain turns back on itself: the two offsets lie on opposite sides of
                    // the turning point and never meet, so a half circle of radius |d| about
                    // that point leads from one to the other (also between two lines).
                    raw.AppendAfter(GeoSegMakeArcStartDirEnd(endOffset, endTangent, startOffset));
                } else if (bothLines) {
                    // Both lines are lengthened a little and cut at their crossing by the
                    // trimming.
                    if (current.IsValid())
                        current.SetInterval(current.t0, current.t1 + delta);
                    extendNext = true;
                } else if (turn < 0.0 && cosine > -0.5) {
                    // Slightly outward: the offset is re-limited to end at S when its curve
                    // reaches S, else a short line bridges the gap.
                    if (!current.IsValid()) {
                        current = GeoSegMakeLine(endOffset, startOffset);
                    } else {
                        GeoSeg relimited(current);
                        relimited.SetEndPoints(relimited.StartPoint(), startOffset);
                        if (GeoVec3Equal(relimited.EndPoint(), startOffset))
                            current = std::move(relimited);
                        else
                            raw.AppendAfter(GeoSegMakeLine(endOffset, startOffset));
                    }
                }
            } else {
                // An outer corner: a gap opens between the two offsets.
                const GeoVec3 corner =
                    GeoGrd(endOffset, endTangent).IntersectionWith(GeoGrd(startOffset, startTangent));
                const bool precedes = raw.Current().IsValid() || raw.HasPrevious();
                if (cornerMode != 0 && GeoVec3IsValid(corner) && precedes) {
                    GeoSeg& current = raw.Current();
                    if (current.IsValid() && IsStraight(current))
                        current.SetEndPoints(current.StartPoint(), corner);
                    else
                        raw.AppendAfter(GeoSegMakeLine(endOffset, corner));
                    raw.AppendAfter(GeoSegMakeLine(corner, startOffset));
                    joinSharp = true;
                    sharpCorner = corner;
                } else {
                    // Round: E and S lie |d| from the corner point of the source and the arc
                    // leaves E along Te, so its centre is that corner point.
                    raw.AppendAfter(GeoSegMakeArcStartDirEnd(endOffset, endTangent, startOffset));
                }
            }
        }
        raw.Finish();
    }

    // The joint from the last piece back to the first was handled last: when it asked for the
    // next offset to be lengthened at its start, that offset is the first entry.
    if (extendNext && raw.Count() > 0 && raw.At(0).IsValid()) {
        GeoSeg& firstEntry = raw.At(0);
        firstEntry.SetInterval(firstEntry.t0 - delta, firstEntry.t1);
    }

    // A closed chain that starts inside a piece has that piece's two halves at its ends: their
    // offsets lie on one carrier and meet at the chain's start, and are joined again.
    const size_t count = raw.Count();
    if (count > 1) {
        GeoSeg& firstEntry = raw.At(0);
        const GeoSeg& lastEntry = raw.At(count - 1);
        if (firstEntry.Curve().IsSameCurve(lastEntry.Curve()) &&
            GeoVec3Equal(lastEntry.EndPoint(), firstEntry.StartPoint()) &&
            GeoVec3Dot(UnitEndTangent(lastEntry), UnitStartTangent(firstEntry)) > 0.0) {
            const GeoVec3 from = lastEntry.StartPoint();
            const GeoVec3 to = firstEntry.EndPoint();
            firstEntry.SetEndPoints(from, to);
            raw.DropLast();
        }
    }

    const GeoOffsetTrim trimmed = GeoVrbTrimOffsetChain(raw.Take(), closed, pickPoint);
    if (!trimmed.chain.IsValid())
        return {};
    return trimmed.chain.Explode();
}

GeoOffsetTrim GeoVrbTrimOffsetChain(std::vector<GeoSeg> raw, bool closed, const GeoVec3* pickPoint) {
    GeoOffsetTrim result;
    const size_t n = raw.size();
    if (n == 0)
        return result;

    // Neighbours whose ends do not meet are cut at their crossing or bridged. The last entry is
    // trimmed against the first only on a closed chain: the two ends of an open offset are
    // free and must keep their length.
    auto trimPair = [&raw](size_t a, size_t b) {
        if (!GeoVec3Equal(raw[a].EndPoint(), raw[b].StartPoint()))
            GeoSegTrimToEachOther(raw[a], raw[b]);
    };
    for (size_t e = 0; e + 1 < n; ++e)
        trimPair(e, e + 1);
    if (closed && n > 2)
        trimPair(n - 1, 0);

    std::vector<GeoSeg> runs = GroupIntoRuns(raw);
    if (runs.size() > 1 && GeoVec3Equal(runs.front().StartPoint(), runs.back().EndPoint())) {
        // The chain's start falls inside a run that the end of the chain continues.
        GeoSeg merged = std::move(runs.back());
        merged.MergeWith(runs.front(), false);
        runs.pop_back();
        runs.front() = std::move(merged);
    }
    result.runCount = static_cast<int>(runs.size());
    if (runs.empty())
        return result;
    if (runs.size() == 1) {
        result.chain = std::move(runs.front());
        return result;
    }
    if (runs.size() == 2) {
        GeoSeg candidate(runs[0]);
        if (candidate.MergeWith(runs[1], closed) && candidate.IsClosed() == closed) {
            result.chain = std::move(candidate);
            return result;
        }
        // Split the run with more pieces (the second on a tie) in the middle, so that a third
        // run gives the merging below a further order to try. The halves stay in chain order.
        const size_t split = runs[0].PieceCount() > runs[1].PieceCount() ? 0 : 1;
        const int pieces = runs[split].CountSimplePieces();
        if (pieces >= 2) {
            GeoSeg secondHalf = runs[split].SplitAtPiece(pieces / 2);
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(split) + 1, std::move(secondHalf));
        }
    }

    // Every run in turn merged with the others in chain order. A candidate qualifies when all
    // merges succeeded, when it closes, or (open chain) when it spans the whole chain; the
    // qualifying candidate with the most pieces wins.
    GeoSeg best = MergeRunCandidates(runs, closed, pickPoint);
    result.chain = std::move(best);
    return result;
}

bool GeoVrbSplitChainLoops(std::span<const GeoSeg> chain, std::vector<GeoSeg>& loops) {
    const int count = static_cast<int>(chain.size());
    // Pieces whose boxes lie apart cannot cross; the boxes come from flattened points, so they
    // are grown by the chord tolerance of the flattening and by gTolerance.
    std::vector<GeoBox3> boxes;
    boxes.reserve(chain.size());
    const double margin = std::fabs(gChordTolerance) + gTolerance;
    for (const GeoSeg& piece : chain)
        boxes.push_back(GeoBox3Grown(piece.BoundingBox(), margin));
    auto boxesMeet = [&boxes](int a, int b) {
        return BoxesMeet(boxes[static_cast<size_t>(a)], boxes[static_cast<size_t>(b)]);
    };
    for (int j = 0; j < count; ++j) {
        for (int i = count - 1; i > j; --i) {
            if (!boxesMeet(j, i))
                continue;
            const std::optional<GeoVec3> crossing = GeoVrbChainSelfHit(chain, j, i);
            if (!crossing)
                continue;
            std::vector<GeoSeg> loop(chain.begin(), chain.end());
            const std::vector<GeoSeg> rest = GeoVrbCutLoop(loop, *crossing, j, i);
            GeoVrbSplitChainLoops(loop, loops);
            GeoVrbSplitChainLoops(rest, loops);
            return true;
        }
    }
    if (GeoSegChainIsClosed(chain))
        loops.push_back(GeoSegMakeCompound(chain));
    return false;
}

std::vector<GeoSeg> GeoVrbCutLoop(std::vector<GeoSeg>& chain, const GeoVec3& cut, int j, int i) {
    const int count = static_cast<int>(chain.size());
    std::vector<GeoSeg> rest;
    if (j < 0 || i <= j || i >= count)
        return rest;
    rest.reserve(static_cast<size_t>(count - i + j + 1));
    for (int k = i; k < count; ++k)
        rest.push_back(chain[k]);
    for (int k = 0; k <= j; ++k)
        rest.push_back(chain[k]);

    int loopFirst = j;
    int loopLast = i;
    if (GeoVec3Equal(cut, chain[j].EndPoint())) {
        loopFirst = j + 1;
    } else {
        const GeoVec3 end = chain[j].EndPoint();
        chain[j].SetEndPoints(cut, end);
        const GeoVec3 restStart = rest.back().StartPoint();
        rest.back().SetEndPoints(restStart, cut);
    }
    if (GeoVec3Equal(cut, chain[i].StartPoint())) {
        loopLast = i - 1;
    } else {
        const GeoVec3 start = chain[i].StartPoint();
        chain[i].SetEndPoints(start, cut);
        const GeoVec3 restEnd = rest.front().EndPoint();
        rest.front().SetEndPoints(cut, restEnd);
    }

    // Pieces that the cut left without length would only add crossings at X.
    auto lengthless = [](const GeoSeg& piece) { return std::fabs(piece.t1 - piece.t0) < GeoFineTolerance(); };
    std::vector<GeoSeg> loop;
    for (int k = loopFirst; k <= loopLast; ++k)
        if (!lengthless(chain[k]))
            loop.push_back(std::move(chain[k]));
    chain = std::move(loop);
    std::erase_if(rest, lengthless);
    return rest;
}

std::optional<GeoVec3> GeoVrbChainSelfHit(std::span<const GeoSeg> chain, int j, int i) {
    const int count = static_cast<int>(chain.size());
    if (j < 0 || i <= j || i >= count)
        return std::nullopt;
    const GeoSeg& a = chain[j];
    const GeoSeg& b = chain[i];
    std::vector<GeoVec3> points;
    std::vector<double> onA;
    std::vector<double> onB;
    int found = 0;
    for (int room = kCrossingRoom;; room *= 2) {
        points.resize(static_cast<size_t>(room));
        onA.resize(static_cast<size_t>(room));
        onB.resize(static_cast<size_t>(room));
        found = a.Intersections(b, room, points.data(), onA.data(), onB.data());
        if (found < room)
            break;
    }
    const bool neighbours = i == j + 1;
    const bool closingPair = j == 0 && i == count - 1;
    std::optional<GeoVec3> nearest;
    double bestParameter = gInfinite;
    for (int c = 0; c < found; ++c) {
        const GeoVec3& p = points[c];
        if (neighbours && (GeoVec3Equal(p, a.EndPoint()) || GeoVec3Equal(p, b.StartPoint())))
            continue;
        if (closingPair && (GeoVec3Equal(p, a.StartPoint()) || GeoVec3Equal(p, b.EndPoint())))
            continue;
        if (onA[c] < bestParameter) {
            bestParameter = onA[c];
            nearest = p;
        }
    }
    return nearest;
}

bool GeoSegChainIsClosed(std::span<const GeoSeg> chain) {
    const size_t count = chain.size();
    if (count == 0)
        return false;
    for (size_t k = 0; k < count; ++k)
        if (!GeoVec3Equal(chain[k].EndPoint(), chain[(k + 1) % count].StartPoint()))
            return false;
    return true;
}

int GeoSegPickLoop(std::span<const GeoSeg> segments, const GeoVec3* point) {
    if (segments.size() < 2)
        return 0;
    int chosen = 0;
    if (point != nullptr) {
        double nearest = gInfinite;
        for (size_t k = 0; k < segments.size(); ++k) {
            const double d = segments[k].DistanceTo(*point);
            if (d < nearest) {
                nearest = d;
                chosen = static_cast<int>(k);
            }
        }
    } else {
        double longest = -1.0;
        for (size_t k = 0; k < segments.size(); ++k) {
            const double length = segments[k].Length();
            if (length > longest) {
                longest = length;
                chosen = static_cast<int>(k);
            }
        }
    }
    return chosen;
}

double GeoVrbTotalLength(const GeoKrv& curve) {
    if (curve.TypeCode() != CURVE_COMPOUND)
        return 0.0;
    const auto* compound = dynamic_cast<const GeoVrb*>(&curve);
    if (compound == nullptr || compound->IsEmpty())
        return 0.0;
    return compound->TotalLength();
}
