// The main frame on the offscreen platform: its menus in the language of the start, the looks
// and their colours on screen, the language command, the settings-file commands, closing with
// modified drawings, the autosave timer, and Escape during a long computation.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/QuillmarApp.h"
#include "app/frame/EscapeFilter.h"
#include "app/frame/FrameDialogs.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/palette/CSketcher.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "kernel/GeoAbort.h"
#include "model/ToolTexts.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/support/UiLanguageScope.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> MenuBarTexts(const MainFrame& frame) {
    std::vector<std::string> texts;
    for (QAction* action : frame.menuBar()->actions())
        texts.push_back(action->text().remove(QLatin1Char('&')).toStdString());
    return texts;
}

QColor PixelOf(QWidget& widget, int x, int y) {
    return widget.grab().toImage().pixelColor(x, y);
}

// The configuration in use comes back as it was when the test ends.
struct ConfigRestore {
    CNCConfig saved = gCNCConfig;
    ConfigRestore() = default;
    ConfigRestore(const ConfigRestore&) = delete;
    ConfigRestore& operator=(const ConfigRestore&) = delete;
    ~ConfigRestore() { gCNCConfig.Assign(saved); }
};

} // namespace

TEST_F(FrameTest, GermanMenuBarEndsAtTechnologyAndShowsEditOnlyWithADrawing) {
    gUiLanguage = 0;
    MainFrame& main = StartFrame();
    EXPECT_EQ(MenuBarTexts(main), (std::vector<std::string>{"Datei", "Ansicht", "Optionen",
                                                            "CNC-Konfiguration", "Technologie-Parameter"}));
    main.NewDocument();
    EXPECT_EQ(MenuBarTexts(main), (std::vector<std::string>{"Datei", "Bearbeiten", "Ansicht", "Optionen",
                                                            "CNC-Konfiguration", "Technologie-Parameter"}));
    // Undo and redo answer to the shortcuts of the menu and to Ctrl+Z and Ctrl+Y.
    QAction* undo = main.Action(CommandId::EditUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+U"))));
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    EXPECT_TRUE(
        main.Action(CommandId::EditRedo)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_NE(main.Action(CommandId::FileOpen), nullptr);
    EXPECT_NE(main.Action(CommandId::EditCut), nullptr);
    EXPECT_EQ(main.Action(CommandId::LookVendor), nullptr) << "no vendor code: no vendor look";
}

TEST_F(FrameTest, StatusBarHasTheMessagePaneAndTwoCoordinatePanes) {
    MainFrame& main = StartFrame();
    main.show();
    QApplication::processEvents();
    ASSERT_NE(main.StatusPane(2), nullptr);
    EXPECT_EQ(main.StatusPane(0)->width(), 288);
    EXPECT_EQ(main.StatusPane(1)->width(), 96);
    EXPECT_EQ(main.StatusPane(2)->width(), 96);
    QuillmarDoc& document = main.NewDocument();
    document.ShowStatusText("pick a point");
    EXPECT_EQ(main.StatusPane(0)->text().toStdString(), "pick a point");
    main.ShowCursorCoordinates();
    EXPECT_TRUE(main.StatusPane(1)->text().startsWith(QStringLiteral("X:")));
    EXPECT_TRUE(main.StatusPane(2)->text().startsWith(QStringLiteral("Y:")));
}

// The longest prompt (both prompts of the mirror tools joined) with readouts as long as they get,
// in both languages, in a wide window and in ones narrower than the three panes: the prompt pane
// never reaches under the X readout, the readouts keep their width and stay side by side inside
// the bar, and the prompt keeps its full width while there is room for it.
TEST_F(FrameTest, ThePromptPaneGivesWayToTheReadoutsInANarrowWindow) {
    MainFrame& main = StartFrame();
    main.show();
    QuillmarDoc& document = main.NewDocument();
    for (const int32_t language : {0, 1}) {
        const UiLanguageScope scope(language);
        const std::string prompt = std::string(gTextCommandPointNext.Text()) + " / " +
                                   std::string(gTextCommandAxis.Text()) + " / " +
                                   std::string(gTextCommandPoint1.Text());
        for (const int width : {1280, 1024, 600, 480, 360, 260}) {
            SCOPED_TRACE(std::to_string(width) + " pixels wide, language " + std::to_string(language));
            document.ShowStatusText(prompt);
            main.ShowCoordinates(GeoVec3(-12345.6789, -98765.4321, 0));
            QApplication::processEvents();
            main.resize(width, 700);
            QApplication::processEvents();
            // Below the frame's own minimum (the palette's) the bar as narrow as a window manager
            // may still make the window.
            QStatusBar& statusBar = *main.statusBar();
            if (statusBar.width() != width) {
                statusBar.resize(width, statusBar.height());
                QApplication::processEvents();
            }
            ASSERT_EQ(statusBar.width(), width);
            const QRect bar = main.statusBar()->rect();
            const QRect prompt0 = main.StatusPane(0)->geometry();
            const QRect x = main.StatusPane(1)->geometry();
            const QRect y = main.StatusPane(2)->geometry();
            EXPECT_LT(prompt0.right(), x.left()) << "the prompt pane reaches under the X readout";
            EXPECT_LT(x.right(), y.left());
            EXPECT_EQ(x.width(), 96);
            EXPECT_EQ(y.width(), 96);
            EXPECT_LE(y.right(), bar.right());
            if (width >= 520) {
                EXPECT_EQ(prompt0.width(), 288);
            }
            // The pane keeps the whole prompt; the readouts show their whole numbers.
            EXPECT_EQ(main.StatusPane(0)->text().toStdString(), prompt);
            for (const int pane : {1, 2}) {
                const QLabel& readout = *main.StatusPane(pane);
                EXPECT_LE(readout.fontMetrics().horizontalAdvance(readout.text()),
                          readout.contentsRect().width())
                    << readout.text().toStdString();
            }
        }
    }
}

// The palette puts its tabs under its tools while the window is narrower than its layout, and
// beside them when it is wide, which changes the height it asks for. A window widened from the one
// to the other (the first start: made at 1024 pixels, then maximised) has its palette at the new
// height when the resize has been handled, before the window next paints, not only after the
// posted layout requests: the first paint is then the finished window, not one that is painted
// again with the palette shorter.
TEST_F(FrameTest, AWidenedWindowHasItsPaletteAtItsNewHeightBeforeItPaints) {
    MainFrame& main = StartFrame();
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    ASSERT_NE(main.Palette(), nullptr);
    const int narrowHeight = main.Palette()->height();
    main.resize(1400, 768);
    const QRect placed = main.Palette()->geometry();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_LT(main.Palette()->height(), narrowHeight) << "the wide palette is as tall as the narrow one";
    EXPECT_EQ(placed, main.Palette()->geometry());
}

// The first window reads no picture file through Qt's image readers, whose first use loads every
// image format plug-in (and the libraries behind them) during the start: the menu bar's overflow
// button shows a chevron the style draws. An earlier test in the same process may have loaded the
// plug-ins already, so the window opens in a process of its own, started afresh, which tells what
// it found on its error output.
TEST_F(FrameTest, TheFirstWindowLoadsNoImageFormatPlugIn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MainFrame& main = StartFrame();
            main.resize(1280, 800);
            main.show();
            QApplication::processEvents();
            main.repaint();
            std::ifstream maps("/proc/self/maps");
            std::string plugIns;
            int mappings = 0;
            for (std::string line; std::getline(maps, line); ++mappings) {
                if (line.find("/imageformats/") != std::string::npos)
                    plugIns += line + "\n";
            }
            const QIcon chevron = main.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
            const QImage image = chevron.pixmap(QSize(16, 16)).toImage();
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            }
            std::fprintf(stderr,
                         "%d mappings, image format plug-ins among them:\n%s%d pixels of the chevron drawn\n",
                         mappings, plugIns.c_str(), drawn);
            // Straight out: the window is left as it is, the leak check at exit does not run.
            std::_Exit(mappings > 0 && plugIns.empty() && !chevron.isNull() && drawn > 8 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(FrameTest, DarkLookPaintsStatusAndMenuBarsGreyAndIsStoredForTheNextStart) {
    MainFrame& main = StartFrame();
    main.show();
    ASSERT_TRUE(main.RunCommand(CommandId::LookDark));
    EXPECT_EQ(PixelOf(*main.statusBar(), 600, main.statusBar()->height() / 2), QColor(114, 114, 114));
    EXPECT_EQ(PixelOf(*main.menuBar(), main.menuBar()->width() - 5, main.menuBar()->height() / 2),
              QColor(114, 114, 114));
    EXPECT_EQ(ReadSettingDword(settingsFile(), "ApplicationLook"), 261u);
    EXPECT_TRUE(main.Action(CommandId::LookDark)->isChecked());
    EXPECT_FALSE(main.Action(CommandId::LookBlue)->isChecked());

    // The next start takes the stored look; a stored vendor look without a vendor shows Dark.
    MainFrame& next = StartFrame(262);
    next.show();
    EXPECT_EQ(PixelOf(*next.statusBar(), 600, next.statusBar()->height() / 2), QColor(114, 114, 114));
    ASSERT_TRUE(next.RunCommand(CommandId::LookBlue));
    EXPECT_EQ(PixelOf(*next.statusBar(), 600, next.statusBar()->height() / 2), QColor(0xAA, 0xC0, 0xDC));
}

TEST_F(FrameTest, VendorWithoutALookKeepsThePreviousColoursButMarksTheVendorItem) {
    MainFrame& main = StartFrame(260, "KMO");
    main.show();
    QAction* vendor = main.Action(CommandId::LookVendor);
    ASSERT_NE(vendor, nullptr);
    EXPECT_EQ(vendor->text().toStdString(), "Style 'KMO'");
    ASSERT_TRUE(main.RunCommand(CommandId::LookVendor));
    EXPECT_TRUE(vendor->isChecked());
    EXPECT_EQ(main.AppLook(), 262u);
    EXPECT_EQ(PixelOf(*main.statusBar(), 600, main.statusBar()->height() / 2), QColor(0x39, 0x72, 0xB8));
}

TEST_F(FrameTest, LanguageIsWrittenAtOnceAndTheMenusKeepTheirLanguageUntilRestart) {
    gUiLanguage = 0;
    MainFrame& main = StartFrame();
    main.NewDocument();
    ASSERT_TRUE(main.RunCommand(CommandId::LanguageEnglish));
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Language"), 2057u);
    EXPECT_EQ(gUiLanguage, 1);
    EXPECT_EQ(MenuBarTexts(main).at(0), "Datei");
    ASSERT_TRUE(main.RunCommand(CommandId::LanguageGerman));
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Language"), 1031u);
    EXPECT_EQ(gUiLanguage, 0);
    ASSERT_TRUE(main.RunCommand(CommandId::LanguageSystem));
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Language"), 0xFFFFFFFFu);
}

// The question before the exit follows the menus, which speak the language of this run, whatever
// language was chosen for the next; the chosen one is in force again afterwards.
TEST_F(FrameTest, AfterALanguageSwitchTheExitQuestionSpeaksTheRunningInterfacesLanguage) {
    const struct {
        int32_t running;
        CommandId chosen;
        int32_t chosenLanguage;
        const char* question;
    } rows[] = {
        {0, CommandId::LanguageEnglish, 1, "\"\n\nwurde nicht gesichert!\nvor dem Beenden sichern ?"},
        {1, CommandId::LanguageGerman, 0, "\"\n\nis not saved. Save before Exit?"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.question);
        gUiLanguage = row.running;
        MainFrame& main = StartFrame();
        AddLine(main.NewDocument(), 0);
        ASSERT_TRUE(main.RunCommand(row.chosen));
        messages.shown.clear();
        messages.answers = {MessageAnswer::Cancel};
        EXPECT_FALSE(main.close());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.ends_with(row.question)) << messages.shown[0].text;
        EXPECT_EQ(gUiLanguage, row.chosenLanguage);
        messages.answers = {MessageAnswer::No};
        EXPECT_TRUE(main.close());
    }
}

TEST_F(FrameTest, SettingsFilesThatCannotBeReadOrWrittenAreReported) {
    MainFrame& main = StartFrame();
    PutFileBytes(File("notes.copt"), "shopping list\n");
    const int32_t before = gProgramOptions.autosave;
    files.answers = {File("notes.copt"), File("missing/folder/o.copt"), ""};
    main.RunCommand(CommandId::OptionsOpen);
    main.RunCommand(CommandId::OptionsSave);
    main.RunCommand(CommandId::OptionsOpen); // cancelled: nothing at all
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].id, 8929);
    EXPECT_NE(messages.shown[0].text.find("notes.copt"), std::string::npos);
    EXPECT_EQ(messages.shown[1].id, 8930);
    EXPECT_EQ(gProgramOptions.autosave, before);
    ASSERT_EQ(files.asked.size(), 3u);
    EXPECT_EQ(files.asked[0].defaultSuffix, "copt");

    // Written and read back whole: no message.
    messages.shown.clear();
    gProgramOptions.autosave = 7;
    files.answers = {File("mine.copt")};
    main.RunCommand(CommandId::OptionsSave);
    gProgramOptions.autosave = 2;
    files.answers = {File("mine.copt")};
    main.RunCommand(CommandId::OptionsOpen);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(gProgramOptions.autosave, 7);
}

