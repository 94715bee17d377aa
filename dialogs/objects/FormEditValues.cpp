// The arithmetic of the form dialogs.
#include "dialogs/objects/FormEditValues.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kernel/GeoSegFactory.h"
#include "shapes/GPolylob.h"

namespace {

// Does the calculations behind the form dialogs: placement, centring, polygon sizes, polylobular
// entries, sectors and circular caps. Most functions come in pairs that read a shape into its
// fields and turn fields into a shape, or that compute one size from another and back. Nothing is
// kept between calls, so the caller holds the values shown at opening and passes them in again.
// Fields carry degrees, while the geometry works in radians.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double Tiny() {
    return 0.01 * gTolerance;
}

} // namespace

PlacementFields PlacementFieldsOf(const GeoAxes& placement) {
    return {placement.origin.x, placement.origin.y, GeoVec3AngleXY(placement.xAxis) * kDegreesPerRadian};
}

GeoAxes EditedPlacement(const GeoAxes& current, const PlacementFields& shown, const PlacementFields& edited) {
    GeoAxes placement = current;
    // The comparison is exact, so unedited fields leave the origin untouched, its z included. An
    // edit of x alone also takes y from the fields.
    if (edited.x != shown.x || edited.y != shown.y)
        placement.origin = {edited.x, edited.y, 0.0};
    if (edited.angleDeg != shown.angleDeg) {
        const double angle = edited.angleDeg / kDegreesPerRadian;
        placement.xAxis = {std::cos(angle), std::sin(angle), 0.0};
        // Taking the cross product with the placement's own z axis keeps its handedness: with z =
        // (0, 0, -1) and x = (1, 0, 0) the y axis becomes (0, -1, 0).
        placement.yAxis = GeoVec3Cross(placement.zAxis, placement.xAxis);
    }
    return placement;
}

GeoAxes PlacementAt(const PlacementFields& fields) {
    return GeoAxesFromAngle({fields.x, fields.y, 0.0}, fields.angleDeg / kDegreesPerRadian);
}

bool PlacementFieldsDiffer(const PlacementFields& shown, const PlacementFields& edited,
                           double angleTolerance) {
    return GeoDiffersAtDigits(4, edited.x, shown.x) || GeoDiffersAtDigits(4, edited.y, shown.y) ||
           GeoDiffersBy(edited.angleDeg / kDegreesPerRadian, shown.angleDeg / kDegreesPerRadian,
                        angleTolerance);
}

GeoVec3 CentringShift(const GeoAxes& placement, bool oldH, bool newH, bool oldV, bool newV, double length,
                      double width) {
    // The flags count as 0 and 1, so switching centring on at length 40 moves the origin by +20,
    // switching it off by -20, and no change gives 0.
    const double along = (int(newH) - int(oldH)) * 0.5 * length;
    const double across = (int(newV) - int(oldV)) * 0.5 * width;
    return placement.xAxis * along + placement.yAxis * across;
}

int PolygonCornerCount(int typed) {
    return typed < 3 ? 3 : typed;
}

double PolygonWrenchSize(double radius, int corners) {
    // The corrected count keeps the cosine at 0.5 or more, which the division in the inverse
    // function relies on. Radius 10 with 6 corners gives about 17.32, and the inverse leads back
    // to 10.
    return 2.0 * radius * std::cos(std::numbers::pi / PolygonCornerCount(corners));
}

double PolygonRadiusFromWrenchSize(double wrenchSize, int corners) {
    return wrenchSize * 0.5 / std::cos(std::numbers::pi / PolygonCornerCount(corners));
}

PolylobEntries NormalisedPolylobEntries(const PolylobEntries& typed) {
    // A typed -5 becomes 5, and -2 becomes 2 and then 3.
    int count = std::abs(typed.count);
    if (count < 3)
        count = 3;
    // This temporary profile exists only to apply its own corrections; the result is read back
    // from it. It takes radii, so the diameters are halved here and doubled again on return.
    const GPolylob profile(GeoAxesInitIdentity(), count, std::fabs(typed.headDiameter) / 2.0,
                           std::fabs(typed.rootDiameter) / 2.0, std::fabs(typed.tip), "");
    const GPolylob::Params built = profile.GetParams();
    return {built.num, built.tip, 2.0 * built.head, 2.0 * built.root};
}

SectorFields SectorFieldsOf(const GeoSeg& segment) {
    if (!segment.IsCircle()) {
        // A sector left as the straight segment from its centre to its start point.
        const GeoVec3 centre = segment.StartPoint();
        const GeoVec3 start = segment.EndPoint();
        // A straight segment holds no opening, so 180 is supplied. The order of centre and start
        // point must match the line that SectorSegmentOf makes.
        return {centre.x, centre.y, GeoVec3Distance(centre, start),
                GeoVec3AngleXY(start - centre) * kDegreesPerRadian, 180.0};
    }
    const GeoVec3 centre = segment.Center();
    const GeoVec3 start = segment.StartPoint();
    // Arc length over radius gives the size of the opening, and the z of the plane's normal gives
    // its sign: radius 10, length 15.7 and a normal pointing down give about -90 degrees.
    const double opening = GeoSignTol(segment.CarrierPlane().normal.z) * segment.Length() / segment.Radius();
    return {centre.x, centre.y, GeoVec3Distance(centre, start),
            GeoVec3AngleXY(start - centre) * kDegreesPerRadian, opening * kDegreesPerRadian};
}

