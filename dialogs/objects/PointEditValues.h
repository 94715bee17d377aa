// The own values of the point dialog (its fill and position), read from a point and written back.
#pragma once

#include "kernel/GeoVec3.h"
#include "model/GColour.h"

class GPoint;

// What the point dialog edits besides the common attributes. The dialog shows x and y only; the
// position keeps the point's z, so a point off the drawing plane stays where it is.
struct PointEditValues {
    GColour fill;     // the point's own fill word (flag byte 0: no fill of its own)
    GeoVec3 position; // exactly the point's position until a coordinate is edited
};

PointEditValues PointEditValuesOf(const GPoint& point);

// True when the fill word differs in any byte, or the position differs by gTolerance or more in a
// coordinate (GeoVec3Equal).
bool PointEditValuesDiffer(const GPoint& point, const PointEditValues& values);

// Writes the fill word and the position.
void ApplyPointEditValues(GPoint& point, const PointEditValues& values);
