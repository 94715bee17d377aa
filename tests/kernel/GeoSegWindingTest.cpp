// Tests of the point-in-loop test and the winding signs of closed segments and chains.
#include "kernel/GeoSegWinding.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoSeg Line(const GeoVec3& p, const GeoVec3& q) {
    return GeoSeg(0.0, GeoVec3Distance(p, q), std::make_unique<GeoGrd>(p, q - p));
}

// Arc in the XY plane from angle a0 to a1: counter-clockwise when a1 > a0, else clockwise.
GeoSeg Arc(const GeoVec3& c, double r, double a0, double a1) {
    auto circle = std::make_unique<GeoKrs>(c, gUnitZ, GeoVec3(std::cos(a0), std::sin(a0), 0.0) * r);
    return GeoSeg(0.0, r * (a1 - a0), std::move(circle));
}

GeoSeg FullCircle(const GeoVec3& c, double r, const GeoVec3& normal = gUnitZ) {
    return GeoSeg(0.0, 2.0 * kPi * r, std::make_unique<GeoKrs>(c, normal, GeoVec3(r, 0.0, 0.0)));
}

GeoSeg Polyline(const std::vector<GeoVec3>& points) {
    auto compound = std::make_unique<GeoVrb>(std::span<const GeoVec3>(points));
    const double length = compound->TotalLength();
    return GeoSeg(0.0, length, std::move(compound));
}

// The lines between consecutive points, the last back to the first.
std::vector<GeoSeg> ClosedLines(const std::vector<GeoVec3>& corners) {
    std::vector<GeoSeg> lines;
    for (size_t i = 0; i < corners.size(); ++i)
        lines.push_back(Line(corners[i], corners[(i + 1) % corners.size()]));
    return lines;
}

} // namespace

// ---- GeoVec3InsideSegment ------------------------------------------------------------------

