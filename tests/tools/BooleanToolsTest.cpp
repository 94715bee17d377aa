// The boolean operator tools and resolve driven through the container's mouse entry points.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/sheet/GHatch.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GGroup.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/ProgramOptions.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOperator.h"
#include "tests/support/TestTextStream.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsLibraryTexts.h"

namespace {

constexpr double kClose = 1e-6;

// The operator options as a test sets them, put back afterwards.
struct OperatorOptionsScope {
    bool parametric = gOperatorsParametric;
    bool deleteOperands = gOperatorsDeleteOperands;
    ~OperatorOptionsScope() {
        gOperatorsParametric = parametric;
        gOperatorsDeleteOperands = deleteOperands;
    }
};

double AreaOf(const GObject& object) {
    return std::fabs(object.GetRegion().AreaProperties().area);
}

std::vector<std::string> NamesIn(const GList& list) {
    std::vector<std::string> names;
    for (const GObject* child = list.FirstChild(); child; child = child->Next())
        names.push_back(child->Name());
    return names;
}

// Squares A = (0..10)² and B = (5..15)², added in that order.
struct BooleanSession : ::testing::Test {
    OperatorOptionsScope options;
    ToolSession session;
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    GObject* a = nullptr;
    GObject* b = nullptr;
    uint64_t aId = 0, bId = 0;

    void SetUp() override {
        gOperatorsDeleteOperands = false; // the operands are switched off unless a test deletes them
        a = AddSquare({0, 0, 0}, 10.0, "A");
        b = AddSquare({5, 5, 0}, 10.0, "B");
        aId = a->GetId();
        bId = b->GetId();
    }
    GObject* AddSquare(const GeoVec3& corner, double side, const char* name) {
        return AddToModel(model, std::make_unique<GLoop>(
                                     GeoSegMakeRectangle(corner, corner + GeoVec3{side, side, 0}), name));
    }
    void Select(std::initializer_list<GObject*> objects) {
        GKernovaActivation active(model);
        for (GObject* object : objects)
            model.SelectObject(object, 1);
    }
    // The held keys reach the tools through the device, which the view's raster device sets
    // from the event; the driver's entry points pass them to the container only.
    void PickAThenB(int modifiers = 0) {
        model.View().Device()->SetModifierKeys(modifiers);
        driver.Click(0, 2, modifiers);   // A's left edge, outside B
        driver.Click(15, 12, modifiers); // B's right edge, outside A
        model.View().Device()->SetModifierKeys(0);
    }
    // The outlines besides A and B (an operator is one; the search does not enter it).
    std::vector<GObject*> NewObjects() {
        std::vector<GObject*> found;
        for (GLoop* object : FindAll<GLoop>(model))
            if (object->GetId() != aId && object->GetId() != bId)
                found.push_back(object);
        return found;
    }
};

TEST_F(BooleanSession, APlainUnionOfTheSelectionIsOneLoopAndSwitchesTheOperandsOff) {
    gOperatorsParametric = false;
    model.SetParametricMode(true); // the command copies the option over the mode
    Select({a, b});
    ASSERT_TRUE(StartToolCommand(model, 1270));
    const std::vector<GObject*> made = NewObjects();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_NE(dynamic_cast<GLoop*>(made[0]), nullptr);
    EXPECT_EQ(dynamic_cast<GArea*>(made[0]), nullptr);
    EXPECT_NEAR(AreaOf(*made[0]), 175.0, kClose);
    EXPECT_FALSE(model.FindObjectById(aId)->IsOn());
    EXPECT_FALSE(model.FindObjectById(bId)->IsOn());
    EXPECT_TRUE(model.messages.empty());
}

TEST_F(BooleanSession, InFormObjectModeTheSelectionBecomesOneOperator) {
    gOperatorsParametric = true;
    Select({a, b});
    ASSERT_TRUE(StartToolCommand(model, 1270));
    std::vector<GOpAdd*> ops = FindAll<GOpAdd>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(NamesIn(ops[0]->Operands()), (std::vector<std::string>{"A", "B"}));
    EXPECT_NEAR(AreaOf(*ops[0]), 175.0, kClose);
    EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), aId); // the operands keep their ids
    EXPECT_FALSE(model.SelectionNotEmpty());
}

