// Tests of the approximation of segments by lines and arcs (biarc fitting, the line
// fallbacks) and of the self-crossing check built on it.
#include "kernel/GeoSegApproximate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoEll.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSpline.h"
#include "kernel/GeoVrb.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GeoTestCurves.h"
#include "tests/support/PolylineGrid.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

// The test parabola declared planar in the XY plane (the generic answer is "not planar", which
// would send it to the straight-line fallback), so that the biarc fitting sees a smooth
// free-form curve. Its points are expected to have z = 0.
class PlanarParabola : public GeoTestParabola {
public:
    using GeoTestParabola::GeoTestParabola;
    std::unique_ptr<GeoKrv> Clone() const override { return std::make_unique<PlanarParabola>(*this); }
    bool IsPlanar() const override { return true; }
    GeoPlane CarrierPlane() const override { return GeoPlane{origin, gUnitZ}; }
    bool LiesInPlane(const GeoPlane& plane) const override {
        const double fine = GeoFineTolerance();
        return std::fabs(GeoVec3Dot(origin - plane.point, plane.normal)) < fine &&
               std::fabs(GeoVec3Dot(linear, plane.normal)) < fine &&
               std::fabs(GeoVec3Dot(quadratic, plane.normal)) < fine;
    }
};

// The parabola y = c x^2 over x in [x0, x1].
GeoSeg ParabolaSegment(double c, double x0, double x1) {
    auto curve = std::make_unique<PlanarParabola>(P(x0, c * x0 * x0), P(1.0, 2.0 * c * x0), P(0.0, c));
    return GeoSeg(0.0, x1 - x0, std::move(curve));
}

// A planar curve with a corner: P(u) = (u, |u - kink|) for u = shift + sense t, so two
// straight legs meeting at a right angle at (kink, 0). No biarc fits a piece that holds the
// corner.
class KinkedCurve : public GeoKrv {
public:
    double kink = 0.0;
    double shift = 0.0;
    double sense = 1.0;

    explicit KinkedCurve(double kinkAt) : kink(kinkAt) {}

    std::unique_ptr<GeoKrv> Clone() const override { return std::make_unique<KinkedCurve>(*this); }
    int TypeCode() const override { return kTestParabolaType; }
    GeoVec3 EvaluateAt(double t) const override {
        const double u = shift + sense * t;
        return {u, std::fabs(u - kink), 0.0};
    }
    void TransformFromFrame(const GeoAxes&) override { ADD_FAILURE() << "not used by these tests"; }
    void ScaleAbout(const GeoVec3&, double) override { ADD_FAILURE() << "not used by these tests"; }
    void Reverse() override { sense = -sense; }
    void MoveStartTo(double t) override { shift += sense * t; }
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3&) const override { return Clone(); }
    bool IsValid() const override { return true; }
    bool IsSmooth() const override { return false; }
    bool IsPlanar() const override { return true; }
};

// The ellipse about the origin with semi-axes a along X and b along Y, counter-clockwise about
// +Z, over the angles [0, sweep] (its parameter is the angle times (a + b) / 2).
GeoSeg EllipseSegment(double a, double b, double sweep) {
    auto ellipse = std::make_unique<GeoEll>(gOrigin, P(a, 0), P(0, b), gUnitZ);
    return GeoSeg(0.0, sweep * 0.5 * (a + b), std::move(ellipse));
}

// A reference curve given by formula over [from, to], for distances independent of the
// kernel's own searches.
struct ReferenceCurve {
    std::function<GeoVec3(double)> point;
    double from = 0.0;
    double to = 0.0;
};

ReferenceCurve EllipseReference(double a, double b, double sweep) {
    return {[a, b](double angle) { return P(a * std::cos(angle), b * std::sin(angle)); }, 0.0, sweep};
}

ReferenceCurve ParabolaReference(double c, double x0, double x1) {
    return {[c](double x) { return P(x, c * x * x); }, x0, x1};
}

// Distance from the point to the reference curve: the nearest of 2000 samples, refined by a
// ternary search over the two sample steps around it (the distance has one minimum there).
double DistanceToCurve(const GeoVec3& p, const ReferenceCurve& curve) {
    constexpr int kSamples = 2000;
    const double step = (curve.to - curve.from) / kSamples;
    int best = 0;
    double bestDistance = 1e300;
    for (int i = 0; i <= kSamples; ++i) {
        const double d = GeoVec3Distance(p, curve.point(curve.from + i * step));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    double lo = std::max(curve.from, curve.from + (best - 1) * step);
    double hi = std::min(curve.to, curve.from + (best + 1) * step);
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double m1 = lo + (hi - lo) / 3.0;
        const double m2 = hi - (hi - lo) / 3.0;
        if (GeoVec3Distance(p, curve.point(m1)) < GeoVec3Distance(p, curve.point(m2)))
            hi = m2;
        else
            lo = m1;
    }
    return std::min(bestDistance, GeoVec3Distance(p, curve.point(0.5 * (lo + hi))));
}

double DistanceToSegment(const GeoVec3& p, const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 ab = b - a;
    const double lengthSquared = GeoVec3Dot(ab, ab);
    const double s = lengthSquared > 0.0 ? std::clamp(GeoVec3Dot(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return GeoVec3Distance(p, a + ab * s);
}

// Distance from the point to the polyline through the points.
double DistanceToPolyline(const GeoVec3& p, const std::vector<GeoVec3>& polyline) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < polyline.size(); ++i)
        best = std::min(best, DistanceToSegment(p, polyline[i], polyline[i + 1]));
    return best;
}

::testing::AssertionResult OnlyLinesAndArcs(const std::vector<GeoSeg>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int type = pieces[i].CurveType();
        if (type != CURVE_STRAIGHT && type != CURVE_CIRCLE)
            return ::testing::AssertionFailure() << "piece " << i << " has curve type " << type;
    }
    return ::testing::AssertionSuccess();
}

