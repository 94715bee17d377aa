// The Help commands on Qt's offscreen platform: the manuals and web pages through the shell, the
// update check's outcomes and its thread, About, the support information and the keyboard
// overview. The update answers come from a fetcher of the test's own, never the network.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/AppTexts.h"
#include "app/StaticTables.h"
#include "model/ProgramOptions.h"
#include "platform/ClipboardService.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Answers what the test says; while `hold` is set it waits (as a server that does not answer)
// until released or cancelled.
class FakeFetcher : public VersionFetcher {
public:
    // Runs on the update check's own thread, so the wait does not block the test's event loop.
    // Clearing `hold` or setting `cancel` ends the loop, which looks at both about every two
    // milliseconds; either way `answer` is then returned.
    std::optional<std::string> Fetch(const UpdateAddresses& addresses,
                                     const std::atomic<bool>& cancel) override {
        asked = addresses.versionUrl;
        while (hold && !cancel)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return answer;
    }

    // The text a server would send; no value stands for a request that failed. It is a plain field
    // read on the check's thread, so a test sets it before it starts the check.
    std::optional<std::string> answer;
    // Atomic because a test clears it on the user-interface thread while Fetch is polling it on
    // the other.
    std::atomic<bool> hold{false};
    std::string asked;
};

// Hands AppCommands scripted services, so a test reads from their records what the user would have
// been told, shown or had opened. `setup_` holds plain pointers to the other members. Each test
// makes its commands as a local, which goes before the fixture does, so those pointers and the
// fetcher stay valid as long as the commands' thread may use them.
class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setup_.messages = &messages_;
        setup_.dialogs = &dialogs_;
        setup_.shell = &shell_;
        // An empty temporary folder, so a manual or settings file is missing until a test writes
        // it there.
        setup_.installPath = folder_.path().toStdString();
        setup_.autoSaveFolder = "/home/user/Documents/Quillmar/AutoSave/";
        // The version that update answers are compared with: 2.14.2 counts as newer, 2.14.1 does
        // not.
        setup_.version = "2.14.1.beta2";
        setup_.windowsProduct = "Test OS";
        // With nothing given, the built-in addresses apply; the check box test relies on that when
        // it expects `kDefaultDownloadPage`.
        setup_.update = ReadUpdateAddresses({}, {}, {});
        setup_.fetcher = &fetcher_;
        // This text and the option below are globals that outlive a test, so each test starts them
        // from known values.
        gUpdateStatusText = "Failed";
        gProgramOptions.check_update = true;
    }
    // The check box test switches the option off; putting it back keeps that from reaching tests
    // outside this fixture.
    void TearDown() override { gProgramOptions.check_update = true; }

    // Runs the check and lets the user-interface thread handle its answer.
    void CheckAndWait(AppCommands& commands, bool fromMenu) {
        // The callback is set before the start, so that an answer cannot arrive unnoticed. The
        // answer is handled only while events are processed on this thread, which is why the loop
        // pumps them instead of sleeping. Thirty seconds bound the wait; a timeout fails the test
        // but returns only from this helper, not from the caller.
        bool done = false;
        commands.updateCheckDone = [&done] { done = true; };
        commands.StartUpdateCheck(fromMenu);
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(done);
    }

    QTemporaryDir folder_;
    ScriptedMessageService messages_;
    ScriptedDialogRunner dialogs_;
    ScriptedShellService shell_;
    FakeFetcher fetcher_;
    AppCommandsSetup setup_;
    // English for the whole test. A test that needs German puts a scope of its own inside this
    // one.
    UiLanguageScope english_{1};
};

