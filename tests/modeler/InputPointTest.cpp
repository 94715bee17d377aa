// The records of picking: the hit list's order and limit, the tool values, the hover lines
// and the input point built from a hit.
#include "modeler/InputPoint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/GeoSegFactory.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "modeler/GHitList.h"

namespace {

// Builds hits, tool values and input points by hand, without a model container or a view, and
// checks the rules they follow. HitAt makes a hit with just a distance and a text; HitListInsert
// places it in a list ordered by distance, and Distances reads that order back. The hit list
// functions change the list they are given, so tests that need it twice work on a copy. The later
// tests cover tool values, hover lines and the step from a hit to an input point.
PickHit HitAt(double distance, std::string text = {}) {
    PickHit hit;
    hit.hitDistance = distance;
    hit.infoText = std::move(text);
    return hit;
}

std::vector<double> Distances(const PickHitList& list) {
    std::vector<double> distances;
    for (const PickHit& hit : list)
        distances.push_back(hit.hitDistance);
    return distances;
}

TEST(HitList, KeepsTheNineNearestInOrder) {
    PickHitList list;
    // Inserted from far to near, each hit goes to the head, and the tenth insertion pushes the hit
    // at 10 out at the back.
    for (int d = 10; d >= 1; --d)
        HitListInsert(list, HitAt(d));
    EXPECT_EQ(Distances(list), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A hit that does not pass the ninth hit leaves a full list as it was; one that passes it
// pushes the ninth out; a list that grew past nine by other hands is trimmed by any insertion.
TEST(HitList, HitBehindAFullListLeavesItAsItWas) {
    struct Case {
        double distance;
        std::vector<double> expected;
    };
    const std::vector<double> full{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The third case is nearer than the ninth hit, but by too little to count as passing it. 8.5
    // goes in behind 8 and 0.5 goes to the head; both push the 9 out.
    const std::vector<Case> cases{
        {20.0, full},
        {9.0, full},
        {9.0 - 0.005 * gTolerance, full},
        {8.5, {1, 2, 3, 4, 5, 6, 7, 8, 8.5}},
        {0.5, {0.5, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        PickHitList list;
        for (double d : full)
            HitListInsert(list, HitAt(d, "kept"));
        HitListInsert(list, HitAt(c.distance, "new"));
        EXPECT_EQ(Distances(list), c.expected) << "inserting " << c.distance;
        // The texts show what the distances cannot: a new hit at 9.0 that replaced the old one at
        // 9.0 would give the same list of distances.
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const PickHit& hit) { return hit.infoText == "new"; }),
                  c.expected == full ? 0 : 1)
            << "inserting " << c.distance;
    }
    PickHitList grown;
    // Pushed directly, since HitListInsert would not let the list grow to eleven.
    for (int d = 1; d <= 11; ++d)
        grown.push_back(HitAt(d));
    HitListInsert(grown, HitAt(30.0));
    EXPECT_EQ(Distances(grown), full) << "a list longer than nine is trimmed also by a hit behind it";
}

TEST(HitList, NearlyEqualRatingsKeepInsertionOrder) {
    PickHitList list;
    HitListInsert(list, HitAt(5.0, "first"));
    // Nearer by 0.005 of the tolerance is still treated as equal, so this hit stays behind the
    // first; 0.02 is enough to pass. The list can therefore be very slightly out of strict
    // distance order.
    HitListInsert(list, HitAt(5.0 - 0.005 * gTolerance, "second"));
    HitListInsert(list, HitAt(5.0 - 0.02 * gTolerance, "third passes both"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].infoText, "third passes both");
    EXPECT_EQ(list[1].infoText, "first");
    EXPECT_EQ(list[2].infoText, "second");
}

TEST(HitList, NewHitsTakeTheHeadsContext) {
    PickHitList list;
    // The far distance keeps this entry behind real hits. The hit at 2.0 becomes the new head and
    // takes over the mask, radius and points, so the context survives the change of head.
    PickHit head = HitAt(1e8);
    head.filterMask = 0x2FF;
    head.catchRadius = 7.0;
    head.referencePoint = GeoVec3{1, 2, 0};
    head.cursorPoint = GeoVec3{3, 4, 0};
    HitListInsert(list, head);
    HitListInsert(list, HitAt(2.0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].hitDistance, 2.0);
    EXPECT_EQ(list[0].filterMask, 0x2FFu);
    EXPECT_EQ(list[0].catchRadius, 7.0);
    EXPECT_EQ(list[0].referencePoint, (GeoVec3{1, 2, 0}));
    EXPECT_EQ(list[0].cursorPoint, (GeoVec3{3, 4, 0}));
}

TEST(HitList, KeepUpToAndRemoveInGroup) {
    GGroup group("G");
    GObject* inside1 = group.InsertOwnedAfter(std::make_unique<GLine>(gOrigin, gUnitX, "a"));
    GObject* inside2 = group.InsertOwnedAfter(std::make_unique<GLine>(gOrigin, gUnitY, "b"));
    GLine outside(gOrigin, gUnitZ, "c");
    PickHitList list;
    HitListInsert(list, PickHitForObject(inside1, 1.0));
    HitListInsert(list, PickHitForObject(inside2, 2.0));
    HitListInsert(list, PickHitForObject(&outside, 3.0));
    // A hit without an object, which removal by group has to leave in the list.
    HitListInsert(list, HitAt(4.0));

    PickHitList whileTool = list;
    // With the flag true nothing is removed, even for members of the group.
    HitListRemoveInGroup(whileTool, &group, true);
    EXPECT_EQ(whileTool.size(), 4u);

    HitListRemoveInGroup(list, &group, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].hitObject, &outside);
    EXPECT_EQ(list[1].hitObject, nullptr);
    EXPECT_EQ(HitListFind(list, &outside), &list[0]);
    // Null finds nothing, although the list does hold an entry whose object is null.
    EXPECT_EQ(HitListFind(list, nullptr), nullptr);

    PickHitList kept = list;
    // The index is inclusive: keeping up to 0 leaves one hit. An index past the end, such as 5 in
    // a list of two, returns null and empties the list.
    ASSERT_NE(HitListKeepUpTo(kept, 0), nullptr);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].hitObject, &outside);
    EXPECT_EQ(HitListKeepUpTo(list, 5), nullptr);
    EXPECT_TRUE(list.empty());
}

