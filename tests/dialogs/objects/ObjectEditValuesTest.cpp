// The own values of the group, point and guide dialogs: read from an object they do not differ
// from it (so an untouched dialog changes nothing), an edit makes them differ, and writing them
// back changes exactly what was edited.
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "dialogs/objects/GroupEditValues.h"
#include "dialogs/objects/GuideEditValues.h"
#include "dialogs/objects/PointEditValues.h"
#include "kernel/GeoSegFactory.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "tests/dialogs/objects/DialogTestShapes.h"

namespace {

// Checks the value records that stand between an object and its property dialog, without opening a
// dialog. A test builds an object, reads a record from it, edits a member of that record, asks
// whether the record now differs, and then applies it. The comparison is made against the object's
// present state, so it has to be asked before the record is applied. Apart from the fill colour
// below, the tests share no state.
const GColour kRedFill(255, 0, 0, 0xFF);

TEST(GroupEditValues, UntouchedValuesDoNotDiffer) {
    const struct {
        const char* name;
        uint8_t flags;
        GColour fill;
    } rows[] = {
        {"plain group", 0, GColour()},
        {"rigid form group with its own fill", GOF_RIGID | GOF_UNIT, kRedFill},
        // A fill word whose flag byte is neither 0 nor 0xFF: a colour button could not give it
        // back, so only a record that keeps the word leaves it alone.
        {"odd fill word", 0, GColour(1, 2, 3, 0x01)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto group = SquareAndOpenLine();
        // A row with 0 sets no bit, so it tests the group with the flags it was built with.
        group->SetFlags(row.flags, true);
        group->SetFillColour(row.fill);
        // Reading and comparing with no edit between is what an untouched OK amounts to; anything
        // the record loses on reading would show here as a false change.
        EXPECT_FALSE(GroupEditValuesDiffer(*group, GroupEditValuesOf(*group)));
    }
}

TEST(GroupEditValues, OnlyRigidToggledDiffersAndWritesOnlyRigid) {
    // Both directions run, because a writer that could only set the bit would still pass the
    // "rigid set" case.
    for (const bool rigidBefore : {false, true}) {
        SCOPED_TRACE(rigidBefore ? "rigid cleared" : "rigid set");
        auto group = SquareAndOpenLine();
        group->SetFlags(GOF_RIGID, rigidBefore);
        group->SetFillColour(kRedFill);
        GroupEditValues values = GroupEditValuesOf(*group);
        values.rigid = !rigidBefore;
        EXPECT_TRUE(GroupEditValuesDiffer(*group, values));
        ApplyGroupEditValues(*group, values, nullptr);
        EXPECT_EQ(group->HasFlag(GOF_RIGID), !rigidBefore);
        // The form bit was clear in the group, so writing the record must not bring it in along
        // with the rigid one.
        EXPECT_FALSE(group->HasFlag(GOF_UNIT));
        EXPECT_EQ(group->Pen().fill, kRedFill);
    }
}

TEST(GroupEditValues, GeneratedGroupKeepsItsRigidAndFormFlags) {
    // A path is rigid and one unit by what it is; the dialog hides both boxes.
    GPath path(GeoSegMakeRectangle({0, 0, 0}, {10, 5, 0}), "p");
    const uint8_t flagsBefore = path.Flags() & (GOF_RIGID | GOF_UNIT);
    GroupEditValues values = GroupEditValuesOf(path);
    EXPECT_FALSE(values.flagsEditable);
    // Both members are set to the opposite of the path's flags. With flagsEditable false the
    // comparison has to ignore them, and the write has to leave the bits alone even when it is
    // called without a difference.
    values.rigid = !path.HasFlag(GOF_RIGID);
    values.form = !path.HasFlag(GOF_UNIT);
    EXPECT_FALSE(GroupEditValuesDiffer(path, values));
    ApplyGroupEditValues(path, values, nullptr);
    EXPECT_EQ(path.Flags() & (GOF_RIGID | GOF_UNIT), flagsBefore);
}

TEST(GroupEditValues, FormFinderSwitchedOnBuildsTheRegionFromTheMembers) {
    auto group = SquareAndOpenLine();
    // The group does hold a closed square. It counts as 0 here because the count depends on the
    // form bit, which is set only further down.
    EXPECT_EQ(GroupChainCountsOf(*group).closedContours, 0) << "the stored form bit is clear";
    GroupEditValues values = GroupEditValuesOf(*group);
    values.form = true;
    ASSERT_TRUE(GroupEditValuesDiffer(*group, values));
    // Nothing regenerates the group between this call and the region checks, so the write itself
    // must rebuild the region after setting the bit.
    ApplyGroupEditValues(*group, values, nullptr);
    EXPECT_TRUE(group->HasFlag(GOF_UNIT));
    EXPECT_TRUE(group->IsRegionValid()) << "regenerated on the spot";
    EXPECT_EQ(group->CachedRegion().Count(), 2u) << "the square and the open line";
}

TEST(GroupEditValues, ChainCountsOfAFormGroup) {
    auto group = SquareAndOpenLine();
    group->SetFlags(GOF_UNIT, true);
    const GroupChainCounts counts = GroupChainCountsOf(*group);
    EXPECT_EQ(counts.closedContours, 1);
    EXPECT_EQ(counts.openChains, 1);
}

TEST(PointEditValues, KeepsTheZOfAPointOffTheDrawingPlane) {
    GPoint point({1.0, 2.0, 3.0}, "p");
    PointEditValues values = PointEditValuesOf(point);
    EXPECT_FALSE(PointEditValuesDiffer(point, values)) << "an untouched point is no change";
    values.position.x = 4.0;
    EXPECT_TRUE(PointEditValuesDiffer(point, values));
    // Only x was edited. A record that carried just x and y would put the point back at z 0
    // instead of 3.
    ApplyPointEditValues(point, values);
    EXPECT_EQ(point.GetPoint().x, 4.0);
    EXPECT_EQ(point.GetPoint().y, 2.0);
    EXPECT_EQ(point.GetPoint().z, 3.0);
}

TEST(PointEditValues, FillDiffersInAnyByte) {
    GPoint point({0.0, 0.0, 0.0}, "p");
    point.SetFillColour(kRedFill);
    PointEditValues values = PointEditValuesOf(point);
    values.fill.b = 1;
    EXPECT_TRUE(PointEditValuesDiffer(point, values));
    ApplyPointEditValues(point, values);
    EXPECT_EQ(point.Pen().fill, GColour(255, 0, 1, 0xFF));
}

TEST(StraightEditValues, UntouchedGuideDoesNotDiffer) {
    const struct {
        const char* name;
        GeoVec3 point;
        GeoVec3 direction;
    } rows[] = {
        {"slanted, off the origin", {1.23456789, -2.5, 0.0}, {3.0, 1.0, 0.0}},
        {"vertical, downwards", {0.0, 0.0, 0.0}, {0.0, -1.0, 0.0}},
        {"in a raised plane", {5.0, 5.0, 7.5}, {-1.0, -1.0, 0.0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The directions are not all of unit length: (3, 1, 0) is about 3.162 long and stands at
        // about 0.3218 radians. Rounding on the way to an angle and back must not count as an
        // edit.
        GStraight guide(row.point, row.direction, "s");
        const StraightEditValues values = StraightEditValuesOf(guide);
        EXPECT_FALSE(StraightEditValuesDiffer(guide, values));
    }
}

TEST(StraightEditValues, NewAngleTurnsTheGuideAboutItsReferencePoint) {
    GStraight guide({2.0, 3.0, 0.0}, {1.0, 0.0, 0.0}, "s");
    StraightEditValues values = StraightEditValuesOf(guide);
    EXPECT_NEAR(values.angle, 0.0, 1e-12);
    values.SetAngle(std::numbers::pi / 2.0);
    ASSERT_TRUE(StraightEditValuesDiffer(guide, values));
    ApplyStraightEditValues(guide, values);
    const GeoSeg& contour = guide.GetContour();
    EXPECT_NEAR(contour.MidPoint().x, 2.0, 1e-9);
    EXPECT_NEAR(contour.MidPoint().y, 3.0, 1e-9);
    EXPECT_NEAR(contour.TangentAt(0.0).y, 1.0, 1e-12);
    EXPECT_NEAR(contour.t1 - contour.t0, 2.0 * kGuideReach, 1e-9) << "the guide keeps its reach";
    // A record read afresh after the write has to agree with the guide, or the next untouched OK
    // would report a change.
    EXPECT_FALSE(StraightEditValuesDiffer(guide, StraightEditValuesOf(guide)));
}

TEST(CircleEditValues, UntouchedRadiusStaysExact) {
    GCircle guide({1.0, 2.0, 0.0}, 10.123456, "c");
    CircleEditValues values = CircleEditValuesOf(guide);
    // The expected value is the contour's own radius, not the literal, because the record must
    // hold exactly the double that the contour gives.
    EXPECT_EQ(values.radius, guide.GetContour().Radius());
    EXPECT_FALSE(CircleEditValuesDiffer(guide, values));
    values.radius = 10.1235; // what the 4-decimal field shows
    // 10.1235 and 10.123456 are 0.000044 apart, so a comparison with a coarse tolerance would drop
    // this edit.
    EXPECT_TRUE(CircleEditValuesDiffer(guide, values)) << "an edited radius is compared exactly";
    ApplyCircleEditValues(guide, values);
    EXPECT_DOUBLE_EQ(guide.GetContour().Radius(), 10.1235);
    EXPECT_NEAR(guide.GetContour().Center().y, 2.0, 1e-12);
}

} // namespace
