// Conversion to lines and arcs and to polylines.
#include "tools/ConvertTools.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drafting/text/GVText.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "model/GGroup.h"
#include "model/GGroupDevice.h"
#include "model/GPolyline.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolsLibraryTexts.h"

// Approximates curves by arcs and lines or by straight chords and switches a replaced outline off
// instead of deleting it. Convert picks the way by object: stroke text, region with several loops,
// single contour, or a group whose children it visits recursively; Converted makes one part from
// one contour. The completeness flag travels up through these calls to ReportIfIncomplete, which
// reports once per click or selection. StartConversion either converts the selection and ends, or
// installs ConvertEvent for clicks. The tolerances are globals and so outlast a tool run.
constinit const AppString gTextConversionIncomplete{
    13756, "Die Umwandlung hält die Toleranz nicht überall ein oder ist unvollständig.",
    "The conversion does not keep the tolerance everywhere or is incomplete."};

double gTolPolyarc = 0.01;

namespace {

// The points the polyline flattening samples at most; a longer curve gets coarser chords.
constexpr size_t kMostPolylinePoints = 32768;

// Negative means the tool has not been started yet; StartConversion then records the option
// without overwriting the tolerance.
double gLastArcOption = -1.0;
double gLastLineOption = -1.0;

enum class Target { Arcs, Lines };

// The vertices of the contour flattened within the tolerance; `complete` turns false when the
// flattening ran out of points and its chords grew coarser than the tolerance.
std::vector<GeoVec3> PolylinePoints(const GeoSeg& contour, double tolerance, bool& complete) {
    const GeoSeg flat = GeoSegFlattenToPolyline(contour, tolerance);
    std::vector<GeoVec3> points;
    for (const GeoSeg& piece : flat.Explode()) {
        // Only the first piece contributes its start, as each later piece begins where the one
        // before ended: three chords give four points.
        if (points.empty())
            points.push_back(piece.StartPoint());
        points.push_back(piece.EndPoint());
    }
    // Reaching the point limit is taken as a sign that the flattening was cut short. The points
    // are still returned, so a coarse polyline is made and reported rather than lost.
    if (points.size() >= kMostPolylinePoints || points.size() < 2)
        complete = false;
    return points;
}

// The contour as an object of the target kind with the name; null, and `complete` false, when
// nothing could be made of it.
std::unique_ptr<GObject> Converted(const GeoSeg& contour, Target target, std::string_view name,
                                   bool& complete) {
    if (target == Target::Arcs) {
        const GeoSeg fitted = GeoSegApproximateArcs(contour, gTolPolyarc);
        if (!fitted.IsValid()) {
            complete = false;
            return nullptr;
        }
        return GGroup(fitted, name).CloneWithNewId(false);
    }
    const std::vector<GeoVec3> points = PolylinePoints(contour, gChordTolerance, complete);
    // PolylinePoints has already cleared `complete` in this case.
    if (points.size() < 2)
        return nullptr;
    return GPolyline(std::span<const GeoVec3>(points), name).CloneWithNewId(false);
}

// A single-stroke text becomes the polylines of its strokes, whatever the target: its strokes
// are its geometry, as the writers output them. The group of them takes the text's name and pen;
// the text stays on. An empty text has no strokes and adds nothing.
void ConvertStrokes(GKernova& modeler, GVText& text, const GPen& pen) {
    GGroupDevice device;
    text.Output(device);
    device.Flush();
    GGroup* strokes = device.Target();
    if (!strokes || !strokes->FirstChild())
        return;
    // The model receives a clone, since the device that collected the strokes ends with this
    // function.
    std::unique_ptr<GObject> added = strokes->CloneWithNewId(false);
    added->SetName(text.Name());
    added->SetPen(pen);
    modeler.AddObject(std::move(added));
}

bool Convert(GKernova& modeler, GObject& object, Target target) {
    bool complete = true;
    const GPen pen = object.Pen();
    if (auto* strokeText = dynamic_cast<GVText*>(&object)) {
        ConvertStrokes(modeler, *strokeText, pen);
        return true;
    }
    object.UpdateForOutput();
    const GeoBer region = object.GetRegion();
    // An outline with one hole has two loops and becomes a group of two parts. A region with a
    // single loop goes on to the contour case below and yields one object without an extra group
    // around it.
    if (GeoBerIsSingleClosedCurve(region) && region.segments.size() >= 2) {
        object.SetOn(false);
        auto outline = std::make_unique<GGroup>(object.Name());
        for (const GeoSeg& loop : region.segments) {
            // The parts stay unnamed; the group around them carries the source's name. A loop that
            // cannot be converted is left out and clears `complete`.
            if (std::unique_ptr<GObject> part = Converted(loop, target, {}, complete)) {
                part->SetPen(pen);
                outline->InsertOwnedAfter(std::move(part));
            }
        }
        std::unique_ptr<GObject> added = outline->CloneWithNewId(false);
        added->SetPen(pen);
        modeler.AddObject(std::move(added));
        return complete;
    }
    const GeoSeg contour = object.HasContour() ? object.GetContour() : GeoSeg();
    if (contour.IsValid()) {
        std::unique_ptr<GObject> made = Converted(contour, target, object.Name(), complete);
        // Without a result the source stays switched on, and the cleared `complete` is all the
        // caller gets.
        if (made) {
            object.SetOn(false); // kept, switched off: the source is never deleted
            made->SetPen(pen);
            modeler.AddObject(std::move(made));
        }
        return complete;
    }
    if (auto* group = dynamic_cast<GGroup*>(&object)) {
        // The children are collected before the first one is converted, so that objects added to
        // the model by Convert cannot disturb the walk along Next().
        std::vector<GObject*> children;
        for (GObject* child = group->FirstChild(); child; child = child->Next())
            children.push_back(child);
        // Convert stands to the left of && on purpose: the other way round, one incomplete child
        // would stop the remaining children from being converted.
        for (GObject* child : children)
            complete = Convert(modeler, *child, target) && complete;
    }
    return complete;
}

void ReportIfIncomplete(GKernova& modeler, bool complete) {
    if (!complete)
        modeler.ReportError(0, std::string(gTextConversionIncomplete.Text()));
}

void ConvertEvent(GKernova& modeler, const InputPoint& input, Target target, ToolClick replay) {
    // A reference to the global, so a typed tolerance also holds for later conversions and the
    // next start.
    double& tolerance = target == Target::Arcs ? gTolPolyarc : gChordTolerance;
    // Zero, negative or unset input keeps the old tolerance. The code then goes on, so a replay
    // that still carries an object converts it with the new value.
    if (replay == ToolClick::Replay && FieldSet(input.values, 1) && FieldValue(input.values, 1) > 0.0)
        tolerance = FieldValue(input.values, 1);
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!object)
        return;
    modeler.BeginChange();
    ReportIfIncomplete(modeler, Convert(modeler, *object, target));
    modeler.View().EndTool();
}

