// The rectangle and regular polygon tools driven through the container's mouse and keyboard.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "model/ProgramOptions.h"
#include "shapes/FormLimits.h"
#include "shapes/GPolygon.h"
#include "shapes/GRect.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/RectangleTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

// Draws rectangles from two corners, rectangles on a base line and regular polygons by clicks and
// keys, and checks the outcome in both forms. The plain commands leave a group of lines, whose
// start points serve as the corners, while the form-object commands leave one GRect or GPolygon
// with a placement and parameters. Values fixed in the entry reduce the clicks that are needed.
// Orientation, corner count, width across flats and the options are globals that outlive a
// session, so tests that depend on them set them explicitly.
constexpr double kClose = 1e-9;
// For expected values written with four decimals: 10 / cos 30 degrees is 11.547005, while the
// tests say 11.5470.
constexpr double kFourDigits = 5e-5;

// The lines of an outline follow one another, so their start points are its corners in drawing
// order, beginning with the first line.
std::vector<GeoVec3> LineStarts(GKernova& model) {
    std::vector<GeoVec3> starts;
    for (const GLine* line : FindDrawn<GLine>(model))
        starts.push_back(line->GetContour().StartPoint());
    return starts;
}

void ExpectCorners(const std::vector<GeoVec3>& starts, const std::vector<GeoVec3>& corners) {
    // Without this check the loop could read past the end of starts when too few lines were made.
    ASSERT_EQ(starts.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_VEC_NEAR(starts[i], corners[i], kClose) << "corner " << i;
}

// Rectangles with both sizes fixed: each click places one whole rectangle; Tab turns the
// quadrant, Shift+Tab exchanges length and width.
TEST(RectangleTool, FixedSizesPlaceOneRectanglePerClickInTheChosenQuadrant) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    ASSERT_TRUE(StartToolCommand(model, 1077));
    // With length and width both known, a single click is enough to place the rectangle.
    EnterValues(model, session.driver, {{kRectLengthField, 10.0}, {kRectWidthField, 5.0}});
    const uint32_t undos = model.UndoCount();
    session.driver.Click(0, 0);
    ExpectCorners(LineStarts(model), {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
    const std::vector<GLine*> lines = FindDrawn<GLine>(model);
    ASSERT_EQ(lines.size(), 4u);
    // Start points alone do not show that the outline is closed, so the end of the fourth line is
    // compared with the first corner.
    EXPECT_VEC_NEAR(lines[3]->GetContour().EndPoint(), (GeoVec3{0, 0, 0}), kClose);
    EXPECT_NE(dynamic_cast<GGroup*>(lines[0]->Parent()), nullptr) << "the four lines form a group";
    EXPECT_EQ(lines[0]->Parent(), lines[3]->Parent());
    EXPECT_EQ(model.UndoCount(), undos + 1);

    // Clears the drawn lines, so that LineStarts sees just the next rectangle. The loop runs over
    // the vector FindDrawn returned, not over the model's own lists.
    for (GLine* line : FindDrawn<GLine>(model))
        model.DiscardObject(line);
    // One Tab turns the rectangle from the upper right to the upper left quadrant of the click:
    // the length now runs from x = 20 to x = 10.
    session.driver.Key(kKeyTab, 20, 0);
    session.driver.Click(20, 0);
    ExpectCorners(LineStarts(model), {{20, 0, 0}, {10, 0, 0}, {10, 5, 0}, {20, 5, 0}});

    for (GLine* line : FindDrawn<GLine>(model))
        model.DiscardObject(line);
    // The exchange keeps the quadrant chosen by the Tab before. Length 5 now runs to the left and
    // width 10 upwards, so the opposite corner is (-5, 10).
    session.driver.Key(kKeyTab, 0, 0, HeadlessDriver::kShift);
    session.driver.Click(0, 0);
    ExpectCorners(LineStarts(model), {{0, 0, 0}, {-5, 0, 0}, {-5, 10, 0}, {0, 10, 0}});
    // Field numbers count from 1 and the value array from 0, hence the - 1. The exchange is
    // visible in the fields as well as in the geometry.
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[kRectLengthField - 1], 5.0);
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[kRectWidthField - 1], 10.0);
}

TEST(RectangleTool, ThePlainGroupIsRigidAndAUnitAsTheOptionsSay) {
    // The options are global, so a copy is kept and written back after the loop.
    const ProgramOptions saved = gProgramOptions;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Both options take the same value in a pass, and both flags of the group have to follow
        // it.
        gProgramOptions.figure = on;
        gProgramOptions.topology = on;
        ToolSession session;
        StartToolCommand(session.model, 1077);
        session.driver.Click(0, 0);
        session.driver.Click(4, 3);
        const std::vector<GLine*> lines = FindDrawn<GLine>(session.model);
        ASSERT_EQ(lines.size(), 4u);
        const uint8_t flags = lines[0]->Parent()->Flags();
        EXPECT_EQ((flags & GOF_RIGID) != 0, on);
        EXPECT_EQ((flags & GOF_UNIT) != 0, on);
    }
    gProgramOptions = saved;
}

