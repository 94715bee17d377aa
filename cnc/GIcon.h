// The marker mixed into machining sets and holding tabs: a position, a direction and a scale in
// the drawing, and a four-point outline supplied by the owner's class, from which it builds its
// region, extends boxes, answers picks and follows the owner's transforms.
#pragma once

#include <array>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "model/Fwd.h"

// The pick filter bit of machining symbols: a pick accepts markers only when it asks for it.
inline constexpr uint64_t kPickCNCSymbolsBit = 0x10000000;

// Marker units are placed by the marker frame: origin `position`, x axis `direction`, y axis
// the direction turned by +90 degrees about +Z, z axis +Z; a marker point p lands at
// frame(scale * p). A marker at the undefined point has no place in the drawing.
class GIcon {
public:
    GIcon() = default;
    GIcon(const GeoVec3& markerPosition, const GeoVec3& markerDirection)
        : position(markerPosition), direction(markerDirection) {}
    GIcon(const GIcon& other) = default;
    GIcon& operator=(const GIcon& other) = default;
    virtual ~GIcon() = default;

    // The outline in marker units, four points.
    virtual std::array<GeoVec3, 4> Outline() const = 0;

    GeoAxes MarkerFrame() const;
    // The four outline points placed in the drawing.
    std::array<GeoVec3, 4> PlacedOutline() const;
    // The closed polyline through the placed outline points.
    GeoBer OutlineRegion() const;
    // Extends the box by the placed outline points mapped through the frame; points that are
    // not below 1e8 in every coordinate are left out, so a marker at the undefined point adds
    // nothing.
    void ExtendBox(GBox2& box, const GeoAxes& frame) const;
    // Hits the owner when the pick line meets the XY plane inside the outline or within the
    // tolerance of it; the hit sorts twice the catch radius nearer. Only a displayed, shown and
    // matching owner is hit, and only by a pick that asks for machining symbols.
    GObject* PickMarker(GObject& owner, const GeoGrd& pickLine, PickHit& record, double tolerance) const;

    // The transforms; each does nothing while the owner is frozen.
    void MoveMarker(const GObject& owner, const GeoVec3& vector);
    // Position only: direction and scale stay.
    void ScaleMarkerAbout(const GObject& owner, const GeoVec3& centre, double factor);
    void RotateMarkerAbout(const GObject& owner, const GeoGrd& axis, double angle);
    // At the vertical plane through the line.
    void MirrorMarkerAtLine(const GObject& owner, const GeoGrd& line);
    // Move, rotate or scale by the request.
    void TransformMarker(const GObject& owner, const TransformRequest& request);

    GeoVec3 position = gUndefinedPoint;
    GeoVec3 direction = gUnitX;
    double scale = 1.0;
};
