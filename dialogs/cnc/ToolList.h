// The tool list of the CNC parameter pages as plain data: the captions and tool numbers of its
// entries, built from a configuration and a tool table, the tool type names it abbreviates, the
// shape rows a tool type shows and the text of a suggested infeed. Nothing here needs a window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CNCConfig;
class CNCTool;
class CNCToolTable;

// The number of type names a tool list works with (codes 0 to 15).
inline constexpr int32_t kToolTypeNameCount = 16;
// The type of the empty tool: a table position without a tool.
inline constexpr int32_t kEmptyToolType = 15;

// Fills names[0..12] with the display names of tool types 0 to 12 in the user-interface
// language; names[13] becomes empty when the span reaches it; later entries stay as they are.
void ToolTypeNames(std::span<std::string> names);

// The first three characters of a type name: its two-letter code and the blank after it.
std::string_view TypeAbbreviation(std::string_view typeName);

// The name of the list's first entry, which stands for no tool: "- Unknown -".
std::string_view UnknownToolName();

// One entry of a tool list: its caption and its tool number (the entry's item data), by which
// the tool is found again.
struct ToolListEntry {
    std::string caption;
    int32_t number = 0;

    bool operator==(const ToolListEntry&) const = default;
};

// How an entry's caption numbers its tool.
struct ToolCaptionNumbering {
    // The configuration uses a tool changer and programs name tools by their changer pocket.
    bool byChangerPocket = false;
    // The 1-based pocket holding the tool; below 1 for none (only with byChangerPocket).
    int32_t pocket = 0;
};

// "T%02d: " with the tool number, or by pocket "T%d (T%02d): " with pocket and number, or
// "T%d: - " for a tool in no pocket; then the first three characters of the type name; then
// "... " when `marked`; then the tool's name.
std::string ToolCaption(const CNCTool& tool, std::string_view typeName, ToolCaptionNumbering numbering,
                        bool marked);

// The entries of a tool list. The candidates are, with the configuration's changer in use, the
// tools of its pockets 1..n, else the tools of the table in order; before them always the entry
// for no tool (number 0, named UnknownToolName). An empty pocket, a pocket that refers beyond the
// table and a tool of the empty type are listed as the entry for no tool. A tool whose type bit is
// clear in `typeMask` is left out. With a material chosen, a tool without cutting data for it
// and the kind (0 roughing and edge, 1 finishing) is marked "... ".
std::vector<ToolListEntry> ToolListEntries(const CNCConfig& config, const CNCToolTable& table,
                                           std::string_view material, int32_t typeMask, int32_t kind);

// The rows of a tool's shape values that a tool type shows.
struct ToolShapeRows {
    bool tipAngle = false;
    bool radius = false;
    bool tipDiameter = false;

    bool operator==(const ToolShapeRows&) const = default;
};

// Torus, ball and face mills show the radius; chamfer cutters and engravers tip angle and tip
// diameter; fillet cutters radius and tip diameter; every other type none.
ToolShapeRows ToolShapeRowsOfType(int32_t type);

// The hint beside an infeed: "(%.2f)" of a value above 0, else "(-)".
std::string SuggestedValueText(double value);
