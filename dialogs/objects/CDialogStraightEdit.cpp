// The guide line property dialog.
#include "dialogs/objects/CDialogStraightEdit.h"

#include <array>
#include <numbers>

#include "app/AppTexts.h"
#include "dialogs/objects/GuideEditValues.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GGuide.h"

namespace {

using Row = DialogRow<StraightFields>;

// Edits a straight guide through rows that tie each edit control to a member of StraightFields.
// InitDialog shows the reference point and the angle in degrees, accept stops on numbers that do
// not read, and OnOk turns the fields back into StraightEditValues and writes them only if they or
// the attributes differ.
constexpr std::array kGeometryRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 91, 196, 58}, ObjectDialogStringId::GeometryFrame}},
    Row{{-1, ControlKind::Label, {14, 104, 80, 8}, ObjectDialogStringId::ReferencePoint}},
    Row{{-1, ControlKind::Label, {14, 118, 8, 8}, AppStringId::CoordinateX}},
    Row{{kGuideX, ControlKind::Edit, {24, 116, 70, 12}}, BindNumber(&StraightFields::x, 4)},
    Row{{-1, ControlKind::Label, {104, 118, 8, 8}, AppStringId::CoordinateY}},
    Row{{kGuideY, ControlKind::Edit, {114, 116, 70, 12}}, BindNumber(&StraightFields::y, 4)},
    Row{{-1, ControlKind::Label, {14, 134, 40, 8}, ObjectDialogStringId::AngleLabel}},
    Row{{kGuideAngle, ControlKind::Edit, {54, 132, 70, 12}}, BindNumber(&StraightFields::angleDeg, 4)},
};

// The attribute block, the geometry box, and OK and Cancel at the bottom right.
constexpr ObjectDialogLayout kGuideLineLayout{
    kGuideLineDialogId, ObjectDialogStringId::GuideLinePropertiesTitle, 210, 176, QPoint(7, 7),
    QPoint(93, 156)};

// Multiplies on the way to the field and divides on the way back: an angle of pi / 2 shows as 90.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

} // namespace

CDialogStraightEdit::CDialogStraightEdit(GCNCKernova& model, std::unique_ptr<GStraight> guide)
    : CDialogObjectEdit(model, std::move(guide), kGuideLineLayout), fields_(*this, kGeometryRows) {}

CDialogStraightEdit::~CDialogStraightEdit() = default;

GStraight& CDialogStraightEdit::Guide() const {
    return static_cast<GStraight&>(*Object());
}

void CDialogStraightEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const StraightEditValues own = StraightEditValuesOf(Guide());
    fields_.Show({own.reference.x, own.reference.y, own.angle * kDegreesPerRadian});
}

// Without an object there is nothing to check, and the call goes straight to the base class.
void CDialogStraightEdit::accept() {
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

void CDialogStraightEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // Starts from the guide's present values, so the direction stays exact unless SetAngle
    // replaces it below.
    StraightEditValues values = StraightEditValuesOf(Guide());
    const StraightFields read = fields_.Read();
    values.reference.x = read.x;
    values.reference.y = read.y;
    // An untouched angle keeps the guide's own direction, not one rebuilt from rounded degrees.
    if (read.angleDeg != fields_.Shown().angleDeg)
        values.SetAngle(read.angleDeg / kDegreesPerRadian);
    // Leaves before SetChanged when nothing differs, so pressing OK on an untouched dialog does
    // not count as an edit.
    if (!AttributesChanged(after) && !StraightEditValuesDiffer(Guide(), values))
        return;
    ObjectAttributesApply(Guide(), after);
    ApplyStraightEditValues(Guide(), values);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeGuideLineDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The type is tested before ownership moves. A null or different object gives null, and the
    // object, held by value here, is destroyed on return. After release() the pointer goes
    // straight into a new unique_ptr, so it is never left without an owner.
    if (dynamic_cast<GStraight*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogStraightEdit>(
        model, std::unique_ptr<GStraight>(static_cast<GStraight*>(object.release())));
}
