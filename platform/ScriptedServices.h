// The headless implementations of the platform services that tests link: they record what the
// program asked and answer from a script instead of a user.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CursorService.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/ShellService.h"

// Records every message and answers with the queued answers in order, then as if dismissed.
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        int32_t id;
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
    };

    MessageAnswer Show(int32_t id, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;

    std::deque<MessageAnswer> answers;
    std::vector<Shown> shown;
};

// Hands each dialog to the script, which may fill its fields and returns the result code; the
// dialog is never shown. Without a script every dialog is rejected.
class ScriptedDialogRunner : public DialogRunner {
public:
    int Run(QDialog& dialog) override;

    std::function<int(QDialog&)> script;
    int runs = 0;
};

// Counts the wait cursor's nesting and answers the position the test sets.
class ScriptedCursorService : public CursorService {
public:
    void BeginWait() override;
    void EndWait() override;
    QPoint Position() const override { return position; }

    QPoint position;
    int waitDepth = 0;  // the wait cursor shows while above 0
    int waitsBegun = 0; // every BeginWait so far
};

enum class FileDialogKind { Open, Save, Folder };

// A file dialog or folder picker that the program asked for.
struct AskedFileDialog : FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
};

// Records every file dialog and folder picker asked for and answers with the queued paths in
// order, whichever kind asks (nothing, as a cancel, for an empty entry or when the queue is
// empty).
class ScriptedFileDialogService : public FileDialogService {
public:
    std::optional<std::string> Open(const FileDialogRequest& request) override;
    std::optional<std::string> Save(const FileDialogRequest& request) override;
    std::optional<std::string> Folder(const FileDialogRequest& request) override;

    std::deque<std::string> answers;
    std::vector<AskedFileDialog> asked;

private:
    std::optional<std::string> Answer(const FileDialogRequest& request, FileDialogKind kind);
};

// Records every file it is asked to open and answers `starts`. An opener that started keeps
// its failure notice until the test ends the openers with `EndOpenersFailing`, as the desktop's
// opener reports later from the event loop.
class ScriptedShellService : public ShellService {
public:
    using ShellService::OpenFile;
    bool OpenFile(const std::string& path, OpenFailed failed) override {
        opened.push_back(path);
        if (starts && failed)
            running_.push_back(std::move(failed));
        return starts;
    }
    // Every opener still running ends with a failure, in the order they were started (one
    // started meanwhile runs on).
    void EndOpenersFailing() {
        std::vector<OpenFailed> ending;
        ending.swap(running_);
        for (const OpenFailed& failed : ending)
            failed();
    }

    bool starts = true;
    std::vector<std::string> opened;

private:
    std::vector<OpenFailed> running_;
};
