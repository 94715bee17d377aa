// The gear, rack, pulley and meshing tools.
#include "tools/GearTools.h"

#include <cmath>
#include <numbers>
#include <string>

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/ToolTexts.h"
#include "shapes/FormLimits.h"
#include "shapes/GGear.h"
#include "shapes/GPulley.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSprocket.h"
#include "shapes/GSpur.h"
#include "shapes/GearProfile.h"
#include "tools/FormPlacingTools.h"
#include "tools/FormToolMemory.h"
#include "tools/ToolsLibraryTexts.h"

// The pulley's pitch field names the quantity, not a belt maker's profile name.
constinit const AppString gTextBeltPitchLabel{13767, "Riementeilung", "belt pitch"};

// The pitch circle diameter of a gear is module times teeth, so a pitch radius of 50 with module 5
// gives 2 x 50 / 5 = 20 teeth. A module at or below the fine tolerance, or one that is not a
// number, gives 0 instead of a division by almost nothing.
int GearTeethForDistance(double distance, double module) {
    if (!(module > GeoFineTolerance()))
        return 0;
    const double teeth = std::round(2.0 * distance / module);
    // The cap is compared as a double, before the cast, because a double too large for an int has
    // no defined conversion. The result cap + 1 stands for any larger count, so the callers' own
    // cap tests still refuse it.
    return teeth > kMaxCreatedCount ? static_cast<int>(kMaxCreatedCount) + 1 : static_cast<int>(teeth);
}

// A chord cannot be longer than the diameter, so a radius below half the pitch fits no wheel:
// pitch 12.7 needs at least 6.35. The negated comparisons also turn away values that are not
// numbers. On those early exits teeth is left untouched.
bool ChordTeethForRadius(double pitch, double radius, int& teeth) {
    if (!(radius >= pitch / 2.0) || !(pitch > 0.0))
        return false;
    teeth = static_cast<int>(SprocketTeethForPitch(pitch, radius));
    return teeth > 0;
}

// Defined here, where GGear is a complete type, because destroying the run deletes the gear copy
// it owns.
GearMeshRun::~GearMeshRun() = default;

