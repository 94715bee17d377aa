// Tests of the compound-curve offset: closed and open chains with round and sharp corners,
// collapsing arcs (also beside sharp corners), chains that turn back, outlines that fall apart
// into loops, ranges inside one piece, the kept distance on seeded random and irregularly
// serrated outlines (these also against the region offset engine), the chain operations (pieces,
// self-hits, cuts, loop splitting) and the offset entry points of GeoVrb, GeoSeg and GeoBer.
#include "kernel/GeoVrbOffset.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoBerOffsetEngine.h"
#include "tests/kernel/OffsetFixtures.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

// Restores the abort flag and checks that no offset left gTolerance changed.
class GeoVrbOffsetTest : public ::testing::Test {
protected:
    void TearDown() override {
        gAbortRequested.store(0);
        EXPECT_EQ(gTolerance, 0.0001);
    }
};

GeoVrb Polyline(std::initializer_list<GeoVec3> points) {
    return GeoVrb(std::span<const GeoVec3>(points.begin(), points.size()));
}

GeoVrb Chain(const std::vector<GeoSeg>& segments) {
    return GeoVrb(std::span<const GeoSeg>(segments));
}

// The square (0,0)-(10,10), counter-clockwise, closed, four pieces of length 10.
GeoVrb Square10() {
    return Polyline({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
}

// The waist outline of the offset fixtures: two 10 x 10 lobes joined by a neck of width 2.
GeoVrb Waist() {
    const GeoBer region = OffsetFixtureWaist();
    return static_cast<const GeoVrb&>(*region.segments.front().curve);
}

GeoSeg WholeSegment(const GeoVrb& compound) {
    return GeoSeg(0.0, compound.TotalLength(), compound);
}

// The largest deviation of |distance| from the distance between the source and the points of
// the segment flattened finely.
double LargestDistanceError(const GeoSeg& source, const GeoSeg& offset, double distance) {
    std::vector<GeoVec3> points(1 << 16);
    const int count = offset.Polygonize(64, static_cast<int>(points.size()), points.data(), 1e-3);
    double worst = count > 0 ? 0.0 : gInfinite;
    for (int k = 0; k < count; ++k)
        worst = std::max(worst, std::fabs(source.DistanceTo(points[k]) - std::fabs(distance)));
    return worst;
}

struct PieceKinds {
    int lines = 0;
    int arcs = 0;
};

PieceKinds Kinds(const GeoSeg& segment) {
    PieceKinds kinds;
    for (const GeoSeg& piece : segment.Explode()) {
        if (piece.CurveType() == CURVE_STRAIGHT)
            ++kinds.lines;
        else if (piece.CurveType() == CURVE_CIRCLE)
            ++kinds.arcs;
    }
    return kinds;
}

// ---- Closed chains -------------------------------------------------------------------------

TEST_F(GeoVrbOffsetTest, ClosedSquareShrunkByOneIsTheEightSquare) {
    const GeoVrb square = Square10();
    double t0 = 0.0;
    double t1 = 40.0;
    const GeoBoolResult result = GeoVrbOffsetToRegion(square, gUnitZ, t0, t1, 0, 1.0);
    ASSERT_EQ(result.region.Count(), 1u);
    const GeoSeg& loop = result.region.segments.front();
    EXPECT_TRUE(loop.IsClosed());
    EXPECT_EQ(loop.Orientation(gUnitZ), 1);
    EXPECT_EQ(Kinds(loop).lines, 4);
    EXPECT_EQ(Kinds(loop).arcs, 0);
    EXPECT_NEAR(OffsetFixtureArea(result.region), 64.0, 1e-9);
    for (const GeoVec3& corner : {P(1, 1), P(9, 1), P(9, 9), P(1, 9)})
        EXPECT_NEAR(loop.DistanceTo(corner), 0.0, 1e-9);
    // [t0, t1] is the interval of the loop: the perimeter 32.
    EXPECT_NEAR(t0, 0.0, 1e-12);
    EXPECT_NEAR(t1, 32.0, 1e-9);
    EXPECT_LT(LargestDistanceError(WholeSegment(square), loop, 1.0), 1e-6);
}

TEST_F(GeoVrbOffsetTest, ClosedSquareGrownWithRoundCornersHasQuarterArcsAboutTheCorners) {
    const GeoVrb square = Square10();
    double t0 = 0.0;
    double t1 = 40.0;
    const GeoBoolResult result = GeoVrbOffsetToRegion(square, gUnitZ, t0, t1, 0, -1.0);
    ASSERT_EQ(result.region.Count(), 1u);
    const GeoSeg& loop = result.region.segments.front();
    int arcs = 0;
    for (const GeoSeg& piece : loop.Explode()) {
        if (piece.CurveType() == CURVE_STRAIGHT) {
            EXPECT_NEAR(piece.Length(), 10.0, 1e-9);
            continue;
        }
        ASSERT_EQ(piece.CurveType(), CURVE_CIRCLE);
        ++arcs;
        EXPECT_NEAR(std::fabs(piece.Radius()), 1.0, 1e-9);
        EXPECT_NEAR(piece.Length(), kPi / 2.0, 1e-9);
        const GeoVec3 c = piece.Center();
        EXPECT_VEC_NEAR(c, P(std::round(c.x / 10.0) * 10.0, std::round(c.y / 10.0) * 10.0), 1e-9);
    }
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(Kinds(loop).lines, 4);
    EXPECT_NEAR(OffsetFixtureArea(result.region), 140.0 + kPi, 1e-9);
    EXPECT_NEAR(t1 - t0, 40.0 + 2.0 * kPi, 1e-9);
    EXPECT_LT(LargestDistanceError(WholeSegment(square), loop, -1.0), 1e-6);
}

TEST_F(GeoVrbOffsetTest, ClosedSquareGrownWithSharpCornersIsTheTwelveSquare) {
    const GeoVrb square = Square10();
    double t0 = 0.0;
    double t1 = 40.0;
    const GeoBoolResult result = GeoVrbOffsetToRegion(square, gUnitZ, t0, t1, 1, -1.0);
    ASSERT_EQ(result.region.Count(), 1u);
    const GeoSeg& loop = result.region.segments.front();
    EXPECT_EQ(Kinds(loop).lines, 4);
    EXPECT_EQ(Kinds(loop).arcs, 0);
    EXPECT_NEAR(OffsetFixtureArea(result.region), 144.0, 1e-9);
    for (const GeoVec3& corner : {P(-1, -1), P(11, -1), P(11, 11), P(-1, 11)})
        EXPECT_NEAR(loop.DistanceTo(corner), 0.0, 1e-9);
}

TEST_F(GeoVrbOffsetTest, OnlyTheLowByteOfTheCornerModeCounts) {
    // The compound offset took any non-zero mode for sharp while the engine looked at the low
    // byte only: mode 256 grew the square with mitred corners here and round ones there.
    struct Row {
        int cornerMode;
        double area;
    };
    const Row rows[] = {{0, 140.0 + kPi}, {256, 140.0 + kPi}, {1, 144.0}, {257, 144.0}, {0x7F02, 144.0}};
    const GeoVrb square = Square10();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "corner mode " << row.cornerMode);
        double t0 = 0.0;
        double t1 = 40.0;
        const GeoBoolResult compound = GeoVrbOffsetToRegion(square, gUnitZ, t0, t1, row.cornerMode, -1.0);
        EXPECT_NEAR(OffsetFixtureArea(compound.region), row.area, 1e-9);
        const GeoOffsetEngineResult engine =
            GeoSegOffsetLoop(WholeSegment(square), gUnitZ, row.cornerMode, -1.0);
        EXPECT_NEAR(OffsetFixtureArea(engine.region), row.area, 1e-9);
    }
}