TEST_F(BooleanSession, APlainBooleanOfTheSelectionTakesEveryOperandInSelectionOrder) {
    gOperatorsParametric = false;
    struct Case {
        const char* why;
        int command;
        double area;
    } const cases[] = {{"union of A, B and C = (20..30)²", 1270, 275.0},
                       {"subtraction: A minus B minus C", 1271, 75.0},
                       {"intersection of all three: empty, nothing made", 1272, 0.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        OperatorOptionsScope local;
        ToolSession fresh;
        GObject* p = AddToModel(fresh.model,
                                std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "A"));
        GObject* q = AddToModel(fresh.model,
                                std::make_unique<GLoop>(GeoSegMakeRectangle({5, 5, 0}, {15, 15, 0}), "B"));
        GObject* r = AddToModel(fresh.model,
                                std::make_unique<GLoop>(GeoSegMakeRectangle({20, 0, 0}, {30, 10, 0}), "C"));
        {
            GKernovaActivation active(fresh.model);
            for (GObject* object : {p, q, r})
                fresh.model.SelectObject(object, 1);
        }
        const uint32_t undos = fresh.model.UndoCount();
        ASSERT_TRUE(StartToolCommand(fresh.model, row.command));
        const std::vector<GLoop*> loops = FindDrawn<GLoop>(fresh.model);
        double made = 0.0;
        for (GLoop* loop : loops)
            if (loop != p && loop != q && loop != r && !dynamic_cast<GArea*>(loop->Parent()))
                made += AreaOf(*loop);
        EXPECT_NEAR(made, row.area, kClose);
        EXPECT_EQ(fresh.model.UndoCount(), undos + (row.area > 0 ? 1u : 0u));
    }
}

TEST_F(BooleanSession, ASelectionWithFewerThanTwoClosedOutlinesSaysSoAndEnds) {
    gOperatorsParametric = false;
    Select({a});
    const uint32_t undos = model.UndoCount();
    ASSERT_TRUE(StartToolCommand(model, 1270));
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_TRUE(model.FindObjectById(aId)->IsOn());
    EXPECT_EQ(model.View().ToolState<BooleanRun>(), nullptr); // no pick step is left waiting
}

TEST_F(BooleanSession, AnAbortedPlainBooleanCreatesNothingAndSaysSo) {
    gOperatorsParametric = false;
    Select({a, b});
    const uint32_t undos = model.UndoCount();
    // The user interface's poll sees Escape while the kernel runs (the tool start clears the
    // flag, so it is raised from inside the computation).
    gAbortPoll.store([] { gAbortRequested.store(1); });
    StartToolCommand(model, 1270);
    gAbortPoll.store(nullptr);
    gAbortRequested.store(0);
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_TRUE(model.FindObjectById(aId)->IsOn());
    EXPECT_TRUE(model.FindObjectById(bId)->IsOn());
}

TEST_F(BooleanSession, APlainUnionByPicksIsAnAreaAfterTheFirstOperand) {
    gOperatorsParametric = false;
    StartToolCommand(model, 1270);
    PickAThenB();
    const std::vector<GObject*> made = NewObjects();
    ASSERT_EQ(made.size(), 1u);
    auto* area = dynamic_cast<GArea*>(made[0]);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetRegion().Count(), 1u);
    EXPECT_NEAR(AreaOf(*area), 175.0, kClose);
    EXPECT_EQ(model.FindObjectById(aId)->Next(), area);
    EXPECT_FALSE(model.FindObjectById(aId)->IsOn());
    EXPECT_FALSE(model.FindObjectById(bId)->IsOn());
}

TEST_F(BooleanSession, WithDeleteOperandsThePlainResultTakesTheFirstOperandsNameAndPen) {
    gOperatorsParametric = false;
    gOperatorsDeleteOperands = true;
    GPen pen = a->Pen();
    pen.colour = GColour(200, 10, 20, 0);
    a->SetPen(pen);
    StartToolCommand(model, 1271);
    PickAThenB();
    EXPECT_EQ(model.FindObjectById(aId), nullptr);
    EXPECT_EQ(model.FindObjectById(bId), nullptr);
    const std::vector<GObject*> made = NewObjects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Name(), "A");
    EXPECT_EQ(made[0]->Pen().colour.r, 200);
    EXPECT_NEAR(AreaOf(*made[0]), 75.0, kClose); // A minus B: the pick order decides
}

