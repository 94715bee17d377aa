// Two views of one drawing, each with its own controller: each picks and hovers by itself, and
// what one view shows only for itself does not make the other draw its kept model again; what the
// drawing itself shows (the selection) does. A change in one drawing leaves the views of another
// alone.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/GLine.h"
#include "modeler/GKernova.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// A drawing with two lines, 50 apart, shown in two views on devices whose model frame is the
// identity (view = model); both views run the select tool.
class TwoViews : public ::testing::Test {
protected:
    TwoViews() : second(model.AddView()) {
        model.View().AttachDevice(&firstDevice);
        second.AttachDevice(&secondDevice);
        for (GDevice* device : {static_cast<GDevice*>(&firstDevice), static_cast<GDevice*>(&secondDevice)})
            device->SetPickSize(10.0);
        for (GViewController* view : {&first(), &second}) {
            GViewActivation active(*view);
            model.StartSelectTool(ToolMode::ThenSelect);
        }
        model.BeginChange();
        lower = model.AddObject(std::make_unique<GLine>(P(0, 0), P(100, 0), "lower"));
        upper = model.AddObject(std::make_unique<GLine>(P(0, 50), P(100, 50), "upper"));
        model.ModelBox(); // the cached boxes the pick culls with
    }

    GViewController& first() { return model.View(); }

    // The draw modes the objects show while the view is current (while it draws).
    std::pair<GDrawMode, GDrawMode> ModesIn(GViewController& view) {
        GViewActivation active(view);
        return {lower->DrawMode(), upper->DrawMode()};
    }

    SilentDevice firstDevice;
    SilentDevice secondDevice;
    GKernova model;
    GViewController& second;
    GObject* lower = nullptr;
    GObject* upper = nullptr;
};

TEST_F(TwoViews, EachDeviceIsHostedByItsOwnController) {
    EXPECT_EQ(firstDevice.GetModeler(), &first());
    EXPECT_EQ(secondDevice.GetModeler(), &second);
    EXPECT_EQ(first().Device(), &firstDevice);
    EXPECT_EQ(second.Device(), &secondDevice);
    EXPECT_EQ(model.ViewCount(), 2u);
}

TEST_F(TwoViews, EachViewPicksAndHoversByItself) {
    firstDevice.GetModeler()->OnViewMouseMove(P(50, 1), 0, false);
    secondDevice.GetModeler()->OnViewMouseMove(P(50, 49), 0, false);

    ASSERT_FALSE(first().HitList().empty());
    ASSERT_FALSE(second.HitList().empty());
    EXPECT_EQ(first().HitList().front().hitObject, lower);
    EXPECT_EQ(second.HitList().front().hitObject, upper);
    EXPECT_TRUE(GeoVec3Equal(first().LastCursor(), P(50, 1)));
    EXPECT_TRUE(GeoVec3Equal(second.LastCursor(), P(50, 49)));
    // Each view draws its own hover and not the other's.
    EXPECT_EQ(ModesIn(first()), std::make_pair(GDrawMode::DRAW_BOLD, GDrawMode::DRAW_NORMAL));
    EXPECT_EQ(ModesIn(second), std::make_pair(GDrawMode::DRAW_NORMAL, GDrawMode::DRAW_BOLD));

    // The second view leaves its line; the first keeps its pick and its hover.
    secondDevice.GetModeler()->OnViewMouseMove(P(50, 200), 0, false);
    EXPECT_EQ(second.HitList().front().hitObject, nullptr);
    EXPECT_EQ(first().HitList().front().hitObject, lower);
    EXPECT_EQ(ModesIn(first()), std::make_pair(GDrawMode::DRAW_BOLD, GDrawMode::DRAW_NORMAL));
    EXPECT_EQ(ModesIn(second), std::make_pair(GDrawMode::DRAW_NORMAL, GDrawMode::DRAW_NORMAL));
}

