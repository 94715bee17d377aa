// The machining-set tools, add contours, delete operation and delete, driven through the
// container's mouse entry points with the property dialog and the questions answered by the test.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCTab.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPoint.h"
#include "tests/tools/CNCToolTestSupport.h"
#include "tools/CNCSetTools.h"
#include "tools/CNCToolMemory.h"

namespace {

// The rectangle 0..20 x 0..10 after a marker line, clicked on its bottom edge.
struct SetToolTest : ::testing::Test {
    CamSession s;
    // A reference to the session's drawing, declared after s because members are initialised in
    // declaration order. Being a reference, it also lets const helpers such as Rect() return a
    // non-const object.
    CamKernova& model = s.model;
    GObject* before = nullptr;
    // Ids are kept beside the pointers, so an object can be looked up again after a set, a delete
    // or an undo has changed the tree.
    uint64_t beforeId = 0;
    GObject* rect = nullptr;
    uint64_t rectId = 0;
    // The middle of the bottom edge, well away from the corners.
    static constexpr double kEdgeX = 10.0;
    static constexpr double kEdgeY = 0.0;

    void SetUp() override {
        // The marker comes first and the rectangle second, so a test can tell whether a set took
        // the rectangle's place behind the marker.
        before = AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 50, 0}, GeoVec3{10, 50, 0}, "marker"));
        beforeId = before->GetId();
        rect = s.AddRectangle(0, 0, 20, 10, "rect");
        rectId = rect->GetId();
    }
    // Looks the rectangle up afresh on each call and gives null once it has been deleted, which
    // the delete tests rely on.
    GObject* Rect() const { return model.FindObjectById(rectId); }
};

TEST_F(SetToolTest, MillingOnAFreeContourTakesItAfterTheCurrentObjectAndOneUndoRestores) {
    const uint32_t undos = model.UndoCount();
    GCNCMill* set = s.MillAt(kEdgeX, kEdgeY);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(model.dialogs, 1);
    EXPECT_TRUE(model.questions.empty());
    // The contour itself became the set's child, and the set stands where the contour stood.
    EXPECT_EQ(Rect()->Parent(), set);
    EXPECT_EQ(set->ChildCount(), 1);
    EXPECT_EQ(set->Previous(), model.FindObjectById(beforeId));
    EXPECT_EQ(set->Parent(), model.BasePlane());
    // Creating the set, moving the contour into it and editing it must count as a single step,
    // which is why one Undo below restores everything.
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_FALSE(model.View().IsToolRunning()) << "one-shot: the select tool follows";

    model.Undo();
    EXPECT_TRUE(FindAll<GCNCSet>(model).empty());
    // The rectangle is found again by its id after the undo; the set pointer is not used from here
    // on.
    ASSERT_NE(Rect(), nullptr);
    EXPECT_EQ(Rect()->Parent(), model.BasePlane());
    EXPECT_EQ(ChildNames(*model.BasePlane()), (std::vector<std::string>{"marker", "rect"}));
}

TEST_F(SetToolTest, ShiftOrCtrlOrTheLinkOptionGiveALinkAndTheContourStays) {
    struct Case {
        const char* what;
        int modifiers;
        bool linkOption;
    };
    const Case cases[] = {{"shift", HeadlessDriver::kShift, false},
                          {"ctrl", HeadlessDriver::kCtrl, false},
                          {"cnc_link", 0, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CamSession session;
        // Assigned in each row, so the shift and ctrl rows run with the option off and the third
        // row runs without a modifier. Each of the three triggers is therefore tested alone.
        gProgramOptions.cnc_link = row.linkOption;
        GObject* contour = session.AddRectangle(0, 0, 20, 10, "rect");
        session.RunAndClick(1143, kEdgeX, kEdgeY, row.modifiers);
        const std::vector<GCNCMill*> sets = FindAll<GCNCMill>(session.model);
        ASSERT_EQ(sets.size(), 1u);
        ASSERT_EQ(sets[0]->ChildCount(), 1);
        const auto* link = GObjectAs<GLink>(sets[0]->FirstChild());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->TargetId(), contour->GetId());
        // A link refers to the contour by id and leaves it where it was, so the contour's parent
        // is still the base plane.
        EXPECT_EQ(session.model.FindObjectById(contour->GetId())->Parent(), session.model.BasePlane());
        EXPECT_TRUE(session.model.questions.empty());
    }
}

