// The language index, the records of snap labels and object names, and the model's list of its
// records. Every record is constant-initialised from literals (see AppString), so no record
// depends on the order in which the program's static initialisers run.
#include "model/LocalizedText.h"

#include "model/GArcRecord.h"
#include "model/GSpline.h"
#include "model/ToolTexts.h"

// Holds the model's fixed texts as records of an id, a German text and an English text, and hands
// the whole set to its caller through ModelStrings(). kRecords points at the same global objects
// that code names directly, so both ways lead to one text. No code here picks a language:
// gUiLanguage starts at 0 and each record carries both texts. A new record needs an unused id
// inside kRanges and its own entry in kRecords. The compiler does not tie these steps together, so
// a record left out of kRecords still builds but is missing from the set.
constinit int32_t gUiLanguage = 0;

// The German text stands before the English one in each record. Both are plain strings, so
// swapping them compiles and shows only as the wrong language on screen. constinit makes the
// compiler reject an initialiser that would have to run at start-up, but it does not make the
// object read-only; the const beside it does that.
constinit const AppString gTextSnapDiag{13000, "45°", "45deg"};
// A const object at namespace scope is local to its file unless an extern declaration came first.
// A record added here without such a declaration in an included header would build, yet no other
// file could reach it by name.
constinit const AppString gTextSnapMdiag{13001, "-45°", "-45deg"};
// The leading dot is part of the stored text. Joined directly to a name it gives a form such as
// "line.on"; a separator added by the caller would double the dot.
constinit const AppString gTextSnapOn{13002, ".auf", ".on"};
constinit const AppString gTextSnapStart{13003, ".Anfang", ".start"};
constinit const AppString gTextSnapEnd{13004, ".Ende", ".end"};
constinit const AppString gTextSnapCtrl{13005, ".Punkt", ".ctrl"};
// The English text differs from that of gTextSnapAlign only by its dot, while the German words
// differ altogether. Code that strips the dot before comparing would merge the two in English but
// not in German.
constinit const AppString gTextSnapDir{13006, ".Richtung", ".align"};
constinit const AppString gTextSnapHorz{13007, ".Horizontale", ".horizontal"};
constinit const AppString gTextSnapVert{13008, ".Vertikale", ".vertical"};
constinit const AppString gTextSnapRotate{13009, ".Drehung", ".rotation"};
constinit const AppString gTextSnapScale{13010, ".Skalierung", ".scale"};
constinit const AppString gTextSnapMid{13011, ".Mitte", ".mid"};
constinit const AppString gTextSnapCenter{13012, ".Mittelpunkt", ".center"};
constinit const AppString gTextSnapPlumb{13013, ".Lotpunkt", ".plumb"};
constinit const AppString gTextSnapTanpt{13014, ".Tanpunkt", ".tanpt"};
constinit const AppString gTextSnapApex{13015, ".Scheitelpunkt", ".apex"};
// The umlaut takes two bytes in UTF-8, so ".Länge" has six characters but seven bytes. Column
// widths or cuts counted in bytes come out differently for the German texts, while the English
// ones are plain ASCII.
constinit const AppString gTextSnapLength{13016, ".Länge", ".length"};
constinit const AppString gTextSnapWidth{13017, ".Breite", ".width"};
constinit const AppString gTextSnapHeight{13018, ".Höhe", ".height"};
constinit const AppString gTextSnapDimens{13019, ".Abmessungen", ".dimensions"};
// This text is a prefix of the next two: ".radius" also begins ".radius1" and ".radius2". A
// comparison has to cover the whole text, or the longer labels must be tried first.
constinit const AppString gTextSnapRadius{13020, ".Radius", ".radius"};
constinit const AppString gTextSnapRadius1{13021, ".Radius1", ".radius1"};
constinit const AppString gTextSnapRadius2{13022, ".Radius2", ".radius2"};
// From here the dot depends on the single record: the five from gTextSnapTan to gTextSnapSect have
// none, gTextSnapAxis has one, the next three have none, and those from gTextSnapPitch on have it
// again. The dot therefore can't be derived from a record's place or id.
constinit const AppString gTextSnapTan{13023, "Tangente", "tan"};
constinit const AppString gTextSnapPerp{13024, "Lot", "perp"};
constinit const AppString gTextSnapPara{13025, "Parallele", "parallel"};
constinit const AppString gTextSnapBisec{13026, "Winkelhalbierende", "bisect"};
constinit const AppString gTextSnapSect{13027, "Schnittpunkt", "intersect"};
constinit const AppString gTextSnapAxis{13028, ".Achse", ".axis"};
// The same two words appear again in gTextNameSegment, as those of gTextSnapCirc do in
// gTextNameCircle. A shown text therefore does not lead back to one record; only the id or the
// object itself tells them apart.
constinit const AppString gTextSnapCurv{13029, "Kurve", "curve"};
constinit const AppString gTextSnapCirc{13030, "Kreis", "circle"};
constinit const AppString gTextSnapAlign{13031, "Ausrichtung", "align"};
constinit const AppString gTextSnapPitch{13032, ".Teilung", ".pitch"};
constinit const AppString gTextSnapTeeth{13033, ".Zähnezahl", ".teeth"};
constinit const AppString gTextSnapProfile{13034, ".Profil", ".profile"};
constinit const AppString gTextSnapAngle{13035, ".Winkel", ".angle"};
// The English text starts with a capital, unlike the other English snap labels, so an exact
// comparison with ".inertia" fails.
constinit const AppString gTextSnapInertia{13036, ".Flächendaten", ".Inertia"};
constinit const AppString gTextSnapCog{13037, ".SP", ".cog"};
constinit const AppString gTextSnapAx1{13038, ".Ax1", ".ax1"};
constinit const AppString gTextSnapAx2{13039, ".Ax2", ".ax2"};

