// Tests of the corner operations between two picked segments: relief corner arc, chamfer with
// two lengths and fillet of a radius, including segments that do not reach each other.
#include "kernel/GeoSegCornerPick.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;
constexpr double kTol = 1e-6;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

GeoSeg SideA() {
    return GeoSegMakeLine(P(0, 0), P(10, 0));
}
GeoSeg SideB() {
    return GeoSegMakeLine(P(10, 0), P(10, 10));
}

::testing::AssertionResult SameDirection(const GeoVec3& a, const GeoVec3& b, double tol) {
    return GeoPointNear(GeoVec3Normalized(a), GeoVec3Normalized(b), tol);
}

// Saves and restores the settings of the corner tools.
class GeoSegCornerPick : public ::testing::Test {
protected:
    void TearDown() override {
        gCornerArcRadius = saved_[0];
        gChamferLength = saved_[1];
        gChamferSecondLength = saved_[2];
        gFilletRadius = saved_[3];
    }

private:
    double saved_[4] = {gCornerArcRadius, gChamferLength, gChamferSecondLength, gFilletRadius};
};

TEST(GeoSegCornerPickSettings, StartWithTheToolDefaults) {
    EXPECT_EQ(gCornerArcRadius, 5.0);
    EXPECT_EQ(gChamferLength, 1.0);
    EXPECT_EQ(gChamferSecondLength, 1.0);
    EXPECT_EQ(gFilletRadius, 5.0);
}

// ---- Corner arc ------------------------------------------------------------------------------

TEST_F(GeoSegCornerPick, CornerArcCutsBackToTheCircleThroughTheCorner) {
    gCornerArcRadius = 1.0;
    GeoSeg a = SideA();
    GeoSeg b = SideB();
    GeoVec3 pickA = P(4, 0);
    GeoVec3 pickB = P(10, 6);
    const GeoSeg arc = GeoSegMakeCornerArcBetween(a, pickA, b, pickB);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_NEAR(a.t0, 0.0, kTol);
    EXPECT_NEAR(a.t1, 10.0 - kSqrt2, kTol);
    EXPECT_VEC_NEAR(a.StartPoint(), P(0, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, kSqrt2), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(10, 10), kTol);
    EXPECT_LT(arc.DistanceTo(P(10, 0)), kTol);
    EXPECT_VEC_NEAR(pickA, P(10 - kSqrt2, 0), kTol);
    EXPECT_VEC_NEAR(pickB, P(10, kSqrt2), kTol);
    EXPECT_VEC_NEAR(arc.StartPoint(), pickA, kTol);
    EXPECT_VEC_NEAR(arc.EndPoint(), pickB, kTol);
    EXPECT_NEAR(arc.Radius(), 1.0, kTol);
}

TEST_F(GeoSegCornerPick, CornerArcKeepsThePickedPartsOfCrossingLines) {
    // Two lines crossing at (5, 5); the picks keep the left part of the horizontal line and
    // the upper part of the vertical one.
    gCornerArcRadius = 1.0;
    GeoSeg a = GeoSegMakeLine(P(0, 5), P(10, 5));
    GeoSeg b = GeoSegMakeLine(P(5, 0), P(5, 10));
    GeoVec3 pickA = P(2, 5);
    GeoVec3 pickB = P(5, 8);
    const GeoSeg arc = GeoSegMakeCornerArcBetween(a, pickA, b, pickB);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_VEC_NEAR(a.StartPoint(), P(0, 5), kTol);
    EXPECT_VEC_NEAR(a.EndPoint(), P(5 - kSqrt2, 5), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(5, 5 + kSqrt2), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(5, 10), kTol);
    EXPECT_VEC_NEAR(arc.Center(), P(5 - 1 / kSqrt2, 5 + 1 / kSqrt2), kTol);
}

// ---- Chamfer ---------------------------------------------------------------------------------

