// The stepped-bore and thread creation tools, driven click by click without a window.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCKernova.h"
#include "model/GGuide.h"
#include "model/GRoot.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/StepBoreTools.h"
#include "tools/ThreadTool.h"
#include "tools/ToolMemory.h"

namespace {

// Tight enough that a click moved by snapping would show up in the compared centres and radii.
constexpr double kClose = 1e-9;
// A pick size far below the distances clicked, so that no click snaps to a guide or an outline.
constexpr double kPickSize = 0.01;

// Restores the values the tools share between runs.
class ToolGlobalsScope {
    ToolMemoryScope memory_;

public:
    ToolGlobalsScope() = default;
    // The body runs before memory_ is destroyed, so the shared values are put back first and the
    // tool memory after them.
    ~ToolGlobalsScope() {
        gStepToolAngle = angle_;
        gStepToolDistance = distance_;
        gStepToolInnerDiameter = inner_;
        gStepToolOuterDiameter = outer_;
        gThreadToolDiameter = threadDiameter_;
        gThreadToolPitch = threadPitch_;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    ToolGlobalsScope(const ToolGlobalsScope&) = delete;
    ToolGlobalsScope& operator=(const ToolGlobalsScope&) = delete;

private:
    // These initialisers read the shared values when the scope is constructed, so a scope has to
    // exist before a test changes any of them.
    double angle_ = gStepToolAngle;
    double distance_ = gStepToolDistance;
    double inner_ = gStepToolInnerDiameter;
    double outer_ = gStepToolOuterDiameter;
    double threadDiameter_ = gThreadToolDiameter;
    float threadPitch_ = gThreadToolPitch;
};

// One model with a headless view and the tool values restored afterwards.
struct ToolSession {
    // Declared first, so it saves the values before the model exists and restores them only after
    // the driver and the model are gone.
    ToolGlobalsScope globals;
    GCNCKernova model;
    HeadlessDriver driver{model, kPickSize};
};

template <class T> std::vector<T*> Find(GKernova& model) {
    return FindObjectsOf<T>(model.LiveRoot());
}

// A running creation tool shows its prompt; an ended one has none (the flag of a running tool
// stays set until the next tool begins).
bool AwaitsInput(const GKernova& model) {
    return !model.View().Prompt().empty();
}

// Fixes tool value `field` (1..4) as the value entry does.
void Fix(GKernova& model, int field, double value) {
    // Fields count from 1 but the arrays from 0: field 3 sets lock[2] and value[2]. The field is
    // not checked, so callers must stay within 1 to 4. The tool is started first, since this
    // writes to the view's current values.
    ToolValues& values = model.View().CurrentToolValues();
    values.lock[static_cast<size_t>(field - 1)] = 1;
    values.value[static_cast<size_t>(field - 1)] = value;
}

// What a field means depends on the tool. The slot tool reads angle, distance, inner and outer
// diameter; the round bore tool inner and outer diameter; the thread tool nominal diameter and
// pitch.
struct Fixed {
    int field; // 1..4
    double value;
};

// Sizes are fixed as diameters but expected as radii, so fixed values 4 and 6 go with inner 2 and
// outer 3. The first centre has no field of its own because it must equal the first click.
struct SlotCase {
    const char* why;
    std::vector<Fixed> fixed;
    std::vector<GeoVec3> clicks; // the last one creates the bore
    GeoVec3 second;
    double inner;
    double outer;
};

TEST(StepSlotTool, ClicksAndFixedValuesGiveTheBore) {
    // Radii are distances to the base segment, whichever side the click is on, and the smaller
    // becomes the inner one. The click at (24,0) lies on the extended line but 4 beyond the end
    // (20,0), so it counts as 4, not 0. With angle 180 and distance 5 fixed, the second click is
    // still needed, but its position (9,9) is ignored and the centre lands at (-5,0).
    const SlotCase cases[] = {
        {"radius clicks 4 then 7 mm from the base line",
         {},
         {{0, 0, 0}, {20, 0, 0}, {10, 4, 0}, {10, 7, 0}},
         {20, 0, 0},
         4,
         7},
        {"7 then 4 mm", {}, {{0, 0, 0}, {20, 0, 0}, {10, 7, 0}, {10, 4, 0}}, {20, 0, 0}, 4, 7},
        {"on both sides of the base line",
         {},
         {{0, 0, 0}, {20, 0, 0}, {10, -4, 0}, {5, 7, 0}},
         {20, 0, 0},
         4,
         7},
        {"beyond the second centre, measured to the segment",
         {},
         {{0, 0, 0}, {20, 0, 0}, {24, 0, 0}, {10, -7, 0}},
         {20, 0, 0},
         4,
         7},
        {"all four values fixed: the first click creates",
         {{1, 90}, {2, 10}, {3, 4}, {4, 6}},
         {{5, 5, 0}},
         {5, 15, 0},
         2,
         3},
        {"both diameters fixed: no radius clicks",
         {{3, 3}, {4, 8}},
         {{0, 0, 0}, {0, 12, 0}},
         {0, 12, 0},
         1.5,
         4},
        {"fixed inner diameter: one radius click gives the outer",
         {{3, 3}},
         {{0, 0, 0}, {0, 12, 0}, {2, 6, 0}},
         {0, 12, 0},
         1.5,
         2},
        {"fixed outer diameter: the radius clicks give the inner",
         {{4, 10}},
         {{0, 0, 0}, {0, 12, 0}, {1, 6, 0}, {3, 6, 0}},
         {0, 12, 0},
         1,
         5},
        {"fixed angle and distance place the second centre",
         {{1, 180}, {2, 5}},
         {{0, 0, 0}, {9, 9, 0}, {-2, 1, 0}, {-2, 3, 0}},
         {-5, 0, 0},
         1,
         3},
    };
    for (const SlotCase& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        GCNCKernova& model = session.model;
        StartStepSlotTool(model, ToolMode::ThenSelect);
        for (const Fixed& value : row.fixed)
            Fix(model, value.field, value.value);
        // Read after the tool has started and the values are fixed, so only the clicks can add to
        // it.
        const uint32_t undos = model.UndoCount();
        for (size_t i = 0; i < row.clicks.size(); ++i) {
            EXPECT_TRUE(AwaitsInput(model)) << "before click " << i + 1;
            // Checked before each click, which pins the creation to the last click of the row: a
            // tool that finished early would fail here and not just in the final count.
            EXPECT_TRUE(Find<GStepBore>(model).empty()) << "before click " << i + 1;
            session.driver.Click(row.clicks[i].x, row.clicks[i].y);
        }
        const std::vector<GStepBore*> bores = Find<GStepBore>(model);
        ASSERT_EQ(bores.size(), 1u);
        EXPECT_VEC_NEAR(bores[0]->FirstCentre(), row.clicks[0], kClose);
        EXPECT_VEC_NEAR(bores[0]->SecondCentre(), row.second, 1e-9);
        EXPECT_NEAR(bores[0]->InnerRadius(), row.inner, kClose);
        EXPECT_NEAR(bores[0]->OuterRadius(), row.outer, kClose);
        EXPECT_FALSE(bores[0]->IsRound());
        EXPECT_NE(bores[0]->GetId(), 0u);
        EXPECT_EQ(model.UndoCount(), undos + 1) << "one undo step";
        EXPECT_FALSE(AwaitsInput(model));
    }
}

// A base line of no length is not refused at the second click. The tool goes on to ask for both
// radii and ends without a bore after the fourth click.
TEST(StepSlotTool, SecondCentreOnTheFirstMakesNothingAndEndsAtTheFourthClick) {
    ToolSession session;
    GCNCKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    StartStepSlotTool(model, ToolMode::ThenSelect);
    driver.Click(3, 3);
    driver.Click(3, 3);
    driver.Click(6, 6);
    EXPECT_TRUE(AwaitsInput(model));
    driver.Click(9, 9);
    EXPECT_TRUE(Find<GStepBore>(model).empty());
    EXPECT_FALSE(AwaitsInput(model));
}

TEST(StepSlotTool, BaseLineAngleReadsFromZeroToBelowThreeSixty) {
    struct Case {
        const char* why;
        GeoVec3 cursor;
        double angle;
        double distance;
    } const cases[] = {
        {"straight down is 270, not -90", {0, -5, 0}, 270.0, 5.0},
        {"straight up", {0, 5, 0}, 90.0, 5.0},
        {"on the first centre", {0, 0, 0}, 0.0, 0.0},
        {"to the left", {-3, 0, 0}, 180.0, 3.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        GCNCKernova& model = session.model;
        HeadlessDriver& driver = session.driver;
        StartStepSlotTool(model, ToolMode::ThenSelect);
        driver.Click(0, 0);
        // Called directly with a cursor position, so the tool stays at its second point. It writes
        // the angle to value[0] and the distance to value[1]; on the first centre itself, where no
        // direction exists, both are 0.
        StepSlotPreviewCentre2(model, InputPoint::InputPointAt(row.cursor), nullptr);
        EXPECT_NEAR(model.View().CurrentToolValues().value[0], row.angle, 1e-9);
        EXPECT_NEAR(model.View().CurrentToolValues().value[1], row.distance, 1e-9);
    }
}

// The cursor at (6,8) is 10 from the first centre, and that whole distance is laid off along the
// fixed angle 0, giving (10,0). A perpendicular projection onto the line would give (6,0) instead.
TEST(StepSlotTool, FixedAngleKeepsTheSecondCentreOnItsLine) {
    ToolSession session;
    GCNCKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    StartStepSlotTool(model, ToolMode::ThenSelect);
    Fix(model, 1, 0.0);
    driver.Click(0, 0);
    StepSlotPreviewCentre2(model, InputPoint::InputPointAt({6, 8, 0}), nullptr);
    const std::shared_ptr<StepToolRun> run = model.View().ToolState<StepToolRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_VEC_NEAR(run->secondCentre, GeoVec3{10, 0, 0}, 1e-9) << "the cursor's distance on the fixed angle";
    EXPECT_NEAR(model.View().CurrentToolValues().value[0], 0.0, 1e-12) << "the fixed field keeps its value";
}

// The guide's name carries the value: the angle with a degree sign, spelled here as its two UTF-8
// bytes, or the radius. When both angle and distance are fixed, the guide looked for is the one of
// the angle.
TEST(StepSlotTool, FixedAngleOrDistanceLeavesAGuideAtTheFirstCentre) {
    UiLanguageScope english(1);
    struct Case {
        const char* why;
        std::vector<Fixed> fixed;
        const char* guide;
    } const cases[] = {
        {"a fixed angle: the straight guide along it", {{1, 45}, {2, 10}}, "45\xC2\xB0"},
        {"a fixed angle with a fraction", {{1, 22.5}, {2, 10}}, "22.5\xC2\xB0"},
        {"a fixed distance alone: the circle of that radius", {{2, 12.5}}, "radius12.5"},
    };
    // Every row runs under both number formats, because the name must keep the decimal point:
    // "22.5" even where the locale would write "22,5".
    ForOwnAndGermanNumericLocale([&](const char* locale) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.why) + " (" + locale + ")");
            ToolSession session;
            GCNCKernova& model = session.model;
            StartStepSlotTool(model, ToolMode::ThenSelect);
            for (const Fixed& value : row.fixed)
                Fix(model, value.field, value.value);
            session.driver.Click(2, 2);
            std::vector<std::string> names;
            // The list may be null; no names are collected then, and the search below fails the
            // test without following a null pointer.
            const GGuideList* guides = model.GuideList();
            for (const GObject* guide = guides ? guides->FirstChild() : nullptr; guide; guide = guide->Next())
                names.push_back(guide->Name());
            EXPECT_NE(std::find(names.begin(), names.end(), row.guide), names.end());
        }
    });
}

