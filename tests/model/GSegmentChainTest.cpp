// Contour checks of segment chains as a table of named shapes, long chains, and the orientation
// of a curve pair for joining.
#include "model/GSegmentChain.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The closed chain of lines through the points, back to the first.
std::vector<GeoSeg> ClosedLines(const std::vector<GeoVec3>& corners) {
    std::vector<GeoSeg> chain;
    for (size_t i = 0; i < corners.size(); ++i)
        chain.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return chain;
}

// A regular polygon of n sides about the origin.
std::vector<GeoVec3> RegularPolygon(int n, double radius) {
    std::vector<GeoVec3> corners;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * kPi * i / n;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    }
    return corners;
}

} // namespace

TEST(GeoSegChainIsValidContour, TableOfShapes) {
    // The lens: an arc over the chord (0,0)-(2,0) and a second arc back under it.
    std::vector<GeoSeg> lens = {GeoSegMakeArc3P(GeoVec3(0, 0, 0), GeoVec3(1, 0.5, 0), GeoVec3(2, 0, 0)),
                                GeoSegMakeArc3P(GeoVec3(2, 0, 0), GeoVec3(1, -0.5, 0), GeoVec3(0, 0, 0))};
    GeoSeg farStart = GeoSegMakeInfiniteLine(GeoVec3(0, 0, 0), gUnitX);
    farStart.t0 = -1e8;
    farStart.t1 = 1.0;
    struct Row {
        const char* name;
        std::vector<GeoSeg> chain;
        bool valid;
    };
    const Row rows[] = {
        {"empty chain", {}, false},
        {"full circle", {GeoSegMakeCircle(GeoVec3(1, 1, 0), 2.0)}, true},
        {"open arc", {GeoSegMakeArc(gOrigin, 2.0, 0.0, kPi)}, false},
        {"lens of two arcs", lens, true},
        {"rectangle", ClosedLines({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}), true},
        // Lines 0 and 2 cross in the middle: the chain of four must not pass.
        {"bow-tie of four lines", ClosedLines({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), false},
        // (0,0)-(4,0), (4,0)-(1,-1), (1,-1)-(2,3): the third line crosses the first at x = 1.25.
        {"five lines, first and third cross",
         ClosedLines({{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {2, 3, 0}, {-1, 2, 0}}), false},
        {"open chain of two lines",
         {GeoSegMakeLine(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0)),
          GeoSegMakeLine(GeoVec3(1, 0, 0), GeoVec3(1, 1, 0))},
         false},
        {"gap inside a closed ring",
         {GeoSegMakeLine(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0)),
          GeoSegMakeLine(GeoVec3(1.5, 0, 0), GeoVec3(1, 1, 0)),
          GeoSegMakeLine(GeoVec3(1, 1, 0), GeoVec3(0, 0, 0))},
         false},
        {"piece starting at -1e8", {farStart, GeoSegMakeLine(GeoVec3(1, 0, 0), GeoVec3(-1e8, 0, 0))}, false},
        {"zero-length piece", {GeoSegMakeLine(GeoVec3(1, 0, 0), GeoVec3(1, 0, 0))}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoSegChainIsValidContour(row.chain), row.valid);
    }
}

TEST(GeoSegChainSelfIntersects, EveryNonNeighbouringPairIsTestedInLongChains) {
    // A polygon of 600 sides is simple; moving one corner far across the polygon makes its two
    // lines cross pieces on the opposite side, which only a test of far-apart pairs finds.
    std::vector<GeoVec3> corners = RegularPolygon(600, 50.0);
    const std::vector<GeoSeg> simple = ClosedLines(corners);
    EXPECT_FALSE(GeoSegChainSelfIntersects(simple));
    EXPECT_TRUE(GeoSegChainIsValidContour(simple));

    corners[150] = GeoVec3(0, -60, 0); // from the top across to beyond the bottom
    const std::vector<GeoSeg> crossing = ClosedLines(corners);
    EXPECT_TRUE(GeoSegChainSelfIntersects(crossing));
    EXPECT_FALSE(GeoSegChainIsValidContour(crossing));
}

