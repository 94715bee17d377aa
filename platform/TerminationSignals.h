// SIGTERM and SIGINT as events of the user-interface thread. The signal handler only writes the
// signal's number into a pipe (the one thing a handler may safely do); a QSocketNotifier on the
// pipe's other end calls the callback from the event loop, where closing windows is allowed.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals {
public:
    // Installs the handlers. The callback runs on the thread that owns the event loop, once for
    // every signal received while an event loop runs (a nested one of a modal dialog too).
    explicit TerminationSignals(std::function<void(int signalNumber)> onSignal);
    // Restores the default handlers and closes the pipe.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up; the signals then end the program
    // as they do by default.
    bool IsActive() const { return notifier_ != nullptr; }

private:
    void Deliver();

    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
