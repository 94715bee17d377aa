// Tests of the tool exchange: the semicolon-separated import with its header, undefined values,
// decimal commas, names kept as they are and what it refuses; the CSV export read back; the
// "[ToolList]" export; names that no export writes.
#include "cncconfig/CNCToolExchange.h"

#include <ctime>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCConfig.h"
#include "tests/cncconfig/RandomTools.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Feeds small texts to the CSV import and small tables to the CSV and "[ToolList]" exports, then
// compares the fields that the exchange carries. The helpers build the two ends: Imported runs a
// text into a table, TableOf and Tool make a table, ExportedCsv turns one into text, and
// ExpectExchangedFields compares a tool that came back with one made for the purpose. Round trips
// export first and import after, in both languages where the decimal sign matters. Refusals are
// checked by the reported problem and by the table or stream left untouched.
constexpr int32_t kGerman = 0;
constexpr int32_t kEnglish = 1;

// The table comes in by value, so a caller's table changes only if the result is assigned back to
// it. A failed import is recorded and the table still returned.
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
    // The values are compared as they are, the undefined marker included: callers pass
    // CNCUndefined as an expected length, so the marker has to be a number that equals itself,
    // which a NaN would not. The number, p and the tick are not compared.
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

// The tools go in through editTool and AddTool, so repeated names or numbers would be altered on
// the way. With no current tool in the new table each one is appended, which keeps positions equal
// to the order of the vector.
CNCToolTable TableOf(const std::vector<CNCTool>& tools) {
    CNCToolTable table;
    for (const CNCTool& tool : tools) {
        table.editTool = tool;
        table.AddTool();
    }
    return table;
}

TEST(CNCToolTableImportText, ColumnsByHeaderNames) {
    // The first line has no field Name and is passed over; the second sets the columns for the
    // lines below it. The blank before " Name" does not hinder the match, and the order of the
    // columns is free: field 7, Len 1, gives L2 and field 8 gives L1.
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
    // Lines end with carriage return and line feed, the last one with nothing. The carriage return
    // must not stay in the last field: N of the first tool would then be "-\r" and not the "-"
    // that means undefined.
    const CNCToolTable table = Imported("Name;D;L2;N\r\nComma;6,25;-;-\r\nLast;3;4;2");
    ASSERT_EQ(table.Count(), 2) << "the last line needs no line break";
    const CNCTool& comma = table.At(0);
    EXPECT_DOUBLE_EQ(comma.D, 6.25) << "a German decimal comma keeps its fraction";
    EXPECT_FALSE(CNCIsDefined(comma.L2)) << "\"-\" is undefined, not 0";
    EXPECT_EQ(comma.nz, -1);
    EXPECT_DOUBLE_EQ(table.At(1).L2, 4);
    EXPECT_EQ(table.At(1).nz, 2);
}

TEST(CNCToolTableImportText, ExistingToolsAreUpdatedAndNewNamesKeptAsTheyAre) {
    CNCToolTable table =
        TableOf({Tool("Drill 5", 1, CNCToolDrill, 5, 40), Tool("Mill(2)", 2, CNCToolEndMill, 3, 20)});
    // "Drill 5" matches by its full name and gets 5.1, while "Mill" does not match "Mill(2)" and
    // is appended as the third tool; cutting a bracketed suffix before the comparison would
    // overwrite the 3 of the second tool with 12.
    table = Imported("Name;D\nDrill 5;5.1\nMill;12\n", table);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_DOUBLE_EQ(table.At(0).D, 5.1);
    EXPECT_DOUBLE_EQ(table.At(0).L2, 40) << "values without a column stay";
    EXPECT_EQ(table.At(2).name, "Mill") << "a name no tool has stays as it is";
    EXPECT_DOUBLE_EQ(table.At(2).D, 12);
    EXPECT_DOUBLE_EQ(table.At(1).D, 3);
    EXPECT_EQ(table.At(2).typ, 0) << "the kind comes from the name when the file has no type column";
}

