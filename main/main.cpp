// The program: Qt's application object, the platform services and the application object.
#include <clocale>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QMainWindow>

#include "app/QuillmarApp.h"
#include "app/UpdateCheck.h"
#include "app/document/ObjectEditDialog.h"
#include "app/frame/FrameDialogs.h"
#include "app/view/CQuillmarView.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "dialogs/cnc/SetupDialogCommands.h"
#include "dialogs/cnc/TechnologyCommands.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "platform/ClipboardService.h"
#include "platform/CursorService.h"
#include "platform/DialogProbe.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/FontSetUp.h"
#include "platform/MessageService.h"
#include "platform/PlatformServices.h"
#include "platform/ShellService.h"
#include "platform/TerminationSignals.h"

int main(int argc, char* argv[]) {
    // Fontconfig starts meanwhile; the application waits for it before its first text.
    FontSetUp fontSetUp;
    QApplication application(argc, argv);
    // Qt set the process's locale from the environment; numbers in files keep their '.'.
    std::setlocale(LC_NUMERIC, "C");
    // The whole-program tests' probe, when they ask for it, also follows menus and tab pages.
    InstallMenuAndPageProbe(application);

    RegisterObjectDialogs(ObjectDialogRegistry::Program());
    RegisterCncDialogs(ObjectDialogRegistry::Program());
    RegisterTechnologyDialogs(FrameDialogRegistry::Program());
    RegisterCncMenuDialogs(FrameDialogRegistry::Program());
    RegisterSetupDialogs(FrameDialogRegistry::Program());
    QtDialogRunner dialogs;
    QtMessageService boxes(dialogs);
    MessageService* messages = &boxes;
    std::unique_ptr<MessageLog> log;
    if (const char* logFile = std::getenv("QUILLMAR_MESSAGE_LOG"); logFile != nullptr && *logFile != '\0') {
        log = std::make_unique<MessageLog>(boxes, logFile);
        messages = log.get();
    }

    QtFileDialogService files(dialogs);
    QtClipboardService clipboard;
    QtCursorService cursor;
    QtShellService shell;
    // Made before the application, whose update check may still be running when it ends.
    CurlVersionFetcher versionFetcher;
    // Every drawing tab shows its document in a drawing view; all windows share these services.
    const ViewServices viewServices{messages, &dialogs, &cursor};
    QuillmarApp app(
        AppEnvironment::OfProcess(), *messages, files,
        [&viewServices](QuillmarDoc& document, QWidget* parent) -> QWidget* {
            return MakeDrawingView(document, viewServices, parent).release();
        },
        PlatformServices{&dialogs, &clipboard, &shell});
    // A termination signal closes the main window as File > Exit does: a modified drawing still
    // asks whether to save it, so no work is lost. After the window closed nobody may be there to
    // answer a message: the exit's messages go to the log and standard error instead.
    const TerminationSignals terminationSignals([&](int) {
        app.RequestQuit([&] {
            if (app.MainWindow() == nullptr || !app.MainWindow()->isVisible())
                boxes.SetUnattended(true);
        });
    });

    app.versionFetcher = &versionFetcher;
    app.fontSetUp = &fontSetUp;

    // The first argument that Qt left is a native document to open.
    const bool started = app.Start();
    if (const QStringList arguments = QCoreApplication::arguments(); started && arguments.size() > 1)
        app.OpenDocument(arguments.at(1).toStdString());
    const int code = started && !app.IsQuitRequested() ? application.exec() : 0;
    app.Exit();
    return code;
}
