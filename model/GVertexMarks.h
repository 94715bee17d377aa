// One selection bit per vertex or point, as polylines and point lists keep them: point i is
// bit i % 8 of byte i / 8.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

class GVertexMarks {
public:
    // (count + 7) / 8 cleared bytes; none for a count of 0 or below.
    void Reset(int count) { bytes.assign(ByteCount(count), '\0'); }
    // Keeps the bytes both sizes share; new bytes are clear.
    void Resize(int count) { bytes.resize(ByteCount(count), '\0'); }
    void Clear() { bytes.clear(); }
    bool IsEmpty() const { return bytes.empty(); }
    // False for an index outside the bytes.
    bool IsSet(int i) const {
        const size_t byte = static_cast<size_t>(i) / 8;
        return i >= 0 && byte < bytes.size() && (static_cast<uint8_t>(bytes[byte]) & (1u << (i % 8))) != 0;
    }
    // Nothing for an index outside the bytes.
    void Set(int i, bool on) {
        const size_t byte = static_cast<size_t>(i) / 8;
        if (i < 0 || byte >= bytes.size())
            return;
        const auto bit = static_cast<uint8_t>(1u << (i % 8));
        const auto old = static_cast<uint8_t>(bytes[byte]);
        bytes[byte] = static_cast<char>(on ? old | bit : old & ~bit);
    }
    void SetAll(bool on) { std::fill(bytes.begin(), bytes.end(), static_cast<char>(on ? 0xFF : 0)); }

    static size_t ByteCount(int count) { return count > 0 ? static_cast<size_t>(count + 7) / 8 : 0; }

private:
    // The bytes of a string: the marks of up to 120 vertices fit its own buffer, so that the
    // many short polylines of an import need no allocation for them.
    std::string bytes;
};
