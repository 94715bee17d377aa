// TrueType outlines do not depend on the text height but through a scale: a glyph converted once
// in the face's units serves every height, and a height beyond what the drawing can show is
// clamped, with the read saying so.
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GRoot.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

// The pieces of every loop of a glyph region, in order, taken at the refined tolerance glyphs
// are built at (the pieces of a letter a thousandth of a millimetre high are shorter than the
// common tolerance).
std::vector<GeoSeg> Pieces(const GeoBer& region) {
    const GeoToleranceScope fine(gTolerance * 0.01);
    std::vector<GeoSeg> pieces;
    for (const GeoSeg& loop : region.segments)
        for (GeoSeg& piece : loop.Explode())
            pieces.push_back(std::move(piece));
    return pieces;
}

void ExpectScaledPoint(const GeoVec3& actual, const GeoVec3& unitPoint, double factor, double tolerance,
                       const char* what) {
    EXPECT_NEAR(actual.x, unitPoint.x * factor, tolerance) << what;
    EXPECT_NEAR(actual.y, unitPoint.y * factor, tolerance) << what;
}

// Every piece of the glyph at height h is the piece at height 1 scaled by h about the glyph's
// reference point: the same kind, ends, and for an arc centre and radius, to a relative 1e-9 (the
// conversion is one, only the scale differs).
void ExpectRegionScaled(const GeoBer& actual, const GeoBer& unitRegion, double factor) {
    const std::vector<GeoSeg> pieces = Pieces(actual);
    const std::vector<GeoSeg> unitPieces = Pieces(unitRegion);
    ASSERT_EQ(pieces.size(), unitPieces.size());
    const double tolerance = 1e-9 * factor;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        ASSERT_EQ(pieces[i].IsLine(), unitPieces[i].IsLine());
        ExpectScaledPoint(pieces[i].StartPoint(), unitPieces[i].StartPoint(), factor, tolerance, "start");
        ExpectScaledPoint(pieces[i].EndPoint(), unitPieces[i].EndPoint(), factor, tolerance, "end");
        if (pieces[i].IsCircle()) {
            ExpectScaledPoint(pieces[i].Center(), unitPieces[i].Center(), factor, tolerance, "centre");
            EXPECT_NEAR(pieces[i].Radius(), unitPieces[i].Radius() * factor, tolerance);
        }
    }
}

struct HeightCase {
    const char* name;
    float height;
    double expectedHeight; // after the clamp
};

// The glyphs of curved letters (bowls, a tail, a hole) at heights far apart, against height 1;
// 9e7 mm is clamped to the limit and then is that limit's scaling.
TEST(TTTextScale, OutlineAtAnyHeightIsTheOutlineAtHeightOneScaled) {
    const std::string letters = "gS@8";
    const auto unitText = MakeText(letters, DejaVuSans(1.0f));
    const HeightCase cases[] = {
        {"a thousandth of a millimetre", 1e-3f, 1e-3f},
        {"a common height", 5.0f, 5.0},
        {"a lost decimal point, clamped", 9e7f, TTTextHeightLimit()},
    };
    for (const HeightCase& row : cases) {
        SCOPED_TRACE(row.name);
        const auto text = MakeText(letters, DejaVuSans(row.height));
        EXPECT_FLOAT_EQ(text->GetFont()->height, static_cast<float>(row.expectedHeight));
        ASSERT_EQ(text->Glyphs().size(), unitText->Glyphs().size());
        for (size_t i = 0; i < letters.size(); ++i) {
            SCOPED_TRACE(std::string("letter ") + letters[i]);
            ASSERT_TRUE(text->Glyphs()[i] && unitText->Glyphs()[i]);
            ASSERT_GT(unitText->Glyphs()[i]->Region().Count(), 0u);
            ExpectRegionScaled(text->Glyphs()[i]->Region(), unitText->Glyphs()[i]->Region(),
                               static_cast<float>(row.expectedHeight));
            EXPECT_NEAR(text->Glyphs()[i]->right, unitText->Glyphs()[i]->right * row.expectedHeight,
                        1e-6 * row.expectedHeight);
        }
    }
}

// The outline keeps to its curves at a common height: the O's extremes at height 10 lie within
// a thousandth of a millimetre of the face's (1520 and -29 units, black box 115 .. 1497).
TEST(TTTextScale, OutlineKeepsToTheFaceWithinAThousandthAtHeightTen) {
    const GeoBox3 box = MakeText("O", DejaVuSans(10))->GetRegion().BoundingBox3();
    EXPECT_NEAR(box.ymax, DejaVuUnits(1520, 10), 1e-3);
    EXPECT_NEAR(box.ymin, DejaVuUnits(-29, 10), 1e-3);
    EXPECT_NEAR(box.xmax - box.xmin, DejaVuUnits(1497 - 115, 10), 1e-3);
}

// A text laid out at a second height converts no outline again: the glyphs are the first
// height's scaled.
TEST(TTTextScale, SecondHeightConvertsNoOutline) {
    MakeText("Quillmar", DejaVuSans(3.0f));
    const uint64_t built = GTTFontOutlineBuildCount();
    const auto tall = MakeText("Quillmar", DejaVuSans(700.0f));
    EXPECT_EQ(GTTFontOutlineBuildCount(), built);
    EXPECT_GT(tall->GetRegion().Count(), 0u);
}

struct ClampCase {
    const char* name;
    float height;
    bool clamped;
};

TEST(TTTextScale, HeightClampKeepsHeightsWithinTheLimitAndNamesTheOthers) {
    const double limit = TTTextHeightLimit();
    const ClampCase cases[] = {
        {"common", 3.5f, false},
        {"just at the limit", static_cast<float>(limit), false},
        {"a lost decimal point", 9e7f, true},
        {"infinite", INFINITY, true},
        {"not a number", NAN, true},
    };
    for (const ClampCase& row : cases) {
        SCOPED_TRACE(row.name);
        float height = row.height;
        const std::string message = TTTextHeightClamp(height);
        EXPECT_EQ(!message.empty(), row.clamped) << message;
        if (row.clamped)
            EXPECT_FLOAT_EQ(height, static_cast<float>(limit));
        else
            EXPECT_EQ(height, row.height);
    }
}

// A document whose text has the height 9e7 (a lost decimal point) reads with the height clamped
// and the read names the clamp; the text is laid out at the limit.
TEST(TTTextScale, DocumentWithAnExcessiveHeightReadsClampedAndSaysSo) {
    DraftingModel written;
    written.AddObject(std::make_unique<GTTText>(DejaVuSans(10), GeoAxesInitAt({0, 0, 0}), "Hi", "tall"));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text =
        std::regex_replace(file.Contents(), std::regex("height 10\\.000"), "height 90000000.000");
    ASSERT_NE(text.find("height 90000000.000"), std::string::npos) << text;

    DraftingModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    ASSERT_TRUE(result.read);
    bool named = false;
    for (const std::string& problem : result.Problems())
        named = named || problem.find("text height") != std::string::npos;
    EXPECT_TRUE(named) << "the read reports the clamp";
    const std::vector<GTTText*> texts = FindObjectsOf<GTTText>(read.LiveRoot());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0]->GetFont()->height, static_cast<float>(TTTextHeightLimit()));
    texts[0]->UpdateForOutput();
    const GeoBox3 box = texts[0]->GetRegion().BoundingBox3();
    EXPECT_LT(box.ymax - box.ymin, TTTextHeightLimit() * 1.6);
    EXPECT_GT(box.ymax - box.ymin, TTTextHeightLimit() * 0.5);
}

} // namespace
