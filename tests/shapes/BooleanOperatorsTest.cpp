// Union, difference and intersection operators on rectangle operands: loop counts, areas, the
// choice of the base, the stale result of an empty intersection, and the area identity of
// union and intersection over seeded random rectangles, and the union built from a selection.
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GDevice.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GPolyline.h"
#include "modeler/GKernova.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCut.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"

namespace {

TEST(BooleanOperators, UnionOfOverlappingAndOfDisjointSquares) {
    struct Case {
        const char* name;
        double secondX0;
        int outerLoops;
        double area;
    };
    const Case cases[] = {{"overlapping", 5, 1, 150}, {"disjoint", 20, 2, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto add = MakeOperator(std::make_unique<GOpAdd>("add"), RectArea(0, 0, 10, 10),
                                RectArea(c.secondX0, 0, c.secondX0 + 10, 10));
        EXPECT_FALSE(add->IsStale());
        EXPECT_EQ(add->GetRegion().Count(), static_cast<unsigned>(c.outerLoops));
        EXPECT_EQ(OuterLoops(add->GetRegion()), c.outerLoops);
        EXPECT_NEAR(RegionAreaOf(add->GetRegion()), c.area, 1e-9);
        EXPECT_EQ(add->ChildCount(), c.outerLoops) << "one result loop per contour";
    }
}

// The first operand is an open line without a closed region: the next operand with a region
// is the base, and later operands are cut from it.
TEST(BooleanOperators, DifferenceTakesTheFirstOperandWithARegionAsBase) {
    auto sub = MakeOperator(std::make_unique<GOpSub>("sub"),
                            std::make_unique<GLine>(GeoVec3{-50, 0, 0}, GeoVec3{50, 0, 0}, "line"),
                            RectArea(0, 0, 10, 10), RectArea(5, 0, 15, 10));
    EXPECT_FALSE(sub->IsStale());
    ExpectBox(sub->GetRegion(), 0, 0, 5, 10);
    EXPECT_NEAR(RegionAreaOf(sub->GetRegion()), 50, 1e-9);
}

// Operands that build their region on each call (curves) rather than keep one: the base read
// first stays the first operand's region while the second operand's is read.
TEST(BooleanOperators, DifferenceOfCurvesKeepsTheBaseApartFromTheNextOperand) {
    struct Case {
        const char* name;
        std::unique_ptr<GObject> base;
        std::unique_ptr<GObject> cut;
        double area;
        double tolerance; // the boolean takes circles through their fitted pieces
        int holes;
    };
    Case cases[] = {
        {"closed polylines", std::make_unique<GPolyline>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "a"),
         std::make_unique<GPolyline>(GeoSegMakeRectangle({5, 0, 0}, {15, 10, 0}), "b"), 50, 1e-9, 0},
        {"circles", std::make_unique<GArc>(GeoSegMakeCircleXY(0, 0, 10), "a"),
         std::make_unique<GArc>(GeoSegMakeCircleXY(0, 0, 2), "b"), std::numbers::pi * (100 - 4), 1.0, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sub = MakeOperator(std::make_unique<GOpSub>("sub"), std::move(c.base), std::move(c.cut));
        EXPECT_FALSE(sub->IsStale());
        EXPECT_NEAR(RegionAreaOf(sub->GetRegion()), c.area, c.tolerance);
        EXPECT_EQ(HoleLoops(sub->GetRegion()), c.holes);
    }
}

TEST(BooleanOperators, DifferenceWithoutAnyRegionStoresNothing) {
    auto sub = MakeOperator(std::make_unique<GOpSub>("sub"),
                            std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "line"));
    EXPECT_TRUE(sub->IsStale());
    EXPECT_EQ(sub->GetRegion().Count(), 0u);
}

// A pen colour recorder: every pen the drawing sets.
class PenDevice : public GDevice {
public:
    std::vector<GPen> pens;
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    GPen SwapPen(const GPen& newPen) override {
        pens.push_back(newPen);
        return GDevice::SwapPen(newPen);
    }
};

TEST(BooleanOperators, DisjointIntersectionKeepsThePreviousRegionUntilTheOperandsOverlap) {
    auto intersect =
        MakeOperator(std::make_unique<GOpInt>("int"), RectArea(0, 0, 10, 10), RectArea(5, 5, 15, 15));
    ASSERT_FALSE(intersect->IsStale());
    ExpectBox(intersect->GetRegion(), 5, 5, 10, 10);
    intersect->SetColour(GColour{200, 20, 20, 255});

    GObject* second = intersect->Operands().LastChild();
    second->Move({20, 0, 0});
    EXPECT_TRUE(intersect->IsStale()) << "an operand change marks the operator";
    intersect->Regenerate(nullptr);
    EXPECT_TRUE(intersect->IsStale()) << "disjoint operands give no result";
    ExpectBox(intersect->GetRegion(), 5, 5, 10, 10);
    PenDevice device;
    intersect->Draw(device);
    ASSERT_FALSE(device.pens.empty());
    EXPECT_EQ(device.pens.front().colour, GColour{}) << "a stale result is drawn in colour 0";

    second->Move({-17, 0, 0});
    intersect->Regenerate(nullptr);
    EXPECT_FALSE(intersect->IsStale());
    ExpectBox(intersect->GetRegion(), 8, 5, 10, 10);
    PenDevice after;
    intersect->Draw(after);
    ASSERT_FALSE(after.pens.empty());
    EXPECT_EQ(after.pens.front().colour, (GColour{200, 20, 20, 255}));
}

// area(A u B) + area(A n B) = area(A) + area(B) for random rectangles, overlapping or not; a
// disjoint pair has no intersection (the operator stays stale and counts 0).
TEST(BooleanOperators, UnionAndIntersectionAreasAddUpOverSeededRectangles) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> corner(-20.0, 20.0);
    std::uniform_real_distribution<double> size(0.5, 25.0);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        const double ax = corner(random), ay = corner(random), aw = size(random), ah = size(random);
        const double bx = corner(random), by = corner(random), bw = size(random), bh = size(random);
        auto add = MakeOperator(std::make_unique<GOpAdd>("add"), RectArea(ax, ay, ax + aw, ay + ah),
                                RectArea(bx, by, bx + bw, by + bh));
        auto intersect = MakeOperator(std::make_unique<GOpInt>("int"), RectArea(ax, ay, ax + aw, ay + ah),
                                      RectArea(bx, by, bx + bw, by + bh));
        ASSERT_FALSE(add->IsStale());
        const double common = intersect->IsStale() ? 0.0 : RegionAreaOf(intersect->GetRegion());
        EXPECT_NEAR(RegionAreaOf(add->GetRegion()) + common, aw * ah + bw * bh, 1e-6);
    }
}

} // namespace

