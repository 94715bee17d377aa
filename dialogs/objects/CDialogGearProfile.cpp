// The reference profile dialog of the gear dialogs.
#include "dialogs/objects/CDialogGearProfile.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <QLineEdit>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/GGDIDevice.h"
#include "app/NumberFormat.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "dialogs/objects/ShapePreview.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GTextFormat.h"
#include "platform/ControlNotifications.h"
#include "shapes/GRack.h"

namespace {

// The profile keeps its flank angle in radians and the field shows degrees: dividing by this
// factor goes to the field, multiplying goes back.
constexpr double kDegree = std::numbers::pi / 180.0;

struct ProfileField {
    int id;
    AppStringRef label;
    int decimals;
};

// Drives the layout, the showing and the reading, so a new entry gets its row and its leave
// handler by itself. It also needs a case in ShowProfile and an assignment in ReadFields.
constexpr std::array kFields = {
    ProfileField{kProfileAngle, ObjectDialogStringId::ProfileFlankAngle, 1},
    ProfileField{kProfileBacklash, ObjectDialogStringId::ProfileBacklash, 3},
    ProfileField{kProfileClearance, ObjectDialogStringId::ProfileClearance, 3},
    ProfileField{kProfileRootRadius, ObjectDialogStringId::ProfileRootRadius, 3},
    ProfileField{kProfileTipRadius, ObjectDialogStringId::ProfileTipRadius, 3},
    ProfileField{kProfileTipRelief, ObjectDialogStringId::ProfileTipRelief, 3},
};

constexpr int kWidth = 300;
constexpr int kHeight = 150;

// The rack of the sketch: two teeth of the profile, its height as a rack of 2.5 m is built.
std::unique_ptr<GRack> PreviewRack(const GearProfile& profile) {
    // The height is the y at which DrawProfileSketch puts the datum line, so sketch and rack must
    // keep the same factor of 2.5.
    return std::make_unique<GRack>(profile, 2, GeoAxesInitIdentity(), "", 2.5 * profile.m);
}

void DrawProfileSketch(GGDIDevice& device, const GearProfile& profile) {
    const double m = profile.m;
    // Written as a negation so that a module that is not a number is turned away together with
    // zero and negative ones. The sketch then stays empty.
    if (!(m > 0.0) || !std::isfinite(m))
        return;
    device.FitBox(GearPreviewBox(m));
    // Two teeth at a pitch of pi times the module: a module of 2 gives a width of about 12.57.
    const double width = 2.0 * std::numbers::pi * m;
    GPen pen;
    pen.SetColourStyle(GColour(0, 0, 0, 0xFF), 3, 2);
    // The device's own pen is kept so that it can be put back before the rack is drawn.
    const GPen before = device.SwapPen(pen);
    // The root and tip lines of the basic rack, dotted, and its datum line, dash-dotted.
    device.DrawSegment(GeoSegMakeLineXY(0, 1.5 * m, width, 1.5 * m));
    // The two dotted lines lie one module to either side of the datum line: for a module of 2 they
    // are at 3 and 7, with the datum at 5.
    device.DrawSegment(GeoSegMakeLineXY(0, 3.5 * m, width, 3.5 * m));
    pen.SetLineType(4);
    device.SwapPen(pen);
    device.DrawSegment(GeoSegMakeLineXY(0, 2.5 * m, width, 2.5 * m));
    device.SwapPen(before);
    const std::unique_ptr<GRack> rack = PreviewRack(profile);
    rack->SetLayer(0);
    rack->Draw(device);
}

} // namespace

