// Tests of trailing numbers of names and the name counters.
#include "model/GCountedName.h"

#include <string>

#include <gtest/gtest.h>

TEST(SplitTrailingNumber, MovesTheFinalDigitsOutOfTheName) {
    struct Row {
        const char* name;
        const char* input;
        const char* stem;
        const char* digits;
    };
    const Row rows[] = {
        {"stem and number", "Line12", "Line", "12"},
        {"digits only", "12", "", "12"},
        {"no digits", "Line", "Line", ""},
        {"only the final run counts", "L2ne34", "L2ne", "34"},
        {"leading zeros stay with the digits", "Arc007", "Arc", "007"},
        {"empty", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string name = row.input;
        std::string digits = "stale";
        SplitTrailingNumber(name, digits);
        EXPECT_EQ(name, row.stem);
        EXPECT_EQ(digits, row.digits);
    }
}

TEST(MakeCountedName, NumbersConsecutiveNamesAndKeepsTheTwoCountersApart) {
    // A document's counts start afresh whatever other documents counted before: the first
    // counted name is "Group1", the first of the second counter "Tool0".
    GNameCounts other;
    {
        GNameCountScope active(other);
        MakeCountedName("Group");
        MakeCountedNameAlt("Tool");
    }
    GNameCounts document;
    GNameCountScope active(document);
    EXPECT_EQ(MakeCountedName("Group"), "Group1");
    EXPECT_EQ(MakeCountedName("Group"), "Group2");
    EXPECT_EQ(MakeCountedNameAlt("Tool"), "Tool0");
    EXPECT_EQ(MakeCountedName(""), "3");
    EXPECT_EQ(MakeCountedNameAlt("Tool"), "Tool1");
}