// Each row runs its command twice: first with the file missing, which gives a message and opens
// nothing, then with the file written, which opens it and says nothing new.
TEST_F(HelpCommandsTest, AManualThatIsMissingIsNamedAndOnePresentGoesToTheShell) {
    struct Case {
        void (AppCommands::*command)();
        const char* file;
        AppStringId message;
        const char* text;
    };
    const Case cases[] = {
        {&AppCommands::OpenUserManual, "User_Manual.pdf", AppStringId::UserManualMissing,
         "The file:\n\nUser_Manual.pdf\n\ncould not be found!"},
        {&AppCommands::OpenQuickStart, "Quick_Start.pdf", AppStringId::QuickStartMissing,
         "The file:\n\nQuick_Start.pdf\n\ncould not be found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AppCommands commands(setup_, nullptr);
        // The services belong to the fixture, not to the row, so what the row before left in them
        // is cleared.
        messages_.shown.clear();
        shell_.opened.clear();
        (commands.*c.command)();
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(c.message));
        EXPECT_EQ(messages_.shown[0].text, c.text);
        EXPECT_TRUE(shell_.opened.empty());

        const std::string path = folder_.filePath(c.file).toStdString();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the command looks for it.
        std::ofstream(path) << "%PDF-1.4\n";
        (commands.*c.command)();
        // The list was not cleared after the first run, so a count still at one means the second
        // run added no message.
        EXPECT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(shell_.opened, std::vector<std::string>{path});
    }
}

// A desktop without its opener: the manual present but nothing to open it with. The one message
// names the file's path and its folder, and offers nothing the missing opener would have to do.
TEST_F(HelpCommandsTest, AManualWithoutAnOpenerIsNamedWithItsFolder) {
    const std::string path = folder_.filePath("User_Manual.pdf").toStdString();
    std::ofstream(path) << "%PDF-1.4\n";
    const std::string folder = folder_.path().toStdString();
    // The opener cannot start, yet the shell still records the path it was asked to open; `opened`
    // lists attempts, not successes.
    shell_.starts = false;
    // A Yes lies ready although the message has only an OK button. Were a folder offered after
    // all, the Yes would accept it and a second entry would turn up in `opened`.
    messages_.answers = {MessageAnswer::Yes};
    AppCommands commands(setup_, nullptr);
    commands.OpenUserManual();
    EXPECT_EQ(shell_.opened, std::vector<std::string>{path});
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(AppStringId::OpenerMissing));
    EXPECT_EQ(messages_.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages_.shown[0].text,
              "The file:\n\n" + path +
                  "\n\ncould not be opened: the desktop's program that opens files (xdg-open from the package "
                  "xdg-utils) could not be started.\n\nThe file lies in the folder:\n\n" +
                  folder);
}

