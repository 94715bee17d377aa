// The native document: the exact text of a small model, the round trip of a whole model with
// renewed ids and links that follow, old versions, layers, print view, empty groups, the
// default plane's frame, the CAM group on reload, insertion of a drawing twice, and damaged
// texts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GBezier.h"
#include "model/GCNCOrigin.h"
#include "model/GDocument.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GImage.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GObjectRecord.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GPointlist.h"
#include "model/GPolyline.h"
#include "model/GRecordKeywords.h"
#include "model/GSpline.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "tests/model/DocumentTestModel.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/RecordText.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

std::string Fixture(const char* name) {
    std::ifstream in(SourceTreePath("tests/fixtures/model") + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteToText(TestDocumentModel& model, int32_t version = kCurrentFileVersion) {
    TestTextStream stream;
    EXPECT_TRUE(GWriteDocument(model, stream.get(), version).IsComplete());
    return stream.Contents();
}

GDocumentRead ReadFromText(TestDocumentModel& model, std::string_view text) {
    TestTextStream stream(text);
    return GReadDocument(model, stream.get(), "read");
}

template <class T> T* Add(GList& list, std::unique_ptr<T> object) {
    T* raw = object.get();
    list.InsertOwnedAfter(std::move(object));
    return raw;
}

// The objects below a list in tree order (paths as leaves), with their depth.
struct TreeLine {
    int depth;
    std::string kind;
    std::string name;
};
void Describe(const GObject& list, int depth, std::vector<TreeLine>& out) {
    for (GObject* child = list.SearchFirstChild(); child; child = child->Next()) {
        out.push_back({depth, typeid(*child).name(), child->Name()});
        Describe(*child, depth + 1, out);
    }
}

// The read tree has the written one's shape: depth, class and name of every object in order.
void ExpectSameTree(const GObject& written, const GObject& read) {
    std::vector<TreeLine> expected, actual;
    Describe(written, 0, expected);
    Describe(read, 0, actual);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].depth, expected[i].depth);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        // A link is written under its derived name ("->" and the target's name).
        if (actual[i].name.rfind("->", 0) != 0) {
            EXPECT_EQ(actual[i].name, expected[i].name);
        }
    }
}

} // namespace

TEST(GDocument, SmallModelIsWrittenExactly) {
    TestDocumentModel model;
    model.layers.entries[1].name = "Kontur";
    model.layers.entries[1].width = 2;
    model.layers.entries[1].style = 1;
    model.layers.entries[1].colour = GColour::FromPacked(0xFF000001);
    model.layers.activeLayer = 1;
    GPlane* plane = model.BasePlane();
    GLine* line = Add(*plane, std::make_unique<GLine>(P(0, 0), P(10, 0), "L1"));
    line->SetId(0x20000);
    GArc* arc = Add(*plane, std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 10, 0.0, M_PI / 2), "B1"));
    arc->SetId(0x20001);
    const std::string written = WriteToText(model);
    EXPECT_EQ(written, Fixture("small_model.riro"));
    if (written != Fixture("small_model.riro"))
        std::ofstream(SourceTreePath("tests/fixtures/model/small_model.riro.out"), std::ios::binary)
            << written;
}

TEST(GDocument, RoundTripKeepsTreeAndRenewsIdsWithLinksFollowing) {
    TestDocumentModel source;
    source.layers.entries[3].name = "Bohrungen";
    GPlane* plane = source.BasePlane();
    plane->SetFrame(GeoAxesFromXY(P(5, 7), gUnitX, gUnitY));
    auto* group = Add(*plane, std::make_unique<GGroup>("Gruppe"));
    GLine* line = Add(*group, std::make_unique<GLine>(P(0, 0), P(10, 0), "Linie1"));
    line->NewId(false);
    line->StoreLayer(3);
    GPen pen;
    pen.SetFromPacked(0x00FF0001, 2);
    line->SetPen(pen);
    Add(*group, std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 5, 0.0, 1.0), "Bogen1"));
    Add(*plane, std::make_unique<GPoint>(P(3, 4), "Punkt1"));
    const std::vector<GeoSeg> chain{GeoSegMakeLine(P(0, 0), P(5, 0)), GeoSegMakeLine(P(5, 0), P(5, 5))};
    Add(*plane, std::make_unique<GPath>(chain, "Kontur1"));
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeRectangle(P(0, 0), P(50, 30)));
    region.segments.push_back(GeoSegReversed(GeoSegMakeCircleXY(25, 15, 5)));
    Add(*plane, std::make_unique<GArea>(region, "Bereich1"));
    auto* subPlane = Add(*source.LiveRoot(), std::make_unique<GPlane>(GeoAxes{}, "Ebene2"));
    subPlane->NewId(false);
    Add(*plane, std::make_unique<GLink>(line->GetId()));
    const uint64_t highestBefore = gNextObjectId;
    const std::string text = WriteToText(source);

    TestDocumentModel read;
    const GDocumentRead result = ReadFromText(read, text);
    ASSERT_TRUE(result.IsComplete()) << result.problem;
    ExpectSameTree(*source.LiveRoot(), *read.LiveRoot());
    EXPECT_EQ(read.layers.entries[3].name, "Bohrungen");
    auto* readLine = dynamic_cast<GLine*>(read.LiveRoot()->FindByName("Linie1"));
    ASSERT_NE(readLine, nullptr);
    EXPECT_EQ(readLine->Layer(), 3);
    EXPECT_EQ(readLine->Pen().colour.Value(), 0x00FF0001u);
    EXPECT_GE(readLine->GetId(), highestBefore);
    EXPECT_NE(readLine->GetId(), line->GetId());
    EXPECT_EQ(read.BasePlane()->GetId(), kBasePlaneId);
    EXPECT_EQ(read.activePlane, read.BasePlane());
    EXPECT_DOUBLE_EQ(read.BasePlane()->Frame().origin.x, 5.0);
    // The link follows its renewed target.
    GLink* link = nullptr;
    for (GObject* child = read.BasePlane()->FirstChild(); child; child = child->Next())
        if (auto* found = dynamic_cast<GLink*>(child))
            link = found;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->TargetId(), readLine->GetId());
    EXPECT_EQ(link->GetName(), "->Linie1");
    // The area's hole is still a hole.
    auto* area = dynamic_cast<GArea*>(read.LiveRoot()->FindByName("Bereich1"));
    ASSERT_NE(area, nullptr);
    EXPECT_LT(area->GetRegion().PointSide(P(25, 15)), 0);
    EXPECT_GT(area->GetRegion().PointSide(P(5, 5)), 0);
    EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion);
    EXPECT_EQ(GRecordCurrentReadContext(), nullptr) << "no read is left installed";
    EXPECT_TRUE(read.store.IsClean());
    // Written and read again, the text is the same but for the ids, from the first write on:
    // the area's hole, whose loop the area built counter-clockwise, is written clockwise as
    // the reader holds it.
    const std::regex ids("(ID|linkID|m_giudeID|draftID) +[0-9A-F]+");
    const std::string second = WriteToText(read);
    EXPECT_EQ(std::regex_replace(second, ids, "$1 #"), std::regex_replace(text, ids, "$1 #"));
    TestDocumentModel again;
    ASSERT_TRUE(ReadFromText(again, second).IsComplete());
    EXPECT_EQ(std::regex_replace(WriteToText(again), ids, "$1 #"), std::regex_replace(second, ids, "$1 #"));
    // Writing did not turn the hole of the model written.
    auto* sourceArea = dynamic_cast<GArea*>(source.LiveRoot()->FindByName("Bereich1"));
    ASSERT_NE(sourceArea, nullptr);
    auto* hole = dynamic_cast<GLoop*>(sourceArea->LastChild());
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->IsInner());
    EXPECT_EQ(GeoSegWinding(hole->GetContour(), gUnitZ), 1);
}

