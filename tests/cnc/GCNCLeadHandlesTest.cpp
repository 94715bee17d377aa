// Editing leads in the drawing: the lead angle, the beam lead's tangent construction, dragging
// each handle of milling and beam leads, ending a drag on a contour piece that has a lead, and
// picking.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCLeadGeometry.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kEps = 1e-6;
constexpr double kDeg = std::numbers::pi / 180.0;

void Drag(GCNCLead& lead, int handle, const GeoVec3& to) {
    lead.activeHandle = handle;
    GHandleDrag drag;
    drag.inputPoint = to;
    lead.TrackHandle(drag);
}

// A 50 x 30 rectangle (counter-clockwise from the origin) in a milling set cut on the contour,
// so that the tool path is the rectangle itself: along +X on the bottom edge, the lead's side
// +Y.
class LeadOnRectangle : public ::testing::Test {
protected:
    LeadOnRectangle() {
        set = static_cast<GCNCMill*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("mill")));
        set->params.pathType = CNCPathCenter;
        set->params.roughTool.dia = 6.0;
        set->InsertOwnedAfter(
            std::make_unique<GPath>(GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0}), "outline"));
    }

    LeadTestModel model;
    GCNCMill* set = nullptr;
};

} // namespace

TEST(LeadConstructions, LeadAngleStaysWithinARightAngle) {
    struct Case {
        const char* name;
        double signedDeg; // the angle from v to t about +Z
        double expectedDeg;
    };
    const Case cases[] = {
        {"zero", 0, 0},           {"thirty", 30, 30},  {"right angle", 90, 90},      {"minus thirty", -30, 0},
        {"minus ninety", -90, 0}, {"obtuse", 120, 90}, {"obtuse negative", -150, 90}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoVec3 t{1, 0, 0};
        const GeoVec3 v = GeoVec3RotatedXY(t, -row.signedDeg * kDeg) * 3.0; // lengths do not matter
        EXPECT_NEAR(LeadAngle(v, t, gUnitZ), row.expectedDeg * kDeg, 1e-9);
    }
}

