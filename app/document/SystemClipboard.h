// The drawing's objects on the system clipboard: a copy puts the internal clipboard's objects
// there as native model text (under "text/plain" and the program's own type), as SVG, DXF and
// HPGL; a paste fills the internal clipboard again from what the system clipboard holds.
#pragma once

#include <string_view>

class ClipboardService;
class QuillmarDoc;

inline constexpr const char* kClipboardTextType = "text/plain";
inline constexpr const char* kClipboardModelType = "application/x-quillmar-model";
inline constexpr const char* kClipboardDxfType = "application/dxf";
inline constexpr const char* kClipboardSvgType = "image/svg+xml";
inline constexpr const char* kClipboardHpglType = "application/plt";

// Whether a plain text is native model text: "#BEGIN" after leading blanks (spaces, tabs, line
// ends). Any other text is someone else's and is never read as a model.
bool IsNativeClipboardText(std::string_view text);

// Builds every format from the internal clipboard first and puts them on the system clipboard
// at once: the native text, SVG (millimetres) and HPGL, each with LF line ends, and DXF. When
// the native text cannot be made, or the system clipboard refuses, it stays as it was and the
// answer is false. A DXF that cannot be made leaves that format out.
bool CopyToSystemClipboard(QuillmarDoc& document, ClipboardService& clipboard);

// Fills the internal clipboard from the system clipboard, in this order: the program's own
// type, a plain text that is native model text, DXF (with the unit of its $INSUNITS), SVG (at
// gImportScale, the unit of the last SVG import), HPGL (its pen groups). When the
// system clipboard still holds this program's last copy, the internal clipboard is left as it
// is, so pasting it again gives new ids as within the program; objects that come from outside
// always take new ids when pasted. Nothing usable leaves the internal clipboard empty.
// True when the internal clipboard was filled from outside (its objects take new ids).
bool PasteFromSystemClipboard(QuillmarDoc& document, ClipboardService& clipboard);

// Pastes the internal clipboard into the drawing as one change. With `keepNames` the pasted
// objects keep the names they were copied with (a paste gives them new ids, and with the ids
// the modeler numbers their names anew, which must not happen to objects copied elsewhere).
void PasteInternalClipboard(QuillmarDoc& document, bool keepNames);
