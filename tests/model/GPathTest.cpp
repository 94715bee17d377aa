// Paths and loops built from kernel curves: chaining and flipping of pieces, loop orientation,
// curves replaced by lines and arcs, reversal, and breaking up.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPath.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

void ExpectNear(const GeoVec3& actual, const GeoVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

std::vector<GObject*> Children(const GList& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// The square (0,0)-(10,10) as four lines running clockwise.
std::vector<GeoSeg> ClockwiseSquare() {
    return {GeoSegMakeLine(P(0, 0), P(0, 10)), GeoSegMakeLine(P(0, 10), P(10, 10)),
            GeoSegMakeLine(P(10, 10), P(10, 0)), GeoSegMakeLine(P(10, 0), P(0, 0))};
}

} // namespace

TEST(GPathBuild, ChainWithBackwardPieceRunsOneWay) {
    const GeoVec3 a = P(0, 0), b = P(10, 0), c = P(10, 10), d = P(0, 10);
    const std::vector<GeoSeg> chain{GeoSegMakeLine(a, b), GeoSegMakeLine(c, b), GeoSegMakeLine(c, d)};
    GPath path(chain, "p");
    const std::vector<GObject*> children = Children(path);
    ASSERT_EQ(children.size(), 3u);
    const GeoVec3 expected[][2] = {{a, b}, {b, c}, {c, d}};
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(dynamic_cast<GLine*>(children[i]), nullptr);
        ExpectNear(children[i]->GetContour().StartPoint(), expected[i][0]);
        ExpectNear(children[i]->GetContour().EndPoint(), expected[i][1]);
    }
    EXPECT_EQ(path.ElementCount(), 3);
    ExpectNear(path.GetContour().StartPoint(), a);
    ExpectNear(path.GetContour().EndPoint(), d);
}

TEST(GPathBuild, FirstPieceRunningTheWrongWayIsFlipped) {
    // The first line ends where it should start: its start touches the second piece.
    const std::vector<GeoSeg> chain{GeoSegMakeLine(P(5, 0), P(0, 0)), GeoSegMakeLine(P(5, 0), P(5, 5))};
    GPath path(chain, "p");
    ASSERT_EQ(path.ChildCount(), 2);
    ExpectNear(path.FirstChild()->GetContour().StartPoint(), P(0, 0));
    ExpectNear(path.FirstChild()->GetContour().EndPoint(), P(5, 0));
}

TEST(GPathBuild, LoopTurnsClockwiseSquareButPathKeepsIt) {
    const std::vector<GeoSeg> square = ClockwiseSquare();
    GLoop loop(square, "loop");
    GPath path(square, "path");
    EXPECT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    EXPECT_EQ(GeoSegWinding(path.GetContour(), gUnitZ), -1);
    EXPECT_FALSE(loop.IsInner());
    // The children of the loop follow its new direction end to end.
    const std::vector<GObject*> children = Children(loop);
    ASSERT_EQ(children.size(), 4u);
    for (size_t i = 1; i < children.size(); ++i)
        ExpectNear(children[i]->GetContour().StartPoint(), children[i - 1]->GetContour().EndPoint());
}

TEST(GPathBuild, BezierBecomesLinesAndArcsAndHelixNothing) {
    const GeoSeg bezier = GeoSegMakeCubicBezier(P(0, 0), P(10, 20), P(30, -20), P(40, 0));
    GPath path(bezier, "bezier");
    ASSERT_GT(path.ChildCount(), 0);
    for (GObject* child : Children(path))
        EXPECT_TRUE(dynamic_cast<GLine*>(child) || dynamic_cast<GArc*>(child));
    ExpectNear(path.GetContour().StartPoint(), P(0, 0));
    ExpectNear(path.GetContour().EndPoint(), P(40, 0));
    // Every piece stays within the arc-fit tolerance of the curve.
    for (GObject* child : Children(path))
        EXPECT_LT(bezier.DistanceTo(child->GetContour().MidPoint()), 0.2);

    const GeoSeg helix = GeoSegMakeHelix(P(0, 0), gUnitZ, P(5, 0), 2.0, 6.0);
    GPath helixPath(helix, "helix");
    EXPECT_EQ(helixPath.ChildCount(), 0);
}

