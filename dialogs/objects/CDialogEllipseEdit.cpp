// The ellipse property dialog.
#include "dialogs/objects/CDialogEllipseEdit.h"

#include <array>
#include <numbers>

#include <QCheckBox>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "model/GEllipse.h"

namespace {

using Row = DialogRow<EllipseFields>;

// Rows without a binding (labels and the frame) carry no value. The bound rows move the members of
// EllipseFields to and from their controls. A further row has to fit inside the frame, which ends
// at y 209 (91 + 118), above the buttons that start at 216.
constexpr std::array kGeometryRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 91, 196, 118}, ObjectDialogStringId::GeometryFrame}},
    Row{{-1, ControlKind::Label, {14, 104, 80, 8}, ObjectDialogStringId::CenterLabel}},
    Row{{-1, ControlKind::Label, {14, 118, 8, 8}, AppStringId::CoordinateX}},
    Row{{kEllipseCentreX, ControlKind::Edit, {24, 116, 70, 12}}, BindNumber(&EllipseFields::centreX, 4)},
    Row{{-1, ControlKind::Label, {104, 118, 8, 8}, AppStringId::CoordinateY}},
    Row{{kEllipseCentreY, ControlKind::Edit, {114, 116, 70, 12}}, BindNumber(&EllipseFields::centreY, 4)},
    Row{{-1, ControlKind::Label, {14, 134, 36, 8}, ObjectDialogStringId::EllipseRadiusA}},
    Row{{kEllipseA, ControlKind::Edit, {52, 132, 50, 12}}, BindNumber(&EllipseFields::a, 4)},
    Row{{-1, ControlKind::Label, {110, 134, 10, 8}, ObjectDialogStringId::EllipseRadiusB}},
    Row{{kEllipseB, ControlKind::Edit, {124, 132, 60, 12}}, BindNumber(&EllipseFields::b, 4)},
    Row{{-1, ControlKind::Label, {14, 150, 90, 8}, ObjectDialogStringId::EquidistantOffset}},
    Row{{kEllipseOffset, ControlKind::Edit, {114, 148, 70, 12}}, BindNumber(&EllipseFields::offset, 4)},
    Row{{-1, ControlKind::Label, {14, 166, 96, 8}, ObjectDialogStringId::MajorAxisAngle}},
    Row{{kEllipseAxisAngle, ControlKind::Edit, {112, 164, 72, 12}},
        BindNumber(&EllipseFields::axisAngleDeg, 4)},
    Row{{-1, ControlKind::Label, {14, 182, 58, 8}, ObjectDialogStringId::StartingAngle}},
    Row{{kEllipseStartAngle, ControlKind::Edit, {74, 180, 36, 12}},
        BindNumber(&EllipseFields::startAngleDeg, 4)},
    Row{{-1, ControlKind::Label, {112, 182, 42, 8}, ObjectDialogStringId::EndAngle}},
    Row{{kEllipseEndAngle, ControlKind::Edit, {156, 180, 36, 12}},
        BindNumber(&EllipseFields::endAngleDeg, 4)},
    Row{{kEllipseClosed, ControlKind::CheckBox, {14, 195, 120, 10}, ObjectDialogStringId::ClosedEllipse},
        Bind(&EllipseFields::closed)},
};

constexpr ObjectDialogLayout kEllipseLayout{
    kEllipseDialogId, ObjectDialogStringId::EllipsePropertiesTitle, 210, 236, QPoint(7, 7), QPoint(93, 216)};

// Multiplies when InitDialog shows an angle and divides in Taken when one is read back.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The exact value while the field shows what it was given, else the typed one in the value's unit.
double Taken(double read, double shown, double exact, double unitsPerValue) {
    // The exact comparison is intended: an untouched field must not send the stored value through
    // display text and a unit conversion. A typed 90 in an angle field gives 90 / 57.29578 =
    // 1.5708 radians, while a length passes 1.0 and stays as typed.
    return read == shown ? exact : read / unitsPerValue;
}

} // namespace

