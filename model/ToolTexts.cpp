// The records of tool value labels, prompts and measurement report lines, constant-initialised
// from literals like every text record.
#include "model/ToolTexts.h"

// Each record holds the German text, the English text and a key in double braces, in this order;
// swapping the first two would show the wrong language. The part of the key before the dot names
// the group: numeric, command or measure. No key occurs twice in the file, so a new record needs a
// new one. `constinit` makes the compiler reject a record that would need code at program start,
// so the texts are ready before any dynamic initialiser runs. A const at namespace scope is
// private to its file unless declared extern before, so a new record also needs such a declaration
// in the header.
constinit const LocalizedText gTextNumericRadius{"Radius", "radius", "{{numeric.radius}}"};
constinit const LocalizedText gTextNumericRadius1{"Radius1", "radius1", "{{numeric.radius1}}"};
constinit const LocalizedText gTextNumericRadius2{"Radius2", "radius2", "{{numeric.radius2}}"};
constinit const LocalizedText gTextNumericPcr{"Teilkreisradius", "pitch circle radius", "{{numeric.pcr}}"};
// The three corner-radius labels differ in scope: all concave corners, all convex corners, or a
// radius set individually. The German text of the last one repeats the word for radius, the
// English one does not.
constinit const LocalizedText gTextNumericRadConcave{"alle konkaven Ecken", "all concave corners",
                                                     "{{numeric.rad_concave}}"};
constinit const LocalizedText gTextNumericRadConvex{"alle konvexen Ecken", "all convex corners",
                                                    "{{numeric.rad_convex}}"};
constinit const LocalizedText gTextNumericRadIndivid{"Radius individuell", "individual",
                                                     "{{numeric.rad_individ}}"};
// From here on the labels concern diameters, some with the word written out and some with the sign
// ø in front of the German text. A value shown under them is a full diameter, not a radius, so a
// tool that calculates with radii has to halve it.
constinit const LocalizedText gTextNumericDiameter{"Durchmesser", "diameter", "{{numeric.diameter}}"};
constinit const LocalizedText gTextNumericDiamIn{"Innendurchm.", "inner diam", "{{numeric.diam_in}}"};
// The non-ASCII letters of the labels rely on this source being read and compiled as UTF-8, since
// strings in memory are UTF-8 by the rule of the model. The umlauts, ß and ø used in this file all
// lie in U+00A0..U+00FF, so Utf8ToWindows1252 turns each into one byte and none into '?'.
constinit const LocalizedText gTextNumericDiamOut{"Außendurchm.", "outer diam", "{{numeric.diam_out}}"};
constinit const LocalizedText gTextNumericHead{"ø Kopfkreis", "head circle dia", "{{numeric.head}}"};
constinit const LocalizedText gTextNumericRoot{"ø Fußkreis", "root circle dia", "{{numeric.root}}"};
constinit const LocalizedText gTextNumericBore{"ø Bohrung", "bore dia", "{{numeric.bore}}"};
constinit const LocalizedText gTextNumericLength{"Länge", "length", "{{numeric.length}}"};
constinit const LocalizedText gTextNumericWidth{"Breite", "width", "{{numeric.width}}"};
constinit const LocalizedText gTextNumericHeight{"Höhe", "height", "{{numeric.height}}"};
constinit const LocalizedText gTextNumericCham1{"Fase1", "chamfer1", "{{numeric.cham1}}"};
constinit const LocalizedText gTextNumericCham2{"Fase2", "chamfer2", "{{numeric.cham2}}"};
// Baseline and topline are a pair of lengths. The points that define the baseline are asked for
// with the separate prompts gTextCommandBase1 and gTextCommandBase2.
constinit const LocalizedText gTextNumericBase{"Länge Grundlinie", "length of baseline", "{{numeric.base}}"};
constinit const LocalizedText gTextNumericTop{"Länge Decklinie", "length of topline", "{{numeric.top}}"};
constinit const LocalizedText gTextNumericDistance{"Abstand", "distance", "{{numeric.distance}}"};
constinit const LocalizedText gTextNumericTolerance{"Toleranz", "tolerance", "{{numeric.tolerance}}"};
constinit const LocalizedText gTextNumericMovex{"Versatz X", "offset x", "{{numeric.movex}}"};
constinit const LocalizedText gTextNumericMovey{"Versatz Y", "offset y", "{{numeric.movey}}"};
// Four angle labels that must stay distinct: the plain angle, one relative to something else, a
// base angle and an opening angle. None of them names a unit, so the text gives the user no hint
// whether degrees are meant.
constinit const LocalizedText gTextNumericAngle{"Winkel", "angle", "{{numeric.angle}}"};
constinit const LocalizedText gTextNumericAngleRel{"Winkel relativ", "angle relative",
                                                   "{{numeric.angle_rel}}"};
