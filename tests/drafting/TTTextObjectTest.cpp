// The TrueType text as an object of the model: faces and their substitutes, bold, breaking up
// into letters, scaling and mirroring, the empty text, picking.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/fonts/TTGlyphSource.h"
#include "kernel/GeoGrd.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GSelection.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/SaveTestSupport.h"

namespace {

GeoBox3 RegionBox(const GTTText& text) {
    return text.GetRegion().BoundingBox3();
}

// The name the records store by default resolves through fontconfig's aliases to an installed
// face with the same metrics; a name nobody knows gets a substitute that still draws.
TEST(TTFaceLookup, DefaultNameAndUnknownNamesFindInstalledFaces) {
    const std::shared_ptr<const TTFace> arial = TTFaceFind("Arial", false);
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->FamilyName(), "Liberation Sans");
    const std::shared_ptr<const TTFace> unknown = TTFaceFind("NoSuchFace", false);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->Outline('A').contours.empty());
    const std::shared_ptr<const TTFace> bold = TTFaceFind("DejaVu Sans", true);
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(bold->IsEmboldened()) << "the family has a bold face: " << bold->FilePath();
    EXPECT_NE(bold->FilePath().find("Bold"), std::string::npos);
}

// A file FreeType cannot read passes the choice on to the next one instead of failing.
TEST(TTFaceLookup, RejectedFileGivesTheNextFace) {
    ScratchFolder folder("ttface");
    const std::string broken = folder.File("broken.ttf");
    PutFileBytes(broken, "this is not a font file at all");
    const std::string dejaVu = TTFaceFind("DejaVu Sans", false)->FilePath();
    const std::vector<std::string> files{broken, dejaVu};
    const std::shared_ptr<const TTFace> face = TTFaceOpenFirstUsable(files, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->FilePath(), dejaVu);
    EXPECT_EQ(TTFaceOpenFirstUsable(std::vector<std::string>{broken}, false), nullptr);
}

// Bold without a bold face: the outline is emboldened, one 24th of the em wider and the advance
// grown by as much.
TEST(TTFaceLookup, EmboldenedOutlinesGrowByTheStrength) {
    const std::vector<std::string> files{TTFaceFind("DejaVu Sans", false)->FilePath()};
    const auto plain = TTFaceOpenFirstUsable(files, false);
    const auto heavy = TTFaceOpenFirstUsable(files, true);
    ASSERT_TRUE(plain && heavy);
    EXPECT_TRUE(heavy->IsEmboldened());
    const TTGlyphOutline thin = plain->Outline('l');
    const TTGlyphOutline thick = heavy->Outline('l');
    EXPECT_NEAR((thick.xMax - thick.xMin) - (thin.xMax - thin.xMin), 2048.0 / 24.0, 1.5);
    EXPECT_NEAR(thick.advance - thin.advance, 2048.0 / 24.0, 1.5);
}

// A face named "NoSuchFace" still gives outlines, and the text keeps the name as written.
TEST(TTTextObject, UnknownFaceDrawsInTheSubstituteAndKeepsItsName) {
    GFont font("NoSuchFace");
    font.height = 10;
    auto text = MakeText("Hi", font);
    EXPECT_GE(text->GetRegion().Count(), 3u);
    EXPECT_EQ(text->GetFont()->font, "NoSuchFace");
}

// "A B" breaks up into one area per letter, named after the text and the letter; the space
// gives none.
TEST(TTTextObject, BreakUpMakesOneAreaPerLetter) {
    DraftingModel model;
    auto* text = static_cast<GTTText*>(
        model.AddObject(std::make_unique<GTTText>(DejaVuSans(10), GeoAxesInitIdentity(), "A B", "sign")));
    ASSERT_TRUE(text->BreakUp());
    auto* group = dynamic_cast<GGroup*>(text->LastChild());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "sign");
    ASSERT_EQ(group->ChildCount(), 2);
    const GObject* a = group->FirstChild();
    const GObject* b = a->Next();
    EXPECT_EQ(a->Name(), "sign_A");
    EXPECT_EQ(b->Name(), "sign_B");
    EXPECT_TRUE(a->HasFlag(GOF_RIGID) && a->HasFlag(GOF_UNIT));
    EXPECT_NE(a->GetId(), b->GetId());
    EXPECT_LT(a->GetRegion().BoundingBox3().xmax, b->GetRegion().BoundingBox3().xmin);
}

// Scaling by 2 doubles the height and the spacing, and the glyphs are built again at the new
// size from the outlines converted before (an outline is converted once and scaled for every
// height): the H is twice as high and twice as wide.
TEST(TTTextObject, ScalingRebuildsTheGlyphsAtTheNewSize) {
    GFont font = DejaVuSans(10);
    font.spacex = 1.0f;
    auto text = MakeText("HH", font);
    const GeoBox3 before = RegionBox(*text);
    const uint64_t built = GTTFontOutlineBuildCount();
    text->Scale(gOrigin, 2.0);
    EXPECT_FLOAT_EQ(text->GetFont()->height, 20.0f);
    EXPECT_FLOAT_EQ(text->GetFont()->spacex, 2.0f);
    const GeoBox3 after = RegionBox(*text);
    EXPECT_NEAR(after.ymax - after.ymin, 2.0 * (before.ymax - before.ymin), 1e-3);
    EXPECT_NEAR(after.xmax - after.xmin, 2.0 * (before.xmax - before.xmin), 1e-3);
    EXPECT_EQ(GTTFontOutlineBuildCount(), built) << "no outline is converted again for a new size";
}

