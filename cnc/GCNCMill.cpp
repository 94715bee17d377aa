// The milling set: tool data by kind, the code prologue with its checks, the choice of strategy
// per object, the contour strategy with its depth levels and ramped laps, the entry moves and the
// lift over holding tabs.
#include "cnc/GCNCMill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cnc/CncTexts.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCPathTabs.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

constinit const AppString gTextCncStrategyMissing{13604, "Bearbeitungsart noch nicht verfügbar",
                                                  "path type not yet available"};
constinit const AppString gTextCncStepOverMissing{13605, "Seitliche Zustellung nicht angegeben",
                                                  "step over not specified"};

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

double Negative(double value) {
    return -std::fabs(value);
}

// The arc-length parameter: the parameter at which the part from the start is `length` long.
double ParameterAtLength(const GeoSeg& segment, double length) {
    const double total = segment.Length();
    if (length <= 0.0)
        return segment.t0;
    if (length >= total)
        return segment.t1;
    double low = segment.t0;
    double high = segment.t1;
    for (int i = 0; i < 60 && high - low > 1e-12; ++i) {
        const double middle = 0.5 * (low + high);
        GeoSeg part;
        segment.SubSegment(segment.t0, middle, part);
        if (part.Length() < length)
            low = middle;
        else
            high = middle;
    }
    return 0.5 * (low + high);
}

// The length along `path` to the end of one of its pieces when that lies within `near` of
// `length` (but not at the path's start): a ramp that would end a hair before or after a corner
// ends at the corner, so that no piece a hair long is left between them.
double LengthAtNearCorner(const GeoSeg& path, double length, double near) {
    double along = 0.0;
    for (const GeoSeg& piece : path.ExplodeOneLevel()) {
        along += piece.Length();
        if (along > near && std::fabs(along - length) < near)
            return along;
    }
    return length;
}

bool IsClosedLoop(const GeoSeg& path) {
    return path.IsValid() && GeoVec3Equal(path.StartPoint(), path.EndPoint());
}

} // namespace

// ---- Free functions ---------------------------------------------------------------------------

std::vector<double> GCNCMillLevels(double start, double step, double depth) {
    if (!CNCIsDefined(depth))
        return {};
    return GCNCMillLevelsBetween(Negative(start), step, Negative(depth));
}

std::vector<double> GCNCMillLevelsBetween(double top, double step, double bottom) {
    std::vector<double> levels;
    if (top <= bottom + Fine())
        return levels;
    const double d = (CNCIsDefined(step) && std::fabs(step) > gTolerance) ? Negative(step) : bottom - top;
    // The count is fixed before the loop, so no rounding can keep it from ending.
    const auto count = static_cast<size_t>(std::ceil((bottom - top) / d - gTolerance / std::fabs(d)));
    for (size_t i = 1; i <= std::max<size_t>(count, 1); ++i)
        levels.push_back(std::max(top + static_cast<double>(i) * d, bottom));
    return levels;
}

GeoSeg GCNCSubByLength(const GeoSeg& segment, double a, double b) {
    GeoSeg part;
    segment.SubSegment(ParameterAtLength(segment, a), ParameterAtLength(segment, b), part);
    return part;
}

// The path descending linearly with its length from `top` to `bottom`, piece by simple piece: the
// share of each piece is its length, whatever parameters the pieces of a compound carry (a share by
// parameter span lets a piece whose parameter is not its length drop too steeply or not at all).
GeoSeg GCNCRampByLength(const GeoSeg& path, double top, double bottom) {
    const std::vector<GeoSeg> pieces = path.Explode();
    if (pieces.size() < 2)
        return GeoSegMakeRamp(path, top, bottom);
    double total = 0.0;
    for (const GeoSeg& piece : pieces)
        total += piece.Length();
    if (total <= Fine())
        return GeoSegMakeRamp(path, top, bottom);
    std::vector<GeoSeg> ramps;
    double walked = 0.0;
    double z = top;
    for (const GeoSeg& piece : pieces) {
        walked += piece.Length();
        const double next = top + (bottom - top) * walked / total;
        ramps.push_back(GeoSegMakeRamp(piece, z, next));
        z = next;
    }
    return GeoSegMakeCompound(ramps);
}

// A point of a helix lies on a radius of the axis and the helix runs at right angles to that
// radius, so the half circle over that radius (centre halfway, radius half the helix radius)
// meets the helix tangentially, turning exactly half a circle.
GeoSeg GCNCHalfCircleTo(const GeoVec3& from, const GeoVec3& to, const GeoVec3& direction) {
    const GeoVec3 middle{0.5 * (from.x + to.x), 0.5 * (from.y + to.y), from.z};
    const double radius = 0.5 * std::hypot(to.x - from.x, to.y - from.y);
    if (radius <= Fine())
        return GeoSeg();
    const double begin = std::atan2(from.y - middle.y, from.x - middle.x);
    // Counter-clockwise when the direction turns left about the middle.
    const bool left = (from.x - middle.x) * direction.y - (from.y - middle.y) * direction.x > 0.0;
    return GeoSegMakeArc(middle, radius, begin, left ? begin + std::numbers::pi : begin - std::numbers::pi);
}

