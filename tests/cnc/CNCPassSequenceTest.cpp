// Pass chains: the start and end of a sequence, its path up to a length, the tangent turns at
// the area boundary, and long chains freed without recursion.
#include <gtest/gtest.h>

#include "cnc/CNCPassSequence.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Checks how a pass chain is built, measured, joined and copied. A node made here holds a link
// piece followed by a pass piece and is handed over to Append; GeoSeg() as the link stands for no
// connecting move. The tests read the result from the sequence's start and end points, from the
// path taken up to a length, or from the nodes after JoinPassesWithArcs has changed them in place.
// Two short tests at the end cover the contour of a single line and the contour point record.
std::unique_ptr<CNCPassNode> Node(const GeoSeg& link, const GeoSeg& pass) {
    auto node = std::make_unique<CNCPassNode>();
    node->link = link;
    node->pass = pass;
    return node;
}

} // namespace

TEST(GCNCAxisSeq, StartsAtTheFirstValidPieceAndEndsAtTheLastPass) {
    GCNCAxisSeq sequence;
    sequence.Append(Node(GeoSeg(), GeoSegMakeLine({1, 2, 0}, {5, 2, 0})));
    EXPECT_VEC_NEAR(sequence.startPoint, GeoVec3(1, 2, 0), 1e-12)
        << "an empty first link: the pass starts it";
    // Appending moves only the end: this link begins at (5, 2), yet the start point must stay at
    // (1, 2).
    sequence.Append(Node(GeoSegMakeLine({5, 2, 0}, {5, 4, 0}), GeoSegMakeLine({5, 4, 0}, {1, 4, 0})));
    EXPECT_VEC_NEAR(sequence.startPoint, GeoVec3(1, 2, 0), 1e-12);
    EXPECT_VEC_NEAR(sequence.endPoint, GeoVec3(1, 4, 0), 1e-12);

    GCNCAxisSeq linked;
    // With a valid first link the sequence starts at the link's (0, 0), not at the pass's (1, 2).
    linked.Append(Node(GeoSegMakeLine({0, 0, 0}, {1, 2, 0}), GeoSegMakeLine({1, 2, 0}, {5, 2, 0})));
    EXPECT_VEC_NEAR(linked.startPoint, GeoVec3(0, 0, 0), 1e-12);
}

