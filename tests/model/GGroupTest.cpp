// Tests of groups: the region of a form group, its cache, transforms, picking, and the
// collecting of loose geometry.
#include "model/GGroup.h"

#include <cmath>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "model/GInteraction.h"
#include "model/GPoint.h"
#include "tests/model/GroupTestShapes.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"

namespace {

// Builds groups from lines and circles and checks the region they enclose, then how groups are
// moved, picked, filtered, drawn and searched for loose geometry. The helper sets the unit flag,
// without which a group's region stays empty. Visible members, also those in sub-lists, are
// chained end to end into loops; these are then united or nested, outlines counter-clockwise and
// holes clockwise. The group caches the result: a changed child makes it stale, while moving or
// mirroring the whole group carries it along.
std::unique_ptr<GGroup> UnitGroup() {
    auto group = std::make_unique<GGroup>("g");
    group->SetFlags(GOF_UNIT, true);
    return group;
}

// The square 0..10 as four lines in a scrambled order, two of them reversed.
void AddScrambledSquare(GList& list) {
    // This line comes first, so FirstChild() is the side from (10, 10) to (10, 0); tests that read
    // the first child count on that.
    AddLine(list, {10, 10, 0}, {10, 0, 0}); // right side, downwards
    AddLine(list, {0, 0, 0}, {0, 10, 0});   // left side, upwards
    AddLine(list, {0, 10, 0}, {10, 10, 0}); // top, to the right
    AddLine(list, {0, 0, 0}, {10, 0, 0});   // bottom, to the right
}

TEST(GGroupRegion, ScrambledSquareGivesOneCounterClockwiseLoop) {
    auto group = UnitGroup();
    AddScrambledSquare(*group);
    const GeoBer& region = group->GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    const GeoSeg& loop = region.SegmentAt(0);
    EXPECT_TRUE(loop.IsClosed());
    EXPECT_EQ(loop.Orientation(gUnitZ), 1);
    EXPECT_EQ(loop.CountSimplePieces(), 4);
    EXPECT_NEAR(region.AreaProperties().area, 100.0, 1e-6);
    EXPECT_TRUE(group->IsRegionValid());
    EXPECT_TRUE(group->HasClosedRegion());
}

TEST(GGroupRegion, SquareWithAnInnerCircleHasTheCircleAsAClockwiseHole) {
    auto group = UnitGroup();
    // The circle goes in before the square around it, so finding the hole cannot lean on the
    // outline being the first member.
    AddCircle(*group, {5, 5, 0}, 2.0);
    AddScrambledSquare(*group);
    const GeoBer& region = group->GetRegion();
    ASSERT_EQ(region.Count(), 2u);
    int outer = 0;
    int holes = 0;
    for (const GeoSeg& loop : region.segments) {
        const int sense = loop.Orientation(gUnitZ);
        // The loops are told apart by shape and not by index, which leaves their order in the
        // region open.
        if (loop.IsCircle())
            EXPECT_EQ(sense, -1) << "the circle is the hole";
        else
            EXPECT_EQ(sense, 1) << "the square is the outline";
        (sense > 0 ? outer : holes)++;
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
    // Areas are measured on loops flattened at the chord tolerance: a few tenths off for the
    // circle, far less than the 12.6 of a missing hole.
    EXPECT_NEAR(region.AreaProperties().area, 100.0 - M_PI * 4.0, 0.5);
}

TEST(GGroupRegion, OverlappingCirclesAreUnited) {
    auto group = UnitGroup();
    AddCircle(*group, {0, 0, 0}, 2.0);
    AddCircle(*group, {3, 0, 0}, 2.0);
    // The two discs have 25.13 together; less the lens of 1.81 the united outline encloses 23.32.
    const GeoBer& region = group->GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    // Two discs of radius 2 whose centres are 3 apart overlap in a lens of 2 r^2 acos(d / 2r) -
    // (d / 2) sqrt(4 r^2 - d^2).
    const double lens = 8.0 * std::acos(0.75) - 1.5 * std::sqrt(7.0);
    // Measured on flattened loops (a few tenths off); two loops kept apart would count the
    // lens twice (1.8 more).
    EXPECT_NEAR(region.AreaProperties().area, 2.0 * M_PI * 4.0 - lens, 0.5);
}

TEST(GGroupRegion, CirclesJoinedOnlyThroughAMergedNeighbourBecomeOneLoop) {
    // The first and second circles lie apart; the third overlaps both. Only the first circle
    // grown by the third reaches the second, which it passed over before.
    auto group = UnitGroup();
    AddCircle(*group, {0, 0, 0}, 2.0);
    // Centres 6 apart with radii 2 + 2 = 4 leave a gap, so this circle cannot join the first until
    // the one at x = 3 has been merged in.
    AddCircle(*group, {6, 0, 0}, 2.0);
    AddCircle(*group, {3, 0, 0}, 2.0);
    const GeoBer& region = group->GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_EQ(region.SegmentAt(0).Orientation(gUnitZ), 1);
    // Two lenses of neighbours 3 apart (see OverlappingCirclesAreUnited); a second loop would
    // count a disc and a lens more.
    const double lens = 8.0 * std::acos(0.75) - 1.5 * std::sqrt(7.0);
    // Three discs make 37.70; less two lenses of 1.81 each that is 34.07. The outer discs do not
    // touch, so no area is common to all three.
    EXPECT_NEAR(region.AreaProperties().area, 3.0 * M_PI * 4.0 - 2.0 * lens, 0.5);
}

// An Escape pressed earlier, for something else, left the abort flag set; the region is built
// when first asked for, outside any long operation: it is built whole (the square with its hole
// and two overlapping circles united, so chaining and merging both run), and the flag is left
// set for whoever reads it next.
TEST(GGroupRegion, AnEscapeLeftFromBeforeStopsNothingAndStaysSet) {
    const double lens = 8.0 * std::acos(0.75) - 1.5 * std::sqrt(7.0);
    auto group = UnitGroup();
    AddCircle(*group, {5, 5, 0}, 2.0);
    AddScrambledSquare(*group);
    AddCircle(*group, {30, 0, 0}, 2.0);
    AddCircle(*group, {33, 0, 0}, 2.0);
    gAbortRequested.store(1);
    const GeoBer& region = group->GetRegion();
    // This is chaining without uniting: the square, the inner circle and the two overlapping
    // circles stay four loops, where the finished region has three.
    const GeoBer chained = group->RegionFromMembers();
    const bool stillSet = gAbortRequested.load() != 0;
    // Cleared before the first check, since a failing ASSERT returns at once and would leave the
    // flag set for the tests that follow.
    gAbortRequested.store(0);
    EXPECT_TRUE(stillSet);
    EXPECT_TRUE(group->IsRegionValid());
    ASSERT_EQ(region.Count(), 3u);
    EXPECT_NEAR(region.AreaProperties().area, 100.0 - M_PI * 4.0 + 2.0 * M_PI * 4.0 - lens, 0.5);
    EXPECT_EQ(chained.Count(), 4u);
    EXPECT_EQ(group->OpenChainCount(), 0);
}

TEST(GGroupRegion, MembersOfSubListsAreChainedAndHiddenMembersLeftOut) {
    // Two sides in a sub-list, stored against the chain's order; a hidden line that starts at a
    // corner would leave the chain open if it took part.
    auto group = UnitGroup();
    AddLine(*group, {0, 0, 0}, {10, 0, 0});
    // It starts at the corner (10, 10), where two sides already meet; taking part, it would offer
    // the chain a second way on from there.
    GLine* hidden = AddLine(*group, {10, 10, 0}, {20, 20, 0});
    hidden->SetFlags(GOF_ON, false);
    auto* sides = static_cast<GList*>(group->InsertOwnedAfter(std::make_unique<GGroup>("sides")));
    AddLine(*sides, {0, 10, 0}, {10, 10, 0});
    AddLine(*sides, {10, 0, 0}, {10, 10, 0});
    AddLine(*group, {0, 10, 0}, {0, 0, 0});
    const GeoBer raw = group->RegionFromMembers();
    ASSERT_EQ(raw.Count(), 1u);
    EXPECT_TRUE(raw.SegmentAt(0).IsClosed());
    EXPECT_EQ(group->OpenChainCount(), 0);
    const GeoBer& region = group->GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_EQ(region.SegmentAt(0).CountSimplePieces(), 4);
    EXPECT_NEAR(region.AreaProperties().area, 100.0, 1e-6);
}

TEST(GGroupRegion, OpenUReportsOneOpenChain) {
    auto group = UnitGroup();
    AddLine(*group, {0, 10, 0}, {0, 0, 0});
    AddLine(*group, {10, 0, 0}, {10, 10, 0});
    // The bottom side comes last. Until it is found, the two uprights have no end in common and
    // cannot be chained.
    AddLine(*group, {0, 0, 0}, {10, 0, 0});
    const GeoBer raw = group->RegionFromMembers();
    // The raw region keeps a chain that does not close, here three sides of 10 with a length of
    // 30, and OpenChainCount() reports it.
    ASSERT_EQ(raw.Count(), 1u);
    EXPECT_FALSE(raw.SegmentAt(0).IsClosed());
    EXPECT_NEAR(raw.SegmentAt(0).Length(), 30.0, 1e-9);
    EXPECT_EQ(group->OpenChainCount(), 1);
    EXPECT_FALSE(group->HasClosedRegion());
}

TEST(GGroupRegion, GroupWithoutUnitFlagHasAnEmptyValidRegion) {
    GGroup group("g");
    AddScrambledSquare(group);
    // Without the unit flag the build still marks its empty result as valid, so a count of 0 here
    // is a finished answer and not a region waiting to be built.
    group.BuildRegion();
    EXPECT_EQ(group.GetRegion().Count(), 0u);
    EXPECT_TRUE(group.IsRegionValid());
}

TEST(GGroupRegion, MoreMembersThanTheOldWorkingArraysAreChained) {
    // A regular polygon of 16,385 sides, stored in chain order: one loop, not an empty region.
    constexpr int kSides = 16385;
    auto group = UnitGroup();
    const double radius = 1000.0;
    GeoVec3 previous{radius, 0, 0};
    for (int i = 1; i <= kSides; ++i) {
        const double angle = 2.0 * M_PI * i / kSides;
        // The last corner is the first one itself. Computed from a full turn it would miss by a
        // rounding error, as sin(2 * pi) is not exactly 0 in floating point, and the ends would no
        // longer be identical.
        const GeoVec3 next = i == kSides ? GeoVec3{radius, 0, 0}
                                         : GeoVec3{radius * std::cos(angle), radius * std::sin(angle), 0};
        AddLine(*group, previous, next);
        previous = next;
    }
    const GeoBer& region = group->GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_TRUE(region.SegmentAt(0).IsClosed());
    EXPECT_NEAR(region.AreaProperties().area, M_PI * radius * radius, 0.01 * M_PI * radius * radius);
}

TEST(GGroupCache, CloneKeepsTheValidRegionAndChildChangesMakeItStale) {
    auto group = UnitGroup();
    AddScrambledSquare(*group);
    group->BuildRegion();
    auto copy = group->Clone();
    auto* clone = static_cast<GGroup*>(copy.get());
    EXPECT_TRUE(clone->IsRegionValid());
    EXPECT_EQ(clone->CachedRegion().Count(), 1u);

    GObject* extra = AddLine(*group, {20, 0, 0}, {30, 0, 0});
    EXPECT_FALSE(group->IsRegionValid());
    // Each change needs a fresh build before it: on a region already stale the next check would
    // pass whatever the change did.
    group->BuildRegion();
    group->Unlink(extra);
    EXPECT_FALSE(group->IsRegionValid());
    group->BuildRegion();
    static_cast<GSegment*>(group->FirstChild())->SetContour(GeoSeg(0.0, 10.0, GeoGrd({10, 10, 0}, -gUnitY)));
    group->FirstChild()->Move({1, 0, 0});
    // The notice alone is enough to make the region stale; the child itself was not altered here.
    clone->ChildChanged(clone->FirstChild());
    EXPECT_FALSE(clone->IsRegionValid());
}

TEST(GGroupTransform, MirrorKeepsTheWindingOfEveryContour) {
    auto group = UnitGroup();
    AddScrambledSquare(*group);
    AddCircle(*group, {5, 5, 0}, 2.0);
    group->BuildRegion();
    // Mirroring in the y axis turns x into -x and flips the sense of a curve, so contours have to
    // be reversed as well for outlines to stay counter-clockwise and holes clockwise. The square
    // 0..10 lands on -10..0.
    group->Mirror(GeoGrd({0, 0, 0}, gUnitY));
    // No build is asked for after the mirroring, so this looks at the cached region that was
    // mirrored with the members.
    const GeoBer& region = group->CachedRegion();
    ASSERT_EQ(region.Count(), 2u);
    for (const GeoSeg& loop : region.segments)
        EXPECT_EQ(loop.Orientation(gUnitZ), loop.IsCircle() ? -1 : 1);
    EXPECT_NEAR(region.BoundingBox3().xmin, -10.0, 1e-9);
}

TEST(GGroupTransform, FixedGroupDoesNotMove) {
    auto group = UnitGroup();
    AddScrambledSquare(*group);
    group->BuildRegion();
    group->SetFlags(GOF_FIXED, true);
    // The fixed flag turns this move into nothing; the same move takes effect once the flag is
    // cleared.
    group->Move({5, 0, 0});
    EXPECT_NEAR(group->CachedRegion().BoundingBox3().xmin, 0.0, 1e-9);
    group->SetFlags(GOF_FIXED, false);
    group->Move({5, 0, 0});
    EXPECT_NEAR(group->CachedRegion().BoundingBox3().xmin, 5.0, 1e-9);
    // The first child began at x = 10, so 15 shows that the members moved once, by the same 5 as
    // the cached region.
    EXPECT_NEAR(static_cast<GSegment*>(group->FirstChild())->StartPoint().x, 15.0, 1e-9);
}

TEST(GGroupPick, ChildHitBecomesAGroupHitWithMaskBit29) {
    GGroup group("g");
    auto* leaf = static_cast<TestLeaf*>(group.InsertOwnedAfter(std::make_unique<TestLeaf>("leaf")));
    leaf->answersPick = true;
    leaf->SetCachedBox(GBox2FromPoint(gOrigin));
    group.GetBoxIn(GeoAxes{});
    PickHit record;
    record.pickBox.SetSymmetric(1e6);
    record.pickUnit = 2.0;
    // Bit 29, 0x20000000, makes the group claim its child's hit. With bit 0 alone, as in the
    // second pick, the leaf itself is returned.
    record.filterMask = 0x20000001;
    // The group takes the child's hit 0.1 pick units nearer.
    EXPECT_EQ(group.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), &group);
    EXPECT_EQ(record.hitObject, &group);
    // With a pick unit of 2.0 the step nearer is 0.1 * 2.0 = 0.2.
    EXPECT_NEAR(record.hitDistance, 1e8 - 0.2, 1e-3);

    PickHit plain;
    plain.pickBox.SetSymmetric(1e6);
    plain.filterMask = 1;
    EXPECT_EQ(group.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, plain), leaf);
}

