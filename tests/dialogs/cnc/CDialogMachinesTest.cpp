// The machines dialog worked by control id on the offscreen platform: its rows and scrolling, the
// list operations, the configuration dialogs and files of the selected machine, and OK that
// switches the machine in use.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>

#include "app/DialogTable.h"
#include "app/frame/FrameDialogs.h"
#include "app/palette/OwnControls.h"
#include "dialogs/cnc/CDialogGCode.h"
#include "dialogs/cnc/CDialogMachines.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ScrolledRows.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/MachineFixture.h"
#include "tests/support/UiLanguageScope.h"

namespace {

using namespace MachinesControl;

// click() needs no visible window or mouse position, so most tests here never show the dialog. On
// a disabled button it does nothing.
void Click(ControlDialog& dialog, int id) {
    dialog.Control<QAbstractButton>(id)->click();
}

// setText() replaces the whole text and emits textChanged but not textEdited, so dialog code
// connected only to textEdited would not notice this typing.
void Type(ControlDialog& dialog, int id, const QString& text) {
    dialog.Control<QLineEdit>(id)->setText(text);
}

QString TextOf(const ControlDialog& dialog, int id) {
    return dialog.Control<QLineEdit>(id)->text();
}

bool Checked(const ControlDialog& dialog, int id) {
    return dialog.Control<QAbstractButton>(id)->isChecked();
}

// Asks for isHidden() because isVisible() would be false for every control while the dialog itself
// has not been shown.
bool Shown(const ControlDialog& dialog, int id) {
    return !dialog.Control<QWidget>(id)->isHidden();
}

// The services of one dialog; the runner rejects every sub-dialog unless a test scripts it.
struct Services {
    ScriptedDialogRunner runner;
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    std::string userData;
    int switches = 0;

