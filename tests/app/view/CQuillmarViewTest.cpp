// The drawing view on Qt's offscreen platform: Qt's buttons, modifiers, keys and wheel turned
// into the model's input codes, the click rules of the buttons, the wheel zoom about the
// cursor, and the prompts the view's dialogs answer for the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/GGDIDevice.h"
#include "app/document/CDialogArea.h"
#include "app/document/CDialogCoordinates.h"
#include "app/document/CDialogGetValue.h"
#include "app/document/CDialogSelectSnap.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "drafting/text/GTTText.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GImage.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "model/GRasterDevice.h"
#include "model/GRoot.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernovaImageHost.h"
#include "platform/ScriptedServices.h"
#include "tests/app/AreaReportAnswer.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/UiLanguageScope.h"
#include "tools/ToolCommands.h"

namespace {

// A closed rectangle 0..100 x 0..50 as one path.
GPath* AddRectangle(GKernova& model) {
    const GeoSeg edges[] = {GeoSegMakeLineXY(0, 0, 100, 0), GeoSegMakeLineXY(100, 0, 100, 50),
                            GeoSegMakeLineXY(100, 50, 0, 50), GeoSegMakeLineXY(0, 50, 0, 0)};
    model.BeginChange();
    return static_cast<GPath*>(
        model.AddObject(std::make_unique<GPath>(std::span<const GeoSeg>(edges), "Rechteck")));
}

void Type(QLineEdit* edit, const char* text) {
    edit->selectAll();
    edit->insert(QString::fromUtf8(text));
}

// The view of a document holding the rectangle, 400 x 300 pixels, shown; its dialogs answered
// by the runner's script, the pointer where the test puts it.
class DrawingViewTest : public testing::Test {
protected:
    static constexpr QPoint kPointer{200, 150};

    DrawingViewTest() {
        rectangle = AddRectangle(document);
        document.SetModified(false);
        document.StartSelectTool(ToolMode::ThenSelect);
        view = std::make_unique<CQuillmarView>(document, ViewServices{&messages, &runner, &cursor});
        view->resize(400, 300);
        view->show();
        QApplication::processEvents();
        cursor.position = view->mapToGlobal(kPointer);
    }

    GGDIDevice& Device() { return view->Device(); }

    void Send(QEvent& event) { QApplication::sendEvent(view.get(), &event); }
    void Move(const QPoint& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                          buttons, modifiers);
        Send(event);
    }
    void Press(const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(view->mapToGlobal(at)), button,
                          held | button, modifiers);
        Send(event);
    }
    void Release(const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), QPointF(view->mapToGlobal(at)), button,
                          Qt::NoButton, modifiers);
        Send(event);
    }
    void Key(QEvent::Type type, int key, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        Send(event);
    }
    void Wheel(const QPoint& at, int delta) {
        QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        Send(event);
    }

    // The running tool of a test: its clicks are recorded.
    void StartRecordingTool(const ToolValues& values) {
        document.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
        document.View().SetToolEventCallback([this](GKernova&, const InputPoint& input, int, ToolClick) {
            clicks.push_back(input.position);
            return 1;
        });
        document.View().SetToolValues(values);
    }

    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
    QuillmarDoc document{messages};
    GPath* rectangle = nullptr;
    std::unique_ptr<CQuillmarView> view;
    std::vector<GeoVec3> clicks;
};

} // namespace

TEST(DrawingViewInput, QtButtonsModifiersAndKeysBecomeTheModelsCodes) {
    EXPECT_EQ(ModelButtons(Qt::LeftButton), 1);
    EXPECT_EQ(ModelButtons(Qt::MiddleButton), 2);
    EXPECT_EQ(ModelButtons(Qt::RightButton), 4);
    EXPECT_EQ(ModelButtons(Qt::LeftButton | Qt::RightButton | Qt::BackButton), 5);
    EXPECT_EQ(ModelModifiers(Qt::ShiftModifier), 1);
    EXPECT_EQ(ModelModifiers(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(ModelModifiers(Qt::KeypadModifier | Qt::MetaModifier), 0);

    struct Case {
        int qtKey;
        int code;
    } keys[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},  {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},
        {Qt::Key_Plus, 43},   {Qt::Key_Left, 37},   {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},   {Qt::Key_Delete, 46}, {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},    {Qt::Key_A, 'A'},     {Qt::Key_Y, 'Y'},     {Qt::Key_5, '5'},
        {Qt::Key_F1, 0},      {Qt::Key_Minus, 0},
    };
    for (const Case& row : keys) {
        SCOPED_TRACE(row.qtKey);
        EXPECT_EQ(ModelKeyCode(row.qtKey), row.code);
    }
}

TEST(DrawingViewInput, AnEmptyModelIsFramedAsTheSheetWithItsMargin) {
    const GBox2 sheet = InitialViewBox(GBox2{});
    EXPECT_NEAR(sheet.xmin, -14.34, 1e-3);
    EXPECT_NEAR(sheet.xmax, 434.34, 1e-3);
    EXPECT_NEAR(sheet.ymin, -14.34, 1e-3);
    EXPECT_NEAR(sheet.ymax, 311.34, 1e-3);
    GBox2 model;
    model.xmin = 0.0f;
    model.xmax = 100.0f;
    model.ymin = 0.0f;
    model.ymax = 50.0f;
    const GBox2 framed = InitialViewBox(model);
    EXPECT_NEAR(framed.xmin, -3.0, 1e-4);
    EXPECT_NEAR(framed.ymax, 53.0, 1e-4);
}

TEST_F(DrawingViewTest, TheViewDrawsTheDocumentThroughItsDeviceAndLetsGoOfItAtTheEnd) {
    EXPECT_EQ(document.CurrentDevice(), &Device());
    EXPECT_EQ(document.DrawingView(), view.get());
    // The rectangle fills the width of the view up to its margins: its left edge is near the
    // left of the view, and it is drawn.
    int px = 0;
    int py = 0;
    Device().ModelToPixel(50.0, 0.0, px, py);
    EXPECT_GT(px, 150);
    EXPECT_LT(px, 250);
    const uint64_t frames = Device().FramesDrawn();
    document.Refresh(RefreshKind::Redraw, 0);
    EXPECT_GT(Device().FramesDrawn(), frames) << "a refresh draws the whole model again";

    view.reset();
    EXPECT_EQ(document.CurrentDevice(), nullptr);
    EXPECT_EQ(document.DrawingView(), nullptr);
    GeoVec3 point{1, 2, 3};
    EXPECT_FALSE(document.PromptPoint(point));
    EXPECT_EQ(runner.runs, 0);
}

// An arc of radius 100 about the origin, zoomed in to 1 pixel = 0.01 mm where it crosses the x
// axis. The arc's pixels are those that change when it is added. A line's pixels lie within half
// a pixel of it (the raster steps), so with the view's chords within half a pixel of the circle,
// no pixel centre lies more than a pixel off it. The arc's 0.1126 rad make chords of a whole
// pixel's tolerance bow out by 0.99 pixels across four chords, inside the view.
TEST_F(DrawingViewTest, AnArcZoomedInToAHundredthOfAMillimetreAPixelStaysOnItsCircle) {
    GBox2 box;
    box.xmin = 98.0f;
    box.xmax = 102.0f;
    box.ymin = -1.5f;
    box.ymax = 1.5f;
    Device().FitBox(box);
    const double unit = Device().UnitsPerPixel();
    ASSERT_NEAR(unit, 0.01, 1e-6);
    document.Refresh(RefreshKind::Redraw, 0);
    const QImage without = Device().BackBuffer().copy();
    const GeoSeg arc = GeoSegMakeArc(gOrigin, 100.0, -0.0563, 0.0563);
    document.BeginChange();
    document.AddObject(std::make_unique<GPath>(std::span<const GeoSeg>(&arc, 1), "Bogen"));
    document.Refresh(RefreshKind::Redraw, 0);
    ASSERT_NEAR(Device().UnitsPerPixel(), unit, 1e-12) << "adding the arc kept the zoom";
    const QImage& with = Device().BackBuffer();
    ASSERT_EQ(with.size(), without.size());
    int lit = 0;
    double largest = 0.0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++lit;
            // The pixel's centre: halfway between its corner and the next pixel's.
            double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
            Device().PixelToModel(x, y, x0, y0);
            Device().PixelToModel(x + 1, y + 1, x1, y1);
            largest =
                std::max(largest, std::fabs(std::hypot(0.5 * (x0 + x1), 0.5 * (y0 + y1)) - 100.0) / unit);
        }
    // A few rows near the x axis coincide with the rectangle's side at x = 100.
    EXPECT_GE(lit, with.height() - 10) << "the arc runs from the top of the view to its bottom";
    EXPECT_LE(largest, 1.0) << "pixels off the circle by " << largest;
}