TEST(LeadConstructions, TangentPointLiesOnTheQuarterNextToThePath) {
    // A lead-in circle of radius 2 at the start of a path along +X through the origin: centre
    // (0, 2), the quarter next to the path runs from (-2, 2) down to (0, 0).
    const GeoSeg path = GeoSegMakeLine({0, 0, 0}, {50, 0, 0});
    const GeoKrs circle = LeadArcCircle(true, gUnitZ, 2.0, path, 0.0);
    EXPECT_VEC_NEAR(circle.center, GeoVec3(0, 2, 0), kEps);
    EXPECT_VEC_NEAR(circle.PointAt(1.25 * std::numbers::pi * 2.0), GeoVec3(0, 0, 0), kEps);
    struct Case {
        const char* name;
        GeoVec3 q;
        GeoVec3 expected;
    };
    const Case cases[] = {
        // Straight above the quarter's upper end: the tangent from there touches at (-2, 2).
        {"from above", {-2, 10, 0}, {-2, 2, 0}},
        // Far behind and below the path: the tangent would touch just past the quarter's lower
        // end, where the arc meets the path; it is held there.
        {"from behind", {-40, -5, 0}, {0, 0, 0}},
        // Inside the circle: the nearest point of the quarter.
        {"inside", {-1, 2, 0}, {-2, 2, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoVec3 m = LeadArcTangentPoint(true, circle, row.q);
        EXPECT_VEC_NEAR(m, row.expected, 1e-6);
    }
}

TEST_F(LeadOnRectangle, DraggedMillInPointSetsLengthAndOffset) {
    struct Case {
        const char* name;
        GeoVec3 to;
        double lenIn, offIn;
    };
    const Case cases[] = {{"behind, waste side", {14, 3, 0}, 6, 3},
                          {"ahead of the start", {25, 2, 0}, 0, 2},
                          {"across the cut", {16, -2, 0}, 4, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
        ASSERT_VEC_NEAR(lead.startPoint, GeoVec3(20, 0, 0), kEps);
        Drag(lead, 2, row.to);
        EXPECT_NEAR(lead.lenIn, row.lenIn, kEps);
        EXPECT_NEAR(lead.offIn, row.offIn, kEps);
        EXPECT_VEC_NEAR(lead.position, GeoVec3(20, 0, 0), kEps);
    }
}

TEST_F(LeadOnRectangle, DraggedMillOutPointAndOverlap) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    Drag(lead, 3, {27, 1, 0});
    EXPECT_NEAR(lead.overlap, 7.0, kEps);
    EXPECT_VEC_NEAR(lead.exitPoint, GeoVec3(27, 0, 0), kEps);
    Drag(lead, 4, {30, 2, 0});
    EXPECT_NEAR(lead.lenOut, 3.0, kEps);
    EXPECT_NEAR(lead.offOut, 2.0, kEps);
    EXPECT_VEC_NEAR(lead.outPoint, GeoVec3(30, 2, 0), kEps);
}

TEST_F(LeadOnRectangle, DraggingThePositionSlidesTheLeadAlongTheContour) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    Drag(lead, 1, {51, 12, 0});
    EXPECT_VEC_NEAR(lead.position, GeoVec3(50, 12, 0), kEps);
    EXPECT_VEC_NEAR(lead.startPoint, GeoVec3(50, 12, 0), kEps);
    EXPECT_VEC_NEAR(lead.direction, gUnitY, kEps);
}

TEST_F(LeadOnRectangle, DraggedBeamInPointSetsAngleAndLength) {
    struct Case {
        const char* name;
        GeoVec3 to;
        double angDeg, len;
    };
    const Case cases[] = {{"square to the cut", {20, 4, 0}, 90, 4},
                          {"along the cut", {15, 0, 0}, 0, 5},
                          {"forty-five degrees", {17, 3, 0}, 45, std::sqrt(18.0)},
                          {"from the other side", {17, -3, 0}, 0, std::sqrt(18.0)}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GCNCBeamLead& lead = model.AddLead<GCNCBeamLead>(*set, {20, 0, 0});
        lead.radIn = 0.0;
        lead.overlap = 0.0;
        lead.Rebuild();
        Drag(lead, 2, row.to);
        EXPECT_NEAR(lead.angIn, row.angDeg * kDeg, 1e-9);
        EXPECT_NEAR(lead.lenIn, row.len, kEps);
        EXPECT_GE(lead.angIn, 0.0);
        EXPECT_LE(lead.angIn, 0.5 * std::numbers::pi + 1e-12);
        // With symmetry the lead-out takes the new values too.
        EXPECT_DOUBLE_EQ(lead.angOut, lead.angIn);
        EXPECT_DOUBLE_EQ(lead.lenOut, lead.lenIn);
    }
}

TEST_F(LeadOnRectangle, DraggedBeamOutPointWithArcChangesBothEndsWithSymmetry) {
    GCNCBeamLead& lead = model.AddLead<GCNCBeamLead>(*set, {20, 0, 0});
    lead.radIn = -2.0; // a negative radius from a record is made absolute by the drag
    lead.overlap = 0.0;
    lead.Rebuild();
    // Straight above the lead-out circle's far end (centre (20, 2)): a quarter arc, then 6 up.
    Drag(lead, 4, {22, 8, 0});
    EXPECT_DOUBLE_EQ(lead.radIn, 2.0);
    EXPECT_NEAR(lead.angOut, 0.5 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(lead.lenOut, 6.0 + std::numbers::pi, 1e-6);
    EXPECT_NEAR(lead.lenIn, lead.lenOut, 1e-12);
    EXPECT_NEAR(lead.angIn, lead.angOut, 1e-12);
    EXPECT_VEC_NEAR(lead.outPoint, GeoVec3(22, 8, 0), 1e-6);
}

TEST_F(LeadOnRectangle, BeamOverlapDraggedPastTheMiddleIsNegative) {
    GCNCBeamLead& lead = model.AddLead<GCNCBeamLead>(*set, {20, 0, 0});
    struct Case {
        const char* name;
        GeoVec3 to;
        double overlap;
    };
    // The loop is 160 long and starts at (20, 0) running along +X.
    const Case cases[] = {{"ahead on the bottom", {26, -1, 0}, 6},
                          {"behind on the bottom", {16, 1, 0}, -4},
                          {"up the left side", {-1, 10, 0}, -30},
                          {"just before the middle", {35, 31, 0}, 75},
                          {"past the middle", {10, 31, 0}, -60}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Drag(lead, 3, row.to);
        EXPECT_NEAR(lead.overlap, row.overlap, 1e-6);
    }
}

TEST_F(LeadOnRectangle, EndingADragOnAPieceWithALeadIsRefused) {
    auto* other = static_cast<GPath*>(set->InsertOwnedAfter(
        std::make_unique<GPath>(GeoSegMakeRectangle({100, 0, 0}, {130, 20, 0}), "other")));
    ASSERT_NE(other, nullptr);
    model.AddLead<GCNCMillLead>(*set, {115, 0, 0});
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    // Dragged onto the other rectangle, which carries a lead already: refused, back at the start.
    Drag(lead, 1, {120, 21, 0});
    GHandleDrag drag;
    drag.inputPoint = {120, 21, 0};
    lead.ApplyHandle(drag);
    ASSERT_EQ(model.errors.size(), 1u);
    EXPECT_EQ(model.errors.front().first, kErrorLeadOnPiece);
    EXPECT_TRUE(model.errors.front().second.empty());
    EXPECT_VEC_NEAR(lead.position, GeoVec3(20, 0, 0), kEps);
    EXPECT_VEC_NEAR(lead.startPoint, GeoVec3(20, 0, 0), kEps);
    // Along its own piece the drag stands.
    Drag(lead, 1, {30, -1, 0});
    drag.inputPoint = {30, -1, 0};
    lead.ApplyHandle(drag);
    EXPECT_EQ(model.errors.size(), 1u);
    EXPECT_VEC_NEAR(lead.position, GeoVec3(30, 0, 0), kEps);
}

TEST_F(LeadOnRectangle, PickChoosesTheHandleNearThePick) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    lead.lenIn = 5.0;
    lead.offIn = 0.0;
    lead.overlap = 5.0;
    lead.exitOn = true;
    lead.lenOut = 5.0;
    lead.offOut = 0.0;
    lead.Rebuild();
    struct Case {
        const char* name;
        GeoVec3 at;
        int handle;
    };
    // In (15, 0), start (20, 0), exit (25, 0), out (30, 0): all on the bottom edge.
    const Case cases[] = {{"position", {20, 0.1, 0}, 1},
                          {"in point", {15, 0.1, 0}, 2},
                          {"exit point", {25, 0.1, 0}, 3},
                          {"out point", {30, 0.1, 0}, 4},
                          {"on the path between handles", {27.5, 0.1, 0}, 1}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        PickHit record;
        record.filterMask = GCNCLead::kLeadFilterBits;
        record.pickUnit = 0.5;
        const GeoGrd line({row.at.x, row.at.y, 10}, -gUnitZ);
        EXPECT_EQ(lead.Pick(line, 1.0, record), &lead);
        EXPECT_EQ(lead.activeHandle, row.handle);
        EXPECT_EQ(record.hitObject, &lead);
    }
    PickHit wrongFilter;
    wrongFilter.filterMask = 0x1;
    EXPECT_EQ(lead.Pick(GeoGrd({20, 0, 10}, -gUnitZ), 1.0, wrongFilter), nullptr);
}

// ---- Symbols ---------------------------------------------------------------------------------

namespace {

// Logs the segments, lines and markers a lead draws.
class SymbolDevice : public GDevice {
public:
    struct Line {
        GeoVec3 from, to;
    };
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawSegment(const GeoSeg& segment) override { segments.push_back(segment); }
    void DrawLine(const GeoVec3& p, const GeoVec3& q) override { lines.push_back({p, q}); }
    void DrawMarker(const GeoVec3& point) override { markers.push_back(point); }

    std::vector<GeoSeg> segments;
    std::vector<Line> lines;
    std::vector<GeoVec3> markers;
};

bool HasCircleOfRadius(const std::vector<GeoSeg>& segments, const GeoVec3& centre, double radius) {
    for (const GeoSeg& segment : segments) {
        if (segment.IsValid() && segment.IsClosed() && segment.IsCircle() &&
            std::fabs(segment.Radius() - radius) < kEps && GeoVec3Distance(segment.Center(), centre) < kEps)
            return true;
    }
    return false;
}

} // namespace

TEST_F(LeadOnRectangle, LeadWithoutOverlapOrExitDrawsNoTicksOrArrow) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    lead.exitOn = false;
    lead.overlap = 0.0;
    lead.Rebuild();
    SymbolDevice device;
    device.SetMarkUnit(1.0);
    lead.Draw(device);
    EXPECT_TRUE(device.lines.empty());
    // The path, and the start symbol of the tool radius about the in point.
    ASSERT_FALSE(device.segments.empty());
    EXPECT_VEC_NEAR(device.segments.front().EndPoint(), lead.startPoint, kEps);
    EXPECT_TRUE(HasCircleOfRadius(device.segments, lead.inPoint, 3.0));
    EXPECT_TRUE(device.markers.empty());
}