TEST(GCNCAxisSeq, PathUpToLengthStopsAfterThePieceThatPassesIt) {
    GCNCAxisSeq sequence;
    // The four pieces measure 3, 10, 2 and 10 in path order, so the running length goes 3, 13, 15,
    // 25.
    sequence.Append(Node(GeoSegMakeLine({0, 0, 0}, {0, 3, 0}), GeoSegMakeLine({0, 3, 0}, {10, 3, 0})));
    sequence.Append(Node(GeoSegMakeLine({10, 3, 0}, {10, 5, 0}), GeoSegMakeLine({10, 5, 0}, {0, 5, 0})));
    struct Case {
        const char* why;
        double length;
        double expectedLength;
        GeoVec3 end;
    };
    // Pieces are returned whole, and adding ends once the running length is greater than the
    // limit. For 5.0 the link gives 3 and the pass 13, which ends it. For 13.0 the sum of 13 is
    // not yet greater, so the next link of 2 joins too and the path is 15 long.
    const Case cases[] = {
        {"shorter than the first link: the link alone", 1.0, 3.0, {0, 3, 0}},
        {"inside the first pass: link and pass", 5.0, 13.0, {10, 3, 0}},
        {"exactly at the end of the first pass: not yet exceeded", 13.0, 15.0, {10, 5, 0}},
        {"beyond the total: every piece", 100.0, 25.0, {0, 5, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const GeoSeg path = sequence.PathUpToLength(row.length);
        ASSERT_TRUE(path.IsValid());
        EXPECT_NEAR(path.Length(), row.expectedLength, 1e-9);
        EXPECT_VEC_NEAR(path.EndPoint(), row.end, 1e-9);
    }
}

TEST(GCNCAxisSeq, TurnsAtTheBoundaryBecomeTangentHalfCircles) {
    // The right edge is slanted, so the passes meet it at different x: the first ends at 98, the
    // second starts at 99.5. A half circle tangent to both passes needs its two ends at the same
    // x.
    const GeoVec3 corners[] = {{0, 0, 0}, {98, 0, 0}, {99.5, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    const GeoBer area(GeoSegMakePolyline(corners));
    GCNCAxisSeq sequence;
    sequence.Append(Node(GeoSeg(), GeoSegMakeLine({0, 0, 0}, {98, 0, 0})));
    sequence.Append(Node(GeoSegMakeLine({98, 0, 0}, {99.5, 4, 0}), GeoSegMakeLine({99.5, 4, 0}, {0, 4, 0})));
    // The first pass is lengthened from x 98 to 99.5 and the slanted link is replaced by the arc.
    // The passes lie 4 apart, which gives radius 2, centre (99.5, 2) and length 2 pi; the middle
    // of the arc lies at x 101.5.
    sequence.JoinPassesWithArcs(area);

    const CNCPassNode& first = *sequence.Head();
    const CNCPassNode& second = *first.next;
    EXPECT_VEC_NEAR(first.pass.EndPoint(), GeoVec3(99.5, 0, 0), 1e-9);
    EXPECT_VEC_NEAR(second.pass.StartPoint(), GeoVec3(99.5, 4, 0), 1e-9);
    ASSERT_TRUE(second.link.IsCircle());
    EXPECT_VEC_NEAR(second.link.Center(), GeoVec3(99.5, 2, 0), 1e-9);
    EXPECT_NEAR(second.link.Radius(), 2.0, 1e-9);
    EXPECT_NEAR(second.link.Length(), M_PI * 2.0, 1e-9);
    EXPECT_VEC_NEAR(second.link.StartPoint(), GeoVec3(99.5, 0, 0), 1e-9);
    EXPECT_VEC_NEAR(second.link.EndPoint(), GeoVec3(99.5, 4, 0), 1e-9);
    // The arc bulges outward, continuing the first pass.
    EXPECT_GT(second.link.MidPoint().x, 100.0);
}

TEST(GCNCAxisSeq, PairsOffTheBoundaryStayAsTheyAre) {
    const GeoBer area(GeoSegMakeRectangle({0, 0, 0}, {100, 10, 0}));
    GCNCAxisSeq sequence;
    // The turn runs at x 90, 10 short of the right edge, so the link must stay a line and the
    // first pass must keep its end.
    sequence.Append(Node(GeoSeg(), GeoSegMakeLine({0, 2, 0}, {90, 2, 0})));
    sequence.Append(Node(GeoSegMakeLine({90, 2, 0}, {90, 4, 0}), GeoSegMakeLine({90, 4, 0}, {0, 4, 0})));
    sequence.JoinPassesWithArcs(area);
    const CNCPassNode& second = *sequence.Head()->next;
    EXPECT_TRUE(second.link.IsLine());
    EXPECT_VEC_NEAR(sequence.Head()->pass.EndPoint(), GeoVec3(90, 2, 0), 1e-12);
}

TEST(GCNCAxisSeq, LongChainIsCopiedAndFreed) {
    auto sequence = std::make_unique<GCNCAxisSeq>();
    // Destroying this many nodes through each other's next pointer would nest 200000 calls. The
    // last index, 199999, is the y expected of the copy's end point.
    for (int i = 0; i < 200000; ++i)
        sequence->Append(Node(GeoSeg(), GeoSegMakeLine({0, double(i), 0}, {1, double(i), 0})));
    // Cloned before the source is freed and read afterwards, so the copy needs nodes of its own.
    // It is freed in turn when the test ends.
    const std::unique_ptr<GObject> copy = sequence->Clone();
    sequence.reset(); // must not overflow the stack through node destructors
    auto* copied = GObjectAs<GCNCAxisSeq>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_VEC_NEAR(copied->endPoint, GeoVec3(1, 199999, 0), 1e-12);
}

TEST(GeoSegOfObjectContour, LineIsItsOwnContour) {
    // Sides of 4 and 3 give the expected length of 5.
    const GLine line({0, 0, 0}, {4, 3, 0}, "l");
    const GeoSeg contour = GeoSegOfObjectContour(line);
    EXPECT_TRUE(contour.IsLine());
    EXPECT_NEAR(contour.Length(), 5.0, 1e-12);
}

TEST(CNCContourPoint, EmptyRecordAndCopiesOwnTheirPiece) {
    const CNCContourPoint empty;
    EXPECT_EQ(empty.object, nullptr);
    EXPECT_FALSE(empty.piece.IsValid());
    EXPECT_FALSE(GeoVec3IsValid(empty.point));
    CNCContourPoint copy;
    {
        const CNCContourPoint source(nullptr, GeoSegMakeLine({0, 0, 0}, {2, 0, 0}), {1, 0, 0}, gUnitX);
        copy.Assign(source);
    }
    EXPECT_NEAR(copy.piece.Length(), 2.0, 1e-12); // the copy outlives its source
}