TEST(GGroupPick, UnitGroupIsPickedOnItsRegionNearerThanItsMembers) {
    auto group = UnitGroup();
    AddScrambledSquare(*group);
    group->GetBoxIn(GeoAxes{});
    PickHit record;
    record.pickBox.SetSymmetric(1e6);
    record.pickUnit = 1.0;
    record.filterMask = 0x80000000u;
    EXPECT_EQ(group->Pick(GeoGrd({5, 0.3, 0}, gUnitZ), 0.5, record), group.get());
    // The bottom side is 0.3 away and the group takes off 0.2 pick units, twice the step for a hit
    // passed on by a child, so its own outline comes out nearer.
    EXPECT_NEAR(record.hitDistance, 0.3 - 0.2, 1e-9);
    PickHit far;
    far.pickBox.SetSymmetric(1e6);
    far.filterMask = 0x80000000u;
    // The point (5, 5) lies inside the square but 5 from each side, beyond the reach of 0.5: the
    // outline is picked, not the area.
    EXPECT_EQ(group->Pick(GeoGrd({5, 5, 0}, gUnitZ), 0.5, far), nullptr);
}

// ---- Collecting loose geometry -----------------------------------------------------------

TEST(GListCollectGeometry, JoinsTouchingCollinearLinesInAnyOrder) {
    struct Row {
        const char* name;
        std::vector<std::pair<GeoVec3, GeoVec3>> lines;
        double length;
    };
    // In the second row the first two lines leave a gap from 3 to 6 that only the last one fills.
    // In the third, 0..5 and 4..7 share one unit, so the joined line is 7 long and not 5 + 3 = 8.
    const Row rows[] = {
        {"two touching lines", {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {9, 0, 0}}}, 9.0},
        {"three lines, the middle last",
         {{{0, 0, 0}, {3, 0, 0}}, {{6, 0, 0}, {9, 0, 0}}, {{3, 0, 0}, {6, 0, 0}}},
         9.0},
        {"overlapping, one reversed", {{{0, 0, 0}, {5, 0, 0}}, {{7, 0, 0}, {4, 0, 0}}}, 7.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GGroup source("source");
        for (const auto& [p, q] : row.lines)
            AddLine(source, p, q);
        GGroup target("target");
        EXPECT_TRUE(GListCollectGeometry(&target, &source));
        ASSERT_EQ(target.ChildCount(), 1);
        EXPECT_NEAR(static_cast<GSegment*>(target.FirstChild())->GetContour().Length(), row.length, 1e-9);
        // Lines absorbed into another have left the source too, not only the one that ends up in
        // the target.
        EXPECT_EQ(source.ChildCount(), 0);
    }
}

