// The images of the palette buttons, drawn by the program itself: a small pictogram per command
// (a line, a circle, an arc ...), and for a command without one a short lettering.
#pragma once

#include <QIcon>

// The image of the command's button, drawn at 32 x 32 pixels and scaled by the icon engine.
QIcon PaletteIcon(int commandId);
