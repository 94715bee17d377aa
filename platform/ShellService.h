// Opening a file with the program the desktop registers for its kind, behind one service so
// that tests can see what would be opened. The file's path is handed over as one argument,
// never through a shell.
#pragma once

#include <string>

class ShellService {
public:
    virtual ~ShellService() = default;
    // False when the opener could not be started.
    virtual bool OpenFile(const std::string& path) = 0;
};

// Starts "xdg-open" (found in PATH) with the path as its one argument, detached.
class QtShellService : public ShellService {
public:
    bool OpenFile(const std::string& path) override;
};
