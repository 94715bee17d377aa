// The shared steps of the gear outlines: one pitch replicated round the circle is the chain of
// its turned copies, piece for piece, also where pitches run on into each other on one carrier.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "shapes/GearOutline.h"
#include "tests/shapes/GearTestSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The clamped profile of module m with shift x, tip rounding rk and root rounding r at the
// tolerance 0.01 (the root rounding left at its default when r is negative).
GearProfile TestProfile(double m, double x, double rk, double r = -1.0) {
    GearProfile p;
    GearProfileSetDefaults(p, m);
    p.x = x;
    p.rk = rk;
    if (r >= 0.0)
        p.r = r;
    p.tol = 0.01;
    GearProfileClamp(p);
    return p;
}

// The toothed outline of a spur gear or the teeth of a ring gear.
GeoSeg TestOutline(const GearProfile& p, bool ring, int z) {
    return ring ? GearRingTeeth(p, z) : GearSpurOutline(p, z);
}

// One row of the outline tables: a spur or ring gear of module m and z teeth with shift x, tip
// rounding rk and root rounding r (negative: the default).
struct OutlineCase {
    const char* name;
    bool ring;
    double m;
    int z;
    double x;
    double rk;
    double r = -1.0;

    GearProfile Profile() const { return TestProfile(m, x, rk, r); }
    GeoSeg Outline() const { return TestOutline(Profile(), ring, z); }
};

// The chain that the replication stands for: every piece of the pitch turned by k step for
// each pitch k, all joined piece by piece.
GeoSeg TurnedCopiesJoined(const std::vector<GeoSeg>& pitch, int count, double step) {
    std::vector<GeoSeg> chain;
    for (int k = 0; k < count; ++k)
        for (const GeoSeg& piece : pitch) {
            GeoSeg turned = piece;
            turned.RotateAboutZ(k * step);
            chain.push_back(std::move(turned));
        }
    return GeoSegMakeCompoundTaking(std::move(chain));
}

void ExpectSameChain(const GeoSeg& actual, const GeoSeg& expected) {
    ASSERT_EQ(actual.PieceCount(), expected.PieceCount());
    EXPECT_EQ(actual.IsClosed(), expected.IsClosed());
    EXPECT_NEAR(actual.Length(), expected.Length(), 1e-9);
    const std::vector<GeoSeg> got = actual.Explode();
    const std::vector<GeoSeg> want = expected.Explode();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(got[i].CurveType(), want[i].CurveType());
        for (double share : {0.0, 0.5, 1.0}) {
            const GeoVec3 p = got[i].PointAt(got[i].t0 + share * (got[i].t1 - got[i].t0));
            const GeoVec3 q = want[i].PointAt(want[i].t0 + share * (want[i].t1 - want[i].t0));
            EXPECT_LT(GeoVec3Length(p - q), 1e-9) << "at share " << share;
        }
    }
}

// The outline is one closed loop whose pieces meet their neighbours at their joints (within a
// tenth of the tolerance) and nowhere else; any other two pieces not at all.
void ExpectNoSelfCrossing(const GeoSeg& outline, double tolerance) {
    EXPECT_TRUE(outline.IsClosed());
    const std::vector<LoopSelfCrossing> crossings = LoopSelfCrossings(outline, 0.1 * tolerance);
    EXPECT_TRUE(crossings.empty()) << crossings.size() << " crossings, the first of pieces "
                                   << crossings[0].first << " and " << crossings[0].second << " at ("
                                   << crossings[0].point.x << ", " << crossings[0].point.y << ")";
}

GeoVec3 Polar(double radius, double angle) {
    return GeoVec3FromAngle(angle) * radius;
}

struct PitchCase {
    const char* name;
    std::vector<GeoSeg> pitch;
    int count;
    double step;
};

