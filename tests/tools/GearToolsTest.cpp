// The gear, rack, pulley and meshing tools driven through the container's mouse and value entry.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBerBoolean.h"
#include "shapes/GPulley.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSprocket.h"
#include "shapes/GSpur.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/FormToolTestSupport.h"
#include "tools/GearTools.h"
#include "tools/ToolCommands.h"

namespace {

// Starts the rack, spur, ring, mesh, sprocket and pulley tools by command number, feeds them
// clicks and typed values, and then searches the model for what they made. The tool tests hold a
// session of their own, directly or inside MeshScene, so one test's gears and remembered tooth
// counts do not reach the next. An undo count read before a click and compared after it shows
// whether that click changed the model. The mesh tests build on MeshScene for two gears and on
// SampledArea to measure how far their teeth overlap; the chord formula is also checked without a
// tool.
TEST(SpurTool, TheCursorOnThePitchCircleGivesTheToothCount) {
    struct Case {
        double x;
        int teeth;
    } const cases[] = {{50.0, 20}, {51.0, 20}, {53.0, 21}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.x);
        // A session per row keeps each model down to one gear, which the size check below relies
        // on.
        FormSession session;
        ASSERT_TRUE(StartToolCommand(session.model, 1971));
        // A fresh tool offers 20 teeth of module 5.
        EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[0], 20.0);
        EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[1], 5.0);
        session.driver.Click(0, 0);
        // The distance from the first click is the pitch radius, and the count is twice that over
        // the module, rounded: 2 x 51 / 5 = 20.4 gives 20 teeth, 2 x 53 / 5 = 21.2 gives 21.
        session.driver.Click(row.x, 0);
        const std::vector<GSpur*> made = FindAll<GSpur>(session.model);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->ToothCount(), row.teeth);
        EXPECT_DOUBLE_EQ(made[0]->Profile().m, 5.0);
        EXPECT_EQ(gFormToolMemory.toothCount, 0) << "a free count is forgotten after the gear";
    }
}

TEST(SpurTool, AFixedCountAboveTheCapIsRefusedWithAMessage) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1971));
    // Fields are numbered from 1 while the value array starts at 0, so field 1 fills value[0], the
    // tooth count. The last two numbers are the cursor position at the entry.
    EnterValues(session.model, session.driver, {{1, 1e6}}, 50, 50);
    // Read after the entry, so that the comparison covers the click alone.
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(0, 0);
    EXPECT_EQ(session.model.UndoCount(), undos);
    EXPECT_TRUE(FindAll<GSpur>(session.model).empty());
    EXPECT_FALSE(session.model.messages.empty());
}

TEST(RingTool, FiveMeasuredTeethBecomeSevenAndAreRemembered) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1972));
    session.driver.Click(0, 0);
    session.driver.Click(12.5, 0); // 2 x 12.5 / 5 = 5 teeth
    // The count is settled by the second click, before a ring exists. The measured 5 is raised to
    // 7 and stays in the memory, whereas the spur tool's free count goes back to 0.
    EXPECT_EQ(gFormToolMemory.toothCount, 7);
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[0], 7.0);
    // The third click's distance from the centre becomes the rim radius.
    session.driver.Click(40, 0);
    const std::vector<GRing*> made = FindAll<GRing>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->ToothCount(), 7);
    EXPECT_NEAR(made[0]->RimRadius(), 40.0, 1e-9);
}

TEST(RackTool, FixedTeethPutTheEndTheirPitchesFromTheStart) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1970));
    // Ten teeth of module 2: the pitch is pi x 2 = 6.2832, so the rack is 62.8319 long.
    EnterValues(session.model, session.driver, {{1, 10.0}, {2, 2.0}}, 50, 50);
    session.driver.Click(0, 0);
    // This point is just 5 from the start and gives the direction alone, (3, 4) / 5 = (0.6, 0.8);
    // the length comes from the fixed teeth.
    session.driver.Click(3, 4);
    // The run is read between the second and third clicks, while the tool still holds both end
    // points and before the rack is made.
    const std::shared_ptr<GearRun> run = session.model.View().ToolState<GearRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_NEAR(GeoVec3Distance(run->p1, run->p2), 62.8319, 1e-4);
    EXPECT_VEC_NEAR(GeoVec3Normalized(run->p2 - run->p1), (GeoVec3{0.6, 0.8, 0}), 1e-12);
    session.driver.Click(10, -20);
    const std::vector<GRack*> made = FindAll<GRack>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->ToothCount(), 10);
}

