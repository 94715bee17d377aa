// The area properties tool, the distance ruler and the object gauge driven through the
// container's mouse entry points: the texts beside the cursor, byte for byte.
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/ProgramOptions.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/MeasureTools.h"
#include "tools/ToolCommands.h"

namespace {

// The info text the view shows after a paint with the cursor at the point.
std::string InfoAt(ToolSession& s, double x, double y) {
    // The order matters: the cursor goes to the point first, the overlay is painted there, and
    // only then is the text read, so the string belongs to this point and not to an earlier one.
    s.driver.MoveTo(x, y);
    s.model.View().DrawToolOverlay();
    return s.driver.View().GetInfoText();
}

// Copies the digit setting when it is created and writes it back when it goes out of scope, also
// when an ASSERT leaves the test early. It must therefore stand before the line that changes the
// setting.
struct OptionsScope {
    const int32_t digits = gProgramOptions.snap_digits;
    ~OptionsScope() { gProgramOptions.snap_digits = digits; }
};

// The unit square gives figures that can be checked by hand: static moments 1 * 0.5 = 0.5, moments
// of inertia about the centre of gravity 1/12 = 0.083333, and Ip as their sum, 0.166667. The
// German columns stand one space further right than the English ones.
TEST(AreaPropertiesTool, AUnitSquaresTextInEnglishAndGerman) {
    struct Case {
        int language;
        const char* text;
    } const cases[] = {
        {1, "sq\nArea   A:     1.000\nCOG    X:     0.500\n       Y:     0.500\nstatic Area Moment:"
            "\n      Sx: 0.5\n      Sy: 0.5\nMoments of Inertia:\n      Ix: 0.083333\n      Iy: 0.083333"
            "\n     Ixy: 0\n      Ip: 0.166667\nMajor Axis:\n      I1: 0.083333\n      I2: 0.083333"
            "\n     phi:     0.00°"},
        {0, "sq\nFläche  A:     1.000\nSp      X:     0.500\n        Y:     0.500\nstatische Momente:"
            "\n       Sx: 0.5\n       Sy: 0.5\nTrägheits-Momente:\n       Ix: 0.083333\n       Iy: 0.083333"
            "\n      Ixy: 0\n       Ip: 0.166667\nHauptachsen:\n       I1: 0.083333\n       I2: 0.083333"
            "\n      phi:     0.00°"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.language);
        UiLanguageScope language{row.language};
        ToolSession s;
        AddToModel(s.model,
                   std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{1, 1, 0}), "sq"));
        ASSERT_TRUE(StartToolCommand(s.model, 1138));
        // The point (1, 0.5) is the middle of the right side, so the cursor is on the outline
        // itself.
        EXPECT_EQ(InfoAt(s, 1, 0.5), row.text);
    }
}

// The rectangle is 2 long and 1 high, so its principal moments are 2 * 1 / 12 = 0.166667 and 1 * 8
// / 12 = 0.666667, however it is turned.
TEST(AreaPropertiesTool, ARectangleTurnedThirtyDegrees) {
    UiLanguageScope english{1};
    ToolSession s;
    GeoSeg rectangle = GeoSegMakeRectangle(GeoVec3{2, 1.5, 0}, GeoVec3{4, 2.5, 0});
    GeoSeg turned = rectangle;
    // The centre (3, 2) is moved to the origin, turned there and moved back, so the rectangle
    // turns about its own centre. The calls change the segment in place; what they return is not
    // kept.
    turned.Translate(GeoVec3{-3, -2, 0})
        .RotateAboutZ(30.0 * 3.14159265358979323846 / 180.0)
        .Translate(GeoVec3{3, 2, 0});
    AddToModel(s.model, std::make_unique<GLoop>(turned, "r"));
    StartToolCommand(s.model, 1138);
    // The middle of the parameter range is a point of the turned outline by construction, so no
    // rotated corner has to be worked out for the cursor.
    const GeoVec3 onIt = turned.PointAt(0.5 * (turned.t0 + turned.t1));
    const std::string text = InfoAt(s, onIt.x, onIt.y);
    // The mixed moment is (0.666667 - 0.166667) / 2 * sin(60°) = 0.216506, shown with a minus sign
    // for a long side that rises to the right. Without the turn it would be 0.
    EXPECT_NE(text.find("\n     Ixy: -0.216506"), std::string::npos) << text;
    EXPECT_NE(text.find("\n      I1: 0.166667"), std::string::npos) << text;
    EXPECT_NE(text.find("\n      I2: 0.666667"), std::string::npos) << text;
    EXPECT_NE(text.find("\n     phi:    30.00°"), std::string::npos) << text;
    EXPECT_NE(text.find("\nArea   A:     2.000"), std::string::npos) << text;
}

