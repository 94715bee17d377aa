// The rectangle and regular polygon tools. One update places the corners for an input position;
// the preview runs it for the cursor and a click runs it for the click's own position before
// anything is made, so the shape never comes from an older paint.
#include "tools/RectangleTools.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "kernel/GeoAxes.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "shapes/GPolygon.h"
#include "shapes/GRect.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolMemory.h"

namespace {

// Builds rectangles and regular polygons from clicks, fixed values and the remembered sizes. An
// event or a preview passes its position to an update function, which fills the run's corners and
// writes free sizes back to the value fields; drawing and creation then read those corners. The
// result is one shape object in form-object mode, otherwise a plain group of lines. Sizes, angle,
// quadrant and corner count live in shared globals that outlast a run, so they must be set before
// the helpers that read them. The run's stage decides what the cursor means: first corner, base
// end or opposite corner, or height.
constexpr double kPi = 3.141592653589793;

// Zero counts as positive, so a cursor exactly on an axis still picks a side and does not wipe out
// a fixed size.
double SignOf(double w) {
    return w < 0.0 ? -1.0 : 1.0;
}

// The signs of length and width of a quadrant: 0 (+, +), 1 (-, +), 2 (-, -), 3 (+, -).
double QuadrantSignX(int quadrant) {
    // The mask keeps any orientation value within the four quadrants.
    return (quadrant & 3) == 1 || (quadrant & 3) == 2 ? -1.0 : 1.0;
}
double QuadrantSignY(int quadrant) {
    return (quadrant & 3) >= 2 ? -1.0 : 1.0;
}

// Undoes the two sign functions for inputs of 1 or -1: (-1, 1) gives 1, for which they return -1
// and 1 again.
int QuadrantOf(double sx, double sy) {
    if (sy > 0.0)
        return sx > 0.0 ? 0 : 1;
    return sx < 0.0 ? 2 : 3;
}

// Two perpendicular unit directions: x carries the length and n the width. Sizes multiplied onto
// them may be negative to reach the other side.
struct BaseFrame {
    GeoVec3 x;
    GeoVec3 n;
};

// Reads gToolAngle in radians, so the angle must be stored before this call. At 30 degrees n is
// (-0.5, 0.866), a quarter turn counter-clockwise from the base.
BaseFrame BaseDirections() {
    return {DirectionOf(gToolAngle), GeoVec3{-std::sin(gToolAngle), std::cos(gToolAngle), 0.0}};
}

// p[0] must already be set; the others follow in order around the rectangle. From (0, 0) with
// plain axes, length 4 and width -2 give (4, 0), (4, -2) and (0, -2).
void SetCorners(RectangleRun& run, double length, double width, const BaseFrame& f) {
    auto& p = run.p;
    p[1] = p[0] + f.x * length;
    p[2] = p[1] + f.n * width;
    p[3] = p[0] + f.n * width;
}

// Before the first click the cursor is p0. One size fixed: the edge of that size, turned back
// by bit 0 of the quadrant; both fixed: the rectangle in the quadrant. The X and N axes are the
// length's and the width's directions.
void StartPreview(RectangleRun& run, const ToolValues& values, int lengthField, int widthField,
                  const BaseFrame& f, const GeoVec3& cursor) {
    auto& p = run.p;
    p[0] = cursor;
    const bool lengthSet = FieldSet(values, lengthField);
    const bool widthSet = FieldSet(values, widthField);
    // Only bit 0 counts while a single edge is shown, so quadrants 0 and 2 look the same, as do 1
    // and 3.
    const double flip = (gShapeOrientation & 1) ? -1.0 : 1.0;
    // With neither size fixed no branch runs, and the draw flags stay off as the caller cleared
    // them.
    if (lengthSet && !widthSet) {
        // The remembered size can become negative here; UpdateByBaseLine therefore takes its
        // absolute value before using it as a length.
        gToolLength = flip * FieldValue(values, lengthField);
        p[1] = p[0] + f.x * gToolLength;
        run.drawEdge = true;
        run.edgeFrom = 0;
        run.edgeTo = 1;
    } else if (widthSet && !lengthSet) {
        gToolWidth = flip * FieldValue(values, widthField);
        // The width edge runs from p[3] to p[0]; p[1] and p[2] are not updated, which is why the
        // edge's two indices are recorded.
        p[3] = p[0] + f.n * gToolWidth;
        run.drawEdge = true;
        run.edgeFrom = 3;
        run.edgeTo = 0;
    } else if (lengthSet && widthSet) {
        gToolLength = QuadrantSignX(gShapeOrientation) * FieldValue(values, lengthField);
        gToolWidth = QuadrantSignY(gShapeOrientation) * FieldValue(values, widthField);
        SetCorners(run, gToolLength, gToolWidth, f);
        run.drawRectangle = true;
    }
}

// ---- Axis-parallel rectangle ------------------------------------------------------------------

void UpdateAxisParallel(RectangleRun& run, GKernova& modeler, const GeoVec3& cursor) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    const bool lengthSet = FieldSet(values, kRectLengthField);
    const bool widthSet = FieldSet(values, kRectWidthField);
    auto& p = run.p;
    // Cleared on each update, so a shape from the previous cursor position is not drawn again.
    run.drawEdge = run.drawRectangle = false;
    if (run.stage == 0) {
        StartPreview(run, values, kRectLengthField, kRectWidthField, BaseFrame{gUnitX, gUnitY}, cursor);
        return;
    }
    p[2] = cursor;
    double sx = cursor.x < p[0].x ? -1.0 : 1.0;
    double sy = cursor.y < p[0].y ? -1.0 : 1.0;
    // With both sizes fixed the cursor has no say and the remembered quadrant decides, which lets
    // the Tab key turn the rectangle. Otherwise the cursor's quadrant is stored for later use.
    if (lengthSet && widthSet) {
        sx = QuadrantSignX(gShapeOrientation);
        sy = QuadrantSignY(gShapeOrientation);
    } else {
        gShapeOrientation = QuadrantOf(sx, sy);
    }
    ToolValues& shown = modeler.View().CurrentToolValues();
    // A fixed size replaces the cursor's coordinate on the cursor's side; a free one is shown as a
    // positive number. With p[0] at (1, 1), the cursor at (-3, 2) and length 5, p[2] becomes (-4,
    // 2), the width field shows 1 and the quadrant is 1.
    if (lengthSet)
        p[2].x = p[0].x + sx * FieldValue(values, kRectLengthField);
    else
        shown.value[kRectLengthField - 1] = std::fabs(p[2].x - p[0].x);
    if (widthSet)
        p[2].y = p[0].y + sy * FieldValue(values, kRectWidthField);
    else
        shown.value[kRectWidthField - 1] = std::fabs(p[2].y - p[0].y);
    p[2].z = 0.0;
    p[1] = GeoVec3{p[2].x, p[0].y, 0.0};
    p[3] = GeoVec3{p[0].x, p[2].y, 0.0};
    // Measured from the finished corners, so the remembered sizes are not negative, whichever way
    // the rectangle was drawn.
    gToolLength = GeoVec3Distance(p[0], p[1]);
    gToolWidth = GeoVec3Distance(p[1], p[2]);
    run.drawRectangle = true;
}

