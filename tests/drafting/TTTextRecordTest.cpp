// The "TT_TEXT" record through the keyword factory of a container made as the program makes it,
// and through the native document: what is written, what reads back, byte for byte.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/text/GVText.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GDocument.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"

namespace {

// A text in the default font writes "tangle" with 12.566 (the text follows a path's direction),
// the font name and the text, and no other font key.
TEST(TTTextRecord, DefaultFontWritesOnlyTangleFontAndText) {
    DraftingModel model;
    GTTText text(GTTFont(), GeoAxesInitAt({1, 2, 0}), "Hi", "t");
    const std::string record = RecordText(text, model);
    EXPECT_NE(record.find("\tcx     1.0000000000 cy     2.0000000000 angle     0.0000000000"
                          "\n    tangle 12.566\n      font \"Arial\"\n      text \"Hi\"\n"),
              std::string::npos)
        << record;
    for (const char* key : {"height", "scalex", "spacex", "slant", "linespace", "bold", "alignh", "alignv",
                            "mirrored", "curved", "curveID", "invers", "#BEGIN"})
        EXPECT_EQ(record.find(key), std::string::npos) << key << " in\n" << record;
}

// Bold stands between the line spacing and the angle along the path.
TEST(TTTextRecord, BoldStandsBetweenLineSpacingAndTangle) {
    DraftingModel model;
    GFont font("DejaVu Sans");
    font.linespace = 1.25f;
    font.bold = true;
    GTTText text(font, GeoAxesInitIdentity(), "B", "t");
    const std::string record = RecordText(text, model);
    EXPECT_NE(record.find("\n linespace 1.250\n      bold 1\n    tangle 12.566\n"), std::string::npos)
        << record;
    auto read = ReadThroughFactory<GTTText>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetFont()->bold);
}

struct RoundTripCase {
    const char* name;
    std::string text;
    GFont font;
    double angle;
    bool mirrored;
    bool invers;
    uint64_t curveId;    // non-zero: the text is curved
    const char* written; // a line the record holds
};

GFont FontWith(float height, float scalex, float spacex, float slant, int alignh, int alignv, float tangle) {
    GFont font("DejaVu Sans");
    font.height = height;
    font.scalex = scalex;
    font.spacex = spacex;
    font.slant = slant;
    font.alignh = alignh;
    font.alignv = alignv;
    font.tangle = tangle;
    return font;
}

// Each text reads back with the same values and writes the same bytes again.
TEST(TTTextRecord, TextsReadBackUnchanged) {
    const RoundTripCase cases[] = {
        {"quote, backslash and line feed escaped", "say \"hi\"\\\nnext", GFont("DejaVu Sans"), 0.0, false,
         false, 0, "text \"say \\\"hi\\\"\\\\\\nnext\""},
        {"empty text written with nothing between its quotes", "", GFont("DejaVu Sans"), 0.0, false, false, 0,
         "      text \"\"\n"},
        {"curve id above 32 bits on a curved text", "along", GFont("DejaVu Sans"), 0.0, false, true,
         0x12345678ABCull, "   curveID 12345678ABC"},
        {"every font value and the mirror", "Fx", FontWith(5.5f, 1.5f, 0.25f, 12.0f, 2, 4, 0.5f), 0.75, true,
         false, 0, "  mirrored 1"},
        {"a face nobody has keeps its name", "Q", GFont("NoSuchFace"), -1.0, false, false, 0,
         "      font \"NoSuchFace\""},
        {"letters at a fixed angle of 0 along a curve", "up", FontWith(5.0f, 1.0f, 0.0f, 0.0f, 0, 16, 0.0f), 0.0,
         false, false, 0x1E9DC, "\n    height 5.000\n    tangle 0.000\n      font"},
    };
    DraftingModel model;
    for (const RoundTripCase& row : cases) {
        SCOPED_TRACE(row.name);
        GTTText text(row.font, GeoAxesFromAngle({3, 4, 0}, row.angle), row.text, "t");
        text.SetMirrored(row.mirrored);
        text.SetInvers(row.invers);
        if (row.curveId != 0) {
            text.SetCurveId(row.curveId);
            text.SetAngle(GText::kCurvedMark);
        }
        const std::string record = RecordText(text, model);
        EXPECT_NE(record.find(row.written), std::string::npos) << record;
        auto read = ReadThroughFactory<GTTText>(record, model);
        ASSERT_NE(read, nullptr) << record;
        EXPECT_EQ(read->GetText(), row.text);
        EXPECT_EQ(read->IsTextEmpty(), row.text.empty());
        EXPECT_TRUE(read->GetFont()->Equals(row.font));
        EXPECT_EQ(read->IsMirrored(), row.mirrored);
        EXPECT_EQ(read->IsInvers(), row.invers);
        EXPECT_EQ(read->CurveId(), row.curveId);
        EXPECT_EQ(read->IsCurved(), row.curveId != 0);
        if (row.curveId == 0) {
            EXPECT_NEAR(read->GetAngle(), row.angle, 1e-9);
        }
        EXPECT_EQ(RecordText(*read, model), record);
    }
}

