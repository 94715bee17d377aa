// New operators become plain areas while form-object mode is off.
#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"

namespace {

// An operator as the container sees one: an area with the operator role whose region is
// computed by the evaluation (a circle of radius 5 about the origin), empty until then.
class CircleOperator : public GArea {
public:
    // The flag is raised at construction because the region is still empty; Regenerate lowers it
    // once the circle is in place.
    explicit CircleOperator(std::string_view name) : GArea(name) { SetState(GSF_MODIFIED, true); }
    void Regenerate(GModelContainer*) override {
        SetRegion(GeoBer(GeoSegMakeCircle(gOrigin, 5.0)));
        SetState(GSF_MODIFIED, false);
    }
    std::unique_ptr<GObject> Clone() const override {
        // The copy constructor is private, so std::make_unique could not call it; only a member
        // can use new here. The children are brought over by a separate call.
        auto copy = std::unique_ptr<CircleOperator>(new CircleOperator(*this));
        copy->CloneChildrenFrom(*this);
        return copy;
    }
    // The operator bit is added to the area's own bits, so the operator counts as an area too.
    // That is why the test below checks that the operator role is gone and not just that the area
    // role is there.
    uint32_t Roles() const override { return GArea::Roles() | static_cast<uint32_t>(GObjectRole::Operator); }

private:
    CircleOperator(const CircleOperator& other) = default;
};

TEST(FlattenOperator, OperatorWithFormModeOffBecomesAnAreaOfItsRegionInOneUndoStep) {
    GKernova model;
    model.SetParametricMode(false);
    const uint32_t undoBefore = model.UndoCount();

    std::unique_ptr<GObject> made = model.FlattenOperator(std::make_unique<CircleOperator>("slot"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->HasRole(GObjectRole::Operator));
    ASSERT_TRUE(made->HasRole(GObjectRole::Area));
    EXPECT_EQ(made->GetName(), "slot");
    EXPECT_TRUE(made->GetRegion().IsSingleClosedCurve()) << "the evaluated region, not the empty one";
    // The points at 4 and 6 on the x axis bracket the radius of 5: an empty region would fail the
    // first check, a larger circle the second.
    EXPECT_TRUE(made->GetRegion().ContainsPoint(GeoVec3{4.0, 0.0, 0.0}));
    EXPECT_FALSE(made->GetRegion().ContainsPoint(GeoVec3{6.0, 0.0, 0.0}));
    EXPECT_NE(made->GetId(), 0u);

    model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    model.FinishWithObject(std::move(made));
    // The count was taken before FlattenOperator, so flattening and adding together may cost
    // exactly one step.
    EXPECT_EQ(model.UndoCount(), undoBefore + 1);
    GObject* added = model.LiveRoot()->FindByName("slot");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->HasRole(GObjectRole::Area));
    EXPECT_FALSE(added->HasRole(GObjectRole::Operator));
}

TEST(FlattenOperator, FormModeOnOrANonOperatorIsHandedBackUnchanged) {
    GKernova model;
    model.SetParametricMode(true);
    auto op = std::make_unique<CircleOperator>("kept");
    // The address is noted before the move, which leaves op null. Equal addresses then prove that
    // the same object came back and not a copy.
    const GObject* const opAddress = op.get();
    std::unique_ptr<GObject> kept = model.FlattenOperator(std::move(op));
    EXPECT_EQ(kept.get(), opAddress);
    EXPECT_TRUE(kept->HasRole(GObjectRole::Operator));

    model.SetParametricMode(false);
    auto line = std::make_unique<GLine>(gOrigin, gUnitX, "line");
    const GObject* const lineAddress = line.get();
    EXPECT_EQ(model.FlattenOperator(std::move(line)).get(), lineAddress);
    EXPECT_EQ(model.FlattenOperator(nullptr), nullptr);
}

} // namespace