GeoSeg GCNCSwingAlongPath(const GeoSeg& piece, double drop, double top, double bottom) {
    if (top <= bottom + Fine() || std::fabs(drop) < Fine())
        return GeoSegMakeRamp(piece, bottom, bottom);
    const double step = std::fabs(drop);
    const auto count = static_cast<int>(std::ceil((top - bottom) / step - 1e-9));
    GeoSeg backward = piece;
    backward.Reverse();
    std::vector<GeoSeg> strokes;
    for (int i = 0; i < count; ++i) {
        // Stroke i from the top; the lowest (i = count - 1) runs forward and ends at the end.
        const int fromBottom = count - 1 - i;
        const double low = bottom + fromBottom * step;
        double high = low + step;
        GeoSeg stroke = (fromBottom % 2 == 0) ? piece : backward;
        if (i == 0 && high > top + Fine()) {
            const double fraction = (top - low) / step;
            const double length = stroke.Length();
            stroke = GCNCSubByLength(stroke, length * (1.0 - fraction), length);
            high = top;
        }
        strokes.push_back(GCNCRampByLength(stroke, high, low));
    }
    return strokes.size() == 1 ? strokes.front() : GeoSegMakeCompound(strokes);
}

GeoSeg GCNCRampAlongPath(const GeoSeg& path, double rampLength, double top, double bottom) {
    const double length = path.Length();
    if (!path.IsValid() || length < Fine())
        return GeoSeg();
    const bool closed = IsClosedLoop(path);
    if (rampLength <= length + Fine()) {
        GeoSeg piece;
        if (closed) {
            piece = GCNCSubByLength(path, std::max(0.0, length - rampLength), length);
        } else {
            piece = GCNCSubByLength(path, 0.0, std::min(rampLength, length));
            piece.Reverse();
        }
        return GCNCRampByLength(piece, top, bottom);
    }
    if (!closed) {
        GeoSeg backward = path;
        backward.Reverse();
        return GCNCSwingAlongPath(backward, (bottom - top) * length / rampLength, top, bottom);
    }
    const double laps = rampLength / length;
    const double perLap = (top - bottom) / laps;
    const double whole = std::floor(laps);
    std::vector<GeoSeg> pieces;
    double z = top;
    const double fraction = laps - whole;
    if (fraction * length > Fine()) {
        const double next = z - perLap * fraction;
        pieces.push_back(GCNCRampByLength(GCNCSubByLength(path, length * (1.0 - fraction), length), z, next));
        z = next;
    }
    for (int i = 0; i < static_cast<int>(whole); ++i) {
        const double next = (i + 1 == static_cast<int>(whole)) ? bottom : z - perLap;
        pieces.push_back(GCNCRampByLength(path, z, next));
        z = next;
    }
    return pieces.size() == 1 ? pieces.front() : GeoSegMakeCompound(pieces);
}

// ---- The set --------------------------------------------------------------------------------

GCNCMill::GCNCMill(std::string_view name) : GCNCSet(name) {
    params.Init();
}

GCNCMill::GCNCMill(const GeoVec3& markerPosition, std::string_view name) : GCNCSet(markerPosition, name) {
    params.Init();
}

GCNCMill::GCNCMill(const GCNCMill& other)
    : GCNCSet(other), toolOffsetCache(other.toolOffsetCache), program(other.program) {
    params.Assign(other.params);
    // The relays are part of the set's record: a copy (an edit, an undo state) carries them on.
    control = other.control;
}

GCNCMill::~GCNCMill() = default;

std::unique_ptr<GObject> GCNCMill::Clone() const {
    std::unique_ptr<GCNCMill> copy(new GCNCMill(*this));
    copy->CopyChildrenFrom(*this);
    return copy;
}

int GCNCSpindleSense(const CNCToolParams& tool) {
    return tool.rot < 0 || (CNCIsDefined(tool.rev) && tool.rev < 0.0) ? -1 : 1;
}

double GCNCSpindleSpeed(const CNCToolParams& tool) {
    if (!CNCIsDefined(tool.rev))
        return tool.rev;
    return GCNCSpindleSense(tool) * std::fabs(tool.rev);
}

const CNCToolParams& GCNCMill::ToolBlock(CNCPassKind kind) const {
    switch (kind) {
    case CNCPassKind::Rough:
        return params.roughTool;
    case CNCPassKind::Finish:
        return params.finishToolOn ? params.finishTool : params.roughTool;
    case CNCPassKind::Edge:
        return params.edgeTool;
    }
    return params.roughTool;
}

