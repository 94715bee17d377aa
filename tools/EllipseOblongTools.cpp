// The ellipse and oblong tools. Each click runs the update of the current stage for its own
// input position before the shape is made.
#include "tools/EllipseOblongTools.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GEllipse.h"
#include "model/GRasterDevice.h"
#include "model/GTextFormat.h"
#include "model/ToolTexts.h"
#include "shapes/GOblong.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/LineTools.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolMemory.h"

namespace {

// Runs the interactive drawing of ellipses and oblongs. A starter installs a run object with one
// handler for clicks and one for the preview, and both call the same update function, so a click
// yields the shape the preview shows for that position. The run holds the stage and the points,
// while lengths and angles sit in globals such as gToolRadius, gToolRadius2 and gToolAngle, which
// the updates write and later stages read back. ShowOrTake links a measured value to its input
// field: a fixed field replaces the measurement, a free one displays it. The update has to run
// before the stage advances, and a shape is made early once the fixed fields leave nothing to
// measure.
constexpr double kHalfPi = 1.5707963267948966;

// Zero counts as positive, so a cursor exactly on an axis still picks a side and the result is
// never 0, which would collapse the length it multiplies.
double SignOf(double w) {
    return w < 0.0 ? -1.0 : 1.0;
}

std::string DegreesName(double degrees) {
    return FormatDouble(degrees) + "\xC2\xB0";
}

// The turned axes of the angle (radians): u along it, v the Z axis x u.
struct Axes {
    GeoVec3 u;
    GeoVec3 v;
};

// With u in the XY plane, v is u turned a quarter counter-clockwise: angle 0 gives u along X and v
// along Y.
Axes AxesOf(double angle) {
    const GeoVec3 u = DirectionOf(angle);
    return {u, GeoVec3Cross(gUnitZ, u)};
}

// ---- Ellipse ------------------------------------------------------------------------------------

// The ellipse through the run's axis ends, or the first axis as a line when the second
// semi-axis is (almost) zero.
void SetEllipseSegment(EllipseRun& run) {
    // Tests the global, not the points, so gToolRadius2 has to be stored before this is called. A
    // zero second semi-axis is the normal case in stage 1, where nothing has measured it yet.
    if (std::fabs(gToolRadius2) < 0.01 * gTolerance) {
        const GeoVec3 half = run.major - run.centre;
        run.segment = GeoSegMakeLine(run.centre - half, run.centre + half);
    } else {
        run.segment = GeoSegMakeEllipse(run.centre, run.major, run.minor, gUnitZ);
    }
}

// Recomputes the run for one cursor position, for the preview and for clicks alike. Stage 0
// carries the centre along with the cursor, stage 1 measures the first axis, stage 2 the second.
// It leaves run.stage alone; EllipseEvent advances it.
void UpdateEllipse(EllipseRun& run, GKernova& modeler, const GeoVec3& cursor) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    run.axisLine = GeoSeg();
    if (run.stage == 0) {
        run.centre = cursor;
        run.segment = GeoSeg();
        // With both semi-axes fixed the whole ellipse follows the cursor, turned by gToolAngle.
        // The radii are stored before SetEllipseSegment because that reads gToolRadius2.
        if (FieldSet(values, kEllipseRadius1Field) && FieldSet(values, kEllipseRadius2Field)) {
            const Axes axes = AxesOf(gToolAngle);
            run.major = cursor + axes.u * FieldValue(values, kEllipseRadius1Field);
            run.minor = cursor + axes.v * FieldValue(values, kEllipseRadius2Field);
            gToolRadius = FieldValue(values, kEllipseRadius1Field);
            gToolRadius2 = FieldValue(values, kEllipseRadius2Field);
            SetEllipseSegment(run);
        } else if (FieldSet(values, kEllipseRadius1Field) || FieldSet(values, kEllipseRadius2Field)) {
            // One semi-axis fixed: its axis through the cursor.
            const Axes axes = AxesOf(gToolAngle);
            const bool first = FieldSet(values, kEllipseRadius1Field);
            const GeoVec3 half = (first ? axes.u : axes.v) *
                                 FieldValue(values, first ? kEllipseRadius1Field : kEllipseRadius2Field);
            run.axisLine = GeoSegMakeLine(cursor - half, cursor + half);
        }
        return;
    }
    const GeoVec3 d = cursor - run.centre;
    if (run.stage == 1 && !FieldSet(values, kEllipseAngleField)) {
        // A cursor on the centre has no direction, so the X axis stands in and the angle becomes
        // 0.
        const GeoVec3 direction = GeoVec3Length(d) < 0.01 * gTolerance ? gUnitX : d;
        double degrees = GeoAngleOf(direction.y, direction.x) * kDegreesPerRadian;
        ShowOrTake(modeler, kEllipseAngleField, degrees);
        gToolAngle = degrees * kRadiansPerDegree;
        double first = GeoVec3Length(d);
        ShowOrTake(modeler, kEllipseRadius1Field, first);
        // The second semi-axis starts at 0, so unless its field is fixed SetEllipseSegment draws
        // the first axis as a line. With the cursor at (3, 4) from the centre the first semi-axis
        // is 5 and major lies exactly at the cursor.
        double second = 0.0;
        ShowOrTake(modeler, kEllipseRadius2Field, second);
        gToolRadius = first;
        gToolRadius2 = second;
        const Axes axes = AxesOf(gToolAngle);
        run.major = run.centre + axes.u * first;
        run.minor = run.centre + axes.v * second;
        SetEllipseSegment(run);
        return;
    }
    // Reached in stage 1 only with the angle fixed. The cursor then no longer turns the axes but
    // gives both semi-axes at once.
    if (run.stage == 1)
        gToolAngle = FieldValue(values, kEllipseAngleField) * kRadiansPerDegree;
    // The cursor as a corner of the ellipse's box in the turned frame.
    const Axes axes = AxesOf(gToolAngle);
    // The cursor offset in the turned frame. At angle 0 an offset of (3, 4) gives x = 3 and y = 4,
    // so in stage 1 the semi-axes are 3 and 4 and the box corner lies under the cursor.
    const double x = GeoVec3Dot(d, axes.u);
    const double y = GeoVec3Dot(d, axes.v);
    double second = std::fabs(y);
    ShowOrTake(modeler, kEllipseRadius2Field, second);
    gToolRadius2 = second;
    // In stage 2 the first semi-axis normally stays as the second click left it. If the second one
    // is fixed, the cursor has nothing else to measure and sets the first one again.
    if (run.stage == 1 || FieldSet(values, kEllipseRadius2Field)) {
        double first = std::fabs(x);
        ShowOrTake(modeler, kEllipseRadius1Field, first);
        gToolRadius = first;
    }
    // The semi-axes were measured without sign; the signs put both axis ends on the cursor's side
    // of the centre.
    run.major = run.centre + axes.u * (SignOf(x) * gToolRadius);
    run.minor = run.centre + axes.v * (SignOf(y) * gToolRadius2);
    // When the cursor crosses to the far side, major flips and the angle must follow it. The next
    // update then finds the cursor on the positive side of the new u, so the flip holds instead of
    // alternating.
    if (run.stage == 2) {
        const GeoVec3 m = run.major - run.centre;
        gToolAngle = GeoAngleOf(m.y, m.x);
    }
    SetEllipseSegment(run);
}

