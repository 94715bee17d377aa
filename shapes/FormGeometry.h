// Small plane-geometry helpers shared by the straight-sided forms and the circle cap: the turn
// sense of a corner as seen in a frame, and the nudge that keeps three arc points apart from
// one straight line.
#pragma once

#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"

// True when the path A -> B -> C turns clockwise as seen from the tip of the frame's z axis:
// ((B - A) x (C - B)) . zAxis < 0, the answer inverted for a mirrored frame (whose z axis
// points the other way round for the same handedness). A straight or reversing corner is not
// clockwise.
bool GeoCornerIsClockwise(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoAxes& frame);

// Three points given for an arc are made non-collinear: when B - A and C - B are parallel or
// opposite (a zero vector counts as parallel), B moves by 2 gTolerance to the left of the
// direction from A to C (along +Z x unit(C - A)); C - A shorter than the length floor is used
// as it is, so coincident ends move B by nothing. Otherwise nothing changes.
void GeoNudgeCollinearMiddle(const GeoVec3& a, GeoVec3& b, const GeoVec3& c);
