// The vendor initial setup dialog: its lists, the tool-set switch and the setup run.
#include "dialogs/cnc/CDialogVelmoraSetup.h"

#include <QListWidget>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/MachineList.h"
#include "model/LocalizedText.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

namespace {

using namespace ConfigTable;

// Template 675; its texts are German in both languages.
constexpr ControlSpec kControls[] = {
    {-1, kLabel, {7, 7, 110, 8}, S::VendorMachineLabel},
    {-1, kLabel, {124, 7, 110, 8}, S::VendorControlLabel},
    {kVendorToolSetCheck, kCheck, {7, 72, 150, 10}, S::VendorToolSetCheck},
    {kVendorInitialize, ControlKind::OkButton, {7, 128, 160, 14}, S::VendorInitialize},
    {kDialogCancel, ControlKind::CancelButton, {174, 128, 60, 14}, S::VendorCancel},
};

// Single selection is what lets SelectedData take the front entry as the whole choice.
QListWidget* AddList(ControlDialog& dialog, int id, const QRect& rect) {
    auto* list = dialog.AddControl(id, new QListWidget, rect);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Constructing the item with the list as its parent appends it and hands it over to the list, so
// nothing here deletes it. The number goes under Qt::UserRole, where the user doesn't see it and
// SelectedData finds it again.
void AddEntry(QListWidget& list, const std::string& text, int data) {
    auto* item = new QListWidgetItem(QStringFromUtf8(text), &list);
    item->setData(Qt::UserRole, data);
}

// The data of the selected entry, nothing when none is selected.
std::optional<int> SelectedData(const ControlDialog& dialog, int id) {
    const QList<QListWidgetItem*> chosen = dialog.Require<QListWidget>(id).selectedItems();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.front()->data(Qt::UserRole).toInt();
}

} // namespace

// The check box and the tool-set list must both exist before OnToolSetCheck runs, as it reads the
// one and switches the other.
CDialogVelmoraSetup::CDialogVelmoraSetup(VendorSetupFolders folders, MessageService& messages,
                                         QWidget* parent)
    : ControlDialog(parent), folders_(std::move(folders)), messages_(messages) {
    ::BuildControls(*this, kControls);
    QListWidget* machines = AddList(*this, kVendorMachines, {7, 17, 110, 50});
    // Each entry carries the model's itemData rather than its row, so the order of the list has no
    // bearing on the setup request.
    for (const VendorMachineModel& model : kVendorMachineModels)
        AddEntry(*machines, "Darrowmax " + std::string(model.sizeCode), model.itemData);
    AddEntry(*AddList(*this, kVendorControls, {124, 17, 110, 50}), std::string(kVendorControlName), 0);
    QListWidget* toolSets = AddList(*this, kVendorToolSets, {7, 86, 227, 36});
    AddEntry(*toolSets, std::string(AppText(S::VendorEmptyToolList)), kVendorEmptyToolSet);
    AddEntry(*toolSets, std::string(AppText(S::VendorCarbideCutters)), kVendorCarbideToolSet);
    SetDialogFrame(*this, S::VendorSetupTitle, 241, 150);
    // The click handler below runs only on a click, so this direct call sets the list's first
    // state.
    OnToolSetCheck();
    Notifications().On(kVendorToolSetCheck, ControlNotice::Click, [this] { OnToolSetCheck(); });
}

// Only the enabling changes; an entry selected in the list stays selected while the box is
// unticked.
void CDialogVelmoraSetup::OnToolSetCheck() {
    EnableControls(*this, {kVendorToolSets}, IsChecked(*this, kVendorToolSetCheck));
}

void CDialogVelmoraSetup::OnInitialize() {
    const std::optional<int> machine = SelectedData(*this, kVendorMachines);
    const std::optional<int> control = SelectedData(*this, kVendorControls);
    // The machine is checked first and the first gap ends the run: with neither chosen, only the
    // machine message appears. The test is for a missing selection, not for the value, so the
    // control entry's data 0 counts as chosen. Past this loop both optionals hold a value and may
    // be dereferenced.
    for (const auto& [missing, text] :
         {std::pair{!machine, S::VendorChooseMachine}, std::pair{!control, S::VendorChooseControl}}) {
        if (missing) {
            messages_.Show(static_cast<int32_t>(text), std::string(AppText(text)), MessageButtons::Ok,
                           MessageIcon::Warning);
            return;
        }
    }
    VendorSetupRequest request;
    request.machineData = *machine;
    request.controlData = *control;
    request.loadToolSet = IsChecked(*this, kVendorToolSetCheck);
    // A disabled list can still have a selection, so the tick decides first. -1 stands for no tool
    // set, both when the box is unticked and when it is ticked with nothing selected; neither case
    // stops the setup.
    request.toolSetData = request.loadToolSet ? SelectedData(*this, kVendorToolSets).value_or(-1) : -1;
    const VendorSetupOutcome outcome = RunVendorSetup(request, folders_);
    // The three reports are independent, so one run may show several in turn. Here the first name
    // follows the text directly and later ones start a new line: text, "a", "\n" and "b" for two
    // files.
    if (!outcome.unwritten.empty()) {
        std::string text(AppText(S::VendorBackupFailed));
        for (size_t i = 0; i < outcome.unwritten.size(); ++i)
            text += (i == 0 ? "" : "\n") + outcome.unwritten[i];
        messages_.Show(static_cast<int32_t>(S::VendorBackupFailed), text, MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    if (!outcome.unread.empty()) {
        std::string text(AppText(S::FilesNotOpened));
        for (size_t i = 0; i < outcome.unread.size(); ++i)
            text += (i == 0 ? "" : "\n\t") + outcome.unread[i];
        messages_.Show(static_cast<int32_t>(S::FilesNotOpened), text, MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    // Notes are shown before the dialog closes, and an empty text shows no message.
    if (const std::string notes = SettingsNotesText(outcome.notes, gUiLanguage); !notes.empty())
        messages_.Show(static_cast<int32_t>(S::SettingsReadNotes), notes, MessageButtons::Ok,
                       MessageIcon::Information);
    // The qualified call is needed: this class's own accept() leads back to OnInitialize and would
    // run the setup again. Without an added machine the dialog stays open with its selections.
    if (outcome.machineAdded)
        ControlDialog::accept();
}

void RunVendorSetupDialog(DialogRunner& runner, MessageService& messages, const VendorSetupFolders& folders,
                          QWidget* parent) {
    CDialogVelmoraSetup dialog(folders, messages, parent);
    runner.Run(dialog);
}
