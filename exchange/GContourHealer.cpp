// The contour healer: pair joining at a common point, the used points, the removal of short
// pieces, and the walks over pairs that visit only the pairs that can act.
#include "exchange/GContourHealer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GList.h"
#include "model/GPolyline.h"
#include "modeler/GKernovaServices.h"

namespace {
std::vector<GObject*> ChildrenOf(const GObject& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// The order in which two curve objects are joined: the line before the arc before the
// polyline; -1 for the curves the healer does not move.
int JoinRank(const GSegment& object) {
    if (GObjectAs<GPolyline>(&object))
        return 2;
    if (GObjectAs<GArc>(&object))
        return 1;
    if (GObjectAs<GLine>(&object))
        return 0;
    return -1;
}

void SortUnique(std::vector<size_t>& values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Rounding slack of the grid searches: they find a superset of the pairs, which the healer's
// own tests then judge.
double WithSlack(double radius) {
    return radius * (1.0 + 1e-9) + 1e-12;
}

} // namespace

// ---- The curves of one operation ------------------------------------------------------------

// The curves (lines, arcs, polylines and every other GSegment) below the roots, each given a slot
// in depth-first order, so that the curves below any group or root form one range of slots; the
// ends of every slot lie in a grid that follows each move. A curve below two roots (a selection
// holding a group and one of its members) has a slot under each. A removed curve's slots die.
// Each curve's class rank and length are kept with it, and the slots of the curves shorter than
// the tolerance that a removal may take are kept in order, so that neither the walks nor the
// search for short pieces go over the curves again.
class GContourHealer::LeafIndex {
public:
    using Range = std::pair<size_t, size_t>; // [first, last) slot
    // The slots of one curve: nearly always one, kept in place.
    class Slots {
    public:
        void Add(size_t slot) {
            if (count_++ == 0)
                first_ = slot;
            else
                more_.push_back(slot);
        }
        template <class Visit> void ForEach(Visit visit) const {
            if (count_ > 0)
                visit(first_);
            for (size_t slot : more_)
                visit(slot);
        }

    private:
        size_t first_ = 0;
        size_t count_ = 0;
        std::vector<size_t> more_;
    };

    LeafIndex(const std::vector<GObject*>& roots, double reach, double tolerance)
        : grid_(2.0 * reach), reach_(reach), tolerance_(tolerance) {
        size_t nodes = 0;
        for (GObject* root : roots)
            nodes += root ? CountNodes(*root) : 0;
        ranges_.reserve(nodes);
        leaves_.reserve(nodes);
        slots_.reserve(nodes);
        grid_.Reserve(2 * nodes);
        for (GObject* root : roots)
            rootRanges_.push_back(root ? Add(*root) : Range{slots_.size(), slots_.size()});
    }

    const std::vector<Range>& RootRanges() const { return rootRanges_; }
    size_t SlotCount() const { return slots_.size(); }
    // The range of a group or curve below the roots (its first occurrence); empty when unknown.
    Range RangeOf(const GObject* node) const {
        const auto found = ranges_.find(node);
        return found != ranges_.end() ? found->second : Range{0, 0};
    }
    GSegment* Leaf(size_t slot) const { return slots_[slot].leaf; }
    const std::array<GeoVec3, 2>& Ends(size_t slot) const { return slots_[slot].ends; }
    double Reach() const { return reach_; }

    void Moved(const GObject& leaf) {
        const auto found = leaves_.find(&leaf);
        if (found == leaves_.end())
            return;
        LeafInfo& info = found->second;
        info.length = -1.0;
        info.slots.ForEach([&](size_t slot) {
            Slot& entry = slots_[slot];
            const GeoSeg& contour = entry.leaf->GetContour();
            const std::array<GeoVec3, 2> now{contour.StartPoint(), contour.EndPoint()};
            for (size_t e = 0; e < 2; ++e) {
                if (now[e] == entry.ends[e])
                    continue;
                grid_.Remove(2 * slot + e, entry.ends[e]);
                grid_.Insert(2 * slot + e, now[e]);
                entry.ends[e] = now[e];
            }
        });
        JudgeShort(info);
    }
    void Kill(const GObject& leaf) {
        const auto found = leaves_.find(&leaf);
        if (found == leaves_.end())
            return;
        found->second.slots.ForEach([&](size_t slot) {
            for (size_t e = 0; e < 2; ++e)
                grid_.Remove(2 * slot + e, slots_[slot].ends[e]);
            slots_[slot].leaf = nullptr;
            shortSlots_.erase(slot);
        });
        leaves_.erase(found);
    }
    // The length of the curve's contour, measured once until the curve moves: the walks ask it
    // for every pair they judge, and a Bézier curve or spline is measured by integration.
    double Length(const GSegment& leaf) const {
        const auto found = leaves_.find(&leaf);
        if (found == leaves_.end())
            return leaf.GetContour().Length();
        return LengthOf(found->second);
    }
    // The join rank of a curve of the index (-2 for one it does not hold).
    int Rank(const GSegment& leaf) const {
        const auto found = leaves_.find(&leaf);
        return found != leaves_.end() ? found->second.rank : -2;
    }
    const Slots* SlotsOf(const GObject& leaf) const {
        const auto found = leaves_.find(&leaf);
        return found != leaves_.end() ? &found->second.slots : nullptr;
    }
    // The children of a group and their ranges, taken when a walk first meets the group and kept
    // for the operation; a child removed since is null.
    const GroupWalk& GroupWalkOf(const GObject& group) {
        const auto [entry, added] = groupWalks_.try_emplace(&group);
        if (added) {
            std::vector<std::pair<size_t, size_t>> ranges;
            for (GObject* child = group.FirstChild(); child; child = child->Next()) {
                entry->second.children.push_back(child);
                ranges.push_back(RangeOf(child));
            }
            entry->second.items = WalkItems(std::move(ranges));
        }
        return entry->second;
    }
    // A curve about to be removed leaves the walk of its group.
    void LeaveGroupWalk(const GObject& leaf) {
        const auto walk = groupWalks_.find(leaf.Parent());
        const Slots* slots = SlotsOf(leaf);
        if (walk == groupWalks_.end() || !slots)
            return;
        GroupWalk& entry = walk->second;
        slots->ForEach([&](size_t slot) {
            if (const size_t k = entry.items.ItemOf(slot);
                k < entry.children.size() && entry.children[k] == &leaf)
                entry.children[k] = nullptr;
        });
    }
    // The first live slot from `first` on whose curve is shorter than the tolerance and the child
    // of a list (one a removal can take); SlotCount() when there is none.
    size_t FirstShortFrom(size_t first) const {
        const auto found = shortSlots_.lower_bound(first);
        return found != shortSlots_.end() ? *found : slots_.size();
    }

    // Calls visit(slot) for every live slot with an end within the radius of the point (a slot
    // may come twice).
    template <class Visit> void SlotsNear(const GeoVec3& point, double radius, Visit visit) const {
        grid_.ForEachWithin(point, radius, [&](size_t key, const GeoVec3&) {
            if (slots_[key / 2].leaf)
                visit(key / 2);
        });
    }

private:
    struct Slot {
        GSegment* leaf = nullptr;
        std::array<GeoVec3, 2> ends;
    };
    struct LeafInfo {
        const GSegment* leaf = nullptr;
        Slots slots;
        int rank = -1;
        bool removable = false;       // a child of a list
        mutable double length = -1.0; // not measured yet while negative
    };

    double LengthOf(const LeafInfo& info) const {
        if (info.length < 0.0)
            info.length = info.leaf->GetContour().Length();
        return info.length;
    }
    void JudgeShort(const LeafInfo& info) {
        const bool isShort = info.removable && LengthOf(info) < tolerance_;
        info.slots.ForEach([&](size_t slot) {
            if (isShort)
                shortSlots_.insert(slot);
            else
                shortSlots_.erase(slot);
        });
    }

    static size_t CountNodes(const GObject& node) {
        size_t count = 1;
        for (const GObject* child = node.FirstChild(); child; child = child->Next())
            count += CountNodes(*child);
        return count;
    }

    Range Add(GObject& node) {
        const size_t first = slots_.size();
        if (GObjectAs<GGroup>(&node)) {
            for (GObject* child = node.FirstChild(); child; child = child->Next())
                Add(*child);
        } else if (auto* leaf = GObjectAs<GSegment>(&node)) {
            const GeoSeg& contour = leaf->GetContour();
            const size_t slot = slots_.size();
            slots_.push_back(Slot{leaf, {contour.StartPoint(), contour.EndPoint()}});
            for (size_t e = 0; e < 2; ++e)
                grid_.Insert(2 * slot + e, slots_[slot].ends[e]);
            const auto [entry, added] = leaves_.try_emplace(leaf);
            LeafInfo& info = entry->second;
            if (added) {
                info.leaf = leaf;
                info.rank = JoinRank(*leaf);
                info.removable = GObjectAs<GList>(leaf->Parent()) != nullptr;
            }
            info.slots.Add(slot);
            JudgeShort(info);
        }
        const Range range{first, slots_.size()};
        ranges_.emplace(&node, range);
        return range;
    }

    std::vector<Slot> slots_;
    std::vector<Range> rootRanges_;
    std::unordered_map<const GObject*, Range> ranges_;
    std::unordered_map<const GObject*, LeafInfo> leaves_;
    std::set<size_t> shortSlots_;
    std::unordered_map<const GObject*, GroupWalk> groupWalks_;
    GPointGrid grid_;
    double reach_;
    double tolerance_;
};

// Makes an index over the objects for an operation called from outside a run, and drops it at
// the end; inside a run the run's index stays.
class GContourHealer::IndexScope {
public:
    IndexScope(GContourHealer& healer, const std::vector<GObject*>& roots) : healer_(healer) {
        if (!healer_.index_)
            Own(roots);
    }
    // The pair's own index (b may be null).
    IndexScope(GContourHealer& healer, GObject& a, GObject* b) : healer_(healer) {
        if (!healer_.index_)
            Own(b ? std::vector<GObject*>{&a, b} : std::vector<GObject*>{&a});
    }
    ~IndexScope() {
        if (own_)
            healer_.index_ = nullptr;
    }
    bool Owns() const { return own_ != nullptr; }
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

private:
    void Own(const std::vector<GObject*>& roots) {
        own_ = std::make_unique<LeafIndex>(roots, WithSlack(2.0 * healer_.tolerance_) + gTolerance,
                                           healer_.tolerance_);
        healer_.index_ = own_.get();
    }

    GContourHealer& healer_;
    std::unique_ptr<LeafIndex> own_;
};

// ---- Construction and used points -----------------------------------------------------------

GContourHealer::GContourHealer(double tolerance)
    : tolerance_(std::fabs(tolerance)), usedPointGrid_(2.0 * WithSlack(std::fabs(tolerance))) {}

bool GContourHealer::IsNear(const GeoVec3& a, const GeoVec3& b) const {
    return GeoDistanceXY(a, b) <= tolerance_;
}

const GeoVec3* GContourHealer::UsedPointNear(const GeoVec3& point) const {
    size_t first = usedPoints_.size();
    usedPointGrid_.ForEachWithin(point, WithSlack(tolerance_), [&](size_t index, const GeoVec3& used) {
        if (index < first && IsNear(used, point))
            first = index;
    });
    return first < usedPoints_.size() ? &usedPoints_[first] : nullptr;
}

void GContourHealer::AddUsedPoint(const GeoVec3& point) {
    if (UsedPointNear(point))
        return;
    usedPointGrid_.Insert(usedPoints_.size(), point);
    usedPoints_.push_back(point);
}

void GContourHealer::ClearUsedPoints() {
    usedPoints_.clear();
    usedPointGrid_.Clear();
}

// A run that has spent its moves stops as an aborted one does.
bool GContourHealer::Aborted() {
    if (GeoAbortRequested())
        report_.aborted = true;
    return report_.aborted || report_.unfinished;
}

bool GContourHealer::OutOfMoves() {
    if (moveCount_ >= moveLimit_)
        report_.unfinished = true;
    return report_.unfinished;
}

// Every curve's ends can meet their neighbours a few times over (pairs first, then again at each
// removed piece next to them); a run that goes on beyond that is undoing its own moves.
void GContourHealer::BeginRun() {
    report_ = {};
    const size_t curves = std::max<size_t>(index_->SlotCount(), 1);
    moveLimit_ = moveCount_ + kMovesPerCurve * curves;
}

// A curve longer than the tolerance whose end would go onto its other end (a nearly closed arc
// met at its gap) would become a point: the next pair would draw it out again. Such a move is
// not made; a short piece may still shrink, it is removed later anyway.
bool GContourHealer::Collapses(const GSegment& object, bool atStart, const GeoVec3& point) const {
    if (RankOf(object) < 0 || LengthOf(object) <= tolerance_)
        return false;
    if (const auto* polyline = GObjectAs<GPolyline>(&object); polyline && polyline->PointCount() > 2)
        return false;
    const GeoSeg& contour = object.GetContour();
    return GeoVec3Equal(atStart ? contour.EndPoint() : contour.StartPoint(), point);
}

// ---- Moving ends ----------------------------------------------------------------------------

// The common point before it is remembered: a used point near the crossing, or the crossing.
GeoVec3 GContourHealer::MeetingPoint(const GSegment& a, const GSegment& b, const GeoVec3& hint) const {
    GeoSeg extendedA(a.GetContour());
    extendedA.ExtendBothEnds(2.0 * tolerance_);
    GeoSeg extendedB(b.GetContour());
    extendedB.ExtendBothEnds(2.0 * tolerance_);
    GeoVec3 point = extendedA.IntersectionPointNear(extendedB, hint);
    if (!GeoVec3IsValid(point))
        point = hint;
    if (const GeoVec3* used = UsedPointNear(point))
        return *used;
    return point;
}

GeoVec3 GContourHealer::CommonPoint(const GSegment& a, const GSegment& b, const GeoVec3& hint) {
    const GeoVec3 point = MeetingPoint(a, b, hint);
    AddUsedPoint(point);
    return point;
}

namespace {

// The contour of a line or an arc with one end moved to the point.
GeoSeg MovedContour(const GSegment& object, bool atStart, const GeoVec3& point) {
    const GeoSeg& contour = object.GetContour();
    if (GObjectAs<GArc>(&object)) {
        // The arc keeps its other end and the direction in which it runs there.
        return atStart ? GeoSegMakeArcFromTangent(point, contour.EndPoint(), contour.EndTangent())
                       : GeoSegMakeArcStartDirEnd(contour.StartPoint(), contour.StartTangent(), point);
    }
    return atStart ? GeoSegMakeLine(point, contour.EndPoint()) : GeoSegMakeLine(contour.StartPoint(), point);
}

} // namespace

// A polyline's vertex is set in place; the polyline then tells its group as SetContour does.
void GContourHealer::MoveEndOf(GSegment& object, bool atStart, const GeoVec3& point) {
    if (Collapses(object, atStart, point) || OutOfMoves())
        return;
    if (auto* polyline = GObjectAs<GPolyline>(&object)) {
        polyline->SetPoint(atStart ? 0 : polyline->PointCount() - 1, point);
        polyline->SetModified(true);
        if (GObject* group = GObjectParentGroup(polyline))
            group->ChildChanged(polyline);
    } else if (GObjectAs<GArc>(&object) || GObjectAs<GLine>(&object)) {
        object.SetContour(MovedContour(object, atStart, point));
    } else {
        return;
    }
    Moved(object);
}

void GContourHealer::Moved(GSegment& object) {
    report_.healed = true;
    ++moveCount_;
    movedLog_.push_back(&object);
    if (index_)
        index_->Moved(object);
}

GeoVec3 GContourHealer::GatherPoint(const GeoVec3& middle) const {
    const GeoVec3* used = UsedPointNear(middle);
    return used ? *used : middle;
}

// The ends near the middle move onto the gathering point and it is remembered, so that the
// ends a second short piece beside this one gathers meet there as well.
void GContourHealer::MoveEndsNear(GObject& object, const GeoVec3& middle) {
    auto* segment = GObjectAs<GSegment>(&object);
    if (!segment || RankOf(*segment) < 0)
        return;
    const GeoVec3 point = GatherPoint(middle);
    for (bool atStart : {true, false}) {
        const GeoSeg& contour = segment->GetContour();
        const GeoVec3 end = atStart ? contour.StartPoint() : contour.EndPoint();
        if (!IsNear(end, middle))
            continue;
        if (GeoVec3Equal(end, point)) {
            AddUsedPoint(end);
            continue;
        }
        const size_t before = moveCount_;
        MoveEndOf(*segment, atStart, point);
        if (moveCount_ != before)
            AddUsedPoint(point);
    }
}

double GContourHealer::LengthOf(const GSegment& object) const {
    return index_ ? index_->Length(object) : object.GetContour().Length();
}

int GContourHealer::RankOf(const GSegment& object) const {
    const int rank = index_ ? index_->Rank(object) : -2;
    return rank != -2 ? rank : JoinRank(object);
}

void GContourHealer::JoinSegments(GSegment& a, GSegment& b) {
    const GeoSeg& contourA = a.GetContour();
    if (LengthOf(a) <= tolerance_) {
        MoveEndsNear(b, contourA.MidPoint());
        return;
    }
    const GeoSeg& contourB = b.GetContour();
    if (LengthOf(b) <= tolerance_) {
        MoveEndsNear(a, contourB.MidPoint());
        return;
    }
    const int rankA = RankOf(a);
    const int rankB = RankOf(b);
    if (rankA < 0 || rankB < 0)
        return;
    GSegment& first = rankA <= rankB ? a : b;
    GSegment& second = &first == &a ? b : a;
    // The four pairings use the ends as they were before the first move, so one pair can be
    // joined at both of its ends.
    const GeoVec3 firstStart = first.GetContour().StartPoint();
    const GeoVec3 firstEnd = first.GetContour().EndPoint();
    const GeoVec3 secondStart = second.GetContour().StartPoint();
    const GeoVec3 secondEnd = second.GetContour().EndPoint();
    struct Pairing {
        GeoVec3 firstPoint;
        GeoVec3 secondPoint;
        bool firstAtStart;
        bool secondAtStart;
    };
    const Pairing pairings[] = {{firstEnd, secondStart, false, true},
                                {firstStart, secondStart, true, true},
                                {firstStart, secondEnd, true, false},
                                {firstEnd, secondEnd, false, false}};
    for (const Pairing& pairing : pairings) {
        if (!IsNear(pairing.firstPoint, pairing.secondPoint))
            continue;
        if (GeoVec3Equal(pairing.firstPoint, pairing.secondPoint)) {
            AddUsedPoint(pairing.firstPoint);
            continue;
        }
        // Neither end moves, and nothing is remembered, when either curve would become a point.
        const GeoVec3 common =
            MeetingPoint(first, second, GeoVec3Midpoint(pairing.firstPoint, pairing.secondPoint));
        if (Collapses(first, pairing.firstAtStart, common) ||
            Collapses(second, pairing.secondAtStart, common))
            continue;
        AddUsedPoint(common);
        MoveEndOf(first, pairing.firstAtStart, common);
        MoveEndOf(second, pairing.secondAtStart, common);
    }
}

// ---- Pairs and their descent ----------------------------------------------------------------

// The group cases exclude each other: a group a meets b through its children, which descend
// into b when b is a group too. Each step is taken only when it would act (WouldAct): a step
// that would not leaves everything as it is, so leaving it out changes nothing.
void GContourHealer::HealPair(GObject& a, GObject* b) {
    IndexScope scope(*this, a, b);
    if (GObjectAs<GGroup>(&a)) {
        ForEachActingChild(a, b, true, nullptr, [&](GObject& child) { HealPair(child, b); });
        WalkChildren(a, nullptr);
    } else if (b && GObjectAs<GGroup>(b)) {
        ForEachActingChild(*b, &a, false, nullptr, [&](GObject& child) { HealPair(a, &child); });
        WalkChildren(*b, nullptr);
    } else if (b) {
        auto* segmentA = GObjectAs<GSegment>(&a);
        auto* segmentB = GObjectAs<GSegment>(b);
        if (segmentA && segmentB)
            JoinSegments(*segmentA, *segmentB);
    }
}

void GContourHealer::MoveEndsTo(GObject& a, GObject* b, const GeoVec3& point) {
    IndexScope scope(*this, a, b);
    if (scope.Owns())
        nearValid_ = false;
    if (GObjectAs<GGroup>(&a)) {
        ForEachActingChild(a, b, true, &point, [&](GObject& child) { MoveEndsTo(child, b, point); });
        WalkChildren(a, &point);
    } else if (b && GObjectAs<GGroup>(b)) {
        ForEachActingChild(*b, &a, false, &point, [&](GObject& child) { MoveEndsTo(a, &child, point); });
        WalkChildren(*b, &point);
    } else if (b) {
        auto* segmentA = GObjectAs<GSegment>(&a);
        auto* segmentB = GObjectAs<GSegment>(b);
        if (segmentA && segmentB && HasEndNear(*segmentA, point) && HasEndNear(*segmentB, point))
            JoinSegments(*segmentA, *segmentB);
    }
}

bool GContourHealer::HasEndNear(const GSegment& object, const GeoVec3& point) const {
    const GeoSeg& contour = object.GetContour();
    return IsNear(contour.StartPoint(), point) || IsNear(contour.EndPoint(), point);
}

// ---- Which steps would act ------------------------------------------------------------------

// An end equal to the point it would meet only remembers that point, which changes nothing when
// a used point lies near it already (used points are only added during a walk).
bool GContourHealer::WouldMoveEndsNear(const GObject& object, const GeoVec3& point) const {
    const auto* segment = GObjectAs<GSegment>(&object);
    if (!segment || RankOf(*segment) < 0)
        return false;
    const GeoSeg& contour = segment->GetContour();
    bool targetKnown = false;
    GeoVec3 target;
    for (bool atStart : {true, false}) {
        const GeoVec3 end = atStart ? contour.StartPoint() : contour.EndPoint();
        if (!IsNear(end, point))
            continue;
        if (!targetKnown) {
            target = GatherPoint(point);
            targetKnown = true;
        }
        if (GeoVec3Equal(end, target) ? !UsedPointNear(end) : !Collapses(*segment, atStart, target))
            return true;
    }
    return false;
}

// JoinSegments' cases in its order; the four pairings are the same point pairs whichever of the
// two objects comes first, and an equal pair would remember either of its points.
bool GContourHealer::WouldJoin(const GSegment& a, const GSegment& b) const {
    const GeoSeg& contourA = a.GetContour();
    if (LengthOf(a) <= tolerance_)
        return WouldMoveEndsNear(b, contourA.MidPoint());
    const GeoSeg& contourB = b.GetContour();
    if (LengthOf(b) <= tolerance_)
        return WouldMoveEndsNear(a, contourB.MidPoint());
    const int rankA = RankOf(a);
    const int rankB = RankOf(b);
    if (rankA < 0 || rankB < 0)
        return false;
    // Only a curve whose ends lie close together can be made a point by a join (a join judged
    // to act is visited, and JoinSegments decides).
    const auto mayCollapse = [&](const GeoSeg& contour) {
        return GeoDistanceXY(contour.StartPoint(), contour.EndPoint()) <= 4.0 * tolerance_;
    };
    const bool judgeCollapse = mayCollapse(contourA) || mayCollapse(contourB);
    const GSegment& first = rankA <= rankB ? a : b;
    const GSegment& second = &first == &a ? b : a;
    for (bool atStartA : {true, false})
        for (bool atStartB : {true, false}) {
            const GeoVec3 p = atStartA ? contourA.StartPoint() : contourA.EndPoint();
            const GeoVec3 q = atStartB ? contourB.StartPoint() : contourB.EndPoint();
            if (!IsNear(p, q))
                continue;
            if (GeoVec3Equal(p, q)) {
                if (!UsedPointNear(p) || !UsedPointNear(q))
                    return true;
                continue;
            }
            if (!judgeCollapse)
                return true;
            // A join that would make either curve a point is not made.
            const GeoVec3 common = MeetingPoint(first, second, GeoVec3Midpoint(p, q));
            if (!Collapses(a, atStartA, common) && !Collapses(b, atStartB, common))
                return true;
        }
    return false;
}

// A pair of curves can act only when their ends lie within reach (without a point) or each has
// an end near the point; whether it acts then is WouldJoin with x's curve first, as every walk
// joins them (the curve of the earlier item, or the earlier one in a group's depth-first order).
// The other order may act where this one does not: of two short pieces, once y's ends have
// gathered at x's middle, x's own end would still be pulled to y's middle.
bool GContourHealer::PairLive(size_t x, size_t y, const GeoVec3* point) const {
    const GSegment* a = index_->Leaf(x);
    const GSegment* b = index_->Leaf(y);
    if (!a || !b)
        return false;
    if (point) {
        if (!HasEndNear(*a, *point) || !HasEndNear(*b, *point))
            return false;
    } else {
        bool reach = false;
        const double limit = index_->Reach() * index_->Reach();
        for (const GeoVec3& p : index_->Ends(x))
            for (const GeoVec3& q : index_->Ends(y))
                reach = reach || (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) <= limit;
        if (!reach)
            return false;
    }
    return WouldJoin(*a, *b);
}

const std::vector<size_t>& GContourHealer::SlotsNearPoint(const GeoVec3& point) {
    if (!nearValid_ || !(nearPoint_ == point)) {
        nearSlots_.clear();
        index_->SlotsNear(point, WithSlack(tolerance_), [&](size_t slot) { nearSlots_.push_back(slot); });
        SortUnique(nearSlots_);
        nearPoint_ = point;
        nearValid_ = true;
    }
    return nearSlots_;
}

namespace {
bool InRange(std::pair<size_t, size_t> range, size_t slot) {
    return slot >= range.first && slot < range.second;
}
} // namespace

std::vector<size_t> GContourHealer::ItemsNear(const WalkItems& walkItems, const GeoVec3& point) {
    std::vector<size_t> near;
    for (size_t slot : SlotsNearPoint(point))
        if (const size_t k = walkItems.ItemOf(slot); k < walkItems.ranges.size())
            near.push_back(k);
    SortUnique(near);
    return near;
}

// Two different slots of the range that would act together.
bool GContourHealer::InternalLive(std::pair<size_t, size_t> range, const GeoVec3* point) {
    if (range.second - range.first < 2)
        return false;
    if (point) {
        const std::vector<size_t>& near = SlotsNearPoint(*point);
        for (size_t x : near)
            for (size_t y : near)
                if (x < y && InRange(range, x) && InRange(range, y) && PairLive(x, y, point))
                    return true;
        return false;
    }
    for (size_t x = range.first; x < range.second; ++x) {
        if (!index_->Leaf(x))
            continue;
        bool live = false;
        for (const GeoVec3& end : index_->Ends(x))
            index_->SlotsNear(end, index_->Reach(), [&](size_t y) {
                live = live || (y > x && InRange(range, y) && PairLive(x, y, point));
            });
        if (live)
            return true;
    }
    return false;
}

// A slot of each range (the same slot when the ranges overlap: a curve met with itself) that
// would act together.
bool GContourHealer::CrossLive(std::pair<size_t, size_t> a, std::pair<size_t, size_t> b,
                               const GeoVec3* point) {
    if (point) {
        const std::vector<size_t>& near = SlotsNearPoint(*point);
        for (size_t x : near)
            for (size_t y : near)
                if (InRange(a, x) && InRange(b, y) && PairLive(x, y, point))
                    return true;
        return false;
    }
    // The smaller range is scanned; the pair keeps its order (a's curve first).
    const bool swapped = a.second - a.first > b.second - b.first;
    if (swapped)
        std::swap(a, b);
    for (size_t x = a.first; x < a.second; ++x) {
        if (!index_->Leaf(x))
            continue;
        bool live = false;
        for (const GeoVec3& end : index_->Ends(x))
            index_->SlotsNear(end, index_->Reach(), [&](size_t y) {
                live = live || (InRange(b, y) && (swapped ? PairLive(y, x, point) : PairLive(x, y, point)));
            });
        if (live)
            return true;
    }
    return false;
}

bool GContourHealer::WouldAct(const GObject& a, const GObject* b, const GeoVec3* point) {
    const auto rangeA = index_->RangeOf(&a);
    if (InternalLive(rangeA, point))
        return true;
    if (!b)
        return false;
    const auto rangeB = index_->RangeOf(b);
    return InternalLive(rangeB, point) || CrossLive(rangeA, rangeB, point);
}

// ---- The walks ------------------------------------------------------------------------------

void GContourHealer::WalkChildren(const GObject& group, const GeoVec3* point) {
    const GroupWalk& walk = index_->GroupWalkOf(group);
    WalkPairs(walk.children, walk.items, LoneVisits::None, point);
}

// Without a point every child is judged (its own pairs may act); with one, only the children
// holding a curve near it, and every child while the other object holds a pair near it that
// would act (each child's visit joins the other's pairs again).
template <class Visit>
void GContourHealer::ForEachActingChild(const GObject& group, const GObject* other, bool childFirst,
                                        const GeoVec3* point, Visit visit) {
    const GroupWalk& walk = index_->GroupWalkOf(group);
    const size_t n = walk.children.size();
    auto acts = [&](const GObject& child) {
        return childFirst ? WouldAct(child, other, point) : WouldAct(*other, &child, point);
    };
    if (!point) {
        for (GObject* child : walk.children)
            if (child && acts(*child))
                visit(*child);
        return;
    }
    const std::vector<size_t> near = ItemsNear(walk.items, *point);
    const auto otherRange = other ? index_->RangeOf(other) : std::pair<size_t, size_t>{0, 0};
    auto nextNear = near.begin();
    for (size_t k = 0;;) {
        nextNear = std::lower_bound(nextNear, near.end(), k);
        size_t next = nextNear != near.end() ? *nextNear : n;
        if (next > k && other && InternalLive(otherRange, point))
            next = k;
        if (next >= n)
            break;
        k = next + 1;
        if (GObject* child = walk.children[next]; child && acts(*child))
            visit(*child);
    }
}

// Row i meets every later item j in order, but a visit is made only when the pair's scope (the
// curves below both) holds a pair that would act: when item i holds one itself, every later
// item is visited; otherwise only the items that hold one, and those with a curve within reach
// of a curve of item i (near the point, in MoveEndsTo's walk). Each visit's moves update the
// items whose curves moved and the candidates of the row.
GContourHealer::WalkItems::WalkItems(std::vector<std::pair<size_t, size_t>> itemRanges)
    : ranges(std::move(itemRanges)) {
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i].second)
            starts.emplace_back(ranges[i].first, i);
    std::sort(starts.begin(), starts.end());
}

