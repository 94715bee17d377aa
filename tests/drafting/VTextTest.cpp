// The single-stroke text: its strokes, transforms, conversion, picking filter and the "TEXT"
// record through the keyword factory and the native document.
#include <cstdio>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "StrokeTestSupport.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoGrd.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

GVFont Standard(float height) {
    GVFont font("Standard");
    font.height = height;
    return font;
}

std::vector<std::vector<GeoVec3>> Strokes(GObject& text) {
    // Output is used, not Draw: for an empty text Draw leaves a marker where Output gives nothing.
    PolylineDevice device;
    text.Output(device);
    return device.polylines;
}

TEST(VText, StrokesFollowTheFontAndScaleWithTheText) {
    GVText text(Standard(21.0f), GeoAxesInitIdentity(), "H", "t");
    const auto before = Strokes(text);
    ASSERT_EQ(before.size(), 3u); // the two stems and the bar
    // 'H' of the Roman Simplex: stems 14 units apart, 21 high, at height 21 one unit a millimetre.
    EXPECT_NEAR(std::fabs(before[0][0].y - before[0][1].y), 21.0, 1e-4);
    // Relies on the drawing order: the two stems come first and the bar last. The absolute values
    // make the direction of each stem irrelevant.
    EXPECT_NEAR(std::fabs(before[1][0].x - before[0][0].x), 14.0, 1e-4);

    // The frame's origin is the centre of the scaling, so each stroke point is simply doubled: a
    // stem 21 high becomes 42.
    text.Scale(gOrigin, 2.0);
    EXPECT_FLOAT_EQ(text.GetFont()->height, 42.0f);
    const auto after = Strokes(text);
    // Stops the test before the loop would index strokes that are not there.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t j = 0; j < before[i].size(); ++j)
            EXPECT_NEAR(GeoVec3Distance(after[i][j], before[i][j] * 2.0), 0.0, 1e-4);
}

TEST(VText, EmptyTextDrawsItsMarkerAndOutputsNothing) {
    GVText text(Standard(5.0f), GeoAxesInitIdentity(), "", "t");
    PolylineDevice drawn;
    text.Draw(drawn);
    EXPECT_EQ(drawn.markers, 1);
    EXPECT_TRUE(drawn.polylines.empty());
    EXPECT_TRUE(Strokes(text).empty());
    EXPECT_EQ(text.StoredText(), ".");
}

TEST(VText, UnloadedFontDrawsNoStrokes) {
    GVText text(GVFont("Not loaded"), GeoAxesInitIdentity(), "AB", "t");
    EXPECT_TRUE(Strokes(text).empty());
    // The text keeps the name it was given; it is not switched to a font that is loaded.
    EXPECT_EQ(text.GetFont()->font, "Not loaded");
}

TEST(VText, FrozenParentKeepsItInPlace) {
    GGroup group("fixed");
    auto* text = static_cast<GVText*>(
        group.InsertOwnedAfter(std::make_unique<GVText>(Standard(5.0f), GeoAxesInitIdentity(), "A", "t")));
    // The flag is set on the group, not on the text, and still holds the text in place.
    group.SetFlags(GOF_FIXED, true);
    text->Move({5, 0, 0});
    EXPECT_DOUBLE_EQ(text->Frame().origin.x, 0.0);
    group.SetFlags(GOF_FIXED, false);
    text->Move({5, 0, 0});
    // The refused move is dropped, not saved up: otherwise x would now be 10.
    EXPECT_DOUBLE_EQ(text->Frame().origin.x, 5.0);
}

TEST(VText, TrueTypeTextTurnsIntoStandard) {
    GFont arial("Arial");
    arial.height = 6.0f;
    arial.scalex = 1.25f;
    arial.spacex = 0.5f;
    arial.linespace = 1.5f;
    arial.slant = 10.0f;
    arial.alignh = 2;
    arial.alignv = 4;
    GTTText trueType(arial, GeoAxesInitAt({1, 2, 0}), "Hi", "tt");
    const GVText converted(trueType);
    // A copy with only the font name replaced, so a setting that Equals compares and the
    // conversion loses makes the test fail.
    GFont expected = arial;
    expected.font = "Standard";
    EXPECT_TRUE(converted.GetFont()->Equals(expected));
    // GetFont returns the base type, so the values alone do not show that the converted text holds
    // a GVFont.
    EXPECT_NE(dynamic_cast<const GVFont*>(converted.GetFont()), nullptr);
    EXPECT_EQ(converted.GetText(), "Hi");
    EXPECT_EQ(converted.Name(), "tt");
}

