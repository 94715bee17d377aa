// The spline property dialog.
#include "dialogs/objects/CDialogSplineEdit.h"

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "model/GSpline.h"

namespace {

// Edits a spline through its control points, its type and two optional trimmed ends. The
// constructor copies the spline's state into the dialog and decides which ends are trimmed by
// comparing the curve's ends with the first and last control points. From then on ReadOwnControls
// moves the controls into the members and RefreshOwnControls moves the members back, while the
// base class holds the point list. OnOk compares this working state with the spline and rebuilds
// it only if something differs.
constexpr ObjectDialogLayout kSplineLayout{
    kSplineDialogId, ObjectDialogStringId::SplinePropertiesTitle, 210, 320, QPoint(7, 7), QPoint(93, 300)};

constexpr PointListTexts kSplineTexts{ObjectDialogStringId::InsertPoint, ObjectDialogStringId::DeletePoint,
                                      ObjectDialogStringId::ClosedSplinecurve};

// The order is that of the entry numbers in SplineTypeOfEntry and SplineEntryOfType; all three
// must change together.
constexpr std::array kTypeNames = {ObjectDialogStringId::SplineLocalInterpolating,
                                   ObjectDialogStringId::SplineGlobalInterpolating,
                                   ObjectDialogStringId::SplineApproximating};

// The type box and the trimmed ends: each a box and its point's x and y.
using EndRow = DialogRow<SplineEndValues>;
constexpr EndRow kEndRows[] = {
    EndRow{{kSplineTrimStart, ControlKind::CheckBox, {14, 236, 120, 10}, ObjectDialogStringId::TrimmedStartingPoint}},
    EndRow{{kSplineStartX, ControlKind::Edit, {40, 247, 64, 12}}, BindNumber(&SplineEndValues::startX, 4)},
    EndRow{{kSplineStartY, ControlKind::Edit, {108, 247, 64, 12}}, BindNumber(&SplineEndValues::startY, 4)},
    EndRow{{kSplineTrimEnd, ControlKind::CheckBox, {14, 263, 120, 10}, ObjectDialogStringId::TrimmedEndpoint}},
    EndRow{{kSplineEndX, ControlKind::Edit, {40, 274, 64, 12}}, BindNumber(&SplineEndValues::endX, 4)},
    EndRow{{kSplineEndY, ControlKind::Edit, {108, 274, 64, 12}}, BindNumber(&SplineEndValues::endY, 4)},
};
// Positions in kEndRows, where 0 and 3 are the check boxes. A row inserted or moved there must be
// followed here, or the wrong field is read and hidden.
constexpr size_t kStartXRow = 1;
constexpr size_t kStartYRow = 2;
constexpr size_t kEndXRow = 4;
constexpr size_t kEndYRow = 5;

// The curve type of a piecewise cubic.
constexpr int kCubicType = 8;

// Whether an end that is not trimmed follows the end control point: always, except on a closed
// curve other than a piecewise cubic, whose ends stay where they are.
bool EndsFollowPoints(const GeoSeg& curve) {
    // The middle test catches a curve with almost no parameter range: its ends coincide without
    // its being closed, so they still follow the points.
    return curve.CurveType() == kCubicType || curve.t1 - curve.t0 <= 0.01 * gTolerance ||
           !GeoVec3Equal(curve.StartPoint(), curve.EndPoint());
}

} // namespace

int SplineTypeOfEntry(int entry) {
    // Entries 0, 1 and 2 give types 2, 0 and 1. Any other entry, such as the -1 of a list without
    // a selection, gives 0.
    return entry == 0 ? 2 : entry == 2 ? 1 : 0;
}

int SplineEntryOfType(int type) {
    // The inverse for types 0 to 2. Any other type lands on entry 0, which would convert back to
    // 2, so the round trip does not preserve it.
    return type == 0 ? 1 : type == 1 ? 2 : 0;
}