TEST_F(TwoViews, OneViewsHoverLeavesTheOthersKeptImageCurrent) {
    firstDevice.GetModeler()->OnViewMouseMove(P(50, 200), 0, false);
    secondDevice.GetModeler()->OnViewMouseMove(P(50, 200), 0, false);
    const GViewModelKey secondBefore = secondDevice.GetModeler()->ViewModelKey();
    for (const GeoVec3& cursor : {P(50, 1), P(50, 49), P(50, 200), P(10, 0)}) {
        SCOPED_TRACE(cursor.y);
        firstDevice.GetModeler()->OnViewMouseMove(cursor, 0, false);
        // Emphasis of the model's own (the hovered plane, the selection) cleared by the view.
        firstDevice.GetModeler()->ClearHoverEmphasis();
        EXPECT_EQ(secondDevice.GetModeler()->ViewModelKey(), secondBefore);
    }
}

TEST_F(TwoViews, ASelectionMadeInOneViewRenewsTheKeysOfBoth) {
    const GViewModelKey firstBefore = first().ViewModelKey();
    const GViewModelKey secondBefore = second.ViewModelKey();
    {
        GViewActivation active(first());
        model.SelectObject(lower, 1);
    }
    EXPECT_NE(first().ViewModelKey(), firstBefore);
    EXPECT_NE(second.ViewModelKey(), secondBefore);
}

// A tool started on the second view's controller while the first is current runs in the second
// view only: its clicks reach it with the second view as the document's current one, and the
// first view goes on selecting.
TEST_F(TwoViews, AToolStartedOnOneViewRunsInThatViewOnly) {
    ASSERT_EQ(&model.View(), &first());
    std::vector<std::pair<const GViewController*, GeoVec3>> clicks;
    second.StartToolWithoutRepeat(ToolMode::Repeat);
    second.SetToolEventCallback([&clicks](GKernova& m, const InputPoint& input, int, ToolClick) {
        clicks.emplace_back(&m.View(), input.position);
    });
    EXPECT_TRUE(second.IsToolRunning());
    EXPECT_FALSE(first().IsToolRunning());
    EXPECT_EQ(&model.View(), &first()) << "starting the tool leaves the current view as it was";

    secondDevice.GetModeler()->OnViewLeftDown(P(50, 49), 0);
    secondDevice.GetModeler()->OnViewLeftUp(P(50, 49), 0);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, &second);
    EXPECT_TRUE(GeoVec3Equal(clicks[0].second, P(50, 50))) << "snapped onto the upper line";

    firstDevice.GetModeler()->OnViewLeftDown(P(50, 1), 0);
    firstDevice.GetModeler()->OnViewLeftUp(P(50, 1), 0);
    EXPECT_EQ(clicks.size(), 1u) << "the first view's click is no click of the tool";
    EXPECT_TRUE(model.IsSelected(lower));

    second.EndToolWithMode(ToolMode::ThenSelect);
    EXPECT_FALSE(second.IsToolRunning()) << "the select tool follows in the second view";
}

TEST(ViewController, AChangeOfOneDrawingLeavesTheKeysOfAnotherDrawingsViews) {
    SilentDevice device;
    GKernova shown;
    shown.View().AttachDevice(&device);
    GKernova other;
    other.BeginChange();
    GObject* line = other.AddObject(std::make_unique<GLine>(P(0, 0), P(100, 0), "line"));

    const GViewModelKey before = shown.View().ViewModelKey();
    const GViewModelKey otherBefore = other.View().ViewModelKey();
    {
        // What the other drawing's view does to its selection, with that drawing active.
        GKernovaActivation active(other);
        other.SelectObject(line, 1);
        other.ClearSelection();
    }
    EXPECT_NE(other.View().ViewModelKey(), otherBefore);
    EXPECT_EQ(shown.View().ViewModelKey(), before);
}

// A view that goes away takes its hover with it: the objects it hovered are drawn normally in
// the other view, and its device has no host left.
TEST_F(TwoViews, ARemovedViewLeavesNoHoverBehind) {
    secondDevice.GetModeler()->OnViewMouseMove(P(50, 49), 0, false);
    {
        GViewActivation active(second);
        EXPECT_EQ(upper->DrawMode(), GDrawMode::DRAW_BOLD);
    }
    model.RemoveView(second);
    EXPECT_EQ(secondDevice.GetModeler(), nullptr);
    EXPECT_EQ(model.ViewCount(), 1u);
    EXPECT_EQ(upper->DrawMode(), GDrawMode::DRAW_NORMAL);
}

} // namespace
