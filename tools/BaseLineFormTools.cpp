// The circular cap, sector and trapeze tools.
#include "tools/BaseLineFormTools.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/ToolTexts.h"
#include "shapes/GCirCap.h"
#include "shapes/GSector.h"
#include "shapes/GTrapez.h"
#include "tools/CreationToolStart.h"
#include "tools/FormPlacingTools.h"
#include "tools/FormToolMemory.h"
#include "tools/ShapeToolSupport.h"

void UpdateBaseLine(BaseLineRun& run, GKernova& modeler, const ToolValues& values) {
    FormToolMemory& memory = gFormToolMemory;
    const GeoVec3 along = run.p2 - run.p1;
    double length = GeoVec3Length(along);
    if (FieldFixed(values, kBaseLineLengthField))
        length = FieldValue(values, kBaseLineLengthField);
    else
        modeler.View().CurrentToolValues().value[kBaseLineLengthField - 1] = length;
    double angle = GeoVec3AngleXY(along) * kDegreesPerRadian;
    if (FieldFixed(values, kBaseLineAngleField))
        angle = FieldValue(values, kBaseLineAngleField);
    else
        modeler.View().CurrentToolValues().value[kBaseLineAngleField - 1] = angle;
    memory.baseLength = length;
    memory.baseAngle = angle;
    GeoVec3 direction = DirectionOf(angle * kRadiansPerDegree);
    if (GeoVec3Dot(along, direction) < 0.0)
        direction = direction * -1.0;
    run.p2 = run.p1 + direction * length;
}