// The pieces follow each other end to end from the start of the original to its end.
::testing::AssertionResult IsChainFromTo(const std::vector<GeoSeg>& pieces, const GeoVec3& start,
                                         const GeoVec3& end, double tol) {
    if (pieces.empty())
        return ::testing::AssertionFailure() << "no pieces";
    if (auto r = GeoPointNear(pieces.front().StartPoint(), start, tol); !r)
        return r << " (start of the first piece)";
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (auto r = GeoPointNear(pieces[i].EndPoint(), pieces[i + 1].StartPoint(), tol); !r)
            return r << " (joint after piece " << i << ")";
    }
    if (auto r = GeoPointNear(pieces.back().EndPoint(), end, tol); !r)
        return r << " (end of the last piece)";
    return ::testing::AssertionSuccess();
}

// The largest distance of 17 evenly spaced points of every piece from the reference.
double MaxDeviation(const std::vector<GeoSeg>& pieces,
                    const std::function<double(const GeoVec3&)>& distance) {
    double worst = 0.0;
    for (const GeoSeg& piece : pieces) {
        for (int i = 0; i <= 16; ++i)
            worst = std::max(worst, distance(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / 16.0)));
    }
    return worst;
}

double MaxDeviation(const std::vector<GeoSeg>& pieces, const ReferenceCurve& reference) {
    return MaxDeviation(pieces, [&](const GeoVec3& p) { return DistanceToCurve(p, reference); });
}

// True when the pieces share their tangent at every joint (within maxAngle radians).
::testing::AssertionResult IsTangentContinuous(const std::vector<GeoSeg>& pieces, double maxAngle) {
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const double angle = GeoVec3AngleBetween(pieces[i].EndTangent(), pieces[i + 1].StartTangent());
        if (!(angle <= maxAngle))
            return ::testing::AssertionFailure()
                   << "tangents turn by " << angle << " at the joint after piece " << i;
    }
    return ::testing::AssertionSuccess();
}

// The largest turn allowed at a joint: an arc replaced by its chord because it turns by less
// than gTolerance radians leaves a bend of up to half that at its ends.
constexpr double kJointAngle = 2e-4;

} // namespace

// ---- Lines, arcs and circles pass unchanged ----------------------------------------------------

TEST(GeoSegApproximateArcs, LinesArcsAndCirclesComeBackUnchanged) {
    struct Case {
        const char* name;
        GeoSeg segment;
        double tolerance;
    };
    const Case cases[] = {
        {"line", GeoSegMakeLine(P(1, 2), P(7, -3)), 0.01},
        {"quarter arc", GeoSegMakeArc(P(0, 0), 5.0, 0.0, 0.5 * kPi), 0.01},
        {"clockwise arc", GeoSegMakeArc(P(3, 1), 2.0, 2.0, 0.5), 1e-6},
        {"full circle, coarse", GeoSegMakeCircle(P(1, 1), 4.0), 1.0},
        {"full circle, fine", GeoSegMakeCircle(P(1, 1), 4.0), 1e-9},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoSeg result = GeoSegApproximateArcs(row.segment, row.tolerance);
        EXPECT_EQ(result.CurveType(), row.segment.CurveType());
        EXPECT_TRUE(result.Equals(row.segment));
        EXPECT_NEAR(result.Length(), row.segment.Length(), 1e-9);
        EXPECT_VEC_NEAR(result.MidPoint(), row.segment.MidPoint(), 1e-9);
    }
}

TEST(GeoSegApproximateArcs, EmptySegmentGivesEmptySegment) {
    const GeoSeg result = GeoSegApproximateArcs(GeoSeg(), 0.01);
    EXPECT_FALSE(result.IsValid());
    EXPECT_EQ(result.CurveType(), CURVE_VOID);
}

// ---- Smooth free-form curves -------------------------------------------------------------------

TEST(GeoSegApproximateArcs, QuarterEllipseStaysWithinTolerance) {
    const double a = 20.0;
    const double b = 10.0;
    const GeoSeg quarter = EllipseSegment(a, b, 0.5 * kPi);
    const ReferenceCurve reference = EllipseReference(a, b, 0.5 * kPi);

    const GeoSeg result = GeoSegApproximateArcs(quarter, 0.01);
    ASSERT_TRUE(result.IsValid());
    const std::vector<GeoSeg> pieces = result.Explode();
    EXPECT_TRUE(OnlyLinesAndArcs(pieces));
    EXPECT_TRUE(IsChainFromTo(pieces, P(a, 0), P(0, b), 1e-9));
    EXPECT_LE(MaxDeviation(pieces, reference), 0.01);
    EXPECT_TRUE(IsTangentContinuous(pieces, kJointAngle));
}

// Every accepted biarc has its thirds and its joint within half the tolerance of the curve.
TEST(GeoSegFitArcs, TestPointsOfQuarterEllipseLieWithinHalfTolerance) {
    const GeoSeg quarter = EllipseSegment(20.0, 10.0, 0.5 * kPi);
    const ReferenceCurve reference = EllipseReference(20.0, 10.0, 0.5 * kPi);
    const std::vector<GeoSeg> pieces = GeoSegFitArcs(quarter, 0.01, true);
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(OnlyLinesAndArcs(pieces));
    for (const GeoSeg& piece : pieces) {
        for (double f : {1.0 / 3.0, 2.0 / 3.0, 1.0}) {
            const GeoVec3 p = piece.PointAt(piece.t0 + f * (piece.t1 - piece.t0));
            EXPECT_LE(DistanceToCurve(p, reference), 0.005 + 1e-9);
        }
    }
}

// A closed curve is halved, and each half (exactly half the period) halved again, before any
// biarc is tried: the four quarter points are joints of the result.
TEST(GeoSegApproximateArcs, FullEllipseIsFittedInQuarters) {
    const double a = 6.0;
    const double b = 2.0;
    const GeoSeg ellipse = EllipseSegment(a, b, 2.0 * kPi);
    ASSERT_TRUE(ellipse.IsClosed());
    const std::vector<GeoSeg> pieces = GeoSegFitArcs(ellipse, 0.001, true);
    EXPECT_TRUE(OnlyLinesAndArcs(pieces));
    EXPECT_TRUE(IsChainFromTo(pieces, P(a, 0), P(a, 0), 1e-9));
    EXPECT_LE(MaxDeviation(pieces, EllipseReference(a, b, 2.0 * kPi)), 0.001);
    for (const GeoVec3& quarterPoint : {P(0, b), P(-a, 0), P(0, -b)}) {
        const bool isJoint = std::any_of(pieces.begin(), pieces.end(), [&](const GeoSeg& piece) {
            return GeoVec3Distance(piece.EndPoint(), quarterPoint) < 1e-9;
        });
        EXPECT_TRUE(isJoint) << "no piece ends at (" << quarterPoint.x << ", " << quarterPoint.y << ")";
    }
    const GeoSeg joined = GeoSegApproximateArcs(ellipse, 0.001);
    EXPECT_TRUE(joined.IsClosed());
}