// With all four values fixed, each click makes a whole bore. In Repeat mode the values survive the
// first one, so the click at (0,20) with angle 0 and distance 8 gives a second centre at (8,20),
// and diameter 4 gives radius 2.
TEST(StepSlotTool, ModeZeroStartsAgainWithTheFixedValues) {
    UiLanguageScope english(1);
    ToolSession session;
    GCNCKernova& model = session.model;
    StartStepSlotTool(model, ToolMode::Repeat);
    Fix(model, 1, 0);
    Fix(model, 2, 8);
    Fix(model, 3, 2);
    Fix(model, 4, 4);
    session.driver.Click(0, 0);
    EXPECT_EQ(model.View().Prompt(), "1st point baseline") << "the tool waits for the next bore";
    session.driver.Click(0, 20);
    const std::vector<GStepBore*> bores = Find<GStepBore>(model);
    // Asserted before bores[1] is read. That index also relies on the search returning the bores
    // in the order they were made.
    ASSERT_EQ(bores.size(), 2u);
    EXPECT_VEC_NEAR(bores[1]->SecondCentre(), GeoVec3{8, 20, 0}, 1e-9) << "the fixed values were kept";
    EXPECT_NEAR(bores[1]->OuterRadius(), 2.0, kClose);
}

TEST(StepToolRun, EndingTheToolDropsItsRunAndTheNextStartBeginsFresh) {
    ToolSession session;
    GCNCKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    StartStepSlotTool(model, ToolMode::ThenSelect);
    driver.Click(3, 3);
    // Held weakly on purpose: a shared pointer kept here would hold the run alive, and expired()
    // could not become true when the view drops it.
    const std::weak_ptr<StepToolRun> cancelled = model.View().ToolState<StepToolRun>();
    ASSERT_FALSE(cancelled.expired());
    EXPECT_VEC_NEAR(cancelled.lock()->firstCentre, GeoVec3{3, 3, 0}, kClose);

    driver.Key(27, 3, 3); // Escape: the select tool follows
    EXPECT_TRUE(cancelled.expired()) << "a cancelled run is dropped";

    StartStepSlotTool(model, ToolMode::ThenSelect);
    const std::weak_ptr<StepToolRun> fresh = model.View().ToolState<StepToolRun>();
    ASSERT_FALSE(fresh.expired());
    // A new run starts with its centre at the origin, so the (3,3) clicked in the cancelled run
    // would show up here.
    EXPECT_VEC_NEAR(fresh.lock()->firstCentre, GeoVec3{}, kClose) << "nothing of the cancelled run";
    for (const GeoVec3& click : {GeoVec3{0, 0, 0}, GeoVec3{20, 0, 0}, GeoVec3{10, 4, 0}, GeoVec3{10, 7, 0}})
        driver.Click(click.x, click.y);
    ASSERT_EQ(Find<GStepBore>(model).size(), 1u);
    EXPECT_TRUE(fresh.expired()) << "a run that made its bore is dropped";
    EXPECT_EQ(model.View().ToolState<StepToolRun>(), nullptr);

    // The ended tool's event callback stays installed until the next tool begins; without its
    // run it takes no further click as the first centre of a new bore.
    driver.Click(30, 30);
    EXPECT_FALSE(AwaitsInput(model));
    EXPECT_EQ(model.View().ToolState<StepToolRun>(), nullptr);
}

