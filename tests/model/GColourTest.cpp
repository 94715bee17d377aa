// Colour and pen values: the byte arithmetic, packing and the masking of the style word.
#include "model/GColour.h"

#include <cstring>

#include <gtest/gtest.h>

#include "model/GPen.h"

namespace {

// Checks the bytes one by one, so a failure tells which of the four differs; the flag is among
// them because most operations must carry it through.
void ExpectColour(const GColour& actual, int r, int g, int b, int flag) {
    EXPECT_EQ(actual.r, r);
    EXPECT_EQ(actual.g, g);
    EXPECT_EQ(actual.b, b);
    EXPECT_EQ(actual.flag, flag);
}

TEST(GColour, InvertTakesOnesComplementAndKeepsFlag) {
    GColour c{0, 128, 255, 1};
    // Invert changes the colour itself and also returns the result, hence the second check on c.
    // For the middle byte, 255 - 128 = 127.
    ExpectColour(c.Invert(), 255, 127, 0, 1);
    ExpectColour(c, 255, 127, 0, 1);
}

TEST(GColour, LightenGoesTwoThirdsToWhite) {
    GColour c{0, 128, 255, 1};
    // 0 + 510/3 = 170; 128 + 254/3 = 212; 255 stays.
    ExpectColour(c.Lighten(), 170, 212, 255, 1);
}

TEST(GColour, DarkenHalvesComponents) {
    GColour c{255, 128, 1, 9};
    // Halving drops the remainder: 255 gives 127 and 1 gives 0.
    ExpectColour(c.Darken(), 127, 64, 0, 9);
}

TEST(GColour, ValuePacksRedHighAndFlagLow) {
    EXPECT_EQ(GColour(255, 0, 0, 1).Value(), 0xFF000001u);
    EXPECT_EQ(GColour(0x11, 0x22, 0x33, 0x44).Value(), 0x11223344u);
    ExpectColour(GColour::FromPacked(0x11223344u), 0x11, 0x22, 0x33, 0x44);
}

TEST(GColour, SetValueTakesTheBytesInMemoryOrder) {
    const uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
    uint32_t word = 0;
    // Copying the bytes makes the word's number depend on the machine, 0x44332211 on a
    // little-endian one, yet SetValue must still find red in the first byte. FromPacked differs:
    // it reads red from the highest bits.
    std::memcpy(&word, bytes, sizeof word);
    GColour c;
    c.SetValue(word);
    ExpectColour(c, 0x11, 0x22, 0x33, 0x44);
}

TEST(GColour, ToRgbaIsOpaque) {
    ExpectColour(GColour(1, 2, 3, 0).ToRgba(), 1, 2, 3, 255);
}

TEST(GColour, BlendTruncatesAndKeepsTheFromFlag) {
    // 100 * 0.8 + 200 * 0.2 = 120; 0 * 0.8 + 255 * 0.2 = 51; 10 * 0.8 + 11 * 0.2 = 10.2 -> 10.
    ExpectColour(GColourBlend({100, 0, 10, 7}, {200, 255, 11, 3}, 0.2), 120, 51, 10, 7);
    // A weight outside 0..1 holds the bytes at their ends instead of wrapping round.
    ExpectColour(GColourBlend({0, 255, 128, 1}, {255, 0, 128, 1}, 2.0), 255, 0, 128, 1);
}

TEST(GColour, CompareAndClearUseAllFourBytes) {
    GColour a{1, 2, 3, 4};
    EXPECT_TRUE(a.Compare({1, 2, 3, 4}));
    EXPECT_FALSE(a.Compare({1, 2, 3, 5}));
    a.Clear();
    ExpectColour(a, 0, 0, 0, 0);
}

TEST(GPen, SetMasksLineTypeAndWidthAndKeepsHighStyleBits) {
    GPen pen;
    pen.style = 0xFF00u;
    // The line type fills the low three bits and the width the next four: 9 & 7 = 1 and 17 & 15 =
    // 1. The bits above these seven are not Set's to change.
    pen.Set({1, 2, 3, 4}, 9, 17, {5, 6, 7, 8});
    EXPECT_EQ(pen.LineType(), 1);
    EXPECT_EQ(pen.LineWidth(), 1);
    EXPECT_EQ(pen.style & 0xFF80u, 0xFF00u);
    EXPECT_EQ(pen.FillValue(), 0x05060708u);
}

TEST(GPen, SetColourStyleClearsFill) {
    GPen pen;
    pen.fill = {9, 9, 9, 1};
    pen.SetColourStyle({1, 2, 3, 4}, 2, 5);
    EXPECT_EQ(pen.fill, GColour{});
    EXPECT_EQ(pen.Style(), 2 | (5 << 3));
}

TEST(GPen, EqualsIgnoresHighStyleBitsButNotFill) {
    GPen a;
    a.Set({1, 2, 3, 4}, 3, 6, {0, 0, 0, 0});
    GPen b = a;
    b.style |= 0x100u;
    EXPECT_TRUE(a.Equals(b));
    b.fill.flag = 1;
    EXPECT_FALSE(a.Equals(b));
}

TEST(GPen, ClearKeepsHighStyleBits) {
    GPen pen;
    pen.Set({1, 2, 3, 4}, 7, 15, {5, 6, 7, 8});
    pen.style |= 0x300u;
    pen.Clear();
    // Type 7 and width 15 fill all seven low bits, so whatever remains after Clear comes from the
    // 0x300 set by hand.
    EXPECT_EQ(pen.style, 0x300u);
    EXPECT_EQ(pen.colour, GColour{});
    EXPECT_EQ(pen.fill, GColour{});
}

TEST(GPen, SetFromPackedTakesColourAndLowStyleBitsAndClearsFill) {
    GPen pen;
    pen.style = 0x280u;
    pen.fill = {1, 1, 1, 1};
    // Only the low seven bits of 0x1FF are taken, 0x7F; joined with the kept 0x280 they give
    // 0x2FF, and bit 0x100 of the argument is lost.
    pen.SetFromPacked(0x11223344u, 0x1FF);
    EXPECT_EQ(pen.colour.Value(), 0x11223344u);
    EXPECT_EQ(pen.style, 0x2FFu);
    EXPECT_EQ(pen.fill, GColour{});
}

} // namespace