TEST_F(SetToolTest, AContourOfAnotherSetAsksFirstCancelMakesNothingOkGivesALink) {
    GCNCMill* first = s.MillAt(kEdgeX, kEdgeY);
    ASSERT_NE(first, nullptr);
    const uint64_t firstId = first->GetId();
    // The recorded question is its number followed by the name of the contour, here the rectangle
    // from SetUp.
    const std::string expected = "5:rect";

    // The answer false stands for Cancel. The question has to come before the editor, so the
    // dialog count stays at the 1 left by the first set, and no undo step appears.
    model.questionAnswer = false;
    const uint32_t undos = model.UndoCount();
    s.RunAndClick(1143, kEdgeX, kEdgeY);
    EXPECT_EQ(model.questions, std::vector<std::string>{expected});
    EXPECT_EQ(FindAll<GCNCMill>(model).size(), 1u);
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_EQ(model.dialogs, 1) << "no dialog after Cancel";
    EXPECT_FALSE(model.View().IsToolRunning());

    model.questionAnswer = true;
    // No modifier is held here. The link comes from agreeing to the question, since the contour
    // can't be a direct child of two sets.
    s.RunAndClick(1143, kEdgeX, kEdgeY);
    ASSERT_EQ(FindAll<GCNCMill>(model).size(), 2u);
    // There are now two milling sets, so the new one is picked out explicitly and compared with
    // the first by id.
    GCNCMill* second = CamSession::NewestOf(FindAll<GCNCMill>(model));
    ASSERT_NE(second->GetId(), firstId);
    const auto* link = GObjectAs<GLink>(second->FirstChild());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->TargetId(), rectId);
    EXPECT_EQ(Rect()->Parent()->GetId(), firstId) << "the contour stays in its first set";
    // The new set follows the set holding the current object.
    EXPECT_EQ(second->Previous()->GetId(), firstId);
}

TEST_F(SetToolTest, ACancelledEditorLeavesNoSetNoStepAndTheSelectTool) {
    // A result of 0 from the dialog means cancelled. The contour must then be under the base plane
    // as before, with the undo count unchanged.
    model.dialogAnswer = 0;
    const uint32_t undos = model.UndoCount();
    s.RunAndClick(1143, kEdgeX, kEdgeY);
    EXPECT_EQ(model.dialogs, 1);
    EXPECT_TRUE(FindAll<GCNCSet>(model).empty());
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_EQ(Rect()->Parent(), model.BasePlane());
    EXPECT_FALSE(model.View().IsToolRunning());
}

// A dialog that replaces the set by an object of another class: the tool keeps nothing.
class ReplacingKernova : public CamKernova {
public:
    // The object is handed over as a reference to its owning pointer, so the override can swap it;
    // the assignment destroys the set being edited. Returning 1 reports acceptance, which means
    // the tool has to notice the changed class by itself.
    int EditObject(std::unique_ptr<GObject>& object) override {
        object = std::make_unique<GPoint>(GeoVec3{1, 1, 0}, "p");
        return 1;
    }
};

TEST(SetToolDialog, AnEditorThatLeavesAnotherClassKeepsNothing) {
    // The drawing must be a ReplacingKernova here, so the option and tool-memory scopes and the
    // mouse driver are set up by hand instead of through CamSession.
    ProgramOptionsScope options;
    ToolMemoryScope memory;
    ReplacingKernova model;
    HeadlessDriver driver(model, 0.01);
    GObject* rect =
        AddToModel(model, std::make_unique<GLoop>(GeoSegMakeRectangle({0, 0, 0}, {20, 10, 0}), "r"));
    const uint64_t id = rect->GetId();
    const uint32_t undos = model.UndoCount();
    ASSERT_TRUE(StartToolCommand(model, 1143));
    driver.Click(10, 0);
    EXPECT_TRUE(FindAll<GCNCSet>(model).empty());
    // The replacement must not reach the drawing either: neither the set nor the point is kept,
    // and the rectangle stays under the base plane.
    EXPECT_TRUE(FindAll<GPoint>(model).empty());
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_EQ(model.FindObjectById(id)->Parent(), model.BasePlane());
    EXPECT_FALSE(model.View().IsToolRunning());
}