// ---- Rectangle by base line -------------------------------------------------------------------

void UpdateByBaseLine(RectangleRun& run, GKernova& modeler, const GeoVec3& cursor) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    const bool angleSet = FieldSet(values, kBaseAngleField);
    const bool widthSet = FieldSet(values, kBaseWidthField);
    auto& p = run.p;
    run.drawEdge = run.drawRectangle = false;
    const double tiny = 0.01 * gTolerance;
    if (run.stage == 0) {
        StartPreview(run, values, kBaseLengthField, kBaseWidthField, BaseDirections(), cursor);
        return;
    }
    // With a free angle the cursor is the end of the base line, and it sets angle and length
    // together.
    if (run.stage == 1 && !angleSet) {
        const GeoVec3 d = cursor - p[0];
        // ShowOrTake takes its number by reference: a free field displays it, while a fixed field
        // replaces it. The lines after each call therefore use the variable and not the cursor's
        // own measure.
        double degrees = GeoAngleOf(d.y, d.x) * kDegreesPerRadian;
        ShowOrTake(modeler, kBaseAngleField, degrees);
        gShapeAngle = degrees;
        // Must be stored before SetCorners below, because BaseDirections reads it.
        gToolAngle = degrees * kRadiansPerDegree;
        // A distance this small is treated as no length at all.
        double length = GeoVec3Length(d) > 1e-4 * gTolerance ? GeoVec3Length(d) : 0.0;
        ShowOrTake(modeler, kBaseLengthField, length);
        // A free width stays 0 at this stage, so just the base line appears; a fixed width already
        // gives the whole rectangle.
        double width = 0.0;
        ShowOrTake(modeler, kBaseWidthField, width);
        gToolLength = length;
        gToolWidth = width;
        SetCorners(run, length, width, BaseDirections());
        // Set even when the rectangle is drawn too; DrawRectangle tests the rectangle flag first,
        // so the edge serves as the fallback.
        run.drawEdge = true;
        run.edgeFrom = 0;
        run.edgeTo = 1;
        run.drawRectangle = std::fabs(length) >= tiny && std::fabs(width) >= tiny;
        return;
    }
    // The cursor as the opposite corner (angle fixed) or as the height (after the base line).
    const BaseFrame f = BaseDirections();
    const GeoVec3 d = cursor - p[0];
    // The cursor is split into its parts along the base and across it; their signs choose the side
    // and their sizes the extent. At angle 0 from (0, 0), the cursor (3, -2) gives u = 3 and v =
    // -2, and with free sizes in stage 1 the opposite corner lands on the cursor.
    const double u = GeoVec3Dot(d, f.x);
    const double v = GeoVec3Dot(d, f.n);
    double width = std::fabs(v);
    ShowOrTake(modeler, kBaseWidthField, width);
    double length = std::fabs(gToolLength);
    // After the base line is set and with a free width, the cursor controls only the height, so
    // the length stays as remembered. In the other cases the length follows the cursor unless it
    // is fixed.
    if (run.stage == 1 || widthSet) {
        length = std::fabs(u);
        ShowOrTake(modeler, kBaseLengthField, length);
    }
    SetCorners(run, SignOf(u) * length, SignOf(v) * width, f);
    // Written back as a positive size; the next update in stage 2 starts from this length.
    gToolLength = GeoVec3Distance(p[0], p[1]);
    gToolWidth = GeoVec3Distance(p[1], p[2]);
    run.drawRectangle = true;
}

