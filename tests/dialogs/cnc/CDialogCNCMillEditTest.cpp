// The milling editor as a user drives it, by control id on Qt's offscreen platform: the warning
// and its three answers, the coupling of the process boxes, the path types that hide controls,
// the order of the tabs, the page host that hands typed values to the working copy, and the
// change test with the material in it. Small stand-in pages carry one field each, so the host is
// judged without the tool pages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTechnologyContext.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "dialogs/cnc/CPageCNCCtrl.h"
#include "dialogs/cnc/CPageCNCMill.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "platform/ScriptedServices.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The message service is declared before the document because members are built in declaration
// order and the document takes a reference to it. Destruction runs the other way round, so the
// service outlives the document. Scripted answers go into `messages.answers`, and what was asked
// is read from `messages.shown`.
struct Drawing {
    ScriptedMessageService messages;
    QuillmarDoc model{messages};
};

// A page of one value field (id `fieldId`) that shows and reads one value of the working copy.
class OneFieldPage : public CNCPage {
public:
    // The accessor yields a reference into the parameter block, so one function serves both
    // showing and reading. The page keeps a reference to its owner and must not outlive it.
    OneFieldPage(CNCPageOwner& owner, int fieldId, std::function<double&(CNCMachiningParams&)> value)
        : owner_(owner), fieldId_(fieldId), value_(std::move(value)) {}

    // Writes the value with three decimals, so a typed "7" reads "7.000" once the page has been
    // shown again. The tests use this difference in the text to tell a refreshed page from one
    // whose field was left alone.
    void ShowValues() override {
        LineEditField field(*Window()->Control<QLineEdit>(fieldId_));
        WriteDoubleOrUndefined(&field, 3, value_(owner_.WorkingCopy()));
    }
    // Carries the field's text into the working copy. The working copy is asked for at each call
    // instead of being kept, so the page holds no reference into it between calls.
    void ReadValues() override {
        LineEditField field(*Window()->Control<QLineEdit>(fieldId_));
        value_(owner_.WorkingCopy()) = ReadDoubleMarked(&field);
    }

protected:
    // The field must exist under its id before `InitWindow` runs, since `ShowValues` looks it up
    // and dereferences the result at once.
    void BuildControls(ControlDialog& window) override {
        BuildControl(window, {fieldId_, ControlKind::ValueEdit, {10, 10, 60, 12}});
    }
    // Fills the field from the start, so that a later `ReadValues` on a page nobody touched finds
    // the stored value there and not an empty text.
    void InitWindow() override { ShowValues(); }

private:
    // Not owned: this is the editor that asked for the page, and its working copy is what the page
    // edits.
    CNCPageOwner& owner_;
    int fieldId_;
    std::function<double&(CNCMachiningParams&)> value_;
};

// The helpers look these fields up through the editor, not through the page, so the ids have to
// differ from one another and from the ids of the editor's own controls.
constexpr int kRoughDepthField = 5001;
constexpr int kFinishStepField = 5002;
constexpr int kEdgeStepField = 5003;

// The default page factory of `RunEditor`. Each page is bound to a value in a different section of
// the parameters (roughing depth, finishing Z step, edge XY step), so a value that lands in the
// wrong section shows up in the result.
MillPages OneFieldPages(CDialogCNCMillEdit& editor) {
    MillPages pages;
    // The explicit `double&` return type is needed here and below: a lambda without it deduces
    // plain `double`, and the page could then not write through the result.
    pages.rough = std::make_unique<OneFieldPage>(
        editor, kRoughDepthField, [](CNCMachiningParams& p) -> double& { return p.rough.depth; });
    pages.finish = std::make_unique<OneFieldPage>(
        editor, kFinishStepField, [](CNCMachiningParams& p) -> double& { return p.finish.stepz; });
    pages.edge = std::make_unique<OneFieldPage>(
        editor, kEdgeStepField, [](CNCMachiningParams& p) -> double& { return p.edge.stepxy; });
    return pages;
}

// A parentless copy of the set, as the dispatcher hands one over.
std::unique_ptr<GCNCMill> CloneOf(const GCNCMill& set) {
    // `Clone` returns the base type, so ownership is released and taken up again under the derived
    // type. The static cast relies on a clone having the class of its source.
    std::unique_ptr<GObject> copy = set.Clone();
    return std::unique_ptr<GCNCMill>(static_cast<GCNCMill*>(copy.release()));
}

// A complete outside contour: tool 3, D 6 at 12000/min, depth 6 in steps of 2, parentless as
// the dispatcher hands it over.
std::unique_ptr<GCNCMill> OutsideContour() {
    // The group is local and holds the set, so the reference below ends with this function. That
    // is why a clone is returned and not the set itself.
    GGroup plane("plane");
    GCNCMill& set = AddMill6Set(plane, "mill", CNCPathOutside, 6.0, 2.0);
    // An XY infeed of 2 stays below the radius of 3 that a cutter of D 6 has. `PocketWithoutSpeed`
    // raises it to 4 to get beyond that radius.
    set.params.rough.stepxy = 2.0;
    return CloneOf(set);
}

// The pocket of the warning example: no speed, XY infeed 4 with a cutter of 6.
std::unique_ptr<GCNCMill> PocketWithoutSpeed() {
    // Starts from the complete contour so that the problems are the ones planted here: the speed
    // is undefined and the XY infeed of 4 exceeds 6 / 2 = 3. Depth 5 in steps of 1 adds no
    // problem. The missing material in the expected warnings comes from the drawing, not from this
    // set.
    auto mill = OutsideContour();
    mill->params.pathType = CNCPathPocketParallel;
    mill->params.roughTool.rev = CNCUndefined;
    mill->params.rough.depth = 5.0;
    mill->params.rough.stepz = 1.0;
    mill->params.rough.stepxy = 4.0;
    return mill;
}

