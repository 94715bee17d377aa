// The oblong property dialog.
#include "dialogs/objects/CDialogOblongEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/NumberFormat.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "model/GTextFormat.h"
#include "shapes/GOblong.h"

namespace {

// Lets the user fix an oblong by two of three descriptions and works out the third as the fields
// change. InitDialog fills the fields from the object's parameters and ends in Recalculate, which
// the handlers for descriptions, radii and typed numbers call again later. Recalculate writes into
// the same fields whose change notices trigger it, so recompute_ is false while it runs and before
// its first run. The object stays untouched until OK: accept first tests a typed path length, then
// OnOk compares the fields with the stored parameters and writes them back.
constexpr double kDegree = std::numbers::pi / 180.0;

// Positions are relative to the block, which the constructor places at (7, 108): the X1 field at
// (80, 12) lands at (87, 120), and the box, 150 high, ends at 258, above the buttons at 266. Each
// radio starts a group of its own, since two descriptions are selected at the same time.
constexpr std::array kCentreControls = {
    // Not the attribute frame's id: the dispatcher disables that frame for objects whose outline
    // is generated, and every oblong's is.
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 150}, ObjectDialogStringId::CenterPositions},
    ControlSpec{kOblongPoint1,
                ControlKind::RadioButton,
                {7, 13, 60, 10},
                ObjectDialogStringId::OblongPoint1,
                kControlGroupStart},
    ControlSpec{-1, ControlKind::Label, {70, 14, 8, 8}, AppStringId::CoordinateX},
    ControlSpec{kOblongX1, ControlKind::Edit, {80, 12, 48, 12}},
    ControlSpec{-1, ControlKind::Label, {133, 14, 8, 8}, AppStringId::CoordinateY},
    ControlSpec{kOblongY1, ControlKind::Edit, {143, 12, 48, 12}},
    ControlSpec{kOblongPoint2,
                ControlKind::RadioButton,
                {7, 29, 60, 10},
                ObjectDialogStringId::OblongPoint2,
                kControlGroupStart},
    ControlSpec{-1, ControlKind::Label, {70, 30, 8, 8}, AppStringId::CoordinateX},
    ControlSpec{kOblongX2, ControlKind::Edit, {80, 28, 48, 12}},
    ControlSpec{-1, ControlKind::Label, {133, 30, 8, 8}, AppStringId::CoordinateY},
    ControlSpec{kOblongY2, ControlKind::Edit, {143, 28, 48, 12}},
    ControlSpec{kOblongPolar,
                ControlKind::RadioButton,
                {7, 45, 120, 10},
                ObjectDialogStringId::PolarDescription,
                kControlGroupStart},
    ControlSpec{-1, ControlKind::Label, {17, 62, 50, 8}, ObjectDialogStringId::AngleLabel},
    ControlSpec{kOblongAngle, ControlKind::Edit, {80, 60, 48, 12}},
    ControlSpec{-1, ControlKind::Label, {131, 62, 8, 8}, ObjectDialogStringId::DegreeSign},
    ControlSpec{-1, ControlKind::Label, {17, 78, 50, 8}, ObjectDialogStringId::PatternDistance},
    ControlSpec{
        kOblongDistanceMode, ControlKind::RadioButton, {66, 77, 12, 10}, AppStringRef{}, kControlGroupStart},
    ControlSpec{kOblongDistance, ControlKind::Edit, {80, 76, 48, 12}},
    ControlSpec{-1, ControlKind::Label, {17, 94, 50, 8}, ObjectDialogStringId::PathLength},
    ControlSpec{
        kOblongLengthMode, ControlKind::RadioButton, {66, 93, 12, 10}, AppStringRef{}, kControlGroupStart},
    ControlSpec{kOblongPathLength, ControlKind::Edit, {80, 92, 48, 12}},
    ControlSpec{
        kOblongRadius1Label, ControlKind::Label, {17, 114, 60, 8}, ObjectDialogStringId::OblongRadius1},
    ControlSpec{kOblongRadius1, ControlKind::Edit, {80, 112, 48, 12}},
    ControlSpec{
        kOblongRadius2Label, ControlKind::Label, {17, 130, 60, 8}, ObjectDialogStringId::OblongRadius2},
    ControlSpec{kOblongRadius2, ControlKind::Edit, {80, 128, 48, 12}},
    ControlSpec{
        kOblongEqualRadii, ControlKind::CheckBox, {136, 113, 56, 10}, ObjectDialogStringId::EqualRadii},
};

constexpr std::array kRadios = {kOblongPoint1, kOblongPoint2, kOblongPolar, kOblongDistanceMode,
                                kOblongLengthMode};
