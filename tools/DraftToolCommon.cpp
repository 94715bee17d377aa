// What the drafting creation tools share.
#include "tools/DraftToolCommon.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drafting/dimensions/GDimNote.h"
#include "drafting/symbols/GFormTol.h"
#include "kernel/GeoKrv.h"
#include "model/GGroup.h"
#include "model/ProgramOptions.h"
#include "modeler/GSnap.h"

namespace {

// Curves, guides, paths, loops, areas, gears, operators and the two top categories.
constexpr uint64_t kCurveObjectCategories = 0xc1f63000;
// The point and sheet kinds.
constexpr uint64_t kPointCategories = 0xfff;
// Lines and polylines, arcs and circles, ellipses, Bézier curves, splines, paths, loops.
constexpr uint64_t kPlainCurveCategories = 0x31f000;
constexpr uint64_t kAreaCategory = 0x400000;
constexpr uint64_t kDraftCategory = 0x2000000;

bool IsSegmentEndOrMiddle(const GeoSeg& segment, const GeoVec3& point) {
    return GeoVec3Equal(point, segment.StartPoint()) || GeoVec3Equal(point, segment.EndPoint()) ||
           GeoVec3Equal(point, segment.MidPoint());
}

// A null object has no category bits, so callers can test masks without a null check. They may use
// the object only after a mask has matched.
uint64_t CategoryOf(const GObject* object) {
    return object ? object->FilterBits() : 0;
}

} // namespace

GObject* AddDraftObject(GKernova& modeler, GObject& object) {
    // The caller's object is cloned under a new id, so it may be a local variable of the tool.
    // Ownership of the clone moves to the modeler below.
    std::unique_ptr<GObject> added = object.CloneWithNewId(false);
    modeler.BeginChange();
    GObject* result = nullptr;
    // The folder stays null when the option is off or no plane is active; the object then goes
    // through AddObject.
    GGroup* folder = gProgramOptions.folder_drawing && !modeler.HasNoActivePlane()
                         ? modeler.DraftGroupOfActivePlane()
                         : nullptr;
    if (folder)
        result = modeler.AddObjectToList(folder, std::move(added));
    else
        result = modeler.AddObject(std::move(added));
    modeler.View().EndTool();
    return result;
}

bool FinishWithDialog(GKernova& modeler, GObject& object) {
    // The dialog edits a copy, which it may replace by another object.
    std::unique_ptr<GObject> edited = object.Clone();
    // OK confirms whether or not the user changed anything: 1 changed, 2 confirmed unchanged.
    if ((modeler.EditObject(edited) & 3) != 0 && edited) {
        // AddDraftObject clones once more and ends the tool itself, so the edited copy is simply
        // freed on return and EndToolWithMode is left to the cancelled case.
        AddDraftObject(modeler, *edited);
        return true;
    }
    modeler.View().EndToolWithMode(ToolMode::ThenSelect);
    return false;
}

GObject* CurveObjectUnderInput(const GKernova& modeler, const InputPoint& input) {
    // An object id of 0 stands for no object and is not looked up.
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    const uint64_t category = CategoryOf(object);
    if ((category & kCurveObjectCategories) == 0 || (category & kPointCategories) != 0)
        return nullptr;
    return object;
}

GeoSeg SegmentUnderInput(const GKernova& modeler, const InputPoint& input) {
    const GeoSeg& segment = input.segment;
    if (!segment.curve || !GeoVec3IsValid(input.position) || !CurveObjectUnderInput(modeler, input))
        return GeoSeg();
    // The negated comparison also rejects a distance that is not a number. On a line from (0, 0)
    // to (10, 0), a click at (3, 0) returns the segment, while one at (5, 0) is the middle point
    // and returns an empty one.
    if (!(segment.DistanceTo(input.position) <= gTolerance) || IsSegmentEndOrMiddle(segment, input.position))
        return GeoSeg();
    return segment;
}

bool PickIsOnCurve(const GeoSeg& segment, const InputPoint& input) {
    // A snap to the curve settles the question before the segment is looked at, so it counts even
    // at an end or middle point or on other kinds of curve.
    if (input.snapKind == SNAP_ON)
        return true;
    if (!segment.curve || !(segment.IsLine() || segment.IsCircle()))
        return false;
    return !IsSegmentEndOrMiddle(segment, input.position);
}

