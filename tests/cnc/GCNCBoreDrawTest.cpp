// The drilling set's hole symbols: the circles at the stage depths, what the screen and an output
// show, the box of the markers and picking a marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cnc/GCNCBore.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GPoint.h"
#include "model/ProgramOptions.h"

namespace {

// Keeps the point marks and the heights of the lines drawn.
class MarkDevice : public GDevice {
public:
    // A move is recorded like a line, so a circle that merely starts at a depth already leaves
    // that height here.
    void MoveTo(const GeoVec3& point) override { heights.push_back(point.z); }
    void LineTo(const GeoVec3& point) override { heights.push_back(point.z); }
    void DrawPointMark(const GeoVec3& point) override { marks.push_back(point); }
    void DrawPixel(const GeoVec3&) override {}

    std::vector<GeoVec3> marks;
    std::vector<double> heights;
};

// Sets the global preview option for one scope and puts the earlier value back in the destructor,
// which also runs when a failed ASSERT returns early from the test.
class PreviewScope {
public:
    explicit PreviewScope(bool on) : saved_(gProgramOptions.preview) { gProgramOptions.preview = on; }
    ~PreviewScope() { gProgramOptions.preview = saved_; }
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;

private:
    bool saved_;
};

using Circle = GCNCHoleSymbol::Circle;

} // namespace

TEST(GCNCHoleSymbol, CirclesFollowTheStagesShown) {
    struct Case {
        const char* why;
        GCNCHoleSymbol symbol;
        std::vector<Circle> expected;
    };
    // A stage with a diameter of -1 gives no circles. In the counterbore row the rim is 16 / 2 +
    // 0.5 = 8.5 at the top, narrows to 8 at -0.5 and stays so to -2. There the core (8.376 / 2 =
    // 4.188) and the thread (10 / 2 = 5) begin; the thread ends at -10 and the core at -12.
    const Case cases[] = {
        {"a plain hole: its rim and its bottom", {6, -1, -1, 0, 0, 0, 0, 0, -5}, {{3, 0}, {3, -5}}},
        {"counterbore, edge and thread",
         {8.376, 10, 16, 0.5, 0, -0.5, -2, -10, -12},
         {{8.5, 0}, {8, -0.5}, {8, -2}, {4.188, -2}, {5, -2}, {5, -10}, {4.188, -10}, {4.188, -12}}},
        {"an edge without a counterbore widens the core's rim",
         {6, -1, -1, 1, 0, -1, 0, -5, -5},
         {{4, 0}, {3, -1}, {3, -5}}},
        {"the thread alone, no core", {-1, 10, -1, 0, 0, 0, -2, -10, 0}, {{5, -2}, {5, -10}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::vector<Circle> circles = row.symbol.Circles();
        ASSERT_EQ(circles.size(), row.expected.size());
        for (size_t i = 0; i < circles.size(); ++i) {
            EXPECT_NEAR(circles[i].radius, row.expected[i].radius, 1e-12) << i;
            EXPECT_NEAR(circles[i].z, row.expected[i].z, 1e-12) << i;
        }
    }
}

TEST(GCNCBoreDraw, ScreenSymbolLiesAtTheStageDepths) {
    GCNCBore set("bore");
    set.bore.dn = 10;
    set.bore.dc = 8.5;
    set.bore.ds = 16;
    set.bore.sink = true;
    // Depths are entered as positive numbers from z 0 and come out as negative heights: t1 = 3
    // gives -3, not -4, so t0 is not added to it. The edge is added to t0, giving -(1 + 0.5) =
    // -1.5.
    set.bore.t0 = 1;
    set.bore.t1 = 3;
    set.bore.t2 = 10;
    set.bore.t3 = 12;
    set.params.finishOn = true;
    set.params.edgeType = 1;
    // The edge's depth is taken from chamz and its size from radius, so the two differ here to
    // show a mix-up.
    set.params.edge.chamz = 0.5;
    set.params.edge.radius = 0.4;
    GCNCHoleSymbol symbol = set.DrawSymbol();
    EXPECT_DOUBLE_EQ(symbol.d1, 8.5);
    EXPECT_DOUBLE_EQ(symbol.d2, 10);
    EXPECT_DOUBLE_EQ(symbol.ds, 16);
    EXPECT_DOUBLE_EQ(symbol.edgeSize, 0.4);
    const double levels[] = {symbol.zA, symbol.zB, symbol.zC, symbol.zD, symbol.zE};
    const double expected[] = {-1, -1.5, -3, -10, -12};
    for (size_t i = 0; i < std::size(levels); ++i)
        EXPECT_DOUBLE_EQ(levels[i], expected[i]) << i;
    // An outer thread shows the pin and its root; an undefined core depth draws at the top, not
    // 9999 mm below it.
    set.bore.out = true;
    set.bore.t3 = CNCUndefined;
    // With the thread off, zD goes to 0 although t2 still holds 10.
    set.params.finishOn = false;
    symbol = set.DrawSymbol();
    EXPECT_DOUBLE_EQ(symbol.zE, 0.0);
    EXPECT_DOUBLE_EQ(symbol.zD, 0.0);
    set.params.finishOn = true;
    symbol = set.DrawSymbol();
    // The two diameters have changed places against the inner thread above, where d1 was dc and d2
    // was dn.
    EXPECT_DOUBLE_EQ(symbol.d1, 10);
    EXPECT_DOUBLE_EQ(symbol.d2, 8.5);
}

TEST(GCNCBoreDraw, CirclesOnlyWithThePreviewAndNeverOnOutput) {
    GCNCBore set("bore");
    set.bore.dc = 6;
    set.bore.t3 = 5;
    set.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{10, 10, 0}, "a"));
    set.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{30, 10, 0}, "b"));
    struct Case {
        const char* why;
        bool preview;
        bool output;
        bool circles;
    };
    for (const Case row : {Case{"screen with preview", true, false, true},
                           Case{"screen without", false, false, false}, Case{"output", true, true, false}}) {
        SCOPED_TRACE(row.why);
        PreviewScope preview(row.preview);
        MarkDevice device;
        if (row.output)
            set.OutputMarked(device);
        else
            set.Draw(device);
        // Each hole has its mark (the points draw theirs as children too).
        for (const GeoVec3& hole : {GeoVec3{10, 10, 0}, GeoVec3{30, 10, 0}}) {
            const auto marks = std::count_if(device.marks.begin(), device.marks.end(),
                                             [&](const GeoVec3& mark) { return GeoVec3Equal(mark, hole); });
            EXPECT_GE(marks, 1);
        }
        // Both holes lie at z 0, so a height of -5 comes from the bottom circle at depth t3 = 5.
        const bool atBottom = std::any_of(device.heights.begin(), device.heights.end(),
                                          [](double z) { return std::fabs(z + 5.0) < 1e-9; });
        EXPECT_EQ(atBottom, row.circles);
    }
}

