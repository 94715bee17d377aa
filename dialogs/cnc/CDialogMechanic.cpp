// The mechanics dialog: its table of controls, the spindle and changer rules, the feed unit of the
// rapid fields, and OK.
#include "dialogs/cnc/CDialogMechanic.h"

#include <algorithm>
#include <utility>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "app/StaticTables.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/GTextFormat.h"
#include "platform/ControlNotifications.h"
#include "platform/MessageService.h"

namespace {

using namespace ConfigTable;

constexpr int kAxisLabels[3] = {3201, 3202, 3203};

// Template 373.
// The travels and the two Z heights are bound; the rapid speeds (converted when the feed unit
// changes), the safety height, the spindle and the changer are shown and read by the dialog.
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
    {{kMechFixedSpeedUnit, kLabel, {252, 88, 26, 8}, S::UnitRevsPerMinute}},
    {{kMechMinSpeedLabel, kLabel, {23, 128, 80, 8}, S::MinSpindleSpeed}},
    {{kMechMinSpeed, kValue, {106, 126, 50, 12}}},
    {{kMechMinSpeedUnit, kLabel, {160, 128, 26, 8}, S::UnitRevsPerMinute}},
    {{kMechMaxSpeedLabel, kLabel, {23, 142, 80, 8}, S::MaxSpindleSpeed}},
    {{kMechMaxSpeed, kValue, {106, 140, 50, 12}}},
    {{kMechMaxSpeedUnit, kLabel, {160, 142, 26, 8}, S::UnitRevsPerMinute}},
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

QLineEdit* Edit(const ControlDialog& dialog, int id) {
    return dialog.Control<QLineEdit>(id);
}

} // namespace