void UpdateRectangle(RectangleRun& run, GKernova& modeler, const GeoVec3& cursor) {
    if (run.byBaseLine)
        UpdateByBaseLine(run, modeler, cursor);
    else
        UpdateAxisParallel(run, modeler, cursor);
}

void DrawRectangle(const RectangleRun& run, GDevice& device, bool formObject) {
    const auto& p = run.p;
    const GPen saved = SetShapePreviewPen(device, formObject);
    if (run.drawRectangle) {
        for (int i = 0; i < 4; ++i) {
            const GeoVec3& a = p[static_cast<size_t>(i)];
            const GeoVec3& b = p[static_cast<size_t>((i + 1) % 4)];
            // Sides of no length are skipped. At zero width the side from p[2] to p[3] would
            // retrace the base line, so it is left out as well.
            if (GeoVec3Equal(a, b) || (i == 2 && GeoVec3Equal(p[2], p[1])))
                continue;
            device.DrawLine(a, b);
        }
        for (const GeoVec3& corner : p)
            device.DrawMarker(corner);
    } else if (run.drawEdge) {
        const GeoVec3& a = p[static_cast<size_t>(run.edgeFrom)];
        const GeoVec3& b = p[static_cast<size_t>(run.edgeTo)];
        if (!GeoVec3Equal(a, b))
            device.DrawLine(a, b);
        device.DrawMarker(a);
        device.DrawMarker(b);
    }
    device.SwapPen(saved);
}