// Two picks with hatches: a hatch picked first gives a hatch of the combined outline with its
// pen and line families; an area picked first with a hatch second makes nothing.
TEST(BooleanHatches, AHatchPickedFirstLendsTheResultItsLinesAndAnAreaFirstMakesNothing) {
    struct Case {
        const char* name;
        bool hatchA, hatchB, deleteOperands;
        bool made;        // a new hatch besides the operands
        bool aStays, aOn; // A still in the model, and switched on
        bool bOn;
    };
    const Case cases[] = {
        {"hatch and area", true, false, false, true, true, false, true},
        {"hatch and area, operands deleted", true, false, true, true, false, false, true},
        {"area and hatch", false, true, false, false, true, true, true},
        {"two hatches", true, true, false, true, true, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        OperatorOptionsScope options;
        gOperatorsParametric = false;
        gOperatorsDeleteOperands = row.deleteOperands;
        ToolSession session;
        const auto make = [&](const GeoVec3& corner, bool hatch, const char* name) -> GObject* {
            const GeoBer square(GeoSegMakeRectangle(corner, corner + GeoVec3{10, 10, 0}));
            if (!hatch)
                return AddToModel(session.model, std::make_unique<GArea>(square, name));
            auto made = std::make_unique<GHatch>(square, name);
            HatchFamily first = made->GetFamily1();
            first.Set(0.0f, 0.4f, 0.25f); // horizontal lines at y = 0.25 + 0.4 k from the region's foot
            HatchFamily second = first;
            second.Set(1.5f, 3.0f, 0.0f);
            made->SetFamilies(first, second);
            GPen pen = made->Pen();
            pen.colour = GColour(10, 160, 30, 0);
            made->SetPen(pen);
            return AddToModel(session.model, std::move(made));
        };
        const uint64_t aId = make({0, 0, 0}, row.hatchA, "A")->GetId();
        const uint64_t bId = make({5, 5, 0}, row.hatchB, "B")->GetId();
        const uint32_t undos = session.model.UndoCount();
        ASSERT_TRUE(StartToolCommand(session.model, 1270));
        // An area is picked on its edge, a hatch on one of its lines; both away from the other.
        row.hatchA ? session.driver.Click(2, 2.25) : session.driver.Click(0, 2);
        row.hatchB ? session.driver.Click(14, 11.85) : session.driver.Click(15, 12);
        GHatch* result = nullptr;
        for (GHatch* hatch : FindAll<GHatch>(session.model))
            if (hatch->GetId() != aId && hatch->GetId() != bId)
                result = hatch;
        EXPECT_EQ(result != nullptr, row.made);
        EXPECT_EQ(session.model.UndoCount(), undos + (row.made ? 1u : 0u));
        if (result) {
            EXPECT_NEAR(AreaOf(*result), 175.0, kClose);
            EXPECT_EQ(result->Pen().colour.g, 160);
            EXPECT_TRUE(result->GetFamily1().IsOn());
            EXPECT_FLOAT_EQ(result->GetFamily1().distance, 0.4f);
            EXPECT_FLOAT_EQ(result->GetFamily2().angle, 1.5f);
        }
        GObject* a = session.model.FindObjectById(aId);
        EXPECT_EQ(a != nullptr, row.aStays);
        if (a) {
            EXPECT_EQ(a->IsOn(), row.aOn);
        }
        GObject* b = session.model.FindObjectById(bId);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->IsOn(), row.bOn);
    }
}

TEST_F(BooleanSession, AnEmptyIntersectionMakesNothingAndWaitsForAnotherSecondPick) {
    gOperatorsParametric = false;
    GObject* far = AddSquare({40, 0, 0}, 10.0, "F");
    StartToolCommand(model, 1272);
    driver.Click(0, 2);
    driver.Click(40, 2);
    EXPECT_TRUE(NewObjects().size() == 1u && NewObjects()[0] == far);
    // Nothing made is said, with what to do next.
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0], "0:" + std::string(gTextNoSingleOutline.Text()));
    ASSERT_NE(model.View().ToolState<BooleanRun>(), nullptr);
    EXPECT_EQ(model.View().ToolState<BooleanRun>()->firstId, aId);
    driver.Click(15, 12); // B overlaps A: the intersection (5..10)² is made now
    bool found = false;
    for (GObject* object : NewObjects())
        found = found || std::fabs(AreaOf(*object) - 25.0) < kClose;
    EXPECT_TRUE(found);
}

