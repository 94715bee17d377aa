// The clone: anchored placement, flips, the scale handle, following and losing its source.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GGuide.h"
#include "model/GRefPos.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "shapes/GClone.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// A 10 x 10 square in a model and its clone at (50, 0), anchored at the square's lower left
// corner as the clone tool anchors it.
struct CloneModel {
    // The model owns both objects, since AddObject takes them over as unique pointers. The two raw
    // pointers below are borrowed and stay usable as long as the model holds the objects.
    ShapesModel model;
    GObject* source = nullptr;
    GClone* clone = nullptr;

    CloneModel() {
        source = model.AddObject(RectArea(0, 0, 10, 10));
        clone = static_cast<GClone*>(
            model.AddObject(std::make_unique<GClone>(GeoVec3{50, 0, 0}, source->GetId(), "clone")));
        // The query point is global state, so it is set to the square's corner (0, 0) before the
        // source is given the clone's anchor key. BuildShape comes last, once source, key and
        // anchor are in place.
        gRefPosQueryPoint = {0, 0, 0};
        source->AddRefPosId(clone->AnchorKey());
        clone->BuildShape();
    }
};

TEST(Clone, ShowsTheSourceAtItsPositionAnchoredAtTheReferencePosition) {
    CloneModel m;
    // The anchor (0, 0) of the source lands on the clone's position (50, 0), so the 10 x 10 square
    // spans 50 to 60 in x and 0 to 10 in y.
    ExpectBox(m.clone->GetRegion(), 50, 0, 60, 10);
    EXPECT_EQ(m.clone->GetLabel(), "clone.(" + m.source->Name() + ")");
}

TEST(Clone, FlipsMirrorAboutTheOriginAndKeepOutlinesCounterClockwise) {
    struct Case {
        bool flipX;
        bool flipY;
        double x0, y0, x1, y1;
    };
    // Seen from the anchor the square covers 0 to 10 on both axes. A flip in x turns that into -10
    // to 0, which at position 50 gives 40 to 50. A flip in y gives -10 to 0 in the same way.
    const Case cases[] = {
        {true, false, 40, 0, 50, 10}, {false, true, 50, -10, 60, 0}, {true, true, 40, -10, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        CloneModel m;
        m.clone->SetFlips(c.flipX, c.flipY);
        // The region is read straight after SetFlips, so the setter has to rebuild the outline
        // itself.
        ExpectBox(m.clone->GetRegion(), c.x0, c.y0, c.x1, c.y1);
        // One flip reverses the sense in which the outline runs, while two together amount to a
        // half turn and keep it. The sign about +Z must be positive in either case.
        EXPECT_GT(m.clone->GetRegion().SegmentAt(0).Orientation(gUnitZ), 0);
    }
}

TEST(Clone, ScaleHandleFollowsTheCursor) {
    CloneModel m;
    // At scale 1 the handle counts as 0.8 * sqrt(2) handle sizes away from the position, on the
    // diagonal. Twice that distance must give scale 2: with handle size 1 the cursor goes to
    // (51.6, 1.6).
    const double reach = 2 * 0.8 * std::numbers::sqrt2 * m.clone->HandleSize();
    DragHandle(*m.clone, kFormHandleDrag + 3,
               {50 + reach / std::numbers::sqrt2, reach / std::numbers::sqrt2, 0});
    EXPECT_NEAR(m.clone->CloneScale(), 2.0, 1e-12);
    ExpectBox(m.clone->GetRegion(), 50, 0, 70, 20);
}

TEST(Clone, FollowsItsSourceAndKeepsItsOutlineWhenTheSourceIsGone) {
    CloneModel m;
    static_cast<GArea*>(m.source)->SetRegion(GeoBer(GeoSegMakeRectangle({0, 0, 0}, {20, 5, 0})));
    m.source->SetModified(true);
    // The source's modified mark has to reach the clone first. It is checked before Regenerate,
    // which then takes over the new 20 x 5 outline.
    m.clone->PropagateModified();
    EXPECT_TRUE(m.clone->HasState(GSF_MODIFIED));
    m.clone->Regenerate(&m.model);
    ExpectBox(m.clone->GetRegion(), 50, 0, 70, 5);

    // Unlink hands ownership to the test, so the source object stays alive but can no longer be
    // found in the model. A source without a parent gives null and ends the test at the assertion.
    std::unique_ptr<GObject> removed =
        m.source->Parent() ? static_cast<GList*>(m.source->Parent())->Unlink(m.source) : nullptr;
    ASSERT_NE(removed, nullptr);
    // Marked modified again, the clone is made to look for its source and must fall back on its
    // last outline. Its label then shows a question mark in place of the source's name.
    m.clone->SetModified(true);
    m.clone->Regenerate(&m.model);
    ExpectBox(m.clone->GetRegion(), 50, 0, 70, 5);
    const std::string label = m.clone->GetLabel();
    EXPECT_EQ(label.substr(label.size() - 4), ".(?)");
}

TEST(Clone, CopyOfAnUnanchoredCloneTakesTheSourceIdAsKey) {
    GClone original("clone");
    GClone anchored({0, 0, 0}, 777, "clone");
    auto plainCopy = original.Clone();
    auto anchoredCopy = anchored.Clone();
    // A clone made from a label alone was given no source id, and its copy ends with key 0. The
    // copy of the placed clone carries the same key as its original.
    EXPECT_EQ(static_cast<GClone*>(plainCopy.get())->AnchorKey(), 0u);
    EXPECT_EQ(static_cast<GClone*>(anchoredCopy.get())->AnchorKey(), anchored.AnchorKey());
}

} // namespace

namespace {

TEST(Clone, ReplacedSourceIdIsFollowedAndTheAnchorKeyStays) {
    GClone clone({0, 0, 0}, 4242, "clone");
    const uint64_t key = clone.AnchorKey();
    // The new id lies above 32 bits: cut down to 32 bits it would read 5. The anchor key must not
    // follow the id, because the source's reference position is registered under that key.
    clone.Notify(GNotification::ReplaceId(4242, (uint64_t{1} << 40) + 5));
    EXPECT_EQ(clone.SourceId(), (uint64_t{1} << 40) + 5);
    EXPECT_EQ(clone.AnchorKey(), key);
}

} // namespace

namespace {

TEST(Clone, EachHandleOffersItsGuides) {
    UiLanguageScope english(1);
    struct Case {
        int32_t handle;
        std::vector<std::string> names;
    };
    // Names are compared in order, so the rotation guide has to come before the axes. The scale
    // handle gets its own guide without the axes, and the last handle gets an empty list.
    const Case cases[] = {{0, {"X", "Y"}},
                          {kFormHandleDrag + 1, {"clone.rotation", "X", "Y"}},
                          {kFormHandleDrag + 2, {"clone.rotation", "X", "Y"}},
                          {kFormHandleDrag + 3, {"clone.scale"}},
                          {kFormHandleDrag + 5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        // BuildGuides puts its guides into the model, from which GuideNames reads them back. A new
        // model per row keeps the guides of earlier handles out of the comparison.
        GKernova model;
        GClone clone({10, 0, 0}, 1, "clone");
        clone.SetActiveHandle(c.handle);
        GEditGuideContext context{&model, &clone, {3, 4, 0}};
        clone.BuildGuides(context);
        EXPECT_EQ(GuideNames(model), c.names);
    }
}

} // namespace
