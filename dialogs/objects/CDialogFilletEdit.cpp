// The fillet property dialog.
#include "dialogs/objects/CDialogFilletEdit.h"

#include <cmath>
#include <variant>

#include <QCheckBox>
#include <QLineEdit>

#include "app/DialogBinder.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GOpFillet.h"

namespace {

// The dialog's own rows are placed relative to this line and move together with it.
constexpr int kTop = kOperatorOwnTop;

// Ties one radius to its check box and its value field, so the methods can loop over the three
// instead of repeating themselves.
struct RadiusControls {
    FilletRadius radius;
    int check;
    int field;
};
// The order has to match the values of FilletRadius, because ControlsOf uses the enum value as an
// index into this table.
constexpr std::array<RadiusControls, 3> kRadii = {{
    {FilletRadius::Convex, kFilletConvexCheck, kFilletConvexField},
    {FilletRadius::Concave, kFilletConcaveCheck, kFilletConcaveField},
    {FilletRadius::Individual, kFilletIndividualCheck, kFilletIndividualField},
}};

// The rows are 14 units apart, with each field 2 units above its check box. The group box is 58
// high, the same figure that kFilletLayout is given below; a fourth row would change both.
constexpr ControlSpec kRadiusControls[] = {
    {-1, ControlKind::GroupBox, {7, kTop, 196, 58}, ObjectDialogStringId::FilletRadii},
    {kFilletConvexCheck, ControlKind::CheckBox, {14, kTop + 14, 80, 10}, ObjectDialogStringId::FilletConvex},
    {kFilletConvexField, ControlKind::ValueEdit, {118, kTop + 12, 70, 12}},
    {kFilletConcaveCheck,
     ControlKind::CheckBox,
     {14, kTop + 28, 80, 10},
     ObjectDialogStringId::FilletConcave},
    {kFilletConcaveField, ControlKind::ValueEdit, {118, kTop + 26, 70, 12}},
    {kFilletIndividualCheck,
     ControlKind::CheckBox,
     {14, kTop + 42, 80, 10},
     ObjectDialogStringId::FilletIndividual},
    {kFilletIndividualField, ControlKind::ValueEdit, {118, kTop + 40, 70, 12}},
};

constexpr ObjectDialogLayout kFilletLayout =
    OperatorDialogLayout(kFilletDialogId, ObjectDialogStringId::FilletPropertiesTitle, 58);

// The radii are shown with three decimals.
constexpr int kRadiusDecimals = 3;

// A radius field takes any number (its magnitude is the radius); emptied or "- ? -" it is no
// radius, which the choice takes as such.
FieldRule RadiusRule() {
    // AcceptEntries and FieldValue both use this rule, so a text is judged when OK is pressed just
    // as it is when its value is read.
    FieldRule rule;
    rule.decimals = kRadiusDecimals;
    rule.mayBeUnset = true;
    return rule;
}

const RadiusControls& ControlsOf(FilletRadius radius) {
    return kRadii[static_cast<std::size_t>(radius)];
}

} // namespace

// The controls are built here because InitDialog already looks them up by id.
CDialogFilletEdit::CDialogFilletEdit(GCNCKernova& model, std::unique_ptr<GOpFillet> fillet)
    : CDialogOperatorEdit(model, std::move(fillet), kFilletLayout) {
    BuildControls(*this, kRadiusControls);
}

CDialogFilletEdit::~CDialogFilletEdit() = default;

GOpFillet& CDialogFilletEdit::Fillet() const {
    return static_cast<GOpFillet&>(*Object());
}

// choice_ is empty until this method fills it, and the methods for showing and reading the fields
// dereference it. It is therefore set before the first ShowField, and stays empty when there is no
// object.
void CDialogFilletEdit::InitDialog() {
    CDialogOperatorEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GOpFillet& fillet = Fillet();
    choice_.emplace(fillet.RadiusConvex(), fillet.RadiusConcave(), fillet.RadiusIndividual());
    for (const RadiusControls& controls : kRadii) {
        Require<QCheckBox>(controls.check).setChecked(choice_->Checked(controls.radius));
        ShowField(controls.radius);
        // The radius is captured by value, so each handler keeps the one it was registered for.
        Notifications().On(controls.check, ControlNotice::Click,
                           [this, radius = controls.radius] { OnBoxClicked(radius); });
    }
}

