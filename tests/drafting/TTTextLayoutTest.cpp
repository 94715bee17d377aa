// TrueType texts in DejaVu Sans: outline units and metrics, loops and holes, advances and
// kerning, width factor and slant, lines, and the decoding of the stored bytes.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "drafting/fonts/GTTFont.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "tests/drafting/TextTestSupport.h"

namespace {

GeoBox3 RegionBox(const GTTText& text) {
    return text.GetRegion().BoundingBox3();
}

double LineWidth(std::string_view text, const GFont& font) {
    auto made = MakeText(text, font);
    return made->LineWidths().at(0);
}

// The cell of DejaVu Sans is its clipping ascent 1901 plus descent 483: the capital H (1493
// units high, black box 201 .. 1339) is 9.770 mm high at height 10 and 7.447 mm wide, standing
// on the baseline.
TEST(TTTextOutline, CapitalHFillsTheCellScaledByItsClippingHeight) {
    const double savedTolerance = gTolerance;
    auto text = MakeText("H", DejaVuSans(10));
    EXPECT_EQ(gTolerance, savedTolerance) << "glyph building restores the tolerance it refines";
    const GeoBox3 box = RegionBox(*text);
    EXPECT_NEAR(box.ymin, 0.0, 1e-6);
    EXPECT_NEAR(box.ymax, 9.770, 0.01);
    EXPECT_NEAR(box.xmax - box.xmin, 7.447, 0.01);
    EXPECT_NEAR(box.ymax, DejaVuUnits(1493, 10), 1e-4) << "metrics are unrounded doubles";
    // Twelve straight sides, merged where the outline runs on in one direction.
    ASSERT_EQ(text->GetRegion().Count(), 1u);
    EXPECT_EQ(text->GetRegion().segments[0].PieceCount(), 12);
}

// O: an outer loop counter-clockwise and the counter clockwise-wound inside it; the text's
// region keeps the hole, so its area is the ring's, not the disc's.
TEST(TTTextOutline, LetterOKeepsItsCounterAsAHole) {
    auto text = MakeText("O", DejaVuSans(10));
    const GGlyph* glyph = text->Glyphs().at(0).get();
    ASSERT_NE(glyph, nullptr);
    const GeoBer& loops = glyph->Region();
    ASSERT_EQ(loops.Count(), 2u);
    EXPECT_EQ(loops.segments[0].Orientation(gUnitZ), 1);
    EXPECT_EQ(loops.segments[1].Orientation(gUnitZ), -1);
    const GeoBer& united = text->GetRegion();
    ASSERT_EQ(united.Count(), 2u);
    int holes = 0;
    for (const GeoSeg& loop : united.segments)
        holes += loop.Orientation(gUnitZ) < 0 ? 1 : 0;
    EXPECT_EQ(holes, 1);
    const double outerOnly = RegionArea(
        GeoBer(united.segments[0].Orientation(gUnitZ) > 0 ? united.segments[0] : united.segments[1]));
    EXPECT_LT(RegionArea(united), 0.6 * outerOnly);
    EXPECT_GT(RegionArea(united), 0.2 * outerOnly);
}

// Every piece of a converted outline is a line or an arc, and the arcs stay within 0.01 mm of
// the quadratic curves of the face: the O's outer loop lies between its box's sides.
TEST(TTTextOutline, CurvesBecomeLinesAndArcsWithinTheTolerance) {
    auto text = MakeText("O", DejaVuSans(10));
    for (const GeoSeg& loop : text->GetRegion().segments)
        for (const GeoSeg& piece : loop.Explode())
            EXPECT_TRUE(piece.IsLine() || piece.IsCircle()) << "curve type " << piece.CurveType();
    const GeoBox3 box = RegionBox(*text);
    EXPECT_NEAR(box.ymax, DejaVuUnits(1520, 10), 0.01);
    EXPECT_NEAR(box.ymin, DejaVuUnits(-29, 10), 0.01);
    EXPECT_NEAR(box.xmax - box.xmin, DejaVuUnits(1497 - 115, 10), 0.01);
}

struct AdvanceCase {
    const char* name;
    const char* text;
    const char* compared; // the characters laid out one by one
    double difference;    // width of `text` minus the widths of the characters one by one
};

// At height 10: "A" advances 1401 units (9.168 mm); the pair (A, V) is kerned by -131 units
// (0.857 mm) and (A, A) by +57 units (0.373 mm). Pairs match on the whole character code: A
// followed by R-cedilla (U+0156, whose low byte is the code of V) is not kerned as A V was when
// only the low bytes were compared.
TEST(TTTextLayout, AdvancesAndKerningPairsAtHeightTen) {
    const GFont font = DejaVuSans(10);
    EXPECT_NEAR(LineWidth("A", font), 9.168, 0.001);
    const AdvanceCase cases[] = {
        {"AV closer by the pair", "AV", "A|V", -0.857},
        {"AA farther by the pair", "AA", "A|A", 0.373},
        {"VA kerned by its own pair", "VA", "V|A", -0.857},
        {"A with R-cedilla has no pair", "A\xC5\x96", "A|\xC5\x96", 0.0},
    };
    for (const AdvanceCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string compared = row.compared;
        const size_t bar = compared.find('|');
        const double apart =
            LineWidth(compared.substr(0, bar), font) + LineWidth(compared.substr(bar + 1), font);
        EXPECT_NEAR(LineWidth(row.text, font) - apart, row.difference, 0.001);
    }
}

// A width factor of 2 doubles every x extent; a slant of 15 degrees moves a point at height y by
// y tan 15 degrees: the H's foot stays, its top right corner moves by 9.770 tan 15.
TEST(TTTextLayout, WidthFactorAndSlantMoveOutlinePoints) {
    const GeoBox3 plain = RegionBox(*MakeText("H", DejaVuSans(10)));
    GFont wide = DejaVuSans(10);
    wide.scalex = 2.0f;
    const GeoBox3 doubled = RegionBox(*MakeText("H", wide));
    EXPECT_NEAR(doubled.xmax - doubled.xmin, 2.0 * (plain.xmax - plain.xmin), 1e-3);
    EXPECT_NEAR(doubled.ymax, plain.ymax, 1e-6);
    EXPECT_NEAR(LineWidth("H", wide), 2.0 * LineWidth("H", DejaVuSans(10)), 1e-3);

    GFont slanted = DejaVuSans(10);
    slanted.slant = 15.0f;
    const GeoBox3 leaning = RegionBox(*MakeText("H", slanted));
    EXPECT_NEAR(leaning.xmin, plain.xmin, 1e-3);
    EXPECT_NEAR(leaning.xmax - plain.xmax, plain.ymax * std::tan(15.0 * std::numbers::pi / 180.0), 0.005);
}

// Two lines at height 3.5: the second line's baseline is 1.5 heights lower.
TEST(TTTextLayout, LineFeedStartsALineOneAndAHalfHeightsLower) {
    auto text = MakeText("AB\nC", DejaVuSans(3.5f));
    EXPECT_EQ(text->LineCount(), 2u);
    ASSERT_EQ(text->Glyphs().size(), 4u);
    EXPECT_EQ(text->Glyphs()[2], nullptr) << "a line feed has no glyph";
    const GGlyph& c = *text->Glyphs()[3];
    EXPECT_FLOAT_EQ(c.lineY, -5.25f);
    EXPECT_NEAR(c.lineX - c.left, 0.0, 1e-6) << "each line starts at the insertion point";
    EXPECT_EQ(text->LineWidths().size(), 2u);
    EXPECT_NEAR(c.y, -5.25, 1e-4);
}

struct AlignCase {
    const char* name;
    int alignh;
    int alignv;
};

// Horizontal alignment moves each line by its own width and sets the box by the widest line;
// vertical alignment puts the top, middle or bottom of the text at the insertion point. The
// reference text has lines of three and one H.
TEST(TTTextLayout, AlignmentMovesEachLineByItsOwnWidth) {
    const auto plain = MakeText("HHH\nH", DejaVuSans(10));
    const double wide = plain->LineWidths()[0];
    const double narrow = plain->LineWidths()[1];
    const double top = plain->Box().ymax;
    const double bottom = plain->Box().ymin;
    ASSERT_GT(wide, 2.5 * narrow);
    const AlignCase cases[] = {
        {"left, baseline", 0, 16}, {"centre, top", 1, 4}, {"right, middle", 2, 8}, {"centre, bottom", 1, 32}};
    for (const AlignCase& row : cases) {
        SCOPED_TRACE(row.name);
        GFont font = DejaVuSans(10);
        font.alignh = row.alignh;
        font.alignv = row.alignv;
        auto text = MakeText("HHH\nH", font);
        const double lineShift = row.alignh == 1 ? 0.5 : row.alignh == 2 ? 1.0 : 0.0;
        EXPECT_NEAR(text->Box().xmin, -lineShift * wide, 1e-4);
        EXPECT_NEAR(text->Box().xmax, (1.0 - lineShift) * wide, 1e-4);
        const GGlyph& second = *text->Glyphs()[4];
        EXPECT_NEAR(second.lineX, plain->Glyphs()[4]->lineX - lineShift * narrow, 1e-4);
        const double shift = row.alignv == 4    ? top
                             : row.alignv == 8  ? (top + bottom) / 2
                             : row.alignv == 32 ? bottom
                                                : 0;
        EXPECT_NEAR(text->Box().ymax, top - shift, 1e-4);
        EXPECT_NEAR(text->Box().ymin, bottom - shift, 1e-4);
        EXPECT_NEAR(RegionBox(*text).ymax, RegionBox(*plain).ymax - shift, 1e-4);
    }
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    uint32_t code;
    size_t length;
};

// Strings are UTF-8 whatever the character-code option says; a byte that starts no valid
// sequence is the single-byte character of an older file (Windows-1252), never dropped.
TEST(TTTextDecoding, Utf8WithSingleByteFallback) {
    const DecodeCase cases[] = {
        {"ASCII", "A", 'A', 1},
        {"a-umlaut in two bytes", "\xC3\xA4", 0xE4, 2},
        {"euro sign in three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"y-diaeresis (255) is a character too", "\xC3\xBF", 0xFF, 2},
        {"lone degree byte", "\xB0", 0xB0, 1},
        {"lone Windows-1252 euro byte", "\x80", 0x20AC, 1},
        {"sequence cut short",
         "\xC3"
         "A",
         0xC3, 1},
    };
    for (const DecodeCase& row : cases) {
        SCOPED_TRACE(row.name);
        size_t position = 0;
        EXPECT_EQ(GTextDecodeCharacter(row.bytes, position), row.code);
        EXPECT_EQ(position, row.length);
    }
}

// C3 A4 is one glyph (a-umlaut) in the slot of its first byte; a lone B0 draws the degree sign,
// the same outline as the two-byte C2 B0.
TEST(TTTextDecoding, GlyphsSitAtTheFirstByteOfTheirCharacter) {
    auto umlaut = MakeText("\xC3\xA4", DejaVuSans(10));
    ASSERT_EQ(umlaut->Glyphs().size(), 2u);
    ASSERT_NE(umlaut->Glyphs()[0], nullptr);
    EXPECT_EQ(umlaut->Glyphs()[1], nullptr);
    EXPECT_EQ(umlaut->GetRegion().Count(), 4u) << "the a, its counter and two dots";

    auto lone = MakeText("\xB0", DejaVuSans(10));
    auto proper = MakeText("\xC2\xB0", DejaVuSans(10));
    ASSERT_GT(lone->GetRegion().Count(), 0u);
    EXPECT_NEAR(RegionArea(lone->GetRegion()), RegionArea(proper->GetRegion()), 1e-9);
}

// A contour of thousands of pieces is kept whole: a star of 1500 spikes read as straight steps
// (turns far above the merge angle) has all 3000 sides and the star's area.
TEST(TTTextOutline, LongContoursAreNeverCut) {
    TTGlyphOutline outline;
    TTContour& star = outline.contours.emplace_back();
    const int spikes = 1500;
    std::vector<GeoVec3> corners;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = std::numbers::pi * i / spikes;
        const double r = i % 2 == 0 ? 1000.0 : 800.0;
        corners.push_back({r * std::cos(a), r * std::sin(a), 0.0});
    }
    star.startX = corners[0].x;
    star.startY = corners[0].y;
    for (size_t i = 1; i <= corners.size(); ++i) {
        TTOutlineStep step;
        step.x1 = corners[i % corners.size()].x;
        step.y1 = corners[i % corners.size()].y;
        star.steps.push_back(step);
    }
    TTOutlineScale scale;
    scale.unit = 1.0;
    scale.xscale = 1.0;
    const GeoBer region = TTOutlineRegion(outline, scale, 0.0);
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_EQ(region.segments[0].PieceCount(), 2 * spikes);
    // The star is 2n triangles of the two radii with the angle pi/n between them.
    const double expected = 2 * spikes * 0.5 * 1000.0 * 800.0 * std::sin(std::numbers::pi / spikes);
    EXPECT_NEAR(RegionArea(region), expected, expected * 1e-6);
}

} // namespace
