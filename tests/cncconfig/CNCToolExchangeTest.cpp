// Tests of the tool exchange: the semicolon-separated import with its header, undefined values,
// decimal commas and renamed duplicates; the CSV export read back; the "[ToolList]" export.
#include "cncconfig/CNCToolExchange.h"

#include <ctime>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCConfig.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

constexpr int32_t kGerman = 0;
constexpr int32_t kEnglish = 1;

CNCToolTable Imported(const std::string& text, CNCToolTable table = CNCToolTable()) {
    TestTextStream stream(text);
    EXPECT_TRUE(CNCToolTableImportText(table, stream.get()));
    return table;
}

std::string ExportedCsv(const CNCToolTable& table) {
    TestTextStream stream;
    EXPECT_TRUE(CNCToolTableExportCSV(table, stream.get(), 0));
    return stream.Contents();
}

CNCTool Tool(const std::string& name, int32_t number, int32_t type, double diameter, double length) {
    CNCTool tool;
    tool.name = name;
    tool.number = number;
    tool.typ = type;
    tool.D = diameter;
    tool.L2 = length;
    return tool;
}

// The fields that the exchange carries, compared with a tool made for the expectation.
void ExpectExchangedFields(const CNCTool& read, const CNCTool& expected) {
    EXPECT_EQ(read.name, expected.name);
    EXPECT_EQ(read.typ, expected.typ);
    for (const auto& [value, wanted, what] : {std::tuple{read.D, expected.D, "D"},
                                              {read.d, expected.d, "d"},
                                              {read.L1, expected.L1, "L1"},
                                              {read.L2, expected.L2, "L2"},
                                              {read.r, expected.r, "r"},
                                              {read.W, expected.W, "W"}}) {
        SCOPED_TRACE(what);
        EXPECT_DOUBLE_EQ(value, wanted);
    }
    EXPECT_EQ(read.nz, expected.nz);
}

CNCToolTable TableOf(const std::vector<CNCTool>& tools) {
    CNCToolTable table;
    for (const CNCTool& tool : tools) {
        table.editTool = tool;
        table.AddTool();
    }
    return table;
}

TEST(CNCToolTableImportText, ColumnsByHeaderNames) {
    const CNCToolTable table = Imported("Catalogue;of;tools\n"
                                        "No; Name;Dia 1;Dia2;A;r;Len 1;L1;n;Type\n"
                                        "1; End mill 6;6.5;5;0;0.5;50;20;3;ZYL\n"
                                        ";Skipped;1;1;1;1;1;1;1;END\n"
                                        "2;Short;8\n");
    ASSERT_EQ(table.Count(), 2);
    // "Dia 1", "Len 1", "A" and "n" name D, L2, W and nz; "ZYL" is an end mill.
    CNCTool expected = Tool("End mill 6", 1, CNCToolEndMill, 6.5, 50);
    expected.d = 5;
    expected.W = 0;
    expected.r = 0.5;
    expected.L1 = 20;
    expected.nz = 3;
    ExpectExchangedFields(table.At(0), expected);
    EXPECT_EQ(table.At(0).number, 1) << "the number column is not imported";
    const CNCTool& shortLine = table.At(1);
    EXPECT_DOUBLE_EQ(shortLine.D, 8);
    EXPECT_FALSE(CNCIsDefined(shortLine.d)) << "columns the line does not reach stay";
    EXPECT_EQ(shortLine.typ, 0);
}

TEST(CNCToolTableImportText, UndefinedValuesDecimalCommasAndLineEnds) {
    const CNCToolTable table = Imported("Name;D;L2;N\r\nComma;6,25;-;-\r\nLast;3;4;2");
    ASSERT_EQ(table.Count(), 2) << "the last line needs no line break";
    const CNCTool& comma = table.At(0);
    EXPECT_DOUBLE_EQ(comma.D, 6.25) << "a German decimal comma keeps its fraction";
    EXPECT_FALSE(CNCIsDefined(comma.L2)) << "\"-\" is undefined, not 0";
    EXPECT_EQ(comma.nz, -1);
    EXPECT_DOUBLE_EQ(table.At(1).L2, 4);
    EXPECT_EQ(table.At(1).nz, 2);
}

