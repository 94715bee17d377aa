// The Bezier curve property dialog.
#include "dialogs/objects/CDialogBezierEdit.h"

#include <array>

#include <QCheckBox>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "kernel/GeoBz3.h"
#include "kernel/GeoSegBezierFactory.h"
#include "model/GBezier.h"

namespace {

using Row = DialogRow<BezierFields>;

// Values of GeoSeg::CurveType(). They also decide the casts in OnOk: both kinds are read as
// GeoBz2, and only 11 may be read as GeoBz3 as well.
constexpr int kQuadratic = 10;
constexpr int kCubic = 11;

constexpr std::array kGeometryRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 91, 196, 128}, ObjectDialogStringId::GeometryFrame}},
    Row{{-1, ControlKind::Label, {14, 102, 80, 8}, ObjectDialogStringId::ControlPoints}},
    Row{{-1, ControlKind::Label, {14, 114, 8, 8}, AppStringId::CoordinateX}},
    Row{{kBezierP0X, ControlKind::Edit, {24, 112, 70, 12}}, BindNumber(&BezierFields::p0x, 4)},
    Row{{-1, ControlKind::Label, {104, 114, 8, 8}, AppStringId::CoordinateY}},
    Row{{kBezierP0Y, ControlKind::Edit, {114, 112, 70, 12}}, BindNumber(&BezierFields::p0y, 4)},
    Row{{kBezierP1X, ControlKind::Edit, {24, 126, 70, 12}}, BindNumber(&BezierFields::p1x, 4)},
    Row{{kBezierP1Y, ControlKind::Edit, {114, 126, 70, 12}}, BindNumber(&BezierFields::p1y, 4)},
    Row{{kBezierP2X, ControlKind::Edit, {24, 140, 70, 12}}, BindNumber(&BezierFields::p2x, 4)},
    Row{{kBezierP2Y, ControlKind::Edit, {114, 140, 70, 12}}, BindNumber(&BezierFields::p2y, 4)},
    Row{{kBezierP3X, ControlKind::Edit, {24, 154, 70, 12}}, BindNumber(&BezierFields::p3x, 4)},
    Row{{kBezierP3Y, ControlKind::Edit, {114, 154, 70, 12}}, BindNumber(&BezierFields::p3y, 4)},
    Row{{kBezierTrimStart,
         ControlKind::CheckBox,
         {14, 170, 120, 10},
         ObjectDialogStringId::TrimmedStartingPoint},
        Bind(&BezierFields::trimStart)},
    Row{{kBezierStartX, ControlKind::Edit, {24, 181, 70, 12}}, BindNumber(&BezierFields::startX, 4)},
    Row{{kBezierStartY, ControlKind::Edit, {114, 181, 70, 12}}, BindNumber(&BezierFields::startY, 4)},
    Row{{kBezierTrimEnd, ControlKind::CheckBox, {14, 195, 120, 10}, ObjectDialogStringId::TrimmedEndpoint},
        Bind(&BezierFields::trimEnd)},
    Row{{kBezierEndX, ControlKind::Edit, {24, 205, 70, 12}}, BindNumber(&BezierFields::endX, 4)},
    Row{{kBezierEndY, ControlKind::Edit, {114, 205, 70, 12}}, BindNumber(&BezierFields::endY, 4)},
};

constexpr ObjectDialogLayout kBezierLayout{
    kBezierDialogId, ObjectDialogStringId::BezierPropertiesTitle, 210, 246, QPoint(7, 7), QPoint(93, 226)};

// x and y from the fields (the exact value while a field shows what it was given), z kept.
GeoVec3 Taken(double readX, double readY, double shownX, double shownY, const GeoVec3& exact) {
    // Starting from the exact point keeps z. Each coordinate is replaced only if its field no
    // longer reads as shown: exact (1, 2, 5), shown 1 and 2, read 3 and 2 gives (3, 2, 5).
    GeoVec3 point = exact;
    if (readX != shownX)
        point.x = readX;
    if (readY != shownY)
        point.y = readY;
    return point;
}

} // namespace

CDialogBezierEdit::CDialogBezierEdit(GCNCKernova& model, std::unique_ptr<GBezier> bezier)
    : CDialogObjectEdit(model, std::move(bezier), kBezierLayout), fields_(*this, kGeometryRows) {
    // These handlers cover later clicks; InitDialog calls ShowTrimFields itself for the state at
    // opening.
    Notifications().On(kBezierTrimStart, ControlNotice::Click, [this] { ShowTrimFields(); });
    Notifications().On(kBezierTrimEnd, ControlNotice::Click, [this] { ShowTrimFields(); });
}

CDialogBezierEdit::~CDialogBezierEdit() = default;

GBezier& CDialogBezierEdit::Bezier() const {
    return static_cast<GBezier&>(*Object());
}

void CDialogBezierEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GeoSeg& contour = Bezier().GetContour();
    // Kept for OnOk, which must treat the curve as the same kind that the fields were filled for.
    curveType_ = contour.CurveType();
    const bool isBezier = curveType_ == kQuadratic || curveType_ == kCubic;
    const std::array<GeoVec3, 4> p = Bezier().ControlPoints();
    // P3 is the end point of either kind of curve.
    const GeoVec3& last = p[3];
    const GeoVec3 start = contour.StartPoint();
    const GeoVec3 end = contour.EndPoint();
    // A quadratic curve's P2 is its end point.
    const GeoVec3 p2 = curveType_ == kQuadratic ? p[3] : p[2];
    // For a curve of another type these defaults stay: zeros and both trim boxes unchecked. They
    // are no geometry, and OnOk must not read them back.
    BezierFields shown;
    if (isBezier) {
        // A trim flag is set where the segment's end differs from the curve's own end. With
        // control points running from (0, 0) to (10, 0) and a segment from (2, 1) to (10, 0), only
        // trimStart is set. For a quadratic curve P2 and P3 both receive the end point.
        shown = {p[0].x,
                 p[0].y,
                 p[1].x,
                 p[1].y,
                 p2.x,
                 p2.y,
                 p[3].x,
                 p[3].y,
                 start.x,
                 start.y,
                 end.x,
                 end.y,
                 !GeoVec3Equal(start, p[0]),
                 !GeoVec3Equal(end, last)};
    }
    fields_.Show(shown);
    const bool cubic = curveType_ == kCubic;
    // With a quadratic curve P3 only repeats P2, and OnOk ignores its fields, so they are hidden.
    Require<QLineEdit>(kBezierP3X).setVisible(cubic);
    Require<QLineEdit>(kBezierP3Y).setVisible(cubic);
    ShowTrimFields();
}

// Hiding a field does not clear it, so checking the box again brings back the same numbers. While
// a box is unchecked, OnOk takes the control point instead of the hidden numbers.
void CDialogBezierEdit::ShowTrimFields() {
    const bool start = Require<QCheckBox>(kBezierTrimStart).isChecked();
    const bool end = Require<QCheckBox>(kBezierTrimEnd).isChecked();
    Require<QLineEdit>(kBezierStartX).setVisible(start);
    Require<QLineEdit>(kBezierStartY).setVisible(start);
    Require<QLineEdit>(kBezierEndX).setVisible(end);
    Require<QLineEdit>(kBezierEndY).setVisible(end);
}

void CDialogBezierEdit::accept() {
    // Runs before the base class confirms, so a refused number leaves the object untouched.
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

void CDialogBezierEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // The geometry fields hold only placeholder zeros for such a curve, so nothing but the
    // attributes may be written.
    if (curveType_ != kQuadratic && curveType_ != kCubic) {
        WriteAttributesIfChanged(after);
        return;
    }
    const GeoSeg& contour = Bezier().GetContour();
    // Valid only after the type test above. In this structure `end` is P2 of a quadratic curve but
    // P3 of a cubic one, whose P2 is control2; the lines below choose accordingly.
    const auto& curve = static_cast<const GeoBz2&>(contour.Curve());
    const bool cubic = curveType_ == kCubic;
    const BezierFields read = fields_.Read();
    const BezierFields& shown = fields_.Shown();
    // The exact coordinates come from the curve itself, so a point nobody edited stays bit for bit
    // the same. The comparison for samePoints further down relies on that.
    const GeoVec3 p0 = Taken(read.p0x, read.p0y, shown.p0x, shown.p0y, curve.start);
    const GeoVec3 p1 = Taken(read.p1x, read.p1y, shown.p1x, shown.p1y, curve.control);
    GeoVec3 p2 = cubic ? static_cast<const GeoBz3&>(curve).control2 : curve.end;
    p2 = Taken(read.p2x, read.p2y, shown.p2x, shown.p2y, p2);
    // For a quadratic curve p3 merely repeats p2 and takes no part in building the curve.
    const GeoVec3 p3 = cubic ? Taken(read.p3x, read.p3y, shown.p3x, shown.p3y, curve.end) : p2;
    const GeoVec3 last = cubic ? p3 : p2;
    // An unchecked box ends the segment at the control point, as edited. With P0 at (0, 0) and a
    // trimmed start at (2, 1), unchecking moves the start back to (0, 0). A checked box with
    // untouched fields keeps the segment's present start, even if P0 was moved.
    const GeoVec3 start =
        read.trimStart ? Taken(read.startX, read.startY, shown.startX, shown.startY, contour.StartPoint())
                       : p0;
    const GeoVec3 end =
        read.trimEnd ? Taken(read.endX, read.endY, shown.endX, shown.endY, contour.EndPoint()) : last;

    // Unchanged control points keep the curve as it is (its offset and parameter shift included).
    std::unique_ptr<GeoBz2> edited;
    if (cubic)
        edited = std::make_unique<GeoBz3>(p0, p1, p2, p3, 0.0);
    else
        edited = std::make_unique<GeoBz2>(p0, p1, p2, 0.0);
    // The constructors above are not given the offset, so it is carried over by hand; without this
    // an edited curve would lose it.
    edited->offsetVector = curve.offsetVector;
    // Exact comparison is enough, because Taken hands back the original coordinates for untouched
    // fields. P2 needs its own test only for a cubic curve; for a quadratic one `last` already
    // covers it.
    const bool samePoints = p0 == curve.start && p1 == curve.control && last == curve.end &&
                            (!cubic || p2 == static_cast<const GeoBz3&>(curve).control2);
    const GeoSeg piece = GeoSegMakeBezierPiece(samePoints ? curve : *edited, start, end);
    // Comparing the finished piece catches moved control points and moved trim ends alike. If it
    // equals the old contour and the attributes are the same, the object is not marked as changed.
    if (!AttributesChanged(after) && piece.Equals(contour))
        return;
    ObjectAttributesApply(Bezier(), after);
    // `contour` and `curve` may refer to the segment replaced here, so they must not be used after
    // this line.
    Bezier().SetContour(piece);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBezierDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogBezierEdit, GBezier>(model, std::move(object));
}