TEST_F(DrawingViewTest, TheWheelZoomsAboutTheCursorByTenPercentANotchInTheDirectionOfTheOption) {
    struct Case {
        const char* why;
        int delta;
        bool invert;
        double factor;
    } cases[] = {
        {"a notch away from the user zooms out", 120, false, 1 / 1.1},
        {"a notch toward the user zooms in", -120, false, 1.1},
        {"invert_zoom turns the direction", 120, true, 1.1},
        {"two notches at once", -240, false, 1.21},
    };
    const bool invertBefore = gProgramOptions.invert_zoom;
    const QPoint at(123, 77);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        gProgramOptions.invert_zoom = row.invert;
        const double scale = Device().GetScale();
        double x0 = 0;
        double y0 = 0;
        Device().PixelToModel(at.x(), at.y(), x0, y0);
        const uint64_t frames = Device().FramesDrawn();
        Wheel(at, row.delta);
        EXPECT_NEAR(Device().GetScale() / scale, row.factor, 1e-9);
        double x1 = 0;
        double y1 = 0;
        Device().PixelToModel(at.x(), at.y(), x1, y1);
        EXPECT_NEAR(x1, x0, Device().UnitsPerPixel()) << "the point under the cursor keeps its pixel";
        EXPECT_NEAR(y1, y0, Device().UnitsPerPixel());
        EXPECT_GT(Device().FramesDrawn(), frames);
    }
    gProgramOptions.invert_zoom = invertBefore;
}

