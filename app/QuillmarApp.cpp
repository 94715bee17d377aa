// Start-up and exit of the program.
#include "app/QuillmarApp.h"

#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QStatusBar>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/StaticTables.h"
#include "app/UiLanguage.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "model/LocalizedText.h"
#include "platform/MessageService.h"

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

QuillmarApp::QuillmarApp(AppEnvironment environment, MessageService& messages)
    : environment_(std::move(environment)), messages_(messages) {}

QuillmarApp::~QuillmarApp() = default;

bool QuillmarApp::Start() {
    const uint16_t languageId = ChooseLanguageId(ReadSettingDword(environment_.userSettingsFile, "Language"),
                                                 SystemLanguageId(environment_.variable));
    gUiLanguage = UiLanguageOfId(languageId);
    InitProcessState();

    installPath = ResolveInstallFolder({environment_.variable("QUILLMAR_INSTALL_DIR"),
                                        ReadSettingString(environment_.systemSettingsFile, "Path"),
                                        environment_.programFolder});
    userDataFolder = UserDataFolder(GetDocumentsFolder(environment_.variable("HOME")), installPath);
    if (installPath.empty()) {
        messages_.Show(static_cast<int32_t>(AppStringId::InstallPathNotSet),
                       std::string(AppText(AppStringId::InstallPathNotSet)), MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    autoSaveFolder = AutoSaveFolder(userDataFolder);
    load_ = LoadSettingsFiles(userDataFolder, installPath);
    gUiLevel = static_cast<int32_t>(ReadSettingDword(environment_.userSettingsFile, "Toolbox"));
    if (quitRequested_)
        return false;

    mainWindow_ = std::make_unique<QMainWindow>();
    mainWindow_->setWindowTitle(QStringLiteral("Quillmar"));
    mainWindow_->resize(1024, 768);
    mainWindow_->show();
    started_ = true;
    return true;
}

bool QuillmarApp::OpenDocument(const std::string& path) {
    auto document = std::make_unique<QuillmarDoc>(messages_);
    document->titleChanged = [this](const std::string& title) {
        if (mainWindow_)
            mainWindow_->setWindowTitle(QString::fromStdString(title));
    };
    document->statusText = [this](const std::string& text) {
        if (mainWindow_)
            mainWindow_->statusBar()->showMessage(QString::fromStdString(text));
    };
    if (!document->OnOpenDocument(path))
        return false;
    // The stand-in window holds the drawing view of this one document.
    if (mainWindow_)
        mainWindow_->setCentralWidget(MakeDrawingView(*document, QtViewServices(messages_)).release());
    documents_.push_back(std::move(document));
    return true;
}

void QuillmarApp::RequestQuit() {
    quitRequested_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    if (mainWindow_)
        mainWindow_->close();
}

void QuillmarApp::Exit() {
    const std::vector<SettingsFileProblem> problems = SaveSettingsFiles(userDataFolder, load_);
    if (!problems.empty()) {
        messages_.Show(static_cast<int32_t>(AppStringId::FilesNotWritten),
                       SettingsFilesNotWrittenText(problems, gUiLanguage), MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    // No document releases its autosave file yet; files left by an earlier run stay for recovery.
    if (started_)
        ReleaseAutoSaveFolder(autoSaveFolder, {});
    // The window and its views go before the documents they draw.
    mainWindow_.reset();
    documents_.clear();
}
