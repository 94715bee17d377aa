// Texts laid along curves: reading direction, the other side, detaching when the path is gone,
// centring on a closed path, a second line on a concentric arc, upright glyphs at a fixed angle.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GRoot.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// The model position of the glyph in slot i.
GeoVec3 GlyphAt(GTTText& text, size_t i) {
    text.LayoutLines();
    const GGlyph* glyph = text.Glyphs().at(i).get();
    EXPECT_NE(glyph, nullptr);
    return glyph ? text.GlyphModelFrame(*glyph).origin : gUndefinedPoint;
}

// A text in the model, attached to the object.
GTTText* AttachedText(DraftingModel& model, GObject* path, std::string_view string, const GFont& font,
                      const GeoVec3& at) {
    auto* text = static_cast<GTTText*>(
        model.AddObject(std::make_unique<GTTText>(font, GeoAxesInitAt(at), string, "onpath")));
    text->AttachToPath(path);
    text->AttachToSegment(path->GetContour());
    return text;
}

// A line drawn from right to left: the text still reads from left to right (A left of B, both
// upright); asked to run on the other side, it follows the line's own direction.
TEST(TTTextPath, TextOnALineDrawnRightToLeftReadsLeftToRight) {
    DraftingModel model;
    GObject* line = model.AddObject(std::make_unique<GLine>(GeoVec3{100, 0, 0}, GeoVec3{0, 0, 0}, "line"));
    GTTText* text = AttachedText(model, line, "AB", DejaVuSans(10), {30, 0, 0});
    ASSERT_TRUE(text->IsCurved());
    EXPECT_EQ(text->CurveId(), line->GetId());
    ASSERT_EQ(text->Children().ChildCount(), 1);
    EXPECT_NE(dynamic_cast<GLink*>(text->Children().FirstChild()), nullptr) << "the path is held by a link";
    const GeoVec3 a = GlyphAt(*text, 0);
    const GeoVec3 b = GlyphAt(*text, 1);
    EXPECT_LT(a.x, b.x);
    EXPECT_NEAR(a.y, 0.0, 1e-6);
    EXPECT_NEAR(text->GlyphModelFrame(*text->Glyphs()[0]).xAxis.x, 1.0, 1e-9) << "the glyph stands upright";

    text->SetInvers(true);
    const GeoVec3 aInvers = GlyphAt(*text, 0);
    const GeoVec3 bInvers = GlyphAt(*text, 1);
    EXPECT_GT(aInvers.x, bInvers.x);
    EXPECT_NEAR(text->GlyphModelFrame(*text->Glyphs()[0]).xAxis.x, -1.0, 1e-9);
}

// The path deleted and the model regenerated: the text leaves it, keeping the direction it had
// along it (up the line, 90 degrees) and its place.
TEST(TTTextPath, DeletedPathDetachesAtTheLastDirection) {
    DraftingModel model;
    GObject* line = model.AddObject(std::make_unique<GLine>(GeoVec3{5, 0, 0}, GeoVec3{5, 50, 0}, "line"));
    GTTText* text = AttachedText(model, line, "Up", DejaVuSans(5), {5, 10, 0});
    model.RegenerateAll();
    ASSERT_TRUE(text->IsCurved()) << "the regeneration keeps a text whose path is there";
    ASSERT_TRUE(model.RemoveObject(line));
    model.RegenerateAll();
    EXPECT_FALSE(text->IsCurved());
    EXPECT_EQ(text->CurveId(), 0u);
    EXPECT_FALSE(text->PathSegment().IsValid());
    EXPECT_NEAR(text->GetAngle(), std::numbers::pi / 2.0, 1e-9);
    EXPECT_VEC_NEAR(text->Frame().origin, (GeoVec3{5, 10, 0}), 1e-12);
    const GeoVec3 first = GlyphAt(*text, 0);
    const GeoVec3 second = GlyphAt(*text, 1);
    EXPECT_NEAR(first.x, second.x, 1e-6) << "the detached text still runs up";
    EXPECT_LT(first.y, second.y);
}

