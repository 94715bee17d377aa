// The radial form tools driven through the container's mouse and value entry.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shapes/FormLimits.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GPolylob.h"
#include "shapes/GSpokes.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/FormToolTestSupport.h"
#include "tools/FormPlacingTools.h"
#include "tools/FormToolMemory.h"
#include "tools/ToolCommands.h"

namespace {

constexpr double kClose = 1e-9;

// The second click gives the direction and the pitch radius of 20, the third the bore by its
// distance from that circle: 25 - 20 = 5. The count of 3 was never entered and comes from the
// tool.
TEST(HoleCircleTool, NothingFixedTakesThreeClicksAndTheRestartOffersTheLastValues) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1962));
    session.driver.Click(0, 0);
    session.driver.Click(20, 0);
    EXPECT_TRUE(FindAll<GHoleCircle>(session.model).empty()) << "made before the third click";
    session.driver.Click(25, 0);
    const std::vector<GHoleCircle*> made = FindAll<GHoleCircle>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().origin, (GeoVec3{0, 0, 0}), kClose);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().xAxis, (GeoVec3{1, 0, 0}), kClose);
    const GHoleCircle::Params params = made[0]->GetParams();
    EXPECT_NEAR(params.pitrad, 20.0, kClose);
    EXPECT_EQ(params.num, 3u);
    EXPECT_NEAR(params.rad, 5.0, kClose);

    ASSERT_TRUE(session.model.View().IsToolRunning()) << "the command starts again";
    const ToolValues& offered = session.model.View().CurrentToolValues();
    // The values follow the fields: count, bore diameter, pitch radius. The bore appears as the
    // diameter 10, while the object's parameter is the radius 5.
    EXPECT_DOUBLE_EQ(offered.value[0], 3.0);
    EXPECT_DOUBLE_EQ(offered.value[1], 10.0);
    EXPECT_DOUBLE_EQ(offered.value[2], 20.0);
}

// With the pitch radius fixed, the second click does two jobs: its direction from the centre turns
// the first hole to +Y, and its distance of 22 gives a bore radius of 22 - 20 = 2.
TEST(HoleCircleTool, FixedPitchRadiusTwoClicksGiveDirectionAndBoreFromTheRim) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1962));
    EnterValues(session.model, session.driver, {{3, 20.0}}, 50, 50);
    session.driver.Click(0, 0);
    session.driver.Click(0, 22);
    const std::vector<GHoleCircle*> made = FindAll<GHoleCircle>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().xAxis, (GeoVec3{0, 1, 0}), kClose);
    EXPECT_NEAR(made[0]->GetParams().pitrad, 20.0, kClose);
    EXPECT_NEAR(made[0]->GetParams().rad, 2.0, kClose) << "the cursor lies on the rim of the first hole";
}

// The first field is the count in each of these commands, and one above the cap has to be refused.
// Three clicks are made so that a command that wants that many also gets to the point of creating
// its object.
TEST(RadialFormTools, ACountAboveTheCapIsRefusedWithAMessageAndMakesNothing) {
    const int commands[] = {1962, 1963, 1975, 1955};
    for (int command : commands) {
        SCOPED_TRACE(command);
        FormSession session;
        ASSERT_TRUE(StartToolCommand(session.model, command));
        EnterValues(session.model, session.driver, {{1, kMaxCreatedCount + 1.0}, {2, 4.0}, {3, 30.0}}, 50,
                    50);
        const uint32_t undos = session.model.UndoCount();
        session.driver.Click(0, 0);
        session.driver.Click(30, 0);
        session.driver.Click(40, 0);
        EXPECT_EQ(session.model.UndoCount(), undos);
        // The last message is read next, which needs a non-empty list. It has to name the cap
        // itself, so the user learns which count is allowed.
        ASSERT_FALSE(session.model.messages.empty());
        EXPECT_NE(session.model.messages.back().find(std::to_string(kMaxCreatedCount)), std::string::npos);
    }
}

// The distance is the gap between neighbouring holes, not the length of the row: 4 holes have 3
// gaps, so the last lies at 3 * 15 = 45. The third click at 48 is on the rim of that last hole and
// gives the radius 48 - 45 = 3.
TEST(HoleLineTool, FixedDistanceSetsTheEndAndTheRimClickTheBore) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1963));
    EnterValues(session.model, session.driver, {{1, 4.0}, {3, 15.0}}, 50, 50);
    session.driver.Click(0, 0);
    session.driver.Click(0, 7); // only the direction counts
    session.driver.Click(0, 48);
    const std::vector<GHoleLine*> made = FindAll<GHoleLine>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const GHoleLine::Params params = made[0]->GetParams();
    EXPECT_VEC_NEAR(params.p1, (GeoVec3{0, 0, 0}), kClose);
    EXPECT_VEC_NEAR(params.p2, (GeoVec3{0, 45, 0}), kClose);
    EXPECT_EQ(params.num, 4u);
    EXPECT_NEAR(params.rad, 3.0, kClose);
}

