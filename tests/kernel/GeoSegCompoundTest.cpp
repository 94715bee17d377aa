// Tests of compound segments: joining segments and points into chains, taking chains apart
// into pieces, splitting at a piece, flattening, and the joint and corner questions.
#include "kernel/GeoSegCompound.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

const GeoVrb& CompoundOf(const GeoSeg& segment) {
    return dynamic_cast<const GeoVrb&>(*segment.curve);
}

// A staircase polyline from (0,0) whose members are 10 long and alternate between +X and +Y:
// member i covers the parameters [10 i, 10 (i + 1)].
GeoSeg Staircase(int members) {
    std::vector<GeoVec3> points = {P(0, 0)};
    for (int i = 0; i < members; ++i) {
        const GeoVec3 step = (i % 2 == 0) ? P(10, 0) : P(0, 10);
        points.push_back(points.back() + step);
    }
    return GeoSegMakePolyline(points);
}

// Corner k of Staircase: after k members the chain has made ceil(k / 2) steps along +X and
// floor(k / 2) steps along +Y.
GeoVec3 StairCorner(int k) {
    return P(10.0 * ((k + 1) / 2), 10.0 * (k / 2));
}

// More members than the largest fixed work array of segments (32768) would hold.
constexpr int kLongChain = 40000;

GeoSeg Square(bool counterClockwise) {
    std::vector<GeoVec3> points = {P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)};
    if (!counterClockwise)
        points = {P(0, 0), P(0, 10), P(10, 10), P(10, 0), P(0, 0)};
    return GeoSegMakePolyline(points);
}

} // namespace

// ---- Building ------------------------------------------------------------------------------

TEST(GeoSegMakeCompound, CountsOfInput) {
    EXPECT_FALSE(GeoSegMakeCompound({}).IsValid());
    EXPECT_EQ(GeoSegMakeCompound({}).CurveType(), CURVE_VOID);

    const std::vector<GeoSeg> one = {GeoSegMakeArc(P(0, 0), 2.0, 0.0, 1.0)};
    const GeoSeg copy = GeoSegMakeCompound(one);
    EXPECT_EQ(copy.CurveType(), CURVE_CIRCLE);
    EXPECT_TRUE(copy.Equals(one[0]));

    const std::vector<GeoSeg> two = {GeoSegMakeLine(P(0, 0), P(3, 4)), GeoSegMakeLine(P(3, 4), P(3, 10))};
    const GeoSeg chain = GeoSegMakeCompound(two);
    EXPECT_EQ(chain.CurveType(), CURVE_COMPOUND);
    EXPECT_EQ(chain.t0, 0.0);
    EXPECT_NEAR(chain.t1, 11.0, 1e-12);
    EXPECT_VEC_NEAR(chain.EndPoint(), P(3, 10), 1e-9);

    // Nothing of length: no compound to span.
    const std::vector<GeoSeg> dots = {GeoSegMakeLine(P(1, 1), P(1, 1)), GeoSegMakeLine(P(2, 2), P(2, 2))};
    EXPECT_EQ(GeoSegMakeCompound(dots).CurveType(), CURVE_VOID);
}

