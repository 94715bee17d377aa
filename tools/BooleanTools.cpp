// The boolean operator tools, resolve, and what the operator tools share.
#include "tools/BooleanTools.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drafting/sheet/GHatch.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "model/GArea.h"
#include "model/GDevice.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "model/GRasterDevice.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "modeler/GLongOperation.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCut.h"
#include "shapes/GOperator.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolsLibraryTexts.h"

// Combines closed outlines by union, subtraction or intersection and dissolves operator objects
// back into their operands. A boolean started with a selection runs at once on the selected
// objects; without one it takes two clicks, whose state lives in a run object shared with the
// event callback. Both ways either build an operator object that holds its operands or compute the
// combined region and place it as a plain object, and then the delete option decides whether the
// operands are removed or switched off. On the plain paths the regions are updated, combined and
// checked for completeness before the model is changed. The last part holds region, preview and
// placement helpers for operator tools.
constinit const AppString gTextAreaLoop1{13750, "1. Umriss oder Bereich", "1st area or loop"};
constinit const AppString gTextAreaLoop2{13751, "2. Umriss oder Bereich", "2nd area or loop"};
constinit const AppString gTextOperatorToResolve{13752, "aufzulösender Operator", "operator to resolve"};
constinit const AppString gTextTooFewOutlines{
    13753, "Die Auswahl enthält weniger als zwei geschlossene Umrisse; es wurde nichts erzeugt.",
    "The selection holds fewer than two closed outlines; nothing was created."};
constinit const AppString gTextBooleanIncomplete{
    13754, "Die Verknüpfung der Umrisse ist abgebrochen oder unvollständig; es wurde nichts erzeugt.",
    "The combination of the outlines was stopped or is incomplete; nothing was created."};
constinit const AppString gTextNoSingleOutline{
    13791,
    "Die Verknüpfung ergibt keinen einzelnen geschlossenen Umriss; es wurde nichts erzeugt. Wählen Sie "
    "einen anderen zweiten Umriss.",
    "The combination gives no single closed outline; nothing was created. Pick another second outline."};

// These are references, not copies: reading or writing them reads or writes the program options
// themselves, so a changed option counts from the next operation on.
bool& gOperatorsParametric = gProgramOptions.parametric;
bool& gOperatorsDeleteOperands = gProgramOptions.delete_bool;

namespace {

bool ShiftOrCtrlHeld(const GKernova& modeler) {
    return ModifierHeld(modeler, kModifierShift | kModifierCtrl);
}

// Null when the object has no parent or its parent is not a list; OperandPlacement then leaves the
// object where it is.
GList* ParentListOf(const GObject& object) {
    return dynamic_cast<GList*>(object.Parent());
}

// The order of the operands matters for the subtraction, where the second is taken from the first.
// A mode outside the three cases gives null.
std::unique_ptr<GOperator> MakeBooleanOperator(BooleanMode mode, GObject* first, GObject* second) {
    switch (mode) {
    case BooleanMode::Union:
        return std::make_unique<GOpAdd>(first, second, "");
    case BooleanMode::Subtraction:
        return std::make_unique<GOpSub>(first, second, "");
    case BooleanMode::Intersection:
        return std::make_unique<GOpInt>(first, second, "");
    }
    return nullptr;
}

std::unique_ptr<GOperator> MakeSelectionOperator(BooleanMode mode, GSelectListBase& selection) {
    std::unique_ptr<GOperator> op;
    switch (mode) {
    case BooleanMode::Union:
        op = std::make_unique<GOpAdd>(selection, "");
        break;
    case BooleanMode::Subtraction:
        op = std::make_unique<GOpSub>(selection, "");
        break;
    case BooleanMode::Intersection:
        op = std::make_unique<GOpInt>(selection, "");
        break;
    }
    return op;
}

// The plain result as the model keeps it: one contour a loop, more an area.
std::unique_ptr<GObject> PlainResult(const GeoBer& region) {
    // A region without segments would become an area without loops, so SelectionBoolean turns an
    // empty result away before it calls this.
    if (region.segments.size() == 1)
        return std::make_unique<GLoop>(region.segments.front(), "");
    auto area = std::make_unique<GArea>("");
    area->BuildLoops(region);
    return area;
}

// The selected objects whose regions are closed outlines, with those regions.
struct CountedOutlines {
    // Both lists run in step: regions[i] belongs to objects[i]. SelectionBoolean gives the regions
    // away to the combination and afterwards needs only the objects, to remove them or switch them
    // off.
    std::vector<GObject*> objects;
    std::vector<GeoBer> regions;
};

CountedOutlines ClosedOutlinesOfSelection(GKernova& modeler) {
    CountedOutlines counted;
    // The entries are taken in selection order, which decides a subtraction: the first closed
    // outline found is the one the others are taken from.
    for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next()) {
        auto* selection = dynamic_cast<GSelection*>(entry);
        GObject* object = selection ? selection->Target() : nullptr;
        if (!object)
            continue;
        // The object is brought up to date before its region is read; otherwise the combination
        // could work on an outline from before the last change.
        object->UpdateForOutput();
        const GeoBer& region = object->GetRegion();
        // An object passed over here is not an operand at all, so it is later neither removed nor
        // switched off. With two circles and an open line selected, the circles are combined and
        // the line stays as it was.
        if (region.Count() == 0 || !GeoBerAllSegmentsClosed(region))
            continue;
        counted.objects.push_back(object);
        counted.regions.push_back(region);
    }
    return counted;
}