TEST_F(GeoSegCornerPick, ChamferLengthsAreDistancesFromTheOtherSegment) {
    gChamferLength = 2.0;
    gChamferSecondLength = 3.0;
    GeoSeg a = SideA();
    GeoSeg b = SideB();
    GeoVec3 pickA = P(4, 0);
    GeoVec3 pickB = P(10, 6);
    const GeoSeg line = GeoSegMakeChamferBetween(a, pickA, b, pickB);
    ASSERT_TRUE(line.IsValid());
    EXPECT_VEC_NEAR(pickA, P(8, 0), kTol);
    EXPECT_VEC_NEAR(pickB, P(10, 3), kTol);
    EXPECT_VEC_NEAR(line.StartPoint(), P(8, 0), kTol);
    EXPECT_VEC_NEAR(line.EndPoint(), P(10, 3), kTol);
    EXPECT_VEC_NEAR(a.StartPoint(), P(0, 0), kTol);
    EXPECT_VEC_NEAR(a.EndPoint(), P(8, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, 3), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(10, 10), kTol);
}

TEST_F(GeoSegCornerPick, ChamferOfAnObliqueCorner) {
    // The second line leaves (10, 0) at 45 degrees. The cut on a lies at the distance 1 from
    // b's carrier: on y = 0 that is 1 / sin 45 = sqrt 2 back from the corner. The cut on b lies
    // at the height 1 above a: sqrt 2 along b.
    gChamferLength = 1.0;
    gChamferSecondLength = 1.0;
    GeoSeg a = SideA();
    GeoSeg b = GeoSegMakeLine(P(10, 0), P(15, 5));
    GeoVec3 pickA = P(3, 0);
    GeoVec3 pickB = P(13, 3);
    const GeoSeg line = GeoSegMakeChamferBetween(a, pickA, b, pickB);
    ASSERT_TRUE(line.IsValid());
    EXPECT_VEC_NEAR(a.EndPoint(), P(10 - kSqrt2, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(11, 1), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(15, 5), kTol);
}

TEST_F(GeoSegCornerPick, ChamferBetweenSegmentsThatDoNotMeet) {
    // The first line stops short of the corner (10, 0): the cut at (9, 0) lies on its
    // extension, which the chamfer takes over; the second line is cut at (10, 1).
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(6, 0));
    GeoSeg b = GeoSegMakeLine(P(10, 0.5), P(10, 10));
    GeoVec3 pickA = P(3, 0);
    GeoVec3 pickB = P(10, 6);
    const GeoSeg line = GeoSegMakeChamferBetween(a, pickA, b, pickB);
    ASSERT_TRUE(line.IsValid());
    EXPECT_VEC_NEAR(line.StartPoint(), P(9, 0), kTol);
    EXPECT_VEC_NEAR(line.EndPoint(), P(10, 1), kTol);
    EXPECT_VEC_NEAR(a.StartPoint(), P(0, 0), kTol);
    EXPECT_VEC_NEAR(a.EndPoint(), P(9, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, 1), kTol);
}

// ---- Fillet ----------------------------------------------------------------------------------

TEST_F(GeoSegCornerPick, FilletOfARightAngle) {
    GeoSeg a = SideA();
    GeoSeg b = SideB();
    GeoVec3 pickA = P(5, 0);
    GeoVec3 pickB = P(10, 5);
    const GeoSeg arc = GeoSegMakeFilletRadius(a, pickA, b, pickB, 2.0);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_VEC_NEAR(arc.Center(), P(8, 2), kTol);
    EXPECT_NEAR(arc.Radius(), 2.0, kTol);
    EXPECT_VEC_NEAR(pickA, P(8, 0), kTol);
    EXPECT_VEC_NEAR(pickB, P(10, 2), kTol);
    EXPECT_NEAR(a.t0, 0.0, kTol);
    EXPECT_NEAR(a.t1, 8.0, kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, 2), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(10, 10), kTol);
    EXPECT_VEC_NEAR(arc.StartPoint(), P(8, 0), kTol);
    EXPECT_VEC_NEAR(arc.EndPoint(), P(10, 2), kTol);
    EXPECT_NEAR(arc.Length(), kPi, kTol);
    EXPECT_TRUE(SameDirection(arc.StartTangent(), P(1, 0), 1e-9));
}

TEST_F(GeoSegCornerPick, FilletReachesOverAGap) {
    // Neither line reaches the corner (10, 0); the fillet touches the first line's extension
    // at (8, 0), so the first line grows to meet the arc, and the second is kept whole.
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(6, 0));
    GeoSeg b = GeoSegMakeLine(P(10, 2), P(10, 10));
    GeoVec3 pickA = P(3, 0);
    GeoVec3 pickB = P(10, 6);
    const GeoSeg arc = GeoSegMakeFilletRadius(a, pickA, b, pickB, 2.0);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_VEC_NEAR(arc.Center(), P(8, 2), kTol);
    EXPECT_VEC_NEAR(a.StartPoint(), P(0, 0), kTol);
    EXPECT_VEC_NEAR(a.EndPoint(), P(8, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, 2), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(10, 10), kTol);
    EXPECT_VEC_NEAR(arc.EndPoint(), P(10, 2), kTol);
}

