// The line and centre-line tools. One update places the run's points for an input position;
// the preview runs it for the cursor and each click runs it for the click's own input, so a
// line ends where its click was, whether or not a paint came before the click.
#include "tools/LineTools.h"

#include <cmath>
#include <string>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "model/GTextFormat.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/ToolMemory.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

GeoVec3 Direction(double angle) {
    return GeoVec3{std::cos(angle), std::sin(angle), 0.0};
}

int Lock(const GKernova& modeler, int field) {
    return modeler.View().CurrentToolValues().lock[static_cast<size_t>(field - 1)];
}

double Value(const GKernova& modeler, int field) {
    return modeler.View().CurrentToolValues().value[static_cast<size_t>(field - 1)];
}

bool IsFixed(const GKernova& modeler, int field) {
    return Lock(modeler, field) > 0;
}

// Only the relative angle fixed: the placement takes refAngle + relAngle as its direction.
bool OnlyRelativeAngleFixed(const GKernova& modeler) {
    return Lock(modeler, kLineAngleField) == 0 && Lock(modeler, kLineRelAngleField) != 0;
}

// The foot of the point on the line through `origin` along the unit direction.
GeoVec3 Projection(const GeoVec3& origin, const GeoVec3& direction, const GeoVec3& point) {
    return origin + direction * GeoVec3Dot(point - origin, direction);
}

// Below this a difference of two points has no direction.
double NoLength() {
    return 1e-4 * gTolerance;
}

// The line from the first point towards `towards` with the length (the length is the
// placement's own unless the field fixes it).
GeoVec3 EndTowards(const GeoVec3& first, const GeoVec3& towards, const GeoVec3& fallback, double length) {
    const GeoVec3 d = towards - first;
    const double distance = GeoVec3Length(d);
    if (distance >= NoLength())
        return first + d * (length / distance);
    return first + fallback * length;
}

} // namespace

LineAngles RememberedLineAngles() {
    return LineAngles{gToolAngle, gToolRelAngle, gToolRefAngle, gToolLength};
}

void RememberLineAngles(const LineAngles& angles) {
    gToolAngle = angles.angle;
    gToolRelAngle = angles.relAngle;
    gToolLength = angles.length;
}

ToolValues LineToolValues(const LineAngles& angles) {
    return ToolValues::Make({
        {0, std::string(gTextNumericAngle.Text()), -1, angles.angle * kDegreesPerRadian},
        {0, std::string(gTextNumericAngleRel.Text()), -1, angles.relAngle * kDegreesPerRadian},
        {0, std::string(gTextNumericLength.Text()), 1, angles.length},
    });
}

GeoVec3 PlaceLineEnd(GKernova& modeler, const GeoVec3& first, const GeoVec3& cursor, LineAngles& angles) {
    const GeoVec3 d = cursor - first;
    angles.angle = GeoAngleOf(d.y, d.x);
    angles.relAngle = angles.angle - angles.refAngle;
    modeler.View().SyncAngleValue(kLineAngleField, angles.angle);
    modeler.View().SyncAngleValue(kLineRelAngleField, angles.relAngle);
    GeoVec3 a = Direction(angles.angle);
    GeoVec3 b = Direction(-angles.angle);
    if (OnlyRelativeAngleFixed(modeler)) {
        angles.angle = angles.refAngle + angles.relAngle;
        modeler.View().CurrentToolValues().value[kLineAngleField - 1] = angles.angle * kDegreesPerRadian;
        a = Direction(angles.refAngle + angles.relAngle);
        b = Direction(angles.refAngle - angles.relAngle);
    }
    if (GeoVec3Length(d) < NoLength()) {
        // The cursor on the first point: a line of no length, whatever is fixed.
        angles.length = 0.0;
        return first;
    }
    const GeoVec3 onA = Projection(first, a, cursor);
    const GeoVec3 onB = Projection(first, b, cursor);
    const bool takeA = GeoVec3Distance(onA, cursor) <= GeoVec3Distance(onB, cursor);
    const GeoVec3 projection = takeA ? onA : onB;
    angles.length = GeoVec3Distance(first, projection);
    modeler.View().SyncValue(kLineLengthField, angles.length);
    // A cursor square to both candidate lines leaves the projection on the first point: the
    // fixed length then runs along the first candidate.
    return EndTowards(first, projection, takeA ? a : b, angles.length);
}

