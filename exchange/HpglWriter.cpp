// The HP-GL export: a list drawn on a device of pen-up moves and pen-down lines.
#include <charconv>
#include <climits>
#include <cmath>

#include "exchange/Hpgl.h"
#include "model/DrawStyle.h"
#include "model/GList.h"
#include "model/GRoot.h"
#include "modeler/GClipboard.h"
#include "modeler/GKernova.h"

// Turns a list of drawn objects into HP-GL pen commands collected in a string. HpglWriteList hands
// a GHPGLDevice to the list's Output; the MoveTo and LineTo calls it receives become PU and PD
// commands at 40 units to the millimetre, set between a header that selects pen and absolute
// coordinates and a trailer that lifts the pen and puts it away. The model export and the
// clipboard differ only in the list they pass and in the line ends.
int HpglUnitsFromMm(double mm) {
    const double units = mm * 40.0;
    // Halves go away from zero: 0.0625 mm is 2.5 units and gives 3, -0.0625 mm gives -3.
    const double rounded = units > 0.0 ? std::trunc(units + 0.5) : std::trunc(units - 0.5);
    if (std::isnan(rounded))
        return 0;
    // The range is clamped before the cast, because converting a double that does not fit an int
    // is undefined.
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

GHPGLDevice::GHPGLDevice(std::string& out, DxfLineEnds lineEnds)
    : out_(out), lineEnd_(lineEnds == DxfLineEnds::CrLf ? "\r\n" : "\n") {}

void GHPGLDevice::Line(std::string_view text) {
    out_ += text;
    out_ += lineEnd_;
}

void GHPGLDevice::WriteHeader() {
    Line("IN;");
    Line("SP1;");
    Line("PA;");
}

void GHPGLDevice::WriteTrailer() {
    Line("PU;");
    Line("SP0;");
}

void GHPGLDevice::Command(std::string_view mnemonic, const GeoVec3& point) {
    char buffer[32];
    out_ += mnemonic;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, HpglUnitsFromMm(point.x));
    out_.append(buffer, result.ptr);
    out_ += ' ';
    result = std::to_chars(buffer, buffer + sizeof buffer, HpglUnitsFromMm(point.y));
    out_.append(buffer, result.ptr);
    Line(";");
}

void GHPGLDevice::MoveTo(const GeoVec3& point) {
    lost_ = !std::isfinite(point.x) || !std::isfinite(point.y);
    if (!lost_)
        Command("PU", point);
}

// A point that is not finite leaves a gap: the next finite point is reached with the pen up, and
// drawing resumes from there.
void GHPGLDevice::LineTo(const GeoVec3& point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        lost_ = true;
        return;
    }
    Command(lost_ ? "PU" : "PD", point);
    lost_ = false;
}

void HpglWriteList(GList& list, DxfLineEnds lineEnds, std::string& out) {
    // The list is output as drawn: in the active document's style, or in the program's when it
    // belongs to none.
    const DrawStyleActivation style(DocumentOrProgramDrawStyle());
    GHPGLDevice device(out, lineEnds);
    device.WriteHeader();
    list.Output(device);
    device.WriteTrailer();
}

DxfWriteReport HpglExportModel(GKernova& model, const std::string& path) {
    return ExchangeExportModel(model, path, [](std::FILE* file, GRoot& root) {
        std::string text;
        HpglWriteList(root, DxfLineEnds::CrLf, text);
        return ExchangeWriteText(file, text);
    });
}

void HpglClipboardText(GKernova& model, GClipboard& clipboard, std::string& out) {
    GKernovaActivation activation(model);
    HpglWriteList(clipboard.List(), DxfLineEnds::Lf, out);
}
