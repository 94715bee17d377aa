// Start-up and exit of the application object in process, with scripted messages: the
// start-up message in the chosen language, the one exit message, and a start that ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/QuillmarApp.h"
#include "app/StaticTables.h"
#include "app/frame/MainFrame.h"
#include "app/frame/SettingsFileCommands.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCMachine.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "platform/FontSetUp.h"
#include "platform/MessageService.h"
#include "platform/ScriptedServices.h"
#include "shapes/AirfoilList.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/SourceTree.h"
#include "tests/support/UiLanguageScope.h"

namespace fs = std::filesystem;

namespace {

class QuillmarAppTest : public testing::Test {
protected:
    QuillmarAppTest() : scratch_("quillmar_app"), language_(1) {
        variables["HOME"] = (scratch_.Path() / "home").string();
        fs::create_directories(scratch_.Path() / "home");
        fs::create_directories(scratch_.Path() / "bin");
        userData = variables["HOME"] + "/Documents/Quillmar";
        settingsFile = (scratch_.Path() / "Quillmar.conf").string();
    }
    ~QuillmarAppTest() override { InitProcessState(); }

    AppEnvironment Environment() const {
        AppEnvironment environment;
        environment.variable = [variables = variables](const char* name) {
            const auto found = variables.find(name);
            return found == variables.end() ? std::string() : found->second;
        };
        // No share/quillmar beside this folder: without QUILLMAR_INSTALL_DIR no install path.
        environment.programFolder = (scratch_.Path() / "bin").string();
        environment.userSettingsFile = settingsFile;
        return environment;
    }

    void WithInstallFolder() {
        variables["QUILLMAR_INSTALL_DIR"] = (scratch_.Path() / "install").string();
        fs::create_directories(scratch_.Path() / "install");
    }

    // A file where the user data folder should be: it can be neither made nor written.
    void BlockUserDataFolder() {
        fs::create_directories(variables["HOME"] + "/Documents");
        PutFileBytes(userData, "a file where the folder should be");
    }

    std::map<std::string, std::string> variables;
    ScriptedFileDialogService files;
    ScriptedDialogRunner dialogs;
    std::string userData;
    std::string settingsFile;

private:
    ScratchFolder scratch_;
    UiLanguageScope language_;
};

} // namespace

TEST_F(QuillmarAppTest, WithoutInstallFolderOneMessageInTheStoredLanguageAndStartUpGoesOn) {
    struct Case {
        const char* why;
        const char* settings;
        const char* lang;
        int32_t language;
        const char* text;
    };
    const Case cases[] = {
        {"German stored", "[General]\nLanguage=1031\n", "en_US.UTF-8", 0,
         "Der Installationspfad von Quillmar ist nicht gesetzt!"},
        {"English stored", "[General]\nLanguage=1033\n", "de_DE.UTF-8", 1,
         "The Quillmar installation Path is not set!!"},
        {"Swiss German system", "", "de_CH.UTF-8", 0,
         "Der Installationspfad von Quillmar ist nicht gesetzt!"},
        {"French system", "", "fr_FR.UTF-8", 1, "The Quillmar installation Path is not set!!"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        PutFileBytes(settingsFile, row.settings);
        variables["LANG"] = row.lang;
        ScriptedMessageService messages;
        QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(gUiLanguage, row.language);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, 8775);
        EXPECT_EQ(messages.shown[0].text, row.text);
        EXPECT_TRUE(app.installPath.empty());
        ASSERT_NE(app.MainWindow(), nullptr);
        EXPECT_TRUE(app.MainWindow()->isVisible());
        app.Exit();
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(fs::exists(userData + "/Quillmar.copt"));
    }
}