namespace {

// An ellipse, a Bézier curve, a spline, a polyline and a point list, named E, B, S, Y and Q.
void AddCurvesAndPointList(GPlane& plane) {
    const std::vector<GeoVec3> points{P(0, 0), P(10, 5), P(20, 0), P(30, 5)};
    Add(plane, std::make_unique<GEllipse>(GeoSegMakeEllipseXY(5, 5, 0.3, 8, 3), "E"));
    Add(plane, std::make_unique<GBezier>(GeoSegMakeCubicBezier(P(0, 0), P(5, 10), P(15, 10), P(20, 0)), "B"));
    Add(plane, std::make_unique<GSpline>(points, 0, "S"));
    Add(plane, std::make_unique<GPolyline>(points, "Y"));
    Add(plane, std::make_unique<GPointlist>(points, "Q"));
}

} // namespace

TEST(GDocument, CurveAndPointListRecordsComeBackAsTheirClasses) {
    TestDocumentModel source;
    GPlane* plane = source.BasePlane();
    AddCurvesAndPointList(*plane);
    TestDocumentModel read;
    ASSERT_TRUE(ReadFromText(read, WriteToText(source)).IsComplete());
    struct Case {
        const char* name;
        bool (*isClass)(const GObject*);
    } cases[] = {
        {"E", [](const GObject* o) { return dynamic_cast<const GEllipse*>(o) != nullptr; }},
        {"B", [](const GObject* o) { return dynamic_cast<const GBezier*>(o) != nullptr; }},
        {"S", [](const GObject* o) { return dynamic_cast<const GSpline*>(o) != nullptr; }},
        {"Y", [](const GObject* o) { return dynamic_cast<const GPolyline*>(o) != nullptr; }},
        {"Q", [](const GObject* o) { return dynamic_cast<const GPointlist*>(o) != nullptr; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GObject* object = read.LiveRoot()->FindByName(row.name);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(row.isClass(object));
        const GObject* original = source.LiveRoot()->FindByName(row.name);
        if (original->HasContour()) {
            EXPECT_NEAR(object->GetContour().Length(), original->GetContour().Length(), 1e-6);
        }
    }
}

TEST(GDocument, VersionOneLineRecordIsAppendedToTheRoot) {
    TestDocumentModel model;
    const GDocumentRead result = ReadFromText(
        model,
        "#FILEVERSION 1\n#MODEL\n#BEGIN\n#LINE 3E8 101 000 00000000 00000000 0000 \"L\"\t1 2 3 4\n#END\n");
    EXPECT_TRUE(result.IsComplete());
    GObject* first = model.LiveRoot()->FirstChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), kBasePlaneId);
    auto* line = dynamic_cast<GLine*>(first->Next());
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->StartPoint().x, 1.0);
    EXPECT_DOUBLE_EQ(line->EndPoint().y, 4.0);
    EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion);
}

