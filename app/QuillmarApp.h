// The application object: start-up (language, folders, settings files, main frame) and exit
// (settings files back, one message naming the files that could not be written, the AutoSave
// folder).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SettingsFiles.h"
#include "app/frame/ChildFrame.h"
#include "platform/PlatformServices.h"

class AppCommands;
struct AppCommandsSetup;
class FileDialogService;
class FontSetUp;
class VersionFetcher;
class MainFrame;
class MessageService;
class QuillmarDoc;
class QMainWindow;
class QtTranslations;

// The user-interface level: 0 Basic, 1 Professional, 2 Lite; any other value behaves as Basic.
extern int32_t gUiLevel;

// What the program learns from its surroundings; tests give their own.
struct AppEnvironment {
    std::function<std::string(const char*)> variable; // an environment variable, empty when unset
    std::string programFolder;                        // the folder of the running program
    std::string userSettingsFile;                     // see AppSettings.h
    std::string systemSettingsFile;

    // The process's environment, program folder and settings files (needs the QApplication).
    static AppEnvironment OfProcess();
};

class QuillmarApp {
public:
    // The file dialogs (`files`) serve the saving and settings commands; the drawing views come
    // from `drawingViews` (a placeholder when null); `desktop` holds the other services the main
    // window hands down: its dialog runner is required, the others fall back as MainFrameSetup says.
    QuillmarApp(AppEnvironment environment, MessageService& messages, FileDialogService& files,
                DrawingViewFactory drawingViews, PlatformServices desktop);
    ~QuillmarApp();
    QuillmarApp(const QuillmarApp&) = delete;
    QuillmarApp& operator=(const QuillmarApp&) = delete;

    // Runs start-up and shows the main window; false when the program should not enter its event
    // loop (a start that ended early, for example because the program was asked to end while a
    // start-up message waited).
    bool Start();
    // Asked to end from outside (SIGTERM, SIGINT): the open modal dialog is dismissed and the
    // main window is closed, as File > Exit closes it, then afterClose runs. Asked from within a
    // modal dialog's event loop, the window is closed once that loop has returned.
    void RequestQuit(std::function<void()> afterClose = {});
    bool IsQuitRequested() const { return quitRequested_; }
    // Exit: writes the settings files and reports the ones that could not be written or were
    // kept since start-up could not read them, each with its reason, and offers to save their
    // data in files the user chooses; after a complete start also releases the AutoSave folder.
    void Exit();

    QMainWindow* MainWindow() const;
    MainFrame* Frame() const { return mainWindow_.get(); }

    // Opens the native document at `path` (a file named on the command line) in a new tab of
    // the main frame; false, and no new document, when it could not be read.
    bool OpenDocument(const std::string& path);
    std::vector<QuillmarDoc*> Documents() const;

    std::string installPath;    // empty when not set
    std::string userDataFolder; // "<documents>/Quillmar"
    std::string autoSaveFolder; // "<user data>/AutoSave/"
    std::string version = "2.14.1.beta2";
    uint32_t appLook = 259;
    int32_t newDocumentKind = 0;
    // Asks the maker's server for the current release (the program gives libcurl's); null: no
    // check at start-up, and the menu's check reports that it got no answer.
    VersionFetcher* versionFetcher = nullptr;
    // Fontconfig's start, begun by the program before the application object; Start waits for
    // it before the first text. Null: Qt starts fontconfig itself at the first text.
    FontSetUp* fontSetUp = nullptr;
    AppCommands* Commands() const { return commands_.get(); }

private:
    AppCommandsSetup HelpSetupOf() const;
    // A save dialog for the data of each file, in turn; a write that fails is said and the
    // dialog comes again.
    void SaveSettingsElsewhere(const std::vector<SettingsFileProblem>& problems);
    // Returns once the font set-up has ended; called before every text of the start.
    void AwaitFonts() const;

    AppEnvironment environment_;
    MessageService& messages_;
    FileDialogService& files_;
    DrawingViewFactory drawingViews_;
    PlatformServices desktop_;
    SettingsLoad load_;
    std::unique_ptr<QtTranslations> qtTexts_; // Qt's own texts in the interface's language
    std::unique_ptr<AppCommands> commands_; // outlives the main window that calls it
    std::unique_ptr<MainFrame> mainWindow_;
    bool started_ = false;
    bool quitRequested_ = false;
};
