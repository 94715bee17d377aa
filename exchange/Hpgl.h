// HP-GL plotter text in and out. The reader turns pen strokes into lines, polylines and points,
// and circles, arcs, Bézier curves, rectangles and wedges into their objects, one child group per
// pen; the writer lets a list draw itself on a device whose only strokes are pen-up moves and
// pen-down lines. Plotter units are 0.025 mm.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfWriter.h"
#include "exchange/ExchangeText.h"
#include "kernel/GeoVec3.h"
#include "model/GDevice.h"

class GClipboard;
class GGroup;
class GKernova;
class GList;
class GObject;

// ---- Writing -------------------------------------------------------------------------------

// Millimetres as plotter units, rounded half away from zero; values beyond the range of int are
// held at its ends, and NaN gives 0.
int HpglUnitsFromMm(double mm);

// The device of the export: every MoveTo is one "PUx y;", every LineTo one "PDx y;" line. Points
// that are not finite are left out (a LineTo after one becomes a pen-up move). Marks and pixels
// draw nothing.
class GHPGLDevice : public GDevice {
public:
    GHPGLDevice(std::string& out, DxfLineEnds lineEnds);

    void WriteHeader();  // "IN;", "SP1;", "PA;"
    void WriteTrailer(); // "PU;", "SP0;"
    void MoveTo(const GeoVec3& point) override;
    void LineTo(const GeoVec3& point) override;
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}

private:
    void Command(std::string_view mnemonic, const GeoVec3& point);
    void Line(std::string_view text);

    std::string& out_;
    std::string_view lineEnd_;
    bool lost_ = true; // the last point was not written, so the next stroke starts with a move
};

// The header, the list drawn on the device (GObject::Output), the trailer.
void HpglWriteList(GList& list, DxfLineEnds lineEnds, std::string& out);

// The model's live root with CR LF, through a temporary file that replaces the target only when
// it is complete.
DxfWriteReport HpglExportModel(GKernova& model, const std::string& path);

// The objects the clipboard holds, LF.
void HpglClipboardText(GKernova& model, GClipboard& clipboard, std::string& out);

// ---- Reading -------------------------------------------------------------------------------

// The scaling points of a plotter that was given no IP: those of an A4 sheet on the plotters
// whose units the format keeps (plotter units).
inline constexpr double kHpglDefaultP1[2] = {603.0, 521.0};
inline constexpr double kHpglDefaultP2[2] = {10603.0, 7721.0};

struct [[nodiscard]] HpglReadReport {
    bool failed = false;         // no stream to read
    std::string problem;         // why it failed
    int64_t skippedValues = 0;   // numbers or points that were not finite, with their element
    int64_t ignoredScalings = 0; // IP or SC with a window of no width or height
    int64_t labelsSkipped = 0;   // LB texts passed over (up to the terminator DT sets, ETX at first)
    // The instructions met that change what a plot shows but were not acted on ("RO", "PM", "LB",
    // ...), by mnemonic in the order first met. Instructions only for the plotter itself (speed,
    // paper, pens, queries) and the settings of labels are not listed.
    std::vector<ExchangeSkipped> ignored;
    // An SC scaled without an IP before it: the window went to kHpglDefaultP1 / kHpglDefaultP2.
    bool defaultScalingPoints = false;
    // The problems in words: values out of range and scalings that scale nothing (the ignored
    // instructions and the default scaling points are for the caller to word); empty without.
    std::string Message() const;
};

// One reader serves one import. Numbers are read whatever the process's locale; a line may end
// with LF, CR LF or CR; only the end of the bytes ends the input.
class GHPGL {
public:
    // Reads the whole text into the target group: the pen groups ("Stift1" / "Pen1") as its
    // children, the objects named by their kind and a running number ("Polylinie0" / "polyline0").
    HpglReadReport ReadBytes(std::string_view bytes, GGroup& target);

private:
    int NextCommand();
    // Passes over the printer language a driver wraps around a plot, which holds letters that
    // are no plot commands: a "@PJL" line, a printer escape sequence.
    void SkipPrinterLanguage(char first);
    // 1 a value read, 0 the list ended (";" consumed, or a character that is no number left in
    // place), -1 the end of the input. `finite` false for a value out of range.
    int ReadNumber(double& value, bool& finite);
    int ReadPoint(GeoVec3& point, bool& finite);
    // Up to `keep` numbers of the list kept; returns how many the list held. A value out of range
    // makes `finite` false.
    size_t ReadNumbers(double* kept, size_t keep, bool& finite);
    void SkipLabel();

    GeoVec3 ToModel(const GeoVec3& user) const;
    GeoVec3 ToUserUnits(const GeoVec3& mm) const;
    void UpdateScale();
    void ResetScaling();
    // The instruction counted among the ignored ones when it changes what the plot shows.
    void NoteIgnored(int command);

    // The kind and the running number, valid until the next call.
    std::string_view Name(const struct AppString& kind);
    void Append(std::unique_ptr<GObject> object);
    void PenDown();
    void PenUp();
    // False (the pen stays) for a point out of range; `model` receives the pen's point in the
    // model.
    bool MoveTo(const GeoVec3& p, GeoVec3* model = nullptr);
    void DrawTo(const GeoVec3& p);
    void FlushChain();
    void RestartChain();
    void SelectPen(int pen);
    // The pending chain flushed; the centre (the pen) and the radius (r at the length scale) of a
    // figure; false when there is nothing to draw (out of range, counted; or no radius).
    bool FigureAtPen(double r, GeoVec3& c, double& radius);
    void Circle(double r);
    void Wedge(double r, double start, double sweep);
    // The centre in user units, relative to the pen when `relative`.
    void ArcAroundCentre(const GeoVec3& centre, bool relative, double sweep);
    void ArcThreePoints(const GeoVec3& m, const GeoVec3& e);
    void Bezier(const GeoVec3& c1, const GeoVec3& c2, const GeoVec3& e);
    void Rectangle(const GeoVec3& q);

    std::string_view bytes_;
    size_t pos_ = 0;
    bool absolute_ = true;
    bool penDown_ = false;
    GeoVec3 pen_;
    int64_t counter_ = 0;
    double lengthScale_ = 0.025;
    // Without SC (or after "SC;", IN or DF) user units are plotter units; IP only places P1 and P2
    // for a scaling to come.
    bool scaled_ = false;
    bool scalingPointsGiven_ = false; // an IP since the start or the last IN
    GeoVec3 p1_{kHpglDefaultP1[0], kHpglDefaultP1[1], 0};
    GeoVec3 p2_{kHpglDefaultP2[0], kHpglDefaultP2[1], 0};
    double window_[4] = {0, 100, 0, 100};
    std::vector<GeoVec3> chain_;
    GGroup* importGroup_ = nullptr;
    GGroup* target_ = nullptr;
    char labelTerminator_ = '\x03';
    std::string name_; // the last name made
    HpglReadReport report_;
};

// The bytes read into a new rigid group of the given name that belongs to no model (its id from
// the active container's counter).
std::unique_ptr<GGroup> HpglReadGroup(std::string_view bytes, std::string_view groupName,
                                      HpglReadReport& report);

// Reads the stream from its position to its end into a new rigid group of the given name added to
// the model (one undo step).
HpglReadReport HpglImportFile(GKernova& model, std::FILE* stream, std::string_view groupName,
                              GObject** added = nullptr);
