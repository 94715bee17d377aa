// The line emission of machining sets: spindle texts cut into lines, processes, relays, warning
// and error lines, section comments and tool changes under their configuration switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc/GCNCCodeEmit.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cncconfig/CodeListScope.h"

namespace {

using Texts = std::vector<std::string>;

// Runs the line emission against an empty program and compares the texts of the objects it leaves
// there. A test sets switches and command texts in gCNCConfig, puts what the machine is taken to
// be doing into GCNCRun().emitter, calls the emit functions, and reads the child list back through
// Emitted(). That emitter state carries over from call to call, so the order of calls within a
// test decides which lines appear. The tool position also outlives a single call, so it is reset
// before and after each test.
class CodeEmission : public ::testing::Test {
protected:
    CodeEmission() {
        gCNCConfig.comment_begin = "(";
        gCNCConfig.comment_end = ")";
        GCNCResetToolPosition();
        // The base plane owns the set; the fixture keeps only a borrowed pointer, valid as long as
        // the modeler lives.
        set = static_cast<TestCNCSet*>(
            modeler.BasePlane()->InsertOwnedAfter(std::make_unique<TestCNCSet>("s")));
        set->program = &program;
    }
    ~CodeEmission() override { GCNCResetToolPosition(); }

    // The texts of the command lines, "<move>" for a move, "<tool>" prefixed for tool lines,
    // "<error>" prefixed for flagged lines.
    std::vector<std::string> Emitted() const {
        std::vector<std::string> lines;
        for (GObject* child = program.FirstChild(); child; child = child->Next()) {
            // Tool and error lines are tried before the plain command, so one that also passes as
            // a command still gets its prefix. An object matching none of the four classes is
            // skipped.
            if (auto* tool = GObjectAs<GCNCCodeTool>(child))
                lines.push_back("<tool>" + tool->Text());
            else if (auto* error = GObjectAs<GCNCCodeError>(child))
                lines.push_back("<error>" + error->Text());
            else if (auto* command = GObjectAs<GCNCCodeCommand>(child))
                lines.push_back(command->Text());
            else if (GObjectAs<GCNCCodeSeg>(child))
                lines.push_back("<move>");
        }
        return lines;
    }

    // Declared first, so it is constructed before the modeler and the program and destroyed after
    // them.
    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
    TestCNCSet* set = nullptr;
};

} // namespace

