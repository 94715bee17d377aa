// The stepped-bore creation tools. Each tool has one update per input phase that derives its
// values from the cursor and applies the fixed tool values; the previews run it for the cursor
// and the event callbacks run it for the click, so a click creates exactly what its preview
// showed, whether or not a preview was drawn before it.
#include "tools/StepBoreTools.h"

#include <cmath>
#include <numbers>
#include <string>

#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/GTextFormat.h"
#include "model/ToolTexts.h"
#include "shapes/GStepBore.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"

GeoVec3 gStepToolFirstCentre;
GeoVec3 gStepToolSecondCentre;
double gStepToolAngle = 0.0;
double gStepToolDistance = 0.0;
double gStepToolInnerDiameter = 0.0;
double gStepToolOuterDiameter = 0.0;

namespace {

// The last radius point clicked and the last cursor position of the previews.
GeoVec3 gStepToolRadiusPoint;
GeoVec3 gStepToolCursor;

// Tool value fields of the two-centre tool, and the bits of the fixed ones.
constexpr int kSlotAngleField = 1;
constexpr int kSlotDistanceField = 2;
constexpr int kSlotInnerField = 3;
constexpr int kSlotOuterField = 4;
constexpr int kSlotAngleFixed = 1;
constexpr int kSlotDistanceFixed = 2;
constexpr int kSlotInnerFixed = 4;
constexpr int kSlotOuterFixed = 8;
constexpr int kSlotDiametersFixed = kSlotInnerFixed | kSlotOuterFixed;
constexpr int kSlotAllFixed = 15;
// Fields and bits of the one-centre tool.
constexpr int kBoreInnerField = 1;
constexpr int kBoreOuterField = 2;
constexpr int kBoreInnerFixed = 1;
constexpr int kBoreOuterFixed = 2;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// ---- Two centres ----------------------------------------------------------------------------

enum class SlotPhase { Start, Centre2, Radius1, Radius2 };

// The fixed values of the tool into the globals; returns their bits.
int TakeFixedSlotValues(GKernova& modeler) {
    const ToolValues& values = modeler.CurrentToolValues();
    int fixed = 0;
    const auto take = [&](int field, int bit, double& variable) {
        if (values.IsFree(field))
            return;
        variable = values.value[static_cast<size_t>(field - 1)];
        fixed |= bit;
    };
    take(kSlotAngleField, kSlotAngleFixed, gStepToolAngle);
    take(kSlotDistanceField, kSlotDistanceFixed, gStepToolDistance);
    take(kSlotInnerField, kSlotInnerFixed, gStepToolInnerDiameter);
    take(kSlotOuterField, kSlotOuterFixed, gStepToolOuterDiameter);
    return fixed;
}

// Free fields show the computed values, fixed ones replace them.
void ApplySlotLocks(GKernova& modeler) {
    modeler.SyncValue(kSlotAngleField, gStepToolAngle);
    modeler.SyncValue(kSlotDistanceField, gStepToolDistance);
    modeler.SyncValue(kSlotInnerField, gStepToolInnerDiameter);
    modeler.SyncValue(kSlotOuterField, gStepToolOuterDiameter);
}

// The second centre at the base line's angle and length from the first.
void PlaceSecondCentre() {
    const double angle = gStepToolAngle / kDegreesPerRadian;
    gStepToolSecondCentre =
        gStepToolFirstCentre + GeoVec3{std::cos(angle), std::sin(angle), 0.0} * gStepToolDistance;
}

// Twice the distance from the point to the base line: a diameter whose circle passes the point.
double DiameterToBaseLine(const GeoVec3& point) {
    return 2.0 * GeoSegMakeLine(gStepToolFirstCentre, gStepToolSecondCentre).DistanceTo(point);
}

void UpdateSlot(GKernova& modeler, SlotPhase phase, const GeoVec3& cursor) {
    gStepToolCursor = cursor;
    switch (phase) {
    case SlotPhase::Start:
        gStepToolFirstCentre = gStepToolSecondCentre = gStepToolRadiusPoint = cursor;
        gStepToolAngle = gStepToolDistance = 0.0;
        gStepToolInnerDiameter = gStepToolOuterDiameter = 0.0;
        break;
    case SlotPhase::Centre2: {
        gStepToolSecondCentre = gStepToolRadiusPoint = cursor;
        gStepToolInnerDiameter = gStepToolOuterDiameter = 0.0;
        const GeoVec3 d = cursor - gStepToolFirstCentre;
        gStepToolDistance = GeoVec3Length(d);
        // Straight down reads 270 degrees, not -90: the angle of a vertical line is taken
        // from the sign of its y.
        gStepToolAngle = GeoAngleOf(d.y, d.x) * kDegreesPerRadian;
        break;
    }
    case SlotPhase::Radius1:
        gStepToolInnerDiameter = gStepToolOuterDiameter = DiameterToBaseLine(cursor);
        break;
    case SlotPhase::Radius2:
        gStepToolOuterDiameter = DiameterToBaseLine(cursor);
        break;
    }
    ApplySlotLocks(modeler);
    PlaceSecondCentre();
}

void PreviewSlot(GKernova& modeler, SlotPhase phase, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    UpdateSlot(modeler, phase, input.position);
    if (device)
        StepBorePreviewDraw(gStepToolSecondCentre, gStepToolOuterDiameter / 2.0, gStepToolInnerDiameter / 2.0,
                            *device);
}

// The guide of a fixed angle or, failing that, of a fixed distance at the first centre.
void AddFixedValueGuide(GKernova& modeler, int fixed) {
    if (fixed & kSlotAngleFixed) {
        const double angle = gStepToolAngle / kDegreesPerRadian;
        const std::string label = FormatDouble(gStepToolAngle) + "\xC2\xB0";
        if (GGuideList* guides = modeler.EnsureGuideList())
            guides->AddStraight(gStepToolFirstCentre, GeoVec3{std::cos(angle), std::sin(angle), 0.0}, label);
        modeler.RefreshGuides();
    } else if (fixed & kSlotDistanceFixed) {
        modeler.AddGuideCircle(gStepToolDistance, gStepToolFirstCentre,
                               std::string(gTextNumericRadius.Text()) + FormatDouble(gStepToolDistance));
    }
}

bool BothDiametersVanish() {
    const double fine = GeoFineTolerance();
    return std::fabs(gStepToolInnerDiameter) < fine && std::fabs(gStepToolOuterDiameter) < fine;
}

// Adds the bore between the two centres as one change and ends the tool; nothing is made for
// coincident centres or without any diameter. True when the tool ended.
bool FinishSlot(GKernova& modeler, int click) {
    if (!GeoVec3Equal(gStepToolFirstCentre, gStepToolSecondCentre) && !BothDiametersVanish()) {
        GStepBore bore(gStepToolFirstCentre, gStepToolSecondCentre, gStepToolInnerDiameter / 2.0,
                       gStepToolOuterDiameter / 2.0, {});
        modeler.BeginChange();
        modeler.AddObject(bore.CloneWithNewId(false));
        modeler.EndTool();
        return true;
    }
    if (click >= 4) {
        modeler.EndTool();
        return true;
    }
    return false;
}

// ---- One centre ------------------------------------------------------------------------------

enum class BorePhase { Start, Radius1, Radius2 };

int TakeFixedBoreValues(GKernova& modeler) {
    const ToolValues& values = modeler.CurrentToolValues();
    int fixed = 0;
    if (!values.IsFree(kBoreInnerField)) {
        gStepToolInnerDiameter = values.value[kBoreInnerField - 1];
        fixed |= kBoreInnerFixed;
    }
    if (!values.IsFree(kBoreOuterField)) {
        gStepToolOuterDiameter = values.value[kBoreOuterField - 1];
        fixed |= kBoreOuterFixed;
    }
    return fixed;
}

void UpdateBore(GKernova& modeler, BorePhase phase, const GeoVec3& cursor) {
    gStepToolCursor = cursor;
    const double diameter = 2.0 * GeoVec3Distance(gStepToolFirstCentre, cursor);
    switch (phase) {
    case BorePhase::Start:
        gStepToolFirstCentre = gStepToolSecondCentre = gStepToolRadiusPoint = cursor;
        gStepToolInnerDiameter = gStepToolOuterDiameter = 0.0;
        break;
    case BorePhase::Radius1:
        gStepToolInnerDiameter = gStepToolOuterDiameter = diameter;
        break;
    case BorePhase::Radius2:
        gStepToolOuterDiameter = diameter;
        break;
    }
    modeler.SyncValue(kBoreInnerField, gStepToolInnerDiameter);
    modeler.SyncValue(kBoreOuterField, gStepToolOuterDiameter);
}

void PreviewBore(GKernova& modeler, BorePhase phase, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    UpdateBore(modeler, phase, input.position);
    if (device)
        StepBorePreviewDraw(gStepToolFirstCentre, gStepToolOuterDiameter / 2.0, gStepToolInnerDiameter / 2.0,
                            *device);
}

void FinishBore(GKernova& modeler) {
    if (!BothDiametersVanish()) {
        GStepBore bore(gStepToolFirstCentre, gStepToolFirstCentre, std::fabs(gStepToolInnerDiameter) / 2.0,
                       std::fabs(gStepToolOuterDiameter) / 2.0, {});
        modeler.BeginChange();
        modeler.AddObject(bore.CloneWithNewId(false));
    }
    modeler.EndTool();
}

} // namespace

