// The machining parameter records of the milling-type sets: one block per tool, the step values
// of a machining stage, and the whole machining setup; how they are filled from the tool table;
// and the small comparisons and the V-cutter depth that the set editors use.
//
// Doubles that are not set hold CNCUndefined. The fine tolerance of the comparisons is
// 0.01 x gTolerance.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cncconfig/CNCTool.h"

class CNCConfig;

// The step values of one machining stage.
struct CNCStepParams {
    double stepxy = CNCUndefined;
    double start = 0.0;
    double depth = CNCUndefined;
    double stepz = CNCUndefined;
    double angle = 0.0;
    double radius = 0.5; // edge stage: chamfer width or fillet radius
    double chamz = 0.5;  // edge stage: chamfer height
    int32_t dirz = 2;    // edge stage: 2 bottom up, 1 top down

    void Init() { *this = CNCStepParams(); }
    // Doubles within the fine tolerance, dirz exactly.
    bool Equals(const CNCStepParams& other) const;
};

// The parameters of one tool of a set. Lengths in mm, angles in degrees, speed in 1/min, feeds
// in mm/s.
struct CNCToolParams {
    int32_t type = CNCToolEndMill;
    int32_t number = -1;
    std::string name{kCNCNoName};    // the key by which the tool is found again in the table
    int32_t kind = kCNCCuttingRough; // 0 rough (pocket, bore), 1 finish (carve, thread), 2 edge
    int32_t rot = 1;                 // 1 clockwise, -1 counter-clockwise
    int32_t dir = 1;                 // 1 climb, -1 up-cut
    double dia = CNCUndefined;
    double tip = CNCUndefined;
    double radius = CNCUndefined;
    double angle = CNCUndefined;
    double rev = CNCUndefined;
    double feedxy = CNCUndefined;
    double feedz = CNCUndefined;
    bool process1 = false;
    bool process2 = false;

    void Init() { *this = CNCToolParams(); }
    void Assign(const CNCToolParams& source) { *this = source; }
    // Every field but `kind`, exactly.
    bool Equals(const CNCToolParams& other) const;

    // Fills the block from a tool and its selected material entry (the finish slot falls back to
    // the rough data when the finish data is empty). The speed is clamped to the configuration's
    // spindle range (undefined becomes rev_min), feeds are capped at its rapid speeds; without
    // `limits`, the configuration in use gives them.
    void LoadFromTool(const CNCTool& tool);
    void LoadFromTool(const CNCTool& tool, const CNCConfig& limits);
    // The same with the tool's entry of exactly that material name ("- ? -" included) as its
    // selected one, whatever entry the tool itself has selected; the tool is not changed.
    void LoadFromTool(const CNCTool& tool, std::string_view material);
    void LoadFromTool(const CNCTool& tool, std::string_view material, const CNCConfig& limits);
    // The tool's diameter, tip angle, tip diameter and corner radius where the block has none.
    void CompleteShapeFrom(const CNCTool& tool);
    // Takes the tool's geometry and the cutting data of the named material into the block and
    // the stage; values the tool has no data for stay. Nothing happens without a tool.
    void ApplyCuttingData(CNCStepParams& stage, int32_t pathType, std::string_view materialName,
                          const CNCTool* tool, int32_t dataKind);
};

// Milling topologies.
enum CNCPathType : int32_t {
    CNCPathCenter = 0,
    CNCPathLeft = 1,
    CNCPathRight = 2,
    CNCPathInside = 3,
    CNCPathOutside = 4,
    CNCPathPocketParallel = 5,
    CNCPathPocketAxis = 6,
    CNCPathExpose = 7,
    CNCPathFace = 8,
    CNCPathDrill = 9,
};

// The machining setup of a milling, drilling or engraving set.
struct CNCMachiningParams {
    bool roughToolOn = true;
    CNCToolParams roughTool;
    bool finishToolOn = false;
    CNCToolParams finishTool;
    bool edgeToolOn = false;
    CNCToolParams edgeTool;
    int32_t pathType = CNCPathCenter;
    double bstep = 10.0;
    double mstart = 0.5;
    int32_t entryMode = 1; // 1 vertical, 2 helix, 4 ramp, 8 swing
    double diameter = CNCUndefined;
    double length = CNCUndefined;
    double angle = 5.0;
    bool roughOn = true;
    CNCStepParams rough;
    bool finishOn = false;
    bool gapOn = false;
    double gapxy = 0.0;
    double gapz = 0.0;
    CNCStepParams finish;
    int32_t edgeType = 0; // 0 none, 1 chamfer, 2 fillet
    CNCStepParams edge;
    bool back = false;
    double tol = 0.01;

    // The member defaults give the default configuration's heights without reading
    // gCNCConfig, so a record may live in static storage; Init takes them from gCNCConfig.
    // Sets call Init when they are made.
    void Init();
    void Assign(const CNCMachiningParams& source) { *this = source; }
    // The change test of the set editors: only the values in use are compared (see the source
    // for the rules).
    bool Equals(const CNCMachiningParams& other) const;
    // For each tool in use: finds the tool by name in gToolTable and applies its cutting data
    // for the material with the slot's stage; tools no longer in the table are skipped.
    void ApplyCuttingData(std::string_view materialName);
};

// The process-control block of a CNC set: relays and voltage at the start and the end, and an
// interval switch.
struct CNCParamBlock {
    std::array<uint8_t, 8> startRelays{};
    double startVoltage = 0.0;
    bool interval = false;
    double intervalOn = 0.0;
    double intervalOff = 0.0;
    std::array<uint8_t, 8> endRelays{};
    double endVoltage = 0.0;
    // Not part of the comparison.
    double extra1 = 100.0;
    double extra2 = 100.0;
    double extra3 = 100.0;
    double extra4 = 100.0;

    // Relays, voltages and the interval values, exactly.
    bool Equals(const CNCParamBlock& other) const;
};

// The parameters of a drag-knife set.
struct CNCDragParams {
    double trail = 0.0;
    double align = 0.0;
    double bstep = 0.0;
    bool right = false;
    double swivel = 0.0;
    double cut = 0.0;
    double tol = 0.0;
    int32_t num = 0;
    double feedxy = CNCUndefined;
    double feedz = CNCUndefined;
};

// Doubles within the fine tolerance, `right` and `num` exactly.
bool CNCDragParamsEqual(const CNCDragParams& a, const CNCDragParams& b);

// What a V-cutter of an included angle needs to cut a groove of a given width.
struct CNCVCutter {
    double halfWidth = 0.0;
    double angle = 0.0; // degrees, 1..179
    double cotHalfAngle = 0.0;
    double depth = 0.0;
};

// The angle's magnitude is clamped to 1..179 degrees; half width |b - a| / 2; depth the half
// width times the cotangent of half the angle.
void CNCVCutterDepth(CNCVCutter& cutter, double a, double b, double angle);

// The record that code generation of a milling set works on.
extern CNCMachiningParams gCNCMachiningParams;
