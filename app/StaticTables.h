// The constant tables of the application (feed-unit names, paper formats) and the start state of
// the process-wide records, which start-up sets explicitly, in one order, instead of leaving it
// to the order in which static initialisers of different files happen to run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "drafting/sheet/GFrame.h"

// The names of the feed units by the configuration's `feed_unit` code.
inline constexpr std::array<std::string_view, 5> gFeedUnitNames = {"mm/s", "0.1 mm/s", "mm/min", "inch/s",
                                                                   "inch/min"};

// The drawing-frame sheets: the drawing frame's own table (entry 0 is the heading of the format
// choice, not a size; entry 1 the upright A4 sheet; the others lie landscape, the last two being
// long sheets of A0 height).
inline const std::array<PaperFormat, kPaperFormatCount>& gPaperFormats = PaperFormats;

// What the update check reports; "Failed" until a check gets an answer.
extern std::string gUpdateStatusText;

// Puts the settings records and the code generation's shared state into their start state: the
// program options' defaults with the two tolerances that start from them, the controller
// configuration, the technology data (no tools, an empty changer, the default materials), the
// machines built from that configuration, the shared machining parameters, the G-code emitter
// and the update status. Texts of the records come in the language of gUiLanguage, so start-up
// calls it after the language rule and before the settings files are read.
void InitProcessState();