// A desktop whose opener starts and ends failing (no program for PDF files): nothing is said
// until it has ended; then the message names the file and offers its folder, which the opener
// may show, or which is said not to be shown when the opener fails on it too or cannot start.
TEST_F(HelpCommandsTest, AManualTheOpenerFailsOnIsNamedWhenItEndsWithItsFolderOffered) {
    const std::string path = folder_.filePath("Quick_Start.pdf").toStdString();
    std::ofstream(path) << "%PDF-1.4\n";
    const std::string folder = folder_.path().toStdString();
    // What becomes of the folder after the manual's opener has failed: the user declines it, it is
    // shown, its opener starts and then fails, or its opener cannot start.
    enum class Folder { NotAsked, Shown, OpenerFails, OpenerMissing };
    // `opened` and `messages` are the complete lists expected in order, so an extra attempt or
    // message fails the row as surely as a missing one.
    const struct {
        const char* name;
        MessageAnswer answer;
        Folder folder;
        std::vector<std::string> opened;
        std::vector<AppStringId> messages;
    } rows[] = {
        {"the folder declined", MessageAnswer::No, Folder::NotAsked, {path}, {AppStringId::ManualNotOpened}},
        {"the folder shown", MessageAnswer::Yes, Folder::Shown, {path, folder}, {AppStringId::ManualNotOpened}},
        {"the opener fails on the folder too",
         MessageAnswer::Yes,
         Folder::OpenerFails,
         {path, folder},
         {AppStringId::ManualNotOpened, AppStringId::FolderNotShown}},
        {"the opener gone when the folder is asked for",
         MessageAnswer::Yes,
         Folder::OpenerMissing,
         {path, folder},
         {AppStringId::ManualNotOpened, AppStringId::FolderNotShown}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppCommands commands(setup_, nullptr);
        messages_.shown.clear();
        shell_.opened.clear();
        // The row before may have left the opener unable to start; the manual's own opener has to
        // start in each row.
        shell_.starts = true;
        messages_.answers = {row.answer};
        commands.OpenQuickStart();
        EXPECT_TRUE(messages_.shown.empty()) << "said before the opener ended";
        // Changed only now, between the two openings: the manual's opener has already started, and
        // this decides whether the one for the folder can.
        shell_.starts = row.folder != Folder::OpenerMissing;
        // Ends the manual's opener. Its message is shown and answered within this call, so after a
        // Yes the folder has already been requested when the call returns.
        shell_.EndOpenersFailing();
        // A second ending is needed for the folder's own opener, which started during the first.
        // In that row `opened` is the path and then the folder, and the messages are
        // ManualNotOpened and then FolderNotShown.
        if (row.folder == Folder::OpenerFails)
            shell_.EndOpenersFailing();
        EXPECT_EQ(shell_.opened, row.opened);
        // Fatal, because the lines below index into the list.
        ASSERT_EQ(messages_.shown.size(), row.messages.size());
        EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(AppStringId::ManualNotOpened));
        EXPECT_EQ(messages_.shown[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(messages_.shown[0].text,
                  "The file:\n\n" + path +
                      "\n\ncould not be opened: the desktop's program that opens files (xdg-open) found no "
                      "program that shows it, or that program failed.\n\nShow the file's folder?");
        if (row.messages.size() == 2) {
            EXPECT_EQ(messages_.shown[1].id, static_cast<int32_t>(AppStringId::FolderNotShown));
            EXPECT_EQ(messages_.shown[1].text, "The folder:\n\n" + folder + "\n\ncould not be shown either.");
        }
    }
    // An opener that ends after the commands have gone tells nobody.
    shell_.starts = true;
    // The rows above leave their messages behind, and the check at the end needs an empty list.
    messages_.shown.clear();
    {
        // The inner block destroys the commands while the opener they started is still running.
        // Its ending, reported afterwards, must neither reach the destroyed object nor show a
        // message.
        AppCommands commands(setup_, nullptr);
        commands.OpenQuickStart();
    }
    shell_.EndOpenersFailing();
    EXPECT_TRUE(messages_.shown.empty());
}

// The language picks the file as well as the wording: under German the same command looks for
// Bedienungsanleitung.pdf. The folder is empty, so the missing-file message gives that name away.
TEST_F(HelpCommandsTest, TheGermanManualHasItsOwnFileAndMessage) {
    UiLanguageScope german(0);
    AppCommands commands(setup_, nullptr);
    commands.OpenUserManual();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text,
              "Die Datei:\n\nBedienungsanleitung.pdf\n\nkonnte nicht gefunden werden!");
}

// The web site is a fixed https address of the language. An opener that cannot be started and
// one that ends failing (no web browser) are each said, naming the address and blaming the
// desktop, not the site; an opener that succeeds says nothing.
TEST_F(HelpCommandsTest, TheWebSiteIsAFixedHttpsAddressAndAnOpenerThatFailsIsNamed) {
    struct Case {
        int32_t language;
        bool starts;
        AppStringId id;
        const char* text; // with the address in place of "%s"
    };
    // Both languages are crossed with both kinds of failure. German has an address of its own,
    // ending in /de/, so a row checks the address along with the translation.
    const Case cases[] = {
        {1, false, AppStringId::AddressOpenerMissing,
         "The address:\n\nhttps://www.quillmar.org/\n\ncould not be opened: the desktop's program that opens "
         "files and addresses (xdg-open from the package xdg-utils) could not be started."},
        {1, true, AppStringId::AddressNotOpened,
         "The address:\n\nhttps://www.quillmar.org/\n\ncould not be opened: the desktop's program that opens "
         "files and addresses (xdg-open) found no web browser, or the browser failed."},
        {0, false, AppStringId::AddressOpenerMissing,
         "Die Adresse:\n\nhttps://www.quillmar.org/de/\n\nkonnte nicht geöffnet werden: Das Programm des "
         "Desktops, das Dateien und Adressen öffnet (xdg-open aus dem Paket xdg-utils), ließ sich nicht "
         "starten."},
        {0, true, AppStringId::AddressNotOpened,
         "Die Adresse:\n\nhttps://www.quillmar.org/de/\n\nkonnte nicht geöffnet werden: Das Programm des "
         "Desktops, das Dateien und Adressen öffnet (xdg-open), fand keinen Webbrowser, oder dieser schlug "
         "fehl."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const UiLanguageScope language(row.language);
        messages_.shown.clear();
        shell_.opened.clear();
        shell_.starts = row.starts;
        AppCommands commands(setup_, nullptr);
        commands.OpenWebSite();
        // One attempt is recorded in either case, even when the opener could not start.
        ASSERT_EQ(shell_.opened.size(), 1u);
        EXPECT_TRUE(IsHttpsAddress(shell_.opened[0]));
        // The opener that started reports its failure later, from the event loop.
        EXPECT_EQ(messages_.shown.empty(), row.starts);
        // For an opener that started, this brings its message. For one that did not, there is
        // nothing to end, so the message shown at once stays the only one and the count is one in
        // both cases.
        shell_.EndOpenersFailing();
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(row.id));
        EXPECT_EQ(messages_.shown[0].text, row.text);
    }
}

// What the user saw of one update check from the menu.
struct Seen {
    std::string dialog; // "check", "ok" or empty
    std::string version;
};

// Follows a check from the menu through to what the user sees: the dialog for a newer release, the
// dialog for none, or a message when the request failed, along with the status text each leaves.
TEST_F(HelpCommandsTest, TheMenuCheckShowsTheNewerReleaseOrThatThereIsNone) {
    struct Case {
        std::optional<std::string> answer;
        const char* dialog;
        const char* version;
        const char* status;
        bool failure;
    };
    // The running version is 2.14.1.beta2. The release 2.14.1 is not offered to it, and neither is
    // 2.15, which has only two parts. An empty answer still counts as an answer and gives "No
    // update available"; only the absence of one is a failure.
    const Case cases[] = {
        {"2.14.2", "check", "2.14.2", "Update available", false},
        {"3.0.0", "check", "3.0.0", "Update available", false},
        {"2.14.1", "ok", "", "No update available", false},
        {"2.15", "ok", "", "No update available", false},
        {"", "ok", "", "No update available", false},
        {std::nullopt, "", "", "Failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(no answer)"));
        AppCommands commands(setup_, nullptr);
        fetcher_.answer = c.answer;
        messages_.shown.clear();
        // Neighbouring rows expect the same text, so without this reset a row could pass on what
        // the one before it wrote.
        gUpdateStatusText = "Failed";
        Seen seen;
        // Called in place of the user for a dialog the commands run. The dialog's type tells which
        // outcome was shown; if no dialog runs, `seen` stays empty, as the failure row expects.
        dialogs_.script = [&seen](QDialog& dialog) {
            if (dynamic_cast<CDialogUpdateCheck*>(&dialog) != nullptr) {
                seen.dialog = "check";
                seen.version = static_cast<ControlDialog&>(dialog)
                                   .Control<QLabel>(help_ids::kVersionText)
                                   ->text()
                                   .toStdString();
            } else if (dynamic_cast<CDialogUpdateOk*>(&dialog) != nullptr) {
                seen.dialog = "ok";
            }
            // Turning the dialog down keeps the download page closed, which is why nothing may
            // have been opened below.
            return static_cast<int>(QDialog::Rejected);
        };
        CheckAndWait(commands, true);
        EXPECT_EQ(seen.dialog, c.dialog);
        EXPECT_EQ(seen.version, c.version);
        EXPECT_EQ(gUpdateStatusText, c.status);
        ASSERT_EQ(messages_.shown.size(), c.failure ? 1u : 0u);
        if (c.failure) {
            EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(AppStringId::UpdateCheckFailed));
        }
        EXPECT_EQ(shell_.opened.size(), 0u);
    }
}

