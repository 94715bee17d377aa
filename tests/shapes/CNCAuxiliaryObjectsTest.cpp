// The park position, the CNC point and the stock blank: their records byte for byte, the one
// park position per model, the blank outline and the stock it gives the machining of areas.
#include <algorithm>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

std::string RecordOf(GObject& object, GCNCKernova& model) {
    TestTextStream record;
    object.WriteRecord(record.get(), &model, kCurrentFileVersion);
    return record.Contents();
}

// Each record read back through the container's record factory writes the same bytes again.
TEST(CNCAuxiliaryObjects, RecordsRoundTripByteForByte) {
    ShapesModel model;
    GCNCPark park({1.5, -2, 20}, "park");
    park.SetVector({1, 2, 3});
    GCNCPoint point({3, 4, 20}, "point");
    point.SetCode("M8 \"coolant\" \\ on");
    point.SetUsed(true);
    GCNCBlank emptyBlank(1234, nullptr, "blank");
    GGroup host("host");
    host.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{5, 0, 0}, "ref"));
    GCNCBlank blank(1234, host.FirstChild(), "blank");
    GObject* objects[] = {&park, &point, &emptyBlank, &blank};
    for (GObject* object : objects) {
        SCOPED_TRACE(object->Name());
        std::string written;
        std::unique_ptr<GObject> read = ReadBackThroughFactory(*object, model, &written);
        ASSERT_NE(read, nullptr) << written;
        const GObject& readObject = *read;
        EXPECT_EQ(typeid(readObject), typeid(*object));
        EXPECT_EQ(RecordOf(*read, model), written);
    }
    const std::string emptyText = RecordOf(emptyBlank, model);
    EXPECT_NE(emptyText.find("#BEGIN\n#END\n"), std::string::npos)
        << "a blank without operands keeps its record: " << emptyText;

    std::string text;
    auto readPark = ReadBackThroughFactory(park, model, &text);
    const GeoVec3 vector = static_cast<GCNCPark*>(readPark.get())->Vector();
    EXPECT_EQ(vector.x, 1);
    EXPECT_EQ(vector.y, 2);
    EXPECT_EQ(vector.z, 3);
    auto readPoint = ReadBackThroughFactory(point, model, &text);
    EXPECT_EQ(static_cast<GCNCPoint*>(readPoint.get())->Code(), "M8 \"coolant\" \\ on");
}

TEST(CNCAuxiliaryObjects, AnyNonZeroUseValueReadsAsOn) {
    ShapesModel model;
    GCNCPoint point({0, 0, 20}, "point");
    std::string text = RecordOf(point, model);
    const size_t at = text.find("use 0");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 5, "use 5");
    TestTextStream record(text);
    char keyword[64] = {};
    ASSERT_EQ(std::fscanf(record.get(), "%63s", keyword), 1);
    std::unique_ptr<GObject> read = model.CreateObjectForKeyword(keyword, record.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(static_cast<GCNCPoint*>(read.get())->Used());
    EXPECT_TRUE(static_cast<GCNCPoint*>(read.get())->IsComment());
}

TEST(CNCAuxiliaryObjects, ParkPositionHoldsItsFixedIdOnce) {
    ShapesModel model;
    std::string message;
    EXPECT_TRUE(GCNCParkMayPlace(*model.LiveRoot(), message));
    GObject* park = model.AddObject(std::make_unique<GCNCPark>(GeoVec3{0, 0, 20}, "park"));
    EXPECT_EQ(park->GetId(), kParkPositionId);
    EXPECT_GT(gNextObjectId, kParkPositionId);
    EXPECT_FALSE(GCNCParkMayPlace(*model.LiveRoot(), message));
    EXPECT_FALSE(message.empty());
}

