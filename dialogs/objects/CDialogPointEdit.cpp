// The point property dialog.
#include "dialogs/objects/CDialogPointEdit.h"

#include <array>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/PointEditValues.h"
#include "model/GPoint.h"

namespace {

// The attribute block, the fill row, the position box, and OK and Cancel at the bottom right.
constexpr ObjectDialogLayout kPointLayout{
    kPointDialogId, ObjectDialogStringId::PointPropertiesTitle, 210, 168, QPoint(7, 7), QPoint(93, 148)};
constexpr QPoint kPointFillAt(7, 91);

} // namespace

CDialogPointEdit::CDialogPointEdit(GCNCKernova& model, std::unique_ptr<GPoint> point)
    : CDialogLoopEdit(model, std::move(point), kPointLayout, kPointFillAt),
      fields_(*this, kPlanePositionRows) {}

CDialogPointEdit::~CDialogPointEdit() = default;

// Needs a non-null Object(). The type is certain because the constructor accepts only a GPoint.
GPoint& CDialogPointEdit::Point() const {
    return static_cast<GPoint&>(*Object());
}

void CDialogPointEdit::InitDialog() {
    CDialogLoopEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GeoVec3 position = Point().GetPoint();
    // Only x and y have fields; z stays with the point and is not shown.
    fields_.Show({position.x, position.y});
}

void CDialogPointEdit::accept() {
    // The coordinates are checked before the base class goes on, so a refusal ends here with the
    // dialog open. Without an object there is nothing to check.
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogLoopEdit::accept();
}

void CDialogPointEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // Starts from the point's present values and lays the edited fill, x and y over them. What the
    // dialog does not edit, such as z, therefore compares as equal below and goes back as it was.
    PointEditValues values = PointEditValuesOf(Point());
    values.fill = EditedFill();
    const PlanePositionFields read = fields_.Read();
    values.position.x = read.x;
    values.position.y = read.y;
    if (!AttributesChanged(after) && !PointEditValuesDiffer(Point(), values))
        return;
    ObjectAttributesApply(Point(), after);
    ApplyPointEditValues(Point(), values);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakePointDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The type is tested while the unique_ptr still owns the object. A null object or one of
    // another type gives null, and the object is destroyed with the parameter.
    if (dynamic_cast<GPoint*>(object.get()) == nullptr)
        return nullptr;
    // release() hands the ownership over to the new pointer; the test above makes the static_cast
    // valid.
    return std::make_unique<CDialogPointEdit>(
        model, std::unique_ptr<GPoint>(static_cast<GPoint*>(object.release())));
}
