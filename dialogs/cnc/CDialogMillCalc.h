// The cutting-data calculator dialog: proposes spindle speed, feeds and infeeds for a copy of a
// tool in a material, with the correction factors of the kind of cut that its Apply stores.
#pragma once

#include <cstdint>
#include <optional>

#include "app/DialogTable.h"
#include "cncconfig/CNCMaterial.h"
#include "cncconfig/CNCTool.h"
#include "dialogs/cnc/CuttingDataCalc.h"
#include "platform/ControlDialog.h"

class DialogRunner;

namespace MillCalcControl {
inline constexpr int kToolName = 1582;
inline constexpr int kKind = 1773;
inline constexpr int kMaterialName = 1581;
inline constexpr int kVc = 1761;
inline constexpr int kFz = 1762;
inline constexpr int kVcFactor = 1772;
inline constexpr int kFzFactor = 1771;
inline constexpr int kPowerFactor = 1626;
inline constexpr int kTheoreticalSpeed = 1591;
inline constexpr int kSpeed = 1590;
inline constexpr int kSpindleLimit = 1869;
inline constexpr int kFeedXy = 1593;
inline constexpr int kFeedXyUnit = 1766;
inline constexpr int kFeedZ = 1596;
inline constexpr int kFeedZUnit = 1767;
inline constexpr int kInfeedXyFactor = 1627;
inline constexpr int kInfeedXy = 1600;
inline constexpr int kInfeedZFactor = 1628;
inline constexpr int kInfeedZ = 1604;
inline constexpr int kApply = 1586;
} // namespace MillCalcControl

class CDialogMillCalc : public ControlDialog {
public:
    // The tool's D and nz are taken as the calculator counts them (CalculatorDiameter,
    // CalculatorTeeth). Without a material (none chosen, or a name the list lacks) nothing is
    // computed: the results show "- ? -" and Apply hands back nothing. Kind 0 roughing, 1
    // finishing, 2 edge processing (the roughing factors, shown as a finishing cut). The factors
    // start from the configuration.
    CDialogMillCalc(const CNCTool& tool, std::optional<CNCMaterial> material, int32_t kind,
                    const CNCConfig& config, QWidget* parent = nullptr);

    // Reads the factor fields and shows the results; runs when the dialog opens and whenever a
    // factor field loses the focus.
    void Calculate();
    // The results of the last calculation; nothing without a material.
    const std::optional<CuttingResult>& Result() const { return result_; }
    // The factors as last read from their fields: a field left as shown gives the configured
    // factor exactly.
    const CuttingFactors& Factors() const { return factors_; }
    int32_t Kind() const { return kind_; }

    // Apply: calculates once more, so the results handed back are those of the fields as they
    // stand, then ends with OK.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowResult();

    CNCTool tool_;
    std::optional<CNCMaterial> material_;
    int32_t kind_;
    CuttingLimits limits_;
    // The factors as the fields were filled, and the fields bound to them.
    CuttingFactors shownFactors_;
    std::optional<DialogBinder<CuttingFactors>> factorFields_;
    CuttingFactors factors_;
    std::optional<CuttingResult> result_;
};

// Runs the calculator over the opener's copy of the configuration. After Apply the factors are
// stored for the kind in that copy (the opener's OK hands them on to the program) and the results
// are handed back; after Cancel nothing changes.
std::optional<CuttingResult> RunMillCalc(DialogRunner& runner, const CNCTool& tool,
                                         std::optional<CNCMaterial> material, int32_t kind, CNCConfig& config,
                                         QWidget* parent = nullptr);
