// The linear and rotary pattern tools.
#include "tools/PatternTools.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "kernel/GeoGrd.h"
#include "model/GDevice.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GRasterDevice.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "modeler/GClipboard.h"
#include "shapes/FormLimits.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpRotPatt.h"
#include "tools/BooleanTools.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolsLibraryTexts.h"

constinit const AppString gTextPatternRefused{
    13772, "Das Objekt kann nicht Operand eines Musters sein; es bleibt unverändert.",
    "The object cannot be the operand of a pattern; it stays as it is."};

namespace {

constexpr uint32_t kAnyObjectPickMask = 0x1FFFF800u;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr int kArrowKind = 4;
constexpr int kCopyPreviewKind = 10;
constexpr int kCentreKind = 9;
// A step that collapses in the preview is shown as this one along X.
constexpr GeoVec3 kFallbackStep{10.0, 0.0, 0.0};

using PatternEvent = std::function<void(GKernova&, const InputPoint&, int, ToolClick)>;

// The values dialog: confirmed, the values are stored and the event runs again as a replay of
// the same click with them (true); cancelled, false.
bool AskValuesAndReplay(GKernova& modeler, const InputPoint& input, int click, const PatternEvent& event) {
    ToolValues edited = modeler.View().CurrentToolValues();
    if (!modeler.PromptValues(edited))
        return false;
    modeler.View().CurrentToolValues().StoreEntered(edited);
    InputPoint again = input;
    again.values = modeler.View().CurrentToolValues();
    event(modeler, again, click, ToolClick::Replay);
    return true;
}

// The typed count, refused with a message above the cap of created objects (-1).
int TypedCount(GKernova& modeler, const ToolValues& values) {
    int count = 0;
    if (!TakeToolCount(modeler, gTextNumericCopys.Text(), FieldValue(values, kPatternCountField), count))
        return -1;
    return count;
}

void SetObjectPickFilter(GKernova& modeler) {
    modeler.SetPickFilter(FormObjectMode(modeler) ? kPickOutlines : kAnyObjectPickMask, 0);
}

// The selection as one union operand with its own id (its members keep theirs).
std::unique_ptr<GObject> SelectionUnion(GKernova& modeler) {
    GOpAdd united(modeler.Selection(), "");
    modeler.ClearSelection();
    return WithOwnId(united);
}

std::unique_ptr<GObject> WithNewId(std::unique_ptr<GObject> object) {
    object->NewId(false);
    return object;
}

// A pattern operator on the clicked object: placed where the object stood (or on a link to it
// with Shift or Ctrl); an object the operator does not take stays where it was.
void PatternObjectAsOperator(GKernova& modeler, GObject& object,
                             const std::function<std::unique_ptr<GOperator>(GObject*)>& make) {
    OperandPlacement placement(modeler, object, ModifierHeld(modeler, kModifierShift | kModifierCtrl));
    std::unique_ptr<GOperator> op = make(placement.Operand());
    if (!placement.TakenBy(*op)) {
        placement.Cancel();
        modeler.ReportError(0, std::string(gTextPatternRefused.Text()));
        return;
    }
    placement.Finish(WithOwnId(*op));
}

// Copies of the selection, each made from the last one and moved on by `step`; the selection
// ends on the last copies.
void CopySelectionRepeatedly(GKernova& modeler, int count, const std::function<void(GObject&)>& step) {
    for (int i = 0; i < count; ++i) {
        GClipboard duplicate;
        duplicate.Copy(modeler);
        duplicate.Paste(modeler);
        step(modeler.Selection());
    }
}

// Copies of the object's rigid top with new names, each made from the last one.
void CopyObjectRepeatedly(GKernova& modeler, GObject& object, int count,
                          const std::function<void(GObject&)>& step) {
    GObject* top = GObjectRigidTop(&object);
    GObject* source = top ? top : &object;
    for (int i = 0; i < count && source; ++i) {
        std::unique_ptr<GObject> copy = source->CloneWithNewId(true);
        if (!copy)
            return;
        step(*copy);
        source = modeler.AddObject(std::move(copy));
    }
}

// ---- Previews -----------------------------------------------------------------------------------

// The count of copies the preview shows: the whole number of field 1; none above the cap of
// created objects, which a click would refuse.
int PreviewCount(const ToolValues& values) {
    const double count = std::round(std::fabs(FieldValue(values, kPatternCountField)));
    return count <= static_cast<double>(kMaxCreatedCount) ? static_cast<int>(count) : 0;
}

// The step arrow from `from` to `tip`: the shaft and two barbs one mark unit long, a quarter of
// that to each side.
void DrawStepArrow(GDevice& device, const GeoVec3& from, const GeoVec3& tip) {
    if (!GeoVec3IsValid(from) || !GeoVec3IsValid(tip) || GeoVec3Equal(from, tip))
        return;
    const GeoVec3 h = GeoVec3Normalized(tip - from) * device.GetMarkUnit();
    const GeoVec3 m = GeoVec3{h.y, -h.x, 0.0} * 0.25;
    const GPen saved = device.GetPen();
    GDeviceSetPreviewPen(device, kArrowKind);
    device.DrawLine(from, tip);
    device.DrawLine(tip - h + m, tip);
    device.DrawLine(tip - h - m, tip);
    device.SwapPen(saved);
}

// The copies a click on the hovered object would make, each stepped on from the last: in
// form-object mode the operand's outline (the union of the selection, else the hovered object's
// rigid top) in the operator preview pen; otherwise the objects themselves (the selected ones,
// else the hovered object's rigid top). Nothing when no object is under the cursor.
void DrawPatternCopies(GKernova& modeler, const InputPoint& input, GDevice& device, int count,
                       const std::function<void(GeoBer&)>& stepRegion,
                       const std::function<void(GObject&)>& stepObject) {
    GObject* hovered = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!hovered || count <= 0)
        return;
    const GPen saved = device.GetPen();
    if (FormObjectMode(modeler)) {
        uint64_t usedId = 0;
        GeoBer region = modeler.HasSelection() ? SelectionRegion(modeler) : RigidTopRegion(*hovered, usedId);
        GDeviceSwapKindPen(device, kCopyPreviewKind);
        for (int i = 0; i < count; ++i) {
            stepRegion(region);
            DrawRegionPreview(device, region);
        }
        device.SwapPen(saved);
        return;
    }
    std::vector<GObject*> sources;
    if (modeler.HasSelection()) {
        for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next())
            if (auto* selection = dynamic_cast<GSelection*>(entry); selection && selection->Target())
                sources.push_back(selection->Target());
    } else {
        GObject* top = GObjectRigidTop(hovered);
        sources.push_back(top ? top : hovered);
    }
    for (GObject* source : sources) {
        std::unique_ptr<GObject> copy = source->Clone();
        if (!copy)
            continue;
        copy->SetFlags(GOF_FIXED, false); // a fixed source's copies are shown where they will be
        for (int i = 0; i < count; ++i) {
            stepObject(*copy);
            copy->Draw(device);
        }
    }
    device.SwapPen(saved);
}