TEST(VText, PickFilterAndCopies) {
    GVText text(Standard(5.0f), GeoAxesInitIdentity(), "A", "t");
    text.SetFlags(GOF_PICKABLE, true);
    // The line runs straight down from z = 5 through (1.5, 1.0) onto the plane of the text.
    const GeoGrd line(GeoVec3{1.5, 1.0, 5.0}, GeoVec3{0, 0, -1});
    PickHit onlyTexts;
    onlyTexts.filterMask = 0x400000;
    EXPECT_EQ(text.Pick(line, 0.1, onlyTexts), nullptr);
    PickHit curves;
    // Line and tolerance are the same as in the first pick, so the mask alone decides: this text
    // is picked as a curve, not as a text.
    curves.filterMask = 0x2;
    EXPECT_EQ(text.Pick(line, 0.1, curves), &text);

    // The text gets an id first; otherwise equal ids of text and clone could just mean that
    // neither has one.
    text.NewId(false);
    EXPECT_EQ(text.Clone()->GetId(), text.GetId());
    EXPECT_NE(text.CloneWithNewId(false)->GetId(), text.GetId());
}

TEST(VTextRecord, WritesNoTangleByDefaultAndReadsBack) {
    DraftingModel model;
    // The text has eight characters, among them two quotes, a backslash and a line break. In the
    // record each of these is escaped, the line break as a backslash and an n, so the string stays
    // on one line.
    GVText text(Standard(3.5f), GeoAxesInitAt({1, 2, 0}), "a \"b\"\\\nc", "t");
    const std::string record = RecordText(text, model);
    // A search backwards from position 0 can only match at the start, so the record has to begin
    // with the keyword.
    EXPECT_EQ(record.rfind("#TEXT", 0), 0u) << record;
    EXPECT_NE(record.find("\n      font \"Standard\"\n      text \"a \\\"b\\\"\\\\\\nc\"\n"),
              std::string::npos)
        << record;
    // The whole record is searched, so these words may not occur in it anywhere, not even inside a
    // longer one.
    for (const char* key : {"tangle", "bold", "height", "curved"})
        EXPECT_EQ(record.find(key), std::string::npos) << key << " in\n" << record;

    GVFont fixed = Standard(5.0f);
    fixed.tangle = 0.5f;
    // The flag is set and still does not reach the record, as checked below.
    fixed.bold = true;
    GVText angled(fixed, GeoAxesFromAngle({0, 0, 0}, 0.25), "x", "t");
    const std::string angledRecord = RecordText(angled, model);
    EXPECT_NE(angledRecord.find("\n    tangle 0.500"), std::string::npos) << angledRecord;
    EXPECT_EQ(angledRecord.find("bold"), std::string::npos) << angledRecord;
    // Records are compared, not fonts, so the bold flag lost in writing makes no difference here.
    for (const std::string& written : {record, angledRecord}) {
        auto read = ReadThroughFactory<GVText>(written, model);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(RecordText(*read, model), written);
    }
}