// Ends a boolean started on the selection that made nothing: the select tool follows, so that
// the restart does not combine the same selection again.
void EndWithoutResult(GKernova& modeler, const AppString& why) {
    modeler.ReportError(0, std::string(why.Text()));
    modeler.View().EndToolWithMode(ToolMode::ThenSelect);
}

void SelectionBoolean(GKernova& modeler, BooleanMode mode) {
    if (modeler.Selection().IsEmpty())
        return;
    // In this mode the operator object is the result and takes its operands from the selection
    // itself, so nothing is filtered or combined here.
    if (FormObjectMode(modeler)) {
        modeler.BeginChange();
        std::unique_ptr<GOperator> op = MakeSelectionOperator(mode, modeler.Selection());
        // The selection may be cleared only after the operator has been built, because the
        // constructor reads its operands from it.
        modeler.ClearSelection();
        // An operator that found no operand in the selection is dropped with the unique_ptr and
        // never reaches the model.
        if (op->Operands().FirstChild()) {
            op->SwitchOn(true);
            modeler.AddObject(WithOwnId(*op));
        }
        modeler.View().EndTool();
        return;
    }
    const GLongOperation operation;
    CountedOutlines counted = ClosedOutlinesOfSelection(modeler);
    if (counted.regions.size() < 2) {
        EndWithoutResult(modeler, gTextTooFewOutlines);
        return;
    }
    const GeoBoolResult combined = CombineAllRegions(std::move(counted.regions), mode);
    // This check has to come before the one for an empty region: a stopped combination also hands
    // back an empty region and would otherwise pass silently for a disjoint intersection.
    if (!combined.report.IsComplete() || GeoAbortRequested()) {
        EndWithoutResult(modeler, gTextBooleanIncomplete);
        return;
    }
    if (combined.region.Count() == 0) {
        modeler.View().EndToolWithMode(
            ToolMode::ThenSelect); // an empty result (disjoint intersection): nothing to add
        return;
    }
    // All ways out without a result lie above this line, so a failed combination leaves the model
    // and the selection unchanged.
    modeler.BeginChange();
    for (GObject* operand : counted.objects) {
        if (gOperatorsDeleteOperands)
            modeler.RemoveObject(operand);
        else
            operand->SetOn(false);
    }
    modeler.ClearSelection();
    modeler.FinishWithObject(PlainResult(combined.region));
}