TEST(GDocument, LayerSectionLinesAndActiveValues) {
    LayerTable table;
    table.entries[5].name = "Gravur";
    table.entries[5].visible = 0;
    table.entries[5].colour = GColour::FromPacked(0x12345601);
    table.activeLayer = 5;
    TestTextStream out;
    GLayerTableWrite(out.get(), table);
    EXPECT_EQ(
        out.Contents(),
        "#LAYER\n\tnum 05 vis 0 name \"Gravur\" dim 0 width 00 style 00 color 12345601\n\tactive 5\n\n");

    struct Case {
        const char* name;
        const char* text;
        int active;
    } cases[] = {
        {"31 is no layer", "num 02 name \"A\" active 31", 0},
        {"an unnamed layer keeps the active one", "num 02 name \"A\" active 7", 4},
        {"a named layer becomes active", "num 02 name \"A\" active 2", 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LayerTable read;
        read.entries[4].name = "alt";
        read.activeLayer = 4;
        TestTextStream in(row.text);
        GLayerTableRead(in.get(), read);
        EXPECT_EQ(read.activeLayer, row.active);
        EXPECT_EQ(read.entries[2].name, "A");
    }
}

TEST(GDocument, PrintViewIsReadBack) {
    TestDocumentModel source;
    source.print.xmin = -5.5f;
    source.print.ymax = 120.25f;
    source.print.scale = 2.0;
    source.print.trueScale = 1;
    source.print.pwidth = 4200;
    source.print.frame = GeoAxesFromXY(P(10, 20), gUnitY, GeoVec3{-1, 0, 0});
    const std::string text = WriteToText(source);
    TestDocumentModel read;
    ASSERT_TRUE(ReadFromText(read, text).IsComplete());
    EXPECT_FLOAT_EQ(read.print.xmin, -5.5f);
    EXPECT_FLOAT_EQ(read.print.ymax, 120.25f);
    EXPECT_DOUBLE_EQ(read.print.scale, 2.0);
    EXPECT_EQ(read.print.trueScale, 1);
    EXPECT_EQ(read.print.pwidth, 4200);
    EXPECT_DOUBLE_EQ(read.print.frame.origin.y, 20.0);
    EXPECT_NEAR(read.print.frame.xAxis.y, 1.0, 1e-12);
}

TEST(GDocument, DefaultPlaneKeepsFrameAndScaleAndCamGroupIsFoundAgain) {
    TestDocumentModel source;
    GPlane* plane = source.BasePlane();
    plane->SetFrame(GeoAxesFromXY(P(100, 50), gUnitX, gUnitY));
    plane->SetContentScale(0.5);
    // Not empty, so that the save keeps it whatever delete_empty says.
    plane->CamGroup().InsertOwnedAfter(std::make_unique<GPoint>(P(0, 0), "Nullpunkt"));
    const std::string first = WriteToText(source);
    TestDocumentModel read;
    ASSERT_TRUE(ReadFromText(read, first).IsComplete());
    GPlane* readPlane = read.BasePlane();
    EXPECT_DOUBLE_EQ(readPlane->Frame().origin.x, 100.0);
    EXPECT_DOUBLE_EQ(readPlane->ContentScale(), 0.5);
    const int children = readPlane->ChildCount();
    GGroup& cam = readPlane->CamGroup();
    EXPECT_EQ(readPlane->ChildCount(), children);
    EXPECT_EQ(cam.Name(), std::string(gTextNameCnc.Text()));
    EXPECT_EQ(cam.ChildCount(), 1);
}

TEST(GDocument, EmptyGroupIsGoneAfterSaveWithDeleteEmpty) {
    const bool previous = gProgramOptions.delete_empty;
    gProgramOptions.delete_empty = true;
    TestDocumentModel model;
    Add(*model.BasePlane(), std::make_unique<GGroup>("leer"));
    auto* kept = Add(*model.BasePlane(), std::make_unique<GGroup>("voll"));
    Add(*kept, std::make_unique<GPoint>(P(1, 1), "p"));
    const std::string text = WriteToText(model);
    gProgramOptions.delete_empty = previous;
    EXPECT_EQ(text.find("\"leer\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"voll\""), std::string::npos) << text;
    EXPECT_EQ(model.LiveRoot()->FindByName("leer"), nullptr);
}

TEST(GDocument, ImportingTheSameDrawingTwiceRenewsCollidingIds) {
    TestDocumentModel source;
    GLine* line = Add(*source.BasePlane(), std::make_unique<GLine>(P(0, 0), P(1, 0), "Linie1"));
    line->NewId(false);
    Add(*source.BasePlane(), std::make_unique<GLink>(line->GetId()));
    const std::string text = WriteToText(source);

    TestDocumentModel model;
    auto* first = Add(*model.BasePlane(), std::make_unique<GGroup>("erste"));
    auto* second = Add(*model.BasePlane(), std::make_unique<GGroup>("zweite"));
    for (GGroup* target : {first, second}) {
        TestTextStream stream(text);
        ASSERT_TRUE(GImportStream(model, stream.get(), *target).IsComplete());
        ASSERT_EQ(target->ChildCount(), 2);
    }
    const GObject* lineA = first->FirstChild();
    const GObject* lineB = second->FirstChild();
    EXPECT_NE(lineA->GetId(), lineB->GetId());
    EXPECT_EQ(static_cast<const GLink*>(lineA->Next())->TargetId(), lineA->GetId());
    EXPECT_EQ(static_cast<const GLink*>(lineB->Next())->TargetId(), lineB->GetId());
    EXPECT_EQ(GRecordCurrentReadContext(), nullptr) << "no read is left installed";
    // Reading again into the same list leaves one copy.
    TestTextStream again(text);
    EXPECT_TRUE(GImportStream(model, again.get(), *first).read);
    EXPECT_EQ(first->ChildCount(), 2);
}

// A text cut short fails and changes nothing; so do blocks nested deeper than the reader goes.
TEST(GDocument, DamagedTextsThatCannotStandForTheFileChangeNothing) {
    TestDocumentModel source;
    for (int i = 0; i < 5; ++i)
        Add(*source.BasePlane(), std::make_unique<GLine>(P(i, 0), P(i, 1), "L"));
    const std::string text = WriteToText(source);
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"cut inside a record", text.substr(0, text.size() / 2), "the text ends"},
        {"no end of the model block", text.substr(0, text.rfind("#END")), "the text ends inside a block"},
        {"deeply nested groups",
         "#MODEL\n#BEGIN\n" +
             [] {
                 std::string nested;
                 for (int i = 0; i < 5000; ++i)
                     nested += "#GROUP # \n#BEGIN\n";
                 return nested;
             }(),
         "nested too deeply"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestDocumentModel read;
        Add(*read.BasePlane(), std::make_unique<GLine>(P(7, 7), P(8, 8), "mine"));
        const std::string before = WriteToText(read);
        const GDocumentRead result = ReadFromText(read, row.text);
        EXPECT_FALSE(result.read);
        EXPECT_NE(result.problem.find(row.problem), std::string::npos) << result.Message();
        EXPECT_EQ(WriteToText(read), before);
        EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion);
    }
}

