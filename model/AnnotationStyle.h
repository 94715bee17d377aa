// The text attributes of one annotation text (dimensions, notes, drawing symbols, frames): the
// default style lives in the program options, the model container keeps the style that new
// annotation texts take.
#pragma once

#include <cstdint>

struct AnnotationStyle {
    // The low four bits of `flags` belong to the style (two 2-bit fields); style operations leave
    // the other twelve bits alone.
    static constexpr uint16_t kStyleFlagMask = 0x000F;

    float height = 3.5f;      // mm, the height of the capitals
    float widthFactor = 1.0f; // horizontal stretch of the glyphs
    float charSpacing = 0.0f; // mm added after each glyph
    float lineSpacing = 1.0f; // factor of the line pitch (1.5 x height)
    float slant = 0.0f;       // degrees; positive leans the tops toward +x
    uint16_t flags = 0;
    int32_t horizontalAlign = 0; // 0 left, 1 centre, 2 right
    int32_t verticalAlign = 16;  // 4 top, 8 middle, 16 baseline, 32 bottom

    // Copies every field; of the flags only the style's four bits.
    void Assign(const AnnotationStyle& other) {
        const uint16_t kept = flags & static_cast<uint16_t>(~kStyleFlagMask);
        *this = other;
        flags = static_cast<uint16_t>(kept | (other.flags & kStyleFlagMask));
    }
};