// The object's region in the coordinates of the target's plane. A region lies in the frame of
// its object's plane, so the region of an object in another plane is carried over through both
// planes' frames before the two are combined.
GeoBer RegionInPlaneOf(const GObject& object, const GObject& target) {
    GeoBer region = object.GetRegion();
    const GObject* from = GObjectContainingPlane(&object);
    const GObject* to = GObjectContainingPlane(&target);
    // The same plane, or no plane for either object, means both regions already share one frame
    // and need no conversion.
    if (from == to)
        return region;
    // An object outside any plane lies in the world frame, hence the identity. With parallel axes,
    // a source origin at x = 10 and a target origin at x = 4, the relative frame starts at 6, and
    // a region point at x = 1 arrives at x = 7.
    const GeoAxes fromFrame = from ? from->GetChildFrame() : GeoAxesInitIdentity();
    const GeoAxes toFrame = to ? to->GetChildFrame() : GeoAxesInitIdentity();
    region.TransformFromFrame(GeoAxesToLocalCopy(fromFrame, toFrame));
    return region;
}

// Places a plain result of two picks: after the first operand, which with the delete option
// lends it its name and pen and goes with the second (only the outer one when one holds the
// other); without the option both are switched off.
void PlacePlainResult(GKernova& modeler, std::unique_ptr<GObject> result, GObject* a, GObject* b) {
    if (gOperatorsDeleteOperands) {
        result->SetName(a->Name());
        result->SetPen(a->Pen());
        // The result goes in before any operand is removed, because the first operand marks the
        // position and must still be in its list.
        modeler.InsertObjectAfter(std::move(result), a);
        // Removing the outer object takes the inner one with it, so a second removal would work on
        // an object that is already gone.
        if (a->FindObject(b))
            modeler.RemoveObject(a);
        else if (b->FindObject(a))
            modeler.RemoveObject(b);
        else {
            modeler.RemoveObject(a);
            modeler.RemoveObject(b);
        }
        return;
    }
    modeler.InsertObjectAfter(std::move(result), a);
    a->SetOn(false);
    b->SetOn(false);
}

