// Tests of making two chain pieces meet: uniting pieces of one curve, cutting consecutive
// pieces at their crossings or overlap, trimming picked segments to their corner, stretching
// the end of a piece, and the clock difference.
#include "kernel/GeoSegChainTrim.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

GeoVec3 OnCircle(double radius, double angle) {
    return P(radius * std::cos(angle), radius * std::sin(angle));
}

// Start and end points of a segment, compared with the expected ones.
::testing::AssertionResult RunsFromTo(const GeoSeg& segment, const GeoVec3& start, const GeoVec3& end,
                                      double tol) {
    if (auto r = GeoPointNear(segment.StartPoint(), start, tol); !r)
        return r << " (start)";
    if (auto r = GeoPointNear(segment.EndPoint(), end, tol); !r)
        return r << " (end)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameSegment(const GeoSeg& actual, const GeoSeg& expected) {
    if (actual.CurveType() != expected.CurveType())
        return ::testing::AssertionFailure()
               << "curve type " << actual.CurveType() << " instead of " << expected.CurveType();
    if (auto r = RunsFromTo(actual, expected.StartPoint(), expected.EndPoint(), 1e-12); !r)
        return r;
    return GeoPointNear(actual.MidPoint(), expected.MidPoint(), 1e-12) << " (middle)";
}

} // namespace

// ---- Uniting two pieces of one curve ---------------------------------------------------------

TEST(GeoSegUniteOnSameCurve, LinePieces) {
    struct Case {
        const char* name;
        GeoSeg other;
        bool united;
        GeoVec3 start;
        GeoVec3 end;
    };
    const Case cases[] = {
        {"overlapping [4, 9]", GeoSegMakeLine(P(4, 0), P(9, 0)), true, P(0, 0), P(9, 0)},
        {"overlapping, run backwards", GeoSegMakeLine(P(9, 0), P(4, 0)), true, P(0, 0), P(9, 0)},
        {"touching at the end", GeoSegMakeLine(P(5, 0), P(8, 0)), true, P(0, 0), P(8, 0)},
        {"before the start", GeoSegMakeLine(P(-3, 0), P(1, 0)), true, P(-3, 0), P(5, 0)},
        {"inside", GeoSegMakeLine(P(1, 0), P(2, 0)), true, P(0, 0), P(5, 0)},
        {"gap [6, 9]", GeoSegMakeLine(P(6, 0), P(9, 0)), false, P(0, 0), P(5, 0)},
        {"parallel line", GeoSegMakeLine(P(4, 1), P(9, 1)), false, P(0, 0), P(5, 0)},
        {"empty", GeoSeg(), false, P(0, 0), P(5, 0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoSeg segment = GeoSegMakeLine(P(0, 0), P(5, 0));
        EXPECT_EQ(segment.UniteOnSameCurve(row.other), row.united);
        EXPECT_TRUE(RunsFromTo(segment, row.start, row.end, 1e-9));
    }
}

// On a circle of radius 1 (parameters are angles): an arc that runs across the seam of this
// arc's circle is found behind the start, and a union longer than the circle is the circle.
TEST(GeoSegUniteOnSameCurve, ArcPieces) {
    struct Case {
        const char* name;
        GeoSeg other;
        bool united;
        double from; // angle of the start of the union
        double span; // its angle
    };
    const Case cases[] = {
        {"overlapping ahead", GeoSegMakeArc(P(0, 0), 1.0, 1.5, 2.5), true, 0.5, 2.0},
        {"across the seam", GeoSegMakeArc(P(0, 0), 1.0, -0.5, 0.7), true, -0.5, 2.5},
        {"run backwards, across the seam", GeoSegMakeArc(P(0, 0), 1.0, 0.7, -0.5), true, -0.5, 2.5},
        {"apart", GeoSegMakeArc(P(0, 0), 1.0, 3.0, 4.0), false, 0.5, 1.5},
        {"other circle", GeoSegMakeArc(P(0, 0), 1.5, 1.0, 2.5), false, 0.5, 1.5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoSeg arc = GeoSegMakeArc(P(0, 0), 1.0, 0.5, 2.0);
        EXPECT_EQ(arc.UniteOnSameCurve(row.other), row.united);
        EXPECT_TRUE(RunsFromTo(arc, OnCircle(1.0, row.from), OnCircle(1.0, row.from + row.span), 1e-9));
        EXPECT_NEAR(arc.Length(), row.span, 1e-9);
        EXPECT_VEC_NEAR(arc.MidPoint(), OnCircle(1.0, row.from + 0.5 * row.span), 1e-9);
    }

    GeoSeg longArc = GeoSegMakeArc(P(0, 0), 1.0, 0.0, 5.0);
    EXPECT_TRUE(longArc.UniteOnSameCurve(GeoSegMakeArc(P(0, 0), 1.0, 4.0, 7.0)));
    EXPECT_NEAR(longArc.Length(), 2.0 * kPi, 1e-9);
    EXPECT_TRUE(longArc.IsClosed());
}

// ---- Consecutive pieces ----------------------------------------------------------------------

TEST(GeoSegTrimToEachOther, OneCrossingCutsBothPieces) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg b = GeoSegMakeLine(P(8, -2), P(8, 5));
    EXPECT_TRUE(GeoSegTrimToEachOther(a, b));
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(8, 0), 1e-9));
    EXPECT_TRUE(RunsFromTo(b, P(8, 0), P(8, 5), 1e-9));
}

