// Ellipse values from a curve segment and back.
#include "dialogs/objects/EllipseEditValues.h"

#include <numbers>

#include "kernel/GeoEll.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoVec3.h"

namespace {

// Translates a curve segment into the numbers a dialog edits and builds a segment from them again.
// The segment's parameters count as angle times mean radius, so reading divides by that radius and
// building multiplies by it. Closing an arc changes the record only; a segment has to be built
// from it afterwards.
constexpr int kCircleType = 6;
constexpr int kEllipseType = 7;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

} // namespace

EllipseEditValues EllipseEditValuesOf(const GeoSeg& segment) {
    EllipseEditValues values;
    const int type = segment.CurveType();
    if (type == kEllipseType) {
        // The cast has no check of its own and relies on the type code tested just before.
        const auto& ellipse = static_cast<const GeoEll&>(segment.Curve());
        const GeoVec3 centre = segment.Center();
        values.centreX = centre.x;
        values.centreY = centre.y;
        values.axisAngle = GeoAngleOf(ellipse.frame.xAxis.y, ellipse.frame.xAxis.x);
        values.a = ellipse.semiAxisA;
        values.b = ellipse.semiAxisB;
        values.offset = ellipse.offset;
        const double meanRadius = (values.a + values.b) / 2.0 + values.offset;
        // With a = b = 2 and offset -2 the mean radius is 0, and both angles stay 0 instead of
        // being divided by it.
        if (meanRadius != 0.0) {
            // The phase goes into the angles: t0 = 5, phase 1 and mean radius 3 give 2, and
            // building passes on 2 * 3 = 6 with no phase.
            values.startAngle = (segment.t0 + ellipse.phase) / meanRadius;
            values.endAngle = (segment.t1 + ellipse.phase) / meanRadius;
        }
    } else if (type == kCircleType) {
        const GeoVec3 centre = segment.Center();
        values.centreX = centre.x;
        values.centreY = centre.y;
        const double radius = segment.Radius();
        values.a = radius;
        values.b = radius;
        if (radius != 0.0) {
            values.startAngle = segment.t0 / radius;
            values.endAngle = segment.t1 / radius;
        }
    }
    return values;
}

bool EllipseSegmentIsClosed(const GeoSeg& segment) {
    // The interval test is needed because a segment of almost no length has coinciding ends too.
    return segment.t1 - segment.t0 > 0.01 * gTolerance &&
           GeoVec3Equal(segment.StartPoint(), segment.EndPoint());
}

bool EllipseEditValuesDiffer(const EllipseEditValues& a, const EllipseEditValues& b) {
    const double tolerance = 0.01 * gTolerance;
    return GeoDiffersBy(a.centreX, b.centreX, tolerance) || GeoDiffersBy(a.centreY, b.centreY, tolerance) ||
           GeoDiffersBy(a.axisAngle, b.axisAngle, tolerance) || GeoDiffersBy(a.a, b.a, tolerance) ||
           GeoDiffersBy(a.b, b.b, tolerance) || GeoDiffersBy(a.offset, b.offset, tolerance) ||
           GeoDiffersBy(a.startAngle, b.startAngle, tolerance) ||
           GeoDiffersBy(a.endAngle, b.endAngle, tolerance);
}

bool CloseEllipseArc(EllipseEditValues& values) {
    if (!GeoDiffersBy(values.endAngle - values.startAngle, kFullTurn, 0.01 * gTolerance))
        return false;
    values.startAngle = 0.0;
    values.endAngle = kFullTurn;
    return true;
}

GeoSeg EllipseSegmentFrom(const EllipseEditValues& values) {
    // Must stay the same formula as in EllipseEditValuesOf, or an unedited arc would come back
    // with other ends.
    const double meanRadius = (values.a + values.b) / 2.0 + values.offset;
    return GeoSegMakeEllipseArcXY(values.centreX, values.centreY, values.axisAngle, values.a, values.b,
                                  values.offset, values.startAngle * meanRadius,
                                  values.endAngle * meanRadius);
}
