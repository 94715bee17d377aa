// Every drafting record kind written and read under a German locale (decimal comma): the bytes
// are those written under the "C" locale, and what reads back writes the same bytes again and
// keeps its values.
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GGrid.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/sheet/GTitle.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDocument.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "tests/drafting/DocumentRoundTrip.h"
#include "tests/drafting/SheetTestSupport.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

const std::string kDegree = "\xC2\xB0";

// The line through the origin at the angle, 20 mm to either side.
GeoSeg LineAt(double angle) {
    return GeoSegMakeLine(GeoVec3FromAngle(angle) * -20.0, GeoVec3FromAngle(angle) * 20.0);
}

// The texts a read renews: the ids and the default names of a hatch's outline loops.
std::string WithoutRenewed(const std::string& text) {
    static const std::regex renewed("ID +[0-9A-F]+|\"Umriss[0-9]*\"");
    return std::regex_replace(text, renewed, "#");
}

// One object of every drafting record kind, each with numbers that have a fraction in every
// field a record writes with decimals.
void AddEveryDraftingKind(DraftingModel& model) {
    GFont face("DejaVu Sans");
    face.height = 3.75f;
    face.slant = 12.5f;
    model.AddObject(std::make_unique<GTTText>(face, GeoAxesFromAngle({1.25, 2.5, 0}, 0.375), "face", "face"));
    GFont stroke("Standard");
    stroke.height = 2.25f;
    model.AddObject(
        std::make_unique<GVText>(stroke, GeoAxesFromAngle({-3.5, 4.75, 0}, -0.625), "stroke", "stroke"));

    // Three decimals of a degree, which the leg angles' four decimals of a radian do not keep:
    // the value text read back is the one written, not the one the rounded angles give.
    auto lines =
        std::make_unique<GDimAng>(LineAt(0.0), GeoVec3{10, 0, 0}, LineAt(0.12345678),
                                  GeoVec3FromAngle(0.12345678) * 10.0, GeoVec3{12.5, 0.75, 0}, false);
    DimText accurate = lines->GetDimText();
    accurate.SetValue(-1.0, "", 3);
    lines->SetDimText(accurate);
    lines->SetName("angle of lines");
    model.AddObject(std::move(lines));
    auto arc = std::make_unique<GDimAng>(GeoSegMakeArc(GeoVec3{30.5, 0.25, 0}, 10.125, 0.0, 1.125),
                                         GeoVec3{42.25, 5.5, 0}, true);
    arc->SetName("angle of an arc");
    model.AddObject(std::move(arc));

    auto distance = GDimDist::FromTwoPoints({0.5, 0.25, 0}, {25.125, 3.375, 0}, {12.5, 8.75, 0}, {1, 0, 0});
    distance->SetName("distance");
    model.AddObject(std::move(distance));
    GeoVec3 end;
    auto length = GDimLen::FromSegment(GeoSegMakeLine({0.5, 10.25, 0}, {20.75, 14.5, 0}), {12.25, 20.5, 0},
                                       GeoVec3{}, end);
    length->SetName("length");
    model.AddObject(std::move(length));
    auto diameter = GDimDia::FromCircle(GeoSegMakeCircle({50.5, 50.25, 0}, 10.125), {70.5, 55.75, 0});
    diameter->SetName("diameter");
    model.AddObject(std::move(diameter));
    auto radius = GDimRad::FromCircle(GeoSegMakeArc({80.5, 50.25, 0}, 7.625, 0.25, 2.5), {80.5, 60.75, 0});
    radius->SetName("radius");
    model.AddObject(std::move(radius));
    auto note = std::make_unique<GDimNote>(std::vector<GeoVec3>{{1.125, 2.25, 0}, {10.5, 12.75, 0}}, "note");
    DimStyle first;
    first.size = 2.5f;
    DimStyle last;
    last.size = 1.25f;
    last.marker = 3;
    note->SetFirstEnd(first);
    note->SetLastEnd(last);
    model.AddObject(std::move(note));

    auto roughness = std::make_unique<GRoughness>(GeoAxesFromAngle({5.5, 6.25, 0}, 0.3), "roughness");
    roughness->SetTextHeight(4.5f);
    roughness->SetRaTexts("Ra 1.6", "Ra 0.8");
    model.AddObject(std::move(roughness));
    model.AddObject(std::make_unique<GEdgeSym>(GeoAxesFromAngle({60.5, 10.25, 0}, 1.0),
                                               GeoVec3{50.75, 0.5, 0}, "+0.3", "-0.1", "edge"));
    auto form = std::make_unique<GFormTol>(GeoVec3{0.5, 40.25, 0}, 0, "0.05", "A", "form");
    form->SetLocal(true);
    form->SetTextHeight(3.5f);
    model.AddObject(std::move(form));
    auto datum =
        std::make_unique<GTolTarget>(GeoSeg(), GeoVec3{0.5, 80.25, 0}, GeoVec3{10.75, 90.5, 0}, 'D', "datum");
    datum->SetDirection(12.5f);
    model.AddObject(std::move(datum));

    auto hatch = std::make_unique<GHatch>(RectangleRegion({0.5, 0.5, 0}, {50.25, 40.75, 0}), "hatch");
    HatchFamily second;
    second.Set(-0.785f, 2.5f, 0.5f);
    hatch->SetFamilies(HatchFamily{1, 2, 0.3f, 3.25f, 0.125f}, second);
    model.AddObject(std::move(hatch));
    const std::vector<GeoVec3> outline{{0.5, 0.5, 0}, {30.25, 0.5, 0}, {30.25, 20.75, 0}, {0.5, 0.5, 0}};
    auto grid = std::make_unique<GGrid>(outline, "grid");
    grid->step = 2.5;
    model.AddObject(std::move(grid));
    model.AddObject(std::make_unique<GFrame>(GeoVec3{5.5, 6.25, 0}, "frame"));
    auto title = std::make_unique<GTitle>("title");
    title->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0.5, 0.25, 0}, GeoVec3{10.75, 0.5, 0}, "rule"));
    model.AddObject(std::move(title));
    model.RegenerateAll();
}

