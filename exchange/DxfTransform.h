// The transform of a block reference: a plane affine map (scale, then rotation, then the move to
// the insertion point, as the format defines INSERT) and a scale and offset for z.
#pragma once

#include <cmath>

#include "kernel/GeoVec3.h"

struct DxfTransform {
    // x' = xx x + xy y + origin.x, y' = yx x + yy y + origin.y, z' = origin.z + zScale z.
    double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0;
    double zScale = 1.0;
    GeoVec3 origin{0, 0, 0};

    // The INSERT's own transform: the scales (sx, sy, sz) first, the rotation by angleDeg
    // counter-clockwise next, then the move to the insertion point.
    static DxfTransform FromInsert(const GeoVec3& insertion, double sx, double sy, double sz,
                                   double angleDeg);
    // The transform that applies `inner` first and this one after it.
    DxfTransform Then(const DxfTransform& inner) const;

    GeoVec3 Apply(const GeoVec3& point) const {
        return {xx * point.x + xy * point.y + origin.x, yx * point.x + yy * point.y + origin.y,
                origin.z + zScale * point.z};
    }
    // The linear part alone (directions, axis vectors).
    GeoVec3 ApplyToVector(const GeoVec3& vector) const {
        return {xx * vector.x + xy * vector.y, yx * vector.x + yy * vector.y, zScale * vector.z};
    }
    double Determinant() const { return xx * yy - xy * yx; }
    // A reflection: clockwise becomes counter-clockwise.
    bool Mirrors() const { return Determinant() < 0.0; }
    // The factor by which the map scales every length in the plane, when it does so alike in
    // every direction (a rotation, a reflection and a uniform scale); else 0. Circles stay
    // circles exactly under such a map.
    double UniformScale() const;
    // The direction angle (radians) of the image of the direction at `angle`.
    double MapAngle(double angle) const {
        return std::atan2(yx * std::cos(angle) + yy * std::sin(angle),
                          xx * std::cos(angle) + xy * std::sin(angle));
    }
};
