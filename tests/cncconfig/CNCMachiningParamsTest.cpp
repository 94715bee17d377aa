// Tests of the machining parameter records: defaults, loading a tool and applying cutting data
// within the configuration's limits, the change tests and the V-cutter depth.
#include "cncconfig/CNCMachiningParams.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "tests/cncconfig/TechnologyScope.h"

namespace {

// A 6 mm end mill with data on "Wood": rough data set, finish data as given.
CNCTool EndMill(const CNCCuttingData& rough, const CNCCuttingData& finish) {
    CNCTool tool;
    tool.name = "Mill 6";
    tool.number = 3;
    tool.typ = CNCToolEndMill;
    tool.rotation = -1;
    tool.D = 6.0;
    tool.d = 5.0;
    tool.r = 0.5;
    tool.W = 30.0;
    CNCCuttingEntry entry;
    entry.name = "Wood";
    entry.rough = rough;
    entry.finish = finish;
    // The entry has to be in the tool before its name is selected. The selection makes it the data
    // that LoadFromTool reads, and a test that wants a tool without a chosen material undoes it by
    // setting currentMaterial to -1.
    tool.SetMaterialEntry(entry);
    tool.SelectMaterialOrNone("Wood");
    return tool;
}

// Leaves step_xy and step_z as a new CNCCuttingData has them. The pocket test, which needs steps,
// fills them in afterwards.
CNCCuttingData Data(double revs, double feedXy, double feedZ, int32_t direction = 0) {
    CNCCuttingData data;
    data.revs = revs;
    data.feed_xy = feedXy;
    data.feed_z = feedZ;
    data.direction = direction;
    return data;
}

TEST(CNCMachiningParams, AFreshRecordHasTheDefaultsAndTheConfigurationsHeights) {
    TechnologyScope scope;
    // Both heights are set before Init, which copies them from gCNCConfig into bstep and mstart.
    // They differ from each other, so a mix-up of the two would show.
    gCNCConfig.backstep = 12.5;
    gCNCConfig.millstart = 1.25;
    CNCMachiningParams params;
    params.Init();
    EXPECT_TRUE(params.roughToolOn);
    EXPECT_FALSE(params.finishToolOn);
    EXPECT_FALSE(params.edgeToolOn);
    EXPECT_EQ(params.roughTool.name, "- ? -");
    EXPECT_EQ(params.roughTool.type, CNCToolEndMill);
    EXPECT_EQ(params.roughTool.number, -1);
    // The kind tells the three slots apart: 0 for roughing, 1 for finishing, 2 for edges. Equals
    // ignores it, as the row "the kind alone" further down requires.
    EXPECT_EQ(params.roughTool.kind, 0);
    EXPECT_EQ(params.finishTool.kind, 1);
    EXPECT_EQ(params.edgeTool.kind, 2);
    EXPECT_DOUBLE_EQ(params.angle, 5.0);
    EXPECT_DOUBLE_EQ(params.tol, 0.01);
    EXPECT_DOUBLE_EQ(params.bstep, 12.5);
    EXPECT_DOUBLE_EQ(params.mstart, 1.25);
    EXPECT_EQ(params.entryMode, 1);
    EXPECT_FALSE(CNCIsDefined(params.diameter));
    EXPECT_FALSE(CNCIsDefined(params.rough.stepxy));
    EXPECT_DOUBLE_EQ(params.edge.radius, 0.5);
    EXPECT_EQ(params.edge.dirz, 2);
}

TEST(CNCToolParamsLoadFromTool, TakesGeometryAndClampsSpeedsAndFeedsToTheConfiguration) {
    TechnologyScope scope;
    gCNCConfig.rev_min = 100;
    gCNCConfig.rev_max = 10000;
    gCNCConfig.rapid_xy = 1000;
    gCNCConfig.rapid_z = 500;
    // Speeds are held to 100 to 10000, and feeds are capped at the rapid speeds: 2000 becomes 1000
    // in the plane and 900 becomes 500 in depth. Undefined values part ways: the speed becomes the
    // lower limit, 100, while the feeds keep the undefined marker instead of being taken as
    // numbers.
    const struct {
        const char* why;
        CNCCuttingData rough;
        double rev, feedxy, feedz;
    } cases[] = {
        {"within the limits", Data(8000, 20, 5), 8000, 20, 5},
        {"below rev_min", Data(50, 20, 5), 100, 20, 5},
        {"above rev_max", Data(20000, 20, 5), 10000, 20, 5},
        {"feeds above the rapid speeds", Data(8000, 2000, 900), 8000, 1000, 500},
        {"undefined revs and feeds", Data(CNCUndefined, CNCUndefined, CNCUndefined), 100, CNCUndefined,
         CNCUndefined},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        // A new block for each row, so that a value left by the row before cannot satisfy a check.
        CNCToolParams block;
        block.LoadFromTool(EndMill(row.rough, CNCCuttingData()));
        EXPECT_DOUBLE_EQ(block.rev, row.rev);
        EXPECT_DOUBLE_EQ(block.feedxy, row.feedxy);
        EXPECT_DOUBLE_EQ(block.feedz, row.feedz);
        // The geometry is the same in each row, because the limits apply to speeds and feeds
        // alone. D arrives as dia, d as tip, r as radius and W as angle.
        EXPECT_EQ(block.name, "Mill 6");
        EXPECT_EQ(block.number, 3);
        EXPECT_DOUBLE_EQ(block.dia, 6.0);
        EXPECT_DOUBLE_EQ(block.tip, 5.0);
        EXPECT_DOUBLE_EQ(block.radius, 0.5);
        EXPECT_DOUBLE_EQ(block.angle, 30.0);
        EXPECT_EQ(block.rot, -1);
    }
}

TEST(CNCToolParamsCompleteShapeFrom, TakesOnlyTheShapeValuesTheBlockHasNone) {
    const CNCTool tool = EndMill(CNCCuttingData(), CNCCuttingData());
    CNCToolParams block;
    block.dia = 8.0;
    // Zero must not be mistaken for "no value": a test against 0 instead of the undefined marker
    // would replace it with the tool's 0.5.
    block.radius = 0.0;
    block.rev = 1234.0;
    block.CompleteShapeFrom(tool);
    EXPECT_EQ(block.dia, 8.0);
    EXPECT_EQ(block.radius, 0.0) << "a radius of 0 is a value";
    // Angle and tip were never set in the block, so they come from the tool. The speed is not part
    // of the shape and stays at 1234, although the tool has no speed to offer either.
    EXPECT_EQ(block.angle, 30.0);
    EXPECT_EQ(block.tip, 5.0);
    EXPECT_EQ(block.rev, 1234.0);
    EXPECT_EQ(block.number, -1) << "the block keeps its own number";
}

TEST(CNCToolParamsLoadFromTool, TheFinishSlotFallsBackToRoughDataOnlyWhenItHasNone) {
    TechnologyScope scope;
    CNCToolParams finish;
    finish.kind = kCNCCuttingFinish;
    // The finish data is a default record without values, so the rough set is taken as a whole,
    // its direction -1 included.
    finish.LoadFromTool(EndMill(Data(6000, 10, 2, -1), CNCCuttingData()));
    EXPECT_DOUBLE_EQ(finish.rev, 6000);
    EXPECT_EQ(finish.dir, -1);

    // With finish data present nothing is mixed in from the rough set. Its direction 0 replaces
    // the -1 that the previous load left in the same block.
    finish.LoadFromTool(EndMill(Data(6000, 10, 2, -1), Data(9000, 15, 3)));
    EXPECT_DOUBLE_EQ(finish.rev, 9000);
    EXPECT_EQ(finish.dir, 0) << "the finish data's direction, also when not set";

    CNCTool bare = EndMill(Data(6000, 10, 2), CNCCuttingData());
    // The "Wood" entry stays in the tool but is no longer selected, so the rough data is out of
    // reach too. The load must still overwrite the 9000 and 15 from before: the speed falls to
    // rev_min and the feed becomes undefined.
    bare.currentMaterial = -1;
    finish.LoadFromTool(bare);
    EXPECT_DOUBLE_EQ(finish.rev, gCNCConfig.rev_min);
    EXPECT_FALSE(CNCIsDefined(finish.feedxy));
}

TEST(CNCToolParamsApplyCuttingData, KeepsWhatTheMaterialDoesNotGiveAndLimitsThePocketStep) {
    TechnologyScope scope;
    gCNCConfig.rev_max = 10000;
    // Speed and depth feed are left undefined on purpose. LoadFromTool would turn such a speed
    // into rev_min, while ApplyCuttingData has to leave the block's 7000 and 4 alone.
    CNCCuttingData rough = Data(CNCUndefined, 30, CNCUndefined, 1);
    rough.step_xy = 5;
    rough.step_z = 2;
    const CNCTool tool = EndMill(rough, CNCCuttingData());

    CNCToolParams block;
    block.rev = 7000;
    block.feedz = 4;
    block.dir = -1;
    CNCStepParams stage;
    // The data asks for a step of 5, but half the diameter of 6 is 3, and the smaller one wins.
    // The depth step of 2 is not limited.
    block.ApplyCuttingData(stage, CNCPathPocketParallel, "Wood", &tool, kCNCCuttingRough);
    EXPECT_DOUBLE_EQ(block.rev, 7000) << "undefined revs leave the block's speed";
    EXPECT_DOUBLE_EQ(block.feedxy, 30);
    EXPECT_DOUBLE_EQ(block.feedz, 4);
    EXPECT_EQ(block.dir, 1);
    EXPECT_DOUBLE_EQ(block.dia, 6.0);
    EXPECT_DOUBLE_EQ(stage.stepxy, 3.0) << "a contour-parallel pocket steps at most the tool radius";
    EXPECT_DOUBLE_EQ(stage.stepz, 2.0);

    // Same block, tool and data with another path type: the full step of 5 now passes, so the
    // limit depends on the path and not on the tool alone.
    CNCStepParams contour;
    block.ApplyCuttingData(contour, CNCPathLeft, "Wood", &tool, kCNCCuttingRough);
    EXPECT_DOUBLE_EQ(contour.stepxy, 5.0);

    CNCTool unmeasured = tool;
    // Undefined is a number near -9999, so half of it taken as a limit would give a large negative
    // step.
    unmeasured.D = CNCUndefined;
    CNCStepParams pocket;
    block.ApplyCuttingData(pocket, CNCPathPocketParallel, "Wood", &unmeasured, kCNCCuttingRough);
    EXPECT_DOUBLE_EQ(pocket.stepxy, 5.0) << "a tool without a diameter does not limit the step";
    CNCStepParams noStep;
    CNCTool noData = tool;
    // Here the tool has a diameter but no data for "Wood". The limit of 3 must not turn a missing
    // step into a real one.
    noData.materials.clear();
    block.ApplyCuttingData(noStep, CNCPathPocketParallel, "Wood", &noData, kCNCCuttingRough);
    EXPECT_FALSE(CNCIsDefined(noStep.stepxy));

    // Without a tool the call returns with the block as it was, which the comparison with a
    // default block shows.
    CNCToolParams untouched;
    CNCStepParams unchanged;
    untouched.ApplyCuttingData(unchanged, CNCPathLeft, "Wood", nullptr, kCNCCuttingRough);
    EXPECT_TRUE(untouched.Equals(CNCToolParams()));
}

TEST(CNCMachiningParamsApplyCuttingData, FindsEachSlotsToolByNameAndSkipsMissingOnes) {
    TechnologyScope scope;
    gToolTable = CNCToolTable();
    // AddTool takes the tool from editTool, so that is filled first. The table was emptied before,
    // which makes "Mill 6" its one tool.
    gToolTable.editTool = EndMill(Data(5000, 12, 3), CNCCuttingData());
    gToolTable.AddTool();

    CNCMachiningParams params;
    params.Init();
    params.roughTool.name = "Mill 6";
    // The finishing slot is switched on so that its speed of 1234 can survive for one reason only:
    // no tool in the table is called "Gone".
    params.finishToolOn = true;
    params.finishTool.name = "Gone";
    params.finishTool.rev = 1234;
    params.ApplyCuttingData("Wood");
    EXPECT_DOUBLE_EQ(params.roughTool.rev, 5000);
    EXPECT_DOUBLE_EQ(params.roughTool.feedxy, 12);
    EXPECT_DOUBLE_EQ(params.finishTool.rev, 1234);
}

TEST(CNCMachiningParamsEquals, ComparesOnlyWhatIsInUse) {
    CNCMachiningParams base;
    base.Init();
    // Each row makes one change to a copy of base and states whether the two still count as equal.
    // A switched-off finishing tool is not ignored altogether: its angle counts, its speed does
    // not.
    const struct {
        const char* why;
        void (*change)(CNCMachiningParams&);
        bool equal;
    } cases[] = {
        {"the angle of a switched-off finishing tool", [](CNCMachiningParams& p) { p.finishTool.angle = 45; },
         false},
        {"the speed of a switched-off finishing tool", [](CNCMachiningParams& p) { p.finishTool.rev = 45; },
         true},
        {"a switched-off finishing stage", [](CNCMachiningParams& p) { p.finish.depth = 3; }, true},
        {"a finishing stage in use",
         [](CNCMachiningParams& p) {
             // The depth counts only in a stage that is on, so the switch is set along with it.
             // The row above changes the depth alone and stays equal.
             p.finishOn = true;
             p.finish.depth = 3;
         },
         false},
        {"the roughing tool", [](CNCMachiningParams& p) { p.roughTool.rev = 45; }, false},
        {"the kind alone", [](CNCMachiningParams& p) { p.roughTool.kind = 2; }, true},
        {"an allowance not in use", [](CNCMachiningParams& p) { p.gapxy = 1; }, true},
        {"an allowance in use",
         [](CNCMachiningParams& p) {
             // As with the finishing stage, gapxy matters only together with its switch.
             p.gapOn = true;
             p.gapxy = 1;
         },
         false},
        {"the edge stage without edges", [](CNCMachiningParams& p) { p.edge.chamz = 2; }, true},
        {"the edge stage with a chamfer",
         [](CNCMachiningParams& p) {
             p.edgeType = 1;
             p.edge.chamz = 2;
         },
         false},
        {"a stage within the fine tolerance", [](CNCMachiningParams& p) { p.rough.start = 1e-9; }, true},
        {"the tolerance", [](CNCMachiningParams& p) { p.tol = 0.02; }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        CNCMachiningParams changed = base;
        row.change(changed);
        EXPECT_EQ(base.Equals(changed), row.equal);
    }
}

TEST(CNCParamComparisons, ProcessBlockAndDragKnife) {
    CNCParamBlock a;
    CNCParamBlock b;
    b.extra1 = 5;
    EXPECT_TRUE(a.Equals(b)) << "the further pairs are not compared";
    // The difference in extra1 is still there, so the relay alone turns the result.
    b.endRelays[7] = 1;
    EXPECT_FALSE(a.Equals(b));

    CNCDragParams knife;
    CNCDragParams other = knife;
    // Lengths are compared with a tolerance that swallows 1e-9, whereas a different num makes the
    // records unequal.
    other.trail = 1e-9;
    EXPECT_TRUE(CNCDragParamsEqual(knife, other));
    other.num = 2;
    EXPECT_FALSE(CNCDragParamsEqual(knife, other));
}

TEST(CNCVCutterDepth, HalfWidthDepthAndClampedAngles) {
    // Half the distance between a and b is the half width, and the depth is that divided by the
    // tangent of half the angle: 4 wide at 60 degrees gives 2 / tan(30) = 2 * sqrt(3), about 3.46.
    // The angle loses its sign and is held to 1 to 179 degrees, so -200 becomes 179 and 0 becomes
    // 1, which keeps the tangent away from zero.
    const struct {
        double a, b, angle;
        double halfWidth, storedAngle, depth;
    } cases[] = {
        {0, 2, 90, 1, 90, 1},
        {2, 0, -90, 1, 90, 1},
        {0, 2, 0, 1, 1, 1.0 / std::tan(0.5 * std::numbers::pi / 180.0)},
        {0, 2, -200, 1, 179, std::tan(0.5 * std::numbers::pi / 180.0)},
        {0, 4, 60, 2, 60, 2 * std::sqrt(3.0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.angle);
        CNCVCutter cutter;
        CNCVCutterDepth(cutter, row.a, row.b, row.angle);
        EXPECT_DOUBLE_EQ(cutter.halfWidth, row.halfWidth);
        EXPECT_DOUBLE_EQ(cutter.angle, row.storedAngle);
        // The tolerance is relative because the depths reach from about 0.009 to about 115.
        EXPECT_NEAR(cutter.depth, row.depth, 1e-9 * row.depth);
    }
}

TEST(CNCUndefined, MarkerBand) {
    // A band of values around the marker counts as undefined, not just one exact number. Zero lies
    // outside it and is an ordinary value.
    EXPECT_FALSE(CNCIsDefined(-9999.05));
    EXPECT_TRUE(CNCIsDefined(-9998.8));
    EXPECT_FALSE(CNCIsDefined(CNCUndefined));
    EXPECT_TRUE(CNCIsDefined(0.0));
}

} // namespace
