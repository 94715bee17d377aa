// The spokes: the radii and widths the form stores, the windows for one, many and touching
// spokes, and widths beyond what the circles allow.
#include "shapes/GSpokes.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/GInteraction.h"
#include "tests/support/UiLanguageScope.h"

#include "tests/shapes/FormTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kClose = 1e-9;

// Passes on a form with no loops, so callers assert the loop count first. NaN has to be looked for
// explicitly: FarthestPoint would skip such a point, because every comparison with NaN is false.
bool AllPointsFinite(const GFormObj& form) {
    for (unsigned k = 0; k < LoopCount(form); ++k)
        for (const GeoSeg& piece : OutlinePieces(form, k))
            for (const GeoVec3& point : {piece.StartPoint(), piece.MidPoint(), piece.EndPoint()})
                if (!std::isfinite(point.x) || !std::isfinite(point.y) || !GeoVec3IsValid(point))
                    return false;
    return true;
}

// The outermost point of the window's outline.
GeoVec3 FarthestPoint(const GFormObj& form) {
    GeoVec3 farthest = gOrigin;
    // End points are left out because in a closed loop each one is the next piece's start. Lengths
    // are taken from the origin, so the form must be placed there; an empty outline yields the
    // origin itself.
    for (const GeoSeg& piece : OutlinePieces(form))
        for (const GeoVec3& point : {piece.StartPoint(), piece.MidPoint()})
            if (GeoVec3Length(point) > GeoVec3Length(farthest))
                farthest = point;
    return farthest;
}

TEST(GSpokes, RadiiAreOrderedAndSizesPositive) {
    // The constructor takes no count, so the 4 expected below comes from this scope, which must be
    // alive before the form is built.
    FormDefaultCountScope four(4);
    const GSpokes built(GeoAxes{}, 50, -20, -4, 6, -1, "spokes");
    EXPECT_DOUBLE_EQ(built.GetParams().ri, 20);
    EXPECT_DOUBLE_EQ(built.GetParams().ra, 50);
    // Sorting the radii leaves the widths in place: 50 and -20 become ri 20 and ra 50, yet wi is
    // still the first width given, without its sign.
    EXPECT_DOUBLE_EQ(built.GetParams().wi, 4);
    EXPECT_DOUBLE_EQ(built.GetParams().rad, 1);
    EXPECT_EQ(built.ElementCount(), 4);

    GSpokes set("spokes");
    // The values are count, ri, ra, wi, wa and rad.
    set.SetParams({4, 40, -10, 4, 6, 0});
    EXPECT_DOUBLE_EQ(set.GetParams().ri, 10);
    EXPECT_DOUBLE_EQ(set.GetParams().ra, 40);
    EXPECT_EQ(LoopCount(set), 4u);
    EXPECT_TRUE(LoopsClosedAndOriented(set));
}

TEST(GSpokes, OneSpokeLeavesOneWindowRoundTheRing) {
    GSpokes spokes("spokes");
    spokes.SetParams({1, 20, 50, 6, 6, 0});
    ASSERT_EQ(LoopCount(spokes), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(spokes));
    // All three probes lie at radius 35, midway between the circles: opposite the spoke, a quarter
    // turn from it, and on its axis along +X.
    EXPECT_TRUE(spokes.GetRegion().ContainsPoint({-35, 0, 0}));
    EXPECT_TRUE(spokes.GetRegion().ContainsPoint({0, 35, 0}));
    EXPECT_FALSE(spokes.GetRegion().ContainsPoint({35, 0, 0})) << "spoke 0 stays";
}

