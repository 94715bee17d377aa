// The G-code view in a drawing window of the main frame, driven through its buttons and sliders:
// the generated program, the simulation's lines, the speed, saving, the hand-over and a program
// that no longer matches the drawing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/frame/SplitterLayout.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "model/GInteraction.h"
#include "model/GPlane.h"
#include "platform/ShellService.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/app/frame/MillingFixture.h"
#include "tests/support/Rs274.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Binary mode keeps line ends as they are on disk, which the check for '\r' relies on. A file that
// can't be opened yields an empty string, so a comparison with a program's text fails instead of
// throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fixture for a frame holding one generated milling program. Generated() builds the frame, the
// drawing and the program. Tests that loop over rows reset the frame at the end of a pass and call
// it again for the next.
class GcodeView : public FrameTest {
protected:
    // The extension is a global setting that tests overwrite. It is saved here and put back in the
    // destructor, so it holds even when an assertion ends the test early.
    GcodeView() : savedExtension_(gCNCConfig.fileext) {}
    ~GcodeView() override { gCNCConfig.fileext = savedExtension_; }

    // A milling drawing with a line beside the operation, its program generated and shown.
    CQuillmarGcodeView& Generated() {
        MainFrame& main = StartFrame();
        // The frame must be shown, because Qt reports a child widget such as the stale mark as
        // visible only while its parents are.
        main.show();
        document = &main.NewDocument();
        AddMilling(*document);
        AddLine(*document, 100);
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(main.RunCommand(CommandId::GenerateCode));
        CQuillmarGcodeView& view = *main.ActiveChild()->CodeView();
        // Replaces the shell by the scripted one, which lists the files it is asked to open, so
        // pressing the hand-over starts no desktop program.
        view.shell = &shell;
        return view;
    }

    static void Press(CQuillmarGcodeView& view, CQuillmarGcodeView::Button button) {
        view.ButtonOf(button)->click();
        // click() runs the connected slots at once. Events they posted are delivered here, so the
        // caller can check the result right after Press.
        QApplication::processEvents();
    }

    // Looks messages up by id, so the answer doesn't depend on the interface language. It searches
    // everything recorded so far, which is why looping tests clear messages.shown between passes.
    bool Shown(AppStringId id) const {
        for (const auto& message : messages.shown) {
            if (message.id == static_cast<int32_t>(id))
                return true;
        }
        return false;
    }

    // Set by Generated() and pointed at the new drawing by each call. Null until the first one.
    QuillmarDoc* document = nullptr;
    ScriptedShellService shell;

private:
    std::string savedExtension_;
};

TEST_F(GcodeView, ShowsTheProgramAndStepsItsLinesWithTheSpeedSlider) {
    CQuillmarGcodeView& view = Generated();
    const QString text = view.Text()->toPlainText();
    EXPECT_TRUE(text.startsWith(";Quillmar\n"));
    EXPECT_TRUE(view.Text()->isReadOnly());
    const int lines = view.Player().lineCount;
    ASSERT_GT(lines, 5);
    // The slider's positions are line indices counted from 0, so its maximum is one less than the
    // number of lines.
    EXPECT_EQ(view.LineSlider()->maximum(), lines - 1);

    view.SpeedSlider()->setValue(0);
    EXPECT_EQ(view.SpeedText()->text(), QString("x 0.01"));
    view.SpeedSlider()->setValue(40);
    EXPECT_EQ(view.SpeedText()->text(), QString("x 100"));

    Press(view, CQuillmarGcodeView::kStart);
    // Line position is held in three places that must agree: the player's current line, the
    // highlighted line of the text and the line slider's value.
    EXPECT_EQ(view.Player().currentLine, 0);
    EXPECT_EQ(view.HighlightedLine(), 0);
    Press(view, CQuillmarGcodeView::kStepForward);
    EXPECT_EQ(view.HighlightedLine(), 1);
    EXPECT_EQ(view.LineSlider()->value(), 1);

    Press(view, CQuillmarGcodeView::kEnd);
    EXPECT_EQ(view.Player().currentLine, lines - 1);
    EXPECT_EQ(view.HighlightedLine(), lines - 1);
    // Text blocks are numbered from 0 like the player's lines, so block lines - 1 is the program's
    // last line, and that is the one holding M30.
    const QString last = view.Text()->document()->findBlockByNumber(lines - 1).text();
    EXPECT_TRUE(last.contains("M30")) << last.toStdString();
    // A step forward on the last line stays there.
    Press(view, CQuillmarGcodeView::kStepForward);
    EXPECT_EQ(view.Player().currentLine, lines - 1);
    EXPECT_EQ(view.HighlightedLine(), lines - 1);
    EXPECT_FALSE(view.StaleMark()->isVisible()) << "stepping through the program changes no drawing";
}