bool GCNCMill::IsReversed(CNCPassKind kind) const {
    // Climb milling (dir 1) with a clockwise spindle keeps the material right of the travel, as
    // up-cut milling (dir -1) with a counter-clockwise one does.
    const CNCToolParams& tool = ToolBlock(kind);
    return tool.dir * GCNCSpindleSense(tool) < 0;
}

bool GCNCMill::IsRightSide() const {
    return params.pathType == CNCPathRight || params.pathType == CNCPathOutside ||
           params.pathType == CNCPathExpose;
}

double GCNCMill::ToolDiameter(CNCPassKind kind) const {
    if (kind == CNCPassKind::Edge && params.edgeToolOn)
        return params.edgeTool.dia;
    if (kind == CNCPassKind::Finish && params.finishToolOn)
        return params.finishTool.dia;
    return params.roughTool.dia;
}

double GCNCMill::CutDirection(CNCPassKind kind) const {
    switch (kind) {
    case CNCPassKind::Rough:
        return params.roughTool.dir;
    case CNCPassKind::Finish:
        return params.finishTool.dir;
    case CNCPassKind::Edge:
        return params.edgeTool.dir;
    }
    return 1.0;
}

double GCNCMill::LargestToolDiameterBeforeEdge() const {
    double largest = params.roughTool.dia;
    if (params.finishToolOn)
        largest = std::max(largest, params.finishTool.dia);
    return largest;
}

double GCNCMill::LargestToolDiameter() const {
    double largest = LargestToolDiameterBeforeEdge();
    // The edge tool cuts with its tip. A V-shaped tool without a tip diameter is pointed: its
    // diameter at the shank says nothing of what it reaches, and taken as the largest tool it
    // would round every notch narrower than the shank out of the chamfer.
    if (params.edgeToolOn) {
        const CNCToolParams& edge = params.edgeTool;
        const bool vShaped = edge.type == CNCToolChamfer || edge.type == CNCToolEngraver;
        largest = std::max(largest, CNCIsDefined(edge.tip) ? edge.tip : vShaped ? 0.0 : edge.dia);
    }
    return largest;
}

double GCNCMill::ToolOffset(CNCPassKind kind, bool negate, double& largest) const {
    double radius = 0.5 * ToolDiameter(kind);
    largest = 0.5 * LargestToolDiameter();
    if (kind == CNCPassKind::Rough && params.gapOn && params.gapxy > 0.0) {
        radius += params.gapxy;
        largest += params.gapxy;
    }
    if (negate) {
        radius = -radius;
        largest = -largest;
    }
    return radius;
}

bool GCNCMill::ParamsComplete() const {
    const bool roughComplete =
        !params.roughOn || (CNCIsDefined(params.rough.start) && CNCIsDefined(params.rough.depth));
    return roughComplete && (params.edgeType == 0 || CNCIsDefined(params.edge.start));
}

double GCNCMill::EntryAngle() const {
    const double angle = CNCIsDefined(params.angle) ? params.angle : 5.0;
    return std::clamp(angle, 1.0, 89.0);
}

double GCNCMill::RampLength(double height) const {
    return std::fabs(height) / std::tan(EntryAngle() * std::numbers::pi / 180.0);
}

void GCNCMill::RampDepth(CNCPassKind kind, double& length, double& depth) const {
    StrokeDepth(kind, params.length, length, depth);
}

void GCNCMill::StrokeDepth(CNCPassKind kind, double stroke, double& length, double& depth) const {
    const double least = 0.05 * ToolDiameter(kind);
    length = CNCIsDefined(stroke) ? std::max(stroke, least) : least;
    depth = -(length * std::tan(EntryAngle() * std::numbers::pi / 180.0));
}

double GCNCMill::HelixDepthPerTurn(double radius) const {
    return std::tan(EntryAngle() * std::numbers::pi / 180.0) * 2.0 * std::numbers::pi * radius;
}

double GCNCMill::HelixRadius(CNCPassKind kind) const {
    const double diameter = ToolDiameter(kind);
    if (!CNCIsDefined(params.diameter))
        return 0.025 * diameter;
    return 0.5 * std::clamp(params.diameter, 0.05 * diameter, 0.95 * diameter);
}

bool GCNCMill::HelixOnRight(CNCPassKind kind) const {
    // A path leaves the material on its right unless the kind cuts reversed; the helix cuts
    // waste only on the other side.
    return IsReversed(kind);
}

double GCNCMill::UsableStep(double step) {
    return (CNCIsDefined(step) && std::fabs(step) > gTolerance) ? Negative(step) : 0.0;
}

// ---- Prologue and tools ---------------------------------------------------------------------

