// The drilling and carving editors' parameter checks without a platform: which lines a working
// copy gives, in order, and their English texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cnc/CNCBoreParams.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/DrillParameterCheck.h"
#include "dialogs/cnc/ThreadTable.h"

namespace {

using Id = CncDialogStringId;

// Builds complete sets of drilling, threading and engraving values that the checks accept, then
// spoils one or two of them and compares the reported problems with the expected ones. DrilledHole
// and Engraving are the starting points, and ThreadedHole is built on top of DrilledHole. Context
// supplies the surroundings of a drilling check and has to be made after the bore is changed,
// because it derives the recommended core from it. Lines joins the reported texts into one string,
// so a missing, extra or misplaced line fails the comparison.
constexpr int kEnglish = 1;

// The two halves of one drilling job, kept together so that a case can change either and hand both
// to the check.
struct DrillCase {
    CNCMachiningParams params;
    CNCBoreParams bore;
};

// The speed of 3000 lies within the 100 to 24000 of Context, and both feeds are defined, so a tool
// from here gives no line until a test changes it.
CNCToolParams CompleteTool(int32_t type, double dia) {
    CNCToolParams tool;
    tool.type = type;
    tool.dia = dia;
    tool.rev = 3000.0;
    tool.feedxy = 10.0;
    tool.feedz = 2.0;
    return tool;
}

// A hole D 8 drilled 10 deep with a D 8 drill in pecks of 2: nothing to report.
DrillCase DrilledHole() {
    DrillCase c;
    c.params.pathType = CNCPathDrill;
    c.params.roughToolOn = true;
    c.params.roughOn = true;
    c.params.roughTool = CompleteTool(CNCToolDrill, 8.0);
    c.params.roughTool.feedxy = CNCUndefined; // a drill needs none
    // This is the chip-break interval: undefining it gives that line. No XY infeed is set, as a
    // drilled hole needs none.
    c.params.rough.stepz = 2.0;
    c.bore.drill = true;
    // As wide as the drill, which is still accepted; a tool of 9 in this bore is reported.
    c.bore.dc = 8.0;
    c.bore.t3 = 10.0;
    c.bore.rt = 10.0;
    return c;
}

// An M8 x 1.25 thread in a core of 6.8 milled 12 deep, thread to 10.
DrillCase ThreadedHole() {
    DrillCase c = DrilledHole();
    // Replacing the whole tool also brings back a defined XY feed, which DrilledHole had removed.
    c.params.roughTool = CompleteTool(CNCToolEndMill, 6.0);
    c.params.rough.stepxy = 1.0;
    c.params.rough.stepz = 1.0;
    // With drilling off the hole is milled, and the check then asks for the XY infeed set above.
    c.bore.drill = false;
    c.bore.dn = 8.0;
    c.bore.p = 1.25;
    c.bore.dc = 6.8;
    // The thread ends 2 above the bottom of the core; a thread deeper than the core is reported.
    c.bore.t2 = 10.0;
    c.bore.t3 = 12.0;
    c.params.finishToolOn = true;
    c.params.finishOn = true;
    // The thread tool has to fit into the core: 5 goes into 6.8, while 7 is reported.
    c.params.finishTool = CompleteTool(8, 5.0);
    return c;
}

DrillCheckContext Context(const CNCBoreParams& bore) {
    DrillCheckContext context;
    context.common.material = "Aluminium";
    context.common.spindleControl = true;
    context.common.revMin = 100.0;
    context.common.revMax = 24000.0;
    // With a pitch the recommendation comes from dn and p, so a changed dc shows as a deviation.
    // Without one dc is its own recommendation, and the deviation is zero.
    context.recommendedCore = CNCIsDefined(bore.p) ? RecommendedThreadCore(bore.dn, bore.p) : bore.dc;
    return context;
}

// The texts bring their own line breaks, so nothing is put between them; no problems give an empty
// string.
std::string Lines(const std::vector<Id>& problems) {
    std::string text;
    for (const Id id : problems)
        text += AppText(id, kEnglish);
    return text;
}

// Each row makes its values anew through a function, so a change in one row cannot reach the next.
// Where two problems are expected, their order is part of the expectation.
TEST(DrillParameterCheck, CasesGiveTheirLinesInOrder) {
    const struct {
        const char* why;
        std::function<DrillCase()> make;
        std::string lines;
    } cases[] = {
        {"complete drilled hole", DrilledHole, ""},
        {"complete M8 thread", ThreadedHole, ""},
        {"M8 x 1.25 with core 7 deviates",
         [] {
             // dn and p stay at 8 and 1.25, so the recommendation does not move along with the
             // core; 6.8 passed in the row before.
             DrillCase c = ThreadedHole();
             c.bore.dc = 7.0;
             return c;
         },
         "- core diameter deviates significantly from recommendation\n"},
        {"drill without chip-break interval",
         [] {
             DrillCase c = DrilledHole();
             c.params.rough.stepz = CNCUndefined;
             return c;
         },
         "- chipbreak interval is not defined\n"},
        {"milled with XY infeed 0 and drilling off",
         [] {
             DrillCase c = DrilledHole();
             c.params.roughTool = CompleteTool(CNCToolEndMill, 6.0);
             // Zero counts as not defined, just like CNCUndefined in other rows.
             c.params.rough.stepxy = 0.0;
             c.bore.drill = false;
             return c;
         },
         "- XY infeed hole cutting is not defined\n"},
        {"milled XY infeed 0 but drilling on asks nothing",
         [] {
             // Differs from the row above in leaving drilling on, which alone makes the missing XY
             // infeed acceptable.
             DrillCase c = DrilledHole();
             c.params.roughTool = CompleteTool(CNCToolEndMill, 6.0);
             c.params.rough.stepxy = 0.0;
             return c;
         },
         ""},
        {"chamfer 2 high on a counterbore from 0 to 1",
         [] {
             DrillCase c = DrilledHole();
             c.bore.sink = true;
             c.bore.ds = 12.0;
             // The counterbore is 1 - 0 = 1 high, less than the chamfer's 2.
             c.bore.t0 = 0.0;
             c.bore.t1 = 1.0;
             c.params.edgeToolOn = true;
             c.params.edgeType = 1;
             c.params.edgeTool = CompleteTool(5, 10.0);
             c.params.edge.chamz = 2.0;
             return c;
         },
         "- chamfer depth is greater than milling depth\n"},
        {"without counterbore the thread depth counts for the chamfer",
         [] {
             DrillCase c = ThreadedHole();
             // Equal depths leave no counterbore, so the chamfer's 2 is measured against the
             // thread depth of 10 and passes.
             c.bore.t0 = 0.0;
             c.bore.t1 = 0.0;
             c.params.edgeToolOn = true;
             c.params.edgeType = 1;
             c.params.edgeTool = CompleteTool(5, 10.0);
             c.params.edge.chamz = 2.0;
             return c;
         },
         ""},
        {"tool wider than the bore, undefined core depth",
         [] {
             DrillCase c = DrilledHole();
             // The drill of 9 is wider than the bore of 8. The undefined depth adds its own line
             // and does not stop the check at the first problem.
             c.params.roughTool.dia = 9.0;
             c.bore.t3 = CNCUndefined;
             return c;
         },
         "- diameter of tool is bigger than diameter of bore\n- depth of core is not defined\n"},
        {"milling cutter with a step over its diameter",
         [] {
             DrillCase c = ThreadedHole();
             // Thread cutting is switched off so that the step of 7 over the cutter's 6 is the one
             // thing left to report.
             c.params.finishOn = false;
             c.params.finishToolOn = false;
             c.params.rough.stepxy = 7.0;
             return c;
         },
         "- XY infeed is bigger than the milling cutter diameter\n"},
        {"thread deeper than the core and a thread tool too thick",
         [] {
             DrillCase c = ThreadedHole();
             // 14 exceeds the core's 12, and the tool of 7 exceeds its 6.8; the tool's line comes
             // first although the depth is changed first here.
             c.bore.t2 = 14.0;
             c.params.finishTool.dia = 7.0;
             return c;
         },
         "- thread cutting tool is thicker than core diameter\n"
         "- depth of thread is greater than depth of core\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const DrillCase values = c.make();
        // The context is made from the same changed bore that is checked.
        EXPECT_EQ(Lines(DrillParameterProblems(values.params, values.bore, Context(values.bore))), c.lines);
    }
}

// The drilling page hides its tool's XY feed while a hole is drilled in pecks: a feed it does not
// show is not asked for.
TEST(DrillParameterCheck, AnXyFeedThePageHidesIsNotAskedFor) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        DrillCase c = DrilledHole();
        // A drill is accepted without an XY feed anyway, so it takes an end mill to show the
        // effect of coreFeedXyShown.
        c.params.roughTool = CompleteTool(CNCToolEndMill, 6.0);
        c.params.roughTool.feedxy = CNCUndefined;
        DrillCheckContext context = Context(c.bore);
        context.coreFeedXyShown = shown;
        EXPECT_EQ(Lines(DrillParameterProblems(c.params, c.bore, context)),
                  shown ? "- roughing feed XY is not defined\n" : "");
    }
}

