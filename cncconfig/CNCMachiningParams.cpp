// Defaults, comparisons and the filling from the tool table of the machining parameter
// records; the drag-knife and process-block comparisons and the V-cutter depth.
#include "cncconfig/CNCMachiningParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "kernel/GeoVec3.h"

// Holds the machining setup shared by code generation and fills its tool blocks from the tool
// table. Two routes lead from a tool to a block: LoadFromTool replaces everything except the
// slot's kind, while ApplyCuttingData refreshes geometry and cutting data and keeps what the tool
// leaves undefined. Both pass speed and feeds through the same limiting helpers. The Equals
// functions serve as change tests, mostly ignoring parts that are switched off. Init has to run
// before slots are loaded, because it marks which block is rough, finish and edge.
CNCMachiningParams gCNCMachiningParams;

namespace {

// Two unset values hold the same marker, so their difference is 0 and they count as equal. With
// gTolerance at 0.1 the limit is 0.001: 5.0 and 5.0005 match, 5.0 and 5.002 do not.
bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) <= GeoFineTolerance();
}

// Below rev_min gives rev_min (an undefined speed among them), else at most rev_max.
double ClampRevs(double revs, const CNCConfig& limits = gCNCConfig) {
    // With a range of 5000 to 24000, 3000 gives 5000, 12000 stays and 30000 gives 24000.
    if (revs < limits.rev_min)
        return limits.rev_min;
    return std::min(revs, limits.rev_max);
}

// An undefined feed stays undefined (the marker lies below any rapid speed).
double CapFeed(double feed, double rapid) {
    return std::min(feed, rapid);
}

} // namespace

// ---- CNCToolParams -----------------------------------------------------------------------

bool CNCToolParams::Equals(const CNCToolParams& other) const {
    return type == other.type && name == other.name && number == other.number && dia == other.dia &&
           tip == other.tip && radius == other.radius && angle == other.angle && rot == other.rot &&
           dir == other.dir && rev == other.rev && feedxy == other.feedxy && feedz == other.feedz &&
           process1 == other.process1 && process2 == other.process2;
}

// Values already set in the block win over the tool's. Where the tool has no value either, the
// field remains undefined.
void CNCToolParams::CompleteShapeFrom(const CNCTool& tool) {
    const auto complete = [](double& value, double fromTool) {
        if (!CNCIsDefined(value))
            value = fromTool;
    };
    complete(dia, tool.D);
    complete(angle, tool.W);
    complete(tip, tool.d);
    complete(radius, tool.r);
}

void CNCToolParams::LoadFromTool(const CNCTool& tool) {
    LoadFromTool(tool, gCNCConfig);
}

void CNCToolParams::LoadFromTool(const CNCTool& tool, const CNCConfig& limits) {
    CNCCuttingData data;
    // Without a selected entry, `data` keeps its defaults, and those go through the same clamping
    // below.
    if (const CNCCuttingEntry* entry = tool.SelectedEntry()) {
        data = entry->rough;
        // A finishing slot without finish data of its own cuts with the rough data.
        if (kind == kCNCCuttingFinish && entry->finish.HasContent())
            data = entry->finish;
    }
    // From here every field except `kind` is overwritten, so nothing of a previously loaded tool
    // survives. `kind` belongs to the slot and has already decided which data was chosen.
    type = tool.typ;
    name = tool.name;
    number = tool.number;
    dia = tool.D;
    tip = tool.d;
    radius = tool.r;
    angle = tool.W;
    rot = tool.rotation;
    dir = data.direction;
    rev = ClampRevs(data.revs, limits);
    feedxy = CapFeed(data.feed_xy, limits.rapid_xy);
    feedz = CapFeed(data.feed_z, limits.rapid_z);
    process1 = data.process1;
    process2 = data.process2;
}

void CNCToolParams::LoadFromTool(const CNCTool& tool, std::string_view material) {
    LoadFromTool(tool, material, gCNCConfig);
}

