// Tests of the spline constructions: the quadratic B-spline as Bezier pieces, the cubic
// Hermite chain, the natural interpolating spline and its solver, with their limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/GeoBz2.h"
#include "kernel/GeoKub.h"
#include "kernel/GeoSpline.h"
#include "kernel/GeoVrb.h"
#include "tests/support/GeoTestAssert.h"

namespace {

const std::vector<GeoVec3> kSquareOpen{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<GeoVec3> kSquareClosed{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
const std::vector<GeoVec3> kWave{{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {7, 4, 1}, {11, 0, 0}, {12, 2, 0}};

// n distinct points on a gentle curve.
std::vector<GeoVec3> ManyPoints(int n) {
    // Neighbours lie at least 1 apart in x, so none of them counts as a near duplicate and the
    // limit tests get exactly n usable points.
    std::vector<GeoVec3> points;
    for (int i = 0; i < n; ++i)
        points.push_back({static_cast<double>(i), std::sin(0.1 * i), 0.0});
    return points;
}

// Consecutive pieces meet at one point with one tangent.
void ExpectSmoothJoints(const GeoSeg& segment) {
    // The check works on the exploded pieces rather than on the whole curve, because evaluating
    // the compound at a joint would show only one of the two sides.
    const std::vector<GeoSeg> pieces = segment.ExplodeOneLevel();
    // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size. A single
    // piece has no joint, so nothing is compared.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "joint " << i);
        EXPECT_POINTS_WITHIN(pieces[i].EndPoint(), pieces[i + 1].StartPoint(), 1e-9);
        EXPECT_POINTS_WITHIN(pieces[i].EndTangent(), pieces[i + 1].StartTangent(), 1e-9);
    }
}

} // namespace

// ---- Quadratic B-spline ------------------------------------------------------------------------

TEST(GeoSplineQuadratic, OpenPolygonGivesBezierPiecesBetweenLegMidpoints) {
    // Each inner corner becomes the control point of one piece, and neighbouring pieces meet at
    // the midpoint of the leg between their corners. Four points have two inner corners, so there
    // are two pieces, joined at (10, 5, 0), halfway between (10, 0, 0) and (10, 10, 0).
    const GeoSeg spline = GeoSegMakeQuadraticSpline(kSquareOpen);
    ASSERT_TRUE(spline.IsValid());
    ASSERT_EQ(spline.CurveType(), CURVE_COMPOUND);
    const std::vector<GeoSeg> pieces = spline.ExplodeOneLevel();
    ASSERT_EQ(pieces.size(), 2u);
    // Each row holds start, control and end of one piece. The outer ends are the first and last
    // input points themselves, not midpoints.
    const GeoVec3 expected[2][3] = {{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}},
                                    {{10, 5, 0}, {10, 10, 0}, {0, 10, 0}}};
    double total = 0.0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // This has to be an ASSERT: the static_cast below is only valid once the curve type is
        // known.
        ASSERT_EQ(pieces[i].CurveType(), CURVE_BEZIER2);
        const auto& bezier = static_cast<const GeoBz2&>(*pieces[i].curve);
        EXPECT_EQ(bezier.start, expected[i][0]);
        EXPECT_EQ(bezier.control, expected[i][1]);
        EXPECT_EQ(bezier.end, expected[i][2]);
        total += bezier.StoredLength();
    }
    // The parameter of the chain starts at 0 and adds up the stored lengths of its pieces, so t1
    // must equal the sum collected in the loop.
    EXPECT_EQ(spline.t0, 0.0);
    EXPECT_NEAR(spline.t1, total, 1e-12);
    EXPECT_POINTS_WITHIN(spline.StartPoint(), {0, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(spline.EndPoint(), {0, 10, 0}, 1e-12);
    ExpectSmoothJoints(spline);
}

TEST(GeoSplineQuadratic, ClosedPolygonGivesAClosedChain) {
    // With a repeated end point every corner is a control point and every leg midpoint a joint.
    // The four legs give four pieces, and the chain begins and ends at (5, 0, 0), the middle of
    // the first leg, instead of at an input point.
    const GeoSeg spline = GeoSegMakeQuadraticSpline(kSquareClosed);
    ASSERT_TRUE(spline.IsValid());
    EXPECT_EQ(spline.PieceCount(), 4);
    EXPECT_TRUE(spline.IsClosed());
    EXPECT_POINTS_WITHIN(spline.StartPoint(), {5, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(spline.EndPoint(), {5, 0, 0}, 1e-12);
    ExpectSmoothJoints(spline);
    // The closing joint is smooth too: the curve leaves and arrives along +X.
    EXPECT_POINTS_WITHIN(spline.StartTangent(), gUnitX, 1e-9);
    EXPECT_POINTS_WITHIN(spline.EndTangent(), gUnitX, 1e-9);
}

TEST(GeoSplineQuadratic, ShortAndOverlongInput) {
    // One inner corner needs only one Bezier piece, which is returned directly and not wrapped in
    // a compound.
    const GeoSeg three = GeoSegMakeQuadraticSpline(std::vector<GeoVec3>{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ASSERT_EQ(three.CurveType(), CURVE_BEZIER2);
    // The stored length is not the true arc length of about 2.296. It is the sum of the two chords
    // through the curve's middle (1, 0.5, 0), each sqrt(1 + 0.25), together about 2.236.
    EXPECT_NEAR(three.t1, 2.0 * std::sqrt(1.25), 1e-12);
    const GeoSeg two = GeoSegMakeQuadraticSpline(std::vector<GeoVec3>{{0, 0, 0}, {3, 4, 0}});
    EXPECT_TRUE(GeoIsStraightType(two.CurveType()));
    EXPECT_NEAR(two.Length(), 5.0, 1e-12);
    // A single point spans no curve: the result is an invalid segment of type CURVE_VOID, which
    // callers can test for.
    EXPECT_FALSE(GeoSegMakeQuadraticSpline(std::vector<GeoVec3>{{1, 1, 0}}).IsValid());
    EXPECT_EQ(GeoSegMakeQuadraticSpline(std::vector<GeoVec3>{{1, 1, 0}}).CurveType(), CURVE_VOID);
    // 2048 points is the largest input accepted here. One more yields the void segment, not a
    // shortened curve.
    EXPECT_EQ(GeoSegMakeQuadraticSpline(ManyPoints(2049)).CurveType(), CURVE_VOID);
    EXPECT_TRUE(GeoSegMakeQuadraticSpline(ManyPoints(2048)).IsValid());
}

// ---- Cubic Hermite chain -----------------------------------------------------------------------

TEST(GeoSplineTangent, ShorterChordDominates) {
    // d1 = (1, 0) over |d1|^2 = 1, d2 = (0, 10) over 100: (1, 0.1).
    EXPECT_POINTS_WITHIN(GeoKubSplineTangent({0, 0, 0}, {1, 0, 0}, {1, 10, 0}),
                         GeoVec3Normalized({1, 0.1, 0}), 1e-15);
    // A zero chord adds nothing.
    EXPECT_POINTS_WITHIN(GeoKubSplineTangent({1, 0, 0}, {1, 0, 0}, {1, 10, 0}), gUnitY, 1e-15);
    // With all three points equal both chords vanish. The result is then the zero vector and not
    // NaN from a division by zero.
    EXPECT_EQ(GeoKubSplineTangent({1, 0, 0}, {1, 0, 0}, {1, 0, 0}), gZeroVector);
}

TEST(GeoSplineCubic, PassesThroughEveryPointWithChordParameters) {
    // The chords of kWave differ in length and one point leaves the XY plane, so a parameter
    // spaced evenly or computed only in x and y would miss the points.
    const GeoSeg spline = GeoSegMakeCubicSpline(kWave);
    ASSERT_TRUE(spline.IsValid());
    double parameter = 0.0;
    for (std::size_t i = 0; i < kWave.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            parameter += GeoVec3Distance(kWave[i], kWave[i - 1]);
        EXPECT_POINTS_WITHIN(spline.PointAt(parameter), kWave[i], 1e-9);
        // The tangent rule needs a neighbour on both sides, so only inner points can be compared
        // with it. The two ends are free.
        if (i > 0 && i + 1 < kWave.size()) {
            const GeoVec3 expected = GeoKubSplineTangent(kWave[i - 1], kWave[i], kWave[i + 1]);
            EXPECT_POINTS_WITHIN(spline.TangentAt(parameter), expected, 1e-9);
        }
    }
    // After the loop the sum covers all chords, which must be the end of the parameter range.
    EXPECT_NEAR(spline.t1, parameter, 1e-12);
    ExpectSmoothJoints(spline);
    // Free ends: no curvature at the first and last point.
    const std::vector<GeoSeg> pieces = spline.ExplodeOneLevel();
    // The second derivative at the start of a cubic piece is twice its quadratic coefficient, so a
    // zero coefficient there means zero curvature.
    const auto& first = static_cast<const GeoKub&>(*pieces.front().curve);
    EXPECT_POINTS_WITHIN(first.quadraticCoefficient, gZeroVector, 1e-12);
}

TEST(GeoSplineCubic, CollinearEvenPointsGiveTheStraightLine) {
    const GeoSeg spline = GeoSegMakeCubicSpline(std::vector<GeoVec3>{{0, 0, 0}, {2, 1, 0}, {4, 2, 0}});
    ASSERT_TRUE(spline.IsValid());
    // The two chords are sqrt(5) each, so t1 is about 4.47 and the joint lies near 2.24. Steps of
    // 0.37 sample both pieces without landing on the joint.
    for (double t = 0.0; t <= spline.t1; t += 0.37) {
        const GeoVec3 p = spline.PointAt(t);
        EXPECT_NEAR(p.y, 0.5 * p.x, 1e-12) << t;
        // The distance from the origin equals t, so the points not only lie on the line but are
        // also run through at unit speed.
        EXPECT_NEAR(GeoVec3Length(p), t, 1e-9) << t;
    }
}

TEST(GeoSplineCubic, ClosedChainSharesItsEndTangent) {
    const GeoSeg spline = GeoSegMakeCubicSpline(kSquareClosed);
    ASSERT_TRUE(spline.IsValid());
    EXPECT_TRUE(spline.IsClosed());
    // For a closed chain the neighbours of the shared point are the last point before it and the
    // second point. Both chords are 10 long, so their weights are equal and the tangent points
    // along (1, -1, 0).
    const GeoVec3 expected = GeoKubSplineTangent({0, 10, 0}, {0, 0, 0}, {10, 0, 0});
    EXPECT_POINTS_WITHIN(spline.StartTangent(), expected, 1e-9);
    EXPECT_POINTS_WITHIN(spline.EndTangent(), expected, 1e-9);
}

TEST(GeoSplineCubic, ShortInput) {
    EXPECT_EQ(GeoSegMakeCubicSpline(std::vector<GeoVec3>{{1, 2, 3}}).CurveType(), CURVE_VOID);
    EXPECT_EQ(GeoSegMakeCubicSpline(std::vector<GeoVec3>{}).CurveType(), CURVE_VOID);
    const GeoSeg two = GeoSegMakeCubicSpline(std::vector<GeoVec3>{{0, 0, 0}, {0, 2, 0}});
    EXPECT_TRUE(GeoIsStraightType(two.CurveType()));
    // The limit of 2048 points of the quadratic construction does not apply to the cubic chain.
    EXPECT_TRUE(GeoSegMakeCubicSpline(ManyPoints(3000)).IsValid());
}

// ---- Natural spline solver ---------------------------------------------------------------------

TEST(GeoSplineSolve, NaturalSplineIsTwiceContinuouslyDifferentiable) {
    const std::vector<GeoVec3> q{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 0}, {7, 2, 2}};
    // The steps 1.5, 0.5, 2 and 3.5 are deliberately uneven: with equal steps, a mix-up of
    // neighbouring step widths in the solver would not show.
    const std::vector<double> x{0.0, 1.5, 2.0, 4.0, 7.5};
    const GeoNaturalSpline spline = GeoSplineSolveNatural(x, q);
    ASSERT_EQ(spline.cubic.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const double h = x[i + 1] - x[i];
        // Piece i is a cubic in the local parameter that starts at 0 at x[i], evaluated here at
        // its far end h. Its constant term is q[i], which is why the result carries only three
        // coefficient arrays.
        const GeoVec3 end = ((spline.cubic[i] * h + spline.quadratic[i]) * h + spline.linear[i]) * h + q[i];
        EXPECT_POINTS_WITHIN(end, q[i + 1], 1e-12);
        if (i + 1 < 4) {
            const GeoVec3 slope =
                (spline.cubic[i] * (3 * h) + spline.quadratic[i] * 2.0) * h + spline.linear[i];
            // The second derivative at the end of piece i is 6ch + 2b. The next piece starts at
            // local parameter 0, where only its own 2b is left.
            const GeoVec3 bend = spline.cubic[i] * (6 * h) + spline.quadratic[i] * 2.0;
            EXPECT_POINTS_WITHIN(slope, spline.linear[i + 1], 1e-12);
            EXPECT_POINTS_WITHIN(bend, spline.quadratic[i + 1] * 2.0, 1e-12);
        }
    }
    // Natural ends: no second derivative at the first and last point.
    EXPECT_POINTS_WITHIN(spline.quadratic[0], gZeroVector, 1e-15);
    // No piece follows the last point, so its second derivative is computed at the far end of the
    // last piece, with h = 3.5.
    const double h = x[4] - x[3];
    EXPECT_POINTS_WITHIN(spline.cubic[3] * (6 * h) + spline.quadratic[3] * 2.0, gZeroVector, 1e-12);
}

TEST(GeoSplineSolve, PointsOnALineGiveALinearSpline) {
    // Each point is its parameter times (1, 2, 3), for example 4 * (1, 2, 3) = (4, 8, 12). Slope
    // (1, 2, 3) throughout and no higher terms is therefore the exact answer.
    const std::vector<GeoVec3> q{{0, 0, 0}, {1, 2, 3}, {4, 8, 12}, {5, 10, 15}};
    const std::vector<double> x{0.0, 1.0, 4.0, 5.0};
    const GeoNaturalSpline spline = GeoSplineSolveNatural(x, q);
    ASSERT_EQ(spline.linear.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_POINTS_WITHIN(spline.cubic[i], gZeroVector, 1e-14);
        EXPECT_POINTS_WITHIN(spline.quadratic[i], gZeroVector, 1e-14);
        EXPECT_POINTS_WITHIN(spline.linear[i], {1, 2, 3}, 1e-14);
    }
    EXPECT_TRUE(
        GeoSplineSolveNatural(std::vector<double>{0.0}, std::vector<GeoVec3>{{0, 0, 0}}).cubic.empty());
    // Two parameters for four points do not match, and the solver answers with an empty result, as
    // it does for a single point.
    EXPECT_TRUE(GeoSplineSolveNatural(std::vector<double>{0.0, 1.0}, q).cubic.empty());
}

// ---- Interpolating spline ----------------------------------------------------------------------

TEST(GeoSplineInterpolating, DropsNearDuplicatesButCountsTheirChord) {
    GeoToleranceScope tolerance(0.0001);
    const std::vector<GeoVec3> points{{0, 0, 0}, {0.00001, 0, 0}, {10, 0, 0}, {20, 5, 0}};
    const GeoSeg spline = GeoSegMakeInterpolatingSpline(points);
    ASSERT_TRUE(spline.IsValid());
    // The second point is dropped, but the chords to it and from it both count. Leaving out the
    // first chord would put (10, 0, 0) at 9.99999, which the bound of 1e-9 would catch.
    const double end = 10.0 + std::hypot(10.0, 5.0); // 0.00001 + 9.99999 + |(10, 5, 0)|
    EXPECT_EQ(spline.t0, 0.0);
    EXPECT_NEAR(spline.t1, end, 1e-9);
    EXPECT_NEAR(spline.t1, 21.1803399, 1e-7);
    EXPECT_POINTS_WITHIN(spline.StartPoint(), {0, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(spline.PointAt(10.0), {10, 0, 0}, 1e-9);
    EXPECT_POINTS_WITHIN(spline.EndPoint(), {20, 5, 0}, 1e-9);
    ExpectSmoothJoints(spline);
}

TEST(GeoSplineInterpolating, TwoRetainedPointsGiveALine) {
    GeoToleranceScope tolerance(0.0001);
    const GeoSeg line =
        GeoSegMakeInterpolatingSpline(std::vector<GeoVec3>{{0, 0, 0}, {0.00001, 0, 0}, {10, 0, 0}});
    ASSERT_TRUE(GeoIsStraightType(line.CurveType()));
    EXPECT_POINTS_WITHIN(line.StartPoint(), {0, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(line.EndPoint(), {10, 0, 0}, 1e-12);
    // All three points lie within the tolerance of each other, so one is retained and no curve can
    // be built.
    EXPECT_EQ(GeoSegMakeInterpolatingSpline(std::vector<GeoVec3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1.00001}})
                  .CurveType(),
              CURVE_VOID);
}

TEST(GeoSplineInterpolating, LeadPiecesContinueTheEnds) {
    const GeoSeg spline = GeoSegMakeInterpolatingSpline(kWave);
    ASSERT_EQ(spline.CurveType(), CURVE_COMPOUND);
    // The test asks the underlying curve directly, since the parameters -1 and t1 + 1 lie outside
    // the range of the segment.
    const GeoKrv& curve = *spline.curve;
    const GeoVec3 first = kWave.front();
    const GeoVec3 last = kWave.back();
    // Before the first point the curve runs on straight along the start tangent, so one unit of
    // parameter back is one tangent vector back. The same holds past the end.
    EXPECT_POINTS_WITHIN(curve.PointAt(-1.0), first - spline.StartTangent(), 1e-9);
    EXPECT_POINTS_WITHIN(curve.PointAt(spline.t1 + 1.0), last + spline.EndTangent(), 1e-9);
    EXPECT_POINTS_WITHIN(spline.EndPoint(), last, 1e-9);
    // Every input point is met at its accumulated chord parameter.
    double parameter = 0.0;
    for (std::size_t i = 0; i < kWave.size(); ++i) {
        if (i > 0)
            parameter += GeoVec3Distance(kWave[i], kWave[i - 1]);
        EXPECT_POINTS_WITHIN(spline.PointAt(parameter), kWave[i], 1e-9) << i;
    }
}

TEST(GeoSplineInterpolating, PointLimits) {
    // This construction takes at most 2047 points, one fewer than the quadratic one.
    EXPECT_TRUE(GeoSegMakeInterpolatingSpline(ManyPoints(2047)).IsValid());
    EXPECT_EQ(GeoSegMakeInterpolatingSpline(ManyPoints(2048)).CurveType(), CURVE_VOID);
    EXPECT_EQ(GeoSegMakeInterpolatingSpline(ManyPoints(2049)).CurveType(), CURVE_VOID);
    EXPECT_EQ(GeoSegMakeInterpolatingSpline(ManyPoints(1)).CurveType(), CURVE_VOID);
    // 2048 input points of which one repeats leave 2047: a spline.
    std::vector<GeoVec3> repeated = ManyPoints(2047);
    // The copy goes in directly behind its original at index 4, so it is a near duplicate of its
    // neighbour. The limit therefore counts retained points, not input points.
    repeated.insert(repeated.begin() + 5, repeated[4]);
    EXPECT_TRUE(GeoSegMakeInterpolatingSpline(repeated).IsValid());
}
