// The polygon shortcut of the region boolean against the engine: wherever it answers, its
// loops must be the engine's to the last bit (same loops in the same order, same members, same
// intervals), and where the loops touch, overlap or come near each other it must not answer.
#include "kernel/engine/GeoBerPolygonBoolean.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"
#include "kernel/engine/GeoBerBooleanEngine.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr BoolMode kModes[] = {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE};

const char* ModeName(BoolMode mode) {
    switch (mode) {
    case BOOL_UNION:
        return "union";
    case BOOL_INTERSECTION:
        return "intersection";
    case BOOL_DIFFERENCE:
        return "difference";
    }
    return "?";
}

// A closed loop of lines through the corners, built as a chain of line segments.
GeoSeg LinesThrough(const std::vector<GeoVec3>& corners) {
    std::vector<GeoSeg> lines;
    for (size_t i = 0; i < corners.size(); ++i) {
        const GeoVec3& p = corners[i];
        const GeoVec3& q = corners[(i + 1) % corners.size()];
        lines.push_back(GeoSegMakeLineXY(p.x, p.y, q.x, q.y));
        if (p.z != 0.0)
            lines.back().curve->Translate({0.0, 0.0, p.z});
    }
    return GeoSegMakeCompound(lines);
}

// The same loop built by the polyline constructor, which does not merge collinear sides.
GeoSeg PolylineThrough(std::vector<GeoVec3> corners) {
    corners.push_back(corners.front());
    return GeoSegMakePolyline(corners);
}

GeoBer Region(GeoSeg loop) {
    return GeoBer(std::move(loop));
}

// Curves equal bit for bit: the same class, and for lines and compounds the same numbers.
void ExpectSameCurve(const GeoKrv& expected, const GeoKrv& actual, const std::string& where) {
    ASSERT_EQ(typeid(expected), typeid(actual)) << where;
    if (typeid(expected) == typeid(GeoGrd)) {
        const auto& e = static_cast<const GeoGrd&>(expected);
        const auto& g = static_cast<const GeoGrd&>(actual);
        EXPECT_EQ(e.origin, g.origin) << where;
        EXPECT_EQ(e.direction, g.direction) << where;
        return;
    }
    if (typeid(expected) != typeid(GeoVrb)) {
        // Arcs and other curves come only from the engine here, which makes them the same way.
        EXPECT_FALSE(expected.DiffersFrom(actual)) << where;
        return;
    }
    const auto& e = static_cast<const GeoVrb&>(expected);
    const auto& g = static_cast<const GeoVrb&>(actual);
    ASSERT_EQ(e.pieceCount, g.pieceCount) << where;
    EXPECT_EQ(e.closed, g.closed) << where;
    EXPECT_EQ(e.parameterShift, g.parameterShift) << where;
    for (int i = 0; i < e.pieceCount; ++i) {
        EXPECT_EQ(e.cumulativeLength[static_cast<size_t>(i)], g.cumulativeLength[static_cast<size_t>(i)])
            << where << " piece " << i;
        ExpectSameCurve(*e.pieces[static_cast<size_t>(i)], *g.pieces[static_cast<size_t>(i)],
                        where + " piece " + std::to_string(i));
    }
}

void ExpectSameResult(const GeoBoolResult& expected, const GeoBoolResult& actual, const std::string& where) {
    EXPECT_EQ(expected.report.status, actual.report.status) << where;
    EXPECT_EQ(expected.report.openChains, actual.report.openChains) << where;
    EXPECT_EQ(expected.region.normal, actual.region.normal) << where;
    ASSERT_EQ(expected.region.Count(), actual.region.Count()) << where;
    for (size_t k = 0; k < expected.region.segments.size(); ++k) {
        const GeoSeg& e = expected.region.segments[k];
        const GeoSeg& g = actual.region.segments[k];
        const std::string loop = where + " loop " + std::to_string(k);
        EXPECT_EQ(e.t0, g.t0) << loop;
        EXPECT_EQ(e.t1, g.t1) << loop;
        ExpectSameCurve(e.Curve(), g.Curve(), loop);
    }
}

