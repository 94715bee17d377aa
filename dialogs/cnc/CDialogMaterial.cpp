// The material list dialog: its rows over the shared row pager, the current material's values
// and the list's editing buttons.
#include "dialogs/cnc/CDialogMaterial.h"

#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ScrolledRows.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"

namespace {

using namespace MaterialControl;
using S = CncDialogStringId;

constexpr int kRowTop = 20;
constexpr int kRowHeight = 15;
// Background of a row whose material has kNoValueText as its name, unless the row is selected.
constexpr QColor kPink(255, 192, 192);
constexpr QColor kCurrentBlue(204, 228, 247);
constexpr QColor kWhite(255, 255, 255);
// The fields that ShowRows disables and blanks until it meets the current material among the
// visible rows.
constexpr int kValueFields[] = {kVc, kFz1, kFz3, kFz10};

// The current material's values and process relays: a field left as shown keeps its value
// exactly (not its four shown decimals).
constexpr DialogRow<CNCMaterial> kCurrentRows[] = {
    {{kVc, ControlKind::Edit, {250, 39, 56, 12}}, BindNumber(&CNCMaterial::vc, 4)},
    {{kFz1, ControlKind::Edit, {250, 69, 56, 12}}, BindNumber(&CNCMaterial::fz1, 4)},
    {{kFz3, ControlKind::Edit, {250, 83, 56, 12}}, BindNumber(&CNCMaterial::fz3, 4)},
    {{kFz10, ControlKind::Edit, {250, 97, 56, 12}}, BindNumber(&CNCMaterial::fz10, 4)},
    {{kProcess1, ControlKind::CheckBox, {170, 130, 70, 10}}, Bind(&CNCMaterial::process1)},
    {{kProcess2, ControlKind::CheckBox, {244, 130, 66, 10}}, Bind(&CNCMaterial::process2)},
};

// The table is put together at run time because the material rows are generated. The bound
// controls are taken from kCurrentRows, so each has its id and place in one table only.
std::vector<ControlSpec> MaterialControls() {
    std::vector<ControlSpec> controls = {
        {-1, ControlKind::Label, {7, 6, 24, 9}, S::MaterialColumnNumber},
        {-1, ControlKind::Label, {36, 6, 90, 9}, S::MaterialColumnName},
    };
    for (int row = 0; row < kRows; ++row) {
        // Rows are 15 apart and 13 high: row 0 starts at 20, row 9 at 155 and ends at 168, above
        // the list buttons at 176.
        const int y = kRowTop + row * kRowHeight;
        controls.push_back({kFirstSelector + row, ControlKind::CheckBox, {7, y, 26, 13}});
        controls.push_back({kFirstName + row, ControlKind::ValueEdit, {36, y, 110, 13}});
    }
    const ControlSpec rest[] = {
        {-1, ControlKind::GroupBox, {164, 4, 150, 22}},
        {kCurrentName, ControlKind::Edit, {170, 11, 138, 12}, {}, kControlReadOnly},
        {-1, ControlKind::GroupBox, {164, 30, 150, 26}, S::MaterialCuttingSpeed},
        {-1, ControlKind::Label, {170, 41, 70, 9}, S::MaterialVc},
        kCurrentRows[0].control,
        {-1, ControlKind::GroupBox, {164, 60, 150, 56}, S::MaterialFeedGroup},
        {-1, ControlKind::Label, {170, 71, 76, 9}, S::MaterialCutter1},
        kCurrentRows[1].control,
        {-1, ControlKind::Label, {170, 85, 76, 9}, S::MaterialCutter3},
        kCurrentRows[2].control,
        {-1, ControlKind::Label, {170, 99, 76, 9}, S::MaterialCutter10},
        kCurrentRows[3].control,
        {-1, ControlKind::GroupBox, {164, 120, 150, 48}, S::MaterialProcessDefaults},
        kCurrentRows[4].control,
        kCurrentRows[5].control,
        {kClimb, ControlKind::CheckBox, {170, 148, 70, 10}, S::MaterialClimb},
        {kUpCut, ControlKind::CheckBox, {244, 148, 66, 10}, S::MaterialUpCut},
    };
    controls.insert(controls.end(), std::begin(rest), std::end(rest));
    AddListEditButtons(controls, 176);
    const ControlSpec closing[] = {
        {kDialogOk, ControlKind::OkButton, {196, 196, 56, 14}, AppStringId::DialogOk},
        {kDialogCancel, ControlKind::CancelButton, {258, 196, 56, 14}, AppStringId::DialogCancel},
    };
    controls.insert(controls.end(), std::begin(closing), std::end(closing));
    return controls;
}

// Looks the widgets up in the order of kCurrentRows, the table handed to the binder with them. The
// controls must have been built before.
std::vector<QWidget*> CurrentWidgets(ControlDialog& dialog) {
    std::vector<QWidget*> widgets;
    for (const DialogRow<CNCMaterial>& row : kCurrentRows)
        widgets.push_back(&dialog.Require<QWidget>(row.control.id));
    return widgets;
}

} // namespace

