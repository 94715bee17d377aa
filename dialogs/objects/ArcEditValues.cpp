// The arc dialog's modes, the selector transitions and the recompute of the derived values.
#include "dialogs/objects/ArcEditValues.h"

#include <cmath>

#include "dialogs/objects/LineEditValues.h"
#include "kernel/GeoIntersect.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"

namespace {

// Holds an arc as nine numbers in values_, indexed by ArcValue, and keeps them in step with each
// other. The constructor fills them from a contour, Type stores one number and lets Recompute
// derive those the current mode does not give, and Click switches the mode without touching a
// number. IsChecked and IsEditable decide from the mode and the closed-circle flag which fields
// take typing. ChangedContour turns the stored numbers back into a contour and compares it with
// the old one.
constexpr double kDegToRad = 0.017453292519943295;

// The point at the radius from the centre in the direction of the angle (degrees).
GeoVec3 PointOnCircle(const GeoVec3& centre, double radius, double angleDeg) {
    // The cosine and sine take radians: centre (10, 5), radius 2 and 90 degrees give (10, 7).
    const double angle = angleDeg * kDegToRad;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z};
}

double AngleSeenFrom(const GeoVec3& centre, const GeoVec3& point) {
    return DirectionAngleDeg(point.x - centre.x, point.y - centre.y);
}

// The boxes checked in each mode, indexed by ArcSelector.
constexpr bool kGiven[4][6] = {
    // start, end, centre, radius, start angle, end angle
    {true, false, true, false, false, true},
    {false, true, true, false, true, false},
    {false, false, true, true, true, true},
    {true, true, false, true, false, false},
};

// Both coordinates of a point share one box, so X and Y are always enabled together.
ArcSelector SelectorOf(ArcValue value) {
    switch (value) {
    case ArcValue::StartX:
    case ArcValue::StartY:
        return ArcSelector::StartingPoint;
    case ArcValue::EndX:
    case ArcValue::EndY:
        return ArcSelector::Endpoint;
    case ArcValue::CenterX:
    case ArcValue::CenterY:
        return ArcSelector::Center;
    case ArcValue::StartAngleDeg:
        return ArcSelector::StartingAngle;
    case ArcValue::EndAngleDeg:
        return ArcSelector::EndAngle;
    case ArcValue::Radius:
        return ArcSelector::Radius;
    }
    // Reached only by a number that is no ArcValue; every enumerator returns inside the switch.
    return ArcSelector::Radius;
}

} // namespace

ArcEditValues::ArcEditValues(const GeoSeg& contour, bool geometryEditable)
    : geometryEditable_(geometryEditable) {
    GeoVec3 start = contour.StartPoint();
    GeoVec3 end = contour.EndPoint();
    GeoVec3 centre = contour.Center();
    // The heights go before anything is measured, so the radius below is a distance within the XY
    // plane.
    start.z = end.z = centre.z = 0.0;
    SetPoint(ArcValue::StartX, ArcValue::StartY, start);
    SetPoint(ArcValue::EndX, ArcValue::EndY, end);
    SetPoint(ArcValue::CenterX, ArcValue::CenterY, centre);
    At(ArcValue::Radius) = GeoVec3Distance(start, centre);
    At(ArcValue::StartAngleDeg) = AngleSeenFrom(centre, start);
    At(ArcValue::EndAngleDeg) = AngleSeenFrom(centre, end);
    // Meeting ends alone are not enough: a contour of practically no parameter length has them
    // too, so the range must also exceed a small threshold. The absolute value admits a range that
    // runs backwards.
    closedCircle_ = std::fabs(contour.t1 - contour.t0) > 0.01 * gTolerance &&
                    GeoVec3Equal(contour.PointAt(contour.t0), contour.PointAt(contour.t1));
    clockwise_ = contour.CarrierPlane().normal.z < 0.0;
    // In the angle modes with one given point the radius is derived and would overwrite a typed
    // one; CenterRadiusAngles keeps it, as a circle's editable Radius field needs.
    mode_ = closedCircle_ ? ArcMode::CenterRadiusAngles : ArcMode::StartEndAngleCenter;
}

