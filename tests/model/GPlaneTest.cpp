// Tests of drawing planes: the handles of the axes symbol and their drags, id replacement, the
// plane's groups, frames and drawing.
#include "model/GPlane.h"

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GCNCOrigin.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"

namespace {

constexpr uint64_t kHandleBit = 0x100000000ull;

PickHit HandleRecord() {
    PickHit record;
    record.pickBox.SetSymmetric(1e6);
    record.pickUnit = 1.0;
    record.filterMask = kHandleBit;
    return record;
}

// A vertical pick line through the point.
GeoGrd Through(const GeoVec3& p) {
    return GeoGrd(p + GeoVec3{0, 0, 50}, gUnitZ);
}

GeoAxes FrameAt(const GeoVec3& origin) {
    GeoAxes frame;
    frame.origin = origin;
    return frame;
}

// The box of a plane used to hold only its origin and the three axis tips, so the arrow heads
// that stand behind the origin (x or y of -0.07 handle sizes) lay outside it.
TEST(GPlaneBox, AnEmptyPlaneBoxHoldsItsWholeAxesSymbol) {
    for (const double angle : {0.0, 0.5, 2.0}) {
        SCOPED_TRACE(angle);
        GPlane plane(GeoAxesFromAngle({3, 4, 0}, angle), "empty");
        plane.SetId(5000);
        const GBox2 box = plane.GetBoxIn(GeoAxesInitIdentity());
        const double size = plane.HandleSize();
        for (const GeoVec3& unit : GDeviceAxesSymbolPoints()) {
            const GeoVec3 p = GeoVec3ToGlobal(unit * size, plane.Frame());
            EXPECT_GE(p.x, box.xmin - 1e-4);
            EXPECT_LE(p.x, box.xmax + 1e-4);
            EXPECT_GE(p.y, box.ymin - 1e-4);
            EXPECT_LE(p.y, box.ymax + 1e-4);
        }
    }
}

// A model shown on a device whose mark unit the test sets, as a zoom does.
class ZoomedContainer : public FakeModelContainer {
public:
    GDevice* CurrentDevice() const override { return const_cast<RecordingDevice*>(&device); }
    RecordingDevice device;
};

// A plane's axes symbol and an origin's mark keep their size on the screen, so their boxes follow
// the zoom. A zoom changes nothing in the drawing: the boxes and the model's box follow it, the
// change stamps stay (a program generated before it still matches the drawing, and the undo
// store keeps no new copy).
TEST(GPlaneBox, FollowsTheZoomWithoutCountingAsAChangeOfTheDrawing) {
    ZoomedContainer model;
    GRoot& root = *model.LiveRoot();
    auto& plane =
        *static_cast<GPlane*>(root.InsertOwnedAfter(std::make_unique<GPlane>(FrameAt({100, 0, 0}), "p")));
    plane.SetId(5000);
    auto& origin = *static_cast<GCNCOrigin*>(
        root.InsertOwnedAfter(std::make_unique<GCNCOrigin>(GeoVec3{-50, 0, 0}, "G54", "o")));
    model.device.SetMarkUnit(1.0);
    const GBox2 before = root.GetBoxIn(GeoAxesInitIdentity());
    const uint64_t stamps[] = {root.ChangeStamp(), plane.ChangeStamp(), origin.ChangeStamp()};

    model.device.SetMarkUnit(4.0);
    const GBox2 after = root.GetBoxIn(GeoAxesInitIdentity());
    EXPECT_GT(after.xmax, before.xmax) << "the plane's symbol at four times the size";
    EXPECT_LT(after.xmin, before.xmin) << "the origin's mark at four times the size";
    EXPECT_EQ(plane.CachedBox().xmax, after.xmax);
    EXPECT_EQ(root.ChangeStamp(), stamps[0]);
    EXPECT_EQ(plane.ChangeStamp(), stamps[1]);
    EXPECT_EQ(origin.ChangeStamp(), stamps[2]);

    // A change of the drawing still renews them.
    plane.SetFrame(FrameAt({120, 0, 0}));
    EXPECT_NE(root.ChangeStamp(), stamps[0]);
    EXPECT_GT(root.GetBoxIn(GeoAxesInitIdentity()).xmax, after.xmax);
}

// Drags the X tip of the plane toward (1, 1) in its own frame, which records X as the axis of
// the last drag.
void DragXTip(GPlane& plane) {
    PickHit record = HandleRecord();
    ASSERT_EQ(plane.Pick(Through(GeoVec3ToGlobal({plane.HandleSize(), 0, 0}, plane.Frame())), 0.5, record),
              &plane);
    TransformRequest drag;
    drag.targetPoint = GeoVec3ToGlobal({1, 1, 0}, plane.Frame());
    plane.TransformSelected(drag);
    ASSERT_EQ(plane.HandleAxis(), kPlaneAxisX);
}

TEST(GListClearPlaneFlags, ForgetsTheLastAxisDragOfEveryPlaneBelow) {
    GPlane outer(FrameAt({0, 0, 0}), "outer");
    outer.SetId(5000);
    DragXTip(outer);
    auto free = std::make_unique<GPlane>(FrameAt({50, 0, 0}), "inner");
    free->SetId(5001);
    DragXTip(*free);
    auto* group = static_cast<GGroup*>(outer.InsertOwnedAfter(std::make_unique<GGroup>("group")));
    auto* inner = static_cast<GPlane*>(group->InsertOwnedAfter(std::move(free)));
    ASSERT_EQ(inner->HandleAxis(), kPlaneAxisX);

    GListClearPlaneFlags(outer);
    EXPECT_EQ(outer.HandleAxis(), 0);
    EXPECT_EQ(inner->HandleAxis(), 0);
}

TEST(GPlanePick, DefaultPlaneOffersOnlyItsOrigin) {
    GPlane plane(FrameAt({1, 2, 0}), "base");
    plane.SetId(kBasePlaneId);
    const double size = plane.HandleSize();
    PickHit atTip = HandleRecord();
    EXPECT_EQ(plane.Pick(Through({1 + size, 2, 0}), 0.5, atTip), nullptr) << "the X tip is no handle here";
    EXPECT_EQ(plane.HandleKind(), GPlaneHandle::None);

    PickHit atOrigin = HandleRecord();
    EXPECT_EQ(plane.Pick(Through({1.1, 2, 0}), 0.5, atOrigin), &plane);
    EXPECT_EQ(plane.HandleKind(), GPlaneHandle::Origin);
    EXPECT_EQ(atOrigin.hitPoint, GeoVec3(1, 2, 0)) << "the hit point is the origin itself";
    EXPECT_NEAR(atOrigin.hitDistance, 0.1 - 0.5, 1e-9);
    EXPECT_EQ(atOrigin.categoryBits, kHandleBit);
}

TEST(GPlanePick, OtherPlanesOfferTheirTipsAndTheArcsThatTheLastAxisDragAllows) {
    GPlane plane(FrameAt({0, 0, 0}), "p");
    plane.SetId(5000);
    const double size = plane.HandleSize();
    PickHit xTip = HandleRecord();
    ASSERT_EQ(plane.Pick(Through({size, 0, 0}), 0.5, xTip), &plane);
    ASSERT_EQ(plane.HandleKind(), GPlaneHandle::XTip);

    // Dragging the X tip toward (1, 1) turns X by 45 degrees and records the axis.
    TransformRequest drag;
    drag.targetPoint = {1, 1, 0};
    plane.TransformSelected(drag);
    EXPECT_EQ(plane.HandleAxis(), kPlaneAxisX);
    EXPECT_NEAR(plane.Frame().xAxis.x, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(plane.Frame().xAxis.y, std::sqrt(0.5), 1e-9);

    // Now the arc ends on Y and Z are handles (rotation about X); those on X are not.
    const GeoAxes frame = plane.Frame();
    // Each arc end picked along a line through it that meets no other symbol point.
    auto handleAt = [&](const GeoVec3& unit, const GeoVec3& along) {
        PickHit record = HandleRecord();
        plane.Pick(GeoGrd(GeoVec3ToGlobal(unit * size, frame), along), 0.01, record);
        return plane.HandleKind();
    };
    EXPECT_EQ(handleAt({0, 0.7, 0}, frame.zAxis), GPlaneHandle::YArc);
    EXPECT_EQ(handleAt({0, 0, 0.7}, frame.xAxis), GPlaneHandle::ZArc);
    EXPECT_EQ(handleAt({0.7, 0, 0}, frame.zAxis), GPlaneHandle::None);
    EXPECT_EQ(handleAt({0, 0, 1}, frame.xAxis), GPlaneHandle::ZTip);

    // Dragging the Y arc end turns Y about X toward the target; X and the recorded axis stay.
    ASSERT_EQ(handleAt({0, 0.7, 0}, frame.zAxis), GPlaneHandle::YArc);
    TransformRequest rotate;
    rotate.targetPoint = {0, 0, 3};
    rotate.projectionMode = 1;
    plane.TransformSelected(rotate);
    EXPECT_NEAR(plane.Frame().yAxis.z, 1.0, 1e-9);
    EXPECT_NEAR(plane.Frame().xAxis.x, std::sqrt(0.5), 1e-9);
    EXPECT_EQ(plane.HandleAxis(), kPlaneAxisX);
    // A target on the fixed axis gives no direction: the frame stays.
    const GeoAxes before = plane.Frame();
    rotate.targetPoint = plane.Frame().xAxis * 2.0;
    plane.TransformSelected(rotate);
    EXPECT_TRUE(GeoAxesEqual(plane.Frame(), before));
}

TEST(GPlaneDrag, OriginMovesByTheVectorAndFrozenPlanesStay) {
    GPlane plane(FrameAt({0, 0, 0}), "p");
    plane.SetId(5000);
    PickHit record = HandleRecord();
    ASSERT_EQ(plane.Pick(Through({0, 0, 0}), 0.5, record), &plane);
    TransformRequest drag;
    drag.moveVector = {3, 4, 0};
    plane.TransformSelected(drag);
    EXPECT_EQ(plane.Frame().origin, GeoVec3(3, 4, 0));
    plane.SetFlags(GOF_FIXED, true);
    plane.TransformSelected(drag);
    EXPECT_EQ(plane.Frame().origin, GeoVec3(3, 4, 0));
    PickHit frozen = HandleRecord();
    plane.Pick(Through({3, 4, 0}), 0.5, frozen);
    EXPECT_EQ(plane.HandleKind(), GPlaneHandle::None) << "a frozen plane offers no handle to drag";
}

TEST(GPlaneNotify, ReplaceIdUpdatesTheGroupIds) {
    TestList root("root");
    auto* plane = static_cast<GPlane*>(root.InsertOwnedAfter(std::make_unique<GPlane>(GeoAxes{}, "p")));
    GGroup& guides = plane->GuidesGroup();
    EXPECT_EQ(plane->FirstChild(), &guides);
    EXPECT_TRUE(guides.HasFlag(GOF_FIXED));
    EXPECT_EQ(&plane->GuidesGroup(), &guides) << "found again by its id";
    GGroup& draft = plane->DraftGroup();
    EXPECT_EQ(plane->LastChild(), &draft);
    const uint64_t oldGuides = plane->GuidesId();
    const uint64_t newGuides = 0x1234567890ull; // wider than 32 bits
    root.Notify(GNotification::ReplaceId(oldGuides, newGuides));
    EXPECT_EQ(plane->GuidesId(), newGuides);
    EXPECT_EQ(guides.GetId(), newGuides);
    EXPECT_EQ(&plane->GuidesGroup(), &guides);
    EXPECT_NE(plane->DraftId(), newGuides);
}

TEST(GPlaneFrame, ChildFrameComposesWithTheParentPlanes) {
    GPlane outer(FrameAt({10, 0, 0}), "outer");
    auto* inner =
        static_cast<GPlane*>(outer.InsertOwnedAfter(std::make_unique<GPlane>(FrameAt({0, 5, 0}), "inner")));
    EXPECT_EQ(inner->GetChildFrame().origin, GeoVec3(10, 5, 0));
    EXPECT_EQ(inner->GetFrame().origin, GeoVec3(10, 0, 0));
    EXPECT_TRUE(inner->IsFlatIn(GeoPlaneFromPointNormal({0, 0, 0}, gUnitZ)));
    EXPECT_FALSE(inner->IsFlatIn(GeoPlaneFromPointNormal({0, 0, 1}, gUnitZ)));
}

TEST(GPlaneDraw, InactivePlaneIsDrawnDimmedWithoutFill) {
    GPlane plane(GeoAxes{}, "p");
    plane.UpdateViewState(&plane, 0);
    EXPECT_TRUE(plane.HasFlag(GOF_ACTIVE_PLANE));
    EXPECT_TRUE(plane.HasDisplay(GDF_IS_ACTIVE_PLANE));
    TestLeaf other;
    plane.UpdateViewState(&other, 0);
    EXPECT_FALSE(plane.HasFlag(GOF_ACTIVE_PLANE));
    EXPECT_FALSE(plane.HasFlag(GOF_VIEW_VISIBLE));
    RecordingDevice device;
    plane.Draw(device);
    EXPECT_EQ(device.GetPen().colour, CurrentDrawStyle().dimmedColour);
    EXPECT_EQ(device.GetPen().fill, GColour());
    EXPECT_GT(device.Lines().size(), 0u) << "the axes symbol is drawn";
}

} // namespace
