// The constant tables and the explicit start state of the process-wide records.
#include <gtest/gtest.h>

#include "app/StaticTables.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "model/ProgramOptions.h"
#include "tests/support/UiLanguageScope.h"

// Pins the constant name and paper tables entry by entry and checks that InitProcessState puts
// changed process-wide records back to their start values. The tables are read by fixed index, so
// reordering the pinned entries fails here even when their contents stay the same. The last test
// writes to globals and ends with another InitProcessState call, so its edits do not outlive it.
TEST(StaticTables, FeedUnitNamesByTheConfigurationsCode) {
    EXPECT_EQ(gFeedUnitNames[0], "mm/s");
    EXPECT_EQ(gFeedUnitNames[1], "0.1 mm/s");
    EXPECT_EQ(gFeedUnitNames[2], "mm/min");
    EXPECT_EQ(gFeedUnitNames[3], "inch/s");
    EXPECT_EQ(gFeedUnitNames[4], "inch/min");
}

TEST(StaticTables, PaperFormatsStandUprightOnlyForA4v) {
    EXPECT_EQ(std::string_view(gPaperFormats[0].name), "Format");
    EXPECT_EQ(gPaperFormats[0].width, 0);
    EXPECT_EQ(std::string_view(gPaperFormats[1].name), "DIN A4v");
    EXPECT_EQ(gPaperFormats[1].width, 210);
    EXPECT_EQ(gPaperFormats[1].height, 297);
    EXPECT_EQ(std::string_view(gPaperFormats[2].name), "DIN A4");
    EXPECT_EQ(gPaperFormats[2].width, 297);
    EXPECT_EQ(gPaperFormats[2].height, 210);
    // Starts at 2 because entry 0 has width 0 and entry 1 is upright, 210 by 297. The comparison
    // is strict, so a square format would fail too.
    for (std::size_t i = 2; i < gPaperFormats.size(); ++i) {
        SCOPED_TRACE(std::string(gPaperFormats[i].name));
        EXPECT_GT(gPaperFormats[i].width, gPaperFormats[i].height);
    }
    EXPECT_EQ(std::string_view(gPaperFormats[8].name), "DIN A0 x 1783");
    EXPECT_EQ(gPaperFormats[8].height, gPaperFormats[6].height);
}

TEST(StaticTables, InitProcessStateGivesEveryRecordItsStartStateInTheLanguage) {
    const UiLanguageScope german(0);
    // Moves the records off their start values first; otherwise the checks could pass even if
    // InitProcessState did nothing.
    gProgramOptions.max_undos = 3;
    gProgramOptions.path_config = "/somewhere";
    gCNCConfig.feed_unit = 4;
    gToolTable.changer.Resize(6);
    gCNCMachineList.edit.name = "changed";
    gCNCMachineList.Add();

    InitProcessState();

    EXPECT_EQ(gProgramOptions.max_undos, ProgramOptions{}.max_undos);
    EXPECT_TRUE(gProgramOptions.path_config.empty());
    EXPECT_TRUE(gProgramOptions.check_update);
    EXPECT_EQ(gProgramOptions.autosave, 5);
    EXPECT_EQ(gCNCConfig.feed_unit, CNCConfig().feed_unit);
    EXPECT_EQ(gToolTable.changer.Size(), 0);
    EXPECT_EQ(gCNCMachineList.Count(), 0);
    EXPECT_EQ(gUpdateStatusText, "Failed");
    // The machines are built after the language: the default machine carries the German name.
    EXPECT_EQ(gDefaultCNCMachine.name, CNCMachine().name);
    {
        // A fresh machine now takes the English name while the global keeps the German one, which
        // shows the name is fixed at construction.
        const UiLanguageScope english(1);
        EXPECT_NE(gDefaultCNCMachine.name, CNCMachine().name);
        InitProcessState();
    }
}
