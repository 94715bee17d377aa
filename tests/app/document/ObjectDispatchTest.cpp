// The document's property dispatcher: which dialog an object's class opens (a subclass before its
// base, sub-tables for operators, forms and segments), and what the dispatcher makes of a dialog's
// run: the result word, the undo step of the edit, the regenerate broadcast of the machining rows,
// the layer mask after Cancel. The dialogs are fakes that do what each case scripts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>

#include "app/document/DialogPrompts.h"
#include "app/document/ObjectDialogTable.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "drafting/sheet/GHatch.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GCNCOrigin.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "platform/ScriptedServices.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpExtract.h"
#include "shapes/GRect.h"
#include "shapes/GThread.h"
#include "tests/app/document/FakeObjectDialogs.h"
#include "tests/modeler/HeadlessDriver.h"

namespace {

constexpr GeoVec3 kOrigin{0, 0, 0};
constexpr GeoVec3 kRight{10, 0, 0};

// A document whose prompts are the program's dialogs over scripted services, with a fake dialog
// registered for every row.
class Dispatcher : public testing::Test {
protected:
    Dispatcher() : prompts(runner, messages, cursor, nullptr), document(messages) {
        cursor.position = QPoint(200, 300);
        document.SetPrompts(&prompts);
    }

    // Adds the object to the model as one undo step; its id.
    uint64_t Add(std::unique_ptr<GObject> object) {
        document.BeginChange();
        return document.AddObject(std::move(object))->GetId();
    }

    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
    DialogPrompts prompts;
    QuillmarDoc document;
    DialogScript script;
    FakeObjectDialogs dialogs{script};
};

// A point that counts the regenerate broadcasts that reach it.
class RegenerateCounter : public GPoint {
public:
    explicit RegenerateCounter(int& count) : GPoint(kOrigin, "counter"), count_(count) {}
    void Notify(const GNotification& notification) override {
        if (notification.code == GNotifyCode::NOTIFY_REGENERATED)
            ++count_;
        GPoint::Notify(notification);
    }

private:
    int& count_;
};

} // namespace

// Each class opens the dialog of the first row that takes it: a subclass before its base, an
// operator, form or segment by its sub-table, and a class that reaches no dialog row none.
TEST(ObjectDialogTable, EachClassOpensTheDialogOfTheFirstRowThatTakesIt) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GObject>()> make;
        int templateId; // 0: no dialog
        bool machining;
        bool group;
    };
    const GeoVec3 up{0, 10, 0};
    const Case cases[] = {
        {"a thread is an arc", [] { return std::make_unique<GThread>(kOrigin, "t"); }, 318, false, false},
        {"an arc", [] { return std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 5, 0.0, 1.0), "a"); }, 318, false,
         false},
        {"a centre line opens the line dialog", [&] { return std::make_unique<GCenter>(kOrigin, up, "c"); },
         317, false, false},
        {"a line", [] { return std::make_unique<GLine>(kOrigin, kRight, "l"); }, 317, false, false},
        {"a guide line", [&] { return std::make_unique<GStraight>(kOrigin, up, "s"); }, 320, false, false},
        {"a guide circle", [] { return std::make_unique<GCircle>(kOrigin, 3.0, "c"); }, 321, false, false},
        {"a park position is a point", [] { return std::make_unique<GCNCPark>(kOrigin, "p"); }, 319, false,
         false},
        {"a machining point is a point", [] { return std::make_unique<GCNCPoint>(kOrigin, "p"); }, 319, false,
         false},
        {"the workpiece origin before the point", [] { return std::make_unique<GCNCOrigin>("o"); }, 1559,
         false, false},
        {"a point", [] { return std::make_unique<GPoint>(kOrigin, "p"); }, 319, false, false},
        {"a path is a group", [] { return std::make_unique<GPath>("p"); }, 322, false, true},
        {"a group", [] { return std::make_unique<GGroup>("g"); }, 322, false, true},
        {"a loop is an area", [] { return std::make_unique<GLoop>("l"); }, 1540, false, false},
        {"an area", [] { return std::make_unique<GArea>("a"); }, 1540, false, false},
        {"a hatch before the area", [] { return std::make_unique<GHatch>("h"); }, 405, false, false},
        {"a beam", [] { return std::make_unique<GCNCBeam>("b"); }, 1588, true, false},
        {"carving before milling", [] { return std::make_unique<GCNCCarve>("c"); }, 1611, true, false},
        {"drilling before milling", [] { return std::make_unique<GCNCBore>("d"); }, 1604, true, false},
        {"milling", [] { return std::make_unique<GCNCMill>("m"); }, 1603, true, false},
        {"a milling lead is a lead", [] { return std::make_unique<GCNCMillLead>("l"); }, 1591, false, false},
        {"a beam lead before the lead", [] { return std::make_unique<GCNCBeamLead>("l"); }, 1592, false,
         false},
        {"the blank, not the extraction it derives from", [] { return std::make_unique<GCNCBlank>("b"); },
         1596, false, false},
        {"an extraction", [] { return std::make_unique<GOpExtract>("e"); }, 1580, false, false},
        {"a circuit path before the circuit", [] { return std::make_unique<GOpCircuitPath>("c"); }, 1607,
         false, false},
        {"a rectangle", [] { return std::make_unique<GRect>("r"); }, 1548, false, false},
        {"a milling tab", [] { return std::make_unique<GCNCMillTab>("t"); }, 668, false, false},
        {"a drag knife tab has no dialog", [&] { return std::make_unique<GCNCDragTab>(kOrigin, up, "t"); }, 0,
         false, false},
        {"a plane has no dialog", [] { return std::make_unique<GPlane>(GeoAxesInitAt(kOrigin), "p"); }, 0,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<GObject> object = c.make();
        const ObjectDialogRow row = ObjectDialogRowOf(*object);
        EXPECT_EQ(row.templateId, c.templateId);
        EXPECT_EQ(row.machiningOperation, c.machining);
        EXPECT_EQ(row.group, c.group);
    }
}

