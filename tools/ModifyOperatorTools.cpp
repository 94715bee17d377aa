// The thicken, scale and extract operator tools.
#include "tools/ModifyOperatorTools.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegBand.h"
#include "kernel/GeoSegCorner.h"
#include "model/GDevice.h"
#include "model/GPoint.h"
#include "model/GRasterDevice.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "tools/BooleanTools.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolMemory.h"
#include "tools/ToolsLibraryTexts.h"

constinit const AppString gTextOutlineFirst{13768, "1. Umriss oder Bereich", "1st area or loop"};
constinit const AppString gTextScaleOnFixedPoint{
    13769, "Der Bezugspunkt liegt auf dem Fixpunkt; daraus ergibt sich kein Faktor.",
    "The reference point lies on the fixed point; it gives no ratio."};
constinit const AppString gTextOperandRefused{13770,
                                              "Das Objekt kann kein Operand sein; es bleibt unverändert.",
                                              "The object cannot be an operand; it stays as it is."};

double gOperatorToolValue = 0.0;

namespace {

constexpr uint32_t kWallPickMask = 0xC1F1F000u;
constexpr int kPreviewKind = 10;
constexpr int kPointSymbolKind = 9;

bool ShiftHeld(const GKernova& modeler) {
    return ModifierHeld(modeler, kModifierShift);
}

// The region in the operator preview pen; the device's pen is put back.
void DrawOperatorPreview(GDevice& device, const GeoBer& region) {
    const GPen saved = device.GetPen();
    GDeviceSwapKindPen(device, kPreviewKind);
    DrawRegionPreview(device, region);
    device.SwapPen(saved);
}

bool HasOutline(const GeoBer& region) {
    return GeoBerIsSingleClosedCurve(region);
}

GObject* PickedObject(GKernova& modeler, uint64_t id) {
    GObject* object = modeler.FindObjectById(id);
    if (object)
        object->UpdateForOutput();
    return object;
}

// The operand a pick means: the union of the selection when there is one, else (or when that
// has no outline) the picked object's region.
GeoBer OperandRegion(GKernova& modeler, uint64_t pickedId) {
    if (modeler.HasSelection()) {
        GeoBer selected = SelectionRegion(modeler);
        if (HasOutline(selected))
            return selected;
    }
    GObject* object = PickedObject(modeler, pickedId);
    return object ? object->GetRegion() : GeoBer(gUnitZ);
}

void StartOperatorTool(GKernova& modeler, ToolMode mode, CreationToolStarter self, bool linkHint) {
    BeginCreationTool(modeler, mode, self);
    if (linkHint && FormObjectMode(modeler))
        modeler.View().SetLinkMarks(true);
    modeler.View().SetCatchFactor(2.0);
}

// Builds the operator on the object (`make`, with the object or a link to it) and puts it where
// the object stood, or adds it. Null when the operator refused the object, which then stays
// where it was, with a message.
template <class Make> GObject* PlaceOperatorOn(GKernova& modeler, GObject& object, bool link, Make make) {
    OperandPlacement placement(modeler, object, link);
    std::unique_ptr<GOperator> op = make(placement.Operand());
    if (!placement.TakenBy(*op)) {
        placement.Cancel();
        modeler.ReportError(0, std::string(gTextOperandRefused.Text()));
        return nullptr;
    }
    return placement.Finish(OperatorOrPlainArea(modeler, std::move(op)));
}

// Builds the operator on the run's operand and puts it into the model, as one change: on the
// union of the selection when the selection has an outline, else on the remembered object
// through the operand placement. `make` builds the operator on an operand (null for none). False
// when the operator refused the object, which then stays where it was.
template <class Make> bool CreateOnOperand(GKernova& modeler, const ModifyOperatorRun& run, Make make) {
    modeler.BeginChange();
    GObject* object = nullptr;
    if (modeler.HasSelection() && HasOutline(SelectionRegion(modeler))) {
        // The selection becomes one union operand, which then stands for the picked object.
        object = modeler.AddObject(std::make_unique<GOpAdd>(modeler.Selection(), ""));
        modeler.ClearSelection();
    } else {
        object = modeler.FindObjectById(run.operandId);
    }
    return object && PlaceOperatorOn(modeler, *object, run.link, make);
}

// ---- Thicken ------------------------------------------------------------------------------------

// The signed distance of the cursor from the operand (negative on or inside it), or the fixed
// value; the outline grown by it, rebuilt only when the cursor, the value or the corners changed.
// Shows or takes the value; true when the preview must be rebuilt for what decides it (the
// cursor, the value, the corner mode), which is then recorded.
bool TakeValueForPreview(ModifyOperatorRun& run, GKernova& modeler, const GeoVec3& cursor, double& d,
                         bool sharp) {
    ShowOrTake(modeler, kOperatorValueField, d);
    gOperatorToolValue = d;
    if (GeoVec3Equal(cursor, run.previewCursor) && d == run.previewValue && sharp == run.previewSharp)
        return false;
    run.previewCursor = cursor;
    run.previewValue = d;
    run.previewSharp = sharp;
    return true;
}

void UpdateThicken(ModifyOperatorRun& run, GKernova& modeler, const GeoVec3& cursor, bool sharp) {
    double d = GeoBerDistanceTo(run.region, cursor);
    if (run.region.PointSide(cursor) >= 0)
        d = -d;
    if (!TakeValueForPreview(run, modeler, cursor, d, sharp))
        return;
    const GeoOffsetEngineResult grown = GeoBerOffsetRegion(run.region, -d, sharp ? 1 : 0);
    run.preview = grown.IsComplete() ? grown.region : GeoBer(gUnitZ);
    ++run.rebuilds;
}

void CreateThicken(ModifyOperatorRun& run, GKernova& modeler, const GeoVec3&) {
    const bool sharp = ShiftHeld(modeler);
    const double thickness = gOperatorToolValue;
    CreateOnOperand(modeler, run, [&](GObject* operand) {
        return std::make_unique<GOpThick>(operand, thickness, sharp, "");
    });
    modeler.View().EndTool();
}

// ---- Wall ---------------------------------------------------------------------------------------

// A closed operand grows as the thicken preview shows; along an open path the band runs from
// the path to the cursor's distance on the cursor's side.
void UpdateWall(ModifyOperatorRun& run, GKernova& modeler, const GeoVec3& cursor, bool sharp) {
    if (HasOutline(run.region)) {
        UpdateThicken(run, modeler, cursor, sharp);
        return;
    }
    double d = run.segment.DistanceTo(cursor);
    if (!TakeValueForPreview(run, modeler, cursor, d, sharp))
        return;
    const bool right = run.segment.SideOfPoint(cursor) < 0;
    const GeoBoolResult band = GeoSegBandRegion(run.segment, sharp ? 1 : 0, 0, right ? -std::fabs(d) : 0.0,
                                                right ? 0.0 : std::fabs(d));
    run.preview = band.report.IsComplete() ? band.region : GeoBer(gUnitZ);
    ++run.rebuilds;
}

bool HasWallOperand(const ModifyOperatorRun& run) {
    return HasOutline(run.region) || run.segment.IsValid();
}

void CreateWall(ModifyOperatorRun& run, GKernova& modeler, const GeoVec3& click) {
    const bool sharp = ShiftHeld(modeler);
    const double thickness = std::fabs(gOperatorToolValue);
    const int side = HasOutline(run.region) ? run.region.PointSide(click) : run.segment.SideOfPoint(click);
    CreateOnOperand(modeler, run, [&](GObject* operand) {
        return std::make_unique<GOpWall>(thickness, operand, side, sharp, "");
    });
    modeler.View().EndTool();
}

// Picks the operand: true when it has an outline (or, for the wall, a contour).
bool PickThickenOperand(ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input) {
    run.region = OperandRegion(modeler, input.objectId);
    return HasOutline(run.region);
}

bool PickWallOperand(ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input) {
    if (modeler.HasSelection()) {
        run.region = SelectionRegion(modeler);
    } else if (GObject* object = PickedObject(modeler, input.objectId)) {
        run.region = object->GetRegion();
    }
    const GeoSeg nearest = GeoBerNearestSegment(run.region, input.position).segment;
    run.segment = nearest.IsValid() ? GeoSegApproximateArcs(nearest, gArcFitTolerance) : GeoSeg();
    return HasWallOperand(run);
}

// What distinguishes the thicken and the wall tool; both take the operand, then the value.
struct GrowTool {
    bool (*pick)(ModifyOperatorRun&, GKernova&, const InputPoint&);
    bool (*hasOperand)(const ModifyOperatorRun&);
    void (*update)(ModifyOperatorRun&, GKernova&, const GeoVec3&, bool sharp);
    void (*create)(ModifyOperatorRun&, GKernova&, const GeoVec3& click);
};

bool HasThickenOperand(const ModifyOperatorRun& run) {
    return HasOutline(run.region);
}

constexpr GrowTool kThicken{PickThickenOperand, HasThickenOperand, UpdateThicken, CreateThicken};
constexpr GrowTool kWall{PickWallOperand, HasWallOperand, UpdateWall, CreateWall};

void GrowEvent(const GrowTool& tool, ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input,
               int click, ToolClick replay) {
    const bool fixed = FieldFixed(input.values, kOperatorValueField);
    if (replay == ToolClick::Replay) {
        if (fixed)
            gOperatorToolValue = FieldValue(input.values, kOperatorValueField);
        if (click == 2 || (click == 1 && fixed && tool.hasOperand(run)))
            tool.create(run, modeler, input.position);
        return;
    }
    if (click == 1) {
        run.operandId = input.objectId;
        run.link = ModifierHeld(modeler, kModifierShift | kModifierCtrl);
        if (!tool.pick(run, modeler, input)) {
            modeler.View().EndTool();
            return;
        }
        modeler.View().ShowPrompt(std::string(gTextCommandDistance.Text()));
        modeler.SetPickFilter(kPickAnyGeometry, 0);
        modeler.View().SetCatchFactor(1.0);
        if (fixed) {
            gOperatorToolValue = FieldValue(input.values, kOperatorValueField);
            tool.create(run, modeler, input.position);
        }
        return;
    }
    if (click == 2) {
        tool.update(run, modeler, input.position, ShiftHeld(modeler));
        tool.create(run, modeler, input.position);
    }
}

// ---- Scale --------------------------------------------------------------------------------------

// The ratio of the cursor's distance from the fixed point to the reference point's; the fixed
// value when the field is set.
double ScaleRatio(const ModifyOperatorRun& run, GKernova& modeler, const GeoVec3& cursor) {
    double ratio = GeoVec3Distance(cursor, run.fixPoint) / GeoVec3Distance(run.refPoint, run.fixPoint);
    ShowOrTake(modeler, kOperatorValueField, ratio);
    return ratio;
}

void CreateScale(ModifyOperatorRun& run, GKernova& modeler) {
    const double ratio = gOperatorToolValue;
    const GeoVec3 fix = run.fixPoint;
    CreateOnOperand(modeler, run, [&](GObject* operand) {
        auto op = std::make_unique<GOpScale>(operand, nullptr, ratio, "");
        auto centre = std::make_unique<GPoint>(fix, "");
        centre->NewId(false);
        op->AppendOperand(std::move(centre));
        op->SetModified(true);
        return op;
    });
    modeler.EvaluateAndRefresh();
    // The fixed point stays: further outlines are scaled about it.
    run.region = GeoBer(gUnitZ);
    run.refPoint = gUndefinedPoint;
    run.operandId = 0;
    modeler.View().SetCatchFactor(2.0);
    modeler.SetPickFilter(kPickOutlines, 0);
    modeler.View().ShowPrompt(std::string(gTextOutlineFirst.Text()));
}

void ScaleEvent(ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input, int click,
                ToolClick replay) {
    const bool fixed = FieldFixed(input.values, kOperatorValueField);
    if (replay == ToolClick::Replay && fixed)
        gOperatorToolValue = FieldValue(input.values, kOperatorValueField);
    if (click == 1 && replay == ToolClick::New) {
        run.fixPoint = input.position;
        modeler.SetPickFilter(kPickOutlines, 0);
        modeler.View().ShowPrompt(std::string(gTextOutlineFirst.Text()));
        return;
    }
    if (click < 2 || replay == ToolClick::Replay)
        return;
    if (!HasOutline(run.region)) {
        modeler.View().SetCatchFactor(1.0);
        run.operandId = input.objectId;
        run.link = ModifierHeld(modeler, kModifierShift | kModifierCtrl);
        if (!modeler.HasSelection() && !modeler.FindObjectById(input.objectId)) {
            modeler.View().EndTool();
            return;
        }
        run.region = OperandRegion(modeler, input.objectId);
        if (!HasOutline(run.region))
            return;
        if (!fixed && GeoVec3Distance(input.position, run.fixPoint) <= gTolerance) {
            // No distance to measure the ratio by: the click is refused, the operand not taken.
            run.region = GeoBer(gUnitZ);
            run.operandId = 0;
            modeler.ReportError(0, std::string(gTextScaleOnFixedPoint.Text()));
            return;
        }
        run.refPoint = input.position;
        if (!fixed) {
            modeler.SetPickFilter(kPickAnyGeometry, 0);
            modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
            return;
        }
        gOperatorToolValue = FieldValue(input.values, kOperatorValueField);
        CreateScale(run, modeler);
        return;
    }
    gOperatorToolValue = ScaleRatio(run, modeler, input.position);
    CreateScale(run, modeler);
}

void ScalePreview(ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device)
        return;
    const GPen saved = device->GetPen();
    GDeviceSwapKindPen(*device, kPointSymbolKind);
    const bool haveFix = GeoVec3IsValid(run.fixPoint);
    device->DrawPointSymbol(haveFix ? run.fixPoint : input.position);
    if (haveFix && HasOutline(run.region) && GeoVec3IsValid(run.refPoint)) {
        gOperatorToolValue = ScaleRatio(run, modeler, input.position);
        GeoBer scaled = run.region;
        scaled.ScaleAbout(run.fixPoint, gOperatorToolValue);
        GDeviceSwapKindPen(*device, kPreviewKind);
        DrawRegionPreview(*device, scaled);
    }
    device->SwapPen(saved);
}

