// A generated program stays the drawing's program until the drawing changes: saving, the Help
// dialogs, printing and a close the user cancels leave it current; an edit makes it stale.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/AppCommands.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/view/CDialogPrint.h"
#include "app/view/CQuillmarView.h"
#include "model/GPlane.h"
#include "modeler/GSelectList.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/app/frame/MillingFixture.h"

namespace {

class ProgramStaleness : public FrameTest {
protected:
    ProgramStaleness() {
        help_.messages = &messages;
        help_.dialogs = &dialogs;
        help_.shell = &shell;
        help_.files = &files;
        help_.version = "1.0";
        help_.printPdf = File("print.pdf");
        help_.printers = [] { return PrinterChoices{}; };
        commands_ = std::make_unique<AppCommands>(help_, nullptr);
        appCommands = commands_.get();
    }

    // A drawing window with its drawing view, one milling operation and its program shown.
    CQuillmarGcodeView& Generated() {
        MainFrame& main = StartFrame(259, "", [this](QuillmarDoc& drawing, QWidget* parent) -> QWidget* {
            return MakeDrawingView(drawing, ViewServices{&messages, &dialogs, &cursor_}, parent).release();
        });
        commands_->SetWindow(&main);
        main.show();
        document = &main.NewDocument();
        AddMilling(*document);
        EXPECT_TRUE(main.RunCommand(CommandId::GenerateCode));
        QApplication::processEvents();
        return *main.ActiveChild()->CodeView();
    }

    // Lets the view's stale watch look at the model at least once.
    static void Settle() {
        for (int i = 0; i < 12; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            QApplication::processEvents();
        }
    }

    QuillmarDoc* document = nullptr;

private:
    AppCommandsSetup help_;
    std::unique_ptr<AppCommands> commands_;
    ScriptedCursorService cursor_;
};

TEST_F(ProgramStaleness, OnlyAChangeOfTheDrawingMarksTheProgramStale) {
    struct Case {
        const char* action;
        std::function<void()> run;
        bool stale;
    };
    const Case cases[] = {
        {"File > Save",
         [this] {
             files.answers.push_back(File("part.riro"));
             ASSERT_TRUE(frame->RunCommand(CommandId::FileSave));
             EXPECT_FALSE(document->IsModified());
         },
         false},
        {"Help > About",
         [this] {
             dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
             ASSERT_TRUE(frame->RunCommand(CommandId::About));
         },
         false},
        {"Help > Support-Info",
         [this] {
             dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
             ASSERT_TRUE(frame->RunCommand(CommandId::SupportInfo));
         },
         false},
        {"File > Print into a PDF file",
         [this] {
             dialogs.script = [](QDialog& dialog) {
                 auto& print = static_cast<CDialogPrint&>(dialog);
                 print.Control<QPushButton>(1)->click();
                 return print.result();
             };
             ASSERT_TRUE(frame->RunCommand(CommandId::FilePrint));
             EXPECT_TRUE(std::filesystem::exists(File("print.pdf")));
         },
         false},
        {"File > Print, cancelled in its preview",
         [this] {
             dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
             ASSERT_TRUE(frame->RunCommand(CommandId::FilePrint));
         },
         false},
        {"File > Close, cancelled",
         [this] {
             messages.answers = {MessageAnswer::Cancel};
             ASSERT_TRUE(frame->RunCommand(CommandId::FileClose));
             QApplication::processEvents();
             ASSERT_EQ(frame->ActiveChild() != nullptr ? &frame->ActiveChild()->Document() : nullptr,
                       document);
         },
         false},
        {"Escape in the drawing (the select tool starts again)",
         [this] {
             QWidget* drawing = frame->ActiveChild()->DrawingView();
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(drawing, &press);
             QApplication::sendEvent(drawing, &release);
         },
         false},
        {"the operation selected",
         [this] {
             GKernovaActivation active(*document);
             document->SelectionList().SetSelected(document->BasePlane()->FirstChild(), 1,
                                                   document->BasePlane());
             document->Refresh(RefreshKind::Select, 0);
         },
         false},
        {"a line drawn", [this] { AddLine(*document, 100); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        CQuillmarGcodeView& view = Generated();
        Settle();
        ASSERT_FALSE(view.IsStale());
        c.run();
        Settle();
        EXPECT_EQ(view.IsStale(), c.stale);
        EXPECT_EQ(view.StaleMark()->isVisible(), c.stale);
        messages.answers.clear();
        files.answers.clear();
        dialogs.script = nullptr;
        frame.reset();
    }
}

} // namespace
