// The CNC records of the bilingual text table.
#include "cncconfig/CNCTexts.h"

constinit const LocalizedText gTextNameMachine{"Meine CNC-Maschine", "My CNC Machine", "{{name.machine}}"};
constinit const LocalizedText gTextNameMill{"Fräsen", "milling", "{{name.mill}}"};
constinit const LocalizedText gTextNameDrag{"Schleppmesser", "drag knife", "{{name.drag}}"};
constinit const LocalizedText gTextNameBeam{"Strahl", "beam", "{{name.beam}}"};
constinit const LocalizedText gTextNameCarve{"Carving", "carve", "{{name.carve}}"};
constinit const LocalizedText gTextNameDrill{"Bohren", "drilling", "{{name.drill}}"};
constinit const LocalizedText gTextNameTab{"Steg", "tab", "{{name.tab}}"};
constinit const LocalizedText gTextNameMtab{"Steg-Gruppe", "tab group", "{{name.mtab}}"};
constinit const LocalizedText gTextNameLead{"Anfahrbogen", "lead arc", "{{name.lead}}"};
constinit const LocalizedText gTextNameBegin{"Anfahrpunkt", "start point", "{{name.begin}}"};
constinit const LocalizedText gTextNameBeamlead{"Anschnitt", "lead in/out", "{{name.beamlead}}"};
constinit const LocalizedText gTextNameCncpoint{"NC-Punkt", "NC point", "{{name.cncpoint}}"};
constinit const LocalizedText gTextNameCncpark{"Park-Position", "park position", "{{name.cncpark}}"};
constinit const LocalizedText gTextNameCncblank{"Rohteil", "blank", "{{name.cncblank}}"};
constinit const LocalizedText gTextNameRelay{"Relais", "relay", "{{name.relay}}"};
constinit const LocalizedText gTextNameProcess1{"Prozess 1", "process 1", "{{name.process1}}"};
constinit const LocalizedText gTextNameProcess2{"Prozess 2", "process 2", "{{name.process2}}"};

constinit const LocalizedText gTextNameRoughing{"Schruppen", "rough", "{{name.roughing}}"};
constinit const LocalizedText gTextNameFinishing{"Schlichten", "finish", "{{name.finishing}}"};
constinit const LocalizedText gTextNameEdgeing{"Kante", "edge", "{{name.edgeing}}"};

constinit const LocalizedText gTextNameCncTime{"Bearbeitungs-Zeit: ", "milling time: ", "{{name.cnc_time}}"};
constinit const LocalizedText gTextNameCncTools{
    "verwendete Werkzeuge: ", "tools used: ", "{{name.cnc_tools}}"};
constinit const LocalizedText gTextNameCncToolMissing{"nicht in der Werkzeugtabelle", "not in the tool table",
                                                      "{{name.cnc_tool_missing}}"};
constinit const LocalizedText gTextNameCncPath{"CNC-Bahnkontur", "CNC path", "{{name.cnc_path}}"};
constinit const LocalizedText gTextNameCncError{" FEHLER: ", "  ERROR: ", "{{name.cnc_error}}"};
constinit const LocalizedText gTextNameCncWarning{"WARNUNG: ", "WARNING: ", "{{name.cnc_warning}}"};

constinit const LocalizedText gTextNumTabForm{"Form (0=Block, 1=Spitz)", "form (0=block, 1=triag)",
                                              "{{num.tab_form}}"};
constinit const LocalizedText gTextNumOverhang{"Überhang", "overhang", "{{num.overhang}}"};

constinit const LocalizedText gTextErrorCncGeometry{"ungültige Bearbeitungsgeometrie",
                                                    "invalid geometry to machine", "{{error_cnc.geometry}}"};
constinit const LocalizedText gTextErrorCncSpace{"Arbeitsraum nicht ausreichend",
                                                 "machine space insufficient", "{{error_cnc.space}}"};
constinit const LocalizedText gTextErrorCncDepth{"Bearbeitungstiefe nicht angegeben",
                                                 "milling depth not specified", "{{error_cnc.depth}}"};
constinit const LocalizedText gTextErrorCncStart{
    "Starttiefe größer als Zustelltiefe", "start depth greater than milling depth", "{{error_cnc.start}}"};
