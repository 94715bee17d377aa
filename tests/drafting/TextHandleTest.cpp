// What both text kinds do as model objects beyond layout: the handle drag of the insertion point
// along the curve under the cursor, objects appended to the text, the plane test, the box of a
// text bent along an arc, the ring around the insertion point, and a single-stroke text turned
// into a TrueType text.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/text/GVText.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "tests/drafting/TextTestSupport.h"

namespace {

// Each test runs for both kinds of text, made by the same maker.
struct TextKind {
    const char* name;
    std::unique_ptr<GObject> (*make)(const GeoVec3& at, std::string_view string);
};

GText& TextPart(GObject& object) {
    return *dynamic_cast<GText*>(&object);
}

const TextKind kKinds[] = {
    {"TrueType",
     [](const GeoVec3& at, std::string_view string) -> std::unique_ptr<GObject> {
         return std::make_unique<GTTText>(DejaVuSans(5), GeoAxesInitAt(at), string, "tt");
     }},
    {"single-stroke",
     [](const GeoVec3& at, std::string_view string) -> std::unique_ptr<GObject> {
         GFont font("Standard");
         font.height = 5.0f;
         return std::make_unique<GVText>(font, GeoAxesInitAt(at), string, "stroke");
     }},
};

// A text of the kind in the model at the point, attached to the path object.
GObject* TextOnPath(DraftingModel& model, const TextKind& kind, GObject* path, const GeoVec3& at,
                    std::string_view string) {
    GObject* object = model.AddObject(kind.make(at, string));
    TextPart(*object).AttachToPath(path);
    TextPart(*object).AttachToSegment(path->GetContour());
    return object;
}

// The drag of the insertion point: the text goes onto the curve the cursor snaps to, and back to
// the path it began on when the cursor leaves every curve; releasing the handle ends the drag.
TEST(TextHandle, TrackHandleDragsTheTextFromCurveToCurve) {
    for (const TextKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        DraftingModel model;
        GObject* line =
            model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, "line"));
        GObject* other =
            model.AddObject(std::make_unique<GLine>(GeoVec3{0, 40, 0}, GeoVec3{0, 90, 0}, "other"));
        GObject* object = TextOnPath(model, kind, line, {20, 0, 0}, "Go");
        GText& text = TextPart(*object);
        text.LayoutLines();

        GEditGuideContext guides;
        guides.object = object;
        guides.inputPoint = {20, 0, 0};
        object->BuildGuides(guides);
        ASSERT_TRUE(text.TextState() & GText::kDragging);

        GHandleDrag drag;
        drag.inputPoint = {0, 60, 0};
        drag.snapped = other;
        object->TrackHandle(drag);
        EXPECT_EQ(text.CurveId(), other->GetId()) << "onto the curve under the cursor";
        EXPECT_TRUE(text.PathSegment().Equals(other->GetContour()));

        drag.inputPoint = {60, 60, 0};
        drag.snapped = nullptr;
        object->TrackHandle(drag);
        EXPECT_EQ(text.CurveId(), line->GetId()) << "back to the path the drag began on";
        EXPECT_TRUE(text.PathSegment().Equals(line->GetContour()));

        object->ApplyHandle(drag);
        EXPECT_FALSE(text.TextState() & GText::kDragging);
    }
}

// An object appended to a text becomes its last child; a curved text whose link to its path is
// gone takes the appended curve as its path.
TEST(TextHandle, AppendedChildIsLastAndACurvedTextFollowsIt) {
    for (const TextKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        DraftingModel model;
        GObject* line =
            model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, "line"));
        GObject* object = TextOnPath(model, kind, line, {20, 0, 0}, "Go");
        GText& text = TextPart(*object);
        ASSERT_TRUE(text.IsCurved());
        text.Children().DeleteAll();

        auto rising = std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{0, 100, 0}, "rising");
        GObject* risingSeen = rising.get();
        text.AppendChild(std::move(rising));
        auto point = std::make_unique<GPoint>(GeoVec3{5, 5, 0}, "mark");
        GObject* pointSeen = point.get();
        text.AppendChild(std::move(point));

        EXPECT_EQ(text.Children().FirstChild(), risingSeen);
        EXPECT_EQ(text.Children().LastChild(), pointSeen);
        EXPECT_EQ(risingSeen->Parent(), &text.Children());
        EXPECT_EQ(text.Children().Parent(), object) << "the text object owns its children";
        EXPECT_TRUE(text.PathSegment().Equals(risingSeen->GetContour())) << "the appended curve is the path";
        EXPECT_NEAR(std::fabs(text.Frame().xAxis.y), 1.0, 1e-9) << "turned to the vertical line";
    }
}

TEST(TextHandle, FlatInThePlaneOfItsInsertionPointAndNormal) {
    struct Case {
        const char* name;
        GeoPlane plane;
        bool mirrored;
        bool flat;
    };
    const Case cases[] = {
        {"its own plane", GeoPlaneFromPointNormal({0, 0, 2}, gUnitZ), false, true},
        {"mirrored, normal down", GeoPlaneFromPointNormal({7, -3, 2}, gUnitZ), true, true},
        {"parallel plane above", GeoPlaneFromPointNormal({0, 0, 2.5}, gUnitZ), false, false},
        {"crossing plane through the insertion point", GeoPlaneFromPointNormal({3, 4, 2}, gUnitX), false,
         false},
    };
    for (const TextKind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            std::unique_ptr<GObject> object = kind.make({3, 4, 2}, "Flat");
            TextPart(*object).SetMirrored(c.mirrored);
            EXPECT_EQ(object->IsFlatIn(c.plane), c.flat);
        }
    }
}

