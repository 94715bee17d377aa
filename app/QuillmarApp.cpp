// Start-up and exit of the program.
#include "app/QuillmarApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include "app/AppCommands.h"
#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/StaticTables.h"
#include "app/UiLanguage.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/MainFrame.h"
#include "app/palette/PaletteIcons.h"
#include "app/view/CQuillmarView.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "platform/FileDialogService.h"
#include "platform/FontSetUp.h"
#include "platform/MessageService.h"
#include "platform/QtTranslations.h"

int32_t gUiLevel = -1;

AppEnvironment AppEnvironment::OfProcess() {
    AppEnvironment environment;
    environment.variable = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    };
    environment.programFolder = QCoreApplication::applicationDirPath().toStdString();
    environment.userSettingsFile = UserSettingsFile();
    environment.systemSettingsFile = SystemSettingsFile();
    return environment;
}

QuillmarApp::QuillmarApp(AppEnvironment environment, MessageService& messages, FileDialogService& files,
                         DrawingViewFactory drawingViews, PlatformServices desktop)
    : environment_(std::move(environment)), messages_(messages), files_(files),
      drawingViews_(std::move(drawingViews)), desktop_(desktop) {}

QuillmarApp::~QuillmarApp() = default;

bool QuillmarApp::Start() {
    // The program's own settings are mended before anything reads them; what was done is said
    // once the language is known.
    const UserSettingsMend mended = MendUserSettingsFile(environment_.userSettingsFile);
    const uint16_t languageId = ChooseLanguageId(ReadSettingDword(environment_.userSettingsFile, "Language"),
                                                 SystemLanguageId(environment_.variable));
    gUiLanguage = UiLanguageOfId(languageId);
    // Qt's message-box buttons, file dialogs and field menus speak the interface's language too.
    qtTexts_ = std::make_unique<QtTranslations>();
    if (!qtTexts_->Use(gUiLanguage == 0))
        std::fprintf(stderr, "quillmar: Qt's German texts (qtbase_de.qm) are not installed; Qt's own windows "
                             "speak English\n");
    InitProcessState();

    installPath = ResolveInstallFolder({environment_.variable("QUILLMAR_INSTALL_DIR"),
                                        ReadSettingString(environment_.systemSettingsFile, "Path"),
                                        environment_.programFolder});
    userDataFolder = UserDataFolder(GetDocumentsFolder(environment_.variable("HOME")), installPath);
    SetPalettePictureFolder(installPath.empty() ? std::string() : installPath + "/icons");
    // The drawn palette pictures are kept in the user's cache folder for the next start.
    const std::string cacheHome = environment_.variable("XDG_CACHE_HOME");
    const std::string home = environment_.variable("HOME");
    SetPalettePictureCacheFolder(!cacheHome.empty() ? cacheHome + "/Quillmar"
                                 : !home.empty()    ? home + "/.cache/Quillmar"
                                                    : std::string());
    if (installPath.empty()) {
        AwaitFonts();
        messages_.Show(static_cast<int32_t>(AppStringId::InstallPathNotSet),
                       std::string(AppText(AppStringId::InstallPathNotSet)), MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    autoSaveFolder = AutoSaveFolder(userDataFolder);
    load_ = LoadSettingsFiles(userDataFolder, installPath);
    const auto showText = [this](AppStringId id, const std::string& text) {
        if (text.empty())
            return;
        AwaitFonts();
        messages_.Show(static_cast<int32_t>(id), text, MessageButtons::Ok, MessageIcon::Warning);
    };
    showText(AppStringId::UserSettingsMended,
             UserSettingsMendText(environment_.userSettingsFile, mended, gUiLanguage));
    // A file that could not be read, and a folder that takes no file, are said before the user
    // works: what is made in this run would otherwise be lost at exit without a word.
    showText(AppStringId::SettingsUnreadable, SettingsUnreadableText(load_, gUiLanguage));
    if (!load_.folderProblem.empty()) {
        const std::string format(AppText(AppStringId::UserFolderNotWritable));
        showText(AppStringId::UserFolderNotWritable,
                 FormatText(format.c_str(), userDataFolder.c_str(), load_.folderProblem.c_str()));
    }
    // What the reads took otherwise than written (said as when the file is opened later) and the
    // profiles refused: each a message of its text and one line an entry, when there is any.
    const auto showLines = [&showText](AppStringId id, const std::vector<std::string>& lines) {
        if (lines.empty())
            return;
        std::string text(AppText(id));
        for (const std::string& line : lines)
            text += line + "\n";
        showText(id, text);
    };
    showLines(AppStringId::SettingsValuesHeld, load_.notes);
    showLines(AppStringId::ProfilesRefused, load_.refusedProfiles);
    gUiLevel = static_cast<int32_t>(ReadSettingDword(environment_.userSettingsFile, "Toolbox"));
    if (quitRequested_)
        return false;

    // The stored look; the vendor look and setup follow the read-only system setting.
    MainFrameSetup setup;
    setup.messages = &messages_;
    setup.files = &files_;
    setup.dialogs = desktop_.dialogs;
    setup.clipboard = desktop_.clipboard;
    setup.shell = desktop_.shell;
    setup.userSettingsFile = environment_.userSettingsFile;
    setup.autoSaveFolder = autoSaveFolder;
    setup.installFolder = installPath;
    setup.userDataFolder = userDataFolder;
    setup.vendorCode = ReadSettingString(environment_.systemSettingsFile, "VendorCode");
    setup.toolShopAddress = ReadSettingString(environment_.systemSettingsFile, "ToolShopAddress");
    const uint32_t storedLook = ReadSettingDword(environment_.userSettingsFile, "ApplicationLook");
    appLook = storedLook >= 259 && storedLook <= 262 ? storedLook : 259;
    setup.appLook = appLook;
    setup.drawingViews = drawingViews_;
    setup.version = version;
    commands_ = std::make_unique<AppCommands>(HelpSetupOf(), nullptr);
    setup.appCommands = commands_.get();
    AwaitFonts();
    mainWindow_ = std::make_unique<MainFrame>(std::move(setup));
    commands_->SetWindow(mainWindow_.get());
    // The window comes back where the user left it; the first start fills the screen.
    const std::string geometry = ReadSettingString(environment_.userSettingsFile, "WindowGeometry");
    if (!geometry.empty() &&
        mainWindow_->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry))))
        mainWindow_->show();
    else
        mainWindow_->showMaximized();
    // The drawings of a run that ended without closing them come back, modified.
    mainWindow_->RecoverAutosaveFiles();
    // Off the user-interface thread; silent unless it finds a newer release.
    if (gProgramOptions.check_update && versionFetcher != nullptr)
        commands_->StartUpdateCheck(false);
    started_ = true;
    return true;
}

