// The document's commands that read the tool palette's controls: the grid buttons, the snap box
// and step, the pen of new objects (line type, width, colour mode, colour), the layer list, the
// layer dialog, and the align pop-up with its six buttons.
#pragma once

#include "app/frame/CommandIds.h"

class DocumentWindows;
class QuillmarDoc;

// Whether the command is one of these (offered while a drawing is open).
bool IsPaletteCommand(CommandId id);
// Runs the command on the document with the values of the shown palette; nothing happens
// without a palette. False for a command that is not one of these.
bool RunPaletteCommand(CommandId id, QuillmarDoc& document, DocumentWindows* windows);
// Hides the align pop-up of the shown palette (a command ends).
void HideAlignPalette();

// The line type and width index of a box position, held within the boxes' tables (5 types,
// 10 widths), so a position or a stored value outside them never indexes past the end.
int ClampLineType(int lineType);
int ClampLineWidth(int widthIndex);