TEST_F(LeadOnRectangle, LeadWithExitDrawsTicksAndAnArrowAtItsEnd) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    lead.overlap = 5.0;
    lead.exitOn = true;
    lead.lenOut = 5.0;
    lead.offOut = 0.0;
    lead.Rebuild();
    SymbolDevice device;
    device.SetMarkUnit(1.0);
    lead.Draw(device);
    // Ticks across the path at the start and exit points, half the symbol radius each way.
    const auto hasTick = [&](const GeoVec3& at) {
        for (const SymbolDevice::Line& line : device.lines) {
            if (GeoVec3Distance(GeoVec3Midpoint(line.from, line.to), at) < kEps &&
                std::fabs(line.from.x - line.to.x) < kEps &&
                std::fabs(GeoVec3Distance(line.from, line.to) - 3.0) < kEps)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasTick(lead.startPoint));
    EXPECT_TRUE(hasTick(lead.exitPoint));
    // The arrow head: two strokes from the end of the path, 10 degrees either side of it.
    int strokes = 0;
    for (const SymbolDevice::Line& line : device.lines) {
        if (GeoVec3Distance(line.from, lead.outPoint) < kEps) {
            ++strokes;
            const GeoVec3 back = line.to - line.from;
            EXPECT_LT(back.x, 0.0);
            EXPECT_NEAR(std::fabs(std::atan2(back.y, -back.x)), 10.0 * kDeg, 1e-9);
        }
    }
    EXPECT_EQ(strokes, 2);
}