CDialogSplineEdit::CDialogSplineEdit(GCNCKernova& model, std::unique_ptr<GSpline> spline)
    : CDialogPointListEdit(model, std::move(spline), kSplineLayout, kSplineTexts, kSplineMaxPoints) {
    BuildControls(*this, std::vector<ControlSpec>{
                             {-1, ControlKind::Label, {14, 116, 44, 8}, ObjectDialogStringId::SplineTypeLabel},
                             {kSplineType, ControlKind::ListCombo, {60, 114, 124, 60}},
                         });
    ends_ = std::make_unique<DialogBinder<SplineEndValues>>(
        kEndRows, ::BuildControls(*this, ControlSpecs<SplineEndValues>(kEndRows)));
    Notifications().On(kSplineTrimStart, ControlNotice::Click, [this] { OnTrimBox(); });
    Notifications().On(kSplineTrimEnd, ControlNotice::Click, [this] { OnTrimBox(); });

    // Every control point the spline has (the rows scroll through all of them).
    const GSpline& own = Spline();
    const GeoSeg& contour = own.GetContour();
    start_ = contour.StartPoint();
    end_ = contour.EndPoint();
    type_ = own.Type();
    const std::vector<GeoVec3>& points = own.ControlPoints();
    // Without control points there is no first or last one to compare, and both ends count as
    // untrimmed.
    if (!points.empty()) {
        // If the first control point is (0, 0) and the curve starts at (2, 1), the start counts as
        // trimmed.
        startTrimmedAtOpen_ = !GeoVec3Equal(points.front(), start_);
        endTrimmedAtOpen_ = !GeoVec3Equal(points.back(), end_);
        // When both the point list and the curve close on themselves, the curve may merely begin
        // elsewhere on the loop. With points closing at (0, 0) and a curve closing at (5, 5), both
        // tests above report a trim, and it is withdrawn here.
        if (GeoVec3Equal(points.front(), points.back()) && GeoVec3Equal(start_, end_))
            startTrimmedAtOpen_ = endTrimmedAtOpen_ = false;
    }
    // The AtOpen pair stays as it is for OnOk to compare with; this pair follows the user.
    trimStart_ = startTrimmedAtOpen_;
    trimEnd_ = endTrimmedAtOpen_;
    SetList(points, contour, own.HasFlag(GOF_RIGID), GeoVec3Equal(start_, end_));
}

CDialogSplineEdit::~CDialogSplineEdit() = default;

GSpline& CDialogSplineEdit::Spline() const {
    return static_cast<GSpline&>(*Object());
}

void CDialogSplineEdit::InitDialog() {
    // Insert finds its points on the whole curve, not only on the trimmed piece.
    Curve().ExtendBothEnds(14560.0);
    auto* types = Control<QComboBox>(kSplineType);
    types->clear();
    for (AppStringRef name : kTypeNames)
        types->addItem(QString::fromUtf8(AppText(name).data(), static_cast<qsizetype>(AppText(name).size())));
    // RefreshOwnControls selects the type by index, so the list is filled before the base class
    // takes over.
    CDialogPointListEdit::InitDialog();
}

// Returns false at the first end field that cannot be read. By then the type and both box states
// have already been taken over, and possibly one coordinate as well.
bool CDialogSplineEdit::ReadOwnControls() {
    // The list left at the entry it was shown keeps the type as it is, also one it has no entry for.
    const int typeEntry = Require<QComboBox>(kSplineType).currentIndex();
    if (typeEntry != shownTypeEntry_)
        type_ = SplineTypeOfEntry(typeEntry);
    trimStart_ = Require<QCheckBox>(kSplineTrimStart).isChecked();
    trimEnd_ = Require<QCheckBox>(kSplineTrimEnd).isChecked();
    const std::vector<GeoVec3>& points = Points();
    // With an empty list, front() and back() below would be undefined.
    if (points.empty())
        return true;
    const FieldMessageSink sink = MessageSink();
    const bool follow = EndsFollowPoints(Curve());
    if (trimStart_) {
        if (!ReadBoundNumber<SplineEndValues>(*ends_, kEndRows, kStartXRow, start_.x, sink) ||
            !ReadBoundNumber<SplineEndValues>(*ends_, kEndRows, kStartYRow, start_.y, sink))
            return false;
    } else if (follow) {
        // An untrimmed end sits on its control point, so moving the first point moves the start
        // along with it. When the ends do not follow, start_ keeps its earlier value.
        start_ = points.front();
    }
    if (trimEnd_) {
        if (!ReadBoundNumber<SplineEndValues>(*ends_, kEndRows, kEndXRow, end_.x, sink) ||
            !ReadBoundNumber<SplineEndValues>(*ends_, kEndRows, kEndYRow, end_.y, sink))
            return false;
    } else if (follow) {
        end_ = points.back();
    }
    return true;
}