TEST_F(CodeEmission, SpindleTextIsCutIntoLinesAtTheLineEnd) {
    struct Case {
        const char* why;
        const char* command;
        Texts lines;
    };
    const Case cases[] = {
        {"two line ends: three lines", "M03\nG04 P1\nM08", {"M03", "G04 P1", "M08"}},
        {"a line end at the end: an empty last line", "M03\n", {"M03", ""}},
        {"no line end: one line", "M03", {"M03"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        program.Restart();
        // Each row asks for 5000 again. A remembered 5000 would count as no change and emit
        // nothing, so the speed goes back to 0 first.
        GCNCRun().emitter.spindleSpeed = 0.0;
        gCNCConfig.cmd_spin_on = row.command;
        GCNCCodeEmitSpindleSpeed(program, 5000.0);
        EXPECT_EQ(Emitted(), row.lines);
    }
}

TEST_F(CodeEmission, SpindleSpeedWithinOneRevolutionIsNoChange) {
    GCNCCodeEmitSpindleSpeed(program, 5000.0);
    EXPECT_EQ(GCNCCodeEmitSpindleSpeed(program, 5000.5), nullptr);
    // The refused 5000.5 was not remembered: 5001 is measured against 5000, a difference of 1.
    // Against 5000.5 it would be 0.5, which the line above shows to be no change.
    EXPECT_NE(GCNCCodeEmitSpindleSpeed(program, 5001.0), nullptr);
    EXPECT_DOUBLE_EQ(GCNCRun().emitter.spindleSpeed, 5001.0);
    GCNCCodeEmitSpindleStop(program);
    EXPECT_EQ(GCNCCodeEmitSpindleStop(program), nullptr) << "a stopped spindle is not stopped again";
}

TEST_F(CodeEmission, ProcessesSwitchOnlyOnChange) {
    gCNCConfig.process1 = true;
    gCNCConfig.process2 = false;
    GCNCCodeEmitProcessState(1, program, true);
    EXPECT_EQ(GCNCCodeEmitProcessState(1, program, true), nullptr);
    GCNCCodeEmitProcessState(2, program, true); // not in use: an empty line
    EXPECT_EQ(GCNCCodeEmitProcessState(3, program, true), nullptr);
    EXPECT_EQ(Emitted(), (Texts{"M07", ""}));

    program.Restart();
    gCNCConfig.process2 = true;
    // Both processes are marked as running directly, without emitting their on lines, so the list
    // holds only what switching off adds.
    GCNCRun().emitter.process1On = GCNCRun().emitter.process2On = true;
    GCNCCodeEmitProcessesOff(program);
    EXPECT_EQ(Emitted(), (Texts{"M09"})) << "equal off texts: one line";
    EXPECT_FALSE(GCNCRun().emitter.process1On || GCNCRun().emitter.process2On);
}

TEST_F(CodeEmission, WarningsAndErrorsStandAtTheTopNewestFirst) {
    GCNCCodeAddCommand(program, "G90");
    GCNCCodeAddWarning(program, "s", "first");
    GCNCCodeAddError(program, "s", "second");
    // G90 was added first yet ends up last. The warning carries the "<error>" prefix too, because
    // it is also a GCNCCodeError.
    EXPECT_EQ(Emitted(), (Texts{"<error>(  ERROR:  s: second)", "<error>(WARNING:  s: first)", "G90"}));
    EXPECT_EQ(program.Messages().size(), 2u);
}

TEST_F(CodeEmission, SectionCommentNamesSetObjectAndToolOnce) {
    GCNCRun().emitter.workTexts = {"Mill", "Part", "rough"};
    GCNCCodeMarkSection(program);
    GCNCCodeMarkSection(program);
    // The empty object name drops out together with its dot, giving "Mill.finish" and not
    // "Mill..finish".
    GCNCRun().emitter.workTexts = {"Mill", "", "finish"};
    GCNCCodeMarkSection(program);
    EXPECT_EQ(Emitted(), (Texts{"(--- Mill.Part.rough ---)", "(--- Mill.finish ---)"}));
}

TEST_F(CodeEmission, ToolNumberZeroAlwaysChangesTheTool) {
    GCNCCodeEmitToolChange(*set, program, 0, "", 1.0, 0.0);
    GCNCCodeEmitToolChange(*set, program, 0, "", 1.0, 0.0);
    EXPECT_EQ(Emitted(), (Texts{"<tool>M06 T0", "<tool>M06 T0"}));
}

TEST_F(CodeEmission, WithoutToolChangeOrNameOnlyStopRetractAndSection) {
    gCNCConfig.toolchange = false;
    // The known position allows the retract move, the running spindle calls for M05, and the work
    // texts supply the section comment.
    set->SetCurrentToolPosition({1, 2, -1});
    GCNCRun().emitter.spindleSpeed = 3000.0;
    GCNCRun().emitter.workTexts = {"s", "", ""};
    GCNCCodeEmitToolChange(*set, program, 5, "", 1.0, 0.0);
    EXPECT_EQ(Emitted(), (Texts{"M05", "<move>", "(--- s ---)"}));
    EXPECT_TRUE(program.UsedTools().empty());
    // The number is remembered even though no tool line was written and no used tool was recorded.
    EXPECT_EQ(GCNCRun().emitter.toolNumber, 5);
}

TEST_F(CodeEmission, ToolLineFromTheChangerSlotAndWithG43) {
    gCNCConfig.toolchange_G43 = 2;
    GCNCCodeEmitToolChange(*set, program, 7, "Drill", 1.0, 0.0);
    EXPECT_EQ(Emitted(), (Texts{"<tool>M06 T7 (Drill)", "G43"}));
    EXPECT_EQ(program.UsedTools(), (std::vector<int32_t>{7}));
}

TEST_F(CodeEmission, RelaysOfTheStartAndTheEnd) {
    gCNCConfig.cmd_relays_on[0] = "M64 P0";
    gCNCConfig.cmd_relays_on[2] = "M64 P2";
    gCNCConfig.cmd_relays_off[2] = "M65 P2";
    set->control.startRelays[0] = 1;
    set->control.startRelays[2] = 1;
    set->control.endRelays[2] = 1;
    // True takes startRelays with the on texts, false takes endRelays with the off texts. Relay 0
    // has no end flag, so only relay 2 gets an off line.
    set->EmitRelayCommands(program, true);
    set->EmitRelayCommands(program, false);
    EXPECT_EQ(Emitted(), (Texts{"M64 P0", "M64 P2", "M65 P2"}));
}

TEST_F(CodeEmission, RetractsNeedAKnownPosition) {
    EXPECT_EQ(set->EmitRetract(program), nullptr);
    set->SetCurrentToolPosition({1, 2, -1});
    set->retractZ = 5.0;
    ASSERT_NE(set->RetractToRetractHeight(program), nullptr);
    // X and Y stay at 1 and 2; only Z moves, from -1 to the set's own retractZ. EmitRetract below
    // goes to 100 instead.
    EXPECT_EQ(set->CurrentToolPosition(), GeoVec3(1, 2, 5));
    set->EmitRetract(program);
    EXPECT_EQ(set->CurrentToolPosition(), GeoVec3(1, 2, 100));
    TestCNCSet loose("loose");
    EXPECT_FALSE(GeoVec3IsValid(loose.CurrentToolPosition())) << "a set outside a model knows no position";
}