void CreateEllipse(const EllipseRun& run, GKernova& modeler) {
    // The segment is invalid when fewer than two semi-axes were known in stage 0. The axes are
    // perpendicular, so major and minor can coincide only when both lie at the centre.
    if (!run.segment.IsValid() || GeoVec3Equal(run.centre, run.major) || GeoVec3Equal(run.major, run.minor)) {
        modeler.View().EndToolWithMode(ToolMode::Repeat); // nothing; the command starts again
        return;
    }
    modeler.FinishWithObject(GEllipse(run.segment, {}).CloneWithNewId(false));
}

// Handles one click or its replay. A replay goes over a click already taken with the present field
// values, so the stage, prompt and text callback change only for a new click, while the tests for
// an early finish run for both.
void EllipseEvent(EllipseRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    // Bits of the fixed fields: 1 angle, 2 first semi-axis, 4 second. Angle and second semi-axis
    // together give 5.
    int fixed = 0;
    if (FieldSet(values, kEllipseAngleField))
        fixed |= 1;
    if (FieldSet(values, kEllipseRadius1Field)) {
        fixed |= 2;
        gToolRadius = FieldValue(values, kEllipseRadius1Field);
    }
    if (FieldSet(values, kEllipseRadius2Field)) {
        fixed |= 4;
        gToolRadius2 = FieldValue(values, kEllipseRadius2Field);
    }
    // Kept in degrees here and in radians in gToolAngle. The fields are taken before the position
    // is tested, so a call without a valid point still updates these globals.
    gShapeAngle = FieldValue(values, kEllipseAngleField);
    gToolAngle = gShapeAngle * kRadiansPerDegree;
    if (!GeoVec3IsValid(input.position))
        return;
    if (click == 1) {
        // A replay of the first click skips the update, which keeps the centre where it was
        // clicked.
        if (replay == ToolClick::New)
            UpdateEllipse(run, modeler, input.position);
        // The angle is known but the first semi-axis is open (1, or 5 with the second fixed), so
        // guides along both axes help to place it. A replay adds them too, which covers an angle
        // fixed after the centre click.
        if (fixed == 1 || fixed == 5) {
            const Axes axes = AxesOf(gToolAngle);
            modeler.AddGuideStraight(run.centre, axes.u, DegreesName(gShapeAngle));
            modeler.AddGuideStraight(run.centre, axes.v, DegreesName(gShapeAngle + 90.0));
        } else if (replay == ToolClick::New) {
            GEditGuideContext context{&modeler, nullptr, run.centre};
            modeler.AddGuidesAtInput(context);
        }
        // Advanced after the update above, which still needed stage 0 to store the centre.
        if (replay == ToolClick::New) {
            run.stage = 1;
            modeler.View().SetToolTextCallback(ToolTextRadiusAngle);
            modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
        }
        // All three values are fixed (1 + 2 + 4), so the centre is enough. The run goes back to
        // stage 0 because that branch builds the ellipse from the fixed semi-axes without
        // measuring a cursor.
        if (fixed == 7) {
            run.stage = 0;
            UpdateEllipse(run, modeler, run.centre);
            CreateEllipse(run, modeler);
        }
    } else if (click == 2) {
        // Still stage 1 for a new click, so this measures the first axis before the stage moves
        // on.
        UpdateEllipse(run, modeler, input.position);
        if (replay == ToolClick::New) {
            run.stage = 2;
            modeler.View().SetToolTextCallback(ToolTextTwoRadii);
            modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
        }
        // Values 3 to 6 leave at most one semi-axis, or the angle and one semi-axis, for this
        // click to give. With the angle alone (1) or the first semi-axis alone (2) a third click
        // is needed; 7 was finished at the first click.
        if (fixed >= 3 && fixed <= 6)
            CreateEllipse(run, modeler);
    } else if (click == 3) {
        UpdateEllipse(run, modeler, input.position);
        CreateEllipse(run, modeler);
    } else if (click > 3) {
        modeler.View().EndTool();
    }
}