// The ranges of one walk do not overlap.
size_t GContourHealer::WalkItems::ItemOf(size_t slot) const {
    const size_t n = ranges.size();
    auto found = std::upper_bound(starts.begin(), starts.end(), std::make_pair(slot, n));
    if (found == starts.begin())
        return n;
    --found;
    return InRange(ranges[found->second], slot) ? found->second : n;
}

void GContourHealer::WalkPairs(const std::vector<GObject*>& items, const WalkItems& walkItems,
                               LoneVisits lone, const GeoVec3* point) {
    const size_t n = items.size();
    const std::vector<std::pair<size_t, size_t>>& ranges = walkItems.ranges;
    auto itemOf = [&](size_t slot) { return walkItems.ItemOf(slot); };

    // Whether an item holds a pair that would act, for the items that may: every item when
    // healing pairs, those with a curve near the point in MoveEndsTo's walk (a pair that acts
    // there has both its curves near the point, and no other curve moves).
    std::unordered_set<size_t> internal;
    std::set<size_t> liveItems;
    auto refreshInternal = [&](size_t i) {
        if (items[i] && InternalLive(ranges[i], point)) {
            internal.insert(i);
            liveItems.insert(i);
        } else {
            internal.erase(i);
            liveItems.erase(i);
        }
    };
    auto isInternal = [&](size_t i) { return internal.count(i) != 0; };
    std::vector<size_t> nearItems;
    if (point) {
        nearItems = ItemsNear(walkItems, *point);
        for (size_t i : nearItems)
            refreshInternal(i);
    } else {
        for (size_t i = 0; i < n; ++i)
            refreshInternal(i);
    }

    std::set<size_t> pending;
    // The items after `after` that hold a curve that may act with one of item i.
    auto addCross = [&](size_t i, size_t after) {
        if (point) {
            const std::vector<size_t>& near = SlotsNearPoint(*point);
            if (std::none_of(near.begin(), near.end(), [&](size_t x) { return InRange(ranges[i], x); }))
                return;
            for (size_t y : near)
                if (const size_t k = itemOf(y); k < n && k > after)
                    pending.insert(k);
            return;
        }
        for (size_t x = ranges[i].first; x < ranges[i].second; ++x) {
            if (!index_->Leaf(x))
                continue;
            for (const GeoVec3& end : index_->Ends(x))
                index_->SlotsNear(end, index_->Reach(), [&](size_t y) {
                    if (const size_t k = itemOf(y); k < n && k > after)
                        pending.insert(k);
                });
        }
    };
    size_t logSeen = movedLog_.size();
    std::vector<size_t> movedItems;
    // After a visit: the items whose curves moved are judged again, each once however many of its
    // curves moved (judging an item goes over all its curves); true when any did.
    auto settle = [&]() {
        movedItems.clear();
        for (; logSeen < movedLog_.size(); ++logSeen) {
            if (const LeafIndex::Slots* slots = index_->SlotsOf(*movedLog_[logSeen]))
                slots->ForEach([&](size_t slot) {
                    if (const size_t k = itemOf(slot); k < n)
                        movedItems.push_back(k);
                });
        }
        SortUnique(movedItems);
        for (size_t k : movedItems)
            refreshInternal(k);
        return !movedItems.empty();
    };
    auto visit = [&](size_t i, GObject* b) {
        if (point)
            MoveEndsTo(*items[i], b, *point);
        else
            HealPair(*items[i], b);
        return settle();
    };

    if (lone == LoneVisits::FirstAll)
        for (auto live = liveItems.begin(); live != liveItems.end() && !Aborted();) {
            const size_t i = *live;
            visit(i, nullptr);
            live = liveItems.upper_bound(i);
        }

    // In MoveEndsTo's walk a row can visit something only while some item holds a pair that
    // would act, or when it holds a curve near the point.
    auto nextRow = [&](size_t i) {
        if (!point || !liveItems.empty())
            return i + 1;
        const auto found = std::upper_bound(nearItems.begin(), nearItems.end(), i);
        return found != nearItems.end() ? *found : n;
    };
    const size_t firstRow = !point || !liveItems.empty() || nearItems.empty() ? 0 : nearItems.front();
    for (size_t i = point && liveItems.empty() && nearItems.empty() ? n : firstRow; i < n; i = nextRow(i)) {
        if (!items[i])
            continue;
        if (Aborted())
            break;
        pending.clear();
        addCross(i, i);
        for (size_t j = i;;) {
            size_t next = n;
            if (isInternal(i)) {
                next = j + 1;
            } else {
                if (const auto found = pending.upper_bound(j); found != pending.end())
                    next = *found;
                if (const auto found = liveItems.upper_bound(j); found != liveItems.end())
                    next = std::min(next, *found);
            }
            if (next >= n || Aborted())
                break;
            j = next;
            if (!items[j])
                continue;
            // Used points added since may have stilled a pair: judged anew before the visit.
            if (isInternal(i))
                refreshInternal(i);
            if (isInternal(j))
                refreshInternal(j);
            if (!isInternal(i) && !isInternal(j) && !CrossLive(ranges[i], ranges[j], point))
                continue;
            if (visit(i, items[j]))
                addCross(i, j);
        }
        if (lone == LoneVisits::AfterEach) {
            refreshInternal(i);
            if (isInternal(i))
                visit(i, nullptr);
        }
    }
}

