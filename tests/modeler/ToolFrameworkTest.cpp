// The tool life cycle, the tool values and the dispatch of tool events.
#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// A line tool: mode 0 repeats through its own starter; each click finishes with a line.
struct LineTool {
    // Counts each run of the starter, the first start and the restarts alike, so 2 means one
    // restart.
    int starts = 0;
    // The mode that StartTool gets. The starter ignores its own ToolMode argument, so a test that
    // wants another mode must set this field before it calls the starter.
    ToolMode mode = ToolMode::Repeat;
    bool abortOnClick = false;
    // Kept as a member because the lambda passes it on to StartTool as the command to repeat. It
    // captures this, so a copied or moved LineTool would carry a starter that still works on the
    // old object.
    ToolRepeatFn starter;

    LineTool() {
        starter = [this](GKernova& modeler, ToolMode) {
            ++starts;
            modeler.View().StartTool(mode, starter);
            modeler.View().SetToolEventCallback([this](GKernova& m, const InputPoint&, int, ToolClick) {
                // Only raises the flag: the line is still handed to FinishWithObject below, and it
                // is the end of the tool that reacts to the abort.
                if (abortOnClick)
                    gAbortRequested.store(1);
                m.FinishWithObject(std::make_unique<GLine>(gOrigin, gUnitX, "made"));
            });
            // Each entry gives lock, label, value kind and value in that order: Length starts
            // unlocked at 10.0, Angle unlocked at 0.0.
            modeler.View().SetToolValues(ToolValues::Make({{0, "Length", 1, 10.0}, {0, "Angle", -1, 0.0}}));
            modeler.View().ShowPrompt("point");
        };
    }
};

// A click ends the tool through FinishWithObject, and the end runs the starter again. That run
// sets Length to 10.0 and unlocked once more, so finding 25.0 and the lock afterwards shows that
// the user's entries win over the starter's defaults.
TEST(ToolLifeCycle, RepeatingToolRestartsWithTheSameValuesAndLocks) {
    GKernova model;
    LineTool tool;
    tool.starter(model, ToolMode::Repeat);
    model.View().CurrentToolValues().lock[0] = 1;
    model.View().CurrentToolValues().value[0] = 25.0;
    // A copy on purpose: CurrentToolValues gives access to the live values, and a reference would
    // compare the restarted state with itself.
    const ToolValues before = model.View().CurrentToolValues();

    model.View().CallToolCallback(1, ToolClick::New);
    EXPECT_EQ(tool.starts, 2) << "restarted at once";
    EXPECT_NE(model.LiveRoot()->FindByName("made"), nullptr);
    EXPECT_EQ(model.View().CurrentToolValues().lock, before.lock);
    EXPECT_EQ(model.View().CurrentToolValues().value, before.value);
    EXPECT_TRUE(model.View().IsToolRunning());
    EXPECT_EQ(model.View().ClickCount(), 0);
}

// The click raises the abort flag before it finishes, so the end must skip the restart: starts
// stays at 1 instead of going to 2.
TEST(ToolLifeCycle, AbortedToolNeitherRestartsNorKeepsItsRepeat) {
    GKernova model;
    LineTool tool;
    tool.abortOnClick = true;
    tool.starter(model, ToolMode::Repeat);
    model.View().CallToolCallback(1, ToolClick::New);
    EXPECT_EQ(tool.starts, 1);
    EXPECT_EQ(gAbortRequested.load(), 0) << "the end clears the flag";
    // No repeat command is left behind: a later end of the same mode-0 state restarts nothing.
    model.View().EndTool();
    EXPECT_EQ(tool.starts, 1);
}

TEST(ToolLifeCycle, ModeOneToolEndsWithFourEmptyFields) {
    GKernova model;
    LineTool tool;
    tool.mode = ToolMode::ThenSelect;
    tool.starter(model, ToolMode::ThenSelect);
    // Makes sure there are values to lose; otherwise the empty fields below could simply be the
    // state from before the start.
    ASSERT_TRUE(model.View().HasToolValues());
    model.View().EndTool();
    EXPECT_EQ(tool.starts, 1);
    const ToolValues& values = model.View().CurrentToolValues();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values.lock[i], 0);
        EXPECT_TRUE(values.label[i].empty());
        EXPECT_EQ(values.valueKind[i], -1);
        // An empty field holds 1e8 and not 0, so code that reads a value must not take 0 for
        // "nothing entered".
        EXPECT_EQ(values.value[i], 1e8);
    }
    EXPECT_FALSE(model.View().HasToolValues());
}

