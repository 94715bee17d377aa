// Coordinate frames: construction, in-place moves, rotations, reflections, alignment,
// composition and comparison.
#include "kernel/GeoAxes.h"

#include <cmath>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

// Builds coordinate frames and moves, turns, reflects, converts and compares them. A frame's
// origin is always handled as a point and its axes as directions, so a shift touches the origin
// alone, while rotations, reflections and conversions treat the two by separate functions. The
// in-place operations write into the caller's frame and return it, which allows chaining; the
// copying variants run them on a local copy. Steps that reverse the handedness toggle the mirrored
// flag beside the axes, and the two must change together.
GeoAxes GeoAxesInitIdentity() {
    return GeoAxesInitAt(gOrigin);
}

GeoAxes GeoAxesInitAt(const GeoVec3& origin) {
    GeoAxes frame;
    frame.mirrored = 0;
    frame.origin = origin;
    frame.xAxis = gUnitX;
    frame.yAxis = gUnitY;
    frame.zAxis = gUnitZ;
    return frame;
}

GeoAxes GeoAxesFromAngle(const GeoVec3& origin, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    GeoAxes frame = GeoAxesInitAt(origin);
    frame.xAxis = {c, s, 0.0};
    frame.yAxis = {-s, c, 0.0};
    return frame;
}

// The hint only fixes the plane and side of Y; its part along X drops out. With X direction (2, 0,
// 0) and hint (1, 1, 0), X is (1, 0, 0), Z is (0, 0, 1) and Y becomes (0, 1, 0). Z has to come
// before Y, which is computed from it.
GeoAxes GeoAxesFromXY(const GeoVec3& origin, const GeoVec3& xDirection, const GeoVec3& yHint) {
    GeoAxes frame = GeoAxesInitAt(origin);
    frame.xAxis = GeoVec3Normalized(xDirection);
    frame.zAxis = GeoVec3Normalized(GeoVec3Cross(frame.xAxis, yHint));
    frame.yAxis = GeoVec3Normalized(GeoVec3Cross(frame.zAxis, frame.xAxis));
    return frame;
}

// Each axis is scaled on its own, so axes that are not perpendicular stay that way.
GeoAxes& GeoAxesNormalize(GeoAxes& frame) {
    frame.xAxis = GeoVec3Normalized(frame.xAxis);
    frame.yAxis = GeoVec3Normalized(frame.yAxis);
    frame.zAxis = GeoVec3Normalized(frame.zAxis);
    return frame;
}

GeoAxes& GeoAxesTranslate(GeoAxes& frame, const GeoVec3& v) {
    frame.origin += v;
    return frame;
}

GeoAxes& GeoAxesTranslateBack(GeoAxes& frame, const GeoVec3& v) {
    frame.origin -= v;
    return frame;
}

GeoAxes& GeoAxesFlipX(GeoAxes& frame) {
    frame.xAxis = -frame.xAxis;
    // Exclusive or makes a second flip cancel the first: 0, 1, 0.
    frame.mirrored ^= 1;
    return frame;
}

GeoAxes& GeoAxesFlipY(GeoAxes& frame) {
    frame.yAxis = -frame.yAxis;
    frame.mirrored ^= 1;
    return frame;
}

GeoAxes& GeoAxesFlipZ(GeoAxes& frame) {
    frame.zAxis = -frame.zAxis;
    frame.mirrored ^= 1;
    return frame;
}

GeoAxes& GeoAxesScaleAxes(GeoAxes& frame, double factor) {
    frame.xAxis *= factor;
    frame.yAxis *= factor;
    frame.zAxis *= factor;
    return frame;
}

GeoAxes& GeoAxesRotateAboutAxis(GeoAxes& frame, double angle, const GeoGrd& line) {
    GeoVec3RotateAboutAxis(frame.origin, angle, line);
    GeoVec3RotateDirAboutAxis(frame.xAxis, angle, line);
    GeoVec3RotateDirAboutAxis(frame.yAxis, angle, line);
    GeoVec3RotateDirAboutAxis(frame.zAxis, angle, line);
    return frame;
}