// An Escape pressed while the tool waits (in a drop-down list of the palette) leaves the abort
// flag set; the second pick starts a combination of its own, which that Escape does not stop.
TEST_F(BooleanSession, AnEscapeLeftFromBeforeDoesNotStopTheCombinationOfTwoPicks) {
    struct Case {
        const char* why;
        int command;
        double area;
    };
    const Case cases[] = {
        {"union of the squares", 1270, 175.0},
        {"A less B", 1271, 75.0},
        {"intersection (5..10)²", 1272, 25.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession local;
        gOperatorsParametric = false;
        AddToModel(local.model, std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "A"));
        AddToModel(local.model, std::make_unique<GLoop>(GeoSegMakeRectangle({5, 5, 0}, {15, 15, 0}), "B"));
        ASSERT_TRUE(StartToolCommand(local.model, row.command));
        local.driver.Click(0, 2);
        gAbortRequested.store(1);
        local.driver.Click(15, 12);
        gAbortRequested.store(0);
        EXPECT_TRUE(local.model.messages.empty()) << local.model.messages.front();
        const std::vector<GArea*> made = FindAll<GArea>(local.model);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(AreaOf(*made[0]), row.area, kClose);
    }
}

TEST_F(BooleanSession, PickedOperandsBecomeAnOperatorAtTheFirstOperandsPlace) {
    gOperatorsParametric = true;
    GList* list = dynamic_cast<GList*>(a->Parent());
    ASSERT_NE(list, nullptr);
    StartToolCommand(model, 1270);
    PickAThenB();
    std::vector<GOpAdd*> ops = FindAll<GOpAdd>(model);
    ASSERT_EQ(ops.size(), 1u);
    GOpAdd& op = *ops[0];
    EXPECT_EQ(op.Parent(), list);
    const std::vector<std::string> names = NamesIn(*list);
    EXPECT_EQ(std::count(names.begin(), names.end(), "B"), 0); // B left its list
    EXPECT_EQ(NamesIn(op.Operands()), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(model.FindObjectById(aId)->IsOn());
    EXPECT_FALSE(model.FindObjectById(bId)->IsOn());
    EXPECT_NEAR(AreaOf(op), 175.0, kClose);
}

TEST_F(BooleanSession, WithShiftAtBothPicksTheOperatorHoldsLinksAndTheSquaresStay) {
    gOperatorsParametric = true;
    StartToolCommand(model, 1270);
    PickAThenB(HeadlessDriver::kShift);
    std::vector<GOpAdd*> ops = FindAll<GOpAdd>(model);
    ASSERT_EQ(ops.size(), 1u);
    int links = 0;
    for (GObject* operand = ops[0]->Operands().FirstChild(); operand; operand = operand->Next())
        links += dynamic_cast<GLink*>(operand) != nullptr;
    EXPECT_EQ(links, 2);
    EXPECT_EQ(model.FindObjectById(aId), a);
    EXPECT_EQ(model.FindObjectById(bId), b);
    EXPECT_FALSE(dynamic_cast<GOpList*>(a->Parent()));
    EXPECT_FALSE(dynamic_cast<GOpList*>(b->Parent()));
}

TEST_F(BooleanSession, PickingTheSameOutlineTwiceIsRefusedByName) {
    gOperatorsParametric = true;
    StartToolCommand(model, 1270);
    const uint32_t undos = model.UndoCount();
    driver.Click(0, 2);
    driver.Click(0, 2);
    // The name alone: the document's message for code 3 puts its own words before it.
    EXPECT_EQ(model.messages, std::vector<std::string>{"3:A"});
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_TRUE(FindAll<GOperator>(model).empty());
}

TEST_F(BooleanSession, ResolvePutsTheOperandsBackInOrderAndUndoRestoresTheOperator) {
    gOperatorsParametric = true;
    StartToolCommand(model, 1270);
    PickAThenB();
    ASSERT_EQ(FindAll<GOpAdd>(model).size(), 1u);
    const uint64_t opId = FindAll<GOpAdd>(model)[0]->GetId();
    GList* list = dynamic_cast<GList*>(FindAll<GOpAdd>(model)[0]->Parent());
    model.ModelBox(); // as a paint would, for picking
    ASSERT_TRUE(StartToolCommand(model, 1290));
    driver.Click(0, 2); // the operator's outline
    EXPECT_TRUE(FindAll<GOpAdd>(model).empty());
    EXPECT_EQ(NamesIn(*list), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(model.FindObjectById(aId)->IsOn());
    EXPECT_TRUE(model.FindObjectById(bId)->IsOn());
    model.Undo();
    ASSERT_NE(dynamic_cast<GOpAdd*>(model.FindObjectById(opId)), nullptr);
    EXPECT_EQ(FindAll<GOpAdd>(model).size(), 1u);
}

TEST(DrawRegionPreview, HolesAreDrawnInTheLightenedPen) {
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}));
    region.segments.push_back(GeoSegMakeRectangle({2, 2, 0}, {4, 4, 0}).Reverse());
    PreviewRecorder device;
    GPen pen = device.GetPen();
    pen.colour = GColour(90, 0, 255, 0);
    device.SwapPen(pen);
    DrawRegionPreview(device, region);
    ASSERT_EQ(device.drawn.size(), 2u);
    EXPECT_EQ(device.drawn[0].pen.colour.r, 90);
    EXPECT_EQ(device.drawn[1].pen.colour.r, 200); // 90 + floor(2 * 165 / 3)
    EXPECT_EQ(device.drawn[1].pen.colour.g, 170);
    EXPECT_EQ(device.drawn[1].pen.colour.b, 255);
    EXPECT_EQ(device.GetPen().colour.r, 90); // put back
}