// Members are initialised in the order they are declared, so sink_ copies the sink before fields_
// takes it over. Declaring fields_ first would leave sink_ copying a sink already moved from.
CDialogGearProfile::CDialogGearProfile(const GearProfile& profile, FieldMessageSink sink, QWidget* parent)
    : ControlDialog(parent), profile_(profile), sink_(sink), fields_(*this, std::move(sink)) {
    setWindowTitle(QString::fromUtf8(AppText(ObjectDialogStringId::GearProfileTitle)));
    SetSizeInDialogUnits(kWidth, kHeight);
    int y = 9;
    std::vector<ControlSpec> controls;
    for (const ProfileField& field : kFields) {
        controls.push_back({-1, ControlKind::Label, {7, y + 2, 86, 8}, field.label});
        controls.push_back({field.id, ControlKind::Edit, {95, y, 50, 12}});
        y += 16;
    }
    // A plain button, not one that closes by itself: its click goes to OnConfirm, which can keep
    // the dialog open when a field is refused.
    controls.push_back({kProfileOk, ControlKind::Button, {7, kHeight - 21, 60, 14}, AppStringId::DialogOk});
    controls.push_back(
        {kDialogCancel, ControlKind::CancelButton, {79, kHeight - 21, 60, 14}, AppStringId::DialogCancel});
    // Its left edge is the dialog's width, so it lies just beyond the right border: out of sight
    // but still able to act as the default button.
    controls.push_back(
        {kProfileApply, ControlKind::Button, {kWidth, 0, 50, 14}, ObjectDialogStringId::ProfileApply});
    BuildControls(*this, controls);
    // The sketch reads profile_ each time it is painted, so a changed profile needs no more than
    // an update of the preview.
    preview_ =
        AddControl(kProfilePreview,
                   new ShapePreview([this](GGDIDevice& device) { DrawProfileSketch(device, profile_); }),
                   QRect(150, 9, kWidth - 157, kHeight - 37));
    // Only the hidden button is a default button, so Enter in a field applies and stays.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and a focused one
        // would take Enter in place of the hidden button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    Require<QPushButton>(kProfileApply).setDefault(true);
    // The fields are filled before the handlers below are connected, so showing the first values
    // cannot set off ApplyFields.
    ShowProfile();
    for (const ProfileField& field : kFields)
        Notifications().On(field.id, ControlNotice::FocusOut, [this] { ApplyFields(); });
    Notifications().On(kProfileApply, ControlNotice::Click, [this] { ApplyFields(); });
    Notifications().On(kProfileOk, ControlNotice::Click, [this] { OnConfirm(); });
}

CDialogGearProfile::~CDialogGearProfile() {
    // A dialog destroyed while shown still has a focused field, which would lose its focus only
    // when the base class destroys it, after this part of the dialog is gone. It loses it here,
    // unheard, so that no field's handler runs on a half-destroyed dialog.
    const NotificationBlock quiet(Notifications());
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

double CDialogGearProfile::PreviewRackHeight() const {
    // Builds a fresh rack from the current profile and returns the height the rack itself reports.
    return PreviewRack(profile_)->Height();
}

void CDialogGearProfile::ShowProfile() {
    for (const ProfileField& field : kFields) {
        double value = 0.0;
        switch (field.id) {
        case kProfileAngle:
            value = profile_.a / kDegree;
            break;
        case kProfileBacklash:
            value = profile_.f;
            break;
        case kProfileClearance:
            value = profile_.c;
            break;
        case kProfileRootRadius:
            value = profile_.r;
            break;
        case kProfileTipRadius:
            value = profile_.rk;
            break;
        // Tip relief is the default case, so a field added to kFields without a case of its own
        // would show the tip relief.
        default:
            value = profile_.k;
            break;
        }
        fields_.Show(field.id, value, field.decimals);
    }
}

// Checks everything before it writes anything: each return of false comes before the first
// assignment, so a refused entry leaves profile_ as it was.
bool CDialogGearProfile::ReadFields() {
    for (const ProfileField& field : kFields) {
        if (!fields_.Accept(field.id))
            return false;
    }
    const auto value = [this](int id) { return fields_.Reading(id).value_or(0.0); };
    // The rack's flanks need a slope: an angle of 0 or 90 degrees or beyond has no rack.
    const double angle = value(kProfileAngle);
    // Both limits are excluded, and the negated form also refuses an angle that is not a number.
    if (!(angle > 0.0 && angle < 90.0)) {
        const std::string kept = FormatNumber(1, profile_.a / kDegree);
        sink_(static_cast<int32_t>(ObjectDialogStringId::ProfileAngleRefused),
              FormatText(std::string(AppText(ObjectDialogStringId::ProfileAngleRefused)).c_str(),
                         kept.c_str()));
        // The profile still holds the last accepted angle, so it is shown again with the single
        // decimal used in the message, and the focus returns to the field.
        fields_.Show(kProfileAngle, profile_.a / kDegree, 1);
        Require<QLineEdit>(kProfileAngle).setFocus();
        return false;
    }
    profile_.a = value(kProfileAngle) * kDegree;
    profile_.f = value(kProfileBacklash);
    profile_.c = value(kProfileClearance);
    profile_.r = value(kProfileRootRadius);
    profile_.rk = value(kProfileTipRadius);
    profile_.k = value(kProfileTipRelief);
    return true;
}

bool CDialogGearProfile::ApplyFields() {
    if (!ReadFields())
        return false;
    // Limiting comes before showing, so the fields and the sketch both present the limited values
    // and not the typed ones.
    GearProfileClamp(profile_);
    ShowProfile();
    preview_->update();
    return true;
}

void CDialogGearProfile::OnConfirm() {
    // Does not limit the values; the gear dialog does that in OnReferenceProfile. A refused field
    // keeps the dialog open.
    if (ReadFields())
        accept();
}
