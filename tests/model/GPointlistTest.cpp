// Point lists: window selection of some or all points and the drags that follow, picks of single
// points, transforms that carry the points, breaking up into points, boxes and the "POINTLIST"
// record.
#include "model/GPointlist.h"

#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "model/GGroup.h"
#include "model/GGroupConversion.h"
#include "model/GObjectRecord.h"
#include "model/GPoint.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

const std::vector<GeoVec3> kThree = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};

// The size is asserted first because the loop indexes the list by the expected count. A tolerance
// of 0.0 asks for exact equality, which suits whole-number moves; rotations need a small
// allowance.
void ExpectPoints(const GPointlist& list, const std::vector<GeoVec3>& expected, double tolerance) {
    ASSERT_EQ(list.Points().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_VEC_NEAR(list.Points()[i], expected[i], tolerance) << "point " << i;
}

} // namespace

TEST(GPointlistWindow, SomePointsSelectPartlyAndOnlyThoseMove) {
    GPointlist list(kThree, "l");
    list.GetBoxIn(GeoAxesInitIdentity());
    SelectionBox window = SelectionWindow(4, 6, -1, 6); // (5,0) and (5,5)
    list.SelectInRect(window);
    // A partial selection has its own mark value, distinct from the all-ones mark of a whole list.
    // TransformSelected then moves only the points the window caught and leaves (0,0) in place.
    EXPECT_EQ(list.SelectionMark(), GPointlist::kPointlistPartlySelected);
    list.TransformSelected(MoveRequest(GeoVec3(1, 0, 0)));
    ExpectPoints(list, {{0, 0, 0}, {6, 0, 0}, {6, 5, 0}}, 0.0);
}

TEST(GPointlistWindow, AllPointsSelectTheWholeListAndAllMove) {
    GPointlist list(kThree, "l");
    list.GetBoxIn(GeoAxesInitIdentity());
    SelectionBox window = SelectionWindow(-1, 6, -1, 6);
    list.SelectInRect(window);
    // Once the window catches every point, the list counts as selected as a whole, with all bits
    // set, and the partial mark is not used.
    EXPECT_EQ(list.SelectionMark(), 0xFFFFFFFFu);
    list.TransformSelected(MoveRequest(GeoVec3(0, 1, 0)));
    ExpectPoints(list, {{0, 1, 0}, {5, 1, 0}, {5, 6, 0}}, 0.0);
}

TEST(GPointlistDrag, RigidListMovesAllPointsWhenOneWasPicked) {
    GPointlist list(kThree, "l");
    list.SetFlags(GOF_RIGID, true);
    // The picked-point number is the index plus 2, so 3 means point 1. The rigid flag overrides
    // the choice of a single point and the whole list follows the drag.
    list.SetPickedPoint(3); // point 1
    list.TransformSelected(MoveRequest(GeoVec3(2, 0, 0)));
    ExpectPoints(list, {{2, 0, 0}, {7, 0, 0}, {7, 5, 0}}, 0.0);

    // The same pick without the rigid flag: only point 1 moves, from x = 5 to 7, while its
    // neighbours keep their places.
    GPointlist loose(kThree, "k");
    loose.SetPickedPoint(3);
    loose.TransformSelected(MoveRequest(GeoVec3(2, 0, 0)));
    ExpectPoints(loose, {{0, 0, 0}, {7, 0, 0}, {5, 5, 0}}, 0.0);
}

TEST(GPointlistPick, NearerPointsFoundLaterReplaceTheHit) {
    // The info text compared below is text for the user, so the language is fixed for the length
    // of the test.
    UiLanguageScope english(1);
    std::vector<GeoVec3> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back(i, 0.0, 0.0);
    GPointlist list(points, "pl");
    PickHit record;
    record.filterMask = 0x8;
    // Between points 4 and 5, nearer to 5.
    ASSERT_EQ(list.Pick(GeoGrd(GeoVec3(4.6, 0, 0), gUnitZ), 1.0, record), &list);
    // Point 4 is 0.6 away and point 5 only 0.4, both within the tolerance of 1. Point 4 is met
    // first, so the hit must be replaced when point 5 proves nearer; 7 is index 5 plus 2.
    EXPECT_EQ(list.PickedPoint(), 7);
    EXPECT_EQ(record.infoText, "pl.ctrl5");
    EXPECT_VEC_NEAR(record.hitPoint, GeoVec3(5, 0, 0), 0.0);

    PickHit noPoints;
    noPoints.filterMask = 0x1000;
    EXPECT_EQ(list.Pick(GeoGrd(GeoVec3(4.6, 0, 0), gUnitZ), 1.0, noPoints), nullptr);
}