// A document holding two park positions (a file made elsewhere): the first keeps 4097, the
// second is read with another id, and the read says so.
TEST(CNCAuxiliaryObjects, DocumentWithTwoParkPositionsKeepsTheFirst) {
    ShapesModel written;
    written.AddObject(std::make_unique<GCNCPark>(GeoVec3{1, 0, 20}, "first"));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    std::string text = file.Contents();
    const size_t start = text.find("#CNCPARK");
    ASSERT_NE(start, std::string::npos);
    const size_t end = text.find('#', text.find('\n', text.find("rx", start)));
    std::string second = text.substr(start, end - start);
    second.replace(second.find("first"), 5, "later");
    text.insert(end, second);

    ShapesModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "two parks");
    EXPECT_FALSE(result.problem.empty()) << text;
    const std::vector<GCNCPark*> parks = FindObjectsOf<GCNCPark>(read.LiveRoot());
    ASSERT_EQ(parks.size(), 2u) << text;
    EXPECT_EQ(parks[0]->Name(), "first");
    EXPECT_EQ(parks[0]->GetId(), kParkPositionId);
    EXPECT_NE(parks[1]->GetId(), kParkPositionId);
}

// Two separate outer contours with a hole, and an outer contour inside the first one.
TEST(CNCAuxiliaryObjects, BlankOutlineUnitesOuterContoursWithoutHolesOrNestedOnes) {
    GeoBer region(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}));
    region.segments.push_back(GeoSegMakeRectangle({20, 0, 0}, {30, 10, 0}));
    region.segments.push_back(GeoSegMakeRectangle({2, 2, 0}, {8, 8, 0}).Reverse());
    region.segments.push_back(GeoSegMakeRectangle({3, 3, 0}, {5, 5, 0}));
    const GeoBer outline = GCNCBlankOutline(region);
    EXPECT_EQ(OuterLoops(outline), 2);
    EXPECT_EQ(HoleLoops(outline), 0);
    EXPECT_NEAR(RegionAreaOf(outline), 200, 1e-9);

    const GeoBer holesOnly(GeoSegMakeRectangle({2, 2, 0}, {8, 8, 0}).Reverse());
    EXPECT_EQ(GCNCBlankOutline(holesOnly).Count(), 0u);
}

// The largest |x| and |y| of the moves of a program text.
double FarthestCoordinate(const std::string& text) {
    double farthest = 0;
    const std::regex coordinate("[XY](-?[0-9]+\\.[0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), coordinate); it != std::sregex_iterator();
         ++it)
        farthest = std::max(farthest, std::fabs(std::stod((*it)[1].str())));
    return farthest;
}

// Expose of a 20 x 20 square about the origin: in a 60 x 60 blank the fill lines reach out to
// the blank, before or after the set in the tree, and never beyond it; without a blank (or with
// a hidden one) the stock is the square's box grown by 2. Lines that end on the stock outline
// turn in half circles outside it, of half the step (1) in radius.
TEST(CNCAuxiliaryObjects, ExposeStaysInsideTheShownBlankWhereverItStands) {
    struct Case {
        const char* what;
        bool blank;
        bool blankFirst;
        bool hidden;
        double minReach;
        double maxReach;
    };
    const Case cases[] = {{"blank before the set", true, true, false, 25, 31.001},
                          {"blank after the set", true, false, false, 25, 31.001},
                          {"hidden blank", true, false, true, 10, 13.001},
                          {"no blank", false, false, false, 10, 13.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeListScope scope;
        ShapesModel model;
        model.BeginChange();
        GCNCBlank* blank = nullptr;
        const auto addBlank = [&] {
            GObject* plate = model.AddObject(RectArea(-30, -30, 30, 30));
            plate->SetOn(false);
            GObject* point = model.AddObject(std::make_unique<GPoint>(GeoVec3{-30, 0, 0}, "ref"));
            blank = static_cast<GCNCBlank*>(
                model.AddObject(std::make_unique<GCNCBlank>(plate->GetId(), point, "blank")));
            blank->SetModified(true);
            if (c.hidden)
                blank->SwitchOn(false);
        };
        if (c.blank && c.blankFirst)
            addBlank();
        GCNCMill& mill = AddMill6Set(*model.BasePlane(), "expose", CNCPathExpose, 1.0, 1.0);
        mill.params.rough.stepxy = 2.0;
        mill.InsertOwnedAfter(RectArea(-10, -10, 10, 10));
        if (c.blank && !c.blankFirst)
            addBlank();
        model.GenerateCode();
        std::string text;
        ASSERT_TRUE(model.AssembleProgram(text).has_value());
        const double reach = FarthestCoordinate(text);
        EXPECT_GE(reach, c.minReach) << text;
        EXPECT_LE(reach, c.maxReach) << text;
    }
}

} // namespace
