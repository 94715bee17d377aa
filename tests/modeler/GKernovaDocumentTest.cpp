// The model container's documents: a document written from one container and read into a
// fresh one gives the same tree, names, pens, layers and print view; the same drawing imported
// twice takes fresh ids the second time, with its links following.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GObjectRecord.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRecordKeywords.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/TestTextStream.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

template <class T> T* Append(GList& list, std::unique_ptr<T> object) {
    T* raw = object.get();
    object->NewId(false);
    list.InsertOwnedAfter(std::move(object));
    return raw;
}

// One object of a tree as the comparison sees it.
struct TreeEntry {
    int depth = 0;
    std::string kind;
    std::string name;
    uint32_t colour = 0;
    int layer = 0;
    double length = 0.0;
};

void Describe(const GObject& list, int depth, std::vector<TreeEntry>& out) {
    for (GObject* child = list.SearchFirstChild(); child; child = child->Next()) {
        const double length = child->HasContour() ? child->GetContour().Length() : 0.0;
        out.push_back({depth, typeid(*child).name(), child->Name(), child->Pen().colour.Value(),
                       child->Layer(), length});
        Describe(*child, depth + 1, out);
    }
}

std::vector<TreeEntry> Tree(const GKernova& model) {
    std::vector<TreeEntry> tree;
    Describe(*model.LiveRoot(), 0, tree);
    return tree;
}

std::string Written(GKernova& model) {
    TestTextStream stream;
    EXPECT_TRUE(model.WriteDocument(stream.get()).IsComplete());
    return stream.Contents();
}

// A drawing of every kind of object the document holds, with names of the user's own (the
// container renames objects read that carry a default name), a pen, a layer and a link.
struct Drawing {
    GKernova model;
    GLine* edge = nullptr;

    Drawing() {
        GPlane* plane = model.BasePlane();
        auto* group = Append(*plane, std::make_unique<GGroup>("Halter"));
        edge = Append(*group, std::make_unique<GLine>(P(0, 0), P(40, 0), "Kante"));
        GPen pen;
        pen.SetFromPacked(0x3366CC01, 3);
        edge->SetPen(pen);
        edge->StoreLayer(2);
        Append(*group, std::make_unique<GArc>(GeoSegMakeArcXY(40, 10, 10, -M_PI / 2, 0.0), "Rundung"));
        Append(*plane, std::make_unique<GPoint>(P(7, 8), "Mitte"));
        const std::vector<GeoSeg> chain{GeoSegMakeLine(P(0, 0), P(5, 0)), GeoSegMakeLine(P(5, 0), P(5, 5))};
        Append(*plane, std::make_unique<GPath>(chain, "Nut"));
        GeoBer region(gUnitZ);
        region.segments.push_back(GeoSegMakeRectangle(P(0, 0), P(50, 30)));
        region.segments.push_back(GeoSegReversed(GeoSegMakeCircleXY(25, 15, 5)));
        Append(*plane, std::make_unique<GArea>(region, "Platte"));
        Append(*plane, std::make_unique<GLink>(edge->GetId()));
        auto* second = Append(*model.LiveRoot(), std::make_unique<GPlane>(GeoAxes{}, "Seite"));
        Append(*second, std::make_unique<GLine>(P(1, 1), P(2, 3), "Steg"));

        LayerTable& layers = model.Layers();
        layers.entries[2].name = "Kontur";
        layers.entries[2].colour = GColour::FromPacked(0xFF000001);
        layers.entries[2].width = 3;
        layers.activeLayer = 2;
        PrintView& print = model.Print();
        print.xmin = -10.0f;
        print.xmax = 250.5f;
        print.ymin = -4.0f;
        print.ymax = 180.25f;
        print.scale = 2.5;
        print.trueScale = 1;
        print.pwidth = 4200;
        print.pheight = 2970;
        print.frame = GeoAxesFromXY(P(3, 4), gUnitY, GeoVec3{-1, 0, 0});
    }
};