using Edit = std::function<void(CDialogCNCMillEdit&)>;

// What is left once the editor has closed. The set is owned here, so a test can examine it after
// the editor is gone, and it is filled after a cancel as well as after OK.
struct RunResult {
    // The return value of the editor's `Run`: false when the warning was answered with Abort.
    bool ok = false;
    // Separate from `ok`: an untouched editor closed with OK gives `ok` true and `changed` false.
    bool changed = false;
    std::unique_ptr<GCNCMill> mill;
    std::optional<std::string> material; // the document's new material handed back with the set
};

// The assertion leaves this helper alone, not the calling test, which goes on after an unknown id.
// Fatal assertions also require the helper to return void.
void Click(CDialogCNCMillEdit& editor, int id) {
    auto* button = editor.Control<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types into a field and leaves the caret in it: the field is never left.
void Type(CDialogCNCMillEdit& editor, int id, const char* text) {
    // The old text is selected and deleted first, since the typed characters would otherwise be
    // inserted into it. Sending key events takes the path of a user's typing, which setting the
    // text directly would bypass.
    QLineEdit* edit = editor.Control<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Tries a line edit first and falls back to a label, which lets the same helper read value fields
// and the path name. The id must belong to one of the two kinds.
std::string Text(CDialogCNCMillEdit& editor, int id) {
    if (auto* edit = editor.Control<QLineEdit>(id))
        return edit->text().toStdString();
    return editor.Control<QLabel>(id)->text().toStdString();
}

// Returns the titles from left to right. Comparing the whole list checks which tabs are there and
// their order in one step.
std::vector<std::string> TabTexts(CDialogCNCMillEdit& editor) {
    std::vector<std::string> texts;
    auto* tabs = editor.Control<QTabWidget>(kMillTabs);
    for (int i = 0; i < tabs->count(); ++i)
        texts.push_back(tabs->tabText(i).toStdString());
    return texts;
}

// The index counts the tabs present at the moment, so the same page can have different indices:
// index 1 is "Relays" with roughing alone, but "Finishing" when that process is on. The click goes
// to the tab bar itself, as a user's would.
void SelectTab(CDialogCNCMillEdit& editor, int index) {
    auto* tabs = editor.Control<QTabWidget>(kMillTabs);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

// Opens the editor through the registration, runs `edit` as the user, clicks OK and cancels a
// dialog still open after that.
RunResult RunEditor(Drawing& drawing, std::unique_ptr<GCNCMill> mill, const Edit& edit,
                    const MillPageFactory& pages = OneFieldPages) {
    // Created before the runner because the script captures the editor by reference, and kept
    // until the results have been taken from it further down.
    auto editor = std::make_unique<CDialogCNCMillEdit>(drawing.model, std::move(mill), pages);
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        // Widgets report themselves visible only when their window is shown, so the visibility
        // checks in the tests and the test for a still open dialog below depend on this call.
        editor->show();
        edit(*editor);
        Click(*editor, kDialogOk);
        // The dialog is still open when this OK did not close it, for instance after a Retry.
        // Cancelling then ends the session so that the script can return.
        if (editor->isVisible())
            Click(*editor, kDialogCancel);
        return editor->result();
    };
    RunResult result;
    // Runs the script above to its end, so the edits, the OK and a possible cancel have all
    // happened when this returns.
    result.ok = editor->Run(runner);
    result.changed = editor->Changed();
    result.material = editor->TakeDocumentChanges().material;
    // Taken last because it hands the set's ownership over. The cast back to the milling class
    // relies on the editor returning the kind of object it was given.
    std::unique_ptr<GObject> object = editor->TakeObject();
    result.mill.reset(static_cast<GCNCMill*>(object.release()));
    return result;
}

// Looks the editor up by its dialog id in the registry. The factory returns a base pointer, hence
// the dynamic cast, and it answers an object of another class, here `GCNCDrag`, with null instead
// of opening an editor on it.
TEST(MillEditor, TheDispatcherRowOfMillingOpensIt) {
    Drawing drawing;
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(kMillDialogId);
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(dynamic_cast<CDialogCNCMillEdit*>((*factory)(drawing.model, OutsideContour()).get()), nullptr);
    EXPECT_EQ((*factory)(drawing.model, std::make_unique<GCNCDrag>()), nullptr);
}

TEST(MillEditor, WarningListsEveryProblemOnceWithTheVariantsOfPathTypeAndSpindle) {
    const UiLanguageScope english(1);
    const ToolTableScope technology;
    // A lower speed limit for the spindle range check. The undefined speed is then reported twice
    // under spindle control, once as not defined and once as out of range.
    gCNCConfig.rev_min = 100.0;
    struct Case {
        const char* why;
        int pathButton; // -1: the operation's own path type 5
        int spindle;
        std::string lines;
    };
    // The infeed line appears when 4 exceeds the cutter radius 6 / 2 = 3, and goes away for the
    // axis-parallel pocket, which allows that step over. The range line depends on spindle control
    // being on, as the last row shows with 0.
    const Case cases[] = {
        {"pocket with spindle control", -1, 1,
         "- Material\n- roughing revs are not defined\n- roughing revs are out of spindle range\n"
         "- XY infeed roughing is larger than cutter radius\n"},
        {"axis-parallel pocket allows the step over", 1591, 1,
         "- Material\n- roughing revs are not defined\n- roughing revs are out of spindle range\n"},
        {"no spindle control, no range", -1, 0,
         "- Material\n- roughing revs are not defined\n- XY infeed roughing is larger than cutter radius\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Set anew in each round, since the scope that holds the configuration spans the whole
        // loop.
        gCNCConfig.spindle = row.spindle;
        Drawing drawing;
        // Abort closes the editor after the first warning, which keeps the number of messages at
        // one. A fresh `Drawing` per row makes that count start from zero.
        drawing.messages.answers = {MessageAnswer::Abort};
        const RunResult result = RunEditor(drawing, PocketWithoutSpeed(), [&](CDialogCNCMillEdit& editor) {
            if (row.pathButton >= 0)
                Click(editor, row.pathButton);
        });
        // All the problems come in a single message. Comparing its full text below settles their
        // order and shows that none is listed twice.
        ASSERT_EQ(drawing.messages.shown.size(), 1u);
        EXPECT_EQ(drawing.messages.shown[0].id, 2699);
        EXPECT_EQ(drawing.messages.shown[0].buttons, MessageButtons::AbortRetryIgnore);
        EXPECT_EQ(drawing.messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(drawing.messages.shown[0].text,
                  "The following Parameters have not yet been set correctly:\n\n" + row.lines);
    }
}

TEST(MillEditor, AbortCancelsIgnoreWritesAsItStands) {
    const ToolTableScope technology;
    gCNCConfig.spindle = 1;
    struct Case {
        MessageAnswer answer;
        bool ok;
        bool changed;
        double bstep;
    };
    // The last column is the retreat height found in the set afterwards: the stored 10 when the
    // edit was dropped, the typed 12 when it was written.
    const Case cases[] = {
        {MessageAnswer::Abort, false, false, 10.0},
        {MessageAnswer::Ignore, true, true, 12.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        Drawing drawing;
        drawing.messages.answers = {row.answer};
        // The undefined speed forces the warning on OK, so the scripted answer alone decides what
        // becomes of the typed height. After Abort the returned set still holds its old value.
        const RunResult result = RunEditor(drawing, PocketWithoutSpeed(), [](CDialogCNCMillEdit& editor) {
            Type(editor, kCncRetreatHeight, "12");
        });
        EXPECT_EQ(result.ok, row.ok);
        EXPECT_EQ(result.changed, row.changed);
        EXPECT_DOUBLE_EQ(result.mill->params.bstep, row.bstep);
        // Ignore writes the undefined speed as it stands; program generation refuses it.
        EXPECT_EQ(result.mill->params.roughTool.rev, CNCUndefined);
    }
}

TEST(MillEditor, RetryKeepsEveryTabAndEveryValueHiddenTabsIncluded) {
    const UiLanguageScope english(1);
    const ToolTableScope technology;
    Drawing drawing;
    // The first answer goes to the OK clicked within the edit below, the second to the OK that
    // `RunEditor` clicks afterwards. Both meet the warning because the drawing has no material.
    drawing.messages.answers = {MessageAnswer::Retry, MessageAnswer::Ignore};
    auto mill = OutsideContour();
    // With finishing on, the "Finishing" tab stands at index 1 between the other two, so there is
    // a second page with a typed value while the first one is hidden.
    mill->params.finishOn = true;
    mill->params.finishToolOn = true;
    mill->params.finishTool = mill->params.roughTool;
    mill->params.finish.stepz = 1.0;
    const RunResult result = RunEditor(drawing, std::move(mill), [](CDialogCNCMillEdit& editor) {
        Type(editor, kRoughDepthField, "7");
        // Leaving the roughing tab stores the typed 7 in the working copy. The values typed after
        // this stay in fields that are still open when OK is clicked.
        SelectTab(editor, 1);
        Type(editor, kFinishStepField, "0.5");
        Type(editor, kCncRetreatHeight, "15");
        Click(editor, kDialogOk); // the material is missing: Retry
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Roughing", "Finishing", "Relays"}));
        // The user is still on the page they were working on; a Retry does not jump back to the
        // first tab.
        EXPECT_EQ(editor.Control<QTabWidget>(kMillTabs)->currentIndex(), 1);
        // The roughing page showed the working copy again when its tab was left.
        EXPECT_EQ(Text(editor, kRoughDepthField), "7.000");
        // Still "0.5" and not "0.500": Retry leaves the text of the open page as it was typed. The
        // retreat height "15" below is unchanged in the same way.
        EXPECT_EQ(Text(editor, kFinishStepField), "0.5");
        EXPECT_EQ(Text(editor, kCncRetreatHeight), "15");
    });
    EXPECT_TRUE(result.ok);
    // This value was on a hidden tab when OK was clicked, so it shows that the write covers more
    // than the page in view.
    EXPECT_DOUBLE_EQ(result.mill->params.rough.depth, 7.0);
    EXPECT_DOUBLE_EQ(result.mill->params.finish.stepz, 0.5);
    EXPECT_DOUBLE_EQ(result.mill->params.bstep, 15.0);
}

TEST(MillEditor, AValueTypedAndNeverLeftReachesTheWorkingCopyOnTabChange) {
    const ToolTableScope technology;
    Drawing drawing;
    drawing.messages.answers = {MessageAnswer::Ignore};
    RunEditor(drawing, OutsideContour(), [](CDialogCNCMillEdit& editor) {
        Type(editor, kRoughDepthField, "7");
        SelectTab(editor, 1); // Relays
        // The pages show the working copy again: the roughing page kept what was typed.
        SelectTab(editor, 0);
        // The field held "7" when the tab was left. The three decimals prove that this text was
        // written again from the working copy and is not the typed one left standing.
        EXPECT_EQ(Text(editor, kRoughDepthField), "7.000");
        // Checked while the dialog is open, so the value has got here through the tab change and
        // not through OK.
        EXPECT_DOUBLE_EQ(editor.WorkingCopy().rough.depth, 7.0);
    });
}

TEST(MillEditor, FinishChecksRoughAndUncheckingRoughUnchecksFinish) {
    const UiLanguageScope english(1);
    Drawing drawing;
    auto mill = OutsideContour();
    // Both roughing switches are cleared so that the editor opens with no process at all, which
    // leaves "Relays" as its one tab.
    mill->params.roughOn = false;
    mill->params.roughToolOn = false;
    RunEditor(drawing, std::move(mill), [](CDialogCNCMillEdit& editor) {
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Relays"}));
        // One click changes two boxes: finishing needs roughing, so the roughing box is checked
        // along with it and both tabs appear.
        Click(editor, kMillFinish);
        EXPECT_TRUE(editor.Control<QCheckBox>(kMillRough)->isChecked());
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Roughing", "Finishing", "Relays"}));
        // The coupling works in the other direction too: finishing cannot stay on once its
        // roughing is gone.
        Click(editor, kMillRough);
        EXPECT_FALSE(editor.Control<QCheckBox>(kMillFinish)->isChecked());
        // The working copy follows the box at the click, before any OK.
        EXPECT_FALSE(editor.WorkingCopy().finishOn);
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Relays"}));
    });
}

TEST(MillEditor, FaceMillingHidesEdgeAndPlungeAndStoresVerticalPlunge) {
    const UiLanguageScope english(1);
    const ToolTableScope technology;
    Drawing drawing;
    drawing.messages.answers = {MessageAnswer::Ignore};
    auto mill = OutsideContour();
    mill->params.entryMode = 2; // helix
    mill->params.diameter = 4.0;
    // The edge process is switched on so that face milling has something to hide: a tab and a
    // checked box.
    mill->params.edgeType = 1;
    mill->params.edgeToolOn = true;
    mill->params.edgeTool = mill->params.roughTool;
    const RunResult result = RunEditor(drawing, std::move(mill), [](CDialogCNCMillEdit& editor) {
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Roughing", "Edge Processing", "Relays"}));
        // Button 1596 selects face milling. The texts and visibility below are compared right
        // after the click, so the page reacts to the path type at once.
        Click(editor, 1596);
        EXPECT_EQ(Text(editor, kMillPathName), "Face Milling");
        EXPECT_FALSE(editor.Control<QWidget>(kMillEdge)->isVisible());
        EXPECT_FALSE(editor.Control<QWidget>(kCncPlunge)->isVisible());
        EXPECT_FALSE(editor.Control<QWidget>(kCncPlungeText)->isVisible());
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Roughing", "Relays"}));
        // Back to a contour: the boxes return with their states, the edge tab with them.
        Click(editor, 1588);
        EXPECT_TRUE(editor.Control<QWidget>(kMillEdge)->isVisible());
        // Hiding the box did not uncheck it, so passing through face milling and back costs the
        // user nothing.
        EXPECT_TRUE(editor.Control<QCheckBox>(kMillEdge)->isChecked());
        EXPECT_TRUE(editor.Control<QWidget>(kCncPlunge)->isVisible());
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Roughing", "Edge Processing", "Relays"}));
        // Ends on face milling again, so that the checks after OK see what this path type stores.
        Click(editor, 1596);
    });
    EXPECT_EQ(result.mill->params.pathType, CNCPathFace);
    // The set came in with entry mode 2. The hidden plunge choice is not kept for face milling but
    // replaced by 1.
    EXPECT_EQ(result.mill->params.entryMode, 1);
    // The edge box is still checked behind the scenes, yet the set is written without an edge,
    // since this path type has none.
    EXPECT_EQ(result.mill->params.edgeType, 0);
}

// The relay tab offers the relays that the editor's own configuration has in use, under its names,
// whatever the active configuration says.
TEST(MillEditor, TheRelaysAreTheEditorsConfigurations) {
    const ToolTableScope technology;
    // With the relays of the active configuration switched off, an enabled box can only come from
    // the editor's own configuration.
    for (int i = 0; i < kCNCRelayCount; ++i)
        gCNCConfig.use_relays[i] = false;
    gCNCConfig.name_relays[0] = "Air";
    CNCTechnology own = CNCActiveTechnology();
    // Relay 0 now differs from the active configuration in both use and name, so the caption and
    // the enabled state each tell which of the two the page has read.
    own.config.use_relays[0] = true;
    own.config.name_relays[0] = "Vacuum";
    Drawing drawing;
    // Built by hand because `RunEditor` has no parameter for a technology. The real pages are
    // needed here, since the relay page is what is examined.
    auto editor = std::make_unique<CDialogCNCMillEdit>(drawing.model, OutsideContour(), MakeMillPages, own);
    // Filled in while the dialog is open and compared after it has closed.
    std::string caption;
    bool enabled = false;
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        editor->show();
        // The relay tab is the last one, so its index follows from the count whatever other tabs
        // are present.
        SelectTab(*editor, editor->Control<QTabWidget>(kMillTabs)->count() - 1);
        const QCheckBox* box = editor->RelayPage().Window()->Control<QCheckBox>(kRelayStartBoxIds[0]);
        caption = box->text().toStdString();
        enabled = box->isEnabled();
        Click(*editor, kDialogCancel);
        return editor->result();
    };
    editor->Run(runner);
    EXPECT_EQ(caption, "Vacuum");
    EXPECT_TRUE(enabled);
}

TEST(MillEditor, TheRelaysTabIsAlwaysThereAndLast) {
    const UiLanguageScope english(1);
    Drawing drawing;
    auto mill = OutsideContour();
    // Finishing and edge are both on from the start, so a tab missing in a step below is missing
    // because of the path type and not because its box is unchecked.
    mill->params.finishOn = true;
    mill->params.finishToolOn = true;
    mill->params.edgeType = 2;
    mill->params.edgeToolOn = true;
    RunEditor(drawing, std::move(mill), [](CDialogCNCMillEdit& editor) {
        struct Step {
            int button;
            std::vector<std::string> tabs;
        };
        // The steps build on one another within one session. The second removes two tabs and the
        // third brings back one of them, so the boxes must keep their states while hidden for the
        // fourth to show all four tabs again.
        const Step steps[] = {
            {1588, {"Roughing", "Finishing", "Edge Processing", "Relays"}},
            {1584, {"Roughing", "Relays"}}, // a centre path has neither finishing nor edge
            {1598, {"Roughing", "Edge Processing", "Relays"}},
            {1589, {"Roughing", "Finishing", "Edge Processing", "Relays"}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.button);
            Click(editor, step.button);
            EXPECT_EQ(TabTexts(editor), step.tabs);
        }
        // Unchecking roughing takes finishing along through the coupling of the boxes, but the
        // edge process stands on its own and keeps its tab.
        Click(editor, kMillRough);
        EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Edge Processing", "Relays"}));
    });
}

TEST(MillEditor, UntouchedOkWritesNothingAndANewMaterialAloneIsAChange) {
    const ToolTableScope technology;
    // The material box is filled from this table, so both names must be there before the editor
    // opens.
    gToolTable.materials.materials.resize(2);
    gToolTable.materials.materials[0].name = "Aluminium";
    gToolTable.materials.materials[1].name = "Stahl";
    {
        Drawing drawing;
        drawing.model.SetMaterial("Aluminium");
        const RunResult result = RunEditor(drawing, OutsideContour(), [](CDialogCNCMillEdit&) {});
        EXPECT_TRUE(result.ok);
        // The material set above is what keeps the warning away; the same contour in a drawing
        // without one is warned about on OK.
        EXPECT_TRUE(drawing.messages.shown.empty());
        EXPECT_FALSE(result.changed);
    }
    {
        Drawing drawing;
        drawing.model.SetMaterial("Aluminium");
        const RunResult result = RunEditor(drawing, OutsideContour(), [](CDialogCNCMillEdit& editor) {
            auto* materials = editor.Control<QComboBox>(kCncMaterial);
            EXPECT_EQ(materials->currentText().toStdString(), "Aluminium");
            // Setting the index from code is not taken for a choice by the user, so the selection
            // notice is delivered by hand on the next line.
            materials->setCurrentIndex(materials->findText("Stahl"));
            editor.Notifications().Deliver(kCncMaterial, ControlNotice::SelectionChange);
        });
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.changed);
        // The material goes back with the set, for the dispatcher to apply in the set's undo step.
        EXPECT_EQ(result.material, std::optional<std::string>("Stahl"));
        // The editor leaves the drawing's material alone and reports the new one in its result.
        EXPECT_EQ(drawing.model.Material(), "Aluminium");
    }
}

// The drawing as saved with the set on a line, in the material "Aluminium".
std::string SavedWith(std::unique_ptr<GCNCMill> mill) {
    // As in `Drawing`, the service comes before the document that refers to it.
    ScriptedMessageService messages;
    QuillmarDoc document{messages};
    GKernovaActivation active(document);
    document.SetMaterial("Aluminium");
    document.BeginChange();
    // The document receives a clone and returns a plain pointer to the set it now owns. The set
    // passed in serves as the source and is destroyed on return.
    GObject* set = document.BasePlane()->InsertOwnedAfter(mill->CloneWithNewId(false));
    // A set without a contour would go as an empty group.
    static_cast<GCNCMill*>(set)->InsertOwnedAfter(
        std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{50, 0, 0}, "edge"));
    TestTextStream file;
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    // After a failed write the text so far is still returned.
    EXPECT_TRUE(GWriteDocument(document, file.get()).IsComplete());
    return file.Contents();
}

// The milling set of a saved drawing, read again as a reopened drawing holds it.
std::unique_ptr<GCNCMill> Reopened(const std::string& saved) {
    // Returns null when the drawing cannot be read completely or holds no milling set, so callers
    // must check the result before using it.
    ScriptedMessageService messages;
    QuillmarDoc document{messages};
    TestTextStream file(saved);
    if (!GReadDocument(document, file.get(), "reopened").IsComplete())
        return nullptr;
    // Walks the direct children of the base plane and takes the first milling set, which suffices
    // for drawings that `SavedWith` wrote with a single one.
    for (GObject* child = document.BasePlane()->FirstChild(); child != nullptr; child = child->Next()) {
        // The document dies with this function and its objects with it, hence the copy.
        if (const auto* set = GObjectAs<GCNCMill>(child))
            return CloneOf(*set);
    }
    return nullptr;
}

// The set's parameter block as a saved drawing holds it.
std::string ParamBlockOf(GCNCMill& mill) {
    // Gives the block as text, so that two states of a set can be compared byte by byte, exactly
    // as they would be saved.
    TestTextStream file;
    mill.WriteParamBlock(file.get());
    return file.Contents();
}

// With its real pages, an editor left untouched hands back the set as it was, its parameter block
// saved to the same bytes: heights, depths, infeeds and feeds that no field shows as they are, values at
// the ends of their ranges, and an edge-only set read from a file (which comes back with its
// roughing tool on, for the diameter its edge processing carries, and the roughing box unchecked).
TEST(MillEditor, AnUntouchedOkOnTheRealPagesKeepsEveryValueExactly) {
    const ToolTableScope technology;
    gToolTable.materials.materials.resize(1);
    gToolTable.materials.materials[0].name = "Aluminium";
    // Each row alters the complete contour in one way. `fromFile` sends the altered set through a
    // save and a reopening first, and rows that leave it out get false.
    const struct {
        const char* name;
        std::function<void(CNCMachiningParams&)> set;
        bool fromFile = false;
    } rows[] = {{"thirds and sevenths",
                 [](CNCMachiningParams& p) {
                     // One third has no exact form with a few decimals. A page that stored what it
                     // shows, such as 0.333, would change the set without an edit.
                     p.bstep = 1.0 / 3.0;
                     p.mstart = 2.0 / 7.0;
                     p.rough.depth = 6.0 + 1.0 / 3.0;
                     p.rough.stepz = 2.0 / 3.0;
                     p.rough.stepxy = 100.0 / 7.0;
                     p.roughTool.feedxy = 100.0 / 7.0;
                     p.roughTool.feedz = 1.0 / 3.0;
                 }},
                {"zero, a hair above a shown value, a large feed",
                 [](CNCMachiningParams& p) {
                     p.bstep = 0.0;
                     p.mstart = 1e-4;
                     // With three decimals this depth reads 6.000, so reading the field back would
                     // lose the difference of 1e-9.
                     p.rough.depth = 6.0 + 1e-9;
                     p.roughTool.feedxy = 1e5;
                 }},
                // A diameter below what a typed one is raised to, and directions neither button
                // stands for.
                {"a diameter below a hundredth, spin, cut and edge direction 0",
                 [](CNCMachiningParams& p) {
                     p.roughTool.dia = 0.005;
                     p.roughTool.rot = 0;
                     p.roughTool.dir = 0;
                     p.edgeType = 1;
                     p.edgeToolOn = true;
                     p.edgeTool = p.roughTool;
                     p.edge.radius = 0.5;
                     p.edge.chamz = 0.5;
                     p.edge.stepxy = 0.25;
                     p.edge.dirz = 0;
                 }},
                {"an edge-only set saved and reopened",
                 [](CNCMachiningParams& p) {
                     // Roughing is off and the edge tool is a copy of the roughing tool, so the
                     // cutter's data still reach the file through the edge process.
                     p.roughToolOn = p.roughOn = false;
                     p.edgeType = 1;
                     p.edgeToolOn = true;
                     p.edgeTool = p.roughTool;
                     p.edgeTool.kind = kCNCCuttingEdge;
                     p.edge.radius = 0.5;
                     p.edge.chamz = 0.5;
                     p.edge.stepxy = 0.25;
                 },
                 true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing drawing;
        drawing.model.SetMaterial("Aluminium");
        std::unique_ptr<GCNCMill> mill = OutsideContour();
        row.set(mill->params);
        if (row.fromFile) {
            // The trip through the file comes before the reference copy is taken below. What the
            // editor must preserve is the set as it was read, which differs from the one that was
            // saved.
            mill = Reopened(SavedWith(std::move(mill)));
            ASSERT_NE(mill, nullptr);
        }
        // The copy and the saved block are taken now because the set is moved into the editor in
        // the next statement.
        const CNCMachiningParams before = mill->params;
        const std::string block = ParamBlockOf(*mill);
        const RunResult result = RunEditor(
            drawing, std::move(mill), [](CDialogCNCMillEdit&) {}, MakeMillPages);
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        EXPECT_FALSE(result.changed);
        ASSERT_NE(result.mill, nullptr);
        // Exact equality is meant here, not the usual tolerance for doubles: an untouched editor
        // has to return the same value down to the last bit.
        EXPECT_EQ(result.mill->params.bstep, before.bstep);
        EXPECT_EQ(result.mill->params.mstart, before.mstart);
        EXPECT_EQ(result.mill->params.rough.depth, before.rough.depth);
        EXPECT_EQ(result.mill->params.rough.stepz, before.rough.stepz);
        EXPECT_EQ(result.mill->params.roughTool.feedxy, before.roughTool.feedxy);
        EXPECT_EQ(result.mill->params.roughTool.feedz, before.roughTool.feedz);
        EXPECT_TRUE(result.mill->params.roughTool.Equals(before.roughTool));
        EXPECT_EQ(result.mill->params.roughToolOn, before.roughToolOn);
        EXPECT_TRUE(result.mill->params.Equals(before));
        // A second view of the same promise: the text written to a drawing stays the same too,
        // independent of what `Equals` compares.
        EXPECT_EQ(ParamBlockOf(*result.mill), block);
    }
}

// The warning of the example as the user gets there: the XY infeed typed into the roughing page
// and never left, then OK.
TEST(MillEditor, TheInfeedTypedIntoTheRoughingPageIsChecked) {
    const ToolTableScope technology;
    gCNCConfig.spindle = 1;
    gCNCConfig.rev_min = 100.0;
    Drawing drawing;
    // The OK in the edit gets Retry, which keeps the editor open; the OK that `RunEditor` adds
    // gets Ignore, which writes the set as it stands.
    drawing.messages.answers = {MessageAnswer::Retry, MessageAnswer::Ignore};
    auto mill = PocketWithoutSpeed();
    // The stored infeed of 2 is below the radius of 3 and would pass. The infeed line in the
    // warning can therefore only come from the 4 typed below.
    mill->params.rough.stepxy = 2.0;
    const RunResult result = RunEditor(
        drawing, std::move(mill),
        [&](CDialogCNCMillEdit& editor) {
            EXPECT_EQ(TabTexts(editor), (std::vector<std::string>{"Roughing", "Relays"}));
            // Id 1600 is the XY infeed field of the roughing page. The caret stays in it, so OK
            // has to collect the value from a field that was never left.
            Type(editor, 1600, "4");
            Click(editor, kDialogOk);
            // The message count must be one before the first message is read. On failure this
            // leaves the lambda, and `RunEditor` still closes the dialog.
            ASSERT_EQ(drawing.messages.shown.size(), 1u);
            EXPECT_EQ(drawing.messages.shown[0].text,
                      "The following Parameters have not yet been set correctly:\n\n- Material\n"
                      "- roughing revs are not defined\n- roughing revs are out of spindle range\n"
                      "- XY infeed roughing is larger than cutter radius\n");
        },
        MakeMillPages);
    EXPECT_TRUE(result.changed);
    EXPECT_DOUBLE_EQ(result.mill->params.rough.stepxy, 4.0);
}

// The tool "EM6" (end mill D 6, number 7) has roughing data for "Aluminium" (18000/min, feeds
// 1000 and 300 mm/min, infeeds 2 and 1.5, up-cut) and none for "Wood". On a new outside contour
// the user chooses the tool, types speed and feeds, checks Climb, then chooses the material: its
// data fill the tool group, and a material without data keeps what was typed, so that OK needs no
// warning.
TEST(MillEditorCuttingData, AMaterialFillsTheToolsDataAndOneWithoutDataKeepsWhatWasTyped) {
    const UiLanguageScope english(1);
    const ToolTableScope technology;
    gCNCConfig.feed_unit = 2; // mm/min
    // Lies above both speeds in play, 12000 and 18000, so neither is reported as out of range.
    gCNCConfig.rev_max = 24000.0;
    gToolTable.materials.materials.resize(2);
    gToolTable.materials.materials[0].name = "Aluminium";
    gToolTable.materials.materials[1].name = "Wood";
    CNCTool mill = MakeTool(7, "EM6", CNCToolEndMill, 6.0);
    CNCCuttingEntry aluminium = RoughData("Aluminium", 18000, 2.0, 1.5);
    // The table holds feeds per second while the page shows them per minute in this unit: 1000
    // mm/min is stored as 1000 / 60 = 16.667 mm/s.
    aluminium.rough.feed_xy = 1000.0 / 60.0;
    aluminium.rough.feed_z = 300.0 / 60.0;
    aluminium.rough.direction = -1;
    mill.materials.push_back(aluminium);
    // The table takes a copy, so the cutting data had to be attached to the tool before this line.
    gToolTable.tools.push_back(mill);

    // The first columns are the texts expected on the page, the last four the values written to
    // the set. For "Wood" the typed 900 mm/min becomes 900 / 60 = 15 mm/s; for "Aluminium" the 300
    // from the table becomes 5 mm/s.
    const struct {
        const char* material;
        const char* speed;
        const char* feedXy;
        const char* feedZ;
        bool climb;
        double rev, feedxy, feedz;
        int dir;
    } cases[] = {
        {"Wood", "12000", "900.000", "250.000", true, 12000.0, 15.0, 250.0 / 60.0, 1},
        {"Aluminium", "18000", "1000.000", "300.000", false, 18000.0, 1000.0 / 60.0, 5.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        Drawing drawing;
        // No warning is expected. If one came up, Abort would cancel the editor and the check of
        // `ok` below would fail as well.
        drawing.messages.answers = {MessageAnswer::Abort};
        auto contour = OutsideContour();
        // Empty tool data, so that the set starts without a chosen tool and what is on the page
        // comes from the steps below.
        contour->params.roughTool = CNCToolParams();
        const RunResult result = RunEditor(
            drawing, std::move(contour),
            [&](CDialogCNCMillEdit& editor) {
                auto* tools = editor.Control<QComboBox>(ToolPageControl::kToolList);
                // Goes to the entry before the wanted one and lets the Down key make the last
                // step, because a key press counts as the user's choice and setting the index does
                // not. The assertion below confirms that the step ended on tool 7.
                tools->setCurrentIndex(tools->findData(7) - 1);
                QTest::keyClick(tools, Qt::Key_Down);
                ASSERT_EQ(tools->currentData().toInt(), 7);
                Type(editor, ToolPageControl::kSpeed, "12000");
                Type(editor, ToolPageControl::kFeedXy, "900");
                Type(editor, ToolPageControl::kFeedZ, "250");
                // Climb is the opposite of the table's up-cut, so the direction shows whether the
                // material's data replaced what the user had set.
                Click(editor, ToolPageControl::kClimb);
                auto* materials = editor.Control<QComboBox>(kCncMaterial);
                materials->setCurrentIndex(materials->findText(c.material));
                // The tool's data are applied on this notice, after the user's typing. For
                // "Aluminium" they overwrite it; for "Wood" there is nothing to apply and the
                // typed values stay.
                editor.Notifications().Deliver(kCncMaterial, ControlNotice::SelectionChange);
                EXPECT_EQ(Text(editor, ToolPageControl::kSpeed), c.speed);
                EXPECT_EQ(Text(editor, ToolPageControl::kFeedXy), c.feedXy);
                EXPECT_EQ(Text(editor, ToolPageControl::kFeedZ), c.feedZ);
                EXPECT_EQ(editor.Control<QAbstractButton>(ToolPageControl::kClimb)->isChecked(), c.climb);
                EXPECT_EQ(editor.Control<QAbstractButton>(ToolPageControl::kUpCut)->isChecked(), !c.climb);
            },
            MakeMillPages);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        ASSERT_TRUE(result.ok);
        const CNCToolParams& tool = result.mill->params.roughTool;
        EXPECT_EQ(tool.name, "EM6");
        EXPECT_DOUBLE_EQ(tool.rev, c.rev);
        // The feeds pass through the displayed unit and back, for example 250 / 60, so a small
        // tolerance replaces exact comparison.
        EXPECT_NEAR(tool.feedxy, c.feedxy, 1e-9);
        EXPECT_NEAR(tool.feedz, c.feedz, 1e-9);
        EXPECT_EQ(tool.dir, c.dir);
        EXPECT_EQ(result.material, std::optional<std::string>(c.material));
    }
}

// "Par" applies the roughing tool's data for the chosen material: the page shows them and OK
// writes them.
TEST(MillEditorCuttingData, ParShowsAndWritesTheToolsDataForTheMaterial) {
    const UiLanguageScope english(1);
    const ToolTableScope technology;
    gCNCConfig.feed_unit = 2;
    gCNCConfig.rev_max = 24000.0;
    gToolTable.materials.materials.resize(1);
    gToolTable.materials.materials[0].name = "Aluminium";
    // The number 3 is the one the contour's roughing tool carries, which ties that tool to this
    // table entry.
    CNCTool mill = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
    CNCCuttingEntry aluminium = RoughData("Aluminium", 18000, 2.0, 1.5);
    aluminium.rough.feed_xy = 1000.0 / 60.0;
    aluminium.rough.direction = -1;
    mill.materials.push_back(aluminium);
    gToolTable.tools.push_back(mill);
    Drawing drawing;
    drawing.model.SetMaterial("Aluminium");
    drawing.messages.answers = {MessageAnswer::Abort};
    const RunResult result = RunEditor(
        drawing, OutsideContour(),
        [](CDialogCNCMillEdit& editor) {
            // The contour's own speed is still shown here, so opening the editor alone does not
            // apply the table. The 18000 further down is the work of the button.
            EXPECT_EQ(Text(editor, ToolPageControl::kSpeed), "12000");
            Click(editor, kCncApplyCuttingData);
            EXPECT_EQ(Text(editor, ToolPageControl::kSpeed), "18000");
            EXPECT_EQ(Text(editor, ToolPageControl::kFeedXy), "1000.000");
            EXPECT_TRUE(editor.Control<QAbstractButton>(ToolPageControl::kUpCut)->isChecked());
        },
        MakeMillPages);
    EXPECT_TRUE(drawing.messages.shown.empty())
        << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
    ASSERT_TRUE(result.changed);
    // The values come from the set after OK, which shows that the button changed more than the
    // display.
    EXPECT_DOUBLE_EQ(result.mill->params.roughTool.rev, 18000.0);
    EXPECT_NEAR(result.mill->params.roughTool.feedxy, 1000.0 / 60.0, 1e-9);
    EXPECT_EQ(result.mill->params.roughTool.dir, -1);
}

// Depths and feeds typed into the roughing page, OK, the drawing saved and reopened: the page
// shows them as typed, a minus sign and a feed in any unit included. A feed that two decimals of
// mm/s hold is saved as before.
TEST(MillEditorReopened, TypedDepthsAndFeedsShowAsTypedAfterSaveAndReopen) {
    const UiLanguageScope english(1);
    const ToolTableScope technology;
    gToolTable.materials.materials.resize(1);
    gToolTable.materials.materials[0].name = "Aluminium";
    // The first texts are typed, the `shown` ones are expected after reopening. A feed of 1000
    // mm/min shows why the saved line needs its decimals: cut to 16.67 mm/s it would return as
    // 1000.2, while 16.666667 returns as 1000.000. A plain 5 mm/s keeps the short form "5.00".
    const struct {
        int32_t feedUnit;
        const char* start;
        const char* depth;
        const char* feedXy;
        const char* feedZ;
        const char* shownStart;
        const char* shownDepth;
        const char* shownFeedXy;
        const char* shownFeedZ;
        const char* savedLine; // a line the saved drawing holds; null: not asked
    } cases[] = {
        {2, "0", "-5", "1000", "300", "0.000", "-5.000", "1000.000", "300.000", "  feedxy 16.666667\n"},
        {2, "-1", "5", "1234.5", "77", "-1.000", "5.000", "1234.500", "77.000", nullptr},
        {0, "0", "-2.5", "16.667", "5", "0.000", "-2.500", "16.667", "5.000", "   feedz 5.00\n"},
        {1, "-0.5", "-7.25", "166.7", "50", "-0.500", "-7.250", "166.700", "50.000", nullptr},
        {3, "0", "-3", "0.65", "0.2", "0.000", "-3.000", "0.650", "0.200", nullptr},
        {4, "0", "-5", "39.37", "11.811", "0.000", "-5.000", "39.370", "11.811", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("unit ") + std::to_string(c.feedUnit) + " depth " + c.depth + " feed " +
                     c.feedXy);
        // Applies to both editors of the round, so the feed is typed and shown again in the same
        // unit.
        gCNCConfig.feed_unit = c.feedUnit;
        Drawing drawing;
        drawing.model.SetMaterial("Aluminium");
        drawing.messages.answers = {MessageAnswer::Abort};
        // Not const, since the edited set is moved out of it for saving.
        RunResult typed = RunEditor(
            drawing, OutsideContour(),
            [&](CDialogCNCMillEdit& editor) {
                Type(editor, MillPathControl::kStart, c.start);
                // The sign is part of what is tested: depths occur both with and without a minus,
                // and neither form may be turned into the other.
                Type(editor, MillPathControl::kDepth, c.depth);
                Type(editor, ToolPageControl::kFeedXy, c.feedXy);
                Type(editor, ToolPageControl::kFeedZ, c.feedZ);
            },
            MakeMillPages);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        ASSERT_TRUE(typed.changed);
        const std::string saved = SavedWith(std::move(typed.mill));
        if (c.savedLine != nullptr) {
            EXPECT_NE(saved.find(c.savedLine), std::string::npos) << saved;
        }
        std::unique_ptr<GCNCMill> reopened = Reopened(saved);
        ASSERT_NE(reopened, nullptr);

        // The second editor gets a drawing of its own, so messages from the first session cannot
        // be mistaken for messages about the reopened set.
        Drawing again;
        again.model.SetMaterial("Aluminium");
        const RunResult shown = RunEditor(
            again, std::move(reopened),
            [&](CDialogCNCMillEdit& editor) {
                EXPECT_EQ(Text(editor, MillPathControl::kStart), c.shownStart);
                EXPECT_EQ(Text(editor, MillPathControl::kDepth), c.shownDepth);
                EXPECT_EQ(Text(editor, ToolPageControl::kFeedXy), c.shownFeedXy);
                EXPECT_EQ(Text(editor, ToolPageControl::kFeedZ), c.shownFeedZ);
            },
            MakeMillPages);
        EXPECT_TRUE(again.messages.shown.empty())
            << (again.messages.shown.empty() ? "" : again.messages.shown[0].text);
        EXPECT_FALSE(shown.changed) << "an untouched reopened editor writes nothing";
    }
}

} // namespace
