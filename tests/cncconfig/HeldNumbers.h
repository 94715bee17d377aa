// Numbers put at and beyond the ends of their ranges for the round trips of the settings files:
// the words written into a file and the notes a read gives of the numbers it holds to a range.
#pragma once

#include <string>

#include "model/GTextFormat.h"
#include "tests/support/RandomTexts.h"

namespace held_numbers {

// A number as the notes show it: at most ten significant digits.
inline std::string Shown(double number) {
    return FormatText("%.10g", number);
}

// A word for a number beyond the end of a range (`above`): a little or far beyond, or beyond
// every number of its type (a whole number beyond 64 bits, a real beyond the doubles); with the
// number as the note shows it (a whole number beyond 64 bits as the end of that range).
struct BeyondWord {
    std::string word;
    std::string shown;
};
inline BeyondWord Beyond(RandomTexts& random, double end, bool above, bool whole) {
    const double sign = above ? 1.0 : -1.0;
    const std::string minus = above ? "" : "-";
    switch (random.Between(0, 3)) {
    case 0:
        return {Shown(end + sign), Shown(end + sign)};
    case 1:
        return {Shown(end + sign * 1e6), Shown(end + sign * 1e6)};
    case 2:
        return whole ? BeyondWord{minus + "99999999999", minus + "99999999999"}
                     : BeyondWord{minus + "1e300", minus + "1e+300"};
    default:
        return whole ? BeyondWord{minus + "123456789012345678901234567890",
                                  above ? "9223372036854775807" : "-9223372036854775808"}
                     : BeyondWord{minus + "1e400", above ? "> 1e+308" : "< -1e+308"};
    }
}

// The note of a number read outside [low, high] and taken as `held`.
inline std::string OutsideNote(const std::string& key, const std::string& shown, double low, double high,
                               double held) {
    return "the value of " + key + " (" + shown + ") is outside " + Shown(low) + " to " + Shown(high) +
           " and is taken as " + Shown(held);
}

} // namespace held_numbers