GLink* FirstLink(const GObject& list) {
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        if (auto* link = dynamic_cast<GLink*>(child))
            return link;
    return nullptr;
}

} // namespace

TEST(GKernovaDocument, WrittenAndReadIntoAFreshContainerGivesTheSameModel) {
    Drawing source;
    const std::string text = Written(source.model);
    EXPECT_TRUE(source.model.IsUnmodified());

    GKernova read;
    read.BeginChange();
    read.AddObject(NewPoint("wird ersetzt"));
    TestTextStream stream(text);
    const GDocumentRead result = read.ReadDocument(stream.get(), "Zeichnung");
    ASSERT_TRUE(result.IsComplete()) << result.problem;

    const std::vector<TreeEntry> expected = Tree(source.model);
    const std::vector<TreeEntry> actual = Tree(read);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].depth, expected[i].depth);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        // A link is written under its derived name ("->" and the target's name).
        if (expected[i].name.rfind("->", 0) != 0) {
            EXPECT_EQ(actual[i].name, expected[i].name);
        }
        EXPECT_EQ(actual[i].colour, expected[i].colour);
        EXPECT_EQ(actual[i].layer, expected[i].layer);
        EXPECT_NEAR(actual[i].length, expected[i].length, 1e-9);
    }
    EXPECT_EQ(read.LiveRoot()->FindByName("wird ersetzt"), nullptr);
    EXPECT_EQ(read.UndoStore().Name(), "Zeichnung");
    EXPECT_TRUE(read.IsUnmodified());
    EXPECT_EQ(read.UndoCount(), 0u); // no step leads back to the model that was replaced
    EXPECT_EQ(read.ActivePlane(), read.BasePlane());
    ASSERT_NE(read.BasePlane(), nullptr);
    EXPECT_EQ(read.BasePlane()->GetId(), kBasePlaneId);

    // The link follows its target, whose id was renewed.
    auto* edge = dynamic_cast<GLine*>(read.LiveRoot()->FindByName("Kante"));
    ASSERT_NE(edge, nullptr);
    EXPECT_NE(edge->GetId(), source.edge->GetId());
    GLink* link = FirstLink(*read.BasePlane());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->TargetId(), edge->GetId());
    EXPECT_EQ(edge->Pen().LineType(), 3);

    const LayerTable& layers = read.Layers();
    EXPECT_EQ(layers.entries[2].name, "Kontur");
    EXPECT_EQ(layers.entries[2].colour.Value(), 0xFF000001u);
    EXPECT_EQ(layers.entries[2].width, 3);
    EXPECT_EQ(layers.activeLayer, 2);

    const PrintView& print = read.Print();
    EXPECT_FLOAT_EQ(print.xmin, -10.0f);
    EXPECT_FLOAT_EQ(print.xmax, 250.5f);
    EXPECT_FLOAT_EQ(print.ymin, -4.0f);
    EXPECT_FLOAT_EQ(print.ymax, 180.25f);
    EXPECT_DOUBLE_EQ(print.scale, 2.5);
    EXPECT_EQ(print.trueScale, 1);
    EXPECT_EQ(print.pwidth, 4200);
    EXPECT_EQ(print.pheight, 2970);
    EXPECT_NEAR(print.frame.origin.x, 3.0, 1e-9);
    EXPECT_NEAR(print.frame.xAxis.y, 1.0, 1e-9);
    EXPECT_NEAR(print.frame.yAxis.x, -1.0, 1e-9);
    EXPECT_EQ(link->Name(), "->Kante");
}

