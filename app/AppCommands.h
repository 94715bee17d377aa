// The application's Help commands: the manuals, the web site, the keyboard overview, the update
// check with its two dialogs, the support information and the About box. The main frame's
// command rows call them; the application owns them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QObject>
#include <QPointer>

#include "app/UpdateCheck.h"
#include "platform/ControlDialog.h"

enum class AppStringId : int32_t;
enum class MessageAnswer;
enum class MessageButtons;
class ClipboardService;
class FileDialogService;
class QuillmarDoc;
struct PrinterChoices;
class DialogRunner;
class MessageService;
class QWidget;
class ShellService;

// What the commands reach; the services must outlive the commands. A null dialog runner runs the
// dialogs with their own event loop; with a null fetcher no request is made (a check from the
// menu reports that it got no answer).
struct AppCommandsSetup {
    MessageService* messages = nullptr;
    DialogRunner* dialogs = nullptr;
    ShellService* shell = nullptr;
    std::string installPath;
    std::string autoSaveFolder;
    std::string version;
    std::string windowsProduct; // the operating system the support information names
    UpdateAddresses update;
    VersionFetcher* fetcher = nullptr;
    FileDialogService* files = nullptr;       // chooses the PDF file; null: no PDF entry unless printPdf
    // The PDF file dialog opens beside the drawing, else where a PDF file was last printed to
    // (kept in the user's settings), else in the user's data folder.
    std::string userSettingsFile;
    std::string userDataFolder;
    std::string printPdf;                     // the PDF file every print goes to (tests); empty: none
    std::function<PrinterChoices()> printers; // null: the system's printers
};

// The control ids of the dialogs.
namespace help_ids {
inline constexpr int kVersionText = 2338;
inline constexpr int kCheckAlways = 2383;
inline constexpr int kSupportText = 1865;
inline constexpr int kToClipboard = 1124;
} // namespace help_ids

// "Update Check" (template 729): the new version, the question, "check always when program
// starts"; OK and Cancel both report the check box.
class CDialogUpdateCheck : public ControlDialog {
public:
    CDialogUpdateCheck(const std::string& latestVersion, bool checkAlways, QWidget* parent = nullptr);
    bool CheckAlways() const;
};

// "Update Check" (template 1618): up to date, with the check box; only OK reports it.
class CDialogUpdateOk : public ControlDialog {
public:
    CDialogUpdateOk(bool checkAlways, QWidget* parent = nullptr);
    bool CheckAlways() const;
};

// "About Quillmar" (template 100): the program's name and version.
class CAboutDlg : public ControlDialog {
public:
    explicit CAboutDlg(const std::string& version, QWidget* parent = nullptr);
};

// "Support-Info" (template 681): the support text in a read-only fixed-pitch edit; "To Clipboard"
// copies the whole text, selected or not.
class CDialogSupport : public ControlDialog {
public:
    CDialogSupport(const std::string& text, ClipboardService* clipboard, QWidget* parent = nullptr);
};

// "Overview of Keyboard Commands" (template 531): modeless, closing hides it.
class CDialogKeyCodes : public ControlDialog {
public:
    explicit CDialogKeyCodes(QWidget* parent = nullptr);
};

// The status of a settings file: "exists", then "|read" and "|write" as the file allows; empty for
// a missing file.
std::string SettingsFileStatus(const std::string& path);
// The support text, one "label | value" line each, lines ended by "\r\n".
struct SupportValues {
    std::string version;
    std::string installPath;
    std::string autoSaveFolder;
    std::string updateStatus;
    std::string networkLibrary;
    std::string operatingSystem;
    int32_t language = 1; // 0 German
};
std::string SupportText(const SupportValues& values);

class AppCommands : public QObject {
public:
    AppCommands(AppCommandsSetup setup, QWidget* window);
    ~AppCommands() override;
    // The window the dialogs belong to.
    void SetWindow(QWidget* window) { window_ = window; }

    // Quick Start (32836) and User Manual (32835): the file of the install folder in the
    // language, opened through the shell when it exists; otherwise its message. A desktop
    // without an opener gets a message naming the file and its folder; an opener that ends
    // failing (no program for PDF files) one naming the file that offers to show its folder.
    void OpenQuickStart();
    void OpenUserManual();
    // The maker's web site (32937). An opener that cannot be started or ends failing (no web
    // browser) is said in a message naming the address.
    void OpenWebSite();
    void ShowKeyboardOverview();
    CDialogKeyCodes* KeyboardOverview() const { return keyCodes_; }
    void ShowSupportInfo(ClipboardService* clipboard);
    void ShowAbout();
    // Options > Colours: the presets dialog over the options' colours; true when OK applied them
    // to the program options.
    bool EditColours();
    // File > Print for the drawing: the print dialog over copies of its print settings; OK takes
    // them and prints one page on the chosen printer or into a PDF file (QUILLMAR_PRINT_PDF, else
    // the file dialog's choice); without a printer nothing is printed and a message says so.
    void Print(QuillmarDoc& document);

    // Starts the update check on a worker thread and returns at once; its answer is handled on
    // the user-interface thread when it comes. From the menu every outcome is shown (a failure
    // too); at start-up only a newer release. A check already running is not started again.
    void StartUpdateCheck(bool fromMenu);
    bool UpdateCheckRunning() const { return worker_.joinable() && !finished_; }
    // Called after an answered or failed check has been shown (tests).
    std::function<void()> updateCheckDone;

    std::string latestVersion;

private:
    void OpenInstallFile(std::string_view fileName, AppStringId missing);
    void OfferFolderOf(const std::string& path);
    void OpenAddress(const std::string& address);
    void OpenDownloadPage();
    void FinishUpdateCheck(std::optional<std::string> answer, bool fromMenu);
    int RunDialog(QDialog& dialog);
    // The runner the program's dialogs run on; stops when the set-up gave none.
    DialogRunner& Runner() const;

    AppCommandsSetup setup_;
    QPointer<QWidget> window_;
    QPointer<CDialogKeyCodes> keyCodes_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    bool reportAll_ = false; // the running check was asked for from the menu (user-interface thread only)
};
