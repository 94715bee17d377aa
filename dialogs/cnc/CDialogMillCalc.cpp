// The cutting-data calculator dialog: its table of controls, the factor fields that recalculate
// on leaving, and Apply.
#include "dialogs/cnc/CDialogMillCalc.h"

#include <cstdio>
#include <span>
#include <vector>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/FeedUnits.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "kernel/GeoVec3.h"
#include "platform/DialogRunner.h"

namespace {

using namespace MillCalcControl;
using S = CncDialogStringId;
// Builds the cutting-data calculator from one control table and runs it for a single tool,
// material and kind of cut. The constructor fills the fixed fields, binds the factor fields and
// calculates once; after that, leaving a factor field or pressing Apply leads back to Calculate.
// Calculate reads the factors, refreshes the result when there is a material and passes on to
// ShowResult. RunMillCalc wraps the dialog and writes the factors into the opener's configuration
// after Apply.
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::Edit;
constexpr ControlKind kValue = ControlKind::ValueEdit;
constexpr uint32_t kShown = kControlReadOnly;

// Template 455: the tool, kind and material on top, the material's data, the three factors, the
// speeds, the feeds with their unit and the infeeds with their factors.
constexpr ControlSpec kControls[] = {
    {-1, kLabel, {7, 8, 60, 9}, S::CalcTool},
    {kToolName, kEdit, {70, 6, 120, 12}, {}, kShown},
    {kKind, kEdit, {196, 6, 70, 12}, {}, kShown},
    {-1, kLabel, {7, 24, 60, 9}, S::StorageMaterial},
    {kMaterialName, kEdit, {70, 22, 120, 12}, {}, kShown},
    {-1, kLabel, {7, 42, 60, 9}, S::CalcVc},
    {kVc, kEdit, {70, 40, 50, 12}, {}, kShown},
    {-1, kLabel, {126, 42, 182, 9}, S::CalcVcNote},
    {-1, kLabel, {7, 58, 60, 9}, S::CalcFz},
    {kFz, kEdit, {70, 56, 50, 12}, {}, kShown},
    {-1, kLabel, {126, 58, 182, 9}, S::CalcFzNote},
    {-1, kLabel, {7, 78, 60, 9}, S::CalcVcCorrection},
    {kVcFactor, kEdit, {70, 76, 50, 12}},
    {-1, kLabel, {126, 78, 182, 9}, S::CalcVcRange},
    {-1, kLabel, {7, 94, 60, 9}, S::CalcFzCorrection},
    {kFzFactor, kEdit, {70, 92, 50, 12}},
    {-1, kLabel, {126, 94, 182, 9}, S::CalcFzRange},
    {-1, kLabel, {7, 110, 62, 9}, S::CalcPower},
    {kPowerFactor, kEdit, {70, 108, 50, 12}},
    {-1, kLabel, {126, 110, 182, 9}, S::CalcPowerRange},
    {-1, kLabel, {126, 120, 182, 9}, S::CalcPowerNote},
    {kTheoreticalSpeed, kEdit, {70, 136, 50, 12}, {}, kShown},
    {-1, kLabel, {126, 138, 100, 9}, S::CalcTheoretical},
    {-1, kLabel, {7, 154, 60, 9}, S::StorageSpeed},
    {kSpeed, kEdit, {70, 152, 50, 12}, {}, kShown},
    {-1, kLabel, {126, 154, 80, 9}, S::CalcChosen},
    {kSpindleLimit, kLabel, {206, 154, 70, 9}, S::CalcSpindleLimit, kControlHidden},
    {-1, kLabel, {7, 172, 60, 9}, S::FeedRateXY},
    {kFeedXy, kValue, {70, 170, 50, 12}, {}, kShown},
    {kFeedXyUnit, kLabel, {126, 172, 50, 9}},
    {-1, kLabel, {7, 188, 60, 9}, S::FeedRateZ},
    {kFeedZ, kValue, {70, 186, 50, 12}, {}, kShown},
    {kFeedZUnit, kLabel, {126, 188, 50, 9}},
    {-1, kLabel, {7, 206, 60, 9}, S::InfeedXY},
    {kInfeedXyFactor, kEdit, {126, 204, 40, 12}},
    {-1, kLabel, {172, 206, 24, 9}, S::CalcDiameterTimes},
    {kInfeedXy, kEdit, {70, 204, 50, 12}, {}, kShown},
    {-1, kLabel, {7, 222, 60, 9}, S::InfeedZ},
    {kInfeedZFactor, kEdit, {126, 220, 40, 12}},
    {-1, kLabel, {172, 222, 24, 9}, S::CalcDiameterTimes},
    {kInfeedZ, kEdit, {70, 220, 50, 12}, {}, kShown},
    {kApply, ControlKind::OkButton, {176, 242, 60, 14}, S::CalcApply},
    {kDialogCancel, ControlKind::CancelButton, {242, 242, 60, 14}, AppStringId::DialogCancel},
};
// The frame has to hold the table above: the notes end at 126 + 182 = 308 across, and the buttons
// at 242 + 14 = 256 down. A wider or lower control needs these sizes raised with it.
constexpr int kDialogWidth = 310;
constexpr int kDialogHeight = 264;
// Leaving one of these fields recalculates. A new factor needs an entry here as well as a row in
// kFactorRows, since the first brings the recalculation and the second the reading.
constexpr int kFactorFields[] = {kVcFactor, kFzFactor, kPowerFactor, kInfeedXyFactor, kInfeedZFactor};

// The row of the control table with the id.
constexpr ControlSpec SpecOf(int id) {
    return ControlSpecOf(kControls, id);
}

// The factors with four decimals, the power last: a kind of cut without factors of its own binds
// only the power.
constexpr DialogRow<CuttingFactors> kFactorRows[] = {
    {SpecOf(kVcFactor), BindNumber(&CuttingFactors::vc, 4)},
    {SpecOf(kFzFactor), BindNumber(&CuttingFactors::fz, 4)},
    {SpecOf(kInfeedXyFactor), BindNumber(&CuttingFactors::infeedXy, 4)},
    {SpecOf(kInfeedZFactor), BindNumber(&CuttingFactors::infeedZ, 4)},
    {SpecOf(kPowerFactor), BindNumber(&CuttingFactors::power, 4)},
};

// Kinds 0, 1 and 2 bind all five factor rows; another value, such as 3, binds the power alone.
bool HasOwnFactors(int32_t kind) {
    return kind == 0 || kind == 1 || kind == 2;
}

std::span<const DialogRow<CuttingFactors>> FactorRows(int32_t kind) {
    const std::span<const DialogRow<CuttingFactors>> rows(kFactorRows);
    // last(1) picks by position, so a row added after the power would be bound in its place. The
    // span points into the constant array and stays valid after the return.
    return HasOwnFactors(kind) ? rows : rows.last(1);
}

// Builds the list in row order, so widget i belongs to row i; the binder is given both side by
// side. The pointers own nothing, the widgets belong to the dialog.
std::vector<QWidget*> FactorWidgets(ControlDialog& dialog, std::span<const DialogRow<CuttingFactors>> rows) {
    std::vector<QWidget*> widgets;
    for (const DialogRow<CuttingFactors>& row : rows)
        widgets.push_back(&dialog.Require<QWidget>(row.control.id));
    return widgets;
}

// Gives 0.05 as "0.0500". A huge number is cut to the 63 characters that fit and does not overrun
// the buffer.
std::string Fixed4(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

} // namespace

// The configuration is read during construction and not kept: the limits and the factors are
// copied out of it, so a later change to it does not reach an open dialog.
CDialogMillCalc::CDialogMillCalc(const CNCTool& tool, std::optional<CNCMaterial> material, int32_t kind,
                                 const CNCConfig& config, QWidget* parent)
    : ControlDialog(parent), tool_(tool), material_(std::move(material)), kind_(kind),
      limits_(ConfiguredLimits(config)) {
    // Both values are replaced in the dialog's own copy before anything uses them, so the feed per
    // tooth shown below and the calculation work with the same diameter.
    tool_.D = CalculatorDiameter(tool_.D);
    tool_.nz = CalculatorTeeth(tool_.nz);
    BuildControls(*this, kControls);
    SetDialogFrame(*this, S::CalcTitle, kDialogWidth, kDialogHeight);

    const auto set = [this](int id, std::string_view text) {
        Require<QLineEdit>(id).setText(QStringFromUtf8(text));
    };
    set(kToolName, tool_.name);
    set(kKind, AppText(kind_ == 0 ? S::TabRoughing : S::TabFinishing));
    set(kMaterialName, material_ ? std::string_view(material_->name) : kNoValueText);
    Require<QLabel>(kFeedXyUnit).setText(QStringFromUtf8(FeedUnitName()));
    Require<QLabel>(kFeedZUnit).setText(QStringFromUtf8(FeedUnitName()));
    set(kVc, material_ ? Fixed4(material_->vc) : std::string(kNoValueText));
    set(kFz, material_ ? Fixed4(material_->FeedPerTooth(tool_.D)) : std::string(kNoValueText));
    // A factor field left as shown stands for the configured factor exactly, not for its four
    // decimals. A kind of cut without factors of its own leaves their fields empty: no factors.
    shownFactors_ = ConfiguredFactors(config, kind_);
    // These four have no bound row in this case, so reading the fields passes the missing values
    // on to the calculation and to Factors().
    if (!HasOwnFactors(kind_))
        shownFactors_.vc = shownFactors_.fz = shownFactors_.infeedXy = shownFactors_.infeedZ = kNoValue;
    const std::span<const DialogRow<CuttingFactors>> rows = FactorRows(kind_);
    // The binder is made here because its rows depend on the kind and its widgets exist only after
    // BuildControls.
    factorFields_.emplace(rows, FactorWidgets(*this, rows));
    // A configured 0.33333 appears as 0.3333; left alone, it still counts as 0.33333.
    factorFields_->Show(shownFactors_);
    // The filter goes on all five fields, also on those left unbound: leaving one of these
    // recalculates, but its text is not read.
    for (const int id : kFactorFields)
        Require<QLineEdit>(id).installEventFilter(this);
    // Has to come after the binder is filled, because Calculate reads through it. It also sets
    // factors_, so Factors() is usable before a field has been touched.
    Calculate();
}

// The filter runs before the field handles the event itself. The event is passed on to the base
// class and not swallowed, so the field still does its own work on losing the focus.
bool CDialogMillCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        Calculate();
    return ControlDialog::eventFilter(watched, event);
}

