// What a press puts up until its release: the tool-mode press overlay with its snap of the drag
// to the pressed curve's tangent or normal, the rubber band of the select tool, and the press
// that takes a line of the hover list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/GLine.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Presses, drags and releases the mouse through a headless driver and checks what the view draws
// and reports while the button is down and after it goes up. The fixture holds one horizontal line
// and two callbacks: one stores each click the tool receives, the other counts preview draws.
// Tests that look at an overlay call DrawToolOverlay themselves, between the drag and the release
// or after it, and then read the stored clicks, the count or the recorded screen polylines.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

struct RecordedClick {
    int16_t dragSnapState = 0;
    uint64_t objectId = 0;
    GeoVec3 position;
};

// One line from (0, 0) to (100, 0) and a tool that records its clicks.
class PressOverlay : public ::testing::Test {
protected:
    PressOverlay() {
        model.BeginChange();
        line = model.AddObject(std::make_unique<GLine>(P(0, 0), P(100, 0), "L"))->GetId();
        model.ModelBox();
        model.View().StartToolWithoutRepeat(ToolMode::Repeat);
        // The callback keeps only the fields the tests compare. It writes to the fixture's own
        // members through this, so it must not be called once the fixture is gone.
        model.View().SetToolEventCallback([this](GKernova&, const InputPoint& input, int, ToolClick) {
            clicks.push_back({input.dragSnapState, input.objectId, input.position});
            return 1;
        });
        model.View().SetToolPreviewCallback([this](GKernova&, const InputPoint&, GDevice*) { ++previews; });
    }

    // Declared before the driver, whose initializer takes it: members are built in declaration
    // order.
    GKernova model;
    HeadlessDriver driver{model};
    uint64_t line = 0;
    std::vector<RecordedClick> clicks;
    int previews = 0;
};

TEST_F(PressOverlay, ADragAlongOrAcrossThePressedCurveSnapsByTheCurveMode) {
    struct Case {
        const char* what;
        // Bit 1 allows the tangent and bit 2 the normal, so 3 allows both and 0 neither.
        int curveMode;
        GeoVec3 to;
        // The state the click must carry: 1 for the tangent, 2 for the normal, 0 for no snap.
        int16_t expected;
    };
    // Angles count from the press at (50, 0): this drag is (35, 15), about 23 degrees off the
    // line, and the next is (5, 40), about 83 degrees.
    const GeoVec3 along = P(85, 15);  // within 45 degrees of the line
    const GeoVec3 across = P(55, 40); // beyond 45 degrees
    // The last case moves (15, 5), about 18 degrees off the line, so the direction alone would
    // snap in tangent mode; the drag is too short for it.
    const Case cases[] = {
        {"tangent mode, along", 1, along, 1},
        {"tangent mode, across", 1, across, 0},
        {"perpendicular mode, across", 2, across, 2},
        {"perpendicular mode, along", 2, along, 0},
        {"both modes, along", 3, along, 1},
        {"both modes, across", 3, across, 2},
        {"no mode", 0, along, 0},
        {"tangent mode, within two pick sizes", 1, P(65, 5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so clicks of the previous case would break the count of one
        // below.
        clicks.clear();
        model.View().SetReferenceCurveMode(c.curveMode);
        driver.Press(50, 0);
        driver.DragTo(c.to.x, c.to.y);
        model.View().DrawToolOverlay();
        driver.Release(c.to.x, c.to.y);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].dragSnapState, c.expected);
        // The release lies up to 40 units off the line, yet the click still names the curve that
        // was pressed.
        EXPECT_EQ(clicks[0].objectId, line);
        EXPECT_EQ(model.View().TemplateHit().dragSnapState, 0) << "the snap lasts for one click";
    }
}

