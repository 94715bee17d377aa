// Tests of the curve segment: the interval rule of its constructors, value semantics,
// evaluation with wrapping and clamping, projections, distances, tests, edits and copies.
#include "kernel/GeoSeg.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Curve parameters in these tests are arc lengths: a full turn on a circle of radius r spans 2 pi
// r, and an angle in radians becomes a parameter when multiplied by r. With r = 5, a quarter turn
// ends near 7.854.
constexpr double kPi = std::numbers::pi;

// The line through the origin along +X: P(t) = (t, 0, 0).
std::unique_ptr<GeoGrd> XAxis() {
    // Each call builds a new line, because the segment that receives the pointer becomes its sole
    // owner.
    return std::make_unique<GeoGrd>(gOrigin, gUnitX);
}

// The interval ends at the distance from p to q although q - p is passed without being normalised,
// so the end falls on q because the line's parameter counts length. From (1, 1, 0) to (4, 5, 0)
// the difference is (3, 4, 0) and the interval is 0 to 5.
GeoSeg Line(const GeoVec3& p, const GeoVec3& q) {
    return GeoSeg(0.0, GeoVec3Distance(p, q), std::make_unique<GeoGrd>(p, q - p));
}

// Counter-clockwise circle in the XY plane whose parameter 0 lies at angle a0.
std::unique_ptr<GeoKrs> Circle(const GeoVec3& c, double r, double a0 = 0.0) {
    // The last argument carries both the radius, as its length, and the direction of parameter 0:
    // r = 5 with a0 = pi / 2 gives (0, 5, 0).
    return std::make_unique<GeoKrs>(c, gUnitZ, GeoVec3(std::cos(a0), std::sin(a0), 0.0) * r);
}

// Works out expected points by trigonometry alone, independently of the curve classes under test.
// It takes an angle, so a parameter t has to be divided by r first.
GeoVec3 OnCircle(const GeoVec3& c, double r, double angle) {
    return c + GeoVec3(std::cos(angle), std::sin(angle), 0.0) * r;
}

// Arc from angle a0 to a1 (counter-clockwise when a1 > a0, else clockwise).
GeoSeg Arc(const GeoVec3& c, double r, double a0, double a1) {
    // When a1 < a0 the end parameter is negative, and the constructor's interval rule turns the
    // curve round. The clockwise arc is therefore stored from 0 to a positive length, not with t1
    // below t0.
    return GeoSeg(0.0, r * (a1 - a0), Circle(c, r, a0));
}

// The span is exactly one period, which is what makes the segment closed and lets its evaluation
// wrap instead of clamp.
GeoSeg FullCircle(const GeoVec3& c, double r) {
    return GeoSeg(0.0, 2.0 * kPi * r, Circle(c, r));
}

} // namespace

// ---- Construction and the interval rule ---------------------------------------------------

