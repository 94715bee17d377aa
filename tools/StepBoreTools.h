// The interactive tools that create stepped bores: between two centres (a counterbored slot)
// and about one centre (a counterbored hole). Each run keeps its points and values in its own
// StepToolRun; only the four values below outlive it, so that the next start of either tool
// shows the last ones.
#pragma once

#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// The values a run ended with, offered by the next start: the base line's direction (degrees)
// and length and the two diameters.
extern double gStepToolAngle;
extern double gStepToolDistance;
extern double gStepToolInnerDiameter;
extern double gStepToolOuterDiameter;

// One run of either stepped-bore tool, made by its starter and dropped when the tool ends.
struct StepToolRun : ToolRunState {
    // The two centres of the bore being made (the one-centre tool uses the first).
    GeoVec3 firstCentre;
    GeoVec3 secondCentre;
    // Direction (degrees) and length of the base line from the first to the second centre.
    double angle = 0.0;
    double distance = 0.0;
    // The two diameters; the bore takes the smaller half as its inner radius, the larger as
    // its outer radius, whichever was given first.
    double innerDiameter = 0.0;
    double outerDiameter = 0.0;
    // The last radius point clicked and the last cursor position of the previews.
    GeoVec3 radiusPoint;
    GeoVec3 cursor;

    StepToolRun();
    // Hands the four values to the next start.
    ~StepToolRun() override;
    StepToolRun(const StepToolRun&) = delete;
    StepToolRun& operator=(const StepToolRun&) = delete;
};

// The previews below work on the running tool's StepToolRun and do nothing without one.

// ---- Two centres ---------------------------------------------------------------------------
// Clicks: the first centre, the second centre, a point at the inner radius from the base line,
// a point at the outer radius. A value the user fixed replaces its click: with angle and
// distance fixed the second centre follows from the first, with both diameters fixed no radius
// point is asked for. The tool values are angle, distance, inner and outer diameter.
void StartStepSlotTool(GKernova& modeler, ToolMode mode);
void StepSlotToolEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay);
void StepSlotPreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepSlotPreviewCentre2(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepSlotPreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepSlotPreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device);

// ---- One centre ----------------------------------------------------------------------------
// Clicks: the centre, a point at the inner radius, a point at the outer radius; a fixed outer
// diameter ends the input at once (the inner diameter then being its fixed value or 0). The
// tool values are inner and outer diameter.
void StartStepBoreTool(GKernova& modeler, ToolMode mode);
void StepBoreToolEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay);
void StepBorePreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepBorePreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepBorePreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device);

// The rubber band of both tools: a stepped bore from the run's first centre to the given centre
// with the two radii, in the preview pen of the segment kind.
void StepBorePreviewDraw(const StepToolRun& run, const GeoVec3& centre, double radiusA, double radiusB,
                         GDevice& device);
