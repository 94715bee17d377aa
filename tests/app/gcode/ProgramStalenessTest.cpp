// A generated program stays the drawing's program until the drawing changes: saving, the Help
// dialogs, printing and a close the user cancels leave it current; an edit makes it stale. A
// program whose generation Escape stopped is said to be incomplete and is never current.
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
#include "app/AppTexts.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/view/CDialogPrint.h"
#include "app/view/CQuillmarView.h"
#include "model/GPlane.h"
#include "modeler/GSelectList.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/app/frame/MillingFixture.h"
#include "tests/support/EscapeWhileGenerating.h"
#include "tests/support/UiLanguageScope.h"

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

    // A drawing window with its drawing view, one milling operation and its program shown; with
    // `escape`, a point before the operation that presses Escape while the program is generated.
    CQuillmarGcodeView& Generated(EscapeWhileGenerating** escape = nullptr) {
        MainFrame& main = StartFrame(259, "", [this](QuillmarDoc& drawing, QWidget* parent) -> QWidget* {
            return MakeDrawingView(drawing, ViewServices{&messages, &dialogs, &cursor_}, parent).release();
        });
        commands_->SetWindow(&main);
        main.show();
        document = &main.NewDocument();
        AddMilling(*document);
        if (escape != nullptr) {
            GKernovaActivation active(*document);
            *escape = static_cast<EscapeWhileGenerating*>(
                document->BasePlane()->InsertOwnedBefore(std::make_unique<EscapeWhileGenerating>()));
            (*escape)->armed = true;
        }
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

// The generation stopped by an Escape while it ran: the message says so, the program's header
// names it, and the program is not the drawing's until it is generated whole. Save first offers
// that; the whole program then saved is the one an Update without Escape gives.
TEST_F(ProgramStaleness, AProgramStoppedByEscapeSaysSoAndIsNotCurrent) {
    const UiLanguageScope english(1);
    EscapeWhileGenerating* escape = nullptr;
    CQuillmarGcodeView& view = Generated(&escape);
    ASSERT_NE(escape, nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::ProgramStopped));
    EXPECT_NE(messages.shown[0].text.find("stopped by Escape"), std::string::npos) << messages.shown[0].text;
    const std::string stopped = view.Text()->toPlainText().toStdString();
    EXPECT_NE(stopped.find("ERROR: stopped by Escape"), std::string::npos) << stopped;
    EXPECT_EQ(stopped.find("invalid geometry"), std::string::npos) << stopped;
    Settle();
    EXPECT_TRUE(view.IsStale());
    EXPECT_TRUE(view.StaleMark()->isVisible());

    // Save: the stopped program is refused as incomplete (the drawing did not change); Yes
    // generates it again, whole, and saves that.
    messages.answers = {MessageAnswer::Yes};
    files.answers.push_back(File("part.nc"));
    view.Save();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].id, static_cast<int32_t>(AppStringId::ProgramIncomplete));
    EXPECT_EQ(messages.shown[1].text,
              "The G-code program is incomplete: its generation was stopped by Escape. Generate it whole?");
    EXPECT_FALSE(view.IsStale());
    const std::string whole = view.Text()->toPlainText().toStdString();
    EXPECT_EQ(whole.find("stopped by Escape"), std::string::npos) << whole;
    ASSERT_TRUE(std::filesystem::exists(File("part.nc")));
    frame.reset();
    messages.shown.clear();
    messages.answers.clear();
    CQuillmarGcodeView& plain = Generated();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(plain.Text()->toPlainText().toStdString(), whole);
}

} // namespace