// The captions and tips of the buttons come from the text table in the interface language.
TEST_F(GcodeView, TheButtonsSpeakTheInterfaceLanguage) {
    // The scope is opened before Generated(), so the frame and its view are built under the German
    // interface.
    const UiLanguageScope german(0);
    CQuillmarGcodeView& view = Generated();
    const struct {
        CQuillmarGcodeView::Button button;
        const char* caption;
        const char* tip;
    } rows[] = {
        {CQuillmarGcodeView::kSave, "Sichern", "Speichert den aktuellen G-Code in einer Datei."},
        {CQuillmarGcodeView::kHandOver, "CNC", "Öffnet die CNC-Steuerung mit dem aktuellen G-Code."},
        {CQuillmarGcodeView::kStart, "Start", "Springt an den Anfang der Simulation."},
        {CQuillmarGcodeView::kStepBack, "RSchr", "Einen Schritt zurück."},
        {CQuillmarGcodeView::kPause, "||", "Unterbricht die Simulation."},
        {CQuillmarGcodeView::kStop, "Stopp", "Beendet die Simulation."},
        {CQuillmarGcodeView::kPlay, "Lauf", "Startet die Simulation."},
        {CQuillmarGcodeView::kStepForward, "Schr", "Einen Schritt vorwärts."},
        {CQuillmarGcodeView::kEnd, "Ende", "Springt an das Ende der Simulation."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        // The expected texts are UTF-8 literals with umlauts, so they are converted with fromUtf8
        // before they are compared.
        EXPECT_EQ(view.ButtonOf(row.button)->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(view.ButtonOf(row.button)->toolTip(), QString::fromUtf8(row.tip));
    }
}

TEST_F(GcodeView, SaveWritesTheShownTextUnderTheConfiguredExtensionAndRs274ReadsIt) {
    UiLanguageScope english(1);
    gCNCConfig.fileext = "nc";
    CQuillmarGcodeView& view = Generated();
    // The scripted file dialog answers with a name that has no extension. The configured "nc" is
    // added to it, so the file to look for is prog.nc.
    files.answers.push_back(File("prog"));
    Press(view, CQuillmarGcodeView::kSave);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].filter, "G-code files (*.nc)|*.nc|All files (*.*)|*.*||");
    const std::string written = ReadFile(File("prog.nc"));
    EXPECT_EQ(written, view.Text()->toPlainText().toStdString());
    // Lines end in a bare line feed on disk, the same as in the text widget.
    EXPECT_EQ(written.find('\r'), std::string::npos);
    // An RS-274 interpreter reads the saved bytes, so the check covers whether the program can be
    // run and not just whether it was copied.
    const Rs274Run run = RunRs274(written);
    EXPECT_TRUE(run.ok) << run.messages;
}