// ---- Oblongs ----------------------------------------------------------------------------------

double Tiny() {
    // Lengths below this count as zero throughout the oblong code.
    return 0.01 * gTolerance;
}

// A missing radius takes the other one; the two are remembered.
void ApplyRadiusRule(double r1, double r2) {
    // The order lets one value fill the other: (0, 5) and (5, 0) both become (5, 5). (0, 0) stays
    // as it is, and CreateOblong refuses it.
    if (std::fabs(r1) < Tiny())
        r1 = r2;
    if (std::fabs(r2) < Tiny())
        r2 = r1;
    gToolRadius = r1;
    gToolRadius2 = r2;
}

// The radii before the radius point: 0 unless fixed (a free field shows it).
void StartRadii(OblongRun& run, GKernova& modeler) {
    double r1 = 0.0;
    ShowOrTake(modeler, kOblongRadiusField, r1);
    // The second radius starts from the first, so the tool with one radius stores the same value
    // in both globals, and a free second field offers the first radius.
    double r2 = r1;
    if (run.twoRadii)
        ShowOrTake(modeler, kOblongRadius2Field, r2);
    ApplyRadiusRule(r1, r2);
}

// The base line from p1 at the angle of the cursor (or the fixed angle), its length the
// cursor's foot (or the fixed distance); `length` is the free value offered.
void PlaceBase(OblongRun& run, GKernova& modeler, const GeoVec3& towards, double length) {
    // A negative length asks for measuring; any other value is offered as it stands. The caller
    // may pass run.p2 itself as towards, so it is read here, before p2 is written at the end.
    const GeoVec3 d = towards - run.p1;
    double degrees = GeoAngleOf(d.y, d.x) * kDegreesPerRadian;
    ShowOrTake(modeler, kOblongAngleField, degrees);
    gShapeAngle = degrees;
    gToolAngle = degrees * kRadiansPerDegree;
    const GeoVec3 u = DirectionOf(gToolAngle);
    // With a free angle u points at the cursor and this is the full distance. With the angle fixed
    // at 0 and the cursor at (-30, 10) from p1 it is -30: the length becomes 30 and p2 lies 30 to
    // the left, on the cursor's side.
    const double along = GeoVec3Dot(d, u);
    double distance = length < 0.0 ? std::fabs(along) : length;
    ShowOrTake(modeler, kOblongDistanceField, distance);
    gLastToolDistance = gToolLength = distance;
    run.p2 = run.p1 + u * (SignOf(along) * distance);
}