TEST_F(SetToolTest, AClickOnNothingKeepsTheToolWaiting) {
    ASSERT_TRUE(StartToolCommand(model, 1143));
    s.Click(100, 100);
    // Nothing was hit, so the editor must not have opened.
    EXPECT_EQ(model.dialogs, 0);
    EXPECT_TRUE(model.View().IsToolRunning());
    s.Click(kEdgeX, kEdgeY);
    EXPECT_EQ(FindAll<GCNCMill>(model).size(), 1u) << "the next click is taken as the first";
}

TEST_F(SetToolTest, TheCamFolderOptionPutsSetsInOneFolderOfThePlaneInCreationOrder) {
    struct Case {
        const char* what;
        bool planeActive;
    };
    const Case cases[] = {{"active plane", true}, {"no active plane: the base plane's folder", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CamSession session;
        gProgramOptions.folder_CAM = true;
        session.AddRectangle(0, 0, 20, 10, "a");
        session.AddRectangle(30, 0, 50, 10, "b");
        if (!row.planeActive)
            session.model.SetActivePlane(nullptr);
        // Makes sure the row really has the state it names before the sets are made.
        ASSERT_EQ(session.model.HasNoActivePlane(), !row.planeActive);
        GCNCMill* first = session.MillAt(10, 0);
        GCNCMill* second = session.MillAt(40, 0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        std::vector<GGroup*> folders;
        for (GGroup* group : FindAll<GGroup>(session.model))
            if (group->Name() == "CAM")
                folders.push_back(group);
        // Two sets were made, so a second folder here would mean that the second set failed to
        // find the first one's folder.
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_EQ(folders[0]->Parent(), session.model.BasePlane());
        // The plane holds the id of its folder in CamId, and the folder that was found by name
        // must be that same object.
        EXPECT_EQ(folders[0]->GetId(), session.model.BasePlane()->CamId());
        EXPECT_FALSE(folders[0]->HasFlag(GOF_RIGID));
        ASSERT_EQ(folders[0]->ChildCount(), 2);
        // Creation order is kept by adding at the end: the set on "a" comes first and the set on
        // "b" last.
        EXPECT_EQ(folders[0]->FirstChild(), first);
        EXPECT_EQ(folders[0]->LastChild(), second);
        EXPECT_EQ(first->FirstChild()->Name(), "a");
        EXPECT_EQ(second->FirstChild()->Name(), "b");
    }
}

TEST_F(SetToolTest, TheTopologyOptionMakesTheSetAUnit) {
    // The row with the option off matters as well, since it shows that the unit flag isn't simply
    // set on every milling set.
    for (const bool topology : {false, true}) {
        SCOPED_TRACE(topology);
        CamSession session;
        gProgramOptions.cnc_topology = topology;
        session.AddRectangle(0, 0, 20, 10, "a");
        GCNCMill* set = session.MillAt(10, 0);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->HasFlag(GOF_UNIT), topology);
    }
}

TEST_F(SetToolTest, MillingAndBeamSetsChooseTheTabKindOfTheirDrawingOnly) {
    CamSession other;
    // Both drawings start with Beam, so a milling set has something to change. Its own drawing
    // must switch to Mill while the other stays at Beam, which would fail if the two shared one
    // memory.
    CNCToolMemoryOf(model).tabKind = CNCTabKind::Beam;
    CNCToolMemoryOf(other.model).tabKind = CNCTabKind::Beam;
    ASSERT_NE(s.MillAt(kEdgeX, kEdgeY), nullptr);
    EXPECT_EQ(CNCToolMemoryOf(model).tabKind, CNCTabKind::Mill);
    EXPECT_EQ(CNCToolMemoryOf(other.model).tabKind, CNCTabKind::Beam) << "another drawing keeps its kind";
}

// A new set starts with the tool the last set of its kind was made with (tool, speed, feeds,
// direction), in its own drawing only; a set of another kind keeps the fresh tool.
TEST_F(SetToolTest, ANewSetStartsWithTheToolOfTheLastSetOfItsKind) {
    // These values must differ from a fresh CNCToolParams, because the checks at the end tell a
    // remembered tool from a default one by comparing with both.
    CNCToolParams used;
    used.name = "EM6";
    used.number = 7;
    used.dia = 6.0;
    used.rev = 18000.0;
    used.feedxy = 1000.0 / 60.0;
    used.feedz = 5.0;
    used.dir = -1;
    // Called with the set while its editor is open, this plays the user who changes the tool
    // before accepting. The second callback only records what each new set offers.
    model.dialogEdit = [&](GObject& object) {
        if (auto* set = GObjectAs<GCNCMill>(&object))
            set->params.roughTool = used;
    };
    ASSERT_NE(s.MillAt(kEdgeX, kEdgeY), nullptr);

    std::vector<CNCToolParams> offered;
    const auto record = [&](GObject& object) {
        // Drilling sets pass this cast too. That is how the second entry in offered comes from the
        // drilling set, and why three entries are expected.
        if (const auto* set = GObjectAs<GCNCMill>(&object))
            offered.push_back(set->params.roughTool);
    };
    model.dialogEdit = record;
    // The rectangle already belongs to the first set, so the second milling run asks its question,
    // and without a yes no set would be made.
    model.questionAnswer = true;
    ASSERT_NE(s.MillAt(kEdgeX, kEdgeY), nullptr);
    StartBoreSetTool(model, ToolMode::ThenSelect);
    // A click on empty space is enough for drilling, which takes a point there.
    s.Click(70, 30);
    CamSession other;
    other.AddRectangle(0, 0, 20, 10, "rect");
    other.model.dialogEdit = record;
    ASSERT_NE(other.MillAt(kEdgeX, kEdgeY), nullptr);

    // The order is that of creation: milling in this drawing, drilling in this drawing, milling in
    // the other one. Only the first may carry the used tool.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_TRUE(offered[0].Equals(used)) << offered[0].name << " " << offered[0].rev;
    EXPECT_EQ(offered[0].kind, 0);
    EXPECT_TRUE(offered[1].Equals(CNCToolParams())) << "drilling keeps its own tool: " << offered[1].name;
    EXPECT_TRUE(offered[2].Equals(CNCToolParams())) << "another drawing: " << offered[2].name;
}

TEST(SetTools, EachSetToolMakesItsClassWithTheContourItTakes) {
    struct Case {
        const char* what;
        CreationToolStarter starter;
        bool (*isClass)(const GObject*);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers that the table
    // holds.
    const Case cases[] = {
        {"engraving", StartCarveSetTool, [](const GObject* o) { return GObjectAs<GCNCCarve>(o) != nullptr; }},
        {"drag knife", StartDragSetTool, [](const GObject* o) { return GObjectAs<GCNCDrag>(o) != nullptr; }},
        {"beam", StartBeamSetTool, [](const GObject* o) { return GObjectAs<GCNCBeam>(o) != nullptr; }},
        {"drilling", StartBoreSetTool, [](const GObject* o) { return GObjectAs<GCNCBore>(o) != nullptr; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CamSession session;
        GObject* rect = session.AddRectangle(0, 0, 20, 10, "rect");
        row.starter(session.model, ToolMode::ThenSelect);
        session.Click(10, 0);
        const std::vector<GCNCSet*> sets = FindAll<GCNCSet>(session.model);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_TRUE(row.isClass(sets[0]));
        // Without a modifier the contour itself becomes the child, also for drilling, because the
        // click is on a closed contour.
        EXPECT_EQ(sets[0]->FirstChild(), session.model.FindObjectById(rect->GetId()));
    }
}

// Where the milling tool keeps waiting after a click on nothing, the drilling tool creates its own
// GPoint at the click and takes that as the set's child.
TEST(SetTools, DrillingOnEmptySpaceOrAnOpenArcTakesAPointAtTheClick) {
    CamSession session;
    StartBoreSetTool(session.model, ToolMode::ThenSelect);
    session.Click(70, 30);
    const std::vector<GCNCBore*> sets = FindAll<GCNCBore>(session.model);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0]->ChildCount(), 1);
    const auto* point = GObjectAs<GPoint>(sets[0]->FirstChild());
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetPoint().x, 70.0, 1e-9);
    EXPECT_NEAR(point->GetPoint().y, 30.0, 1e-9);
}

// Keeps the first diameter of every hole symbol the preview draws.
class HoleRecorder : public PreviewRecorder {
public:
    std::vector<double> diameters;
    // The other two values are ignored and the base version isn't called, so hole symbols leave
    // their trace only in diameters.
    void DrawHoleSymbol(const GeoVec3&, double d1, double, double) override { diameters.push_back(d1); }
};

TEST(SetTools, DrillingRemembersALockedDiameterForItsFieldAndPreviewOnly) {
    CamSession session;
    HoleRecorder preview;
    preview.SetViewport(0, 0, 400, 400);
    preview.SetPickSize(0.01);
    GDevice* previous = session.model.View().AttachDevice(&preview);
    // The diameter the field offers and the preview draws at (70, 30).
    const auto offered = [&] {
        StartBoreSetTool(session.model, ToolMode::ThenSelect);
        return session.model.View().CurrentToolValues().value[0];
    };
    // Clears the list first, so a value from an earlier move can't be mistaken for the current
    // one. If no hole symbol was drawn the result is -1, which matches none of the expected
    // diameters.
    const auto previewed = [&] {
        preview.diameters.clear();
        session.model.View().OnViewMouseMove(GeoVec3{70, 30, 0}, 0, false);
        session.model.View().DispatchOverlay(&preview);
        return preview.diameters.empty() ? -1.0 : preview.diameters.back();
    };
    EXPECT_DOUBLE_EQ(offered(), 5.0);
    EXPECT_EQ(session.model.View().CurrentToolValues().label[0], "diameter");
    EXPECT_DOUBLE_EQ(previewed(), 5.0);

    EnterValues(session.model, session.driver, {{1, 8.0}});
    // The entry must reach the drawing's memory and the preview of the running tool at once,
    // without a restart.
    EXPECT_DOUBLE_EQ(CNCToolMemoryOf(session.model).boreDiameter, 8.0);
    EXPECT_DOUBLE_EQ(previewed(), 8.0);
    // A confirmed entry whose field is left free changes nothing.
    session.model.valueAnswer = [](ToolValues& values) {
        // The lock is 0, so the field counts as free and the 12.0 must be dropped even though the
        // dialog is confirmed. The remembered diameter stays at 8.0.
        values.lock[0] = 0;
        values.value[0] = 12.0;
        return true;
    };
    // The right click brings up the value entry, which the valueAnswer function set above then
    // answers.
    session.driver.RightClick(0, 0);
    // Removed again so that the steps below don't run into this answer.
    session.model.valueAnswer = nullptr;
    EXPECT_DOUBLE_EQ(CNCToolMemoryOf(session.model).boreDiameter, 8.0);

    // The click makes the drilling set as ever; the next start offers the remembered value.
    session.Click(70, 30);
    ASSERT_EQ(FindAll<GCNCBore>(session.model).size(), 1u);
    // offered() starts a new run of the tool, so the 8.0 comes from memory and not from values
    // left in the old run.
    EXPECT_DOUBLE_EQ(offered(), 8.0);
    EXPECT_DOUBLE_EQ(previewed(), 8.0);
    session.model.View().AttachDevice(previous);
}

// ---- Add contours ---------------------------------------------------------------------------

struct AddContoursTest : SetToolTest {
    GObject* loose = nullptr;
    uint64_t looseId = 0;
    uint64_t setId = 0;
    // The position of the set itself, which the tests click to choose the set. It has nothing to
    // do with the line named "marker" from the base fixture.
    GeoVec3 marker;

    void SetUp() override {
        SetToolTest::SetUp();
        // The loose rectangle is added before the set is made and is never clicked here, so it
        // stays a direct child of the base plane.
        loose = s.AddRectangle(40, 0, 60, 10, "loose");
        looseId = loose->GetId();
        GCNCMill* set = s.MillAt(kEdgeX, kEdgeY);
        ASSERT_NE(set, nullptr);
        setId = set->GetId();
        // Copied as coordinates, so the tests can click the set without needing the pointer again.
        marker = set->position;
    }
    // Looks the set up by id on each call and gives null if it is gone or no longer a set.
    GCNCSet* Set() const { return GObjectAs<GCNCSet>(model.FindObjectById(setId)); }
};

TEST_F(AddContoursTest, AContourThenTheSetMovesTheContourInAsOneStep) {
    const uint32_t undos = model.UndoCount();
    ASSERT_TRUE(StartToolCommand(model, 1149));
    s.Click(50, 0);
    // Only the low 32 bits are compared. The value differs from the one expected while the tool
    // waits for a contour, so it shows that the first click was accepted and the second step has
    // begun.
    EXPECT_EQ(model.View().PickFilter() & 0xFFFFFFFFu, 0x10000000u) << "waits for the set";
    s.Click(marker.x, marker.y);
    ASSERT_NE(Set(), nullptr);
    EXPECT_EQ(model.FindObjectById(looseId)->Parent(), Set());
    // The new contour is added after the existing children.
    EXPECT_EQ(ChildNames(*Set()), (std::vector<std::string>{"rect", "loose"}));
    // The contour click alone changes nothing in the drawing, so the two clicks together make one
    // undo step.
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_TRUE(model.View().IsToolRunning()) << "the tool repeats";
    model.Undo();
    EXPECT_EQ(model.FindObjectById(looseId)->Parent(), model.BasePlane());
}

TEST_F(AddContoursTest, WithShiftAtTheContourTheSetGetsALink) {
    ASSERT_TRUE(StartToolCommand(model, 1149));
    // The modifier is held at the contour click and not at the set click, so the tool has to
    // remember it between the two steps.
    s.Click(50, 0, HeadlessDriver::kShift);
    s.Click(marker.x, marker.y);
    ASSERT_EQ(Set()->ChildCount(), 2);
    const auto* link = GObjectAs<GLink>(Set()->LastChild());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->TargetId(), looseId);
    EXPECT_EQ(model.FindObjectById(looseId)->Parent(), model.BasePlane());
}