void StepBorePreviewDraw(const GeoVec3& centre, double radiusA, double radiusB, GDevice& device) {
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Segment));
    GStepBore preview(gStepToolFirstCentre, centre, radiusA, radiusB, " ");
    preview.Draw(device);
}

// ---- Two centres ------------------------------------------------------------------------------

int StartStepSlotTool(GKernova& modeler, int mode) {
    BeginCreationTool(modeler, mode, StartStepSlotTool, StepSlotToolEvent);
    modeler.SetToolValues(
        0, std::string(gTextNumericAngle.Text()), -1, 0, std::string(gTextNumericDistance.Text()), 1, 0,
        std::string(gTextNumericDiamIn.Text()), 1, 0, std::string(gTextNumericDiamOut.Text()), 1,
        gStepToolAngle, gStepToolDistance, gStepToolInnerDiameter, gStepToolOuterDiameter);
    InstallPreview(modeler, StepSlotPreviewStart);
    modeler.SetPickFilter(4095, 0);
    modeler.ShowPrompt(std::string(gTextCommandBase1.Text()));
    return 1;
}

int StepSlotToolEvent(GKernova& modeler, const InputPoint& input, int click, int replay) {
    const int fixed = TakeFixedSlotValues(modeler);
    const GeoVec3 point = input.position;
    switch (click) {
    case 1:
        UpdateSlot(modeler, SlotPhase::Start, point);
        AddFixedValueGuide(modeler, fixed);
        if (!replay) {
            modeler.SetReferencePoint(gStepToolFirstCentre);
            GEditGuideContext context{&modeler, nullptr, gStepToolFirstCentre};
            modeler.AddGuidesAtInput(context);
            modeler.SetToolPreviewCallback(StepSlotPreviewCentre2);
            if (fixed != kSlotAllFixed)
                modeler.SetToolTextCallback(ToolTextLengthAngle);
            modeler.ShowPrompt(std::string(gTextCommandBase2.Text()));
        }
        if (fixed != kSlotAllFixed)
            return 1;
        break;
    case 2:
        if (replay)
            return 1;
        UpdateSlot(modeler, SlotPhase::Centre2, point);
        modeler.SetToolPreviewCallback(StepSlotPreviewRadius1);
        modeler.SetToolTextCallback(ToolTextRadius);
        modeler.ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        // Only both diameters fixed spare the radius clicks: with one of them fixed the radius
        // point still gives the other.
        if ((fixed & kSlotDiametersFixed) != kSlotDiametersFixed)
            return 1;
        break;
    case 3:
        if (replay)
            return 1;
        gStepToolRadiusPoint = point;
        UpdateSlot(modeler, SlotPhase::Radius1, point);
        modeler.SetToolPreviewCallback(StepSlotPreviewRadius2);
        modeler.SetToolTextCallback(ToolTextRadius);
        modeler.ShowPrompt(std::string(gTextCommandRad2point.Text()));
        if (!(fixed & kSlotInnerFixed))
            return 1;
        break;
    default:
        if (replay)
            return 1;
        if (click == 4)
            UpdateSlot(modeler, SlotPhase::Radius2, point);
        break;
    }
    FinishSlot(modeler, click);
    return 1;
}

void StepSlotPreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewSlot(modeler, SlotPhase::Start, input, device);
}

void StepSlotPreviewCentre2(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewSlot(modeler, SlotPhase::Centre2, input, device);
}

void StepSlotPreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewSlot(modeler, SlotPhase::Radius1, input, device);
}

void StepSlotPreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewSlot(modeler, SlotPhase::Radius2, input, device);
}

// ---- One centre -------------------------------------------------------------------------------

int StartStepBoreTool(GKernova& modeler, int mode) {
    BeginCreationTool(modeler, mode, StartStepBoreTool, StepBoreToolEvent);
    modeler.SetToolValues(0, std::string(gTextNumericDiamIn.Text()), 1, 0,
                          std::string(gTextNumericDiamOut.Text()), 1, 0, {}, -1, 0, {}, -1,
                          gStepToolInnerDiameter, gStepToolOuterDiameter, ToolValues::kUnusedValue,
                          ToolValues::kUnusedValue);
    InstallPreview(modeler, StepBorePreviewStart);
    modeler.SetPickFilter(4095, 0);
    modeler.ShowPrompt(std::string(gTextCommandCenter.Text()));
    return 1;
}

int StepBoreToolEvent(GKernova& modeler, const InputPoint& input, int click, int replay) {
    const int fixed = TakeFixedBoreValues(modeler);
    const GeoVec3 point = input.position;
    switch (click) {
    case 1:
        UpdateBore(modeler, BorePhase::Start, point);
        if (!replay) {
            modeler.SetReferencePoint(gStepToolFirstCentre);
            GEditGuideContext context{&modeler, nullptr, gStepToolFirstCentre};
            modeler.AddGuidesAtInput(context);
            modeler.SetToolPreviewCallback(StepBorePreviewRadius1);
            modeler.SetToolTextCallback(ToolTextRadius);
            modeler.ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        }
        if (!(fixed & kBoreOuterFixed))
            return 1;
        break;
    case 2:
        if (replay)
            return 1;
        gStepToolSecondCentre = point;
        UpdateBore(modeler, BorePhase::Radius1, point);
        modeler.SetToolPreviewCallback(StepBorePreviewRadius2);
        modeler.SetToolTextCallback(ToolTextRadius);
        modeler.ShowPrompt(std::string(gTextCommandRad2point.Text()));
        if (!(fixed & kBoreOuterFixed))
            return 1;
        break;
    default:
        if (replay)
            return 1;
        if (click == 3)
            UpdateBore(modeler, BorePhase::Radius2, point);
        break;
    }
    FinishBore(modeler);
    return 1;
}

void StepBorePreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewBore(modeler, BorePhase::Start, input, device);
}

void StepBorePreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewBore(modeler, BorePhase::Radius1, input, device);
}

void StepBorePreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewBore(modeler, BorePhase::Radius2, input, device);
}
