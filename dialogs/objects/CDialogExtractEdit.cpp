// The copy/extract property dialog.
#include "dialogs/objects/CDialogExtractEdit.h"

#include <array>

#include <QLineEdit>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCKernova.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/OperatorEditValues.h"
#include "kernel/GeoAxes.h"
#include "shapes/GOpExtract.h"

namespace {

using Row = DialogRow<ExtractFields>;

// Both buttons of a radio pair bind the same member and stand in the order of its values: "As
// Reference" (0) before "Individual" (1), "Loop Only" (0) before "Complete Figure" (1). The
// reference field has no binding; InitDialog fills it and OnOk does not read it.
constexpr std::array kExtractRows = {
    Row{{-1, ControlKind::Label, {7, 111, 40, 8}, ObjectDialogStringId::ExtractReference}},
    Row{{kExtractReference, ControlKind::Edit, {50, 109, 153, 12}, AppStringRef{}, kControlReadOnly}},
    Row{{-1, ControlKind::GroupBox, {7, 126, 196, 58}, ObjectDialogStringId::PointPosition}},
    Row{{kExtractAsReference,
         ControlKind::RadioButton,
         {14, 138, 80, 10},
         ObjectDialogStringId::ExtractAsReference},
        Bind(&ExtractFields::position)},
    Row{{kExtractIndividual,
         ControlKind::RadioButton,
         {100, 138, 80, 10},
         ObjectDialogStringId::ExtractIndividual},
        Bind(&ExtractFields::position)},
    Row{{-1, ControlKind::Label, {14, 154, 8, 8}, AppStringId::CoordinateX}},
    Row{{kExtractX, ControlKind::Edit, {24, 152, 70, 12}}, BindNumber(&ExtractFields::x, 4)},
    Row{{-1, ControlKind::Label, {104, 154, 8, 8}, AppStringId::CoordinateY}},
    Row{{kExtractY, ControlKind::Edit, {114, 152, 70, 12}}, BindNumber(&ExtractFields::y, 4)},
    Row{{-1, ControlKind::Label, {14, 170, 40, 8}, ObjectDialogStringId::AngleLabel}},
    Row{{kExtractAngle, ControlKind::Edit, {56, 168, 70, 12}}, BindNumber(&ExtractFields::angleDeg, 4)},
    Row{{-1, ControlKind::GroupBox, {7, 188, 196, 26}, ObjectDialogStringId::GeometryFrame}},
    Row{{kExtractLoopOnly,
         ControlKind::RadioButton,
         {14, 200, 80, 10},
         ObjectDialogStringId::ExtractLoopOnly},
        Bind(&ExtractFields::geometry)},
    Row{{kExtractCompleteFigure,
         ControlKind::RadioButton,
         {100, 200, 96, 10},
         ObjectDialogStringId::ExtractCompleteFigure},
        Bind(&ExtractFields::geometry)},
};

// The attribute block, the fill row, the reference, the position and geometry boxes, and OK and
// Cancel at the bottom right.
constexpr ObjectDialogLayout kExtractLayout{
    kExtractDialogId, ObjectDialogStringId::ExtractPropertiesTitle, 210, 241, QPoint(7, 7), QPoint(93, 220)};
// The fill row sits between the attribute block and the reference label at y 111.
constexpr QPoint kExtractFillAt(7, 91);

// These values of ExtractFields::position and ExtractFields::geometry are used both for showing
// and for reading, so the two directions stay in step.
constexpr int kIndividual = 1;
constexpr int kLoopOnly = 0;

// The name shown for a copied object that the model no longer holds.
constexpr const char* kMissingReference = "--?--";

} // namespace

CDialogExtractEdit::CDialogExtractEdit(GCNCKernova& model, std::unique_ptr<GOpExtract> extract)
    : CDialogLoopEdit(model, std::move(extract), kExtractLayout, kExtractFillAt),
      fields_(*this, kExtractRows) {}

CDialogExtractEdit::~CDialogExtractEdit() = default;

// An unchecked cast: the constructor takes only a GOpExtract, and Object() must not be null.
GOpExtract& CDialogExtractEdit::Extract() const {
    return static_cast<GOpExtract&>(*Object());
}