// The German line of a step over the cutter speaks of its diameter, as the English one does, and
// ends with its line break.
TEST(DrillParameterCheck, AStepOverTheCutterSaysDiameterInGermanToo) {
    DrillCase c = ThreadedHole();
    c.params.finishOn = false;
    c.params.finishToolOn = false;
    c.params.rough.stepxy = 7.0;
    const std::vector<Id> problems = DrillParameterProblems(c.params, c.bore, Context(c.bore));
    // Stops the test unless there is exactly this problem, as problems[0] must not be read from an
    // empty list.
    ASSERT_EQ(problems, std::vector<Id>{Id::CheckStepOverDiameter});
    EXPECT_EQ(AppText(problems[0], 0),
              "- die Zustellung XY beim Bohrfräsen ist größer als der Fräserdurchmesser\n");
}

TEST(DrillParameterCheck, MaterialAndSpindleRangeComeFirstAndPerTool) {
    DrillCase c = ThreadedHole();
    // Above the limit of 24000 for the thread tool alone; the roughing tool keeps 3000 and must
    // give no line.
    c.params.finishTool.rev = 30000.0;
    DrillCheckContext context = Context(c.bore);
    // This text stands for no chosen material and is reported, although the string is not empty.
    context.common.material = "- ? -";
    EXPECT_EQ(DrillParameterProblems(c.params, c.bore, context),
              (std::vector<Id>{Id::CheckMaterial, Id::CheckThreadRevsRange}));
}