// Along an arc bowed upwards the text's outline rises between its ends above every reference
// point; the box takes samples along the outline, so it reaches the outline's top. (The
// single-stroke text's box was the empty cached one: a plain object stores its box itself.)
TEST(TextHandle, BoxOfATextAlongAnArcCoversItsOutline) {
    for (const TextKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        DraftingModel model;
        GObject* arc = model.AddObject(
            std::make_unique<GArc>(GeoSegMakeArc3P({0, 0, 0}, {50, 20, 0}, {100, 0, 0}), "bow"));
        GObject* object = TextOnPath(model, kind, arc, {8, 3, 0}, "Along the bow of an arc");
        GText& text = TextPart(*object);
        text.LayoutLines();
        ASSERT_GT(text.Outline().Count(), 0u);

        double refTop = -1e9;
        for (const GeoVec3& point : text.RefPoints())
            refTop = std::max(refTop, point.y);
        double outlineTop = -1e9;
        for (const GeoVec3& point : text.Outline().segments[0].Flattened(8, 0.001))
            outlineTop = std::max(outlineTop, point.y);
        ASSERT_GT(outlineTop, refTop + 3.0) << "the fixture must bend the outline above its corners";

        const GBox2 box = object->GetBoxIn(GeoAxesInitIdentity());
        EXPECT_GT(box.ymax, outlineTop - 0.3);
        EXPECT_LT(box.ymax, outlineTop + 1e-3);
        EXPECT_EQ(object->GetCachedBox().ymax, box.ymax) << "the box is kept";
    }
}

// Records the circles it is asked to draw.
class CircleDevice : public CountingDevice {
public:
    std::vector<GeoSeg> circles;
    void DrawSegment(const GeoSeg& segment) override {
        if (segment.IsClosed() && std::isfinite(segment.Radius()) && GeoVec3IsValid(segment.Center()))
            circles.push_back(segment);
        CountingDevice::DrawSegment(segment);
    }
};

// A selected text rings its insertion point (the handle of the drag) with a circle of 0.8 mark
// units; without a mark unit there is no ring.
TEST(TextHandle, GuidesRingTheInsertionPoint) {
    for (const TextKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<GObject> object = kind.make({12, 7, 0}, "Ring");
        GText& text = TextPart(*object);
        text.LayoutLines();
        for (const double markUnit : {2.5, 0.0}) {
            CircleDevice device;
            device.SetMarkUnit(markUnit);
            text.DrawGuides(device);
            const auto ring =
                std::find_if(device.circles.begin(), device.circles.end(), [](const GeoSeg& circle) {
                    return GeoVec3Distance(circle.Center(), GeoVec3{12, 7, 0}) < 1e-9;
                });
            if (markUnit == 0.0) {
                EXPECT_EQ(ring, device.circles.end());
                continue;
            }
            ASSERT_NE(ring, device.circles.end()) << "a circle about the insertion point";
            EXPECT_NEAR(ring->Radius(), 0.8 * markUnit, 1e-9);
        }
    }
}

// The property dialog's turn of a single-stroke text into a TrueType text: placement, string and
// the font's values stay, the face is the default one; name, pen, layer and children come along;
// the new text has a region.
TEST(TextHandle, SingleStrokeTextTurnsIntoTheDefaultFace) {
    GFont values("Standard");
    values.height = 6.0f;
    values.scalex = 1.25f;
    values.spacex = 0.5f;
    values.linespace = 1.5f;
    values.slant = 10.0f;
    values.alignh = 1;
    values.alignv = 8;
    GVText stroke(values, GeoAxesFromAngle({1, 2, 0}, 0.5), "Hi", "label");
    GPen pen = stroke.Pen();
    pen.SetLineType(3);
    stroke.SetPen(pen);
    stroke.SetLayer(4);
    stroke.AppendChild(std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "kept"));

    GTTText converted(stroke);
    GFont expected = values;
    expected.font = GTTTextDefaultFontName();
    EXPECT_TRUE(converted.GetFont()->Equals(expected));
    EXPECT_NE(dynamic_cast<const GTTFont*>(converted.GetFont()), nullptr);
    EXPECT_EQ(converted.GetText(), "Hi");
    EXPECT_EQ(converted.Name(), "label");
    EXPECT_EQ(converted.Pen().LineType(), 3);
    EXPECT_EQ(converted.Layer(), 4);
    EXPECT_NEAR(GeoVec3Distance(converted.Frame().origin, {1, 2, 0}), 0.0, 1e-12);
    EXPECT_NEAR(converted.GetAngle(), 0.5, 1e-12);
    ASSERT_NE(converted.Children().FirstChild(), nullptr);
    EXPECT_EQ(converted.Children().FirstChild()->Name(), "kept");
    EXPECT_EQ(converted.Children().Parent(), &converted);
    converted.UpdateForOutput();
    EXPECT_GT(RegionArea(converted.GetRegion()), 0.0);
}

} // namespace