// Combines the two picked objects; false when nothing was made (the tool waits for another
// second pick, and a combination that made nothing says why).
bool TwoPickBoolean(GKernova& modeler, const BooleanRun& run, uint64_t secondId, bool linkSecond) {
    // The picks are kept as ids and looked up again here, so a first object that disappeared
    // between the clicks gives null instead of a dangling pointer.
    GObject* a = modeler.FindObjectById(run.firstId);
    GObject* b = modeler.FindObjectById(secondId);
    if (!a || !b)
        return false;
    // The operands' regions and their combination: only an Escape pressed meanwhile stops them.
    const GLongOperation operation;
    a->UpdateForOutput();
    b->UpdateForOutput();
    // The second region is carried into the first object's plane, never the other way round,
    // because the result is placed beside the first object. The order also makes a subtraction
    // first minus second.
    const GeoBoolResult combined = CombineRegions(a->GetRegion(), RegionInPlaneOf(*b, *a), run.mode);
    if (!combined.report.IsComplete() || GeoAbortRequested()) {
        modeler.ReportError(0, std::string(gTextBooleanIncomplete.Text()));
        return false;
    }
    // Two picks must give exactly one contour. Subtracting a small circle from a larger one around
    // it leaves two contours and is refused here, while the selection path keeps such a result as
    // an area.
    if (!GeoBerIsSingleClosedCurve(combined.region)) {
        modeler.ReportError(0, std::string(gTextNoSingleOutline.Text()));
        return false;
    }
    auto* hatchA = dynamic_cast<GHatch*>(a);
    const bool hatchB = dynamic_cast<GHatch*>(b) != nullptr;
    if (!hatchA && hatchB) {
        // An area combined into a hatch has no hatch to take the lines from: nothing is made.
        modeler.View().EndTool();
        return true;
    }
    modeler.BeginChange();
    if (hatchA) {
        // A hatch first: the result is a hatch of the combined outline with the first hatch's pen
        // and line families, family 1 switched on.
        auto hatch = std::make_unique<GHatch>(combined.region, "");
        hatch->SetPen(hatchA->Pen());
        hatch->SetFamilies(hatchA->GetFamily1(), hatchA->GetFamily2());
        std::unique_ptr<GObject> result = hatch->CloneWithNewId(false);
        // Only two hatches are treated as equal operands. With any other second object the hatch
        // alone is replaced or switched off, and the second object, which merely shaped the
        // outline, stays untouched.
        if (hatchB) {
            PlacePlainResult(modeler, std::move(result), a, b);
        } else if (gOperatorsDeleteOperands) {
            modeler.InsertObjectAfter(std::move(result), a);
            modeler.RemoveObject(a);
        } else {
            modeler.AddObject(std::move(result));
            a->SetOn(false);
        }
        modeler.View().EndTool();
        return true;
    }
    if (!FormObjectMode(modeler)) {
        PlacePlainResult(modeler, std::make_unique<GArea>(combined.region, ""), a, b);
        modeler.View().EndTool();
        return true;
    }
    // The placements are set up before the operator exists, since it takes over the operands they
    // supply: the object itself or a link to it. The second is asked to hold its place only if the
    // first does not, so at most one placeholder stands in the model and the operator has one
    // position to go to. If the first pick is linked, that is the second object's position.
    OperandPlacement first(modeler, *a, run.linkFirst);
    OperandPlacement second(modeler, *b, linkSecond, !first.HoldsPlace());
    std::unique_ptr<GOperator> op = MakeBooleanOperator(run.mode, first.Operand(), second.Operand());
    if (first.HoldsPlace())
        first.Finish(WithOwnId(*op));
    else
        second.Finish(WithOwnId(*op));
    modeler.View().EndTool();
    return true;
}

void BooleanEvent(BooleanRun& run, GKernova& modeler, const InputPoint& input, int click) {
    if (click <= 0)
        return;
    // The modifier keys are read at the first click and stored, since they may be released before
    // the second. Each pick thus decides separately whether it is linked or taken over.
    if (click == 1) {
        run.firstId = input.objectId;
        run.linkFirst = ShiftOrCtrlHeld(modeler);
        modeler.View().ShowPrompt(std::string(gTextAreaLoop2.Text()));
        return;
    }
    const bool linkSecond = ShiftOrCtrlHeld(modeler);
    if (input.objectId == run.firstId) {
        // Code 3 is the identical-operand message; the document puts its words before the name.
        modeler.ReportError(3, input.objectName);
        return;
    }
    // The return value is not needed: TwoPickBoolean ends the tool itself when it is done.
    // Otherwise the tool stays open, the first pick is kept and the next click counts as another
    // second pick.
    TwoPickBoolean(modeler, run, input.objectId, linkSecond);
}

void StartBooleanTool(GKernova& modeler, ToolMode mode, BooleanMode booleanMode, CreationToolStarter self) {
    BeginCreationTool(modeler, mode, self);
    // A selection replaces both picks, so no run, callback or pick filter is set up on this path.
    if (modeler.HasSelection()) {
        SelectionBoolean(modeler, booleanMode);
        return;
    }
    const std::shared_ptr<BooleanRun> run = modeler.View().MakeToolState<BooleanRun>();
    run->mode = booleanMode;
    // Link marks make sense only where an operator object is formed; a plain result ignores
    // whether a pick was to be linked.
    if (FormObjectMode(modeler))
        modeler.View().SetLinkMarks(true);
    modeler.View().SetCatchFactor(2.0);
    // The callback holds the shared pointer, so the run lives as long as the callback does, well
    // after this function has returned.
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<BooleanRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick) { BooleanEvent(*state, m, input, click); }));
    modeler.View().SetHoverDrawMode(3);
    modeler.SetPickFilter(kBooleanPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextAreaLoop1.Text()));
}

} // namespace