TEST(GeoSegTrimToEachOther, PiecesMeetingEndToStartStayAsTheyAre) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg b = GeoSegMakeArcStartDirEnd(P(10, 0), P(1, 0), P(14, 4));
    const GeoSeg originalB = b;
    EXPECT_TRUE(GeoSegTrimToEachOther(a, b));
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(10, 0), 1e-9));
    EXPECT_TRUE(SameSegment(b, originalB));
}

// The line y = 0 from x = -10 to 10, then the arc of radius 5 about (0, 3) running clockwise
// from (5, 3) down through (0, -2) to (-5, 3): it crosses the line at (4, 0) and (-4, 0). The
// line keeps the part between its first and last crossing, the arc the part from the last
// crossing (along the line) back to the first, and the two close into a loop.
TEST(GeoSegTrimToEachOther, TwoCrossingsLeaveTheLoopBetweenThem) {
    GeoSeg a = GeoSegMakeLine(P(-10, 0), P(10, 0));
    GeoSeg b = GeoSegMakeArc3P(P(5, 3), P(0, -2), P(-5, 3));
    ASSERT_EQ(b.CurveType(), CURVE_CIRCLE);
    EXPECT_TRUE(GeoSegTrimToEachOther(a, b));
    EXPECT_TRUE(RunsFromTo(a, P(-4, 0), P(4, 0), 1e-9));
    EXPECT_TRUE(RunsFromTo(b, P(4, 0), P(-4, 0), 1e-9));
    EXPECT_VEC_NEAR(b.MidPoint(), P(0, -2), 1e-9);
}

TEST(GeoSegBridgeGap, OverlappingPiecesAreCutInTheMiddleOfTheOverlap) {
    struct Case {
        const char* name;
        GeoSeg a;
        GeoSeg b;
        GeoVec3 cutA;
        GeoVec3 cutB;
    };
    const Case cases[] = {
        // One line: a ends at 10, b starts at 8; both are cut at 9.
        {"collinear overlap", GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(8, 0), P(20, 0)), P(9, 0),
         P(9, 0)},
        // Side by side, half a tolerance apart.
        {"parallel within tolerance", GeoSegMakeLine(P(0, 0), P(10, 0)),
         GeoSegMakeLine(P(8, 5e-5), P(20, 5e-5)), P(9, 0), P(9, 5e-5)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoSeg a = row.a;
        GeoSeg b = row.b;
        EXPECT_TRUE(GeoSegBridgeGap(a, b));
        EXPECT_TRUE(RunsFromTo(a, row.a.StartPoint(), row.cutA, 1e-9));
        EXPECT_TRUE(RunsFromTo(b, row.cutB, row.b.EndPoint(), 1e-9));
    }
}

