// The construction-guide tools driven through the container's mouse and keyboard entries.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRasterDevice.h"
#include "model/ProgramOptions.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/AuxTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

constexpr double kClose = 1e-6;

// The sign depends on which way the contour runs, so compare it directly only where the tool fixes
// that direction.
GeoVec3 Direction(const GStraight& guide) {
    const GeoSeg& line = guide.GetContour();
    return GeoVec3Normalized(line.EndPoint() - line.StartPoint());
}

// The distance of the point from the guide's line.
double Off(const GStraight& guide, const GeoVec3& point) {
    return guide.GetContour().DistanceTo(point);
}

// Restores the option in the destructor, so a failed ASSERT that leaves the test early doesn't
// change the setting for later tests. Declare it before assigning the option, since it saves the
// value found at construction.
struct GuideOptionScope {
    bool saved = gProgramOptions.folder_guide;
    ~GuideOptionScope() { gProgramOptions.folder_guide = saved; }
};

TEST(AuxLineTool, AFixedAngleGivesOneGuidePerClickAndTabMirrorsIt) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    ASSERT_TRUE(StartToolCommand(model, 1067));
    EnterValues(model, session.driver, {{kAuxAngleField, 45.0}}, 50, 50);
    // Counted after the value entry, so the difference below covers the clicks alone: one undo
    // step for each guide.
    const uint32_t undos = model.UndoCount();
    session.driver.Click(0, 0);
    session.driver.Click(10, 3);
    std::vector<GStraight*> guides = FindAll<GStraight>(model);
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(model.UndoCount(), undos + 2);
    const double h = std::sqrt(0.5);
    for (GStraight* guide : guides) {
        EXPECT_VEC_NEAR(Direction(*guide), (GeoVec3{h, h, 0}), kClose);
        EXPECT_EQ(guide->Parent(), model.ActivePlane()) << "appended to the plane's content";
    }
    EXPECT_NEAR(Off(*guides[0], GeoVec3{0, 0, 0}), 0.0, kClose);
    EXPECT_NEAR(Off(*guides[1], GeoVec3{10, 3, 0}), 0.0, kClose);
    session.driver.Key(kKeyTab, 0, 0);
    // Tab mirrors the angle about the vertical, 180 - 45 = 135, which turns the direction (h, h)
    // into (-h, h). Field numbers start at 1 and the value array at 0, hence the - 1.
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[kAuxAngleField - 1], 135.0);
    session.driver.Click(5, 5);
    // The list is a snapshot, so it has to be fetched again after the click to include the third
    // guide.
    guides = FindAll<GStraight>(model);
    ASSERT_EQ(guides.size(), 3u);
    EXPECT_VEC_NEAR(Direction(*guides[2]), (GeoVec3{-h, h, 0}), kClose);
}

TEST(AuxLineTool, TwoPointsGiveAGuideInTheGuidesFolderOrByTheInsertionRule) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder);
        GuideOptionScope option;
        // Set before the session and the tool start, so the whole run sees the same option.
        gProgramOptions.folder_guide = folder;
        ToolSession session;
        ScriptedKernova& model = session.model;
        StartToolCommand(model, 1067);
        const uint32_t undos = model.UndoCount();
        session.driver.Click(1, 1);
        session.driver.Click(4, 5);
        const std::vector<GStraight*> guides = FindAll<GStraight>(model);
        ASSERT_EQ(guides.size(), 1u);
        // From (1,1) to (4,5) is (3,4), of length 5, which normalizes to (0.6, 0.8).
        EXPECT_VEC_NEAR(Direction(*guides[0]), (GeoVec3{0.6, 0.8, 0}), kClose);
        EXPECT_NEAR(Off(*guides[0], GeoVec3{1, 1, 0}), 0.0, kClose);
        EXPECT_EQ(model.UndoCount(), undos + 1);
        GObject* guidesGroup = &model.ActivePlane()->GuidesGroup();
        // One comparison covers both passes: the guide must be in the guides group when the option
        // is on and must not be there when it is off.
        EXPECT_EQ(guides[0]->Parent() == guidesGroup, folder);
    }
}