namespace {

bool BaseFixed(const ToolValues& values) {
    return FieldFixed(values, kBaseLineLengthField) && FieldFixed(values, kBaseLineAngleField);
}

// The unit direction of the base and its left normal (the symmetry axis' direction); x and y
// for a base of length 0.
void BaseFrame(const BaseLineRun& run, GeoVec3& along, GeoVec3& left) {
    const GeoVec3 base = run.p2 - run.p1;
    along = GeoVec3Length(base) > GeoFineTolerance()
                ? GeoVec3Normalized(base)
                : DirectionOf(gFormToolMemory.baseAngle * kRadiansPerDegree);
    left = GeoVec3Cross(gUnitZ, along);
}

double SignTol(double value) {
    const double tolerance = 0.01 * gTolerance;
    return value > tolerance ? 1.0 : (value < -tolerance ? -1.0 : 0.0);
}

void DrawBaseLine(const BaseLineRun& run, GDevice& device) {
    DrawPreview(device, {GeoSegMakeLine(run.p1, run.p2)}, {run.p1, run.p2}, true);
}

// Before the first click with the base fixed: the fixed base hangs at the cursor.
void HangBaseAt(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    run.p1 = run.p2 = cursor;
    UpdateBaseLine(run, modeler, values);
}

// The click that starts the base: the guide cross, and with a fixed base the base's end at once.
void TakeBaseStart(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& point) {
    run.p1 = run.p2 = point;
    modeler.AddGuideCross(point);
    run.stage = 1;
    if (BaseFixed(values)) {
        UpdateBaseLine(run, modeler, values);
        run.stage = 2;
    } else {
        modeler.View().ShowPrompt(std::string(FieldFixed(values, kBaseLineLengthField)
                                                  ? gTextCommandDirection.Text()
                                                  : gTextCommandEndpoint.Text()));
    }
}

// The end of the base at a click (stage 1 to 2), or the fixed base taken on a replay.
void TakeBaseEnd(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& point) {
    run.p2 = point;
    UpdateBaseLine(run, modeler, values);
    run.stage = 2;
}

// ---- Circular cap ---------------------------------------------------------------------------

// The apex for the cursor: on the symmetry axis at the free height, where the arc through the
// base's ends passes through the cursor, or at the fixed height, on the cursor's side.
void UpdateCapApex(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    UpdateBaseLine(run, modeler, values);
    GeoVec3 along, left;
    BaseFrame(run, along, left);
    const GeoVec3 middle = (run.p1 + run.p2) * 0.5;
    const double half = GeoVec3Distance(run.p1, run.p2) / 2.0;
    const double ux = GeoVec3Dot(cursor - middle, along);
    const double uy = GeoVec3Dot(cursor - middle, left);
    const double side = SignTol(uy);
    double height = 0.0;
    if (side != 0.0) {
        // The circle through both ends and the cursor has its centre on the axis at t.
        const double t = (ux * ux + uy * uy - half * half) / (2.0 * uy);
        height = std::sqrt(t * t + half * half) + side * t;
    }
    height = gFormToolMemory.height = ShowOrTakeField(modeler, kBaseLineThirdField, height);
    run.p3 = middle + left * (side * height);
}

void CapAtCursor(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    HangBaseAt(run, modeler, values, cursor);
    GeoVec3 along, left;
    BaseFrame(run, along, left);
    const double height = gFormToolMemory.height = FieldValue(values, kBaseLineThirdField);
    run.p3 = (run.p1 + run.p2) * 0.5 + left * height;
}

void DrawCap(const BaseLineRun& run, GDevice& device) {
    const GCirCap cap(run.p1, run.p3, run.p2, "");
    DrawFormPreview(device, cap);
    device.DrawMarker(run.p2);
}

// The preview every base-line tool runs: before the first click only a fixed base, hanging at
// the cursor (with the whole shape when its other sizes are fixed too); then the base line to
// the cursor; then the shape of the third point.
struct BaseLineShape {
    bool (*shapeFixed)(const ToolValues& values);
    void (*atCursor)(BaseLineRun&, GKernova&, const ToolValues&, const GeoVec3&);
    void (*update)(BaseLineRun&, GKernova&, const ToolValues&, const GeoVec3&);
    void (*draw)(const BaseLineRun&, GDevice&);
};

void BaseLinePreview(const BaseLineShape& shape, BaseLineRun& run, GKernova& modeler, const InputPoint& input,
                     GDevice* device) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    if (!GeoVec3IsValid(input.position))
        return;
    bool drawShape = true;
    if (run.stage == 0) {
        if (!BaseFixed(values))
            return;
        if (shape.shapeFixed(values)) {
            shape.atCursor(run, modeler, values, input.position);
        } else {
            HangBaseAt(run, modeler, values, input.position);
            drawShape = false;
        }
    } else if (run.stage == 1) {
        run.p2 = input.position;
        UpdateBaseLine(run, modeler, values);
        drawShape = false;
    } else {
        shape.update(run, modeler, values, input.position);
    }
    if (!device)
        return;
    if (drawShape)
        shape.draw(run, *device);
    else
        DrawBaseLine(run, *device);
}

bool HeightFixed(const ToolValues& values) {
    return FieldFixed(values, kBaseLineThirdField);
}

void CirCapPreview(BaseLineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    BaseLinePreview({HeightFixed, CapAtCursor, UpdateCapApex, DrawCap}, run, modeler, input, device);
}

// Moves the run on by a click on the base line (true) or leaves the third point to the caller.
bool BaseLineClick(BaseLineRun& run, GKernova& modeler, const InputPoint& input, int click,
                   ToolClick replay) {
    const ToolValues& values = input.values;
    if (click == 1 && replay == ToolClick::New) {
        TakeBaseStart(run, modeler, values, input.position);
        return true;
    }
    if (run.stage == 1) {
        // A replay with the base newly fixed makes the next click the last one.
        if (replay == ToolClick::New)
            TakeBaseEnd(run, modeler, values, input.position);
        else if (BaseFixed(values))
            TakeBaseEnd(run, modeler, values, run.p2);
        return true;
    }
    // In the last stage a replay only feeds the new values to the preview.
    return click < 1 || replay == ToolClick::Replay;
}

void CirCapEvent(BaseLineRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (BaseLineClick(run, modeler, input, click, replay)) {
        if (run.stage == 2)
            modeler.View().ShowPrompt(std::string(FieldFixed(input.values, kBaseLineThirdField)
                                                      ? gTextCommandPosition.Text()
                                                      : gTextCommandRadpoint.Text()));
        return;
    }
    if (replay == ToolClick::New)
        UpdateCapApex(run, modeler, input.values, input.position);
    GCirCap cap(run.p1, run.p3, run.p2, "");
    FinishWithForm(modeler, cap);
}

