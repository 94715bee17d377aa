// The circuit layout tool on a selection and on a picked group.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GArea.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "tests/tools/FormToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/CircuitTool.h"
#include "tools/ToolCommands.h"

namespace {

// Three tracks from pad to pad: lines (0,0)-(10,0)-(10,10)-(20,10) and pads at both ends.
// The command takes form-object mode from the operators' option "parametric", which the scene
// sets through UseFormObjects and puts back.
struct CircuitScene {
    FormSession session;
    // In order of adding: the lines a, b, c and then the points p, q. Tests rely on index 0 being
    // line a.
    std::vector<GObject*> layout;
    // The initializer reads the global option while the scene is being built, before a test can
    // change it through UseFormObjects.
    bool parametric = gOperatorsParametric;

    // Runs as well when an ASSERT leaves the test early, so the global option does not leak into
    // the next test.
    ~CircuitScene() { gOperatorsParametric = parametric; }
    void UseFormObjects(bool on) { gOperatorsParametric = on; }

    CircuitScene() {
        layout.push_back(
            AddToModel(session.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "a")));
        layout.push_back(
            AddToModel(session.model, std::make_unique<GLine>(GeoVec3{10, 0, 0}, GeoVec3{10, 10, 0}, "b")));
        layout.push_back(
            AddToModel(session.model, std::make_unique<GLine>(GeoVec3{10, 10, 0}, GeoVec3{20, 10, 0}, "c")));
        layout.push_back(AddToModel(session.model, std::make_unique<GPoint>(GeoVec3{0, 0, 0}, "p")));
        layout.push_back(AddToModel(session.model, std::make_unique<GPoint>(GeoVec3{20, 10, 0}, "q")));
        // Stands in for the user's value entry. 1.5 is the track width and 2.0 the diameter of the
        // lands, as the checks below show; the fourth value is handed back as it came.
        session.model.valueAnswer = [](ToolValues& values) {
            values.value = {1.5, 2.0, 1.0, values.value[3]};
            return true;
        };
    }
    void SelectAll() {
        // The activation lasts until the function returns and so covers each SelectObject call.
        GKernovaActivation active(session.model);
        for (GObject* object : layout)
            session.model.SelectObject(object, 1);
    }
};

// The expected points follow from the scripted values. A 1.5 wide track reaches 0.75 to each side
// of its line, so y = 0.7 is inside and y = 0.8 is not. The land of diameter 2 reaches to x = -1
// around (0, 0), so -0.95 is inside, which the track's half width of 0.75 would not reach.
TEST(CircuitTool, SelectionWithoutFormModeGivesACircuitAreaAndABoreGroup) {
    CircuitScene scene;
    scene.UseFormObjects(false);
    scene.SelectAll();
    const uint32_t undos = scene.session.model.UndoCount();
    ASSERT_TRUE(StartToolCommand(scene.session.model, 1123));
    EXPECT_EQ(scene.session.model.valueEntries, 1) << "the values are asked at once";
    EXPECT_EQ(scene.session.model.UndoCount(), undos + 1);

    GArea* area = nullptr;
    // The result is recognised by its localized name, since the model may hold other areas.
    for (GArea* candidate : FindAll<GArea>(scene.session.model))
        if (candidate->Name() == gTextNameCircuit.Text())
            area = candidate;
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->HasFlag(GOF_RIGID));
    EXPECT_TRUE(area->HasFlag(GOF_UNIT));
    EXPECT_TRUE(area->GetRegion().ContainsPoint(GeoVec3{5, 0.7, 0})) << "inside the 1.5 wide track";
    EXPECT_FALSE(area->GetRegion().ContainsPoint(GeoVec3{5, 0.8, 0}));
    EXPECT_TRUE(area->GetRegion().ContainsPoint(GeoVec3{-0.95, 0, 0})) << "inside the land of diameter 2";

    GGroup* bores = nullptr;
    for (GGroup* candidate : FindAll<GGroup>(scene.session.model))
        if (candidate->Name() == gTextNameBore.Text())
            bores = candidate;
    ASSERT_NE(bores, nullptr);
    int points = 0;
    // Counts the points among the group's direct children; two are expected, one for each pad of
    // the layout.
    for (GObject* child = bores->FirstChild(); child; child = child->Next())
        points += dynamic_cast<GPoint*>(child) != nullptr;
    EXPECT_EQ(points, 2);
    // With a selection the source objects remain switched on, unlike the picked line in the last
    // test, which is switched off.
    for (GObject* object : scene.layout)
        EXPECT_TRUE(object->IsOn()) << object->Name() << " stays on";
    EXPECT_DOUBLE_EQ(gFormToolMemory.conductingWidth, 1.5) << "remembered for the next use";
    // Another tool may be running by now, so the check rules out just a running tool that still
    // carries a CircuitRun.
    EXPECT_FALSE(scene.session.model.View().IsToolRunning() &&
                 scene.session.model.View().ToolState<CircuitRun>())
        << "one use per start";
}

// In form mode the layout itself is moved into one group that is switched off, and the path and
// bore operators refer to that group by link instead of holding copies.
TEST(CircuitTool, SelectionInFormModeIsGroupedAndLinkedByTwoOperators) {
    CircuitScene scene;
    scene.UseFormObjects(true);
    scene.SelectAll();
    ASSERT_TRUE(StartToolCommand(scene.session.model, 1123));
    const std::vector<GOpCircuitPath*> paths = FindAll<GOpCircuitPath>(scene.session.model);
    const std::vector<GOpCircuitBore*> bores = FindAll<GOpCircuitBore>(scene.session.model);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(bores.size(), 1u);
    GObject* group = scene.layout[0]->Parent();
    ASSERT_NE(dynamic_cast<GGroup*>(group), nullptr);
    EXPECT_FALSE(group->IsOn());
    for (GObject* object : scene.layout)
        EXPECT_EQ(object->Parent(), group);
    // Both operators are viewed through their common base, so one loop can check that the first
    // operand of each is a link to the same group id.
    for (GOperator* op : {static_cast<GOperator*>(paths[0]), static_cast<GOperator*>(bores[0])}) {
        const auto* link = dynamic_cast<const GLink*>(op->Operands().FirstChild());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->TargetId(), group->GetId());
    }
    EXPECT_DOUBLE_EQ(paths[0]->TrackWidth(), 1.5);
}

// Without a selection the start asks for nothing; the values are asked once the click has picked a
// source. (5, 0) is the middle of line a, away from the corner it shares with line b.
TEST(CircuitTool, APickedLineWithoutSelectionIsConvertedAndSwitchedOff) {
    CircuitScene scene;
    scene.UseFormObjects(false);
    ASSERT_TRUE(StartToolCommand(scene.session.model, 1123));
    EXPECT_EQ(scene.session.model.valueEntries, 0);
    scene.session.driver.Click(5, 0);
    EXPECT_EQ(scene.session.model.valueEntries, 1);
    EXPECT_FALSE(scene.layout[0]->IsOn());
    // The sibling order is part of the result: the new area has to come directly after the line it
    // was made from.
    GObject* next = scene.layout[0]->Next();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name(), gTextNameCircuit.Text()) << "the area follows its source";
}

} // namespace