    // The callback captures this object by pointer, so a Services must outlive the dialog made
    // from it; the tests declare it first. Set userData before calling this.
    MachinesDialogServices Of() {
        return {runner, messages, files, userData, [this] { ++switches; }};
    }
};

// Builds a list whose first machine is active and whose current index is -1. Each machine gets a
// technology path made from its name, which lets the tests tell whether a whole machine moved or
// just its name.
CNCMachineList Named(const std::vector<std::string>& names) {
    CNCMachineList list{CNCMachineUnbound{}};
    for (const std::string& name : names) {
        CNCMachine machine{CNCMachineUnbound{}};
        machine.name = machine.config.machine = name;
        machine.path_techno = "/tech/" + name;
        list.AddCopy(machine);
    }
    list.SetActive(0);
    list.SetCurrent(-1);
    return list;
}

TEST(CDialogMachines, NineMachinesScrollOverTheRangeZeroToTwo) {
    // Declared first in each test so that it is destroyed last, after the dialog and the services.
    const MachineScope scope;
    Services services;
    CDialogMachines dialog(Named({"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"}), services.Of());
    QScrollBar& bar = *dialog.Control<QScrollBar>(kScrollBar);
    EXPECT_TRUE(Shown(dialog, kScrollBar));
    EXPECT_EQ(bar.minimum(), 0);
    // Seven rows are on view, so nine machines leave 9 - 7 = 2 steps of scrolling.
    EXPECT_EQ(bar.maximum(), 2);
    Type(dialog, kFirstName + 6, "Renamed7");
    // Row r now shows machine r + 2, counted from 0: the first selector reads 3, row 6 shows M9,
    // and the machine renamed in row 6 appears in row 4. Had the row texts not been stored before
    // the scroll, the new name would be lost.
    bar.setValue(2);
    EXPECT_EQ(dialog.Control<QAbstractButton>(kFirstSelector)->text(), "3");
    EXPECT_EQ(TextOf(dialog, kFirstName + 6), "M9");
    EXPECT_EQ(TextOf(dialog, kFirstName + 4), "Renamed7") << "the rows are stored before they scroll";
    for (int row = 0; row < kRows; ++row)
        EXPECT_TRUE(Shown(dialog, kFirstSelector + row)) << row;

    CDialogMachines few(Named({"M1", "M2", "M3"}), services.Of());
    EXPECT_FALSE(Shown(few, kScrollBar));
    EXPECT_TRUE(Shown(few, kFirstName + 2));
    EXPECT_FALSE(Shown(few, kFirstName + 3)) << "rows past the list are hidden";
    EXPECT_FALSE(Shown(few, kFirstActive + 3));
}

TEST(CDialogMachines, DeleteLeavesNoRowSelectedAndAppendPutsTheMachineBackAtTheEnd) {
    const MachineScope scope;
    Services services;
    CDialogMachines dialog(Named({"A", "B", "C", "D"}), services.Of());
    Click(dialog, kFirstSelector + 1);
    // This light blue marks the selected row; the other rows are white, as the check after the
    // append shows.
    EXPECT_EQ(dialog.Control<CBkEdit>(kFirstName + 1)->BackgroundColour(), QColor(204, 228, 247));
    EXPECT_EQ(dialog.Control<QGroupBox>(kConfiguration)->title(), "B");
    EXPECT_EQ(TextOf(dialog, kTechnology), "/tech/B");
    Click(dialog, kDelete);
    EXPECT_EQ(NamesOf(dialog.Machines()), (std::vector<std::string>{"A", "C", "D"}));
    for (int row = 0; row < kRows; ++row)
        EXPECT_FALSE(Checked(dialog, kFirstSelector + row)) << row;
    EXPECT_EQ(dialog.Control<QGroupBox>(kConfiguration)->title(), "");
    // The dialog still holds the deleted machine, and append adds that one rather than an empty
    // one. It lands in row 3 and becomes the selected row.
    Click(dialog, kAppend);
    EXPECT_EQ(NamesOf(dialog.Machines()), (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_TRUE(Checked(dialog, kFirstSelector + 3));
    EXPECT_EQ(dialog.Control<CBkEdit>(kFirstName + 3)->BackgroundColour(), QColor(204, 228, 247));
    EXPECT_EQ(dialog.Control<CBkEdit>(kFirstName + 1)->BackgroundColour(), QColor(255, 255, 255));
    EXPECT_EQ(TextOf(dialog, kTechnology), "/tech/B") << "the machine comes back whole";
}

TEST(CDialogMachines, DeletingTheOnlyMachineRecreatesTheDefaultMachineInTheLanguage) {
    const MachineScope scope;
    for (const DefaultMachineName c : kDefaultMachineNames) {
        SCOPED_TRACE(c.name);
        const UiLanguageScope language(c.language);
        // Marks the configuration in use, so the check at the end can tell that the recreated
        // machine took its configuration from there and not from the deleted one.
        gCNCConfig.fileext = "inuse";
        Services services;
        CDialogMachines dialog(Named({"Only"}), services.Of());
        Click(dialog, kFirstSelector);
        Click(dialog, kDelete);
        // An ASSERT, because the checks that follow read the first row and mean nothing without a
        // machine in it.
        ASSERT_EQ(dialog.Machines().Count(), 1);
        EXPECT_EQ(TextOf(dialog, kFirstName), c.name);
        EXPECT_TRUE(Checked(dialog, kFirstActive));
        EXPECT_TRUE(Checked(dialog, kFirstSelector));
        EXPECT_EQ(dialog.EditCopy().config.fileext, "inuse") << "the configuration in use";
    }
}

TEST(CDialogMachines, CancelNeverChangesTheMachineInUseAlsoForAnEmptyList) {
    const MachineScope scope;
    gCNCMachineList = CNCMachineList(CNCMachineUnbound{});
    gCNCMachine = CNCMachine(CNCMachineUnbound{});
    gCNCMachine.name = "Before";
    Services services;
    FrameDialogRegistry registry;
    // The dialog is opened through the registry by its command, so the registration is tested
    // along with the dialog.
    RegisterMachinesDialog(registry);
    const FrameDialogOpener* open = registry.Find(CommandId::Machines);
    ASSERT_NE(open, nullptr);
    // Stays -1 if the script never runs, so the later check for 1 also proves that the dialog was
    // really opened.
    int seenMachines = -1;
    // Runs in place of the user while the opener is waiting for the dialog. Casting to a reference
    // throws std::bad_cast if another dialog turns up. A name is typed before rejecting, so there
    // is an edit that could leak into the globals.
    services.runner.script = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogMachines&>(shown);
        seenMachines = dialog.Machines().Count();
        Type(dialog, kFirstName, "Typed");
        return int(QDialog::Rejected);
    };
    FrameDialogCall call;
    call.runner = &services.runner;
    call.messages = &services.messages;
    call.files = &services.files;
    (*open)(call);
    EXPECT_EQ(seenMachines, 1) << "the empty list showed a machine of its own";
    EXPECT_EQ(gCNCMachine.name, "Before");
    // The machine shown for the empty list belongs to the dialog alone; after Cancel the global
    // list still has no entries.
    EXPECT_EQ(gCNCMachineList.Count(), 0);
    EXPECT_TRUE(services.messages.shown.empty());
}

TEST(CDialogMachines, TypingRenamesLiveOnlyTheSelectedMachine) {
    const MachineScope scope;
    Services services;
    CDialogMachines dialog(Named({"A", "B"}), services.Of());
    Click(dialog, kFirstSelector);
    Type(dialog, kFirstName, "Alpha");
    EXPECT_EQ(dialog.Control<QGroupBox>(kConfiguration)->title(), "Alpha");
    EXPECT_EQ(dialog.EditCopy().config.machine, "Alpha");
    // Row 1 is not selected, so its text must leave the title and the edit copy alone.
    Type(dialog, kFirstName + 1, "Beta");
    EXPECT_EQ(dialog.Control<QGroupBox>(kConfiguration)->title(), "Alpha");
    // Copies the row texts into the list. The name also goes into config.machine, including for
    // the row that was never selected.
    dialog.StoreRows();
    EXPECT_EQ(NamesOf(dialog.Machines()), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(dialog.Machines().items[1].config.machine, "Beta");
}

TEST(CDialogMachines, ActiveBoxesKeepExactlyOneMachineActive) {
    const MachineScope scope;
    Services services;
    CDialogMachines dialog(Named({"A", "B", "C"}), services.Of());
    // Machine A starts as the active one, so this click has to clear row 0 as well as set row 2.
    Click(dialog, kFirstActive + 2);
    EXPECT_TRUE(Checked(dialog, kFirstSelector + 2)) << "the row is selected too";
    Click(dialog, kFirstActive + 2); // already active: stays so
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Checked(dialog, kFirstActive + row), row == 2) << row;
    EXPECT_EQ(dialog.Machines().FindActive().name, "C");
}

TEST(CDialogMachines, MovingAMachineKeepsAllOfItsData) {
    const MachineScope scope;
    Services services;
    CNCMachineList list = Named({"A", "B", "C"});
    // The extension and the changer size have no column in the rows, so they would be lost if
    // moving swapped only what the rows show.
    list.items[0].config.fileext = "afile";
    list.items[0].changer.Resize(5);
    CDialogMachines dialog(list, services.Of());
    Click(dialog, kFirstSelector);
    // The selection travels with A: the order goes from A B C to B A C, then to B C A, where the
    // third click changes nothing. One step up gives B A C, so A is read at index 1 and C at index
    // 2.
    Click(dialog, kDown);
    Click(dialog, kDown);
    Click(dialog, kDown); // at the end: nothing moves
    EXPECT_EQ(NamesOf(dialog.Machines()), (std::vector<std::string>{"B", "C", "A"}));
    Click(dialog, kUp);
    dialog.StoreRows();
    const CNCMachine& moved = dialog.Machines().items[1];
    EXPECT_EQ(moved.name, "A");
    EXPECT_EQ(moved.config.fileext, "afile");
    EXPECT_EQ(moved.changer.Size(), 5);
    EXPECT_EQ(moved.path_techno, "/tech/A");
    EXPECT_EQ(dialog.Machines().items[2].path_techno, "/tech/C");
}

TEST(CDialogMachines, ConfigurationDialogsEditTheSelectedMachineOnlyAfterOk) {
    const MachineScope scope;
    Services services;
    CDialogMachines dialog(Named({"A", "B"}), services.Of());
    Click(dialog, kFirstSelector + 1);
    // Cancel comes first on purpose: once OK has stored "ngc", a cancelled round could no longer
    // show that the extension was left alone.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        services.runner.script = [ok](QDialog& shown) {
            auto& postprocessor = dynamic_cast<CDialogGCode&>(shown);
            postprocessor.show();
            Type(postprocessor, kGCodeExtension, "ngc");
            Click(postprocessor, ok ? kGCodeOk : kDialogCancel);
            return postprocessor.result();
        };
        Click(dialog, kPostprocessor);
        EXPECT_EQ(dialog.EditCopy().config.fileext == "ngc", ok);
    }
    // Choosing another row is what lets the test look in the list: until then it checks the edit
    // copy, and afterwards B's entry has to hold the edit while A's is untouched.
    Click(dialog, kFirstSelector);
    EXPECT_EQ(dialog.Machines().items[1].config.fileext, "ngc");
    EXPECT_NE(dialog.Machines().items[0].config.fileext, "ngc");
}

