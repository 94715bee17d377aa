// The marker of machining sets and tabs: placement, boxes, picks and transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "cnc/GIcon.h"
#include "model/GInteraction.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// A pick straight down through (x, y) that asks for machining symbols.
PickHit SymbolPick(double catchRadius = 0.0) {
    PickHit record;
    // The symbols bit is what opens markers to a pick; a mask with 0x800 alone finds none, as a
    // test below shows.
    record.filterMask = kPickCNCSymbolsBit | 0x800;
    record.catchRadius = catchRadius;
    return record;
}

GeoGrd DownThrough(double x, double y) {
    // Starts above the plane z = 0 and runs along -Z, so it meets the plane at exactly (x, y).
    return GeoGrd({x, y, 10}, {0, 0, -1});
}

} // namespace

TEST(GIcon, MarkerAtTheUndefinedPointAddsNothingToABox) {
    TestCNCSet set;
    GBox2 box;
    // The set's position was never assigned, and that default is the undefined point. Counting it
    // as a real place would stretch the box of the whole drawing.
    set.ExtendBox(box, GeoAxesInitIdentity());
    EXPECT_TRUE(box.IsEmpty());
}

TEST(GIcon, OutlineIsPlacedByPositionDirectionAndScale) {
    TestCNCSet set;
    set.position = {10, 5, 0};
    set.direction = {0, 1, 0}; // the marker's x axis points along +Y, its y axis along -X
    set.scale = 2.0;
    const std::array<GeoVec3, 4> placed = set.PlacedOutline();
    // Scaled, the corner is (2, 0); its x runs along +Y, so it lands at (10, 5 + 2).
    EXPECT_VEC_NEAR(placed[0], GeoVec3(10, 7, 0), 1e-12); // (1, 0) * 2
    // Scaled, the corner is (2, 12); the 12 runs along -X, which gives (10 - 12, 5 + 2).
    EXPECT_VEC_NEAR(placed[1], GeoVec3(-2, 7, 0), 1e-12); // (1, 6) * 2
    GBox2 box;
    set.ExtendBox(box, GeoAxesInitIdentity());
    // The lower bound 3 is 5 - 2 and comes from the outline's other side, at x = -1 before
    // scaling.
    EXPECT_BOX2_EQ(box, -2.0f, 10.0f, 3.0f, 7.0f);
}

TEST(GIcon, PickInsideTheOutlineSortsBeforeTheContourItStandsOn) {
    TestCNCSet set;
    set.position = {0, 0, 0};
    PickHit inside = SymbolPick(0.5);
    EXPECT_EQ(set.PickMarker(set, DownThrough(0, 3), inside, 0.1), &set);
    EXPECT_EQ(inside.hitObject, &set);
    // That is 0 - 2 * 0.5. The negative distance puts the marker ahead of a contour hit at
    // distance 0.
    EXPECT_DOUBLE_EQ(inside.hitDistance, -1.0); // 0 inside, less twice the catch radius

    PickHit near = SymbolPick();
    // The outline's edge is at x = 1, so this misses it by 0.05, within the tolerance of 0.1; with
    // no catch radius nothing is subtracted.
    EXPECT_EQ(set.PickMarker(set, DownThrough(1.05, 3), near, 0.1), &set);
    EXPECT_NEAR(near.hitDistance, 0.05, 1e-9);

    PickHit far = SymbolPick();
    // Now the gap is 0.5, beyond the tolerance.
    EXPECT_EQ(set.PickMarker(set, DownThrough(1.5, 3), far, 0.1), nullptr);

    PickHit noSymbols = SymbolPick();
    noSymbols.filterMask = 0x800;
    EXPECT_EQ(set.PickMarker(set, DownThrough(0, 3), noSymbols, 0.1), nullptr);
}

TEST(GIcon, TransformsMovePositionAndTurnDirection) {
    TestCNCSet set;
    set.position = {2, 1, 0};
    set.direction = {1, 0, 0};
    // A quarter turn about the origin maps (x, y) to (-y, x), so (2, 1) becomes (-1, 2). The steps
    // below go on from this result, so their order matters.
    set.RotateMarkerAbout(set, GeoGrd({0, 0, 0}, {0, 0, 1}), M_PI / 2);
    EXPECT_VEC_NEAR(set.position, GeoVec3(-1, 2, 0), 1e-12);
    EXPECT_VEC_NEAR(set.direction, GeoVec3(0, 1, 0), 1e-12);

    // The mirror flips the sign of x; the direction runs along the mirror line and therefore
    // stays.
    set.MirrorMarkerAtLine(set, GeoGrd({0, 0, 0}, {0, 1, 0})); // at the y axis
    EXPECT_VEC_NEAR(set.position, GeoVec3(1, 2, 0), 1e-12);
    EXPECT_VEC_NEAR(set.direction, GeoVec3(0, 1, 0), 1e-12);

    set.scale = 0.7;
    set.ScaleMarkerAbout(set, {0, 0, 0}, 3.0);
    EXPECT_VEC_NEAR(set.position, GeoVec3(3, 6, 0), 1e-12);
    EXPECT_DOUBLE_EQ(set.scale, 0.7) << "the marker keeps its size";

    const GeoVec3 before = set.position;
    set.SetFlags(GOF_FIXED, true);
    // The set is passed as its own marker's owner, and it is the owner's fixed flag that blocks
    // the move.
    set.MoveMarker(set, {1, 1, 0});
    EXPECT_VEC_NEAR(set.position, before, 0.0) << "a fixed owner does not move";
}