TEST(GeoSegApproximateArcs, ParabolaStaysWithinEachTolerance) {
    const double c = 0.25;
    const GeoSeg parabola = ParabolaSegment(c, -3.0, 5.0);
    const ReferenceCurve reference = ParabolaReference(c, -3.0, 5.0);
    for (double tolerance : {0.1, 0.01, 0.001}) {
        SCOPED_TRACE(tolerance);
        const std::vector<GeoSeg> pieces = GeoSegApproximateArcs(parabola, tolerance).Explode();
        EXPECT_TRUE(OnlyLinesAndArcs(pieces));
        EXPECT_TRUE(IsChainFromTo(pieces, P(-3, 2.25), P(5, 6.25), 1e-9));
        EXPECT_LE(MaxDeviation(pieces, reference), tolerance);
        EXPECT_TRUE(IsTangentContinuous(pieces, kJointAngle));
    }
}

// A compound is fitted piece by piece: its lines and arcs are kept as they are and only the
// free-form piece is replaced.
TEST(GeoSegApproximateArcs, CompoundKeepsItsLinesAndArcs) {
    const GeoSeg line = GeoSegMakeLine(P(-6, 4), P(-2, 1));
    const GeoSeg parabola = ParabolaSegment(0.25, -2.0, 2.0);
    const GeoSeg arc = GeoSegMakeArcStartDirEnd(P(2, 1), P(1, 1), P(6, 0));
    const std::vector<GeoSeg> chain = {line, parabola, arc};
    const GeoSeg compound = GeoSegMakeCompound(chain);
    ASSERT_EQ(compound.CurveType(), CURVE_COMPOUND);

    const std::vector<GeoSeg> pieces = GeoSegFitArcs(compound, 0.01, true);
    EXPECT_TRUE(OnlyLinesAndArcs(pieces));
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_TRUE(IsChainFromTo(pieces, P(-6, 4), P(6, 0), 1e-9));
    EXPECT_TRUE(pieces.front().Equals(line));
    EXPECT_TRUE(pieces.back().Equals(arc));
    std::vector<GeoSeg> middle(pieces.begin() + 1, pieces.end() - 1);
    EXPECT_LE(MaxDeviation(middle, ParabolaReference(0.25, -2.0, 2.0)), 0.01);
}

// ---- Straight-line fallbacks -------------------------------------------------------------------

// A helix is not planar: it becomes straight lines whose vertices lie on it and whose chords
// stay within the tolerance (for a helix the chord's distance is its sagitta in projection).
TEST(GeoSegApproximateArcs, HelixTurnBecomesLines) {
    const double radius = 5.0;
    const double pitch = 3.0;
    auto helix = std::make_unique<GeoHlx>(gOrigin, gUnitZ, P(radius, 0), pitch);
    const GeoSeg turn(0.0, 2.0 * kPi * radius, std::move(helix));
    ASSERT_FALSE(turn.IsPlanar());

    const double tolerance = 0.01;
    const std::vector<GeoSeg> pieces = GeoSegFitArcs(turn, tolerance, true);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_TRUE(IsChainFromTo(pieces, P(radius, 0), GeoVec3(radius, 0, pitch), 1e-9));
    for (const GeoSeg& piece : pieces) {
        ASSERT_EQ(piece.CurveType(), CURVE_STRAIGHT);
        const GeoVec3 s = piece.StartPoint();
        EXPECT_NEAR(std::hypot(s.x, s.y), radius, 1e-9);
        const GeoVec3 m = piece.MidPoint();
        EXPECT_LE(radius - std::hypot(m.x, m.y), tolerance);
    }
}

// Halving a piece with a corner never gives a biarc that fits; at the depth limit the piece
// is flattened. The result must still hold lines and arcs only, reach the corner and follow
// the curve within the tolerance (a piece of the free-form curve passed on would not be
// expressible in DXF or G-code).
TEST(GeoSegApproximateArcs, CornerThatResistsBiarcsBecomesLines) {
    const GeoToleranceScope fineTolerance(1e-7);
    const double pieceAtLimit = 2.0 / 65536.0;
    // The corner sits in the middle of a piece at the depth limit, where no biarc comes near it.
    const double kink = (46341.0 + 0.5) * pieceAtLimit - 1.0;
    const GeoSeg kinked(-1.0, 1.0, std::make_unique<KinkedCurve>(kink));
    const double tolerance = 1e-6;

    const std::vector<GeoSeg> pieces = GeoSegFitArcs(kinked, tolerance, true);
    EXPECT_TRUE(OnlyLinesAndArcs(pieces));
    EXPECT_TRUE(IsChainFromTo(pieces, P(-1, 1 + kink), P(1, 1 - kink), 1e-9));
    const std::vector<GeoVec3> legs = {P(-1, 1 + kink), P(kink, 0), P(1, 1 - kink)};
    EXPECT_LE(MaxDeviation(pieces, [&](const GeoVec3& p) { return DistanceToPolyline(p, legs); }), tolerance);
    double nearest = 1e300;
    for (const GeoSeg& piece : pieces)
        nearest = std::min(nearest, piece.DistanceTo(P(kink, 0)));
    EXPECT_LE(nearest, tolerance);

    const GeoSeg joined = GeoSegApproximateArcs(kinked, tolerance);
    EXPECT_TRUE(OnlyLinesAndArcs(joined.Explode()));
}