TEST_F(GeoSegCornerPick, FilletPickedBeyondTheCornerRunsBackwards) {
    // The first line is picked on its part beyond the crossing with the second: that part
    // remains and the arc leaves it against the line's direction.
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(20, 0));
    GeoSeg b = GeoSegMakeLine(P(10, -10), P(10, 10));
    GeoVec3 pickA = P(15, 0);
    GeoVec3 pickB = P(10, 5);
    const GeoSeg arc = GeoSegMakeFilletRadius(a, pickA, b, pickB, 2.0);
    ASSERT_TRUE(arc.IsValid());
    EXPECT_VEC_NEAR(arc.Center(), P(12, 2), kTol);
    EXPECT_VEC_NEAR(a.StartPoint(), P(12, 0), kTol);
    EXPECT_VEC_NEAR(a.EndPoint(), P(20, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, 2), kTol);
    EXPECT_VEC_NEAR(b.EndPoint(), P(10, 10), kTol);
    EXPECT_VEC_NEAR(arc.StartPoint(), P(12, 0), kTol);
    EXPECT_VEC_NEAR(arc.EndPoint(), P(10, 2), kTol);
    EXPECT_TRUE(SameDirection(arc.StartTangent(), P(-1, 0), 1e-9));
    EXPECT_NEAR(arc.Length(), kPi, kTol);
}

TEST_F(GeoSegCornerPick, FilletBetweenALineAndACircle) {
    // The circle of radius 2 about (0, 4) and the line y = 0: a fillet of radius 2 touching
    // both from outside has its centre at y = 2 and 2 + 2 from (0, 4): x = sqrt 12. It touches
    // the line at (sqrt 12, 0) and the circle at (0, 4) + 2 unit(sqrt 12, -2) = (sqrt 3, 3).
    GeoSeg a = GeoSegMakeLine(P(-10, 0), P(10, 0));
    GeoSeg b = GeoSegMakeCircle(P(0, 4), 2.0);
    GeoVec3 pickA = P(6, 0);
    GeoVec3 pickB = P(1.5, 2.7);
    const GeoSeg arc = GeoSegMakeFilletRadius(a, pickA, b, pickB, 2.0);
    ASSERT_TRUE(arc.IsValid());
    const double x = std::sqrt(12.0);
    EXPECT_VEC_NEAR(arc.Center(), P(x, 2), kTol);
    EXPECT_VEC_NEAR(pickA, P(x, 0), kTol);
    EXPECT_VEC_NEAR(pickB, P(std::sqrt(3.0), 3), kTol);
    EXPECT_VEC_NEAR(arc.StartPoint(), P(x, 0), kTol);
    EXPECT_VEC_NEAR(arc.EndPoint(), P(std::sqrt(3.0), 3), kTol);
}