TEST(GSpokes, TouchingSpokesEndTheWindowWhereTheirEdgesMeet) {
    struct Case {
        const char* why;
        double outerWidth;
    };
    // Four spokes touch at the rim when wa = 2 ra sin 45.
    const Case cases[] = {
        {"exactly touching", 2 * 50 * std::sin(std::numbers::pi / 4)},
        {"overlapping", 90},
        {"far wider than the rim (used to take the root of a negative number)", 1000},
    };
    // The limit is 2 * 50 * sin 45 = 70.71. Half of it, 35.36, puts the rim point (35.36, 35.36)
    // on the edges of both neighbouring spokes. The wider rows expect that same point, so any
    // excess width must act like 70.71.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GSpokes spokes("spokes");
        spokes.SetParams({4, 20, 50, 4, row.outerWidth, 0});
        ASSERT_EQ(LoopCount(spokes), 4u);
        EXPECT_TRUE(AllPointsFinite(spokes));
        EXPECT_TRUE(LoopsClosedAndOriented(spokes));
        // An outer arc shrunk to zero length but kept in the outline would show up here with
        // radius 50.
        for (const double radius : ArcRadii(spokes))
            EXPECT_NEAR(radius, 20, kClose) << "only the inner arc is left";
        EXPECT_VEC_NEAR(FarthestPoint(spokes), GeoVec3FromAngle(std::numbers::pi / 4) * 50, 1e-6)
            << "the window ends where the two spoke edges meet";
    }
}

TEST(GSpokes, CornerHandleSwapsRadiiAndWidthsWhenItCrossesTheOther) {
    GSpokes spokes("spokes");
    spokes.SetParams({4, 20, 50, 4, 6, 0});
    // The dragged corner gives radius hypot(60, 5) = 60.2 and width 2 * 5 = 10. That radius passes
    // ra = 50, so the pairs trade places: the old outer 50 and 6 become ri and wi. Here, unlike in
    // the constructor, each width follows its radius.
    DragHandle(spokes, 101, {60, 5, 0});
    EXPECT_NEAR(spokes.GetParams().ri, 50, kClose);
    EXPECT_NEAR(spokes.GetParams().ra, std::hypot(60, 5), kClose);
    EXPECT_NEAR(spokes.GetParams().wi, 6, kClose);
    EXPECT_NEAR(spokes.GetParams().wa, 10, kClose);
    EXPECT_TRUE(LoopsClosedAndOriented(spokes));
}

TEST(GSpokes, RoundedCornersStayInsideTheSharpWindow) {
    GSpokes sharp("spokes");
    sharp.SetParams({4, 20, 50, 4, 6, 0});
    GSpokes rounded("spokes");
    rounded.SetParams({4, 20, 50, 4, 6, 3});
    ASSERT_EQ(LoopCount(rounded), 4u);
    EXPECT_TRUE(LoopsClosedAndOriented(rounded));
    EXPECT_LT(RegionArea(rounded), RegionArea(sharp));
    // Rounding a right-angled corner by 3 removes (1 - pi/4) * 9 = 1.9, so four corners cost about
    // 8 of a window of roughly 1500. The 5 % margin catches a rounding that eats far more.
    EXPECT_GT(RegionArea(rounded), 0.95 * RegionArea(sharp));
}

TEST(GSpokes, PickSnapsToTheSpokePitchOnTheRim) {
    // infoText is compared literally, so the language is fixed for the whole test.
    UiLanguageScope english(1);
    struct Case {
        const char* why;
        uint32_t wantedSnaps;
        const char* text;
    };
    const Case cases[] = {
        {"point snaps wanted: the pitch point", 1, "spokes.pitch"},
        {"no point snaps: the point on the circle", 0, "spokes.on"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GSpokes spokes("spokes");
        spokes.SetParams({4, 20, 50, 4, 6, 0});
        PickHit record;
        record.pickUnit = 0.5;
        record.wantedSnaps = row.wantedSnaps;
        // The line meets the plane at (0.1, 50.1), 0.14 from the pitch point (0, 50) and 0.1
        // outside the rim, so both are within 0.25 and wantedSnaps alone decides the result.
        spokes.Pick(GeoGrd(GeoVec3{0.1, 50.1, 1}, -gUnitZ), 0.25, record);
        EXPECT_EQ(record.hitObject, &spokes);
        EXPECT_EQ(record.infoText, row.text);
        EXPECT_NEAR(GeoVec3Length(record.hitPoint), 50, 1e-9) << "on the rim";
        if (row.wantedSnaps != 0) {
            EXPECT_VEC_NEAR(record.hitPoint, GeoVec3{0, 50, 0}, 1e-9);
        }
    }
}

} // namespace
