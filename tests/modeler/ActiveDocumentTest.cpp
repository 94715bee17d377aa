// Several containers in one process: each draws in its own layers and drawing style, new objects
// take the active layer of the container whose entry point made them, a read into one leaves the
// other alone, and the active container before an entry point is the one after it, however the
// entry point ended.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/model/RecordingDevice.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/TestTextStream.h"

namespace {

constexpr GColour kRed{200, 0, 0, 255};
constexpr GColour kGreen{0, 200, 0, 255};
constexpr GColour kBlue{0, 0, 200, 255};
constexpr GColour kYellow{200, 200, 0, 255};
constexpr GColour kMagenta{200, 0, 200, 255};
constexpr GColour kDimmedA{11, 22, 33, 255};
constexpr GColour kDimmedB{44, 55, 66, 255};

// What is active now: the three globals the activation scope sets.
struct ActiveState {
    GKernova* kernova = gCurrentKernova;
    LayerTable* layers = gLayerTable;
    DrawStyle* style = gActiveDrawStyle;
};

void ExpectActive(const ActiveState& state, GKernova* kernova) {
    EXPECT_EQ(state.kernova, kernova);
    EXPECT_EQ(state.layers, kernova ? &kernova->Layers() : nullptr);
    EXPECT_EQ(state.style, kernova ? &kernova->DrawOptions() : nullptr);
}

struct LayerSetup {
    int index;
    GColour colour;
    bool dimmed;
    bool visible;
};

// Names and colours the layers, sets the dimmed colour, and puts a line from (100, y) to
// (110, y) on each layer, y = 10 times the layer index, in the base plane; layer visibility
// applied.
void Furnish(GKernova& model, const std::vector<LayerSetup>& layers, const GColour& dimmed) {
    model.DrawOptions().dimmedColour = dimmed;
    for (const LayerSetup& setup : layers) {
        LayerEntry& entry = model.Layers().entries[static_cast<size_t>(setup.index)];
        entry.name = "layer " + std::to_string(setup.index);
        entry.colour = setup.colour;
        entry.dim = setup.dimmed ? 1 : 0;
        entry.visible = setup.visible ? 1 : 0;
        const double y = 10.0 * setup.index;
        model.BeginChange();
        GObject* line = model.AddObject(std::make_unique<GLine>(GeoVec3{100, y, 0}, GeoVec3{110, y, 0}, "l"));
        line->SetLayer(setup.index);
    }
    model.ApplyLayerVisibility();
}

// The pens of the pieces drawn along the line of the layer.
std::vector<GColour> DrawnColoursOfLayer(const RecordingDevice& device, int layer) {
    std::vector<GColour> colours;
    const double y = 10.0 * layer;
    for (const DrawnLine& line : device.Lines())
        if (line.from.y == y && line.to.y == y && line.from.x >= 100 && line.to.x <= 110)
            colours.push_back(line.pen.colour);
    return colours;
}

struct TwoDrawings {
    GKernova a;
    GKernova b;
    RecordingDevice deviceA;
    RecordingDevice deviceB;

    TwoDrawings() {
        // A: layer 3 red, layer 4 dimmed, layer 5 hidden. B: layer 3 dimmed, 4 and 5 shown.
        Furnish(a, {{3, kRed, false, true}, {4, kGreen, true, true}, {5, kMagenta, false, false}}, kDimmedA);
        Furnish(b, {{3, kBlue, true, true}, {4, kYellow, false, true}, {5, kMagenta, false, true}}, kDimmedB);
        a.View().AttachDevice(&deviceA);
        b.View().AttachDevice(&deviceB);
    }
};

void ExpectDrawing(const RecordingDevice& device, const std::vector<std::vector<GColour>>& layer3To5) {
    for (int layer = 3; layer <= 5; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(DrawnColoursOfLayer(device, layer), layer3To5[static_cast<size_t>(layer - 3)]);
    }
}

TEST(ActiveDocument, EachContainerDrawsInItsOwnLayersAndDimmedColour) {
    TwoDrawings drawings;
    const std::vector<std::vector<GColour>> expectedA = {{kRed}, {kDimmedA}, {}};
    const std::vector<std::vector<GColour>> expectedB = {{kDimmedB}, {kYellow}, {kMagenta}};
    // Interleaved, and once with the other container active around the drawing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        drawings.deviceA.Clear();
        drawings.deviceB.Clear();
        drawings.a.View().DrawToolOverlay();
        drawings.b.View().DrawToolOverlay();
        {
            GKernovaActivation outer(drawings.b);
            drawings.a.View().DrawToolOverlay();
            ExpectActive(ActiveState{}, &drawings.b);
        }
        ExpectActive(ActiveState{}, nullptr);
        // Device A saw two drawings of A, device B one of B.
        std::vector<std::vector<GColour>> twiceA;
        for (const auto& colours : expectedA) {
            twiceA.push_back(colours);
            twiceA.back().insert(twiceA.back().end(), colours.begin(), colours.end());
        }
        ExpectDrawing(drawings.deviceA, twiceA);
        ExpectDrawing(drawings.deviceB, expectedB);
    }
}

