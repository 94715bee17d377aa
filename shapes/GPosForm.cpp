// The placed form: placement access, box, drawing and the transforms that carry the placement.
#include "shapes/GPosForm.h"

#include <cmath>
#include <numbers>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/LocalizedText.h"

GPosForm::GPosForm(std::string_view name) : GFormObj(name) {
    m_inner = false;
}

// Delegates first so the inner flag is cleared before the placement is taken. BuildShape is pure
// virtual at this level, so a derived constructor has to call it once its own parameters are set,
// as GPulley and GRack do.
GPosForm::GPosForm(const GeoAxes& frame, std::string_view name) : GPosForm(name) {
    SetPlacement(frame);
}

GPosForm::GPosForm(const GPosForm& other) : GFormObj(other), placement(other.placement) {
    m_inner = other.m_inner;
}

void GPosForm::SetPlacement(const GeoAxes& frame) {
    MarkChanged();
    const double fine = GeoFineTolerance();
    if (GeoAbsBelow(frame.xAxis.x, fine) && GeoAbsBelow(frame.xAxis.y, fine) &&
        GeoAbsBelow(frame.xAxis.z, fine)) {
        // A frame without an x direction cannot orient the form: only its position is used.
        placement = GeoAxesInitAt(frame.origin);
        return;
    }
    // The axes are stored as given, without normalising them here.
    placement = frame;
}

void GPosForm::SetPlacementXYA(double x, double y, double z, double angle, bool inverted) {
    MarkChanged();
    placement.origin = {x, y, z};
    placement.xAxis = {std::cos(angle), std::sin(angle), 0.0};
    placement.zAxis = inverted ? -gUnitZ : gUnitZ;
    // Derived last, from the new z and x axes, so the frame stays right-handed. With angle 0 and
    // inverted, x is (1, 0, 0) and z is (0, 0, -1), which gives y = (0, -1, 0).
    placement.yAxis = GeoVec3Cross(placement.zAxis, placement.xAxis);
}

double GPosForm::Angle() const {
    return GeoVec3AngleXY(placement.xAxis);
}

GeoVec3 GPosForm::HandleToModel(const GeoVec3& point) const {
    return GeoVec3ToGlobal(point, placement);
}

GeoBer GPosForm::PlacedRegion(GeoBer region) const {
    // An inverted placement mirrors the outline, which would turn its loops clockwise in the
    // model; reversing first keeps outer loops counter-clockwise after the mapping.
    if (IsInverted())
        region.ReverseDirection();
    region.TransformFromFrame(placement);
    return region;
}

// The turn is made in local coordinates, so on an inverted form a positive angle runs clockwise as
// seen from +Z: its x axis (1, 0, 0) turned by 90 degrees becomes (0, -1, 0).
GeoVec3 GPosForm::TurnedInPlacement(const GeoVec3& direction, double angle) const {
    return GeoVec3DirToGlobal(GeoVec3RotatedXY(GeoVec3DirToLocal(direction, placement), angle), placement);
}

void GPosForm::AddTurnGuides(GModelContainer& container, double angle) const {
    const GeoVec3& origin = placement.origin;
    container.AddGuideHorizontal(origin);
    container.AddGuideVertical(origin);
    for (const GeoVec3& local :
         {gUnitX, gUnitY, GeoVec3FromAngle(angle), GeoVec3FromAngle(angle + 0.5 * std::numbers::pi)})
        container.AddGuideStraight(origin, GeoVec3DirToGlobal(local, placement), gTextSnapAlign.Text());
}

GeoSeg GPosForm::PlacedCircle(double radius) const {
    if (GeoAbsBelow(radius, GeoFineTolerance()))
        return GeoSeg();
    return GeoSegMakeCircleRadius(gOrigin, radius).TransformedCopy(placement);
}

FormCirclePick GPosForm::MeasureCirclePick(const GeoGrd& pickLine, double tolerance, double radius,
                                           double step) const {
    FormCirclePick pick;
    pick.step = step;
    // The untouched pick keeps its distance of 1e8, which a caller's tolerance test rejects.
    // Leaving here also keeps a zero step out of the fmod below.
    if (std::fabs(radius) <= GeoFineTolerance() || step <= GeoFineTolerance())
        return pick;
    pick.circle = PlacedCircle(radius);
    GeoVec3 onCircle;
    pick.distance = pick.circle.DistanceToCurve(pickLine, onCircle);
    pick.parameter = pick.circle.NearestParameter(onCircle);
    // Adding the tolerance before fmod lets a point just short of a snap point count as close to
    // it. With step 10 and tolerance 1, parameter 19.5 gives |0.5 - 1| = 0.5 and 20.4 gives |1.4 -
    // 1| = 0.4.
    pick.offPitch = std::fabs(std::fmod(pick.parameter + tolerance, step) - tolerance);
    return pick;
}

