// The notifications of a dialog's controls by control id, with the rules the dialogs rely on:
// - Change: an edit's (or an editable combo's) text changed, by the user or by the program, and
//   only when the new text differs from the text it had, so writing an unchanged value into a
//   field never starts a recalculation;
// - Click: a button, check box or radio button was clicked by the user (setting its check state
//   from the program gives none);
// - SelectionChange: the user chose an entry of a combo box (selecting from the program gives
//   none);
// - FocusIn, FocusOut: the control got or lost the keyboard focus.
// While a NotificationBlock of the dialog lives, nothing is delivered: a dialog that fills its
// fields from a handler holds one so that its own writes start no further handlers.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

class QWidget;

enum class ControlNotice {
    Change = 0,
    Click = 1,
    SelectionChange = 2,
    FocusIn = 3,
    FocusOut = 4,
};

class ControlNotifications : public QObject {
public:
    // The notifications of the controls of `dialog` (its descendants named "c<id>").
    explicit ControlNotifications(QWidget& dialog);
    ~ControlNotifications() override;

    // Calls `handler` on every notice of that kind from the control with the id, after the
    // handlers added before it. The control must exist; a control without that kind of notice
    // (a label's Click) is a programming error and is refused with false.
    bool On(int id, ControlNotice notice, std::function<void()> handler);

    // Delivers a notice as if the control had sent it (for controls of the application's own
    // kinds that report a user's choice through a callback, such as the colour button).
    void Deliver(int id, ControlNotice notice);

    bool IsBlocked() const { return blocks_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class NotificationBlock;

    void ConnectSource(int id, QWidget& control, ControlNotice notice);
    void TextSeen(int id, const QString& text);

    QWidget& dialog_;
    int blocks_ = 0;
    std::map<std::pair<int, ControlNotice>, std::vector<std::function<void()>>> handlers_;
    // The sources already connected, so a second handler does not connect twice.
    std::map<std::pair<int, ControlNotice>, bool> connected_;
    // The last text each edit showed; a text signal with the same text is no change.
    std::map<int, QString> texts_;
};

// Holds back every notification of the dialog while it lives (blocks nest).
class NotificationBlock {
public:
    explicit NotificationBlock(ControlNotifications& notifications) : notifications_(notifications) {
        ++notifications_.blocks_;
    }
    ~NotificationBlock() { --notifications_.blocks_; }
    NotificationBlock(const NotificationBlock&) = delete;
    NotificationBlock& operator=(const NotificationBlock&) = delete;

private:
    ControlNotifications& notifications_;
};
