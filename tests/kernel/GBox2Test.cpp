// Tests of the two-dimensional float box: the empty marker, extension, union, moves and the
// containment and overlap tests.
#include "kernel/GBox2.h"
#include "tests/support/GeoTestAssert.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks a two-dimensional float box that counts as empty while all four of its fields still hold
// the marker 1e8. Each test builds boxes field by field with MakeBox or through the library's own
// constructors, applies one operation and compares the fields in the order xmin, xmax, ymin, ymax.
// Operations that change a box and also return one are checked on both, so the two results have to
// agree. The tests share no state and can run in any order.
GBox2 MakeBox(float xmin, float xmax, float ymin, float ymax) {
    GBox2 box;
    box.xmin = xmin;
    box.xmax = xmax;
    box.ymin = ymin;
    box.ymax = ymax;
    return box;
}

} // namespace

TEST(GBox2Empty, DefaultAndSetEmptyHoldTheMarkerInAllFields) {
    EXPECT_BOX2_EMPTY(GBox2{});
    GBox2 box = MakeBox(1, 2, 3, 4);
    EXPECT_FALSE(box.IsEmpty());
    box.SetEmpty();
    EXPECT_BOX2_EMPTY(box);
    // Three fields at the marker are not enough: the 0 in ymax alone makes this box count as
    // filled.
    EXPECT_FALSE(MakeBox(1e8f, 1e8f, 1e8f, 0).IsEmpty());
}

TEST(GBox2Extend, TheFirstPointSetsAllFourFields) {
    GBox2 box;
    const GBox2 returned = GBox2ExtendByPoint(box, {3, 4, 7});
    EXPECT_BOX2_EQ(box, 3, 3, 4, 4);
    EXPECT_BOX2_EQ(returned, 3, 3, 4, 4);
    // Each side moves on its own: -1 lowers xmin and 10 raises ymax, while xmax 3 and ymin 4 stay.
    GBox2ExtendByPoint(box, {-1, 10, -50}); // z is ignored
    EXPECT_BOX2_EQ(box, -1, 3, 4, 10);
}

TEST(GBox2Extend, InvalidPointsAreIgnored) {
    GBox2 box;
    // The point is refused as a whole: its y of 0 would be valid, yet it does not reach ymin or
    // ymax either.
    GBox2ExtendByPoint(box, {1e9, 0, 0});
    EXPECT_BOX2_EMPTY(box);
    GBox2ExtendByPoint(box, {1, 2, 0});
    GBox2ExtendByPoint(box, gUndefinedPoint);
    GBox2ExtendByPoint(box, {0, 0, 9e7}); // invalid through its z coordinate alone
    EXPECT_BOX2_EQ(box, 1, 1, 2, 2);

    GBox2 floats;
    // The limit for a valid coordinate lies below the marker, since 9e7 is already refused. An
    // accepted coordinate can therefore not be mistaken for an unset 1e8.
    GBox2ExtendByVec2f(floats, GVec2f{9e7f, 1});
    EXPECT_BOX2_EMPTY(floats);
    GBox2ExtendByVec2f(floats, GVec2f{-2.5f, 6});
    const GBox2 returned = GBox2ExtendByVec2f(floats, GVec2f{4, -1});
    EXPECT_BOX2_EQ(floats, -2.5f, 4, -1, 6);
    EXPECT_BOX2_EQ(returned, -2.5f, 4, -1, 6);
}

// The unset marker is per field: a box whose minimum is set but whose maximum still holds 1e8
// takes the next coordinate into the maximum.
TEST(GBox2Extend, AnUnsetFieldTakesTheCoordinateWhateverTheOthers) {
    GBox2 box = MakeBox(5, 1e8f, 5, 1e8f);
    // In x, 7 is above the minimum 5 and replaces the marker in xmax. In y, 2 lowers ymin from 5
    // and also fills ymax, where a plain maximum would have kept 1e8.
    GBox2ExtendByPoint(box, {7, 2, 0});
    EXPECT_BOX2_EQ(box, 5, 7, 2, 2);
}

