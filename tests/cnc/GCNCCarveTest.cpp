// The engraving set judged on its moves after the interpreter has run the program: the V cutter
// never cuts past the outline, small circles are plunged, the levels follow the V's depth, the
// pocket tool takes the wide middle, approaches never rush into uncut material, and the set's
// record reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCCarve.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GPlane.h"
#include "model/GRecordReader.h"
#include "modeler/GKernova.h"
#include "tests/cnc/CarveFixtures.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"
#include "tests/support/TestTextStream.h"

namespace {

// The two numbers are how the tests tell whose move is whose: AddSet gives them to the tools,
// Generate lists them in the interpreter's tool table, and FeedPoints filters by them. They must
// stay different, or pocket cuts would be judged by the V's rules.
constexpr int kPocketTool = 3;
constexpr int kCarveTool = 5;

// The feed points of the tool, sampled along its moves.
std::vector<GeoVec3> FeedPoints(const Rs274Run& run, int tool) {
    std::vector<GeoVec3> points;
    for (const Rs274Move& move : run.moves) {
        // Rapids are left out because they are judged separately by RapidsOnlyThroughCutMaterial.
        if (move.kind == Rs274Move::Kind::Rapid || move.tool != tool)
            continue;
        // Points between the ends matter: an arc or a long line can start and end well inside the
        // outline and still cross it midway.
        for (const GeoVec3& point : Rs274Sample(move, 0.05))
            points.push_back(point);
    }
    return points;
}

// Looks only at the heights of the two ends, so plunges, ramps and turns that descend drop out,
// while a level arc counts as well as a level line.
bool IsHorizontalAt(const Rs274Move& move, double z) {
    return move.kind != Rs274Move::Kind::Rapid && std::fabs(move.from.z - z) < 1e-6 &&
           std::fabs(move.to.z - z) < 1e-6;
}

// A test adds a set with AddSet, fills in its outline, changes the parameters it is about, and
// then calls Generate, which must come last because the moves are computed from what the set holds
// at that moment. One fixture object serves a whole test, so tests that loop over cases call
// StartProgram first in each round.
class CarveProgram : public ::testing::Test {
protected:
    CarveProgram() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
    }
    // The tool position is reached through a free function and outlives the fixture, so it is
    // reset here as well, and the next test does not begin where this one's tool stopped.
    ~CarveProgram() override { GCNCResetToolPosition(); }

    // The constructor runs once per test, not once per case. Without this reset a second case
    // would add to the first one's program and start from its last tool position.
    void StartProgram() {
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
    }

    // A unit engraving set: a 90 degree V 6 wide at the top with a sharp tip as tool 5, the pocket
    // tool a 6 mm end mill as tool 3 (pocket pass off), carving 2 deep in steps of 2, chord
    // tolerance 0.01, no clearing step over.
    GCNCCarve& AddSet() {
        // The base plane takes ownership and hands back the inserted object. The cast down is
        // valid because the object was created as a GCNCCarve in the same statement. The caller
        // gets a reference only and must not delete it.
        auto* set = static_cast<GCNCCarve*>(
            modeler.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCCarve>("carve")));
        CNCMachiningParams& p = set->params;
        p.roughTool.number = kPocketTool;
        p.roughTool.name = "Mill6";
        p.roughTool.dia = 6.0;
        p.roughTool.rev = 12000.0;
        p.roughTool.feedxy = 10.0;
        p.roughTool.feedz = 5.0;
        // The finish tool is the V and the rough tool is the end mill. With these values the V is
        // 3 / tan 45 = 3 deep, so the 2 deep carving fits in one level.
        p.finishToolOn = true;
        p.finishTool.number = kCarveTool;
        p.finishTool.name = "V90";
        p.finishTool.dia = 6.0;
        p.finishTool.tip = 0.0;
        p.finishTool.angle = 90.0;
        p.finishTool.rev = 18000.0;
        p.finishTool.feedxy = 10.0;
        p.finishTool.feedz = 5.0;
        p.bstep = 10.0;
        p.mstart = 0.5;
        p.entryMode = 1;
        p.finish.start = 0.0;
        p.finish.depth = 2.0;
        p.finish.stepz = 2.0;
        p.tol = 0.01;
        set->SetFlags(GOF_UNIT, true);
        // The set holds a plain pointer to the fixture's program, so every set of one test writes
        // into the same object.
        set->program = &program;
        return *set;
    }

    static void AddOutline(GCNCCarve& set, const GeoBer& outline) {
        // Each piece goes in as the straight line between its ends. An outline with arc pieces
        // would lose its curves here and no longer match the GeoBer the checks compare against, so
        // pass outlines with straight edges.
        for (const GeoSeg& loop : outline.segments)
            for (const GeoSeg& piece : loop.ExplodeOneLevel())
                set.InsertOwnedAfter(std::make_unique<GLine>(piece.StartPoint(), piece.EndPoint(), "edge"));
    }

    Rs274Run Generate(GCNCCarve& set) {
        // The text is kept in the fixture so that failing checks can print the program that caused
        // them.
        text = SetProgramText(set, program);
        // The table is fixed at diameter 6 for both tools and does not follow a case that changes
        // the diameter in the set's parameters.
        const Rs274Tool tools[] = {{kPocketTool, 6.0}, {kCarveTool, 6.0}};
        return RunAccepted(text, tools);
    }

    // Declared first, so the scope is in place before the modeler and the program are built and
    // ends after they are destroyed.
    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
    std::string text;
};

} // namespace