// A compact body of format version 1: curve id, position with angle and curved, the sizes with
// the path angle and bold, the alignments, the font name and the text. The angle turns the text.
TEST(TTTextRecord, CompactVersionOneBodyReads) {
    DraftingModel model;
    const std::string record = "#TT_TEXT            1E240 101 000 00000000 00000000 0000 \"old\""
                               " 0 \n 5.5 6.5 0.5 0\n 7 1.5 0.25 10 1.2 12.566 1\n 1 8\n"
                               " \"DejaVu Sans\"\n \"a\\\"b\"\n";
    FileVersionScope version(1);
    auto read = ReadThroughFactory<GTTText>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name(), "old");
    EXPECT_EQ(read->GetText(), "a\"b");
    const GFont& font = *read->GetFont();
    EXPECT_EQ(font.font, "DejaVu Sans");
    EXPECT_FLOAT_EQ(font.height, 7.0f);
    EXPECT_FLOAT_EQ(font.scalex, 1.5f);
    EXPECT_FLOAT_EQ(font.spacex, 0.25f);
    EXPECT_FLOAT_EQ(font.slant, 10.0f);
    EXPECT_FLOAT_EQ(font.linespace, 1.2f);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.alignh, 1);
    EXPECT_EQ(font.alignv, 8);
    EXPECT_DOUBLE_EQ(read->Frame().origin.x, 5.5);
    EXPECT_DOUBLE_EQ(read->Frame().origin.y, 6.5);
    EXPECT_NEAR(read->GetAngle(), 0.5, 1e-12);
    EXPECT_NEAR(read->Frame().xAxis.y, std::sin(0.5), 1e-12);
    EXPECT_FALSE(read->IsMirrored());
}

// The area of a region, for comparing a text with its reloaded self.
double TextArea(GTTText& text) {
    text.UpdateForOutput();
    return RegionArea(text.GetRegion());
}

// The document's text with the ids, which every read renews, replaced.
std::string WithoutTextIds(const std::string& text) {
    static const std::regex ids("(ID|linkID|curveID) +[0-9A-F]+");
    return std::regex_replace(text, ids, "$1 #");
}

std::string Written(DraftingModel& model) {
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

// The angle of the first text record.
std::string WrittenAngle(const std::string& text) {
    std::smatch match;
    static const std::regex angle("cy +-?[0-9.]+ angle +(-?[0-9.]+)");
    return std::regex_search(text, match, angle) ? match[1].str() : std::string();
}

// A text along an arc where the arc runs leftwards writes the direction it reads in, whether it
// was laid out since it found its path or not: the document written, read and written again,
// with the texts laid out or not in between, gives the same bytes each time. Both kinds of
// text, on either side of the arc and with a fixed angle.
TEST(TTTextRecord, TextAlongAnArcWritesOneAngleLaidOutOrNot) {
    struct Case {
        const char* what;
        bool stroke;
        bool invers;
        float tangle;
        const char* angle;
    };
    const Case cases[] = {
        {"TrueType", false, false, GFont::kFollowPath, "0.7853981634"},
        {"TrueType on the other side", false, true, GFont::kFollowPath, "-2.3561944902"},
        {"TrueType at a fixed angle", false, false, 0.5f, "0.5000000000"},
        {"single-stroke", true, false, GFont::kFollowPath, "0.7853981634"},
        {"single-stroke on the other side", true, true, GFont::kFollowPath, "-2.3561944902"},
    };
    // At 135 degrees on the arc, where it runs down to the left.
    const GeoVec3 at = GeoVec3FromAngle(0.75 * std::numbers::pi) * 50.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DraftingModel written;
        GObject* arc = written.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 50, 0.2, 2.9), "arc"));
        GFont font = DejaVuSans(5);
        font.tangle = c.tangle;
        std::unique_ptr<GObject> made;
        if (c.stroke)
            made = std::make_unique<GVText>(font, GeoAxesInitAt(at), "Arc", "onpath");
        else
            made = std::make_unique<GTTText>(font, GeoAxesInitAt(at), "Arc", "onpath");
        GObject* object = written.AddObject(std::move(made));
        GText* text = dynamic_cast<GText*>(object);
        ASSERT_NE(text, nullptr);
        text->SetInvers(c.invers);
        text->AttachToPath(arc);
        text->AttachToSegment(arc->GetContour());
        const std::string attached = Written(written);
        object->UpdateForOutput();
        const std::string laidOut = Written(written);
        EXPECT_EQ(WrittenAngle(laidOut), c.angle) << laidOut;
        EXPECT_EQ(attached, laidOut) << "the angle does not depend on the layout";

        std::string previous = laidOut;
        for (int cycle = 1; cycle <= 2; ++cycle) {
            SCOPED_TRACE(cycle);
            DraftingModel read;
            TestTextStream input(previous);
            ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
            const std::string again = Written(read);
            EXPECT_EQ(WithoutTextIds(again), WithoutTextIds(previous));
            GObject* back = read.LiveRoot()->FindByName("onpath");
            ASSERT_NE(back, nullptr);
            back->UpdateForOutput();
            const std::string drawn = Written(read);
            EXPECT_EQ(WithoutTextIds(drawn), WithoutTextIds(previous));
            previous = drawn;
        }
    }
}

