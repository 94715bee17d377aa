// The registration of the CNC dialogs with the property dispatcher.
#pragma once

class ObjectDialogRegistry;

// Registers the factory of every CNC operation editor and CNC auxiliary dialog this library holds
// under its template id; the program calls it once at start-up.
void RegisterCncDialogs(ObjectDialogRegistry& registry);

class FrameDialogRegistry;

// Registers the controller configuration dialogs under their menu commands (mechanics, switches
// and relays, postprocessor, macros): each runs over the active configuration and, after OK, makes
// its working copy the active one.
void RegisterCncMenuDialogs(FrameDialogRegistry& registry);
