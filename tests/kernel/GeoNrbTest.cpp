// Tests of the NURBS curve GeoNrb: the basis function against the textbook recursion, rational
// evaluation, knot normalisation, reversal, closedness, planarity, and the refusal of data that
// is not well formed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "kernel/GeoNrb.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// The Cox-de Boor definition, recursively, with 0/0 taken as 0 and the half-open spans of the
// textbook; the last knot itself is excluded from every span.
double TextbookBasis(const std::vector<double>& k, int p, double u, int i) {
    // The base case is 1 on span i alone. A doubled knot makes an empty span that no u can match.
    if (p == 0)
        return (k[i] <= u && u < k[i + 1]) ? 1.0 : 0.0;
    double value = 0.0;
    // Knots never decrease, so a denominator is either positive or zero. Skipping the zero case is
    // the 0/0 = 0 rule, and it arises wherever knots repeat, as in 0, 0, 0, 0.
    if (k[i + p] > k[i])
        value += (u - k[i]) / (k[i + p] - k[i]) * TextbookBasis(k, p - 1, u, i);
    if (k[i + p + 1] > k[i + 1])
        value += (k[i + p + 1] - u) / (k[i + p + 1] - k[i + 1]) * TextbookBasis(k, p - 1, u, i + 1);
    return value;
}

// A symmetric arch whose end points lie on the X axis. A quadratic with these three points and
// clamped knots is a single Bezier piece.
const std::vector<GeoVec3> kArchPoints{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};

GeoNrb Arch(std::vector<double> weights = {1, 1, 1}, std::vector<double> knots = {0, 0, 0, 1, 1, 1}) {
    // Three points of degree 2 need 3 + 2 + 1 = 6 knots. The curve parameter runs from 0 to 100
    // while the knot parameter u runs from 0 to 1.
    return GeoNrb(2, kArchPoints, weights, knots);
}

} // namespace

// ---- Basis function ----------------------------------------------------------------------------

TEST(GeoNrbBasis, AgreesWithTheTextbookRecursionAndSumsToOne) {
    const std::vector<double> knots{0, 0, 0, 0, 0.2, 0.5, 0.5, 0.8, 1, 1, 1, 1}; // cubic, a double knot
    const int degree = 3;
    // Twelve knots of degree 3 leave 12 - 3 - 1 = 8 functions.
    const int count = static_cast<int>(knots.size()) - degree - 1;
    // The values include the knots 0.2, 0.5 and 0.8, where choosing the wrong neighbouring span
    // would show. The value 1.0 is left out because the half-open recursion gives 0 for every
    // function there.
    for (double u : {0.0, 0.1, 0.2, 0.35, 0.5, 0.61, 0.8, 0.95}) {
        SCOPED_TRACE(u);
        double sum = 0.0;
        for (int i = 0; i < count; ++i) {
            const double value = GeoNrbBasisFunction(knots, degree, u, i);
            EXPECT_NEAR(value, TextbookBasis(knots, degree, u, i), 1e-14) << "i = " << i;
            EXPECT_GE(value, 0.0);
            sum += value;
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
    }
    // At the last knot only the last function is 1.
    EXPECT_EQ(GeoNrbBasisFunction(knots, degree, 1.0, count - 1), 1.0);
    // Closing the last span on the right must favour a single function, otherwise the functions
    // would sum to more than 1 at the end.
    EXPECT_EQ(GeoNrbBasisFunction(knots, degree, 1.0, count - 2), 0.0);
}

// Function i of degree p reads the knots i to i + p + 1. With six knots and degree 2 the last
// usable index is 2; index 3 would read knot 6, and degree 7 from index 0 would read knot 8. Such
// requests must give 0 without touching the array.
TEST(GeoNrbBasis, IndicesOutsideTheKnotVectorGiveZero) {
    const std::vector<double> knots{0, 0, 0, 1, 1, 1};
    EXPECT_EQ(GeoNrbBasisFunction(knots, 2, 0.5, 3), 0.0);
    EXPECT_EQ(GeoNrbBasisFunction(knots, 2, 0.5, -1), 0.0);
    EXPECT_EQ(GeoNrbBasisFunction(knots, 7, 0.5, 0), 0.0);
    EXPECT_EQ(GeoNrbBasisFunction({}, 2, 0.5, 0), 0.0);
}

// ---- Evaluation --------------------------------------------------------------------------------

TEST(GeoNrbEvaluate, QuadraticWithUnitWeightsIsTheBezierArch) {
    const GeoNrb arch = Arch();
    // The test stops here if the curve is refused, because a refused curve evaluates to the origin
    // everywhere and the cases would fail for a misleading reason.
    ASSERT_TRUE(arch.IsValid());
    struct Case {
        double t;
        GeoVec3 expected;
        const char* why;
    } cases[] = {
        {0.0, {0, 0, 0}, "start"},
        {50.0, {1, 0.5, 0}, "u = 1/2 of the Bezier (1/4, 1/2, 1/4)"},
        {25.0, {0.5, 0.375, 0}, "u = 1/4: weights (9/16, 6/16, 1/16)"},
        {100.0, {2, 0, 0}, "end"},
        {150.0, {2, 0, 0}, "clamped beyond the end"},
        {-20.0, {0, 0, 0}, "clamped before the start"},
    };
    // At t = 50 the sum is (1, 1)/2 + (2, 0)/4 = (1, 0.5). Outside 0..100 the curve stands still
    // at its ends instead of running on as GeoKub does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_POINTS_WITHIN(arch.PointAt(c.t), c.expected, 1e-12);
    }
}

