// Tests of the escaped form of quoted texts.
#include "model/GTextEscape.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

// Tables fix the escaped and the unescaped form separately, then random texts are sent through
// EscapeString and UnescapeString in turn. Only that order gives the text back: \x unescapes to
// itself, but escaping it doubles the backslash.
TEST(EscapeString, ReplacesTheFiveCharactersAndCopiesEveryOtherByte) {
    struct Row {
        const char* name;
        std::string text;
        std::string escaped;
    };
    // The zero byte needs an explicit length, because a string built from a bare literal would end
    // at it.
    const Row rows[] = {
        {"all five", "\t\n\r\"\\", R"(\t\n\r\"\\)"},
        {"plain text and UTF-8 stay", "Fr\xC3\xA4ser 6mm", "Fr\xC3\xA4ser 6mm"},
        {"a trailing backslash is doubled", "C:\\cnc\\", R"(C:\\cnc\\)"},
        {"a zero byte is copied", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EscapeString(row.text), row.escaped);
    }
}

TEST(UnescapeString, TurnsTheFiveSequencesBackAndKeepsEveryOtherBackslash) {
    struct Row {
        const char* name;
        const char* text;
        const char* unescaped;
    };
    // These rows demand one pass from left to right. In \\n the first two characters form a pair
    // and leave \n as two characters; replacing \n throughout the text first would wrongly find a
    // line feed there.
    const Row rows[] = {
        {"protected quote", R"(a\"b)", "a\"b"},
        {"all five", R"(\t\n\r\"\\)", "\t\n\r\"\\"},
        {"an unknown sequence stays", R"(\x)", R"(\x)"},
        {"a last lone backslash stays", R"(dir\)", R"(dir\)"},
        {"an escaped backslash before n is no line feed", R"(\\n)", R"(\n)"},
        {"after an unknown sequence the next one still counts", R"(\q\n)", "\\q\n"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UnescapeString(row.text), row.unescaped);
    }
}

TEST(EscapeString, UnescapingGivesEveryTextBack) {
    const unsigned seed = 20261214;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    // Biased towards the characters that matter, with every other byte value possible.
    const std::string special = "\\\"\t\n\rnrtx";
    // Values from 256 to 300 select a special character. These 45 values cover the nine characters
    // five times each, so a backslash comes up in 6 of 301 draws instead of 1, and pairs such as
    // \n turn up often enough.
    std::uniform_int_distribution<int> pick(0, 300);
    std::uniform_int_distribution<int> length(0, 40);
    for (int sample = 0; sample < 2000; ++sample) {
        std::string text;
        for (int n = length(rng); n > 0; --n) {
            const int choice = pick(rng);
            text.push_back(choice < 256 ? static_cast<char>(choice)
                                        : special[static_cast<size_t>(choice - 256) % special.size()]);
        }
        ASSERT_EQ(UnescapeString(EscapeString(text)), text) << "sample " << sample;
    }
}
