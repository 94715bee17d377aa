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
    // The counters are never reset during a run, so the names follow from their current values:
    // in a fresh process the first call gives "Group1".
    const uint32_t first = gNameCounter;
    const uint32_t firstAlt = gNameCounterAlt;
    EXPECT_EQ(MakeCountedName("Group"), "Group" + std::to_string(first));
    EXPECT_EQ(MakeCountedName("Group"), "Group" + std::to_string(first + 1));
    EXPECT_EQ(MakeCountedNameAlt("Tool"), "Tool" + std::to_string(firstAlt));
    EXPECT_EQ(MakeCountedName(""), std::to_string(first + 2));
    EXPECT_EQ(gNameCounterAlt, firstAlt + 1);
}