TEST(GeoSegConstruct, IntervalRuleRebasesAndOrientsEveryConstructor) {
    // One turn is about 62.8 long, so the short arcs stay within it, while the row ending at 40000
    // covers several hundred turns. That row expects the whole span back: construction moves the
    // start to 0 but does not fold the length into one period.
    const double r = 10.0;
    struct Row {
        const char* name;
        double a, b;
        bool onCircle;
        double expectT0, expectT1;
    };
    const Row rows[] = {
        {"forward line interval is re-based to start at 0", 2.0, 5.0, false, 0.0, 3.0},
        {"backward line interval runs from P(5) to P(2)", 5.0, 2.0, false, 0.0, 3.0},
        {"negative start on an open curve is kept as it is", -20000.0, 20000.0, false, -20000.0, 20000.0},
        {"negative start on a closed curve is re-based", -20000.0, 20000.0, true, 0.0, 40000.0},
        {"arc on a circle starts at 0", 3.0, 8.0, true, 0.0, 5.0},
        {"backward arc on a circle runs clockwise", 8.0, 3.0, true, 0.0, 5.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GeoKrv> original;
        if (row.onCircle)
            original = Circle(gOrigin, r);
        else
            original = XAxis();
        // The expected points are read from the original curve at the raw parameters. The
        // constructors get clones or a const reference, so re-basing a segment's own curve does
        // not move the points it is compared with.
        const GeoVec3 oldStart = original->PointAt(row.a);
        const GeoVec3 oldEnd = original->PointAt(row.b);
        // One unit after the start, toward the end.
        const GeoVec3 oldNearStart = original->PointAt(row.a + (row.b > row.a ? 1.0 : -1.0));

        // The three constructors that take an interval agree (the one from a segment applies
        // the rule because its source segment is valid).
        const GeoSeg adopted(row.a, row.b, original->Clone());
        const GeoSeg copied(row.a, row.b, *original);
        const GeoSeg fromSegment(row.a, row.b, GeoSeg(0.0, 50.0, original->Clone()));
        for (const GeoSeg* seg : {&adopted, &copied, &fromSegment}) {
            EXPECT_DOUBLE_EQ(seg->t0, row.expectT0);
            EXPECT_DOUBLE_EQ(seg->t1, row.expectT1);
            EXPECT_VEC_NEAR(seg->StartPoint(), oldStart, 1e-9);
            EXPECT_VEC_NEAR(seg->EndPoint(), oldEnd, 1e-9);
            // Asks the curve itself, one unit past the start, to prove the direction of travel. On
            // a circle the same two ends can be joined either way round, so checking the ends
            // alone is not enough: for 8 to 3 this point must be the old P(7), not P(9).
            EXPECT_VEC_NEAR(seg->Curve().PointAt(seg->t0 + 1.0), oldNearStart, 1e-9);
        }
    }
}

TEST(GeoSegConstruct, NullCurveAndDefaultGiveTheEmptySegmentOnAVoidCurve) {
    // Without a curve the given interval has no meaning, so 3 to 7 is dropped and the result
    // matches a default segment.
    const GeoSeg fromNull(3.0, 7.0, std::unique_ptr<GeoKrv>());
    const GeoSeg byDefault;
    for (const GeoSeg* seg : {&fromNull, &byDefault}) {
        // Even an empty segment owns a curve object, so code may go through the pointer without a
        // null check. The assertion is fatal because the checks below rely on that curve.
        ASSERT_NE(seg->curve, nullptr);
        EXPECT_EQ(seg->CurveType(), CURVE_VOID);
        EXPECT_EQ(seg->t0, 0.0);
        EXPECT_EQ(seg->t1, 0.0);
        EXPECT_FALSE(seg->IsValid());
        EXPECT_FALSE(seg->IsValidSegment());
        EXPECT_FALSE(seg->IsClosed());
    }
}

TEST(GeoSegConstruct, FromAnInvalidSegmentStoresTheIntervalAsGiven) {
    // The source's curve is valid but its interval is empty, so no re-basing happens.
    const GeoSeg degenerate(4.0, 4.0, XAxis());
    // With a valid source, 5 to 2 would be turned round and stored as 0 to 3. Here the numbers
    // stay raw and t0 > t1 survives, so a caller cannot assume an ordered interval after this
    // constructor.
    const GeoSeg result(5.0, 2.0, degenerate);
    EXPECT_EQ(result.t0, 5.0);
    EXPECT_EQ(result.t1, 2.0);
    EXPECT_EQ(result.CurveType(), CURVE_STRAIGHT);

    // A default segment is invalid too, so it takes the same path, and its void curve is carried
    // over.
    const GeoSeg fromEmpty(5.0, 2.0, GeoSeg());
    EXPECT_EQ(fromEmpty.t0, 5.0);
    EXPECT_EQ(fromEmpty.t1, 2.0);
    EXPECT_EQ(fromEmpty.CurveType(), CURVE_VOID);
}

TEST(GeoSegConstruct, CopiesAreDeepAndKeepTheInterval) {
    GeoSeg original(-5.0, 5.0, XAxis());
    GeoSeg copy(original);
    // Different pointers show that the curve was cloned. The translation below confirms it by
    // moving the copy and finding the original where it was.
    EXPECT_NE(copy.curve.get(), original.curve.get());
    EXPECT_EQ(copy.t0, -5.0);
    EXPECT_EQ(copy.t1, 5.0);
    copy.Translate({0.0, 3.0, 0.0});
    EXPECT_VEC_NEAR(original.StartPoint(), {-5.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(copy.StartPoint(), {-5.0, 3.0, 0.0}, 1e-12);

    // The target starts as a circle, so the assignment has to replace the kind of curve and not
    // merely its numbers.
    GeoSeg assigned = FullCircle(gOrigin, 1.0);
    assigned = original;
    EXPECT_EQ(assigned.CurveType(), CURVE_STRAIGHT);
    EXPECT_NE(assigned.curve.get(), original.curve.get());
    EXPECT_TRUE(assigned.Equals(original));

    // Going through a reference makes the next line a self-assignment. An assignment that released
    // its own curve before cloning the source would lose the data here.
    GeoSeg& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned.Equals(original));

    // A moved-from segment has a defined state: a void curve and a zero interval, the same as a
    // default segment. That is why copy can still be queried after the move.
    GeoSeg moved(std::move(copy));
    EXPECT_EQ(copy.CurveType(), CURVE_VOID);
    EXPECT_EQ(copy.t1, 0.0);
    EXPECT_VEC_NEAR(moved.StartPoint(), {-5.0, 3.0, 0.0}, 1e-12);
    assigned = std::move(moved);
    EXPECT_EQ(moved.CurveType(), CURVE_VOID);
    EXPECT_VEC_NEAR(assigned.StartPoint(), {-5.0, 3.0, 0.0}, 1e-12);

    // Into a segment that was moved from (an empty one): the source is left empty all the same,
    // and each keeps a curve of its own.
    moved = std::move(assigned);
    EXPECT_EQ(assigned.CurveType(), CURVE_VOID);
    EXPECT_EQ(assigned.t0, 0.0);
    EXPECT_EQ(assigned.t1, 0.0);
    ASSERT_NE(assigned.curve, nullptr);
    EXPECT_NE(assigned.curve.get(), moved.curve.get());
    EXPECT_EQ(moved.CurveType(), CURVE_STRAIGHT);
    // The move hands over the interval unchanged. The negative start is kept, since re-basing
    // belongs to construction from an interval.
    EXPECT_EQ(moved.t0, -5.0);
    EXPECT_VEC_NEAR(moved.StartPoint(), {-5.0, 3.0, 0.0}, 1e-12);
    // Moving one empty segment into another must still leave two separate void curves. A shared or
    // missing one would break the rule that each segment owns its curve.
    GeoSeg empty;
    empty = std::move(assigned);
    EXPECT_EQ(empty.CurveType(), CURVE_VOID);
    EXPECT_EQ(assigned.CurveType(), CURVE_VOID);
    EXPECT_NE(empty.curve.get(), assigned.curve.get());
}

TEST(GeoSegConstruct, NullLineHasZeroOriginAndDirectionAndIsInvalid) {
    EXPECT_EQ(gNullLine.origin, gOrigin);
    EXPECT_EQ(gNullLine.direction, gZeroVector);
    EXPECT_FALSE(gNullLine.IsValid());
}

// ---- Evaluation ----------------------------------------------------------------------------

TEST(GeoSegPointAt, WrapsOnAFullPeriodAndClampsOtherwise) {
    const double r = 5.0;
    const GeoSeg circle = FullCircle(gOrigin, r);
    const GeoSeg quarter = Arc(gOrigin, r, 0.0, kPi / 2);
    const double period = 2.0 * kPi * r;
    // The rows point at the two segments above, which must outlive the table.
    struct Row {
        const char* name;
        const GeoSeg* seg;
        double t;
        GeoVec3 expected;
    };
    // With r = 5 the period is about 31.416. Parameter -1 becomes 30.416, and -1 less three
    // periods, about -95.248, needs four periods added to reach the same value. The quarter arc
    // covers only 0 to 7.854, so -1 and 100 stop at its ends.
    const Row rows[] = {
        {"full circle, -1 wraps to the point at 2 pi r - 1", &circle, -1.0,
         OnCircle(gOrigin, r, (period - 1.0) / r)},
        {"full circle, several turns back still wrap", &circle, -1.0 - 3.0 * period,
         OnCircle(gOrigin, r, (period - 1.0) / r)},
        {"full circle, just beyond the end wraps to 1", &circle, period + 1.0, OnCircle(gOrigin, r, 1.0 / r)},
        {"quarter arc, before the start clamps to the start", &quarter, -1.0, {r, 0.0, 0.0}},
        {"quarter arc, beyond the end clamps to the end", &quarter, 100.0, {0.0, r, 0.0}},
        {"quarter arc, inside is the curve point", &quarter, r * kPi / 4, OnCircle(gOrigin, r, kPi / 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_VEC_NEAR(row.seg->PointAt(row.t), row.expected, 1e-9);
    }
}

TEST(GeoSegTangentAt, OpenSegmentAcceptsOnlyATolerancePastItsEnds) {
    // Unlike PointAt, TangentAt does not clamp on an open segment: beyond the tolerance it answers
    // with the zero vector, which callers have to tell from a direction. Half a tolerance outside
    // still counts as the end, two tolerances do not.
    const GeoSeg line(0.0, 10.0, std::make_unique<GeoGrd>(gOrigin, GeoVec3(0.0, 1.0, 0.0)));
    EXPECT_VEC_NEAR(line.TangentAt(10.0 + 0.5 * gTolerance), gUnitY, 1e-12);
    EXPECT_VEC_NEAR(line.TangentAt(-0.5 * gTolerance), gUnitY, 1e-12);
    EXPECT_EQ(line.TangentAt(10.0 + 2.0 * gTolerance), gZeroVector);
    EXPECT_EQ(line.TangentAt(-2.0 * gTolerance), gZeroVector);

    // On a closed curve a parameter before the start is moved on by one period.
    const double r = 2.0;
    const GeoSeg circle = FullCircle(gOrigin, r);
    // With r = 2, parameter -0.5 lies 0.25 radians before the start, so the tangent is the one at
    // 2 pi - 0.25, about (0.247, 0.969, 0).
    const double angle = 2.0 * kPi - 0.5 / r;
    EXPECT_VEC_NEAR(circle.TangentAt(-0.5), {-std::sin(angle), std::cos(angle), 0.0}, 1e-6);
}

TEST(GeoSegTangentAt, ChordDirectionAndNormalsOfALine) {
    const GeoSeg line = Line({1.0, 1.0, 0.0}, {4.0, 5.0, 0.0}); // direction (0.6, 0.8)
    EXPECT_VEC_NEAR(line.ChordDirectionAt(2.0), {0.6, 0.8, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(line.StartTangent(), {0.6, 0.8, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(line.EndTangent(), {0.6, 0.8, 0.0}, 1e-12);
    // The query point is off the line. A straight segment has the same tangent at each foot, so
    // the expected value does not depend on where the projection lands.
    EXPECT_VEC_NEAR(line.TangentNearPoint({3.0, 2.0, 0.0}), {0.6, 0.8, 0.0}, 1e-12);
    // The right-hand normal: the tangent turned clockwise by 90 degrees.
    EXPECT_VEC_NEAR(line.NormalNearPoint({3.0, 2.0, 0.0}), {0.8, -0.6, 0.0}, 1e-12);
}

// ---- Projection and distances --------------------------------------------------------------

TEST(GeoSegProject, NearestPointsAreClampedToTheSegment) {
    const GeoSeg line = Line({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0});
    struct Row {
        const char* name;
        GeoVec3 query;
        double expectParam;
        GeoVec3 expectPoint;
        double expectDistance, expectDistanceXY;
    };
    // The offsets are 3-4-5 triangles, which separates the two distances. From (4, 3, 4) to its
    // foot (4, 0, 0) the full distance is 5, but dropping z leaves 3. For (13, 4, 0) the offset
    // from the end is (3, 4, 0), so both give 5.
    const Row rows[] = {
        {"foot inside the segment", {4.0, 3.0, 4.0}, 4.0, {4.0, 0.0, 0.0}, 5.0, 3.0},
        {"beyond the end goes to the end point", {13.0, 4.0, 0.0}, 10.0, {10.0, 0.0, 0.0}, 5.0, 5.0},
        {"before the start goes to the start point", {-3.0, 0.0, 4.0}, 0.0, {0.0, 0.0, 0.0}, 5.0, 3.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(line.NearestParameter(row.query), row.expectParam, 1e-9);
        EXPECT_VEC_NEAR(line.NearestPoint(row.query), row.expectPoint, 1e-9);
        // ProjectPoint overwrites its argument with the foot as well as returning it, so it works
        // on a copy and the row's query stays intact for the calls below.
        GeoVec3 inOut = row.query;
        const GeoVec3 projected = line.ProjectPoint(inOut);
        EXPECT_VEC_NEAR(projected, row.expectPoint, 1e-9);
        EXPECT_VEC_NEAR(inOut, row.expectPoint, 1e-9);
        // Here the query and the reference are separate arguments, and the reference is the one
        // that receives the foot.
        GeoVec3 reference = row.query;
        EXPECT_VEC_NEAR(line.ProjectPointInRange(row.query, reference), row.expectPoint, 1e-9);
        EXPECT_VEC_NEAR(reference, row.expectPoint, 1e-9);
        EXPECT_NEAR(line.DistanceTo(row.query), row.expectDistance, 1e-9);
        EXPECT_NEAR(line.DistanceXY(row.query), row.expectDistanceXY, 1e-9);
        EXPECT_EQ(line.ContainsPoint(row.query), false);
    }
    // Containment is a distance test against gTolerance: half a tolerance beside the line is on
    // it, two tolerances are not.
    EXPECT_TRUE(line.ContainsPoint({5.0, 0.5 * gTolerance, 0.0}));
    EXPECT_FALSE(line.ContainsPoint({5.0, 2.0 * gTolerance, 0.0}));
}

TEST(GeoSegProject, ArcDistanceUsesTheNearerEndOutsideTheArc) {
    const GeoSeg arc = Arc(gOrigin, 10.0, 0.0, kPi / 2); // from (10, 0) to (0, 10)
    // The direction to (20, 20) is 45 degrees, inside the quarter, so the foot is on the arc and
    // the distance is 28.284 - 10 = 18.284.
    EXPECT_NEAR(arc.DistanceTo({20.0, 20.0, 0.0}), std::hypot(20.0, 20.0) - 10.0, 1e-9);
    // The point (0, -10) lies on the circle but off the arc: the nearer end is (10, 0).
    EXPECT_NEAR(arc.DistanceTo({0.0, -10.0, 0.0}), std::hypot(10.0, 10.0), 1e-9);
}

TEST(GeoSegProject, DistanceToCurveAndClosestPoints) {
    const GeoSeg line = Line({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0});
    // The other curve is a bare line with no interval, parallel to the segment at y = 5. Each
    // point of the segment is equally near to it, so only the y of the returned point can be
    // checked, not its x.
    const GeoGrd other({0.0, 5.0, 0.0}, {1.0, 0.0, 0.0});
    GeoVec3 onThis;
    EXPECT_NEAR(line.DistanceToCurve(other, onThis), 5.0, 1e-9);
    EXPECT_NEAR(onThis.y, 0.0, 1e-9);

    // Two skew segments whose nearest pair lies at their ends.
    const GeoSeg skew = Line({12.0, 0.0, 3.0}, {12.0, 5.0, 3.0});
    // The first output lies on this segment, the second on the argument. The unbounded lines are
    // nearest at (12, 0, 0) and (12, 0, 3), but this segment stops at x = 10, so its end point is
    // the answer.
    GeoVec3 a, b;
    line.ClosestPointsTo(skew, a, b);
    EXPECT_VEC_NEAR(a, {10.0, 0.0, 0.0}, 1e-6);
    EXPECT_VEC_NEAR(b, {12.0, 0.0, 3.0}, 1e-6);
}

TEST(GeoSegSide, SideAboutPlusZ) {
    const GeoSeg line = Line({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0});
    const GeoSeg ccwCircle = FullCircle(gOrigin, 5.0);
    struct Row {
        const char* name;
        const GeoSeg* seg;
        GeoVec3 point;
        int expected;
    };
    // The sign is +1 on the left of the direction of travel, -1 on the right and 0 on the curve.
    // For (4, 0, 0) the nearest circle point is (5, 0, 0), where start and end meet, so that row
    // checks the side across the seam.
    const Row rows[] = {
        {"left of a line along +X", &line, {3.0, 2.0, 0.0}, 1},
        {"right of a line along +X", &line, {3.0, -2.0, 0.0}, -1},
        {"on the line", &line, {3.0, 0.0, 0.0}, 0},
        {"beyond the end, left of the last chord", &line, {12.0, 1.0, 0.0}, 1},
        {"inside a counter-clockwise circle is left", &ccwCircle, {1.0, 1.0, 0.0}, 1},
        {"outside a counter-clockwise circle is right", &ccwCircle, {7.0, 1.0, 0.0}, -1},
        {"near the circle's start point from inside", &ccwCircle, {4.0, 0.0, 0.0}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.seg->SideOfPoint(row.point), row.expected);
    }
}

// ---- Tests and measures --------------------------------------------------------------------

TEST(GeoSegTests, ClosedValidAndMeasures) {
    const double r = 3.0;
    const GeoSeg circle = FullCircle({1.0, 2.0, 0.0}, r);
    const GeoSeg arc = Arc({1.0, 2.0, 0.0}, r, 0.0, 1.0);
    // The two short segments approach the validity limit from below: a span of zero, then one of
    // half a tolerance. The long line shows that a wide interval with a negative start is still
    // valid.
    const GeoSeg zero(2.0, 2.0, XAxis());
    const GeoSeg shortLine(0.0, 0.5 * gTolerance, XAxis());
    const GeoSeg infinite(-20000.0, 20000.0, XAxis());

    EXPECT_TRUE(circle.IsClosed());
    EXPECT_FALSE(arc.IsClosed());
    EXPECT_FALSE(zero.IsClosed()) << "coincident ends of a zero-length segment do not close it";
    EXPECT_TRUE(circle.IsValid());
    EXPECT_FALSE(zero.IsValid());
    EXPECT_FALSE(shortLine.IsValid()) << "span not above gTolerance";
    EXPECT_TRUE(infinite.IsValid());
    // The span is positive, yet a parameter of size 2e8 is refused while 20000 passes, so validity
    // also limits how large parameters may be.
    EXPECT_FALSE(GeoSeg(-2e8, 0.0, XAxis()).IsValid());

    EXPECT_NEAR(circle.Length(), 2.0 * kPi * r, 1e-9);
    EXPECT_NEAR(arc.Length(), r, 1e-9);
    EXPECT_DOUBLE_EQ(arc.ParameterSpan(), r);
    EXPECT_NEAR(circle.Period(), 2.0 * kPi * r, 1e-9);
    EXPECT_TRUE(circle.IsCircle());
    EXPECT_FALSE(circle.IsLine());
    EXPECT_TRUE(infinite.IsLine());
    EXPECT_EQ(circle.CurveType(), CURVE_CIRCLE);
    EXPECT_VEC_NEAR(circle.Center(), {1.0, 2.0, 0.0}, 1e-12);
    EXPECT_DOUBLE_EQ(circle.Radius(), r);
    // A segment that is not a circle still answers these two calls, with an undefined point and a
    // huge finite radius. Callers should test IsCircle before using either value.
    EXPECT_EQ(infinite.Center(), gUndefinedPoint);
    EXPECT_DOUBLE_EQ(infinite.Radius(), 1e10 / gTolerance);
}

TEST(GeoSegTests, EqualsIgnoresDirectionButNotExtentOrCarrier) {
    // The segment has length 5. The parallel one is shifted by 1 in y, and the shorter one ends at
    // the midpoint (3, 2.5, 0). The shorter one therefore separates the two tests: it has the same
    // carrier, which OnSameCurve accepts, but a different extent, which Equals refuses.
    const GeoSeg line = Line({1.0, 1.0, 0.0}, {5.0, 4.0, 0.0});
    GeoSeg reversed(line);
    reversed.Reverse();
    const GeoSeg rebuiltBackwards = Line({5.0, 4.0, 0.0}, {1.0, 1.0, 0.0});
    const GeoSeg parallel = Line({1.0, 2.0, 0.0}, {5.0, 5.0, 0.0});
    const GeoSeg shorter = Line({1.0, 1.0, 0.0}, {3.0, 2.5, 0.0});
    EXPECT_TRUE(line.Equals(reversed));
    EXPECT_TRUE(line.Equals(rebuiltBackwards));
    EXPECT_FALSE(line.Equals(parallel));
    EXPECT_TRUE(line.Differs(parallel));
    EXPECT_FALSE(line.Equals(shorter));
    EXPECT_TRUE(line.OnSameCurve(shorter));
    EXPECT_FALSE(line.OnSameCurve(parallel));
}

TEST(GeoSegTests, BoundingBoxOfAQuarterArc) {
    // This arc reaches its largest x and y at its ends, (10, 0) and (0, 10), so the tight limits
    // below hold. An arc whose extreme lies between its ends could miss it by up to the chord
    // tolerance.
    const GeoSeg arc = Arc(gOrigin, 10.0, 0.0, kPi / 2);
    const GeoBox3 box = arc.BoundingBox();
    // Flattening keeps its points on the arc and ends exactly at the arc's ends, so the box
    // is exact at the ends and within the chord tolerance at the bulge.
    EXPECT_NEAR(box.xmin, 0.0, 1e-9);
    EXPECT_NEAR(box.ymin, 0.0, 1e-9);
    EXPECT_NEAR(box.xmax, 10.0, 1e-9);
    EXPECT_NEAR(box.ymax, 10.0, 1e-9);
    EXPECT_NEAR(box.zmin, 0.0, 1e-12);
    EXPECT_NEAR(box.zmax, 0.0, 1e-12);
}

TEST(GeoSegTests, PolygonizeStaysOnTheSegmentAndEndsAtItsEnd) {
    const GeoSeg arc = Arc({2.0, 3.0, 0.0}, 4.0, 0.5, 2.5);
    // The buffer size must match the limit passed to Polygonize. On radius 4 a chord error of 0.01
    // allows about 0.141 radians per chord, so this arc of 2 radians needs about 15 chords, well
    // below 200.
    std::vector<GeoVec3> points(200);
    const int count = arc.Polygonize(2, 200, points.data(), 0.01);
    // Fatal, because a count of zero would make the index count - 1 below negative.
    ASSERT_GE(count, 2);
    EXPECT_VEC_NEAR(points[0], arc.StartPoint(), 1e-9);
    EXPECT_VEC_NEAR(points[count - 1], arc.EndPoint(), 1e-9);
    for (int i = 0; i < count; ++i)
        EXPECT_LT(arc.DistanceTo(points[i]), 1e-6) << "point " << i;
    // A chord of a circle is farthest from its arc at the middle, so testing the midpoint bounds
    // the error of the whole chord.
    for (int i = 1; i < count; ++i) {
        // Chord midpoints stay within the chord tolerance of the arc.
        const GeoVec3 mid = GeoVec3Midpoint(points[i - 1], points[i]);
        EXPECT_LT(arc.DistanceTo(mid), 0.01 + 1e-9) << "chord " << i;
    }
}

// A loop of 100 quarter arcs of radius 5 (a wavy band, each arc turning the other way from
// its neighbour, closed by two lines): flattened at 1e-4, every piece is refined on its own to
// that chord error, about 176 chords per arc and 17,600 points in all. Sharing one buffer of
// about a thousand points among the pieces gave 904 points, nine chords per arc.
TEST(GeoSegFlattened, EveryPieceOfALongCompoundReachesTheChordTolerance) {
    std::vector<GeoSeg> pieces;
    const double r = 5.0;
    for (int k = 0; k < 100; ++k) {
        // Quarter arcs alternately bulging up and down along the x axis.
        const double x = k * r * std::sqrt(2.0);
        const GeoVec3 from{x, 0.0, 0.0};
        const GeoVec3 to{x + r * std::sqrt(2.0), 0.0, 0.0};
        // The height of a quarter arc over its chord is r (1 - cos 45 degrees), about 1.464 for r
        // = 5, and the sign alternates with k. The chord is r times the root of 2, about 7.071, so
        // each arc begins where the last one ended.
        const double bulge = (k % 2 == 0 ? 1.0 : -1.0) * r * (1.0 - std::sqrt(0.5));
        pieces.push_back(GeoSegMakeArc3P(from, {x + 0.5 * r * std::sqrt(2.0), bulge, 0.0}, to));
    }
    // The wave ends near x = 707.1. The closing lines drop to y = -10 and return beneath it to the
    // origin, clear of the downward bulges, which reach only about -1.464.
    const double end = 100 * r * std::sqrt(2.0);
    pieces.push_back(GeoSegMakeLine({end, 0.0, 0.0}, {end, -10.0, 0.0}));
    pieces.push_back(GeoSegMakeLine({end, -10.0, 0.0}, {0.0, -10.0, 0.0}));
    pieces.push_back(GeoSegMakeLine({0.0, -10.0, 0.0}, {0.0, 0.0, 0.0}));
    const GeoSeg loop = GeoSegMakeCompound(pieces);
    ASSERT_TRUE(loop.IsClosed());

    const double tolerance = 1e-4;
    const std::vector<GeoVec3> points = loop.Flattened(2, tolerance);
    // Arc step: cos(alpha) = 1 - 2 s / r for each quarter arc, rounded up, plus the lines.
    const double alpha = std::acos(1.0 - 2.0 * tolerance / r);
    // Here alpha is about 0.008944, and a quarter turn divided by it is 175.6, which rounds up to
    // 176 chords. At that step a chord departs from the arc by about 5e-5, half the tolerance, so
    // the final check needs no extra allowance.
    const double chordsPerArc = std::trunc(0.5 * kPi / alpha) + 1.0;
    EXPECT_GE(static_cast<double>(points.size()), 100.0 * chordsPerArc);
    EXPECT_VEC_NEAR(points.front(), loop.StartPoint(), 1e-9);
    EXPECT_VEC_NEAR(points.back(), loop.EndPoint(), 1e-9);
    double worst = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        worst = std::max(worst, loop.DistanceTo(GeoVec3Midpoint(points[i - 1], points[i])));
    EXPECT_LE(worst, tolerance);
}

// ---- In-place edits ------------------------------------------------------------------------

TEST(GeoSegSetInterval, RelimitsReversesAndWraps) {
    GeoSeg backwards(0.0, 10.0, XAxis());
    // An end below the start reverses the curve: the segment now runs from the old P(0) to the old
    // P(-3) and is stored as 0 to 3.
    backwards.SetInterval(0.0, -3.0);
    EXPECT_DOUBLE_EQ(backwards.t0, 0.0);
    EXPECT_DOUBLE_EQ(backwards.t1, 3.0);
    EXPECT_VEC_NEAR(backwards.StartPoint(), {0.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(backwards.EndPoint(), {-3.0, 0.0, 0.0}, 1e-12);

    GeoSeg inner(0.0, 10.0, XAxis());
    // The arguments are parameters of the curve as it stands before the call. Afterwards the start
    // is re-based, so 2 to 6 is stored as 0 to 4 and the old numbers no longer address the same
    // points.
    inner.SetInterval(2.0, 6.0);
    EXPECT_DOUBLE_EQ(inner.t0, 0.0);
    EXPECT_DOUBLE_EQ(inner.t1, 4.0);
    EXPECT_VEC_NEAR(inner.StartPoint(), {2.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(inner.EndPoint(), {6.0, 0.0, 0.0}, 1e-12);

    const double r = 2.0;
    GeoSeg circle = FullCircle(gOrigin, r);
    // The period is 4 pi. The requested 14 pi holds three whole periods, which are dropped,
    // leaving 2 pi, the half turn that ends at (-2, 0, 0).
    circle.SetInterval(0.0, 7.0 * kPi * r); // three and a half turns fold into half a turn
    EXPECT_NEAR(circle.t1, kPi * r, 1e-9);
    EXPECT_VEC_NEAR(circle.EndPoint(), {-r, 0.0, 0.0}, 1e-9);

    GeoSeg collapsed(0.0, 10.0, XAxis());
    // A span far below the tolerance snaps to exactly zero, so no tiny remainder is left in t1.
    collapsed.SetInterval(4.0, 4.0 + 0.001 * gTolerance);
    EXPECT_EQ(collapsed.t1, 0.0);
}

TEST(GeoSegReverse, SwapsTheEndsAndKeepsThePoints) {
    struct Row {
        const char* name;
        GeoSeg seg;
    };
    const Row rows[] = {
        {"line segment", Line({1.0, 2.0, 0.0}, {4.0, -2.0, 1.0})},
        {"arc", Arc({1.0, 1.0, 0.0}, 3.0, 0.3, 2.0)},
        {"full circle", FullCircle({1.0, 1.0, 0.0}, 3.0)},
        {"quasi-infinite line with a negative start", GeoSeg(-20000.0, 20000.0, XAxis())},
        {"line piece with a negative start", GeoSeg(-3.0, 7.0, XAxis())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg reversed(row.seg);
        reversed.Reverse();
        // Reversal changes the curve and leaves the interval alone, even with a negative start. On
        // -3 to 7 the new curve at t has to equal the old one at 4 - t: -3 gives P(7), 7 gives
        // P(-3), and the middle, 2, stays where it was.
        EXPECT_EQ(reversed.t0, row.seg.t0);
        EXPECT_EQ(reversed.t1, row.seg.t1);
        EXPECT_VEC_NEAR(reversed.StartPoint(), row.seg.EndPoint(), 1e-7);
        EXPECT_VEC_NEAR(reversed.EndPoint(), row.seg.StartPoint(), 1e-7);
        EXPECT_VEC_NEAR(reversed.MidPoint(), row.seg.MidPoint(), 1e-7);
        // The target starts empty, so its void curve has to be replaced. The source is const and
        // keeps its direction.
        GeoSeg into;
        row.seg.ReversedInto(into);
        EXPECT_TRUE(into.Equals(row.seg));
        EXPECT_VEC_NEAR(into.StartPoint(), row.seg.EndPoint(), 1e-7);
    }
}

TEST(GeoSegReverse, ReversingTwiceReturnsTheSameParameterisation) {
    // The fixed seed repeats the sequence from run to run, and the trace names seed and trial so
    // that a failing case can be found again.
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
    std::uniform_real_distribution<double> radius(0.5, 20.0);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        const GeoVec3 c(coordinate(rng), coordinate(rng), 0.0);
        // Even trials make a line from the plane z = 0 into space, odd ones an arc in that plane.
        // The two angles are drawn independently, so the arc is clockwise whenever the second is
        // the smaller.
        GeoSeg seg = trial % 2 == 0 ? Line(c, {coordinate(rng), coordinate(rng), coordinate(rng)})
                                    : Arc(c, radius(rng), angle(rng), angle(rng));
        const GeoSeg original(seg);
        seg.Reverse().Reverse();
        // Inner parameters are compared as well as the ends, because a curve could return to the
        // right ends and still run differently between them.
        for (double f : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            const double t = original.t0 + f * (original.t1 - original.t0);
            EXPECT_VEC_NEAR(seg.PointAt(t), original.PointAt(t), 1e-7);
        }
    }
}

TEST(GeoSegExtend, ExtendsOpenSegmentsAtBothEnds) {
    GeoSeg line = Line({1.0, 0.0, 0.0}, {5.0, 0.0, 0.0});
    // The length grows from 4 to 8 while t0 stays 0, so the curve itself is moved back until
    // parameter 0 lies at (-1, 0, 0).
    line.ExtendBothEnds(2.0);
    EXPECT_DOUBLE_EQ(line.t0, 0.0);
    EXPECT_DOUBLE_EQ(line.t1, 8.0);
    EXPECT_VEC_NEAR(line.StartPoint(), {-1.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(line.EndPoint(), {7.0, 0.0, 0.0}, 1e-12);

    // A segment stored with a negative start keeps covering its own points plus the extension.
    GeoSeg negativeStart(-3.0, 7.0, XAxis());
    negativeStart.ExtendBothEnds(1.0);
    EXPECT_VEC_NEAR(negativeStart.StartPoint(), {-4.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(negativeStart.EndPoint(), {8.0, 0.0, 0.0}, 1e-12);

    const double r = 4.0;
    GeoSeg arc = Arc(gOrigin, r, 0.0, kPi / 2);
    // The extension is a length along the curve: 1 on radius 4 turns each end by 0.25 radians.
    arc.ExtendBothEnds(1.0);
    EXPECT_VEC_NEAR(arc.StartPoint(), OnCircle(gOrigin, r, -1.0 / r), 1e-9);
    EXPECT_VEC_NEAR(arc.EndPoint(), OnCircle(gOrigin, r, kPi / 2 + 1.0 / r), 1e-9);

    // Extending an arc past a whole turn is limited to one period.
    GeoSeg big = Arc(gOrigin, 1.0, 0.0, 6.0);
    // The new length would be 6 + 2 = 8, more than the period of about 6.283, so the arc stops at
    // one full turn and does not overlap itself.
    big.ExtendBothEnds(1.0);
    EXPECT_NEAR(big.t1, 2.0 * kPi, 1e-9);

    GeoSeg circle = FullCircle({1.0, 1.0, 0.0}, r);
    const GeoSeg before(circle);
    // A full circle has no free ends, so the call has to leave its interval and start point as
    // they were.
    circle.ExtendBothEnds(3.0);
    EXPECT_EQ(circle.t0, before.t0);
    EXPECT_EQ(circle.t1, before.t1);
    EXPECT_VEC_NEAR(circle.StartPoint(), before.StartPoint(), 1e-12);
}

TEST(GeoSegScale, OpenSegmentsKeepScaledEndsAndLoopsStayWhole) {
    GeoSeg line = Line({1.0, 1.0, 0.0}, {3.0, 1.0, 0.0});
    // Each point moves to twice its offset from (1, 0, 0): (3, 1, 0) has offset (2, 1, 0) and
    // lands on (5, 2, 0). The length doubles, so the interval has to follow.
    line.Scale({1.0, 0.0, 0.0}, 2.0);
    EXPECT_VEC_NEAR(line.StartPoint(), {1.0, 2.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(line.EndPoint(), {5.0, 2.0, 0.0}, 1e-9);
    EXPECT_NEAR(line.Length(), 4.0, 1e-9);

    GeoSeg arc = Arc({1.0, 0.0, 0.0}, 2.0, 0.0, kPi / 2);
    arc.Scale(gOrigin, 3.0);
    EXPECT_VEC_NEAR(arc.StartPoint(), {9.0, 0.0, 0.0}, 1e-6);
    EXPECT_VEC_NEAR(arc.EndPoint(), {3.0, 6.0, 0.0}, 1e-6);

    GeoSeg circle = FullCircle({1.0, 0.0, 0.0}, 2.0);
    // The radius falls from 2 to 1, so one period shrinks from 4 pi to 2 pi. If t1 kept its old
    // value, the segment would run round the circle twice.
    circle.Scale(gOrigin, 0.5);
    EXPECT_TRUE(circle.IsClosed());
    EXPECT_NEAR(circle.t1, 2.0 * kPi, 1e-9);
    EXPECT_VEC_NEAR(circle.Center(), {0.5, 0.0, 0.0}, 1e-12);
}

TEST(GeoSegTransform, RigidMotionsMoveThePointsAndKeepTheInterval) {
    const GeoSeg arc = Arc({1.0, 0.0, 0.0}, 2.0, 0.0, kPi / 2);
    GeoSeg rotated(arc);
    // The arc runs from (3, 0, 0) to (1, 2, 0). A quarter turn maps (x, y) to (-y, x), which gives
    // (0, 3, 0) and (-2, 1, 0).
    rotated.RotateAboutZ(kPi / 2);
    EXPECT_EQ(rotated.t1, arc.t1);
    EXPECT_VEC_NEAR(rotated.StartPoint(), {0.0, 3.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(rotated.EndPoint(), {-2.0, 1.0, 0.0}, 1e-9);

    GeoSeg aboutAxis(arc);
    aboutAxis.Rotate(GeoGrd({1.0, 0.0, 0.0}, gUnitZ), kPi);
    EXPECT_VEC_NEAR(aboutAxis.StartPoint(), {-1.0, 0.0, 0.0}, 1e-9);

    GeoSeg mirrored(arc);
    mirrored.MirrorInPlane(GeoPlane{gOrigin, gUnitY});
    EXPECT_VEC_NEAR(mirrored.EndPoint(), {1.0, -2.0, 0.0}, 1e-9);

    // The frame maps a local point to origin + x xAxis + y yAxis, so (3, 0, 0) becomes (10, 3, 0).
    // TransformFromFrame applies the same mapping in place and TransformToFrame undoes it;
    // swapping the two would move the segment the wrong way.
    GeoAxes frame;
    frame.origin = {10.0, 0.0, 0.0};
    frame.xAxis = gUnitY;
    frame.yAxis = {-1.0, 0.0, 0.0};
    const GeoSeg mapped = arc.TransformedCopy(frame);
    EXPECT_VEC_NEAR(mapped.StartPoint(), {10.0, 3.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(arc.StartPoint(), {3.0, 0.0, 0.0}, 1e-12); // the source is unchanged
    GeoSeg back(mapped);
    back.TransformToFrame(frame);
    EXPECT_VEC_NEAR(back.StartPoint(), arc.StartPoint(), 1e-9);
    GeoSeg forward(arc);
    forward.TransformFromFrame(frame);
    EXPECT_VEC_NEAR(forward.EndPoint(), mapped.EndPoint(), 1e-9);

    const GeoVec3 shift(1.0, 2.0, 3.0);
    const GeoSeg moved = arc.TranslatedCopy(shift);
    EXPECT_VEC_NEAR(moved.StartPoint(), arc.StartPoint() + shift, 1e-12);
    EXPECT_VEC_NEAR(moved.TranslatedCopyBack(shift).EndPoint(), arc.EndPoint(), 1e-12);
    GeoSeg inPlace(arc);
    // The edits return the segment itself, so they can be chained, and the opposite shift cancels
    // the first.
    inPlace.Translate(shift).TranslateBack(shift);
    EXPECT_VEC_NEAR(inPlace.MidPoint(), arc.MidPoint(), 1e-12);
}

TEST(GeoSegParallelCopy, PassesThroughThePointOverTheSameStretch) {
    const GeoSeg line = Line({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0});
    const GeoSeg parallel = line.ParallelCopy({3.0, 4.0, 0.0});
    ASSERT_TRUE(parallel.IsValid());
    EXPECT_VEC_NEAR(parallel.StartPoint(), {0.0, 4.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(parallel.EndPoint(), {10.0, 4.0, 0.0}, 1e-9);

    const GeoSeg arc = Arc(gOrigin, 5.0, 0.0, kPi / 2);
    // The point lies 8 from the centre, so the copy is a concentric arc of radius 8 over the same
    // angles. Its length grows from 2.5 pi to 4 pi, so the old interval could not be reused.
    const GeoSeg outer = arc.ParallelCopy({0.0, 8.0, 0.0});
    ASSERT_TRUE(outer.IsValid());
    EXPECT_NEAR(outer.Radius(), 8.0, 1e-9);
    EXPECT_VEC_NEAR(outer.StartPoint(), {8.0, 0.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(outer.EndPoint(), {0.0, 8.0, 0.0}, 1e-9);
}

TEST(GeoSegForwarders, PassTheSegmentIntervalToTheCurve) {
    const GeoSeg arc = Arc(gOrigin, 5.0, 0.0, kPi); // upper half circle
    // The highest point of the upper half circle: of the two circle points whose tangent is
    // perpendicular to +Y, the one nearer the reference.
    EXPECT_VEC_NEAR(arc.ExtremePointInDirection({0.0, 10.0, 0.0}, gUnitY), {0.0, 5.0, 0.0}, 1e-9);
    GeoVec3 ref(0.0, 10.0, 0.0);
    EXPECT_VEC_NEAR(arc.TangentPointWithDirection(ref, gUnitX), {0.0, 5.0, 0.0}, 1e-9);
    // Two tangents run from (10, 0, 0) to the circle, touching it at plus and minus 60 degrees.
    // The reference above the x axis selects the upper one.
    GeoVec3 near(4.0, 3.0, 0.0);
    const GeoVec3 touch = arc.TangentPointFrom(near, {10.0, 0.0, 0.0});
    // The tangent from (10, 0) touches the circle of radius 5 at angle 60 degrees.
    EXPECT_VEC_NEAR(touch, OnCircle(gOrigin, 5.0, kPi / 3), 1e-6);

    GeoVec3 corners[4];
    // The result is the number of points written. The array has room for four, but an arc yields
    // only its two ends.
    EXPECT_EQ(arc.CornerPoints(4, corners), 2);
    EXPECT_VEC_NEAR(corners[0], {5.0, 0.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(corners[1], {-5.0, 0.0, 0.0}, 1e-9);

    EXPECT_TRUE(arc.IsPlanar());
    EXPECT_TRUE(arc.LiesInPlane(GeoPlane{gOrigin, gUnitZ}));
    // This plane has the same normal but lies one unit higher, so a matching direction alone is
    // not enough.
    EXPECT_FALSE(arc.LiesInPlane(GeoPlane{{0.0, 0.0, 1.0}, gUnitZ}));
    EXPECT_VEC_NEAR(arc.CarrierPlane().normal, gUnitZ, 1e-12);
    // The sides are those of the arc, not of a straight line: the first two points are both inside
    // radius 5, while (-7, 2, 0) is about 7.28 from the centre and so outside.
    EXPECT_TRUE(arc.SameSide({1.0, 1.0, 0.0}, {-1.0, 2.0, 0.0}));
    EXPECT_FALSE(arc.SameSide({1.0, 1.0, 0.0}, {-7.0, 2.0, 0.0}));
}