// The object names carry on from the snap labels without a gap: 13039 is the last label, 13040 the
// first name, and the run goes on to 13126. There is no room to insert an id, so a later name has
// to take a free id further on, even if its definition is placed beside related names.
constinit const AppString gTextNameXyPlane{13040, "XY-Ebene", "xy-plane"};
constinit const AppString gTextNameObject{13041, "Objekt", "object"};
constinit const AppString gTextNameList{13042, "Liste", "list"};
constinit const AppString gTextNameGroup{13043, "Gruppe", "group"};
// The arrow is part of the text and is all that separates this name from that of gTextNameGroup.
constinit const AppString gTextNameLink{13044, "->Gruppe", "->group"};
constinit const AppString gTextNamePath{13045, "Kontur", "path"};
constinit const AppString gTextNameLoop{13046, "Umriss", "loop"};
constinit const AppString gTextNameArea{13047, "Bereich", "area"};
constinit const AppString gTextNamePlane{13048, "Ebene", "plane"};
constinit const AppString gTextNameGuides{13049, "Hilfsgeo", "guides"};
constinit const AppString gTextNameDraft{13050, "Zeichnung", "draft"};
// Both languages show the same text, so this name does not change with the language. It also shows
// that a symbol need not match its wording; gTextNameCubic, which reads "Verbindung" and
// "connect", is another case. To find the record behind a text on screen, search for the text.
constinit const AppString gTextNameCnc{13051, "CAM", "CAM"};
constinit const AppString gTextNameDocument{13052, "Dokument", "document"};
constinit const AppString gTextNameAxis{13053, "Achse", "axis"};
constinit const AppString gTextNamePoint{13054, "Punkt", "point"};
constinit const AppString gTextNameOrigin{13055, "WNP", "origin"};
constinit const AppString gTextNamePointlist{13056, "Punktliste", "pointlist"};
constinit const AppString gTextNameControl{13057, "Steuerpkt", "control"};
constinit const AppString gTextNamePicture{13058, "Bild", "picture"};
constinit const AppString gTextNameSegment{13059, "Kurve", "curve"};
constinit const AppString gTextNameLine{13060, "Linie", "line"};
constinit const AppString gTextNameArc{13061, "Bogen", "arc"};
constinit const AppString gTextNameEllipse{13062, "Ellipse", "ellipse"};
constinit const AppString gTextNameCubic{13063, "Verbindung", "connect"};
constinit const AppString gTextNameBezier{13064, "Bezier", "bezier"};
constinit const AppString gTextNameSpline{13065, "Spline", "spline"};
constinit const AppString gTextNamePolyline{13066, "Polylinie", "polyline"};
constinit const AppString gTextNameCenter{13067, "Mittellinie", "centerline"};
constinit const AppString gTextNameStraight{13068, "Gerade", "straight"};
constinit const AppString gTextNameCircle{13069, "Kreis", "circle"};
// Its texts equal those of gTextNamePolyline, but the ids 13066 and 13070 keep the two apart.
// Merging them would change the id one of them is known by.
constinit const AppString gTextNamePoly{13070, "Polylinie", "polyline"};
constinit const AppString gTextNameRect{13071, "Rechteck", "rectangle"};
constinit const AppString gTextNamePolygon{13072, "Polygon", "polygon"};
constinit const AppString gTextNameHex{13073, "Sechskant", "hex"};
constinit const AppString gTextNamePolylob{13074, "Vielrund", "polylobular"};
constinit const AppString gTextNameLong{13075, "Langloch", "oblong"};
constinit const AppString gTextNameSlot{13076, "Nut", "slot"};
constinit const AppString gTextNameCircap{13077, "Kappe", "circap"};
constinit const AppString gTextNameSector{13078, "Sektor", "sector"};
constinit const AppString gTextNameTrapez{13079, "Trapez", "trapeze"};
constinit const AppString gTextNameHoleline{13080, "Lochreihe", "holeline"};
constinit const AppString gTextNameHolecirc{13081, "Lochkreis", "holecircle"};
constinit const AppString gTextNameSpokes{13082, "Speichen", "spokes"};
constinit const AppString gTextNameRack{13083, "Zahnstange", "rack"};
constinit const AppString gTextNameGear{13084, "Zahnrad", "gear"};
constinit const AppString gTextNameRing{13085, "Hohlzahnrad", "ring gear"};
constinit const AppString gTextNameSprocket{13086, "Kettenblatt", "sprocket"};
constinit const AppString gTextNamePulley{13087, "Riemenscheibe", "pulley"};
constinit const AppString gTextNameAirfoil{13088, "Aeroprofil", "airfoil"};
constinit const AppString gTextNameCircuit{13089, "Leiterbahn", "circuit"};
constinit const AppString gTextNameBore{13090, "Bohrungen", "bore"};
constinit const AppString gTextNameAdd{13091, "Add", "add"};
constinit const AppString gTextNameSub{13092, "Sub", "sub"};
constinit const AppString gTextNameInter{13093, "Inter", "inter"};
constinit const AppString gTextNameThick{13094, "Dick", "thick"};
constinit const AppString gTextNameWall{13095, "Wand", "wall"};
constinit const AppString gTextNameFillet{13096, "Verrundung", "fillet"};
constinit const AppString gTextNameMirror{13097, "Spiegelung", "mirror"};
constinit const AppString gTextNameLinPatt{13098, "Lin-Muster", "lin-pattern"};
constinit const AppString gTextNameRotPatt{13099, "Rot-Muster", "rot-pattern"};
constinit const AppString gTextNameScale{13100, "Skalierung", "scale"};
constinit const AppString gTextNameExtract{13101, "Extrakt", "extract"};
constinit const AppString gTextNameClone{13102, "Klon", "clone"};
constinit const AppString gTextNameRadius{13103, "Radius", "radius"};
constinit const AppString gTextNameChamfer{13104, "Fase", "chamfer"};
constinit const AppString gTextNameCutout{13105, "Freistich", "cutout"};
constinit const AppString gTextNameDimen{13106, "Maß", "dimen"};
// The German names of the five dimension kinds differ only in the letter before "-Maß", so cutting
// that first letter would leave them all alike.
constinit const AppString gTextNameDimlen{13107, "L-Maß", "dim-len"};
constinit const AppString gTextNameDimdist{13108, "A-Maß", "dim-dist"};
constinit const AppString gTextNameDimang{13109, "W-Maß", "dim-ang"};
constinit const AppString gTextNameDimrad{13110, "R-Maß", "dim-rad"};
constinit const AppString gTextNameDimdia{13111, "D-Maß", "dim-dia"};
constinit const AppString gTextNameDimnote{13112, "Notiz", "note"};
constinit const AppString gTextNameFrame{13113, "Rahmen", "frame"};
constinit const AppString gTextNameTitle{13114, "SchriftKopf", "titleblock"};
constinit const AppString gTextNameTable{13115, "Tabelle", "table"};
constinit const AppString gTextNameHatch{13116, "Schraffur", "hatch"};
constinit const AppString gTextNameGrid{13117, "Raster", "grid"};
constinit const AppString gTextNameRoughness{13118, "Oberfl", "roughness"};
constinit const AppString gTextNameEdgesym{13119, "Kante", "edge"};
constinit const AppString gTextNameFormtol{13120, "FormLage", "tol-shape"};
constinit const AppString gTextNameTarget{13121, "Bezug", "tol-target"};
constinit const AppString gTextNameText{13122, "Text", "text"};
// The content of the text tool's preview; its third element is a sample sentence, not a key.
constinit const AppString gTextNameSample{13123, "Text", "text"};
constinit const AppString gTextNameThread{13124, "Gewinde", "thread"};
constinit const AppString gTextNameStepbore{13125, "Stufenbohrung", "stepped-bore"};
// This ends the unbroken run of ids. The next one defined here is 13248, and the ids from 13127 to
// 13247 are not in the list of kept ids beside kRanges. Check the tool texts, which share the
// range, before taking one of them.
constinit const AppString gTextNamePen{13126, "Stift", "Pen"};
// Both placeholders are %s, so the caller has to turn the two lengths into text first. Their order
// is the arc's length, then the full circle's, in both languages; a translation that needs another
// order would swap the numbers without any error.
constinit const AppString gTextArcLongerThanCircle{
    13248, "Länge %s ist länger als sein Vollkreis %s; er wird als Vollkreis gelesen",
    "length %s is longer than its full circle %s; it is read as the full circle"};
