// Tests of the configuration record: language defaults, deep copies of the macros and the
// derived resolution.
#include "cncconfig/CNCConfig.h"

#include <gtest/gtest.h>

#include "tests/support/UiLanguageScope.h"

// The two language scopes must not overlap: the inner block ends the English one before the German
// one opens. Each record is built inside its scope because the names are chosen at construction.
// Relay names count from 1 while the array counts from 0, so index 7 is "Relais8".
TEST(CNCConfig, DefaultNamesComeInTheLanguageOfConstruction) {
    {
        UiLanguageScope english(1);
        const CNCConfig config;
        EXPECT_EQ(config.machine, "My CNC Machine");
        EXPECT_EQ(config.name_process1, "process 1");
        for (int relay = 0; relay < kCNCRelayCount; ++relay) {
            SCOPED_TRACE(relay);
            EXPECT_FALSE(config.use_relays[relay]);
            EXPECT_EQ(config.name_relays[relay], "relay" + std::to_string(relay + 1));
            EXPECT_EQ(config.cmd_relays_on[relay], "");
            EXPECT_EQ(config.cmd_relays_off[relay], "");
        }
    }
    UiLanguageScope german(0);
    const CNCConfig config;
    EXPECT_EQ(config.machine, "Meine CNC-Maschine");
    EXPECT_EQ(config.name_relays[7], "Relais8");
    EXPECT_EQ(config.name_process2, "Prozess 2");
    EXPECT_EQ(config.Macros(), nullptr);
}

TEST(CNCConfigAssign, CopiesEveryValueAndOwnsItsOwnMacros) {
    auto source = std::make_unique<CNCConfig>();
    source->digits = 4;
    source->toolorder = true;
    source->line_no = 35;
    source->name_relays[2] = "coolant pump";
    auto macros = std::make_unique<CNCMacro>("@A", "G0", true);
    macros->SetNext(std::make_unique<CNCMacro>("@B", "G1\nG2", false));
    macros->Next()->SetNext(std::make_unique<CNCMacro>("@C", "M3", true));
    source->SetMacros(std::move(macros));

    // The target starts with a macro of its own, so a copy that merely appended or kept the old
    // list would show "@OLD" first.
    CNCConfig target;
    target.SetMacros(std::make_unique<CNCMacro>("@OLD", "M0", true));
    target.Assign(*source);
    // The address is kept only for comparison and is not dereferenced. Destroying the source
    // before the checks means that shared nodes would be read after their release.
    const CNCMacro* first = source->Macros();
    source.reset();

    // The test sets digits to 4 and makes no call of UpdateResolution, yet 10^-4 must be in place
    // after Assign.
    EXPECT_DOUBLE_EQ(target.resolution, 0.0001);
    EXPECT_TRUE(target.toolorder);
    EXPECT_EQ(target.line_no, 35);
    EXPECT_EQ(target.name_relays[2], "coolant pump");
    const CNCMacro* macro = target.Macros();
    ASSERT_NE(macro, nullptr);
    EXPECT_NE(macro, first) << "the copy owns new nodes";
    EXPECT_EQ(macro->Name(), "@A");
    ASSERT_NE(macro->Next(), nullptr);
    EXPECT_EQ(macro->Next()->Code(), "G1\nG2");
    EXPECT_FALSE(macro->Next()->Origin());
    ASSERT_NE(macro->Next()->Next(), nullptr);
    EXPECT_EQ(macro->Next()->Next()->Name(), "@C");
    EXPECT_EQ(macro->Next()->Next()->Next(), nullptr);
}

// Copying an empty macro list has to clear the target's list, not skip it.
TEST(CNCConfigAssign, FromARecordWithoutMacrosLeavesNone) {
    CNCConfig target;
    target.SetMacros(std::make_unique<CNCMacro>("@OLD", "M0", true));
    target.Assign(CNCConfig());
    EXPECT_EQ(target.Macros(), nullptr);
}

// Source and target are one object here, so an Assign that dropped its old macros before copying
// would lose "@A".
TEST(CNCConfigAssign, ToItselfChangesNothing) {
    CNCConfig config;
    config.SetMacros(std::make_unique<CNCMacro>("@A", "G0", true));
    config.fileext = "tap";
    const CNCConfig& same = config;
    config.Assign(same);
    ASSERT_NE(config.Macros(), nullptr);
    EXPECT_EQ(config.Macros()->Name(), "@A");
    EXPECT_EQ(config.fileext, "tap");
}

TEST(CNCConfig, ResolutionFollowsTheDigits) {
    struct Row {
        int32_t digits;
        double resolution;
    };
    // The resolution is 10 to the power of -digits: 3 gives 0.001 and -2 gives 100. For the
    // largest int32_t the power is too small for a double and becomes 0.
    const Row rows[] = {{0, 1.0}, {3, 0.001}, {4, 0.0001}, {6, 1e-6}, {-2, 100.0}, {2147483647, 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.digits);
        CNCConfig config;
        config.digits = row.digits;
        config.UpdateResolution();
        EXPECT_DOUBLE_EQ(config.resolution, row.resolution);
    }
}

TEST(CNCConfig, FileExtensionAndMacroLookupReadTheActiveConfiguration) {
    const CNCConfig saved = gCNCConfig;
    gCNCConfig.fileext = "tap";
    gCNCConfig.SetMacros(std::make_unique<CNCMacro>("@TC", "M6", true));
    const std::string extension = CNCConfig::FileExtension();
    const CNCMacro* found = CNCFindMacro("@TC");
    // The code text is copied out before the saved configuration returns, because that assignment
    // may release the node found points to.
    const std::string foundCode = found != nullptr ? found->Code() : "(none)";
    const bool missingFound = CNCFindMacro("@tc") != nullptr;
    gCNCConfig = saved;
    EXPECT_EQ(extension, "tap");
    EXPECT_EQ(foundCode, "M6");
    EXPECT_FALSE(missingFound) << "names compare exactly";
}
