// The texts of the string table.
#include "app/AppTexts.h"

#include <array>

#include "model/LocalizedText.h"

namespace {

// Holds the user-interface strings in German and English and looks them up by id. The table is a
// compile-time constant, so the checks below it run while building and a lookup needs no set-up or
// loading. A request goes from AppText with an id to AppText with a language, which scans the
// table for the row and picks one of its two texts. In each row the id comes first, then the
// German and then the English text. The array takes its length from the rows, which is why each
// one names its type AppString.
constexpr std::array kTable = {
    AppString{AppStringId::ProcessRelay, "Prozessrelais", "Process Relay"},
    AppString{
        AppStringId::AssignLinkQuestion,
        "Das Objekt ist bereits einer Bearbeitung zugeordnet.\nSoll der Bearbeitung ein Link zugeordnet "
        "werden?\n  ->",
        "Object is already assigned to a CNC operation.\nAssign a link to object?\n  ->"},
    AppString{AppStringId::InstallPathNotSet, "Der Installationspfad von Quillmar ist nicht gesetzt!",
              "The Quillmar installation Path is not set!!"},
    AppString{AppStringId::FilesNotWritten, "Folgende Dateien konnten nicht gespeichert werden:\n\t",
              "The following Files could not be written:\n\t"},
    AppString{AppStringId::KindConfiguration, "\t(G-Code-/Maschinenkonfiguration)\n",
              "\t (G-Code and Machine Configuration)\n"},
    AppString{AppStringId::KindOptions, "\t (Programmoptionen/Farben)\n",
              "\t (Program Options and Colors)\n"},
    AppString{AppStringId::KindTechnology, "\t (Werkzeugliste/Materialspeicher)\n",
              "\t (Tool List and Material Storage)\n"},
    AppString{AppStringId::KindMachineList, "\t (Maschinen-Liste)\n", "\t (Machine List)\n"},
    AppString{AppStringId::FieldNotANumber, "\"%s\" ist keine gültige Zahl. Das Feld behält seinen Wert %s.",
              "\"%s\" is not a valid number. The field keeps its value %s."},
    AppString{AppStringId::FieldNeedsValue, "Dieses Feld braucht einen Wert. Es behält seinen Wert %s.",
              "This field needs a value. It keeps its value %s."},
    AppString{AppStringId::CncSoftwareNotOpened, "Die CNC-Software kann nicht geöffnet werden!",
              "The CNC software can not be opened!"},
    AppString{AppStringId::ProgramStale,
              "Das G-Code-Programm passt nicht mehr zur Zeichnung. Soll es neu erzeugt werden?",
              "The G-code program no longer matches the drawing. Generate it again?"},
    AppString{
        AppStringId::HandOverRefused,
        "Es ist kein Steuerprogramm eingerichtet, und eine Datei mit dieser Endung wird nicht geöffnet: ",
        "No control program is set up, and a file with this extension is not opened: "},
    AppString{AppStringId::ProgramNotWritten, "Das Programm konnte nicht geschrieben werden:\n",
              "The program could not be written:\n"},
    AppString{AppStringId::ProgramStaleMark, "Veraltet: G-Code neu erzeugen",
              "Out of date: update the G-code"},
    AppString{AppStringId::ReadProblems, "Beim Lesen der Datei gab es Probleme:\n",
              "There were problems reading the file:\n"},
    AppString{AppStringId::SelectObjectsFirst, "Bitte vorher Objekte selektieren!",
              "Please select objects before operation!"},
    AppString{AppStringId::AirfoilMissing, "Aeroprofil wurde nicht gefunden!", "Airfoil does not exist!"},
    AppString{AppStringId::InvalidParameter, "Ungültiger Parameter: ", "Invalid Parameter:"},
    AppString{AppStringId::IdenticalOperand, "Identischer Operand: ", "Identical Operand: "},
    AppString{AppStringId::AlreadyAssigned, "Das Objekt ist bereits einer Bearbeitung zugeordnet: ",
              "Object is already assigned to a CNC operation: "},
    AppString{AppStringId::LeadAlreadyDefined,
              "Die Kontur hat bereits eine Anfahrposition: ", "Path has already a lead defined: "},
    AppString{AppStringId::NotAssigned, "Die Kontur ist keiner Bearbeitung zugeordnet: ",
              "Object is not assigned to any CNC operation: "},
    AppString{AppStringId::DialogOk, "OK", "OK"},
    AppString{AppStringId::DialogClose, "Schließen", "Close"},
    AppString{AppStringId::DialogCancel, "Abbrechen", "Cancel"},
    AppString{AppStringId::GroupPropertiesTitle, "Eigenschaften Gruppe", "Group Properties"},
    AppString{AppStringId::PointPropertiesTitle, "Eigenschaften Punkt", "Point Properties"},
    AppString{AppStringId::GuideLinePropertiesTitle, "Eigenschaften Hilfslinie", "Guide Line Properties"},
    AppString{AppStringId::GuideCirclePropertiesTitle, "Eigenschaften Hilfskreis", "Guide Circle Properties"},
    AppString{AppStringId::GroupRigid, "Starr", "Rigid"},
    AppString{AppStringId::GroupFormFinder, "Formfinder", "Form Finder"},
    AppString{AppStringId::GroupObjectCount, "Anzahl Objekte:", "Number of Objects:"},
    AppString{AppStringId::GroupPathCount, "Anzahl Pfade", "Number of Paths"},
    AppString{AppStringId::GroupOpenPaths, "offen:", "open:"},
    AppString{AppStringId::GroupClosedPaths, "geschlossen:", "closed:"},
    AppString{AppStringId::PointPosition, "Position", "Position"},
    AppString{AppStringId::GeometryFrame, "Geometrie", "Geometry"},
    AppString{AppStringId::ReferencePoint, "Bezugspunkt", "Reference Point"},
    AppString{AppStringId::CenterLabel, "Mittelpunkt", "Center"},
    AppString{AppStringId::CoordinateX, "X", "X"},
    AppString{AppStringId::CoordinateY, "Y", "Y"},
    AppString{AppStringId::AngleLabel, "Winkel", "Angle"},
    AppString{AppStringId::RadiusLabel, "Radius", "Radius"},
    AppString{AppStringId::LineProperties, "Eigenschaften Linie", "Line Properties"},
    AppString{AppStringId::ArcProperties, "Eigenschaften Kreisbogen", "Arc Properties"},
    AppString{AppStringId::StartingPoint, "Startpunkt", "Starting Point"},
    AppString{AppStringId::Endpoint, "Endpunkt", "Endpoint"},
    AppString{AppStringId::PolarDescription, "Polare Angabe", "Polar Description"},
    AppString{AppStringId::LengthLabel, "Länge", "Length"},
    AppString{AppStringId::StartingAngle, "Startwinkel", "Starting Angle"},
    AppString{AppStringId::EndAngle, "Endwinkel", "End Angle"},
    AppString{AppStringId::ClosedCircle, "Vollkreis", "Closed Circle"},
    AppString{AppStringId::Clockwise, "UZS", "CW"},
    AppString{AppStringId::CounterClockwise, "GUZS", "CCW"},
    // The relay page, the plunge strategy dialog and the edge processing page of the CNC editors.
    AppString{AppStringId::RelayStartGroup, "Zyklus Start - Relais einschalten",
              "Start Cycle - Switch on Relay"},
    AppString{AppStringId::RelayEndGroup, "Zyklus Ende - Relais ausschalten", "End Cycle - Switch off Relay"},
    AppString{AppStringId::PlungeTitle, "Eintauchstrategie", "Immersion Strategy"},
    AppString{AppStringId::PlungeLimitsHeading, "Automatische Begrenzung der Eingabewerte bei [OK]",
              "Automatic limitation of input values by [OK]"},
    AppString{AppStringId::PlungeAngleLimits, "Winkel:  1° ... 89°", "Angle:  1° ... 89°"},
    AppString{AppStringId::PlungeHelixLimits, "Helix-Durchmesser:  5% ... 95%   D-Werkzeug",
              "Helix-Diameter:  5% ... 95%   D-Tool"},
    AppString{AppStringId::PlungeStrokeLimits, "Pendelweg:  min 5%  D-Werkzeug",
              "Pendulum-Stroke:  min 5%  D-Tool"},
    AppString{AppStringId::PlungeVertical, "Senkrecht", "Vertical"},
    AppString{AppStringId::PlungeHelix, "Helix", "Helix"},
    AppString{AppStringId::PlungeCenterAngle, "Steigungswinkel", "Center Angle"},
    AppString{AppStringId::DegreeUnit, "°", "°"},
    AppString{AppStringId::PlungeCenterDiameter, "Durchmesser", "Center Diameter"},
    AppString{AppStringId::MillimetreUnit, "mm", "mm"},
    AppString{AppStringId::PlungeRamp, "Rampe", "Ramp"},
    AppString{AppStringId::PlungeSwinging, "Pendelnd", "Swinging"},
    AppString{AppStringId::EdgeMillingPath, "Fräsbahn", "Milling Path"},
    AppString{AppStringId::EdgePreMachining, "Parameter der Vorbearbeitung", "Parameter of Pre Machining"},
    AppString{AppStringId::EdgeToolDiameter, "Werkzeugdurchmesser", "Tool Diameter"},
    AppString{AppStringId::EdgeDepthFrom, "Tiefe von (Kante)", "Depth from (Edge)"},
    AppString{AppStringId::EdgeDepthTo, "bis", "to"},
    AppString{AppStringId::EdgeChamfer, "Fase", "Chamfer"},
    AppString{AppStringId::EdgeWidth, "Breite (XY)", "Width (XY)"},
    AppString{AppStringId::EdgeHeight, "Höhe (Z)", "Height (Z)"},
    AppString{AppStringId::EdgeFillet, "Verrundung", "Fillet"},
    AppString{AppStringId::EdgeMultipassStep, "Zustellung Mehrfachdurchgang", "Multipass Step"},
    AppString{AppStringId::EdgeMultipassDirection, "Richtung Mehrfachdurchgang", "Multipass Direction"},
    AppString{AppStringId::EdgeBottomUp, "Von unten nach oben", "Bottom Up"},
    AppString{AppStringId::EdgeTopDown, "Von oben nach unten", "Top Down"},
    AppString{AppStringId::ValuesCaption, "Parameter", "Parameter"},
    AppString{AppStringId::CoordinatesCaption, "Koordinaten", "Coordinates"},
    AppString{AppStringId::AreaCaption, "Fläche und Trägheitsmomente", "Area and Moments of Inertia"},
    AppString{AppStringId::AreaGroupArea, "Fläche", "Area"},
    AppString{AppStringId::AreaGroupCentroid, "Schwerpunkt", "COG"},
    AppString{AppStringId::AreaGroupStaticMoments, "Statische Momente", "Static Moments"},
    AppString{AppStringId::AreaGroupInertiaMoments, "Trägheitsmomente", "Inertia Moments"},
    AppString{AppStringId::AreaGroupMajorMoments, "Hauptträgheitsmomente", "Major Moments"},
    AppString{AppStringId::AreaMajorAxisAngle, "Winkel der Hauptachse", "Angle of Major Axis"},
    AppString{AppStringId::AreaCreatePoint, "Punkt erzeugen", "Create Point"},
    AppString{AppStringId::AreaCreateAxes, "Achsen erzeugen", "Create Axis"},
    AppString{AppStringId::NotSavedBefore, "Das Modell\n\n\"", "The model\n\n\""},
    AppString{AppStringId::NotSavedAfter, "\"\n\nwurde nicht gesichert!\nvor dem Beenden sichern ?",
              "\"\n\nis not saved. Save before Exit?"},
    AppString{AppStringId::NotSavedAfterClose, "\"\n\nwurde nicht gesichert!\nvor dem Schließen sichern ?",
              "\"\n\nis not saved. Save before closing?"},
    AppString{AppStringId::AutoSaveFolderRefused, "manuelles Speichern im Autosave-Ordner nicht zulässig!",
              "Saving files in autosave-folder is not allowed"},
    AppString{AppStringId::SaveFailed,
              "Die Datei konnte nicht gespeichert werden; das Modell bleibt ungesichert:\n",
              "The file could not be saved; the model stays unsaved:\n"},
    AppString{AppStringId::AutosaveFailed, "Die automatische Sicherung konnte nicht geschrieben werden:\n",
              "The autosave file could not be written:\n"},
    AppString{AppStringId::SettingsNotRead, "Die Datei konnte nicht gelesen werden:\n",
              "The file could not be read:\n"},
    AppString{AppStringId::SettingsValuesHeld,
              "Die Datei wurde gelesen; diese Werte wurden anders übernommen, als sie dastehen:\n",
              "The file was read; these values were taken otherwise than written:\n"},
    AppString{AppStringId::SettingsNotWritten, "Die Datei konnte nicht geschrieben werden:\n",
              "The file could not be written:\n"},
    AppString{AppStringId::FilterNative, "Quillmar Dateien (*.riro)|*.riro||",
              "Quillmar files (*.riro)|*.riro||"},
    AppString{AppStringId::FilterOptions, "Options-Dateien (*.copt)|*.copt|",
              "Quillmar Option Files (*.copt)|*.copt|"},
    AppString{AppStringId::FilterConfig, "Konfigurations-Dateien (*.ccnf)|*.ccnf|",
              "Quillmar Config Files (*.ccnf)|*.ccnf|"},
    AppString{AppStringId::FilterTechnology, "Technologie Dateien (*.ctcl)|*.ctcl|",
              "Quillmar Technology Files (*.ctcl)|*.ctcl|"},
    AppString{AppStringId::FilterMachines, "Maschinen Dateien (*.cmac)|*.cmac|",
              "Quillmar Machine Files (*.cmac)|*.cmac|"},
    AppString{AppStringId::FilterMachinesOrConfig, "Maschinen/Konfiguration (*.cmac, *.ccnf)|*.cmac;*.ccnf||",
              "Machines/Configs (*.cmac, *.ccnf)|*.cmac;*.ccnf||"},
    AppString{AppStringId::FilterDxf, "DXF Dateien (*.dxf)|*.dxf||", "DXF files (*.dxf)|*.dxf||"},
    AppString{AppStringId::FilterHpgl, "HPGL Dateien (*.plt,*.hgl,*.hpgl)|*.plt;*.hgl;*.hpgl|",
              "HPGL files (*.plt,*.hgl,*.hpgl)|*.plt;*.hgl;*.hpgl|"},
    AppString{AppStringId::FilterPictures,
              "Bild Dateien (*.png,*.tiff,*.tif, *.gif, "
              "*.jpg,*.jpeg,*.bmp)|*.png;*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp||",
              "Picture files (*.png,*.tiff,*.tif, *.gif, "
              "*.jpg,*.jpeg,*.bmp)|*.png;*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp||"},
    AppString{AppStringId::FilterSvg, "SVG Dateien (*.svg)|*.svg|", "SVG files (*.svg)|*.svg|"},
    AppString{AppStringId::FilterPoints, "Punktkoordinaten-Dateien (*.txt,*.asc,*.dat)|*.txt;*.asc;*.dat||",
              "Point coordinate files (*.txt,*.asc,*.dat)|*.txt;*.asc;*.dat||"},
    AppString{AppStringId::AutosaveUnreadable,
              "Die automatische Sicherung konnte nicht gelesen werden; sie bleibt im Autosave-Ordner:\n",
              "The autosave file could not be read; it stays in the autosave folder:\n"},
    AppString{AppStringId::DxfImportProblems, "Beim Lesen der DXF-Datei:\n", "While reading the DXF file:\n"},
    AppString{AppStringId::ExportFailed, "Die Datei konnte nicht exportiert werden; die alte Datei bleibt:\n",
              "The file could not be exported; the old file stays:\n"},
    AppString{AppStringId::ExportNotes, "Die Datei wurde exportiert, aber nicht ganz wie gezeichnet:\n",
              "The file was exported, but not quite as drawn:\n"},
    AppString{AppStringId::ProfilesRefused, "Diese Profile wurden nicht gelesen:\n",
              "These airfoil profiles were not read:\n"},
    AppString{AppStringId::RecentFilesEmpty, "(leer)", "(empty)"},
    AppString{AppStringId::NotImported, "%s nicht importiert", "%s not imported"},
    AppString{AppStringId::HpglDefaultScaling,
              "SC ohne IP: skaliert auf P1 (603, 521) und P2 (10603, 7721) des Plotters (A4)",
              "SC without IP: scaled onto the plotter's P1 (603, 521) and P2 (10603, 7721) (A4)"},
    AppString{AppStringId::ObjectName, "Name:", "Name:"},
    AppString{AppStringId::ObjectLayer, "Layer:", "Layer:"},
    AppString{AppStringId::ObjectVisible, "Sichtbar", "Visible"},
    AppString{AppStringId::ObjectFixed, "Fixiert", "Fixed"},
    AppString{AppStringId::ObjectSnap, "Fangen", "Snap"},
    AppString{AppStringId::ObjectLineStyle, "Linie:", "Line:"},
    AppString{AppStringId::ObjectLineWidth, "Breite:", "Width:"},
    AppString{AppStringId::ObjectColour, "Farbe:", "Colour:"},
    AppString{AppStringId::ObjectFill, "Füllung:", "Fill:"},
    AppString{AppStringId::AreaPropertiesTitle, "Eigenschaften Umriss/Bereich", "Area Properties"},
};

// The lambda is called on the spot during compilation, so a row that breaks a rule stops the build
// instead of showing up as a bad label at run time. This works only while kTable and IsValidUtf8
// can be evaluated by the compiler. Placeholders are outside these checks and must be kept alike
// by hand: FieldNotANumber has two "%s" in both languages, first the quoted entry and then the
// value the field keeps, so a translation cannot swap them.
static_assert(
    [] {
        // First pass: each row is judged by itself, and the first bad one ends the check. The
        // compiler then reports the message of the assertion, which does not name the row, so the
        // place to look is the row last added or changed.
        for (const AppString& entry : kTable) {
            // An empty text is valid UTF-8, so it needs a test of its own. It has to be refused
            // because AppText gives an empty view for an id that has no row; with empty texts in
            // the table a caller could not tell the two cases apart. The UTF-8 test matters for
            // the letters outside ASCII, such as the "ß" in "Schließen" or the degree sign: a
            // source file saved in a one-byte encoding can put bytes there that are no UTF-8.
            if (!IsValidUtf8(entry.german) || !IsValidUtf8(entry.english) || entry.german.empty() ||
                entry.english.empty())
                return false;
        }
        // Second pass: each pair of rows is compared once. A repeated id has to be refused because
        // AppText stops at the first match, so the later row would never be shown and a change to
        // its text would have no effect.
        for (std::size_t i = 0; i < kTable.size(); ++i) {
            // Starting at i + 1 keeps a row from being compared with itself, which would fail at
            // once, and leaves out the mirrored pairs. Three rows give (0,1), (0,2) and (1,2); 100
            // rows give 4950 comparisons. The work grows with the square of the table, but it is
            // spent in the compiler and costs the running program nothing.
            for (std::size_t j = i + 1; j < kTable.size(); ++j) {
                // Only the ids have to differ. Texts may repeat, within a row as well as between
                // rows: DialogOk is "OK" in both languages, and CoordinateX and CoordinateY are
                // the same letter in both.
                if (kTable[i].id == kTable[j].id)
                    return false;
            }
        }
        // Reached only when both passes found nothing; an empty table would pass too, as neither
        // loop would have a row to refuse.
        return true;
    }(),
    "every string has a German and an English UTF-8 text, and no id comes twice");

} // namespace