GeoVec3 PlaceFixedLineEnd(GKernova& modeler, const GeoVec3& cursor, LineAngles& angles) {
    if (OnlyRelativeAngleFixed(modeler)) {
        angles.angle = angles.refAngle + angles.relAngle;
        modeler.View().CurrentToolValues().value[kLineAngleField - 1] = angles.angle * kDegreesPerRadian;
    }
    return cursor + Direction(angles.angle) * angles.length;
}

namespace {

// The line from a first point already on the reference curve towards the cursor; the angle
// fields (locked -1 by the start) show the direction.
LinePoints PlaceFromCurvePoint(GKernova& modeler, const GeoVec3& first, const GeoVec3& cursor,
                               LineAngles& angles) {
    const GeoVec3 d = cursor - first;
    angles.angle = GeoAngleOf(d.y, d.x);
    angles.relAngle = angles.angle - angles.refAngle;
    modeler.View().SyncAngleValue(kLineAngleField, angles.angle);
    modeler.View().SyncAngleValue(kLineRelAngleField, angles.relAngle);
    angles.length = GeoVec3Length(d);
    modeler.View().SyncValue(kLineLengthField, angles.length);
    if (GeoVec3Length(d) < NoLength())
        return {first, first + d};
    return {first, EndTowards(first, cursor, GeoVec3{}, angles.length)};
}

bool IsBounded(const GeoSeg& segment) {
    return segment.IsValid() && segment.t0 > -1e8 && segment.t1 < 1e8 && segment.t1 - segment.t0 > gTolerance;
}

} // namespace

GeoVec3 CurveStartPoint(LineStart start, const GeoSeg& reference, const GeoVec3& previousFirst,
                        const GeoVec3& cursor) {
    switch (start) {
    case LineStart::Free:
        return previousFirst;
    case LineStart::Perpendicular:
        return reference.IsValid() ? reference.NearestPoint(cursor) : previousFirst;
    case LineStart::Tangent:
        break;
    }
    if (reference.CurveType() == CURVE_STRAIGHT || !IsBounded(reference))
        return previousFirst;
    GeoVec3 estimate = previousFirst;
    const GeoVec3 touch = reference.TangentPointFrom(estimate, cursor);
    return GeoVec3IsValid(touch) ? touch : previousFirst;
}

LinePoints PlacePerpendicularLine(GKernova& modeler, const GeoSeg& reference, const GeoVec3& previousFirst,
                                  const GeoVec3& cursor, LineAngles& angles) {
    return PlaceFromCurvePoint(
        modeler, CurveStartPoint(LineStart::Perpendicular, reference, previousFirst, cursor), cursor, angles);
}

LinePoints PlaceTangentLine(GKernova& modeler, const GeoSeg& reference, const GeoVec3& previousFirst,
                            const GeoVec3& cursor, LineAngles& angles) {
    if (reference.CurveType() == CURVE_STRAIGHT)
        return {previousFirst, PlaceLineEnd(modeler, previousFirst, cursor, angles)};
    return PlaceFromCurvePoint(modeler, CurveStartPoint(LineStart::Tangent, reference, previousFirst, cursor),
                               cursor, angles);
}

