// The drawing symbol base: text height, drawing with handle marks, picking tests, selection,
// guides, handle drags and transforms shared by every symbol, and the curve alignment.
#include "drafting/symbols/GSymbol.h"

#include <array>
#include <cmath>
#include <numbers>

#include "drafting/fonts/GAFont.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GModelContainer.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"

// Keeps what drawing symbols share: a frame that places them, a text height and the active handle.
// Edits end in Changed, which drops the layout so that the derived UpdateGeometry measures again
// at the next draw. Draw and Output both run UpdateGeometry under the effective pen, and Draw may
// add handle marks. A derived Pick starts with PassesPickTests and PickPointInPlane, while a
// derived ReadRecord gathers values through ReadCommonKey and sets them together with
// ApplyRecordValues.
GSymbol::GSymbol(std::string_view name) : GObject(name), frame_(GeoAxesInitIdentity()) {}

GSymbol::GSymbol(const GeoAxes& frame, std::string_view name) : GObject(name), frame_(frame) {}

// Of the symbol flags only the local bit is carried over; the others start clear in the copy.
GSymbol::GSymbol(const GSymbol& other)
    : GObject(other), frame_(other.frame_), height_(other.height_),
      symbolFlags_(static_cast<uint8_t>(other.symbolFlags_ & kLocal)), activeHandle_(other.activeHandle_) {}

// The symbol's own height counts only while it is local. It stays stored otherwise and applies
// again once the symbol becomes local.
float GSymbol::TextHeight() const {
    return IsLocal() ? height_ : gProgramOptions.dimtextheight;
}

void GSymbol::SetTextHeight(float height) {
    height_ = height;
    Changed();
}

void GSymbol::SetLocal(bool local) {
    symbolFlags_ = static_cast<uint8_t>(local ? (symbolFlags_ | kLocal) : (symbolFlags_ & ~kLocal));
    Changed();
}

void GSymbol::SetFrame(const GeoAxes& frame) {
    frame_ = frame;
    Changed();
}

void GSymbol::Changed() {
    InvalidateLayout();
    MarkChanged();
}

// ---- Model protocol ----------------------------------------------------------------------------

void GSymbol::Notify(const GNotification& notification) {
    // The symbol's own data do not change here, so the layout is dropped without marking the
    // object changed.
    if (notification.code == GNotifyCode::NOTIFY_DRAFT_STYLE)
        InvalidateLayout();
    GObject::Notify(notification);
}

const GPen& GSymbol::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Dimension);
}

bool GSymbol::IsFlatIn(const GeoPlane& plane) const {
    // The frame is relative to the parent, so origin and normal are brought out of it before they
    // meet the plane. Both tests are needed: a parallel symbol may lie at another height, and a
    // tilted one may still have its origin in the plane.
    const GeoAxes parent = GetChildFrame();
    const GeoVec3 origin = GeoVec3ToGlobal(frame_.origin, parent);
    const GeoVec3 normal = GeoVec3DirToGlobal(frame_.zAxis, parent);
    return GeoPlaneDistanceToPoint(plane, origin) < 0.01 * gTolerance &&
           GeoVec3IsParallel(normal, plane.normal);
}

void GSymbol::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    // Only the origin decides; a rectangle that covers just the texts does not select the symbol.
    if (box.ContainsPoint(GeoVec3ToGlobal(frame_.origin, box.FrameOf(*this))))
        box.ApplyOwnMode(this, SelectableMask());
}

void GSymbol::BuildGuides(GEditGuideContext& context) {
    SetGuidePickFilter(context, 0xC3F1F200u);
}

void GSymbol::SetGuidePickFilter(GEditGuideContext& context, uint32_t mask) {
    // The cast gives null for another kind of container, or for none, and the filter is then left
    // alone.
    if (auto* modeler = dynamic_cast<GKernova*>(context.container))
        modeler->SetPickFilter(mask, 0);
}

void GSymbol::TrackHandle(const GHandleDrag& drag) {
    // The origin is set first because the alignment projects it onto the curve.
    frame_.origin = drag.inputPoint;
    const bool onGuide = (drag.categoryBits & (0x20000 | 0x40000)) != 0;
    if (!onGuide && drag.segment.IsValid()) {
        frame_ = GSymbolAlignToCurve(frame_, drag.segment);
    } else {
        // Without a curve the axes go back to the unit directions and any earlier rotation is
        // lost; a derived class with a turned state has to apply it again afterwards.
        frame_.xAxis = gUnitX;
        frame_.yAxis = gUnitY;
    }
    Changed();
}