// The rectangle of the run's corners: nothing (false) when a corner lies on the first one.
bool CreateRectangle(const RectangleRun& run, GKernova& modeler) {
    const auto& p = run.p;
    // p[1] on p[0] means no length and p[3] on p[0] no width. The test comes before either kind of
    // object is built, so a flat shape leaves the model unchanged.
    if (GeoVec3Equal(p[1], p[0]) || GeoVec3Equal(p[2], p[0]) || GeoVec3Equal(p[3], p[0]))
        return false;
    if (FormObjectMode(modeler)) {
        std::unique_ptr<GRect> rect;
        if (run.byBaseLine) {
            // The three corners go in as they are, since this rectangle may be turned and has no
            // lower-left corner in the plane's axes.
            rect = std::make_unique<GRect>(p[0], p[1], p[2], std::string_view{});
        } else {
            // The lower-left corner is the origin, the extents are the positive sizes.
            const GeoVec3 low{std::fmin(p[0].x, p[2].x), std::fmin(p[0].y, p[2].y), 0.0};
            // Makes the result independent of the drawing direction: p[0] = (4, 1) and p[2] = (1,
            // 3) give low (1, 1) and high (4, 3).
            const GeoVec3 high{std::fmax(p[0].x, p[2].x), std::fmax(p[0].y, p[2].y), 0.0};
            rect = std::make_unique<GRect>(low, GeoVec3{high.x, low.y, 0.0}, high, std::string_view{});
        }
        // Comes before the clone, so the object handed over is copied from a rectangle whose shape
        // has been built.
        rect->BuildShape();
        modeler.FinishWithObject(rect->CloneWithNewId(false));
        return true;
    }
    std::vector<std::unique_ptr<GObject>> lines;
    // The index wraps, so the fourth line runs from p[3] back to p[0] and closes the outline.
    for (size_t i = 0; i < 4; ++i)
        lines.push_back(GLine(p[i], p[(i + 1) % 4], {}).CloneWithNewId(false));
    return FinishWithPlainGroup(modeler, std::move(lines));
}

// Runs the update for the click's own position, then makes the rectangle.
void CreateAt(RectangleRun& run, GKernova& modeler, const InputPoint& input) {
    // Without a valid position the corners of the last update are used.
    if (GeoVec3IsValid(input.position))
        UpdateRectangle(run, modeler, input.position);
    CreateRectangle(run, modeler);
}

void AddDiagonalGuides(GKernova& modeler, const GeoVec3& p0) {
    // The diagonals run at 45 degrees both ways through the first corner; a second corner on one
    // of them makes a square.
    modeler.AddGuideStraight(p0, GeoVec3{1.0, 1.0, 0.0}, gTextSnapDiag.Text());
    modeler.AddGuideStraight(p0, GeoVec3{1.0, -1.0, 0.0}, gTextSnapMdiag.Text());
}

void RectangleEvent(RectangleRun& run, GKernova& modeler, const InputPoint& input, int click,
                    ToolClick replay) {
    const ToolValues& values = input.values;
    if (click == 1) {
        // A replay of the first click keeps the corner already stored and only repeats the steps
        // that depend on the values.
        if (replay == ToolClick::New) {
            if (!GeoVec3IsValid(input.position))
                return;
            run.p[0] = input.position;
        }
        // Set ahead of CreateAt, so the update keeps p[0] as the fixed corner and does not go back
        // to the stage in which the cursor is p[0].
        run.stage = 1;
        modeler.View().SetToolTextCallback(ToolTextLengthWidth);
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
        AddDiagonalGuides(modeler, run.p[0]);
        // With both sizes known one click is enough; the remembered quadrant says to which side of
        // it the rectangle extends.
        if (FieldSet(values, kRectLengthField) && FieldSet(values, kRectWidthField))
            CreateAt(run, modeler, input);
    } else if (click == 2) {
        CreateAt(run, modeler, input);
    } else if (click >= 3) {
        modeler.View().EndTool();
    }
}