CDialogMaterial::CDialogMaterial(const CNCMaterialList& materials, const CNCConfig& config, QWidget* parent)
    : ControlDialog(parent), list_(materials) {
    const std::vector<ControlSpec> controls = MaterialControls();
    BuildControls(*this, controls);
    current_.emplace(kCurrentRows, CurrentWidgets(*this));
    SetDialogFrame(*this, S::MaterialListTitle, 320, 216);
    // The bar spans the rows exactly: 10 * 15 - 2 = 148 from the first row's top to the last row's
    // bottom. The two callbacks are the same pair that Act puts around a change of the list.
    rows_ = new ScrolledRows(
        *this, kScrollBar, {148, kRowTop, 10, kRows * kRowHeight - 2}, kRows, [this] { ReadRows(); },
        [this] { ShowRows(); });
    // A process the configuration does not use has its box hidden but still bound, so the
    // material's stored relay is carried through unchanged.
    const auto process = [this](int id, bool used, const std::string& name) {
        auto* box = Control<QCheckBox>(id);
        box->setVisible(used);
        box->setText(QStringFromUtf8(name));
    };
    process(kProcess1, config.process1, config.name_process1);
    process(kProcess2, config.process2, config.name_process2);
    // A row's field taking the focus selects its row: the dialog opens with the focus on OK so
    // that opening selects nothing.
    Require<QWidget>(kDialogOk).setFocus();
    // The count comes before ShowRows, which asks the pager for the material index of each row.
    rows_->SetCount(list_.Count());
    ShowRows();

    for (int row = 0; row < kRows; ++row) {
        // A click on the selected row's box unchecks it, and the ShowRows in SelectRow checks it
        // again, so the boxes behave like radio buttons.
        Notifications().On(kFirstSelector + row, ControlNotice::Click, [this, row] { SelectRow(row); });
        Notifications().On(kFirstName + row, ControlNotice::FocusIn, [this, row] { SelectRow(row); });
    }
    // At most one direction: checking one clears the other.
    Notifications().On(kClimb, ControlNotice::Click, [this] {
        // Both boxes may be clear, which ReadRows stores as direction 0; only both checked at once
        // is ruled out.
        if (Require<QCheckBox>(kClimb).isChecked())
            Require<QCheckBox>(kUpCut).setChecked(false);
    });
    Notifications().On(kUpCut, ControlNotice::Click, [this] {
        if (Require<QCheckBox>(kUpCut).isChecked())
            Require<QCheckBox>(kClimb).setChecked(false);
    });
    Notifications().On(kAppend, ControlNotice::Click, [this] { Act(&CNCMaterialList::Append); });
    Notifications().On(kInsert, ControlNotice::Click, [this] { Act(&CNCMaterialList::Insert); });
    Notifications().On(kCopy, ControlNotice::Click, [this] { Act(&CNCMaterialList::LoadCurrent); });
    Notifications().On(kDelete, ControlNotice::Click, [this] { Act(&CNCMaterialList::Delete); });
    Notifications().On(kDown, ControlNotice::Click, [this] { Act(&CNCMaterialList::MoveDown); });
    Notifications().On(kUp, ControlNotice::Click, [this] { Act(&CNCMaterialList::MoveUp); });
}

CDialogMaterial::~CDialogMaterial() = default;

// The rows are read while the pager and the current index still match what is on screen. The
// action may change both the count and the current index, so the pager gets the new count before
// the rows are shown.
void CDialogMaterial::Act(void (CNCMaterialList::*action)()) {
    ReadRows();
    (list_.*action)();
    rows_->SetCount(list_.Count());
    ShowRows();
}

void CDialogMaterial::SelectRow(int row) {
    // Must come before SetCurrent: the value fields still show the old current material, and read
    // afterwards they would be stored into the newly selected one.
    ReadRows();
    list_.SetCurrent(rows_->Pager().IndexOfRow(row));
    ShowRows();
}

