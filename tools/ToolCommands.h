// The tools' command list: per command number the starter of its tool and the tool mode the
// command starts it with (repeating, or one-shot into the select tool). The application's command registry
// makes one row of each (its tooltip and picture under the same number), and it and the tests start a tool by
// its number through it.
#pragma once

#include <span>

#include "modeler/GKernova.h"
#include "tools/CreationToolStart.h"

// What a command does to the container's form-object mode before it starts its tool: the plain
// drawing commands clear it, their form-object twins set it, the rest leave it as it is. The
// mode keeps its value while the tool repeats. The operator commands copy the program option
// gOperatorsParametric into it.
enum class FormObjectSwitch { Keep, Clear, Set, OperatorOption };

struct ToolCommand {
    int number = 0;
    CreationToolStarter starter = nullptr;
    ToolMode mode = ToolMode::Repeat;
    FormObjectSwitch formObjects = FormObjectSwitch::Keep;
};

// Every command of the list, in ascending number order.
std::span<const ToolCommand> ToolCommands();
// The command with the number; null when the list has none.
const ToolCommand* FindToolCommand(int number);
// Switches form-object mode as the command asks and starts its tool with the command's mode; false (nothing
// started) for a number the list does not hold.
bool StartToolCommand(GKernova& modeler, int number);