GeoAxes& GeoAxesMirrorInPlane(GeoAxes& frame, const GeoPlane& plane) {
    GeoVec3MirrorInPlane(frame.origin, plane);
    GeoVec3DirMirrorInPlane(frame.xAxis, plane);
    GeoVec3DirMirrorInPlane(frame.yAxis, plane);
    GeoVec3DirMirrorInPlane(frame.zAxis, plane);
    // The axes are reflected as they stand, so a right-handed triple becomes left-handed, and one
    // toggle records it.
    frame.mirrored ^= 1;
    return frame;
}

GeoAxes& GeoAxesMirrorAtLine(GeoAxes& frame, const GeoGrd& line) {
    GeoVec3MirrorAtLine(frame.origin, line);
    GeoVec3DirMirrorAtLine(frame.xAxis, line);
    GeoVec3DirMirrorAtLine(frame.yAxis, line);
    GeoVec3DirMirrorAtLine(frame.zAxis, line);
    return frame;
}

GeoAxes& GeoAxesMirrorAtPoint(GeoAxes& frame, const GeoVec3& centre) {
    GeoVec3MirrorAtPoint(frame.origin, centre);
    frame.xAxis = -frame.xAxis;
    frame.yAxis = -frame.yAxis;
    frame.zAxis = -frame.zAxis;
    // Three negated axes are an odd number of reversals, so the handedness changes.
    frame.mirrored ^= 1;
    return frame;
}

namespace {

enum class AlignedAxis { X, Y, Z };

// Returns a reference into the frame, so a call after a rotation reads the turned axis.
GeoVec3& AxisOf(GeoAxes& frame, AlignedAxis which) {
    switch (which) {
    case AlignedAxis::X:
        return frame.xAxis;
    case AlignedAxis::Y:
        return frame.yAxis;
    case AlignedAxis::Z:
        break;
    }
    return frame.zAxis;
}

// Turns the frame about its origin so that the chosen axis A points along the direction.
// The shortest rotation turns A about A x n by the angle between them; when A and n are
// parallel that cross product vanishes and gives no axis, so the rotation is skipped. If A was
// opposite to n it is still opposite afterwards, and a half-turn about another frame axis
// reverses it: negating two axes is exactly such a half-turn and keeps the handedness.
GeoAxes& AlignAxisTo(GeoAxes& frame, AlignedAxis which, const GeoVec3& direction) {
    const GeoVec3 n = GeoVec3Normalized(direction);
    const GeoVec3 r = GeoVec3Cross(AxisOf(frame, which), n);
    if (!GeoVec3NearlyEqual(r, gZeroVector)) {
        // Measured before the axes turn. To bring X (1, 0, 0) to direction (0, 5, 0), n is (0, 1,
        // 0), r is (0, 0, 1) and the angle is pi/2; Y then turns to (-1, 0, 0).
        const double angle = GeoVec3AngleBetween(n, AxisOf(frame, which));
        // Only directions are turned about this line, so its position has no effect and the
        // frame's origin stays put.
        const GeoGrd axis(gOrigin, r);
        GeoVec3RotateDirAboutAxis(frame.xAxis, angle, axis);
        GeoVec3RotateDirAboutAxis(frame.yAxis, angle, axis);
        GeoVec3RotateDirAboutAxis(frame.zAxis, angle, axis);
    }
    // After a completed turn A equals n and the sum is 2n, so this holds only for the opposite
    // case. A zero direction leaves the sum equal to A, which is not zero for a unit axis.
    if (GeoVec3NearlyEqual(AxisOf(frame, which) + n, gZeroVector)) {
        if (which == AlignedAxis::Z) {
            frame.yAxis = -frame.yAxis;
            frame.zAxis = -frame.zAxis;
        } else {
            frame.xAxis = -frame.xAxis;
            frame.yAxis = -frame.yAxis;
        }
    }
    return frame;
}

} // namespace

