// The form base on two test forms: placement, the regenerate cycle, transforms, handles, box
// and picking.
#include "shapes/GPosForm.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/GPath.h"
#include "tests/shapes/TestForms.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

constexpr double kClose = 1e-9;

// The area enclosed by the form's loops, counter-clockwise positive.
double LoopArea(const GFormObj& form) {
    return form.GetRegion().AreaProperties().area;
}

// The id serves as proof of identity: it stays the same while a form carries its loops along or
// keeps them. A form without children gives 0.
uint64_t FirstLoopId(const GFormObj& form) {
    return form.FirstChild() ? form.FirstChild()->GetId() : 0;
}

GeoAxes TurnedFrame(const GeoVec3& origin, double angle) {
    return GeoAxesFromAngle(origin, angle);
}

TEST(GPosForm, FrameWithoutXDirectionGivesIdentityAxesAtItsOrigin) {
    GeoAxes degenerate;
    degenerate.origin = {4, 5, 0};
    // This x axis is almost zero and points along z, so it gives no direction in the plane. The
    // turned z axis and the mirrored mark are set as well, to show that they are dropped together
    // with it.
    degenerate.xAxis = {0, 0, 1e-9};
    degenerate.zAxis = -gUnitZ;
    degenerate.mirrored = 1;
    const TestSquare square(degenerate, 1);
    EXPECT_FRAME_NEAR(square.GetPlacement(), GeoAxesInitAt({4, 5, 0}), kClose);
    EXPECT_EQ(square.GetPlacement().mirrored, 0);

    GeoAxes mirrored = TurnedFrame({1, 2, 0}, 0.5);
    mirrored.mirrored = 1;
    const TestSquare copied(mirrored, 1);
    EXPECT_FRAME_NEAR(copied.GetPlacement(), mirrored, kClose);
    EXPECT_EQ(copied.GetPlacement().mirrored, 1) << "any other frame is copied whole";
}

TEST(GPosForm, InvertedPlacementKeepsTheLoopsCounterClockwise) {
    TestSquare square(GeoAxes{}, 2);
    square.SetPlacementXYA(10, 0, 0, std::numbers::pi / 6.0, true);
    // SetPlacementXYA is followed by an explicit build, so that the loops match the new placement
    // before they are measured.
    square.BuildShape();
    EXPECT_TRUE(square.IsInverted());
    EXPECT_VEC_NEAR(square.GetPlacement().zAxis, GeoVec3{0, 0, -1}, kClose);
    EXPECT_VEC_NEAR(square.GetPlacement().yAxis,
                    GeoVec3Cross(square.GetPlacement().zAxis, square.GetPlacement().xAxis), kClose);
    // Turning the form over leaves the angle of its x axis as it was given.
    EXPECT_NEAR(square.Angle(), std::numbers::pi / 6.0, kClose);
    // Half size 2 means sides of 4 and an area of 16. The sign matters too: a clockwise loop would
    // give -16 and could pass for a hole, which the check on IsInner excludes.
    EXPECT_NEAR(LoopArea(square), 16.0, 1e-6);
    const auto* loop = dynamic_cast<const GLoop*>(square.FirstChild());
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->IsInner());
}

TEST(GPosForm, CopyStartsWithHandleSizeOneAndNoHandle) {
    TestSquare square(GeoAxes{}, 2);
    // Handle size and active handle belong to the editing of one object, so both get values other
    // than the defaults to show that Clone resets them. Flags and geometry, in contrast, must come
    // across.
    square.SetHandleSize(7.5);
    square.SetActiveHandle(kFormHandleDrag + 1);
    const std::unique_ptr<GObject> copy = square.Clone();
    const auto* copied = dynamic_cast<const TestSquare*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_DOUBLE_EQ(copied->HandleSize(), 1.0);
    EXPECT_EQ(copied->ActiveHandle(), 0);
    EXPECT_TRUE(copied->HasFlag(GOF_UNIT) && copied->HasFlag(GOF_RIGID));
    EXPECT_NEAR(LoopArea(*copied), 16.0, 1e-6);
}

