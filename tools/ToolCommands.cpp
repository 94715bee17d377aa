// The tools' command list.
#include "tools/ToolCommands.h"

#include <algorithm>
#include <array>

#include "tools/CleanupTools.h"
#include "tools/LineTools.h"
#include "tools/PointTools.h"
#include "tools/PolylineTool.h"

namespace {

constexpr std::array kToolCommands = {
    ToolCommand{1063, StartPointTool, 0},         ToolCommand{1064, StartMidpointTool, 0},
    ToolCommand{1065, StartContourPointsTool, 0}, ToolCommand{1069, StartCentreLineTool, 0},
    ToolCommand{1073, StartLineTool, 0},          ToolCommand{1074, StartPolylineTool, 0},
    ToolCommand{1107, StartHealTool, 1},          ToolCommand{1108, StartInvertTool, 0},
    ToolCommand{1109, StartMergeDoublesTool, 1},  ToolCommand{1198, StartMergeDoublesTool, 1},
};

static_assert(std::is_sorted(kToolCommands.begin(), kToolCommands.end(),
                             [](const ToolCommand& a, const ToolCommand& b) { return a.number < b.number; }));

} // namespace

std::span<const ToolCommand> ToolCommands() {
    return kToolCommands;
}

const ToolCommand* FindToolCommand(int number) {
    const auto found =
        std::lower_bound(kToolCommands.begin(), kToolCommands.end(), number,
                         [](const ToolCommand& command, int wanted) { return command.number < wanted; });
    return found != kToolCommands.end() && found->number == number ? &*found : nullptr;
}

bool StartToolCommand(GKernova& modeler, int number) {
    const ToolCommand* command = FindToolCommand(number);
    if (!command)
        return false;
    command->starter(modeler, command->mode);
    return true;
}