GSegment* GContourHealer::FindShortSegment(GObject& object) const {
    if (GObjectAs<GGroup>(&object)) {
        for (GObject* child = object.FirstChild(); child; child = child->Next())
            if (GSegment* found = FindShortSegment(*child))
                return found;
        return nullptr;
    }
    auto* segment = GObjectAs<GSegment>(&object);
    if (!segment || !GObjectAs<GList>(segment->Parent()))
        return nullptr;
    return LengthOf(*segment) < tolerance_ ? segment : nullptr;
}

bool GContourHealer::RemoveShortSegment(GObject*& object) {
    GSegment* victim = object ? FindShortSegment(*object) : nullptr;
    if (!victim)
        return false;
    removedMiddle_ = victim->GetContour().MidPoint();
    if (victim == object)
        object = nullptr;
    if (index_) {
        index_->LeaveGroupWalk(*victim);
        index_->Kill(*victim);
    }
    victim->Detach().reset();
    report_.healed = true;
    return true;
}

// The search for the first short piece below the items, in their order and depth first, is the
// index's first short slot: the items' slots follow in that order.
void GContourHealer::RemoveShortPieces(std::vector<GObject*>& items, const WalkItems& walkItems,
                                       LoneVisits lone) {
    std::unordered_map<const GObject*, size_t> itemIndex;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            itemIndex.emplace(items[i], i);
    for (;;) {
        ClearUsedPoints();
        if (Aborted())
            return;
        const size_t slot = index_->FirstShortFrom(0);
        if (slot >= index_->SlotCount())
            return;
        GSegment* victim = index_->Leaf(slot);
        // The piece may also be an item of its own (a selected member of a selected group).
        const auto asItem = itemIndex.find(victim);
        GObject* reference = victim;
        RemoveShortSegment(reference);
        if (asItem != itemIndex.end()) {
            items[asItem->second] = nullptr;
            itemIndex.erase(asItem);
        }
        const GeoVec3 middle = removedMiddle_;
        nearValid_ = false;
        WalkPairs(items, walkItems, lone, &middle);
    }
}

