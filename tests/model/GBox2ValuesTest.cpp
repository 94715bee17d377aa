// The object model's box operations beside the kernel's GBox2.
#include "model/GBox2Values.h"

#include <gtest/gtest.h>

namespace {

TEST(GBox2Values, FromCornerValuesOrdersTheCorners) {
    // The corners come as (5, -1) and (2, 3): x is swapped to run 2 to 5, while y is in order
    // already and stays.
    const GBox2 box = GBox2FromCornerValues(5, -1, 2, 3);
    EXPECT_EQ(box.xmin, 2.0f);
    EXPECT_EQ(box.xmax, 5.0f);
    EXPECT_EQ(box.ymin, -1.0f);
    EXPECT_EQ(box.ymax, 3.0f);
    EXPECT_TRUE(GBox2IsSet(box));
    EXPECT_FALSE(GBox2IsSet(GBox2{}));
}

TEST(GBox2Values, ContainsPointIncludesTheEdges) {
    const GBox2 box = GBox2FromCornerValues(0, 0, 10, 10);
    struct Row {
        GeoVec3 point;
        bool inside;
    };
    // Height plays no part: the corner (10, 0) counts as inside at z = 7. No tolerance is added at
    // the edges, so y = -1e-9 is already outside.
    const Row rows[] = {{{5, 5, 0}, true},
                        {{10, 0, 7}, true},
                        {{0, 10, 0}, true},
                        {{10.0001, 5, 0}, false},
                        {{5, -1e-9, 0}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.point.x);
        EXPECT_EQ(GBox2ContainsPoint(box, row.point), row.inside);
    }
    EXPECT_FALSE(GBox2ContainsPoint(GBox2{}, {1e8, 1e8, 0}));
}

TEST(GBox2Values, SymmetricWithNegativeRadiusIsInverted) {
    GBox2 box;
    box.SetSymmetric(-2.0);
    // A half-width of -2 puts the minimum above the maximum, so not even the centre passes both
    // comparisons.
    EXPECT_GT(box.xmin, box.xmax);
    EXPECT_FALSE(GBox2ContainsPoint(box, {0, 0, 0}));
}

} // namespace