void GCNCMill::SelectTool(GCNCCode& list, const CNCToolParams& tool, CNCPassKind kind) {
    GCNCRun().emitter.workTexts[2] = std::string(CNCPassLabel(kind));
    const double tip = CNCIsDefined(tool.tip) ? 0.5 * tool.tip : 0.0;
    GCNCCodeEmitToolChange(*this, list, tool.number, tool.name, 0.5 * tool.dia, tip);
    GCNCCodeAddPower(pendingCode, tool);
    GCNCCodeEmitProcessState(1, pendingCode, tool.process1);
    GCNCCodeEmitProcessState(2, pendingCode, tool.process2);
    EmitSpindleSpeed(pendingCode, GCNCSpindleSpeed(tool));
}

void GCNCMill::SelectRoughTool(GCNCCode& list) {
    SelectTool(list, params.roughTool, CNCPassKind::Rough);
}

void GCNCMill::SelectFinishTool(GCNCCode& list) {
    SelectTool(list, ToolBlock(CNCPassKind::Finish), CNCPassKind::Finish);
}

void GCNCMill::SelectEdgeTool(GCNCCode& list) {
    SelectTool(list, params.edgeTool, CNCPassKind::Edge);
}

bool GCNCMill::BeginCode(GCNCCode*& list) {
    list = GCNCSetProgramOf(*this, program);
    if (!list)
        return false;
    RefreshTabScratch();
    retractZ = params.bstep;
    GCNCRun().emitter.workTexts = {Name(), "", ""};
    const CNCStepParams* stage = params.roughOn ? &params.rough : params.finishOn ? &params.finish : nullptr;
    if (stage) {
        if (!CNCIsDefined(stage->depth))
            GCNCCodeAddError(*list, Name(), gTextErrorCncDepth.Text());
        else if (std::fabs(stage->start) > std::fabs(stage->depth))
            GCNCCodeAddError(*list, Name(), gTextErrorCncStart.Text());
    }
    // Tools too short for the depth: reported, generation goes on.
    if (stage && CNCIsDefined(stage->depth)) {
        const auto checkTool = [&](const CNCToolParams& block) {
            int number = 0;
            std::string name;
            const CNCTool* tool = GCNCCodeLookupTool(block, number, name);
            if (!tool)
                return tool;
            const std::string label = "T" + std::to_string(number) + " " + name + ": ";
            if (CNCIsDefined(tool->L2) &&
                std::fabs(std::fabs(stage->depth) - std::fabs(stage->start)) > tool->L2)
                GCNCCodeAddError(*list, Name(), label + std::string(gTextErrorCncExtension.Text()));
            else if (CNCIsDefined(tool->L1) && std::fabs(stage->depth) > tool->L1)
                GCNCCodeAddWarning(*list, Name(), label + std::string(gTextErrorCncCutting.Text()));
            return tool;
        };
        int roughNumber = 0;
        std::string roughName;
        const CNCTool* rough = params.roughOn ? checkTool(params.roughTool)
                                              : GCNCCodeLookupTool(params.roughTool, roughNumber, roughName);
        if (params.finishOn && params.finishToolOn) {
            int number = 0;
            std::string name;
            if (GCNCCodeLookupTool(params.finishTool, number, name) != rough)
                checkTool(params.finishTool);
        }
    }
    if (params.pathType < CNCPathCenter || params.pathType > CNCPathDrill)
        ReportPathTypeMissing(*list);
    else if (IsAreaPathType() && !StepOverUsable())
        GCNCCodeAddError(*list, Name(), gTextCncStepOverMissing.Text());
    for (const std::string& warning : ParameterWarnings())
        GCNCCodeAddWarning(*list, Name(), warning);
    // A refused set writes its errors and no motion: no tool change, no relay, no retract.
    if (GCNCSetRefuses(*this, *list, ParameterRefusals())) {
        ClearTabScratch();
        return false;
    }
    return true;
}

void GCNCMill::ReportPathTypeMissing(GCNCCode& list) {
    GCNCCodeAddError(list, Name(), gTextCncStrategyMissing.Text());
}

bool GCNCMill::IsAreaPathType() const {
    return params.pathType >= CNCPathPocketParallel && params.pathType <= CNCPathFace;
}

bool GCNCMill::StepOverUsable() const {
    // A negative step over would offset outward without end.
    const auto usable = [](double step) { return CNCIsDefined(step) && step > gTolerance; };
    if (params.roughOn && !usable(params.rough.stepxy))
        return false;
    // The floor left by a floor allowance is finished with the finishing step over.
    const bool floorFinishing = params.finishOn && params.gapOn && params.gapz > Fine();
    return !floorFinishing || usable(params.finish.stepxy);
}

// ---- Strategy ---------------------------------------------------------------------------------

