// The menu commands of the presets, the tool export and the vendor initial setup.
#pragma once

class FrameDialogRegistry;

// Registers "Presets...", "Export Tools..." and the vendor's initial setup. After the presets'
// OK the options become the program's, the approximation tolerances follow them, the frame
// restarts (or stops) its autosave timer and every open drawing takes the options.
void RegisterSetupDialogs(FrameDialogRegistry& registry);