void QuillmarApp::AwaitFonts() const {
    if (fontSetUp != nullptr)
        fontSetUp->Wait();
}

AppCommandsSetup QuillmarApp::HelpSetupOf() const {
    AppCommandsSetup help;
    help.messages = &messages_;
    help.dialogs = desktop_.dialogs;
    help.shell = desktop_.shell;
    help.installPath = installPath;
    help.autoSaveFolder = autoSaveFolder;
    help.version = version;
    help.windowsProduct = (QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
                           QStringLiteral(" ") + QSysInfo::kernelVersion() + QStringLiteral(")"))
                              .toStdString();
    help.update =
        ReadUpdateAddresses(environment_.systemSettingsFile, environment_.variable("QUILLMAR_UPDATE_URL"),
                            environment_.variable("QUILLMAR_UPDATE_CAINFO"));
    help.fetcher = versionFetcher;
    help.files = &files_;
    help.userSettingsFile = environment_.userSettingsFile;
    help.userDataFolder = userDataFolder;
    help.printPdf = environment_.variable("QUILLMAR_PRINT_PDF");
    return help;
}

QMainWindow* QuillmarApp::MainWindow() const {
    return mainWindow_.get();
}

bool QuillmarApp::OpenDocument(const std::string& path) {
    return mainWindow_ && mainWindow_->OpenDocument(path);
}

std::vector<QuillmarDoc*> QuillmarApp::Documents() const {
    return mainWindow_ ? mainWindow_->Documents() : std::vector<QuillmarDoc*>{};
}

void QuillmarApp::RequestQuit(std::function<void()> afterClose) {
    quitRequested_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    // A modal dialog runs its own event loop over a drawing (a property dialog over its object):
    // closing the main window from within that loop would delete the drawing under the code that
    // waits for the dialog. The window is closed once that loop has returned.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(
            10, QCoreApplication::instance(),
            [this, afterClose = std::move(afterClose)]() mutable { RequestQuit(std::move(afterClose)); });
        return;
    }
    if (mainWindow_)
        mainWindow_->close();
    if (afterClose)
        afterClose();
}

void QuillmarApp::Exit() {
    const std::vector<SettingsFileProblem> problems = SaveSettingsFiles(userDataFolder, load_);
    if (!problems.empty()) {
        // Kept files alone are no failure of the disk: they have a message of their own. The
        // message speaks the language the window spoke, not one chosen for the next start.
        const int32_t language = mainWindow_ ? mainWindow_->InterfaceLanguage() : gUiLanguage;
        const bool failed = std::any_of(problems.begin(), problems.end(),
                                        [](const SettingsFileProblem& problem) { return !problem.kept; });
        const AppStringId id = failed ? AppStringId::FilesNotWritten : AppStringId::FilesKeptUnread;
        const std::string text = SettingsFilesNotWrittenText(problems, language) +
                                 std::string(AppText(AppStringId::SaveSettingsElsewhere, language));
        if (messages_.Show(static_cast<int32_t>(id), text, MessageButtons::YesNo, MessageIcon::Warning) ==
            MessageAnswer::Yes)
            SaveSettingsElsewhere(problems);
    }
    // The documents that closed removed their autosave files; files of documents still open
    // and files left by an earlier run stay for recovery.
    mainWindow_.reset();
    if (started_)
        ReleaseAutoSaveFolder(autoSaveFolder, {});
}

void QuillmarApp::SaveSettingsElsewhere(const std::vector<SettingsFileProblem>& problems) {
    const std::string home = environment_.variable("HOME");
    for (const SettingsFileProblem& problem : problems) {
        const SettingsFileForm form = SettingsFileFormOf(problem.kind);
        const std::string caption(AppText(AppStringId::SaveSettingsCaption));
        FileDialogRequest request{FormatText(caption.c_str(), SettingsFileKindName(problem.kind, gUiLanguage).c_str()),
                                  std::string(AppText(form.filter)), std::string(form.suffix),
                                  std::string(form.fileName), home};
        // Until the data is stored or the user gives up on this file.
        while (const std::optional<std::string> chosen = files_.Save(request)) {
            const GFileWrite written = SaveSettingsFileAs(problem.kind, *chosen);
            if (written)
                break;
            messages_.Show(static_cast<int32_t>(AppStringId::SettingsNotWritten),
                           std::string(AppText(AppStringId::SettingsNotWritten)) + written.Message(),
                           MessageButtons::Ok, MessageIcon::Warning);
            request.proposedPath = *chosen;
        }
    }
}