TEST_F(GeoVrbOffsetTest, NearlyStraightJointAtTheStartOfALoopIsJoinedLikeTheOthers) {
    // The loop starts at (0,0), where it bends left by 2 a, a = atan(0.015) (under 2 degrees):
    // (0,0) (10,0.15) (10,10) (-10,10) (-10,0.15) (0,0). Grown by 1, the offsets of the two
    // bottom sides are cut at their crossing (0, -1 / cos a) like every nearly straight joint,
    // although this joint closes the loop and is reached last.
    const GeoVrb loop = Polyline({P(0, 0), P(10, 0.15), P(10, 10), P(-10, 10), P(-10, 0.15), P(0, 0)});
    double t0 = 0.0;
    double t1 = loop.TotalLength();
    const GeoBoolResult result = GeoVrbOffsetToRegion(loop, gUnitZ, t0, t1, 0, -1.0);
    ASSERT_EQ(result.region.Count(), 1u);
    const GeoSeg& offset = result.region.segments.front();
    EXPECT_TRUE(offset.IsClosed());
    EXPECT_NEAR(offset.DistanceTo(P(0, -1.0 / std::cos(std::atan(0.015)))), 0.0, 1e-9);
    EXPECT_EQ(Kinds(offset).arcs, 4);
}

TEST_F(GeoVrbOffsetTest, SingleLoopFixturesThroughTheSegmentOffset) {
    // Every fixture of one loop, in its own corner mode, through GeoSeg::Offset: the loop offset
    // that the region offset by loops applies to each loop (which itself always rounds).
    for (const OffsetFixture& fixture : OffsetFixtures()) {
        const GeoBer source = fixture.makeRegion();
        if (source.Count() != 1)
            continue;
        SCOPED_TRACE(fixture.name);
        GeoBer result;
        source.segments.front().Offset(result, gUnitZ, fixture.cornerMode, fixture.distance);
        ASSERT_EQ(static_cast<int>(result.Count()), fixture.expectedLoops);
        EXPECT_NEAR(OffsetFixtureArea(result), fixture.expectedArea, kOffsetFixtureAreaTolerance);
    }
}

TEST_F(GeoVrbOffsetTest, OffsetsKeepTheirDistanceFromTheSource) {
    // A stadium: two lines of length 10 and two half circles of radius 3 (smooth joints).
    const GeoVrb stadium =
        Chain({GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeArcXY(10, 3, 3, -kPi / 2, kPi / 2),
               GeoSegMakeLine(P(10, 6), P(0, 6)), GeoSegMakeArcXY(0, 3, 3, kPi / 2, 1.5 * kPi)});
    // An L with a reflex corner, and a D: a line closed by a half circle.
    const GeoVrb lShape = Polyline({P(0, 0), P(10, 0), P(10, 4), P(4, 4), P(4, 10), P(0, 10), P(0, 0)});
    const GeoVrb dShape =
        Chain({GeoSegMakeLine(P(0, 0), P(0, -8)), GeoSegMakeArcXY(0, -4, 4, -kPi / 2, kPi / 2)});
    struct Case {
        const char* name;
        GeoVrb outline;
        double distance;
    } cases[] = {
        {"stadium grown", stadium, -2.0},
        {"stadium shrunk", stadium, 1.5},
        {"L grown", lShape, -1.5},
        {"L shrunk", lShape, 1.0},
        {"D grown", dShape, -1.0},
        {"D shrunk", dShape, 1.0},
        {"waist shrunk apart", Waist(), 1.5},
        {"waist grown", Waist(), -0.5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        double t0 = 0.0;
        double t1 = row.outline.TotalLength();
        const GeoBoolResult result = GeoVrbOffsetToRegion(row.outline, gUnitZ, t0, t1, 0, row.distance);
        ASSERT_GE(result.region.Count(), 1u);
        for (const GeoSeg& loop : result.region.segments) {
            EXPECT_TRUE(loop.IsClosed());
            EXPECT_LT(LargestDistanceError(WholeSegment(row.outline), loop, row.distance), 1e-6);
        }
    }
}

// A star-shaped polygon: vertices at increasing angles with random radii, counter-clockwise.
// Every joint turns by more than about 3.5 degrees: joints that turn by less than about 2
// degrees are joined sharp on purpose (see NearlyStraightJointIsJoinedSharp), which puts their
// corner point slightly farther than the distance.
GeoVrb RandomStar(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(5, 12);
    std::uniform_real_distribution<double> radius(6.0, 10.0);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (;;) {
        const int n = count(rng);
        std::vector<GeoVec3> points;
        for (int k = 0; k < n; ++k) {
            const double angle = (k + 0.5 + jitter(rng)) * 2.0 * kPi / n;
            const double r = radius(rng);
            points.push_back(P(r * std::cos(angle), r * std::sin(angle)));
        }
        bool turnsEverywhere = true;
        for (int k = 0; k < n; ++k) {
            const GeoVec3 in = GeoVec3Normalized(points[k] - points[(k + n - 1) % n]);
            const GeoVec3 out = GeoVec3Normalized(points[(k + 1) % n] - points[k]);
            turnsEverywhere = turnsEverywhere && std::fabs(GeoVec3Cross(in, out).z) > 0.06;
        }
        if (!turnsEverywhere)
            continue;
        points.push_back(points.front());
        return GeoVrb(std::span<const GeoVec3>(points));
    }
}

TEST_F(GeoVrbOffsetTest, RandomStarsGrownKeepTheirDistance) {
    constexpr unsigned kSeed = 20240611;
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<double> grow(0.2, 4.0);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", trial " << trial);
        const GeoVrb star = RandomStar(rng);
        const double distance = -grow(rng);
        double t0 = 0.0;
        double t1 = star.TotalLength();
        const GeoBoolResult result = GeoVrbOffsetToRegion(star, gUnitZ, t0, t1, 0, distance);
        // Growing never splits an outline.
        ASSERT_EQ(result.region.Count(), 1u);
        EXPECT_LT(LargestDistanceError(WholeSegment(star), result.region.segments.front(), distance), 1e-6);
    }
}

TEST_F(GeoVrbOffsetTest, RandomStarsShrunkKeepTheirDistance) {
    constexpr unsigned kSeed = 7741;
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<double> shrink(0.1, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", trial " << trial);
        const GeoVrb star = RandomStar(rng);
        const double distance = shrink(rng);
        double t0 = 0.0;
        double t1 = star.TotalLength();
        const GeoBoolResult result = GeoVrbOffsetToRegion(star, gUnitZ, t0, t1, 0, distance);
        ASSERT_GE(result.region.Count(), 1u);
        for (const GeoSeg& loop : result.region.segments)
            EXPECT_LT(LargestDistanceError(WholeSegment(star), loop, distance), 1e-6);
    }
}

TEST_F(GeoVrbOffsetTest, ShrinkingPastTheWidthLeavesNothing) {
    const GeoVrb rectangle = Polyline({P(0, 0), P(10, 0), P(10, 6), P(0, 6), P(0, 0)});
    double t0 = 0.0;
    double t1 = 32.0;
    const GeoBoolResult region = GeoVrbOffsetToRegion(rectangle, gUnitZ, t0, t1, 0, 4.0);
    EXPECT_EQ(region.region.Count(), 0u);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 0.0);
    double c0 = 0.0;
    double c1 = 32.0;
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetPieces(rectangle, gUnitZ, c0, c1, nullptr, 0, 4.0);
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsValid());
}

