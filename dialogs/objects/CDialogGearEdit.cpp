// The spur gear, ring gear and rack property dialogs.
#include "dialogs/objects/CDialogGearEdit.h"

#include <cmath>
#include <vector>

#include <QPushButton>
#include <QRadioButton>

#include "dialogs/objects/CDialogGearProfile.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "platform/DialogRunner.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"

namespace {

// Top of the gear's own controls in dialog units. GearLayout and the constructor both start from
// it, so the buttons stay below the rows.
constexpr int kOwnTop = 110;
// An edit is 12 units high, which leaves a gap of 4 between rows.
constexpr int kRowStep = 16;

// The rows below module and count that the kind shows.
std::vector<std::pair<int, AppStringRef>> KindRows(GearDialogKind kind) {
    // The order of the pairs is the order of the rows on screen, and their number sets the
    // dialog's height through RowCount. The rack leaves the switch and takes the return below it.
    switch (kind) {
    case GearDialogKind::Spur:
        return {{kGearShift, ObjectDialogStringId::ProfileShift},
                {kGearPrecision, ObjectDialogStringId::GearPrecision}};
    case GearDialogKind::Ring:
        return {{kGearShift, ObjectDialogStringId::ProfileShift},
                {kGearPrecision, ObjectDialogStringId::GearPrecision},
                {kGearOuterDiameter, ObjectDialogStringId::RingOuterDiameter}};
    case GearDialogKind::Rack:
        break;
    }
    return {{kGearHeight, ObjectDialogStringId::HeightLabel}};
}

int RowCount(GearDialogKind kind) {
    // The 2 stands for the module and tooth count rows that every kind has: 4 rows for the spur
    // gear, 5 for the ring and 3 for the rack.
    return 2 + static_cast<int>(KindRows(kind).size());
}

ObjectDialogLayout GearLayout(GearDialogKind kind) {
    // The 26 units below the rows hold the reference profile button, which starts 4 lower and is
    // 14 high, and leave 8 free. For a spur gear the buttons stand at 110 + 4 * 16 + 26 = 200 and
    // the dialog is 221 high; for a ring it is 216 and 237, for a rack 184 and 205.
    const int buttonTop = kOwnTop + RowCount(kind) * kRowStep + 26;
    switch (kind) {
    case GearDialogKind::Spur:
        return {kSpurDialogId,  ObjectDialogStringId::SpurPropertiesTitle, 210, buttonTop + 21, {7, 7},
                {93, buttonTop}};
    case GearDialogKind::Ring:
        return {kRingDialogId,  ObjectDialogStringId::RingPropertiesTitle, 210, buttonTop + 21, {7, 7},
                {93, buttonTop}};
    case GearDialogKind::Rack:
        break;
    }
    return {kRackDialogId,  ObjectDialogStringId::RackPropertiesTitle, 210, buttonTop + 21, {7, 7},
            {93, buttonTop}};
}

constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogGearEdit::CDialogGearEdit(GCNCKernova& model, std::unique_ptr<GObject> gear, GearDialogKind kind)
    : CDialogFormEdit(model, std::move(gear), GearLayout(kind), kFillAt), kind_(kind) {
    // Gives the working profile usable values even when there is no object to copy one from.
    GearProfileSetDefaults(profile_, 1.0);
    if (Object() != nullptr)
        profile_ = Gear().Profile();
    std::vector<ControlSpec> controls = {
        {-1, ControlKind::Label, {0, 2, 78, 8}, ObjectDialogStringId::GearModule},
        {kGearModule, ControlKind::Edit, {80, 0, 50, 12}},
        {kGearModuleMm, ControlKind::RadioButton, {132, 1, 30, 10}, ObjectDialogStringId::Millimetres},
        {kGearModuleDp, ControlKind::RadioButton, {164, 1, 30, 10}, ObjectDialogStringId::GearModuleDp},
        {-1, ControlKind::Label, {0, kRowStep + 2, 78, 8}, ObjectDialogStringId::ToothCount},
        {kGearTeeth, ControlKind::Edit, {80, kRowStep, 40, 12}},
    };
    // Starts below the two common rows. After the loop y equals RowCount(kind) * kRowStep, the
    // same sum GearLayout works with.
    int y = 2 * kRowStep;
    for (const auto& [id, label] : KindRows(kind)) {
        controls.push_back({-1, ControlKind::Label, {0, y + 2, 78, 8}, label});
        controls.push_back({id, ControlKind::Edit, {80, y, 50, 12}});
        y += kRowStep;
    }
    controls.push_back({kGearReferenceProfile,
                        ControlKind::Button,
                        {80, y + 4, 100, 14},
                        ObjectDialogStringId::ReferenceProfileButton});
    // The controls above are declared from 0, 0 and moved to their place here, so a row keeps its
    // numbers when the block moves.
    BuildAt(controls, {14, kOwnTop});
    // Enter in a field stays OK's, also after the button had the focus.
    Require<QPushButton>(kGearReferenceProfile).setAutoDefault(false);
    Notifications().On(kGearReferenceProfile, ControlNotice::Click, [this] { OnReferenceProfile(); });
}

CDialogGearEdit::~CDialogGearEdit() = default;

// Must not be called without an object. The cast relies on the caller having passed a gear, which
// the Make functions below check by type.
GGear& CDialogGearEdit::Gear() const {
    return static_cast<GGear&>(*Object());
}

bool CDialogGearEdit::DpSelected() const {
    return Require<QRadioButton>(kGearModuleDp).isChecked();
}

void CDialogGearEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // Remembers the unit the module is shown in, so that OnOk can tell a switched unit from one
    // left alone.
    shownDp_ = profile_.dp;
    ShowNumber(kGearModule, GearModuleShown(profile_));
    ShowNumber(kGearTeeth, Gear().ToothCount(), 0);
    // A rack has neither of these two fields, because KindRows gives it the height alone.
    if (kind_ != GearDialogKind::Rack) {
        ShowNumber(kGearShift, profile_.x);
        ShowNumber(kGearPrecision, profile_.tol);
    }
    // The object keeps a radius and the field shows a diameter: a rim radius of 30 appears as 60,
    // and OnOk halves it again.
    if (kind_ == GearDialogKind::Ring)
        ShowNumber(kGearOuterDiameter, 2.0 * static_cast<GRing&>(Gear()).RimRadius());
    if (kind_ == GearDialogKind::Rack)
        ShowNumber(kGearHeight, static_cast<GRack&>(Gear()).Height());
    Require<QRadioButton>(profile_.dp ? kGearModuleDp : kGearModuleMm).setChecked(true);
}

