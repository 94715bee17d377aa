// Documents of the CNC container as the program makes it: a drawing with every machining set,
// tab, lead, start point and the origin is written, read into a fresh container and written
// again to the same text, with each object back in its place; a milling set keeps its contours.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "model/GCNCOrigin.h"
#include "model/GDocument.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "tests/support/RecordText.h"
#include "tests/support/TestTextStream.h"

namespace {

template <class T> T* Append(GList& list, std::unique_ptr<T> object) {
    T* raw = object.get();
    object->NewId(false);
    list.InsertOwnedAfter(std::move(object));
    return raw;
}

GLine* Contour(GList& list, GeoVec3 from, GeoVec3 to, const char* name) {
    return Append(list, std::make_unique<GLine>(from, to, name));
}

std::string Written(GCNCKernova& model) {
    TestTextStream stream;
    EXPECT_TRUE(model.WriteDocument(stream.get()).IsComplete());
    return stream.Contents();
}

GDocumentRead ReadInto(GCNCKernova& model, const std::string& text) {
    TestTextStream stream(text);
    return model.ReadDocument(stream.get(), "sets.riro");
}

// The text with every object id replaced by its rank among the ids of the text's headers (a
// read renews every id, in tree order, so two writes of the same tree differ there) and the
// names of start points left out (each read gives them fresh default names).
std::string Comparable(const std::string& written) {
    const std::string text = std::regex_replace(
        written, std::regex("(#CNCBEGIN *\n        ID [0-9A-F]+\n      name )\"[^\"]*\""), "$1\"\"");
    std::map<std::string, std::string> ranks;
    const std::regex header("\n        ID ([0-9A-F]+)\n");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), header); it != std::sregex_iterator(); ++it)
        ranks.emplace((*it)[1].str(), "id" + std::to_string(ranks.size()));
    std::string ranked;
    const std::regex word("[0-9A-F]{4,}");
    size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        const auto found = ranks.find(it->str());
        const bool wholeWord =
            (it->position() == 0 || std::isspace(static_cast<unsigned char>(text[it->position() - 1]))) &&
            (it->position() + it->length() == static_cast<long>(text.size()) ||
             std::isspace(static_cast<unsigned char>(text[it->position() + it->length()])));
        if (found == ranks.end() || !wholeWord)
            continue;
        ranked += text.substr(last, it->position() - last) + found->second;
        last = it->position() + it->length();
    }
    return ranked + text.substr(last);
}

// The tree below the default plane, one line per object: depth, class and the name as written
// (a link names its target). A start point
// takes a fresh default name whenever it is read, so its name is left out.
void Describe(const GObject& list, int depth, std::vector<std::string>& out) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        const std::string name = dynamic_cast<GCNCBegin*>(child) ? "" : child->GetName();
        out.push_back(std::string(static_cast<size_t>(depth), ' ') + typeid(*child).name() + " " + name);
        Describe(*child, depth + 1, out);
    }
}

std::vector<std::string> Tree(const GCNCKernova& model) {
    std::vector<std::string> tree;
    Describe(*model.BasePlane(), 0, tree);
    return tree;
}

// A drawing with one of every machining set, each over contours of its own, with the tabs,
// leads and start points that belong to them, and the machining origin.
struct MachiningDrawing {
    GCNCKernova model;
    GCNCMill* mill = nullptr;