// The handler runs only on a click, so InitDialog has to call EnableEndAngles itself for the first
// state.
CDialogEllipseEdit::CDialogEllipseEdit(GCNCKernova& model, std::unique_ptr<GEllipse> ellipse)
    : CDialogObjectEdit(model, std::move(ellipse), kEllipseLayout), fields_(*this, kGeometryRows) {
    Notifications().On(kEllipseClosed, ControlNotice::Click, [this] { EnableEndAngles(); });
}

CDialogEllipseEdit::~CDialogEllipseEdit() = default;

// The cast is unchecked and relies on the constructor, which takes nothing but a GEllipse.
// Object() must not be null here.
GEllipse& CDialogEllipseEdit::Ellipse() const {
    return static_cast<GEllipse&>(*Object());
}

// The values are held twice: shown_ has the exact ones with angles in radians, fields_ has the
// ones on display with angles in degrees. OnOk needs both to tell a typed value from an untouched
// one.
void CDialogEllipseEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GeoSeg& contour = Ellipse().GetContour();
    shown_ = EllipseEditValuesOf(contour);
    // The list follows the declaration order of EllipseFields. Eight members are doubles, so two
    // swapped entries would still compile.
    fields_.Show({shown_.centreX, shown_.centreY, shown_.a, shown_.b, shown_.offset,
                  shown_.axisAngle * kDegreesPerRadian, shown_.startAngle * kDegreesPerRadian,
                  shown_.endAngle * kDegreesPerRadian, EllipseSegmentIsClosed(contour)});
    // Has to follow Show, because it reads the check box that Show has just set.
    EnableEndAngles();
}

void CDialogEllipseEdit::EnableEndAngles() {
    // The state of the frame counts as well: while the geometry frame is disabled, unchecking the
    // box does not open the two angle fields.
    const bool open = !Require<QCheckBox>(kEllipseClosed).isChecked();
    Require<QLineEdit>(kEllipseStartAngle).setEnabled(open && GeometryFrameEnabled());
    Require<QLineEdit>(kEllipseEndAngle).setEnabled(open && GeometryFrameEnabled());
}

// Typed numbers are checked before the base class goes on, so a refused one leaves the dialog
// open. Without an object nothing was shown, and the check is skipped.
void CDialogEllipseEdit::accept() {
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

// Collects attributes and values first, decides what changed, and only then writes to the ellipse.
void CDialogEllipseEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const EllipseFields read = fields_.Read();
    const EllipseFields& shown = fields_.Shown();
    EllipseEditValues values;
    values.centreX = Taken(read.centreX, shown.centreX, shown_.centreX, 1.0);
    values.centreY = Taken(read.centreY, shown.centreY, shown_.centreY, 1.0);
    values.a = Taken(read.a, shown.a, shown_.a, 1.0);
    values.b = Taken(read.b, shown.b, shown_.b, 1.0);
    values.offset = Taken(read.offset, shown.offset, shown_.offset, 1.0);
    values.axisAngle = Taken(read.axisAngleDeg, shown.axisAngleDeg, shown_.axisAngle, kDegreesPerRadian);
    values.startAngle = Taken(read.startAngleDeg, shown.startAngleDeg, shown_.startAngle, kDegreesPerRadian);
    values.endAngle = Taken(read.endAngleDeg, shown.endAngleDeg, shown_.endAngle, kDegreesPerRadian);
    // Compares in the units of the contour. Taken returned the members of shown_ themselves for
    // untouched fields, so rounding on display cannot count as a change.
    bool geometryChanged = EllipseEditValuesDiffer(values, shown_);
    // Works on the same values that the new contour is built from, and a true result counts as a
    // geometry change even when no number was typed. With the box unchecked it is not called and
    // the end angles stand as read.
    if (read.closed && CloseEllipseArc(values))
        geometryChanged = true;
    if (!AttributesChanged(after) && !geometryChanged)
        return;
    // The contour is replaced only for a geometry change, so editing just an attribute leaves it
    // as it is.
    ObjectAttributesApply(Ellipse(), after);
    if (geometryChanged)
        Ellipse().SetContour(EllipseSegmentFrom(values));
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeEllipseDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogEllipseEdit, GEllipse>(model, std::move(object));
}
