// Printing one page of the model.
#include "app/view/Printing.h"

#include <algorithm>
#include <cmath>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include "app/GGDIDevice.h"
#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"

CurrentDeviceScope::CurrentDeviceScope(GKernova& modeler, GDevice* device)
    : modeler_(modeler), previous_(modeler.CurrentDevice()) {
    if (device != previous_)
        modeler_.View().AttachDevice(device);
}

CurrentDeviceScope::~CurrentDeviceScope() {
    if (modeler_.CurrentDevice() != previous_)
        modeler_.View().AttachDevice(previous_);
}

bool PrintCamSymbols() {
    return gProgramOptions.print_CAM;
}

void SetPrintCamSymbols(bool on) {
    gProgramOptions.print_CAM = on;
    DocumentOrProgramDrawStyle().printCamSymbols = on;
}

CamSymbolsScope::CamSymbolsScope(bool on)
    : option_(gProgramOptions.print_CAM), style_(DocumentOrProgramDrawStyle().printCamSymbols) {
    SetPrintCamSymbols(on);
}

CamSymbolsScope::~CamSymbolsScope() {
    gProgramOptions.print_CAM = option_;
    DocumentOrProgramDrawStyle().printCamSymbols = style_;
}

void ConfigurePrinter(QPrinter& printer, const PrintJob& job) {
    if (!job.pdfFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job.pdfFile));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(QString::fromStdString(job.printerName));
    }
    // The sheet upright, then turned: a named size keeps its name in the printer's forms.
    const PaperSides upright = OrientPaper(job.paper.width, job.paper.height, false);
    const QPageSize size(QSizeF(upright.width / 10.0, upright.height / 10.0), QPageSize::Millimeter,
                         QString::fromStdString(job.paperName));
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setCopyCount(std::max(1, job.copies));
}

namespace {

// The dots per inch of the page on which PrintedBox measures: a dot is less than a twentieth of
// a millimetre, and the pens are as wide on that page as on the printer's.
constexpr double kMeasureDotsPerInch = 600.0;

// Draws the model on a page of `widthPixels` x `heightPixels` at `dotsPerInch` into the
// painter, as every page prints: `device` (without a window) becomes the modeler's current
// device while it draws, with the screen's line widths in pixels of 1/96 inch as wide on paper
// and the print box (when not empty) widened to the page's proportions and fitted, so that its
// middle is the page's middle.
void DrawModelOnPage(GKernova& modeler, GGDIDevice& device, QPainter& painter, const GeoAxes& frame,
                     const GBox2& box, int widthPixels, int heightPixels, double dotsPerInch) {
    const double pixelsPerScreenPixel = dotsPerInch / 96.0;
    for (std::size_t i = 0; i < kScreenLineWidths.size(); ++i)
        device.SetLineWidthPixels(static_cast<int>(i),
                                  static_cast<int32_t>(kScreenLineWidths[i] * pixelsPerScreenPixel + 0.5));
    device.SetViewport(0, 0, widthPixels, heightPixels);
    device.SetDrawingContext(&painter);
    {
        const CurrentDeviceScope current(modeler, &device);
        device.SetViewFrame(frame);
        if (!box.IsEmpty())
            device.FitBox(WidenToSheet(box, widthPixels, heightPixels));
        // Marks and symbols (points, machining markers, the origin) as large as on screen.
        device.SetMarkUnit(device.GetMarkUnit() * pixelsPerScreenPixel);
        device.DrawModelPlain();
    }
    device.SetDrawingContext(nullptr);
}

} // namespace

bool PrintModelPage(GKernova& modeler, QPrinter& printer, const PrintView& view, std::string& problem) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        problem = printer.outputFileName().isEmpty() ? printer.printerName().toStdString()
                                                     : printer.outputFileName().toStdString();
        return false;
    }
    GBox2 box;
    box.xmin = view.xmin;
    box.xmax = view.xmax;
    box.ymin = view.ymin;
    box.ymax = view.ymax;
    if (view.trueScale != 0)
        box = TrueScalePrintBox(box, printer.widthMM(), printer.heightMM(), view.scale);
    GGDIDevice device(nullptr);
    DrawModelOnPage(modeler, device, painter, view.frame, box, printer.width(), printer.height(),
                    printer.resolution());
    painter.end();
    return true;
}

GBox2 PrintedBox(GKernova& modeler, const GeoAxes& frame, const GBox2& box, double paperWidthMm,
                 double paperHeightMm) {
    const auto pixels = [](double millimetres) {
        return static_cast<int>(std::lround(std::max(millimetres, 1.0) / 25.4 * kMeasureDotsPerInch));
    };
    // The recording keeps, beside the drawing, the bounds of every stroke (widened by half its
    // pen), fill and picture in the page's pixels; nothing is clipped, so ink beyond the page
    // counts too.
    QPicture picture;
    GGDIDevice device(nullptr);
    {
        QPainter painter(&picture);
        DrawModelOnPage(modeler, device, painter, frame, box, pixels(paperWidthMm), pixels(paperHeightMm),
                        kMeasureDotsPerInch);
    }
    const QRect ink = picture.boundingRect();
    GBox2 printed;
    if (!ink.isValid())
        return printed;
    // The ink's outer pixel edges; the page's y runs down, the view's up.
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    device.PixelToModel(ink.left(), ink.bottom() + 1, left, bottom);
    device.PixelToModel(ink.right() + 1, ink.top(), right, top);
    printed.xmin = static_cast<float>(left);
    printed.xmax = static_cast<float>(right);
    printed.ymin = static_cast<float>(bottom);
    printed.ymax = static_cast<float>(top);
    return printed;
}

GBox2 FitToPagePrintBox(GKernova& modeler, const GeoAxes& frame, double paperWidthMm, double paperHeightMm) {
    GBox2 model;
    {
        // The model's box in the frame: every object, printed or not, so that the first measure
        // has all of the drawing on its page.
        GGDIDevice device(nullptr);
        const CurrentDeviceScope current(modeler, &device);
        device.SetViewFrame(frame);
        model = modeler.ModelBox();
    }
    GBox2 fitted = FitToPageBox(model, paperWidthMm, paperHeightMm);
    for (int pass = 0; pass < 2; ++pass) {
        const GBox2 printed = PrintedBox(modeler, frame, fitted, paperWidthMm, paperHeightMm);
        if (printed.IsEmpty())
            break;
        fitted = FitToPageBox(printed, paperWidthMm, paperHeightMm);
    }
    return fitted;
}