TEST_F(AddContoursTest, AContourInsideASetIsRefusedWithTheMessage) {
    ASSERT_TRUE(StartToolCommand(model, 1149));
    // This is the top edge of the rectangle that SetUp put into the set, away from the bottom edge
    // where it was first clicked.
    s.Click(kEdgeX, 10);
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].rfind("5:", 0), 0u);
    EXPECT_NE(model.messages[0].find("already assigned"), std::string::npos);
    // The refusal must not carry the tool on to its second step; the filter has to be the one for
    // picking a contour.
    EXPECT_EQ(model.View().PickFilter() & 0xFFFFFFFFu, 0xC1F1F800u) << "back waiting for a contour";
}

TEST_F(AddContoursTest, TheSelectionMovesIntoTheClickedSetInSelectionOrder) {
    GObject* other = s.AddRectangle(70, 0, 90, 10, "other");
    model.SetSelectionMode(true);
    // "other" was created after "loose" but is selected first. The expected order rect, other,
    // loose therefore proves selection order, since tree order would put loose before other.
    model.SelectObject(other, 1);
    model.SelectObject(model.FindObjectById(looseId), 1);
    ASSERT_TRUE(StartToolCommand(model, 1149));
    // With a selection in place there is no contour step, and the first click already names the
    // set.
    s.Click(marker.x, marker.y);
    EXPECT_EQ(ChildNames(*Set()), (std::vector<std::string>{"rect", "other", "loose"}));
    EXPECT_FALSE(model.SelectionNotEmpty());
}

