// The guide dialogs' own values.
#include "dialogs/objects/GuideEditValues.h"

#include <cmath>

#include "kernel/GeoSegFactory.h"
#include "model/GGuide.h"

// Reads guide lines and circles into editable records, compares a record with the guide's present
// contour, and replaces that contour with one built from the record. A straight record holds its
// direction twice, and comparing and applying use the vector only, so a new angle has to go
// through SetAngle to take effect.
void StraightEditValues::SetAngle(double radians) {
    angle = radians;
    direction = GeoVec3(std::cos(radians), std::sin(radians), 0.0);
}

StraightEditValues StraightEditValuesOf(const GStraight& guide) {
    const GeoSeg& contour = guide.GetContour();
    StraightEditValues values;
    values.reference = contour.MidPoint();
    values.direction = contour.TangentAt(0.0);
    // Derived from the tangent just read, so angle and vector agree from the start.
    values.angle = GeoAngleOf(values.direction.y, values.direction.x);
    return values;
}

bool StraightEditValuesDiffer(const GStraight& guide, const StraightEditValues& values) {
    const GeoSeg& contour = guide.GetContour();
    return !GeoVec3Equal(values.reference, contour.MidPoint()) ||
           !GeoVec3NearlyEqual(values.direction, contour.TangentAt(0.0));
}

void ApplyStraightEditValues(GStraight& guide, const StraightEditValues& values) {
    // Parameter 0 stays at the reference point, so the guide's middle is where the user put it.
    GeoSeg line = GeoSegMakeInfiniteLine(values.reference, values.direction);
    // The interval reaches equally far to both sides of 0, so a later reading finds the reference
    // point as the middle.
    if (line.IsValid())
        line.SetInterval(-kGuideReach, kGuideReach);
    guide.SetContour(line);
}

CircleEditValues CircleEditValuesOf(const GCircle& guide) {
    const GeoSeg& contour = guide.GetContour();
    return {contour.Center(), contour.Radius()};
}

bool CircleEditValuesDiffer(const GCircle& guide, const CircleEditValues& values) {
    const GeoSeg& contour = guide.GetContour();
    return !GeoVec3Equal(values.centre, contour.Center()) || values.radius != contour.Radius();
}

void ApplyCircleEditValues(GCircle& guide, const CircleEditValues& values) {
    // The old curve is not adjusted but replaced.
    guide.SetContour(GeoSegMakeCircle(values.centre, values.radius));
}
