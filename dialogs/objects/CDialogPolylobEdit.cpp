// The polylobular profile property dialog.
#include "dialogs/objects/CDialogPolylobEdit.h"

#include <array>
#include <cmath>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GPolylob.h"

namespace {

// Shows a polylobular profile's placement and four dimensions, corrects the dimension fields as a
// set whenever one of them is left, and writes everything back on OK. The head and root fields
// hold diameters while the profile stores half of each, so InitDialog doubles and OnOk halves.
// OnOk gathers the edited values and compares them with the stored ones first. The profile's
// placement and parameters are set only after WriteCommon has returned true.
constexpr std::array kDimensionControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 80}, ObjectDialogStringId::DimensionsFrame},
    ControlSpec{-1, ControlKind::Label, {7, 16, 64, 8}, ObjectDialogStringId::TipCount},
    ControlSpec{kPolylobCount, ControlKind::Edit, {73, 14, 40, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 32, 64, 8}, ObjectDialogStringId::CornerRadius},
    ControlSpec{kPolylobTip, ControlKind::Edit, {73, 30, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 48, 64, 8}, ObjectDialogStringId::HeadDiameter},
    ControlSpec{kPolylobHead, ControlKind::Edit, {73, 46, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 64, 64, 8}, ObjectDialogStringId::RootDiameter},
    ControlSpec{kPolylobRoot, ControlKind::Edit, {73, 62, 70, 12}},
};

constexpr ObjectDialogLayout kPolylobLayout{
    kPolylobDialogId, ObjectDialogStringId::PolylobPropertiesTitle, 210, 266, QPoint(7, 7), QPoint(93, 246)};
constexpr QPoint kFillAt(7, 91);

constexpr std::array kEntryIds = {kPolylobCount, kPolylobTip, kPolylobHead, kPolylobRoot};

// The count the field shows for a stored count: at least three.
int32_t ShownLobeCount(int32_t stored) {
    // A stored 2 shows as 3, a stored 5 as 5. InitDialog and OnOk must share this mapping, because
    // OnOk recognises an untouched count by it.
    return stored < 3 ? 3 : stored;
}

} // namespace

CDialogPolylobEdit::CDialogPolylobEdit(GCNCKernova& model, std::unique_ptr<GPolylob> profile)
    : CDialogFormEdit(model, std::move(profile), kPolylobLayout, kFillAt) {
    BuildPlacement({7, 110});
    BuildAt(kDimensionControls, {7, 160});
    for (const int id : kEntryIds)
        OnLeave(id, [this] { Normalise(); });
}

CDialogPolylobEdit::~CDialogPolylobEdit() = default;

GPolylob& CDialogPolylobEdit::Profile() const {
    // The cast is unchecked; it relies on the constructor accepting nothing but a GPolylob.
    return static_cast<GPolylob&>(*Object());
}

void CDialogPolylobEdit::Normalise() {
    const std::optional<double> count = Reading(kPolylobCount);
    const std::optional<double> tip = Reading(kPolylobTip);
    const std::optional<double> head = Reading(kPolylobHead);
    const std::optional<double> root = Reading(kPolylobRoot);
    // The four are normalised together, so one unreadable field leaves them all as typed. The
    // bound on the count comes before the cast to int, which is undefined for a value outside
    // int's range.
    if (!count || !tip || !head || !root || std::fabs(*count) > 1e6)
        return;
    // The fraction is cut toward zero: 5.9 goes in as 5.
    const PolylobEntries normal =
        NormalisedPolylobEntries({static_cast<int>(std::trunc(*count)), *tip, *head, *root});
    ShowNumber(kPolylobCount, normal.count, 0);
    ShowNumber(kPolylobTip, normal.tip);
    ShowNumber(kPolylobHead, normal.headDiameter);
    ShowNumber(kPolylobRoot, normal.rootDiameter);
}

void CDialogPolylobEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GPolylob::Params params = Profile().GetParams();
    ShowPlacement(Profile().GetPlacement());
    ShowNumber(kPolylobCount, ShownLobeCount(params.num), 0);
    ShowNumber(kPolylobTip, params.tip);
    ShowNumber(kPolylobHead, 2.0 * params.head);
    ShowNumber(kPolylobRoot, 2.0 * params.root);
}

void CDialogPolylobEdit::OnOk() {
    const GPolylob::Params old = Profile().GetParams();
    const PlacementFields shown = ShownPlacement();
    const PlacementFields edited = EditedPlacementFields();
    // With a stored 2 and the field still at 3, num stays 2, so the count alone does not make
    // valuesChanged true.
    GPolylob::Params params;
    // A count left as shown keeps the stored one, also one below three that the field shows as
    // three.
    params.num = Number(kPolylobCount) == ShownLobeCount(old.num) ? old.num : Count(kPolylobCount);
    params.tip = Number(kPolylobTip);
    params.head = Number(kPolylobHead) / 2.0;
    params.root = Number(kPolylobRoot) / 2.0;
    // The placement is compared field with field, the dimensions with the stored radii at four
    // digits, so a smaller difference is not an edit.
    const bool valuesChanged = PlacementFieldsDiffer(shown, edited, 0.01 * gTolerance) ||
                               GeoDiffersAtDigits(4, params.tip, old.tip) ||
                               GeoDiffersAtDigits(4, params.root, old.root) ||
                               GeoDiffersAtDigits(4, params.head, old.head) || params.num != old.num;
    if (!WriteCommon(valuesChanged))
        return;
    // Built from the edited fields alone; the profile's former placement does not enter into it.
    Profile().SetPlacement(PlacementAt(edited));
    Profile().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakePolylobDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogPolylobEdit, GPolylob>(model, std::move(object));
}
