// The point, midpoint and points-on-contour tools driven through the container's entries.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GRasterDevice.h"
#include "shapes/FormLimits.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/PointTools.h"
#include "tools/ToolCommands.h"

namespace {

// Runs the point, midpoint and points-on-contour commands through clicks, keys and scripted value
// entries, then reads the created points back from the model. The point tests combine coordinates
// fixed by value entry with those of the click. The contour tests share ContourModel, which adds a
// contour and scripts the count that the tool asks for when a contour is clicked. Undo counts are
// read after the setup and compared with those after the command, so that they measure the command
// alone.
constexpr double kClose = 1e-9;

// Returns a snapshot of the positions in model order, so it has to be called again after each
// click that may add a point.
std::vector<GeoVec3> Points(GKernova& model) {
    std::vector<GeoVec3> positions;
    for (const GPoint* point : FindAll<GPoint>(model))
        positions.push_back(point->GetPoint());
    return positions;
}

TEST(PointTool, AFixedXReplacesTheClicksX) {
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1063));
    // An entry pairs a field number, counted from 1, with its value: field 1 is X and field 2 is
    // Y.
    EnterValues(session.model, session.driver, {{1, 5.0}}, 30, 30);
    EXPECT_TRUE(Points(session.model).empty()) << "one fixed coordinate waits for the click";
    session.driver.Click(1, 7);
    ASSERT_EQ(Points(session.model).size(), 1u);
    // X comes from the entry and Y from the click: (1, 7) becomes (5, 7).
    EXPECT_VEC_NEAR(Points(session.model)[0], GeoVec3{5, 7, 0}, kClose);
    // The guide of the fixed X is up again for the next point.
    const std::vector<std::string> guides = GuideNames(session.model);
    // A fixed X leaves the point free along a line parallel to the Y axis, and the guide goes by
    // that name.
    EXPECT_NE(std::find(guides.begin(), guides.end(), "Y"), guides.end());
    session.driver.Click(2, 9);
    ASSERT_EQ(Points(session.model).size(), 2u);
    EXPECT_VEC_NEAR(Points(session.model)[1], GeoVec3{5, 9, 0}, kClose) << "X stays fixed after the restart";
}

TEST(PointTool, BothCoordinatesFixedInTheValueEntryPlaceThePointAtOnce) {
    ToolSession session;
    StartPointTool(session.model, ToolMode::Repeat);
    // Read once the tool is running, so the difference below counts the placing of the point
    // alone.
    const uint32_t undos = session.model.UndoCount();
    EnterValues(session.model, session.driver, {{1, 5.0}, {2, -2.5}}, 30, 30);
    // No click was sent: with both coordinates known, the value entry itself creates the point.
    ASSERT_EQ(Points(session.model).size(), 1u);
    EXPECT_VEC_NEAR(Points(session.model)[0], GeoVec3{5, -2.5, 0}, kClose);
    EXPECT_EQ(session.model.UndoCount(), undos + 1);
}

TEST(PointTool, APointTypedWithEnterKeepsItsTypedZ) {
    ToolSession session;
    StartPointTool(session.model, ToolMode::Repeat);
    // The scripted answer to Enter. The cursor position (40, 40) passed with the key must not show
    // up in the result.
    session.model.typedPoints = {GeoVec3{1.25, 2.5, 3.75}};
    session.driver.Key(kKeyEnter, 40, 40);
    ASSERT_EQ(Points(session.model).size(), 1u);
    EXPECT_VEC_NEAR(Points(session.model)[0], GeoVec3{1.25, 2.5, 3.75}, kClose);
}

TEST(MidpointTool, MakesThePointBetweenTwoClicks) {
    // The prompts are compared as English text, so the language has to be set before the tool
    // writes its first prompt.
    UiLanguageScope english(1);
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1064));
    EXPECT_EQ(session.model.View().Prompt(), "1st point");
    session.driver.Click(0, 0);
    EXPECT_EQ(session.model.View().Prompt(), "2nd point");
    session.driver.Click(10, 4);
    ASSERT_EQ(Points(session.model).size(), 1u);
    EXPECT_VEC_NEAR(Points(session.model)[0], GeoVec3{5, 2, 0}, kClose);
    EXPECT_EQ(session.model.View().Prompt(), "1st point") << "the command repeats";
}

// A model for contours and the count the value entry answers.
struct ContourModel {
    ToolSession session;
    ScriptedKernova& model = session.model;

    // Adding the contour is a change to the model as well, so tests that compare undo counts read
    // the first one after this call.
    void Add(std::unique_ptr<GObject> object) {
        model.BeginChange();
        model.AddObject(std::move(object));
        model.ModelBox();
    }
    void AnswerCount(double count) {
        // Stays installed until the next AnswerCount replaces it, so one call can serve several
        // clicks.
        model.valueAnswer = [count](ToolValues& values) {
            values.value[0] = count;
            return true;
        };
    }
};

