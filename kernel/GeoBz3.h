// The cubic Bezier curve GeoBz3 (start, two control points, end): the quadratic curve's
// parameterisation, continuations, offset vector and operations, extended by a second control
// point.
#pragma once

#include <array>
#include <memory>

#include "kernel/GeoBz2.h"

// Everything said of GeoBz2 holds, with the four points in curve order start, `control` (C1),
// `control2` (C2), `end`. L = |P0 - A| + |A - B| + |B - P3| with A = (P0 + 2 C1 + C2) / 4 and
// B = (C1 + 2 C2 + P3) / 4, the two inner de Casteljau points at u = 1/2. The polynomial is
// used up to 0.01 x gTolerance beyond each end of [0, L] before the straight continuations
// take over. IsValid tests all four points. The curve is planar when its four points are (a
// straight curve counts as planar), and its carrier plane is the plane of the first
// non-collinear triple among start, C1, C2 and end, tried with start and end first.
class GeoBz3 : public GeoBz2 {
public:
    GeoVec3 control2; // C2, the control point next to the end

    // All fields zero.
    GeoBz3() = default;
    // The arguments come in curve order; N zero.
    GeoBz3(const GeoVec3& startPoint, const GeoVec3& firstControl, const GeoVec3& secondControl,
           const GeoVec3& endPoint, double shift);

    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;
    GeoVec3 EvaluateAt(double t) const override;

protected:
    int MutablePoints(std::array<GeoVec3*, 4>& points) override;
    GeoVec3 InnerTangent(double u) const override;
    GeoVec3 EndLegDirection() const override;
};
