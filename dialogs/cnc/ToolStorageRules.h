// The rules of the tool storage dialog as plain data: how a typed tool number reads, which
// dimension rows each tool type shows and reads back with the values it derives, the captions,
// the rows a scrolling table shows, and the check before OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppTexts.h"

class CNCTool;
class CNCToolTable;

// The number of a typed tool number: the digits after any leading non-digits, up to the first
// other character; 0 without digits. "T007" gives 7, "A-12" 12, "12a" 12.
int32_t ParseToolNumber(std::string_view text);

// ---- Dimension rows by tool type ---------------------------------------------------------------

// What one of the four dimension rows holds.
enum class ToolDimension {
    None = 0,      // the row is hidden
    Diameter = 1,  // D
    CuttingLength, // L1
    CuttingDepth,  // L1 of a thread mill, under its own label
    UsableLength,  // L2
    EdgeRadius,    // r
    CoreDiameter,  // d
    Pitch,         // p
    ConeAngle,     // W, degrees
};

struct ToolParameterRows {
    std::array<ToolDimension, 4> rows{};
    bool flutes = false;       // the flutes row
    bool spinDirection = true; // the two spin radio buttons
    bool xyFeed = true;        // the rows of the XY feed and the XY infeed
    bool operator==(const ToolParameterRows&) const = default;
};

// The rows of the types 0 to 14; every other code answers a layout without rows (the caller
// leaves its rows as they are).
ToolParameterRows ToolParameterRowsOfType(int32_t type);
// The label of a row's content.
AppStringRef ToolDimensionLabel(ToolDimension dimension);
// The value of a row's content in the tool, and its setter.
double ToolDimensionValue(const CNCTool& tool, ToolDimension dimension);
void SetToolDimension(CNCTool& tool, ToolDimension dimension, double value);

// What the parameter area of a type reads back: the rows' values (kNoValue for a field without a
// value; indexed like ToolParameterRows::rows, unused for hidden rows) and the flutes field's
// value (kNoValue without one).
struct ToolParameterEntry {
    std::array<double, 4> rows{};
    double flutes = 0.0;
};

// Sets the tool's dimensions from the entry of its type: every dimension starts undefined and the
// flutes at -1 (none); the shown rows give their values as magnitudes, a flutes value above 0 its
// whole part; then the derived values: a drill has 2 flutes, a ball cutter r = D / 2, a fillet
// cutter and a face mill L1 = r, an engraver L1 = tan(90° - W / 2) x (D - d) / 2 (undefined
// while D, W or d is). A code without a layout changes nothing.
void ApplyToolParameterEntry(CNCTool& tool, const ToolParameterEntry& entry);

// ---- Captions ----------------------------------------------------------------------------------

// The display name of a type 0 to 14 in the user-interface language; "- Unknown -" for any other
// code and for a type without a name in the language.
std::string ToolTypeName(int32_t type);
// "T%02d: %s %s": number, type name, tool name.
std::string ToolParameterCaption(int32_t number, int32_t type, std::string_view name);
// The caption of "Apply Tool" with the tool number: "T%d <text>" in German, "<text> T%d" in
// English.
std::string ApplyToolCaption(int32_t number, int32_t language);

// ---- The rows of a scrolling table -------------------------------------------------------------

// Which entries of a list the visible rows of a dialog show: the index of the top row, moved by
// the wheel, the scroll bar's line steps and its thumb, and held to 0..max(count - rows, 0).
class RowPager {
public:
    RowPager(int32_t visibleRows, int32_t count) : rows_(visibleRows), count_(count) {}

    int32_t Top() const { return top_; }
    int32_t VisibleRows() const { return rows_; }
    int32_t Count() const { return count_; }
    // The largest top row: count - rows, 0 when all fit.
    int32_t MaxTop() const { return count_ > rows_ ? count_ - rows_ : 0; }
    // Whether the table needs its scroll bar (more entries than rows).
    bool NeedsScrollBar() const { return count_ > rows_; }
    // The list's index of visible row k; -1 when the row shows no entry.
    int32_t IndexOfRow(int32_t row) const;
    // The visible row of a list index; -1 when the index is not on screen.
    int32_t RowOfIndex(int32_t index) const;

    void SetCount(int32_t count);
    // Sets the top row, held to the range.
    void SetTop(int32_t top);
    // One row per notch whatever the delta: a negative delta moves towards the end.
    void Wheel(int delta);
    // Puts the entry in the seventh row when the list allows it (a current entry opened further
    // down is shown in the middle of twelve rows).
    void ShowIndexInSeventhRow(int32_t index);

private:
    int32_t rows_;
    int32_t count_;
    int32_t top_ = 0;
};

// ---- The check before OK -----------------------------------------------------------------------

struct ToolStorageProblems {
    bool duplicateNumber = false; // some number occurs twice: refused, a program would change to
                                  // the wrong tool
    bool numberBelowOne = false;
    std::vector<const CNCTool*> invalidDimensions; // in table order
    // Names that break the rule for stored names: refused, the technology file could not hold
    // them. In table order.
    std::vector<const CNCTool*> unstorableNames;
    // A problem that OK cannot pass over.
    bool Refused() const { return duplicateNumber || !unstorableNames.empty(); }
    bool Any() const {
        return duplicateNumber || numberBelowOne || !invalidDimensions.empty() || !unstorableNames.empty();
    }
};

// A tool's dimensions are invalid when D and d are both below 0.01 (undefined counts as below),
// or when L1 or L2 is defined and zero. `tolerance` is gTolerance.
bool HasInvalidDimensions(const CNCTool& tool, double tolerance);
ToolStorageProblems CheckToolStorage(const CNCToolTable& table, double tolerance);
// The warning's text in the language: each problem's text followed by an empty line, the
// invalid tools and the tools whose names cannot be stored as "- T%02d %s" lines under their
// headings (a name shown within the rule).
std::string ToolStorageProblemText(const ToolStorageProblems& problems, int32_t language);
