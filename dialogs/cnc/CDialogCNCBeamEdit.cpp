// The beam cutting operation editor.
#include "dialogs/cnc/CDialogCNCBeamEdit.h"

#include <algorithm>
#include <span>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/DialogBinderRows.h"
#include "app/FeedUnits.h"
#include "app/ProcessRelayLabel.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCBeam.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MillPathIcons.h"
#include "dialogs/cnc/MillPathTypes.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "platform/ControlNotifications.h"

namespace {

// The beam's path types are the first five of the milling editor: centre path and the four
// corrections, with the same buttons, names and pictures.
constexpr size_t kBeamPathTypes = 5;

// The page's size is in dialog units, as its use with SetSizeInDialogUnits shows, and not in
// pixels.
constexpr int kPageWidth = 352;
constexpr int kPageHeight = 190;
constexpr QRect kPathButtonsAt(13, 30, 24, 24); // the first button; each next one 28 units right

// The numbers are read as magnitudes, an emptied field as no value; a power typed is held within
// 0 .. 100 %. The loops and the direction are bound to the page's forms (kBeamFormRows), the path
// type is read by the page.
constexpr DialogRow<BeamValues> kBeamPageRows[] = {
    {{-1, ControlKind::GroupBox, {7, 4, 338, 58}, CncDialogStringId::BeamPathGroup}},
    {{-1, ControlKind::Label, {13, 17, 44, 8}, CncDialogStringId::MillPathType}},
    {{kBeamPathName, ControlKind::Label, {60, 17, 200, 8}}},
    {{-1, ControlKind::GroupBox, {7, 66, 338, 118}, CncDialogStringId::BeamGroup}},
    {{-1, ControlKind::Label, {13, 80, 84, 8}, CncDialogStringId::BeamDiameterLabel}},
    {{kBeamDiameter, ControlKind::ValueEdit, {100, 78, 40, 12}},
     BindNumber(&BeamValues::diameter, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {142, 80, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {13, 96, 84, 8}, CncDialogStringId::BeamPowerLabel}},
    {{kBeamPower, ControlKind::ValueEdit, {100, 94, 40, 12}},
     BindNumber(&BeamValues::power, 3).Magnitude().OrUnset().Within(0, 100).Clamped()},
    {{-1, ControlKind::Label, {142, 96, 16, 8}, CncDialogStringId::UnitPercent}},
    {{-1, ControlKind::Label, {13, 112, 84, 8}, CncDialogStringId::FeedRateXY}},
    {{kBeamFeedXy, ControlKind::ValueEdit, {100, 110, 40, 12}},
     BindFeed(&BeamValues::feedxy, 3).Magnitude().OrUnset()},
    {{kBeamFeedUnit, ControlKind::Label, {142, 112, 38, 8}}},
    {{kBeamProcess1, ControlKind::CheckBox, {13, 130, 150, 10}, AppStringId{}, kControlHidden},
     Bind(&BeamValues::process1)},
    {{kBeamProcess2, ControlKind::CheckBox, {13, 144, 150, 10}, AppStringId{}, kControlHidden},
     Bind(&BeamValues::process2)},
    {{-1, ControlKind::Label, {182, 80, 102, 8}, CncDialogStringId::BeamRetractionLabel}},
    {{kBeamRetraction, ControlKind::ValueEdit, {286, 78, 36, 12}},
     BindNumber(&BeamValues::bstep, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {324, 80, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {182, 96, 102, 8}, CncDialogStringId::CuttingDepthLabel}},
    {{kBeamDepth, ControlKind::ValueEdit, {286, 94, 36, 12}},
     BindNumber(&BeamValues::depth, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {324, 96, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {182, 112, 102, 8}, CncDialogStringId::LoopCountLabel}},
    {{kBeamLoops, ControlKind::ValueEdit, {286, 110, 36, 12}}},
    {{-1, ControlKind::Label, {182, 128, 102, 8}, CncDialogStringId::LoopStepZLabel}},
    {{kBeamStepZ, ControlKind::ValueEdit, {286, 126, 36, 12}},
     BindNumber(&BeamValues::step_z, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {324, 128, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kBeamReverse, ControlKind::CheckBox, {182, 146, 140, 10}, CncDialogStringId::ReverseDirectionLabel}},
};

// These two controls are created from kBeamPageRows but bound here, because their field forms
// differ from the record: the count is an optional integer shown as a number, the direction a
// signed integer shown as a tick. Looking the specs up by id keeps their places stated once.
constexpr DialogRow<BeamPageForms> kBeamFormRows[] = {
    {ControlSpecOf(kBeamPageRows, kBeamLoops), BindNumber(&BeamPageForms::loops, 0)
                                                   .Magnitude()
                                                   .OrUnset()
                                                   .Within(0, kMaxLoopCount, Rounding::TowardZero)},
    {ControlSpecOf(kBeamPageRows, kBeamReverse), Bind(&BeamPageForms::reverse)},
};

// A direction of -1 ticks the box; any other, such as 1 or 0, leaves it clear. ReadValues uses
// this same conversion to tell whether the box was changed.
BeamPageForms FormsOf(const BeamValues& values) {
    return {LoopCountShown(values.num), values.direction == -1};
}

constexpr ObjectDialogLayout kBeamLayout{
    kBeamDialogId, CncDialogStringId::BeamEditTitle, 380, 334, QPoint(7, 7), QPoint(262, 313)};

} // namespace

// ---- The parameter page ---------------------------------------------------------------------

void CPageBeamParams::BuildControls(ControlDialog& window) {
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    // This call creates the controls of the page. The forms binder on the next line is laid over
    // controls that already exist, so the two must stay in this order.
    binder_.emplace(kBeamPageRows, ::BuildControls(window, ControlSpecs<BeamValues>(kBeamPageRows)));
    forms_.emplace(BinderOverControls(window, kBeamFormRows));
    // The window is the group's Qt parent and deletes it, so the pointer kept here must not be
    // deleted by the page.
    pathButtons_ = new QButtonGroup(&window);
    pathButtons_->setExclusive(true);
    for (size_t i = 0; i < kBeamPathTypes; ++i) {
        const MillPathTypeRow& row = kMillPathTypes[i];
        // The place comes from the type number and not from the loop index: type 0 sits at x = 13
        // and type 3 at 13 + 3 * 28 = 97.
        auto* button = window.AddControl(row.buttonId, new QPushButton(&window),
                                         kPathButtonsAt.translated(28 * row.type, 0));
        button->setCheckable(true);
        button->setToolTip(QStringFromUtf8(AppText(row.name)));
        // The path type serves as the button's id in the group, so checkedId and idClicked deliver
        // the type directly, with no table lookup.
        pathButtons_->addButton(button, row.type);
    }
}

// Runs on controls that BuildControls has made, since it looks up the buttons and uses
// pathButtons_ without a check.
void CPageBeamParams::InitWindow() {
    ControlDialog& window = *Window();
    // The icon side is derived from the first button's actual height; one value does for all five,
    // as they are created with the same size.
    const int side = MillPathIconSide(window.Require<QPushButton>(kMillPathTypes[0].buttonId).height());
    for (size_t i = 0; i < kBeamPathTypes; ++i) {
        auto* button = window.Control<QPushButton>(kMillPathTypes[i].buttonId);
        button->setIcon(MillPathIcon(kMillPathTypes[i].type, side));
        button->setIconSize(QSize(side, side));
    }
    // idClicked answers to clicks and not to setChecked, which is why ShowValues calls OnPathType
    // itself to name the type.
    QObject::connect(pathButtons_, &QButtonGroup::idClicked, &window, [this](int type) { OnPathType(type); });
    // The two process boxes are created hidden and without text; the configuration decides here
    // what they are called and whether they appear.
    auto* process1 = window.Control<QCheckBox>(kBeamProcess1);
    process1->setText(QStringFromUtf8(ProcessRelayLabel(config_.name_process1, 1)));
    process1->setVisible(config_.process1);
    auto* process2 = window.Control<QCheckBox>(kBeamProcess2);
    process2->setText(QStringFromUtf8(ProcessRelayLabel(config_.name_process2, 2)));
    process2->setVisible(config_.process2);
    // The values are shown last, when icons, texts and the click connection are in place.
    ShowValues();
}

// This changes the name beside the buttons and nothing else. The record takes the chosen type
// later, in ReadValues.
void CPageBeamParams::OnPathType(int type) {
    Window()->Require<QLabel>(kBeamPathName).setText(QStringFromUtf8(AppText(MillPathType(type).name)));
}

void CPageBeamParams::ShowValues() {
    // Without a window there are no fields to fill; values_ is kept as it is, and InitWindow shows
    // it once the page exists.
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    // A type outside the five checks no button and names none.
    for (QAbstractButton* button : pathButtons_->buttons())
        button->setChecked(false);
    // The bound protects the lookup: for a type of 7 the group has no button, button() would
    // return null, and the call on it would crash.
    if (values_.type < kBeamPathTypes) {
        pathButtons_->button(static_cast<int>(values_.type))->setChecked(true);
        OnPathType(static_cast<int>(values_.type));
    }
    // The unit is set before the values are shown so that the feed field and the unit label below
    // follow the same configuration.
    binder_->SetFeedUnit(config_.feed_unit);
    binder_->Show(values_);
    forms_->Show(FormsOf(values_));
    window->Require<QLabel>(kBeamFeedUnit).setText(QStringFromUtf8(FeedUnitName(config_.feed_unit)));
}

void CPageBeamParams::ReadValues() {
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    // checkedId is -1 while no button is checked, and then the stored type stays, even one outside
    // the five.
    if (const int checked = pathButtons_->checkedId(); checked >= 0)
        values_.type = static_cast<uint32_t>(checked);
    // Hidden process boxes are bound too: untouched, they keep the operation's flags. A stored
    // power outside 0 .. 100 % stays while its field is untouched.
    const std::vector<int> typed = binder_->TouchedIds();
    // The read starts from values_, so the members without a binding in these rows (type, num and
    // direction) come through unchanged and can be handled below.
    values_ = UnsetWhereUnreadable<BeamValues>(*binder_, kBeamPageRows, binder_->Read(values_));
    // The limit applies to a touched field alone: a stored 120 stays 120 if left alone, while a
    // typed 130 becomes 100.
    if (std::ranges::find(typed, kBeamPower) != typed.end())
        values_.power = BeamPowerWithin(values_.power);
    // The binder above has no row for num or direction, so these forms still describe the
    // operation's stored count and direction and can serve as the state to compare with.
    const BeamPageForms shown = FormsOf(values_);
    const BeamPageForms read =
        UnsetWhereUnreadable<BeamPageForms>(*forms_, kBeamFormRows, forms_->Read(shown));
    // A field without a readable count gives none, which BeamParameterProblems reports as a loop
    // count problem and BeamValues::StoreIn would not write.
    values_.num = LoopCountOfField(read.loops);
    // A stored direction other than -1 and 1 stays until the box is changed.
    if (read.reverse != shown.reverse)
        values_.direction = read.reverse ? -1 : 1;
}

// ---- The editor ------------------------------------------------------------------------------

CDialogCNCBeamEdit::CDialogCNCBeamEdit(GCNCKernova& model, std::unique_ptr<GCNCBeam> beam,
                                       const CNCConfig& config)
    : CDialogCNCCutEditOf(model, std::move(beam), kBeamLayout, config) {}

// The check covers the values the editor currently holds, with the global tolerance deciding when
// a diameter counts as zero.
std::vector<CncDialogStringId> CDialogCNCBeamEdit::Problems() const {
    return BeamParameterProblems(Values(), gTolerance);
}

void CDialogCNCBeamEdit::StoreParameters() {
    // The operation's values are stored before the configuration is touched, and both get the
    // diameter from the same values.
    StoreValues();
    // The next new beam operation starts with the diameter just written.
    EditConfig().beam_diameter = Values().diameter;
}

std::unique_ptr<ObjectEditDialog> MakeBeamEditor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // An object of another kind, or none at all, gives no editor, and whatever was passed in is
    // destroyed with the parameter.
    if (dynamic_cast<GCNCBeam*>(object.get()) == nullptr)
        return nullptr;
    // The cast relies on the test above; release gives up the old ownership in the same expression
    // that hands the beam to its new owner.
    return std::make_unique<CDialogCNCBeamEdit>(
        model, std::unique_ptr<GCNCBeam>(static_cast<GCNCBeam*>(object.release())));
}
