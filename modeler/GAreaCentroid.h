// The centre of gravity and the principal axes of an object's region, added to the model as a
// group of a point and two lines (the area dialog's "Create Point" and "Create Axis").
#pragma once

#include <cstdint>

class GGroup;
class GKernova;

// With `withPoint` and/or `withAxes`: records an undo step and, when the object with the id
// has a region of one closed curve, inserts after it a new expanded group named with the
// object's name and ".Flächendaten" (".Inertia"), holding the centroid as a point (name +
// ".SP") and the two principal axes as lines of line type 4 through the centroid (name +
// ".Ax1", ".Ax2"), each reaching 0.2 times the region box's diagonal to both sides. The group
// becomes the current object when the object was. Returns the group; null when neither is
// wanted, the object is not found or its region is not one closed curve.
GGroup* GAreaMakeCentroidGroup(GKernova& model, uint64_t objectId, bool withPoint, bool withAxes);
