// The texts of the tool palette.
#include "app/palette/PaletteTexts.h"

#include <array>

#include "model/LocalizedText.h"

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
    PaletteTipRow{1060, "Löscht ein Objekt oder die Auswahlliste (ENTF).",
                  "Deletes an object or the selection list (DEL)."},
    PaletteTipRow{1050, "Erzeugt eine neue Zeichenebene in 3D (Doppelklick zum Aktivieren).",
                  "Creates a new drawing plane in 3D (double click to activate)."},
    PaletteTipRow{1052, "Wechselt in den 3D-Modus, um eine neue Arbeitsebene zu aktivieren.",
                  "Switches to 3D mode to activate a new working plane."},
    PaletteTipRow{1040, "Sammelt die ausgewählten Objekte in einem Ordner.",
                  "Collects the selected objects in a folder."},
    PaletteTipRow{1041, "Gruppiert die ausgewählten Objekte in einer starren Gruppe.",
                  "Groups the selected objects in a rigid group."},
    PaletteTipRow{1042, "Löst die Gruppierung der ausgewählten Objekte.", "Ungroups the selected objects."},
    PaletteTipRow{1136, "Ermittelt die Abmessungen eines Objekts.", "Finds the dimensions of an object."},
    PaletteTipRow{1137, "Misst den Abstand zwischen zwei Punkten oder Objekten.",
                  "Measures the distance between two points or objects."},
    PaletteTipRow{1138, "Berechnet Schwerpunkt und Trägheitswerte einer Fläche.",
                  "Calculates the COG and the inertia properties of an area."},
    PaletteTipRow{1063, "Erzeugt einen Punkt.", "Creates a point."},
    PaletteTipRow{1064, "Erzeugt den Mittelpunkt zwischen zwei Positionen.",
                  "Creates midpoint between two positions"},
    PaletteTipRow{1065, "Erzeugt eine Anzahl Punkte in gleichem Abstand auf einer Kontur.",
                  "Creates a number of points at the same distance on a contour"},
    PaletteTipRow{1067, "Zeichnet eine Hilfslinie durch zwei Punkte (Vorgaben mit RMT).",
                  "Draws an auxiliary line through two points (specifications with RMB)."},
    PaletteTipRow{1068, "Zeichnet einen Hilfskreis durch Mittelpunkt und Radius (Eingabe mit RMT).",
                  "Draws an auxiliary circle through center point and radius (input with RMB)"},
    PaletteTipRow{1069, "Zeichnet eine Mittellinie durch zwei Punkte (Vorgaben mit RMT).",
                  "Draws a center line through two points (specifications with RMB)."},
    PaletteTipRow{1070, "Zeichnet eine Hilfsgeometrie parallel zu einer Kontur (Abstand mit RMT).",
                  "Draws an auxiliary geometry parallel to a contour (distance with RMB)."},
    PaletteTipRow{1073, "Zeichnet eine Linie durch zwei Punkte (Vorgaben mit RMT).",
                  "Draws a line through two points (default with RMB)."},
    PaletteTipRow{1074, "Zeichnet eine Polylinie bis zum Schließen oder Doppelklick.",
                  "Draw a polyline until closed or double-click to end."},
    PaletteTipRow{1077, "Zeichnet ein achsparalleles Rechteck durch zwei Punkte.",
                  "Draws an axially parallel rectangle through two points."},
    PaletteTipRow{1078, "Zeichnet ein Rechteck mit Grundlinie und Höhe.",
                  "Draws a rectangle with baseline and height."},
    PaletteTipRow{1079, "Zeichnet ein regelmäßiges Vieleck durch Mittelpunkt und Schlüsselweite.",
                  "Draws a regular polygon through the center and a point on the width across flats."},
    PaletteTipRow{1080, "Zeichnet einen Kreis durch Mittelpunkt und einen Punkt auf dem Umfang.",
                  "Draws a circle through the center and a point on the circumference."},
    PaletteTipRow{1081, "Zeichnet einen Kreis durch zwei diagonale Punkte (Richtungszug aktiv).",
                  "Draws a circle through two diagonal points (directional pull activated)."},
    PaletteTipRow{1082, "Zeichnet einen Kreis durch drei Objekte (Richtungszug aktiv).",
                  "Draws a circle through three objects (directional pull activated)."},
    PaletteTipRow{1083, "Zeichnet einen Bogen durch Mittelpunkt, Start- und Endpunkt.",
                  "Draws an arc through the center, start and end points."},
    PaletteTipRow{1084, "Zeichnet einen Bogen durch drei Objekte (Richtungszug aktiv).",
                  "Draws an arc through three objects (directional pulling activated)."},
    PaletteTipRow{1085, "Zeichnet einen Bogen tangential an ein Konturelement.",
                  "Draws an arc tangent to a contour element."},
    PaletteTipRow{1086, "Zeichnet eine Ellipse (Vorgaben mit RMT).", "Draws an ellipse (default with RMB)."},
    PaletteTipRow{1087, "Zeichnet ein Langloch (Vorgaben mit RMT).",
                  "Draws an elongated hole (specifications with RMB)."},
    PaletteTipRow{1088, "Zeichnet ein Langloch mit verschiedenen Radien (Vorgaben mit RMT).",
                  "Draws an elongated hole with different radii (specifications with RMB)."},
    PaletteTipRow{1089, "Zeichnet eine Nut um eine vorhandene Kontur (Vorgaben mit RMT).",
                  "Draws a groove around an existing contour (specifications with RMB)."},
    PaletteTipRow{1090, "Zeichnet eine tangentiale Verbindungskurve zwischen zwei Konturen.",
                  "Draws a tangential connection curve between two contours."},
    PaletteTipRow{1091, "Zeichnet eine Bézierkurve durch ein Stützpolygon mit 4 Punkten.",
                  "Draws a Bezier curve through a support polygon with 4 points"},
    PaletteTipRow{1092, "Zeichnet einen kubisch interpolierenden Spline mit max. 30 Stützpunkten.",
                  "Draws a cubic interpolating spline with max. 30 support points."},
    PaletteTipRow{1093, "Zeichnet eine Offsetkurve (Abstand mit RMT, [SHIFT] = scharfe Ecken).",
                  "Draws an offset curve (distance  with RMB, [SHIFT] = sharp edges)."},
    PaletteTipRow{1094, "Zeichnet einen approximierenden Spline durch max. 30 Stützpunkte.",
                  "Draws an approximating spline through max. 30 support points."},
    PaletteTipRow{1100, "Trimmt eine Kontur auf einen Punkt oder den Schnitt mit einer anderen Kontur.",
                  "Trims a contour to a point or the cut with another contour."},
    PaletteTipRow{1101, "Trimmt zwei Konturen auf ihren Schnittpunkt.",
                  "Trims two contours to their intersection."},
    PaletteTipRow{1102, "Löscht den Abschnitt einer Kontur bis zum nächsten Schnittpunkt.",
                  "Deletes the section of a contour up to the next intersection."},
    PaletteTipRow{1103, "Verrundet zwei Konturen (Radius mit RMT).",
                  "Rounds two contours (radius entry with RMB)."},
    PaletteTipRow{1104, "Erzeugt eine Fase an zwei Konturen (Abstand und Winkel mit RMT).",
                  "Creates a chamfer on two contours (distance and angle with RMB)."},
    PaletteTipRow{1105, "Erzeugt einen Freistich (Radius mit RMT).",
                  "Creates an undercut (radius entry with RMB)."},
    PaletteTipRow{1106, "Teilt eine Kontur an einem zweiten Objekt.", "Splits a contour on a second object."},
    PaletteTipRow{1107, "Heilt Trimmfehler in der Auswahlliste mit einer Toleranz.",
                  "Heals trim errors within the selectionlist by a given tolerance"},
    PaletteTipRow{1108, "Kehrt die Richtung einer Kurve oder eines Pfads um (oder der Auswahl).",
                  "Inverts the direction of a curve or path (or the current selection)"},
    PaletteTipRow{1109, "Fasst doppelte oder überlappende Geometrie und Punkte der Auswahl zusammen.",
                  "Merges doubled or overlapping geometry and points of the selection list."},
    PaletteTipRow{1110, "Erzeugt die Umrisse einer Gravur- oder TrueType-Schrift.",
                  "Creates the outlines of an engraved or TrueType font"},
    PaletteTipRow{1119, "Fügt ein Hintergrund-Rasterbild ein.", "Inserts a background raster image."},
    PaletteTipRow{1120, "Richtet ein Rasterbild an einer Bezugslinie aus und skaliert es.",
                  "Aligns and scales a raster image acording to a reference line."},
    PaletteTipRow{1126, "Erzeugt Kopien in linearer Anordnung.",
                  "Generates a number of copies in a translational arrangement."},
    PaletteTipRow{1127, "Erzeugt Kopien in drehender Anordnung.",
                  "Creates a number of copies in a rotating arrangement."},
    PaletteTipRow{1128, "Dreht ein Objekt oder die Auswahlliste mit der Maus um einen Punkt.",
                  "Rotates an object or the selection list with the mouse around a point."},
    PaletteTipRow{1129, "Skaliert ein Objekt oder die Auswahlliste relativ zu einem Bezugspunkt.",
                  "Scales an object or the selection list relative to a reference point."},
    PaletteTipRow{1130, "Spiegelt ein Objekt oder die Auswahlliste.",
                  "Mirrors an object or the selection list."},
    PaletteTipRow{1131, "Erzeugt eine gespiegelte Kopie von Objekten oder der Auswahlliste.",
                  "Creates a mirrored copy of objects or the selection list."},
    PaletteTipRow{1132, "Richtet die ausgewählten Objekte aus.", "Aligns the selected objects."},
    PaletteTipRow{1964, "Wandelt eine Kurve in eine Kontur aus Bögen (Toleranz mit RMT).",
                  "Converts a curve into a contour of arcs (tolerance with RMB)."},
    PaletteTipRow{1965, "Wandelt eine Kurve in eine Kontur aus Linien (Toleranz mit RMT).",
                  "Converts a curve into a contour of lines (tolerance with RMB)."},
    PaletteTipRow{1111, "Erzeugt eine Kontur durch manuelle Auswahl.",
                  "Creates a contour by manual selection."},
    PaletteTipRow{1112, "Findet eine geschlossene Kontur (Umriss) um einen Punkt.",
                  "Finds a closed contour (outline) around a point."},
    PaletteTipRow{1115, "Extrahiert die Geometrie aus einer Gruppe oder einem Formobjekt.",
                  "Extracts the geometry from a group or a formobject."},
    PaletteTipRow{1952, "Erzeugt ein achsparalleles Rechteck durch zwei Punkte.",
                  "Creates an axially parallel rectangle through two points."},
    PaletteTipRow{1953, "Erzeugt ein Rechteck mit Grundlinie und Höhe.",
                  "Creates a rectangle with baseline and height."},
    PaletteTipRow{1954, "Erzeugt ein Sechseck durch Mittelpunkt und Schlüsselweite.",
                  "Creates a hexagon through the center and a point on the width across flats."},
    PaletteTipRow{1956, "Erzeugt ein Langloch.", "Creates an elongated hole."},
    PaletteTipRow{1957, "Erzeugt ein Langloch mit verschiedenen Radien.",
                  "Creates an elongated hole with different radii."},
    PaletteTipRow{1143, "Erzeugt eine Fräsbearbeitung.", "Creates an milling machining record."},
    PaletteTipRow{1148, "Prüft, ob ein Pfad offen (rot), geschlossen (grün) oder verdreht (blau) ist.",
                  "Checks, if a path is open (red), closed (green) or twisted (blue)"},
    PaletteTipRow{1158, "Erzeugt und zeigt die Fräsbahnen.", "Generates and displays the milling tracks."},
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
    for (const PaletteTipRow& row : kTips) {
        if (row.id == commandId)
            return language == 0 ? row.german : row.english;
    }
    return {};
}

std::string_view PaletteTip(int commandId) {
    return PaletteTip(commandId, gUiLanguage);
}
