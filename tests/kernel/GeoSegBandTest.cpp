// Tests of the band regions between two offsets of a segment and of the swept band: the
// boundary keeps its distances from the source, the band lies on the side the sign convention
// gives (left of an open segment, right of a closed one), and areas agree with geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "kernel/GeoSegBand.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Flattened areas come close to exact ones at a fine chord tolerance; the band's own globals
// are restored as well.
class GeoSegBandTest : public ::testing::Test {
protected:
    void SetUp() override { gChordTolerance = 1e-4; }
    void TearDown() override {
        gChordTolerance = savedChord_;
        gBandHalfWidth = savedHalfWidth_;
        gOperatorPickSegment = savedPick_;
    }

private:
    double savedChord_ = gChordTolerance;
    double savedHalfWidth_ = gBandHalfWidth;
    GeoSeg savedPick_ = gOperatorPickSegment;
};

double DistanceToLine(const GeoVec3& p, const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 ab = b - a;
    const double s = std::clamp(GeoVec3Dot(p - a, ab) / GeoVec3Dot(ab, ab), 0.0, 1.0);
    return GeoVec3Length(p - (a + ab * s));
}

// Distance to the counter-clockwise arc about c of radius r from angle a0 to a1 (a0 < a1 <= a0 + 2 pi).
double DistanceToArc(const GeoVec3& p, const GeoVec3& c, double r, double a0, double a1) {
    double angle = std::atan2(p.y - c.y, p.x - c.x);
    while (angle < a0)
        angle += 2.0 * kPi;
    if (angle <= a1)
        return std::fabs(GeoVec3Length(p - c) - r);
    const GeoVec3 start = c + GeoVec3(std::cos(a0), std::sin(a0), 0.0) * r;
    const GeoVec3 end = c + GeoVec3(std::cos(a1), std::sin(a1), 0.0) * r;
    return std::min(GeoVec3Length(p - start), GeoVec3Length(p - end));
}

