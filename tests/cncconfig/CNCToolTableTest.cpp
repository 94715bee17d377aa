// Tests of the tool table: the technology file read and written byte for byte, the "#TOOL"
// block's keys and conversions, unique names and numbers, and the list editing.
#include "cncconfig/CNCToolTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCValueRanges.h"
#include "model/GTextFormat.h"
#include "tests/cncconfig/HeldNumbers.h"
#include "tests/cncconfig/RandomTools.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Moves tool tables through text and back and checks what changes on the way. The technology file
// tests work on the global gToolTable: CNCTechnologyRead and CNCTechnologyMerge fill it,
// WrittenTechnology turns it into text, and WriteAndRead does both, so a second write can be
// compared with the first. Tests of a lone "#TOOLLIST" block use local tables through ToolsFrom,
// Read and Write instead. Values outside the rules are held within them and reported in the read's
// notes. The editing tests stay in memory and stage a tool in editTool before AddTool or
// InsertTool.
std::string WrittenTechnology() {
    TestTextStream stream;
    EXPECT_TRUE(CNCTechnologyWrite(stream.get()));
    return stream.Contents();
}

// A table read from the text of a "#TOOLLIST" block.
CNCToolTable ToolsFrom(const std::string& text) {
    CNCToolTable table;
    TestTextStream stream(text);
    EXPECT_TRUE(table.Read(stream.get()));
    return table;
}

std::vector<std::string> NamesOf(const CNCToolTable& table) {
    std::vector<std::string> names;
    for (const CNCTool& tool : table.tools)
        names.push_back(tool.name);
    return names;
}

// Binary mode keeps line ends untouched for the byte comparison. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

CNCTool ToolNamed(const std::string& name, int32_t number) {
    CNCTool tool;
    tool.name = name;
    tool.number = number;
    return tool;
}

TEST(CNCTechnologyFile, TheFixtureReadsIntoItsValuesAndWritesBackTheSameBytes) {
    TechnologyScope scope;
    const std::string text = ReadCncconfigFixture("technology_mill6.ctcl");
    ASSERT_FALSE(text.empty());
    TestTextStream stream(text);
    ASSERT_TRUE(CNCTechnologyRead(stream.get()));

    ASSERT_EQ(gToolTable.Count(), 1);
    const CNCTool& mill = gToolTable.At(0);
    // The index is the position in the table counted from 1, while the number is what the file
    // gives the tool; the two are independent.
    EXPECT_EQ(mill.index, 1);
    EXPECT_EQ(mill.number, 3);
    EXPECT_EQ(mill.name, "Mill 6");
    EXPECT_EQ(mill.typ, CNCToolEndMill);
    EXPECT_EQ(mill.rotation, 1);
    EXPECT_EQ(mill.nz, 2);
    EXPECT_DOUBLE_EQ(mill.D, 6.0);
    EXPECT_DOUBLE_EQ(mill.L1, 20.0);
    EXPECT_DOUBLE_EQ(mill.L2, 40.0);
    EXPECT_FALSE(CNCIsDefined(mill.d));
    EXPECT_FALSE(CNCIsDefined(mill.r));
    ASSERT_EQ(mill.materials.size(), 1u);
    const CNCCuttingEntry& entry = mill.materials[0];
    EXPECT_EQ(entry.name, "Aluminium");
    EXPECT_DOUBLE_EQ(entry.rough.revs, 12000.0);
    EXPECT_DOUBLE_EQ(entry.rough.feed_xy, 20.0);
    EXPECT_DOUBLE_EQ(entry.rough.feed_z, 5.0);
    EXPECT_DOUBLE_EQ(entry.rough.step_xy, 3.0);
    EXPECT_DOUBLE_EQ(entry.rough.step_z, 1.5);
    EXPECT_EQ(entry.rough.direction, 1);
    EXPECT_TRUE(entry.rough.process1);
    EXPECT_FALSE(entry.finish.HasContent());

    // Pockets 1 and 3 both hold the entry 1, which is the mill's position in the table and not its
    // number 3; 0 is an empty pocket.
    EXPECT_EQ(gToolTable.changer.slots, (std::vector<int32_t>{1, 0, 1}));
    ASSERT_EQ(gToolTable.materials.Count(), 1);
    const CNCMaterial& aluminium = gToolTable.materials.materials[0];
    EXPECT_EQ(aluminium.name, "Aluminium");
    EXPECT_DOUBLE_EQ(aluminium.vc, 300.0);
    EXPECT_DOUBLE_EQ(aluminium.fz3, 0.02);
    EXPECT_EQ(aluminium.dir, 1);

    // Comparing the whole text catches what the single checks above pass over, such as the order
    // of keys, blanks and fields left at their defaults.
    EXPECT_EQ(WrittenTechnology(), text);
}

TEST(CNCTechnologyFile, AFileWithoutMaterialListLeavesTheTableAsItWas) {
    TechnologyScope scope;
    TestTextStream good(ReadCncconfigFixture("technology_mill6.ctcl"));
    ASSERT_TRUE(CNCTechnologyRead(good.get()));
    // The state of the table is kept as its written text, which covers tools, changer and
    // materials in one comparison.
    const std::string before = WrittenTechnology();

    // The first text has a complete tool list and changer and lacks only the last part, so tools
    // already read must not reach the table before the material list has been found. The second
    // has the last part but not the first.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no material list", "#TOOLLIST\nfeed_unit 0\n\t#TOOL 1\n\t\tnumber 7\n\t\tname "
                             "\"Other\"\n\n#TOOLCHANGER\n\tsize 1\n\t T01 1\n"},
        {"no tool list",
         "#TOOLCHANGER\n\tsize 1\n\t T01 1\n#MATLIST\n\t#MATERIAL 0\n\t\tname \"Steel\"\n#END\n"},
        {"empty file", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TestTextStream stream(row.text);
        EXPECT_FALSE(CNCTechnologyRead(stream.get()));
        EXPECT_EQ(WrittenTechnology(), before);
    }
    EXPECT_FALSE(CNCTechnologyRead(nullptr));
}

TEST(CNCToolTableRead, FeedsOfAFileInMillimetresPerMinuteAreHeldInMillimetresPerSecond) {
    TechnologyScope scope;
    // feed_unit 2 gives feeds per minute, so each is divided by 60 on the way in: 600 becomes 10,
    // 120 becomes 2 and the finishing 300 becomes 5. The finishing feed_z is missing, and its
    // marker must not be divided, or it would no longer count as undefined.
    const CNCToolTable table = ToolsFrom("#TOOLLIST\nfeed_unit 2\n\t#TOOL 1\n\t\tname \"Mill\"\n"
                                         "\t\t#MATERIAL \"Wood\"\n\t\t#ROUGH\n\t\t\tfeed_xy 600\n"
                                         "\t\t\tfeed_z 120\n\t\t#FINISH\n\t\t\tfeed_xy 300\n\n");
    ASSERT_EQ(table.Count(), 1);
    const CNCCuttingEntry& entry = table.At(0).materials.at(0);
    EXPECT_DOUBLE_EQ(entry.rough.feed_xy, 10.0);
    EXPECT_DOUBLE_EQ(entry.rough.feed_z, 2.0);
    EXPECT_DOUBLE_EQ(entry.finish.feed_xy, 5.0);
    EXPECT_FALSE(CNCIsDefined(entry.finish.feed_z)) << "an undefined feed keeps its marker";

    TestTextStream out;
    ASSERT_TRUE(table.Write(out.get()));
    const std::string written = out.Contents();
    // The write uses the held unit, so the head says 0 although 2 was read; keeping the 2 would
    // divide the 10.000 by 60 again at the next read.
    EXPECT_EQ(written.rfind("#TOOLLIST\nfeed_unit 0\n", 0), 0u) << written;
    EXPECT_NE(written.find("\t\t\tfeed_xy     10.000\n"), std::string::npos) << written;
}