bool ArcEditValues::IsChecked(ArcSelector selector) const {
    // The flag overrides the table but leaves mode_ alone, so the mode's own boxes come back once
    // the flag is cleared.
    if (closedCircle_)
        return selector == ArcSelector::Center || selector == ArcSelector::Radius;
    // The enumerators' numbers serve as row and column, so renumbering ArcMode or ArcSelector
    // means reordering kGiven as well.
    return kGiven[static_cast<int>(mode_)][static_cast<int>(selector)];
}

bool ArcEditValues::IsEditable(ArcValue value) const {
    return geometryEditable_ && IsChecked(SelectorOf(value));
}

double ArcEditValues::Value(ArcValue value) const {
    return Get(value);
}

void ArcEditValues::SetPoint(ArcValue x, ArcValue y, const GeoVec3& point) {
    At(x) = point.x;
    At(y) = point.y;
}

void ArcEditValues::Type(ArcValue value, double typed) {
    if (!IsEditable(value))
        return;
    At(value) = value == ArcValue::Radius ? std::fabs(typed) : typed;
    Recompute();
}

// Only the mode and the last-clicked selector change here. The numbers stay as they are until the
// next Type derives from the new set of given values.
void ArcEditValues::Click(ArcSelector selector) {
    if (!geometryEditable_)
        return;
    using enum ArcMode;
    switch (selector) {
    case ArcSelector::StartingPoint:
        // The other two modes already give the start point, so they stay, but the click is still
        // remembered for a later Center or Radius.
        if (mode_ == CenterRadiusAngles)
            mode_ = StartEndRadius;
        else if (mode_ == EndStartAngleCenter)
            mode_ = StartEndAngleCenter;
        lastClicked_ = selector;
        break;
    case ArcSelector::Endpoint:
        if (mode_ == StartEndAngleCenter)
            mode_ = EndStartAngleCenter;
        else if (mode_ == CenterRadiusAngles)
            mode_ = StartEndRadius;
        lastClicked_ = selector;
        break;
    // The angle boxes leave lastClicked_ alone. From a fresh open arc, Starting Angle leads to
    // CenterRadiusAngles, and a following Center still finds StartingPoint and returns to
    // StartEndAngleCenter.
    case ArcSelector::StartingAngle:
        if (mode_ == StartEndAngleCenter)
            mode_ = CenterRadiusAngles;
        else if (mode_ == StartEndRadius)
            mode_ = EndStartAngleCenter;
        break;
    case ArcSelector::EndAngle:
        if (mode_ == EndStartAngleCenter)
            mode_ = CenterRadiusAngles;
        else if (mode_ == StartEndRadius)
            mode_ = StartEndAngleCenter;
        break;
    case ArcSelector::Center:
        if (lastClicked_ == ArcSelector::StartingPoint)
            mode_ = StartEndAngleCenter;
        else if (lastClicked_ == ArcSelector::Endpoint)
            mode_ = EndStartAngleCenter;
        else if (lastClicked_ == ArcSelector::Radius)
            mode_ = CenterRadiusAngles;
        lastClicked_ = selector;
        break;
    case ArcSelector::Radius:
        // The previous click must be read before it is overwritten. After opening, Radius gives
        // StartEndRadius, Center then gives CenterRadiusAngles, and Radius again keeps that mode.
        mode_ = lastClicked_ == ArcSelector::Center ? CenterRadiusAngles : StartEndRadius;
        lastClicked_ = selector;
        break;
    }
}

void ArcEditValues::SetClosedCircle(bool closed) {
    if (geometryEditable_)
        closedCircle_ = closed;
}