// A value read whole but held within its range is shown with its file and line; the read still
// takes the file's other values.
TEST_F(FrameTest, SettingsValuesHeldWithinTheirRangeAreShownWithFileAndLine) {
    MainFrame& main = StartFrame();
    const ProgramOptions saved = gProgramOptions;
    gProgramOptions.autosave = 7;
    files.answers = {File("held.copt")};
    main.RunCommand(CommandId::OptionsSave);
    std::string text = FileBytes(File("held.copt"));
    const std::string::size_type key = text.find("num_polygon");
    ASSERT_NE(key, std::string::npos);
    const std::string::size_type valueStart = text.find_first_of("0123456789", key);
    const std::string::size_type valueEnd = text.find('\n', valueStart);
    text.replace(valueStart, valueEnd - valueStart, "1");
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(key), '\n');
    PutFileBytes(File("held.copt"), text);

    gProgramOptions.autosave = 2;
    files.answers = {File("held.copt")};
    main.RunCommand(CommandId::OptionsOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 8935);
    EXPECT_NE(messages.shown[0].text.find(File("held.copt") + ":" + std::to_string(line) + ":"),
              std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(gProgramOptions.autosave, 7);
    gProgramOptions = saved;
}

// Each settings-file command asks with its own filter and extension, and every one proposes the
// file name the configuration commands last chose.
TEST_F(FrameTest, SettingsFileCommandsAskWithTheirFiltersAndProposeTheLastConfigurationFile) {
    const ConfigRestore restore;
    MainFrame& main = StartFrame();
    struct Case {
        CommandId id;
        const char* suffix;
        const char* pattern;
    };
    const Case cases[] = {
        {CommandId::OptionsOpen, "copt", "*.copt"},    {CommandId::OptionsSave, "copt", "*.copt"},
        {CommandId::ConfigOpen, "", "*.cmac"},         {CommandId::TechnologyOpen, "ctcl", "*.ctcl"},
        {CommandId::TechnologySave, "ctcl", "*.ctcl"}, {CommandId::TechnologyImport, "ctcl", "*.ctcl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        files.asked.clear();
        files.answers = {""}; // cancelled: nothing is read or written
        ASSERT_TRUE(main.RunCommand(c.id));
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_EQ(files.asked[0].defaultSuffix, c.suffix);
        EXPECT_NE(files.asked[0].filter.find(c.pattern), std::string::npos) << files.asked[0].filter;
        EXPECT_EQ(files.asked[0].proposedPath, "");
    }
    files.answers = {File("shop.ccnf"), "", ""};
    main.RunCommand(CommandId::ConfigSave);
    main.RunCommand(CommandId::TechnologyOpen);
    main.RunCommand(CommandId::OptionsSave);
    ASSERT_EQ(files.asked.size(), 4u);
    EXPECT_EQ(files.asked[1].defaultSuffix, "ccnf");
    EXPECT_EQ(files.asked[2].proposedPath, File("shop.ccnf"));
    EXPECT_EQ(files.asked[3].proposedPath, File("shop.ccnf"));
    EXPECT_TRUE(messages.shown.empty());
}

// The command without a menu item writes the tools ticked in the tool export as the outside
// control's tool list, asking for the file with the control's own filter.
TEST_F(FrameTest, TheToolListCommandWritesTheTickedToolsForTheControl) {
    const CNCToolTable saved = gToolTable;
    gToolTable.tools.clear();
    for (const char* name : {"Mill6", "Drill5"}) {
        CNCTool tool;
        tool.number = static_cast<int32_t>(gToolTable.tools.size()) + 1;
        tool.name = name;
        tool.typ = CNCToolEndMill;
        tool.D = 6.0;
        tool.L2 = 50.0;
        gToolTable.tools.push_back(tool);
    }
    gToolTable.tools[1].exportMark = true;
    MainFrame& main = StartFrame();
    files.answers = {File("Tool.ini")};
    ASSERT_TRUE(main.RunCommand(CommandId::ExportToolList));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].defaultSuffix, "ini");
    EXPECT_EQ(files.asked[0].filter, "Beamicon Tool.ini (*.ini)|*.ini||");
    const std::string text = FileBytes(File("Tool.ini"));
    EXPECT_TRUE(text.starts_with("[ToolList]\n")) << text;
    EXPECT_NE(text.find("name_01=Drill5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Mill6"), std::string::npos) << "an unticked tool is left out:\n" << text;
    EXPECT_TRUE(text.ends_with("numTools=1")) << text;
    EXPECT_TRUE(messages.shown.empty());
    gToolTable = saved;
}

