// The constant tables of the application (feed-unit names, paper formats) and the start state of
// the process-wide records, which start-up sets explicitly, in one order, instead of leaving it
// to the order in which static initialisers of different files happen to run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The names of the feed units by the configuration's `feed_unit` code.
inline constexpr std::array<std::string_view, 5> gFeedUnitNames = {"mm/s", "0.1 mm/s", "mm/min", "inch/s",
                                                                   "inch/min"};

// A drawing-frame sheet: its name and its size in millimetres.
struct PaperFormat {
    std::string_view name;
    int32_t width;
    int32_t height;
};

// Entry 0 is the heading of the format choice, not a size; entry 1 the upright A4 sheet; the
// others lie landscape, the last two being long sheets of A0 height.
inline constexpr std::array<PaperFormat, 9> gPaperFormats = {{
    {"Format", 0, 0},
    {"DIN A4v", 210, 297},
    {"DIN A4", 297, 210},
    {"DIN A3", 420, 297},
    {"DIN A2", 594, 420},
    {"DIN A1", 841, 594},
    {"DIN A0", 1189, 841},
    {"DIN A0 x 1486", 1486, 841},
    {"DIN A0 x 1783", 1783, 841},
}};

// What the update check reports; "Failed" until a check gets an answer.
extern std::string gUpdateStatusText;

// Puts the settings records and the code generation's shared state into their start state: the
// program options' defaults with the two tolerances that start from them, the controller
// configuration, the technology data (no tools, an empty changer, the default materials), the
// machines built from that configuration, the shared machining parameters, the G-code emitter
// and the update status. Texts of the records come in the language of gUiLanguage, so start-up
// calls it after the language rule and before the settings files are read.
void InitProcessState();
