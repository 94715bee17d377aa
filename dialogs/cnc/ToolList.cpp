// The captions and numbers of the tool lists, the tool type names and the shape rows by type.
#include "dialogs/cnc/ToolList.h"

#include <array>
#include <cstdio>

#include "app/NumberFormat.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"

namespace {

// The marker of a tool without cutting data for the chosen material.
constexpr std::string_view kNoDataMarker = "... ";

// The tool of a 1-based table position, null outside the table.
const CNCTool* ToolAtPosition(const CNCToolTable& table, int32_t position) {
    // Position 1 is tools[0]. Changer slots are passed in unchecked, so this test also turns a
    // slot that points outside the table into null.
    if (position < 1 || position > table.Count())
        return nullptr;
    return &table.tools[static_cast<size_t>(position - 1)];
}

// The first pocket whose tool carries the tool's (positive) number; -1 for none.
int32_t PocketOfTool(const CNCToolTable& table, const CNCTool& tool) {
    // Tools are matched by number, not by address. If two pockets hold the same number the lower
    // one wins, and a number of 0 or less never matches.
    for (int32_t pocket = 1; pocket <= table.changer.Size(); ++pocket) {
        const CNCTool* held = ToolAtPosition(table, table.changer.Slot(pocket));
        if (held != nullptr && held->number > 0 && held->number == tool.number)
            return pocket;
    }
    return -1;
}

std::string NumberPrefix(int32_t number, ToolCaptionNumbering numbering) {
    // Tool 7 gives "T07: " by tool number, "T3 (T07): " when it sits in pocket 3, and "T7: - "
    // when it is in no pocket.
    std::array<char, 48> text{};
    if (!numbering.byChangerPocket)
        std::snprintf(text.data(), text.size(), "T%02d: ", number);
    else if (numbering.pocket >= 1)
        std::snprintf(text.data(), text.size(), "T%d (T%02d): ", numbering.pocket, number);
    else
        std::snprintf(text.data(), text.size(), "T%d: - ", number);
    return text.data();
}

} // namespace

// Counted as characters of the UTF-8 text, so that a German name is never cut inside one.
std::string_view TypeAbbreviation(std::string_view typeName) {
    size_t end = 0;
    for (int characters = 0; characters < 3 && end < typeName.size(); ++characters) {
        ++end;
        // Bytes whose top two bits are 10 continue a character and are taken along with its first
        // byte. "Frä" is three characters but four bytes.
        while (end < typeName.size() && (static_cast<unsigned char>(typeName[end]) & 0xC0u) == 0x80u)
            ++end;
    }
    return typeName.substr(0, end);
}

void ToolTypeNames(std::span<std::string> names) {
    constexpr size_t kNamedTypes = 13;
    // Both bounds are needed, since the span may be shorter than the named types.
    for (size_t type = 0; type < kNamedTypes && type < names.size(); ++type)
        names[type] = CNCToolTypeText(static_cast<int32_t>(type));
    if (names.size() > kNamedTypes)
        names[kNamedTypes].clear();
}

std::string_view UnknownToolName() {
    return CNCToolTypeText(CNCToolUnknown);
}

std::string ToolCaption(const CNCTool& tool, std::string_view typeName, ToolCaptionNumbering numbering,
                        bool marked) {
    std::string caption = NumberPrefix(tool.number, numbering);
    caption += TypeAbbreviation(typeName);
    if (marked)
        caption += kNoDataMarker;
    caption += tool.name;
    return caption;
}

std::vector<ToolListEntry> ToolListEntries(const CNCConfig& config, const CNCToolTable& table,
                                           std::string_view material, int32_t typeMask, int32_t kind) {
    std::array<std::string, kToolTypeNameCount> typeNames;
    ToolTypeNames(typeNames);
    // Stands in for every position without a usable tool. It lives as long as the loop, which
    // keeps a pointer to it.
    CNCTool unknown;
    unknown.name = UnknownToolName();

    const bool changer = config.use_changer;
    const bool byPocket = changer && config.toolfromchanger;
    const bool materialChosen = !material.empty() && material != kCNCNoName;
    // Positions count pockets when the changer is in use and table places otherwise.
    const int32_t candidates = changer ? table.changer.Size() : table.Count();

    std::vector<ToolListEntry> entries;
    // Position 0 looks up nothing, so the tool stays null and becomes the entry for no tool.
    for (int32_t i = 0; i <= candidates; ++i) {
        const CNCTool* tool = nullptr;
        if (i > 0)
            tool = ToolAtPosition(table, changer ? table.changer.Slot(i) : i);
        if (tool == nullptr || tool->typ == kEmptyToolType)
            tool = &unknown;
        if (tool->typ < 0 || tool->typ >= kToolTypeNameCount || (typeMask & (1 << tool->typ)) == 0)
            continue;
        ToolCaptionNumbering numbering;
        numbering.byChangerPocket = byPocket;
        // The pocket is looked up by tool number instead of taken from i. If pockets 2 and 5 both
        // hold tool 7, both entries read "T2 (T07): ".
        if (byPocket)
            numbering.pocket = PocketOfTool(table, *tool);
        // An entry with number 0 is never marked, nor is any entry while no material is chosen.
        const bool marked = tool->number != 0 && materialChosen && !tool->HasCuttingData(material, kind);
        entries.push_back(
            {ToolCaption(*tool, typeNames[static_cast<size_t>(tool->typ)], numbering, marked), tool->number});
    }
    return entries;
}

ToolShapeRows ToolShapeRowsOfType(int32_t type) {
    // The values stand in the order tip angle, radius, tip diameter.
    switch (type) {
    case CNCToolTorus:
    case CNCToolBall:
    case CNCToolFaceMill:
        return {false, true, false};
    case CNCToolChamfer:
    case CNCToolEngraver:
        return {true, false, true};
    case CNCToolFillet:
        return {false, true, true};
    default:
        return {};
    }
}

std::string SuggestedValueText(double value) {
    // A NaN fails the comparison as well and gives "(-)".
    return value > 0.0 ? "(" + FormatNumber(2, value) + ")" : std::string("(-)");
}