TEST_F(GeoVrbOffsetTest, WaistShrunkPastItsNeckFallsApartIntoTwoLobes) {
    const GeoVrb waist = Waist();
    const std::vector<GeoSeg> pieces =
        GeoVrbChainPieces(waist, 0, waist.pieceCount - 1, 0.0, waist.TotalLength());
    const std::vector<GeoSeg> chain = GeoVrbBuildOffsetChain(pieces, gUnitZ, true, nullptr, 0, 1.5);
    std::vector<GeoSeg> loops;
    EXPECT_TRUE(GeoVrbSplitChainLoops(chain, loops));
    // The two lobes run counter-clockwise; the offsets of the neck's sides cross each other at
    // both ends of the neck and form a clockwise loop between the lobes.
    int lobes = 0;
    int inverted = 0;
    for (const GeoSeg& loop : loops) {
        EXPECT_TRUE(loop.IsClosed());
        const int orientation = loop.Orientation(gUnitZ);
        if (orientation == 1)
            ++lobes;
        else if (orientation == -1)
            ++inverted;
    }
    EXPECT_EQ(lobes, 2);
    EXPECT_EQ(inverted, 1);

    // As a region: both lobes.
    double t0 = 0.0;
    double t1 = waist.TotalLength();
    const GeoBoolResult region = GeoVrbOffsetToRegion(waist, gUnitZ, t0, t1, 0, 1.5);
    ASSERT_EQ(region.region.Count(), 2u);
    EXPECT_NEAR(OffsetFixtureArea(region.region), OffsetFixtureWaistArea(), 1e-6);

    // As a curve: the lobe nearest the pick point, from either side.
    for (const GeoVec3& pick : {P(3, 3), P(20, 3)}) {
        double c0 = 0.0;
        double c1 = waist.TotalLength();
        const std::unique_ptr<GeoKrv> lobe = GeoVrbOffsetPieces(waist, gUnitZ, c0, c1, &pick, 0, 1.5);
        ASSERT_TRUE(lobe->IsValid());
        const GeoSeg loop(c0, c1, *lobe);
        EXPECT_TRUE(loop.IsClosed());
        // The lobe holds the point (1.5 inside the outline) nearest to the pick.
        const GeoVec3 inner = pick.x < 12.0 ? P(1.5, 1.5) : P(22.5, 1.5);
        EXPECT_NEAR(loop.DistanceTo(inner), 0.0, 1e-9);
    }
}

TEST_F(GeoVrbOffsetTest, AbortedLoopCombinationIsReported) {
    // The waist falls apart into three loops, which are combined by booleans; a set abort flag
    // stops them, and the report says so.
    const GeoVrb waist = Waist();
    gAbortRequested.store(1);
    double t0 = 0.0;
    double t1 = waist.TotalLength();
    const GeoBoolResult aborted = GeoVrbOffsetToRegion(waist, gUnitZ, t0, t1, 0, 1.5);
    gAbortRequested.store(0);
    EXPECT_TRUE(aborted.report.IsAborted());
    EXPECT_EQ(gTolerance, 0.0001);
    t0 = 0.0;
    t1 = waist.TotalLength();
    EXPECT_FALSE(GeoVrbOffsetToRegion(waist, gUnitZ, t0, t1, 0, 1.5).report.IsAborted());
}

TEST_F(GeoVrbOffsetTest, WithoutAPickPointTheLongestLoopIsTaken) {
    // The lobes of a waist with a big left lobe (0,0)-(20,20) and a small right one.
    const GeoVrb waist = Polyline({P(0, 0), P(20, 0), P(20, 9), P(24, 9), P(24, 5), P(30, 5), P(30, 15),
                                   P(24, 15), P(24, 11), P(20, 11), P(20, 20), P(0, 20), P(0, 0)});
    double t0 = 0.0;
    double t1 = waist.TotalLength();
    const std::unique_ptr<GeoKrv> lobe = GeoVrbOffsetPieces(waist, gUnitZ, t0, t1, nullptr, 0, 1.5);
    ASSERT_TRUE(lobe->IsValid());
    const GeoSeg loop(t0, t1, *lobe);
    EXPECT_NEAR(loop.DistanceTo(P(1.5, 1.5)), 0.0, 1e-9);
}

TEST_F(GeoVrbOffsetTest, ClockwiseLoopThroughTheSegmentOffsetKeepsItsSense) {
    GeoSeg clockwise = WholeSegment(Square10());
    clockwise.Reverse();
    ASSERT_EQ(clockwise.Orientation(gUnitZ), -1);
    GeoBer result;
    // Left of a clockwise loop's travel is outside: a positive distance grows it.
    clockwise.Offset(result, gUnitZ, 1, 1.0);
    ASSERT_EQ(result.Count(), 1u);
    EXPECT_EQ(result.segments.front().Orientation(gUnitZ), -1);
    EXPECT_NEAR(OffsetFixtureArea(result), -144.0, 1e-9);
}

// ---- Open chains -------------------------------------------------------------------------

TEST_F(GeoVrbOffsetTest, OpenLGetsTheCornerOfItsMode) {
    // (0,0) -> (10,0) -> (10,10): a left turn, so +1 is the inner side.
    const GeoVrb l = Polyline({P(0, 0), P(10, 0), P(10, 10)});
    struct Case {
        const char* name;
        int cornerMode;
        double distance;
        std::vector<GeoVec3> vertices; // start, joints, end of the offset
        int arcs;
    } cases[] = {
        {"outer round", 0, -1.0, {P(0, -1), P(10, -1), P(11, 0), P(11, 10)}, 1},
        {"outer sharp", 1, -1.0, {P(0, -1), P(11, -1), P(11, 10)}, 0},
        {"inner round", 0, 1.0, {P(0, 1), P(9, 1), P(9, 10)}, 0},
        {"inner sharp", 1, 1.0, {P(0, 1), P(9, 1), P(9, 10)}, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        double t0 = 0.0;
        double t1 = 20.0;
        const std::unique_ptr<GeoKrv> curve =
            GeoVrbOffsetCurve(l, gUnitZ, t0, t1, row.cornerMode, row.distance);
        const GeoSeg offset(t0, t1, *curve);
        const std::vector<GeoSeg> pieces = offset.Explode();
        ASSERT_EQ(pieces.size() + 1, row.vertices.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_VEC_NEAR(pieces[k].StartPoint(), row.vertices[k], 1e-9);
            EXPECT_VEC_NEAR(pieces[k].EndPoint(), row.vertices[k + 1], 1e-9);
        }
        EXPECT_EQ(Kinds(offset).arcs, row.arcs);
        if (row.arcs == 1) {
            EXPECT_VEC_NEAR(pieces[1].Center(), P(10, 0), 1e-9);
            EXPECT_NEAR(pieces[1].Length(), kPi / 2.0, 1e-9);
        }
    }
}

TEST_F(GeoVrbOffsetTest, ArcThatWouldShrinkThroughItsCentreIsLeftOut) {
    // A line along +X, a quarter arc of radius 2 turning left about (10,2), a line along +Y.
    const GeoVrb chain = Chain({GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeArcXY(10, 2, 2, -kPi / 2, 0.0),
                                GeoSegMakeLine(P(12, 2), P(12, 10))});
    double t0 = 0.0;
    double t1 = chain.TotalLength();
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, 3.0);
    const GeoSeg offset(t0, t1, *curve);
    const std::vector<GeoSeg> pieces = offset.Explode();
    // The shifted lines y = 3 and x = 9 meet directly at (9,3).
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_VEC_NEAR(pieces[0].StartPoint(), P(0, 3), 1e-9);
    EXPECT_VEC_NEAR(pieces[0].EndPoint(), P(9, 3), 1e-9);
    EXPECT_VEC_NEAR(pieces[1].EndPoint(), P(9, 10), 1e-9);
    EXPECT_EQ(Kinds(offset).arcs, 0);
}

TEST_F(GeoVrbOffsetTest, ChainTurningBackGetsAHalfCircle) {
    struct Case {
        const char* name;
        std::vector<GeoSeg> chain;
    } cases[] = {
        // A line along +X, then an arc that leaves (10,0) along -X.
        {"line then arc", {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeArcXY(10, -3, 3, 0.5 * kPi, kPi)}},
        // A line along +X, then back along -X.
        {"two lines", {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(4, 0))}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoVrb chain = Chain(row.chain);
        double t0 = 0.0;
        double t1 = chain.TotalLength();
        const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, 1.0);
        const GeoSeg offset(t0, t1, *curve);
        const std::vector<GeoSeg> pieces = offset.Explode();
        ASSERT_EQ(pieces.size(), 3u);
        const GeoSeg& turn = pieces[1];
        ASSERT_EQ(turn.CurveType(), CURVE_CIRCLE);
        EXPECT_VEC_NEAR(turn.Center(), P(10, 0), 1e-9);
        EXPECT_NEAR(std::fabs(turn.Radius()), 1.0, 1e-9);
        EXPECT_NEAR(turn.Length(), kPi, 1e-9);
        EXPECT_VEC_NEAR(turn.StartPoint(), P(10, 1), 1e-9);
        EXPECT_VEC_NEAR(turn.EndPoint(), P(10, -1), 1e-9);
        EXPECT_LT(LargestDistanceError(WholeSegment(chain), offset, 1.0), 1e-6);
    }
}