// ---- Whole runs -----------------------------------------------------------------------------

// The list itself takes the place of the group through which its pairs near a removed piece
// are joined.
GHealReport GContourHealer::HealList(GList& list) {
    std::vector<GObject*> children = ChildrenOf(list);
    IndexScope scope(*this, children);
    BeginRun();
    const WalkItems walkItems(index_->RootRanges());
    WalkPairs(children, walkItems, LoneVisits::None, nullptr);
    if (!report_.aborted && !report_.unfinished)
        RemoveShortPieces(children, walkItems, LoneVisits::FirstAll);

    moveLimit_ = SIZE_MAX;
    return report_;
}

GHealReport GContourHealer::HealObjects(std::vector<GObject*>& objects) {
    IndexScope scope(*this, objects);
    BeginRun();
    const WalkItems walkItems(index_->RootRanges());
    WalkPairs(objects, walkItems, LoneVisits::AfterEach, nullptr);
    if (!report_.aborted && !report_.unfinished)
        RemoveShortPieces(objects, walkItems, LoneVisits::AfterEach);
    moveLimit_ = SIZE_MAX;
    return report_;
}

void ContourHealerRegister(GKernovaServices& services) {
    services.SetContourHealerFactory([](double tolerance) -> std::unique_ptr<GContourHealing> {
        return std::make_unique<GContourHealer>(tolerance);
    });
}