TEST(CNCTechnologyFile, NumbersKeepTheirPointUnderACommaLocale) {
    TechnologyScope scope;
    // Under such a locale the C library's number functions expect and write a comma, so a plain
    // conversion would stop at the point and read 1.5 as 1, and would write 1,500. Where the
    // locale is not installed the test could prove nothing and is skipped.
    GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    const std::string text = ReadCncconfigFixture("technology_mill6.ctcl");
    TestTextStream stream(text);
    ASSERT_TRUE(CNCTechnologyRead(stream.get()));
    EXPECT_DOUBLE_EQ(gToolTable.At(0).materials.at(0).rough.step_z, 1.5);
    EXPECT_EQ(WrittenTechnology(), text);
}

TEST(CNCToolTableRead, KeysAliasesAndTheBallCutterRadius) {
    TechnologyScope scope;
    // SL and NL are taken as L1 and L2, the sign of nz is dropped, and the unknown key is passed
    // over with its value so that the d after it is still read. The radius 1 from the file gives
    // way to 8 / 2 = 4.
    const CNCToolTable table =
        ToolsFrom("#TOOLLIST\n\t#TOOL 4\n\t\tname \"Ball\"\n\t\ttyp 4\n\t\tD 8\n\t\tr 1\n"
                  "\t\tSL 12\n\t\tNL 30\n\t\tnz -3\n\t\tunknown 5\n\t\td 2\n");
    ASSERT_EQ(table.Count(), 1);
    const CNCTool& ball = table.At(0);
    EXPECT_DOUBLE_EQ(ball.r, 4.0)
        << "a ball cutter's radius is half its diameter, also at the end of the file";
    EXPECT_DOUBLE_EQ(ball.L1, 12.0);
    EXPECT_DOUBLE_EQ(ball.L2, 30.0);
    EXPECT_DOUBLE_EQ(ball.d, 2.0) << "\"d\" and \"D\" are different keys";
    EXPECT_DOUBLE_EQ(ball.D, 8.0);
    EXPECT_EQ(ball.nz, 3);
    EXPECT_EQ(ball.number, 4) << "the block's number serves when no \"number\" key follows";

    TestTextStream out;
    ASSERT_TRUE(table.Write(out.get()));
    // What came in as SL and NL goes out under the keys L1 and L2.
    const std::string written = out.Contents();
    EXPECT_NE(written.find("\t\tL1     12.000\n\t\tL2     30.000\n"), std::string::npos) << written;
}

TEST(CNCToolTableRead, EachToolBlockStartsFromTheDefaults) {
    TechnologyScope scope;
    // The first block sets a type, a left rotation, a diameter and cutting data; the second sets
    // only its number and W. Anything of the first that showed up in the second would mean that
    // the reader had not gone back to the defaults between blocks.
    const CNCToolTable table =
        ToolsFrom("#TOOLLIST\n\t#TOOL 1\n\t\tname \"Left\"\n\t\ttyp 9\n\t\trotation -1\n\t\tD 3\n"
                  "\t\t#MATERIAL \"Wood\"\n\t\t#ROUGH\n\t\t\trevs 9000\n\n"
                  "\t#TOOL 2\n\t\tnumber 2\n\t\tW 90\n\n");
    ASSERT_EQ(table.Count(), 2);
    const CNCTool& second = table.At(1);
    EXPECT_EQ(second.name, "- ? -");
    EXPECT_EQ(second.typ, 0);
    EXPECT_EQ(second.rotation, 1);
    EXPECT_FALSE(CNCIsDefined(second.D));
    EXPECT_TRUE(second.materials.empty());
    EXPECT_DOUBLE_EQ(second.W, 90.0);
}

TEST(CNCToolTableRead, CuttingEntriesWithOneDataSetAndOlderKeys) {
    TechnologyScope scope;
    // Each entry has one of the two data sets: Brass begins with #FINISH, with no #ROUGH to pass
    // through first, and Steel has no #FINISH. The keys coolant and coolant2 are read as process1
    // and process2.
    const CNCToolTable table =
        ToolsFrom("#TOOLLIST\n\t#TOOL 1\n\t\tname \"A\"\n"
                  "\t\t#MATERIAL \"Brass\"\n\t\t#FINISH\n\t\t\trevs 8000\n\t\t\tcoolant 1\n"
                  "\t\t#MATERIAL \"Steel\"\n\t\t#ROUGH\n\t\t\tcoolant2 1\n\t\t\tdirection -1\n\n"
                  "\t#TOOL 2\n\t\tname \"B\"\n\n");
    ASSERT_EQ(table.Count(), 2) << "the tool after a finish-only entry is read too";
    const CNCTool& first = table.At(0);
    ASSERT_EQ(first.materials.size(), 2u);
    EXPECT_FALSE(first.materials[0].rough.HasContent());
    EXPECT_TRUE(first.materials[0].finish.process1) << "\"coolant\" is process output 1";
    EXPECT_TRUE(first.materials[1].rough.process2);
    EXPECT_EQ(first.materials[1].rough.direction, -1);

    TestTextStream out;
    ASSERT_TRUE(table.Write(out.get()));
    // The empty roughing set is left out, so #FINISH follows the material's line directly and the
    // entry keeps its form through a read and a write.
    const std::string written = out.Contents();
    EXPECT_NE(written.find("\t\t#MATERIAL \"Brass\"\n\t\t#FINISH\n"), std::string::npos) << written;
}

TEST(CNCToolTableRead, DuplicateNamesAndNumbersAreMadeUnique) {
    TechnologyScope scope;
    // The second block clashes in both respects: its name gets the suffix (1) and its number rises
    // from 5 to the next free one, 6.
    const CNCToolTable table =
        ToolsFrom("#TOOLLIST\n\t#TOOL 5\n\t\tname \"N\"\n\n\t#TOOL 5\n\t\tname \"N\"\n\n");
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"N", "N(1)"}));
    EXPECT_EQ(table.At(0).number, 5);
    EXPECT_EQ(table.At(1).number, 6);
}

// A block cut right after its number is what is left of a file that broke off: the tools read
// before it are no reason to replace the table.
TEST(CNCToolTableRead, ABlockCutOffAfterItsNumberKeepsTheTableAndWithoutKeywordTheStreamStays) {
    TechnologyScope scope;
    CNCToolTable table;
    table.editTool = ToolNamed("Kept", 1);
    table.AddTool();
    TestTextStream cut("#TOOLLIST\n\t#TOOL 1\n\t\tname \"A\"\n\n\t#TOOL 2");
    const GSettingsRead read = table.Read(cut.get());
    EXPECT_FALSE(read.IsComplete());
    EXPECT_EQ(read.line, 5) << read.Message();
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"Kept"}));

    CNCToolTable untouched;
    untouched.editTool = ToolNamed("Kept", 1);
    untouched.AddTool();
    TestTextStream stream("#MATLIST\n#END\n");
    EXPECT_FALSE(untouched.Read(stream.get()));
    // Nothing of the stream is used up when the keyword is another one, so a reader of the
    // material list could still start at its beginning.
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(NamesOf(untouched), (std::vector<std::string>{"Kept"}));
}

