// The linear pattern property dialog.
#include "dialogs/objects/CDialogLinPattEdit.h"

#include <array>
#include <string>

#include <QRadioButton>

#include "app/AppTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GOpLinPatt.h"

namespace {

constexpr int kTop = kOperatorOwnTop;
// The copies box is 30 high, which leaves a gap of 6 above the displacement box.
constexpr int kDisplacementTop = kTop + 36;

// The count is edited as a double without decimals and becomes a whole number only through
// CopyCountOfEntry.
constexpr std::array kCopiesRows = {
    DialogRow<PatternCopies>{{-1, ControlKind::GroupBox, {7, kTop, 196, 30}, AppStringId::ValuesCaption}},
    DialogRow<PatternCopies>{
        {-1, ControlKind::Label, {14, kTop + 14, 100, 8}, ObjectDialogStringId::NumberOfCopies}},
    DialogRow<PatternCopies>{{kLinPattCopies, ControlKind::Edit, {118, kTop + 12, 70, 12}},
                             BindNumber(&PatternCopies::copies, 0)},
};

constexpr int kD = kDisplacementTop;
constexpr ControlSpec kDisplacementControls[] = {
    {-1, ControlKind::GroupBox, {7, kD, 196, 58}, ObjectDialogStringId::PatternDisplacement},
    {kLinPattPolar, ControlKind::RadioButton, {14, kD + 12, 60, 10}, ObjectDialogStringId::PatternPolar},
    {kLinPattCartesian,
     ControlKind::RadioButton,
     {80, kD + 12, 80, 10},
     ObjectDialogStringId::PatternCartesian},
    {-1, ControlKind::Label, {14, kD + 28, 40, 8}, ObjectDialogStringId::PatternDistance},
    {kLinPattDistance, ControlKind::Edit, {56, kD + 26, 50, 12}},
    {-1, ControlKind::Label, {112, kD + 28, 28, 8}, ObjectDialogStringId::AngleLabel},
    {kLinPattAngle, ControlKind::Edit, {142, kD + 26, 54, 12}},
    {-1, ControlKind::Label, {14, kD + 44, 8, 8}, AppStringId::CoordinateX},
    {kLinPattX, ControlKind::Edit, {24, kD + 42, 70, 12}},
    {-1, ControlKind::Label, {104, kD + 44, 8, 8}, AppStringId::CoordinateY},
    {kLinPattY, ControlKind::Edit, {114, kD + 42, 70, 12}},
};

using Binding = BoundGeometryFields<LinPattDisplacement, DisplacementValue>::Binding;
// All four fields are views of the one displacement_ object, so an entry in one pair also
// determines the other pair.
constexpr std::array<Binding, 4> kDisplacementFields = {{
    {kLinPattDistance, DisplacementValue::Distance},
    {kLinPattAngle, DisplacementValue::AngleDeg},
    {kLinPattX, DisplacementValue::X},
    {kLinPattY, DisplacementValue::Y},
}};

// The last argument is the height of the dialog's own part: 36 down to the displacement box plus
// its 58, so 94 whatever kTop is. Keep it in step with the box heights above.
constexpr ObjectDialogLayout kLinPattLayout = OperatorDialogLayout(
    kLinPattDialogId, ObjectDialogStringId::LinearPatternPropertiesTitle, kDisplacementTop + 58 - kTop);

} // namespace

// Needs a non-null pattern, because Pattern() is dereferenced for the initial step;
// MakeLinPattDialog ensures that. The base must take the pattern first, and displacement_ must
// precede fields_, which is bound to it. The lambda calls Messages() when a message is due, not at
// construction.
CDialogLinPattEdit::CDialogLinPattEdit(GCNCKernova& model, std::unique_ptr<GOpLinPatt> pattern)
    : CDialogOperatorEdit(model, std::move(pattern), kLinPattLayout), copies_(*this, kCopiesRows),
      displacement_(Pattern().Step()),
      fields_(*this, kDisplacementFields, displacement_,
              [this](int32_t id, const std::string& text) { Messages()(id, text); }) {
    BuildControls(*this, kDisplacementControls);
}

CDialogLinPattEdit::~CDialogLinPattEdit() = default;

GOpLinPatt& CDialogLinPattEdit::Pattern() const {
    return static_cast<GOpLinPatt&>(*Object());
}

void CDialogLinPattEdit::InitDialog() {
    CDialogOperatorEdit::InitDialog();
    if (Object() == nullptr)
        return;
    copies_.Show({static_cast<double>(Pattern().Count())});
    ShowDisplacement();
    // The id of the field being typed in is passed on, so the other fields are refreshed while the
    // user's unfinished text is left alone.
    fields_.FollowTyping(Notifications(), [this](int typing) { ShowDisplacement(typing); });
    for (const int id : {kLinPattPolar, kLinPattCartesian}) {
        // The two radio buttons exclude each other, so one handler reading only "Polar" serves
        // both.
        Notifications().On(id, ControlNotice::Click, [this] {
            displacement_.SetPolar(Require<QRadioButton>(kLinPattPolar).isChecked());
            ShowDisplacement();
        });
    }
}

void CDialogLinPattEdit::ShowDisplacement(int typing) {
    // Keeps the changes made below from being reported as user input, which would lead back into
    // this method.
    NotificationBlock block(Notifications());
    Require<QRadioButton>(kLinPattPolar).setChecked(displacement_.Polar());
    Require<QRadioButton>(kLinPattCartesian).setChecked(!displacement_.Polar());
    fields_.ShowAll(typing);
}

bool CDialogLinPattEdit::AcceptEntries() {
    // The displacement is checked only once the count has been accepted, so a bad count is
    // reported first.
    return copies_.AcceptTypedNumbers(Messages()) && fields_.AcceptAll();
}

bool CDialogLinPattEdit::OwnValuesDiffer() const {
    const GOpLinPatt& pattern = Pattern();
    // The count goes through the same conversion as in WriteOwnValues, so both agree on what a
    // change is. The vector needs a tolerance because polar entry brings rounding: distance 10 at
    // 90 degrees gives an x near 6e-16, not 0.
    return CopyCountOfEntry(copies_.Read().copies, pattern.Count()) != pattern.Count() ||
           !GeoVec3NearlyEqual(displacement_.Vector(), pattern.Step());
}

void CDialogLinPattEdit::WriteOwnValues() {
    GOpLinPatt& pattern = Pattern();
    pattern.SetCount(CopyCountOfEntry(copies_.Read().copies, pattern.Count()));
    // Within the tolerance the stored step is left untouched, so changing only the count does not
    // shift it by rounding.
    if (!GeoVec3NearlyEqual(displacement_.Vector(), pattern.Step()))
        pattern.SetStep(displacement_.Vector());
}

std::unique_ptr<ObjectEditDialog> MakeLinPattDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // Tested before ownership is released: an object of another type, or a null one, yields null
    // here, and the parameter still destroys what it holds.
    if (dynamic_cast<GOpLinPatt*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogLinPattEdit>(
        model, std::unique_ptr<GOpLinPatt>(static_cast<GOpLinPatt*>(object.release())));
}