// ---- Sector ---------------------------------------------------------------------------------

// The angle of the point about the centre from the start, in the sense of the normal, 0 ... 2 pi.
double SweepOf(const BaseLineRun& run, const GeoVec3& point) {
    const GeoVec3 a = run.p2 - run.p1;
    const GeoVec3 b = point - run.p1;
    double angle = std::atan2(GeoVec3Dot(GeoVec3Cross(a, b), run.normal), GeoVec3Dot(a, b));
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return angle;
}

// The point of the circle about p1 through p2 at the angle in the sense of the normal.
GeoVec3 PointAtSweep(const BaseLineRun& run, double angle) {
    return run.p1 + GeoVec3RotatedXY(run.p2 - run.p1, run.normal.z < 0.0 ? -angle : angle);
}

void UpdateSectorArc(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    UpdateBaseLine(run, modeler, values);
    constexpr double kHalfTurn = std::numbers::pi;
    if (!FieldFixed(values, kBaseLineThirdField)) {
        // Crossing the start ray turns the sweep round.
        const double before = SweepOf(run, run.p3);
        double now = SweepOf(run, cursor);
        if (std::fabs(now - before) > kHalfTurn) {
            run.normal = run.normal * -1.0;
            now = SweepOf(run, cursor);
        }
        run.p3 = cursor;
        gFormToolMemory.openingAngle = now * kDegreesPerRadian;
        modeler.View().CurrentToolValues().value[kBaseLineThirdField - 1] = gFormToolMemory.openingAngle;
        return;
    }
    const double opening = gFormToolMemory.openingAngle = FieldValue(values, kBaseLineThirdField);
    const double h = SweepOf(run, cursor) * kDegreesPerRadian;
    if ((std::fabs(opening) > 180.0 && h < 180.0) || (std::fabs(opening) < 180.0 && h > 180.0))
        run.normal = run.normal * -1.0;
    run.p3 = PointAtSweep(run, std::fabs(opening) * kRadiansPerDegree);
}

// Everything fixed: the sector at the cursor, a negative opening angle sweeping clockwise.
void SectorAtCursor(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    HangBaseAt(run, modeler, values, cursor);
    const double opening = gFormToolMemory.openingAngle = FieldValue(values, kBaseLineThirdField);
    run.normal = opening < 0.0 ? gUnitZ * -1.0 : gUnitZ;
    run.p3 = PointAtSweep(run, std::fabs(opening) * kRadiansPerDegree);
}

bool AllFixed(const ToolValues& values) {
    return BaseFixed(values) && HeightFixed(values);
}

void DrawSector(const BaseLineRun& run, GDevice& device) {
    const GSector sector(run.p1, run.p2, run.p3, run.normal, "");
    DrawFormPreview(device, sector);
}

void SectorPreview(BaseLineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    BaseLinePreview({HeightFixed, SectorAtCursor, UpdateSectorArc, DrawSector}, run, modeler, input, device);
}

void CreateSector(BaseLineRun& run, GKernova& modeler) {
    GSector sector(run.p1, run.p2, run.p3, run.normal, "");
    FinishWithForm(modeler, sector);
}

void SectorEvent(BaseLineRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    if (click == 1 && replay == ToolClick::New && AllFixed(values)) {
        // The click's own update: the base angle fixed now, never a point of an earlier run.
        SectorAtCursor(run, modeler, values, input.position);
        CreateSector(run, modeler);
        return;
    }
    if (BaseLineClick(run, modeler, input, click, replay)) {
        if (run.stage == 2) {
            run.p3 = run.p2; // the reference of the sweep test
            modeler.View().ShowPrompt(std::string(FieldFixed(values, kBaseLineThirdField)
                                                      ? gTextCommandPosition.Text()
                                                      : gTextCommandEndpoint.Text()));
        }
        return;
    }
    if (replay == ToolClick::New)
        UpdateSectorArc(run, modeler, values, input.position);
    CreateSector(run, modeler);
}

