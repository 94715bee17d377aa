// The own values of the guide line and guide circle dialogs, read from a guide and written back
// as its new contour.
#pragma once

#include "kernel/GeoVec3.h"

class GCircle;
class GStraight;

// A straight guide as its dialog edits it: a reference point and a direction angle. Read from a
// guide, the record holds the guide's own middle point and tangent, so a dialog that changes
// nothing gives back a record that does not differ from the guide.
struct StraightEditValues {
    GeoVec3 reference;  // the middle of the guide's interval; x and y are edited, z kept
    GeoVec3 direction;  // unit direction; the guide's tangent until the angle is edited
    double angle = 0.0; // radians, the direction angle (GeoAngleOf) of `direction`

    // Takes a new direction angle: direction = (cos, sin, 0).
    void SetAngle(double radians);
};

StraightEditValues StraightEditValuesOf(const GStraight& guide);

// True when the reference point differs from the guide's middle point by gTolerance or more
// (GeoVec3Equal), or the direction from the guide's tangent at parameter 0 by the fine tolerance
// or more (GeoVec3NearlyEqual).
bool StraightEditValuesDiffer(const GStraight& guide, const StraightEditValues& values);

// The guide becomes the line through the reference point along the direction, over the guide's
// whole reach.
void ApplyStraightEditValues(GStraight& guide, const StraightEditValues& values);

// A circle guide as its dialog edits it: centre and radius.
struct CircleEditValues {
    GeoVec3 centre; // x and y are edited, z kept
    double radius = 0.0;
};

// The centre and the radius of the guide's curve (an ellipse gives the mean of its semi-axes).
CircleEditValues CircleEditValuesOf(const GCircle& guide);

// True when the centre differs by gTolerance or more (GeoVec3Equal) or the radius differs at all:
// an untouched radius is the curve's own value, so only an edit makes it differ.
bool CircleEditValuesDiffer(const GCircle& guide, const CircleEditValues& values);

// The guide becomes the full circle about the centre in the XY plane.
void ApplyCircleEditValues(GCircle& guide, const CircleEditValues& values);
