// The cubic Bezier curve GeoBz3: construction, the three-level de Casteljau evaluation and
// tangent; transformations, searches, offsets and plane queries come from GeoBz2.
#include "kernel/GeoBz3.h"

#include <cmath>

GeoBz3::GeoBz3(const GeoVec3& startPoint, const GeoVec3& firstControl, const GeoVec3& secondControl,
               const GeoVec3& endPoint, double shift)
    : control2(secondControl) {
    start = startPoint;
    control = firstControl;
    end = endPoint;
    parameterShift = shift;
    const GeoVec3 a = (startPoint + firstControl * 2.0 + secondControl) * 0.25;
    const GeoVec3 b = (firstControl + secondControl * 2.0 + endPoint) * 0.25;
    storedLength = GeoVec3Distance(startPoint, a) + GeoVec3Distance(a, b) + GeoVec3Distance(b, endPoint);
}

int GeoBz3::MutablePoints(std::array<GeoVec3*, 4>& points) {
    points = {&start, &control, &control2, &end};
    return 4;
}

std::unique_ptr<GeoKrv> GeoBz3::Clone() const {
    return std::make_unique<GeoBz3>(*this);
}

int GeoBz3::TypeCode() const {
    return CURVE_BEZIER3;
}

const char* GeoBz3::TypeName() const {
    return "GeoBz3";
}

GeoVec3 GeoBz3::EvaluateAt(double t) const {
    if (std::fabs(storedLength) < GeoFineTolerance())
        return start;
    const GeoVec3 offset = OffsetAt(t);
    const double x = t + parameterShift;
    const double slack = GeoFineTolerance();
    if (x < -slack)
        return start + GeoVec3Normalized(control - start) * x + offset;
    if (x == 0.0)
        return start + offset;
    if (x == storedLength)
        return end + offset;
    if (x > storedLength + slack)
        return end + EndLegDirection() * (x - storedLength) + offset;
    // Within the slack u may lie a little outside [0, 1]; the polynomial extends smoothly.
    const double u = x / storedLength;
    const GeoVec3 a1 = GeoVec3Lerp(start, u, control);
    const GeoVec3 a2 = GeoVec3Lerp(control, u, control2);
    const GeoVec3 a3 = GeoVec3Lerp(control2, u, end);
    return GeoVec3Lerp(GeoVec3Lerp(a1, u, a2), u, GeoVec3Lerp(a2, u, a3)) + offset;
}

// The derivative of the cubic is 3 (b2 - b1) with b1, b2 the second de Casteljau level.
GeoVec3 GeoBz3::InnerTangent(double u) const {
    const GeoVec3 a1 = GeoVec3Lerp(start, u, control);
    const GeoVec3 a2 = GeoVec3Lerp(control, u, control2);
    const GeoVec3 a3 = GeoVec3Lerp(control2, u, end);
    return GeoVec3Normalized(GeoVec3Lerp(a2, u, a3) - GeoVec3Lerp(a1, u, a2));
}

GeoVec3 GeoBz3::EndLegDirection() const {
    return GeoVec3Normalized(end - control2);
}
