// Tests of the vector record, the tolerance conventions and the numeric and vector functions.
#include "kernel/GeoVec3.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The braces in the return statement fix the order of the draws as x, y, z, so one generator state
// gives one vector. The standard does not fix the algorithm of the distribution, so another
// standard library may produce other samples from the same seed.
GeoVec3 RandomVec(std::mt19937& rng, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

} // namespace

// ---- Scalar functions ----------------------------------------------------------------------

TEST(GeoAngleOf, FollowsAtan2ExceptForAVanishingX) {
    struct Row {
        const char* name;
        double y, x, expected;
    };
    // The rows sit in pairs on both sides of each threshold: x = 1e-17 counts as 0 while 2e-16
    // goes to atan2. When x counts as 0 the result is one of 0, pi/2 and 3pi/2, so straight down
    // lies outside the usual range (-pi, pi].
    const Row rows[] = {
        {"straight down, x exactly 0, gives 3pi/2 not -pi/2", -1.0, 0.0, 1.5 * kPi},
        {"straight up, x exactly 0", 1.0, 0.0, 0.5 * kPi},
        {"x below the angle floor 1e-16 counts as 0", -1.0, 1e-17, 1.5 * kPi},
        {"y below the fine tolerance with x 0 gives 0", 1e-7, 0.0, 0.0},
        {"origin gives 0", 0.0, 0.0, 0.0},
        {"slightly right of straight down is atan2, negative", -1.0, 1e-3, std::atan2(-1.0, 1e-3)},
        {"x just above the angle floor is atan2", 1.0, 2e-16, std::atan2(1.0, 2e-16)},
        {"third quadrant stays negative", -1.0, -1.0, -0.75 * kPi},
        {"negative x axis is +pi", 0.0, -1.0, kPi},
        {"negative x axis with y = -0 is still +pi, inside (-pi, pi]", -0.0, -1.0, kPi},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(GeoAngleOf(row.y, row.x), row.expected);
    }
    // This shows the jump next to straight down: x = 0 gives 3pi/2, while x = 1e-3 gives about
    // -pi/2 + 0.001, almost a full turn less. Callers that compare angles across this direction
    // must allow for it.
    EXPECT_NEAR(GeoAngleOf(-1.0, 1e-3), -0.5 * kPi, 1.1e-3);
}

