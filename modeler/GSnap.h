// The contour snap shared by the model classes and the intersection snap between the curves of
// a hit list. A hit's rating is its distance from the pick line minus a bonus of a fraction of
// the catch radius c by snap kind (centre 0.8 c; start, end and apex 0.7 c; tangent,
// perpendicular, middle and intersection 0.6 c; on the curve 0.1 c), so that at an equal
// distance a centre wins over an end point and any special point over a plain curve point.
#pragma once

#include <cstdint>
#include <optional>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSeg.h"
#include "modeler/GHitList.h"

class GDevice;
struct AppString;

// SnapKind codes: the snapped point of a hit, and the filter bits that switch them on.
enum SnapKind : uint64_t {
    SNAP_ON = 0x1,       // nearest point on the curve
    SNAP_START = 0x2,    // enabled by 0x2 or 0x4
    SNAP_END = 0x4,      // open curves
    SNAP_MID = 0x10,     // open curves
    SNAP_CENTER = 0x20,  // circle or ellipse
    SNAP_TANGENT = 0x40, // tangent point from the reference, or tangent parallel to the reference direction
    SNAP_TANCIRCLE =
        0x80,           // filter bit: touching point of the circle through both reference points (kind 0x40)
    SNAP_PLUMB = 0x100, // perpendicular foot, extreme point in the reference direction
    SNAP_SECT = 0x200,  // intersection of two hit curves
    SNAP_APEX = 0x400,  // quadrant point of a circle or ellipse
    SNAP_ALL = 0xFFF,
};

// value := floor((value + step / 2) / step) x step.
double RoundToStep(double value, double step);
// With the device's grid switch on and a grid step of at least 0.01, x and y rounded to the
// nearest grid multiple; z unchanged. Otherwise the point as given.
GeoVec3 GridSnapOnDevice(const GeoVec3& point, const GDevice* device);

// The rating of a snap on one object's contour: what a hit on it would be, without the hit
// itself (the name, the curve and the frame a hit copies are needed only for a hit kept).
struct ContourSnap {
    GObject* object = nullptr;
    double distance = 0.0; // the rating
    GeoVec3 point = gUndefinedPoint;
    uint64_t kind = 0;
    uint64_t categoryBits = 0;
    const AppString* text = nullptr; // added to the object's name, none for a plain curve point
    // The part snapped to: 3 the curve (or centre), 1 start, 2 end, 4 middle (3 on a straight line).
    uint32_t part = 0;
};

// The snap on one object's contour near the pick line within `radius`, rated against the
// head's context; none when the object may not be hit, its cached box misses the pick box, or
// nothing lies within reach. `allowance` is taken off the distance of the nearest curve point.
// Of the quadrant points in reach the nearest is taken.
std::optional<ContourSnap> GObjectRateContourSnap(const GeoSeg& contour, GObject& object,
                                                  const GeoGrd& pickLine, double radius, const PickHit& head,
                                                  double allowance, const GDevice* device);
// The hit of a rated snap on the contour.
PickHit ContourSnapHit(const ContourSnap& snap, const GeoSeg& contour);
// With filter bit 0x200: the intersection nearest the pick line's crossing of the working
// plane for every pair of hits on two different curves, inserted into the list.
void IntersectionSnap(PickHitList& list, const GeoGrd& pickLine);
