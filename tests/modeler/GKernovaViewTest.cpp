// The model container behind a raster view: a series of arrow keys moves the selection under
// one undo step, the view keys place guides at the input point, and the view draws the model.
#include <gtest/gtest.h>

#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "model/LocalizedText.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// The drawing overrides do nothing, so a test can send key events and attach the device to a
// model's view without producing any output.
class SilentRaster : public GRasterDevice {
public:
    int redraws = 0;
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void Redraw(bool) override { ++redraws; }
};

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

TEST(GKernovaView, ArrowKeySeriesIsOneUndoStep) {
    GKernova kernova;
    SilentRaster view;
    view.SetViewport(0, 0, 400, 400);
    kernova.View().AttachDevice(&view);
    // The expected position rests on this spacing: two presses right give 2 * 2.5 = 5 in x, and
    // one press up gives 2.5 in y.
    view.SetGrid(2.5, 0, 0);
    auto* line = static_cast<GLine*>(kernova.AddObject(std::make_unique<GLine>(P(0, 0), P(10, 0), "line")));
    const uint64_t id = line->GetId();
    // Read after the line is inserted, so the later comparison counts just the step that the key
    // series adds.
    const uint32_t undoBefore = kernova.UndoCount();
    kernova.Selection().SetSelected(line, 1, nullptr);

    view.OnKeyDown(kKeyRight, 0, 0, 0);
    view.OnKeyDown(kKeyRight, 0, 0, 0);
    view.OnKeyDown(kKeyUp, 0, 0, 0);
    view.OnKeyUp(kKeyUp, 0);
    EXPECT_EQ(kernova.UndoCount(), undoBefore + 1);
    // The line is looked up by id after the moves and again after the undo, so the checks don't
    // depend on the pointer AddObject returned.
    auto* moved = GObjectAs<GLine>(kernova.FindObjectById(id));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(GeoVec3Equal(moved->StartPoint(), P(5, 2.5)));

    // A single undo has to take back all three presses, in both directions.
    kernova.Undo();
    auto* back = GObjectAs<GLine>(kernova.FindObjectById(id));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(GeoVec3Equal(back->StartPoint(), P(0, 0)));
    // The view is declared after the model and so destroyed first; detaching it keeps the model
    // from holding a pointer to a dead device.
    kernova.View().AttachDevice(nullptr);
}

TEST(GKernovaView, ViewKeysPlaceAxisGuidesAtTheInputPoint) {
    GKernova kernova;
    SilentRaster view;
    kernova.View().AttachDevice(&view);
    kernova.View().AddViewGuide(GViewGuideKey::Horizontal, P(3, 4));
    kernova.View().AddViewGuide(GViewGuideKey::Vertical, P(3, 4));
    kernova.View().AddViewGuide(GViewGuideKey::CentrePoint, P(1, 1));
    // An undefined input point must add no guide, so four calls leave three names in the list
    // below.
    kernova.View().AddViewGuide(GViewGuideKey::Horizontal, gUndefinedPoint);
    const GGuideList* list = kernova.GuideList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ChildNames(list), "X Y " + std::string(gTextSnapCenter.Text()));
    kernova.View().AttachDevice(nullptr);
}

} // namespace