GeoAxes& GeoAxesAlignXTo(GeoAxes& frame, const GeoVec3& direction) {
    return AlignAxisTo(frame, AlignedAxis::X, direction);
}

GeoAxes& GeoAxesAlignYTo(GeoAxes& frame, const GeoVec3& direction) {
    return AlignAxisTo(frame, AlignedAxis::Y, direction);
}

GeoAxes& GeoAxesAlignZTo(GeoAxes& frame, const GeoVec3& direction) {
    return AlignAxisTo(frame, AlignedAxis::Z, direction);
}

// The parent must be a different object from the frame, because its axes are still read after the
// frame's first fields are overwritten.
GeoAxes& GeoAxesCompose(GeoAxes& frame, const GeoAxes& parent) {
    frame.origin = GeoVec3ToGlobal(frame.origin, parent);
    frame.xAxis = GeoVec3DirToGlobal(frame.xAxis, parent);
    frame.yAxis = GeoVec3DirToGlobal(frame.yAxis, parent);
    frame.zAxis = GeoVec3DirToGlobal(frame.zAxis, parent);
    // Two mirrorings cancel: a mirrored frame in a mirrored parent ends with flag 0.
    if (parent.mirrored != 0)
        frame.mirrored ^= 1;
    return frame;
}

// As in GeoAxesCompose, the reference must not be the frame itself.
GeoAxes& GeoAxesToLocal(GeoAxes& frame, const GeoAxes& reference) {
    frame.origin = GeoVec3ToLocal(frame.origin, reference);
    frame.xAxis = GeoVec3DirToLocal(frame.xAxis, reference);
    frame.yAxis = GeoVec3DirToLocal(frame.yAxis, reference);
    frame.zAxis = GeoVec3DirToLocal(frame.zAxis, reference);
    if (reference.mirrored != 0)
        frame.mirrored ^= 1;
    return frame;
}

GeoAxes GeoAxesComposeCopy(const GeoAxes& frame, const GeoAxes& parent) {
    GeoAxes copy = frame;
    // The returned reference points to the local copy; returning by value copies it out in time.
    return GeoAxesCompose(copy, parent);
}

GeoAxes GeoAxesToLocalCopy(const GeoAxes& frame, const GeoAxes& reference) {
    GeoAxes copy = frame;
    return GeoAxesToLocal(copy, reference);
}

GeoAxes GeoAxesScaledAxes(const GeoAxes& frame, double factor) {
    GeoAxes copy = frame;
    return GeoAxesScaleAxes(copy, factor);
}

// For X (0, 1, 0), Y (-1, 0, 0) and origin (10, 0, 0), the inverse has X (0, -1, 0), Y (1, 0, 0)
// and origin (0, 10, 0); it maps (10, 0, 0) to zero.
GeoAxes GeoAxesInverse(const GeoAxes& frame) {
    const GeoVec3& x = frame.xAxis;
    const GeoVec3& y = frame.yAxis;
    const GeoVec3& z = frame.zAxis;
    GeoAxes inverse;
    inverse.mirrored = frame.mirrored;
    inverse.xAxis = {x.x, y.x, z.x};
    inverse.yAxis = {x.y, y.y, z.y};
    inverse.zAxis = {x.z, y.z, z.z};
    inverse.origin = {-GeoVec3Dot(x, frame.origin), -GeoVec3Dot(y, frame.origin),
                      -GeoVec3Dot(z, frame.origin)};
    return inverse;
}

bool GeoAxesEqual(const GeoAxes& a, const GeoAxes& b) {
    return GeoVec3Equal(a.origin, b.origin) && GeoVec3NearlyEqual(a.xAxis, b.xAxis) &&
           GeoVec3NearlyEqual(a.yAxis, b.yAxis);
}

// The result says only whether the frames differ, not which comes first, so it cannot serve as a
// sort order.
int GeoAxesDiffers(const GeoAxes& a, const GeoAxes& b) {
    return GeoAxesEqual(a, b) ? 0 : 1;
}
