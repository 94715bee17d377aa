// The thread sizes and pitches, their texts and the recommended core diameter, without a
// platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/ThreadTable.h"

namespace {

TEST(ThreadTable, PitchListsEndAtTheFirstEmptyPitchCoarseFirst) {
    const struct {
        double nominal;
        std::vector<double> pitches;
    } cases[] = {
        {8.0, {1.25, 1.0, 0.75, 0.5, 0.35}},
        {1.0, {0.25, 0.2}},
        {1.4, {0.3, 0.25, 0.2}},
        {2.0, {0.4, 0.35, 0.25, 0.2}},
        {12.0, {1.75, 1.5, 1.25, 1.0, 0.75}},
        {68.0, {6.0, 4.0, 3.0, 2.0, 1.5}},
        {13.0, {}}, // no row of the table
        {0.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nominal);
        EXPECT_EQ(ThreadPitches(gMetricThreadTable(), c.nominal), c.pitches);
    }
}

TEST(ThreadTable, PitchBeyondTheRowIsZero) {
    EXPECT_EQ(ThreadTablePitch(gMetricThreadTable(), 1.0, 2), 0.0);
    EXPECT_EQ(ThreadTablePitch(gMetricThreadTable(), 1.0, 7), 0.0);
    EXPECT_EQ(ThreadTablePitch(gMetricThreadTable(), 10.0, 1), 1.25);
}

TEST(ThreadTable, ATableOfManyRowsKeepsEveryRow) {
    // A table is a container: rows far beyond a few hundred are found like the first.
    MetricThreadTable big;
    for (int i = 1; i <= 600; ++i)
        big.push_back({static_cast<double>(i), {0.1 * i, 0.05 * i}});
    EXPECT_DOUBLE_EQ(ThreadTablePitch(big, 500.0, 0), 50.0);
    EXPECT_EQ(ThreadPitches(big, 600.0).size(), 2u);
    EXPECT_DOUBLE_EQ(ThreadPitches(big, 600.0)[1], 30.0);
}

TEST(ThreadTable, SizeAndPitchTexts) {
    EXPECT_EQ(ThreadSizeText(8.0), "M8");
    EXPECT_EQ(ThreadSizeText(1.6), "M1.6");
    EXPECT_EQ(ThreadSizeText(13.0), "M13");
    EXPECT_EQ(ThreadPitchText(1.25), "1.25");
    // Sizes that "%g" shows with an exponent are shown in a form that reads back as the size.
    const struct {
        double size;
        const char* text;
    } plain[] = {{279936.0, "M279936"},
                 {12345.5, "M12345.5"},
                 {0.00001, "M0.00001"},
                 {1e20, "M100000000000000000000"}};
    for (const auto& row : plain) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ThreadSizeText(row.size), row.text);
        EXPECT_EQ(ParseThreadSize(ThreadSizeText(row.size)), row.size);
    }
    EXPECT_EQ(ThreadPitchText(1.0), "1");
}

TEST(ThreadTable, TypedSizesReadWithOrWithoutTheLetter) {
    const struct {
        const char* text;
        double size;
    } cases[] = {
        {"M8", 8.0},   {"8", 8.0},         {"m10", 10.0},           {" M1.6", 1.6},
        {"M6+2", 8.0}, {"", CNCUndefined}, {"- ? -", CNCUndefined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseThreadSize(c.text), c.size);
    }
}

TEST(ThreadTable, RecommendedCoreIsNominalLessOnePointZeroEightTwoFivePitches) {
    EXPECT_NEAR(RecommendedThreadCore(8.0, 1.25), 6.647, 5e-4);
    EXPECT_NEAR(RecommendedThreadCore(10.0, 1.5), 10.0 - 1.0825 * 1.5, 1e-4);
    EXPECT_NEAR(RecommendedThreadCore(3.0, 0.5), 2.459, 5e-4);
}

} // namespace