TEST(GeoSegFitLines, ArcBecomesChordsWithinTolerance) {
    const double radius = 10.0;
    const GeoSeg arc = GeoSegMakeArc(P(0, 0), radius, 0.0, 0.75 * kPi);
    for (int maxPoints : {1000, 4}) {
        SCOPED_TRACE(maxPoints);
        const std::vector<GeoSeg> lines = GeoSegFitLines(arc, maxPoints, 0.05);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(static_cast<int>(lines.size()), maxPoints - 1);
        EXPECT_TRUE(IsChainFromTo(lines, arc.StartPoint(), arc.EndPoint(), 1e-9));
        for (const GeoSeg& line : lines) {
            EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
            EXPECT_NEAR(GeoVec3Length(line.EndPoint()), radius, 1e-9);
            if (maxPoints == 1000) {
                EXPECT_LE(radius - GeoVec3Length(line.MidPoint()), 0.05);
            }
        }
    }
    EXPECT_TRUE(GeoSegFitLines(arc, 1, 0.05).empty());
}

// ---- Biarcs -----------------------------------------------------------------------------------

// For random pieces of an ellipse and a parabola: the biarc starts at the piece's start along
// its start tangent, ends at its end along its end tangent, and its two arcs share their
// tangent at the joint.
TEST(GeoSegFitBiarc, MatchesEndTangentsAndIsSmoothAtTheJoint) {
    const unsigned seed = 20240611;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        GeoSeg piece;
        if (trial % 2 == 0) {
            const GeoSeg ellipse = EllipseSegment(8.0, 3.0, 2.0 * kPi);
            const double period = ellipse.Period();
            const double from = period * unit(random);
            const double span = 0.45 * period * (0.05 + 0.95 * unit(random));
            ellipse.SubSegment(from, std::min(from + span, period), piece);
        } else {
            const double x0 = -4.0 + 8.0 * unit(random);
            const double x1 = x0 + 0.1 + 4.0 * unit(random);
            piece = ParabolaSegment(0.3, x0, x1);
        }
        if (!piece.IsValid())
            continue;
        SCOPED_TRACE(trial);
        const std::vector<GeoSeg> biarc = GeoSegFitBiarc(piece);
        ASSERT_EQ(biarc.size(), 2u);
        EXPECT_TRUE(OnlyLinesAndArcs(biarc));
        EXPECT_VEC_NEAR(biarc[0].StartPoint(), piece.StartPoint(), 1e-9);
        EXPECT_VEC_NEAR(biarc[1].EndPoint(), piece.EndPoint(), 1e-9);
        EXPECT_VEC_NEAR(biarc[0].EndPoint(), biarc[1].StartPoint(), 1e-9);
        EXPECT_LE(GeoVec3AngleBetween(biarc[0].StartTangent(), piece.StartTangent()), kJointAngle);
        EXPECT_LE(GeoVec3AngleBetween(biarc[1].EndTangent(), piece.EndTangent()), kJointAngle);
        EXPECT_TRUE(IsTangentContinuous(biarc, kJointAngle));
    }
}

TEST(GeoSegFitBiarc, SpecialCases) {
    // y = x^3 over [-1, 1]: equal end tangents that cross the chord give the S-shaped biarc
    // through the middle of the chord, which here is the curve's own point of inflection.
    class PlanarCubic : public KinkedCurve {
    public:
        PlanarCubic() : KinkedCurve(0.0) {}
        std::unique_ptr<GeoKrv> Clone() const override { return std::make_unique<PlanarCubic>(*this); }
        GeoVec3 EvaluateAt(double t) const override {
            const double u = shift + sense * t;
            return {u, u * u * u, 0.0};
        }
    };
    const GeoSeg cubic(-1.0, 1.0, std::make_unique<PlanarCubic>());
    const std::vector<GeoSeg> sCurve = GeoSegFitBiarc(cubic);
    ASSERT_EQ(sCurve.size(), 2u);
    EXPECT_VEC_NEAR(sCurve[0].EndPoint(), P(0, 0), 1e-9);
    EXPECT_TRUE(IsTangentContinuous(sCurve, kJointAngle));

    // A straight free-form curve (a parabola without curvature): the one line.
    auto straight = std::make_unique<PlanarParabola>(P(1, 1), GeoVec3Normalized(P(3, 4)), gZeroVector);
    const std::vector<GeoSeg> line = GeoSegFitBiarc(GeoSeg(0.0, 10.0, std::move(straight)));
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].CurveType(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(line[0].EndPoint(), P(7, 9), 1e-9);

    // Lines and circles are returned as they are; non-planar curves get nothing.
    const GeoSeg arc = GeoSegMakeArc(P(0, 0), 3.0, 0.2, 2.0);
    const std::vector<GeoSeg> same = GeoSegFitBiarc(arc);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_TRUE(same[0].Equals(arc));
    const GeoSeg helix(0.0, 10.0, std::make_unique<GeoHlx>(gOrigin, gUnitZ, P(2, 0), 1.0));
    EXPECT_TRUE(GeoSegFitBiarc(helix).empty());
}

// ---- Nearly straight pieces --------------------------------------------------------------------

