// The start point property dialog.
#include "dialogs/objects/CDialogBeginEdit.h"

#include <array>

#include "cnc/GCNCLead.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"

namespace {

using Row = DialogRow<PlanePositionFields>;

// The contour's name above the position box.
constexpr auto kBeginRows = JoinRows(
    std::array{Row{{-1, ControlKind::Label, {7, 93, 40, 8}, ObjectDialogStringId::BeginPath}},
               Row{{kBeginPath, ControlKind::Edit, {50, 91, 153, 12}, AppStringRef{}, kControlReadOnly}}},
    kPlanePositionRows);

constexpr ObjectDialogLayout kBeginLayout{
    kBeginDialogId, ObjectDialogStringId::BeginPropertiesTitle, 210, 168, QPoint(7, 7), QPoint(93, 148)};

} // namespace

// The base is constructed before fields_, which takes *this and lays its rows into the dialog.
CDialogBeginEdit::CDialogBeginEdit(GCNCKernova& model, std::unique_ptr<GCNCBegin> begin)
    : CDialogObjectEdit(model, std::move(begin), kBeginLayout), fields_(*this, kBeginRows) {}

CDialogBeginEdit::~CDialogBeginEdit() = default;

GCNCBegin& CDialogBeginEdit::Begin() const {
    // The unchecked cast holds because the constructor accepts nothing but a GCNCBegin. Object()
    // must not be null here, so InitDialog tests it before calling.
    return static_cast<GCNCBegin&>(*Object());
}

void CDialogBeginEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    fields_.Show({Begin().position.x, Begin().position.y});
}

void CDialogBeginEdit::accept() {
    // Without an object there are no numbers to check, and the base class alone handles the
    // confirmation.
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

void CDialogBeginEdit::OnOk() {
    GCNCBegin& begin = Begin();
    const ObjectAttributes after = GetAttributes();
    const PlanePositionFields read = fields_.Read();
    // The fields carry only x and y, so z has to come from the object itself.
    const GeoVec3 position{read.x, read.y, begin.position.z};
    // When neither part changed, the dialog leaves without a rebuild and without marking anything
    // as changed.
    if (!AttributesChanged(after) && GeoVec3Equal(position, begin.position))
        return;
    ObjectAttributesApply(begin, after);
    begin.position = position;
    // Has to follow the assignment above, so that the rebuild starts from the new position.
    begin.Rebuild();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBeginDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogBeginEdit, GCNCBegin>(model, std::move(object));
}