// The clicks of the two models are interleaved so that points kept in common would be overwritten.
// The slot in a begins at (0,0) and gets its remaining clicks only after b has received three of
// its own.
TEST(StepToolRun, TwoContainersRunningTheToolKeepTheirOwnPoints) {
    ToolSession a;
    ToolSession b;
    StartStepSlotTool(a.model, ToolMode::ThenSelect);
    StartStepBoreTool(b.model, ToolMode::ThenSelect);
    a.driver.Click(0, 0);
    b.driver.Click(50, 50); // the centre of b's round bore
    // Starting another tool while b still waits for the radii of its round bore cancels that bore;
    // its centre (50,50) must not become the first centre of the slot.
    StartStepSlotTool(b.model, ToolMode::ThenSelect);
    b.driver.Click(40, 40);
    b.driver.Click(40, 60);
    for (const GeoVec3& click : {GeoVec3{20, 0, 0}, GeoVec3{10, 4, 0}, GeoVec3{10, 7, 0}})
        a.driver.Click(click.x, click.y);
    // The base line of b runs along x = 40, so these clicks are 2 and 5 away from it.
    b.driver.Click(42, 50);
    b.driver.Click(45, 50);

    const std::vector<GStepBore*> boresA = Find<GStepBore>(a.model);
    ASSERT_EQ(boresA.size(), 1u);
    EXPECT_VEC_NEAR(boresA[0]->FirstCentre(), GeoVec3{0, 0, 0}, kClose) << "not b's centre";
    EXPECT_VEC_NEAR(boresA[0]->SecondCentre(), GeoVec3{20, 0, 0}, kClose);
    EXPECT_NEAR(boresA[0]->InnerRadius(), 4.0, kClose);
    EXPECT_NEAR(boresA[0]->OuterRadius(), 7.0, kClose);
    const std::vector<GStepBore*> boresB = Find<GStepBore>(b.model);
    ASSERT_EQ(boresB.size(), 1u) << "b's cancelled round bore makes nothing";
    EXPECT_VEC_NEAR(boresB[0]->FirstCentre(), GeoVec3{40, 40, 0}, kClose);
    EXPECT_VEC_NEAR(boresB[0]->SecondCentre(), GeoVec3{40, 60, 0}, kClose);
    EXPECT_NEAR(boresB[0]->InnerRadius(), 2.0, kClose);
    EXPECT_NEAR(boresB[0]->OuterRadius(), 5.0, kClose);
}