// A program whose generation reported an error (an operation refused for its depth 0) is saved
// only after the user, told its errors, wants it all the same; one without errors asks nothing.
TEST_F(GcodeView, SaveOfAProgramWithErrorsNamesThemAndSavesOnlyWhenWanted) {
    UiLanguageScope english(1);
    gCNCConfig.fileext = "nc";
    // Both answers run through the same steps in a fresh frame. No must leave neither a file
    // dialog nor a file behind, Yes must produce both.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "saved all the same" : "not saved");
        CQuillmarGcodeView& view = Generated();
        // Generated() adds the milling before the line, so the operation is the first object of
        // the base plane. The cast guards that order.
        auto* mill = dynamic_cast<GCNCMill*>(document->BasePlane()->FirstChild());
        ASSERT_NE(mill, nullptr);
        mill->params.rough.depth = 0.0;
        // The depth was changed after the first generation, so the program is generated again. It
        // then contains the error and is current, and Save asks about the errors rather than about
        // a stale program.
        ASSERT_TRUE(frame->RunCommand(CommandId::GenerateCode));
        ASSERT_FALSE(view.IsStale());
        const std::string program = view.Text()->toPlainText().toStdString();
        ASSERT_NE(program.find("ERROR: "), std::string::npos) << program;
        // Drops what was recorded before the press, so the count of one below belongs to Save
        // alone.
        messages.shown.clear();
        messages.answers = {answer};
        // Queued for the No pass too: if Save went on despite the answer, a file name would be
        // waiting and refused.nc would appear.
        files.answers.push_back(File("refused"));
        Press(view, CQuillmarGcodeView::kSave);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::ProgramErrors));
        // Return alone answers the safe No.
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNoDefaultNo);
        const std::string& text = messages.shown[0].text;
        // rfind with start position 0 can match just at the beginning, so this tests that the
        // message starts with the text from the table. The error lines follow it.
        EXPECT_EQ(text.rfind(std::string(AppText(AppStringId::ProgramErrors)), 0), 0u) << text;
        EXPECT_NE(text.find("ERROR: "), std::string::npos) << text;
        EXPECT_EQ(files.asked.size(), answer == MessageAnswer::Yes ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(File("refused.nc")), answer == MessageAnswer::Yes);
        if (answer == MessageAnswer::Yes) {
            EXPECT_EQ(ReadFile(File("refused.nc")), program);
        }
        // In the No pass the queued file name was not used. Clearing it keeps it from answering
        // the next pass.
        files.asked.clear();
        files.answers.clear();
        frame.reset();
    }
}