// The sentence has no placeholder and starts with "its" in English, so it needs the object named
// before it. The German "er" also expects a masculine noun there, such as "Bogen" or "Spline".
constinit const AppString gTextSplineEndsMeet{
    13249, "Anfang und Ende treffen sich auf der Kurve; er wird als ganzer Spline gelesen",
    "its start and end meet on the curve; it is read as the whole spline"};
// This text begins with its verb and makes a sentence only after a subject: "arc" in front gives
// "arc lies out of the XY plane; ...". Its id is not next to that of the spline note, as 13250 to
// 13261 are kept.
constinit const AppString gTextArcOutOfPlane{
    13262, "liegt nicht in der XY-Ebene; er wird als der Bogen der XY-Ebene übernommen, den sein Datensatz hält",
    "lies out of the XY plane; it is taken as the arc of the XY plane that its record holds"};

// The notes of the settings readers: a value taken otherwise than the file gives it.
constinit const AppString gTextNoteValueOutside{
    13440, "der Wert von %s (%s) liegt außerhalb von %s bis %s und wird als %s übernommen",
    "the value of %s (%s) is outside %s to %s and is taken as %s"};
// The three placeholders are the setting's name, the value found and the value used: "width", "12"
// and "10" give "the value of width (12) is taken as 10". gTextNoteValueOutside has the two limits
// between the last two, five in all, so the argument lists are not interchangeable. With too few
// arguments, printf formatting has undefined behaviour.
constinit const AppString gTextNoteValueTaken{13441, "der Wert von %s (%s) wird als %s übernommen",
                                              "the value of %s (%s) is taken as %s"};
