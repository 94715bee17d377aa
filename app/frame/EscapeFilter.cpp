// The Escape filter and the busy scope.
#include "app/frame/EscapeFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

#include "kernel/GeoAbort.h"

namespace {

int gBusyDepth = 0;

// The abort checks' poll: only the user-interface thread takes the events of its queue.
void PollEvents() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() == application->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool IsEscapePress(const QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

// What a busy program does not take: the user's input and the paints of its windows.
bool IsHeldBackWhileBusy(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::Paint:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

bool IsInModalWindow(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && widget->window() == modal;
}

} // namespace

EscapeFilter::EscapeFilter() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

EscapeFilter::~EscapeFilter() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool EscapeFilter::eventFilter(QObject* watched, QEvent* event) {
    // Key events reach the application filter once for every widget they travel through; the
    // program's windows are its widgets, so any Escape of this process counts.
    if (IsEscapePress(event) && watched->isWidgetType())
        gAbortRequested.store(1, std::memory_order_relaxed);
    // A message that the long operation itself shows (a modal box) is answered as usual.
    if (BusyScope::IsBusy() && watched->isWidgetType() && IsHeldBackWhileBusy(event->type()) &&
        !IsInModalWindow(static_cast<QWidget*>(watched))) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

BusyScope::BusyScope() {
    if (gBusyDepth++ == 0)
        gAbortPoll.store(PollEvents, std::memory_order_relaxed);
}

BusyScope::~BusyScope() {
    if (--gBusyDepth != 0)
        return;
    gAbortPoll.store(nullptr, std::memory_order_relaxed);
    // Paints were held back while the model changed: every window draws itself once more.
    if (QApplication::instance() != nullptr) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->update();
        }
    }
}

bool BusyScope::IsBusy() {
    return gBusyDepth > 0;
}

bool BusyScope::StopAsked() {
    PollEvents();
    return gAbortRequested.load(std::memory_order_relaxed) != 0;
}
