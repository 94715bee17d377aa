// The contour healer: closes the small gaps between the ends of lines, arcs and polylines and
// removes the pieces shorter than a tolerance, in place, descending into groups. The DXF import
// runs it over an imported group (HealList); the modeler's heal command over the selection
// (HealObjects, through the container's services).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/GPointGrid.h"
#include "kernel/GeoVec3.h"
#include "modeler/GSelectList.h"

class GKernovaServices;
class GList;
class GSegment;

// Tolerance: an absolute length in mm. Two points are near when their XY distance is at most
// the tolerance, and equal when they agree within gTolerance in x, y and z (GeoVec3Equal). The
// ends of an object are the start and end points of its contour.
//
// An end that moves goes to a common point of the pair: the crossing of the two curves, each
// extended by twice the tolerance, nearest to the middle of the two ends (that middle when the
// extended curves do not cross), or a point the run met before (a used point) within the
// tolerance of it, so that three or more ends near one corner meet at one point. A line moves
// its end straight; an arc keeps its other end and the tangent there; a polyline moves its
// first or last vertex. Other curves (ellipses, Bézier curves, splines) are never moved.
//
// Cost: the walks over pairs visit only the pairs that can act: a pair (of curves, or of
// groups, whose visit joins every pair of curves below them) is visited when two of its curves
// have ends within twice the tolerance of each other (a piece no longer than the tolerance acts
// through its middle) and joining them, in the order the walk joins them, would still move an
// end or remember a new used point. The curves are found through a grid of the end points that
// follows every move, the short pieces through an ordered set of the curves shorter than the
// tolerance, and a group's children once per operation; the result is that of the walk over all
// pairs in the same order, and the work grows about linearly with the curves. gAbortRequested is
// polled between objects; an aborted run reports it and leaves the objects healed in part.
//
// No end of a curve longer than the tolerance is moved onto its other end (a nearly closed arc
// met at its gap would become a point, and the next pair would draw it out again); a pair whose
// join would do that to either curve stays as it is. The ends gathered at a short piece's middle
// meet at a used point near it, so that two short pieces side by side do not pull one end to and
// fro. A whole run moves at most kMovesPerCurve ends for each curve it holds; when that is spent
// it stops, reports itself unfinished and leaves the objects healed in part.
class GContourHealer : public GContourHealing {
public:
    explicit GContourHealer(double tolerance);

    // The ends a whole run may move, for each curve below its objects.
    static constexpr size_t kMovesPerCurve = 16;

    double Tolerance() const { return tolerance_; }

    // ---- Whole runs --------------------------------------------------------------------------

    // The run over the children of a list: every pair of children (a before b, in list order)
    // is healed; then, repeatedly, the first piece shorter than the tolerance (depth first) is
    // removed and the pieces whose ends lie near its middle are joined there, until none is
    // left. The used points are emptied before each search for a short piece.
    GHealReport HealList(GList& list);
    // The run over the selection, in its order: each object with every later one, then the
    // object on its own (which heals within a group); then the short pieces as HealList does,
    // the pairs near a removed piece's middle joined in the same order. Entries of removed
    // pieces become null.
    GHealReport HealObjects(std::vector<GObject*>& objects) override;

    // ---- Single operations -------------------------------------------------------------------

    // Heals the pair (b null: nothing unless a is a group). A group a: each child with b, then
    // every pair of its children; likewise for a group b; two curve objects: JoinSegments.
    void HealPair(GObject& a, GObject* b);
    // A piece no longer than the tolerance: the other's ends near its middle move onto that
    // middle. Else, for two lines, arcs or polylines (the line before the arc before the
    // polyline), each near pair of ends (a's end with b's start, the starts, a's start with b's
    // end, the ends; all taken before the first move) meets at a common point; equal ends stay
    // and their point is remembered as used.
    void JoinSegments(GSegment& a, GSegment& b);
    // Deletes the first curve object below the object (the object itself, or depth first in a
    // group) whose contour is shorter than the tolerance, keeps the middle of its contour as the
    // common point and clears the reference when the object itself went. A curve that is not a
    // child of a list cannot be deleted and is passed over.
    bool RemoveShortSegment(GObject*& object);
    // The common point the last removal kept.
    GeoVec3 RemovedMiddle() const { return removedMiddle_; }
    // The descent of HealPair; two curve objects are joined when each has an end near the point.
    void MoveEndsTo(GObject& a, GObject* b, const GeoVec3& point);
    // The ends of a line, arc or polyline near the point (a short piece's middle) move onto the
    // first used point near it, else onto the point itself (the start first), which is then
    // remembered as used; an end already there is remembered as used.
    void MoveEndsNear(GObject& object, const GeoVec3& point);
    GeoVec3 CommonPoint(const GSegment& a, const GSegment& b, const GeoVec3& hint);
    // CommonPoint without remembering it.
    GeoVec3 MeetingPoint(const GSegment& a, const GSegment& b, const GeoVec3& hint) const;
    // Where the ends near a short piece's middle meet: the first used point near it, else the
    // middle itself.
    GeoVec3 GatherPoint(const GeoVec3& middle) const;

