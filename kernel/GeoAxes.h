// The coordinate frame: an origin with three axes and a mirrored flag, its constructors, the
// in-place moves, rotations, reflections and compositions, and frame comparison.
#pragma once

#include <cstdint>

#include "kernel/GeoVec3.h"

class GeoGrd;
struct GeoPlane;

// A frame placed in its parent (usually global) coordinates. Every constructor below builds
// orthonormal, right-handed axes with `mirrored` 0; reflections in a plane or at a point, axis
// flips and composing with (or expressing in) a mirrored frame toggle the flag, rotations and
// the mirror at a line (a half-turn) keep it. No operation reads the flag to compute
// coordinates: it only records the handedness for the users of the frame.
struct GeoAxes {
    int32_t mirrored = 0; // 1 when left-handed
    GeoVec3 origin;
    GeoVec3 xAxis = gUnitX;
    GeoVec3 yAxis = gUnitY;
    GeoVec3 zAxis = gUnitZ;
};

// ---- Construction (every field written) --------------------------------------------------

// Origin (0, 0, 0), axes gUnitX, gUnitY, gUnitZ, not mirrored.
GeoAxes GeoAxesInitIdentity();
// The identity axes at the given origin.
GeoAxes GeoAxesInitAt(const GeoVec3& origin);
// The frame turned by `angle` (radians, counter-clockwise about +Z): X = (cos a, sin a, 0),
// Y = (-sin a, cos a, 0), Z = (0, 0, 1).
GeoAxes GeoAxesFromAngle(const GeoVec3& origin, double angle);
// X = normalise(xDirection), Z = normalise(X x yHint), Y = normalise(Z x X); not mirrored.
// Normalisation leaves a vector not above the length floor unchanged, so a hint parallel to
// the x direction (or a zero x direction) gives zero Y and Z axes rather than an error.
GeoAxes GeoAxesFromXY(const GeoVec3& origin, const GeoVec3& xDirection, const GeoVec3& yHint);

// ---- Changes in place (each returns the frame) -------------------------------------------

// Normalises each axis; an axis not above the length floor stays as it is.
GeoAxes& GeoAxesNormalize(GeoAxes& frame);
GeoAxes& GeoAxesTranslate(GeoAxes& frame, const GeoVec3& v);     // origin += v
GeoAxes& GeoAxesTranslateBack(GeoAxes& frame, const GeoVec3& v); // origin -= v
// Negate one axis and toggle `mirrored`.
GeoAxes& GeoAxesFlipX(GeoAxes& frame);
GeoAxes& GeoAxesFlipY(GeoAxes& frame);
GeoAxes& GeoAxesFlipZ(GeoAxes& frame);
// Multiplies all nine axis components by the factor; origin and flag unchanged. The axes stop
// being unit, so the frame then scales the coordinates it converts.
GeoAxes& GeoAxesScaleAxes(GeoAxes& frame, double factor);
// Rotation by `angle` (radians) about the line, counter-clockwise seen from the tip of the
// line's direction: the origin turns as a point, the axes as directions. Flag unchanged.
GeoAxes& GeoAxesRotateAboutAxis(GeoAxes& frame, double angle, const GeoGrd& line);
// Reflection in the plane (unit normal): origin reflected, each axis v := v - 2 (v.n) n;
// toggles `mirrored`.
GeoAxes& GeoAxesMirrorInPlane(GeoAxes& frame, const GeoPlane& plane);
// Reflection at the line, a half-turn about it: origin reflected at the line, each axis
// v := 2 (v.d) d - v; `mirrored` unchanged.
GeoAxes& GeoAxesMirrorAtLine(GeoAxes& frame, const GeoGrd& line);
// Point reflection: origin := 2c - origin, all axes negated; toggles `mirrored`.
GeoAxes& GeoAxesMirrorAtPoint(GeoAxes& frame, const GeoVec3& centre);
// Rotate the frame about its origin until that axis points along the direction: the shortest
// rotation, about axis x direction. When the axis is exactly opposite, there is no unique
// shortest rotation; the frame is then turned half-way about another of its axes (AlignX and
// AlignY negate X and Y, AlignZ negates Y and Z), which keeps it right-handed. A zero
// direction changes nothing. `mirrored` is never changed.
GeoAxes& GeoAxesAlignXTo(GeoAxes& frame, const GeoVec3& direction);
GeoAxes& GeoAxesAlignYTo(GeoAxes& frame, const GeoVec3& direction);
GeoAxes& GeoAxesAlignZTo(GeoAxes& frame, const GeoVec3& direction);
// Maps this frame from the local coordinates of `parent` to the parent's own parent: origin
// and axes converted with GeoVec3ToGlobal / GeoVec3DirToGlobal; toggles `mirrored` when the
// parent is mirrored.
GeoAxes& GeoAxesCompose(GeoAxes& frame, const GeoAxes& parent);
// Expresses this frame in the local coordinates of `reference` (GeoVec3ToLocal /
// GeoVec3DirToLocal); toggles `mirrored` when the reference is mirrored. For an orthonormal
// reference it undoes GeoAxesCompose.
GeoAxes& GeoAxesToLocal(GeoAxes& frame, const GeoAxes& reference);

// ---- Copies (the argument is unchanged) --------------------------------------------------

GeoAxes GeoAxesComposeCopy(const GeoAxes& frame, const GeoAxes& parent);
GeoAxes GeoAxesToLocalCopy(const GeoAxes& frame, const GeoAxes& reference);
GeoAxes GeoAxesScaledAxes(const GeoAxes& frame, double factor);
// The inverse transformation of an orthonormal frame: axes transposed, origin
// (-X.o, -Y.o, -Z.o). The transposed axes have the same handedness as the frame's, so the
// inverse of a mirrored frame is mirrored too.
GeoAxes GeoAxesInverse(const GeoAxes& frame);

// ---- Comparison --------------------------------------------------------------------------

// Origins within gTolerance and the X and Y axes within 0.01 x gTolerance, per coordinate.
// The Z axes and the flags are not compared (for frames built by the constructors, Z follows
// from X and Y up to the handedness).
bool GeoAxesEqual(const GeoAxes& a, const GeoAxes& b);
// 0 when GeoAxesEqual holds, else 1.
int GeoAxesDiffers(const GeoAxes& a, const GeoAxes& b);
