// The milling set's checks before it cuts: the parameter faults that refuse the whole set (it
// writes no motion), the doubts that are only warned about, and the faults of one object's
// geometry, each reported with the object's name.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "cnc/CNCEdgePasses.h"
#include "cnc/CncTexts.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetCommon.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GSegmentChain.h"
#include "model/LocalizedText.h"

constinit const AppString gTextCncInfeedMissing{13606, "Zustellung Z nicht angegeben",
                                                "step down not specified"};

constinit const AppString gTextCncVToolNoAngle{13610, "Fasenwerkzeug ohne Spitzenwinkel",
                                                "chamfer tool without a tip angle"};
constinit const AppString gTextCncVToolWiderThanChamfer{
    13611, "Spitzenwinkel breiter als die Fase, die Flanke schnitte unter die Fasenfläche",
    "tip angle wider than the chamfer, its flank would cut below the chamfer's face"};

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

// Defined and above the fine tolerance: a length or a feed a machine can use.
bool IsPositive(double value) {
    return CNCIsDefined(value) && value > Fine();
}

// A block that names a tool: one was chosen for it, whether or not its number is known.
bool NamesTool(const CNCToolParams& tool) {
    return !tool.name.empty() && tool.name != kCNCNoName;
}

// "T3 Mill6: " for a chosen tool, "Mill6: " for a named tool whose number is not known (its
// record named a tool the table no longer holds); the kind's label for none.
std::string ToolLabel(const CNCToolParams& tool, CNCPassKind kind) {
    if (tool.number < 0)
        return (NamesTool(tool) ? tool.name : std::string(CNCPassLabel(kind))) + ": ";
    return "T" + std::to_string(tool.number) + " " + tool.name + ": ";
}

} // namespace

std::vector<GCNCMill::ToolInUse> GCNCMill::ToolsInUse() const {
    std::vector<ToolInUse> tools;
    // The finishing stage without a tool of its own cuts with the roughing tool, and drilling
    // always does.
    const bool finishingOwnTool = params.finishOn && params.finishToolOn;
    if (params.roughOn || (params.finishOn && !params.finishToolOn) || params.pathType == CNCPathDrill)
        tools.push_back({CNCPassKind::Rough, &params.roughTool, !RoughToolOnlyPlunges()});
    if (finishingOwnTool)
        tools.push_back({CNCPassKind::Finish, &params.finishTool, true});
    if (params.edgeType != 0)
        tools.push_back({CNCPassKind::Edge, &params.edgeTool, true});
    return tools;
}

std::vector<std::string> GCNCMill::ParameterRefusals() const {
    std::vector<std::string> refusals;
    for (const ToolInUse& use : ToolsInUse()) {
        const CNCToolParams& tool = *use.tool;
        const std::string label = ToolLabel(tool, use.kind);
        // A negative number would be written as the word "T-1", which no controller takes. A
        // named tool without a number was read from a record while the tool table did not hold
        // it: it is named, as the warning names a missing tool whose number is known.
        if (tool.number < 0)
            refusals.push_back(label + std::string(NamesTool(tool) ? gTextWarningCncToolUnknown.Text()
                                                                   : gTextErrorCncNoTool.Text()));
        if (!IsPositive(tool.dia))
            refusals.push_back(label + std::string(gTextErrorCncToolDia.Text()));
        // Only the feeds the passes of the tool cut with: a drill that only plunges needs no
        // feed across.
        if ((use.sideways && !GCNCFeedUsable(tool.feedxy)) || !GCNCFeedUsable(tool.feedz))
            refusals.push_back(label + std::string(gTextCncFeedMissing.Text()));
        // Where the program sets the speed, the marker would start the spindle at a clamped speed
        // or not at all; with a manual spindle no speed is written.
        if (gCNCConfig.spindle != 0 && !CNCIsDefined(tool.rev))
            refusals.push_back(label + std::string(gTextErrorCncRevs.Text()));
    }
    if (const std::optional<std::string> refusal = EdgeToolRefusal())
        refusals.push_back(*refusal);
    // Without a depth there are no levels; without a step down the levels would be one pass at
    // the full depth, which the user never asked for.
    if (CutsStageLevels()) {
        if (!ParamsComplete())
            refusals.emplace_back(gTextErrorCncDepth.Text());
        if ((params.roughOn && !CNCIsDefined(params.rough.stepz)) ||
            (params.finishOn && !CNCIsDefined(params.finish.stepz)))
            refusals.emplace_back(gTextCncInfeedMissing.Text());
    }
    GCNCAddTravelHeightRefusals(params.bstep, refusals);
    // The material top is z = 0: a tool that rapids down to a feed start at or below it runs
    // into uncut stock, and so do the rapids between levels.
    if (!(params.mstart > Fine()))
        refusals.emplace_back(gTextErrorCncFeedStart.Text());
    if (IsAreaPathType()) {
        // A step over wider than the tool leaves ridges of material standing between the passes.
        const auto tooWide = [&](double step, CNCPassKind kind) {
            const double diameter = ToolDiameter(kind);
            return CNCIsDefined(step) && IsPositive(diameter) && std::fabs(step) > diameter + Fine();
        };
        const bool floorFinishing = params.finishOn && params.gapOn && params.gapz > Fine();
        if ((params.roughOn && tooWide(params.rough.stepxy, CNCPassKind::Rough)) ||
            (floorFinishing && tooWide(params.finish.stepxy, CNCPassKind::Finish)))
            refusals.emplace_back(gTextErrorCncStepOver.Text());
    }
    return refusals;
}