void GCNCMill::GenerateForObject(GCNCCode& list, GObject& object) {
    if (HandleNonContourChild(list, object) || !ParamsComplete())
        return;
    if (params.pathType < CNCPathCenter || params.pathType > CNCPathDrill)
        return; // reported once by BeginCode; nothing is cut rather than cut wrongly
    if (IsAreaPathType() && !StepOverUsable())
        return; // reported once by BeginCode: an area without a step over has no passes
    objectName = object.Name();
    // Holes are points and circles wherever they stand, so drilling looks into every group.
    const bool drilling = params.pathType == CNCPathDrill;
    GObject* target = GCNCSetObjectToCut(*this, list, object, drilling);
    if (!target)
        return;
    if (params.pathType == CNCPathCenter && GCNCSetCutAlongStrokes(*this, list, *target))
        return;
    if (drilling) {
        for (const GeoBer& circle : DrillCircles(*target)) {
            if (GeoAbortRequested())
                break;
            MachineObjectRegion(list, object, circle);
        }
        return;
    }
    MachineObjectRegion(list, object, MachiningRegion(*target));
}

std::vector<GeoBer> GCNCMill::DrillCircles(GObject& object) const {
    std::vector<GeoBer> circles;
    const double toolRadius = 0.5 * params.roughTool.dia;
    if (const auto* point = GObjectAs<GPoint>(&object)) {
        if (CNCIsDefined(params.roughTool.dia) && toolRadius > Fine())
            circles.emplace_back(GeoSegMakeCircle(point->GetPoint(), toolRadius));
        return circles;
    }
    const GeoBer region = MachiningRegion(object);
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        for (const GeoSeg& piece : loop.ExplodeOneLevel()) {
            if (!GeoBerIsFullCircle(GeoBer(piece)))
                continue;
            // An end mill cuts the hole as drawn; a drill makes its own diameter.
            const double radius = params.roughTool.type == CNCToolEndMill ? piece.Radius() : toolRadius;
            if (CNCIsDefined(radius) && radius > Fine())
                circles.emplace_back(GeoSegMakeCircle(piece.Center(), radius));
        }
    }
    return circles;
}

void GCNCMill::MachineObjectRegion(GCNCCode& list, GObject& object, const GeoBer& region) {
    if (region.segments.empty() || !region.segments.front().IsValid())
        return;
    const bool closed = GeoBerAllSegmentsClosed(region);
    if (const std::optional<std::string> refusal = GeometryRefusal(region, closed)) {
        ReportGeometry(list, object, *refusal);
        return;
    }
    ObjectMark before = MarkObjectStart(list);
    GCNCRun().emitter.workTexts[1] = object.Name();
    feedStartZ = params.mstart - std::fabs(params.rough.start);
    SetTabTops(Negative(params.rough.depth), region);
    if (closed && params.pathType <= CNCPathOutside) {
        MachineContour(list, region);
    } else if (params.pathType == CNCPathPocketParallel || params.pathType == CNCPathPocketAxis) {
        for (const GeoBer& area : GeoBerSplitIntoRegions(region).regions) {
            if (GeoAbortRequested())
                break;
            MachineArea(list, area);
        }
    } else {
        MachineArea(list, region);
    }
    MachineOffset(list, region);
    GCNCCodeEmitProcessesOff(list);
    RetractToRetractHeight(list);
    // Inside a loop narrower than the tool the offset region is empty, and nothing was cut.
    const bool inside = params.pathType == CNCPathInside || params.pathType == CNCPathPocketParallel ||
                        params.pathType == CNCPathPocketAxis;
    // Such an object is refused as any other: nothing of it stays in the program.
    if (inside && !GCNCCodeCutsAfter(list, before.code.lastLine)) {
        TakeBackObject(list, before);
        ReportGeometry(list, object, gTextErrorCncToolLarger.Text());
    }
}

GeoBer GCNCMill::ContourPaths(const GeoBer& region, CNCPassKind kind, double& offset) const {
    double largest = 0.0;
    offset = 0.0;
    GeoBer paths;
    switch (params.pathType) {
    case CNCPathCenter:
        paths = region;
        break;
    case CNCPathRight:
    case CNCPathOutside:
        offset = ToolOffset(kind, true, largest);
        paths = GCNCOffsetRegionForTool(region, true, offset, largest);
        break;
    case CNCPathLeft:
    case CNCPathInside:
        offset = ToolOffset(kind, false, largest);
        paths = GCNCOffsetRegionForTool(region, false, offset, largest);
        break;
    default:
        return GeoBer();
    }
    if (IsReversed(kind))
        paths = paths.ReversedCopy();
    return paths;
}

void GCNCMill::MachineContour(GCNCCode& list, const GeoBer& region) {
    const auto pathsFor = [&](CNCPassKind kind, double& offset) {
        return ContourPaths(region, kind, offset);
    };
    const double start = params.rough.start;
    const double depth = params.rough.depth;
    if (params.roughOn) {
        SelectRoughTool(list);
        double offset = 0.0;
        const GeoBer paths = pathsFor(CNCPassKind::Rough, offset);
        double roughDepth = Negative(depth);
        if (params.finishOn && params.gapOn && params.gapz > 0.0)
            roughDepth += params.gapz;
        CutContourLoops(list, region, paths, CNCPassKind::Rough, start, params.rough.stepz, roughDepth,
                        offset);
    }
    if (params.finishOn) {
        SelectFinishTool(list);
        double offset = 0.0;
        const GeoBer paths = pathsFor(CNCPassKind::Finish, offset);
        CutContourLoops(list, region, paths, CNCPassKind::Finish, start, params.finish.stepz, depth, offset);
    }
}

