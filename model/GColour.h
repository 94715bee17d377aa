// The 4-byte colour of objects, devices and styles: r, g, b and a flag byte, with its setters,
// comparisons, lightening, darkening, blending and the packed 32-bit form used by the files.
#pragma once

#include <cstdint>

// For an object's colour the flag byte says that the object has a colour of its own; for a fill
// colour it says that the fill is on. A flag byte of 0 means "not set here".
struct GColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t flag = 0;

    constexpr GColour() = default;
    constexpr GColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t flagByte)
        : r(red), g(green), b(blue), flag(flagByte) {}

    void Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t flagByte);
    void Clear(); // all four bytes 0
    GColour Get() const { return *this; }
    void SetFlag(uint8_t flagByte) { flag = flagByte; }
    // True when all four bytes are equal.
    bool Compare(const GColour& other) const;
    bool operator==(const GColour&) const = default;

    // r, g, b become 255 - c; the flag stays. Returns the colour.
    GColour Invert();
    // r, g, b become c + (510 - 2c) / 3 in integer arithmetic, two thirds of the way to white;
    // the flag stays. Returns the colour.
    GColour Lighten();
    // r, g, b halved (shifted right by one bit); the flag stays. Returns the colour.
    GColour Darken();
    // r, g, b become this * (1 - s) + other * s, truncated toward zero; the flag stays.
    GColour BlendToward(const GColour& other, double s);
    // r, g, b and 255: the colour as an opaque device colour.
    GColour ToRgba() const;

    // The packed value: r in bits 24-31, g in 16-23, b in 8-15, the flag in 0-7 (the byte order
    // in which the native files write colours as "%08X").
    uint32_t Value() const;
    // The inverse of Value.
    static GColour FromPacked(uint32_t value);
    // Stores the four bytes of a value at once, in memory order: the value's first byte in
    // memory becomes r, the last the flag (a colour copied as one 32-bit word).
    void SetValue(uint32_t value);
};

// A copy of `from` whose r, g, b are from * (1 - s) + to * s, truncated, with from's flag.
GColour GColourBlend(const GColour& from, const GColour& to, double s);