// ---- Fillets ------------------------------------------------------------------------------------

// The radius a corner pick gives: the cursor's distance from the corner times 0.707, about the
// radius whose arc passes near the cursor when the cursor lies on the corner's bisector.
constexpr double kCornerDistanceToRadius = 0.707;
constexpr int kCornerMarkKind = 3;
constexpr int kUnchangedPreviewKind = 11;
constexpr int kHoverBold = 3;
constexpr int kHoverHidden = 0;

// The radii the user fixed (-1 for a free field); any fixed radius makes every click round.
struct FilletRadii {
    double individual = -1.0;
    double convex = -1.0;
    double concave = -1.0;
    bool anyFixed = false;
};

FilletRadii FixedRadii(const ToolValues& values) {
    FilletRadii radii;
    const auto take = [&](int field, double& radius) {
        if (!FieldFixed(values, field))
            return;
        radius = FieldValue(values, field);
        radii.anyFixed = true;
    };
    take(kFilletIndividualField, radii.individual);
    take(kFilletConvexField, radii.convex);
    take(kFilletConcaveField, radii.concave);
    return radii;
}

// A fillet operator with the radii on the operand, with a corner point operand on its outline
// nearest `corner`.
std::unique_ptr<GOperator> FilletWithCorner(const FilletRadii& radii, GObject* operand,
                                            const GeoVec3& corner) {
    auto op = std::make_unique<GOpFillet>(radii.convex, radii.concave, radii.individual, operand, "");
    const GeoBer& outline = op->GetRegion();
    auto point = std::make_unique<GPoint>(outline.Count() > 0 ? outline.ClosestPoint(corner) : corner, "");
    point->NewId(false);
    op->AppendOperand(std::move(point));
    op->SetModified(true);
    return op;
}