TEST_F(DrawingViewTest, ButtonsAndModifiersOfAMoveChooseTheViewsMode) {
    struct Case {
        const char* why;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        GViewMode mode;
        int modifierBits;
    } cases[] = {
        {"middle drag pans", Qt::MiddleButton, Qt::NoModifier, GViewMode::Pan, 0},
        {"Shift with the middle button rotates", Qt::MiddleButton, Qt::ShiftModifier, GViewMode::Rotate, 1},
        {"Ctrl with the middle button rotates", Qt::MiddleButton, Qt::ControlModifier, GViewMode::Rotate, 2},
        {"Ctrl+Alt left drag rotates", Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier,
         GViewMode::Rotate, 6},
        {"Ctrl+Alt without a button pans", Qt::NoButton, Qt::ControlModifier | Qt::AltModifier,
         GViewMode::Pan, 6},
        {"left and middle together rotate", Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier,
         GViewMode::Rotate, 0},
        {"a plain left drag is no view mode", Qt::LeftButton, Qt::NoModifier, GViewMode::None, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        Move(QPoint(100, 100), Qt::NoButton);
        Move(QPoint(104, 103), row.buttons, row.modifiers);
        EXPECT_EQ(Device().Mode(), row.mode);
        EXPECT_EQ(Device().GetModifierKeys(), row.modifierBits);
    }
}

TEST_F(DrawingViewTest, AMiddleClickChoosesTheRotationCentreAndWithAnotherButtonPans) {
    Move(kPointer, Qt::NoButton);
    Press(kPointer, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(Device().Mode(), GViewMode::RotationCentreChosen);
    EXPECT_EQ(view->ButtonsDown(), 2);
    // Released within 2 pixels: a click, the rotation ends there.
    Release(kPointer + QPoint(2, -2), Qt::MiddleButton);
    EXPECT_EQ(Device().Mode(), GViewMode::RotationEnded);
    EXPECT_EQ(view->ButtonsDown(), 0);

    Press(kPointer, Qt::MiddleButton, Qt::LeftButton);
    EXPECT_EQ(Device().Mode(), GViewMode::Pan);
    EXPECT_EQ(view->ButtonsDown(), 2);
    Release(kPointer, Qt::MiddleButton);
}

// Shift changes what a held middle button does without waiting for the next move.
TEST_F(DrawingViewTest, ShiftGoingDownOrUpSwitchesAMiddleDragBetweenPanAndRotationAtOnce) {
    Move(kPointer, Qt::NoButton);
    Press(kPointer, Qt::MiddleButton, Qt::NoButton);
    Move(kPointer + QPoint(5, 5), Qt::MiddleButton);
    ASSERT_EQ(Device().Mode(), GViewMode::Pan);
    // A modifier key's event carries the state before it; Qt's modifiers() then include the key
    // on its press and leave it out on its release.
    Key(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_EQ(Device().Mode(), GViewMode::Rotate);
    EXPECT_EQ(Device().GetModifierKeys(), 1);
    Key(QEvent::KeyRelease, Qt::Key_Shift, false, Qt::ShiftModifier);
    EXPECT_EQ(Device().Mode(), GViewMode::Pan);
    Release(kPointer + QPoint(5, 5), Qt::MiddleButton);
}

// A click that sets the rotation centre: the middle button alone, or the left button with exactly
// Ctrl+Alt, released within 2 pixels of the press. The input point under the pointer becomes the
// view's pivot, and the tool sees no click.
TEST_F(DrawingViewTest, AClickWithinTwoPixelsMovesThePivotToTheInputPointAndNothingElse) {
    struct Case {
        const char* why;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QPoint release; // from the press
        bool movesPivot;
    } cases[] = {
        {"middle click", Qt::MiddleButton, Qt::NoModifier, QPoint(2, 2), true},
        {"Ctrl+Alt left click", Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(-2, 1), true},
        {"Ctrl+Alt left press released 3 pixels away", Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier,
         QPoint(3, 0), false},
    };
    StartRecordingTool(ToolValues::Empty());
    const QPoint press(90, 210);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const GeoVec3 before{-500, -500, 0};
        Device().SetCursorPoint(before);
        // The keys go down after the last move: a move with Ctrl+Alt held would make the press
        // start a rotation instead.
        Move(press, Qt::NoButton);
        double x = 0;
        double y = 0;
        Device().PixelToModel(press.x(), press.y(), x, y);
        Press(press, row.button, Qt::NoButton, row.modifiers);
        Release(press + row.release, row.button, row.modifiers);
        const GeoVec3 pivot = Device().GetCursorPosition();
        if (row.movesPivot) {
            EXPECT_NEAR(pivot.x, x, Device().UnitsPerPixel());
            EXPECT_NEAR(pivot.y, y, Device().UnitsPerPixel());
        } else {
            EXPECT_TRUE(GeoVec3Equal(pivot, before));
        }
        EXPECT_TRUE(clicks.empty()) << "the tool sees no click";
        Move(press, Qt::NoButton);
    }
}

// The right button asks for the running tool's values; the dialog takes the button's release, so
// the view sees none: the next move without the button finishes the press.
TEST_F(DrawingViewTest, TheRightButtonOpensTheValuePromptAtThePointerAndAMoveEndsThePress) {
    StartRecordingTool(ToolValues::Make({{0, "Radius", 1, 5.0}, {0, "", 1, 0.0}, {0, "Angle", 1, 30.0}}));
    runner.script = [&](QDialog& dialog) {
        auto& values = dynamic_cast<CDialogGetValue&>(dialog);
        EXPECT_EQ(values.FieldCount(), 1) << "label 2 is empty: one field";
        EXPECT_EQ(values.pos(), cursor.position + QPoint(10, 10));
        Type(values.Control<QLineEdit>(ValueEditId(0)), "12");
        values.Control<QPushButton>(kDialogOkId)->click();
        return values.result();
    };
    Move(kPointer, Qt::NoButton);
    Press(kPointer, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(runner.runs, 1);
    EXPECT_EQ(document.View().CurrentToolValues().value[0], 12.0);
    EXPECT_EQ(document.View().CurrentToolValues().lock[0], 1);
    EXPECT_EQ(view->ButtonsDown(), 4);

    Move(kPointer + QPoint(5, 0), Qt::NoButton);
    EXPECT_EQ(view->ButtonsDown(), 0);
    EXPECT_EQ(Device().Mode(), GViewMode::None);
}

TEST_F(DrawingViewTest, EnterAsksForCoordinatesAtThePointerAndTheToolGetsThePointInThePlane) {
    const UiLanguageScope english(1);
    StartRecordingTool(ToolValues::Empty());
    runner.script = [&](QDialog& dialog) {
        auto& coordinates = dynamic_cast<CDialogCoordinates&>(dialog);
        EXPECT_EQ(coordinates.windowTitle().toStdString(), "Coordinates");
        EXPECT_EQ(coordinates.pos(), cursor.position + QPoint(10, 10));
        EXPECT_TRUE(coordinates.Control<QLineEdit>(kCoordinateZEditId)->isHidden());
        Type(coordinates.Control<QLineEdit>(kCoordinateXEditId), "7");
        Type(coordinates.Control<QLineEdit>(kCoordinateYEditId), "8");
        coordinates.Control<QPushButton>(kDialogOkId)->click();
        return coordinates.result();
    };
    Move(kPointer, Qt::NoButton);
    Key(QEvent::KeyPress, Qt::Key_Return);
    Key(QEvent::KeyRelease, Qt::Key_Return);
    ASSERT_EQ(runner.runs, 1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(GeoVec3Equal(clicks[0], GeoVec3(7, 8, 0)));

    // Escape gives way to the select tool: Enter then feeds no tool.
    Key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(document.View().ToolEventHandler());
    Key(QEvent::KeyPress, Qt::Key_Enter);
    EXPECT_EQ(runner.runs, 2);
    EXPECT_EQ(clicks.size(), 1u);
}

// A held arrow key repeats its press and, in Qt, its release: the moves of one hold are one undo
// step, taken when the key really goes up.
TEST_F(DrawingViewTest, ArrowKeysMoveTheSelectionByTheGridStepAsOneUndoStepPerHold) {
    document.SelectObject(rectangle, 1);
    ASSERT_TRUE(document.HasSelection());
    const uint32_t undoSteps = document.UndoCount();
    const double step = Device().GetGridSpacing() > 0.001 ? Device().GetGridSpacing() : 1.0;
    Key(QEvent::KeyPress, Qt::Key_Right);
    Key(QEvent::KeyRelease, Qt::Key_Right, true);
    Key(QEvent::KeyPress, Qt::Key_Right, true);
    Key(QEvent::KeyRelease, Qt::Key_Right);
    const GeoSeg moved = rectangle->GetContour();
    EXPECT_NEAR(moved.StartPoint().x, 2 * step, 1e-9);
    EXPECT_EQ(document.UndoCount(), undoSteps + 1);
    EXPECT_FALSE(Device().IsKeyMovePending());
    document.Undo();
    const std::vector<GPath*> paths = FindObjectsOf<GPath>(document.LiveRoot());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NEAR(paths[0]->GetContour().StartPoint().x, 0.0, 1e-9);
}

TEST_F(DrawingViewTest, DeleteRemovesTheSelection) {
    document.SelectObject(rectangle, 1);
    Key(QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_TRUE(FindObjectsOf<GPath>(document.LiveRoot()).empty());
}

TEST_F(DrawingViewTest, TheCandidateListOpensAtThePointerWithTheNamesInTheirOrder) {
    runner.script = [&](QDialog& dialog) {
        auto& list = dynamic_cast<CDialogSelectSnap&>(dialog);
        EXPECT_EQ(list.pos(), cursor.position + QPoint(10, 10));
        QListWidget* names = list.Control<QListWidget>(kCandidateListId);
        EXPECT_EQ(names->item(0)->text().toStdString(), "Ende \xC3\xA4");
        names->setCurrentRow(1);
        return list.result();
    };
    EXPECT_EQ(document.ChooseCandidate({"Ende \xC3\xA4", "Mitte"}), 1);
}

TEST_F(DrawingViewTest, TheAreaReportAddsTheCentroidAsOneUndoStepThatUndoTakesBack) {
    struct Case {
        const char* why;
        bool point;
        bool axes;
        bool close; // false: the report is cancelled
        size_t points;
        size_t groups;
    } cases[] = {
        {"Create Point", true, false, true, 1, 1},
        {"Create Point and Create Axis", true, true, true, 1, 1},
        {"nothing checked", false, false, true, 0, 0},
        {"cancelled with a box checked", true, false, false, 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        runner.script = [&](QDialog& dialog) {
            auto& area = dynamic_cast<CDialogArea&>(dialog);
            EXPECT_EQ(area.pos(), cursor.position + QPoint(10, 10));
            return AnswerAreaReport(area, row.point, row.axes, row.close);
        };
        const uint32_t undoSteps = document.UndoCount();
        document.ShowAreaReport(*rectangle);
        const std::vector<GPoint*> points = FindObjectsOf<GPoint>(document.LiveRoot());
        ASSERT_EQ(points.size(), row.points);
        if (row.points == 1) {
            EXPECT_TRUE(GeoVec3Equal(points[0]->GetPoint(), GeoVec3(50, 25, 0)));
            EXPECT_EQ(rectangle->Next(), points[0]->Parent()) << "the group follows the object";
        }
        EXPECT_EQ(document.UndoCount(), undoSteps + row.groups);
        if (row.groups == 0)
            continue;
        document.Undo();
        EXPECT_TRUE(FindObjectsOf<GPoint>(document.LiveRoot()).empty());
        // The live model was replaced: find the rectangle again.
        const std::vector<GPath*> paths = FindObjectsOf<GPath>(document.LiveRoot());
        ASSERT_EQ(paths.size(), 1u);
        rectangle = paths[0];
    }
}

// A right-click on an object asks for its property dialog, which the program does not have yet:
// the answer is "nothing changed", so the drawing gets no undo step, stays unmodified and keeps
// the object as it was.
TEST_F(DrawingViewTest, ARightClickOnAnObjectChangesNothing) {
    int px = 0;
    int py = 0;
    Device().ModelToPixel(0.0, 25.0, px, py);
    const QPoint onEdge(px, py);
    const uint32_t undoSteps = document.UndoCount();
    const uint64_t id = rectangle->GetId();
    Move(onEdge, Qt::NoButton);
    Press(onEdge, Qt::RightButton, Qt::NoButton);
    Release(onEdge, Qt::RightButton);
    Move(onEdge + QPoint(3, 0), Qt::NoButton);
    EXPECT_EQ(document.UndoCount(), undoSteps);
    EXPECT_TRUE(document.IsUnmodified());
    EXPECT_EQ(runner.runs, 0) << "no dialog stands for the missing property dialog";
    const std::vector<GPath*> paths = FindObjectsOf<GPath>(document.LiveRoot());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->GetId(), id) << "the object was not replaced by a copy";
}

// Pictures placed in a drawing with the insert command are drawn in its view: the pixel at the
// middle of a PNG or a JPEG picture of one colour shows that colour instead of the background.
TEST_F(DrawingViewTest, PlacedPicturesAreDrawnInTheView) {
    struct Case {
        const char* file;
        const char* format;
        QColor colour;
        double x; // where the picture's lower left corner is placed, y = 60
    };
    const Case cases[] = {
        {"red.png", "PNG", QColor(220, 20, 30), 0.0},
        {"blue.jpg", "JPEG", QColor(20, 40, 200), 160.0},
    };
    // Room for both pictures (141 x 71 each) above the rectangle.
    GBox2 box;
    box.xmin = -10.0f;
    box.xmax = 320.0f;
    box.ymin = -10.0f;
    box.ymax = 140.0f;
    Device().FitBox(box);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        QImage source(80, 40, QImage::Format_RGB32);
        source.fill(row.colour);
        const QString path = folder.filePath(QString::fromUtf8(row.file));
        ASSERT_TRUE(source.save(path, row.format));
        const uint32_t undoSteps = document.UndoCount();
        GKernovaInsertPicture(document, path.toStdString(), {});
        int cx = 0;
        int cy = 0;
        Device().ModelToPixel(row.x, 60.0, cx, cy);
        const QPoint click(cx, cy);
        Move(click, Qt::NoButton);
        Press(click, Qt::LeftButton, Qt::NoButton);
        Release(click, Qt::LeftButton);
        EXPECT_EQ(document.UndoCount(), undoSteps + 1);
        const GImage* picture = nullptr;
        for (const GImage* image : FindObjectsOf<GImage>(document.LiveRoot()))
            if (image->FileName() == path.toStdString())
                picture = image;
        ASSERT_NE(picture, nullptr);
        // Sized at its first draw: the picture's proportions (2 : 1) with the area 100 x 100.
        EXPECT_NEAR(picture->DisplayedLength(), 2.0 * picture->DisplayedWidth(), 1e-6);
        const GeoVec3 middle = GeoVec3Midpoint(picture->HandlePoints()[0], picture->HandlePoints()[2]);
        int px = 0;
        int py = 0;
        Device().ModelToPixel(middle.x, middle.y, px, py);
        ASSERT_TRUE(Device().BackBuffer().rect().contains(px, py));
        const QColor shown = Device().BackBuffer().pixelColor(px, py);
        EXPECT_NEAR(shown.red(), row.colour.red(), 8);
        EXPECT_NEAR(shown.green(), row.colour.green(), 8);
        EXPECT_NEAR(shown.blue(), row.colour.blue(), 8);
    }
}

TEST_F(DrawingViewTest, AClickOfTheAreaToolOnAnOutlineOpensTheAreaReportOfThatOutline) {
    std::vector<double> reportedAreas;
    runner.script = [&](QDialog& dialog) {
        auto& area = dynamic_cast<CDialogArea&>(dialog);
        reportedAreas.push_back(
            area.Control<QLineEdit>(static_cast<int>(AreaControl::Area))->text().toDouble());
        return AnswerAreaReport(area, false, false, false);
    };
    ASSERT_TRUE(StartToolCommand(document, 1138));
    int x = 0, y = 0;
    Device().ModelToPixel(0.0, 25.0, x, y); // the middle of the rectangle's left side
    const QPoint onOutline(x, y);
    Move(onOutline, Qt::NoButton);
    Press(onOutline, Qt::LeftButton, Qt::NoButton);
    Release(onOutline, Qt::LeftButton);
    EXPECT_EQ(reportedAreas, std::vector<double>{5000.0});
    Device().ModelToPixel(50.0, 25.0, x, y); // inside, away from the outline: no report
    Move(QPoint(x, y), Qt::NoButton);
    Press(QPoint(x, y), Qt::LeftButton, Qt::NoButton);
    Release(QPoint(x, y), Qt::LeftButton);
    EXPECT_EQ(reportedAreas.size(), 1u);
}

// ---- The model kept as an image -----------------------------------------------------------------

namespace {

// Lines and arcs in pens of their own (wide, dashed, coloured) that cross the rectangle and each
// other, so that what is drawn later covers what was drawn before.
void AddCrossingCurves(GKernova& model) {
    struct Curve {
        GeoSeg segment;
        GColour colour;
        int lineType;
        int widthIndex;
    };
    const Curve curves[] = {
        {GeoSegMakeLineXY(-5, -5, 105, 55), GColour(200, 0, 0, 1), 0, 6},
        {GeoSegMakeLineXY(-5, 55, 105, -5), GColour(0, 120, 0, 1), 2, 3},
        {GeoSegMakeLineXY(50, -5, 50, 55), GColour(0, 0, 220, 1), 3, 5},
        {GeoSegMakeArc(GeoVec3{30, 25, 0}, 18.0, 0.3, 5.0), GColour(160, 0, 160, 1), 0, 4},
        {GeoSegMakeArc(GeoVec3{70, 20, 0}, 12.0, -1.0, 2.5), GColour(0, 140, 140, 1), 4, 7},
    };
    for (const Curve& curve : curves) {
        model.BeginChange();
        GObject* path =
            model.AddObject(std::make_unique<GPath>(std::span<const GeoSeg>(&curve.segment, 1), "C"));
        path->SetColour(curve.colour);
        path->SetLineType(curve.lineType);
        path->SetLineWidth(curve.widthIndex);
    }
}

} // namespace

// The view of the rectangle with the grid shown, and the checks of frames drawn over the image.
class ModelImageTest : public DrawingViewTest {
protected:
    ModelImageTest() {
        Device().SetGrid(10.0, 1, 0);
        document.Refresh(RefreshKind::Redraw, 0);
    }

    QPoint PixelOf(double x, double y) {
        int px = 0;
        int py = 0;
        Device().ModelToPixel(x, y, px, py);
        return {px, py};
    }

    // The frame the view shows must be the frame that drawing everything afresh gives, pixel for
    // pixel. The full redraw leaves the view as it was (the same model, overlay and pointer).
    void ExpectSameAsFullRedraw(const char* when) {
        const QImage shown = Device().BackBuffer().copy();
        Device().InvalidateModelImage();
        document.View().Redraw();
        const QImage& full = Device().BackBuffer();
        ASSERT_EQ(shown.size(), full.size()) << when;
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << when << ": " << differing
                                << " pixels differ from a full redraw, the first at (" << first.x() << ", "
                                << first.y() << ")";
    }

    // A move that the model image serves: the model is not drawn again, unless where the object
    // under the pointer changed.
    void MoveOverTheImage(const QPoint& at, Qt::MouseButtons buttons, const char* when) {
        const uint64_t modelDrawn = Device().ModelImagesDrawn();
        const uint64_t frames = Device().FramesDrawn();
        Move(at, buttons);
        EXPECT_GT(Device().FramesDrawn(), frames) << when << ": the move drew a frame";
        if (Device().ModelImagesDrawn() != modelDrawn) {
            EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << when;
            EXPECT_NE(Device().ModelPartDrawn(), QRect(QPoint(0, 0), Device().ModelImage().size()))
                << when << ": the whole model was drawn again";
        }
    }
};

// The crossing curves over the rectangle.
class ModelImageViewTest : public ModelImageTest {
protected:
    ModelImageViewTest() {
        AddCrossingCurves(document);
        document.Refresh(RefreshKind::Redraw, 0);
    }
};

// The snap marker on an object and off it, the rubber band of a left drag and the preview of a
// running tool (a wide line and a marker following the pointer) are drawn over the model image;
// each frame is the full redraw's, so also the overlay of the move before is gone. Moving onto
// a solid object draws its highlight over the image; moving onto a dashed or dotted one draws the
// model again with the object highlighted in it; moving along an object or through empty space
// draws no model.
TEST_F(ModelImageViewTest, HoverRubberBandAndToolPreviewOverTheModelImageAreTheFullRedrawsPixels) {
    Move(PixelOf(20, 40), Qt::NoButton);
    ExpectSameAsFullRedraw("the first move");

    const QPoint onEdge = PixelOf(0, 25);
    Move(onEdge, Qt::NoButton);
    ExpectSameAsFullRedraw("onto the rectangle's edge, highlighted");
    MoveOverTheImage(onEdge + QPoint(0, 4), Qt::NoButton, "along the rectangle's edge");
    EXPECT_NE(Device().BackBuffer(), Device().ModelImage()) << "the snap marker is drawn over the model";
    ExpectSameAsFullRedraw("the snap marker moved along the edge");
    Move(onEdge + QPoint(30, -40), Qt::NoButton);
    MoveOverTheImage(onEdge + QPoint(34, -44), Qt::NoButton, "through empty space");
    ExpectSameAsFullRedraw("off the objects, the marker gone");
    Move(PixelOf(50, 40), Qt::NoButton);
    ExpectSameAsFullRedraw("onto the dotted line");

    const QPoint pressed = PixelOf(-2, 52);
    Move(pressed, Qt::NoButton);
    Press(pressed, Qt::LeftButton, Qt::NoButton);
    Move(pressed + QPoint(3, 3), Qt::LeftButton);
    // The pointer passes over the paths here, whose hover may draw the whole model (that of the
    // dashed ones, drawn in the model: a path draws beyond any box of its own): only the pixels
    // are judged.
    Move(PixelOf(60, 10), Qt::LeftButton);
    ExpectSameAsFullRedraw("the rubber band");
    Move(PixelOf(30, 30), Qt::LeftButton);
    ExpectSameAsFullRedraw("the smaller rubber band");
    Release(PixelOf(30, 30), Qt::LeftButton);

    StartRecordingTool(ToolValues::Empty());
    document.View().SetToolPreviewCallback([](GKernova&, const InputPoint& input, GDevice* device) {
        if (!device || !GeoVec3IsValid(input.position))
            return;
        GPen wide;
        wide.Set(GColour(250, 120, 0, 1), 0, 8, GColour());
        device->SwapPen(wide);
        device->DrawLine(GeoVec3{10, 10, 0}, input.position);
        device->DrawMarker(input.position);
    });
    // Below the drawing, away from every object.
    Move(PixelOf(20, -15), Qt::NoButton);
    Move(PixelOf(30, -16), Qt::NoButton);
    MoveOverTheImage(PixelOf(60, -18), Qt::NoButton, "the preview follows");
    ExpectSameAsFullRedraw("the tool's preview");
    MoveOverTheImage(PixelOf(40, -15), Qt::NoButton, "the preview shrinks");
    ExpectSameAsFullRedraw("the shorter preview");
}

// What changes the drawn model between two moves, without anything else drawing the view in
// between, is in the next frame: an object moved, an object emphasised (a state no change stamp
// records), the move taken back by undo.
TEST_F(ModelImageViewTest, AMoveAfterAnEditOrItsUndoShowsTheModelAsItIsNow) {
    // Below the drawing, out of every object's pick radius, also of the moved rectangle's.
    const QPoint away = PixelOf(20, -15);
    Move(away, Qt::NoButton);
    MoveOverTheImage(away + QPoint(5, 0), Qt::NoButton, "before the edit");
    const QImage before = Device().ModelImage().copy();

    document.BeginChange();
    rectangle->Move(GeoVec3{12, -9, 0});
    document.SetModified(true);
    Move(away, Qt::NoButton);
    EXPECT_NE(Device().ModelImage(), before) << "the moved rectangle is drawn";
    const QImage moved = Device().ModelImage().copy();
    ExpectSameAsFullRedraw("after the rectangle moved");

    MoveOverTheImage(away + QPoint(5, 0), Qt::NoButton, "after the edit");
    rectangle->SetEmphasised(true);
    Move(away, Qt::NoButton);
    ExpectSameAsFullRedraw("after the rectangle was emphasised");
    rectangle->SetEmphasised(false);

    document.Undo();
    Move(away + QPoint(5, 0), Qt::NoButton);
    EXPECT_NE(Device().ModelImage(), moved) << "the rectangle is back where it was";
    ExpectSameAsFullRedraw("after the undo");
}

// A middle drag pans: the image moves with the pointer and only the uncovered strips are drawn
// (once per move); when the button goes up the view is the full redraw's.
TEST_F(ModelImageViewTest, APanMovesTheModelImageAndDrawsTheUncoveredStrip) {
    const QPoint start = PixelOf(50, 25);
    Move(start, Qt::NoButton);
    Press(start, Qt::MiddleButton, Qt::NoButton);
    Move(start + QPoint(1, 1), Qt::MiddleButton);
    const QImage beforePan = Device().ModelImage().copy();
    const uint64_t modelDrawn = Device().ModelImagesDrawn();
    const QPoint shift(37, -23);
    Move(start + QPoint(1, 1) + shift, Qt::MiddleButton);
    ASSERT_EQ(Device().Mode(), GViewMode::Pan);
    EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << "one strip drawn for the move";
    // Inside the old image, away from its one-pixel frame, the pixels moved with the pointer.
    const QImage& panned = Device().ModelImage();
    int compared = 0;
    int moved = 0;
    for (int y = 2; y < beforePan.height() - 2; ++y)
        for (int x = 2; x < beforePan.width() - 2; ++x) {
            const QPoint to = QPoint(x, y) + shift;
            if (to.x() < 2 || to.y() < 2 || to.x() >= panned.width() - 2 || to.y() >= panned.height() - 2)
                continue;
            ++compared;
            moved += beforePan.pixel(x, y) == panned.pixel(to) ? 1 : 0;
        }
    EXPECT_EQ(moved, compared) << "the image moved by the pan";
    ExpectSameAsFullRedraw("during the pan");
    // A sideways step draws the model into the uncovered columns alone; the frame the image
    // moved away from and the one at the edges are put back without drawing the model there.
    const QPoint sideways(12, 0);
    Move(start + QPoint(1, 1) + shift + sideways, Qt::MiddleButton);
    EXPECT_EQ(Device().ModelPartDrawn(), QRect(0, 0, sideways.x(), panned.height()))
        << "the uncovered columns drawn";
    ExpectSameAsFullRedraw("after a sideways step");
    Release(start + QPoint(1, 1) + shift + sideways, Qt::MiddleButton);
    ExpectSameAsFullRedraw("after the pan");
}

namespace {

// The line types of dense drawings: dashed and dotted ones, whose hover is drawn in the model
// (a wider dash pattern would leave the thin dashes visible in its gaps), and solid ones, whose
// hover is drawn over it.
constexpr int kBrokenLineTypes[] = {2, 3, 4};
constexpr int kSolidLineTypes[] = {0, 1};

// A dense drawing over the rectangle: short lines and arcs in pens of their own (wide, of the
// line types given, coloured), each crossing many drawn before and after it, and last a wide
// solid line across them all.
std::vector<GObject*> AddDenseCurves(GKernova& model, unsigned seed, std::span<const int> lineTypes) {
    std::vector<GObject*> made;
    unsigned state = seed;
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 240; ++i) {
        const double x = 2 + next(96);
        const double y = 2 + next(46);
        std::unique_ptr<GObject> object;
        if (i % 2 == 0)
            object = std::make_unique<GLine>(GeoVec3{x, y, 0}, GeoVec3{x + next(16) - 8, y + next(16) - 8, 0},
                                             "L");
        else {
            const double start = next(360) * std::numbers::pi / 180.0;
            object =
                std::make_unique<GArc>(GeoSegMakeArcXY(x, y, 1 + next(6), start, start + 0.3 + next(5)), "A");
        }
        model.BeginChange();
        GObject* added = model.AddObject(std::move(object));
        added->SetColour(GColour(static_cast<uint8_t>(next(200)), static_cast<uint8_t>(next(200)),
                                 static_cast<uint8_t>(next(200)), 1));
        added->SetLineType(lineTypes[static_cast<size_t>(next(static_cast<int>(lineTypes.size())))]);
        added->SetLineWidth(3 + next(7));
        made.push_back(added);
    }
    model.BeginChange();
    GObject* across = model.AddObject(std::make_unique<GLine>(GeoVec3{-4, 3, 0}, GeoVec3{104, 47, 0}, "L"));
    across->SetColour(GColour(250, 160, 0, 1));
    across->SetLineWidth(9);
    made.push_back(across);
    return made;
}

} // namespace

// In a dense drawing almost every move changes the object under the pointer. Where the hover of
// the objects is drawn in the model (dashed and dotted lines), such a move draws the model again
// only where the old and the new hovered object are drawn, leaving out the objects apart from
// there, and still shows the full redraw's pixels: the objects drawn after the hovered one stay
// over it, the highlight and markers of the object left are gone.
TEST_F(ModelImageViewTest, HoverMovingFromObjectToObjectInADenseDrawingRedrawsOnlyTheirPart) {
    // The second seed's drawing comes over the first's, denser still.
    for (const unsigned seed : {7u, 1234u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::vector<GObject*> curves = AddDenseCurves(document, seed, kBrokenLineTypes);
        document.SetModified(false);
        Move(PixelOf(50, -20), Qt::NoButton);
        Move(PixelOf(50, -21), Qt::NoButton);
        ExpectSameAsFullRedraw("before hovering");
        const QRect whole(QPoint(0, 0), Device().ModelImage().size());
        // Objects far apart, each hovered at the middle of its box, then the pointer off them all.
        // (The wide line across them all would make half the view: that draws the whole model.)
        for (const size_t index : {size_t{10}, size_t{101}, size_t{57}, size_t{200}, size_t{33}}) {
            const GBox2 box = curves[index]->GetCachedBox();
            const QPoint at = PixelOf(0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax));
            SCOPED_TRACE(testing::Message()
                         << "object " << index << " at (" << at.x() << ", " << at.y() << ")");
            const uint64_t modelDrawn = Device().ModelImagesDrawn();
            Move(at, Qt::NoButton);
            EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << "the hover change drew the model";
            const QRect part = Device().ModelPartDrawn();
            EXPECT_LT(2 * part.width() * part.height(), whole.width() * whole.height())
                << "only a part drawn: " << part.width() << " x " << part.height();
            ExpectSameAsFullRedraw("onto the object");
        }
        const uint64_t modelDrawn = Device().ModelImagesDrawn();
        Move(PixelOf(50, -20), Qt::NoButton);
        EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << "the highlight left the object";
        EXPECT_NE(Device().ModelPartDrawn(), whole);
        ExpectSameAsFullRedraw("off the objects into empty space");
    }
}

// Between hover changes the drawing (of dashed and dotted lines, whose hover is drawn in the
// model) is edited: an object moved over others, one added, one deleted, and the edits taken
// back by undo. The hover changes after each edit still draw only
// their part and show the full redraw's pixels, with the objects where they are now.
TEST_F(ModelImageViewTest, HoverChangesAfterEditsAndUndoInADenseDrawingShowTheModelAsItIsNow) {
    const std::vector<GObject*> curves = AddDenseCurves(document, 99, kBrokenLineTypes);
    document.SetModified(false);
    Move(PixelOf(50, -20), Qt::NoButton);
    Move(PixelOf(50, -21), Qt::NoButton);
    const QRect whole(QPoint(0, 0), Device().ModelImage().size());
    // The boxes before the edits, as the view gathered them (an undo may put copies in the place of changed
    // objects).
    std::vector<GBox2> boxes;
    for (const GObject* curve : curves)
        boxes.push_back(curve->GetCachedBox());
    const auto hoverOver = [&](const std::vector<size_t>& indexes, const char* when) {
        for (const size_t index : indexes) {
            const GBox2& box = boxes[index];
            const QPoint at = PixelOf(0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax));
            SCOPED_TRACE(testing::Message()
                         << when << ", object " << index << " at (" << at.x() << ", " << at.y() << ")");
            const uint64_t modelDrawn = Device().ModelImagesDrawn();
            Move(at, Qt::NoButton);
            ASSERT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << "the hover change drew the model";
            const QRect part = Device().ModelPartDrawn();
            EXPECT_LT(2 * part.width() * part.height(), whole.width() * whole.height())
                << "only a part drawn: " << part.width() << " x " << part.height();
            ExpectSameAsFullRedraw("onto the object");
        }
    };
    hoverOver({20, 143, 88}, "before the edits");

    // The object moved onto the one hovered next: its new place must be drawn there.
    const GBox2 target = boxes[61];
    const GBox2 moved = boxes[120];
    document.BeginChange();
    curves[120]->Move(GeoVec3{target.xmin - moved.xmin, target.ymin - moved.ymin, 0});
    document.SetModified(true);
    Move(PixelOf(50, -20), Qt::NoButton);
    ExpectSameAsFullRedraw("after the move");
    hoverOver({61, 9, 120}, "after an object moved over another (and away from its old place)");

    document.BeginChange();
    GObject* added = document.AddObject(std::make_unique<GLine>(GeoVec3{target.xmin, target.ymax, 0},
                                                                GeoVec3{target.xmax, target.ymin, 0}, "L"));
    added->SetColour(GColour(20, 20, 240, 1));
    added->SetLineWidth(6);
    Move(PixelOf(50, -20), Qt::NoButton);
    hoverOver({61, 101}, "after a line was added over an object");

    document.Undo();
    Move(PixelOf(50, -20), Qt::NoButton);
    ExpectSameAsFullRedraw("after the addition was undone");
    hoverOver({61, 33}, "after the addition was undone");
    document.Undo();
    Move(PixelOf(50, -20), Qt::NoButton);
    ExpectSameAsFullRedraw("after the move was undone");
    hoverOver({120, 61, 57}, "after the move was undone");
}

// A hovered dashed or dotted line or arc is drawn in the model, emphasised: with a wider pen and
// point markers at its ends (an arc's also at its middle and centre). Moving onto it and off it
// again draws the model only around it, as far as its pen and markers reach (not as far as marks
// and symbols may), and every frame is the full redraw's: no pixel of its markers stays behind.
TEST_F(ModelImageTest, HoverOfALineOrArcDrawsAgainAsFarAsItsPenAndMarkersReach) {
    struct Hovered {
        bool arc;
        int lineType;
        int widthIndex;
        GeoVec3 at;
    };
    const Hovered cases[] = {
        {false, 2, 3, GeoVec3{15, 14, 0}}, {true, 3, 3, GeoVec3{50, 14, 0}},
        {false, 3, 6, GeoVec3{85, 14, 0}}, {true, 2, 6, GeoVec3{15, 36, 0}},
        {false, 2, 9, GeoVec3{50, 36, 0}}, {true, 3, 9, GeoVec3{85, 36, 0}},
    };
    std::vector<GObject*> objects;
    for (const Hovered& hovered : cases) {
        std::unique_ptr<GObject> object;
        if (hovered.arc)
            object = std::make_unique<GArc>(GeoSegMakeArcXY(hovered.at.x, hovered.at.y, 5, 0.2, 2.9), "A");
        else
            object =
                std::make_unique<GLine>(hovered.at + GeoVec3{-6, -4, 0}, hovered.at + GeoVec3{6, 4, 0}, "L");
        document.BeginChange();
        GObject* added = document.AddObject(std::move(object));
        added->SetColour(GColour(30, 90, 200, 1));
        added->SetLineType(hovered.lineType);
        added->SetLineWidth(hovered.widthIndex);
        objects.push_back(added);
    }
    document.SetModified(false);
    const QPoint away = PixelOf(32, 25);
    Move(away, Qt::NoButton);
    Move(away + QPoint(1, 0), Qt::NoButton);
    ExpectSameAsFullRedraw("before hovering");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message()
                     << (cases[i].arc ? "arc" : "line") << ", width index " << cases[i].widthIndex);
        const GBox2 box = objects[i]->GetCachedBox();
        const QPoint from = PixelOf(box.xmin, box.ymax);
        const QPoint to = PixelOf(box.xmax, box.ymin);
        // Far enough for the widest pen's marker, nearer than marks and symbols may reach.
        const QRect reach = QRect(from, to).adjusted(-16, -16, 16, 16);
        const QPoint onIt =
            cases[i].arc ? PixelOf(cases[i].at.x + 5 * std::cos(1.5), cases[i].at.y + 5 * std::sin(1.5))
                         : PixelOf(cases[i].at.x, cases[i].at.y);
        for (const QPoint& pointer : {onIt, away}) {
            const uint64_t modelDrawn = Device().ModelImagesDrawn();
            Move(pointer, Qt::NoButton);
            ASSERT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << "the hover change drew the model";
            EXPECT_TRUE(reach.contains(Device().ModelPartDrawn()))
                << "drawn " << Device().ModelPartDrawn().width() << " x "
                << Device().ModelPartDrawn().height();
            ExpectSameAsFullRedraw(pointer == away ? "off the object" : "onto the object");
        }
    }
}