// Sends the kinds of answer through the check made at start-up, where a failure, an equal version
// and unreadable text all pass in silence and only 2.14.2 brings up a dialog.
TEST_F(HelpCommandsTest, TheStartUpCheckSpeaksOnlyOfANewerRelease) {
    const std::optional<std::string> answers[] = {std::nullopt, "2.14.1", "garbage", "2.14.2"};
    for (const std::optional<std::string>& answer : answers) {
        SCOPED_TRACE(answer.value_or("(no answer)"));
        AppCommands commands(setup_, nullptr);
        fetcher_.answer = answer;
        // The runner counts across rows, so the count starts again for each answer.
        dialogs_.runs = 0;
        dialogs_.script = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
        CheckAndWait(commands, false);
        // An answer without a value compares unequal to the text, so the row with no answer
        // expects no dialog.
        EXPECT_EQ(dialogs_.runs, answer == "2.14.2" ? 1 : 0);
        // The messages are not cleared between rows, so one shown for any earlier answer would
        // fail here too.
        EXPECT_TRUE(messages_.shown.empty());
    }
}

// Holds the request open and shows that the event loop still works meanwhile, then releases it and
// waits for the outcome.
TEST_F(HelpCommandsTest, TheCheckRunsOffTheUserInterfaceThread) {
    AppCommands commands(setup_, nullptr);
    fetcher_.answer = "2.14.1";
    // Set before the start, so the request cannot finish before the checks below have looked at
    // it.
    fetcher_.hold = true;
    bool done = false;
    commands.updateCheckDone = [&done] { done = true; };
    commands.StartUpdateCheck(true);
    // The command has returned while the request waits; the event loop handles other work.
    EXPECT_TRUE(commands.UpdateCheckRunning());
    bool timerRan = false;
    // A timer of zero length fires only from the event loop, so its firing proves that the waiting
    // request does not block this thread.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    // One clock serves both loops: the thirty seconds of the second count from here, not from the
    // release.
    QElapsedTimer waited;
    waited.start();
    while (!timerRan && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(timerRan);
    // Events have been processed by now, but the fetcher is still held, so no outcome can have
    // arrived.
    EXPECT_FALSE(done);
    // A second start while one runs starts nothing.
    commands.StartUpdateCheck(true);
    fetcher_.hold = false;
    while (!done && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(done);
    // Two starts and one dialog: the second start neither began a request of its own nor had the
    // result shown twice.
    EXPECT_EQ(dialogs_.runs, 1);
}

// A failed check at start-up says nothing by itself. Here the menu asks while it runs, so the
// failure has to be told after all, and once only.
TEST_F(HelpCommandsTest, TheMenuAskingWhileTheStartUpCheckRunsGetsItsOutcome) {
    AppCommands commands(setup_, nullptr);
    fetcher_.answer = std::nullopt;
    // Keeps the first check running until the second call has been made; otherwise that call could
    // start a check of its own and the test would show nothing about joining one.
    fetcher_.hold = true;
    bool done = false;
    commands.updateCheckDone = [&done] { done = true; };
    commands.StartUpdateCheck(false);
    commands.StartUpdateCheck(true);
    fetcher_.hold = false;
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(done);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(AppStringId::UpdateCheckFailed));
}

TEST_F(HelpCommandsTest, ClosingWhileTheRequestWaitsEndsIt) {
    // Never cleared in this test, so cancelling is the only way the fetch can end.
    fetcher_.hold = true;
    {
        AppCommands commands(setup_, nullptr);
        commands.StartUpdateCheck(true);
        EXPECT_TRUE(commands.UpdateCheckRunning());
    } // the destructor cancels and joins; the held fetch ends
    // Delivers whatever the ended request may still have queued; no dialog may come of it once the
    // commands are gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.runs, 0);
}

// The script unticks the box in both dialogs, and the rows tell which ways of closing store it.
// The offer of a new release stores it on Cancel and OK alike; the dialog saying there is none
// stores it only on OK.
TEST_F(HelpCommandsTest, TheCheckBoxOfTheUpdateDialogsSetsTheStartUpCheck) {
    struct Case {
        const char* answer;
        int result;
        bool expected;
        bool downloads;
    };
    const Case cases[] = {
        {"2.14.2", QDialog::Rejected, false, false}, // Cancel stores the box too
        {"2.14.2", QDialog::Accepted, false, true},  // OK opens the download page
        {"2.14.1", QDialog::Rejected, true, false},  // closing "up to date" keeps the option
        {"2.14.1", QDialog::Accepted, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " result " + std::to_string(c.result));
        // Rows before this one may have switched the option off, and the third row can show that
        // it is kept only if it starts switched on.
        gProgramOptions.check_update = true;
        shell_.opened.clear();
        AppCommands commands(setup_, nullptr);
        fetcher_.answer = c.answer;
        dialogs_.script = [&c](QDialog& dialog) {
            // Both update dialogs use the same control number for the box, so the script need not
            // know which of them it was given.
            static_cast<ControlDialog&>(dialog).Control<QCheckBox>(help_ids::kCheckAlways)->setChecked(false);
            return c.result;
        };
        CheckAndWait(commands, true);
        EXPECT_EQ(gProgramOptions.check_update, c.expected);
        EXPECT_EQ(shell_.opened, c.downloads ? std::vector<std::string>{std::string(kDefaultDownloadPage)}
                                             : std::vector<std::string>{});
    }
}

// Reads the label while the dialog is open and expects the version whole, with its beta ending,
// although update checks treat that version as no older than 2.14.1.
TEST_F(HelpCommandsTest, AboutShowsTheVersion) {
    AppCommands commands(setup_, nullptr);
    std::string shown;
    dialogs_.script = [&shown](QDialog& dialog) {
        shown =
            static_cast<ControlDialog&>(dialog).Control<QLabel>(help_ids::kVersionText)->text().toStdString();
        return static_cast<int>(QDialog::Accepted);
    };
    commands.ShowAbout();
    EXPECT_EQ(shown, "2.14.1.beta2");
}

TEST(SupportInformation, TheStatusOfASettingsFileSaysWhatItAllows) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("Quillmar.copt").toStdString();
    EXPECT_EQ(SettingsFileStatus(path), "");
    std::ofstream(path) << "#OPTIONS\n";
    EXPECT_EQ(SettingsFileStatus(path), "exists|read|write");
    if (geteuid() != 0) { // root reads and writes whatever the mode says
        // Replaces the whole mode with reading by the owner, so the write permission goes and the
        // status loses its last part.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        EXPECT_EQ(SettingsFileStatus(path), "exists|read");
    }
}

