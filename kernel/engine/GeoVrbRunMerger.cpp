// The run merging of the compound offset: the runs of a trimmed offset chain merged into one
// chain, candidate by candidate, on small windows of the candidate and reusing the merges of the
// previous candidate.
#include "kernel/engine/GeoVrbRunMerger.h"
#include "kernel/GeoBox3.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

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
    RunMerger(std::span<const GeoSeg> runs, bool closed)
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
                runBoxes_[q] = GeoBox3Union(runBoxes_[q], pool_.Box(id));
            chainBox = q == 0 ? runBoxes_[q] : GeoBox3Union(chainBox, runBoxes_[q]);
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
    std::span<const GeoSeg> runs_;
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
    std::vector<int> RunCandidate(size_t r, const CandidateTrace* previous, CandidateTrace& trace,
                                  int& merges) {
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
            if (GeoBox3Overlap(pool_.Box(id), runBoxes_[q]) && PieceMeetsRun(pool_[id], run))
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
            if (GeoBox3Overlap(pool_.Box(id), runBoxes_[q]) && PieceMeetsRun(pool_[id], run))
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
                const GeoVec3 from =
                    standIn_ + GeoVec3{0.0, 0.0, kStandInSpacing * static_cast<double>(standIns.size())};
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

} // namespace

GeoSeg GeoVrbMergeRuns(std::span<const GeoSeg> runs, bool closed, const GeoVec3* pickPoint) {
    if (runs.empty())
        return GeoSeg();
    RunMerger merger(runs, closed);
    return merger.Best(pickPoint);
}
