// What the CNC drawing objects and the placed forms draw: outlines, centre lines, the thread
// symbol, and handle markers only while the object is emphasised and no tool runs.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "model/GDevice.h"
#include "model/GGroup.h"
#include "modeler/GKernova.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GSpokes.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"
#include "tests/shapes/TestForms.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// A device that keeps the markers, lines and segments it is asked to draw.
class SketchDevice : public GDevice {
public:
    struct Line {
        GeoVec3 from;
        GeoVec3 to;
    };
    std::vector<GeoVec3> markers;
    std::vector<Line> lines;
    std::vector<GeoSeg> segments;

    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawMarker(const GeoVec3& point) override { markers.push_back(point); }
    void DrawLine(const GeoVec3& p, const GeoVec3& q) override { lines.push_back({p, q}); }
    void DrawSegment(const GeoSeg& segment) override { segments.push_back(segment); }
};

// A device shown by a model container for the life of the scope.
class AttachedDevice {
public:
    explicit AttachedDevice(GKernova& model) : model_(model) { model_.AttachDevice(&device); }
    ~AttachedDevice() { model_.AttachDevice(nullptr); }
    AttachedDevice(const AttachedDevice&) = delete;
    AttachedDevice& operator=(const AttachedDevice&) = delete;

    SketchDevice device;

private:
    GKernova& model_;
};

// The radii of the full circles among the segments, in drawing order.
std::vector<double> CircleRadii(const std::vector<GeoSeg>& segments) {
    std::vector<double> radii;
    for (const GeoSeg& segment : segments)
        if (segment.IsCircle() && segment.IsClosed())
            radii.push_back(segment.Radius());
    return radii;
}

