// The creation tools of the drawing symbols.
#include "tools/SymbolTools.h"

#include <cmath>
#include <memory>
#include <string>

#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrv.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/DraftToolCommon.h"

namespace {

// Every object can be snapped to, dimensions and symbols too.
constexpr uint32_t kSymbolPickFilter = 0x201ffff;
// How far the datum square stands from the feature.
constexpr double kDatumDistance = 10.0;
// Taken from the string itself, so a changed letter list moves the wrap points with it. It has the
// type of DatumLettering::next, which keeps the modulo arithmetic below unsigned throughout.
constexpr uint32_t kDatumLetterCount = static_cast<uint32_t>(kDatumLetters.size());

// What one run of a symbol tool keeps between its callbacks: the edge symbol's anchor (its
// first click) and the datum square's place (where the last preview put it).
struct SymbolToolRun : ToolRunState {
    // Undefined until the first click. EdgeSymEvent sets it before it installs the preview that
    // reads it.
    GeoVec3 edgeAnchor = gUndefinedPoint;
    GeoVec3 datumBoxPoint = gUndefinedPoint;
};
using Run = std::shared_ptr<SymbolToolRun>;

// Draws a tool's symbol in the preview pen (the curve pen, as the creation tools preview).
void DrawPreview(GDevice* device, GSymbol& symbol) {
    // Callers build the symbol, and the datum preview also stores its square, before this check,
    // so a call without a device still does that part.
    if (!device)
        return;
    // The pen is kept as a copy, because the device's own pen is replaced on the next line and has
    // to come back after the symbol is done. UpdateGeometry gets the device between the two, so
    // there is no separate draw call.
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Segment));
    symbol.UpdateGeometry(*device);
    device->SwapPen(saved);
}

// Common start of the four symbol tools. One SymbolToolRun is made per start and bound to both
// callbacks, so what the event handler stores, such as the edge anchor, is what the preview reads.
// The state is made after BeginCreationTool, and each tool passes its own start function as the
// starter.
template <class Event, class Preview>
void StartSymbolTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter, Event event,
                     Preview preview, const AppString& prompt) {
    BeginCreationTool(modeler, mode, starter);
    const Run run = modeler.View().MakeToolState<SymbolToolRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(run, event));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(run, preview));
    modeler.SetPickFilter(kSymbolPickFilter, 0);
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

// ---- Roughness ---------------------------------------------------------------------------------

void RoughnessPreview(const Run&, GKernova&, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    GRoughness symbol(SymbolFrameAtInput(input), "oberfl");
    DrawPreview(device, symbol);
}

// Acts on the first click only. The frame comes from the same function as in the preview, so the
// symbol lands as it was shown.
void RoughnessEvent(const Run&, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1 || !GeoVec3IsValid(input.position))
        return;
    GRoughness symbol(SymbolFrameAtInput(input), "");
    AddDraftObject(modeler, symbol);
}

// ---- Edge symbol -------------------------------------------------------------------------------

void EdgeSymPreviewFirst(const Run&, GKernova&, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Before the first click there is no second point yet, so one is assumed 5 to the left and 5
    // below the cursor: at (100, 50) it is (95, 45).
    GEdgeSym symbol(GeoAxesInitAt(input.position), input.position - GeoVec3{5, 5, 0}, "", "", "");
    DrawPreview(device, symbol);
}

void EdgeSymPreviewSecond(const Run& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    GEdgeSym symbol(GeoAxesInitAt(run->edgeAnchor), input.position, "", "", "");
    DrawPreview(device, symbol);
}

void EdgeSymEvent(const Run& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (!GeoVec3IsValid(input.position))
        return;
    if (click == 1) {
        // The anchor is stored before the preview changes, since EdgeSymPreviewSecond draws from
        // it. The same run is bound again, so the new preview sees this value.
        run->edgeAnchor = input.position;
        modeler.View().SetToolPreviewCallback(ToolStateCallback(run, EdgeSymPreviewSecond));
    } else if (click == 2) {
        GEdgeSym symbol(GeoAxesInitAt(run->edgeAnchor), input.position, "", "", "");
        AddDraftObject(modeler, symbol);
    }
}

// ---- Datum symbol ------------------------------------------------------------------------------