// The fillet operator the click is on: the object itself or the operator it belongs to.
GOpFillet* FilletOperatorAt(GObject& object) {
    GObject* top = GObjectRigidTop(&object);
    return dynamic_cast<GOpFillet*>(top ? top : &object);
}

void DrawFilletPreview(GDevice& device, const GeoBer& rounded, const GeoBer& operand, const GeoVec3& mark) {
    const GPen saved = device.GetPen();
    const bool usable = HasOutline(rounded);
    GDeviceSetPreviewPen(device, usable ? kPreviewKind : kUnchangedPreviewKind);
    DrawRegionPreview(device, usable ? rounded : operand);
    if (GeoVec3IsValid(mark)) {
        GDeviceSetPreviewPen(device, kCornerMarkKind);
        device.DrawMarker(mark);
    }
    device.SwapPen(saved);
}

// The individual radius of the picked corner from the cursor (or the fixed field).
double CornerRadius(const FilletOperatorRun& run, GKernova& modeler, const GeoVec3& cursor) {
    double radius = kCornerDistanceToRadius * GeoVec3Distance(run.refPoint, cursor);
    ShowOrTake(modeler, kFilletIndividualField, radius);
    gOperatorToolValue = radius;
    return radius;
}

void CornerPreview(FilletOperatorRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device || run.region.Count() == 0 || !GeoVec3IsValid(run.refPoint))
        return;
    GeoBer rounded = run.region;
    GeoBerFilletAtPoint(rounded, run.refPoint, CornerRadius(run, modeler, input.position));
    DrawFilletPreview(*device, rounded, run.region, run.refPoint);
}

