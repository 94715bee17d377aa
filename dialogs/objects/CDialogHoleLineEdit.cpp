// The hole line property dialog.
#include "dialogs/objects/CDialogHoleLineEdit.h"

#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include <QCheckBox>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GHoleLine.h"

namespace {

// Edits a straight row of holes, given in the object by two end points and in the dialog by angle,
// spacing and overall length. While the user types, change handlers keep spacing, length and count
// consistent: a new spacing or count moves the length, and a new length moves the spacing. Opening
// the dialog derives the fields from the end points. Confirming goes the other way and computes
// new end points from angle, count and spacing, so the length field is not read at that stage.
constexpr double kDegree = std::numbers::pi / 180.0;
// The spacing and the length follow each other only beyond this difference, so that the two
// handlers stop after one exchange.
constexpr double kFollowTolerance = 0.001;

constexpr std::array kHoleLineControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 78}, ObjectDialogStringId::DefinitionLine},
    ControlSpec{-1, ControlKind::Label, {7, 16, 60, 8}, ObjectDialogStringId::AngleLabel},
    ControlSpec{kHoleLineAngle, ControlKind::Edit, {80, 14, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {143, 16, 8, 8}, ObjectDialogStringId::DegreeSign},
    ControlSpec{-1, ControlKind::Label, {7, 32, 60, 8}, ObjectDialogStringId::PatternDistance},
    ControlSpec{kHoleLineSpacing, ControlKind::Edit, {80, 30, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 48, 70, 8}, ObjectDialogStringId::OverallLength},
    ControlSpec{kHoleLineLength, ControlKind::Edit, {80, 46, 60, 12}},
    ControlSpec{kHoleLineCentred, ControlKind::CheckBox, {80, 62, 80, 10}, ObjectDialogStringId::Centered},
    ControlSpec{-1, ControlKind::GroupBox, {0, 82, 196, 46}, ObjectDialogStringId::HolesFrame},
    ControlSpec{-1, ControlKind::Label, {7, 98, 60, 8}, ObjectDialogStringId::PointCountLabel},
    ControlSpec{kHoleLineCount, ControlKind::Edit, {80, 96, 40, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 114, 60, 8}, ObjectDialogStringId::HoleDiameter},
    ControlSpec{kHoleLineDiameter, ControlKind::Edit, {80, 112, 60, 12}},
};

constexpr ObjectDialogLayout kHoleLineLayout{
    kHoleLineDialogId, ObjectDialogStringId::HoleLinePropertiesTitle, 210, 266, QPoint(7, 7),
    QPoint(93, 246)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogHoleLineEdit::CDialogHoleLineEdit(GCNCKernova& model, std::unique_ptr<GHoleLine> holes)
    : CDialogFormEdit(model, std::move(holes), kHoleLineLayout, kFillAt) {
    BuildAt(kHoleLineControls, {7, 110});
    // The handlers are connected before InitDialog fills the fields, so they can already run
    // during filling. They cope with that by returning while a value they need cannot be read.
    Notifications().On(kHoleLineSpacing, ControlNotice::Change, [this] { OnSpacingChange(); });
    Notifications().On(kHoleLineLength, ControlNotice::Change, [this] { OnLengthChange(); });
    Notifications().On(kHoleLineCount, ControlNotice::Change, [this] { OnCountChange(); });
}

CDialogHoleLineEdit::~CDialogHoleLineEdit() = default;

GHoleLine& CDialogHoleLineEdit::Holes() const {
    return static_cast<GHoleLine&>(*Object());
}

// Shared by the handlers, the check on OK and the write, so all of them agree on what a usable
// count is. A fraction is cut, so 3.7 gives 3, while 0.9 is below 1 and gives nothing. The negated
// comparison also turns away a reading that is not a number.
std::optional<int32_t> CDialogHoleLineEdit::TypedCount() const {
    const std::optional<double> count = Reading(kHoleLineCount);
    if (!count || !(*count >= 1.0) || *count > kMaxCountField)
        return std::nullopt;
    return static_cast<int32_t>(std::trunc(*count));
}

void CDialogHoleLineEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GHoleLine::Params params = Holes().GetParams();
    const double length = GeoVec3Distance(params.p1, params.p2);
    Require<QCheckBox>(kHoleLineCentred).setChecked(false);
    // Five holes over a length of 40 have four gaps of 10. With fewer than two holes there is no
    // gap, and a single hole would otherwise divide by zero.
    ShowNumber(kHoleLineSpacing, params.num >= 2 ? length / (params.num - 1) : 0.0);
    ShowNumber(kHoleLineLength, length);
    // The direction comes from the two end points seen in the XY plane, in radians, and is shown
    // in degrees.
    ShowNumber(kHoleLineAngle, GeoVec3AngleXY(params.p2 - params.p1) / kDegree);
    Require<QCheckBox>(kHoleLineCentred).setChecked(params.cent);
    ShowNumber(kHoleLineDiameter, 2.0 * params.rad);
    // The count comes last: the handlers that need it do nothing before.
    ShowNumber(kHoleLineCount, params.num, 0);
}

