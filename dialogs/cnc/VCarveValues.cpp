// The V-carving depth and width.
#include "dialogs/cnc/VCarveValues.h"

#include <cmath>
#include <numbers>

#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoVec3.h"

namespace {

double HalfAngleTangent(double tipAngle) {
    // Pi / 360 halves the angle and converts it to radians in one step: 90 degrees gives tan(45°)
    // = 1.
    return std::tan(tipAngle * std::numbers::pi / 360.0);
}

} // namespace

double VCarveWidthForDepth(double from, double to, double tipAngle) {
    if (to == CNCUndefined || tipAngle == CNCUndefined)
        return CNCUndefined;
    return 2.0 * HalfAngleTangent(tipAngle) * (to - from);
}

double VCarveDepthForWidth(double from, double width, double tipAngle) {
    // The tangent is a divisor here, unlike in VCarveWidthForDepth, so an angle near 0 must stop
    // first.
    if (width == CNCUndefined || tipAngle == CNCUndefined || std::fabs(tipAngle) < 0.01 * gTolerance)
        return CNCUndefined;
    // Inverts VCarveWidthForDepth: from 1, width 4 at 90 degrees gives 4 / 2 + 1 = 3.
    return width / (2.0 * HalfAngleTangent(tipAngle)) + from;
}

bool VCarveValuesAgree(double shown, double computed) {
    return std::fabs(shown - computed) <= 0.01;
}
