// The texts of the tool palette.
#include "app/palette/PaletteTexts.h"

#include <array>

#include "app/frame/CommandRegistry.h"
#include "model/AppString.h"

namespace {

struct PaletteString {
    PaletteTextId id;
    std::string_view german;
    std::string_view english;
};

constexpr std::array kTexts = {
    PaletteString{PaletteTextId::TabDesign, "Konstruktion", "Design"},
    PaletteString{PaletteTextId::TabForms, "Formobjekte", "Form Objects"},
    PaletteString{PaletteTextId::TabCam, "CAM", "CAM"},
    PaletteString{PaletteTextId::TabDrawing, "Zeichnung", "Drawing"},
    PaletteString{PaletteTextId::ColourOthers, "Weitere...", "Others..."},
    PaletteString{PaletteTextId::ColourNone, "ohne", "none"},
    PaletteString{PaletteTextId::Style, "Stil", "Style"},
    PaletteString{PaletteTextId::Width, "Breite", "Width"},
    PaletteString{PaletteTextId::Colour, "Farbe", "Color"},
    PaletteString{PaletteTextId::Guidelines, "Hilfsgeometrie", "Guidelines"},
    PaletteString{PaletteTextId::UndoCaption, "Undo %1", "Undo %1"},
    PaletteString{PaletteTextId::RedoCaption, "Redo %1", "Redo %1"},
    PaletteString{PaletteTextId::LayerButton, "Layer...", "Layer..."},
    PaletteString{PaletteTextId::Snap, " Snap", " Snap"},
    PaletteString{PaletteTextId::Preview, "Vorschau", "Preview"},
    PaletteString{PaletteTextId::Machine, "Maschine", "Machine"},
    PaletteString{PaletteTextId::Material, "Material", "Material"},
    PaletteString{PaletteTextId::GcodeUpdate, "G-Code aktualisieren", "G-Code Update"},
    PaletteString{PaletteTextId::TextHeight, "Text", "Text"},
    PaletteString{PaletteTextId::Tolerance, "Tol", "Tol"},
    PaletteString{PaletteTextId::NoValue, "- ? -", "- ? -"},
    PaletteString{PaletteTextId::LayerCaption, "Layer", "Layer"},
    PaletteString{PaletteTextId::LayerNumber, "Nr.", "No."},
    PaletteString{PaletteTextId::LayerVisible, "sichtbar", "Visible"},
    PaletteString{PaletteTextId::LayerName, "Name", "Name"},
    PaletteString{PaletteTextId::LayerDimmed, "gedimmt", "Dimmed"},
    PaletteString{PaletteTextId::Ok, "OK", "OK"},
    PaletteString{PaletteTextId::Cancel, "Abbrechen", "Cancel"},
};

} // namespace

std::string_view PaletteText(PaletteTextId id) {
    for (const PaletteString& text : kTexts) {
        if (text.id == id)
            return gUiLanguage == 0 ? text.german : text.english;
    }
    return {};
}

QString PaletteQText(PaletteTextId id) {
    const std::string_view text = PaletteText(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view PaletteTip(int commandId, int32_t language) {
    const CommandRow* row = FindCommand(commandId);
    return row == nullptr ? std::string_view() : CommandTip(*row, language);
}

std::string_view PaletteTip(int commandId) {
    return PaletteTip(commandId, gUiLanguage);
}

QString PaletteQTip(int commandId) {
    const std::string_view tip = PaletteTip(commandId);
    return QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
}
