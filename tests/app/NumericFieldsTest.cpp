// The field readers and writers against an in-memory field: values, the "not set" marker and its
// colour, feeds in the configured unit.
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/FeedUnits.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "cncconfig/CNCConfig.h"
#include "tests/app/FakeTextField.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

// Sets the active configuration's feed unit for one test and restores it.
class FeedUnitScope {
public:
    // The member initialiser saves the old unit before the body overwrites it; an assignment to
    // saved_ after the change would save the new unit.
    explicit FeedUnitScope(int32_t unit) : saved_(gCNCConfig.feed_unit) { gCNCConfig.feed_unit = unit; }
    // Restoring in the destructor also covers a test that leaves its block early, so the global
    // unit does not leak into the tests that run after it.
    ~FeedUnitScope() { gCNCConfig.feed_unit = saved_; }
    // A copy would write its saved unit back a second time, possibly after another scope has set a
    // different one.
    FeedUnitScope(const FeedUnitScope&) = delete;
    FeedUnitScope& operator=(const FeedUnitScope&) = delete;

private:
    int32_t saved_;
};

// A comma counts as the decimal separator and expressions are evaluated. Blanks alone read as 0,
// while an empty text reads as kNoValue. With blanks around the operator, as in "2 + 3", the first
// operand alone is the result.
TEST(ReadDoubleFromWindow, EvaluatesTheTextAndTakesEmptyAsNoValue) {
    const struct {
        const char* text;
        double value;
    } rows[] = {
        {"1,5", 1.5},
        {"2*(3+4)", 14.0},
        {"  ", 0.0},
        {"", kNoValue},
        {"2 + 3", 2.0},
        {"-4", -4.0},
        // The marker a writer put into an unset field reads back as unset, not as -0.
        {"- ? -", kNoValue},
    };
    ForOwnAndGermanNumericLocale([&](const char* locale) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(locale) + ": \"" + row.text + "\"");
            const FakeTextField field(row.text);
            EXPECT_EQ(ReadDoubleFromWindow(&field), row.value);
        }
    });
    // A missing field reads like an empty one, so a caller needs no null check of its own before
    // reading.
    EXPECT_EQ(ReadDoubleFromWindow(nullptr), kNoValue);
}

TEST(ReadDoubleMarked, TakesTheMagnitudeAndMarksTheField) {
    const struct {
        const char* text;
        double value;
        FieldBackground background;
    } rows[] = {
        {"-2,5", 2.5, FieldBackground::Value},
        {"- ? -", kNoValue, FieldBackground::NoValue},
        {"", kNoValue, FieldBackground::NoValue},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        FakeTextField field(row.text);
        // The field starts with the opposite colour. A fresh FakeTextField already has the Value
        // background, so a reader that never set it would otherwise pass the first row.
        field.SetBackground(row.background == FieldBackground::Value ? FieldBackground::NoValue
                                                                     : FieldBackground::Value);
        EXPECT_EQ(ReadDoubleMarked(&field), row.value);
        EXPECT_EQ(field.Background(), row.background);
    }
    EXPECT_EQ(ReadDoubleMarked(nullptr), kNoValue);
}

// An unset field and a bad value are told apart: empty text or the marker gives the default 3.0,
// but a typed 0 or -1 gives kNoValue, so the caller can refuse the entry instead of silently
// working with the default.
TEST(ReadPositiveOrDefault, FallsBackOnNoValueAndRefusesNonPositive) {
    const struct {
        const char* text;
        double value;
    } rows[] = {{"", 3.0}, {"- ? -", 3.0}, {"2", 2.0}, {"0", kNoValue}, {"-1", kNoValue}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        FakeTextField field(row.text);
        EXPECT_EQ(ReadPositiveOrDefault(&field, 3.0), row.value);
    }
    // A null field is not treated as an empty one here: the result is kNoValue and not the
    // default.
    EXPECT_EQ(ReadPositiveOrDefault(nullptr, 3.0), kNoValue);
}

