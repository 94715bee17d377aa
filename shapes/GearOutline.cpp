// The shared steps of the gear outline builders.
#include "shapes/GearOutline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "kernel/GeoAxes.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"
#include "shapes/FormLimits.h"

namespace {

// Involutes of one base circle are parallel curves: the point P lies on the involute that
// leaves the base circle at the polar angle of P less inv(arccos(rb / |P|)) (measured about the
// curve's normal), and its distance from the involute leaving at theta0 is rb times the
// difference of the two angles. Points inside the base circle are measured to the cusp.
struct InvoluteDistance {
    GeoVec3 centre;
    GeoVec3 xAxis;
    GeoVec3 yAxis;
    double rb = 0.0;

    explicit InvoluteDistance(const GeoEvo& curve)
        : centre(curve.center), xAxis(GeoVec3Normalized(curve.startVector)),
          yAxis(GeoVec3Cross(curve.normal, xAxis)), rb(GeoVec3Length(curve.startVector)) {}

    double operator()(const GeoVec3& point, double) const {
        const GeoVec3 v = point - centre;
        const double rho = GeoVec3Length(v);
        if (rho <= rb)
            return GeoVec3Length(v - xAxis * rb);
        const double beta = std::acos(rb / rho);
        const double start = std::atan2(GeoVec3Dot(v, yAxis), GeoVec3Dot(v, xAxis)) - (std::tan(beta) - beta);
        return rb * std::fabs(std::remainder(start, 2.0 * std::numbers::pi));
    }
};

// Any smooth curve: the foot point found by the curve's local search from the parameter that
// the point's share of the biarc's length gives.
struct LocalFootDistance {
    const GeoKrv& curve;

    double operator()(const GeoVec3& point, double guess) const {
        return GeoVec3Length(point - curve.EvaluateAt(curve.RefineFootParameter(point, guess)));
    }
};

// Halvings before a piece is given up as a line (as deep as the kernel's fit goes).
constexpr int kMaxHalvings = 15;

// The biarc of the piece, accepted when the thirds of its arcs and its joint lie within half
// the tolerance of the curve; otherwise both halves are fitted.
template <class Distance>
void FitByBiarcs(std::vector<GeoSeg>& pieces, const GeoSeg& piece, const Distance& distance, double tolerance,
                 int depth) {
    std::vector<GeoSeg> biarc = GeoSegFitBiarc(piece);
    double length = 0.0;
    for (const GeoSeg& arc : biarc)
        length += std::fabs(arc.t1 - arc.t0);
    bool within = !biarc.empty() && length > 0.0;
    double before = 0.0;
    for (const GeoSeg& arc : biarc) {
        const double span = std::fabs(arc.t1 - arc.t0);
        for (double share : {1.0 / 3.0, 2.0 / 3.0, 1.0}) {
            const double guess = piece.t0 + (piece.t1 - piece.t0) * (before + share * span) / length;
            within =
                within && distance(arc.PointAt(arc.t0 + share * (arc.t1 - arc.t0)), guess) <= 0.5 * tolerance;
        }
        before += span;
    }
    if (within) {
        for (GeoSeg& arc : biarc)
            pieces.push_back(std::move(arc));
        return;
    }
    if (depth >= kMaxHalvings) {
        pieces.push_back(GeoSegMakeLine(piece.StartPoint(), piece.EndPoint()));
        return;
    }
    const double middle = 0.5 * (piece.t0 + piece.t1);
    GeoSeg first = piece;
    first.t1 = middle;
    GeoSeg second = piece;
    second.t0 = middle;
    FitByBiarcs(pieces, first, distance, tolerance, depth + 1);
    FitByBiarcs(pieces, second, distance, tolerance, depth + 1);
}

} // namespace

void GearAppendFitted(std::vector<GeoSeg>& pieces, const GeoSeg& segment, double tolerance) {
    if (!segment.IsValid())
        return;
    const auto* involute = dynamic_cast<const GeoEvo*>(&segment.Curve());
    if (!involute) {
        for (GeoSeg& piece : GeoSegFitArcs(segment, tolerance, false))
            pieces.push_back(std::move(piece));
        return;
    }
    if (involute->radialShift == 0.0 && involute->offset == 0.0)
        FitByBiarcs(pieces, segment, InvoluteDistance(*involute), tolerance, 0);
    else
        FitByBiarcs(pieces, segment, LocalFootDistance{segment.Curve()}, tolerance, 0);
}

GeoSeg GearArcBetweenFlanks(const GeoVec3& from, const GeoVec3& to, const GeoVec3& normal) {
    const double ahead = GeoVec3Dot(GeoVec3Cross(from, to), normal);
    if (ahead <= 0.0 || GeoVec3Length(to - from) < GeoFineTolerance())
        return GeoSeg();
    return GeoSegMakeArcCenterStartEnd(gOrigin, from, to, normal);
}