// The keys form a mask and any one of them held is enough. Without a device the answer is false.
bool ModifierHeld(const GKernova& modeler, int keys) {
    const GDevice* device = modeler.View().Device();
    return device && (device->GetModifierKeys() & keys) != 0;
}

// Only the subtraction depends on the order: b is taken from a. Both regions must already lie in
// the same plane's coordinates, which TwoPickBoolean ensures through RegionInPlaneOf.
GeoBoolResult CombineRegions(const GeoBer& a, const GeoBer& b, BooleanMode mode) {
    switch (mode) {
    case BooleanMode::Union:
        return GeoBerBoolean(a, b, BOOL_UNION);
    case BooleanMode::Subtraction:
        return GeoBerBoolean(a, b, BOOL_DIFFERENCE);
    case BooleanMode::Intersection:
        return GeoBerBoolean(a, b, BOOL_INTERSECTION);
    }
    return {};
}

// Combines every region with the mode. Union and intersection are associative, so the regions
// are combined in pairs, level by level: each level touches every loop once, and the whole costs
// about as much as one boolean of all the loops instead of one per operand against a growing
// accumulator. A subtraction takes the union of the later regions from the first.
GeoBoolResult CombineAllRegions(std::vector<GeoBer> regions, BooleanMode mode) {
    GeoBoolResult result;
    if (regions.empty())
        return result;
    if (mode == BooleanMode::Subtraction) {
        GeoBer first = std::move(regions.front());
        regions.erase(regions.begin());
        GeoBoolResult rest = CombineAllRegions(std::move(regions), BooleanMode::Union);
        // A partial union would subtract too little, so the incomplete report is returned instead
        // of a difference that looks finished. Callers must check the report before they use the
        // region.
        if (!rest.report.IsComplete())
            return rest;
        GeoBoolResult difference = CombineRegions(first, rest.region, BooleanMode::Subtraction);
        // The union's report is merged in, so that whatever it noted is not lost behind the report
        // of the last step.
        difference.report.Merge(rest.report);
        return difference;
    }
    // Five regions make levels of 5, 3, 2 and 1: (0,1) and (2,3) are combined and 4 is carried
    // over, then (01,23) with 4 carried again, then the last pair, four booleans in all. A single
    // region skips the loop and is returned unchanged.
    while (regions.size() > 1) {
        std::vector<GeoBer> next;
        next.reserve((regions.size() + 1) / 2);
        for (size_t i = 0; i + 1 < regions.size(); i += 2) {
            GeoBoolResult pair = CombineRegions(regions[i], regions[i + 1], mode);
            result.report.Merge(pair.report);
            // An incomplete pair and a requested abort end the same way: status Aborted and no
            // region, as the pairs already combined do not make up a result.
            if (!result.report.IsComplete() || GeoAbortRequested()) {
                result.report.status = GeoBoolStatus::Aborted;
                return result;
            }
            next.push_back(std::move(pair.region));
        }
        // The region without a partner moves up a level unchanged and stays last, so the order of
        // the regions is kept.
        if (regions.size() % 2 == 1)
            next.push_back(std::move(regions.back()));
        regions = std::move(next);
    }
    result.region = std::move(regions.front());
    return result;
}

void StartUnionTool(GKernova& modeler, ToolMode mode) {
    return StartBooleanTool(modeler, mode, BooleanMode::Union, StartUnionTool);
}

void StartSubtractTool(GKernova& modeler, ToolMode mode) {
    return StartBooleanTool(modeler, mode, BooleanMode::Subtraction, StartSubtractTool);
}

void StartIntersectTool(GKernova& modeler, ToolMode mode) {
    return StartBooleanTool(modeler, mode, BooleanMode::Intersection, StartIntersectTool);
}

// ---- Resolve ------------------------------------------------------------------------------------

