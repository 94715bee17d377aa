// Names with numbers: the trailing number of a name, and names numbered by a running counter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The counters of MakeCountedName (starts at 1) and MakeCountedNameAlt (starts at 0); they
// only grow during a run.
extern uint32_t gNameCounter;
extern uint32_t gNameCounterAlt;

// Moves the run of decimal digits at the end of `name` into `digits` and leaves the stem in
// `name`: "Line12" gives "Line" and "12", "12" gives "" and "12", "Line" gives "Line" and "".
void SplitTrailingNumber(std::string& name, std::string& digits);

// The text followed by the counter's decimal value; the counter then grows by one.
std::string MakeCountedName(std::string_view text);
std::string MakeCountedNameAlt(std::string_view text);