// No reader hands on a typed value that no field can keep: beyond the float range it would be
// stored as an infinity, near the marker it would show as "- ? -". Both read as not set.
TEST(TypedValues, AValueNoFieldCanKeepReadsAsNotSet) {
    // The two columns differ because ReadDoubleMarked takes the magnitude before the check.
    // "-9999.05" lies within 0.1 of the marker and reads as unset when plain, but its magnitude
    // 9999.05 is far from it and stays. "-9998.85" is 0.15 away and survives in both. In "2e38*2"
    // each operand fits a float and the product, 4e38, does not.
    const struct {
        const char* text;
        double plain;  // ReadDoubleFromWindow
        double marked; // ReadDoubleMarked
    } rows[] = {
        {"1e39", kNoValue, kNoValue},        {"-1e39", kNoValue, kNoValue},   {"2e38*2", kNoValue, kNoValue},
        {"1e300*1e300", kNoValue, kNoValue}, {"-9999", kNoValue, 9999.0},     {"-9999.05", kNoValue, 9999.05},
        {"-9998.95", kNoValue, 9998.95},     {"-9998.85", -9998.85, 9998.85}, {"3.4e38", 3.4e38, 3.4e38},
        {"-3.4e38", -3.4e38, 3.4e38},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        FakeTextField field(row.text);
        EXPECT_EQ(ReadDoubleFromWindow(&field), row.plain);
        EXPECT_EQ(ReadDoubleMarked(&field), row.marked);
    }
    // The other readers must refuse the same text: the default 3.0 does not replace a value that
    // was typed but cannot be kept, and the target variable keeps its old 7.0.
    FakeTextField huge("1e39");
    EXPECT_EQ(ReadPositiveOrDefault(&huge, 3.0), kNoValue);
    EXPECT_EQ(ReadFeedFromWindow(&huge), kNoValue);
    double target = 7.0;
    ReadDoubleIfDefined(&huge, target);
    EXPECT_EQ(target, 7.0);
}

TEST(TypedValues, TheProblemOfAValueNamesTheRangeOrTheMarker) {
    const ProgramOptionRange range{0.0, 1000.0};
    // Both ends belong to the range: 0.0 and 1000.0 pass, 1000.001 does not.
    EXPECT_EQ(TypedValueProblemOf(0.0, range), TypedValueProblem::None);
    EXPECT_EQ(TypedValueProblemOf(1000.0, range), TypedValueProblem::None);
    EXPECT_EQ(TypedValueProblemOf(1000.001, range), TypedValueProblem::OutsideRange);
    // Comparisons with NaN are false, so a test of the form "below the minimum or above the
    // maximum" would let it through; it has to count as outside.
    EXPECT_EQ(TypedValueProblemOf(std::nan(""), range), TypedValueProblem::OutsideRange);
    EXPECT_EQ(TypedValueProblemOf(kNoValue + 0.09, kFieldFloatRange), TypedValueProblem::NoValueMarker);
    // This value is below the range's minimum of 0 as well, yet the marker is the problem
    // reported, so the marker check takes precedence over the range check.
    EXPECT_EQ(TypedValueProblemOf(kNoValue - 0.09, range), TypedValueProblem::NoValueMarker);
    EXPECT_EQ(TypedValueProblemOf(kNoValue + 0.11, kFieldFloatRange), TypedValueProblem::None);
    EXPECT_EQ(TypedValueProblemOf(1e39, kFieldFloatRange), TypedValueProblem::OutsideRange);
    EXPECT_EQ(TypedValueProblemOf(-FLT_MAX, kFieldFloatRange), TypedValueProblem::None);
}

TEST(ReadDoubleIfDefined, StoresOnlyASetValueOfAnEnabledField) {
    // 7.0 is a value that none of the fields holds, so a store that should not happen shows. The
    // disabled field holds a valid "4", which leaves its state as the sole reason to skip it.
    double target = 7.0;
    FakeTextField disabled("4", false);
    ReadDoubleIfDefined(&disabled, target);
    EXPECT_EQ(target, 7.0);
    FakeTextField unset("- ? -");
    ReadDoubleIfDefined(&unset, target);
    EXPECT_EQ(target, 7.0);
    FakeTextField set("4");
    ReadDoubleIfDefined(&set, target);
    EXPECT_EQ(target, 4.0);
}

