// The polylobular profile: outline, handles, guides and drawing.
#include "shapes/GPolylob.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

namespace {

// Passes of the root radius correction; the last pass's pieces are used when lobes still
// cross after it.
constexpr int kMaxRootRaises = 1001;

GeoVec3 AtRadius(double radius, double angle) {
    return GeoVec3FromAngle(angle) * radius;
}

// Turns a copy and leaves the argument as it was, so one tip arc and one joint can serve for every
// lobe.
GeoSeg TurnedCopy(const GeoSeg& segment, double angle) {
    GeoSeg copy = segment;
    copy.RotateAboutZ(angle);
    return copy;
}

bool Cross(const GeoSeg& a, const GeoSeg& b) {
    // An invalid segment counts as not crossing, which is why BuildShape tests the joint's
    // validity separately.
    return a.IsValid() && b.IsValid() && !a.IntersectionList(b).empty();
}

} // namespace

GPolylob::GPolylob(std::string_view name) : GObjectClass(name) {}

// Signs are dropped here, unlike in SetParams: -5 lobes become 5. INT32_MIN has no positive
// counterpart, so it is mapped to INT32_MAX before std::abs could overflow.
GPolylob::GPolylob(const GeoAxes& frame, int32_t lobes, double headRadius, double rootRadius,
                   double tipRadius, std::string_view name)
    : GObjectClass(frame, name), num(lobes == INT32_MIN ? INT32_MAX : std::abs(lobes)),
      tip(std::fabs(tipRadius)), root(std::fabs(rootRadius)), head(std::fabs(headRadius)) {
    BuildShape();
}

GPolylob::GPolylob(const GPolylob& other)
    : GObjectClass(other), num(other.num), tip(other.tip), root(other.root), head(other.head) {
    // Also sets junction, which is not among the copied fields. The copied root already carries
    // the source's corrections.
    BuildShape();
}

GPolylob::Params GPolylob::GetParams() const {
    // These are the values after BuildShape, so num and root can differ from what SetParams was
    // given.
    return {num, head, root, tip};
}

bool GPolylob::SetParams(const Params& params) {
    num = params.num;
    head = params.head;
    root = params.root;
    tip = params.tip;
    BuildShape();
    return !CountRefused();
}

double GPolylob::RootLimit() const {
    // The distance from the centre to the common outer tangent of two neighbouring tip circles,
    // measured half a lobe from the axis. For 3 lobes, head 10 and tip 2 it is 2 + 0.5 * 8 = 6.
    return tip + std::cos(std::numbers::pi / std::max(num, 2)) * (head - tip);
}

void GPolylob::BuildShape() {
    MarkChanged();
    // Changes the field itself, so 1, 0 and negative counts are kept as 2 from here on, and
    // AcceptCount sees no negative count.
    if (num < 2)
        num = 2;
    if (!AcceptCount(num))
        return;
    const double fine = GeoFineTolerance();
    if (std::fabs(tip) < fine || std::fabs(root) < fine || std::fabs(head) < fine) {
        SetEmptyRegion();
        return;
    }
    const double step = 2.0 * std::numbers::pi / num;
    // A root beyond the limit would lie outside the straight line joining two tips. The field is
    // overwritten, so the root handle and the guide circle follow the corrected value.
    const double limit = RootLimit();
    if (root > limit)
        root = limit;
    // Declared outside the loop because the pieces of the last pass form the outline after it.
    GeoSeg tipArc;
    GeoSeg joint;
    for (int raises = 0;; ++raises) {
        // One percent of what still separates root from head, taken anew in each pass: with head
        // 10 and root 5 the first raise is 0.05 and the next 0.0495.
        const double delta = 0.01 * (head - root);
        // Starting points for the tangent constructions, whose contact points are read back from a
        // and c. With 4 lobes they start at 9, 45 and 81 degrees.
        GeoVec3 a = AtRadius(head, 0.1 * step);
        GeoVec3 b = AtRadius(root, 0.5 * step);
        GeoVec3 c = AtRadius(head, 0.9 * step);
        // Set back by the tip radius, so that the circle's outermost point lies on the x axis at
        // exactly head.
        const GeoVec3 tipCentre{head - tip, 0, 0};
        const GeoSeg tip0 = GeoSegMakeCircleRadius(tipCentre, tip);
        const GeoSeg rootCircle = GeoSegMakeCircleRadius(gOrigin, root);
        const GeoSeg tip1 = TurnedCopy(tip0, step);
        // At the limit the three circles share one tangent line, and an arc touching them would
        // need an infinite radius, so the joint is a straight line.
        if (GeoNearlyEqual(root, limit, fine))
            joint = GeoSegMakeTangentLine(tip0, a, tip1, c);
        else
            joint = GeoSegMakeArcTan3(tip0, a, rootCircle, b, tip1, c);
        // By symmetry the previous joining piece ends where this one ends, turned back a lobe.
        GeoVec3 tipEnd = a;
        tipArc = GeoSegMakeArcCenterStartEndSnap(tipCentre, GeoVec3RotatedXY(c, -step), tipEnd, gUnitZ);
        // Stored in every pass, so handle 3 ends up on the pieces actually used.
        junction = a;
        // Testing each piece against its copy one lobe on is enough to find crossing neighbours,
        // because all lobes are turned copies of the same two pieces.
        const bool crossing = !joint.IsValid() || !GeoVec3IsValid(a) ||
                              Cross(tipArc, TurnedCopy(tipArc, step)) ||
                              Cross(joint, TurnedCopy(joint, step));
        // Leaves before root is raised again, so root still matches the pieces just built.
        if (!crossing || raises >= kMaxRootRaises)
            break;
        root += delta;
    }
    std::vector<GeoSeg> chain;
    chain.reserve(2 * static_cast<size_t>(num));
    // Tip and joint alternate: joint k ends where tip k + 1 starts, and the last joint meets the
    // first tip after a full turn. With 3 lobes the pairs are turned by 0, 120 and 240 degrees.
    for (int32_t k = 0; k < num; ++k) {
        chain.push_back(TurnedCopy(tipArc, k * step));
        chain.push_back(TurnedCopy(joint, k * step));
    }
    SetRegionFromOutline(GeoSegMakeCompoundTaking(std::move(chain)));
}

