// The texts of the tool palette in German and English: the captions of the panes, pages and the
// layer dialog, and the tooltip of every palette button (by its command number, from its command's
// row).
#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

#include "app/AppTexts.h"

// The palette's captions by their names here; the texts are those of the application's string
// table (the ids are its ids).
enum class PaletteTextId : int32_t {
    TabDesign = static_cast<int32_t>(AppStringId::PaletteTabDesign),
    TabForms = static_cast<int32_t>(AppStringId::PaletteTabForms),
    TabCam = static_cast<int32_t>(AppStringId::PaletteTabCam),
    TabDrawing = static_cast<int32_t>(AppStringId::PaletteTabDrawing),
    ColourOthers = static_cast<int32_t>(AppStringId::ColourOthers),
    ColourNone = static_cast<int32_t>(AppStringId::ColourNone),
    Style = static_cast<int32_t>(AppStringId::PaletteStyle),
    Width = static_cast<int32_t>(AppStringId::PaletteWidth),
    Colour = static_cast<int32_t>(AppStringId::PaletteColour),
    Guidelines = static_cast<int32_t>(AppStringId::PaletteGuidelines),
    UndoCaption = static_cast<int32_t>(AppStringId::PaletteUndoCaption),
    RedoCaption = static_cast<int32_t>(AppStringId::PaletteRedoCaption),
    LayerButton = static_cast<int32_t>(AppStringId::PaletteLayerButton),
    Snap = static_cast<int32_t>(AppStringId::PaletteSnap),
    Preview = static_cast<int32_t>(AppStringId::PalettePreview),
    Machine = static_cast<int32_t>(AppStringId::PaletteMachine),
    Material = static_cast<int32_t>(AppStringId::PaletteMaterial),
    GcodeUpdate = static_cast<int32_t>(AppStringId::PaletteGcodeUpdate),
    TextHeight = static_cast<int32_t>(AppStringId::PaletteTextHeight),
    Tolerance = static_cast<int32_t>(AppStringId::PaletteTolerance),
    NoValue = static_cast<int32_t>(AppStringId::PaletteNoValue),
    LayerCaption = static_cast<int32_t>(AppStringId::LayerCaption),
    LayerNumber = static_cast<int32_t>(AppStringId::LayerNumber),
    LayerVisible = static_cast<int32_t>(AppStringId::LayerVisible),
    LayerName = static_cast<int32_t>(AppStringId::LayerName),
    LayerDimmed = static_cast<int32_t>(AppStringId::LayerDimmed),
    Ok = static_cast<int32_t>(AppStringId::DialogOk),
    Cancel = static_cast<int32_t>(AppStringId::DialogCancel),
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