void GCNCMill::CutContourLoops(GCNCCode& list, const GeoBer& region, const GeoBer& paths, CNCPassKind kind,
                               double start, double step, double depth, double offset) {
    for (size_t index = paths.segments.size(); index-- > 0;) {
        if (GeoAbortRequested())
            break;
        GeoSeg loop = paths.segments[index];
        if (!loop.IsValid())
            continue;
        if (std::unique_ptr<GCNCLead> lead = BuildLoopLead(region, paths, index, kind, offset, loop)) {
            CutContourLevelsAlongLead(list, region, loop, *lead, kind, start, step, depth, offset);
            continue;
        }
        if (params.entryMode == 4) {
            CutContourRamped(list, loop, kind, start, step, depth, offset);
            continue;
        }
        PlaceEntryStart(loop, kind);
        CutContourLevels(list, loop, kind, start, step, depth, offset);
    }
}

void GCNCMill::CutContourLevels(GCNCCode& list, const GeoSeg& loop, CNCPassKind kind, double start,
                                double step, double depth, double offset) {
    const double top = Negative(start);
    feedStartZ = top + params.mstart;
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (double z : GCNCMillLevels(start, step, depth)) {
        currentLevel = z;
        const GeoSeg atLevel = loop.TranslatedCopy({0, 0, z});
        const GeoSeg entry = BuildEntrySegment(atLevel, kind, -1.0);
        const GeoVec3 toolAt = CurrentToolPosition();
        if (entry.IsValid()) {
            RapidTo(list, toolAt, entry.StartPoint());
            EmitPath(list, entry, motion);
        } else {
            RapidTo(list, toolAt, atLevel.StartPoint());
        }
        CollectPathTabs(loop, offset);
        EmitPathWithTabs(list, atLevel, loop, kind, pathTabs);
        feedStartZ = z + params.mstart;
    }
    RetractToRetractHeight(list);
}

void GCNCMill::CutContourRamped(GCNCCode& list, const GeoSeg& loop, CNCPassKind kind, double start,
                                double step, double depth, double offset) {
    const double top = Negative(start);
    const double bottom = Negative(depth);
    if (top <= bottom + Fine())
        return;
    // Each loop starts its descent above the level it cuts, never at the depth of the loop
    // before it.
    feedStartZ = top + params.mstart;
    const double length = loop.Length();
    double drop = UsableStep(step);
    if (drop == 0.0)
        drop = bottom - top;
    drop = std::max(drop, -std::tan(EntryAngle() * std::numbers::pi / 180.0) * length);
    if (drop > -Fine())
        return;
    const GeoVec3 s = loop.StartPoint();
    RapidTo(list, CurrentToolPosition(), {s.x, s.y, feedStartZ});
    // Each level: a ramp along the path from the height before down to the level, then the whole
    // loop at the level from where the ramp ended, so that every level is cut all the way round
    // and the next ramp continues along the path from there.
    GeoSeg path = loop;
    double from = feedStartZ;
    for (double level = top + drop; !GeoAbortRequested(); level += drop) {
        const double z = level < bottom + gTolerance ? bottom : level;
        currentLevel = z;
        const double rampLength =
            std::min(LengthAtNearCorner(path, RampLength(from - z), gChordTolerance), length);
        const GeoSeg ramp = GCNCRampByLength(GCNCSubByLength(path, 0.0, rampLength), from, z);
        CollectPathTabs(loop, offset);
        EmitPathWithTabs(list, ramp, loop, kind, pathTabs);
        if (rampLength < length - Fine())
            path.SetClosedStart(ramp.EndPoint() - GeoVec3{0, 0, ramp.EndPoint().z - s.z});
        const GeoSeg lap = path.TranslatedCopy({0, 0, z - s.z});
        CollectPathTabs(loop, offset);
        EmitPathWithTabs(list, lap, loop, kind, pathTabs);
        feedStartZ = z + params.mstart;
        if (z <= bottom)
            break;
        from = z;
    }
    RetractToRetractHeight(list);
}

// ---- Entry moves --------------------------------------------------------------------------------

void GCNCMill::PlaceEntryStart(GeoSeg& loop, CNCPassKind kind) const {
    if (params.entryMode != 2 || !IsClosedLoop(loop))
        return;
    // Start where a helix beside the loop has room: at the point nearest the start of the loop
    // offset to the helix's side.
    const double distance = 1.1 * HelixRadius(kind) * (HelixOnRight(kind) ? -1.0 : 1.0);
    const GeoBer beside = GeoSegOffsetLoop(loop, gUnitZ, GeoCornerMode::Round, distance).region;
    if (beside.Count() == 1 && beside.segments.front().IsValid() && beside.segments.front().IsClosed())
        loop.SetClosedStart(loop.NearestPoint(beside.segments.front().StartPoint()));
}