TEST(PulleyTool, NoChordOfThePitchFitsBelowHalfThePitchSoNothingIsMade) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1976)); // belt pitch 3
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(0, 0);
    // Half the pitch is 1.5, so a radius of 1.2 has no tooth count. The click is ignored and the
    // centre is kept, which lets the later click at 9.6 finish the pulley without a new centre.
    session.driver.Click(1.2, 0);
    EXPECT_TRUE(FindAll<GPulley>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos);
    // No interface language is set in this test, so the English and the German label both pass.
    const std::string label = session.model.View().CurrentToolValues().label[1];
    EXPECT_TRUE(label == "belt pitch" || label == "Riementeilung") << label;
    session.driver.Click(9.6, 0); // round(pi / asin(3 / 19.2)) = 20
    const std::vector<GPulley*> made = FindAll<GPulley>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->ToothCount(), 20u);
}

// Pitch 12.7: round(pi / asin(12.7 / 81.2)) = 20 chords fit round a circle of radius 40.6;
// below half the pitch no chord fits and no count exists (the arcsine is undefined there).
TEST(SprocketTool, TheCursorsDistanceGivesTheTeethAndBelowHalfThePitchNothing) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1974));
    const ToolValues& values = session.model.View().CurrentToolValues();
    EXPECT_DOUBLE_EQ(values.value[1], 12.7);
    EXPECT_DOUBLE_EQ(values.value[2], 7.77);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(0, 0);
    session.driver.Click(6.0, 0); // below 6.35
    EXPECT_TRUE(FindAll<GSprocket>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos);
    // The centre from the first click still holds after the refused one. Clicking straight up
    // rather than to the right makes the turn of the x axis visible below.
    session.driver.Click(0, 40.6);
    const std::vector<GSprocket*> made = FindAll<GSprocket>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const SprocketParams params = made[0]->GetParams();
    EXPECT_EQ(params.z, 20);
    EXPECT_DOUBLE_EQ(params.p, 12.7);
    // The tool offers the roll as a diameter; the sprocket stores half of it.
    EXPECT_DOUBLE_EQ(params.rr, 7.77 / 2);
    EXPECT_DOUBLE_EQ(params.ha, 7.77 / 2);
    EXPECT_DOUBLE_EQ(params.sc, 0.0);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().origin, GeoVec3(0, 0, 0), 1e-12);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().xAxis, GeoVec3(0, 1, 0), 1e-12) << "turned towards the click";
    EXPECT_EQ(gFormToolMemory.toothCount, 20);
}

// With the teeth fixed the first click places the sprocket; the typed pitch and roll diameter
// are used and remembered for the next start.
TEST(SprocketTool, FixedTeethPlaceItAtOnceWithTheTypedSizes) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1974));
    // Field 1 is the tooth count, 2 the pitch and 3 the roll diameter.
    EnterValues(session.model, session.driver, {{1, 12.0}, {2, 8.0}, {3, 5.0}}, 50, 50);
    session.driver.Click(10, 20);
    const std::vector<GSprocket*> made = FindAll<GSprocket>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const SprocketParams params = made[0]->GetParams();
    EXPECT_EQ(params.z, 12);
    EXPECT_DOUBLE_EQ(params.p, 8.0);
    EXPECT_DOUBLE_EQ(params.rr, 2.5);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().origin, GeoVec3(10, 20, 0), 1e-12);
    EXPECT_DOUBLE_EQ(gFormToolMemory.sprocketPitch, 8.0);
    // The memory keeps the diameter as typed, 5, not the radius of 2.5 that the sprocket holds.
    EXPECT_DOUBLE_EQ(gFormToolMemory.rollDiameter, 5.0);
}

TEST(ChordTeeth, HalfThePitchIsTheLeastRadius) {
    // A value that is no tooth count, to show that a failed call leaves the output untouched. At
    // radius 6.3 the arcsine would be taken of 12.7 / 12.6, which is above 1.
    int teeth = -1;
    EXPECT_FALSE(ChordTeethForRadius(12.7, 6.3, teeth));
    EXPECT_EQ(teeth, -1);
    ASSERT_TRUE(ChordTeethForRadius(12.7, 40.6, teeth));
    EXPECT_EQ(teeth, 20);
}

// The area enclosed by a closed loop, from 512 points along it.
double SampledArea(const GeoSeg& loop) {
    constexpr int kSamples = 512;
    // Sums the cross products of neighbouring points, which gives twice the signed area: the unit
    // square run anticlockwise gives 0 + 1 + 1 + 0 = 2, so area 1. A clockwise loop comes out
    // negative, hence the absolute value at the caller.
    double doubled = 0.0;
    GeoVec3 previous = loop.PointAt(loop.t0);
    // The count includes kSamples, so the last point is the one at t1. On a closed loop that is
    // the start again, and the polygon closes without an extra step.
    for (int i = 1; i <= kSamples; ++i) {
        const GeoVec3 point = loop.PointAt(loop.t0 + (loop.t1 - loop.t0) * i / kSamples);
        doubled += previous.x * point.y - point.x * previous.y;
        previous = point;
    }
    return doubled / 2.0;
}

