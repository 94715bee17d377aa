// Mouse and keyboard handling through the headless driver: clicks with modifiers, rubber bands,
// planes, the Delete key and the arrow keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Clicks, drags and presses keys on a drawing of three lines and checks the selection, the
// surviving objects and their end points. The fixture starts the select tool, so clicks and bands
// change the selection, and Delete and the arrow keys then act on it. Tests that change or delete
// objects note the id first and look the object up again, because the old pointer may no longer be
// the live object. The last test replaces the tool's reaction with a callback that records what a
// press and release deliver.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// Three horizontal lines 100 apart: A at y 0, B at y 100, C at y 200, each from x 0 to 50.
class MouseKeyboard : public ::testing::Test {
protected:
    MouseKeyboard() {
        for (const char* name : {"A", "B", "C"}) {
            model.BeginChange();
            // The number of lines added so far gives the height: 0 for A, 100 for B and 200 for C.
            const double y = 100.0 * static_cast<double>(lines.size());
            lines.push_back(model.AddObject(std::make_unique<GLine>(P(0, y), P(50, y), name)));
        }
        model.ModelBox();
        model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    }
    // Sorts by address, so comparisons ignore the order of selecting; the expected lists must go
    // through Sorted too, unless they hold at most one object.
    std::vector<GObject*> Selected() {
        std::vector<GObject*> objects;
        for (GObject* object = model.FirstSelected(); object; object = model.NextSelected())
            objects.push_back(object);
        std::sort(objects.begin(), objects.end());
        return objects;
    }
    std::vector<GObject*> Sorted(std::vector<GObject*> objects) {
        std::sort(objects.begin(), objects.end());
        return objects;
    }

    GKernova model;
    // Must follow the model: the driver's destructor still uses the model's view to restore the
    // previous device.
    HeadlessDriver driver{model};
    std::vector<GObject*> lines;
};

TEST_F(MouseKeyboard, ClicksSelectAddAndToggleByModifier) {
    GObject* a = lines[0];
    GObject* b = lines[1];
    GObject* c = lines[2];
    struct Step {
        const char* what;
        double y;
        int modifiers;
        std::vector<GObject*> expected;
    };
    const Step steps[] = {
        {"plain click on A", 0, 0, {a}},
        {"plain click on B replaces A", 100, 0, {b}},
        {"Shift adds C", 200, HeadlessDriver::kShift, {b, c}},
        {"Ctrl toggles B off", 100, HeadlessDriver::kCtrl, {c}},
        {"Ctrl toggles B on", 100, HeadlessDriver::kCtrl, {b, c}},
        {"Shift+Ctrl toggles C off", 200, HeadlessDriver::kShift | HeadlessDriver::kCtrl, {b}},
        {"Shift on a selected object keeps it", 100, HeadlessDriver::kShift, {b}},
    };
    // The steps build on each other and nothing is cleared in between. After B alone, Shift on C
    // gives B and C, Ctrl on B leaves C, and so on; a step moved elsewhere would need another
    // expectation.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        driver.Click(25, step.y, step.modifiers);
        EXPECT_EQ(Selected(), Sorted(step.expected));
    }
}

TEST_F(MouseKeyboard, RubberBandSelectsTheSameInEitherDirection) {
    struct Band {
        const char* what;
        double x0, y0, x1, y1;
    };
    for (const Band band :
         {Band{"left to right", -20, -20, 80, 150}, Band{"right to left", 80, 150, -20, -20},
          Band{"upwards from the right", 80, -20, -20, 150}}) {
        SCOPED_TRACE(band.what);
        // Starts each band from nothing, so a result cannot be left over from the band before.
        model.ClearSelection();
        driver.Drag(band.x0, band.y0, band.x1, band.y1);
        // The band covers x -20 to 80 and y -20 to 150, which holds A and B completely and leaves
        // out C at y 200.
        EXPECT_EQ(Selected(), Sorted({lines[0], lines[1]}));
    }
}

TEST_F(MouseKeyboard, RubberBandWithoutModifiersOverNothingEmptiesTheSelection) {
    driver.Click(25, 0);
    driver.Click(25, 100, HeadlessDriver::kShift);
    ASSERT_EQ(Selected().size(), 2u);
    // The band lies well away from the lines, so it catches nothing.
    driver.Drag(-300, -300, -200, -250);
    EXPECT_TRUE(Selected().empty());
    // With Shift the same band keeps the selection.
    driver.Click(25, 200);
    driver.Drag(-300, -300, -200, -250, HeadlessDriver::kShift);
    EXPECT_EQ(Selected(), std::vector<GObject*>{lines[2]});
}

TEST_F(MouseKeyboard, DeleteWithoutSelectionDeletesTheObjectUnderTheCursorOnly) {
    // The id is noted before the key, since the line's pointer must not be used once the line is
    // deleted.
    const uint64_t id = lines[1]->GetId();
    driver.Key(kKeyDelete, 25, 100);
    EXPECT_EQ(model.FindObjectById(id), nullptr);
    EXPECT_NE(model.FindObjectById(lines[0]->GetId()), nullptr);
    // Nothing but the base plane (or nothing) under the cursor: the root and the base plane stay.
    driver.Key(kKeyDelete, -3000, -3000);
    // 1000 lies far above the highest line at y 200, so again no line is near.
    driver.Key(kKeyDelete, 0, 0 + 1000);
    ASSERT_NE(model.LiveRoot(), nullptr);
    EXPECT_EQ(model.FindObjectById(4369), model.BasePlane());
    EXPECT_NE(model.BasePlane(), nullptr);
}

