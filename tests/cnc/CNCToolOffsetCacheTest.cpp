// The preview contours of a milling set: where the tool sweeps for each side, and the piece
// limit that keeps the preview cheap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cnc/CNCToolOffsetCache.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"

namespace {

GeoBer Rectangle() {
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0});
    outline.MakeCounterClockwise();
    return GeoBer(outline);
}

// The XY distance of the contours' sampled points from an outline (the rectangle's by default), as min and
// max.
std::pair<double, double> DistanceRange(const std::vector<GeoSeg>& contours,
                                        const GeoSeg& outline = Rectangle().segments.front()) {
    double low = 1e9;
    double high = -1e9;
    for (const GeoSeg& contour : contours) {
        for (const GeoVec3& point : contour.Flattened(0, 0.001)) {
            const double d = outline.DistanceXY(point);
            low = std::min(low, d);
            high = std::max(high, d);
        }
    }
    return {low, high};
}

} // namespace

TEST(CNCToolOffsetCache, OutsideContourShowsThePartAndTheFarEdgeOfTheCut) {
    CNCToolOffsetCache cache;
    ASSERT_TRUE(CNCToolOffsetRegion(Rectangle(), CNCPathOutside, 3.0, true, 0.0, cache));
    ASSERT_FALSE(cache.toolContours.empty());
    ASSERT_FALSE(cache.passContours.empty());
    EXPECT_TRUE(cache.edgeContours.empty());
    const auto [toolLow, toolHigh] = DistanceRange(cache.toolContours);
    EXPECT_NEAR(toolLow, 0.0, 1e-3);
    EXPECT_NEAR(toolHigh, 0.0, 1e-3);
    const auto [passLow, passHigh] = DistanceRange(cache.passContours);
    EXPECT_NEAR(passLow, 6.0, 1e-3);
    EXPECT_NEAR(passHigh, 6.0, 1e-3);
}

TEST(CNCToolOffsetCache, PassContoursOnlyWhenAPassIsOn) {
    CNCToolOffsetCache cache;
    ASSERT_TRUE(CNCToolOffsetRegion(Rectangle(), CNCPathInside, 3.0, false, 0.5, cache));
    EXPECT_TRUE(cache.passContours.empty());
    ASSERT_FALSE(cache.edgeContours.empty());
    // The pocket's outline keeps the tool's corner radius; the edge tool runs beside it.
    ASSERT_EQ(cache.toolContours.size(), 1u);
    EXPECT_NEAR(cache.toolContours.front().Length(), 160.0 - 24.0 + 6.0 * std::numbers::pi, 1e-6);
    const auto [low, high] = DistanceRange(cache.edgeContours, cache.toolContours.front());
    EXPECT_NEAR(low, 0.5, 1e-3);
    EXPECT_NEAR(high, 0.5, 1e-3);
}

// The piece limit is a rule of the preview: a region with more pieces shows nothing.
TEST(CNCToolOffsetCache, RegionsAboveThePieceLimitAreNotPreviewed) {
    std::vector<GeoVec3> points;
    for (int i = 0; i < 300; ++i)
        points.push_back({std::cos(i * 2 * std::numbers::pi / 300) * 20,
                          std::sin(i * 2 * std::numbers::pi / 300) * 20, 0});
    std::vector<GeoSeg> lines;
    for (size_t i = 0; i < points.size(); ++i)
        lines.push_back(GeoSegMakeLine(points[i], points[(i + 1) % points.size()]));
    const GeoBer region(GeoSegMakeCompound(lines));
    CNCToolOffsetCache cache;
    EXPECT_FALSE(CNCToolOffsetRegion(region, CNCPathOutside, 3.0, true, 0.0, cache));
    EXPECT_TRUE(cache.toolContours.empty());
    const size_t saved = gToolContourPieceLimit;
    gToolContourPieceLimit = static_cast<size_t>(-1);
    EXPECT_TRUE(CNCToolOffsetRegion(region, CNCPathOutside, 3.0, true, 0.0, cache));
    gToolContourPieceLimit = saved;
    // Outside, the tool's contour is the 300-gon itself: 300 chords of 2 x 20 x sin(pi / 300).
    ASSERT_EQ(cache.toolContours.size(), 1u);
    EXPECT_NEAR(cache.toolContours.front().Length(), 300 * 40 * std::sin(std::numbers::pi / 300), 1e-6);
}

// The cache of a set is computed once, kept until the set changes, and recomputed by the
// preview command.
TEST(CNCToolOffsetCache, SetKeepsItsContoursUntilInvalidated) {
    GCNCMill set("preview");
    set.params.roughTool.dia = 6.0;
    set.params.pathType = CNCPathOutside;
    set.SetFlags(GOF_UNIT, true);
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{50, 0, 0}, "a"));
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{50, 0, 0}, GeoVec3{50, 30, 0}, "b"));
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{50, 30, 0}, GeoVec3{0, 30, 0}, "c"));
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 30, 0}, GeoVec3{0, 0, 0}, "d"));
    set.SetModifiedAll(true);
    set.Regenerate(nullptr); // the unit's region of the four edges
    set.toolOffsetCache.Update(set);
    ASSERT_TRUE(set.toolOffsetCache.valid);
    // Outside the part the tool's contour is the part's own outline: the 50 x 30 rectangle.
    const size_t count = set.toolOffsetCache.toolContours.size();
    ASSERT_EQ(count, 1u);
    EXPECT_NEAR(set.toolOffsetCache.toolContours.front().Length(), 160.0, 1e-6);
    set.params.pathType = CNCPathCenter;
    set.toolOffsetCache.Update(set); // still valid: nothing recomputed
    EXPECT_EQ(set.toolOffsetCache.toolContours.size(), count);
    set.Regenerate(nullptr);
    EXPECT_FALSE(set.toolOffsetCache.valid);
}