TEST_F(GeoVrbOffsetTest, NearlyStraightAndNearlyReversedJointsKeepTheDistance) {
    // Joints that turn by less than 2 degrees from straight or from turning back, offset on the
    // side where the offsets leave a gap. The gap is closed by an arc about the corner point
    // (the half circle where the chain turns back), so every point of the offset keeps the
    // distance: a straight bridge across the gap would cut the corner nearer than |d|.
    const double a = 1.5 * kPi / 180.0;
    const GeoVec3 centre = P(10.0 + 50.0 * std::sin(-a), -50.0 * std::cos(-a));
    const double startAngle = 0.5 * kPi - a;
    struct Case {
        const char* name;
        std::vector<GeoSeg> chain;
        double distance;
        double radius;   // of the joining arc about (10, 0)
        double maxError; // of the distance from the chain
    } cases[] = {
        // A line along +X, then a clockwise arc of radius 50 leaving (10, 0) turned 1.5 degrees
        // to the right; offset to the left by 20.
        {"line then arc, 1.5 degrees",
         {GeoSegMakeLine(P(0, 0), P(10, 0)),
          GeoSegMakeArcXY(centre.x, centre.y, 50.0, startAngle, startAngle - 20.0 * kPi / 180.0)},
         20.0,
         20.0,
         1e-6},
        // A line along +X, then back to (0, 0.2): 1.15 degrees short of turning back; offset to
        // the right by 1, outside the thin wedge. The half circle leaves the first offset
        // tangentially, so it ends on the second one with a radius 1e-4 too large.
        {"two lines turning back",
         {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(0, 0.2))},
         -1.0,
         1.0,
         1e-3},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(GeoPointNear(row.chain[1].StartPoint(), P(10, 0), 1e-9));
        const GeoVrb chain = Chain(row.chain);
        double t0 = 0.0;
        double t1 = chain.TotalLength();
        const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, row.distance);
        const GeoSeg offset(t0, t1, *curve);
        EXPECT_LT(LargestDistanceError(WholeSegment(chain), offset, row.distance), row.maxError);
        const std::vector<GeoSeg> pieces = offset.Explode();
        ASSERT_EQ(pieces.size(), 3u);
        ASSERT_EQ(pieces[1].CurveType(), CURVE_CIRCLE);
        EXPECT_NEAR(GeoVec3Distance(pieces[1].Center(), P(10, 0)), 0.0, 1e-3);
        EXPECT_NEAR(std::fabs(pieces[1].Radius()), row.radius, 1e-3);
    }
}

TEST_F(GeoVrbOffsetTest, NearlyStraightJointIsJoinedSharp) {
    // (0,0) -> (10,0) -> (20,0.3): a left turn by a = atan(0.03), about 1.7 degrees. Grown on
    // the outer side by 2, the two shifted lines are cut at their crossing instead of being
    // joined by an arc: the corner lies 2 / cos(a / 2) from (10,0), along the outer bisector.
    const GeoVrb chain = Polyline({P(0, 0), P(10, 0), P(20, 0.3)});
    double t0 = 0.0;
    double t1 = chain.TotalLength();
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, -2.0);
    const GeoSeg offset(t0, t1, *curve);
    const std::vector<GeoSeg> pieces = offset.Explode();
    ASSERT_EQ(pieces.size(), 2u);
    const double a = std::atan(0.03);
    const GeoVec3 outward = P(std::sin(a / 2.0), -std::cos(a / 2.0));
    EXPECT_VEC_NEAR(pieces[0].EndPoint(), P(10, 0) + outward * (2.0 / std::cos(a / 2.0)), 1e-9);
    EXPECT_EQ(Kinds(offset).arcs, 0);
}

TEST_F(GeoVrbOffsetTest, OpenPartOfAClosedCompoundIsOffsetAsAnOpenChain) {
    // Three sides of the square, [0, 30]: the ends (0,0) and (0,10) stay apart, so the offset
    // has free ends and no join between them.
    const GeoVrb square = Square10();
    double t0 = 0.0;
    double t1 = 30.0;
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(square, gUnitZ, t0, t1, 0, 1.0);
    const GeoSeg offset(t0, t1, *curve);
    EXPECT_FALSE(offset.IsClosed());
    EXPECT_VEC_NEAR(offset.StartPoint(), P(0, 1), 1e-9);
    EXPECT_VEC_NEAR(offset.EndPoint(), P(0, 9), 1e-9);
    EXPECT_NEAR(offset.Length(), 9.0 + 8.0 + 9.0, 1e-9);
}

TEST_F(GeoVrbOffsetTest, OpenChainKeepsItsFreeEndsWhereItsOffsetCrossesItself) {
    // Round the square and down past the start: (0,0) (10,0) (10,10) (0,10) (0,-5). Shrunk by
    // 1, the last offset x = 1 crosses the first y = 1 at (1,1); an open offset keeps both free
    // ends, from (0,1) to (1,-5): 9 + 8 + 8 + 14 long.
    const GeoVrb chain = Polyline({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, -5)});
    double t0 = 0.0;
    double t1 = chain.TotalLength();
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, 1.0);
    const GeoSeg offset(t0, t1, *curve);
    EXPECT_VEC_NEAR(offset.StartPoint(), P(0, 1), 1e-9);
    EXPECT_VEC_NEAR(offset.EndPoint(), P(1, -5), 1e-9);
    EXPECT_NEAR(offset.Length(), 39.0, 1e-9);
}

TEST_F(GeoVrbOffsetTest, OpenChainThroughTheSegmentOffsetIsOneOpenLoop) {
    const GeoSeg l = WholeSegment(Polyline({P(0, 0), P(10, 0), P(10, 10)}));
    GeoBer result;
    l.Offset(result, gUnitZ, 0, -1.0);
    ASSERT_EQ(result.Count(), 1u);
    const GeoSeg& offset = result.segments.front();
    EXPECT_FALSE(offset.IsClosed());
    EXPECT_NEAR(offset.Length(), 20.0 + kPi / 2.0, 1e-9);
}

// ---- Ranges, small distances, entry points ----------------------------------------------------

TEST_F(GeoVrbOffsetTest, RangeInsideOnePieceIsThatPiecesOwnOffset) {
    // A line of length 10, then a quarter arc of radius 4 about (10,4) turning left.
    const GeoVrb chain = Chain({GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeArcXY(10, 4, 4, -kPi / 2, 0.0)});
    {
        SCOPED_TRACE("inside the line");
        double t0 = 2.0;
        double t1 = 7.0;
        const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, 1.0);
        ASSERT_EQ(curve->TypeCode(), CURVE_STRAIGHT);
        EXPECT_VEC_NEAR(curve->EvaluateAt(t0), P(2, 1), 1e-9);
        EXPECT_VEC_NEAR(curve->EvaluateAt(t1), P(7, 1), 1e-9);
    }
    {
        SCOPED_TRACE("inside the arc");
        // The arc runs over [10, 10 + 2 pi]; its middle quarter by arc length.
        double t0 = 10.0 + kPi / 2.0;
        double t1 = 10.0 + 1.5 * kPi;
        double r0 = t0;
        double r1 = t1;
        const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 0, 1.0);
        ASSERT_EQ(curve->TypeCode(), CURVE_CIRCLE);
        EXPECT_NEAR(static_cast<const GeoKrs&>(*curve).radius, 3.0, 1e-9);
        // The ends are those of the source range moved 1 toward the centre.
        const GeoVec3 centre = P(10, 4);
        for (const auto& [onOffset, onSource] : {std::pair{t0, r0}, std::pair{t1, r1}}) {
            const GeoVec3 source = chain.EvaluateAt(onSource);
            EXPECT_VEC_NEAR(curve->EvaluateAt(onOffset), centre + (source - centre) * 0.75, 1e-9);
        }
        // The same through the region route: the piece's offset as the one loop, with the
        // interval the piece reported.
        double g0 = r0;
        double g1 = r1;
        const GeoBoolResult region = GeoVrbOffsetToRegion(chain, gUnitZ, g0, g1, 0, 1.0);
        ASSERT_EQ(region.region.Count(), 1u);
        EXPECT_NEAR(g0, t0, 1e-12);
        EXPECT_NEAR(g1, t1, 1e-12);
    }
}