void ResolveOperator(GKernova& modeler, GOperator& op) {
    // The current object is moved to the operator's predecessor first, so that it does not stay on
    // the operator, which is discarded at the end.
    modeler.SetCurrentObject(op.Previous());
    std::vector<std::unique_ptr<GObject>> operands;
    // Each Detach takes the first operand out of the list, which moves the next one to the front.
    // If nothing comes free the loop must stop, or it would meet the same operand forever.
    while (GObject* operand = op.Operands().FirstChild()) {
        std::unique_ptr<GObject> free = operand->Detach();
        if (!free)
            break;
        // Operands may have been switched off while they belonged to the operator; as objects of
        // their own they have to be on.
        free->SetOn(true);
        operands.push_back(std::move(free));
    }
    for (std::unique_ptr<GObject>& operand : operands)
        modeler.AddObject(std::move(operand));
    modeler.DiscardObject(&op);
}

void StartResolveTool(GKernova& modeler, ToolMode mode) {
    if (modeler.HasSelection()) {
        BeginCreationTool(modeler, mode, StartResolveTool);
        // Ids are collected instead of pointers, because clearing the selection and resolving one
        // operator both change the objects being walked. Each id is looked up again before use,
        // and one that no longer names an operator is skipped.
        std::vector<uint64_t> ids;
        for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next())
            if (auto* selection = dynamic_cast<GSelection*>(entry);
                selection && dynamic_cast<GOperator*>(selection->Target()))
                ids.push_back(selection->Target()->GetId());
        modeler.BeginChange();
        modeler.ClearSelection();
        for (uint64_t id : ids)
            if (auto* op = dynamic_cast<GOperator*>(modeler.FindObjectById(id)))
                ResolveOperator(modeler, *op);
        modeler.SetModified(true);
        modeler.View().EndToolWithMode(ToolMode::ThenSelect);
        return;
    }
    BeginCreationTool(modeler, mode, StartResolveTool);
    // One click does the whole job, so this callback needs no run state. A click on something that
    // is not an operator changes nothing and leaves the tool waiting.
    modeler.View().SetToolEventCallback(
        [](GKernova& m, const InputPoint& input, int click, ToolClick replay) {
            if (click == 0 || replay == ToolClick::Replay)
                return;
            auto* op = dynamic_cast<GOperator*>(m.FindObjectById(input.objectId));
            if (!op)
                return;
            m.BeginChange();
            ResolveOperator(m, *op);
            m.SetModified(true);
            m.View().EndTool();
        });
    modeler.SetPickFilter(kOperatorPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextOperatorToResolve.Text()));
}

// ---- Shared operations --------------------------------------------------------------------------

GeoBer SelectionRegion(GKernova& modeler) {
    // The union grows from an empty region, which is also what an empty selection returns.
    GeoBer region(gUnitZ);
    for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next()) {
        auto* selection = dynamic_cast<GSelection*>(entry);
        GObject* object = selection ? selection->Target() : nullptr;
        if (!object)
            break;
        region = GeoBerBoolean(region, object->GetRegion(), BOOL_UNION).region;
    }
    return region;
}

// The region may belong to an enclosing object instead of the one passed in. usedId names the
// object it was really taken from, and callers should go by that id.
GeoBer RigidTopRegion(GObject& object, uint64_t& usedId) {
    GObject* top = GObjectRigidTop(&object);
    GObject& used = top ? *top : object;
    usedId = used.GetId();
    return used.GetRegion();
}

