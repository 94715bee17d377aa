// The group property dialog.
#include "dialogs/objects/CDialogGroupEdit.h"

#include <array>

#include <QCheckBox>
#include <QLabel>

#include "app/NumberFormat.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCKernova.h"
#include "dialogs/objects/GroupEditValues.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GGroup.h"

namespace {

using Row = DialogRow<GroupFields>;

// Lets the user edit a group's fill, its rigid and form flags, and shows counts taken from the
// group. Opening the dialog loads a GroupEditValues snapshot into the boxes, and the Form Finder
// box then decides whether the contour counts are visible. Confirming takes a fresh snapshot, lays
// the edited values over it and writes to the group only when something differs. The group itself
// is held by the base class as a plain object and is reached through one cast helper.
constexpr std::array kGroupRows = {
    Row{{kGroupRigid, ControlKind::CheckBox, {7, 110, 60, 10}, ObjectDialogStringId::GroupRigid},
        Bind(&GroupFields::rigid)},
    Row{{kGroupFormFinder, ControlKind::CheckBox, {73, 110, 80, 10}, ObjectDialogStringId::GroupFormFinder},
        Bind(&GroupFields::form)},
    Row{{-1, ControlKind::Label, {7, 126, 80, 8}, ObjectDialogStringId::GroupObjectCount}},
    Row{{kGroupMemberCount, ControlKind::Label, {88, 126, 30, 8}}},
    Row{{kGroupPathHeading, ControlKind::Label, {7, 140, 72, 8}, ObjectDialogStringId::GroupPathCount}},
    Row{{kGroupOpenLabel, ControlKind::Label, {80, 140, 30, 8}, ObjectDialogStringId::GroupOpenPaths}},
    Row{{kGroupOpenCount, ControlKind::Label, {110, 140, 20, 8}}},
    Row{{kGroupClosedLabel, ControlKind::Label, {132, 140, 44, 8}, ObjectDialogStringId::GroupClosedPaths}},
    Row{{kGroupClosedCount, ControlKind::Label, {176, 140, 20, 8}}},
};

// These labels appear and vanish together with the Form Finder box. The member count is not in the
// list, so it stays visible in every state of the dialog.
constexpr std::array kStatisticsLabels = {kGroupPathHeading, kGroupOpenLabel, kGroupOpenCount,
                                          kGroupClosedLabel, kGroupClosedCount};

// The attribute block, the fill row, the group's own rows, and OK and Cancel at the bottom right.
constexpr ObjectDialogLayout kGroupLayout{
    kGroupDialogId, ObjectDialogStringId::GroupPropertiesTitle, 210, 176, QPoint(7, 7), QPoint(93, 156)};
constexpr QPoint kGroupFillAt(7, 91);

void ShowCount(QLabel& label, int count) {
    label.setText(QStringFromUtf8(FormatNumber(0, count)));
}

} // namespace

CDialogGroupEdit::CDialogGroupEdit(GCNCKernova& model, std::unique_ptr<GGroup> group)
    : CDialogLoopEdit(model, std::move(group), kGroupLayout, kGroupFillAt), fields_(*this, kGroupRows) {
    Notifications().On(kGroupFormFinder, ControlNotice::Click, [this] { OnFormFinderClicked(); });
}

CDialogGroupEdit::~CDialogGroupEdit() = default;

// The cast needs no run-time check because the constructor accepts nothing but a GGroup. It
// dereferences the object, so code that may run without one has to test Object() first.
GGroup& CDialogGroupEdit::Group() const {
    return static_cast<GGroup&>(*Object());
}

void CDialogGroupEdit::InitDialog() {
    CDialogLoopEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // The snapshot decides which of two dialogs the user sees: one with editable flags and
    // statistics, or one with the member count alone.
    const GroupEditValues own = GroupEditValuesOf(Group());
    if (own.flagsEditable) {
        fields_.Show({own.rigid, own.form});
        // Run once by hand so that the labels and counts match the box just filled, before the
        // user has clicked anything.
        OnFormFinderClicked();
    } else {
        // What generates the group fixes both flags: the boxes are neither shown nor read.
        fields_.Show({true, true});
        Require<QCheckBox>(kGroupRigid).hide();
        Require<QCheckBox>(kGroupFormFinder).hide();
        for (const int id : kStatisticsLabels)
            Require<QLabel>(id).hide();
    }
    // Done after both branches, since the member count is shown for generated groups too.
    ShowCount(Require<QLabel>(kGroupMemberCount), Group().ChildCount());
}

void CDialogGroupEdit::OnFormFinderClicked() {
    const bool checked = Require<QCheckBox>(kGroupFormFinder).isChecked();
    for (const int id : kStatisticsLabels)
        Require<QLabel>(id).setVisible(checked);
    if (!checked || Object() == nullptr)
        return;
    // Counted anew each time the box is ticked, and skipped while it is off because the labels are
    // hidden then.
    const GroupChainCounts counts = GroupChainCountsOf(Group());
    ShowCount(Require<QLabel>(kGroupOpenCount), counts.openChains);
    ShowCount(Require<QLabel>(kGroupClosedCount), counts.closedContours);
}

void CDialogGroupEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // Starting from the group's present values keeps both flags as they are when they are not
    // editable; the hidden boxes hold placeholder ticks that must not reach the group.
    GroupEditValues values = GroupEditValuesOf(Group());
    values.fill = EditedFill();
    if (values.flagsEditable) {
        const GroupFields read = fields_.Read();
        values.rigid = read.rigid;
        values.form = read.form;
    }
    // Both comparisons need the group in its old state, so they come before the first write. When
    // nothing differs, the group is left alone and SetChanged is not called.
    if (!AttributesChanged(after) && !GroupEditValuesDiffer(Group(), values))
        return;
    ObjectAttributesApply(Group(), after);
    ApplyGroupEditValues(Group(), values, &Model());
    SetChanged();
}

// The type is tested while the pointer still owns the object. On a mismatch the object is
// therefore destroyed with the parameter, and only a real group is released to the dialog.
std::unique_ptr<ObjectEditDialog> MakeGroupDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GGroup*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogGroupEdit>(
        model, std::unique_ptr<GGroup>(static_cast<GGroup*>(object.release())));
}