std::vector<PitchCase> PitchCases() {
    const double step = 2.0 * kPi / 12.0;
    // A castellated wheel: up a radial line, over an arc about the centre, down, and along the
    // root circle to the next pitch (where the next pitch's root arc runs on: one carrier).
    std::vector<GeoSeg> castle = {
        GeoSegMakeArc(gOrigin, 8.0, 0.0, 0.25 * step),
        GeoSegMakeLine(Polar(8.0, 0.25 * step), Polar(10.0, 0.25 * step)),
        GeoSegMakeArc(gOrigin, 10.0, 0.25 * step, 0.75 * step),
        GeoSegMakeLine(Polar(10.0, 0.75 * step), Polar(8.0, 0.75 * step)),
        GeoSegMakeArc(gOrigin, 8.0, 0.75 * step, step),
    };
    // The same wheel starting inside a tooth: every pitch ends on a line, the next starts on
    // an arc about the centre, so no pitch runs on into the next.
    std::vector<GeoSeg> shifted = {
        GeoSegMakeArc(gOrigin, 10.0, 0.25 * step, 0.75 * step),
        GeoSegMakeLine(Polar(10.0, 0.75 * step), Polar(8.0, 0.75 * step)),
        GeoSegMakeArc(gOrigin, 8.0, 0.75 * step, 1.25 * step),
        GeoSegMakeLine(Polar(8.0, 1.25 * step), Polar(10.0, 1.25 * step)),
    };
    // Arcs off the centre (a scalloped wheel) with a piece too short to keep in the middle.
    const GeoVec3 a = Polar(10.0, 0.0);
    const GeoVec3 b = Polar(10.0, 0.5 * step);
    const GeoVec3 c = Polar(10.0, step);
    std::vector<GeoSeg> scallop = {
        GeoSegMakeArc3P(a, Polar(10.5, 0.25 * step), b),
        GeoSegMakeLine(b, b + GeoVec3{1e-12, 0.0, 0.0}),
        GeoSegMakeArc3P(b + GeoVec3{1e-12, 0.0, 0.0}, Polar(9.5, 0.75 * step), c),
    };
    return {
        {"castellated, root arcs run on over the seam", castle, 12, step},
        {"castellated from inside a tooth", shifted, 12, step},
        {"one arc of the circle a pitch: one full circle",
         {GeoSegMakeArc(gOrigin, 5.0, 0.0, step)},
         12,
         step},
        {"one chord a pitch: a regular polygon",
         {GeoSegMakeLine(Polar(5.0, 0.0), Polar(5.0, step))},
         12,
         step},
        {"scalloped with a vanishing piece", scallop, 12, step},
        {"two pitches turned clockwise", scallop, 2, -step},
        {"a single pitch", castle, 1, step},
    };
}

TEST(GearReplicatePitch, IsTheChainOfTheTurnedCopies) {
    for (const PitchCase& c : PitchCases()) {
        SCOPED_TRACE(c.name);
        const GeoSeg expected = TurnedCopiesJoined(c.pitch, c.count, c.step);
        std::vector<GeoSeg> pitch = c.pitch;
        const GeoSeg replicated = GearReplicatePitch(std::move(pitch), c.count, c.step);
        ExpectSameChain(replicated, expected);
    }
}

// The outlines of spur and ring gears: the first pitch of the built outline, turned onto every
// tooth and joined piece by piece, gives the outline itself.
TEST(GearReplicatePitch, GearOutlinesAreTheirFirstPitchTurned) {
    const OutlineCase cases[] = {
        {"spur z 20", false, 1.5, 20, 0.0, 0.0},
        {"spur z 8, undercut", false, 1.5, 8, 0.0, 0.0},
        {"spur z 31, tip rounding", false, 1.5, 31, 0.3, 0.2},
        {"ring z 60", true, 1.5, 60, 0.0, 0.0},
        {"ring z 45, shift and rounding", true, 1.5, 45, 0.2, 0.1},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoSeg outline = c.Outline();
        ASSERT_TRUE(outline.IsClosed());
        const std::vector<GeoSeg> pieces = outline.Explode();
        ASSERT_EQ(pieces.size() % static_cast<size_t>(c.z), 0u);
        const std::vector<GeoSeg> pitch(pieces.begin(), pieces.begin() + pieces.size() / c.z);
        const double step = (c.ring ? -2.0 : 2.0) * kPi / c.z;
        ExpectSameChain(outline, TurnedCopiesJoined(pitch, c.z, step));
    }
}

} // namespace

