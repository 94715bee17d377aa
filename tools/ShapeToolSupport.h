// What the drawing tools of closed shapes and curves share: reading the tool value fields, the
// form-object switch of the container, the preview pens and the plain shape group that a tool
// makes when it draws ordinary curves.
#pragma once

#include <memory>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

class GDevice;
class GGroup;
class GObject;

inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// Installs the run's event and preview callbacks (held weakly, see ToolStateCallback).
template <class Run>
void InstallToolRun(GKernova& modeler, const std::shared_ptr<Run>& run,
                    void (*event)(Run&, GKernova&, const InputPoint&, int, ToolClick),
                    void (*preview)(Run&, GKernova&, const InputPoint&, GDevice*)) {
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [event](const std::shared_ptr<Run>& state, GKernova& m, const InputPoint& input, int click,
                     ToolClick replay) { event(*state, m, input, click, replay); }));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [preview](const std::shared_ptr<Run>& state, GKernova& m, const InputPoint& input,
                       GDevice* device) { preview(*state, m, input, device); }));
}

// Field 1..4 of the values: its lock, its value; set (lock not 0, fixed by the user or always)
// and fixed by the user (lock above 0).
int FieldLock(const ToolValues& values, int field);
double FieldValue(const ToolValues& values, int field);
inline bool FieldSet(const ToolValues& values, int field) {
    return FieldLock(values, field) != 0;
}
inline bool FieldFixed(const ToolValues& values, int field) {
    return FieldLock(values, field) > 0;
}
// A free field of the container's values shows the computed value; a set field replaces it by
// its own value.
void ShowOrTake(GKernova& modeler, int field, double& value);

// The unit direction of an angle (radians) in the working plane.
GeoVec3 DirectionOf(double angle);

// Form-object mode: the shape commands make parametric form objects instead of curves.
bool FormObjectMode(const GKernova& modeler);

// The preview pen of the curve kind, or in form-object mode the contour kind's pen in the
// preview colour; the pen the device had is returned, to be put back with SwapPen.
GPen SetShapePreviewPen(GDevice& device, bool formObject);
// Draws the segments (empty ones skipped) in the curve kind's preview pen and markers at the
// points; the device's pen is put back.
void DrawPreview(GDevice& device, const std::vector<GeoSeg>& segments, const std::vector<GeoVec3>& markers,
                 bool formObject = false);

// A line or arc object of a straight or circular piece (empty name, new id); null for any
// other curve.
std::unique_ptr<GObject> PieceObject(const GeoSeg& piece);
// A shape's new group is rigid and a unit for the form finder as the options ("figure",
// "topology") ask.
void SetShapeGroupFlags(GGroup& group);
// The objects (at least one) as one new group (flags as above): one undo step, the group becomes the current
// object and the tool ends (a repeating tool starts again). False, nothing made, for none.
bool FinishWithPlainGroup(GKernova& modeler, std::vector<std::unique_ptr<GObject>> objects);
// The same for the loops of an outline: one loop's objects directly in the new group, two or
// more each in a rigid group of its own inside it. Returns the new group (null for none).
GGroup* FinishWithPlainGroups(GKernova& modeler, std::vector<std::vector<std::unique_ptr<GObject>>> loops);

// Places a new construction guide (null: nothing) as one change: into the guides group of the
// active plane when the options keep guides in a folder and a plane is active (the group is
// created when missing and switched on), else by the insertion rule. Then the tool ends.
void AddGuideAndEndTool(GKernova& modeler, std::unique_ptr<GObject> guide);
// Appends the object to the active plane's content (the base plane's without an active plane).
GObject* AddToActivePlane(GKernova& modeler, std::unique_ptr<GObject> object);
