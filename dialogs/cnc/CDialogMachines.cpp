// The machines dialog: its rows over the shared row pager, the list operations, the selected
// machine's configuration dialogs and files, and OK that switches the machine in use.
#include "dialogs/cnc/CDialogMachines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/SettingsFiles.h"
#include "app/WidgetFields.h"
#include "app/frame/FrameDialogs.h"
#include "app/palette/OwnControls.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogControl.h"
#include "dialogs/cnc/CDialogGCode.h"
#include "dialogs/cnc/CDialogMacros.h"
#include "dialogs/cnc/CDialogMechanic.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MachineList.h"
#include "dialogs/cnc/ScrolledRows.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

using namespace MachinesControl;
using S = CncDialogStringId;

// Row n starts at 18 + 15 * n, so row 2 is at 48. The row controls are 13 high, leaving a gap of
// 2; the scroll bar's height of kRows * 15 - 2 ends it level with the last row.
constexpr int kRowTop = 18;
constexpr int kRowHeight = 15;
constexpr QColor kSelectedBlue(204, 228, 247);
constexpr QColor kWhite(255, 255, 255);

// A vector and not a constant table, because the rows are produced in a loop. Row n has the ids
// kFirstSelector + n, kFirstName + n and kFirstActive + n, and the other methods compute the ids
// in the same way.
std::vector<ControlSpec> MachinesControls() {
    std::vector<ControlSpec> controls = {
        {-1, ControlKind::Label, {7, 6, 24, 9}, S::MachinesColumnNumber},
        {-1, ControlKind::Label, {36, 6, 88, 9}, S::MachinesColumnName},
        {-1, ControlKind::Label, {126, 6, 22, 9}, S::MachinesColumnActive},
    };
    for (int row = 0; row < kRows; ++row) {
        const int y = kRowTop + row * kRowHeight;
        controls.push_back({kFirstSelector + row, ControlKind::CheckBox, {7, y, 26, 13}});
        controls.push_back({kFirstName + row, ControlKind::ValueEdit, {36, y, 86, 13}});
        controls.push_back({kFirstActive + row, ControlKind::CheckBox, {128, y, 14, 13}});
    }
    const ControlSpec rest[] = {
        {kConfiguration, ControlKind::GroupBox, {164, 4, 160, 124}, S::MachinesConfiguration},
        {kMechanic, ControlKind::Button, {172, 16, 144, 14}, S::MachinesMechanic},
        {kSwitches, ControlKind::Button, {172, 33, 144, 14}, S::MachinesSwitches},
        {kToolChanger, ControlKind::Button, {172, 50, 144, 14}, S::MachinesToolChanger},
        {kPostprocessor, ControlKind::Button, {172, 67, 144, 14}, S::MachinesPostprocessor},
        {kMacros, ControlKind::Button, {172, 84, 144, 14}, S::MachinesMacros},
        {kOpen, ControlKind::Button, {172, 106, 70, 14}, S::MachinesOpen},
        {kSave, ControlKind::Button, {246, 106, 70, 14}, S::MachinesSave},
        {-1, ControlKind::Label, {164, 134, 120, 9}, S::MachinesTechnology},
        {kTechnology, ControlKind::Edit, {164, 145, 138, 12}},
        {kBrowse, ControlKind::Button, {306, 144, 18, 14}, S::MachinesBrowse},
    };
    controls.insert(controls.end(), std::begin(rest), std::end(rest));
    AddListEditButtons(controls, 176);
    const ControlSpec closing[] = {
        {kDialogOk, ControlKind::OkButton, {206, 196, 56, 14}, AppStringId::DialogOk},
        {kDialogCancel, ControlKind::CancelButton, {268, 196, 56, 14}, AppStringId::DialogCancel},
    };
    controls.insert(controls.end(), std::begin(closing), std::end(closing));
    return controls;
}

// Open and save share this request, so both offer the same filter and suffix.
FileDialogRequest ConfigFileRequest() {
    FileDialogRequest request;
    request.filter = std::string(AppText(AppStringId::FilterConfig));
    request.defaultSuffix = "ccnf";
    return request;
}

