// Dragging in the select tool through the headless driver: moves of an object, of its end and
// of the selection, the rotate and scale sub-modes, typed values and typed points that finish
// a drag, and the undo step a drag leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/GLine.h"
#include "model/GRoot.h"
#include "model/ToolTexts.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Plays mouse and key input through a driver into a model of parallel lines, then reads back line
// ends, selected ids, undo count and view state. Most tests share one fixture, and cases that run
// in a loop share one model, so a case undoes its change before the next one starts. Value and
// point dialogs are answered by fields of the model, which have to be set before the input that
// opens the dialog. The last test builds its own model and records what a tool callback receives.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// A container whose value and coordinate dialogs answer what the test put in.
class AnsweringModel : public GKernova {
public:
    bool acceptValues = true;
    double typedValue1 = 0.0;
    double typedValue2 = 0.0;
    bool acceptPoint = true;
    GeoVec3 typedPoint;
    int valueDialogs = 0;

    // Both values are written and locked even when the answer is a refusal, so a test with
    // acceptValues false also shows whether the caller ignores what was filled in.
    bool PromptValues(ToolValues& values) override {
        ++valueDialogs;
        values.lock[0] = 1;
        values.lock[1] = 1;
        values.value[0] = typedValue1;
        values.value[1] = typedValue2;
        return acceptValues;
    }
    // On a refusal the point is left as the caller passed it.
    bool PromptPoint(GeoVec3& point) override {
        if (acceptPoint)
            point = typedPoint;
        return acceptPoint;
    }
};

// Three horizontal lines 100 apart: A at y 0, B at y 100, C at y 200, each from x 0 to 50;
// the select tool runs.
class Dragging : public ::testing::Test {
protected:
    // The height comes from the number of ids stored so far, so y must be computed before
    // push_back: 0, 100, then 200. Each line is added after its own BeginChange.
    Dragging() {
        for (const char* name : {"A", "B", "C"}) {
            model.BeginChange();
            const double y = 100.0 * static_cast<double>(ids.size());
            ids.push_back(model.AddObject(std::make_unique<GLine>(P(0, y), P(50, y), name))->GetId());
        }
        model.ModelBox();
        model.StartSelectTool(ToolMode::ThenSelect);
    }
    // Looks the line up by id on each call, so no test keeps a pointer across a drag or an undo.
    // The result may be null, which ExpectLine checks.
    GLine* Line(size_t index) { return GObjectAs<GLine>(model.FindObjectById(ids[index])); }
    void ExpectLine(size_t index, const GeoVec3& start, const GeoVec3& end) {
        GLine* line = Line(index);
        // A fatal assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(GeoVec3Equal(line->StartPoint(), start))
            << line->StartPoint().x << ", " << line->StartPoint().y;
        EXPECT_TRUE(GeoVec3Equal(line->EndPoint(), end)) << line->EndPoint().x << ", " << line->EndPoint().y;
    }
    // The ids keep the order of the selection walk, so comparing two results also compares the
    // order.
    std::vector<uint64_t> SelectedIds() {
        std::vector<uint64_t> selected;
        for (GObject* object = model.FirstSelected(); object; object = model.NextSelected())
            selected.push_back(object->GetId());
        return selected;
    }

    AnsweringModel model;
    // Built from model, so it has to be declared after it.
    HeadlessDriver driver{model};
    std::vector<uint64_t> ids;
};

