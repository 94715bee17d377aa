// The tool storage dialog's rules: typed tool numbers, the dimension rows of each type and the
// values a read-back derives, the captions, the row pager and the check before OK.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/ToolStorageRules.h"
#include "model/LocalizedText.h"

namespace {

// Checks the rules behind the tool storage dialog without opening it: small tables of inputs and
// expected results are run through free functions, the tool table's renumbering and the row pager.
// Each table row sets a trace label, so a failure tells which row broke while the others still
// run. Tools are built locally in each test; the one global touched here is the language, which a
// scope object puts back. The value below stands for an entry or a dimension that is not given, on
// the input side as well as in the expected results.
constexpr double kNo = -9999.0;

// A minus sign is just another leading non-digit, so "-5" gives 5 and a negative number cannot
// come out. Text without a digit gives 0, which the check before OK later reports as a number
// below one. Too many digits end at INT32_MAX instead of wrapping.
TEST(ParseToolNumber, SkipsLeadingNonDigitsAndStopsAtTheFirstOther) {
    const struct {
        const char* text;
        int32_t number;
    } rows[] = {
        {"T007", 7}, {"A-12", 12}, {"T03", 3},   {"12a", 12}, {"-5", 5},
        {"", 0},     {"T", 0},     {"- ? -", 0}, {"T1 2", 1}, {"99999999999999", INT32_MAX},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseToolNumber(row.text), row.number);
    }
}

