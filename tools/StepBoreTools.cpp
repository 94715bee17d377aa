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
#include "tools/ToolMemory.h"

// Values carried from one run to the next, shared by the two-centre and the one-centre tool. The
// angle is in degrees. A run copies them when it is made and writes its own back when it is
// destroyed.
double gStepToolAngle = 0.0;
double gStepToolDistance = 0.0;
double gStepToolInnerDiameter = 0.0;
double gStepToolOuterDiameter = 0.0;

StepToolRun::StepToolRun()
    : angle(gStepToolAngle), distance(gStepToolDistance), innerDiameter(gStepToolInnerDiameter),
      outerDiameter(gStepToolOuterDiameter) {}

// The write-back happens at destruction, however the tool ended, and includes what the last
// preview computed. An old run therefore has to be gone before the next one is constructed, or the
// new run starts from older values and may later be overwritten by the old one.
StepToolRun::~StepToolRun() {
    gStepToolAngle = angle;
    gStepToolDistance = distance;
    gStepToolInnerDiameter = innerDiameter;
    gStepToolOuterDiameter = outerDiameter;
}

namespace {

// Tool value fields of the two-centre tool, and the bits of the fixed ones.
constexpr int kSlotAngleField = 1;
// Field numbers count from 1 and must follow the order of the rows given to ToolValues::Make in
// StartStepSlotTool; the value of field n sits at index n - 1.
constexpr int kSlotDistanceField = 2;
constexpr int kSlotInnerField = 3;
constexpr int kSlotOuterField = 4;
// The bit of field n is 1 << (n - 1), so the outer diameter, field 4, has bit 8. All four together
// give 1 + 2 + 4 + 8 = 15.
constexpr int kSlotAngleFixed = 1;
constexpr int kSlotDistanceFixed = 2;
constexpr int kSlotInnerFixed = 4;
constexpr int kSlotOuterFixed = 8;
constexpr int kSlotDiametersFixed = kSlotInnerFixed | kSlotOuterFixed;
constexpr int kSlotAllFixed = 15;
// Fields and bits of the one-centre tool.
constexpr int kBoreInnerField = 1;
// The one-centre tool has two rows and numbers them afresh: field 2 is the outer diameter here but
// the distance in the two-centre tool, so the two sets of constants must not be mixed.
constexpr int kBoreOuterField = 2;
constexpr int kBoreInnerFixed = 1;
constexpr int kBoreOuterFixed = 2;

// The run keeps its angle in degrees, as the value field shows it; std::cos, std::sin and
// gToolAngle get radians, so those uses divide by this factor.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// ---- Two centres ----------------------------------------------------------------------------

enum class SlotPhase { Start, Centre2, Radius1, Radius2 };

// The fixed values of the tool into the run; returns their bits.
int TakeFixedSlotValues(StepToolRun& run, GKernova& modeler) {
    // Read anew at every click, since a value can be fixed between two clicks. A free field leaves
    // its variable alone, with what the last update put there.
    const ToolValues& values = modeler.View().CurrentToolValues();
    int fixed = 0;
    const auto take = [&](int field, int bit, double& variable) {
        if (values.IsFree(field))
            return;
        variable = values.value[static_cast<size_t>(field - 1)];
        fixed |= bit;
    };
    take(kSlotAngleField, kSlotAngleFixed, run.angle);
    take(kSlotDistanceField, kSlotDistanceFixed, run.distance);
    take(kSlotInnerField, kSlotInnerFixed, run.innerDiameter);
    take(kSlotOuterField, kSlotOuterFixed, run.outerDiameter);
    return fixed;
}

// Free fields show the computed values, fixed ones replace them.
void ApplySlotLocks(StepToolRun& run, GKernova& modeler) {
    modeler.View().SyncValue(kSlotAngleField, run.angle);
    modeler.View().SyncValue(kSlotDistanceField, run.distance);
    modeler.View().SyncValue(kSlotInnerField, run.innerDiameter);
    modeler.View().SyncValue(kSlotOuterField, run.outerDiameter);
}

// The second centre at the base line's angle and length from the first.
void PlaceSecondCentre(StepToolRun& run) {
    // Must run after ApplySlotLocks, so that a fixed angle or distance moves the centre away from
    // the cursor. From (2,3) with 90 degrees and distance 5 the centre becomes (2,8), up to
    // rounding.
    const double angle = run.angle / kDegreesPerRadian;
    run.secondCentre = run.firstCentre + GeoVec3{std::cos(angle), std::sin(angle), 0.0} * run.distance;
}

// Twice the distance from the point to the base line: a diameter whose circle passes the point.
double DiameterToBaseLine(const StepToolRun& run, const GeoVec3& point) {
    // Needs both centres in place from the earlier phases. A point 3 away from the base line gives
    // a diameter of 6.
    return 2.0 * GeoSegMakeLine(run.firstCentre, run.secondCentre).DistanceTo(point);
}

// The order matters: raw values from the cursor, then the fixed values over them, then the second
// centre and the tracking texts from the result. Each phase resets what later phases will set and
// leaves the results of earlier ones, so the phases have to come in sequence.
void UpdateSlot(StepToolRun& run, GKernova& modeler, SlotPhase phase, const GeoVec3& cursor) {
    run.cursor = cursor;
    switch (phase) {
    case SlotPhase::Start:
        // Clearing the values also wipes what the previous run left and what TakeFixedSlotValues
        // stored; the fixed ones return through ApplySlotLocks. With a distance fixed at 10 and a
        // free angle, the second centre already lies 10 to the right of the cursor.
        run.firstCentre = run.secondCentre = run.radiusPoint = cursor;
        run.angle = run.distance = 0.0;
        run.innerDiameter = run.outerDiameter = 0.0;
        break;
    case SlotPhase::Centre2: {
        // This position is provisional: PlaceSecondCentre computes it again below. With the cursor
        // at (3,4) from the first centre the distance is 5; if the distance is fixed at 10, the
        // centre ends up at (6,8) from the first, on the same ray.
        run.secondCentre = run.radiusPoint = cursor;
        run.innerDiameter = run.outerDiameter = 0.0;
        const GeoVec3 d = cursor - run.firstCentre;
        run.distance = GeoVec3Length(d);
        // Straight down reads 270 degrees, not -90: the angle of a vertical line is taken
        // from the sign of its y.
        run.angle = GeoAngleOf(d.y, d.x) * kDegreesPerRadian;
        break;
    }
    case SlotPhase::Radius1:
        // Both diameters follow the cursor until the outer one gets its own point. If the inner
        // one is fixed, the lock restores it and the cursor is left to drive the outer one.
        run.innerDiameter = run.outerDiameter = DiameterToBaseLine(run, cursor);
        break;
    case SlotPhase::Radius2:
        // The inner diameter keeps the value from the click before.
        run.outerDiameter = DiameterToBaseLine(run, cursor);
        break;
    }
    ApplySlotLocks(run, modeler);
    PlaceSecondCentre(run);
    // What the tracking texts show: the base line, then the radius being placed.
    gToolLength = run.distance;
    gToolAngle = run.angle / kDegreesPerRadian;
    gToolRadius = (phase == SlotPhase::Radius2 ? run.outerDiameter : run.innerDiameter) / 2.0;
}

void PreviewSlot(StepToolRun& run, GKernova& modeler, SlotPhase phase, const InputPoint& input,
                 GDevice* device) {
    // An invalid cursor leaves the run as the last valid one made it.
    if (!GeoVec3IsValid(input.position))
        return;
    // The update runs without a device too, so the value fields and tracking texts follow the
    // cursor even when nothing is drawn.
    UpdateSlot(run, modeler, phase, input.position);
    if (device)
        StepBorePreviewDraw(run, run.secondCentre, run.outerDiameter / 2.0, run.innerDiameter / 2.0, *device);
}

// The slot preview of the phase as the running tool's preview callback, holding the run.
ToolPreviewFn SlotPreview(const std::shared_ptr<StepToolRun>& run, SlotPhase phase) {
    // The phase is captured by value, so a callback stays tied to its phase; moving on to the next
    // phase means installing a new callback.
    return ToolStateCallback(
        run, [phase](const std::shared_ptr<StepToolRun>& state, GKernova& modeler, const InputPoint& input,
                     GDevice* device) { PreviewSlot(*state, modeler, phase, input, device); });
}

// The guide of a fixed angle or, failing that, of a fixed distance at the first centre.
void AddFixedValueGuide(const StepToolRun& run, GKernova& modeler, int fixed) {
    // Call this after the Start update, which sets the first centre to the click and brings the
    // fixed values back after clearing them. If angle and distance are both fixed, the angle's
    // line is the one shown.
    if (fixed & kSlotAngleFixed) {
        const double angle = run.angle / kDegreesPerRadian;
        // The two bytes are the degree sign in UTF-8.
        const std::string label = FormatDouble(run.angle) + "\xC2\xB0";
        if (GGuideList* guides = modeler.EnsureGuideList())
            guides->AddStraight(run.firstCentre, GeoVec3{std::cos(angle), std::sin(angle), 0.0}, label);
        modeler.RefreshGuides();
    } else if (fixed & kSlotDistanceFixed) {
        // The circle is the set of possible second centres: its radius is the fixed distance, and
        // the angle is still free.
        modeler.AddGuideCircle(run.distance, run.firstCentre,
                               std::string(gTextNumericRadius.Text()) + FormatDouble(run.distance));
    }
}

bool BothDiametersVanish(const StepToolRun& run) {
    // One diameter above the tolerance is enough for a bore; the absolute value lets a negative
    // diameter count as well.
    const double fine = GeoFineTolerance();
    return std::fabs(run.innerDiameter) < fine && std::fabs(run.outerDiameter) < fine;
}

// Adds the bore between the two centres as one change and ends the tool; nothing is made for
// coincident centres or without any diameter. True when the tool ended.
bool FinishSlot(const StepToolRun& run, GKernova& modeler, int click) {
    // The run holds diameters while GStepBore takes radii, hence the halving. BeginChange has to
    // precede AddObject so that the new object belongs to that change.
    if (!GeoVec3Equal(run.firstCentre, run.secondCentre) && !BothDiametersVanish(run)) {
        GStepBore bore(run.firstCentre, run.secondCentre, run.innerDiameter / 2.0, run.outerDiameter / 2.0,
                       {});
        modeler.BeginChange();
        modeler.AddObject(bore.CloneWithNewId(false));
        modeler.View().EndTool();
        return true;
    }
    // Without a usable bore the tool stays open up to the third click, so the user can go on; from
    // the fourth on it ends empty-handed. With all four values fixed and a distance of 0, for
    // instance, the first click makes nothing and the tool keeps running.
    if (click >= 4) {
        modeler.View().EndTool();
        return true;
    }
    return false;
}

// ---- One centre ------------------------------------------------------------------------------

enum class BorePhase { Start, Radius1, Radius2 };

// Counterpart of TakeFixedSlotValues for the two fields of the one-centre tool, with the same rule
// that free fields leave the run untouched.
int TakeFixedBoreValues(StepToolRun& run, GKernova& modeler) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    int fixed = 0;
    if (!values.IsFree(kBoreInnerField)) {
        run.innerDiameter = values.value[kBoreInnerField - 1];
        fixed |= kBoreInnerFixed;
    }
    if (!values.IsFree(kBoreOuterField)) {
        run.outerDiameter = values.value[kBoreOuterField - 1];
        fixed |= kBoreOuterFixed;
    }
    return fixed;
}

