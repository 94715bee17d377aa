// The CNC editors opened through the document's property dispatcher work on their own copy of the
// technology: what the dialogs opened from their pages hand back (the tool storage with its
// material list and calculator, the tool changer, the calculator) stays in that copy, Cancel on
// the editor leaves the program's technology and the document exactly as they were, and only the
// editor's OK commits it. A material chosen in an editor joins the set's undo step.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/DialogTable.h"
#include "app/document/DialogPrompts.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCMill.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CPageCNCMill.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "model/ProgramOptions.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/CncEditorDriver.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/SavedValue.h"
#include "tests/support/UiLanguageScope.h"

namespace {

void Press(ControlDialog& dialog, int id) {
    auto* button = dialog.Control<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
    QCoreApplication::processEvents();
}

// A tool that every editor lists for its first page: an end mill D 6 (number 3) with roughing
// data for "Steel", and a V cutter (number 9) for the carving page.
void PutTools() {
    gToolTable = CNCToolTable();
    CNCTool mill = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
    mill.nz = 2;
    mill.materials.push_back(RoughData("Steel", 8000, 2.0, 1.0));
    gToolTable.tools.push_back(mill);
    CNCTool vee = MakeTool(9, "V10", CNCToolEngraver, 10.0);
    vee.W = 90.0;
    vee.d = 0.0;
    gToolTable.tools.push_back(vee);
    gToolTable.materials.materials.resize(2);
    gToolTable.materials.materials[0] = CuttingMaterial("Steel");
    gToolTable.materials.materials[1] = CuttingMaterial("Brass");
    gToolTable.changer.Resize(4);
    gCNCConfig.num_changer = 4;
    gCNCConfig.rev_max = 24000.0;
    // The program's active machine carries the configuration in use.
    CNCMachine machine(gToolTable.changer, "tools.ctcl");
    gCNCMachineList = CNCMachineList();
    gCNCMachineList.AddCopy(machine);
    gCNCMachine = gCNCMachineList.FindActive();
}

// Roughing of the path type with the end mill, `depth` deep in steps of `step` both ways.
void RoughWithEndMill(CNCMachiningParams& params, int32_t pathType, double depth, double step) {
    params.pathType = pathType;
    params.roughToolOn = params.roughOn = true;
    params.roughTool.type = CNCToolEndMill;
    params.roughTool.name = "Mill6";
    params.roughTool.number = 3;
    params.roughTool.dia = 6.0;
    params.roughTool.rev = 8000.0;
    params.roughTool.feedxy = 20.0;
    params.roughTool.feedz = 5.0;
    params.rough.depth = depth;
    params.rough.stepz = step;
    params.rough.stepxy = step;
}

std::unique_ptr<GObject> MillSet() {
    auto set = std::make_unique<GCNCMill>();
    RoughWithEndMill(set->params, CNCPathOutside, 4.0, 2.0);
    return set;
}

std::unique_ptr<GObject> DrillSet() {
    auto set = std::make_unique<GCNCBore>("holes");
    RoughWithEndMill(set->params, CNCPathDrill, 6.0, 1.0);
    set->bore.dc = 8.0;
    set->bore.t3 = 6.0;
    return set;
}

std::unique_ptr<GObject> CarveSet() {
    auto set = std::make_unique<GCNCCarve>();
    CNCMachiningParams& params = set->params;
    RoughWithEndMill(params, CNCPathPocketParallel, 2.0, 1.0);
    params.finishToolOn = params.finishOn = true;
    params.finishTool = params.roughTool;
    params.finishTool.type = CNCToolEngraver;
    params.finishTool.name = "V10";
    params.finishTool.number = 9;
    params.finishTool.dia = 10.0;
    params.finishTool.angle = 90.0;
    params.finish = params.rough;
    return set;
}

// The document with its prompts, whose dispatcher also runs the program's CNC editors; the
// runner plays the user in the editor and in every dialog opened from it.
struct EditorSession : DocumentUnderEdit {
    EditorSession() {
        RegisterCncDialogs(ObjectDialogRegistry::Program());
        document.SetMaterial("Steel");
    }