TEST(GPosForm, MoveRotateAndFrameCarryTheLoopsWithoutRebuilding) {
    // Origin and angle are the expected results, starting from (5, 3) unturned. The move adds (3,
    // -1) and gives (8, 2). The quarter turn takes (5, 3) to (-3, 5). The half-turned frame at (1,
    // 1) gives (1 - 5, 1 - 3) = (-4, -2).
    struct Case {
        const char* why;
        void (*apply)(TestSquare&);
        GeoVec3 origin;
        double angle;
    } const cases[] = {
        {"move",
         [](TestSquare& s) {
             s.Move({3, -1, 0});
         },
         {8, 2, 0},
         0.0},
        {"quarter turn about the origin",
         [](TestSquare& s) { s.Rotate(GeoGrd(gOrigin, gUnitZ), std::numbers::pi / 2.0); },
         {-3, 5, 0},
         std::numbers::pi / 2.0},
        {"into a turned frame",
         [](TestSquare& s) {
             s.TransformByFrame(TurnedFrame({1, 1, 0}, std::numbers::pi));
         },
         {-4, -2, 0},
         std::numbers::pi},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        TestSquare square(GeoAxesInitAt({5, 3, 0}), 1);
        // The counter is read after construction, so that only a build caused by the transform
        // would change it.
        const int builds = square.builds;
        const uint64_t loopId = FirstLoopId(square);
        row.apply(square);
        EXPECT_EQ(square.builds, builds) << "no rebuild";
        EXPECT_EQ(FirstLoopId(square), loopId) << "the same loops, carried along";
        EXPECT_VEC_NEAR(square.GetPlacement().origin, row.origin, kClose);
        // Sine and cosine are compared instead of the angle itself, because pi and -pi are the
        // same direction.
        EXPECT_NEAR(std::cos(square.Angle()), std::cos(row.angle), kClose);
        EXPECT_NEAR(std::sin(square.Angle()), std::sin(row.angle), kClose);
        // The carried loops still lie where a rebuild would put them.
        EXPECT_VEC_NEAR(GeoBox3Centre(square.GetRegion().BoundingBox3()), row.origin, 1e-6);
        EXPECT_DOUBLE_EQ(square.half, 1.0);
    }
}

TEST(GPosForm, MirrorTurnsThePlacementOverAndRebuilds) {
    TestSquare square(TurnedFrame({5, 3, 0}, std::numbers::pi / 6.0), 1);
    const int builds = square.builds;
    // The mirror is a half turn about the x axis in space. It takes (5, 3) to (5, -3), the angle
    // from 30 to -30 degrees and the z axis to its opposite.
    square.Mirror(GeoGrd(gOrigin, gUnitX));
    EXPECT_EQ(square.builds, builds + 1);
    EXPECT_VEC_NEAR(square.GetPlacement().origin, GeoVec3{5, -3, 0}, kClose);
    EXPECT_NEAR(square.Angle(), -std::numbers::pi / 6.0, kClose);
    EXPECT_TRUE(square.IsInverted());
    EXPECT_EQ(square.GetPlacement().mirrored, 0) << "a half turn keeps the handedness";
    // Loops that were merely turned over would run clockwise and give a negative area, which is
    // why this transform, unlike a move or rotation, needs the rebuild.
    EXPECT_GT(LoopArea(square), 0.0);
    square.Mirror(GeoGrd(gOrigin, gUnitX));
    EXPECT_FALSE(square.IsInverted()) << "mirrored twice: upright again";
}

TEST(GPosForm, ScaleMovesOnlyTheOrigin) {
    TestSquare square(GeoAxesInitAt({5, 3, 0}), 1);
    // Scaling about (1, 1) by 2 doubles the offset (4, 2) to (8, 4), so the origin goes to (9, 5).
    // The half size stays 1 and the area 4.
    square.Scale({1, 1, 0}, 2.0);
    EXPECT_VEC_NEAR(square.GetPlacement().origin, GeoVec3{9, 5, 0}, kClose);
    EXPECT_DOUBLE_EQ(square.half, 1.0);
    EXPECT_NEAR(LoopArea(square), 4.0, 1e-6);
}