// The placeholders match those of gTextNoteValueTaken in number and order, so the same three
// arguments serve either note. The value found needs enough decimals here: rounded like the value
// used, both would read the same and the note would explain nothing.
constinit const AppString gTextNoteValueFiner{
    13442, "der Wert von %s (%s) ist feiner, als die Datei ihn schreibt, und wird als %s übernommen",
    "the value of %s (%s) is finer than the file writes it and is taken as %s"};
// The second placeholder takes a whole clause with its verb, and the gTextProblem texts have that
// form: "the value of name is no UTF-8 text and is taken as "abc"". A clause with its own %s must
// be formatted first, since printf does not expand placeholders inside an argument.
constinit const AppString gTextNoteTextTaken{13443, "der Wert von %s %s und wird als \"%s\" übernommen",
                                             "the value of %s %s and is taken as \"%s\""};
// Why a text cannot be stored (StoredTextProblem).
constinit const AppString gTextProblemControlCharacter{13444, "enthält ein Steuerzeichen (%s)",
                                                       "holds a control character (%s)"};
// Unlike the problem texts on either side, this one takes no argument, so code that formats any of
// the three must allow for a clause without a placeholder.
constinit const AppString gTextProblemNoUtf8{13445, "ist kein UTF-8-Text", "is no UTF-8 text"};
// The limit is stated in bytes, not characters: a text of ten umlauts counts as twenty in UTF-8.
// The number is passed as text, because the placeholder is %s.
constinit const AppString gTextProblemTooLong{13446, "ist länger als %s Bytes", "is longer than %s bytes"};

