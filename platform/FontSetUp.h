// Fontconfig's start, on a thread of its own while the program starts.
// The first text a window measures or draws needs the system's font list; Qt builds it once per
// process from fontconfig, which first reads and parses all of its configuration files: the
// costliest single step of a first window that shows text. Begun before the application object
// is made, that reading overlaps the making of the application object, the reading of the
// settings and the start of the main window; Wait() before the first text then finds fontconfig
// ready (or waits for the rest), and Qt's own start of fontconfig returns at once.
#pragma once

#include <thread>

class FontSetUp {
public:
    // Begins; needs nothing of Qt, so the program makes it first.
    FontSetUp();
    // Waits for the end.
    ~FontSetUp();
    FontSetUp(const FontSetUp&) = delete;
    FontSetUp& operator=(const FontSetUp&) = delete;

    // Returns once fontconfig is ready (at once after the first time). Called on the thread
    // that made the object, before its first text.
    void Wait();

private:
    std::thread thread_;
};