void CDialogMaterial::ShowRows() {
    // The fields start out disabled and without a value, and the loop below fills them only when
    // it meets the current material. Scrolled out of view, that material leaves them blank, and
    // ReadRows then does not read them.
    for (const int id : kValueFields) {
        auto* field = Control<QLineEdit>(id);
        field->setEnabled(false);
        field->setText(QStringFromUtf8(kNoValueText));
    }
    for (int row = 0; row < kRows; ++row) {
        // Negative for a row past the end of the list: with 4 materials, rows 4 to 9 are hidden.
        const int32_t index = rows_->Pager().IndexOfRow(row);
        auto* selector = Control<QAbstractButton>(kFirstSelector + row);
        auto* name = Control<CBkEdit>(kFirstName + row);
        selector->setVisible(index >= 0);
        name->setVisible(index >= 0);
        if (index < 0)
            continue;
        const CNCMaterial& material = list_.materials[static_cast<size_t>(index)];
        // Numbers shown count from one: index 0 is M1.
        selector->setText(QStringLiteral("M%1").arg(index + 1));
        name->setText(QStringFromUtf8(material.name));
        const bool current = index == list_.current;
        selector->setChecked(current);
        name->setFrame(!current);
        // The selection colour goes first, so a selected material without a name is blue and not
        // pink.
        name->SetBackgroundColour(current ? kCurrentBlue : material.name == kNoValueText ? kPink : kWhite);
        if (!current)
            continue;
        Require<QLineEdit>(kCurrentName).setText(QStringFromUtf8(material.name));
        // Enabled before current_->Show, because a disabled field is shown without its value.
        for (const int id : kValueFields)
            Require<QWidget>(id).setEnabled(true);
        current_->Show(material);
        auto& climb = Require<QCheckBox>(kClimb);
        auto& upCut = Require<QCheckBox>(kUpCut);
        // 1 checks climb and -1 checks up-cut; any other stored direction leaves both boxes clear.
        climb.setChecked(material.dir == 1);
        upCut.setChecked(material.dir == -1);
        // What the boxes show now is kept, so that ReadRows can tell a changed box from an
        // untouched one.
        climbShown_.Remember(climb, bool{climb.isChecked()});
        upCutShown_.Remember(upCut, bool{upCut.isChecked()});
    }
}

// The counterpart of ShowRows: each visible row gives back its name, and the current one also its
// values, relays and direction. It must run before the list, the page or the current index
// changes.
void CDialogMaterial::ReadRows() {
    for (int row = 0; row < kRows; ++row) {
        const int32_t index = rows_->Pager().IndexOfRow(row);
        // A hidden row holds no material's name, and reading it would overwrite one. isHidden is
        // asked rather than isVisible, which is false for every child until the dialog itself is
        // on screen.
        if (index < 0 || Require<QWidget>(kFirstSelector + row).isHidden())
            continue;
        CNCMaterial& material = list_.materials[static_cast<size_t>(index)];
        material.name = Require<QLineEdit>(kFirstName + row).text().toStdString();
        // The value fields and direction boxes belong to the current material alone; the other
        // rows have only a name to give.
        if (index != list_.current)
            continue;
        // A value typed as something that is no number keeps the material's value.
        material = current_->Read(material);
        // The direction follows the boxes once one of them changed; a stored direction the boxes
        // cannot show stays otherwise.
        const auto& climb = Require<QCheckBox>(kClimb);
        const auto& upCut = Require<QCheckBox>(kUpCut);
        // A stored direction of 2 shows two clear boxes and stays 2 while they are untouched;
        // checking climb makes it 1, checking up-cut -1, and clearing a box that was shown checked
        // makes it 0.
        if (!climbShown_.IsShown(climb) || !upCutShown_.IsShown(upCut))
            material.dir = climb.isChecked() ? 1 : upCut.isChecked() ? -1 : 0;
    }
}

void CDialogMaterial::accept() {
    // What was typed since the last action is only in the widgets; without this read OK would hand
    // back the list without it.
    ReadRows();
    ControlDialog::accept();
}

std::optional<CNCMaterialList> RunMaterialDialog(DialogRunner& runner, const CNCMaterialList& materials,
                                                 const CNCConfig& config, QWidget* parent) {
    CDialogMaterial dialog(materials, config, parent);
    // After Cancel the edits go away with the dialog's copy, and the caller gets no list to store.
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    CNCMaterialList edited = dialog.Materials();
    // The list actions ran on the dialog's copy, editMaterial included, so the given one is put
    // back before the list is returned.
    edited.editMaterial = materials.editMaterial;
    return edited;
}