namespace {

// Selected in the order line, second square, first square: the line has no region and stays
// where it is, selected; the squares become the operands in selection order, unselected.
TEST(BooleanOperators, UnionFromTheSelectionTakesTheObjectsWithARegionInOrder) {
    ShapesModel model;
    GObject* first = model.AddObject(RectArea(0, 0, 10, 10));
    GObject* second = model.AddObject(RectArea(5, 0, 15, 10));
    GObject* line = model.AddObject(std::make_unique<GLine>(GeoVec3{0, 20, 0}, GeoVec3{10, 20, 0}, "line"));
    for (GObject* object : {line, second, first})
        model.Selection().SetSelected(object, 1, nullptr);
    auto add = std::make_unique<GOpAdd>(model.Selection(), "add");
    EXPECT_EQ(add->Operands().FirstChild(), second);
    EXPECT_EQ(add->Operands().LastChild(), first);
    EXPECT_EQ(add->Operands().ChildCount(), 2);
    EXPECT_EQ(first->SelectionMark(), 0u);
    EXPECT_EQ(second->SelectionEntry(), nullptr);
    EXPECT_NE(line->SelectionEntry(), nullptr);
    EXPECT_EQ(line->Parent(), model.BasePlane());
    EXPECT_FALSE(add->IsStale());
    EXPECT_NEAR(RegionAreaOf(add->GetRegion()), 150, 1e-9);
}

// Two selected squares moved into an empty union in the model: they become its last operands
// in selection order, the union is evaluated to one outline, and the move is one undo step;
// undone, the squares stand in their plane again and the union has no operands.
TEST(BooleanOperators, TheSelectionMovedIntoAUnionIsOneOutlineAndOneUndoStep) {
    ShapesModel model;
    model.BeginChange();
    GObject* first =
        model.AddObject(std::make_unique<GArea>(GeoBer(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0})), "A"));
    GObject* second =
        model.AddObject(std::make_unique<GArea>(GeoBer(GeoSegMakeRectangle({5, 0, 0}, {15, 10, 0})), "B"));
    auto* add = static_cast<GOpAdd*>(model.AddObject(std::make_unique<GOpAdd>("add")));
    add->SwitchOn(true);
    for (GObject* object : {first, second})
        model.Selection().SetSelected(object, 1, nullptr);
    const uint32_t stepsBefore = model.UndoCount();

    model.BeginChange(); // as every command of the program begins
    model.MoveSelectionIntoOperator(*add);
    EXPECT_EQ(model.UndoCount(), stepsBefore + 1);
    EXPECT_EQ(add->Operands().FirstChild(), first);
    EXPECT_EQ(add->Operands().LastChild(), second);
    EXPECT_EQ(model.Selection().FirstChild(), nullptr) << "the selection is used up";
    EXPECT_FALSE(first->HasFlag(GOF_ON)) << "an operand of a shown operator is off";
    EXPECT_FALSE(add->IsStale());
    EXPECT_EQ(OuterLoops(add->GetRegion()), 1);
    EXPECT_NEAR(RegionAreaOf(add->GetRegion()), 150, 1e-9);

    model.Undo();
    GPlane* plane = model.BasePlane();
    GObject* backA = plane->FindByName("A");
    GObject* backB = plane->FindByName("B");
    ASSERT_NE(backA, nullptr);
    ASSERT_NE(backB, nullptr);
    EXPECT_EQ(backA->Parent(), plane);
    EXPECT_EQ(backB->Parent(), plane);
    auto* backAdd = dynamic_cast<GOpAdd*>(plane->FindByName("add"));
    ASSERT_NE(backAdd, nullptr);
    EXPECT_TRUE(backAdd->Operands().IsEmpty());
}

// An object that is no operator takes nothing (the selection stays), and an operator never
// takes itself.
TEST(BooleanOperators, OnlyAnOperatorTakesTheSelectionAndNeverItself) {
    ShapesModel model;
    GObject* square = model.AddObject(RectArea(0, 0, 10, 10));
    GObject* other = model.AddObject(RectArea(20, 0, 30, 10));
    model.Selection().SetSelected(square, 1, nullptr);
    const uint32_t stepsBefore = model.UndoCount();
    model.MoveSelectionIntoOperator(*other);
    EXPECT_EQ(square->Parent(), model.BasePlane());
    EXPECT_EQ(model.UndoCount(), stepsBefore);

    auto* add = static_cast<GOpAdd*>(model.AddObject(std::make_unique<GOpAdd>("add")));
    model.Selection().SetSelected(add, 1, nullptr);
    model.MoveSelectionIntoOperator(*add);
    // The square, still selected from the refused move, goes in; the operator stays in its plane.
    EXPECT_EQ(add->Parent(), model.BasePlane());
    EXPECT_EQ(add->Operands().FirstChild(), square);
    EXPECT_EQ(add->Operands().LastChild(), square);
}

} // namespace