void UpdateBore(StepToolRun& run, GKernova& modeler, BorePhase phase, const GeoVec3& cursor) {
    run.cursor = cursor;
    // Measured from the centre of the first click: a cursor at (3,4) from it gives 2 * 5 = 10. In
    // the Start phase the old centre is still in place here, but that phase does not use the
    // result.
    const double diameter = 2.0 * GeoVec3Distance(run.firstCentre, cursor);
    switch (phase) {
    case BorePhase::Start:
        // The diameters start from 0, and the SyncValue calls below then put fixed ones back.
        run.firstCentre = run.secondCentre = run.radiusPoint = cursor;
        run.innerDiameter = run.outerDiameter = 0.0;
        break;
    case BorePhase::Radius1:
        run.innerDiameter = run.outerDiameter = diameter;
        break;
    case BorePhase::Radius2:
        run.outerDiameter = diameter;
        break;
    }
    // The locks must come before gToolRadius, so that the tracking text shows a fixed diameter and
    // not the cursor's.
    modeler.View().SyncValue(kBoreInnerField, run.innerDiameter);
    modeler.View().SyncValue(kBoreOuterField, run.outerDiameter);
    gToolRadius = (phase == BorePhase::Radius2 ? run.outerDiameter : run.innerDiameter) / 2.0;
}