// Compares the support text as a whole. Labels are right-aligned in nineteen columns: "Version"
// gets twelve spaces before its seven letters, "System Version" five before its fourteen. Lines
// end in a carriage return and a line feed, and a line without a value keeps the bar and the space
// after it.
TEST(SupportInformation, TheTextHasOneAlignedLineAValue) {
    QTemporaryDir folder;
    // Only this one of the settings files is written, so Options shows a status while Config and
    // Techno stay empty.
    std::ofstream(folder.filePath("Quillmar.copt").toStdString()) << "#OPTIONS\n";
    SupportValues values;
    values.version = "2.14.1.beta2";
    values.installPath = folder.path().toStdString();
    values.autoSaveFolder = "/home/u/Documents/Quillmar/AutoSave/";
    values.updateStatus = "Failed";
    // Asked of the library itself, so the expected text holds whichever release is installed; only
    // the name at its start is checked below.
    values.networkLibrary = NetworkLibraryVersion();
    values.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    values.language = 1;
    const std::string expected = "            Version | 2.14.1.beta2\r\n"
                                 "       Install Path | " +
                                 values.installPath +
                                 "\r\n"
                                 "      Autosave Path | /home/u/Documents/Quillmar/AutoSave/\r\n"
                                 "            Options | exists|read|write\r\n"
                                 "             Config | \r\n"
                                 "             Techno | \r\n"
                                 "                    | \r\n"
                                 "       Update Check | Failed\r\n"
                                 "    Network Library | " +
                                 values.networkLibrary +
                                 "\r\n"
                                 "     System Version | Debian GNU/Linux 12 (bookworm)\r\n"
                                 "                    | \r\n"
                                 "           Language | Eng\r\n";
    EXPECT_EQ(SupportText(values), expected);
    EXPECT_EQ(values.networkLibrary.rfind("libcurl ", 0), 0u);
    values.language = 0;
    EXPECT_NE(SupportText(values).find("           Language | Ger\r\n"), std::string::npos);
}

