// The transform of a block reference: an affine map of space (scale, then rotation, then the move
// to the insertion point, as the format defines INSERT), which also carries the object coordinates
// of an extrusion direction into the world (the format's arbitrary axis rule).
#pragma once

#include <cmath>

#include "kernel/GeoVec3.h"

struct DxfTransform {
    // x' = xx x + xy y + xz z + origin.x, y' = yx x + yy y + yz z + origin.y,
    // z' = zx x + zy y + zScale z + origin.z.
    double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0;
    double xz = 0.0, yz = 0.0, zx = 0.0, zy = 0.0;
    double zScale = 1.0;
    GeoVec3 origin{0, 0, 0};

    // The INSERT's own transform: the scales (sx, sy, sz) first, the rotation by angleDeg
    // counter-clockwise next, then the move to the insertion point.
    static DxfTransform FromInsert(const GeoVec3& insertion, double sx, double sy, double sz,
                                   double angleDeg);
    // The transform that applies `inner` first and this one after it.
    DxfTransform Then(const DxfTransform& inner) const;

    // The map from the object coordinates of the extrusion direction to the world: its columns
    // are the x, y and z axes of the arbitrary axis rule.
    static DxfTransform FromObjectCoordinates(const GeoVec3& extrusion);

    GeoVec3 Apply(const GeoVec3& point) const { return ApplyToVector(point) + origin; }
    // The linear part alone (directions, axis vectors).
    GeoVec3 ApplyToVector(const GeoVec3& vector) const {
        return {xx * vector.x + xy * vector.y + xz * vector.z, yx * vector.x + yy * vector.y + yz * vector.z,
                zx * vector.x + zy * vector.y + zScale * vector.z};
    }
    // The determinant of the map seen in the drawing plane (x and y of the images of the x and
    // y directions): negative when the plane is seen mirrored, 0 when it is seen edge-on.
    double Determinant() const { return xx * yy - xy * yx; }
    // A reflection: clockwise becomes counter-clockwise.
    bool Mirrors() const { return Determinant() < 0.0; }
};