namespace {

// The module of the remembered profile from the module field, the profile clamped.
void TakeModule(const ToolValues& values) {
    // A reference, so both the field's module and the clamping change the remembered profile
    // itself. Code that needs the module afterwards reads it from there, not from the field, which
    // may still hold a value outside the limits.
    GearProfile& profile = gFormToolMemory.gearProfile;
    profile.m = FieldValue(values, kGearModuleField);
    GearProfileClamp(profile);
}

// The count of a gear: the fixed field's, else the measured one shown in the field; false
// (nothing to build) above the shared cap.
bool GearCount(GKernova& modeler, const ToolValues& values, int measured, int& count) {
    // A fixed count ignores the measured one and is checked without a message, since this also
    // runs for every preview.
    if (FieldFixed(values, kGearTeethField))
        return FormCountOf(values, kGearTeethField, count);
    count = measured;
    if (count > static_cast<int>(kMaxCreatedCount))
        return false;
    // Written to the view's live values, because the values passed in are read-only here. Field
    // numbers start at 1 and the array at 0, hence the - 1.
    modeler.View().CurrentToolValues().value[kGearTeethField - 1] = count;
    return true;
}

// A click that gives a count above the cap is taken back with a message.
bool RefusedCount(GKernova& modeler, const ToolValues& values, int measured, int click) {
    // Both takers return true for an accepted count, so this function turns the sense round: true
    // means refused, and the caller must stop.
    int count = 0;
    if (FieldFixed(values, kGearTeethField) ? TakeFormCount(modeler, values, kGearTeethField, count)
                                            : TakeToolCount(modeler, values.label[0], measured, count))
        return false;
    // Stepping the click count back lets the user repeat the same step: a refused second click
    // leaves the count at 1, so the next one is the second again.
    modeler.View().SetClickCount(click - 1);
    return true;
}

// The caller keeps its gear and the modeler gets a clone with a new id. Unlike FinishWithForm,
// nothing is flattened at this point.
void FinishWithGear(GKernova& modeler, GObject& gear) {
    modeler.FinishWithObject(gear.CloneWithNewId(false));
}

// A free count was only measured for this one gear, so the next start offers 0 teeth. A fixed
// count stays remembered.
void ForgetFreeCount(const ToolValues& values) {
    if (!FieldFixed(values, kGearTeethField))
        gFormToolMemory.toothCount = 0;
}

// Called for new clicks only, so a replayed first click keeps the centre already taken. Stage 1 is
// what makes the builders measure from p1 instead of placing the form at the cursor.
void TakeCentre(GearRun& run, GKernova& modeler, const GeoVec3& point) {
    run.p1 = point;
    run.stage = 1;
    modeler.AddGuideCross(point);
    modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
}

// ---- Spur gear ---------------------------------------------------------------------------------

std::unique_ptr<GSpur> SpurFor(GearRun& run, GKernova& modeler, const ToolValues& values,
                               const GeoVec3& cursor) {
    // The module must be taken first, because the count below is measured with the clamped value.
    TakeModule(values);
    FormToolMemory& memory = gFormToolMemory;
    if (run.stage == 0)
        return std::make_unique<GSpur>(memory.gearProfile, memory.toothCount, GeoAxesInitAt(cursor), "");
    // Stored on every call past the centre, previews included, so that a replayed second click can
    // rebuild the gear from the last point used.
    run.p2 = cursor;
    int count = 0;
    if (!GearCount(modeler, values,
                   GearTeethForDistance(GeoVec3Distance(run.p1, cursor), memory.gearProfile.m), count))
        return nullptr;
    memory.toothCount = count;
    // The x axis points to the cursor, so the gear turns with it while the distance sets the tooth
    // count.
    return std::make_unique<GSpur>(memory.gearProfile, count, FrameTowards(run.p1, cursor), "");
}

void SpurPreview(GearRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Built even when there is no device: the text beside the cursor relies on this call to
    // refresh the measured count in the fields.
    const std::unique_ptr<GSpur> spur =
        SpurFor(run, modeler, modeler.View().CurrentToolValues(), input.position);
    if (spur && device) {
        DrawFormPreview(*device, *spur);
        if (run.stage > 0)
            device->DrawMarker(run.p1);
    }
}

// A fixed tooth count finishes the gear with the first click; a free one needs the centre and then
// a point for size and direction. A call with a click number below 1 only takes over the module.
void SpurEvent(GearRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    TakeModule(values);
    const bool teethFixed = FieldFixed(values, kGearTeethField);
    if (click < 1)
        return;
    if (click == 1 && !teethFixed) {
        if (replay == ToolClick::New)
            TakeCentre(run, modeler, input.position);
        return;
    }
    if (click == 1) {
        run.p1 = input.position;
        run.stage = 0;
    }
    // A replay of a later click has to use the stored point, as the cursor may have moved on
    // since.
    const GeoVec3 at = replay == ToolClick::Replay && click > 1 ? run.p2 : input.position;
    // Checked ahead of SpurFor, which refuses a count above the cap without a message.
    if (RefusedCount(modeler, values,
                     GearTeethForDistance(GeoVec3Distance(run.p1, at), gFormToolMemory.gearProfile.m), click))
        return;
    const std::unique_ptr<GSpur> spur = SpurFor(run, modeler, values, at);
    if (!spur)
        return;
    ForgetFreeCount(values);
    FinishWithGear(modeler, *spur);
}

// ---- Ring gear ---------------------------------------------------------------------------------

// The ring of the run for the cursor; its count after the minimum, its clamped profile and
// its radius become the remembered values.
std::unique_ptr<GRing> RingFor(GearRun& run, GKernova& modeler, const ToolValues& values,
                               const GeoVec3& cursor) {
    TakeModule(values);
    FormToolMemory& memory = gFormToolMemory;
    const bool radiusFixed = FieldFixed(values, kGearSizeField);
    // Nothing has been measured yet, so a free count or radius is passed as 0, and the remembered
    // count and radius stay as they are.
    if (run.stage == 0) {
        const int count = FieldFixed(values, kGearTeethField) ? static_cast<int>(FieldValue(values, 1)) : 0;
        const double radius = radiusFixed ? FieldValue(values, kGearSizeField) : 0.0;
        return std::make_unique<GRing>(memory.gearProfile, count, GeoAxesInitAt(cursor), "", radius);
    }
    const double d = GeoVec3Distance(run.p1, cursor);
    int count = memory.toothCount;
    GeoVec3 towards = cursor;
    // At stage 1 the cursor gives direction, count and free radius together: module 5 at distance
    // 50 measures 20 teeth and radius 50. From stage 2 on, direction comes from p2 and a free
    // count from memory, so the cursor changes only a free radius.
    if (run.stage == 1) {
        if (!GearCount(modeler, values, GearTeethForDistance(d, memory.gearProfile.m), count))
            return nullptr;
    } else {
        towards = run.p2;
        if (FieldFixed(values, kGearTeethField) && !FormCountOf(values, kGearTeethField, count))
            return nullptr;
    }
    const double radius = radiusFixed ? FieldValue(values, kGearSizeField) : d;
    auto ring = std::make_unique<GRing>(memory.gearProfile, count, FrameTowards(run.p1, towards), "", radius);
    // Read back from the ring and not from the inputs, because the ring may have adjusted them.
    memory.toothCount = ring->ToothCount();
    memory.gearProfile = ring->Profile();
    memory.ringRadius = ring->RimRadius();
    // Replaces the raw measured count that GearCount put in the field, so the display agrees with
    // the ring actually built.
    if (!FieldFixed(values, kGearTeethField))
        modeler.View().CurrentToolValues().value[kGearTeethField - 1] = memory.toothCount;
    if (!radiusFixed)
        modeler.View().CurrentToolValues().value[kGearSizeField - 1] = memory.ringRadius;
    return ring;
}

void RingPreview(GearRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Runs before the device is tested, since the count and radius fields are refreshed as a side
    // effect even when nothing is drawn.
    const std::unique_ptr<GRing> ring =
        RingFor(run, modeler, modeler.View().CurrentToolValues(), input.position);
    if (ring && device) {
        DrawFormPreview(*device, *ring);
        if (run.stage > 0)
            device->DrawMarker(run.p1);
    }
}

// The clicks needed depend on the fixed fields: one when teeth and radius are both fixed, two when
// one of them is, three when both are free (centre, count with direction, then radius).
void RingEvent(GearRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    TakeModule(values);
    const bool teethFixed = FieldFixed(values, kGearTeethField);
    const bool radiusFixed = FieldFixed(values, kGearSizeField);
    if (click < 1)
        return;
    if (click == 1 && !(teethFixed && radiusFixed)) {
        if (replay == ToolClick::New)
            TakeCentre(run, modeler, input.position);
        return;
    }
    if (click == 1)
        run.p1 = input.position;
    if (click == 2 && !teethFixed && !radiusFixed) {
        if (replay == ToolClick::New) {
            // Called for its side effects, the ring itself being dropped: it remembers the count
            // measured at this click. It must come before stage becomes 2, because from then on
            // RingFor reads the remembered count and no longer measures one.
            RingFor(run, modeler, values, input.position);
            run.p2 = input.position;
            run.stage = 2;
        }
        return;
    }
    // With two clicks or fewer, this click also gives the direction. At stage 2 the direction was
    // settled by the second click and must not be overwritten by the radius click.
    if (run.stage < 2 && !(replay == ToolClick::Replay && click > 1))
        run.p2 = input.position;
    if (RefusedCount(modeler, values, gFormToolMemory.toothCount, click))
        return;
    std::unique_ptr<GRing> ring;
    // With both values fixed no second point exists, so the ring is built directly at the centre
    // with the axes of GeoAxesInitAt, without a direction.
    if (click == 1) {
        ring = std::make_unique<GRing>(gFormToolMemory.gearProfile, static_cast<int>(FieldValue(values, 1)),
                                       GeoAxesInitAt(run.p1), "", FieldValue(values, kGearSizeField));
    } else {
        ring = RingFor(run, modeler, values,
                       run.stage == 2 && replay == ToolClick::New ? input.position : run.p2);
    }
    if (!ring)
        return;
    // When only the radius was fixed, the count measured by the second click stays remembered and
    // is offered at the next start.
    if (!(click == 2 && radiusFixed && !teethFixed))
        ForgetFreeCount(values);
    FinishWithGear(modeler, *ring);
}

// ---- Rack --------------------------------------------------------------------------------------

std::unique_ptr<GRack> RackFor(GearRun& run, const ToolValues& values, const GeoVec3& cursor) {
    TakeModule(values);
    FormToolMemory& memory = gFormToolMemory;
    // The tooth spacing along a rack is pi times the module, about 15.708 for module 5.
    const double pitch = memory.gearProfile.m * std::numbers::pi;
    const bool heightFixed = FieldFixed(values, kGearSizeField);
    if (heightFixed)
        memory.height = FieldValue(values, kGearSizeField);
    // Before the first click a single tooth follows the cursor, with height 0, unless the fields
    // fix other values. This overwrites the remembered count and height.
    if (run.stage == 0) {
        memory.toothCount = 1;
        if (!heightFixed)
            memory.height = 0.0;
        if (FieldFixed(values, kGearTeethField) && !FormCountOf(values, kGearTeethField, memory.toothCount))
            return nullptr;
        return std::make_unique<GRack>(memory.gearProfile, memory.toothCount, GeoAxesInitAt(cursor), "",
                                       memory.height);
    }
    GeoVec3 from = run.p1;
    GeoVec3 to = cursor;
    if (run.stage == 1) {
        // The base length is rounded to whole teeth: 100 long with module 5 is 100 / 15.708 =
        // 6.37, so 6 teeth. A fixed count replaces the measured one.
        int count = static_cast<int>(std::round(GeoVec3Distance(run.p1, cursor) / pitch));
        if (FieldFixed(values, kGearTeethField) && !FormCountOf(values, kGearTeethField, count))
            return nullptr;
        if (count > static_cast<int>(kMaxCreatedCount))
            return nullptr;
        memory.toothCount = count;
        if (!heightFixed)
            memory.height = 0.0;
    } else {
        // The base line is settled now, so the cursor only supplies a free height, as its distance
        // from that line, and the side of the body.
        to = run.p2;
        if (!heightFixed)
            memory.height = GeoSegMakeLine(run.p1, run.p2).DistanceTo(cursor);
        // The body lies on the cursor's side of the base line.
        const GeoVec3 along = run.p2 - run.p1;
        // A negative z means the cursor lies to the right of p1 to p2. Exchanging the ends turns
        // the frame by 180 degrees and so moves the body across. With p1 (0,0), p2 (100,0) and the
        // cursor at (50,-20), z is 100 x -20 = -2000, so the rack starts at p2.
        if (GeoVec3Cross(along, cursor - run.p1).z < 0.0)
            std::swap(from, to);
    }
    return std::make_unique<GRack>(memory.gearProfile, memory.toothCount,
                                   GeoAxesFromAngle(from, GeoVec3AngleXY(to - from)), "", memory.height);
}

void RackPreview(GearRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    const std::unique_ptr<GRack> rack = RackFor(run, modeler.View().CurrentToolValues(), input.position);
    if (rack && device)
        DrawFormPreview(*device, *rack);
}

// The clicks are the start, the end of the base line, and a point for height and side. Replays of
// the first two are ignored; a replayed third click builds the rack again with the new values.
void RackEvent(GearRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    TakeModule(values);
    const bool teethFixed = FieldFixed(values, kGearTeethField);
    if (click < 1 || (replay == ToolClick::Replay && click < 3))
        return;
    if (click == 1) {
        run.p1 = input.position;
        run.stage = 1;
        modeler.AddGuideCross(input.position);
        return;
    }
    if (click == 2) {
        // The rack is built only as a test and to remember the count, which needs stage 1. A count
        // above the cap takes the click back and leaves the start point in place.
        if (!RackFor(run, values, input.position)) {
            modeler.View().SetClickCount(1);
            return;
        }
        run.p2 = input.position;
        // A fixed count sets the base length, so the click supplies only the direction: 10 teeth
        // of module 5 end 157.08 from p1. If both points coincide the base runs along the x axis.
        if (teethFixed) {
            const GeoVec3 along = run.p2 - run.p1;
            const double length = GeoVec3Length(along);
            const GeoVec3 direction = length > GeoFineTolerance() ? along * (1.0 / length) : gUnitX;
            run.p2 = run.p1 + direction * (gFormToolMemory.gearProfile.m * std::numbers::pi *
                                           gFormToolMemory.toothCount);
        }
        run.stage = 2;
        // Only with both values fixed does the second click finish the rack. With just the height
        // fixed, a third click is still needed to choose the side.
        if (!(teethFixed && FieldFixed(values, kGearSizeField)))
            return;
    }
    // Passing p2 as the cursor makes the cross product in RackFor zero, so the ends are not
    // exchanged and the body lies to the left of p1 to p2.
    const std::unique_ptr<GRack> rack = RackFor(run, values, click == 2 ? run.p2 : input.position);
    if (!rack)
        return;
    ForgetFreeCount(values);
    FinishWithGear(modeler, *rack);
}

// ---- Pulley and sprocket ------------------------------------------------------------------------

// What the pulley and the sprocket tools share but their wheel: each places a wheel of a chord
// pitch whose count fits the pitch round the circle through the cursor.
struct PulleyWheel {
    using Wheel = GPulley;
    // Every field into the remembered values, whatever its lock.
    static void Remember(const ToolValues& values) {
        // The pulley has no module, so the module field's place carries the belt pitch.
        gFormToolMemory.beltPitch = FieldValue(values, kGearModuleField);
    }
    static double Pitch() { return gFormToolMemory.beltPitch; }
    static std::unique_ptr<GPulley> Make(const GeoAxes& frame) {
        auto pulley = std::make_unique<GPulley>(frame, "");
        pulley->SetParams(static_cast<uint32_t>(gFormToolMemory.toothCount), gFormToolMemory.beltPitch);
        return pulley;
    }
};

// Supplies the sprocket's part to the shared chord wheel code. The pitch sits in the module
// field's place and the roll diameter in the size field's.
struct SprocketWheel {
    using Wheel = GSprocket;
    static void Remember(const ToolValues& values) {
        gFormToolMemory.sprocketPitch = FieldValue(values, kGearModuleField);
        gFormToolMemory.rollDiameter = FieldValue(values, kGearSizeField);
    }
    static double Pitch() { return gFormToolMemory.sprocketPitch; }
    // The rollers seat at the depth of their radius: rr = ha = the roll radius, no play, no tip
    // rounding.
    static std::unique_ptr<GSprocket> Make(const GeoAxes& frame) {
        // A roll diameter of 7.77 gives 3.885, used both for the seat radius and for the depth.
        const double rollRadius = gFormToolMemory.rollDiameter / 2.0;
        auto sprocket = std::make_unique<GSprocket>(frame, rollRadius, "");
        sprocket->SetParams(
            {gFormToolMemory.toothCount, gFormToolMemory.sprocketPitch, rollRadius, 0.0, rollRadius, 0.0});
        return sprocket;
    }
};

// At stage 0 the wheel stands at the cursor with the remembered count, and no path there returns
// null. After the centre is set, the count is the fixed one or the number of pitch chords that fit
// the circle through the cursor, and null means that there is no usable count.
template <class Kind>
std::unique_ptr<typename Kind::Wheel> ChordWheelFor(GearRun& run, GKernova& modeler, const ToolValues& values,
                                                    const GeoVec3& cursor) {
    Kind::Remember(values);
    GeoAxes frame = GeoAxesInitAt(cursor);
    if (run.stage > 0) {
        run.p2 = cursor;
        int measured = 0;
        // The fit is tested only for a free count, because a fixed one does not depend on the
        // cursor's distance. Pitch 12.7 at distance 5, for example, fits no chord.
        if (!FieldFixed(values, kGearTeethField) &&
            !ChordTeethForRadius(Kind::Pitch(), GeoVec3Distance(run.p1, cursor), measured))
            return nullptr; // no chord of the pitch fits: nothing to show or make
        int count = 0;
        if (!GearCount(modeler, values, measured, count))
            return nullptr;
        // Must be stored before Make runs, since Make takes the count from the remembered values
        // and not as an argument.
        gFormToolMemory.toothCount = count;
        frame = FrameTowards(run.p1, cursor);
    }
    return Kind::Make(frame);
}

template <class Kind>
void ChordWheelPreview(GearRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    // Leaving here also skips the update of the remembered values, so before the first click the
    // tool has no effect until a value has been entered.
    if (!GeoVec3IsValid(input.position) || (run.stage == 0 && !run.cursorPreview))
        return;
    const auto wheel = ChordWheelFor<Kind>(run, modeler, modeler.View().CurrentToolValues(), input.position);
    if (wheel && device) {
        DrawFormPreview(*device, *wheel);
        if (run.stage > 0)
            device->DrawMarker(run.p1);
    }
}

template <class Kind>
void ChordWheelEvent(GearRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    if (replay == ToolClick::Replay) {
        // A replay takes the count whether the field is fixed or not, and drops its sign: -12
        // becomes 12. The wheel built at stage 0 reads this remembered count.
        gFormToolMemory.toothCount = static_cast<int>(std::fabs(FieldValue(values, kGearTeethField)));
        Kind::Remember(values);
    }
    if (click < 1) {
        // A replay before any click is a value entry. Once set, the flag stays set for the rest of
        // the run.
        run.cursorPreview = run.cursorPreview || replay == ToolClick::Replay;
        return;
    }
    const bool teethFixed = FieldFixed(values, kGearTeethField);
    if (click == 1 && !teethFixed) {
        if (replay == ToolClick::New)
            TakeCentre(run, modeler, input.position);
        return;
    }
    int count = 0;
    if (teethFixed && !TakeFormCount(modeler, values, kGearTeethField, count)) {
        modeler.View().SetClickCount(click - 1);
        return;
    }
    if (click == 1) {
        run.stage = 0;
        const auto wheel = ChordWheelFor<Kind>(run, modeler, values, input.position);
        // The wheel needs no null test because at stage 0 ChordWheelFor skips both of its null
        // returns. A new early return there would need a test here.
        FinishWithGear(modeler, *wheel);
        return;
    }
    const auto wheel =
        ChordWheelFor<Kind>(run, modeler, values, replay == ToolClick::Replay ? run.p2 : input.position);
    // A point too near the centre for the pitch, or a measured count above the cap, takes the
    // click back, so the user can choose another point.
    if (!wheel) {
        modeler.View().SetClickCount(click - 1);
        return;
    }
    FinishWithForm(modeler, *wheel);
}

// The pulley and the sprocket show nothing at the cursor until a value entry before the first
// click.
template <class Kind>
void StartChordWheelTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter,
                         const ToolValues& values) {
    StartFormTool<GearRun>(modeler, mode, starter, ChordWheelEvent<Kind>, ChordWheelPreview<Kind>, values,
                           gTextCommandCenter);
    // The run is created inside StartFormTool, so the flag can only be cleared afterwards, through
    // the view's current tool state.
    if (const std::shared_ptr<GearRun> run = modeler.View().ToolState<GearRun>())
        run->cursorPreview = false;
}