TEST(CDialogMachines, ABadConfigurationFileIsReportedAndTheEditCopyStays) {
    const MachineScope scope;
    const ScratchFolder folder("machines_dialog_ccnf");
    CNCConfig good;
    good.fileext = "good";
    const std::string goodPath = folder.File("good.ccnf");
    ASSERT_TRUE(good.Save(goodPath).IsComplete());
    const std::string text = FileBytes(goodPath);
    // Writes a copy of the good file in which the text from the given key to the end of its line
    // is replaced. The file name comes from the lengths of the texts, so two replacements of equal
    // length would overwrite each other. If the key is not found, the EXPECT names it before
    // replace() throws std::out_of_range.
    const auto damaged = [&](const std::string& from, const std::string& to) {
        const std::string path = folder.File(std::to_string(text.size() + to.size()) + ".ccnf");
        std::string bytes = text;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        bytes.replace(at, bytes.find('\n', at) - at, to);
        PutFileBytes(path, bytes);
        return path;
    };
    // One file has letters where a number belongs, the other a header of 10000 characters. Both
    // have to end in the same message.
    const std::string badNumber = damaged("\trev_max", "\trev_max         abc");
    const std::string longHeader =
        damaged("\theader", "\theader          \"" + std::string(10000, 'G') + "\"");

    Services services;
    CDialogMachines dialog(Named({"A"}), services.Of());
    Click(dialog, kFirstSelector);
    // A copy, not a reference, so it keeps the state from before the failed reads.
    const CNCConfig before = dialog.EditCopy().config;
    for (const std::string& path : {badNumber, longHeader}) {
        SCOPED_TRACE(path);
        // Cleared in each round so that the count of exactly one message belongs to this file
        // alone.
        services.messages.shown.clear();
        services.files.answers = {path};
        Click(dialog, kOpen);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_EQ(services.messages.shown[0].id,
                  static_cast<int32_t>(CncDialogStringId::MachineConfigNotRead));
        EXPECT_NE(services.messages.shown[0].text.find(path), std::string::npos);
        EXPECT_EQ(dialog.EditCopy().config.fileext, before.fileext);
        EXPECT_EQ(dialog.EditCopy().config.header, before.header);
        EXPECT_DOUBLE_EQ(dialog.EditCopy().config.rev_max, before.rev_max);
    }
    services.messages.shown.clear();
    // After two failed reads the same dialog must still accept a good file, without a message.
    services.files.answers = {goodPath};
    Click(dialog, kOpen);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_EQ(dialog.EditCopy().config.fileext, "good");
    EXPECT_EQ(services.files.asked.back().defaultSuffix, "ccnf");

    // Save writes the edit copy; a folder that takes no file is reported.
    const std::string saved = folder.File("saved.ccnf");
    services.files.answers = {saved};
    Click(dialog, kSave);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_NE(FileBytes(saved).find("\"good\""), std::string::npos);
    // good.ccnf is a regular file, so a path that treats it as a folder cannot be created on any
    // platform, whatever the user's rights.
    services.files.answers = {goodPath + "/x.ccnf"};
    Click(dialog, kSave);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].id,
              static_cast<int32_t>(CncDialogStringId::MachineConfigNotWritten));
}

