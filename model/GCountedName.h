// Names with numbers: the trailing number of a name, and names numbered by a running counter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/GNameCounts.h"

// The counters of MakeCountedName (starts at 1) and MakeCountedNameAlt (starts at 0); each
// document counts its own, and the count only grows while the document lives.
extern const GNameCounter gNameCounter;
extern const GNameCounter gNameCounterAlt;

// Moves the run of decimal digits at the end of `name` into `digits` and leaves the stem in
// `name`: "Line12" gives "Line" and "12", "12" gives "" and "12", "Line" gives "Line" and "".
void SplitTrailingNumber(std::string& name, std::string& digits);

// The text followed by the count's decimal value in the active document (GCurrentNameCounts);
// the count then grows by one.
std::string MakeCountedName(std::string_view text);
std::string MakeCountedNameAlt(std::string_view text);