void PreviewBore(StepToolRun& run, GKernova& modeler, BorePhase phase, const InputPoint& input,
                 GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // After the update the first centre is passed as both ends of the preview, which is how one
    // GStepBore class serves the two tools.
    UpdateBore(run, modeler, phase, input.position);
    if (device)
        StepBorePreviewDraw(run, run.firstCentre, run.outerDiameter / 2.0, run.innerDiameter / 2.0, *device);
}

ToolPreviewFn BorePreview(const std::shared_ptr<StepToolRun>& run, BorePhase phase) {
    return ToolStateCallback(
        run, [phase](const std::shared_ptr<StepToolRun>& state, GKernova& modeler, const InputPoint& input,
                     GDevice* device) { PreviewBore(*state, modeler, phase, input, device); });
}

void FinishBore(const StepToolRun& run, GKernova& modeler) {
    // The absolute values turn a negative diameter into a usable radius: -8 becomes 4. In contrast
    // to FinishSlot, the tool ends here whether or not a bore was made.
    if (!BothDiametersVanish(run)) {
        GStepBore bore(run.firstCentre, run.firstCentre, std::fabs(run.innerDiameter) / 2.0,
                       std::fabs(run.outerDiameter) / 2.0, {});
        modeler.BeginChange();
        modeler.AddObject(bore.CloneWithNewId(false));
    }
    modeler.View().EndTool();
}