// Before the first point: the arrow of a step already fixed, from the cursor.
void LinearStartPreview(PatternRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    run.first = input.position;
    if (GeoVec3IsValid(run.second) && GeoVec3Equal(run.second, run.first))
        run.second = run.first + kFallbackStep;
    if (device)
        DrawStepArrow(*device, run.first, run.second);
}

void SyncLinearValues(PatternRun& run, GKernova& modeler);

// After the first point: the step to the cursor (or as the fixed values give it).
void LinearDirectionPreview(PatternRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    run.second = input.position;
    SyncLinearValues(run, modeler);
    if (GeoVec3Equal(run.second, run.first))
        run.second = input.position + kFallbackStep;
    if (device)
        DrawStepArrow(*device, run.first, run.second);
}

// The step known: its arrow and the copies of the object under the cursor.
void LinearCopiesPreview(PatternRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device)
        return;
    DrawStepArrow(*device, run.first, run.second);
    const GeoVec3 step = run.second - run.first;
    DrawPatternCopies(
        modeler, input, *device, PreviewCount(input.values), [&](GeoBer& region) { region.Translate(step); },
        [&](GObject& copy) { copy.Move(step); });
}

// The centre symbol and the copies of the object under the cursor, turned step by step.
void RotaryCopiesPreview(PatternRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device || !GeoVec3IsValid(run.first))
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, kCentreKind);
    device->DrawPointSymbol(run.first);
    device->SwapPen(saved);
    const GeoGrd axis(run.first, gUnitZ);
    const double step = FieldValue(input.values, kPatternAngleField) * kRadiansPerDegree;
    DrawPatternCopies(
        modeler, input, *device, PreviewCount(input.values),
        [&](GeoBer& region) { GeoBerRotateAboutAxis(region, step, axis); },
        [&](GObject& copy) { copy.Rotate(axis, step); });
}

using PatternPreview = void (*)(PatternRun&, GKernova&, const InputPoint&, GDevice*);

void InstallPatternPreview(GKernova& modeler, PatternPreview preview) {
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        modeler.View().ToolState<PatternRun>(),
        [preview](const std::shared_ptr<PatternRun>& state, GKernova& m, const InputPoint& input,
                  GDevice* device) { preview(*state, m, input, device); }));
}

