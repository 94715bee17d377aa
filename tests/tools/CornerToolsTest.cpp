// The fillet, chamfer and relief corner tools driven through the container's mouse entry points,
// between two picked lines and at a corner of one contour.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegCornerPick.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GRasterDevice.h"
#include "shapes/GRect.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/ToolCommands.h"

namespace {

// For arc centres and radii; line ends go through ExpectEnds with its looser 1e-4.
constexpr double kClose = 1e-6;

// A session of a new document, whose counted names start afresh (the corner sizes are put back
// by the session's tool memory).
struct CornerSession : ::testing::Test {
    // Declared before model and driver, which are references into it and are bound in declaration
    // order.
    ToolSession session;
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    // The tests look for English texts such as "radius1" and "chamfer1", so the language is held
    // for the life of the fixture.
    UiLanguageScope english{1};
    // Both are null until AddCorner runs. The model owns the lines, so a pointer is of no use once
    // its line has been removed.
    GLine* a = nullptr;
    GLine* b = nullptr;

    // The two lines of a right-angled corner at (10,0).
    void AddCorner() {
        a = static_cast<GLine*>(
            AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "A")));
        b = static_cast<GLine*>(
            AddToModel(model, std::make_unique<GLine>(GeoVec3{10, 0, 0}, GeoVec3{10, 10, 0}, "B")));
    }
    // The arcs and lines of the name.
    std::vector<GObject*> Added(const char* name) {
        // Arcs come first, then lines, matched by exact name over the whole model. A test that
        // expects one kind checks it with a dynamic_cast, because the list mixes both.
        std::vector<GObject*> found;
        for (GObject* object : FindAll<GArc>(model))
            if (object->Name() == name)
                found.push_back(object);
        for (GObject* object : FindAll<GLine>(model))
            if (object->Name() == name)
                found.push_back(object);
        return found;
    }
};

// The direction counts: a line trimmed correctly but running the other way fails.
void ExpectEnds(const GObject& object, GeoVec3 start, GeoVec3 end) {
    EXPECT_VEC_NEAR(object.GetContour().StartPoint(), start, 1e-4);
    EXPECT_VEC_NEAR(object.GetContour().EndPoint(), end, 1e-4);
}

// At a right angle the arc touches each line one radius from the corner. Radius 2 at (10,0)
// therefore ends A at (8,0), starts B at (10,2) and puts the centre at (8,2).
TEST_F(CornerSession, AFilletOfRadiusTwoTrimsBothLinesAndAddsTheNamedArc) {
    AddCorner();
    ASSERT_TRUE(StartToolCommand(model, 1103));
    EnterValues(model, driver, {{1, 2.0}}, 50, 50);
    driver.Click(5, 0);
    // Taken after the first pick, so the difference covers only what the second, applying click
    // records, and the undo loop below stops exactly before it.
    const uint32_t undos = model.UndoCount();
    driver.Click(10, 5);
    ExpectEnds(*a, {0, 0, 0}, {8, 0, 0});
    ExpectEnds(*b, {10, 2, 0}, {10, 10, 0});
    const std::vector<GObject*> arcs = Added("radius1");
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_NE(dynamic_cast<GArc*>(arcs[0]), nullptr);
    EXPECT_VEC_NEAR(arcs[0]->GetContour().Center(), (GeoVec3{8, 2, 0}), kClose);
    EXPECT_NEAR(arcs[0]->GetContour().Radius(), 2.0, kClose);
    EXPECT_GT(model.UndoCount(), undos);
    // Undone, the lines are whole again and the arc is gone.
    while (model.UndoCount() > undos)
        model.Undo();
    // The lines are searched for again instead of read through a and b, so the check does not
    // depend on the same objects surviving the undo.
    ASSERT_EQ(FindAll<GLine>(model).size(), 2u);
    ExpectEnds(*FindAll<GLine>(model)[0], {0, 0, 0}, {10, 0, 0});
    EXPECT_TRUE(FindAll<GArc>(model).empty());
}

// Value 1 is the length cut from the first picked line and value 2 the angle against it. The
// second line is then cut by 2 * tan(30°), about 1.155, so the pick order matters.
TEST_F(CornerSession, AChamferOfTwoAndThirtyDegrees) {
    AddCorner();
    StartToolCommand(model, 1104);
    EnterValues(model, driver, {{1, 2.0}, {2, 30.0}}, 50, 50);
    driver.Click(5, 0);
    driver.Click(10, 5);
    const std::vector<GObject*> lines = Added("chamfer1");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(dynamic_cast<GLine*>(lines[0]), nullptr);
    ExpectEnds(*lines[0], {8, 0, 0}, {10, 2.0 * std::tan(30.0 * 3.14159265358979 / 180.0), 0});
    ExpectEnds(*a, {0, 0, 0}, {8, 0, 0});
}

// Values 1 and 3 are the lengths on the first and second line. Entered as 2 and 1, they are
// swapped by Tab before the picks: A loses 1 and ends at (9,0), B loses 2 and starts at (10,2).
TEST_F(CornerSession, TabWithBothChamferLengthsFixedExchangesThem) {
    AddCorner();
    StartToolCommand(model, 1104);
    EnterValues(model, driver, {{1, 2.0}, {3, 1.0}}, 50, 50);
    driver.Key(kKeyTab, 50, 50);
    driver.Click(5, 0);
    driver.Click(10, 5);
    const std::vector<GObject*> lines = Added("chamfer1");
    ASSERT_EQ(lines.size(), 1u);
    ExpectEnds(*lines[0], {9, 0, 0}, {10, 2, 0});
}

