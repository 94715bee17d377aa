// Contour tracing over the object tree: the crossings of the traced piece with the other curve
// objects, the candidate turns at each crossing (tightest left turn first), the depth-limited
// search for a closed loop, and the open-chain fallback.
//
// The search follows unbranched stretches in a loop and recurses only at branch points, at
// most kTraceMaxDepth deep. Instead of switching objects off and marking them in the model, as
// a tracer could, it passes the object to be left out and the objects already taken along, so
// the model is never touched.
#include "model/GContourTrace.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegApproximate.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GList.h"

GeoSeg GeoSegOfTracedObject(const GObject& object) {
    if (dynamic_cast<const GLine*>(&object) || dynamic_cast<const GArc*>(&object))
        return object.GetContour();
    if (const auto* group = dynamic_cast<const GGroup*>(&object); group && group->HasFlag(GOF_UNIT)) {
        const GeoBer& region = group->GetRegion();
        return region.Count() == 1 ? region.SegmentAt(0) : GeoSeg();
    }
    if (!object.HasContour())
        return GeoSeg();
    return GeoSegApproximateArcs(object.GetContour(), gArcFitTolerance);
}

namespace {

// One crossing of the traced piece with another curve object.
struct Crossing {
    double parameter = 0.0; // on the traced piece
    GObject* object = nullptr;
};

// One way the path can go on from a crossing.
struct Candidate {
    GObject* object = nullptr;
    GeoSeg segment; // starts at the crossing point
    GeoVec3 point;
    GeoVec3 direction; // unit, in which the candidate leaves the point
};

bool IsEnteredList(const GObject* object) {
    return dynamic_cast<const GList*>(object) && !object->HasRole(GObjectRole::Path) &&
           !object->HasRole(GObjectRole::Plane);
}

bool IsTraceable(const GObject* object) {
    return dynamic_cast<const GSegment*>(object) && object->HasContour() &&
           !object->HasRole(GObjectRole::Guide);
}

// All crossings of two segments, as parameters on the first; the buffer grows until the kernel
// reports fewer than fit.
std::vector<double> CrossingParameters(const GeoSeg& piece, const GeoSeg& other) {
    for (int capacity = 64;; capacity *= 4) {
        std::vector<GeoVec3> points(static_cast<size_t>(capacity));
        std::vector<double> onPiece(static_cast<size_t>(capacity));
        std::vector<double> onOther(static_cast<size_t>(capacity));
        const int count = piece.Intersections(other, capacity, points.data(), onPiece.data(), onOther.data());
        if (count >= capacity && capacity < (1 << 16))
            continue;
        onPiece.resize(static_cast<size_t>(std::max(count, 0)));
        return onPiece;
    }
}

GeoVec3 UnitOrAsIs(const GeoVec3& v) {
    return GeoVec3Length(v) < GeoLengthFloor() ? v : GeoVec3Normalized(v);
}

// The chord directions just before and after the point on the segment's curve (not limited
// to the segment's interval), and the direction in which a segment leaves its start.
constexpr double kDirectionStep = 0.1;

double ParameterOf(const GeoSeg& segment, const GeoVec3& point) {
    const double t =
        segment.Curve().ClosestParameterInRange(point, segment.t0, segment.t1, GeoFineTolerance());
    return std::clamp(t, segment.t0, segment.t1);
}

GeoVec3 DirectionBefore(const GeoSeg& segment, const GeoVec3& point) {
    const GeoKrv& c = segment.Curve();
    const double t = ParameterOf(segment, point);
    return UnitOrAsIs(c.PointAt(t) - c.PointAt(t - kDirectionStep));
}

GeoVec3 DirectionAfter(const GeoSeg& segment, const GeoVec3& point) {
    const GeoKrv& c = segment.Curve();
    const double t = ParameterOf(segment, point);
    return UnitOrAsIs(c.PointAt(t + kDirectionStep) - c.PointAt(t));
}

GeoVec3 StartDirection(const GeoSeg& segment) {
    const GeoKrv& c = segment.Curve();
    return UnitOrAsIs(c.PointAt(segment.t0 + kDirectionStep) - c.PointAt(segment.t0));
}

class ContourTracer {
public:
    explicit ContourTracer(GList& list) : list_(list) {}

