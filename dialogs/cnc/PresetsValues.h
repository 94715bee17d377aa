// The presets dialog's plain rules: the entries of its lists, which entry shows a stored option,
// what an entry stores, and which files may serve as the G-code exchange file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The approximation tolerances, leading blanks included; each entry's value is its leading number.
inline constexpr std::array<std::string_view, 10> kPresetsToleranceEntries = {
    "    1.0 mm", "    0.5 mm", "    0.2 mm", "    0.1 mm", "  0.05 mm",
    "  0.02 mm",  "  0.01 mm",  "0.005 mm",   "0.002 mm",   "0.001 mm"};
// The dimension text heights in mm.
inline constexpr std::array<std::string_view, 10> kPresetsTextHeightEntries = {
    "2.5", "3.5", "5.0", "7.0", "10.0", "13.0", "18.0", "25.0", "35.0", "50.0"};
// The dimension accuracies, entry 0 for six significant digits at most.
inline constexpr std::array<std::string_view, 8> kPresetsAccuracyEntries = {
    "XX(.0-6)", "XX(.0-3)", "XX(.0-2)", "XX(.0-1)", "XX", "XX.X", "XX.XX", "XX.XXX"};

// The entry that shows a stored text height: the first height that the value stays below by more
// than 0.1 mm, "50.0" for anything larger.
int PresetsTextHeightEntry(double height);
// The height of an entry; any index outside 0..8 gives 50.0.
double PresetsTextHeightOfEntry(int index);
// The entry of a stored accuracy: -3 .. 3 have entries 1 .. 7, every other value entry 0.
int PresetsAccuracyEntry(int32_t accuracy);
// The accuracy of an entry: 1 .. 7 give -3 .. 3, any other index -6.
int32_t PresetsAccuracyOfEntry(int index);
// The ranges of the fields the options file holds (and the dialog with it).
inline constexpr int32_t kPresetsMaxUndoSteps = 1000;
inline constexpr int32_t kPresetsMaxAutosaveMinutes = 1440;
inline constexpr int32_t kPresetsMinResolution = 16;
inline constexpr int32_t kPresetsMaxResolution = 32768;
inline constexpr double kPresetsMinCatchRadius = 1.0;
inline constexpr double kPresetsMaxCatchRadius = 100.0;

// Whether a path may be the G-code exchange file: empty (none), or a file name whose extension
// is a G-code extension (any case).
bool IsGCodeExchangePath(std::string_view path);