TEST(LeadSymbols, StartPointWithoutToolRadiusDrawsDirectionBarAndArrow) {
    GCNCBegin begin({0, 0, 0}, "");
    ASSERT_DOUBLE_EQ(begin.toolRadius, 0.0);
    SymbolDevice device;
    device.SetMarkUnit(1.0);
    begin.SetDrawMode(GDrawMode::DRAW_BOLD);
    begin.Draw(device);
    const GeoVec3 s = begin.startPoint;
    // No circle of radius 0; the direction line of 3 symbol radii (0.7 each).
    for (const GeoSeg& segment : device.segments)
        EXPECT_FALSE(segment.IsValid());
    ASSERT_EQ(device.lines.size(), 4u);
    EXPECT_VEC_NEAR(device.lines[0].from, s, kEps);
    EXPECT_VEC_NEAR(device.lines[0].to, s + gUnitX * 2.1, kEps);
    // The cross bar square to it, then the arrow head at the line's end.
    EXPECT_VEC_NEAR(device.lines[1].from, s - gUnitY * 0.7, kEps);
    EXPECT_VEC_NEAR(device.lines[1].to, s + gUnitY * 0.7, kEps);
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_VEC_NEAR(device.lines[i].from, s + gUnitX * 2.1, kEps);
        EXPECT_NEAR(GeoVec3Distance(device.lines[i].from, device.lines[i].to), 1.05, kEps);
    }
    // Bold: a marker at the position.
    ASSERT_EQ(device.markers.size(), 1u);
    EXPECT_VEC_NEAR(device.markers.front(), begin.position, kEps);
}

TEST_F(LeadOnRectangle, DraggingPositionOrExitPicksOnlyClosedContours) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {20, 0, 0});
    struct Case {
        int handle;
        uint64_t filter;
    };
    // Handle 0 leaves the filter as the previous handle set it.
    const Case cases[] = {{1, kPickOutlines}, {2, 0}, {3, kPickOutlines}, {0, kPickOutlines}, {4, 0}, {0, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.handle);
        lead.activeHandle = row.handle;
        GEditGuideContext context;
        context.container = &model;
        context.object = &lead;
        lead.BuildGuides(context);
        EXPECT_EQ(model.View().PickFilter(), row.filter);
    }
}
