// The clone.
#include "shapes/GClone.h"

#include <array>
#include <cmath>
#include <numbers>

#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/GOperator.h"
#include "shapes/ShapeTexts.h"

// Shows another object's outline at a place of its own, flipped, turned and scaled, and keeps it
// in step with that source. The source is held as an id and looked up when needed, so it may be
// missing. Setters, handle drags, regeneration and notifications all lead to BuildShape, which
// computes the region anew from the source's region and the stored flips, angle and scale. The
// axes are likewise derived from these values by CloneFrame, and Draw stores them in the placement
// for the handles to use.
constinit const AppString gTextCloneRotation{13655, ".Drehung", ".rotation"};
constinit const AppString gTextCloneScale{13656, ".Skalierung", ".scale"};

uint64_t gClonePosCounter = 0x2222;

namespace {

// The scale handle lies 0.8 s along both axes: 0.8 sqrt(2) s from the origin.
const double kScaleHandleReach = 0.8 * std::numbers::sqrt2;

} // namespace

GClone::GClone(std::string_view name) : GDefaultNames(name) {}

// The first clone made this way gets key 8738, the next 8739. Whether the source knows the key
// shows in BuildShape, which otherwise tries the clone's own id.
GClone::GClone(const GeoVec3& position, uint64_t sourceId, std::string_view name)
    : GDefaultNames(GeoAxesInitAt(position), name), refID(sourceId), posID(gClonePosCounter++) {}

GClone::GClone(const GClone& other)
    : GDefaultNames(other), refID(other.refID), posID(other.posID != 0 ? other.posID : other.refID),
      flips(other.flips), angle(other.angle), scale(other.scale) {}

std::unique_ptr<GObject> GClone::Clone() const {
    auto copy = std::unique_ptr<GClone>(new GClone(*this));
    // The copy constructor does not build. If the copy finds no source at this moment, BuildShape
    // returns early and leaves its region alone.
    copy->BuildShape();
    return copy;
}

void GClone::SetFlips(bool flipX, bool flipY) {
    // Bit 1 flips x and bit 2 flips y, so both together give 3.
    flips = static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0));
    BuildShape();
}

void GClone::SetCloneAngle(double radians) {
    angle = radians;
    BuildShape();
}

void GClone::SetCloneScale(double factor) {
    scale = factor;
    BuildShape();
}

GeoAxes GClone::CloneFrame() const {
    // The frame starts from unit axes and takes the origin alone from the placement. Starting from
    // the placement's axes would apply flips and angle twice, since Draw writes this frame back
    // there.
    GeoAxes frame = GeoAxesInitAt(placement.origin);
    if (FlipX())
        GeoAxesFlipX(frame);
    if (FlipY())
        GeoAxesFlipY(frame);
    if (std::fabs(angle) >= 0.01 * gTolerance)
        GeoAxesRotateAboutAxis(frame, angle, GeoGrd(frame.origin, frame.zAxis));
    return frame;
}

GObject* GClone::FindSource() const {
    GRoot* root = TopRoot();
    return root && refID != 0 ? root->FindById(refID) : nullptr;
}

std::string GClone::GetLabel() const {
    const GObject* source = FindSource();
    return Name() + (source ? ".(" + source->Name() + ")" : std::string(".(?)"));
}

void GClone::BuildShape() {
    GObject* source = FindSource();
    // A clone that named its own id would feed its region back into itself. In both cases the last
    // outline stays.
    if (!source || source == this)
        return;
    // The source may stand after the clone and not be evaluated yet (an operator read from a
    // document has no result until its regeneration): it is brought up to date first.
    GOpUpdateOperand(*source, GObjectKernova(this));
    GeoVec3 anchor = source->ControlPoint(posID);
    if (!GeoVec3IsValid(anchor))
        anchor = source->ControlPoint(GetId());
    if (!GeoVec3IsValid(anchor))
        return;
    const GeoAxes frame = CloneFrame();
    // The anchor is moved to zero first, then the frame is applied, then the scale about the
    // origin. With anchor (5, 0), origin (20, 10), a quarter turn and scale 2, the source point
    // (7, 0) goes to (2, 0), (20, 12) and at last (20, 14).
    GeoBer result =
        source->GetRegion().TransformedCopy(GeoAxesComposeCopy(GeoAxesInitAt(-1.0 * anchor), frame));
    // A mirrored frame turns every loop round: reversed, outer loops run counter-clockwise again.
    if (frame.mirrored)
        result.ReverseDirection();
    if (std::fabs(scale - 1.0) > 0.01 * gTolerance)
        result.ScaleAbout(placement.origin, scale);
    SetRegion(result);
}

void GClone::Regenerate(GModelContainer*) {
    if (!HasState(GSF_MODIFIED))
        return;
    BuildShape();
    SetState(GSF_MODIFIED, false);
}

