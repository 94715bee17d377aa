// Tests of the text records: every record of the table carries a German and an English text and
// an id of the model's own, the model lists each once, and a record yields the text of the
// language current at the moment of use.
#include "model/LocalizedText.h"
#include "model/GArcRecord.h"
#include "model/GSpline.h"
#include "model/ToolTexts.h"
#include "tests/support/UiLanguageScope.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Holds a hand-kept list of the text records and checks it against the records the model itself
// reports. NamedRecord ties the address of a record to its spelled identifier, which serves
// failure messages and gives the category of the record. One test walks the list for missing
// texts; another compares it with ModelStrings() in both directions and counts the records per
// category. The remaining tests stand apart from the list: one switches the language index with
// nested scopes, the other compares chosen texts byte for byte.
struct NamedRecord {
    const AppString* record;
    std::string_view identifier;
};

// Takes the address and the spelling from the same token, so a record can't be listed under
// another's name. The spelling is a string literal, which lives as long as the program, so the
// string_view in NamedRecord stays valid.
#define TEXT_RECORD(identifier)                                                                              \
    NamedRecord {                                                                                            \
        &identifier, #identifier                                                                             \
    }

// Every record of the table, in table order. A record missing from a header fails to compile here.
const NamedRecord kAllRecords[] = {
    TEXT_RECORD(gTextSnapDiag),
    TEXT_RECORD(gTextSnapMdiag),
    TEXT_RECORD(gTextSnapOn),
    TEXT_RECORD(gTextSnapStart),
    TEXT_RECORD(gTextSnapEnd),
    TEXT_RECORD(gTextSnapCtrl),
    TEXT_RECORD(gTextSnapDir),
    TEXT_RECORD(gTextSnapHorz),
    TEXT_RECORD(gTextSnapVert),
    TEXT_RECORD(gTextSnapRotate),
    TEXT_RECORD(gTextSnapScale),
    TEXT_RECORD(gTextSnapMid),
    TEXT_RECORD(gTextSnapCenter),
    TEXT_RECORD(gTextSnapPlumb),
    TEXT_RECORD(gTextSnapTanpt),
    TEXT_RECORD(gTextSnapApex),
    TEXT_RECORD(gTextSnapLength),
    TEXT_RECORD(gTextSnapWidth),
    TEXT_RECORD(gTextSnapHeight),
    TEXT_RECORD(gTextSnapDimens),
    TEXT_RECORD(gTextSnapRadius),
    TEXT_RECORD(gTextSnapRadius1),
    TEXT_RECORD(gTextSnapRadius2),
    TEXT_RECORD(gTextSnapTan),
    TEXT_RECORD(gTextSnapPerp),
    TEXT_RECORD(gTextSnapPara),
    TEXT_RECORD(gTextSnapBisec),
    TEXT_RECORD(gTextSnapSect),
    TEXT_RECORD(gTextSnapAxis),
    TEXT_RECORD(gTextSnapCurv),
    TEXT_RECORD(gTextSnapCirc),
    TEXT_RECORD(gTextSnapAlign),
    TEXT_RECORD(gTextSnapPitch),
    TEXT_RECORD(gTextSnapTeeth),
    TEXT_RECORD(gTextSnapProfile),
    TEXT_RECORD(gTextSnapAngle),
    TEXT_RECORD(gTextSnapInertia),
    TEXT_RECORD(gTextSnapCog),
    TEXT_RECORD(gTextSnapAx1),
    TEXT_RECORD(gTextSnapAx2),
    TEXT_RECORD(gTextNameXyPlane),
    TEXT_RECORD(gTextNameObject),
    TEXT_RECORD(gTextNameList),
    TEXT_RECORD(gTextNameGroup),
    TEXT_RECORD(gTextNameLink),
    TEXT_RECORD(gTextNamePath),
    TEXT_RECORD(gTextNameLoop),
    TEXT_RECORD(gTextNameArea),
    TEXT_RECORD(gTextNamePlane),
    TEXT_RECORD(gTextNameGuides),
    TEXT_RECORD(gTextNameDraft),
    TEXT_RECORD(gTextNameCnc),
    TEXT_RECORD(gTextNameDocument),
    TEXT_RECORD(gTextNameAxis),
    TEXT_RECORD(gTextNamePoint),
    TEXT_RECORD(gTextNameOrigin),
    TEXT_RECORD(gTextNamePointlist),
    TEXT_RECORD(gTextNameControl),
    TEXT_RECORD(gTextNamePicture),
    TEXT_RECORD(gTextNameSegment),
    TEXT_RECORD(gTextNameLine),
    TEXT_RECORD(gTextNameArc),
    TEXT_RECORD(gTextNameEllipse),
    TEXT_RECORD(gTextNameCubic),
    TEXT_RECORD(gTextNameBezier),
    TEXT_RECORD(gTextNameSpline),
    TEXT_RECORD(gTextNamePolyline),
    TEXT_RECORD(gTextNameCenter),
    TEXT_RECORD(gTextNameStraight),
    TEXT_RECORD(gTextNameCircle),
    TEXT_RECORD(gTextNamePoly),
    TEXT_RECORD(gTextNameRect),
    TEXT_RECORD(gTextNamePolygon),
    TEXT_RECORD(gTextNameHex),
    TEXT_RECORD(gTextNamePolylob),
    TEXT_RECORD(gTextNameLong),
    TEXT_RECORD(gTextNameSlot),
    TEXT_RECORD(gTextNameCircap),
    TEXT_RECORD(gTextNameSector),
    TEXT_RECORD(gTextNameTrapez),
    TEXT_RECORD(gTextNameHoleline),
    TEXT_RECORD(gTextNameHolecirc),
    TEXT_RECORD(gTextNameSpokes),
    TEXT_RECORD(gTextNameRack),
    TEXT_RECORD(gTextNameGear),
    TEXT_RECORD(gTextNameRing),
    TEXT_RECORD(gTextNameSprocket),
    TEXT_RECORD(gTextNamePulley),
    TEXT_RECORD(gTextNameAirfoil),
    TEXT_RECORD(gTextNameCircuit),
    TEXT_RECORD(gTextNameBore),
    TEXT_RECORD(gTextNameAdd),
    TEXT_RECORD(gTextNameSub),
    TEXT_RECORD(gTextNameInter),
    TEXT_RECORD(gTextNameThick),
    TEXT_RECORD(gTextNameWall),
    TEXT_RECORD(gTextNameFillet),
    TEXT_RECORD(gTextNameMirror),
    TEXT_RECORD(gTextNameLinPatt),
    TEXT_RECORD(gTextNameRotPatt),
    TEXT_RECORD(gTextNameScale),
    TEXT_RECORD(gTextNameExtract),
    TEXT_RECORD(gTextNameClone),
    TEXT_RECORD(gTextNameRadius),
    TEXT_RECORD(gTextNameChamfer),
    TEXT_RECORD(gTextNameCutout),
    TEXT_RECORD(gTextNameDimen),
    TEXT_RECORD(gTextNameDimlen),
    TEXT_RECORD(gTextNameDimdist),
    TEXT_RECORD(gTextNameDimang),
    TEXT_RECORD(gTextNameDimrad),
    TEXT_RECORD(gTextNameDimdia),
    TEXT_RECORD(gTextNameDimnote),
    TEXT_RECORD(gTextNameFrame),
    TEXT_RECORD(gTextNameTitle),
    TEXT_RECORD(gTextNameTable),
    TEXT_RECORD(gTextNameHatch),
    TEXT_RECORD(gTextNameGrid),
    TEXT_RECORD(gTextNameRoughness),
    TEXT_RECORD(gTextNameEdgesym),
    TEXT_RECORD(gTextNameFormtol),
    TEXT_RECORD(gTextNameTarget),
    TEXT_RECORD(gTextNameText),
    TEXT_RECORD(gTextNameSample),
    TEXT_RECORD(gTextNameThread),
    TEXT_RECORD(gTextNameStepbore),
    TEXT_RECORD(gTextNamePen),
    TEXT_RECORD(gTextArcLongerThanCircle),
    TEXT_RECORD(gTextSplineEndsMeet),
    TEXT_RECORD(gTextArcOutOfPlane),
    TEXT_RECORD(gTextNoteValueOutside),
    TEXT_RECORD(gTextNoteValueTaken),
    TEXT_RECORD(gTextNoteValueFiner),
    TEXT_RECORD(gTextNoteTextTaken),
    TEXT_RECORD(gTextProblemControlCharacter),
    TEXT_RECORD(gTextProblemNoUtf8),
    TEXT_RECORD(gTextProblemTooLong),
    TEXT_RECORD(gTextNumericRadius),
    TEXT_RECORD(gTextNumericRadius1),
    TEXT_RECORD(gTextNumericRadius2),
    TEXT_RECORD(gTextNumericPcr),
    TEXT_RECORD(gTextNumericRadConcave),
    TEXT_RECORD(gTextNumericRadConvex),
    TEXT_RECORD(gTextNumericRadIndivid),
    TEXT_RECORD(gTextNumericDiameter),
    TEXT_RECORD(gTextNumericDiamIn),
    TEXT_RECORD(gTextNumericDiamOut),
    TEXT_RECORD(gTextNumericHead),
    TEXT_RECORD(gTextNumericRoot),
    TEXT_RECORD(gTextNumericBore),
    TEXT_RECORD(gTextNumericLength),
    TEXT_RECORD(gTextNumericWidth),
    TEXT_RECORD(gTextNumericHeight),
    TEXT_RECORD(gTextNumericCham1),
    TEXT_RECORD(gTextNumericCham2),
    TEXT_RECORD(gTextNumericBase),
    TEXT_RECORD(gTextNumericTop),
    TEXT_RECORD(gTextNumericDistance),
    TEXT_RECORD(gTextNumericTolerance),
    TEXT_RECORD(gTextNumericMovex),
    TEXT_RECORD(gTextNumericMovey),
    TEXT_RECORD(gTextNumericAngle),
    TEXT_RECORD(gTextNumericAngleRel),
    TEXT_RECORD(gTextNumericAngleBase),
    TEXT_RECORD(gTextNumericAngleOpen),
    TEXT_RECORD(gTextNumericPitch),
    TEXT_RECORD(gTextNumericRatio),
    TEXT_RECORD(gTextNumericAF),
    TEXT_RECORD(gTextNumericTarlen),
    TEXT_RECORD(gTextNumericTarang),
    TEXT_RECORD(gTextNumericNumber),
    TEXT_RECORD(gTextNumericEdges),
    TEXT_RECORD(gTextNumericCopys),
    TEXT_RECORD(gTextNumericHoles),
    TEXT_RECORD(gTextNumericTeeth),
    TEXT_RECORD(gTextNumericModule),
    TEXT_RECORD(gTextNumericSpitch),
    TEXT_RECORD(gTextNumericSroll),
    TEXT_RECORD(gTextNumericPpitch),
    TEXT_RECORD(gTextNumericConduct),
    TEXT_RECORD(gTextNumericLand),
    TEXT_RECORD(gTextNumericBorehole),
    TEXT_RECORD(gTextNumericColorlevels),
    TEXT_RECORD(gTextNumericSimplification),
    TEXT_RECORD(gTextCommandObject),
    TEXT_RECORD(gTextCommandPoint1),
    TEXT_RECORD(gTextCommandPoint2),
    TEXT_RECORD(gTextCommandPoint3),
    TEXT_RECORD(gTextCommandPointNext),
    TEXT_RECORD(gTextCommandStartpoint),
    TEXT_RECORD(gTextCommandCenter),
    TEXT_RECORD(gTextCommandEndpoint),
    TEXT_RECORD(gTextCommandRadpoint),
    TEXT_RECORD(gTextCommandRad2point),
    TEXT_RECORD(gTextCommandReference),
    TEXT_RECORD(gTextCommandSymbol),
    TEXT_RECORD(gTextCommandImage),
    TEXT_RECORD(gTextCommandPosition),
    TEXT_RECORD(gTextCommandDirection),
    TEXT_RECORD(gTextCommandDistance),
    TEXT_RECORD(gTextCommandBase1),
    TEXT_RECORD(gTextCommandBase2),
    TEXT_RECORD(gTextCommandContour),
    TEXT_RECORD(gTextCommandContour1),
    TEXT_RECORD(gTextCommandContour2),
    TEXT_RECORD(gTextCommandAxis),
    TEXT_RECORD(gTextCommandRotcent),
    TEXT_RECORD(gTextCommandFixpos),
    TEXT_RECORD(gTextCommandRefpos),
    TEXT_RECORD(gTextCommandLooppos),
    TEXT_RECORD(gTextCommandArealoop1),
    TEXT_RECORD(gTextCommandArealoop2),
    TEXT_RECORD(gTextCommandDimseg),
    TEXT_RECORD(gTextCommandDimseg1),
    TEXT_RECORD(gTextCommandDimseg2),
    TEXT_RECORD(gTextCommandDimlin1),
    TEXT_RECORD(gTextCommandDimlin2),
    TEXT_RECORD(gTextCommandDimrad),
    TEXT_RECORD(gTextCommandDimpos),
    TEXT_RECORD(gTextCommandDimdir),
    TEXT_RECORD(gTextCommandGroup),
    TEXT_RECORD(gTextCommandSplitcnt),
    TEXT_RECORD(gTextCommandSplitpos),
    TEXT_RECORD(gTextCommandGearMove),
    TEXT_RECORD(gTextCommandGearFix),
    TEXT_RECORD(gTextCommandOperator),
    TEXT_RECORD(gTextMeasureDist),
    TEXT_RECORD(gTextMeasureLength),
    TEXT_RECORD(gTextMeasureAngle),
    TEXT_RECORD(gTextMeasureNumber),
    TEXT_RECORD(gTextMeasureLoops),
    TEXT_RECORD(gTextMeasurePartial),
    TEXT_RECORD(gTextMeasureSegments),
    TEXT_RECORD(gTextMeasureRadius),
    TEXT_RECORD(gTextMeasureCenter),
    TEXT_RECORD(gTextMeasureStart),
    TEXT_RECORD(gTextMeasureMid),
    TEXT_RECORD(gTextMeasureEnd),
    TEXT_RECORD(gTextMeasurePos),
    TEXT_RECORD(gTextMeasureX),
    TEXT_RECORD(gTextMeasureY),
    TEXT_RECORD(gTextMeasureZ),
    TEXT_RECORD(gTextMeasureA),
    TEXT_RECORD(gTextMeasureCOG),
    TEXT_RECORD(gTextMeasureStatic),
    TEXT_RECORD(gTextMeasureSx),
    TEXT_RECORD(gTextMeasureSy),
    TEXT_RECORD(gTextMeasureInertia),
    TEXT_RECORD(gTextMeasureIx),
    TEXT_RECORD(gTextMeasureIy),
    TEXT_RECORD(gTextMeasureIxy),
    TEXT_RECORD(gTextMeasureIp),
    TEXT_RECORD(gTextMeasureMajor),
    TEXT_RECORD(gTextMeasureI1),
    TEXT_RECORD(gTextMeasureI2),
    TEXT_RECORD(gTextMeasurePhi),
    TEXT_RECORD(gTextMeasureCentdist),
    TEXT_RECORD(gTextMeasureOverlap),
};