TEST(GPathBuild, SetContourOfFivePiecesMakesFiveNamedChildren) {
    std::vector<GeoSeg> pieces;
    for (int i = 0; i < 5; ++i)
        pieces.push_back(GeoSegMakeLine(P(i * 10.0, (i % 2) * 5.0), P((i + 1) * 10.0, ((i + 1) % 2) * 5.0)));
    GPath path("p");
    path.SetContour(GeoSegMakeCompound(pieces));
    ASSERT_EQ(path.ChildCount(), 5);
    for (GObject* child : Children(path))
        EXPECT_FALSE(child->Name().empty());
    EXPECT_NEAR(path.GetContour().Length(), GeoSegMakeCompound(pieces).Length(), 1e-9);
}

TEST(GPathBuild, LongChainsAreBuiltWhole) {
    // More pieces than the old fixed chain buffers held: nothing may be cut.
    std::vector<GeoSeg> chain;
    const int count = 1100;
    for (int i = 0; i < count; ++i)
        chain.push_back(GeoSegMakeLine(P(i, (i % 2) * 1.0), P(i + 1, ((i + 1) % 2) * 1.0)));
    GPath path(chain, "long");
    EXPECT_EQ(path.ChildCount(), count);
    ExpectNear(path.GetContour().EndPoint(), P(count, (count % 2) * 1.0));
}

TEST(GPathEdit, ReverseRunsChildrenAndRegionBackwards) {
    const std::vector<GeoSeg> chain{GeoSegMakeLine(P(0, 0), P(10, 0)),
                                    GeoSegMakeArcXY(10, 5, 5, -1.5707963267948966, 1.5707963267948966)};
    GPath path(chain, "p");
    ASSERT_EQ(path.ChildCount(), 2);
    const GeoVec3 start = path.GetContour().StartPoint();
    const GeoVec3 end = path.GetContour().EndPoint();
    path.ReverseDirection();
    ExpectNear(path.GetContour().StartPoint(), end);
    ExpectNear(path.GetContour().EndPoint(), start);
    ExpectNear(path.FirstChild()->GetContour().StartPoint(), end);
    ExpectNear(path.LastChild()->GetContour().EndPoint(), start);
}

TEST(GPathEdit, BreakUpMovesChildrenIntoOneGroup) {
    GPath empty("empty");
    EXPECT_FALSE(empty.BreakUp());
    EXPECT_EQ(empty.ChildCount(), 0);

    GPath path(ClockwiseSquare(), "square");
    ASSERT_TRUE(path.BreakUp());
    ASSERT_EQ(path.ChildCount(), 1);
    auto* group = dynamic_cast<GGroup*>(path.FirstChild());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ChildCount(), 4);
    EXPECT_TRUE(group->HasFlag(GOF_RIGID));
    EXPECT_EQ(group->Name(), "square");
}

TEST(GPathEdit, FindSegmentAtFindsTheChildUnderThePoint) {
    GPath path(ClockwiseSquare(), "square");
    GObject* found = path.FindSegmentAt(P(10, 4));
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(found->GetContour().DistanceTo(P(10, 4)), 0.0, 1e-9);
    EXPECT_EQ(path.FindSegmentAt(P(5, 5)), nullptr);
}

TEST(GLoopEdit, MirrorKeepsTheWinding) {
    GLoop loop(ClockwiseSquare(), "loop");
    ASSERT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    loop.Mirror(GeoGrd(P(0, 0), gUnitY));
    EXPECT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    loop.BuildRegion();
    EXPECT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    // Mirrored about the Y axis: the square now lies left of it.
    EXPECT_LE(loop.GetContour().StartPoint().x, 1e-9);
    EXPECT_LE(loop.GetContour().MidPoint().x, 1e-9);
}