TEST_F(GeoVrbOffsetTest, DistanceBelowTheFineToleranceGivesTheSourceItself) {
    const GeoVrb square = Square10();
    const double tiny = 0.001 * gTolerance;
    double t0 = 0.0;
    double t1 = 40.0;
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetPieces(square, gUnitZ, t0, t1, nullptr, 0, tiny);
    EXPECT_TRUE(curve->IsSameCurve(square));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 40.0);
    const GeoBoolResult region = GeoVrbOffsetToRegion(square, gUnitZ, t0, t1, 0, tiny);
    ASSERT_EQ(region.region.Count(), 1u);
    EXPECT_TRUE(region.region.segments.front().curve->IsSameCurve(square));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 40.0);
}

TEST_F(GeoVrbOffsetTest, EmptyCompoundGivesTheEmptyCurve) {
    const GeoVrb empty;
    double t0 = 0.0;
    double t1 = 5.0;
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetPieces(empty, gUnitZ, t0, t1, nullptr, 0, 1.0);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->TypeCode(), CURVE_VOID);
    EXPECT_EQ(t1, 5.0);
}

TEST_F(GeoVrbOffsetTest, CompoundOffsetOperationsUseTheChainOffset) {
    const GeoVrb square = Square10();
    {
        SCOPED_TRACE("OffsetCurve");
        double t0 = 0.0;
        double t1 = 40.0;
        const std::unique_ptr<GeoKrv> curve = square.OffsetCurve(1.0, gUnitZ, t0, t1);
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(t1 - t0, 32.0, 1e-9);
        EXPECT_NEAR(OffsetFixtureArea(GeoBer(GeoSeg(t0, t1, *curve))), 64.0, 1e-9);
    }
    {
        SCOPED_TRACE("ParallelThroughPoint");
        // Through (5,-2): 2 outside the bottom side, so the square grown by 2 with round corners.
        const std::unique_ptr<GeoKrv> curve = square.ParallelThroughPoint(P(5, -2));
        ASSERT_NE(curve, nullptr);
        ASSERT_TRUE(curve->IsValid());
        const GeoSeg loop(0.0, GeoVrbTotalLength(*curve), *curve);
        EXPECT_NEAR(loop.DistanceTo(P(5, -2)), 0.0, 1e-9);
        EXPECT_NEAR(std::fabs(OffsetFixtureArea(GeoBer(loop))), 100.0 + 80.0 + 4.0 * kPi, 1e-9);
    }
}

