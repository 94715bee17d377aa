// The side probe of a loop answers as the region made of the loop does, point for point: on,
// near and off every kind of piece, for loops that start inside a piece and loops that run
// clockwise.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cnc/CNCOffsetTreeLoopSide.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"

namespace {

GeoSeg CounterClockwise(GeoSeg loop) {
    loop.MakeCounterClockwise();
    return loop;
}

GeoSeg Reversed(GeoSeg loop) {
    loop.Reverse();
    return loop;
}

// A plate with islands close to its wall, offset by a tool radius: the outer loop runs around
// the islands that touch the wall, a compound of lines and arcs.
GeoSeg WallAroundIslands() {
    GeoBer plate(CounterClockwise(GeoSegMakeRectangle({0, 0, 0}, {60, 40, 0})));
    for (const GeoVec3& centre :
         {GeoVec3{5, 5, 0}, GeoVec3{25, 5, 0}, GeoVec3{55, 20, 0}, GeoVec3{30, 20, 0}})
        plate.segments.push_back(Reversed(CounterClockwise(GeoSegMakeCircle(centre, 1.5))));
    const GeoBer offset = GeoBerOffsetLoops(plate, gUnitZ, 0, 3.0).region;
    for (const GeoSeg& loop : offset.segments)
        if (loop.Orientation(gUnitZ) > 0)
            return loop;
    return GeoSeg();
}

// A slot: two lines and two half circles.
GeoSeg Slot() {
    const std::vector<GeoSeg> pieces{
        GeoSegMakeLine({0, 0, 0}, {20, 0, 0}), GeoSegMakeArcXY(20, 3, 3, -90, 90),
        GeoSegMakeLine({20, 6, 0}, {0, 6, 0}), GeoSegMakeArcXY(0, 3, 3, 90, 270)};
    return GeoSegMakeCompound(pieces);
}

// A line and half an ellipse: a piece the probe has no reach for.
GeoSeg LineAndEllipse() {
    const std::vector<GeoSeg> pieces{GeoSegMakeLine({-8, 0, 0}, {8, 0, 0}),
                                     GeoSegMakeEllipseArcXY(0, 0, 0, 8, 5, 1, 0, 180)};
    return GeoSegMakeCompound(pieces);
}

GeoSeg StartedInside(GeoSeg loop, const GeoVec3& near) {
    loop.SetClosedStart(loop.NearestPoint(near));
    return loop;
}

// Points over the loop's box and beyond, on the loop, and just off it on both sides at
// distances around gTolerance.
std::vector<GeoVec3> ProbePoints(const GeoSeg& loop) {
    std::vector<GeoVec3> points;
    const GeoBox3 box = loop.BoundingBox();
    for (double x = box.xmin - 2.0; x <= box.xmax + 2.0; x += 0.73)
        for (double y = box.ymin - 2.0; y <= box.ymax + 2.0; y += 0.61)
            points.push_back({x, y, 0});
    const int samples = 97;
    for (int i = 0; i <= samples; ++i) {
        const double t = loop.t0 + (loop.t1 - loop.t0) * i / samples;
        const GeoVec3 on = loop.PointAt(t);
        points.push_back(on);
        for (double off : {-3.0, -1.5, -0.5, 0.5, 1.5, 3.0}) {
            points.push_back(on + GeoVec3{off * gTolerance, 0, 0});
            points.push_back(on + GeoVec3{0, off * gTolerance, 0});
        }
    }
    return points;
}

struct LoopCase {
    std::string name;
    std::function<GeoSeg()> make;
};

void PrintTo(const LoopCase& row, std::ostream* out) {
    *out << row.name;
}

class LoopSideProbeTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopSideProbeTest, AnswersAsTheRegionOfTheLoop) {
    const GeoSeg loop = GetParam().make();
    ASSERT_TRUE(loop.IsValid());
    const GeoBer region(loop);
    const CNCLoopSideProbe probe(loop);
    bool seen[3] = {false, false, false};
    for (const GeoVec3& point : ProbePoints(loop)) {
        const int expected = region.PointSide(point);
        ASSERT_EQ(probe.Side(point), expected) << point.x << ", " << point.y;
        ASSERT_EQ(CNCLoopPointSide(loop, point), expected) << point.x << ", " << point.y;
        seen[expected + 1] = true;
    }
    // The points reach every answer, so each branch of the probe is compared.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_P(LoopSideProbeTest, ContainsWhatTheRegionOfTheLoopContains) {
    const GeoSeg loop = GetParam().make();
    const GeoBer region(loop);
    const CNCLoopSideProbe probe(loop);
    const GeoBox3 box = loop.BoundingBox();
    const GeoVec3 centre{0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax), 0};
    std::vector<GeoSeg> segments{loop, Reversed(loop), GeoSegMakeCircle(centre, 0.5),
                                 GeoSegMakeLine({box.xmin - 1, centre.y, 0}, {box.xmax + 1, centre.y, 0}),
                                 GeoSegMakeLine(loop.StartPoint(), centre)};
    for (const GeoVec3& corner : {GeoVec3{box.xmin, box.ymin, 0}, GeoVec3{box.xmax, box.ymax, 0}})
        segments.push_back(GeoSegMakeCircle(corner, 1.0));
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_EQ(probe.ContainsSegment(segments[i]), region.ContainsSegment(segments[i])) << "segment " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopSideProbeTest,
    ::testing::Values(
        LoopCase{"WallAroundIslands", WallAroundIslands},
        LoopCase{"WallAroundIslandsClockwise", [] { return Reversed(WallAroundIslands()); }},
        LoopCase{"WallStartedInsideAnArc",
                 [] {
                     return StartedInside(WallAroundIslands(), {5, 9, 0});
                 }},
        LoopCase{"Rectangle",
                 [] {
                     return CounterClockwise(GeoSegMakeRectangle({0, 0, 0}, {12, 7, 0}));
                 }},
        LoopCase{
            "RectangleStartedInsideASide",
            [] {
                return StartedInside(CounterClockwise(GeoSegMakeRectangle({0, 0, 0}, {12, 7, 0})), {5, 0, 0});
            }},
        LoopCase{"Slot", Slot}, LoopCase{"SlotClockwise", [] { return Reversed(Slot()); }},
        LoopCase{"LineAndEllipse", LineAndEllipse},
        LoopCase{"Circle",
                 [] {
                     return CounterClockwise(GeoSegMakeCircle({3, 4, 0}, 5));
                 }}),
    [](const ::testing::TestParamInfo<LoopCase>& row) { return row.param.name; });

} // namespace