void CNCToolParams::LoadFromTool(const CNCTool& tool, std::string_view material, const CNCConfig& limits) {
    // The selection is changed on a copy because the other overload reads it from the tool itself,
    // and the caller's tool is const.
    CNCTool chosen(tool);
    // Clearing the selection first keeps the tool's own choice from standing in when no entry has
    // this name. With duplicate names the first entry wins.
    chosen.currentMaterial = -1;
    for (size_t i = 0; i < tool.materials.size(); ++i) {
        if (tool.materials[i].name == material) {
            chosen.currentMaterial = static_cast<int32_t>(i);
            break;
        }
    }
    LoadFromTool(chosen, limits);
}

void CNCToolParams::ApplyCuttingData(CNCStepParams& stage, int32_t pathType, std::string_view materialName,
                                     const CNCTool* tool, int32_t dataKind) {
    if (tool == nullptr)
        return;
    const CNCCuttingData data = tool->CuttingData(materialName, dataKind);
    // Geometry is taken over unconditionally, so an undefined diameter in the tool also makes
    // `dia` undefined. Type, name and number stay as they are.
    dia = tool->D;
    angle = tool->W;
    tip = tool->d;
    radius = tool->r;
    rot = tool->rotation;
    // A direction of 0 means the data has none, so the block keeps its own.
    if (data.direction != 0)
        dir = data.direction;
    // The check comes before the clamp because ClampRevs would turn an undefined speed into
    // rev_min and overwrite the block's value.
    if (CNCIsDefined(data.revs))
        rev = ClampRevs(data.revs);
    if (CNCIsDefined(data.feed_xy))
        feedxy = CapFeed(data.feed_xy, gCNCConfig.rapid_xy);
    if (CNCIsDefined(data.feed_z))
        feedz = CapFeed(data.feed_z, gCNCConfig.rapid_z);
    // The process flags have no undefined state, so they are always replaced.
    process1 = data.process1;
    process2 = data.process2;
    // This must precede the pocket limit at the end, which then covers a new step as well as a
    // kept one. With a 6 mm tool, a step of 4 becomes 3 and a step of 2 stays.
    if (CNCIsDefined(data.step_xy))
        stage.stepxy = data.step_xy;
    if (CNCIsDefined(data.step_z))
        stage.stepz = data.step_z;
    // A contour-parallel pocket leaves ridges when the lateral step exceeds the tool radius. An
    // unknown diameter gives no limit: half the marker would pass for a real (negative) step.
    if (pathType == CNCPathPocketParallel && CNCIsDefined(dia) && CNCIsDefined(stage.stepxy))
        stage.stepxy = std::min(stage.stepxy, dia * 0.5);
}

// ---- CNCStepParams -----------------------------------------------------------------------

bool CNCStepParams::Equals(const CNCStepParams& other) const {
    return NearlyEqual(stepxy, other.stepxy) && NearlyEqual(angle, other.angle) &&
           NearlyEqual(start, other.start) && NearlyEqual(depth, other.depth) &&
           NearlyEqual(stepz, other.stepz) && NearlyEqual(radius, other.radius) &&
           NearlyEqual(chamz, other.chamz) && dirz == other.dirz;
}

// ---- CNCMachiningParams ------------------------------------------------------------------

void CNCMachiningParams::Init() {
    *this = CNCMachiningParams();
    // The reset leaves all three blocks with the rough kind, so the slots are marked after it.
    // Without the finish mark, LoadFromTool would never pick finish data.
    roughTool.kind = kCNCCuttingRough;
    finishTool.kind = kCNCCuttingFinish;
    edgeTool.kind = kCNCCuttingEdge;
    // These two replace the fixed member defaults with the values of the configuration in use.
    bstep = gCNCConfig.backstep;
    mstart = gCNCConfig.millstart;
}