// With fixed radii: the outline under the cursor as a click would round it.
void RoundingPreview(FilletOperatorRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    const FilletRadii radii = FixedRadii(input.values);
    GObject* object = device && radii.anyFixed ? PickedObject(modeler, input.objectId) : nullptr;
    run.region = object ? object->GetRegion() : GeoBer(gUnitZ);
    if (!HasOutline(run.region))
        return;
    GeoBer rounded = run.region;
    GOpFilletRoundCorners(rounded, radii.convex, radii.concave);
    if (radii.individual > 0.0) {
        run.refPoint = input.position;
        GeoBerFilletAtPoint(rounded, run.refPoint, radii.individual);
    }
    DrawFilletPreview(*device, rounded, run.region, run.refPoint);
}

// Without fixed radii, the first click picks the outline and its corner.
void PickCorner(FilletOperatorRun& run, GKernova& modeler, const InputPoint& input) {
    GObject* object = PickedObject(modeler, input.objectId);
    if (!object) {
        modeler.View().EndTool();
        return;
    }
    run.operandId = input.objectId;
    run.link = ModifierHeld(modeler, kModifierShift | kModifierCtrl);
    run.region = object->GetRegion();
    run.refPoint = input.position;
    modeler.View().ShowPrompt(std::string(gTextCommandDistance.Text()));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        modeler.View().ToolState<FilletOperatorRun>(),
        [](const std::shared_ptr<FilletOperatorRun>& state, GKernova& m, const InputPoint& cursor,
           GDevice* device) { CornerPreview(*state, m, cursor, device); }));
    modeler.View().SetHoverDrawMode(kHoverHidden);
    modeler.View().SetCatchFactor(1.0);
}

