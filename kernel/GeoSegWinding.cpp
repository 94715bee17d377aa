// The point-in-loop test by ray crossings and the winding signs of closed segments and chains.
#include "kernel/GeoSegWinding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoVrb.h"

namespace {

// A parameter of a closed segment moved back into [lo, hi] by whole turns of the loop, so
// that samples around a crossing at the loop's start come from both sides of the start.
double WrapIntoLoop(double t, double lo, double hi) {
    const double span = hi - lo;
    if (span <= 0.0)
        return t;
    if (t < lo)
        t += span * std::ceil((lo - t) / span);
    if (t > hi)
        t -= span * std::ceil((t - hi) / span);
    return t;
}

// The simple pieces that Explode gives for a compound whose members are simple and need no
// start moved, lent out as segments on the members' own curves with the very intervals Explode
// gives the copies; handed back, never deleted, when this goes. Nothing is lent for any other
// segment (Lent() is false).
class LentMembers {
public:
    explicit LentMembers(const GeoSeg& segment) {
        const GeoVrb* compound = GeoSegCompoundCurve(segment);
        if (!compound || compound->IsEmpty())
            return;
        // The members one level down exactly as Explode takes them apart.
        const double fine = GeoFineTolerance();
        const double s = compound->parameterShift;
        const int first = compound->PieceIndexAt(segment.t0 + s);
        const int last = compound->PieceIndexAt(segment.t1 + s);
        // Room for every member first, so that no piece moves once it holds a lent curve.
        pieces_.reserve(static_cast<size_t>(std::max(0, last - first + 1)));
        for (int i = first; i <= last; ++i) {
            const double memberStart = compound->PieceStart(i);
            const double a = (i == first) ? (segment.t0 + s) - memberStart : 0.0;
            const double b =
                (i == last) ? (segment.t1 + s) - memberStart : compound->PieceEnd(i) - memberStart;
            if (std::fabs(b - a) <= fine)
                continue;
            GeoKrv* member = compound->pieces[static_cast<size_t>(i)].get();
            // A member whose start would move, or a nested compound, is not lent: Explode copies.
            if (std::fabs(a) >= fine || member->TypeCode() == CURVE_COMPOUND) {
                Release();
                return;
            }
            if (b > gTolerance) {
                GeoSeg& piece = pieces_.emplace_back();
                piece.t1 = b;
                piece.curve.reset(member);
            }
        }
        lent_ = true;
    }
    LentMembers(const LentMembers&) = delete;
    LentMembers& operator=(const LentMembers&) = delete;
    ~LentMembers() { Release(); }

    bool Lent() const { return lent_; }
    std::span<const GeoSeg> Pieces() const { return pieces_; }

private:
    void Release() {
        for (GeoSeg& piece : pieces_)
            static_cast<void>(piece.curve.release());
        pieces_.clear();
    }

    std::vector<GeoSeg> pieces_;
    bool lent_ = false;
};

} // namespace

