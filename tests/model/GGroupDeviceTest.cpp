// The group device: stroke runs into polylines of at most 256 points that join, point marks
// into points, and copies with their pending run.
#include "model/GGroupDevice.h"

#include <vector>

#include <gtest/gtest.h>

#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Drives the group device with move, line and mark calls and looks at the objects it leaves in its
// target group. A move begins a run and lines extend it; the run stays pending until a flush,
// another move or the length limit turns it into a polyline, so the tests flush before they look.
// The helper lists the target's children in drawing order and needs a device that still has its
// target, which is why the last test asks the device itself.
std::vector<GObject*> Collected(const GGroupDevice& device) {
    std::vector<GObject*> objects;
    for (GObject* child = device.Target()->FirstChild(); child; child = child->Next())
        objects.push_back(child);
    return objects;
}

} // namespace

TEST(GGroupDevice, SquareDrawnAsOneRunIsOnePolylineOfFivePoints) {
    GGroupDevice device;
    device.MoveTo(GeoVec3(0, 0, 7)); // a MoveTo lies at z = 0
    device.LineTo(GeoVec3(10, 0, 0));
    device.LineTo(GeoVec3(10, 10, 0));
    device.LineTo(GeoVec3(0, 10, 0));
    device.LineTo(GeoVec3(0, 0, 0));
    device.Flush();
    const std::vector<GObject*> objects = Collected(device);
    ASSERT_EQ(objects.size(), 1u);
    const auto* polyline = GObjectAs<GPolyline>(objects[0]);
    ASSERT_NE(polyline, nullptr);
    // One move and four lines give five vertices; the last repeats the first, which makes the
    // polyline closed.
    EXPECT_EQ(polyline->VertexCount(), 5);
    EXPECT_TRUE(polyline->IsClosed());
    EXPECT_VEC_NEAR(polyline->GetPoint(0), GeoVec3(0, 0, 0), 0.0);
    EXPECT_VEC_NEAR(polyline->GetPoint(2), GeoVec3(10, 10, 0), 1e-12);
    EXPECT_EQ(device.PendingCount(), 0);
}

TEST(GGroupDevice, LongRunIsSplitIntoJoinedPolylinesOfAtMost256Points) {
    GGroupDevice device;
    device.MoveTo(GeoVec3(0, 0, 0));
    for (int i = 1; i < 600; ++i)
        device.LineTo(GeoVec3(i, (i % 2) * 0.5, 0));
    device.Flush();
    const std::vector<GObject*> objects = Collected(device);
    ASSERT_EQ(objects.size(), 3u);
    // The pieces hold points 0 to 255, 255 to 510 and 510 to 599. Each later piece repeats the
    // last point of the one before, so 600 drawn points become 602 vertices.
    const int expected[3] = {256, 256, 90};
    GeoVec3 previousEnd;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto* polyline = GObjectAs<GPolyline>(objects[static_cast<size_t>(k)]);
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(polyline->VertexCount(), expected[k]);
        if (k > 0) {
            EXPECT_VEC_NEAR(polyline->StartPoint(), previousEnd, 1e-9);
        }
        previousEnd = polyline->EndPoint();
    }
    EXPECT_VEC_NEAR(previousEnd, GeoVec3(599, 0.5, 0), 1e-12);
}

TEST(GGroupDevice, PointMarksAndSinglePointRuns) {
    GGroupDevice device;
    device.DrawPointMark(GeoVec3(1, 2, 3));
    device.MoveTo(GeoVec3(4, 4, 0));
    // A second move ends the run begun by the first. That run has a single point and is still
    // kept, as a polyline with one vertex.
    device.MoveTo(GeoVec3(5, 5, 0));
    device.LineTo(GeoVec3(6, 5, 0));
    device.Flush();
    const std::vector<GObject*> objects = Collected(device);
    ASSERT_EQ(objects.size(), 3u);
    const auto* point = GObjectAs<GPoint>(objects[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_VEC_NEAR(point->GetPoint(), GeoVec3(1, 2, 0), 0.0);
    const auto* lone = GObjectAs<GPolyline>(objects[1]);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->VertexCount(), 1);
    EXPECT_EQ(GObjectAs<GPolyline>(objects[2])->VertexCount(), 2);
}

TEST(GGroupDevice, CloneCarriesStateRunAndCollectedObjects) {
    GGroupDevice device;
    device.SetMarkUnit(2.5);
    device.MoveTo(GeoVec3(0, 0, 0));
    device.LineTo(GeoVec3(1, 0, 0));
    device.Flush();
    // Leaves a one-point run pending beside the polyline already flushed, so the copy has to take
    // over both.
    device.MoveTo(GeoVec3(3, 0, 0));
    std::unique_ptr<GObject> copy = device.Clone();
    auto* copied = dynamic_cast<GGroupDevice*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMarkUnit(), 2.5);
    ASSERT_NE(copied->Target(), nullptr);
    EXPECT_NE(copied->Target(), device.Target());
    EXPECT_EQ(copied->PendingCount(), 1);
    copied->LineTo(GeoVec3(3, 4, 0));
    copied->Flush();
    EXPECT_EQ(Collected(*copied).size(), 2u);
    // The copy's line and flush went into its own group, so the source still has its one polyline.
    EXPECT_EQ(Collected(device).size(), 1u);
    EXPECT_EQ(copied->MakeDefaultName(), "GroupDevice");
}

TEST(GGroupDevice, WithoutItsTargetGroupNothingIsCollected) {
    GGroupDevice device;
    device.DeleteAll();
    EXPECT_EQ(device.Target(), nullptr);
    device.DrawPointMark(GeoVec3(1, 1, 0));
    device.MoveTo(GeoVec3(0, 0, 0));
    device.LineTo(GeoVec3(1, 0, 0));
    device.Flush();
    EXPECT_TRUE(device.IsEmpty());
    // Flush empties the run even though there is no group to receive it.
    EXPECT_EQ(device.PendingCount(), 0);
}
