// The CNC records of the bilingual text table.
#include "cncconfig/CNCTexts.h"

// Defines the configuration's texts as constant pairs of a German and an English wording under a
// numeric id, and hands them out together as one library. Code that needs a single text names its
// record directly, while CncConfigStrings gives the whole set by way of the id range and the
// pointer table at the end. Constant initialisation makes the records ready before any dynamic
// initialisation runs, so static objects elsewhere can use them. A new record needs an unused id
// within the range and its own entry in the pointer table.
constinit const AppString gTextNameMachine{13500, "Meine CNC-Maschine", "My CNC Machine"};
constinit const AppString gTextNameMill{13501, "Fräsen", "milling"};
constinit const AppString gTextNameDrag{13502, "Schleppmesser", "drag knife"};
constinit const AppString gTextNameBeam{13503, "Strahl", "beam"};
constinit const AppString gTextNameCarve{13504, "Carving", "carve"};
constinit const AppString gTextNameDrill{13505, "Bohren", "drilling"};
constinit const AppString gTextNameTab{13506, "Steg", "tab"};
constinit const AppString gTextNameMtab{13507, "Steg-Gruppe", "tab group"};
constinit const AppString gTextNameLead{13508, "Anfahrbogen", "lead arc"};
constinit const AppString gTextNameBegin{13509, "Anfahrpunkt", "start point"};
constinit const AppString gTextNameBeamlead{13510, "Anschnitt", "lead in/out"};
constinit const AppString gTextNameCncpoint{13511, "NC-Punkt", "NC point"};
constinit const AppString gTextNameCncpark{13512, "Park-Position", "park position"};
constinit const AppString gTextNameCncblank{13513, "Rohteil", "blank"};
constinit const AppString gTextNameRelay{13514, "Relais", "relay"};
constinit const AppString gTextNameProcess1{13515, "Prozess 1", "process 1"};
constinit const AppString gTextNameProcess2{13516, "Prozess 2", "process 2"};

constinit const AppString gTextNameRoughing{13517, "Schruppen", "rough"};
constinit const AppString gTextNameFinishing{13518, "Schlichten", "finish"};
constinit const AppString gTextNameEdgeing{13519, "Kante", "edge"};

// The blank at the end is part of the text, so that a value can be put straight behind it; without
// it label and value would run together, as in "tools used:3".
constinit const AppString gTextNameCncTime{13520, "Bearbeitungs-Zeit: ", "milling time: "};
constinit const AppString gTextNameCncTools{13521, "verwendete Werkzeuge: ", "tools used: "};
constinit const AppString gTextNameCncToolMissing{13522, "nicht in der Werkzeugtabelle",
                                                  "not in the tool table"};
constinit const AppString gTextNameCncPath{13523, "CNC-Bahnkontur", "CNC path"};
// Both prefixes end in a colon and a blank so that a message can follow directly. The error prefix
// also begins with blanks, the warning prefix does not.
constinit const AppString gTextNameCncError{13524, " FEHLER: ", "  ERROR: "};
constinit const AppString gTextNameCncWarning{13525, "WARNUNG: ", "WARNING: "};

// The prompt itself explains the two values of the number, so a change to what 0 and 1 select has
// to be made in both wordings too.
constinit const AppString gTextNumTabForm{13526, "Form (0=Block, 1=Spitz)", "form (0=block, 1=triag)"};
constinit const AppString gTextNumOverhang{13527, "Überhang", "overhang"};

// The error texts contain no conversions: they give the cause alone, and whatever names the set,
// the object or the value has to be added around them.
constinit const AppString gTextErrorCncGeometry{13528, "ungültige Bearbeitungsgeometrie",
                                                "invalid geometry to machine"};
constinit const AppString gTextErrorCncSpace{13529, "Arbeitsraum nicht ausreichend",
                                             "machine space insufficient"};
constinit const AppString gTextErrorCncDepth{13530, "Bearbeitungstiefe nicht angegeben",
                                             "milling depth not specified"};
constinit const AppString gTextErrorCncStart{13531, "Starttiefe größer als Zustelltiefe",
                                             "start depth greater than milling depth"};
constinit const AppString gTextErrorCncExtension{13532, "Freie Länge nicht ausreichend",
                                                 "extension length insufficient"};
