// The clone tool driven through the container's mouse and keys.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/GRasterDevice.h"
#include "model/GRefPos.h"
#include "shapes/GClone.h"
#include "shapes/GRect.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/FormToolTestSupport.h"
#include "tools/CloneTool.h"
#include "tools/ToolCommands.h"

namespace {

// A 20 x 10 rectangle with its lower left corner at the origin, picked on its bottom edge.
struct CloneScene {
    FormSession session;
    GObject* rect = nullptr;
    // Kept beside the pointer because an undo can remove the rectangle; the id can still be looked
    // up then and gives null.
    uint64_t rectId = 0;

    // Leaves the tool ready to place: the first click picks the source, the second sets the
    // reference point at (0, 0). From here on a click puts a clone with that reference at the
    // cursor.
    CloneScene() {
        rect = AddToModel(session.model,
                          GRect(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}, "source").CloneWithNewId(false));
        rectId = rect->GetId();
        // An ASSERT cannot be used here, because it returns a value-less statement that a
        // constructor does not allow.
        EXPECT_TRUE(StartToolCommand(session.model, 1122));
        session.driver.Click(10, 0);
        session.driver.Click(0, 0);
    }
};

TEST(CloneTool, ClonesFromOneReferenceShareOneReferencePositionOfTheSource) {
    CloneScene scene;
    scene.session.driver.Click(50, 0);
    std::vector<GClone*> clones = FindAll<GClone>(scene.session.model);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(clones[0]->SourceId(), scene.rectId);
    EXPECT_VEC_NEAR(clones[0]->GetPlacement().origin, (GeoVec3{50, 0, 0}), 1e-12);
    // The clone is moved by 50 in x, so (60, 5) corresponds to the source's centre (10, 5).
    EXPECT_TRUE(clones[0]->GetRegion().ContainsPoint(GeoVec3{60, 5, 0})) << "the source's outline, moved";

    // No new pick or reference click is needed; the tool goes on placing from the same source.
    scene.session.driver.Click(80, 0);
    clones = FindAll<GClone>(scene.session.model);
    ASSERT_EQ(clones.size(), 2u);
    const GRefPosList* positions = scene.session.model.FindObjectById(scene.rectId)->RefPositions();
    ASSERT_NE(positions, nullptr);
    // Two clones, but one entry: the second adds its key to the existing reference position
    // instead of creating another at the same place.
    ASSERT_EQ(positions->Count(), 1u);
    EXPECT_VEC_NEAR(positions->Entries()[0].position, (GeoVec3{0, 0, 0}), 1e-12);
    EXPECT_TRUE(positions->Entries()[0].HasId(clones[0]->AnchorKey()));
    EXPECT_TRUE(positions->Entries()[0].HasId(clones[1]->AnchorKey()));
}

// The mirror keys work in screen directions, so which of the clone's own axes flips depends on the
// angle reached by Tab: x at 0 degrees, y after a quarter turn.
TEST(CloneTool, TabTurnsByQuartersAndTheArrowsMirrorAsTheScreenShows) {
    CloneScene scene;
    const std::shared_ptr<CloneRun> run = scene.session.model.View().ToolState<CloneRun>();
    ASSERT_NE(run, nullptr);
    scene.session.driver.Key(kKeyLeft, 40, 40);
    EXPECT_TRUE(run->flipX) << "at 0 degrees left-right is the clone's x";
    EXPECT_FALSE(run->flipY);
    scene.session.driver.Key(kKeyTab, 40, 40);
    EXPECT_NEAR(run->angle, std::acos(-1.0) / 2.0, 1e-12);
    scene.session.driver.Key(kKeyLeft, 40, 40);
    EXPECT_TRUE(run->flipY) << "after a quarter turn left-right is the clone's y";
    // Together with the first Tab this makes four quarter turns, and the angle has to come back to
    // 0 rather than stand at a full turn.
    for (int i = 0; i < 3; ++i)
        scene.session.driver.Key(kKeyTab, 40, 40);
    EXPECT_NEAR(run->angle, 0.0, 1e-12);
}

TEST(CloneTool, ASourceUndoneMeanwhilePlacesNothing) {
    CloneScene scene;
    // Takes back the adding of the rectangle while the tool is still holding it as its source.
    scene.session.model.Undo();
    ASSERT_EQ(scene.session.model.FindObjectById(scene.rectId), nullptr);
    // Read after the undo, so that the undo itself does not enter the comparison.
    const uint32_t undos = scene.session.model.UndoCount();
    scene.session.driver.Click(50, 0);
    EXPECT_TRUE(FindAll<GClone>(scene.session.model).empty());
    EXPECT_EQ(scene.session.model.UndoCount(), undos);
}

} // namespace