// Through the modeler's edit by id: the dialog of the class is made, placed at the pointer + 10,
// with its geometry frame editable for a plain object; a class without a dialog row, or a row whose
// dialog is not registered, makes no dialog and answers 0.
TEST_F(Dispatcher, OpensTheRegisteredDialogOfTheClassAtThePointer) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GObject>()> make;
        int opened; // 0: no dialog made
        int geometryFrame;
    };
    const Case cases[] = {
        {"a line", [] { return std::make_unique<GLine>(kOrigin, kRight, "l"); }, 317, 1},
        {"a thread", [] { return std::make_unique<GThread>(kOrigin, "t"); }, 318, 1},
        {"a loop", [] { return std::make_unique<GLoop>("l"); }, 1540, 0},
        {"a path, generated", [] { return std::make_unique<GPath>("p"); }, 322, 0},
        {"a group", [] { return std::make_unique<GGroup>("g"); }, 322, 1},
        {"a drag knife tab",
         [] {
             return std::make_unique<GCNCDragTab>(kOrigin, GeoVec3{0, 1, 0}, "t");
         },
         0, -1},
        {"a plane", [] { return std::make_unique<GPlane>(GeoAxesInitAt(kOrigin), "p"); }, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script = DialogScript{};
        const uint64_t id = Add(c.make());
        EXPECT_EQ(document.EditObjectById(id), c.opened != 0 ? 2 : 0);
        EXPECT_EQ(script.opened, c.opened != 0 ? std::vector<int>{c.opened} : std::vector<int>{});
        EXPECT_EQ(script.geometryFrame, c.geometryFrame);
        EXPECT_EQ(script.topLeft, c.opened != 0 ? QPoint(210, 310) : QPoint(-1, -1));
    }
    // The line row without a registered dialog.
    ObjectDialogRegistry::Program().Register(317, nullptr);
    script = DialogScript{};
    EXPECT_EQ(document.EditObjectById(Add(std::make_unique<GLine>(kOrigin, kRight, "l"))), 0);
    EXPECT_TRUE(script.opened.empty());
}