// In a dense drawing of solid lines and arcs the hover is drawn over the model image: moving from
// object to object, and off them all, draws no model, and every frame is the full redraw's, the
// hovered object now lying over its neighbours, the highlight of the object left gone. A dotted
// arc among them has its hover drawn in the model: onto it and off it again the part where it
// lies is drawn again, and the frames are still the full redraw's.
TEST_F(ModelImageTest, HoverMovingFromObjectToObjectInADenseSolidDrawingDrawsNoModel) {
    for (const unsigned seed : {7u, 1234u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::vector<GObject*> curves = AddDenseCurves(document, seed, kSolidLineTypes);
        document.BeginChange();
        // Below the drawing and the rectangle, where nothing else lies.
        GObject* dotted =
            document.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(80, -14, 4, 0.2, 2.8), "A"));
        dotted->SetColour(GColour(10, 150, 60, 1));
        dotted->SetLineType(3);
        dotted->SetLineWidth(5);
        document.SetModified(false);
        Move(PixelOf(50, -20), Qt::NoButton);
        Move(PixelOf(50, -21), Qt::NoButton);
        ExpectSameAsFullRedraw("before hovering");
        const QRect whole(QPoint(0, 0), Device().ModelImage().size());
        uint64_t lastHovered = 0;
        const auto hoverOnto = [&](const GObject& object, bool drawsModel) {
            const GBox2 box = object.GetCachedBox();
            const QPoint at = PixelOf(0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax));
            SCOPED_TRACE(testing::Message() << "object at (" << at.x() << ", " << at.y() << ")");
            const uint64_t modelDrawn = Device().ModelImagesDrawn();
            Move(at, Qt::NoButton);
            // In a dense drawing the object nearest the pointer may be a neighbour: any solid one
            // serves, as long as the hovered object changed.
            const uint64_t hovered = document.View().GetInputPoint().objectId;
            ASSERT_NE(hovered, 0u) << "an object is hovered";
            ASSERT_NE(hovered, lastHovered) << "the hovered object changed";
            ASSERT_EQ(hovered == dotted->GetId(), &object == dotted)
                << "the dotted arc is hovered when aimed at";
            lastHovered = hovered;
            if (drawsModel) {
                EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1) << "the hover in the model changed";
                const QRect part = Device().ModelPartDrawn();
                EXPECT_LT(2 * part.width() * part.height(), whole.width() * whole.height())
                    << "only a part drawn: " << part.width() << " x " << part.height();
            } else {
                EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn) << "the hover went over the model image";
            }
            ExpectSameAsFullRedraw("onto the object");
        };
        for (const size_t index : {size_t{10}, size_t{101}, size_t{57}, size_t{200}, size_t{33}, size_t{240}})
            hoverOnto(*curves[index], false);
        hoverOnto(*dotted, true);
        hoverOnto(*curves[88], true);
        hoverOnto(*curves[143], false);
        const uint64_t modelDrawn = Device().ModelImagesDrawn();
        Move(PixelOf(50, -20), Qt::NoButton);
        EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn) << "the highlight left the object";
        ExpectSameAsFullRedraw("off the objects into empty space");
    }
}