// A user data folder that takes no file (a file lies in its place): start-up says so at once,
// before the user works; the exit names every file with its reason and offers to save the data
// elsewhere, and the file chosen then holds what the run changed.
TEST_F(QuillmarAppTest, AFolderThatTakesNoFileIsToldAtStartUpAndItsDataSavedElsewhereAtExit) {
    WithInstallFolder();
    BlockUserDataFolder();
    ScriptedMessageService messages;
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    const std::string elsewhere = variables["HOME"] + "/elsewhere";
    files.answers = {elsewhere + "/tools.ctcl", elsewhere + "/machine.ccnf", elsewhere + "/options.copt"};
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::UserFolderNotWritable));
    EXPECT_EQ(messages.shown[0].text, "The settings cannot be stored in the folder " + userData + ": " + userData +
                                          " is a file, not a folder.\nAt exit the program offers to save them "
                                          "elsewhere.");
    gProgramOptions.grid = 7.25;
    gToolTable.editTool.name = "Made in this run";
    gToolTable.AddTool();
    app.Exit();

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].id, 8781);
    EXPECT_EQ(messages.shown[1].buttons, MessageButtons::YesNo);
    const std::string& text = messages.shown[1].text;
    for (const char* file : {"/Quillmar.ctcl\t (Tool List and Material Storage)\n\t",
                             "/Quillmar.ccnf\t (G-Code and Machine Configuration)\n\t",
                             "/Quillmar.copt\t (Program Options and Colors)\n\t"})
        EXPECT_NE(text.find(userData + file + "the folder " + userData + " cannot be made: "), std::string::npos)
            << text;
    EXPECT_EQ(text.substr(text.size() - 46), "\nSave the settings of this run in other files?") << text;
    ASSERT_EQ(files.asked.size(), 3u);
    EXPECT_EQ(files.asked[0].caption, "Save elsewhere: Tool List and Material Storage");
    EXPECT_EQ(files.asked[0].defaultSuffix, "ctcl");
    EXPECT_EQ(files.asked[1].defaultSuffix, "ccnf");
    EXPECT_EQ(files.asked[2].defaultSuffix, "copt");
    EXPECT_NE(FileBytes(elsewhere + "/tools.ctcl").find("\"Made in this run\""), std::string::npos);
    EXPECT_EQ(FileBytes(elsewhere + "/machine.ccnf").rfind("#CNCCONFIG", 0), 0u);
    EXPECT_NE(FileBytes(elsewhere + "/options.copt").find("7.25"), std::string::npos);
    EXPECT_EQ(FileBytes(userData), "a file where the folder should be");
}

// A place the user chooses that takes no file either: the reason is said and the dialog comes
// again; cancelling it gives up that file only.
TEST_F(QuillmarAppTest, ASaveElsewhereThatFailsIsSaidAndAskedAgain) {
    WithInstallFolder();
    BlockUserDataFolder();
    ScriptedMessageService messages;
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    const std::string blocked = variables["HOME"] + "/blocked";
    PutFileBytes(blocked, "a file");
    const std::string again = variables["HOME"] + "/again.ctcl";
    files.answers = {blocked + "/tools.ctcl", again};
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    app.Exit();
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[2].id, static_cast<int32_t>(AppStringId::SettingsNotWritten));
    EXPECT_NE(messages.shown[2].text.find(blocked + "/tools.ctcl: the folder " + blocked + " cannot be made"),
              std::string::npos)
        << messages.shown[2].text;
    EXPECT_EQ(FileBytes(again).rfind("#TOOLLIST", 0), 0u);
    // Technology twice, then the configuration and the options dialogs, which the queue leaves
    // unanswered (cancelled).
    EXPECT_EQ(files.asked.size(), 4u);
}

// Each settings file that start-up cannot read, one at a time: start-up names it with the
// reader's reason and says the program runs on the defaults; exit leaves it byte for byte and
// says it was kept and why.
TEST_F(QuillmarAppTest, EachUnreadableSettingsFileIsNamedAtStartUpAndKeptAtExit) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* kind;
        const char* reason; // a part of the reader's reason
    };
    const Case cases[] = {
        {"Quillmar.ccnf", FileBytes(SourceTreePath("tests/fixtures/cncconfig/user-toolchange-tab.ccnf")),
         "\t (G-Code and Machine Configuration)\n", ":61: the text of cmd_toolchange: holds a control character (0x09)"},
        {"Quillmar.cmac", "#MACHINELIST\n#MACHINE\n", "\t (Machine List)\n", "Quillmar.cmac:"},
        {"Quillmar.ctcl", "#TOOLLIST\n#TOOL\n\tname \"cut", "\t (Tool List and Material Storage)\n",
         "Quillmar.ctcl:"},
        {"Quillmar.copt", "#OPTIONS\n\tmax_undos many\n", "\t (Program Options and Colors)\n", ":2: "},
    };
    WithInstallFolder();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        InitProcessState();
        fs::remove_all(userData);
        fs::create_directories(userData);
        const std::string path = userData + "/" + row.name;
        PutFileBytes(path, row.bytes);
        ScriptedMessageService messages;
        QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::SettingsUnreadable));
        const std::string& told = messages.shown[0].text;
        EXPECT_EQ(told.rfind("These settings files could not be read. Until they are mended the program runs on "
                             "the default values, and each is kept unchanged:\n" +
                                 path + row.kind + "\t" + path,
                             0),
                  0u)
            << told;
        EXPECT_NE(told.find(row.reason), std::string::npos) << told;
        app.Exit();
        EXPECT_EQ(FileBytes(path), row.bytes);
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[1].id, static_cast<int32_t>(AppStringId::FilesKeptUnread));
        EXPECT_EQ(messages.shown[1].text.rfind("These settings files were kept unchanged, since they could not be "
                                               "read at start-up:\n" +
                                                   path + row.kind + "\t" + path,
                                               0),
                  0u)
            << messages.shown[1].text;
    }
}