// Reading never renames an object whose name is unique in its document; while renaming is on,
// an object read with a default name that the document holds already is renumbered. A document
// read used to renumber every default name, so that names changed at every open.
TEST(GKernovaDocument, DefaultNamesTakenAlreadyAreRenumberedOnlyWhileRenamingIsOn) {
    GKernova source;
    const std::string lineName = std::string(gTextNameLine.Text()) + "999999";
    Append(*source.BasePlane(), std::make_unique<GLine>(P(0, 0), P(1, 0), lineName));
    Append(*source.BasePlane(), std::make_unique<GLine>(P(0, 0), P(0, 1), "Eigene"));
    const std::string text = Written(source);

    GKernova read;
    TestTextStream stream(text);
    ASSERT_TRUE(read.ReadDocument(stream.get(), "a").IsComplete());
    EXPECT_TRUE(read.RenameOnRead()); // reading resets the container, which renames
    EXPECT_NE(read.LiveRoot()->FindByName("Eigene"), nullptr);
    EXPECT_NE(read.LiveRoot()->FindByName(lineName), nullptr) << "unique in its document";

    // Inserted into the document that holds it, the name is taken.
    GList renamedTarget("Ziel");
    TestTextStream inserted(text);
    ASSERT_TRUE(read.ImportStream(inserted.get(), renamedTarget).IsComplete());
    const GObject* renamed = renamedTarget.FirstChild();
    ASSERT_NE(renamed, nullptr);
    EXPECT_NE(renamed->Name(), lineName);
    EXPECT_EQ(renamed->Name().rfind(gTextNameLine.Text(), 0), 0u) << renamed->Name();
    ASSERT_NE(renamed->Next(), nullptr);
    EXPECT_EQ(renamed->Next()->Name(), "Eigene") << "a name of the user's own stays";

    GList target("Ziel");
    read.SetRenameOnRead(false);
    TestTextStream again(text);
    ASSERT_TRUE(read.ImportStream(again.get(), target).IsComplete());
    ASSERT_NE(target.FirstChild(), nullptr);
    EXPECT_EQ(target.FirstChild()->Name(), lineName);
}

TEST(GKernovaDocument, ImportingTheSameDrawingTwiceRenewsTheIdsOfTheSecondCopy) {
    Drawing drawing;
    const std::string text = Written(drawing.model);

    GKernova model;
    model.SetRenameOnRead(false);
    auto* first = Append(*model.BasePlane(), std::make_unique<GGroup>("Erste"));
    auto* second = Append(*model.BasePlane(), std::make_unique<GGroup>("Zweite"));
    for (GGroup* target : {first, second}) {
        TestTextStream stream(text);
        const GDocumentRead result = model.ImportStream(stream.get(), *target);
        ASSERT_TRUE(result.IsComplete()) << result.problem;
    }
    // The children of the drawing's first plane, in both copies.
    const std::vector<std::string> names{"Halter", "Mitte", "Nut", "Platte", "->Kante"};
    for (GGroup* copy : {first, second}) {
        SCOPED_TRACE(copy->Name());
        ASSERT_EQ(copy->ChildCount(), static_cast<int>(names.size()));
        int i = 0;
        for (GObject* child = copy->FirstChild(); child; child = child->Next(), ++i)
            EXPECT_EQ(child->Name(), names[static_cast<size_t>(i)]);
    }
    // Every object of the model has its own id, and each copy's link names its own edge.
    std::vector<uint64_t> ids;
    std::vector<GObject*> pending{model.LiveRoot()};
    while (!pending.empty()) {
        GObject* object = pending.back();
        pending.pop_back();
        ids.push_back(object->GetId());
        for (GObject* child = object->SearchFirstChild(); child; child = child->Next())
            pending.push_back(child);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (GGroup* copy : {first, second}) {
        SCOPED_TRACE(copy->Name());
        GLink* link = FirstLink(*copy);
        ASSERT_NE(link, nullptr);
        GObject* target = model.FindObjectById(link->TargetId());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Parent()->Parent(), copy);
        EXPECT_EQ(target->Name(), "Kante");
    }
    EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion);
}

