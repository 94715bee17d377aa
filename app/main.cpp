// The program: Qt's application object, the platform services and the application object.
#include <clocale>
#include <cstdlib>
#include <memory>

#include <QApplication>

#include "app/QuillmarApp.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"
#include "platform/TerminationSignals.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt set the process's locale from the environment; numbers in files keep their '.'.
    std::setlocale(LC_NUMERIC, "C");

    QtDialogRunner dialogs;
    QtMessageService boxes(dialogs);
    MessageService* messages = &boxes;
    std::unique_ptr<MessageLog> log;
    if (const char* logFile = std::getenv("QUILLMAR_MESSAGE_LOG"); logFile != nullptr && *logFile != '\0') {
        log = std::make_unique<MessageLog>(boxes, logFile);
        messages = log.get();
    }

    QuillmarApp app(AppEnvironment::OfProcess(), *messages);
    // After a termination signal nobody may be there to answer a message: the exit's messages go
    // to the log and standard error instead of waiting for a button.
    const TerminationSignals terminationSignals([&](int) {
        boxes.SetUnattended(true);
        app.RequestQuit();
    });

    // The first argument that Qt left is a native document to open; the stand-in window shows its
    // drawing view under its title.
    const bool started = app.Start();
    if (const QStringList arguments = QCoreApplication::arguments(); started && arguments.size() > 1)
        app.OpenDocument(arguments.at(1).toStdString());
    const int code = started && !app.IsQuitRequested() ? application.exec() : 0;
    app.Exit();
    return code;
}
