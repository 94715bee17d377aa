// The move checker judged on small programs whose faults are known: each rule must pass a sound
// program and reject the faulty one at the sample where the fault begins.
#include <gtest/gtest.h>

#include <string>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

// A program in millimetres in the XY plane with a feed in force; `body` holds the moves.
std::string Program(const std::string& body) {
    return "G21 G17 G90 G94\nF600\n" + body + "M2\n";
}

Rs274Run RunProgram(const std::string& body) {
    Rs274Run run = RunRs274(Program(body));
    EXPECT_TRUE(Rs274Accepted(run));
    return run;
}

// The part 0..10 x 0..10, its material inside a counter-clockwise loop.
GeoBer SquarePart() {
    GeoSeg loop = GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0});
    loop.MakeCounterClockwise();
    return GeoBer(loop);
}

bool MessageHas(const ::testing::AssertionResult& result, const std::string& text) {
    return std::string(result.message()).find(text) != std::string::npos;
}

// Laps of a tool of radius 1 round the square's outside at depth -1.
const std::string kClockwiseLap = "G0 X-1 Y-1 Z5\nG1 Z-1\nG1 Y11\nG1 X11\nG1 Y-1\nG1 X-1\nG0 Z5\n";
const std::string kCounterClockwiseLap = "G0 X-1 Y-1 Z5\nG1 Z-1\nG1 X11\nG1 Y11\nG1 X-1\nG1 Y-1\nG0 Z5\n";

} // namespace

TEST(MoveChecker, InterpreterRejectionCarriesItsMessage) {
    const Rs274Run run = RunRs274(Program("G2 X10 Y0 Z-1\n")); // an arc without centre or radius
    const auto verdict = Rs274Accepted(run);
    EXPECT_FALSE(verdict);
    EXPECT_TRUE(MessageHas(verdict, "rejected"));
}

TEST(MoveChecker, DepthBoundNamesTheFirstPointBelowIt) {
    const Rs274Run run = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG1 Z-1.2\nG0 Z5\n");
    EXPECT_TRUE(FeedsNotBelow(run.moves, -1.2));
    const auto tooDeep = FeedsNotBelow(run.moves, -1.0);
    EXPECT_FALSE(tooDeep);
    // The plunge at X10 goes below -1; the first sample below -1.001 is on that move.
    EXPECT_TRUE(MessageHas(tooDeep, "(10.0000, 0.0000, -1.0")) << tooDeep.message();
    EXPECT_TRUE(MessageHas(tooDeep, "below the final depth -1.0000")) << tooDeep.message();
}

TEST(MoveChecker, LevelsMustEachBeCutAndNothingElse) {
    const Rs274Run run = RunProgram("G0 X0 Y0 Z5\nG1 Z-0.5\nG1 X10\nG1 Z-1\nG1 X0\nG0 Z5\n");
    const double both[] = {-0.5, -1.0};
    EXPECT_TRUE(FeedsCutAtLevels(run.moves, both, 0.0));
    const double oneMissing[] = {-0.5, -1.0, -1.5};
    const auto missing = FeedsCutAtLevels(run.moves, oneMissing, 0.0);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(MessageHas(missing, "-1.5000")) << missing.message();
    const double onlyFinal[] = {-1.0};
    EXPECT_FALSE(FeedsCutAtLevels(run.moves, onlyFinal, 0.0));
}

// An arc whose ends keep their distance from the part but whose middle bulges into it: only
// sampling along the arc, in the direction the interpreter runs it, finds the fault.
TEST(MoveChecker, ArcsAreSampledAlongTheirTrueSense) {
    const GeoBer part = SquarePart();
    const Rs274Run away = RunProgram("G0 X-2 Y0 Z5\nG1 Z-1\nG2 X-2 Y10 I0 J5\nG0 Z5\n");
    EXPECT_TRUE(ToolCentreClearOf(away.moves, part, 1.0, 0.0));
    const Rs274Run into = RunProgram("G0 X-2 Y0 Z5\nG1 Z-1\nG3 X-2 Y10 I0 J5\nG0 Z5\n");
    const auto gouge = ToolCentreClearOf(into.moves, part, 1.0, 0.0);
    EXPECT_FALSE(gouge);
    EXPECT_TRUE(MessageHas(gouge, "arc move")) << gouge.message();
}

