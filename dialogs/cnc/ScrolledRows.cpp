// The scroll bar and wheel of a dialog's rows over the shared row pager.
#include "dialogs/cnc/ScrolledRows.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "platform/ControlDialog.h"

ScrolledRows::ScrolledRows(ControlDialog& dialog, int scrollBarId, const QRect& rect, int visibleRows,
                           std::function<void()> readBack, std::function<void()> show)
    : QObject(&dialog), pager_(visibleRows, 0),
      scrollBar_(dialog.AddControl(scrollBarId, new QScrollBar(Qt::Vertical), rect)),
      readBack_(std::move(readBack)), show_(std::move(show)) {
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(visibleRows);
    // Line steps and the thumb move the rows; the scroll bar's own wheel handling would step by
    // several lines, so the wheel goes through Wheel like the dialog's.
    QObject::connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { MoveTo(value); });
    scrollBar_->installEventFilter(this);
    dialog.installEventFilter(this);
    SyncScrollBar();
}

void ScrolledRows::SetCount(int count) {
    pager_.SetCount(count);
    SyncScrollBar();
}

void ScrolledRows::SetTop(int top) {
    pager_.SetTop(top);
    SyncScrollBar();
}

void ScrolledRows::Wheel(int delta) {
    if (delta == 0)
        return;
    readBack_();
    pager_.Wheel(delta);
    SyncScrollBar();
    show_();
}

void ScrolledRows::MoveTo(int top) {
    readBack_();
    pager_.SetTop(top);
    SyncScrollBar();
    show_();
}

void ScrolledRows::SyncScrollBar() {
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setRange(0, pager_.MaxTop());
    scrollBar_->setValue(pager_.Top());
    scrollBar_->setVisible(pager_.NeedsScrollBar());
}

bool ScrolledRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        Wheel(wheel->angleDelta().y());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
