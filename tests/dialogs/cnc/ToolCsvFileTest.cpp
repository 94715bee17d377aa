// The tool storage's CSV files as outside input: the check that refuses a file before it
// touches the table, with the line it stopped at, and the round trip through export and import.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>

#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/ToolCsvFile.h"
#include "model/LocalizedText.h"

namespace {

TEST(ToolCsvProblem, RefusesLongLinesTooManyFieldsAndTextsInValueColumns) {
    const std::string header = "Title line\nName;D1;SL;NL;N;Type\n";
    const struct {
        const char* name;
        std::string text;
        const char* problem; // the start of the problem, empty for none
    } rows[] = {
        {"a good list", header + "Mill;6;20;50;2;END\nDrill;3,5;-;40;;DRL", ""},
        {"a decimal comma and a plus sign", header + "Mill;+6,5;20;50;2;END\n", ""},
        {"a text in a value column", header + "Mill;6;20;fifty;2;END\n",
         "line 3: field 4 \"fifty\" is no number"},
        {"a number with trailing garbage", header + "Mill;6x;20;50;2;END\n", "line 3: field 2"},
        {"values before any header are not checked", "Mill;abc\n" + header, ""},
        {"a quoted name may hold the separator and a line break",
         header + "\"Mill;\nlong\";6;20;50;2;END\nNext;x;1;1;1;END\n", "line 5: field 2 \"x\""},
        {"a line longer than the limit", header + std::string(kToolCsvMaxLineLength + 1, 'a') + "\n",
         "line 3: longer than"},
        {"a line without its break longer than the limit", std::string(kToolCsvMaxLineLength + 10, 'a'),
         "line 1: longer than"},
        {"too many fields", header + std::string(kToolCsvMaxFields + 1, ';') + "\n", "line 3: more than"},
        {"an empty file", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> problem = ToolCsvProblem(row.text);
        if (*row.problem == '\0') {
            EXPECT_FALSE(problem.has_value()) << *problem;
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->rfind(row.problem, 0), 0u) << *problem;
        }
    }
}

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
    EXPECT_EQ(ImportToolCsv(read, path).problem, "");
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.tools[1].name, "Drill; long");
    EXPECT_DOUBLE_EQ(read.tools[0].D, 6.5);
    EXPECT_FALSE(ExportToolCsv(table, testing::TempDir() + "/missing-folder/x.csv", 0).IsComplete());
    gUiLanguage = language;
}

} // namespace