TEST_F(CornerSession, AReliefOfRadiusFiveCutsBothLinesBackAndRunsThroughTheCorner) {
    AddCorner();
    StartToolCommand(model, 1105);
    EnterValues(model, driver, {{1, 5.0}}, 50, 50);
    driver.Click(5, 0);
    driver.Click(10, 5);
    // The arc passes through the right-angled corner, so its two ends lie a full diameter apart.
    // Equal cuts of 5 * sqrt(2), about 7.071, give a distance of 10 between the ends, twice the
    // radius.
    const double back = 5.0 * std::sqrt(2.0);
    ExpectEnds(*a, {0, 0, 0}, {10 - back, 0, 0});
    ExpectEnds(*b, {10, back, 0}, {10, 10, 0});
    const std::vector<GObject*> arcs = Added("cutout1");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetContour().DistanceTo(GeoVec3{10, 0, 0}), 0.0, 1e-6);
    EXPECT_NEAR(arcs[0]->GetContour().Radius(), 5.0, kClose);
}

TEST_F(CornerSession, ACornerElementThatDoesNotFitChangesNothingAndSaysWhy) {
    struct Case {
        const char* why;
        GeoVec3 secondFrom, secondTo, secondPick;
        double radius;
        const char* says;
    } const cases[] = {
        {"radius longer than both lines", {10, 0, 0}, {10, 10, 0}, {10, 5, 0}, 12.0, "too large"},
        {"parallel lines", {0, 5, 0}, {10, 5, 0}, {5, 5, 0}, 2.0, "parallel"},
    };
    // In the first row radius 12 would need 12 of each line, but both are only 10 long. In the
    // second the lines run at y = 0 and y = 5 and never meet.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Each row gets its own model, so the single expected message and the unchanged undo count
        // cannot be mixed with those of the row before.
        ToolSession local;
        UiLanguageScope inEnglish{1};
        GLine* first = static_cast<GLine*>(
            AddToModel(local.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "A")));
        GLine* second = static_cast<GLine*>(
            AddToModel(local.model, std::make_unique<GLine>(row.secondFrom, row.secondTo, "B")));
        StartToolCommand(local.model, 1103);
        EnterValues(local.model, local.driver, {{1, row.radius}}, 50, 50);
        local.driver.Click(5, 0);
        const uint32_t undos = local.model.UndoCount();
        local.driver.Click(row.secondPick.x, row.secondPick.y);
        EXPECT_EQ(local.model.UndoCount(), undos);
        ExpectEnds(*first, {0, 0, 0}, {10, 0, 0});
        ExpectEnds(*second, row.secondFrom, row.secondTo);
        EXPECT_EQ(FindAll<GArc>(local.model).size(), 0u);
        ASSERT_EQ(local.model.messages.size(), 1u);
        EXPECT_NE(local.model.messages[0].find(row.says), std::string::npos) << local.model.messages[0];
    }
}

// No radius is fixed here, so the two picks leave the size open and a third click applies it. The
// second line is removed in between, and only the first is examined afterwards.
TEST_F(CornerSession, AnElementGoneBeforeTheApplyingClickIsNotChangedNorIsAnArcAdded) {
    AddCorner();
    StartToolCommand(model, 1103);
    driver.Click(5, 0);
    driver.Click(10, 5);
    model.BeginChange();
    model.RemoveObject(b);
    driver.Click(8, 2);
    ExpectEnds(*a, {0, 0, 0}, {10, 0, 0}); // one element gone: the other stays as it was
    EXPECT_TRUE(Added("radius1").empty());
}

// With the radius fixed, one click on the corner is enough. The rectangle object is replaced by a
// loop that takes over its name, with four sides and one arc.
TEST_F(CornerSession, AFilletAtAFormCornerMakesALoopOfTheFormsName) {
    AddToModel(model, std::make_unique<GRect>(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}, "plate"));
    StartToolCommand(model, 1103);
    EnterValues(model, driver, {{1, 2.0}}, 50, 50);
    driver.Click(20, 10);
    EXPECT_TRUE(FindAll<GRect>(model).empty());
    std::vector<GLoop*> loops;
    for (GLoop* loop : FindAll<GLoop>(model))
        if (loop->Name() == "plate")
            loops.push_back(loop);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0]->GetContour().Explode().size(), 5u);
    // The arc's centre is (18,8), about 2.83 from the old corner, so the contour passes about 0.83
    // away from it. A corner left sharp would give 0.
    EXPECT_GT(loops[0]->GetContour().DistanceTo(GeoVec3{20, 10, 0}), 0.5);
}

// The radius comes from the second click: its distance from the corner times 0.707. The click is 2
// / 0.707, about 2.829, away and gives 2. A factor of 1/sqrt(2) would give about 2.0003, outside
// the 1e-6 allowed below.
TEST_F(CornerSession, AFilletAtALoopCornerKeepsOneLoopOfFivePieces) {
    GObject* loop = AddToModel(
        model, std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), "R"));
    StartToolCommand(model, 1103);
    driver.Click(20, 0); // the corner, size from the next click
    driver.Click(20 - 2.0 / 0.707, 0);
    ASSERT_EQ(FindAll<GLoop>(model).size(), 1u);
    // Unlike the rectangle, a loop is changed in place, so the pointer from before the clicks
    // still leads to the result.
    const GeoSeg& contour = loop->GetContour();
    EXPECT_TRUE(contour.IsClosed());
    EXPECT_EQ(contour.Explode().size(), 5u);
    bool arcOfTwo = false;
    for (const GeoSeg& piece : contour.Explode())
        arcOfTwo = arcOfTwo || (piece.IsCircle() && std::fabs(piece.Radius() - 2.0) < 1e-6);
    EXPECT_TRUE(arcOfTwo);
}

} // namespace