// ---- Drawing -----------------------------------------------------------------------------------

void GSymbol::Draw(GDevice& device) {
    const GPen previous = device.SwapPen(GetEffectivePen());
    // Comes before the handle marks, which are drawn at positions this call may refresh.
    UpdateGeometry(device);
    const GObject* parent = Parent();
    // A plane as parent does not hide the symbol's marks; any other parent must itself be shown
    // and drawable.
    const bool shown = IsDisplayed() && HasFlag(GOF_PICKABLE) &&
                       (!parent || parent->HasRole(GObjectRole::Plane) || GObjectIsShownAndDrawable(parent));
    const bool highlighted = HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD ||
                             DrawMode() == GDrawMode::DRAW_BOLD2;
    if (shown && (highlighted || SelectedBits() != 0)) {
        // The marks are filled with the background colour; the former fill is put back so later
        // drawing is unaffected.
        const GColour fill = device.SetFillColour(gProgramOptions.style.background);
        DrawPoints(device);
        device.SetFillColour(fill);
    }
    device.SwapPen(previous);
}

void GSymbol::Output(GDevice& device) {
    const GPen previous = device.SwapPen(GetEffectivePen());
    UpdateGeometry(device);
    device.SwapPen(previous);
}

GAFont GSymbol::SymbolFont(int32_t fontIndex, float height, int32_t alignH, int32_t alignV) const {
    GAFont font(fontIndex);
    font.SetHeight(height);
    font.SetAlignment(alignH, alignV);
    return font;
}

void GSymbol::ExtendByLocalBox(GBox2& box, const GBox2& local, const GeoAxes& symbolFrame,
                               const GeoAxes& frame) {
    // An empty box has no meaningful corners and must not widen the result.
    if (local.IsEmpty())
        return;
    // All four corners are needed because the frames may be rotated against each other. For a unit
    // square turned by 45 degrees, two opposite corners alone can map to (0, 0) and (0, 1.41) and
    // miss the width of 1.41.
    const std::array<GeoVec3, 4> corners{
        GeoVec3{local.xmin, local.ymin, 0.0}, GeoVec3{local.xmax, local.ymin, 0.0},
        GeoVec3{local.xmax, local.ymax, 0.0}, GeoVec3{local.xmin, local.ymax, 0.0}};
    for (const GeoVec3& corner : corners)
        GBox2ExtendByPoint(box, GeoVec3ToLocal(GeoVec3ToGlobal(corner, symbolFrame), frame));
}

// ---- Picking -----------------------------------------------------------------------------------

bool GSymbol::PassesPickTests(const PickHit& record) const {
    if ((record.filterMask & kSymbolCategory) == 0 || this == record.excludedFirst ||
        this == record.excludedSecond)
        return false;
    // An emphasised symbol is passed over as well as a hidden one.
    if (!IsDisplayed() || HasDisplay(GDF_EMPHASISED) || !GObjectIsShownAndDrawable(this))
        return false;
    return record.pickBox.Intersects(GetCachedBox());
}

GeoVec3 GSymbol::PickPointInPlane(const GeoGrd& pickLine) const {
    // The caller has to check the result for validity before using it, as GRoughness::Pick does.
    return GeoPlaneIntersectLine(GeoPlaneFromPointNormal(frame_.origin, frame_.zAxis), pickLine);
}

// ---- Transforms --------------------------------------------------------------------------------

void GSymbol::Move(const GeoVec3& vector) {
    if (GGroupTransformBlocked(this))
        return;
    frame_.origin = frame_.origin + vector;
    Changed();
}

void GSymbol::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    // The mirror plane stands upright on the line: a line along X gives the normal (0, -1, 0).
    const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
    GeoAxesMirrorInPlane(frame_, GeoPlaneFromPointNormal(line.origin, normal));
    // The mirror made the frame left-handed; turning X back gives the same place drawn unmirrored.
    frame_.xAxis = GeoVec3Negated(frame_.xAxis);
    // With X reversed the frame is right-handed again, so the mark must go. Unit axes mirrored
    // about the X direction end as (-1, 0) and (0, -1), a plain half turn.
    frame_.mirrored = 0;
    Changed();
}

void GSymbol::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    GeoAxesRotateAboutAxis(frame_, angle, axis);
    Changed();
}