// A view that keeps the pen colour of every dot and line it draws.
class ColourRaster : public QuietRaster {
public:
    void DrawPixel(const GeoVec3&) override { colours.push_back(GetPen().colour); }
    void LineTo(const GeoVec3&) override { colours.push_back(GetPen().colour); }
    std::vector<GColour> colours;
};

TEST(ActiveDocument, EachViewDrawsItsGridInItsContainersColour) {
    GKernova a;
    GKernova b;
    a.DrawOptions().gridColour = kRed;
    b.DrawOptions().gridColour = kBlue;
    ColourRaster viewA;
    ColourRaster viewB;
    for (auto [model, view] : {std::pair{&a, &viewA}, std::pair{&b, &viewB}}) {
        view->SetViewport(0, 0, 400, 400);
        model->View().AttachDevice(view);
        view->SetGrid(50.0, 1, 0);
    }
    GKernovaActivation activeB(b);
    viewA.DrawView();
    viewB.DrawView();
    ASSERT_FALSE(viewA.colours.empty());
    ASSERT_FALSE(viewB.colours.empty());
    EXPECT_EQ(viewA.colours.front(), kRed);
    EXPECT_EQ(viewB.colours.front(), kBlue);
    ExpectActive(ActiveState{}, &b);
}

// A tool that puts a point where it is clicked; with `between` set, the click first runs that.
void StartPointTool(GKernova& model, std::function<void()> between = nullptr) {
    model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    model.View().SetToolEventCallback([between](GKernova& m, const InputPoint& input, int, ToolClick) {
        if (between)
            between();
        m.FinishWithObject(std::make_unique<GPoint>(input.position, "p"));
        return 1;
    });
}

// The children of the base plane that are points, in order.
std::vector<GObject*> Points(GKernova& model) {
    std::vector<GObject*> points;
    for (GObject* child = model.BasePlane()->FirstChild(); child; child = child->Next())
        if (dynamic_cast<GPoint*>(child))
            points.push_back(child);
    return points;
}

TEST(ActiveDocument, NewObjectsTakeTheActiveLayerAndPenOfTheContainerThatMadeThem) {
    ProgramOptionsScope options;
    GKernova a;
    GKernova b;
    a.Layers().entries[3].name = "a3";
    a.SetActiveLayer(3);
    b.Layers().entries[7].name = "b7";
    b.SetActiveLayer(7);
    const GColour bPen = b.DrawOptions().newObjectPen.colour;
    a.SetSelectionMode(false);
    a.ApplyColourToSelection(kRed); // A's new objects are red from now on

    HeadlessDriver driverA(a);
    HeadlessDriver driverB(b);
    StartPointTool(a);
    StartPointTool(b);
    driverB.Click(20, 0);
    driverA.Click(10, 0);
    // A click of A whose step first runs a command of B: B's group goes on B's layer, and A's
    // point made after it still on A's.
    b.BeginChange();
    GObject* bLine = b.AddObject(std::make_unique<GLine>(GeoVec3{0, 50, 0}, GeoVec3{10, 50, 0}, "m"));
    b.SelectionList().SetSelected(bLine, 1, nullptr);
    StartPointTool(a, [&b] { b.MakeFolder(); });
    driverA.Click(30, 0);

    const std::vector<GObject*> pointsA = Points(a);
    const std::vector<GObject*> pointsB = Points(b);
    ASSERT_EQ(pointsA.size(), 2u);
    ASSERT_EQ(pointsB.size(), 1u);
    for (const GObject* point : pointsA) {
        EXPECT_EQ(point->Layer(), 3);
        EXPECT_EQ(point->Pen().colour, kRed);
    }
    EXPECT_EQ(pointsB[0]->Layer(), 7);
    EXPECT_EQ(pointsB[0]->Pen().colour, bPen);
    auto* folder = dynamic_cast<GGroup*>(b.FindObjectById(bLine->GetId())->Parent());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Layer(), 7);

    // A command of A: the new folder on A's layer.
    a.SelectionList().SetSelected(pointsA[0], 1, nullptr);
    a.MakeFolder();
    auto* folderA = dynamic_cast<GGroup*>(a.FindObjectById(pointsA[0]->GetId())->Parent());
    ASSERT_NE(folderA, nullptr);
    EXPECT_EQ(folderA->Layer(), 3);

    // Outside every entry point no container's layer is read.
    EXPECT_EQ(GPoint(GeoVec3{}, "loose").Layer(), 0);
    ExpectActive(ActiveState{}, nullptr);
}