// Truncation drops the fraction, so -7.9 gives -7 where rounding down would give -8. Converting a
// double outside the int range is undefined in C++, so 1e10 must be limited to INT_MAX beforehand.
// This reader has no marker: empty text, a NaN result and a null field all give 0.
TEST(ReadIntFromWindow, TruncatesTowardZeroWithinTheIntRange) {
    const struct {
        const char* text;
        int value;
    } rows[] = {
        {"7,9", 7}, {"-7.9", -7}, {"", 0}, {"1e10", INT_MAX}, {"-1e10", INT_MIN}, {"sqrt(-1)", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const FakeTextField field(row.text);
        EXPECT_EQ(ReadIntFromWindow(&field), row.value);
    }
    EXPECT_EQ(ReadIntFromWindow(nullptr), 0);
}

TEST(WriteDoubleOrUndefined, ShowsTheValueOrTheMarkerWithItsColour) {
    const struct {
        double value;
        bool enabled;
        const char* text;
        FieldBackground background;
        const char* why;
    } rows[] = {
        {kNoValue, true, "- ? -", FieldBackground::NoValue, "the marker value"},
        {0.5, true, "0.5000", FieldBackground::Value, "a value"},
        {-0.5, true, "- ? -", FieldBackground::NoValue, "a negative value"},
        {-0.0000001, true, "0.0000", FieldBackground::Value, "within 0.01 x gTolerance of 0"},
        {1.0, false, "- ? -", FieldBackground::NoValue, "a disabled field"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The field starts with the text "old", which matches no row, so a writer that leaves a
        // disabled or unset field untouched fails.
        FakeTextField field("old", row.enabled);
        WriteDoubleOrUndefined(&field, 4, row.value);
        EXPECT_EQ(field.Text(), row.text);
        EXPECT_EQ(field.Background(), row.background);
    }
}

// A dialog refreshes every field after each change; an unchanged text must not be set again, or
// the caret of the field being typed in would jump.
TEST(WriteDoubleToWindow, LeavesAnUnchangedTextAlone) {
    // The constructor stores its text without counting, so the count starts at 0. 2.5 with two
    // decimals prints as the "2.50" already there and must cause no SetText; 2.75 differs and
    // causes exactly one.
    FakeTextField field("2.50");
    WriteDoubleToWindow(&field, 2, 2.5);
    EXPECT_EQ(field.SetTextCount(), 0);
    WriteDoubleToWindow(&field, 2, 2.75);
    EXPECT_EQ(field.Text(), "2.75");
    EXPECT_EQ(field.SetTextCount(), 1);
}

// The writer multiplies by the unit's factor and the reader divides by it, so a stored value
// survives the round trip: 10 shows as 600 in unit 2, and 25.4 as 1.000 in unit 3. Each block ends
// its scope before the next one sets another unit.
TEST(FeedFields, ShowAndReadInTheConfiguredUnit) {
    {
        FeedUnitScope unit(2);
        EXPECT_EQ(FeedUnitName(), "mm/min");
        FakeTextField field;
        WriteFeedToWindow(&field, 0, 10.0);
        EXPECT_EQ(field.Text(), "600");
        EXPECT_NEAR(ReadFeedFromWindow(&field), 10.0, 1e-12);
        // The marker has to bypass the factor: multiplied by 60 it would be an ordinary number and
        // no longer show or read back as unset.
        WriteFeedToWindow(&field, 0, kNoValue);
        EXPECT_EQ(field.Text(), "- ? -");
        EXPECT_EQ(ReadFeedFromWindow(&field), kNoValue);
    }
    {
        FeedUnitScope unit(3);
        FakeTextField field;
        WriteFeedToWindow(&field, 3, 25.4);
        EXPECT_EQ(field.Text(), "1.000");
        EXPECT_NEAR(ReadFeedFromWindow(&field), 25.4, 1e-12);
    }
    {
        // A unit number without a known meaning gives an empty name and the factor 1, so feeds
        // pass through unscaled.
        FeedUnitScope unit(7);
        EXPECT_EQ(FeedUnitName(), "");
        EXPECT_EQ(FeedUnitFactor(), 1.0);
    }
}

TEST(WriteIntToWindow, WritesTheDecimalInteger) {
    FakeTextField field;
    WriteIntToWindow(&field, -42);
    EXPECT_EQ(field.Text(), "-42");
    EXPECT_EQ(ReadTextFromWindow(&field), "-42");
    // A null field reads as an empty text.
    EXPECT_EQ(ReadTextFromWindow(nullptr), "");
}

} // namespace
