// The user-interface scale and the icon sizes of buttons from pixel heights.
#include <gtest/gtest.h>

#include "app/ScreenScale.h"

namespace {

// Three quarters of 24 is 18, which gives 20; 33 gives 24.75 and so 28. A height of 100 gives 75
// but the size 72, and a height of 0 still gets 16.
TEST(IconSizeForHeight, ThreeQuartersOfTheButtonDownToAStandardSize) {
    const struct {
        int height;
        int size;
    } rows[] = {{20, 16}, {24, 20}, {32, 24}, {33, 28}, {38, 32}, {100, 72}, {0, 16}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        EXPECT_EQ(IconSizeForHeight(row.height), row.size);
    }
}

// The height over 29 is rounded to the nearest fortieth: 36 / 29 is 49.66 fortieths, so 50 and
// 1.25.
TEST(ComputeScreenScale, StepsOfAFortieth) {
    const double saved = gScreenScale;
    const struct {
        int height;
        double scale;
    } rows[] = {{29, 1.0}, {30, 1.025}, {58, 2.0}, {36, 1.25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        ComputeScreenScale(row.height);
        EXPECT_NEAR(gScreenScale, row.scale, 1e-12);
    }
    gScreenScale = saved;
}

} // namespace
