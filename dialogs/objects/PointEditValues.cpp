// The point dialog's own values.
#include "dialogs/objects/PointEditValues.h"

#include "model/GPoint.h"

// Moves the fill and the full position, z included, between a point and a plain record, so the
// dialog can compare before it writes anything back.
PointEditValues PointEditValuesOf(const GPoint& point) {
    return {point.Pen().fill, point.GetPoint()};
}

bool PointEditValuesDiffer(const GPoint& point, const PointEditValues& values) {
    return values.fill != point.Pen().fill || !GeoVec3Equal(values.position, point.GetPoint());
}

void ApplyPointEditValues(GPoint& point, const PointEditValues& values) {
    point.SetFillColour(values.fill);
    point.SetPoint(values.position);
}
