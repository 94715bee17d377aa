// The dialog base: control ids, dialog units and placement.
#include "platform/ControlDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>

#include "platform/ControlNotifications.h"
#include "platform/DialogProbe.h"

ControlDialog::ControlDialog(QWidget* parent) : QDialog(parent) {}

ControlDialog::~ControlDialog() {
    // A dialog destroyed while shown still has a focused field; it loses its focus when the Qt
    // bases hide the dialog and destroy the field, after the derived dialog is gone. Deleting the
    // notifications now removes their event filters and connections, so that no handler runs on
    // the half-destroyed dialog.
    delete notifications_;
    notifications_ = nullptr;
}

QString ControlDialog::ControlName(int id) {
    return QStringLiteral("c%1").arg(id);
}

QRect DialogUnitsToPixels(const QFont& font, const QRect& dialogUnits) {
    const QFontMetrics metrics(font);
    const int baseX = qMax(1, metrics.averageCharWidth());
    const int baseY = qMax(1, metrics.height());
    // Rounded at the edges rather than per size, so that controls that touch in dialog units
    // still touch in pixels.
    const auto x = [baseX](int units) { return (units * baseX + 2) / 4; };
    const auto y = [baseY](int units) { return (units * baseY + 4) / 8; };
    const int left = x(dialogUnits.x());
    const int top = y(dialogUnits.y());
    return {left, top, x(dialogUnits.x() + dialogUnits.width()) - left,
            y(dialogUnits.y() + dialogUnits.height()) - top};
}

QRect ControlDialog::ToPixels(const QRect& dialogUnits) const {
    return DialogUnitsToPixels(font(), dialogUnits);
}

void ControlDialog::SetSizeInDialogUnits(int width, int height) {
    setFixedSize(ToPixels(QRect(0, 0, width, height)).size());
}

void ControlDialog::MoveTopLeftTo(const QPoint& screenPoint) {
    move(screenPoint);
}

void ControlDialog::StopForMissingControl(int id) const {
    std::fprintf(stderr, "The dialog \"%s\" has no control %d of the kind its code asks for.\n",
                 windowTitle().toUtf8().constData(), id);
    std::fflush(stderr);
    std::abort();
}

void ControlDialog::PlaceControl(int id, QWidget* widget, const QRect& dialogUnits) {
    if (id >= 0)
        widget->setObjectName(ControlName(id));
    widget->setParent(this);
    QRect pixels = ToPixels(dialogUnits);
    // A combo box's rectangle reaches down over its open list; the box itself is one line high.
    if (qobject_cast<QComboBox*>(widget) != nullptr)
        pixels.setHeight(std::min(pixels.height(), widget->sizeHint().height()));
    widget->setGeometry(pixels);
}

ControlNotifications& ControlDialog::Notifications() {
    if (notifications_ == nullptr)
        notifications_ = new ControlNotifications(*this);
    return *notifications_;
}

void ControlDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the window system has placed the window and its frame.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            RecordDialogForProbe(*this, "shown");
    });
}

void ControlDialog::hideEvent(QHideEvent* event) {
    RecordDialogForProbe(*this, "closed");
    QDialog::hideEvent(event);
}
