// The drilling and carving editors' parameter checks.
#include "dialogs/cnc/DrillParameterCheck.h"

#include <cmath>
#include <initializer_list>

#include "cnc/CNCBoreParams.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"

namespace {

// A value is not defined only as the exact marker.
bool Undefined(double value) {
    return value == CNCUndefined;
}

bool OneOf(int type, std::initializer_list<int> types) {
    for (const int t : types) {
        if (t == type)
            return true;
    }
    return false;
}

bool OutOfSpindleRange(double rev, const MillCheckContext& context) {
    // Both ends of the range are allowed, so a speed equal to revMin or revMax passes. Without
    // spindle control no speed is out of range.
    return context.spindleControl && (rev > context.revMax || rev < context.revMin);
}

// The message ids one tool block reports, so that CheckTool can serve the thread, edge, bottom and
// carving tools with their own texts. Callers fill it by position, so a new or moved field means
// changing each of them.
struct ToolLines {
    CncDialogStringId diameter;
    CncDialogStringId revs;
    CncDialogStringId feedXY;
    CncDialogStringId feedZ; // CncDialogStringId{} when the Z feed is not checked
    CncDialogStringId revsRange;
};

// Diameter, speed, feeds and spindle range of one tool block; `plungesOnly` spares the XY feed.
void CheckTool(const CNCToolParams& tool, const ToolLines& lines, bool plungesOnly,
               const MillCheckContext& context, std::vector<CncDialogStringId>& problems) {
    // The tests are independent of each other: one tool can add several lines, and their order
    // here is the order in the warning.
    if (Undefined(tool.dia))
        problems.push_back(lines.diameter);
    if (Undefined(tool.rev))
        problems.push_back(lines.revs);
    if (Undefined(tool.feedxy) && !plungesOnly)
        problems.push_back(lines.feedXY);
    // The value-initialized id switches this test off; the thread and edge blocks pass it, the
    // carving tools pass a real id.
    if (lines.feedZ != CncDialogStringId{} && Undefined(tool.feedz))
        problems.push_back(lines.feedZ);
    if (OutOfSpindleRange(tool.rev, context))
        problems.push_back(lines.revsRange);
}

void CheckMaterialAndRetreat(const CNCMachiningParams& params, const MillCheckContext& context,
                             std::vector<CncDialogStringId>& problems) {
    // An empty name and the no-name constant both mean that no material is chosen.
    if (context.material.empty() || context.material == kCNCNoName)
        problems.push_back(CncDialogStringId::CheckMaterial);
    // A retreat of zero is allowed, and so is a tiny negative from rounding: with a tolerance of
    // 0.001, values down to -0.00001 pass.
    if (params.bstep < -0.01 * context.tolerance)
        problems.push_back(CncDialogStringId::CheckBackstep);
}

} // namespace