// The second field is entered as 30 and the third as 10. The object gets the smaller as `ri` and
// the larger as `ra`, and the tool memory keeps them in that order too, not as typed.
TEST(SpokesTool, RadiiGivenTheWrongWayRoundAreOrderedAndRememberedSwapped) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1975));
    EnterValues(session.model, session.driver, {{1, 5.0}, {2, 30.0}, {3, 10.0}}, 50, 50);
    session.driver.Click(0, 0);
    session.driver.Click(10, 0);
    const std::vector<GSpokes*> made = FindAll<GSpokes>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const GSpokes::Params params = made[0]->GetParams();
    EXPECT_EQ(params.num, 5u);
    EXPECT_NEAR(params.ri, 10.0, kClose);
    EXPECT_NEAR(params.ra, 30.0, kClose);
    EXPECT_NEAR(gFormToolMemory.spokeRadius1, 10.0, kClose);
    EXPECT_NEAR(gFormToolMemory.spokeRadius2, 30.0, kClose);
}

// The third field stays free, so the tool derives the root from the head diameter of 6: half of it
// for 3 lobes, two thirds for 6. The object stores the head as a radius, 6 / 2 = 3. The click at
// (10, 10) turns the x axis to 45 degrees, whose cosine is the square root of 0.5.
TEST(PolylobTool, TheFreeRootFollowsTheLobeCount) {
    struct Case {
        int lobes;
        double root;
    } const cases[] = {{3, 3.0}, {6, 4.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.lobes);
        FormSession session;
        ASSERT_TRUE(StartToolCommand(session.model, 1955));
        EnterValues(session.model, session.driver, {{1, static_cast<double>(row.lobes)}, {2, 6.0}}, 50, 50);
        session.driver.Click(0, 0);
        session.driver.Click(10, 10);
        const std::vector<GPolylob*> made = FindAll<GPolylob>(session.model);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(gFormToolMemory.rootDiameter, row.root, kClose);
        // The derived root must also reach the third field of the tool that runs after the
        // creation, not just the memory.
        EXPECT_NEAR(session.model.View().CurrentToolValues().value[2], row.root, kClose)
            << "shown in the root field";
        EXPECT_EQ(made[0]->GetParams().num, row.lobes);
        EXPECT_NEAR(made[0]->GetParams().head, 3.0, kClose);
        EXPECT_NEAR(made[0]->GetPlacement().xAxis.x, std::sqrt(0.5), kClose)
            << "turned towards the second click";
    }
}

// The text beside the cursor shows the form tool's values from its start, and a free value what
// the cursor measures at this very move: no click and no paint come first.
TEST(FormToolTexts, AMoveAloneShowsTheValuesTheCursorGives) {
    // The cursor distances are 25, 53 and 40.6. The first is the pitch circle radius itself. With
    // module 5, 21 teeth have a pitch radius of 5 * 21 / 2 = 52.5, the nearest to 53. With pitch
    // 12.7, 20 teeth have 12.7 / (2 sin 9°), about 40.59.
    struct Case {
        int command;
        std::vector<GeoVec3> clicks;
        GeoVec3 cursor;
        const char* text;
    } const cases[] = {
        {1962, {{0, 0, 0}}, {15, 20, 0}, "\nnumber of holes:3\nbore dia:10.000\npitch circle radius:25.000"},
        {1971, {{0, 0, 0}}, {28, 45, 0}, "\nnumber of teeth:21\nmodule  :5.000"},
        {1974, {{0, 0, 0}}, {24.36, 32.48, 0}, "\nnumber of teeth:20\npitch   :12.700\ndia roll:7.770"},
        // Before the first click the chord is a unit along +X at the cursor.
        {1121, {}, {30, 30, 0}, "\nangle   :0.000\nlength  :1.000"},
    };
    // The expected texts are compared letter by letter, so the language and the number of decimals
    // are fixed here; the two scope objects cover the whole loop.
    UiLanguageScope english{1};
    ProgramOptionsScope options;
    gProgramOptions.snap_digits = 3;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        FormSession session;
        ASSERT_TRUE(StartToolCommand(session.model, row.command));
        for (const GeoVec3& click : row.clicks)
            session.driver.Click(click.x, click.y);
        session.driver.MoveTo(row.cursor.x, row.cursor.y);
        // The text is taken from the first entry of the list, which must exist before it is read.
        ASSERT_FALSE(session.model.View().HitList().empty());
        EXPECT_EQ(session.model.View().HitList().front().infoText, row.text);
    }
}

} // namespace