TEST(GCNCBoreDraw, BoxAndPickCoverTheHoleMarkers) {
    GCNCBore set("bore");
    set.bore.dn = 20; // marker half size 0.5 x 20 + 2 = 12
    set.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{10, 10, 0}, "a"));
    const GBox2 box = set.GetBoxIn(GeoAxes{});
    EXPECT_FLOAT_EQ(box.xmin, -2);
    EXPECT_FLOAT_EQ(box.xmax, 22);
    EXPECT_FLOAT_EQ(box.ymin, -2);
    EXPECT_FLOAT_EQ(box.ymax, 22);
    // 11.9 off the centre in both x and y is about 16.8 along the diagonal, yet it hits: the
    // marker is a square of half size 12, not a circle.
    EXPECT_TRUE(set.HitHoleMarker({21.9, -1.9, 0}, 12));
    EXPECT_FALSE(set.HitHoleMarker({22.1, 10, 0}, 12));
    struct Case {
        const char* why;
        double x;
        double catchRadius;
        bool hit;
    };
    const Case cases[] = {
        {"inside the marker", 21.0, 0.0, true},
        {"beyond it", 23.0, 0.0, false},
        {"beyond it but within the catch radius", 23.0, 1.5, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        PickHit record;
        record.catchRadius = row.catchRadius;
        // The line runs straight down through (x, 10). At x = 23 it passes 1 beyond the marker's
        // edge at 22, which a catch radius of 1.5 covers and one of 0 does not.
        const GObject* hit = set.Pick(GeoGrd({row.x, 10, 50}, {0, 0, -1}), 0.1, record);
        EXPECT_EQ(hit == &set, row.hit);
        if (row.hit) {
            EXPECT_EQ(record.snapKind, 1u);
            // The hit point stays where the line meets z 0; it is not drawn to the hole's centre
            // at x = 10 or back to the edge at 22.
            EXPECT_NEAR(record.hitPoint.x, row.x, 1e-9);
            EXPECT_NEAR(record.hitPoint.z, 0.0, 1e-9);
        }
    }
}