// ---- Linear -------------------------------------------------------------------------------------

bool Differ(const GeoVec3& a, const GeoVec3& b) {
    return GeoVec3IsValid(a) && GeoVec3IsValid(b) && !GeoVec3Equal(a, b);
}

// Brings the second point, the direction angle and the length of the step into agreement: a
// fixed field replaces what the points give, a free one shows it.
void SyncLinearValues(PatternRun& run, GKernova& modeler) {
    double angle = 0.0;
    double distance = 0.0;
    const GeoVec3 step = run.second - run.first;
    if (Differ(run.first, run.second)) {
        angle = GeoVec3AngleXY(step);
        distance = GeoVec3Length(step);
    }
    double degrees = angle / kRadiansPerDegree;
    ShowOrTake(modeler, kPatternAngleField, degrees);
    ShowOrTake(modeler, kPatternDistanceField, distance);
    angle = degrees * kRadiansPerDegree;
    if (GeoVec3IsValid(run.first))
        run.second = run.first + GeoVec3{std::cos(angle), std::sin(angle), 0.0} * distance;
}

void LinearEvent(PatternRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay);

PatternEvent LinearReplay(const std::shared_ptr<PatternRun>& run) {
    return [run](GKernova& m, const InputPoint& input, int click, ToolClick replay) {
        return LinearEvent(*run, m, input, click, replay);
    };
}

void LinearEvent(PatternRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const bool stepFixed = FieldLock(input.values, kPatternAngleField) == 1 &&
                           FieldLock(input.values, kPatternDistanceField) == 1;
    if (replay == ToolClick::New && click == 2 && !stepFixed && GeoVec3IsValid(run.first))
        run.second = input.position; // the direction preview follows the cursor up to this click
    const bool stepKnown = stepFixed || Differ(run.first, run.second);
    if (replay == ToolClick::Replay) {
        const int typed = TypedCount(modeler, input.values);
        if (typed < 0)
            return; // refused: the count stays as it was
        run.count = typed;
    }
    if (!stepKnown) {
        if (click != 1 || replay == ToolClick::Replay)
            return;
        run.first = input.position;
        GEditGuideContext context{&modeler, nullptr, run.first};
        modeler.AddGuidesAtInput(context);
        InstallPatternPreview(modeler, LinearDirectionPreview);
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
        return;
    }
    if (!GeoVec3IsValid(run.first))
        run.first = input.position;
    SyncLinearValues(run, modeler);
    if (run.count == 0 && replay == ToolClick::New &&
        AskValuesAndReplay(modeler, input, click, LinearReplay(modeler.View().ToolState<PatternRun>())))
        return;
    SetObjectPickFilter(modeler);
    InstallPatternPreview(modeler, LinearCopiesPreview);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
    const GeoVec3 step = run.second - run.first;
    if (modeler.HasSelection() && click <= 2) {
        if (run.count == 0)
            return;
        modeler.BeginChange();
        if (FormObjectMode(modeler)) {
            auto op = std::make_unique<GOpLinPatt>(nullptr, nullptr, run.count, "");
            op->AppendOperand(SelectionUnion(modeler));
            op->AppendOperand(WithNewId(std::make_unique<GLine>(run.first, run.second, "")));
            op->SetStep(step);
            modeler.AddObject(WithOwnId(*op));
        } else {
            CopySelectionRepeatedly(modeler, run.count, [&](GObject& copies) { copies.Move(step); });
        }
        modeler.SetModified(true);
        modeler.EvaluateAndRefresh();
        return;
    }
    if (click <= 2)
        return;
    GObject* object = modeler.FindObjectById(input.objectId);
    if (!object || run.count == 0) {
        modeler.EvaluateAndRefresh();
        return;
    }
    modeler.BeginChange();
    if (FormObjectMode(modeler)) {
        const PatternRun& state = run;
        PatternObjectAsOperator(modeler, *object, [&](GObject* operand) {
            auto op = std::make_unique<GOpLinPatt>(operand, nullptr, state.count, "");
            op->AppendOperand(WithNewId(std::make_unique<GLine>(state.first, state.second, "")));
            op->SetStep(step);
            return std::unique_ptr<GOperator>(std::move(op));
        });
    } else {
        CopyObjectRepeatedly(modeler, *object, run.count, [&](GObject& copy) { copy.Move(step); });
    }
    modeler.SetModified(true);
    modeler.EvaluateAndRefresh();
}

// ---- Rotary -------------------------------------------------------------------------------------

void RotaryEvent(PatternRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay);