TEST_F(MouseKeyboard, DeleteRefusesTheBasePlaneEvenWhenItIsPicked) {
    // Counted beforehand, so that the loss of any child of the root would show, not just that of
    // the base plane.
    const size_t before = static_cast<size_t>(model.LiveRoot()->ChildCount());
    model.View().ResetInput();
    // Called directly after the reset, without a cursor move, so no line has been picked in
    // between.
    model.View().DeleteObjectAtPoint();
    EXPECT_EQ(model.FindObjectById(4369), model.BasePlane());
    EXPECT_EQ(static_cast<size_t>(model.LiveRoot()->ChildCount()), before);
}

TEST_F(MouseKeyboard, DeleteWithASelectionDeletesTheSelection) {
    driver.Click(25, 200);
    const uint64_t selected = lines[2]->GetId();
    // The cursor rests on A while C is selected: the selection takes precedence and A must
    // survive.
    driver.Key(kKeyDelete, 25, 0);
    EXPECT_EQ(model.FindObjectById(selected), nullptr);
    EXPECT_NE(model.FindObjectById(lines[0]->GetId()), nullptr);
}

TEST_F(MouseKeyboard, ArrowKeysMoveTheSelectedHandlesOnly) {
    struct Case {
        const char* what;
        bool band; // A's start alone by a rubber band, else all of A by a click
        GeoVec3 start, end;
    };
    for (const Case c :
         {Case{"all of A", false, P(2, 0), P(52, 0)}, Case{"A's start alone", true, P(2, 0), P(50, 0)}}) {
        SCOPED_TRACE(c.what);
        // The grid of 2 sets the step of the arrow key, so A's ends go from x 0 and 50 to 2 and
        // 52. The small band around the origin catches only the start, which gives 2 and 50.
        driver.View().SetGrid(2.0, 0, 0);
        if (c.band)
            driver.Drag(-10, -10, 10, 10);
        else
            driver.Click(25, 0);
        const uint64_t id = lines[0]->GetId();
        // The cursor rests on A's end: the key still moves what is selected.
        driver.Key(kKeyRight, 50, 0);
        // Looked up by id after the move instead of through lines[0], which may be stale by then.
        auto* line = GObjectAs<GLine>(model.FindObjectById(id));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(GeoVec3Equal(line->StartPoint(), c.start));
        EXPECT_TRUE(GeoVec3Equal(line->EndPoint(), c.end));
        // Brings A back to its first position for the second case; the pointer in lines is then
        // refreshed, as the undo may have put another object in place.
        model.Undo();
        lines[0] = model.FindObjectById(id);
    }
}

TEST_F(MouseKeyboard, ArrowKeyWithoutGridMovesTheSelectionByOne) {
    driver.View().SetGrid(0.0, 0, 0);
    driver.Click(25, 0);
    const uint64_t id = lines[0]->GetId();
    driver.Key(kKeyRight, 25, 0);
    // The second key relies on the line still being selected after the first. Without a grid each
    // key moves by 1, so right and up together shift both ends by (1, 1).
    driver.Key(kKeyUp, 25, 0);
    auto* line = GObjectAs<GLine>(model.FindObjectById(id));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(GeoVec3Equal(line->StartPoint(), P(1, 1)));
    EXPECT_TRUE(GeoVec3Equal(line->EndPoint(), P(51, 1)));
}

} // namespace

namespace {

struct RecordedClick {
    int click = 0;
    GeoVec3 position;
    GeoVec3 direction;
};

TEST(MouseKeyboardTool, ReleaseHandsThePressPointAndTheDragDirectionToTheTool) {
    GKernova model;
    // The pick size is given explicitly because the drag below is measured against it.
    HeadlessDriver driver(model, 10.0);
    std::vector<RecordedClick> clicks;
    model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    model.View().SetToolEventCallback([&clicks](GKernova&, const InputPoint& input, int click, ToolClick) {
        clicks.push_back({click, input.position, input.direction});
        return 1;
    });
    driver.Click(100, 50);
    // Released three pick sizes to the right and up of the press.
    driver.Drag(200, 50, 200 + 18, 50 + 24);
    // Stops the test if a click is missing, since both entries are read by index below.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].click, 1);
    EXPECT_TRUE(GeoVec3Equal(clicks[0].position, P(100, 50)));
    // Press and release at the same point give no direction, so it stays the zero vector.
    EXPECT_TRUE(GeoVec3Equal(clicks[0].direction, GeoVec3{}));
    EXPECT_EQ(clicks[1].click, 2);
    // The tool gets the point of the press, not of the release at (218, 74).
    EXPECT_TRUE(GeoVec3Equal(clicks[1].position, P(200, 50)));
    // The drag covers (18, 24), a length of 30; divided by it the direction is (0.6, 0.8).
    EXPECT_TRUE(GeoVec3Equal(clicks[1].direction, GeoVec3{0.6, 0.8, 0.0}));
}

} // namespace