// The spacing leads and the length follows. With 5 holes, typing 10 sets the length to 40; the
// length handler then works out 10 again, finds no difference and stops the exchange.
void CDialogHoleLineEdit::OnSpacingChange() {
    const std::optional<int32_t> count = TypedCount();
    const std::optional<double> spacing = Reading(kHoleLineSpacing);
    const std::optional<double> length = Reading(kHoleLineLength);
    if (!count || !spacing)
        return;
    const double wanted = HoleLineLength(*count, *spacing);
    // A length that cannot be read is overwritten too, so the field recovers as soon as count and
    // spacing are usable.
    if (!length || std::fabs(wanted - *length) > kFollowTolerance)
        ShowNumber(kHoleLineLength, wanted);
}

// The counterpart of OnSpacingChange: here the length leads. With 5 holes, typing 45 sets the
// spacing to 11.25.
void CDialogHoleLineEdit::OnLengthChange() {
    const std::optional<int32_t> count = TypedCount();
    const std::optional<double> spacing = Reading(kHoleLineSpacing);
    const std::optional<double> length = Reading(kHoleLineLength);
    if (!count || !length)
        return;
    const double wanted = HoleLineSpacing(*length, *count);
    if (!spacing || std::fabs(wanted - *spacing) > kFollowTolerance)
        ShowNumber(kHoleLineSpacing, wanted);
}

// A new count keeps the spacing and stretches the row: going from 5 to 6 holes at spacing 10 moves
// the length from 40 to 50.
void CDialogHoleLineEdit::OnCountChange() {
    const std::optional<int32_t> count = TypedCount();
    const std::optional<double> spacing = Reading(kHoleLineSpacing);
    if (count && spacing)
        ShowNumber(kHoleLineLength, HoleLineLength(*count, *spacing));
}

void CDialogHoleLineEdit::accept() {
    if (Object() != nullptr) {
        // A count left as shown is kept as it is, also one the field would refuse (as a file may
        // hold it).
        const std::optional<double> count = Reading(kHoleLineCount);
        const uint32_t stored = Holes().GetParams().num;
        // A count equal to the stored one skips the range test. One that differs must satisfy
        // TypedCount; otherwise the field is refused with the stored value and the dialog stays
        // open.
        if (count && *count != stored && !TypedCount()) {
            RefuseNumber(kHoleLineCount, ObjectDialogStringId::CountRefused, stored, 0);
            return;
        }
    }
    CDialogFormEdit::accept();
}

void CDialogHoleLineEdit::OnOk() {
    const GHoleLine::Params old = Holes().GetParams();
    const double angle = Number(kHoleLineAngle) * kDegree;
    const double spacing = Number(kHoleLineSpacing);
    const double radius = Number(kHoleLineDiameter) / 2.0;
    // The fallback serves a stored count outside the accepted range that the user left alone:
    // accept lets it through, TypedCount gives nothing, and the old number is kept.
    const int32_t count = TypedCount().value_or(static_cast<int32_t>(old.num));
    const bool centred = Require<QCheckBox>(kHoleLineCentred).isChecked();
    const double presentLength = GeoVec3Distance(old.p1, old.p2);
    // Derived by the same rule as in InitDialog, so an untouched spacing field compares equal
    // within the digits tested.
    const double presentSpacing = old.num >= 2 ? presentLength / (old.num - 1) : 0.0;
    // The angle is compared in radians, after the typed degrees were converted. The length needs
    // no test of its own because it follows from count and spacing.
    const bool changed = GeoDiffersAtDigits(4, GeoVec3AngleXY(old.p2 - old.p1), angle) ||
                         GeoDiffersAtDigits(4, presentSpacing, spacing) ||
                         GeoDiffersAtDigits(4, radius, old.rad) || static_cast<uint32_t>(count) != old.num ||
                         centred != old.cent;
    // Attributes and fill are handled in this call whether or not the geometry changed; the hole
    // parameters below are replaced only when it returns true.
    if (!WriteCommon(changed))
        return;
    // Starts from the old parameters so that whatever the dialog does not edit is kept.
    GHoleLine::Params params = old;
    // With 5 holes at spacing 10 the new length is 40. Uncentred, the row runs 40 from the first
    // hole; centred, each end lies 20 from the old middle.
    std::tie(params.p1, params.p2) =
        HoleLineEnds(old.p1, old.p2, angle, HoleLineLength(count, spacing), centred);
    params.num = static_cast<uint32_t>(count);
    params.cent = centred;
    params.rad = radius;
    Holes().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakeHoleLineDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogHoleLineEdit, GHoleLine>(model, std::move(object));
}
