// The circuit layout tool.
#include "tools/CircuitTool.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/GGroup.h"
#include "model/GLink.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "model/ToolTexts.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "tools/FormPlacingTools.h"
#include "tools/FormToolMemory.h"

namespace {

// Closed regions, open first contours, groups, operators, gears, areas and forms, loops,
// paths, splines, Bezier curves, ellipses, arcs, lines and polylines.
constexpr uint32_t kCircuitSourceFilter = 0xE1F1F000u;

// Offers the sizes kept in gFormToolMemory. The rows stand in the order of kCircuitWidthField,
// kCircuitLandField and kCircuitBoreField, through which TakeValues reads them back, so moving a
// row means changing those constants too.
ToolValues CircuitValues() {
    const FormToolMemory& memory = gFormToolMemory;
    return ToolValues::Make({{2, FormLabel(gTextNumericConduct), 1, memory.conductingWidth},
                             {2, FormLabel(gTextNumericLand), 1, memory.landDiameter},
                             {2, FormLabel(gTextNumericBorehole), 1, memory.boreholeDiameter}});
}

// Gathers the targets in selection order into a list that CircuitFromSelection can walk three
// times; entries without a target are left out.
std::vector<GObject*> SelectedObjects(GKernova& modeler) {
    std::vector<GObject*> objects;
    for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next())
        if (GObject* target = static_cast<GSelection*>(entry)->Target())
            objects.push_back(target);
    return objects;
}

// Copies of every point at or below the object (lists entered) into the group.
void CollectPoints(GObject& object, GGroup& group) {
    if (dynamic_cast<GPoint*>(&object)) {
        // The copy goes behind the last child, so the group keeps the order in which the walk
        // meets the points.
        std::unique_ptr<GObject> copy = object.CloneWithNewId(false);
        group.InsertOwnedAfter(std::move(copy), group.LastChild());
    }
    for (GObject* child = object.FirstChild(); child; child = child->Next())
        CollectPoints(*child, group);
}

// The area "circuit" of the region: rigid and one unit.
std::unique_ptr<GObject> CircuitArea(const GeoBer& region) {
    GArea area(std::string(gTextNameCircuit.Text()));
    area.SetFlags(GOF_RIGID | GOF_UNIT, true);
    area.BuildLoops(region);
    // The area is put together on the stack and handed out as a heap copy, which the caller can
    // move into the model.
    return area.CloneWithNewId(false);
}

// The path and bore operators on new links to the source.
void AddCircuitOperators(GKernova& modeler, uint64_t sourceId) {
    // The sizes come from gFormToolMemory, so TakeValues has to run before this. Each operator
    // gets a GLink of its own as operand; the source object itself stays where it is in the model.
    const FormToolMemory& memory = gFormToolMemory;
    GOpCircuitPath path(memory.conductingWidth, memory.landDiameter, nullptr, "");
    path.AppendOperand(GLink(sourceId).CloneWithNewId(false));
    modeler.AddObject(path.CloneWithNewId(false));
    GOpCircuitBore bore(memory.boreholeDiameter, nullptr, "");
    bore.AppendOperand(GLink(sourceId).CloneWithNewId(false));
    modeler.AddObject(bore.CloneWithNewId(false));
}

// The layout functions have no size parameters and read gFormToolMemory instead, so this must come
// before them. The stored sizes are also what CircuitValues offers next time.
void TakeValues(const ToolValues& values) {
    FormToolMemory& memory = gFormToolMemory;
    memory.conductingWidth = FieldValue(values, kCircuitWidthField);
    memory.landDiameter = FieldValue(values, kCircuitLandField);
    memory.boreholeDiameter = FieldValue(values, kCircuitBoreField);
}

