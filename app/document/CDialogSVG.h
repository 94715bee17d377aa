// The "SVG Import" dialog: the unit of the file's numbers (a resolution in dots per inch among
// them) and "Remove Overlappings" and "Close Small Gaps" with its tolerance.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "app/DimensionField.h"
#include "app/WidgetFields.h"
#include "app/document/SvgImportChoice.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class MessageService;

struct SvgUnitButton {
    int controlId;
    std::string_view text;
};
// In the order of the unit index.
inline constexpr std::array kSvgUnitButtons = {
    SvgUnitButton{2339, "mm"},   SvgUnitButton{2340, "cm"}, SvgUnitButton{2341, "m"},
    SvgUnitButton{2342, "inch"}, SvgUnitButton{2343, "pt"}, SvgUnitButton{2344, "pica"},
    SvgUnitButton{2345, "DPI"},
};
inline constexpr int kSvgDpiUnitIndex = 6;
inline constexpr int kSvgDpiEditId = 2346;
// The clean-up checks have the ids of the DXF dialog's.
inline constexpr int kSvgRemoveOverlapsId = 2409;
inline constexpr int kSvgCloseGapsId = 2408;
inline constexpr int kSvgToleranceEditId = 1896;
inline constexpr int kSvgCancelId = 2;

class CDialogSVG : public ControlDialog {
public:
    CDialogSVG(const SvgImportChoice& initial, MessageService& messages, QWidget* parent = nullptr);
    ~CDialogSVG() override;

    // After OK: the unit, the resolution, the two checks and the tolerance.
    const SvgImportChoice& Choice() const { return choice_; }

    // OK: with the unit "DPI" the resolution must read whole as a positive number, and with
    // "Close Small Gaps" the tolerance too (a refused field keeps the dialog open, with the
    // field's message); the tolerance then becomes gGapTolerance.
    void accept() override;

private:
    void ShowDpiForUnit();

    SvgImportChoice choice_;
    std::unique_ptr<LineEditField> dpiView_;
    std::unique_ptr<DimensionField> dpi_;
    std::unique_ptr<LineEditField> toleranceView_;
    std::unique_ptr<DimensionField> tolerance_;
};

// Runs the dialog: the choice on OK, nothing on Cancel. The dialog keeps nothing for the next
// import: its opener does (TakeSvgImportChoice).
std::optional<SvgImportChoice> RunSvgImportDialog(DialogRunner& runner, MessageService& messages,
                                                  const SvgImportChoice& initial, QWidget* parent = nullptr);