// Both entry points of the shortcut against the engine on one pair of operands: the boolean
// that reverses its subtrahend itself, and the one that takes b as it runs. True when the
// shortcut answered the first.
bool CompareWithEngine(const GeoBer& a, const GeoBer& b, BoolMode mode, const std::string& where) {
    const bool difference = mode == BOOL_DIFFERENCE;
    const std::optional<GeoBoolResult> reversing = GeoBerPolygonBoolean(a, b, mode, difference);
    if (reversing)
        ExpectSameResult(GeoBerBooleanByEngine(a, difference ? b.ReversedCopy() : b, mode), *reversing,
                         where + " " + ModeName(mode));
    if (const std::optional<GeoBoolResult> oriented = GeoBerPolygonBoolean(a, b, mode, false))
        ExpectSameResult(GeoBerBooleanByEngine(a, b, mode), *oriented,
                         where + " " + ModeName(mode) + " as oriented");
    return reversing.has_value();
}

// A star-shaped polygon about (cx, cy): n corners at increasing angles with radii between
// 0.3 r and r, so that it is simple; convex or not.
std::vector<GeoVec3> RandomStar(std::mt19937_64& random, double cx, double cy, double r, int n) {
    std::uniform_real_distribution<double> jitter(0.15, 0.85);
    std::uniform_real_distribution<double> radius(0.3 * r, r);
    const double turn = std::uniform_real_distribution<double>(0.0, 2.0 * kPi)(random);
    std::vector<GeoVec3> corners;
    for (int i = 0; i < n; ++i) {
        const double angle = turn + 2.0 * kPi * (i + jitter(random)) / n;
        const double rho = radius(random);
        corners.push_back({cx + rho * std::cos(angle), cy + rho * std::sin(angle), 0.0});
    }
    return corners;
}

std::vector<GeoVec3> Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
}

} // namespace

TEST(GeoBerPolygonBoolean, RandomPolygonsGiveTheEnginesLoops) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> offset(-8.0, 8.0);
    std::uniform_int_distribution<int> corners(3, 12);
    std::uniform_int_distribution<int> coin(0, 1);
    int counterClockwiseCalls = 0;
    int answered = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const int n = corners(random);
        const int m = corners(random);
        std::vector<GeoVec3> first = RandomStar(random, 0.0, 0.0, 10.0, n);
        std::vector<GeoVec3> second = RandomStar(random, offset(random), offset(random), 9.0, m);
        // Now and then a clockwise operand: a region outside its loop (the area check of the
        // engine sends most of those to winding numbers, and the shortcut leaves them).
        if (trial % 8 == 3)
            std::reverse(first.begin(), first.end());
        if (trial % 8 == 5)
            std::reverse(second.begin(), second.end());
        const GeoBer a = Region(coin(random) ? LinesThrough(first) : PolylineThrough(first));
        const GeoBer b = Region(coin(random) ? LinesThrough(second) : PolylineThrough(second));
        const bool counterClockwise = trial % 8 != 3 && trial % 8 != 5;
        for (BoolMode mode : kModes) {
            const bool byShortcut = CompareWithEngine(a, b, mode, "trial " + std::to_string(trial));
            if (counterClockwise) {
                ++counterClockwiseCalls;
                answered += byShortcut ? 1 : 0;
            }
        }
    }
    // Random stars rarely touch: nearly every boolean of two counter-clockwise stars is the
    // shortcut's, so the comparison above is made on thousands of results.
    EXPECT_GT(answered, counterClockwiseCalls * 9 / 10);
}

