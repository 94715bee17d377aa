#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "StrokeTestSupport.h"
#include "drafting/fonts/GAFont.h"
#include "kernel/GeoVec3.h"

namespace {

double Length(const std::vector<GeoVec3>& line) {
    double length = 0.0;
    for (size_t i = 1; i < line.size(); ++i)
        length += GeoVec3Length(line[i] - line[i - 1]);
    return length;
}

TEST(AnnotationFont, StandardCapitalAdvanceAndBox) {
    GAFont font(0);
    EXPECT_EQ(GAFontEntry(font.font).name, "Standard");
    EXPECT_NEAR(font.LineWidth("A"), 3.0, 1e-5);
    const GBox2 box = font.TextBox("A");
    EXPECT_NEAR(box.xmin, 0.0, 1e-5);
    EXPECT_NEAR(box.xmax, 3.0, 1e-5);
    EXPECT_NEAR(box.ymin, -7.0 / 21.0 * 3.5, 1e-4);
    EXPECT_NEAR(box.ymax, 25.0 / 21.0 * 3.5, 1e-4);
    // A second line adds one pitch of 1.5 x height; a break at the end adds nothing.
    EXPECT_NEAR(font.TextBox("A\nB").ymax - font.TextBox("A\nB").ymin - (box.ymax - box.ymin), 5.25, 1e-4);
    const GBox2 trailing = font.TextBox("A\n");
    EXPECT_FLOAT_EQ(trailing.ymin, box.ymin);
    EXPECT_FLOAT_EQ(trailing.ymax, box.ymax);
    font.style.charSpacing = 1.0f;
    EXPECT_NEAR(font.LineWidth("AB"), font.LineWidth("A") + font.LineWidth("B") + 1.0, 1e-5);
}

TEST(AnnotationFont, FontIndexFallsBack) {
    EXPECT_EQ(GAFontEntry(GAFont(-1).font).name, "Draft Symbol");
    EXPECT_EQ(GAFontEntry(GAFont(5).font).name, "Standard");
    GAFont font(1);
    font.SetFont(-1);
    EXPECT_EQ(font.font, 0);
    EXPECT_EQ(GAFontEntry(7).name, "Standard");
}

// Draws the text at the identity frame and returns the polylines.
std::vector<std::vector<GeoVec3>> Drawn(const GAFont& font, const std::string& text) {
    PolylineDevice device;
    font.DrawText(device, text, GeoAxesInitIdentity());
    return device.polylines;
}

TEST(AnnotationFont, DecodesUtf8ThenSingleBytes) {
    const GAFont font(0);
    struct Case {
        const char* text;
        const char* same;
    } cases[] = {
        {"\xE2\x8C\x80", "\xC3\xB8"}, // U+2300 is the o slash
        {"\xC3\x98", "\xC3\xB8"},     // so is capital O slash
        {"\xE2\x82\xAC", " "},        // the euro sign has no glyph: a space
        {"\xF8", "\xC3\xB8"},         // a byte starting no sequence is itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t a = 0;
        size_t b = 0;
        EXPECT_EQ(GAFontNextChar(c.text, a), GAFontNextChar(c.same, b));
        EXPECT_EQ(a, std::string(c.text).size());
    }
    EXPECT_FALSE(Drawn(font, "\xE2\x8C\x80").empty());
    EXPECT_TRUE(Drawn(font, "\xE2\x82\xAC").empty());
}

TEST(AnnotationFont, DraftSymbolTopAlignmentAndPerpendicularity) {
    GAFont font(-1);
    font.SetAlignment(0, 4);
    double top = -1e9;
    for (const auto& line : Drawn(font, "B"))
        for (const GeoVec3& p : line)
            top = std::max(top, p.y);
    EXPECT_NEAR(top, 0.0, 1e-9);

    font.SetAlignment(0, 16);
    font.SetHeight(21.0f);
    const auto strokes = Drawn(font, "h");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_NEAR(Length(strokes[0]), 21.0, 1e-9);
    EXPECT_NEAR(Length(strokes[1]), 21.0, 1e-9);
    EXPECT_NEAR(strokes[0][0].y, strokes[0][1].y, 1e-9); // horizontal
    EXPECT_NEAR(strokes[1][0].x, strokes[1][1].x, 1e-9); // vertical
    EXPECT_NEAR(strokes[1][1].y, strokes[0][0].y, 1e-9);
    EXPECT_NEAR(strokes[1][1].x - strokes[0][0].x, 10.0, 1e-9);
}

TEST(AnnotationFont, LineBreaksAndCarriageReturns) {
    const GAFont font(0);
    EXPECT_EQ(Drawn(font, "A\r\nB"), Drawn(font, "A\nB"));
    // A lone carriage return goes on on the same line: B after A, as in "AB".
    EXPECT_EQ(Drawn(font, "A\rB"), Drawn(font, "AB"));
    GAFont bottom(0);
    bottom.SetAlignment(0, 32);
    // Bottom alignment counts a final break: the text rises by one pitch.
    const double rise = Drawn(bottom, "A\n")[0][0].y - Drawn(bottom, "A")[0][0].y;
    EXPECT_NEAR(rise, 5.25, 1e-9);
}

TEST(AnnotationFont, SlantShearsAlongTheText) {
    GAFont font(0);
    font.style.slant = 45.0f;
    GAFont upright(0);
    const auto slanted = Drawn(font, "I");
    const auto straight = Drawn(upright, "I");
    ASSERT_EQ(slanted.size(), straight.size());
    for (size_t i = 0; i < slanted[0].size(); ++i)
        EXPECT_NEAR(slanted[0][i].x - straight[0][i].x, straight[0][i].y, 1e-9);
}

} // namespace