// The rectangle alone, inside the box of the base plane's axes symbol at its corner: the plane's
// box is more than its children's. Gathering the boxes for a hover must not take that box as
// changed on every move, or every move would draw the whole model again.
TEST_F(DrawingViewTest, MovesThroughEmptySpaceBesideThePlanesAxesSymbolDrawNoModel) {
    const auto pixelOf = [this](double x, double y) {
        int px = 0;
        int py = 0;
        Device().ModelToPixel(x, y, px, py);
        return QPoint(px, py);
    };
    Move(pixelOf(50, 25), Qt::NoButton);
    Move(pixelOf(52, 25), Qt::NoButton);
    const uint64_t modelDrawn = Device().ModelImagesDrawn();
    const uint64_t frames = Device().FramesDrawn();
    const uint64_t rootStamp = document.LiveRoot()->ChangeStamp();
    // Inside the rectangle, away from its edges: nothing under the pointer.
    for (const QPoint& at : {pixelOf(40, 20), pixelOf(60, 30), pixelOf(45, 28), pixelOf(55, 18)})
        Move(at, Qt::NoButton);
    EXPECT_GT(Device().FramesDrawn(), frames) << "the moves drew frames";
    EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn) << "the model image served every move";
    EXPECT_EQ(document.LiveRoot()->ChangeStamp(), rootStamp) << "hovering changed nothing in the model";
}