// The square's place for a target at the input: 10 away from the snapped feature along its
// normal, to the side of positive y; 10 above the point without a feature.
GeoVec3 DatumBoxPoint(const InputPoint& input) {
    const GeoSeg& feature = input.segment;
    if (!feature.IsValid())
        return input.position + GeoVec3{0, kDatumDistance, 0};
    // The square is measured from the nearest point on the feature and not from the input
    // position, which may lie beside the curve.
    const double t = feature.NearestParameter(input.position);
    // For a feature running along +x, (1, 0, 0) x (0, 0, 1) gives (0, -1, 0). The test below turns
    // that to (0, 1, 0), so a target at (30, 20) gets its square at (30, 30). A feature running
    // along +y gives (1, 0, 0), whose y is 0: it is not turned, and the square stands to the
    // right.
    const GeoVec3 normal = GeoVec3Cross(feature.TangentAt(t), gUnitZ);
    GeoGrd line(feature.PointAt(t), normal);
    if (line.direction.y < 0.0)
        line.direction = GeoVec3Negated(line.direction);
    return line.PointAt(kDatumDistance);
}

void TolTargetPreview(const Run& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    run->datumBoxPoint = DatumBoxPoint(input);
    // Only read here. The letter is used up by the click, so moving the cursor does not advance
    // the lettering.
    const uint32_t next = modeler.DocumentToolMemory<DatumLettering>().next;
    GTolTarget symbol(input.segment, input.position, run->datumBoxPoint,
                      kDatumLetters[next % kDatumLetterCount], "target");
    DrawPreview(device, symbol);
}

void TolTargetEvent(const Run& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1 || !GeoVec3IsValid(input.position))
        return;
    // The click's own square: a click where no preview ran (a typed point) gets the place of
    // its own point, never the one a preview left elsewhere.
    run->datumBoxPoint = DatumBoxPoint(input);
    // A reference is needed: the changes below must reach the memory of the document, which the
    // previews and FormTolReferenceLetter read.
    DatumLettering& lettering = modeler.DocumentToolMemory<DatumLettering>();
    // The letter is taken before the index moves on. With next at 23 this datum becomes "Z" and
    // next becomes 0.
    const char letter = kDatumLetters[lettering.next % kDatumLetterCount];
    lettering.next = (lettering.next + 1) % kDatumLetterCount;
    lettering.placed = true;
    GTolTarget symbol(input.segment, input.position, run->datumBoxPoint, letter, "");
    AddDraftObject(modeler, symbol);
}

// ---- Form tolerance ----------------------------------------------------------------------------

void FormTolPreview(const Run&, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    GFormTol symbol(input.position, 0, "0.0", std::string(1, FormTolReferenceLetter(modeler)), "form");
    DrawPreview(device, symbol);
}

void FormTolEvent(const Run&, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1 || !GeoVec3IsValid(input.position))
        return;
    // The frame refers to a datum but does not change the lettering, so several frames in a row
    // carry the same letter.
    GFormTol symbol(input.position, 0, "0.0", std::string(1, FormTolReferenceLetter(modeler)), "");
    FinishWithDialog(modeler, symbol);
}

} // namespace

// Steps back one place in the ring of letters. The placed flag is needed because next is 0 both
// before the first datum and after a full round.
char FormTolReferenceLetter(GKernova& modeler) {
    const DatumLettering& lettering = modeler.DocumentToolMemory<DatumLettering>();
    if (!lettering.placed)
        return kDatumLetters[0];
    // The count is added before 1 is taken off because next is unsigned. With next 0 this gives
    // 23, "Z"; 0 - 1 alone would wrap to 4294967295, which modulo 24 is 15, "R". With next 3 it
    // gives 26 % 24 = 2, "C".
    return kDatumLetters[(lettering.next + kDatumLetterCount - 1) % kDatumLetterCount];
}

GeoAxes SymbolFrameAtInput(const InputPoint& input) {
    const GeoAxes frame = GeoAxesInitAt(input.position);
    const GeoSeg& segment = input.segment;
    // The curve pointer is tested before Curve() is used. The limits of 1e8 keep unbounded curves
    // out, and the absolute value admits segments that run backwards: t0 = 10 and t1 = 2 count as
    // a span of 8. The span is measured in the curve's parameter, not as a length.
    if (segment.curve && segment.Curve().IsValid() && segment.t0 > -1e8 && segment.t1 < 1e8 &&
        std::fabs(segment.t1 - segment.t0) > gTolerance)
        return GSymbolAlignToCurve(frame, segment);
    return frame;
}

void StartRoughnessTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartSymbolTool(modeler, mode, StartRoughnessTool, RoughnessEvent, RoughnessPreview, gTextCommandSymbol);
}

// Begins with the first-click preview; EdgeSymEvent replaces it once the anchor is known.
void StartEdgeSymTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartSymbolTool(modeler, mode, StartEdgeSymTool, EdgeSymEvent, EdgeSymPreviewFirst, gTextCommandSymbol);
}

void StartTolTargetTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartSymbolTool(modeler, mode, StartTolTargetTool, TolTargetEvent, TolTargetPreview,
                    gTextCommandReference);
}

void StartFormTolTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartSymbolTool(modeler, mode, StartFormTolTool, FormTolEvent, FormTolPreview, gTextCommandSymbol);
}
