// How a tool page loads a tool with its cutting data, without a platform: the data of the
// material fill the block, data the tool lacks leave what the block held, and the data typed
// without a material serve a block of an operation without one.
#include <gtest/gtest.h>

#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/ToolCuttingLoad.h"

namespace {

// The configuration an editor works with: its spindle range and rapid feeds are the limits of a
// load.
CNCConfig Limits() {
    CNCConfig limits;
    limits.rev_min = 100.0;
    limits.rev_max = 24000.0;
    limits.rapid_xy = 1000.0;
    limits.rapid_z = 500.0;
    return limits;
}

// The configuration in use set far from the editor's for the length of a test: a load that read
// it would clamp every speed and feed below.
struct OtherConfigInUse {
    OtherConfigInUse() : saved(gCNCConfig) {
        gCNCConfig.rev_min = 30000.0;
        gCNCConfig.rev_max = 40000.0;
        gCNCConfig.rapid_xy = 1.0;
        gCNCConfig.rapid_z = 1.0;
    }
    ~OtherConfigInUse() { gCNCConfig = saved; }
    OtherConfigInUse(const OtherConfigInUse&) = delete;
    OtherConfigInUse& operator=(const OtherConfigInUse&) = delete;
    CNCConfig saved;
};

CNCCuttingEntry Entry(const std::string& material, double revs, double feedXy, int32_t direction) {
    CNCCuttingEntry entry;
    entry.name = material;
    entry.rough.revs = revs;
    entry.rough.feed_xy = feedXy;
    entry.rough.direction = direction;
    entry.rough.process1 = true;
    return entry;
}

// An end mill D 6 with data for "Steel" (speed and XY feed, up-cut, relay 1) and for no material
// (9000/min, feed 12); "Wood" has none.
CNCTool EndMill() {
    CNCTool tool;
    tool.number = 7;
    tool.name = "EM6";
    tool.typ = CNCToolEndMill;
    tool.D = 6.0;
    tool.materials.push_back(Entry("Steel", 8000.0, 20.0, -1));
    tool.materials.push_back(Entry("- ? -", 9000.0, 12.0, 0));
    return tool;
}

// The block as the user left it: 12000/min, feeds 15 and 4, climb, relay 2.
CNCToolParams Typed(int32_t kind) {
    CNCToolParams block;
    block.kind = kind;
    block.rev = 12000.0;
    block.feedxy = 15.0;
    block.feedz = 4.0;
    block.dir = 1;
    block.process2 = true;
    return block;
}

TEST(ToolCuttingLoad, TheMaterialsDataFillWhatTheyHoldAndTheRestStays) {
    const OtherConfigInUse other;
    const struct {
        const char* material;
        int32_t kind;
        double rev, feedxy, feedz;
        int32_t dir;
        bool process1, process2;
    } cases[] = {
        {"Steel", 0, 8000.0, 20.0, 4.0, -1, true, false},
        {"Steel", 1, 8000.0, 20.0, 4.0, -1, true, false}, // no finish data: the roughing data
        {"Wood", 0, 12000.0, 15.0, 4.0, 1, false, true},
        {"- ? -", 2, 9000.0, 12.0, 4.0, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " kind " + std::to_string(c.kind));
        CNCToolParams block = Typed(c.kind);
        LoadToolForMaterial(block, EndMill(), c.material, Limits());
        EXPECT_EQ(block.name, "EM6");
        EXPECT_EQ(block.number, 7);
        EXPECT_DOUBLE_EQ(block.dia, 6.0);
        EXPECT_DOUBLE_EQ(block.rev, c.rev);
        EXPECT_DOUBLE_EQ(block.feedxy, c.feedxy);
        EXPECT_DOUBLE_EQ(block.feedz, c.feedz);
        EXPECT_EQ(block.dir, c.dir);
        EXPECT_EQ(block.process1, c.process1);
        EXPECT_EQ(block.process2, c.process2);
    }
}

TEST(ToolCuttingLoad, AFreshBlockWithoutDataTakesTheLowestSpeedAndCutsClimbing) {
    const OtherConfigInUse other;
    CNCToolParams block;
    block.dir = 0;
    LoadToolForMaterial(block, EndMill(), "Wood", Limits());
    EXPECT_DOUBLE_EQ(block.rev, 100.0);
    EXPECT_EQ(block.feedxy, CNCUndefined);
    EXPECT_EQ(block.feedz, CNCUndefined);
    EXPECT_EQ(block.dir, 1);
}

// The data of "Steel" (8000/min, feed 20) within the limits of the editor's configuration, not
// within those of the configuration in use.
TEST(ToolCuttingLoad, TheEditorsLimitsAndOnlyThoseClampTheData) {
    const OtherConfigInUse other;
    CNCConfig narrow = Limits();
    narrow.rev_max = 5000.0;
    narrow.rapid_xy = 10.0;
    CNCConfig wide = Limits();
    wide.rev_min = 9000.0;
    const struct {
        const char* why;
        CNCConfig limits;
        double rev, feedxy;
    } cases[] = {
        {"within the limits", Limits(), 8000.0, 20.0},
        {"above the highest speed and the rapid feed", narrow, 5000.0, 10.0},
        {"below the lowest speed", wide, 9000.0, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CNCToolParams block = Typed(kCNCCuttingRough);
        LoadToolForMaterial(block, EndMill(), "Steel", c.limits);
        EXPECT_DOUBLE_EQ(block.rev, c.rev);
        EXPECT_DOUBLE_EQ(block.feedxy, c.feedxy);
    }
}

TEST(ToolCuttingLoad, SuggestionsReadTheDataOfNoMaterialOnlyFromItsOwnEntry) {
    const CNCTool tool = EndMill();
    EXPECT_DOUBLE_EQ(PageCuttingData(tool, "- ? -", 0).revs, 9000.0);
    EXPECT_DOUBLE_EQ(PageCuttingData(tool, "Steel", 2).revs, 8000.0);
    EXPECT_FALSE(PageCuttingData(tool, "- ? -", 1).HasContent()) << "no finish data without a material";
    EXPECT_FALSE(PageCuttingData(tool, "Wood", 0).HasContent());
    EXPECT_EQ(CuttingEntryIndex(tool, "- ? -"), 1);
    EXPECT_EQ(CuttingEntryIndex(tool, "Wood"), -1);
}

} // namespace
