// The plunge strategy dialog: its table of controls, the strategy pictures and the moving of the
// block between fields and record.
#include "dialogs/cnc/CDialogCNCPlunge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/DialogRunner.h"

namespace {

constexpr int kSizeReference = 2052;
constexpr int kHelixAngleEdit = 1385;
constexpr int kRampAngleEdit = 1386;
constexpr int kSwingAngleEdit = 1329;
constexpr int kHelixDiameterEdit = 1869;
constexpr int kSwingLengthEdit = 1331;

// One strategy's controls: its radio, the label-edit-unit rows it enables, and its pictures for
// the chosen and the other state.
struct StrategyControls {
    CNCPlungeMode mode;
    int radio;
    std::array<int, 6> enabled; // 0 ends the list
    int chosenPicture;
    int otherPicture;
    bool squarePicture; // B x B, else B wide and A high
};

constexpr std::array<StrategyControls, 4> kStrategies = {{
    {CNCPlungeMode::Vertical, 1921, {0}, 1913, 1917, false},
    {CNCPlungeMode::Helix, 1904, {1907, 1869, 1911, 1646, 1385, 1647}, 1914, 1918, true},
    {CNCPlungeMode::Ramp, 1905, {1908, 1386, 1648, 0}, 1915, 1919, false},
    {CNCPlungeMode::Swinging, 1906, {1909, 1329, 1649, 1666, 1331, 1662}, 1916, 1920, true},
}};

using S = CncDialogStringId;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kValue = ControlKind::ValueEdit;

// Template 570. The four radios come first so that they form one group; each strategy's box
// holds its radio, its fields and its two pictures (one shown at a time, in the same place).
constexpr ControlSpec kControls[] = {
    {1921, ControlKind::RadioButton, {14, 60, 70, 10}, S::PlungeVertical},
    {1904, ControlKind::RadioButton, {175, 60, 70, 10}, S::PlungeHelix},
    {1905, ControlKind::RadioButton, {14, 162, 70, 10}, S::PlungeRamp},
    {1906, ControlKind::RadioButton, {175, 162, 70, 10}, S::PlungeSwinging},
    {-1, kLabel, {7, 6, 316, 9}, S::PlungeLimitsHeading},
    {-1, kLabel, {17, 18, 306, 9}, S::PlungeAngleLimits},
    {-1, kLabel, {17, 28, 306, 9}, S::PlungeHelixLimits},
    {-1, kLabel, {17, 38, 306, 9}, S::PlungeStrokeLimits},
    {kSizeReference, kLabel, {14, 76, 48, 36}},
    {-1, ControlKind::GroupBox, {7, 50, 158, 98}},
    {1913, kLabel, {14, 76, 48, 36}},
    {1917, kLabel, {14, 76, 48, 36}},
    {-1, ControlKind::GroupBox, {168, 50, 158, 98}},
    {1646, kLabel, {175, 76, 72, 9}, S::PlungeCenterAngle, kControlDisabled},
    {kHelixAngleEdit, kValue, {250, 74, 38, 12}, {}, kControlDisabled},
    {1647, kLabel, {292, 76, 12, 9}, S::UnitDegree, kControlDisabled},
    {1907, kLabel, {175, 92, 72, 9}, S::PlungeCenterDiameter, kControlDisabled},
    {kHelixDiameterEdit, kValue, {250, 90, 38, 12}, {}, kControlDisabled},
    {1911, kLabel, {292, 92, 15, 9}, ObjectDialogStringId::UnitMillimetre, kControlDisabled},
    {1914, kLabel, {175, 106, 48, 36}},
    {1918, kLabel, {175, 106, 48, 36}},
    {-1, ControlKind::GroupBox, {7, 152, 158, 106}},
    {1908, kLabel, {14, 178, 62, 9}, ObjectDialogStringId::AngleLabel, kControlDisabled},
    {kRampAngleEdit, kValue, {80, 176, 40, 12}, {}, kControlDisabled},
    {1648, kLabel, {124, 178, 12, 9}, S::UnitDegree, kControlDisabled},
    {1915, kLabel, {14, 194, 48, 36}},
    {1919, kLabel, {14, 194, 48, 36}},
    {-1, ControlKind::GroupBox, {168, 152, 158, 106}},
    {1909, kLabel, {175, 178, 72, 9}, ObjectDialogStringId::AngleLabel, kControlDisabled},
    {kSwingAngleEdit, kValue, {250, 176, 38, 12}, {}, kControlDisabled},
    {1649, kLabel, {292, 178, 12, 9}, S::UnitDegree, kControlDisabled},
    {1666, kLabel, {175, 194, 72, 9}, ObjectDialogStringId::LengthLabel, kControlDisabled},
    {kSwingLengthEdit, kValue, {250, 192, 38, 12}, {}, kControlDisabled},
    {1662, kLabel, {292, 194, 15, 9}, ObjectDialogStringId::UnitMillimetre, kControlDisabled},
    {1916, kLabel, {175, 210, 48, 36}},
    {1920, kLabel, {175, 210, 48, 36}},
    {kDialogOk, ControlKind::OkButton, {196, 264, 60, 14}, AppStringId::DialogOk},
    {kDialogCancel, ControlKind::CancelButton, {264, 264, 60, 14}, AppStringId::DialogCancel},
};
constexpr int kDialogWidth = 333;
constexpr int kDialogHeight = 286;

// The pictures of the strategies, drawn as a side view: the workpiece's top face, and the tool
// centre's way down into it in the strategy's shape. The chosen strategy is drawn dark, the
// others grey.
QPixmap StrategyPicture(CNCPlungeMode mode, bool chosen, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    const QColor ink = chosen ? QColor(0, 60, 140) : QColor(160, 160, 160);
    const double top = 0.3 * h;
    painter.fillRect(QRectF(0.05 * w, top, 0.9 * w, 0.65 * h),
                     chosen ? QColor(225, 232, 240) : QColor(240, 240, 240));
    painter.setPen(QPen(ink, std::max(1.0, w / 30.0)));
    QPainterPath path;
    const double bottom = 0.85 * h;
    switch (mode) {
    case CNCPlungeMode::Vertical:
        path.moveTo(0.5 * w, 0.08 * h);
        path.lineTo(0.5 * w, bottom);
        break;
    case CNCPlungeMode::Helix: {
        // A helix seen from the side: a sine whose turns descend.
        path.moveTo(0.2 * w, 0.12 * h);
        const int steps = 48;
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            path.lineTo(0.5 * w - 0.3 * w * std::cos(t * 3.0 * 2.0 * std::numbers::pi),
                        0.12 * h + t * (bottom - 0.12 * h));
        }
        break;
    }
    case CNCPlungeMode::Ramp:
        path.moveTo(0.1 * w, 0.12 * h);
        path.lineTo(0.9 * w, bottom);
        break;
    case CNCPlungeMode::Swinging: {
        path.moveTo(0.2 * w, 0.12 * h);
        const int strokes = 6;
        for (int i = 1; i <= strokes; ++i)
            path.lineTo(i % 2 == 1 ? 0.8 * w : 0.2 * w, 0.12 * h + i * (bottom - 0.12 * h) / strokes);
        break;
    }
    }
    painter.drawPath(path);
    return pixmap;
}