TEST_F(PressOverlay, StandsInForThePreviewUntilTheRelease) {
    struct Case {
        const char* what;
        bool releasedOutside; // the button went up outside the view: the next move ends the press
    };
    for (const Case c : {Case{"released in the view", false}, Case{"released outside", true}}) {
        SCOPED_TRACE(c.what);
        driver.Press(200, 200);
        driver.DragTo(220, 230);
        // Zeroed after the drag, so that the counts belong to the two explicit draws alone: 0
        // while the press is held, 1 once it has ended.
        previews = 0;
        model.View().DrawToolOverlay();
        EXPECT_EQ(previews, 0);
        if (c.releasedOutside)
            driver.MoveTo(230, 240);
        else
            driver.Release(220, 230);
        model.View().DrawToolOverlay();
        EXPECT_EQ(previews, 1);
    }
}

TEST_F(PressOverlay, ThePressTakesTheChosenLineOfTheHoverList) {
    model.BeginChange();
    // Crosses the first line at (50, 0), so both lines are near the cursor when it hovers at (50,
    // 3).
    const uint64_t crossing = model.AddObject(std::make_unique<GLine>(P(50, -50), P(50, 50), "V"))->GetId();
    model.ModelBox();
    model.View().SetReferenceCurveMode(0);
    // The line of the hover list that names an object, by the object.
    const auto lineOf = [this](uint64_t id) {
        int index = -1;
        for (const PickHit& hit : model.View().HitList()) {
            // A hit without text takes no line in the list, so it must not advance the index.
            if (hit.infoText.empty())
                continue;
            ++index;
            // A hit with a second object names a pair. It still takes up an index but is no match
            // for a single object.
            if (hit.hitObject && hit.hitObject->GetId() == id && !hit.secondObject)
                return index;
        }
        return -1;
    };
    struct Case {
        const char* what;
        uint64_t chosen; // 0: no line chosen
    };
    for (const Case c :
         {Case{"the crossing line", crossing}, Case{"the first line", line}, Case{"no line", 0}}) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        driver.MoveTo(50, 3);
        model.View().ShowHoverList();
        ASSERT_TRUE(model.View().Hover().hasLines);
        const int index = c.chosen != 0 ? lineOf(c.chosen) : -1;
        // A failed lookup also gives -1, which Select would take as the case without a chosen
        // line.
        ASSERT_TRUE(c.chosen == 0 || index >= 0);
        model.View().Hover().Select(index);
        // Picking stands still while the list is shown, wherever the mouse goes.
        driver.MoveTo(300, 300);
        // The press is at (52, 4), far from the last move, so the object can only come from the
        // chosen line. With none chosen the click names no object and keeps exactly this position.
        model.View().OnViewLeftDown(P(52, 4), 0);
        model.View().OnViewLeftUp(P(52, 4), 0);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].objectId, c.chosen);
        if (c.chosen == 0) {
            EXPECT_TRUE(GeoVec3Equal(clicks[0].position, P(52, 4)));
        }
        EXPECT_FALSE(model.View().Hover().hasLines);
    }
}

TEST(RubberBand, IsDrawnFromThePressToTheCursorUntilTheRelease) {
    GKernova model;
    HeadlessDriver driver(model);
    model.StartSelectTool(ToolMode::ThenSelect);
    driver.Press(80, 150);
    driver.DragTo(-20, -20);
    // Drops whatever the press and the drag have drawn, so that one polyline is the overlay's
    // alone.
    driver.View().screenPolylines.clear();
    model.View().DrawToolOverlay();
    // Closed outline in drawing order: the press, the corner with the cursor's x and the press's
    // y, the cursor, the opposite corner, and the press again.
    const std::vector<GeoVec3> expected = {P(80, 150), P(-20, 150), P(-20, -20), P(80, -20), P(80, 150)};
    ASSERT_EQ(driver.View().screenPolylines.size(), 1u);
    const std::vector<GeoVec3>& band = driver.View().screenPolylines.front();
    ASSERT_EQ(band.size(), expected.size());
    for (size_t i = 0; i < band.size(); ++i)
        EXPECT_TRUE(GeoVec3Equal(band[i], expected[i])) << "corner " << i;
    driver.Release(-20, -20);
    driver.View().screenPolylines.clear();
    model.View().DrawToolOverlay();
    EXPECT_TRUE(driver.View().screenPolylines.empty());
}

} // namespace