// Save opens beside the drawing, never in the program's working folder; the folder a program was
// saved to is remembered in the user's settings and serves a drawing that has no folder yet; with
// that folder gone the user's data folder is made and taken.
TEST_F(GcodeView, SaveStartsBesideTheDrawingAndANewDrawingWhereTheLastProgramWent) {
    UiLanguageScope english(1);
    gCNCConfig.fileext = "nc";
    const std::string drawings = File("drawings");
    const std::string programs = File("programs");
    // This folder is not created here, unlike the other two, so finding it at the end proves that
    // Save made it.
    const std::string data = File("Documents/Quillmar");
    std::filesystem::create_directories(drawings);
    std::filesystem::create_directories(programs);

    CQuillmarGcodeView& first = Generated();
    // Points the last fallback into the test's own folder instead of the real user's documents.
    first.userDataFolder = data;
    document->SetPathName(drawings + "/part.riro");
    // The program goes to another folder than the drawing's, so the folder the dialog opens in and
    // the folder that is remembered can be told apart.
    files.answers.push_back(programs + "/part");
    Press(first, CQuillmarGcodeView::kSave);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].folder, drawings);
    EXPECT_EQ(ReadFile(programs + "/part.nc"), first.Text()->toPlainText().toStdString());
    EXPECT_EQ(ReadSettingString(settingsFile(), kProgramFolderKey), programs);

    // A new drawing, never saved.
    QuillmarDoc& second = frame->NewDocument();
    AddMilling(second);
    ASSERT_TRUE(frame->RunCommand(CommandId::GenerateCode));
    CQuillmarGcodeView& view = *frame->ActiveChild()->CodeView();
    // Each drawing window has its own code view, so the data folder has to be set on this one as
    // well.
    ASSERT_NE(&view, &first);
    ASSERT_TRUE(second.PathName().empty());
    view.userDataFolder = data;
    // No file name is queued for this press or the next. What matters is the folder the dialog is
    // asked to open in.
    Press(view, CQuillmarGcodeView::kSave);
    ASSERT_EQ(files.asked.size(), 2u);
    EXPECT_EQ(files.asked[1].folder, programs);

    // The setting still names the removed folder, so Save has to notice that it no longer exists
    // before falling back to the data folder.
    std::filesystem::remove_all(programs);
    Press(view, CQuillmarGcodeView::kSave);
    ASSERT_EQ(files.asked.size(), 3u);
    EXPECT_EQ(files.asked[2].folder, data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    // The fallback happens silently, without a message to the user.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GcodeView, HandOverWritesTheExchangeFileAndLaunchesNothing) {
    CQuillmarGcodeView& view = Generated();
    // The test makes no folder "h" itself. The program must still arrive there.
    const std::string exchange = File("h/out.nc");
    const std::string saved = gProgramOptions.path_gcode;
    gProgramOptions.path_gcode = exchange;
    Press(view, CQuillmarGcodeView::kHandOver);
    // The exchange path is a global option. It is restored straight after the press, before any
    // check.
    gProgramOptions.path_gcode = saved;
    EXPECT_EQ(ReadFile(exchange), view.Text()->toPlainText().toStdString());
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(GcodeView, HandOverOfANonProgramExtensionWritesAndOpensNothing) {
    gCNCConfig.fileext = "sh";
    CQuillmarGcodeView& view = Generated();
    // With an exchange file set, the plan would write there and open nothing. Clearing it leads to
    // the auto-save folder, where the file would be handed to the desktop and the extension is
    // therefore checked.
    gProgramOptions.path_gcode.clear();
    Press(view, CQuillmarGcodeView::kHandOver);
    EXPECT_TRUE(shell.opened.empty());
    // The refusal comes before the write, so not even the file is left behind.
    EXPECT_FALSE(std::filesystem::exists(autoSaveFolder() + "tmp.sh"));
    EXPECT_TRUE(Shown(AppStringId::HandOverRefused));
}

TEST_F(GcodeView, HandOverWithoutControlProgramOpensTheAutoSaveFileWithTheDesktopOpener) {
    gCNCConfig.fileext = "nc";
    CQuillmarGcodeView& view = Generated();
    gProgramOptions.path_gcode.clear();
    // A recording opener first in PATH.
    const std::string bin = File("bin");
    std::filesystem::create_directories(bin);
    const std::string record = File("opened.txt");
    {
        // The script writes its argument to a ".part" file and then renames it, so the record
        // exists only once it is complete. The enclosing block closes the stream, so the script is
        // whole on disk before it is run.
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record << ".part' && mv '" << record << ".part' '"
               << record << "'\n";
    }
    // A file written by a stream has no execute permission, and without it the script could not be
    // started as xdg-open.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Put in front of the existing PATH: this xdg-open is found before the desktop's own, while sh
    // and mv are still found.
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    QtShellService desktop;
    view.shell = &desktop;
    Press(view, CQuillmarGcodeView::kHandOver);
    setenv("PATH", path.c_str(), 1);
    // The opener runs as a separate process, so its record is awaited for up to 100 x 50 ms = 5 s.
    // If it doesn't come, ReadFile yields an empty text and the comparison fails.
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile(record), autoSaveFolder() + "tmp.nc");
    EXPECT_EQ(ReadFile(autoSaveFolder() + "tmp.nc"), view.Text()->toPlainText().toStdString());
    EXPECT_FALSE(Shown(AppStringId::CncSoftwareNotOpened));
}

