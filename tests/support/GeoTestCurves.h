// Curves for tests of the generic curve algorithms: a circle, a parabola and the parallel
// curve of a parabola given by formula. They implement only the operations every curve class
// must provide, so everything else runs through the generic implementations of GeoKrv.
#pragma once

#include <cmath>
#include <memory>

#include "kernel/GeoKrv.h"
// The tests of these curves compare points with the shared assertions.
#include "tests/support/GeoTestAssert.h"

// Type codes that no kernel class uses, so that no algorithm takes a class-specific branch.
inline constexpr int kTestCircleType = 2;
inline constexpr int kTestParabolaType = 3;
inline constexpr int kTestParallelType = 4;

// P(t) = center + radius (cos(t / radius) xAxis + sin(t / radius) yAxis): arc length from the
// start point, counter-clockwise about xAxis x yAxis. Closed with period 2 pi radius (the only
// operations besides the required ones that it answers, since closedness is not derivable).
class GeoTestCircle : public GeoKrv {
public:
    GeoVec3 center;
    double radius = 1.0;
    GeoVec3 xAxis = gUnitX;
    GeoVec3 yAxis = gUnitY;

    GeoTestCircle(const GeoVec3& centerPoint, double r) : center(centerPoint), radius(r) {}

    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override { return kTestCircleType; }
    GeoVec3 EvaluateAt(double t) const override;
    void TransformFromFrame(const GeoAxes& frame) override;
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void Reverse() override;
    void MoveStartTo(double t) override;
    // The concentric circle through the point (distance measured in the circle's plane).
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;
    bool IsValid() const override;
    bool IsSmooth() const override { return true; }
    bool IsClosed() const override { return true; }
    double Period() const override;
};

// P(t) = origin + t linear + t^2 quadratic: open and unbounded. With linear = (1, 0, 0) and
// quadratic = (0, c, 0) it is the parabola y = c x^2 parameterised by x.
class GeoTestParabola : public GeoKrv {
public:
    GeoVec3 origin;
    GeoVec3 linear = gUnitX;
    GeoVec3 quadratic;

    GeoTestParabola(const GeoVec3& originPoint, const GeoVec3& linearTerm, const GeoVec3& quadraticTerm)
        : origin(originPoint), linear(linearTerm), quadratic(quadraticTerm) {}

    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override { return kTestParabolaType; }
    GeoVec3 EvaluateAt(double t) const override;
    void TransformFromFrame(const GeoAxes& frame) override;
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void Reverse() override;
    void MoveStartTo(double t) override;
    // The parallel curve through the point (GeoTestParallel of a copy of this parabola).
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;
    bool IsValid() const override;
    bool IsSmooth() const override { return true; }

    // Unit normal of the parabola's plane: unit(linear x quadratic).
    GeoVec3 PlaneNormal() const;
    // Exact unit tangent, for the tests to compare with.
    GeoVec3 ExactTangent(double t) const;
};

// The parallel curve of a parabola at a signed distance in its plane:
// P(t) = base(t) + distance (N x T(t)), N the base's plane normal, T its exact unit tangent.
class GeoTestParallel : public GeoKrv {
public:
    GeoTestParabola base;
    double distance = 0.0;

    GeoTestParallel(const GeoTestParabola& baseCurve, double offsetDistance)
        : base(baseCurve), distance(offsetDistance) {}

    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override { return kTestParallelType; }
    GeoVec3 EvaluateAt(double t) const override;
    void TransformFromFrame(const GeoAxes& frame) override;
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void Reverse() override;
    void MoveStartTo(double t) override;
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;
    bool IsValid() const override { return base.IsValid(); }
    bool IsSmooth() const override { return true; }
};