// Keystrokes into a text of large letters over crossing curves: after the first of a run, which
// keeps what lies below and above the text, each draws the text alone and only where its letters
// changed (a line's rest, a letter taken from a line's end), never the whole text. After each run
// the frame is the full redraw's, pixel for pixel (a letter taken away and not drawn over stays
// shown otherwise).
TEST_F(ModelImageViewTest, KeystrokesDrawTheChangedLettersAloneAsTheFullRedrawDoes) {
    if (!TTFaceFind("DejaVu Sans", false))
        GTEST_SKIP() << "the face DejaVu Sans is not installed";
    GFont font("DejaVu Sans");
    font.height = 8.0f;
    GeoAxes frame = GeoAxesInitIdentity();
    frame.origin = GeoVec3{8, 45, 0};
    std::string typed = "Quillmar text\ncd\nef\nTyped";
    document.BeginChange();
    GObject* added = document.AddObject(std::make_unique<GTTText>(font, frame, typed, "typed"));
    const uint64_t textId = added->GetId();
    // Outlined with a wide pen, which reaches beyond the letters' boxes.
    added->SetLineWidth(9);
    // A wide line across the text, drawn after it. The keystrokes leave the first line the
    // widest, so that the model's box stays.
    document.BeginChange();
    GObject* over = document.AddObject(std::make_unique<GLine>(GeoVec3{2, 2, 0}, GeoVec3{60, 48, 0}, "L"));
    over->SetColour(GColour(40, 120, 200, 1));
    over->SetLineWidth(6);
    Move(PixelOf(95, -8), Qt::NoButton);
    ExpectSameAsFullRedraw("before typing");
    // Runs of keystrokes, each ended by the full redraw that compares (and drops what was
    // kept). The first, a run of one, is the text's first edit since it was added, which is not
    // judged by how it was drawn. The last is long: the model's record of where its drawing
    // changed must hold every keystroke's.
    struct Keystroke {
        const char* what;
        size_t at;
        bool erase;
        bool runStarts;
    };
    const Keystroke keystrokes[] = {
        {"a letter at the first line's end", 13, false, true},
        {"a letter at the last line's end", 26, false, true},
        {"a letter into the last line", 23, false, false},
        {"the last line's last letter taken", 27, true, false},
        {"a letter into the second line", 16, false, true},
        {"the second line's first letter taken", 15, true, false},
        {"the last line's last letter taken", 26, true, false},
        // A long run into the first line, each keystroke moving most of its letters.
        {"a letter into the first line", 1, false, true},
        {"the letter taken again", 1, true, false},
        {"a letter into the first line", 1, false, false},
        {"the letter taken again", 1, true, false},
        {"a letter into the first line", 1, false, false},
        {"the letter taken again", 1, true, false},
        {"a letter into the first line", 1, false, false},
        {"the letter taken again", 1, true, false},
        {"a letter into the first line", 1, false, false},
        {"the letter taken again", 1, true, false},
        {"a letter into the first line", 1, false, false},
        {"the letter taken again", 1, true, false},
    };
    for (size_t k = 0; k < std::size(keystrokes); ++k) {
        const Keystroke& keystroke = keystrokes[k];
        const bool first = keystroke.runStarts;
        SCOPED_TRACE(keystroke.what);
        if (keystroke.erase)
            typed.erase(keystroke.at, 1);
        else
            typed.insert(typed.begin() + static_cast<std::ptrdiff_t>(keystroke.at), 'w');
        auto* text = dynamic_cast<GTTText*>(document.LiveRoot()->FindById(textId));
        ASSERT_NE(text, nullptr);
        document.BeginChange();
        text->SetText(typed);
        document.SetModified(true);
        document.View().Redraw();
        if (k > 0) {
            EXPECT_EQ(Device().ModelDrawnAroundObject(), !first);
        }
        if (!first) {
            const GBox2 box = text->GetCachedBox();
            const int textRows = PixelOf(box.xmin, box.ymin).y() - PixelOf(box.xmin, box.ymax).y();
            EXPECT_LT(Device().ModelPartDrawn().height(), textRows)
                << "the letters of one line drawn, not the text's " << textRows << " rows";
        }
        if (k + 1 == std::size(keystrokes) || keystrokes[k + 1].runStarts)
            ExpectSameAsFullRedraw("after a run of keystrokes");
    }
}

