// The HPGL, SVG and point-list files through the main frame's File menu: each import asks with
// its own filter and makes a new drawing of the file; each export writes the whole model where
// the save dialog points, and the matching import reads it back.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "app/AppTexts.h"
#include "app/document/SvgImportChoice.h"
#include "app/frame/CommandRouter.h"
#include "exchange/SvgReader.h"
#include "kernel/GeoSegApproximate.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "model/GSpline.h"
#include "tests/app/frame/FrameFixture.h"

namespace {

void CollectVertices(GObject* list, std::vector<GeoVec3>& vertices) {
    for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
        if (auto* point = dynamic_cast<GPoint*>(child)) {
            vertices.push_back(point->GetPoint());
        } else if (auto* polyline = dynamic_cast<GPolyline*>(child)) {
            for (int i = 0; i < polyline->PointCount(); ++i)
                vertices.push_back(polyline->GetPoint(i));
        } else if (auto* segment = dynamic_cast<GSegment*>(child)) {
            vertices.push_back(segment->StartPoint());
            vertices.push_back(segment->EndPoint());
        }
        CollectVertices(child, vertices);
    }
}

using VertexSet = std::set<std::pair<long long, long long>>;

// The distinct points on a grid of 1e-4 mm, times `factor`; with `fromCorner` measured from the
// lowest x and y, for a writer that places the drawing anew.
VertexSet Grid(const std::vector<GeoVec3>& points, double factor = 1.0, bool fromCorner = false) {
    double x0 = 0.0;
    double y0 = 0.0;
    if (fromCorner && !points.empty()) {
        x0 = std::min_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
        y0 = std::min_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    }
    VertexSet grid;
    for (const GeoVec3& p : points)
        grid.emplace(std::llround((p.x - x0) * factor * 1e4), std::llround((p.y - y0) * factor * 1e4));
    return grid;
}

std::vector<GeoVec3> Vertices(GObject* list) {
    std::vector<GeoVec3> vertices;
    CollectVertices(list, vertices);
    return vertices;
}