void ShowWarning(MessageService& messages, S id, const std::string& text) {
    messages.Show(static_cast<int32_t>(id), text, MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace

// The dialog works on two levels of copies: list_ is a copy of the given machines, and edit_ a
// copy of the selected one that the configuration buttons change. StoreRows carries controls and
// edit_ into list_, FillRows goes the other way, and accept hands list_ to SwitchMachine.
CDialogMachines::CDialogMachines(const CNCMachineList& machines, MachinesDialogServices services,
                                 QWidget* parent)
    : ControlDialog(parent), list_(CNCMachineUnbound{}), edit_(CNCMachineUnbound{}),
      services_(std::move(services)) {
    list_.Assign(machines);
    list_.EnsureOneActive();
    const std::vector<ControlSpec> controls = MachinesControls();
    BuildControls(*this, controls);
    SetDialogFrame(*this, S::MachinesTitle, 330, 216);
    // The pager must exist before the first FillRows, which asks it for the machine of each row.
    // Its two callbacks are the same store and fill that the list operations use.
    rows_ = new ScrolledRows(
        *this, kScrollBar, {148, kRowTop, 10, kRows * kRowHeight - 2}, kRows, [this] { StoreRows(); },
        [this] { FillRows(); });
    // A row's name field taking the focus selects its row: the dialog opens with the focus on OK
    // so that opening selects nothing.
    Require<QWidget>(kDialogOk).setFocus();
    FillRows();

    // The handlers are registered after the focus is set and the rows are filled. The row number
    // is captured by value; the machine behind it is looked up at the click, since scrolling
    // changes it.
    for (int row = 0; row < kRows; ++row) {
        Notifications().On(kFirstSelector + row, ControlNotice::Click, [this, row] { SelectRow(row); });
        Notifications().On(kFirstName + row, ControlNotice::FocusIn, [this, row] { SelectRow(row); });
        Notifications().On(kFirstName + row, ControlNotice::Change, [this, row] { Rename(row); });
        Notifications().On(kFirstActive + row, ControlNotice::Click, [this, row] { ActivateRow(row); });
    }
    Notifications().On(kAppend, ControlNotice::Click, [this] { Act(MachineListAppend); });
    Notifications().On(kInsert, ControlNotice::Click,
                       [this] { Act([](CNCMachineList& l) { l.InsertBefore(); }); });
    Notifications().On(kCopy, ControlNotice::Click,
                       [this] { Act([](CNCMachineList& l) { l.LoadCurrent(); }); });
    Notifications().On(kDelete, ControlNotice::Click, [this] { Act([](CNCMachineList& l) { l.Remove(); }); });
    Notifications().On(kDown, ControlNotice::Click, [this] { Act([](CNCMachineList& l) { l.MoveDown(); }); });
    Notifications().On(kUp, ControlNotice::Click, [this] { Act([](CNCMachineList& l) { l.MoveUp(); }); });
    // The four dialogs have the same constructor and a WorkingCopy, so one template serves them.
    // The tool changer needs more arguments and has its own method.
    Notifications().On(kMechanic, ControlNotice::Click, [this] { EditConfiguration<CDialogMechanic>(); });
    Notifications().On(kSwitches, ControlNotice::Click, [this] { EditConfiguration<CDialogControl>(); });
    Notifications().On(kPostprocessor, ControlNotice::Click, [this] { EditConfiguration<CDialogGCode>(); });
    Notifications().On(kMacros, ControlNotice::Click, [this] { EditConfiguration<CDialogMacros>(); });
    Notifications().On(kToolChanger, ControlNotice::Click, [this] { EditToolChanger(); });
    Notifications().On(kOpen, ControlNotice::Click, [this] { OpenConfigFile(); });
    Notifications().On(kSave, ControlNotice::Click, [this] { SaveConfigFile(); });
    Notifications().On(kBrowse, ControlNotice::Click, [this] { BrowseTechnology(); });
}

CDialogMachines::~CDialogMachines() = default;

void CDialogMachines::FillRows() {
    // Setting the name fields below would otherwise raise Change notices and run Rename in the
    // middle of the fill.
    const NotificationBlock quiet(Notifications());
    // Title and technology path are cleared first because FillRow sets them for the selected
    // machine alone. With no selection, or with the selected machine scrolled out of view, they
    // stay empty.
    Require<QGroupBox>(kConfiguration).setTitle(QString());
    auto* technology = Control<QLineEdit>(kTechnology);
    technology->setEnabled(true);
    technology->clear();
    // An empty list gets a machine of its own at once; the machine in use stays until OK.
    MachineListEnsureOne(list_, gCNCConfig, gToolTable.changer, gProgramOptions.path_techno);
    // The count is passed on after the list may have gained a machine, so that the pager gives the
    // new one a row.
    rows_->SetCount(list_.Count());
    for (int row = 0; row < kRows; ++row)
        FillRow(row, rows_->Pager().IndexOfRow(row));
}

// A negative index means that no machine belongs to this row, and its controls are hidden.
// Otherwise the index counts from 0 and the number shown from 1: index 3 reads "4", whichever row
// it is in.
void CDialogMachines::FillRow(int row, int32_t index) {
    auto* selector = Control<QAbstractButton>(kFirstSelector + row);
    auto* name = Control<CBkEdit>(kFirstName + row);
    auto* active = Control<QAbstractButton>(kFirstActive + row);
    const bool shown = index >= 0;
    selector->setVisible(shown);
    name->setVisible(shown);
    active->setVisible(shown);
    if (!shown)
        return;
    const CNCMachine& machine = list_.items[static_cast<size_t>(index)];
    selector->setText(QString::number(index + 1));
    name->setText(QStringFromUtf8(machine.name));
    active->setChecked(machine.active);
    const bool selected = index == list_.current;
    // Set on every fill, because clicking the check box of the selected row unticks it; SelectRow
    // ends in FillRows, which puts the tick back.
    selector->setChecked(selected);
    name->setFrame(!selected);
    name->SetBackgroundColour(selected ? kSelectedBlue : kWhite);
    if (!selected)
        return;
    Require<QGroupBox>(kConfiguration).setTitle(QStringFromUtf8(machine.name));
    Require<QWidget>(kToolChanger).setVisible(machine.config.use_changer);
    Require<QLineEdit>(kTechnology).setText(QStringFromUtf8(machine.path_techno));
    // From here the configuration buttons work on this copy. Unsaved changes in edit_ are
    // overwritten, which is why StoreRows precedes FillRows in every method that moves the
    // selection or changes the list.
    edit_ = machine;
}

void CDialogMachines::StoreRows() {
    for (int row = 0; row < kRows; ++row) {
        const int32_t index = rows_->Pager().IndexOfRow(row);
        // isHidden tells whether the row itself was hidden. isVisible would not do: it is also
        // false while the dialog has not been shown yet, and filled rows would be skipped.
        if (index < 0 || Require<QWidget>(kFirstSelector + row).isHidden())
            continue;
        StoreRow(row, index);
    }
}

void CDialogMachines::StoreRow(int row, int32_t index) {
    CNCMachine& machine = list_.items[static_cast<size_t>(index)];
    // The selected machine is first replaced as a whole by edit_; the fields shown in the dialog
    // are written after that. In the reverse order edit_ would overwrite the typed name and the
    // active tick.
    if (index == list_.current) {
        machine = edit_;
        // edit_ carries the number it was loaded with, so the current position is written over it.
        machine.number = index;
        machine.path_techno = Require<QLineEdit>(kTechnology).text().toStdString();
    }
    machine.name = Require<QLineEdit>(kFirstName + row).text().toStdString();
    // The configuration holds the machine's name a second time. Rename keeps the two equal in
    // edit_, this line in list_.
    machine.config.machine = machine.name;
    machine.active = Require<QAbstractButton>(kFirstActive + row).isChecked();
}

void CDialogMachines::SelectRow(int row) {
    // Stored while list_.current still names the old machine, since StoreRow uses it to decide
    // which one receives edit_. Changing it first would write the old machine's configuration into
    // the new one.
    StoreRows();
    const int32_t index = rows_->Pager().IndexOfRow(row);
    // A row without a machine gives -1, which means no selection.
    list_.current = index >= 0 && index < list_.Count() ? index : -1;
    FillRows();
}

void CDialogMachines::ActivateRow(int row) {
    SelectRow(row);
    // SelectRow has already stored the active boxes as they stand after the click, perhaps two of
    // them ticked. SetActive comes after that so its result is not overwritten, and the second
    // FillRows shows it.
    list_.SetActive(rows_->Pager().IndexOfRow(row));
    FillRows();
}

void CDialogMachines::Rename(int row) {
    // Changes in a row that is not the selected one are ignored, as edit_ belongs to the selected
    // machine. list_ gets the name later, through StoreRow.
    if (!Require<QAbstractButton>(kFirstSelector + row).isChecked())
        return;
    const QString text = Require<QLineEdit>(kFirstName + row).text();
    edit_.name = text.toStdString();
    edit_.config.machine = edit_.name;
    Require<QGroupBox>(kConfiguration).setTitle(text);
}

// Storing must come before the operation. If machine 1 of 0 to 2 is removed, row 1 still shows the
// removed name until FillRows; storing then would put that name on the machine that moved up.
void CDialogMachines::Act(const std::function<void(CNCMachineList&)>& operation) {
    StoreRows();
    operation(list_);
    FillRows();
}

// Works for any dialog built from a configuration, the message service and a parent that offers
// WorkingCopy(). A cancelled dialog leaves edit_ as it was; an accepted one changes edit_, and
// list_ follows at the next StoreRows.
template <class Dialog> void CDialogMachines::EditConfiguration() {
    Dialog dialog(edit_.config, services_.messages, this);
    if (services_.runner.Run(dialog) == QDialog::Accepted)
        edit_.config.Assign(dialog.WorkingCopy());
    // The configuration may now say something else about use_changer, and the button is shown only
    // when it is set.
    Require<QWidget>(kToolChanger).setVisible(edit_.config.use_changer);
}

void CDialogMachines::EditToolChanger() {
    CDialogToolChanger dialog(gToolTable, edit_.changer, edit_.config, nullptr, this);
    if (services_.runner.Run(dialog) == QDialog::Accepted)
        edit_.changer = dialog.Pockets();
}

void CDialogMachines::OpenConfigFile() {
    const std::optional<std::string> path = services_.files.Open(ConfigFileRequest());
    if (!path)
        return;
    MachineConfigRead read = ReadMachineConfigFile(*path);
    // A file that could not be read leaves edit_ untouched.
    if (!read.config) {
        ShowWarning(services_.messages, S::MachineConfigNotRead,
                    FormatText(std::string(AppText(S::MachineConfigNotRead)).c_str(), path->c_str(),
                               read.problem.c_str()));
        return;
    }
    // The whole configuration is replaced, including the machine name in it. StoreRow later writes
    // the name from the row over that, so the machine keeps its own name.
    edit_.config.Assign(*read.config);
    Require<QWidget>(kToolChanger).setVisible(edit_.config.use_changer);
    // Notes do not refuse the file: the configuration has already been taken over when they are
    // shown.
    if (const std::string notes = SettingsNotesText(read.notes, gUiLanguage); !notes.empty())
        services_.messages.Show(static_cast<int32_t>(S::SettingsReadNotes), notes, MessageButtons::Ok,
                                MessageIcon::Information);
}

void CDialogMachines::SaveConfigFile() {
    const std::optional<std::string> path = services_.files.Save(ConfigFileRequest());
    if (!path)
        return;
    // Written from edit_, so changes made in the configuration dialogs are in the file even before
    // OK. An empty string means success.
    if (const std::string problem = WriteMachineConfigFile(edit_.config, *path); !problem.empty())
        ShowWarning(services_.messages, S::MachineConfigNotWritten,
                    FormatText(std::string(AppText(S::MachineConfigNotWritten)).c_str(), path->c_str(),
                               problem.c_str()));
}

void CDialogMachines::BrowseTechnology() {
    FileDialogRequest request;
    request.filter = std::string(AppText(AppStringId::FilterTechnology));
    request.defaultSuffix = "ctcl";
    request.proposedPath = edit_.path_techno;
    // The path goes into the text field alone; StoreRow reads it from there for the selected
    // machine.
    if (const std::optional<std::string> path = services_.files.Open(request))
        Require<QLineEdit>(kTechnology).setText(QStringFromUtf8(*path));
}

void CDialogMachines::accept() {
    // The last edits may still be in the controls and edit_, so they go into list_ before the
    // switch reads it.
    StoreRows();
    const MachineSwitchOutcome outcome = SwitchMachine(list_, services_.userDataFolder, gUiLanguage);
    // A message and a successful switch can come together, so the two are tested separately.
    // Without a switch the dialog stays open.
    if (!outcome.message.empty())
        services_.messages.Show(outcome.messageId, outcome.message, MessageButtons::Ok, MessageIcon::Warning);
    if (!outcome.switched)
        return;
    // The callback is optional and runs before the dialog closes.
    if (services_.switched)
        services_.switched();
    ControlDialog::accept();
}

void RegisterMachinesDialog(FrameDialogRegistry& registry) {
    registry.Register(CommandId::Machines, [](const FrameDialogCall& call) {
        // The command does nothing when the runner, the messages or the file dialogs are missing,
        // as they are dereferenced below.
        if (call.runner == nullptr || call.messages == nullptr || call.files == nullptr)
            return;
        // Called before the constructor copies gCNCMachineList, so whatever it puts into that list
        // is in the dialog's copy.
        StoreActiveMachineSettings();
        CDialogMachines dialog(
            gCNCMachineList,
            {*call.runner, *call.messages, *call.files, call.userDataFolder, call.machineSwitched},
            call.parent);
        // The result is not needed: accept has already done the switch, and a cancelled dialog
        // drops its copies.
        call.runner->Run(dialog);
    });
}