// Recomputes both centres, the radii and the outline for one cursor position. Stage 0 carries p1
// along, stage 1 measures the base line, stage 2 the radius, stage 3 the second radius. The
// outline is rebuilt last because CreateOblong takes its plain pieces from it.
void UpdateOblong(OblongRun& run, GKernova& modeler, const GeoVec3& cursor) {
    if (run.stage == 0) {
        run.p1 = cursor;
        double distance = 0.0;
        ShowOrTake(modeler, kOblongDistanceField, distance);
        gLastToolDistance = gToolLength = distance;
        StartRadii(run, modeler);
        GeoVec3 direction = DirectionOf(gToolAngle);
        // Orientation acts in stage 0 alone, where no cursor direction exists yet. For unequal
        // radii 1 exchanges them, 2 turns the base round and 3 does both; for equal radii an
        // exchange would show nothing, so bit 0 turns the base. StartRadii has just reset the
        // radii, so the exchange does not build up from one update to the next.
        if (std::fabs(gToolRadius - gToolRadius2) > Tiny()) {
            if ((gShapeOrientation & 3) > 1)
                direction = direction * -1.0;
            if (gShapeOrientation & 1)
                std::swap(gToolRadius, gToolRadius2);
        } else if (gShapeOrientation & 1) {
            direction = direction * -1.0;
        }
        run.p2 = run.p1 + direction * distance;
    } else if (run.stage == 1) {
        PlaceBase(run, modeler, cursor, -1.0);
        StartRadii(run, modeler);
    } else {
        // Rebuilds the base from its own end and length, so an angle or distance fixed after the
        // second click still moves p2.
        PlaceBase(run, modeler, run.p2, gLastToolDistance);
        if (run.stage == 2) {
            // The radius is the cursor's distance from the base line, or from p1 when the centres
            // coincide and there is no line.
            double r = GeoSegMakeLine(run.p1, run.p2).IsValid()
                           ? GeoSegMakeLine(run.p1, run.p2).DistanceTo(cursor)
                           : GeoVec3Distance(run.p1, cursor);
            // With two radii the second field is offered the measured distance, even when the
            // first is fixed. Measured 7 with the first fixed at 5 gives 5 and 7; the tool with
            // one radius takes 5 for both.
            double r2 = r;
            ShowOrTake(modeler, kOblongRadiusField, r);
            if (run.twoRadii)
                ShowOrTake(modeler, kOblongRadius2Field, r2);
            else
                r2 = r;
            ApplyRadiusRule(r, r2);
        } else {
            // The first radius stays as the third click left it; the cursor now measures the
            // second about p2.
            double r1 = gToolRadius;
            double r2 = GeoVec3Distance(cursor, run.p2);
            ShowOrTake(modeler, kOblongRadiusField, r1);
            ShowOrTake(modeler, kOblongRadius2Field, r2);
            ApplyRadiusRule(r1, r2);
        }
    }
    run.outline = OblongOutline(run.p1, run.p2, gToolRadius, run.twoRadii ? gToolRadius2 : gToolRadius);
}