int GPolylob::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const std::array<GeoVec3, kHandleCount> points{
        gOrigin, AtRadius(root, std::numbers::pi / std::max(num, 1)), GeoVec3{head, 0, 0}, junction};
    const size_t count = std::min<size_t>(out.size(), kHandleCount);
    std::copy_n(points.begin(), count, out.begin());
    return static_cast<int>(count);
}

void GPolylob::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 m = drag.inputPoint;
    const GeoVec3 towards = m - placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
        Move(towards);
        placement.origin = m;
        return;
    case kFormHandleDrag + 1: {
        // P1 lies half a lobe past the x axis.
        GeoVec3 axisDirection = towards;
        if (num != 0)
            axisDirection = TurnedInPlacement(axisDirection, -std::numbers::pi / num);
        TurnXAxisTo(axisDirection);
        // A request only: BuildShape may lower it to the limit or raise it until the lobes no
        // longer cross.
        root = GeoVec3Length(towards);
        break;
    }
    case kFormHandleDrag + 2:
        TurnXAxisTo(towards);
        head = GeoVec3Length(towards);
        break;
    case kFormHandleDrag + 3: {
        // The tip circle keeps its centre on the x axis and passes through the head point H and
        // the drag point M: its centre is where the perpendicular bisector of H M meets the axis.
        const GeoVec3 local = ToLocal(m);
        const double denominator = 2.0 * (head - local.x);
        // With M straight above or below H the bisector runs parallel to the axis and has no
        // meeting point, so tip and outline stay as they are.
        if (GeoAbsBelow(denominator, GeoFineTolerance()))
            return;
        // Follows from equal distances of the centre to H and M. With head 10 and M at (8, 4) it
        // is (100 - 64 - 16) / 4 = 5, and the tip radius becomes hypot(3, 4) = 5, which is also 10
        // - 5.
        const double centreX = (head * head - local.x * local.x - local.y * local.y) / denominator;
        tip = std::hypot(local.x - centreX, local.y);
        break;
    }
    default:
        return;
    }
    BuildShape();
}

void GPolylob::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    // The root and head handles turn the profile and get turn guides with a circle. The junction
    // handle gets no guides at all, yet the tool values are still cleared at the end.
    const bool rootHandle = activeHandle == kFormHandleDrag + 1;
    if (rootHandle || activeHandle == kFormHandleDrag + 2) {
        const GeoVec3 centre = placement.origin;
        const double half = std::numbers::pi / std::max(num, 1);
        AddTurnGuides(container, half);
        if (auto* modeler = dynamic_cast<GKernova*>(&container))
            modeler->AddGuideCircle(rootHandle ? root : head, centre, gTextSnapCirc.Text());
    } else if (activeHandle != kFormHandleDrag + 3) {
        container.AddGuidesAtInput(context);
    }
    ClearGuideToolValues(container);
}

std::string_view GPolylob::HandleSuffix(int index) const {
    if (index >= 1 && index <= 3)
        return gTextSnapDimens.Text();
    return GPosForm::HandleSuffix(index);
}

void GPolylob::Draw(GDevice& device) {
    if (IsDisplayed() && HasFlag(GOF_PICKABLE) && IsEmphasised()) {
        device.SetKindPen(static_cast<int>(DrawStyleKind::Guide));
        for (const double radius : {head, root})
            if (!GeoAbsBelow(radius, GeoFineTolerance()))
                device.DrawSegment(PlacedCircle(radius));
    }
    GPosForm::Draw(device);
}

void GPolylob::DrawHandleFeedback(GDevice& device) {
    DrawHandlePointSymbol(device, gOrigin);
    const DraggedHandle handle = GetDraggedHandle();
    // The junction handle is left out, as dragging it changes the tip radius without turning the
    // profile.
    if (handle.index == 1 || handle.index == 2)
        DrawHandleMarks(device, handle.point, -handle.point, HandleMarks::ArrowAndSymbol);
}

void GPolylob::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    // RootLimit is linear in head and tip, so one factor for all three keeps a root at its limit
    // there: 10, 2 and 6 with 3 lobes doubled give 20, 4 and 12, and the limit is 12 too.
    tip *= factor;
    root *= factor;
    head *= factor;
    GPosForm::Scale(centre, factor);
}
