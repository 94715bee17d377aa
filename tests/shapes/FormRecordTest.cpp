// The records of the form objects in a whole document: the bytes of each body, reading back
// through the container's record factory, rebuilding, and damaged records.
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GRoot.h"
#include "shapes/GArcForm.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/RecordTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/UiLanguageScope.h"

namespace {

std::unique_ptr<GRect> Rect(double length, double width) {
    auto rect = std::make_unique<GRect>("rect");
    rect->SetFields(length, width, 0, 0, false, false);
    rect->BuildShape();
    return rect;
}

// Every form, and a clone of the rectangle anchored on it, is written, read into a fresh model
// and written again: the texts are the same bytes, and every outline and reference position
// came back.
TEST(FormRecords, EveryFormRoundTripsByteForByteWithItsOutline) {
    ForOwnAndGermanNumericLocale([](const char* locale) {
        SCOPED_TRACE(locale);
        FormDefaultCountScope four(4);
        ShapesModel written;
        std::vector<GeoBer> outlines;
        GObject* source = nullptr;
        for (std::unique_ptr<GFormObj>& form : EveryForm()) {
            ASSERT_GT(LoopCount(*form), 0u) << form->GetName();
            outlines.push_back(form->GetRegion());
            GObject* added = written.AddObject(std::move(form));
            source = source ? source : added;
        }
        auto* clone = static_cast<GClone*>(
            written.AddObject(std::make_unique<GClone>(GeoVec3{200, 0, 0}, source->GetId(), "clone")));
        gRefPosQueryPoint = {3, 4, 0};
        source->AddRefPosId(clone->AnchorKey());
        clone->SetFlips(true, false);
        clone->SetCloneAngle(0.5);
        clone->BuildShape();
        outlines.push_back(clone->GetRegion());
        const std::string text = WriteText(written);
        for (const char* keyword : {"#RECTANGLE", "#POLYGON", "#TRAPEZ", "#OBLONG", "#SECTOR", "#CIRCAP",
                                    "#POLYLOB", "#SPOKES", "#HOLECIRCLE", "#HOLELINE", "#PULLEY", "#CLONE"})
            EXPECT_NE(text.find(keyword), std::string::npos) << keyword;
        EXPECT_EQ(text.find("#LOOP"), std::string::npos) << "outlines are derived, never written";

        ShapesModel read;
        ASSERT_TRUE(ReadText(read, text).IsComplete()) << text;
        EXPECT_EQ(WithNumberedIds(WriteText(read)), WithNumberedIds(text));
        const std::vector<GFormObj*> forms = FindObjectsOf<GFormObj>(read.LiveRoot());
        ASSERT_EQ(forms.size(), outlines.size());
        for (size_t k = 0; k < forms.size(); ++k) {
            SCOPED_TRACE(forms[k]->Name());
            EXPECT_TRUE(SameOutline(forms[k]->GetRegion(), outlines[k], 1e-6));
        }
        ASSERT_NE(forms[0]->RefPositions(), nullptr);
        EXPECT_EQ(forms[0]->RefPositions()->Count(), source->RefPositions()->Count());
    });
}

// The bodies as they stand in the file, one per family of records: placed, two-point, arc and
// clone.
TEST(FormRecords, BodiesHaveTheirFixedBytes) {
    ShapesModel model;
    auto rect = std::make_unique<GRect>("rect");
    rect->SetFields(40, 20, 3.123456, 1, true, false);
    rect->BuildShape();
    model.AddObject(std::move(rect));
    model.AddObject(std::make_unique<GOblong>(GeoVec3{1, 2, 0}, GeoVec3{30, 2, 0}, false, "oblong", 5, 8));
    model.AddObject(
        std::make_unique<GSector>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{0, 10, 0}, gUnitZ, "sector"));
    model.AddObject(
        std::make_unique<GCirCap>(GeoVec3{-10, 0, 0}, GeoVec3{0, 10, 0}, GeoVec3{10, 0, 0}, "cap"));
    auto clone = std::make_unique<GClone>(GeoVec3{5, 6, 0}, 0x1234ABCDull, "clone");
    model.AddObject(std::move(clone));
    const std::string text = WriteText(model);
    EXPECT_EQ(BodyOf(text, "RECTANGLE"), "  \t     cx     0.0000000000  cy     0.0000000000"
                                         "\n\t  angle     0.0000000000 inv 0"
                                         "\n\t length    40.0000000000"
                                         "\n\t  width    20.0000000000"
                                         "\n\t  param     3.1235"
                                         "\n\t corner 1"
                                         "\n\tcenterh 1\n");
    EXPECT_EQ(BodyOf(text, "OBLONG"), "  \t     x1     1.0000000000  y1     2.0000000000"
                                      "\n\t     x2    30.0000000000  y2     2.0000000000"
                                      "\n\t   rad1     5.0000000000"
                                      "\n\t   rad2     8.0000000000"
                                      "\n\t    sym 0\n");
    EXPECT_EQ(BodyOf(text, "SECTOR"), "  \t     cx     0.0000000000  cy     0.0000000000"
                                      "\n\t     x1    10.0000000000  y1     0.0000000000"
                                      "\n\t    len   15.7079632679 dir   1\n");
    EXPECT_EQ(BodyOf(text, "CIRCAP"), "\tcx     0.0000000000 cy     0.0000000000"
                                      "\n\tx1   -10.0000000000 y1     0.0000000000"
                                      "\n\tlen   31.4159265359 dir  -1\n\n");
    const std::string cloneBody = BodyOf(text, "CLONE");
    EXPECT_EQ(cloneBody.substr(0, 27), "  \t  refID         1234ABCD") << cloneBody;
    EXPECT_NE(cloneBody.find("\n\t     cx     5.0000000000  cy     6.0000000000"
                             "\n\t  flipx 0 flipy 0"
                             "\n\t  angle     0.0000000000"
                             "\n\t  scale     1.0000000000\n"),
              std::string::npos)
        << cloneBody;
}

