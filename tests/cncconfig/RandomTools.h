// Seeded random tool tables for the round trips of the technology file and the tool CSV: names
// built from brackets, quotes, separators, umlauts and blanks, some at the length limit, and
// values that the files' number formats hold exactly (three decimals, at most six digits).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCToolTable.h"
#include "model/TextEncoding.h"

class RandomTools {
public:
    explicit RandomTools(uint32_t seed) : random_(seed) {}

    // A name that the rule for stored names allows; one in eight is exactly at the length limit.
    std::string Name() {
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
        std::string name;
        const int pieces = Between(1, 6);
        for (int i = 0; i < pieces; ++i)
            name += kPieces[Between(0, static_cast<int>(std::size(kPieces)) - 1)];
        if (Between(0, 7) == 0) {
            while (name.size() < kCNCNameMaxLength)
                name += kPieces[Between(0, static_cast<int>(std::size(kPieces)) - 1)];
            name = std::string(Utf8Prefix(name, kCNCNameMaxLength));
        }
        return name;
    }

    // Undefined now and then, else a multiple of 0.001 below 1000.
    double Value() { return Between(0, 5) == 0 ? CNCUndefined : Between(0, 999999) / 1000.0; }

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // `count` tools with distinct names and numbers, as AddTool puts them into a table.
    std::vector<CNCTool> Tools(int count) {
        std::vector<CNCTool> tools;
        std::vector<std::string> names;
        while (static_cast<int>(tools.size()) < count) {
            CNCTool tool;
            tool.name = Name();
            if (std::find(names.begin(), names.end(), tool.name) != names.end())
                continue;
            names.push_back(tool.name);
            tool.index = static_cast<int32_t>(tools.size()) + 1;
            tool.number = tool.index * 3;
            tool.typ = Between(0, kCNCToolTypeCount - 1);
            tool.rotation = Between(0, 1) == 0 ? 1 : -1;
            tool.nz = Between(-1, 12);
            for (double* value : {&tool.D, &tool.d, &tool.L1, &tool.L2, &tool.r, &tool.W, &tool.p})
                *value = Value();
            tools.push_back(tool);
        }
        return tools;
    }

private:
    std::mt19937 random_;
};