// The pick's curve need not be a circle: GRack passes its straight datum line through here. The
// tolerance must be the one offPitch was measured with, or the rounding below can choose another
// snap point.
void GPosForm::InsertCircleHit(PickHit& record, const FormCirclePick& pick, double tolerance) {
    const double unit = record.pickUnit;
    const bool pointSnaps = (record.wantedSnaps & 0xFFFu) != 0;
    if (pick.offPitch < unit && pointSnaps) {
        // The same shift as in the measurement: with step 10 and tolerance 1, 19.5 becomes
        // floor(2.05) * 10 = 20, where a plain floor would fall back to 10.
        const double snapped = std::floor((pick.parameter + tolerance) / pick.step) * pick.step;
        // Since offPitch is below one unit here, the distance entered is negative, between -2 and
        // -1 units. The record's details are written only if the list accepts the hit.
        if (HitListInsert(record, this, pick.offPitch - 2.0 * unit, pick.circle.PointAt(snapped))) {
            record.hitSegment = pick.circle;
            record.snappedPart = nullptr;
            record.infoText = GetName() + std::string(gTextSnapPitch.Text());
        }
        // Leaves even when the list refused the snap point, so the plain point on the curve is not
        // offered in its place.
        return;
    }
    if (HitListInsert(record, this, pick.offPitch, pick.circle.PointAt(pick.parameter))) {
        record.hitSegment = pick.circle;
        record.snappedPart = nullptr;
        record.infoText = GetName() + std::string(gTextSnapOn.Text());
    }
}

void GPosForm::TurnXAxisTo(const GeoVec3& direction) {
    const GeoVec3 local = GeoVec3DirToLocal(direction, placement);
    // A direction along the normal has no angle in the placement plane, and atan2 would return one
    // made of rounding.
    if (GeoAbsBelow(local.x, GeoFineTolerance()) && GeoAbsBelow(local.y, GeoFineTolerance()))
        return;
    // The direction as the placement sees it, before the turn changes the placement.
    const GeoVec3 target = GeoVec3DirToGlobal({local.x, local.y, 0.0}, placement);
    // Goes through Rotate so that loops and region turn with the axes. A local direction (0, 2, 5)
    // loses its z part and turns the form by atan2(2, 0), a quarter turn.
    Rotate(GeoGrd(placement.origin, placement.zAxis), std::atan2(local.y, local.x));
    // The rotation leaves rounding in the axes; the drag point decides the direction exactly.
    GeoAxesAlignXTo(placement, target);
}

GBox2 GPosForm::GetBoxIn(const GeoAxes& frame) {
    const GBox2 box = GFormObj::GetBoxIn(frame);
    SetCachedBox(box);
    return box;
}

void GPosForm::Draw(GDevice& device) {
    // Set before the points are drawn, because forms may place their handles at this length.
    handleSize = 6.0 * device.GetMarkUnit();
    GArea::Draw(device);
    if (!PointsShown(device))
        return;
    DrawPoints(device);
    DrawHandleFeedback(device);
}

void GPosForm::Move(const GeoVec3& vector) {
    // Tested before either update, so a blocked form keeps its outline and placement in step.
    if (GGroupTransformBlocked(this))
        return;
    GGroup::Move(vector);
    placement.origin += vector;
}

void GPosForm::TransformSelected(const TransformRequest& request) {
    // During a handle drag TrackHandle sets the placement or sizes itself, as in GRack; a move on
    // top would shift the form again.
    if (activeHandle >= kFormHandleDrag && request.kind == GDragMode::Move)
        return;
    GList::TransformSelected(request);
}

void GPosForm::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    GArea::Mirror(line);
    // Two reflections: in the vertical plane through the line, then in the drawing plane. Each
    // toggles the handedness, so together they are the half turn about the line.
    const GeoVec3 across = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
    // For a line along X through the origin, the first reflection takes a placement origin (3, 2,
    // 0) to (3, -2, 0); the second turns a z axis of +Z into -Z.
    GeoAxesMirrorInPlane(placement, GeoPlane{line.origin, across});
    GeoAxesMirrorInPlane(placement, GeoPlane{gOrigin, gUnitZ});
    BuildShape();
}

void GPosForm::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    GGroup::Rotate(axis, angle);
    // The placement must follow the loops, or the next rebuild would put the outline back in its
    // old direction.
    GeoAxesRotateAboutAxis(placement, angle, axis);
}

// A derived form scales its own sizes before calling this, because the rebuild at the end already
// reads them; GPulley and GRack do so.
void GPosForm::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    MarkChanged();
    // With centre x = 10 and origin x = 14, factor 0.5 gives 12 and factor -1 gives 6. The axes
    // keep their directions even for a negative factor.
    placement.origin = centre + (placement.origin - centre) * factor;
    BuildShape();
}

void GPosForm::TransformByFrame(const GeoAxes& frame) {
    if (GGroupTransformBlocked(this))
        return;
    GGroup::TransformByFrame(frame);
    GeoAxesCompose(placement, frame);
}
