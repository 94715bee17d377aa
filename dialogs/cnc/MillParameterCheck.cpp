// The milling editor's parameter check.
#include "dialogs/cnc/MillParameterCheck.h"

#include <cmath>
#include <optional>

#include "cnc/CNCEdgePasses.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"

namespace {

// A diameter, speed or feed is undefined only as the exact marker.
bool Undefined(double value) {
    return value == CNCUndefined;
}

// Drills, taps and reamers only plunge: they need no feed across.
bool OnlyPlunges(int type) {
    return type == 1 || type == 7 || type == 12;
}

// The lines of one tool block that is in use.
struct ToolLines {
    CncDialogStringId diameter;
    CncDialogStringId revs;
    CncDialogStringId feedXY;
    std::optional<CncDialogStringId> feedZ; // the edge tool's Z feed is not checked
    CncDialogStringId revsRange;
    bool feedXYForEveryType;
};

void CheckTool(const CNCToolParams& tool, const ToolLines& lines, const MillCheckContext& context,
               std::vector<CncDialogStringId>& problems) {
    if (Undefined(tool.dia))
        problems.push_back(lines.diameter);
    if (Undefined(tool.rev))
        problems.push_back(lines.revs);
    if (Undefined(tool.feedxy) && (lines.feedXYForEveryType || !OnlyPlunges(tool.type)))
        problems.push_back(lines.feedXY);
    if (lines.feedZ && Undefined(tool.feedz))
        problems.push_back(*lines.feedZ);
    if (context.spindleControl && (tool.rev > context.revMax || tool.rev < context.revMin))
        problems.push_back(lines.revsRange);
}

} // namespace

std::vector<CncDialogStringId> MillParameterProblems(const CNCMachiningParams& params,
                                                     const MillCheckContext& context) {
    using Id = CncDialogStringId;
    const double fine = 0.01 * context.tolerance;
    std::vector<CncDialogStringId> problems;

    if (context.material.empty() || context.material == kCNCNoName)
        problems.push_back(Id::CheckMaterial);
    if (params.bstep < -fine)
        problems.push_back(Id::CheckBackstep);

    if (params.roughToolOn)
        CheckTool(params.roughTool,
                  {Id::CheckRoughDiameter, Id::CheckRoughRevs, Id::CheckRoughFeedXY, Id::CheckRoughFeedZ,
                   Id::CheckRoughRevsRange, false},
                  context, problems);
    if (params.finishToolOn)
        CheckTool(params.finishTool,
                  {Id::CheckFinishDiameter, Id::CheckFinishRevs, Id::CheckFinishFeedXY, Id::CheckFinishFeedZ,
                   Id::CheckFinishRevsRange, false},
                  context, problems);
    if (params.edgeToolOn)
        CheckTool(params.edgeTool,
                  {Id::CheckEdgeDiameter, Id::CheckEdgeRevs, Id::CheckEdgeFeed, std::nullopt,
                   Id::CheckEdgeRevsRange, true},
                  context, problems);

    // Whatever the plunge mode and whether roughing is on: a helix wider than the cutter would
    // leave a core standing.
    if (params.diameter > params.roughTool.dia)
        problems.push_back(Id::CheckHelixDiameter);

    const int type = params.pathType;
    if (type >= CNCPathPocketParallel && type <= CNCPathFace) {
        const double roughDia = params.roughTool.dia;
        if (params.roughOn) {
            const double step = params.rough.stepxy;
            if (step < 0.01)
                problems.push_back(Id::CheckRoughStepXY);
            if (type == CNCPathPocketParallel && step > 0.5 * roughDia)
                problems.push_back(Id::CheckRoughStepOverRadius);
            if (type == CNCPathPocketAxis && step > roughDia)
                problems.push_back(Id::CheckRoughStepOverDiameter);
        }
        if (params.finishOn) {
            const double step = params.finish.stepxy;
            if (step < 0.01)
                problems.push_back(Id::CheckFinishStepXY);
            // Finishing without a tool of its own cuts with the roughing tool.
            if (type == CNCPathPocketParallel) {
                if ((params.finishToolOn && step > 0.5 * params.finishTool.dia) ||
                    (!params.finishToolOn && params.roughToolOn && step > 0.5 * roughDia))
                    problems.push_back(Id::CheckFinishStepOverRadius);
            } else if (type == CNCPathPocketAxis && params.finishToolOn) {
                if (step > params.finishTool.dia || (params.roughToolOn && step > roughDia))
                    problems.push_back(Id::CheckFinishStepOverDiameter);
            }
        }
    }

    if (params.edgeType != 0) {
        if (context.edgeInfeedShown && params.edge.stepxy < 0.01)
            problems.push_back(Id::CheckEdgeStep);
        if (params.roughOn) {
            // A depth typed with a minus sign lies as far below the top as without one; an
            // undefined depth leaves no room for any edge.
            const double depth = params.rough.depth;
            const double start = params.rough.start;
            const double millingDepth =
                Undefined(depth) || Undefined(start) ? depth - start : std::fabs(depth) - std::fabs(start);
            if (params.edgeType == 1 && params.edge.chamz > millingDepth + fine)
                problems.push_back(Id::CheckChamferDepth);
            if (params.edgeType == 2 && params.edge.radius > millingDepth + fine)
                problems.push_back(Id::CheckFilletDepth);
        }
        // A V-shaped tool cuts the chamfer's face with its flank: it needs an angle, and one no
        // wider than the chamfer's, or the flank runs below the face.
        const CNCToolParams& tool = params.edgeTool;
        if (params.edgeToolOn && params.edgeType == 1 &&
            (tool.type == CNCToolChamfer || tool.type == CNCToolEngraver)) {
            switch (EdgeVToolFit(Undefined(tool.angle) ? 0.0 : tool.angle, params.edge.radius, params.edge.chamz)) {
            case CNCVToolFit::Fits:
                break;
            case CNCVToolFit::NoAngle:
                problems.push_back(Id::CheckEdgeToolNoAngle);
                break;
            case CNCVToolFit::WiderThanChamfer:
                problems.push_back(Id::CheckEdgeToolWiderThanChamfer);
                break;
            }
        }
    }

    if (params.roughOn) {
        if (type != CNCPathFace && (Undefined(params.rough.depth) || std::fabs(params.rough.depth) < 0.01))
            problems.push_back(Id::CheckDepth);
        if (params.rough.stepz < 0.01)
            problems.push_back(Id::CheckRoughStepZ);
    }
    if (params.finishOn && (Undefined(params.finish.stepz) || params.finish.stepz < 0.01))
        problems.push_back(Id::CheckFinishStepZ);
    return problems;
}

std::string ParameterWarningText(std::span<const CncDialogStringId> problems, int language) {
    std::string text(AppText(CncDialogStringId::CheckHeading, language));
    for (const CncDialogStringId id : problems)
        text += AppText(id, language);
    return text;
}
