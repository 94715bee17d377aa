// Until the forms have records of their own, a document keeps each as the plain area of its
// current outline.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/GArea.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/ObjectSearch.h"

namespace {

TEST(FormRecords, EveryFormIsSavedAsItsArea) {
    FormDefaultCountScope four(4);
    std::vector<std::unique_ptr<GFormObj>> forms;
    auto rect = std::make_unique<GRect>("rect");
    rect->SetParams({100, 50, 1, 5, 0, 0});
    forms.push_back(std::move(rect));
    forms.push_back(std::make_unique<GPolygon>(GeoAxes{}, 6, 10, "polygon"));
    forms.push_back(
        std::make_unique<GTrapez>(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0}, GeoVec3{10, 20, 0}, "trapez"));
    forms.push_back(std::make_unique<GOblong>(GeoVec3{0, 0, 0}, GeoVec3{30, 0, 0}, false, "oblong", 5, 8));
    forms.push_back(
        std::make_unique<GSector>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{0, 10, 0}, gUnitZ, "sector"));
    forms.push_back(
        std::make_unique<GCirCap>(GeoVec3{-10, 0, 0}, GeoVec3{0, 4, 0}, GeoVec3{10, 0, 0}, "cap"));
    forms.push_back(std::make_unique<GPolylob>(GeoAxes{}, 5, 40, 25, 8, "lob"));
    forms.push_back(std::make_unique<GSpokes>(GeoAxes{}, 20, 50, 4, 6, 1, "spokes"));
    forms.push_back(std::make_unique<GHoleCircle>(GeoAxes{}, 30, 16, "holes"));
    forms.push_back(std::make_unique<GHoleLine>(GeoVec3{0, 0, 0}, GeoVec3{60, 0, 0}, 5, "line"));
    forms.push_back(std::make_unique<GPulley>(GeoAxes{}, "pulley"));
    std::vector<GeoBer> outlines;
    ShapesModel written;
    for (std::unique_ptr<GFormObj>& form : forms) {
        ASSERT_GT(LoopCount(*form), 0u) << form->GetName();
        outlines.push_back(form->GetRegion());
        written.AddObject(std::move(form));
    }
    TestTextStream file;
    GWriteDocument(written, file.get());
    const std::string text = file.Contents();

    ShapesModel read;
    TestTextStream input(text);
    ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete()) << text;
    const std::vector<GArea*> areas = FindObjectsOf<GArea>(read.LiveRoot());
    ASSERT_EQ(areas.size(), outlines.size()) << text;
    for (size_t k = 0; k < areas.size(); ++k) {
        SCOPED_TRACE(areas[k]->Name());
        EXPECT_TRUE(SameOutline(areas[k]->GetRegion(), outlines[k], 1e-6));
    }
}

} // namespace