    MachiningDrawing() {
        GPlane& plane = *model.BasePlane();
        Append(plane, std::make_unique<GCNCOrigin>(GeoVec3{-5, -5, 0}, "G54", "Nullpunkt"));
        GPoint* hole = Append(plane, std::make_unique<GPoint>(GeoVec3{30, 30, 0}, "Loch"));

        mill = Append(plane, std::make_unique<GCNCMill>("Tasche"));
        CNCMachiningParams& p = mill->params;
        p.roughTool.name = "Schaftfraeser 6";
        p.roughTool.dia = 6.0;
        p.roughTool.feedxy = 800.0;
        p.finishToolOn = true;
        p.finishTool.name = "Schlichter 4";
        p.finishTool.dia = 4.0;
        p.pathType = CNCPathOutside;
        p.entryMode = 2;
        p.diameter = 3.0;
        p.rough.depth = 6.0;
        p.rough.stepz = 2.0;
        p.finishOn = true;
        p.finish.stepz = 6.0;
        Contour(*mill, {0, 0, 0}, {40, 0, 0}, "Unterkante");
        Contour(*mill, {40, 0, 0}, {40, 20, 0}, "Seitenkante");
        Append(*mill, std::make_unique<GCNCMillTab>(GeoVec3{20, 0, 0}, gUnitX, "Haltesteg A"));
        auto* tabs = Append(*mill, std::make_unique<GCNCMillMTab>("Stege"));
        Append(*tabs, std::make_unique<GCNCMillTab>(GeoVec3{40, 10, 0}, gUnitY, "Haltesteg B"));
        Append(*mill, std::make_unique<GCNCMillLead>(GeoVec3{0, 0, 0}, "Anfahrt"));
        Append(*mill, std::make_unique<GCNCBegin>(GeoVec3{40, 20, 0}, "Start"));

        auto* bore = Append(plane, std::make_unique<GCNCBore>("Bohrung"));
        Append(*bore, std::make_unique<GLink>(hole->GetId()));

        auto* carve = Append(plane, std::make_unique<GCNCCarve>("Gravur"));
        Contour(*carve, {0, 50, 0}, {30, 50, 0}, "Schrift");

        auto* drag = Append(plane, std::make_unique<GCNCDrag>("Messer"));
        Contour(*drag, {0, 70, 0}, {30, 70, 0}, "Schnitt");
        Append(*drag, std::make_unique<GCNCDragTab>(GeoVec3{15, 70, 0}, gUnitX, "Haltesteg"));

        auto* beam = Append(plane, std::make_unique<GCNCBeam>("Laser"));
        Contour(*beam, {0, 90, 0}, {30, 90, 0}, "Brennkante");
        Append(*beam, std::make_unique<GCNCBeamLead>("Einstich"));
        Append(*beam, std::make_unique<GCNCBeamTab>(GeoVec3{10, 90, 0}, gUnitX, "Bruecke"));
        auto* bridges = Append(*beam, std::make_unique<GCNCBeamMTab>("Bruecken"));
        Append(*bridges, std::make_unique<GCNCBeamTab>(GeoVec3{20, 90, 0}, gUnitX, "Bruecke2"));
    }
};

} // namespace

// Every record keyword the CNC writers write has its reader: the drawing read back is the same
// tree, writes the same text again (ids aside) and every record ends its last line. The milling
// set used to be dropped on reading ("#CNCSET" had no reader) with its contours left loose in
// the plane, and the read reported no problem.
TEST(GCNCDocument, EveryMachiningRecordReadsBackInItsPlace) {
    MachiningDrawing drawing;
    // Regenerated as a model read is, so that tabs and leads stand where regeneration puts them.
    drawing.model.InvalidateAll();
    const std::string first = Written(drawing.model);
    for (const char* keyword : {"#CNCORIGIN", "#CNCSET", "#CNCBORE", "#CNCCARVE", "#CNCDRAG", "#CNCBEAM",
                                "#CNCMILLTAB", "#CNCMMILLTAB", "#CNCDRAGTAB", "#CNCBEAMTAB", "#CNCMBEAMTAB",
                                "#CNCMILLLEAD", "#CNCBEAMLEAD", "#CNCBEGIN", "#LINK", "#POINT"})
        EXPECT_TRUE(std::regex_search(first, std::regex(std::string("\n") + keyword + "[ \n]"))) << keyword;
    for (size_t offset : KeywordsInsideLines(first))
        ADD_FAILURE() << "a record's last line runs on into: " << LineAround(first, offset);

    GCNCKernova read;
    const GDocumentRead result = ReadInto(read, first);
    ASSERT_TRUE(result.IsComplete()) << result.Message();
    EXPECT_EQ(Tree(read), Tree(drawing.model));
    EXPECT_EQ(Comparable(Written(read)), Comparable(first));

    auto* mill = dynamic_cast<GCNCMill*>(read.BasePlane()->FindByName("Tasche"));
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->params.roughTool.name, "Schaftfraeser 6");
    EXPECT_DOUBLE_EQ(mill->params.roughTool.dia, 6.0);
    EXPECT_EQ(mill->params.finishTool.name, "Schlichter 4");
    EXPECT_EQ(mill->params.pathType, CNCPathOutside);
    EXPECT_EQ(mill->params.entryMode, 2);
    EXPECT_DOUBLE_EQ(mill->params.rough.depth, 6.0);
    EXPECT_TRUE(mill->params.finishOn);
    // The bore's link follows the point it names through the renewal of the ids.
    auto* bore = dynamic_cast<GCNCBore*>(read.BasePlane()->FindByName("Bohrung"));
    ASSERT_NE(bore, nullptr);
    auto* link = dynamic_cast<GLink*>(bore->FirstChild());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->TargetId(), read.BasePlane()->FindByName("Loch")->GetId());
}