TEST(GeoSegChainSelfIntersects, NeighboursMeetingAtTheirJointAreNoCrossing) {
    // A triangle has only neighbouring pairs, including the last with the first.
    EXPECT_FALSE(GeoSegChainSelfIntersects(ClosedLines({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}})));
    // A vertex of the square touching the opposite side is a meeting of non-neighbours.
    EXPECT_TRUE(
        GeoSegChainSelfIntersects(ClosedLines({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 0, 0}, {0, 4, 0}})));
}

TEST(GeoSegChainIsContinuous, EndsMeetStarts) {
    const std::vector<GeoSeg> joined = {GeoSegMakeLine(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0)),
                                        GeoSegMakeLine(GeoVec3(1, 0, 0), GeoVec3(1, 1, 0))};
    EXPECT_TRUE(GeoSegChainIsContinuous(joined));
    const std::vector<GeoSeg> broken = {GeoSegMakeLine(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0)),
                                        GeoSegMakeLine(GeoVec3(1, 0.1, 0), GeoVec3(1, 1, 0))};
    EXPECT_FALSE(GeoSegChainIsContinuous(broken));
    EXPECT_TRUE(GeoSegChainIsContinuous(std::vector<GeoSeg>{}));
}

TEST(OrientCurvePairForJoin, TableOfEndMatches) {
    const GeoVec3 a0(0, 0, 0), a1(1, 0, 0);
    struct Row {
        const char* name;
        GeoVec3 secondStart;
        GeoVec3 secondEnd;
        GeoVec3 firstStart;   // after orientation
        GeoVec3 secondBegins; // after orientation
    };
    const Row rows[] = {
        {"already end to start", a1, GeoVec3(2, 0, 0), a0, a1},
        {"end on end reverses the second", GeoVec3(2, 0, 0), a1, a0, a1},
        {"start on start reverses the first", a0, GeoVec3(0, 2, 0), a1, a0},
        {"start on end reverses both", GeoVec3(0, 2, 0), a0, a1, a0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg first = GeoSegMakeLine(a0, a1);
        GeoSeg second = GeoSegMakeLine(row.secondStart, row.secondEnd);
        ASSERT_TRUE(OrientCurvePairForJoin(first, second));
        EXPECT_VEC_NEAR(first.StartPoint(), row.firstStart, 1e-12);
        EXPECT_VEC_NEAR(second.StartPoint(), row.secondBegins, 1e-12);
        EXPECT_VEC_NEAR(first.EndPoint(), second.StartPoint(), 1e-12);
    }
}

TEST(OrientCurvePairForJoin, NoSharedPointLeavesBothAsTheyWere) {
    GeoSeg first = GeoSegMakeLine(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0));
    GeoSeg second = GeoSegMakeLine(GeoVec3(5, 5, 0), GeoVec3(6, 5, 0));
    EXPECT_FALSE(OrientCurvePairForJoin(first, second));
    EXPECT_VEC_NEAR(first.StartPoint(), GeoVec3(0, 0, 0), 0.0);
    EXPECT_VEC_NEAR(second.StartPoint(), GeoVec3(5, 5, 0), 0.0);
}

TEST(OrientCurvePairForJoin, ReversesAPieceWhoseIntervalDoesNotStartAtZero) {
    // The second curve is a piece [-3, 2] of a line whose parameter 0 lies at the origin: it runs
    // from (-3,0) to (2,0). Re-basing at its end parameter alone would shift it to (5,0)..(0,0).
    GeoSeg first = GeoSegMakeLine(GeoVec3(5, 0, 0), GeoVec3(2, 0, 0));
    GeoSeg second = GeoSegMakeInfiniteLine(gOrigin, gUnitX);
    second.t0 = -3.0;
    second.t1 = 2.0;
    ASSERT_VEC_NEAR(second.StartPoint(), GeoVec3(-3, 0, 0), 1e-12);
    ASSERT_TRUE(OrientCurvePairForJoin(first, second));
    EXPECT_EQ(second.t0, -3.0);
    EXPECT_EQ(second.t1, 2.0);
    EXPECT_VEC_NEAR(second.StartPoint(), GeoVec3(2, 0, 0), 1e-12);
    EXPECT_VEC_NEAR(second.EndPoint(), GeoVec3(-3, 0, 0), 1e-12);
}