// Every piece of state is first moved away from its initial value, so that each expectation after
// BeginTool can only hold through the reset.
TEST(ToolLifeCycle, BeginToolResetsTheToolState) {
    ProgramOptionsScope options;
    gProgramOptions.show_command = true;
    SilentDevice device;
    GKernova model;
    model.View().AttachDevice(&device);
    LineTool tool;
    tool.starter(model, ToolMode::Repeat);
    model.View().SetReferencePoint(GeoVec3{1, 2, 3});
    model.View().SetCatchFactor(3.0);
    model.View().CountClick();
    // Confirms that a prompt is showing, without which the empty text checked after BeginTool
    // would prove nothing.
    EXPECT_EQ(device.GetPromptText(), "point");
    gAbortRequested.store(1);
    // BeginTool only prepares the state. It takes over the new mode, but unlike StartTool it
    // leaves no tool running.
    model.View().BeginTool(ToolMode::ThenPlane);
    EXPECT_EQ(model.View().CurrentToolMode(), ToolMode::ThenPlane);
    EXPECT_FALSE(model.View().IsToolRunning());
    EXPECT_EQ(model.View().ClickCount(), 0);
    EXPECT_EQ(model.View().TemplateHit().referencePoint, gUndefinedPoint);
    // With the factor of 3.0 gone, the catch radius is the device's plain pick radius again.
    EXPECT_EQ(model.View().CatchRadius(), device.GetPickRadius());
    EXPECT_EQ(device.GetPromptText(), "");
    EXPECT_EQ(gAbortRequested.load(), 0);
    EXPECT_FALSE(model.View().HasToolValues());
}

// Fields are numbered from 1, so number 1 is value[0]. The lock decides the direction: a free
// field takes the angle over in degrees, a locked one overrides the caller's angle in radians.
TEST(ToolValuesSync, AngleFieldsConvertBetweenDegreesAndRadians) {
    GKernova model;
    model.View().SetToolValues(ToolValues::Make(
        {{0, "Angle", -1, 0.0}, {1, "Fixed", -1, 90.0}, {0, "", -1, 0.0}, {0, "", -1, 0.0}}));
    double angle = 0.5;
    model.View().SyncAngleValue(1, angle);
    // Field 1 is free: 0.5 radians * 180 / pi = 28.64788975654116 degrees.
    EXPECT_EQ(model.View().CurrentToolValues().value[0], 28.64788975654116);
    model.View().SyncAngleValue(2, angle);
    // Field 2 is locked at 90 degrees, so the 0.5 passed in is replaced by pi / 2.
    EXPECT_DOUBLE_EQ(angle, 1.5707963267948966);
    const ToolValues before = model.View().CurrentToolValues();
    double untouched = 0.25;
    // There are four fields, so number 5 names none: neither the angle nor a stored value may
    // change.
    model.View().SyncAngleValue(5, untouched);
    EXPECT_EQ(untouched, 0.25);
    EXPECT_EQ(model.View().CurrentToolValues().value, before.value);
}

// Serves both as the counters that the callbacks raise and as the expected result of a row.
struct CallCounts {
    int first = 0;
    int second = 0;
};