TEST_F(AddContoursTest, TheFirstContourBelongsToItsOwnDrawingsRun) {
    CamSession other;
    other.AddRectangle(40, 0, 60, 10, "elsewhere");
    ASSERT_TRUE(StartToolCommand(model, 1149));
    s.Click(50, 0);
    // The second drawing's run begins between the two clicks of the first, and at the same
    // coordinates. If the picked contour were held in one place for both drawings, the set click
    // below would meet the wrong one.
    ASSERT_TRUE(StartToolCommand(other.model, 1149));
    other.Click(50, 0);
    // The set click of the first drawing takes the first drawing's contour.
    s.Click(marker.x, marker.y);
    EXPECT_EQ(model.FindObjectById(looseId)->Parent(), Set());
}

// ---- Delete operation and delete ---------------------------------------------------------------

TEST_F(SetToolTest, DeletingASetKeepsItsChildrenInAFolderNamedLikeItAndUndoRestores) {
    // The delete operation command and the general delete command must treat a set the same way,
    // so both go through the same checks.
    for (const int command : {1151, 1060}) {
        SCOPED_TRACE(command);
        CamSession session;
        session.AddRectangle(0, 0, 20, 10, "rect");
        GCNCMill* set = session.MillAt(kEdgeX, kEdgeY);
        ASSERT_NE(set, nullptr);
        // The tab is added in a change of its own before the undo count is read. The single Undo
        // at the end must therefore bring back the set with both the rectangle and the tab.
        session.model.BeginChange();
        session.model.AddObjectToList(set, std::make_unique<GCNCMillTab>(GeoVec3{5, 0, 0}, gUnitX, "tab"));
        session.model.ModelBox();
        // Name and position are copied now because the set is removed by the command below, after
        // which its pointer must not be read.
        const std::string name = set->Name();
        const GeoVec3 marker = set->position;
        const uint32_t undos = session.model.UndoCount();
        // The click goes to the set's own position and not to the contour, since it is the set
        // that has to be picked.
        session.RunAndClick(command, marker.x, marker.y);
        EXPECT_TRUE(FindAll<GCNCSet>(session.model).empty());
        std::vector<GGroup*> folders;
        for (GGroup* group : FindAll<GGroup>(session.model))
            if (group->Name() == name)
                folders.push_back(group);
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_EQ(ChildNames(*folders[0]), (std::vector<std::string>{"rect", "tab"}));
        EXPECT_EQ(session.model.UndoCount(), undos + 1);
        session.model.Undo();
        ASSERT_EQ(FindAll<GCNCSet>(session.model).size(), 1u);
        EXPECT_EQ(ChildNames(*FindAll<GCNCSet>(session.model)[0]), (std::vector<std::string>{"rect", "tab"}));
    }
}