// Presses the copy button from inside the running dialog with nothing selected, then checks that
// the clipboard holds the full text rather than a selection.
TEST_F(HelpCommandsTest, ToClipboardCopiesTheWholeTextWithoutASelection) {
    AppCommands commands(setup_, nullptr);
    MemoryClipboardService clipboard;
    std::string shown;
    dialogs_.script = [&shown](QDialog& dialog) {
        auto& support = static_cast<ControlDialog&>(dialog);
        auto* edit = support.Control<QPlainTextEdit>(help_ids::kSupportText);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->textCursor().hasSelection());
        shown = edit->toPlainText().toStdString();
        support.Control<QPushButton>(help_ids::kToClipboard)->click();
        return static_cast<int>(QDialog::Accepted);
    };
    commands.ShowSupportInfo(&clipboard);
    // Fatal and placed before the lookup, since `[]` on a map would quietly add an empty entry for
    // a missing key.
    ASSERT_EQ(clipboard.contents.count("text/plain"), 1u);
    const std::string copied = clipboard.contents["text/plain"];
    EXPECT_EQ(copied.rfind("            Version | 2.14.1.beta2\r\n", 0), 0u);
    EXPECT_NE(copied.find("     System Version | Test OS\r\n"), std::string::npos);
    EXPECT_NE(copied.find("           Language | Eng\r\n"), std::string::npos);
    // The edit shows the same lines.
    std::string withoutCr = copied;
    // The clipboard text has a carriage return in each line ending, while the edit's plain text
    // separates lines by line feeds alone; without them the two must match exactly.
    std::erase(withoutCr, '\r');
    EXPECT_EQ(shown, withoutCr);
}

TEST_F(HelpCommandsTest, TheKeyboardOverviewIsModelessAndClosingHidesIt) {
    // Declared before the commands and so destroyed after them, which keeps the window they were
    // given valid for their whole life.
    QWidget window;
    AppCommands commands(setup_, &window);
    commands.ShowKeyboardOverview();
    CDialogKeyCodes* overview = commands.KeyboardOverview();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_FALSE(overview->isModal());
    EXPECT_EQ(overview->windowTitle(), "Overview of Keyboard Commands");
    // Closing must only hide the dialog. The pointer is used again below, and the next call has to
    // show this same object instead of making a second one.
    overview->close();
    EXPECT_FALSE(overview->isVisible());
    commands.ShowKeyboardOverview();
    EXPECT_EQ(commands.KeyboardOverview(), overview);
    EXPECT_TRUE(overview->isVisible());
    // A dialog the user can leave open does not go through the runner for modal dialogs, so that
    // counter stays at zero.
    EXPECT_EQ(dialogs_.runs, 0);
}

} // namespace