    // The search of a closed loop from pieces_[0] on the object; on success pieces_ holds it.
    bool SearchFrom(GObject* object, GeoSeg first) {
        pieces_.assign(1, std::move(first));
        count_ = 0;
        if (!Search(0, object, 0))
            return false;
        pieces_.resize(count_);
        return true;
    }

    std::vector<GeoSeg> TakePieces() { return std::move(pieces_); }

    // The open chain through the object: its whole contour, extended at both ends by curve
    // objects that touch it end to end.
    std::vector<GeoSeg> CollectChain(GObject* object) {
        std::vector<GeoSeg> chain{GeoSegOfTracedObject(*object)};
        std::set<const GObject*> taken{object};
        for (bool forward : {true, false}) {
            while (!GeoAbortRequested()) {
                const GeoVec3 end = forward ? chain.back().EndPoint() : chain.front().StartPoint();
                GeoSeg next;
                if (!FindTouching(list_, end, forward, taken, next))
                    break;
                if (forward)
                    chain.push_back(std::move(next));
                else
                    chain.insert(chain.begin(), std::move(next));
            }
        }
        return chain;
    }

private:
    // Depth-first over the tree: the first untaken open contour that continues the chain at
    // `end`, oriented to run on (forward) or to lead into it (backward).
    bool FindTouching(GObject& list, const GeoVec3& end, bool forward, std::set<const GObject*>& taken,
                      GeoSeg& found) {
        for (GObject* child = list.FirstChild(); child; child = child->Next()) {
            if (taken.count(child) || !child->IsDisplayed())
                continue;
            if (dynamic_cast<GList*>(child)) {
                if (!child->HasRole(GObjectRole::Path) && FindTouching(*child, end, forward, taken, found))
                    return true;
                continue;
            }
            if (!dynamic_cast<GSegment*>(child))
                continue;
            GeoSeg contour = GeoSegOfTracedObject(*child);
            if (!contour.IsValid() || contour.IsClosed())
                continue;
            const bool startTouches = GeoVec3Equal(contour.StartPoint(), end);
            const bool endTouches = GeoVec3Equal(contour.EndPoint(), end);
            if (!startTouches && !endTouches)
                continue;
            if (forward != startTouches)
                contour.Reverse();
            taken.insert(child);
            found = std::move(contour);
            return true;
        }
        return false;
    }

