// Seeded random tool tables for the round trips of the technology file and the tool CSV: names
// from the shared random texts, some at the length limit, and values that the files' number
// formats hold exactly (three decimals, at most six digits).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCToolTable.h"
#include "tests/support/RandomTexts.h"

class RandomTools : public RandomTexts {
public:
    explicit RandomTools(uint32_t seed) : RandomTexts(seed) {}

    // A name that the rule for stored names allows; one in eight is exactly at the length limit.
    std::string Name() { return Text(kCNCNameMaxLength); }

    // Undefined now and then, else a multiple of 0.001 below 1000.
    double Value() { return Between(0, 5) == 0 ? CNCUndefined : Between(0, 999999) / 1000.0; }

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
            for (double* value : {&tool.D, &tool.d, &tool.L1, &tool.L2, &tool.r, &tool.p})
                *value = Value();
            // An angle of at most 180 degrees.
            tool.W = Between(0, 5) == 0 ? CNCUndefined : Between(0, 180000) / 1000.0;
            tools.push_back(tool);
        }
        return tools;
    }
};