TEST_F(GeoVrbOffsetTest, ParallelThroughPointInPlaneTakesTheSideOfThePoint) {
    const GeoVrb square = Square10();
    struct Case {
        const char* name;
        GeoVec3 point;
        double expectedArea;
    } cases[] = {
        {"outside, 2 below the bottom side", P(5, -2), 100.0 + 80.0 + 4.0 * kPi},
        {"inside, 3 above the bottom side", P(5, 3), 16.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        double t0 = 0.0;
        double t1 = 40.0;
        const std::unique_ptr<GeoKrv> curve =
            GeoVrbParallelThroughPointInPlane(square, row.point, gUnitZ, t0, t1);
        const GeoSeg loop(t0, t1, *curve);
        EXPECT_NEAR(loop.DistanceTo(row.point), 0.0, 1e-9);
        EXPECT_NEAR(OffsetFixtureArea(GeoBer(loop)), row.expectedArea, 1e-9);
    }
    double t0 = 0.0;
    double t1 = 40.0;
    const std::unique_ptr<GeoKrv> itself = GeoVrbParallelThroughPointInPlane(square, P(5, 0), gUnitZ, t0, t1);
    EXPECT_TRUE(itself->IsSameCurve(square));
}

// ---- Chain operations ----------------------------------------------------------------------

TEST_F(GeoVrbOffsetTest, ChainPiecesCutTheRangeAndLeaveOutTinyParts) {
    const GeoVrb square = Square10();
    // From the middle of side 1 to the middle of side 3: the tail of side 1, side 2, the head
    // of side 3, each starting at parameter 0.
    const std::vector<GeoSeg> pieces = GeoVrbChainPieces(square, 0, 2, 5.0, 25.0);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_VEC_NEAR(pieces[0].StartPoint(), P(5, 0), 1e-12);
    EXPECT_NEAR(pieces[0].t0, 0.0, 1e-12);
    EXPECT_NEAR(pieces[0].Length(), 5.0, 1e-12);
    EXPECT_NEAR(pieces[1].Length(), 10.0, 1e-12);
    EXPECT_VEC_NEAR(pieces[2].EndPoint(), P(5, 10), 1e-12);
    // A head of 1.5 tolerances on side 3 is left out.
    EXPECT_EQ(GeoVrbChainPieces(square, 0, 2, 5.0, 20.0 + 1.5 * gTolerance).size(), 2u);
    EXPECT_EQ(GeoVrbChainPieces(square, 0, 2, 5.0, 20.0 + 3.0 * gTolerance).size(), 3u);
}

// A figure eight: from the origin right and up around the upper-right square, back through
// the origin and around the lower-left square. The crossing is at the origin.
std::vector<GeoSeg> FigureEight() {
    return {GeoSegMakeLine(P(-5, -5), P(5, 5)), GeoSegMakeLine(P(5, 5), P(5, -5)),
            GeoSegMakeLine(P(5, -5), P(-5, 5)), GeoSegMakeLine(P(-5, 5), P(-5, -5))};
}

TEST_F(GeoVrbOffsetTest, SelfHitIgnoresJointsAndFindsCrossings) {
    const std::vector<GeoSeg> square = WholeSegment(Square10()).Explode();
    for (int j = 0; j < 4; ++j)
        for (int i = j + 1; i < 4; ++i)
            EXPECT_FALSE(GeoVrbChainSelfHit(square, j, i).has_value()) << j << " " << i;
    const std::vector<GeoSeg> eight = FigureEight();
    const std::optional<GeoVec3> hit = GeoVrbChainSelfHit(eight, 0, 2);
    ASSERT_TRUE(hit.has_value());
    EXPECT_VEC_NEAR(*hit, P(0, 0), 1e-9);
    EXPECT_FALSE(GeoVrbChainSelfHit(eight, 0, 1).has_value());
}

TEST_F(GeoVrbOffsetTest, CutLoopSeparatesTheLoopFromTheRest) {
    std::vector<GeoSeg> chain = FigureEight();
    const std::vector<GeoSeg> rest = GeoVrbCutLoop(chain, P(0, 0), 0, 2);
    // The loop: (0,0) -> (5,5) -> (5,-5) -> (0,0); the rest: (0,0) -> (-5,5) -> (-5,-5) -> (0,0).
    ASSERT_EQ(chain.size(), 3u);
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_TRUE(GeoSegChainIsClosed(chain));
    EXPECT_TRUE(GeoSegChainIsClosed(rest));
    EXPECT_VEC_NEAR(chain.front().StartPoint(), P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(rest.front().StartPoint(), P(0, 0), 1e-9);
    EXPECT_VEC_NEAR(rest[1].StartPoint(), P(-5, 5), 1e-9);
}

TEST_F(GeoVrbOffsetTest, SplitChainLoopsSeparatesAFigureEight) {
    std::vector<GeoSeg> loops;
    EXPECT_TRUE(GeoVrbSplitChainLoops(FigureEight(), loops));
    ASSERT_EQ(loops.size(), 2u);
    // The right lobe runs clockwise (right along the diagonal, then down), the left one
    // counter-clockwise; each is a triangle of area 25.
    EXPECT_NEAR(OffsetFixtureArea(GeoBer(loops[0])), -25.0, 1e-9);
    EXPECT_NEAR(OffsetFixtureArea(GeoBer(loops[1])), 25.0, 1e-9);

    std::vector<GeoSeg> simple;
    EXPECT_FALSE(GeoVrbSplitChainLoops(WholeSegment(Square10()).Explode(), simple));
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_NEAR(OffsetFixtureArea(GeoBer(simple.front())), 100.0, 1e-9);

    std::vector<GeoSeg> none;
    const std::vector<GeoSeg> open = {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 10))};
    EXPECT_FALSE(GeoVrbSplitChainLoops(open, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(GeoVrbOffsetTest, RegionLoopsOfASelfCrossingOutlineAreSplit) {
    const GeoSeg outline = GeoSegMakeCompound(FigureEight());
    const GeoBer region(OffsetFixtureSquare10());
    const GeoBer counterClockwise = region.SegmentLoopsWithOrientation(outline, 1);
    const GeoBer clockwise = region.SegmentLoopsWithOrientation(outline, -1);
    ASSERT_EQ(counterClockwise.Count(), 1u);
    ASSERT_EQ(clockwise.Count(), 1u);
    EXPECT_NEAR(OffsetFixtureArea(counterClockwise), 25.0, 1e-9);
    EXPECT_NEAR(OffsetFixtureArea(clockwise), -25.0, 1e-9);
}

TEST_F(GeoVrbOffsetTest, ChainClosednessPickingAndLength) {
    const std::vector<GeoSeg> square = WholeSegment(Square10()).Explode();
    EXPECT_TRUE(GeoSegChainIsClosed(square));
    EXPECT_FALSE(GeoSegChainIsClosed({}));
    std::vector<GeoSeg> gap = square;
    gap.pop_back();
    EXPECT_FALSE(GeoSegChainIsClosed(gap));

    const std::vector<GeoSeg> loops = {GeoSegMakeCircleXY(0, 0, 2), GeoSegMakeCircleXY(20, 0, 5),
                                       GeoSegMakeCircleXY(40, 0, 3)};
    EXPECT_EQ(GeoSegPickLoop(loops, nullptr), 1);
    const GeoVec3 nearThird = P(44, 0);
    EXPECT_EQ(GeoSegPickLoop(loops, &nearThird), 2);
    EXPECT_EQ(GeoSegPickLoop(std::span<const GeoSeg>(loops).first(1), &nearThird), 0);

    EXPECT_NEAR(GeoVrbTotalLength(Square10()), 40.0, 1e-12);
    EXPECT_EQ(GeoVrbTotalLength(GeoVrb()), 0.0);
    EXPECT_EQ(GeoVrbTotalLength(GeoKrs(5.0)), 0.0);
}

TEST_F(GeoVrbOffsetTest, TrimmingJoinsOverlappingNeighbours) {
    // Two raw offset lines of an inner corner, each running past the other: cut at (9,1).
    std::vector<GeoSeg> raw = {GeoSegMakeLine(P(0, 1), P(10.1, 1)), GeoSegMakeLine(P(9, -0.1), P(9, 10))};
    const GeoOffsetTrim trimmed = GeoVrbTrimOffsetChain(raw, false, nullptr);
    EXPECT_EQ(trimmed.runCount, 1);
    EXPECT_VEC_NEAR(trimmed.chain.StartPoint(), P(0, 1), 1e-9);
    EXPECT_VEC_NEAR(trimmed.chain.EndPoint(), P(9, 10), 1e-9);
    EXPECT_NEAR(trimmed.chain.Length(), 18.0, 1e-9);
}

// ---- Outlines toothed finer than the offset ----------------------------------------------------

// A closed counter-clockwise polyline of `vertices` corners about the origin, alternating between
// the tip radius and the valley radius 1 further in, tips about 1 apart. Offset by 2 the teeth
// are smaller than the distance: every tooth's offset is cut off by its neighbours', so the
// trimmed raw chain falls into one run per tooth, which the run merging has to join into one loop.
struct SerratedOutline {
    GeoVrb outline;
    double tipRadius = 0.0;
    double valleyRadius = 0.0;
    double halfPitchAngle = 0.0; // every direction lies within this angle of a tip and of a valley
};

SerratedOutline Serrated(int vertices) {
    SerratedOutline s;
    s.tipRadius = (vertices / 2) / (2.0 * kPi) + 0.5;
    s.valleyRadius = s.tipRadius - 1.0;
    s.halfPitchAngle = 2.0 * kPi / vertices;
    std::vector<GeoVec3> points;
    for (int k = 0; k < vertices; ++k) {
        const double angle = 2.0 * kPi * k / vertices;
        const double radius = k % 2 == 0 ? s.tipRadius : s.valleyRadius;
        points.push_back(P(radius * std::cos(angle), radius * std::sin(angle)));
    }
    points.push_back(points.front());
    s.outline = GeoVrb(std::span<const GeoVec3>(points));
    return s;
}

// The offset region lies between two discs about the origin. A point at radius r in a direction
// within the half pitch angle phi of a tip (or valley) at radius R lies
// sqrt((r - R)^2 + 2 r R (1 - cos phi)) from it.
// - Grown by d: the outline lies in the disc of the tip radius, so the region in the disc of
//   radius tip + d; every point up to radius tip + sqrt(d^2 - 2 (tip + d) tip (1 - cos phi)) is
//   within d of a tip (points below the tip radius are nearer still), so that disc is covered.
// - Shrunk by d: the polygon of the valleys lies in the outline (each tooth stands outside its
//   edge), so the disc of radius valley cos phi - d lies in the region. A point of the region is
//   at least d from every valley corner, so its radius is at most
//   valley - sqrt(d^2 - 2 valley^2 (1 - cos phi)); beyond the valley radius the teeth are too
//   thin (1 + 2 tip valley (1 - cos phi) < d^2).
struct DiscBounds {
    double inner = 0.0;
    double outer = 0.0;
};

DiscBounds SerratedOffsetBounds(const SerratedOutline& s, double grow, double d) {
    const double chord = 1.0 - std::cos(s.halfPitchAngle);
    if (grow > 0.0)
        return {s.tipRadius + std::sqrt(d * d - 2.0 * (s.tipRadius + d) * s.tipRadius * chord),
                s.tipRadius + d};
    return {s.valleyRadius * std::cos(s.halfPitchAngle) - d,
            s.valleyRadius - std::sqrt(d * d - 2.0 * s.valleyRadius * s.valleyRadius * chord)};
}

TEST_F(GeoVrbOffsetTest, SerratedOutlineOffsetBeyondItsTeethIsOneLoopAtTheDistance) {
    constexpr double kDistance = 2.0;
    const SerratedOutline serrated = Serrated(200);
    const GeoSeg source = WholeSegment(serrated.outline);
    ASSERT_TRUE(source.IsClosed());
    struct Row {
        const char* name;
        double grow; // +1 outward, -1 inward; about +Z the offset distance is -grow * d
    };
    const Row rows[] = {{"grown: round arcs about the tips", 1.0}, {"shrunk: arcs about the valleys", -1.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double t0 = 0.0;
        double t1 = serrated.outline.TotalLength();
        const GeoBoolResult result =
            GeoVrbOffsetToRegion(serrated.outline, gUnitZ, t0, t1, 0, -row.grow * kDistance);
        ASSERT_EQ(result.region.Count(), 1u);
        const GeoSeg& loop = result.region.segments.front();
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_EQ(loop.Orientation(gUnitZ), 1);
        EXPECT_LT(LargestDistanceError(source, loop, kDistance), 1e-6);
        const DiscBounds bounds = SerratedOffsetBounds(serrated, row.grow, kDistance);
        const double area = OffsetFixtureArea(result.region);
        EXPECT_GE(area, kPi * bounds.inner * bounds.inner);
        EXPECT_LE(area, kPi * bounds.outer * bounds.outer);

        // The curve route makes the same loop.
        t0 = 0.0;
        t1 = serrated.outline.TotalLength();
        const std::unique_ptr<GeoKrv> curve =
            GeoVrbOffsetCurve(serrated.outline, gUnitZ, t0, t1, 0, -row.grow * kDistance);
        ASSERT_TRUE(curve->IsValid());
        EXPECT_NEAR(GeoSeg(t0, t1, *curve).Length(), loop.Length(), 1e-9);
    }
}

// ---- Irregular serrated outlines against the region offset engine ----------------------------

// A number in [lo, hi) from the generator's raw output: the distributions of <random> differ
// between standard libraries, the raw output of mt19937 does not, so a seed gives the same
// outlines everywhere.
double Uniform(std::mt19937& rng, double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(rng()) / 4294967296.0);
}

// The pieces of a closed chain meet only where neighbours join.
bool MeetOnlyAtJoints(const std::vector<GeoSeg>& pieces) {
    const size_t n = pieces.size();
    std::vector<GeoBox3> boxes;
    for (const GeoSeg& piece : pieces)
        boxes.push_back(GeoBox3Grown(piece.BoundingBox(), 1e-3));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const GeoBox3& a = boxes[i];
            const GeoBox3& b = boxes[j];
            if (a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax)
                continue;
            GeoVec3 points[8];
            double onI[8];
            double onJ[8];
            const int count = pieces[i].Intersections(pieces[j], 8, points, onI, onJ);
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (count == 0)
                continue;
            const GeoVec3 joint = j == i + 1 ? pieces[i].EndPoint() : pieces[i].StartPoint();
            if (!neighbours || count > 1 || GeoVec3Distance(points[0], joint) > 1e-6)
                return false;
        }
    }
    return true;
}

// A closed counter-clockwise outline of 60 to 300 vertices about the origin: tips and valleys
// alternate at random angular spacings around a slightly elliptic base curve, each tooth with
// its own depth (0.2 to 1.5), the vertices 0.5 to 1.2 apart on average. In half of the outlines
// about a third of the edges are arcs bulging to either side. Every joint turns by more than
// 4 degrees (a joint turning by less than 2 degrees is joined sharp on purpose, which puts its
// corner point farther than the distance) and by less than 172 degrees, and the outline does not
// touch itself.
GeoVrb IrregularSerrated(std::mt19937& rng) {
    for (;;) {
        const int n = 2 * static_cast<int>(Uniform(rng, 30.0, 151.0));
        const bool withArcs = Uniform(rng, 0.0, 1.0) < 0.5;
        std::vector<double> gaps(static_cast<size_t>(n));
        double gapSum = 0.0;
        for (double& gap : gaps) {
            gap = Uniform(rng, 0.4, 1.4);
            gapSum += gap;
        }
        const double base = n * Uniform(rng, 0.5, 1.2) / (2.0 * kPi);
        const double wobble = Uniform(rng, 0.0, 0.1);
        const double phase = Uniform(rng, 0.0, 2.0 * kPi);
        double angle = Uniform(rng, 0.0, 2.0 * kPi);
        std::vector<GeoVec3> points;
        for (int k = 0; k < n; ++k) {
            const double depth = Uniform(rng, 0.2, 1.5);
            const double r =
                base * (1.0 + wobble * std::sin(2.0 * angle + phase)) + (k % 2 == 0 ? 0.5 : -0.5) * depth;
            points.push_back(P(r * std::cos(angle), r * std::sin(angle)));
            angle += 2.0 * kPi * gaps[static_cast<size_t>(k)] / gapSum;
        }
        std::vector<GeoSeg> pieces;
        for (int k = 0; k < n; ++k) {
            const GeoVec3 a = points[static_cast<size_t>(k)];
            const GeoVec3 b = points[static_cast<size_t>((k + 1) % n)];
            if (withArcs && Uniform(rng, 0.0, 1.0) < 0.35) {
                // The start direction turns from the chord by half the arc's sweep.
                const GeoVec3 chord = GeoVec3Normalized(b - a);
                const double half = (Uniform(rng, 0.0, 1.0) < 0.5 ? -1.0 : 1.0) * Uniform(rng, 0.15, 0.65);
                const GeoVec3 start = P(chord.x * std::cos(half) - chord.y * std::sin(half),
                                        chord.x * std::sin(half) + chord.y * std::cos(half));
                pieces.push_back(GeoSegMakeArcStartDirEnd(a, start, b));
            } else {
                pieces.push_back(GeoSegMakeLine(a, b));
            }
        }
        bool joints = true;
        for (int k = 0; k < n && joints; ++k) {
            const GeoVec3 in = pieces[static_cast<size_t>(k)].EndTangent();
            const GeoVec3 out = pieces[static_cast<size_t>((k + 1) % n)].StartTangent();
            joints = std::fabs(GeoVec3Cross(in, out).z) > 0.07 && GeoVec3Dot(in, out) > -0.99;
        }
        if (joints && MeetOnlyAtJoints(pieces))
            return Chain(pieces);
    }
}

// The points of a segment flattened finely.
std::vector<GeoVec3> FinePoints(const GeoSeg& segment) {
    std::vector<GeoVec3> points(1 << 16);
    const int count = segment.Polygonize(64, static_cast<int>(points.size()), points.data(), 1e-3);
    points.resize(static_cast<size_t>(std::max(count, 0)));
    return points;
}

// The distance from points to a set of curves, testing only the pieces whose boxes lie nearer
// than the nearest piece found so far (the piece nearest the previous point is tried first).
class PieceDistance {
public:
    void Add(const GeoSeg& segment) {
        for (GeoSeg& piece : segment.Explode()) {
            // Boxes come from the flattened piece: grown by the chord tolerance.
            boxes_.push_back(GeoBox3Grown(piece.BoundingBox(), std::fabs(gChordTolerance) + gTolerance));
            pieces_.push_back(std::move(piece));
        }
    }

    double To(const GeoVec3& point) {
        if (pieces_.empty())
            return gInfinite;
        double nearest = pieces_[last_].DistanceTo(point);
        for (size_t k = 0; k < pieces_.size(); ++k) {
            const GeoBox3& box = boxes_[k];
            const double dx = std::max({box.xmin - point.x, 0.0, point.x - box.xmax});
            const double dy = std::max({box.ymin - point.y, 0.0, point.y - box.ymax});
            if (k == last_ || std::hypot(dx, dy) >= nearest)
                continue;
            const double d = pieces_[k].DistanceTo(point);
            if (d < nearest) {
                nearest = d;
                last_ = k;
            }
        }
        return nearest;
    }

private:
    std::vector<GeoSeg> pieces_;
    std::vector<GeoBox3> boxes_;
    size_t last_ = 0;
};

struct LoopMeasure {
    int loops = 0;
    double area = 0.0;
    double length = 0.0;
};

// The closed loops of a region, their total length and the area they enclose. Each loop is
// closed across the gaps its pieces may leave between them (below gTolerance), so that two
// loops that agree within gTolerance agree in area within their length times gTolerance.
LoopMeasure MeasureLoops(const GeoBer& region) {
    LoopMeasure measure;
    double doubled = 0.0;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid() || !loop.IsClosed())
            continue;
        ++measure.loops;
        measure.length += loop.Length();
        const std::vector<GeoSeg> pieces = loop.Explode();
        for (size_t k = 0; k < pieces.size(); ++k) {
            doubled += OffsetFixtureDoubledPieceArea(pieces[k]);
            const GeoVec3 end = pieces[k].EndPoint();
            const GeoVec3 next = pieces[(k + 1) % pieces.size()].StartPoint();
            doubled += end.x * next.y - next.x * end.y;
        }
    }
    measure.area = 0.5 * doubled;
    return measure;
}

