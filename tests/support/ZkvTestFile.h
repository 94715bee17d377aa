// A hand-made stroke font file for tests: grid size, then one record per code page 850 code 32
// to 254. Codes without points get a record of length 2 (the two unused bytes only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct ZkvFile {
    uint8_t gridSize = 21;
    std::vector<std::vector<uint8_t>> records = std::vector<std::vector<uint8_t>>(223);

    void SetPoints(int code, std::vector<uint8_t> pairs) {
        records[static_cast<size_t>(code - 32)] = std::move(pairs);
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes{gridSize, 0, 0, 0};
        for (const auto& pairs : records) {
            const size_t length = pairs.size() + 2;
            bytes.push_back(static_cast<uint8_t>(length & 0xFF));
            bytes.push_back(static_cast<uint8_t>(length >> 8));
            bytes.push_back(0);
            bytes.push_back(0);
            bytes.insert(bytes.end(), pairs.begin(), pairs.end());
        }
        return bytes;
    }
};
