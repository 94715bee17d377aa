// The Technology menu's dialogs (tool storage, material list, tool changer) as the frame's
// commands open them: each on a copy of the program's technology data, which the outermost OK
// writes back.
#pragma once

#include <string>
#include <string_view>

class FrameDialogRegistry;

// The tool shop page of the vendor code; empty for a vendor without one (the button is hidden).
std::string ToolShopAddress(std::string_view vendorCode);

// Registers the openers of "Tool Storage...", "Material Storage..." and "Tool Changer...".
void RegisterTechnologyDialogs(FrameDialogRegistry& registry);