// Coinciding points give no direction, so the second click must leave neither an object nor an
// empty undo step.
TEST(AuxLineTool, TwoClicksOnOnePointMakeNoGuide) {
    ToolSession session;
    StartToolCommand(session.model, 1067);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(2, 2);
    session.driver.Click(2, 2);
    EXPECT_TRUE(FindAll<GStraight>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos);
}

TEST(AuxCircleTool, AFixedRadiusPlacesAGuideCirclePerClickAndAFreeOneTakesTheSecondPoint) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    ASSERT_TRUE(StartToolCommand(model, 1068));
    session.driver.Click(0, 0);
    // The radius is still free here, so this click sets it: (3,4) lies 5 from the centre.
    session.driver.Click(3, 4);
    // Fixing the radius while the tool is running changes the next circle to a single click and
    // leaves the finished one at 5.
    EnterValues(model, session.driver, {{1, 7.0}}, 50, 50);
    session.driver.Click(20, 0);
    const std::vector<GCircle*> circles = FindAll<GCircle>(model);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0]->GetContour().Radius(), 5.0, kClose);
    EXPECT_VEC_NEAR(circles[1]->GetContour().Center(), (GeoVec3{20, 0, 0}), kClose);
    EXPECT_NEAR(circles[1]->GetContour().Radius(), 7.0, kClose);
    // Guide circles are GCircle objects; a GArc here would mean that ordinary drawing geometry had
    // been made.
    EXPECT_TRUE(FindAll<GArc>(model).empty());
}

// Members are initialized in declaration order, so session has to stay above model, which refers
// into it.
struct AuxParallel : ::testing::Test {
    ToolSession session;
    ScriptedKernova& model = session.model;
    void Add(std::unique_ptr<GObject> object) { AddToModel(model, std::move(object)); }
};

TEST_F(AuxParallel, ALineGivesAStraightGuideThroughTheCursor) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    ASSERT_TRUE(StartToolCommand(model, 1070));
    session.driver.Click(5, 0);
    session.driver.Click(7, -3);
    const std::vector<GStraight*> guides = FindAll<GStraight>(model);
    ASSERT_EQ(guides.size(), 1u);
    // The point at x = 100 is far past the source line's end at x = 10, so a zero distance also
    // shows that the guide isn't cut to the line's length.
    EXPECT_NEAR(Off(*guides[0], GeoVec3{100, -3, 0}), 0.0, kClose);
    // A parallel may run either way along X, so only the size of the component is checked.
    EXPECT_NEAR(std::fabs(Direction(*guides[0]).x), 1.0, kClose);
}

TEST_F(AuxParallel, ACircleWithAFixedDistanceGivesAGuideCircleOnTheCursorsSide) {
    Add(std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "C"));
    StartToolCommand(model, 1070);
    EnterValues(model, session.driver, {{kAuxDistanceField, 2.0}}, 50, 50);
    session.driver.Click(10, 0);
    // The click is 1 away from the circle, but the fixed distance of 2 wins and the cursor only
    // picks the side: 10 - 2 = 8, where a click outside would give 12.
    session.driver.Click(9, 0); // inside
    const std::vector<GCircle*> circles = FindAll<GCircle>(model);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->GetContour().Radius(), 8.0, kClose);
}

TEST_F(AuxParallel, AClickOnNothingIsIgnored) {
    StartToolCommand(model, 1070);
    session.driver.Click(5, 5);
    // The missed pick isn't counted as a click, so the tool still waits for its source outline.
    EXPECT_EQ(model.View().ClickCount(), 0);
    EXPECT_TRUE(FindAll<GStraight>(model).empty());
}

} // namespace
