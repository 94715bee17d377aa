// The Qt message boxes (answered through a scripted dialog runner), the unattended mode and the
// message log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/MessageService.h"
#include "platform/ScriptedServices.h"

namespace {

// Checks the message services by what the caller gets back from Show and by what reaches the box,
// stderr or the log file on the way. The Qt service is driven through a runner whose script plays
// the user during the run, so no test waits for a click. The log wraps a scripted inner service,
// which lets the tests compare what was passed on with the bytes in the file. The file is read in
// binary, so no line ending is translated before the comparison.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

TEST(QtMessageService, ShowsTheTextAndAnswersWithTheButtonClicked) {
    struct Case {
        const char* why;
        MessageButtons buttons;
        QMessageBox::StandardButton click; // NoButton: the box is closed without a button
        MessageAnswer expected;
    };
    // A dismissed box has no single answer: the same NoButton gives Cancel, No or Abort depending
    // on the set of buttons offered, so each such set has its own row.
    const Case cases[] = {
        {"OK clicked", MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        {"No clicked", MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No},
        {"Yes clicked", MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
        {"question dismissed means Cancel", MessageButtons::YesNoCancel, QMessageBox::NoButton,
         MessageAnswer::Cancel},
        {"yes-or-no dismissed means No", MessageButtons::YesNo, QMessageBox::NoButton, MessageAnswer::No},
        {"Abort clicked", MessageButtons::AbortRetryIgnore, QMessageBox::Abort, MessageAnswer::Abort},
        {"Retry clicked", MessageButtons::AbortRetryIgnore, QMessageBox::Retry, MessageAnswer::Retry},
        {"Ignore clicked", MessageButtons::AbortRetryIgnore, QMessageBox::Ignore, MessageAnswer::Ignore},
        {"abort-retry-ignore dismissed means Abort: nothing is written", MessageButtons::AbortRetryIgnore,
         QMessageBox::NoButton, MessageAnswer::Abort},
        {"Retry clicked where Ignore is not offered", MessageButtons::AbortRetry, QMessageBox::Retry,
         MessageAnswer::Retry},
        {"abort-retry dismissed means Abort", MessageButtons::AbortRetry, QMessageBox::NoButton,
         MessageAnswer::Abort},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ScriptedDialogRunner runner;
        QString seenText;
        QString seenTitle;
        runner.script = [&](QDialog& dialog) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast instead
            // of being read as a box.
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            seenText = box.text();
            seenTitle = box.windowTitle();
            if (row.click == QMessageBox::NoButton) {
                box.reject();
                return static_cast<int>(QDialog::Rejected);
            }
            QAbstractButton* button = box.button(row.click);
            // button() gives null for a standard button the box does not offer; the run then ends
            // with -1 rather than clicking through a null pointer.
            if (button == nullptr)
                return -1;
            button->click();
            // click() runs the box's own handling before it returns, so result() already holds the
            // code of that button.
            return box.result();
        };
        QtMessageService service(runner);
        const MessageAnswer answer =
            service.Show(8775, "Der Installationspfad ist nicht gesetzt!", row.buttons, MessageIcon::Warning);
        // Holds for the Retry rows as well: Retry goes back to the caller, and the service does
        // not show the box again by itself.
        EXPECT_EQ(runner.runs, 1);
        EXPECT_EQ(seenText.toStdString(), "Der Installationspfad ist nicht gesetzt!");
        EXPECT_EQ(seenTitle.toStdString(), "Quillmar");
        EXPECT_EQ(answer, row.expected);
    }
}

TEST(QtMessageService, UnattendedShowsNoBoxAndAnswersAsDismissed) {
    ScriptedDialogRunner runner;
    QtMessageService service(runner);
    service.SetUnattended(true);
    // The capture has to start before Show and ends with GetCapturedStderr, so it holds only what
    // this one call printed.
    testing::internal::CaptureStderr();
    const MessageAnswer answer = service.Show(8781, "files", MessageButtons::YesNo, MessageIcon::Question);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runner.runs, 0);
    // The same answer as the dismissed yes-or-no row above.
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_NE(printed.find("8781"), std::string::npos) << printed;
    EXPECT_NE(printed.find("files"), std::string::npos) << printed;
}

TEST(MessageLog, AppendsEveryMessageAsIdTabTextBeforeShowingIt) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "message_log_test";
    // The log appends, so lines left by a previous run of this test would break the exact
    // comparison below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "messages.log";
    {
        // The stream lives in its own scope: it is closed, and its line is in the file, before the
        // log writes there.
        std::ofstream earlier(file, std::ios::binary);
        earlier << "1\tfrom an earlier run\n";
    }
    ScriptedMessageService inner;
    inner.answers = {MessageAnswer::Yes};
    MessageLog log(inner, file.string());
    EXPECT_EQ(log.Show(8775, "first", MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::Yes);
    // The line break and tab inside the text are written as they are, so one message can fill
    // several lines of the file and a line need not start with an id.
    log.Show(8781, "two\n\tlines", MessageButtons::Ok, MessageIcon::Warning);

    EXPECT_EQ(ReadWhole(file), "1\tfrom an earlier run\n8775\tfirst\n8781\ttwo\n\tlines\n");
    ASSERT_EQ(inner.shown.size(), 2u);
    EXPECT_EQ(inner.shown[1].id, 8781);
    EXPECT_EQ(inner.shown[1].text, "two\n\tlines");
}

TEST(MessageLog, AFileThatCannotBeWrittenCostsTheRecordNotTheMessage) {
    ScriptedMessageService inner;
    // The folder does not exist, so the file cannot be created; neither the constructor nor Show
    // may fail because of it.
    MessageLog log(inner, "/nonexistent-folder/messages.log");
    log.Show(8775, "shown anyway", MessageButtons::Ok, MessageIcon::Warning);
    ASSERT_EQ(inner.shown.size(), 1u);
    EXPECT_EQ(inner.shown[0].text, "shown anyway");
}