TEST(CNCToolTableImportText, ExistingToolsAreUpdatedAndRenamedDuplicatesGetTheirValues) {
    // Set directly: adding "Mill(2)" to a table without a "Mill" would drop its suffix.
    CNCToolTable table;
    table.tools = {Tool("Drill 5", 1, CNCToolDrill, 5, 40), Tool("Mill(2)", 2, CNCToolEndMill, 3, 20)};
    table = Imported("Name;D\nDrill 5;5.1\nMill;12\n", table);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_DOUBLE_EQ(table.At(0).D, 5.1);
    EXPECT_DOUBLE_EQ(table.At(0).L2, 40) << "values without a column stay";
    EXPECT_EQ(table.At(2).name, "Mill(3)");
    EXPECT_DOUBLE_EQ(table.At(2).D, 12) << "the renamed tool gets the line's values";
    EXPECT_DOUBLE_EQ(table.At(1).D, 3);
    EXPECT_EQ(table.At(2).typ, 0) << "the kind comes from the name when the file has no type column";
}

TEST(CNCToolTableImportText, HeadersAndLinesThatAreNotImported) {
    const struct {
        const char* why;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"no Name column", "Tool;D\nA;3\n", {}},
        {"lines before the header", "A;3\nName;D\nB;4\n", {"B"}},
        {"a field Name makes a new header", "Name;D\nA;1\nD;Name\n5;B\n", {"A", "B"}},
        {"a line without the name column", "D;x;Name\n3\n", {}},
        {"a long field and many fields",
         "Name;" + std::string(300, 'x') + std::string(400, ';') + "\nLong" + std::string(300, 'y') + "\n",
         {"Long" + std::string(300, 'y')}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const CNCToolTable table = Imported(row.text);
        std::vector<std::string> names;
        for (const CNCTool& tool : table.tools)
            names.push_back(tool.name);
        EXPECT_EQ(names, row.names);
    }
    CNCToolTable table;
    EXPECT_FALSE(CNCToolTableImportText(table, nullptr));
}

TEST(CNCToolTableExportCSV, BeginsWithTheHeaderLinesAndReadsBackToTheSameTools) {
    for (int32_t language : {kEnglish, kGerman}) {
        SCOPED_TRACE(language);
        UiLanguageScope scope(language);
        CNCTool mill = Tool("Mill 6", 3, CNCToolEndMill, 6.5, 40);
        mill.d = 5;
        mill.L1 = 20.25;
        mill.r = 0.5;
        mill.W = 30;
        mill.nz = 2;
        const CNCToolTable table = TableOf({mill, Tool("Thread", 4, CNCToolThreadMill, CNCUndefined, 30)});
        const std::string text = ExportedCsv(table);
        // The time stands in the C library's ctime form, which ends with its own line feed.
        const std::time_t epoch = 0;
        const std::string head = "Quillmar Toollist\nexport from " + std::string(std::ctime(&epoch)) +
                                 "\n\n" + "Nr; Type; Name; D1; D2; d; SL; NL; R; A; P; N\n";
        EXPECT_EQ(text.substr(0, head.size()), head);
        const std::string millLine = language == kGerman
                                         ? " 3; END; Mill 6; 6,5; 5; 5; 20,25; 40; 0,5; 30; -; 2\n"
                                         : " 3; END; Mill 6; 6.5; 5; 5; 20.25; 40; 0.5; 30; -; 2\n";
        EXPECT_NE(text.find(millLine), std::string::npos) << text;
        EXPECT_NE(text.find(" 4; -; Thread; -; -; -; -; 30; -; -; -; -1\n"), std::string::npos) << text;

        CNCToolTable back;
        TestTextStream stream(text);
        ASSERT_TRUE(CNCToolTableImportText(back, stream.get()));
        ASSERT_EQ(back.Count(), 2);
        ExpectExchangedFields(back.At(0), mill);
        EXPECT_FALSE(CNCIsDefined(back.At(0).p));
        EXPECT_FALSE(CNCIsDefined(back.At(1).D));
        EXPECT_EQ(back.At(1).nz, -1);
    }
}

