/*
 * Runs short G-code programs through RunRs274 and checks the moves it returns: kind, end points,
 * tool, feed and arc data. Later tests bypass the interpreter, giving canonical command text to
 * Rs274ParseCanon and hand-built arcs to Rs274Sample and Rs274MoveLength. Moves are chained: each
 * one starts where the previous one ended and carries the tool and feed in force at that point, so
 * the order of the program's blocks decides the expected values.
 */
#include "tests/support/Rs274.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/GeoTestAssert.h"

namespace {

TEST(RunRs274, ReadsRapidsFeedsAndArcsWithTheirToolAndFeed) {
    const Rs274Tool tools[] = {{3, 6.0}};
    const Rs274Run run = RunRs274("G21 G90 G17\n"
                                  "G00 Z5\n"
                                  "T3 M6\n"
                                  "G00 X10 Y0\n"
                                  "G01 Z-1 F300\n"
                                  "G03 X0 Y10 R10\n"
                                  "G02 X-10 Y0 I0 J-10 Z-2\n"
                                  "M30\n",
                                  tools);
    ASSERT_TRUE(run.ok) << run.messages;
    // Five of the eight blocks move the machine; the setup line, the tool change and M30 add no
    // entry, so indices follow the motion blocks only.
    ASSERT_EQ(run.moves.size(), 5u);
    EXPECT_EQ(run.moves[0].kind, Rs274Move::Kind::Rapid);
    EXPECT_VEC_NEAR(run.moves[0].to, {0, 0, 5}, 1e-9);
    // The first rapid comes before T3 M6 and so still has tool 0; the second comes after it and
    // has tool 3.
    EXPECT_EQ(run.moves[0].tool, 0);
    EXPECT_EQ(run.moves[1].tool, 3);
    EXPECT_VEC_NEAR(run.moves[1].from, {0, 0, 5}, 1e-9);
    EXPECT_EQ(run.moves[2].kind, Rs274Move::Kind::Feed);
    EXPECT_DOUBLE_EQ(run.moves[2].feed, 300.0);
    // Two circles of radius 10 pass through (10,0) and (0,10). A positive R takes the shorter arc,
    // here the counter-clockwise quarter about the origin.
    const Rs274Move& ccw = run.moves[3];
    EXPECT_EQ(ccw.kind, Rs274Move::Kind::Arc);
    EXPECT_EQ(ccw.turn, 1);
    EXPECT_NEAR(ccw.centerX, 0.0, 1e-9);
    EXPECT_NEAR(ccw.centerY, 0.0, 1e-9);
    EXPECT_VEC_NEAR(ccw.to, {0, 10, -1}, 1e-9);
    // I0 J-10 is relative to the arc's start (0,10), which puts the centre at the origin. Z falls
    // from -1 to -2 on the way, so the length below includes a rise of 1.
    const Rs274Move& cw = run.moves[4];
    EXPECT_EQ(cw.turn, -1);
    EXPECT_VEC_NEAR(cw.to, {-10, 0, -2}, 1e-9);
    // Clockwise from (0,10) to (-10,0) about the origin is three quarters of the circle.
    EXPECT_NEAR(Rs274MoveLength(cw), std::hypot(1.5 * std::numbers::pi * 10.0, 1.0), 1e-9);
}

TEST(RunRs274, AnInvalidWordFailsTheRunWithTheInterpretersMessage) {
    const Rs274Run run = RunRs274("G21\nG01 X10 Q\nM30\n");
    EXPECT_FALSE(run.ok);
    // The message must quote the failing block, so that a user can find it in the program.
    EXPECT_NE(run.messages.find("G01 X10 Q"), std::string::npos) << run.messages;
}

TEST(RunRs274, AToolMissingFromNoTableIsStillKnown) {
    // No tool table is passed, yet both the change to tool 57 and its length offset must be
    // accepted.
    const Rs274Run run = RunRs274("G21\nT57 M6\nG43 H57\nG00 X1\nM30\n");
    EXPECT_TRUE(run.ok) << run.messages;
}

TEST(RunRs274, InchProgramsAreReadInMillimetres) {
    const Rs274Run run = RunRs274("G20 G90\nG01 X1 Y2 F10\nM30\n");
    ASSERT_TRUE(run.ok) << run.messages;
    ASSERT_EQ(run.moves.size(), 1u);
    EXPECT_VEC_NEAR(run.moves[0].to, {25.4, 50.8, 0}, 1e-9);
    // Feeds are converted like coordinates: 10 inches per minute times 25.4 is 254.
    EXPECT_DOUBLE_EQ(run.moves[0].feed, 254.0);
}

TEST(Rs274ParseCanon, AnArcOutsideTheXYPlaneIsRefused) {
    std::vector<Rs274Move> moves;
    std::string error;
    EXPECT_FALSE(Rs274ParseCanon("1 N..... SELECT_PLANE(CANON_PLANE_XZ)\n"
                                 "2 N..... ARC_FEED(1.0, 4.0, 0.5, 0.0, -1, 0.0, 0.0, 0.0, 0.0)\n",
                                 moves, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(Rs274Sample, ArcSamplesLieOnTheCircleNoFurtherApartThanTheStep) {
    struct Case {
        const char* name;
        Rs274Move move;
        double sweep; // radians, signed
    };
    Rs274Move quarter;
    quarter.kind = Rs274Move::Kind::Arc;
    quarter.from = {10, 0, 0};
    quarter.to = {0, 10, 0};
    quarter.turn = 1;
    Rs274Move full = quarter;
    // With equal end points the turn alone tells a full circle from an empty move: -1 is one
    // clockwise circle, 2 is two counter-clockwise ones.
    full.to = full.from;
    full.turn = -1;
    Rs274Move twoTurns = full;
    twoTurns.turn = 2;
    const Case cases[] = {
        {"quarter ccw", quarter, std::numbers::pi / 2},
        {"full circle cw", full, -2 * std::numbers::pi},
        {"two turns ccw", twoTurns, 4 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double step = 0.05;
        const std::vector<GeoVec3> points = Rs274Sample(c.move, step);
        EXPECT_NEAR(Rs274MoveLength(c.move), 10.0 * std::abs(c.sweep), 1e-9);
        // The quarter is 15.708 long, so a step of 0.05 needs at least 314 points. Stopping here
        // on too few also protects the reads of the first two points below.
        ASSERT_GE(points.size(), static_cast<size_t>(10.0 * std::abs(c.sweep) / step));
        EXPECT_VEC_NEAR(points.front(), c.move.from, 1e-12);
        EXPECT_VEC_NEAR(points.back(), c.move.to, 1e-12);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(std::hypot(points[i].x, points[i].y), 10.0, 1e-9);
            if (i > 0) {
                const double gap = std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
                // The gap is a chord, which is never longer than its arc, so spacing the samples
                // by arc length satisfies this limit.
                EXPECT_LE(gap, step + 1e-9);
            }
        }
        // The direction of travel: the second sample turns the way the sweep says.
        const double cross = points[0].x * points[1].y - points[0].y * points[1].x;
        EXPECT_EQ(cross > 0, c.sweep > 0);
    }
}

} // namespace
