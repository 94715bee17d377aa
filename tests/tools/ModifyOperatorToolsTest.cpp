// The thicken, scale and extract operator tools driven through the container's mouse entry
// points.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/ModifyOperatorTools.h"
#include "tools/ToolCommands.h"

namespace {

// Tolerance for lengths, ratios and distances from an outline. Areas with round corners get a much
// wider one where they are compared.
constexpr double kClose = 1e-6;

// Holds the two global operator settings as they were when it was created and puts them back at
// its end. The value needs this as much as the mode, since a mere preview writes it.
struct OperatorStateScope {
    bool parametric = gOperatorsParametric;
    double value = gOperatorToolValue;
    ~OperatorStateScope() {
        gOperatorsParametric = parametric;
        gOperatorToolValue = value;
    }
};

double AreaOf(const GObject& object) {
    // The sign is dropped, so an expected area does not depend on the direction in which the
    // outline runs.
    return std::fabs(object.GetRegion().AreaProperties().area);
}

// The square (0..10)² named "Plate".
struct ModifySession : ::testing::Test {
    // Declared ahead of the session, so the settings are saved before the drawing exists and
    // restored only after it is destroyed, members being destroyed in reverse order.
    OperatorStateScope state;
    ToolSession session;
    // These two references bind to parts of the session and so have to be declared after it.
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    GObject* plate = nullptr;
    // The id is kept beside the pointer because some tests ask whether the plate is still in the
    // drawing, which a pointer to a removed object could not answer.
    uint64_t plateId = 0;

    void SetUp() override {
        // Operator objects are the default for these tests; a test of the plain result switches
        // the mode off itself before it starts the tool.
        gOperatorsParametric = true;
        plate =
            AddToModel(model, std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "Plate"));
        plateId = plate->GetId();
    }
    // Moves the cursor and draws the overlay as one step. The tests of the preview call the
    // overlay again on its own when they need a repaint without a move.
    void Paint(double x, double y) {
        driver.MoveTo(x, y);
        model.View().DrawToolOverlay();
    }
    void ClickWith(double x, double y, int modifiers) {
        model.View().Device()->SetModifierKeys(modifiers); // as the view's raster device sets them
        driver.Click(x, y, modifiers);
        model.View().Device()->SetModifierKeys(0);
    }
};

TEST_F(ModifySession, ThickenGrowsOrShrinksTheOutlineByTheCursorsDistance) {
    // A round corner covers a quarter circle where a sharp one covers a square, so the four
    // together lose 4 * 9 - pi * 9 = 7.73 and the grown plate measures about 248.27.
    constexpr double kRoundLoss = (4.0 - std::numbers::pi) * 9.0; // four corners of radius 3
    // The thickness is signed: a cursor at x = 13 is 3 outside the right side, one at x = 7 is 3
    // inside it. Shrinking takes 3 from both ends of a side, which leaves 10 - 6 = 4.
    struct Case {
        const char* why;
        GeoVec3 cursor;
        int modifiers;
        double thickness;
        double area;
    } const cases[] = {
        {"3 outside: grown by 3 with round corners", {13, 5, 0}, 0, 3.0, 16.0 * 16.0 - kRoundLoss},
        {"3 outside with Shift: sharp corners", {13, 5, 0}, HeadlessDriver::kShift, 3.0, 16.0 * 16.0},
        {"3 inside: shrunk by 3", {7, 5, 0}, 0, -3.0, 4.0 * 4.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Each row has its own settings and its own drawing, so the single operator found below
        // can only come from this row.
        OperatorStateScope local;
        gOperatorsParametric = true;
        ToolSession fresh;
        AddToModel(fresh.model,
                   std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "Plate"));
        ASSERT_TRUE(StartToolCommand(fresh.model, 1274));
        // The outline is picked on its left side, but the cursor then goes to the right one. The
        // expected 3 is the distance to the nearest part of the outline, not the 13 from the pick.
        fresh.driver.Click(0, 5);
        // The keys are given to the device as well as to the click, and the device is cleared
        // again before the result is examined.
        fresh.model.View().Device()->SetModifierKeys(row.modifiers);
        fresh.driver.Click(row.cursor.x, row.cursor.y, row.modifiers);
        fresh.model.View().Device()->SetModifierKeys(0);
        const std::vector<GOpThick*> ops = FindAll<GOpThick>(fresh.model);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_NEAR(ops[0]->Thickness(), row.thickness, kClose);
        EXPECT_EQ(ops[0]->Sharp(), row.modifiers != 0);
        // The area measure approximates arcs by chords; the corner point decides the corner form.
        EXPECT_NEAR(AreaOf(*ops[0]), row.area, 0.5);
        const double t = row.thickness;
        // A square shrunk keeps sharp corners whatever the mode.
        const GeoVec3 corner = row.modifiers != 0 || t < 0 ? GeoVec3{10 + t, 10 + t, 0}
                                                           : GeoVec3{10 + t * std::numbers::sqrt2 / 2,
                                                                     10 + t * std::numbers::sqrt2 / 2, 0};
        // For a thickness of 3 the round corner passes through 10 + 3 * 0.7071 = 12.121 on both
        // axes and the sharp one through (13, 13); for -3 the corner is (7, 7).
        EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), corner), 0.0, kClose);
        // The middle of the top side must have moved by the same amount, although the cursor was
        // beside the right side.
        EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), GeoVec3{5, 10 + t, 0}), 0.0, kClose);
    }
}