TEST(MoveChecker, ToolCentreCloserThanTheRadiusIsAGouge) {
    const GeoBer part = SquarePart();
    // The tool centre runs 1 mm outside the part's left edge: right for radius 1, a gouge of
    // 0.5 mm for radius 1.5, and nothing counts while the tool is above the material.
    const Rs274Run run = RunProgram("G0 X-1 Y-1 Z5\nG1 Z-1\nG1 Y11\nG0 Z5\nG0 X5 Y5\nG1 Z0.5\nG0 Z5\n");
    EXPECT_TRUE(ToolCentreClearOf(run.moves, part, 1.0, 0.0));
    const auto gouge = ToolCentreClearOf(run.moves, part, 1.5, 0.0);
    EXPECT_FALSE(gouge);
    // The first point too near is the plunge beside the corner, sqrt 2 from it.
    EXPECT_TRUE(MessageHas(gouge, "(-1.0000, -1.0000, -0.0500)")) << gouge.message();
    EXPECT_TRUE(MessageHas(gouge, "only 1.4142")) << gouge.message();

    // The same part kept around a pocket: the reversed loop keeps what lies outside it.
    const Rs274Run pocket = RunProgram("G0 X5 Y5 Z5\nG1 Z-1\nG1 X8\nG0 Z5\n");
    EXPECT_TRUE(ToolCentreClearOf(pocket.moves, part.ReversedCopy(), 2.0, 0.0));
    EXPECT_FALSE(ToolCentreClearOf(pocket.moves, part, 2.0, 0.0));
}

TEST(MoveChecker, CutOnTheContourFollowsItWithinTheSlack) {
    GeoBer circle(GeoSegMakeCircleXY(0, 0, 10));
    const Rs274Run run = RunProgram("G0 X10 Y0 Z5\nG1 Z-1\nG3 X-10 Y0 I-10 J0\nG3 X10 Y0 I10 J0\nG0 Z5\n");
    EXPECT_TRUE(FeedsAlongContour(run.moves, circle, 0.0, 0.0));
    GeoBer smaller(GeoSegMakeCircleXY(0, 0, 9.9));
    EXPECT_FALSE(FeedsAlongContour(run.moves, smaller, 0.0, 0.0));
    EXPECT_TRUE(FeedsAlongContour(run.moves, smaller, 0.1, 0.0));
}

TEST(MoveChecker, RapidsBelowTheTopOnlyWhereCut) {
    // Back along the slot just cut, and over it at a shallower height: both through cut space.
    const Rs274Run back = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG0 X0\nG0 Z-0.5\nG0 X10 Z-0.5\nG0 Z5\n");
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(back.moves, 0.0));
    // A rapid plunge beside the slot, and a rapid sideways at cutting depth between passes.
    const Rs274Run plunge =
        RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG0 Z5\nG0 X0 Y3\nG0 Z-1\nG1 X10\nG0 Z5\n");
    const auto plunged = RapidsOnlyThroughCutMaterial(plunge.moves, 0.0);
    EXPECT_FALSE(plunged);
    EXPECT_TRUE(MessageHas(plunged, "(0.0000, 3.0000, -0.0")) << plunged.message();
    const Rs274Run sideways = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG0 Y3\nG1 X0\nG0 Z5\n");
    EXPECT_FALSE(RapidsOnlyThroughCutMaterial(sideways.moves, 0.0));
    // Deeper than the cut is uncut too.
    const Rs274Run deeper = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG0 Z-2\nG0 Z5\n");
    EXPECT_FALSE(RapidsOnlyThroughCutMaterial(deeper.moves, 0.0));
}

// The tool's body decides: a rapid down onto the axis of a helix narrower than the tool meets no
// material, a rapid down beside a slot puts the tool's edge into the wall; a level cut all along
// a path passes, one that leaves it for a chord does not.
TEST(MoveChecker, SweptRapidsAndLevelsAlongAPath) {
    const std::string helix = "G0 X2 Y0 Z5\nG1 Z0\nG3 X2 Y0 I-2 J0 Z-1\nG3 X2 Y0 I-2 J0 Z-2\nG0 Z5\n";
    const Rs274Run intoHelix = RunProgram(helix + "G0 X0 Y0\nG0 Z-1\nG0 Z5\n");
    EXPECT_TRUE(RapidsOnlyThroughSweptMaterial(intoHelix.moves, 3.0, 0.0));
    EXPECT_FALSE(RapidsOnlyThroughCutMaterial(intoHelix.moves, 0.0)) << "the centre alone never fed there";
    const Rs274Run besideSlot = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG0 Z5\nG0 X5 Y1\nG0 Z-0.5\nG0 Z5\n");
    const auto wall = RapidsOnlyThroughSweptMaterial(besideSlot.moves, 3.0, 0.0);
    EXPECT_FALSE(wall);
    EXPECT_TRUE(MessageHas(wall, "in material that was not cut")) << wall.message();

    const GeoBer square = SquarePart();
    const Rs274Run allRound = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG1 Y10\nG1 X0\nG1 Y0\nG0 Z5\n");
    EXPECT_TRUE(LevelCutAlong(allRound.moves, square, -1.0));
    EXPECT_FALSE(LevelCutAlong(allRound.moves, square, -2.0)) << "nothing cuts at -2";
    const Rs274Run chord = RunProgram("G0 X0 Y0 Z5\nG1 Z-1\nG1 X10\nG1 X0 Y10\nG1 Y0\nG0 Z5\n");
    const auto across = LevelCutAlong(chord.moves, square, -1.0);
    EXPECT_FALSE(across);
    EXPECT_TRUE(MessageHas(across, "never reaches")) << across.message();
}

// ---- The side of the material -------------------------------------------------------------------

