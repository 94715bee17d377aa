// The gear base: constructors, the category filter, meshing defaults, the shared handle
// markers, rolling circles and pitch snaps, and the searches for a gear in a tree.
#include "shapes/GGear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "shapes/FormLimits.h"

// Holds what gears share whatever their outline: a clamped profile, a tooth count and default
// answers for meshing that amount to "does not mesh". The constructors only store values; a
// derived class builds the outline, passing its minimum through AcceptToothCount first. The
// drawing and picking helpers take the reference and shifted radii from the caller, since the base
// knows no radius of its own, and work on the current placement. Two free functions look for a
// gear below an object, one through the whole subtree and one among direct children.
GGear::GGear(std::string_view name) : GPosForm(name) {}

GGear::GGear(const GearProfile& given, int32_t count, const GeoAxes& frame, std::string_view name)
    : GPosForm(frame, name), z(std::max<int32_t>(count, 3)) {
    GearProfileAssign(profile, given);
}

// The copied base brings no loops, and none are built here, so a derived copy has to rebuild its
// outline.
GGear::GGear(const GGear& other) : GPosForm(other), z(other.z) {
    GearProfileAssign(profile, other.profile);
}

bool GGear::MeshWith(const GGear&, const GeoVec3&) {
    return false;
}

bool GGear::IsCompatible(const GGear* other) const {
    return other && GearProfileSameBasis(profile, other->profile);
}

double GGear::ContactRatio(const GGear&) const {
    return 0.0;
}

double GGear::PitchRadius() const {
    return 0.0;
}

bool GGear::MatchesFilter(uint64_t filter) const {
    return (filter & 0xFFFFFFFFull & 0xC00FFFull) != 0;
}

// The raised count is written back to z, so ToothCount reports it too: with a minimum of 5, a z of
// -2 becomes 5. A count over the cap is not lowered; z keeps it and the result is false.
bool GGear::AcceptToothCount(int32_t minimum) {
    z = std::max(z, minimum);
    return AcceptCount(z);
}

// Wrapping negative angles keeps the result from 0 up to one circumference. With radius 10, a
// point straight along -y gives atan2 = -pi/2, wrapped to 3pi/2, so about 47.12. A point at the
// frame's origin gives 0.
double GGear::CircleParameter(const GeoAxes& frame, double radius, const GeoVec3& point) {
    const GeoVec3 v = point - frame.origin;
    const GeoVec3 x = GeoVec3Normalized(frame.xAxis);
    const GeoVec3 y = GeoVec3Normalized(GeoVec3Cross(frame.zAxis, x));
    double angle = std::atan2(GeoVec3Dot(v, y), GeoVec3Dot(v, x));
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return radius * angle;
}

void GGear::TurnPlacement(double angle) {
    GeoAxesRotateAboutAxis(placement, angle, GeoGrd(placement.origin, placement.zAxis));
}

void GGear::DrawRollingCircles(GDevice& device, double referenceRadius, double shiftedRadius) {
    if (!IsDisplayed() || !HasFlag(GOF_PICKABLE) || !IsEmphasised())
        return;
    const GObject* parent = Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && !GObjectIsShownAndDrawable(parent))
        return;
    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    device.SetColour(GColour{0, 0, 0, 0xFF});
    device.SetLineWidth(3);
    device.SetLineType(4);
    device.DrawSegment(PlacedCircle(referenceRadius));
    // A shift this close to 0 would put the second circle on top of the first, so it is left out.
    // PickPitchPoints uses the same threshold, which keeps the circles drawn and the circles
    // picked in step.
    if (std::fabs(profile.x) >= 0.01 * gTolerance) {
        device.SetLineType(3);
        device.DrawSegment(PlacedCircle(shiftedRadius));
    }
}

void GGear::DrawHandleMarker(GDevice& device, int turnHandles, int lastHandle) {
    if (!PointsShown(device))
        return;
    device.DrawPointSymbol(placement.origin);
    // The bare index of a marked form becomes negative here and the centre handle becomes 0; both
    // stop after the centre symbol.
    const int index = activeHandle - kFormHandleDrag;
    if (index < 1 || index > lastHandle)
        return;
    // The buffer bounds the handles that can be marked: at most 8 points come back, so an index
    // above 7 fails the count check before it is used.
    GeoVec3 points[8];
    if (GetCharacteristicPoints(points) <= index)
        return;
    // The points are local, with the centre at the origin, so the negated point is the direction
    // to the centre.
    const GeoVec3 toCentre = -points[index];
    if (index <= turnHandles)
        device.DrawDirectionArrow(points[index], toCentre, placement);
    else
        device.DrawDirectionSymbol(points[index], toCentre, placement);
}

void GGear::PickPitchPoints(const GeoGrd& pickLine, double tolerance, PickHit& record, double referenceRadius,
                            double shiftedRadius, double distanceLimit) {
    // Half of the pitch pi * m: module 2 gives a step of about 3.14 along the reference circle.
    const double halfPitch = 0.5 * std::numbers::pi * profile.m;
    FormCirclePick pick = MeasureCirclePick(pickLine, tolerance, referenceRadius, halfPitch);
    const bool nearReference = pick.distance < distanceLimit;
    // The radius check also protects the division below. Scaling the step by the radii keeps its
    // angle: with radii 20 and 21, a step of 3.14 becomes 3.30.
    if (std::fabs(profile.x) >= 0.01 * gTolerance && referenceRadius > GeoFineTolerance()) {
        // Half a pitch on the rolling circle of the shifted profile.
        const FormCirclePick shifted = MeasureCirclePick(pickLine, tolerance, shiftedRadius,
                                                         halfPitch * shiftedRadius / referenceRadius);
        // The shifted circle wins whenever it is within the limit, even if the reference circle is
        // nearer; otherwise the reference pick stands if it qualified.
        if (shifted.distance < distanceLimit)
            pick = shifted;
        else if (!nearReference)
            return;
    } else if (!nearReference) {
        return;
    }
    InsertCircleHit(record, pick, tolerance);
}

GGear* GearFindInTree(GObject* object) {
    if (!object)
        return nullptr;
    if (auto* gear = dynamic_cast<GGear*>(object))
        return gear;
    // An object is tested before its children, and each child's subtree is finished before the
    // next sibling, so a deeply nested gear under the first child is found before a second child
    // that is itself a gear.
    for (GObject* child = object->FirstChild(); child; child = child->Next())
        if (GGear* found = GearFindInTree(child))
            return found;
    return nullptr;
}

GGear* GearFindInGroup(GObject* group) {
    if (!group)
        return nullptr;
    if (auto* gear = dynamic_cast<GGear*>(group))
        return gear;
    for (GObject* child = group->FirstChild(); child; child = child->Next())
        if (auto* gear = dynamic_cast<GGear*>(child))
            return gear;
    return nullptr;
}
