// One generation of a program owns its run state: programs of different models generated and
// written in turn, or while another program is simulated, give the bytes each gives alone, and
// generating leaves the machine configuration as it was.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GPlane.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/TestTextStream.h"

namespace {

// Model A: the outside of a 50 x 30 rectangle with tool 3. Model B: a circular pocket of radius 8
// with tool 4 at other feeds, so that the two programs differ in tools, feeds and length.
void BuildModelA(GCNCKernova& model) {
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "outline", CNCPathOutside, 6.0, 2.0);
    AddRectangleEdges(set, 50, 30);
}

void BuildModelB(GCNCKernova& model) {
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "pocket", CNCPathPocketParallel, 3.0, 1.5);
    set.params.roughTool.number = 4;
    set.params.roughTool.name = "Mill4";
    set.params.roughTool.dia = 4.0;
    set.params.roughTool.feedxy = 14.0;
    set.params.roughTool.feedz = 3.0;
    set.params.rough.stepxy = 1.5;
    set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({20, 10, 0}, 8.0), "hole"));
}

std::string Assembled(GCNCKernova& model) {
    std::string text;
    EXPECT_TRUE(model.AssembleProgram(text).has_value());
    return text;
}

// Line numbers on, so that a line counter shared between programs shows.
class GenerationRun : public ::testing::Test {
protected:
    GenerationRun() {
        SetInterpreterProgramTexts();
        gCNCConfig.numbers = true;
        gCNCConfig.num_step = 10;
        GCNCKernova a;
        BuildModelA(a);
        a.GenerateCode();
        aloneA = Assembled(a);
        GCNCKernova b;
        BuildModelB(b);
        b.GenerateCode();
        aloneB = Assembled(b);
    }

    CodeListScope scope;
    std::string aloneA;
    std::string aloneB;
};

} // namespace

TEST_F(GenerationRun, TwoModelsGeneratedInTurnWriteTheBytesOfEachAlone) {
    ASSERT_NE(aloneA, aloneB);
    ASSERT_NE(aloneA.find("N0010 "), std::string::npos) << aloneA;
    GCNCKernova a;
    BuildModelA(a);
    GCNCKernova b;
    BuildModelB(b);
    a.GenerateCode();
    b.GenerateCode();
    EXPECT_EQ(Assembled(a), aloneA);
    EXPECT_EQ(Assembled(b), aloneB);
}

TEST_F(GenerationRun, AGenerationWhileAnotherProgramIsSimulatedWritesTheBytesOfItsOwn) {
    GCNCKernova a;
    BuildModelA(a);
    a.GenerateCode();
    ASSERT_EQ(Assembled(a), aloneA);
    GCNCCode* programA = a.Program();
    ASSERT_NE(programA, nullptr);
    a.SeekLine(a.NextLineId() / 2);
    const CNCEmitterState simulated = programA->SimulationState();
    ASSERT_EQ(simulated.toolRadius, 3.0);

    GCNCKernova b;
    BuildModelB(b);
    b.GenerateCode();
    // The simulation of A goes on between B's generation and B's text.
    a.SeekLine(a.NextLineId() - 1);
    a.SeekLine(a.NextLineId() / 2);
    EXPECT_EQ(Assembled(b), aloneB);

    // A's simulated tool stands where it stood, with its own tool.
    const CNCEmitterState after = programA->SimulationState();
    EXPECT_EQ(after.modalPosition.x, simulated.modalPosition.x);
    EXPECT_EQ(after.modalPosition.y, simulated.modalPosition.y);
    EXPECT_EQ(after.modalPosition.z, simulated.modalPosition.z);
    EXPECT_EQ(after.toolRadius, 3.0);
    // Each program simulates its own tool.
    b.SeekLine(b.NextLineId() - 1);
    EXPECT_EQ(b.Program()->SimulationState().toolRadius, 2.0);
    EXPECT_EQ(programA->SimulationState().toolRadius, 3.0);
}

TEST_F(GenerationRun, GeneratingLeavesTheMachineConfigurationUnchanged) {
    gCNCConfig.line_no = 70;
    gCNCConfig.digits = 2;
    gCNCConfig.resolution = 0.5; // stale on purpose: generating must not recompute it into the configuration
    const auto written = [] {
        TestTextStream out;
        EXPECT_TRUE(gCNCConfig.Write(out.get()));
        return out.Contents();
    };
    const std::string before = written();
    GCNCKernova a;
    BuildModelA(a);
    a.GenerateCode();
    const std::string text = Assembled(a);
    EXPECT_NE(text.find("N0000 "), std::string::npos) << "each program numbers its lines from 0";
    EXPECT_EQ(written(), before);
    EXPECT_EQ(gCNCConfig.line_no, 70);
    EXPECT_EQ(gCNCConfig.resolution, 0.5);
}

TEST_F(GenerationRun, AnAbortedGenerationSaysSoInItsReport) {
    GCNCKernova a;
    BuildModelA(a);
    gAbortRequested.store(1);
    a.GenerateCode();
    gAbortRequested.store(0);
    std::string text;
    const std::optional<CNCProgramReport> aborted = a.AssembleProgram(text);
    ASSERT_TRUE(aborted.has_value());
    EXPECT_TRUE(aborted->aborted);
    // The next run starts afresh and is complete.
    a.GenerateCode();
    text.clear();
    const std::optional<CNCProgramReport> complete = a.AssembleProgram(text);
    ASSERT_TRUE(complete.has_value());
    EXPECT_FALSE(complete->aborted);
    EXPECT_EQ(text, aloneA);
}
