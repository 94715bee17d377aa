// The carving depth and width of a V tool, without a platform.
#include <gtest/gtest.h>

#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/VCarveValues.h"

namespace {

TEST(VCarveValues, WidthAndDepthOfTipAngles) {
    const struct {
        // The angle is the full tip angle in degrees: width = 2 * (to - from) * tan(angle / 2), so
        // 0 to 2 at 60 gives 4 * tan 30 = 2.3094.
        double from, to, angle, width;
    } cases[] = {
        {0.0, 2.0, 90.0, 4.0}, {0.0, 3.0, 90.0, 6.0},
        {1.0, 3.0, 90.0, 4.0}, {0.0, 2.0, 60.0, 2.3094010767585},
        {0.5, 0.5, 90.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " at " << c.angle);
        EXPECT_NEAR(VCarveWidthForDepth(c.from, c.to, c.angle), c.width, 1e-9);
        // The inverse returns a depth that includes the start: from 1.0, width 4 at 90 gives 3,
        // not 2.
        EXPECT_NEAR(VCarveDepthForWidth(c.from, c.width, c.angle), c.to, 1e-9);
    }
}

TEST(VCarveValues, UnsetValuesGiveNothing) {
    EXPECT_EQ(VCarveWidthForDepth(0.0, CNCUndefined, 90.0), CNCUndefined);
    EXPECT_EQ(VCarveWidthForDepth(0.0, 2.0, CNCUndefined), CNCUndefined);
    EXPECT_EQ(VCarveDepthForWidth(0.0, CNCUndefined, 90.0), CNCUndefined);
    // A zero angle has no width at any depth, so no depth can answer.
    EXPECT_EQ(VCarveDepthForWidth(0.0, 4.0, 0.0), CNCUndefined);
}

TEST(VCarveValues, AgreementIsTheHundredthOfAMillimetre) {
    // Differences of 0.009 and 0.02 bracket the limit; exactly 0.01 is not pinned down.
    EXPECT_TRUE(VCarveValuesAgree(3.0, 3.009));
    EXPECT_FALSE(VCarveValuesAgree(3.0, 3.02));
}

} // namespace
