// "Print": the printer (a system printer or a PDF file), its page setup, paper and orientation,
// the print area (the current view, the current drawing, a true scale or the whole model) with a
// preview sheet that pans with the middle button and zooms with the wheel, CAM symbols and the
// number of copies. The dialog works on copies: the model's print view, the drawing's paper and
// scale and the CAM switch change only when the caller takes the result of an OK.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogTable.h"
#include "app/view/Printing.h"

class DialogRunner;
class GGDIDevice;
class GKernova;
class GRasterDevice;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

// The printers the dialog offers: the system's (the default one preselected) and, when a PDF
// file can be chosen or is given, the "PDF file" entry last.
struct PrinterChoices {
    std::vector<std::string> names;
    std::string defaultName;
    bool pdf = false;
};
// The system's printers.
PrinterChoices SystemPrinters();

namespace print_ids {
inline constexpr int kPrinter = 1139;
inline constexpr int kProperties = 1025;
inline constexpr int kPaper = 1810;
inline constexpr int kPaperLabel = 1809;
inline constexpr int kPortrait = 1807;
inline constexpr int kLandscape = 1808;
inline constexpr int kCurrentView = 1800;
inline constexpr int kCurrentDrawing = 1801;
inline constexpr int kScale = 1861;
inline constexpr int kNumerator = 1867;
inline constexpr int kDenominator = 1868;
inline constexpr int kFitToPage = 1806;
inline constexpr int kCamSymbols = 2348;
inline constexpr int kCopies = 1154;
inline constexpr int kPreviewFrame = 2166;
inline constexpr int kPreview = 1804;
inline constexpr int kRatioSign = 1866;
} // namespace print_ids

// What the dialog's table binds: the printer's and the paper's entry, the orientation (0 portrait,
// 1 landscape), the scale ratio and the CAM switch.
struct PrintValues {
    int printer = -1;
    int paper = 0;
    int orientation = 1;
    double numerator = 1.0;
    double denominator = 1.0;
    bool camSymbols = false;
};

// The dialog's controls are a table (DialogTable.h); the printers' and papers' entries and the
// name of the current drawing's area are filled in when it opens, the copies' spin box and the
// preview are placed beside the table's controls.
class CDialogPrint : public TableDialog<PrintValues> {
public:
    // `screen` is the drawing's device; it is the modeler's current device again whenever the
    // preview has painted and when the dialog closes. The page setup opened from the dialog runs
    // through `runner`.
    CDialogPrint(GKernova& modeler, GGDIDevice& screen, const PrintChoice& choice, bool camSymbols,
                 const PrinterChoices& printers, DialogRunner& runner, QWidget* parent = nullptr);
    ~CDialogPrint() override;

    // After OK: the job (printer, copies, paper, the print view with the preview's box), the
    // drawing's paper and scale, and the CAM switch.
    PrintJob Job() const;
    const PrintChoice& Choice() const { return choice_; }
    bool CamSymbols() const;
    // Whether a printer (or the PDF entry) is selected.
    bool HasPrinter() const;
    bool PdfSelected() const;
    GRasterDevice& PreviewDevice() const;

    // The paper by name (A0 to A6) or orientation, as the controls set them.
    void SetPaper(const std::string& name);
    void SetLandscape(bool landscape);
    void ApplyArea(int radioId);

    // Ends the dialog with OK; the print button has read the scale and the preview's box.
    void accept() override;

private:
    void UpdatePaper();
    void RefitWholeModel();
    void ApplyScale();
    void ShowPageSetup();
    void PlacePreview();
    // The ratio field's number: its exact starting value while it still shows it, else what it
    // reads (1 for no number or one too near 0).
    double ReadScaleField(int id) const;

    GKernova& modeler_;
    GGDIDevice& screen_;
    DialogRunner& runner_;
    PrintChoice choice_;
    PrintView view_;
    PaperSides paper_;
    bool landscape_ = true;
    bool initialised_ = false;
    bool pdf_ = false;
    std::unique_ptr<GGDIDevice> preview_;
    QWidget* previewWidget_ = nullptr;
    QButtonGroup* areas_ = nullptr;
};