// Every piece of a gear outline starts where the one before it ends. The flank used to start
// where the kernel's nearest point search on the involute put the fillet's end, and next to
// the involute's cusp that search gave the cusp itself: m 1, z 20 left a step of 0.0106
// between the fillet and the flank of every tooth, m 2, z 12, x 0.5 one of 0.022 (above the
// fit tolerance of 0.01).
TEST(GearOutlines, EveryPieceStartsWhereThePieceBeforeItEnds) {
    const OutlineCase cases[] = {
        {"spur m 1 z 20", false, 1.0, 20, 0.0, 0.0},
        {"spur m 2 z 12 x 0.5", false, 2.0, 12, 0.5, 0.0},
        {"spur m 1 z 25 x -0.3, tip rounding", false, 1.0, 25, -0.3, 0.2},
        {"spur m 1 z 8, undercut", false, 1.0, 8, 0.0, 0.0},
        {"spur m 1 z 500", false, 1.0, 500, 0.0, 0.0},
        {"ring m 1 z 6, tips on the base circle", true, 1.0, 6, 0.0, 0.0},
        {"ring m 2 z 8 x -0.3, tip rounding", true, 2.0, 8, -0.3, 0.2},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GearProfile p = c.Profile();
        const std::vector<GeoSeg> pieces = c.Outline().Explode();
        ASSERT_FALSE(pieces.empty());
        double widest = 0.0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const GeoVec3 next = pieces[(i + 1) % pieces.size()].StartPoint();
            widest = std::max(widest, GeoVec3Length(pieces[i].EndPoint() - next));
        }
        EXPECT_LT(widest, 0.1 * p.tol);
    }
}

namespace {

// The winding number of the closed polygon about the point (+1 inside a counter-clockwise loop,
// -1 inside a clockwise one, 2 where the loop runs round the point twice).
int WindingNumber(const std::vector<GeoVec3>& polygon, const GeoVec3& point) {
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const GeoVec3& a = polygon[i];
        const GeoVec3& b = polygon[(i + 1) % polygon.size()];
        const double side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
        if (a.y <= point.y && b.y > point.y && side > 0.0)
            ++winding;
        else if (a.y > point.y && b.y <= point.y && side < 0.0)
            --winding;
    }
    return winding;
}

// The polar angle that the piece runs through about the gear's centre.
double PolarTravel(const GeoSeg& piece) {
    double travel = 0.0;
    double before = 0.0;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const GeoVec3 point = piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / kSteps);
        const double angle = std::atan2(point.y, point.x);
        if (i > 0)
            travel += std::fabs(std::remainder(angle - before, 2.0 * kPi));
        before = angle;
    }
    return travel;
}

} // namespace