std::optional<std::string> GCNCMill::EdgeToolRefusal() const {
    const CNCToolParams& tool = params.edgeTool;
    if (params.edgeType != 1 || (tool.type != CNCToolChamfer && tool.type != CNCToolEngraver))
        return std::nullopt;
    const double width = params.edge.radius;
    const double height = params.edge.chamz;
    const std::string label = ToolLabel(tool, CNCPassKind::Edge);
    switch (EdgeVToolFit(CNCIsDefined(tool.angle) ? tool.angle : 0.0, width, height)) {
    case CNCVToolFit::Fits:
        return std::nullopt;
    case CNCVToolFit::NoAngle:
        return label + std::string(gTextCncVToolNoAngle.Text());
    case CNCVToolFit::WiderThanChamfer:
        break;
    }
    char angles[64];
    std::snprintf(angles, sizeof angles, ": %.4g\u00b0 > %.4g\u00b0", tool.angle, EdgeChamferAngleDeg(width, height));
    return label + std::string(gTextCncVToolWiderThanChamfer.Text()) + angles;
}

std::vector<std::string> GCNCMill::ParameterWarnings() const {
    std::vector<std::string> warnings;
    for (const ToolInUse& use : ToolsInUse()) {
        int number = 0;
        std::string name;
        if (use.tool->number >= 0 && !GCNCCodeLookupTool(*use.tool, number, name))
            warnings.push_back(ToolLabel(*use.tool, use.kind) +
                               std::string(gTextWarningCncToolUnknown.Text()));
    }
    // A step down too small to advance gives one pass at the full depth (GCNCMillLevels).
    const auto stepTooSmall = [](const CNCStepParams& stage, double step) {
        if (!CNCIsDefined(stage.depth) || !CNCIsDefined(stage.start))
            return false;
        const double span = std::fabs(stage.depth) - std::fabs(stage.start);
        return span > gTolerance && CNCIsDefined(step) && std::fabs(step) <= gTolerance;
    };
    if (params.pathType != CNCPathFace && params.pathType != CNCPathDrill &&
        ((params.roughOn && stepTooSmall(params.rough, params.rough.stepz)) ||
         (params.finishOn && stepTooSmall(params.rough, params.finish.stepz))))
        warnings.emplace_back(gTextWarningCncStepDown.Text());
    // Face milling cuts from mstart down to the start depth: with a start of 0 it only passes
    // over the material top.
    if (params.pathType == CNCPathFace && params.roughOn && CNCIsDefined(params.rough.start) &&
        std::fabs(params.rough.start) <= Fine() && CNCIsDefined(params.rough.depth) &&
        std::fabs(params.rough.depth) > Fine())
        warnings.emplace_back(gTextWarningCncFaceStart.Text());
    return warnings;
}

std::optional<std::string> GCNCMill::GeometryRefusal(const GeoBer& region, bool closed) const {
    const int32_t type = params.pathType;
    if (!closed && type >= CNCPathInside && type <= CNCPathFace)
        return std::string(gTextErrorCncOpen.Text());
    // An offset or a pocket of a loop that crosses itself has no inside to keep to; a centre path
    // and holes are cut as drawn.
    if (type != CNCPathCenter && type != CNCPathDrill) {
        for (const GeoSeg& loop : region.segments) {
            std::vector<GeoSeg> chain;
            for (const GeoSeg& piece : loop.ExplodeOneLevel())
                // A piece shorter than the tolerance would make its neighbours meet.
                if (piece.IsValid() && piece.Length() > gTolerance)
                    chain.push_back(piece);
            if (GeoSegChainSelfIntersects(chain))
                return std::string(gTextErrorCncCrossing.Text());
        }
    }
    if (type != CNCPathFace) {
        const CNCStepParams& stage = params.roughOn ? params.rough : params.finish;
        if (CNCIsDefined(stage.depth) && std::fabs(stage.depth) <= Fine())
            return std::string(gTextErrorCncDepthZero.Text());
    }
    return std::nullopt;
}

void GCNCMill::ReportGeometry(GCNCCode& list, const GObject& object, std::string_view reason) {
    const std::string text =
        std::string(gTextErrorCncGeometry.Text()) + " \"" + object.Name() + "\": " + std::string(reason);
    GCNCCodeAddError(list, Name(), text);
}