// Making an object is no drawing: outside every document it is made with the program options'
// new-object pen, inside one with the document's own, and the style a drawing uses is the active
// document's.
TEST(ActiveDocument, AnObjectMadeOutsideEveryDocumentTakesTheProgramsNewObjectPen) {
    ProgramOptionsScope options;
    gProgramOptions.style.newObjectPen.colour = kMagenta;
    GKernova model;
    model.DrawOptions().newObjectPen.colour = kYellow;
    model.DrawOptions().Pen(DrawStyleKind::Segment).colour = kGreen;

    const GLine loose(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "loose");
    EXPECT_EQ(loose.Pen().colour, kMagenta);
    ExpectActive(ActiveState{}, nullptr);

    GKernovaActivation active(model);
    GLine inside(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "inside");
    EXPECT_EQ(inside.Pen().colour, kYellow);
    // The loose line without a colour of its own draws in the document's segment pen.
    GLine plain(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "plain");
    plain.SetPen(GPen{});
    RecordingDevice device;
    plain.Draw(device);
    ASSERT_FALSE(device.Lines().empty());
    EXPECT_EQ(device.Lines().front().pen.colour, kGreen);
}

#if defined(QUILLMAR_CHECKS) || !defined(NDEBUG)
// A drawing needs the style of a document, or one activated for it; with neither the program
// stops instead of drawing in whatever style happens to be left over.
TEST(ActiveDocumentDeathTest, DrawingWithNothingActiveStops) {
    GLine line(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "loose");
    RecordingDevice device;
    ExpectActive(ActiveState{}, nullptr);
    EXPECT_DEATH(line.Draw(device), "drawing with no document active");
    EXPECT_DEATH(GDeviceSwapKindPen(device, static_cast<int>(DrawStyleKind::Marker)),
                 "drawing with no document active");

    DrawStyle style = DrawStyle::Defaults();
    style.Pen(DrawStyleKind::Segment).colour = kBlue;
    {
        const DrawStyleActivation active(style);
        line.SetPen(GPen{});
        line.Draw(device);
    }
    ASSERT_FALSE(device.Lines().empty());
    EXPECT_EQ(device.Lines().front().pen.colour, kBlue);
    EXPECT_EQ(gActiveDrawStyle, nullptr);
}
#endif

std::string Written(GKernova& model) {
    TestTextStream stream;
    EXPECT_TRUE(model.WriteDocument(stream.get()).IsComplete());
    return stream.Contents();
}

