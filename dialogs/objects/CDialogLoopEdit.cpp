// The object dialog with a fill colour, and the "Area Properties" dialog.
#include "dialogs/objects/CDialogLoopEdit.h"

#include <array>
#include <vector>

#include <QComboBox>

#include "app/ComboFields.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"
#include "model/ProgramOptions.h"

namespace {

// The rectangles are relative to the corner of the fill row, and the constructor moves them to the
// place each dialog gives. The mode box is hidden but still bound, so it needs its entries before
// the binder shows values.
constexpr std::array kFillRows = {
    DialogRow<FillValues>{
        {kLoopFillLabel, ControlKind::Label, {0, 2, 32, 8}, ObjectDialogStringId::ObjectFill}},
    DialogRow<FillValues>{{kLoopFill, ControlKind::ColourButton, {34, 0, 60, 14}}, Bind(&FillValues::fill)},
    DialogRow<FillValues>{
        {kLoopFillMode, ControlKind::ListCombo, {100, 0, 60, 80}, AppStringRef{}, kControlHidden},
        Bind(&FillValues::fillMode)},
};

// The attribute block, the fill row below it, and OK and Cancel at the bottom right.
constexpr ObjectDialogLayout kAreaLayout{
    kAreaDialogId, ObjectDialogStringId::AreaPropertiesTitle, 210, 130, QPoint(7, 7), QPoint(93, 110)};
// The fill button is 14 high, so it ends at y 105, 5 units above the OK and Cancel buttons at 110.
constexpr QPoint kAreaFillAt(7, 91);

} // namespace

const ObjectDialogLayout& AreaDialogLayout() {
    return kAreaLayout;
}

CDialogLoopEdit::CDialogLoopEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                                 const ObjectDialogLayout& layout, QPoint fillAt)
    : CDialogObjectEdit(model, std::move(object), layout) {
    // The specs are a copy of the shared table, so moving them leaves the table unshifted for the
    // next dialog. With the corner (7, 91) the button at (34, 0) lands at (41, 91).
    std::vector<ControlSpec> specs = ControlSpecs<FillValues>(kFillRows);
    for (ControlSpec& spec : specs)
        spec.rect.translate(fillAt);
    fill_ = std::make_unique<DialogBinder<FillValues>>(kFillRows, BuildControls(*this, specs));
}

CDialogLoopEdit::~CDialogLoopEdit() = default;

void CDialogLoopEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    // The code below reads the object's pen, so a dialog without an object stops here with its
    // fill controls not set up.
    if (Object() == nullptr)
        return;
    auto* fill = Control<CColorButton>(kLoopFill);
    fill->Setup(gProgramOptions.style);
    fill->SetFaceColour(palette().color(QPalette::Button));
    ComboBoxField fillMode(Require<QComboBox>(kLoopFillMode));
    fillMode.Clear();
    PercentComboFill(&fillMode);
    const GColour own = Object()->Pen().fill;
    // What is shown here is kept as the baseline that EditedFill compares with, so it has to be
    // set before the user can edit.
    shownFill_.fill = ShownColour(own);
    shownFill_.fillMode = 0;
    fill_->Show(shownFill_);
}

GColour CDialogLoopEdit::EditedFill() const {
    const FillValues read = fill_->Read(shownFill_);
    // The comparison is made on shown colours, not on fill words. ColourWord always writes the
    // flag 0xFF for a colour, so converting an untouched fill back could change a word that
    // carries another flag.
    return read.fill != shownFill_.fill ? ColourWord(read.fill) : Object()->Pen().fill;
}

void CDialogLoopEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // Attributes and fill are both read before anything is written, because EditedFill falls back
    // on the object's current pen and the test below needs the old fill.
    const GColour newFill = EditedFill();
    const bool fillChanged = !(newFill == Object()->Pen().fill);
    if (!AttributesChanged(after) && !fillChanged)
        return;
    ObjectAttributesApply(*Object(), after);
    // The fill is set after the attributes, which carry a pen of their own, so that the new fill
    // is what stands in the end.
    Object()->SetFillColour(newFill);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeAreaDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return std::make_unique<CDialogLoopEdit>(model, std::move(object), kAreaLayout, kAreaFillAt);
}