bool CNCMachiningParams::Equals(const CNCMachiningParams& other) const {
    // The switches are compared first, so the tests below need to look at only one side's switch.
    if (roughToolOn != other.roughToolOn || finishToolOn != other.finishToolOn ||
        edgeToolOn != other.edgeToolOn)
        return false;
    if (roughToolOn && !roughTool.Equals(other.roughTool))
        return false;
    if (finishToolOn && !finishTool.Equals(other.finishTool))
        return false;
    if (edgeToolOn && !edgeTool.Equals(other.edgeTool))
        return false;
    // The engraving set keeps its carving angle in the finishing block whether or not the slot
    // is on.
    if (!NearlyEqual(finishTool.angle, other.finishTool.angle))
        return false;
    // Only `tol` gets the tolerance here; the lengths and angles in this group must match exactly.
    if (pathType != other.pathType || roughOn != other.roughOn || gapOn != other.gapOn ||
        finishOn != other.finishOn || bstep != other.bstep || mstart != other.mstart ||
        entryMode != other.entryMode || diameter != other.diameter || length != other.length ||
        angle != other.angle || edgeType != other.edgeType || !NearlyEqual(tol, other.tol))
        return false;
    if (gapOn && (gapxy != other.gapxy || gapz != other.gapz))
        return false;
    if (roughOn && !rough.Equals(other.rough))
        return false;
    if (finishOn && !finish.Equals(other.finish))
        return false;
    // An edge also depends on the start and depth of the rough stage, so these count even when
    // `roughOn` is off and the rough block was skipped above.
    if (edgeType != 0 &&
        (!edge.Equals(other.edge) || rough.start != other.rough.start || rough.depth != other.rough.depth))
        return false;
    return true;
}

void CNCMachiningParams::ApplyCuttingData(std::string_view materialName) {
    struct Slot {
        bool on;
        CNCToolParams& tool;
        CNCStepParams& stage;
        int32_t kind;
    };
    // Each tool is paired with its stage by reference, so the loop writes straight into this
    // record. The kind comes from this table, not from the block's own `kind`.
    const Slot slots[] = {{roughToolOn, roughTool, rough, kCNCCuttingRough},
                          {finishToolOn, finishTool, finish, kCNCCuttingFinish},
                          {edgeToolOn, edgeTool, edge, kCNCCuttingEdge}};
    for (const Slot& slot : slots) {
        // A name missing from the table yields no tool, and the call then returns with block and
        // stage unchanged.
        if (slot.on)
            slot.tool.ApplyCuttingData(slot.stage, pathType, materialName,
                                       gToolTable.FindByName(slot.tool.name), slot.kind);
    }
}

// ---- Comparisons of other set parameters -------------------------------------------------

bool CNCParamBlock::Equals(const CNCParamBlock& other) const {
    // The interval times are compared even when `interval` is off.
    return startRelays == other.startRelays && startVoltage == other.startVoltage &&
           interval == other.interval && intervalOn == other.intervalOn && intervalOff == other.intervalOff &&
           endRelays == other.endRelays && endVoltage == other.endVoltage;
}

bool CNCDragParamsEqual(const CNCDragParams& a, const CNCDragParams& b) {
    return NearlyEqual(a.trail, b.trail) && NearlyEqual(a.align, b.align) && NearlyEqual(a.bstep, b.bstep) &&
           NearlyEqual(a.swivel, b.swivel) && NearlyEqual(a.cut, b.cut) && NearlyEqual(a.tol, b.tol) &&
           NearlyEqual(a.feedxy, b.feedxy) && NearlyEqual(a.feedz, b.feedz) && a.right == b.right &&
           a.num == b.num;
}

// ---- V-cutter ----------------------------------------------------------------------------

void CNCVCutterDepth(CNCVCutter& cutter, double a, double b, double angle) {
    // The clamp keeps half the angle between 0.5 and 89.5 degrees, where the cotangent is finite
    // and above zero.
    cutter.angle = std::clamp(std::fabs(angle), 1.0, 179.0);
    cutter.halfWidth = std::fabs(b - a) * 0.5;
    // The cotangent is computed as the tangent of the complement. For a = 2, b = 6 and 60 degrees,
    // the half width is 2, the cotangent of 30 degrees about 1.732 and the depth about 3.464.
    cutter.cotHalfAngle = std::tan((90.0 - cutter.angle / 2.0) * std::numbers::pi / 180.0);
    cutter.depth = cutter.cotHalfAngle * cutter.halfWidth;
}