// A stream that could not be opened reads nothing: the drawing stays as it was (it used to be
// emptied, which threw away the user's drawing for a file that could not even be opened).
TEST(GKernovaDocument, NullStreamsWriteNothingAndReadNothing) {
    Drawing drawing;
    EXPECT_FALSE(drawing.model.WriteDocument(nullptr).IsComplete());
    const std::vector<TreeEntry> before = Tree(drawing.model);
    const GDocumentRead result = drawing.model.ReadDocument(nullptr, "leer");
    EXPECT_FALSE(result.read);
    EXPECT_FALSE(result.problem.empty());
    EXPECT_EQ(Tree(drawing.model).size(), before.size());
    EXPECT_EQ(drawing.model.LiveRoot()->ChildCount(), 2);
    GList target("Ziel");
    EXPECT_FALSE(drawing.model.ImportStream(nullptr, target).read);
}

namespace {

// A container in the way of the CNC one: a material line around the document and records of
// its own.
class MaterialKernova : public GKernova {
public:
    std::string material = "- ? -";
    int recordsMade = 0;

    GFileWrite WriteDocument(std::FILE* stream) override {
        if (stream)
            GWriteMaterialLine(stream, material);
        return GKernova::WriteDocument(stream);
    }
    GDocumentRead ReadDocument(std::FILE* stream, std::string_view name) override {
        if (stream)
            if (std::optional<std::string> read = GReadMaterialLine(stream))
                material = *read;
        return GKernova::ReadDocument(stream, name);
    }
    using GKernova::CreateObjectForKeyword;
    std::unique_ptr<GObject> CreateObjectForKeyword(std::FILE* stream, std::string_view keyword) override {
        if (keyword != "#CNCPOINT")
            return nullptr;
        ++recordsMade;
        auto point = std::make_unique<GPoint>(P(0, 0), "");
        point->ReadRecord(stream, this);
        return point;
    }
};

} // namespace

TEST(GKernovaDocument, ADerivedContainerAddsItsMaterialLineAndItsOwnRecords) {
    MaterialKernova source;
    source.material = "Aluminium \"hart\"";
    Append(*source.BasePlane(), std::make_unique<GLine>(P(0, 0), P(3, 4), "Kante"));
    const std::string text = Written(source);
    EXPECT_EQ(text.rfind("#MATERIAL \"Aluminium \\\"hart\\\"\"\n#FILEVERSION 2\n", 0), 0u) << text;

    // A record only the derived container knows, in the default plane's block.
    std::string withRecord = text;
    const std::string marker = "#LINE";
    const size_t at = withRecord.find(marker);
    ASSERT_NE(at, std::string::npos);
    withRecord.insert(at, "#CNCPOINT\n        ID 9999\n      name \"Park\"\n# \tpx 1 py 2 pz 0\n");

    MaterialKernova read;
    TestTextStream stream(withRecord);
    ASSERT_TRUE(read.ReadDocument(stream.get(), "m").IsComplete());
    EXPECT_EQ(read.material, "Aluminium \"hart\"");
    EXPECT_EQ(read.recordsMade, 1);
    EXPECT_NE(read.LiveRoot()->FindByName("Park"), nullptr);
    EXPECT_NE(read.LiveRoot()->FindByName("Kante"), nullptr);
}