TEST_F(CarveProgram, SmallCircleIsOnePlungeAtItsCentre) {
    GCNCCarve& set = AddSet();
    set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({5, 4, 0}, 1.0), "dot"));
    const Rs274Run run = Generate(set);
    // The checks in the loop hold trivially for a program that never goes below the top, so the
    // flag proves that a cut took place.
    bool plunged = false;
    for (const Rs274Move& move : run.moves) {
        if (move.from.z >= 0.0 && move.to.z >= 0.0)
            continue;
        // Below the top the tool only goes straight down to 1 deep at the centre and back up.
        EXPECT_NEAR(move.from.x, 5.0, 1e-9);
        EXPECT_NEAR(move.from.y, 4.0, 1e-9);
        EXPECT_NEAR(move.to.x, 5.0, 1e-9);
        EXPECT_NEAR(move.to.y, 4.0, 1e-9);
        EXPECT_GE(std::min(move.from.z, move.to.z), -1.0 - 1e-9);
        // A feed going down must end at full depth, so a plunge in several stops would fail. The
        // depth follows from the circle: the 90 degree V is as wide as a circle of radius 1 at 1 /
        // tan 45 = 1 deep, short of the 2 the set allows.
        if (move.kind != Rs274Move::Kind::Rapid && move.to.z < move.from.z) {
            EXPECT_NEAR(move.to.z, -1.0, 1e-9);
            plunged = true;
        }
    }
    EXPECT_TRUE(plunged) << text;
}