// The hand-over's opener that cannot be started, or that ends failing (no program for ".nc"
// files), is said in the interface's language, naming the file the program was written to.
TEST_F(GcodeView, AHandOverWhoseOpenerFailsNamesTheWrittenProgram) {
    struct Case {
        int32_t language;
        // Whether the scripted opener can be started. False gives the message about a missing
        // opener, true the one about an opener that ended with a failure.
        bool starts;
        AppStringId id;
        const char* start; // the text before the file's path
        const char* end;   // the text after it
    };
    const Case cases[] = {
        {1, false, AppStringId::HandOverOpenerMissing,
         "The CNC software can not be opened! The program was written to the file:\n\n",
         "\n\nbut the desktop's program that opens files (xdg-open from the package xdg-utils) could not be "
         "started."},
        {1, true, AppStringId::CncSoftwareNotOpened,
         "The CNC software can not be opened! The program was written to the file:\n\n",
         "\n\nbut the desktop's program that opens files (xdg-open) found no program for files of this kind, "
         "or that program failed."},
        {0, false, AppStringId::HandOverOpenerMissing,
         "Die CNC-Software kann nicht geöffnet werden! Das Programm wurde in die Datei:\n\n",
         "\n\ngeschrieben, aber das Programm des Desktops, das Dateien öffnet (xdg-open aus dem Paket "
         "xdg-utils), ließ sich nicht starten."},
        {0, true, AppStringId::CncSoftwareNotOpened,
         "Die CNC-Software kann nicht geöffnet werden! Das Programm wurde in die Datei:\n\n",
         "\n\ngeschrieben, aber das Programm des Desktops, das Dateien öffnet (xdg-open), fand kein Programm "
         "für Dateien dieser Art, oder dieses schlug fehl."},
    };
    gCNCConfig.fileext = "nc";
    for (const Case& row : cases) {
        SCOPED_TRACE(row.end);
        const UiLanguageScope language(row.language);
        CQuillmarGcodeView& view = Generated();
        gProgramOptions.path_gcode.clear();
        messages.shown.clear();
        shell.opened.clear();
        shell.starts = row.starts;
        Press(view, CQuillmarGcodeView::kHandOver);
        const std::string written = autoSaveFolder() + "tmp.nc";
        // The attempt is recorded even in the rows where the opener can't be started.
        EXPECT_EQ(shell.opened, std::vector<std::string>{written});
        EXPECT_EQ(ReadFile(written), view.Text()->toPlainText().toStdString());
        // A failed start is reported during the press. With a started opener nothing is known
        // until it ends.
        EXPECT_EQ(messages.shown.empty(), row.starts) << "a started opener reports later";
        // Ends the started openers with a failure. In the rows without a start it must add no
        // second message, so the count is one in both kinds.
        shell.EndOpenersFailing();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(row.id));
        EXPECT_EQ(messages.shown[0].text, row.start + written + row.end);
        frame.reset();
    }
}

TEST_F(GcodeView, ModelChangesAfterGenerationMarkTheProgramStaleUntilTheNextUpdate) {
    struct Case {
        const char* road;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // frame and drawing passed in.
        void (*change)(MainFrame&, QuillmarDoc&);
    };
    const Case cases[] = {
        {"arrow move of the selection",
         [](MainFrame&, QuillmarDoc& drawing) {
             GKernovaActivation active(drawing);
             // Selects every object directly on the base plane, the operation as well as the line
             // beside it, so the milled geometry itself moves by 1 in x.
             for (GObject* object = drawing.BasePlane()->FirstChild(); object != nullptr;
                  object = object->Next())
                 drawing.SelectionList().SetSelected(object, 1, drawing.BasePlane());
             drawing.BeginChange();
             drawing.MoveSelectionBy(GeoVec3{1, 0, 0});
         }},
        {"Edit > Undo", [](MainFrame& main, QuillmarDoc&) { main.RunCommand(CommandId::EditUndo); }},
    };
    gCNCConfig.fileext = "nc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        CQuillmarGcodeView& view = Generated();
        EXPECT_FALSE(view.IsStale());
        c.change(*frame, *document);
        // The mark may appear with a delay, so events are processed for up to 20 x 25 ms = 0.5 s,
        // stopping as soon as it shows.
        for (int i = 0; i < 20 && !view.StaleMark()->isVisible(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            QApplication::processEvents();
        }
        EXPECT_TRUE(view.StaleMark()->isVisible());

        // Save and hand-over refuse it; the user declines to generate it again.
        messages.answers = {MessageAnswer::No, MessageAnswer::No};
        files.answers.push_back(File("stale"));
        // The list of asked dialogs is not cleared between passes, so the count is compared with
        // its value before the presses.
        const size_t asked = files.asked.size();
        Press(view, CQuillmarGcodeView::kSave);
        Press(view, CQuillmarGcodeView::kHandOver);
        EXPECT_EQ(files.asked.size(), asked) << "no file dialog for a stale program";
        EXPECT_TRUE(Shown(AppStringId::ProgramStale));
        EXPECT_TRUE(shell.opened.empty());
        EXPECT_FALSE(std::filesystem::exists(autoSaveFolder() + "tmp.nc"));

        // Generating again makes the program match the drawing, which clears both the state and
        // the mark.
        ASSERT_TRUE(frame->RunCommand(CommandId::GenerateCode));
        EXPECT_FALSE(view.IsStale());
        EXPECT_FALSE(view.StaleMark()->isVisible());
        // The file name queued above was never asked for. It is removed so that it can't serve the
        // next pass.
        files.answers.clear();
        messages.shown.clear();
        frame.reset();
    }
}