TEST_F(Dragging, MovesTheObjectItsEndOrTheSelection) {
    struct Case {
        const char* what;
        bool selectAB; // A and B selected before the drag
        GeoVec3 press, release;
        // B's end is not listed: the check derives it as bStart + (50, 0). C is expected to stay
        // put in each case.
        GeoVec3 aStart, aEnd, bStart;
    };
    // The expected ends are the old ones plus release minus press. In the first case (45, 30) -
    // (25, 0) = (20, 30), so A runs from (20, 30) to (70, 30). In the second only the grabbed end
    // moves; in the third the offset (0, -40) also takes B from y 100 to 60.
    const Case cases[] = {
        {"an unselected line by its middle", false, P(25, 0), P(45, 30), P(20, 30), P(70, 30), P(0, 100)},
        {"an unselected line by its end", false, P(50, 0), P(70, -30), P(0, 0), P(70, -30), P(0, 100)},
        {"a selected line takes the selection along", true, P(25, 0), P(25, -40), P(0, -40), P(50, -40),
         P(0, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.ClearSelection();
        if (c.selectAB) {
            driver.Click(25, 0);
            driver.Click(25, 100, HeadlessDriver::kShift);
        }
        // Taken after the preparing clicks, so that only the drag itself is compared.
        const std::vector<uint64_t> before = SelectedIds();
        const uint32_t undos = model.UndoCount();
        driver.Drag(c.press.x, c.press.y, c.release.x, c.release.y);
        ExpectLine(0, c.aStart, c.aEnd);
        ExpectLine(1, c.bStart, c.bStart + P(50, 0));
        ExpectLine(2, P(0, 200), P(50, 200));
        EXPECT_EQ(SelectedIds(), before) << "a drag is no click: the selection stays";
        EXPECT_FALSE(model.View().IsDragging());
        EXPECT_EQ(model.View().DraggedObject(), nullptr);
        // The whole drag is one step back.
        EXPECT_EQ(model.UndoCount(), undos + 1);
        // Must bring back both lines, also when the selection moved together, and gives the next
        // case its starting geometry.
        model.Undo();
        ExpectLine(0, P(0, 0), P(50, 0));
        ExpectLine(1, P(0, 100), P(50, 100));
    }
}

TEST_F(Dragging, APressGivesTheDraggedPointItsReferenceForThePressOnly) {
    struct Case {
        const char* what;
        GeoVec3 press;
        bool hasPoint;
        GeoVec3 point;     // the fixed end the dragged point snaps relative to
        GeoVec3 direction; // or the direction it snaps along
    };
    const Case cases[] = {
        {"the end point: the start is the reference", P(50, 0), true, P(0, 0), GeoVec3{}},
        {"the start point: the end is the reference", P(0, 0), true, P(50, 0), GeoVec3{}},
        {"the middle: the line's direction", P(25, 0), false, gUndefinedPoint, gUnitX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.Press(c.press.x, c.press.y);
        // Read while the button is still down, because the reference is gone after the release.
        const PickHit& context = model.View().TemplateHit();
        EXPECT_EQ(GeoVec3IsValid(context.referencePoint), c.hasPoint);
        if (c.hasPoint) {
            EXPECT_TRUE(GeoVec3Equal(context.referencePoint, c.point));
        }
        // Either sign passes, as a line's direction may be reported from either end. In the two
        // end point cases a default vector is expected.
        EXPECT_TRUE(GeoVec3Equal(context.referenceDirection, c.direction) ||
                    GeoVec3Equal(context.referenceDirection, -c.direction));
        driver.Release(c.press.x, c.press.y);
        EXPECT_FALSE(GeoVec3IsValid(model.View().TemplateHit().referencePoint))
            << "later picks snap freely again";
        EXPECT_TRUE(GeoVec3Equal(model.View().TemplateHit().referenceDirection, GeoVec3{}));
    }
}

TEST_F(Dragging, TheSelectToolShowsTheMoveWhileDragging) {
    driver.Press(25, 0);
    driver.DragTo(40, 45);
    EXPECT_TRUE(model.View().IsDragging());
    // The tool values hold the offset from the press at (25, 0): 40 - 25 = 15 and 45 - 0 = 45.
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[0], 15.0);
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[1], 45.0);
    driver.Release(40, 45);
    ExpectLine(0, P(15, 45), P(65, 45));
}

TEST_F(Dragging, RotateAndScaleSubModesTurnAndScaleAboutTheBasePoint) {
    // The selected A is turned or scaled about (0, 0): by a drag from its end to the release, by
    // a press on A with a typed (fixed) value, or by a right click with the value typed then.
    enum class How { Drag, TypedPress, RightClick };
    struct Case {
        const char* what;
        GDragMode subMode;
        How how;
        double value;
        GeoVec3 release;
        GeoVec3 end;
    };
    // For a drag the grabbed end starts at (50, 0), 50 from the base point, so a release at (100,
    // 0) gives factor 2 and one at (25, 0) gives 0.5. With typed values the release only says
    // where the click falls; factor 3 takes the end to (150, 0), and -2 counts as 2 and gives
    // (100, 0).
    const Case cases[] = {
        {"dragged a quarter turn", GDragMode::Rotate, How::Drag, 0.0, P(0, 50), P(0, 50)},
        {"dragged to twice the size", GDragMode::Scale, How::Drag, 0.0, P(100, 0), P(100, 0)},
        {"dragged to half the size", GDragMode::Scale, How::Drag, 0.0, P(25, 0), P(25, 0)},
        {"typed 90 degrees", GDragMode::Rotate, How::TypedPress, 90.0, P(25, 0), P(0, 50)},
        {"typed factor 3", GDragMode::Scale, How::TypedPress, 3.0, P(25, 0), P(150, 0)},
        {"right click, -90 degrees", GDragMode::Rotate, How::RightClick, -90.0, P(300, 300), P(0, -50)},
        {"right click, a negative factor scales by its size", GDragMode::Scale, How::RightClick, -2.0,
         P(300, 300), P(100, 0)},
        {"right click, a zero angle changes nothing", GDragMode::Rotate, How::RightClick, 0.0, P(300, 300),
         P(50, 0)},
        {"right click, a factor of one changes nothing", GDragMode::Scale, How::RightClick, 1.0, P(300, 300),
         P(50, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the tool afresh, since the cases share one model and view.
        model.StartSelectTool(ToolMode::ThenSelect);
        driver.Click(25, 0);
        model.View().SetDragSubMode(c.subMode);
        // With A selected and the sub-mode set, the base point leaves the drag pending before any
        // further press.
        model.View().SetDragBasePoint(P(0, 0));
        EXPECT_TRUE(model.View().IsDragPending());
        const uint32_t undos = model.UndoCount();
        switch (c.how) {
        case How::Drag:
            driver.Drag(50, 0, c.release.x, c.release.y);
            break;
        case How::TypedPress: {
            ToolValues values = model.View().CurrentToolValues();
            // The lock marks the value as fixed, so a plain click on A is enough to apply it.
            values.lock[0] = 1;
            values.value[0] = c.value;
            model.View().SetToolValues(values);
            driver.Click(c.release.x, c.release.y);
            break;
        }
        case How::RightClick:
            // Has to be set before the right click, which opens the dialog that reads it.
            model.typedValue1 = c.value;
            driver.RightClick(c.release.x, c.release.y);
            break;
        }
        ExpectLine(0, P(0, 0), c.end);
        ExpectLine(1, P(0, 100), P(50, 100));
        // A case that expects the end still at (50, 0) must leave no undo step. Undo is then
        // skipped, as it would take back an older change, such as the adding of a line.
        const bool changed = !GeoVec3Equal(c.end, P(50, 0));
        EXPECT_EQ(model.UndoCount(), undos + (changed ? 1u : 0u)) << "one step, or none for no change";
        if (changed)
            model.Undo();
        ExpectLine(0, P(0, 0), P(50, 0));
    }
}

// The typed offset counts from where the line stood at the press, not from the cursor: after moves
// to (45, 50) and (48, 60), values 10 and 20 still put A at (10, 20) to (60, 20).
TEST_F(Dragging, TypedValuesFinishTheDragFromItsStart) {
    model.typedValue1 = 10.0;
    model.typedValue2 = 20.0;
    driver.Press(25, 0);
    driver.DragTo(45, 50);
    driver.DragTo(48, 60);
    // Sent straight to the view while the press is still held, with no release before it.
    model.View().OnViewRightDown(P(48, 60), 0);
    EXPECT_EQ(model.valueDialogs, 1);
    EXPECT_FALSE(model.View().IsDragging());
    ExpectLine(0, P(10, 20), P(60, 20));
    EXPECT_TRUE(SelectedIds().empty());
    model.Undo();
    ExpectLine(0, P(0, 0), P(50, 0));
}

TEST_F(Dragging, RefusedValuesCancelTheToolOrEndThePress) {
    model.acceptValues = false;
    // In the select tool a refused entry during a drag ends it where the cursor is.
    driver.Press(25, 0);
    driver.DragTo(45, 40);
    model.View().OnViewRightDown(P(45, 40), 0);
    EXPECT_FALSE(model.View().IsDragging());
    EXPECT_EQ(model.View().DraggedObject(), nullptr);
    // The cursor offset (45, 40) - (25, 0) = (20, 40) stands. The zeros that PromptValues filled
    // in would have put the line back at its start.
    ExpectLine(0, P(20, 40), P(70, 40));
    // A running tool is cancelled for the select tool.
    int clicks = 0;
    model.View().StartToolWithoutRepeat(ToolMode::Repeat);
    model.View().SetToolEventCallback([&clicks](GKernova&, const InputPoint&, int, ToolClick) {
        ++clicks;
        return 1;
    });
    // Without this the later check that no tool runs could pass for a tool that never started.
    ASSERT_TRUE(model.View().IsToolRunning());
    driver.RightClick(300, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(model.View().IsToolRunning());
    // The label of the first value serves as the sign that the select tool is back.
    EXPECT_EQ(model.View().CurrentToolValues().label[0], gTextNumericMovex.Text());
}

TEST_F(Dragging, ATypedPointFinishesTheDragAsOneStep) {
    model.typedPoint = P(60, 70);
    const uint32_t undos = model.UndoCount();
    driver.Press(25, 0);
    driver.DragTo(45, 40);
    model.View().PromptCoordinates(45, 40);
    EXPECT_FALSE(model.View().IsDragging());
    // The typed point takes the place of the cursor as the target of the grabbed point: (60, 70) -
    // (25, 0) = (35, 70), added to both ends.
    ExpectLine(0, P(35, 70), P(85, 70));
    EXPECT_TRUE(SelectedIds().empty());
    EXPECT_EQ(model.UndoCount(), undos + 1);
    model.Undo();
    ExpectLine(0, P(0, 0), P(50, 0));
}

TEST_F(Dragging, ARefusedPointEndsTheDragWhereTheCursorIs) {
    model.acceptPoint = false;
    driver.Press(25, 0);
    driver.DragTo(45, 40);
    model.View().PromptCoordinates(45, 40);
    EXPECT_FALSE(model.View().IsDragging());
    EXPECT_EQ(model.View().DraggedObject(), nullptr);
    // The line stays at the cursor offset (20, 40), and the refused dialog does not move it back.
    ExpectLine(0, P(20, 40), P(70, 40));
}

} // namespace

namespace {

// What the tool callback was given in one call, kept so that it can be checked after the input.
struct Click {
    int click = 0;
    GeoVec3 position;
    bool hasSegment = false;
};

TEST(CoordinateEntry, ATypedPointIsTheToolsNextClickWithoutACurve) {
    AnsweringModel model;
    HeadlessDriver driver(model);
    model.BeginChange();
    model.AddObject(std::make_unique<GLine>(P(0, 0), P(100, 0), "L"));
    model.ModelBox();
    std::vector<Click> clicks;
    model.View().StartToolWithoutRepeat(ToolMode::Repeat);
    model.View().SetToolEventCallback(
        [&clicks](GKernova&, const InputPoint& input, int click, ToolClick replay) {
            // Checked inside the callback, so it covers the clicked point as well as the typed
            // one.
            EXPECT_EQ(replay, ToolClick::New);
            clicks.push_back({click, input.position, input.segment.IsValid()});
            return 1;
        });
    driver.Click(40, 0);
    // Set after the first click and before Enter, which asks for the point.
    model.typedPoint = P(7, 8);
    // Enter on the line: the typed point still carries no curve.
    driver.Key(kKeyEnter, 60, 0);
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0].hasSegment);
    EXPECT_EQ(clicks[1].click, 2);
    EXPECT_TRUE(GeoVec3Equal(clicks[1].position, P(7, 8)));
    EXPECT_FALSE(clicks[1].hasSegment);

    // Refused, the tool is cancelled and the select tool runs.
    model.acceptPoint = false;
    model.View().PromptCoordinates(60, 0);
    // A refusal must not reach the callback as a click, so the count stays at two.
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(model.View().ToolEventHandler());
    EXPECT_FALSE(model.View().IsToolRunning());
    EXPECT_EQ(model.View().CurrentToolValues().label[0], gTextNumericMovex.Text());
}

} // namespace