// The compact body: version 1 starts with the curve id row, version 0 does not.
TEST(VTextRecord, CompactBodiesOfVersionsZeroAndOne) {
    // In both bodies the row 5.5 6.5 0.5 holds the origin and the angle, the next starts with
    // height 7 and width factor 1.5 and ends with line spacing 1.2, and the row after it starts
    // with the alignments 1 and 8. The curve id is hexadecimal.
    struct Case {
        int version;
        const char* header; // version 1 adds the fill colour
        const char* body;
        uint64_t curveId;
    } cases[] = {
        {0, "#TEXT 1E240 101 000 00000000 0000 \"old\"",
         " 5.5 6.5 0.5\n 7 1.5 0.25 10 1.2\n 1 8 0\n \"a\\\"b\"\n", 0},
        {1, "#TEXT 1E240 101 000 00000000 00000000 0000 \"old\"",
         " 1E241\n 5.5 6.5 0.5\n 7 1.5 0.25 10 1.2\n 1 8 0\n \"a\\\"b\"\n", 0x1E241},
    };
    DraftingModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // ReadThroughFactory takes no version, so it has to be set around the call. The scope ends
        // with each pass, which gives the next case its own.
        FileVersionScope version(c.version);
        auto read = ReadThroughFactory<GVText>(std::string(c.header) + c.body, model);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Name(), "old");
        EXPECT_EQ(read->GetText(), "a\"b");
        // The model holds no curve with this id: the number alone is kept and makes the text count
        // as curved.
        EXPECT_EQ(read->CurveId(), c.curveId);
        const GFont& font = *read->GetFont();
        // The body names no font; the reader gives the text this one.
        EXPECT_EQ(font.font, "Standard");
        EXPECT_FLOAT_EQ(font.height, 7.0f);
        EXPECT_FLOAT_EQ(font.scalex, 1.5f);
        EXPECT_FLOAT_EQ(font.linespace, 1.2f);
        EXPECT_EQ(font.alignh, 1);
        EXPECT_EQ(font.alignv, 8);
        EXPECT_DOUBLE_EQ(read->Frame().origin.x, 5.5);
        EXPECT_NEAR(read->Frame().xAxis.y, std::sin(0.5), 1e-12);
        // A text with a curve id followed that curve and finds it again after the read.
        EXPECT_EQ(read->IsCurved(), c.curveId != 0);
        // The angle is asked only of the text without a curve. For both versions the frame's x
        // axis above already shows the 0.5, since its y is sin(0.5), about 0.479.
        if (c.curveId == 0) {
            EXPECT_NEAR(read->GetAngle(), 0.5, 1e-12);
        }
    }
}

TEST(VTextRecord, NativeDocumentRoundTripsByteForByte) {
    DraftingModel written;
    written.AddObject(std::make_unique<GVText>(Standard(10), GeoAxesInitAt({0, 0, 0}), "H", "plain"));
    // The model keeps the line; the returned pointer serves to attach the curved text to it below.
    GObject* line = written.AddObject(std::make_unique<GLine>(GeoVec3{0, 30, 0}, GeoVec3{80, 40, 0}, "base"));
    auto* curved = static_cast<GVText*>(written.AddObject(
        std::make_unique<GVText>(GVFont("Gothic German"), GeoAxesInitAt({10, 31, 0}), "Wave", "curved")));
    curved->AttachToPath(line);
    curved->AttachToSegment(line->GetContour());
    written.AddObject(std::make_unique<GVText>(Standard(3), GeoAxesInitAt({0, 90, 0}), "", "empty"));
    // The path was attached after the text had been added, so the objects are regenerated before
    // they are written.
    written.RegenerateAll();
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    ASSERT_NE(text.find("#TEXT"), std::string::npos);

    // A second container, so nothing in the first can make up for what the file lacks.
    DraftingModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    // Shows the first problem, or the whole document when none is listed.
    ASSERT_TRUE(result.IsComplete()) << (result.Problems().empty() ? text : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    // Ids may differ after reading, so both sides have them masked: "curveID 1E241" becomes
    // "curveID #". All other bytes must agree.
    const std::regex ids("(ID|linkID|curveID) +[0-9A-F]+");
    EXPECT_EQ(std::regex_replace(again.Contents(), ids, "$1 #"), std::regex_replace(text, ids, "$1 #"));
    const std::vector<GVText*> after = FindObjectsOf<GVText>(read.LiveRoot());
    // The line is not a GVText and is not counted. The texts come in the order they were added:
    // plain, curved, empty.
    ASSERT_EQ(after.size(), 3u);
    // With the ids masked above, this check shows separately that the second text is still tied to
    // a curve.
    EXPECT_TRUE(after[1]->IsCurved());
    EXPECT_EQ(Strokes(*after[0]), Strokes(*FindObjectsOf<GVText>(written.LiveRoot())[0]));
}

} // namespace
