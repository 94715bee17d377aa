// The tool lists of the CNC pages as plain data: captions and numbers of the entries with and
// without a tool changer, the "... " marker of tools without cutting data, the type mask, the
// type names, the shape rows by type and the infeed hint.
#include "dialogs/cnc/ToolList.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

constexpr int32_t kRoughingMask = 0x8E3D;

std::vector<std::string> Captions(const std::vector<ToolListEntry>& entries) {
    std::vector<std::string> captions;
    for (const ToolListEntry& entry : entries)
        captions.push_back(entry.caption);
    return captions;
}

// Tools 1 (a drill), 3 ("Mill6", an end mill with data for "Steel") and 5 ("Mill8", an end
// mill without data), in this order.
CNCToolTable ThreeTools() {
    CNCToolTable table;
    table.tools.push_back(MakeTool(1, "Drill3", CNCToolDrill, 3.0));
    CNCTool mill6 = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
    mill6.materials.push_back(RoughData("Steel", 8000, 2, 1));
    table.tools.push_back(mill6);
    table.tools.push_back(MakeTool(5, "Mill8", CNCToolEndMill, 8.0));
    return table;
}

TEST(ToolListEntries, WithoutChangerListsEveryToolOfTheMaskAfterTheEntryForNoTool) {
    ToolTableScope scope;
    const CNCConfig config;
    const CNCToolTable table = ThreeTools();
    struct Case {
        const char* material;
        int32_t mask;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"Steel", -1, {"T00: - U- Unknown -", "T01: DR ... Drill3", "T03: EM Mill6", "T05: EM ... Mill8"}},
        {"Wood", kRoughingMask, {"T00: - U- Unknown -", "T03: EM ... Mill6", "T05: EM ... Mill8"}},
        // No material chosen: no tool is marked.
        {"- ? -", kRoughingMask, {"T00: - U- Unknown -", "T03: EM Mill6", "T05: EM Mill8"}},
        {"", kRoughingMask, {"T00: - U- Unknown -", "T03: EM Mill6", "T05: EM Mill8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " mask " + std::to_string(c.mask));
        const std::vector<ToolListEntry> entries = ToolListEntries(config, table, c.material, c.mask, 0);
        EXPECT_EQ(Captions(entries), c.captions);
        // The item data is the tool number, 0 for no tool.
        EXPECT_EQ(entries.front().number, 0);
        EXPECT_EQ(entries.back().number, 5);
    }
}

TEST(ToolListEntries, FinishingDataMarkOnlyTheFinishingList) {
    ToolTableScope scope;
    CNCToolTable table;
    CNCTool mill = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
    CNCCuttingEntry entry;
    entry.name = "Steel";
    entry.finish.feed_xy = 12.0;
    mill.materials.push_back(entry);
    table.tools.push_back(mill);
    const CNCConfig config;
    EXPECT_EQ(ToolListEntries(config, table, "Steel", -1, 0).at(1).caption, "T03: EM ... Mill6");
    EXPECT_EQ(ToolListEntries(config, table, "Steel", -1, 2).at(1).caption, "T03: EM ... Mill6");
    EXPECT_EQ(ToolListEntries(config, table, "Steel", -1, 1).at(1).caption, "T03: EM Mill6");
}

TEST(ToolListEntries, WithChangerListsThePocketsAndNumbersByPocket) {
    ToolTableScope scope;
    CNCToolTable table = ThreeTools();
    // Pocket 1 empty, pocket 2 holds Mill8 (tool 5), pocket 3 refers beyond the table, pocket
    // 4 holds Mill6 (tool 3).
    table.changer.slots = {0, 3, 9, 2};
    CNCConfig config;
    config.use_changer = true;
    config.toolfromchanger = true;
    EXPECT_EQ(Captions(ToolListEntries(config, table, "- ? -", kRoughingMask, 0)),
              (std::vector<std::string>{"T0: - - U- Unknown -", "T0: - - U- Unknown -", "T2 (T05): EM Mill8",
                                        "T0: - - U- Unknown -", "T4 (T03): EM Mill6"}));
    // Numbered by tool number while programs do not take the number from the changer.
    config.toolfromchanger = false;
    const std::vector<ToolListEntry> entries = ToolListEntries(config, table, "- ? -", kRoughingMask, 0);
    EXPECT_EQ(entries.at(2), (ToolListEntry{"T05: EM Mill8", 5}));
    EXPECT_EQ(entries.at(4), (ToolListEntry{"T03: EM Mill6", 3}));
}

TEST(ToolListEntries, TheEmptyToolIsListedAsTheEntryForNoTool) {
    ToolTableScope scope;
    CNCToolTable table;
    table.tools.push_back(MakeTool(7, "Hole", kEmptyToolType, 6.0));
    EXPECT_EQ(ToolListEntries(CNCConfig(), table, "- ? -", -1, 0),
              (std::vector<ToolListEntry>{{"T00: - U- Unknown -", 0}, {"T00: - U- Unknown -", 0}}));
}

TEST(ToolListEntries, GermanNamesGiveTheGermanAbbreviations) {
    ToolTableScope scope;
    gUiLanguage = 0;
    CNCToolTable table;
    table.tools.push_back(MakeTool(4, "Kugel", CNCToolBall, 4.0));
    EXPECT_EQ(Captions(ToolListEntries(CNCConfig(), table, "- ? -", -1, 0)),
              (std::vector<std::string>{"T00: - U- Unbekannt -", "T04: RF Kugel"}));
}

TEST(ToolCaption, NumbersByPocketOrByNumberWithADashForAToolInNoPocket) {
    ToolTableScope scope;
    const CNCTool tool = MakeTool(5, "Mill6", CNCToolEndMill, 6.0);
    struct Case {
        ToolCaptionNumbering numbering;
        bool marked;
        const char* caption;
    };
    const Case cases[] = {
        {{false, 0}, false, "T05: EM Mill6"},
        {{true, 2}, false, "T2 (T05): EM Mill6"},
        {{true, -1}, false, "T5: - EM Mill6"},
        {{true, -1}, true, "T5: - EM ... Mill6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ToolCaption(tool, "EM End Mill", c.numbering, c.marked), c.caption);
    }
    // A type name of two characters or fewer is taken whole.
    EXPECT_EQ(ToolCaption(tool, "X", {}, false), "T05: XMill6");
    // Three characters, not three bytes, of a name outside ASCII.
    EXPECT_EQ(ToolCaption(tool, "äöü Name", {}, false), "T05: äöüMill6");
}

TEST(ToolTypeNames, FillTheThirteenNamedTypesAndClearTheFourteenth) {
    ToolTableScope scope;
    std::array<std::string, kToolTypeNameCount> names;
    names.fill("old");
    ToolTypeNames(names);
    EXPECT_EQ(names[0], "- Unknown -");
    EXPECT_EQ(names[2], "EM End Mill");
    EXPECT_EQ(names[3], "TC Torus Cutter");
    EXPECT_EQ(names[12], "RE Reamer");
    EXPECT_EQ(names[13], "");
    EXPECT_EQ(names[14], "old");
    EXPECT_EQ(names[15], "old");

    std::array<std::string, 13> thirteen;
    ToolTypeNames(thirteen);
    EXPECT_EQ(thirteen[12], "RE Reamer");
}

TEST(ToolShapeRowsOfType, EachTypeShowsItsShapeValues) {
    const ToolShapeRows none{};
    const ToolShapeRows radius{false, true, false};
    const ToolShapeRows cone{true, false, true};
    const ToolShapeRows fillet{false, true, true};
    const std::array<ToolShapeRows, 16> expected = {none, none, none,   radius, radius, cone, fillet, none,
                                                    none, cone, radius, none,   none,   none, none,   none};
    for (int32_t type = 0; type < 16; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ToolShapeRowsOfType(type), expected[static_cast<size_t>(type)]);
    }
}

TEST(SuggestedValueText, ShowsAPositiveValueWithTwoDecimalsAndADashOtherwise) {
    EXPECT_EQ(SuggestedValueText(3.0), "(3.00)");
    EXPECT_EQ(SuggestedValueText(12.3456), "(12.35)");
    EXPECT_EQ(SuggestedValueText(0.0), "(-)");
    EXPECT_EQ(SuggestedValueText(-9999.0), "(-)");
    GermanNumericLocale german;
    if (german.IsActive()) {
        EXPECT_EQ(SuggestedValueText(2.5), "(2.50)");
    }
}

} // namespace
