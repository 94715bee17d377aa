// Colour values: setters, comparison, lightening, darkening, blending and packing.
#include "model/GColour.h"

#include <cstring>

namespace {

uint8_t LightenComponent(uint8_t c) {
    // The sum cannot pass 255: 0 gives 170, 100 gives 100 + 310 / 3 = 203, and 255 stays 255.
    return static_cast<uint8_t>(c + (510 - 2 * c) / 3);
}

uint8_t BlendComponent(uint8_t from, uint8_t to, double s) {
    // Truncation toward zero, as a C cast does. A weight outside 0..1 would leave the byte
    // range; it is held at the nearer end instead of wrapping round.
    const double value = from * (1.0 - s) + to * s;
    // Written as a negation so that a NaN weight also ends here and never reaches the integer
    // cast.
    if (!(value > 0.0))
        return 0;
    // From 100 to 200 with a weight of 2 gives 300, which is held at 255.
    if (value >= 255.0)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(value));
}

} // namespace

void GColour::Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t flagByte) {
    r = red;
    g = green;
    b = blue;
    flag = flagByte;
}

void GColour::Clear() {
    *this = GColour{};
}

bool GColour::Compare(const GColour& other) const {
    return *this == other;
}

GColour GColour::Invert() {
    r = static_cast<uint8_t>(255 - r);
    g = static_cast<uint8_t>(255 - g);
    b = static_cast<uint8_t>(255 - b);
    return *this;
}

GColour GColour::Lighten() {
    r = LightenComponent(r);
    g = LightenComponent(g);
    b = LightenComponent(b);
    return *this;
}

GColour GColour::Darken() {
    // 255 becomes 127 and 1 becomes 0, so repeated darkening ends at black.
    r = static_cast<uint8_t>(r >> 1);
    g = static_cast<uint8_t>(g >> 1);
    b = static_cast<uint8_t>(b >> 1);
    return *this;
}

GColour GColour::BlendToward(const GColour& other, double s) {
    r = BlendComponent(r, other.r, s);
    g = BlendComponent(g, other.g, s);
    b = BlendComponent(b, other.b, s);
    return *this;
}

GColour GColour::ToRgba() const {
    return {r, g, b, 255};
}

uint32_t GColour::Value() const {
    // The components are widened before shifting because a byte promotes to signed int, where a
    // red of 128 or more would reach the sign bit.
    return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) |
           (static_cast<uint32_t>(b) << 8) | flag;
}

void GColour::SetValue(uint32_t value) {
    uint8_t bytes[4];
    // The result depends on the host's byte order: on a little-endian machine 0x11223344 gives r =
    // 0x44, whereas FromPacked gives r = 0x11.
    std::memcpy(bytes, &value, sizeof bytes);
    Set(bytes[0], bytes[1], bytes[2], bytes[3]);
}

GColour GColour::FromPacked(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>((value >> 16) & 255),
            static_cast<uint8_t>((value >> 8) & 255), static_cast<uint8_t>(value & 255)};
}

GColour GColourBlend(const GColour& from, const GColour& to, double s) {
    // BlendToward changes the colour it is called on, so it works on a copy that also carries the
    // flag over.
    GColour result = from;
    return result.BlendToward(to, s);
}