TEST_F(FrameTest, ClosingWithAModifiedDrawingAsksAndNoRemovesItsAutosave) {
    gProgramOptions.autosave = 1;
    MainFrame& main = StartFrame();
    EXPECT_EQ(main.AutosaveTimer()->interval(), 60000);
    EXPECT_TRUE(main.AutosaveTimer()->isActive());
    QuillmarDoc& document = main.NewDocument();
    AddLine(document, 0);
    main.AutosaveAll();
    const std::string autosave = main.Autosaves().FileOf(document);
    ASSERT_TRUE(fs::exists(autosave));

    messages.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(main.close());
    EXPECT_EQ(messages.shown.at(0).id, 8791);
    EXPECT_EQ(messages.shown.at(0).buttons, MessageButtons::YesNoCancel);
    EXPECT_NE(messages.shown.at(0).text.find("\"Quillmar1\""), std::string::npos);
    EXPECT_EQ(main.Documents().size(), 1u);
    EXPECT_TRUE(fs::exists(autosave));

    messages.answers = {MessageAnswer::No};
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(main.Documents().empty());
    EXPECT_FALSE(fs::exists(autosave));
    // The timer has nothing left to write.
    main.AutosaveAll();
    EXPECT_TRUE(fs::is_empty(autoSaveFolder()));
}