TEST(GBox2Construction, PointCornersSymmetricAndAroundPoint) {
    EXPECT_BOX2_EQ(GBox2FromPoint({2, -3, 9}), 2, 2, -3, -3);
    // The corners come in mixed order, x falling from 5 to -2 and y rising from -1 to 4, so the
    // sides must be sorted for each axis separately.
    EXPECT_BOX2_EQ(GBox2FromCorners({5, -1, 0}, {-2, 4, 3}), -2, 5, -1, 4);
    GBox2 box;
    box.SetSymmetric(2.5);
    EXPECT_BOX2_EQ(box, -2.5f, 2.5f, -2.5f, 2.5f);
    // The earlier contents are replaced, not extended: 10 - 1.5 gives xmin 8.5, where an extended
    // box would have kept -2.5.
    box.AroundPoint(-1.5, {10, 20, 30}); // the half size is taken by magnitude
    EXPECT_BOX2_EQ(box, 8.5f, 11.5f, 18.5f, 21.5f);
}

TEST(GBox2Construction, FromPointsSkipsInvalidPoints) {
    EXPECT_BOX2_EMPTY(GBox2FromPoints({}));
    const std::vector<GeoVec3> points = {{1, 2, 0}, {-3, 5, 1}, {2, -4, 2}};
    EXPECT_BOX2_EQ(GBox2FromPoints(points), -3, 2, -4, 5);

    // An undefined first point would otherwise put 1e10 into the box and make it cover the model.
    const std::vector<GeoVec3> undefinedFirst = {gUndefinedPoint, {1, 2, 0}, {3, -1, 0}};
    EXPECT_BOX2_EQ(GBox2FromPoints(undefinedFirst), 1, 3, -1, 2);
    const std::vector<GeoVec3> noneValid = {gUndefinedPoint, {1e9, 0, 0}};
    EXPECT_BOX2_EMPTY(GBox2FromPoints(noneValid));
}

// A box built from points contains every one of them, and it is the smallest such box: each side
// touches one of the points.
TEST(GBox2Construction, FromPointsIsTheTightBoxOfThePoints) {
    const unsigned seed = 424242;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial);
        // The sizes run from 1 to 20 points. The single point of trial 0 gives a box without
        // extent that must touch its point on all four sides.
        std::vector<GeoVec3> points(1 + trial);
        for (GeoVec3& p : points)
            p = {coordinate(rng), coordinate(rng), coordinate(rng)};
        const GBox2 box = GBox2FromPoints(points);
        bool touchesXmin = false, touchesXmax = false, touchesYmin = false, touchesYmax = false;
        for (const GeoVec3& p : points) {
            // The outermost points lie on the sides of the box, so this also needs containment to
            // include the edges.
            EXPECT_TRUE(GBox2ContainsBox(box, GBox2FromPoint(p)));
            // The coordinates were drawn as floats, so the cast back to float loses nothing and an
            // exact comparison is right.
            touchesXmin |= box.xmin == static_cast<float>(p.x);
            touchesXmax |= box.xmax == static_cast<float>(p.x);
            touchesYmin |= box.ymin == static_cast<float>(p.y);
            touchesYmax |= box.ymax == static_cast<float>(p.y);
        }
        EXPECT_TRUE(touchesXmin && touchesXmax && touchesYmin && touchesYmax);
    }
}

TEST(GBox2Union, EmptyBoxesAreNeutral) {
    GBox2 box = MakeBox(0, 1, 0, 1);
    // Were the marker taken as a number, the maximum of 1 and 1e8 would stretch the box to 1e8 in
    // both directions.
    const GBox2 returned = box.Union(GBox2{});
    EXPECT_BOX2_EQ(box, 0, 1, 0, 1);
    EXPECT_BOX2_EQ(returned, 0, 1, 0, 1);

    GBox2 empty;
    empty.Union(MakeBox(-1, 2, 3, 4));
    EXPECT_BOX2_EQ(empty, -1, 2, 3, 4);

    GBox2 both;
    both.Union(GBox2{});
    EXPECT_BOX2_EMPTY(both);
}

TEST(GBox2Union, CoversBothBoxes) {
    GBox2 box = MakeBox(0, 1, 0, 1);
    // The sides may come from different boxes: xmin -2 and ymax 3 from the argument, xmax 1 and
    // ymin 0 from the box itself.
    box.Union(MakeBox(-2, 0.5f, 0.25f, 3));
    EXPECT_BOX2_EQ(box, -2, 1, 0, 3);
    GBox2 disjoint = MakeBox(0, 1, 0, 1);
    // The union is the box around both, so it also covers the gap between them, here x from 1 to 5
    // and y from -6 to 0.
    disjoint.Union(MakeBox(5, 6, -7, -6));
    EXPECT_BOX2_EQ(disjoint, 0, 6, -7, 1);
}

