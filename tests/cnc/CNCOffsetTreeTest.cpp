// The offset chains of contour-parallel clearing: which loops form a chain, where each loop
// starts, where chains split, and the order in which they are cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cnc/CNCOffsetTree.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

GeoSeg Square(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
    GeoSeg outline = GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0});
    outline.MakeCounterClockwise();
    if (!counterClockwise)
        outline.Reverse();
    return outline;
}

std::vector<const GeoSeg*> Loops(const GCNCOffsetSeq& sequence) {
    std::vector<const GeoSeg*> loops;
    for (const CNCOffsetLoopNode* node = sequence.FirstLoop(); node; node = node->next.get())
        loops.push_back(&node->loop);
    return loops;
}

// Each loop of each sequence lies in the region, starts within the step of where the loop
// before it started, and each loop lies on the material side of the next (chains run from the
// middle outward to walls and islands).
void ExpectChainsWithin(const CNCOffsetSeqList& sequences, const GeoBer& region, double step) {
    for (size_t k = 0; k < sequences.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "sequence " << k);
        const std::vector<const GeoSeg*> loops = Loops(*sequences[k]);
        ASSERT_FALSE(loops.empty());
        EXPECT_TRUE(GeoVec3Equal(loops.front()->StartPoint(), sequences[k]->startPoint));
        for (size_t i = 0; i < loops.size(); ++i) {
            EXPECT_TRUE(region.ContainsSegment(*loops[i])) << "loop " << i;
            if (i == 0)
                continue;
            EXPECT_LE(GeoVec3Distance(loops[i - 1]->StartPoint(), loops[i]->StartPoint()), step + 1e-6)
                << "loop " << i;
            EXPECT_TRUE(GeoBer(*loops[i]).ContainsSegment(*loops[i - 1])) << "loop " << i;
        }
    }
}

// The loops run along the same closed curve, whatever their start points.
bool SameLoop(const GeoSeg& a, const GeoSeg& b) {
    const GeoBer along(b);
    return std::fabs(a.Length() - b.Length()) < 1e-9 && GeoBerDistanceXY(along, a.StartPoint()) < 1e-9 &&
           GeoBerDistanceXY(along, a.MidPoint()) < 1e-9 && a.Orientation(gUnitZ) == b.Orientation(gUnitZ);
}

} // namespace

TEST(OffsetChains, RectangleIsOneChainEndingOnItsWall) {
    const GeoBer region(Square(3, 3, 37, 17));
    const CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(region, 2.5, {0, 0, 0});
    ASSERT_EQ(sequences.size(), 1u);
    ExpectChainsWithin(sequences, region, 2.5);
    const std::vector<const GeoSeg*> loops = Loops(*sequences.front());
    // Insets 5, 2.5 and the wall itself: nothing of the 14 wide strip is left beyond 7.
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_TRUE(SameLoop(*loops.back(), region.segments.front()));
    // Each offset is the step less the tolerance, so that loops meeting at the step still merge.
    const double inset = 2.0 * (2.5 - gTolerance);
    EXPECT_NEAR(loops.front()->Length(), 2.0 * (34.0 - 2.0 * inset + 14.0 - 2.0 * inset), 1e-9);
}

TEST(OffsetChains, IslandChainIsCutAfterTheWallChain) {
    GeoBer region(Square(3, 3, 37, 17));
    region.segments.push_back(Square(12, 4, 28, 16, false));
    const CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(region, 2.5, {0, 0, 0});
    ASSERT_FALSE(sequences.empty());
    ExpectChainsWithin(sequences, region, 2.5);
    EXPECT_EQ(sequences.front()->orientation, 1);
    // The island's chain ends on the island's own loop, and comes last.
    const std::vector<const GeoSeg*> last = Loops(*sequences.back());
    EXPECT_EQ(sequences.back()->orientation, -1);
    EXPECT_TRUE(SameLoop(*last.back(), region.segments[1]));
}

TEST(OffsetChains, LobesOfASplitRegionFormChainsOfTheirOwn) {
    // Two 20 x 20 squares joined by a neck 4 wide: the second offset splits into two lobes.
    const std::vector<GeoVec3> corners{{0, 0, 0},   {20, 0, 0},  {20, 8, 0},  {30, 8, 0},  {30, 0, 0},
                                       {50, 0, 0},  {50, 20, 0}, {30, 20, 0}, {30, 12, 0}, {20, 12, 0},
                                       {20, 20, 0}, {0, 20, 0},  {0, 0, 0}};
    GeoSeg outline = GeoSegMakePolyline(corners);
    outline.MakeCounterClockwise();
    const GeoBer region(outline);
    const CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(region, 2.5, {0, 0, 0});
    ASSERT_GE(sequences.size(), 2u);
    ExpectChainsWithin(sequences, region, 2.5);
    // Both lobes are cleared to their middle.
    for (const GeoVec3 middle : {GeoVec3{10, 10, 0}, GeoVec3{40, 10, 0}}) {
        double nearest = 1e9;
        for (const auto& sequence : sequences)
            for (const GeoSeg* loop : Loops(*sequence))
                nearest = std::min(nearest, loop->DistanceXY(middle));
        EXPECT_LE(nearest, 2.5 + 1e-3) << middle.x;
    }
    // The whole region's wall is the last loop cut.
    EXPECT_TRUE(SameLoop(*Loops(*sequences.back()).back(), outline));
}

