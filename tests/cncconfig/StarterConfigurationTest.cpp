// The controller configuration that a first start reads from the install folder: it names only
// what the first machine changes, so every other field, the texts in the user's language among
// them, is the built-in one; and its spindle start carries the speed, where the built-in
// configuration (a spindle set by hand) writes the start alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "model/GSettingsRead.h"
#include "tests/support/SourceTree.h"
#include "tests/support/UiLanguageScope.h"

namespace {

const std::string kStarterConfiguration = SourceTreePath("app/install/Quillmar.ccnf");

CNCConfig ReadStarter() {
    CNCConfig config;
    std::FILE* stream = std::fopen(kStarterConfiguration.c_str(), "rb");
    EXPECT_NE(stream, nullptr) << kStarterConfiguration;
    if (stream == nullptr)
        return config;
    const GSettingsRead read = CNCConfigFileRead(config, stream);
    std::fclose(stream);
    EXPECT_TRUE(read.IsComplete()) << read.Message();
    return config;
}

std::string SpindleStart(const CNCConfig& config, double speed) {
    bool warned = true;
    const std::string text = config.SpindleOnText(speed, warned);
    EXPECT_FALSE(warned) << text;
    return text;
}

} // namespace

TEST(StarterConfiguration, SetsTheSpeedByProgramAndKeepsEveryOtherDefaultInTheLanguage) {
    for (const int32_t language : {0, 1}) {
        SCOPED_TRACE(language);
        const UiLanguageScope scope(language);
        const CNCConfig starter = ReadStarter();
        CNCConfig expected;
        expected.spindle = 1;
        expected.rev_min = 6000.0;
        expected.rev_max = 24000.0;
        std::FILE* a = std::tmpfile();
        std::FILE* b = std::tmpfile();
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(starter.Write(a));
        ASSERT_TRUE(expected.Write(b));
        const auto contents = [](std::FILE* stream) {
            std::string text(static_cast<size_t>(std::ftell(stream)), '\0');
            std::rewind(stream);
            EXPECT_EQ(std::fread(text.data(), 1, text.size(), stream), text.size());
            std::fclose(stream);
            return text;
        };
        EXPECT_EQ(contents(a), contents(b));
        EXPECT_EQ(starter.machine, gTextNameMachine.Text());
    }
}

TEST(StarterConfiguration, StartsTheSpindleWithTheToolsSpeedWhereTheBuiltInOneStartsItAlone) {
    const UiLanguageScope english(1);
    const CNCConfig starter = ReadStarter();
    EXPECT_EQ(SpindleStart(starter, 18000.0), "M03 S18000");
    EXPECT_EQ(SpindleStart(starter, 6000.0), "M03 S6000");
    EXPECT_EQ(SpindleStart(starter, 24000.0), "M03 S24000");
    EXPECT_EQ(SpindleStart(CNCConfig(), 18000.0), "M03");
}