// Each expected value is the four dimension rows from top to bottom, then three flags. Among the
// types listed with dimension rows, the third flag is false for 1, 7 and 12 only. Types 15 and -1
// have no layout and must equal a default-constructed result.
TEST(ToolParameterRows, TypesShowTheirRowsAndHideTheXyFeedOfDrillsTapsAndReamers) {
    using D = ToolDimension;
    const struct {
        int32_t type;
        ToolParameterRows rows;
    } rows[] = {
        {0, {{D::Diameter, D::None, D::None, D::UsableLength}, false, false, true}},
        {1, {{D::Diameter, D::CuttingLength, D::None, D::UsableLength}, false, true, false}},
        {7, {{D::Diameter, D::Pitch, D::CuttingLength, D::UsableLength}, false, true, false}},
        {8, {{D::Diameter, D::CoreDiameter, D::CuttingDepth, D::UsableLength}, true, true, true}},
        {10, {{D::Diameter, D::UsableLength, D::EdgeRadius, D::None}, true, true, true}},
        {12, {{D::Diameter, D::CuttingLength, D::None, D::UsableLength}, false, true, false}},
        {14, {{D::Diameter, D::UsableLength, D::None, D::None}, false, true, true}},
        {15, {}},
        {-1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(ToolParameterRowsOfType(row.type), row.rows);
    }
}

// The type is set before the entry is applied because the entry's rows mean different things for
// different types. The old r and nz make the reset visible: the drill row expects r to be kNo,
// which fails if 77 survives.
CNCTool ReadBack(int32_t type, ToolParameterEntry entry) {
    CNCTool tool;
    tool.typ = type;
    tool.r = 77.0; // left from before: a read-back starts from nothing
    tool.nz = 9;
    ApplyToolParameterEntry(tool, entry);
    return tool;
}

// Covers derived, reset and cleaned-up values. The engraver's L1 is half of D minus d, divided by
// the tangent of half of W: (6 - 0.2) / 2 / tan 45° = 2.9; without d it stays kNo. Flutes are cut
// to a whole number, 3.7 to 3, while empty or 0 gives -1. Entries lose their sign, but kNo, itself
// negative, must be recognised first: the last row expects d to remain -9999, not 9999.
TEST(ToolParameterEntry, ReadBackDerivesTheValuesOfItsType) {
    const struct {
        const char* name;
        int32_t type;
        ToolParameterEntry entry;
        double D, L1, r, d, W;
        int32_t nz;
    } rows[] = {
        {"ball cutter: r = D / 2", 4, {{6.0, 20.0, kNo, 50.0}, 3.0}, 6.0, 20.0, 3.0, kNo, kNo, 3},
        {"drill: 2 flutes whatever the field", 1, {{8.0, 30.0, kNo, 60.0}, 5.0}, 8.0, 30.0, kNo, kNo, kNo, 2},
        {"end mill with empty flutes: none", 2, {{6.0, 20.0, kNo, 50.0}, kNo}, 6.0, 20.0, kNo, kNo, kNo, -1},
        {"end mill with 0 flutes: none", 2, {{6.0, 20.0, kNo, 50.0}, 0.0}, 6.0, 20.0, kNo, kNo, kNo, -1},
        {"end mill, fractional flutes cut", 2, {{6.0, 20.0, kNo, 50.0}, 3.7}, 6.0, 20.0, kNo, kNo, kNo, 3},
        {"negative entries read as magnitudes",
         3,
         {{-6.0, -20.0, -1.0, 50.0}, 4.0},
         6.0,
         20.0,
         1.0,
         kNo,
         kNo,
         4},
        {"fillet cutter: L1 = r", 6, {{10.0, 2.0, 4.0, 50.0}, 2.0}, 10.0, 2.0, 2.0, 4.0, kNo, 2},
        {"face mill: L2 in row 2, L1 = r", 10, {{50.0, 40.0, 0.8, kNo}, 5.0}, 50.0, 0.8, 0.8, kNo, kNo, 5},
        {"engraver: L1 from the cone", 9, {{6.0, 90.0, 0.2, 30.0}, 1.0}, 6.0, 2.9, kNo, 0.2, 90.0, 1},
        {"engraver without tip diameter: no L1",
         9,
         {{6.0, 90.0, kNo, 30.0}, 1.0},
         6.0,
         kNo,
         kNo,
         kNo,
         90.0,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CNCTool tool = ReadBack(row.type, row.entry);
        // A tolerance is needed because some values are calculated, such as the engraver's 2.9. It
        // is far too small to let a leftover value or a wrong row pass.
        EXPECT_NEAR(tool.D, row.D, 1e-9);
        EXPECT_NEAR(tool.L1, row.L1, 1e-9);
        EXPECT_NEAR(tool.r, row.r, 1e-9);
        EXPECT_NEAR(tool.d, row.d, 1e-9);
        EXPECT_NEAR(tool.W, row.W, 1e-9);
        EXPECT_EQ(tool.nz, row.nz);
        // The reset that clears old values must leave the type alone, as it selects the layout.
        EXPECT_EQ(tool.typ, row.type);
    }
}

// Without a layout the entry is ignored before anything is reset: D stays 4 instead of becoming 6
// or kNo, and nz keeps the -1 of a newly built tool.
TEST(ToolParameterEntry, ATypeWithoutLayoutKeepsItsValues) {
    CNCTool tool;
    tool.typ = 15;
    tool.D = 4.0;
    ApplyToolParameterEntry(tool, {{6.0, 1.0, 1.0, 1.0}, 2.0});
    EXPECT_DOUBLE_EQ(tool.D, 4.0);
    EXPECT_EQ(tool.nz, -1);
}

// Sets the global language for a block and puts the former one back when the block is left,
// including an early return from a failed assertion, so later tests see the language they expect.
class LanguageScope {
public:
    explicit LanguageScope(int32_t language) : saved_(gUiLanguage) { gUiLanguage = language; }
    ~LanguageScope() { gUiLanguage = saved_; }

private:
    int32_t saved_;
};

// Numbers are padded to two digits, so 3 becomes T03. Types 14, 15 and -1 all give "- Unknown -";
// type 14 does so although it has dimension rows, so having a layout does not imply having a
// caption.
TEST(ToolStorageCaptions, NumberTypeAndName) {
    // Must be a named object: a temporary would restore the language before the first caption is
    // built. ToolParameterCaption takes no language argument and depends on this global.
    const LanguageScope english(1);
    const struct {
        int32_t number, type;
        const char* name;
        const char* caption;
    } rows[] = {
        {3, 2, "Mill", "T03: EM End Mill Mill"},    {12, 4, "Ball", "T12: BC Ball Cutter Ball"},
        {0, 14, "Probe", "T00: - Unknown - Probe"}, {5, 15, "x", "T05: - Unknown - x"},
        {7, -1, "x", "T07: - Unknown - x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(ToolParameterCaption(row.number, row.type, row.name), row.caption);
    }
    // This caption gets its language as an argument, so 0 yields German even while the scope holds
    // English. Its number is not padded: T4, not T04.
    EXPECT_EQ(ApplyToolCaption(4, 1), "Apply Tool for Cutting: T4");
    EXPECT_EQ(ApplyToolCaption(4, 0), "T4 für Bearbeitung übernehmen");
}

TEST(ToolTableNumbers, RenumberSortAndSectionRenumberAsTheButtonsDo) {
    const auto table = [](std::initializer_list<int32_t> numbers) {
        CNCToolTable result;
        for (const int32_t number : numbers) {
            CNCTool tool;
            tool.number = number;
            // The name records the number given and the position before any change, since Count()
            // is read before the push. "N1-1" is therefore number 1 from index 1, which lets a
            // tool be recognised after sorting.
            tool.name = "N" + std::to_string(number) + "-" + std::to_string(result.Count());
            result.tools.push_back(tool);
        }
        return result;
    };
    const auto numbers = [](const CNCToolTable& t) {
        std::vector<int32_t> result;
        for (const CNCTool& tool : t.tools)
            result.push_back(tool.number);
        return result;
    };
    // A number stays if it is above its predecessor, otherwise it becomes the predecessor plus
    // one: the second 1 becomes 2, 4 stays, 3 becomes 5, and 10 stays. Gaps survive, unlike with
    // RenumberNumbers below, which counts from 1 by position.
    CNCToolTable section = table({1, 1, 4, 3, 10});
    section.MakeNumbersAscending();
    EXPECT_EQ(numbers(section), (std::vector<int32_t>{1, 2, 4, 5, 10}));
    CNCToolTable renumber = table({1, 1, 4, 3, 10});
    renumber.RenumberNumbers();
    EXPECT_EQ(numbers(renumber), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    CNCToolTable sorted = table({3, 1, 2});
    // Index 0 holds tool 3 before the sort and tool 1 after it. The current index stays 0, so the
    // selection keeps its position and does not follow the tool.
    sorted.SetCurrent(0);
    sorted.SortByNumber();
    EXPECT_EQ(numbers(sorted), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(sorted.current, 0);
    EXPECT_EQ(sorted.tools[0].name, "N1-1");
}

// Twelve visible rows and 13 tools leave 13 - 12 = 1 as the highest top row, so each step ends at
// 0 or 1.
TEST(RowPager, ThirteenToolsScrollOneRowPerNotchWithinZeroToOne) {
    RowPager pager(12, 13);
    EXPECT_TRUE(pager.NeedsScrollBar());
    EXPECT_EQ(pager.MaxTop(), 1);
    // The steps share one pager and build on each other, so their order matters. A negative delta
    // scrolls down; even -1 moves a full row, 0 moves nothing, and large deltas stop at the ends.
    const struct {
        int delta;
        int32_t top;
    } steps[] = {{-120, 1}, {-120, 1}, {120, 0}, {120, 0}, {-1, 1}, {0, 1}, {360, 0}, {-480, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.delta);
        pager.Wheel(step.delta);
        EXPECT_EQ(pager.Top(), step.top);
    }
    // The top is 1 after the last step, so the last visible row, 11, shows index 12. Row 12 lies
    // outside the page and gives -1.
    EXPECT_EQ(pager.IndexOfRow(11), 12);
    EXPECT_EQ(pager.IndexOfRow(12), -1);
    EXPECT_FALSE(RowPager(12, 12).NeedsScrollBar());
}

// The top is the current index minus 6, held between 0 and the count minus 12. Index 10 of 20
// gives top 4, although it would also fit on the first page; index 19 would give 13, is held at 8
// and lands in row 11.
TEST(RowPager, ACurrentEntryFurtherDownOpensInTheSeventhRow) {
    const struct {
        int32_t count, current, top, row;
    } rows[] = {
        {20, 10, 4, 6}, {20, 6, 0, 6}, {20, 3, 0, 3}, {20, 19, 8, 11}, {5, 4, 0, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " tools, current " << row.current);
        RowPager pager(12, row.count);
        pager.ShowIndexInSeventhRow(row.current);
        EXPECT_EQ(pager.Top(), row.top);
        EXPECT_EQ(pager.RowOfIndex(row.current), row.row);
    }
    // Top 20 is the last page of 30 entries at 10 rows. With 12 entries the highest top is 2, so
    // SetCount has to pull the top back.
    RowPager shrinking(10, 30);
    shrinking.SetTop(20);
    shrinking.SetCount(12);
    EXPECT_EQ(shrinking.Top(), 2);
}

// "Twin" has no L1 or L2 and is not listed, while "ZeroL2" is: a missing length is accepted, a
// zero one is not. Likewise d alone is enough for "TipOnly", but a tool with neither D nor d is
// reported.
TEST(ToolStorageCheck, DuplicatesInvalidNumbersAndDimensionsAreReportedInOrder) {
    CNCToolTable table;
    const auto add = [&](int32_t number, const char* name, double D, double d, double L1, double L2) {
        CNCTool tool;
        tool.number = number;
        tool.name = name;
        tool.D = D;
        tool.d = d;
        tool.L1 = L1;
        tool.L2 = L2;
        table.tools.push_back(tool);
    };
    add(5, "Good", 6.0, kNo, 20.0, 50.0);
    add(5, "Twin", 6.0, kNo, kNo, kNo);
    add(0, "NoNumber", 6.0, kNo, 20.0, 50.0);
    add(7, "NoDiameter", kNo, kNo, 20.0, 50.0);
    add(8, "TipOnly", kNo, 0.2, 20.0, 50.0);
    add(9, "ZeroL2", 6.0, kNo, 20.0, 0.0);
    const ToolStorageProblems problems = CheckToolStorage(table, 0.01);
    EXPECT_TRUE(problems.duplicateNumber);
    EXPECT_TRUE(problems.numberBelowOne);
    // Stops the test here on a wrong count, before the next lines index into the list.
    ASSERT_EQ(problems.invalidDimensions.size(), 2u);
    EXPECT_EQ(problems.invalidDimensions[0]->name, "NoDiameter");
    EXPECT_EQ(problems.invalidDimensions[1]->name, "ZeroL2");
    EXPECT_EQ(ToolStorageProblemText(problems, 1),
              "At least one tool number is multiple used!\n\nAt least one tool number is invalid!\n\n"
              "Following tools have invalid parameters:\n- T07 NoDiameter\n- T09 ZeroL2\n");

    // Only "Good" remains, which removes the twin number as well as the invalid tools; with no
    // problem left the text is empty.
    table.tools.resize(1);
    EXPECT_FALSE(CheckToolStorage(table, 0.01).Any());
    EXPECT_EQ(ToolStorageProblemText(CheckToolStorage(table, 0.01), 1), "");
}

// A name the technology file cannot hold (a line break or tab pasted into the field, a name past
// 255 bytes) is refused at OK, with the tool's number and its name as it could be stored.
TEST(ToolStorageCheck, NamesThatCannotBeStoredAreRefused) {
    CNCToolTable table;
    for (const auto& [number, name] :
         {std::pair{3, std::string("Two\nlines")}, std::pair{4, std::string("Fine (6 mm)")},
          std::pair{5, std::string(256, 'n')}}) {
        CNCTool tool;
        tool.number = number;
        tool.name = name;
        // With D set the tools raise no dimension problem, so the expected text consists of the
        // names section alone.
        tool.D = 6.0;
        table.tools.push_back(tool);
    }
    const ToolStorageProblems problems = CheckToolStorage(table, 0.01);
    EXPECT_TRUE(problems.Refused());
    ASSERT_EQ(problems.unstorableNames.size(), 2u);
    EXPECT_EQ(problems.unstorableNames[0]->number, 3);
    EXPECT_EQ(problems.unstorableNames[1]->number, 5);
    // The message shows names in storable form: the line break becomes a space, and 256 letters
    // are cut to 255.
    EXPECT_EQ(
        ToolStorageProblemText(problems, 1),
        "Tool names may hold no control characters (line break, tab) and at most 255 bytes. These names "
        "cannot be stored:\n- T03 Two lines\n- T05 " +
            std::string(255, 'n') + "\n");
    table.tools[0].name = "Two lines";
    // Leaves exactly 255 bytes, the longest name that is accepted.
    table.tools[2].name.pop_back();
    EXPECT_FALSE(CheckToolStorage(table, 0.01).Refused());
}

} // namespace