// Names are the user's: brackets in them survive every read, at every start.
TEST(CNCToolTableRead, NamesWithBracketsStayAsTheyAreReadAfterRead) {
    TechnologyScope scope;
    // The list holds the forms that a suffix rule could mistake for its own: "Mill(5)" looks like
    // a generated name and "B(h" has a bracket that never closes. No name occurs twice, so none
    // may change.
    const std::vector<std::string> names = {"Mill (6 mm)", "Mill (8 mm)", "Drill(HSS)",
                                            "B(h",         "B",           "Mill(5)"};
    std::string text = "#TOOLLIST\n";
    for (size_t i = 0; i < names.size(); ++i)
        text += "\t#TOOL " + std::to_string(i + 1) + "\n\t\tname \"" + names[i] + "\"\n\n";
    CNCToolTable table = ToolsFrom(text);
    EXPECT_EQ(NamesOf(table), names);
    // One round trip could hide a change that grows with each start, so the same table is written
    // and read twice. Read replaces the content; adding to it would give twelve names.
    for (int read = 0; read < 2; ++read) {
        TestTextStream stream;
        ASSERT_TRUE(table.Write(stream.get()));
        std::rewind(stream.get());
        ASSERT_TRUE(table.Read(stream.get()));
        EXPECT_EQ(NamesOf(table), names);
    }
}

// A file from elsewhere may hold names that the files cannot store as they are: a line break (an
// older version's "\n"), a name past the limit. They are held within the rule, each with a note
// of its line, and what is written then reads back the same.
TEST(CNCToolTableRead, NamesBeyondTheRuleAreHeldWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    // 250 bytes and three umlauts of two bytes each make 256, one past the limit. Cutting at 255
    // would split the last umlaut, so the whole character goes and 254 bytes remain.
    const std::string longName = std::string(250, 'x') + "\xC3\xA4\xC3\xA4\xC3\xA4";
    CNCToolTable table;
    TestTextStream stream("#TOOLLIST\n\t#TOOL 1\n\t\tname \"Two\\nlines\"\n\t\t#MATERIAL \"Tab\\there\"\n"
                          "\t\t#ROUGH\n\t\t\trevs 100\n\n\t#TOOL 2\n\t\tname \"" +
                          longName + "\"\n\n");
    const GSettingsRead read = table.Read(stream.get());
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    EXPECT_EQ(NamesOf(table),
              (std::vector<std::string>{"Two lines", std::string(250, 'x') + "\xC3\xA4\xC3\xA4"}));
    EXPECT_EQ(table.At(0).materials.at(0).name, "Tab here");
    ASSERT_EQ(read.notes.size(), 3u);
    EXPECT_EQ(read.notes[0].line, 3);
    EXPECT_EQ(read.notes[0].text,
              "the value of name holds a control character (0x0A) and is taken as \"Two lines\"");
    EXPECT_EQ(read.notes[2].line, 9);
    EXPECT_NE(read.notes[2].text.find("is longer than 255 bytes"), std::string::npos) << read.notes[2].text;

    TestTextStream again;
    ASSERT_TRUE(table.Write(again.get()));
    std::rewind(again.get());
    CNCToolTable back;
    const GSettingsRead second = back.Read(again.get());
    EXPECT_TRUE(second.IsComplete() && second.notes.empty()) << second.Message();
    EXPECT_EQ(NamesOf(back), NamesOf(table));
}

// Two tools of one name in a file: the later one is read under a name of its own, and the read
// says so, as it says of every name it changes.
TEST(CNCToolTableRead, ANameAnEarlierToolHasIsMadeUniqueWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    TestTextStream file(ReadCncconfigFixture("tools-same-name.ctcl"));
    const GSettingsRead read = CNCTechnologyRead(file.get());
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    EXPECT_EQ(NamesOf(gToolTable), (std::vector<std::string>{"A", "A(1)"}));
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_EQ(read.notes[0].line, 6);
    EXPECT_EQ(read.notes[0].text, "the value of name (\"A\") is the name of an earlier tool and is taken as \"A(1)\"");

    // The import adds only tools of new names, so it changes none, and says of each tool that
    // it left it out.
    TestTextStream again(ReadCncconfigFixture("tools-same-name.ctcl"));
    // The global table still holds A and A(1) from the read above. Both tools of the file are
    // called A there, so the merge finds each one taken and leaves the table at two tools.
    const GSettingsRead merged = CNCTechnologyMerge(again.get());
    ASSERT_TRUE(merged.IsComplete()) << merged.Message();
    ASSERT_EQ(merged.notes.size(), 2u);
    for (const GSettingsNote& note : merged.notes)
        EXPECT_EQ(note.text, "tool \"A\" not imported: the tool table already has a tool of that name");
    EXPECT_EQ(NamesOf(gToolTable), (std::vector<std::string>{"A", "A(1)"}));
}

