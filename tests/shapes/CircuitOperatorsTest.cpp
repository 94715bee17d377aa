// The circuit operators on a layout of two points joined by a line of length 10, linked from
// the operand list: pads, tracks and holes, and walks that neither loop through links nor
// enter the operator that lies inside the layout it links.
#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"

namespace {

struct Layout {
    ShapesModel model;
    GGroup* group = nullptr;

    Layout() {
        auto layout = std::make_unique<GGroup>("layout");
        layout->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{0, 0, 0}, "pad1"));
        layout->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{10, 0, 0}, "pad2"));
        layout->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "track"));
        group = static_cast<GGroup*>(model.AddObject(std::move(layout)));
    }
    // A link to the layout, as a child of the list, for an operator to take.
    GObject* LinkIn(GList& list) {
        list.InsertOwnedAfter(GLinkMakeTo(*group));
        return list.LastChild();
    }
    // The operator placed in the list and evaluated there.
    template <class Op> Op* Place(GList& list, std::unique_ptr<Op> op) {
        Op* raw = op.get();
        list.InsertOwnedAfter(std::move(op));
        raw->SetModified(true);
        raw->Regenerate(&model);
        return raw;
    }
};

void ExpectPathOutline(const GeoBer& region) {
    EXPECT_EQ(OuterLoops(region), 1);
    ExpectBox(region, -1, -1, 11, 1, 0.05); // boxes of circles are measured on their flattening
    EXPECT_TRUE(region.ContainsPoint({5, 0.6, 0})) << "the band is 1.27 wide";
    EXPECT_FALSE(region.ContainsPoint({5, 0.7, 0}));
}

TEST(CircuitOperators, PathBoreAndCircuitOfTwoPadsAndATrack) {
    Layout l;
    GList& root = *l.model.BasePlane();
    auto* path = l.Place(root, std::make_unique<GOpCircuitPath>(1.27, 2.0, l.LinkIn(root), "path"));
    ASSERT_FALSE(path->IsStale());
    ExpectPathOutline(path->GetRegion());
    EXPECT_EQ(HoleLoops(path->GetRegion()), 0);

    auto* bore = l.Place(root, std::make_unique<GOpCircuitBore>(1.0, l.LinkIn(root), "bore"));
    ASSERT_FALSE(bore->IsStale());
    EXPECT_EQ(OuterLoops(bore->GetRegion()), 2);
    ExpectBox(bore->GetRegion(), -0.5, -0.5, 10.5, 0.5,
              0.05); // boxes of circles are measured on their flattening

    auto* circuit = l.Place(root, std::make_unique<GOpCircuit>(1.27, l.LinkIn(root), "circuit", 2.0, 1.0));
    ASSERT_FALSE(circuit->IsStale());
    ExpectPathOutline(circuit->GetRegion());
    EXPECT_EQ(HoleLoops(circuit->GetRegion()), 2);
    EXPECT_FALSE(circuit->GetRegion().ContainsPoint({0.2, 0.2, 0})) << "a hole of diameter 1 at each pad";
}

// The path operator stands inside the layout it links, and the layout holds a link to itself:
// the walk must end, and the operator's own outline must not widen its next result.
TEST(CircuitOperators, OperatorInsideTheLayoutItLinksEnds) {
    Layout l;
    l.LinkIn(*l.group);
    auto* path = l.Place(*l.group, std::make_unique<GOpCircuitPath>(1.27, 2.0, l.LinkIn(*l.group), "path"));
    ASSERT_FALSE(path->IsStale());
    ExpectPathOutline(path->GetRegion());
    path->SetModified(true);
    path->Regenerate(&l.model);
    ExpectPathOutline(path->GetRegion());
}

TEST(CircuitOperators, MovingAPadFollowsThroughTheLink) {
    Layout l;
    GList& root = *l.model.BasePlane();
    auto* bore = l.Place(root, std::make_unique<GOpCircuitBore>(1.0, l.LinkIn(root), "bore"));
    l.group->FirstChild()->Move({0, 5, 0});
    bore->SetModified(true);
    bore->Regenerate(&l.model);
    ExpectBox(bore->GetRegion(), -0.5, -0.5, 10.5, 5.5,
              0.05); // boxes of circles are measured on their flattening
}

// The hole positions of a layout: a copy of each point with an id of its own, in layout order,
// from a nested group too; a link inside the layout is not followed, and a target that stands in
// the layout itself gathers no copies of its copies.
TEST(CircuitOperators, CollectPointsCopiesEveryPointOfTheLayoutOnce) {
    Layout l;
    auto nested = std::make_unique<GGroup>("nested");
    nested->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{5, 3, 0}, "via"));
    l.group->InsertOwnedAfter(std::move(nested));
    auto elsewhere = std::make_unique<GGroup>("elsewhere");
    elsewhere->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{50, 50, 0}, "far"));
    GObject* far = l.model.AddObject(std::move(elsewhere));
    l.group->InsertOwnedAfter(GLinkMakeTo(*far));
    auto* target = static_cast<GGroup*>(l.group->InsertOwnedAfter(std::make_unique<GGroup>("holes")));
    target->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{-1, -1, 0}, "kept"));

    GOpCircuitCollectPoints(*l.group, *target);
    std::vector<GeoVec3> positions;
    for (GObject* child = target->FirstChild(); child; child = child->Next()) {
        auto* point = dynamic_cast<GPoint*>(child);
        ASSERT_NE(point, nullptr);
        positions.push_back(point->GetPoint());
    }
    ASSERT_EQ(positions.size(), 4u);
    const GeoVec3 expected[] = {{-1, -1, 0}, {0, 0, 0}, {10, 0, 0}, {5, 3, 0}};
    for (size_t k = 0; k < positions.size(); ++k)
        EXPECT_TRUE(GeoVec3Equal(positions[k], expected[k])) << k;
    GObject* pad = l.group->FirstChild();
    GObject* copy = target->FirstChild()->Next();
    EXPECT_NE(copy->GetId(), pad->GetId());
    EXPECT_EQ(pad->Parent(), l.group) << "the layout keeps its points";
}

} // namespace
