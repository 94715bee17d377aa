// The 12-byte pen of objects, devices and drawing styles: a colour, a style word with the line
// type and the line-width index, and a fill colour.
#pragma once

#include <cstdint>

#include "model/GColour.h"

// Style word: bits 0-2 the line type (0..7), bits 3-6 the line-width index (0..15). The pen
// operations never touch the bits above bit 6. A value of 0 in any part means "not set at this
// object" to the pen resolution of the model objects.
struct GPen {
    GColour colour;
    uint32_t style = 0;
    GColour fill;

    static constexpr uint32_t kLineTypeMask = 0x07;
    static constexpr uint32_t kLineWidthMask = 0x78;
    static constexpr uint32_t kStyleMask = 0x7F;

    // Stores the colour, the low three bits of the line type, the low four bits of the width
    // index and the fill colour.
    void Set(const GColour& penColour, int lineType, int widthIndex, const GColour& fillColour);
    // As Set with the fill cleared to 0.
    void SetColourStyle(const GColour& penColour, int lineType, int widthIndex);
    // Colour 0, style bits 0-6 cleared, fill 0.
    void Clear();
    // Equal colours (all four bytes), line types, width indexes and fills; higher style bits
    // are not compared.
    bool Equals(const GPen& other) const;

    int LineType() const { return static_cast<int>(style & kLineTypeMask); }
    int LineWidth() const { return static_cast<int>((style & kLineWidthMask) >> 3); }
    void SetLineType(int lineType);
    void SetLineWidth(int widthIndex);
    // The style word's low 7 bits.
    int Style() const { return static_cast<int>(style & kStyleMask); }

    GColour FillColour() const { return fill; }
    uint32_t FillValue() const { return fill.Value(); }
    void SetFillColour(const GColour& fillColour) { fill = fillColour; }
    // Colour from a packed value, the low 7 style bits from `styleBits` (higher bits kept), no
    // fill.
    void SetFromPacked(uint32_t packedColour, int styleBits);
};
