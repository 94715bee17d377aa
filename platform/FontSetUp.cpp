// Fontconfig's start on a thread of its own.
#include "platform/FontSetUp.h"

#include <fontconfig/fontconfig.h>

FontSetUp::FontSetUp() {
    // Fontconfig keeps one configuration per process, made once under its own atomic guard; a
    // later FcInit (Qt's) finds it made.
    thread_ = std::thread([] { FcInit(); });
}

FontSetUp::~FontSetUp() {
    Wait();
}

void FontSetUp::Wait() {
    if (thread_.joinable())
        thread_.join();
}