bool IsPlainCurveObject(const GObject* object) {
    // The category test also guards the call of HasContour, because a null object yields 0 and
    // stops the expression early.
    const uint64_t category = CategoryOf(object);
    return (category & kPlainCurveCategories) != 0 && (category & kPointCategories) == 0 &&
           object->HasContour();
}

// Unlike SegmentUnderInput this checks neither distance nor end points, so a leader may end on a
// curve's end point. The first object takes precedence; the second is consulted only when the
// first yields nothing.
GeoSeg SegmentAtInput(const GKernova& modeler, const InputPoint& input) {
    const GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (IsPlainCurveObject(object))
        return object->GetContour();
    if ((CategoryOf(object) & (kAreaCategory | kDraftCategory)) != 0)
        return input.segment;
    const GObject* second =
        input.secondObjectId != 0 ? modeler.FindObjectById(input.secondObjectId) : nullptr;
    if (IsPlainCurveObject(second))
        return second->GetContour();
    if ((CategoryOf(second) & kDraftCategory) != 0)
        return input.segment;
    return GeoSeg();
}

int LeaderEndMark(const GeoSeg& segment, bool markFree, std::span<const GeoVec3> points, int index) {
    // Parameters beyond 1e8 in size count as unbounded, and an interval no longer than gTolerance
    // counts as vanished.
    const bool usable = segment.curve && segment.Curve().IsValid() && segment.t0 > -1e8 && segment.t1 < 1e8 &&
                        std::fabs(segment.t1 - segment.t0) > gTolerance;
    if (!usable || index < 0 || static_cast<size_t>(index) >= points.size() || points.size() < 2)
        return markFree ? kLeaderMarkDot : kLeaderMarkNone;
    const GeoVec3 end{points[static_cast<size_t>(index)].x, points[static_cast<size_t>(index)].y, 0.0};
    // The neighbour is the other end of the leader's outer leg: point 1 for index 0, otherwise the
    // point before. This is why fewer than two points are turned away above.
    const GeoVec3& neighbourPoint = points[index == 0 ? 1 : static_cast<size_t>(index) - 1];
    // Scaled to unit length so that the right-angle test below does not depend on how long the leg
    // is. A leg going up, (0, 1), from a curve with tangent (1, 0) gives 0 and a triangle.
    const GeoVec3 towardsLeader = GeoVec3Normalized(GeoVec3{neighbourPoint.x, neighbourPoint.y, 0.0} - end);
    if (segment.DistanceTo(end) > gTolerance)
        return kLeaderMarkArrow;
    // The segment may run backwards with t0 above t1, so the bounds are put in order for the
    // search.
    const double t = segment.Curve().ClosestParameterInRange(
        end, std::min(segment.t0, segment.t1), std::max(segment.t0, segment.t1), 0.01 * gTolerance);
    const GeoVec3 tangent = segment.TangentAt(t);
    // The leader stands at right angles on the curve: its leg has no part along the tangent.
    if (std::fabs(GeoVec3Dot(towardsLeader, tangent)) < 0.01 * gTolerance)
        return kLeaderMarkTriangle;
    return kLeaderMarkArrow;
}

bool PickedToleranceOrNote(const GKernova& modeler, const InputPoint& input) {
    // A null object makes both casts null, so empty space counts as no symbol.
    const GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    return dynamic_cast<const GDimNote*>(object) != nullptr ||
           dynamic_cast<const GFormTol*>(object) != nullptr;
}

void LeaderFinish(GDimNote& note, bool firstEndMarked, const GeoSeg& target, bool lastEndMarked,
                  const GeoSeg& firstSegment) {
    DimStyle style;
    style.local = false;
    style.dir = 2;
    style.size = gProgramOptions.arrowlen;
    style.gap = gProgramOptions.dimgap;
    style.ext = gProgramOptions.dimext;
    // The marks depend on the leader's points, so the note must already have them when this is
    // called. Both ends start from the same style and differ only in their marker.
    const std::span<const GeoVec3> points = note.Points();
    DimStyle first = style;
    first.marker = LeaderEndMark(firstSegment, firstEndMarked, points, 0);
    DimStyle last = style;
    last.marker = LeaderEndMark(target, lastEndMarked, points, static_cast<int>(points.size()) - 1);
    note.SetFirstEnd(first);
    note.SetLastEnd(last);
}