TEST_F(FrameTest, AutosaveOffStartsNoTimer) {
    gProgramOptions.autosave = 0;
    MainFrame& main = StartFrame();
    EXPECT_FALSE(main.AutosaveTimer()->isActive());
    gProgramOptions.autosave = 5;
    main.ArmAutosaveTimer();
    EXPECT_EQ(main.AutosaveTimer()->interval(), 300000);
}

// The frame lends the dialogs of its menu its autosave timer and its folders; the vendor's
// initial setup is offered only with that vendor's code.
TEST_F(FrameTest, FrameDialogsReachTheAutosaveTimerAndTheVendorSetupNeedsItsVendor) {
    gProgramOptions.autosave = 5;
    MainFrame& main = StartFrame(259, "VLM");
    EXPECT_TRUE(main.IsOffered(CommandId::VendorSetup));
    // Each period asked for, with the timer's interval afterwards (0 while it stands still).
    std::vector<std::pair<int32_t, int>> periods;
    FrameDialogRegistry::Program().Register(
        CommandId::Presets, [&periods, &main](const FrameDialogCall& call) {
            ASSERT_NE(call.frameShell, nullptr);
            for (const int32_t minutes : {0, 3}) {
                call.frameShell->SetAutosavePeriod(minutes);
                periods.emplace_back(minutes,
                                     main.AutosaveTimer()->isActive() ? main.AutosaveTimer()->interval() : 0);
            }
        });
    ASSERT_TRUE(main.IsOffered(CommandId::Presets));
    ASSERT_TRUE(main.RunCommand(CommandId::Presets));
    FrameDialogRegistry::Program().Register(CommandId::Presets, [](const FrameDialogCall&) {});
    EXPECT_EQ(periods, (std::vector<std::pair<int32_t, int>>{{0, 0}, {3, 180000}}));

    frame.reset();
    MainFrame& other = StartFrame(259, "QRV");
    EXPECT_FALSE(other.IsOffered(CommandId::VendorSetup));
    EXPECT_TRUE(other.IsOffered(CommandId::ExportTools));
}

