// The construction guides a stepped bore offers while one of its handles is dragged.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GGuide.h"
#include "modeler/GKernova.h"
#include "shapes/GFormObj.h"
#include "shapes/GStepBore.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Puts each of the five listed handles of a slot into its drag state in turn, lets the bore build
// its guides into a fresh model and compares the guide names, so order and repeats count as well
// as the names themselves. The context names the model as the target of the guides and the bore as
// the object being edited.
TEST(GStepBoreGuides, EachHandleOffersItsGuidesAndEmptiesTheToolValues) {
    UiLanguageScope english(1);
    struct Case {
        const char* why;
        StepBoreHandle handle;
        std::vector<std::string> names;
    } const cases[] = {
        {"first centre: axes, direction and length about the second",
         StepBoreHandle::FirstCentre,
         {"X", "Y", "bore.align", "bore.length"}},
        {"second centre: the same about the first",
         StepBoreHandle::SecondCentre,
         {"X", "Y", "bore.align", "bore.length"}},
        {"inner radius: its circle", StepBoreHandle::InnerRadius, {"bore.radius1"}},
        {"outer radius: its circle", StepBoreHandle::OuterRadius, {"bore.radius2"}},
        {"middle: along and across the centre line", StepBoreHandle::Middle, {"bore.align", "bore.align"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GKernova model;
        // Without an entry here the last check could pass even if BuildGuides never touched the
        // tool values.
        model.View().SetToolValues(
            ToolValues::Make({{1, "a", 1, 5}, {0, {}, -1, 0}, {0, {}, -1, 0}, {0, {}, -1, 0}}));
        GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
        // Handle number plus kFormHandleDrag is the code for a handle being dragged.
        bore.SetActiveHandle(kFormHandleDrag + static_cast<int32_t>(row.handle));
        GEditGuideContext context{&model, &bore, {0, 0, 0}};
        bore.BuildGuides(context);
        EXPECT_EQ(GuideNames(model), row.names);
        EXPECT_FALSE(model.View().HasToolValues()) << "the tool values are emptied";
    }
}

} // namespace