void DrawRegionPreview(GDevice& device, const GeoBer& region) {
    const GPen current = device.GetPen();
    GPen lightened = current;
    // Moves a colour channel two thirds of the way to white: 0 becomes 170, 100 becomes 203 and
    // 255 stays 255. The sum cannot exceed 255, so the narrowing cast loses nothing.
    const auto lighten = [](uint8_t c) { return static_cast<uint8_t>(c + (2 * (255 - c)) / 3); };
    lightened.colour.r = lighten(current.colour.r);
    lightened.colour.g = lighten(current.colour.g);
    lightened.colour.b = lighten(current.colour.b);
    for (const GeoSeg& contour : region.segments) {
        if (!contour.IsValid())
            continue;
        // Contours that run negatively about the region's normal are drawn in the lighter pen,
        // which sets them apart from the others. The pen is chosen anew for each contour, and the
        // caller's pen is put back after the loop.
        device.SwapPen(contour.Orientation(region.normal) < 0 ? lightened : current);
        device.DrawSegment(contour);
    }
    device.SwapPen(current);
}

// Three outcomes are possible: a link becomes the operand and the object stays put; the object is
// the operand and a placeholder marks its position; or the object is the operand and no position
// is kept.
OperandPlacement::OperandPlacement(GKernova& modeler, GObject& object, bool link, bool holdPlace)
    : modeler_(modeler), operand_(&object) {
    GList* parent = ParentListOf(object);
    if (!parent)
        return;
    if (link) {
        operand_ = modeler.InsertObjectBefore(GLinkMakeTo(object), nullptr);
        return;
    }
    if (!holdPlace)
        return;
    // This has to be noted now, since the object leaves its place once the operator takes it over.
    // Finish uses it to make the new operator current in its stead.
    wasCurrent_ = modeler.CurrentObject() == &object;
    // The point only marks a position in the list. It is replaced by Finish or discarded by
    // Cancel, so its coordinates do not matter.
    placeholder_ = parent->InsertOwnedBefore(std::make_unique<GPoint>(gZeroVector, ""), &object);
}

void OperandPlacement::Cancel() {
    if (placeholder_)
        modeler_.DiscardObject(placeholder_);
    else if (operand_ && dynamic_cast<GLink*>(operand_))
        modeler_.DiscardObject(operand_);
    // Clearing both pointers makes a second Cancel harmless and lets TakenBy answer false from
    // here on.
    placeholder_ = nullptr;
    operand_ = nullptr;
}

GObject* OperandPlacement::Finish(std::unique_ptr<GObject> op) {
    // Without a placeholder there is no position to return to, and the operator is added like any
    // new object.
    if (!placeholder_)
        return modeler_.AddObject(std::move(op));
    GObject* placed = modeler_.ReplaceObject(placeholder_, std::move(op));
    // The placeholder has left the model with the replacement; a later Cancel must not try to
    // discard it again.
    placeholder_ = nullptr;
    if (placed && wasCurrent_)
        modeler_.SetCurrentObject(placed);
    return placed;
}

// The clone is what goes into the model. The operator passed in is left as it is and still belongs
// to the caller.
std::unique_ptr<GObject> WithOwnId(const GOperator& op) {
    return op.CloneWithNewOwnId(false);
}

// Null means there is nothing to place: no operator was given, flattening failed, or the outcome
// is not one closed curve. The last check applies only to the plain area; an operator object is
// returned without it.
std::unique_ptr<GObject> OperatorOrPlainArea(GKernova& modeler, std::unique_ptr<GOperator> op) {
    if (!op)
        return nullptr;
    if (FormObjectMode(modeler))
        return WithOwnId(*op);
    // The pen is copied first, because the operator is handed over to FlattenOperator and cannot
    // be asked afterwards.
    const GPen pen = op->Pen();
    // Evaluated whatever its state: an operator made from the tool's picks has not been yet.
    op->SetState(GSF_MODIFIED, true);
    std::unique_ptr<GObject> area = modeler.FlattenOperator(std::move(op));
    if (!area || !GeoBerIsSingleClosedCurve(area->GetRegion()))
        return nullptr;
    area->SetPen(pen);
    return area;
}

// An operator owns an operand when the operand's parent is its operand list, so this tells whether
// the operator really accepted what was offered.
bool OperandPlacement::TakenBy(const GOperator& op) const {
    return operand_ && operand_->Parent() == &op.Operands();
}
