// Tests of the raw offset of one loop: single-piece offsets and the corner rules between them.
#include "kernel/engine/GeoOffsetRaw.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestCurves.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr GeoVec3 kUp{0.0, 0.0, 1.0};

// The lines between consecutive corners, the last back to the first.
std::vector<GeoSeg> ClosedLines(const std::vector<GeoVec3>& corners) {
    std::vector<GeoSeg> lines;
    for (size_t i = 0; i < corners.size(); ++i)
        lines.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return lines;
}

std::vector<GeoSeg> Rectangle10x6() {
    return ClosedLines({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
}

// Every piece ends where the next one starts, the last where the first starts, within tol.
::testing::AssertionResult IsClosedChain(const std::vector<GeoSeg>& pieces, double tol = 1e-9) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const GeoVec3 end = pieces[i].EndPoint();
        const GeoVec3 next = pieces[(i + 1) % pieces.size()].StartPoint();
        if (GeoVec3Distance(end, next) > tol)
            return ::testing::AssertionFailure()
                   << "piece " << i << " ends at (" << end.x << ", " << end.y << "), the next starts at ("
                   << next.x << ", " << next.y << ")";
    }
    return ::testing::AssertionSuccess();
}

// ---- The raw chain of a loop -----------------------------------------------------------------

TEST(GeoSegOffsetPieces, TinyDistanceGivesTheSourcePieces) {
    const std::vector<GeoSeg> source = Rectangle10x6();
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, 0, 1e-8);
    ASSERT_EQ(raw.size(), source.size());
    for (size_t i = 0; i < raw.size(); ++i)
        EXPECT_TRUE(raw[i].Equals(source[i]));
}