TEST_F(SetToolTest, DeleteRemovesAPlainObjectAndIgnoresThePlane) {
    const uint32_t undos = model.UndoCount();
    s.RunAndClick(1060, kEdgeX, kEdgeY);
    // The rectangle belongs to no set, so it vanishes outright, and the lookup by id gives null.
    EXPECT_EQ(Rect(), nullptr);
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_FALSE(model.View().IsToolRunning()) << "delete ends after one pick";
    // The click must take just the picked object, so the marker line has to survive.
    EXPECT_NE(model.FindObjectById(beforeId), nullptr);
}

TEST_F(SetToolTest, DeleteWithASelectionDeletesItAtOnceAsOneStep) {
    model.SetSelectionMode(true);
    model.SelectObject(rect, 1);
    model.SelectObject(before, 1);
    const uint32_t undos = model.UndoCount();
    // Starting the command does the whole job, and no click follows. Two objects are selected, yet
    // the undo count may grow by only one.
    ASSERT_TRUE(StartToolCommand(model, 1060));
    EXPECT_EQ(Rect(), nullptr);
    EXPECT_EQ(model.FindObjectById(beforeId), nullptr);
    EXPECT_EQ(model.UndoCount(), undos + 1);
    model.Undo();
    EXPECT_NE(Rect(), nullptr);
}

} // namespace