// What the edit by id makes of the dialog's run: OK without a change answers 2 and leaves the
// model as it was; a new name, a dialog's write or (for a group only) a switched Rigid flag answer
// 1 and put the copy in place as exactly one undo step; Cancel answers 0 whatever the dialog did
// to its copy.
TEST_F(Dispatcher, TheResultAndTheUndoStepFollowWhatOkChanged) {
    struct Case {
        const char* what;
        bool group;
        DialogScript run;
        int result;
    };
    const Case cases[] = {
        {"untouched OK", false, {.ok = true}, 2},
        {"rename only, the dialog's changed flag clear", false, {.ok = true, .rename = "renamed"}, 1},
        {"the dialog wrote", false, {.ok = true, .writes = true}, 1},
        {"only Rigid switched on a group", true, {.ok = true, .toggleRigid = true}, 1},
        {"Rigid of a line is no edit of the line dialog", false, {.ok = true, .toggleRigid = true}, 2},
        {"untouched OK on a group", true, {.ok = true}, 2},
        {"Cancel after edits", false, {.ok = false, .writes = true, .rename = "renamed"}, 0},
        {"Cancel after switching Rigid", true, {.ok = false, .toggleRigid = true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t id = c.group ? Add(std::make_unique<GGroup>("object"))
                                    : Add(std::make_unique<GLine>(kOrigin, kRight, "object"));
        const GObject* before = document.FindObjectById(id);
        const bool rigidBefore = before->HasFlag(GOF_RIGID);
        const uint32_t undoSteps = document.UndoCount();
        script = c.run;
        EXPECT_EQ(document.EditObjectById(id), c.result);
        const GObject* now = document.FindObjectById(id);
        ASSERT_NE(now, nullptr);
        const bool replaced = c.result == 1;
        EXPECT_EQ(now != before, replaced);
        EXPECT_EQ(document.UndoCount(), undoSteps + (replaced ? 1u : 0u));
        EXPECT_EQ(now->Name(), replaced && !c.run.rename.empty() ? c.run.rename : "object");
        EXPECT_EQ(now->HasFlag(GOF_RIGID), replaced && c.run.toggleRigid ? !rigidBefore : rigidBefore);
    }
}

// The dispatcher on a copy, as a tool's dialog step or the edit by id hands it over: the operator
// bits are added to 1 or 2 and dropped on Cancel; a change makes the machining operations
// recompute only when a machining operation changed; a change drops the generated program (the
// prologue of a new command); the copy takes the visible-layer mask also after Cancel.
TEST_F(Dispatcher, OnACopyFlagsBroadcastProgramAndLayerMaskFollowTheRun) {
    struct Case {
        const char* what;
        bool milling;
        DialogScript run;
        int result;
        int broadcasts;
    };
    const Case cases[] = {
        {"a milling change", true, {.ok = true, .writes = true}, 1, 1},
        {"a milling rename", true, {.ok = true, .rename = "renamed"}, 1, 0},
        {"milling untouched", true, {.ok = true}, 2, 0},
        {"a line change", false, {.ok = true, .writes = true}, 1, 0},
        {"changed, with an operator bit", false, {.ok = true, .writes = true, .resultFlags = 8}, 1 | 8, 0},
        {"untouched, with an operator bit", false, {.ok = true, .resultFlags = 16}, 2 | 16, 0},
        {"cancelled, with an operator bit", false, {.ok = false, .writes = true, .resultFlags = 4}, 0, 0},
    };
    int broadcasts = 0;
    Add(std::make_unique<RegenerateCounter>(broadcasts));
    LayerEntryRef(document.Layers(), 3).name = "hidden";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GObject> copy;
        if (c.milling)
            copy = std::make_unique<GCNCMill>("object");
        else
            copy = std::make_unique<GLine>(kOrigin, kRight, "object");
        copy->SetLayer(3);
        document.Layers().entries[3].visible = 1;
        copy->ApplyLayerMask(document.Layers().VisibleMask());
        document.Layers().entries[3].visible = 0;
        document.GenerateCode();
        ASSERT_NE(document.CodeList(), nullptr);
        broadcasts = 0;
        script = c.run;
        EXPECT_EQ(document.EditObject(copy), c.result);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(broadcasts, c.broadcasts);
        EXPECT_EQ(document.CodeList() == nullptr, (c.result & 1) != 0);
        EXPECT_FALSE(copy->HasState(GSF_LAYER_VISIBLE)) << "the hidden layer's mask reaches the copy";
    }
}

// In the drawing, with the select tool, a double click on an object (after it activated the
// object's plane) and a right-click on it open the object's dialog; a double click on empty paper
// opens none.
TEST_F(Dispatcher, ADoubleClickOrARightClickOnAnObjectInTheDrawingOpensItsDialog) {
    Add(std::make_unique<GLine>(GeoVec3{0, 100, 0}, GeoVec3{200, 100, 0}, "l"));
    HeadlessDriver driver(document);
    document.ModelBox();
    document.StartSelectTool(ToolMode::ThenSelect);
    driver.DoubleClick(100, 300);
    EXPECT_TRUE(script.opened.empty()) << "empty paper";
    driver.DoubleClick(100, 100);
    EXPECT_EQ(script.opened, std::vector<int>{317});
    script = DialogScript{};
    driver.RightClick(100, 100);
    EXPECT_EQ(script.opened, std::vector<int>{317});
}
