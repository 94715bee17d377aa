// SIGTERM and SIGINT arrive as calls on the event loop's thread and close a window there, also
// from within a modal dialog's own event loop.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include "platform/DialogRunner.h"
#include "platform/TerminationSignals.h"

namespace {

// Runs the event loop until the condition holds or two seconds passed.
template <class Condition> bool ProcessEventsUntil(Condition condition) {
    for (int i = 0; i < 200 && !condition(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
}

} // namespace

TEST(TerminationSignals, EachSignalClosesTheWindowOnTheEventLoop) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
        QMainWindow window;
        window.show();
        std::vector<int> received;
        const TerminationSignals terminationSignals([&](int number) {
            received.push_back(number);
            window.close();
        });
        ASSERT_TRUE(terminationSignals.IsActive());
        std::raise(signalNumber);
        // The handler itself does nothing but write into the pipe: the window closes only when
        // the event loop runs.
        EXPECT_TRUE(received.empty());
        EXPECT_TRUE(ProcessEventsUntil([&] { return !window.isVisible(); }));
        EXPECT_EQ(received, std::vector<int>{signalNumber});
    }
}

TEST(TerminationSignals, ASignalReachesTheCallbackWhileAModalDialogRuns) {
    QDialog dialog;
    int received = 0;
    const TerminationSignals terminationSignals([&](int) {
        ++received;
        dialog.reject();
    });
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    // A dialog nobody answers: only the signal can end it. The watchdog accepts it instead, so a
    // fault fails the test rather than hanging it.
    QTimer::singleShot(5000, &dialog, [&] { dialog.accept(); });
    QtDialogRunner runner;
    EXPECT_EQ(runner.Run(dialog), QDialog::Rejected);
    EXPECT_EQ(received, 1);
}

TEST(TerminationSignals, OnlyOneInstanceHoldsTheSignalsAndTheDefaultReturnsAfterIt) {
    {
        const TerminationSignals first([](int) {});
        const TerminationSignals second([](int) {});
        EXPECT_TRUE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
    }
    struct sigaction current = {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    const TerminationSignals again([](int) {});
    EXPECT_TRUE(again.IsActive());
}
