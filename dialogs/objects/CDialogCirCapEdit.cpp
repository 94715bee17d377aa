// The circular cap property dialog.
#include "dialogs/objects/CDialogCirCapEdit.h"

#include <array>
#include <numbers>

#include <QLineEdit>
#include <QRadioButton>
#include <QString>

#include "app/DimensionField.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GCirCap.h"

namespace {

// Positions are relative to the frame's corner. BuildAt places that corner at (7, 110), so the
// length field at (97, 14) lands at (104, 124), and the frame's lower edge at 190 stays above the
// buttons at 196.
constexpr std::array kCapControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 80}, ObjectDialogStringId::DimensionsFrame},
    ControlSpec{-1, ControlKind::Label, {7, 16, 46, 8}, ObjectDialogStringId::ChordCaption},
    ControlSpec{-1, ControlKind::Label, {55, 16, 40, 8}, ObjectDialogStringId::LengthLabel},
    ControlSpec{kCapLength, ControlKind::ValueEdit, {97, 14, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {55, 32, 40, 8}, ObjectDialogStringId::AngleLabel},
    ControlSpec{kCapAngle, ControlKind::ValueEdit, {97, 30, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {169, 32, 8, 8}, ObjectDialogStringId::DegreeSign},
    // The two radio buttons next to each other in the table: one group.
    ControlSpec{kCapByRadius, ControlKind::RadioButton, {7, 47, 46, 10}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{kCapByHeight, ControlKind::RadioButton, {7, 63, 46, 10}, ObjectDialogStringId::HeightLabel},
    ControlSpec{kCapRadius, ControlKind::ValueEdit, {97, 46, 70, 12}},
    ControlSpec{kCapHeight, ControlKind::ValueEdit, {97, 62, 70, 12}},
};

constexpr ObjectDialogLayout kCapLayout{
    kCirCapDialogId, ObjectDialogStringId::CirCapPropertiesTitle, 210, 216, QPoint(7, 7), QPoint(93, 196)};
constexpr QPoint kFillAt(7, 91);

// The angle field shows degrees while CapOpening holds radians: InitDialog multiplies by this,
// OnOk divides, so a quarter turn shows as 90.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

} // namespace

CDialogCirCapEdit::CDialogCirCapEdit(GCNCKernova& model, std::unique_ptr<GCirCap> cap)
    : CDialogFormEdit(model, std::move(cap), kCapLayout, kFillAt) {
    BuildAt(kCapControls, {7, 110});
    // The angle is not watched: it only turns the chord, and neither radius nor height depends on
    // it.
    for (const int id : {kCapLength, kCapRadius, kCapHeight})
        Notifications().On(id, ControlNotice::Change, [this] { Recompute(); });
    for (const int id : {kCapByRadius, kCapByHeight})
        Notifications().On(id, ControlNotice::Click, [this] { EnableByChoice(); });
}

CDialogCirCapEdit::~CDialogCirCapEdit() = default;

GCirCap& CDialogCirCapEdit::Cap() const {
    return static_cast<GCirCap&>(*Object());
}

void CDialogCirCapEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // Filling the fields one by one must not start Recompute, which would work on a half-filled
    // set.
    const NotificationBlock quiet(Notifications());
    // Stays as it was at opening: OnOk measures changes against it and builds the new points from
    // it, and Recompute passes its height on.
    opening_ = CapOpeningOf(Cap().GetPoints());
    ShowNumber(kCapLength, opening_.length);
    ShowNumber(kCapAngle, opening_.angle * kDegreesPerRadian);
    ShowNumber(kCapRadius, opening_.radius);
    ShowNumber(kCapHeight, opening_.height);
    Require<QRadioButton>(kCapByRadius).setChecked(true);
    EnableByChoice();
    // Taken once all fields are filled, so accept has a complete set to return to even before the
    // first edit.
    good_ = Shown();
}

CDialogCirCapEdit::Texts CDialogCirCapEdit::Shown() const {
    return {Require<QLineEdit>(kCapLength).text(), Require<QLineEdit>(kCapRadius).text(),
            Require<QLineEdit>(kCapHeight).text()};
}

