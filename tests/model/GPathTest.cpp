// Paths and loops built from kernel curves: chaining and flipping of pieces, loop orientation,
// curves replaced by lines and arcs, reversal, and breaking up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GStoreDevice.h"
#include "tests/model/RecordingDevice.h"

namespace {

// Test points lie in z = 0, so a winding taken about gUnitZ has a plain sign: 1 for
// counter-clockwise, -1 for clockwise.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// The tolerance is absolute and applies to each coordinate by itself, which leaves room for
// rounding in points that come from arcs and rotations.
void ExpectNear(const GeoVec3& actual, const GeoVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Takes the direct children in sibling order and does not descend into groups. The pointers are
// borrowed from the list, so they must not outlive it.
std::vector<GObject*> Children(const GList& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// The square (0,0)-(10,10) as four lines running clockwise.
std::vector<GeoSeg> ClockwiseSquare() {
    // Each line starts where the one before it ends, and the last returns to (0,0). The signed
    // area is -100, hence the winding of -1 before a loop turns it.
    return {GeoSegMakeLine(P(0, 0), P(0, 10)), GeoSegMakeLine(P(0, 10), P(10, 10)),
            GeoSegMakeLine(P(10, 10), P(10, 0)), GeoSegMakeLine(P(10, 0), P(0, 0))};
}

} // namespace

TEST(GPathBuild, ChainWithBackwardPieceRunsOneWay) {
    const GeoVec3 a = P(0, 0), b = P(10, 0), c = P(10, 10), d = P(0, 10);
    // The middle line is given as c to b, so its end, not its start, touches the first line at b.
    // It has to be flipped to b to c, while its neighbours stay as they are.
    const std::vector<GeoSeg> chain{GeoSegMakeLine(a, b), GeoSegMakeLine(c, b), GeoSegMakeLine(c, d)};
    GPath path(chain, "p");
    const std::vector<GObject*> children = Children(path);
    // The count must stop the test on failure, because the loop below indexes the three rows of
    // expected by child number.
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
    // No earlier piece fixes the direction of the first one, so the second must decide it: they
    // share (5,0), and the first therefore has to end there.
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
    // Without this check an empty path would pass both loops below without testing anything.
    ASSERT_GT(path.ChildCount(), 0);
    for (GObject* child : Children(path))
        EXPECT_TRUE(dynamic_cast<GLine*>(child) || dynamic_cast<GArc*>(child));
    // The ends must match the curve to 1e-9. The looser 0.2 below is only for points inside the
    // fitted pieces.
    ExpectNear(path.GetContour().StartPoint(), P(0, 0));
    ExpectNear(path.GetContour().EndPoint(), P(40, 0));
    // Every piece stays within the arc-fit tolerance of the curve.
    for (GObject* child : Children(path))
        EXPECT_LT(bezier.DistanceTo(child->GetContour().MidPoint()), 0.2);

    // A helix is not replaced by lines or arcs: the path is still constructed, but has no
    // children.
    const GeoSeg helix = GeoSegMakeHelix(P(0, 0), gUnitZ, P(5, 0), 2.0, 6.0);
    GPath helixPath(helix, "helix");
    EXPECT_EQ(helixPath.ChildCount(), 0);
}

TEST(GPathBuild, SetContourOfFivePiecesMakesFiveNamedChildren) {
    std::vector<GeoSeg> pieces;
    // The pieces zigzag between y = 0 and y = 5, for example (0,0)-(10,5) and then (10,5)-(20,0).
    // No two neighbours lie on one straight line, so each corner is a real one.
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
    // A cut chain would end early. With 1100 pieces the last end is (1100, 0), since 1100 is even.
    ExpectNear(path.GetContour().EndPoint(), P(count, (count % 2) * 1.0));
}

TEST(GPathEdit, ReverseRunsChildrenAndRegionBackwards) {
    // The arc about (10,5) with radius 5 runs from -90 to 90 degrees, so it starts at (10,0),
    // where the line ends, and finishes at (10,10).
    const std::vector<GeoSeg> chain{GeoSegMakeLine(P(0, 0), P(10, 0)),
                                    GeoSegMakeArcXY(10, 5, 5, -1.5707963267948966, 1.5707963267948966)};
    GPath path(chain, "p");
    ASSERT_EQ(path.ChildCount(), 2);
    // Both ends are copied before the reversal, since the contour they are read from changes with
    // it.
    const GeoVec3 start = path.GetContour().StartPoint();
    const GeoVec3 end = path.GetContour().EndPoint();
    path.ReverseDirection();
    ExpectNear(path.GetContour().StartPoint(), end);
    ExpectNear(path.GetContour().EndPoint(), start);
    // Flipping each child is not enough, as their order must be reversed too: the arc now comes
    // first and starts at (10,10), and the line comes last and ends at (0,0).
    ExpectNear(path.FirstChild()->GetContour().StartPoint(), end);
    ExpectNear(path.LastChild()->GetContour().EndPoint(), start);
}

TEST(GPathEdit, BreakUpMovesChildrenIntoOneGroup) {
    // With nothing to group, the call reports false and leaves no empty group behind.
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
    // The point lies on the side x = 10, well away from the corners, so only one child can match.
    GObject* found = path.FindSegmentAt(P(10, 4));
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(found->GetContour().DistanceTo(P(10, 4)), 0.0, 1e-9);
    // The centre is 5 away from each side. The search returns null there instead of the nearest
    // child.
    EXPECT_EQ(path.FindSegmentAt(P(5, 5)), nullptr);
}

TEST(GLoopEdit, MirrorKeepsTheWinding) {
    GLoop loop(ClockwiseSquare(), "loop");
    ASSERT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    // Mirroring x to -x turns a counter-clockwise outline clockwise, so the loop has to reverse
    // itself as part of the mirroring to keep its winding of 1.
    loop.Mirror(GeoGrd(P(0, 0), gUnitY));
    EXPECT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    loop.BuildRegion();
    EXPECT_EQ(GeoSegWinding(loop.GetContour(), gUnitZ), 1);
    // Mirrored about the Y axis: the square now lies left of it.
    EXPECT_LE(loop.GetContour().StartPoint().x, 1e-9);
    EXPECT_LE(loop.GetContour().MidPoint().x, 1e-9);
}

// ---- The cached drawing ------------------------------------------------------------------------

namespace {

// An open path of a line and a quarter arc, and a device's drawing of it.
std::vector<GeoSeg> LineAndArc() {
    // The arc continues the line from (10,0) and ends at (15,5).
    return {GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeArcXY(10, 5, 5, -M_PI / 2, 0.0)};
}

// Each call uses a fresh device, so the result holds the lines of this one drawing only.
std::vector<DrawnLine> DrawnDirectly(GPath& path) {
    RecordingDevice device;
    path.Draw(device);
    return device.Lines();
}

std::vector<DrawnLine> DrawnCached(GPath& path) {
    RecordingDevice device;
    path.DrawCached(device);
    return device.Lines();
}

// The size is asserted before indexing, and two empty drawings do not count as equal. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void ExpectSameDrawing(const std::vector<DrawnLine>& actual, const std::vector<DrawnLine>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(actual[i].from, expected[i].from);
        ExpectNear(actual[i].to, expected[i].to);
        EXPECT_TRUE(actual[i].pen.Equals(expected[i].pen));
    }
}

} // namespace