constinit const LocalizedText gTextNumericAngleBase{"Grundwinkel", "base angle", "{{numeric.angle_base}}"};
constinit const LocalizedText gTextNumericAngleOpen{"Öffnungswinkel", "opening angle",
                                                    "{{numeric.angle_open}}"};
// Shares its English text with gTextNumericSpitch, but the German words differ: "Steigung" here,
// "Teilung" there. Merging the two records because they look equal in English would give German
// users the wrong term in one place.
constinit const LocalizedText gTextNumericPitch{"Steigung", "pitch", "{{numeric.pitch}}"};
constinit const LocalizedText gTextNumericRatio{"Faktor", "ratio", "{{numeric.ratio}}"};
constinit const LocalizedText gTextNumericAF{"Schlüsselweite", "across flats", "{{numeric.a_f}}"};
constinit const LocalizedText gTextNumericTarlen{"Soll-Länge", "target length", "{{numeric.tarlen}}"};
constinit const LocalizedText gTextNumericTarang{"Soll-Winkel", "target angle", "{{numeric.tarang}}"};
// The labels that start with "Anzahl" stand for counts, so their values are whole numbers by
// meaning. gTextNumericHoles is the number of holes, whereas gTextNumericBorehole further down is
// their diameter.
constinit const LocalizedText gTextNumericNumber{"Anzahl", "number", "{{numeric.number}}"};
constinit const LocalizedText gTextNumericEdges{"Anzahl Ecken", "number of edges", "{{numeric.edges}}"};
constinit const LocalizedText gTextNumericCopys{"Anzahl Kopien", "number of copies", "{{numeric.copys}}"};
constinit const LocalizedText gTextNumericHoles{"Anzahl Bohrungen", "number of holes", "{{numeric.holes}}"};
constinit const LocalizedText gTextNumericTeeth{"Anzahl Zähne", "number of teeth", "{{numeric.teeth}}"};
constinit const LocalizedText gTextNumericModule{"Modul", "module", "{{numeric.module}}"};
constinit const LocalizedText gTextNumericSpitch{"Teilung", "pitch", "{{numeric.spitch}}"};
constinit const LocalizedText gTextNumericSroll{"ø Rolle", "dia roll", "{{numeric.sroll}}"};
// The text is the same in both languages, yet it is given twice because every record fills both
// places.
constinit const LocalizedText gTextNumericPpitch{"HTD", "HTD", "{{numeric.ppitch}}"};
constinit const LocalizedText gTextNumericConduct{"Bahnbreite", "conducting width", "{{numeric.conduct}}"};
constinit const LocalizedText gTextNumericLand{"ø Lötaugen", "dia land", "{{numeric.land}}"};
constinit const LocalizedText gTextNumericBorehole{"ø Bohrungen", "dia borehole", "{{numeric.borehole}}"};
constinit const LocalizedText gTextNumericColorlevels{"Farbstufen", "color levels",
                                                      "{{numeric.colorlevels}}"};
constinit const LocalizedText gTextNumericSimplification{"Vereinfachung", "simplification",
                                                         "{{numeric.simplification}}"};