// A document cut at any byte is a problem that says the text ends early, and neither a read nor
// an import changes anything: a record whose values stop half-way used to be reported for what
// the cut did to it (a plane whose axes were cut off read as "a plane's axes are zero or
// parallel") and the model was replaced by what came before the cut. The one cut a reader
// cannot tell, the last line end alone, loses nothing.
TEST(GDocument, EveryCutOfAWrittenDocumentSaysItEndsEarlyAndChangesNothing) {
    TestDocumentModel source;
    source.layers.entries[3].name = "Holes";
    GPlane* plane = source.BasePlane();
    auto* group = Add(*plane, std::make_unique<GGroup>("G"));
    GLine* line = Add(*group, std::make_unique<GLine>(P(0, 0), P(4, 0), "L"));
    Add(*group, std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 3, 0.0, 2.0), "A"));
    Add(*plane, std::make_unique<GPath>(std::vector<GeoSeg>{GeoSegMakeLine(P(0, 0), P(1, 1))}, "P"));
    Add(*plane, std::make_unique<GLink>(line->GetId()));
    Add(*plane, std::make_unique<GPoint>(P(2, 2), "Q \"quoted\""));
    const std::string text = WriteToText(source);
    ASSERT_EQ(text.back(), '\n');

    TestDocumentModel model;
    Add(*model.BasePlane(), std::make_unique<GLine>(P(7, 7), P(8, 8), "mine"));
    GList target("target");
    target.InsertOwnedAfter(std::make_unique<GPoint>(P(9, 9), "kept"));
    const std::string before = WriteToText(model);
    for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
        const std::string_view prefix = std::string_view(text).substr(0, cut);
        TestTextStream stream(prefix);
        const GDocumentRead read = GReadDocument(model, stream.get(), "cut");
        TestTextStream again(prefix);
        const GDocumentRead imported = GImportStream(model, again.get(), target, "cut");
        // An empty text is no document at all; every other cut starts as a document does.
        const std::string_view expected = cut == 0 ? "not a Quillmar document" : "the text ends";
        const bool sound = !read.read && !imported.read && read.problem.starts_with(expected) &&
                           imported.problem.starts_with(expected) && target.ChildCount() == 1;
        const std::string after = WriteToText(model);
        if (!sound || after != before) {
            ADD_FAILURE() << "cut at byte " << cut << " after \"" << prefix.substr(cut > 40 ? cut - 40 : 0)
                          << "\": read " << read.read << " (" << read.Message() << "), import "
                          << imported.read << " (" << imported.Message() << ")"
                          << (after != before ? ", and the model was replaced" : "");
            break;
        }
    }
    TestTextStream lastLineEndCut(std::string_view(text).substr(0, text.size() - 1));
    EXPECT_TRUE(GReadDocument(model, lastLineEndCut.get(), "whole").IsComplete());
}

// Seeded mutations of a real document fed to the reader: no crash, hang or leak under the
// sanitizers, and the reader always leaves a usable model behind.
TEST(GDocumentFuzz, MutatedDocumentsReadSafely) {
    TestDocumentModel source;
    GPlane* plane = source.BasePlane();
    auto* group = Add(*plane, std::make_unique<GGroup>("G"));
    GLine* line = Add(*group, std::make_unique<GLine>(P(0, 0), P(4, 0), "L"));
    Add(*group, std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 3, 0.0, 2.0), "A"));
    Add(*plane, std::make_unique<GPath>(std::vector<GeoSeg>{GeoSegMakeLine(P(0, 0), P(1, 1))}, "P"));
    GeoBer region(GeoSegMakeRectangle(P(0, 0), P(4, 4)), gUnitZ);
    Add(*plane, std::make_unique<GArea>(region, "R"));
    Add(*plane, std::make_unique<GLink>(line->GetId()));
    Add(*plane, std::make_unique<GPoint>(P(2, 2), "Q"));
    source.layers.entries[2].name = "X";
    const std::string original = WriteToText(source);

    const uint32_t seed = 20261214;
    std::mt19937 random(seed);
    const std::string alphabet = "#\"\\ \n\t0123456789ABCDEF-.e+xyzBEGINENDPLANEGROUPLOOP";
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
        std::string text = original;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
            case 0:
                text[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                text.erase(at, 1 + random() % 40);
                break;
            case 2: {
                // Drawn one at a time: compilers evaluate function arguments in different
                // orders, and every compiler must see the same mutations.
                const size_t length = 1 + random() % 60;
                const size_t from = random() % text.size();
                text.insert(at, text.substr(from, length));
                break;
            }
            default:
                text.resize(at);
                break;
            }
        }
        TestDocumentModel read;
        const GDocumentRead result = ReadFromText(read, text);
        ASSERT_NE(read.BasePlane(), nullptr);
        if (!result.read) {
            // A text that lost its model block is no document: the read fails and says why,
            // and the model stays as it was.
            EXPECT_FALSE(result.problem.empty());
            EXPECT_TRUE(read.BasePlane()->IsEmpty());
            EXPECT_EQ(read.LiveRoot()->ChildCount(), 1);
        }
        EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion);
        // What was read can be written again.
        EXPECT_FALSE(WriteToText(read).empty());
    }
}

