// Tests of the three-dimensional box: its one empty form and how each operation treats it.
#include "kernel/GeoBox3.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/GeoTestAssert.h"

namespace {

void ExpectSameBox(const GeoBox3& box, const GeoBox3& expected) {
    EXPECT_EQ(box.xmin, expected.xmin);
    EXPECT_EQ(box.xmax, expected.xmax);
    EXPECT_EQ(box.ymin, expected.ymin);
    EXPECT_EQ(box.ymax, expected.ymax);
    EXPECT_EQ(box.zmin, expected.zmin);
    EXPECT_EQ(box.zmax, expected.zmax);
}

const GeoBox3 kUnit = GeoBox3FromPoints({0, 0, 0}, {1, 2, 3});

TEST(GeoBox3Empty, IsEmptyAndOtherBoxesAreNot) {
    EXPECT_TRUE(GeoBox3IsEmpty(GeoBox3Empty()));
    EXPECT_TRUE(GeoBox3IsEmpty(GeoBox3{0, 1, 0, 1, 1, -1})); // inverted along z only
    EXPECT_FALSE(GeoBox3IsEmpty(kUnit));
    EXPECT_FALSE(GeoBox3IsEmpty(GeoBox3FromPoint({4, 5, 6}))); // a point's box holds the point
}

TEST(GeoBox3Empty, UnionAndExtensionGiveTheOtherOperand) {
    ExpectSameBox(GeoBox3Union(GeoBox3Empty(), kUnit), kUnit);
    ExpectSameBox(GeoBox3Union(kUnit, GeoBox3Empty()), kUnit);
    EXPECT_TRUE(GeoBox3IsEmpty(GeoBox3Union(GeoBox3Empty(), GeoBox3Empty())));

    // Extending the empty box by points must give their box on every axis, the first point
    // included (a minimum-or-maximum update would leave the maximum at -infinity).
    GeoBox3 box = GeoBox3Empty();
    GeoBox3Extend(box, {1, 2, 3});
    ExpectSameBox(box, GeoBox3FromPoint({1, 2, 3}));
    GeoBox3Extend(box, {0, 0, 0});
    ExpectSameBox(box, kUnit);
}

TEST(GeoBox3Empty, MeetsNothingAndStaysEmpty) {
    const GeoBox3 empty = GeoBox3Empty();
    EXPECT_FALSE(GeoBox3Overlap(empty, kUnit));
    EXPECT_FALSE(GeoBox3Overlap(kUnit, empty));
    EXPECT_FALSE(GeoBox3Overlap(empty, empty));
    EXPECT_TRUE(std::isinf(GeoBox3Distance(empty, {0, 0, 0})));
    // Growing, even by a negative amount that swaps limits, keeps it empty.
    for (double d : {2.0, -2.0}) {
        SCOPED_TRACE(d);
        EXPECT_TRUE(GeoBox3IsEmpty(GeoBox3Grown(empty, d)));
    }
    EXPECT_EQ(GeoBox3Diagonal(empty), 0.0);
    EXPECT_VEC_NEAR(GeoBox3Centre(empty), gUndefinedPoint, 0.0);
    // A box grown by a negative amount past its size swaps its limits and is not empty.
    EXPECT_FALSE(GeoBox3IsEmpty(GeoBox3Grown(kUnit, -5.0)));
}

TEST(GeoBox3OfPoints, SpansEveryPointAndNoneGiveTheEmptyBox) {
    EXPECT_TRUE(GeoBox3IsEmpty(GeoBox3OfPoints({})));
    const GeoVec3 one[] = {{1, -2, 3}};
    ExpectSameBox(GeoBox3OfPoints(one), GeoBox3FromPoint({1, -2, 3}));
    // Each axis takes its extremes from different points.
    const GeoVec3 several[] = {{0, 5, -1}, {-3, 2, 4}, {7, -6, 0}, {1, 1, 1}};
    ExpectSameBox(GeoBox3OfPoints(several), GeoBox3{-3, 7, -6, 5, -1, 4});
}

} // namespace
