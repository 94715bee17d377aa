// Seeded mutations of the DXF fixtures read under the sanitizers: whatever the damage, the read
// ends, its objects have finite coordinates, and a file cut short is never reported complete.
#include <gtest/gtest.h>

#include <random>

#include "tests/exchange/DxfTestRead.h"

namespace {

constexpr uint32_t kSeed = 20261215;
constexpr int kMutationsPerFixture = 400;

// Replaces, removes or repeats a line, puts a number no reader should take into a value line,
// flips a byte, or cuts the text; returns what was done, for the trace.
std::string Mutate(std::string& text, std::mt19937& random) {
    std::vector<size_t> lineStarts{0};
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n')
            lineStarts.push_back(i + 1);
    const size_t line = std::uniform_int_distribution<size_t>(0, lineStarts.size() - 1)(random);
    const size_t start = lineStarts[line];
    const size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
    static const char* const kValues[] = {"nan",        "1e400",  "abc",     "-9e7",   "",    "0",
                                          "ENDSEC",     "EOF",    "BLOCK",   "INSERT", "999", "-1",
                                          "2147483648", "1e-320", "SECTION", "  "};
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0: {
        const char* value = kValues[std::uniform_int_distribution<size_t>(0, std::size(kValues) - 1)(random)];
        text.replace(start, end - start, std::string(value) + "\n");
        return "line " + std::to_string(line + 1) + " := " + value;
    }
    case 1:
        text.erase(start, end - start);
        return "line " + std::to_string(line + 1) + " removed";
    case 2:
        text.insert(start, text.substr(start, end - start));
        return "line " + std::to_string(line + 1) + " doubled";
    case 3: {
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
        text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        return "byte " + std::to_string(at) + " changed";
    }
    case 4: {
        // A copy of a block of lines somewhere else: references, sections and blocks out of place.
        const size_t from =
            lineStarts[std::uniform_int_distribution<size_t>(0, lineStarts.size() - 1)(random)];
        const size_t length = std::min<size_t>(text.size() - from, 200);
        text.insert(start, text.substr(from, length) + "\n");
        return "lines of " + std::to_string(from) + " copied to line " + std::to_string(line + 1);
    }
    default:
        text.resize(start);
        return "cut at line " + std::to_string(line + 1);
    }
}

TEST(GDXFMutation, DamagedFixturesReadBoundedAndFinite) {
    std::mt19937 random(kSeed);
    for (const char* name : {"minimal.dxf", "drawing_r12.dxf", "drawing_r2000.dxf", "drawing_r2018.dxf"}) {
        const std::string original = DxfFixtureText(name);
        ASSERT_FALSE(original.empty()) << name;
        for (int i = 0; i < kMutationsPerFixture; ++i) {
            std::string text = original;
            const std::string change = Mutate(text, random);
            SCOPED_TRACE(std::string(name) + ", seed " + std::to_string(kSeed) + ", mutation " +
                         std::to_string(i) + ": " + change);
            DxfTestRead read(text);
            if (read.read.group) {
                ASSERT_TRUE(AllFinite(read.Group()));
            }
            if (change.starts_with("cut")) {
                EXPECT_NE(read.Report().status, DxfReadStatus::Complete) << "a cut file is never complete";
            }
        }
    }
}

} // namespace