// The import (a merge) leaves the tools of the table as they are: a tool of the file whose name
// the table has is left out, and its note names it and says why, in the interface's language.
// Tools of the file that share a name are all taken, as a read takes them.
TEST(CNCToolTableRead, TheImportNamesEveryToolItLeavesOutAndKeepsTheFilesToolsOfOneName) {
    const struct {
        int32_t language;
        const char* skipped;
    } languages[] = {
        {1, "tool \"A\" not imported: the tool table already has a tool of that name"},
        {0, "Werkzeug \"A\" nicht importiert: die Werkzeugtabelle hat schon ein Werkzeug dieses Namens"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        const UiLanguageScope interfaceLanguage(language.language);
        TechnologyScope scope;
        // Into an empty table both tools come in and the second is renamed, with one note; over a
        // table that already has an A both are left out, with two. What counts is whether the name
        // was in the table before the merge, since otherwise the second A would be dropped in the
        // first case too.
        gToolTable = CNCToolTable();
        TestTextStream into(ReadCncconfigFixture("tools-same-name.ctcl"));
        const GSettingsRead merged = CNCTechnologyMerge(into.get());
        ASSERT_TRUE(merged.IsComplete()) << merged.Message();
        EXPECT_EQ(NamesOf(gToolTable), (std::vector<std::string>{"A", "A(1)"}));
        ASSERT_EQ(merged.notes.size(), 1u);
        EXPECT_EQ(merged.notes[0].line, 6);
        EXPECT_NE(merged.notes[0].text.find("\"A(1)\""), std::string::npos) << merged.notes[0].text;

        gToolTable = CNCToolTable();
        gToolTable.editTool = ToolNamed("A", 7);
        gToolTable.AddTool();
        TestTextStream over(ReadCncconfigFixture("tools-same-name.ctcl"));
        const GSettingsRead skipped = CNCTechnologyMerge(over.get());
        ASSERT_TRUE(skipped.IsComplete()) << skipped.Message();
        EXPECT_EQ(NamesOf(gToolTable), (std::vector<std::string>{"A"}));
        // The 7 shows that the table's own tool was kept and not replaced by the file's tool of
        // that name.
        EXPECT_EQ(gToolTable.tools[0].number, 7);
        ASSERT_EQ(skipped.notes.size(), 2u);
        EXPECT_EQ(skipped.notes[0].line, 3);
        EXPECT_EQ(skipped.notes[1].line, 6);
        for (const GSettingsNote& note : skipped.notes)
            EXPECT_EQ(note.text, language.skipped);
    }
}

// One import of another user's technology file that leaves a tool out, renames one, holds a name
// and a number: in a German interface every note is German, none is English.
TEST(CNCToolTableRead, EveryNoteOfAnImportIsInTheLanguageOfTheInterface) {
    const UiLanguageScope german(0);
    TechnologyScope scope;
    gToolTable = CNCToolTable();
    gToolTable.editTool = ToolNamed("A", 7);
    gToolTable.AddTool();
    TestTextStream file("#TOOLLIST\nfeed_unit 0\n\t#TOOL 1\n\t\tname \"A\"\n\n\t#TOOL 2\n\t\tname \"C\"\n\n"
                        "\t#TOOL 3\n\t\tname \"C\"\n\t\tD 1e300\n\t\t#MATERIAL \"Alu\"\n\t\t#ROUGH\n"
                        "\t\t\trevs -20000\n\t\t\tfeed_z 1e-7\n\n\t#TOOL 4\n\t\tname \"Tab\\there\"\n\n\n"
                        "#TOOLCHANGER\n\tsize 1\n\t T999 2\n\n#MATLIST\n\t#MATERIAL 0\n\t\tname \"Holz\"\n"
                        "\t\tvc 99999999\n\t\tdir 5\n#END\n");
    const GSettingsRead merged = CNCTechnologyMerge(file.get());
    ASSERT_TRUE(merged.IsComplete()) << merged.Message();
    EXPECT_EQ(NamesOf(gToolTable), (std::vector<std::string>{"A", "C", "C(1)", "Tab here"}));
    EXPECT_EQ(merged.NoteMessages(),
              (std::vector<std::string>{
                  "line 3: Werkzeug \"A\" nicht importiert: die Werkzeugtabelle hat schon ein Werkzeug dieses Namens",
                  "line 11: der Wert von D (1e+300) liegt außerhalb von 0 bis 100000 und wird als 100000 übernommen",
                  "line 14: der Wert von revs (-20000) liegt außerhalb von 0 bis 1000000 und wird als 0 übernommen",
                  "line 15: der Wert von feed_z (1e-07) ist feiner, als die Datei ihn schreibt, und wird als 0.000 "
                  "übernommen",
                  "line 9: der Wert von name (\"C\") ist der Name eines früheren Werkzeugs und wird als \"C(1)\" "
                  "übernommen",
                  "line 18: der Wert von name enthält ein Steuerzeichen (0x09) und wird als \"Tab here\" übernommen",
                  "line 23: der Wechsler hat keinen Platz T999: sein Eintrag wird übergangen",
                  "line 28: der Wert von vc (99999999) liegt außerhalb von 0 bis 100000 und wird als 100000 übernommen",
                  "line 29: der Wert von dir (5) liegt außerhalb von -1 bis 1 und wird als 1 übernommen",
              }));
}

// A control byte in a name would make the whole technology file unreadable at the next start:
// the writer refuses the table and says which tool it is, and the file on disk stays as it was.
TEST(CNCTechnologyFile, ANameTheReaderWouldRefuseIsNeverWritten) {
    TechnologyScope scope;
    gToolTable = CNCToolTable();
    gToolTable.editTool = ToolNamed("Good", 1);
    gToolTable.AddTool();
    const std::string folder = testing::TempDir();
    // A good file is put in place first, so that the later refusals have something to leave alone.
    ASSERT_TRUE(CNCTechnologySaveToFolder(folder).IsComplete());
    const std::string before = ReadFileText(folder + "/" + std::string(kCNCTechnologyFileName));

    // The NUL needs the length 3 given to the string. The three names break the rule in different
    // ways: a NUL, another control byte and one byte past the limit of 255.
    for (const std::string& name : {std::string("A\0B", 3), std::string("x\x01"), std::string(256, 'n')}) {
        gToolTable.tools.at(0).name = name;
        TestTextStream stream;
        EXPECT_FALSE(CNCTechnologyWrite(stream.get()));
        EXPECT_EQ(stream.Contents(), "") << "nothing of the file is written";
        const GFileWrite written = CNCTechnologySaveToFolder(folder);
        EXPECT_EQ(written.problem.rfind("tool 1 (T1): the name \"", 0), 0u) << written.Message();
        EXPECT_EQ(ReadFileText(folder + "/" + std::string(kCNCTechnologyFileName)), before);
    }
    gToolTable.tools.at(0).name = "Good";
    // The tool's name is made good again first, since its problem would otherwise still be there
    // to report. at(0) relies on a new table coming with a material already in it.
    gToolTable.materials.materials.at(0).name = "Line\nbreak";
    EXPECT_EQ(CNCTechnologySaveToFolder(folder).problem,
              "material 1: the material name \"Line break\" holds a control character (0x0A)");
}

// "%10.3f" of a value from about 1e250 on is a word longer than the reader takes: such a value
// (set in memory, never read) is written in a form the reader takes, and every other value keeps
// its form. Read, it is held to its range with a note.
TEST(CNCToolTableRead, HugeValuesAreWrittenInAFormTheReaderTakes) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    CNCToolTable table;
    table.editTool = ToolNamed("Huge", 1);
    // 1e300 in plain decimals has 301 digits before the point. The write takes the value as it is,
    // and only the read brings it to the range: 1e300 to the upper end and the negative d to the
    // lower.
    table.editTool.D = 1e300;
    table.editTool.d = -2.5e260;
    table.editTool.L1 = 12.5;
    table.AddTool();
    TestTextStream stream;
    ASSERT_TRUE(table.Write(stream.get()));
    EXPECT_NE(stream.Contents().find("\t\tL1     12.500\n"), std::string::npos) << stream.Contents();
    std::rewind(stream.get());
    CNCToolTable back;
    const GSettingsRead read = back.Read(stream.get());
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    EXPECT_EQ(back.At(0).D, kCNCLengthRange.high);
    EXPECT_EQ(back.At(0).d, kCNCLengthRange.low);
    EXPECT_EQ(back.At(0).L1, 12.5);
    EXPECT_EQ(read.NoteMessages(),
              (std::vector<std::string>{"line 8: the value of D (1e+300) is outside 0 to 100000 and is taken as 100000",
                                        "line 9: the value of d (-2.5e+260) is outside 0 to 100000 and is taken as 0"}));
}

// The text of a technology file written and read back, with its notes.
struct TechnologyRound {
    std::string written;
    GSettingsRead read;
};
// Writing comes first, then the read replaces the global table with what that text gave. A caller
// that writes once more afterwards therefore gets the second write, to compare with the first in
// written.
TechnologyRound WriteAndRead() {
    TechnologyRound round{WrittenTechnology(), {}};
    TestTextStream stream(round.written);
    round.read = CNCTechnologyRead(stream.get());
    return round;
}