TEST(CallToolCallback, ReachesTheCallbackInstalledLast) {
    struct Row {
        const char* name;
        std::function<void(GKernova&, CallCounts&)> install;
        CallCounts expected;
    };
    // The returned callback holds a reference to the counter, so the counter has to be alive
    // whenever the callback is called.
    const auto counting = [](int& count) {
        return [&count](GKernova&, const InputPoint&, int, ToolClick) { ++count; };
    };
    const Row rows[] = {
        {"the callback once",
         [&](GKernova& m, CallCounts& c) { m.View().SetToolEventCallback(counting(c.first)); },
         {1, 0}},
        {"a second callback replaces the first",
         [&](GKernova& m, CallCounts& c) {
             m.View().SetToolEventCallback(counting(c.first));
             m.View().SetToolEventCallback(counting(c.second));
         },
         {0, 1}},
        {"a cleared callback is not called",
         [&](GKernova& m, CallCounts& c) {
             m.View().SetToolEventCallback(counting(c.first));
             m.View().SetToolEventCallback(nullptr);
         },
         {0, 0}},
        {"after a reset none is installed",
         [&](GKernova& m, CallCounts& c) {
             m.View().SetToolEventCallback(counting(c.first));
             m.Reset();
         },
         {0, 0}},
        {"a new tool begins without the last one's",
         [&](GKernova& m, CallCounts& c) {
             m.View().SetToolEventCallback(counting(c.first));
             m.View().BeginTool(ToolMode::Repeat);
         },
         {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own model and counters, so no callback installed by one row can answer
        // for the next.
        GKernova model;
        CallCounts counts;
        row.install(model, counts);
        // In the last three rows no callback is installed at this point, and the call must then do
        // nothing.
        model.View().CallToolCallback(1, ToolClick::New);
        EXPECT_EQ(counts.first, row.expected.first);
        EXPECT_EQ(counts.second, row.expected.second);
    }
}

TEST(CallToolCallback, PassesClickAndReplayUnchanged) {
    GKernova model;
    // Click number and replay start at values the call below does not send, so a callback that is
    // never reached fails the test.
    int click = 0;
    ToolClick replay = ToolClick::New;
    model.View().SetToolEventCallback([&](GKernova&, const InputPoint&, int n, ToolClick r) {
        click = n;
        replay = r;
    });
    model.View().CountClick();
    model.View().CountClick();
    model.View().CallToolCallback(model.View().ClickCount(), ToolClick::Replay);
    EXPECT_EQ(click, 2);
    EXPECT_EQ(replay, ToolClick::Replay);
}

// The group's x axis is the model's y and its y axis the model's -x. The model point (10, 0)
// therefore has the local coordinates 10*0 + 0*1 = 0 and 10*(-1) + 0*0 = -10.
TEST(CallToolCallback, OpenRotatedGroupGetsThePointInItsFrame) {
    SilentDevice device;
    GKernova model;
    model.View().AttachDevice(&device);
    GeoAxes turned; // 90 degrees about z
    turned.xAxis = gUnitY;
    turned.yAxis = GeoVec3{-1, 0, 0};
    model.BeginChange();
    auto* plane =
        static_cast<GPlane*>(model.AddObjectToList(model.LiveRoot(), std::make_unique<GPlane>(turned, "P")));
    ASSERT_NE(plane, nullptr);
    model.SetActivePlane(plane);
    // The conversion depends on the open group, so the test stops here if activating the plane did
    // not open it.
    ASSERT_EQ(model.OpenGroup(), plane);
    GeoVec3 received = gUndefinedPoint;
    model.View().SetToolEventCallback(
        [&](GKernova&, const InputPoint& input, int, ToolClick) { received = input.position; });
    model.View().PickAt(10, 0);
    model.View().CallToolCallback(1, ToolClick::New);
    EXPECT_NEAR(received.x, 0.0, 1e-9);
    EXPECT_NEAR(received.y, -10.0, 1e-9);
}

} // namespace

namespace {

// The tool's reference objects never outlive their objects: deleting one or stepping back in
// the history leaves no pointer to it.
TEST(ToolReferences, AreDroppedWhenTheirObjectLeaves) {
    GKernova model;
    model.BeginChange();
    GObject* first = model.AddObject(std::make_unique<GLine>(gOrigin, gUnitX, "first"));
    // Starts a second history step, so that the Undo below takes the second line away again.
    model.BeginChange();
    GObject* second = model.AddObject(std::make_unique<GLine>(gOrigin, gUnitY, "second"));
    model.View().SetFirstReference(first);
    model.View().SetSecondReference(second);
    model.DiscardObject(first);
    EXPECT_EQ(model.View().TemplateHit().excludedFirst, nullptr);
    // Deleting one object clears only the reference to that object; the other one stays.
    EXPECT_EQ(model.View().TemplateHit().excludedSecond, second);
    model.Undo();
    EXPECT_EQ(model.View().TemplateHit().excludedSecond, nullptr);
    // The input point names its reference by id, where 0 means none, and it must be cleared along
    // with the pointer.
    EXPECT_EQ(model.View().GetInputPoint().secondReferenceId, 0u);
}

} // namespace

namespace {

// A container whose value dialog confirms the values it is given, with the first one fixed.
class ConfirmingModel : public GKernova {
public:
    bool confirm = true;
    // Writes into the values before it answers, so they are changed even when the entry is
    // cancelled; only the return value tells the caller whether to use them.
    bool PromptValues(ToolValues& values) override {
        values.lock[0] = 1;
        values.value[0] = -4.0;
        return confirm;
    }
};

TEST(PromptToolValues, ReplaysTheCurrentClickWithTheStoredValues) {
    ConfirmingModel model;
    model.View().StartToolWithoutRepeat(ToolMode::Repeat);
    // The kind 0 makes Count a whole number, which is why the -4.0 from the dialog arrives in the
    // callback as 4.0.
    model.View().SetToolValues(ToolValues::Make({{0, "Count", 0, 1.0}}));
    int click = 0;
    ToolClick replay = ToolClick::New;
    double seen = 0.0;
    model.View().SetToolEventCallback([&](GKernova&, const InputPoint& input, int n, ToolClick r) {
        click = n;
        replay = r;
        seen = input.values.value[0];
    });
    // One click is counted by hand. The replay must pass this 1 on and not raise it to 2, since it
    // repeats a click and adds none.
    model.View().CountClick();
    model.View().PromptToolValues(0, 0);
    EXPECT_EQ(click, 1) << "the click count is passed unchanged";
    EXPECT_EQ(replay, ToolClick::Replay);
    EXPECT_EQ(seen, 4.0) << "a whole number is stored rounded and without sign";
    EXPECT_EQ(model.View().ClickCount(), 1);

    model.confirm = false;
    // Back to 0, so that the 1 left by the confirmed entry cannot hide whether a new event came.
    click = 0;
    model.View().PromptToolValues(0, 0);
    EXPECT_EQ(click, 0) << "a cancelled entry sends no event";
}

TEST(ToolLifeCycle, BeginToolAfterEndToolDrawsTheOverlayOnce) {
    SilentDevice device;
    GKernova model;
    model.View().AttachDevice(&device);
    LineTool tool;
    tool.mode = ToolMode::ThenSelect;
    tool.starter(model, ToolMode::ThenSelect);
    model.View().EndTool();
    // The end has drawn the overlay and notes it in this bit, which lets the next BeginTool skip
    // its own drawing.
    EXPECT_NE(model.View().ToolFlags() & 0x01, 0);
    model.View().Redraw(); // the view asks for a full redraw: the overlay is to be drawn anew
    ASSERT_EQ(model.View().ModelerFlags() & GKernova::kOverlayDrawn, 0);
    model.View().BeginTool(ToolMode::ThenSelect);
    EXPECT_EQ(model.View().ModelerFlags() & GKernova::kOverlayDrawn, 0) << "the end drew it already";
    // No EndTool came in between this time, so this begin has to draw the overlay itself.
    model.View().BeginTool(ToolMode::ThenSelect);
    EXPECT_NE(model.View().ModelerFlags() & GKernova::kOverlayDrawn, 0);
}

TEST(ToolPreview, OverlayCallsThePreviewWithThePlanePoint) {
    SilentDevice device;
    GKernova model;
    model.View().AttachDevice(&device);
    model.View().StartToolWithoutRepeat(ToolMode::Repeat);
    int previews = 0;
    GDevice* seenDevice = nullptr;
    model.View().SetToolPreviewCallback([&](GKernova&, const InputPoint&, GDevice* d) {
        ++previews;
        seenDevice = d;
    });
    model.View().DrawToolOverlay();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(seenDevice, &device);
    // Clearing the callback must also be safe to draw with: the second overlay runs without a
    // preview, and the count stays at 1.
    model.View().SetToolPreviewCallback(nullptr);
    model.View().DrawToolOverlay();
    EXPECT_EQ(previews, 1);
}

} // namespace

namespace {

// Keys reach the running tool's key callback only: a repeating tool that ends keeps its own
// across the restart (Tab still mirrors a fixed angle before the next click), while another
// tool begins without it.
TEST(ToolKeys, ReachTheRunningToolOnly) {
    GKernova model;
    LineTool tool;
    tool.starter(model, ToolMode::Repeat);
    int keys = 0;
    // Installed from outside after the start. The starter sets no key callback, so the key that
    // arrives after the restart proves that this one was kept.
    model.View().SetToolKeyCallback([&keys](GKernova&, int, const InputPoint&, GDevice*) { ++keys; });
    model.View().CallToolCallback(1, ToolClick::New); // a line: the tool ends and starts again
    ASSERT_EQ(tool.starts, 2);
    EXPECT_TRUE(model.View().DispatchToolKey(9));
    EXPECT_EQ(keys, 1);
    model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    // The result tells whether a callback took the key; with none installed it is false, and the
    // caller can use the key otherwise.
    EXPECT_FALSE(model.View().DispatchToolKey(9));
    EXPECT_EQ(keys, 1) << "the line tool's key callback left with it";
}

} // namespace