// The oblong of the run; false (nothing made) for coinciding centres or no radius.
bool CreateOblong(OblongRun& run, GKernova& modeler) {
    const double r2 = run.twoRadii ? gToolRadius2 : gToolRadius;
    if (GeoVec3Equal(run.p1, run.p2) || (std::fabs(gToolRadius) < Tiny() && std::fabs(r2) < Tiny()))
        return false;
    // A form object keeps the centres and radii as parameters; otherwise the outline's pieces
    // become separate objects in a plain group.
    if (FormObjectMode(modeler)) {
        GOblong oblong(run.p1, run.p2, !run.twoRadii, {}, gToolRadius, r2);
        modeler.FinishWithObject(oblong.CloneWithNewId(false));
        return true;
    }
    std::vector<std::unique_ptr<GObject>> pieces;
    // A slot of the outline that yields no object is left out, as when one circle holds the other
    // and a single piece is filled.
    for (const GeoSeg& piece : run.outline)
        if (std::unique_ptr<GObject> object = PieceObject(piece))
            pieces.push_back(std::move(object));
    return FinishWithPlainGroup(modeler, std::move(pieces));
}

// Handles one click or its replay. The clicks give p1, p2, the radius and, with two radii, the
// second radius; each one creates at once when the fixed fields supply the rest.
void OblongEvent(OblongRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    // Bits of the fixed fields: 1 angle, 2 distance, 4 radius, 8 second radius. The full set is 7
    // for one radius and 15 for two.
    int fixed = 0;
    if (FieldSet(values, kOblongAngleField))
        fixed |= 1;
    if (FieldFixed(values, kOblongDistanceField))
        fixed |= 2;
    if (FieldFixed(values, kOblongRadiusField))
        fixed |= 4;
    if (run.twoRadii && FieldFixed(values, kOblongRadius2Field))
        fixed |= 8;
    const int all = run.twoRadii ? 15 : 7;
    // With two radii both bits are needed (4 + 8 = 12).
    const bool radiiFixed = run.twoRadii ? (fixed & 12) == 12 : (fixed & 4) != 0;
    gShapeAngle = FieldValue(values, kOblongAngleField);
    gToolAngle = gShapeAngle * kRadiansPerDegree;
    if (!GeoVec3IsValid(input.position))
        return;
    const int last = run.twoRadii ? 4 : 3;
    if (click > last) {
        modeler.View().EndTool();
        return;
    }
    bool create = click == last;
    if (click >= 1)
        UpdateOblong(run, modeler, input.position); // the current stage, for the click's position
    // The second click is still open: a fixed angle confines p2 to a line through p1, a fixed
    // distance to a circle about p1, and that locus is shown as a guide.
    if (click == 1) {
        if (fixed & 1)
            modeler.AddGuideStraight(run.p1, DirectionOf(gToolAngle), DegreesName(gShapeAngle));
        else if (fixed & 2)
            modeler.AddGuideCircle(gLastToolDistance, run.p1,
                                   std::string(gTextNumericRadius.Text()) + FormatDouble(gLastToolDistance));
        if (replay == ToolClick::New) {
            modeler.View().SetReferencePoint(run.p1);
            GEditGuideContext context{&modeler, nullptr, run.p1};
            modeler.AddGuidesAtInput(context);
            run.stage = 1;
            modeler.View().SetToolTextCallback(ToolTextAngleLength);
            modeler.View().ShowPrompt(std::string(gTextCommandBase2.Text()));
        }
        // One click places just p1, so all other values have to be fixed.
        create = fixed == all;
    } else if (click == 2) {
        if (replay == ToolClick::New) {
            run.stage = 2;
            modeler.View().SetToolTextCallback(ToolTextRadius);
            modeler.View().ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        }
        // The base line is complete, so fixed radii finish the shape here.
        create = radiiFixed;
    } else if (click == 3 && run.twoRadii) {
        if (replay == ToolClick::New) {
            // The fourth click measures the second radius about p2, so a click on this circle
            // makes both radii equal.
            modeler.AddGuideCircle(gToolRadius, run.p2,
                                   std::string(gTextNumericRadius.Text()) + FormatDouble(gToolRadius));
            run.stage = 3;
            modeler.View().SetToolTextCallback(ToolTextTwoRadii);
            modeler.View().ShowPrompt(std::string(gTextCommandRad2point.Text()));
        }
        // One fixed radius is enough, because this click has measured the other.
        create = (fixed & 12) != 0;
    }
    // A shape that cannot be made before the last click leaves the tool running for further
    // clicks; at the last click the tool ends.
    if (create && !CreateOblong(run, modeler) && click >= last)
        modeler.View().EndTool();
}

