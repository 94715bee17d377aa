// The guide circle property dialog.
#include "dialogs/objects/CDialogCircleEdit.h"

#include <array>
#include <cmath>

#include "app/AppTexts.h"
#include "dialogs/objects/GuideEditValues.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GGuide.h"

namespace {

using Row = DialogRow<CircleFields>;

constexpr std::array kGeometryRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 91, 196, 58}, ObjectDialogStringId::GeometryFrame}},
    Row{{-1, ControlKind::Label, {14, 104, 80, 8}, ObjectDialogStringId::CenterLabel}},
    Row{{-1, ControlKind::Label, {14, 118, 8, 8}, AppStringId::CoordinateX}},
    Row{{kGuideX, ControlKind::Edit, {24, 116, 70, 12}}, BindNumber(&CircleFields::x, 4)},
    Row{{-1, ControlKind::Label, {104, 118, 8, 8}, AppStringId::CoordinateY}},
    Row{{kGuideY, ControlKind::Edit, {114, 116, 70, 12}}, BindNumber(&CircleFields::y, 4)},
    Row{{-1, ControlKind::Label, {14, 134, 40, 8}, ObjectDialogStringId::RadiusLabel}},
    Row{{kGuideRadius, ControlKind::Edit, {54, 132, 70, 12}}, BindNumber(&CircleFields::radius, 4)},
};

// The attribute block, the geometry box, and OK and Cancel at the bottom right.
constexpr ObjectDialogLayout kGuideCircleLayout{
    kGuideCircleDialogId, ObjectDialogStringId::GuideCirclePropertiesTitle, 210, 176, QPoint(7, 7),
    QPoint(93, 156)};

} // namespace

CDialogCircleEdit::CDialogCircleEdit(GCNCKernova& model, std::unique_ptr<GCircle> guide)
    : CDialogObjectEdit(model, std::move(guide), kGuideCircleLayout), fields_(*this, kGeometryRows) {}

CDialogCircleEdit::~CDialogCircleEdit() = default;

GCircle& CDialogCircleEdit::Guide() const {
    // The cast relies on the constructor taking only a GCircle, and Object() must not be null.
    return static_cast<GCircle&>(*Object());
}

void CDialogCircleEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // OnOk starts from the same conversion, so shown and edited values share one basis.
    const CircleEditValues own = CircleEditValuesOf(Guide());
    fields_.Show({own.centre.x, own.centre.y, own.radius});
}

void CDialogCircleEdit::accept() {
    // Stops before the base class when a typed number is refused, so the guide is not touched.
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

void CDialogCircleEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // Starting from the guide's present values keeps whatever the three fields do not cover.
    CircleEditValues values = CircleEditValuesOf(Guide());
    const CircleFields read = fields_.Read();
    values.centre.x = read.x;
    values.centre.y = read.y;
    // A typed radius loses its sign, so -5 becomes 5. An untouched one skips this step, and the
    // guide's own value stays exactly as it was.
    if (read.radius != fields_.Shown().radius)
        values.radius = std::fabs(read.radius);
    // The new values are compared with the guide before anything is written to it; after
    // ApplyCircleEditValues the difference would be gone.
    if (!AttributesChanged(after) && !CircleEditValuesDiffer(Guide(), values))
        return;
    ObjectAttributesApply(Guide(), after);
    ApplyCircleEditValues(Guide(), values);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeGuideCircleDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // Tested before release(), while `object` still owns the guide: on a wrong type or null no
    // dialog is made, and the parameter frees whatever it holds.
    if (dynamic_cast<GCircle*>(object.get()) == nullptr)
        return nullptr;
    // A unique_ptr does not convert to a derived type by itself, so ownership is released and
    // taken up again at once as a GCircle.
    return std::make_unique<CDialogCircleEdit>(
        model, std::unique_ptr<GCircle>(static_cast<GCircle*>(object.release())));
}
