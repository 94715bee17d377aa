// Printing one page of the model.
#include "app/view/Printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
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

bool PrintModelPage(GKernova& modeler, QPrinter& printer, const PrintView& view, std::string& problem) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        problem = printer.outputFileName().isEmpty() ? printer.printerName().toStdString()
                                                     : printer.outputFileName().toStdString();
        return false;
    }
    const int widthPixels = printer.width();
    const int heightPixels = printer.height();
    GBox2 box;
    box.xmin = view.xmin;
    box.xmax = view.xmax;
    box.ymin = view.ymin;
    box.ymax = view.ymax;
    if (view.trueScale != 0)
        box = TrueScalePrintBox(box, printer.widthMM(), printer.heightMM(), view.scale);

    GGDIDevice device(nullptr);
    // The screen's line widths in pixels of 1/96 inch, as wide on paper.
    const double pixelsPerScreenPixel = printer.resolution() / 96.0;
    for (std::size_t i = 0; i < kScreenLineWidths.size(); ++i)
        device.SetLineWidthPixels(static_cast<int>(i),
                                  static_cast<int32_t>(kScreenLineWidths[i] * pixelsPerScreenPixel + 0.5));
    device.SetViewport(0, 0, widthPixels, heightPixels);
    device.SetDrawingContext(&painter);
    {
        const CurrentDeviceScope current(modeler, &device);
        device.SetViewFrame(view.frame);
        if (!box.IsEmpty())
            device.FitBox(box);
        // Marks and symbols (points, machining markers, the origin) as large as on screen.
        device.SetMarkUnit(device.GetMarkUnit() * pixelsPerScreenPixel);
        device.DrawModelPlain();
    }
    device.SetDrawingContext(nullptr);
    painter.end();
    return true;
}
