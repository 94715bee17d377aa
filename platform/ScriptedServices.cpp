// The scripted message service and dialog runner.
#include "platform/ScriptedServices.h"

#include <QDialog>

// Stands in for a user: message, dialog and file requests are recorded or counted first, then
// answered from what the test prepared. Queued answers are taken from the front, and an empty
// queue means dismissal or cancel.
MessageAnswer ScriptedMessageService::Show(int32_t id, const std::string& text, MessageButtons buttons,
                                           MessageIcon icon) {
    shown.push_back({id, text, buttons, icon});
    if (answers.empty())
        return MessageDismissAnswer(buttons);
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedDialogRunner::Run(QDialog& dialog) {
    ++runs;
    // Calling an empty std::function would throw, hence the test.
    return script ? script(dialog) : static_cast<int>(QDialog::Rejected);
}

void ScriptedCursorService::BeginWait() {
    // Two begins and one end leave waitDepth at 1 but waitsBegun at 2.
    ++waitDepth;
    ++waitsBegun;
}

void ScriptedCursorService::EndWait() {
    --waitDepth;
}

std::optional<std::string> ScriptedFileDialogService::Open(const FileDialogRequest& request) {
    return Answer(request, FileDialogKind::Open);
}

std::optional<std::string> ScriptedFileDialogService::Save(const FileDialogRequest& request) {
    return Answer(request, FileDialogKind::Save);
}

std::optional<std::string> ScriptedFileDialogService::Folder(const FileDialogRequest& request) {
    return Answer(request, FileDialogKind::Folder);
}

std::optional<std::string> ScriptedFileDialogService::Answer(const FileDialogRequest& request,
                                                             FileDialogKind kind) {
    asked.push_back(AskedFileDialog{request, kind});
    if (answers.empty())
        return std::nullopt;
    std::string path = answers.front();
    answers.pop_front();
    // The entry is already off the queue, so an empty one cancels just this request and the next
    // request gets the following path.
    if (path.empty())
        return std::nullopt;
    return path;
}