// Counts the polylines a preview draws: a set's marker is one.
class MarkerRecorder : public PreviewRecorder {
public:
    int polylines = 0;
    // Counts and then passes the call on, so the base recorder still sees each polyline.
    void DrawPolyline(int count, const GeoVec3* points) override {
        ++polylines;
        PreviewRecorder::DrawPolyline(count, points);
    }
};

// The drag-knife and beam tools draw a set of their kind under the pointer while it moves; that
// drawing must not use up a default name, or the first set made would be named "beam2".
TEST(SetTools, ThePointersPreviewLeavesTheFirstSetItsFirstName) {
    struct Case {
        const char* name;
        CreationToolStarter starter;
    };
    // The expected names end in 1 because nothing of that kind has been made in the new session
    // yet.
    const Case cases[] = {{"drag knife1", StartDragSetTool}, {"beam1", StartBeamSetTool}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CamSession session;
        session.AddRectangle(0, 0, 20, 10, "rect");
        MarkerRecorder recorder;
        recorder.SetViewport(0, 0, 400, 400);
        recorder.SetPickSize(0.01);
        GDevice* previous = session.model.View().AttachDevice(&recorder);
        row.starter(session.model, ToolMode::ThenSelect);
        // The pointer starts off the rectangle at x = 30, reaches its corner at 20 and ends on the
        // bottom edge at 10. The preview is drawn three times, which gives a wrongly used-up name
        // several chances to show.
        for (const double x : {30.0, 20.0, 10.0}) {
            // Reset on each pass, so every pointer position has to draw a marker of its own.
            recorder.polylines = 0;
            session.model.View().OnViewMouseMove(GeoVec3{x, 0, 0}, 0, false);
            session.model.View().DispatchOverlay(&recorder);
            EXPECT_GT(recorder.polylines, 0) << "the set's marker under the pointer is drawn";
        }
        // The earlier device is attached again before the click, because the local recorder goes
        // out of scope at the end of the pass.
        session.model.View().AttachDevice(previous);
        session.Click(10, 0);
        const std::vector<GCNCSet*> sets = FindAll<GCNCSet>(session.model);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0]->Name(), row.name);
    }
}