// ---- Gear meshing ------------------------------------------------------------------------------

constexpr GColour kMeshGreen{0, 0xC0, 0, 0xFF};
constexpr GColour kMeshRed{0xFF, 0, 0, 0xFF};

// Id 0 means that nothing was picked. The gear may sit deeper inside the picked object, so its
// tree is searched. Looking the id up at each use, instead of keeping a pointer, gives null when
// the object has gone in the meantime.
GGear* GearOfObject(GKernova& modeler, uint64_t id) {
    GObject* object = id != 0 ? modeler.FindObjectById(id) : nullptr;
    return object ? GearFindInTree(object) : nullptr;
}

// The transform from the picked placement to the copy's present one.
void TakeTransform(GearMeshRun& run) {
    // The order matters: first into the local frame of the start placement, then out through the
    // copy's present one. A copy that has not moved gives the identity.
    GeoAxes transform = GeoAxesInitIdentity();
    GeoAxesToLocal(transform, run.start);
    GeoAxesCompose(transform, run.movingCopy->GetPlacement());
    run.transform = transform;
}

// The copy meshed with the gear under the cursor (hover), or with the fixed gear (place); it
// follows the cursor while no gear is there.
void UpdateMesh(GearMeshRun& run, GKernova& modeler, const InputPoint& input) {
    if (!run.movingCopy)
        return;
    // Up to the second click the gear under the cursor is tried; after it the chosen one is kept,
    // wherever the cursor goes. The picked gear's own id is left out so that the copy never meshes
    // with its original.
    const uint64_t otherId = run.stage >= 2 ? run.fixedPickId : input.objectId;
    GGear* other = otherId != run.movingPickId ? GearOfObject(modeler, otherId) : nullptr;
    if (other) {
        run.meshed = run.movingCopy->MeshWith(*other, input.position);
    } else {
        // Starting from the picked placement and changing only the origin keeps the gear's
        // orientation, and undoes any turn left by an earlier meshing.
        GeoAxes moved = run.start;
        moved.origin = input.position;
        run.movingCopy->SetPlacement(moved);
        // The shape has to be rebuilt after the placement changes, because the preview draws the
        // copy's region.
        run.movingCopy->BuildShape();
        run.meshed = false;
    }
    TakeTransform(run);
}