TEST(OffsetChains, StepsThatCannotAdvanceOffsetNothing) {
    const GeoBer region(Square(0, 0, 40, 20));
    for (double step : {0.0, -1.0, -2.5, CNCUndefined, 0.5 * gTolerance}) {
        SCOPED_TRACE(step);
        const CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(region, step, {0, 0, 0});
        ASSERT_EQ(sequences.size(), 1u);
        const std::vector<const GeoSeg*> loops = Loops(*sequences.front());
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_TRUE(loops.front()->Equals(region.segments.front()));
    }
}

TEST(OffsetChains, LinkLongerThanTheGapSplitsTheChain) {
    GCNCOffsetSeq sequence;
    sequence.AddLoop(Square(0, 0, 30, 30), 0);
    sequence.AddLoop(Square(5, 5, 25, 25), 1);
    sequence.AddLoop(Square(6, 6, 24, 24), 2);
    sequence.AddLoop(Square(14, 14, 16, 16), 3);
    sequence.SetStartPoints();
    // Chain: 2 x 2, 18 x 18, 20 x 20, 30 x 30; each loop starts nearest the one before.
    const std::vector<const GeoSeg*> loops = Loops(sequence);
    ASSERT_EQ(loops.size(), 4u);
    for (size_t i = 1; i < loops.size(); ++i)
        EXPECT_NEAR(GeoVec3Distance(loops[i]->StartPoint(), loops[i - 1]->StartPoint()),
                    loops[i]->DistanceTo(loops[i - 1]->StartPoint()), 1e-9);
    std::unique_ptr<GCNCOffsetSeq> rest = sequence.SplitAtGap(2.0);
    ASSERT_TRUE(rest);
    // The inner loop alone stays, ending where it started; the rest starts at the 18 x 18 loop.
    ASSERT_EQ(Loops(sequence).size(), 1u);
    EXPECT_TRUE(GeoVec3Equal(sequence.endPoint, loops[0]->StartPoint()));
    EXPECT_TRUE(sequence.segment.Equals(*loops[0]));
    EXPECT_TRUE(GeoVec3Equal(rest->startPoint, loops[1]->StartPoint()));
    EXPECT_EQ(Loops(*rest).size(), 3u);
    std::unique_ptr<GCNCOffsetSeq> outer = rest->SplitAtGap(2.0);
    ASSERT_TRUE(outer);
    EXPECT_EQ(Loops(*rest).size(), 2u);
    EXPECT_EQ(Loops(*outer).size(), 1u);
    EXPECT_FALSE(outer->SplitAtGap(2.0));
}

TEST(OffsetChains, ReversingTurnsEveryLoopAndKeepsTheirOrder) {
    GCNCOffsetSeq sequence;
    sequence.AddLoop(Square(0, 0, 30, 30), 0);
    sequence.AddLoop(Square(2, 2, 28, 28), 1);
    sequence.SetStartPoints();
    const GeoVec3 tangent = sequence.startTangent;
    const std::vector<GeoSeg> before{*Loops(sequence)[0], *Loops(sequence)[1]};
    sequence.Reverse();
    const std::vector<const GeoSeg*> after = Loops(sequence);
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i]->Orientation(gUnitZ), -before[i].Orientation(gUnitZ));
        EXPECT_TRUE(GeoVec3Equal(after[i]->StartPoint(), before[i].StartPoint()));
    }
    EXPECT_TRUE(GeoVec3Equal(sequence.startTangent, tangent * -1.0));
}

TEST(OffsetChains, AbortLeavesTheChainsBuiltSoFar) {
    // An abort before the first offset: the region's own loops are still cut, in order.
    GeoBer region(Square(3, 3, 37, 17));
    region.segments.push_back(Square(12, 4, 28, 16, false));
    gAbortRequested.store(1);
    const CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(region, 2.5, {0, 0, 0});
    gAbortRequested.store(0);
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_TRUE(SameLoop(*Loops(*sequences[0]).front(), region.segments[0]));
    EXPECT_TRUE(SameLoop(*Loops(*sequences[1]).front(), region.segments[1]));
    EXPECT_EQ(Loops(*sequences[0]).size(), 1u);
    EXPECT_EQ(Loops(*sequences[1]).size(), 1u);
}