// A name with a bracket is a name of its own: "B(h" and "B" are two tools with their own values.
TEST(CNCToolTableImportText, NamesWithBracketsAreToolsOfTheirOwn) {
    // Five lines give four tools, because the second "B(h" finds the first by its name and
    // replaces 1 with 1.5.
    const CNCToolTable table = Imported("Name;D\nB(h;1\nB;2\nMill (6 mm);6\nMill (8 mm);8\nB(h;1.5\n");
    ASSERT_EQ(table.Count(), 4);
    ExpectExchangedFields(table.At(0), Tool("B(h", 1, 0, 1.5, CNCUndefined));
    ExpectExchangedFields(table.At(1), Tool("B", 2, 0, 2, CNCUndefined));
    ExpectExchangedFields(table.At(2), Tool("Mill (6 mm)", 3, 0, 6, CNCUndefined));
    ExpectExchangedFields(table.At(3), Tool("Mill (8 mm)", 4, 0, 8, CNCUndefined));
}

TEST(CNCToolTableImportText, HeadersAndLinesThatAreNotImported) {
    // In the third case the header D;Name swaps the columns halfway down, so "5;B" is read as
    // diameter 5 and name B. In the fourth the name is the third field and the line has one. In
    // the last the quotes make the word data, where a bare Name would start another header.
    const struct {
        const char* why;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"no Name column", "Tool;D\nA;3\n", {}},
        {"lines before the header", "A;3\nName;D\nB;4\n", {"B"}},
        {"a field Name makes a new header", "Name;D\nA;1\nD;Name\n5;B\n", {"A", "B"}},
        {"a line without the name column", "D;x;Name\n3\n", {}},
        {"a quoted header word is a name", "Name;D\n\"Name\";1\n", {"Name"}},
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

// The text is taken whole or not at all, and a refusal names the line and the field. The header
// is found with blanks after the separators too (the form of the program's own export), so its
// value columns are checked.
TEST(CNCToolTableImportText, RefusesWhatItCannotTakeAndNamesTheLine) {
    const std::string header = "Title line\nName;D1;SL;NL;N;Type\n";
    const struct {
        const char* why;
        std::string text;
        int32_t line; // 0 for none
        const char* problem;
    } rows[] = {
        {"a good list", header + "Mill;6;20;50;2;END\nDrill;3,5;-;40;;DRL", 0, ""},
        {"a decimal comma and a plus sign", header + "Mill;+6,5;20;50;2;END\n", 0, ""},
        {"a text in a value column", header + "Mill;6;20;fifty;2;END\n", 3, "field 4 \"fifty\" is no number"},
        {"a number with trailing garbage", header + "Mill;6x;20;50;2;END\n", 3,
         "field 2 \"6x\" is no number"},
        {"values before any header are not checked", "Mill;abc\n" + header, 0, ""},
        {"a quoted field may hold the separator and a line break",
         header + "\"Mill;long\";6;20;50;2;\"E\nND\"\nNext;x;1;1;1;END\n", 5, "field 2 \"x\" is no number"},
        {"a line longer than the limit", header + std::string(kCNCToolCsvMaxLineLength + 1, 'a') + "\n", 3,
         "longer than 4096 characters"},
        {"a line just at the limit", std::string(kCNCToolCsvMaxLineLength, 'a') + "\n" + header, 0, ""},
        {"a line without its break longer than the limit", std::string(kCNCToolCsvMaxLineLength + 10, 'a'), 1,
         "longer than 4096 characters"},
        {"too many fields", header + std::string(kCNCToolCsvMaxFields, ';') + "\n", 3,
         "more than 256 fields"},
        {"an empty file", "", 0, ""},
        {"blanks after the separators", "Nr; Type; Name; D1; D2\n 1; END; Mill; abc; 2\n", 2,
         "field 4 \"abc\" is no number"},
        {"nan", header + "Mill;nan;20;50;2;END\n", 3, "field 2 \"nan\" is no finite number"},
        {"inf", header + "Mill;6;-inf;50;2;END\n", 3, "field 3 \"-inf\" is no finite number"},
        {"a number past the range", header + "Mill;6;1e400;50;2;END\n", 3, "field 3 \"1e400\" is no number"},
        {"flutes past the range", header + "Mill;6;20;50;3e9;END\n", 3,
         "field 5 \"3e9\" is no number of flutes"},
        {"a NUL in a name", header + std::string("Mi\0ll;6\n", 8), 3,
         "field 1 (the name \"Mi ll\" holds a control character (0x00))"},
        {"a line break in a quoted name", header + "\"Two\nlines\";6\n", 4,
         "field 1 (the name \"Two lines\" holds a control character (0x0A))"},
        {"a name past the limit", header + std::string(256, 'n') + ";6\n", 3,
         "field 1 (the name \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\" is longer than 255 bytes)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CNCToolTable table = TableOf({Tool("Kept", 1, CNCToolDrill, 5, 40)});
        TestTextStream stream(row.text);
        const GSettingsRead read = CNCToolTableImportText(table, stream.get());
        EXPECT_EQ(read.problem, row.problem);
        EXPECT_EQ(read.line, row.line);
        if (*row.problem != '\0') {
            ASSERT_EQ(table.Count(), 1) << "a refused text leaves the table as it was";
            EXPECT_DOUBLE_EQ(table.At(0).D, 5);
        }
    }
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
        // ctime's own line feed and the two that follow leave two empty lines before the column
        // names. Its result lies in a buffer that the C library reuses, hence the copy into a
        // string at once.
        const std::string head = "Quillmar Toollist\nexport from " + std::string(std::ctime(&epoch)) +
                                 "\n\n" + "Nr; Type; Name; D1; D2; d; SL; NL; R; A; P; N\n";
        EXPECT_EQ(text.substr(0, head.size()), head);
        // The value of d, 5, stands under both D2 and d, L1 goes to SL and L2 to NL, and P is "-"
        // because it was never set. Only the decimal sign differs between the languages; the
        // semicolon as separator leaves the comma free for it.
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

TEST(CNCToolTableExportCSV, NamesHoldingTheSeparatorQuotesOrTheHeaderWordReadBackWhole) {
    UiLanguageScope scope(kEnglish);
    struct Row {
        const char* name;
        const char* written; // the name field as the export writes it
    };
    // A name is quoted if it holds the separator or a quote, begins with a blank or equals the
    // header word; a quote inside is doubled, so the name of one quote is written as four. The
    // leading blank needs quotes because the import drops blanks after a separator, while the
    // trailing one of "Plain mill " survives bare. An unquoted Name would be taken for a new
    // header.
    const Row rows[] = {
        {"Cutter; 6 mm", "\"Cutter; 6 mm\""},
        {"Drill \"long\"", "\"Drill \"\"long\"\"\""},
        {" Blank first", "\" Blank first\""},
        {"\"", "\"\"\"\""},
        {"Name", "\"Name\""},
        {"Plain mill ", "Plain mill "},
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
    // In the first field the x behind the closing quote is joined to the quoted part. In the
    // second the blanks before the opening quote are dropped and the doubled quote gives one.
    const CNCToolTable table = Imported("Name;D\n\"A;B\"x; 4\n  \"C;\"\"D\";5\n");
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.At(0).name, "A;Bx");
    EXPECT_DOUBLE_EQ(table.At(0).D, 4);
    EXPECT_EQ(table.At(1).name, "C;\"D");
    EXPECT_DOUBLE_EQ(table.At(1).D, 5);
}

TEST(CNCToolTableExportIni, TickedToolsWithTheirPocketsAndNoMarker) {
    TechnologyScope scope;
    CNCToolTable table =
        TableOf({Tool("Drill 5", 1, CNCToolDrill, 5, 40), Tool("Skipped", 2, CNCToolEndMill, 6, 30),
                 Tool("Engraver", 7, CNCToolEngraver, CNCUndefined, CNCUndefined)});
    // The tick selects what goes to the control. The middle tool has none, so it leaves no block,
    // yet the engraver keeps the suffix _02 of its table position and numTools counts 2.
    table.tools[0].exportMark = true;
    table.tools[2].exportMark = true;
    table.tools[2].d = 0.2;
    table.changer.slots = {0, 0, 1}; // pocket 3 holds the drill

    // With the changer in use numP is the pocket plus one: the drill in pocket 3 gives 4.0, and
    // the engraver, which is in no pocket, gives 1.0. The engraver's undefined D and L2 have no
    // line at all, and type_ carries the control's number for the kind, not typ.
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

// A name that the import would refuse or read otherwise is never exported: a NUL would cut the
// CSV line and leave its quote open, a line break would write lines of its own into the control's
// file ("numTools=0" before the real count).
TEST(CNCToolExchange, NamesBeyondTheRuleAreNeverExported) {
    UiLanguageScope language(kEnglish);
    for (const std::string& name : {std::string("Mi\0ll", 5), std::string("A\nnumTools=0"),
                                    std::string("Tab\there"), std::string("\xE4")}) {
        SCOPED_TRACE(name);
        CNCToolTable table =
            TableOf({Tool("Good", 1, CNCToolDrill, 5, 40), Tool("Bad", 2, CNCToolDrill, 5, 40)});
        table.tools[1].name = name;
        table.tools[1].exportMark = true;
        // rfind with position 0 can match only at the start, so this compares the opening of the
        // message, which gives the tool's position and its number as T2. The true limits the
        // question to ticked tools.
        EXPECT_EQ(CNCToolExchangeProblem(table, true).rfind("tool 2 (T2): the name \"", 0), 0u);
        TestTextStream csv;
        EXPECT_FALSE(CNCToolTableExportCSV(table, csv.get(), 0));
        EXPECT_EQ(csv.Contents(), "");
        TestTextStream ini;
        EXPECT_FALSE(CNCToolTableExportIni(table, ini.get()));
        EXPECT_EQ(ini.Contents(), "");
        table.tools[1].exportMark = false;
        EXPECT_EQ(CNCToolExchangeProblem(table, true), "") << "only the ticked tools go to the control";
        EXPECT_TRUE(CNCToolTableExportIni(table, ini.get()));
    }
}

// Random valid tool tables exported as CSV read back equal, in both languages: names with
// brackets, quotes, separators, umlauts and at the length limit; values of three decimals. The
// number, "P" and the kinds without a code are not part of the exchange.
TEST(CNCToolTableExportCSV, RandomTablesReadBackEqual) {
    // The generator is seeded afresh in the inner loop, so both languages export the same table
    // and a failure can be repeated from the traced seed. Between(0, 10) includes the table
    // without tools.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (int32_t language : {kEnglish, kGerman}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", language " + std::to_string(language));
            UiLanguageScope scope(language);
            RandomTools random(seed);
            CNCToolTable table;
            table.tools = random.Tools(random.Between(0, 10));
            const std::string text = ExportedCsv(table);
            CNCToolTable back;
            TestTextStream stream(text);
            const GSettingsRead read = CNCToolTableImportText(back, stream.get());
            ASSERT_TRUE(read.IsComplete()) << read.Message() << "\n" << text;
            ASSERT_EQ(back.Count(), table.Count()) << text;
            for (int32_t i = 0; i < table.Count(); ++i) {
                CNCTool expected = table.At(i);
                // A kind without a code of its own is written as "-", and reading that back can
                // only give the unknown kind, so the expectation is lowered to it.
                if (CNCToolTypeCode(expected.typ) == "-")
                    expected.typ = CNCToolUnknown;
                ExpectExchangedFields(back.At(i), expected);
            }
        }
    }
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