TEST_F(GeoVrbOffsetTest, IrregularSerratedOutlinesKeepTheDistanceAndAgreeWithTheRegionEngine) {
    // Offset beyond their teeth, the outlines' trimmed offset chains fall into one run per tooth
    // or so, of irregular sizes, which the run merging joins. A wrong merge loses or adds a piece
    // of the offset: the result then cuts into the material, or its loops or area differ from
    // those of the region offset engine, which cuts its raw offset at all crossings instead.
    constexpr unsigned kSeeds[] = {1, 5};
    constexpr double kClose = 1e-6;
    for (const unsigned seed : kSeeds) {
        std::mt19937 rng(seed);
        for (int trial = 0; trial < 8; ++trial) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", trial " << trial);
            const GeoVrb outline = IrregularSerrated(rng);
            const double distance = (Uniform(rng, 0.0, 1.0) < 0.5 ? -1.0 : 1.0) * Uniform(rng, 2.0, 4.0);
            const GeoSeg source = WholeSegment(outline);
            double t0 = 0.0;
            double t1 = outline.TotalLength();
            const GeoBoolResult result = GeoVrbOffsetToRegion(outline, gUnitZ, t0, t1, 0, distance);
            const LoopMeasure measure = MeasureLoops(result.region);
            ASSERT_GE(measure.loops, 1) << "distance " << distance;

            // (a) The offset lies at the distance from the source.
            PieceDistance toSource;
            toSource.Add(source);
            double worstOff = 0.0;
            for (const GeoSeg& loop : result.region.segments)
                if (loop.IsValid())
                    for (const GeoVec3& point : FinePoints(loop))
                        worstOff = std::max(worstOff, std::fabs(toSource.To(point) - std::fabs(distance)));
            EXPECT_LT(worstOff, kClose) << "distance " << distance;

            // (b) No point of the source comes nearer to the offset than the distance.
            PieceDistance toOffset;
            for (const GeoSeg& loop : result.region.segments)
                if (loop.IsValid())
                    toOffset.Add(loop);
            double deepest = 0.0;
            for (const GeoVec3& point : FinePoints(source))
                deepest = std::max(deepest, std::fabs(distance) - toOffset.To(point));
            EXPECT_LT(deepest, kClose) << "distance " << distance;

            // (c) The same loops as the region offset engine.
            const LoopMeasure reference = MeasureLoops(GeoSegOffsetClosed(source, distance, 0).region);
            EXPECT_EQ(measure.loops, reference.loops) << "distance " << distance;
            EXPECT_NEAR(measure.area, reference.area, gTolerance * reference.length)
                << "distance " << distance;
        }
    }
}