TEST(RectangleTool, EveryQuadrantAfterTabs) {
    struct Case {
        int tabs;
        GeoVec3 opposite;
    } const cases[] = {
        {0, {10, 5, 0}}, {1, {-10, 5, 0}}, {2, {-10, -5, 0}}, {3, {10, -5, 0}}, {4, {10, 5, 0}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tabs);
        ToolSession session;
        // The quadrant is a global that Tab changes, so without the reset a row would start where
        // the Tabs of the row before had left it.
        gShapeOrientation = 0;
        StartToolCommand(session.model, 1077);
        EnterValues(session.model, session.driver, {{1, 10.0}, {2, 5.0}});
        // Each Tab goes on to the next quadrant counterclockwise, and the fourth returns to the
        // first.
        for (int i = 0; i < row.tabs; ++i)
            session.driver.Key(kKeyTab, 0, 0);
        session.driver.Click(0, 0);
        const std::vector<GeoVec3> starts = LineStarts(session.model);
        ASSERT_EQ(starts.size(), 4u);
        // The click is corner 0, so corner 2 lies diagonally opposite and its signs tell the
        // quadrant.
        EXPECT_VEC_NEAR(starts[2], row.opposite, kClose);
    }
}

TEST(RectangleTool, TwoFreeCornersGiveTheRectangleAndAFormObjectNormalisesToTheLowerLeftCorner) {
    {
        // The block ends this session before the form-object part below begins with a new one.
        ToolSession session;
        StartToolCommand(session.model, 1077);
        session.driver.Click(2, 1);
        session.driver.Click(-3, 4);
        // The lines begin at the first click and run along X first, even when that leads to the
        // left. The corners are not sorted.
        ExpectCorners(LineStarts(session.model), {{2, 1, 0}, {-3, 1, 0}, {-3, 4, 0}, {2, 4, 0}});
        EXPECT_FALSE(FindAll<GRect>(session.model).size());
    }
    ToolSession session;
    ScriptedKernova& model = session.model;
    ASSERT_TRUE(StartToolCommand(model, 1952));
    session.driver.Click(10, 5);
    session.driver.Click(0, 0);
    const std::vector<GRect*> rects = FindAll<GRect>(model);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(FindDrawn<GLine>(model).empty());
    // Clicked from (10, 5) to (0, 0), the form object still has its origin at the lower left, so
    // that length and width come out positive.
    EXPECT_VEC_NEAR(rects[0]->GetPlacement().origin, (GeoVec3{0, 0, 0}), kClose);
    EXPECT_VEC_NEAR(rects[0]->GetPlacement().xAxis, gUnitX, kClose);
    EXPECT_NEAR(rects[0]->GetParams().length, 10.0, kClose);
    EXPECT_NEAR(rects[0]->GetParams().width, 5.0, kClose);
    // The plain command clears form-object mode again.
    StartToolCommand(model, 1077);
    session.driver.Click(0, 0);
    session.driver.Click(1, 1);
    // The form object from before is still the only one, and the two new clicks added four plain
    // lines.
    EXPECT_EQ(FindAll<GRect>(model).size(), 1u);
    EXPECT_EQ(FindDrawn<GLine>(model).size(), 4u);
}