TEST_F(ModifySession, WithoutFormObjectModeThickenMakesAPlainAreaInTheOutlinesPlace) {
    gOperatorsParametric = false;
    // The parent is noted before the clicks, because the area takes the plate's place and the
    // plate is not consulted afterwards.
    GList* list = dynamic_cast<GList*>(plate->Parent());
    StartToolCommand(model, 1274);
    driver.Click(0, 5);
    driver.Click(13, 5);
    EXPECT_TRUE(FindAll<GOpThick>(model).empty());
    std::vector<GArea*> areas = FindAll<GArea>(model);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->Parent(), list);
    EXPECT_NEAR(AreaOf(*areas[0]), 256.0 - (4.0 - std::numbers::pi) * 9.0, 0.5);
    EXPECT_NEAR(GeoBerDistanceTo(areas[0]->GetRegion(), GeoVec3{5, 13, 0}), 0.0, kClose);
}

TEST_F(ModifySession, TheThickenPreviewRebuildsOnlyWhenTheCursorMoves) {
    StartToolCommand(model, 1274);
    driver.Click(0, 5);
    auto run = model.View().ToolState<ModifyOperatorRun>();
    ASSERT_NE(run, nullptr);
    Paint(13, 5);
    // The absolute count is left open, as the pick may have built a preview already; from here on
    // only the difference matters.
    const int first = run->rebuilds;
    EXPECT_GE(first, 1);
    Paint(13, 5);
    model.View().DrawToolOverlay();
    EXPECT_EQ(run->rebuilds, first) << "a repaint at the same cursor reuses the offset";
    Paint(14, 5);
    EXPECT_EQ(run->rebuilds, first + 1);
    // The cursor at x = 14 is 4 from the side at x = 10, and the preview alone has stored this
    // distance, with no second click.
    EXPECT_NEAR(gOperatorToolValue, 4.0, kClose);
}

TEST_F(ModifySession, AWallAlongAnOpenPathLiesOnTheCursorsSide) {
    // The line runs to the right, so left of it is above. A free thickness takes both size and
    // side from the cursor. A typed value makes the wall at the pick, with side 0 and the sign
    // dropped; the click of that row is not used.
    struct Case {
        const char* why;
        std::vector<Fixed> fixed;
        GeoVec3 click;
        int side;
        double thickness;
    } const cases[] = {
        {"cursor 3 left of the path", {}, {5, 3, 0}, 1, 3.0},
        {"cursor 2 right of the path", {}, {5, -2, 0}, -1, 2.0},
        {"typed -4: the size 4, made at the pick", {{kOperatorValueField, -4.0}}, {5, 0, 0}, 0, 4.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        OperatorStateScope local;
        gOperatorsParametric = true;
        ToolSession fresh;
        const uint64_t lineId =
            AddToModel(fresh.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"))
                ->GetId();
        ASSERT_TRUE(StartToolCommand(fresh.model, 1275));
        // The value is entered with the cursor at (50, 50), far from the line, so the pick remains
        // a step of its own.
        if (!row.fixed.empty())
            EnterValues(fresh.model, fresh.driver, row.fixed, 50, 50);
        fresh.driver.Click(5, 0);
        if (row.fixed.empty())
            fresh.driver.Click(row.click.x, row.click.y);
        const std::vector<GOpWall*> ops = FindAll<GOpWall>(fresh.model);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_NEAR(ops[0]->Thickness(), row.thickness, kClose);
        EXPECT_EQ(ops[0]->Side(), row.side);
        // The id shows that the wall holds the picked line itself as its operand, not a copy with
        // a new id.
        EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), lineId);
    }
}