void GearMeshPreview(GearMeshRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position) || !run.movingCopy || run.stage < 1)
        return;
    UpdateMesh(run, modeler, input);
    if (!device)
        return;
    // The pen returned here is the one in use before the preview, and it goes back after the last
    // loop. Only the colour differs between the states: green when meshed, red when not.
    const GPen saved = SetShapePreviewPen(*device, true);
    GPen pen = device->GetPen();
    pen.colour = run.meshed ? kMeshGreen : kMeshRed;
    device->SwapPen(pen);
    for (const GeoSeg& loop : run.movingCopy->GetRegion().segments)
        if (loop.IsValid())
            device->DrawSegment(loop);
    device->SwapPen(saved);
}

// Moves the rigid unit of the gear to move by the last transform when both gears are still
// there, fit each other and the last preview meshed; ends the tool in every case.
void FinishMesh(GearMeshRun& run, GKernova& modeler) {
    GGear* moving = GearOfObject(modeler, run.movingPickId);
    GGear* fixed = GearOfObject(modeler, run.fixedPickId);
    GObject* top = run.movingTopId != 0 ? modeler.FindObjectById(run.movingTopId) : nullptr;
    if (moving && fixed && top && run.movingCopy && run.meshed && moving->IsCompatible(fixed)) {
        // The change is opened only after every test has passed, so a failed meshing leaves the
        // model untouched. The transform goes to the top of the rigid unit, so the parts joined to
        // the gear move with it.
        modeler.BeginChange();
        top->TransformByFrame(run.transform);
        modeler.SetModified(true);
    }
    modeler.View().EndTool();
}