// Here fields 1 and 2 are the inner and outer diameter, while the expected values are radii.
struct BoreCase {
    const char* why;
    std::vector<Fixed> fixed;
    std::vector<GeoVec3> clicks;
    double inner;
    double outer;
};

TEST(StepBoreTool, RadiusPointsOrFixedDiametersGiveARoundBore) {
    // In the second row the click at (4,1) is 3 from the centre, yet the inner radius stays 4 / 2
    // = 2; the point is asked for but does not change the fixed size. In the third row only the
    // outer diameter is given, so the bore is made at once with inner radius 0.
    const BoreCase cases[] = {
        {"two radius points", {}, {{1, 1, 0}, {3, 1, 0}, {1, 7, 0}}, 2, 6},
        {"a fixed inner diameter still asks for both points",
         {{1, 4}},
         {{1, 1, 0}, {4, 1, 0}, {6, 1, 0}},
         2,
         5},
        {"a fixed outer diameter ends at the centre click", {{2, 10}}, {{1, 1, 0}}, 0, 5},
        {"both diameters fixed", {{1, 6.6}, {2, 11}}, {{1, 1, 0}}, 3.3, 5.5},
    };
    for (const BoreCase& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        GCNCKernova& model = session.model;
        HeadlessDriver& driver = session.driver;
        StartStepBoreTool(model, ToolMode::ThenSelect);
        for (const Fixed& value : row.fixed)
            Fix(model, value.field, value.value);
        for (size_t i = 0; i < row.clicks.size(); ++i) {
            EXPECT_TRUE(AwaitsInput(model)) << "before click " << i + 1;
            driver.Click(row.clicks[i].x, row.clicks[i].y);
        }
        EXPECT_FALSE(AwaitsInput(model));
        const std::vector<GStepBore*> bores = Find<GStepBore>(model);
        ASSERT_EQ(bores.size(), 1u);
        EXPECT_TRUE(bores[0]->IsRound());
        EXPECT_VEC_NEAR(bores[0]->FirstCentre(), GeoVec3{1, 1, 0}, kClose);
        EXPECT_NEAR(bores[0]->InnerRadius(), row.inner, kClose);
        EXPECT_NEAR(bores[0]->OuterRadius(), row.outer, kClose);
    }
}