// Two spur gears of module 5: one fixed at the origin, one to move far off.
struct MeshScene {
    FormSession session;
    GGear* fixed = nullptr;
    GSpur* moving = nullptr;
    // The gear is found again by its id after a tool or an undo has run, since the pointer above
    // may no longer name an object in the model.
    uint64_t movingId = 0;

    // With `ringOfEight` the fixed gear is a ring gear of 8 teeth, too few for the spur gear of
    // 10 to roll inside: same module and angle, but no mesh.
    explicit MeshScene(double movingModule = 5.0, bool ringOfEight = false) {
        GearProfile profile;
        profile.m = 5.0;
        if (ringOfEight)
            fixed = static_cast<GGear*>(
                AddToModel(session.model,
                           GRing(profile, 8, GeoAxesInitAt(gOrigin), "fixed", 40.0).CloneWithNewId(false)));
        else
            fixed = static_cast<GGear*>(AddToModel(
                session.model, GSpur(profile, 20, GeoAxesInitAt(gOrigin), "fixed").CloneWithNewId(false)));
        // Changed once the fixed gear is built, so that gear stays at module 5 whatever the moving
        // one gets.
        profile.m = movingModule;
        // Added last, which the undo test relies on: one undo takes away this gear and leaves the
        // fixed one.
        moving = static_cast<GSpur*>(AddToModel(
            session.model,
            GSpur(profile, 10, GeoAxesInitAt(GeoVec3{200, 30, 0}), "moving").CloneWithNewId(false)));
        movingId = moving->GetId();
    }
    // Picks the gear to move first and the one that stays second. Each click falls on the start
    // point of the gear's own outline, so it meets the curve. The return type has to be void
    // because ASSERT_TRUE returns from the function it stands in.
    void PickBoth() {
        ASSERT_TRUE(StartToolCommand(session.model, 1973));
        const GeoVec3 onMoving = moving->GetRegion().segments[0].StartPoint();
        session.driver.Click(onMoving.x, onMoving.y);
        const GeoVec3 onFixed = fixed->GetRegion().segments[0].StartPoint();
        session.driver.Click(onFixed.x, onFixed.y);
    }
    GSpur* Moving() { return static_cast<GSpur*>(session.model.FindObjectById(movingId)); }
};

TEST(GearMeshTool, TheMovedGearEndsAtTheCentreDistanceWithItsTeethInTheGaps) {
    MeshScene scene;
    scene.PickBoth();
    const uint32_t undos = scene.session.model.UndoCount();
    // The click lies 100 from the fixed centre, yet the gear must end at 5 x (20 + 10) / 2 = 75,
    // the sum of the pitch radii 50 and 25.
    scene.session.driver.Click(100, 0);
    EXPECT_EQ(scene.session.model.UndoCount(), undos + 1);
    GSpur* moved = scene.Moving();
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(GeoVec3Distance(moved->GetPlacement().origin, gOrigin), 5.0 * (20 + 10) / 2.0, 1e-6);
    moved->Regenerate(&scene.session.model);
    const GeoBoolResult overlap =
        GeoBerBoolean(moved->GetRegion(), scene.fixed->GetRegion(), BOOL_INTERSECTION);
    // The intersection may consist of several loops, so each valid one is measured by itself.
    for (unsigned i = 0; i < overlap.region.Count(); ++i) {
        if (!overlap.region.segments[i].IsValid())
            continue;
        // Touching flanks, drawn within the profile tolerance, leave slivers; a tooth standing in
        // another would overlap by square millimetres.
        EXPECT_LT(std::fabs(SampledArea(overlap.region.segments[i])), 0.01) << "no tooth overlaps another";
    }
}

TEST(GearMeshTool, ARedPreviewLeavesTheGearInPlace) {
    struct Case {
        const char* why;
        double module;
        bool ringOfEight;
    } const cases[] = {{"another module", 4.0, false}, {"same basis, but the ring is too small", 5.0, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        MeshScene scene(row.module, row.ringOfEight);
        scene.PickBoth();
        const uint32_t undos = scene.session.model.UndoCount();
        scene.session.driver.Click(10, 0);
        EXPECT_EQ(scene.session.model.UndoCount(), undos);
        EXPECT_VEC_NEAR(scene.Moving()->GetPlacement().origin, (GeoVec3{200, 30, 0}), 1e-12);
        EXPECT_TRUE(scene.session.model.View().IsToolRunning()) << "the tool ends and starts again";
    }
}

TEST(GearMeshTool, AGearUndoneMeanwhileEndsTheToolWithoutAChange) {
    MeshScene scene;
    scene.PickBoth();
    scene.session.model.Undo(); // the moving gear was the last one added
    ASSERT_EQ(scene.Moving(), nullptr);
    // Read after the undo, so that the click alone is compared.
    const uint32_t undos = scene.session.model.UndoCount();
    scene.session.driver.Click(100, 0);
    EXPECT_EQ(scene.session.model.UndoCount(), undos);
    EXPECT_EQ(scene.Moving(), nullptr);
}

} // namespace