// The second click rounds the picked corner with the radius it gives; that radius becomes the
// fixed individual radius of the restarted tool, whose clicks then add corners.
void RoundPickedCorner(FilletOperatorRun& run, GKernova& modeler, const GeoVec3& click) {
    FilletRadii radii;
    radii.individual = CornerRadius(run, modeler, click);
    modeler.BeginChange();
    GObject* object = modeler.FindObjectById(run.operandId);
    const GeoVec3 corner = run.refPoint;
    if (!object || !PlaceOperatorOn(modeler, *object, run.link, [&](GObject* operand) {
            return FilletWithCorner(radii, operand, corner);
        })) {
        modeler.View().EndTool();
        return;
    }
    modeler.EvaluateAndRefresh();
    ToolValues& values = modeler.View().CurrentToolValues();
    values.lock[kFilletIndividualField - 1] = 1;
    values.value[kFilletIndividualField - 1] = radii.individual;
    modeler.View().EndToolWithMode(ToolMode::Repeat);
    modeler.View().SetHoverDrawMode(kHoverHidden);
}

// With fixed radii: the click adds its corner to the fillet operator it is on when that has the
// same individual radius, else wraps the outline in a new fillet operator of the radii.
void RoundAtClick(const FilletOperatorRun& run, GKernova& modeler, const InputPoint& input,
                  const FilletRadii& radii) {
    const uint64_t id = run.operandId != 0 ? run.operandId : input.objectId;
    if (id == 0)
        return;
    modeler.BeginChange();
    GObject* object = PickedObject(modeler, id);
    if (!object) {
        modeler.View().EndTool();
        return;
    }
    GOpFillet* fillet = FilletOperatorAt(*object);
    if (fillet && std::fabs(fillet->RadiusIndividual() - radii.individual) <= 0.01 * gTolerance) {
        auto point = std::make_unique<GPoint>(fillet->GetRegion().ClosestPoint(input.position), "");
        point->NewId(false);
        fillet->AppendOperand(std::move(point));
        fillet->SetModified(true);
    } else if (!PlaceOperatorOn(
                   modeler, *object, ModifierHeld(modeler, kModifierShift | kModifierCtrl),
                   [&](GObject* operand) { return FilletWithCorner(radii, operand, input.position); })) {
        return;
    }
    modeler.SetModified(true);
    modeler.EvaluateAndRefresh();
    modeler.View().EndToolWithMode(ToolMode::Repeat);
    modeler.View().SetHoverDrawMode(kHoverHidden);
}