// A feed or another value finer than its line's form (1e-7 and 1.0000001 in a file of the held
// unit): the read takes it as that form holds it and says so, so that the file written first is
// the one every later write gives, byte for byte, without a note.
TEST(CNCTechnologyFile, AValueFinerThanItsFormIsTakenAsTheFormHoldsItWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    const std::string fixture = ReadCncconfigFixture("technology-feed-z-1e-7.ctcl");
    // The replacements below search for this value; without it they would change nothing and the
    // rows would test the plain fixture.
    ASSERT_NE(fixture.find("\t\t\tfeed_z   1e-7\n"), std::string::npos);
    // Feeds go to six decimals only where three lose something: 16.6666666 becomes 16.666667,
    // while 1.0000001 rounds to 1.000000, which three decimals hold as 1.000. A diameter has three
    // and no more, so 6.0004 becomes 6.000. That row first turns the feed into 5.000, as the
    // fixture's own 1e-7 would add a second note.
    const struct {
        const char* why;
        std::string file;
        const char* note;
        const char* line;
    } rows[] = {
        {"a plunge feed of 1e-7", fixture,
         "line 16: the value of feed_z (1e-07) is finer than the file writes it and is taken as 0.000",
         "\t\t\tfeed_z       0.000\n"},
        {"a plunge feed of 1.0000001", std::regex_replace(fixture, std::regex("1e-7"), "1.0000001"),
         "line 16: the value of feed_z (1.0000001) is finer than the file writes it and is taken as 1.000",
         "\t\t\tfeed_z       1.000\n"},
        {"a plunge feed of 16.6666666", std::regex_replace(fixture, std::regex("1e-7"), "16.6666666"),
         "line 16: the value of feed_z (16.6666666) is finer than the file writes it and is taken as 16.666667",
         "\t\t\tfeed_z   16.666667\n"},
        {"a diameter of 6.0004",
         std::regex_replace(std::regex_replace(fixture, std::regex("1e-7"), "5.000"), std::regex("6\\.000"), "6.0004"),
         "line 9: the value of D (6.0004) is finer than the file writes it and is taken as 6.000",
         "\t\tD       6.000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TestTextStream stream(row.file);
        const GSettingsRead read = CNCTechnologyRead(stream.get());
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        EXPECT_EQ(read.NoteMessages(), std::vector<std::string>{row.note});
        const TechnologyRound first = WriteAndRead();
        EXPECT_NE(first.written.find(row.line), std::string::npos) << first.written;
        ASSERT_TRUE(first.read.IsComplete() && first.read.notes.empty()) << first.read.Message();
        EXPECT_EQ(WrittenTechnology(), first.written) << "the first write is what every later write is";
    }
}

// Feeds take six decimals where three do not hold them; where six give a value three hold, three
// at once. Whatever the value in memory, the form written first is the one every later write
// gives.
TEST(CNCTechnologyFile, EveryFeedIsWrittenFirstAsEveryLaterWriteGivesIt) {
    TechnologyScope scope;
    // 1000 / 60 keeps six decimals, and 0.0005 does too, since three would make it 0.000 or 0.001.
    // 1.0000006 rounds up to 1.000001, and 99999.9999999 rounds to 100000.000000, which three
    // decimals hold, so it is written shorter and still fills the ten places.
    const struct {
        double feed;
        const char* line;
    } rows[] = {
        {10.0, "\t\t\tfeed_xy     10.000\n"},
        {1000.0 / 60.0, "\t\t\tfeed_xy  16.666667\n"},
        {1e-7, "\t\t\tfeed_xy      0.000\n"},
        {1.0000001, "\t\t\tfeed_xy      1.000\n"},
        {1.0000006, "\t\t\tfeed_xy   1.000001\n"},
        {0.0005, "\t\t\tfeed_xy   0.000500\n"},
        {99999.9999999, "\t\t\tfeed_xy 100000.000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.feed);
        gToolTable = CNCToolTable();
        gToolTable.editTool = ToolNamed("Feeds", 1);
        CNCCuttingEntry entry;
        entry.name = "Wood";
        entry.rough.feed_xy = row.feed;
        gToolTable.editTool.materials.push_back(entry);
        gToolTable.AddTool();
        const TechnologyRound first = WriteAndRead();
        EXPECT_NE(first.written.find(row.line), std::string::npos) << first.written;
        ASSERT_TRUE(first.read.IsComplete() && first.read.notes.empty()) << first.read.Message();
        // Half a unit of the sixth decimal is the most that the form may take away; 1.0000006
        // comes back 4e-7 higher.
        EXPECT_NEAR(gToolTable.At(0).materials.at(0).rough.feed_xy, row.feed, 5e-7);
        EXPECT_EQ(WrittenTechnology(), first.written);
    }
}

TEST(CNCToolTableRead, NamesWithQuotesAndBackslashesRoundTrip) {
    TechnologyScope scope;
    CNCToolTable table;
    // The name ends in a backslash right before the closing quote; written without an escape it
    // would turn that quote into part of the name.
    table.editTool = ToolNamed("Mill \"6\" C:\\", 1);
    table.AddTool();
    TestTextStream stream;
    ASSERT_TRUE(table.Write(stream.get()));
    std::rewind(stream.get());
    CNCToolTable back;
    ASSERT_TRUE(back.Read(stream.get()));
    EXPECT_EQ(NamesOf(back), NamesOf(table));
}

TEST(CNCToolTableEdit, UniqueNamesAndNumbers) {
    // A name changes only if exactly that name is taken. The new suffix is one above the highest
    // in use, so Mill(3) leads to Mill(4), and "B(h(7)x" does not count because text follows its
    // bracket, so 2 comes after 1. For the long name 252 bytes and the three of "(1)" make the
    // limit of 255. A number rises until it is free, from 4 past 5 to 6, but a taken 1200 is left.
    const struct {
        const char* why;
        std::vector<CNCTool> existing;
        CNCTool added;
        std::string name;
        int32_t number;
    } cases[] = {
        {"a name already taken gets (1)", {ToolNamed("Mill", 1)}, ToolNamed("Mill", 2), "Mill(1)", 2},
        {"past the highest suffix",
         {ToolNamed("Mill", 1), ToolNamed("Mill(3)", 2)},
         ToolNamed("Mill", 3),
         "Mill(4)",
         3},
        {"a unique name keeps its suffix", {ToolNamed("Drill", 1)}, ToolNamed("Mill(5)", 2), "Mill(5)", 2},
        {"a unique name keeps what follows its bracket", {ToolNamed("B", 1)}, ToolNamed("B(h", 2), "B(h", 2},
        {"a unique name beside one of its base", {ToolNamed("Mill(2)", 1)}, ToolNamed("Mill", 2), "Mill", 2},
        {"a taken name with brackets keeps them",
         {ToolNamed("Mill (6 mm)", 1)},
         ToolNamed("Mill (6 mm)", 2),
         "Mill (6 mm)(1)",
         2},
        {"a taken numbered name", {ToolNamed("Mill(5)", 1)}, ToolNamed("Mill(5)", 2), "Mill(5)(1)", 2},
        {"past a number already taken",
         {ToolNamed("B(h", 1), ToolNamed("B(h(1)", 2), ToolNamed("B(h(7)x", 3)},
         ToolNamed("B(h", 4),
         "B(h(2)",
         4},
        {"a taken name at the length limit ends earlier",
         {ToolNamed(std::string(254, 'a') + "\xC3\xA4", 1)},
         ToolNamed(std::string(254, 'a') + "\xC3\xA4", 2),
         std::string(252, 'a') + "(1)",
         2},
        {"999 taken gives 1000", {ToolNamed("A", 999)}, ToolNamed("B", 999), "B", 1000},
        {"1200 stays even when taken", {ToolNamed("A", 1200)}, ToolNamed("B", 1200), "B", 1200},
        {"0 becomes 1", {}, ToolNamed("B", 0), "B", 1},
        {"rises past every taken number", {ToolNamed("A", 4), ToolNamed("B", 5)}, ToolNamed("C", 4), "C", 6},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        CNCToolTable table;
        // The existing tools go straight into the list so that only the one AddTool is at work.
        table.tools = row.existing;
        table.editTool = row.added;
        const int32_t at = table.AddTool();
        EXPECT_EQ(table.At(at).name, row.name);
        EXPECT_EQ(table.At(at).number, row.number);
    }
}

TEST(CNCToolTableEdit, AddInsertDeleteAndMoveFollowTheCurrentTool) {
    CNCToolTable table;
    for (int32_t number : {1, 2, 3}) {
        table.editTool = ToolNamed("T" + std::to_string(number), number);
        table.AddTool();
    }
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"T1", "T2", "T3"})) << "no current tool: appended";
    EXPECT_EQ(table.current, -1);

    // With a current tool the new one goes in right after it and becomes current itself, so A
    // lands at 1, between T1 and T2.
    table.SetCurrent(0);
    table.editTool = ToolNamed("A", 10);
    table.AddTool();
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"T1", "A", "T2", "T3"}));
    EXPECT_EQ(table.current, 1);

    table.editTool = ToolNamed("I", 11);
    table.InsertTool();
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"T1", "I", "A", "T2", "T3"}));
    EXPECT_EQ(table.current, 1);
    for (int32_t i = 0; i < table.Count(); ++i)
        EXPECT_EQ(table.At(i).index, i + 1);

    // MoveDown swaps the current tool with the one below, and current follows the tool from 1 to
    // 2, so the delete that comes next removes I.
    table.MoveDown();
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"T1", "A", "I", "T2", "T3"}));
    EXPECT_EQ(table.current, 2);

    // The deleted tool is left in editTool, from where AddTool could put it back, and no tool is
    // current afterwards.
    table.DeleteTool();
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"T1", "A", "T2", "T3"}));
    EXPECT_EQ(table.editTool.name, "I");
    EXPECT_EQ(table.current, -1);
    EXPECT_EQ(table.At(3).index, 4);

    table.SetCurrent(17);
    EXPECT_EQ(table.current, -1);
    EXPECT_EQ(table.At(17).name, "- ? -") << "outside the table: the default tool";
}

