// The Qt cursor service.
#include "platform/CursorService.h"

#include <QCursor>
#include <QGuiApplication>

// Forwards the wait cursor to Qt's stack of override cursors, so each BeginWait needs its own
// EndWait.
void QtCursorService::BeginWait() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtCursorService::EndWait() {
    QGuiApplication::restoreOverrideCursor();
}

QPoint QtCursorService::Position() const {
    return QCursor::pos();
}