TEST(GPosForm, FrozenFormIgnoresTransforms) {
    TestSquare square(GeoAxesInitAt({5, 3, 0}), 1);
    // The flag freezes the form. The five calls below would each move or turn it on their own, so
    // one that slipped through would show in the placement or in the loops.
    square.SetFlags(GOF_FOREIGN_PLANE, true);
    square.Move({1, 0, 0});
    square.Rotate(GeoGrd(gOrigin, gUnitZ), 1.0);
    square.Mirror(GeoGrd(gOrigin, gUnitX));
    square.Scale(gOrigin, 3.0);
    square.TransformByFrame(GeoAxesInitAt({7, 7, 0}));
    EXPECT_FRAME_NEAR(square.GetPlacement(), GeoAxesInitAt({5, 3, 0}), kClose);
    EXPECT_VEC_NEAR(GeoBox3Centre(square.GetRegion().BoundingBox3()), GeoVec3{5, 3, 0}, 1e-6);
}

TEST(GPosForm, MoveRequestsWaitWhileAHandleIsDragged) {
    TestSquare square(GeoAxesInitAt({5, 3, 0}), 1);
    TransformRequest move;
    move.kind = GDragMode::Move;
    move.moveVector = {1, 1, 0};
    // With a handle in the drag range, a move request for the selection must leave the form where
    // it is.
    square.SetActiveHandle(kFormHandleDrag + 1);
    square.TransformSelected(move);
    EXPECT_VEC_NEAR(square.GetPlacement().origin, GeoVec3{5, 3, 0}, kClose);
    TransformRequest turn;
    turn.kind = GDragMode::Rotate;
    turn.rotationAxis = GeoGrd(gOrigin, gUnitZ);
    turn.rotationAngle = std::numbers::pi;
    square.TransformSelected(turn);
    // The half turn about the origin takes (5, 3) to (-5, -3).
    EXPECT_VEC_NEAR(square.GetPlacement().origin, GeoVec3{-5, -3, 0}, kClose) << "a rotation still applies";
    // A bare index is not in the drag range, so the same move request now applies and gives (-4,
    // -2).
    square.SetActiveHandle(1);
    square.TransformSelected(move);
    EXPECT_VEC_NEAR(square.GetPlacement().origin, GeoVec3{-4, -2, 0}, kClose);
}

TEST(GPosForm, ApplyHandleTracksTheFinalPointAndClearsTheHandle) {
    TestSquare square(TurnedFrame({5, 3, 0}, std::numbers::pi / 2.0), 1);
    // The mark is cleared first, so that the one found later must come from ApplyHandle.
    square.ClearModified();
    square.SetActiveHandle(kFormHandleDrag + 1);
    GHandleDrag drag;
    // The offset from the origin (5, 3) is (-3, 3). Turned back by 90 degrees it is (3, 3), which
    // sets the half size to 3 and the area to 6 x 6 = 36.
    drag.inputPoint = {2, 6, 0}; // local (3, 3)
    square.ApplyHandle(drag);
    EXPECT_NEAR(square.half, 3.0, kClose);
    EXPECT_EQ(square.ActiveHandle(), 0);
    EXPECT_TRUE(square.HasState(GSF_MODIFIED));
    EXPECT_NEAR(LoopArea(square), 36.0, 1e-6);
}

TEST(GPosForm, BoxHoldsTheHandlesAwayFromTheOutline) {
    TestSquare square(TurnedFrame({5, 3, 0}, std::numbers::pi / 2.0), 1);
    // The outline alone covers 4 to 6 in x and 2 to 4 in y. Only the handle raises the top, so the
    // other sides must stay on the outline.
    const GBox2 box = square.GetBoxIn(GeoAxes{});
    // The size handle lies at local (2, 0): (5, 5) in the model, above the outline's top at 4.
    EXPECT_NEAR(box.ymax, 5.0, 1e-5);
    EXPECT_NEAR(box.ymin, 2.0, 0.01);
    EXPECT_NEAR(box.xmin, 4.0, 0.01);
    EXPECT_NEAR(square.GetCachedBox().ymax, 5.0, 1e-5);
    EXPECT_NEAR(square.CachedBox().ymax, 5.0, 1e-5) << "a placed form caches the widened box";
}

TEST(GFormObj, BoxOfAFormInModelCoordinatesCachesTheLoopsAlone) {
    TestBar bar({0, 0, 0}, {10, 0, 0});
    // Handles lie on the centre line, inside the outline; a frame moves everything alike.
    const GBox2 box = bar.GetBoxIn(GeoAxesInitAt({0, 100, 0}));
    // The bar reaches 1 to either side of its centre line, which the frame puts at y = 100. That
    // gives 99 to 101.
    EXPECT_NEAR(box.ymin, 99.0, 0.02);
    EXPECT_NEAR(box.ymax, 101.0, 0.02);
    EXPECT_NEAR(box.xmax, 10.0, 0.02);
}