// Works on copies of the three points taken at entry, so writing one value cannot disturb the
// input of the next. Each case writes only values its mode does not give.
void ArcEditValues::Recompute() {
    const GeoVec3 centre = Point(ArcValue::CenterX, ArcValue::CenterY);
    const GeoVec3 start = Point(ArcValue::StartX, ArcValue::StartY);
    const GeoVec3 end = Point(ArcValue::EndX, ArcValue::EndY);
    switch (mode_) {
    case ArcMode::StartEndAngleCenter:
        At(ArcValue::StartAngleDeg) = AngleSeenFrom(centre, start);
        // The radius has to be stored before the end point is placed with it. Centre (0, 0), start
        // (3, 4) and end angle 90 give radius 5 and end (0, 5).
        At(ArcValue::Radius) = GeoVec3Distance(start, centre);
        SetPoint(ArcValue::EndX, ArcValue::EndY,
                 PointOnCircle(centre, Get(ArcValue::Radius), Get(ArcValue::EndAngleDeg)));
        break;
    case ArcMode::EndStartAngleCenter:
        At(ArcValue::EndAngleDeg) = AngleSeenFrom(centre, end);
        At(ArcValue::Radius) = GeoVec3Distance(end, centre);
        SetPoint(ArcValue::StartX, ArcValue::StartY,
                 PointOnCircle(centre, Get(ArcValue::Radius), Get(ArcValue::StartAngleDeg)));
        break;
    case ArcMode::CenterRadiusAngles:
        SetPoint(ArcValue::StartX, ArcValue::StartY,
                 PointOnCircle(centre, Get(ArcValue::Radius), Get(ArcValue::StartAngleDeg)));
        SetPoint(ArcValue::EndX, ArcValue::EndY,
                 PointOnCircle(centre, Get(ArcValue::Radius), Get(ArcValue::EndAngleDeg)));
        break;
    case ArcMode::StartEndRadius: {
        // The centre lies on both circles of the radius about the two ends; of their two
        // crossings the one nearer the centre shown so far is taken, so that typing a radius
        // never flips the arc to the other side. Circles that do not meet (a radius below half
        // the chord, or start and end together) leave the centre where it was.
        const double radius = Get(ArcValue::Radius);
        // Start (0, 0), end (6, 0) and radius 5 cross at (3, 4) and (3, -4); with the centre shown
        // at (3, 1), the first is taken.
        const GeoCircleCircleHits hits = GeoCircleCircleIntersect(GeoKrs(start, gUnitZ, {radius, 0.0, 0.0}),
                                                                  GeoKrs(end, gUnitZ, {radius, 0.0, 0.0}));
        GeoVec3 newCentre = centre;
        if (hits.count == 1)
            newCentre = hits.points[0];
        else if (hits.count == 2)
            GeoVec3PickNearer(newCentre, hits.points[0], hits.points[1]);
        if (GeoVec3IsValid(newCentre)) {
            newCentre.z = 0.0;
            SetPoint(ArcValue::CenterX, ArcValue::CenterY, newCentre);
        }
        // The angles are measured from the stored centre, because the local copy still holds the
        // one from before the crossing was chosen.
        At(ArcValue::StartAngleDeg) = AngleSeenFrom(Point(ArcValue::CenterX, ArcValue::CenterY), start);
        At(ArcValue::EndAngleDeg) = AngleSeenFrom(Point(ArcValue::CenterX, ArcValue::CenterY), end);
        break;
    }
    }
}

std::optional<GeoSeg> ArcEditValues::ChangedContour(const GeoSeg& old) const {
    if (!geometryEditable_)
        return std::nullopt;
    const GeoVec3 centre = Point(ArcValue::CenterX, ArcValue::CenterY);
    GeoSeg contour;
    if (closedCircle_) {
        contour = GeoSegMakeCircle(centre, Get(ArcValue::Radius));
    } else {
        // The end point is a local copy, so adjusting it to the circle cannot reach the stored
        // values. The Radius value is not passed on; centre and start point determine the circle.
        GeoVec3 end = Point(ArcValue::EndX, ArcValue::EndY);
        const GeoVec3 normal = clockwise_ ? GeoVec3{0.0, 0.0, -1.0} : GeoVec3{0.0, 0.0, 1.0};
        contour =
            GeoSegMakeArcCenterStartEndSnap(centre, Point(ArcValue::StartX, ArcValue::StartY), end, normal);
    }
    // The middle point tells the two halves of a circle apart: from (5, 0) to (-5, 0) about the
    // origin it is (0, 5) counter-clockwise and (0, -5) clockwise.
    if (contour.Equals(old) && GeoVec3Equal(contour.MidPoint(), old.MidPoint()))
        return std::nullopt;
    return contour;
}