// The axes symbol of a plane keeps its size on the screen, so its box follows the zoom. A zoom
// and the redraws after it change nothing in the drawing: a program generated before them is
// still the drawing's program and is saved without the question whether to generate it again.
TEST_F(GcodeView, ZoomingAndRedrawingTheDrawingKeepsTheProgramCurrent) {
    gCNCConfig.fileext = "nc";
    CQuillmarGcodeView& view = Generated();
    ASSERT_FALSE(view.IsStale());
    QWidget* drawing = frame->ActiveChild()->DrawingView();
    ASSERT_NE(drawing, nullptr);
    const QPoint centre = drawing->rect().center();
    // Qt counts 120 for one notch of a usual wheel, so this is two notches in one direction, one
    // back and then two at once.
    for (const int delta : {120, 120, -120, 240}) {
        QWheelEvent wheel(QPointF(centre), QPointF(drawing->mapToGlobal(centre)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(drawing, &wheel);
        // repaint() paints immediately, so the redraw that follows the new zoom has happened
        // before the state is checked.
        drawing->repaint();
        QApplication::processEvents();
        EXPECT_FALSE(view.IsStale()) << "after a wheel turn of " << delta;
    }

    // No answer to a question is queued, just the file name: a current program goes straight to
    // the file dialog.
    files.answers.push_back(File("zoomed"));
    Press(view, CQuillmarGcodeView::kSave);
    EXPECT_FALSE(Shown(AppStringId::ProgramStale));
    EXPECT_EQ(ReadFile(File("zoomed.nc")), view.Text()->toPlainText().toStdString());
}

// Dragging a lead or a tab of the operation in the drawing, while the simulation plays, stops
// the player (back at the program's start) and closes the G-code column: the program shown no
// longer belongs to the drawing being edited.
TEST_F(GcodeView, DraggingALeadOrATabWhileTheSimulationPlaysStopsItAndClosesTheColumn) {
    struct Case {
        const char* what;
        std::unique_ptr<GObject> (*make)();
        // Leads and tabs keep their position in different classes, so each row brings its own way
        // to read it.
        GeoVec3 (*position)(const GObject&);
    };
    // Both sit on the outline's bottom edge at x = 20 and are dragged along it to x = 30.
    const Case cases[] = {
        {"lead",
         [] {
             return std::unique_ptr<GObject>(std::make_unique<GCNCMillLead>(GeoVec3{20, 0, 0}, ""));
         },
         [](const GObject& object) { return static_cast<const GCNCLead&>(object).position; }},
        {"tab",
         [] {
             return std::unique_ptr<GObject>(std::make_unique<GCNCMillTab>(GeoVec3{20, 0, 0}, gUnitX, "t"));
         },
         [](const GObject& object) { return static_cast<const GCNCTab&>(object).position; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The returned view isn't needed yet. The call sets up the frame and the drawing, and the
        // view is fetched again below once the program has been generated with the new object.
        Generated();
        GObject* dragged = nullptr;
        {
            GKernovaActivation active(*document);
            document->BeginChange();
            // The plane's object list takes ownership of the new lead or tab and hands back a
            // plain pointer, which stays usable for the drag.
            dragged = static_cast<GList*>(document->BasePlane()->FirstChild())->InsertOwnedAfter(c.make());
        }
        // Inserting the object changed the drawing after Generated() made its program, so a
        // current one is needed before playing.
        ASSERT_TRUE(frame->RunCommand(CommandId::GenerateCode));
        ChildFrame& child = *frame->ActiveChild();
        CQuillmarGcodeView& view = *child.CodeView();
        // Pane 2 of the splitter is the G-code column. A width above 0 means open, and exactly 0
        // is expected after the drag.
        ASSERT_GT(child.Splitter()->sizes().value(2), 0) << "the program is shown";
        // Position 0 is factor 0.01, which makes a tick advance 0.05 x 0.01 = 0.0005, so the
        // program can't reach its end within the short wait.
        view.SpeedSlider()->setValue(0); // the slowest, so that the run goes on
        Press(view, CQuillmarGcodeView::kPlay);
        // The player is driven by events, so they are processed three times, 60 ms apart, to let
        // it tick.
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            QApplication::processEvents();
        }
        ASSERT_TRUE(view.Player().running);
        // The time must have moved off 0 first. Otherwise the check that the drag sets it back to
        // 0 would prove nothing.
        ASSERT_GT(view.Player().time, 0.0);

        // The end of the select tool's drag of the object's position handle (handle 1 of a lead,
        // the tab's one handle), as the modeler calls it when the mouse button comes up.
        {
            GKernovaActivation active(*document);
            document->BeginChange();
            // A lead has more than one handle, so the one for its position is chosen explicitly. A
            // tab fails the cast and needs no choice.
            if (auto* lead = dynamic_cast<GCNCLead*>(dragged))
                lead->activeHandle = 1;
            GHandleDrag drag;
            drag.inputPoint = {30, 0, 0};
            dragged->ApplyHandle(drag);
        }
        // Shows that the drag really moved the object from x = 20 to x = 30, so the stop below
        // isn't the result of a drag that did nothing.
        EXPECT_NEAR(GeoVec3Distance(c.position(*dragged), GeoVec3{30, 0, 0}), 0.0, 1e-6) << "the drag ended";
        EXPECT_FALSE(view.Player().running);
        EXPECT_EQ(view.Player().time, 0.0);
        EXPECT_EQ(view.Player().currentLine, 0);
        EXPECT_EQ(child.Splitter()->sizes().value(2), 0) << "the G-code column is closed";
        frame.reset();
    }
}

} // namespace

TEST_F(GcodeView, EveryButtonShowsItsWholeCaptionInTheColumnAtItsNarrowest) {
    CQuillmarGcodeView& view = Generated();
    // Asks for the column's smallest width, where the buttons have the least room.
    view.resize(SplitterLayout::kCodeMinimum, 400);
    QApplication::processEvents();
    // A layout may hold the widget wider than requested but must not leave it narrower than the
    // column's minimum.
    ASSERT_GE(view.width(), SplitterLayout::kCodeMinimum);
    const CQuillmarGcodeView::Button buttons[] = {
        CQuillmarGcodeView::kSave,     CQuillmarGcodeView::kHandOver, CQuillmarGcodeView::kStart,
        CQuillmarGcodeView::kStepBack, CQuillmarGcodeView::kPlayBack, CQuillmarGcodeView::kPause,
        CQuillmarGcodeView::kStop,     CQuillmarGcodeView::kPlay,     CQuillmarGcodeView::kStepForward,
        CQuillmarGcodeView::kEnd};
    for (const CQuillmarGcodeView::Button id : buttons) {
        QToolButton* button = view.ButtonOf(id);
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->text().toStdString());
        // Asks whether the button would show inside the view, whatever the state of the windows
        // around it.
        EXPECT_TRUE(button->isVisibleTo(&view));
        // The button's geometry is relative to its parent, so it can be compared with the view's
        // own rectangle. A button pushed past the right or lower edge fails here.
        EXPECT_TRUE(view.rect().contains(button->geometry()))
            << button->geometry().x() << "+" << button->width() << " of " << view.width();
        // The size hint is the width the button needs for its caption, so a smaller actual width
        // would cut the text.
        EXPECT_LE(button->sizeHint().width(), button->width()) << "caption clipped";
    }
}