    // ---- Used points -------------------------------------------------------------------------

    // Appended when no used point is near it; the list grows as needed.
    void AddUsedPoint(const GeoVec3& point);
    void ClearUsedPoints();
    const std::vector<GeoVec3>& UsedPoints() const { return usedPoints_; }
    bool IsNear(const GeoVec3& a, const GeoVec3& b) const;

private:
    class LeafIndex;
    class IndexScope;
    enum class LoneVisits { None, AfterEach, FirstAll };

    // The pairs of the items (i before j) in the full walk's order, visiting only those whose
    // scope holds a pair of curves that would act (see LeafIndex); with a point, MoveEndsTo's
    // walk, else HealPair's. The items' own ranges of curves are given (an item may be the
    // same object as a curve inside another item). Null items are passed over.
    struct WalkItems {
        WalkItems() = default;
        explicit WalkItems(std::vector<std::pair<size_t, size_t>> itemRanges);
        // The item whose range holds the slot; the item count when none does.
        size_t ItemOf(size_t slot) const;
        std::vector<std::pair<size_t, size_t>> ranges;
        std::vector<std::pair<size_t, size_t>> starts; // (first slot, item), sorted
    };
    void WalkPairs(const std::vector<GObject*>& items, const WalkItems& walkItems, LoneVisits lone,
                   const GeoVec3* point);
    // A group's children and their ranges, for its nested walks.
    struct GroupWalk {
        std::vector<GObject*> children;
        WalkItems items;
    };
    // The nested walk of a group's children.
    void WalkChildren(const GObject& group, const GeoVec3* point);
    // The first step of HealPair (no point) and MoveEndsTo (with one) for a group and the other
    // object (null, or the object it is paired with): visit(child) for each child in order whose
    // step with the other object would act (the child first when `childFirst`).
    template <class Visit>
    void ForEachActingChild(const GObject& group, const GObject* other, bool childFirst, const GeoVec3* point,
                            Visit visit);
    // Whether HealPair (no point) or MoveEndsTo (with a point) of the two objects (b may be null)
    // would move an end or remember a used point.
    bool WouldAct(const GObject& a, const GObject* b, const GeoVec3* point);
    bool PairLive(size_t x, size_t y, const GeoVec3* point) const;
    bool InternalLive(std::pair<size_t, size_t> range, const GeoVec3* point);
    bool CrossLive(std::pair<size_t, size_t> a, std::pair<size_t, size_t> b, const GeoVec3* point);
    // The slots with an end near the point (kept while the point stays and no walk begins).
    const std::vector<size_t>& SlotsNearPoint(const GeoVec3& point);
    // The items holding a slot near the point, in order.
    std::vector<size_t> ItemsNear(const WalkItems& walkItems, const GeoVec3& point);
    bool HasEndNear(const GSegment& object, const GeoVec3& point) const;
    // Whether JoinSegments (a, b) would change anything as things stand; MoveEndsNear likewise.
    bool WouldJoin(const GSegment& a, const GSegment& b) const;
    // The contour's length, through the running operation's index when there is one.
    double LengthOf(const GSegment& object) const;
    // The join rank of the curve's class (the line before the arc before the polyline; -1 for the
    // curves not moved), through the running operation's index when there is one.
    int RankOf(const GSegment& object) const;
    bool WouldMoveEndsNear(const GObject& object, const GeoVec3& point) const;
    // The removal loop shared by both runs.
    void RemoveShortPieces(std::vector<GObject*>& items, const WalkItems& walkItems, LoneVisits lone);
    GSegment* FindShortSegment(GObject& object) const;
    // The first used point near the point, or null.
    const GeoVec3* UsedPointNear(const GeoVec3& point) const;
    // Whether moving one end of a curve longer than the tolerance to the point would leave it
    // as a point (the point is its other end).
    bool Collapses(const GSegment& object, bool atStart, const GeoVec3& point) const;
    // The run's moves are spent: true once, and the report says so.
    bool OutOfMoves();
    void BeginRun();
    // The curve's start (or end) moves onto the point, unless that would make it a point or the
    // run's moves are spent.
    void MoveEndOf(GSegment& object, bool atStart, const GeoVec3& point);
    void Moved(GSegment& object);
    bool Aborted();

    double tolerance_;
    std::vector<GeoVec3> usedPoints_;
    GPointGrid usedPointGrid_;
    GeoVec3 removedMiddle_{};
    GHealReport report_;
    size_t moveCount_ = 0;                 // ends moved so far: tells the walks which visits changed anything
    size_t moveLimit_ = SIZE_MAX;          // the move count at which the running run stops
    LeafIndex* index_ = nullptr;           // the curves of the running operation, their ends in a grid
    std::vector<const GObject*> movedLog_; // the curves moved, in order, for the walks to refresh
    std::vector<size_t> nearSlots_;
    GeoVec3 nearPoint_{};
    bool nearValid_ = false;
};

// Lends the healer to the containers made with the services (the heal command's healer).
void ContourHealerRegister(GKernovaServices& services);