void BaseGuidesAtFirstPoint(const RectangleRun& run, GKernova& modeler, const ToolValues& values) {
    const GeoVec3& p0 = run.p[0];
    const std::string distance(gTextNumericDistance.Text());
    const BaseFrame f = BaseDirections();
    // This is the opposite of the width direction. Straight guides show the same line either way,
    // and the labels below follow this one.
    const GeoVec3 down{-f.n.x, -f.n.y, 0.0}; // (sin a, -cos a)
    if (FieldSet(values, kBaseAngleField)) {
        const double degrees = FieldValue(values, kBaseAngleField);
        modeler.AddGuideStraight(p0, f.x, FormatDouble(degrees) + "\xC2\xB0");
        // The label is the angle left to 90 degrees: a base at 30 degrees has its perpendicular
        // marked 60.
        modeler.AddGuideStraight(p0, down, FormatDouble(90.0 - degrees) + "\xC2\xB0");
        if (FieldSet(values, kBaseLengthField)) {
            modeler.AddGuideStraight(p0 + down * gToolLength, f.x, distance);
            modeler.AddGuideStraight(p0 - down * gToolLength, f.x, distance);
        } else if (FieldSet(values, kBaseWidthField)) {
            modeler.AddGuideStraight(p0 + f.x * gToolWidth, down, distance);
            modeler.AddGuideStraight(p0 - f.x * gToolWidth, down, distance);
        }
    }
    // With a fixed length the far end of the base must lie on this circle, whatever the angle. The
    // radius comes from gToolLength, which the event sets before calling here.
    if (FieldSet(values, kBaseLengthField))
        modeler.AddGuideCircle(gToolLength, p0, gTextNumericRadius.Text());
}

void RectangleBaseEvent(RectangleRun& run, GKernova& modeler, const InputPoint& input, int click,
                        ToolClick replay) {
    const ToolValues& values = input.values;
    const bool angleSet = FieldSet(values, kBaseAngleField);
    const bool lengthSet = FieldSet(values, kBaseLengthField);
    const bool widthSet = FieldSet(values, kBaseWidthField);
    // Fixed sizes go into the shared values first, because the guides and the later updates read
    // them there and not from the input.
    if (lengthSet)
        gToolLength = FieldValue(values, kBaseLengthField);
    if (widthSet)
        gToolWidth = FieldValue(values, kBaseWidthField);
    // Taken whether fixed or not; when the angle is free, the update for a new second click
    // replaces it with the cursor's.
    gShapeAngle = FieldValue(values, kBaseAngleField);
    gToolAngle = gShapeAngle * kRadiansPerDegree;
    if (click == 1) {
        // Stage 0 sends the update through StartPreview, which takes the click as p[0] and lays
        // both fixed sizes into the remembered quadrant.
        if (angleSet && lengthSet && widthSet) {
            // One click places the whole rectangle at the click.
            run.stage = 0;
            BaseGuidesAtFirstPoint(run, modeler, values);
            CreateAt(run, modeler, input);
            return;
        }
        if (replay == ToolClick::New) {
            if (!GeoVec3IsValid(input.position))
                return;
            run.p[0] = input.position;
            modeler.View().SetReferencePoint(run.p[0]);
            // The automatic guides are added only while the direction is still open; a fixed angle
            // gets its own guides below.
            if (!angleSet) {
                GEditGuideContext context{&modeler, nullptr, run.p[0]};
                modeler.AddGuidesAtInput(context);
            }
            modeler.View().SetToolTextCallback(ToolTextAngleLength);
            modeler.View().ShowPrompt(std::string(gTextCommandBase2.Text()));
        }
        run.stage = 1;
        BaseGuidesAtFirstPoint(run, modeler, values);
        if (lengthSet)
            modeler.View().SetToolTextCallback(widthSet ? ToolTextAngleLength : ToolTextLengthWidth);
        else if (widthSet)
            modeler.View().SetToolTextCallback(ToolTextAngleLength);
    } else if (click == 2) {
        // A new click recomputes the corners from its own position. A replay keeps them, so a
        // changed value does not pull the base line to another point.
        if (replay == ToolClick::New && GeoVec3IsValid(input.position))
            UpdateRectangle(run, modeler, input.position);
        // With the angle fixed, the first click already settled the direction, so two clicks are
        // enough and stage 2 is not entered.
        if (angleSet) {
            CreateRectangle(run, modeler); // the click was the opposite corner
            return;
        }
        if (replay == ToolClick::New) {
            run.stage = 2;
            modeler.View().SetToolTextCallback(ToolTextLengthWidth);
            modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
            if (!widthSet) {
                const GeoVec3 d = run.p[1] - run.p[0];
                // As long as the base line itself, so the two parallel guides below lie one base
                // length away on either side. A third click on one of them makes a square, for
                // instance 4 by 4 on a base of 4.
                const GeoVec3 perpendicular{d.y, -d.x, 0.0};
                const std::string distance(gTextNumericDistance.Text());
                modeler.AddGuideStraight(run.p[0], perpendicular,
                                         FormatDouble(90.0 - gShapeAngle) + "\xC2\xB0");
                modeler.AddGuideStraight(run.p[0] + perpendicular, d, distance);
                modeler.AddGuideStraight(run.p[0] - perpendicular, d, distance);
                modeler.AddGuideStraight(run.p[1], perpendicular, distance);
            }
        }
    } else if (click == 3) {
        // In stage 2 the click gives the height; with a free width the base length stays as drawn.
        CreateAt(run, modeler, input);
    } else if (click >= 4) {
        modeler.View().EndTool();
    }
}

