// The text tool: places a new text (single-stroke or TrueType, whichever kind was created last,
// in that kind's last font) at a click or at typed X and Y, turned by a typed angle or along the
// curve under the cursor, through the text's property dialog.
#pragma once

#include <memory>

#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "modeler/GKernova.h"

// The run's preview texts, reused by every preview.
struct TextToolRun : ToolRunState {
    GVText strokePreview{std::string_view{}};
    GTTText trueTypePreview{std::string_view{}};
};

// Values X, Y and the angle (degrees). Fixed X and Y place the text without a click; a fixed
// angle turns it, but a text over a curve follows the curve. The new text opens in the property
// dialog (the modeler's EditObject): confirmed, it is added as one undo step and the tool starts
// again; cancelled, nothing is added and the select tool follows.
void StartTextTool(GKernova& modeler, ToolMode mode);

// What the next text will be: a TrueType text or not, and each kind's font. The tool fonts are
// the "vfont" and "ttfont" options at their first use.
bool TextToolMakesTrueType();
const GFont& TextToolFont(bool trueType);
// Remembers the kind and font of a created text (the tool does so after a confirmed dialog; a
// dialog that turns a text into the other kind does so too). Other objects change nothing.
void TextToolRemember(const GObject& created);
// Back to a single-stroke text in the option fonts (for tests and a new session).
void TextToolReset();
