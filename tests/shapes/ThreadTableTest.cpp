// The ISO metric thread table: rows, pitch look-up and the core diameters of the basic profile.
#include "shapes/ThreadTable.h"

#include <gtest/gtest.h>

namespace {

// Looks the thread table up by row and by diameter with a pitch index, and checks the core
// diameters computed from a diameter and a pitch. An answer of 0 means that there is no such
// entry, which is also how an enumeration ends. The tests therefore pin the last real value and
// the first 0 after it.
TEST(ThreadTable, RowsRunFromM1ToM68InAscendingOrderWithoutM33) {
    const ThreadTable table;
    EXPECT_DOUBLE_EQ(table.NominalDiameterAt(0), 1.0);
    EXPECT_DOUBLE_EQ(table.NominalDiameterAt(38), 68.0);
    EXPECT_DOUBLE_EQ(table.NominalDiameterAt(39), 0.0) << "past the last row";
    EXPECT_EQ(table.RowCount(), 39u);
    for (unsigned i = 1; i < table.RowCount(); ++i) {
        EXPECT_GT(table.NominalDiameterAt(i), table.NominalDiameterAt(i - 1)) << "row " << i;
        EXPECT_NE(table.NominalDiameterAt(i), 33.0);
    }
}

// Index 0 asks for the coarse pitch and 1 to 4 for the fine ones; an expected 0 means no pitch.
struct PitchCase {
    const char* why;
    double diameter;
    int index;
    double expected;
};

TEST(ThreadTable, PitchForFindsCoarseAndFinePitches) {
    const PitchCase cases[] = {
        {"M6 coarse", 6, 0, 1.0},
        {"M6 first fine", 6, 1, 0.75},
        {"M6 last fine", 6, 4, 0.25},
        {"beyond the five slots", 6, 5, 0.0},
        {"negative index", 6, -1, 0.0},
        {"M1 has one fine pitch only", 1, 2, 0.0},
        {"M10 fine", 10, 1, 1.25},
        {"M12 fine", 12, 3, 1.0},
        {"M68 finest", 68, 4, 1.5},
        {"M33 is not in the table", 33, 0, 0.0},
        {"a diameter within the fine tolerance matches", 6.000000001, 0, 1.0},
        {"a diameter just outside it does not", 6.00001, 0, 0.0},
    };
    const ThreadTable table;
    for (const PitchCase& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_DOUBLE_EQ(table.PitchFor(row.diameter, row.index), row.expected);
    }
}

TEST(ThreadTable, EveryDiameterListsFallingPitchesEndedByZero) {
    // How the thread dialog enumerates the pitches: index 0, 1, ... until the answer is 0.
    const ThreadTable table;
    for (unsigned i = 0; i < table.RowCount(); ++i) {
        const double diameter = table.NominalDiameterAt(i);
        SCOPED_TRACE(diameter);
        double previous = table.PitchFor(diameter, 0);
        EXPECT_GT(previous, 0.0) << "every row has a coarse pitch";
        // Below half the diameter, the bolt core d - 1.2269 p stays positive.
        EXPECT_LT(previous, diameter / 2.0);
        int index = 1;
        for (double pitch = table.PitchFor(diameter, index); pitch > 0.0;
             pitch = table.PitchFor(diameter, ++index)) {
            EXPECT_LT(pitch, previous) << "index " << index;
            previous = pitch;
        }
        // The index now stands on the first 0: 1 for a row with a coarse pitch alone, 5 for one
        // that fills its five slots.
        EXPECT_LE(index, ThreadRow::kPitchSlots);
    }
}

TEST(ThreadTable, CoreDiametersFollowTheBasicProfile) {
    // Known values of ISO 68-1: d - 1.0825 p (nut) and d - 1.2269 p (bolt).
    EXPECT_DOUBLE_EQ(ThreadCoreDiameter(6, 1, false), 4.917468245269452);
    EXPECT_DOUBLE_EQ(ThreadCoreDiameter(6, 1, true), 4.773130677972045);
    EXPECT_DOUBLE_EQ(ThreadTapDrillDiameter(8, 1.25), 6.646835306586815);
    EXPECT_DOUBLE_EQ(ThreadTapDrillDiameter(10, 1.5), ThreadCoreDiameter(10, 1.5, false));
}

TEST(ThreadRow, PitchesBeyondTheEntriesAreZero) {
    const ThreadRow empty;
    EXPECT_DOUBLE_EQ(empty.Pitch(0), 0.0) << "a row without entries";
    // The diameter comes first, then five pitches, so index 4 is the last.
    const ThreadRow row(8, 1.25, 1, 0.75, 0.5, 0.35);
    EXPECT_DOUBLE_EQ(row.NominalDiameter(), 8.0);
    EXPECT_DOUBLE_EQ(row.Pitch(4), 0.35);
    EXPECT_DOUBLE_EQ(row.Pitch(5), 0.0);
}

} // namespace