// The same in German: the frame of both messages speaks the user's language.
TEST_F(QuillmarAppTest, AnUnreadableFileIsToldInGerman) {
    WithInstallFolder();
    PutFileBytes(settingsFile, "[General]\nLanguage=1031\n");
    fs::create_directories(userData);
    const std::string path = userData + "/Quillmar.ccnf";
    const std::string bytes = FileBytes(SourceTreePath("tests/fixtures/cncconfig/user-toolchange-tab.ccnf"));
    PutFileBytes(path, bytes);
    ScriptedMessageService messages;
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    app.Exit();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text.rfind("Diese Einstellungsdateien konnten nicht gelesen werden. Bis sie repariert "
                                           "sind, arbeitet das Programm mit den Vorgabewerten, und jede bleibt "
                                           "unverändert:\n" +
                                               path + "\t(G-Code-/Maschinenkonfiguration)\n\t" + path + ":61: ",
                                           0),
              0u)
        << messages.shown[0].text;
    EXPECT_EQ(messages.shown[1].text.rfind("Diese Einstellungsdateien blieben unverändert, da sie beim Start nicht "
                                           "gelesen werden konnten:\n" + path,
                                           0),
              0u)
        << messages.shown[1].text;
    EXPECT_NE(messages.shown[1].text.find("\nDie Einstellungen dieses Laufs in anderen Dateien speichern?"),
              std::string::npos);
    EXPECT_EQ(FileBytes(path), bytes);
}

// A technology file that cannot be read: the run works with the install folder's starter set
// and says so; what the run adds reaches a file the user chooses at exit, and the user's file is
// kept for mending.
TEST_F(QuillmarAppTest, AnUnreadableTechnologyFileGivesTheStarterSetAndItsDataASaveElsewhere) {
    WithInstallFolder();
    const std::string starter = variables["QUILLMAR_INSTALL_DIR"] + "/Quillmar.ctcl";
    fs::copy_file(SourceTreePath("app/install/Quillmar.ctcl"), starter);
    fs::create_directories(userData);
    const std::string path = userData + "/Quillmar.ctcl";
    const std::string damaged = FileBytes(starter).substr(0, 200);
    PutFileBytes(path, damaged);
    ScriptedMessageService messages;
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    const std::string elsewhere = variables["HOME"] + "/mine.ctcl";
    files.answers = {elsewhere};
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    ASSERT_FALSE(gToolTable.tools.empty()) << "the starter set is in use";
    const std::string starterTool = gToolTable.tools[0].name;
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown[0].text.find("\tThe tools, tool changer and materials of the starter set " + starter +
                                          " are in use instead.\n"),
              std::string::npos)
        << messages.shown[0].text;
    gToolTable.editTool.name = "Made in this run";
    gToolTable.AddTool();
    app.Exit();
    EXPECT_EQ(FileBytes(path), damaged);
    EXPECT_EQ(FileBytes(starter), FileBytes(SourceTreePath("app/install/Quillmar.ctcl")));
    const std::string saved = FileBytes(elsewhere);
    EXPECT_NE(saved.find("\"Made in this run\""), std::string::npos);
    EXPECT_NE(saved.find("\"" + starterTool + "\""), std::string::npos);
}