TEST(GeoSegOffsetPieces, OutwardRoundRectangleHasFourLinesAndFourQuarterArcs) {
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(Rectangle10x6(), kUp, 0, -2.0);
    ASSERT_EQ(raw.size(), 8u);
    EXPECT_TRUE(IsClosedChain(raw));
    const GeoVec3 corners[] = {{10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(raw[2 * i].IsLine());
        const GeoSeg& arc = raw[2 * i + 1];
        ASSERT_TRUE(arc.IsCircle());
        EXPECT_TRUE(GeoPointNear(arc.Center(), corners[i], 1e-9));
        EXPECT_NEAR(arc.Radius(), 2.0, 1e-9);
        EXPECT_NEAR(arc.Length(), kPi, 1e-9);
    }
}

TEST(GeoSegOffsetPieces, OutwardSharpRectangleHasFourLinesMeetingAtTheOffsetCorners) {
    // Each side's offset is extended to the corner point and the bridging line merges with the
    // next side, the last one at the seam with the first piece.
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(Rectangle10x6(), kUp, 1, -2.0);
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_TRUE(IsClosedChain(raw));
    const GeoVec3 corners[] = {{-2, -2, 0}, {12, -2, 0}, {12, 8, 0}, {-2, 8, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(raw[i].IsLine());
        EXPECT_TRUE(GeoPointNear(raw[i].StartPoint(), corners[i], 1e-9));
    }
}

TEST(GeoSegOffsetPieces, InwardRectangleLinesAreExtendedToCross) {
    // A right-angled concave corner has turn 1: both lines are lengthened by |turn d| = 2 there;
    // the first line's start is the one end nothing extends.
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(Rectangle10x6(), kUp, 0, 2.0);
    ASSERT_EQ(raw.size(), 4u);
    struct Expected {
        GeoVec3 start;
        GeoVec3 end;
    };
    const Expected expected[] = {
        {{0, 2, 0}, {12, 2, 0}}, {{8, -2, 0}, {8, 8, 0}}, {{12, 4, 0}, {-2, 4, 0}}, {{2, 8, 0}, {2, -2, 0}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(raw[i].IsLine());
        EXPECT_TRUE(GeoPointNear(raw[i].StartPoint(), expected[i].start, 1e-9));
        EXPECT_TRUE(GeoPointNear(raw[i].EndPoint(), expected[i].end, 1e-9));
    }
}

TEST(GeoSegOffsetPieces, NearlyStraightLinesAreExtendedByTheTurn) {
    // The corner at (10, 0) turns by atan(0.01) toward the outward side: both lines are extended
    // by |turn d| = sin(atan(0.01)) instead of being joined by an arc.
    const std::vector<GeoSeg> source =
        ClosedLines({{0, 0, 0}, {10, 0, 0}, {20, 0.1, 0}, {20, 10, 0}, {0, 10, 0}});
    const double e = std::sin(std::atan(0.01));
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, 0, -1.0);
    ASSERT_GE(raw.size(), 2u);
    EXPECT_TRUE(GeoPointNear(raw[0].StartPoint(), {0, -1, 0}, 1e-9));
    EXPECT_TRUE(GeoPointNear(raw[0].EndPoint(), {10.0 + e, -1, 0}, 1e-9));
    const GeoVec3 u = (GeoVec3{10, 0.1, 0} * (1.0 / std::hypot(10.0, 0.1)));
    const GeoVec3 start = GeoVec3{10, 0, 0} + GeoVec3{u.y, -u.x, 0} - u * e;
    EXPECT_TRUE(raw[1].IsLine());
    EXPECT_TRUE(GeoPointNear(raw[1].StartPoint(), start, 1e-9));
}

TEST(GeoSegOffsetPieces, SlightlyConvexArcToLineCornerIsBridgedOrArced) {
    // An arc about the origin ending at (10, 0) heading +Y, then a line turned 1 degree further
    // left. Offset outward, the gap between the two offsets is |d| times the chord of 1 degree.
    const double turn = kPi / 180.0;
    const GeoVec3 direction{-std::sin(turn), std::cos(turn), 0.0};
    const GeoVec3 lineEnd = GeoVec3{10, 0, 0} + direction * 10.0;
    std::vector<GeoSeg> source;
    source.push_back(GeoSegMakeArcXY(0, 0, 10, -0.5, 0.0));
    source.push_back(GeoSegMakeLine({10, 0, 0}, lineEnd));
    source.push_back(GeoSegMakeLine(lineEnd, source.front().StartPoint()));
    struct Row {
        const char* name;
        double distance;
        bool arcInserted;
    };
    const Row rows[] = {
        {"gap above 100 tolerances: the joining arc", -2.0, true},
        {"gap below 100 tolerances: the arc's offset bent onto the line", -0.1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, 0, row.distance);
        const GeoVec3 p1 = GeoVec3{10, 0, 0} + GeoVec3{1, 0, 0} * -row.distance;
        const GeoVec3 p2 = GeoVec3{10, 0, 0} + GeoVec3{direction.y, -direction.x, 0} * -row.distance;
        ASSERT_GE(raw.size(), 3u);
        EXPECT_TRUE(
            GeoPointNear(raw[0].StartPoint(), source[0].StartPoint() * ((10.0 - row.distance) / 10.0), 1e-9));
        if (row.arcInserted) {
            EXPECT_TRUE(GeoPointNear(raw[0].EndPoint(), p1, 1e-9));
            ASSERT_TRUE(raw[1].IsCircle());
            EXPECT_TRUE(GeoPointNear(raw[1].Center(), {10, 0, 0}, 1e-9));
            EXPECT_TRUE(GeoPointNear(raw[1].EndPoint(), p2, 1e-9));
            EXPECT_TRUE(GeoPointNear(raw[2].StartPoint(), p2, 1e-9));
        } else {
            EXPECT_TRUE(GeoPointNear(raw[0].EndPoint(), p2, 1e-9));
            EXPECT_TRUE(raw[1].IsLine());
            EXPECT_TRUE(GeoPointNear(raw[1].StartPoint(), p2, 1e-9));
        }
    }
}

TEST(GeoSegOffsetPieces, ShortSourcePieceIsBridged) {
    // A piece of 0.00015 at the corner (10, 0): the side before it is bent to reach the start of
    // the side after it, and the raw chain is that of a plain rectangle with round corners. The
    // bent side starts its offset along a tangent turned by 0.000015 rad, so the chain closes
    // within the tolerance the chains are split with, not exactly.
    std::vector<GeoSeg> source = {GeoSegMakeLineXY(0, 0, 10, 0), GeoSegMakeLineXY(10, 0, 10, 0.00015),
                                  GeoSegMakeLineXY(10, 0.00015, 10, 6), GeoSegMakeLineXY(10, 6, 0, 6),
                                  GeoSegMakeLineXY(0, 6, 0, 0)};
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, 0, -1.0);
    ASSERT_EQ(raw.size(), 8u);
    EXPECT_TRUE(IsClosedChain(raw, 0.5 * gTolerance));
    EXPECT_TRUE(raw[0].IsLine());
    EXPECT_TRUE(GeoPointNear(raw[1].Center(), {10, 0.00015, 0}, 1e-9));
}

TEST(GeoSegOffsetPieces, SeamInsideASideIsJoined) {
    // The loop starts in the middle of its bottom side: the first and the last offset lie on one
    // line and become one piece running along the whole offset side.
    const std::vector<GeoSeg> source = {GeoSegMakeLineXY(5, 0, 10, 0), GeoSegMakeLineXY(10, 0, 10, 6),
                                        GeoSegMakeLineXY(10, 6, 0, 6), GeoSegMakeLineXY(0, 6, 0, 0),
                                        GeoSegMakeLineXY(0, 0, 5, 0)};
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, 0, -2.0);
    ASSERT_EQ(raw.size(), 8u);
    EXPECT_TRUE(IsClosedChain(raw));
    EXPECT_TRUE(GeoPointNear(raw[0].StartPoint(), {0, -2, 0}, 1e-9));
    EXPECT_TRUE(GeoPointNear(raw[0].EndPoint(), {10, -2, 0}, 1e-9));
}

