// Area properties, distance ruler and object gauge.
#include "tools/MeasureTools.h"

#include <cmath>
#include <string>
#include <utility>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GSegment.h"
#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/TrimTools.h"

namespace {

// Pen kinds of the area overlay: 8 draws the two principal axes, 9 the marks at the centre of
// gravity.
constexpr int kCentreLineKind = 8;
constexpr int kCurveKind = 9;
// Snap kinds that PositionLabel tells apart. They are compared as whole values, so a kind such as
// 18 (2 + 16) would get the general position label.
constexpr int kSnapStart = 2;
constexpr int kSnapEnd = 4;
constexpr int kSnapMid = 16;

// The measuring symbols' pens: black, line type 1, width index 1, with their fill colours.
GPen MeasuringPen(const GColour& fill) {
    GPen pen;
    pen.Set(GColour{0, 0, 0, 255}, 1, 1, fill);
    return pen;
}

// The value rounded to six significant digits (half away from zero), then with at most six
// decimals and no trailing zeros.
std::string SixDigits(double value) {
    // Zero must skip the rounding: log10(0) is minus infinity, the step becomes 0 and 0 / 0 gives
    // NaN. Infinities and NaN go to the formatter as they are.
    if (value != 0.0 && std::isfinite(value)) {
        // The step is the weight of the sixth digit. For 1234.567 the logarithm 3.09 rounds up to
        // 4, the step is 10^-2, and 123456.7 + 0.5 truncates to 123457, giving 1234.57. Rounding
        // works on the magnitude and the sign is put back afterwards.
        const double step = std::pow(10.0, std::ceil(std::log10(std::fabs(value))) - 6.0);
        value = std::copysign(std::trunc(std::fabs(value) / step + 0.5) * step, value);
    }
    return FormatDecimal(-6, value);
}

// Does the outline enclose an area at all: one that runs back over itself has none, and no
// centre of gravity.
bool EnclosesArea(const GeoAreaProperties& properties) {
    // The limit is the length tolerance squared, because an area is compared. The magnitude is
    // taken, so a negative area counts as well.
    return std::fabs(properties.area) > GeoFineTolerance() * GeoFineTolerance();
}

// Ruler and gauge values follow the user's digit setting, while the area properties use fixed
// formats of their own.
std::string Shown(double value) {
    return FormatDecimal(gProgramOptions.snap_digits, value);
}

// Nothing is put between label and value, so any line break, spacing or equals sign has to be part
// of the label text.
void AppendLine(std::string& text, const AppString& label, double value) {
    text += label.Text();
    text += Shown(value);
}

// ---- Area properties ------------------------------------------------------------------------------

// The region of the object under the cursor when its first loop is closed.
bool ClosedRegionOf(GKernova& modeler, uint64_t id, GObject*& object, GeoBer& region) {
    // Id 0 means no object under the cursor. On that failure the region stays untouched, but an
    // object whose region is not closed still leaves both outputs set, so callers must go by the
    // return value.
    object = id != 0 ? modeler.FindObjectById(id) : nullptr;
    if (!object)
        return false;
    region = object->GetRegion();
    return GeoBerIsSingleClosedCurve(region);
}

// Works without a click: the text is set as soon as a closed region lies under the cursor, even
// without a device. The axes are drawn only when there is a device and the outline encloses an
// area, since the principal frame has no meaning otherwise.
void AreaOverlay(GKernova& modeler, const InputPoint& input, GDevice* device) {
    GObject* object = nullptr;
    GeoBer region;
    if (!ClosedRegionOf(modeler, input.objectId, object, region))
        return;
    const GeoAreaProperties properties = region.AreaProperties();
    modeler.View().SetInfoText(AreaPropertiesText(object->Name(), properties));
    if (!device || !EnclosesArea(properties))
        return;
    const GeoAxes& frame = properties.principalFrame;
    const double half = 0.2 * GeoBox3Diagonal(region.BoundingBox3());
    // Only this first call's result is kept. The second SetKindPen below would return the axis
    // pen, and restoring that would leave the caller with the wrong pen.
    const GPen saved = device->SetKindPen(kCentreLineKind);
    for (const GeoVec3& axis : {frame.xAxis, frame.yAxis})
        device->DrawSegment(GeoSegMakeLine(frame.origin - axis * half, frame.origin + axis * half)
                                .TransformedCopy(device->GetViewFrame()));
    device->SetKindPen(kCurveKind);
    device->DrawOriginMark(frame.origin);
    device->DrawMarker(GeoVec3ToGlobal(frame.origin, device->GetViewFrame()));
    device->SwapPen(saved);
}

void AreaEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    // Without a pick callback the tool only reports: clicks do nothing and it keeps running. The
    // same holds for a click on an element that is not bounded.
    if (click != 1 || !modeler.PickObjectCallback() || !IsBoundedElement(input.segment))
        return;
    // A copy: the callback may open a dialog, during which the container's callback could be
    // replaced.
    const PickObjectFn handOn = modeler.PickObjectCallback();
    // The tool is ended only after the callback has returned.
    handOn(modeler.FindObjectById(input.objectId));
    modeler.View().EndTool();
}