void GClone::Notify(const GNotification& notification) {
    GPosForm::Notify(notification);
    // The id is replaced before the rebuild below, so that the source is looked up under its new
    // id.
    notification.ReplaceIn(refID);
    if (notification.code == GNotifyCode::NOTIFY_REGENERATED) {
        // The rebuild does not ask for the modified state, unlike Regenerate; clearing the state
        // afterwards spares a second build there.
        BuildShape();
        SetState(GSF_MODIFIED, false);
    }
}

void GClone::PropagateModified() {
    GPosForm::PropagateModified();
    // The clone is tied to its source by id alone, so it has to ask for the source's state itself.
    // Once marked, it is rebuilt by Regenerate.
    if (const GObject* source = FindSource(); source && source->HasState(GSF_MODIFIED))
        SetModified(true);
}

int GClone::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const double s = handleSize;
    // These are positions in the clone frame and leave out the scale, so the handles stay the same
    // distance from the origin at every scale. TrackHandle relies on this order.
    const std::array<GeoVec3, 6> points{GeoVec3{0, 0, 0},
                                        GeoVec3{s, 0, 0},
                                        GeoVec3{0, s, 0},
                                        GeoVec3{0.8 * s, 0.8 * s, 0},
                                        GeoVec3{0.5 * s, 0.1 * s, 0},
                                        GeoVec3{0.1 * s, 0.5 * s, 0}};
    const size_t count = std::min(out.size(), points.size());
    for (size_t i = 0; i < count; ++i)
        out[i] = points[i];
    return static_cast<int>(count);
}

void GClone::TrackHandle(const GHandleDrag& drag) {
    if (activeHandle < kFormHandleDrag)
        return;
    const GeoVec3 offset = drag.inputPoint - placement.origin;
    switch (activeHandle - kFormHandleDrag) {
    case 0:
        placement.origin = drag.inputPoint;
        break;
    case 1:
        // A flipped x axis points opposite to the angle, hence the half turn: dragging to 30
        // degrees stores 210, and the flipped axis then points at 30.
        angle = GeoVec3AngleXY(offset) + (FlipX() ? std::numbers::pi : 0.0);
        break;
    case 2:
        // The y axis lies a quarter turn ahead of the angle, so a drag to 120 degrees gives 30.
        angle = GeoVec3AngleXY(offset) - 0.5 * std::numbers::pi + (FlipY() ? std::numbers::pi : 0.0);
        break;
    case 3:
        // The new scale is absolute, not multiplied into the old one. With a handle size of 10 the
        // handle lies about 11.31 from the origin, and a drag to 22.63 gives 2.
        scale = GeoVec3Length(offset) / (handleSize * kScaleHandleReach);
        break;
    case 4:
        // The handle sits on the positive side of the axis, so a negative product means it was
        // dragged across. The flip toggles: flips 1 becomes 3, and 3 becomes 1.
        if (GeoVec3Dot(offset, placement.yAxis) < 0.0)
            flips ^= 2;
        break;
    case 5:
        if (GeoVec3Dot(offset, placement.xAxis) < 0.0)
            flips ^= 1;
        break;
    default:
        break;
    }
    BuildShape();
}

void GClone::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    const GeoVec3 origin = placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag + 1:
    case kFormHandleDrag + 2:
        if (modeler)
            modeler->AddGuideCircle(handleSize, origin, Name() + std::string(gTextCloneRotation.Text()));
        container.AddGuideHorizontal(origin);
        container.AddGuideVertical(origin);
        break;
    case kFormHandleDrag + 3:
        if (modeler)
            modeler->AddGuideCircle(kScaleHandleReach * handleSize, origin,
                                    Name() + std::string(gTextCloneScale.Text()));
        break;
    default:
        // The origin and flip handles also arrive here and get no guides; the test lets through
        // the case without a handle drag.
        if (activeHandle < kFormHandleDrag) {
            container.AddGuideHorizontal(context.inputPoint);
            container.AddGuideVertical(context.inputPoint);
        }
        break;
    }
    ClearGuideToolValues(container);
}

void GClone::Draw(GDevice& device) {
    GPosForm::Draw(device);
    if (!PointsShown(device))
        return;
    // Pick and box use the axes the handles are drawn with.
    placement = CloneFrame();
    const double s = handleSize;
    device.DrawPointSymbol(placement.origin);
    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    device.DrawLine(placement.origin - 2.0 * placement.xAxis, placement.origin + (s + 2.0) * placement.xAxis);
    device.DrawLine(placement.origin - 2.0 * placement.yAxis, placement.origin + (s + 2.0) * placement.yAxis);
    DrawPoints(device);
}

void GClone::Rotate(const GeoGrd& axis, double radians) {
    GPosForm::Rotate(axis, radians);
    // CloneFrame ignores the placement's axes, so the turn has to be added to the angle as well,
    // or the next build would lose it. A locked clone keeps its angle.
    if (!IsLocked())
        angle += radians;
}