namespace {

// A park position of the tests: a point that answers the park role, made for "#CNCPARK" by the
// container below as the CNC container makes its records.
class TestPark : public GPoint {
public:
    TestPark() : GPoint(GeoVec3{0, 0, 0}, "") {}
    std::unique_ptr<GObject> Clone() const override { return std::make_unique<TestPark>(*this); }
    uint32_t Roles() const override {
        return GPoint::Roles() | static_cast<uint32_t>(GObjectRole::ParkPosition);
    }
};

class ParkDocumentModel : public TestDocumentModel {
public:
    std::unique_ptr<GObject> CreateObjectForKeyword(std::string_view keyword, std::FILE* file) override {
        if (keyword != "#CNCPARK")
            return nullptr;
        auto park = std::make_unique<TestPark>();
        park->ReadRecord(file, this);
        return park;
    }
};

// A record of the keyword with the id (written in hexadecimal, as the header writes ids) and name.
std::string Record(const char* keyword, const char* hexId, const char* name, const char* body) {
    return std::string(keyword) + "\n        ID " + hexId + "\n      name \"" + name + "\"\n# " + body + "\n";
}

std::string DocumentWith(const std::string& planeBody) {
    return "#FILEVERSION 2\n#MODEL\n\n#BEGIN\n" +
           Record("#PLANE", "1111", "Basis",
                  "m_giudeID 0 draftID 0 scale 1\n\tcx 0 cy 0 cz 0\n\txx 1 xy 0 xz 0\n\tyx 0 yy 1 yz 0") +
           "#BEGIN\n" + planeBody + "#END\n#END\n";
}

GObject* Named(GObject& list, const std::string& name) {
    return list.FindByName(name);
}

} // namespace

// The fixed ids stay only with their own kinds: 4369 (written 1111) with the model's first plane,
// 4096 and 4097 with the park position, 4370 with the guides group. A line read with one of them
// used to keep it, so that it shared 4369 with the default plane (a search by id found the plane
// for the line and the line for the plane's links); now it takes a fresh id, and a link to a
// fixed id nobody rightfully holds follows its target.
TEST(GDocument, FixedIdsStayOnlyWithTheirOwnKinds) {
    const std::string line = "x1 0 y1 0\n\tx2 1 y2 0";
    const std::string text = DocumentWith(Record("#LINE", "1111", "as plane", line.c_str()) +
                                          Record("#LINE", "1000", "as old park", line.c_str()) +
                                          Record("#LINE", "1001", "as park", line.c_str()) +
                                          Record("#CNCPARK", "1001", "park", "px 1 py 2 pz 0") +
                                          Record("#LINE", "1112", "as guides", line.c_str()) +
                                          Record("#LINK", "5000", "to old park", "linkID 1000") +
                                          Record("#LINK", "5001", "to park", "linkID 1001") +
                                          Record("#GROUP", "1112", "guides", "rigid 0") + "#BEGIN\n#END\n" +
                                          Record("#PLANE", "1111", "second", "xx 1 yy 1") + "#BEGIN\n#END\n");
    ParkDocumentModel model;
    TestTextStream stream(text);
    const GDocumentRead result = GReadDocument(model, stream.get(), "ids");
    ASSERT_TRUE(result.IsComplete()) << result.Message();

    GPlane* base = model.BasePlane();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base, model.LiveRoot()->FirstChild());
    EXPECT_EQ(model.LiveRoot()->FindById(kBasePlaneId), base);
    struct Case {
        const char* name;
        bool keeps;
        uint64_t id;
    } cases[] = {
        {"as plane", false, 4369}, {"as old park", false, 4096}, {"as park", false, 4097},
        {"park", true, 4097},      {"as guides", false, 4370},   {"guides", true, 4370},
        {"second", false, 4369},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GObject* object = Named(*model.LiveRoot(), row.name);
        ASSERT_NE(object, nullptr);
        if (row.keeps) {
            EXPECT_EQ(object->GetId(), row.id);
        } else {
            EXPECT_NE(object->GetId(), row.id);
            EXPECT_GT(object->GetId(), uint64_t{0x5001}) << "fresh ids lie above every id of the file";
        }
        EXPECT_EQ(model.LiveRoot()->FindById(object->GetId()), object) << "no other object shares the id";
    }
    EXPECT_NE(dynamic_cast<GPlane*>(Named(*model.LiveRoot(), "second")), base)
        << "a second 4369 plane is its own";
    // The park position holds 4097: the link to it stays. Nobody of its kind holds 4096: the
    // link follows the line that had it.
    auto* toPark = dynamic_cast<GLink*>(Named(*model.LiveRoot(), "to park"));
    auto* toOldPark = dynamic_cast<GLink*>(Named(*model.LiveRoot(), "to old park"));
    ASSERT_NE(toPark, nullptr);
    ASSERT_NE(toOldPark, nullptr);
    EXPECT_EQ(toPark->TargetId(), uint64_t{4097});
    EXPECT_EQ(toOldPark->TargetId(), Named(*model.LiveRoot(), "as old park")->GetId());
}