// Inputs and results are both listed, because which fields are results depends on the selected
// descriptions. A new number field that affects the outline has to be added here, or typing in it
// leaves the other fields stale.
constexpr std::array kFollowed = {kOblongX1,         kOblongY1,      kOblongX2,
                                  kOblongY2,         kOblongAngle,   kOblongDistance,
                                  kOblongPathLength, kOblongRadius1, kOblongRadius2};

constexpr ObjectDialogLayout kOblongLayout{
    kOblongDialogId, ObjectDialogStringId::OblongPropertiesTitle, 210, 286, QPoint(7, 7), QPoint(93, 266)};
constexpr QPoint kFillAt(7, 91);

} // namespace

// Builds the controls and connects the handlers but shows no values yet; InitDialog does that.
// Since recompute_ starts false, a change notice arriving before then computes nothing from
// half-filled fields.
CDialogOblongEdit::CDialogOblongEdit(GCNCKernova& model, std::unique_ptr<GOblong> oblong)
    : CDialogFormEdit(model, std::move(oblong), kOblongLayout, kFillAt) {
    BuildAt(kCentreControls, {7, 108});
    // Each radio stands alone: the handlers decide which of them stay selected.
    for (const int id : kRadios) {
        auto* radio = Control<QRadioButton>(id);
        // Qt makes radio buttons with the same parent exclusive by default, so selecting the
        // second centre would clear the first. An explicit button group enforces the same rule
        // separately and is switched off as well.
        radio->setAutoExclusive(false);
        if (radio->group() != nullptr)
            radio->group()->setExclusive(false);
    }
    Notifications().On(kOblongPoint1, ControlNotice::Click, [this] { OnDescription(Point1); });
    Notifications().On(kOblongPoint2, ControlNotice::Click, [this] { OnDescription(Point2); });
    Notifications().On(kOblongPolar, ControlNotice::Click, [this] { OnDescription(Polar); });
    Notifications().On(kOblongDistanceMode, ControlNotice::Click, [this] { OnMode(true); });
    Notifications().On(kOblongLengthMode, ControlNotice::Click, [this] { OnMode(false); });
    Notifications().On(kOblongEqualRadii, ControlNotice::Click, [this] { OnEqualRadii(); });
    for (const int id : kFollowed) {
        Notifications().On(id, ControlNotice::Change, [this] {
            // Recalculate fills followed fields itself; without this test each number it shows
            // would start it again from within.
            if (recompute_)
                Recalculate();
        });
    }
}

CDialogOblongEdit::~CDialogOblongEdit() = default;

// Needs a non-null object, so callers test Object() first or run only when there is one. The cast
// relies on the constructor accepting nothing but a GOblong.
GOblong& CDialogOblongEdit::Oblong() const {
    return static_cast<GOblong&>(*Object());
}

bool CDialogOblongEdit::Selected(int id) const {
    return Require<QRadioButton>(id).isChecked();
}

// Qt does not emit clicked for setChecked, so a selection made here does not count as a click by
// the user and leaves last_ alone.
void CDialogOblongEdit::Select(int id, bool selected) {
    Require<QRadioButton>(id).setChecked(selected);
}

// Gives nothing when a radius it needs cannot be read, and the callers then skip whatever depends
// on the radii. With equal radii the hidden second field is ignored, so unreadable text in it does
// no harm. Negative entries count as 0: -2 and 5 give 0 and 5.
std::optional<std::pair<double, double>> CDialogOblongEdit::Radii() const {
    const std::optional<double> r1 = Reading(kOblongRadius1);
    const std::optional<double> r2 =
        Require<QCheckBox>(kOblongEqualRadii).isChecked() ? r1 : Reading(kOblongRadius2);
    if (!r1 || !r2)
        return std::nullopt;
    return std::pair{std::max(*r1, 0.0), std::max(*r2, 0.0)};
}

// Starts with both centres selected, as these are what the object stores, and derives the polar
// fields from them. The distance radio is selected before Recalculate because that reads the mode
// to decide which polar field is enabled.
void CDialogOblongEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GOblong::Params params = Oblong().GetParams();
    Select(kOblongPoint1, true);
    Select(kOblongPoint2, true);
    Select(kOblongPolar, false);
    ShowNumber(kOblongX1, params.first.x);
    ShowNumber(kOblongY1, params.first.y);
    ShowNumber(kOblongX2, params.second.x);
    ShowNumber(kOblongY2, params.second.y);
    ShowNumber(kOblongRadius1, params.rad1);
    ShowNumber(kOblongRadius2, params.rad2);
    Require<QCheckBox>(kOblongEqualRadii).setChecked(params.sym);
    // Called directly because setting the box from code is no click. On the first run recompute_
    // is still false, so this only adjusts the label and the second radius field.
    OnEqualRadii();
    Select(kOblongDistanceMode, true);
    Select(kOblongLengthMode, false);
    Recalculate();
}

