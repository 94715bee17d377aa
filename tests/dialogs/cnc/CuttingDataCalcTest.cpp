// The cutting-data calculator's arithmetic: feed per tooth over the diameter, speed held to the
// spindle range, feeds held to the rapid speeds, infeeds, and the factors kept per kind.
#include <gtest/gtest.h>

#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMaterial.h"
#include "dialogs/cnc/CuttingDataCalc.h"
#include "tests/dialogs/cnc/ToolTableScope.h"

namespace {

// Runs the cutting-data calculator on one material, Steel, and compares its speed, feeds and
// infeeds with values worked out by hand. With factors of 1 the expected speed is 200000 / (pi x
// D), a cutting speed of 200 m/min, which is then held to the spindle range; the feeds follow from
// the held speed, the teeth and the feed per tooth. The last test leaves the calculator and checks
// how the factor sets are read from and stored in a CNCConfig.
CNCMaterial Steel() {
    return CuttingMaterial("Steel");
}

constexpr CuttingFactors kOnes{1.0, 1.0, 1.0, 1.0, 1.0};
// Speeds from 100 to 10000 rev/min, then the rapid speeds in XY and Z. D 6 asks for about 10610
// rev/min, so under this range its speed is held.
constexpr CuttingLimits kRange{100.0, 10000.0, 1000.0, 500.0};

TEST(CuttingDataCalc, SixMillimetreTwoTeethIsHeldToTheTopSpeed) {
    const CuttingResult result = CalculateCuttingData(6.0, 2, Steel(), kOnes, kRange, 0.01);
    // D 6 lies 3/7 of the way from D 3 (0.02) to D 10 (0.05), which gives 0.032857.
    EXPECT_NEAR(result.feedPerTooth, 0.02 + 3.0 * 0.03 / 7.0, 1e-12);
    EXPECT_NEAR(result.theoreticalSpeed, 200000.0 / (6.0 * std::numbers::pi), 1e-9);
    EXPECT_DOUBLE_EQ(result.speed, 10000.0);
    EXPECT_TRUE(result.speedLimited);
    // 2 teeth x 10000 / min x fz(6), in mm/s; Z at half of it.
    EXPECT_NEAR(result.feedXy, 2.0 * 10000.0 * result.feedPerTooth / 60.0, 1e-9);
    // The check above takes the feed per tooth from the result itself; this written-out number
    // does not, so it also catches a wrong one.
    EXPECT_NEAR(result.feedXy * 60.0, 657.14, 0.01);
    EXPECT_NEAR(result.feedZ, result.feedXy / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(result.infeedXy, 6.0);
    EXPECT_DOUBLE_EQ(result.infeedZ, 6.0);
}

TEST(CuttingDataCalc, FeedPerToothFollowsTheDiameter) {
    // D 12 has the same 0.05 as D 10: the rise ends there instead of running on to about 0.0586.
    const struct {
        double diameter;
        double fz;
    } rows[] = {
        {0.5, 0.005}, {2.0, 0.015}, {6.0, 0.0328571428571}, {12.0, 0.05}, {10.0, 0.05}, {3.0, 0.02},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.diameter);
        EXPECT_NEAR(CalculateCuttingData(row.diameter, 2, Steel(), kOnes, kRange, 0.01).feedPerTooth, row.fz,
                    1e-9);
    }
}

TEST(CuttingDataCalc, MissingDiameterAndTeethCountAsSmallestValues) {
    // D 0.1 asks for about 636620 rev/min, so the bounds are set too wide to act.
    const CuttingLimits wide{1.0, 1e9, 1e9, 1e9};
    const CuttingResult zeroD = CalculateCuttingData(0.0, 2, Steel(), kOnes, wide, 0.01);
    EXPECT_NEAR(zeroD.theoreticalSpeed, 200000.0 / (0.1 * std::numbers::pi), 1e-6);
    EXPECT_DOUBLE_EQ(zeroD.infeedXy, 0.1);
    const CuttingResult undefinedD = CalculateCuttingData(-9999.0, 2, Steel(), kOnes, wide, 0.01);
    EXPECT_DOUBLE_EQ(undefinedD.infeedZ, 0.1);
    // Both counts must give the feed of one tooth; a plain product would yield a zero or negative
    // feed.
    for (const int32_t teeth : {-1, 0}) {
        SCOPED_TRACE(teeth);
        const CuttingResult none = CalculateCuttingData(6.0, teeth, Steel(), kOnes, wide, 0.01);
        const CuttingResult one = CalculateCuttingData(6.0, 1, Steel(), kOnes, wide, 0.01);
        EXPECT_DOUBLE_EQ(none.feedXy, one.feedXy);
        EXPECT_GT(none.feedXy, 0.0);
    }
}

TEST(CuttingDataCalc, SpeedRangeAndRapidsBoundTheResults) {
    // The unheld speed is 10610.3 in all rows. The second row has its minimum above its maximum:
    // applying the maximum last would give 11000 instead of 12000. In the third the feed would be
    // about 10.95 mm/s without the cap of 2.
    const struct {
        const char* name;
        CuttingLimits limits;
        double speed;
        bool limited;
        double feedXyMax;
    } rows[] = {
        {"within the range",
         {100.0, 20000.0, 1000.0, 500.0},
         200000.0 / (6.0 * std::numbers::pi),
         false,
         1000.0},
        {"rev_min wins over a lower rev_max", {12000.0, 11000.0, 1000.0, 500.0}, 12000.0, true, 1000.0},
        {"slow rapid caps the feed", {100.0, 10000.0, 2.0, 1.0}, 10000.0, true, 2.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CuttingResult result = CalculateCuttingData(6.0, 2, Steel(), kOnes, row.limits, 0.01);
        EXPECT_NEAR(result.speed, row.speed, 1e-9);
        EXPECT_EQ(result.speedLimited, row.limited);
        EXPECT_LE(result.feedXy, row.feedXyMax);
        EXPECT_LE(result.feedZ, row.limits.rapidZ);
    }
    // The upper bounds above would let a negative feed pass, so the lower end is checked
    // separately: it stops at 0.
    const CuttingFactors negative{1.0, -1.0, 1.0, 1.0, 1.0};
    const CuttingResult held = CalculateCuttingData(6.0, 2, Steel(), negative, kRange, 0.01);
    EXPECT_DOUBLE_EQ(held.feedXy, 0.0);
    EXPECT_DOUBLE_EQ(held.feedZ, 0.0);
}

TEST(CuttingDataCalc, FzFactorChangesFeedsButNotTheSpeed) {
    // Under kRange the base speed would be held to 10000 while half the cutting speed gives 5305,
    // and the ratio would no longer be 1/2.
    const CuttingLimits wide{1.0, 1e9, 1e9, 1e9};
    const CuttingResult base = CalculateCuttingData(6.0, 2, Steel(), kOnes, wide, 0.01);
    CuttingFactors halfFz = kOnes;
    halfFz.fz = 0.5;
    const CuttingResult fz = CalculateCuttingData(6.0, 2, Steel(), halfFz, wide, 0.01);
    EXPECT_DOUBLE_EQ(fz.speed, base.speed);
    EXPECT_NEAR(fz.feedXy, base.feedXy / 2.0, 1e-9);
    CuttingFactors halfVc = kOnes;
    halfVc.vc = 0.5;
    const CuttingResult vc = CalculateCuttingData(6.0, 2, Steel(), halfVc, wide, 0.01);
    EXPECT_NEAR(vc.speed, base.speed / 2.0, 1e-9);
    // The feed is worked out from the speed, so halving vc halves it as well.
    EXPECT_NEAR(vc.feedZ, base.feedZ / 2.0, 1e-9);
}

TEST(CuttingFactors, EachKindReadsAndStoresItsOwnSet) {
    CNCConfig config;
    const CuttingFactors rough = ConfiguredFactors(config, 0);
    EXPECT_EQ(rough, (CuttingFactors{0.8, 1.0, 1.0, 0.3, 0.4}));
    EXPECT_EQ(ConfiguredFactors(config, 1), (CuttingFactors{1.25, 0.3, 1.0, 0.1, 0.1}));
    EXPECT_EQ(ConfiguredFactors(config, 2), rough);

    // All five values differ from both sets read above, so a factor stored in the wrong place
    // shows up.
    const CuttingFactors edited{2.0, 3.0, 0.5, 4.0, 5.0};
    StoreFactors(config, 2, edited);
    // Kind 2 reads the same set as kind 0, so what it stores is looked up through kind 0: the
    // third factor becomes 0.5 and the other four stay.
    EXPECT_EQ(ConfiguredFactors(config, 0), (CuttingFactors{0.8, 1.0, 0.5, 0.3, 0.4}))
        << "edge processing stores only the power factor";
    StoreFactors(config, 1, edited);
    EXPECT_EQ(ConfiguredFactors(config, 1), edited);
    // Kind 1 has stored all five of its factors by now, and the roughing vc must not have moved
    // with them.
    EXPECT_DOUBLE_EQ(config.corr_vc_rough, 0.8);
}

} // namespace