TEST(CNCToolTableExportCSV, NamesHoldingTheSeparatorQuotesOrLineBreaksReadBackWhole) {
    UiLanguageScope scope(kEnglish);
    struct Row {
        const char* name;
        const char* written; // the name field as the export writes it
    };
    const Row rows[] = {
        {"Cutter; 6 mm", "\"Cutter; 6 mm\""}, {"Drill \"long\"", "\"Drill \"\"long\"\"\""},
        {"Two\nlines", "\"Two\nlines\""},     {"\"", "\"\"\"\""},
        {"Plain mill", "Plain mill"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNCTool tool = Tool(row.name, 5, CNCToolEndMill, 6, 30);
        tool.nz = 3;
        const std::string text = ExportedCsv(TableOf({tool}));
        EXPECT_NE(text.find(std::string(" 5; END; ") + row.written + "; 6;"), std::string::npos) << text;
        const CNCToolTable back = Imported(text);
        ASSERT_EQ(back.Count(), 1);
        ExpectExchangedFields(back.At(0), tool);
    }
}

TEST(CNCToolTableImportText, AQuotedFieldKeepsItsSeparatorsAndTheTextAfterItsQuote) {
    const CNCToolTable table = Imported("Name;D\n\"A;B\"x; 4\n  \"C\nD\";5\n");
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.At(0).name, "A;Bx");
    EXPECT_DOUBLE_EQ(table.At(0).D, 4);
    EXPECT_EQ(table.At(1).name, "C\nD");
    EXPECT_DOUBLE_EQ(table.At(1).D, 5);
}

TEST(CNCToolTableExportIni, TickedToolsWithTheirPocketsAndNoMarker) {
    TechnologyScope scope;
    CNCToolTable table =
        TableOf({Tool("Drill 5", 1, CNCToolDrill, 5, 40), Tool("Skipped", 2, CNCToolEndMill, 6, 30),
                 Tool("Engraver", 7, CNCToolEngraver, CNCUndefined, CNCUndefined)});
    table.tools[0].exportMark = true;
    table.tools[2].exportMark = true;
    table.tools[2].d = 0.2;
    table.changer.slots = {0, 0, 1}; // pocket 3 holds the drill

    gCNCConfig.use_changer = true;
    TestTextStream stream;
    ASSERT_TRUE(CNCToolTableExportIni(table, stream.get()));
    EXPECT_EQ(stream.Contents(),
              "[ToolList]\n"
              "numT_00=1.0\nnumP_00=4.0\ntype_00=2.0\nname_00=Drill 5\ndia1_00=5.0\nlen1_00=40.0\n\n"
              "numT_02=1.0\nnumP_02=1.0\ntype_02=4.0\nname_02=Engraver\ndia2_02=0.2\n\n"
              "numTools=2");

    gCNCConfig.use_changer = false;
    TestTextStream off;
    ASSERT_TRUE(CNCToolTableExportIni(table, off.get()));
    EXPECT_NE(off.Contents().find("numP_00=1.0\n"), std::string::npos);
}

TEST(CNCToolTableWriteMarked, WritesOnlyTheTickedTools) {
    CNCToolTable table = TableOf({Tool("A", 1, 0, 1, 1), Tool("B", 2, 0, 2, 2)});
    table.tools[1].exportMark = true;
    TestTextStream stream;
    ASSERT_TRUE(table.WriteMarked(stream.get()));
    std::rewind(stream.get());
    CNCToolTable back;
    ASSERT_TRUE(back.Read(stream.get()));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.At(0).name, "B");
    EXPECT_FALSE(back.At(0).exportMark) << "ticks live in memory only";
}

TEST(CNCToolTypeControlNumber, TheControlsKinds) {
    EXPECT_EQ(CNCToolTypeControlNumber(CNCToolTap), 11);
    EXPECT_EQ(CNCToolTypeControlNumber(CNCToolReamer), 10);
    EXPECT_EQ(CNCToolTypeControlNumber(CNCToolFaceMill), 0);
}

} // namespace