TEST(GeoSegBridgeGap, TouchingOrSeparatePiecesAreLeftAlone) {
    struct Case {
        const char* name;
        GeoSeg a;
        GeoSeg b;
    };
    const Case cases[] = {
        {"gap on one line", GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(11, 0), P(20, 0))},
        {"meeting end to start", GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 5))},
        {"parallel, too far apart", GeoSegMakeLine(P(0, 0), P(10, 0)),
         GeoSegMakeLine(P(8, 1e-3), P(20, 1e-3))},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoSeg a = row.a;
        GeoSeg b = row.b;
        EXPECT_FALSE(GeoSegBridgeGap(a, b));
        EXPECT_TRUE(SameSegment(a, row.a));
        EXPECT_TRUE(SameSegment(b, row.b));
    }
}

TEST(GeoSegTrimToEachOther, WithoutCrossingFallsBackToTheOverlap) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg b = GeoSegMakeLine(P(8, 5e-5), P(20, 5e-5));
    EXPECT_TRUE(GeoSegTrimToEachOther(a, b));
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(9, 0), 1e-9));
    EXPECT_TRUE(RunsFromTo(b, P(9, 5e-5), P(20, 5e-5), 1e-9));

    GeoSeg c = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg d = GeoSegMakeLine(P(12, 1), P(20, 1));
    EXPECT_FALSE(GeoSegTrimToEachOther(c, d));
    EXPECT_TRUE(RunsFromTo(c, P(0, 0), P(10, 0), 1e-12));
    EXPECT_TRUE(RunsFromTo(d, P(12, 1), P(20, 1), 1e-12));
}

// ---- Two picked segments ---------------------------------------------------------------------

// Two crossing lines, the x axis from (0, 0) to (10, 0) and x = 5 from (5, -4) to (5, 6): each
// keeps the part on the side of its pick and ends at (5, 0).
TEST(GeoSegTrimToCorner, CrossingLinesKeepThePickedSides) {
    struct Case {
        const char* name;
        GeoVec3 pickA;
        GeoVec3 pickB;
        GeoVec3 farA; // the end of a that is kept
        GeoVec3 farB;
    };
    const Case cases[] = {
        {"left and up", P(2, 0.3), P(5.2, 4), P(0, 0), P(5, 6)},
        {"right and down", P(8, -0.1), P(4.9, -3), P(10, 0), P(5, -4)},
        {"left and down", P(1, 0), P(5, -1), P(0, 0), P(5, -4)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
        GeoSeg b = GeoSegMakeLine(P(5, -4), P(5, 6));
        GeoVec3 pickA = row.pickA;
        GeoVec3 pickB = row.pickB;
        EXPECT_TRUE(GeoSegTrimToCorner(a, pickA, b, pickB));
        // Each segment runs from its kept end to the corner, or from the corner to it.
        const bool aStartsAtCorner = GeoVec3Distance(a.StartPoint(), P(5, 0)) < 1e-9;
        EXPECT_TRUE(aStartsAtCorner ? RunsFromTo(a, P(5, 0), row.farA, 1e-9)
                                    : RunsFromTo(a, row.farA, P(5, 0), 1e-9));
        const bool bStartsAtCorner = GeoVec3Distance(b.StartPoint(), P(5, 0)) < 1e-9;
        EXPECT_TRUE(bStartsAtCorner ? RunsFromTo(b, P(5, 0), row.farB, 1e-9)
                                    : RunsFromTo(b, row.farB, P(5, 0), 1e-9));
        // The picks were moved onto the lines.
        EXPECT_VEC_NEAR(pickA, P(row.pickA.x, 0), 1e-9);
        EXPECT_VEC_NEAR(pickB, P(5, row.pickB.y), 1e-9);
    }
}

// Lines that stop short of each other are extended to their corner, keeping their direction.
TEST(GeoSegTrimToCorner, ShortLinesAreExtended) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(4, 0));
    GeoSeg b = GeoSegMakeLine(P(6, 2), P(6, 10));
    GeoVec3 pickA = P(1, 0);
    GeoVec3 pickB = P(6, 5);
    EXPECT_TRUE(GeoSegTrimToCorner(a, pickA, b, pickB));
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(6, 0), 1e-9));
    EXPECT_TRUE(RunsFromTo(b, P(6, 0), P(6, 10), 1e-9));
}