std::optional<GeoSeg> SectorSegmentOf(const SectorFields& fields) {
    if (GeoAbsBelow(fields.radius, Tiny()) || GeoAbsBelow(fields.openingDeg, Tiny()))
        return std::nullopt;
    double opening = fields.openingDeg / kDegreesPerRadian;
    const double widest = 2.0 * std::numbers::pi - gTolerance;
    // A typed 400 degrees is cut to just under a full turn, and -400 to the same amount negative.
    if (std::fabs(opening) > widest)
        opening = std::copysign(widest, opening);
    // A negative radius puts the start point on the other side of the centre.
    const double radius = std::fabs(fields.radius);
    // Radius -5 with base 0 starts at (-5, 0) from the centre. The half turn uses up the sign, so
    // the arc is made with the magnitude, and the opening keeps its direction.
    const double base = fields.baseDeg / kDegreesPerRadian + (fields.radius < 0.0 ? std::numbers::pi : 0.0);
    const GeoVec3 centre{fields.x, fields.y, 0.0};
    const GeoVec3 start = centre + GeoVec3(std::cos(base), std::sin(base), 0.0) * radius;
    const GeoVec3 end = centre + GeoVec3(std::cos(base + opening), std::sin(base + opening), 0.0) * radius;
    if (GeoPointsCollinear(centre, start, end))
        return GeoSegMakeLine(centre, start);
    return GeoSegMakeArc(centre, radius, base, base + opening);
}

CapOpening CapOpeningOf(const GCirCap::Points& points) {
    CapOpening opening;
    opening.chordMiddle = GeoVec3Midpoint(points.start, points.end);
    opening.arcMiddle = points.middle;
    opening.length = GeoVec3Distance(points.start, points.end);
    opening.angle = GeoVec3AngleXY(points.end - points.start);
    opening.radius = GeoSegMakeArc3P(points.start, points.middle, points.end).Radius();
    opening.height = GeoSegMakeLine(points.start, points.end).DistanceTo(points.middle);
    // For a chord (10, 0) and an arc middle at (5, 3) from its start the product is 30, so the
    // side is +1; at (5, -3) it is -1. Zero counts as +1.
    const double turn = GeoVec3Cross(points.end - points.start, points.middle - points.start).z;
    opening.side = turn < 0.0 ? -1 : 1;
    return opening;
}

std::optional<double> CapHeightFromRadius(double length, double radius, double openingHeight) {
    const double t = Tiny();
    const double h = length / 2.0;
    if (GeoAbsBelow(radius, t) || GeoAbsBelow(length, t) || radius < h - t)
        return std::nullopt;
    // A radius up to the tolerance shorter than half the chord passes the check above, so the
    // difference can be slightly negative. Clamping it to 0 keeps the square root defined.
    const double k = std::sqrt(std::fmax(radius * radius - h * h, 0.0));
    const double minor = radius - k;
    const double major = radius + k;
    // Length 8 and radius 5 give k = 3 and the heights 2 and 8. An opening height of 6 picks 8,
    // one of 3 picks 2, and the tie at 5 goes to the major cap.
    return std::fabs(major - openingHeight) <= std::fabs(minor - openingHeight) ? major : minor;
}

std::optional<double> CapRadiusFromHeight(double length, double height) {
    const double t = Tiny();
    if (GeoAbsBelow(length, t) || GeoAbsBelow(height, t))
        return std::nullopt;
    const double h = length / 2.0;
    // Length 8 gives radius 5 for height 2 (20 / 4) and for height 8 (80 / 16), which is why the
    // way back needs the opening height to choose.
    return (h * h + height * height) / (2.0 * height);
}

GCirCap::Points CapPointsOf(const CapOpening& opening, double length, double angle, double height) {
    const GeoVec3 along(std::cos(angle), std::sin(angle), 0.0);
    // The chord's direction turned a quarter counter-clockwise, which matches side +1 in
    // CapOpeningOf. At angle 0, length 8, height 2 and side -1 the points lie at (-4, 0), (4, 0)
    // and (0, -2) from the chord middle.
    const GeoVec3 left(-along.y, along.x, 0.0);
    GCirCap::Points points;
    points.start = opening.chordMiddle - along * (length / 2.0);
    points.end = opening.chordMiddle + along * (length / 2.0);
    points.middle = opening.chordMiddle + left * (opening.side * height);
    return points;
}