// Keeps two descriptions selected: the clicked one and the one clicked before it. From the start,
// with both centres selected and last_ at Point1, a click on Polar clears Point2 and leaves Point1
// and Polar; a click on Point2 then clears Point1 and leaves Point2 and Polar.
void CDialogOblongEdit::OnDescription(Description clicked) {
    // Indexed by Description, so the order must match Point1 = 0, Point2 = 1, Polar = 2.
    constexpr std::array ids = {kOblongPoint1, kOblongPoint2, kOblongPolar};
    // A click on a selected one leaves it selected, as a radio button does.
    Select(ids[clicked], true);
    // A repeated click on the same description drops nothing; otherwise the loop would clear both
    // of the others and leave just one selected.
    if (clicked != last_) {
        for (int k = 0; k < 3; ++k) {
            if (k != clicked && k != last_)
                Select(ids[k], false);
        }
        Recalculate();
    }
    last_ = clicked;
}

// Exchanges which of the two polar fields can be typed in. The numbers stay as shown; the next
// recalculation takes the newly chosen field as its input.
void CDialogOblongEdit::OnMode(bool distance) {
    Select(distance ? kOblongDistanceMode : kOblongLengthMode, true);
    Select(distance ? kOblongLengthMode : kOblongDistanceMode, false);
    const bool polar = Selected(kOblongPolar);
    Require<QLineEdit>(kOblongDistance).setEnabled(polar && distance);
    Require<QLineEdit>(kOblongPathLength).setEnabled(polar && !distance);
}

void CDialogOblongEdit::OnEqualRadii() {
    const bool equal = Require<QCheckBox>(kOblongEqualRadii).isChecked();
    Require<QLineEdit>(kOblongRadius2).setVisible(!equal);
    Require<QLabel>(kOblongRadius2Label).setVisible(!equal);
    Control<QLabel>(kOblongRadius1Label)
        ->setText(QString::fromUtf8(
            AppText(equal ? ObjectDialogStringId::OblongRadius : ObjectDialogStringId::OblongRadius1)));
    // False while InitDialog fills the fields for the first time, when the mode radios are not set
    // yet; InitDialog recalculates at its end.
    if (recompute_)
        Recalculate();
}

// First brings the enabled and visible states in line with the radios, then computes in one of two
// directions: the other centre from one centre and the polar fields, or the polar fields from both
// centres. A field that gives no reading blocks only the results that need it, and those keep
// their old numbers.
void CDialogOblongEdit::Recalculate() {
    recompute_ = false;
    const bool point1 = Selected(kOblongPoint1);
    const bool point2 = Selected(kOblongPoint2);
    const bool polar = Selected(kOblongPolar);
    const bool byDistance = Selected(kOblongDistanceMode);
    for (const int id : {kOblongX1, kOblongY1})
        Require<QLineEdit>(id).setEnabled(point1);
    for (const int id : {kOblongX2, kOblongY2})
        Require<QLineEdit>(id).setEnabled(point2);
    Require<QLineEdit>(kOblongAngle).setEnabled(polar);
    Require<QLineEdit>(kOblongDistance).setEnabled(polar && byDistance);
    Require<QLineEdit>(kOblongPathLength).setEnabled(polar && !byDistance);
    Require<QRadioButton>(kOblongDistanceMode).setVisible(polar);
    Require<QRadioButton>(kOblongLengthMode).setVisible(polar);

    const std::optional<std::pair<double, double>> radii = Radii();
    // The centres and the angle are read before any field is written, so the results come from the
    // user's input and not from numbers shown further down.
    const std::optional<double> x1 = Reading(kOblongX1);
    const std::optional<double> y1 = Reading(kOblongY1);
    const std::optional<double> x2 = Reading(kOblongX2);
    const std::optional<double> y2 = Reading(kOblongY2);
    const std::optional<double> angleDeg = Reading(kOblongAngle);
    if (polar && (point1 || point2)) {
        std::optional<double> distance;
        if (byDistance) {
            distance = Reading(kOblongDistance);
            if (distance && radii)
                ShowNumber(kOblongPathLength, OblongPathLength(*distance, radii->first, radii->second));
        } else if (const std::optional<double> length = Reading(kOblongPathLength); length && radii) {
            // A length no distance gives leaves the distance as it was (OK refuses the length).
            distance = OblongCentreDistanceForLength(*length, radii->first, radii->second);
            if (distance)
                ShowNumber(kOblongDistance, *distance);
            else
                distance = Reading(kOblongDistance);
        }
        if (distance && angleDeg) {
            const double angle = *angleDeg * kDegree;
            const double dx = *distance * std::cos(angle);
            const double dy = *distance * std::sin(angle);
            // The angle points from the first centre to the second, so the offset is added to the
            // first and subtracted from the second. With distance 20 and angle 0, a first centre
            // (10, 5) gives (30, 5), and a second centre (30, 5) gives (10, 5) back.
            if (point1 && x1 && y1) {
                ShowNumber(kOblongX2, *x1 + dx);
                ShowNumber(kOblongY2, *y1 + dy);
            } else if (point2 && x2 && y2) {
                ShowNumber(kOblongX1, *x2 - dx);
                ShowNumber(kOblongY1, *y2 - dy);
            }
        }
    } else if (x1 && y1 && x2 && y2) {
        const double dx = *x2 - *x1;
        const double dy = *y2 - *y1;
        double angle = GeoAngleOf(dy, dx);
        // Brings the direction into a full turn from 0: -90 degrees is shown as 270.
        if (angle < 0.0)
            angle += 2.0 * std::numbers::pi;
        ShowNumber(kOblongAngle, angle / kDegree);
        // Distance and length are filled even while Polar is not selected, so a later switch to it
        // starts from the oblong as it stands. Centres (0, 0) and (3, 4) show a distance of 5.
        const double distance = std::hypot(dx, dy);
        ShowNumber(kOblongDistance, distance);
        if (radii)
            ShowNumber(kOblongPathLength, OblongPathLength(distance, radii->first, radii->second), 3);
    }
    // Every path must reach this line, as an early return would leave the fields no longer
    // following each other.
    recompute_ = true;
}

