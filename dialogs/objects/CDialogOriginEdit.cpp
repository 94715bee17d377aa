// The workpiece origin property dialog.
#include "dialogs/objects/CDialogOriginEdit.h"

#include <array>
#include <string>

#include <QCheckBox>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "model/GCNCOrigin.h"

namespace {

using Row = DialogRow<OriginFields>;

// Only x, y and z carry a binding, so fields_ shows and reads those three at four decimals. The
// code box and the code field have no bound member and are handled by hand in OnCodeEntry and
// EditedCode.
constexpr std::array kOriginRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 91, 196, 66}, ObjectDialogStringId::OriginPosition}},
    Row{{-1, ControlKind::Label, {14, 106, 8, 8}, AppStringId::CoordinateX}},
    Row{{kOriginX, ControlKind::Edit, {24, 104, 70, 12}}, BindNumber(&OriginFields::x, 4)},
    Row{{-1, ControlKind::Label, {104, 106, 8, 8}, AppStringId::CoordinateY}},
    Row{{kOriginY, ControlKind::Edit, {114, 104, 70, 12}}, BindNumber(&OriginFields::y, 4)},
    Row{{-1, ControlKind::Label, {14, 124, 8, 8}, AppStringId::AxisZ}},
    Row{{kOriginZ, ControlKind::Edit, {24, 122, 70, 12}}, BindNumber(&OriginFields::z, 4)},
    Row{{-1, ControlKind::Label, {104, 120, 92, 18}, ObjectDialogStringId::OriginBlankSurface}},
    Row{{kOriginCodeUsed, ControlKind::CheckBox, {14, 142, 120, 10}, ObjectDialogStringId::OriginCodeEntry}},
    Row{{kOriginCode, ControlKind::Edit, {136, 141, 62, 12}}},
};

constexpr ObjectDialogLayout kOriginLayout{
    kOriginDialogId, ObjectDialogStringId::OriginPropertiesTitle, 210, 184, QPoint(7, 7), QPoint(93, 164)};

} // namespace

CDialogOriginEdit::CDialogOriginEdit(GCNCKernova& model, std::unique_ptr<GCNCOrigin> origin)
    : CDialogObjectEdit(model, std::move(origin), kOriginLayout), fields_(*this, kOriginRows) {
    Notifications().On(kOriginCodeUsed, ControlNotice::Click, [this] { OnCodeEntry(); });
}

CDialogOriginEdit::~CDialogOriginEdit() = default;

// The constructor takes only a GCNCOrigin, so the unchecked cast holds, but Object() must not be
// null here. InitDialog, OnCodeEntry and accept test it before they call this.
GCNCOrigin& CDialogOriginEdit::Origin() const {
    return static_cast<GCNCOrigin&>(*Object());
}

void CDialogOriginEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GeoVec3 position = Origin().GetPoint();
    // These values become the Shown() set that OnOk compares the fields with.
    fields_.Show({position.x, position.y, position.z});
    Require<QCheckBox>(kOriginCodeUsed).setChecked(!Origin().Code().empty());
    // Must follow setChecked, because it reads the box to decide whether the code field is enabled
    // and filled.
    OnCodeEntry();
}

void CDialogOriginEdit::OnCodeEntry() {
    if (Object() == nullptr)
        return;
    const bool used = Require<QCheckBox>(kOriginCodeUsed).isChecked();
    auto* code = Control<QLineEdit>(kOriginCode);
    code->setEnabled(used);
    // Ticking loads the code from the origin, not the text typed earlier. With "G54" stored and
    // "G55" typed, unticking empties the field and ticking again shows "G54".
    LineEditField(*code).SetText(used ? Origin().Code() : std::string());
}

std::string CDialogOriginEdit::EditedCode() const {
    // An unticked box reads as an empty code, so confirming the dialog with the box unticked
    // removes a stored code.
    if (!Require<QCheckBox>(kOriginCodeUsed).isChecked())
        return {};
    return LineEditField(Require<QLineEdit>(kOriginCode)).Text();
}

void CDialogOriginEdit::accept() {
    if (Object() != nullptr) {
        const FieldMessageSink sink = ObjectDialogMessageSink(Model(), Runner());
        if (!fields_.AcceptTypedNumbers(sink))
            return;
        // Either character alone is enough for a refusal. The box is ticked whenever this matches,
        // since EditedCode is empty otherwise, so the field below is enabled and can take the
        // focus.
        if (EditedCode().find_first_of("\r\n") != std::string::npos) {
            sink(static_cast<int32_t>(ObjectDialogStringId::OriginCodeOneLine),
                 std::string(AppText(ObjectDialogStringId::OriginCodeOneLine)));
            auto* code = Control<QLineEdit>(kOriginCode);
            LineEditField(*code).SetText(Origin().Code());
            code->setFocus();
            return;
        }
    }
    CDialogObjectEdit::accept();
}

void CDialogOriginEdit::OnOk() {
    GCNCOrigin& origin = Origin();
    const ObjectAttributes after = GetAttributes();
    const OriginFields read = fields_.Read();
    const OriginFields& shown = fields_.Shown();
    GeoVec3 position = origin.GetPoint();
    // With no coordinate changed, position stays the point taken from the origin and never passes
    // through the fields. One changed coordinate is enough to take all three from the reading.
    if (read.x != shown.x || read.y != shown.y || read.z != shown.z)
        position = GeoVec3{read.x, read.y, read.z};
    const std::string code = EditedCode();
    // Everything is read and compared before the first write, so confirming an unchanged dialog
    // neither touches the origin nor calls SetChanged.
    if (!AttributesChanged(after) && GeoVec3Equal(position, origin.GetPoint()) && code == origin.Code())
        return;
    ObjectAttributesApply(origin, after);
    origin.SetPoint(position);
    origin.SetCode(code);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeOriginDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogOriginEdit, GCNCOrigin>(model, std::move(object));
}