void RectangleAnyEvent(RectangleRun& run, GKernova& modeler, const InputPoint& input, int click,
                       ToolClick replay) {
    return run.byBaseLine ? RectangleBaseEvent(run, modeler, input, click, replay)
                          : RectangleEvent(run, modeler, input, click, replay);
}

void StartRectangleToolFor(GKernova& modeler, ToolMode mode, bool byBaseLine, CreationToolStarter starter) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<RectangleRun> run = modeler.View().MakeToolState<RectangleRun>();
    // Must be set before an event or preview runs, because it chooses the update, the click
    // handling and the fields they read.
    run->byBaseLine = byBaseLine;
    InstallToolRun(modeler, run, RectangleAnyEvent, RectangleToolPreview);
    const std::string length(gTextNumericLength.Text());
    const std::string width(gTextNumericWidth.Text());
    if (byBaseLine) {
        // The angle is remembered in degrees for the field and in radians for the directions, and
        // the two are brought into step here. The quadrant goes back to 0 for this tool alone; the
        // axis-parallel one keeps it.
        gToolAngle = gShapeAngle * kRadiansPerDegree;
        gShapeOrientation = 0;
        modeler.View().SetToolValues(
            ToolValues::Make({{0, std::string(gTextNumericAngle.Text()), -1, gShapeAngle},
                              {0, length, 1, gToolLength},
                              {0, width, 1, gToolWidth}}));
    } else {
        modeler.View().SetToolValues(
            ToolValues::Make({{0, length + " X", 1, gToolLength}, {0, width + " Y", 1, gToolWidth}}));
    }
    modeler.View().SetToolKeyCallback(RectangleToolKey);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(byBaseLine ? gTextCommandBase1.Text() : gTextCommandPoint1.Text()));
}

} // namespace

// Hands over its own address as the starter, so that a restart comes back to this variant and not
// to the base line one.
void StartRectangleTool(GKernova& modeler, ToolMode mode) {
    return StartRectangleToolFor(modeler, mode, false, StartRectangleTool);
}

void StartRectangleBaseTool(GKernova& modeler, ToolMode mode) {
    return StartRectangleToolFor(modeler, mode, true, StartRectangleBaseTool);
}

void RectangleToolPreview(RectangleRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Updates even without a device, so the corners and value fields stay current when nothing is
    // painted.
    UpdateRectangle(run, modeler, input.position);
    if (device)
        DrawRectangle(run, *device, FormObjectMode(modeler));
}

void RectangleToolKey(GKernova& modeler, int key, const InputPoint&, GDevice* device) {
    if (key != kKeyTab)
        return;
    // Shift can be read only from a device; without one, Tab steps the quadrant.
    if (device && (device->GetModifierKeys() & kModifierShift) != 0) {
        const std::shared_ptr<RectangleRun> run = modeler.View().ToolState<RectangleRun>();
        const bool byBaseLine = run && run->byBaseLine;
        const size_t lengthIndex = byBaseLine ? kBaseLengthField - 1 : kRectLengthField - 1;
        // The remembered sizes and the displayed values are exchanged together, or the next update
        // would bring the old order back. This relies on the width field coming directly after the
        // length field in both tools.
        std::swap(gToolLength, gToolWidth);
        ToolValues& values = modeler.View().CurrentToolValues();
        std::swap(values.value[lengthIndex], values.value[lengthIndex + 1]);
    } else {
        // Counts 0, 1, 2, 3 and back to 0. In the axis-parallel tool, once the first corner is
        // set, the step lasts only if both sizes are fixed; otherwise the next update takes the
        // quadrant from the cursor.
        gShapeOrientation = (gShapeOrientation + 1) % 4;
    }
    modeler.View().ClearOverlayDrawn();
    if (device)
        device->Redraw(false);
}

