// Tests of the empty curve: it answers every operation as one fixed point at the origin,
// through the generic algorithms, and is never valid.
#include "kernel/GeoKVoid.h"

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"

TEST(GeoKVoid, IdentityAndFlags) {
    const GeoKVoid curve;
    EXPECT_EQ(curve.TypeCode(), CURVE_VOID);
    EXPECT_STREQ(curve.TypeName(), "Kvoid");
    EXPECT_FALSE(curve.IsValid());
    EXPECT_FALSE(curve.IsSmooth());
    EXPECT_FALSE(curve.IsClosed());
    EXPECT_EQ(curve.Period(), 1e8);
    double lo = 0;
    double hi = 0;
    curve.ParameterRange(lo, hi);
    EXPECT_EQ(lo, -1e8);
    EXPECT_EQ(hi, 1e8);
    auto copy = curve.Clone();
    EXPECT_EQ(copy->TypeCode(), CURVE_VOID);
    EXPECT_FALSE(curve.IsSameCurve(*copy));
}

TEST(GeoKVoid, EveryTransformLeavesItAtTheOrigin) {
    GeoKVoid curve;
    curve.Translate({5, 6, 7});
    curve.RotateAboutX(1.0);
    curve.RotateAboutAxis(GeoGrd({1, 1, 1}, {0, 1, 0}), 2.0);
    curve.MirrorAtPoint({3, 3, 3});
    curve.MirrorInPlane(GeoPlane{{0, 0, 4}, gUnitZ});
    curve.MirrorAtLine(GeoGrd({0, 5, 0}, {1, 0, 0}));
    curve.TransformToFrame(GeoAxesInitAt({9, 9, 9}));
    curve.ScaleAbout({1, 2, 3}, 4.0);
    curve.Reverse();
    curve.MoveStartTo(12.0);
    for (double t : {-1e4, 0.0, 3.5})
        EXPECT_EQ(curve.PointAt(t), gOrigin);
}

TEST(GeoKVoid, MeasuresOfAFixedPoint) {
    const GeoKVoid curve;
    EXPECT_EQ(curve.LengthBetween(-5, 20), 0.0);
    EXPECT_EQ(curve.LengthBetween(3, 3), 0.0);
    EXPECT_EQ(curve.TangentAt(1.0), gZeroVector);
    // Every sample of the search range is equally near and the zero tangent passes the
    // perpendicularity test, so the first sample wins.
    EXPECT_EQ(curve.ClosestParameter({4, 5, 6}), -14560.0);
    EXPECT_EQ(curve.ClosestPoint({4, 5, 6}), gOrigin);
    EXPECT_DOUBLE_EQ(curve.DistanceTo({3, 4, 0}), 5.0);
    EXPECT_TRUE(curve.ContainsPoint(gOrigin));
    EXPECT_FALSE(curve.ContainsPoint({0, 0, 1}));
}

TEST(GeoKVoid, CornersFlatteningAndBox) {
    const GeoKVoid curve;
    EXPECT_EQ(curve.CornerCount(0, 10), 1);
    GeoVec3 corners[2] = {gUndefinedPoint, gUndefinedPoint};
    EXPECT_EQ(curve.CornerPoints(0, 10, 2, corners), 1);
    EXPECT_EQ(corners[0], gOrigin);
    EXPECT_EQ(corners[1], gOrigin);

    GeoVec3 points[16];
    for (GeoVec3& p : points)
        p = gUndefinedPoint;
    // The start points raised to five; nothing to refine between equal points.
    ASSERT_EQ(curve.SamplePolyline(2, 16, points, 0.05, 0, 10), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(points[i], gOrigin);
    EXPECT_EQ(points[5], gUndefinedPoint);

    const GeoBox3 box = curve.BoundingBox3(0, 10);
    EXPECT_EQ(box.xmin, 0.0);
    EXPECT_EQ(box.xmax, 0.0);
    EXPECT_EQ(box.ymin, 0.0);
    EXPECT_EQ(box.ymax, 0.0);
    EXPECT_EQ(box.zmin, 0.0);
    EXPECT_EQ(box.zmax, 0.0);
}

TEST(GeoKVoid, OffsetsAreNewEmptyCurves) {
    const GeoKVoid curve;
    double t0 = 0;
    double t1 = 5;
    auto offset = curve.OffsetCurve(2.0, gUnitZ, t0, t1);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->TypeCode(), CURVE_VOID);
    auto toward = curve.OffsetTowardPoint(2.0, {1, 1, 0}, t0, t1);
    ASSERT_NE(toward, nullptr);
    EXPECT_EQ(toward->TypeCode(), CURVE_VOID);
    auto through = curve.ParallelThroughPointInRange({1, 1, 0}, t0, t1);
    ASSERT_NE(through, nullptr);
    EXPECT_EQ(through->TypeCode(), CURVE_VOID);
    EXPECT_EQ(curve.ParallelThroughPoint({1, 1, 0})->TypeCode(), CURVE_VOID);
}

TEST(GeoKVoid, IntersectionsWithALineThroughTheOriginOnly) {
    const GeoKVoid curve;
    GeoVec3 points[4];
    EXPECT_EQ(curve.IntersectCurve(0, 10, GeoGrd({0, 5, 0}, {1, 0, 0}), -10, 10, 4, points, nullptr, nullptr),
              0);
    GeoVec3 start{1, 1, 0};
    double t = 0;
    double u = 0;
    EXPECT_EQ(curve.IntersectCurveNear(0, 10, GeoGrd({0, 5, 0}, {1, 0, 0}), -10, 10, start, t, u),
              gUndefinedPoint);
}

// Empty curves are recycled per thread: segments emptied in one thread and dropped in another,
// after the first thread has ended, must still be whole empty segments (the sanitizer build
// reports any block freed twice or used after its list is gone).
TEST(GeoKVoid, EmptySegmentsOutliveTheThreadThatEmptiedThem) {
    std::vector<GeoSeg> handedOver;
    std::thread worker([&handedOver] {
        std::vector<GeoSeg> lines;
        for (int k = 0; k < 300; ++k)
            lines.push_back(
                GeoSeg(0.0, 1.0 + k, std::make_unique<GeoGrd>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0})));
        // Moving the curves away leaves an empty curve in every source segment.
        std::vector<GeoSeg> moved;
        for (GeoSeg& line : lines)
            moved.push_back(std::move(line));
        handedOver = std::move(lines);
    });
    worker.join();
    ASSERT_EQ(handedOver.size(), 300u);
    for (const GeoSeg& segment : handedOver) {
        EXPECT_EQ(segment.CurveType(), CURVE_VOID);
        EXPECT_FALSE(segment.IsValid());
        EXPECT_EQ(segment.StartPoint(), gOrigin);
    }
    // Dropped here, in this thread, and made again from this thread's own list.
    handedOver.clear();
    std::vector<GeoSeg> fresh(300);
    for (const GeoSeg& segment : fresh)
        EXPECT_EQ(segment.CurveType(), CURVE_VOID);
}