namespace {

// Every nested sequence starts inside the one holding it, and no sequence starts inside one of
// its siblings (it would have been moved into it), at every level.
void ExpectNestedConsistently(const CNCOffsetSeqList& list, size_t& total) {
    for (size_t a = 0; a < list.size(); ++a) {
        ++total;
        for (size_t b = 0; b < list.size(); ++b) {
            if (a != b) {
                EXPECT_FALSE(CNCSequenceStartsInside(*list[a], *list[b])) << a << " inside sibling " << b;
            }
        }
        for (const auto& child : list[a]->nested)
            EXPECT_TRUE(CNCSequenceStartsInside(*child, *list[a]));
        ExpectNestedConsistently(list[a]->nested, total);
    }
}

} // namespace

TEST(OffsetChains, NestingOfManySequencesPutsEachInsideTheOneHoldingIt) {
    // A wall, a 6 x 6 grid of clockwise islands with pockets between them, and a pocket inside
    // each island of the first row: more sequences than are compared pair by pair.
    struct Layout {
        const char* name;
        size_t wallIndex; // where the wall stands in the list
    };
    for (const Layout& layout :
         {Layout{"wall first", 0}, Layout{"wall in the middle", 40}, Layout{"wall last", 78}}) {
        SCOPED_TRACE(layout.name);
        std::vector<GeoSeg> loops;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                const double x = 5.0 + 15.0 * i;
                const double y = 5.0 + 15.0 * j;
                loops.push_back(Square(x, y, x + 8, y + 8, false));
                loops.push_back(Square(x + 10, y + 10, x + 13, y + 13));
                if (j == 0)
                    loops.push_back(Square(x + 2, y + 2, x + 6, y + 6));
            }
        loops.insert(loops.begin() + static_cast<std::ptrdiff_t>(layout.wallIndex), Square(0, 0, 100, 100));
        CNCOffsetSeqList sequences;
        for (const GeoSeg& loop : loops)
            CNCNewOffsetSequence(sequences, loop, 0).SetStartPoints();
        CNCNestOffsetSequences(sequences);
        // The wall holds everything else, directly or through an island.
        ASSERT_EQ(sequences.size(), 1u);
        EXPECT_TRUE(sequences.front()->segment.Equals(Square(0, 0, 100, 100)));
        size_t total = 0;
        ExpectNestedConsistently(sequences, total);
        EXPECT_EQ(total, loops.size());
        size_t islandsHoldingAPocket = 0;
        for (const auto& child : sequences.front()->nested)
            if (child->orientation < 0 && !child->nested.empty())
                ++islandsHoldingAPocket;
        EXPECT_EQ(islandsHoldingAPocket, 6u);
    }
}

TEST(OffsetChains, OrderingTakesTheNearestStartOfThoseLeftTheFirstOfEquals) {
    // Small loops scattered over a plate, some starting at the same point, one far away; each
    // ends at its own start. Short and long lists are ordered alike.
    for (const int count : {12, 90}) {
        SCOPED_TRACE(count);
        CNCOffsetSeqList sequences;
        for (int k = 0; k < count; ++k) {
            const double x = std::fmod(37.0 * k, 101.0);
            const double y = std::fmod(53.0 * k, 67.0);
            const double shift = k % 9 == 0 ? 0.0 : 0.5 * (k % 4); // repeated starts at k = 0, 9, 18 ...
            CNCNewOffsetSequence(sequences, Square(x + shift, y, x + shift + 1, y + 1), 0).SetStartPoints();
        }
        CNCNewOffsetSequence(sequences, Square(5e8, 0, 5e8 + 1, 1), 0).SetStartPoints();
        // The sequences with their starts: the one dropped is gone after the ordering.
        std::vector<std::pair<const GCNCOffsetSeq*, GeoVec3>> left;
        for (const auto& sequence : sequences)
            left.emplace_back(sequence.get(), sequence->startPoint);
        GeoVec3 position{50, 30, 0};
        const GeoVec3 from = position;
        CNCOrderByNearestStart(sequences, position);
        // The one 5e8 away is never nearer than 1e8 and is dropped.
        ASSERT_EQ(sequences.size(), static_cast<size_t>(count));
        GeoVec3 at = from;
        for (const auto& taken : sequences) {
            const auto nearest =
                std::min_element(left.begin(), left.end(), [&](const auto& a, const auto& b) {
                    return GeoVec3Distance(a.second, at) < GeoVec3Distance(b.second, at);
                });
            EXPECT_EQ(taken.get(), nearest->first);
            left.erase(std::find_if(left.begin(), left.end(),
                                    [&](const auto& a) { return a.first == taken.get(); }));
            at = taken->endPoint;
        }
        EXPECT_TRUE(GeoVec3Equal(position, at));
    }
}