// ---- Regular polygon ----------------------------------------------------------------------------

std::vector<GeoVec3> PolygonVertices(int n, const GeoVec3& centre, GeoVec3& towards, double halfWidth) {
    std::vector<GeoVec3> corners;
    // Fewer than three corners enclose nothing; the result is empty and the caller's point is not
    // moved.
    if (n < 3)
        return corners;
    const double alpha = kPi / n;
    GeoVec3 u = towards - centre;
    const double length = GeoVec3Length(u);
    // With the point on the centre there is no direction to normalise, so the X axis stands in and
    // a division by zero is avoided.
    u = length < 0.01 * gTolerance ? gUnitX : u * (1.0 / length);
    // The caller's point is moved to the middle of a side, at the wanted distance from the centre.
    // With centre (0, 0), the point (3, 0) and half width 5 it becomes (5, 0).
    towards = centre + u * halfWidth;
    // The half width reaches the middle of a side; the corners lie further out by 1 / cos(pi / n).
    // For a square with half width 1 the radius is about 1.414.
    const double radius = halfWidth / std::cos(alpha);
    const GeoVec3 v = GeoVec3Cross(gUnitZ, u);
    for (int k = 1; k <= n; ++k) {
        // The half step puts the middle of a side, not a corner, on u. For n = 4 the angles are
        // 135, 225, 315 and 405 degrees; the last two corners lie 45 degrees to either side of u.
        const double angle = (k + 0.5) * 2.0 * kPi / n;
        corners.push_back(centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle)));
    }
    return corners;
}