TEST(CDialogMachines, OkSwitchesFromAToBWithTheirTechnologyFiles) {
    const MachineScope scope;
    TwoMachines machines;
    // A's tools exist in memory at this point; the check on aFile after OK proves that they were
    // written out.
    gToolTable = TwoMachines::Tools("A-tool");
    machines.WriteB();
    Services services;
    services.userData = machines.userData;
    CDialogMachines dialog(gCNCMachineList, services.Of());
    Click(dialog, kFirstActive + 1);
    // OK has to write A's tool table before B's replaces it in gToolTable, or A's tools would be
    // lost. Both results are checked: "A-tool" in A's file and "B-tool" in memory.
    Click(dialog, kDialogOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_EQ(services.switches, 1) << "the palette's machine box follows";
    EXPECT_NE(FileBytes(machines.aFile).find("A-tool"), std::string::npos);
    EXPECT_EQ(gCNCMachine.name, "B");
    EXPECT_EQ(gCNCConfig.fileext, "bncf");
    EXPECT_EQ(gToolTable.tools.at(0).name, "B-tool");
}

TEST(CDialogMachines, AMissingFileOfBKeepsAAndTheDialogOpen) {
    const MachineScope scope;
    TwoMachines machines;
    // Unlike the test before, WriteB() is not called, so B's technology file does not exist when
    // OK asks for it.
    gToolTable = TwoMachines::Tools("A-tool");
    Services services;
    services.userData = machines.userData;
    CDialogMachines dialog(gCNCMachineList, services.Of());
    // Needed here because the test asks isVisible() after OK, which would be false for a dialog
    // that was never shown.
    dialog.show();
    Click(dialog, kFirstActive + 1);
    // The second attempt shows that a failed OK leaves nothing half done: it fails in the same
    // way, with one message naming B's file, and A and its tools stay in use.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        services.messages.shown.clear();
        Click(dialog, kDialogOk);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_NE(services.messages.shown[0].text.find(machines.bFile), std::string::npos);
        EXPECT_EQ(gCNCMachine.name, "A");
        EXPECT_EQ(gToolTable.tools.at(0).name, "A-tool");
        // The failed switch must not leave a file in B's folder either, since the next attempt
        // would then find one.
        EXPECT_TRUE(std::filesystem::is_empty(machines.bFolder));
    }
    EXPECT_EQ(services.switches, 0);
}

} // namespace
