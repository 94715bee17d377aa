// The notification bridge of a dialog's controls.
#include "platform/ControlNotifications.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/ControlDialog.h"

// Turns the signals and focus events of a dialog's controls into handler calls, keyed by control
// id and notice. On checks that the control can give the notice, stores the handler and has
// ConnectSource hook up the control the first time. From then on signals and the event filter end
// in Deliver, which drops the notice while a block lives; text signals go through TextSeen first,
// which compares them with the last text seen. The object is the dialog's child and the receiver
// of its connections, so deleting it ends them.
ControlNotifications::ControlNotifications(QWidget& dialog) : QObject(&dialog), dialog_(dialog) {}

ControlNotifications::~ControlNotifications() = default;

bool ControlNotifications::On(int id, ControlNotice notice, std::function<void()> handler) {
    auto* control = dialog_.findChild<QWidget*>(ControlDialog::ControlName(id), Qt::FindChildrenRecursively);
    if (control == nullptr)
        return false;
    // Any widget can report focus; the other notices need a control class that has the matching
    // signal, and a combo box gives Change only if it is editable at the time of this call.
    const bool focus = notice == ControlNotice::FocusIn || notice == ControlNotice::FocusOut;
    const bool fits =
        focus || (notice == ControlNotice::Click && qobject_cast<QAbstractButton*>(control) != nullptr) ||
        (notice == ControlNotice::SelectionChange && qobject_cast<QComboBox*>(control) != nullptr) ||
        (notice == ControlNotice::Change &&
         (qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QPlainTextEdit*>(control) != nullptr ||
          (qobject_cast<QComboBox*>(control) != nullptr && qobject_cast<QComboBox*>(control)->isEditable())));
    if (!fits)
        return false;
    handlers_[{id, notice}].push_back(std::move(handler));
    // A new key starts as false, so the first handler connects the source and later ones only join
    // the list. A second connection would run the whole list twice for one click.
    if (!connected_[{id, notice}]) {
        connected_[{id, notice}] = true;
        ConnectSource(id, *control, notice);
    }
    return true;
}

void ControlNotifications::ConnectSource(int id, QWidget& control, ControlNotice notice) {
    switch (notice) {
    case ControlNotice::Change:
        if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
            // The text held now is the baseline: a field that shows "5" at this point gives its
            // first Change only when its text becomes something other than "5".
            texts_[id] = edit->text();
            connect(edit, &QLineEdit::textChanged, this,
                    [this, id](const QString& text) { TextSeen(id, text); });
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) {
            texts_[id] = plain->toPlainText();
            connect(plain, &QPlainTextEdit::textChanged, this,
                    [this, id, plain] { TextSeen(id, plain->toPlainText()); });
        } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
            texts_[id] = combo->currentText();
            connect(combo, &QComboBox::editTextChanged, this,
                    [this, id](const QString& text) { TextSeen(id, text); });
        }
        break;
    case ControlNotice::Click:
        connect(qobject_cast<QAbstractButton*>(&control), &QAbstractButton::clicked, this,
                [this, id] { Deliver(id, ControlNotice::Click); });
        break;
    case ControlNotice::SelectionChange:
        // activated also comes when the user picks the entry that is already current.
        connect(qobject_cast<QComboBox*>(&control), &QComboBox::activated, this,
                [this, id] { Deliver(id, ControlNotice::SelectionChange); });
        break;
    case ControlNotice::FocusIn:
    case ControlNotice::FocusOut:
        // One event filter serves all the controls, so each carries its id as a property. Asking
        // for both focus notices installs the same filter again, which Qt does not call twice.
        control.setProperty("quillmarControlId", id);
        control.installEventFilter(this);
        break;
    }
}

void ControlNotifications::TextSeen(int id, const QString& text) {
    QString& last = texts_[id];
    if (last == text)
        return;
    // The text is remembered also while notifications are blocked, so that writing it again
    // afterwards is no change either.
    last = text;
    Deliver(id, ControlNotice::Change);
}

void ControlNotifications::Deliver(int id, ControlNotice notice) {
    if (IsBlocked())
        return;
    const auto found = handlers_.find({id, notice});
    if (found == handlers_.end())
        return;
    // A handler may add handlers; the ones present now run.
    const std::vector<std::function<void()>> handlers = found->second;
    // The block was tested once above, so a handler that takes a block does not hold back the
    // handlers after it.
    for (const auto& handler : handlers)
        handler();
}

bool ControlNotifications::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QVariant id = watched->property("quillmarControlId");
        if (id.isValid())
            Deliver(id.toInt(),
                    event->type() == QEvent::FocusIn ? ControlNotice::FocusIn : ControlNotice::FocusOut);
    }
    return QObject::eventFilter(watched, event);
}
