// The line dialog's arithmetic: angle and length from two points, the end from start and polar
// description, the selector boxes, and which contour OK writes.
#include "dialogs/objects/LineEditValues.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

using enum LineSelector;

// These tests check the arithmetic behind the line dialog without opening a widget. LineEditValues
// starts from two end points, and Click and Type then play the user's part. Two of the three
// selector boxes decide which values are given, and the remaining ones are computed from them.
// ChangedContour comes last and yields a contour only if a value was really changed.
TEST(LineEditValues, AngleAndLengthFollowFromTheEnds) {
    struct Row {
        const char* name;
        GeoVec3 start, end;
        double angleDeg, length;
    };
    // The angles are those of atan2 in degrees, with one exception: straight down is 270 instead
    // of -90, while down-left stays at -135. The last row covers coinciding ends, where no
    // direction exists and the angle is 0.
    const Row rows[] = {
        {"straight up", {0, 0, 0}, {0, 5, 0}, 90.0, 5.0},
        {"straight down shows 270, not -90", {0, 0, 0}, {0, -5, 0}, 270.0, 5.0},
        {"down-left lies in (-180, 0)", {0, 0, 0}, {-5, -5, 0}, -135.0, 7.0710678118654755},
        {"to the left is 180", {1, 1, 0}, {-4, 1, 0}, 180.0, 5.0},
        {"3-4-5 triangle", {1, 2, 0}, {4, 6, 0}, 53.13010235415598, 5.0},
        {"zero length gives angle 0", {2, 2, 0}, {2, 2, 0}, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LineEditValues values(row.start, row.end);
        EXPECT_NEAR(values.Value(LineValue::AngleDeg), row.angleDeg, 1e-9);
        EXPECT_NEAR(values.Value(LineValue::Length), row.length, 1e-9);
        EXPECT_TRUE(values.IsChecked(StartingPoint));
        EXPECT_TRUE(values.IsChecked(Endpoint));
        EXPECT_FALSE(values.IsChecked(PolarDescription));
        EXPECT_FALSE(values.IsEditable(LineValue::AngleDeg));
    }
}

// With start and polar description given, the end is start + length * (cos, sin) of the angle: 1 +
// 10 * 0.8660 = 9.6603 and 1 + 10 * 0.5 = 6.
TEST(LineEditValues, StartAndPolarGiveTheEndAndLockIt) {
    LineEditValues values({0, 0, 0}, {0, 5, 0});
    values.Click(PolarDescription, true);
    values.Type(LineValue::StartX, 1.0);
    values.Type(LineValue::StartY, 1.0);
    values.Type(LineValue::AngleDeg, 30.0);
    values.Type(LineValue::Length, 10.0);
    EXPECT_VEC_NEAR(values.End(), {9.6602540378443860, 6.0, 0.0}, 1e-12);
    EXPECT_FALSE(values.IsEditable(LineValue::EndX));
    EXPECT_FALSE(values.IsEditable(LineValue::EndY));
    // The end fields are disabled: a value sent to them changes nothing.
    values.Type(LineValue::EndX, 100.0);
    EXPECT_NEAR(values.Value(LineValue::EndX), 9.6602540378443860, 1e-12);
}

TEST(LineEditValues, EndAndPolarGiveTheStart) {
    LineEditValues values({0, 0, 0}, {3, 4, 0});
    values.Click(Endpoint, false); // twice on Endpoint: it is the last-clicked box, checked again
    values.Click(Endpoint, true);
    // Endpoint is now the last-clicked box, so checking Polar drops Starting Point. Without the
    // two clicks before, Endpoint would be dropped and the typed values would move the end.
    values.Click(PolarDescription, true);
    ASSERT_FALSE(values.IsChecked(StartingPoint));
    values.Type(LineValue::AngleDeg, 180.0);
    values.Type(LineValue::Length, 2.0);
    // The start is computed backwards from the end: 3 - 2 * cos 180 = 5, and Y stays 4. The end is
    // a given here, so it is compared with zero tolerance.
    EXPECT_VEC_NEAR(values.Start(), {5, 4, 0}, 1e-12);
    EXPECT_VEC_NEAR(values.End(), {3, 4, 0}, 0.0);
}

// Each row clicks the boxes in order on a freshly opened dialog (Starting Point and Endpoint
// checked, Starting Point last clicked); a click given as false unchecked its box. Together the
// rows reach every line of the rule "the box that is neither the clicked nor the last-clicked one
// is unchecked".
TEST(LineEditValues, CheckingABoxUnchecksTheOneNeitherClickedNorLastClicked) {
    // Clicks to play, then the expected state of the three boxes and the box that counts as last
    // clicked.
    struct Row {
        const char* name;
        std::initializer_list<std::pair<LineSelector, bool>> clicks;
        bool start, end, polar;
        LineSelector last;
    };
    // An example is "Starting Point after Endpoint unchecks Polar". Unchecking and checking
    // Endpoint makes it the last clicked; Polar then drops Starting Point. The next two Endpoint
    // clicks make Endpoint last clicked again, so checking Starting Point drops Polar, leaving
    // both ends checked.
    const Row rows[] = {
        {"fresh dialog", {}, true, true, false, StartingPoint},
        {"Polar after Starting Point unchecks Endpoint",
         {{PolarDescription, true}},
         true,
         false,
         true,
         PolarDescription},
        {"Polar after Endpoint unchecks Starting Point",
         {{Endpoint, false}, {Endpoint, true}, {PolarDescription, true}},
         false,
         true,
         true,
         PolarDescription},
        {"Starting Point after Polar unchecks Endpoint",
         {{Endpoint, false}, {Endpoint, true}, {PolarDescription, true}, {StartingPoint, true}},
         true,
         false,
         true,
         StartingPoint},
        {"Starting Point after Endpoint unchecks Polar",
         {{Endpoint, false},
          {Endpoint, true},
          {PolarDescription, true},
          {Endpoint, false},
          {Endpoint, true},
          {StartingPoint, true}},
         true,
         true,
         false,
         StartingPoint},
        {"Endpoint after Starting Point unchecks Polar",
         {{PolarDescription, true}, {StartingPoint, false}, {StartingPoint, true}, {Endpoint, true}},
         true,
         true,
         false,
         Endpoint},
        {"Endpoint after Polar unchecks Starting Point",
         {{PolarDescription, true}, {Endpoint, true}},
         false,
         true,
         true,
         Endpoint},
        {"checking the last-clicked box again unchecks nothing",
         {{StartingPoint, true}},
         true,
         true,
         false,
         StartingPoint},
        {"unchecking a box leaves the others and makes it the last clicked",
         {{Endpoint, false}},
         true,
         false,
         false,
         Endpoint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh values for each row, because the last-clicked box is state that would carry over
        // into the next sequence.
        LineEditValues values({0, 0, 0}, {0, 5, 0});
        for (const auto& [selector, checkedAfter] : row.clicks)
            values.Click(selector, checkedAfter);
        EXPECT_EQ(values.IsChecked(StartingPoint), row.start);
        EXPECT_EQ(values.IsChecked(Endpoint), row.end);
        EXPECT_EQ(values.IsChecked(PolarDescription), row.polar);
        EXPECT_EQ(values.LastClicked(), row.last);
        // One field stands for each group: a group is editable exactly when its box is checked.
        EXPECT_EQ(values.IsEditable(LineValue::StartY), row.start);
        EXPECT_EQ(values.IsEditable(LineValue::EndX), row.end);
        EXPECT_EQ(values.IsEditable(LineValue::Length), row.polar);
    }
}

TEST(LineEditValues, AnUntouchedDialogWritesNoContour) {
    // Ends with more decimals than a field shows; switching to the polar description recomputes
    // the end through cos and sin, which may differ in the last bits.
    const GeoSeg contour = GeoSegMakeLine({0.123456789, -3.987654321, 0}, {7.777777777, 1.000000001, 0});
    LineEditValues values(contour.StartPoint(), contour.EndPoint());
    EXPECT_FALSE(values.ChangedContour(contour).has_value());
    // This click gives up Endpoint, so the end is now a computed value. Changing the description
    // is not a change of the line, and no contour may result.
    values.Click(PolarDescription, true);
    EXPECT_FALSE(values.ChangedContour(contour).has_value());
}

// Typing X replaces that single coordinate. The start Y and both end coordinates keep the decimals
// that a field would round away.
TEST(LineEditValues, ATypedValueChangesOnlyItsEnd) {
    const GeoSeg contour = GeoSegMakeLine({0.123456789, -3.987654321, 0}, {7.777777777, 1.000000001, 0});
    LineEditValues values(contour.StartPoint(), contour.EndPoint());
    values.Type(LineValue::StartX, 2.0);
    const std::optional<GeoSeg> written = values.ChangedContour(contour);
    ASSERT_TRUE(written.has_value());
    EXPECT_VEC_NEAR(written->StartPoint(), {2.0, -3.987654321, 0}, 1e-12);
    EXPECT_VEC_NEAR(written->EndPoint(), {7.777777777, 1.000000001, 0}, 1e-12);
}

// The third constructor argument false locks the values: typing and clicking are both ignored.
TEST(LineEditValues, AGeneratedLineCannotBeEditedAndWritesNoContour) {
    const GeoSeg contour = GeoSegMakeLine({0, 0, 0}, {4, 0, 0});
    LineEditValues values(contour.StartPoint(), contour.EndPoint(), false);
    for (LineValue value : {LineValue::StartX, LineValue::StartY, LineValue::EndX, LineValue::EndY,
                            LineValue::AngleDeg, LineValue::Length})
        EXPECT_FALSE(values.IsEditable(value));
    values.Type(LineValue::EndX, 9.0);
    values.Click(PolarDescription, true);
    EXPECT_FALSE(values.IsChecked(PolarDescription));
    EXPECT_VEC_NEAR(values.End(), {4, 0, 0}, 0.0);
    // The contour passed in ends at (1, 0) while the values end at (4, 0). The difference alone
    // would call for writing, so the empty result comes from the lock and not from equal points.
    EXPECT_FALSE(values.ChangedContour(GeoSegMakeLine({0, 0, 0}, {1, 0, 0})).has_value());
}

} // namespace
