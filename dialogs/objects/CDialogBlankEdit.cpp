// The stock blank property dialog.
#include "dialogs/objects/CDialogBlankEdit.h"

#include <array>

#include "cnc/GCNCKernova.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "shapes/GCNCBlank.h"

namespace {

using Row = DialogRow<BlankFields>;

// The reference is shown only: its edit takes no typing, so the binder never reads it back.
constexpr std::array kBlankRows = {
    Row{{-1, ControlKind::Label, {7, 111, 40, 8}, ObjectDialogStringId::BlankReference}},
    Row{{kBlankReference, ControlKind::Edit, {50, 109, 153, 12}, AppStringRef{}, kControlReadOnly},
        Bind(&BlankFields::reference)},
};

// The attribute block, the fill row, the reference, and OK (1586) and Cancel at the bottom right.
constexpr ObjectDialogLayout kBlankLayout{
    kBlankDialogId, ObjectDialogStringId::BlankPropertiesTitle, 210, 150, QPoint(7, 7), QPoint(93, 130),
    kBlankOk};
constexpr QPoint kBlankFillAt(7, 91);

// The name shown for a referenced object that the model no longer holds.
constexpr const char* kMissingReference = "--?--";

} // namespace

CDialogBlankEdit::CDialogBlankEdit(GCNCKernova& model, std::unique_ptr<GCNCBlank> blank)
    : CDialogLoopEdit(model, std::move(blank), kBlankLayout, kBlankFillAt), fields_(*this, kBlankRows) {}

CDialogBlankEdit::~CDialogBlankEdit() = default;

void CDialogBlankEdit::InitDialog() {
    CDialogLoopEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GObject* source = Model().FindObjectById(static_cast<const GCNCBlank&>(*Object()).SourceId());
    fields_.Show({source != nullptr ? source->GetName() : kMissingReference});
}

std::unique_ptr<ObjectEditDialog> MakeBlankDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogBlankEdit, GCNCBlank>(model, std::move(object));
}