// Reads against the factors shown at opening, not those of the previous run. If a field opened
// with 1, was set to 0.8 and then gets text that is no number, the factor goes back to 1, not to
// 0.8.
void CDialogMillCalc::Calculate() {
    // A factor typed as something that is no number keeps the factor it stands for.
    factors_ = factorFields_->Read(shownFactors_);
    // The material never changes after construction, so without one result_ stays empty from start
    // to end, while the factors are still read.
    if (material_)
        result_ = CalculateCuttingData(tool_.D, tool_.nz, *material_, factors_, limits_, gTolerance);
    ShowResult();
}

void CDialogMillCalc::ShowResult() {
    const auto field = [this](int id) { return LineEditField(Require<QLineEdit>(id)); };
    const bool shown = result_.has_value();
    // The default result merely gives the lambdas below an object to refer to; its numbers are not
    // written, because show puts the placeholder text in the field when there is no result.
    const CuttingResult result = result_.value_or(CuttingResult{});
    const auto show = [&](int id, auto write) {
        LineEditField view = field(id);
        if (shown)
            write(view);
        else
            view.SetText(kNoValueText);
    };
    // Both speeds are rounded to three significant digits for display only: 12345 is shown as
    // 12300, while result_ and so the value handed back keep 12345.
    show(kTheoreticalSpeed, [&](LineEditField& f) {
        WriteDoubleToWindow(&f, 0, RoundToSignificantKeepUndefined(3, result.theoreticalSpeed));
    });
    show(kSpeed, [&](LineEditField& f) {
        WriteDoubleToWindow(&f, 0, RoundToSignificantKeepUndefined(3, result.speed));
    });
    show(kFeedXy, [&](LineEditField& f) { WriteFeedToWindow(&f, -2, result.feedXy); });
    show(kFeedZ, [&](LineEditField& f) { WriteFeedToWindow(&f, -2, result.feedZ); });
    show(kInfeedXy, [&](LineEditField& f) { WriteDoubleToWindow(&f, -2, result.infeedXy); });
    show(kInfeedZ, [&](LineEditField& f) { WriteDoubleToWindow(&f, -2, result.infeedZ); });
    // Set on each run, so the note disappears again once a changed factor brings the speed back
    // under the limit.
    Require<QLabel>(kSpindleLimit).setVisible(shown && result.speedLimited);
}

// A factor field that still has the focus has not sent its FocusOut yet, so its text would be
// missed without this run. Unreadable text falls back to the opening factor and does not keep the
// dialog open.
void CDialogMillCalc::accept() {
    Calculate();
    ControlDialog::accept();
}

std::optional<CuttingResult> RunMillCalc(DialogRunner& runner, const CNCTool& tool,
                                         std::optional<CNCMaterial> material, int32_t kind, CNCConfig& config,
                                         QWidget* parent) {
    CDialogMillCalc dialog(tool, std::move(material), kind, config, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The factors are stored after Apply even without a material. The function then returns
    // nothing, just as after Cancel, so an empty return does not tell the caller that the
    // configuration is unchanged.
    StoreFactors(config, kind, dialog.Factors());
    // Result() refers into the local dialog; the return by value copies it before the dialog is
    // destroyed.
    return dialog.Result();
}