// ---- Sharp corners beside arcs that collapse ---------------------------------------------------

// Thirty pieces whose ends lie every 12 degrees on the circle of radius 10 about the origin,
// counter-clockwise: lines (even pieces) alternate with scallops, arcs that leave the chord
// `halfSweep` to its left and so bulge inward.
GeoVrb Scalloped(double halfSweep) {
    std::vector<GeoSeg> pieces;
    for (int k = 0; k < 30; ++k) {
        const double a0 = 2.0 * kPi * k / 30.0;
        const double a1 = 2.0 * kPi * (k + 1) / 30.0;
        const GeoVec3 p = P(10.0 * std::cos(a0), 10.0 * std::sin(a0));
        const GeoVec3 q = P(10.0 * std::cos(a1), 10.0 * std::sin(a1));
        if (k % 2 == 0) {
            pieces.push_back(GeoSegMakeLine(p, q));
            continue;
        }
        const GeoVec3 chord = GeoVec3Normalized(q - p);
        const GeoVec3 start = P(chord.x * std::cos(halfSweep) - chord.y * std::sin(halfSweep),
                                chord.x * std::sin(halfSweep) + chord.y * std::cos(halfSweep));
        pieces.push_back(GeoSegMakeArcStartDirEnd(p, start, q));
    }
    return Chain(pieces);
}

TEST_F(GeoVrbOffsetTest, SharpCornersBesideCollapsingArcsMitreTheNeighbouringOffsets) {
    // Grown by g, a scallop of chord c = 20 sin 6deg and radius c / (2 sin halfSweep), below g in
    // every row, moves toward its centre by more than its radius and has no offset. The lines
    // move out to the apothem a = 10 cos 6deg + g, and the offsets of two lines meet on the
    // bisector between them, at a / cos 12deg from the centre: a sharp corner, farther than g
    // from the scallop's ends, from which the scallop bulges away. The sharp offset is the
    // regular 15-gon of apothem a, of area 15 a^2 tan 12deg. Mitring the corners at a scallop's
    // ends toward the offset the scallop does not have instead gives two corner lines that miss
    // each other; the chain's runs then cross so often that the loop is lost or keeps spikes.
    const double rows[][2] = {{0.6, 2.0}, {0.9, 2.0}, {1.2, 2.0}, {1.5, 2.0},
                              {0.6, 3.5}, {0.9, 3.5}, {1.2, 3.5}, {1.5, 3.5}};
    for (const auto& [halfSweep, grow] : rows) {
        SCOPED_TRACE(::testing::Message() << "half sweep " << halfSweep << ", grown by " << grow);
        const GeoVrb outline = Scalloped(halfSweep);
        const double apothem = 10.0 * std::cos(kPi / 30.0) + grow;
        double t0 = 0.0;
        double t1 = outline.TotalLength();
        const GeoBoolResult result = GeoVrbOffsetToRegion(outline, gUnitZ, t0, t1, 1, -grow);
        ASSERT_EQ(result.region.Count(), 1u);
        const GeoSeg& loop = result.region.segments.front();
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_NEAR(OffsetFixtureArea(result.region), 15.0 * apothem * apothem * std::tan(kPi / 15.0), 1e-9);
        for (int j = 0; j < 15; ++j) {
            const double angle = (24.0 * j + 18.0) * kPi / 180.0;
            const double radius = apothem / std::cos(kPi / 15.0);
            EXPECT_NEAR(loop.DistanceTo(P(radius * std::cos(angle), radius * std::sin(angle))), 0.0, 1e-9)
                << j;
        }
    }
}

TEST_F(GeoVrbOffsetTest, SharpCornersBesideACollapsingArcKeepTheirDistanceFromIt) {
    // A line along +x to V1 = (0,0); a quarter arc of radius 1 about (1,0) from V1 (leaving along
    // +y) to V2 = (1,1), turning right; a line from V2 at 40 degrees. Grown to the right by 2, the
    // arc collapses and both its corners are outer. The offsets of the two lines would meet at
    // (0.54,-2), but the second line's offset runs only 1.88 from V1 there (V1 lies farther out
    // across it than V2), so the arc stays in the chain: the corner at V1 is mitred at (2,-2),
    // where the first offset meets the tangent x = 2 of the arc's missing offset, and that corner
    // line is cut off by the second line's offset.
    const double beta = 40.0 * kPi / 180.0;
    const GeoVrb chain =
        Chain({GeoSegMakeLine(P(-10, 0), P(0, 0)), GeoSegMakeArcStartDirEnd(P(0, 0), P(0, 1), P(1, 1)),
               GeoSegMakeLine(P(1, 1), P(1 + 10 * std::cos(beta), 1 + 10 * std::sin(beta)))});
    double t0 = 0.0;
    double t1 = chain.TotalLength();
    const std::unique_ptr<GeoKrv> curve = GeoVrbOffsetCurve(chain, gUnitZ, t0, t1, 1, -2.0);
    const GeoSeg offset(t0, t1, *curve);
    const GeoSeg source = WholeSegment(chain);
    double nearest = gInfinite;
    for (const GeoVec3& point : FinePoints(offset))
        nearest = std::min(nearest, source.DistanceTo(point));
    EXPECT_GT(nearest, 2.0 - 1e-9);
    EXPECT_NEAR(offset.DistanceTo(P(2, -2)), 0.0, 1e-9);
    EXPECT_EQ(Kinds(offset).arcs, 0);
}

} // namespace