// A TrueType text along an arc, saved with its letters upright (at the fixed angle 0): it reads
// back with that angle, and the document written from it reads back and writes the same bytes.
TEST(TTTextRecord, LettersAtAFixedAngleOfZeroReadBackUpright) {
    std::ifstream file(SourceTreePath("tests/fixtures/drafting") + "/tttext_letter_angle_0.riro", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_NE(saved.find("\n    tangle 0.000\n"), std::string::npos);
    std::string previous = saved;
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        DraftingModel read;
        TestTextStream input(previous);
        const GDocumentRead result = GReadDocument(read, input.get(), "read");
        ASSERT_TRUE(result.IsComplete()) << result.Message();
        read.RegenerateAll();
        auto* text = dynamic_cast<GTTText*>(read.LiveRoot()->FindByName("upright"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->IsCurved());
        EXPECT_EQ(text->GetFont()->tangle, 0.0f);
        const std::string written = Written(read);
        EXPECT_NE(written.find("\n    tangle 0.000\n"), std::string::npos) << written;
        if (cycle == 2) {
            EXPECT_EQ(WithoutTextIds(written), WithoutTextIds(previous));
        }
        previous = written;
    }
}

// Texts of every kind in a native document: the document read back writes the same bytes (but
// for the ids, which every read renews), the curved text follows its line's new id and finds it
// again, and each region has the area it had.
TEST(TTTextRecord, NativeDocumentRoundTripsByteForByte) {
    DraftingModel written;
    written.AddObject(std::make_unique<GTTText>(DejaVuSans(10), GeoAxesInitAt({0, 0, 0}), "H", "plain"));
    GObject* line = written.AddObject(std::make_unique<GLine>(GeoVec3{0, 30, 0}, GeoVec3{80, 40, 0}, "base"));
    auto* curved = static_cast<GTTText*>(written.AddObject(
        std::make_unique<GTTText>(DejaVuSans(5), GeoAxesInitAt({10, 31, 0}), "Wave", "curved")));
    curved->AttachToPath(line);
    curved->AttachToSegment(line->GetContour());
    written.AddObject(
        std::make_unique<GTTText>(GFont("NoSuchFace"), GeoAxesFromAngle({0, 60, 0}, 0.3), "q\"\\\n2", "odd"));
    written.AddObject(std::make_unique<GTTText>(DejaVuSans(3), GeoAxesInitAt({0, 90, 0}), "", "empty"));
    written.RegenerateAll();
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    ASSERT_NE(text.find("#TT_TEXT"), std::string::npos);
    EXPECT_NE(text.find("curved 1"), std::string::npos) << text;

    DraftingModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    ASSERT_TRUE(result.IsComplete()) << (result.Problems().empty() ? text : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    const std::regex ids("(ID|linkID|curveID) +[0-9A-F]+");
    EXPECT_EQ(std::regex_replace(again.Contents(), ids, "$1 #"), std::regex_replace(text, ids, "$1 #"));

    const std::vector<GTTText*> before = FindObjectsOf<GTTText>(written.LiveRoot());
    const std::vector<GTTText*> after = FindObjectsOf<GTTText>(read.LiveRoot());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i]->Name());
        const double area = TextArea(*before[i]);
        EXPECT_NEAR(TextArea(*after[i]), area, std::fabs(area) * 1e-3);
    }
    GTTText* curvedRead = after[1];
    EXPECT_TRUE(curvedRead->IsCurved());
    EXPECT_TRUE(curvedRead->PathSegment().IsValid()) << "the text found its line again";
    const GObject* base = read.LiveRoot()->FindByName("base");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(curvedRead->CurveId(), base->GetId());
    EXPECT_NE(curvedRead->CurveId(), curved->CurveId());
    EXPECT_EQ(after[3]->GetRegion().Count(), 0u);
    EXPECT_EQ(after[2]->GetFont()->font, "NoSuchFace");
}

} // namespace