TEST(GPathDrawCached, ReplaysTheDirectDrawingAndKeepsItThroughRegeneration) {
    GPath path(LineAndArc(), "p");
    const std::vector<DrawnLine> direct = DrawnDirectly(path);
    EXPECT_FALSE(path.HasRenderCache());
    ExpectSameDrawing(DrawnCached(path), direct);
    EXPECT_TRUE(path.HasRenderCache());
    EXPECT_TRUE(GStoreDeviceInstance().Vertices().empty()) << "the store is empty again";

    // Regenerating without a change to the geometry must not cost the cache.
    path.Regenerate(nullptr);
    EXPECT_TRUE(path.HasRenderCache());
    ExpectSameDrawing(DrawnCached(path), direct);

    // A copy starts without the cache and draws the same.
    std::unique_ptr<GObject> copy = path.Clone();
    // The raw pointer only gives access to the GPath interface; copy keeps ownership and must
    // outlive it.
    auto* copiedPath = static_cast<GPath*>(copy.get());
    EXPECT_FALSE(copiedPath->HasRenderCache());
    ExpectSameDrawing(DrawnCached(*copiedPath), direct);
}

TEST(GPathDrawCached, EveryChangeDropsTheCacheAndTheNextDrawShowsTheNewPath) {
    struct Case {
        const char* name;
        void (*change)(GPath&);
    } cases[] = {
        {"moved",
         [](GPath& p) {
             p.Move(GeoVec3{10, 0, 0});
         }},
        {"rotated",
         [](GPath& p) {
             p.Rotate(GeoGrd{P(0, 0), gUnitZ}, 0.5);
         }},
        {"scaled", [](GPath& p) { p.Scale(P(0, 0), 2.0); }},
        {"reversed", [](GPath& p) { p.ReverseDirection(); }},
        {"new contour", [](GPath& p) { p.SetContour(GeoSegMakeLine(P(-5, -5), P(5, 20))); }},
        {"one child moved",
         [](GPath& p) {
             // The change is made on the child and not through the path, so it must reach the
             // parent for the cache to be dropped.
             p.FirstChild()->Move(GeoVec3{0, 3, 0});
         }},
        {"released", [](GPath& p) { p.ReleaseRenderCache(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets a new path, so changes do not add up from one case to the next.
        GPath path(LineAndArc(), "p");
        // This drawing fills the cache. Without it, the check after the change would hold even if
        // nothing had been dropped.
        const std::vector<DrawnLine> before = DrawnCached(path);
        ASSERT_TRUE(path.HasRenderCache());
        row.change(path);
        EXPECT_FALSE(path.HasRenderCache());
        // The reference is drawn after the change, so a replay of the old picture would differ
        // from it in every row that alters the geometry.
        const std::vector<DrawnLine> direct = DrawnDirectly(path);
        ExpectSameDrawing(DrawnCached(path), direct);
    }
}

TEST(GPathDrawCached, AHoleIsReplayedInTheLightenedPenAndFillFollowsThePen) {
    GLoop loop(ClockwiseSquare(), "l");
    loop.SetInner(true);
    GPen pen = loop.GetEffectivePen();
    pen.colour = GColour::FromPacked(0x30609001);
    loop.SetPen(pen);
    RecordingDevice direct;
    loop.Draw(direct);
    RecordingDevice cached;
    loop.DrawCached(cached);
    ExpectSameDrawing(cached.Lines(), direct.Lines());
    // The lightened colour exists only in the drawing; the loop's own pen keeps the colour it was
    // given.
    EXPECT_NE(cached.Lines().front().pen.colour.Value(), loop.GetEffectivePen().colour.Value());
    EXPECT_EQ(cached.Count(CallKind::Fill), 0);

    // A filling pen is a new drawing: the cached one now holds the filled square's triangles.
    loop.SetFillColour(GColour::FromPacked(0x10101001));
    // The cache must be gone as soon as the fill colour is set, before any new drawing, or the
    // next replay would still lack the fill.
    EXPECT_FALSE(loop.HasRenderCache());
    RecordingDevice filledCached;
    loop.DrawCached(filledCached);
    EXPECT_GT(filledCached.Count(CallKind::Fill), 0);
}