void FilletEvent(FilletOperatorRun& run, GKernova& modeler, const InputPoint& input, int click,
                 ToolClick replay) {
    const FilletRadii radii = FixedRadii(input.values);
    if (radii.anyFixed) {
        if (click >= 1 || replay == ToolClick::Replay)
            RoundAtClick(run, modeler, input, radii);
        return;
    }
    if (replay == ToolClick::Replay)
        return;
    if (click == 1)
        PickCorner(run, modeler, input);
    else if (click == 2)
        RoundPickedCorner(run, modeler, input.position);
}

// ---- Extract ------------------------------------------------------------------------------------

void ExtractEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (click != 1 || replay == ToolClick::Replay)
        return;
    modeler.BeginChange();
    std::string name;
    if (GObject* picked = modeler.FindObjectById(input.objectId))
        name = picked->Name() + "->E" + std::to_string(modeler.DocumentToolMemory<ExtractNumbering>().next++);
    auto op = std::make_unique<GOpExtract>(input.objectId, nullptr, name);
    auto reference = std::make_unique<GPoint>(input.position, "");
    reference->NewId(false);
    op->AppendOperand(std::move(reference));
    GeoAxes placement = GeoAxesInitIdentity();
    placement.origin = input.position;
    op->SetPlacement(placement);
    modeler.AddObject(OperatorOrPlainArea(modeler, std::move(op)));
    modeler.View().EndTool();
}

// The contour of the object under the cursor that the click would extract: the one nearest the
// cursor.
void ExtractPreview(GKernova& modeler, const InputPoint& input, GDevice* device) {
    GObject* object = device ? PickedObject(modeler, input.objectId) : nullptr;
    if (!object)
        return;
    const GeoSeg nearest = GeoBerNearestSegment(object->GetRegion(), input.position).segment;
    if (!nearest.IsValid())
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, kPreviewKind);
    device->DrawSegment(nearest);
    device->SwapPen(saved);
}

} // namespace

void ThickenPreview(ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!HasOutline(run.region) || !device)
        return;
    UpdateThicken(run, modeler, input.position, ShiftHeld(modeler));
    DrawOperatorPreview(*device, run.preview);
}

