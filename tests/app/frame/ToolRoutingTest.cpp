// The tools reached through the main frame's command table: a tool started by its number through
// the frame runs as when the tools' command list starts it directly, the heal command heals with
// the contour healer the program's drawings are made with, and the drawing view's input point
// reaches the "X:" and "Y:" panes of the status bar; the tools that start under the wait cursor.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "app/GGDIDevice.h"
#include "app/document/CDialogGetValue.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandRouter.h"
#include "app/view/CQuillmarView.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "modeler/GSelectList.h"
#include "shapes/GRect.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/ObjectSearch.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

constexpr double kClose = 1e-9;

struct Made {
    size_t lines = 0;
    size_t rects = 0;
    size_t polylines = 0;
    bool operator==(const Made&) const = default;
};

// The objects the tools made, each counted once (a form object's outline is part of it).
void Count(GObject* list, Made& made) {
    for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
        if (dynamic_cast<GRect*>(child) != nullptr)
            ++made.rects;
        else if (dynamic_cast<GPolyline*>(child) != nullptr)
            ++made.polylines;
        else if (dynamic_cast<GLine*>(child) != nullptr)
            ++made.lines;
        else
            Count(child, made);
    }
}

Made MadeIn(QuillmarDoc& document) {
    Made made;
    Count(document.LiveRoot(), made);
    return made;
}

struct Click {
    double x;
    double y;
    bool twice = false; // a double click ends the polyline
};

// Clicks through the container's mouse entry points, as the drawing view hands them on.
void ClickAll(QuillmarDoc& document, const std::vector<Click>& clicks) {
    HeadlessDriver driver(document, 0.01); // a pick size that catches no guide of an earlier click
    for (const Click& click : clicks) {
        driver.Click(click.x, click.y);
        if (click.twice) {
            // The view's double click: the double-click message and the second release.
            driver.DoubleClick(click.x, click.y);
            driver.Release(click.x, click.y);
        }
    }
}

// The drawing's windows as a command meets them: whether the wait cursor showed each time the
// command reached them (the running command ends through them).
class CursorWatch : public DocumentWindows {
public:
    void FocusDrawing() override { Record(); }
    void ShowProgram(const std::string&) override {}
    void HideCodeColumn() override { Record(); }
    void ApplyGrid(double, int, bool) override {}

    std::vector<bool> waited;

private:
    void Record() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waited.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    }
};

// The view of each drawing answers its value prompt with the text typed into the first field.
class ViewFrameTest : public FrameTest {
protected:
    MainFrame& StartFrameWithViews() {
        MainFrame& main = StartFrame(259, "", [this](QuillmarDoc& document, QWidget* parent) -> QWidget* {
            return MakeDrawingView(document, ViewServices{&messages, &runner, &cursor}, parent).release();
        });
        main.show();
        QApplication::processEvents();
        return main;
    }

    void AnswerValuePrompt(const char* text) {
        runner.script = [text](QDialog& dialog) {
            auto& values = dynamic_cast<CDialogGetValue&>(dialog);
            QLineEdit* edit = values.Control<QLineEdit>(ValueEditId(0));
            edit->selectAll();
            edit->insert(QString::fromUtf8(text));
            values.Control<QPushButton>(kDialogOkId)->click();
            return values.result();
        };
    }

    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
};

} // namespace

TEST_F(FrameTest, AToolStartedByItsNumberThroughTheFrameRunsAsStartedDirectly) {
    struct Row {
        const char* why;
        int number;
        bool formObjectsBefore; // the container's form-object mode before the command
        std::vector<Click> clicks;
        Made made;
    } const rows[] = {
        {"line", 1073, false, {{0, 0}, {10, 5}}, {1, 0, 0}},
        {"polyline ended by a double click", 1074, false, {{0, 0}, {10, 0}, {10, 10, true}}, {0, 0, 1}},
        // The plain rectangle clears form-object mode, its form-object twin sets it.
        {"plain rectangle", 1077, true, {{0, 0}, {20, 10}}, {4, 0, 0}},
        {"form-object rectangle", 1952, false, {{0, 0}, {20, 10}}, {0, 1, 0}},
    };
    gProgramOptions.snap_grid = false; // the clicked points are the points
    const ToolMemoryScope memory;
    MainFrame& main = StartFrame();
    QuillmarDoc* lineDrawing = nullptr;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        QuillmarDoc& routed = main.NewDocument();
        if (row.number == 1073)
            lineDrawing = &routed;
        routed.SetParametricMode(row.formObjectsBefore);
        ASSERT_TRUE(main.IsOffered(static_cast<CommandId>(row.number)));
        ASSERT_TRUE(main.RunCommand(static_cast<CommandId>(row.number)));
        EXPECT_TRUE(routed.View().IsToolRunning());
        ClickAll(routed, row.clicks);

        QuillmarDoc direct(messages);
        direct.SetParametricMode(row.formObjectsBefore);
        ASSERT_TRUE(StartToolCommand(direct, row.number));
        ClickAll(direct, row.clicks);

        EXPECT_EQ(MadeIn(routed), row.made);
        EXPECT_EQ(MadeIn(routed), MadeIn(direct));
        EXPECT_EQ(routed.UndoCount(), direct.UndoCount());
        // Both repeat: the tool is running again for the next object.
        EXPECT_TRUE(routed.View().IsToolRunning());
        EXPECT_EQ(routed.View().CurrentToolMode(), direct.View().CurrentToolMode());
    }
    // The line of the first drawing runs between the two clicks.
    ASSERT_NE(lineDrawing, nullptr);
    const std::vector<GLine*> lines = FindObjectsOf<GLine>(lineDrawing->LiveRoot());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_VEC_NEAR(lines[0]->GetContour().StartPoint(), GeoVec3(0, 0, 0), kClose);
    EXPECT_VEC_NEAR(lines[0]->GetContour().EndPoint(), GeoVec3(10, 5, 0), kClose);
    EXPECT_FALSE(main.RunCommand(static_cast<CommandId>(1072))) << "no such command";
}