void CDialogSplineEdit::RefreshOwnControls() {
    // Remembered so that ReadOwnControls can tell a choice by the user from the entry put here,
    // which matters for a type without an entry of its own.
    shownTypeEntry_ = SplineEntryOfType(type_);
    Require<QComboBox>(kSplineType).setCurrentIndex(shownTypeEntry_);
    const bool open = !Closed();
    auto* trimStart = Control<QCheckBox>(kSplineTrimStart);
    auto* trimEnd = Control<QCheckBox>(kSplineTrimEnd);
    trimStart->setEnabled(open && GeometryFrameEnabled());
    trimEnd->setEnabled(open && GeometryFrameEnabled());
    // A closed list shows both boxes cleared and disabled, whatever trimStart_ and trimEnd_ hold;
    // the members are not changed here.
    trimStart->setChecked(trimStart_ && open);
    trimEnd->setChecked(trimEnd_ && open);
    ends_->Show(SplineEndValues{start_.x, start_.y, end_.x, end_.y});
    // The handler is tied to clicks, and setting a box from code is not a click, so the fields'
    // visibility is brought up to date by a direct call.
    OnTrimBox();
}

// Only shows or hides the coordinate fields. The box states reach trimStart_ and trimEnd_ through
// ReadOwnControls.
void CDialogSplineEdit::OnTrimBox() {
    const bool start = Require<QCheckBox>(kSplineTrimStart).isChecked();
    const bool end = Require<QCheckBox>(kSplineTrimEnd).isChecked();
    ends_->Widget(kStartXRow)->setVisible(start);
    ends_->Widget(kStartYRow)->setVisible(start);
    ends_->Widget(kEndXRow)->setVisible(end);
    ends_->Widget(kEndYRow)->setVisible(end);
}

void CDialogSplineEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    GSpline& spline = Spline();
    const std::vector<GeoVec3>& own = spline.ControlPoints();
    const std::vector<GeoVec3>& points = Points();
    const bool trimStart = Require<QCheckBox>(kSplineTrimStart).isChecked();
    const bool trimEnd = Require<QCheckBox>(kSplineTrimEnd).isChecked();
    // The sizes are compared before the loop below, which indexes both lists with one counter and
    // would otherwise run past the shorter one.
    bool same = !AttributesChanged(after) && type_ == spline.Type() && points.size() == own.size() &&
                Rigid() == spline.HasFlag(GOF_RIGID) && trimStart == startTrimmedAtOpen_ &&
                trimEnd == endTrimmedAtOpen_;
    for (size_t i = 0; same && i < points.size(); ++i)
        same = GeoVec3Equal(points[i], own[i]);
    // Only a trimmed end has a position of its own to compare; for an untrimmed one the comparison
    // stops at the control points and the box states.
    if (same && trimStart)
        same = GeoVec3Equal(start_, spline.GetContour().StartPoint());
    if (same && trimEnd)
        same = GeoVec3Equal(end_, spline.GetContour().EndPoint());
    if (same)
        return;
    ObjectAttributesApply(spline, after);
    // All comparisons read the spline's own points and contour, so they must be finished before
    // this call replaces them.
    spline.Rebuild(points, start_, end_);
    spline.SetType(static_cast<uint8_t>(type_));
    spline.SetFlags(GOF_RIGID, Rigid());
    // Reached only when the spline was rewritten; the early return above skips it.
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeSplineDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogSplineEdit, GSpline>(model, std::move(object));
}