// A new click on an existing object opens the dialog and, once confirmed, calls this function
// again as a replay with the edited values; the replay builds the layout. A cancelled dialog or a
// click on nothing leaves memory and model as they were.
void CircuitEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::New) {
        if (input.objectId == 0 || !modeler.FindObjectById(input.objectId))
            return;
        InputPoint edited = input;
        edited.values = CircuitValues();
        if (modeler.PromptValues(edited.values))
            CircuitEvent(modeler, edited, click, ToolClick::Replay);
        return;
    }
    TakeValues(input.values);
    // A selection takes precedence over the clicked object. It is emptied after the layout,
    // because CircuitFromSelection still reads it.
    if (modeler.HasSelection()) {
        CircuitFromSelection(modeler);
        modeler.LiveRoot()->SetSelectionMark(0);
        modeler.Selection().DeleteAll();
        modeler.Refresh(RefreshKind::Redraw, 0);
        modeler.View().EndTool();
        return;
    }
    // The sizes are already stored here, so a replay before the first click updates them without
    // building anything.
    if (click < 1)
        return;
    // The object is looked up afresh by its id, since the dialog came between the click and this
    // replay. Without a rigid top the tool ends and no layout is made.
    GObject* hit = modeler.FindObjectById(input.objectId);
    GObject* source = hit ? GObjectRigidTop(hit) : nullptr;
    if (source)
        CircuitFromObject(modeler, source->GetId());
    modeler.View().EndTool();
}

} // namespace

void CircuitFromObject(GKernova& modeler, uint64_t sourceId) {
    GObject* source = modeler.FindObjectById(sourceId);
    if (!source)
        return;
    modeler.BeginChange();
    // The operators refer to the source by id, so it is switched off and not removed.
    if (FormObjectMode(modeler)) {
        source->SetOn(false);
        AddCircuitOperators(modeler, sourceId);
        return;
    }
    const FormToolMemory& memory = gFormToolMemory;
    // Track bands and land circles are gathered in one region before CircuitArea builds the loops,
    // so both end up in a single area.
    GeoBer region(gUnitZ);
    GOpCircuitAddSegmentBands(*source, region, memory.conductingWidth, nullptr);
    GOpCircuitAddPointCircles(*source, region, memory.landDiameter, nullptr);
    GGroup bores(std::string(gTextNameBore.Text()));
    CollectPoints(*source, bores);
    // Inserted after the source in turn: source, circuit area, bore group.
    modeler.InsertObjectAfter(bores.CloneWithNewId(false), source);
    modeler.InsertObjectAfter(CircuitArea(region), source);
    source->SetOn(false);
    modeler.SetModified(true);
}

void CircuitFromSelection(GKernova& modeler) {
    modeler.BeginChange();
    if (FormObjectMode(modeler)) {
        // Both operators link to one source id, so the selection has to be available as one group;
        // without it no operator is added.
        if (GGroup* group = modeler.GroupSelection()) {
            group->SetOn(false);
            AddCircuitOperators(modeler, group->GetId());
        }
        return;
    }
    const FormToolMemory& memory = gFormToolMemory;
    const std::vector<GObject*> selected = SelectedObjects(modeler);
    // One region and one bore group serve all selected objects: three selected contours still give
    // one area and one group.
    GeoBer region(gUnitZ);
    for (GObject* object : selected)
        GOpCircuitAddSegmentBands(*object, region, memory.conductingWidth, nullptr);
    for (GObject* object : selected)
        GOpCircuitAddPointCircles(*object, region, memory.landDiameter, nullptr);
    GGroup bores(std::string(gTextNameBore.Text()));
    for (GObject* object : selected)
        CollectPoints(*object, bores);
    modeler.AddObject(CircuitArea(region));
    modeler.AddObject(bores.CloneWithNewId(false));
}

void StartCircuitTool(GKernova& modeler, ToolMode) {
    GKernovaActivation active(modeler);
    modeler.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    modeler.View().MakeToolState<CircuitRun>();
    modeler.View().SetToolEventCallback(CircuitEvent);
    modeler.SetPickFilter(kCircuitSourceFilter, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandGroup.Text()));
    if (modeler.HasSelection()) {
        // Click 1 with Replay takes CircuitEvent past its own dialog, so the sizes are not asked
        // for twice, and the selection makes an object id unnecessary. The tool is set up
        // beforehand because that event ends it. After a cancelled dialog it keeps running.
        InputPoint input;
        input.values = CircuitValues();
        if (modeler.PromptValues(input.values))
            CircuitEvent(modeler, input, 1, ToolClick::Replay);
    }
}