struct PickCase {
    const char* why;
    bool selected;
    GeoVec3 point;
    int32_t handle;
};

TEST(GFormObj, PickNearACharacteristicPointSetsTheHandle) {
    UiLanguageScope english(1);
    // An unselected bar reports 100 plus the index of the point, a selected one the index alone.
    // The second point is therefore 101 in one row and 1 in the other.
    const PickCase cases[] = {
        {"first point", false, {0.05, 0, 0}, 100},
        {"second point", false, {10, 0.1, 0}, 101},
        {"selected: the bare index", true, {10, 0, 0}, 1},
    };
    for (const PickCase& row : cases) {
        SCOPED_TRACE(row.why);
        TestBar bar({0, 0, 0}, {10, 0, 0});
        if (row.selected)
            bar.SetSelectionMark(0xFFFFFFFFu);
        PickHit record;
        record.pickUnit = 0.1;
        // The pick ray starts one unit above the plane and looks straight down.
        bar.Pick(GeoGrd(row.point + gUnitZ, -gUnitZ), 0.25, record);
        EXPECT_EQ(bar.ActiveHandle(), row.handle);
        EXPECT_EQ(record.hitObject, &bar);
        EXPECT_EQ(record.infoText, "bar.ctrl");
        EXPECT_TRUE(record.hitSegment.IsValid()) << "the outline nearest the handle";
    }
    // Nothing near: the handle keeps its previous value.
    TestBar bar({0, 0, 0}, {10, 0, 0});
    // The handle is set beforehand to show that a miss leaves it alone and does not clear it. At
    // (5, 5) the ray is 4 away from the bar's edge.
    bar.SetActiveHandle(101);
    PickHit record;
    bar.Pick(GeoGrd(GeoVec3{5, 5, 1}, -gUnitZ), 0.25, record);
    EXPECT_EQ(bar.ActiveHandle(), 101);
    EXPECT_EQ(record.hitObject, nullptr);
}

TEST(GPosForm, PickMapsTheHandlesThroughThePlacement) {
    TestSquare square(TurnedFrame({5, 3, 0}, std::numbers::pi / 2.0), 1);
    PickHit record;
    square.Pick(GeoGrd(GeoVec3{5, 5, 1}, -gUnitZ), 0.25, record);
    EXPECT_EQ(square.ActiveHandle(), 102) << "the size handle at local (2, 0)";
    // The handle is matched in local axes, but the hit is reported in model coordinates, on the
    // plane and not at the ray's start.
    EXPECT_VEC_NEAR(record.hitPoint, GeoVec3{5, 5, 0}, kClose);
}

TEST(GFormObj, MoveUnlessFrozenMovesLoopsOnlyWhenFree) {
    TestBar bar({0, 0, 0}, {10, 0, 0});
    bar.MoveUnlessFrozen({0, 5, 0});
    EXPECT_VEC_NEAR(GeoBox3Centre(bar.GetRegion().BoundingBox3()), GeoVec3{5, 5, 0}, 1e-6);
    // Once fixed, the form ignores the second, equal move, so the centre stays at y = 5 and does
    // not go on to 10.
    bar.SetFlags(GOF_FIXED, true);
    bar.MoveUnlessFrozen({0, 5, 0});
    EXPECT_VEC_NEAR(GeoBox3Centre(bar.GetRegion().BoundingBox3()), GeoVec3{5, 5, 0}, 1e-6);
}

TEST(GFormObj, RegenerationKeepsTheLoops) {
    TestBar bar({0, 0, 0}, {10, 0, 0});
    const uint64_t loopId = FirstLoopId(bar);
    // The mark gives Regenerate something to do. It has to clear the mark and keep the existing
    // loops, and it must manage without a root.
    bar.SetModified(true);
    bar.Regenerate(nullptr);
    EXPECT_FALSE(bar.HasState(GSF_MODIFIED));
    EXPECT_EQ(FirstLoopId(bar), loopId);
}

} // namespace