// Random corners of two lines picked on random parts: the centre lies at the radius from both
// carriers, the arc joins the trimmed segments at the picks, and each trimmed segment still
// holds its pick side.
TEST_F(GeoSegCornerPick, RandomFilletsTouchBothLines) {
    const unsigned seed = 4711u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(0.3, kPi - 0.3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        const double theta = angle(random);
        const double r = 0.2 + 1.0 * unit(random);
        const GeoVec3 corner = P(1, 2);
        const GeoVec3 dirB(std::cos(theta), std::sin(theta), 0.0);
        GeoSeg a = GeoSegMakeLine(corner - P(20, 0), corner + P(20, 0));
        GeoSeg b = GeoSegMakeLine(corner - dirB * 20.0, corner + dirB * 20.0);
        // Picks 10 from the corner on a random side of each line.
        const double sideA = unit(random) < 0.5 ? -1.0 : 1.0;
        const double sideB = unit(random) < 0.5 ? -1.0 : 1.0;
        GeoVec3 pickA = corner + P(10 * sideA, 0);
        GeoVec3 pickB = corner + dirB * (10 * sideB);
        const GeoVec3 originalPickA = pickA;
        const GeoVec3 originalPickB = pickB;
        const GeoSeg arc = GeoSegMakeFilletRadius(a, pickA, b, pickB, r);
        ASSERT_TRUE(arc.IsValid());
        const GeoVec3 centre = arc.Center();
        EXPECT_NEAR(std::fabs(centre.y - corner.y), r, 1e-6);
        EXPECT_NEAR(std::fabs(GeoVec3Cross(dirB, centre - corner).z), r, 1e-6);
        EXPECT_NEAR(arc.Radius(), r, 1e-6);
        EXPECT_VEC_NEAR(arc.StartPoint(), pickA, 1e-6);
        EXPECT_VEC_NEAR(arc.EndPoint(), pickB, 1e-6);
        EXPECT_LT(a.DistanceTo(pickA), 1e-6);
        EXPECT_LT(b.DistanceTo(pickB), 1e-6);
        EXPECT_LT(a.DistanceTo(originalPickA), 1e-6);
        EXPECT_LT(b.DistanceTo(originalPickB), 1e-6);
        // The arc leaves the first line tangentially and meets the second tangentially.
        EXPECT_NEAR(std::fabs(GeoVec3Dot(GeoVec3Normalized(arc.StartTangent()), gUnitX)), 1.0, 1e-6);
        EXPECT_NEAR(std::fabs(GeoVec3Dot(GeoVec3Normalized(arc.EndTangent()), dirB)), 1.0, 1e-6);
    }
}

// ---- Failures ----------------------------------------------------------------------------------

TEST_F(GeoSegCornerPick, ParallelLinesFartherApartThanTwoRadiiGiveNothing) {
    gCornerArcRadius = 2.0;
    gChamferLength = 2.0;
    gChamferSecondLength = 2.0;
    const GeoSeg lower = GeoSegMakeLine(P(0, 0), P(10, 0));
    const GeoSeg upper = GeoSegMakeLine(P(0, 10), P(10, 10));
    for (int operation = 0; operation < 3; ++operation) {
        SCOPED_TRACE(::testing::Message() << "operation " << operation);
        GeoSeg a = lower;
        GeoSeg b = upper;
        GeoVec3 pickA = P(5, 0);
        GeoVec3 pickB = P(5, 10);
        GeoSeg result;
        if (operation == 0)
            result = GeoSegMakeCornerArcBetween(a, pickA, b, pickB);
        else if (operation == 1)
            result = GeoSegMakeChamferBetween(a, pickA, b, pickB);
        else
            result = GeoSegMakeFilletRadius(a, pickA, b, pickB, 2.0);
        EXPECT_FALSE(result.IsValid());
        EXPECT_NEAR(a.Length(), 10.0, 1e-12);
        EXPECT_NEAR(b.Length(), 10.0, 1e-12);
    }
    GeoVec3 pickA = P(5, 0);
    GeoVec3 pickB = P(5, 10);
    const GeoFilletCenterResult found = GeoSegFilletCenter(pickA, upper, 2.0, pickB, lower, 2.0);
    EXPECT_FALSE(GeoVec3IsValid(found.centre));
    EXPECT_FALSE(GeoVec3IsValid(found.corner));
}

TEST_F(GeoSegCornerPick, SameSegmentTwiceOrZeroSizeChangesNothing) {
    struct Case {
        const char* name;
        bool sameSegment;
        double size;
    };
    const Case cases[] = {
        {"same segment", true, 1.0},
        {"zero size", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCornerArcRadius = c.size;
        gChamferLength = c.size;
        gChamferSecondLength = 1.0;
        for (int operation = 0; operation < 3; ++operation) {
            SCOPED_TRACE(::testing::Message() << "operation " << operation);
            GeoSeg a = SideA();
            GeoSeg b = c.sameSegment ? SideA() : SideB();
            GeoVec3 pickA = P(4, 0);
            GeoVec3 pickB = c.sameSegment ? P(6, 0) : P(10, 6);
            GeoSeg result;
            if (operation == 0)
                result = GeoSegMakeCornerArcBetween(a, pickA, b, pickB);
            else if (operation == 1)
                result = GeoSegMakeChamferBetween(a, pickA, b, pickB);
            else
                result = GeoSegMakeFilletRadius(a, pickA, b, pickB, c.size);
            EXPECT_FALSE(result.IsValid());
            EXPECT_TRUE(a.Equals(SideA()));
            EXPECT_VEC_NEAR(pickA, P(4, 0), 0.0);
        }
    }
}

} // namespace
