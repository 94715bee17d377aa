// The plain arithmetic of the operator and pattern dialogs: the display choice, the wall's side,
// counts and angles as typed, the fillet's "two out of three" radii and the linear pattern's
// polar and cartesian displacement.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>

#include "dialogs/objects/LinPattDisplacement.h"
#include "dialogs/objects/OperatorEditValues.h"

namespace {

// NaN is unequal even to itself, so it can serve as typed input here but not as an expected value:
// EXPECT_EQ against it would fail whatever the code returned.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The visible flag outranks the button. With it off, choices 1 and 2 both fall back to
// CurrentState, so a button left selected from earlier has no effect.
TEST(OperatorDisplay, TheChosenButtonCountsOnlyWhileVisibleIsChecked) {
    const struct {
        const char* why;
        bool visible;
        int chosen;
        OperatorDisplay expected;
    } rows[] = {
        {"current state", true, 0, OperatorDisplay::CurrentState},
        {"result", true, 1, OperatorDisplay::Result},
        {"operands", true, 2, OperatorDisplay::Operands},
        {"operands chosen, then Visible unchecked", false, 2, OperatorDisplay::CurrentState},
        {"result chosen, Visible unchecked", false, 1, OperatorDisplay::CurrentState},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(OperatorDisplayOf(row.visible, row.chosen), row.expected);
    }
    // The numbers are pinned as well as the names. They are separate bits, 4, 8 and 16, and not
    // the button indices 0, 1 and 2, so a choice has to be mapped to its enumerator and cannot
    // simply be cast.
    EXPECT_EQ(static_cast<int>(OperatorDisplay::CurrentState), 4);
    EXPECT_EQ(static_cast<int>(OperatorDisplay::Result), 8);
    EXPECT_EQ(static_cast<int>(OperatorDisplay::Operands), 16);
}

// Sides -1 and 1 are checked as a round trip through both functions, which leaves their button
// indices open. Index 2 is the one button pinned by number, as the symmetric one.
TEST(WallSide, EachSideHasItsButtonAndAnyOtherShowsAsSymmetric) {
    EXPECT_EQ(WallSideOfChoice(WallChoiceOfSide(-1)), -1);
    EXPECT_EQ(WallSideOfChoice(WallChoiceOfSide(1)), 1);
    EXPECT_EQ(WallSideOfChoice(WallChoiceOfSide(0)), 0);
    EXPECT_EQ(WallChoiceOfSide(7), WallChoiceOfSide(0)) << "an unknown side shows as symmetric";
    EXPECT_EQ(WallSideOfChoice(2), 0) << "the symmetric button stores 0";
}

// The sign goes first and the fraction after it: -2.7 becomes 2.7 and then 2, where rounding down
// first would give 3. Converting 1e12 or NaN straight to int32_t is undefined behaviour in C++, so
// both need handling before the cast: the large value stops at the int32_t maximum and NaN counts
// as 0.
TEST(CopyCount, IsTheMagnitudeTruncatedTowardZero) {
    const struct {
        const char* why;
        double typed;
        int32_t count;
    } rows[] = {
        {"negative count", -3.0, 3},
        {"fraction", 2.7, 2},
        {"negative fraction", -2.7, 2},
        {"below one", 0.9, 0},
        {"beyond the int range", 1e12, std::numeric_limits<int32_t>::max()},
        {"not a number", kNaN, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(CopyCountOfEntry(row.typed), row.count);
    }
}

// Degrees to radians is compared bit for bit, so reordering the multiplication and division by 180
// can break this test through a change in the last digit. The way back may round and gets a
// tolerance.
TEST(PatternAngle, ThirtyDegreesAreTheStoredRadiansExactly) {
    EXPECT_EQ(RadiansOfDegrees(30.0), 0.5235987755982988);
    EXPECT_EQ(RadiansOfDegrees(90.0), 1.5707963267948966);
    EXPECT_NEAR(DegreesOfRadians(0.5235987755982988), 30.0, 1e-12);
}

// ---- Fillet radii ----

struct Radii {
    // Indexed by the numeric value of FilletRadius: 0 is convex, 1 concave and 2 individual, the
    // same order as the expected arrays in the tests below.
    std::array<bool, 3> checked;
    std::array<bool, 3> enabled;
};

// Reads all three boxes and fields into one value, so that a test can compare the whole state at
// once. The casts rely on the FilletRadius enumerators being numbered 0 to 2.
Radii StateOf(const FilletRadiiChoice& choice) {
    Radii state{};
    for (int i = 0; i < 3; ++i) {
        state.checked[i] = choice.Checked(static_cast<FilletRadius>(i));
        state.enabled[i] = choice.Enabled(static_cast<FilletRadius>(i));
    }
    return state;
}

// A radius counts as in use when it is greater than zero, so 0.0 is treated like -1.0. A positive
// individual radius then switches the other two off, even if they are positive too.
TEST(FilletRadii, OpeningChecksTheRadiiInUseAndTheIndividualOneWins) {
    const struct {
        const char* why;
        double convex, concave, individual;
        std::array<bool, 3> checked;
    } rows[] = {
        {"convex and concave", 2.0, 1.0, -1.0, {true, true, false}},
        {"convex only", 2.0, -1.0, -1.0, {true, false, false}},
        {"zero is not in use", 0.0, 1.0, -1.0, {false, true, false}},
        {"individual only", -1.0, -1.0, 3.0, {false, false, true}},
        {"all three in the file: the individual radius wins", 2.0, 1.0, 3.0, {false, false, true}},
        {"none", -1.0, -1.0, -1.0, {false, false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const FilletRadiiChoice choice(row.convex, row.concave, row.individual);
        const Radii state = StateOf(choice);
        EXPECT_EQ(state.checked, row.checked);
        EXPECT_EQ(state.enabled, row.checked) << "a field is enabled exactly while its box is checked";
        // Remembering does not depend on the box. In the row with all three radii, convex is
        // unchecked and yet its 2.0 is kept, ready for a later click, while the row with 0.0
        // remembers -1.
        EXPECT_EQ(choice.Remembered(FilletRadius::Convex), row.convex > 0 ? row.convex : -1.0);
        EXPECT_EQ(choice.Remembered(FilletRadius::Individual), row.individual > 0 ? row.individual : -1.0);
    }
}

TEST(FilletRadii, IndividualClearsTheOthersAndTheConvexRadiusComesBack) {
    FilletRadiiChoice choice(2.5, 1.5, -1.0);
    // The user has typed 4 into the convex field before checking "R individual".
    std::map<FilletRadius, std::optional<double>> fields{{FilletRadius::Convex, 4.0},
                                                         {FilletRadius::Concave, std::nullopt}};
    // Stands in for reading the edit fields. The map has no entry for the individual radius, so
    // asking for it inserts an empty optional, which reads as a field without a value.
    const auto read = [&](FilletRadius radius) { return fields[radius]; };

    // The returned flags tell which fields the click affects. All three are set here, because the
    // individual field opens while convex and concave close.
    const std::array<bool, 3> shown = choice.Click(FilletRadius::Individual, true, read);
    EXPECT_EQ(shown, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(StateOf(choice).checked, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(StateOf(choice).enabled, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(choice.Remembered(FilletRadius::Convex), 4.0) << "read before it was disabled";
    EXPECT_EQ(choice.Remembered(FilletRadius::Concave), 1.5) << "a field without a value keeps the radius";

    // Unchecking the individual radius does not bring the others back by itself. All three stay
    // off until one of them is clicked.
    choice.Click(FilletRadius::Individual, false, read);
    EXPECT_EQ(StateOf(choice).enabled, (std::array<bool, 3>{false, false, false}));
    choice.Click(FilletRadius::Convex, true, read);
    EXPECT_TRUE(choice.Enabled(FilletRadius::Convex));
    EXPECT_EQ(choice.Remembered(FilletRadius::Convex), 4.0) << "the field gets its radius back";
    EXPECT_FALSE(choice.Checked(FilletRadius::Concave));
}

TEST(FilletRadii, ConvexOrConcaveTakesOverFromTheIndividualRadius) {
    // Every field reads as empty, so no typed value can influence the outcome of these clicks.
    const auto none = [](FilletRadius) { return std::optional<double>(); };
    {
        FilletRadiiChoice choice(-1.0, -1.0, 3.0);
        // Concave opens and individual closes, which gives the two set flags. Convex was off
        // before and stays off, so its flag is false.
        const std::array<bool, 3> shown = choice.Click(FilletRadius::Concave, true, none);
        EXPECT_EQ(StateOf(choice).checked, (std::array<bool, 3>{false, true, false}));
        EXPECT_EQ(shown, (std::array<bool, 3>{false, true, true})) << "the convex field is not touched";
    }
    {
        // Unchecking "R concave" leaves "R individual" as it is.
        FilletRadiiChoice choice(-1.0, 1.0, -1.0);
        choice.Click(FilletRadius::Concave, false, none);
        EXPECT_EQ(StateOf(choice).checked, (std::array<bool, 3>{false, false, false}));
    }
}

// Whatever the user clicks, never all three radii are in use, and a field is enabled exactly
// while its box is checked.
TEST(FilletRadii, NoClickSequenceUsesAllThreeRadii) {
    // A fixed seed keeps the run repeatable, and the trace prints it with any failure. The
    // standard fixes the output of mt19937 but not that of the distributions, so another library
    // may produce other clicks from the same seed.
    const unsigned seed = 20261216;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 2);
    // The range reaches below zero on purpose: about one value in six is not positive, which mixes
    // unused radii and fields without a value into the runs.
    std::uniform_real_distribution<double> value(-1.0, 5.0);
    for (int run = 0; run < 200; ++run) {
        FilletRadiiChoice choice(value(random), value(random), value(random));
        for (int click = 0; click < 12; ++click) {
            const auto radius = static_cast<FilletRadius>(pick(random));
            const double typed = value(random);
            // The click inverts the current state of the box, so each one is a real change. The
            // reader gives the same typed value for whichever radius is asked for.
            choice.Click(radius, !choice.Checked(radius), [&](FilletRadius) {
                return typed > 0 ? std::optional<double>(typed) : std::nullopt;
            });
            const Radii state = StateOf(choice);
            ASSERT_EQ(state.checked, state.enabled);
            // Convex and concave may be in use together; what is ruled out is the individual
            // radius beside either of them. ASSERT ends the test at the first bad click, before
            // later clicks build on a broken state.
            ASSERT_FALSE(state.checked[2] && (state.checked[0] || state.checked[1]));
        }
    }
}

// Whatever is not positive is stored as the same marker, -1.0, so zero and -9999 cannot be told
// apart afterwards.
TEST(FilletRadii, OkStoresMinusOneForARadiusNotInUse) {
    EXPECT_EQ(FilletRadiiChoice::Stored(2.5), 2.5);
    EXPECT_EQ(FilletRadiiChoice::Stored(0.0), -1.0);
    EXPECT_EQ(FilletRadiiChoice::Stored(-9999.0), -1.0);
}

// ---- Linear pattern displacement ----

TEST(LinPattDisplacement, PolarTenAtNinetyDegreesIsTenUp) {
    LinPattDisplacement displacement(GeoVec3{5, 0, 0});
    displacement.SetPolar(true);
    EXPECT_TRUE(displacement.IsEditable(DisplacementValue::Distance));
    EXPECT_FALSE(displacement.IsEditable(DisplacementValue::X));
    // The start vector (5, 0) has angle 0, so a distance of 10 lands exactly on x = 10 and needs
    // no tolerance.
    displacement.Type(DisplacementValue::Distance, 10.0);
    EXPECT_EQ(displacement.Vector().x, 10.0);
    displacement.Type(DisplacementValue::AngleDeg, 90.0);
    // The cosine of 90 degrees in radians is not exactly 0 in floating point, which leaves x at a
    // tiny remainder. The angle is compared exactly further down, because it must come back as
    // typed and not be recomputed from x and y.
    EXPECT_NEAR(displacement.Value(DisplacementValue::X), 0.0, 1e-12);
    EXPECT_NEAR(displacement.Value(DisplacementValue::Y), 10.0, 1e-12);
    EXPECT_EQ(displacement.Value(DisplacementValue::AngleDeg), 90.0) << "a typed angle stays as typed";
    EXPECT_EQ(displacement.Vector().z, 0.0);
}

// A zero vector has no direction, so the angle cannot be recovered from x and y and has to be held
// on its own. With 90 held, typing the distance 3 gives (0, 3).
TEST(LinPattDisplacement, AnAngleTypedAtDistanceZeroWaitsForTheDistance) {
    LinPattDisplacement displacement(GeoVec3{0, 0, 0});
    displacement.SetPolar(true);
    displacement.Type(DisplacementValue::AngleDeg, 90.0);
    EXPECT_EQ(displacement.Value(DisplacementValue::AngleDeg), 90.0);
    displacement.Type(DisplacementValue::Distance, 3.0);
    EXPECT_NEAR(displacement.Vector().y, 3.0, 1e-12);
}

TEST(LinPattDisplacement, CartesianComponentsDescribeDistanceAndAngle) {
    LinPattDisplacement displacement(GeoVec3{1, 2, 7});
    EXPECT_EQ(displacement.Vector().z, 0.0) << "the step's z is not kept";
    displacement.Type(DisplacementValue::X, 0.0);
    displacement.Type(DisplacementValue::Y, -4.0);
    EXPECT_EQ(displacement.Value(DisplacementValue::Distance), 4.0);
    // The direction of (0, -4) may be reported as -90 or as 270. The remainder maps both to -90,
    // so either form passes.
    EXPECT_NEAR(std::remainder(displacement.Value(DisplacementValue::AngleDeg), 360.0), -90.0, 1e-9);
    // A tiny vector shows a distance of 0.
    LinPattDisplacement tiny(GeoVec3{1e-12, 0, 0});
    EXPECT_EQ(tiny.Value(DisplacementValue::Distance), 0.0);
}

// Typing 3.000000001 over 3 is too small a difference to count as an edit. The vector keeps its
// exact 3, and the distance stays exactly 5.
TEST(LinPattDisplacement, AComponentWithinTheFineToleranceKeepsTheVector) {
    LinPattDisplacement displacement(GeoVec3{3, 4, 0});
    displacement.Type(DisplacementValue::X, 3.0 + 1e-9);
    EXPECT_EQ(displacement.Vector().x, 3.0);
    EXPECT_EQ(displacement.Value(DisplacementValue::Distance), 5.0);
}

} // namespace
