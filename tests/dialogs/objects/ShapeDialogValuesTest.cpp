// The arithmetic behind the gear, oblong, pulley, hole-line and clone dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>

#include "dialogs/objects/ShapeDialogValues.h"

namespace {

// Checks the pure functions that turn typed numbers into stored values and back, without opening a
// dialog. Most tests run a table of cases, each named through SCOPED_TRACE so that a failure tells
// which row broke. Functions that can refuse an input return an optional, and the tests compare
// whether a value exists before they compare the value. Where two functions are inverses, one test
// feeds the result of the first into the second.
constexpr double kPi = std::numbers::pi;

TEST(GearModuleField, MillimetresOrDiametralPitch) {
    struct Case {
        const char* why;
        double number;
        bool dp;
        std::optional<double> module;
    };
    // With dp set the module is 25.4 / number, so 10 gives 2.54. Only a finite module above zero
    // counts as one.
    const Case cases[] = {
        {"a module in mm is taken as typed", 2.0, false, 2.0},
        {"10 teeth per inch are 2.54 mm", 10.0, true, 2.54},
        {"2 teeth per inch are 12.7 mm", 2.0, true, 12.7},
        {"a pitch of 0 has no module", 0.0, true, std::nullopt},
        {"a module of 0 builds no gear", 0.0, false, std::nullopt},
        {"a negative module is none", -1.5, false, std::nullopt},
        {"a negative pitch is none", -10.0, true, std::nullopt},
        {"an infinite pitch would give a module of 0", INFINITY, true, std::nullopt},
        {"not a number", NAN, false, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::optional<double> module = GearModuleFromField(row.number, row.dp);
        // This has to stop the case on a mismatch, because the comparison below dereferences both
        // optionals.
        ASSERT_EQ(module.has_value(), row.module.has_value());
        if (module) {
            EXPECT_NEAR(*module, *row.module, 1e-12);
        }
    }
}

TEST(GearModuleField, ShownNumberReadsBackToTheModule) {
    for (const double module : {0.5, 1.0, 2.54, 12.7}) {
        for (const bool dp : {false, true}) {
            GearProfile profile;
            profile.m = module;
            profile.dp = dp;
            // A module of 2.54 shows as 10 with dp set and reads back as 25.4 / 10.
            const std::optional<double> read = GearModuleFromField(GearModuleShown(profile), dp);
            ASSERT_TRUE(read.has_value());
            EXPECT_NEAR(*read, module, 1e-12) << module << (dp ? " dp" : " mm");
        }
    }
}

TEST(CountField, AbsoluteValueCutToAWholeNumber) {
    struct Case {
        double number;
        int32_t count;
    };
    // The sign is dropped before the fraction, so -24.9 gives 24. Counts end at 1000000, and NaN,
    // which has no defined conversion to an integer, gives 0.
    const Case cases[] = {{-24.9, 24}, {24.9, 24}, {3.0, 3}, {0.4, 0}, {1e12, 1000000}, {NAN, 0}};
    for (const Case& row : cases)
        EXPECT_EQ(CountFromField(row.number), row.count) << row.number;
}

TEST(GearPreview, RackHeightAndTwoPitchesWide) {
    struct Case {
        const char* why;
        double m;
        double c;
        double height;
    };
    // The height is 2.5 m only while that is greater than (c + 2) m; otherwise it is (c + 2.1) m.
    // With m = 2 and c = 0.5 both sides are 5, so the second form gives 5.2.
    const Case cases[] = {
        {"the usual clearance leaves 2.5 m", 1.0, 0.167, 2.5},
        {"a clearance of 0.5 needs (c + 2.1) m", 1.0, 0.5, 2.6},
        {"both scale with the module", 4.0, 0.5, 10.4},
        {"2.5 m equal to (c + 2) m takes the larger height", 2.0, 0.5, 5.2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GearProfile profile;
        profile.m = row.m;
        profile.c = row.c;
        EXPECT_NEAR(GearPreviewRackHeight(profile), row.height, 1e-12);
        const GBox2 box = GearPreviewBox(row.m);
        // The box is the span 0 .. 2 pi m widened by a tenth on either side.
        EXPECT_NEAR((box.xmax - box.xmin) / 1.2, 2 * kPi * row.m, 1e-5 * row.m);
        // A tenth of the 2 pi m width is 0.2 pi m. Vertically, 0 to 4 m is widened by 0.4 m at
        // both ends.
        EXPECT_NEAR(box.xmin, -0.2 * kPi * row.m, 1e-5 * row.m);
        EXPECT_NEAR(box.ymin, -0.4 * row.m, 1e-5 * row.m);
        EXPECT_NEAR(box.ymax, 4.4 * row.m, 1e-5 * row.m);
    }
}

TEST(OblongPathLength, TangentsAndArcs) {
    // The tangent's tilt for r1 = 10, r2 = 5 and d = 30, the sine being (r2 - r1) / d. It is
    // negative here, so in the tapered case the larger circle carries more than half a turn, pi -
    // 2w, and the smaller one less.
    const double w = std::asin(-5.0 / 30.0);
    struct Case {
        const char* why;
        double d, r1, r2, length;
    };
    // Once d is no greater than the difference of the radii, one circle lies inside the other and
    // the outline is the larger circumference alone, 2 pi 10 = 20 pi, the touching case d = 5
    // included.
    const Case cases[] = {
        {"a slot: two tangents and one full circle", 30, 5, 5, 60 + 10 * kPi},
        {"a tapered slot", 30, 10, 5, 60 * std::cos(w) + (kPi - 2 * w) * 10 + (kPi + 2 * w) * 5},
        {"the smaller circle inside the larger", 4, 10, 5, 20 * kPi},
        {"just inside", 5, 10, 5, 20 * kPi},
        {"no radii", 30, 0, 0, 0},
        {"concentric equal circles", 0, 5, 5, 10 * kPi},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_NEAR(OblongPathLength(row.d, row.r1, row.r2), row.length, 1e-9);
    }
}

TEST(OblongCentreDistance, InvertsThePathLength) {
    struct Case {
        const char* why;
        double length, r1, r2;
        std::optional<double> distance;
    };
    // For equal radii the distance is half of what the circle leaves: (91.4159 - 31.4159) / 2 =
    // 30. A length below the larger circumference has no answer: 16 pi exceeds the half sum 15 pi
    // but not 20 pi. At exactly 20 pi the result is the touching distance 10 - 5 = 5, although
    // smaller distances have the same length.
    const Case cases[] = {
        {"the first estimate of a slot already fits", 91.4159, 5, 5, 30.0},
        {"a tapered slot", OblongPathLength(30, 10, 5), 10, 5, 30.0},
        {"the smallest circumference: the circles concentric", 10 * kPi, 5, 5, 0.0},
        {"the larger circumference of a tapered slot: one circle inside", 20 * kPi, 10, 5, 5.0},
        {"shorter than the circle the radii need", 10, 5, 5, std::nullopt},
        {"between the half sum and the larger circumference", 16 * kPi, 10, 5, std::nullopt},
        {"no radii and a length", 10, 0, 0, std::nullopt},
        {"no length at all", NAN, 5, 5, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::optional<double> distance = OblongCentreDistanceForLength(row.length, row.r1, row.r2);
        ASSERT_EQ(distance.has_value(), row.distance.has_value());
        if (distance) {
            EXPECT_NEAR(*distance, *row.distance, 1e-3);
        }
    }
}

// Any distance beyond the nested circles comes back from the length of its outline.
TEST(OblongCentreDistance, RoundTripOfRandomOblongs) {
    // A fixed seed repeats the same oblongs on each run with the same standard library, and the
    // trace prints it.
    const unsigned seed = 90117;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(0.0, 50.0);
    std::uniform_real_distribution<double> beyond(0.01, 500.0);
    for (int i = 0; i < 2000; ++i) {
        const double r1 = radius(random);
        const double r2 = radius(random);
        // At least 0.01 beyond the difference of the radii keeps the circles from nesting; inside
        // that range the length no longer depends on d and cannot be inverted.
        const double d = std::fabs(r2 - r1) + beyond(random);
        const double length = OblongPathLength(d, r1, r2);
        const std::optional<double> back = OblongCentreDistanceForLength(length, r1, r2);
        ASSERT_TRUE(back.has_value()) << r1 << " " << r2 << " " << d;
        ASSERT_TRUE(std::isfinite(*back));
        // Lengths are compared instead of distances, because close to nesting the length hardly
        // changes with d and a small error in length becomes a large one in distance.
        EXPECT_NEAR(OblongPathLength(*back, r1, r2), length, GeoFineTolerance())
            << r1 << " " << r2 << " " << d;
    }
}

TEST(PulleyProfiles, PitchToEntryAndBack) {
    struct Case {
        double pitch;
        int index;
    };
    // The nearest of the pitches 3, 5 and 8 wins, and a midpoint goes to the larger: 4.0 gives
    // entry 1 and 6.5 gives entry 2.
    const Case cases[] = {{3.0, 0}, {3.9, 0}, {4.0, 1}, {5.0, 1}, {6.49, 1}, {6.5, 2}, {8.0, 2}};
    for (const Case& row : cases)
        EXPECT_EQ(PulleyProfileIndex(row.pitch), row.index) << row.pitch;
    EXPECT_EQ(PulleyPitchOfIndex(0), 3.0);
    EXPECT_EQ(PulleyPitchOfIndex(1), 5.0);
    EXPECT_EQ(PulleyPitchOfIndex(2), 8.0);
    EXPECT_EQ(PulleyPitchOfIndex(-1), 3.0) << "no selection";
}

TEST(HoleLine, SpacingLengthAndEnds) {
    // There is one gap fewer than holes: 20 / (3 - 1) = 10. A single hole has no gap and gives 0
    // instead of a division by zero.
    EXPECT_DOUBLE_EQ(HoleLineSpacing(20, 3), 10);
    EXPECT_DOUBLE_EQ(HoleLineSpacing(50, 6), 10);
    EXPECT_DOUBLE_EQ(HoleLineSpacing(50, 1), 0);
    EXPECT_DOUBLE_EQ(HoleLineLength(3, 10), 20);
    EXPECT_DOUBLE_EQ(HoleLineLength(1, 10), 0);
    struct Case {
        const char* why;
        bool centred;
        GeoVec3 first, last;
    };
    // The old line runs from 0 to 20, so its middle is 10; a length of 40 about it reaches from 10
    // - 20 to 10 + 20.
    const Case cases[] = {
        {"the first hole stays", false, {0, 0, 0}, {40, 0, 0}},
        {"the middle stays", true, {-10, 0, 0}, {30, 0, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const auto [first, last] = HoleLineEnds({0, 0, 0}, {20, 0, 0}, 0.0, 40.0, row.centred);
        EXPECT_NEAR(GeoVec3Distance(first, row.first), 0, 1e-12);
        EXPECT_NEAR(GeoVec3Distance(last, row.last), 0, 1e-12);
    }
    // Without centring, the old last point has no influence: the end is the first point plus
    // length 10 in the direction of the angle.
    const auto [first, last] = HoleLineEnds({1, 1, 0}, {9, 9, 0}, kPi / 2, 10.0, false);
    EXPECT_NEAR(GeoVec3Distance(last, {1, 11, 0}), 0, 1e-12) << "turned upwards";
}

TEST(CloneScale, PositiveWithinItsRange) {
    struct Case {
        double percent;
        double scale;
    };
    // The sign is dropped, the number divided by 100 and the result kept within 0.001 and 1000:
    // 250000 percent would be 2500 and is cut to 1000.
    const Case cases[] = {{0, 0.001}, {-50, 0.5}, {250000, 1000}, {200, 2}, {0.05, 0.001}};
    for (const Case& row : cases)
        EXPECT_DOUBLE_EQ(CloneScaleFromPercent(row.percent), row.scale) << row.percent;
}

} // namespace