// A move shifts the laid-out text as it stands: the region, the handles and the outline box end
// where a text made at the new place has them, and nothing is laid out again.
TEST(TTTextObject, MoveShiftsTheLayoutWithoutLayingItOutAgain) {
    auto text = MakeText("Wg", DejaVuSans(10));
    text->Move({5, -3, 0});
    EXPECT_TRUE(text->TextState() & GText::kLaidOut);
    EXPECT_TRUE(text->TextState() & GText::kGeometryBuilt);
    const auto there = MakeText("Wg", DejaVuSans(10), GeoAxesInitAt({5, -3, 0}));
    const GeoBox3 moved = RegionBox(*text);
    const GeoBox3 made = RegionBox(*there);
    EXPECT_NEAR(moved.xmin, made.xmin, 1e-9);
    EXPECT_NEAR(moved.ymax, made.ymax, 1e-9);
    EXPECT_NEAR(RegionArea(text->GetRegion()), RegionArea(there->GetRegion()), 1e-9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(text->RefPoints()[i].x, there->RefPoints()[i].x, 1e-6) << "handle " << i;
        EXPECT_NEAR(text->RefPoints()[i].y, there->RefPoints()[i].y, 1e-6) << "handle " << i;
    }
    EXPECT_TRUE(text->Outline().ContainsPoint({8, 0, 0}));
    EXPECT_FALSE(text->Outline().ContainsPoint({2, 0, 0}));
}

// A mirrored text is still a valid area: the O keeps one outer loop counter-clockwise and its
// hole clockwise, and the same area.
TEST(TTTextObject, MirroredTextKeepsAValidRegion) {
    auto text = MakeText("O", DejaVuSans(10));
    const double area = RegionArea(text->GetRegion());
    text->Mirror(GeoGrd(GeoVec3{20, 0, 0}, gUnitY));
    EXPECT_TRUE(text->IsMirrored());
    const GeoBer& region = text->GetRegion();
    ASSERT_EQ(region.Count(), 2u);
    int outer = 0;
    for (const GeoSeg& loop : region.segments)
        outer += loop.Orientation(gUnitZ) > 0 ? 1 : 0;
    EXPECT_EQ(outer, 1);
    EXPECT_NEAR(RegionArea(region), area, area * 1e-6);
    EXPECT_GT(RegionBox(*text).xmin, 20.0) << "reflected to the other side of x = 20";
}

// An empty text keeps "." but has no loops and outputs nothing; it is drawn as a marker.
TEST(TTTextObject, EmptyTextHasNoRegionAndNoOutput) {
    auto text = MakeText("", DejaVuSans(10));
    EXPECT_TRUE(text->IsTextEmpty());
    EXPECT_EQ(text->StoredText(), ".");
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(text->GetRegion().Count(), 0u);
    EXPECT_EQ(text->FirstChild(), nullptr);
    CountingDevice output;
    text->Output(output);
    EXPECT_EQ(output.fills, 0);
    EXPECT_EQ(output.pointMarks, 0);
    CountingDevice screen;
    text->Draw(screen);
    EXPECT_EQ(screen.pointMarks, 1);
}

// Setting an equal font keeps the built glyphs; another size drops them.
TEST(TTTextObject, EqualFontKeepsTheGlyphs) {
    auto text = MakeText("Ab", DejaVuSans(10));
    ASSERT_TRUE(text->TextState() & GText::kGlyphsBuilt);
    text->SetFont(DejaVuSans(10));
    EXPECT_TRUE(text->TextState() & GText::kGlyphsBuilt);
    text->SetFont(DejaVuSans(12));
    EXPECT_FALSE(text->TextState() & GText::kGlyphsBuilt);
}

// A window selects the text when it holds the four corners of the text's box, and neither the
// text nor one of its letters' loops when it holds only some of them.
TEST(TTTextObject, WindowSelectsTheWholeTextByItsCorners) {
    DraftingModel model;
    auto* text = static_cast<GTTText*>(
        model.AddObject(std::make_unique<GTTText>(DejaVuSans(10), GeoAxesInitIdentity(), "HH", "t")));
    text->UpdateForOutput();
    const auto selectWith = [&](const GeoVec3& a, const GeoVec3& b) {
        SelectionBox box;
        box.window = GBox2FromCorners(a, b);
        text->SelectInRect(box);
        uint32_t loops = 0;
        for (GObject* loop = text->FirstChild(); loop; loop = loop->Next())
            loops |= loop->SelectionMark();
        return std::make_pair(text->SelectionMark(), loops);
    };
    const auto half = selectWith({-1, -5, 0}, {8, 12, 0});
    EXPECT_EQ(half.first, 0u);
    EXPECT_EQ(half.second, 0u);
    EXPECT_NE(selectWith({-1, -5, 0}, {30, 12, 0}).first, 0u);
}

// A pick inside the outline box hits the text; its insertion point wins as a handle; a pick
// far away hits nothing.
TEST(TTTextObject, PickInsideTheOutlineOrAtAHandle) {
    auto text = MakeText("Hello", DejaVuSans(10));
    const auto pickAt = [&](double x, double y) {
        PickHit record;
        record.filterMask = 0x400000;
        GObject* hit = text->Pick(GeoGrd(GeoVec3{x, y, 10}, -gUnitZ), 0.5, record);
        return std::make_pair(hit, record.hitPoint);
    };
    EXPECT_EQ(pickAt(10, 3).first, text.get());
    const auto handle = pickAt(0.2, 0.1);
    EXPECT_EQ(handle.first, text.get());
    EXPECT_NEAR(handle.second.x, 0.0, 1e-9);
    EXPECT_EQ(pickAt(100, 100).first, nullptr);
}

} // namespace
