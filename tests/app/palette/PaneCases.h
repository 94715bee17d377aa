// The palette panes a test walks: each toolbox level in each language of the interface.
#pragma once

#include <cstdint>

struct PaneCase {
    const char* name;
    int32_t level;    // 1 Professional, 0 Basic, 2 Lite
    int32_t language; // 0 German, 1 English
};

inline constexpr PaneCase kPaneCases[] = {
    {"Professional, German", 1, 0}, {"Professional, English", 1, 1}, {"Basic, German", 0, 0},
    {"Basic, English", 0, 1},       {"Lite, German", 2, 0},          {"Lite, English", 2, 1},
};