namespace {

// The width across flats for the cursor: twice its distance from the centre, or the fixed
// value (the field shows a free one).
double AcrossFlats(GKernova& modeler, const GeoVec3& centre, const GeoVec3& cursor) {
    // The cursor marks the middle of a side, which is half the width away from the centre.
    double d = 2.0 * GeoVec3Distance(centre, cursor);
    ShowOrTake(modeler, kPolygonAcrossFlatsField, d);
    gToolAcrossFlats = d;
    return d;
}

void UpdatePolygon(PolygonRun& run, GKernova& modeler, const GeoVec3& cursor) {
    // An empty list tells the preview and CreatePolygon that there is no shape, so old corners
    // must not survive an early return.
    run.corners.clear();
    run.flat = cursor;
    // Before the first click a polygon can be shown only if its width is fixed. It then surrounds
    // the cursor, with a side facing along X because centre and cursor coincide.
    if (!run.centrePlaced) {
        if (!FieldSet(modeler.View().CurrentToolValues(), kPolygonAcrossFlatsField))
            return;
        run.centre = cursor;
    }
    const double d = AcrossFlats(modeler, run.centre, cursor);
    // run.flat goes in by reference as the cursor and comes back as the middle of the side.
    run.corners = PolygonVertices(gPolygonCorners, run.centre, run.flat, 0.5 * d);
}

// The corner count typed into field 1: at least 3; a count above the cap is refused with a
// message and the field shows the count kept.
void TakeCornerCount(GKernova& modeler, const ToolValues& values) {
    int count = gPolygonCorners;
    // A refused count leaves the old number in place, while an accepted 2 is raised to 3.
    if (TakeToolCount(modeler, gTextNumericEdges.Text(), FieldValue(values, kPolygonCornersField), count))
        gPolygonCorners = count < 3 ? 3 : count;
    modeler.View().CurrentToolValues().value[kPolygonCornersField - 1] = gPolygonCorners;
}

void CreatePolygon(PolygonRun& run, GKernova& modeler, const InputPoint& input) {
    // Keeps the update from taking this click as a new centre.
    run.centrePlaced = true;
    UpdatePolygon(run, modeler, input.position);
    const int n = gPolygonCorners;
    // Tests the moved point, not the click: with a fixed width, a click on the centre still gives
    // a polygon, its side facing along X.
    if (n < 3 || run.corners.empty() || GeoVec3Equal(run.flat, run.centre))
        return; // no width: nothing, the tool keeps waiting
    const GeoVec3 u = run.flat - run.centre;
    // After the update u is exactly half the width long, so this gives the same radius
    // PolygonVertices used for the corners.
    const double radius = GeoVec3Length(u) / std::cos(kPi / n);
    if (FormObjectMode(modeler)) {
        // The frame's direction points at the middle of a side, not at a corner, so it carries the
        // rotation chosen with the cursor.
        const GeoAxes frame = GeoAxesFromAngle(run.centre, GeoAngleOf(u.y, u.x));
        GPolygon polygon(frame, n, radius, {});
        modeler.FinishWithObject(polygon.CloneWithNewId(false));
        return;
    }
    std::vector<std::unique_ptr<GObject>> pieces;
    for (size_t i = 0; i < run.corners.size(); ++i) {
        const GeoVec3& a = run.corners[i];
        const GeoVec3& b = run.corners[(i + 1) % run.corners.size()];
        if (!GeoVec3Equal(a, b))
            pieces.push_back(GLine(a, b, {}).CloneWithNewId(false));
    }
    // The circumscribed circle as a construction circle of the group.
    std::unique_ptr<GObject> circle = GCircle(run.centre, radius, {}).CloneWithNewId(false);
    circle->SetFlags(GOF_FIXED, false);
    pieces.push_back(std::move(circle));
    FinishWithPlainGroup(modeler, std::move(pieces));
}

void PolygonEvent(PolygonRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::Replay) {
        TakeCornerCount(modeler, input.values);
        // A changed value does not repeat the first two clicks; the stored centre stays and the
        // next update uses the new count. Later clicks go on to the branch that ends the tool.
        if (click <= 2)
            return;
    }
    if (click == 1) {
        if (!GeoVec3IsValid(input.position))
            return;
        run.centre = input.position;
        // From here on the update measures from this centre and no longer moves it with the
        // cursor.
        run.centrePlaced = true;
        GEditGuideContext context{&modeler, nullptr, run.centre};
        modeler.AddGuidesAtInput(context);
        modeler.View().SetReferencePoint(run.centre);
        modeler.View().SetToolTextCallback(ToolTextAcrossFlats);
        modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
    } else if (click == 2) {
        if (GeoVec3IsValid(input.position))
            CreatePolygon(run, modeler, input);
    } else if (click > 2) {
        modeler.View().EndTool();
    }
}

} // namespace

void PolygonToolPreview(PolygonRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    UpdatePolygon(run, modeler, input.position);
    // The corners are empty before the centre is placed if the width is free, so nothing is drawn
    // then, not even the centre marker.
    if (!device || run.corners.empty())
        return;
    const bool formObject = FormObjectMode(modeler);
    const GPen saved = SetShapePreviewPen(*device, formObject);
    device->DrawMarker(run.centre);
    for (size_t i = 0; i < run.corners.size(); ++i) {
        const GeoVec3& a = run.corners[i];
        const GeoVec3& b = run.corners[(i + 1) % run.corners.size()];
        if (!GeoVec3Equal(a, b))
            device->DrawLine(a, b);
    }
    device->SwapPen(saved);
}

void StartPolygonTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartPolygonTool);
    const std::shared_ptr<PolygonRun> run = modeler.View().MakeToolState<PolygonRun>();
    InstallToolRun(modeler, run, PolygonEvent, PolygonToolPreview);
    // The width across flats starts from the remembered width, which the tool keeps equal to
    // the width it last used.
    modeler.View().SetToolValues(
        ToolValues::Make({{2, std::string(gTextNumericEdges.Text()), 0, static_cast<double>(gPolygonCorners)},
                          {0, std::string(gTextNumericAF.Text()), 1, gToolAcrossFlats}}));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandCenter.Text()));
}