constinit const LocalizedText gTextErrorCncExtension{
    "Freie Länge nicht ausreichend", "extension length insufficient", "{{error_cnc.extension}}"};
constinit const LocalizedText gTextErrorCncRevs{"Drehzahl ist nicht gesetzt", "spindle speed is not defined",
                                                "{{error_cnc.revs}}"};
constinit const LocalizedText gTextErrorCncOutofrevs{"Drehzahlbereich über-/unterschritten", "out of revs",
                                                     "{{error_cnc.outofrevs}}"};
constinit const LocalizedText gTextErrorCncCutting{"Schneidenlänge nicht ausreichend",
                                                   "cutting length insufficient", "{{error_cnc.cutting}}"};
constinit const LocalizedText gTextErrorCncHelix{"Eintauchen über Helix nicht möglich",
                                                 "helix plunge not possible", "{{error_cnc.helix}}"};
// Why a set or one of its objects is refused (no motion is written for it), and what is only
// warned about (the program is written).
constinit const LocalizedText gTextErrorCncNoTool{"kein Werkzeug gewählt", "no tool chosen",
                                                  "{{error_cnc.no_tool}}"};
constinit const LocalizedText gTextErrorCncToolDia{"Werkzeugdurchmesser fehlt oder ist nicht größer als 0",
                                                   "tool diameter missing or not above 0",
                                                   "{{error_cnc.tool_dia}}"};
constinit const LocalizedText gTextErrorCncRetract{
    "Rückzugshöhe nicht über dem Material", "retract height not above the stock", "{{error_cnc.retract}}"};
constinit const LocalizedText gTextErrorCncSafety{
    "Sicherheitshöhe nicht über dem Material", "safety height not above the stock", "{{error_cnc.safety}}"};
constinit const LocalizedText gTextErrorCncFeedStart{"Vorschub-Starthöhe nicht über dem Material",
                                                     "feed start height not above the stock",
                                                     "{{error_cnc.feed_start}}"};
constinit const LocalizedText gTextErrorCncKerf{"Strahldurchmesser fehlt oder ist kleiner als 0",
                                                "beam diameter missing or below 0", "{{error_cnc.kerf}}"};
constinit const LocalizedText gTextErrorCncStepOver{"Seitliche Zustellung größer als der Werkzeugdurchmesser",
                                                    "step over larger than the tool diameter",
                                                    "{{error_cnc.stepover}}"};
constinit const LocalizedText gTextErrorCncCrossing{"Kontur schneidet sich selbst", "contour crosses itself",
                                                    "{{error_cnc.crossing}}"};
constinit const LocalizedText gTextErrorCncOpen{"Kontur nicht geschlossen", "open contour",
                                                "{{error_cnc.open}}"};
constinit const LocalizedText gTextErrorCncToolLarger{
    "Werkzeug größer als die Kontur", "tool larger than the region", "{{error_cnc.tool_larger}}"};
constinit const LocalizedText gTextErrorCncDepthZero{"Bearbeitungstiefe 0", "depth 0",
                                                     "{{error_cnc.depth_zero}}"};
constinit const LocalizedText gTextWarningCncToolUnknown{
    "Werkzeug nicht in der Werkzeugtabelle", "tool not in the tool table", "{{warning_cnc.tool_unknown}}"};
constinit const LocalizedText gTextWarningCncStepDown{
    "Zustellung nicht größer als die Toleranz: ein Durchgang auf volle Tiefe",
    "step down not above the tolerance: one pass at full depth", "{{warning_cnc.step_down}}"};
constinit const LocalizedText gTextWarningCncFaceStart{
    "Planfräsen mit Schnitttiefe 0: ein Durchgang in der Luft, nichts wird abgetragen",
    "face milling with cut depth 0: one pass in the air, nothing is removed", "{{warning_cnc.face_start}}"};
constinit const LocalizedText gTextErrorCncAssigned{
    "Kontur ist bereits einer Bearbeitung zugeordnet\nBitte wählen Sie ein anderes Konturelement",
    "contour is already assigned to a milling operation\nplease select another contour",
    "{{error_cnc.assigned}}"};

constinit const LocalizedText gTextNameCommandCnc{"CNC Bearbeitungsdatensatz", "CNC technology set",
                                                  "{{name.command_cnc}}"};