constinit const AppString gTextErrorCncRevs{13533, "Drehzahl ist nicht gesetzt",
                                            "spindle speed is not defined"};
constinit const AppString gTextErrorCncOutofrevs{13534, "Drehzahlbereich über-/unterschritten",
                                                 "out of revs"};
constinit const AppString gTextErrorCncCutting{13535, "Schneidenlänge nicht ausreichend",
                                               "cutting length insufficient"};
constinit const AppString gTextErrorCncHelix{13536, "Eintauchen über Helix nicht möglich",
                                             "helix plunge not possible"};
// Why a set or one of its objects is refused (no motion is written for it), and what is only
// warned about (the program is written).
constinit const AppString gTextErrorCncNoTool{13537, "kein Werkzeug gewählt", "no tool chosen"};
// The wording includes the limit: a diameter of exactly 0 is "not above 0" and falls under this
// message.
constinit const AppString gTextErrorCncToolDia{13538, "Werkzeugdurchmesser fehlt oder ist nicht größer als 0",
                                               "tool diameter missing or not above 0"};
// "Not above" covers equality here and in the next two height messages: a height level with the
// top of the stock is meant as well as one below it.
constinit const AppString gTextErrorCncRetract{13539, "Rückzugshöhe nicht über dem Material",
                                               "retract height not above the stock"};
constinit const AppString gTextErrorCncSafety{13540, "Sicherheitshöhe nicht über dem Material",
                                              "safety height not above the stock"};
constinit const AppString gTextErrorCncFeedStart{13541, "Vorschub-Starthöhe nicht über dem Material",
                                                 "feed start height not above the stock"};
// Unlike the tool diameter, the limit itself is left out: "below 0" does not describe a beam
// diameter of exactly 0.
constinit const AppString gTextErrorCncKerf{13542, "Strahldurchmesser fehlt oder ist kleiner als 0",
                                            "beam diameter missing or below 0"};
constinit const AppString gTextErrorCncStepOver{13543,
                                                "Seitliche Zustellung größer als der Werkzeugdurchmesser",
                                                "step over larger than the tool diameter"};
constinit const AppString gTextErrorCncCrossing{13544, "Kontur schneidet sich selbst",
                                                "contour crosses itself"};
constinit const AppString gTextErrorCncOpen{13545, "Kontur nicht geschlossen", "open contour"};
constinit const AppString gTextErrorCncToolLarger{13546, "Werkzeug größer als die Kontur",
                                                  "tool larger than the region"};
constinit const AppString gTextErrorCncDepthZero{13547, "Bearbeitungstiefe 0", "depth 0"};
constinit const AppString gTextWarningCncToolUnknown{13548, "Werkzeug nicht in der Werkzeugtabelle",
                                                     "tool not in the tool table"};
// Equality counts here: with a tolerance of 0.01, a step down of 0.01 is already "not above" it.
// The text also names the consequence, since the program is still written.
constinit const AppString gTextWarningCncStepDown{
    13549, "Zustellung nicht größer als die Toleranz: ein Durchgang auf volle Tiefe",
    "step down not above the tolerance: one pass at full depth"};
constinit const AppString gTextWarningCncFaceStart{
    13550, "Planfräsen mit Schnitttiefe 0: ein Durchgang in der Luft, nichts wird abgetragen",
    "face milling with cut depth 0: one pass in the air, nothing is removed"};
// The line feed splits the message into the reason and the request to the user, at the same place
// in both languages, so it needs a display that shows two lines.
constinit const AppString gTextErrorCncAssigned{
    13551, "Kontur ist bereits einer Bearbeitung zugeordnet\nBitte wählen Sie ein anderes Konturelement",
    "contour is already assigned to a milling operation\nplease select another contour"};

constinit const AppString gTextNameCommandCnc{13552, "CNC Bearbeitungsdatensatz", "CNC technology set"};
// The header's error of a program whose generation the user stopped: it is incomplete.
constinit const AppString gTextErrorCncStopped{13553, "durch Escape abgebrochen", "stopped by Escape"};

// The notes from here on are printf-style formats. Both wordings must keep the same conversions in
// the same order and of the same types, because the arguments passed do not depend on the
// language.
constinit const AppString gTextNoteToolNotMerged{
    13590, "Werkzeug \"%s\" nicht importiert: die Werkzeugtabelle hat schon ein Werkzeug dieses Namens",
    "tool \"%s\" not imported: the tool table already has a tool of that name"};