std::string DocumentText(DraftingModel& model) {
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

// The document of every drafting kind written under the "C" locale.
std::string CLocaleText(DraftingModel& written) {
    AddEveryDraftingKind(written);
    const std::string text = DocumentText(written);
    for (const char* keyword :
         {"#TT_TEXT", "#TEXT", "#DIMANG", "#DIMDIA", "#DIMDIST", "#DIMLEN", "#DIMNOTE", "#DIMRAD",
          "#ROUGHNESS", "#EDGESYM", "#FORMTOL", "#TOLTARGET", "#HATCH", "#GRID", "#FRAME", "#TITLEBLOCK"})
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string("\n") + keyword + " *\n"))) << keyword;
    return text;
}

// A document of every drafting kind written under the "C" locale, and the German locale in force
// for the test.
class DraftingRecordLocale : public ::testing::Test {
protected:
    void SetUp() override {
        cText = CLocaleText(written);
        german = std::make_unique<GermanNumericLocale>(LC_ALL);
        if (!german->IsActive())
            GTEST_SKIP() << "no German locale installed";
    }

    DraftingModel written;
    std::string cText;
    std::unique_ptr<GermanNumericLocale> german;
};

TEST_F(DraftingRecordLocale, GermanLocaleWritesTheBytesOfTheCLocale) {
    EXPECT_EQ(DocumentText(written), cText);
}

// Read under the German locale, the document keeps its values: it writes the same bytes again,
// and an angle's value text, which the reader compares with the value its rounded leg angles
// give, is the one written.
TEST_F(DraftingRecordLocale, GermanLocaleReadsTheValuesTheCLocaleWrote) {
    DraftingModel read;
    std::string problem;
    const std::string again = ReadAndWriteAgain(cText, read, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(WithoutRenewed(again), WithoutRenewed(cText));

    const std::vector<GDimAng*> angles = FindObjectsOf<GDimAng>(read.LiveRoot());
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(angles[0]->Text().Value(), "7.074" + kDegree);
    EXPECT_NEAR(angles[0]->LegAngle2(), 0.1235, 1e-12);
    EXPECT_NEAR(angles[1]->LegAngle2(), 1.125, 1e-12);
    const std::vector<GDimNote*> notes = FindObjectsOf<GDimNote>(read.LiveRoot());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->FirstEnd().size, 2.5f);
    EXPECT_EQ(notes[0]->LastEnd().size, 1.25f);
    EXPECT_EQ(notes[0]->LastEnd().marker, 3);
    ASSERT_EQ(notes[0]->PointCount(), 2);
    EXPECT_EQ(notes[0]->Points()[1].y, 12.75);
    const std::vector<GTolTarget*> datums = FindObjectsOf<GTolTarget>(read.LiveRoot());
    ASSERT_EQ(datums.size(), 1u);
    EXPECT_EQ(datums[0]->Direction(), 12.5f);
    const std::vector<GGrid*> grids = FindObjectsOf<GGrid>(read.LiveRoot());
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->step, 2.5);
    const std::vector<GTTText*> faces = FindObjectsOf<GTTText>(read.LiveRoot());
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_NE(faces[0]->GetFont(), nullptr);
    EXPECT_EQ(faces[0]->GetFont()->height, 3.75f);
}

} // namespace