// The prompts that start here tell the user what to pick or enter next. They carry no colon, line
// break or padding, unlike the report labels at the end of the file, so the two kinds cannot stand
// in for each other.
constinit const LocalizedText gTextCommandObject{"Element", "object", "{{command.object}}"};
constinit const LocalizedText gTextCommandPoint1{"1. Punkt", "1st point", "{{command.point1}}"};
constinit const LocalizedText gTextCommandPoint2{"2. Punkt", "2nd point", "{{command.point2}}"};
constinit const LocalizedText gTextCommandPoint3{"3. Punkt", "3rd point", "{{command.point3}}"};
// The only prompt that also says how to end the input, by a double click. If the gesture that
// finishes a point sequence changes, both language texts have to change with it.
constinit const LocalizedText gTextCommandPointNext{
    "weitere Punkte (Ende mit Doppelklick)", "next point (doubleclick to finish)", "{{command.point_next}}"};
constinit const LocalizedText gTextCommandStartpoint{"Anfangspunkt", "start point", "{{command.startpoint}}"};
constinit const LocalizedText gTextCommandCenter{"Mittelpunkt", "center point", "{{command.center}}"};
constinit const LocalizedText gTextCommandEndpoint{"Endpunkt", "end point", "{{command.endpoint}}"};
constinit const LocalizedText gTextCommandRadpoint{"Radiuspunkt", "radius point", "{{command.radpoint}}"};
constinit const LocalizedText gTextCommandRad2point{"2. Radiuspunkt", "2nd radius point",
                                                    "{{command.rad2point}}"};
constinit const LocalizedText gTextCommandReference{"Referenz", "reference", "{{command.reference}}"};
constinit const LocalizedText gTextCommandSymbol{"Symbol-Position", "symbol position", "{{command.symbol}}"};
constinit const LocalizedText gTextCommandImage{"Hintergrund-Bild wählen", "select background image",
                                                "{{command.image}}"};
constinit const LocalizedText gTextCommandPosition{"Lage", "position", "{{command.position}}"};
constinit const LocalizedText gTextCommandDirection{"Richtung", "direction", "{{command.direction}}"};
// Same words as gTextNumericDistance but a key of its own, so the prompt and the value label can
// be worded independently.
constinit const LocalizedText gTextCommandDistance{"Abstand", "distance", "{{command.distance}}"};
constinit const LocalizedText gTextCommandBase1{"1. Punkt Grundlinie", "1st point baseline",
                                                "{{command.base1}}"};
constinit const LocalizedText gTextCommandBase2{"2. Punkt Grundlinie", "2nd point baseline",
                                                "{{command.base2}}"};
constinit const LocalizedText gTextCommandContour{"Konturelement", "contour", "{{command.contour}}"};
// Numbered prompts such as this pair belong to picks made one after the other. The number is part
// of the text, not inserted at run time, so a third pick would need a record of its own.
constinit const LocalizedText gTextCommandContour1{"1. Konturelement", "1st contour", "{{command.contour1}}"};
constinit const LocalizedText gTextCommandContour2{"2. Konturelement", "2nd contour", "{{command.contour2}}"};
constinit const LocalizedText gTextCommandAxis{"Symmetrielinie", "symmetry axis", "{{command.axis}}"};
// Rotation center, fixed position and reference position are three different roles of a picked
// point. Keep their wording apart, since the prompt is what tells the user which role the next
// point gets.
constinit const LocalizedText gTextCommandRotcent{"Drehpunkt", "rotation center", "{{command.rotcent}}"};
constinit const LocalizedText gTextCommandFixpos{"Fixpunkt", "fixed position", "{{command.fixpos}}"};
constinit const LocalizedText gTextCommandRefpos{"Bezugspunkt", "reference position", "{{command.refpos}}"};
constinit const LocalizedText gTextCommandLooppos{"Punkt innerhalb der Kontur", "point inside the loop",
                                                  "{{command.looppos}}"};
constinit const LocalizedText gTextCommandArealoop1{"1. Umriss oder Bereich", "1st area or loop",
                                                    "{{command.arealoop1}}"};
constinit const LocalizedText gTextCommandArealoop2{"2. Umriss oder Bereich", "2nd area or loop",
                                                    "{{command.arealoop2}}"};
// The dimension prompts name the kinds of element that suit the pick. "Kreis(bogen)" covers both
// the full circle and the arc, which the English text spells out as two words. A change to what a
// dimension tool accepts must be matched here in both languages.
constinit const LocalizedText gTextCommandDimseg{"Linie oder Kreis(bogen)", "line, circle or arc",
                                                 "{{command.dimseg}}"};
