// Message boxes by string id: the service the application shows every message through, its Qt
// implementation and the log that records each message shown.
#pragma once

#include <cstdint>
#include <string>

class DialogRunner;

// YesNoDefaultNo asks yes or no with No as the default button: a question whose Yes does what
// cannot be taken back (saving a faulty program), so that Return alone never says Yes.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel, AbortRetryIgnore, AbortRetry };
enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the text (UTF-8) of string `id` and returns the button that closed the message. A
    // message closed without a button (the window's close box, Escape) answers Cancel when it
    // has a Cancel button, No when it asks yes or no, Abort when it offers Abort (with Retry,
    // and Ignore or not), otherwise Ok.
    virtual MessageAnswer Show(int32_t id, const std::string& text, MessageButtons buttons,
                               MessageIcon icon) = 0;
};

// The answer of a message closed without a button.
MessageAnswer MessageDismissAnswer(MessageButtons buttons);

// Shows each message as a QMessageBox titled "Quillmar", run through the dialog runner. When
// unattended (the program was asked to end by a signal and nobody may be there to press a
// button), a message goes to standard error instead and answers as if dismissed.
class QtMessageService : public MessageService {
public:
    explicit QtMessageService(DialogRunner& runner) : runner_(runner) {}

    MessageAnswer Show(int32_t id, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;

    void SetUnattended(bool unattended) { unattended_ = unattended; }
    bool IsUnattended() const { return unattended_; }

private:
    DialogRunner& runner_;
    bool unattended_ = false;
};

// Appends every message to a file as "<id>\t<text>\n" before the inner service shows it, so the
// record exists even while the message waits for its answer. A file that cannot be written
// costs the record, never the message.
class MessageLog : public MessageService {
public:
    MessageLog(MessageService& inner, std::string path) : inner_(inner), path_(std::move(path)) {}

    MessageAnswer Show(int32_t id, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;

private:
    MessageService& inner_;
    std::string path_;
};
