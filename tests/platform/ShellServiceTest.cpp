// The desktop's opener as the Qt shell service starts it: a stand-in xdg-open on PATH that
// records what it was given and ends with the status the case wants, watched from the event loop
// while the caller goes on; no opener on PATH at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "platform/ShellService.h"

namespace {

// PATH set to one folder for the length of a scope.
class PathScope {
public:
    explicit PathScope(const QString& folder) : saved_(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
    ~PathScope() { qputenv("PATH", saved_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    QByteArray saved_;
};

// An xdg-open in the folder that writes its argument into `opened` and ends with `status`.
void PutOpener(const QTemporaryDir& folder, int status) {
    const std::string script = folder.filePath("xdg-open").toStdString();
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" >\"" << folder.filePath("opened").toStdString()
                          << "\"\nexit " << status << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::string Opened(const QTemporaryDir& folder) {
    std::ifstream stream(folder.filePath("opened").toStdString());
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

} // namespace

TEST(QtShellService, TheOpenersFailureComesFromTheEventLoopAndItsSuccessSaysNothing) {
    const struct {
        const char* why;
        int status;
        bool failed;
    } rows[] = {
        {"no program for the file's kind", 3, true},
        {"the file opened", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        QTemporaryDir folder;
        PutOpener(folder, row.status);
        const PathScope path(folder.path());
        QtShellService shell;
        bool failed = false;
        bool ended = false;
        ASSERT_TRUE(shell.OpenFile("/data/Quick Start.pdf", [&failed] { failed = true; }));
        EXPECT_FALSE(failed) << "reported before the event loop ran";
        // The opener has ended once its script ran; the loop then hears of it.
        QElapsedTimer waited;
        waited.start();
        while (!ended && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ended = failed || (Opened(folder) == "/data/Quick Start.pdf" && waited.elapsed() > 1000);
        }
        EXPECT_EQ(Opened(folder), "/data/Quick Start.pdf");
        EXPECT_EQ(failed, row.failed);
    }
}

TEST(QtShellService, WithoutAnOpenerOnThePathNothingStarts) {
    QTemporaryDir empty;
    const PathScope path(empty.path());
    QtShellService shell;
    bool failed = false;
    EXPECT_FALSE(shell.OpenFile("/data/manual.pdf", [&failed] { failed = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(failed) << "a failure to start is the answer, never a later notice";
}
