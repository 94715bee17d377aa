// The airfoil tool.
#include "tools/AirfoilTool.h"

#include <cmath>
#include <memory>
#include <string>

#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "shapes/GAirfoil.h"
#include "tools/FormPlacingTools.h"
#include "tools/FormToolMemory.h"

namespace {

// Places an airfoil by one or two clicks and previews it under the cursor. StartAirfoilTool
// installs the event and preview handlers, and both turn the run's two points into a frame through
// AirfoilToolPlacement. That call also stores the chord's angle and length in gFormToolMemory,
// from which AirfoilAt takes the length, so it has to run before each airfoil is built. Angles are
// kept in radians in the memory and in degrees in the value fields.
GeoVec3 ChordDirection(double angle) {
    return GeoVec3{std::cos(angle), std::sin(angle), 0.0};
}

// The airfoil of the remembered chord length at the placement: scale 1, tolerance 0.01.
std::unique_ptr<GAirfoil> AirfoilAt(const GeoAxes& frame) {
    // The frame carries position and direction only; the length comes from the memory, so the
    // placement for the same points must have just run.
    auto airfoil = std::make_unique<GAirfoil>(kAirfoilToolProfile, frame, "");
    airfoil->SetParams(kAirfoilToolProfile, gFormToolMemory.airfoilLength, 1.0, 0.01);
    return airfoil;
}

void AirfoilPreview(AirfoilRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    if (!run.placed) {
        // Before the first click the chord runs from the cursor one unit along +X, so the free
        // values show angle 0 and length 1.
        run.p1 = input.position;
        run.p2 = input.position + GeoVec3{1.0, 0.0, 0.0};
    } else {
        run.p2 = input.position;
    }
    // Runs before the device check, so the free fields and the memory follow the cursor even when
    // nothing is drawn.
    const GeoAxes frame = AirfoilToolPlacement(modeler, run, modeler.View().CurrentToolValues());
    if (!device)
        return;
    DrawFormPreview(*device, *AirfoilAt(frame));
    if (run.placed)
        device->DrawMarker(run.p1);
}

void Create(AirfoilRun& run, GKernova& modeler, const ToolValues& values) {
    // The values come from the click's input, whereas the preview passes the view's current ones.
    const GeoAxes frame = AirfoilToolPlacement(modeler, run, values);
    // An airfoil is a form, never an operator: it is added as it is.
    modeler.FinishWithObject(AirfoilAt(frame)->CloneWithNewId(false));
}

// The guides at the chord's start: along a fixed angle (else a cross) and round a fixed length.
void AddChordGuides(const AirfoilRun& run, GKernova& modeler, const ToolValues& values) {
    const FormToolMemory& memory = gFormToolMemory;
    // The guide takes the remembered angle, which is already in radians, not the field's degrees.
    if (FieldFixed(values, kAirfoilAngleField)) {
        modeler.AddGuideStraight(run.p1, ChordDirection(memory.airfoilAngle), gTextSnapAngle.Text());
    } else {
        modeler.AddGuideCross(run.p1);
    }
    if (FieldFixed(values, kAirfoilLengthField))
        modeler.AddGuideCircle(memory.airfoilLength, run.p1, gTextSnapLength.Text());
}

void AirfoilEvent(AirfoilRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    FormToolMemory& memory = gFormToolMemory;
    // A replay brings newly entered values, which must reach the memory before the chord below is
    // built from it.
    if (replay == ToolClick::Replay) {
        if (FieldFixed(values, kAirfoilAngleField))
            memory.airfoilAngle = FieldValue(values, kAirfoilAngleField) * kRadiansPerDegree;
        if (FieldFixed(values, kAirfoilLengthField))
            memory.airfoilLength = std::fabs(FieldValue(values, kAirfoilLengthField));
    }
    if (click == 1) {
        // On a replay the first point stays where it was clicked; only the values change.
        if (replay == ToolClick::New) {
            run.p1 = input.position;
            run.placed = true;
            AddChordGuides(run, modeler, values);
        }
        // Holds for a new click and a replay alike, so fixing the second of the two values after
        // the first click finishes the airfoil at once.
        if (FieldFixed(values, kAirfoilAngleField) && FieldFixed(values, kAirfoilLengthField)) {
            // Both fixed: the chord is known from its start alone.
            run.p2 = run.p1 + ChordDirection(memory.airfoilAngle) * memory.airfoilLength;
            Create(run, modeler, values);
        }
    } else if (click == 2) {
        // A replay keeps the end point already taken and applies the new values to it.
        if (replay == ToolClick::New)
            run.p2 = input.position;
        Create(run, modeler, values);
    }
}

} // namespace

// For p1 = (0,0) and p2 = (3,4) with both fields free, the length is 5, the angle 53.13 degrees,
// the x axis (0.6, 0.8) and the y axis (-0.8, 0.6).
GeoAxes AirfoilToolPlacement(GKernova& modeler, const AirfoilRun& run, const ToolValues& values) {
    FormToolMemory& memory = gFormToolMemory;
    const GeoVec3 chord = run.p2 - run.p1;
    double length = GeoVec3Length(chord);
    // Written as a negation so that a length that is not a number also becomes 0.
    if (!(length > 1e-4 * gTolerance))
        length = 0.0;
    // A chord of length 0 has no direction, so the last remembered angle is kept.
    double angle = length > 0.0 ? GeoAngleOf(chord.y, chord.x) : memory.airfoilAngle;
    if (FieldFixed(values, kAirfoilAngleField))
        angle = FieldValue(values, kAirfoilAngleField) * kRadiansPerDegree;
    else
        modeler.View().CurrentToolValues().SetFreeValue(angle * kDegreesPerRadian, kAirfoilAngleField);
    if (FieldFixed(values, kAirfoilLengthField))
        length = std::fabs(FieldValue(values, kAirfoilLengthField));
    else
        modeler.View().CurrentToolValues().SetFreeValue(length, kAirfoilLengthField);
    memory.airfoilAngle = angle;
    memory.airfoilLength = length;
    const GeoVec3 x = ChordDirection(angle);
    return GeoAxesFromXY(run.p1, x, GeoVec3{-x.y, x.x, 0.0});
}

// The fields start with the angle and length of the last placement, so a new run continues with
// them.
void StartAirfoilTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<AirfoilRun>(
        modeler, mode, StartAirfoilTool, AirfoilEvent, AirfoilPreview,
        ToolValues::Make({{0, FormLabel(gTextNumericAngle), -1, memory.airfoilAngle * kDegreesPerRadian},
                          {0, FormLabel(gTextNumericLength), 1, memory.airfoilLength}}),
        gTextCommandPosition);
}