// A link to an id that no object of the file holds used to keep that id; the id counter later
// handed it to a new object, and the link bound to that stranger. Now it stays unresolved, and
// the read says so, while a link to an object of the file still follows it.
TEST(GDocument, ALinkToAMissingIdNeverBindsToALaterObject) {
    const uint64_t missing = gNextObjectId + 20; // an id the counter will hand out soon
    const std::string missingHex = FormatText("%llX", static_cast<unsigned long long>(missing));
    const std::string line = "x1 0 y1 0\n\tx2 1 y2 0";
    const std::string text = DocumentWith(
        Record("#LINE", "5000", "line", line.c_str()) + Record("#LINK", "5001", "to line", "linkID 5000") +
        Record("#LINK", "5002", "to nothing", ("linkID " + missingHex).c_str()));
    TestDocumentModel model;
    const GDocumentRead result = ReadFromText(model, text);
    ASSERT_TRUE(result.read);
    EXPECT_NE(result.problem.find("not in the file"), std::string::npos) << result.problem;
    auto* toLine = dynamic_cast<GLink*>(Named(*model.LiveRoot(), "to line"));
    auto* toNothing = dynamic_cast<GLink*>(Named(*model.LiveRoot(), "to nothing"));
    ASSERT_NE(toLine, nullptr);
    ASSERT_NE(toNothing, nullptr);
    EXPECT_EQ(toLine->Target(), Named(*model.LiveRoot(), "line"));

    // New objects take the next ids, the missing one among them.
    bool handedOut = false;
    for (int i = 0; i < 40; ++i) {
        auto* added = Add(*model.BasePlane(), std::make_unique<GLine>(P(0, i), P(1, i), "new"));
        added->NewId(false);
        handedOut |= added->GetId() == missing;
    }
    ASSERT_TRUE(handedOut);
    EXPECT_EQ(toNothing->Target(), nullptr);
    EXPECT_EQ(toNothing->GetName(), "->?");
}

// A block nested deeper than the reader goes is passed over whole by the record factory, its
// own blocks' ends included. The factory used to read such a block's records into the 200th
// level and let its ends close the blocks around it, so that the rest of the file landed in the
// wrong lists.
TEST(GDocument, ABlockNestedTooDeeplyIsPassedOverWhole) {
    std::string text = "#BEGIN\n";
    for (int depth = 0; depth < 300; ++depth)
        text += "#GROUP\n# rigid 0\n#BEGIN\n#LINE\n      name \"deep\"\n# x1 0 y1 0 x2 1 y2 1\n";
    for (int depth = 0; depth < 300; ++depth)
        text += "#END\n";
    text +=
        "#LINE\n      name \"after\"\n# x1 0 y1 0 x2 2 y2 2\n#END\n#LINE\n      name \"outside\"\n# x1 0\n";
    TestTextStream stream(text);
    GList list("list");
    GRecordReadContext context;
    {
        GRecordReadScope scope(context);
        list.ReadRecord(stream.get(), nullptr);
    }
    EXPECT_TRUE(context.failed);
    EXPECT_EQ(context.problem, "blocks are nested too deeply");
    EXPECT_EQ(stream.Rest(), "\n#LINE\n      name \"outside\"\n# x1 0\n") << "the list's own #END ends it";
    ASSERT_EQ(list.ChildCount(), 2);
    EXPECT_EQ(list.LastChild()->Name(), "after");
    // The groups nest as deep as the reader goes, one line each, and the deepest group is empty.
    int depth = 0;
    auto* group = dynamic_cast<GGroup*>(list.FirstChild());
    for (; group && group->FirstChild(); group = dynamic_cast<GGroup*>(group->LastChild())) {
        ASSERT_EQ(group->ChildCount(), 2) << "a line and the next group";
        ++depth;
    }
    EXPECT_EQ(depth, kRecordMaxNesting - 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ChildCount(), 0) << "the group whose block went too deep";
}

// A plane whose axes are zero or parallel spans nothing: it takes the identity frame and the
// read names the problem. It used to keep a frame with zero axes, which maps all its children
// onto one point (or one line).
TEST(GDocument, APlaneWithoutAxesTakesTheIdentityFrame) {
    struct Case {
        const char* name;
        const char* axes;
        int32_t line; // where the plane's section ends
    } cases[] = {
        {"no axes at all", "cx 5 cy 6 cz 0", 16},
        {"zero x axis", "cx 5 cy 6 cz 0\n\txx 0 xy 0 xz 0\n\tyx 0 yy 1 yz 0", 18},
        {"parallel axes", "cx 5 cy 6 cz 0\n\txx 1 xy 1 xz 0\n\tyx -2 yy -2 yz 0", 18},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string text =
            DocumentWith(Record("#PLANE", "6000", "Seite", row.axes) + "#BEGIN\n" +
                         Record("#LINE", "6001", "L", "x1 1 y1 0\n\tx2 2 y2 0") + "#END\n");
        TestDocumentModel model;
        TestTextStream stream(text);
        const GDocumentRead result = GReadDocument(model, stream.get(), "planes");
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.problem, "a plane's axes are zero or parallel");
        EXPECT_EQ(result.line, row.line);
        auto* plane = dynamic_cast<GPlane*>(model.LiveRoot()->FindByName("Seite"));
        ASSERT_NE(plane, nullptr);
        EXPECT_TRUE(GeoAxesEqual(plane->Frame(), GeoAxesInitIdentity()));
        EXPECT_NE(model.LiveRoot()->FindByName("L"), nullptr);
    }
}

