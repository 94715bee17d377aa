// Tests of the compound curve: piece lookup at joints, the chain and polyline constructors,
// reversal and re-parameterisation of open and closed chains, range walks, corners,
// intersections, flattening and the shape queries.
#include "kernel/GeoVrb.h"

#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

// The square (0,0) (10,0) (10,10) (0,10), counter-clockwise, as a closed chain of four lines.
GeoVrb CounterClockwiseSquare() {
    const std::vector<GeoSeg> sides = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 10)),
                                       GeoSegMakeLine(P(10, 10), P(0, 10)),
                                       GeoSegMakeLine(P(0, 10), P(0, 0))};
    return GeoVrb(sides);
}

// Open chain of three lines of lengths 10, 5 and 15: along +X, then +Y, then +X.
GeoVrb ThreeLines() {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 5)),
                                       GeoSegMakeLine(P(10, 5), P(25, 5))};
    return GeoVrb(lines);
}

// A random connected chain of lines and arcs turning either way, drawn in the XY plane. With
// `closeIt` a final line runs back to the start, so the chain is a loop.
std::vector<GeoSeg> RandomChain(std::mt19937& rng, int count, bool closeIt) {
    std::uniform_real_distribution<double> length(1.0, 20.0);
    std::uniform_real_distribution<double> radius(1.0, 10.0);
    std::uniform_real_distribution<double> sweep(0.3, 2.5);
    std::uniform_real_distribution<double> turn(-2.0, 2.0);
    std::uniform_int_distribution<int> kind(0, 2);
    std::vector<GeoSeg> chain;
    GeoVec3 point = P(0, 0);
    double heading = 0.0;
    for (int i = 0; i < count; ++i) {
        const int pieceKind = kind(rng);
        if (pieceKind == 0) {
            const GeoVec3 end = point + GeoVec3FromAngle(heading) * length(rng);
            chain.push_back(GeoSegMakeLine(point, end));
            point = end;
            heading += turn(rng);
        } else {
            // Arc tangent to the current heading, to the left (counter-clockwise) or right.
            const double r = radius(rng);
            const double angle = sweep(rng);
            const bool left = pieceKind == 1;
            const GeoVec3 toCentre = GeoVec3FromAngle(heading + (left ? kPi / 2 : -kPi / 2));
            const GeoVec3 centre = point + toCentre * r;
            const double a0 = heading + (left ? -kPi / 2 : kPi / 2);
            const double a1 = left ? a0 + angle : a0 - angle;
            chain.push_back(GeoSegMakeArc(centre, r, a0, a1));
            point = centre + GeoVec3FromAngle(a1) * r;
            heading += left ? angle : -angle;
        }
    }
    if (closeIt)
        chain.push_back(GeoSegMakeLine(point, chain.front().StartPoint()));
    return chain;
}

} // namespace

// ---- Piece lookup and evaluation -----------------------------------------------------------

TEST(GeoVrbPieceIndexAt, AJointBelongsToTheLaterPiece) {
    const GeoVrb chain = ThreeLines(); // joints at 10 and 15, length 30
    struct Row {
        const char* name;
        double u;
        int expected;
    };
    const Row rows[] = {
        {"exactly at the first joint", 10.0, 1},
        {"half the fine tolerance below the joint still counts as the joint", 10.0 - 0.005 * gTolerance, 1},
        {"twice the fine tolerance below the joint is on the earlier piece", 10.0 - 0.02 * gTolerance, 0},
        {"exactly at the second joint", 15.0, 2},
        {"before the start maps to the first piece", -3.0, 0},
        {"beyond the end maps to the last piece", 40.0, 2},
        {"the end itself", 30.0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chain.PieceIndexAt(row.u), row.expected);
    }
}

TEST(GeoVrbEvaluate, JointIsEvaluatedOnTheLaterPiece) {
    // Two pieces with a gap between them show which piece answers: the first ends at (10,0),
    // the second starts at (10,5).
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(10, 0)),
                                       GeoSegMakeLine(P(10, 5), P(10, 15))};
    const GeoVrb chain(lines);
    ASSERT_EQ(chain.pieceCount, 2);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0), P(10, 5), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0 - 0.005 * gTolerance), P(10, 5 - 0.005 * gTolerance), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0 - 0.02 * gTolerance), P(10 - 0.02 * gTolerance, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(12.0), P(10, 7), 1e-9);
    // Beyond the ends the end pieces are extrapolated.
    EXPECT_VEC_NEAR(chain.EvaluateAt(-2.0), P(-2, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(22.0), P(10, 17), 1e-9);
}

TEST(GeoVrbEvaluate, TangentFollowsThePieceAtTheParameter) {
    const GeoVrb chain = ThreeLines();
    EXPECT_VEC_NEAR(chain.TangentAt(5.0), gUnitX, 1e-9);
    EXPECT_VEC_NEAR(chain.TangentAt(10.0), gUnitY, 1e-9);
    EXPECT_VEC_NEAR(chain.TangentAt(20.0), gUnitX, 1e-9);
}

