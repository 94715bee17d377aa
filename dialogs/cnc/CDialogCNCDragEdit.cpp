// The drag-knife operation editor.
#include "dialogs/cnc/CDialogCNCDragEdit.h"

#include <span>

#include <QLabel>

#include "app/DialogBinderRows.h"
#include "app/FeedUnits.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCDrag.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"

namespace {

// Shows and edits the values of a drag-knife operation on one parameter page and supplies the
// editor's check and storing. Two binders share the page's controls: binder_ handles the fields
// that map straight to DragValues, and forms_ handles the side and the loop count, which are shown
// in another form. ReadValues joins both into values_, which Problems checks and StoreParameters
// writes to the operation.
constexpr int kPageWidth = 352;
constexpr int kPageHeight = 190;

// The numbers are read as magnitudes (the angle tolerance typed in degrees, kept in radians), an
// emptied field as no value; an emptied alignment length or contact depth keeps its value. The side
// and the loops are bound to the page's forms (kDragFormRows).
constexpr DialogRow<DragValues> kDragPageRows[] = {
    {{-1, ControlKind::Label, {13, 12, 106, 8}, CncDialogStringId::DragTrailLabel}},
    {{kDragTrail, ControlKind::ValueEdit, {121, 10, 38, 12}},
     BindNumber(&DragValues::trail, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {161, 12, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {13, 28, 106, 8}, CncDialogStringId::DragAlignLabel}},
    {{kDragAlign, ControlKind::ValueEdit, {121, 26, 38, 12}}, BindNumber(&DragValues::align, 3).Magnitude()},
    {{-1, ControlKind::Label, {161, 28, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kDragLeft, ControlKind::RadioButton, {13, 44, 80, 10}, CncDialogStringId::DragLeftInside}},
    {{kDragRight, ControlKind::RadioButton, {96, 44, 80, 10}, CncDialogStringId::DragRightOutside}},
    {{-1, ControlKind::Label, {13, 62, 106, 8}, CncDialogStringId::DragRetreatLabel}},
    {{kDragRetreat, ControlKind::ValueEdit, {121, 60, 38, 12}},
     BindNumber(&DragValues::bstep, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {161, 62, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {13, 78, 106, 8}, CncDialogStringId::DragContactLabel}},
    {{kDragContact, ControlKind::ValueEdit, {121, 76, 38, 12}},
     BindNumber(&DragValues::swivel, 3).Magnitude()},
    {{-1, ControlKind::Label, {161, 78, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {13, 94, 106, 8}, CncDialogStringId::CuttingDepthLabel}},
    {{kDragCut, ControlKind::ValueEdit, {121, 92, 38, 12}},
     BindNumber(&DragValues::cut, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {161, 94, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {180, 10, 120, 18}, CncDialogStringId::DragAngleToleranceLabel}},
    {{kDragAngleTolerance, ControlKind::ValueEdit, {302, 12, 36, 12}},
     BindAngle(&DragValues::tol, 1).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {340, 14, 10, 8}, CncDialogStringId::UnitDegree}},
    {{-1, ControlKind::Label, {180, 36, 86, 8}, CncDialogStringId::LoopCountLabel}},
    {{kDragLoops, ControlKind::ValueEdit, {268, 34, 36, 12}}},
    {{-1, ControlKind::Label, {180, 62, 86, 8}, CncDialogStringId::FeedRateXY}},
    {{kDragFeedXy, ControlKind::ValueEdit, {268, 60, 36, 12}},
     BindFeed(&DragValues::feedxy, 3).Magnitude().OrUnset()},
    {{kDragFeedXyUnit, ControlKind::Label, {306, 62, 38, 8}}},
    {{-1, ControlKind::Label, {180, 78, 86, 8}, CncDialogStringId::FeedRateZ}},
    {{kDragFeedZ, ControlKind::ValueEdit, {268, 76, 36, 12}},
     BindFeed(&DragValues::feedz, 3).Magnitude().OrUnset()},
    {{kDragFeedZUnit, ControlKind::Label, {306, 78, 38, 8}}},
};

// These rows reuse the specs of controls the page table already creates, so no control is made
// twice. Both radio buttons are bound to one number, 0 for the left one and 1 for the right one.
// Loops are whole numbers from 0 to kMaxLoopCount, with fractions cut towards zero: 2.7 counts as
// 2.
constexpr DialogRow<DragPageForms> kDragFormRows[] = {
    {ControlSpecOf(kDragPageRows, kDragLeft), Bind(&DragPageForms::side)},
    {ControlSpecOf(kDragPageRows, kDragRight), Bind(&DragPageForms::side)},
    {ControlSpecOf(kDragPageRows, kDragLoops), BindNumber(&DragPageForms::loops, 0)
                                                   .Magnitude()
                                                   .OrUnset()
                                                   .Within(0, kMaxLoopCount, Rounding::TowardZero)},
};

// Turns the stored side and loop count into what the page shows; an operation with right set gives
// side 1. ReadValues also starts from this result when it reads the controls back.
DragPageForms FormsOf(const DragValues& values) {
    return {values.right ? 1 : 0, LoopCountShown(values.num)};
}

constexpr ObjectDialogLayout kDragLayout{
    kDragDialogId, CncDialogStringId::DragEditTitle, 380, 334, QPoint(7, 7), QPoint(262, 313)};

} // namespace

// ---- The parameter page ---------------------------------------------------------------------

void CPageDragParams::BuildControls(ControlDialog& window) {
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    // The page's controls have to exist before the next line, which only looks up some of them for
    // the second binder. The leading :: is needed because this method hides the free function of
    // the same name.
    binder_.emplace(kDragPageRows, ::BuildControls(window, ControlSpecs<DragValues>(kDragPageRows)));
    forms_.emplace(BinderOverControls(window, kDragFormRows));
}

void CPageDragParams::InitWindow() {
    ShowValues();
}

void CPageDragParams::ShowValues() {
    ControlDialog* window = Window();
    // Without a window the controls do not exist and both binders may still be empty, so there is
    // nothing to show.
    if (window == nullptr)
        return;
    // The unit is set before the values are shown, so that the feed numbers agree with the unit
    // labels written below.
    binder_->SetFeedUnit(config_.feed_unit);
    binder_->Show(values_);
    forms_->Show(FormsOf(values_));
    const QString unit = QStringFromUtf8(FeedUnitName(config_.feed_unit));
    window->Require<QLabel>(kDragFeedXyUnit).setText(unit);
    window->Require<QLabel>(kDragFeedZUnit).setText(unit);
}

void CPageDragParams::ReadValues() {
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    // The fields are read over the present values, then a changed field whose text is no number is
    // set to kNoValue if it may be unset. With "abc" as the trail, the check gets an undefined
    // trail, while the alignment length and the contact depth are never unset this way.
    values_ = UnsetWhereUnreadable<DragValues>(*binder_, kDragPageRows, binder_->Read(values_));
    // This comes after values_ is assigned. No row of the page table binds right or num, so both
    // still hold their former values and serve as the starting point for the forms.
    const DragPageForms read =
        UnsetWhereUnreadable<DragPageForms>(*forms_, kDragFormRows, forms_->Read(FormsOf(values_)));
    values_.right = read.side == 1;
    // The reverse of LoopCountShown in FormsOf; the two must stay a pair, or a loop count would
    // change just by being shown and read.
    values_.num = LoopCountOfField(read.loops);
}

// ---- The editor ------------------------------------------------------------------------------

CDialogCNCDragEdit::CDialogCNCDragEdit(GCNCKernova& model, std::unique_ptr<GCNCDrag> drag,
                                       const CNCConfig& config)
    : CDialogCNCCutEditOf(model, std::move(drag), kDragLayout, config) {}

// Judges the values the page last read, not those in the operation, so ReadValues has to come
// first, as it does in accept.
std::vector<CncDialogStringId> CDialogCNCDragEdit::Problems() const {
    return DragParameterProblems(Values(), gTolerance);
}

void CDialogCNCDragEdit::StoreParameters() {
    // OnOk calls this only when something differs. The trail goes into the editor's own copy of
    // the configuration, and asking for it through EditConfig marks that copy as edited, which
    // makes CommitProgramData pass it on. Writing to config_ directly would skip that mark, and
    // the new trail would not reach the configuration in use.
    StoreValues();
    // The next new drag-knife operation starts with the trail just written.
    EditConfig().dragknife = Values().trail;
}

std::unique_ptr<ObjectEditDialog> MakeDragEditor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // A null object fails this test as well as one of another class. Only after it passes is
    // ownership released, so the static cast below is certain to fit.
    if (dynamic_cast<GCNCDrag*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogCNCDragEdit>(
        model, std::unique_ptr<GCNCDrag>(static_cast<GCNCDrag*>(object.release())));
}