namespace {

// The ids of the model's records; 13250-13261, 13263-13439 and 13447-13499 are kept for records
// still to come.
constexpr AppStringRange kRanges[] = {
    AppStringRange{13000, 13499},
};

// Every record of the model: those above and the tool texts.
constexpr const AppString* kRecords[] = {
    &gTextSnapDiag,
    &gTextSnapMdiag,
    &gTextSnapOn,
    &gTextSnapStart,
    &gTextSnapEnd,
    &gTextSnapCtrl,
    &gTextSnapDir,
    &gTextSnapHorz,
    &gTextSnapVert,
    &gTextSnapRotate,
    &gTextSnapScale,
    &gTextSnapMid,
    &gTextSnapCenter,
    &gTextSnapPlumb,
    &gTextSnapTanpt,
    &gTextSnapApex,
    &gTextSnapLength,
    &gTextSnapWidth,
    &gTextSnapHeight,
    &gTextSnapDimens,
    &gTextSnapRadius,
    &gTextSnapRadius1,
    &gTextSnapRadius2,
    &gTextSnapTan,
    &gTextSnapPerp,
    &gTextSnapPara,
    &gTextSnapBisec,
    &gTextSnapSect,
    &gTextSnapAxis,
    &gTextSnapCurv,
    &gTextSnapCirc,
    &gTextSnapAlign,
    &gTextSnapPitch,
    &gTextSnapTeeth,
    &gTextSnapProfile,
    &gTextSnapAngle,
    &gTextSnapInertia,
    &gTextSnapCog,
    &gTextSnapAx1,
    &gTextSnapAx2,
    &gTextNameXyPlane,
    &gTextNameObject,
    &gTextNameList,
    &gTextNameGroup,
    &gTextNameLink,
    &gTextNamePath,
    &gTextNameLoop,
    &gTextNameArea,
    &gTextNamePlane,
    &gTextNameGuides,
    &gTextNameDraft,
    &gTextNameCnc,
    &gTextNameDocument,
    &gTextNameAxis,
    &gTextNamePoint,
    &gTextNameOrigin,
    &gTextNamePointlist,
    &gTextNameControl,
    &gTextNamePicture,
    &gTextNameSegment,
    &gTextNameLine,
    &gTextNameArc,
    &gTextNameEllipse,
    &gTextNameCubic,
    &gTextNameBezier,
    &gTextNameSpline,
    &gTextNamePolyline,
    &gTextNameCenter,
    &gTextNameStraight,
    &gTextNameCircle,
    &gTextNamePoly,
    &gTextNameRect,
    &gTextNamePolygon,
    &gTextNameHex,
    &gTextNamePolylob,
    &gTextNameLong,
    &gTextNameSlot,
    &gTextNameCircap,
    &gTextNameSector,
    &gTextNameTrapez,
    &gTextNameHoleline,
    &gTextNameHolecirc,
    &gTextNameSpokes,
    &gTextNameRack,
    &gTextNameGear,
    &gTextNameRing,
    &gTextNameSprocket,
    &gTextNamePulley,
    &gTextNameAirfoil,
    &gTextNameCircuit,
    &gTextNameBore,
    &gTextNameAdd,
    &gTextNameSub,
    &gTextNameInter,
    &gTextNameThick,
    &gTextNameWall,
    &gTextNameFillet,
    &gTextNameMirror,
    &gTextNameLinPatt,
    &gTextNameRotPatt,
    &gTextNameScale,
    &gTextNameExtract,
    &gTextNameClone,
    &gTextNameRadius,
    &gTextNameChamfer,
    &gTextNameCutout,
    &gTextNameDimen,
    &gTextNameDimlen,
    &gTextNameDimdist,
    &gTextNameDimang,
    &gTextNameDimrad,
    &gTextNameDimdia,
    &gTextNameDimnote,
    &gTextNameFrame,
    &gTextNameTitle,
    &gTextNameTable,
    &gTextNameHatch,
    &gTextNameGrid,
    &gTextNameRoughness,
    &gTextNameEdgesym,
    &gTextNameFormtol,
    &gTextNameTarget,
    &gTextNameText,
    &gTextNameSample,
    &gTextNameThread,
    &gTextNameStepbore,
    &gTextNamePen,
    &gTextArcLongerThanCircle,
    &gTextArcOutOfPlane,
    &gTextSplineEndsMeet,
    &gTextNumericRadius,
    &gTextNumericRadius1,
    &gTextNumericRadius2,
    &gTextNumericPcr,
    &gTextNumericRadConcave,
    &gTextNumericRadConvex,
    &gTextNumericRadIndivid,
    &gTextNumericDiameter,
    &gTextNumericDiamIn,
    &gTextNumericDiamOut,
    &gTextNumericHead,
    &gTextNumericRoot,
    &gTextNumericBore,
    &gTextNumericLength,
    &gTextNumericWidth,
    &gTextNumericHeight,
    &gTextNumericCham1,
    &gTextNumericCham2,
    &gTextNumericBase,
    &gTextNumericTop,
    &gTextNumericDistance,
    &gTextNumericTolerance,
    &gTextNumericMovex,
    &gTextNumericMovey,
    &gTextNumericAngle,
    &gTextNumericAngleRel,
    &gTextNumericAngleBase,
    &gTextNumericAngleOpen,
    &gTextNumericPitch,
    &gTextNumericRatio,
    &gTextNumericAF,
    &gTextNumericTarlen,
    &gTextNumericTarang,
    &gTextNumericNumber,
    &gTextNumericEdges,
    &gTextNumericCopys,
    &gTextNumericHoles,
    &gTextNumericTeeth,
    &gTextNumericModule,
    &gTextNumericSpitch,
    &gTextNumericSroll,
    &gTextNumericPpitch,
    &gTextNumericConduct,
    &gTextNumericLand,
    &gTextNumericBorehole,
    &gTextNumericColorlevels,
    &gTextNumericSimplification,
    &gTextCommandObject,
    &gTextCommandPoint1,
    &gTextCommandPoint2,
    &gTextCommandPoint3,
    &gTextCommandPointNext,
    &gTextCommandStartpoint,
    &gTextCommandCenter,
    &gTextCommandEndpoint,
    &gTextCommandRadpoint,
    &gTextCommandRad2point,
    &gTextCommandReference,
    &gTextCommandSymbol,
    &gTextCommandImage,
    &gTextCommandPosition,
    &gTextCommandDirection,
    &gTextCommandDistance,
    &gTextCommandBase1,
    &gTextCommandBase2,
    &gTextCommandContour,
    &gTextCommandContour1,
    &gTextCommandContour2,
    &gTextCommandAxis,
    &gTextCommandRotcent,
    &gTextCommandFixpos,
    &gTextCommandRefpos,
    &gTextCommandLooppos,
    &gTextCommandArealoop1,
    &gTextCommandArealoop2,
    &gTextCommandDimseg,
    &gTextCommandDimseg1,
    &gTextCommandDimseg2,
    &gTextCommandDimlin1,
    &gTextCommandDimlin2,
    &gTextCommandDimrad,
    &gTextCommandDimpos,
    &gTextCommandDimdir,
    &gTextCommandGroup,
    &gTextCommandSplitcnt,
    &gTextCommandSplitpos,
    &gTextCommandGearMove,
    &gTextCommandGearFix,
    &gTextCommandOperator,
    &gTextMeasureDist,
    &gTextMeasureLength,
    &gTextMeasureAngle,
    &gTextMeasureNumber,
    &gTextMeasureLoops,
    &gTextMeasurePartial,
    &gTextMeasureSegments,
    &gTextMeasureRadius,
    &gTextMeasureCenter,
    &gTextMeasureStart,
    &gTextMeasureMid,
    &gTextMeasureEnd,
    &gTextMeasurePos,
    &gTextMeasureX,
    &gTextMeasureY,
    &gTextMeasureZ,
    &gTextMeasureA,
    &gTextMeasureCOG,
    &gTextMeasureStatic,
    &gTextMeasureSx,
    &gTextMeasureSy,
    &gTextMeasureInertia,
    &gTextMeasureIx,
    &gTextMeasureIy,
    &gTextMeasureIxy,
    &gTextMeasureIp,
    &gTextMeasureMajor,
    &gTextMeasureI1,
    &gTextMeasureI2,
    &gTextMeasurePhi,
    &gTextMeasureCentdist,
    &gTextMeasureOverlap,
    &gTextNoteValueOutside,
    &gTextNoteValueTaken,
    &gTextNoteValueFiner,
    &gTextNoteTextTaken,
    &gTextProblemControlCharacter,
    &gTextProblemNoUtf8,
    &gTextProblemTooLong,
};

} // namespace

// Puts the set together anew on each call. kRanges and kRecords have static storage, so pointers
// or views to them stay valid after the return. The records are not sorted by id:
// gTextArcOutOfPlane with 13262 stands before gTextSplineEndsMeet with 13249, so a binary search
// by id would need a sorted copy.
AppStringLibrary ModelStrings() {
    // The third member is left empty. The one range covers 13000 to 13499, and a record numbered
    // beyond it needs a wider range or a second entry in kRanges; this line can stay as it is,
    // since the array is passed whole.
    return {"model", kRanges, {}, kRecords};
}