TEST(GeoSegTrimToCorner, ParallelLinesFailButThePicksMoveOntoThem) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg b = GeoSegMakeLine(P(0, 3), P(10, 3));
    GeoVec3 pickA = P(2, 1);
    GeoVec3 pickB = P(7, 2.5);
    EXPECT_FALSE(GeoSegTrimToCorner(a, pickA, b, pickB));
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(10, 0), 1e-12));
    EXPECT_TRUE(RunsFromTo(b, P(0, 3), P(10, 3), 1e-12));
    EXPECT_VEC_NEAR(pickA, P(2, 0), 1e-9);
    EXPECT_VEC_NEAR(pickB, P(7, 3), 1e-9);
}

TEST(GeoSegTrimToCorner, InvalidOrEqualSegmentsFail) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSeg reversed = GeoSegMakeLine(P(10, 0), P(0, 0));
    GeoSeg empty;
    GeoVec3 pickA = P(1, 1);
    GeoVec3 pickB = P(2, 2);
    EXPECT_FALSE(GeoSegTrimToCorner(a, pickA, reversed, pickB));
    EXPECT_FALSE(GeoSegTrimToCorner(a, pickA, empty, pickB));
    EXPECT_VEC_NEAR(pickA, P(1, 1), 0.0);
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(10, 0), 1e-12));
}

// Two pieces of one line share the stretch they cover between them: the union [0, 10] is split
// at its middle.
TEST(GeoSegTrimToCorner, PiecesOfOneLineShareTheirUnion) {
    GeoSeg a = GeoSegMakeLine(P(0, 0), P(4, 0));
    GeoSeg b = GeoSegMakeLine(P(6, 0), P(10, 0));
    GeoVec3 pickA = P(1, 0);
    GeoVec3 pickB = P(9, 0);
    EXPECT_TRUE(GeoSegTrimToCorner(a, pickA, b, pickB));
    EXPECT_TRUE(RunsFromTo(a, P(0, 0), P(5, 0), 1e-9));
    EXPECT_TRUE(RunsFromTo(b, P(5, 0), P(10, 0), 1e-9));
}

// The quarter arc of radius 5 from (5, 0) to (0, 5) and the line y = 3 from (7, 3) to (12, 3)
// meet at (4, 3): the arc is cut back there, the line extended to it.
TEST(GeoSegTrimToCorner, ArcAndLine) {
    GeoSeg arc = GeoSegMakeArc(P(0, 0), 5.0, 0.0, 0.5 * kPi);
    GeoSeg line = GeoSegMakeLine(P(7, 3), P(12, 3));
    GeoVec3 pickArc = OnCircle(5.0, 0.2);
    GeoVec3 pickLine = P(10, 3);
    EXPECT_TRUE(GeoSegTrimToCorner(arc, pickArc, line, pickLine));
    EXPECT_TRUE(RunsFromTo(arc, P(5, 0), P(4, 3), 1e-9));
    EXPECT_NEAR(arc.Length(), 5.0 * std::atan2(3.0, 4.0), 1e-9);
    EXPECT_TRUE(RunsFromTo(line, P(4, 3), P(12, 3), 1e-9));
}

