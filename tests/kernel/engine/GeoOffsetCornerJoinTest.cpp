// Tests of the corner joiner every offset chain builds its chain with: how corners are told
// apart, and the pieces a corner and a seam give.
#include "kernel/engine/GeoOffsetCornerJoin.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr GeoVec3 kUp{0.0, 0.0, 1.0};

// The unit tangent turned from +X by the angle in degrees (counter-clockwise positive).
GeoVec3 Direction(double degrees) {
    const double a = degrees * kPi / 180.0;
    return {std::cos(a), std::sin(a), 0.0};
}

TEST(GeoOffsetClassifyCorner, OneTwoDegreeBandForStraightAndReversedJoints) {
    // The first piece runs along +X; the next leaves turned by `degrees`. With a positive
    // distance (offset to the left) a right turn opens a gap and a left turn overlaps.
    struct Row {
        double degrees;
        bool bothLines;
        GeoOffsetCornerKind kind;
    };
    const Row rows[] = {
        {-2.1, false, GeoOffsetCornerKind::Opening},        {-90.0, true, GeoOffsetCornerKind::Opening},
        {-1.9, false, GeoOffsetCornerKind::NearlyStraight}, {1.9, false, GeoOffsetCornerKind::NearlyStraight},
        {2.1, false, GeoOffsetCornerKind::Overlap},         {-1.9, true, GeoOffsetCornerKind::Lines},
        {90.0, true, GeoOffsetCornerKind::Lines},           {179.0, false, GeoOffsetCornerKind::Reversal},
        {-179.0, true, GeoOffsetCornerKind::Reversal},      {180.0, true, GeoOffsetCornerKind::Reversal},
        {177.9, true, GeoOffsetCornerKind::Lines},          {177.9, false, GeoOffsetCornerKind::Overlap},
        {-177.9, false, GeoOffsetCornerKind::Opening},
    };
    const GeoVec3 t1{1, 0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.degrees << " degrees, lines " << row.bothLines);
        const GeoVec3 t2 = Direction(row.degrees);
        const double turn = GeoOffsetCornerTurn(1.0, t1, t2, kUp);
        EXPECT_EQ(GeoOffsetClassifyCorner(turn, GeoVec3Dot(t1, t2), row.bothLines), row.kind);
    }
}

// The chain of two pieces joined at the corner (10, 0), offset to the right by 1: the first
// along +X, the second leaving turned by `degrees`.
std::vector<GeoSeg> JoinTwoLines(double degrees, GeoCornerMode mode, double distance) {
    const GeoVec3 corner{10, 0, 0};
    const GeoVec3 t1{1, 0, 0};
    const GeoVec3 t2 = Direction(degrees);
    const GeoSeg first = GeoSegMakeLine({0, 0, 0}, corner);
    const GeoSeg second = GeoSegMakeLine(corner, corner + t2 * 10.0);
    GeoOffsetChainJoiner joiner(2, kUp, mode, distance);
    GeoOffsetCorner joint;
    joint.t1 = t1;
    joint.t2 = t2;
    joint.p1 = corner + GeoVec3Cross(kUp, t1) * distance;
    joint.p2 = corner + GeoVec3Cross(kUp, t2) * distance;
    joint.bothLines = true;
    joiner.AddOffset(first.ParallelCopy(joint.p1));
    joiner.JoinCorner(joint);
    joiner.FinishStep();
    joiner.AddOffset(second.ParallelCopy(second.EndPoint() + GeoVec3Cross(kUp, t2) * distance));
    joiner.FinishStep();
    return joiner.Take();
}

TEST(GeoOffsetChainJoiner, CornersOfTwoLines) {
    // Offset to the right (distance -1): a right turn overlaps, a left turn opens a gap.
    const double d = -1.0;
    {
        SCOPED_TRACE("right angle to the left, round: the quarter arc about the corner");
        const std::vector<GeoSeg> chain = JoinTwoLines(90.0, GeoCornerMode::Round, d);
        ASSERT_EQ(chain.size(), 3u);
        ASSERT_TRUE(chain[1].IsCircle());
        EXPECT_TRUE(GeoPointNear(chain[1].Center(), {10, 0, 0}, 1e-9));
        EXPECT_NEAR(chain[1].Length(), 0.5 * kPi, 1e-9);
    }
    {
        SCOPED_TRACE("right angle to the left, sharp: two lines meeting at the mitre point");
        const std::vector<GeoSeg> chain = JoinTwoLines(90.0, GeoCornerMode::Sharp, d);
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_TRUE(GeoPointNear(chain[0].EndPoint(), {11, -1, 0}, 1e-9));
        EXPECT_TRUE(GeoPointNear(chain[1].StartPoint(), {11, -1, 0}, 1e-9));
        EXPECT_TRUE(GeoPointNear(chain[1].EndPoint(), {11, 10, 0}, 1e-9));
    }
    {
        SCOPED_TRACE("1 degree to the left: both lines lengthened by |turn d|");
        const std::vector<GeoSeg> chain = JoinTwoLines(1.0, GeoCornerMode::Round, d);
        ASSERT_EQ(chain.size(), 2u);
        const double e = std::sin(kPi / 180.0);
        EXPECT_TRUE(GeoPointNear(chain[0].EndPoint(), {10 + e, -1, 0}, 1e-9));
        const GeoVec3 t2 = Direction(1.0);
        const GeoVec3 start = GeoVec3{10, 0, 0} + GeoVec3Cross(kUp, t2) * d - t2 * e;
        EXPECT_TRUE(GeoPointNear(chain[1].StartPoint(), start, 1e-9));
        // Lengthened, the two offsets cross (|d| tan(0.5 degrees) beyond the first one's end).
        std::vector<GeoVec3> points(4);
        std::vector<double> onFirst(4);
        std::vector<double> onSecond(4);
        EXPECT_EQ(chain[0].Intersections(chain[1], 4, points.data(), onFirst.data(), onSecond.data()), 1);
    }
    {
        SCOPED_TRACE("turning back: the half circle about the corner");
        const std::vector<GeoSeg> chain = JoinTwoLines(180.0, GeoCornerMode::Sharp, d);
        ASSERT_EQ(chain.size(), 3u);
        ASSERT_TRUE(chain[1].IsCircle());
        EXPECT_TRUE(GeoPointNear(chain[1].Center(), {10, 0, 0}, 1e-9));
        EXPECT_NEAR(chain[1].Length(), kPi, 1e-9);
    }
}

TEST(GeoOffsetChainJoiner, SeamInsideAPieceIsJoined) {
    // A closed chain whose first and last pieces are the two halves of one line: one piece.
    GeoOffsetChainJoiner joiner(3, kUp, GeoCornerMode::Round, 1.0);
    joiner.AddOffset(GeoSegMakeLineXY(5, 0, 10, 0));
    joiner.FinishStep();
    joiner.AddOffset(GeoSegMakeLineXY(10, 0, 10, 5));
    joiner.FinishStep();
    joiner.AddOffset(GeoSegMakeLineXY(10, 5, 0, 0));
    joiner.FinishStep();
    joiner.AddOffset(GeoSegMakeLineXY(0, 0, 5, 0));
    joiner.FinishStep();
    joiner.JoinSeam();
    const std::vector<GeoSeg> chain = joiner.Take();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_TRUE(GeoPointNear(chain[0].StartPoint(), {0, 0, 0}, 1e-9));
    EXPECT_TRUE(GeoPointNear(chain[0].EndPoint(), {10, 0, 0}, 1e-9));
}

} // namespace
