// The shared steps of the gear outlines: one pitch replicated round the circle is the chain of
// its turned copies, piece for piece, also where pitches run on into each other on one carrier.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "shapes/GearOutline.h"

namespace {

constexpr double kPi = std::numbers::pi;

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
    struct Case {
        const char* name;
        bool ring;
        int z;
        double x;
        double rk;
    };
    const Case cases[] = {
        {"spur z 20", false, 20, 0.0, 0.0},
        {"spur z 8, undercut", false, 8, 0.0, 0.0},
        {"spur z 31, tip rounding", false, 31, 0.3, 0.2},
        {"ring z 60", true, 60, 0.0, 0.0},
        {"ring z 45, shift and rounding", true, 45, 0.2, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GearProfile p;
        GearProfileSetDefaults(p, 1.5);
        p.x = c.x;
        p.rk = c.rk;
        p.tol = 0.01;
        GearProfileClamp(p);
        const GeoSeg outline = c.ring ? GearRingTeeth(p, c.z) : GearSpurOutline(p, c.z);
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
    struct Case {
        const char* name;
        bool ring;
        double m;
        int z;
        double x;
        double rk;
    };
    const Case cases[] = {
        {"spur m 1 z 20", false, 1.0, 20, 0.0, 0.0},
        {"spur m 2 z 12 x 0.5", false, 2.0, 12, 0.5, 0.0},
        {"spur m 1 z 25 x -0.3, tip rounding", false, 1.0, 25, -0.3, 0.2},
        {"spur m 1 z 8, undercut", false, 1.0, 8, 0.0, 0.0},
        {"spur m 1 z 500", false, 1.0, 500, 0.0, 0.0},
        {"ring m 1 z 6, tips on the base circle", true, 1.0, 6, 0.0, 0.0},
        {"ring m 2 z 8 x -0.3, tip rounding", true, 2.0, 8, -0.3, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GearProfile p;
        GearProfileSetDefaults(p, c.m);
        p.x = c.x;
        p.rk = c.rk;
        p.tol = 0.01;
        GearProfileClamp(p);
        const GeoSeg outline = c.ring ? GearRingTeeth(p, c.z) : GearSpurOutline(p, c.z);
        const std::vector<GeoSeg> pieces = outline.Explode();
        ASSERT_FALSE(pieces.empty());
        double widest = 0.0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const GeoVec3 next = pieces[(i + 1) % pieces.size()].StartPoint();
            widest = std::max(widest, GeoVec3Length(pieces[i].EndPoint() - next));
        }
        EXPECT_LT(widest, 0.1 * p.tol);
    }
}