TEST_F(CarveProgram, CutterNeverCutsPastTheOutline) {
    struct Case {
        const char* what;
        GeoBer outline;
        double angle;
        double tip;
        double depth;
        double stepz;
        int entryMode = 1;
    };
    // The rows vary how wide the V is at depth. At 90 degrees with tip 0.2 it reaches 2 + 0.1 =
    // 2.1 to each side at 2 deep; at 60 degrees and 3 deep it reaches 3 * tan 30, about 1.73.
    const Case cases[] = {
        {"plate, one level", CarveRectangle(), 90.0, 0.0, 2.0, 2.0},
        {"plate, tip 0.2, two levels", CarveRectangle(), 90.0, 0.2, 2.0, 1.0},
        {"letter T, 60 degrees", CarveLetterT(), 60.0, 0.0, 3.0, 1.5},
        {"letter O with its counter", CarveLetterO(), 90.0, 0.0, 2.0, 1.0},
        // A helix around the start of a stroke would cut its walls.
        {"letter T, helix entry", CarveLetterT(), 90.0, 0.0, 2.0, 1.0, 2},
        {"letter T, ramp entry", CarveLetterT(), 90.0, 0.0, 2.0, 1.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCCarve& set = AddSet();
        set.params.finishTool.angle = c.angle;
        set.params.finishTool.tip = c.tip;
        set.params.finish.depth = c.depth;
        set.params.finish.stepz = c.stepz;
        set.params.entryMode = c.entryMode;
        set.params.diameter = 2.0;
        AddOutline(set, c.outline);
        const Rs274Run run = Generate(set);
        const std::vector<GeoVec3> points = FeedPoints(run, kCarveTool);
        // With no points the safety check below would pass without having looked at anything, so
        // an empty result ends the test.
        ASSERT_FALSE(points.empty()) << text;
        // The program is written with three decimals: its points may be off by half of 0.001.
        EXPECT_TRUE(CarvePointsSafe(points, c.outline, set.Cutter(), c.tip, 0.01 + 0.0005, c.depth)) << text;
        EXPECT_TRUE(FeedsNotBelow(run.moves, -c.depth));
        EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
        // Takes the set out of the base plane before the next round adds its own.
        set.Detach();
    }
}

TEST_F(CarveProgram, TipShrinksTheCarvedOutlineByHalfItsWidth) {
    struct Case {
        const char* what;
        double tip;
    };
    const Case cases[] = {{"sharp tip", 0.0}, {"tip 0.2", 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCCarve& set = AddSet();
        set.params.finishTool.tip = c.tip;
        AddOutline(set, CarveRectangle());
        const Rs274Run run = Generate(set);
        // The stroke along the bottom edge: the tip's edge 2 in from the edge, 2 deep.
        double along = 0.0;
        for (const Rs274Move& move : run.moves)
            if (IsHorizontalAt(move, -2.0) && std::fabs(move.from.y - (2.0 + 0.5 * c.tip)) < 1e-3 &&
                std::fabs(move.to.y - (2.0 + 0.5 * c.tip)) < 1e-3)
                along += std::fabs(move.to.x - move.from.x);
        // The stroke ends the same distance short of both sides as it keeps from the bottom edge:
        // 30 - 2 * 2.0 = 26 for the sharp tip, 30 - 2 * 2.1 = 25.8 for tip 0.2. The lengths are
        // summed, so a stroke split into several moves still counts in full, while one cut twice
        // comes out too long. The 0.05 allowed is well under the 0.2 between the cases.
        EXPECT_NEAR(along, 30.0 - 2.0 * (2.0 + 0.5 * c.tip), 0.05) << text;
        set.Detach();
    }
}

TEST_F(CarveProgram, LevelsAreNoDeeperThanTheV) {
    struct Case {
        const char* what;
        double stepz;
        std::vector<double> levels;
    };
    // A V 4 wide at 90 degrees is 2 deep: carving 6 deep takes levels 2 apart, however deep the
    // step asks for; a step of 0 cannot advance and takes the V's depth too.
    const Case cases[] = {
        {"step 5", 5.0, {-2.0, -4.0, -6.0}},
        {"step 0", 0.0, {-2.0, -4.0, -6.0}},
        {"step 1.5", 1.5, {-1.5, -3.0, -4.5, -6.0}},
    };
    // The middle of the plate is 15 from the nearest edge, so its width does not limit a 90 degree
    // V at 6 deep. The levels then depend only on the step and the V's own depth.
    const GeoBer plate(CarveOutline({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCCarve& set = AddSet();
        set.params.finishTool.dia = 4.0;
        set.params.finish.depth = 6.0;
        set.params.finish.stepz = c.stepz;
        AddOutline(set, plate);
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, c.levels, 0.0)) << text;
        EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
        set.Detach();
    }
}

TEST_F(CarveProgram, UndefinedCarveValuesCutNothing) {
    struct Case {
        const char* what;
        double depth;
        double stepz;
        double diameter;
    };
    // Each row leaves one value undefined and the other two usable, so a failure points at the
    // value that was not handled.
    const Case cases[] = {{"depth", CNCUndefined, 2.0, 6.0},
                          {"step", 2.0, CNCUndefined, 6.0},
                          {"V width", 2.0, 2.0, CNCUndefined}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCCarve& set = AddSet();
        set.params.finish.depth = c.depth;
        set.params.finish.stepz = c.stepz;
        set.params.finishTool.dia = c.diameter;
        AddOutline(set, CarveRectangle());
        text = SetProgramText(set, program);
        EXPECT_TRUE(RFormArcsWithin(text));
        const Rs274Run run = RunRs274(text);
        // Rapids are checked too, not only feeds. A program without moves passes, since cutting
        // nothing is the expected result.
        for (const Rs274Move& move : run.moves)
            EXPECT_GE(std::min(move.from.z, move.to.z), 0.0) << text;
        set.Detach();
    }
}

TEST_F(CarveProgram, StartDepthNeitherRushesInNorShortensTheCarving) {
    // With a start depth the set once came down rapidly to just above it, into uncut material,
    // and carved only from there to the depth less the start.
    GCNCCarve& set = AddSet();
    set.params.finish.start = 1.0;
    set.params.finish.depth = 2.0;
    set.params.finish.stepz = 2.0;
    AddOutline(set, CarveRectangle());
    const Rs274Run run = Generate(set);
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0)) << text;
    // Starting from 0 makes a program without V feeds fail the comparison below. The depth counts
    // from the top and not from the start depth: 2 is expected here, where depth less start would
    // give 1.
    double lowest = 0.0;
    for (const GeoVec3& p : FeedPoints(run, kCarveTool))
        lowest = std::min(lowest, p.z);
    EXPECT_NEAR(lowest, -2.0, 1e-6) << text;
}