// An engraving with a bottom pocket D 6 and a V tool D 10: nothing to report.
CNCMachiningParams Engraving(int pathType) {
    CNCMachiningParams params;
    params.pathType = pathType;
    params.roughToolOn = true;
    params.roughOn = true;
    params.roughTool = CompleteTool(CNCToolEndMill, 6.0);
    // Within both limits for a D 6 cutter, 6 for the axis-parallel and 3 for the contour-parallel
    // pattern, so either path type starts without problems.
    params.rough.stepxy = 2.0;
    params.rough.depth = 2.0;
    params.rough.stepz = 1.0;
    params.finishToolOn = true;
    params.finishOn = true;
    params.finishTool = CompleteTool(9, 10.0);
    params.finish.stepxy = 1.0;
    params.finish.depth = 2.0;
    params.finish.stepz = 1.0;
    return params;
}

TEST(CarveParameterCheck, BottomInfeedLimitFollowsThePattern) {
    // The cutter is D 6 throughout. Axis-parallel clearing may step by up to the diameter,
    // contour-parallel by up to the radius: 3 is just accepted, while 4 is reported though it
    // would pass in the other pattern. An infeed of 0 gives the not-defined line.
    const struct {
        const char* why;
        int pathType;
        double stepxy;
        std::string lines;
    } cases[] = {
        {"axis-parallel within D", CNCPathPocketAxis, 5.0, ""},
        {"axis-parallel above D", CNCPathPocketAxis, 7.0,
         "- XY infeed bottom pocket is larger than cutter diameter\n"},
        {"contour-parallel within D/2", CNCPathPocketParallel, 3.0, ""},
        {"contour-parallel above D/2", CNCPathPocketParallel, 4.0,
         "- XY infeed bottom pocket is larger than cutter radius\n"},
        {"no infeed", CNCPathPocketParallel, 0.0, "- XY infeed roughing is not defined\n"},
    };
    MillCheckContext context;
    context.material = "Aluminium";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CNCMachiningParams params = Engraving(c.pathType);
        params.rough.stepxy = c.stepxy;
        EXPECT_EQ(Lines(CarveParameterProblems(params, context)), c.lines);
    }
}

TEST(CarveParameterCheck, CarvingAloneAsksItsToolAndInfeeds) {
    CNCMachiningParams params = Engraving(CNCPathPocketParallel);
    params.roughToolOn = false;
    params.roughOn = false;
    // With the infeed still at 2, a D 1 cutter would break the limit of either pattern, so a check
    // that ignored the switches above would add a line.
    params.roughTool.dia = 1.0; // the bottom tool is not checked
    params.finishTool.rev = CNCUndefined;
    params.finish.stepxy = CNCUndefined;
    params.finish.stepz = CNCUndefined;
    MillCheckContext context;
    context.material = "Aluminium";
    // Comparing the whole list also proves that nothing is reported for the bottom pocket.
    EXPECT_EQ(CarveParameterProblems(params, context),
              (std::vector<Id>{Id::CheckCarveRevs, Id::CheckCarveStepXY, Id::CheckCarveStepZ}));
}

} // namespace
