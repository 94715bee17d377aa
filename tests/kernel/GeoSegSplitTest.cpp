// Tests of splitting, trimming and merging segments: splits of lines, circles and compound
// loops, sub-segments across the seam, re-limiting, restarting loops, merging on one carrier
// and at crossings, and the sorting helpers of intersection lists.
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoKrv.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegSplit.h"
#include "kernel/GeoVrb.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A much tighter limit than the 1e-7 of ExpectRuns. It checks the end parameter of a re-based
// tail, a plain difference such as 10 - 4 = 6 that needs no projection or trigonometry.
constexpr double kEps = 1e-9;

GeoVec3 Pt(double x, double y) {
    return {x, y, 0.0};
}

GeoSeg Line(double x0, double y0, double x1, double y1) {
    return GeoSegMakeLine(Pt(x0, y0), Pt(x1, y1));
}

// The point of the circle of radius r about the origin at the angle.
GeoVec3 OnCircle(double r, double angle) {
    // Angles may run past a full turn because sine and cosine are periodic: 2.5 pi gives the same
    // point as 0.5 pi. The merge tests rely on this to write an arc across the circle's start as
    // 1.5 pi to 2.5 pi.
    return {r * std::cos(angle), r * std::sin(angle), 0.0};
}

// Counter-clockwise square of side 10 from (0, 0): sides are parameters 0-10 (bottom),
// 10-20 (right), 20-30 (top), 30-40 (left).
GeoSeg ClosedSquare() {
    // The first corner is repeated as the fifth point; without it the chain would stop at (0, 10)
    // with length 30 and the tests of closed loops would lose the left side.
    const std::array<GeoVec3, 5> corners{Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)};
    return GeoSegMakePolyline(corners);
}

// The vector parameter lets the tests pass a braced list of points. None of the lists used below
// returns to its first point, so these chains are open, unlike ClosedSquare.
GeoSeg Polyline(std::vector<GeoVec3> points) {
    return GeoSegMakePolyline(points);
}

// Stricter than a failed IsValid(): the curve must be void and both parameters exactly zero, so an
// output segment that keeps an old curve or an old interval is noticed.
bool IsEmptySegment(const GeoSeg& seg) {
    return seg.CurveType() == CURVE_VOID && seg.t0 == 0.0 && seg.t1 == 0.0;
}

// Start, end and length of a segment, compared together so a failure shows which one is off.
void ExpectRuns(const GeoSeg& seg, const GeoVec3& start, const GeoVec3& end, double length) {
    // On a closed loop the start and the end coincide, so the length is what tells a full loop
    // from an empty one. The checks are not fatal, so one failure still reports the other two.
    EXPECT_VEC_NEAR(seg.StartPoint(), start, 1e-7) << "start";
    EXPECT_VEC_NEAR(seg.EndPoint(), end, 1e-7) << "end";
    EXPECT_NEAR(seg.Length(), length, 1e-7) << "length";
}

// The point at the given distance from the segment's start (lines and arcs: arc length).
GeoVec3 PointAlong(const GeoSeg& seg, double distance) {
    // Counting from t0 and not from 0 matters for segments whose interval starts elsewhere, such
    // as a circle after ShiftCurveOrigin. The caller must keep the distance within the segment's
    // length.
    return seg.PointAt(seg.t0 + distance);
}

} // namespace

// ---- SplitAt, SplitAtPoint -----------------------------------------------------------------

TEST(GeoSegSplitAt, LineKeepsTheHeadAndHandsOutTheTail) {
    // SplitAt works in place: the segment itself becomes the head and the second argument receives
    // the tail. Here parameter 4 on the interval 0 to 10 leaves lengths of 4 and 6, which must add
    // up to the old length.
    GeoSeg line = Line(0, 0, 10, 0);
    GeoSeg tail;
    line.SplitAt(4.0, tail);
    ExpectRuns(line, Pt(0, 0), Pt(4, 0), 4.0);
    ExpectRuns(tail, Pt(4, 0), Pt(10, 0), 6.0);
    // The tail is re-based to start at parameter 0 on its own curve.
    EXPECT_DOUBLE_EQ(tail.t0, 0.0);
    EXPECT_NEAR(tail.t1, 6.0, kEps);
}

