// A tool's row holds its palette button whole: the picture file and the tooltip in both languages
// come with the starter, so a new tool is added in one place.
#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "tools/ToolCommands.h"

// A row with a picture file has a tooltip in both languages; a row without one (a command with
// no palette button) has no tooltip either. Each tooltip names one tool: two rows with the same
// text would be two buttons the user cannot tell apart.
TEST(ToolCommandRows, ARowWithAButtonHoldsItsPictureFileAndATooltipInBothLanguages) {
    std::map<std::string_view, int> german;
    std::map<std::string_view, int> english;
    for (const ToolCommand& command : ToolCommands()) {
        SCOPED_TRACE(command.Number());
        const bool button = !command.picture.empty();
        EXPECT_EQ(!command.tip.german.empty(), button);
        EXPECT_EQ(!command.tip.english.empty(), button);
        EXPECT_EQ(ToolTipText(command, 0), command.tip.german);
        EXPECT_EQ(ToolTipText(command, 1), command.tip.english);
        if (!button)
            continue;
        // A file name in the program's picture folder, not a path.
        EXPECT_TRUE(command.picture.ends_with(".svg")) << command.picture;
        EXPECT_EQ(command.picture.find('/'), std::string_view::npos) << command.picture;
        const auto [germanSeen, germanNew] = german.emplace(command.tip.german, command.Number());
        EXPECT_TRUE(germanNew) << "the German tooltip of " << germanSeen->second;
        const auto [englishSeen, englishNew] = english.emplace(command.tip.english, command.Number());
        EXPECT_TRUE(englishNew) << "the English tooltip of " << englishSeen->second;
    }
}
