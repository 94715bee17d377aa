// The placing of the parametric form objects with the mouse and typed values, and what the form
// tools share: the remembered values (FormToolMemory.h), the preview of a temporary form in the
// form pen, the count fields held to the shared cap, and the common creation step (a copy with a
// new id, an operator flattened while form-object mode is off, added as one change).
//
// The radial family: the bolt circle (hole circle), the hole line, the spokes and the
// polylobular profile. Each runs centre (or start), then a point that gives the direction and the
// measured size, then (for the first three) a point on the rim of a hole or the second radius;
// a fixed size shortens the clicks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"

class GDevice;
class GObject;

// ---- Shared by the form tools ---------------------------------------------------------------

// Draws the form's region in the form preview pen (the device's pen is put back).
void DrawFormPreview(GDevice& device, const GObject& form);
// The count field (1..4) of the values as a count, silently: false when it lies above the shared
// cap (the preview then draws nothing).
bool FormCountOf(const ToolValues& values, int field, int& count);
// The same for a click: a count above the cap is refused with a message naming the field.
bool TakeFormCount(GKernova& modeler, const ToolValues& values, int field, int& count);
// The placement at the origin with its x axis towards the point and the normal +Z (identity
// axes at the origin when the point is the origin).
GeoAxes FrameTowards(const GeoVec3& origin, const GeoVec3& towards);
// The common ending: a copy of the form with a new id, flattened when it is an operator and
// form-object mode is off, added as one change; the tool ends (and a mode-0 tool restarts).
void FinishWithForm(GKernova& modeler, GObject& form);
// The tracking text of a form tool: one line per labelled field of the values,
// "\n<label padded to 8 bytes>:<value>", a count without decimals, sizes and angles with the
// options' display precision.
void AppendFormToolValues(const ToolValues& values, std::string& text);
// The common start of a form tool: the creation tool's start, a fresh run of its kind with the
// event and preview, the values, every snap kind and the first prompt. A tool with values shows
// them beside the cursor from the start: on every mouse move, clicked or not, the preview's
// update runs for the cursor first (without drawing), so free values show what the cursor
// measures now rather than at the last paint.
template <class Run>
void StartFormTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter,
                   void (*event)(Run&, GKernova&, const InputPoint&, int, ToolClick),
                   void (*preview)(Run&, GKernova&, const InputPoint&, GDevice*), const ToolValues& values,
                   const AppString& prompt) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<Run> run = modeler.View().MakeToolState<Run>();
    InstallToolRun(modeler, run, event, preview);
    modeler.View().SetToolValues(values);
    if (!values.label[0].empty())
        modeler.View().SetToolTextCallback(
            ToolStateCallback(run, [preview](const std::shared_ptr<Run>& state, GKernova& m,
                                             const InputPoint& input, std::string& text) {
                preview(*state, m, input, nullptr);
                AppendFormToolValues(m.View().CurrentToolValues(), text);
            }));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}
// The label text of a field.
inline std::string FormLabel(const AppString& text) {
    return std::string(text.Text());
}
// A free field shows the measured value; a fixed (or always fixed) field replaces it.
double ShowOrTakeField(GKernova& modeler, int field, double measured);

// ---- The radial family ------------------------------------------------------------------------

// Fields: bolt circle (holes, bore diameter, pitch circle radius); hole line (holes, bore
// diameter, distance); spokes (number, radius 1, radius 2); polylobular profile (lobes, head
// circle diameter, root circle diameter).
inline constexpr int kFormCountField = 1;
inline constexpr int kFormSize1Field = 2;
inline constexpr int kFormSize2Field = 3;

// One run of a radial-family tool: the clicks taken, the centre or start and the second point.
struct RadialFormRun : ToolRunState {
    int stage = 0;
    GeoVec3 p1 = gUndefinedPoint;
    GeoVec3 p2 = gUndefinedPoint;
};

void StartHoleCircleTool(GKernova& modeler, ToolMode mode);
void StartHoleLineTool(GKernova& modeler, ToolMode mode);
void StartSpokesTool(GKernova& modeler, ToolMode mode);
void StartPolylobTool(GKernova& modeler, ToolMode mode);

// The root circle diameter of a polylobular profile whose root is free: two thirds of the head,
// at most head x cos(pi / lobes), where the tangent between two tip circles meets the bisector.
double PolylobFreeRoot(int lobes, double head);