    // The document as its file holds it.
    std::string Saved() {
        return WrittenText([this](FILE* stream) { return document.WriteDocumentCopy(stream).IsComplete(); });
    }
};

// What the user does in the nested dialogs: the storage opens the calculator (a factor applied)
// and the material list (a material renamed), changes the tool's flutes and confirms; the
// changer puts the end mill into pocket 2; the calculator opened from a page applies a factor.
int PlayNestedDialog(QDialog& dialog) {
    if (auto* storage = dynamic_cast<CDialogTools*>(&dialog)) {
        Press(*storage, ToolStorageControl::kRowButton[0]);
        Press(*storage, ToolStorageControl::kCalculate);
        Press(*storage, ToolStorageControl::kMaterialEditor);
        TypeInto(*storage, ToolStorageControl::kFlutes, "4");
        Press(*storage, kDialogOk);
    } else if (auto* materials = dynamic_cast<CDialogMaterial*>(&dialog)) {
        Press(*materials, MaterialControl::kFirstSelector);
        TypeInto(*materials, MaterialControl::kFirstName, "Stainless");
        Press(*materials, kDialogOk);
    } else if (auto* calculator = dynamic_cast<CDialogMillCalc*>(&dialog)) {
        TypeInto(*calculator, MillCalcControl::kVcFactor, "0.5");
        Press(*calculator, MillCalcControl::kApply);
    } else if (auto* changer = dynamic_cast<CDialogToolChanger*>(&dialog)) {
        auto* pocket = changer->Control<QComboBox>(ToolChangerControl::kFirstList + 1);
        pocket->setCurrentIndex(1);
        Press(*changer, kDialogOk);
    }
    return dialog.result();
}

struct EditorRow {
    const char* name;
    std::unique_ptr<GObject> (*make)();
};
const EditorRow kEditors[] = {
    {"milling", MillSet},
    {"drilling", DrillSet},
    {"carving", CarveSet},
};

// The ways into the nested dialogs from an editor's first tool page: the storage (with the
// material list and the calculator inside) while no changer is in use, the changer while one is,
// and the calculator of a tool the table lacks.
struct NestedRow {
    const char* name;
    bool changer;
    bool toolMissing;
    int button;
};
const NestedRow kNested[] = {
    {"tool storage, material list, calculator", false, false, ToolPageControl::kToolStorage},
    {"tool changer", true, false, ToolPageControl::kToolChanger},
    {"calculator of the page", false, true, ToolPageControl::kCalculate},
};

// Opens the set's editor through the dispatcher, uses the nested dialog of the row from its page,
// then leaves the editor with `closeId`; the dispatcher's answer.
int EditThroughNested(EditorSession& session, uint64_t id, const NestedRow& nested, int closeId,
                      int* nestedRuns) {
    session.runner.script = [&](QDialog& shown) {
        auto* editor = dynamic_cast<CDialogCNCEdit*>(&shown);
        if (editor == nullptr) {
            ++*nestedRuns;
            return PlayNestedDialog(shown);
        }
        editor->show();
        QApplication::setActiveWindow(editor);
        if (nested.toolMissing) {
            auto* tools = editor->Control<QComboBox>(ToolPageControl::kToolList);
            tools->setCurrentIndex(1);
            QTest::keyClick(tools, Qt::Key_Up);
        }
        Press(*editor, nested.button);
        Press(*editor, closeId);
        if (editor->isVisible())
            Press(*editor, kDialogCancel);
        return editor->result();
    };
    return session.document.EditObjectById(id);
}

TEST(CncEditorTechnology, CancelAfterTheNestedDialogsLeavesTechnologyAndDocumentAsTheyWere) {
    const UiLanguageScope english(1);
    const ToolTableScope scope;
    // Writing a document drops empty groups while the options ask for it: the sets here are empty.
    const SavedValue<bool> keepEmptyGroups(gProgramOptions.delete_empty, false);
    for (const EditorRow& editor : kEditors) {
        for (const NestedRow& nested : kNested) {
            SCOPED_TRACE(std::string(editor.name) + ", " + nested.name);
            PutTools();
            gCNCConfig.use_changer = nested.changer;
            gCNCMachine.config.use_changer = nested.changer;
            gCNCMachineList.items[0].config.use_changer = nested.changer;
            EditorSession session;
            const uint64_t id = session.Add(editor.make());
            const std::string tools = TechnologyText(gToolTable);
            const std::string config = ConfigText(gCNCConfig);
            const std::string machines = MachinesText();
            const std::string document = session.Saved();

            int nestedRuns = 0;
            EXPECT_EQ(EditThroughNested(session, id, nested, kDialogCancel, &nestedRuns), 0);
            EXPECT_GE(nestedRuns, 1) << "a nested dialog was opened";
            EXPECT_EQ(TechnologyText(gToolTable), tools);
            EXPECT_EQ(ConfigText(gCNCConfig), config);
            EXPECT_EQ(MachinesText(), machines);
            EXPECT_EQ(session.Saved(), document);
        }
    }
}

// The same edits confirmed with the editor's OK become the program's: the storage's table, the
// changer's pockets, and the calculator's factor in the configuration of the active machine too.
TEST(CncEditorTechnology, OkCommitsWhatTheNestedDialogsHandedBack) {
    const UiLanguageScope english(1);
    const ToolTableScope scope;
    for (const NestedRow& nested : kNested) {
        SCOPED_TRACE(nested.name);
        PutTools();
        gCNCConfig.use_changer = nested.changer;
        gCNCMachine.config.use_changer = nested.changer;
        gCNCMachineList.items[0].config.use_changer = nested.changer;
        EditorSession session;
        session.messages.answers = {MessageAnswer::Ignore, MessageAnswer::Ignore};
        const uint64_t id = session.Add(MillSet());
        int nestedRuns = 0;
        EXPECT_NE(EditThroughNested(session, id, nested, kDialogOk, &nestedRuns), 0);
        if (nested.changer) {
            ASSERT_GE(gToolTable.changer.Size(), 2);
            EXPECT_EQ(gToolTable.changer.slots[1], 1);
        } else {
            EXPECT_DOUBLE_EQ(gCNCConfig.corr_vc_rough, 0.5);
            EXPECT_DOUBLE_EQ(gCNCMachine.config.corr_vc_rough, 0.5);
            EXPECT_DOUBLE_EQ(gCNCMachineList.items[0].config.corr_vc_rough, 0.5);
        }
        if (!nested.changer && !nested.toolMissing) {
            EXPECT_EQ(gToolTable.materials.materials[0].name, "Stainless");
            EXPECT_EQ(gToolTable.tools[0].nz, 4);
        }
    }
}

// Undo after an editor's OK that changed the material and a value brings both back; redo
// applies both again.
TEST(CncEditorTechnology, UndoAndRedoTakeTheMaterialWithTheSet) {
    const UiLanguageScope english(1);
    const ToolTableScope scope;
    for (const EditorRow& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        PutTools();
        EditorSession session;
        const uint64_t id = session.Add(editor.make());
        const auto rigid = [&session, id] { return session.document.FindObjectById(id)->HasFlag(GOF_RIGID); };
        ASSERT_FALSE(rigid());
        session.runner.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<CDialogCNCEdit&>(shown);
            dialog.show();
            Press(dialog, kCncRigid);
            auto* materials = dialog.Control<QComboBox>(kCncMaterial);
            materials->setCurrentIndex(materials->findText("Brass"));
            dialog.Notifications().Deliver(kCncMaterial, ControlNotice::SelectionChange);
            Press(dialog, kDialogOk);
            return dialog.result();
        };
        session.messages.answers = {MessageAnswer::Ignore};
        EXPECT_EQ(session.document.EditObjectById(id) & 3, 1);
        EXPECT_EQ(session.document.Material(), "Brass");
        EXPECT_TRUE(rigid());

        session.document.Undo();
        EXPECT_EQ(session.document.Material(), "Steel");
        EXPECT_FALSE(rigid());

        session.document.Redo();
        EXPECT_EQ(session.document.Material(), "Brass");
        EXPECT_TRUE(rigid());
    }
}

} // namespace