void GearMeshEvent(GearMeshRun& run, GKernova& modeler, const InputPoint& input, int click,
                   ToolClick replay) {
    if (replay == ToolClick::Replay || click < 1)
        return;
    if (click == 1) {
        // The stage advances even when no gear was hit. There is then no copy, so the preview
        // draws nothing and FinishMesh merely ends the tool.
        run.stage = 1;
        GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
        if (GGear* gear = object ? GearFindInTree(object) : nullptr) {
            GObject* top = GObjectRigidTop(gear);
            modeler.View().SetFirstReference(top);
            // The id of the picked object is kept, not that of the gear inside it, so it can be
            // compared directly with the ids of later picks. GearOfObject finds the gear again
            // from it.
            run.movingPickId = input.objectId;
            run.movingTopId = top->GetId();
            run.start = gear->GetPlacement();
            // The copy is taken over only as a gear; any other copy is dropped, never leaked.
            std::unique_ptr<GObject> copy = gear->CloneWithNewId(false);
            GGear* copiedGear = dynamic_cast<GGear*>(copy.get());
            run.movingCopy.reset(copiedGear ? static_cast<GGear*>(copy.release()) : nullptr);
        }
        modeler.View().ShowPrompt(std::string(gTextCommandGearFix.Text()));
        return;
    }
    if (click == 2) {
        run.stage = 2;
        // A click on no gear, or on the gear to move, leaves the fixed id as it was.
        if (GearOfObject(modeler, input.objectId) && input.objectId != run.movingPickId)
            run.fixedPickId = input.objectId;
        modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
        // The third click only gives a position, so the restriction to gears set at the start is
        // lifted.
        modeler.SetPickFilter(kPickAnyGeometry, 0);
        // A rack is finished with the second click and needs no third position. It uses the
        // transform and the meshed state that the last preview left.
        if (dynamic_cast<GRack*>(GearOfObject(modeler, run.movingPickId)))
            FinishMesh(run, modeler);
        return;
    }
    // Meshes once more at the clicked position, so the result follows the click and not the last
    // mouse move.
    UpdateMesh(run, modeler, input);
    FinishMesh(run, modeler);
}