TEST(GListCollectGeometry, DropsDuplicateAndInvalidPointsAndLeavesPathsAlone) {
    GGroup source("source");
    source.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{1, 1, 0}, "a"));
    // This point is 0.00001 from the first, near enough to count as its duplicate.
    source.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{1.00001, 1, 0}, "b"));
    source.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{9e7, 0, 0}, "far"));
    AddLine(source, {0, 5, 0}, {1, 5, 0});
    auto* path = static_cast<TestList*>(
        source.InsertOwnedAfter(std::make_unique<TestList>("path", RoleBits(GObjectRole::Path))));
    AddLine(*path, {0, 9, 0}, {1, 9, 0});
    GGroup target("target");
    EXPECT_TRUE(GListCollectGeometry(&target, &source));
    EXPECT_EQ(target.ChildCount(), 2) << "one point and the line";
    // The dropped points are gone from the source as well, so the path is all that remains there,
    // with its own line untouched.
    EXPECT_EQ(source.ChildCount(), 1) << "the path stays";
    EXPECT_EQ(path->ChildCount(), 1);
    EXPECT_FALSE(GListCollectGeometry(nullptr, &source));
}

TEST(GListContainsCNCSet, FindsASetInAnySubList) {
    TestList list("l");
    // The first sub-list is empty, so the search has to go on to the next one instead of stopping
    // there.
    list.InsertOwnedAfter(std::make_unique<TestList>("empty group", RoleBits(GObjectRole::Group)));
    auto* second = static_cast<TestList*>(list.InsertOwnedAfter(std::make_unique<TestList>("group")));
    EXPECT_FALSE(GListContainsCNCSet(&list));
    second->InsertOwnedAfter(std::make_unique<TestList>("set", RoleBits(GObjectRole::MachiningSet)));
    EXPECT_TRUE(GListContainsCNCSet(&list)) << "the set lies in the second sub-list";
}

} // namespace