TEST(GPointlistTransform, EveryTransformCarriesThePoints) {
    // Each row calls its transform through GObject, as general code would. The lambdas capture
    // nothing and so convert to plain function pointers.
    struct Row {
        const char* name;
        void (*apply)(GObject&);
        std::vector<GeoVec3> expected;
    };
    // The expected values can be worked out by hand. Scaling by 2 about (5,0) takes x = 0 to 5 + 2
    // * (0 - 5) = -5 and y = 5 to 10; the quarter turn takes (5,5) to (-5,5).
    const Row rows[] = {
        {"move", [](GObject& o) { o.Move(GeoVec3(1, 2, 0)); }, {{1, 2, 0}, {6, 2, 0}, {6, 7, 0}}},
        {"rotate a quarter about the origin",
         [](GObject& o) { o.Rotate(GeoGrd(gOrigin, gUnitZ), 0.5 * std::numbers::pi); },
         {{0, 0, 0}, {0, 5, 0}, {-5, 5, 0}}},
        {"mirror in the y axis",
         [](GObject& o) { o.Mirror(GeoGrd(gOrigin, gUnitY)); },
         {{0, 0, 0}, {-5, 0, 0}, {-5, 5, 0}}},
        {"scale by 2 about (5,0)",
         [](GObject& o) { o.Scale(GeoVec3(5, 0, 0), 2.0); },
         {{-5, 0, 0}, {5, 0, 0}, {5, 10, 0}}},
        {"frame at (10,0)",
         [](GObject& o) { o.TransformByFrame(GeoAxesInitAt(GeoVec3(10, 0, 0))); },
         {{10, 0, 0}, {15, 0, 0}, {15, 5, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GPointlist list(kThree, "l");
        row.apply(list);
        ExpectPoints(list, row.expected, 1e-12);
    }
}

TEST(GPointlistTransform, GroupRotatedByAQuarterTurnRotatesThePoints) {
    GGroup group("g");
    group.InsertOwnedAfter(std::make_unique<GPointlist>(kThree, "l"));
    // The group has no coordinates of its own to check here, so the result is read from its child:
    // the group must hand the rotation on with the same axis and angle.
    group.Rotate(GeoGrd(gOrigin, gUnitZ), 0.5 * std::numbers::pi);
    const auto* list = GObjectAs<GPointlist>(group.FirstChild());
    ASSERT_NE(list, nullptr);
    ExpectPoints(*list, {{0, 0, 0}, {0, 5, 0}, {-5, 5, 0}}, 1e-12);
}

TEST(GPointlistConvert, ThreePointsBecomeAGroupOfPointsWithPenAndLayer) {
    FakeModelContainer container;
    GRoot* root = container.LiveRoot();
    auto owned = std::make_unique<GPointlist>(kThree, "l");
    GPen pen;
    pen.colour = GColour{1, 2, 3, 1};
    owned->SetPen(pen);
    owned->SetLayer(7);
    GObject* list = root->InsertOwnedAfter(std::move(owned));
    // The list has to sit in a model, because the group takes over its place there. Afterwards the
    // group is the root's only child, so the old list pointer is not used again.
    GObject* group = GReplaceByGroup(*list);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(root->FirstChild(), group);
    EXPECT_EQ(root->ChildCount(), 1);
    int index = 0;
    for (GObject* child = group->FirstChild(); child; child = child->Next(), ++index) {
        const auto* point = GObjectAs<GPoint>(child);
        ASSERT_NE(point, nullptr);
        EXPECT_VEC_NEAR(point->GetPoint(), kThree[static_cast<size_t>(index)], 0.0);
        EXPECT_TRUE(point->Pen().Equals(pen));
        EXPECT_EQ(point->Layer(), 7);
    }
    // Without this count an empty group would pass, since the loop above would then check nothing.
    // The index also ties each child to its source point, so the order is kept.
    EXPECT_EQ(index, 3);

    GPointlist single(std::vector<GeoVec3>{{1, 1, 0}}, "one");
    EXPECT_EQ(single.ConvertToGroup(), nullptr);
}

TEST(GPointlistBox, EmptyListHasTheEmptyBoxAndIsFlat) {
    GPointlist empty("e");
    EXPECT_BOX2_EMPTY(empty.GetBox2D());
    EXPECT_BOX2_EMPTY(empty.GetBoxIn(GeoAxesInitIdentity()));
    // An empty list has no point that could lie off the plane, so it is flat in any plane, here an
    // arbitrary one.
    EXPECT_TRUE(empty.IsFlatIn(GeoPlaneFromPointNormal(GeoVec3(0, 0, 3), gUnitX)));
    GPointlist list(kThree, "l");
    EXPECT_BOX2_EQ(list.GetBox2D(), 0.0f, 5.0f, 0.0f, 5.0f);
    EXPECT_TRUE(list.IsFlatIn(GeoPlaneFromPointNormal(gOrigin, gUnitZ)));
    EXPECT_FALSE(list.IsFlatIn(GeoPlaneFromPointNormal(gOrigin, gUnitX)));
}

TEST(GPointlistRecord, TwoThousandPointsRoundTrip) {
    std::vector<GeoVec3> points;
    for (int i = 0; i < 2000; ++i)
        points.emplace_back(0.5 * i, 0.25 * (i % 17), 0.0);
    GPointlist list(points, "l");
    list.SetFlags(GOF_RIGID, true);
    GPointlist copy("c");
    std::string text;
    RecordRoundTrip(list, copy, GPointlist::kRecordKeyword, &text);
    // The flag is set before writing and must come back from the record, where it appears as fig 1
    // between the count and the first point.
    EXPECT_TRUE(copy.HasFlag(GOF_RIGID));
    ExpectPoints(copy, points, 1e-9);
    EXPECT_NE(text.find("\tnum 2000\n\tfig 1\n\t  x     0.0000000000  y     0.0000000000\n"),
              std::string::npos);
}

TEST(GPointlistRecord, CountsFromTheFileOnlyLimitThePointsRead) {
    struct Row {
        const char* name;
        std::string body;
        size_t points;
        bool rigid;
    };
    const Row rows[] = {
        {"num above the points read", "num 4000000000 fig 0\n x 1 y 2\n x 3 y 4\n", 2, false},
        {"num below the points read", "num 1 rigid 1\n x 1 y 2\n x 3 y 4\n", 1, true},
        {"no num", "x 1 y 2\n", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list starts with three points, so the expected counts of 2, 1 and 0 also show that
        // reading replaces the old contents. The count is an upper limit: a huge one must not lead
        // to missing points being made up, and a record without one yields none.
        GPointlist list(kThree, "l");
        ReadRecordBody(list, GPointlist::kRecordKeyword, row.body);
        EXPECT_EQ(list.Points().size(), row.points);
        EXPECT_EQ(list.HasFlag(GOF_RIGID), row.rigid);
    }
}
