// The mechanics dialog: its table of controls, the spindle and changer rules, the feed unit of the
// rapid fields, and OK.
#include "dialogs/cnc/CDialogMechanic.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QLabel>

#include "app/AppTexts.h"
#include "app/DialogBinderRows.h"
#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "app/StaticTables.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/ControlNotifications.h"
#include "platform/MessageService.h"

namespace {

using namespace ConfigTable;

constexpr int kAxisLabels[3] = {3201, 3202, 3203};

// Template 373.
// The travels and the two Z heights are bound to the configuration; the rapid speeds, the safety
// height, the spindle speeds and the capacity to the dialog's MechanicFields (kFieldRows).
constexpr DialogRow<CNCConfig> kControls[] = {
    {{-1, ControlKind::GroupBox, {7, 7, 150, 64}, S::LinearAxesGroup}},
    {{-1, kLabel, {70, 17, 60, 8}, S::Travels}},
    {{kAxisLabels[0], kLabel, {13, 29, 50, 8}}},
    {{kMechRangeX, kValue, {70, 27, 50, 12}}, BindNumber<CNCConfig, double>(&CNCConfig::range_x, 1)},
    {{-1, kLabel, {124, 29, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kAxisLabels[1], kLabel, {13, 43, 50, 8}}},
    {{kMechRangeY, kValue, {70, 41, 50, 12}}, BindNumber<CNCConfig, double>(&CNCConfig::range_y, 1)},
    {{-1, kLabel, {124, 43, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kAxisLabels[2], kLabel, {13, 57, 50, 8}}},
    {{kMechRangeZ, kValue, {70, 55, 50, 12}}, BindNumber<CNCConfig, double>(&CNCConfig::range_z, 1)},
    {{-1, kLabel, {124, 57, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, kLabel, {164, 11, 64, 8}, S::FeedUnitLabel}},
    {{kMechFeedUnit, ControlKind::EditCombo, {228, 9, 60, 80}}},
    {{-1, kLabel, {164, 29, 45, 8}, S::RapidFeed}},
    {{-1, kLabel, {210, 29, 14, 8}, S::AxesXY}},
    {{kMechRapidXY, kValue, {228, 27, 50, 12}}},
    {{kMechRapidXYUnit, kLabel, {282, 29, 40, 8}}},
    {{-1, kLabel, {210, 43, 14, 8}, AppStringId::AxisZ}},
    {{kMechRapidZ, kValue, {228, 41, 50, 12}}},
    {{kMechRapidZUnit, kLabel, {282, 43, 40, 8}}},
    {{-1, ControlKind::GroupBox, {7, 76, 336, 92}, S::SpindleGroup}},
    {{kMechFixedSpeed, ControlKind::RadioButton, {13, 88, 182, 10}, S::FixedSpindleSpeed}},
    {{kMechProgramSpeed, ControlKind::RadioButton, {13, 114, 160, 10}, S::ProgramSpindleSpeed}},
    {{kMechFixedSpeedValue, kValue, {198, 86, 50, 12}}},
    {{kMechFixedSpeedUnit, kLabel, {252, 88, 32, 8}, S::UnitRevsPerMinute}},
    {{kMechMinSpeedLabel, kLabel, {23, 128, 80, 8}, S::MinSpindleSpeed}},
    {{kMechMinSpeed, kValue, {106, 126, 50, 12}}},
    {{kMechMinSpeedUnit, kLabel, {160, 128, 32, 8}, S::UnitRevsPerMinute}},
    {{kMechMaxSpeedLabel, kLabel, {23, 142, 80, 8}, S::MaxSpindleSpeed}},
    {{kMechMaxSpeed, kValue, {106, 140, 50, 12}}},
    {{kMechMaxSpeedUnit, kLabel, {160, 142, 32, 8}, S::UnitRevsPerMinute}},
    {{kMechServo, kCheck, {13, 155, 200, 10}, S::ServoSpindle}},
    {{kMechChanger, kCheck, {13, 176, 172, 10}, S::ToolChangerAtc}},
    {{kMechCapacityLabel, kLabel, {190, 178, 40, 8}, S::ChangerCapacity}},
    {{kMechCapacity, kValue, {234, 176, 30, 12}}},
    {{-1, ControlKind::GroupBox, {7, 194, 336, 64}, S::ZHeightsGroup}},
    {{-1, kLabel, {13, 208, 146, 8}, S::SafetyHeight}},
    {{kMechSafetyZ, kValue, {162, 206, 50, 12}}},
    {{-1, kLabel, {216, 208, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kMechMachineZero, kCheck, {234, 207, 106, 10}, S::MachineZero}},
    {{-1, kLabel, {13, 224, 146, 8}, S::RetreatHeight}},
    {{kMechBackstep, kValue, {162, 222, 50, 12}}, BindNumber<CNCConfig, double>(&CNCConfig::backstep, 2)},
    {{-1, kLabel, {216, 224, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, kLabel, {13, 240, 146, 8}, S::MillingStartZ}},
    {{kMechMillStart, kValue, {162, 238, 50, 12}}, BindNumber<CNCConfig, double>(&CNCConfig::millstart, 2)},
    {{-1, kLabel, {216, 240, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kMechOk, ControlKind::OkButton, {219, 264, 60, 14}, AppStringId::DialogOk}},
    {{kDialogCancel, ControlKind::CancelButton, {283, 264, 60, 14}, AppStringId::DialogCancel}},
};

// The fields shown in another form than stored, in groups the dialog shows again on their own
// (the controls are built from kControls; these rows bind them by id). The rapids are stored in mm/s
// and shown in the dialog's feed unit; a capacity typed is held to 1 .. 256.
constexpr ControlSpec SpecOf(int id) {
    return ControlSpecOf(kControls, id);
}

using F = MechanicFields;
constexpr DialogRow<F> kFieldRows[] = {
    {SpecOf(kMechRapidXY), BindFeed(&F::rapidXy, 2).PlainNumber().OrUnset()},
    {SpecOf(kMechRapidZ), BindFeed(&F::rapidZ, 2).PlainNumber().OrUnset()},
    {SpecOf(kMechSafetyZ), BindNumber(&F::safetyHeight, 3).OrUnset()},
    {SpecOf(kMechFixedSpeedValue), BindNumber(&F::fixedSpeed, 1).OrUnset()},
    {SpecOf(kMechMinSpeed), BindNumber(&F::minSpeed, 1).OrUnset()},
    {SpecOf(kMechMaxSpeed), BindNumber(&F::maxSpeed, 1).OrUnset()},
    {SpecOf(kMechCapacity), Bind(&F::capacity).Within(1, kCNCMaxChangerSize).Clamped()},
};
constexpr std::span<const DialogRow<F>> kRapidRows = std::span(kFieldRows).subspan(0, 2);
constexpr std::span<const DialogRow<F>> kSafetyRows = std::span(kFieldRows).subspan(2, 1);
constexpr std::span<const DialogRow<F>> kSpeedRows = std::span(kFieldRows).subspan(3, 3);
constexpr std::span<const DialogRow<F>> kCapacityRows = std::span(kFieldRows).subspan(6, 1);

MechanicFields FieldsOf(const CNCConfig& config) {
    MechanicFields fields;
    fields.rapidXy = config.rapid_xy;
    fields.rapidZ = config.rapid_z;
    fields.safetyHeight = SafetyHeightShown(config.safety_z, config.range_z);
    fields.fixedSpeed = config.rev_min;
    fields.minSpeed = config.rev_min;
    fields.maxSpeed = config.rev_max;
    fields.capacity = config.num_changer;
    return fields;
}

} // namespace

CDialogMechanic::CDialogMechanic(const CNCConfig& config, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), messages_(messages), shownUnit_(config.feed_unit) {
    config_.Assign(config);
    fields_ = FieldsOf(config_);
    binder_.emplace(kControls, ::BuildControls(*this, ControlSpecs<CNCConfig>(kControls)));
    rapids_.emplace(BinderOverControls(*this, kRapidRows));
    safety_.emplace(BinderOverControls(*this, kSafetyRows));
    speeds_.emplace(BinderOverControls(*this, kSpeedRows));
    capacity_.emplace(BinderOverControls(*this, kCapacityRows));
    SetDialogFrame(*this, S::MechanicTitle, 350, 284);
    setWindowTitle(windowTitle() + QStringLiteral(": ") + QStringFromUtf8(config_.machine));
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        SetCaption(*this, kAxisLabels[i], std::string(axes[i]) + std::string(AppText(S::AxisWord)));

    binder_->Show(config_);
    rapids_->SetFeedUnit(shownUnit_);
    rapids_->Show(fields_);
    SetChecked(*this, kMechMachineZero, config_.safety_max);
    OnMachineZero();

    auto* units = Control<QComboBox>(kMechFeedUnit);
    for (const std::string_view name : gFeedUnitNames)
        units->addItem(QStringFromUtf8(name));
    units->setCurrentIndex(config_.feed_unit >= 0 && config_.feed_unit <= 4 ? config_.feed_unit : -1);
    OnFeedUnitChange();

    SetChecked(*this, config_.spindle == 0 ? kMechFixedSpeed : kMechProgramSpeed, true);
    SetChecked(*this, kMechServo, config_.spindle == 2);
    OnSpindleKind();

    if (!IsLiteLevel()) {
        // The stored capacity as it is: a typed one is held to 1..256, and an untouched field
        // gives back the stored value, whatever it is. Without the changer the field shows no
        // value.
        SetChecked(*this, kMechChanger, config_.use_changer);
        capacity_->Show(fields_);
        if (!config_.use_changer)
            SetControlText(*this, kMechCapacity, kNoValueText);
    } else {
        ShowControls(*this, {kMechChanger}, false);
        SetChecked(*this, kMechChanger, false);
    }
    ShowControls(*this, {kMechCapacityLabel, kMechCapacity}, IsChecked(*this, kMechChanger));

    ControlNotifications& notices = Notifications();
    notices.On(kMechMachineZero, ControlNotice::Click, [this] { OnMachineZero(); });
    for (const int id : {kMechFixedSpeed, kMechProgramSpeed, kMechServo})
        notices.On(id, ControlNotice::Click, [this] { OnSpindleKind(); });
    notices.On(kMechChanger, ControlNotice::Click, [this] { OnToolChanger(); });
    notices.On(kMechFeedUnit, ControlNotice::SelectionChange, [this] { OnFeedUnitChange(); });
}

void CDialogMechanic::OnMachineZero() {
    const bool machineZero = IsChecked(*this, kMechMachineZero);
    EnableControls(*this, {kMechSafetyZ}, !machineZero);
    // The field is shown again after the enabling, so a disabled one shows no value, and the
    // stored height replaces one typed before.
    safety_->Show(fields_);
}

void CDialogMechanic::OnSpindleKind() {
    const bool fixed = IsChecked(*this, kMechFixedSpeed);
    const bool program = IsChecked(*this, kMechProgramSpeed);
    const bool servo = IsChecked(*this, kMechServo);
    ShowControls(*this, {kMechFixedSpeedValue, kMechFixedSpeedUnit}, fixed);
    ShowControls(*this,
                 {kMechMinSpeed, kMechMaxSpeed, kMechMinSpeedLabel, kMechMinSpeedUnit, kMechMaxSpeedLabel,
                  kMechMaxSpeedUnit},
                 !fixed);
    ShowControls(*this, {kMechFixedSpeed}, !servo);
    ShowControls(*this, {kMechServo}, !fixed);
    SetChecked(*this, kMechProgramSpeed, !fixed);
    SetChecked(*this, kMechFixedSpeed, !program || fixed);
    SetChecked(*this, kMechServo, servo && !fixed);
    // The stored speeds again, in whichever fields the kind shows.
    speeds_->Show(fields_);
}

void CDialogMechanic::OnToolChanger() {
    // Nothing outside the dialog changes: the menu's tool changer command follows the active
    // configuration, which the caller sets after OK.
    const bool on = IsChecked(*this, kMechChanger);
    ShowControls(*this, {kMechCapacityLabel, kMechCapacity}, on);
    // A changer switched on gets a capacity within the range, stored as if typed.
    if (on && IsNoValueText(ControlText(*this, kMechCapacity)))
        SetControlText(*this, kMechCapacity,
                       std::to_string(std::clamp<uint32_t>(config_.num_changer, 1, kCNCMaxChangerSize)));
}

void CDialogMechanic::OnFeedUnitChange() {
    const int32_t unit = FeedUnitOfIndex(Require<QComboBox>(kMechFeedUnit).currentIndex(), shownUnit_);
    if (unit != shownUnit_) {
        // The speeds shown (typed ones included) in mm/s, then shown again in the new unit; an
        // untouched one keeps its exact value.
        fields_ = rapids_->Read(fields_);
        shownUnit_ = unit;
        rapids_->SetFeedUnit(shownUnit_);
        rapids_->Show(fields_);
    }
    const QString name = QStringFromUtf8(gFeedUnitNames[static_cast<size_t>(shownUnit_)]);
    Require<QLabel>(kMechRapidXYUnit).setText(name);
    Require<QLabel>(kMechRapidZUnit).setText(name);
}

void CDialogMechanic::accept() {
    // A changed number that reads as none is refused with a message; so is a capacity while the
    // changer is on. A capacity typed before the changer was switched off is kept when it reads.
    const FieldMessageSink sink = [this](int32_t id, const std::string& text) {
        messages_.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
    const bool changerShown = !IsLiteLevel();
    const bool changerOn = changerShown && IsChecked(*this, kMechChanger);
    if (!binder_->Accept(sink) || !rapids_->Accept(sink) || !safety_->Accept(sink) ||
        !speeds_->Accept(sink) || (changerOn && !capacity_->Accept(sink)))
        return;
    CNCConfig c;
    c.Assign(config_);
    c = binder_->Read(std::move(c));
    MechanicFields read = rapids_->Read(fields_);
    read = safety_->Read(read);
    read = speeds_->Read(read);
    read = capacity_->Read(read);
    c.rapid_xy = read.rapidXy;
    c.rapid_z = read.rapidZ;
    c.feed_unit = shownUnit_;
    c.safety_max = IsChecked(*this, kMechMachineZero);
    c.safety_z = SafetyHeightToStore(c.safety_max, read.safetyHeight);
    c.spindle = SpindleKindOfButtons(IsChecked(*this, kMechFixedSpeed), IsChecked(*this, kMechServo));
    if (c.spindle != 0) {
        c.rev_min = read.minSpeed;
        c.rev_max = read.maxSpeed;
    } else {
        c.rev_min = c.rev_max = read.fixedSpeed;
        // A fixed speed is both limits; the stored fixed speed left as shown keeps its maximum.
        const std::vector<int> typed = speeds_->TouchedIds();
        if (config_.spindle == 0 && std::ranges::find(typed, kMechFixedSpeedValue) == typed.end())
            c.rev_max = config_.rev_max;
    }
    // At Lite the changer is hidden: what is stored stays as it is.
    if (changerShown) {
        c.use_changer = changerOn;
        c.num_changer = read.capacity;
    }
    config_ = std::move(c);
    ControlDialog::accept();
}