// Gives a read-only view of all rows in the order they are written above, which is not sorted by
// id or text. Nothing is copied: the span points at kTable itself, which lives as long as the
// program, so a caller may keep it. It also carries the length, so a caller that walks the rows
// needs no change when one is added.
std::span<const AppString> AppStringTable() {
    return kTable;
}

// Finds the row by a plain scan from the top, so the order of the rows does not affect the result
// and a new row may go anywhere. The returned view points into the constant table and stays valid
// while the program runs. It is not promised to be a terminated C string; a caller that needs one
// copies it first, as UserSettingsMendText does before it calls c_str().
std::string_view AppText(AppStringId id, int32_t language) {
    // The scan takes time in step with the place of the row, a few comparisons for ProcessRelay at
    // the top and the whole table for AreaPropertiesTitle at the end. With a table of this size
    // that is little for a label or a message.
    for (const AppString& entry : kTable) {
        // Language 0 is German and each other value, negative ones included, is English, so no
        // language number is refused. AppText(AppStringId::DialogClose, 0) gives "Schließen",
        // while 1 and -1 both give "Close". A third language would need a further text in each row
        // as well as a new case here.
        if (entry.id == id)
            return language == 0 ? entry.german : entry.english;
    }
    // An id without a row gives an empty view, not an error. No row can hold an empty text, so a
    // caller can test the result with empty() to learn that the id is not in the table.
    return {};
}

// The short form for callers that want the language of the running program; code that has to name
// a language, such as UserSettingsMendText with its parameter, calls the other overload.
std::string_view AppText(AppStringId id) {
    // gUiLanguage is read anew at each call, so a change of it shows in the next lookup. Views
    // handed out before keep pointing at the text of the former language; a label already filled
    // has to be fetched and set again.
    return AppText(id, gUiLanguage);
}
