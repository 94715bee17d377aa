// The player's arithmetic and where programs are written, without widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/gcode/GcodePlayer.h"
#include "app/gcode/ProgramFiles.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The expected labels agree with a factor of 10^((position - 20) / 10): position 5 gives 0.0316,
// shown as "x 0.03", position 25 gives 3.16, shown as "x 3.2", and position 39 gives 79.4, shown
// as "x 79".
TEST(GcodePlayer, SpeedLabelsOverTheTrackBar) {
    struct Case {
        int position;
        const char* label;
    };
    const Case cases[] = {{0, "x 0.01"}, {5, "x 0.03"}, {9, "x 0.08"}, {10, "x 0.1"}, {15, "x 0.32"},
                          {20, "x 1"},   {25, "x 3.2"}, {30, "x 10"},  {39, "x 79"},  {40, "x 100"}};
    // The label keeps its decimal point under a locale with a decimal comma.
    ForOwnAndGermanNumericLocale([&](const char* locale) {
        SCOPED_TRACE(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            EXPECT_EQ(SpeedLabel(SpeedFactor(c.position)), c.label);
        }
    });
}

// Position 20 is factor 1, a step of 0.05. Position 40 is factor 100, so the step becomes 5.
// SetSpeed changes the size of the step and keeps its sign, hence -5 after PlayBackward.
TEST(GcodePlayer, SpeedKeepsTheDirectionAndRealTimeIsOneTickPerTick) {
    GcodePlayer player;
    player.SetSpeed(20);
    EXPECT_DOUBLE_EQ(player.step, 0.05);
    player.PlayBackward();
    player.SetSpeed(40);
    EXPECT_DOUBLE_EQ(player.step, -5.0);
}

TEST(GcodePlayer, PlayAtTheEndRestartsAndPlayBackwardAtTheStartBeginsAtTheEnd) {
    GcodePlayer player;
    player.totalTime = 12.0;
    player.time = 12.0;
    player.Play();
    EXPECT_EQ(player.time, 0.0);
    EXPECT_TRUE(player.running);
    // A time of 0.05, not exactly 0, already counts as the start, so playing backward jumps to the
    // end at 12.
    player.time = 0.05;
    player.PlayBackward();
    EXPECT_EQ(player.time, 12.0);
    // Ticks stop at either end.
    player.step = -10.0;
    // With a step of -10 the first tick goes from 12 to 2. The second would reach -8, is held at 0
    // and ends the run.
    player.Tick();
    player.Tick();
    EXPECT_EQ(player.time, 0.0);
    EXPECT_FALSE(player.running);
}

TEST(GcodePlayer, StepsStayWithinTheProgramsLines) {
    GcodePlayer player;
    player.lineCount = 5;
    player.currentLine = 4;
    // The last line is 4: one past it is no line of the program.
    EXPECT_EQ(player.StepLine(1), 4);
    player.currentLine = 0;
    EXPECT_EQ(player.StepLine(-1), 0);
    // An empty program has no last line. The result stays 0 and does not become lineCount - 1 =
    // -1.
    player.lineCount = 0;
    EXPECT_EQ(player.StepLine(1), 0);
}

TEST(ProgramFiles, SaveNameTakesTheExtensionOnlyWhenItHasNone) {
    // The dot in the folder name a.b is no extension of the file, so "nc" is still appended.
    EXPECT_EQ(ProgramSavePath("/tmp/a.b/prog", "nc"), "/tmp/a.b/prog.nc");
    EXPECT_EQ(ProgramSavePath("/tmp/prog.ngc", "nc"), "/tmp/prog.ngc");
}

TEST(ProgramFiles, SaveFilterSpeaksTheInterfaceLanguage) {
    struct Case {
        int32_t language;
        const char* extension;
        const char* filter;
    };
    const Case cases[] = {
        {0, "nc", "GCode Dateien (*.nc)|*.nc|Alle Dateien (*.*)|*.*||"},
        {1, "nc", "G-code files (*.nc)|*.nc|All files (*.*)|*.*||"},
        {1, "ngc", "G-code files (*.ngc)|*.ngc|All files (*.*)|*.*||"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.filter);
        // Language 0 selects the German texts and 1 the English ones. The filter is a row of
        // caption|pattern pairs closed by "||".
        UiLanguageScope language(row.language);
        EXPECT_EQ(ProgramSaveFilter(row.extension), row.filter);
    }
}

// Upper case is accepted ("NGC"), and an empty extension is refused like a foreign one.
TEST(ProgramFiles, OnlyGcodeExtensionsAreOpened) {
    struct Case {
        const char* extension;
        bool program;
    };
    const Case cases[] = {{"nc", true},  {"NGC", true},  {"tap", true}, {"gcode", true},   {"cnc", true},
                          {"sh", false}, {"exe", false}, {"", false},   {"desktop", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(IsProgramExtension(c.extension), c.program);
    }
}

TEST(ProgramFiles, HandOverGoesToTheControlProgramThenTheExchangeFileThenTheAutoSaveFolder) {
    // All three targets are set at first. The test then empties them in order of precedence, so
    // each plan shows the next one taking over.
    HandOverSetup setup{"/opt/control", "handover.tmp", "/data/out.nc", "/auto/"};
    HandOverPlan plan = PlanHandOver(setup, "nc");
    EXPECT_EQ(plan.kind, HandOverPlan::Kind::WriteOnly);
    EXPECT_EQ(plan.path, "/opt/control/handover.tmp");
    // A folder without a file name is no control program.
    setup.handOverName.clear();
    plan = PlanHandOver(setup, "nc");
    EXPECT_EQ(plan.path, "/data/out.nc");
    EXPECT_EQ(plan.kind, HandOverPlan::Kind::WriteOnly);
    setup.exchangeFile.clear();
    plan = PlanHandOver(setup, "nc");
    EXPECT_EQ(plan.kind, HandOverPlan::Kind::WriteAndOpen);
    EXPECT_EQ(plan.path, "/auto/tmp.nc");
    // With just the auto-save folder left, the file would be opened by its extension, so "sh" is
    // refused here.
    EXPECT_EQ(PlanHandOver(setup, "sh").kind, HandOverPlan::Kind::Refused);
}

} // namespace