TEST(ToolValues, StoreEnteredNormalisesFixedFieldsByKind) {
    // Each row gives lock, label, kind and value. For a fixed field kind 0 stores the rounded
    // magnitude, so -2.6 becomes 3; kind 1 only drops the sign, giving 2.6; kind -1 stores -2.6 as
    // entered. A lock of 2 counts as fixed just like 1.
    ToolValues values =
        ToolValues::Make({{0, "n", 0, 1}, {0, "size", 1, 1}, {0, "any", -1, 1}, {0, "free", -1, 7}});
    ToolValues edited = values;
    edited.lock = {1, 1, 2, 0};
    edited.value = {-2.6, -2.6, -2.6, -2.6};
    values.StoreEntered(edited);
    EXPECT_EQ(values.value[0], 3.0);
    EXPECT_EQ(values.value[1], 2.6);
    EXPECT_EQ(values.value[2], -2.6);
    EXPECT_EQ(values.value[3], 7.0) << "a free field keeps its value";
    EXPECT_EQ(values.lock, (std::array<int32_t, 4>{1, 1, 2, 0}));
    EXPECT_EQ(values.label[1], "size");
}

TEST(ToolValues, SetFreeValueLeavesFixedFields) {
    ToolValues values = ToolValues::Make({{0, "a", -1, 1}, {1, "b", -1, 2}, {0, "", -1, 3}, {0, "", -1, 4}});
    // The field number counts from 1, so this sets value[0]. Field 2 is locked and keeps its 2,
    // and field 5 lies beyond the four fields and changes nothing.
    values.SetFreeValue(10.0, 1);
    values.SetFreeValue(20.0, 2);
    values.SetFreeValue(30.0, 5);
    EXPECT_EQ(values.value, (std::array<double, 4>{10.0, 2.0, 3.0, 4.0}));
}