// The smallest drawing that lost its milling operation: one set over two lines. It reads back
// as the set with its two contours, not as two loose lines.
TEST(GCNCDocument, AMillingSetOverTwoLinesKeepsItsContours) {
    GCNCKernova source;
    auto* set = Append(*source.BasePlane(), std::make_unique<GCNCMill>("Kontur"));
    Contour(*set, {0, 0, 0}, {10, 0, 0}, "A");
    Contour(*set, {10, 0, 0}, {10, 5, 0}, "B");

    GCNCKernova read;
    const GDocumentRead result = ReadInto(read, Written(source));
    ASSERT_TRUE(result.IsComplete()) << result.Message();
    GPlane* plane = read.BasePlane();
    ASSERT_EQ(plane->ChildCount(), 1);
    auto* readSet = dynamic_cast<GCNCMill*>(plane->FirstChild());
    ASSERT_NE(readSet, nullptr);
    EXPECT_EQ(readSet->Name(), "Kontur");
    ASSERT_EQ(readSet->ChildCount(), 2);
    auto* first = dynamic_cast<GLine*>(readSet->FirstChild());
    auto* second = dynamic_cast<GLine*>(readSet->LastChild());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->EndPoint(), (GeoVec3{10, 0, 0}));
    EXPECT_EQ(second->EndPoint(), (GeoVec3{10, 5, 0}));
}

// A milling set that only processes edges is saved with the diameter of the tool that machined
// before it and reopens as it was saved: the edge tool in use, no roughing tool, that diameter
// kept, and the same text written again. A set with a roughing tool keeps it.
TEST(GCNCDocument, AnEdgeOnlyMillingSetReopensWithoutARoughingTool) {
    GCNCKernova source;
    auto* edge = Append(*source.BasePlane(), std::make_unique<GCNCMill>("Fase"));
    CNCMachiningParams& p = edge->params;
    p.roughToolOn = false;
    p.roughTool.dia = 6.0;
    p.edgeToolOn = true;
    p.edgeTool.name = "Fasenfraeser 90";
    p.edgeTool.dia = 8.0;
    p.edgeType = 1;
    Contour(*edge, {0, 0, 0}, {10, 0, 0}, "Kante");
    auto* rough = Append(*source.BasePlane(), std::make_unique<GCNCMill>("Schruppen"));
    rough->params.edgeToolOn = true;
    rough->params.edgeTool.dia = 8.0;
    Contour(*rough, {0, 10, 0}, {10, 10, 0}, "Kante");
    const std::string saved = Written(source);

    GCNCKernova read;
    const GDocumentRead result = ReadInto(read, saved);
    ASSERT_TRUE(result.IsComplete()) << result.Message();
    auto* edgeBack = dynamic_cast<GCNCMill*>(read.BasePlane()->FindByName("Fase"));
    auto* roughBack = dynamic_cast<GCNCMill*>(read.BasePlane()->FindByName("Schruppen"));
    ASSERT_NE(edgeBack, nullptr);
    ASSERT_NE(roughBack, nullptr);
    EXPECT_FALSE(edgeBack->params.roughToolOn);
    EXPECT_TRUE(edgeBack->params.edgeToolOn);
    EXPECT_EQ(edgeBack->params.edgeTool.name, "Fasenfraeser 90");
    EXPECT_DOUBLE_EQ(edgeBack->params.roughTool.dia, 6.0);
    EXPECT_TRUE(roughBack->params.roughToolOn);
    EXPECT_TRUE(roughBack->params.edgeToolOn);
    EXPECT_EQ(Comparable(Written(read)), Comparable(saved));
}