TEST(GeoVrbEmpty, BehavesAsNoCurve) {
    const GeoVrb empty;
    EXPECT_EQ(empty.EvaluateAt(1.0), gUndefinedPoint);
    EXPECT_EQ(empty.TangentAt(1.0), gZeroVector);
    EXPECT_EQ(empty.ClosestParameterInRange(P(1, 1), 0.0, 1.0, gTolerance), gInfinite);
    EXPECT_EQ(empty.LengthBetween(0.0, 1.0), 0.0);
    EXPECT_EQ(empty.CornerCount(0.0, 1.0), 0);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsSmooth());
    EXPECT_FALSE(empty.IsPlanar());
    EXPECT_EQ(empty.PieceIndexAt(5.0), 0);
    EXPECT_EQ(empty.NearestJointAt(0.0), gUndefinedPoint);
    const GeoPlane plane = empty.CarrierPlane();
    EXPECT_EQ(plane.point, gOrigin);
    EXPECT_EQ(plane.normal, gUnitZ);
    const std::vector<GeoSeg> none;
    EXPECT_EQ(GeoVrb(none).pieceCount, 0);
}

// ---- Constructors --------------------------------------------------------------------------

TEST(GeoVrbChain, ZeroLengthSegmentIsSkipped) {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 0)),
                                       GeoSegMakeLine(P(10, 0), P(10, 5))};
    const GeoVrb chain(lines);
    ASSERT_EQ(chain.pieceCount, 2);
    EXPECT_NEAR(chain.cumulativeLength[0], 10.0, 1e-12);
    EXPECT_NEAR(chain.cumulativeLength[1], 15.0, 1e-12);
    EXPECT_FALSE(chain.closed);
    EXPECT_EQ(chain.parameterShift, 0.0);
}

TEST(GeoVrbChain, CollinearContinuingLinesBecomeOnePiece) {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(4, 3)), GeoSegMakeLine(P(4, 3), P(8, 6))};
    const GeoVrb chain(lines);
    ASSERT_EQ(chain.pieceCount, 1);
    EXPECT_NEAR(chain.cumulativeLength[0], 10.0, 1e-12);
    EXPECT_EQ(chain.pieces[0]->TypeCode(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(chain.EvaluateAt(0.0), P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0), P(8, 6), 1e-9);
}

TEST(GeoVrbChain, ContinuingArcsOnOneCircleBecomeOnePiece) {
    const std::vector<GeoSeg> arcs = {GeoSegMakeArc(P(0, 0), 5.0, 0.0, kPi / 2),
                                      GeoSegMakeArc(P(0, 0), 5.0, kPi / 2, kPi)};
    const GeoVrb chain(arcs);
    ASSERT_EQ(chain.pieceCount, 1);
    EXPECT_NEAR(chain.cumulativeLength[0], 5.0 * kPi, 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(5.0 * kPi / 2), P(0, 5), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(5.0 * kPi), P(-5, 0), 1e-9);
}

// Regression: a line that turns back on its own carrier used to be merged into the previous
// line, giving one line from (0,0) through (10,0) on to (15,0) instead of going back to (5,0).
TEST(GeoVrbChain, LineTurningBackIsNotMerged) {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(5, 0))};
    const GeoVrb chain(lines);
    ASSERT_EQ(chain.pieceCount, 2);
    EXPECT_NEAR(chain.cumulativeLength[1], 15.0, 1e-12);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(15.0), P(5, 0), 1e-9);
    // The turn back has opposite tangents: smooth in the sense of no kink.
    EXPECT_TRUE(chain.IsSmooth());
}

TEST(GeoVrbChain, ArcTurningBackOnItsCircleIsNotMerged) {
    // A quarter arc counter-clockwise, then back clockwise over the same circle.
    const std::vector<GeoSeg> arcs = {GeoSegMakeArc(P(0, 0), 5.0, 0.0, kPi / 2),
                                      GeoSegMakeArc(P(0, 0), 5.0, kPi / 2, kPi / 4)};
    const GeoVrb chain(arcs);
    ASSERT_EQ(chain.pieceCount, 2);
    EXPECT_VEC_NEAR(chain.EvaluateAt(chain.TotalLength()), P(5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4)),
                    1e-9);
}

TEST(GeoVrbChain, SameLineAfterAGapIsNotMerged) {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(20, 0), P(30, 0))};
    const GeoVrb chain(lines);
    ASSERT_EQ(chain.pieceCount, 2);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0), P(20, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(20.0), P(30, 0), 1e-9);
}