// The starter must be the public function for the same variant; both callers pass themselves.
void StartOblongToolFor(GKernova& modeler, ToolMode mode, bool twoRadii, CreationToolStarter starter) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<OblongRun> run = modeler.View().MakeToolState<OblongRun>();
    run->twoRadii = twoRadii;
    InstallToolRun(modeler, run, OblongEvent, OblongToolPreview);
    if (twoRadii)
        gToolAngle = gShapeAngle * kRadiansPerDegree;
    const std::string radius(gTextNumericRadius.Text());
    // The entries stand in the order of the kOblong...Field numbers, which count from 1. The angle
    // is given in degrees, so the radians of gToolAngle are converted.
    ToolValues values =
        ToolValues::Make({{0, std::string(gTextNumericAngle.Text()), -1, gToolAngle * kDegreesPerRadian},
                          {0, std::string(gTextNumericDistance.Text()), 1, gLastToolDistance},
                          {0, radius, 1, gToolRadius}});
    if (twoRadii)
        values = ToolValues::Make({{0, std::string(gTextNumericAngle.Text()), -1, gShapeAngle},
                                   {0, std::string(gTextNumericDistance.Text()), 1, gLastToolDistance},
                                   {0, radius, 1, gToolRadius},
                                   {0, std::string(gTextNumericRadius2.Text()), 1, gToolRadius2}});
    modeler.View().SetToolValues(values);
    modeler.View().SetToolKeyCallback(OblongToolKey);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandBase1.Text()));
}

} // namespace

std::array<GeoSeg, 4> OblongOutline(const GeoVec3& p1, const GeoVec3& p2, double r1, double r2) {
    std::array<GeoSeg, 4> pieces;
    const double d = GeoVec3Distance(p1, p2);
    const double e = Tiny();
    // One circle holds the other, so there are no outer tangents and the asin below would get an
    // argument of 1 or more. With d = 5, r1 = 10 and r2 = 2, 5 is below 8 and the circle about p1
    // remains. Past this test d is also large enough to divide by.
    if (d <= e + std::fabs(r2 - r1)) {
        pieces[1] = r2 >= r1 ? GeoSegMakeCircle(p2, r2) : GeoSegMakeCircle(p1, r1);
        return pieces;
    }
    if (std::fabs(r1) < e && std::fabs(r2) < e)
        return pieces;
    // The angle from the base direction to the normal of the upper tangent. Equal radii give 90
    // degrees, a tangent parallel to the base. With r1 = 5, r2 = 10 and d = 10 the asin is 30
    // degrees and the normal leans back to 120, so that both circles touch the same line.
    const double phi = std::asin((r2 - r1) / d) + kHalfPi;
    const GeoVec3 x = (p2 - p1) * (1.0 / d);
    const GeoVec3 y = GeoVec3Cross(gUnitZ, x);
    const GeoVec3 n = x * std::cos(phi) + y * std::sin(phi);
    const GeoVec3 nMirror = x * std::cos(phi) - y * std::sin(phi);
    const GeoVec3 a = p1 + n * r1;
    const GeoVec3 b = p2 + n * r2;
    const GeoVec3 a2 = p1 + nMirror * r1;
    const GeoVec3 b2 = p2 + nMirror * r2;
    // Each piece starts where the one before ended, which closes the loop. For centres (0, 0) and
    // (20, 0) with radius 5 it runs (20, 5), (0, 5), round the left end to (0, -5), (20, -5) and
    // round the right end back.
    pieces[0] = GeoSegMakeLine(b, a);
    pieces[1] = GeoSegMakeArcCenterStartEnd(p1, a, a2, gUnitZ);
    pieces[2] = GeoSegMakeLine(a2, b2);
    pieces[3] = GeoSegMakeArcCenterStartEnd(p2, b2, b, gUnitZ);
    return pieces;
}

void StartEllipseTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartEllipseTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<EllipseRun>(), EllipseEvent, EllipseToolPreview);
    // The preview reads gToolAngle before the first click, so it has to agree with the angle shown
    // in the field.
    gToolAngle = gShapeAngle * kRadiansPerDegree;
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericAngle.Text()), -1, gShapeAngle},
                          {0, std::string(gTextNumericRadius1.Text()), 1, gToolRadius},
                          {0, std::string(gTextNumericRadius2.Text()), 1, gToolRadius2}}));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandCenter.Text()));
}

void EllipseToolPreview(EllipseRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Runs even without a device, so the run, the fields and the globals follow the cursor when
    // nothing can be drawn.
    UpdateEllipse(run, modeler, input.position);
    if (!device)
        return;
    // Before the centre click the cursor is the centre and only the ends of what the fixed
    // semi-axes give are marked; afterwards the centre is marked too.
    std::vector<GeoVec3> markers;
    if (run.stage != 0)
        markers.push_back(run.centre);
    if (run.segment.IsValid()) {
        markers.push_back(run.major);
        markers.push_back(run.minor);
        // The opposite ends, mirrored through the centre: centre 10 and end 15 give 5.
        markers.push_back(run.centre * 2.0 - run.major);
        markers.push_back(run.centre * 2.0 - run.minor);
    } else if (run.axisLine.IsValid()) {
        markers.push_back(run.axisLine.StartPoint());
        markers.push_back(run.axisLine.EndPoint());
    }
    DrawPreview(*device, {run.segment, run.axisLine}, markers);
}

void StartOblongTool(GKernova& modeler, ToolMode mode) {
    return StartOblongToolFor(modeler, mode, false, StartOblongTool);
}

void StartOblongTwoRadiiTool(GKernova& modeler, ToolMode mode) {
    return StartOblongToolFor(modeler, mode, true, StartOblongTwoRadiiTool);
}

void OblongToolPreview(OblongRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    UpdateOblong(run, modeler, input.position);
    if (!device)
        return;
    std::vector<GeoSeg> pieces(run.outline.begin(), run.outline.end());
    // Both slots are tested because a single enclosing circle occupies slot 1 alone. With neither
    // there is no outline yet, and the base line is shown instead.
    if (!pieces[0].IsValid() && !pieces[1].IsValid())
        pieces.push_back(GeoSegMakeLine(run.p1, run.p2));
    DrawPreview(*device, pieces, {run.p1, run.p2}, FormObjectMode(modeler));
}

void OblongToolKey(GKernova& modeler, int key, const InputPoint&, GDevice* device) {
    if (key != kKeyTab)
        return;
    const std::shared_ptr<OblongRun> run = modeler.View().ToolState<OblongRun>();
    // A reference into the view, so the changes below reach the displayed fields.
    ToolValues& values = modeler.View().CurrentToolValues();
    if (!run || !run->twoRadii) {
        // The global and the field are changed together; otherwise the next update would work with
        // an angle other than the one shown.
        const double degrees = AngleMirrorNext(gToolAngle * kDegreesPerRadian);
        gToolAngle = degrees * kRadiansPerDegree;
        values.value[kOblongAngleField - 1] = degrees;
    } else if (device && (device->GetModifierKeys() & kModifierShift) != 0) {
        std::swap(gToolRadius, gToolRadius2);
        std::swap(values.value[kOblongRadiusField - 1], values.value[kOblongRadius2Field - 1]);
    } else {
        // Alternates between 0 and 1 and drops bit 1: 0 gives 1, 1 gives 0, 2 gives 1 and 3 gives
        // 0.
        gShapeOrientation = (gShapeOrientation - 1) & 1;
    }
    // The cursor has not moved, so the changed preview needs a redraw of its own.
    modeler.View().ClearOverlayDrawn();
    if (device)
        device->Redraw(false);
}
