// The tools' command list: one row per command number with everything that belongs to the tool:
// the starter of its tool, the tool mode the command starts it with (repeating, or one-shot into
// the select tool), the form-object switch, whether it starts under the wait cursor, and its
// palette button's picture file and tooltip.
// The application's command registry makes one row of each, the palette's pages list their
// buttons by the rows' names, and the tests start a tool by its number through the list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "modeler/GKernova.h"
#include "tools/CreationToolStart.h"
#include "tools/ToolIds.h"

// What a command does to the container's form-object mode before it starts its tool: the plain
// drawing commands clear it, their form-object twins set it, the rest leave it as it is. The
// mode keeps its value while the tool repeats. The operator commands copy the program option
// gOperatorsParametric into it.
enum class FormObjectSwitch { Keep, Clear, Set, OperatorOption };

// The tooltip of a tool's palette button (also its status-bar text), in German and English (UTF-8).
struct ToolTip {
    std::string_view german;
    std::string_view english;
};

struct ToolCommand {
    ToolId id{};
    CreationToolStarter starter = nullptr;
    ToolMode mode = ToolMode::Repeat;
    FormObjectSwitch formObjects = FormObjectSwitch::Keep;
    // The command starts under the wait cursor: the tool's clicks trace closed outlines through the
    // drawing (the outline around a point, the hatch).
    bool wait = false;
    // The file of the palette button's picture in the program's picture folder ("line.svg");
    // empty, with an empty tooltip, for a command that has no palette button.
    std::string_view picture;
    ToolTip tip;

    int Number() const { return static_cast<int>(id); }
};

// Every command of the list, in ascending number order.
std::span<const ToolCommand> ToolCommands();
// The command with the number; null when the list has none.
const ToolCommand* FindToolCommand(int number);
// The tooltip in the language (0 German, 1 English).
std::string_view ToolTipText(const ToolCommand& command, int32_t language);
// Switches form-object mode as the command asks and starts its tool with the command's mode; false (nothing
// started) for a number the list does not hold.
bool StartToolCommand(GKernova& modeler, int number);
