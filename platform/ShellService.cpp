// The desktop's opener, started directly and watched until it ends.
#include "platform/ShellService.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

QtShellService::QtShellService() : openers_(std::make_unique<QObject>()) {}

QtShellService::~QtShellService() {
    // Whoever waited for an opener still running is gone by now: its end tells nobody.
    for (QProcess* opener : openers_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        QObject::disconnect(opener, nullptr, nullptr, nullptr);
}

bool QtShellService::OpenFile(const std::string& path, OpenFailed failed) {
    auto* opener = new QProcess(openers_.get());
    // What the opener says goes where the program's own output goes.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failed)
                             failed();
                     });
    opener->start(QStringLiteral("xdg-open"), QStringList{QString::fromStdString(path)});
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    return true;
}
