// The watched opener and its messages.
#include "app/DesktopOpener.h"

#include <QObject>
#include <QPointer>

#include "app/AppTexts.h"
#include "model/GTextFormat.h"
#include "platform/MessageService.h"
#include "platform/ShellService.h"

// Hands a target to the desktop's opener and turns a failure into a warning. The message form of
// OpenOnDesktop builds two callbacks around ShowNamingMessage and passes them to the callback
// form, which runs one at once or leaves the other with the shell service for later.
MessageAnswer ShowNamingMessage(MessageService& messages, AppStringId id, const std::string& named,
                                const std::string& folder, MessageButtons buttons) {
    const std::string format(AppText(id));
    return messages.Show(static_cast<int32_t>(id), FormatText(format.c_str(), named.c_str(), folder.c_str()),
                         buttons, MessageIcon::Warning);
}

void OpenOnDesktop(ShellService* shell, const std::string& target, const QObject* owner, OpenerOutcome outcome) {
    // The opener ends long after this call: its report reaches only an owner that is still there.
    const QPointer<const QObject> alive(owner);
    // Only `failed` is moved out, so `notStarted` stays usable below. A null owner counts as gone:
    // its failure is not reported.
    const auto report = [alive, failed = std::move(outcome.failed)] {
        if (alive != nullptr && failed)
            failed();
    };
    if (shell != nullptr && shell->OpenFile(target, report))
        return;
    if (outcome.notStarted)
        outcome.notStarted();
}

void OpenOnDesktop(ShellService* shell, MessageService& messages, const std::string& target,
                   const std::string& folder, const QObject* owner, OpenerMessages texts) {
    const auto tell = [&messages, target, folder](AppStringId id) {
        // The strings are copied because the callback can outlive the caller's; the message
        // service is held by reference and must outlive the opener.
        return [&messages, target, folder, id] {
            ShowNamingMessage(messages, id, target, folder, MessageButtons::Ok);
        };
    };
    OpenOnDesktop(shell, target, owner, {tell(texts.notStarted), tell(texts.failed)});
}