// Pointed and nearly pointed teeth (and spaces of the ring): the flanks meet before the tip
// circle, and no arc runs between them. The tip arc used to go from the end of one flank to the
// start of its mirror image; the flank's end, found by intersecting it with the tooth's centre
// line, lay up to 1e-5 rad past that line, so the mirror image lay behind it and the arc ran
// round the whole circle (359.998 deg for z 6, x 1): a second turn over the gear's own outline,
// which a machinist's tool would follow round the gear. Every piece stays within one pitch of
// polar angle, no piece crosses another, and the loop encloses every point once.
TEST(GearOutlines, PointedTeethAndSpacesHaveNoArcBetweenTheirFlanks) {
    const OutlineCase cases[] = {
        {"spur z 6 x 1, pointed", false, 1.0, 6, 1.0, 0.0, 0.38},
        {"spur z 6 x 1, pointed, no fillet", false, 1.0, 6, 1.0, 0.0, 0.0},
        {"spur z 3 x 0.13, pointed", false, 1.0, 3, 0.13, 0.0, 0.38},
        {"spur z 8 x 0.6, pointed", false, 1.0, 8, 0.6, 0.0, 0.38},
        {"spur z 8 x 0.59, pointed just below the tip circle", false, 1.0, 8, 0.59, 0.0, 0.38},
        {"spur z 14 x 0.98, pointed", false, 1.0, 14, 0.98, 0.0, 0.0},
        {"spur z 6 x 0.8, pointed well below the tip circle", false, 1.0, 6, 0.8, 0.0, 0.38},
        {"spur z 8 x 0.566, a tip land of 0.0003", false, 1.0, 8, 0.566, 0.0, 0.38},
        {"spur z 6 x 0.4149, a tip land of 5e-6", false, 1.0, 6, 0.4149, 0.0, 0.38},
        {"spur z 6 x 0.41, a tip land of 0.0066", false, 1.0, 6, 0.41, 0.0, 0.0},
        {"spur z 8 x 1, fully rounded point", false, 1.0, 8, 1.0, 0.6, 0.38},
        {"ring z 7 x -1, pointed space", true, 1.0, 7, -1.0, 0.0, 0.0},
        {"ring z 8 x -1, pointed space between fillets", true, 1.0, 8, -1.0, 0.0, 0.38},
        {"ring z 6, tips on the base circle", true, 1.0, 6, 0.0, 0.0, 0.0},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GearProfile p = c.Profile();
        const GeoSeg outline = c.Outline();
        ASSERT_TRUE(outline.IsClosed());
        const std::vector<GeoSeg> pieces = outline.Explode();
        const double pitch = 2.0 * kPi / c.z;
        double widest = 0.0;
        for (const GeoSeg& piece : pieces)
            widest = std::max(widest, PolarTravel(piece));
        EXPECT_LT(widest, pitch);

        // Neighbours meet at their joint only, any other two pieces not at all.
        ExpectNoSelfCrossing(outline, p.tol);

        // Every point of a grid over the gear lies inside the loop once or not at all, and the
        // loop's signed area is the area of the points inside.
        std::vector<GeoVec3> polygon;
        for (const GeoSeg& piece : pieces)
            for (int i = 0; i < 16; ++i)
                polygon.push_back(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / 16.0));
        const GeoBox3 box = outline.BoundingBox();
        constexpr int kCells = 150;
        const double dx = (box.xmax - box.xmin) / kCells;
        const double dy = (box.ymax - box.ymin) / kCells;
        const int sense = c.ring ? -1 : 1;
        int inside = 0;
        int twice = 0;
        for (int ix = 0; ix < kCells; ++ix)
            for (int iy = 0; iy < kCells; ++iy) {
                const GeoVec3 point{box.xmin + (ix + 0.5) * dx, box.ymin + (iy + 0.5) * dy, 0.0};
                const int winding = WindingNumber(polygon, point) * sense;
                inside += winding == 1 ? 1 : 0;
                twice += winding != 0 && winding != 1 ? 1 : 0;
            }
        EXPECT_EQ(twice, 0);
        double doubled = 0.0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const GeoVec3& a = polygon[i];
            const GeoVec3& b = polygon[(i + 1) % polygon.size()];
            doubled += a.x * b.y - b.x * a.y;
        }
        const double area = 0.5 * doubled * sense;
        EXPECT_NEAR(area, inside * dx * dy, 0.01 * area);
        if (!c.ring) {
            // The form built from these parameters holds that area too.
            const GSpur gear(p, c.z, GeoAxes{}, "gear");
            EXPECT_NEAR(gear.GetRegion().AreaProperties().area, inside * dx * dy, 0.01 * area);
        }
    }
}