    // Every crossing of the piece with the traceable objects of the tree except `skip`, in
    // ascending parameter order (equal parameters keep the order in which they were found).
    void CollectCrossings(GObject& list, const GeoSeg& piece, const GObject* skip,
                          std::vector<Crossing>& out) {
        for (GObject* child = list.FirstChild(); child && !GeoAbortRequested(); child = child->Next()) {
            if (!child->IsDisplayed() || child == skip)
                continue;
            if (IsEnteredList(child)) {
                CollectCrossings(*child, piece, skip, out);
                continue;
            }
            if (!IsTraceable(child))
                continue;
            std::vector<double> kept;
            for (double t : CrossingParameters(piece, GeoSegOfTracedObject(*child))) {
                // One object crossing twice within 100 tolerances counts once.
                const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](double earlier) {
                    return std::fabs(earlier - t) < 100.0 * gTolerance;
                });
                if (duplicate)
                    continue;
                kept.push_back(t);
                // A crossing at the seam of a closed piece is where the piece ends: it sorts last.
                const double parameter = piece.IsClosed() && t == 0.0 ? piece.t1 : t;
                const auto place =
                    std::upper_bound(out.begin(), out.end(), parameter,
                                     [](double p, const Crossing& c) { return p < c.parameter; });
                out.insert(place, Crossing{parameter, child});
            }
        }
    }

    static void AddCandidate(std::vector<Candidate>& left, std::vector<Candidate>& right,
                             const GeoVec3& arrival, const GeoVec3& onward, GObject* object, GeoSeg segment,
                             const GeoVec3& point) {
        const GeoVec3 direction = StartDirection(segment);
        // A candidate that turns back by more than a right angle is judged against the
        // arrival, any other against the straight continuation; straight on counts as right.
        const GeoVec3& reference = GeoVec3Dot(direction, arrival) < 0.0 ? arrival : onward;
        const bool isLeft = GeoVec3Cross(reference, direction).z > 0.0;
        (isLeft ? left : right).push_back(Candidate{object, std::move(segment), point, direction});
    }

    // One backward pass over the trailing run of candidates at the same point: the sharper turn
    // (smaller tangent . direction) moves forward.
    static void OrderTrailingRun(std::vector<Candidate>& candidates, const GeoVec3& tangent) {
        for (size_t k = candidates.size(); k > 1; --k) {
            Candidate& later = candidates[k - 1];
            Candidate& earlier = candidates[k - 2];
            if (!GeoVec3Equal(later.point, earlier.point))
                break;
            if (GeoVec3Dot(tangent, earlier.direction) > GeoVec3Dot(tangent, later.direction))
                std::swap(earlier, later);
        }
    }

    // The ways on from every crossing of the current piece.
    void BuildCandidates(const GeoSeg& piece, const std::vector<Crossing>& crossings,
                         std::vector<Candidate>& left, std::vector<Candidate>& right) {
        for (const Crossing& crossing : crossings) {
            if (GeoAbortRequested())
                return;
            // Crossings at the very start of the piece are where the path arrived.
            if (crossing.parameter <= 10.0 * gTolerance)
                continue;
            const GeoVec3 point = piece.PointAt(crossing.parameter);
            GeoSeg other = GeoSegOfTracedObject(*crossing.object);
            const GeoVec3 arrival = DirectionBefore(piece, point);
            const GeoVec3 onward = DirectionAfter(piece, point);
            const GeoVec3 tangent = UnitOrAsIs(piece.TangentAt(crossing.parameter));
            if (other.IsClosed()) {
                other.SetClosedStart(point);
                GeoSeg reversed(other);
                reversed.Reverse();
                AddCandidate(left, right, arrival, onward, crossing.object, std::move(other), point);
                AddCandidate(left, right, arrival, onward, crossing.object, std::move(reversed), point);
            } else if (GeoVec3Equal(point, other.StartPoint())) {
                AddCandidate(left, right, arrival, onward, crossing.object, std::move(other), point);
            } else if (GeoVec3Equal(point, other.EndPoint())) {
                other.Reverse();
                AddCandidate(left, right, arrival, onward, crossing.object, std::move(other), point);
            } else {
                GeoSeg after;
                other.SplitAtPoint(point, after);
                other.Reverse(); // leaves the point backwards along the object
                AddCandidate(left, right, arrival, onward, crossing.object, std::move(other), point);
                AddCandidate(left, right, arrival, onward, crossing.object, std::move(after), point);
            }
            OrderTrailingRun(left, tangent);
            OrderTrailingRun(right, tangent);
        }
    }

    // The last piece m closes a loop when its end meets the start of an earlier piece j; the
    // loop j..m is moved to the front.
    bool CloseLoop(size_t m) {
        if (m == 0 || pieces_[m].Length() < gTolerance)
            return false;
        const GeoVec3 end = pieces_[m].EndPoint();
        for (size_t j = 0; j < m; ++j) {
            if (!GeoVec3Equal(pieces_[j].StartPoint(), end))
                continue;
            std::move(pieces_.begin() + static_cast<std::ptrdiff_t>(j),
                      pieces_.begin() + static_cast<std::ptrdiff_t>(m) + 1, pieces_.begin());
            count_ = m - j + 1;
            return true;
        }
        return false;
    }

    // Puts the current piece, cut at the candidate's point, and the candidate after it.
    void Follow(size_t i, const GeoSeg& current, const Candidate& candidate) {
        GeoSeg cut(current);
        cut.SetEndPoints(current.StartPoint(), candidate.point);
        pieces_[i] = std::move(cut);
        if (pieces_.size() < i + 2)
            pieces_.resize(i + 2);
        pieces_[i + 1] = candidate.segment;
    }

    bool ClosedCurveAlone(const GeoSeg& current) {
        pieces_[0] = current;
        count_ = 1;
        return true;
    }

    bool Search(int depth, GObject* object, size_t i) {
        for (;;) {
            if (depth > kTraceMaxDepth || GeoAbortRequested())
                return false;
            if (i > 1 && CloseLoop(i - 1))
                return true;
            std::vector<Crossing> crossings;
            CollectCrossings(list_, pieces_[i], object, crossings);
            if (crossings.empty()) {
                if (i == 0 && pieces_[0].IsClosed())
                    return ClosedCurveAlone(pieces_[0]);
                return false;
            }
            const GeoSeg current = pieces_[i];
            std::vector<Candidate> left;
            std::vector<Candidate> right;
            BuildCandidates(current, crossings, left, right);

            // Back at the arrival point with the sharpest left turn running back along the
            // previous piece: the path has gone round. Only a closed piece is a contour then.
            if (!left.empty() && i != 0 && GeoVec3Equal(left.front().point, current.StartPoint())) {
                const GeoVec3 back = -pieces_[i - 1].TangentNearPoint(left.front().point);
                if (GeoVec3NearlyEqual(left.front().segment.StartTangent(), back))
                    return current.IsClosed() ? ClosedCurveAlone(current) : false;
            }
            if (left.size() + right.size() == 1) {
                const Candidate& only = left.empty() ? right.front() : left.front();
                if (!only.segment.IsValid())
                    return false;
                Follow(i, current, only);
                object = only.object;
                ++i;
                continue;
            }
            if (left.empty() && right.empty())
                return false;
            for (const Candidate& candidate : left) {
                if (!candidate.segment.IsValid())
                    continue;
                Follow(i, current, candidate);
                if (Search(depth + 1, candidate.object, i + 1))
                    return true;
            }
            if (current.IsClosed())
                return ClosedCurveAlone(current);
            for (auto it = right.rbegin(); it != right.rend() && !GeoAbortRequested(); ++it) {
                if (!it->segment.IsValid())
                    continue;
                Follow(i, current, *it);
                if (Search(depth + 1, it->object, i + 1))
                    return true;
            }
            return false;
        }
    }

    GList& list_;
    std::vector<GeoSeg> pieces_;
    size_t count_ = 0;
};