bool StoreRotaryValues(PatternRun& run, GKernova& modeler, const ToolValues& values) {
    const int typed = TypedCount(modeler, values);
    if (typed < 0)
        return false;
    run.count = typed;
    run.angle = FieldValue(values, kPatternAngleField) * kRadiansPerDegree;
    return true;
}

void RotaryEvent(PatternRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::Replay) {
        StoreRotaryValues(run, modeler, input.values);
        return;
    }
    const GeoGrd axis(GeoVec3IsValid(run.first) ? run.first : input.position, gUnitZ);
    if (click == 1) {
        run.first = input.position;
        InstallPatternPreview(modeler, RotaryCopiesPreview);
        const GeoGrd centreAxis(run.first, gUnitZ);
        if (std::fabs(run.angle) >= 0.01 * gTolerance && run.count != 0) {
            if (!StoreRotaryValues(run, modeler, modeler.View().CurrentToolValues()))
                return;
            if (modeler.HasSelection()) {
                modeler.BeginChange();
                if (run.count == 0) {
                    modeler.Selection().Rotate(centreAxis, run.angle);
                } else if (FormObjectMode(modeler)) {
                    auto op = std::make_unique<GOpRotPatt>(nullptr, nullptr, run.angle,
                                                           static_cast<uint32_t>(run.count), "");
                    op->AppendOperand(SelectionUnion(modeler));
                    op->AppendOperand(WithNewId(std::make_unique<GPoint>(run.first, "")));
                    modeler.AddObject(WithOwnId(*op));
                } else {
                    CopySelectionRepeatedly(modeler, run.count,
                                            [&](GObject& copies) { copies.Rotate(centreAxis, run.angle); });
                }
                modeler.SetModified(true);
                modeler.EvaluateAndRefresh();
            }
            SetObjectPickFilter(modeler);
            modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
            return;
        }
        const std::shared_ptr<PatternRun> state = modeler.View().ToolState<PatternRun>();
        AskValuesAndReplay(modeler, input, 1,
                           [state](GKernova& m, const InputPoint& again, int c, ToolClick r) {
                               return RotaryEvent(*state, m, again, c, r);
                           });
        return;
    }
    GObject* object = modeler.FindObjectById(input.objectId);
    if (!object)
        return;
    modeler.BeginChange();
    if (run.count == 0) {
        GObject* top = GObjectRigidTop(object);
        (top ? top : object)->Rotate(axis, run.angle);
    } else if (FormObjectMode(modeler)) {
        const PatternRun& state = run;
        PatternObjectAsOperator(modeler, *object, [&](GObject* operand) {
            auto op = std::make_unique<GOpRotPatt>(operand, nullptr, state.angle,
                                                   static_cast<uint32_t>(state.count), "");
            op->AppendOperand(WithNewId(std::make_unique<GPoint>(state.first, "")));
            return std::unique_ptr<GOperator>(std::move(op));
        });
    } else {
        CopyObjectRepeatedly(modeler, *object, run.count,
                             [&](GObject& copy) { copy.Rotate(axis, run.angle); });
    }
    modeler.SetModified(true);
    modeler.EvaluateAndRefresh();
}

void StartPattern(GKernova& modeler, ToolMode mode, CreationToolStarter self) {
    modeler.View().StartTool(mode, self);
    if (FormObjectMode(modeler))
        modeler.View().SetLinkMarks(true);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
}

} // namespace

void StartLinearPatternTool(GKernova& modeler, ToolMode mode) {
    StartPattern(modeler, mode, StartLinearPatternTool);
    const std::shared_ptr<PatternRun> run = modeler.View().MakeToolState<PatternRun>();
    modeler.View().SetToolValues(ToolValues::Make({{2, std::string(gTextNumericCopys.Text()), 0, 3.0},
                                                   {0, std::string(gTextNumericAngle.Text()), -1, 90.0},
                                                   {0, std::string(gTextNumericDistance.Text()), 1, 0.0}}));
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<PatternRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick replay) { LinearEvent(*state, m, input, click, replay); }));
    InstallPatternPreview(modeler, LinearStartPreview);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

void StartRotaryPatternTool(GKernova& modeler, ToolMode mode) {
    StartPattern(modeler, mode, StartRotaryPatternTool);
    const std::shared_ptr<PatternRun> run = modeler.View().MakeToolState<PatternRun>();
    run->angle = std::numbers::pi / 2.0;
    modeler.View().SetToolValues(ToolValues::Make({{2, std::string(gTextNumericCopys.Text()), 0, 3.0},
                                                   {2, std::string(gTextNumericAngle.Text()), -1, 90.0}}));
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<PatternRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick replay) { RotaryEvent(*state, m, input, click, replay); }));
    modeler.View().ShowPrompt(std::string(gTextCommandRotcent.Text()));
}
