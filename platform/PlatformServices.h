#pragma once
// The desktop services the program makes once, at start, and the application hands down to its
// main window (the drawing views get theirs through their factory). A null member means the
// receiver's documented fallback; tests leave them null or pass scripted ones.

class ClipboardService;
class DialogRunner;
class ShellService;

struct PlatformServices {
    DialogRunner* dialogs = nullptr;
    ClipboardService* clipboard = nullptr;
    ShellService* shell = nullptr;
};