TEST(CNCToolTableEdit, DeletingTheOnlyToolEmptiesTheTableAndKeepsEditTool) {
    CNCToolTable table;
    table.editTool = ToolNamed("Only", 1);
    table.AddTool();
    table.editTool = ToolNamed("Staged", 2);
    table.SetCurrent(0);
    // SetCurrent did not touch editTool, and deleting the last tool does not fill it either,
    // unlike a delete that leaves other tools behind, where it receives the deleted one.
    table.DeleteTool();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.editTool.name, "Staged");
    EXPECT_EQ(table.current, -1);
}

TEST(CNCToolTableEdit, NumberMaintenance) {
    // The tools are pushed directly because AddTool would already change the second 5, and the
    // duplicates are what the checks need.
    CNCToolTable table;
    for (const auto& [name, number] :
         std::vector<std::pair<std::string, int32_t>>{{"a", 5}, {"b", 2}, {"c", 5}, {"d", 1}})
        table.tools.push_back(ToolNamed(name, number));
    EXPECT_TRUE(table.HasDuplicateNumber(5));
    EXPECT_FALSE(table.HasDuplicateNumber(2));
    EXPECT_TRUE(table.HasAnyDuplicateNumber());

    table.SortByNumber();
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"d", "b", "a", "c"}))
        << "equal numbers keep their order";
    EXPECT_EQ(table.At(3).index, 4);

    // A number is raised only where it is not above the one before it: 1, 2, 5, 5 becomes 1, 2, 5,
    // 6, with the gap between 2 and 5 kept. RenumberNumbers further down closes such gaps and
    // counts 1 to 4 by position.
    table.MakeNumbersAscending();
    std::vector<int32_t> numbers;
    for (const CNCTool& tool : table.tools)
        numbers.push_back(tool.number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 5, 6}));

    table.tools[0].number = 0;
    EXPECT_TRUE(table.HasNumberBelowOne());
    table.RenumberNumbers();
    EXPECT_EQ(table.At(0).number, 1);
    EXPECT_EQ(table.At(3).number, 4);
}

TEST(CNCTool, CuttingDataByMaterialAndKind) {
    CNCTool tool;
    CNCCuttingEntry wood;
    wood.name = "Wood";
    wood.rough.revs = 18000;
    wood.finish.revs = 20000;
    tool.SetMaterialEntry(wood);
    // This entry keeps the default name "- ? -" and has content, so it is stored and makes the
    // second of the two entries counted below; the one named Empty has a name and no content and
    // is not taken.
    CNCCuttingEntry placeholder;
    placeholder.rough.revs = 1;
    tool.SetMaterialEntry(placeholder);
    CNCCuttingEntry empty;
    empty.name = "Empty";
    tool.SetMaterialEntry(empty);
    EXPECT_EQ(tool.materials.size(), 2u) << "an entry without content is not appended";

    // The second argument picks the data set: 0 and 2 give roughing, 1 gives finishing, and 3
    // gives an empty set. Under the placeholder name the answer is empty although an entry with
    // revs 1 was stored above.
    EXPECT_DOUBLE_EQ(tool.CuttingData("Wood", 0).revs, 18000);
    EXPECT_DOUBLE_EQ(tool.CuttingData("Wood", 2).revs, 18000);
    EXPECT_DOUBLE_EQ(tool.CuttingData("Wood", 1).revs, 20000);
    EXPECT_FALSE(tool.CuttingData("Wood", 3).HasContent());
    EXPECT_FALSE(tool.CuttingData("- ? -", 0).HasContent()) << "the placeholder never has data";
    EXPECT_FALSE(tool.HasCuttingData("Steel", 0));

    CNCCuttingEntry cleared;
    cleared.name = "Wood";
    // Setting a name that is already there overwrites it without the test for content that guards
    // appending, which is how data can be cleared. The entry itself stays, so selecting Wood still
    // gives position 0.
    tool.SetMaterialEntry(cleared);
    EXPECT_FALSE(tool.HasCuttingData("Wood", 0)) << "an existing entry is overwritten even with empty data";

    tool.SelectMaterialOrNone("Wood");
    EXPECT_EQ(tool.currentMaterial, 0);
    tool.SelectMaterialOrNone("- ? -");
    EXPECT_EQ(tool.currentMaterial, -1);

    CNCCuttingEntry asked;
    asked.name = "Steel";
    asked.rough.revs = 5;
    // GetCuttingEntry takes the wanted material from the entry's name and fills the same entry
    // with the result. Steel is not there, so the caller's name and revs are both replaced by the
    // defaults.
    tool.GetCuttingEntry(asked);
    EXPECT_EQ(asked.name, "- ? -");
    EXPECT_FALSE(asked.HasContent());
}

TEST(CNCTool, CopiesStartUnticked) {
    CNCTool tool = ToolNamed("A", 3);
    tool.exportMark = true;
    tool.index = 4;
    // The copy constructor drops the tick and the position, while the assignment below keeps both.
    // assigned is declared first and set after, since an initialisation with = would run the copy
    // constructor.
    const CNCTool copy(tool);
    EXPECT_FALSE(copy.exportMark);
    EXPECT_EQ(copy.index, 0);
    EXPECT_EQ(copy.number, 3);
    CNCTool assigned;
    assigned = tool;
    EXPECT_TRUE(assigned.exportMark);
    EXPECT_EQ(assigned.index, 4);
}

TEST(CNCToolTable, CopiesKeepPositionsAndTicks) {
    CNCToolTable table;
    for (int32_t number : {1, 2}) {
        table.editTool = ToolNamed("T" + std::to_string(number), number);
        table.AddTool();
    }
    table.tools[1].exportMark = true;
    table.SetCurrent(1);
    // Copying a vector copies its tools by their copy constructor, which drops index and tick, so
    // a plain member-wise copy of the table would lose both; the table has to carry them over
    // itself, in its constructor and in its assignment.
    const CNCToolTable copy(table);
    CNCToolTable assigned;
    assigned = table;
    // The cast gives both pointers one type, without which the braced list has no common element
    // type.
    for (const CNCToolTable* result : {&copy, static_cast<const CNCToolTable*>(&assigned)}) {
        ASSERT_EQ(result->Count(), 2);
        EXPECT_EQ(result->At(1).index, 2);
        EXPECT_TRUE(result->At(1).exportMark);
        EXPECT_EQ(result->current, 1);
    }
}

TEST(CNCToolType, FromNameAndCodes) {
    // The more specific word has to win: "Gewindebohrer" also contains "bohrer" and is 7, not the
    // drill's 1. A name that tells no kind, such as "Probe", gives 0.
    const struct {
        const char* name;
        int32_t type;
    } names[] = {
        {"Schaftfräser 6", 2},   {"end mill", 2},      {"Torus 10", 3},
        {"Kugelfräser", 4},      {"Fasenfräser", 5},   {"Kantenfräser", 6},
        {"Gewindebohrer M6", 7}, {"Gewindefräser", 8}, {"Gravierstichel", 9},
        {"Planfräser", 10},      {"Nutenfräser", 11},  {"Reibahle", 12},
        {"Bohrer 5", 1},         {"Spiral drill", 1},  {"Probe", 0},
    };
    for (const auto& row : names) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CNCToolTypeFromName(row.name), row.type);
    }
    EXPECT_EQ(CNCToolTypeFromCode("ZYL"), 2);
    EXPECT_EQ(CNCToolTypeFromCode("FIL"), 6);
    EXPECT_EQ(CNCToolTypeFromCode("end"), 0) << "codes are compared exactly";
    EXPECT_EQ(CNCToolTypeCode(8), "-");
    // Kinds without a code share "-", which could not tell them apart, so only those with a code
    // are turned back.
    for (int32_t type = 0; type < kCNCToolTypeCount; ++type) {
        if (CNCToolTypeCode(type) != "-") {
            EXPECT_EQ(CNCToolTypeFromCode(CNCToolTypeCode(type)), type);
        }
    }
}