// The first name is the one found in the file, the second the one stored instead; swapping them in
// one language would report the new name as the duplicate.
constinit const AppString gTextNoteToolNameTaken{
    13591, "der Wert von name (\"%s\") ist der Name eines früheren Werkzeugs und wird als \"%s\" übernommen",
    "the value of name (\"%s\") is the name of an earlier tool and is taken as \"%s\""};
// CNCToolChanger::Read fills in the whole key, "T" included: with 256 pockets at most, "T300"
// gives "the changer has no pocket T300: its entry is passed over". It is a note and not a
// failure, so reading goes on with the next word.
constinit const AppString gTextNoteNoChangerPocket{13592,
                                                   "der Wechsler hat keinen Platz %s: sein Eintrag wird übergangen",
                                                   "the changer has no pocket %s: its entry is passed over"};
// The second argument is a clause that has to fit between the colon and "and is taken as", so it
// must be in the same language as the frame.
constinit const AppString gTextNoteConfigTextTaken{13593, "der Text von %s: %s und wird als \"%s\" übernommen",
                                                   "the text of %s: %s and is taken as \"%s\""};
// The number must be passed as an int; a wider type, such as a size_t count, needs a cast first.
constinit const AppString gTextNoteTextLine{13594, "Zeile %d %s", "line %d %s"};

namespace {

// The ids of the configuration's records; 13554-13589 and 13591-13599 are kept for records still
// to come.
constexpr AppStringRange kRanges[] = {
    AppStringRange{13500, 13599},
};

// Holds addresses, so the library and the code that names a record directly see the same object.
// The entries follow the ids upwards, from 13500 to 13594, which makes a gap easy to spot. Leaving
// one out still compiles: the record then works by name but is absent from the library.
constexpr const AppString* kRecords[] = {
    &gTextNameMachine,
    &gTextNameMill,
    &gTextNameDrag,
    &gTextNameBeam,
    &gTextNameCarve,
    &gTextNameDrill,
    &gTextNameTab,
    &gTextNameMtab,
    &gTextNameLead,
    &gTextNameBegin,
    &gTextNameBeamlead,
    &gTextNameCncpoint,
    &gTextNameCncpark,
    &gTextNameCncblank,
    &gTextNameRelay,
    &gTextNameProcess1,
    &gTextNameProcess2,
    &gTextNameRoughing,
    &gTextNameFinishing,
    &gTextNameEdgeing,
    &gTextNameCncTime,
    &gTextNameCncTools,
    &gTextNameCncToolMissing,
    &gTextNameCncPath,
    &gTextNameCncError,
    &gTextNameCncWarning,
    &gTextNumTabForm,
    &gTextNumOverhang,
    &gTextErrorCncGeometry,
    &gTextErrorCncSpace,
    &gTextErrorCncDepth,
    &gTextErrorCncStart,
    &gTextErrorCncExtension,
    &gTextErrorCncRevs,
    &gTextErrorCncOutofrevs,
    &gTextErrorCncCutting,
    &gTextErrorCncHelix,
    &gTextErrorCncNoTool,
    &gTextErrorCncToolDia,
    &gTextErrorCncRetract,
    &gTextErrorCncSafety,
    &gTextErrorCncFeedStart,
    &gTextErrorCncKerf,
    &gTextErrorCncStepOver,
    &gTextErrorCncCrossing,
    &gTextErrorCncOpen,
    &gTextErrorCncToolLarger,
    &gTextErrorCncDepthZero,
    &gTextWarningCncToolUnknown,
    &gTextWarningCncStepDown,
    &gTextWarningCncFaceStart,
    &gTextErrorCncAssigned,
    &gTextNameCommandCnc,
    &gTextErrorCncStopped,
    &gTextNoteToolNotMerged,
    &gTextNoteToolNameTaken,
    &gTextNoteNoChangerPocket,
    &gTextNoteConfigTextTaken,
    &gTextNoteTextLine,
};

} // namespace

// The range and record arrays have static storage duration, so references to them stay valid
// however long the result is kept.
AppStringLibrary CncConfigStrings() {
    return {"cncconfig", kRanges, {}, kRecords};
}