TEST(GeoSegOffsetPieces, SinglePieceUsesItsOwnOffset) {
    const GeoSeg circle = GeoSegMakeCircleXY(0, 0, 5);
    const std::vector<GeoSeg> shrunk = GeoSegOffsetPieces({&circle, 1}, kUp, 0, 2.0);
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_NEAR(shrunk[0].Radius(), 3.0, 1e-9);
    EXPECT_TRUE(GeoSegOffsetPieces({&circle, 1}, kUp, 0, 6.0).empty());
}

TEST(GeoSegOffsetPieces, ArcOffsetPastItsCentreGivesNoPiece) {
    // A slot of half-width 1 (two lines joined by half circles) shrunk by 1.5: the half circles
    // would need a radius of -0.5 and give no piece; the lines move across the centre line to
    // y = 0.5 and y = -0.5, and the tangent joints around the arcs need no corner pieces.
    const std::vector<GeoSeg> source = {
        GeoSegMakeLineXY(0, -1, 10, -1), GeoSegMakeArcXY(10, 0, 1, -0.5 * kPi, 0.5 * kPi),
        GeoSegMakeLineXY(10, 1, 0, 1), GeoSegMakeArcXY(0, 0, 1, 0.5 * kPi, 1.5 * kPi)};
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, 0, 1.5);
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_TRUE(raw[0].IsLine());
    EXPECT_TRUE(GeoPointNear(raw[0].StartPoint(), {0, 0.5, 0}, 1e-9));
    EXPECT_TRUE(GeoPointNear(raw[0].EndPoint(), {10, 0.5, 0}, 1e-9));
    EXPECT_TRUE(raw[1].IsLine());
    EXPECT_TRUE(GeoPointNear(raw[1].StartPoint(), {10, -0.5, 0}, 1e-9));
    EXPECT_TRUE(GeoPointNear(raw[1].EndPoint(), {0, -0.5, 0}, 1e-9));
}

TEST(GeoSegOffsetPieces, SpikeTipGetsAHalfCircle) {
    // A counter-clockwise square with a spike out and back along y = 5 from (10, 5) to (15, 5).
    // Grown by 1, the two offsets of the spike lie on either side of it and meet only round its
    // tip: a half circle of radius 1 about (15, 5) from (15, 4) to (15, 6). Two lines that turn
    // back are no nearly straight joint to be lengthened: that would leave the chain open there.
    const std::vector<GeoSeg> source =
        ClosedLines({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {15, 5, 0}, {10, 5, 0}, {10, 10, 0}, {0, 10, 0}});
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const std::vector<GeoSeg> raw = GeoSegOffsetPieces(source, kUp, mode, -1.0);
        int caps = 0;
        for (size_t i = 0; i < raw.size(); ++i) {
            const GeoSeg& piece = raw[i];
            if (!piece.IsCircle() || !GeoPointNear(piece.Center(), {15, 5, 0}, 1e-9))
                continue;
            ++caps;
            EXPECT_NEAR(std::fabs(piece.Radius()), 1.0, 1e-9);
            EXPECT_NEAR(piece.Length(), kPi, 1e-9);
            EXPECT_TRUE(GeoPointNear(piece.StartPoint(), {15, 4, 0}, 1e-9));
            EXPECT_TRUE(GeoPointNear(piece.EndPoint(), {15, 6, 0}, 1e-9));
            // The offsets of the spike's two sides lead into and out of the cap.
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, raw.size());
            EXPECT_TRUE(GeoPointNear(raw[i - 1].EndPoint(), {15, 4, 0}, 1e-9));
            EXPECT_TRUE(GeoPointNear(raw[i + 1].StartPoint(), {15, 6, 0}, 1e-9));
        }
        EXPECT_EQ(caps, 1);
    }
}

// ---- Walk steps and corner helpers -----------------------------------------------------------

