// Opening a file with the program the desktop registers for its kind, behind one service so
// that tests can see what would be opened. The file's path is handed over as one argument,
// never through a shell.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;

class ShellService {
public:
    // Told, from the event loop, that the opener ended without having opened what it was given.
    using OpenFailed = std::function<void()>;

    virtual ~ShellService() = default;
    // False when the opener could not be started. Otherwise it runs on while the window goes on;
    // when it ends with a failure (an exit status other than 0: the desktop has no program for
    // the file's kind, or that program failed) `failed` is called, when given.
    virtual bool OpenFile(const std::string& path, OpenFailed failed) = 0;
    // Without watching how the opener ends.
    bool OpenFile(const std::string& path) { return OpenFile(path, {}); }
};

// Starts "xdg-open" (found in PATH) with the path as its one argument and watches its exit
// status. An opener still running when the service ends (xdg-open may wait for the viewer it
// started) is ended itself; the viewer it started stays.
class QtShellService : public ShellService {
public:
    QtShellService();
    ~QtShellService() override;
    using ShellService::OpenFile;
    bool OpenFile(const std::string& path, OpenFailed failed) override;

private:
    std::unique_ptr<QObject> openers_; // the parent of the running openers
};