// A corner size below a hundredth of the tolerance is no corner treatment: no line, 0 on
// reading; a size with five decimals comes back with four.
TEST(FormRecords, CornerSizeIsWrittenWithFourDecimalsAndOnlyWhenNotNegligible) {
    struct Case {
        double param;
        bool written;
        double read;
    };
    const Case cases[] = {{3.123456, true, 3.1235}, {0.001 * gTolerance, false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        ShapesModel model;
        auto rect = std::make_unique<GRect>("rect");
        rect->SetFields(40, 20, c.param, 1, false, false);
        rect->BuildShape();
        model.AddObject(std::move(rect));
        const std::string text = WriteText(model);
        EXPECT_EQ(text.find("param") != std::string::npos, c.written) << text;
        ShapesModel read;
        EXPECT_TRUE(ReadText(read, text).read);
        ASSERT_NE(OnlyOf<GRect>(read), nullptr);
        EXPECT_DOUBLE_EQ(OnlyOf<GRect>(read)->GetParams().param, c.read);
    }
}

// A corner code of 4 to 7 comes only from a file: the rectangle keeps it, has no outline, and
// writes it back as its signed value, which reads as the same code again.
TEST(FormRecords, CornerCodeAboveThreeIsKeptAndWrittenSigned) {
    const std::string text = DocumentWithBody(Rect(40, 20), "RECTANGLE",
                                              "\tcx 0 cy 0 angle 0 inv 0 length 40 width 20 corner 5\n");
    ShapesModel read;
    EXPECT_TRUE(ReadText(read, text).read);
    GRect* rect = OnlyOf<GRect>(read);
    ASSERT_NE(rect, nullptr) << text;
    EXPECT_EQ(LoopCount(*rect), 0u);
    const std::string again = WriteText(read);
    EXPECT_NE(BodyOf(again, "RECTANGLE").find("\n\t corner -3\n"), std::string::npos) << again;
    ShapesModel second;
    EXPECT_TRUE(ReadText(second, again).read);
    EXPECT_EQ(WithNumberedIds(WriteText(second)), WithNumberedIds(again));
}

// Bodies written by hand: keys in any order, unknown keys with their values passed over,
// missing keys left at their defaults, and a record that ends with the text.
TEST(FormRecords, HandWrittenBodiesReadTheirKeys) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GObject>()> make;
        const char* keyword;
        const char* body;
        std::function<void(ShapesModel&)> check;
    };
    const Case cases[] = {
        {"unknown key between known ones", [] { return Rect(1, 1); }, "RECTANGLE",
         "\tlength 40 foo 12.5 width 20\n",
         [](ShapesModel& m) {
             ASSERT_NE(OnlyOf<GRect>(m), nullptr);
             EXPECT_EQ(OnlyOf<GRect>(m)->GetParams().length, 40);
             EXPECT_EQ(OnlyOf<GRect>(m)->GetParams().width, 20);
             EXPECT_NEAR(RegionArea(*OnlyOf<GRect>(m)), 800, 1e-9);
         }},
        {"symmetric oblong takes the first radius for both ends",
         [] {
             return std::make_unique<GOblong>(GeoVec3{}, GeoVec3{30, 0, 0}, false, "o", 1, 1);
         },
         "OBLONG", "\tx1 0 y1 0 x2 30 y2 0 rad1 3 rad2 5 sym 1\n",
         [](ShapesModel& m) {
             ASSERT_NE(OnlyOf<GOblong>(m), nullptr);
             EXPECT_EQ(OnlyOf<GOblong>(m)->GetParams().rad1, 3);
             EXPECT_EQ(OnlyOf<GOblong>(m)->GetParams().rad2, 3);
         }},
        {"sector turning clockwise",
         [] {
             return std::make_unique<GSector>(GeoVec3{}, GeoVec3{10, 0, 0}, GeoVec3{0, 10, 0}, gUnitZ, "s");
         },
         "SECTOR", "\tcx 0 cy 0 x1 10 y1 0 len 15.7079632679 dir -1\n",
         [](ShapesModel& m) {
             ASSERT_NE(OnlyOf<GSector>(m), nullptr);
             const GeoSeg arc = OnlyOf<GSector>(m)->GetSegment();
             EXPECT_NEAR(arc.EndPoint().x, 0, 1e-9);
             EXPECT_NEAR(arc.EndPoint().y, -10, 1e-9);
             EXPECT_LT(arc.CarrierPlane().normal.z, 0);
             EXPECT_GT(LoopCount(*OnlyOf<GSector>(m)), 0u);
         }},
        {"polygon without num has six corners",
         [] { return std::make_unique<GPolygon>(GeoAxes{}, 3, 10, "p"); }, "POLYGON",
         "\tcx 0 cy 0 angle 0 inv 0 radius 10\n",
         [](ShapesModel& m) {
             ASSERT_NE(OnlyOf<GPolygon>(m), nullptr);
             EXPECT_EQ(OnlyOf<GPolygon>(m)->GetParams().num, 6);
             EXPECT_NEAR(RegionArea(*OnlyOf<GPolygon>(m)), 1.5 * std::sqrt(3.0) * 100, 1e-6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapesModel read;
        const std::string text = DocumentWithBody(c.make(), c.keyword, c.body);
        EXPECT_TRUE(ReadText(read, text).read);
        c.check(read);
    }
}

// A sector of radius 10 and a circular cap of radius 14.5 saved with an arc of 20,000,000 mm (some
// 318,000 and 220,000 turns): each reads as its full circle with a note that names it, as a plain
// arc does, and writes that circle, which then reads back and writes again unchanged.
TEST(FormRecords, ArcFormsLongerThanTheirCircleReadAsTheFullCircleWithANote) {
    UiLanguageScope english(1);
    const struct {
        const char* file;
        double radius;
        const char* note;
        const char* written;
    } rows[] = {
        {"sector_len_2e7.riro", 10.0,
         "sector \"sector\": length 2e+07 is longer than its full circle 62.8319; it is read as the full circle",
         "\t    len   62.8318530718 dir  -1\n"},
        {"circap_len_2e7.riro", 14.5,
         "circap \"cap\": length 2e+07 is longer than its full circle 91.1062; it is read as the full circle",
         "\tlen   91.1061869541 dir   1\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string saved = ShapesFixtureText(row.file);
        ASSERT_NE(saved.find("len   20000000"), std::string::npos);
        ShapesModel once;
        const GDocumentRead first = ReadText(once, saved);
        EXPECT_TRUE(first.read);
        EXPECT_EQ(first.problem, row.note);
        const std::vector<GArcForm*> forms = FindObjectsOf<GArcForm>(once.LiveRoot());
        ASSERT_EQ(forms.size(), 1u);
        const GeoSeg arc = forms[0]->GetSegment();
        const double fullCircle = 2 * std::numbers::pi * row.radius;
        EXPECT_NEAR(arc.t1 - arc.t0, fullCircle, 1e-9);
        // Either form of the full circle is the disc.
        ExpectAreaNear(*forms[0], std::numbers::pi * row.radius * row.radius);
        const std::string written = WriteText(once);
        EXPECT_NE(written.find(row.written), std::string::npos) << written;
        ShapesModel twice;
        const GDocumentRead second = ReadText(twice, written);
        EXPECT_TRUE(second.IsComplete()) << second.Message();
        EXPECT_EQ(WithNumberedIds(WriteText(twice)), WithNumberedIds(written));
    }
}

} // namespace

namespace {

// A form placed with its x axis at 30 degrees and its normal down is written with the angle and
// "inv 1", and reads back mirrored with its outline still counter-clockwise.
TEST(FormRecords, MirroredPlacementIsWrittenAndReadBack) {
    ShapesModel model;
    auto rect = std::make_unique<GRect>("rect");
    rect->SetFields(40, 20, 0, 0, false, false);
    rect->SetPlacementXYA(10, 5, 0, std::numbers::pi / 6, true);
    rect->BuildShape();
    const GeoBer outline = rect->GetRegion();
    model.AddObject(std::move(rect));
    const std::string text = WriteText(model);
    EXPECT_NE(BodyOf(text, "RECTANGLE").find("\n\t  angle     0.5235987756 inv 1\n"), std::string::npos)
        << text;
    ShapesModel read;
    EXPECT_TRUE(ReadText(read, text).read);
    GRect* back = OnlyOf<GRect>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsInverted());
    EXPECT_NEAR(back->Angle(), std::numbers::pi / 6, 1e-10);
    EXPECT_GT(back->GetRegion().SegmentAt(0).Orientation(gUnitZ), 0);
    EXPECT_TRUE(SameOutline(back->GetRegion(), outline, 1e-6));
}

// The clone is read before its source: it has no outline until the model is regenerated, then
// the source's at the clone's place.
TEST(FormRecords, CloneReadBeforeItsSourceTakesItsOutlineOnRegeneration) {
    ShapesModel written;
    GObject* source = written.AddObject(Rect(10, 10));
    auto* clone = static_cast<GClone*>(
        written.AddObject(std::make_unique<GClone>(GeoVec3{50, 0, 0}, source->GetId(), "clone")));
    gRefPosQueryPoint = {0, 0, 0};
    source->AddRefPosId(clone->AnchorKey());
    clone->BuildShape();
    // The source is put after the clone, so that the reader meets the clone first.
    GObject* parent = source->Parent();
    ASSERT_NE(parent, nullptr);
    static_cast<GList*>(parent)->InsertOwnedAfter(static_cast<GList*>(parent)->Unlink(source));
    const std::string text = WriteText(written);
    ASSERT_LT(text.find("#CLONE"), text.find("#RECTANGLE"));

    ShapesModel read;
    TestTextStream input(text);
    ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
    GClone* back = OnlyOf<GClone>(read);
    ASSERT_NE(back, nullptr);
    read.RegenerateAll();
    EXPECT_NEAR(RegionArea(*back), 100, 1e-9);
    const GeoBox3 box = back->GetRegion().BoundingBox3();
    EXPECT_NEAR(box.xmin, 50, 1e-9);
}

// Damaged records: the read ends with what could be read and a problem for the caller, and
// sizes nothing by a count it read.
TEST(FormRecords, DamagedRecordsGiveAProblemAndNoOutline) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GObject>()> make;
        const char* keyword;
        const char* body;
        bool cutAfterBody;
    };
    const Case cases[] = {
        {"negative corner count", [] { return std::make_unique<GPolygon>(GeoAxes{}, 3, 10, "p"); }, "POLYGON",
         "\tcx 0 cy 0 angle 0 inv 0 num -1 radius 10\n", false},
        {"absurd tooth count", [] { return std::make_unique<GPulley>(GeoAxes{}, "p"); }, "PULLEY",
         "\tcx 0 cy 0 angle 0 inv 0 z 4294967295 p 5\n", false},
        {"negative hole count in an unsigned field",
         [] { return std::make_unique<GHoleCircle>(GeoAxes{}, 30, 16, "h"); }, "HOLECIRCLE",
         "\tcx 0 cy 0 angle 0 inv 0 pitrad 30 num -1 rad 1\n", false},
        {"negative hole count on a line",
         [] {
             return std::make_unique<GHoleLine>(GeoVec3{}, GeoVec3{60, 0, 0}, 5, "l");
         },
         "HOLELINE", "\tx1 0 y1 0 x2 60 y2 0 num -1 rad 1\n", false},
        {"huge hole count", [] { return std::make_unique<GHoleCircle>(GeoAxes{}, 30, 16, "h"); },
         "HOLECIRCLE", "\tcx 0 cy 0 angle 0 inv 0 pitrad 30 num 2000000000 rad 1\n", false},
        {"body cut inside a number", [] { return Rect(1, 1); }, "RECTANGLE", "\tcx 0 cy 0 length 4", true},
        {"missing end of block", [] { return Rect(1, 1); }, "RECTANGLE", "\tlength 40 width 20\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = DocumentWithBody(c.make(), c.keyword, c.body);
        if (c.cutAfterBody)
            text.resize(text.find(c.body) + std::string(c.body).size());
        ShapesModel read;
        const GDocumentRead result = ReadText(read, text);
        EXPECT_FALSE(result.problem.empty()) << text;
        const std::vector<GFormObj*> forms = FindObjectsOf<GFormObj>(read.LiveRoot());
        if (!c.cutAfterBody) {
            ASSERT_EQ(forms.size(), 1u);
            EXPECT_EQ(LoopCount(*forms[0]), 0u);
        }
    }
}

// A text that ends right after a form's last value, without the ends of its blocks, is a file
// cut short: the read says so and gives no form, however whole the record looks.
TEST(FormRecords, RecordAtTheEndOfTheTextIsACutAndGivesNothing) {
    const std::string whole = DocumentWithBody(Rect(1, 1), "RECTANGLE", "\tlength 40 width 20\n");
    ShapesModel complete;
    ASSERT_TRUE(ReadText(complete, whole).IsComplete());
    ASSERT_NE(OnlyOf<GRect>(complete), nullptr);
    EXPECT_NEAR(RegionArea(*OnlyOf<GRect>(complete)), 800, 1e-9);

    std::string text = whole;
    text.resize(text.find("width 20\n") + 9);
    ShapesModel read;
    const GDocumentRead result = ReadText(read, text);
    EXPECT_FALSE(result.IsComplete());
    EXPECT_EQ(OnlyOf<GRect>(read), nullptr);
}

} // namespace