// The first object of the name below the list, depth first.
GObject* ObjectNamed(GObject* list, const std::string& name) {
    for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
        if (child->GetName() == name)
            return child;
        if (GObject* found = ObjectNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

TEST_F(FrameTest, EachImportAsksForItsOwnFilesAndMakesADrawingOfTheFile) {
    struct Case {
        CommandId id;
        const char* suffix;
        const char* patterns;
        const char* name;
        const char* text;
        std::vector<GeoVec3> vertices;
    };
    const Case cases[] = {
        // 40 plotter units to the millimetre.
        {CommandId::ImportHpgl,
         "plt",
         "*.plt;*.hgl;*.hpgl",
         "plot.plt",
         "IN;SP1;PU0,0;PD4000,0,4000,2000;PU;",
         {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}},
        // 72 user units make an inch at the initial 72 dots per inch; SVG's y points down.
        {CommandId::ImportSvg,
         "svg",
         "*.svg",
         "shape.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><polyline points=\"0,0 72,0 72,-36\"/></svg>",
         {{0, 0, 0}, {25.4, 0, 0}, {25.4, 12.7, 0}}},
        {CommandId::ImportPoints,
         "txt",
         "*.txt;*.asc;*.dat",
         "holes.txt",
         "0 0\n10 0\n10 5\n",
         {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
    };
    MainFrame& main = StartFrame();
    // OK in the import dialogs (SVG, points) without a change: 72 dots per inch, a cloud.
    dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = File(row.name);
        std::ofstream(path, std::ios::binary) << row.text;
        files.asked.clear();
        files.answers = {path};
        const size_t before = main.Documents().size();
        ASSERT_TRUE(main.RunCommand(row.id));
        ASSERT_EQ(files.asked.size(), 1u);
        const FileDialogRequest& asked = files.asked[0];
        EXPECT_EQ(asked.defaultSuffix, row.suffix);
        EXPECT_NE(asked.filter.find(row.patterns), std::string::npos) << asked.filter;
        EXPECT_EQ(asked.filter.find("dxf"), std::string::npos) << asked.filter;
        EXPECT_TRUE(asked.proposedPath.empty());
        ASSERT_EQ(main.Documents().size(), before + 1);
        QuillmarDoc& document = *main.Documents().back();
        EXPECT_EQ(document.PathName(), path);
        EXPECT_FALSE(document.IsModified());
        GKernovaActivation active(document);
        GObject* group = ObjectNamed(document.LiveRoot(), row.name);
        ASSERT_NE(group, nullptr) << "the import is a group named after the file";
        EXPECT_EQ(Grid(Vertices(group)), Grid(row.vertices));
        EXPECT_TRUE(messages.shown.empty());
    }
}

// Two lines meeting at a corner, so that a lost or added vertex shows.
TEST_F(FrameTest, EachExportWritesAFileItsImportReadsBack) {
    struct Case {
        CommandId exportId;
        CommandId importId;
        const char* suffix;
        const char* name;
        double readScale;
        bool placedAnew;
    };
    // SVG is written in millimetres over the box of its strokes, a size the import dialog opens
    // with: it comes back at its size, placed anew.
    const Case cases[] = {
        {CommandId::ExportHpgl, CommandId::ImportHpgl, "plt", "part.plt", 1.0, false},
        {CommandId::ExportSvg, CommandId::ImportSvg, "svg", "part.svg", 1.0, true},
        {CommandId::ExportPoints, CommandId::ImportPoints, "txt", "part.txt", 1.0, false},
    };
    // The SVG unit the import confirms is kept while the program runs: it goes back afterwards.
    struct KeptSvgUnit {
        int unitIndex = gSvgUnitIndex;
        double dpi = gSvgDpi;
        double factor = gSvgUnitFactor;
        double importScale = gImportScale;
        ~KeptSvgUnit() {
            gSvgUnitIndex = unitIndex;
            gSvgDpi = dpi;
            gSvgUnitFactor = factor;
            gImportScale = importScale;
        }
    } keptSvgUnit;
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    document.SetTitle("part.riro");
    const std::string title = document.Title();
    {
        GKernovaActivation active(document);
        document.BeginChange();
        document.AddObject(std::make_unique<GLine>(GeoVec3{5, 5, 0}, GeoVec3{35.25, 5, 0}, "edge"));
        document.AddObject(std::make_unique<GLine>(GeoVec3{35.25, 5, 0}, GeoVec3{35.25, 25.125, 0}, "edge"));
    }
    std::vector<GeoVec3> drawn;
    {
        GKernovaActivation active(document);
        drawn = Vertices(document.LiveRoot());
    }
    const CommandServices services{messages, files, clipboard};
    dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        files.asked.clear();
        files.answers = {File(row.name)};
        ASSERT_TRUE(RunDocumentCommand(row.exportId, document, nullptr, &services));
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_EQ(files.asked[0].proposedPath, "part") << "the plain title without its extension";
        EXPECT_EQ(files.asked[0].defaultSuffix, row.suffix);
        EXPECT_EQ(document.Title(), title) << "the export leaves the drawing's title";
        EXPECT_TRUE(messages.shown.empty());

        files.answers = {File(row.name)};
        ASSERT_TRUE(main.RunCommand(row.importId));
        QuillmarDoc& read = *main.Documents().back();
        ASSERT_NE(&read, &document);
        GKernovaActivation active(read);
        GObject* group = ObjectNamed(read.LiveRoot(), row.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(Grid(Vertices(group), 1.0, row.placedAnew), Grid(drawn, row.readScale, row.placedAnew));

        // A folder that is not there: reported, and nothing is written.
        const std::string lost = File("missing") + "/" + row.name;
        files.answers = {lost};
        ASSERT_TRUE(RunDocumentCommand(row.exportId, document, nullptr, &services));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::ExportFailed));
        EXPECT_FALSE(std::ifstream(lost).good());
        messages.shown.clear();
    }
}

// A spline through a gentle wave, once with one point thrown 1e7 mm out (a lost decimal point):
// its lines and arcs within the arc tolerance would be far too many, so DXF writes it coarser,
// and the message after the export names it with the tolerance kept. The same wave without the
// throw is written as drawn, without a message.
TEST_F(FrameTest, AnExportWrittenCoarserNamesTheCurveAndTheToleranceKept) {
    struct Case {
        CommandId exportId;
        const char* file;
        bool thrown;
    };
    const Case cases[] = {
        {CommandId::ExportDxf, "wave.dxf", true},
        {CommandId::ExportDxf, "sane.dxf", false},
    };
    // An arc tolerance of 0.01 mm, whatever an earlier test left: within the options' default of
    // 0.1 mm the thrown wave still fits within the budget.
    struct KeptArcFitTolerance {
        double tolerance = gArcFitTolerance;
        ~KeptArcFitTolerance() { gArcFitTolerance = tolerance; }
    } keptArcFitTolerance;
    gArcFitTolerance = 0.01;
    MainFrame& main = StartFrame();
    const CommandServices services{messages, files, clipboard};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        QuillmarDoc& document = main.NewDocument();
        std::vector<GeoVec3> points;
        for (int i = 0; i < 30; ++i)
            points.push_back({static_cast<double>(i), std::sin(0.3 * i), 0.0});
        if (row.thrown)
            points[12].y = 1e7;
        {
            GKernovaActivation active(document);
            document.BeginChange();
            document.AddObject(std::make_unique<GSpline>(points, uint8_t{2}, "stray wave"));
            document.AddObject(std::make_unique<GLine>(GeoVec3{0, -5, 0}, GeoVec3{29, -5, 0}, "edge"));
        }
        const std::string path = File(row.file);
        files.answers = {path};
        messages.shown.clear();
        ASSERT_TRUE(RunDocumentCommand(row.exportId, document, nullptr, &services));
        EXPECT_TRUE(std::ifstream(path).good()) << "the file is written";
        if (!row.thrown) {
            EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::ExportNotes));
        const std::string& text = messages.shown[0].text;
        const std::string heading = std::string(AppText(AppStringId::ExportNotes)) + path + ":\n";
        EXPECT_EQ(text.rfind(heading, 0), 0u) << text;
        EXPECT_EQ(text.find("\"edge\""), std::string::npos) << text;
        const std::string named = "\"stray wave\" (";
        const std::string::size_type at = text.find(named);
        ASSERT_NE(at, std::string::npos) << text;
        const std::string kept = text.substr(at + named.size());
        EXPECT_NE(kept.find(" mm)"), std::string::npos) << text;
        EXPECT_GT(std::stod(kept), gArcFitTolerance) << text;
    }
}