// ---- Trapeze --------------------------------------------------------------------------------

// The top line parallel to the base at the height on the cursor's side, the cursor projected
// on it giving half the top length; p3 the top's end in the base's direction.
void UpdateTrapezTop(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    UpdateBaseLine(run, modeler, values);
    GeoVec3 along, left;
    BaseFrame(run, along, left);
    const GeoVec3 middle = (run.p1 + run.p2) * 0.5;
    const double v = GeoVec3Dot(cursor - middle, left);
    const double height = gFormToolMemory.height =
        ShowOrTakeField(modeler, kBaseLineThirdField, std::fabs(v));
    const double top = gFormToolMemory.topLength =
        ShowOrTakeField(modeler, kTrapezTopField, 2.0 * std::fabs(GeoVec3Dot(cursor - middle, along)));
    run.p3 = middle + left * (SignTol(v) * height) + along * (top / 2.0);
}

void TrapezAtCursor(BaseLineRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor) {
    HangBaseAt(run, modeler, values, cursor);
    GeoVec3 along, left;
    BaseFrame(run, along, left);
    const double height = gFormToolMemory.height = FieldValue(values, kBaseLineThirdField);
    const double top = gFormToolMemory.topLength = FieldValue(values, kTrapezTopField);
    run.p3 = (run.p1 + run.p2) * 0.5 + left * height + along * (top / 2.0);
}

void DrawTrapez(const BaseLineRun& run, GDevice& device) {
    const GTrapez trapez(run.p1, run.p2, run.p3, "");
    DrawFormPreview(device, trapez);
}

bool TopFixed(const ToolValues& values) {
    return FieldFixed(values, kBaseLineThirdField) && FieldFixed(values, kTrapezTopField);
}

void TrapezPreview(BaseLineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    BaseLinePreview({TopFixed, TrapezAtCursor, UpdateTrapezTop, DrawTrapez}, run, modeler, input, device);
}

void TrapezEvent(BaseLineRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (BaseLineClick(run, modeler, input, click, replay)) {
        if (run.stage == 2)
            modeler.View().ShowPrompt(std::string(TopFixed(input.values) ? gTextCommandPosition.Text()
                                                                         : gTextCommandPoint3.Text()));
        return;
    }
    if (replay == ToolClick::New)
        UpdateTrapezTop(run, modeler, input.values, input.position);
    GTrapez trapez(run.p1, run.p2, run.p3, "");
    FinishWithForm(modeler, trapez);
}

} // namespace

void StartCirCapTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<BaseLineRun>(modeler, mode, StartCirCapTool, CirCapEvent, CirCapPreview,
                               ToolValues::Make({{0, FormLabel(gTextNumericBase), 1, memory.baseLength},
                                                 {0, FormLabel(gTextNumericAngleBase), -1, memory.baseAngle},
                                                 {0, FormLabel(gTextNumericHeight), 1, memory.height}}),
                               gTextCommandStartpoint);
}

void StartSectorTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<BaseLineRun>(
        modeler, mode, StartSectorTool, SectorEvent, SectorPreview,
        ToolValues::Make({{0, FormLabel(gTextNumericRadius), 1, memory.baseLength},
                          {0, FormLabel(gTextNumericAngleBase), -1, memory.baseAngle},
                          {0, FormLabel(gTextNumericAngleOpen), -1, memory.openingAngle}}),
        gTextCommandCenter);
}

void StartTrapezTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<BaseLineRun>(modeler, mode, StartTrapezTool, TrapezEvent, TrapezPreview,
                               ToolValues::Make({{0, FormLabel(gTextNumericBase), 1, memory.baseLength},
                                                 {0, FormLabel(gTextNumericAngleBase), -1, memory.baseAngle},
                                                 {0, FormLabel(gTextNumericHeight), 1, memory.height},
                                                 {0, FormLabel(gTextNumericTop), 1, memory.topLength}}),
                               gTextCommandStartpoint);
}