TEST_F(FrameTest, EscapeDuringALongComputationRequestsTheAbortAndOtherInputWaits) {
    MainFrame& main = StartFrame();
    main.show();
    QuillmarDoc& document = main.NewDocument();
    QWidget* drawing = main.ActiveChild()->DrawingView();
    gAbortRequested.store(0);
    int clicks = 0;
    // A click queued before the Escape must not reach the drawing while the computation runs.
    struct ClickCounter : QObject {
        int* count;
        explicit ClickCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                ++*count;
            return false;
        }
    } counter(&clicks);
    drawing->installEventFilter(&counter);
    QCoreApplication::postEvent(drawing,
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(drawing, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    bool stopped = false;
    {
        const BusyScope busy;
        // The computation: checks the abort flag as every long kernel operation does.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            if (GeoAbortRequested()) {
                stopped = true;
                break;
            }
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(clicks, 0);
    drawing->removeEventFilter(&counter);
    gAbortRequested.store(0);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(FrameTest, DroppedNativeFilesOpenAsDrawingsInTheirOrder) {
    MainFrame& main = StartFrame();
    for (const char* name : {"a.riro", "b.riro"}) {
        QuillmarDoc& document = main.NewDocument();
        AddLine(document, 0);
        document.SetPathName(File(name));
        ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
        main.RunCommand(CommandId::FileClose);
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(File("a.riro"))),
                  QUrl::fromLocalFile(QString::fromStdString(File("b.riro")))});
    main.show();
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &drop);
    const std::vector<QuillmarDoc*> documents = main.Documents();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->Title(), "a");
    EXPECT_EQ(documents[1]->Title(), "b");
}