// ---- Ruler ----------------------------------------------------------------------------------------

void RulerPreview(RulerRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    // Before the first click there is no point to measure from.
    if (!run.placed || !GeoVec3IsValid(input.position))
        return;
    // The first point is moved on every preview, starting from where the last one left it, because
    // a tangential start picks the tangent point nearest the previous one. With a perpendicular
    // start on a line from (0, 0) to (100, 0), a cursor at (30, 40) gives (30, 0) and the distance
    // 40; a cursor at (130, 40) is held at the end (100, 0) and gives 50.
    if (run.start != LineStart::Free) {
        run.first = CurveStartPoint(run.start, run.reference, run.first, input.position);
        modeler.View().SetReferencePoint(run.first);
    }
    if (device) {
        const GPen saved = device->SwapPen(MeasuringPen(GColour{255, 255, 127, 255}));
        const GeoAxes& view = device->GetViewFrame();
        device->DrawScaledMark(GeoVec3ToGlobal(run.first, view), GeoVec3ToGlobal(input.position, view));
        device->SwapPen(saved);
    }
    // Has to follow the move above, so that the text measures from the shifted point. It is set
    // without a device too.
    modeler.View().SetInfoText(RulerText(run.first, input.position, run.reference, input.segment));
}

void RulerEvent(RulerRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (click == 1) {
        // A replayed first click keeps the point, curve and start the run already holds; only the
        // placed flag, the reference point and the prompt are set again.
        if (replay == ToolClick::New) {
            run.first = input.position;
            run.reference = input.segment;
            // The drag states 1 and 2 are cast straight to LineStart, so they must keep matching
            // Tangent and Perpendicular there. Any other state starts freely.
            run.start = input.dragSnapState == 1 || input.dragSnapState == 2
                            ? static_cast<LineStart>(input.dragSnapState)
                            : LineStart::Free;
        }
        run.placed = true;
        modeler.View().SetReferencePoint(run.first);
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
    } else if (click == 2) {
        // The second click stores nothing; the measurement exists only as the preview's text.
        modeler.View().EndTool();
    }
}

// ---- Gauge ----------------------------------------------------------------------------------------

void AppendPoint(std::string& text, const AppString& label, const GeoVec3& point) {
    // The caller's label introduces x and so can also name the point (centre, start, end); y has a
    // fixed label. The z value is left to GaugeText.
    AppendLine(text, label, point.x);
    AppendLine(text, gTextMeasureY, point.y);
}

// Describes one piece of a path. A piece that is neither circular nor straight adds nothing.
void AppendPiece(std::string& text, const GeoSeg& piece) {
    if (piece.IsCircle()) {
        AppendLine(text, gTextMeasureRadius, piece.Radius());
        AppendPoint(text, gTextMeasureCenter, piece.Center());
        AppendLine(text, gTextMeasureLength, piece.Length());
    } else if (piece.IsLine()) {
        AppendLine(text, gTextMeasureLength, piece.Length());
        AppendLine(text, gTextMeasureAngle, GeoVec3AngleXY(piece.TangentAt(piece.t0)) * kDegreesPerRadian);
    }
}