CDialogMechanic::CDialogMechanic(const CNCConfig& config, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), messages_(messages), shownUnit_(config.feed_unit) {
    config_.Assign(config);
    binder_.emplace(kControls, ::BuildControls(*this, ControlSpecs<CNCConfig>(kControls)));
    SetDialogFrame(*this, S::MechanicTitle, 350, 284);
    setWindowTitle(windowTitle() + QStringLiteral(": ") + QStringFromUtf8(config_.machine));
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        SetCaption(*this, kAxisLabels[i], std::string(axes[i]) + std::string(AppText(S::AxisWord)));

    binder_->Show(config_);
    ShowRapids(config_.rapid_xy, config_.rapid_z);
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
        // gives back the stored value, whatever it is.
        SetChecked(*this, kMechChanger, config_.use_changer);
        SetControlText(*this, kMechCapacity,
                       config_.use_changer ? std::to_string(config_.num_changer) : std::string(kNoValueText));
        shown_.Remember(kMechCapacity, *Edit(*this, kMechCapacity), int64_t{config_.num_changer});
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

void CDialogMechanic::ShowValue(int id, int precision, double value) {
    shown_.Show(*this, id, precision, value);
}

double CDialogMechanic::ReadValue(int id, double shownValue) const {
    if (shown_.Untouched(*this, id))
        return shownValue;
    LineEditField field(*Edit(*this, id));
    return ReadDoubleFromWindow(&field);
}

double CDialogMechanic::ReadRapid(int id, double stored) const {
    const double shown = ReadValue(id, SpeedInUnit(stored, shownUnit_));
    if (!IsValueSet(shown))
        return shown;
    if (shown_.Untouched(*this, id))
        return stored;
    return SpeedFromUnit(shown, shownUnit_);
}

void CDialogMechanic::ShowRapids(double xy, double z) {
    for (const auto& [id, speed] : {std::pair{kMechRapidXY, xy}, std::pair{kMechRapidZ, z}}) {
        if (!IsValueSet(speed) || speed < 0.0) {
            ShowValue(id, 2, speed);
            continue;
        }
        // Six significant digits without trailing zeros: 100 mm/s reads "6000" in mm/min.
        LineEditField field(*Edit(*this, id));
        field.SetText(CNCPlainNumber(SpeedInUnit(speed, shownUnit_)));
        MarkUndefinedField(&field);
        shown_.Remember(id, *Edit(*this, id), speed);
    }
}

void CDialogMechanic::OnMachineZero() {
    const bool machineZero = IsChecked(*this, kMechMachineZero);
    EnableControls(*this, {kMechSafetyZ}, !machineZero);
    // The field is written while enabled, so the stored height replaces one typed before.
    ShowValue(kMechSafetyZ, 3, SafetyHeightShown(config_.safety_z, config_.range_z));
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
    ShowValue(kMechFixedSpeedValue, 1, config_.rev_min);
    ShowValue(kMechMinSpeed, 1, config_.rev_min);
    ShowValue(kMechMaxSpeed, 1, config_.rev_max);
}

void CDialogMechanic::OnToolChanger() {
    const bool on = IsChecked(*this, kMechChanger);
    // Only the working copy changes: the menu's tool changer command follows the active
    // configuration, which the caller sets after OK.
    if (CapacityTyped()) {
        if (const std::optional<uint32_t> capacity = ChangerCapacityOfText(ControlText(*this, kMechCapacity)))
            config_.num_changer = *capacity;
    }
    config_.use_changer = on;
    ShowControls(*this, {kMechCapacityLabel, kMechCapacity}, on);
    // A changer switched on gets a capacity within the range, stored as if typed.
    if (on && IsNoValueText(ControlText(*this, kMechCapacity)))
        SetControlText(*this, kMechCapacity,
                       std::to_string(std::clamp<uint32_t>(config_.num_changer, 1, kCNCMaxChangerSize)));
}

bool CDialogMechanic::CapacityTyped() const {
    return !shown_.Untouched(*this, kMechCapacity);
}

void CDialogMechanic::OnFeedUnitChange() {
    const int32_t unit = FeedUnitOfIndex(Require<QComboBox>(kMechFeedUnit).currentIndex(), shownUnit_);
    if (unit != shownUnit_) {
        // The speeds shown (typed ones included) in mm/s, then shown again in the new unit.
        const double xy = ReadRapid(kMechRapidXY, config_.rapid_xy);
        const double z = ReadRapid(kMechRapidZ, config_.rapid_z);
        const bool xyTyped = !shown_.Untouched(*this, kMechRapidXY);
        const bool zTyped = !shown_.Untouched(*this, kMechRapidZ);
        if (xyTyped)
            config_.rapid_xy = xy;
        if (zTyped)
            config_.rapid_z = z;
        shownUnit_ = unit;
        ShowRapids(config_.rapid_xy, config_.rapid_z);
    }
    const QString name = QStringFromUtf8(gFeedUnitNames[static_cast<size_t>(shownUnit_)]);
    Require<QLabel>(kMechRapidXYUnit).setText(name);
    Require<QLabel>(kMechRapidZUnit).setText(name);
}

void CDialogMechanic::accept() {
    // A changed travel or Z height that reads as no number is refused with a message.
    const FieldMessageSink sink = [this](int32_t id, const std::string& text) {
        messages_.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
    if (!binder_->Accept(sink))
        return;
    CNCConfig c;
    c.Assign(config_);
    uint32_t capacity = c.num_changer;
    if (IsChecked(*this, kMechChanger) && CapacityTyped()) {
        const std::string typed = ControlText(*this, kMechCapacity);
        const std::optional<uint32_t> read = ChangerCapacityOfText(typed);
        if (!read) {
            messages_.Show(static_cast<int32_t>(AppStringId::FieldNotANumber),
                           FormatText(std::string(AppText(AppStringId::FieldNotANumber)).c_str(),
                                      typed.c_str(), std::to_string(c.num_changer).c_str()),
                           MessageButtons::Ok, MessageIcon::Warning);
            Edit(*this, kMechCapacity)->setFocus();
            return;
        }
        capacity = *read;
    }
    c = binder_->Read(std::move(c));
    c.rapid_xy = ReadRapid(kMechRapidXY, config_.rapid_xy);
    c.rapid_z = ReadRapid(kMechRapidZ, config_.rapid_z);
    c.feed_unit = shownUnit_;
    c.safety_z = ReadValue(kMechSafetyZ, SafetyHeightShown(config_.safety_z, config_.range_z));
    c.safety_max = IsChecked(*this, kMechMachineZero);
    c.safety_z = SafetyHeightToStore(c.safety_max, c.safety_z);
    c.spindle = SpindleKindOfButtons(IsChecked(*this, kMechFixedSpeed), IsChecked(*this, kMechServo));
    if (c.spindle != 0) {
        c.rev_min = ReadValue(kMechMinSpeed, config_.rev_min);
        c.rev_max = ReadValue(kMechMaxSpeed, config_.rev_max);
    } else {
        c.rev_min = c.rev_max = ReadValue(kMechFixedSpeedValue, config_.rev_min);
        // A fixed speed is both limits; the stored fixed speed left as shown keeps its maximum.
        if (config_.spindle == 0 && shown_.Untouched(*this, kMechFixedSpeedValue))
            c.rev_max = config_.rev_max;
    }
    // At Lite the changer is hidden: what is stored stays as it is.
    if (!IsLiteLevel()) {
        c.use_changer = IsChecked(*this, kMechChanger);
        c.num_changer = capacity;
    }
    config_ = std::move(c);
    ControlDialog::accept();
}