// Names are decoded as the settings readers decode theirs: UTF-8 stays, any other text is
// Windows-1252, and a NUL ends the name. Before, a name of an older file in Windows-1252 was
// kept as bytes that are no UTF-8, and a NUL stayed inside the name.
TEST(GDocument, NamesAreDecodedLikeTheSettingsFiles) {
    struct Case {
        const char* name;
        std::string written;
        std::string read;
    } cases[] = {
        {"UTF-8 stays", "Fr\xC3\xA4se \xE2\x82\xAC", "Fr\xC3\xA4se \xE2\x82\xAC"},
        {"Windows-1252 is converted", "Fr\xE4se \x80", "Fr\xC3\xA4se \xE2\x82\xAC"},
        {"a NUL ends the name", std::string("Kan\0te", 6), "Kan"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string text =
            "#LAYER\n\tnum 03 vis 1 name \"" + row.written + "\" active 3\n" +
            DocumentWith("#LINE\n      name \"" + row.written + "\"\n# x1 0 y1 0 x2 1 y2 0\n");
        TestDocumentModel model;
        TestTextStream stream(text);
        ASSERT_TRUE(GReadDocument(model, stream.get(), "names").IsComplete());
        GObject* line = model.BasePlane()->FirstChild();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Name(), row.read);
        EXPECT_EQ(model.layers.entries[3].name, row.read);
    }
}

// Every record ends its last line, whatever its last field: the machining origin ended on its
// code text and a picture without a file on its opacity, so that the next record's keyword
// stood on that line.
TEST(GDocument, EveryRecordEndsItsLastLine) {
    TestDocumentModel source;
    GPlane* plane = source.BasePlane();
    Add(*plane, std::make_unique<GCNCOrigin>(P(1, 2), "G54", "origin"));
    Add(*plane, std::make_unique<GImage>("picture"));
    AddCurvesAndPointList(*plane);
    Add(*plane, std::make_unique<GPoint>(P(3, 4), "P"));
    Add(*plane, std::make_unique<GLink>(kBasePlaneId));
    Add(*plane, std::make_unique<GCNCOrigin>(P(5, 6), "G55", "last"));
    const std::string text = WriteToText(source);
    for (size_t offset : KeywordsInsideLines(text))
        ADD_FAILURE() << "a record's last line runs on into: " << LineAround(text, offset);
    EXPECT_NE(text.find("\n#PICTURE"), std::string::npos);
}

namespace {

// A text whose model block holds two lines and then blocks nested deeper than the reader goes:
// a read of it fails half-way, after the lines have entered their ids.
std::string FailingHalfWay(const std::string& document) {
    std::string text = document.substr(0, document.rfind("#END"));
    text = text.substr(0, text.rfind("#END"));
    for (int depth = 0; depth < 300; ++depth)
        text += "#GROUP # \n#BEGIN\n";
    return text;
}

} // namespace

// A read owns its version, its remap list and its problems: a document read, a failed one or an
// import made while another read is in progress (a version 1 read with one id entered) leaves
// that read's version and entries as they were. The reader used to set the one global version
// back to 2 and empty the one global remap list on leaving, so that the rest of the outer read
// took version 1 rows for labelled lines and lost the ids it was to renew.
TEST(GRecordReadContextScope, AReadInsideAReadLeavesTheOuterReadAsItWas) {
    TestDocumentModel source;
    Add(*source.BasePlane(), std::make_unique<GLine>(P(0, 0), P(1, 0), "L1"));
    Add(*source.BasePlane(), std::make_unique<GLine>(P(0, 1), P(1, 1), "L2"));
    const std::string document = "#FILEVERSION 3\n" + WriteToText(source);
    struct Case {
        const char* name;
        std::string text;
        bool import;
        bool read;
    } cases[] = {
        {"document", document, false, true},
        {"document failing half-way", FailingHalfWay(document), false, false},
        {"import", document, true, true},
        {"import failing half-way", FailingHalfWay(document), true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestDocumentModel model;
        GList target("target");
        FileVersionScope outer(1);
        outer.Context().idRemapList.push_back({0x77, 0});
        TestTextStream stream(row.text);
        const GDocumentRead result = row.import ? GImportStream(model, stream.get(), target)
                                                : GReadDocument(model, stream.get(), "inner");
        EXPECT_EQ(result.read, row.read);
        EXPECT_EQ(GRecordCurrentReadContext(), &outer.Context());
        EXPECT_EQ(GRecordFileVersion(), 1);
        ASSERT_EQ(outer.Context().idRemapList.size(), 1u) << "the inner read's ids stay its own";
        EXPECT_EQ(outer.Context().idRemapList[0].oldId, 0x77u);
        EXPECT_EQ(outer.Context().nesting, 0);
        EXPECT_TRUE(outer.Context().problem.empty()) << "the inner read's problem is its own";
        const GList* lines = row.import ? &target : static_cast<GList*>(model.BasePlane());
        EXPECT_EQ(lines->ChildCount(), row.read ? 2 : 0) << "a failed read changes nothing";
    }
    EXPECT_EQ(GRecordCurrentReadContext(), nullptr);
    EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion) << "no read leaves its version behind";
}

namespace {

// A model with a record of every kind whose form depends on the format version: a group of a
// line and an arc, a point, a path, an area with a hole, a plane of its own, and the curves.
void AddRecordOfEveryForm(TestDocumentModel& model) {
    GPlane* plane = model.BasePlane();
    auto* group = Add(*plane, std::make_unique<GGroup>("G"));
    Add(*group, std::make_unique<GLine>(P(1, 2), P(10, 2), "L"));
    Add(*group, std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 5, 0.25, 2.0), "A"));
    Add(*plane, std::make_unique<GPoint>(P(3, 4), "T"));
    const std::vector<GeoSeg> chain{GeoSegMakeLine(P(0, 0), P(5, 0)), GeoSegMakeLine(P(5, 0), P(5, 5))};
    Add(*plane, std::make_unique<GPath>(chain, "H"));
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeRectangle(P(0, 0), P(50, 30)));
    region.segments.push_back(GeoSegReversed(GeoSegMakeCircleXY(25, 15, 5)));
    Add(*plane, std::make_unique<GArea>(region, "R"));
    Add(*model.LiveRoot(), std::make_unique<GPlane>(GeoAxesFromXY(P(7, 8), gUnitX, gUnitY), "N"));
    AddCurvesAndPointList(*plane);
}

} // namespace