const AppString& PositionLabel(uint64_t snapKind) {
    switch (snapKind) {
    case kSnapStart:
        return gTextMeasureStart;
    case kSnapEnd:
        return gTextMeasureEnd;
    case kSnapMid:
        return gTextMeasureMid;
    default:
        return gTextMeasurePos;
    }
}

// Builds the text in a fixed order: name, shape data, length, angle, cursor position, the path
// piece at the cursor, then z. Objects that are neither segments nor paths get only the name and
// the position, with z where it applies.
std::string GaugeText(GKernova& modeler, GObject& object, const InputPoint& input) {
    std::string text = object.Name();
    if (dynamic_cast<GSegment*>(&object) || dynamic_cast<GPath*>(&object)) {
        const GeoSeg contour = object.GetContour();
        const GeoBer region = object.GetRegion();
        auto* area = dynamic_cast<GArea*>(&object);
        // Only areas can have several loops. An area of three loops shows the count 3 in place of
        // a segment count and gets no length.
        const bool oneLoop = !area || region.segments.size() == 1;
        if (dynamic_cast<GArc*>(&object) || dynamic_cast<GCircle*>(&object)) {
            AppendLine(text, gTextMeasureRadius, contour.Radius());
            AppendPoint(text, gTextMeasureCenter, contour.Center());
        } else if (!oneLoop) {
            text += gTextMeasureLoops.Text();
            text += FormatInt(static_cast<int32_t>(region.segments.size()));
        } else if (dynamic_cast<GPath*>(&object)) {
            text += gTextMeasureSegments.Text();
            text += FormatInt(contour.PieceCount());
        }
        // For an area the length is that of its single loop; oneLoop guarantees that front()
        // exists. A GStraight shows its angle but no length.
        if (!dynamic_cast<GStraight*>(&object) && oneLoop)
            AppendLine(text, gTextMeasureLength, area ? region.segments.front().Length() : contour.Length());
        if (dynamic_cast<GLine*>(&object) || dynamic_cast<GStraight*>(&object)) {
            const GeoVec3 t = contour.TangentAt(contour.t0);
            // The direction in the XY plane, between -180 and 180 degrees: a tangent along (-1,
            // -1) gives -135.
            AppendLine(text, gTextMeasureAngle, std::atan2(t.y, t.x) * kDegreesPerRadian);
        }
        AppendPoint(text, PositionLabel(input.snapKind), input.position);
        if (dynamic_cast<GPath*>(&object)) {
            // The nearest piece is reported only when it lies within the catch radius; the
            // tolerance keeps a cursor right at the limit inside. Otherwise a straight element
            // under the cursor is described, without the heading for a partial piece.
            const GeoSeg piece = contour.PieceNearPoint(input.position);
            if (piece.IsValid() &&
                piece.DistanceTo(input.position) <= input.catchRadius + GeoFineTolerance()) {
                text += "\n";
                text += gTextMeasurePartial.Text();
                AppendPiece(text, piece);
            } else if (input.segment.IsLine()) {
                AppendPiece(text, input.segment);
            }
        }
    } else {
        AppendPoint(text, gTextMeasurePos, input.position);
    }
    // With an active plane the z value is left out, for every kind of object.
    if (modeler.HasNoActivePlane() || !modeler.ActivePlane())
        AppendLine(text, gTextMeasureZ, input.position.z);
    return text;
}

// The marker follows each valid cursor position, but the text needs an object under the cursor.
void GaugeOverlay(GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    if (device) {
        const GPen saved = device->SwapPen(MeasuringPen(GColour{192, 228, 228, 255}));
        device->DrawMarker(input.position);
        device->SwapPen(saved);
    }
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (object)
        modeler.View().SetInfoText(GaugeText(modeler, *object, input));
}

// The gauge does all its work in the overlay, so its clicks are deliberately without effect and do
// not end the tool.
void IgnoreClick(GKernova&, const InputPoint&, int, ToolClick) {}

} // namespace