// Without an object the fields stay unfilled and no click handlers are registered.
void CDialogExtractEdit::InitDialog() {
    CDialogLoopEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GOpExtract& extract = Extract();
    // The copy keeps only the id of its source, so the lookup can come back empty. The name field
    // then shows the placeholder instead.
    const GObject* source = Model().FindObjectById(extract.SourceId());
    LineEditField reference(Require<QLineEdit>(kExtractReference));
    reference.SetText(source != nullptr ? source->GetName() : kMissingReference);

    const GeoAxes& placement = extract.Placement();
    // The placement is shown even when the copy sits as the reference, so its numbers are there
    // when the user picks "Individual". An X axis pointing along (0, 1) shows as 90 degrees.
    fields_.Show({extract.IsPlaced() ? kIndividual : 0, placement.origin.x, placement.origin.y,
                  DegreesOfRadians(GeoVec3AngleXY(placement.xAxis)), extract.LoopOnly() ? kLoopOnly : 1});
    // Called after Show, since it reads the radio button that Show sets.
    EnablePosition();
    // Both buttons are watched because a click on either one can change whether "Individual" is
    // chosen.
    for (const int id : {kExtractAsReference, kExtractIndividual})
        Notifications().On(id, ControlNotice::Click, [this] { EnablePosition(); });
}

void CDialogExtractEdit::EnablePosition() {
    const bool individual = Require<QRadioButton>(kExtractIndividual).isChecked();
    for (const int id : {kExtractX, kExtractY, kExtractAngle})
        Require<QWidget>(id).setEnabled(individual);
}

// A refused number ends the method before the base class accepts, which keeps the dialog open.
// With no object there are no entries to check.
void CDialogExtractEdit::accept() {
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogLoopEdit::accept();
}

// Everything is read and compared before the first setter runs, so an unchanged dialog returns
// without touching the object or calling SetChanged.
void CDialogExtractEdit::OnOk() {
    GOpExtract& extract = Extract();
    const ObjectAttributes after = GetAttributes();
    const GColour fill = EditedFill();
    const ExtractFields read = fields_.Read();
    const ExtractFields& shown = fields_.Shown();
    const bool individual = read.position == kIndividual;
    const bool loopOnly = read.geometry == kLoopOnly;
    // Fields left as shown keep the placement exactly (its z and a tilted frame too).
    GeoAxes placement = extract.Placement();
    // One differing number is enough to rebuild the whole placement from all three. Changing X
    // from 10 to 12 beside Y 5 and 90 degrees gives the origin (12, 5, 0) and a frame turned by 90
    // degrees, with z set to 0.
    if (read.x != shown.x || read.y != shown.y || read.angleDeg != shown.angleDeg)
        placement = GeoAxesFromAngle(GeoVec3{read.x, read.y, 0.0}, RadiansOfDegrees(read.angleDeg));
    // The placement counts only where it is written: with "As Reference" the fields are disabled
    // and whatever they show is not taken.
    const bool placementChanged = individual && GeoAxesDiffers(placement, extract.Placement()) != 0;
    // Covers the attributes, the fill, both choices and the placement. Another editable value
    // would need its own term here, or a change to it alone would be dropped.
    if (!AttributesChanged(after) && fill == extract.Pen().fill && individual == extract.IsPlaced() &&
        loopOnly == extract.LoopOnly() && !placementChanged)
        return;
    ObjectAttributesApply(extract, after);
    extract.SetFillColour(fill);
    // When the copy goes back to "As Reference" the stored placement is not overwritten here; only
    // the placed flag changes below.
    if (placementChanged)
        extract.SetPlacement(placement);
    extract.SetPlaced(individual);
    extract.SetLoopOnly(loopOnly);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeExtractDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The cast also yields null for an empty pointer, so both that and an object of another type
    // return null. The object passed in is then destroyed along with the parameter.
    if (dynamic_cast<GOpExtract*>(object.get()) == nullptr)
        return nullptr;
    // The type was proven above, so the static_cast holds. Ownership goes straight from release()
    // into the new pointer.
    return std::make_unique<CDialogExtractEdit>(
        model, std::unique_ptr<GOpExtract>(static_cast<GOpExtract*>(object.release())));
}