constinit const LocalizedText gTextCommandDimseg1{"1. Punkt, Linie oder Kreis(bogen)",
                                                  "1st line, circle or arc", "{{command.dimseg1}}"};
constinit const LocalizedText gTextCommandDimseg2{"2. Punkt, Linie oder Kreis(bogen)",
                                                  "2nd line, circle or arc", "{{command.dimseg2}}"};
constinit const LocalizedText gTextCommandDimlin1{"1. Linie oder Kreisbogen", "1st line or arc",
                                                  "{{command.dimlin1}}"};
constinit const LocalizedText gTextCommandDimlin2{"2. Linie ", "2nd line", "{{command.dimlin2}}"};
// Narrower than gTextCommandDimseg: a line is not offered, as it has no radius or diameter to
// measure.
constinit const LocalizedText gTextCommandDimrad{"Kreis(bogen)", "circle or arc", "{{command.dimrad}}"};
constinit const LocalizedText gTextCommandDimpos{"Maßtext-Position", "text position", "{{command.dimpos}}"};
constinit const LocalizedText gTextCommandDimdir{"Maß-Richtung", "direction", "{{command.dimdir}}"};
constinit const LocalizedText gTextCommandGroup{"Gruppe/Konturen auswählen", "select group or contours",
                                                "{{command.group}}"};
// Splitting takes two answers, first the contour element and then the position on it, hence the
// two records.
constinit const LocalizedText gTextCommandSplitcnt{"zu teilendes Konturelement", "contour to be split",
                                                   "{{command.splitcnt}}"};
constinit const LocalizedText gTextCommandSplitpos{"Teilungs-Position", "splitting position",
                                                   "{{command.splitpos}}"};
// The gear prompts separate the part that moves from the part that stays fixed. Exchanging the two
// texts would make the user pick the gears in the wrong roles.
constinit const LocalizedText gTextCommandGearMove{"zu verschiebendes Zahnteil", "gear to move",
                                                   "{{command.gear_move}}"};
constinit const LocalizedText gTextCommandGearFix{"festes Zahnteil", "fixed gear", "{{command.gear_fix}}"};
constinit const LocalizedText gTextCommandOperator{"aufzulösender Operator", "operator to resolve",
                                                   "{{command.operator}}"};