// Random valid technology data written to a technology file reads back equal: names with
// brackets, quotes, backslashes, umlauts and at the length limit, cutting data and materials.
TEST(CNCTechnologyFile, RandomTablesReadBackEqual) {
    TechnologyScope scope;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTools random(seed);
        // The data is built in a local table and copied to the global one, because the read
        // replaces the global table and the comparison needs the original.
        CNCToolTable table;
        table.tools = random.Tools(random.Between(0, 8));
        for (CNCTool& tool : table.tools) {
            // A ball cutter's corner radius is its half diameter, whatever the file says (not set
            // while the diameter is not).
            if (tool.typ == CNCToolBall)
                tool.r = CNCIsDefined(tool.D) ? tool.D * 0.5 : CNCUndefined;
            const int entries = random.Between(0, 3);
            for (int i = 0; i < entries; ++i) {
                CNCCuttingEntry entry;
                entry.name = random.Name();
                for (CNCCuttingData* data : {&entry.rough, &entry.finish}) {
                    for (double* value :
                         {&data->revs, &data->feed_xy, &data->feed_z, &data->step_xy, &data->step_z})
                        *value = random.Value();
                    data->direction = random.Between(-1, 1);
                    data->process1 = random.Between(0, 1) == 1;
                    data->process2 = random.Between(0, 1) == 1;
                }
                // Entries without content are not written.
                if (entry.HasContent())
                    tool.materials.push_back(entry);
            }
        }
        table.materials = CNCMaterialList();
        const int materials = random.Between(1, 4);
        for (int i = 0; i < materials; ++i) {
            // Materials are staged in editMaterial and taken over by Add, so the comparison below
            // is with the list as Add left it. The divisors keep the values to three and six
            // decimals, which their lines can hold; finer values would make the read add notes.
            CNCMaterial& material = table.materials.editMaterial;
            material.name = random.Name();
            material.vc = random.Between(0, 999999) / 1e3;
            material.fz1 = random.Between(0, 999999) / 1e6;
            material.fz3 = random.Between(0, 999999) / 1e6;
            material.fz10 = random.Between(0, 999999) / 1e6;
            material.process1 = random.Between(0, 1) == 1;
            material.process2 = random.Between(0, 1) == 1;
            material.dir = random.Between(-1, 1);
            table.materials.Add();
        }
        // From no pocket up to five, each empty with 0 or holding a position from 1 to the number
        // of tools.
        table.changer.slots.resize(static_cast<size_t>(random.Between(0, 5)));
        for (int32_t& slot : table.changer.slots)
            slot = random.Between(0, table.Count());
        gToolTable = table;

        TestTextStream stream;
        ASSERT_TRUE(CNCTechnologyWrite(stream.get()));
        std::rewind(stream.get());
        // The global table is emptied so that equal values can only come from the read.
        gToolTable = CNCToolTable();
        const GSettingsRead read = CNCTechnologyRead(stream.get());
        ASSERT_TRUE(read.IsComplete() && read.notes.empty())
            << read.Message() << (read.notes.empty() ? "" : read.notes[0].text);
        ASSERT_EQ(gToolTable.Count(), table.Count());
        for (int32_t i = 0; i < table.Count(); ++i) {
            const CNCTool& wrote = table.At(i);
            const CNCTool& back = gToolTable.At(i);
            SCOPED_TRACE(wrote.name);
            EXPECT_EQ(back.name, wrote.name);
            EXPECT_EQ(back.index, i + 1);
            EXPECT_EQ(back.number, wrote.number);
            EXPECT_EQ(back.typ, wrote.typ);
            EXPECT_EQ(back.rotation, wrote.rotation);
            EXPECT_EQ(back.nz, wrote.nz);
            // The comparison is exact: a value that fits its form has to come back as the same
            // double. Undefined values compare equal through their marker.
            EXPECT_EQ(std::vector<double>({back.D, back.d, back.L1, back.L2, back.r, back.W, back.p}),
                      std::vector<double>({wrote.D, wrote.d, wrote.L1, wrote.L2, wrote.r, wrote.W, wrote.p}));
            EXPECT_EQ(back.materials, wrote.materials);
        }
        ASSERT_EQ(gToolTable.materials.Count(), table.materials.Count());
        for (int32_t i = 0; i < table.materials.Count(); ++i) {
            const CNCMaterial& wrote = table.materials.materials[static_cast<size_t>(i)];
            const CNCMaterial& back = gToolTable.materials.materials[static_cast<size_t>(i)];
            EXPECT_EQ(back.name, wrote.name);
            EXPECT_EQ(std::vector<double>({back.vc, back.fz1, back.fz3, back.fz10}),
                      std::vector<double>({wrote.vc, wrote.fz1, wrote.fz3, wrote.fz10}));
            EXPECT_EQ(std::tuple(back.process1, back.process2, back.dir),
                      std::tuple(wrote.process1, wrote.process2, wrote.dir));
        }
        EXPECT_EQ(gToolTable.changer.slots, table.changer.slots);
    }
}

const CNCCuttingData& RoughOf(const CNCToolTable& table) {
    return table.At(0).materials.at(0).rough;
}

const CNCMaterial& MaterialOf(const CNCToolTable& table) {
    return table.materials.materials.at(0);
}