// Read at each start of a tool, so it offers the count the last one left, which is 0 after a free
// count was forgotten.
ToolValueField TeethField() {
    return {0, FormLabel(gTextNumericTeeth), 0, static_cast<double>(gFormToolMemory.toothCount)};
}

ToolValueField ModuleField() {
    return {2, FormLabel(gTextNumericModule), 1, gFormToolMemory.gearProfile.m};
}

} // namespace

// The function passes itself as the starter, which is how the tool can be started again. The
// fields must stand in the order the kGear field numbers expect: teeth, module, then a size.
void StartSpurTool(GKernova& modeler, ToolMode mode) {
    StartFormTool<GearRun>(modeler, mode, StartSpurTool, SpurEvent, SpurPreview,
                           ToolValues::Make({TeethField(), ModuleField()}), gTextCommandCenter);
}

// The radius offered is the rim radius read back from the last ring built past its centre click,
// previews included.
void StartRingTool(GKernova& modeler, ToolMode mode) {
    StartFormTool<GearRun>(
        modeler, mode, StartRingTool, RingEvent, RingPreview,
        ToolValues::Make(
            {TeethField(), ModuleField(), {0, FormLabel(gTextNumericRadius), 1, gFormToolMemory.ringRadius}}),
        gTextCommandPosition);
}