TEST_F(ModifySession, TheWallPreviewRebuildsOnlyWhenTheCursorMoves) {
    // The line lies at y = 20, clear of the plate that the fixture adds, so the pick can only mean
    // the line.
    AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 20, 0}, GeoVec3{10, 20, 0}, "L"));
    StartToolCommand(model, 1275);
    driver.Click(5, 20);
    auto run = model.View().ToolState<ModifyOperatorRun>();
    ASSERT_NE(run, nullptr);
    Paint(5, 23);
    const int first = run->rebuilds;
    EXPECT_GE(first, 1);
    // The counter alone would also rise for an empty result; this makes sure that the preview
    // holds something.
    EXPECT_GT(run->preview.Count(), 0u);
    Paint(5, 23);
    EXPECT_EQ(run->rebuilds, first);
    Paint(5, 24);
    EXPECT_EQ(run->rebuilds, first + 1);
}

TEST_F(ModifySession, ScaleAboutAFixedPointTakesTheRatioOfTheDistances) {
    GObject* square =
        AddToModel(model, std::make_unique<GLoop>(GeoSegMakeRectangle({10, -5, 0}, {20, 5, 0}), "S"));
    const uint64_t squareId = square->GetId();
    ASSERT_TRUE(StartToolCommand(model, 1280));
    driver.Click(0, 0);  // the fixed point
    // The point (10, 0) is the middle of the left side of "S" but also a corner of the plate. The
    // id compared below shows that "S" was taken.
    driver.Click(10, 0); // the operand, the reference point
    driver.Click(25, 0);
    const std::vector<GOpScale*> ops = FindAll<GOpScale>(model);
    ASSERT_EQ(ops.size(), 1u);
    // The cursor is 25 from the fixed point and the reference point 10, so the ratio is 2.5. The
    // area grows with its square, to 625, and straight sides allow the narrow tolerance.
    EXPECT_NEAR(ops[0]->Ratio(), 2.5, kClose);
    EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), squareId);
    EXPECT_NEAR(AreaOf(*ops[0]), 100.0 * 2.5 * 2.5, 1e-6);
}

TEST_F(ModifySession, AReferencePointOnTheFixedPointIsRefusedWithAMessage) {
    ASSERT_TRUE(StartToolCommand(model, 1280));
    driver.Click(0, 5);  // the fixed point, on the plate's edge
    driver.Click(0, 5);  // the operand picked at the fixed point: no ratio can follow
    driver.Click(20, 5); // would divide by zero
    EXPECT_TRUE(FindAll<GOpScale>(model).empty());
    // One message for three clicks: the refusal is reported once and the last click adds nothing.
    // Only the start of the message is compared, its wording is left free.
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
    EXPECT_EQ(model.FindObjectById(plateId), plate);
}

TEST_F(ModifySession, TheExtractPreviewShowsTheContourUnderTheCursor) {
    AddToModel(model, std::make_unique<GLoop>(GeoSegMakeRectangle({30, 0, 0}, {40, 10, 0}), "Other"));
    ASSERT_TRUE(StartToolCommand(model, 1282));
    PreviewRecorder device;
    // The recorder is a local object, so the previous device is attached again before the first
    // ASSERT, which could otherwise leave the view with a device that no longer exists.
    GDevice* previous = model.View().AttachDevice(&device);
    driver.MoveTo(0, 5);
    model.View().DispatchOverlay(&device);
    model.View().AttachDevice(previous);
    ASSERT_EQ(device.drawn.size(), 1u);
    // The plate covers x from 0 to 10 and the other square 30 to 40, so the start of the drawn
    // piece tells them apart.
    EXPECT_LT(device.drawn[0].origin.x, 10.0 + kClose) << "the plate's contour, not the other square's";
}