TEST(GeoAngleOf, ThresholdsFollowTheTolerance) {
    GeoToleranceScope scope(1.0); // angle floor 1e-12, fine tolerance 0.01
    // Under the default floor of 1e-16 this x would go to atan2 and give about -pi/2. The raised
    // floor of 1e-12 makes it count as 0.
    EXPECT_DOUBLE_EQ(GeoAngleOf(-1.0, 1e-13), 1.5 * kPi);
    // With x equal to 0, y is measured against the fine tolerance: 0.005 is below 0.01 and gives
    // 0, while 0.02 in the next check is a real upward direction.
    EXPECT_DOUBLE_EQ(GeoAngleOf(0.005, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(GeoAngleOf(0.02, 0.0), 0.5 * kPi);
}

TEST(GeoSign, ZeroCountsAsNegative) {
    // The result has only two values, so a caller cannot recognise zero from it. No tolerance is
    // applied either: 1e-300 already counts as positive.
    EXPECT_EQ(GeoSign(0.0), -1);
    EXPECT_EQ(GeoSign(-0.0), -1);
    EXPECT_EQ(GeoSign(1e-300), 1);
    EXPECT_EQ(GeoSign(-3.0), -1);
}

// Unlike GeoSign this function has three results, with 0 for the whole band around zero.
TEST(GeoSignTol, ValuesWithinTheFineToleranceAreZero) {
    struct Row {
        const char* name;
        double x;
        int expected;
    };
    const Row rows[] = {
        {"-5e-7 is inside the fine tolerance 1e-6", -5e-7, 0},
        {"+5e-7 likewise", 5e-7, 0},
        {"-2e-6 is outside", -2e-6, -1},
        {"+2e-6 is outside", 2e-6, 1},
        {"zero", 0.0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoSignTol(row.x), row.expected);
    }
}

TEST(GeoScalarTests, ComparisonsAreStrict) {
    // Each boundary is exactly representable, so strictness is what decides.
    EXPECT_FALSE(GeoAbsBelow(-2.0, 2.0));
    EXPECT_TRUE(GeoAbsBelow(-1.5, 2.0));
    // A gap of exactly the limit is neither nearly equal nor different: GeoNearlyEqual and
    // GeoDiffersBy are both false for 1.0 and 1.5 with 0.5. One must not be replaced by the
    // negation of the other.
    EXPECT_FALSE(GeoNearlyEqual(1.0, 1.5, 0.5));
    EXPECT_TRUE(GeoNearlyEqual(1.0, 1.25, 0.5));
    EXPECT_FALSE(GeoDiffersBy(1.0, 1.5, 0.5));
    EXPECT_TRUE(GeoDiffersBy(1.0, 1.75, 0.5));
    // Swapping the values changes nothing, since the size of the gap decides and not its sign.
    EXPECT_TRUE(GeoDiffersBy(1.75, 1.0, 0.5));
}

TEST(GeoDiffersAtDigits, ComparesAgainstOneUnitOfTheLastDigit) {
    // Two digits mean a unit of 0.01: a gap of 0.004 stays below it, one of 0.02 exceeds it.
    EXPECT_FALSE(GeoDiffersAtDigits(2, 1.004, 1.0));
    EXPECT_TRUE(GeoDiffersAtDigits(2, 1.02, 1.0));
    EXPECT_TRUE(GeoDiffersAtDigits(2, 1.0, 1.02));
    // Zero digits mean a unit of 1, so a gap of 0.5 is no difference.
    EXPECT_FALSE(GeoDiffersAtDigits(0, 1.5, 1.0));
    EXPECT_TRUE(GeoDiffersAtDigits(4, 1.0002, 1.0));
}

TEST(GeoAcosClamped, ClampsArgumentsOutsideTheUnitInterval) {
    // std::acos returns NaN outside [-1, 1]. Clamping first turns a cosine that rounding pushed
    // past 1 into the angle 0, and one below -1 into pi.
    EXPECT_EQ(GeoAcosClamped(1.0000001), 0.0);
    EXPECT_EQ(GeoAcosClamped(-1.5), kPi);
    EXPECT_DOUBLE_EQ(GeoAcosClamped(0.5), kPi / 3.0);
    EXPECT_DOUBLE_EQ(GeoAcosClamped(-1.0), kPi);
}

// ---- Lengths, normalisation and validity ---------------------------------------------------

TEST(GeoVec3Length, VectorsNotAboveTheLengthFloorHaveLengthZero) {
    // The length floor is 1e-8 at the default tolerance. Anything not above it reports exactly 0,
    // so callers can compare the length with 0 before dividing.
    EXPECT_EQ(GeoVec3Length({0.5e-8, 0.0, 0.0}), 0.0);
    EXPECT_DOUBLE_EQ(GeoVec3Length({2e-8, 0.0, 0.0}), 2e-8);
    EXPECT_DOUBLE_EQ(GeoVec3Length({3.0, -4.0, 12.0}), 13.0);
    GeoToleranceScope scope(0.01); // length floor 1e-6
    // The floor grows with the tolerance: 5e-7 would have a length by default, but lies below the
    // raised floor of 1e-6.
    EXPECT_EQ(GeoVec3Length({0.0, 5e-7, 0.0}), 0.0);
}

TEST(GeoVec3Normalized, LeavesVectorsAtTheLengthFloorUnchanged) {
    EXPECT_EQ(GeoVec3Normalized(gZeroVector), gZeroVector);
    const GeoVec3 tiny{1e-9, 0.0, 0.0};
    // A tiny vector comes back as it was, so the result of normalising is not guaranteed to have
    // length 1. Code that needs a true unit vector has to rule out short input itself.
    EXPECT_EQ(GeoVec3Normalized(tiny), tiny);
    EXPECT_VEC_NEAR(GeoVec3Normalized({0.0, 3.0, -4.0}), {0.0, 0.6, -0.8}, 1e-15);
    EXPECT_VEC_NEAR(GeoVec3Normalized({2e-8, 0.0, 0.0}), {1.0, 0.0, 0.0}, 1e-15);
}

TEST(GeoVec3IsValid, CoordinatesMustStayBelowNinetyMillion) {
    // The limit itself is already invalid, and it applies to each coordinate by its absolute
    // value.
    EXPECT_FALSE(GeoVec3IsValid({9e7, 0.0, 0.0}));
    EXPECT_FALSE(GeoVec3IsValid({0.0, 0.0, -9e7}));
    EXPECT_TRUE(GeoVec3IsValid({89999999.9, 0.0, 0.0}));
    EXPECT_TRUE(GeoVec3IsValid({0.0, -89999999.9, 0.0}));
    EXPECT_FALSE(GeoVec3IsValid(gUndefinedPoint));
    // Comparisons with NaN are false, so a check that only rejects values at or above the limit
    // would let NaN through. The check has to demand that each coordinate is below it.
    EXPECT_FALSE(GeoVec3IsValid({std::nan(""), 0.0, 0.0}));
}

// ---- Comparisons ---------------------------------------------------------------------------

TEST(GeoVec3Equal, CoarseAndFineComparisonsPerCoordinate) {
    struct Row {
        const char* name;
        GeoVec3 offset;
        bool equal, nearlyEqual;
    };
    // The coarse comparison allows 1e-4 per coordinate, the fine one 1e-6. In the last row the
    // distance is about 1.56e-4, so a comparison by distance would call the points different.
    const Row rows[] = {
        {"0.9e-4 apart in x: within gTolerance, not within the fine tolerance", {0.9e-4, 0, 0}, true, false},
        {"1.1e-4 apart in z", {0, 0, 1.1e-4}, false, false},
        {"0.9e-6 apart in y", {0, 0.9e-6, 0}, true, true},
        {"0.9e-4 in every coordinate: compared per coordinate, not by distance",
         {0.9e-4, -0.9e-4, 0.9e-4},
         true,
         false},
    };
    const GeoVec3 base{10.0, -20.0, 5.0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoVec3Equal(base, base + row.offset), row.equal);
        EXPECT_EQ(GeoVec3NearlyEqual(base, base + row.offset), row.nearlyEqual);
        // The arguments are swapped to show that the order of the two points has no influence.
        EXPECT_EQ(GeoVec3Equal(base + row.offset, base), row.equal);
    }
}

TEST(GeoVec3IsParallel, SameOrOppositeWithinTheTolerance) {
    struct Row {
        const char* name;
        GeoVec3 a, b;
        bool expected;
    };
    // Both vectors are brought to unit length before they are compared, so only direction counts.
    // The last row differs by merely 0.001 in one coordinate, yet that turns it by about 2.4e-4,
    // more than the tolerance allows. Because a zero vector passes as parallel to anything,
    // callers that need a real direction must check the length separately.
    const Row rows[] = {
        {"opposite", {1, 0, 0}, {-1, 0, 0}, true},
        {"different lengths", {2, 0, 0}, {0.001, 0, 0}, true},
        {"angle about 2e-4 exceeds gTolerance", {1, 0, 0}, {1, 2e-4, 0}, false},
        {"angle about 0.5e-4 is within gTolerance", {1, 0, 0}, {1, 0.5e-4, 0}, true},
        {"the zero vector is parallel to every vector", {1, 0, 0}, {0, 0, 0}, true},
        {"a vector below the length floor is not normalised, so it counts as zero",
         {1e-9, 0, 0},
         {0, 1, 0},
         true},
        {"perpendicular", {1, 0, 0}, {0, 0, 1}, false},
        {"skew direction in space", {1, 1, 1}, {-2, -2, -2.001}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoVec3IsParallel(row.a, row.b), row.expected);
        EXPECT_EQ(GeoVec3IsParallel(row.b, row.a), row.expected);
    }
}

TEST(GeoPointsCollinear, ComparesTheTwoStepDirections) {
    EXPECT_TRUE(GeoPointsCollinear({0, 0, 0}, {1, 1, 0}, {5, 5, 0}));
    EXPECT_TRUE(GeoPointsCollinear({0, 0, 0}, {5, 5, 0}, {1, 1, 0})); // turning back is collinear
    // The steps are (1, 1, 0) and (1, 1.01, 0), about 0.005 apart in angle and well beyond the
    // tolerance. The step from the second to the third point is what counts, not the one from the
    // first to the third.
    EXPECT_FALSE(GeoPointsCollinear({0, 0, 0}, {1, 1, 0}, {2, 2.01, 0}));
    EXPECT_TRUE(GeoPointsCollinear({1, 2, 3}, {1, 2, 3}, {7, 0, 0})); // a repeated point
}

TEST(GeoVec3AngleBetween, RangesAndDegenerateVectors) {
    // The dot product with the zero vector is 0, and acos of 0 is pi/2, so a missing direction
    // reads as a right angle and not as an error.
    EXPECT_DOUBLE_EQ(GeoVec3AngleBetween({1, 0, 0}, gZeroVector), 0.5 * kPi);
    EXPECT_DOUBLE_EQ(GeoVec3AngleBetween({1, 0, 0}, {-3, 0, 0}), kPi);
    EXPECT_DOUBLE_EQ(GeoVec3AngleBetween({2, 0, 0}, {1, 1, 0}), 0.25 * kPi);
    // VecAngleBetween treats its arguments as undirected lines and folds the angle into [0, pi/2]:
    // opposite vectors give 0, and the 3pi/4 between (1, 0, 0) and (-1, 1, 0) becomes pi/4.
    EXPECT_DOUBLE_EQ(VecAngleBetween({1, 0, 0}, {-1, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(VecAngleBetween({1, 0, 0}, {-1, 1, 0}), 0.25 * kPi);
    EXPECT_DOUBLE_EQ(VecAngleBetween({0, 0, 1}, {1, 0, 0}), 0.5 * kPi);
}

TEST(GeoVec3AngleBetween, AVectorWithItselfGivesZeroNotNaN) {
    // The dot product of a normalised vector with itself may round just above 1.
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        const GeoVec3 v = RandomVec(rng, 1000.0);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const double same = GeoVec3AngleBetween(v, v);
        const double lineAngle = VecAngleBetween(v, -v);
        ASSERT_FALSE(std::isnan(same));
        ASSERT_FALSE(std::isnan(lineAngle));
        // The bound cannot be near machine precision. Close to a cosine of 1, acos turns an error
        // e into an angle of about sqrt(2e), so a rounding error of 2e-16 already gives about
        // 2e-8.
        EXPECT_LT(same, 1e-7);
        EXPECT_LT(lineAngle, 1e-7);
        EXPECT_NEAR(GeoVec3AngleBetween(v, -v), kPi, 1e-7);
    }
}

TEST(GeoVec3PickNearer, TiesGoToTheFirstCandidateAndTheReferenceIsOverwritten) {
    GeoVec3 reference{0, 0, 0};
    const GeoVec3 a{1, 0, 0};
    const GeoVec3 b{0, -1, 0};
    // Both candidates are at distance 1, and the first one wins.
    EXPECT_EQ(GeoVec3PickNearer(reference, a, b), a);
    // The reference is input and output at once: it moves to the chosen point, so the next call
    // measures from there.
    EXPECT_EQ(reference, a);

    // Without this reset the reference would still be a, which would then win at distance 0.
    reference = {0, 0, 0};
    const GeoVec3 nearer{0, 0.5, 0};
    EXPECT_EQ(GeoVec3PickNearer(reference, a, nearer), nearer);
    EXPECT_EQ(reference, nearer);
}

TEST(GeoVec3OnPlane, UsesTheFineTolerance) {
    const GeoPlane plane{{1, 2, 3}, {0, 0, 1}};
    // The plane is z = 3, so the point is 0.5e-6 away and inside the fine tolerance of 1e-6. The
    // large x and y do not matter.
    EXPECT_TRUE(GeoVec3OnPlane({50, -7, 3.0 + 0.5e-6}, plane));
    EXPECT_FALSE(GeoVec3OnPlane({50, -7, 3.0 - 2e-6}, plane));
    // The normal is brought to unit length so that its dot product with a point is a true
    // distance. The second point below is then 0.01 / sqrt(2), about 0.007, off the plane.
    const GeoPlane tilted{{0, 0, 0}, GeoVec3Normalized({1, 1, 0})};
    EXPECT_TRUE(GeoVec3OnPlane({3, -3, 9}, tilted));
    EXPECT_FALSE(GeoVec3OnPlane({3, -2.99, 9}, tilted));
}

// ---- Arithmetic with a geometric meaning ---------------------------------------------------

TEST(GeoVec3Cross, IsRightHandedAndAntiCommutative) {
    EXPECT_EQ(GeoVec3Cross(gUnitX, gUnitY), gUnitZ);
    EXPECT_EQ(GeoVec3Cross(gUnitY, gUnitZ), gUnitX);
    EXPECT_EQ(GeoVec3Cross(gUnitZ, gUnitX), gUnitY);
    const GeoVec3 a{1, 2, 3};
    const GeoVec3 b{-4, 0.5, 7};
    const GeoVec3 c = GeoVec3Cross(a, b);
    EXPECT_EQ(GeoVec3Cross(b, a), -c);
    // The cross product is (12.5, -19, 8.5). These numbers and their products are exact in binary,
    // so the dot products come out as exactly 0 and need no tolerance.
    EXPECT_DOUBLE_EQ(GeoVec3Dot(c, a), 0.0);
    EXPECT_DOUBLE_EQ(GeoVec3Dot(c, b), 0.0);
}

TEST(GeoVec3Lerp, ReachesBothEndsAndTheMidpoint) {
    const GeoVec3 a{1, -2, 3};
    const GeoVec3 b{5, 6, -7};
    // The parameter stands between the two points: 0 gives the left one and 1 the right one.
    EXPECT_EQ(GeoVec3Lerp(a, 0.0, b), a);
    EXPECT_EQ(GeoVec3Lerp(a, 1.0, b), b);
    EXPECT_EQ(GeoVec3Lerp(a, 0.5, b), GeoVec3Midpoint(a, b));
    EXPECT_EQ(GeoVec3Midpoint(a, b), GeoVec3(3, 2, -2));
    // The parameter is not clamped. At 2 the result lies as far beyond b as b is from a: (1, -2,
    // 3) + 2 * (4, 8, -10).
    EXPECT_EQ(GeoVec3Lerp(a, 2.0, b), GeoVec3(9, 14, -17));
}

TEST(GeoVec3Distance, IsTheEuclideanDistance) {
    EXPECT_DOUBLE_EQ(GeoVec3Distance({1, 1, 1}, {4, 5, 13}), 13.0);
    EXPECT_DOUBLE_EQ(GeoVec3DistanceSquared({1, 1, 1}, {4, 5, 13}), 169.0);
}

TEST(GeoVec3FromAngle, PointsAlongTheAngleInTheXYPlane) {
    EXPECT_VEC_NEAR(GeoVec3FromAngle(0.5 * kPi), {0, 1, 0}, 1e-15);
    EXPECT_VEC_NEAR(GeoVec3FromAngle(kPi / 3.0), {0.5, std::sqrt(3.0) / 2.0, 0}, 1e-15);
    // The round trip works because 2.0 lies inside (-pi, pi]. An angle outside that range would
    // come back shifted by a full turn.
    EXPECT_DOUBLE_EQ(GeoVec3AngleXY(GeoVec3FromAngle(2.0)), 2.0);
    // The z coordinate is ignored, and straight down follows the rule of GeoAngleOf with 3pi/2
    // instead of -pi/2.
    EXPECT_DOUBLE_EQ(GeoVec3AngleXY({0, -2, 5}), 1.5 * kPi);
    EXPECT_EQ(GeoVec3FromVec2f(GVec2f{1.5f, -2.25f}), GeoVec3(1.5, -2.25, 0.0));
}

// ---- Transformations of points ---------------------------------------------------------------

TEST(GeoVec3PointTransforms, KnownImages) {
    GeoVec3 p{3, 5, 7};
    // The offset from the centre (1, 1, 1) is (2, 4, 6). Doubled and added back it gives (5, 9,
    // 13).
    EXPECT_EQ(GeoVec3ScaleAbout(p, 2.0, {1, 1, 1}), GeoVec3(5, 9, 13));
    p = {3, 5, 7};
    EXPECT_EQ(GeoVec3MirrorAtPoint(p, {1, 1, 1}), GeoVec3(-1, -3, -5));

    p = {1, 2, 3};
    // The mirror plane is z = 1, so z = 3 lands at 2 * 1 - 3 = -1. The point is changed in place.
    GeoVec3MirrorInPlane(p, GeoPlane{{0, 0, 1}, {0, 0, 1}});
    EXPECT_VEC_NEAR(p, {1, 2, -1}, 1e-15);

    // The direction is given with length sqrt(2), so the expected images hold only if that length
    // drops out of the reflection.
    const GeoGrd diagonal(gOrigin, {1, 1, 0});
    p = {1, 0, 0};
    GeoVec3MirrorAtLine(p, diagonal);
    EXPECT_VEC_NEAR(p, {0, 1, 0}, 1e-15);
    p = {1, 0, 2}; // out of the plane: the half-turn about the line also flips z
    GeoVec3MirrorAtLine(p, diagonal);
    EXPECT_VEC_NEAR(p, {0, 1, -2}, 1e-15);
}

TEST(GeoVec3RotateAboutAxis, TurnsCounterClockwiseSeenFromTheTipOfTheDirection) {
    GeoVec3 p{2, 0, 5};
    // The point is 1 away from the axis in +X. A quarter turn moves that offset to +Y, while the
    // height along the axis stays 5.
    GeoVec3RotateAboutAxis(p, 0.5 * kPi, GeoGrd({1, 0, 0}, {0, 0, 1}));
    EXPECT_VEC_NEAR(p, {1, 1, 5}, 1e-14);
    p = {2, 0, 5};
    // Reversing the axis direction reverses the turn, so the same angle now leads to -Y.
    GeoVec3RotateAboutAxis(p, 0.5 * kPi, GeoGrd({1, 0, 0}, {0, 0, -1}));
    EXPECT_VEC_NEAR(p, {1, -1, 5}, 1e-14);
    p = {1, 7, 0}; // a point on the axis stays
    GeoVec3RotateAboutAxis(p, 1.0, GeoGrd({1, 0, 0}, {0, 1, 0}));
    EXPECT_VEC_NEAR(p, {1, 7, 0}, 1e-14);
}

// The coordinate rotations agree with the general rotation about the coordinate axes, which
// fixes their sign conventions independently of their own formulas.
TEST(GeoVec3RotateAboutAxis, CoordinateRotationsAgreeWithTheGeneralRotation) {
    const unsigned seed = 7301;
    std::mt19937 rng(seed);
    // The range goes beyond a full turn of about 6.28 in both directions, so the angles need not
    // be reduced beforehand.
    std::uniform_real_distribution<double> angles(-7.0, 7.0);
    const GeoGrd axisX(gOrigin, gUnitX), axisY(gOrigin, gUnitY), axisZ(gOrigin, gUnitZ);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoVec3 p = RandomVec(rng, 100.0);
        const double a = angles(rng);
        GeoVec3 general = p, special = p;
        GeoVec3RotateAboutAxis(general, a, axisX);
        EXPECT_VEC_NEAR(GeoVec3RotateAboutX(special, a), general, 1e-11);
        // Both copies are set back to p, since the rotation about the axis has changed its
        // argument in place.
        general = special = p;
        GeoVec3RotateAboutAxis(general, a, axisY);
        EXPECT_VEC_NEAR(GeoVec3RotateAboutY(special, a), general, 1e-11);
        general = special = p;
        GeoVec3RotateAboutAxis(general, a, axisZ);
        EXPECT_VEC_NEAR(GeoVec3RotateXY(special, a), general, 1e-11);
        // Here p is const, so this variant has to return a turned copy and leave its argument
        // alone.
        EXPECT_VEC_NEAR(GeoVec3RotatedXY(p, a), general, 1e-11);
    }
}

TEST(GeoVec3RotateAboutAxis, KeepsDistancesAndUndoesWithTheOppositeAngle) {
    const unsigned seed = 99;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> angles(-7.0, 7.0);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoGrd axis(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        const GeoVec3 p = RandomVec(rng, 50.0);
        const double a = angles(rng);
        GeoVec3 q = p;
        GeoVec3RotateAboutAxis(q, a, axis);
        // The length of the cross product is the distance to the axis times the length of the
        // direction. The same axis is used before and after the turn, so that factor does not
        // affect the comparison.
        const auto distanceToAxis = [&axis](const GeoVec3& point) {
            return std::sqrt(
                GeoVec3DistanceSquared(GeoVec3Cross(point - axis.origin, axis.direction), gOrigin));
        };
        EXPECT_NEAR(distanceToAxis(q), distanceToAxis(p), 1e-9);
        // This is the position along the axis. Together with the distance it confines the turned
        // point to the right circle, but does not say how far it has turned.
        EXPECT_NEAR(GeoVec3Dot(q - axis.origin, axis.direction), GeoVec3Dot(p - axis.origin, axis.direction),
                    1e-9);
        GeoVec3RotateAboutAxis(q, -a, axis);
        EXPECT_VEC_NEAR(q, p, 1e-9);

        // A direction turns like the difference of two turned points.
        GeoVec3 v = RandomVec(rng, 5.0);
        // Turning both ends and subtracting cancels the position of the axis, which gives a
        // reference for the direction rotation that does not rely on its own formula.
        GeoVec3 tail = p, head = p + v;
        GeoVec3RotateAboutAxis(tail, a, axis);
        GeoVec3RotateAboutAxis(head, a, axis);
        GeoVec3RotateDirAboutAxis(v, a, axis);
        EXPECT_VEC_NEAR(v, head - tail, 1e-9);
    }
}

// ---- Transformations of directions -----------------------------------------------------------

TEST(GeoVec3DirectionTransforms, IgnorePositions) {
    GeoVec3 v{1, 2, 3};
    // The centre is far away on purpose: if the position entered the result, it would not be the
    // plain negated vector.
    EXPECT_EQ(GeoVec3DirMirrorAtPoint(v, {100, 100, 100}), GeoVec3(-1, -2, -3));

    v = {1, 1, 1};
    // The component along the line stays and the two across it change sign, as in a half-turn
    // about the line.
    GeoVec3DirMirrorAtLine(v, GeoGrd({5, 5, 5}, {1, 0, 0}));
    EXPECT_VEC_NEAR(v, {1, -1, -1}, 1e-15);

    v = {1, 1, 1};
    GeoVec3DirMirrorInPlane(v, GeoPlane{{9, 9, 9}, {0, 0, 1}});
    EXPECT_VEC_NEAR(v, {1, 1, -1}, 1e-15);

    v = {1, 0, 4};
    // A quarter turn about Z takes (1, 0) to (0, 1) and keeps the 4 along the axis. An axis
    // through (7, 7, 7) would move a point differently, but not a direction.
    GeoVec3RotateDirAboutAxis(v, 0.5 * kPi, GeoGrd({7, 7, 7}, {0, 0, 1}));
    EXPECT_VEC_NEAR(v, {0, 1, 4}, 1e-15);
}

// ---- Frame conversions ---------------------------------------------------------------------

TEST(GeoVec3FrameConversions, LocalAndGlobalAreInverseForAnOrthonormalFrame) {
    GeoAxes frame;
    frame.origin = {10, -5, 2};
    frame.xAxis = GeoVec3Normalized({1, 1, 0});
    frame.yAxis = GeoVec3Normalized({-1, 1, 0});
    frame.zAxis = gUnitZ;
    const GeoVec3 local{3, 4, 5};
    const GeoVec3 global = GeoVec3ToGlobal(local, frame);
    // The value is origin + 3x + 4y + 5z. With s = sqrt(0.5) the x parts are 3s - 4s = -s and the
    // y parts 3s + 4s = 7s, and z is 2 + 5 = 7.
    EXPECT_VEC_NEAR(global, {10 - std::sqrt(0.5), -5 + 7 * std::sqrt(0.5), 7}, 1e-13);
    EXPECT_VEC_NEAR(GeoVec3ToLocal(global, frame), local, 1e-13);
    GeoVec3 inPlace = global;
    GeoVec3ToLocalInPlace(inPlace, frame);
    EXPECT_VEC_NEAR(inPlace, local, 1e-13);

    // Directions ignore the origin.
    EXPECT_VEC_NEAR(GeoVec3DirToGlobal(local, frame), global - frame.origin, 1e-13);
    EXPECT_VEC_NEAR(GeoVec3DirToLocal(global - frame.origin, frame), local, 1e-13);
}

TEST(GeoVec3FrameConversions, UseTheAxesAsTheyAre) {
    GeoAxes frame;
    frame.origin = {1, 1, 1};
    // These axes are neither of unit length nor right-handed. The conversions do not normalise
    // them, so the caller has to supply an orthonormal frame if the two directions are to undo
    // each other.
    frame.xAxis = {2, 0, 0};
    frame.yAxis = {0, 3, 0};
    frame.zAxis = {0, 0, -1};
    frame.mirrored = 1;
    EXPECT_EQ(GeoVec3ToGlobal({1, 1, 1}, frame), GeoVec3(3, 4, 0));
    // Conversion to local takes the dot product of the offset (2, 3, -1) with each axis, which
    // gives 4, 9 and 1. The point started as (1, 1, 1), so with stretched axes the round trip does
    // not return it.
    EXPECT_EQ(GeoVec3ToLocal({3, 4, 0}, frame), GeoVec3(4, 9, 1));
    EXPECT_EQ(GeoVec3DirToGlobal({1, 1, 1}, frame), GeoVec3(2, 3, -1));
}