// A document written as version 1 holds the compact rows of version 1 in every record, so that
// the reader of that version (which the "#FILEVERSION 1" line selects) gets the model back. The
// writers used to ask the version of the read in progress instead: under a version-1 header they
// put the labelled records of the current version, which a version-1 reader takes apart.
TEST(GDocumentVersion, AModelWrittenAsVersionOneHasVersionOneRecordsThroughout) {
    TestDocumentModel source;
    AddRecordOfEveryForm(source);
    const std::string text = WriteToText(source, 1);
    ASSERT_EQ(text.rfind("#FILEVERSION 1\n", 0), 0u) << text;
    // Every record of the model starts with the compact header row of version 1: keyword, id,
    // flags, layer, colour, fill, line style and name on the keyword's line.
    const std::regex compactRow(
        R"(#[A-Z]+ +[0-9A-F]+ [0-9]{3} [0-9]{3} [0-9A-F]{8} [0-9A-F]{8} [0-9A-F]{4} ".*)");
    std::istringstream lines(text.substr(text.find("#MODEL")));
    int records = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '#' || line == "#MODEL" || line == "#BEGIN" || line == "#END")
            continue;
        ++records;
        EXPECT_TRUE(std::regex_match(line, compactRow)) << line;
    }
    EXPECT_GE(records, 14) << text;

    TestDocumentModel read;
    const GDocumentRead result = ReadFromText(read, text);
    ASSERT_TRUE(result.IsComplete()) << result.problem;
    ExpectSameTree(*source.LiveRoot(), *read.LiveRoot());
    std::vector<TreeLine> expected;
    Describe(*source.LiveRoot(), 0, expected);
    for (const TreeLine& entry : expected) {
        SCOPED_TRACE(entry.name);
        const GObject* original = source.LiveRoot()->FindByName(entry.name);
        const GObject* back = read.LiveRoot()->FindByName(entry.name);
        ASSERT_NE(original, nullptr);
        ASSERT_NE(back, nullptr);
        if (original->HasContour()) {
            EXPECT_NEAR(back->GetContour().Length(), original->GetContour().Length(), 1e-6);
            EXPECT_VEC_NEAR(back->GetContour().StartPoint(), original->GetContour().StartPoint(), 1e-8);
        }
    }
    const auto* point = dynamic_cast<const GPoint*>(read.LiveRoot()->FindByName("T"));
    ASSERT_NE(point, nullptr);
    EXPECT_VEC_NEAR(point->GetPoint(), P(3, 4), 1e-9);
    const auto* plane = dynamic_cast<const GPlane*>(read.LiveRoot()->FindByName("N"));
    ASSERT_NE(plane, nullptr);
    EXPECT_VEC_NEAR(plane->Frame().origin, P(7, 8), 1e-9);
}

// A save made while a read of another version is in progress (a paste or an import that writes)
// writes the version it is asked for, byte for byte as outside every read.
TEST(GDocumentVersion, AWriteIsTheSameInsideAReadOfAnotherVersion) {
    TestDocumentModel model;
    AddRecordOfEveryForm(model);
    for (const int32_t version : {int32_t{1}, kCurrentFileVersion}) {
        SCOPED_TRACE(version);
        const std::string outside = WriteToText(model, version);
        for (const int32_t readVersion : {int32_t{1}, kCurrentFileVersion}) {
            SCOPED_TRACE(readVersion);
            const FileVersionScope read(readVersion);
            EXPECT_EQ(WriteToText(model, version), outside);
        }
    }
}

// Records that neither the object model nor the container knows are passed over token by token,
// and the read says which kinds and how many, so the user learns that the model lacks them. They
// used to vanish without a word, the read reporting a complete document.
TEST(GDocument, UnknownRecordsAreReportedByKindAndCount) {
    const std::string text = DocumentWith(
        Record("#STEPBORE", "2001", "b1", "dia 5") + Record("#LINE", "2002", "kept", "x1 0 x2 1") +
        Record("#STEPBORE", "2003", "b2", "dia 6") + Record("#ZAHNRAD", "2004", "z", "teeth 12") +
        Record("#STEPBORE", "2005", "b3", "dia 7"));
    for (const bool import : {false, true}) {
        SCOPED_TRACE(import ? "import" : "document");
        TestDocumentModel model;
        GList target("target");
        TestTextStream stream(text);
        const GDocumentRead result = import ? GImportStream(model, stream.get(), target, "f")
                                            : GReadDocument(model, stream.get(), "f");
        ASSERT_TRUE(result.read);
        EXPECT_TRUE(result.problem.empty());
        EXPECT_FALSE(result.IsComplete()) << "records were left out";
        const std::vector<std::string> expected = {"3 records of unknown kind STEPBORE were skipped",
                                                   "1 record of unknown kind ZAHNRAD was skipped"};
        EXPECT_EQ(result.Problems(), expected);
        const GList* lines = import ? &target : static_cast<GList*>(model.BasePlane());
        ASSERT_EQ(lines->ChildCount(), 1);
        EXPECT_EQ(lines->FirstChild()->Name(), "kept");
    }
}
