// Tests of the corner operations at a joint (chamfer, relief corner arc, fillet), the split of
// a compound contour at a vertex and the corner operations at a vertex of a contour or region.
#include "kernel/GeoSegCorner.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCornerPick.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;
constexpr double kTol = 1e-6;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

// The corner of the examples: along +X to (10, 0), then up along +Y (a left turn).
GeoSeg SideA() {
    return GeoSegMakeLine(P(0, 0), P(10, 0));
}
GeoSeg SideB() {
    return GeoSegMakeLine(P(10, 0), P(10, 10));
}

GeoSeg Polyline(const std::vector<GeoVec3>& points) {
    return GeoSegMakePolylineChain(points);
}

// The counter-clockwise 10 x 10 square from the origin.
GeoSeg Square() {
    return Polyline({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
}

// Unit tangents equal within the tolerance (same sense).
::testing::AssertionResult SameDirection(const GeoVec3& a, const GeoVec3& b, double tol) {
    return GeoPointNear(GeoVec3Normalized(a), GeoVec3Normalized(b), tol);
}

// The chain's pieces follow each other without gaps.
void ExpectJointsContinuous(const GeoSeg& contour) {
    const std::vector<GeoSeg> pieces = contour.Explode();
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_VEC_NEAR(pieces[i].EndPoint(), pieces[i + 1].StartPoint(), 1e-6) << "joint " << i;
}

// Checks that the arc piece is tangent to the pieces before and after it in the contour.
void ExpectArcTangentToNeighbours(const GeoSeg& contour) {
    const std::vector<GeoSeg> pieces = contour.Explode();
    const size_t n = pieces.size();
    int arcs = 0;
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i].CurveType() != CURVE_CIRCLE)
            continue;
        ++arcs;
        const GeoSeg& before = pieces[(i + n - 1) % n];
        const GeoSeg& after = pieces[(i + 1) % n];
        EXPECT_TRUE(SameDirection(before.EndTangent(), pieces[i].StartTangent(), 1e-6));
        EXPECT_TRUE(SameDirection(pieces[i].EndTangent(), after.StartTangent(), 1e-6));
    }
    EXPECT_EQ(arcs, 1);
}

// ---- Chamfer ---------------------------------------------------------------------------------