// Inheriting from ContourModel lets the test bodies use model and Add directly. The table test
// below creates a ContourModel for each row instead, to begin with an empty model.
struct ContourPoints : ::testing::Test, ContourModel {};

TEST_F(ContourPoints, FourOnAFullCircleFormARigidGroupFromItsStart) {
    Add(std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{}, 10.0), "C"));
    ASSERT_TRUE(StartToolCommand(model, 1065));
    AnswerCount(4);
    const uint32_t undos = model.UndoCount();
    // The click at (0, 10) just picks the circle. The points are measured from the start of the
    // circle at (10, 0), not from the click.
    session.driver.Click(0, 10);
    const std::vector<GGroup*> groups = FindAll<GGroup>(model);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NE(groups[0]->Flags() & GOF_RIGID, 0);
    const std::vector<GPoint*> members = FindObjectsOf<GPoint>(groups[0]);
    // On a closed contour the spacing is the whole length divided by the count, here 90 degrees.
    // The end coincides with the start and gets no point of its own.
    const GeoVec3 expected[] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}};
    ASSERT_EQ(members.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_VEC_NEAR(members[i]->GetPoint(), expected[i], kClose);
    EXPECT_EQ(model.UndoCount(), undos + 1) << "one undo step";
    EXPECT_EQ(model.valueEntries, 1);

    // The tool stays and keeps the count for the next contour.
    Add(std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{50, 0, 0}, 5.0), "D"));
    session.driver.Click(55, 0);
    EXPECT_EQ(FindAll<GGroup>(model).size(), 2u);
    EXPECT_EQ(model.valueEntries, 1) << "not asked again";
}

TEST(ContourPointsTool, AnOpenLineGetsPointsAtBothEndsAndOneGoesToTheMiddle) {
    struct Case {
        const char* why;
        // On an open line n points are length / (n - 1) apart, so 3 points on a length of 10 lie 5
        // apart. That division has no meaning for a single point, which goes to the middle
        // instead.
        double count;
        std::vector<GeoVec3> points;
    } const cases[] = {
        {"three: start, middle, end", 3, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}},
        {"one: the middle", 1, {{5, 0, 0}}},
        {"a negative count counts its magnitude", -2, {{0, 0, 0}, {10, 0, 0}}},
        {"zero: nothing", 0, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ContourModel line;
        line.Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
        StartContourPointsTool(line.model, ToolMode::Repeat);
        line.AnswerCount(row.count);
        // None of the expected points has x = 7, so a point placed at the click itself would fail
        // the comparison.
        line.session.driver.Click(7, 0);
        const std::vector<GeoVec3> made = Points(line.model);
        ASSERT_EQ(made.size(), row.points.size());
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_VEC_NEAR(made[i], row.points[i], kClose);
    }
}

TEST_F(ContourPoints, ACountAboveTheLimitIsRefusedWithAMessage) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    StartContourPointsTool(model, ToolMode::Repeat);
    const uint32_t undos = model.UndoCount();
    // The value 1e300 fits no integer type, so the limit has to be tested on the double, before
    // any conversion to a count.
    for (double count : {1e9, 10001.0, 1e300}) {
        SCOPED_TRACE(count);
        // Emptied for each count, so that exactly one message has to come from the click that
        // follows.
        model.messages.clear();
        AnswerCount(count);
        session.driver.Click(7, 0);
        EXPECT_TRUE(Points(model).empty());
        EXPECT_EQ(model.UndoCount(), undos);
        ASSERT_EQ(model.messages.size(), 1u);
        EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
    }
    // The tool was not restarted: after three refusals it still takes a valid count on the same
    // line.
    AnswerCount(kMaxCreatedCount);
    session.driver.Click(7, 0);
    EXPECT_EQ(Points(model).size(), static_cast<size_t>(kMaxCreatedCount)) << "the limit itself is allowed";
}

TEST_F(ContourPoints, ACancelledCountMakesNothingAndTheToolWaits) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    StartContourPointsTool(model, ToolMode::Repeat);
    session.driver.Click(7, 0); // no answer: cancelled
    EXPECT_TRUE(Points(model).empty());
    // Cancelling drops the click but not the tool, and no count is remembered, so the next click
    // asks again and gets 2.
    EXPECT_TRUE(model.View().IsToolRunning());
    AnswerCount(2);
    session.driver.Click(7, 0);
    EXPECT_EQ(Points(model).size(), 2u);
}

TEST(ContourPointPositions, AShortContourOrNoCountGiveNothing) {
    // This line is a tenth of the tolerance long, too short to divide even though the count is
    // valid. The next check turns it round: a usable line with a count of zero.
    EXPECT_TRUE(ContourPointPositions(GeoSegMakeLine(GeoVec3{}, GeoVec3{0.1 * gTolerance, 0, 0}), 3).empty());
    EXPECT_TRUE(ContourPointPositions(GeoSegMakeLine(GeoVec3{}, GeoVec3{10, 0, 0}), 0).empty());
}

} // namespace