TEST(ThreadTool, ValueEditChangesOnlyTheToolValuesAndTheClickPlacesTheThread) {
    ToolSession session;
    GCNCKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    // Set to values other than the ones entered below, so 8.0 and 0.7 can only arrive through the
    // edit.
    gThreadToolDiameter = 6.0;
    gThreadToolPitch = 1.0f;
    StartThreadTool(model, ToolMode::ThenSelect);
    Fix(model, 1, 8.0);
    Fix(model, 2, 0.7);
    // Runs the tool's callback again with the click count unchanged, as a replay and not a new
    // click. The tool takes over the edited values but must not place a thread.
    model.View().CallToolCallback(model.View().ClickCount(), ToolClick::Replay);
    // The tool value is a double and the shared pitch a float, so 0.7 is rounded on the way.
    // Comparing with the double 0.7 would fail; 0.7f matches exactly.
    EXPECT_EQ(gThreadToolPitch, 0.7f) << "the single-precision value nearest to 0.7";
    EXPECT_DOUBLE_EQ(gThreadToolDiameter, 8.0);
    EXPECT_TRUE(Find<GThread>(model).empty()) << "a value edit places nothing";
    EXPECT_TRUE(AwaitsInput(model));

    driver.Click(12, 8);
    const std::vector<GThread*> threads = Find<GThread>(model);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_VEC_NEAR(threads[0]->Centre(), GeoVec3{12, 8, 0}, kClose);
    EXPECT_DOUBLE_EQ(threads[0]->NominalDiameter(), 8.0);
    EXPECT_EQ(threads[0]->Pitch(), 0.7f);
    EXPECT_FALSE(threads[0]->IsExternal());
    EXPECT_FALSE(AwaitsInput(model));
}

TEST(StepSlotTool, TrackingTextShowsTheBaseLineThenTheRadius) {
    UiLanguageScope english(1);
    // Has to exist before snap_digits is changed, so that the earlier options are the ones put
    // back.
    ProgramOptionsScope options;
    gProgramOptions.snap_digits = 2;
    ToolSession session;
    GCNCKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    StartStepSlotTool(model, ToolMode::ThenSelect);
    driver.Click(1, 1);
    // From (1,1) to the cursor (4,5) is 3 across and 4 up: length 5 and angle atan(4/3), about
    // 53.13. Both are written with the two digits set above.
    EXPECT_NE(TrackingTextAt(model, driver, 4, 5).find("\nlength  :5.00\nangle   :53.13"), std::string::npos);
    // Completes a base line along y = 1. The cursor at (11,4) is then 3 from it, but about 10.44
    // from the first centre, so the two ways of measuring cannot be confused.
    driver.Click(21, 1);
    // The radius is measured from the base line, not from the first centre.
    EXPECT_NE(TrackingTextAt(model, driver, 11, 4).find("\nradius  :3.00"), std::string::npos);
}

} // namespace