TEST_F(FrameTest, EveryDrawingOpensItsProgramsThroughTheShellTheWindowWasGiven) {
    MainFrame& main = StartFrame();
    for (int drawing = 0; drawing < 2; ++drawing) {
        main.NewDocument();
        ASSERT_NE(main.ActiveChild(), nullptr);
        EXPECT_EQ(main.ActiveChild()->CodeView()->shell, &shell) << "drawing " << drawing;
    }
}

TEST_F(FrameTest, ConfigurationOpenReadsOnlyTheExactExtensions) {
    const ConfigRestore restore;
    MainFrame& main = StartFrame();
    // A configuration saved, then offered back under an upper-case extension: nothing is read.
    files.answers = {File("x.ccnf")};
    main.RunCommand(CommandId::ConfigSave);
    ASSERT_TRUE(fs::exists(File("x.ccnf")));
    fs::copy_file(File("x.ccnf"), File("x.CCNF"));
    const std::string machine = gCNCConfig.machine;
    gCNCConfig.machine = "changed since the save";
    files.answers = {File("x.CCNF")};
    main.RunCommand(CommandId::ConfigOpen);
    EXPECT_EQ(gCNCConfig.machine, "changed since the save");
    files.answers = {File("x.ccnf")};
    main.RunCommand(CommandId::ConfigOpen);
    EXPECT_EQ(gCNCConfig.machine, machine);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FrameTest, AMessageShownDuringALongOperationStillTakesItsInput) {
    MainFrame& main = StartFrame();
    main.show();
    const BusyScope busy;
    QDialog box(&main);
    box.setModal(true);
    int keys = 0;
    struct KeyCounter : QObject {
        int* count;
        explicit KeyCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress)
                ++*count;
            return false;
        }
    } counter(&keys);
    box.installEventFilter(&counter);
    // The box answers the key its user presses, where the main frame would hold it back.
    QTimer::singleShot(0, &box, [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&box, &key);
        box.accept();
    });
    box.exec();
    EXPECT_EQ(keys, 1);
}