TEST(HoverInfo, CollectsFirstLinesOfTextsUpToTen) {
    // Only "A" is taken from the two-line text and the empty text gives no line, so three hits
    // yield two lines. The position comes from the first hit.
    PickHitList list{HitAt(1, "A\nB"), HitAt(2, ""), HitAt(3, "C")};
    list[0].hitPoint = GeoVec3{5, 6, 0};
    HoverInfo info;
    info.Collect(list);
    EXPECT_EQ(info.lines, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(info.hasLines);
    EXPECT_EQ(info.position, (GeoVec3{5, 6, 0}));
    info.Select(1);
    EXPECT_EQ(info.chosenIndex, 1);
    // With two lines the valid choices are 0 and 1; anything past them resets the choice to -1.
    info.Select(2);
    EXPECT_EQ(info.chosenIndex, -1);

    PickHitList eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back(HitAt(i, "t" + std::to_string(i)));
    info.Collect(eleven);
    EXPECT_EQ(info.lineCount, 10);
    EXPECT_EQ(info.lines.back(), "t9");

    // Each collection starts afresh: a hit without text clears the lines of the previous run and
    // sets the position back to undefined.
    info.Collect(PickHitList{HitAt(1)});
    EXPECT_FALSE(info.hasLines);
    EXPECT_EQ(info.position, gUndefinedPoint);
}

TEST(InputPoint, UnitListWithoutSegmentGivesItsContour) {
    GGroup form("form");
    form.InsertOwnedAfter(std::make_unique<GLine>(gOrigin, GeoVec3{4, 0, 0}, "edge"));
    form.SetFlags(GOF_UNIT, true);
    ASSERT_TRUE(form.GetContour().IsValid());
    PickHit hit = PickHitForObject(&form, 1.0);
    // The hit's object is the form itself, so the id set here is the one the input point reports.
    hit.hitObject->SetId(77);
    const InputPoint input = InputPoint::FromHit(hit);
    EXPECT_EQ(input.objectId, 77u);
    EXPECT_EQ(input.objectName, "form");
    ASSERT_TRUE(input.segment.IsValid());
    EXPECT_TRUE(input.segment.Equals(form.GetContour()));
}

TEST(InputPoint, ToFrameMapsPointsAndDirectionIntoTheTarget) {
    InputPoint input = InputPoint::InputPointAt(GeoVec3{10, 0, 0});
    input.direction = gUnitX;
    input.planePoint = gUndefinedPoint;
    GeoAxes rotated;
    rotated.xAxis = gUnitY;
    rotated.yAxis = GeoVec3{-1, 0, 0};
    rotated.origin = GeoVec3{0, 5, 0};
    input.ToFrame(rotated);
    // Relative to the origin (0, 5) the point (10, 0) is (10, -5). Along the x axis (0, 1) that
    // gives -5 and along the y axis (-1, 0) it gives -10.
    EXPECT_NEAR(input.position.x, -5.0, 1e-12);
    EXPECT_NEAR(input.position.y, -10.0, 1e-12);
    EXPECT_NEAR(input.direction.x, 0.0, 1e-12);
    // A direction is only turned, not shifted: (1, 0) becomes (0, -1), with no share of the
    // origin.
    EXPECT_NEAR(input.direction.y, -1.0, 1e-12);
    EXPECT_EQ(input.planePoint, gUndefinedPoint) << "an undefined point stays undefined";
}

} // namespace
