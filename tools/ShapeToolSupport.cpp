// The shared parts of the shape and curve drawing tools.
#include "tools/ShapeToolSupport.h"

#include <cmath>
#include <cstddef>

#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/ProgramOptions.h"

// Fields count from 1 and the array from 0, so field 1 reads lock[0]. The index is not checked
// here; the caller must pass a field that exists.
int FieldLock(const ToolValues& values, int field) {
    return values.lock[static_cast<size_t>(field - 1)];
}

double FieldValue(const ToolValues& values, int field) {
    return values.value[static_cast<size_t>(field - 1)];
}

// The reference matters: a free field is written straight into the container's values. With 25
// passed in, a free field stores 25, while a field locked at 40 leaves its entry alone and changes
// the caller's value to 40.
void ShowOrTake(GKernova& modeler, int field, double& value) {
    ToolValues& values = modeler.View().CurrentToolValues();
    if (FieldSet(values, field))
        value = FieldValue(values, field);
    else
        values.value[static_cast<size_t>(field - 1)] = value;
}

GeoVec3 DirectionOf(double angle) {
    return GeoVec3{std::cos(angle), std::sin(angle), 0.0};
}

bool FormObjectMode(const GKernova& modeler) {
    return (modeler.View().ModelerFlags() & GKernova::kParametricShapes) != 0;
}

// The old pen is read before the preview pen replaces it, so each call needs a later SwapPen with
// the returned pen.
GPen SetShapePreviewPen(GDevice& device, bool formObject) {
    const GPen saved = device.GetPen();
    GDeviceSetPreviewPen(device, static_cast<int>(formObject ? DrawStyleKind::Path : DrawStyleKind::Segment));
    return saved;
}

void DrawPreview(GDevice& device, const std::vector<GeoSeg>& segments, const std::vector<GeoVec3>& markers,
                 bool formObject) {
    const GPen saved = SetShapePreviewPen(device, formObject);
    for (const GeoSeg& segment : segments)
        if (segment.IsValid())
            device.DrawSegment(segment);
    for (const GeoVec3& marker : markers)
        if (GeoVec3IsValid(marker))
            device.DrawMarker(marker);
    device.SwapPen(saved);
}

// The line or arc is built as a temporary, and its clone with a new id is what the caller comes to
// own.
std::unique_ptr<GObject> PieceObject(const GeoSeg& piece) {
    if (!piece.IsValid())
        return nullptr;
    if (piece.CurveType() == CURVE_STRAIGHT)
        return GLine(piece.StartPoint(), piece.EndPoint(), {}).CloneWithNewId(false);
    if (piece.CurveType() == CURVE_CIRCLE)
        return GArc(piece, {}).CloneWithNewId(false);
    return nullptr;
}

// Both flags are set to the option's state, so an option that is off clears its flag.
void SetShapeGroupFlags(GGroup& group) {
    group.SetFlags(GOF_RIGID, gProgramOptions.figure);
    group.SetFlags(GOF_UNIT, gProgramOptions.topology);
}

// Passing the objects as a single loop keeps them directly in the new group, without a subgroup.
bool FinishWithPlainGroup(GKernova& modeler, std::vector<std::unique_ptr<GObject>> objects) {
    std::vector<std::vector<std::unique_ptr<GObject>>> loops;
    loops.push_back(std::move(objects));
    return FinishWithPlainGroups(modeler, std::move(loops)) != nullptr;
}

GGroup* FinishWithPlainGroups(GKernova& modeler, std::vector<std::vector<std::unique_ptr<GObject>>> loops) {
    size_t count = 0;
    for (const auto& loop : loops)
        count += loop.size();
    // Tested before BeginChange, so that an empty outline leaves no undo step and the tool keeps
    // running.
    if (count == 0)
        return nullptr;
    modeler.BeginChange();
    GGroup* group = modeler.CreateOpenGroup({});
    if (!group)
        return nullptr;
    SetShapeGroupFlags(*group);
    for (auto& loop : loops) {
        // Two loops of four lines and one circle give an outer group holding two rigid groups; a
        // single loop skips this level.
        if (loops.size() > 1) {
            GGroup* sub = modeler.CreateOpenGroup({});
            if (!sub)
                continue;
            sub->SetFlags(GOF_RIGID, true);
        }
        for (std::unique_ptr<GObject>& object : loop)
            if (object)
                modeler.InsertObjectAfter(std::move(object), nullptr);
        // Reopens the outer group, so that the next loop's group lands beside this one and not
        // inside it.
        modeler.SetOpenGroup(group);
    }
    modeler.SetCurrentObjectAndGroup(group);
    modeler.View().EndTool();
    return group;
}

// A null guide returns before the change begins and leaves the tool active.
void AddGuideAndEndTool(GKernova& modeler, std::unique_ptr<GObject> guide) {
    if (!guide)
        return;
    modeler.BeginChange();
    if (gProgramOptions.folder_guide && !modeler.HasNoActivePlane() && modeler.ActivePlane()) {
        GGroup* folder = modeler.GuidesGroupOfActivePlane();
        // Switched on first, so that the new guide does not go into a group that is off.
        if (folder)
            folder->SetOn(true);
        modeler.AddToGuidesGroup(std::move(guide));
    } else {
        modeler.AddObject(std::move(guide));
    }
    modeler.View().EndTool();
}

// Takes no undo snapshot and does not end the tool; both are left to the caller. Ownership passes
// to the modeler, and the returned pointer only refers to the object.
GObject* AddToActivePlane(GKernova& modeler, std::unique_ptr<GObject> object) {
    GPlane* plane = modeler.ActivePlane() ? modeler.ActivePlane() : modeler.BasePlane();
    if (plane)
        return modeler.AddObjectToList(plane, std::move(object));
    return modeler.AddObject(std::move(object));
}