// An outline that runs back over itself encloses nothing: dividing by its zero area gave a
// centre of gravity and moments of no meaning; only the area 0 is shown.
TEST(AreaPropertiesTool, AnOutlineWithoutAreaShowsOnlyTheAreaZero) {
    UiLanguageScope english{1};
    ToolSession s;
    const GeoSeg there = GeoSegMakeLine(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0});
    const GeoSeg back = GeoSegMakeLine(GeoVec3{10, 0, 0}, GeoVec3{0, 0, 0});
    const GeoSeg pieces[] = {there, back};
    AddToModel(s.model, std::make_unique<GLoop>(std::span<const GeoSeg>(pieces), "flat"));
    StartToolCommand(s.model, 1138);
    // The comparison takes in the whole text, so a further line after the area, such as a centre
    // of gravity, would fail here.
    EXPECT_EQ(InfoAt(s, 5, 0), "flat\nArea   A:     0.000");
}

TEST(AreaPropertiesTool, AClickHandsTheObjectOnAndChangesNothing) {
    ToolSession s;
    GObject* square = AddToModel(
        s.model, std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{1, 1, 0}), "sq"));
    GObject* handed = nullptr;
    s.model.SetPickObjectCallback([&handed](GObject* object) { handed = object; });
    StartToolCommand(s.model, 1138);
    // Counted after the tool has started, so the comparison below measures the click alone.
    const uint32_t undos = s.model.UndoCount();
    s.driver.Click(1, 0.5);
    EXPECT_EQ(handed, square);
    EXPECT_EQ(s.model.UndoCount(), undos);
}

// Each drawing hands its clicks to its own callback: a click in one never reaches the report of
// another, whichever was set last; a drawing without a callback ignores the click.
TEST(AreaPropertiesTool, EachDrawingHandsItsClickToItsOwnCallback) {
    ToolSession first;
    ToolSession second;
    ToolSession without;
    std::vector<std::string> handed;
    // The tool is started in each drawing before a callback is set, so a callback set while the
    // tool is running has to be honoured too.
    for (ToolSession* session : {&first, &second, &without}) {
        AddToModel(session->model,
                   std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{1, 1, 0}), "sq"));
        StartToolCommand(session->model, 1138);
    }
    first.model.SetPickObjectCallback(
        [&handed](GObject* object) { handed.push_back("first " + object->Name()); });
    second.model.SetPickObjectCallback(
        [&handed](GObject* object) { handed.push_back("second " + object->Name()); });
    // The first drawing is clicked although the second one's callback was set last; a callback
    // shared by the drawings would report "second sq" here.
    first.driver.Click(1, 0.5);
    without.driver.Click(1, 0.5);
    second.driver.Click(0, 0.5);
    // Comparing the list checks number and order together: the click in the drawing without a
    // callback must add no entry.
    EXPECT_EQ(handed, (std::vector<std::string>{"first sq", "second sq"}));
}

// An outline drawn with the rectangle tool is measured at once, with nothing else between.
TEST(AreaPropertiesTool, AClickFindsARectangleTheRectangleToolJustDrew) {
    ToolSession s;
    std::vector<GObject*> handed;
    s.model.SetPickObjectCallback([&handed](GObject* object) { handed.push_back(object); });
    ASSERT_TRUE(StartToolCommand(s.model, 1077));
    s.driver.Click(0, 0);
    s.driver.Click(4, 2);
    ASSERT_TRUE(StartToolCommand(s.model, 1138));
    s.driver.Click(0, 1);
    // Both conditions stop the test before the object is used: exactly one click was reported, and
    // it found an object.
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_NE(handed[0], nullptr);
    // The two corner clicks span 4 by 2, hence 8. The absolute value keeps the check independent
    // of the direction in which the outline runs.
    EXPECT_NEAR(std::fabs(handed[0]->GetRegion().AreaProperties().area), 8.0, 1e-9);
}

TEST(RulerTool, DistanceAndComponents) {
    // The components are shown without sign, so the 3-4-5 triangle reads the same from either end.
    // Along an axis one component is 0, and the text then stops after the distance.
    struct Case {
        GeoVec3 from, to;
        const char* text;
    } const cases[] = {
        {{0, 0, 0}, {3, 4, 0}, "distance: 5.000\n       X: 3.000\n       Y: 4.000"},
        {{3, 4, 0}, {0, 0, 0}, "distance: 5.000\n       X: 3.000\n       Y: 4.000"},
        {{0, 0, 0}, {5, 0, 0}, "distance: 5.000"},
    };
    UiLanguageScope english{1};
    OptionsScope options;
    // The expected texts have three decimals. The setting is changed only after the scope above
    // has saved the old value.
    gProgramOptions.snap_digits = 3;
    for (const Case& row : cases) {
        ToolSession s;
        ASSERT_TRUE(StartToolCommand(s.model, 1137));
        const uint32_t undos = s.model.UndoCount();
        s.driver.Click(row.from.x, row.from.y);
        // The text is read between the two clicks, while the second point still follows the
        // cursor.
        EXPECT_EQ(InfoAt(s, row.to.x, row.to.y), row.text);
        s.driver.Click(row.to.x, row.to.y);
        EXPECT_EQ(s.model.UndoCount(), undos);
    }
}

