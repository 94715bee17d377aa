// Scale, mirror, linear and rotary pattern operators on a 10 x 10 square, and the extract with
// its loop flag, its placement, its indifference to mirroring and scaling, and re-binding.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/RecordTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"

namespace {

// Evaluates the copying and transforming operators on small squares and measures box, area and
// loop count. Scale, mirror and the patterns own their operands: the area first, then a point or
// line that gives the centre, the axis or the step, such as the point made here. The extract
// differs: it names its source by id, so it needs a model, and its tests start from ExtractModel
// and pass that model to Regenerate.
std::unique_ptr<GObject> PointAt(double x, double y) {
    return std::make_unique<GPoint>(GeoVec3{x, y, 0}, "point");
}

TEST(ScaleOperator, RatioTwoAboutACornerKeepsThatCorner) {
    auto scale = std::make_unique<GOpScale>("scale");
    scale->SetRatio(2);
    scale = MakeOperator(std::move(scale), RectArea(0, 0, 10, 10), PointAt(10, 10));
    ASSERT_FALSE(scale->IsStale());
    // The centre (10, 10) stays and the far corner doubles its distance, from (0, 0) to (-10,
    // -10). The area grows by the ratio squared, from 100 to 400.
    ExpectBox(scale->GetRegion(), -10, -10, 10, 10);
    EXPECT_NEAR(RegionAreaOf(scale->GetRegion()), 400, 1e-6);
}

TEST(MirrorOperator, CopyAboutAnEdgeGivesTheDoubleRectangleWithoutOnlyTheImage) {
    struct Case {
        bool copy;
        double x0;
        double area;
    };
    // The axis x = 10 is the right edge of the square, so the image covers 10 to 20. With the copy
    // kept, the two share that edge and must merge into one loop of area 200; without it just the
    // image remains.
    const Case cases[] = {{true, 0, 200}, {false, 10, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        auto mirror = std::make_unique<GOpMirror>("mirror");
        mirror->SetKeepsCopy(c.copy);
        mirror = MakeOperator(std::move(mirror), RectArea(0, 0, 10, 10),
                              std::unique_ptr<GObject>(
                                  std::make_unique<GCenter>(GeoVec3{10, -5, 0}, GeoVec3{10, 15, 0}, "axis")));
        ASSERT_FALSE(mirror->IsStale());
        EXPECT_EQ(OuterLoops(mirror->GetRegion()), 1);
        ExpectBox(mirror->GetRegion(), c.x0, 0, 20, 10);
        EXPECT_NEAR(RegionAreaOf(mirror->GetRegion()), c.area, 1e-6);
    }
}

// Without a centre line, or with one of no length, there is no mirror plane: the evaluation
// fails and keeps the previous result instead of writing points computed from a zero normal.
TEST(MirrorOperator, NoUsableLineIsAFailedEvaluation) {
    // A good evaluation comes first, so that there is a result, 0 to 20 in x, which the failing
    // one can be seen to keep.
    auto mirror = MakeOperator(
        std::make_unique<GOpMirror>("mirror"), RectArea(0, 0, 10, 10),
        std::unique_ptr<GObject>(std::make_unique<GCenter>(GeoVec3{10, 0, 0}, GeoVec3{10, 10, 0}, "axis")));
    ASSERT_FALSE(mirror->IsStale());
    GObject* axis = mirror->Operands().LastChild();
    // Start and end coincide, so the line gives no direction. The operator is then marked as
    // modified by hand to have Regenerate evaluate it again.
    axis->SetContour(GeoSegMakeLine({3, 3, 0}, {3, 3, 0}));
    mirror->SetModified(true);
    mirror->Regenerate(nullptr);
    EXPECT_TRUE(mirror->IsStale());
    ExpectBox(mirror->GetRegion(), 0, 0, 20, 10);

    auto lineless = MakeOperator(std::make_unique<GOpMirror>("mirror"), RectArea(0, 0, 10, 10));
    EXPECT_TRUE(lineless->IsStale());
    const GeoBox3 box = lineless->GetRegion().BoundingBox3();
    // This operator never had a good result to keep, so the test asks just for finite numbers.
    EXPECT_TRUE(std::isfinite(box.xmin) && std::isfinite(box.xmax));
}

TEST(LinearPattern, CopiesApartOrMergedByTheStep) {
    struct Case {
        double step;
        int loops;
        double xmax;
        double area;
    };
    // The count is of copies besides the original, so 3 gives four squares. At step 15 they stay
    // apart and the last ends at 3 * 15 + 10 = 55. At step 5 they overlap and merge into one strip
    // of 25 x 10 = 250.
    const Case cases[] = {{15, 4, 55, 400}, {5, 1, 25, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto pattern = std::make_unique<GOpLinPatt>("pattern");
        pattern->SetCount(3);
        pattern = MakeOperator(std::move(pattern), RectArea(0, 0, 10, 10),
                               std::unique_ptr<GObject>(std::make_unique<GLine>(
                                   GeoVec3{0, -5, 0}, GeoVec3{c.step, -5, 0}, "step")));
        ASSERT_FALSE(pattern->IsStale());
        EXPECT_EQ(OuterLoops(pattern->GetRegion()), c.loops);
        ExpectBox(pattern->GetRegion(), 0, 0, c.xmax, 10);
        EXPECT_NEAR(RegionAreaOf(pattern->GetRegion()), c.area, 1e-6);
        EXPECT_NEAR(pattern->Step().x, c.step, 1e-12) << "the step is read from the line";
    }
}

TEST(LinearPattern, SettingTheStepRedrawsTheLine) {
    auto pattern = MakeOperator(
        std::make_unique<GOpLinPatt>("pattern"), RectArea(0, 0, 10, 10),
        std::unique_ptr<GObject>(std::make_unique<GLine>(GeoVec3{0, -5, 0}, GeoVec3{15, -5, 0}, "step")));
    // The line keeps its start at (0, -5), so the step (0, 12) puts its end at (0, 7).
    pattern->SetStep({0, 12, 0});
    const GeoSeg& line = pattern->Operands().LastChild()->GetContour();
    EXPECT_NEAR(line.EndPoint().x, 0, 1e-9);
    EXPECT_NEAR(line.EndPoint().y, 7, 1e-9);
}

TEST(RotaryPattern, CopiesAboutTheCentre) {
    struct Case {
        uint32_t count;
        int loops;
    };
    // Five copies at 60 degrees plus the original make six squares round the centre; the last
    // stands at 300 degrees, so none falls on the original. A count of 0 leaves the original
    // alone.
    const Case cases[] = {{5, 6}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto pattern = std::make_unique<GOpRotPatt>("pattern");
        pattern->SetCount(c.count);
        pattern->SetAngle(std::numbers::pi / 3);
        pattern = MakeOperator(std::move(pattern), RectArea(20, -2, 24, 2), PointAt(0, 0));
        ASSERT_FALSE(pattern->IsStale());
        EXPECT_EQ(OuterLoops(pattern->GetRegion()), c.loops);
        EXPECT_NEAR(RegionAreaOf(pattern->GetRegion()), 16.0 * c.loops, 1e-6);
    }
}

// A 40 x 40 plate with a 10 x 10 hole, and a second square further on.
struct ExtractModel {
    ShapesModel model;
    GObject* plate = nullptr;
    GObject* other = nullptr;
    GOpExtract* extract = nullptr;

    ExtractModel() {
        GeoBer region(GeoSegMakeRectangle({0, 0, 0}, {40, 40, 0}));
        region.segments.push_back(GeoSegMakeRectangle({15, 15, 0}, {25, 25, 0}).Reverse());
        plate = model.AddObject(std::make_unique<GArea>(region, "plate"));
        other = model.AddObject(RectArea(100, 0, 110, 10));
        // The point is 1 away from the hole's left side at x = 15 and 14 away from the plate's
        // edge, so the hole is the loop that gets extracted.
        GObject* point = model.AddObject(PointAt(14, 20));
        extract = static_cast<GOpExtract*>(
            model.AddObject(std::make_unique<GOpExtract>(plate->GetId(), point, "->plate")));
        extract->SetModified(true);
        // The model is needed here, since the extract holds just the id of its source.
        extract->Regenerate(&model);
    }
};

TEST(ExtractOperator, LoopNearAHoleBecomesAnOuterContour) {
    ExtractModel m;
    const GeoBer& region = m.extract->GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    // In the plate the hole runs clockwise; as a contour of its own it has to be turned round.
    EXPECT_GT(region.SegmentAt(0).Orientation(gUnitZ), 0) << "counter-clockwise";
    ExpectBox(region, 15, 15, 25, 25);
    ASSERT_NE(m.extract->ReferencePoint(), nullptr);
    EXPECT_NEAR(m.extract->ReferencePoint()->GetPoint().x, 15, 1e-9) << "the point snaps onto the hole";

    // Neither call may change the extract, whose shape comes from its source.
    m.extract->Mirror(GeoGrd({0, 0, 0}, {1, 0, 0}));
    m.extract->Scale({0, 0, 0}, 3);
    ExpectBox(m.extract->GetRegion(), 15, 15, 25, 25);
}

TEST(ExtractOperator, MovedExtractKeepsTheShapeAtItsPlacement) {
    ExtractModel m;
    m.extract->Move({50, 0, 0});
    EXPECT_TRUE(m.extract->IsPlaced());
    m.plate->SetModified(true);
    // The plate's change does not need to reach the extract until this call, which compares it
    // with its source and marks it stale.
    m.extract->PropagateModified();
    EXPECT_TRUE(m.extract->IsStale()) << "a changed source marks its extract";
    m.extract->Regenerate(&m.model);
    // The hole is taken from the plate again at 15 to 25 and then placed with the move of 50.
    ExpectBox(m.extract->GetRegion(), 65, 15, 75, 25);
    EXPECT_NEAR(m.extract->ReferencePoint()->GetPoint().x, 15, 1e-9)
        << "the reference point stays on the source";
}

// An extract turned about a point keeps its turn when it is evaluated again, and through a save
// and a read: also when the point is its own reference point, where the placement's origin stays
// on the source and only the axes tell that it was turned. The turn is neither dropped nor
// applied twice.
TEST(ExtractOperator, TurnedExtractKeepsItsTurnWhenEvaluatedAgain) {
    constexpr double kPi = std::numbers::pi;
    struct Case {
        const char* what;
        GeoVec3 centre;
        double angle;
    };
    // The first two rows turn about (15, 20), where the reference point has snapped. The quarter
    // turn about the hole's centre maps the square onto itself, so there the outline cannot show a
    // lost turn and IsPlaced has to.
    const Case cases[] = {
        {"quarter turn about the reference point", {15, 20, 0}, kPi / 2},
        {"30 degrees about the reference point", {15, 20, 0}, kPi / 6},
        {"quarter turn about the hole's centre", {20, 20, 0}, kPi / 2},
        {"quarter turn about the origin", {0, 0, 0}, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtractModel m;
        m.extract->Rotate(GeoGrd(c.centre, gUnitZ), c.angle);
        EXPECT_TRUE(m.extract->IsPlaced());
        // The expected outline is made independently of the extract, by turning the hole's square
        // directly.
        GeoBer turned(GeoSegMakeRectangle({15, 15, 0}, {25, 25, 0}));
        GeoBerRotateAboutAxis(turned, c.angle, GeoGrd(c.centre, gUnitZ));
        ASSERT_TRUE(SameOutline(m.extract->GetRegion(), turned, 1e-9));
        // The first evaluation shows a turn that is dropped or doubled, the second one that builds
        // up from one evaluation to the next.
        for (int evaluation = 1; evaluation <= 2; ++evaluation) {
            SCOPED_TRACE(evaluation);
            m.extract->SetModified(true);
            m.extract->Regenerate(&m.model);
            EXPECT_TRUE(m.extract->IsPlaced());
            EXPECT_TRUE(SameOutline(m.extract->GetRegion(), turned, 1e-9));
        }
        const std::string text = WriteText(m.model);
        ShapesModel read;
        ASSERT_TRUE(ReadText(read, text).IsComplete());
        GOpExtract* back = OnlyOf<GOpExtract>(read);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsPlaced());
        EXPECT_TRUE(SameOutline(back->GetRegion(), turned, 1e-6));
        // Writing the read model again also compares the stored placement, not just the outline it
        // leads to.
        EXPECT_EQ(WithoutNames(WriteText(read)), WithoutNames(text));
    }
}

TEST(ExtractOperator, DraggingTheReferencePointRebindsTheExtract) {
    ExtractModel m;
    GPoint* point = m.extract->ReferencePoint();
    // Half a unit above the top side of the second square and far from the plate.
    point->SetPoint({105, 10.5, 0});
    // Source id and name change in this call already; the outline follows with the next
    // Regenerate.
    m.extract->ChildChanged(point);
    EXPECT_EQ(m.extract->SourceId(), m.other->GetId());
    EXPECT_EQ(m.extract->Name(), "->" + m.other->Name());
    m.extract->Regenerate(&m.model);
    ExpectBox(m.extract->GetRegion(), 100, 0, 110, 10);
}

} // namespace