TEST(GeoVrbChain, ClosedFlagFollowsTheChainEnds) {
    const std::vector<GeoSeg> circle = {GeoSegMakeCircle(P(3, 4), 2.0)};
    const GeoVrb full(circle);
    EXPECT_EQ(full.pieceCount, 1);
    EXPECT_TRUE(full.closed);
    const std::vector<GeoSeg> arc = {GeoSegMakeArc(P(3, 4), 2.0, 0.0, 1.0)};
    const GeoVrb open(arc);
    EXPECT_FALSE(open.closed);
    // A one-piece compound answers with its piece's period even when it is open.
    EXPECT_NEAR(open.Period(), 4.0 * kPi, 1e-9);
    EXPECT_TRUE(CounterClockwiseSquare().closed);
    EXPECT_NEAR(CounterClockwiseSquare().Period(), 40.0, 1e-12);
    EXPECT_EQ(ThreeLines().Period(), gInfinite);
}

TEST(GeoVrbChain, SegmentNotStartingAtZeroIsRebased) {
    // An open line segment kept with a negative start: the piece must begin at its start point.
    GeoSeg line(-5.0, 5.0, std::make_unique<GeoGrd>(P(0, 0), gUnitX));
    ASSERT_EQ(line.t0, -5.0);
    const std::vector<GeoSeg> lines = {line, GeoSegMakeLine(P(5, 0), P(5, 5))};
    const GeoVrb chain(lines);
    EXPECT_VEC_NEAR(chain.EvaluateAt(0.0), P(-5, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(10.0), P(5, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(15.0), P(5, 5), 1e-9);
}

// The chain that takes its segments' curves over must be the chain that clones them: merges,
// skipped slivers, re-based and reversed pieces alike.
TEST(GeoVrbChain, TakingCurvesOverGivesTheSameChainAsCloning) {
    GeoSeg rebased(-5.0, 5.0, std::make_unique<GeoGrd>(P(0, 0), gUnitX));
    GeoSeg backwards = GeoSegMakeLine(P(5, 5), P(5, 0));
    backwards.Reverse();
    const struct {
        const char* name;
        std::vector<GeoSeg> segments;
    } cases[] = {
        {"collinear lines", {GeoSegMakeLine(P(0, 0), P(4, 3)), GeoSegMakeLine(P(4, 3), P(8, 6))}},
        {"arcs on one circle",
         {GeoSegMakeArc(P(0, 0), 5.0, 0.0, kPi / 2), GeoSegMakeArc(P(0, 0), 5.0, kPi / 2, kPi)}},
        {"line turning back", {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(5, 0))}},
        {"rebased and reversed", {rebased, GeoSegMakeLine(P(5, 0), P(5, 5)), backwards}},
        {"with a sliver",
         {GeoSegMakeLine(P(0, 0), P(1, 0)), GeoSegMakeLine(P(1, 0), P(1, 0)),
          GeoSegMakeLine(P(1, 0), P(1, 1))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoVrb cloned{std::span<const GeoSeg>(c.segments)};
        std::vector<GeoSeg> given = c.segments;
        const GeoVrb taken(std::move(given));
        EXPECT_TRUE(given.empty());
        ASSERT_EQ(taken.pieceCount, cloned.pieceCount);
        EXPECT_EQ(taken.closed, cloned.closed);
        EXPECT_EQ(taken.cumulativeLength, cloned.cumulativeLength);
        const double length = cloned.TotalLength();
        for (int k = 0; k <= 8; ++k) {
            SCOPED_TRACE(k);
            EXPECT_VEC_NEAR(taken.EvaluateAt(k * length / 8), cloned.EvaluateAt(k * length / 8), 1e-12);
        }
    }
}

TEST(GeoVrbPolyline, RepeatedPointGivesZeroLengthPieceAlongPreviousDirection) {
    const std::vector<GeoVec3> points = {P(0, 0), P(10, 0), P(10, 0), P(10, 5)};
    const GeoVrb polyline(points);
    ASSERT_EQ(polyline.pieceCount, 3);
    EXPECT_NEAR(polyline.cumulativeLength[0], 10.0, 1e-12);
    EXPECT_NEAR(polyline.cumulativeLength[1], 10.0, 1e-12);
    EXPECT_NEAR(polyline.cumulativeLength[2], 15.0, 1e-12);
    EXPECT_VEC_NEAR(polyline.pieces[1]->TangentAt(0.0), gUnitX, 1e-12);
    EXPECT_FALSE(polyline.closed);
    EXPECT_VEC_NEAR(polyline.EvaluateAt(12.0), P(10, 2), 1e-9);

    const std::vector<GeoVec3> loop = {P(0, 0), P(10, 0), P(10, 5), P(0, 0)};
    EXPECT_TRUE(GeoVrb(loop).closed);
    const std::vector<GeoVec3> two = {P(0, 0), P(10, 0)};
    EXPECT_EQ(GeoVrb(two).pieceCount, 0);
}

TEST(GeoVrbClone, IsDeepAndEqual) {
    const GeoVrb square = CounterClockwiseSquare();
    std::unique_ptr<GeoKrv> copy = square.Clone();
    EXPECT_TRUE(square.IsSameCurve(*copy));
    copy->Translate(P(1, 0));
    EXPECT_VEC_NEAR(square.EvaluateAt(0.0), P(0, 0), 1e-12);
    EXPECT_VEC_NEAR(copy->EvaluateAt(0.0), P(1, 0), 1e-12);
    EXPECT_FALSE(square.IsSameCurve(*copy));
    EXPECT_FALSE(square.IsSameCurve(ThreeLines()));
    // The shift and the closed flag are not compared.
    GeoVrb shifted = square;
    shifted.parameterShift = 3.0;
    EXPECT_TRUE(square.IsSameCurve(shifted));
}

// ---- Reverse and MoveStartTo ---------------------------------------------------------------

TEST(GeoVrbReverse, OpenChainOfThreeLines) {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 5)),
                                       GeoSegMakeLine(P(10, 5), P(25, 5))};
    GeoVrb chain(lines); // cumulativeLength [10, 15, 30]
    chain.Reverse();
    ASSERT_EQ(chain.pieceCount, 3);
    EXPECT_NEAR(chain.cumulativeLength[0], 15.0, 1e-12);
    EXPECT_NEAR(chain.cumulativeLength[1], 20.0, 1e-12);
    EXPECT_NEAR(chain.cumulativeLength[2], 30.0, 1e-12);
    EXPECT_NEAR(chain.parameterShift, 30.0, 1e-12);
    EXPECT_VEC_NEAR(chain.EvaluateAt(-30.0), P(25, 5), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(0.0), P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.TangentAt(-25.0), P(-1, 0), 1e-9);
}