void CDialogGearEdit::accept() {
    if (Object() != nullptr) {
        const std::optional<double> number = Reading(kGearModule);
        // A text that is no number gives no reading and passes this test; the base accept refuses
        // it with its own message. The unit matters here because the same number is judged as
        // millimetres or as a diametral pitch.
        if (number && !GearModuleFromField(*number, DpSelected())) {
            RefuseNumber(kGearModule, ObjectDialogStringId::GearModuleRefused, GearModuleShown(profile_));
            return;
        }
    }
    CDialogFormEdit::accept();
}

// Works on the working profile alone, so the gear itself stays as it is until OnOk, and Cancel in
// either dialog drops the change.
void CDialogGearEdit::OnReferenceProfile() {
    CDialogGearProfile dialog(profile_, MessageSink(), this);
    if (RequiredRunner().Run(dialog) != QDialog::Accepted)
        return;
    GearProfile chosen = dialog.Profile();
    // The profile dialog returns its fields as typed after OK, so they have to be limited before
    // they enter the working profile.
    GearProfileClamp(chosen);
    GearProfileAssign(profile_, chosen);
}

void CDialogGearEdit::OnOk() {
    const GearProfile& stored = Gear().Profile();
    // Starting from the working profile carries over what the reference profile dialog changed;
    // the fields of this dialog are then laid on top.
    GearProfile edited = profile_;
    edited.dp = DpSelected();
    // A module field and a unit the user left alone keep the module exactly.
    const double shownModule = GearModuleShown(profile_);
    const double number = Number(kGearModule);
    // Converting a shown number back could alter the module slightly, so it is done only after a
    // change. Switching the unit alone counts as one: a field showing 2 in millimetres is then
    // read as a diametral pitch of 2. The fallback to the old module is not expected to be used,
    // since accept has refused such numbers.
    if (number != shownModule || edited.dp != shownDp_)
        edited.m = GearModuleFromField(number, edited.dp).value_or(profile_.m);
    const int32_t count = CountFromField(Number(kGearTeeth), Gear().ToothCount());
    bool changed = count != Gear().ToothCount();
    if (kind_ != GearDialogKind::Rack) {
        edited.x = Number(kGearShift);
        edited.tol = Number(kGearPrecision);
    }
    double ownValue = 0.0;
    if (kind_ == GearDialogKind::Ring) {
        // The sign is dropped, so a typed -60 gives a rim radius of 30 just as 60 does.
        ownValue = std::fabs(Number(kGearOuterDiameter) / 2.0);
        changed = changed || GeoDiffersAtDigits(4, ownValue, static_cast<GRing&>(Gear()).RimRadius());
    }
    if (kind_ == GearDialogKind::Rack) {
        ownValue = std::fabs(Number(kGearHeight));
        changed = changed || GeoDiffersAtDigits(4, ownValue, static_cast<GRack&>(Gear()).Height());
    }
    // Compares with the gear's stored profile and not with profile_, which may already hold
    // changes from the reference profile dialog.
    changed = changed || GearProfileDiffers(edited, stored);
    // WriteCommon runs even when no gear value changed, because it also writes the attributes and
    // the fill. It returns false when the gear's own values need no writing.
    if (!WriteCommon(changed))
        return;
    // The kind decides the cast, so it must match the object's real type. The value passed last is
    // the rim radius for a ring and the height for a rack.
    switch (kind_) {
    case GearDialogKind::Spur:
        static_cast<GSpur&>(Gear()).SetParameters(count, edited);
        break;
    case GearDialogKind::Ring:
        static_cast<GRing&>(Gear()).SetParameters(count, edited, ownValue);
        break;
    case GearDialogKind::Rack:
        static_cast<GRack&>(Gear()).SetParameters(count, edited, ownValue);
        break;
    }
}

std::unique_ptr<ObjectEditDialog> MakeSpurDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // Pairs the dialog class with the type it is tested for, which is what makes the casts by kind
    // in CDialogGearEdit valid. An object of another type gives null.
    return MakeFormDialog<CDialogSpurEdit, GSpur>(model, std::move(object));
}

std::unique_ptr<ObjectEditDialog> MakeRingDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogRingEdit, GRing>(model, std::move(object));
}

std::unique_ptr<ObjectEditDialog> MakeRackDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogRackEdit, GRack>(model, std::move(object));
}