TEST(GStepBoreDrawing, OutlinesAndCentreLinesReachPastTheOuterRadius) {
    GKernova model;
    AttachedDevice attached(model);
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    bore.Draw(attached.device);
    EXPECT_EQ(attached.device.segments.size(), 8u) << "every line and arc of both outlines";
    ASSERT_EQ(attached.device.lines.size(), 3u);
    // The centre line along the slot and one across each centre, 2 beyond the outer radius.
    EXPECT_VEC_NEAR(attached.device.lines[0].from, GeoVec3{-5, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(attached.device.lines[0].to, GeoVec3{15, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(attached.device.lines[1].from, GeoVec3{0, 5, 0}, 1e-12);
    EXPECT_VEC_NEAR(attached.device.lines[2].to, GeoVec3{10, -5, 0}, 1e-12);
    EXPECT_TRUE(attached.device.markers.empty()) << "no handles on a plain bore";
}

TEST(GStepBoreDrawing, HandlesShowOnlyWhileEmphasisedAndNoToolRuns) {
    GKernova model;
    AttachedDevice attached(model);
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    bore.SetEmphasised(true);
    bore.Draw(attached.device);
    ASSERT_EQ(attached.device.markers.size(), 5u);
    EXPECT_VEC_NEAR(attached.device.markers[3], GeoVec3{13, 0, 0}, 1e-12);

    attached.device.markers.clear();
    model.StartToolWithoutRepeat(1);
    model.SetToolEventCallback([](GKernova&, const InputPoint&, int, int) { return 1; });
    ASSERT_TRUE(model.IsToolRunning());
    bore.Draw(attached.device);
    EXPECT_TRUE(attached.device.markers.empty()) << "a running tool hides the handles";

    SketchDevice loose;
    bore.Draw(loose);
    EXPECT_TRUE(loose.markers.empty()) << "a device without a model shows no handles";
}

TEST(GThreadDrawing, SymbolShowsTheContourAsFullCircleAndTheOtherDiameterOpen) {
    struct Case {
        const char* why;
        bool external;
        double fullRadius;
        double openRadius;
    } const cases[] = {
        {"tapped hole: the nominal circle is full, the core open", false, 5.0, 4.188},
        {"bolt: the core circle is full, the nominal open", true, 4.188, 5.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GThread thread("T");
        thread.SetValues(10, 8.376, 1.5f, row.external);
        thread.RebuildCircle({2, 3, 0});
        SketchDevice device;
        thread.Draw(device);
        const std::vector<double> full = CircleRadii(device.segments);
        ASSERT_EQ(full.size(), 1u);
        EXPECT_NEAR(full[0], row.fullRadius, 1e-9);
        bool openArcFound = false;
        for (const GeoSeg& segment : device.segments) {
            if (!segment.IsCircle() || segment.IsClosed())
                continue;
            openArcFound = true;
            EXPECT_NEAR(segment.Radius(), row.openRadius, 1e-9);
            EXPECT_NEAR(segment.Length(), 2.0 * std::numbers::pi * row.openRadius * 0.75, 1e-6)
                << "three quarters";
        }
        EXPECT_TRUE(openArcFound);
        EXPECT_TRUE(device.markers.empty()) << "no centre marker unless emphasised or selected";
        thread.SetSelectionMark(1);
        thread.Draw(device);
        ASSERT_EQ(device.markers.size(), 1u);
        EXPECT_VEC_NEAR(device.markers[0], GeoVec3{2, 3, 0}, 1e-12);
        device.markers.clear();
        thread.Output(device);
        EXPECT_TRUE(device.markers.empty()) << "output carries no marker";
    }
}

TEST(GPosFormDrawing, PointsShowForAnEmphasisedFormOfItsOwn) {
    GKernova model;
    AttachedDevice attached(model);
    attached.device.SetMarkUnit(2.5);
    TestSquare square(GeoAxesFromAngle({5, 3, 0}, std::numbers::pi / 2.0), 1);
    square.Draw(attached.device);
    EXPECT_TRUE(attached.device.markers.empty());
    EXPECT_DOUBLE_EQ(square.HandleSize(), 15.0) << "six mark units";
    square.SetEmphasised(true);
    square.Draw(attached.device);
    ASSERT_EQ(attached.device.markers.size(), 3u);
    EXPECT_VEC_NEAR(attached.device.markers[2], GeoVec3{5, 5, 0}, 1e-12) << "mapped by the placement";
}

TEST(GPosFormDrawing, PointsOfAFormInsideAnotherRigidUnitStayHidden) {
    GKernova model;
    AttachedDevice attached(model);
    GGroup unit("unit");
    unit.SetFlags(GOF_RIGID, true);
    auto* square = static_cast<TestSquare*>(
        unit.InsertOwnedAfter(std::make_unique<TestSquare>(GeoAxesInitAt({5, 3, 0}), 1)));
    ASSERT_NE(square, nullptr);
    square->SetEmphasised(true);
    square->Draw(attached.device);
    EXPECT_TRUE(attached.device.markers.empty()) << "the handles belong to the outer unit";
    unit.SetFlags(GOF_RIGID, false);
    square->Draw(attached.device);
    EXPECT_EQ(attached.device.markers.size(), 3u);
}

TEST(FormConstructionLines, PatternsDrawTheirPitchCirclesAndALinePerElement) {
    GHoleCircle holes("holes");
    holes.SetParams({30, 6, 4});
    holes.SetPlacementXYA(10, 0, 0, 0, false);
    SketchDevice circleDevice;
    holes.ConstructionLines(circleDevice);
    EXPECT_EQ(CircleRadii(circleDevice.segments), std::vector<double>{30});
    ASSERT_EQ(circleDevice.lines.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        const GeoVec3 centre = GeoVec3{10, 0, 0} + GeoVec3FromAngle(k * std::numbers::pi / 3) * 30;
        EXPECT_VEC_NEAR(GeoVec3Midpoint(circleDevice.lines[k].from, circleDevice.lines[k].to), centre, 1e-9);
        EXPECT_NEAR(GeoVec3Distance(circleDevice.lines[k].from, circleDevice.lines[k].to), 2 * (4 + 2), 1e-9);
    }

    GSpokes spokes("spokes");
    spokes.SetParams({5, 20, 50, 4, 6, 0});
    SketchDevice spokeDevice;
    spokes.ConstructionLines(spokeDevice);
    EXPECT_EQ(CircleRadii(spokeDevice.segments), (std::vector<double>{20, 50}));
    ASSERT_EQ(spokeDevice.lines.size(), 5u);
    EXPECT_VEC_NEAR(spokeDevice.lines[0].to, GeoVec3{52, 0, 0}, 1e-9);

    GHoleLine line("line");
    line.SetParams({{0, 0, 0}, {20, 0, 0}, 3, 2, false});
    SketchDevice lineDevice;
    line.ConstructionLines(lineDevice);
    ASSERT_EQ(lineDevice.lines.size(), 4u) << "the centre line and a cross line per hole";
    EXPECT_VEC_NEAR(lineDevice.lines[0].from, GeoVec3{-4, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(lineDevice.lines[0].to, GeoVec3{24, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(GeoVec3Midpoint(lineDevice.lines[2].from, lineDevice.lines[2].to), GeoVec3{10, 0, 0},
                    1e-9);
}

} // namespace