TEST(GeoVrbReverse, PropertyOpenAndClosedChains) {
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    for (int round = 0; round < 40; ++round) {
        const bool closeIt = round % 2 == 1;
        const GeoVrb original(RandomChain(rng, 2 + round % 6, closeIt));
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round << " closed " << closeIt);
        ASSERT_EQ(original.closed, closeIt);
        const double total = original.TotalLength();
        GeoVrb reversed = original;
        reversed.Reverse();
        EXPECT_NEAR(reversed.TotalLength(), total, 1e-9);
        std::uniform_real_distribution<double> fraction(0.0, 1.0);
        std::vector<double> samples = {0.0, total};
        for (int i = 0; i + 1 < original.pieceCount; ++i)
            samples.push_back(original.cumulativeLength[i]);
        for (int i = 0; i < 20; ++i)
            samples.push_back(fraction(rng) * total);
        for (double t : samples) {
            // Open: the new point at -t is the old point at t. Closed: the new point at L - t.
            const double newT = closeIt ? total - t : -t;
            EXPECT_VEC_NEAR(reversed.EvaluateAt(newT), original.EvaluateAt(t), 1e-7);
        }
        GeoVrb twice = reversed;
        twice.Reverse();
        for (double t : samples)
            EXPECT_VEC_NEAR(twice.EvaluateAt(t), original.EvaluateAt(t), 1e-7);
    }
}

