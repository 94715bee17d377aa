// The R-form arc check: a small word reader that follows the X and Y position through the blocks.
#include "tests/support/GCodeArcs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>

namespace {

// The block without its comments.
std::string WordsOf(std::string_view line) {
    std::string words;
    bool inComment = false;
    for (const char c : line) {
        if (c == ';')
            break;
        if (c == '(')
            inComment = true;
        else if (c == ')')
            inComment = false;
        else if (!inComment)
            words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return words;
}

// The number after the first occurrence of the letter, when there is one.
std::optional<double> WordValue(const std::string& words, char letter) {
    for (size_t at = words.find(letter); at != std::string::npos; at = words.find(letter, at + 1)) {
        const char* begin = words.c_str() + at + 1;
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        if (end != begin)
            return value;
    }
    return std::nullopt;
}

// Whether the block holds the G word with that number (G2 and G02 alike).
bool HasGWord(const std::string& words, int number) {
    for (size_t at = words.find('G'); at != std::string::npos; at = words.find('G', at + 1)) {
        const char* begin = words.c_str() + at + 1;
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        if (end != begin && value == number)
            return true;
    }
    return false;
}

} // namespace

::testing::AssertionResult RFormArcsWithin(std::string_view program, double maxDegrees) {
    double x = 0.0;
    double y = 0.0;
    int motion = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start < program.size()) {
        size_t end = program.find('\n', start);
        if (end == std::string_view::npos)
            end = program.size();
        const std::string words = WordsOf(program.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        // Blocks in machine coordinates (G53) do not move the program's position.
        if (HasGWord(words, 53))
            continue;
        for (int g : {0, 1, 2, 3})
            if (HasGWord(words, g))
                motion = g;
        // A canned cycle's R is its retract plane.
        for (int g = 73; g <= 89; ++g)
            if (HasGWord(words, g))
                motion = g;
        const double toX = WordValue(words, 'X').value_or(x);
        const double toY = WordValue(words, 'Y').value_or(y);
        const std::optional<double> radius = WordValue(words, 'R');
        if ((motion == 2 || motion == 3) && radius && *radius != 0.0) {
            const double chord = std::hypot(toX - x, toY - y);
            double turned = 2.0 * std::asin(std::min(1.0, chord / (2.0 * std::fabs(*radius))));
            if (*radius < 0.0)
                turned = 2.0 * std::numbers::pi - turned;
            const double degrees = turned * 180.0 / std::numbers::pi;
            if (degrees > maxDegrees + 1e-9)
                return ::testing::AssertionFailure() << "line " << lineNumber << " \"" << words
                                                     << "\" is an R-form arc of " << degrees << " degrees";
        }
        x = toX;
        y = toY;
    }
    return ::testing::AssertionSuccess();
}