// Seeded property: no spur or ring outline of 3 (ring 6) to 200 teeth and a shift of -0.6 to 1
// crosses itself. Few teeth and a negative shift used to give loops over themselves (6 to 10
// crossings for 3 to 5 teeth). Where no outline is built, it is a spur gear of at most 5 teeth:
// its teeth are cut off by the rack, or its root circle lies below 0.
TEST(GearOutlines, NoSpurOrRingOutlineCrossesItself) {
    constexpr unsigned kSeed = 20261216;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> module(0.5, 3.0);
    std::uniform_real_distribution<double> shift(-0.6, 1.0);
    for (int i = 0; i < 240; ++i) {
        const bool ring = i % 2 == 1;
        const int lowest = ring ? GRing::kMinTeeth : GSpur::kMinTeeth;
        // Two draws in three among the few teeth where undercut and pointed teeth are, one of
        // them among the fewest.
        const int highest = i % 3 == 0 ? 200 : (i % 3 == 1 ? 16 : lowest + 3);
        const int z = std::uniform_int_distribution<int>(lowest, highest)(random);
        const double m = module(random);
        const double x = shift(random);
        const GearProfile p = TestProfile(m, x, 0.0);
        SCOPED_TRACE(std::string(ring ? "ring" : "spur") + " z " + std::to_string(z) + " m " +
                     std::to_string(m) + " x " + std::to_string(x));
        const GeoSeg outline = TestOutline(p, ring, z);
        if (!outline.IsValid()) {
            EXPECT_FALSE(ring);
            EXPECT_LE(z, 5);
            continue;
        }
        ExpectNoSelfCrossing(outline, p.tol);
    }
}

// The smallest outlines that crossed themselves. With 3 to 5 teeth and a negative shift the
// rack's rounded tip undercuts a tooth from both sides so deeply that the fillets of its two
// flanks cross its centre line, meet there and meet again higher up: the tooth's foot is cut
// through and no outline holds the tooth, so the gear has none (the loop used to run over
// itself twice a tooth: 6, 8 and 10 crossings). A little less shift keeps a narrow foot and a
// gear. A backlash below 0 can leave the rack no tip land between its rounded corners: the
// fillets on either side of a space then met below one another and the loop had a gap there;
// now they end where they meet on the space's centre line, without a root arc.
TEST(GearOutlines, TeethCutOffAtTheFootAreRefusedAndOverlappingFilletsJoined) {
    struct Case {
        const char* name;
        int z;
        double x;
        double backlash;
        bool built;
    };
    const Case cases[] = {
        {"z 3 x -0.2, foot cut through", 3, -0.2, 0.0, false},
        {"z 4 x -0.4, foot cut through", 4, -0.4, 0.0, false},
        {"z 5 x -0.6, foot cut through", 5, -0.6, 0.0, false},
        {"z 3 x -0.14, a narrow foot", 3, -0.14, 0.0, true},
        {"z 4 x -0.36, a narrow foot", 4, -0.36, 0.0, true},
        {"z 5 x -0.54, a narrow foot", 5, -0.54, 0.0, true},
        {"z 20 backlash -0.6, fillets of a space overlap", 20, 0.0, -0.6, true},
        {"z 20 backlash -0.8, fillets of a space overlap", 20, 0.0, -0.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GearProfile p = TestProfile(1.0, c.x, 0.0);
        p.f = c.backlash;
        const GeoSeg outline = GearSpurOutline(p, c.z);
        const GSpur gear(p, c.z, GeoAxes{}, "gear");
        EXPECT_EQ(outline.IsValid(), c.built);
        EXPECT_EQ(gear.GetRegion().Count(), c.built ? 1u : 0u);
        if (!outline.IsValid())
            continue;
        ExpectNoSelfCrossing(outline, p.tol);
        if (c.backlash < 0.0) {
            // The first space's fillets meet on its centre line, the x axis, above the root
            // circle, where the outline starts.
            const GeoVec3 start = outline.StartPoint();
            EXPECT_NEAR(start.y, 0.0, 1e-9);
            EXPECT_GT(start.x, gear.RootRadius());
        }
    }
}
