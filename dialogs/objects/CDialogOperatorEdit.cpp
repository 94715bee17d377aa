// The operator dialog base, and the boolean and mirror dialogs.
#include "dialogs/objects/CDialogOperatorEdit.h"

#include <array>
#include <string>

#include <QCheckBox>
#include <QRadioButton>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"

namespace {

// Adds the choice of what to display to the loop dialog and decides on OK whether the operator is
// written at all. The choice is available only while Visible is checked, even where that box is
// hidden. On OK, accept lets a derived dialog refuse its entries, then OnOk stores the choice for
// ResultFlags and writes the attributes, fill and own values together if one of them differs. The
// boolean and mirror dialogs use this class directly, without values of their own.
constexpr int kDisplayTop = kOperatorDisplayTop;

// The order matters: OnOk passes the index of the checked entry, 0 to 2, to OperatorDisplayOf.
constexpr std::array<ControlSpec, 3> kDisplayControls = {{
    {kOperatorCurrentState,
     ControlKind::RadioButton,
     {7, kDisplayTop, 78, 10},
     ObjectDialogStringId::DisplayCurrentState},
    {kOperatorResult,
     ControlKind::RadioButton,
     {86, kDisplayTop, 48, 10},
     ObjectDialogStringId::DisplayResult},
    {kOperatorOperands,
     ControlKind::RadioButton,
     {137, kDisplayTop, 66, 10},
     ObjectDialogStringId::DisplayOperands},
}};

// With no controls of its own the dialog gets its buttons at 124 and a height of 124 + 21 = 145.
constexpr ObjectDialogLayout kBooleLayout =
    OperatorDialogLayout(kBooleDialogId, ObjectDialogStringId::BooleanPropertiesTitle, 0);
constexpr ObjectDialogLayout kMirrorLayout =
    OperatorDialogLayout(kMirrorDialogId, ObjectDialogStringId::MirrorPropertiesTitle, 0);

} // namespace

CDialogOperatorEdit::CDialogOperatorEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                                         const ObjectDialogLayout& layout, bool showVisible)
    : CDialogLoopEdit(model, std::move(object), layout, kOperatorFillAt) {
    BuildControls(*this, kDisplayControls);
    // Hiding leaves the checked state in place, which EnableDisplayChoice and OnOk still read.
    if (!showVisible)
        Require<QWidget>(kObjectVisible).hide();
}

CDialogOperatorEdit::~CDialogOperatorEdit() = default;

void CDialogOperatorEdit::InitDialog() {
    CDialogLoopEdit::InitDialog();
    Require<QRadioButton>(kOperatorCurrentState).setChecked(true);
    // Must follow the base's InitDialog, which sets Visible from the object; that is no click, so
    // the handler below would not run for it.
    EnableDisplayChoice();
    Notifications().On(kObjectVisible, ControlNotice::Click, [this] { EnableDisplayChoice(); });
}

void CDialogOperatorEdit::EnableDisplayChoice() {
    const bool visible = Require<QCheckBox>(kObjectVisible).isChecked();
    for (const ControlSpec& spec : kDisplayControls)
        Require<QWidget>(spec.id).setEnabled(visible);
}

FieldMessageSink CDialogOperatorEdit::Messages() {
    // The runner is looked up when a message is shown, as it is null before Run. The sink captures
    // this and must not outlive the dialog.
    return
        [this](int32_t id, const std::string& text) { ObjectDialogMessageSink(Model(), Runner())(id, text); };
}

void CDialogOperatorEdit::accept() {
    if (Object() != nullptr && !AcceptEntries())
        return;
    CDialogLoopEdit::accept();
}

void CDialogOperatorEdit::OnOk() {
    int chosen = 0;
    for (const ControlSpec& spec : kDisplayControls) {
        if (Require<QRadioButton>(spec.id).isChecked())
            break;
        ++chosen;
    }
    // Taken before the comparison, so an OK that writes nothing still delivers the display choice.
    display_ = OperatorDisplayOf(Require<QCheckBox>(kObjectVisible).isChecked(), chosen);

    const ObjectAttributes after = GetAttributes();
    const GColour fill = EditedFill();
    if (!AttributesChanged(after) && fill == Object()->Pen().fill && !OwnValuesDiffer())
        return;
    // One difference is enough to write all three parts. The fill follows the attributes so that
    // the edited colour is the one that remains.
    ObjectAttributesApply(*Object(), after);
    Object()->SetFillColour(fill);
    WriteOwnValues();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBooleDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return std::make_unique<CDialogOperatorEdit>(model, std::move(object), kBooleLayout, false);
}

std::unique_ptr<ObjectEditDialog> MakeMirrorDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return std::make_unique<CDialogOperatorEdit>(model, std::move(object), kMirrorLayout, false);
}
