// The Technology menu's dialogs (tool storage, material list, tool changer) as the frame's
// commands open them: each on a copy of the program's technology data, which the outermost OK
// writes back.
#pragma once

#include <string>
#include <string_view>

class FrameDialogRegistry;

// The vendor's tool shop page unless the installation's settings name another.
inline constexpr std::string_view kDefaultToolShopAddress = "https://www.velmora.de/werkzeugshop";

// The tool shop page of the vendor code: `configured` (the installation's setting) when it is an
// https address, else kDefaultToolShopAddress; empty for a vendor without a shop (the button is
// hidden), whatever is configured.
std::string ToolShopAddress(std::string_view vendorCode, std::string_view configured = {});

// Registers the openers of "Tool Storage...", "Material Storage..." and "Tool Changer...".
void RegisterTechnologyDialogs(FrameDialogRegistry& registry);