TEST(ActiveDocument, AReadIntoOneContainerLeavesTheOthersLayersAndStyle) {
    // The document read: layer 2 named and active, a line on layer 2 and one on no layer.
    GKernova source;
    source.Layers().entries[2].name = "read two";
    source.Layers().entries[2].colour = kGreen;
    source.SetActiveLayer(2);
    source.BeginChange();
    source.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{5, 0, 0}, "on2"))->SetLayer(2);
    source.BeginChange();
    source.AddObject(std::make_unique<GLine>(GeoVec3{0, 1, 0}, GeoVec3{5, 1, 0}, "on0"))->SetLayer(0);
    const std::string text = Written(source);

    TwoDrawings drawings;
    GKernova& a = drawings.a;
    GKernova& b = drawings.b;
    b.Layers().entries[9].name = "b nine";
    b.SetActiveLayer(9);
    const LayerTable bLayers = b.Layers();
    const std::string bBefore = Written(b);
    {
        GKernovaActivation activeB(b);
        TestTextStream stream(text);
        ASSERT_TRUE(a.ReadDocument(stream.get(), "read").IsComplete());
        ExpectActive(ActiveState{}, &b);
    }
    for (size_t n = 0; n < bLayers.entries.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(b.Layers().entries[n].name, bLayers.entries[n].name);
        EXPECT_EQ(b.Layers().entries[n].colour, bLayers.entries[n].colour);
        EXPECT_EQ(b.Layers().entries[n].dim, bLayers.entries[n].dim);
        EXPECT_EQ(b.Layers().entries[n].visible, bLayers.entries[n].visible);
    }
    EXPECT_EQ(b.ActiveLayer(), 9);
    EXPECT_EQ(b.DrawOptions().dimmedColour, kDimmedB);
    EXPECT_EQ(Written(b), bBefore);
    // A holds what was read, and nothing of it took B's active layer.
    EXPECT_EQ(a.Layers().entries[2].name, "read two");
    EXPECT_EQ(a.ActiveLayer(), 2);
    std::vector<std::pair<std::string, int>> layersRead;
    for (GObject* child = a.BasePlane()->FirstChild(); child; child = child->Next())
        layersRead.emplace_back(child->Name(), child->Layer());
    EXPECT_EQ(layersRead, (std::vector<std::pair<std::string, int>>{{"on2", 2}, {"on0", 0}}));
    // B still draws as before.
    drawings.deviceB.Clear();
    b.View().DrawToolOverlay();
    ExpectDrawing(drawings.deviceB, {{kDimmedB}, {kYellow}, {kMagenta}});
}

TEST(ActiveDocument, TheOuterContainerIsActiveAgainAfterAnEntryPointFailsOrThrows) {
    GKernova a;
    GKernova b;
    HeadlessDriver driverA(a);
    GKernovaActivation activeB(b);

    TestTextStream notADocument("no document here\n");
    EXPECT_FALSE(a.ReadDocument(notADocument.get(), "x").IsComplete());
    ExpectActive(ActiveState{}, &b);

    // A tool step that throws: A is active while it runs, B again when the exception leaves.
    ActiveState duringStep{nullptr, nullptr, nullptr};
    a.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    a.View().SetToolEventCallback([&duringStep](GKernova&, const InputPoint&, int, ToolClick) -> int {
        duringStep = ActiveState{};
        throw std::runtime_error("step failed");
    });
    EXPECT_THROW(driverA.Click(10, 10), std::runtime_error);
    ExpectActive(duringStep, &a);
    ExpectActive(ActiveState{}, &b);

    // A preview that throws while A draws.
    a.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    a.View().SetToolPreviewCallback(
        [](GKernova&, const InputPoint&, GDevice*) { throw std::runtime_error("preview"); });
    EXPECT_THROW(a.View().DrawToolOverlay(), std::runtime_error);
    ExpectActive(ActiveState{}, &b);
    a.StartSelectTool(ToolMode::ThenSelect);
}

TEST(ActiveDocument, MakingAContainerInsideAnotherLeavesTheOuterOneActive) {
    ProgramOptionsScope options;
    GKernova a;
    a.SetSelectionMode(false);
    a.ApplyColourToSelection(kRed);
    gProgramOptions.style.newObjectPen.colour = kBlue;
    GKernovaActivation activeA(a);
    GKernova inner;
    ExpectActive(ActiveState{}, &a);
    // The new container's base plane took the program's new-object pen, not A's.
    EXPECT_EQ(inner.BasePlane()->Pen().colour, kBlue);
    EXPECT_EQ(inner.DrawOptions().newObjectPen.colour, kBlue);
    EXPECT_EQ(a.DrawOptions().newObjectPen.colour, kRed);
}

TEST(ActiveDocument, NoGlobalNamesADestroyedContainer) {
    struct Row {
        const char* name;
        bool destroyedInsideAnother; // else destroyed while it is the active one itself
    };
    for (const Row row : {Row{"while another is active inside it", true}, Row{"while active", false}}) {
        SCOPED_TRACE(row.name);
        auto doomed = std::make_unique<GKernova>();
        GKernova other;
        {
            GKernovaActivation outer(*doomed);
            if (row.destroyedInsideAnother) {
                GKernovaActivation inner(other);
                doomed.reset();
                ExpectActive(ActiveState{}, &other);
            } else {
                doomed.reset();
                ExpectActive(ActiveState{}, nullptr);
            }
            // The scope that would have brought the destroyed container back brings nothing.
            if (row.destroyedInsideAnother)
                ExpectActive(ActiveState{}, nullptr);
        }
        ExpectActive(ActiveState{}, nullptr);
    }
}

} // namespace