// German chosen in an English run takes effect at the next start: the message at exit, like the
// menus and the questions before it, speaks the language the window spoke.
TEST_F(QuillmarAppTest, TheExitMessageAfterALanguageSwitchSpeaksTheRunningLanguage) {
    WithInstallFolder();
    fs::create_directories(variables["HOME"] + "/Documents");
    PutFileBytes(userData, "a file where the folder should be");
    PutFileBytes(settingsFile, "[General]\nLanguage=1033\n");
    ScriptedMessageService messages;
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.Frame()->RunCommand(CommandId::LanguageGerman));
    ASSERT_EQ(gUiLanguage, 0) << "the model's texts follow at once";
    const size_t shownAtStart = messages.shown.size();
    app.Exit();
    ASSERT_EQ(messages.shown.size(), shownAtStart + 1) << "the exit gives one message";
    const std::string& text = messages.shown.back().text;
    EXPECT_EQ(messages.shown.back().id, 8781);
    EXPECT_EQ(text.rfind("The following Files could not be written:\n\t" + userData, 0), 0u) << text;
    EXPECT_NE(text.find(" (Program Options and Colors)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Einstellungen"), std::string::npos) << text;
}

// A profile of the install folder with a lost decimal point is refused at start-up: one message
// names the file, the profile, the line and the coordinate; the folder's other profiles are
// listed and start-up goes on.
TEST_F(QuillmarAppTest, AProfileRefusedAtStartUpIsNamedInOneMessage) {
    WithInstallFolder();
    const std::string airfoils = variables["QUILLMAR_INSTALL_DIR"] + "/Airfoil";
    fs::create_directories(airfoils);
    const auto profile = [](const std::string& name, const std::string& y) {
        return name + "\n1.0 0.001\n0.5 " + y + "\n0.0 0.0\n0.5 -0.05\n1.0 -0.001\n";
    };
    PutFileBytes(airfoils + "/a.dat", profile("Kept", "0.05"));
    PutFileBytes(airfoils + "/b.dat", profile("Slip", "300000"));
    PutFileBytes(airfoils + "/c.dat", profile("After", "0.06"));
    const std::vector<AirfoilProfile> listBefore = gAirfoilList;
    const std::string folderBefore = gAirfoilFolder;
    ScriptedMessageService messages;
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::ProfilesRefused));
    const std::string& text = messages.shown[0].text;
    const std::string named = "These airfoil profiles were not read:\n" + airfoils +
                              "/b.dat, profile \"Slip\", line 3: y 300000 lies outside";
    EXPECT_EQ(text.rfind(named, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    std::vector<std::string> names;
    for (const AirfoilProfile& listed : gAirfoilList)
        names.push_back(listed.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "After"}));
    ASSERT_NE(app.MainWindow(), nullptr);
    EXPECT_TRUE(app.MainWindow()->isVisible());
    app.Exit();
    EXPECT_EQ(messages.shown.size(), 1u);
    gAirfoilList = listBefore;
    gAirfoilFolder = folderBefore;
}

// A machine list whose machine text is longer than a configuration file stores: start-up cuts
// it as Open does and says so in the same words, before the list is written back at exit.
TEST_F(QuillmarAppTest, AMachineListTextCutAtStartUpIsNamedAsOpenNamesIt) {
    WithInstallFolder();
    fs::create_directories(userData);
    const std::string machines = userData + "/" + std::string(kCNCMachineListFileName);
    fs::copy_file(SourceTreePath("tests/fixtures/cncconfig/machine-text-300.cmac"), machines);
    ScriptedMessageService messages;
    {
        QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
        ASSERT_TRUE(app.Start());
        app.Exit();
    }
    fs::copy_file(SourceTreePath("tests/fixtures/cncconfig/machine-text-300.cmac"), machines,
                  fs::copy_options::overwrite_existing);
    const SettingsFileOutcome opened = OpenConfigFile(machines);
    ASSERT_TRUE(opened.problem.empty()) << opened.problem;
    ASSERT_FALSE(opened.notes.empty()) << "the fixture holds a text the configuration cannot store";
    std::string held(AppText(AppStringId::SettingsValuesHeld));
    for (const std::string& note : opened.notes)
        held += note + "\n";
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::SettingsValuesHeld));
    EXPECT_EQ(messages.shown[0].text, held);
}