void StartRackTool(GKernova& modeler, ToolMode mode) {
    StartFormTool<GearRun>(
        modeler, mode, StartRackTool, RackEvent, RackPreview,
        ToolValues::Make(
            {TeethField(), ModuleField(), {0, FormLabel(gTextNumericHeight), 1, gFormToolMemory.height}}),
        gTextCommandPosition);
}

void StartPulleyTool(GKernova& modeler, ToolMode mode) {
    StartChordWheelTool<PulleyWheel>(
        modeler, mode, StartPulleyTool,
        ToolValues::Make({TeethField(), {2, FormLabel(gTextBeltPitchLabel), 1, gFormToolMemory.beltPitch}}));
}

// Uses the same three places as the gear tools, with the chain pitch for the module and the roll
// diameter for the size, so SprocketWheel can read them by the same field numbers.
void StartSprocketTool(GKernova& modeler, ToolMode mode) {
    StartChordWheelTool<SprocketWheel>(
        modeler, mode, StartSprocketTool,
        ToolValues::Make({TeethField(),
                          {2, FormLabel(gTextNumericSpitch), 1, gFormToolMemory.sprocketPitch},
                          {2, FormLabel(gTextNumericSroll), 1, gFormToolMemory.rollDiameter}}));
}

void StartGearMeshTool(GKernova& modeler, ToolMode mode) {
    StartFormTool<GearMeshRun>(modeler, mode, StartGearMeshTool, GearMeshEvent, GearMeshPreview,
                               ToolValues::Empty(), gTextCommandGearMove);
    // Must follow StartFormTool, which sets the filter to any geometry and would undo this limit
    // to gears.
    modeler.SetPickFilter(static_cast<uint32_t>(kGearFilterBit), 0);
}