namespace {

TEST(GGroupFromCurve, ChildrenArePiecesAndTheRegionIsTheCurve) {
    // A 4 by 2 rectangle run counter-clockwise. Each side is a parameter range from 0 along a unit
    // direction, so the upper limit is its length.
    const std::vector<GeoSeg> sides = {
        GeoSeg(0.0, 4.0, GeoGrd({0, 0, 0}, gUnitX)), GeoSeg(0.0, 2.0, GeoGrd({4, 0, 0}, gUnitY)),
        GeoSeg(0.0, 4.0, GeoGrd({4, 2, 0}, -gUnitX)), GeoSeg(0.0, 2.0, GeoGrd({0, 2, 0}, -gUnitY))};
    GGroup group(GeoSegMakeCompound(sides), "outline");
    EXPECT_EQ(group.ChildCount(), 4);
    EXPECT_NE(dynamic_cast<GLine*>(group.FirstChild()), nullptr);
    // No build is asked for: the constructor itself has set the region from the curve.
    EXPECT_TRUE(group.IsRegionValid());
    EXPECT_TRUE(GeoBerIsSingleClosedCurve(group.CachedRegion()));
    EXPECT_FALSE(group.HasState(GSF_EXPANDED));

    GGroup empty(GeoSeg(), "none");
    EXPECT_EQ(empty.ChildCount(), 0);
    // An empty curve leaves the region not valid, unlike a group without the unit flag, whose
    // empty region is valid once built.
    EXPECT_FALSE(empty.IsRegionValid());
}

TEST(GGroupFilter, GearBitAsksOnlyTheDirectChildren) {
    GGroup group("g");
    auto* inner = static_cast<TestList*>(group.InsertOwnedAfter(std::make_unique<TestList>("inner")));
    inner->InsertOwnedAfter(std::make_unique<TestLeaf>("deep gear", RoleBits(GObjectRole::Gear)));
    EXPECT_FALSE(group.MatchesFilter(0x800000u)) << "a gear two levels down does not count";
    group.InsertOwnedAfter(std::make_unique<TestLeaf>("gear", RoleBits(GObjectRole::Gear)));
    EXPECT_TRUE(group.MatchesFilter(0x800000u));
}

} // namespace