// Rectangles at random, some on a coarse grid where sides run along each other and corners
// touch (the shortcut must leave those to the engine), others turned by random angles.
TEST(GeoBerPolygonBoolean, RandomRectanglesGiveTheEnginesLoopsOrAreLeftToIt) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> grid(0, 6);
    std::uniform_real_distribution<double> free(-5.0, 5.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
    int answered = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<GeoVec3> first;
        std::vector<GeoVec3> second;
        if (trial % 2 == 0) {
            const int x0 = grid(random), y0 = grid(random), x1 = grid(random), y1 = grid(random);
            const int u0 = grid(random), v0 = grid(random), u1 = grid(random), v1 = grid(random);
            if (x0 == x1 || y0 == y1 || u0 == u1 || v0 == v1)
                continue;
            first = Rectangle(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
            second = Rectangle(std::min(u0, u1), std::min(v0, v1), std::max(u0, u1), std::max(v0, v1));
        } else {
            first = Rectangle(-3.0, -2.0, 3.0, 2.0);
            const double turn = angle(random);
            const double cx = free(random), cy = free(random);
            for (const GeoVec3& corner : Rectangle(-2.5, -1.0, 2.5, 1.0))
                second.push_back({cx + corner.x * std::cos(turn) - corner.y * std::sin(turn),
                                  cy + corner.x * std::sin(turn) + corner.y * std::cos(turn), 0.0});
        }
        const GeoBer a = Region(GeoSegMakeRectangle(first[0], first[2]));
        const GeoBer b = Region(LinesThrough(second));
        for (BoolMode mode : kModes) {
            const std::string where = "trial " + std::to_string(trial);
            answered += CompareWithEngine(a, b, mode, where) ? 1 : 0;
            // Whoever answers, the public boolean gives the engine's result.
            const GeoBer subtrahend = mode == BOOL_DIFFERENCE ? b.ReversedCopy() : b;
            ExpectSameResult(GeoBerBooleanByEngine(a, subtrahend, mode), GeoBerBoolean(a, b, mode),
                             where + " public " + ModeName(mode));
        }
    }
    EXPECT_GT(answered, 0);
}

// Operands the shortcut must leave to the engine: touching, overlapping, nearly touching,
// crossing at a shallow angle, self-crossing, curved, several loops, different planes.
TEST(GeoBerPolygonBoolean, DegenerateOperandsAreLeftToTheEngine) {
    const double tol = gTolerance;
    struct Case {
        const char* name;
        GeoBer a;
        GeoBer b;
    };
    GeoBer withHole = Region(LinesThrough(Rectangle(0, 0, 10, 10)));
    withHole.segments.push_back(LinesThrough({{4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}}));
    const std::vector<GeoSeg> slotSides = {
        GeoSegMakeLineXY(0, -1, 10, -1), GeoSegMakeArcXY(10, 0, 1, -kPi / 2, kPi / 2),
        GeoSegMakeLineXY(10, 1, 0, 1), GeoSegMakeArcXY(0, 0, 1, kPi / 2, 1.5 * kPi)};
    const std::vector<Case> cases = {
        {"sides along each other", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough(Rectangle(10, 0, 20, 10)))},
        {"equal squares", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough(Rectangle(0, 0, 10, 10)))},
        {"overlapping on one carrier", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough(Rectangle(5, 0, 15, 10)))},
        {"corners touch", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough(Rectangle(10, 10, 20, 20)))},
        {"corner on a side", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough({{5, 10, 0}, {8, 15, 0}, {2, 15, 0}}))},
        {"corner five tolerances from a side", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough({{5, 10 + 5 * tol, 0}, {8, 15, 0}, {2, 15, 0}}))},
        {"corner five tolerances inside", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough({{5, 10 - 5 * tol, 0}, {8, 15, 0}, {2, 15, 0}}))},
        {"shallow crossing", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough({{-5, 9.9995, 0}, {15, 10.0005, 0}, {15, 20, 0}, {-5, 20, 0}}))},
        {"self-crossing loop", Region(LinesThrough({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}})),
         Region(LinesThrough(Rectangle(2, 2, 8, 8)))},
        {"arcs", Region(GeoSegMakeCompound(slotSides)), Region(LinesThrough(Rectangle(2, -3, 4, 3)))},
        {"two loops", withHole, Region(LinesThrough(Rectangle(5, 5, 15, 15)))},
        {"different planes", Region(LinesThrough(Rectangle(0, 0, 10, 10))),
         Region(LinesThrough({{5, 5, 1}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}}))},
        {"collinear neighbours",
         Region(PolylineThrough({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})),
         Region(LinesThrough(Rectangle(5, 5, 15, 15)))},
        {"spike",
         Region(LinesThrough(
             {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {5, 20, 0}, {4.99, 10, 0}, {0, 10, 0}})),
         Region(LinesThrough(Rectangle(2, 5, 8, 15)))},
    };
    for (const Case& c : cases) {
        for (BoolMode mode : kModes) {
            EXPECT_FALSE(GeoBerPolygonBoolean(c.a, c.b, mode, true)) << c.name << " " << ModeName(mode);
            EXPECT_FALSE(GeoBerPolygonBoolean(c.a, c.b, mode, false)) << c.name << " " << ModeName(mode);
            EXPECT_FALSE(GeoBerPolygonBoolean(c.b, c.a, mode, false))
                << c.name << " " << ModeName(mode) << " swapped";
            const GeoBer subtrahend = mode == BOOL_DIFFERENCE ? c.b.ReversedCopy() : c.b;
            ExpectSameResult(GeoBerBooleanByEngine(c.a, subtrahend, mode), GeoBerBoolean(c.a, c.b, mode),
                             std::string(c.name) + " " + ModeName(mode));
        }
    }
}