double AngleMirrorNext(double degrees) {
    double a = degrees < 0.0 ? degrees + 360.0 : degrees;
    const double t = 0.01 * gTolerance;
    const auto within = [&](double low, double high) { return a >= low - t && a <= high + t; };
    if (within(0.0, 90.0) || within(180.0, 270.0))
        a = 180.0 - a; // about the Y axis
    else if (within(90.0, 180.0) || within(270.0, 360.0))
        a = 360.0 - a; // about the X axis
    a = std::fmod(a, 360.0);
    if (a < 0.0)
        a += 360.0;
    if (a > 180.0)
        a -= 360.0;
    return a;
}

// ---- The tools -------------------------------------------------------------------------------

namespace {

bool AngleFixed(const GKernova& modeler) {
    return IsFixed(modeler, kLineAngleField) || IsFixed(modeler, kLineRelAngleField);
}

bool LengthFixed(const GKernova& modeler) {
    return IsFixed(modeler, kLineLengthField);
}

// Places the run's points for the position (see LineToolPreview); false when there is nothing
// to place yet.
bool UpdateLine(LineRun& run, GKernova& modeler, const GeoVec3& position) {
    if (!GeoVec3IsValid(position))
        return false;
    LineAngles angles = RememberedLineAngles();
    if (!run.firstPlaced) {
        if (!AngleFixed(modeler) || !LengthFixed(modeler))
            return false;
        run.first = position;
        run.second = PlaceFixedLineEnd(modeler, position, angles);
    } else {
        LinePoints points{run.first, run.second};
        switch (run.start) {
        case LineStart::Free:
            points.second = PlaceLineEnd(modeler, run.first, position, angles);
            break;
        case LineStart::Tangent:
            points = PlaceTangentLine(modeler, run.reference, run.first, position, angles);
            break;
        case LineStart::Perpendicular:
            points = PlacePerpendicularLine(modeler, run.reference, run.first, position, angles);
            break;
        }
        run.first = points.first;
        run.second = points.second;
        // The snaps of the second point refer to the moved first point.
        if (run.start != LineStart::Free)
            modeler.View().SetReferencePoint(run.first);
    }
    RememberLineAngles(angles);
    return true;
}

void DrawLineRubberBand(const LineRun& run, GDevice& device) {
    const GPen saved = device.GetPen();
    GDeviceSetPreviewPen(
        device, static_cast<int>(run.centreLine ? DrawStyleKind::CentreLine : DrawStyleKind::Segment));
    device.DrawLine(run.first, run.second);
    device.DrawMarker(run.first);
    device.DrawMarker(run.second);
    device.SwapPen(saved);
}

// The straight guides through the point at the two angles (radians), named by the degrees.
void AddAngleGuides(GKernova& modeler, const GeoVec3& point, double angleA, double angleB, double degreesA,
                    double degreesB) {
    modeler.AddGuideStraight(point, Direction(angleA), FormatDouble(degreesA) + "\xC2\xB0");
    modeler.AddGuideStraight(point, Direction(angleB), FormatDouble(degreesB) + "\xC2\xB0");
}

// The guides of a fixed angle through the first point: the absolute angle and its mirror
// image, or the reference direction turned both ways by the relative angle. With no reference
// curve the reference direction is 0, so the guides show where the rubber band runs.
void AddFixedAngleGuides(const LineRun& run, GKernova& modeler) {
    if (IsFixed(modeler, kLineAngleField)) {
        const double degrees = Value(modeler, kLineAngleField);
        AddAngleGuides(modeler, run.first, gToolAngle, -gToolAngle, degrees, -degrees);
    } else if (IsFixed(modeler, kLineRelAngleField)) {
        const double degrees = Value(modeler, kLineRelAngleField);
        const double relative = degrees * kRadiansPerDegree;
        AddAngleGuides(modeler, run.first, gToolRefAngle + relative, gToolRefAngle - relative, degrees,
                       -degrees);
    }
}

// The reference direction of the snap search follows a fixed angle.
void SetFixedReferenceDirection(GKernova& modeler) {
    if (IsFixed(modeler, kLineAngleField))
        modeler.View().SetReferenceDirection(Direction(gToolAngle));
    else if (IsFixed(modeler, kLineRelAngleField))
        modeler.View().SetReferenceDirection(Direction(gToolRefAngle + gToolRelAngle));
}

// The values a user fixed into the remembered values.
void TakeFixedValues(GKernova& modeler) {
    if (IsFixed(modeler, kLineAngleField))
        gToolAngle = Value(modeler, kLineAngleField) * kRadiansPerDegree;
    else if (IsFixed(modeler, kLineRelAngleField))
        gToolRelAngle = Value(modeler, kLineRelAngleField) * kRadiansPerDegree;
    if (LengthFixed(modeler))
        gToolLength = Value(modeler, kLineLengthField);
    SetFixedReferenceDirection(modeler);
}

// The line of the run as the new object: one change, then the tool ends (and a repeating tool
// starts again). Coincident points make nothing; false then.
bool FinishLine(const LineRun& run, GKernova& modeler) {
    if (GeoVec3Equal(run.first, run.second))
        return false;
    std::unique_ptr<GObject> line;
    if (run.centreLine)
        line = GCenter(run.first, run.second, {}).CloneWithNewId(false);
    else
        line = GLine(run.first, run.second, {}).CloneWithNewId(false);
    modeler.FinishWithObject(std::move(line));
    return true;
}

// Waiting for the first point again, in the same run or in the run the end started: the locks
// the tool set for one line are released, the fields show the last line's values.
void AwaitFirstPoint(GKernova& modeler) {
    if (!modeler.View().ToolState<LineRun>())
        return; // the tool ended for good
    ToolValues& values = modeler.View().CurrentToolValues();
    for (int field : {kLineAngleField, kLineRelAngleField}) {
        int32_t& lock = values.lock[static_cast<size_t>(field - 1)];
        if (lock < 0)
            lock = 0;
    }
    values.value[kLineAngleField - 1] = gToolAngle * kDegreesPerRadian;
    values.value[kLineRelAngleField - 1] = gToolRelAngle * kDegreesPerRadian;
    values.value[kLineLengthField - 1] = gToolLength;
    SetFixedReferenceDirection(modeler);
    if (AngleFixed(modeler))
        modeler.View().SetToolKeyCallback(LineToolKey); // Tab mirrors before the next click too
    modeler.View().SetClickCount(0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

void LineFirstPoint(LineRun& run, GKernova& modeler, const InputPoint& input, ToolClick replay) {
    if (AngleFixed(modeler) && LengthFixed(modeler)) {
        // Each click places one whole line at the click.
        if (UpdateLine(run, modeler, input.position))
            FinishLine(run, modeler);
        AwaitFirstPoint(modeler);
        return;
    }
    if (replay == ToolClick::New) {
        run.first = input.position;
        run.second = input.position;
        run.reference = input.segment;
        run.firstPlaced = true;
        run.start = static_cast<LineStart>(
            input.dragSnapState == 1 || input.dragSnapState == 2 ? input.dragSnapState : 0);
        modeler.View().SetToolTextCallback(ToolTextAngleLength);
    }
    if (IsFixed(modeler, kLineAngleField)) {
        gToolRefAngle = 0.0;
        AddFixedAngleGuides(run, modeler);
    } else if (IsFixed(modeler, kLineRelAngleField)) {
        if (!run.reference.IsValid())
            gToolRefAngle = 0.0;
        AddFixedAngleGuides(run, modeler);
    } else if (LengthFixed(modeler) && run.start == LineStart::Free) {
        const double length = Value(modeler, kLineLengthField);
        modeler.AddGuideCircle(length, run.first,
                               std::string(gTextNumericRadius.Text()) + FormatDouble(length));
        modeler.AddGuideCross(run.first);
        modeler.View().SetReferencePoint(run.first);
    } else if (replay == ToolClick::Replay) {
        // A value edit at the first point adds nothing.
    } else if (run.start == LineStart::Free) {
        GEditGuideContext context{&modeler, nullptr, run.first};
        modeler.AddGuidesAtInput(context);
        modeler.View().SetReferencePoint(run.first);
    } else {
        // The tool computes both angles from the curve.
        ToolValues& values = modeler.View().CurrentToolValues();
        values.lock[kLineAngleField - 1] = -1;
        values.lock[kLineRelAngleField - 1] = -1;
        values.value[kLineRelAngleField - 1] = gToolRelAngle * kDegreesPerRadian;
    }
    modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
}

void LineSecondPoint(LineRun& run, GKernova& modeler, const InputPoint& input) {
    UpdateLine(run, modeler, input.position);
    if (!FinishLine(run, modeler)) {
        // Both clicks on one point: nothing is made and the tool waits for a first point.
        run.firstPlaced = false;
        run.start = LineStart::Free;
    }
    AwaitFirstPoint(modeler);
}

void LineEvent(LineRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    TakeFixedValues(modeler);
    if (replay == ToolClick::Replay) {
        if (!run.firstPlaced && input.segment.IsValid()) {
            // A relative angle typed with the cursor on a curve measures from its tangent there.
            run.reference = input.segment;
            const GeoVec3 tangent = input.segment.TangentNearPoint(input.position);
            gToolRefAngle = GeoAngleOf(tangent.y, tangent.x);
            SetFixedReferenceDirection(modeler);
        }
        if (run.firstPlaced && AngleFixed(modeler) && LengthFixed(modeler)) {
            // Both fixed now: every click places a whole line.
            run.firstPlaced = false;
            run.start = LineStart::Free;
            AwaitFirstPoint(modeler);
            return;
        }
    }
    if (AngleFixed(modeler))
        modeler.View().SetToolKeyCallback(LineToolKey);
    if (click == 1)
        LineFirstPoint(run, modeler, input, replay);
    else if (click == 2)
        LineSecondPoint(run, modeler, input);
    else if (click != 0)
        modeler.View().EndTool();
}

void StartLineToolFor(GKernova& modeler, ToolMode mode, bool centreLine, CreationToolStarter starter) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, starter);
    modeler.View().SetReferenceCurveMode(3);
    const std::shared_ptr<LineRun> run = modeler.View().MakeToolState<LineRun>();
    run->centreLine = centreLine;
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<LineRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick replay) { LineEvent(*state, m, input, click, replay); }));
    modeler.View().SetToolValues(LineToolValues(RememberedLineAngles()));
    modeler.View().SetToolPreviewCallback(
        ToolStateCallback(run, [](const std::shared_ptr<LineRun>& state, GKernova& m, const InputPoint& input,
                                  GDevice* device) { LineToolPreview(*state, m, input, device); }));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

} // namespace

void StartLineTool(GKernova& modeler, ToolMode mode) {
    return StartLineToolFor(modeler, mode, false, StartLineTool);
}

void StartCentreLineTool(GKernova& modeler, ToolMode mode) {
    return StartLineToolFor(modeler, mode, true, StartCentreLineTool);
}

void LineToolPreview(LineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (UpdateLine(run, modeler, input.position) && device)
        DrawLineRubberBand(run, *device);
}

void LineToolKey(GKernova& modeler, int key, const InputPoint&, GDevice* device) {
    if (key != kKeyTab)
        return;
    const double angle = AngleMirrorNext(gToolAngle * kDegreesPerRadian);
    const double relative = AngleMirrorNext(gToolRelAngle * kDegreesPerRadian);
    gToolAngle = angle * kRadiansPerDegree;
    gToolRelAngle = relative * kRadiansPerDegree;
    ToolValues& values = modeler.View().CurrentToolValues();
    values.value[kLineAngleField - 1] = angle;
    values.value[kLineRelAngleField - 1] = relative;
    modeler.View().ClearOverlayDrawn();
    if (device)
        device->Redraw(false);
}