namespace {

TEST(GGroupDraw, BoldUnitGroupOutlinesItsRegionWithHolesLightened) {
    auto group = UnitGroup();
    AddScrambledSquare(*group);
    AddCircle(*group, {5, 5, 0}, 2.0);
    GPen pen;
    pen.SetColourStyle(GColour(30, 60, 90, 0xFF), 1, 1);
    group->SetPen(pen);
    group->SetDrawMode(GDrawMode::DRAW_BOLD);
    group->BuildRegion();
    RecordingDevice device;
    group->Draw(device);
    const GPen outline = group->GetEffectivePen();
    GColour lightened = outline.colour;
    lightened.Lighten();
    // If lightening left the colour as it was, a single drawn loop would satisfy both checks
    // below.
    ASSERT_NE(lightened, outline.colour);
    bool outerDrawn = false;
    bool holeDrawn = false;
    for (const DrawnLine& line : device.Lines()) {
        outerDrawn = outerDrawn || line.pen.colour == outline.colour;
        holeDrawn = holeDrawn || line.pen.colour == lightened;
    }
    EXPECT_TRUE(outerDrawn);
    EXPECT_TRUE(holeDrawn) << "the hole is drawn in the lightened pen";
    EXPECT_EQ(group->DrawMode(), GDrawMode::DRAW_BOLD) << "the draw mode is restored";
}

} // namespace
