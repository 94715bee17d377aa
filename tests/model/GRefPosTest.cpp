// Reference positions: tagging by place, lookups and the transforms.
#include "model/GRefPos.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"

namespace {

// Checks how GRefPosList ties ids to points, finds them again and moves them. AddId and the
// constructor with an id take their point from the global gRefPosQueryPoint, so it must be set
// before either call. The global keeps its value afterwards, and each test therefore sets its own
// point first.
void ExpectNear(const GeoVec3& actual, const GeoVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

// Sets the global point before the constructor reads it; a later AddId uses the same point unless
// the caller changes it.
GRefPosList TaggedAt(const GeoVec3& point, uint64_t id) {
    gRefPosQueryPoint = point;
    return GRefPosList(id);
}

TEST(GRefPosList, TaggingTheSamePointAddsIdsOnceInOrder) {
    gRefPosQueryPoint = {1, 2, 0};
    GRefPosList list;
    list.AddId(7);
    list.AddId(7);
    list.AddId(9);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Entries()[0].ids, (std::vector<uint64_t>{7, 9}));
}

TEST(GRefPosList, PointWithinToleranceJoinsTheEntryElseNewEntryAtFront) {
    GRefPosList list = TaggedAt({1, 2, 0}, 7);
    // Half a tolerance off in x and in y is about 0.71 gTolerance in distance, so id 8 still
    // joins.
    gRefPosQueryPoint = {1 + 0.5 * gTolerance, 2 - 0.5 * gTolerance, 0};
    list.AddId(8);
    ASSERT_EQ(list.Count(), 1u);
    gRefPosQueryPoint = {1 + 2 * gTolerance, 2, 0};
    list.AddId(9);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Entries()[0].ids, (std::vector<uint64_t>{9}));
    // The entry keeps its first point: id 8 was tagged slightly beside it but reads back exactly
    // 1.0.
    EXPECT_EQ(list.PositionOf(8).x, 1.0);
}

TEST(GRefPosList, UnknownIdGivesTheUndefinedPoint) {
    GRefPosList list = TaggedAt({1, 2, 0}, 7);
    EXPECT_EQ(list.PositionOf(8), gUndefinedPoint);
    EXPECT_EQ(list.FindById(8), nullptr);
}

TEST(GRefPosList, Transforms) {
    struct Row {
        const char* name;
        GeoVec3 start;
        void (*apply)(GRefPosList&);
        GeoVec3 expected;
    };
    const Row rows[] = {
        {"quarter turn about Z",
         {1, 0, 0},
         [](GRefPosList& l) { l.Rotate(std::numbers::pi / 2, GeoGrd(gOrigin, gUnitZ)); },
         {0, 1, 0}},
        {"mirror at the X axis",
         {2, 3, 0},
         [](GRefPosList& l) { l.Mirror(GeoGrd(gOrigin, gUnitX)); },
         {2, -3, 0}},
        {"scale about (1,1)",
         {3, 1, 0},
         [](GRefPosList& l) {
             // The point lies 2 right of the centre; doubled to 4, x becomes 1 + 4 = 5.
             l.Scale(2.0, {1, 1, 0});
         },
         {5, 1, 0}},
        {"move",
         {3, 1, 0},
         [](GRefPosList& l) {
             l.Move({1, -1, 2});
         },
         {4, 0, 2}},
        {"frame to global",
         {1, 2, 3},
         [](GRefPosList& l) {
             // The turned frame maps x to global y and y to global -x: (10 - 2, 0 + 1, 3) = (8, 1,
             // 3).
             l.Transform(GeoAxesFromAngle({10, 0, 0}, std::numbers::pi / 2));
         },
         {8, 1, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GRefPosList list = TaggedAt(row.start, 1);
        row.apply(list);
        ExpectNear(list.PositionOf(1), row.expected);
    }
}

TEST(GRefPosList, CopyKeepsOrderAndIsIndependent) {
    GRefPosList list = TaggedAt({1, 0, 0}, 1);
    gRefPosQueryPoint = {2, 0, 0};
    list.AddId(2);
    GRefPosList copy = list.Copy();
    // Moving the original after the copy would show in the copy if they shared entries.
    list.Move({5, 0, 0});
    ASSERT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy.Entries()[0].ids[0], 2u);
    EXPECT_EQ(copy.PositionOf(1).x, 1.0);
}

} // namespace
