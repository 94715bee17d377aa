// Handing a file or an address to the desktop's opener (xdg-open) and telling the user, in words
// that name what was handed over, when that came to nothing. Every caller of the opener goes
// through here, so that none fails silently.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class MessageService;
class QObject;
class ShellService;
enum class AppStringId : int32_t;
enum class MessageAnswer;
enum class MessageButtons;

// Shows the warning `id`, whose text names `named` and `folder` at its two "%s" (a text with one
// "%s" names only `named`), and returns the answer.
MessageAnswer ShowNamingMessage(MessageService& messages, AppStringId id, const std::string& named,
                                const std::string& folder, MessageButtons buttons);

// What happens when the opener does not open what it was given. Each is called at most once.
struct OpenerOutcome {
    std::function<void()> notStarted; // at once: no opener could be started (none installed)
    std::function<void()> failed;     // later, from the event loop: the opener ended failing
};

// Hands `target` (a file's path or an address) to the shell service; a null service counts as an
// opener that cannot be started. `failed` is called only while `owner` still exists: a window
// closed meanwhile is not called back.
void OpenOnDesktop(ShellService* shell, const std::string& target, const QObject* owner, OpenerOutcome outcome);

// The two messages of one kind of target, each naming the target and its folder.
struct OpenerMessages {
    AppStringId notStarted;
    AppStringId failed;
};

// OpenOnDesktop telling the user with the messages: `folder` is where the target lies (empty for
// an address).
void OpenOnDesktop(ShellService* shell, MessageService& messages, const std::string& target,
                   const std::string& folder, const QObject* owner, OpenerMessages texts);