// Every loop sampled at 400 parameters: each sample is at distance `expected` (within tol)
// from the source, as the distance function measures it.
::testing::AssertionResult BoundaryAtDistance(const GeoBer& region,
                                              const std::function<double(const GeoVec3&)>& distance,
                                              double expected, double tol) {
    if (region.segments.empty())
        return ::testing::AssertionFailure() << "the band has no loop";
    for (const GeoSeg& loop : region.segments) {
        for (int k = 0; k <= 400; ++k) {
            const GeoVec3 p = loop.PointAt(loop.t0 + (loop.t1 - loop.t0) * k / 400.0);
            const double d = distance(p);
            if (std::fabs(d - expected) > tol)
                return ::testing::AssertionFailure()
                       << "boundary point (" << p.x << ", " << p.y << ") is " << d
                       << " from the source, expected " << expected << " +- " << tol;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Probe {
    GeoVec3 point;
    int side; // GeoBer::PointSide: +1 inside, -1 outside
};

void ExpectSides(const GeoBer& region, std::initializer_list<Probe> probes) {
    for (const Probe& probe : probes) {
        EXPECT_EQ(region.PointSide(probe.point), probe.side)
            << "at (" << probe.point.x << ", " << probe.point.y << ")";
    }
}

const GeoVec3 kLineStart{0, 0, 0};
const GeoVec3 kLineEnd{10, 0, 0};

double DistanceToSourceLine(const GeoVec3& p) {
    return DistanceToLine(p, kLineStart, kLineEnd);
}

} // namespace

// ---- Open segments -------------------------------------------------------------------------

TEST_F(GeoSegBandTest, LineWithRoundCapsGivesASlot) {
    const GeoBoolResult band = GeoSegBandRegion(GeoSegMakeLine(kLineStart, kLineEnd), 0, 1, -1.0, 1.0);
    ASSERT_EQ(band.region.Count(), 1u);
    EXPECT_TRUE(band.region.segments[0].IsClosed());
    EXPECT_EQ(band.region.segments[0].Orientation(gUnitZ), 1);
    EXPECT_TRUE(band.report.IsComplete());
    // Two lines at distance 1 and two half circles of radius 1 about the ends.
    EXPECT_TRUE(BoundaryAtDistance(band.region, DistanceToSourceLine, 1.0, 1e-9));
    EXPECT_NEAR(band.region.AreaProperties().area, 20.0 + kPi, 1e-3);
    ExpectSides(band.region, {{{5, 0, 0}, 1},
                              {{10.9, 0, 0}, 1},
                              {{-0.9, 0, 0}, 1},
                              {{5, 1.1, 0}, -1},
                              {{10.7, 0.8, 0}, -1},
                              {{-1.1, 0, 0}, -1}});
}

TEST_F(GeoSegBandTest, LineWithStraightCapsGivesARectangle) {
    const GeoBoolResult band = GeoSegBandRegion(GeoSegMakeLine(kLineStart, kLineEnd), 0, 0, -1.0, 1.0);
    ASSERT_EQ(band.region.Count(), 1u);
    EXPECT_EQ(band.region.segments[0].Orientation(gUnitZ), 1);
    // Every boundary point lies on the outline of [0, 10] x [-1, 1].
    auto toRectangle = [](const GeoVec3& p) {
        return std::min({std::fabs(p.x), std::fabs(p.x - 10.0), std::fabs(p.y + 1.0), std::fabs(p.y - 1.0)});
    };
    EXPECT_TRUE(BoundaryAtDistance(band.region, toRectangle, 0.0, 1e-9));
    EXPECT_NEAR(band.region.AreaProperties().area, 20.0, 1e-9);
}

TEST_F(GeoSegBandTest, BandOfAnOpenSegmentLiesOnItsLeftWhateverTheOrder) {
    // From 1 to 3 on the left of the line: the slot of half width 1 about the parallel y = 2.
    const struct { double a, b; } orders[] = {{1.0, 3.0}, {3.0, 1.0}};
    for (const auto& order : orders) {
        SCOPED_TRACE("a = " + std::to_string(order.a) + ", b = " + std::to_string(order.b));
        const GeoBoolResult band =
            GeoSegBandRegion(GeoSegMakeLine(kLineStart, kLineEnd), 0, 1, order.a, order.b);
        ASSERT_EQ(band.region.Count(), 1u);
        auto toMiddle = [](const GeoVec3& p) { return DistanceToLine(p, {0, 2, 0}, {10, 2, 0}); };
        EXPECT_TRUE(BoundaryAtDistance(band.region, toMiddle, 1.0, 1e-9));
        EXPECT_NEAR(band.region.AreaProperties().area, 20.0 + kPi, 1e-3);
        ExpectSides(band.region, {{{5, 2, 0}, 1}, {{5, -2, 0}, -1}, {{5, 0.5, 0}, -1}});
    }
}

TEST_F(GeoSegBandTest, SymmetricBandOfAnArcUsesTheHalfWidth) {
    // Quarter arc of radius 10 about the origin, counter-clockwise from 0 to 90 degrees, band
    // half width 1.5: a quarter annulus from 8.5 to 11.5 with half-disc caps at both ends.
    gBandHalfWidth = 1.5;
    const GeoSeg arc = GeoSegMakeArc(gOrigin, 10.0, 0.0, kPi / 2.0);
    const GeoBoolResult band = GeoSegBandRegionSymmetric(arc);
    ASSERT_EQ(band.region.Count(), 1u);
    EXPECT_EQ(band.region.segments[0].Orientation(gUnitZ), 1);
    auto toArc = [](const GeoVec3& p) { return DistanceToArc(p, gOrigin, 10.0, 0.0, kPi / 2.0); };
    EXPECT_TRUE(BoundaryAtDistance(band.region, toArc, 1.5, 1e-7));
    EXPECT_NEAR(band.region.AreaProperties().area, 0.25 * kPi * (11.5 * 11.5 - 8.5 * 8.5) + kPi * 1.5 * 1.5,
                1e-3);
}

TEST_F(GeoSegBandTest, ScratchBandUsesThePickedSegmentWithStraightCaps) {
    gOperatorPickSegment = GeoSegMakeLine(kLineStart, kLineEnd);
    const GeoBoolResult band = GeoSegBandRegionScratch(0.0, 2.0, 1);
    ASSERT_EQ(band.region.Count(), 1u);
    EXPECT_NEAR(band.region.AreaProperties().area, 20.0, 1e-9);
    ExpectSides(band.region, {{{5, 1, 0}, 1}, {{5, -0.5, 0}, -1}, {{10.5, 1, 0}, -1}});
}

TEST_F(GeoSegBandTest, CornerModeFormsAgree) {
    // The L band of width 2: its sharp outer corner adds the square corner minus the quarter
    // disc to the round one. The int form reads only the low byte of its mode.
    const std::vector<GeoVec3> corners{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const GeoSeg polyline = GeoSegMakePolyline(corners);
    const double round =
        GeoSegBandRegion(polyline, GeoCornerMode::Round, 1, -1.0, 1.0).region.AreaProperties().area;
    const double sharp =
        GeoSegBandRegion(polyline, GeoCornerMode::Sharp, 1, -1.0, 1.0).region.AreaProperties().area;
    // The areas of the round corner and caps come from their flattening.
    EXPECT_NEAR(sharp - round, 1.0 - 0.25 * kPi, 1e-3);
    struct Row {
        int mode;
        double area;
    };
    const Row rows[] = {{0, round}, {1, sharp}, {256, round}, {257, sharp}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        EXPECT_NEAR(GeoSegBandRegion(polyline, row.mode, 1, -1.0, 1.0).region.AreaProperties().area, row.area,
                    1e-9);
        gOperatorPickSegment = polyline;
        EXPECT_NEAR(
            GeoSegBandRegionScratch(-1.0, 1.0, row.mode).region.AreaProperties().area -
                GeoSegBandRegionScratch(-1.0, 1.0, GeoCornerModeOf(row.mode)).region.AreaProperties().area,
            0.0, 1e-9);
    }
}

TEST_F(GeoSegBandTest, OpenPolylineBandKeepsItsDistanceRoundTheCorner) {
    // An L from (0, 0) to (10, 0) to (10, 10), band from -1 to 1 with round corners and caps:
    // the outer corner is an arc about (10, 0), the inner offsets are cut where they cross.
    const std::vector<GeoVec3> corners{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const GeoBoolResult band = GeoSegBandRegion(GeoSegMakePolyline(corners), 0, 1, -1.0, 1.0);
    ASSERT_EQ(band.region.Count(), 1u);
    auto toPolyline = [&corners](const GeoVec3& p) {
        return std::min(DistanceToLine(p, corners[0], corners[1]), DistanceToLine(p, corners[1], corners[2]));
    };
    EXPECT_TRUE(BoundaryAtDistance(band.region, toPolyline, 1.0, 1e-7));
    ExpectSides(
        band.region,
        {{{5, 0.5, 0}, 1}, {{10.7, -0.7, 0}, 1}, {{10.5, 5, 0}, 1}, {{8, 8, 0}, -1}, {{10.8, -0.8, 0}, -1}});
}

TEST_F(GeoSegBandTest, ArcOffsetPastItsCentreGivesNoBand) {
    // The left offset of a counter-clockwise arc of radius 2 at distance 3 would pass its
    // centre: no loop can be closed.
    const GeoBoolResult band = GeoSegBandRegion(GeoSegMakeArc(gOrigin, 2.0, 0.0, kPi / 2.0), 0, 1, -3.0, 3.0);
    EXPECT_TRUE(band.region.segments.empty());
}

// ---- Closed segments -----------------------------------------------------------------------

TEST_F(GeoSegBandTest, CircleBandIsTheRingOnItsRight) {
    // Counter-clockwise circle of radius 10: the band from -1 to 2 lies on its right, from
    // radius 9 (|lo| inside) to radius 12 (hi outside).
    const GeoVec3 centre(5, 5, 0);
    const GeoSeg circle = GeoSegMakeCircle(centre, 10.0);
    const struct { double a, b; } orders[] = {{-1.0, 2.0}, {2.0, -1.0}};
    for (const auto& order : orders) {
        SCOPED_TRACE("a = " + std::to_string(order.a) + ", b = " + std::to_string(order.b));
        const GeoBoolResult band = GeoSegBandRegion(circle, 0, 1, order.a, order.b);
        ASSERT_EQ(band.region.Count(), 2u);
        std::vector<double> radii;
        for (const GeoSeg& loop : band.region.segments) {
            radii.push_back(GeoVec3Length(loop.StartPoint() - centre));
            // The outer loop runs counter-clockwise, the hole clockwise.
            EXPECT_EQ(loop.Orientation(gUnitZ), radii.back() > 10.0 ? 1 : -1);
        }
        std::sort(radii.begin(), radii.end());
        EXPECT_NEAR(radii[0], 9.0, 1e-9);
        EXPECT_NEAR(radii[1], 12.0, 1e-9);
        EXPECT_NEAR(band.region.AreaProperties().area, kPi * (144.0 - 81.0), 1e-2);
        ExpectSides(band.region, {{centre + GeoVec3(8.5, 0, 0), -1},
                                  {centre + GeoVec3(0, 10, 0), 1},
                                  {centre + GeoVec3(-11.5, 0, 0), 1},
                                  {centre + GeoVec3(0, -12.5, 0), -1}});
    }
}

TEST_F(GeoSegBandTest, CircleShrunkPastItsCentreGivesTheWholeOuterDisc) {
    // The inner boundary would be the circle shrunk by 11, which does not exist: the band is
    // the disc of radius 12.
    const GeoBoolResult band = GeoSegBandRegion(GeoSegMakeCircle(gOrigin, 10.0), 0, 1, -11.0, 2.0);
    ASSERT_EQ(band.region.Count(), 1u);
    EXPECT_NEAR(GeoVec3Length(band.region.segments[0].StartPoint()), 12.0, 1e-9);
    ExpectSides(band.region, {{gOrigin, 1}, {{11.5, 0, 0}, 1}, {{0, 12.5, 0}, -1}});
}

TEST_F(GeoSegBandTest, ClosedSquareBandHasRoundOuterAndSharpInnerCorners) {
    // Counter-clockwise square 0..10, band from -1 to 2: outside up to 2 with corner arcs
    // (area 100 + 4 * 10 * 2 + pi * 2^2), inside down to the square 1..9 (area 64).
    const std::vector<GeoVec3> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const GeoBoolResult band = GeoSegBandRegion(GeoSegMakePolyline(square), 0, 1, -1.0, 2.0);
    ASSERT_EQ(band.region.Count(), 2u);
    EXPECT_NEAR(band.region.AreaProperties().area, 180.0 + 4.0 * kPi - 64.0, 1e-2);
    ExpectSides(band.region, {{{5, 5, 0}, -1},
                              {{1.5, 1.5, 0}, -1},
                              {{0.5, 5, 0}, 1},
                              {{-1.5, 5, 0}, 1},
                              {{-1.3, -1.3, 0}, 1},
                              {{-1.5, -1.5, 0}, -1},
                              {{12.5, 5, 0}, -1}});
}

// ---- Degenerate widths ---------------------------------------------------------------------

TEST_F(GeoSegBandTest, EqualDistancesGiveNoLoops) {
    const double fine = GeoFineTolerance();
    const struct {
        const char* name;
        GeoSeg segment;
        double a, b;
    } cases[] = {
        {"line, a = b", GeoSegMakeLine(kLineStart, kLineEnd), 1.0, 1.0},
        {"line, below the fine tolerance apart", GeoSegMakeLine(kLineStart, kLineEnd), 1.0, 1.0 + 0.5 * fine},
        {"circle, a = b", GeoSegMakeCircle(gOrigin, 10.0), -2.0, -2.0},
        {"symmetric band of half width 0", GeoSegMakeLine(kLineStart, kLineEnd), 0.0, -0.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoBoolResult band = GeoSegBandRegion(row.segment, 0, 1, row.a, row.b);
        EXPECT_TRUE(band.region.segments.empty());
        EXPECT_TRUE(GeoVec3Equal(band.region.normal, gUnitZ));
    }
}

// ---- Swept band ----------------------------------------------------------------------------

TEST_F(GeoSegBandTest, SweptBandOfDisjointCirclesIsTwoRings) {
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeCircle(gOrigin, 5.0));
    region.segments.push_back(GeoSegMakeCircle({30, 0, 0}, 5.0));
    const GeoBoolResult swept = GeoBerSweptBand(region, 1.0);
    EXPECT_TRUE(swept.report.IsComplete());
    ASSERT_EQ(swept.region.Count(), 4u);
    EXPECT_NEAR(swept.region.AreaProperties().area, 2.0 * kPi * (36.0 - 16.0), 1e-2);
    ExpectSides(swept.region,
                {{{5, 0, 0}, 1}, {{35, 0, 0}, 1}, {gOrigin, -1}, {{30, 0, 0}, -1}, {{15, 0, 0}, -1}});
}

TEST_F(GeoSegBandTest, SweptBandOfOverlappingCirclesIsTheirUnion) {
    // Rings 4..6 about (0, 0) and (8, 0) overlap: a point lies in the swept band exactly when
    // it lies in one of the rings.
    GeoBer region(gUnitZ);
    const GeoVec3 centres[] = {{0, 0, 0}, {8, 0, 0}};
    for (const GeoVec3& c : centres)
        region.segments.push_back(GeoSegMakeCircle(c, 5.0));
    const GeoBoolResult swept = GeoBerSweptBand(region, 1.0);
    EXPECT_TRUE(swept.report.IsComplete());
    ASSERT_FALSE(swept.region.segments.empty());
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> xs(-7.0, 15.0);
    std::uniform_real_distribution<double> ys(-7.0, 7.0);
    for (int sample = 0; sample < 500; ++sample) {
        const GeoVec3 p(xs(random), ys(random), 0.0);
        bool inRing = false;
        bool nearBoundary = false;
        for (const GeoVec3& c : centres) {
            const double r = GeoVec3Length(p - c);
            inRing = inRing || (r > 4.0 && r < 6.0);
            nearBoundary = nearBoundary || std::fabs(r - 4.0) < 1e-3 || std::fabs(r - 6.0) < 1e-3;
        }
        if (nearBoundary)
            continue;
        EXPECT_EQ(swept.region.PointSide(p), inRing ? 1 : -1)
            << "seed " << seed << ", sample (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(GeoSegBandTest, SweptBandOfAnEmptyRegionIsEmpty) {
    const GeoBoolResult swept = GeoBerSweptBand(GeoBer(gUnitZ), 1.0);
    EXPECT_TRUE(swept.region.segments.empty());
    EXPECT_TRUE(swept.report.IsComplete());
}