TEST(GeoSegChamfer, CutsBothSidesAndJoinsTheNewEnds) {
    struct Case {
        const char* name;
        double distanceA;
        double distanceB;
        GeoVec3 endOfA;
        GeoVec3 startOfB;
    };
    const Case cases[] = {
        {"both cut by 2", 2.0, 2.0, P(8, 0), P(10, 2)},
        {"different lengths", 3.0, 1.0, P(7, 0), P(10, 1)},
        // A segment not longer than its distance plus the tolerance is left whole.
        {"first side too short", 10.0, 2.0, P(10, 0), P(10, 2)},
        {"second side too short", 2.0, 10.0 - 0.5e-4, P(8, 0), P(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoSeg a = SideA();
        GeoSeg b = SideB();
        const GeoSeg line = GeoSegChamfer(a, c.distanceA, b, c.distanceB);
        EXPECT_VEC_NEAR(a.StartPoint(), P(0, 0), kTol);
        EXPECT_VEC_NEAR(a.EndPoint(), c.endOfA, kTol);
        EXPECT_VEC_NEAR(b.StartPoint(), c.startOfB, kTol);
        EXPECT_VEC_NEAR(b.EndPoint(), P(10, 10), kTol);
        EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
        EXPECT_VEC_NEAR(line.StartPoint(), c.endOfA, kTol);
        EXPECT_VEC_NEAR(line.EndPoint(), c.startOfB, kTol);
    }
}

// ---- Corner arc ------------------------------------------------------------------------------

TEST(GeoSegCornerArc, ReliefArcPassesThroughTheCorner) {
    GeoSeg a = SideA();
    GeoSeg b = SideB();
    const GeoSeg arc = GeoSegCornerArc(a, 1.0, b);
    ASSERT_TRUE(arc.IsValid());
    // The centre lies on the inner bisector at the radius from the corner; the circle meets
    // each side again at 2 r cos(45 degrees) = r sqrt(2) from the corner.
    EXPECT_VEC_NEAR(arc.Center(), P(10 - 1 / kSqrt2, 1 / kSqrt2), kTol);
    EXPECT_NEAR(arc.Radius(), 1.0, kTol);
    EXPECT_VEC_NEAR(a.EndPoint(), P(10 - kSqrt2, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, kSqrt2), kTol);
    EXPECT_VEC_NEAR(arc.StartPoint(), a.EndPoint(), kTol);
    EXPECT_VEC_NEAR(arc.EndPoint(), b.StartPoint(), kTol);
    EXPECT_LT(arc.DistanceTo(P(10, 0)), kTol);
    // From the cut on a through the corner to the cut on b is half the circle.
    EXPECT_NEAR(arc.Length(), kPi, kTol);
}

TEST(GeoSegCornerArc, CircleMissingASideGivesEmptyAndTrimsOnlyTheOther) {
    // The circle of radius 4 meets the short first side (length 2) nowhere but at the
    // corner; the second side is still cut back.
    GeoSeg a = GeoSegMakeLine(P(8, 0), P(10, 0));
    GeoSeg b = SideB();
    const GeoSeg arc = GeoSegCornerArc(a, 4.0, b);
    EXPECT_FALSE(arc.IsValid());
    EXPECT_VEC_NEAR(a.EndPoint(), P(10, 0), kTol);
    EXPECT_VEC_NEAR(b.StartPoint(), P(10, 4 * kSqrt2), kTol);
}

// ---- Fillet ----------------------------------------------------------------------------------

TEST(GeoSegFillet, ArcTangentToBothSidesOfARightAngle) {
    struct Case {
        const char* name;
        GeoSeg b;
        GeoVec3 centre;
        GeoVec3 startOfB;
        double normalZ; // the arc turns with the corner
    };
    const Case cases[] = {
        {"left turn", SideB(), P(8, 2), P(10, 2), 1.0},
        {"right turn", GeoSegMakeLine(P(10, 0), P(10, -10)), P(8, -2), P(10, -2), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoSeg a = SideA();
        GeoSeg b = c.b;
        const GeoSeg arc = GeoSegFillet(a, b, false, false, 2.0);
        ASSERT_TRUE(arc.IsValid());
        EXPECT_VEC_NEAR(arc.Center(), c.centre, kTol);
        EXPECT_NEAR(arc.Radius(), 2.0, kTol);
        EXPECT_VEC_NEAR(a.EndPoint(), P(8, 0), kTol);
        EXPECT_VEC_NEAR(b.StartPoint(), c.startOfB, kTol);
        EXPECT_VEC_NEAR(arc.StartPoint(), P(8, 0), kTol);
        EXPECT_VEC_NEAR(arc.EndPoint(), c.startOfB, kTol);
        EXPECT_NEAR(arc.Length(), kPi, kTol); // a quarter of the circle of radius 2
        EXPECT_TRUE(SameDirection(arc.StartTangent(), P(1, 0), 1e-9));
        const auto& circle = dynamic_cast<const GeoKrs&>(*arc.curve);
        EXPECT_NEAR(circle.normal.z, c.normalZ, 1e-12);
    }
}

TEST(GeoSegFillet, RadiusBelowTheFineToleranceChangesNothing) {
    GeoSeg a = SideA();
    GeoSeg b = SideB();
    const GeoSeg arc = GeoSegFillet(a, b, false, false, 0.5 * GeoFineTolerance());
    EXPECT_FALSE(arc.IsValid());
    EXPECT_TRUE(a.Equals(SideA()));
    EXPECT_TRUE(b.Equals(SideB()));
    EXPECT_NEAR(a.t1 - a.t0, 10.0, 1e-12);
    EXPECT_NEAR(b.t1 - b.t0, 10.0, 1e-12);
}

TEST(GeoSegFillet, StraightContinuationHasNoCornerToRound) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg b = GeoSegMakeLine(P(10, 0), P(20, 0));
    EXPECT_FALSE(GeoSegFillet(a, b, false, false, 2.0).IsValid());
    EXPECT_NEAR(a.Length(), 10.0, 1e-12);
    EXPECT_NEAR(b.Length(), 10.0, 1e-12);
}

// Random corners of two lines: the fillet's centre lies at the radius from both carriers, the
// arc starts and ends on the trimmed sides and leaves and enters them tangentially.
TEST(GeoSegFillet, RandomCornersGiveTangentArcsAtTheRadius) {
    const unsigned seed = 20240611u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(0.2, kPi - 0.2);
    std::uniform_real_distribution<double> sign(-1.0, 1.0);
    std::uniform_real_distribution<double> radius(0.1, 3.0);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        const double turn = angle(random) * (sign(random) < 0.0 ? -1.0 : 1.0);
        const double r = radius(random);
        const GeoVec3 corner = P(20, 5);
        const GeoVec3 outDirection(std::cos(turn), std::sin(turn), 0.0);
        GeoSeg a = GeoSegMakeLine(P(0, 5), corner);
        GeoSeg b = GeoSegMakeLine(corner, corner + outDirection * 20.0);
        const GeoSeg arc = GeoSegFillet(a, b, false, false, r);
        ASSERT_TRUE(arc.IsValid());
        const GeoVec3 centre = arc.Center();
        EXPECT_NEAR(std::fabs(centre.y - 5.0), r, 1e-6);
        const GeoVec3 fromCorner = centre - corner;
        EXPECT_NEAR(std::fabs(GeoVec3Cross(outDirection, fromCorner).z), r, 1e-6);
        EXPECT_VEC_NEAR(arc.StartPoint(), a.EndPoint(), 1e-6);
        EXPECT_VEC_NEAR(arc.EndPoint(), b.StartPoint(), 1e-6);
        EXPECT_TRUE(SameDirection(a.EndTangent(), arc.StartTangent(), 1e-6));
        EXPECT_TRUE(SameDirection(arc.EndTangent(), b.StartTangent(), 1e-6));
        // The tangent length r tan(turn / 2) is taken off both sides.
        const double cut = r * std::tan(std::fabs(turn) / 2.0);
        EXPECT_NEAR(a.Length(), 20.0 - cut, 1e-6);
        EXPECT_NEAR(b.Length(), 20.0 - cut, 1e-6);
    }
}

// ---- End stubs -------------------------------------------------------------------------------

TEST(GeoSegAddEndStubs, StubsStandOnTheRightAboutAnUpwardNormal) {
    struct Case {
        const char* name;
        bool atStart;
        bool atEnd;
        GeoVec3 start;
        GeoVec3 end;
        double length;
    };
    const Case cases[] = {
        {"both", true, true, P(0, -2), P(10, -2), 14.0},
        {"start only", true, false, P(0, -2), P(10, 0), 12.0},
        {"end only", false, true, P(0, 0), P(10, -2), 12.0},
        {"none", false, false, P(0, 0), P(10, 0), 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoSeg stubbed = GeoSegAddEndStubs(SideA(), gUnitZ, c.atStart, c.atEnd, 2.0);
        EXPECT_VEC_NEAR(stubbed.StartPoint(), c.start, kTol);
        EXPECT_VEC_NEAR(stubbed.EndPoint(), c.end, kTol);
        EXPECT_NEAR(stubbed.Length(), c.length, kTol);
        EXPECT_LT(stubbed.DistanceTo(P(5, 0)), kTol);
    }
}

TEST(GeoSegAddEndStubs, ClosedSegmentIsCopied) {
    const GeoSeg circle = GeoSegMakeCircle(P(0, 0), 3.0);
    const GeoSeg stubbed = GeoSegAddEndStubs(circle, gUnitZ, true, true, 2.0);
    EXPECT_EQ(stubbed.CurveType(), CURVE_CIRCLE);
    EXPECT_NEAR(stubbed.Length(), circle.Length(), 1e-12);
}

// ---- Split at a vertex -----------------------------------------------------------------------

TEST(GeoSegSplitAtVertex, SquareSplitsIntoTheTwoSidesAtTheCornerAndTheRest) {
    GeoVec3 pick = P(10.3, 0.2);
    const std::optional<GeoVertexSplit> split = GeoSegSplitAtVertex(Square(), pick);
    ASSERT_TRUE(split.has_value());
    EXPECT_VEC_NEAR(pick, P(10, 0), kTol);
    EXPECT_TRUE(split->before.Equals(GeoSegMakeLine(P(0, 0), P(10, 0))));
    EXPECT_TRUE(split->after.Equals(GeoSegMakeLine(P(10, 0), P(10, 10))));
    EXPECT_VEC_NEAR(split->rest.StartPoint(), P(10, 10), kTol);
    EXPECT_VEC_NEAR(split->rest.EndPoint(), P(0, 0), kTol);
    EXPECT_NEAR(split->rest.Length(), 20.0, kTol);
    EXPECT_LT(split->rest.DistanceTo(P(0, 10)), kTol);
    EXPECT_FALSE(split->head.IsValid());
    EXPECT_TRUE(split->cornerBefore);
    EXPECT_TRUE(split->cornerAfter);
}

TEST(GeoSegSplitAtVertex, SmoothNeighboursJoinTheChains) {
    // A slot-like outline: bottom line, right half circle, top line, left half circle, with a
    // sharp notch vertex in the middle of the bottom. The chains from the notch run on through
    // the smooth joints only as long as they keep turning the way the notch turns.
    const GeoVec3 notch = P(5, 0);
    const GeoSeg left = GeoSegMakeLine(P(0, 0), notch);
    const GeoSeg dip = GeoSegMakeLine(notch, P(6, 1));
    const GeoSeg rise = GeoSegMakeLine(P(6, 1), P(7, 0));
    const GeoSeg right = GeoSegMakeLine(P(7, 0), P(10, 0));
    const GeoSeg cap = GeoSegMakeArc(P(10, 2), 2.0, -kPi / 2, kPi / 2);
    const GeoSeg top = GeoSegMakeLine(P(10, 4), P(0, 4));
    const GeoSeg leftCap = GeoSegMakeArc(P(0, 2), 2.0, kPi / 2, 3 * kPi / 2);
    const std::vector<GeoSeg> pieces = {left, dip, rise, right, cap, top, leftCap};
    const GeoSeg contour = GeoSegMakeCompound(pieces);
    ASSERT_TRUE(contour.IsClosed());

    GeoVec3 pick = notch;
    const std::optional<GeoVertexSplit> split = GeoSegSplitAtVertex(contour, pick);
    ASSERT_TRUE(split.has_value());
    // Before the notch: the bottom-left line, entered smoothly from the left cap, which turns
    // against the direction after the notch the same way; the top line runs antiparallel and
    // stops the walk at a smooth joint.
    EXPECT_NEAR(split->before.Length(), 5.0 + kPi * 2.0, kTol);
    EXPECT_VEC_NEAR(split->before.StartPoint(), P(0, 4), kTol);
    EXPECT_FALSE(split->cornerBefore);
    // After the notch: only the dip; the joint to the rise is a corner.
    EXPECT_TRUE(split->after.Equals(dip));
    EXPECT_TRUE(split->cornerAfter);
    EXPECT_VEC_NEAR(split->rest.StartPoint(), P(6, 1), kTol);
    EXPECT_VEC_NEAR(split->rest.EndPoint(), P(0, 4), kTol);
}

TEST(GeoSegSplitAtVertex, ChainsStopAtCornersEvenWhenTheNextPieceTurnsAlike) {
    // Vertex (10, 0), a left turn. The line before the bottom side comes down at 45 degrees and
    // the piece after the right side leaves up-left: both turn against the other side of the
    // vertex the way the vertex turns, and both continue smoothly into arcs, but each meets its
    // chain at a corner, so neither joins it.
    const GeoSeg x = GeoSegMakeArcFromTangent(P(0, 2), P(4, 2), P(1, -1));
    const GeoSeg y = GeoSegMakeLine(P(4, 2), P(6, 0));
    const GeoSeg bottom = GeoSegMakeLine(P(6, 0), P(10, 0));
    const GeoSeg right = GeoSegMakeLine(P(10, 0), P(10, 5));
    const GeoSeg z = GeoSegMakeLine(P(10, 5), P(8, 8));
    const GeoSeg w = GeoSegMakeArcStartDirEnd(P(8, 8), P(-2, 3), P(5, 9));
    const std::vector<GeoSeg> pieces = {x, y, bottom, right, z, w};
    const GeoSeg contour = GeoSegMakeCompound(pieces);
    ASSERT_EQ(contour.PieceCount(), 6);

    GeoVec3 pick = P(10, 0);
    const std::optional<GeoVertexSplit> split = GeoSegSplitAtVertex(contour, pick);
    ASSERT_TRUE(split.has_value());
    EXPECT_TRUE(split->before.Equals(bottom));
    EXPECT_TRUE(split->after.Equals(right));
    EXPECT_TRUE(split->cornerBefore);
    EXPECT_TRUE(split->cornerAfter);
    EXPECT_VEC_NEAR(split->head.StartPoint(), P(0, 2), kTol);
    EXPECT_VEC_NEAR(split->head.EndPoint(), P(6, 0), kTol);
    EXPECT_VEC_NEAR(split->rest.StartPoint(), P(10, 5), kTol);
    EXPECT_VEC_NEAR(split->rest.EndPoint(), P(5, 9), kTol);
}

TEST(GeoSegSplitAtVertex, OpenPolylineKeepsHeadAndTailApart) {
    const GeoSeg zigzag = Polyline({P(0, 0), P(10, 0), P(10, 10), P(20, 10), P(20, 20)});
    GeoVec3 pick = P(10, 10.2);
    const std::optional<GeoVertexSplit> split = GeoSegSplitAtVertex(zigzag, pick);
    ASSERT_TRUE(split.has_value());
    EXPECT_TRUE(split->head.Equals(GeoSegMakeLine(P(0, 0), P(10, 0))));
    EXPECT_TRUE(split->before.Equals(GeoSegMakeLine(P(10, 0), P(10, 10))));
    EXPECT_TRUE(split->after.Equals(GeoSegMakeLine(P(10, 10), P(20, 10))));
    EXPECT_TRUE(split->rest.Equals(GeoSegMakeLine(P(20, 10), P(20, 20))));
    EXPECT_TRUE(split->cornerBefore);
    EXPECT_TRUE(split->cornerAfter);
}

TEST(GeoSegSplitAtVertex, NoJointToSplitAt) {
    struct Case {
        const char* name;
        GeoSeg contour;
        GeoVec3 pick;
    };
    const Case cases[] = {
        {"simple line", SideA(), P(10, 0)},
        {"start of an open polyline", Polyline({P(0, 0), P(10, 0), P(10, 10)}), P(-0.1, 0)},
        {"end of an open polyline", Polyline({P(0, 0), P(10, 0), P(10, 10)}), P(10, 10.1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoVec3 pick = c.pick;
        EXPECT_FALSE(GeoSegSplitAtVertex(c.contour, pick).has_value());
    }
}

// ---- Operations at a vertex ------------------------------------------------------------------

// Saves and restores the chamfer settings of the corner tools.
class GeoSegCornerAtVertex : public ::testing::Test {
protected:
    void TearDown() override {
        gChamferLength = savedLength_;
        gChamferSecondLength = savedSecondLength_;
    }

private:
    double savedLength_ = gChamferLength;
    double savedSecondLength_ = gChamferSecondLength;
};

TEST_F(GeoSegCornerAtVertex, FilletOfOneSquareCornerLeavesTheOthers) {
    GeoSeg contour = Square();
    GeoSegFilletAtVertex(contour, 1.0, P(9.8, 0.3));
    ASSERT_TRUE(contour.IsValid());
    EXPECT_TRUE(contour.IsClosed());
    // Four sides and the arc; the corner loses 2 r of straight side and gains a quarter circle.
    EXPECT_EQ(contour.PieceCount(), 5);
    EXPECT_NEAR(contour.Length(), 40.0 - 2.0 + kPi / 2.0, 1e-6);
    ExpectJointsContinuous(contour);
    ExpectArcTangentToNeighbours(contour);
    EXPECT_GT(contour.DistanceTo(P(10, 0)), 0.4); // 1 - 1 / sqrt(2) away from the old corner
    const std::vector<GeoVec3> corners = contour.CompoundCornerPoints();
    for (const GeoVec3& kept : {P(10, 10), P(0, 10), P(0, 0)}) {
        bool found = false;
        for (const GeoVec3& c : corners)
            found = found || GeoVec3Equal(c, kept);
        EXPECT_TRUE(found) << kept.x << ", " << kept.y;
    }
}

TEST_F(GeoSegCornerAtVertex, FilletTooLargeForASideTouchesItsFarCorner) {
    // At (10, 0) of the 10 x 4 rectangle a fillet of radius 6 needs a touching point 6 up the
    // right side, which is only 4 long. The side's parallel continues round its far corner
    // (10, 4) on a circle of radius 6, so the centre lies at y = 6 and 6 from (10, 4):
    // x = 10 - sqrt(32); the arc ends at (10, 4), where the right side shrinks to nothing.
    GeoSeg contour = Polyline({P(0, 0), P(10, 0), P(10, 4), P(0, 4), P(0, 0)});
    GeoSegFilletAtVertex(contour, 6.0, P(10, 0));
    ASSERT_TRUE(contour.IsValid());
    EXPECT_TRUE(contour.IsClosed());
    const double x = 10.0 - std::sqrt(32.0);
    const double arcLength = 6.0 * std::acos(1.0 / 3.0); // between (0, -6) and (sqrt(32), -2)
    EXPECT_NEAR(contour.Length(), x + arcLength + 10.0 + 4.0, 1e-6);
    EXPECT_LT(contour.DistanceTo(P(x, 0)), 1e-6);
    EXPECT_LT(contour.DistanceTo(P(10, 4)), 1e-6);
    EXPECT_GT(contour.DistanceTo(P(10, 2)), 0.1); // the right side is gone
    ExpectJointsContinuous(contour);
}

TEST_F(GeoSegCornerAtVertex, ChamferUsesTheToolLengths) {
    gChamferLength = 2.0;
    gChamferSecondLength = 3.0;
    GeoSeg contour = Square();
    GeoSegChamferAtVertex(contour, P(10, 0));
    ASSERT_TRUE(contour.IsClosed());
    EXPECT_NEAR(contour.Length(), 40.0 - 5.0 + std::sqrt(13.0), 1e-6);
    EXPECT_LT(contour.DistanceTo(P(8, 0)), 1e-6);
    EXPECT_LT(contour.DistanceTo(P(10, 3)), 1e-6);
    EXPECT_LT(contour.DistanceTo(P(9, 1.5)), 1e-6); // middle of the chamfer line
    ExpectJointsContinuous(contour);
}

TEST_F(GeoSegCornerAtVertex, CornerArcOnAnOpenPolylineKeepsItsOrder) {
    const std::vector<GeoVec3> points = {P(0, 0), P(10, 0), P(10, 10), P(20, 10), P(20, 20)};
    GeoSeg contour = Polyline(points);
    GeoSegCornerArcAtVertex(contour, 1.0, P(10, 10));
    ASSERT_TRUE(contour.IsValid());
    EXPECT_FALSE(contour.IsClosed());
    EXPECT_VEC_NEAR(contour.StartPoint(), P(0, 0), kTol);
    EXPECT_VEC_NEAR(contour.EndPoint(), P(20, 20), kTol);
    // The relief arc takes r sqrt(2) off both sides and adds half a circle of radius 1.
    EXPECT_NEAR(contour.Length(), 40.0 - 2.0 * kSqrt2 + kPi, 1e-6);
    ExpectJointsContinuous(contour);
}

TEST_F(GeoSegCornerAtVertex, FailedCornerLeavesTheContourAsItWas) {
    // A relief arc of radius 20 would cut 28 from sides 10 long: no cut, no change.
    const GeoSeg original = Square();
    GeoSeg contour = original;
    GeoSegCornerArcAtVertex(contour, 20.0, P(10, 0));
    EXPECT_TRUE(contour.Equals(original));
    EXPECT_NEAR(contour.Length(), 40.0, 1e-9);
}

TEST_F(GeoSegCornerAtVertex, FilletKeepsEveryPieceOfALongContour) {
    // A staircase of 1 x 1 steps from (0, 0) to (600, 600), closed round the right and below:
    // 1204 pieces. The fillet at the vertex (600, 599), far beyond the first thousand pieces,
    // must leave every other piece in place.
    const int steps = 600;
    std::vector<GeoVec3> points = {P(0, 0)};
    for (int i = 0; i < steps; ++i) {
        points.push_back(P(i + 1, i));
        points.push_back(P(i + 1, i + 1));
    }
    points.push_back(P(steps + 1, steps));
    points.push_back(P(steps + 1, -1));
    points.push_back(P(0, -1));
    points.push_back(P(0, 0));
    GeoSeg contour = Polyline(points);
    ASSERT_EQ(contour.PieceCount(), 2 * steps + 4);
    const double length = 4.0 * steps + 4.0;
    ASSERT_NEAR(contour.Length(), length, 1e-6);

    const double r = 0.25;
    GeoSegFilletAtVertex(contour, r, P(steps, steps - 1));
    ASSERT_TRUE(contour.IsClosed());
    EXPECT_EQ(contour.PieceCount(), 2 * steps + 5);
    EXPECT_NEAR(contour.Length(), length - 2.0 * r + kPi * r / 2.0, 1e-6);
    for (const GeoVec3& kept : {P(1, 0), P(300, 300), P(599, 599), P(steps + 1, -1), P(0, -1)})
        EXPECT_LT(contour.DistanceTo(kept), 1e-9) << kept.x << ", " << kept.y;
    ExpectJointsContinuous(contour);
    ExpectArcTangentToNeighbours(contour);
}

// ---- Joined forms and regions ----------------------------------------------------------------

TEST(GeoSegCornerJoined, CornerPieceJoinedBetweenTheSides) {
    struct Case {
        const char* name;
        int operation; // 0 chamfer, 1 corner arc, 2 fillet
        double length;
    };
    const Case cases[] = {
        {"chamfer 2, 2", 0, 8.0 + 2.0 * kSqrt2 + 8.0},
        {"corner arc r 1", 1, 2.0 * (10.0 - kSqrt2) + kPi},
        {"fillet r 2", 2, 8.0 + kPi + 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoSeg a = SideA();
        GeoSeg b = SideB();
        GeoSeg joined;
        if (c.operation == 0)
            joined = GeoSegChamferJoined(a, 2.0, b, 2.0);
        else if (c.operation == 1)
            joined = GeoSegCornerArcJoined(a, b, 1.0);
        else
            joined = GeoSegFilletJoined(a, b, false, false, 2.0);
        ASSERT_TRUE(joined.IsValid());
        EXPECT_EQ(joined.PieceCount(), 3);
        EXPECT_VEC_NEAR(joined.StartPoint(), P(0, 0), kTol);
        EXPECT_VEC_NEAR(joined.EndPoint(), P(10, 10), kTol);
        EXPECT_NEAR(joined.Length(), c.length, 1e-6);
    }
    GeoSeg a = SideA();
    GeoSeg b = SideB();
    EXPECT_FALSE(GeoSegFilletJoined(a, b, false, false, 0.0).IsValid());
}

TEST(GeoBerFilletAtPoint, FilletsTheNearestLoopOnly) {
    const GeoSeg outer = Square();
    const GeoSeg hole = Polyline({P(3, 3), P(3, 7), P(7, 7), P(7, 3), P(3, 3)});
    GeoBer region(outer);
    region.segments.push_back(hole);
    GeoBerFilletAtPoint(region, P(6.8, 6.9), 0.5);
    ASSERT_EQ(region.Count(), 2u);
    EXPECT_TRUE(region.segments[0].Equals(outer));
    EXPECT_NEAR(region.segments[1].Length(), 16.0 - 1.0 + kPi * 0.5 / 2.0, 1e-6);
    EXPECT_GT(region.segments[1].DistanceTo(P(7, 7)), 0.1);
    EXPECT_LT(region.segments[1].DistanceTo(P(3, 7)), 1e-9);

    GeoBer empty;
    GeoBerFilletAtPoint(empty, P(0, 0), 1.0);
    EXPECT_EQ(empty.Count(), 0u);
}

} // namespace