// Seeded: a technology file whose every number is a value its form holds, a value at an end of
// its range, one beyond it (also beyond the doubles and the 64-bit integers), or one finer than
// the decimals its line is written with. The read takes each as the file's form and range hold
// it, each change with a note naming the key; the rest of the file is read. The file written
// then is the one every later write gives, and reads back without a note.
TEST(CNCTechnologyFile, NumbersAtAndBeyondTheirRangesAndFinerThanTheirFormsAreHeldWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    using held_numbers::Shown;
    // A real number with the decimals of its line's form and a step finer than them that the
    // form does not hold (less than half a unit of its last decimal; a feed's form has six
    // decimals where three do not hold it). A negative 1 mm or 3 mm feed per tooth says "none"
    // (older files): those are put beyond the upper end only.
    struct Real {
        const char* key;
        CNCValueRange range;
        int decimals;
        // Up to four steps are added to a held value: at most 4e-5 with three decimals, below the
        // half unit of 5e-4. Feeds need the smaller step, because 1e-5 would fit their six-decimal
        // form and be kept; 4e-8 is below its half unit of 5e-7.
        double finerStep;
        double (*of)(const CNCToolTable&);
        bool negativeIsNone = false;
    };
    const Real reals[] = {
        {"D", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).D; }},
        {"d", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).d; }},
        {"L1", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).L1; }},
        {"L2", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).L2; }},
        {"r", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).r; }},
        {"W", kCNCToolAngleRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).W; }},
        {"p", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return t.At(0).p; }},
        {"revs", kCNCSpeedRange, 3, 1e-5, [](const CNCToolTable& t) { return RoughOf(t).revs; }},
        {"feed_xy", kCNCFeedRange, 3, 1e-8, [](const CNCToolTable& t) { return RoughOf(t).feed_xy; }},
        {"feed_z", kCNCFeedRange, 3, 1e-8, [](const CNCToolTable& t) { return RoughOf(t).feed_z; }},
        {"step_xy", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return RoughOf(t).step_xy; }},
        {"step_z", kCNCLengthRange, 3, 1e-5, [](const CNCToolTable& t) { return RoughOf(t).step_z; }},
        {"vc", kCNCCuttingSpeedRange, 6, 1e-8, [](const CNCToolTable& t) { return MaterialOf(t).vc; }},
        {"fz1", kCNCFeedPerToothRange, 6, 1e-8, [](const CNCToolTable& t) { return MaterialOf(t).fz1; }, true},
        {"fz3", kCNCFeedPerToothRange, 6, 1e-8, [](const CNCToolTable& t) { return MaterialOf(t).fz3; }, true},
        {"fz10", kCNCFeedPerToothRange, 6, 1e-8, [](const CNCToolTable& t) { return MaterialOf(t).fz10; }},
    };
    struct Whole {
        const char* key;
        double low;
        double high;
        // A key other than typ goes to the nearer end of its range; typ goes to CNCToolUnknown and
        // not to a neighbouring kind. NAN stands for no such value and needs isnan below, as it
        // never equals anything, itself included.
        double outside; // NAN: the nearer end
        int32_t (*of)(const CNCToolTable&);
    };
    const Whole wholes[] = {
        {"number", 0, INT32_MAX, NAN, [](const CNCToolTable& t) { return t.At(0).number; }},
        {"typ", 0, kCNCToolTypeCount - 1, CNCToolUnknown, [](const CNCToolTable& t) { return t.At(0).typ; }},
        {"rotation", -1, 1, NAN, [](const CNCToolTable& t) { return t.At(0).rotation; }},
        {"direction", -1, 1, NAN, [](const CNCToolTable& t) { return RoughOf(t).direction; }},
        {"process1", 0, 1, NAN, [](const CNCToolTable& t) { return static_cast<int32_t>(RoughOf(t).process1); }},
        {"size", 0, kCNCChangerMaxSlots, NAN, [](const CNCToolTable& t) { return t.changer.Size(); }},
        {"dir", -1, 1, NAN, [](const CNCToolTable& t) { return MaterialOf(t).dir; }},
    };
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTools random(seed);
        // Three records are filled side by side for each key: the word put into the file, the
        // value the table must then hold, and a note if the read has to change the word.
        std::map<std::string, std::string> words;
        std::map<std::string, double> expected;
        std::vector<std::string> notes;
        for (const Real& real : reals) {
            // A value the form holds, a unit below the range's end: a finer one stays within it.
            const double scale = real.decimals == 3 ? 1e3 : 1e6;
            const double held = std::min(random.Between(0, 999999) / scale, real.range.high - 1.0);
            switch (random.Between(0, 3)) {
            case 0: {
                words[real.key] = FormatText("%.*f", real.decimals, held);
                expected[real.key] = held;
                break;
            }
            case 1: {
                const double end = random.Flag() ? real.range.high : real.range.low;
                words[real.key] = Shown(end);
                expected[real.key] = end;
                break;
            }
            case 2: {
                // For fz1 and fz3 this forces the upper end. Flag is called before the test of the
                // key, so the number of draws here does not depend on it.
                const bool above = random.Flag() || real.negativeIsNone;
                const double end = above ? real.range.high : real.range.low;
                const held_numbers::BeyondWord beyond = held_numbers::Beyond(random, end, above, false);
                words[real.key] = beyond.word;
                expected[real.key] = end;
                notes.push_back(held_numbers::OutsideNote(real.key, beyond.shown, real.range.low, real.range.high, end));
                break;
            }
            default: {
                // Less than half a unit of the last decimal beyond a value the form holds.
                const double finer = held + random.Between(1, 4) * real.finerStep;
                // Seventeen significant digits carry the double exactly, so the read starts from
                // the same value that Shown puts into the expected note.
                words[real.key] = FormatText("%.17g", finer);
                expected[real.key] = held;
                notes.push_back("the value of " + std::string(real.key) + " (" + Shown(finer) +
                                ") is finer than the file writes it and is taken as " +
                                FormatText("%.*f", real.decimals, held));
                break;
            }
            }
        }
        for (const Whole& whole : wholes) {
            const bool above = random.Flag();
            const double end = above ? whole.high : whole.low;
            // One outcome of the flip takes the end of the range itself, which must pass without a
            // note.
            if (random.Flag()) {
                words[whole.key] = Shown(end);
                expected[whole.key] = end;
                continue;
            }
            const held_numbers::BeyondWord beyond = held_numbers::Beyond(random, end, above, true);
            const double held = std::isnan(whole.outside) ? end : whole.outside;
            words[whole.key] = beyond.word;
            expected[whole.key] = held;
            notes.push_back(held_numbers::OutsideNote(whole.key, beyond.shown, whole.low, whole.high, held));
        }
        // typ is 0, the last kind or one out of range, so the tool is never a ball cutter, whose r
        // the read would replace by half of D, against the expectation for r. The changer has only
        // its size and no pocket lines, so nothing there depends on the tool.
        const std::string file =
            "#TOOLLIST\nfeed_unit 0\n\t#TOOL 1\n\t\tnumber " + words["number"] + "\n\t\tname \"Mill\"\n\t\ttyp " +
            words["typ"] + "\n\t\trotation " + words["rotation"] + "\n\t\tD " + words["D"] + "\n\t\td " + words["d"] +
            "\n\t\tL1 " + words["L1"] + "\n\t\tL2 " + words["L2"] + "\n\t\tr " + words["r"] + "\n\t\tW " +
            words["W"] + "\n\t\tp " + words["p"] + "\n\t\t#MATERIAL \"Alu\"\n\t\t#ROUGH\n\t\t\trevs " + words["revs"] +
            "\n\t\t\tfeed_xy " + words["feed_xy"] + "\n\t\t\tfeed_z " + words["feed_z"] + "\n\t\t\tstep_xy " +
            words["step_xy"] + "\n\t\t\tstep_z " + words["step_z"] + "\n\t\t\tdirection " + words["direction"] +
            "\n\t\t\tprocess1 " + words["process1"] + "\n\n\n#TOOLCHANGER\n\tsize " + words["size"] +
            "\n\n#MATLIST\n\t#MATERIAL 0\n\t\tname \"Alu\"\n\t\tvc " + words["vc"] + "\n\t\tfz1 " + words["fz1"] +
            "\n\t\tfz3 " + words["fz3"] + "\n\t\tfz10 " + words["fz10"] + "\n\t\tdir " + words["dir"] + "\n#END\n";
        TestTextStream stream(file);
        const GSettingsRead read = CNCTechnologyRead(stream.get());
        ASSERT_TRUE(read.IsComplete()) << read.Message() << "\n" << file;
        for (const Real& real : reals)
            EXPECT_EQ(real.of(gToolTable), expected[real.key]) << real.key;
        // A tool numbered 0 is added to the table as number 1.
        expected["number"] = std::max(expected["number"], 1.0);
        for (const Whole& whole : wholes)
            EXPECT_EQ(whole.of(gToolTable), expected[whole.key]) << whole.key;
        std::vector<std::string> got;
        for (const GSettingsNote& note : read.notes)
            got.push_back(note.text);
        // The expected notes were gathered in the order of the two arrays, the real ones in the
        // order of the read, so both are sorted and compared without regard to order; a missing or
        // surplus note still shows.
        std::sort(got.begin(), got.end());
        std::sort(notes.begin(), notes.end());
        EXPECT_EQ(got, notes);

        const TechnologyRound first = WriteAndRead();
        ASSERT_TRUE(first.read.IsComplete() && first.read.notes.empty()) << first.read.Message();
        EXPECT_EQ(WrittenTechnology(), first.written) << "the first write is what every later write is";
    }
}

} // namespace