// Extracts are named after their source and the drawing's own count: a second drawing open
// beside the first counts from 0 too.
TEST_F(ModifySession, ExtractsAreNamedAfterTheirSourceAndCountedPerDrawing) {
    ToolSession other;
    AddToModel(other.model, std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "Plate"));
    const struct {
        ToolSession* drawing;
        const char* expected;
    } extracts[] = {{&session, "Plate->E0"}, {&other, "Plate->E0"}, {&session, "Plate->E1"}};
    // The drawings take turns on purpose: a count shared between them would give E0, E1, E2
    // instead of E0, E0, E1.
    for (const auto& extract : extracts) {
        SCOPED_TRACE(extract.expected);
        ScriptedKernova& drawing = extract.drawing->model;
        // The first drawing is visited twice and keeps its earlier extract, so the number made is
        // measured against the count before the click.
        const size_t before = FindAll<GOpExtract>(drawing).size();
        ASSERT_TRUE(StartToolCommand(drawing, 1282));
        extract.drawing->driver.Click(0, 5);
        const std::vector<GOpExtract*> made = FindAll<GOpExtract>(drawing);
        ASSERT_EQ(made.size(), before + 1);
        bool found = false;
        // The name is looked for among all extracts, so the test does not depend on the order in
        // which they are listed.
        for (GOpExtract* op : made) {
            found = found || op->Name() == extract.expected;
            // The extract lies on the plate's outline and would be picked there in its place:
            // hidden, it leaves the next click to the plate.
            op->SetOn(false);
        }
        EXPECT_TRUE(found);
    }
}

// The point of the outline where a fillet of radius r in the corner of the square (0..10)² at
// `corner` crosses the corner's bisector; the sharp corner lies off the rounded outline.
GeoVec3 FilletMidpoint(const GeoVec3& corner, double r) {
    // Each axis points towards the middle of the square, which is at 5. This holds only for its
    // four corners.
    const GeoVec3 inward{corner.x > 5 ? -1.0 : 1.0, corner.y > 5 ? -1.0 : 1.0, 0.0};
    // The arc's middle is r * (sqrt2 - 1) from the corner along the diagonal, which is r * (1 -
    // sqrt2 / 2) on each axis. For r = 2 that is 0.586, so the corner (0, 0) gives (0.586, 0.586).
    const double k = r * (1.0 - std::numbers::sqrt2 / 2.0);
    return corner + inward * k;
}

// A fillet keeps the outline as its first operand and a point for each corner picked by itself, so
// counting the points counts these corners.
size_t PointOperandsOf(const GOpFillet& op) {
    size_t points = 0;
    for (const GObject* operand = op.Operands().FirstChild(); operand; operand = operand->Next())
        points += dynamic_cast<const GPoint*>(operand) ? 1 : 0;
    return points;
}

TEST_F(ModifySession, AFilletPickedAtACornerTakesTheRadiusFromTheCursorAndThenAddsCorners) {
    ASSERT_TRUE(StartToolCommand(model, 1276));
    driver.Click(10, 10); // the corner pick
    PreviewRecorder device;
    GDevice* previous = model.View().AttachDevice(&device);
    driver.MoveTo(10, 20);
    model.View().DispatchOverlay(&device);
    model.View().AttachDevice(previous);
    EXPECT_NEAR(model.View().CurrentToolValues().value[0], 7.07, kClose) << "0.707 of the cursor's distance";
    // The click takes the radius from its own position: 5 from the corner, 3.535.
    ASSERT_EQ(device.markers.size(), 1u);
    EXPECT_VEC_NEAR(device.markers[0], (GeoVec3{10, 10, 0}), kClose);
    driver.Click(10, 15);
    std::vector<GOpFillet*> ops = FindAll<GOpFillet>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_NEAR(ops[0]->RadiusIndividual(), 3.535, kClose);
    EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), plateId);
    EXPECT_EQ(PointOperandsOf(*ops[0]), 1u);
    EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), FilletMidpoint({10, 10, 0}, 3.535)), 0.0, 1e-6);
    // With radius 3.535 the arc passes 1.46 from the old corner, so a distance above 1 proves that
    // the corner is gone.
    EXPECT_GT(GeoBerDistanceTo(ops[0]->GetRegion(), GeoVec3{10, 10, 0}), 1.0);
    // The corner (0, 10) must still be sharp here; it is the one rounded by the next click.
    EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), GeoVec3{0, 10, 0}), 0.0, kClose);
    // The tool starts again with the radius fixed: a click on another corner of the filleted
    // outline rounds it in the same operator.
    EXPECT_EQ(model.View().CurrentToolValues().lock[0], 1);
    EXPECT_NEAR(model.View().CurrentToolValues().value[0], 3.535, kClose);
    ASSERT_NE(model.View().ToolState<FilletOperatorRun>(), nullptr);
    // An id of 0 means that no outline is held, so the next click is a new corner pick and not a
    // second radius click.
    EXPECT_EQ(model.View().ToolState<FilletOperatorRun>()->operandId, 0u);
    model.ModelBox(); // brought up to date for picking, as a paint does
    // With the radius locked this single click is enough, and the operator count of 1 shows that
    // the corner joined the existing fillet.
    driver.Click(0, 10);
    ops = FindAll<GOpFillet>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(PointOperandsOf(*ops[0]), 2u);
    EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), FilletMidpoint({0, 10, 0}, 3.535)), 0.0, 1e-6);
    EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), GeoVec3{0, 0, 0}), 0.0, kClose);
}

