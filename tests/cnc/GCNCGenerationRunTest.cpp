// One generation of a program owns its run state: programs of different models generated and
// written in turn, or while another program is simulated, give the bytes each gives alone, and
// generating leaves the machine configuration as it was. Only an Escape pressed while a program is
// generated stops it; the program then says so, and the next one starts from the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GPlane.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/EscapeWhileGenerating.h"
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

// Model C: the outside of a circle, the set's own object (not a unit), with tool 3. Its tool is
// selected before the circle's offset, so a stop between the two leaves the spindle start waiting.
void BuildModelC(GCNCKernova& model) {
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "circle", CNCPathOutside, 3.0, 1.5);
    set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({20, 10, 0}, 8.0), "round"));
}

// The abort flag as the user left it for the length of a test.
class AbortFlagScope {
public:
    AbortFlagScope() = default;
    ~AbortFlagScope() { gAbortRequested.store(0); }
    AbortFlagScope(const AbortFlagScope&) = delete;
    AbortFlagScope& operator=(const AbortFlagScope&) = delete;
};

// The lines of the program that start the spindle (the configuration's spindle start).
size_t SpindleStarts(const std::string& text) {
    bool warned = false;
    const std::string start = CNCSpindleOnText(12000.0, warned);
    size_t count = 0;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + start.size()))
        ++count;
    return count;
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

TEST_F(GenerationRun, AnEscapeDuringTheGenerationStopsItAndTheProgramSaysSo) {
    const AbortFlagScope flag;
    struct Row {
        const char* why;
        void (*build)(GCNCKernova&);
    };
    const Row rows[] = {
        {"a unit set of four edges", BuildModelA},
        {"a set whose circle is its own object: its tool is selected when the stop comes", BuildModelC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        GCNCKernova model;
        auto* escape = static_cast<EscapeWhileGenerating*>(
            model.BasePlane()->InsertOwnedAfter(std::make_unique<EscapeWhileGenerating>()));
        row.build(model);
        model.GenerateCode();
        const std::string whole = Assembled(model);
        ASSERT_EQ(SpindleStarts(whole), 1u) << whole;

        escape->armed = true;
        model.GenerateCode();
        std::string text;
        const std::optional<CNCProgramReport> stopped = model.AssembleProgram(text);
        ASSERT_TRUE(stopped.has_value());
        EXPECT_TRUE(stopped->aborted);
        const std::string said = std::string(gTextNameCncError.Text()) + std::string(gTextErrorCncStopped.Text());
        EXPECT_NE(text.find(gCNCConfig.Comment(said)), std::string::npos) << "the header says why:\n" << text;
        EXPECT_EQ(text.find(std::string(gTextErrorCncGeometry.Text())), std::string::npos) << text;
        EXPECT_NE(std::find(stopped->messages.begin(), stopped->messages.end(), said), stopped->messages.end());

        // The next Update starts from the state the first did: the whole program again, byte for
        // byte, with no spindle start left over from the stopped run.
        model.GenerateCode();
        text.clear();
        const std::optional<CNCProgramReport> complete = model.AssembleProgram(text);
        ASSERT_TRUE(complete.has_value());
        EXPECT_FALSE(complete->aborted);
        EXPECT_EQ(text, whole);
    }
}

// Escape pressed in a dialog, a drop-down list or a file dialog before the Update is past when
// the generation starts: the program is the whole one, as often as it is generated.
TEST_F(GenerationRun, AnEscapePressedBeforeTheGenerationStopsNothing) {
    const AbortFlagScope flag;
    for (void (*build)(GCNCKernova&) : {BuildModelA, BuildModelC}) {
        GCNCKernova model;
        build(model);
        model.GenerateCode();
        const std::string whole = Assembled(model);
        for (int update = 0; update < 3; ++update) {
            SCOPED_TRACE(update);
            gAbortRequested.store(1);
            model.GenerateCode();
            std::string text;
            const std::optional<CNCProgramReport> report = model.AssembleProgram(text);
            ASSERT_TRUE(report.has_value());
            EXPECT_FALSE(report->aborted);
            EXPECT_EQ(text, whole);
        }
        EXPECT_EQ(SpindleStarts(whole), 1u) << whole;
    }
}
