// The tool storage's CSV files as outside input: a refused file leaves the table and names the
// file and line; the round trip through export and import; names that no export writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>

#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/ToolCsvFile.h"
#include "dialogs/cnc/ToolExportFile.h"
#include "model/LocalizedText.h"

namespace {

// Binary mode writes each "\n" as it stands on every platform. The stream is a temporary that
// closes at the end of its statement, so the file is complete before the path is returned.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ImportToolCsv, ARefusedFileLeavesTheTableAndNamesTheLine) {
    CNCToolTable table;
    CNCTool tool;
    tool.number = 1;
    tool.name = "Kept";
    table.tools.push_back(tool);
    const std::string path = WriteFile("refused.csv", "Name;D1\nMill;6\nDrill;three\n");
    const ToolCsvRead read = ImportToolCsv(table, path);
    EXPECT_EQ(read.problem, path + ", line 3: field 2 \"three\" is no number");
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.tools[0].name, "Kept");

    const ToolCsvRead missing = ImportToolCsv(table, testing::TempDir() + "/no-such-file.csv");
    EXPECT_FALSE(missing.problem.empty());
    EXPECT_EQ(table.Count(), 1);
}

TEST(ImportToolCsv, WhatTheExportWroteReadsBack) {
    const int32_t language = gUiLanguage;
    gUiLanguage = 1;
    CNCToolTable table;
    // The second name contains the separator. Written without protection it would split into two
    // fields and push the values behind it into the wrong columns.
    for (const auto& [number, name, diameter] :
         {std::tuple{3, "Mill", 6.5}, std::tuple{7, "Drill; long", 3.0}}) {
        CNCTool tool;
        tool.number = number;
        tool.name = name;
        tool.typ = CNCToolEndMill;
        tool.D = diameter;
        table.tools.push_back(tool);
    }
    const std::string path = testing::TempDir() + "/round-trip.csv";
    ASSERT_TRUE(ExportToolCsv(table, path, 0).IsComplete());
    CNCToolTable read;
    // An empty problem text means that the import succeeded.
    EXPECT_EQ(ImportToolCsv(read, path).problem, "");
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.tools[1].name, "Drill; long");
    EXPECT_DOUBLE_EQ(read.tools[0].D, 6.5);
    EXPECT_FALSE(ExportToolCsv(table, testing::TempDir() + "/missing-folder/x.csv", 0).IsComplete());
    gUiLanguage = language;
}

// The program's own export, in German with decimal commas and blanks after the separators, is
// checked and read back whole.
TEST(ImportToolCsv, AGermanExportReadsBackWithItsFractions) {
    const int32_t language = gUiLanguage;
    gUiLanguage = 0;
    CNCToolTable table;
    CNCTool tool;
    tool.number = 1;
    // The two escapes are the UTF-8 bytes of one letter, and the name must come back with the same
    // bytes.
    tool.name = "Fr\xC3\xA4ser (6 mm)";
    // Both measures have fractions, so a reader that stopped at the decimal comma would return 6
    // and 20.
    tool.D = 6.35;
    tool.L1 = 20.5;
    table.tools.push_back(tool);
    const std::string path = testing::TempDir() + "/german.csv";
    ASSERT_TRUE(ExportToolCsv(table, path, 0).IsComplete());
    CNCToolTable read;
    EXPECT_EQ(ImportToolCsv(read, path).problem, "");
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.tools[0].name, tool.name);
    EXPECT_DOUBLE_EQ(read.tools[0].D, 6.35);
    EXPECT_DOUBLE_EQ(read.tools[0].L1, 20.5);
    gUiLanguage = language;

    // The check sees the header of the export's form: a text in a value column is refused.
    const std::string bad = WriteFile("bad-value.csv", "Nr; Type; Name; D1\n 1; END; Mill; abc\n");
    // Fields count from 1, so D1 is field 4, and the blank after the separator is not part of the
    // quoted text.
    EXPECT_EQ(ImportToolCsv(read, bad).problem, bad + ", line 2: field 4 \"abc\" is no number");
}

TEST(WriteToolExport, ANameTheImportWouldNotReadBackIsRefusedAndNamed) {
    CNCToolTable table;
    CNCTool tool;
    tool.index = 1;
    tool.number = 4;
    // Written as it is, the line break would make the rest of the name a line of its own, which an
    // INI file takes for a key with a value.
    tool.name = "A\nnumTools=0";
    tool.exportMark = true;
    table.tools.push_back(std::move(tool)); // a copy would start unticked
    for (const char* name : {"tools.ini", "tools.csv", "tools.ctcl"}) {
        SCOPED_TRACE(name);
        const std::string path = testing::TempDir() + "/" + name;
        // A file left by an earlier run would make the check for "nothing is written" fail.
        std::remove(path.c_str());
        const GFileWrite written = WriteToolExport(table, path, 0);
        // The message gives the index 1 and the number 4, and shows the line break as a blank so
        // that the text stays on one line; 0x0A is its character code.
        EXPECT_EQ(written.problem, "tool 1 (T4): the name \"A numTools=0\" holds a control character (0x0A)");
        EXPECT_FALSE(std::ifstream(path).good()) << "nothing is written";
    }
    const std::string path = testing::TempDir() + "/storage.csv";
    // The storage's direct CSV export must refuse the name with the same text as the export chosen
    // by extension.
    EXPECT_EQ(ExportToolCsv(table, path, 0).problem,
              "tool 1 (T4): the name \"A numTools=0\" holds a control character (0x0A)");
}

} // namespace