std::string AreaPropertiesText(const std::string& name, const GeoAreaProperties& properties) {
    std::string text = name;
    text += gTextMeasureA.Text();
    if (!EnclosesArea(properties)) {
        text += FormatThreeDecimals(0.0);
        return text;
    }
    text += FormatThreeDecimals(properties.area);
    const GeoVec3 cog = properties.principalFrame.origin;
    text += gTextMeasureCOG.Text();
    text += FormatThreeDecimals(cog.x);
    text += gTextMeasureY.Text();
    text += FormatThreeDecimals(cog.y);
    // Headings stand in the same table as the values, with a dummy 0.0, so that the order of the
    // rows is the order of the text.
    const std::pair<const AppString*, double> lines[] = {
        {&gTextMeasureStatic, 0.0},         {&gTextMeasureSx, properties.sx},
        {&gTextMeasureSy, properties.sy},   {&gTextMeasureInertia, 0.0},
        {&gTextMeasureIx, properties.ix},   {&gTextMeasureIy, properties.iy},
        {&gTextMeasureIxy, properties.ixy}, {&gTextMeasureIp, properties.ip},
        {&gTextMeasureMajor, 0.0},          {&gTextMeasureI1, properties.i1},
        {&gTextMeasureI2, properties.i2}};
    for (const auto& [label, value] : lines) {
        text += label->Text();
        // Headings are recognised by the address of their label. A new heading must be added to
        // this test, or it would be printed with a 0 behind it. The values use significant digits
        // because moments grow with the third and fourth power of the size.
        if (label != &gTextMeasureStatic && label != &gTextMeasureInertia && label != &gTextMeasureMajor)
            text += SixDigits(value);
    }
    text += gTextMeasurePhi.Text();
    // The angle of the first principal axis, the same axis AreaOverlay draws through the centre of
    // gravity.
    text += FormatTwoDecimals(GeoVec3AngleXY(properties.principalFrame.xAxis) * kDegreesPerRadian);
    text += "°";
    return text;
}

std::string RulerText(const GeoVec3& from, const GeoVec3& to, const GeoSeg& reference, const GeoSeg& cursor) {
    const GeoVec3 d = to - from;
    std::string text(gTextMeasureDist.Text());
    text += Shown(GeoVec3Length(d));
    const double components[] = {d.x, d.y, d.z};
    const AppString* labels[] = {&gTextMeasureX, &gTextMeasureY, &gTextMeasureZ};
    // With a single component that counts, its size would only repeat the distance, so components
    // appear from two on. From (0, 0, 0) to (30, -40, 0) the text gives 50, then 30 and 40 without
    // signs; to (0, 25, 0) it gives only 25.
    int counting = 0;
    for (const double c : components)
        counting += std::fabs(c) >= GeoFineTolerance() ? 1 : 0;
    if (counting >= 2)
        for (int k = 0; k < 3; ++k)
            if (std::fabs(components[k]) >= GeoFineTolerance())
                AppendLine(text, *labels[k], std::fabs(components[k]));
    // The angle is between the elements under the first click and under the cursor, taken from
    // their tangents; the two measured points have no part in it.
    if (cursor.IsValid() && reference.IsLine() && cursor.IsLine())
        AppendLine(text, gTextMeasureAngle,
                   GeoVec3AngleBetween(reference.TangentAt(reference.t0), cursor.TangentAt(cursor.t0)) *
                       kDegreesPerRadian);
    return text;
}

void StartAreaPropertiesTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartAreaPropertiesTool);
    // Both callbacks are plain functions without a run state: everything they need comes from the
    // modeler and the input.
    modeler.View().SetToolEventCallback(AreaEvent);
    modeler.View().SetToolPreviewCallback(AreaOverlay);
    modeler.SetPickFilter(kPickOutlines, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

void StartRulerTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartRulerTool);
    modeler.View().SetReferenceCurveMode(3); // a press dragged along or across a curve starts on it
    // One RulerRun is shared by both callbacks: the event fills it at the first click, and the
    // preview reads it and moves its first point.
    InstallToolRun(modeler, modeler.View().MakeToolState<RulerRun>(), RulerEvent, RulerPreview);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

void StartGaugeTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartGaugeTool);
    modeler.View().SetToolEventCallback(IgnoreClick);
    modeler.View().SetToolPreviewCallback(GaugeOverlay);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandObject.Text()));
}