TEST(MaterialOnSideOfCuts, ClockwiseRoundThePartLeavesItOnTheRight) {
    const GeoBer part = SquarePart();
    const Rs274Run clockwise = RunProgram(kClockwiseLap);
    EXPECT_TRUE(MaterialOnSideOfCuts(clockwise.moves, part, 1.0, 0.0, MaterialSide::Right));
    const auto notLeft = MaterialOnSideOfCuts(clockwise.moves, part, 1.0, 0.0, MaterialSide::Left);
    EXPECT_FALSE(notLeft);
    // The first sample beside the part is on the left side, going up, where y first exceeds 0.
    EXPECT_TRUE(MessageHas(notLeft, "lies on the right of the travel, not only on the left"))
        << notLeft.message();
    EXPECT_TRUE(MessageHas(notLeft, "feed move 2 ")) << notLeft.message();

    const Rs274Run counterClockwise = RunProgram(kCounterClockwiseLap);
    EXPECT_TRUE(MaterialOnSideOfCuts(counterClockwise.moves, part, 1.0, 0.0, MaterialSide::Left));
    EXPECT_FALSE(MaterialOnSideOfCuts(counterClockwise.moves, part, 1.0, 0.0, MaterialSide::Right));
}

// One stretch of a clockwise lap run back: only that stretch is named.
TEST(MaterialOnSideOfCuts, AStretchRunBackIsNamed) {
    const GeoBer part = SquarePart();
    const Rs274Run run =
        RunProgram("G0 X-1 Y-1 Z5\nG1 Z-1\nG1 Y11\nG1 X11\nG0 Z5\nG0 X-1 Y-1\nG1 Z-1\nG1 X11\nG0 Z5\n");
    const auto verdict = MaterialOnSideOfCuts(run.moves, part, 1.0, 0.0, MaterialSide::Right);
    EXPECT_FALSE(verdict);
    EXPECT_TRUE(MessageHas(verdict, "to (11.0000, -1.0000, -1.0000)")) << verdict.message();
    EXPECT_TRUE(MessageHas(verdict, "lies on the left")) << verdict.message();
}

// Arcs are judged along their own sense: clockwise round a round part leaves it on the right,
// counter-clockwise round the hole of a plate leaves the plate on the right as well.
TEST(MaterialOnSideOfCuts, ArcsAreJudgedByTheirSense) {
    const GeoBer disc(GeoSegMakeCircleXY(0, 0, 10));
    const Rs274Run clockwise = RunProgram("G0 X11 Y0 Z5\nG1 Z-1\nG2 X11 Y0 I-11 J0\nG0 Z5\n");
    EXPECT_TRUE(MaterialOnSideOfCuts(clockwise.moves, disc, 1.0, 0.0, MaterialSide::Right));
    EXPECT_FALSE(MaterialOnSideOfCuts(clockwise.moves, disc, 1.0, 0.0, MaterialSide::Left));

    const GeoBer plate = disc.ReversedCopy();
    const Rs274Run inHole = RunProgram("G0 X9 Y0 Z5\nG1 Z-1\nG3 X9 Y0 I-9 J0\nG0 Z5\n");
    EXPECT_TRUE(MaterialOnSideOfCuts(inHole.moves, plate, 1.0, 0.0, MaterialSide::Right));
    const auto wrong = MaterialOnSideOfCuts(inHole.moves, plate, 1.0, 0.0, MaterialSide::Left);
    EXPECT_FALSE(wrong);
    EXPECT_TRUE(MessageHas(wrong, "arc move")) << wrong.message();
}

// Only horizontal cuts below the top beside the material count: a lap above the top, a ramp and a
// plunge say nothing, and a program with nothing else to judge fails.
TEST(MaterialOnSideOfCuts, NothingBesideTheMaterialIsNoPass) {
    const GeoBer part = SquarePart();
    const Rs274Run above = RunProgram("G0 X-1 Y-1 Z5\nG1 Z0.5\nG1 X11\nG1 Y11\nG0 Z5\n");
    const auto nothing = MaterialOnSideOfCuts(above.moves, part, 1.0, 0.0, MaterialSide::Right);
    EXPECT_FALSE(nothing);
    EXPECT_TRUE(MessageHas(nothing, "runs beside the material")) << nothing.message();
    // A ramp down the wrong way round, then the lap the right way at its depth.
    const Rs274Run ramped = RunProgram("G0 X-1 Y-1 Z5\nG1 Z0\nG1 X11 Z-1\nG1 X-1\nG1 Y11\nG0 Z5\n");
    EXPECT_TRUE(MaterialOnSideOfCuts(ramped.moves, part, 1.0, 0.0, MaterialSide::Right));
    // Far from the part at the depth: nothing beside it.
    const Rs274Run away = RunProgram("G0 X30 Y30 Z5\nG1 Z-1\nG1 X40\nG0 Z5\n");
    EXPECT_FALSE(MaterialOnSideOfCuts(away.moves, part, 1.0, 0.0, MaterialSide::Right));
}
