// The airfoil tool: an airfoil placed by its chord, from the leading point towards the trailing
// direction, with the chord angle and length as values that can be fixed. The profile is the
// default one; the airfoil's property dialog chooses another afterwards.
#pragma once

#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

inline constexpr int kAirfoilAngleField = 1; // degrees
inline constexpr int kAirfoilLengthField = 2;

// The profile name the tool asks for; no list holds it, so the built-in default profile is used.
inline constexpr const char* kAirfoilToolProfile = "Dummy";

// One run: the chord's start and the point that gives its direction (and length while free).
struct AirfoilRun : ToolRunState {
    bool placed = false;
    GeoVec3 p1 = gUndefinedPoint;
    GeoVec3 p2 = gUndefinedPoint;
};

// The airfoil's placement from the run's points and the values: the chord's angle and length are
// measured from p1 to p2 (a length not above 1e-4 x gTolerance counts as 0) unless fixed, shown
// in their free fields and remembered; the frame at p1 with its x axis along the chord, normal +Z.
GeoAxes AirfoilToolPlacement(GKernova& modeler, const AirfoilRun& run, const ToolValues& values);

void StartAirfoilTool(GKernova& modeler, ToolMode mode);