TEST(GBox2Moves, GrowOffsetAndScale) {
    GBox2 box = MakeBox(0, 4, 0, 2);
    box.Grow(-1.0); // the margin is taken by magnitude
    EXPECT_BOX2_EQ(box, -1, 5, -1, 3);

    GBox2Offset(box, GVec2f{10, -20});
    EXPECT_BOX2_EQ(box, 9, 15, -21, -17);

    box = MakeBox(0, 4, 0, 2);
    // The centre is (2, 1) and the half sizes 2 and 1 shrink to 1 and 0.5. The factor 3 below
    // works on that result, giving half sizes 3 and 1.5 about the same centre.
    box.ScaleAboutCentre(0.5f);
    EXPECT_BOX2_EQ(box, 1, 3, 0.5f, 1.5f);
    box.ScaleAboutCentre(3.0f);
    EXPECT_BOX2_EQ(box, -1, 5, -0.5f, 2.5f);

    const GVec2f centre = GBox2Centre(MakeBox(-1, 5, 2, 3));
    EXPECT_EQ(centre.x, 2.0f);
    EXPECT_EQ(centre.y, 2.5f);
}

// Moving the 1e8 marker would make a bogus box about (1e8, 1e8) that contains and overlaps
// real geometry; the empty box stays empty instead.
TEST(GBox2Moves, AnEmptyBoxStaysEmpty) {
    GBox2 box;
    box.Grow(5.0);
    EXPECT_BOX2_EMPTY(box);
    GBox2Offset(box, GVec2f{3, 3});
    EXPECT_BOX2_EMPTY(box);
    box.ScaleAboutCentre(2.0f);
    EXPECT_BOX2_EMPTY(box);
}

TEST(GBox2Tests, ContainsBox) {
    const GBox2 box = MakeBox(0, 10, 0, 5);
    struct Row {
        const char* name;
        GBox2 other;
        bool contained;
    };
    const Row rows[] = {
        {"itself", box, true},
        {"inside, sharing an edge", MakeBox(0, 3, 1, 2), true},
        {"sticking out right", MakeBox(5, 10.5f, 1, 2), false},
        {"sticking out below", MakeBox(5, 6, -1, 2), false},
        {"disjoint", MakeBox(20, 30, 20, 30), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GBox2ContainsBox(box, row.other), row.contained);
    }
    // Two empty boxes hold equal fields, so a plain comparison with edges included would say yes.
    // The marker has to be tested first.
    EXPECT_FALSE(GBox2ContainsBox(GBox2{}, GBox2{}));
    EXPECT_FALSE(GBox2ContainsBox(GBox2{}, MakeBox(0, 1, 0, 1)));
}

TEST(GBox2Tests, IntersectsNeedsOverlappingInteriors) {
    const GBox2 box = MakeBox(0, 10, 0, 5);
    struct Row {
        const char* name;
        GBox2 other;
        bool intersects;
    };
    // Rows that share only an edge must give false, so the comparison is strict. This differs from
    // GBox2ContainsBox, where a shared edge still counts as contained.
    const Row rows[] = {
        {"overlapping", MakeBox(8, 12, 4, 6), true},
        {"inside", MakeBox(1, 2, 1, 2), true},
        {"around", MakeBox(-1, 11, -1, 6), true},
        {"sharing the right edge only", MakeBox(10, 12, 0, 5), false},
        {"sharing the top edge only", MakeBox(0, 10, 5, 7), false},
        {"sharing the left edge only", MakeBox(-3, 0, 1, 2), false},
        {"sharing the bottom edge only", MakeBox(2, 3, -1, 0), false},
        {"apart", MakeBox(20, 30, 0, 5), false},
        {"empty other", GBox2{}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(box.Intersects(row.other), row.intersects);
    }
    // The empty box is tried on the left side as well, because the table only has it as the
    // argument.
    EXPECT_FALSE(GBox2{}.Intersects(box));
}