void GearAppendMirrored(std::vector<GeoSeg>& pieces, const std::vector<GeoSeg>& half, const GeoPlane& plane) {
    for (auto it = half.rbegin(); it != half.rend(); ++it) {
        GeoSeg mirrored = *it;
        mirrored.MirrorInPlane(plane);
        mirrored.Reverse();
        pieces.push_back(std::move(mirrored));
    }
}

GeoSeg GearReplicatePitch(std::vector<GeoSeg>&& pitch, int32_t count, double step) {
    if (count < 2)
        return GeoSegMakeCompoundTaking(std::move(pitch));
    // The pitch is chained once (short pieces dropped, continuations merged, each piece based
    // at its start); the turned copies of a chain are chains of the same pieces, so only the
    // joint between two pitches remains to be decided. Where the pitch's last piece runs on
    // into the next pitch's first on one carrier, the whole chain is joined piece by piece,
    // which merges them.
    GeoVrb one(std::move(pitch));
    if (one.IsEmpty())
        return GeoSeg();
    const int perPitch = one.pieceCount;
    const GeoKrv& last = *one.pieces[perPitch - 1];
    const double lastLength = one.PieceEnd(perPitch - 1) - one.PieceStart(perPitch - 1);
    std::unique_ptr<GeoKrv> next = one.pieces[0]->Clone();
    next->TransformFromFrame(GeoAxesFromAngle(gOrigin, step));
    if (last.IsSameCurve(*next) && GeoVec3Equal(last.EvaluateAt(lastLength), next->EvaluateAt(0.0)) &&
        GeoVec3Dot(last.TangentAt(lastLength), next->TangentAt(0.0)) > 0.0) {
        std::vector<GeoSeg> chain;
        chain.reserve(static_cast<size_t>(perPitch) * static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            const GeoAxes turn = GeoAxesFromAngle(gOrigin, k * step);
            for (int i = 0; i < perPitch; ++i) {
                GeoSeg piece(0.0, one.PieceEnd(i) - one.PieceStart(i), one.pieces[i]->Clone());
                piece.TransformFromFrame(turn);
                chain.push_back(std::move(piece));
            }
        }
        return GeoSegMakeCompoundTaking(std::move(chain));
    }

    // Each copy is turned by the frame of its pitch: one cosine and sine a pitch, not one a
    // point of every piece.
    auto compound = std::make_unique<GeoVrb>();
    const size_t total = static_cast<size_t>(perPitch) * static_cast<size_t>(count);
    compound->pieces.resize(total);
    compound->cumulativeLength.resize(total);
    const double pitchLength = one.TotalLength();
    for (int32_t k = 0; k < count; ++k) {
        const size_t first = static_cast<size_t>(k) * static_cast<size_t>(perPitch);
        const double before = k * pitchLength;
        for (int i = 0; i < perPitch; ++i)
            compound->cumulativeLength[first + i] = before + one.cumulativeLength[i];
        if (k == 0)
            continue;
        const GeoAxes turn = GeoAxesFromAngle(gOrigin, k * step);
        for (int i = 0; i < perPitch; ++i) {
            compound->pieces[first + i] = one.pieces[i]->Clone();
            compound->pieces[first + i]->TransformFromFrame(turn);
        }
    }
    for (int i = 0; i < perPitch; ++i)
        compound->pieces[i] = std::move(one.pieces[i]);
    compound->pieceCount = static_cast<int>(total);
    const GeoKrv& end = *compound->pieces.back();
    compound->closed = GeoVec3Equal(end.EvaluateAt(lastLength), compound->pieces.front()->EvaluateAt(0.0));
    const double length = compound->TotalLength();
    return GeoSeg(0.0, length, std::move(compound));
}

int32_t GearCountForRadius(double radius, double module, int32_t minimum) {
    const double count = std::trunc(2.0 * radius / module + 0.5);
    const double capped = std::min(count, static_cast<double>(kMaxCreatedCount + 1));
    return std::max(minimum, static_cast<int32_t>(std::max(capped, 0.0)));
}

double GearTransverseContactRatio(const GearProfile& profile, double rb1, double ra1, double rb2, double ra2,
                                  double d, bool internal) {
    const double basePitch = std::numbers::pi * profile.m * std::cos(profile.a);
    const double first = std::sqrt(ra1 * ra1 - rb1 * rb1);
    const double second = std::sqrt(ra2 * ra2 - rb2 * rb2);
    if (internal) {
        const double line = std::sqrt(d * d - (rb2 - rb1) * (rb2 - rb1));
        return (first - second + line) / basePitch;
    }
    const double line = std::sqrt(d * d - (rb1 + rb2) * (rb1 + rb2));
    return (first + second - line) / basePitch;
}