TEST(RectangleTool, DegenerateCornersMakeNothingAndNoUndoStep) {
    struct Case {
        const char* why;
        // The first corner is (0, 0) in all rows, so an equal x or y leaves a rectangle with no
        // length or no width.
        GeoVec3 second;
    } const cases[] = {{"same x", {0, 7, 0}}, {"same y", {7, 0, 0}}, {"same point", {0, 0, 0}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        StartToolCommand(session.model, 1077);
        const uint32_t undos = session.model.UndoCount();
        session.driver.Click(0, 0);
        session.driver.Click(row.second.x, row.second.y);
        EXPECT_TRUE(FindDrawn<GLine>(session.model).empty());
        EXPECT_EQ(session.model.UndoCount(), undos);
    }
}

// The paint before the click showed the rubber band at another cursor: the rectangle follows
// the release itself.
TEST(RectangleTool, TheClickPlacesTheCornerNotTheLastPaint) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartToolCommand(model, 1077);
    session.driver.Click(0, 0);
    session.driver.MoveTo(4, 4);
    // Paints the rubber band with its corner at (4, 4), the stale position that the click must not
    // use.
    model.View().DrawToolOverlay();
    // Press and release go straight to the view with the new position, without a mouse move or a
    // paint in between. A corner taken from the last paint would be (4, 4) instead of (10, 5).
    model.View().OnViewLeftDown(GeoVec3{10, 5, 0}, 0);
    model.View().OnViewLeftUp(GeoVec3{10, 5, 0}, 0);
    ExpectCorners(LineStarts(model), {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
}

TEST(RectangleBaseTool, ClicksNeededFollowWhatIsFixed) {
    // The factor turns degrees into radians.
    const double c = std::cos(30.0 * 0.017453292519943295), s = std::sin(30.0 * 0.017453292519943295);
    struct Case {
        const char* why;
        // The more fields are fixed, the fewer clicks remain: three with none, two with the angle,
        // one with all. In the second row the opposite corner is 10 along the base and 5 to its
        // left, about (6.160, 9.330).
        std::vector<Fixed> fixed;
        std::vector<GeoVec3> clicks;
        // Width is measured at right angles to the base. A fixed width of 5 goes to the left of
        // the base direction: with a base going up from (1, 1), the far corners have x = -4. A
        // free height follows the side of the cursor.
        std::vector<GeoVec3> corners;
    } const cases[] = {
        {"nothing fixed: base line, then the height on the cursor's side",
         {},
         {{0, 0, 0}, {10, 0, 0}, {3, -4, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, -4, 0}, {0, -4, 0}}},
        {"angle 30 fixed: the second click is the opposite corner",
         {{kBaseAngleField, 30.0}},
         {{0, 0, 0}, {10 * c - 5 * s, 10 * s + 5 * c, 0}},
         {{0, 0, 0}, {10 * c, 10 * s, 0}, {10 * c - 5 * s, 10 * s + 5 * c, 0}, {-5 * s, 5 * c, 0}}},
        {"all fixed: one click",
         {{kBaseAngleField, 90.0}, {kBaseLengthField, 10.0}, {kBaseWidthField, 5.0}},
         {{1, 1, 0}},
         {{1, 1, 0}, {1, 11, 0}, {-4, 11, 0}, {-4, 1, 0}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        ASSERT_TRUE(StartToolCommand(session.model, 1078));
        // The row with nothing fixed skips the entry and relies on the values the command starts
        // with.
        if (!row.fixed.empty())
            EnterValues(session.model, session.driver, row.fixed);
        for (size_t i = 0; i < row.clicks.size(); ++i) {
            // Checked before every click, so a rectangle that appears one click too early is
            // noticed.
            EXPECT_TRUE(FindDrawn<GLine>(session.model).empty()) << "made before click " << i + 1;
            session.driver.Click(row.clicks[i].x, row.clicks[i].y);
        }
        const std::vector<GeoVec3> starts = LineStarts(session.model);
        ASSERT_EQ(starts.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_VEC_NEAR(starts[i], row.corners[i], kFourDigits) << "corner " << i;
    }
}

TEST(RectangleBaseTool, FormObjectModeMakesOneTurnedRectangle) {
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1953));
    session.driver.Click(0, 0);
    session.driver.Click(0, 10);
    // The third click is 5 to the left of the base line. Its y of 3 does not matter, since only
    // the distance from the base gives the width.
    session.driver.Click(-5, 3);
    const std::vector<GRect*> rects = FindAll<GRect>(session.model);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_VEC_NEAR(rects[0]->GetPlacement().xAxis, (GeoVec3{0, 1, 0}), kClose);
    EXPECT_NEAR(rects[0]->GetParams().length, 10.0, kClose);
    EXPECT_NEAR(rects[0]->GetParams().width, 5.0, kClose);
}

std::vector<double> CornerAngles(GKernova& model) {
    std::vector<double> angles;
    // atan2 returns negative angles below the X axis. Adding 360 makes them positive, so -150
    // becomes 210 but 30 becomes 390, and callers reduce the result with fmod. Rounding to whole
    // degrees permits an exact comparison.
    for (const GeoVec3& p : LineStarts(model))
        angles.push_back(std::round(std::atan2(p.y, p.x) * 57.29577951308232 + 360.0));
    return angles;
}

TEST(PolygonTool, SixCornersThroughAFlatTenToTheRight) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    ASSERT_TRUE(StartToolCommand(model, 1079));
    const uint32_t undos = model.UndoCount();
    session.driver.Click(0, 0);
    // The second click is the middle of a flat and not a corner. The corners are therefore farther
    // out, at 10 / cos 30 degrees = 11.547.
    session.driver.Click(10, 0);
    const std::vector<GeoVec3> starts = LineStarts(model);
    ASSERT_EQ(starts.size(), 6u);
    for (const GeoVec3& corner : starts)
        EXPECT_NEAR(GeoVec3Length(corner), 11.5470, kFourDigits);
    std::vector<double> angles = CornerAngles(model);
    for (double& a : angles)
        a = std::fmod(a, 360.0);
    // Sorted because the test is about the set of corners, not about which one is drawn first.
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<double>{30, 90, 150, 210, 270, 330}));
    const std::vector<GCircle*> circles = FindAll<GCircle>(model);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->GetContour().Radius(), 11.5470, kFourDigits);
    // The circle through the corners belongs to the same group as the six lines.
    EXPECT_EQ(circles[0]->Parent(), FindDrawn<GLine>(model)[0]->Parent());
    EXPECT_EQ(model.UndoCount(), undos + 1);
    // The width across flats is remembered as twice the distance from centre to flat: 2 * 10 = 20.
    EXPECT_NEAR(gToolAcrossFlats, 20.0, kClose);
}