void StartConversion(GKernova& modeler, ToolMode mode, CreationToolStarter starter, Target target) {
    double& tolerance = target == Target::Arcs ? gTolPolyarc : gChordTolerance;
    double& lastOption = target == Target::Arcs ? gLastArcOption : gLastLineOption;
    const double option = target == Target::Arcs ? gProgramOptions.tol_polyarc : gProgramOptions.tol_polyline;
    // Example: a first start with option 0.02 keeps the arc tolerance at 0.01 and only remembers
    // 0.02. If the option is 0.05 at a later start, the tolerance becomes 0.05; a value of 0.03
    // typed after that survives further starts until the option changes again.
    if (option != lastOption) {
        if (lastOption >= 0.0)
            tolerance = option; // the option was changed since the last start
        lastOption = option;
    }
    BeginCreationTool(modeler, mode, starter);
    if (!modeler.Selection().IsEmpty()) {
        // Ids are gathered first and looked up one by one, because converting changes the model
        // while the selection list is being used. An object that no longer exists is skipped.
        std::vector<uint64_t> ids;
        for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next())
            if (const auto* selected = dynamic_cast<GSelection*>(entry); selected && selected->Target())
                ids.push_back(selected->Target()->GetId());
        // One change covers the whole selection.
        modeler.BeginChange();
        bool complete = true;
        for (const uint64_t id : ids)
            if (GObject* object = modeler.FindObjectById(id))
                complete = Convert(modeler, *object, target) && complete;
        modeler.ClearSelection();
        ReportIfIncomplete(modeler, complete);
        modeler.View().EndTool();
        return;
    }
    // Each lambda fixes its target as a constant and so needs no capture.
    if (target == Target::Arcs)
        modeler.View().SetToolEventCallback([](GKernova& m, const InputPoint& input, int, ToolClick replay) {
            return ConvertEvent(m, input, Target::Arcs, replay);
        });
    else
        modeler.View().SetToolEventCallback([](GKernova& m, const InputPoint& input, int, ToolClick replay) {
            return ConvertEvent(m, input, Target::Lines, replay);
        });
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericTolerance.Text()), -1, tolerance}}));
    modeler.SetPickFilter(kConvertPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

} // namespace

// Opens no change, reports nothing and ends no tool, unlike the paths through the tools; the
// caller does this and handles a false result.
bool ConvertObjectToArcs(GKernova& modeler, GObject& object) {
    return Convert(modeler, object, Target::Arcs);
}

bool ConvertObjectToLines(GKernova& modeler, GObject& object) {
    return Convert(modeler, object, Target::Lines);
}

void StartArcConversionTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartConversion(modeler, mode, StartArcConversionTool, Target::Arcs);
}

void StartLineConversionTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartConversion(modeler, mode, StartLineConversionTool, Target::Lines);
}
