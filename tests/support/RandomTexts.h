// Seeded random texts and numbers for the round trips of the settings and exchange files: texts
// built from brackets, quotes, separators, umlauts, 4-byte characters and blanks, some exactly at
// a length limit, and numbers at the ends of a range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "model/TextEncoding.h"

class RandomTexts {
public:
    explicit RandomTexts(uint32_t seed) : random_(seed) {}

    // A text that the rule for stored texts allows within `maxBytes`; one in eight is as long as
    // the limit lets whole characters be.
    std::string Text(std::size_t maxBytes) {
        static const char* const kPieces[] = {
            "Mill",
            "Fr\xC3\xA4ser",
            "(",
            ")",
            "(6 mm)",
            "(1)",
            "\"",
            "\\",
            ";",
            " ",
            "\xC3\x98",
            "Gewindebohrer",
            "M6",
            "HSS",
            "Name",
            "\xE2\x80\x9E",
            "\xF0\x9F\x94\xA7",
            "-",
            ",",
            "#TOOL",
        };
        std::string text;
        const int pieces = Between(1, 6);
        for (int i = 0; i < pieces; ++i)
            text += kPieces[Between(0, static_cast<int>(std::size(kPieces)) - 1)];
        if (Between(0, 7) == 0) {
            while (text.size() < maxBytes)
                text += kPieces[Between(0, static_cast<int>(std::size(kPieces)) - 1)];
        }
        return std::string(Utf8Prefix(text, maxBytes));
    }

    // One to `maxLines` such texts, each within `maxLineBytes`, joined by line feeds.
    std::string Lines(std::size_t maxLineBytes, int maxLines) {
        std::string text = Text(maxLineBytes);
        for (int lines = Between(1, maxLines); lines > 1; --lines)
            text += "\n" + Text(maxLineBytes);
        return text;
    }

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Flag() { return Between(0, 1) == 1; }

    // A number of the range from `low` to `high` with at most `decimals` decimals (as a file with
    // that many decimals holds it): an end of the range now and then (the last such number within
    // it), else one between them.
    double Number(double low, double high, int decimals) {
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i)
            scale *= 10.0;
        const double first = std::ceil(low * scale);
        const double last = std::floor(high * scale);
        switch (Between(0, 5)) {
        case 0:
            return first / scale;
        case 1:
            return last / scale;
        default:
            return std::min(last,
                            first + std::floor(std::uniform_real_distribution<double>(0.0, 1.0)(random_) *
                                               (last - first + 1.0))) /
                   scale;
        }
    }

private:
    std::mt19937 random_;
};
