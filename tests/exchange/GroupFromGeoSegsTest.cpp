// Model objects from imported segments: the class each curve type becomes, the fit of curves
// without a class of their own, and the move of a temporary list's children into a group.
#include <gtest/gtest.h>

#include <set>

#include "exchange/GroupFromGeoSegs.h"
#include "kernel/GeoNrb.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPath.h"

namespace {

TEST(GroupFromGeoSegs, EachCurveTypeBecomesItsClassInOrderWithNewIdsAndNames) {
    std::vector<GeoSeg> segments;
    segments.push_back(GeoSegMakeLine(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}));
    segments.push_back(GeoSegMakeArc(GeoVec3{0, 0, 0}, 2.0, 0.0, 1.0));
    segments.push_back(
        GeoSegMakeCubicBezier(GeoVec3{0, 0, 0}, GeoVec3{1, 1, 0}, GeoVec3{2, 1, 0}, GeoVec3{3, 0, 0}));
    segments.push_back(GeoSegMakeEllipseXY(0, 0, 0, 3, 1));
    // Taken before the import, so the check that each member's id is at least this value shows the
    // ids were issued during the call.
    const uint64_t before = gNextObjectId;
    std::unique_ptr<GGroup> group = GroupFromGeoSegs(segments);
    // Fatal on a mismatch, because the casts below step through Next() and dereference it without
    // a null check.
    ASSERT_EQ(group->ChildCount(), 4);
    EXPECT_FALSE(group->HasFlag(GOF_RIGID)) << "the members are picked one by one";
    const GObject* child = group->FirstChild();
    EXPECT_NE(dynamic_cast<const GLine*>(child), nullptr);
    // The assignment inside the cast advances child, so each of these lines depends on the one
    // before and follows the order in which the segments were pushed.
    EXPECT_NE(dynamic_cast<const GArc*>(child = child->Next()), nullptr);
    EXPECT_NE(dynamic_cast<const GBezier*>(child = child->Next()), nullptr);
    EXPECT_NE(dynamic_cast<const GEllipse*>(child = child->Next()), nullptr);
    // Seeded with the group's own id, so a member that shares an id with the group fails just as
    // two equal members would.
    std::set<uint64_t> ids{group->GetId()};
    for (const GObject* member = group->FirstChild(); member; member = member->Next()) {
        EXPECT_GE(member->GetId(), before);
        EXPECT_TRUE(ids.insert(member->GetId()).second) << "every id is new";
        EXPECT_FALSE(member->GetName().empty()) << "the class's default name";
        EXPECT_EQ(member->Layer(), 0);
    }
    // Empty input still yields a group, one with no children, so the result can be dereferenced
    // without a null check.
    EXPECT_EQ(GroupFromGeoSegs({})->ChildCount(), 0);
}

TEST(GroupFromGeoSegs, NurbsBecomesLinesAndArcsWithinTheFitTolerance) {
    // The inner points lie at y = 6 and y = -6, so the curve bends one way and then the other,
    // which no single line or arc can follow.
    const std::vector<GeoVec3> points{{0, 0, 0}, {4, 6, 0}, {8, -6, 0}, {12, 0, 0}};
    // Degree 3 with 4 points needs 4 + 3 + 1 = 8 knots. Equal weights make the curve non-rational,
    // and the fourfold end knots make it start and end on the outer points.
    auto nurbs = std::make_unique<GeoNrb>(3, points, std::vector<double>(4, 1.0),
                                          std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1});
    const GeoSeg curve(0.0, 100.0, std::move(nurbs));
    std::unique_ptr<GGroup> group = GroupFromGeoSegs(std::span<const GeoSeg>(&curve, 1));
    ASSERT_GT(group->ChildCount(), 1);
    for (const GObject* member = group->FirstChild(); member; member = member->Next())
        EXPECT_TRUE(dynamic_cast<const GLine*>(member) || dynamic_cast<const GArc*>(member));
    // The segment was built with the range 0 to 100, so steps of 2.0 cover it with both ends: i =
    // 25 samples at 50 and i = 50 at 100.
    for (int i = 0; i <= 50; ++i) {
        const GeoVec3 sample = curve.PointAt(2.0 * i);
        // Starts above any distance expected here, so the first member always replaces it.
        double nearest = 1e9;
        for (const GObject* member = group->FirstChild(); member; member = member->Next())
            nearest = std::min(nearest, member->GetContour().DistanceTo(sample));
        // The nearest member counts, since each one covers only part of the curve; 1e-9 absorbs
        // rounding.
        EXPECT_LE(nearest, gArcFitTolerance + 1e-9) << i;
    }
}

TEST(GroupFromListChildren, TakesAPathsChildrenAndRenamesThem) {
    const std::vector<GeoSeg> pieces{GeoSegMakeLine(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}),
                                     GeoSegMakeLine(GeoVec3{1, 0, 0}, GeoVec3{1, 1, 0}),
                                     GeoSegMakeLine(GeoVec3{1, 1, 0}, GeoVec3{0, 2, 0})};
    GPath path(pieces, "P");
    ASSERT_EQ(path.ChildCount(), 3);
    // A marker name on every child makes the renaming visible: a child that kept its old name
    // would still read "piece" in the group.
    for (GObject* child = path.FirstChild(); child; child = child->Next())
        child->SetName("piece");
    std::unique_ptr<GGroup> group = GroupFromListChildren(path);
    ASSERT_NE(group, nullptr);
    // The children are moved and not copied, so the source list ends up empty while the group
    // holds all three.
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(group->ChildCount(), 3);
    EXPECT_FALSE(group->HasFlag(GOF_RIGID));
    for (const GObject* child = group->FirstChild(); child; child = child->Next())
        EXPECT_NE(child->GetName(), "piece") << "each child carries its class's default name";
    GLine line(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "");
    EXPECT_EQ(GroupFromListChildren(line), nullptr) << "a line is no list";
}

} // namespace
