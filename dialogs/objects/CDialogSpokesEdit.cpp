// The spokes property dialog.
#include "dialogs/objects/CDialogSpokesEdit.h"

#include <array>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GSpokes.h"

namespace {

// Builds the form for a spokes shape and carries its numbers both ways. InitDialog copies the
// shape's Params into the edit fields, and OnOk gathers the fields into a fresh Params, compares
// it with the old one and hands it to the shape once WriteCommon lets it through. The base class
// holds the shape, and Spokes() gives the typed view of it that both steps use.
constexpr std::array kSpokesControls = {
    ControlSpec{-1, ControlKind::Label, {7, 2, 70, 8}, ObjectDialogStringId::PointCountLabel},
    ControlSpec{kSpokesCount, ControlKind::Edit, {80, 0, 40, 12}},
    ControlSpec{-1, ControlKind::GroupBox, {0, 16, 196, 44}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{-1, ControlKind::Label, {7, 30, 70, 8}, ObjectDialogStringId::HubRadius},
    ControlSpec{kSpokesHub, ControlKind::Edit, {80, 28, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 46, 70, 8}, ObjectDialogStringId::RimRadius},
    ControlSpec{kSpokesRim, ControlKind::Edit, {80, 44, 60, 12}},
    ControlSpec{-1, ControlKind::GroupBox, {0, 62, 196, 44}, ObjectDialogStringId::SpokeWidth},
    ControlSpec{-1, ControlKind::Label, {7, 76, 70, 8}, ObjectDialogStringId::InnerWidth},
    ControlSpec{kSpokesInnerWidth, ControlKind::Edit, {80, 74, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 92, 70, 8}, ObjectDialogStringId::OuterWidth},
    ControlSpec{kSpokesOuterWidth, ControlKind::Edit, {80, 90, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 112, 70, 8}, ObjectDialogStringId::SpokeFillet},
    ControlSpec{kSpokesFillet, ControlKind::Edit, {80, 110, 60, 12}},
};

constexpr ObjectDialogLayout kSpokesLayout{
    kSpokesDialogId, ObjectDialogStringId::SpokesPropertiesTitle, 210, 260, QPoint(7, 7), QPoint(93, 240)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogSpokesEdit::CDialogSpokesEdit(GCNCKernova& model, std::unique_ptr<GSpokes> spokes)
    : CDialogFormEdit(model, std::move(spokes), kSpokesLayout, kFillAt) {
    // The table's rectangles count from this origin: the last field ends at 122, so at 232 in the
    // dialog, just above the buttons at 240.
    BuildAt(kSpokesControls, {7, 110});
}

CDialogSpokesEdit::~CDialogSpokesEdit() = default;

// The cast is unchecked; it holds because the constructor accepts nothing but a GSpokes. An object
// must be present, which InitDialog tests first.
GSpokes& CDialogSpokesEdit::Spokes() const {
    return static_cast<GSpokes&>(*Object());
}

void CDialogSpokesEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GSpokes::Params params = Spokes().GetParams();
    ShowNumber(kSpokesCount, params.num, 0);
    ShowNumber(kSpokesHub, params.ri);
    ShowNumber(kSpokesRim, params.ra);
    ShowNumber(kSpokesInnerWidth, params.wi);
    ShowNumber(kSpokesOuterWidth, params.wa);
    ShowNumber(kSpokesFillet, params.rad);
}

void CDialogSpokesEdit::OnOk() {
    const GSpokes::Params old = Spokes().GetParams();
    // Starts fresh, not as a copy of old, so a member of Params that is not filled below would
    // reach SetParams with its initial value.
    GSpokes::Params params;
    params.num = CountFromField(Number(kSpokesCount), old.num);
    params.ri = Number(kSpokesHub);
    params.ra = Number(kSpokesRim);
    params.wi = Number(kSpokesInnerWidth);
    params.wa = Number(kSpokesOuterWidth);
    params.rad = Number(kSpokesFillet);
    // Lengths pass through field text and may come back slightly off, so they are compared within
    // this tolerance; the count is compared exactly.
    const double tiny = GeoFineTolerance();
    const bool changed = params.num != old.num || GeoDiffersBy(params.ri, old.ri, tiny) ||
                         GeoDiffersBy(params.ra, old.ra, tiny) || GeoDiffersBy(params.wi, old.wi, tiny) ||
                         GeoDiffersBy(params.wa, old.wa, tiny) || GeoDiffersBy(params.rad, old.rad, tiny);
    // A false result leaves the shape's parameters as they were.
    if (!WriteCommon(changed))
        return;
    Spokes().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakeSpokesDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogSpokesEdit, GSpokes>(model, std::move(object));
}