void CDialogCirCapEdit::accept() {
    if (Object() != nullptr) {
        const bool byRadius = Require<QRadioButton>(kCapByRadius).isChecked();
        const int following = byRadius ? kCapHeight : kCapRadius;
        // The following field reads as no number when the typed values give no cap. Length 10 with
        // radius 4 is such a case, since a circle of radius 4 has no chord longer than 8.
        if (!Reading(following)) {
            const QString typed = Require<QLineEdit>(following).text();
            const QString kept = byRadius ? good_.radius : good_.height;
            ReportRefusedEntry(MessageSink(), typed.toStdString(), kept.toStdString());
            // A copy is needed: each setText below can run Recompute, which may write a new good_
            // from a mixture of restored and refused texts.
            const Texts good = good_;
            Require<QLineEdit>(kCapLength).setText(good.length);
            Require<QLineEdit>(kCapRadius).setText(good.radius);
            Require<QLineEdit>(kCapHeight).setText(good.height);
            // The focus goes to the field that takes typing; the following one is disabled.
            Require<QLineEdit>(byRadius ? kCapRadius : kCapHeight).setFocus();
            return;
        }
    }
    CDialogFormEdit::accept();
}

void CDialogCirCapEdit::EnableByChoice() {
    Require<QLineEdit>(kCapRadius).setEnabled(Require<QRadioButton>(kCapByRadius).isChecked());
    Require<QLineEdit>(kCapHeight).setEnabled(Require<QRadioButton>(kCapByHeight).isChecked());
}

void CDialogCirCapEdit::Recompute() {
    // Without the block, writing the following field would notify Recompute again from within
    // itself.
    const NotificationBlock quiet(Notifications());
    const std::optional<double> length = Reading(kCapLength);
    if (Require<QRadioButton>(kCapByRadius).isChecked()) {
        const std::optional<double> radius = Reading(kCapRadius);
        // Chord and radius alone do not settle the height: a chord of 8 and a radius of 5 fit caps
        // of height 2 and 8. The opening height is therefore passed along.
        const std::optional<double> height =
            length && radius ? CapHeightFromRadius(*length, *radius, opening_.height) : std::nullopt;
        if (height) {
            ShowNumber(kCapHeight, *height);
            // Recorded only after the height is shown, so the three texts belong together. An
            // impossible entry leaves the last good set alone.
            good_ = Shown();
        } else {
            ShowNoValue(kCapHeight);
        }
        return;
    }
    // While the height is typed, an impossible entry marks the radius, never the field typed in.
    const std::optional<double> height = Reading(kCapHeight);
    // Here the result is unique: length 8 and height 2 give radius 5.
    const std::optional<double> radius =
        length && height ? CapRadiusFromHeight(*length, *height) : std::nullopt;
    if (radius) {
        ShowNumber(kCapRadius, *radius);
        good_ = Shown();
    } else {
        ShowNoValue(kCapRadius);
    }
}

void CDialogCirCapEdit::OnOk() {
    const double length = Number(kCapLength);
    const double angle = Number(kCapAngle) / kDegreesPerRadian;
    const double radius = Number(kCapRadius);
    const double height = Number(kCapHeight);
    const double tiny = 0.01 * gTolerance;
    // A chord or radius under a hundredth of the tolerance gives no usable arc, so nothing is
    // written, the attributes included.
    if (GeoAbsBelow(radius, tiny) || GeoAbsBelow(length, tiny))
        return;
    const bool valuesChanged =
        GeoDiffersBy(length, opening_.length, tiny) || GeoDiffersBy(angle, opening_.angle, tiny) ||
        GeoDiffersBy(radius, opening_.radius, tiny) || GeoDiffersBy(height, opening_.height, tiny);
    if (!WriteCommon(valuesChanged))
        return;
    // The radius is not passed, because chord length and height already fix the arc; when the
    // radius was typed, Recompute has put the matching height into its field.
    Cap().SetPoints(CapPointsOf(opening_, length, angle, height));
}

std::unique_ptr<ObjectEditDialog> MakeCirCapDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogCirCapEdit, GCirCap>(model, std::move(object));
}