void StartThickenTool(GKernova& modeler, ToolMode mode) {
    StartOperatorTool(modeler, mode, StartThickenTool, true);
    const std::shared_ptr<ModifyOperatorRun> run = modeler.View().MakeToolState<ModifyOperatorRun>();
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericDistance.Text()), -1, gLastToolDistance}}));
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<ModifyOperatorRun>& state, GKernova& m, const InputPoint& input,
                int click, ToolClick replay) { GrowEvent(kThicken, *state, m, input, click, replay); }));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<ModifyOperatorRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { ThickenPreview(*state, m, input, device); }));
    modeler.View().SetHoverDrawMode(3);
    modeler.SetPickFilter(kPickOutlines, 0);
    modeler.View().ShowPrompt(std::string(gTextOutlineFirst.Text()));
}

void StartWallTool(GKernova& modeler, ToolMode mode) {
    StartOperatorTool(modeler, mode, StartWallTool, true);
    const std::shared_ptr<ModifyOperatorRun> run = modeler.View().MakeToolState<ModifyOperatorRun>();
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericDistance.Text()), 1, gLastToolDistance}}));
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<ModifyOperatorRun>& state, GKernova& m, const InputPoint& input,
                int click, ToolClick replay) { GrowEvent(kWall, *state, m, input, click, replay); }));
    modeler.View().SetToolPreviewCallback(
        ToolStateCallback(run, [](const std::shared_ptr<ModifyOperatorRun>& state, GKernova& m,
                                  const InputPoint& input, GDevice* device) {
            if (!HasWallOperand(*state) || !device)
                return;
            UpdateWall(*state, m, input.position, ShiftHeld(m));
            DrawOperatorPreview(*device, state->preview);
        }));
    modeler.View().SetHoverDrawMode(3);
    modeler.SetPickFilter(kWallPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextOutlineFirst.Text()));
}

void StartFilletOperatorTool(GKernova& modeler, ToolMode mode) {
    StartOperatorTool(modeler, mode, StartFilletOperatorTool, true);
    const std::shared_ptr<FilletOperatorRun> run = modeler.View().MakeToolState<FilletOperatorRun>();
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericRadIndivid.Text()), 1, gFilletRadius},
                          {0, std::string(gTextNumericRadConvex.Text()), 1, gFilletRadius},
                          {0, std::string(gTextNumericRadConcave.Text()), 1, gFilletRadius}}));
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<FilletOperatorRun>& state, GKernova& m, const InputPoint& input,
                int click, ToolClick replay) { FilletEvent(*state, m, input, click, replay); }));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<FilletOperatorRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { RoundingPreview(*state, m, input, device); }));
    modeler.View().SetHoverDrawMode(kHoverBold);
    modeler.SetPickFilter(kPickOutlines, 0);
    modeler.View().ShowPrompt(std::string(gTextOutlineFirst.Text()));
}

void StartScaleOperatorTool(GKernova& modeler, ToolMode mode) {
    StartOperatorTool(modeler, mode, StartScaleOperatorTool, true);
    const std::shared_ptr<ModifyOperatorRun> run = modeler.View().MakeToolState<ModifyOperatorRun>();
    modeler.View().SetToolValues(ToolValues::Make({{0, std::string(gTextNumericRatio.Text()), 1, 1.0}}));
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<ModifyOperatorRun>& state, GKernova& m, const InputPoint& input,
                int click, ToolClick replay) { ScaleEvent(*state, m, input, click, replay); }));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<ModifyOperatorRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { ScalePreview(*state, m, input, device); }));
    modeler.View().SetHoverDrawMode(3);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandFixpos.Text()));
}

void StartExtractTool(GKernova& modeler, ToolMode mode) {
    StartOperatorTool(modeler, mode, StartExtractTool, false);
    modeler.View().SetToolEventCallback(
        [](GKernova& m, const InputPoint& input, int click, ToolClick replay) {
            return ExtractEvent(m, input, click, replay);
        });
    modeler.View().SetToolPreviewCallback(ExtractPreview);
    modeler.View().SetHoverDrawMode(5);
    modeler.SetPickFilter(kPickOutlinesAndPaths, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}
