// The drag-knife operation editor.
#include "dialogs/cnc/CDialogCNCDragEdit.h"

#include <array>

#include <QLabel>
#include <QRadioButton>

#include "app/FeedUnits.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCDrag.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"

namespace {

constexpr int kPageWidth = 352;
constexpr int kPageHeight = 190;

constexpr std::array kDragPageRows = {
    ControlSpec{-1, ControlKind::Label, {13, 12, 106, 8}, CncDialogStringId::DragTrailLabel},
    ControlSpec{kDragTrail, ControlKind::ValueEdit, {121, 10, 38, 12}},
    ControlSpec{-1, ControlKind::Label, {161, 12, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {13, 28, 106, 8}, CncDialogStringId::DragAlignLabel},
    ControlSpec{kDragAlign, ControlKind::ValueEdit, {121, 26, 38, 12}},
    ControlSpec{-1, ControlKind::Label, {161, 28, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{kDragLeft, ControlKind::RadioButton, {13, 44, 80, 10}, CncDialogStringId::DragLeftInside},
    ControlSpec{kDragRight, ControlKind::RadioButton, {96, 44, 80, 10}, CncDialogStringId::DragRightOutside},
    ControlSpec{-1, ControlKind::Label, {13, 62, 106, 8}, CncDialogStringId::DragRetreatLabel},
    ControlSpec{kDragRetreat, ControlKind::ValueEdit, {121, 60, 38, 12}},
    ControlSpec{-1, ControlKind::Label, {161, 62, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {13, 78, 106, 8}, CncDialogStringId::DragContactLabel},
    ControlSpec{kDragContact, ControlKind::ValueEdit, {121, 76, 38, 12}},
    ControlSpec{-1, ControlKind::Label, {161, 78, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {13, 94, 106, 8}, CncDialogStringId::CuttingDepthLabel},
    ControlSpec{kDragCut, ControlKind::ValueEdit, {121, 92, 38, 12}},
    ControlSpec{-1, ControlKind::Label, {161, 94, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {180, 10, 120, 18}, CncDialogStringId::DragAngleToleranceLabel},
    ControlSpec{kDragAngleTolerance, ControlKind::ValueEdit, {302, 12, 36, 12}},
    ControlSpec{-1, ControlKind::Label, {340, 14, 10, 8}, CncDialogStringId::UnitDegree},
    ControlSpec{-1, ControlKind::Label, {180, 36, 86, 8}, CncDialogStringId::LoopCountLabel},
    ControlSpec{kDragLoops, ControlKind::ValueEdit, {268, 34, 36, 12}},
    ControlSpec{-1, ControlKind::Label, {180, 62, 86, 8}, CncDialogStringId::FeedRateXY},
    ControlSpec{kDragFeedXy, ControlKind::ValueEdit, {268, 60, 36, 12}},
    ControlSpec{kDragFeedXyUnit, ControlKind::Label, {306, 62, 38, 8}},
    ControlSpec{-1, ControlKind::Label, {180, 78, 86, 8}, CncDialogStringId::FeedRateZ},
    ControlSpec{kDragFeedZ, ControlKind::ValueEdit, {268, 76, 36, 12}},
    ControlSpec{kDragFeedZUnit, ControlKind::Label, {306, 78, 38, 8}},
};

constexpr ObjectDialogLayout kDragLayout{
    kDragDialogId, CncDialogStringId::DragEditTitle, 380, 334, QPoint(7, 7), QPoint(262, 313)};

} // namespace

// ---- The parameter page ---------------------------------------------------------------------

void CPageDragParams::BuildControls(ControlDialog& window) {
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    ::BuildControls(window, kDragPageRows);
}

void CPageDragParams::InitWindow() {
    fields_.Clear();
    ShowValues();
}

void CPageDragParams::ShowValues() {
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    fields_.Show(*window, kDragTrail, 3, values_.trail);
    fields_.Show(*window, kDragAlign, 3, values_.align);
    window->Require<QRadioButton>(values_.right ? kDragRight : kDragLeft).setChecked(true);
    fields_.Show(*window, kDragRetreat, 3, values_.bstep);
    fields_.Show(*window, kDragContact, 3, values_.swivel);
    fields_.Show(*window, kDragCut, 3, values_.cut);
    // Shown in degrees; the field keeps the radians it was shown with while untouched.
    fields_.Show(*window, kDragAngleTolerance, 1, RadiansToDegrees(values_.tol));
    fields_.Show(*window, kDragLoops, 0, values_.num ? static_cast<double>(*values_.num) : -9999.0);
    fields_.ShowFeed(*window, kDragFeedXy, values_.feedxy);
    fields_.ShowFeed(*window, kDragFeedZ, values_.feedz);
    const QString unit = QStringFromUtf8(FeedUnitName());
    window->Require<QLabel>(kDragFeedXyUnit).setText(unit);
    window->Require<QLabel>(kDragFeedZUnit).setText(unit);
}

void CPageDragParams::ReadValues() {
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    // A field left empty keeps the value: no alignment length or contact depth of the marker.
    const auto readKeeping = [&](int id, double& value) {
        if (!IsNoValueText(CNCShownFields::Text(*window, id)))
            value = fields_.Read(*window, id);
    };
    values_.trail = fields_.Read(*window, kDragTrail);
    readKeeping(kDragAlign, values_.align);
    values_.right = window->Require<QRadioButton>(kDragRight).isChecked();
    values_.bstep = fields_.Read(*window, kDragRetreat);
    readKeeping(kDragContact, values_.swivel);
    values_.cut = fields_.Read(*window, kDragCut);
    if (!fields_.Untouched(*window, kDragAngleTolerance)) {
        const double degrees = fields_.Read(*window, kDragAngleTolerance);
        values_.tol = CNCIsDefined(degrees) ? DegreesToRadians(degrees) : degrees;
    }
    if (!fields_.Untouched(*window, kDragLoops))
        values_.num = LoopCountFromText(CNCShownFields::Text(*window, kDragLoops));
    values_.feedxy = fields_.ReadFeed(*window, kDragFeedXy);
    values_.feedz = fields_.ReadFeed(*window, kDragFeedZ);
}

// ---- The editor ------------------------------------------------------------------------------

CDialogCNCDragEdit::CDialogCNCDragEdit(GCNCKernova& model, std::unique_ptr<GCNCDrag> drag,
                                       const CNCConfig& config)
    : CDialogCNCCutEditOf(model, std::move(drag), kDragLayout, config) {}

std::vector<CncDialogStringId> CDialogCNCDragEdit::Problems() const {
    return DragParameterProblems(Values(), gTolerance);
}

void CDialogCNCDragEdit::StoreParameters() {
    StoreValues();
    // The next new drag-knife operation starts with the trail just written.
    EditConfig().dragknife = Values().trail;
}

std::unique_ptr<ObjectEditDialog> MakeDragEditor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCDrag*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogCNCDragEdit>(
        model, std::unique_ptr<GCNCDrag>(static_cast<GCNCDrag*>(object.release())));
}