// Texts that are no document, and a document whose blocks nest deeper than the reader goes, fail
// with a message that names the file and the line; the drawing that was open stays as it was,
// with its objects, layers, print view and undo steps (before, an empty or a binary file read as
// an empty drawing in place of the user's, and a block nested 300 deep was flattened into the
// model).
TEST(GKernovaDocument, TextsThatCannotStandForADocumentFailAndLeaveTheDrawingAsItWas) {
    std::string binary = "\x7F"
                         "ELF\x02\x01\x01";
    binary += std::string("\0\0\0#\0\xFF\xFE\x89PNG\r\n\x1A\n#BEGIN\0\x01", 21);
    std::string nested = "#FILEVERSION 2\n#MODEL\n\n#BEGIN\n";
    for (int depth = 0; depth < 300; ++depth)
        nested += "#GROUP\n        ID " + std::to_string(30000 + depth) + "\n# rigid 0\n#BEGIN\n";
    for (int depth = 0; depth < 300; ++depth)
        nested += "#END\n";
    nested += "#END\n";
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
        int32_t line;
    } cases[] = {
        {"an empty file", "", std::string(kNotADocument), 1},
        {"a binary file", binary, std::string(kNotADocument), 1},
        // A document cut before its model block: the problem is where the text ends.
        {"a text without a model block", "#FILEVERSION 2\n#LAYER\n\tactive 0\n",
         std::string(kEndsBeforeModel), 4},
        // Line 4 opens the first group; its block is the 200th, so the 201st opens on line
        // 4 + 4 * 200.
        {"a block nested 300 deep", nested, "blocks are nested too deeply", 4 + 4 * kRecordMaxNesting},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Drawing drawing;
        drawing.model.SetModelName("mine");
        drawing.model.BeginChange();
        Append(*drawing.model.BasePlane(), std::make_unique<GLine>(P(9, 9), P(10, 10), "Neu"));
        const std::vector<TreeEntry> before = Tree(drawing.model);
        const uint32_t undoBefore = drawing.model.UndoCount();
        const std::string textBefore = Written(drawing.model);

        TestTextStream stream(row.text);
        const GDocumentRead result = drawing.model.ReadDocument(stream.get(), "Teil.riro");
        EXPECT_FALSE(result.read);
        EXPECT_EQ(result.problem, row.problem);
        EXPECT_EQ(result.file, "Teil.riro");
        EXPECT_EQ(result.line, row.line);
        EXPECT_EQ(result.Message(), "Teil.riro, line " + std::to_string(row.line) + ": " + row.problem);

        const std::vector<TreeEntry> after = Tree(drawing.model);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].kind, before[i].kind);
            EXPECT_EQ(after[i].name, before[i].name);
        }
        EXPECT_EQ(drawing.model.UndoCount(), undoBefore);
        EXPECT_EQ(Written(drawing.model), textBefore) << "layers, print view and objects as they were";
        EXPECT_EQ(GRecordFileVersion(), kCurrentFileVersion);
        EXPECT_EQ(GRecordCurrentReadContext(), nullptr) << "no read is left installed";

        // Inserting such a text into a list fails alike and leaves the list as it was.
        GList target("Ziel");
        target.InsertOwnedAfter(std::make_unique<GLine>(P(0, 0), P(1, 0), "da"));
        TestTextStream again(row.text);
        const GDocumentRead imported = drawing.model.ImportStream(again.get(), target, "Teil.riro");
        EXPECT_FALSE(imported.read);
        EXPECT_EQ(imported.Message(), result.Message());
        ASSERT_EQ(target.ChildCount(), 1);
        EXPECT_EQ(target.FirstChild()->Name(), "da");
    }
}

// A new drawing's print window is empty (1e8 in all four fields, the marker of every empty box),
// not the point (0, 0), and is written so.
TEST(GKernovaDocument, ANewDrawingHasAnEmptyPrintWindow) {
    GKernova model;
    const PrintView& print = model.Print();
    for (float value : {print.xmin, print.xmax, print.ymin, print.ymax})
        EXPECT_EQ(value, 1e8f);
    const std::string text = Written(model);
    EXPECT_NE(
        text.find(
            "\t  xmin 100000000.000\t xmax 100000000.000\n\t  ymin 100000000.000\t ymax 100000000.000\n"),
        std::string::npos)
        << text;
    GKernova read;
    read.Print().xmin = 5.0f;
    TestTextStream stream(text);
    ASSERT_TRUE(read.ReadDocument(stream.get(), "neu").IsComplete());
    EXPECT_EQ(read.Print().xmin, 1e8f);
}