TEST(GeoSegLineIfFlat, ReplacesPiecesThatHardlyTurn) {
    struct Case {
        const char* name;
        GeoSeg segment;
        bool becomesLine;
    };
    // Radius 10: an arc turns by length / 10 radians; gTolerance is 1e-4 radians.
    const Case cases[] = {
        {"arc turning 5e-5 rad", GeoSegMakeArc(P(0, 0), 10.0, 1.0, 1.0 + 5e-5), true},
        {"arc turning 2e-4 rad", GeoSegMakeArc(P(0, 0), 10.0, 1.0, 1.0 + 2e-4), false},
        {"quarter arc", GeoSegMakeArc(P(0, 0), 10.0, 0.0, 0.5 * kPi), false},
        {"free-form piece", ParabolaSegment(1.0, 0.0, 2.0), true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoSeg segment = row.segment;
        const GeoVec3 p = P(-1, -2);
        const GeoVec3 q = P(3, 5);
        GeoSegLineIfFlat(segment, p, q);
        if (row.becomesLine) {
            EXPECT_EQ(segment.CurveType(), CURVE_STRAIGHT);
            EXPECT_VEC_NEAR(segment.StartPoint(), p, 1e-12);
            EXPECT_VEC_NEAR(segment.EndPoint(), q, 1e-12);
        } else {
            EXPECT_TRUE(segment.Equals(row.segment));
            EXPECT_EQ(segment.CurveType(), CURVE_CIRCLE);
        }
    }
}

// ---- Self-crossings ----------------------------------------------------------------------------

namespace {

// Restores the check's globals after each test.
class GeoSegSelfCrossingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSegment_ = gSelfCrossSegment;
        std::copy(gSelfCrossPoints, gSelfCrossPoints + kSelfCrossMaxPoints, savedPoints_);
    }
    void TearDown() override {
        gSelfCrossSegment = savedSegment_;
        std::copy(savedPoints_, savedPoints_ + kSelfCrossMaxPoints, gSelfCrossPoints);
    }

    static std::vector<GeoVec3> Crossings(const GeoSeg& contour) {
        gSelfCrossSegment = contour;
        const int n = GeoSegSelfCrossings();
        return std::vector<GeoVec3>(gSelfCrossPoints, gSelfCrossPoints + n);
    }

private:
    GeoSeg savedSegment_;
    GeoVec3 savedPoints_[kSelfCrossMaxPoints];
};

// A smooth figure-eight: two lines through the origin at +-30 degrees, joined on each side by
// the arc of radius 3 about (+-6, 0) that touches both (the tangents from the origin touch that
// circle at distance sqrt(27) from it).
GeoSeg FigureEight() {
    const double t = std::sqrt(27.0);
    const double c = std::cos(kPi / 6.0);
    const double s = std::sin(kPi / 6.0);
    const GeoVec3 upperRight = P(t * c, t * s);
    const GeoVec3 lowerRight = P(t * c, -t * s);
    const std::vector<GeoSeg> pieces = {
        GeoSegMakeLine(-1.0 * upperRight, upperRight),
        GeoSegMakeArc3P(upperRight, P(9, 0), lowerRight),
        GeoSegMakeLine(lowerRight, -1.0 * lowerRight),
        GeoSegMakeArc3P(-1.0 * lowerRight, P(-9, 0), -1.0 * upperRight),
    };
    return GeoSegMakeCompound(pieces);
}

// The closed polyline through the corners of a regular n-gon of radius r, visiting every
// step-th corner.
GeoSeg StarPolygon(int n, int step, double r) {
    std::vector<GeoVec3> points;
    for (int i = 0; i <= n; ++i) {
        const double angle = 0.5 * kPi + 2.0 * kPi * ((i * step) % n) / n;
        points.push_back(P(r * std::cos(angle), r * std::sin(angle)));
    }
    return GeoSegMakePolyline(points);
}

GeoSeg RoundedRectangle() {
    const std::vector<GeoSeg> pieces = {
        GeoSegMakeLine(P(1, 0), P(9, 0)),   GeoSegMakeArc(P(9, 1), 1.0, -0.5 * kPi, 0.0),
        GeoSegMakeLine(P(10, 1), P(10, 5)), GeoSegMakeArc(P(9, 5), 1.0, 0.0, 0.5 * kPi),
        GeoSegMakeLine(P(9, 6), P(1, 6)),   GeoSegMakeArc(P(1, 5), 1.0, 0.5 * kPi, kPi),
        GeoSegMakeLine(P(0, 5), P(0, 1)),   GeoSegMakeArc(P(1, 1), 1.0, kPi, 1.5 * kPi),
    };
    return GeoSegMakeCompound(pieces);
}

} // namespace