TEST(PolygonTool, FormObjectModeMakesOnePolygonAlongTheFlat) {
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1954));
    session.driver.Click(0, 0);
    session.driver.Click(10, 0);
    const std::vector<GPolygon*> polygons = FindAll<GPolygon>(session.model);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(FindDrawn<GLine>(session.model).empty());
    // The X axis of the placement goes through the middle of the flat that was clicked, while the
    // radius is that of the corners.
    EXPECT_VEC_NEAR(polygons[0]->GetPlacement().xAxis, gUnitX, kClose);
    EXPECT_NEAR(polygons[0]->GetParams().radius, 11.5470, kFourDigits);
    EXPECT_EQ(polygons[0]->GetParams().num, 6);
}

TEST(PolygonTool, TheAcrossFlatsFieldStartsFromTheRememberedWidth) {
    ToolSession session;
    // Set before the command starts, because that is when the field is filled. The differing
    // radius of 3 shows that the 17 really comes from the remembered width.
    gToolAcrossFlats = 17.0;
    gToolRadius = 3.0;
    StartToolCommand(session.model, 1079);
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[kPolygonAcrossFlatsField - 1], 17.0);
    // Four corners and 20 across flats make a square with its sides 10 from the centre, so every
    // corner has |x| = |y| = 10.
    EnterValues(session.model, session.driver, {{kPolygonAcrossFlatsField, 20.0}, {kPolygonCornersField, 4}});
    session.driver.Click(0, 0);
    session.driver.Click(0, 0); // a fixed width on the centre: the flat lies along X
    const std::vector<GeoVec3> starts = LineStarts(session.model);
    ASSERT_EQ(starts.size(), 4u);
    for (const GeoVec3& corner : starts) {
        EXPECT_NEAR(std::fabs(corner.x), 10.0, kClose);
        EXPECT_NEAR(std::fabs(corner.y), 10.0, kClose);
    }
}

TEST(PolygonTool, CornerCountsOutsideThreeToTheCapAreRaisedOrRefused) {
    // Counts below 3 are raised to 3 silently. Counts above the cap are refused with a message,
    // and the former count of 6 stays.
    struct Case {
        double typed;
        int kept;
        bool message;
    } const cases[] = {{2, 3, false},
                       {0, 3, false},
                       {12, 12, false},
                       {static_cast<double>(kMaxCreatedCount), static_cast<int>(kMaxCreatedCount), false},
                       {static_cast<double>(kMaxCreatedCount) + 1, 6, true},
                       {1e300, 6, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        ToolSession session;
        // The count is a global that an accepted entry overwrites, so it is reset to 6 for each
        // row.
        gPolygonCorners = 6;
        StartToolCommand(session.model, 1079);
        EnterValues(session.model, session.driver, {{kPolygonCornersField, row.typed}});
        EXPECT_EQ(gPolygonCorners, row.kept);
        // The field has to show the count that is really in use, not the number that was typed.
        EXPECT_EQ(session.model.View().CurrentToolValues().value[kPolygonCornersField - 1], row.kept);
        EXPECT_EQ(session.model.messages.size(), row.message ? 1u : 0u);
    }
}

TEST(PolygonTool, ASecondClickOnTheCentreWithAFreeWidthMakesNothing) {
    ToolSession session;
    StartToolCommand(session.model, 1079);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(3, 3);
    // A free width is taken from the distance between the two clicks, which is zero here. With a
    // fixed width the same pair of clicks does make a polygon, as the test of the across-flats
    // field shows.
    session.driver.Click(3, 3);
    EXPECT_TRUE(FindDrawn<GLine>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos);
}

} // namespace