TEST_F(CarveProgram, PocketToolTakesWhatItsCircleReaches) {
    struct Case {
        const char* what;
        bool pocket;
    };
    const Case cases[] = {{"without the pocket pass", false}, {"with the pocket pass", true}};
    const GeoBer plate(CarveOutline({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}}));
    // The flat bottom the V leaves at 2 deep is the plate shrunk by 2; a circle of radius 3
    // reaches all of it but its corners.
    GeoBer inner(CarveOutline({{5, 5, 0}, {35, 5, 0}, {35, 25, 0}, {5, 25, 0}}));
    // The inner rectangle is the plate shrunk by 2 + 3 = 5, the area open to the circle's centre.
    // Offsetting it by the radius grows it back to 2..38 by 2..28 with rounded corners, which is
    // the bottom the end mill can clear.
    const GeoBer reached = GeoBerOffset(inner, -3.0, gUnitZ).region;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCCarve& set = AddSet();
        set.params.roughOn = c.pocket;
        set.params.rough.start = 0.0;
        set.params.rough.depth = 2.0;
        set.params.rough.stepz = 2.0;
        set.params.rough.stepxy = 2.5;
        set.params.finish.stepxy = 0.5;
        AddOutline(set, plate);
        const Rs274Run run = Generate(set);
        bool reachedCleared = false;
        for (const Rs274Move& move : run.moves) {
            if (move.tool != kCarveTool || !IsHorizontalAt(move, -2.0))
                continue;
            // Only points more than 0.05 inside the reached area and more than 0.05 off the foot
            // of the wall count. The V may run along those borders to finish the wall and corners
            // without being taken to clear the middle again.
            for (const GeoVec3& p : Rs274Sample(move, 0.05))
                if (reached.PointSide(p) > 0 && GeoBerDistanceXY(reached, p) > 0.05 &&
                    GeoBerDistanceXY(plate, p) > 2.0 + 0.05)
                    reachedCleared = true;
        }
        // Without the pocket pass the V clears the whole bottom; with it only the corners.
        EXPECT_EQ(reachedCleared, !c.pocket) << text;
        // 0.0105 is the chord tolerance 0.01 plus 0.0005 for the rounding to three decimals.
        EXPECT_TRUE(CarvePointsSafe(FeedPoints(run, kCarveTool), plate, set.Cutter(), 0.0, 0.0105, 2.0));
        if (!c.pocket)
            continue;
        // The pocket's wall slopes with the V: at depth d the end mill's edge keeps d off the
        // outline.
        const std::vector<GeoVec3> pocketPoints = FeedPoints(run, kPocketTool);
        EXPECT_FALSE(pocketPoints.empty()) << text;
        for (const GeoVec3& p : pocketPoints) {
            // Points at or above the top cut nothing and may lie anywhere. Below it the centre
            // keeps the radius 3 plus the depth: at z = -2 that is 3 + 2 = 5, less 0.002 for
            // rounding.
            if (p.z < 0.0) {
                ASSERT_GE(GeoBerDistanceXY(plate, p), 3.0 - p.z - 0.002)
                    << "(" << p.x << ", " << p.y << ", " << p.z << ")\n"
                    << text;
            }
        }
        set.Detach();
    }
}