TEST(RulerTool, BetweenTwoPerpendicularLinesTheAngleFollows) {
    UiLanguageScope english{1};
    OptionsScope options;
    gProgramOptions.snap_digits = 3;
    ToolSession s;
    AddToModel(s.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "a"));
    AddToModel(s.model, std::make_unique<GLine>(GeoVec3{20, 0, 0}, GeoVec3{20, 10, 0}, "b"));
    StartToolCommand(s.model, 1137);
    // From (5, 0) on the first line to (20, 5) on the second the ruler spans 15 and 5, so the
    // distance is the root of 250, 15.811. The angle line is expected because both ends lie on
    // lines.
    s.driver.Click(5, 0);
    EXPECT_EQ(InfoAt(s, 20, 5), "distance: 15.811\n       X: 15.000\n       Y: 5.000\nangle   :90.000");
}

// A press on a curve dragged along it starts the ruler tangentially, across it perpendicularly:
// the first point then slides along the curve with the cursor.
TEST(RulerTool, ATangentialOrPerpendicularStartMovesTheFirstPointAlongTheCurve) {
    // The direction of the drag selects the start: (10, 0) to (10, 20) follows the circle's
    // tangent, while (50, 0) to (55, 40) runs mostly across the line and need not be exactly
    // square to it. The tangent length is the root of 20² - 10², 17.321. The foot of (60, 30) on
    // the line is (60, 0), not the pressed (50, 0), so only a distance of 30 is shown.
    struct Case {
        const char* name;
        GeoSeg curve;
        GeoVec3 press, dragTo, cursor;
        const char* text;
    } const cases[] = {
        // From (0, 20) the tangents touch the circle at 30 and 150 degrees; the one nearer the
        // press is (8.660, 5).
        {"tangent to a circle",
         GeoSegMakeCircle(GeoVec3{}, 10.0),
         {10, 0, 0},
         {10, 20, 0},
         {0, 20, 0},
         "distance: 17.321\n       X: 8.660\n       Y: 15.000"},
        {"square to a line",
         GeoSegMakeLine(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}),
         {50, 0, 0},
         {55, 40, 0},
         {60, 30, 0},
         "distance: 30.000"},
        // The foot on the whole circle would lie below the X axis; the quarter arc ends at (10, 0).
        {"square to an arc, held at its end",
         GeoSegMakeArc(GeoVec3{}, 10.0, 0.0, 0.5 * M_PI),
         {7.0710678, 7.0710678, 0},
         {14, 14, 0},
         {20, -10, 0},
         "distance: 14.142\n       X: 10.000\n       Y: 10.000"},
    };
    UiLanguageScope english{1};
    OptionsScope options;
    gProgramOptions.snap_digits = 3;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ToolSession s;
        // A line is built from its two end points, while the full circle and the quarter arc both
        // go into a GArc.
        if (row.curve.IsLine())
            AddToModel(s.model, std::make_unique<GLine>(row.curve.StartPoint(), row.curve.EndPoint(), "c"));
        else
            AddToModel(s.model, std::make_unique<GArc>(row.curve, "c"));
        ASSERT_TRUE(StartToolCommand(s.model, 1137));
        // Taken before the drag, so that neither the press on the curve nor the closing click may
        // leave an undo step.
        const uint32_t undos = s.model.UndoCount();
        DragFromCurve(s.model, s.driver, row.press, row.dragTo);
        EXPECT_EQ(InfoAt(s, row.cursor.x, row.cursor.y), row.text);
        s.driver.Click(row.cursor.x, row.cursor.y);
        EXPECT_EQ(s.model.UndoCount(), undos);
    }
}

TEST(GaugeTool, ACircleShowsItsRadiusAndCentreAndChangesNothing) {
    UiLanguageScope english{1};
    OptionsScope options;
    gProgramOptions.snap_digits = 3;
    ToolSession s;
    AddToModel(s.model, std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{2, 3, 0}, 7.0), "c"));
    ASSERT_TRUE(StartToolCommand(s.model, 1136));
    const uint32_t undos = s.model.UndoCount();
    // The point (9, 3) lies on the circle, 7 to the right of its centre (2, 3).
    const std::string text = InfoAt(s, 9, 3);
    // A match at position 0 means that the text starts with these lines; whatever follows is left
    // open. The length is 2 * pi * 7 = 43.982.
    EXPECT_EQ(text.rfind("c\nradius  : 7.000\ncenter X: 2.000\n       Y: 3.000\nlength  :43.982", 0), 0u)
        << text;
    s.driver.Click(9, 3);
    EXPECT_EQ(s.model.UndoCount(), undos);
}

} // namespace
