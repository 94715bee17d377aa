// Printing the model's print view on one page: the printer set up from a print job (a printer
// of the system or a PDF file, paper in millimetres, orientation, copies) and the page drawn by
// a temporary device that becomes the modeler's current device only while it draws.
#pragma once

#include <string>

#include "app/view/PrintPaper.h"
#include "kernel/GeoAxes.h"
#include "model/GDocument.h"

class GKernova;
class QPrinter;

// What the print dialog hands to the printing: where, how many, which paper and which part of
// the model.
struct PrintJob {
    std::string printerName; // a printer of the system; unused when pdfFile is set
    std::string pdfFile;     // prints into this PDF file when not empty
    int copies = 1;
    bool landscape = true;
    std::string paperName = "A4";
    PaperSides paper; // oriented, tenths of a millimetre
    PrintView view;   // print box and frame, true scale and scale
};

// Sets the printer up for the job: the output (PDF file or the named printer), the paper of the
// job's size in millimetres with its orientation, no margins, and the copies.
void ConfigurePrinter(QPrinter& printer, const PrintJob& job);

// Draws the print view on one page of the printer: a device without a window draws into the
// printer's painter; with the true-scale switch the print box is first scaled so that one model
// unit measures `scale` millimetres. The print box, widened about its middle to the page's
// proportions, fills the page. The modeler's device is the temporary one only while the page
// draws and is the previous one again on every path. False, with the problem, when the printer
// could not be started.
bool PrintModelPage(GKernova& modeler, QPrinter& printer, const PrintView& view, std::string& problem);

// The box, in the view frame `frame`, of the ink a page of the paper (millimetres) gets when the
// print box `box` is printed on it: the model is drawn as PrintModelPage draws it, with the same
// pens and marks, into a recording whose inked extent (pen widths included) is taken back into
// the view. So only what paper shows counts, by the rules the objects print by: the planes' axes
// symbols and the guide lines and circles always, a generated program and the machining objects
// while the CAM symbols are off, draw nothing on paper and add nothing, whatever their boxes.
// Empty when the page stays blank. Draws with the modeler's current CAM switches; the modeler's
// device is the previous one again on return.
GBox2 PrintedBox(GKernova& modeler, const GeoAxes& frame, const GBox2& box, double paperWidthMm,
                 double paperHeightMm);

// The print box of "Fit to Page" on the paper (millimetres): the box of what the page prints,
// with FitToPageBox's margin, in the paper's proportions. It is measured twice, the second time
// with the page at the scale the first measure gave, because marks and pens keep their size on
// paper whatever the scale. A model that prints nothing gives FitToPageBox of the model's box.
GBox2 FitToPagePrintBox(GKernova& modeler, const GeoAxes& frame, double paperWidthMm, double paperHeightMm);

// Whether machining objects print: the program option and the drawing style's switch that the
// machining objects and the machining origin read when they are output.
bool PrintCamSymbols();
void SetPrintCamSymbols(bool on);

// Sets the CAM switches for the length of a scope (the print dialog's preview draws with its
// check box's state) and restores them on every path.
class CamSymbolsScope {
public:
    explicit CamSymbolsScope(bool on);
    ~CamSymbolsScope();
    CamSymbolsScope(const CamSymbolsScope&) = delete;
    CamSymbolsScope& operator=(const CamSymbolsScope&) = delete;

private:
    bool option_;
    bool style_;
};

// Sets the modeler's current device for the length of a scope and restores the previous one on
// every path.
class CurrentDeviceScope {
public:
    CurrentDeviceScope(GKernova& modeler, class GDevice* device);
    ~CurrentDeviceScope();
    CurrentDeviceScope(const CurrentDeviceScope&) = delete;
    CurrentDeviceScope& operator=(const CurrentDeviceScope&) = delete;

private:
    GKernova& modeler_;
    GDevice* previous_;
};
