// The desktop's opener, started directly.
#include "platform/ShellService.h"

#include <QProcess>
#include <QString>
#include <QStringList>

bool QtShellService::OpenFile(const std::string& path) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{QString::fromStdString(path)});
}