// L1 (0,0)-(10,0) and L2 (10.003,0.004)-(10.003,10): the corner gap of 0.005 closes at the
// crossing of the two lines, (10.003, 0), at the tolerance 0.01 typed into the value prompt.
// The outline around a point and the hatch show the wait cursor from before the running command
// ends until their tool has started; the other tools start without it.
TEST_F(FrameTest, TheOutlineAndHatchToolsStartUnderTheWaitCursor) {
    const struct {
        int number;
        bool wait;
    } rows[] = {{1112, true}, {1177, true}, {1073, false}, {1100, false}};
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        CursorWatch windows;
        ASSERT_TRUE(RunDocumentCommand(static_cast<CommandId>(row.number), document, &windows));
        EXPECT_TRUE(document.View().IsToolRunning());
        EXPECT_EQ(windows.waited, (std::vector<bool>{row.wait}));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back once the tool runs";
    }
}

TEST_F(ViewFrameTest, HealThroughTheFrameClosesTheGapWithTheProgramsHealerInOneUndoStep) {
    const double savedTolerance = gHealTolerance;
    MainFrame& main = StartFrameWithViews();
    QuillmarDoc& document = main.NewDocument();
    GObject* first = AddLine(document, 0);
    GObject* second = nullptr;
    {
        GKernovaActivation active(document);
        document.BeginChange();
        second = document.AddObject(
            std::make_unique<GLine>(GeoVec3{10.003, 0.004, 0}, GeoVec3{10.003, 10, 0}, "line"));
        document.SelectObject(first, 1);
        document.SelectObject(second, 1);
    }
    const uint32_t undos = document.UndoCount();
    AnswerValuePrompt("0.01");
    ASSERT_TRUE(main.RunCommand(static_cast<CommandId>(1107)));
    EXPECT_EQ(runner.runs, 1) << "the tolerance is asked";
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_VEC_NEAR(first->GetContour().EndPoint(), GeoVec3(10.003, 0, 0), kClose);
    EXPECT_VEC_NEAR(second->GetContour().StartPoint(), GeoVec3(10.003, 0, 0), kClose);
    EXPECT_EQ(document.UndoCount(), undos + 1);
    gHealTolerance = savedTolerance;
}

TEST_F(ViewFrameTest, TheStatusPanesFollowThePointerOverTheDrawingInTheOptionsPrecision) {
    gProgramOptions.snap_digits = 3;
    gProgramOptions.snap_grid = false; // the input point is the pointer's
    MainFrame& main = StartFrameWithViews();
    main.NewDocument();
    // The pointer's tool runs, as in an opened drawing.
    ASSERT_TRUE(main.RunCommand(CommandId::Pointer));
    auto* view = dynamic_cast<CQuillmarView*>(main.ActiveChild()->DrawingView());
    ASSERT_NE(view, nullptr);
    const QPoint at(view->width() / 3, view->height() / 4);
    double x = 0;
    double y = 0;
    view->Device().PixelToModel(at.x(), at.y(), x, y);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const QString shownX = main.StatusPane(1)->text();
    const QString shownY = main.StatusPane(2)->text();
    ASSERT_TRUE(shownX.startsWith(QStringLiteral("X:"))) << shownX.toStdString();
    ASSERT_TRUE(shownY.startsWith(QStringLiteral("Y:"))) << shownY.toStdString();
    // Three decimals, the pointer's model point within a pixel.
    EXPECT_EQ(shownX.size() - shownX.indexOf(QLatin1Char('.')), 4) << shownX.toStdString();
    EXPECT_NEAR(shownX.mid(2).toDouble(), x, view->Device().UnitsPerPixel());
    EXPECT_NEAR(shownY.mid(2).toDouble(), y, view->Device().UnitsPerPixel());

    // Another point, another text.
    const QPoint there = at + QPoint(40, 30);
    QMouseEvent next(QEvent::MouseMove, QPointF(there), QPointF(view->mapToGlobal(there)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &next);
    EXPECT_NE(main.StatusPane(1)->text(), shownX);
    EXPECT_NE(main.StatusPane(2)->text(), shownY);
}
