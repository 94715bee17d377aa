// The texts of the tool palette in German and English: the captions of the panes, pages and the
// layer dialog, and the tooltip of every palette button (by its command number, from its command's
// row).
#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

enum class PaletteTextId : int32_t {
    TabDesign = 314,
    TabForms = 316,
    TabCam = 317,
    TabDrawing = 318,
    ColourOthers = 1599,
    ColourNone = 1600,
    Style,
    Width,
    Colour,
    Guidelines,
    UndoCaption, // "Undo %1"
    RedoCaption,
    LayerButton,
    Snap,
    Preview,
    Machine,
    Material,
    GcodeUpdate,
    TextHeight,
    Tolerance,
    NoValue, // "- ? -"
    LayerCaption,
    LayerNumber,
    LayerVisible,
    LayerName,
    LayerDimmed,
    Ok,
    Cancel,
};

// The text in the language of gUiLanguage (UTF-8).
std::string_view PaletteText(PaletteTextId id);
QString PaletteQText(PaletteTextId id);

// The tooltip of a palette button, in the language (0 German, 1 English); empty for a number
// without one.
std::string_view PaletteTip(int commandId, int32_t language);
// The same in the language of gUiLanguage.
std::string_view PaletteTip(int commandId);
QString PaletteQTip(int commandId);
