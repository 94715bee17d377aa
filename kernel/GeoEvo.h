// The involute of a circle GeoEvo (the curve of involute gear flanks and, with a radial shift
// and an offset, of their root fillets) and the involute function inv(a) = tan a - a with its
// slope and inverse.
#pragma once

#include <cstdint>
#include <memory>

#include "kernel/GeoKrv.h"

// The curve parameter s is the length of string unwound from the base circle (radius
// r = |startVector|, centre `center`, plane normal `normal`). With phi = s / r:
//   R = startVector cos(phi) + (normal x startVector) sin(phi),  U = unit(R),
//   V = s (U x normal) + radialShift U,
//   P(s) = center + R + V + offset V / |V|.
// For radialShift = offset = 0 this is the involute: s = 0 is the cusp on the base circle, s > 0
// and s < 0 the two branches. The caller's parameter t maps to s = t + parameterShift, or to
// s = -(t + parameterShift) when `reversed` is set; Reverse and MoveStartTo change only these
// two fields. The tangent of the curve in the direction of growing s is normal x V.
//
// The involute is an open curve (period 1e8): a string can be unwound without end, so the
// parameter is not periodic. Its natural range is one turn to either side of the cusp,
// [-2 pi r - parameterShift, 2 pi r - parameterShift]. A base radius below the fine tolerance
// makes every point `center`. The curve owns nothing.
class GeoEvo : public GeoKrv {
public:
    GeoVec3 center;
    GeoVec3 normal;              // unit; the base point turns counter-clockwise about it as s grows
    GeoVec3 startVector;         // in the plane, from center to the base point of s = 0
    double radialShift = 0.0;    // k: the generating point lies k further out along the radius
    double offset = 0.0;         // L: distance of the parallel curve along V / |V|
    double parameterShift = 0.0; // added to the caller's parameter
    uint8_t reversed = 0;        // set when the caller's parameter runs against s

    // normal normalised (kept when not above the length floor); startVector projected into the
    // plane; not reversed.
    GeoEvo(const GeoVec3& centre, const GeoVec3& normalVector, const GeoVec3& start, double k, double L,
           double shift);

    double BaseRadius() const;
    // T(s) . (point - P(s)) with T(s) the unit tangent normal x V in the direction of growing
    // s; zero exactly at foot points. r is the base radius.
    double FootFunction(double s, double r, const GeoVec3& point) const;
    // The curve parameter s of a caller parameter t, and back.
    double CurveParameter(double t) const;
    double CallerParameter(double s) const;

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // Secant search on the foot function from t that never crosses the cusp s = 0 (it stays on
    // the branch of the start); not clamped. 0 for a degenerate curve.
    double RefineFootParameter(const GeoVec3& point, double t) const override;
    // ClosestParameterInRange; the seed receives the foot point.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;
    // The nearest point of [t0, t1] (in either order; the answer lies in it): the nearest of
    // the ends, the cusp s = 0, the cusps of a parallel (where the offset meets the radius of
    // curvature) and the feet. The normals of a true involute (radialShift 0) are the tangents
    // of the base circle, so its feet are where the tangents from the point touch the circle,
    // in closed form on every turn, right up to the cusp; none exist from inside the circle.
    // With a radial shift the feet are the roots of a smooth scalar function, isolated by
    // samples that are halved wherever a bound on its second derivative cannot rule out a
    // root, over the part of the interval that can hold a point nearer than the ends and the
    // cusp. A point off the plane is measured in 3D; its foot is that of its projection.
    // tol is not used.
    double ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const override;

    // center moves as a point, normal and startVector as directions; reflections negate the
    // normal, so that the image of the old point at t is the new point at t.
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // The scaled image: startVector times f, the normal reversed for f < 0, the lengths
    // radialShift and offset times |f|, parameterShift times f, so that the new point at f t is
    // the image of the old point at t.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    // normal, startVector and parameterShift negated: the new point at -t is the image of the
    // old point at t.
    void MirrorAtPoint(const GeoVec3& centre) override;

    // Centres within gTolerance, normals and start vectors within the fine tolerance per
    // coordinate, radialShift and offset exactly equal; the parameterisation is not compared.
    bool IsSameCurve(const GeoKrv& other) const override;

    // reversed toggled, parameterShift negated: the new point at t is the old point at -t.
    void Reverse() override;
    // parameterShift += t: the old point at t becomes the new point at 0.
    void MoveStartTo(double t) override;

    // The unit tangent in the direction of growing t (normal x V, negated when reversed). At the
    // cusp of a true involute the curve leaves the base circle along startVector in either
    // direction, so that is the tangent there. gZeroVector for a degenerate curve.
    GeoVec3 TangentAt(double t) const override;
    // A copy whose offset changes by the distance of the point from its foot, growing when the
    // point lies on the side V points to.
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    // True when the radial shift removes the cusp.
    bool IsSmooth() const override;
    bool IsPlanar() const override;
    void ParameterRange(double& lo, double& hi) const override;

private:
    // P(s), V(s) and the unit tangent of growing s, at a curve parameter.
    GeoVec3 PointAtCurveParameter(double s) const;
    GeoVec3 GeneratorVector(double s, double r) const;
    GeoVec3 CurveTangent(double s, double r) const;
    double Sense() const { return reversed ? -1.0 : 1.0; }
};

// The involute function tan a - a.
double GeoInvolute(double alpha);
// Its derivative 1 / cos^2 a - 1 (= tan^2 a).
double GeoInvoluteSlope(double alpha);
// The angle a with tan a - a = y, by Newton's method (at most 20 steps); the sign follows y,
// |a| stays below pi/2 - 0.0001, and |y| below the fine tolerance gives 0.
double GeoInverseInvolute(double y);