// Only a typed path length is tested here, since in the other cases the length is a result. If the
// length or a radius cannot be read, the test is skipped and the base's accept takes over.
void CDialogOblongEdit::accept() {
    if (Object() != nullptr && Selected(kOblongPolar) && Selected(kOblongLengthMode)) {
        const std::optional<double> length = Reading(kOblongPathLength);
        const std::optional<std::pair<double, double>> radii = Radii();
        if (length && radii && !OblongCentreDistanceForLength(*length, radii->first, radii->second)) {
            const std::string typed = FormatNumber(4, *length);
            const std::string shortest =
                FormatNumber(4, OblongShortestPathLength(radii->first, radii->second));
            MessageSink()(static_cast<int32_t>(ObjectDialogStringId::OblongLengthRefused),
                          FormatText(std::string(AppText(ObjectDialogStringId::OblongLengthRefused)).c_str(),
                                     typed.c_str(), shortest.c_str()));
            // Returning without the base's accept keeps the dialog open, with the cursor in the
            // refused field.
            Require<QLineEdit>(kOblongPathLength).setFocus();
            return;
        }
    }
    CDialogFormEdit::accept();
}

void CDialogOblongEdit::OnOk() {
    const GOblong::Params old = Oblong().GetParams();
    // Starts from the stored parameters so that members this dialog has no field for keep their
    // values.
    GOblong::Params params = old;
    params.first = {Number(kOblongX1), Number(kOblongY1), 0.0};
    params.second = {Number(kOblongX2), Number(kOblongY2), 0.0};
    // A radius of 0 or below is stored as 0.001. The second is taken from its own field even when
    // equal radii hide it; params.sym goes along with it.
    params.rad1 = std::max(Number(kOblongRadius1), 0.001);
    params.rad2 = std::max(Number(kOblongRadius2), 0.001);
    params.sym = Require<QCheckBox>(kOblongEqualRadii).isChecked();
    // Numbers are compared at 4 digits, so a smaller deviation does not count as a change by
    // itself. The equal-radii flag is compared exactly, so switching it alone does count.
    const auto differs = [](double a, double b) { return GeoDiffersAtDigits(4, a, b); };
    const bool changed = differs(params.first.x, old.first.x) || differs(params.first.y, old.first.y) ||
                         differs(params.second.x, old.second.x) || differs(params.second.y, old.second.y) ||
                         differs(params.rad1, old.rad1) || differs(params.rad2, old.rad2) ||
                         params.sym != old.sym;
    // Told whether the oblong's own values differ; when it returns false the centres and radii are
    // not written either.
    if (!WriteCommon(changed))
        return;
    Oblong().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakeOblongDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogOblongEdit, GOblong>(model, std::move(object));
}
