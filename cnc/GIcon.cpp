// The marker of machining sets and tabs: placement, region, box, pick and transforms.
#include "cnc/GIcon.h"

#include <cmath>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegCompound.h"
#include "model/GInteraction.h"
#include "model/GObject.h"
#include "model/GPickHits.h"

namespace {

// The owner's plane frees it from its ancestors' freeze; its own fixed flags never do.
bool MarkerFrozen(const GObject& owner) {
    // Either flag on the owner itself is enough, whatever its parent is.
    if (owner.HasFlag(GOF_FIXED) || owner.HasFlag(GOF_FOREIGN_PLANE))
        return true;
    // An owner without a parent, or one directly under a plane, is not held by anything above it.
    const GObject* parent = owner.Parent();
    return parent && !parent->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent);
}

} // namespace

// For direction (1,0,0) the y axis is (0,1,0). Nothing is normalised here, so the axes are
// orthonormal only while direction is a unit vector in the XY plane.
GeoAxes GIcon::MarkerFrame() const {
    GeoAxes frame;
    frame.origin = position;
    frame.xAxis = direction;
    frame.yAxis = GeoVec3Cross(gUnitZ, direction);
    frame.zAxis = gUnitZ;
    return frame;
}

std::array<GeoVec3, 4> GIcon::PlacedOutline() const {
    const GeoAxes frame = MarkerFrame();
    std::array<GeoVec3, 4> placed = Outline();
    // Scaling comes before the mapping, so it acts about the marker's own origin and leaves
    // position alone. With scale 2, direction (0,1,0) and position (10,0,0), the marker point
    // (1,0,0) becomes (2,0,0) and lands at (10,2,0).
    for (GeoVec3& point : placed)
        point = GeoVec3ToGlobal(point * scale, frame);
    return placed;
}

GeoBer GIcon::OutlineRegion() const {
    const std::array<GeoVec3, 4> placed = PlacedOutline();
    // The first point is repeated because the polyline needs a fifth point to close its fourth
    // side.
    const GeoVec3 closed[5] = {placed[0], placed[1], placed[2], placed[3], placed[0]};
    return GeoBer(GeoSegMakePolyline(closed));
}

void GIcon::ExtendBox(GBox2& box, const GeoAxes& frame) const {
    for (const GeoVec3& point : PlacedOutline()) {
        const GeoVec3 mapped = GeoVec3ToGlobal(point, frame);
        // The limit is tested after mapping and for each point separately. A coordinate that is
        // not a number fails the comparison too and is left out.
        if (std::fabs(mapped.x) < 1e8 && std::fabs(mapped.y) < 1e8 && std::fabs(mapped.z) < 1e8)
            GBox2ExtendByPoint(box, mapped);
    }
}

GObject* GIcon::PickMarker(GObject& owner, const GeoGrd& pickLine, PickHit& record, double tolerance) const {
    if (!owner.IsDisplayed() || !GObjectIsShownAndDrawable(&owner) ||
        !owner.MatchesFilter(record.filterMask) || (record.filterMask & kPickCNCSymbolsBit) == 0)
        return nullptr;
    const GeoBer region = OutlineRegion();
    const GeoVec3 onPlane = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), pickLine);
    if (!GeoVec3IsValid(onPlane) || region.segments.empty())
        return nullptr;
    // Inside the outline the distance counts as zero; elsewhere it is measured to the boundary.
    const double distance =
        region.PointSide(onPlane) == 1 ? 0.0 : region.segments.front().DistanceTo(onPlane);
    if (distance > tolerance)
        return nullptr;
    // The bonus is applied after the tolerance test, so it changes the ranking but cannot admit a
    // marker that is too far away. At distance 1 with a catch radius of 3 the hit is entered at
    // -5. The hit point is the marker's position, not the point picked.
    HitListInsert(record, &owner, distance - 2.0 * record.catchRadius, position, 1);
    return &owner;
}

void GIcon::MoveMarker(const GObject& owner, const GeoVec3& vector) {
    if (!MarkerFrozen(owner))
        position += vector;
}

void GIcon::ScaleMarkerAbout(const GObject& owner, const GeoVec3& centre, double factor) {
    // With centre (10,0,0) and factor 2, a position of (13,0,0) moves to (16,0,0).
    if (!MarkerFrozen(owner))
        position = centre + (position - centre) * factor;
}

void GIcon::RotateMarkerAbout(const GObject& owner, const GeoGrd& axis, double angle) {
    if (MarkerFrozen(owner))
        return;
    // The position turns about the axis where it lies in space, while the direction is a free
    // vector and needs the separate call.
    GeoVec3RotateAboutAxis(position, angle, axis);
    GeoVec3RotateDirAboutAxis(direction, angle, axis);
}

void GIcon::MirrorMarkerAtLine(const GObject& owner, const GeoGrd& line) {
    if (MarkerFrozen(owner))
        return;
    // A line along X gives the normal (0,-1,0). A position 3 above it in Y has distance -3 and
    // moves by 6 against Y, to 3 below. The line must not run along Z, where the cross product is
    // zero and defines no plane.
    const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
    const double distance = GeoVec3Dot(position - line.origin, normal);
    position = position - normal * (2.0 * distance);
    // The line's origin plays no part here, as a direction has no place.
    direction = direction - normal * (2.0 * GeoVec3Dot(direction, normal));
}

void GIcon::TransformMarker(const GObject& owner, const TransformRequest& request) {
    // Other kinds leave the marker as it is; mirroring has its own method.
    switch (request.kind) {
    case GDragMode::Move:
        MoveMarker(owner, request.moveVector);
        break;
    case GDragMode::Rotate:
        RotateMarkerAbout(owner, request.rotationAxis, request.rotationAngle);
        break;
    case GDragMode::Scale:
        ScaleMarkerAbout(owner, request.scaleCentre, request.scaleFactor);
        break;
    }
}