GeoSeg GCNCMill::BuildEntrySegment(const GeoSeg& path, CNCPassKind kind, double leadLength) {
    if (!path.IsValid())
        return GeoSeg();
    const GeoVec3 s = path.StartPoint();
    double z = params.mstart + feedStartZ;
    if (z > Fine())
        z = params.mstart;
    if (z < s.z + Fine())
        return GeoSeg();
    switch (params.entryMode) {
    case 2: {
        double radius = HelixRadius(kind);
        if (path.IsCircle())
            radius = std::min(radius, path.Radius());
        GeoVec3 tangent = path.StartTangent();
        tangent.z = 0.0;
        const double norm = std::hypot(tangent.x, tangent.y);
        if (norm < Fine() || radius < Fine())
            break;
        tangent = tangent * (1.0 / norm);
        const bool right = HelixOnRight(kind);
        const GeoVec3 side = right ? GeoVec3{tangent.y, -tangent.x, 0} : GeoVec3{-tangent.y, tangent.x, 0};
        const GeoVec3 axisPoint = s + side * radius;
        const GeoVec3 axis = right ? GeoVec3{0, 0, -1} : GeoVec3{0, 0, 1};
        const double perTurn = HelixDepthPerTurn(radius);
        // Of the two senses the kernel offers, the helix that ends at s arriving along the
        // path and starts at the entry height.
        GeoSeg helix;
        for (double pitch : {perTurn, -perTurn}) {
            for (double rise : {z - s.z, s.z - z}) {
                GeoSeg candidate = GeoSegMakeHelix(axisPoint, axis, s, pitch, rise);
                if (candidate.IsValid() && std::fabs(candidate.StartPoint().z - z) < 1e-6 &&
                    GeoVec3Distance(candidate.EndPoint(), s) < 1e-6 &&
                    GeoVec3Dot(candidate.EndTangent(), tangent) > 0.0) {
                    helix = std::move(candidate);
                    break;
                }
            }
            if (helix.IsValid())
                break;
        }
        if (!helix.IsValid())
            break;
        // A level half circle from the axis onto the helix: the helix's own tangent climbs, and
        // an arc along it would tilt out of the horizontal plane.
        GeoVec3 along = helix.StartTangent();
        along.z = 0.0;
        const GeoSeg arc = GCNCHalfCircleTo({axisPoint.x, axisPoint.y, z}, helix.StartPoint(), along * -1.0);
        if (!arc.IsValid() || arc.Length() < Fine())
            return helix;
        return GeoSegJoin2(arc, helix);
    }
    case 4:
    case 8: {
        double stroke = params.length;
        if (params.entryMode == 4) {
            const double ramp = RampLength(z - s.z);
            if (leadLength < 0.0)
                return GCNCRampAlongPath(path, ramp, z, s.z);
            // Behind a lead-in the ramp swings over half of the shorter of the ramp and the
            // lead-in. That stroke belongs to this entry: the operation keeps its own length.
            stroke = 0.5 * std::min(ramp, leadLength);
        }
        double length = 0.0;
        double drop = 0.0;
        StrokeDepth(kind, stroke, length, drop);
        const bool closed = IsClosedLoop(path);
        const double pathLength = path.Length();
        if (closed && pathLength < length)
            return GCNCRampAlongPath(path, length, z, s.z);
        GeoSeg piece;
        if (closed) {
            piece = GCNCSubByLength(path, pathLength - length, pathLength);
        } else {
            piece = GCNCSubByLength(path, 0.0, std::min(length, pathLength));
            piece.Reverse();
        }
        return GCNCSwingAlongPath(piece, drop, z, s.z);
    }
    default:
        break;
    }
    return GeoSegMakeLine({s.x, s.y, z}, s);
}

// ---- Tabs -------------------------------------------------------------------------------------