TEST(GeoOffsetNextPair, ShortPiecesArePassedOver) {
    // Pieces 0, 2 and 5 are shorter than gOffsetMinPieceLength.
    const std::vector<GeoVec3> corners = {{0, 0, 0},        {0.00015, 0, 0}, {10, 0, 0},
                                          {10, 0.00015, 0}, {10, 5, 0},      {0.0001, 0.0001, 0}};
    const std::vector<GeoSeg> pieces = ClosedLines(corners);
    struct Row {
        const char* name;
        int current;
        int expectedCurrent;
        int expectedNext;
        bool advances;
    };
    const Row rows[] = {
        {"a short first piece is skipped, and so is the short candidate 2", 0, 1, 3, true},
        {"a short current piece is skipped", 2, 3, 4, true},
        {"the loop's last piece comes next whatever its length", 4, 4, 5, true},
        {"a short last piece is still taken; the wrap lands on the first piece taken", 5, 5, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoOffsetPair pair = GeoOffsetNextPair(pieces, row.current);
        EXPECT_EQ(pair.current, row.expectedCurrent);
        EXPECT_EQ(pair.next, row.expectedNext);
        EXPECT_EQ(pair.advances, row.advances);
        // The current piece is bent to reach the next one over the skipped pieces.
        EXPECT_TRUE(GeoPointNear(pair.currentPiece.EndPoint(), pair.nextPiece.StartPoint(), 1e-12));
        EXPECT_TRUE(
            GeoPointNear(pair.currentPiece.StartPoint(), pieces[row.expectedCurrent].StartPoint(), 1e-12));
    }
}

TEST(GeoOffsetNextPair, ShortPieceThresholdFollowsTheToleranceInForce) {
    // Piece 1 is 0.00015 long: shorter than twice the default tolerance, but four times longer
    // than twice the halved tolerance the multi-loop offset works with.
    const std::vector<GeoSeg> pieces =
        ClosedLines({{0, 0, 0}, {10, 0, 0}, {10, 0.00015, 0}, {10, 5, 0}, {0, 5, 0}});
    struct Row {
        const char* name;
        double tolerance;
        int expectedNext;
    };
    const Row rows[] = {
        {"the default tolerance bridges the short piece", gTolerance, 2},
        {"the halved tolerance keeps it", 0.5 * gTolerance, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoToleranceScope scope(row.tolerance);
        EXPECT_DOUBLE_EQ(GeoOffsetMinPieceLength(), 2.0 * row.tolerance);
        EXPECT_EQ(GeoOffsetNextPair(pieces, 0).next, row.expectedNext);
    }
}

TEST(GeoOffsetArcIsShort, HalfTurnsAreRefused) {
    const GeoSeg quarter = GeoSegMakeArcXY(0, 0, 1, 0.0, 0.5 * kPi);
    EXPECT_TRUE(GeoOffsetArcIsShort(quarter, quarter.StartPoint(), quarter.EndPoint()));
    const GeoSeg half = GeoSegMakeArcXY(0, 0, 1, 0.0, kPi);
    EXPECT_FALSE(GeoOffsetArcIsShort(half, half.StartPoint(), half.EndPoint()));
}

TEST(GeoOffsetReversalTest, ArcGoesInOnlyOutsideTheSmallerCurve) {
    // A line along +X reverses into an arc of radius 1 about (10, 1), which curls back up.
    const GeoSeg line = GeoSegMakeLineXY(0, 0, 10, 0);
    const GeoSeg arc = GeoSegMakeArcXY(10, 1, 1, -0.5 * kPi, -1.5 * kPi);
    ASSERT_TRUE(GeoPointNear(arc.StartTangent(), {-1, 0, 0}, 1e-9));
    struct Row {
        const char* name;
        double distance;
        bool inserted;
    };
    const Row rows[] = {
        {"offset below the line: the arc's offset goes toward its centre", -0.5, true},
        {"offset above the line: away from the arc's centre", 0.5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoVec3 p1 = GeoVec3{10, 0, 0} + GeoVec3{0, 1, 0} * row.distance;
        const GeoVec3 p2 = GeoVec3{10, 0, 0} + GeoVec3{0, -1, 0} * row.distance;
        const GeoSeg joining = GeoSegMakeArcStartDirEnd(p1, {1, 0, 0}, p2);
        EXPECT_EQ(GeoOffsetReversalTest({10, 0, 0}, joining, line, p1, arc, p2), row.inserted);
    }
    // Two lines have the same "radius": nothing is inserted.
    const GeoSeg back = GeoSegMakeLineXY(10, 0, 0, 0);
    const GeoSeg joining = GeoSegMakeArcStartDirEnd({10, -0.5, 0}, {1, 0, 0}, {10, 0.5, 0});
    EXPECT_FALSE(GeoOffsetReversalTest({10, 0, 0}, joining, line, {10, -0.5, 0}, back, {10, 0.5, 0}));
}

TEST(GeoOffsetNearStraightCorner, NarrowGapsBendTheLastPiece) {
    const GeoVec3 p1{10, 0, 0};
    struct Row {
        const char* name;
        GeoVec3 p2;
        int count;    // index of the slot in use afterwards
        bool arcSlot; // the slot holds the joining arc
    };
    const Row rows[] = {
        {"gap of 0.5: the arc follows the piece", {10.5, 0.01, 0}, 1, true},
        {"gap of 0.005: the piece is bent onto p2", {10.005, 0.00001, 0}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GeoSeg> out = {GeoSegMakeLineXY(0, 0, 10, 0)};
        int count = 0;
        const GeoSeg arc = GeoSegMakeArcStartDirEnd(p1, {1, 0, 0}, row.p2);
        GeoOffsetNearStraightCorner(p1, row.p2, arc, out, count);
        EXPECT_EQ(count, row.count);
        if (row.arcSlot) {
            EXPECT_TRUE(out[1].IsCircle());
            EXPECT_TRUE(GeoPointNear(out[0].EndPoint(), p1, 1e-12));
        } else {
            EXPECT_TRUE(GeoPointNear(out[0].EndPoint(), row.p2, 1e-12));
            EXPECT_TRUE(GeoPointNear(out[0].StartPoint(), {0, 0, 0}, 1e-12));
        }
    }
}

} // namespace

// ---- The corner rules every offset chain uses ---------------------------------------------------

TEST(GeoOffsetCornerRules, TurnsOpenAGapFromTwoDegreesOutward) {
    // The next piece leaves along +X turned by `degrees` (counter-clockwise positive); an offset
    // to the left (positive distance) overlaps at a left turn and opens a gap at a right turn.
    struct Row {
        double degrees;
        double distance;
        bool opens;
    };
    const Row rows[] = {
        {-2.1, 1.0, true},  {-1.9, 1.0, false}, {1.9, -1.0, false},   {2.1, -1.0, true},
        {30.0, 1.0, false}, {-30.0, 1.0, true}, {-30.0, -1.0, false}, {150.0, -1.0, true},
    };
    const GeoVec3 t1 = {1, 0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.degrees << " degrees, distance " << row.distance);
        const double angle = row.degrees * kPi / 180.0;
        const GeoVec3 t2 = {std::cos(angle), std::sin(angle), 0};
        const double turn = GeoOffsetCornerTurn(row.distance, t1, t2, kUp);
        EXPECT_NEAR(turn, (row.distance > 0 ? 1.0 : -1.0) * std::sin(angle), 1e-12);
        EXPECT_EQ(GeoOffsetCornerOpens(turn), row.opens);
        // About the other normal the same joint turns the other way.
        EXPECT_NEAR(GeoOffsetCornerTurn(row.distance, t1, t2, -kUp), -turn, 1e-12);
    }
    EXPECT_EQ(GeoOffsetCornerTurn(0.0, t1, {0, -1, 0}, kUp), 0.0);
}

TEST(GeoOffsetCornerRules, ArcsCollapseWhenTheOffsetReachesTheirCentre) {
    // A counter-clockwise quarter arc of radius 2: its centre lies left of its travel, where a
    // positive distance offsets it.
    const GeoSeg arc = GeoSegMakeArcXY(0, 0, 2.0, 0.0, 0.5 * kPi);
    auto endOffset = [&](const GeoSeg& piece, double distance) {
        return piece.EndPoint() + GeoVec3Cross(kUp, GeoVec3Normalized(piece.EndTangent())) * distance;
    };
    struct Row {
        const char* name;
        double distance;
        bool collapses;
    };
    const Row rows[] = {
        {"toward the centre by the radius", 2.0, true},
        {"toward the centre beyond it", 3.0, true},
        {"toward the centre, half a tolerance short", 2.0 - 0.5 * gTolerance, true},
        {"toward the centre, two tolerances short", 2.0 - 2.0 * gTolerance, false},
        {"away from the centre by more than the radius", -3.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoOffsetArcCollapses(arc, endOffset(arc, row.distance), row.distance), row.collapses);
    }
    const GeoSeg line = GeoSegMakeLineXY(0, 0, 1, 0);
    EXPECT_FALSE(GeoOffsetArcCollapses(line, endOffset(line, 5.0), 5.0));
}
