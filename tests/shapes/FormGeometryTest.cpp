// The corner sense and the collinear nudge of the form outlines.
#include "shapes/FormGeometry.h"

#include <gtest/gtest.h>

#include "tests/support/GeoTestAssert.h"

namespace {

// Runs two outline helpers over tables of points in the plane z = 0: the turn at b on the way from
// a to c as a frame sees it, and the sideways shift of b when it lies on the line through a and c.
// Each row carries its own reason, which SCOPED_TRACE adds to a failure.
TEST(GeoCornerIsClockwise, TurnSenseSeenInTheFrame) {
    GeoAxes flipped;
    // Only the normal is reversed; the other axes keep their defaults, so this frame tests the
    // normal's share in the answer alone.
    flipped.zAxis = -gUnitZ;
    GeoAxes mirrored;
    mirrored.mirrored = 1;
    struct Case {
        const char* why;
        GeoVec3 a, b, c;
        GeoAxes frame;
        bool clockwise;
    } const cases[] = {
        {"left turn", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, GeoAxes{}, false},
        {"right turn", {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, GeoAxes{}, true},
        {"straight on is not clockwise", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, GeoAxes{}, false},
        {"seen from below a left turn is clockwise", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, flipped, true},
        {"a mirrored frame inverts the answer", {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, mirrored, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(GeoCornerIsClockwise(row.a, row.b, row.c, row.frame), row.clockwise);
    }
}

TEST(GeoNudgeCollinearMiddle, MovesOnlyTheMiddleOfCollinearPointsToTheLeft) {
    // The shift expected on the left of a to c. Going from (10, 0, 0) to (0, 0, 0), left is -y, so
    // (5, 0, 0) becomes (5, -step, 0).
    const double step = 2.0 * gTolerance;
    struct Case {
        const char* why;
        GeoVec3 a, b, c;
        GeoVec3 expected;
    } const cases[] = {
        {"apart from the line: unchanged", {0, 0, 0}, {5, 1, 0}, {10, 0, 0}, {5, 1, 0}},
        {"collinear along +x: to +y", {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {5, step, 0}},
        {"collinear along -x: to -y", {10, 0, 0}, {5, 0, 0}, {0, 0, 0}, {5, -step, 0}},
        {"middle beyond the end: still left of a to c", {0, 0, 0}, {0, 12, 0}, {0, 10, 0}, {-step, 12, 0}},
        {"coincident ends give no direction", {3, 3, 0}, {5, 5, 0}, {3, 3, 0}, {5, 5, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // The helper changes its middle point in place and the table is const, so it works on a
        // copy.
        GeoVec3 b = row.b;
        GeoNudgeCollinearMiddle(row.a, b, row.c);
        EXPECT_VEC_NEAR(b, row.expected, 1e-12);
    }
}

} // namespace
