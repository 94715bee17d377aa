// The thread milling page.
#include "dialogs/cnc/CPageCNCThread.h"

#include <cmath>
#include <cstdio>

#include <QComboBox>

#include "app/ComboFields.h"
#include "app/DialogTable.h"
#include "app/ExpressionEvaluator.h"
#include "app/WidgetFields.h"
#include "cncconfig/CNCTool.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/DrillPageHost.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace ThreadPageControl;
using Id = CncDialogStringId;

// A depth or infeed typed is taken as its magnitude, "- ? -" or an empty field as no value.
constexpr FieldBinding<ThreadPageValues> Length(double ThreadPageValues::*member) {
    return BindNumber(member, 3).Magnitude().OrUnset();
}

// Rows that carry a binding are shown and read through the binder. The radio buttons carry none,
// so ShowValues and ReadValues set and read them by id; a new radio pair needs a line in both.
constexpr DialogRow<ThreadPageValues> kGeometry[] = {
    {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, ObjectDialogStringId::GeometryFrame}},
    {{-1, ControlKind::Label, {182, 16, 60, 8}, Id::NominalDiameter}},
    {{kSize, ControlKind::EditCombo, {248, 14, 56, 120}}, Bind(&ThreadPageValues::size)},
    {{-1, ControlKind::Label, {308, 16, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {182, 32, 60, 8}, Id::ThreadPitch}},
    {{kPitch, ControlKind::EditCombo, {248, 30, 56, 120}}, Bind(&ThreadPageValues::pitch)},
    {{-1, ControlKind::Label, {308, 32, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kRightHand, ControlKind::RadioButton, {182, 48, 70, 10}, Id::RightHandThread}},
    {{kLeftHand, ControlKind::RadioButton, {256, 48, 70, 10}, Id::LeftHandThread}},
    {{kInner, ControlKind::RadioButton, {182, 62, 70, 10}, Id::InnerThread, kControlGroupStart}},
    {{kOuter, ControlKind::RadioButton, {256, 62, 70, 10}, Id::OuterThread}},
    {{-1, ControlKind::Label, {182, 80, 60, 8}, Id::ThreadDepth}},
    {{-1, ControlKind::Label, {182, 94, 20, 8}, Id::RangeFrom}},
    {{kFrom, ControlKind::ValueEdit, {204, 92, 40, 12}}, Length(&ThreadPageValues::from)},
    {{-1, ControlKind::Label, {248, 94, 12, 8}, Id::DepthTo}},
    {{kTo, ControlKind::ValueEdit, {262, 92, 40, 12}}, Length(&ThreadPageValues::to)},
    {{-1, ControlKind::Label, {306, 94, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {182, 112, 80, 8}, Id::ProcessDirection}},
    {{kTopToBottom, ControlKind::RadioButton, {182, 124, 80, 10}, Id::TopToBottom}},
    {{kBottomToTop, ControlKind::RadioButton, {264, 124, 80, 10}, Id::BottomToTop}},
    {{kInfeedXyLabel, ControlKind::Label, {182, 144, 60, 8}, Id::InfeedXY}},
    {{kInfeedXy, ControlKind::ValueEdit, {248, 142, 40, 12}}, Length(&ThreadPageValues::infeedXy)},
    {{kInfeedXyUnit, ControlKind::Label, {292, 144, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedXyHint, ControlKind::Label, {308, 144, 44, 8}}},
};

// Entering one of these fields runs ReadValues, so what was changed elsewhere on the page is in
// the records before the next value is typed.
constexpr int kThreadValueEdits[] = {kFrom, kTo, kInfeedXy};

// Gives four significant digits without trailing zeros: 1.5 stays "1.5", while 1.23456 becomes
// "1.235". The text is therefore only for showing; ReadValues parses it back only when the field
// was touched.
std::string PitchFieldText(double pitch) {
    char text[64];
    std::snprintf(text, sizeof text, "%.04g", pitch);
    return text;
}

} // namespace

CPageCNCThread::CPageCNCThread() {
    SetKind(kToolPageFinish);
}

// Defined here because the header only forward-declares ComboBoxField, and destroying the
// unique_ptrs in lists_ needs the complete type.
CPageCNCThread::~CPageCNCThread() = default;

void CPageCNCThread::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    // The leading :: is needed: inside the class the plain name finds the member function, not the
    // free one that creates the controls. The binder is replaced each time because it refers to
    // the controls of one particular window.
    binder_.emplace(kGeometry, ::BuildControls(window, ControlSpecs<ThreadPageValues>(kGeometry)));
}

void CPageCNCThread::InitWindow() {
    CPageCNCMill::InitWindow();
    // Emptied before the window check, so that no field wrapping a combo box of an earlier window
    // is left behind.
    lists_.clear();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    for (int id : {kSize, kPitch})
        lists_[id] = std::make_unique<ComboBoxField>(window->Require<QComboBox>(id));
    ControlNotifications& notifications = window->Notifications();
    for (int id : kThreadValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    notifications.On(kSize, ControlNotice::SelectionChange, [this] { OnNominalChange(); });
    notifications.On(kPitch, ControlNotice::SelectionChange, [this] { OnPitchChange(); });
    notifications.On(kInner, ControlNotice::Click, [this] { OnInnerOuter(); });
    notifications.On(kOuter, ControlNotice::Click, [this] { OnInnerOuter(); });
    ShowValues();
}

// Null without a window or for an id InitWindow did not wrap, so callers test the result before
// using it.
ComboBoxField* CPageCNCThread::List(int id) const {
    if (Window() == nullptr)
        return nullptr;
    const auto found = lists_.find(id);
    return found == lists_.end() ? nullptr : found->second.get();
}

// Copies the text now in the list's field into shown_ and shows it again through the binder. From
// then on the field counts as untouched, and ReadValues leaves the bore record's number alone
// instead of parsing the text.
void CPageCNCThread::KeepListShown(int id) {
    ComboBoxField* list = List(id);
    if (list == nullptr)
        return;
    (id == kSize ? shown_.size : shown_.pitch) = ReadTextFromCombo(list);
    binder_->ShowField(id, shown_);
}

void CPageCNCThread::ShowValues() {
    MergeToolDefaults(false);
    if (host_ == nullptr || Owner() == nullptr || Window() == nullptr)
        return;
    // Filling the lists and choosing entries must not run the change handlers on half-filled
    // controls. The handler that is needed is called directly below.
    const NotificationBlock block(Window()->Notifications());
    const CNCBoreParams& bore = host_->Bore();
    // A size or pitch not above a hundredth of the tolerance counts as not set and shows the
    // placeholder name. The same limit ends the thread table at its first row without a real
    // nominal size.
    const double fine = 0.01 * gTolerance;
    SetChecked(kRightHand, !bore.left);
    SetChecked(kLeftHand, bore.left);
    SetChecked(kInner, !bore.out);
    SetChecked(kOuter, bore.out);

    ComboBoxField* sizes = List(kSize);
    sizes->Clear();
    for (const MetricThreadRow& row : host_->ThreadTable()) {
        if (row.nominal <= fine)
            break;
        sizes->AddEntry(ThreadSizeText(row.nominal));
    }
    // A size the table lacks stands in the field alone, with no entry chosen.
    sizes->Select(-1);
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    shown_ = ThreadPageValues{.size = bore.dn > fine ? ThreadSizeText(bore.dn) : std::string(kCNCNoName),
                              .pitch = bore.p > fine ? PitchFieldText(bore.p) : std::string(kCNCNoName),
                              .from = bore.t1,
                              .to = bore.t2,
                              .infeedXy = params.finish.stepxy};
    // Has to come before OnNominalChange, which works from the entry selected in the size list. If
    // no entry is selected it returns at once, and the pitch stays as shown here.
    binder_->Show(shown_);
    OnNominalChange();
    // A new size puts the hole in order, which may move its depths.
    shown_.from = bore.t1;
    shown_.to = bore.t2;
    binder_->ShowField(kFrom, shown_);
    binder_->ShowField(kTo, shown_);

    SetChecked(kTopToBottom, bore.down);
    SetChecked(kBottomToTop, !bore.down);
    ShowSuggestedValue(kInfeedXyHint, params.finish.stepxy);
}

// The tool group is read first, even without a host, because the finishing tool is then assigned
// from the record it fills.
void CPageCNCThread::ReadValues() {
    ReadToolData();
    if (host_ == nullptr || Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    CNCBoreParams& bore = host_->Bore();
    params.finishTool.Assign(ToolRecord());
    bore.left = IsChecked(kLeftHand);
    bore.out = IsChecked(kOuter);
    // Fields left as shown give back the value kept in shown_, so a depth with more decimals than
    // its field displays is not rounded by merely being read.
    const ThreadPageValues read =
        UnsetWhereUnreadable<ThreadPageValues>(*binder_, kGeometry, binder_->Read(shown_));
    // A size or pitch typed into a list's field counts as chosen.
    if (binder_->AnyTouched({kSize}))
        bore.dn = ParseThreadSize(read.size);
    // Without this test an untouched pitch of 1.23456 would come back from its field as 1.235.
    if (binder_->AnyTouched({kPitch}))
        bore.p = ParseThreadSize(read.pitch);
    bore.t1 = read.from;
    bore.t2 = read.to;
    bore.down = IsChecked(kTopToBottom);
    // Follows the storing of size and pitch, since the core diameter is worked out from the bore
    // record and not from the fields.
    UpdateThreadCore();
    params.finish.stepxy = read.infeedXy;
}

void CPageCNCThread::OnNominalChange() {
    ComboBoxField* sizes = List(kSize);
    if (host_ == nullptr || sizes == nullptr)
        return;
    // A typed size with no entry selected is not taken here; ReadValues picks it up from the
    // field.
    const int index = sizes->SelectedIndex();
    if (index < 0)
        return;
    const std::string text = sizes->EntryText(index);
    // Compared before SetNominalDiameter overwrites the old size. Going from 6 to 8 clears the
    // pitch, so the first pitch listed for 8 is taken; choosing 6 again keeps the pitch in use.
    CNCBoreParams& bore = host_->Bore();
    if (std::fabs(ParseThreadSize(text) - bore.dn) > 0.01 * gTolerance)
        bore.p = CNCUndefined;
    SetNominalDiameter(text);
}

void CPageCNCThread::SetNominalDiameter(const std::string& text) {
    ComboBoxField* pitches = List(kPitch);
    if (host_ == nullptr || pitches == nullptr)
        return;
    const NotificationBlock block(Window()->Notifications());
    CNCBoreParams& bore = host_->Bore();
    const double size = ParseThreadSize(text);
    // Must be worked out before the next line stores the size, or the difference would be zero
    // each time.
    const bool newSize = std::fabs(size - bore.dn) > 0.01 * gTolerance;
    bore.dn = size;
    KeepListShown(kSize);
    pitches->Clear();
    // Only the first pitch can fill an undefined value: once it is set, the later ones are just
    // added to the list. A pitch that was already defined is kept, even if the list lacks it.
    for (const double pitch : ThreadPitches(host_->ThreadTable(), bore.dn)) {
        // The coarse pitch is the size's default.
        if (!CNCIsDefined(bore.p))
            bore.p = pitch;
        pitches->AddEntry(ThreadPitchText(pitch));
    }
    // A new size puts the hole's other values in order with it, once it has its pitch.
    if (newSize)
        bore.Validate(true);
    // Clears the selection first, so a pitch that matches no entry does not leave another one
    // chosen.
    pitches->Select(-1);
    SelectComboByValue(pitches, 3, bore.p);
    KeepListShown(kPitch);
    // Called directly because notifications are blocked here; it brings the recommended core up to
    // date for the new size.
    OnPitchChange();
}

// A selected entry sets the pitch from its text. Without a selection the record's pitch stands,
// but the core is still recalculated, as the size may have changed.
void CPageCNCThread::OnPitchChange() {
    ComboBoxField* pitches = List(kPitch);
    if (host_ == nullptr || pitches == nullptr)
        return;
    const int index = pitches->SelectedIndex();
    if (index >= 0) {
        host_->Bore().p = EvaluateExpressionText(pitches->EntryText(index));
        KeepListShown(kPitch);
    }
    UpdateThreadCore();
}

// The core needs both size and pitch. If either is undefined the host is given an undefined core,
// so a value from an earlier thread does not linger.
void CPageCNCThread::UpdateThreadCore() {
    if (host_ == nullptr)
        return;
    const CNCBoreParams& bore = host_->Bore();
    const bool sized = CNCIsDefined(bore.dn) && CNCIsDefined(bore.p);
    host_->SetRecommendedCore(sized ? RecommendedThreadCore(bore.dn, bore.p) : CNCUndefined);
}

// Serves both buttons: it reads the state of the outer one, so it does not matter which was
// clicked. The record is updated before the host is told of the side.
void CPageCNCThread::OnInnerOuter() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    host_->Bore().out = IsChecked(kOuter);
    host_->ThreadSideChanged(host_->Bore().out);
}