// Knots are moved to start at 0 and divided by their range, so 0..4 and 2..3 both become 0..1. The
// comparison can be exact because these subtractions and divisions leave no rounding.
TEST(GeoNrbEvaluate, KnotsAreNormalised) {
    const GeoNrb scaledKnots = Arch({1, 1, 1}, {0, 0, 0, 4, 4, 4});
    EXPECT_EQ(scaledKnots.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    const GeoNrb offsetKnots = Arch({1, 1, 1}, {2, 2, 2, 3, 3, 3});
    EXPECT_EQ(offsetKnots.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    for (double t : {10.0, 50.0, 90.0})
        EXPECT_POINTS_WITHIN(scaledKnots.PointAt(t), Arch().PointAt(t), 1e-15);
}

TEST(GeoNrbEvaluate, MiddleWeightPullsTheCurve) {
    // u = 1/2: basis (1/4, 1/2, 1/4), weighted (1/4, 1, 1/4), sum 3/2:
    // ((1, 1) + (2, 0) / 4) / (3/2) = (1, 2/3).
    const GeoNrb arch = Arch({1, 2, 1});
    // With unit weights this point would be (1, 1/2), so doubling the middle weight lifts it
    // towards (1, 1). By symmetry x stays at 1.
    EXPECT_POINTS_WITHIN(arch.PointAt(50.0), {1.0, 2.0 / 3.0, 0.0}, 1e-12);
}

TEST(GeoNrbEvaluate, TangentByDifferences) {
    const GeoNrb arch = Arch();
    // The end tangents follow the first and last legs of the control polygon. Beyond the ends the
    // curve stands still, so a difference there can use one side only and is less accurate, hence
    // 1e-5 against 1e-9 in the middle.
    EXPECT_POINTS_WITHIN(arch.TangentAt(0.0), GeoVec3Normalized({1, 1, 0}), 1e-5);
    EXPECT_POINTS_WITHIN(arch.TangentAt(50.0), {1, 0, 0}, 1e-9);
    EXPECT_POINTS_WITHIN(arch.TangentAt(100.0), GeoVec3Normalized({1, -1, 0}), 1e-5);
}

// ---- Parameterisation --------------------------------------------------------------------------

TEST(GeoNrbParameter, ReverseRetracesTheCurve) {
    // Reversal has to turn round the points, the weights and the knots together. The weights 0.5
    // and 2 and the lone inner knot 0.3 are unsymmetrical, so leaving out any of the three changes
    // the curve.
    const std::vector<GeoVec3> points{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {6, 1, 0}};
    const GeoNrb curve(3, points, std::vector<double>{1, 0.5, 2, 1, 1},
                       std::vector<double>{0, 0, 0, 0, 0.3, 1, 1, 1, 1});
    GeoNrb reversed = curve;
    reversed.Reverse();
    EXPECT_EQ(reversed.controlPoints.front(), points.back());
    // Each knot k becomes 1 - k and the order is turned round, so 0.3 becomes 0.7. The comparison
    // allows for the rounding of that subtraction.
    const std::vector<double> mirroredKnots{0, 0, 0, 0, 0.7, 1, 1, 1, 1};
    // The loop below indexes both arrays with one counter, so their sizes must agree first.
    ASSERT_EQ(reversed.knots.size(), mirroredKnots.size());
    for (std::size_t i = 0; i < mirroredKnots.size(); ++i)
        EXPECT_NEAR(reversed.knots[i], mirroredKnots[i], 1e-15) << "knot " << i;
    for (double t : {0.0, 12.0, 30.0, 50.0, 77.0, 100.0})
        EXPECT_POINTS_WITHIN(reversed.PointAt(-t), curve.PointAt(t), 1e-12) << "t = " << t;
}

TEST(GeoNrbParameter, ReversedSegmentRunsBackwards) {
    GeoNrb arch = Arch();
    // Moving the start to 100 puts the span at -100..0, and reversing turns that into 0..100.
    // Without the move the reversed span would be -100..0, and a segment from 0 to 100 would stand
    // still at one point.
    arch.MoveStartTo(100.0);
    arch.Reverse();
    const GeoSeg segment(0.0, 100.0, arch);
    EXPECT_POINTS_WITHIN(segment.StartPoint(), {2, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(segment.EndPoint(), {0, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(segment.PointAt(50.0), {1, 0.5, 0}, 1e-12);
}

// Closedness follows from the first and last control points being equal; the clamped knots make
// the curve start and end on them. The period is 100 although the knots were given as 0..3.
TEST(GeoNrbParameter, EqualEndPointsMakeTheCurveClosed) {
    const std::vector<GeoVec3> loop{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    const GeoNrb closed(2, loop, std::vector<double>(5, 1.0), std::vector<double>{0, 0, 0, 1, 2, 3, 3, 3});
    EXPECT_TRUE(closed.IsClosed());
    EXPECT_EQ(closed.Period(), 100.0);
    EXPECT_POINTS_WITHIN(closed.PointAt(100.0), closed.PointAt(0.0), 1e-12);
    EXPECT_FALSE(Arch().IsClosed());
}

// ---- Offsets, planes and transformations -------------------------------------------------------

// The curve lives on the span [-s, L - s] of 100 parameter units and is constant beyond it. A
// foot search over the whole unbounded curve (the practical range of +-14560) must still find
// the point on the arch, not an end where the curve merely stands still.
TEST(GeoNrbClosest, FootIsFoundOnTheSpanOfTheCurve) {
    for (double shift : {0.0, 30.0}) {
        SCOPED_TRACE(::testing::Message() << "start moved by " << shift);
        // The middle weight of 2 makes the curve truly rational, so its speed is uneven and the
        // foot cannot be had by simple proportion.
        GeoNrb arch = Arch({1, 2, 1});
        arch.MoveStartTo(shift);
        for (double t : {5.0, 37.0, 50.0, 81.0}) {
            // After the start has moved by 30 the span is -30..70, so the point formerly at t = 37
            // is now found at 7.
            const double onSpan = t - shift;
            const GeoVec3 point = arch.PointAt(onSpan);
            EXPECT_NEAR(arch.ClosestParameter(point), onSpan, 1e-6) << "t = " << t;
            EXPECT_LT(arch.DistanceTo(point), 1e-6) << "t = " << t;
        }
        // Beyond the end (2, 0, 0) the nearest curve point is that end.
        EXPECT_VEC_NEAR(arch.PointAt(arch.ClosestParameter({5.0, -1.0, 0.0})), {2.0, 0.0, 0.0}, 1e-9);
        // A range wholly beyond the span keeps its own parameter.
        EXPECT_EQ(arch.ClosestParameterInRange({1.0, 1.0, 0.0}, 150.0, 200.0, GeoFineTolerance()), 150.0);
    }
}

// The copy does not pass through the requested point: no offset is applied to a NURBS curve.
// Callers must not assume that the returned curve contains the point.
TEST(GeoNrbOffset, ParallelThroughPointIsAnUnchangedCopy) {
    const GeoNrb arch = Arch({1, 3, 1});
    const std::unique_ptr<GeoKrv> copy = arch.ParallelThroughPoint({5, 5, 5});
    // The type code is checked before the static_cast, which would be undefined behaviour on
    // another curve type.
    ASSERT_EQ(copy->TypeCode(), CURVE_NURBS);
    const auto& nurbs = static_cast<const GeoNrb&>(*copy);
    EXPECT_EQ(nurbs.degree, arch.degree);
    EXPECT_EQ(nurbs.controlPoints, arch.controlPoints);
    EXPECT_EQ(nurbs.weights, arch.weights);
    EXPECT_EQ(nurbs.knots, arch.knots);
    EXPECT_EQ(nurbs.parameterShift, arch.parameterShift);
}

// Every curve point is a weighted average of the control points with positive weights, so a flat
// polygon guarantees a flat curve. In the closed cases the first and last points coincide, so
// their chord gives no direction for finding the plane. Collinear points count as planar.
TEST(GeoNrbPlane, PlanarityOfTheControlPolygon) {
    const std::vector<double> knots5{0, 0, 0, 0.4, 0.6, 1, 1, 1};
    const std::vector<double> weights5(5, 1.0);
    struct Case {
        const char* name;
        std::vector<GeoVec3> points;
        bool planar;
    } cases[] = {
        {"flat", {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}}, true},
        {"one point lifted", {{0, 0, 0}, {1, 2, 0.5}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}}, false},
        {"closed and flat", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, true},
        {"closed and bent", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 3}, {0, 0, 0}}, false},
        {"straight", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoNrb curve(2, c.points, weights5, knots5);
        EXPECT_EQ(curve.IsPlanar(), c.planar);
    }
    EXPECT_TRUE(Arch().IsPlanar());
    EXPECT_TRUE(Arch().LiesInPlane(GeoPlaneFromPointNormal({0, 0, 0}, gUnitZ)));
    // The plane y = 0 holds both end points but not the middle control point (1, 1, 0).
    EXPECT_FALSE(Arch().LiesInPlane(GeoPlaneFromPointNormal({0, 0, 0}, gUnitY)));
}

// Rational curves follow their control points under rotation, translation and scaling because the
// weighted basis is divided by its sum. Weights and knots stay as they are, so equal parameters
// must give corresponding points.
TEST(GeoNrbTransform, TransformsMoveTheControlPoints) {
    const GeoNrb base = Arch({1, 2, 1});
    GeoNrb turned = base;
    turned.RotateAboutZ(0.5);
    // The translation comes after the rotation, so the expected value adds it last as well;
    // swapped, the translation itself would be turned by 0.5.
    turned.Translate({1, 2, 3});
    GeoNrb scaled = base;
    scaled.ScaleAbout({1, 1, 1}, -2.0);
    for (double t : {0.0, 30.0, 64.0, 100.0}) {
        SCOPED_TRACE(t);
        EXPECT_POINTS_WITHIN(turned.PointAt(t), GeoVec3RotatedXY(base.PointAt(t), 0.5) + GeoVec3{1, 2, 3},
                             1e-12);
        GeoVec3 image = base.PointAt(t);
        EXPECT_POINTS_WITHIN(scaled.PointAt(t), GeoVec3ScaleAbout(image, -2.0, {1, 1, 1}), 1e-12);
    }
}

// ---- Data that is not well formed --------------------------------------------------------------

TEST(GeoNrbMalformed, RefusesDataThatIsNotWellFormed) {
    // Every comparison with a NaN is false, so a check that merely looks for a knot smaller than
    // its predecessor would let this one through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row breaks one rule where it can. The degree rows keep the knot count right for their
    // degree, for example 3 + 0 + 1 = 4 for degree zero and 3 + 3 + 1 = 7 for degree 3, so the
    // knot count cannot be what refuses them. Equal knots fail because their range is 0 and
    // normalising would divide by it.
    struct Case {
        const char* name;
        int degree;
        std::vector<GeoVec3> points;
        std::vector<double> weights;
        std::vector<double> knots;
    } cases[] = {
        {"one knot short", 2, kArchPoints, {1, 1, 1}, {0, 0, 0, 1, 1}},
        {"one knot too many", 2, kArchPoints, {1, 1, 1}, {0, 0, 0, 0.5, 1, 1, 1}},
        {"no knots", 2, kArchPoints, {1, 1, 1}, {}},
        {"decreasing knots", 2, kArchPoints, {1, 1, 1}, {0, 0, 1, 0.5, 1, 1}},
        {"all knots equal", 2, kArchPoints, {1, 1, 1}, {2, 2, 2, 2, 2, 2}},
        {"knot not a number", 2, kArchPoints, {1, 1, 1}, {0, 0, 0, nan, 1, 1}},
        {"zero weight", 2, kArchPoints, {1, 0, 1}, {0, 0, 0, 1, 1, 1}},
        {"negative weight", 2, kArchPoints, {1, 1, -1}, {0, 0, 0, 1, 1, 1}},
        {"weight missing", 2, kArchPoints, {1, 1}, {0, 0, 0, 1, 1, 1}},
        {"degree zero", 0, kArchPoints, {1, 1, 1}, {0, 0.5, 0.7, 1}},
        {"negative degree", -1, kArchPoints, {1, 1, 1}, {0, 0.5, 1}},
        {"too few points for the degree", 3, kArchPoints, {1, 1, 1}, {0, 0, 0, 0, 1, 1, 1}},
        {"no control points", 2, {}, {}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Construction itself must not fail on such data. The refusal shows in the queries: not
        // well formed, not valid, not closed, and every point at the origin.
        const GeoNrb curve(c.degree, c.points, c.weights, c.knots);
        EXPECT_FALSE(curve.IsWellFormed());
        EXPECT_FALSE(curve.IsValid());
        EXPECT_FALSE(curve.IsClosed());
        for (double t : {-10.0, 0.0, 33.0, 100.0, 200.0})
            EXPECT_EQ(curve.PointAt(t), gOrigin);
        // Reversal and copies of the refused data stay within their arrays too.
        GeoNrb reversed = curve;
        reversed.Reverse();
        EXPECT_EQ(reversed.PointAt(50.0), gOrigin);
        // A segment takes over the refusal of the curve it is cut from, although its own limits
        // are fine.
        EXPECT_FALSE(GeoSeg(0.0, 100.0, curve).IsValid());
    }
    EXPECT_FALSE(GeoNrb().IsValid());
}

TEST(GeoNrbMalformed, WellFormedUnclampedKnotsAreAccepted) {
    // A uniform knot vector: the curve is valid and starts and ends at its end control points.
    const GeoNrb curve(2, kArchPoints, std::vector<double>{1, 1, 1}, std::vector<double>{0, 1, 2, 3, 4, 5});
    // Six knots fit three points of degree 2, and they increase throughout; repeated end knots are
    // not required. Normalised, they become 0, 0.2, 0.4, 0.6, 0.8, 1.
    EXPECT_TRUE(curve.IsValid());
    EXPECT_POINTS_WITHIN(curve.PointAt(0.0), kArchPoints.front(), 1e-12);
    EXPECT_POINTS_WITHIN(curve.PointAt(100.0), kArchPoints.back(), 1e-12);
    // The middle is 2.5 on the given knots, where the three functions are 1/8, 3/4 and 1/8. This
    // gives x = 3/4 + 2/8 = 1 and y = 3/4, higher than the 1/2 of the clamped arch.
    EXPECT_POINTS_WITHIN(curve.PointAt(50.0), {1, 0.75, 0}, 1e-12);
}