// A cut at an end, or nearer to it than the tolerance, would leave a piece without usable length.
// SplitAt then returns the empty segment as the tail and keeps the whole line, and parameters
// outside the interval are handled the same way.
TEST(GeoSegSplitAt, ParameterAtOrBeyondAnEndLeavesTheSegmentWhole) {
    // The rows are built from the current gTolerance, so they stay half a tolerance away from the
    // ends if that setting changes.
    const double tol = gTolerance;
    struct Row {
        const char* name;
        double t;
    };
    const Row rows[] = {
        {"half a tolerance after the start", 0.5 * tol},
        {"half a tolerance before the end", 10.0 - 0.5 * tol},
        {"exactly at the start", 0.0},
        {"before the start", -1.0},
        {"after the end", 12.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg line = Line(0, 0, 10, 0);
        GeoSeg tail = Line(1, 1, 2, 2); // must be overwritten with the empty segment
        line.SplitAt(row.t, tail);
        EXPECT_TRUE(IsEmptySegment(tail));
        EXPECT_FALSE(tail.IsValid());
        ExpectRuns(line, Pt(0, 0), Pt(10, 0), 10.0);
    }
}

TEST(GeoSegSplitAt, FullCircleSplitsIntoQuarterAndRest) {
    const double r = 5.0;
    GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    GeoSeg rest;
    // The circle's parameter counts arc length, not angle: 0.5 * pi * 5 = 7.854 is a quarter of
    // the circumference 31.416, which leaves 23.562 for the rest.
    circle.SplitAt(0.5 * kPi * r, rest);
    ExpectRuns(circle, OnCircle(r, 0.0), OnCircle(r, 0.5 * kPi), 0.5 * kPi * r);
    ExpectRuns(rest, OnCircle(r, 0.5 * kPi), OnCircle(r, 0.0), 1.5 * kPi * r);
    // The rest still runs counter-clockwise: half way along it is at 90 + 135 degrees.
    EXPECT_VEC_NEAR(rest.MidPoint(), OnCircle(r, 1.25 * kPi), 1e-7);
    // Both parts lie on the same full circle, yet neither covers it, so closedness has to follow
    // from the interval and not from the kind of curve.
    EXPECT_FALSE(circle.IsClosed());
    EXPECT_FALSE(rest.IsClosed());
}

TEST(GeoSegSplitAt, ClosedSquareSplitsInsideASide) {
    GeoSeg square = ClosedSquare();
    GeoSeg rest;
    // Parameter 15 is 5 up the right side, at (10, 5). The rest takes the other 5 of that side,
    // then the top and the left side, 25 in all, so its corners come after 5 and 15.
    square.SplitAt(15.0, rest);
    ExpectRuns(square, Pt(0, 0), Pt(10, 5), 15.0);
    ExpectRuns(rest, Pt(10, 5), Pt(0, 0), 25.0);
    EXPECT_VEC_NEAR(PointAlong(rest, 5.0), Pt(10, 10), 1e-7);
    EXPECT_VEC_NEAR(PointAlong(rest, 15.0), Pt(0, 10), 1e-7);
    EXPECT_VEC_NEAR(PointAlong(square, 10.0), Pt(10, 0), 1e-7);
}

TEST(GeoSegSplitAtPoint, SplitsAtTheFootOfThePoint) {
    GeoSeg line = Line(0, 0, 10, 0);
    GeoSeg tail;
    // The point need not lie on the segment: (3, 2) projects to (3, 0), which is parameter 3, and
    // the split then goes as in SplitAt.
    line.SplitAtPoint(Pt(3, 2), tail);
    ExpectRuns(line, Pt(0, 0), Pt(3, 0), 3.0);
    ExpectRuns(tail, Pt(3, 0), Pt(10, 0), 7.0);

    const double r = 5.0;
    GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    // The tail still holds the piece of the line, so this call also shows that it is replaced. The
    // point (0, -7) projects to (0, -5) at 270 degrees, which keeps three quarters of the circle
    // and hands out one.
    circle.SplitAtPoint(Pt(0, -7), tail);
    ExpectRuns(circle, OnCircle(r, 0.0), OnCircle(r, 1.5 * kPi), 1.5 * kPi * r);
    ExpectRuns(tail, OnCircle(r, 1.5 * kPi), OnCircle(r, 0.0), 0.5 * kPi * r);
}

TEST(GeoSegSplitAtPoint, PointBeyondAnEndProjectsOntoTheEndAndDoesNotSplit) {
    GeoSeg line = Line(0, 0, 10, 0);
    GeoSeg tail;
    // The foot is limited to the segment: (14, 1) lands on the end (10, 0), not on (14, 0). A
    // split at the end gives no tail, the same rule as for SplitAt.
    line.SplitAtPoint(Pt(14, 1), tail);
    EXPECT_TRUE(IsEmptySegment(tail));
    ExpectRuns(line, Pt(0, 0), Pt(10, 0), 10.0);
}

// ---- SplitBetween --------------------------------------------------------------------------

TEST(GeoSegSplitBetween, OpenSegmentDropsTheMiddle) {
    struct Row {
        const char* name;
        double a, b;
        GeoVec3 keptEnd;
        GeoVec3 outStart;
        double outLength; // 0: out is empty
    };
    // On an open line the parameters are put in order first, so 6, 3 acts as 3, 6: [0, 3] stays,
    // [3, 6] is lost and [6, 10] is handed out. With 12 as the second value nothing lies behind
    // it, so the line is split at 3 and no part is lost. A first value at or before the start
    // cancels the call, even with the second at 5.
    const Row rows[] = {
        {"reversed arguments keep [0, 3] and hand out [6, 10]", 6.0, 3.0, Pt(3, 0), Pt(6, 0), 4.0},
        {"ordered arguments", 3.0, 6.0, Pt(3, 0), Pt(6, 0), 4.0},
        {"second beyond the end splits at the first", 3.0, 12.0, Pt(3, 0), Pt(3, 0), 7.0},
        {"first before the start does nothing", -1.0, 5.0, Pt(10, 0), {}, 0.0},
        {"first within tolerance of the start does nothing", 0.5 * gTolerance, 5.0, Pt(10, 0), {}, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg line = Line(0, 0, 10, 0);
        GeoSeg out;
        line.SplitBetween(row.a, row.b, out);
        // The line starts at the origin and runs along x, so the x of the kept end is also the
        // expected length of the kept part.
        ExpectRuns(line, Pt(0, 0), row.keptEnd, row.keptEnd.x);
        if (row.outLength == 0.0) {
            EXPECT_TRUE(IsEmptySegment(out));
        } else {
            ExpectRuns(out, row.outStart, Pt(10, 0), row.outLength);
            EXPECT_DOUBLE_EQ(out.t0, 0.0);
        }
    }
}

// On a loop nothing is dropped, in contrast to an open segment: out and the kept part together
// make up the circumference, 7.854 + 23.562 = 31.416.
TEST(GeoSegSplitBetween, ClosedCircleGivesTheArcFromAToBAndKeepsTheRest) {
    const double r = 5.0;
    const double c = 2.0 * kPi * r;
    GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    GeoSeg out;
    circle.SplitBetween(0.25 * c, 0.5 * c, out);
    // out runs from a (90 degrees) to b (180 degrees); this from b round to a.
    ExpectRuns(out, OnCircle(r, 0.5 * kPi), OnCircle(r, kPi), 0.25 * c);
    // The ends and the length alone would also fit an arc that bulges to the other side of the
    // same chord; the middle point at 135 degrees rules that out.
    EXPECT_VEC_NEAR(out.MidPoint(), OnCircle(r, 0.75 * kPi), 1e-7);
    ExpectRuns(circle, OnCircle(r, kPi), OnCircle(r, 0.5 * kPi), 0.75 * c);
    EXPECT_VEC_NEAR(circle.MidPoint(), OnCircle(r, 1.75 * kPi), 1e-7);
}

TEST(GeoSegSplitBetween, ClosedSquareAcrossItsSeam) {
    GeoSeg square = ClosedSquare();
    GeoSeg out;
    // The part handed out covers 5 to 25. The kept part covers 25 to 40 and then 0 to 5, so its
    // two stretches must be joined at the old seam, and it is 15 + 5 = 20 long as well.
    square.SplitBetween(5.0, 25.0, out);
    // out: from (5, 0) counter-clockwise to (5, 10) over the right side.
    ExpectRuns(out, Pt(5, 0), Pt(5, 10), 20.0);
    EXPECT_VEC_NEAR(PointAlong(out, 10.0), Pt(10, 5), 1e-7);
    // this: from (5, 10) over the left side, through the old seam (0, 0), to (5, 0).
    ExpectRuns(square, Pt(5, 10), Pt(5, 0), 20.0);
    EXPECT_VEC_NEAR(PointAlong(square, 10.0), Pt(0, 5), 1e-7);
}

TEST(GeoSegSplitBetween, ClosedLoopWithBothParametersAtOnePointStaysUnchanged) {
    const double r = 5.0;
    const double c = 2.0 * kPi * r;
    GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    GeoSeg out;
    // Equal parameters could be read as an empty arc or as a full turn. The loop must take neither
    // as a cut: out is empty, and the circle still starts at angle 0 and not at the 90 degrees
    // that were passed.
    circle.SplitBetween(0.25 * c, 0.25 * c, out);
    EXPECT_TRUE(IsEmptySegment(out));
    ExpectRuns(circle, OnCircle(r, 0.0), OnCircle(r, 0.0), c);
}

// ---- CutBy ---------------------------------------------------------------------------------

TEST(GeoSegCutBy, OpenLineIsCutWhereTheCutterOrItsExtensionCrosses) {
    struct Row {
        const char* name;
        GeoSeg cutter;
    };
    // All three cutters meet the x axis at x = 4 once extended. The slanted one runs from (6, 2)
    // to (5, 1) in the direction (-1, -1), so one more step of that size brings it to (4, 0).
    const Row rows[] = {
        {"crossing cutter", Line(4, -1, 4, 1)},
        {"cutter stopping short of the line", Line(4, 1, 4, 3)},
        {"slanted cutter ending before the line", Line(6, 2, 5, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg line = Line(0, 0, 10, 0);
        GeoSeg out;
        line.CutBy(row.cutter, out);
        ExpectRuns(line, Pt(0, 0), Pt(4, 0), 4.0);
        ExpectRuns(out, Pt(4, 0), Pt(10, 0), 6.0);
    }
}

TEST(GeoSegCutBy, ParallelCutterCutsNothing) {
    GeoSeg line = Line(0, 0, 10, 0);
    // A real segment is put in out first, so the test fails if CutBy returns without clearing it
    // when there is no crossing.
    GeoSeg out = Line(0, 0, 1, 1);
    line.CutBy(Line(0, 1, 10, 1), out);
    EXPECT_TRUE(IsEmptySegment(out));
    ExpectRuns(line, Pt(0, 0), Pt(10, 0), 10.0);
}

TEST(GeoSegCutBy, CircleIsCutIntoTheTwoArcsBetweenTheCrossings) {
    // The line y = 3 meets the circle of radius 5 at (4, 3) and (-4, 3).
    const double r = 5.0;
    // With alpha = 0.6435 the crossings lie at alpha and pi - alpha, so the upper arc measures
    // (3.1416 - 1.2870) * 5 = 9.273 and the lower one the remaining 22.143.
    const double alpha = std::atan2(3.0, 4.0);
    const double upper = (kPi - 2.0 * alpha) * r;
    struct Row {
        const char* name;
        GeoSeg cutter;
    };
    // The second cutter starts at x = 0 and meets only (4, 3) itself. Both rows expect the same
    // two arcs, so the crossing at (-4, 3) has to come from its extension.
    const Row rows[] = {
        {"cutter through both crossings", Line(-10, 3, 10, 3)},
        {"cutter reaching only one crossing", Line(0, 3, 10, 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
        GeoSeg out;
        circle.CutBy(row.cutter, out);
        ExpectRuns(out, Pt(4, 3), Pt(-4, 3), upper);
        EXPECT_VEC_NEAR(out.MidPoint(), Pt(0, 5), 1e-7);
        ExpectRuns(circle, Pt(-4, 3), Pt(4, 3), 2.0 * kPi * r - upper);
        EXPECT_VEC_NEAR(circle.MidPoint(), Pt(0, -5), 1e-7);
    }
}

TEST(GeoSegCutBy, OpenCompoundIsCutInsideAPiece) {
    GeoSeg corner = Polyline({Pt(0, 0), Pt(10, 0), Pt(10, 10)});
    GeoSeg out;
    // The cutter meets the second side at (10, 5), after 10 + 5 = 15 of the chain. The kept part
    // therefore still has two sides, while out is a piece of the last one.
    corner.CutBy(Line(5, 5, 15, 5), out);
    ExpectRuns(corner, Pt(0, 0), Pt(10, 5), 15.0);
    EXPECT_VEC_NEAR(PointAlong(corner, 10.0), Pt(10, 0), 1e-7);
    ExpectRuns(out, Pt(10, 5), Pt(10, 10), 5.0);
}

// ---- SubSegment ----------------------------------------------------------------------------

TEST(GeoSegSubSegment, LinePiecesClampAndReverse) {
    struct Row {
        const char* name;
        double a, b;
        GeoVec3 start, end;
    };
    // Clamping and direction are independent: 15, 8 becomes 10, 8 and still runs backwards from
    // (10, 0) to (8, 0).
    const Row rows[] = {
        {"inside", 2.0, 7.0, Pt(2, 0), Pt(7, 0)},
        {"a > b gives the reversed piece", 7.0, 2.0, Pt(7, 0), Pt(2, 0)},
        {"clamped at the start", -3.0, 4.0, Pt(0, 0), Pt(4, 0)},
        {"clamped at the end", 8.0, 15.0, Pt(8, 0), Pt(10, 0)},
        {"clamped and reversed", 15.0, 8.0, Pt(10, 0), Pt(8, 0)},
    };
    const GeoSeg line = Line(0, 0, 10, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg piece;
        line.SubSegment(row.a, row.b, piece);
        ExpectRuns(piece, row.start, row.end, GeoVec3Distance(row.start, row.end));
    }
    // SubSegment writes only to its output, in contrast to SplitAt and SplitBetween, which shorten
    // the segment they are called on.
    ExpectRuns(line, Pt(0, 0), Pt(10, 0), 10.0);
}

TEST(GeoSegSubSegment, PieceAcrossTheSeamOfACircle) {
    const double r = 5.0;
    const double c = 2.0 * kPi * r;
    const GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    GeoSeg forward;
    // On a closed loop a parameter past the end is not clamped but carried on round: c + 3 is the
    // point 3 after the start. The piece has 1 before the seam and 3 behind it, so its middle lies
    // 1 past the seam.
    circle.SubSegment(c - 1.0, c + 3.0, forward);
    ExpectRuns(forward, OnCircle(r, (c - 1.0) / r), OnCircle(r, 3.0 / r), 4.0);
    EXPECT_VEC_NEAR(forward.MidPoint(), OnCircle(r, 1.0 / r), 1e-7);

    GeoSeg backward;
    circle.SubSegment(c + 3.0, c - 1.0, backward);
    ExpectRuns(backward, OnCircle(r, 3.0 / r), OnCircle(r, (c - 1.0) / r), 4.0);
    EXPECT_VEC_NEAR(backward.MidPoint(), OnCircle(r, 1.0 / r), 1e-7);

    // The source loop is not touched.
    ExpectRuns(circle, OnCircle(r, 0.0), OnCircle(r, 0.0), c);
}

TEST(GeoSegSubSegment, PieceAcrossTheSeamOfAClosedSquare) {
    const GeoSeg square = ClosedSquare();
    GeoSeg piece;
    // Parameter 35 is (0, 5) on the left side, and 45 wraps to 5, which is (5, 0) on the bottom.
    // The seam corner (0, 0) must turn up half way, after 5.
    square.SubSegment(35.0, 45.0, piece);
    ExpectRuns(piece, Pt(0, 5), Pt(5, 0), 10.0);
    EXPECT_VEC_NEAR(PointAlong(piece, 5.0), Pt(0, 0), 1e-7);

    GeoSeg reversed;
    square.SubSegment(45.0, 35.0, reversed);
    ExpectRuns(reversed, Pt(5, 0), Pt(0, 5), 10.0);
    EXPECT_VEC_NEAR(PointAlong(reversed, 5.0), Pt(0, 0), 1e-7);
}

TEST(GeoSegSubSegment, PieceLongerThanTheLoopIsTheWholeLoopFromA) {
    const GeoSeg square = ClosedSquare();
    GeoSeg piece;
    // The span 70 - 15 = 55 is more than the loop's 40, so it is cut to one full turn. That turn
    // starts at parameter 15 and not at the old seam, so 10 further on is parameter 25, (5, 10).
    square.SubSegment(15.0, 70.0, piece);
    ExpectRuns(piece, Pt(10, 5), Pt(10, 5), 40.0);
    EXPECT_VEC_NEAR(PointAlong(piece, 10.0), Pt(5, 10), 1e-7);
}

TEST(GeoSegSubSegment, CompoundPiecesFollowTheMembers) {
    const GeoSeg square = ClosedSquare();

    GeoSeg threeMembers;
    // The range takes 5 from the right side, all 10 of the top and 5 from the left side, hence
    // three pieces with corners after 5 and 15.
    square.SubSegment(15.0, 35.0, threeMembers);
    EXPECT_EQ(threeMembers.CurveType(), CURVE_COMPOUND);
    EXPECT_EQ(threeMembers.PieceCount(), 3);
    ExpectRuns(threeMembers, Pt(10, 5), Pt(0, 5), 20.0);
    EXPECT_VEC_NEAR(PointAlong(threeMembers, 5.0), Pt(10, 10), 1e-7);
    EXPECT_VEC_NEAR(PointAlong(threeMembers, 15.0), Pt(0, 10), 1e-7);

    GeoSeg oneMember;
    // Both parameters lie on the right side, so the result is expected as a plain straight segment
    // and not as a compound with a single member.
    square.SubSegment(12.0, 18.0, oneMember);
    EXPECT_TRUE(GeoIsStraightType(oneMember.CurveType()));
    ExpectRuns(oneMember, Pt(10, 2), Pt(10, 8), 6.0);

    GeoSeg reversed;
    square.SubSegment(35.0, 15.0, reversed);
    ExpectRuns(reversed, Pt(0, 5), Pt(10, 5), 20.0);
    EXPECT_VEC_NEAR(PointAlong(reversed, 5.0), Pt(0, 10), 1e-7);
}

TEST(GeoSegSubSegment, EqualParametersGiveNoLength) {
    GeoSeg piece;
    // Equal parameters on a loop mean no length, not a whole turn; a caller who wants the full
    // loop from a point has to pass a range at least as long as the loop.
    ClosedSquare().SubSegment(15.0, 15.0, piece);
    EXPECT_FALSE(piece.IsValid());
    Line(0, 0, 10, 0).SubSegment(4.0, 4.0, piece);
    EXPECT_FALSE(piece.IsValid());
}

// The stretch before the start of an extended open chain evaluates its first piece beyond
// its start; a sub-segment there must still start where asked.
TEST(GeoSegSubSegment, ExtendedOpenChainKeepsTheStretchBeforeItsStart) {
    GeoSeg chain = Polyline({Pt(0, 0), Pt(10, 0), Pt(10, 10)});
    chain.ExtendBothEnds(5.0);
    ASSERT_VEC_NEAR(chain.StartPoint(), Pt(-5, 0), 1e-7);
    GeoSeg piece;
    // Offsets are taken from t0 of the extended chain, which starts at (-5, 0). An offset of 2
    // gives (-3, 0), and 20 gives (10, 5), as 15 of it lie in the new first stretch and 5 on the
    // second side. The corner follows 13 after the piece's start.
    chain.SubSegment(chain.t0 + 2.0, chain.t0 + 20.0, piece);
    ExpectRuns(piece, Pt(-3, 0), Pt(10, 5), 18.0);
    EXPECT_VEC_NEAR(PointAlong(piece, 13.0), Pt(10, 0), 1e-7);
}

// ---- SetEndPoints --------------------------------------------------------------------------

TEST(GeoSegSetEndPoints, LineIsReLimitedBetweenTheFeetOfThePoints) {
    struct Row {
        const char* name;
        GeoVec3 p, q;
        GeoVec3 start, end;
    };
    const Row rows[] = {
        {"inside, forward", Pt(2, 0), Pt(7, 0), Pt(2, 0), Pt(7, 0)},
        {"Q before P reverses the segment", Pt(7, 0), Pt(2, 0), Pt(7, 0), Pt(2, 0)},
        {"points off the line project onto it", Pt(3, 1), Pt(8, -2), Pt(3, 0), Pt(8, 0)},
        {"beyond the old ends", Pt(-4, 0), Pt(15, 0), Pt(-4, 0), Pt(15, 0)},
        {"start kept, only the end moves", Pt(0, 0), Pt(6, 0), Pt(0, 0), Pt(6, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg line = Line(0, 0, 10, 0);
        line.SetEndPoints(row.p, row.q);
        ExpectRuns(line, row.start, row.end, GeoVec3Distance(row.start, row.end));
        // A reversed result must still have an ascending interval: the direction is turned in the
        // curve, not by swapping t0 and t1.
        EXPECT_GT(line.t1, line.t0);
    }
}

TEST(GeoSegSetEndPoints, ArcRunsForwardRoundTheCircle) {
    const double r = 5.0;
    {
        GeoSeg arc = GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi);
        // The new end at 180 degrees lies outside the old arc, which stopped at 90, so the points
        // are looked up on the whole circle. From 45 to 180 degrees is 0.75 pi, a length of
        // 11.781.
        arc.SetEndPoints(OnCircle(r, 0.25 * kPi), OnCircle(r, kPi));
        ExpectRuns(arc, OnCircle(r, 0.25 * kPi), OnCircle(r, kPi), 0.75 * kPi * r);
        EXPECT_VEC_NEAR(arc.MidPoint(), OnCircle(r, 0.625 * kPi), 1e-7);
    }
    {
        // From 180 degrees counter-clockwise through the start of the circle to 45 degrees.
        GeoSeg arc = GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi);
        // On a line, an end before the start reverses the segment, but on a circle the arc keeps
        // its sense and goes on past 360 degrees. From 180 to 405 is 225 degrees, with the middle
        // at 292.5, or 1.625 pi.
        arc.SetEndPoints(OnCircle(r, kPi), OnCircle(r, 0.25 * kPi));
        ExpectRuns(arc, OnCircle(r, kPi), OnCircle(r, 0.25 * kPi), 1.25 * kPi * r);
        EXPECT_VEC_NEAR(arc.MidPoint(), OnCircle(r, 1.625 * kPi), 1e-7);
    }
}

// A quasi-infinite line keeps its negative start; the end found before parameter 0 is still
// ahead of that start, so the segment must not be turned round.
TEST(GeoSegSetEndPoints, QuasiInfiniteLineKeepsItsStartWhenTheEndIsBeforeItsOrigin) {
    GeoSeg line = GeoSegMakeInfiniteLine(gOrigin, gUnitX);
    ASSERT_LT(line.t0, 0.0);
    const GeoVec3 start = line.StartPoint();
    line.SetEndPoints(start, Pt(-5, 0));
    // Whether to reverse must be decided by comparing the new end with the segment's start and not
    // with 0. If (-5, 0) were taken as lying behind the start, the two ends would come out
    // swapped.
    ExpectRuns(line, start, Pt(-5, 0), GeoVec3Distance(start, Pt(-5, 0)));
}

// ---- SetClosedStart, ShiftCurveOrigin, ExtendedCopy ----------------------------------------

TEST(GeoSegSetClosedStart, CircleStartsAtTheNearestPoint) {
    const double r = 5.0;
    GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    circle.SetClosedStart(Pt(0, 9));
    ExpectRuns(circle, Pt(0, 5), Pt(0, 5), 2.0 * kPi * r);
    EXPECT_TRUE(circle.IsClosed());
    // Still counter-clockwise: half way round from the top is the bottom.
    EXPECT_VEC_NEAR(circle.MidPoint(), Pt(0, -5), 1e-7);
    EXPECT_VEC_NEAR(PointAlong(circle, 0.5 * kPi * r), Pt(-5, 0), 1e-7);
}

// A loop whose curve origin was shifted is stored beyond the first period.
TEST(GeoSegSetClosedStart, CircleWithShiftedOriginStartsAtTheNearestPoint) {
    const double r = 5.0;
    GeoSeg circle = GeoSegMakeCircle(gOrigin, r);
    circle.ShiftCurveOrigin(1.0);
    // Confirms that the interval really starts after 0; otherwise this test would only repeat the
    // previous one.
    ASSERT_GT(circle.t0, 0.0);
    circle.SetClosedStart(Pt(0, 9));
    ExpectRuns(circle, Pt(0, 5), Pt(0, 5), 2.0 * kPi * r);
    EXPECT_VEC_NEAR(PointAlong(circle, 0.5 * kPi * r), Pt(-5, 0), 1e-7);
}

TEST(GeoSegSetClosedStart, ClosedCompoundStartsInsideASide) {
    GeoSeg square = ClosedSquare();
    // The point (12, 5) projects to (10, 5), in the middle of the right side, so that side is
    // divided and its lower half becomes the last stretch. This is why (10, 0) comes after 35 and
    // (10, 3) after 38.
    square.SetClosedStart(Pt(12, 5));
    ExpectRuns(square, Pt(10, 5), Pt(10, 5), 40.0);
    EXPECT_TRUE(square.IsClosed());
    struct Row {
        double distance;
        GeoVec3 expected;
    };
    const Row rows[] = {
        {5.0, Pt(10, 10)}, {15.0, Pt(0, 10)}, {25.0, Pt(0, 0)}, {35.0, Pt(10, 0)}, {38.0, Pt(10, 3)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        EXPECT_VEC_NEAR(PointAlong(square, row.distance), row.expected, 1e-7);
    }
}

TEST(GeoSegSetClosedStart, OpenSegmentsAreUnchanged) {
    GeoSeg line = Line(0, 0, 10, 0);
    line.SetClosedStart(Pt(5, 1));
    ExpectRuns(line, Pt(0, 0), Pt(10, 0), 10.0);

    const double r = 5.0;
    GeoSeg arc = GeoSegMakeArc(gOrigin, r, 0.0, kPi);
    // The point lies on the arc itself, half way along it, so the arc is left alone because it is
    // open and not because the point is out of reach.
    arc.SetClosedStart(Pt(0, 5));
    ExpectRuns(arc, OnCircle(r, 0.0), OnCircle(r, kPi), kPi * r);
}

TEST(GeoSegShiftCurveOrigin, SegmentKeepsItsPoints) {
    const double r = 5.0;
    struct Row {
        const char* name;
        GeoSeg seg;
        double s;
    };
    // For the first line the new origin is the old point at 3, so its start lies at -3 and its end
    // at 7. Parameters change, points do not, and the new origin may even lie outside the segment,
    // as with 14 on a line of length 10.
    const Row rows[] = {
        {"line, origin inside", Line(0, 0, 10, 0), 3.0},
        {"line, origin behind the end", Line(0, 0, 10, 0), 14.0},
        {"arc, origin past its end", GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi), 0.75 * kPi * r},
        {"arc, origin inside", GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi), 0.25 * kPi * r},
        {"full circle", GeoSegMakeCircle(gOrigin, r), 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg seg = row.seg;
        seg.ShiftCurveOrigin(row.s);
        EXPECT_VEC_NEAR(seg.StartPoint(), row.seg.StartPoint(), 1e-7);
        EXPECT_VEC_NEAR(seg.EndPoint(), row.seg.EndPoint(), 1e-7);
        EXPECT_VEC_NEAR(seg.MidPoint(), row.seg.MidPoint(), 1e-7);
        EXPECT_NEAR(seg.Length(), row.seg.Length(), 1e-7);
        // The curve's new origin is the old point of s.
        EXPECT_VEC_NEAR(seg.Curve().EvaluateAt(0.0), row.seg.Curve().EvaluateAt(row.s), 1e-7);
    }
}

TEST(GeoSegShiftCurveOrigin, ClosedCompoundStaysTheWholeLoop) {
    GeoSeg square = ClosedSquare();
    // A compound loop is really restarted here: its start moves from (0, 0) to (10, 5), whereas
    // the full circle in the test above keeps its start point. The old seam is then reached after
    // 25, since 15 + 25 = 40.
    square.ShiftCurveOrigin(15.0);
    EXPECT_TRUE(square.IsClosed());
    ExpectRuns(square, Pt(10, 5), Pt(10, 5), 40.0);
    EXPECT_VEC_NEAR(PointAlong(square, 25.0), Pt(0, 0), 1e-7);
}

TEST(GeoSegExtendedCopy, OpenSegmentGrowsByTheSearchRangeAtBothEnds) {
    const GeoSeg line = Line(0, 0, 10, 0);
    GeoSeg extended;
    line.ExtendedCopy(extended);
    ExpectRuns(extended, Pt(-gSearchRange, 0), Pt(10 + gSearchRange, 0), 10 + 2 * gSearchRange);
    ExpectRuns(line, Pt(0, 0), Pt(10, 0), 10.0);

    const GeoSeg circle = GeoSegMakeCircle(gOrigin, 5.0);
    // A closed loop has no ends to extend, so the copy is the circle itself with length 31.416.
    // The call also replaces the extended line left in the output.
    circle.ExtendedCopy(extended);
    ExpectRuns(extended, Pt(5, 0), Pt(5, 0), 10.0 * kPi);
}

// ---- MergeWith on one carrier --------------------------------------------------------------

TEST(GeoSegMergeWith, CollinearLinesThatTouchOrOverlapBecomeOne) {
    struct Row {
        const char* name;
        GeoSeg first, second;
        GeoVec3 start, end;
    };
    // The result covers both segments and keeps the direction of the first, even if the second
    // runs the other way: 3 to 9 merged with 4 to -2 gives -2 to 9 from left to right.
    const Row rows[] = {
        {"overlapping, second after first", Line(0, 0, 5, 0), Line(3, 0, 9, 0), Pt(0, 0), Pt(9, 0)},
        {"touching end to start", Line(0, 0, 5, 0), Line(5, 0, 9, 0), Pt(0, 0), Pt(9, 0)},
        {"second starts before first", Line(3, 0, 9, 0), Line(0, 0, 5, 0), Pt(0, 0), Pt(9, 0)},
        {"second contained in first", Line(0, 0, 9, 0), Line(2, 0, 5, 0), Pt(0, 0), Pt(9, 0)},
        {"second running the other way", Line(0, 0, 5, 0), Line(9, 0, 4, 0), Pt(0, 0), Pt(9, 0)},
        {"second the other way, covering the start", Line(3, 0, 9, 0), Line(4, 0, -2, 0), Pt(-2, 0),
         Pt(9, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg merged = row.first;
        EXPECT_TRUE(merged.MergeWith(row.second, false));
        // The result has to be a single straight segment; two lines chained into a compound would
        // have the same ends and length in the touching case.
        EXPECT_TRUE(GeoIsStraightType(merged.CurveType()));
        ExpectRuns(merged, row.start, row.end, GeoVec3Distance(row.start, row.end));
    }
}

TEST(GeoSegMergeWith, TwoArcsOfOneCircleBecomeOneArc) {
    const double r = 5.0;
    struct Row {
        const char* name;
        GeoSeg first, second;
        double fromAngle, toAngle; // the merged arc, counter-clockwise
    };
    const Row rows[] = {
        {"touching", GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi), GeoSegMakeArc(gOrigin, r, 0.5 * kPi, kPi),
         0.0, kPi},
        {"overlapping", GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi), GeoSegMakeArc(gOrigin, r, 0.25 * kPi, kPi),
         0.0, kPi},
        {"across the start of the circle", GeoSegMakeArc(gOrigin, r, 1.5 * kPi, 2.0 * kPi),
         GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi), 1.5 * kPi, 2.5 * kPi},
        {"second before first", GeoSegMakeArc(gOrigin, r, 0.5 * kPi, kPi),
         GeoSegMakeArc(gOrigin, r, 0.0, 0.75 * kPi), 0.0, kPi},
        {"second running clockwise", GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi),
         GeoSegMakeArc(gOrigin, r, kPi, 0.25 * kPi), 0.0, kPi},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg merged = row.first;
        EXPECT_TRUE(merged.MergeWith(row.second, false));
        EXPECT_EQ(merged.CurveType(), CURVE_CIRCLE);
        ExpectRuns(merged, OnCircle(r, row.fromAngle), OnCircle(r, row.toAngle),
                   (row.toAngle - row.fromAngle) * r);
        // The mean is right only for angles that are not reduced: 1.5 pi and 2.5 pi give 2 pi, the
        // point (5, 0), while 1.5 pi and 0.5 pi would give pi, on the opposite side.
        EXPECT_VEC_NEAR(merged.MidPoint(), OnCircle(r, 0.5 * (row.fromAngle + row.toAngle)), 1e-7);
    }
}

TEST(GeoSegMergeWith, ArcsCoveringTheCircleTogetherGiveTheFullCircle) {
    const double r = 5.0;
    GeoSeg merged = GeoSegMakeArc(gOrigin, r, 0.0, 1.5 * kPi);
    // The first arc covers 0 to 270 degrees and the second 180 to 450, so they overlap at both
    // ends. Their union must stop at one turn, 31.416, and not run on to the 450 degrees.
    EXPECT_TRUE(merged.MergeWith(GeoSegMakeArc(gOrigin, r, kPi, 2.5 * kPi), false));
    EXPECT_TRUE(merged.IsClosed());
    EXPECT_NEAR(merged.Length(), 2.0 * kPi * r, 1e-7);
}

TEST(GeoSegMergeWith, RefusesSegmentsThatDoNotMeet) {
    struct Row {
        const char* name;
        GeoSeg first, second;
    };
    // In the last row the carriers do cross, at (7, 0), but that is 2 beyond the first segment.
    // MergeWith does not use such a crossing, in contrast to CutBy, which extends its cutter.
    const Row rows[] = {
        {"collinear with a gap", Line(0, 0, 5, 0), Line(6, 0, 9, 0)},
        {"parallel lines", Line(0, 0, 5, 0), Line(0, 1, 5, 1)},
        {"arcs of one circle with a gap", GeoSegMakeArc(gOrigin, 5.0, 0.0, 0.5 * kPi),
         GeoSegMakeArc(gOrigin, 5.0, kPi, 1.5 * kPi)},
        {"concentric arcs", GeoSegMakeArc(gOrigin, 5.0, 0.0, kPi), GeoSegMakeArc(gOrigin, 6.0, 0.0, kPi)},
        {"line crossing no part of the other", Line(0, 0, 5, 0), Line(7, -1, 7, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg merged = row.first;
        EXPECT_FALSE(merged.MergeWith(row.second, false));
        // A refused merge must leave the segment as it was, so callers can go on using it after a
        // false result.
        EXPECT_TRUE(merged.Equals(row.first));
        EXPECT_EQ(merged.CurveType(), row.first.CurveType());
    }
}

TEST(GeoSegMergeWith, SelfAndInvalidOperands) {
    GeoSeg line = Line(0, 0, 5, 0);
    EXPECT_FALSE(line.MergeWith(line, false));
    ExpectRuns(line, Pt(0, 0), Pt(5, 0), 5.0);

    EXPECT_FALSE(line.MergeWith(GeoSeg(), false));
    ExpectRuns(line, Pt(0, 0), Pt(5, 0), 5.0);

    // An invalid segment takes a copy of the valid other, but reports no merge.
    GeoSeg empty;
    EXPECT_FALSE(empty.MergeWith(line, false));
    ExpectRuns(empty, Pt(0, 0), Pt(5, 0), 5.0);

    GeoSeg bothEmpty;
    EXPECT_FALSE(bothEmpty.MergeWith(GeoSeg(), true));
    EXPECT_TRUE(IsEmptySegment(bothEmpty));
}

// Splitting anywhere and merging the two parts back gives the segment again.
TEST(GeoSegMergeWith, SplitThenMergeRestoresTheSegment) {
    const unsigned seed = 4711;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // The limits keep each split at least one hundredth of the length away from both ends, as a
    // split too near an end would give an empty tail and stop the test at the assertion.
    std::uniform_real_distribution<double> fraction(0.01, 0.99);
    const GeoSeg sources[] = {
        Line(-3, 2, 7, -4),
        GeoSegMakeArc(Pt(1, 2), 4.0, 0.3, 2.9),
        GeoSegMakeArc(Pt(1, 2), 4.0, 2.9, 0.3),
        GeoSegMakeCircle(Pt(-2, 1), 3.0),
    };
    for (const GeoSeg& source : sources) {
        for (int round = 0; round < 10; ++round) {
            const double t = source.t0 + fraction(random) * (source.t1 - source.t0);
            SCOPED_TRACE(::testing::Message() << "type " << source.CurveType() << " split at " << t);
            GeoSeg head = source;
            GeoSeg tail;
            head.SplitAt(t, tail);
            ASSERT_TRUE(tail.IsValid());
            EXPECT_TRUE(head.MergeWith(tail, false));
            // For the circle the two parts touch at both ends. The merge must close it again with
            // its old start and not stop at an arc joined at one of the two contacts.
            ExpectRuns(head, source.StartPoint(), source.EndPoint(), source.Length());
            EXPECT_VEC_NEAR(head.MidPoint(), source.MidPoint(), 1e-7);
        }
    }
}

// ---- MergeWith at crossings ----------------------------------------------------------------

TEST(GeoSegMergeWith, CrossingLinesJoinAtTheCrossing) {
    GeoSeg merged = Line(0, 0, 10, 0);
    // This segment is kept up to the crossing (5, 0) and the other is followed from there, 5 + 5 =
    // 10. The stretches (5, 0) to (10, 0) and (5, -5) to (5, 0) are dropped.
    EXPECT_TRUE(merged.MergeWith(Line(5, -5, 5, 5), false));
    EXPECT_EQ(merged.CurveType(), CURVE_COMPOUND);
    ExpectRuns(merged, Pt(0, 0), Pt(5, 5), 10.0);
    EXPECT_VEC_NEAR(PointAlong(merged, 5.0), Pt(5, 0), 1e-7);
    EXPECT_VEC_NEAR(PointAlong(merged, 7.0), Pt(5, 2), 1e-7);
}

TEST(GeoSegMergeWith, ChainContinuationJoinsWholeSegments) {
    GeoSeg merged = Line(0, 0, 10, 0);
    // With true as the second argument a single contact still gives an open chain; nothing is
    // dropped because the contact is the end of one and the start of the other.
    EXPECT_TRUE(merged.MergeWith(Line(10, 0, 10, 5), true));
    ExpectRuns(merged, Pt(0, 0), Pt(10, 5), 15.0);
}

TEST(GeoSegMergeWith, MeetingOnlyAtTheFarEndsMergesNothing) {
    // The other ends where this starts: both parts up to and from the crossing are empty.
    GeoSeg merged = Line(0, 0, 10, 0);
    EXPECT_FALSE(merged.MergeWith(Line(-5, -5, 0, 0), false));
    ExpectRuns(merged, Pt(0, 0), Pt(10, 0), 10.0);
}

// The arch (-4,-2) -> (-4,2) -> (4,2) -> (4,-2) crosses the x axis at (-4, 0) after 2 and at
// (4, 0) after 14 of its length.
TEST(GeoSegMergeWith, TwoCrossingsJoinAtTheSecondOrCloseALoop) {
    const GeoSeg axis = Line(-10, 0, 10, 0);
    const GeoSeg arch = Polyline({Pt(-4, -2), Pt(-4, 2), Pt(4, 2), Pt(4, -2)});
    const GeoSeg archBack = Polyline({Pt(4, -2), Pt(4, 2), Pt(-4, 2), Pt(-4, -2)});

    GeoSeg joined = axis;
    // Of the two crossings the one further along the axis is used: 14 from (-10, 0) to (4, 0),
    // then the last 2 of the arch down to (4, -2).
    EXPECT_TRUE(joined.MergeWith(arch, false));
    ExpectRuns(joined, Pt(-10, 0), Pt(4, -2), 16.0);
    EXPECT_FALSE(joined.IsClosed());

    // The loop closes whichever way the other segment runs.
    struct Row {
        const char* name;
        const GeoSeg& other;
    };
    const Row rows[] = {{"arch left to right", arch}, {"arch right to left", archBack}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg loop = axis;
        // The loop takes 8 along the axis, then 2 + 8 + 2 back over the arch, 20 in all. It runs
        // along the axis first in both rows, so the arch drawn from left to right has to be
        // followed backwards.
        EXPECT_TRUE(loop.MergeWith(row.other, true));
        EXPECT_TRUE(loop.IsClosed());
        ExpectRuns(loop, Pt(-4, 0), Pt(-4, 0), 20.0);
        EXPECT_VEC_NEAR(PointAlong(loop, 8.0), Pt(4, 0), 1e-7);
        EXPECT_VEC_NEAR(PointAlong(loop, 10.0), Pt(4, 2), 1e-7);
        EXPECT_VEC_NEAR(PointAlong(loop, 14.0), Pt(0, 2), 1e-7);
    }
}

// The meander crosses the x axis three times; run from right to left it crosses (6, 0) after
// 2, (0, 0) after 12 and (-6, 0) after 22 of its length.
TEST(GeoSegMergeWith, ManyCrossingsJoinAtTheLastOrEncloseTheLargestLoop) {
    const GeoSeg axis = Line(-10, 0, 10, 0);
    const GeoSeg meander = Polyline({Pt(6, 2), Pt(6, -2), Pt(0, -2), Pt(0, 2), Pt(-6, 2), Pt(-6, -2)});

    GeoSeg joined = axis;
    EXPECT_TRUE(joined.MergeWith(meander, false));
    // Up to the last crossing along the axis, (6, 0), then the meander from its crossing there.
    ExpectRuns(joined, Pt(-10, 0), Pt(-6, -2), 16.0 + 22.0);
    // The axis contributes 16, so 18 is 2 down the meander's first side, which shows that its
    // start above the axis was cut off.
    EXPECT_VEC_NEAR(PointAlong(joined, 18.0), Pt(6, -2), 1e-7);

    GeoSeg loop = axis;
    EXPECT_TRUE(loop.MergeWith(meander, true));
    // The outermost pair (-6, 0) .. (6, 0): 12 along the axis and 20 back along the meander.
    EXPECT_TRUE(loop.IsClosed());
    ExpectRuns(loop, Pt(-6, 0), Pt(-6, 0), 32.0);
    EXPECT_VEC_NEAR(PointAlong(loop, 12.0), Pt(6, 0), 1e-7);
    // After 12 on the axis the way leads 2 down and 6 left to (0, -2), then 4 up and 6 left, which
    // gives (-6, 2) at 30. A loop closed at the middle crossing (0, 0) would miss these points.
    EXPECT_VEC_NEAR(PointAlong(loop, 20.0), Pt(0, -2), 1e-7);
    EXPECT_VEC_NEAR(PointAlong(loop, 30.0), Pt(-6, 2), 1e-7);
}

TEST(GeoSegMergeWith, ManyCrossingsWithoutALoopMergeNothing) {
    // Run the same way as the axis, the meander never comes back to an earlier crossing.
    const GeoSeg axis = Line(-10, 0, 10, 0);
    const GeoSeg meander = Polyline({Pt(-6, -2), Pt(-6, 2), Pt(0, 2), Pt(0, -2), Pt(6, -2), Pt(6, 2)});
    GeoSeg loop = axis;
    // With three crossings the other segment is not turned round to close a loop, in contrast to
    // the arch with two crossings. The call returns false and leaves the axis whole, without
    // falling back to an open join.
    EXPECT_FALSE(loop.MergeWith(meander, true));
    ExpectRuns(loop, Pt(-10, 0), Pt(10, 0), 20.0);
}

// ---- Sorting helpers -----------------------------------------------------------------------

TEST(GeoSortIntersections, SortsByParameterAndMovesThePairsAlong) {
    // Each point's x and second parameter are tied to its parameter, so pairs can be checked.
    GeoVec3 points[] = {Pt(3, 30), Pt(1, 10), Pt(2, 20), Pt(-1, -10)};
    double params[] = {3.0, 1.0, 2.0, -1.0};
    double second[] = {300.0, 100.0, 200.0, -100.0};
    GeoSortIntersections(4, points, params, second);
    const double expected[] = {-1.0, 1.0, 2.0, 3.0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(params[i], expected[i]);
        // The tolerance is zero because sorting only moves the points; their coordinates must come
        // out unchanged.
        EXPECT_VEC_NEAR(points[i], Pt(expected[i], 10 * expected[i]), 0.0);
        EXPECT_EQ(second[i], 100.0 * expected[i]);
    }
}

TEST(GeoSortIntersections, EqualParametersKeepTheirOrderAndSecondParametersMayBeMissing) {
    GeoVec3 points[] = {Pt(0, 0), Pt(1, 0), Pt(2, 0), Pt(3, 0)};
    // Both x and the second parameter hold the original index. The two entries with 1.0 come first
    // in their old order, 1 then 3, followed by those with 2.0, 0 then 2.
    double params[] = {2.0, 1.0, 2.0, 1.0};
    double second[] = {0.0, 1.0, 2.0, 3.0};
    GeoSortIntersections(4, points, params, second);
    const double expectedSecond[] = {1.0, 3.0, 0.0, 2.0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second[i], expectedSecond[i]);
        EXPECT_EQ(points[i].x, expectedSecond[i]);
    }

    GeoVec3 pointsOnly[] = {Pt(5, 0), Pt(4, 0)};
    double paramsOnly[] = {5.0, 4.0};
    GeoSortIntersections(2, pointsOnly, paramsOnly, nullptr);
    EXPECT_EQ(paramsOnly[0], 4.0);
    EXPECT_EQ(pointsOnly[0].x, 4.0);
}

TEST(GeoSortIntersections, RandomListsComeOutSortedWithTheirPairs) {
    const unsigned seed = 1215;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-20, 20); // small range: many equal parameters
    for (int round = 0; round < 50; ++round) {
        // The length runs from 1 to 17 and starts again, so 50 rounds use each length at least
        // twice, including the list of one entry.
        const int n = 1 + round % 17;
        std::vector<GeoVec3> points(n);
        std::vector<double> params(n);
        std::vector<double> second(n);
        for (int i = 0; i < n; ++i) {
            params[i] = value(random);
            points[i] = GeoVec3(params[i], i, 0.0); // y remembers the original position
            // Whole numbers of this size are exact in a double, so the checks below can use
            // equality. The index stays under 17, far below the factor 1000, so each entry's value
            // is its own.
            second[i] = 1000.0 * params[i] + i;
        }
        GeoSortIntersections(n, points.data(), params.data(), second.data());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(points[i].x, params[i]);
            EXPECT_EQ(second[i], 1000.0 * params[i] + points[i].y);
            if (i > 0) {
                EXPECT_LE(params[i - 1], params[i]);
                if (params[i - 1] == params[i]) {
                    EXPECT_LT(points[i - 1].y, points[i].y) << "equal parameters changed order";
                }
            }
        }
    }
}

TEST(GeoSortParameterIndex, ListsDistinctValuesInAscendingOrder) {
    // The values 1.0 and 1.0000001 differ by 1e-7, well within the 0.0001 given here, so they
    // count as one. The result lists positions and not values: index 1 stands for the pair and
    // index 2 is left out.
    GeoToleranceScope scope(0.0001);
    const double params[] = {2.0, 1.0, 1.0000001, 3.0};
    EXPECT_EQ(GeoSortParameterIndex(params, 4), (std::vector<int>{1, 0, 3}));

    const double spread[] = {0.5, -2.0, 7.0, 0.25};
    EXPECT_EQ(GeoSortParameterIndex(spread, 4), (std::vector<int>{1, 3, 0, 2}));

    EXPECT_TRUE(GeoSortParameterIndex(params, 0).empty());
}

TEST(GeoAddUniquePoint, AppendsOnlyNewPointsWithinTheRoom) {
    GeoVec3 list[3];
    double a[3] = {};
    double b[3] = {};
    // The function returns the new count, which the caller must pass to the next call, as it is
    // also the position where the next entry is written.
    int count = GeoAddUniquePoint(0, Pt(1, 1), 3, list, a, b, 10.0, 20.0);
    EXPECT_EQ(count, 1);
    EXPECT_VEC_NEAR(list[0], Pt(1, 1), 0.0);
    EXPECT_EQ(a[0], 10.0);
    EXPECT_EQ(b[0], 20.0);

    // Within gTolerance in every coordinate: already listed.
    EXPECT_EQ(GeoAddUniquePoint(count, Pt(1 + 0.5 * gTolerance, 1), 3, list, a, b, 11.0, 21.0), 1);
    // A point that is already listed leaves the parameter lists alone too, so the entry after the
    // last valid one is still zero.
    EXPECT_EQ(a[1], 0.0);

    // Parameter lists are optional.
    count = GeoAddUniquePoint(count, Pt(1 + 2 * gTolerance, 1), 3, list, nullptr, b, 12.0, 22.0);
    EXPECT_EQ(count, 2);
    // This call passed no first list, so the entry belonging to the new point stays zero while the
    // count goes up. The next call writes at index 2 and does not fill the gap.
    EXPECT_EQ(a[1], 0.0);
    EXPECT_EQ(b[1], 22.0);

    count = GeoAddUniquePoint(count, Pt(5, 5), 3, list, a, nullptr, 13.0, 23.0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(a[2], 13.0);
    EXPECT_EQ(b[2], 0.0);

    // Full, or no list at all: nothing changes.
    EXPECT_EQ(GeoAddUniquePoint(count, Pt(7, 7), 3, list, a, b, 0.0, 0.0), 3);
    EXPECT_EQ(GeoAddUniquePoint(0, Pt(7, 7), 3, nullptr, a, b, 0.0, 0.0), 0);
}

// ---- Point-valued searches -----------------------------------------------------------------

TEST(GeoSegCrossPoint, CrossingOfTwoSegmentsOrUndefined) {
    const GeoSeg horizontal = Line(0, 0, 10, 0);
    const GeoSeg vertical = Line(5, -5, 5, 5);
    const GeoVec3 guess = Pt(4, 1);
    EXPECT_VEC_NEAR(GeoSegCrossPointNear(horizontal, vertical, guess), Pt(5, 0), 1e-9);
    EXPECT_VEC_NEAR(guess, Pt(4, 1), 0.0);

    // GeoSegCrossPoint takes its guess as a variable and overwrites it with the crossing found,
    // whereas GeoSegCrossPointNear accepts a constant guess.
    GeoVec3 start = Pt(4, 1);
    EXPECT_VEC_NEAR(GeoSegCrossPoint(horizontal, vertical, start), Pt(5, 0), 1e-9);
    EXPECT_VEC_NEAR(start, Pt(5, 0), 1e-9);

    EXPECT_EQ(GeoSegCrossPointNear(horizontal, Line(0, 1, 10, 1), guess), gUndefinedPoint);
    // The crossing of the carriers lies beyond the vertical segment.
    EXPECT_EQ(GeoSegCrossPointNear(horizontal, Line(5, 1, 5, 5), guess), gUndefinedPoint);
}

TEST(GeoSegTangentPointFrom, TouchingPointOfATangentFromAnOutsidePoint) {
    // From (10, 0) the tangents to the circle of radius 5 touch at x = r^2 / d = 2.5,
    // y = +-r sqrt(1 - (r / d)^2).
    const GeoSeg circle = GeoSegMakeCircle(gOrigin, 5.0);
    // Here r / d = 5 / 10, whose square is 0.25, so y = 5 * 0.8660 = 4.330. The touching points
    // lie at 60 degrees above and below the x axis.
    const double y = 5.0 * std::sqrt(1.0 - 0.25);
    // The near point has two roles: it picks one of the two tangents, here the upper one, and it
    // receives the touching point. It therefore has to be set again before the next search.
    GeoVec3 nearPoint = Pt(0, 5);
    const GeoVec3 upper = GeoSegTangentPointFrom(Pt(10, 0), nearPoint, circle);
    EXPECT_VEC_NEAR(upper, Pt(2.5, y), 1e-7);
    EXPECT_VEC_NEAR(nearPoint, upper, 0.0);

    nearPoint = Pt(0, -5);
    EXPECT_VEC_NEAR(GeoSegTangentPointFrom(Pt(10, 0), nearPoint, circle), Pt(2.5, -y), 1e-7);

    // The search runs over the segment's own interval: an arc starting a quarter turn round.
    const GeoSeg upperLeft = GeoSegMakeArc(gOrigin, 5.0, 0.5 * kPi, 1.5 * kPi);
    // The arc covers 90 to 270 degrees, while the tangents from (10, 0) touch at 60 and 300, so no
    // touching point lies on it although the full circle has two.
    nearPoint = Pt(-5, 0);
    EXPECT_EQ(GeoSegTangentPointFrom(Pt(10, 0), nearPoint, upperLeft), gUndefinedPoint);

    nearPoint = Pt(0, 5);
    // The point (1, 1) lies inside the circle, 1.414 from its centre, so no tangent exists. A
    // failed search must leave the near point as it was.
    EXPECT_EQ(GeoSegTangentPointFrom(Pt(1, 1), nearPoint, circle), gUndefinedPoint);
    EXPECT_VEC_NEAR(nearPoint, Pt(0, 5), 0.0);
}