// The only report label without a leading line break, so it can open a report without an empty
// first line. Every other measure record starts with one and thereby ends the line before it; code
// that joins the labels with values must not add line breaks of its own between them.
constinit const LocalizedText gTextMeasureDist{"Abstand  : ", "distance: ", "{{measure.dist}}"};
// Blanks pad the labels so that the colons line up in a fixed-width font: in column 10 in German,
// in column 9 in English. "Länge" has 5 letters and takes 4 blanks, "Abschnitt" has 9 and takes
// none. Count characters, not bytes, when changing a label, since ä takes two bytes in UTF-8.
constinit const LocalizedText gTextMeasureLength{"\nLänge    : ", "\nlength  :", "{{measure.length}}"};
constinit const LocalizedText gTextMeasureAngle{"\nWinkel   : ", "\nangle   :", "{{measure.angle}}"};
constinit const LocalizedText gTextMeasureNumber{"\nAnzahl   : ", "\nnumber  :", "{{measure.number}}"};
constinit const LocalizedText gTextMeasureLoops{"\nUmrisse  : ", "\nloops   :", "{{measure.loops}}"};
constinit const LocalizedText gTextMeasurePartial{"\nAbschnitt: ", "\nsection :", "{{measure.partial}}"};
constinit const LocalizedText gTextMeasureSegments{"\nSegmente : ", "\nsegments:", "{{measure.segments}}"};
constinit const LocalizedText gTextMeasureRadius{"\nRadius   : ", "\nradius  : ", "{{measure.radius}}"};
// Labels of points already end in "X: ", so the x coordinate follows directly and the y coordinate
// goes under it with gTextMeasureY. The German text equals that of gTextMeasureMid, while English
// tells "center" from "mid", so both records are needed.
constinit const LocalizedText gTextMeasureCenter{"\nMitte   X: ", "\ncenter X: ", "{{measure.center}}"};
constinit const LocalizedText gTextMeasureStart{"\nAnfang  X: ", "\nstart  X: ", "{{measure.start}}"};
constinit const LocalizedText gTextMeasureMid{"\nMitte   X: ", "\nmid    X: ", "{{measure.mid}}"};
constinit const LocalizedText gTextMeasureEnd{"\nEnde    X: ", "\nend    X: ", "{{measure.end}}"};
constinit const LocalizedText gTextMeasurePos{"\nPos     X: ", "\npos    X: ", "{{measure.pos}}"};
// Coordinate lines without a name of their own. The leading blanks put the letter exactly below
// the X of labels such as gTextMeasureStart: column 9 in German, column 8 in English.
constinit const LocalizedText gTextMeasureX{"\n        X: ", "\n       X: ", "{{measure.x}}"};
constinit const LocalizedText gTextMeasureY{"\n        Y: ", "\n       Y: ", "{{measure.y}}"};
constinit const LocalizedText gTextMeasureZ{"\n        Z: ", "\n       Z: ", "{{measure.z}}"};
// The case of the keys matters in this group: this one ends in a capital A, while the coordinate
// keys above are in small letters.
constinit const LocalizedText gTextMeasureA{"\nFläche  A: ", "\nArea   A: ", "{{measure.A}}"};
constinit const LocalizedText gTextMeasureCOG{"\nSp      X: ", "\nCOG    X: ", "{{measure.COG}}"};
// A heading without a value: it ends in the colon with no blank behind it, and the indented Sx and
// Sy lines belong below it. The headings for the moments of inertia and the major axes are built
// the same way.
constinit const LocalizedText gTextMeasureStatic{
    "\nstatische Momente:", "\nstatic Area Moment:", "{{measure.Static}}"};
constinit const LocalizedText gTextMeasureSx{"\n       Sx: ", "\n      Sx: ", "{{measure.Sx}}"};
constinit const LocalizedText gTextMeasureSy{"\n       Sy: ", "\n      Sy: ", "{{measure.Sy}}"};
constinit const LocalizedText gTextMeasureInertia{
    "\nTrägheits-Momente:", "\nMoments of Inertia:", "{{measure.Inertia}}"};
constinit const LocalizedText gTextMeasureIx{"\n       Ix: ", "\n      Ix: ", "{{measure.Ix}}"};
constinit const LocalizedText gTextMeasureIy{"\n       Iy: ", "\n      Iy: ", "{{measure.Iy}}"};
// One blank less in front than Ix and Iy because the name is one letter longer; the colon thus
// stays in its column. The same holds for phi below.
constinit const LocalizedText gTextMeasureIxy{"\n      Ixy: ", "\n     Ixy: ", "{{measure.Ixy}}"};
constinit const LocalizedText gTextMeasureIp{"\n       Ip: ", "\n      Ip: ", "{{measure.Ip}}"};
constinit const LocalizedText gTextMeasureMajor{"\nHauptachsen:", "\nMajor Axis:", "{{measure.Major}}"};
// I1, I2 and phi belong under the major-axes heading: the two principal moments of inertia and the
// angle of the axes. Without that heading the short names would be hard to tell from Ix and Iy.
constinit const LocalizedText gTextMeasureI1{"\n       I1: ", "\n      I1: ", "{{measure.I1}}"};
constinit const LocalizedText gTextMeasureI2{"\n       I2: ", "\n      I2: ", "{{measure.I2}}"};
constinit const LocalizedText gTextMeasurePhi{"\n      phi: ", "\n     phi: ", "{{measure.phi}}"};
// This pair has a column of its own, because its names are too long for the layout above. The
// German colons both stand in column 18, with 6 blanks filling up "Achsabstand", and the English
// ones in column 16. Changing one label means padding the other to match.
constinit const LocalizedText gTextMeasureCentdist{
    "\nAchsabstand      :", "\ncenter distance:", "{{measure.centdist}}"};
constinit const LocalizedText gTextMeasureOverlap{
    "\nProfilüberdeckung:", "\nprofile overlap:", "{{measure.overlap}}"};