TEST_F(ModifySession, AFilletWithOnlyTheConvexRadiusFixedRoundsEveryCornerAtOneClick) {
    ASSERT_TRUE(StartToolCommand(model, 1276));
    EnterValues(model, driver, {{2, 2.0}}, 30, 30); // away from the plate: nothing is picked
    EXPECT_TRUE(FindAll<GOpFillet>(model).empty());
    const uint32_t undos = model.UndoCount();
    driver.Click(5, 0);
    const std::vector<GOpFillet*> ops = FindAll<GOpFillet>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_NEAR(ops[0]->RadiusConvex(), 2.0, kClose);
    // The individual radius stays at or below 0, so the roundings checked below come from the
    // convex radius alone.
    EXPECT_LE(ops[0]->RadiusIndividual(), 0.0);
    for (const GeoVec3 corner :
         {GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{10, 10, 0}, GeoVec3{0, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y);
        EXPECT_NEAR(GeoBerDistanceTo(ops[0]->GetRegion(), FilletMidpoint(corner, 2.0)), 0.0, 1e-6);
    }
    // Only a rise is asked for; how many undo steps the fillet takes is left open.
    EXPECT_GT(model.UndoCount(), undos);
    EXPECT_TRUE(model.messages.empty());
}

TEST_F(ModifySession, WithoutFormObjectModeAFilletIsAPlainAreaInTheOutlinesPlace) {
    gOperatorsParametric = false;
    ASSERT_TRUE(StartToolCommand(model, 1276));
    EnterValues(model, driver, {{2, 3.0}}, 30, 30);
    driver.Click(5, 0);
    EXPECT_TRUE(FindAll<GOpFillet>(model).empty());
    const std::vector<GArea*> areas = FindDrawn<GArea>(model);
    ASSERT_EQ(areas.size(), 1u);
    // For radius 3 the arc crosses the diagonal 0.879 inside the corner on each axis, near (9.121,
    // 9.121).
    EXPECT_NEAR(GeoBerDistanceTo(areas[0]->GetRegion(), FilletMidpoint({10, 10, 0}, 3.0)), 0.0, 1e-6);
    EXPECT_EQ(model.FindObjectById(plateId), nullptr)
        << "the plate became the operand of the flattened operator";
}

// The corner pick remembers the outline by id: removed before the radius click, it is never
// touched; nothing is made and the tool ends.
TEST_F(ModifySession, AFilletOutlineRemovedBeforeTheRadiusClickMakesNothing) {
    ASSERT_TRUE(StartToolCommand(model, 1276));
    driver.Click(10, 10);
    {
        // The removal runs as a change of its own with the drawing active, and the block ends the
        // activation before the tool gets its next click.
        GKernovaActivation active(model);
        model.BeginChange();
        model.RemoveObject(plate);
    }
    // With the plate still there, this click would have made a fillet of radius 3.535.
    driver.Click(10, 15);
    EXPECT_TRUE(FindAll<GOpFillet>(model).empty());
    EXPECT_TRUE(FindAll<GPoint>(model).empty()) << "no placeholder or corner point is left";
}

} // namespace
