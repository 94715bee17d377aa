// The Qt message boxes and the message log.
#include "platform/MessageService.h"

#include <cstdio>
#include <memory>

#include <QMessageBox>
#include <QString>

#include "platform/DialogRunner.h"

// Turns a message request into a Qt box and the pressed button back into an answer.
// QtMessageService::Show builds the box from the two local mappings, runs it through the dialog
// runner and translates the clicked button. Without a click, or when unattended,
// MessageDismissAnswer decides instead. MessageLog wraps another service: it writes its record,
// then passes the call on and returns the inner answer unchanged.
MessageAnswer MessageDismissAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::AbortRetryIgnore:
    case MessageButtons::AbortRetry:
        return MessageAnswer::Abort;
    }
    // Reached only by a value outside the enumeration; without a default label, a compiler can
    // warn when a new enumerator lacks its case.
    return MessageAnswer::Cancel;
}

namespace {

// Both yes-or-no kinds give the same buttons; Show sets the differing default. A button added here
// also needs a case in Show, or its click would count as a dismissal.
QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::AbortRetry:
        return QMessageBox::Abort | QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer QtMessageService::Show(int32_t id, const std::string& text, MessageButtons buttons,
                                     MessageIcon icon) {
    if (unattended_) {
        std::fprintf(stderr, "Quillmar message %d: %s\n", static_cast<int>(id), text.c_str());
        return MessageDismissAnswer(buttons);
    }
    QMessageBox box(IconOf(icon), QStringLiteral("Quillmar"), QString::fromStdString(text),
                    ButtonsOf(buttons));
    if (buttons == MessageButtons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    // The runner's result is not used, because the answer is read from the box afterwards.
    runner_.Run(box);
    // A box closed by the runner or the window's close box has no clicked button.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Abort:
        return MessageAnswer::Abort;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Ignore:
        return MessageAnswer::Ignore;
    // With no clicked button, clickedButton() is null and standardButton() gives NoButton, which
    // lands here: YesNoCancel then answers Cancel.
    default:
        return MessageDismissAnswer(buttons);
    }
}

MessageAnswer MessageLog::Show(int32_t id, const std::string& text, MessageButtons buttons,
                               MessageIcon icon) {
    struct Closer {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    // The handle lives only within this block, so the file is closed before the inner service
    // starts waiting. When fopen fails, the null pointer skips both the block and the deleter.
    if (std::unique_ptr<FILE, Closer> file{std::fopen(path_.c_str(), "ab")}) {
        std::fprintf(file.get(), "%d\t%s\n", static_cast<int>(id), text.c_str());
        std::fflush(file.get());
    }
    return inner_.Show(id, text, buttons, icon);
}
