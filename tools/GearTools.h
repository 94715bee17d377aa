// The gear and drive tools: spur gear, ring gear, rack, toothed-belt pulley and chain sprocket
// placed by their centre (or start) and a point whose distance gives the tooth count, and the
// meshing tool that moves a gear, with everything rigidly joined to it, into mesh with another.
#pragma once

#include <cstdint>
#include <memory>

#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

class GGear;

inline constexpr int kGearTeethField = 1;
inline constexpr int kGearModuleField = 2; // the pulley's belt pitch, the sprocket's pitch
inline constexpr int kGearSizeField = 3;   // ring radius, rack height, sprocket roll diameter

// One run of a creating gear tool.
struct GearRun : ToolRunState {
    int stage = 0;
    // The pulley and the sprocket show nothing at the cursor until a value entry.
    bool cursorPreview = true;
    GeoVec3 p1 = gUndefinedPoint;
    GeoVec3 p2 = gUndefinedPoint;
};

// The tooth count of a spur or ring gear whose pitch circle runs through a point at the
// distance: round(2 distance / module).
int GearTeethForDistance(double distance, double module);
// The teeth of a pulley or sprocket of the chord pitch on a circle of the radius; false (no
// count) while the radius is below half the pitch, where no chord of that length fits.
bool ChordTeethForRadius(double pitch, double radius, int& teeth);

void StartSpurTool(GKernova& modeler, ToolMode mode);
void StartRingTool(GKernova& modeler, ToolMode mode);
void StartRackTool(GKernova& modeler, ToolMode mode);
void StartPulleyTool(GKernova& modeler, ToolMode mode);
void StartSprocketTool(GKernova& modeler, ToolMode mode);

// The meshing tool's run: the ids of the picks (never pointers across events), a copy of the
// gear to move that the previews mesh, its placement when picked and the transform of the
// last preview, and whether that preview meshed.
struct GearMeshRun : ToolRunState {
    int stage = 0;
    uint64_t movingPickId = 0;
    uint64_t movingTopId = 0;
    uint64_t fixedPickId = 0;
    std::unique_ptr<GGear> movingCopy;
    GeoAxes start;
    GeoAxes transform;
    bool meshed = false;
    ~GearMeshRun() override;
};

void StartGearMeshTool(GKernova& modeler, ToolMode mode);