TEST_F(CarveProgram, PocketStepThatCannotAdvanceCutsOneLevel) {
    struct Case {
        const char* what;
        double stepz;
    };
    // A pocket step of 0 once kept the pocket's level loop from ever reaching the depth.
    const Case cases[] = {{"step 0", 0.0}, {"step below the tolerance", 1e-6}};
    const GeoBer plate(CarveOutline({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCCarve& set = AddSet();
        // The carving keeps AddSet's depth 2 and step 2, so the V adds no level of its own and the
        // single level expected below holds for both tools.
        set.params.roughOn = true;
        set.params.rough.start = 0.0;
        set.params.rough.depth = 2.0;
        set.params.rough.stepz = c.stepz;
        set.params.rough.stepxy = 2.5;
        AddOutline(set, plate);
        const Rs274Run run = Generate(set);
        // The level check looks at the moves of both tools, and the V alone could satisfy it. This
        // shows that the pocket pass ran too.
        EXPECT_FALSE(FeedPoints(run, kPocketTool).empty()) << text;
        const double levels[] = {-2.0};
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0)) << text;
        EXPECT_TRUE(FeedsNotBelow(run.moves, -2.0));
        set.Detach();
    }
}

// ---- Record ---------------------------------------------------------------------------------

namespace {

std::string Written(GCNCCarve& set) {
    TestTextStream stream;
    set.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    return stream.Contents();
}

std::unique_ptr<GCNCCarve> ReadBack(const std::string& text) {
    TestTextStream in(text);
    // Reading the keyword moves the stream past it, to where ReadRecord takes over. The check is
    // an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(ReadKeywordToken(in.get()).Is("#CNCCARVE"));
    auto set = std::make_unique<GCNCCarve>("read");
    set->ReadRecord(in.get(), nullptr);
    return set;
}

} // namespace

TEST(GCNCCarveRecord, ReadsBackToTheSameBytes) {
    struct Case {
        const char* what;
        bool pocket;
        bool carveTool;
        int entryMode;
    };
    const Case cases[] = {
        {"carving only", false, true, 1},
        {"pocket and carving, helix entry", true, true, 2},
        {"no carve tool block, swinging entry", true, false, 8},
    };
    // Held for the whole test, so that both writings and the reading run under the same file
    // version.
    FileVersionScope version(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The quotes inside this name and the tool's name test that quoting survives the round
        // trip.
        GCNCCarve set("engrave \"A\"");
        set.position = {3.5, -1.25, 0};
        set.SetFlags(GOF_RIGID, true);
        CNCMachiningParams& p = set.params;
        p.roughOn = c.pocket;
        p.rough.start = 0.5;
        p.rough.depth = 3.0;
        p.rough.stepz = 1.0;
        p.rough.stepxy = 2.0;
        p.rough.angle = 30.0;
        p.finishToolOn = c.carveTool;
        p.finishTool.name = "V \"60\"";
        p.finishTool.dia = 6.0;
        p.finishTool.tip = 0.2;
        p.finishTool.angle = 60.0;
        p.finish.depth = 2.0;
        p.finish.stepz = 0.5;
        p.finish.stepxy = 0.1;
        p.tol = 0.02;
        p.entryMode = c.entryMode;
        // The helix diameter and the swing length are kept only for the modes that use them.
        p.diameter = c.entryMode == 2 ? 2.5 : CNCUndefined;
        p.length = c.entryMode == 8 ? 4.0 : CNCUndefined;
        p.angle = 7.0;
        set.control.startVoltage = 5.0;
        const std::string first = Written(set);
        auto back = ReadBack(first);
        // Equal bytes alone do not prove that nothing is lost: a value the writer leaves out is
        // missing from both texts. The checks on single fields below cover that.
        EXPECT_EQ(Written(*back), first);
        EXPECT_EQ(back->params.roughOn, c.pocket);
        EXPECT_EQ(back->params.finishToolOn, c.carveTool);
        EXPECT_TRUE(back->params.finishOn);
        EXPECT_DOUBLE_EQ(back->params.tol, 0.02);
        EXPECT_DOUBLE_EQ(back->params.finish.stepz, 0.5);
        EXPECT_DOUBLE_EQ(back->control.startVoltage, 5.0);
        EXPECT_TRUE(back->HasFlag(GOF_RIGID));
        EXPECT_FALSE(back->HasFlag(GOF_UNIT));
        EXPECT_DOUBLE_EQ(back->position.x, 3.5);
        EXPECT_EQ(back->params.edgeType, 0);
        // The tool's name is compared only where the carve tool is on, because the record has no
        // tool block otherwise. The pocket angle below depends on the pocket pass in the same way.
        if (c.carveTool) {
            EXPECT_EQ(back->params.finishTool.name, "V \"60\"");
        }
        if (c.pocket) {
            EXPECT_DOUBLE_EQ(back->params.rough.angle, 30.0);
        }
    }
}