void GCNCMill::EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg&, CNCPassKind kind,
                                GList& tabs) {
    if (!path.IsValid())
        return;
    const CNCMotionKind motion = CNCMotionOf(kind);
    const double radius = 0.5 * ToolDiameter(kind);
    for (const CNCPathStretch& stretch : GCNCSplitPathAtTabs(path, tabs, ToolDiameter(kind))) {
        const auto* tab = dynamic_cast<const GCNCMillTab*>(stretch.tab);
        if (!tab) {
            EmitPath(list, stretch.piece, motion);
            continue;
        }
        const GeoSeg& piece = stretch.piece;
        const double length = piece.Length();
        const double zMid = piece.PointAt(0.5 * (piece.t0 + piece.t1)).z;
        const double top = std::min(tab->topZ, params.mstart);
        if (top - zMid <= 0.0 || length < Fine()) {
            EmitPath(list, piece, motion);
            continue;
        }
        const GeoVec3 a = piece.StartPoint();
        const GeoVec3 b = piece.EndPoint();
        if (GCNCMillTabIsTriangular(*tab) && length > 2.0 * radius + Fine()) {
            // The tool's edge follows the tab's slope: up over the flank, across, down again.
            const double flank = 0.5 * (length - 2.0 * radius);
            EmitPath(list, GeoSegMakeRamp(GCNCSubByLength(piece, 0.0, flank), a.z, top), motion);
            EmitPath(list, GeoSegMakeRamp(GCNCSubByLength(piece, flank, length - flank), top, top), motion);
            EmitPath(list, GeoSegMakeRamp(GCNCSubByLength(piece, length - flank, length), top, b.z), motion);
        } else {
            const GeoSeg crest = piece.TranslatedCopy({0, 0, top - a.z});
            EmitPath(list, GeoSegMakeLine(a, crest.StartPoint()), motion);
            EmitPath(list, crest, motion);
            EmitPath(list, GeoSegMakeLine(crest.EndPoint(), b), motion);
        }
    }
}

// ---- Preview ------------------------------------------------------------------------------------

void GCNCMill::ToolContourPreview(GDevice& device) {
    if (!gProgramOptions.preview)
        return;
    toolOffsetCache.Update(*this);
    double top = params.rough.start;
    if (params.edgeType == 1)
        top += params.edge.chamz;
    else if (params.edgeType == 2)
        top += params.edge.radius;
    toolOffsetCache.Draw(device, params.roughOn || params.finishOn, params.edgeType != 0, top,
                         params.rough.depth, params.rough.start);
}

void GCNCMill::Regenerate(GModelContainer* container) {
    toolOffsetCache.Reset();
    GCNCSet::Regenerate(container);
}

namespace {

// Four polylines of 11, 5, 8 and 3 points: the shank with the cutting edge, and three flutes.
constexpr std::array<GeoVec3, 27> kMillMarker = {{
    {0, 0, 0},       {0.29, 0.63, 0}, {0.57, 1.08, 0}, {0.76, 1.38, 0}, {0.95, 1.82, 0},  {1, 2.3, 0},
    {1, 6, 0},       {-1, 6, 0},      {-1, 3.25, 0},   {-0.9, 2.42, 0}, {-0.45, 1.25, 0}, {-1, 0, 0},
    {-0.75, 0.7, 0}, {0.42, 2.83, 0}, {0.5, 3.5, 0},   {0.5, 4.13, 0},  {-0.75, 0, 0},    {-0.46, 0.76, 0},
    {0.63, 2.75, 0}, {0.75, 3.5, 0},  {0.5, 4.13, 0},  {0, 4.27, 0},    {-0.63, 4, 0},    {-1, 3.25, 0},
    {0.64, 1.19, 0}, {1, 0, 0},       {-1, 0, 0},
}};
constexpr std::array<int, 4> kMillMarkerRuns = {11, 5, 8, 3};

} // namespace

void GCNCDrawMillMarker(GDevice& device, const GeoAxes& frame, double size) {
    std::array<GeoVec3, kMillMarker.size()> placed;
    for (size_t i = 0; i < kMillMarker.size(); ++i)
        placed[i] = GeoVec3ToGlobal(kMillMarker[i] * size, frame);
    int first = 0;
    for (const int count : kMillMarkerRuns) {
        device.DrawPolyline(count, placed.data() + first);
        first += count;
    }
}

void GCNCMill::DrawMarker(GDevice& device) {
    if (!GeoVec3IsValid(position))
        return;
    device.SwapPen(GetEffectivePen());
    scale = 0.7 * device.GetMarkUnit();
    // The marker stands upright whatever its direction.
    GCNCDrawMillMarker(device, GeoAxesInitAt(position), scale);
}

void GCNCMill::Draw(GDevice& device) {
    ToolContourPreview(device);
    if (!HasDisplay(GDF_OUTPUT) || gProgramOptions.print_CAM)
        DrawMarker(device);
    GCNCSet::Draw(device);
}

void GCNCMill::Output(GDevice& device) {
    if (gProgramOptions.print_CAM) {
        ToolContourPreview(device);
        DrawMarker(device);
    }
    GCNCSet::Output(device);
}

void GCNCMill::Notify(const GNotification& notification) {
    if (notification.code == GNotifyCode::NOTIFY_PREVIEW_PATHS && IsDisplayed()) {
        toolOffsetCache.valid = false;
        toolOffsetCache.EnableAndUpdate(*this);
    }
    GCNCSet::Notify(notification);
    if (notification.code == GNotifyCode::NOTIFY_RESET_CUT_PARAMS) {
        if (const GCNCKernova* model = GKernovaAsCNC(GObjectKernova(this)))
            params.ApplyCuttingData(model->Material());
    }
}