// A centred text on a closed circle stands half the circumference away from the insertion
// point: on a circle of radius 20 about the origin, entered at (20, 0), it is centred on (-20, 0).
TEST(TTTextPath, CentredTextOnACircleStandsOppositeTheInsertionPoint) {
    DraftingModel model;
    GObject* circle = model.AddObject(std::make_unique<GArc>(GeoSegMakeCircleXY(0, 0, 20), "circle"));
    GFont font = DejaVuSans(5);
    font.alignh = 1;
    GTTText* text = AttachedText(model, circle, "HH", font, {20, 0, 0});
    const GeoVec3 first = GlyphAt(*text, 0);
    const GeoVec3 second = GlyphAt(*text, 1);
    const GeoVec3 middle = (first + second) * 0.5;
    EXPECT_NEAR(GeoVec3Length(first), 20.0, 1e-3) << "glyphs sit on the circle";
    EXPECT_NEAR(GeoVec3Length(second), 20.0, 1e-3);
    EXPECT_NEAR(std::atan2(middle.y, middle.x), std::numbers::pi, 1e-3) << middle.x << ", " << middle.y;
    EXPECT_LT(middle.x, -19.0);
}

// Two lines along an arc: the second follows the concentric arc through its baseline point, 1.5
// heights nearer to the centre.
TEST(TTTextPath, SecondLineFollowsTheConcentricArc) {
    DraftingModel model;
    GObject* arc = model.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 50, 0.2, 2.9), "arc"));
    GTTText* text = AttachedText(model, arc, "AB\nCD", DejaVuSans(4), {0, 50, 0});
    for (size_t slot : {0u, 1u})
        EXPECT_NEAR(GeoVec3Length(GlyphAt(*text, slot)), 50.0, 1e-3) << "slot " << slot;
    for (size_t slot : {3u, 4u})
        EXPECT_NEAR(GeoVec3Length(GlyphAt(*text, slot)), 50.0 - 6.0, 1e-3) << "slot " << slot;
}

// With a fixed angle of 0 every glyph along a curve stays upright and stands where the vertical
// through its x meets the curve.
TEST(TTTextPath, FixedAngleKeepsGlyphsUprightOnTheCurve) {
    DraftingModel model;
    GObject* arc = model.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 50, 0.3, 2.8), "arc"));
    GFont font = DejaVuSans(5);
    font.tangle = 0.0f;
    GTTText* text = AttachedText(model, arc, "ABC", font, {0, 50, 0});
    for (size_t slot : {0u, 1u, 2u}) {
        SCOPED_TRACE(slot);
        text->LayoutLines();
        EXPECT_FLOAT_EQ(text->Glyphs()[slot]->angle, 0.0f);
        const GeoVec3 at = GlyphAt(*text, slot);
        EXPECT_NEAR(GeoVec3Length(at), 50.0, 1e-3);
        EXPECT_NEAR(text->GlyphModelFrame(*text->Glyphs()[slot]).xAxis.x, 1.0, 1e-9);
    }
}

// Dragging the insertion point off every curve brings the text back to the path, piece and angle
// it had when the drag began.
TEST(TTTextPath, DragOffEveryCurveReturnsToThePathItBeganOn) {
    DraftingModel model;
    GObject* line = model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, "line"));
    GObject* other = model.AddObject(std::make_unique<GLine>(GeoVec3{0, 40, 0}, GeoVec3{0, 90, 0}, "other"));
    GTTText* text = AttachedText(model, line, "Go", DejaVuSans(5), {20, 0, 0});
    text->BeginDrag({20, 0, 0});
    ASSERT_TRUE(text->TextState() & GText::kDragging);
    text->Drag({0, 60, 0}, other);
    EXPECT_EQ(text->CurveId(), other->GetId());
    text->Drag({60, 60, 0}, nullptr);
    EXPECT_EQ(text->CurveId(), line->GetId());
    EXPECT_TRUE(text->PathSegment().Equals(line->GetContour()));
    EXPECT_TRUE(text->IsCurved());
    text->EndDrag();
    EXPECT_FALSE(text->TextState() & GText::kDragging);
}

} // namespace