TEST_F(GeoSegSelfCrossingsTest, SingleCrossings) {
    struct Case {
        const char* name;
        GeoSeg contour;
        GeoVec3 crossing;
    };
    const std::vector<GeoVec3> bowTie = {P(0, 0), P(10, 10), P(10, 0), P(0, 10), P(0, 0)};
    // The last line from (10, 10) to (5, -5) crosses the first at y = 0, x = 10 - 10/3.
    const std::vector<GeoVec3> hook = {P(0, 0), P(10, 0), P(10, 10), P(5, -5)};
    const Case cases[] = {
        {"closed bow tie", GeoSegMakePolyline(bowTie), P(5, 5)},
        {"figure-eight of lines and arcs", FigureEight(), P(0, 0)},
        {"open hook", GeoSegMakePolyline(hook), P(20.0 / 3.0, 0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<GeoVec3> found = Crossings(row.contour);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_VEC_NEAR(found[0], row.crossing, 1e-9);
    }
}

// A pentagram crosses itself at the five corners of its inner pentagon, which lie at
// r cos(72 deg) / cos(36 deg) from the centre.
TEST_F(GeoSegSelfCrossingsTest, PentagramCrossesAtItsInnerPentagon) {
    const double r = 10.0;
    const std::vector<GeoVec3> found = Crossings(StarPolygon(5, 2, r));
    ASSERT_EQ(found.size(), 5u);
    const double inner = r * std::cos(0.4 * kPi) / std::cos(0.2 * kPi);
    for (const GeoVec3& p : found)
        EXPECT_NEAR(GeoVec3Length(p), inner, 1e-9);
    for (size_t i = 0; i < found.size(); ++i) {
        for (size_t j = i + 1; j < found.size(); ++j)
            EXPECT_GT(GeoVec3Distance(found[i], found[j]), 1.0) << "points " << i << " and " << j;
    }
}

TEST_F(GeoSegSelfCrossingsTest, ConvexLoopsHaveNone) {
    struct Case {
        const char* name;
        GeoSeg contour;
    };
    const std::vector<GeoVec3> square = {P(0, 0), P(4, 0), P(4, 4), P(0, 4), P(0, 0)};
    const Case cases[] = {
        {"circle", GeoSegMakeCircle(P(2, 3), 5.0)},  {"square", GeoSegMakePolyline(square)},
        {"rounded rectangle", RoundedRectangle()},   {"ellipse", EllipseSegment(7.0, 2.0, 2.0 * kPi)},
        {"regular hexagon", StarPolygon(6, 1, 3.0)}, {"open arc", GeoSegMakeArc(P(0, 0), 5.0, 0.0, 4.0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Crossings(row.contour).empty());
    }
}

TEST_F(GeoSegSelfCrossingsTest, SegmentWithoutSpanHasNone) {
    EXPECT_TRUE(Crossings(GeoSeg()).empty());
}

TEST_F(GeoSegSelfCrossingsTest, EveryCrossingIsFoundBeyondTheThirtyTheCheckShows) {
    // A zigzag of 40 teeth closed by a straight return along its middle line: the return crosses
    // every tooth once, at x = k + 0.5. The interactive check keeps the first 30; the list keeps
    // them all.
    constexpr int kTeeth = 40;
    std::vector<GeoVec3> corners = {P(-1, 0)};
    for (int k = 0; k <= kTeeth; ++k)
        corners.push_back(P(k, k % 2 == 0 ? 1.0 : -1.0));
    corners.push_back(P(kTeeth + 1, 0));
    corners.push_back(P(-1, 0));
    const GeoSeg zigzag = GeoSegMakePolyline(corners);
    std::vector<GeoVec3> all = GeoSegFindSelfCrossings(zigzag);
    ASSERT_EQ(all.size(), static_cast<size_t>(kTeeth));
    std::sort(all.begin(), all.end(), [](const GeoVec3& p, const GeoVec3& q) { return p.x < q.x; });
    for (int k = 0; k < kTeeth; ++k)
        EXPECT_VEC_NEAR(all[static_cast<size_t>(k)], P(k + 0.5, 0.0), 1e-9);
    EXPECT_EQ(Crossings(zigzag).size(), static_cast<size_t>(kSelfCrossMaxPoints));
}

// ---- Work and point ceilings -------------------------------------------------------------

namespace {

// The pieces form one chain from the curve's start to its end, of lines and arcs only.
void ExpectChainOfLinesAndArcs(const std::vector<GeoSeg>& pieces, const GeoSeg& curve) {
    ASSERT_FALSE(pieces.empty());
    EXPECT_VEC_NEAR(pieces.front().StartPoint(), curve.StartPoint(), 1e-6);
    EXPECT_VEC_NEAR(pieces.back().EndPoint(), curve.EndPoint(), 1e-6);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pieces[i].IsLine() || pieces[i].IsCircle());
        if (i > 0) {
            EXPECT_VEC_NEAR(pieces[i].StartPoint(), pieces[i - 1].EndPoint(), 1e-6);
        }
    }
}

// A spline through points of a gentle wave of which one lies 1e7 away (a stray point): its
// flanks are steep and its tip is sharp at the scale of the tolerance.
GeoSeg SplineWithOutlier() {
    std::vector<GeoVec3> points;
    for (int i = 0; i < 30; ++i)
        points.push_back(P(i, std::sin(0.3 * i)));
    points[12].y = 1e7;
    return GeoSegMakeInterpolatingSpline(points);
}

} // namespace

TEST(GeoSegFitArcsWithinBudget, ACurveThatFitsWithinTheBudgetIsFittedAsWithoutOne) {
    const GeoSeg quarter = EllipseSegment(100.0, 30.0, 0.5 * kPi);
    const GeoArcFit fit = GeoSegFitArcsWithinBudget(quarter, 0.001, true);
    EXPECT_FALSE(fit.coarsened);
    EXPECT_DOUBLE_EQ(fit.tolerance, 0.001);
    const std::vector<GeoSeg> unbounded = GeoSegFitArcs(quarter, 0.001, true);
    ASSERT_EQ(fit.pieces.size(), unbounded.size());
    for (size_t i = 0; i < unbounded.size(); ++i)
        EXPECT_VEC_NEAR(fit.pieces[i].EndPoint(), unbounded[i].EndPoint(), 1e-12);
}

// Over its budget the fit coarsens the tolerance until it fits: the result keeps the tolerance
// it reports, and a quarter of it would not have fitted.
TEST(GeoSegFitArcsWithinBudget, OverItsBudgetTheFitCoarsensToAToleranceThatFitsAndKeepsIt) {
    const GeoSeg ellipse = GeoSegMakeEllipseXY(0, 0, 0.3, 100, 30);
    constexpr size_t kBudget = 24;
    const GeoArcFit fit = GeoSegFitArcsWithinBudget(ellipse, 1e-4, true, kBudget);
    EXPECT_TRUE(fit.coarsened);
    EXPECT_GT(fit.tolerance, 1e-4);
    ExpectChainOfLinesAndArcs(fit.pieces, ellipse);
    for (const GeoSeg& piece : fit.pieces)
        for (double f : {0.25, 0.5, 0.75})
            EXPECT_LE(ellipse.DistanceTo(piece.PointAt(piece.t0 + f * (piece.t1 - piece.t0))), fit.tolerance);
    EXPECT_TRUE(GeoSegFitArcsWithinBudget(ellipse, 0.25 * fit.tolerance, true, kBudget).coarsened);
}

// A long chain of lines and arcs costs nothing: it is never coarsened, however long.
TEST(GeoSegFitArcsWithinBudget, LinesAndArcsOfACompoundAreNeverCoarsened) {
    std::vector<GeoSeg> pieces;
    for (int i = 0; i < 400; ++i)
        pieces.push_back(GeoSegMakeArcXY(2.0 * i + 1.0, 0, 1.0, kPi, 0.0));
    const GeoSeg chain = GeoSegMakeCompound(pieces);
    const GeoArcFit fit = GeoSegFitArcsWithinBudget(chain, 1e-4, true, 16);
    EXPECT_FALSE(fit.coarsened);
    ExpectChainOfLinesAndArcs(fit.pieces, chain);
}

// The spline of a point list with one outlier (unbounded, its fit takes some 28,000 pieces):
// within a budget it is whole and coarser than asked.
TEST(GeoSegFitArcsWithinBudget, ASplineWithAnOutlierIsFittedWithinTheBudget) {
    const GeoSeg spline = SplineWithOutlier();
    constexpr size_t kBudget = 2048;
    const GeoArcFit fit = GeoSegFitArcsWithinBudget(spline, 0.01, true, kBudget);
    EXPECT_TRUE(fit.coarsened);
    EXPECT_LE(fit.pieces.size(), 4 * kBudget);
    ExpectChainOfLinesAndArcs(fit.pieces, spline);
}

namespace {

// A compound that counts how often it is copied.
class CountedCompound : public GeoVrb {
public:
    explicit CountedCompound(const GeoVrb& compound, int& clones) : GeoVrb(compound), clones_(clones) {}
    std::unique_ptr<GeoKrv> Clone() const override {
        ++clones_;
        return std::make_unique<CountedCompound>(*this, clones_);
    }

private:
    int& clones_;
};

} // namespace

// A spline fitted as one curve is halved many times; the halves are the segment itself narrowed,
// never copies of the whole spline: one working copy per fit, whatever the number of halvings
// and coarsening trials. The pieces are those of the same spline fitted without counting.
TEST(GeoSegFitArcs, HalvingASplineNeverCopiesIt) {
    std::vector<GeoVec3> points;
    for (int i = 0; i <= 200; ++i)
        points.push_back(P(0.5 * i, 10.0 * std::sin(0.21 * i) + 0.3 * std::cos(1.7 * i)));
    const GeoSeg spline = GeoSegMakeInterpolatingSpline(points);
    ASSERT_EQ(spline.CurveType(), CURVE_COMPOUND);
    int clones = 0;
    const GeoSeg counted(
        spline.t0, spline.t1,
        std::make_unique<CountedCompound>(static_cast<const GeoVrb&>(spline.Curve()), clones));
    ASSERT_EQ(clones, 0);

    const std::vector<GeoSeg> pieces = GeoSegFitArcs(counted, 1e-4, false);
    EXPECT_LE(clones, 1);
    EXPECT_GT(pieces.size(), 100u) << "the fit halved the spline many times";
    ExpectChainOfLinesAndArcs(pieces, spline);
    const std::vector<GeoSeg> plain = GeoSegFitArcs(spline, 1e-4, false);
    ASSERT_EQ(pieces.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_VEC_NEAR(pieces[i].EndPoint(), plain[i].EndPoint(), 1e-12);

    clones = 0;
    const GeoArcFit fit = GeoSegFitArcsWithinBudget(counted, 1e-6, false, 64);
    EXPECT_TRUE(fit.coarsened);
    EXPECT_LE(clones, 1);
    ExpectChainOfLinesAndArcs(fit.pieces, spline);
}

TEST(GeoToleranceFloor, IsTheEqualityToleranceOrABillionthOfTheExtent) {
    EXPECT_DOUBLE_EQ(GeoToleranceFloor(100.0), gTolerance);
    EXPECT_DOUBLE_EQ(GeoToleranceFloor(-100.0), gTolerance);
    EXPECT_DOUBLE_EQ(GeoToleranceFloor(3e7), 3e7 * 1e-9);
    EXPECT_DOUBLE_EQ(GeoToleranceFloor(std::numeric_limits<double>::infinity()), gTolerance);
    EXPECT_DOUBLE_EQ(GeoToleranceFloor(std::numeric_limits<double>::quiet_NaN()), gTolerance);
}

TEST(GeoSegFlattenInto, ASaneCurveGivesTheWholeFlatteningAndReusesTheRoom) {
    const GeoSeg ellipse = GeoSegMakeEllipseXY(0, 0, 0.2, 50, 20);
    std::vector<GeoVec3> out;
    const GeoFlattening first = GeoSegFlattenInto(ellipse, 2, 0.001, out);
    EXPECT_FALSE(first.coarsened);
    EXPECT_EQ(first.count, out.size());
    const std::vector<GeoVec3> whole = ellipse.Flattened(2, 0.001);
    ASSERT_EQ(out.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_VEC_NEAR(out[i], whole[i], 0.0);
    const GeoVec3* room = out.data();
    const size_t capacity = out.capacity();
    GeoSegFlattenInto(ellipse, 2, 0.001, out);
    EXPECT_EQ(out.data(), room);
    EXPECT_EQ(out.capacity(), capacity);
}

// An arc of length 1e7 on radius 40 winds 40,000 times round: within the ceiling it is
// flattened coarser, every chord within the tolerance reported, ending at its end point.
TEST(GeoSegFlattenInto, ACurveBeyondTheCeilingIsFlattenedCoarserWithinIt) {
    const GeoSeg spun(0.0, 1e7, std::make_unique<GeoKrs>(gOrigin, gUnitZ, GeoVec3{40, 0, 0}));
    std::vector<GeoVec3> out;
    const GeoFlattening flattening = GeoSegFlattenInto(spun, 2, 0.05, out);
    EXPECT_TRUE(flattening.coarsened);
    EXPECT_GT(flattening.tolerance, 0.05);
    EXPECT_LE(out.size(), kFlattenPointCeiling + 8);
    EXPECT_GT(out.size(), kFlattenPointCeiling / 4);
    EXPECT_VEC_NEAR(out.back(), spun.EndPoint(), 1e-6);
    for (size_t i = 1; i < out.size(); i += 997)
        EXPECT_LE(40.0 - GeoVec3Length(GeoVec3Midpoint(out[i - 1], out[i])), flattening.tolerance);
}

// Lines are a curve's own points: a chain of more lines than the ceiling is never coarsened.
TEST(GeoSegFlattenInto, AChainOfMoreLinesThanTheCeilingKeepsEveryCorner) {
    std::vector<GeoVec3> corners;
    for (int i = 0; i <= 3000; ++i)
        corners.push_back(P(i, i % 2));
    const GeoSeg zigzag = GeoSegMakePolyline(corners);
    std::vector<GeoVec3> out;
    const GeoFlattening flattening = GeoSegFlattenInto(zigzag, 2, 0.01, out, 1000);
    EXPECT_FALSE(flattening.coarsened);
    ASSERT_EQ(out.size(), corners.size());
    for (size_t i = 0; i < corners.size(); i += 101)
        EXPECT_VEC_NEAR(out[i], corners[i], 1e-12);
}

// ---- The fit and its curve lie near each other both ways ----------------------------------------

namespace {

// A cubic Bezier by its control points, evaluated by its own formula.
struct Bezier3 {
    GeoVec3 p[4];
    GeoVec3 At(double t) const {
        const double s = 1.0 - t;
        return p[0] * (s * s * s) + p[1] * (3.0 * s * s * t) + p[2] * (3.0 * s * t * t) + p[3] * (t * t * t);
    }
};

struct TwoWayDistances {
    double curveToFit = 0.0;
    double fitToCurve = 0.0;
};

// The largest distance of the curve from the fit and of the fit from the curve, each sampled
// densely (the curve by its formula at 5,000 parameters, the fit along every piece at half the
// tolerance) and measured to the other's samples joined by chords.
TwoWayDistances DistancesBothWays(const Bezier3& curve, const std::vector<GeoSeg>& fit, double tolerance) {
    TwoWayDistances result;
    std::vector<GeoVec3> curvePoints;
    for (int i = 0; i <= 5000; ++i)
        curvePoints.push_back(curve.At(i / 5000.0));
    // Distances beyond twice the tolerance come back as twice the tolerance: enough to fail.
    PolylineGrid curveGrid(2.0 * tolerance);
    curveGrid.Add(curvePoints);
    PolylineGrid fitGrid(2.0 * tolerance);
    std::vector<GeoVec3> fitPoints;
    for (const GeoSeg& piece : fit) {
        const int steps = std::max(2, static_cast<int>(std::ceil(piece.Length() / (tolerance / 2.0))));
        std::vector<GeoVec3> points;
        for (int i = 0; i <= steps; ++i)
            points.push_back(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / steps));
        fitGrid.Add(points);
        fitPoints.insert(fitPoints.end(), points.begin(), points.end());
    }
    for (const GeoVec3& p : curvePoints)
        result.curveToFit = std::max(result.curveToFit, fitGrid.Distance(p));
    for (const GeoVec3& p : fitPoints)
        result.fitToCurve = std::max(result.fitToCurve, curveGrid.Distance(p));
    return result;
}

} // namespace

// Random cubic Beziers of every kind a user draws or a file holds: control points anywhere,
// past the ends, on the chord (the curve runs back and forth along one line), crossed (loops
// and cusps) and closed (start and end at one point). The fit and the curve lie within the
// tolerance of each other both ways, judged from the curve's own formula.
TEST(GeoSegFitArcs, RandomBeziersAndTheirFitsLieWithinTheToleranceBothWays) {
    constexpr unsigned kSeed = 131;
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto point = [&] { return P(coordinate(random), coordinate(random)); };
    const auto small = [&] { return P(0.5 * (unit(random) - 0.5), 0.5 * (unit(random) - 0.5)); };
    enum Kind { Anywhere, PastTheEnds, OnTheChord, Crossed, Closed, KindCount };
    const char* kindNames[] = {"anywhere", "past the ends", "on the chord", "crossed", "closed"};
    for (const double tolerance : {0.1, 0.01}) {
        for (int i = 0; i < 40; ++i) {
            const Kind kind = static_cast<Kind>(i % KindCount);
            Bezier3 curve;
            curve.p[0] = point();
            curve.p[3] = point();
            const GeoVec3 chord = curve.p[3] - curve.p[0];
            switch (kind) {
            case Anywhere:
                curve.p[1] = point();
                curve.p[2] = point();
                break;
            case PastTheEnds:
                curve.p[1] = curve.p[0] + chord * (1.0 + unit(random)) + small();
                curve.p[2] = curve.p[3] - chord * (1.0 + unit(random)) + small();
                break;
            case OnTheChord:
                curve.p[1] = curve.p[0] + chord * (3.0 * unit(random) - 1.0);
                curve.p[2] = curve.p[0] + chord * (3.0 * unit(random) - 1.0);
                break;
            case Crossed:
                curve.p[1] = curve.p[3] + small() * 10.0;
                curve.p[2] = curve.p[0] + small() * 10.0;
                break;
            case Closed:
                curve.p[3] = curve.p[0];
                curve.p[1] = point();
                curve.p[2] = point();
                break;
            case KindCount:
                break;
            }
            const std::vector<GeoSeg> fit =
                GeoSegFitArcs(GeoSegMakeCubicBezier(curve.p[0], curve.p[1], curve.p[2], curve.p[3]), tolerance, true);
            SCOPED_TRACE(::testing::Message()
                         << "seed " << kSeed << ", case " << i << " (" << kindNames[kind] << "), tolerance "
                         << tolerance << ": (" << curve.p[0].x << ", " << curve.p[0].y << ") (" << curve.p[1].x
                         << ", " << curve.p[1].y << ") (" << curve.p[2].x << ", " << curve.p[2].y << ") ("
                         << curve.p[3].x << ", " << curve.p[3].y << ")");
            ASSERT_TRUE(OnlyLinesAndArcs(fit));
            ASSERT_TRUE(IsChainFromTo(fit, curve.p[0], curve.p[3], 1e-9));
            const TwoWayDistances distances = DistancesBothWays(curve, fit, tolerance);
            EXPECT_LE(distances.curveToFit, tolerance) << "the curve runs away from its fit";
            EXPECT_LE(distances.fitToCurve, tolerance) << "the fit runs away from its curve";
        }
    }
}

// The Bezier from (0, 0) to (10, 0) whose control points (0, 0) and (20, 0) carry it out along
// the x axis to x = 12.8 and back: its end tangents lie along the chord, so a single line to
// (10, 0) passes every test point on it; the fit follows the curve to 12.8.
TEST(GeoSegFitArcs, ABezierRunningOutBeyondItsEndIsFollowedToItsTip) {
    const GeoSeg bezier = GeoSegMakeCubicBezier(P(0, 0), P(0, 0), P(20, 0), P(10, 0));
    for (const double tolerance : {0.1, 0.01, 0.001}) {
        SCOPED_TRACE(tolerance);
        const std::vector<GeoSeg> fit = GeoSegFitArcs(bezier, tolerance, true);
        double furthest = 0.0;
        for (const GeoSeg& piece : fit) {
            for (int i = 0; i <= 64; ++i)
                furthest = std::max(furthest, piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / 64.0).x);
        }
        EXPECT_NEAR(furthest, 12.8, tolerance);
    }
}