bool GeoVec3InsideSegment(const GeoVec3& point, const GeoSeg& segment) {
    if (!segment.IsClosed())
        return false;
    const GeoPlane plane = segment.CarrierPlane();
    if (!GeoVec3IsValid(plane.point) || GeoVec3NearlyEqual(plane.normal, gZeroVector))
        return false;

    // A direction in the plane: Y x normal, which is +X for the normal +Z. For a normal along
    // the Y axis (either sense) that product vanishes, and normal x X is used instead.
    GeoVec3 rayDirection = GeoVec3Cross(gUnitY, plane.normal);
    if (GeoVec3NearlyEqual(rayDirection, gZeroVector))
        rayDirection = GeoVec3Cross(plane.normal, gUnitX);
    rayDirection = GeoVec3Normalized(rayDirection);
    const GeoSeg ray(0.0, gInfinite, std::make_unique<GeoGrd>(point, rayDirection));

    // Every crossing is needed: a dropped one would flip the parity.
    const std::vector<GeoSeg::Crossing> crossings = segment.IntersectionList(ray);

    const double lo = std::min(segment.t0, segment.t1);
    const double hi = std::max(segment.t0, segment.t1);
    // Samples this far along the loop either side of a crossing tell a crossing from a touch;
    // on a loop only a few times that long they would come round to the far side of the loop.
    const double side = std::min(100.0 * gTolerance, (hi - lo) / 8.0);
    // Crossings that follow each other within `side` along the loop are one passage of the
    // loop past the ray: where the ray runs within the tolerance of a corner, the side it really
    // crosses and the tolerance-widened next side both report a crossing, up to many tolerances
    // apart when the first side meets the ray at a shallow angle. Judged one by one, each has
    // its samples on both sides of the ray and the pair flips the parity back. The passage
    // counts once when the loop is on different sides just before and just after it.
    std::vector<double> at;
    std::vector<GeoVec3> seen;
    for (const GeoSeg::Crossing& crossing : crossings) {
        // A simple loop meets the ray only once in any point; the same point found again (at
        // both ends of the loop's interval) is one crossing.
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const GeoVec3& q) { return GeoVec3Equal(q, crossing.point); }))
            continue;
        seen.push_back(crossing.point);
        at.push_back(crossing.thisParam);
    }
    std::sort(at.begin(), at.end());
    struct Passage {
        double first;
        double last;
    };
    std::vector<Passage> passages;
    for (double t : at) {
        if (!passages.empty() && t - passages.back().last <= side)
            passages.back().last = t;
        else
            passages.push_back({t, t});
    }
    // Passages just before the loop's end and just after its start are one passage over the seam.
    if (passages.size() > 1 && (passages.front().first - lo) + (hi - passages.back().last) <= side) {
        passages.front().first = passages.back().first - (hi - lo);
        passages.pop_back();
    }
    // The loop's point beside a passage: no farther along than needed to lie clearly off the
    // ray's line, so that the sample does not run on past a nearby corner and back across
    // that line (behind the point, where the ray does not reach).
    auto beside = [&](double t, double sense) {
        for (double step = 2.0 * gTolerance;; step *= 2.0) {
            const double along = std::min(step, side);
            const GeoVec3 p = segment.PointAt(WrapIntoLoop(t + sense * along, lo, hi));
            if (along >= side || GeoVec3Length(GeoVec3Cross(rayDirection, p - point)) > gTolerance)
                return p;
        }
    };
    int counted = 0;
    for (const Passage& passage : passages)
        if (!ray.Curve().SameSide(beside(passage.first, -1.0), beside(passage.last, 1.0)))
            ++counted;
    return counted % 2 == 1;
}

int GeoSegWinding(const GeoSeg& segment, const GeoVec3& normal) {
    if (!segment.IsClosed())
        return 0;
    const int type = segment.CurveType();
    if (type == CURVE_CIRCLE || type == CURVE_ELLIPSE)
        return GeoVec3Dot(segment.CarrierPlane().normal, normal) > 0.0 ? 1 : -1;
    if (segment.CountSimplePieces() == 0)
        return 0;
    if (const LentMembers lent(segment); lent.Lent())
        return GeoSegChainWinding(static_cast<int>(lent.Pieces().size()), lent.Pieces().data(), normal);
    const std::vector<GeoSeg> pieces = segment.Explode();
    return GeoSegChainWinding(static_cast<int>(pieces.size()), pieces.data(), normal);
}

int GeoSegChainWinding(int count, const GeoSeg* pieces, const GeoVec3& normal) {
    if (count <= 0 || !pieces)
        return 0;
    std::vector<GeoVec3> polygon;
    polygon.push_back(pieces[0].StartPoint());
    for (int i = 0; i < count; ++i) {
        const GeoSeg& piece = pieces[i];
        const GeoKrv& curve = piece.Curve();
        const double span = piece.t1 - piece.t0;
        const int type = curve.TypeCode();
        if (GeoIsStraightType(type)) {
            // A straight piece is fully described by its ends.
        } else if (type == CURVE_CIRCLE && !piece.IsClosed()) {
            polygon.push_back(curve.PointAt(piece.t0 + 0.5 * span));
        } else if (type == CURVE_CIRCLE) {
            // A whole circle as one piece: its middle alone would enclose nothing.
            polygon.push_back(curve.PointAt(piece.t0 + span / 3.0));
            polygon.push_back(curve.PointAt(piece.t0 + 2.0 * span / 3.0));
        } else {
            for (const double fraction : {0.2, 0.4, 0.6, 0.8})
                polygon.push_back(curve.PointAt(piece.t0 + fraction * span));
        }
        polygon.push_back(pieces[(i + 1) % count].StartPoint());
    }

    double doubledArea = 0.0;
    for (size_t i = 1; i < polygon.size(); ++i)
        doubledArea += polygon[i - 1].x * polygon[i].y - polygon[i - 1].y * polygon[i].x;
    const double z = doubledArea * normal.z;
    if (z > 0.001)
        return 1;
    if (z < -0.001)
        return -1;
    return 0;
}