TEST_F(BooleanSession, TheSelectionRegionUnitesTheSelectedOutlines) {
    Select({a, b});
    EXPECT_NEAR(std::fabs(SelectionRegion(model).AreaProperties().area), 175.0, kClose);
    model.ClearSelection();
    EXPECT_EQ(SelectionRegion(model).Count(), 0u);
}

} // namespace

namespace {

// The program options and the tolerances their reading sets, put back afterwards. (Local to this
// file: another test file's ProgramOptionsScope of the same program has a different layout.)
struct OptionsAndTolerancesScope {
    ProgramOptions saved = gProgramOptions;
    double chord = gChordTolerance;
    double arcFit = gArcFitTolerance;
    ~OptionsAndTolerancesScope() {
        gProgramOptions = saved;
        gChordTolerance = chord;
        gArcFitTolerance = arcFit;
    }
};

} // namespace

TEST_F(BooleanSession, TheOperatorSettingsAreTheOptionsFileFieldsTheToolsRead) {
    OptionsAndTolerancesScope restore;
    TestTextStream text("#OPTIONS\n\t   delete_bool   1\n\n\t    parametric   0\n\n");
    ASSERT_TRUE(ProgramOptionsRead(gProgramOptions, text.get()).IsComplete());
    EXPECT_FALSE(gOperatorsParametric);
    EXPECT_TRUE(gOperatorsDeleteOperands);
    // The command copies `parametric` over the mode: a plain area, and the operands go.
    model.SetParametricMode(true);
    StartToolCommand(model, 1270);
    PickAThenB();
    EXPECT_TRUE(FindAll<GOpAdd>(model).empty());
    EXPECT_EQ(model.FindObjectById(aId), nullptr);
    EXPECT_EQ(model.FindObjectById(bId), nullptr);
    const std::vector<GObject*> made = NewObjects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(AreaOf(*made[0]), 175.0, kClose);
    // What the tools changed is what the options file keeps.
    gOperatorsParametric = true;
    gOperatorsDeleteOperands = false;
    TestTextStream written;
    ASSERT_TRUE(ProgramOptionsWrite(gProgramOptions, written.get()));
    EXPECT_NE(written.Contents().find("\t   delete_bool   0\n"), std::string::npos);
    EXPECT_NE(written.Contents().find("\t    parametric   1\n"), std::string::npos);
}