// The arc of radius 5 from 10 to 80 degrees, picked at 45 degrees, and the horizontal line
// through its circle's point at -20 degrees: the corner lies 30 degrees behind the arc's start
// and 100 degrees beyond its end, so the arc is extended backwards across its circle's seam.
TEST(GeoSegTrimToCorner, ArcExtendedBackwardsAcrossTheSeam) {
    const double degree = kPi / 180.0;
    const GeoVec3 corner = OnCircle(5.0, -20.0 * degree);
    GeoSeg arc = GeoSegMakeArc(P(0, 0), 5.0, 10.0 * degree, 80.0 * degree);
    GeoSeg line = GeoSegMakeLine(P(6, corner.y), P(12, corner.y));
    GeoVec3 pickArc = OnCircle(5.0, 45.0 * degree);
    GeoVec3 pickLine = P(10, corner.y);
    EXPECT_TRUE(GeoSegTrimToCorner(arc, pickArc, line, pickLine));
    const bool forward = GeoVec3Distance(arc.StartPoint(), corner) < 1e-9;
    EXPECT_TRUE(forward ? RunsFromTo(arc, corner, OnCircle(5.0, 80.0 * degree), 1e-9)
                        : RunsFromTo(arc, OnCircle(5.0, 80.0 * degree), corner, 1e-9));
    EXPECT_NEAR(arc.Length(), 5.0 * 100.0 * degree, 1e-9);
    EXPECT_VEC_NEAR(arc.MidPoint(), OnCircle(5.0, 30.0 * degree), 1e-9);
    EXPECT_TRUE(RunsFromTo(line, corner, P(12, corner.y), 1e-9));
}

// ---- Single pieces ---------------------------------------------------------------------------

TEST(GeoSegStretchEndTo, ReshapesTheEnd) {
    // A line stays a line from its start.
    GeoSeg line = GeoSegMakeLine(P(0, 0), P(10, 0));
    GeoSegStretchEndTo(line, P(10, 2));
    EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
    EXPECT_TRUE(RunsFromTo(line, P(0, 0), P(10, 2), 1e-9));

    // The quarter arc of radius 5 from (5, 0) becomes the arc leaving (5, 0) upwards that ends
    // at (-5, 0): the upper half circle.
    GeoSeg arc = GeoSegMakeArc(P(0, 0), 5.0, 0.0, 0.5 * kPi);
    GeoSegStretchEndTo(arc, P(-5, 0));
    EXPECT_EQ(arc.CurveType(), CURVE_CIRCLE);
    EXPECT_TRUE(RunsFromTo(arc, P(5, 0), P(-5, 0), 1e-9));
    EXPECT_VEC_NEAR(arc.MidPoint(), P(0, 5), 1e-9);

    // An arc stretched to a point straight ahead of its start: the line there.
    GeoSeg ahead = GeoSegMakeArc(P(0, 0), 5.0, 0.0, 0.5 * kPi);
    GeoSegStretchEndTo(ahead, P(5, 3));
    EXPECT_EQ(ahead.CurveType(), CURVE_STRAIGHT);
    EXPECT_TRUE(RunsFromTo(ahead, P(5, 0), P(5, 3), 1e-9));

    // Stretched to its own start: nothing is left.
    GeoSeg back = GeoSegMakeLine(P(1, 1), P(4, 5));
    GeoSegStretchEndTo(back, P(1, 1));
    EXPECT_FALSE(back.IsValid());
    EXPECT_EQ(back.CurveType(), CURVE_VOID);
}

// ---- Timing ----------------------------------------------------------------------------------

TEST(ClockDiffSeconds, MillisecondsToSeconds) {
    EXPECT_DOUBLE_EQ(ClockDiffSeconds(5000, 2000), 3.0);
    EXPECT_DOUBLE_EQ(ClockDiffSeconds(1500, 2250), -0.75);
    // The full range of two readings does not overflow: (2^31 - 1 + 2^31) / 1000.
    EXPECT_DOUBLE_EQ(ClockDiffSeconds(INT_MAX, INT_MIN), 4294967.295);
}