// The nearest traceable object within the radius, the later one on ties.
void FindNearestCurve(GObject& list, const GeoVec3& point, double& best, GObject*& found) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (!child->IsDisplayed())
            continue;
        if (IsEnteredList(child)) {
            FindNearestCurve(*child, point, best, found);
            continue;
        }
        if (!IsTraceable(child))
            continue;
        const double distance = child->GetContour().DistanceXY(point);
        if (distance <= best) {
            best = distance;
            found = child;
        }
    }
}

} // namespace

GContourTrace GListTraceContourAt(GList& list, const GeoVec3& point, double pickRadius) {
    double best = pickRadius;
    GObject* nearest = nullptr;
    FindNearestCurve(list, point, best, nearest);
    if (!nearest || best >= pickRadius)
        return {};
    return GListTraceContourFrom(list, nearest, point);
}

GContourTrace GListTraceContourFrom(GList& list, GObject* object, const GeoVec3& point) {
    GContourTrace result;
    if (!dynamic_cast<GSegment*>(object))
        return result;
    GeoSeg first = GeoSegOfTracedObject(*object);
    if (!first.IsValid())
        return result;
    const double footParameter = first.NearestParameter(point);
    const GeoVec3 foot = first.PointAt(footParameter);
    const GeoVec3 tangent = first.TangentAt(footParameter);
    // The crossings around the foot; without one on a side the contour's own end stands there.
    const GTrimPoints trim = object->GetTrimPoints(foot);
    GeoVec3 before = trim.before == gUndefinedPoint ? first.StartPoint() : trim.before;
    const GeoVec3 after = trim.after == gUndefinedPoint ? first.EndPoint() : trim.after;
    // The point goes on the left of the first piece.
    if (GeoVec3Cross(tangent, point - foot).z < 0.0) {
        first.Reverse();
        before = after;
    }
    GeoSeg other(first);
    bool secondAttempt = false;
    if (first.IsClosed()) {
        first.SetClosedStart(before);
    } else if (!GeoVec3Equal(first.StartPoint(), before)) {
        // Started at the crossing behind the foot: the part before it, reversed, is the second
        // way to try (the point then lies on its right, so it only matters for open chains).
        GeoSeg rest;
        first.SplitAtPoint(before, rest);
        if (rest.IsValid()) {
            other = std::move(first);
            other.Reverse();
            first = std::move(rest);
            secondAttempt = true;
        }
    }
    ContourTracer tracer(list);
    if (tracer.SearchFrom(object, first) || (secondAttempt && tracer.SearchFrom(object, other))) {
        result.pieces = tracer.TakePieces();
        result.closed = true;
        return result;
    }
    result.pieces = tracer.CollectChain(object);
    result.aborted = GeoAbortRequested();
    return result;
}