// Each case by hand: the loops a user would expect, whoever computes them.
TEST(GeoBerPolygonBoolean, OverlappingSquaresByHand) {
    const GeoBer a = Region(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}));
    const GeoBer b = Region(GeoSegMakeRectangle({5, 5, 0}, {15, 15, 0}));
    struct Row {
        BoolMode mode;
        double area;
        int corners;
    };
    for (const Row& row :
         {Row{BOOL_UNION, 175.0, 8}, Row{BOOL_INTERSECTION, 25.0, 4}, Row{BOOL_DIFFERENCE, 75.0, 6}}) {
        const std::optional<GeoBoolResult> shortcut =
            GeoBerPolygonBoolean(a, b, row.mode, row.mode == BOOL_DIFFERENCE);
        ASSERT_TRUE(shortcut) << ModeName(row.mode);
        ASSERT_EQ(shortcut->region.Count(), 1u) << ModeName(row.mode);
        EXPECT_NEAR(shortcut->region.AreaProperties().area, row.area, 1e-9) << ModeName(row.mode);
        const auto& loop = static_cast<const GeoVrb&>(shortcut->region.segments.front().Curve());
        EXPECT_EQ(loop.pieceCount, row.corners) << ModeName(row.mode);
        EXPECT_TRUE(loop.closed) << ModeName(row.mode);
    }
    // Apart, nested and enclosing: uncut loops kept or dropped whole.
    const GeoBer inner = Region(GeoSegMakeRectangle({2, 2, 0}, {4, 4, 0}));
    const GeoBer apart = Region(GeoSegMakeRectangle({20, 0, 0}, {25, 5, 0}));
    EXPECT_EQ(GeoBerPolygonBoolean(a, inner, BOOL_UNION, false)->region.Count(), 1u);
    EXPECT_NEAR(GeoBerPolygonBoolean(a, inner, BOOL_DIFFERENCE, true)->region.AreaProperties().area, 96.0,
                1e-9);
    EXPECT_EQ(GeoBerPolygonBoolean(a, inner, BOOL_DIFFERENCE, true)->region.Count(), 2u);
    EXPECT_EQ(GeoBerPolygonBoolean(inner, a, BOOL_DIFFERENCE, true)->region.Count(), 0u);
    EXPECT_EQ(GeoBerPolygonBoolean(a, apart, BOOL_UNION, false)->region.Count(), 2u);
    EXPECT_EQ(GeoBerPolygonBoolean(a, apart, BOOL_INTERSECTION, false)->region.Count(), 0u);
}

// A boolean asked while the abort flag is set is the engine's, which reports the abort.
TEST(GeoBerPolygonBoolean, AbortFlagLeavesTheCallToTheEngine) {
    const GeoBer a = Region(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}));
    const GeoBer b = Region(GeoSegMakeRectangle({5, 5, 0}, {15, 15, 0}));
    gAbortRequested = 1;
    const std::optional<GeoBoolResult> shortcut = GeoBerPolygonBoolean(a, b, BOOL_UNION, false);
    const GeoBoolResult result = GeoBerBoolean(a, b, BOOL_UNION);
    gAbortRequested = 0;
    EXPECT_FALSE(shortcut);
    EXPECT_TRUE(result.report.IsAborted());
}