TEST(GeoVrbMoveStartTo, ClosedSquareSplitsTheSideThatHoldsTheNewStart) {
    GeoVrb square = CounterClockwiseSquare();
    square.MoveStartTo(15.0);
    ASSERT_EQ(square.pieceCount, 5);
    const double expected[] = {5, 15, 25, 35, 40};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(square.cumulativeLength[i], expected[i], 1e-12) << i;
    EXPECT_EQ(square.parameterShift, 0.0);
    EXPECT_VEC_NEAR(square.EvaluateAt(0.0), P(10, 5), 1e-9);
    EXPECT_VEC_NEAR(square.EvaluateAt(5.0), P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(square.EvaluateAt(35.0), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(square.EvaluateAt(40.0), P(10, 5), 1e-9);
    EXPECT_TRUE(square.closed);
}

TEST(GeoVrbMoveStartTo, ClosedSquareAtAJointOnlyRotates) {
    GeoVrb square = CounterClockwiseSquare();
    square.MoveStartTo(10.0);
    ASSERT_EQ(square.pieceCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(square.cumulativeLength[i], 10.0 * (i + 1), 1e-12) << i;
    EXPECT_VEC_NEAR(square.EvaluateAt(0.0), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(square.EvaluateAt(30.0), P(0, 0), 1e-9);
}

TEST(GeoVrbMoveStartTo, OpenChainOnlyShifts) {
    GeoVrb chain = ThreeLines();
    chain.MoveStartTo(12.0);
    EXPECT_EQ(chain.pieceCount, 3);
    EXPECT_NEAR(chain.parameterShift, 12.0, 1e-12);
    EXPECT_VEC_NEAR(chain.EvaluateAt(0.0), P(10, 2), 1e-9);
    EXPECT_VEC_NEAR(chain.EvaluateAt(-12.0), P(0, 0), 1e-9);
}

TEST(GeoVrbMoveStartTo, ClosedChainStartOutsideOneLapWrapsAround) {
    // The loop is periodic: starting at -5 or at 45 is starting at 35 or 5.
    GeoVrb before = CounterClockwiseSquare();
    before.MoveStartTo(-5.0);
    EXPECT_VEC_NEAR(before.EvaluateAt(0.0), P(0, 5), 1e-9);
    EXPECT_VEC_NEAR(before.EvaluateAt(10.0), P(0, 0) + P(5, 0), 1e-9);
    GeoVrb beyond = CounterClockwiseSquare();
    beyond.MoveStartTo(45.0);
    EXPECT_VEC_NEAR(beyond.EvaluateAt(0.0), P(5, 0), 1e-9);
    EXPECT_NEAR(beyond.TotalLength(), 40.0, 1e-12);
}

TEST(GeoVrbMoveStartTo, PropertyClosedAndOpenChains) {
    const unsigned seed = 77031;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int round = 0; round < 60; ++round) {
        const bool closeIt = round % 3 != 0;
        const GeoVrb original(RandomChain(rng, 2 + round % 5, closeIt));
        const double total = original.TotalLength();
        // New starts: random, at a joint, within the fine tolerance of a joint.
        double start = fraction(rng) * total;
        if (round % 4 == 1)
            start = original.cumulativeLength[(round / 4) % original.pieceCount];
        // A loop started less than the fine tolerance before a joint starts at the joint itself
        // (the pieces are only rotated); an open chain shifts by exactly the amount given.
        double effectiveStart = start;
        if (round % 4 == 2) {
            start = original.cumulativeLength[0] - 0.005 * gTolerance;
            effectiveStart = closeIt ? original.cumulativeLength[0] : start;
        }
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << " round " << round << " closed " << closeIt << " start " << start);
        GeoVrb moved = original;
        moved.MoveStartTo(start);
        EXPECT_NEAR(moved.TotalLength(), total, 1e-9);
        for (int i = 0; i < 25; ++i) {
            const double t = fraction(rng) * total;
            const double oldT = closeIt ? std::fmod(effectiveStart + t, total) : effectiveStart + t;
            EXPECT_VEC_NEAR(moved.EvaluateAt(t), original.EvaluateAt(oldT), 1e-7);
        }
        if (closeIt) {
            // The loop still starts and ends at the new start point.
            EXPECT_VEC_NEAR(moved.EvaluateAt(0.0), original.EvaluateAt(effectiveStart), 1e-7);
            EXPECT_VEC_NEAR(moved.EvaluateAt(total), original.EvaluateAt(effectiveStart), 1e-7);
            // Reversing the moved loop runs it backwards from the same start.
            GeoVrb reversed = moved;
            reversed.Reverse();
            for (int i = 0; i < 10; ++i) {
                const double t = fraction(rng) * total;
                EXPECT_VEC_NEAR(reversed.EvaluateAt(t), moved.EvaluateAt(total - t), 1e-7);
            }
        }
    }
}

TEST(GeoVrbMoveStartTo, SegmentAcrossTheSeamOfALoop) {
    // A segment from 35 to 45 on the square crosses its seam at (0,0); the interval rule moves
    // the loop's start to 35, so the segment runs from (0,5) through (0,0) to (5,0).
    const GeoVrb square = CounterClockwiseSquare();
    const GeoSeg acrossSeam(35.0, 45.0, square);
    EXPECT_NEAR(acrossSeam.t0, 0.0, 1e-12);
    EXPECT_NEAR(acrossSeam.t1, 10.0, 1e-12);
    EXPECT_VEC_NEAR(acrossSeam.StartPoint(), P(0, 5), 1e-9);
    EXPECT_VEC_NEAR(acrossSeam.PointAt(5.0), P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(acrossSeam.EndPoint(), P(5, 0), 1e-9);
}

// ---- Range walks ---------------------------------------------------------------------------

TEST(GeoVrbRange, LengthSumsThePiecesUnderTheRange) {
    // A line of 10, a half circle of radius 5, a line of 10 back.
    const std::vector<GeoSeg> chain = {GeoSegMakeLine(P(0, 0), P(10, 0)),
                                       GeoSegMakeArc(P(10, 5), 5.0, -kPi / 2, kPi / 2),
                                       GeoSegMakeLine(P(10, 10), P(0, 10))};
    const GeoVrb compound(chain);
    ASSERT_EQ(compound.pieceCount, 3);
    const double arc = 5.0 * kPi;
    EXPECT_NEAR(compound.LengthBetween(0.0, compound.TotalLength()), 20.0 + arc, 1e-6);
    EXPECT_NEAR(compound.LengthBetween(4.0, 10.0 + arc + 3.0), 6.0 + arc + 3.0, 1e-6);
    EXPECT_NEAR(compound.LengthBetween(11.0, 12.0), 1.0, 1e-6);
    EXPECT_EQ(compound.LengthBetween(12.0, 4.0), 0.0);
}

TEST(GeoVrbRange, ClosestParameterPicksTheNearestPiece) {
    const GeoVrb chain = ThreeLines();
    struct Row {
        const char* name;
        GeoVec3 point;
        double expected;
    };
    const Row rows[] = {
        {"above the first line", P(4, 1), 4.0},
        {"right of the vertical line", P(11, 3), 13.0},
        {"below the last line", P(20, 4), 25.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(chain.ClosestParameterInRange(row.point, 0.0, 30.0, GeoFineTolerance()), row.expected,
                    1e-6);
    }
    // Restricted to the last piece, a point above the first line projects to its start.
    EXPECT_NEAR(chain.ClosestParameterInRange(P(4, 1), 15.0, 30.0, GeoFineTolerance()), 15.0, 1e-6);
    // With a shift the parameters move with it.
    GeoVrb shifted = chain;
    shifted.MoveStartTo(10.0);
    EXPECT_NEAR(shifted.ClosestParameterInRange(P(11, 3), -10.0, 20.0, GeoFineTolerance()), 3.0, 1e-6);
}

TEST(GeoVrbRange, ClosestPointsToAnotherCurve) {
    const GeoVrb chain = ThreeLines();
    const GeoGrd vertical(P(30, 0), gUnitY);
    GeoVec3 onThis = gUndefinedPoint;
    GeoVec3 onOther = gUndefinedPoint;
    chain.ClosestPointsToCurve(0.0, 30.0, vertical, -100.0, 100.0, onThis, onOther);
    EXPECT_VEC_NEAR(onThis, P(25, 5), 1e-6);
    EXPECT_VEC_NEAR(onOther, P(30, 5), 1e-6);
}

// ---- Corners, intersections and flattening -------------------------------------------------

TEST(GeoVrbCorners, ClosedSquareListsEachCornerOnce) {
    const GeoVrb square = CounterClockwiseSquare();
    GeoVec3 corners[8];
    ASSERT_EQ(square.CornerPoints(0.0, 40.0, 8, corners), 4);
    EXPECT_VEC_NEAR(corners[0], P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(corners[1], P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(corners[2], P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(corners[3], P(0, 10), 1e-9);
    EXPECT_EQ(square.CornerCount(0.0, 40.0), 4);

    ASSERT_EQ(square.CornerPoints(5.0, 25.0, 8, corners), 4);
    EXPECT_VEC_NEAR(corners[0], P(5, 0), 1e-9);
    EXPECT_VEC_NEAR(corners[1], P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(corners[2], P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(corners[3], P(5, 10), 1e-9);

    // The capacity is respected.
    EXPECT_EQ(square.CornerPoints(0.0, 40.0, 2, corners), 2);
}

TEST(GeoVrbCorners, JointQueries) {
    // An L: along +X to (10,0), then up to (10,10). The joint from the end back to the start is
    // part of the NearestCornerTo walk as well.
    const std::vector<GeoVec3> points = {P(0, 0), P(10, 0), P(10, 10)};
    const GeoVrb polyline(points);
    EXPECT_VEC_NEAR(polyline.NearestCornerTo(P(9, 1)), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(polyline.NearestJointAt(3.0), P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(polyline.NearestJointAt(7.0), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(polyline.NearestJointAt(5.0), P(10, 0), 1e-9); // a tie gives the end
    EXPECT_TRUE(polyline.IsCornerAt(10.0));
    EXPECT_TRUE(polyline.IsCornerAt(10.0 + 0.5 * gTolerance));
    EXPECT_FALSE(polyline.IsCornerAt(12.0));
    // A straight joint is no corner.
    const std::vector<GeoVec3> straight = {P(0, 0), P(5, 0), P(10, 0)};
    EXPECT_FALSE(GeoVrb(straight).IsCornerAt(5.0));
}

TEST(GeoVrbSmooth, KinksBreakSmoothnessTangentJoinsDoNot) {
    const std::vector<GeoSeg> lineThenTangentArc = {GeoSegMakeLine(P(0, 0), P(10, 0)),
                                                    GeoSegMakeArc(P(10, 5), 5.0, -kPi / 2, 0.0)};
    EXPECT_TRUE(GeoVrb(lineThenTangentArc).IsSmooth());
    const std::vector<GeoSeg> rightAngle = {GeoSegMakeLine(P(0, 0), P(10, 0)),
                                            GeoSegMakeLine(P(10, 0), P(10, 10))};
    EXPECT_FALSE(GeoVrb(rightAngle).IsSmooth());
}

TEST(GeoVrbIntersect, DiagonalThroughTwoCornersIsFoundOnceAtEach) {
    const GeoVrb square = CounterClockwiseSquare();
    const GeoGrd diagonal = GeoGrd::ThroughPoints(P(-5, -5), P(15, 15));
    GeoVec3 points[16];
    double params[16];
    double otherParams[16];
    const int count = square.IntersectCurve(0.0, 40.0, diagonal, 0.0, GeoVec3Distance(P(-5, -5), P(15, 15)),
                                            16, points, params, otherParams);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_VEC_NEAR(square.EvaluateAt(params[i]), points[i], 1e-6);
        EXPECT_VEC_NEAR(diagonal.EvaluateAt(otherParams[i]), points[i], 1e-6);
        const bool atCorner =
            GeoVec3Distance(points[i], P(0, 0)) < 1e-6 || GeoVec3Distance(points[i], P(10, 10)) < 1e-6;
        EXPECT_TRUE(atCorner);
    }
}

TEST(GeoVrbIntersect, CrossingsLieOnBothCurvesAndNearestIsChosen) {
    // A line at y = 2.5 crosses the chain's vertical piece at (10, 2.5) only.
    const GeoVrb chain = ThreeLines();
    const GeoGrd horizontal(P(0, 2.5), gUnitX);
    GeoVec3 points[4];
    double params[4];
    ASSERT_EQ(chain.IntersectCurve(0.0, 30.0, horizontal, -100.0, 100.0, 4, points, params, nullptr), 1);
    EXPECT_VEC_NEAR(points[0], P(10, 2.5), 1e-6);
    EXPECT_NEAR(params[0], 12.5, 1e-6);

    // A circle about (10,5) of radius 3 crosses the vertical piece at (10,2) and the last piece
    // at (13,5); the estimate near (13,5) selects that one.
    const GeoKrs circle(P(10, 5), gUnitZ, P(3, 0));
    GeoVec3 estimate = P(14, 6);
    double t = 0.0;
    double u = 0.0;
    const GeoVec3 found = chain.IntersectCurveNear(0.0, 30.0, circle, 0.0, 6.0 * kPi, estimate, t, u);
    EXPECT_VEC_NEAR(found, P(13, 5), 1e-6);
    EXPECT_VEC_NEAR(estimate, P(13, 5), 1e-6);
    EXPECT_NEAR(t, 18.0, 1e-6);
    EXPECT_VEC_NEAR(circle.EvaluateAt(u), P(13, 5), 1e-6);
}

TEST(GeoVrbSample, JointsAppearOnceAndEveryPointLiesOnTheChain) {
    const std::vector<GeoSeg> chain = {GeoSegMakeLine(P(0, 0), P(10, 0)),
                                       GeoSegMakeArc(P(10, 5), 5.0, -kPi / 2, kPi / 2),
                                       GeoSegMakeLine(P(10, 10), P(0, 10))};
    const GeoVrb compound(chain);
    std::vector<GeoVec3> points(2000);
    const double chord = 0.01;
    const int count = compound.SamplePolyline(2, 2000, points.data(), chord, 0.0, compound.TotalLength());
    ASSERT_GE(count, 4);
    EXPECT_VEC_NEAR(points[0], P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(points[count - 1], P(0, 10), 1e-9);
    for (int i = 0; i < count; ++i) {
        // On the chain: on one of the lines or on the circle about (10,5).
        const GeoVec3& p = points[i];
        const bool onLine = (std::fabs(p.y) < 1e-9 || std::fabs(p.y - 10) < 1e-9) && p.x <= 10 + 1e-9;
        const bool onArc = std::fabs(GeoVec3Distance(p, P(10, 5)) - 5.0) < 1e-9 && p.x >= 10 - 1e-9;
        EXPECT_TRUE(onLine || onArc) << i;
        if (i == 0)
            continue;
        EXPECT_GT(GeoVec3Distance(points[i - 1], p), 1e-9) << "repeated point at " << i;
        // Chords between two points of the arc stay within the tolerance of it.
        if (onArc && points[i - 1].x >= 10 - 1e-9) {
            const GeoVec3 mid = GeoVec3Midpoint(points[i - 1], p);
            EXPECT_LT(5.0 - GeoVec3Distance(mid, P(10, 5)), chord + 1e-9);
        }
    }
}

TEST(GeoVrbSample, RangeEndingExactlyAtAJointKeepsTheJointPoint) {
    const GeoVrb chain = ThreeLines();
    GeoVec3 points[16];
    const int count = chain.SamplePolyline(2, 16, points, 0.01, 0.0, 10.0);
    ASSERT_GE(count, 2);
    EXPECT_VEC_NEAR(points[0], P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(points[count - 1], P(10, 0), 1e-9);
    EXPECT_EQ(chain.SamplePolyline(2, 16, points, 0.01, 20.0, 5.0), 0); // reverse range
}

// ---- Boxes ---------------------------------------------------------------------------------

// A polyline of unit steps alternating +X and +Y, 40000 pieces: more than the 32768 points of
// the shared sample buffer that the box of a curve is taken from.
TEST(GeoVrbBox, ChainLongerThanTheSampleBufferIsBoxedToItsLastPiece) {
    std::vector<GeoVec3> points = {P(0, 0)};
    for (int i = 0; i < 40000; ++i)
        points.push_back(points.back() + (i % 2 == 0 ? P(1, 0) : P(0, 1)));
    const GeoVrb chain{std::span<const GeoVec3>(points)};
    ASSERT_EQ(chain.pieceCount, 40000);

    const GeoBox3 whole = chain.BoundingBox3(0.0, chain.TotalLength());
    EXPECT_EQ(whole.xmin, 0.0);
    EXPECT_EQ(whole.ymin, 0.0);
    EXPECT_NEAR(whole.xmax, 20000.0, 1e-9);
    EXPECT_NEAR(whole.ymax, 20000.0, 1e-9);
    EXPECT_EQ(whole.zmin, 0.0);
    EXPECT_EQ(whole.zmax, 0.0);

    // Parameter 100 is corner 100 = (50, 50); 200.5 lies half-way along piece 200, a step
    // along +X from corner 200 = (100, 100).
    const GeoBox3 part = chain.BoundingBox3(100.0, 200.5);
    EXPECT_NEAR(part.xmin, 50.0, 1e-9);
    EXPECT_NEAR(part.ymin, 50.0, 1e-9);
    EXPECT_NEAR(part.xmax, 100.5, 1e-9);
    EXPECT_NEAR(part.ymax, 100.0, 1e-9);
}

// ---- Transforms and planes -----------------------------------------------------------------

TEST(GeoVrbTransform, TranslateAndScale) {
    GeoVrb moved = ThreeLines();
    moved.Translate(P(1, 2));
    EXPECT_VEC_NEAR(moved.EvaluateAt(12.0), P(11, 4), 1e-9);
    EXPECT_NEAR(moved.cumulativeLength[2], 30.0, 1e-12);

    GeoVrb scaled = ThreeLines();
    scaled.ScaleAbout(P(10, 0), 2.0);
    EXPECT_NEAR(scaled.TotalLength(), 60.0, 1e-9);
    EXPECT_VEC_NEAR(scaled.EvaluateAt(24.0), P(10, 4), 1e-9); // old point (10, 2)
}

TEST(GeoVrbTransform, NegativeScaleKeepsTheParameterOrder) {
    const GeoVrb original = ThreeLines();
    GeoVrb scaled = original;
    const GeoVec3 centre = P(5, 5);
    scaled.ScaleAbout(centre, -2.0);
    EXPECT_NEAR(scaled.TotalLength(), 60.0, 1e-9);
    for (double t : {0.0, 5.0, 10.0, 12.5, 15.0, 22.0, 30.0}) {
        SCOPED_TRACE(t);
        const GeoVec3 expected = centre + (original.EvaluateAt(t) - centre) * -2.0;
        EXPECT_VEC_NEAR(scaled.EvaluateAt(2.0 * t), expected, 1e-9);
    }
}

TEST(GeoVrbPlane, CarrierPlaneOfPlanarAndSpatialChains) {
    const GeoVrb square = CounterClockwiseSquare();
    EXPECT_TRUE(square.IsPlanar());
    const GeoPlane squarePlane = square.CarrierPlane();
    EXPECT_NEAR(std::fabs(squarePlane.normal.z), 1.0, 1e-12);
    EXPECT_NEAR(squarePlane.point.z, 0.0, 1e-12);

    // A line followed by an arc in a plane z = 3: the arc fixes the plane.
    const std::vector<GeoSeg> lifted = {GeoSegMakeLine({0, 0, 3}, {10, 0, 3}),
                                        GeoSegMakeArc({10, 5, 3}, 5.0, -kPi / 2, 0.0)};
    const GeoVrb liftedChain(lifted);
    EXPECT_TRUE(liftedChain.IsPlanar());
    EXPECT_NEAR(liftedChain.CarrierPlane().point.z, 3.0, 1e-9);

    // A chain that leaves the plane.
    const std::vector<GeoVec3> spatial = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 10}};
    const GeoVrb spatialChain(spatial);
    EXPECT_FALSE(spatialChain.IsPlanar());
    EXPECT_EQ(spatialChain.CarrierPlane().point, gUndefinedPoint);

    // A straight chain lies in many planes; the one given must hold it and have a unit normal.
    const std::vector<GeoVec3> straight = {P(0, 0), P(5, 5), P(5, 5), P(9, 9)};
    const GeoVrb straightChain(straight);
    EXPECT_TRUE(straightChain.IsPlanar());
    const GeoPlane straightPlane = straightChain.CarrierPlane();
    EXPECT_NEAR(GeoVec3Length(straightPlane.normal), 1.0, 1e-12);
    EXPECT_TRUE(straightChain.LiesInPlane(straightPlane));
}

// ---- Offsets -------------------------------------------------------------------------------

TEST(GeoVrbOffset, NoDistanceGivesACopyAndAnEmptyChainGivesTheEmptyCurve) {
    const GeoVrb chain = ThreeLines();
    double t0 = 0.0;
    double t1 = 30.0;
    const std::unique_ptr<GeoKrv> same = chain.OffsetCurve(0.001 * gTolerance, gUnitZ, t0, t1);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(chain.IsSameCurve(*same));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 30.0);
    // A point on the chain gives no parallel distance: the copy again.
    const std::unique_ptr<GeoKrv> through = chain.ParallelThroughPointInRange(P(10, 3), t0, t1);
    ASSERT_NE(through, nullptr);
    EXPECT_TRUE(chain.IsSameCurve(*through));

    const GeoVrb empty;
    const std::unique_ptr<GeoKrv> none = empty.OffsetCurve(2.0, gUnitZ, t0, t1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->TypeCode(), CURVE_VOID);
}