// The previews of the running tool's run, for callers outside the run's own callbacks.
void PreviewRunningSlot(GKernova& modeler, SlotPhase phase, const InputPoint& input, GDevice* device) {
    // Does nothing when the view returns no StepToolRun. Both tools keep their state in that same
    // type, so the type does not tell them apart: the caller must pick the slot or the bore
    // function that suits the running tool.
    if (const std::shared_ptr<StepToolRun> run = modeler.View().ToolState<StepToolRun>())
        PreviewSlot(*run, modeler, phase, input, device);
}

void PreviewRunningBore(GKernova& modeler, BorePhase phase, const InputPoint& input, GDevice* device) {
    if (const std::shared_ptr<StepToolRun> run = modeler.View().ToolState<StepToolRun>())
        PreviewBore(*run, modeler, phase, input, device);
}

// ---- The clicks -------------------------------------------------------------------------------

void SlotEvent(const std::shared_ptr<StepToolRun>& shared, GKernova& modeler, const InputPoint& input,
               int click, ToolClick replay) {
    StepToolRun& run = *shared;
    // Comes before the switch because the bits decide below which clicks can be skipped. The
    // values themselves are applied again inside UpdateSlot.
    const int fixed = TakeFixedSlotValues(run, modeler);
    const GeoVec3 point = input.position;
    switch (click) {
    case 1:
        UpdateSlot(run, modeler, SlotPhase::Start, point);
        AddFixedValueGuide(run, modeler, fixed);
        // A replayed first click restores the centre, the values and the guide of a fixed value,
        // but leaves the reference point, callbacks and prompt alone. Replays of later clicks
        // return without doing anything.
        if (replay == ToolClick::New) {
            modeler.View().SetReferencePoint(run.firstCentre);
            GEditGuideContext context{&modeler, nullptr, run.firstCentre};
            modeler.AddGuidesAtInput(context);
            modeler.View().SetToolPreviewCallback(SlotPreview(shared, SlotPhase::Centre2));
            if (fixed != kSlotAllFixed)
                modeler.View().SetToolTextCallback(ToolTextAngleLength);
            modeler.View().ShowPrompt(std::string(gTextCommandBase2.Text()));
        }
        // With angle, distance and both diameters fixed the first click already determines the
        // bore, so control goes on to FinishSlot.
        if (fixed != kSlotAllFixed)
            return;
        break;
    case 2:
        if (replay == ToolClick::Replay)
            return;
        // The click runs the same update as the preview of its phase, and the preview of the next
        // phase is installed after it. With the diameters fixed at 6 and 10, this second click
        // completes the bore.
        UpdateSlot(run, modeler, SlotPhase::Centre2, point);
        modeler.View().SetToolPreviewCallback(SlotPreview(shared, SlotPhase::Radius1));
        modeler.View().SetToolTextCallback(ToolTextRadius);
        modeler.View().ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        // Only both diameters fixed spare the radius clicks: with one of them fixed the radius
        // point still gives the other.
        if ((fixed & kSlotDiametersFixed) != kSlotDiametersFixed)
            return;
        break;
    case 3:
        if (replay == ToolClick::Replay)
            return;
        // Kept in the run as the clicked point; the diameter itself comes from the update below.
        run.radiusPoint = point;
        UpdateSlot(run, modeler, SlotPhase::Radius1, point);
        modeler.View().SetToolPreviewCallback(SlotPreview(shared, SlotPhase::Radius2));
        modeler.View().SetToolTextCallback(ToolTextRadius);
        modeler.View().ShowPrompt(std::string(gTextCommandRad2point.Text()));
        // With the inner diameter fixed this click has already supplied the outer one. Fixed at 6
        // and clicked 4 from the base line, both become 8, the lock returns the inner one to 6,
        // and the bore is finished with 6 and 8.
        if (!(fixed & kSlotInnerFixed))
            return;
        break;
    default:
        if (replay == ToolClick::Replay)
            return;
        // The fourth click sets the outer diameter. A higher click number changes no values and
        // goes straight to FinishSlot, which ends the tool from click 4 on.
        if (click == 4)
            UpdateSlot(run, modeler, SlotPhase::Radius2, point);
        break;
    }
    FinishSlot(run, modeler, click);
}