namespace {

// A stored document with one record of every form class, the clone among them, is read into a
// fresh model, regenerated and written again: the records come back byte for byte (ids
// numbered), and a second read gives every outline again.
TEST(FormRecords, StoredDocumentOfEveryFormIsWrittenBackUnchanged) {
    const std::string text = ShapesFixtureText("every_form.riro");
    ASSERT_FALSE(text.empty());
    ShapesModel read;
    ASSERT_TRUE(ReadText(read, text).IsComplete());
    const std::string written = WriteText(read);
    // The records, from the first to the end of their block.
    const auto records = [](const std::string& t) {
        const size_t first = t.find("#RECTANGLE");
        return WithNumberedIds(t.substr(first, t.find("#END", first) - first));
    };
    EXPECT_EQ(records(written), records(text));

    ShapesModel second;
    ASSERT_TRUE(ReadText(second, written).IsComplete());
    const std::vector<GFormObj*> first = FindObjectsOf<GFormObj>(read.LiveRoot());
    const std::vector<GFormObj*> again = FindObjectsOf<GFormObj>(second.LiveRoot());
    ASSERT_EQ(first.size(), 12u);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE(first[k]->Name());
        EXPECT_TRUE(SameOutline(again[k]->GetRegion(), first[k]->GetRegion(), 1e-9));
    }
}

} // namespace
