/*
 * Feeds short programs to RFormArcsWithin and compares its verdict with the expected one, covering
 * the arc's angle as well as the modal state and position that lead up to it.
 */
#include "tests/support/GCodeArcs.h"

#include <gtest/gtest.h>

TEST(RFormArcs, AngleFollowsChordRadiusAndSign) {
    struct Case {
        const char* why;
        const char* program;
        bool within;
    };
    // With R10, a chord of 20 from X10 to X-10 is a half circle and fails, as does 179.5 degrees
    // just short of it; the quarter circle passes.
    const Case cases[] = {
        {"quarter circle", "G90\nG00 X10 Y0\nG03 X0 Y10 R10\n", true},
        {"half circle", "G00 X10 Y0\nG03 X-10 Y0 R10\n", false},
        {"179.5 degrees", "G00 X10 Y0\nG03 X-9.99962 Y0.08727 R10\n", false},
        {"three quarters by a negative R", "G00 X10 Y0\nG02 X0 Y10 R-10\n", false},
        {"modal G03 carries to the next block", "G00 X10 Y0\nG03 X0 Y10 R10\nX0 Y-10 R-10\n", false},
        {"the position follows line numbers and comments",
         "N10 G00 X10 Y0 (start)\nN20 G01 X-10\nN30 G02 X10 R10\n", false},
        {"I and J arcs are not judged", "G00 X10 Y0\nG03 X-10 Y0 I-10 J0\n", true},
        {"a drilling cycle's R is no radius", "G00 X10 Y0\nG81 X-10 Y0 Z-3 R1\n", true},
        {"machine coordinates leave the position", "G00 X10 Y0\nG53 G00 X-10\nG03 X0 Y10 R10\n", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(static_cast<bool>(RFormArcsWithin(row.program)), row.within);
    }
}