void GSymbol::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    // With the centre at 0 and factor 2, an origin at 10 moves to 20 and a height of 3.5 becomes
    // 7. The axes keep their length.
    frame_.origin = centre + (frame_.origin - centre) * factor;
    height_ = static_cast<float>(height_ * factor);
    Changed();
}

void GSymbol::ApplyRequest(const TransformRequest& request) {
    switch (request.kind) {
    case GDragMode::Move:
        return Move(request.moveVector);
    case GDragMode::Rotate:
        return Rotate(request.rotationAxis, request.rotationAngle);
    case GDragMode::Scale:
        return Scale(request.scaleCentre, request.scaleFactor);
    }
}

void GSymbol::TransformSelected(const TransformRequest& request) {
    if (GGroupTransformBlocked(this))
        return;
    // The active handle counts as selected. With a mask of 3, selected bits 1 and active handle 2
    // together allow the transform, while 1 alone does not.
    const uint32_t selected = SelectedBits() | static_cast<uint32_t>(activeHandle_);
    if (selected == SelectableMask())
        ApplyRequest(request);
    // Reached in both cases, so the layout is dropped even when nothing moved.
    Changed();
}

void GSymbol::WriteLocalHeight(std::FILE* file) const {
    if (!IsLocal())
        return;
    WriteFormatted(file, "\n\tlocal %d", 1);
    // One decimal is kept: a height of 2.54 is written as 2.5.
    WriteFormatted(file, "\n\theight %.1f", height_);
}

// True means the key was known and its value read. On false nothing has been read, so the caller
// can still test its own keys and take the value.
bool GSymbol::ReadCommonKey(const std::string& key, std::FILE* file, RecordValues& values) {
    if (key == "cx")
        values.origin.x = ReadDouble(file);
    else if (key == "cy")
        values.origin.y = ReadDouble(file);
    else if (key == "angle")
        values.angle = ReadDouble(file);
    else if (key == "local")
        values.local = ReadInt(file) != 0;
    else if (key == "height")
        values.height = ReadFloat(file);
    else if (key == "refpos")
        ReadRefPos(file);
    else
        return false;
    return true;
}

void GSymbol::ApplyRecordValues(const RecordValues& values) {
    height_ = values.height;
    // The whole flag byte is replaced, so no bit from before the read survives.
    symbolFlags_ = static_cast<uint8_t>(values.local ? kLocal : 0);
    frame_ = GeoAxesFromAngle(values.origin, GSymbolRecordAngle(values.angle));
    Changed();
}

// ---- Free functions ----------------------------------------------------------------------------

GeoAxes GSymbolAlignToCurve(const GeoAxes& frame, const GeoSeg& segment) {
    const GeoVec3 point = segment.NearestPoint(frame.origin);
    // The parameter search stays between the ends of the segment, so the tangent belongs to the
    // drawn part of the curve.
    const double t =
        segment.Curve().ClosestParameterInRange(point, segment.t0, segment.t1, 0.01 * gTolerance);
    GeoVec3 tangent = segment.TangentAt(t);
    // The text should run left to right, or upwards on a vertical curve: (-1, 0) becomes (1, 0)
    // and (0, -1) becomes (0, 1).
    if (tangent.x < -gTolerance || (std::fabs(tangent.x) < 0.01 * gTolerance && tangent.y < gTolerance))
        tangent = GeoVec3Negated(tangent);
    GeoAxes aligned = frame;
    aligned.origin = point;
    aligned.xAxis = tangent;
    // Z cross tangent keeps the frame right-handed about its old Z axis: with Z up, the tangent
    // (1, 0, 0) gives (0, 1, 0).
    aligned.yAxis = GeoVec3Cross(frame.zAxis, tangent);
    return aligned;
}

// Records hold angles to three decimals, so pi is written as 3.142, which is about 0.0004 too
// large. An excess below half a step of the last decimal is pulled back to pi, and likewise at
// -pi; other angles pass unchanged.
double GSymbolRecordAngle(double angle) {
    constexpr double kRounding = 0.0005;
    if (angle > std::numbers::pi && angle < std::numbers::pi + kRounding)
        return std::numbers::pi;
    if (angle < -std::numbers::pi && angle > -std::numbers::pi - kRounding)
        return -std::numbers::pi;
    return angle;
}

// The line feed appears only between two texts that are both present, so a single one is not
// shifted by a blank line.
std::string GSymbolJoinLines(const std::string& first, const std::string& second) {
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    return first + "\n" + second;
}
