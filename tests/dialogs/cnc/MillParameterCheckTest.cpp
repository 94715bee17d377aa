// The milling editor's parameter check without a platform: which lines a working copy gives, in
// which order, and the warning's exact text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MillParameterCheck.h"

namespace {

using Id = CncDialogStringId;

// A contour outside the part with a complete roughing tool and depths: nothing to report.
CNCMachiningParams CompleteOutsideContour() {
    // Sets what the check asks of an outside contour with roughing, so the list is empty until a
    // test changes something. Each row of kLineCases leans on this: the lines it expects come from
    // its own change alone.
    CNCMachiningParams params;
    params.pathType = CNCPathOutside;
    params.bstep = 10.0;
    params.roughToolOn = true;
    // Diameter 6 sets both step-over limits used below: 3, the radius, in a parallel pocket and 6,
    // the full diameter, in an axis-parallel one.
    params.roughTool.dia = 6.0;
    params.roughTool.rev = 12000.0;
    params.roughTool.feedxy = 10.0;
    params.roughTool.feedz = 5.0;
    params.roughOn = true;
    params.rough.start = 0.0;
    params.rough.depth = 6.0;
    params.rough.stepz = 2.0;
    params.rough.stepxy = 2.0;
    return params;
}

MillCheckContext Context() {
    MillCheckContext context;
    context.material = "Aluminium";
    context.spindleControl = true;
    // The complete tool's 12000 lies inside this range, while the cases with 30000 and 90000 lie
    // above it.
    context.revMin = 100.0;
    context.revMax = 24000.0;
    return context;
}

// The pocket of the warning example: tool D 6 without a speed, XY infeed 4, no material.
CNCMachiningParams PocketWithoutSpeed() {
    CNCMachiningParams params = CompleteOutsideContour();
    params.pathType = CNCPathPocketParallel;
    // While the spindle is controlled, the undefined marker costs two lines, since it is reported
    // as not defined and also as outside 100 to 24000.
    params.roughTool.rev = CNCUndefined;
    params.rough.depth = 5.0;
    params.rough.stepz = 1.0;
    // 4 lies between the radius 3 and the diameter 6, so the same infeed is reported in a parallel
    // pocket and accepted in an axis-parallel one.
    params.rough.stepxy = 4.0;
    return params;
}

TEST(MillParameterCheck, CompleteValuesGiveNoLine) {
    EXPECT_TRUE(MillParameterProblems(CompleteOutsideContour(), Context()).empty());
}

TEST(MillParameterCheck, WarningReadsHeadingThenEachLineInCheckOrder) {
    MillCheckContext context = Context();
    // The check takes this text as no material chosen. The pages show the same text for an
    // undefined number.
    context.material = "- ? -";
    const std::vector<Id> problems = MillParameterProblems(PocketWithoutSpeed(), context);
    // The second argument picks the language, 1 for English and 0 for German. The whole string is
    // compared, so the blank line after the heading, the leading dashes and the final line break
    // count as well.
    EXPECT_EQ(ParameterWarningText(problems, 1),
              "The following Parameters have not yet been set correctly:\n\n"
              "- Material\n"
              "- roughing revs are not defined\n"
              "- roughing revs are out of spindle range\n"
              "- XY infeed roughing is larger than cutter radius\n");
    // The same list of ids is rendered again, so the language affects only the text and not which
    // problems are found or their order.
    EXPECT_EQ(ParameterWarningText(problems, 0),
              "Folgende Parameter sind noch nicht bzw. falsch gesetzt:\n\n"
              "- Werkstoff\n"
              "- die Drehzahl Schruppen ist nicht definiert\n"
              "- die Drehzahl Schruppen liegt außerhalb des Spindelbereichs\n"
              "- die Zustellung XY Schruppen ist größer als der Fräserradius\n");
}

TEST(MillParameterCheck, AxisParallelPocketAllowsAStepOverUpToTheDiameter) {
    MillCheckContext context = Context();
    context.material = "- ? -";
    CNCMachiningParams params = PocketWithoutSpeed();
    params.pathType = CNCPathPocketAxis;
    // An infeed of 4 is within the diameter 6, so the step-over line is gone, while the missing
    // material and the undefined speed still give their three lines.
    EXPECT_EQ(MillParameterProblems(params, context),
              (std::vector<Id>{Id::CheckMaterial, Id::CheckRoughRevs, Id::CheckRoughRevsRange}));
    // 6.5 exceeds the diameter 6. The three earlier lines are still in the list, and the step-over
    // line follows them in check order, so looking at the last entry is enough.
    params.rough.stepxy = 6.5;
    EXPECT_EQ(MillParameterProblems(params, context).back(), Id::CheckRoughStepOverDiameter);
}

TEST(MillParameterCheck, WithoutSpindleControlNoSpeedIsOutOfRange) {
    MillCheckContext context = Context();
    context.material = "- ? -";
    // Switching the control off drops only the range line; a speed that is not defined is still
    // reported.
    context.spindleControl = false;
    EXPECT_EQ(MillParameterProblems(PocketWithoutSpeed(), context),
              (std::vector<Id>{Id::CheckMaterial, Id::CheckRoughRevs, Id::CheckRoughStepOverRadius}));
    CNCMachiningParams fast = CompleteOutsideContour();
    // 90000 is far above revMax, yet with everything else complete the list must be empty, because
    // the range is not consulted without spindle control.
    fast.roughTool.rev = 90000.0;
    context.material = "Aluminium";
    EXPECT_TRUE(MillParameterProblems(fast, context).empty());
}

// A chamfer of the width and depth cut with a V-shaped edge tool of the type and angle.
void ChamferWithVTool(CNCMachiningParams& p, int32_t type, double angle, double width, double depth) {
    p.edgeToolOn = true;
    // The copy brings a complete diameter, speed and feeds, so no other edge tool line appears. It
    // has to come before type and angle are set, or it would overwrite them.
    p.edgeTool = p.roughTool;
    p.edgeTool.type = type;
    p.edgeTool.angle = angle;
    p.edgeType = 1;
    // A chamfer keeps its width in the radius field and its depth in chamz. Equal values make a 45
    // degree face. The angle is the tool's full one, so the flank cuts depth times tan(angle / 2)
    // wide: at depth 1 that is 1.73 for 120 degrees, 1.02 for 91, 1.0 for 90 and 0.58 for 60. More
    // than the chamfer's width is reported, which is why 120 degrees fits a width of 1.8.
    p.edge.radius = width;
    p.edge.chamz = depth;
}

// One change to the complete contour and the one line it must give.
struct LineCase {
    const char* why;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // context is passed too, since some conditions depend on it and not on the parameters.
    void (*change)(CNCMachiningParams&, MillCheckContext&);
    // The complete list in check order, so an extra line fails the row as well; an empty list
    // means that the change must not be reported.
    std::vector<Id> expected;
};

const LineCase kLineCases[] = {
    {"an undefined retreat height is below zero",
     [](CNCMachiningParams& p, MillCheckContext&) { p.bstep = CNCUndefined; },
     {Id::CheckBackstep}},
    {"no roughing diameter; the helix check then compares with the marker too",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.roughTool.dia = CNCUndefined;
         // The undefined tool diameter does not end the check early, so the helix diameter set
         // here is still compared and gives a second line.
         p.diameter = 4.0;
     },
     {Id::CheckRoughDiameter, Id::CheckHelixDiameter}},
    {"a drill needs no feed across, only down",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.roughTool.type = 1;
         p.roughTool.feedxy = CNCUndefined;
     },
     {}},
    {"an end mill without a feed across",
     [](CNCMachiningParams& p, MillCheckContext&) { p.roughTool.feedxy = CNCUndefined; },
     {Id::CheckRoughFeedXY}},
    {"a speed above the range",
     [](CNCMachiningParams& p, MillCheckContext&) { p.roughTool.rev = 30000.0; },
     {Id::CheckRoughRevsRange}},
    {"an edge tool needs its feed whatever its type, but no Z feed",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.edgeToolOn = true;
         p.edgeTool = p.roughTool;
         // The same type that needs no feed across for roughing gets no such exemption as an edge
         // tool.
         p.edgeTool.type = 1;
         p.edgeTool.feedxy = CNCUndefined;
         p.edgeTool.feedz = CNCUndefined;
     },
     {Id::CheckEdgeFeed}},
    {"a chamfer deeper than the milling depth",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.edgeType = 1;
         // Half a millimetre more than the roughing depth of 6.
         p.edge.chamz = 6.5;
     },
     {Id::CheckChamferDepth}},
    {"a chamfer tool without an angle cannot be put on the chamfer's face",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolChamfer, CNCUndefined, 1.0, 1.0); },
     {Id::CheckEdgeToolNoAngle}},
    {"an engraver of angle 0 neither",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolEngraver, 0.0, 1.0, 1.0); },
     {Id::CheckEdgeToolNoAngle}},
    {"a 120 degree flank is shallower than a 45 degree face and would cut below it",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolChamfer, 120.0, 1.0, 1.0); },
     {Id::CheckEdgeToolWiderThanChamfer}},
    {"a 91 degree flank is shallower than a 45 degree face too",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolEngraver, 91.0, 1.0, 1.0); },
     {Id::CheckEdgeToolWiderThanChamfer}},
    {"a 90 degree flank lies along a 45 degree face",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolChamfer, 90.0, 1.0, 1.0); },
     {}},
    {"a 60 degree flank is steeper than a 45 degree face",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolChamfer, 60.0, 1.0, 1.0); },
     {}},
    {"a 120 degree flank fits a chamfer 1.8 wide and 1 deep",
     [](CNCMachiningParams& p, MillCheckContext&) { ChamferWithVTool(p, CNCToolChamfer, 120.0, 1.8, 1.0); },
     {}},
    {"the edge infeed counts only while the edge page shows its field",
     [](CNCMachiningParams& p, MillCheckContext& c) {
         p.edgeType = 2;
         p.edge.radius = 1.0;
         p.edge.stepxy = CNCUndefined;
         // The check knows nothing of the pages, so whether the field is visible has to be handed
         // to it in the context.
         c.edgeInfeedShown = true;
     },
     {Id::CheckEdgeStep}},
    {"an undefined depth and infeed",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.rough.depth = CNCUndefined;
         p.rough.stepz = CNCUndefined;
     },
     {Id::CheckDepth, Id::CheckRoughStepZ}},
    {"a depth typed with a minus sign is as deep as without one",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.rough.start = -0.5;
         p.rough.depth = -6.0;
         p.edgeType = 1;
         // The chamfer of 5 is what tests the sign: compared with -6 as it stands it would count
         // as too deep, compared with the magnitude 6 it fits.
         p.edge.chamz = 5.0;
     },
     {}},
    {"a chamfer deeper than a milling depth typed with a minus sign",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.rough.depth = -6.0;
         p.edgeType = 1;
         // The counterpart of the row above: 6.5 exceeds the magnitude 6, so dropping the sign
         // must not drop the check.
         p.edge.chamz = 6.5;
     },
     {Id::CheckChamferDepth}},
    {"face milling needs no depth",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.pathType = CNCPathFace;
         p.rough.depth = CNCUndefined;
     },
     {}},
    {"finishing without its own tool in a pocket is measured against the roughing tool",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.pathType = CNCPathPocketParallel;
         p.finishOn = true;
         // 3.5 is over the roughing tool's radius 3, while the roughing infeed of 2 stays under
         // it, so only finishing is reported. The Z infeed is set so that its own line stays away.
         p.finish.stepxy = 3.5;
         p.finish.stepz = 1.0;
     },
     {Id::CheckFinishStepOverRadius}},
    {"finishing without a Z infeed",
     [](CNCMachiningParams& p, MillCheckContext&) {
         p.finishOn = true;
         p.finish.stepz = CNCUndefined;
     },
     {Id::CheckFinishStepZ}},
};

TEST(MillParameterCheck, EachConditionGivesItsLine) {
    for (const LineCase& row : kLineCases) {
        SCOPED_TRACE(row.why);
        // Both objects are made anew for each row because a change may write to either, and a
        // leftover would add lines to the next row.
        CNCMachiningParams params = CompleteOutsideContour();
        MillCheckContext context = Context();
        row.change(params, context);
        EXPECT_EQ(MillParameterProblems(params, context), row.expected);
    }
}

} // namespace