void BoreEvent(const std::shared_ptr<StepToolRun>& shared, GKernova& modeler, const InputPoint& input,
               int click, ToolClick replay) {
    StepToolRun& run = *shared;
    const int fixed = TakeFixedBoreValues(run, modeler);
    const GeoVec3 point = input.position;
    switch (click) {
    case 1:
        UpdateBore(run, modeler, BorePhase::Start, point);
        if (replay == ToolClick::New) {
            modeler.View().SetReferencePoint(run.firstCentre);
            GEditGuideContext context{&modeler, nullptr, run.firstCentre};
            modeler.AddGuidesAtInput(context);
            modeler.View().SetToolPreviewCallback(BorePreview(shared, BorePhase::Radius1));
            modeler.View().SetToolTextCallback(ToolTextRadius);
            modeler.View().ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        }
        // A fixed outer diameter completes the bore with the first click. A free inner diameter is
        // still 0 from the Start update, so an outer value of 10 gives radii 0 and 5.
        if (!(fixed & kBoreOuterFixed))
            return;
        break;
    case 2:
        if (replay == ToolClick::Replay)
            return;
        // In this tool secondCentre merely records the radius click; preview and finished bore use
        // firstCentre for both ends.
        run.secondCentre = point;
        UpdateBore(run, modeler, BorePhase::Radius1, point);
        modeler.View().SetToolPreviewCallback(BorePreview(shared, BorePhase::Radius2));
        modeler.View().SetToolTextCallback(ToolTextRadius);
        modeler.View().ShowPrompt(std::string(gTextCommandRad2point.Text()));
        // For new clicks this matters when the outer diameter is fixed after the first click, as
        // it would have finished the bore there. The click then gives a free inner diameter, while
        // the lock holds the outer one.
        if (!(fixed & kBoreOuterFixed))
            return;
        break;
    default:
        if (replay == ToolClick::Replay)
            return;
        // The third click sets the outer diameter; FinishBore follows for this and any higher
        // number and ends the tool.
        if (click == 3)
            UpdateBore(run, modeler, BorePhase::Radius2, point);
        break;
    }
    FinishBore(run, modeler);
}

} // namespace