// Lines and arcs in one-pixel pens of every line type and guides, each running far beyond the view
// on some side: every step of a middle drag by whole pixels shows the full redraw's pixels, also
// where the raster engine would clip a line at the image's edge (its rounding and a pattern's
// phase would begin there) and where a guide is cut to the visible box.
TEST_F(ModelImageTest, OnePixelLinesAndGuidesAcrossTheViewsEdgesPanAsTheFullRedrawDraws) {
    constexpr int kLineTypes[] = {0, 2, 3, 4};
    const GeoSeg curves[] = {
        GeoSegMakeLineXY(-400, -90, 450, 170),
        GeoSegMakeLineXY(520, -300, -250, 260),
        GeoSegMakeLineXY(37, -500, 61, 700),
        GeoSegMakeLineXY(-900, 23, 800, 29),
        GeoSegMakeArc(GeoVec3{50, -140, 0}, 180.0, 0.2, 2.9),
        GeoSegMakeArc(GeoVec3{-30, 25, 0}, 75.0, -1.2, 1.3),
    };
    for (size_t i = 0; i < std::size(curves); ++i) {
        document.BeginChange();
        GObject* path =
            document.AddObject(std::make_unique<GPath>(std::span<const GeoSeg>(&curves[i], 1), "C"));
        path->SetColour(GColour(static_cast<uint8_t>(30 * i), 90, 160, 1));
        path->SetLineType(kLineTypes[i % std::size(kLineTypes)]);
        path->SetLineWidth(3);
    }
    const GeoVec3 guidePoints[][2] = {{{10, 10, 0}, {13, 17, 0}}, {{-20, 40, 0}, {90, 31, 0}}};
    for (const auto& points : guidePoints) {
        document.BeginChange();
        document.AddObject(GStraight::ThroughPoints(points[0], points[1], "G"));
    }
    document.SetModified(false);
    const QPoint start = PixelOf(50, -12);
    Move(start, Qt::NoButton);
    ExpectSameAsFullRedraw("before the pan");
    Press(start, Qt::MiddleButton, Qt::NoButton);
    QPoint at = start + QPoint(1, 1);
    Move(at, Qt::MiddleButton);
    const QPoint steps[] = {{7, 0}, {0, -5}, {-13, 4}, {3, 11}, {-1, -1}, {22, -17}, {-9, 2}};
    for (const QPoint& step : steps) {
        at += step;
        Move(at, Qt::MiddleButton);
        SCOPED_TRACE(testing::Message() << "panned to " << at.x() << ", " << at.y());
        ExpectSameAsFullRedraw("a pan step");
    }
    Release(at, Qt::MiddleButton);
    ExpectSameAsFullRedraw("the pan's end");
}

namespace {

// Runs of the seeded test, one after the other in the same drawing, each adding its own dense
// curves to those of the runs before. From the run pictureFrom on a picture lies under the curves.
// Unless the drawing fills the view, it is first made smaller than the view.
struct SeededRuns {
    const char* name;
    std::vector<unsigned> seeds;
    size_t pictureFrom;
    bool fillsTheView = false;
};

const SeededRuns kSeededRuns[] = {
    {"WithAPictureFromTheSecondRun", {5u, 77u, 4242u}, 1},
    // Pan steps in these put grid points within a pixel left of or above the view, where they
    // must stay out of the view's first column and row.
    {"GridPointsJustBeyondTheViewsEdgeOnPans", {42u, 61u, 66u}, 3},
    // Solid, dashed and dotted one-pixel lines and arcs cross the view's edges, where the raster
    // engine would clip them: their pixels (and the dashes' phase) must not depend on the view's
    // place.
    {"LinesAndArcsAcrossTheViewsEdges", {9u, 123u}, 2, true},
};

void PrintTo(const SeededRuns& runs, std::ostream* out) {
    *out << runs.name;
}

class SeededModelImageViewTest : public ModelImageViewTest, public testing::WithParamInterface<SeededRuns> {};

} // namespace