void CDialogFilletEdit::ShowField(FilletRadius radius) {
    auto& edit = Require<QLineEdit>(ControlsOf(radius).field);
    // Enabled first: a disabled field shows "- ? -" whatever it remembers.
    edit.setEnabled(choice_->Enabled(radius));
    LineEditField field(edit);
    WriteDoubleOrUndefined(&field, kRadiusDecimals, choice_->Remembered(radius));
    // Stores the exact radius beside the text on display. A radius of 2.34567 shows as 2.346, and
    // while that text stands FieldValue still returns 2.34567.
    shown_[static_cast<std::size_t>(radius)].Remember(edit, choice_->Remembered(radius));
}

// choice_ decides what a click means. It gets the new state of the box and a callback to read
// fields, and reports which fields must be shown again. All three boxes are set afterwards, since
// one click can switch the others. A field that is not reported keeps its text.
void CDialogFilletEdit::OnBoxClicked(FilletRadius radius) {
    const bool checked = Require<QCheckBox>(ControlsOf(radius).check).isChecked();
    const std::array<bool, 3> shownAgain =
        choice_->Click(radius, checked, [this](FilletRadius read) { return FieldValue(read); });
    for (const RadiusControls& controls : kRadii) {
        Require<QCheckBox>(controls.check).setChecked(choice_->Checked(controls.radius));
        if (shownAgain[static_cast<std::size_t>(controls.radius)])
            ShowField(controls.radius);
    }
}

std::optional<double> CDialogFilletEdit::FieldValue(FilletRadius radius) const {
    const auto& edit = Require<QLineEdit>(ControlsOf(radius).field);
    const std::string text = edit.text().toStdString();
    // For an untouched field the remembered radius alone is not enough: a disabled field shows "-
    // ? -" while a positive radius may still be remembered, so the text is tested as well.
    if (shown_[static_cast<std::size_t>(radius)].IsShown(edit)) {
        const double remembered = choice_->Remembered(radius);
        return IsNoValueText(text) || remembered <= 0.0 ? std::nullopt : std::optional<double>(remembered);
    }
    // A typed text counts only if it reads as a set number. "-2.5" gives 2.5, and "abc" gives
    // nothing.
    const TypedNumber typed = ReadTypedNumber(text, MemberKind::Double, RadiusRule(), FieldUnit::None);
    if (typed.status != TypedNumber::Status::Taken || !IsValueSet(std::get<double>(typed.value)))
        return std::nullopt;
    return std::fabs(std::get<double>(typed.value));
}

// No value becomes -1, and Stored also turns a non-positive radius into -1, so a typed 0 means not
// in use.
double CDialogFilletEdit::RadiusRead(FilletRadius radius) const {
    return FilletRadiiChoice::Stored(FieldValue(radius).value_or(-1.0));
}

// Stops at the first refused field, so one message appears at a time. Fields still showing what
// they were given are skipped and not parsed again.
bool CDialogFilletEdit::AcceptEntries() {
    for (const RadiusControls& controls : kRadii) {
        auto& edit = Require<QLineEdit>(controls.field);
        const ShownField& shown = shown_[static_cast<std::size_t>(controls.radius)];
        if (!shown.IsShown(edit) && !AcceptTypedControl(edit, MemberKind::Double, RadiusRule(),
                                                        FieldUnit::None, shown.State(), Messages()))
            return false;
    }
    return true;
}

// Both sides go through Stored, so an operator holding 0 for an unused radius does not differ from
// the -1 read from its field.
bool CDialogFilletEdit::OwnValuesDiffer() const {
    const GOpFillet& fillet = Fillet();
    return DimensionDiffers(RadiusRead(FilletRadius::Convex),
                            FilletRadiiChoice::Stored(fillet.RadiusConvex())) ||
           DimensionDiffers(RadiusRead(FilletRadius::Concave),
                            FilletRadiiChoice::Stored(fillet.RadiusConcave())) ||
           DimensionDiffers(RadiusRead(FilletRadius::Individual),
                            FilletRadiiChoice::Stored(fillet.RadiusIndividual()));
}

// Reads the fields anew and writes all three radii; untouched ones in use get their exact
// remembered value back.
void CDialogFilletEdit::WriteOwnValues() {
    GOpFillet& fillet = Fillet();
    fillet.SetRadiusConvex(RadiusRead(FilletRadius::Convex));
    fillet.SetRadiusConcave(RadiusRead(FilletRadius::Concave));
    fillet.SetRadiusIndividual(RadiusRead(FilletRadius::Individual));
}

std::unique_ptr<ObjectEditDialog> MakeFilletDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // A null or differently typed object gives null and is destroyed with the parameter. Past this
    // test the static_cast below is valid.
    if (dynamic_cast<GOpFillet*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogFilletEdit>(
        model, std::unique_ptr<GOpFillet>(static_cast<GOpFillet*>(object.release())));
}