TEST_F(FrameTest, StatusBarShowsNoNumberWhereTheViewHasNoDefinedPosition) {
    gProgramOptions.snap_digits = 3;
    MainFrame& main = StartFrame();
    struct Case {
        const char* why;
        GeoVec3 point;
        std::string x;
        std::string y;
    };
    const Case cases[] = {
        {"a point the view placed", {12.5, -3.25, 0}, "X:12.500", "Y:-3.250"},
        {"the undefined point", gUndefinedPoint, "X:", "Y:"},
        {"only y beyond the coordinate range", {1, 1e10, 0}, "X:", "Y:"},
        {"not a number", {std::nan(""), 0, 0}, "X:", "Y:"},
        {"a point placed again after an undefined one", {0, 7, 0}, "X:0.000", "Y:7.000"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        main.ShowCoordinates(row.point);
        EXPECT_EQ(main.StatusPane(1)->text().toStdString(), row.x);
        EXPECT_EQ(main.StatusPane(2)->text().toStdString(), row.y);
    }
}

// A choice that the settings file cannot take is reported with the file's name, so that it is
// not silently lost at the next start: here a folder stands where the file would be.
TEST_F(FrameTest, AChoiceTheSettingsFileCannotTakeIsReported) {
    ASSERT_TRUE(std::filesystem::create_directory(settingsFile()));
    MainFrame& main = StartFrame();
    const CommandId choices[] = {CommandId::LanguageEnglish, CommandId::LevelLite, CommandId::LookBlue};
    for (const CommandId choice : choices) {
        SCOPED_TRACE(static_cast<int>(choice));
        messages.shown.clear();
        ASSERT_TRUE(main.RunCommand(choice));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::SettingsNotWritten));
        EXPECT_NE(messages.shown[0].text.find(settingsFile()), std::string::npos) << messages.shown[0].text;
    }
}

TEST_F(FrameTest, LanguageAndToolboxMenusTickTheCurrentChoiceOnly) {
    const int32_t savedLevel = gUiLevel;
    ASSERT_TRUE(WriteSettingDword(settingsFile(), "Language", 1031));
    gUiLevel = 1;
    MainFrame& main = StartFrame();
    const auto ticked = [&main](std::initializer_list<CommandId> group) {
        std::vector<CommandId> checked;
        for (CommandId id : group) {
            QAction* action = main.Action(id);
            EXPECT_NE(action, nullptr) << static_cast<int>(id);
            if (action == nullptr)
                continue;
            EXPECT_TRUE(action->isCheckable()) << static_cast<int>(id);
            if (action->isChecked())
                checked.push_back(id);
        }
        return checked;
    };
    const auto languages = {CommandId::LanguageSystem, CommandId::LanguageEnglish, CommandId::LanguageGerman};
    const auto levels = {CommandId::LevelLite, CommandId::LevelBasic, CommandId::LevelProfessional};
    EXPECT_EQ(ticked(languages), std::vector<CommandId>{CommandId::LanguageGerman}) << "as stored";
    EXPECT_EQ(ticked(levels), std::vector<CommandId>{CommandId::LevelProfessional});
    ASSERT_TRUE(main.RunCommand(CommandId::LanguageEnglish));
    ASSERT_TRUE(main.RunCommand(CommandId::LevelLite));
    EXPECT_EQ(ticked(languages), std::vector<CommandId>{CommandId::LanguageEnglish});
    EXPECT_EQ(ticked(levels), std::vector<CommandId>{CommandId::LevelLite});
    // Choosing through the menu as a user does: the group keeps one tick.
    main.Action(CommandId::LanguageSystem)->trigger();
    main.Action(CommandId::LevelBasic)->trigger();
    EXPECT_EQ(ticked(languages), std::vector<CommandId>{CommandId::LanguageSystem});
    EXPECT_EQ(ticked(levels), std::vector<CommandId>{CommandId::LevelBasic});
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Language"), 0xFFFFFFFFu);
    frame.reset();
    gUiLevel = savedLevel;
}

TEST_F(FrameTest, ClosingOneDrawingAsksToSaveBeforeClosingAndExitingAsksBeforeExit) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    AddLine(document, 0);
    messages.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::Cancel};
    ASSERT_TRUE(main.RunCommand(CommandId::FileClose));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 8791);
    EXPECT_EQ(messages.shown[0].text, "The model\n\n\"Quillmar1\"\n\nis not saved. Save before closing?");
    EXPECT_EQ(main.Documents().size(), 1u) << "Cancel keeps the drawing";
    gUiLanguage = 0;
    ASSERT_TRUE(main.RunCommand(CommandId::FileClose));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              "Das Modell\n\n\"Quillmar1\"\n\nwurde nicht gesichert!\nvor dem Schließen sichern ?");
    gUiLanguage = 1;
    EXPECT_FALSE(main.close());
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[2].text, "The model\n\n\"Quillmar1\"\n\nis not saved. Save before Exit?");
}