TEST_F(QuillmarAppTest, QuitRequestedDuringTheStartUpMessageEndsStartUpAndReleasesNothing) {
    const std::string autoSave = userData + "/AutoSave";
    fs::create_directories(autoSave);
    ScriptedDialogRunner runner;
    QtMessageService boxes(runner);
    QuillmarApp app(Environment(), boxes, files, nullptr, PlatformServices{&dialogs});
    // The signal arrives while the install-path message waits for its OK.
    runner.script = [&](QDialog&) {
        boxes.SetUnattended(true);
        app.RequestQuit();
        return 0;
    };
    EXPECT_FALSE(app.Start());
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.MainWindow(), nullptr);
    app.Exit();
    // The settings are still written; the AutoSave folder of a start that ended early stays.
    EXPECT_TRUE(fs::exists(userData + "/Quillmar.copt"));
    EXPECT_TRUE(fs::is_directory(autoSave));
}

TEST_F(QuillmarAppTest, QuitRequestedInAModalDialogClosesTheWindowOnlyAfterTheDialogReturned) {
    WithInstallFolder();
    ScriptedMessageService messages;
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    app.Frame()->NewDocument();
    ASSERT_EQ(app.Frame()->ChildFrames().size(), 1u);
    QPointer<ChildFrame> drawing = app.Frame()->ChildFrames().front();

    // As in the program: the main loop runs a property dialog over the drawing, and the signal
    // arrives while the dialog's own loop runs.
    bool drawingAliveAfterDialog = false;
    QEventLoop mainLoop;
    QTimer::singleShot(0, &mainLoop, [&] {
        QDialog dialog(app.MainWindow());
        QTimer::singleShot(0, &dialog, [&] { app.RequestQuit(); });
        dialog.exec();
        drawingAliveAfterDialog = !drawing.isNull();
        QTimer::singleShot(200, &mainLoop, &QEventLoop::quit);
    });
    mainLoop.exec();

    EXPECT_TRUE(drawingAliveAfterDialog) << "the drawing was closed under the running dialog";
    EXPECT_FALSE(app.MainWindow()->isVisible()) << "the window closes once the dialog returned";
    EXPECT_TRUE(drawing.isNull());
    app.Exit();
}

TEST_F(QuillmarAppTest, AfterACompleteStartAnEmptyAutoSaveFolderIsRemovedAndAFilledOneKept) {
    WithInstallFolder();
    const std::string autoSave = userData + "/AutoSave";
    fs::create_directories(autoSave);
    {
        ScriptedMessageService messages;
        QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.autoSaveFolder, autoSave + "/");
        app.RequestQuit();
        EXPECT_FALSE(app.MainWindow()->isVisible());
        app.Exit();
    }
    EXPECT_FALSE(fs::exists(autoSave));

    fs::create_directories(autoSave);
    PutFileBytes(autoSave + "/a.save", "\".\"\n");
    ScriptedMessageService messages;
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(app.Start());
    app.Exit();
    EXPECT_EQ(FileBytes(autoSave + "/a.save"), "\".\"\n");
}

TEST_F(QuillmarAppTest, TheFirstStartFillsTheScreenAndTheNextOpensWhereTheWindowWasClosed) {
    WithInstallFolder();
    ScriptedMessageService messages;
    {
        QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
        ASSERT_TRUE(app.Start());
        QMainWindow* window = app.MainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isMaximized()) << "no saved geometry: the first start is maximised";
        window->showNormal();
        window->setGeometry(60, 70, 700, 500);
        ASSERT_TRUE(window->close());
        app.Exit();
    }
    EXPECT_FALSE(ReadSettingString(settingsFile, "WindowGeometry").empty());
    QuillmarApp again(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    ASSERT_TRUE(again.Start());
    QMainWindow* window = again.MainWindow();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(700, 500));
    again.Exit();
}

// The program begins fontconfig's start on a thread of its own before the application object and
// start-up waits for it before its first text: the window comes with its texts measured.
TEST_F(QuillmarAppTest, AStartThatWaitsForTheFontSetUpShowsTheWindowWithItsTexts) {
    WithInstallFolder();
    ScriptedMessageService messages;
    FontSetUp fonts;
    QuillmarApp app(Environment(), messages, files, nullptr, PlatformServices{&dialogs});
    app.fontSetUp = &fonts;
    ASSERT_TRUE(app.Start());
    QMainWindow* window = app.MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(window->statusBar()->sizeHint().height(), QFontMetrics(window->statusBar()->font()).height());
    app.Exit();
}