// A second plane turned a quarter about Z with its origin at (30, 0): the square B' of local
// coordinates (5..15) x (15..25) lies on B = (5..15)² of the model. Combined as they are stored,
// A and B' would not even touch.
TEST_F(BooleanSession, APickInAnotherPlaneIsCarriedIntoTheFirstOperandsPlane) {
    gOperatorsParametric = false;
    GeoAxes frame;
    frame.origin = {30, 0, 0};
    frame.xAxis = {0, 1, 0};
    frame.yAxis = {-1, 0, 0};
    GObject* turnedId = nullptr;
    {
        GKernovaActivation active(model);
        model.BeginChange();
        model.DiscardObject(b);
        auto* plane = static_cast<GPlane*>(
            model.LiveRoot()->InsertOwnedAfter(std::make_unique<GPlane>(frame, "turned")));
        turnedId = plane->InsertOwnedAfter(
            std::make_unique<GLoop>(GeoSegMakeRectangle({5, 15, 0}, {15, 25, 0}), "B'"));
        turnedId->NewId(false);
        model.ModelBox();
    }
    const uint64_t turned = turnedId->GetId();
    StartToolCommand(model, 1270);
    driver.Click(0, 2);   // A
    driver.Click(15, 12); // B' where it lies in the model
    std::vector<GObject*> made;
    for (GObject* object : NewObjects())
        if (object->GetId() != turned)
            made.push_back(object);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(AreaOf(*made[0]), 175.0, kClose);
    EXPECT_EQ(GObjectContainingPlane(made[0]), GObjectContainingPlane(model.FindObjectById(aId)));
    EXPECT_NEAR(GeoBerDistanceTo(made[0]->GetRegion(), GeoVec3{15, 15, 0}), 0.0, kClose)
        << "B's far corner, in the first operand's plane";
    EXPECT_FALSE(model.FindObjectById(turned)->IsOn());
}

// The first pick is remembered by id: an operand deleted before the second pick is never
// touched again; nothing is made and the tool waits.
TEST_F(BooleanSession, AFirstOperandDeletedBeforeTheSecondPickMakesNothing) {
    for (bool parametric : {false, true}) {
        SCOPED_TRACE(parametric ? "form-object mode" : "plain");
        ToolSession local;
        gOperatorsParametric = parametric;
        GObject* first = AddToModel(
            local.model, std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}), "A"));
        GObject* second = AddToModel(
            local.model, std::make_unique<GLoop>(GeoSegMakeRectangle({5, 5, 0}, {15, 15, 0}), "B"));
        StartToolCommand(local.model, 1270);
        local.driver.Click(0, 2);
        {
            GKernovaActivation active(local.model);
            local.model.BeginChange();
            local.model.RemoveObject(first);
        }
        local.driver.Click(15, 12);
        EXPECT_TRUE(FindAll<GOperator>(local.model).empty());
        EXPECT_TRUE(FindAll<GArea>(local.model).empty());
        EXPECT_TRUE(second->IsOn());
        EXPECT_NE(local.model.View().ToolState<BooleanRun>(), nullptr);
    }
}

// Outlines drawn with the palette's tools, then combined by two clicks as a user does: the
// rectangle (0..20, 0..10) is the plain group of four lines, the circle about (20, 10) of
// radius 8 an arc, and both are picked on their edges. A tool must find what earlier tools
// made without anything else measuring the model in between.
TEST(BooleanOfDrawnOutlines, TwoClicksCombineARectangleAndACircleDrawnWithTheTools) {
    const double quarter = M_PI * 64.0 / 4.0; // the part of the circle inside the rectangle
    struct Case {
        const char* why;
        int command;
        double area;
    };
    const Case cases[] = {
        {"union", 1270, 200.0 + M_PI * 64.0 - quarter},
        {"subtraction: the rectangle less the circle", 1271, 200.0 - quarter},
        {"intersection: the quarter circle", 1272, quarter},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        OperatorOptionsScope options;
        gOperatorsParametric = false;
        gOperatorsDeleteOperands = false;
        ToolSession session;
        ScriptedKernova& model = session.model;
        HeadlessDriver& driver = session.driver;
        ASSERT_TRUE(StartToolCommand(model, 1077));
        driver.Click(0, 0);
        driver.Click(20, 10);
        ASSERT_TRUE(StartToolCommand(model, 1080));
        driver.Click(20, 10);
        driver.Click(28, 10);
        const std::vector<GGroup*> groups = FindAll<GGroup>(model);
        const std::vector<GArc*> arcs = FindAll<GArc>(model);
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(arcs.size(), 1u);
        ASSERT_TRUE(StartToolCommand(model, row.command));
        driver.Click(0, 5);   // the rectangle's left edge
        driver.Click(28, 10); // the circle, outside the rectangle
        EXPECT_TRUE(model.messages.empty()) << model.messages.front();
        const std::vector<GArea*> made = FindAll<GArea>(model);
        ASSERT_EQ(made.size(), 1u);
        // The kernel's boolean follows the circle within its chord tolerance.
        EXPECT_NEAR(AreaOf(*made[0]), row.area, 0.005 * row.area);
        EXPECT_FALSE(groups[0]->IsOn());
        EXPECT_FALSE(arcs[0]->IsOn());
    }
}