#undef TEXT_RECORD

// The category an identifier names after "gText": its next capitalised word ("Snap", "Name" …).
std::string CategoryOf(std::string_view identifier) {
    // The prefix is cut off by length and not compared, so the identifier must begin with "gText";
    // one shorter than that would be undefined behaviour. The view is a by-value parameter, so the
    // caller's identifier keeps its full length.
    identifier.remove_prefix(std::string_view("gText").size());
    // Starts behind the capital that opens the category, which the loop below would otherwise stop
    // at. For gTextSnapDiag the rest is "SnapDiag": end runs from 1 to 4, stops at the D and gives
    // "Snap".
    std::size_t end = 1;
    // Anything but a lower-case letter ends the word, so gTextNumericAF gives "Numeric" and
    // gTextMeasureI1 gives "Measure". The cast is needed because std::islower is undefined for
    // negative values other than EOF, which a signed char can hold.
    while (end < identifier.size() && std::islower(static_cast<unsigned char>(identifier[end])))
        ++end;
    // Copies the word into a string of its own, since it serves as a map key.
    return std::string(identifier.substr(0, end));
}

// True for an empty text as well, so callers that need a text must test for emptiness separately.
bool IsAscii(std::string_view text) {
    for (const char c : text) {
        // In UTF-8 every byte of a non-ASCII character is 0x80 or above, so one such byte settles
        // it. Without the cast, a signed char would hold 0xC3 as -61 and the comparison would
        // never be true.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

// Uses EXPECT and not ASSERT, so one run reports every incomplete record, and the trace gives the
// identifier of each. Reads the two texts straight from the record, so the current language has no
// influence.
TEST(LocalizedTextTable, EveryRecordHasAGermanAndAnAsciiEnglishText) {
    for (const NamedRecord& entry : kAllRecords) {
        SCOPED_TRACE(std::string(entry.identifier));
        EXPECT_FALSE(entry.record->german.empty());
        EXPECT_FALSE(entry.record->english.empty());
        EXPECT_TRUE(IsAscii(entry.record->english)) << entry.record->english;
    }
}

// Shows that the list above and the model's list hold the same records. The steps depend on each
// other: the model has no duplicates, each record above is in the model and has an id of its own,
// and finally the two counts agree. Drop one of them and a record could be absent on one side
// unnoticed.
TEST(LocalizedTextTable, TheModelListsEveryRecordOnceEachWithItsOwnId) {
    const AppStringLibrary model = ModelStrings();
    // A set of addresses, not of texts: records that read alike, such as gTextSnapCirc and
    // gTextNameCircle, remain two entries, while the same record named twice collapses into one
    // and makes the set smaller than the model's list.
    const std::set<const AppString*> listed(model.named.begin(), model.named.end());
    EXPECT_EQ(listed.size(), model.named.size()) << "a record listed twice";
    // One set for all categories, so an id may not recur anywhere in the table, not just within
    // its own category.
    std::set<int32_t> ids;
    std::map<std::string, int> recordsPerCategory;
    for (const NamedRecord& entry : kAllRecords) {
        SCOPED_TRACE(std::string(entry.identifier));
        EXPECT_TRUE(listed.contains(entry.record));
        // insert reports false in second when the id is already there. This also catches a record
        // entered twice in the list above, as its second visit brings the same id again.
        EXPECT_TRUE(ids.insert(entry.record->id).second) << "duplicate id " << entry.record->id;
        // Wraps the single record in a span of length one, without copying it, so that a failure
        // points to this record and not just to the table as a whole.
        EXPECT_TRUE(EveryIdWithin(std::span(entry.record, 1), model.ranges)) << entry.record->id;
        // A category seen for the first time starts at 0, as operator[] value-initialises a new
        // entry.
        ++recordsPerCategory[CategoryOf(entry.identifier)];
    }
    // Each record above was found in the model, so equal counts leave no room for a further one
    // there. Counting the ids serves for counting the records, since each id was checked to be
    // new.
    EXPECT_EQ(ids.size(), model.named.size()) << "the model lists a record the list above lacks";
    // The list above is complete only if it holds as many records per category as the table has.
    const std::map<std::string, int> expected = {{"Snap", 40},    {"Name", 87},    {"Numeric", 47},
                                                 {"Command", 42}, {"Measure", 32}, {"Arc", 2},
                                                 {"Spline", 1},   {"Note", 4},     {"Problem", 3}};
    // Compares keys as well as counts: a record with a new or misspelt category adds a key and
    // fails, even if the total of 258 still holds. A new record therefore needs an entry in the
    // list above and a higher count here. This also catches a record that is absent from both the
    // list and the model, which the comparisons before it can't see.
    EXPECT_EQ(recordsPerCategory, expected);
}

// The same record objects are read under both languages, so a text fixed at start-up or at first
// use would fail here.
TEST(LocalizedTextChoice, TheLanguageIndexAtTheMomentOfUseChoosesTheText) {
    // Index 0 selects German and 1 English. The scope is set explicitly so that the test doesn't
    // depend on the language that happens to be current when it starts.
    UiLanguageScope german(0);
    EXPECT_EQ(gTextSnapOn.Text(), ".auf");
    // Made into a std::string while German is current, to be compared again after the switch
    // below.
    const std::string copiedBefore(gTextNameLine.Text());
    {
        // Nested on purpose: when this inner scope ends, index 0 must be back, which the last
        // check of the test confirms.
        UiLanguageScope english(1);
        EXPECT_EQ(gTextSnapOn.Text(), ".on");
        // The text is turned into a std::string first so that a number can be appended, giving
        // "line2".
        EXPECT_EQ(std::string(gTextNameLine.Text()) + "2", "line2");
        EXPECT_EQ(copiedBefore, "Linie"); // a copy keeps the language it was made in
    }
    EXPECT_EQ(gTextSnapOn.Text(), ".auf");
}

// Texts checked byte for byte: the non-ASCII letters, the corrected spellings, the plain words
// chosen for type names, the texts that read alike in both languages, and those whose spaces
// matter.
TEST(LocalizedTextTable, SelectedTextsAreExact) {
    // The expected texts are views of string literals, so the rows own nothing and need no
    // clean-up.
    struct Case {
        const AppString* record;
        std::string_view german;
        std::string_view english;
    };
    // Non-ASCII letters are written as their UTF-8 bytes, so the expectation doesn't depend on how
    // the compiler reads the source encoding. Some literals are split because a hex escape takes
    // in all hex digits that follow: unsplit, "\xA4" before "chendaten" would swallow the c, and
    // likewise the e of "endurchm." and the f's of "ffnungswinkel". Before "hlen" no split is
    // needed, as h is no hex digit. Keep the splits when editing.
    const Case cases[] = {
        {&gTextSnapDiag, "45\xC2\xB0", "45deg"},
        {&gTextSnapMdiag, "-45\xC2\xB0", "-45deg"},
        {&gTextSnapTeeth, ".Z\xC3\xA4hnezahl", ".teeth"},
        {&gTextSnapInertia,
         ".Fl\xC3\xA4"
         "chendaten",
         ".Inertia"},
        {&gTextSnapTan, "Tangente", "tan"},
        {&gTextSnapCirc, "Kreis", "circle"},
        {&gTextNameCircle, "Kreis", "circle"},
        {&gTextNameCnc, "CAM", "CAM"},
        {&gTextNameXyPlane, "XY-Ebene", "xy-plane"},
        {&gTextNameLine, "Linie", "line"},
        {&gTextNameArc, "Bogen", "arc"},
        {&gTextNameGear, "Zahnrad", "gear"},
        {&gTextNameFillet, "Verrundung", "fillet"},
        {&gTextNameDimen, "Ma\xC3\x9F", "dimen"},
        {&gTextNameLinPatt, "Lin-Muster", "lin-pattern"},
        {&gTextNameRing, "Hohlzahnrad", "ring gear"},
        {&gTextNameSample, "Text", "text"},
        {&gTextNamePen, "Stift", "Pen"},
        {&gTextNumericHead, "\xC3\xB8 Kopfkreis", "head circle dia"},
        {&gTextNumericDiamOut,
         "Au\xC3\x9F"
         "endurchm.",
         "outer diam"},
        {&gTextNumericAngleOpen,
         "\xC3\x96"
         "ffnungswinkel",
         "opening angle"},
        {&gTextNumericPpitch, "HTD", "HTD"},
        {&gTextNumericCopys, "Anzahl Kopien", "number of copies"},
        {&gTextNumericDistance, "Abstand", "distance"},
        {&gTextCommandDistance, "Abstand", "distance"},
        {&gTextCommandRefpos, "Bezugspunkt", "reference position"},
        {&gTextCommandSplitcnt, "zu teilendes Konturelement", "contour to be split"},
        {&gTextCommandDimlin2, "2. Linie ", "2nd line"},
        {&gTextCommandPointNext, "weitere Punkte (Ende mit Doppelklick)",
         "next point (doubleclick to finish)"},
        {&gTextCommandImage, "Hintergrund-Bild w\xC3\xA4hlen", "select background image"},
    };
    for (const Case& row : cases) {
        // The id identifies the failing row, as the texts alone can't: "Abstand" and "Kreis" each
        // stand in two rows.
        SCOPED_TRACE(row.record->id);
        // Compares length and bytes, so the trailing space of "2. Linie " counts, and trimming the
        // record would fail. The members are read directly and not through Text(), which lets both
        // languages be checked without a language scope.
        EXPECT_EQ(row.record->german, row.german);
        EXPECT_EQ(row.record->english, row.english);
    }
}