void StepBorePreviewDraw(const StepToolRun& run, const GeoVec3& centre, double radiusA, double radiusB,
                         GDevice& device) {
    // The pen is changed on the caller's device and not put back. The bore is a local object that
    // is drawn and dropped, so a preview adds nothing to the model.
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Segment));
    GStepBore preview(run.firstCentre, centre, radiusA, radiusB, " ");
    preview.Draw(device);
}

// ---- Two centres ------------------------------------------------------------------------------

void StartStepSlotTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    // Comes before MakeToolState: the values of an earlier run reach the new one only if that run
    // has been destroyed by then.
    BeginCreationTool(modeler, mode, StartStepSlotTool);
    const std::shared_ptr<StepToolRun> run = modeler.View().MakeToolState<StepToolRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(run, SlotEvent));
    // The row order defines the field numbers used above: angle 1, distance 2, inner 3, outer 4.
    // The rows start with the values the run took over from its predecessor.
    modeler.View().SetToolValues(ToolValues::Make({
        {0, std::string(gTextNumericAngle.Text()), -1, run->angle},
        {0, std::string(gTextNumericDistance.Text()), 1, run->distance},
        {0, std::string(gTextNumericDiamIn.Text()), 1, run->innerDiameter},
        {0, std::string(gTextNumericDiamOut.Text()), 1, run->outerDiameter},
    }));
    modeler.View().SetToolPreviewCallback(SlotPreview(run, SlotPhase::Start));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandBase1.Text()));
}

// Entry for callers that hold no run: it looks up the running tool's state and passes the click to
// the same SlotEvent as the installed callback, so both ways behave alike.
void StepSlotToolEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const std::shared_ptr<StepToolRun> run = modeler.View().ToolState<StepToolRun>();
    if (run)
        SlotEvent(run, modeler, input, click, replay);
}

// This and the three functions after it fix the phase for a caller without a run. They alter the
// run just as the installed previews do, so the phase has to fit the clicks already made.
void StepSlotPreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningSlot(modeler, SlotPhase::Start, input, device);
}

void StepSlotPreviewCentre2(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningSlot(modeler, SlotPhase::Centre2, input, device);
}

void StepSlotPreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningSlot(modeler, SlotPhase::Radius1, input, device);
}

void StepSlotPreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningSlot(modeler, SlotPhase::Radius2, input, device);
}

// ---- One centre -------------------------------------------------------------------------------

void StartStepBoreTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartStepBoreTool);
    const std::shared_ptr<StepToolRun> run = modeler.View().MakeToolState<StepToolRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(run, BoreEvent));
    // Two rows, inner before outer, matching fields 1 and 2 of the one-centre tool. The angle and
    // distance carried over in the run are not offered here and pass through unchanged to the next
    // run.
    modeler.View().SetToolValues(ToolValues::Make({
        {0, std::string(gTextNumericDiamIn.Text()), 1, run->innerDiameter},
        {0, std::string(gTextNumericDiamOut.Text()), 1, run->outerDiameter},
    }));
    modeler.View().SetToolPreviewCallback(BorePreview(run, BorePhase::Start));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandCenter.Text()));
}

// Same lookup as in StepSlotToolEvent, but the click goes to BoreEvent, which counts three clicks
// instead of four.
void StepBoreToolEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const std::shared_ptr<StepToolRun> run = modeler.View().ToolState<StepToolRun>();
    if (run)
        BoreEvent(run, modeler, input, click, replay);
}

// The one-centre previews have no phase for a second centre, so the first radius follows the
// centre directly.
void StepBorePreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningBore(modeler, BorePhase::Start, input, device);
}

void StepBorePreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningBore(modeler, BorePhase::Radius1, input, device);
}

void StepBorePreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device) {
    PreviewRunningBore(modeler, BorePhase::Radius2, input, device);
}
