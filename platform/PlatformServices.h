#pragma once
// The desktop services the program makes once, at start, and the application hands down to its
// main window (the drawing views get theirs through their factory). The dialog runner is required;
// a null clipboard or shell means the receiver's documented fallback. Tests pass scripted ones.

class ClipboardService;
class DialogRunner;
class ShellService;

struct PlatformServices {
    DialogRunner* dialogs = nullptr;
    ClipboardService* clipboard = nullptr;
    ShellService* shell = nullptr;
};