TEST(GCNCCarveRecord, DefaultsWriteTheCarveSectionWithTheTolerance) {
    FileVersionScope version(2);
    GCNCCarve set("engrave");
    const std::string text = Written(set);
    // The searched lines include their line ends, and the tolerance its indent and five decimals,
    // so a change of format fails here as well as a missing value.
    EXPECT_NE(text.find("#CNC_CARVE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    tol 0.01000\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("#CNC_POCKET"), std::string::npos) << text;
    EXPECT_EQ(text.find("#CNC_EDGE"), std::string::npos) << text;
}

TEST(GCNCCarveRecord, ModelReaderCreatesTheSetFromItsKeyword) {
    FileVersionScope version(2);
    GCNCCarve set("engrave");
    set.params.finish.depth = 1.5;
    const std::string text = Written(set);
    TestTextStream in(text);
    // The keyword must be consumed first: CreateObjectForKeyword gets it as an argument and reads
    // the rest of the record from the stream.
    ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCCARVE"));
    GCNCKernova model;
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword("#CNCCARVE", in.get());
    // The reader returns a plain GObject. The cast gives null if another kind of object was
    // created, and the ASSERT stops the test before that pointer is used.
    auto* read = dynamic_cast<GCNCCarve*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->params.finish.depth, 1.5);
    EXPECT_FALSE(read->params.roughOn);
}

TEST(GCNCCarveCopies, CloneAndMillCopyKeepTheEngravingValues) {
    GCNCCarve set("engrave");
    set.params.finishTool.dia = 6.0;
    set.params.finishTool.angle = 60.0;
    set.params.finish.depth = 1.5;
    set.params.tol = 0.02;
    // The child line lets the test see that cloning takes the outline along and not just the
    // parameters.
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{5, 0, 0}, "edge"));
    const std::unique_ptr<GObject> clone = set.Clone();
    const auto* copy = dynamic_cast<const GCNCCarve*>(clone.get());
    ASSERT_NE(copy, nullptr) << "a clone of an engraving set must engrave too";
    EXPECT_DOUBLE_EQ(copy->params.finish.depth, 1.5);
    EXPECT_DOUBLE_EQ(copy->params.tol, 0.02);
    EXPECT_NE(copy->FirstChild(), nullptr);

    GCNCMill mill("mill");
    mill.params.finishTool.angle = 45.0;
    mill.params.finish.depth = 0.7;
    // Building an engraving set from a mill set must carry the parameters over. Cutter() is asked
    // as well, to show that the V used for carving follows the copied angle.
    const GCNCCarve fromMill(mill);
    EXPECT_DOUBLE_EQ(fromMill.params.finishTool.angle, 45.0);
    EXPECT_DOUBLE_EQ(fromMill.params.finish.depth, 0.7);
    EXPECT_DOUBLE_EQ(fromMill.Cutter().angle, 45.0);
}