int ModeIndex(int32_t mode) {
    for (size_t i = 0; i < kStrategies.size(); ++i) {
        if (PlungeBit(kStrategies[i].mode) == mode)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

CDialogCNCPlunge::CDialogCNCPlunge(double toolDiameter, const PlungeBlock& block, int32_t allowedModes,
                                   QWidget* parent)
    : ControlDialog(parent), toolDiameter_(toolDiameter), allowedModes_(allowedModes & 15), block_(block) {
    BuildControls(*this, kControls);
    SetDialogFrame(*this, CncDialogStringId::PlungeTitle, kDialogWidth, kDialogHeight);
    PlacePictures();
    Require<QWidget>(kSizeReference).hide();
    ShowStrategy(block_.mode);
    for (const StrategyControls& strategy : kStrategies) {
        Notifications().On(strategy.radio, ControlNotice::Click, [this, mode = PlungeBit(strategy.mode)] {
            ReadValues();
            ShowStrategy(mode);
        });
    }
}

void CDialogCNCPlunge::PlacePictures() {
    // B and A in whole multiples of 8 and 6 pixels of the reference's width.
    const int eighth = Require<QWidget>(kSizeReference).width() / 8;
    const int b = eighth * 8;
    const int a = eighth * 6;
    for (const StrategyControls& strategy : kStrategies) {
        const QSize size(b, strategy.squarePicture ? b : a);
        for (const int id : {strategy.chosenPicture, strategy.otherPicture}) {
            auto* picture = Control<QLabel>(id);
            picture->resize(size);
            picture->setPixmap(StrategyPicture(strategy.mode, id == strategy.chosenPicture, size));
        }
    }
}

void CDialogCNCPlunge::ShowStrategy(int32_t mode) {
    const int chosen = ModeIndex(mode);
    ApplyStrategyDefaults(block_, mode, toolDiameter_);

    // With none of the four chosen no radio is checked, which an exclusive group does not allow.
    QButtonGroup* group = Require<QRadioButton>(kStrategies[0].radio).group();
    group->setExclusive(false);
    for (size_t i = 0; i < kStrategies.size(); ++i) {
        const StrategyControls& strategy = kStrategies[i];
        const bool isChosen = static_cast<int>(i) == chosen;
        auto* radio = Control<QRadioButton>(strategy.radio);
        radio->setEnabled((allowedModes_ & PlungeBit(strategy.mode)) != 0);
        radio->setChecked(isChosen);
        for (const int id : strategy.enabled) {
            if (id != 0)
                Require<QWidget>(id).setEnabled(isChosen);
        }
        Require<QWidget>(strategy.chosenPicture).setVisible(isChosen);
        Require<QWidget>(strategy.otherPicture).setVisible(!isChosen);
    }
    group->setExclusive(true);

    const double angle = ShownPlungeAngle(block_);
    for (const int id : {kHelixAngleEdit, kRampAngleEdit, kSwingAngleEdit}) {
        LineEditField field(Require<QLineEdit>(id));
        WriteDoubleOrUndefined(&field, 2, angle);
    }
    LineEditField helix(Require<QLineEdit>(kHelixDiameterEdit));
    WriteDoubleOrUndefined(&helix, 2, ShownHelixDiameter(block_, toolDiameter_));
    LineEditField length(Require<QLineEdit>(kSwingLengthEdit));
    WriteDoubleOrUndefined(&length, 3, block_.length);
}

void CDialogCNCPlunge::ReadValues() {
    const auto entry = [this](int id) -> std::optional<double> {
        LineEditField field(Require<QLineEdit>(id));
        double value = CNCUndefined;
        ReadDoubleIfDefined(&field, value);
        return IsPlungeValueDefined(value) ? std::optional<double>(value) : std::nullopt;
    };
    PlungeEntries entries;
    entries.helixDiameter = entry(kHelixDiameterEdit);
    entries.swingLength = entry(kSwingLengthEdit);
    entries.angles = {entry(kHelixAngleEdit), entry(kRampAngleEdit), entry(kSwingAngleEdit)};
    for (const StrategyControls& strategy : kStrategies) {
        if (Require<QRadioButton>(strategy.radio).isChecked())
            entries.checkedMode = PlungeBit(strategy.mode);
    }
    ApplyPlungeEntries(block_, entries, toolDiameter_);
}

void CDialogCNCPlunge::accept() {
    ReadValues();
    ControlDialog::accept();
}

std::optional<PlungeBlock> RunPlungeDialog(DialogRunner& runner, double toolDiameter,
                                           const PlungeBlock& block, int32_t allowedModes, QWidget* parent) {
    CDialogCNCPlunge dialog(toolDiameter, block, allowedModes, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Block();
}
