// The texts of the tool palette.
#include "app/palette/PaletteTexts.h"

#include <array>

#include "model/LocalizedText.h"
#include "tools/ToolCommands.h"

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

// The tooltips of the buttons that start no tool of the tools' list; a tool's tooltip is in its
// row there.
struct PaletteTipRow {
    int id;
    std::string_view german;
    std::string_view english;
};

constexpr std::array kTips = {
    PaletteTipRow{57600, "Neu", "New"},
    PaletteTipRow{57601, "Öffnen", "Open"},
    PaletteTipRow{57603, "Speichern", "Save"},
    PaletteTipRow{57604, "Speichern unter", "Save as"},
    PaletteTipRow{32600, "Alle speichern", "Save all"},
    PaletteTipRow{57635, "Ausschneiden", "Cut"},
    PaletteTipRow{57634, "Kopieren", "Copy"},
    PaletteTipRow{57637, "Einfügen", "Paste"},
    PaletteTipRow{57607, "Drucken", "Print"},
    PaletteTipRow{57664, "Info", "About"},
    PaletteTipRow{1010, "Richtet die Ansicht senkrecht zur XY-Ebene aus.",
                  "Directs the view perpendicular to the XY plane."},
    PaletteTipRow{1011, "Richtet die Ansicht senkrecht zur YZ-Ebene aus.",
                  "Directs the view perpendicular to the YZ plane."},
    PaletteTipRow{1012, "Richtet die Ansicht senkrecht zur ZX-Ebene aus.",
                  "Directs the view perpendicular to the ZX plane."},
    PaletteTipRow{1015, "Stellt alle Objekte des Modells dar.", "Represents all objects in the model."},
    PaletteTipRow{1016, "Richtet die Ansicht senkrecht zur aktiven Zeichenebene aus.",
                  "Aligns the view perpendicular to the active drawing plane."},
    PaletteTipRow{1017, "Setzt den Drehpunkt des Modells (alternativ: Klick mit der mittleren Maustaste).",
                  "Sets the pivot point of the model (alternatively: click MMB)."},
    PaletteTipRow{1008, "Zeigt das eingestellte Raster als Linien.", "Shows the set grid as lines."},
    PaletteTipRow{1009, "Zeigt das eingestellte Raster als Punkte.", "Shows the set grid as dots."},
    PaletteTipRow{1020, "Rückgängig (STRG + Z).", "Undo (CTRL + Z)."},
    PaletteTipRow{1021, "Wiederholen (STRG + Y).", "Redo (CTRL + Y)."},
    PaletteTipRow{1030, "Zeigermodus zum Verschieben und Auswählen von Objekten.",
                  "Pointer mode for moving and selecting objects."},
    PaletteTipRow{1031, "Wählt verbundene Objekte (Pfad).", "Selects connected objects (path)."},
    PaletteTipRow{1053, "Aktualisiert verknüpfte Geometrie und Formfinder.",
                  "Updates linked geometry and formfinder."},
    PaletteTipRow{1050, "Erzeugt eine neue Zeichenebene in 3D (Doppelklick zum Aktivieren).",
                  "Creates a new drawing plane in 3D (double click to activate)."},
    PaletteTipRow{1052, "Wechselt in den 3D-Modus, um eine neue Arbeitsebene zu aktivieren.",
                  "Switches to 3D mode to activate a new working plane."},
    PaletteTipRow{1040, "Sammelt die ausgewählten Objekte in einem Ordner.",
                  "Collects the selected objects in a folder."},
    PaletteTipRow{1041, "Gruppiert die ausgewählten Objekte in einer starren Gruppe.",
                  "Groups the selected objects in a rigid group."},
    PaletteTipRow{1042, "Löst die Gruppierung der ausgewählten Objekte.", "Ungroups the selected objects."},
    PaletteTipRow{1119, "Fügt ein Hintergrund-Rasterbild ein.", "Inserts a background raster image."},
    PaletteTipRow{1120, "Richtet ein Rasterbild an einer Bezugslinie aus und skaliert es.",
                  "Aligns and scales a raster image acording to a reference line."},
    PaletteTipRow{1132, "Richtet die ausgewählten Objekte aus.", "Aligns the selected objects."},
    PaletteTipRow{1148, "Prüft, ob ein Pfad offen (rot), geschlossen (grün) oder verdreht (blau) ist.",
                  "Checks, if a path is open (red), closed (green) or twisted (blue)"},
    PaletteTipRow{1158, "Erzeugt und zeigt die Fräsbahnen.", "Generates and displays the milling tracks."},
    PaletteTipRow{2501, "Richtet die Oberkanten aus.", "Aligns the top edges."},
    PaletteTipRow{2503, "Richtet die linken Kanten aus.", "Aligns the left edges."},
    PaletteTipRow{2405, "Richtet an einer gemeinsamen senkrechten Achse aus.",
                  "Aligns on a common vertical axis."},
    PaletteTipRow{2505, "Richtet an einer gemeinsamen waagerechten Achse aus.",
                  "Aligns on a common horizontal axis."},
    PaletteTipRow{2507, "Richtet die rechten Kanten aus.", "Aligns the right edges."},
    PaletteTipRow{2511, "Richtet die Unterkanten aus.", "Aligns the bottom edges."},
    PaletteTipRow{2377, "Zeigt die Konfiguration des Werkzeugwechslers.",
                  "Shows the configuration of the tool changer."},
    PaletteTipRow{2378, "Setzt alle Schnittwerte auf die des Werkzeuglagers zurück.",
                  "Resets all cutting parameter to those of the tool store."},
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
    if (const ToolCommand* tool = FindToolCommand(commandId))
        return ToolTipText(*tool, language);
    for (const PaletteTipRow& row : kTips) {
        if (row.id == commandId)
            return language == 0 ? row.german : row.english;
    }
    return {};
}

std::string_view PaletteTip(int commandId) {
    return PaletteTip(commandId, gUiLanguage);
}

QString PaletteQTip(int commandId) {
    const std::string_view tip = PaletteTip(commandId);
    return QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
}
