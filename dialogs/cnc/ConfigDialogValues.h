// The rules of the controller configuration dialogs that are plain numbers and texts: the line
// numbering entries, the arc format and spindle kind chosen by buttons, the safety height
// marker, the feed unit chosen from its list, macro names and the code texts a configuration hands to every
// program it writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Line numbering ----

// The increments the numbering list offers, by entry.
inline constexpr int32_t kNumberingSteps[] = {1, 2, 5, 10};
// The entry of a stored increment; -1 for an increment the list does not offer.
int NumberingEntryOfStep(int32_t step);
// The increment of an entry; 1 for entry 0 and for no entry (-1 or beyond the list).
int32_t NumberingStepOfEntry(int entry);

// ---- Arc format ----

// 0 radius R, 1 centre relative, 2 centre absolute, 3 arcs as lines: the last checked of the three
// buttons after the radius wins, none checked gives 0.
int32_t ArcFormatOfButtons(bool centreRelative, bool centreAbsolute, bool asLines);

// ---- Spindle ----

// 0 fixed or manual speed, 2 servo spindle, 1 speed by program.
int32_t SpindleKindOfButtons(bool fixedSpeed, bool servo);

// ---- Heights ----

// The safety height a configuration stores for "the machine's Z zero".
inline constexpr double kSafetyAtMachineZero = 1000000.0;
// The stored safety height: the marker when the machine's Z zero is chosen, else the typed one.
double SafetyHeightToStore(bool atMachineZero, double typed);
// The height the field shows: the Z travel in place of the marker.
double SafetyHeightShown(double stored, double rangeZ);

// ---- Feed unit ----

// The feed unit of a list index; an index outside 0..4 (a typed text) keeps `previous`.
int32_t FeedUnitOfIndex(int index, int32_t previous);

// ---- Macros and code texts ----

// A macro name as typed with "@" put in front unless it begins with one ("" gives "@").
std::string MacroNameOfTyped(std::string_view typed);

// What stops a code text from reaching a program unchanged.
enum class CodeTextProblem {
    None = 0,
    NulByte = 1,  // a NUL byte would end the program text there
    LongLine = 2, // a line of more than kMaxCodeLineLength characters
};
inline constexpr size_t kMaxCodeLineLength = 255;
// A text as a configuration stores it: lines cut at every carriage return or line feed, trimmed of
// blanks and tabs, empty lines dropped, joined by "\n".
std::string StoredCodeText(std::string_view typed);
// The first problem of a stored text; None when a program can take it as it is.
CodeTextProblem CheckCodeText(std::string_view stored);
