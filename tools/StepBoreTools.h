// The interactive tools that create stepped bores: between two centres (a counterbored slot)
// and about one centre (a counterbored hole). Both share the values below, kept between runs,
// so that the next start of either tool sees the last ones.
#pragma once

#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// The two centres of the bore being made.
extern GeoVec3 gStepToolFirstCentre;
extern GeoVec3 gStepToolSecondCentre;
// Direction (degrees) and length of the base line from the first to the second centre.
extern double gStepToolAngle;
extern double gStepToolDistance;
// The two diameters; the bore takes the smaller half as its inner radius, the larger as its
// outer radius, whichever was given first.
extern double gStepToolInnerDiameter;
extern double gStepToolOuterDiameter;

// ---- Two centres ---------------------------------------------------------------------------
// Clicks: the first centre, the second centre, a point at the inner radius from the base line,
// a point at the outer radius. A value the user fixed replaces its click: with angle and
// distance fixed the second centre follows from the first, with both diameters fixed no radius
// point is asked for. The tool values are angle, distance, inner and outer diameter.
int StartStepSlotTool(GKernova& modeler, int mode);
int StepSlotToolEvent(GKernova& modeler, const InputPoint& input, int click, int replay);
void StepSlotPreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepSlotPreviewCentre2(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepSlotPreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepSlotPreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device);

// ---- One centre ----------------------------------------------------------------------------
// Clicks: the centre, a point at the inner radius, a point at the outer radius; a fixed outer
// diameter ends the input at once (the inner diameter then being its fixed value or 0). The
// tool values are inner and outer diameter.
int StartStepBoreTool(GKernova& modeler, int mode);
int StepBoreToolEvent(GKernova& modeler, const InputPoint& input, int click, int replay);
void StepBorePreviewStart(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepBorePreviewRadius1(GKernova& modeler, const InputPoint& input, GDevice* device);
void StepBorePreviewRadius2(GKernova& modeler, const InputPoint& input, GDevice* device);

// The rubber band of both tools: a stepped bore from the first centre to the given centre with
// the two radii, in the preview pen of the segment kind.
void StepBorePreviewDraw(const GeoVec3& centre, double radiusA, double radiusB, GDevice& device);