std::vector<CncDialogStringId> DrillParameterProblems(const CNCMachiningParams& params,
                                                      const CNCBoreParams& bore,
                                                      const DrillCheckContext& context) {
    using Id = CncDialogStringId;
    const MillCheckContext& common = context.common;
    const double fine = 0.01 * common.tolerance;
    std::vector<CncDialogStringId> problems;
    CheckMaterialAndRetreat(params, common, problems);

    // A reference to the roughing tool, which the thread block and the helix test further down
    // compare against as well.
    const CNCToolParams& core = params.roughTool;
    if (params.roughOn) {
        // An unknown tool type counts as a drill here, so a core tool without a type is asked for
        // chip-break values and not for an XY step. The thread and carving checks leave the
        // unknown type out of their lists.
        const bool drillLike = OneOf(core.type, {CNCToolUnknown, CNCToolDrill, CNCToolTap, CNCToolReamer});
        if (Undefined(core.dia))
            problems.push_back(Id::CheckCoreDiameter);
        // Equality passes: an 8.5 mm drill fits a core diameter of 8.5 mm.
        if (core.dia > bore.dc)
            problems.push_back(Id::CheckToolOverBore);
        if (Undefined(core.rev))
            problems.push_back(Id::CheckRoughRevs);
        // The XY feed is asked for only when the tool moves sideways and the page shows the field;
        // otherwise the user would be told to fill in a value that cannot be seen.
        if (Undefined(core.feedxy) && !drillLike && context.coreFeedXyShown)
            problems.push_back(Id::CheckRoughFeedXY);
        if (Undefined(core.feedz))
            problems.push_back(Id::CheckRoughFeedZ);
        if (OutOfSpindleRange(core.rev, common))
            problems.push_back(Id::CheckRoughRevsRange);
        if (bore.sink) {
            if (Undefined(bore.ds))
                problems.push_back(Id::CheckCounterboreDiameter);
            if (Undefined(bore.t1))
                problems.push_back(Id::CheckCounterboreDepth);
        }
        if (Undefined(bore.t3))
            problems.push_back(Id::CheckCoreDepth);
        if (drillLike) {
            if (Undefined(params.rough.stepz))
                problems.push_back(Id::CheckChipbreakInterval);
            if (Undefined(bore.bs))
                problems.push_back(Id::CheckChipbreakBackstep);
            if (Undefined(bore.rt))
                problems.push_back(Id::CheckRetractInterval);
        } else {
            // A hole drilled in pecks needs no sideways step, so a missing one is excused when
            // bore.drill is set. The upper bound below holds in either case.
            if (params.rough.stepxy < 0.01 && !bore.drill)
                problems.push_back(Id::CheckHoleStepXY);
            // A step wider than the tool would leave material standing between passes; a step
            // equal to the diameter still passes, so a 6 mm cutter may step 6 mm but not 6.1.
            if (params.rough.stepxy > core.dia)
                problems.push_back(Id::CheckStepOverDiameter);
        }
    }

    if (params.finishOn) {
        const CNCToolParams& thread = params.finishTool;
        CheckTool(thread,
                  {Id::CheckThreadDiameter, Id::CheckThreadRevs, Id::CheckThreadFeed, CncDialogStringId{},
                   Id::CheckThreadRevsRange},
                  OneOf(thread.type, {CNCToolDrill, CNCToolTap, CNCToolReamer}), common, problems);
        // These tests set the thread against the core hole, so they need both processes. With the
        // thread alone, neither its depth nor its fit to the core is examined.
        if (params.roughOn) {
            if (core.dia > bore.dc)
                problems.push_back(Id::CheckCoreToolCore);
            if (thread.dia > bore.dc)
                problems.push_back(Id::CheckThreadToolCore);
            // The core may differ from the recommendation by up to 0.2 either way: for 8.5 a bore
            // of 8.6 passes and 8.8 is reported.
            if (std::fabs(context.recommendedCore - bore.dc) > 0.2)
                problems.push_back(Id::CheckCoreDeviates);
            if (Undefined(bore.t2))
                problems.push_back(Id::CheckThreadDepth);
            // The thread may reach exactly as deep as the core hole, but no deeper.
            if (bore.t2 > bore.t3)
                problems.push_back(Id::CheckThreadBelowCore);
        }
    }

    // Any edge type but 0 has its tool checked; the depth tests below tell type 1, measured by
    // chamz, from type 2, measured by radius.
    if (params.edgeType != 0) {
        CheckTool(params.edgeTool,
                  {Id::CheckEdgeDiameter, Id::CheckEdgeRevs, Id::CheckEdgeFeed, CncDialogStringId{},
                   Id::CheckEdgeRevsRange},
                  false, common, problems);
        // The step is asked only where the edge page offers it (several passes).
        if (common.edgeInfeedShown && params.edge.stepxy < 0.01)
            problems.push_back(Id::CheckEdgeStep);
        if (params.roughOn) {
            // The edge lies on the counterbore, or on the thread's start when there is none.
            double depth = std::fabs(bore.t1 - bore.t0);
            // A counterbore depth of practically zero means there is none. With t0 = 0, t1 = 0 and
            // t2 = -12 the depth becomes 12, so a chamfer of 1 fits; with t1 = -3 it stays 3 and a
            // chamfer of 4 is reported.
            if (depth < fine)
                depth = std::fabs(bore.t2 - bore.t0);
            if (params.edgeType == 1 && depth < params.edge.chamz)
                problems.push_back(Id::CheckChamferDepth);
            if (params.edgeType == 2 && depth < params.edge.radius)
                problems.push_back(Id::CheckFilletDepth);
        }
    }

    // A helix exactly as wide as the core tool passes.
    if (params.diameter > core.dia)
        problems.push_back(Id::CheckHelixDiameter);
    return problems;
}