TEST(GeoSegJoin, FlattensNestedChainsAndKeepsOrder) {
    const GeoSeg first = GeoSegMakePolyline(std::vector<GeoVec3>{P(0, 0), P(10, 0), P(10, 10)});
    const GeoSeg arc = GeoSegMakeArc(P(5, 10), 5.0, 0.0, kPi);
    const GeoSeg back = GeoSegMakeLine(P(0, 10), P(0, 0));
    const GeoSeg two = GeoSegJoin2(first, arc);
    EXPECT_EQ(two.PieceCount(), 3);
    EXPECT_VEC_NEAR(two.EndPoint(), P(0, 10), 1e-9);
    EXPECT_NEAR(two.Length(), 20.0 + 5.0 * kPi, 1e-6);

    // Joining a joined chain again does not nest it: every member is simple.
    const GeoSeg three = GeoSegJoin3(two, back, GeoSeg());
    EXPECT_EQ(three.PieceCount(), 4);
    EXPECT_EQ(three.CountSimplePieces(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(CompoundOf(three).pieces[i]->TypeCode(), CURVE_COMPOUND) << i;
    EXPECT_TRUE(three.IsClosed());
    EXPECT_TRUE(CompoundOf(three).closed);
}

TEST(GeoSegMakePolyline, PointCountsAndRepeatedPoints) {
    EXPECT_EQ(GeoSegMakePolyline(std::vector<GeoVec3>{}).CurveType(), CURVE_VOID);
    EXPECT_EQ(GeoSegMakePolyline(std::vector<GeoVec3>{P(1, 1)}).CurveType(), CURVE_VOID);

    const GeoSeg line = GeoSegMakePolyline(std::vector<GeoVec3>{P(1, 1), P(4, 5)});
    EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
    EXPECT_NEAR(line.t1, 5.0, 1e-12);

    const GeoSeg withRepeat = GeoSegMakePolyline(std::vector<GeoVec3>{P(0, 0), P(10, 0), P(10, 0), P(10, 5)});
    ASSERT_EQ(withRepeat.CurveType(), CURVE_COMPOUND);
    EXPECT_EQ(CompoundOf(withRepeat).pieceCount, 3);
    EXPECT_NEAR(withRepeat.t1, 15.0, 1e-12);
    EXPECT_VEC_NEAR(CompoundOf(withRepeat).pieces[1]->TangentAt(0.0), gUnitX, 1e-12);
    EXPECT_FALSE(CompoundOf(withRepeat).closed);

    EXPECT_TRUE(CompoundOf(Square(true)).closed);
    EXPECT_TRUE(Square(true).IsClosed());
}

// Regression: a polyline that runs back along itself used to be merged into one line that
// overshot to (15,0) instead of ending at (5,0).
TEST(GeoSegMakePolylineChain, PolylineRunningBackKeepsBothLegs) {
    const GeoSeg chain = GeoSegMakePolylineChain(std::vector<GeoVec3>{P(0, 0), P(10, 0), P(5, 0)});
    EXPECT_EQ(chain.PieceCount(), 2);
    EXPECT_NEAR(chain.t1, 15.0, 1e-12);
    EXPECT_VEC_NEAR(chain.PointAt(10.0), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(chain.EndPoint(), P(5, 0), 1e-9);
}

TEST(GeoSegMakePolylineChain, RepeatedPointsVanishAndStraightRunsMerge) {
    const GeoSeg chain =
        GeoSegMakePolylineChain(std::vector<GeoVec3>{P(0, 0), P(5, 0), P(5, 0), P(10, 0), P(10, 10)});
    EXPECT_EQ(chain.PieceCount(), 2);
    EXPECT_NEAR(chain.t1, 20.0, 1e-12);
    EXPECT_VEC_NEAR(chain.PointAt(10.0), P(10, 0), 1e-9);
    EXPECT_EQ(GeoSegMakePolylineChain(std::vector<GeoVec3>{P(2, 2), P(2, 2), P(2, 2)}).CurveType(),
              CURVE_VOID);
    EXPECT_EQ(GeoSegMakePolylineChain(std::vector<GeoVec3>{P(0, 0), P(0, 3)}).CurveType(), CURVE_STRAIGHT);
}

TEST(GeoSegFlatten, CircleBecomesAClosedPolygonWithinTheChordTolerance) {
    const GeoSeg circle = GeoSegMakeCircle(P(2, 3), 10.0);
    for (double chord : {0.5, 0.01}) {
        SCOPED_TRACE(chord);
        const GeoSeg polygon = GeoSegFlattenToPolyline(circle, chord);
        ASSERT_EQ(polygon.CurveType(), CURVE_COMPOUND);
        const GeoVrb& compound = CompoundOf(polygon);
        EXPECT_TRUE(compound.closed);
        EXPECT_GT(compound.pieceCount, 3);
        for (int i = 0; i < compound.pieceCount; ++i) {
            const GeoVec3 corner = compound.pieces[i]->EvaluateAt(0.0);
            const double length = compound.PieceEnd(i) - compound.PieceStart(i);
            const GeoVec3 middle = compound.pieces[i]->EvaluateAt(0.5 * length);
            EXPECT_NEAR(GeoVec3Distance(corner, P(2, 3)), 10.0, 1e-9) << i;
            // The sagitta of each chord stays within the tolerance.
            EXPECT_LT(10.0 - GeoVec3Distance(middle, P(2, 3)), chord + 1e-9) << i;
        }
        // The polygon is shorter than the circle, but not by much.
        EXPECT_LT(polygon.Length(), 2 * kPi * 10.0);
        EXPECT_GT(polygon.Length(), 2 * kPi * 10.0 * (1.0 - chord));
    }
    // A straight segment flattens to itself.
    const GeoSeg line = GeoSegFlattenToPolyline(GeoSegMakeLine(P(0, 0), P(7, 0)), 0.1);
    EXPECT_VEC_NEAR(line.StartPoint(), P(0, 0), 1e-12);
    EXPECT_VEC_NEAR(line.EndPoint(), P(7, 0), 1e-12);
}

TEST(GeoSegFlatten, ToPolylineUsesTheGlobalChordTolerance) {
    const GeoSeg arc = GeoSegMakeArc(P(0, 0), 20.0, 0.0, kPi / 2);
    const GeoSeg polygon = arc.ToPolyline();
    EXPECT_VEC_NEAR(polygon.StartPoint(), P(20, 0), 1e-9);
    EXPECT_VEC_NEAR(polygon.EndPoint(), P(0, 20), 1e-9);
    const GeoVrb& compound = CompoundOf(polygon);
    for (int i = 0; i < compound.pieceCount; ++i) {
        const double length = compound.PieceEnd(i) - compound.PieceStart(i);
        EXPECT_LT(20.0 - GeoVec3Length(compound.pieces[i]->EvaluateAt(0.5 * length)), gChordTolerance + 1e-9);
    }
}

// ---- Taking apart --------------------------------------------------------------------------

TEST(GeoSegExplode, IntervalInsideMembersGivesTailWholeAndHead) {
    // Members of 10: member 2 covers [20, 30], member 3 [30, 40], member 4 [40, 50].
    const GeoSeg staircase = Staircase(6);
    const GeoSeg part(25.0, 43.0, staircase);
    ASSERT_EQ(part.CurveType(), CURVE_COMPOUND);
    EXPECT_EQ(part.PieceCount(), 3);
    const std::vector<GeoSeg> pieces = part.ExplodeOneLevel();
    ASSERT_EQ(pieces.size(), 3u);
    const double lengths[] = {5.0, 10.0, 3.0};
    GeoVec3 expectedStart = staircase.PointAt(25.0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].t0, 0.0);
        EXPECT_NEAR(pieces[i].t1, lengths[i], 1e-9);
        EXPECT_VEC_NEAR(pieces[i].StartPoint(), expectedStart, 1e-9);
        expectedStart = pieces[i].EndPoint();
    }
    EXPECT_VEC_NEAR(pieces[2].EndPoint(), staircase.PointAt(43.0), 1e-9);
    EXPECT_EQ(part.Explode().size(), 3u);
}

TEST(GeoSegExplode, SliverUnderTheIntervalIsDroppedButCounted) {
    const GeoSeg staircase = Staircase(3);
    // The interval ends half a tolerance into member 2.
    GeoSeg part = staircase;
    part.t1 = 20.0 + 0.5 * gTolerance;
    EXPECT_EQ(part.PieceCount(), 3);
    EXPECT_EQ(part.ExplodeOneLevel().size(), 2u);
}

TEST(GeoSegExplode, NestedCompoundIsOnePieceOneLevelDownAndFlattenedBelow) {
    // A compound whose second member is itself a compound of two lines.
    const GeoSeg inner = GeoSegMakePolyline(std::vector<GeoVec3>{P(10, 0), P(10, 10), P(20, 10)});
    const std::vector<GeoSeg> outer = {GeoSegMakeLine(P(0, 0), P(10, 0)), inner,
                                       GeoSegMakeLine(P(20, 10), P(20, 0))};
    const GeoSeg nested = GeoSegMakeCompound(outer);
    ASSERT_EQ(CompoundOf(nested).pieces[1]->TypeCode(), CURVE_COMPOUND);
    EXPECT_EQ(nested.PieceCount(), 3);
    EXPECT_EQ(nested.CountSimplePieces(), 4);
    EXPECT_EQ(nested.ExplodeOneLevel().size(), 3u);
    const std::vector<GeoSeg> all = nested.Explode();
    ASSERT_EQ(all.size(), 4u);
    const GeoVec3 corners[] = {P(0, 0), P(10, 0), P(10, 10), P(20, 10), P(20, 0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(all[i].CurveType(), CURVE_COMPOUND);
        EXPECT_VEC_NEAR(all[i].StartPoint(), corners[i], 1e-9);
        EXPECT_VEC_NEAR(all[i].EndPoint(), corners[i + 1], 1e-9);
    }
    // The piece at a parameter inside the nested member is its simple member.
    const GeoSeg piece = nested.PieceAtParameter(25.0);
    EXPECT_EQ(piece.CurveType(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(piece.StartPoint(), P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(piece.EndPoint(), P(20, 10), 1e-9);
}

// Releasing the members must give what a copying explode gives (the trimmed first and last
// members included, nested compounds one level down) and leave the segment empty.
TEST(GeoSegExplode, ReleaseOneLevelMovesWhatExplodeOneLevelCopies) {
    const GeoSeg inner = GeoSegMakePolyline(std::vector<GeoVec3>{P(10, 0), P(10, 10), P(20, 10)});
    const std::vector<GeoSeg> outer = {GeoSegMakeLine(P(0, 0), P(10, 0)), inner,
                                       GeoSegMakeLine(P(20, 10), P(20, 0))};
    const struct {
        const char* name;
        GeoSeg segment;
    } cases[] = {
        {"trimmed staircase", GeoSeg(25.0, 43.0, Staircase(6))},
        {"whole staircase", Staircase(4)},
        {"nested compound", GeoSegMakeCompound(outer)},
        {"simple arc", GeoSegMakeArc(P(0, 0), 3.0, 0.0, 2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GeoSeg> copied = c.segment.ExplodeOneLevel();
        GeoSeg released = c.segment;
        const std::vector<GeoSeg> moved = released.ReleaseOneLevel();
        EXPECT_FALSE(released.IsValid());
        ASSERT_EQ(moved.size(), copied.size());
        for (size_t i = 0; i < moved.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(moved[i].CurveType(), copied[i].CurveType());
            EXPECT_EQ(moved[i].t0, copied[i].t0);
            EXPECT_EQ(moved[i].t1, copied[i].t1);
            EXPECT_VEC_NEAR(moved[i].StartPoint(), copied[i].StartPoint(), 1e-12);
            EXPECT_VEC_NEAR(moved[i].EndPoint(), copied[i].EndPoint(), 1e-12);
            EXPECT_VEC_NEAR(moved[i].PointAt(0.5 * (moved[i].t0 + moved[i].t1)),
                            copied[i].PointAt(0.5 * (copied[i].t0 + copied[i].t1)), 1e-12);
        }
    }
}

TEST(GeoSegExplode, SimpleAndEmptySegments) {
    const GeoSeg arc = GeoSegMakeArc(P(0, 0), 3.0, 0.0, 2.0);
    EXPECT_EQ(arc.PieceCount(), 1);
    EXPECT_EQ(arc.CountSimplePieces(), 1);
    ASSERT_EQ(arc.Explode().size(), 1u);
    EXPECT_TRUE(arc.Explode()[0].Equals(arc));
    const GeoSeg emptyCompound(0.0, 0.0, std::make_unique<GeoVrb>());
    EXPECT_EQ(emptyCompound.PieceCount(), 0);
    EXPECT_TRUE(emptyCompound.ExplodeOneLevel().empty());
    EXPECT_EQ(emptyCompound.NearestVertex(P(1, 1)), gUndefinedPoint);
}

TEST(GeoSegPieces, AtParameterNearPointAndByIndex) {
    const GeoSeg staircase = Staircase(4); // (0,0) (10,0) (10,10) (20,10) (20,20)
    struct Row {
        const char* name;
        double t;
        GeoVec3 start, end;
    };
    const Row rows[] = {
        {"inside member 0", 3.0, P(0, 0), P(10, 0)},
        {"at the joint: the later member", 10.0, P(10, 0), P(10, 10)},
        {"inside member 3", 38.0, P(20, 10), P(20, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoSeg piece = staircase.PieceAtParameter(row.t);
        EXPECT_EQ(piece.t0, 0.0);
        EXPECT_VEC_NEAR(piece.StartPoint(), row.start, 1e-9);
        EXPECT_VEC_NEAR(piece.EndPoint(), row.end, 1e-9);
    }
    const GeoSeg near = staircase.PieceNearPoint(P(16, 11));
    EXPECT_VEC_NEAR(near.StartPoint(), P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(near.EndPoint(), P(20, 10), 1e-9);

    // Indices count from the compound's first member; past the pieces under the interval the
    // index is held at PieceCount - 1.
    const GeoSeg tail(12.0, 40.0, staircase); // members 1..3 under the interval
    ASSERT_EQ(tail.PieceCount(), 3);
    const GeoSeg second = staircase.PieceByIndex(1);
    EXPECT_VEC_NEAR(second.StartPoint(), P(10, 0), 1e-9);
    const GeoSeg clamped = staircase.PieceByIndex(99);
    EXPECT_VEC_NEAR(clamped.StartPoint(), P(20, 10), 1e-9);
    const GeoSeg simple = GeoSegMakeLine(P(0, 0), P(1, 0));
    EXPECT_TRUE(simple.PieceByIndex(5).Equals(simple));
}

TEST(GeoSegSplitAtPiece, SplitsAtTheJointAfterThePieces) {
    const GeoSeg staircase = Staircase(4);
    struct Row {
        const char* name;
        int k;
        int keptPieces; // -1: this segment becomes the empty segment
        int restPieces; // -1: the output is the empty segment
    };
    const Row rows[] = {
        {"k = 0 moves everything to the output", 0, -1, 4},
        {"k = 1 keeps the first piece as a simple segment", 1, 1, 3},
        {"k = 2 splits in the middle", 2, 2, 2},
        {"k = 3 leaves one piece for the output", 3, 3, 1},
        {"k at the piece count changes nothing", 4, 4, -1},
        {"negative k changes nothing", -1, 4, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg kept = staircase;
        const GeoSeg rest = kept.SplitAtPiece(row.k);
        if (row.keptPieces < 0) {
            EXPECT_EQ(kept.CurveType(), CURVE_VOID);
        } else {
            EXPECT_EQ(kept.PieceCount(), row.keptPieces);
            EXPECT_VEC_NEAR(kept.StartPoint(), P(0, 0), 1e-9);
        }
        if (row.restPieces < 0) {
            EXPECT_EQ(rest.CurveType(), CURVE_VOID);
        } else {
            EXPECT_EQ(rest.PieceCount(), row.restPieces);
            EXPECT_VEC_NEAR(rest.EndPoint(), P(20, 20), 1e-9);
            if (row.keptPieces > 0) {
                EXPECT_VEC_NEAR(rest.StartPoint(), kept.EndPoint(), 1e-9);
            }
        }
    }
    GeoSeg simple = GeoSegMakeLine(P(0, 0), P(1, 0));
    EXPECT_EQ(simple.SplitAtPiece(0).CurveType(), CURVE_VOID);
    EXPECT_EQ(simple.CurveType(), CURVE_STRAIGHT);
}

// ---- Long chains ---------------------------------------------------------------------------
// No piece of a chain is dropped for want of room: taking apart, joining, splitting and
// flattening keep every member of a chain longer than any fixed work array.

TEST(GeoSegLongChain, ExplodeKeepsEveryPiece) {
    const GeoSeg chain = Staircase(kLongChain);
    const std::vector<GeoSeg> pieces = chain.Explode();
    ASSERT_EQ(pieces.size(), static_cast<size_t>(kLongChain));
    for (int i = 0; i < kLongChain; ++i) {
        ASSERT_VEC_NEAR(pieces[i].StartPoint(), StairCorner(i), 1e-9) << "piece " << i;
        ASSERT_VEC_NEAR(pieces[i].EndPoint(), StairCorner(i + 1), 1e-9) << "piece " << i;
    }
}

TEST(GeoSegLongChain, JoinKeepsThePiecesOfEveryOperand) {
    // Staircases that start at even corners continue the staircase from (0, 0): the joined
    // chain is the long staircase itself.
    const int half = kLongChain / 2;
    const GeoSeg joined2 = GeoSegJoin2(Staircase(half), Staircase(half).Translate(StairCorner(half)));
    EXPECT_EQ(joined2.PieceCount(), kLongChain);
    EXPECT_NEAR(joined2.Length(), 10.0 * kLongChain, 1e-6);
    EXPECT_VEC_NEAR(joined2.EndPoint(), StairCorner(kLongChain), 1e-9);

    const int third = 14000; // three of them: 42000 members
    const GeoSeg joined3 = GeoSegJoin3(Staircase(third), Staircase(third).Translate(StairCorner(third)),
                                       Staircase(third).Translate(StairCorner(2 * third)));
    EXPECT_EQ(joined3.PieceCount(), 3 * third);
    EXPECT_NEAR(joined3.Length(), 30.0 * third, 1e-6);
    EXPECT_VEC_NEAR(joined3.EndPoint(), StairCorner(3 * third), 1e-9);
}

TEST(GeoSegLongChain, SplitAtPieceBeyondSixteenThousandPieces) {
    GeoSeg kept = Staircase(kLongChain);
    const int k = 30000;
    const GeoSeg rest = kept.SplitAtPiece(k);
    EXPECT_EQ(kept.PieceCount(), k);
    EXPECT_EQ(rest.PieceCount(), kLongChain - k);
    EXPECT_VEC_NEAR(kept.StartPoint(), StairCorner(0), 1e-9);
    EXPECT_VEC_NEAR(kept.EndPoint(), StairCorner(k), 1e-9);
    EXPECT_VEC_NEAR(rest.StartPoint(), StairCorner(k), 1e-9);
    EXPECT_VEC_NEAR(rest.EndPoint(), StairCorner(kLongChain), 1e-9);
}

TEST(GeoSegLongChain, FlatteningReachesTheEndOfTheChain) {
    // A chain of lines flattens into the same corners: one polyline member per chain member.
    const GeoSeg chain = Staircase(kLongChain);
    const GeoSeg polylines[] = {chain.ToPolyline(), GeoSegFlattenToPolyline(chain, 0.1)};
    for (const GeoSeg& polyline : polylines) {
        EXPECT_EQ(polyline.PieceCount(), kLongChain);
        EXPECT_NEAR(polyline.Length(), 10.0 * kLongChain, 1e-6);
        EXPECT_VEC_NEAR(polyline.StartPoint(), StairCorner(0), 1e-9);
        EXPECT_VEC_NEAR(polyline.EndPoint(), StairCorner(kLongChain), 1e-9);
    }
}

TEST(GeoSegLongChain, FlatteningReachesTheEndOfALongNestedChain) {
    // A line, the long staircase as one nested member, and a line back down: the nested member
    // must not be limited to an even share of the buffer among the three outer members.
    const GeoVec3 top = StairCorner(kLongChain);
    const std::vector<GeoSeg> members = {GeoSegMakeLine(P(0, -10), P(0, 0)), Staircase(kLongChain),
                                         GeoSegMakeLine(top, top + P(10, 0))};
    const GeoSeg nested = GeoSegMakeCompound(members);
    ASSERT_EQ(nested.PieceCount(), 3);
    ASSERT_EQ(nested.CountSimplePieces(), kLongChain + 2);
    const GeoSeg polyline = nested.ToPolyline();
    EXPECT_EQ(polyline.PieceCount(), kLongChain + 2);
    EXPECT_NEAR(polyline.Length(), 10.0 * (kLongChain + 2), 1e-6);
    EXPECT_VEC_NEAR(polyline.PointAt(10.0 + 10.0 * kLongChain), top, 1e-9);
    EXPECT_VEC_NEAR(polyline.EndPoint(), top + P(10, 0), 1e-9);
}

// ---- Vertices and corners ------------------------------------------------------------------

TEST(GeoSegVertex, NearestVertexOfSimpleAndCompoundSegments) {
    const GeoSeg line = GeoSegMakeLine(P(0, 0), P(10, 0));
    EXPECT_VEC_NEAR(line.NearestVertex(P(5, 3)), P(10, 0), 1e-9); // a tie gives the end
    EXPECT_VEC_NEAR(line.NearestVertex(P(4, 3)), P(0, 0), 1e-9);

    const GeoSeg staircase = Staircase(3); // (0,0) (10,0) (10,10) (20,10)
    EXPECT_VEC_NEAR(staircase.NearestVertex(P(8, -1)), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(staircase.NearestVertex(P(11, 3)), P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(staircase.NearestVertex(P(11, 7)), P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(staircase.VertexNearParameter(17.0), P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(staircase.VertexNearParameter(-5.0), P(0, 0), 1e-9);

    // A segment that starts inside a member answers with its own start, not the member's.
    const GeoSeg part(6.0, 30.0, staircase);
    EXPECT_VEC_NEAR(part.NearestVertex(P(1, 0)), P(6, 0), 1e-9);
}

TEST(GeoSegVertex, CornerTestsAtJointsEndsAndSeams) {
    const GeoSeg square = Square(true);
    struct Row {
        const char* name;
        GeoVec3 point;
        bool expected;
    };
    const Row rows[] = {
        {"a corner of the square", P(10, 10), true},
        {"close to a corner", P(10 + 0.5 * gTolerance, 10), true},
        {"the middle of a side", P(5, 10), false},
        {"the seam, a corner between the last and the first side", P(0, 0), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(square.IsAtVertex(row.point), row.expected);
    }
    EXPECT_TRUE(square.IsCornerAt(20.0));
    EXPECT_FALSE(square.IsCornerAt(25.0));

    // A joint where the chain runs on straight is no corner.
    const GeoSeg straight = GeoSegMakePolyline(std::vector<GeoVec3>{P(0, 0), P(5, 0), P(10, 0)});
    EXPECT_FALSE(straight.IsCornerAt(5.0));
    // The ends of an open contour whose end tangents differ count; a simple segment has no
    // vertex under IsAtVertex.
    const GeoSeg bend = GeoSegMakePolyline(std::vector<GeoVec3>{P(0, 0), P(5, 0), P(5, 5)});
    EXPECT_TRUE(bend.IsCornerAt(0.0));
    EXPECT_TRUE(bend.IsAtVertex(P(5, 5)));
    EXPECT_FALSE(GeoSegMakeLine(P(0, 0), P(1, 0)).IsAtVertex(P(0, 0)));
}

TEST(GeoSegCorners, CountCornersCountsLeftTurnsOnly) {
    EXPECT_EQ(Square(true).CountCorners(), 4);
    EXPECT_EQ(Square(false).CountCorners(), 0);
    // An open L turning left has one corner; a simple segment none.
    EXPECT_EQ(GeoSegMakePolyline(std::vector<GeoVec3>{P(0, 0), P(5, 0), P(5, 5)}).CountCorners(), 1);
    EXPECT_EQ(GeoSegMakePolyline(std::vector<GeoVec3>{P(0, 0), P(5, 0), P(5, -5)}).CountCorners(), 0);
    EXPECT_EQ(GeoSegMakeCircle(P(0, 0), 3.0).CountCorners(), 0);
}

TEST(GeoSegCorners, CompoundCornerPointsOfLoopsAndRoundedChains) {
    const std::vector<GeoVec3> squareCorners = Square(false).CompoundCornerPoints();
    ASSERT_EQ(squareCorners.size(), 4u);
    EXPECT_VEC_NEAR(squareCorners[0], P(0, 10), 1e-9);
    EXPECT_VEC_NEAR(squareCorners[1], P(10, 10), 1e-9);
    EXPECT_VEC_NEAR(squareCorners[2], P(10, 0), 1e-9);
    EXPECT_VEC_NEAR(squareCorners[3], P(0, 0), 1e-9); // the seam

    // A slot: two lines joined by tangent half circles has no corner at all. Regression: the seam
    // used to be tested with tangents a tolerance inside the ends, where the closing half circle
    // has already turned by tol / radius, and counted as a corner.
    const std::vector<GeoSeg> slot = {
        GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeArc(P(10, 5), 5.0, -kPi / 2, kPi / 2),
        GeoSegMakeLine(P(10, 10), P(0, 10)), GeoSegMakeArc(P(0, 5), 5.0, kPi / 2, 3 * kPi / 2)};
    const GeoSeg slotLoop = GeoSegMakeCompound(slot);
    ASSERT_TRUE(slotLoop.IsClosed());
    EXPECT_TRUE(slotLoop.CompoundCornerPoints().empty());
    EXPECT_EQ(slotLoop.CountCorners(), 0);
    EXPECT_FALSE(slotLoop.IsAtVertex(P(10, 0)));
    EXPECT_TRUE(GeoSegMakeLine(P(0, 0), P(1, 0)).CompoundCornerPoints().empty());
}
