// The document's commands of the tool palette's controls (their registry rows,
// PaletteCommandRows): the grid buttons, the snap box and step, the pen of new objects (line
// type, width, colour mode, colour), the layer list, the layer dialog, and the align pop-up with
// its six buttons. Each control sends its value with its command; no handler reads a control.
#pragma once

#include "app/frame/CommandRegistry.h"

// Shows the align pop-up of the shown palette under its align button, hides it (a command ends).
void ShowAlignPalette();
void HideAlignPalette();

// The line type and width index of a box position, held within the boxes' tables (5 types,
// 10 widths), so a position or a stored value outside them never indexes past the end.
int ClampLineType(int lineType);
int ClampLineWidth(int widthIndex);