std::vector<CncDialogStringId> CarveParameterProblems(const CNCMachiningParams& params,
                                                      const MillCheckContext& context) {
    using Id = CncDialogStringId;
    std::vector<CncDialogStringId> problems;
    CheckMaterialAndRetreat(params, context, problems);

    // The unknown type is missing from this list, so a carving tool without a type must have an XY
    // feed.
    const auto plungesOnly = [](const CNCToolParams& tool) {
        return OneOf(tool.type, {CNCToolDrill, CNCToolTap, CNCToolReamer});
    };
    // The tool flags roughToolOn and finishToolOn decide whether a tool is checked, while roughOn
    // and finishOn decide below about steps and depths. The two pairs are separate, so a tool can
    // be checked without its infeeds and the other way round.
    if (params.roughToolOn)
        CheckTool(params.roughTool,
                  {Id::CheckBottomDiameter, Id::CheckBottomRevs, Id::CheckBottomFeedXY, Id::CheckBottomFeedZ,
                   Id::CheckBottomRevsRange},
                  plungesOnly(params.roughTool), context, problems);
    if (params.finishToolOn)
        CheckTool(params.finishTool,
                  {Id::CheckCarveDiameter, Id::CheckCarveRevs, Id::CheckCarveFeedXY, Id::CheckCarveFeedZ,
                   Id::CheckCarveRevsRange},
                  plungesOnly(params.finishTool), context, problems);
    if (params.diameter > params.roughTool.dia)
        problems.push_back(Id::CheckHelixDiameter);

    const int type = params.pathType;
    // Only these two patterns have their sideways step checked; for other path types stepxy is not
    // looked at.
    if (type == CNCPathPocketParallel || type == CNCPathPocketAxis) {
        if (params.roughOn) {
            const double step = params.rough.stepxy;
            if (step < 0.01)
                problems.push_back(Id::CheckRoughStepXY);
            // The parallel pattern allows half the diameter and the axis pattern all of it: with a
            // 10 mm cutter a step of 6 is reported for the first and passes for the second.
            if (type == CNCPathPocketParallel && step > 0.5 * params.roughTool.dia)
                problems.push_back(Id::CheckBottomStepOverRadius);
            if (type == CNCPathPocketAxis && step > params.roughTool.dia)
                problems.push_back(Id::CheckBottomStepOverDiameter);
        }
        // The carving step has a lower bound only; it is not compared with the tool's diameter.
        if (params.finishOn && params.finish.stepxy < 0.01)
            problems.push_back(Id::CheckCarveStepXY);
    }
    if (params.roughOn) {
        // A depth below the top counts by its magnitude, whatever its sign.
        if (type != CNCPathFace && (Undefined(params.rough.depth) || std::fabs(params.rough.depth) < 0.01))
            problems.push_back(Id::CheckDepth);
        // Unlike the depth above, the Z step is asked for on a face path too.
        if (params.rough.stepz < 0.01)
            problems.push_back(Id::CheckBottomStepZ);
    }
    // An undefined step and one that is too small share one line, so the user sees it once.
    if (params.finishOn && (Undefined(params.finish.stepz) || params.finish.stepz < 0.01))
        problems.push_back(Id::CheckCarveStepZ);
    return problems;
}