TEST(GeoVec3InsideSegment, CrossingParityOfPolygonLoops) {
    const GeoSeg square = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    const GeoSeg diamond = Polyline({{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}, {5, 0, 0}});
    const GeoSeg triangle = Polyline({{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {0, 0, 0}});
    // The square again, but starting in the middle of its right side.
    const GeoSeg squareFromSide =
        Polyline({{10, 5, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    struct Row {
        const char* name;
        const GeoSeg* loop;
        GeoVec3 point;
        bool inside;
    };
    const Row rows[] = {
        {"centre of the square", &square, {5, 5, 0}, true},
        {"right of the square", &square, {15, 5, 0}, false},
        {"left of the square: the ray crosses both sides", &square, {-5, 5, 0}, false},
        {"above the square", &square, {5, 12, 0}, false},
        {"inside the diamond, the ray leaves through the right vertex", &diamond, {2, 5, 0}, true},
        {"left of the diamond, the ray passes both side vertices", &diamond, {-3, 5, 0}, false},
        {"level with the triangle's apex, which only touches the ray", &triangle, {0, 5, 0}, false},
        {"inside the triangle", &triangle, {5, 2, 0}, true},
        {"ray through the loop's own start point", &squareFromSide, {5, 5, 0}, true},
        {"left of a loop whose start lies on the ray", &squareFromSide, {-5, 5, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoVec3InsideSegment(row.point, *row.loop), row.inside);
    }
}

// A ray that passes within the tolerance of a corner meets the side it really crosses and,
// within the tolerance, the next side's carrier at the corner. When the crossed side runs at a
// shallow angle to the ray its crossing lies more than the tolerance from the corner: two
// crossing points that are one passage of the loop, counted once. The corner C = (0, 0) joins
// the side from (2, 0.07) at a slope of 0.035 to the steep side down to (-0.3, -1); the point
// lies just inside, 5e-6 above C, so that the ray (whichever way it runs) passes C on its way
// out through the shallow side about 1.4e-4 from C. The loop mirrored in x is checked too, so
// that one of the two sends the ray past the corner.
TEST(GeoVec3InsideSegment, RayGrazingACornerPastAShallowSideCrossesOnce) {
    const double y = 5e-6;
    struct Row {
        const char* name;
        std::vector<GeoVec3> corners;
        GeoVec3 point;
        bool inside;
    };
    const Row rows[] = {
        {"inside, right of the corner", {{2, 0.07, 0}, {0, 0, 0}, {-0.3, -1, 0}}, {0.05, y, 0}, true},
        {"inside, left of the mirrored corner",
         {{-2, 0.07, 0}, {0.3, -1, 0}, {0, 0, 0}},
         {-0.05, y, 0},
         true},
        {"outside, above the shallow side", {{2, 0.07, 0}, {0, 0, 0}, {-0.3, -1, 0}}, {0.05, 0.01, 0}, false},
        {"outside, above the mirrored shallow side",
         {{-2, 0.07, 0}, {0.3, -1, 0}, {0, 0, 0}},
         {-0.05, 0.01, 0},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GeoVec3> points = row.corners;
        points.push_back(points.front());
        EXPECT_EQ(GeoVec3InsideSegment(row.point, Polyline(points)), row.inside);
    }
}

// Loops only a few hundred tolerances round: the samples that tell a crossing from a touch
// must stay near the crossing and not come round to the loop's far side. The curved triangle
// between three circles is one left by shrinking a union of discs; its sense decides whether
// region building unites it or cuts it away.
TEST(GeoVec3InsideSegment, SmallLoopsContainTheirInside) {
    const GeoVec3 a{17.024431085825597, 17.831389003336497, 0};
    const GeoVec3 b{17.025522976636566, 17.836210386555827, 0};
    const GeoVec3 c{17.023256268364726, 17.834189393311995, 0};
    const GeoSeg arcs[] = {GeoSegMakeArc3P(a, {17.032511742900887, 17.832093321056906, 0}, b),
                           GeoSegMakeArc3P(b, {17.024389938369207, 17.835199535661637, 0}, c),
                           GeoSegMakeArc3P(c, {17.023844114778537, 17.832789381940845, 0}, a)};
    const GeoVec3 centre = (a + b + c) * (1.0 / 3.0);
    struct Row {
        const char* name;
        GeoSeg loop;
        GeoVec3 inside;
        GeoVec3 outside;
    };
    const Row rows[] = {
        {"curved triangle 0.028 round", GeoSegMakeCompound(arcs), centre, centre + GeoVec3{0.01, 0, 0}},
        {"triangle 0.024 round",
         Polyline({{0, 0, 0}, {0.008, 0, 0}, {0.004, 0.0069, 0}, {0, 0, 0}}),
         {0.004, 0.002, 0},
         {0.004, -0.002, 0}},
        {"square 0.02 round",
         Polyline({{0, 0, 0}, {0.005, 0, 0}, {0.005, 0.005, 0}, {0, 0.005, 0}, {0, 0, 0}}),
         {0.0025, 0.0025, 0},
         {0.0075, 0.0025, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(GeoVec3InsideSegment(row.inside, row.loop));
        EXPECT_FALSE(GeoVec3InsideSegment(row.outside, row.loop));
        EXPECT_EQ(row.loop.Orientation(gUnitZ), 1);
        EXPECT_EQ(GeoSegReversed(row.loop).Orientation(gUnitZ), -1);
    }
}

// A point just inside a side, a few tolerances below the sharp corner at the side's end: the
// ray crosses that side once and passes below the corner. Samples taken too far along the loop
// run on past the corner and back below the ray's line (behind the point) and would call the
// crossing a touch. The loop's sense, which is probed beside its sides, must hold either way
// round.
TEST(GeoVec3InsideSegment, CrossingJustBelowASharpCornerCounts) {
    const std::vector<GeoVec3> corners = {
        {2.5468982153502457, 1.0491377677826847, 0},   {1.172104632858763, 12.424629555092517, 0},
        {-4.4284378502231609, 9.6891551518663448, 0},  {-5.4514722743036117, 10.553009156410411, 0},
        {-3.2312297069953737, 2.7494550671863323, 0},  {-7.7193147596844085, 4.2329877698144776, 0},
        {-14.394457471432791, -9.6902384085173612, 0}, {1.1616123616538285, -2.6646963180348262, 0},
        {11.386113282613183, -2.366194359995164, 0}};
    std::vector<GeoVec3> points = corners;
    points.push_back(corners.front());
    const GeoSeg loop = Polyline(points);
    // 1e-3 left of the first side, 2.7e-3 below its end.
    EXPECT_TRUE(GeoVec3InsideSegment({1.171419366, 12.421965142, 0}, loop));
    EXPECT_FALSE(GeoVec3InsideSegment({1.173419366, 12.421965142, 0}, loop));
    EXPECT_EQ(loop.Orientation(gUnitZ), 1);
    EXPECT_EQ(GeoSegReversed(loop).Orientation(gUnitZ), -1);
}

TEST(GeoVec3InsideSegment, RandomPointsAgainstACircle) {
    const unsigned seed = 99173;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coordinate(-12.0, 12.0);
    const GeoVec3 centre(1.0, -2.0, 0.0);
    const double r = 7.5;
    const GeoSeg clockwise = FullCircle(centre, r, {0, 0, -1});
    const GeoSeg counterClockwise = FullCircle(centre, r);
    for (int trial = 0; trial < 200; ++trial) {
        const GeoVec3 p(coordinate(rng), coordinate(rng), 0.0);
        const double distance = GeoVec3Distance(p, centre);
        if (std::fabs(distance - r) < 1e-3)
            continue;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        EXPECT_EQ(GeoVec3InsideSegment(p, counterClockwise), distance < r);
        EXPECT_EQ(GeoVec3InsideSegment(p, clockwise), distance < r);
    }
}

// A comb of 1100 teeth 1 wide and 10 high on a base strip 1 high, counter-clockwise: tooth i
// covers x in [2i, 2i + 1] and y in [0, 10], the base y in [-1, 0] under x in [0, 2199].
// Level with the teeth, a ray meets all 2200 sides of the teeth, so from the middle tooth it
// crosses about 1100 of them whichever way it runs: more than a fixed list of 1024 crossings
// would hold, and one crossing left out flips the answer.
TEST(GeoVec3InsideSegment, ParityHoldsBeyondAThousandCrossings) {
    const int teeth = 1100;
    std::vector<GeoVec3> corners = {{0, -1, 0}, {2.0 * teeth - 1, -1, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        corners.push_back({2.0 * i + 1, 10, 0});
        corners.push_back({2.0 * i, 10, 0});
        if (i > 0) {
            corners.push_back({2.0 * i, 0, 0});
            corners.push_back({2.0 * i - 1, 0, 0});
        }
    }
    corners.push_back(corners.front());
    const GeoSeg comb = Polyline(corners);
    ASSERT_TRUE(comb.IsClosed());
    const double middle = 2.0 * (teeth / 2);
    struct Row {
        const char* name;
        GeoVec3 point;
        bool inside;
    };
    const Row rows[] = {
        {"in the middle tooth", {middle + 0.5, 5, 0}, true},
        {"in the gap after the middle tooth", {middle + 1.5, 5, 0}, false},
        {"in the last tooth", {2.0 * teeth - 1.5, 5, 0}, true},
        {"in the base under a gap", {middle + 1.5, -0.5, 0}, true},
        {"left of the comb, level with the teeth", {-5, 5, 0}, false},
        {"right of the comb, level with the teeth", {2.0 * teeth + 5, 5, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoVec3InsideSegment(row.point, comb), row.inside);
    }
}

TEST(GeoVec3InsideSegment, OpenOrNonPlanarSegmentsContainNothing) {
    EXPECT_FALSE(GeoVec3InsideSegment({5, 1, 0}, Arc({5, 0, 0}, 3.0, 0.0, kPi)));
    EXPECT_FALSE(GeoVec3InsideSegment({5, 5, 0}, Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})));
    // A closed loop with one corner lifted out of the plane has no carrier plane.
    const GeoSeg warped = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 0}, {0, 0, 0}});
    ASSERT_TRUE(warped.IsClosed());
    EXPECT_FALSE(GeoVec3InsideSegment({5, 5, 0}, warped));
}

// ---- GeoSegWinding -------------------------------------------------------------------------

TEST(GeoSegWinding, SenseOfClosedSegments) {
    const GeoVec3 up = gUnitZ;
    const GeoVec3 down(0, 0, -1);
    const GeoSeg ccwSquare = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    const GeoSeg cwSquare = Polyline({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}});
    struct Row {
        const char* name;
        GeoSeg seg;
        GeoVec3 normal;
        int expected;
    };
    const Row rows[] = {
        {"open line", Line({0, 0, 0}, {4, 0, 0}), up, 0},
        {"open arc", Arc(gOrigin, 2.0, 0.0, 3.0), up, 0},
        {"circle with normal +Z", FullCircle(gOrigin, 2.0), up, 1},
        {"circle with normal -Z about +Z", FullCircle(gOrigin, 2.0, down), up, -1},
        {"circle with normal -Z about -Z", FullCircle(gOrigin, 2.0, down), down, 1},
        {"counter-clockwise square", ccwSquare, up, 1},
        {"clockwise square", cwSquare, up, -1},
        {"counter-clockwise square about -Z", ccwSquare, down, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoSegWinding(row.seg, row.normal), row.expected);
    }
}

// ---- GeoSegChainWinding --------------------------------------------------------------------

TEST(GeoSegChainWinding, SignOfTheSampledPolygonArea) {
    const GeoVec3 up = gUnitZ;
    struct Row {
        const char* name;
        std::vector<GeoSeg> pieces;
        GeoVec3 normal;
        int expected;
    };
    const Row rows[] = {
        {"counter-clockwise unit square (doubled area 2)",
         ClosedLines({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), up, 1},
        {"the same square about -Z",
         ClosedLines({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
         {0, 0, -1},
         -1},
        {"clockwise unit square", ClosedLines({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}), up, -1},
        {"sliver whose doubled area 0.0005 is below the threshold",
         ClosedLines({{0, 0, 0}, {1, 0, 0}, {0, 0.0005, 0}}), up, 0},
        {"sliver whose doubled area 0.002 is above the threshold",
         ClosedLines({{0, 0, 0}, {1, 0, 0}, {0, 0.002, 0}}), up, 1},
        {"chord and counter-clockwise half circle",
         {Line({-1, 0, 0}, {1, 0, 0}), Arc(gOrigin, 1.0, 0.0, kPi)},
         up,
         1},
        {"clockwise half circle and chord",
         {Arc(gOrigin, 1.0, kPi, 0.0), Line({1, 0, 0}, {-1, 0, 0})},
         up,
         -1},
        {"one whole counter-clockwise circle as the only piece", {FullCircle({3, 3, 0}, 1.0)}, up, 1},
        {"one whole clockwise circle as the only piece", {FullCircle({3, 3, 0}, 1.0, {0, 0, -1})}, up, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoSegChainWinding(static_cast<int>(row.pieces.size()), row.pieces.data(), row.normal),
                  row.expected);
    }
    EXPECT_EQ(GeoSegChainWinding(0, nullptr, up), 0);
}

// ---- Orientation of loops of lines and arcs --------------------------------------------------

namespace {

GeoSeg Compound(const std::vector<GeoSeg>& pieces) {
    return GeoSegMakeCompound(pieces);
}

// Counter-clockwise: a 10 x 10 square with corners rounded by quarter arcs of radius 1.
GeoSeg RoundedSquare() {
    return Compound({Line({1, 0, 0}, {9, 0, 0}), Arc({9, 1, 0}, 1.0, -kPi / 2, 0.0),
                     Line({10, 1, 0}, {10, 9, 0}), Arc({9, 9, 0}, 1.0, 0.0, kPi / 2),
                     Line({9, 10, 0}, {1, 10, 0}), Arc({1, 9, 0}, 1.0, kPi / 2, kPi),
                     Line({0, 9, 0}, {0, 1, 0}), Arc({1, 1, 0}, 1.0, kPi, 1.5 * kPi)});
}

// Counter-clockwise: three quarters of a circle of radius 3 closed by its chord.
GeoSeg MajorArcAndChord() {
    const double c = 3.0 * std::cos(kPi / 4);
    return Compound({Arc(gOrigin, 3.0, kPi / 4, 1.75 * kPi), Line({c, -c, 0}, {c, c, 0})});
}

// Clockwise: a 10 mm wide top of radius 5 km, as a glyph's nearly straight side is fitted,
// closed by three lines 3 mm below. The arc's circle holds most of the plane.
GeoSeg FlatArcTop() {
    const double r = 5000.0;
    const GeoVec3 centre(5.0, -r, 0.0);
    const double half = std::asin(5.0 / r);
    const double y = r * std::cos(half) - r;
    return Compound({Arc(centre, r, kPi / 2 + half, kPi / 2 - half), Line({10, y, 0}, {10, -3, 0}),
                     Line({10, -3, 0}, {0, -3, 0}), Line({0, -3, 0}, {0, y, 0})});
}

// A figure of eight of lines crossing itself at (2, 1): the left lobe counter-clockwise, the
// right lobe clockwise; the loop starts on the left lobe.
GeoSeg Bowtie() {
    return Polyline({{0, 0, 0}, {4, 2, 0}, {4, 0, 0}, {0, 2, 0}, {0, 0, 0}});
}

// Counter-clockwise: a strip 10 mm long and 5 tolerances wide, narrower than the 10 tolerances
// at which the orientation probes beside it, so that every probe comes nearer to the far side
// than to its own and none may be used.
GeoSeg ThinStrip() {
    const double w = 5.0 * gTolerance;
    return Polyline({{0, 0, 0}, {10, 0, 0}, {10, w, 0}, {0, w, 0}, {0, 0, 0}});
}

// A counter-clockwise square of 50 tolerances.
GeoSeg TinySquare() {
    const double s = 50.0 * gTolerance;
    return Polyline({{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, 0}});
}

} // namespace

// The sense about +Z as the probe beside the loop tells it: the sign of the area for a simple
// loop, the first lobe's sense for a figure of eight (whose area sign would follow the larger
// lobe), the sense of a loop of fifty tolerances; a strip too narrow for any probe goes by its
// polygon's area.
TEST(GeoSegOrientation, SenseOfLineAndArcLoops) {
    struct Row {
        const char* name;
        GeoSeg loop;
        int expected;
    };
    const Row rows[] = {
        {"rounded square", RoundedSquare(), 1},
        {"rounded square reversed", GeoSegReversed(RoundedSquare()), -1},
        {"major arc and its chord", MajorArcAndChord(), 1},
        {"major arc and its chord reversed", GeoSegReversed(MajorArcAndChord()), -1},
        {"flat arc top", FlatArcTop(), -1},
        {"figure of eight from its counter-clockwise lobe", Bowtie(), 1},
        {"figure of eight reversed", GeoSegReversed(Bowtie()), -1},
        {"tiny square", TinySquare(), 1},
        {"tiny square reversed", GeoSegReversed(TinySquare()), -1},
        {"strip narrower than the probe's offset", ThinStrip(), 1},
        {"strip narrower than the probe's offset reversed", GeoSegReversed(ThinStrip()), -1},
        {"full circle", FullCircle(gOrigin, 2.0), 1},
        {"full circle about -Z", FullCircle(gOrigin, 2.0, {0, 0, -1}), -1},
        {"open arc", Arc(gOrigin, 2.0, 0.0, 3.0), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.loop.Orientation(gUnitZ), row.expected);
    }
}