// Seeded runs of pans, wheel notches, hovers, edits and undo over a dense drawing of solid,
// dashed and dotted curves, in some rows the later runs with a picture under the curves (whose
// smoothed edges the model's layer cannot hold): every frame that served from the kept model image
// (a panned strip, a hover's part, the exact frame after a notch's scaled preview) is the full
// redraw's, pixel for pixel. Without a picture a notch shows its preview without drawing the model.
// Each pan and zoom is taken back before the next; in most rows the drawing is first made smaller
// than the view, so that only the grid's points cross the view's edges, in one the drawing fills
// the view and its lines cross the edges as the view moves.
TEST_P(SeededModelImageViewTest, PansZoomsHoversAndEditsShowTheFullRedrawsPixels) {
    constexpr int kMixedLineTypes[] = {0, 1, 2, 3};
    const QPoint middle(200, 150);
    const SeededRuns& runs = GetParam();
    for (int i = 0; i < (runs.fillsTheView ? 0 : 4); ++i)
        Wheel(middle, gProgramOptions.invert_zoom ? -120 : 120);
    view->SettleZoom();
    for (size_t run = 0; run < runs.seeds.size(); ++run) {
        const unsigned seed = runs.seeds[run];
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Undo puts back copies: the curves are found by their ids.
        std::vector<uint64_t> curveIds;
        for (const GObject* curve : AddDenseCurves(document, seed, kMixedLineTypes))
            curveIds.push_back(curve->GetId());
        const int curveCount = static_cast<int>(curveIds.size());
        const auto curveAt = [&](int index) -> GObject& {
            GObject* found = document.LiveRoot()->FindById(curveIds[static_cast<size_t>(index)]);
            if (!found) {
                ADD_FAILURE() << "curve " << index << " is not in the model";
                std::abort();
            }
            return *found;
        };
        QTemporaryDir folder;
        // From its run on the picture stays in the drawing.
        const bool picture = run >= runs.pictureFrom;
        if (run == runs.pictureFrom) {
            ASSERT_TRUE(folder.isValid());
            QImage source(60, 30, QImage::Format_RGB32);
            source.fill(QColor(230, 200, 40));
            const QString path = folder.filePath(QStringLiteral("under.png"));
            ASSERT_TRUE(source.save(path, "PNG"));
            GKernovaInsertPicture(document, path.toStdString(), {});
            const QPoint click = PixelOf(20, 10);
            Move(click, Qt::NoButton);
            Press(click, Qt::LeftButton, Qt::NoButton);
            Release(click, Qt::LeftButton);
        }
        // A TrueType text among the curves, typed into during the run.
        uint64_t textId = 0;
        std::string typed = "Type\nover the curves";
        if (TTFaceFind("DejaVu Sans", false)) {
            GFont font("DejaVu Sans");
            font.height = 4.0f;
            GeoAxes frame = GeoAxesInitIdentity();
            frame.origin = GeoVec3{30.0 + seed % 20, 30, 0};
            document.BeginChange();
            textId = document.AddObject(std::make_unique<GTTText>(font, frame, typed, "typed"))->GetId();
            // Wide lines across the text, drawn after it: over it wherever they cross it.
            for (int i = 0; i < 3; ++i) {
                const double x = frame.origin.x + 4.0 * i;
                document.BeginChange();
                GObject* over = document.AddObject(std::make_unique<GLine>(
                    GeoVec3{x, frame.origin.y - 12, 0}, GeoVec3{x + 10, frame.origin.y + 6, 0}, "L"));
                over->SetColour(GColour(static_cast<uint8_t>(40 * i), 120, 200, 1));
                over->SetLineType(kMixedLineTypes[i]);
                over->SetLineWidth(5 + i);
            }
        }
        document.SetModified(false);
        Move(PixelOf(50, -12), Qt::NoButton);
        Move(PixelOf(50, -13), Qt::NoButton);
        ExpectSameAsFullRedraw("before the run");
        unsigned state = seed;
        const auto next = [&state](int range) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
        };
        const auto centreOf = [&](const GObject& object) {
            const GBox2 box = object.GetCachedBox();
            return PixelOf(0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax));
        };
        int edits = 0;
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            switch (next(4)) {
            case 0: {
                // A middle drag of a few steps, each a pan by whole pixels, and back to where it
                // started.
                const QPoint start(150 + next(100), 100 + next(100));
                Move(start, Qt::NoButton);
                Press(start, Qt::MiddleButton, Qt::NoButton);
                QPoint at = start + QPoint(1, 1);
                Move(at, Qt::MiddleButton);
                for (int i = 0, steps = 1 + next(3); i < steps; ++i) {
                    at += QPoint(next(31) - 15, next(21) - 10);
                    Move(at, Qt::MiddleButton);
                    ExpectSameAsFullRedraw("a pan step");
                }
                Move(start + QPoint(1, 1), Qt::MiddleButton);
                ExpectSameAsFullRedraw("the pan back");
                Release(start + QPoint(1, 1), Qt::MiddleButton);
                ExpectSameAsFullRedraw("the pan's end");
                break;
            }
            case 1: {
                // Notches in at a point and as many out, each shown scaled; the wheel rests in
                // between or the mouse moves on.
                const QPoint at(150 + next(100), 110 + next(80));
                const int notches = 1 + next(2);
                for (const int delta : {120, -120}) {
                    for (int i = 0; i < notches; ++i) {
                        const uint64_t modelDrawn = Device().ModelImagesDrawn();
                        const uint64_t frames = Device().FramesDrawn();
                        Wheel(at, delta);
                        EXPECT_GT(Device().FramesDrawn(), frames) << "the notch is shown";
                        if (!picture) {
                            EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn)
                                << "the preview draws no model";
                            EXPECT_TRUE(Device().ExactFramePending());
                        }
                    }
                    if (next(2) == 0) {
                        view->SettleZoom();
                        EXPECT_FALSE(Device().ExactFramePending());
                        ExpectSameAsFullRedraw("the wheel rested");
                    } else {
                        Move(at + QPoint(3, 2), Qt::NoButton);
                        EXPECT_FALSE(Device().ExactFramePending());
                        ExpectSameAsFullRedraw("a move after the notches");
                    }
                }
                break;
            }
            case 2: {
                for (int i = 0; i < 3; ++i) {
                    Move(centreOf(curveAt(next(curveCount))), Qt::NoButton);
                    ExpectSameAsFullRedraw("a hover");
                }
                Move(PixelOf(50, -12), Qt::NoButton);
                ExpectSameAsFullRedraw("off the objects");
                break;
            }
            default: {
                if (edits > 0 && next(3) == 0) {
                    document.Undo();
                    --edits;
                } else if (textId != 0 && next(2) == 0) {
                    // From a model image of the view as it is (not a scaled preview's), nothing
                    // hovered.
                    Move(PixelOf(50, -12), Qt::NoButton);
                    ExpectSameAsFullRedraw("before the keystrokes");
                    // Keystrokes into the text, each a letter put in or taken out somewhere in
                    // it, now and then a curve under the text moved between two; the frames are
                    // compared with a full redraw after the last.
                    bool afterKeystroke = false;
                    for (int keystroke = 0, keystrokes = 1 + next(3); keystroke < keystrokes; ++keystroke) {
                        SCOPED_TRACE(testing::Message() << "keystroke " << keystroke);
                        if (keystroke > 0 && next(3) == 0) {
                            GObject* curve = &curveAt(next(curveCount - 1));
                            document.BeginChange();
                            curve->Move(GeoVec3{next(11) - 5.0, next(7) - 3.0, 0});
                            document.SetModified(true);
                            ++edits;
                            document.View().Redraw();
                            afterKeystroke = false;
                        }
                        const size_t at = static_cast<size_t>(next(static_cast<int>(typed.size())));
                        if (next(2) == 0 && typed.size() > 4 && typed[at] != '\n')
                            typed.erase(at, 1);
                        else
                            typed.insert(typed.begin() + static_cast<std::ptrdiff_t>(at),
                                         static_cast<char>('a' + next(26)));
                        // Undo puts back copies: the text is found by its id.
                        auto* text = dynamic_cast<GTTText*>(document.LiveRoot()->FindById(textId));
                        ASSERT_NE(text, nullptr);
                        document.BeginChange();
                        text->SetText(typed);
                        document.SetModified(true);
                        ++edits;
                        const uint64_t modelDrawn = Device().ModelImagesDrawn();
                        document.View().Redraw();
                        EXPECT_EQ(Device().ModelImagesDrawn(), modelDrawn + 1)
                            << "the keystroke drew the model";
                        const QRect part = Device().ModelPartDrawn();
                        const QSize shown = Device().ModelImage().size();
                        // A picture draws beyond any box it knows: with one, the whole model is
                        // drawn. Without, a keystroke after a keystroke draws the text alone
                        // between what lies below and above it, as kept from the one before.
                        if (!picture) {
                            EXPECT_LT(2 * part.width() * part.height(), shown.width() * shown.height())
                                << "only the text's part drawn: " << part.width() << " x " << part.height();
                            EXPECT_EQ(Device().ModelDrawnAroundObject(), afterKeystroke);
                        }
                        afterKeystroke = true;
                    }
                    ExpectSameAsFullRedraw("after the keystrokes");
                } else {
                    GObject* curve = &curveAt(next(curveCount - 1));
                    document.BeginChange();
                    curve->Move(GeoVec3{next(11) - 5.0, next(7) - 3.0, 0});
                    document.SetModified(true);
                    ++edits;
                }
                Move(PixelOf(50, -12) + QPoint(next(5), 0), Qt::NoButton);
                ExpectSameAsFullRedraw("after an edit");
                Move(centreOf(curveAt(next(curveCount))), Qt::NoButton);
                ExpectSameAsFullRedraw("a hover after an edit");
                break;
            }
            }
        }
        while (edits-- > 0)
            document.Undo();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededModelImageViewTest, testing::ValuesIn(kSeededRuns),
                         [](const testing::TestParamInfo<SeededRuns>& row) { return row.param.name; });
