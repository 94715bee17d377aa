// The engraving path of one loop: offsets of its pieces lowered to the depth of the step width,
// the middle of the material where it is narrower (largest touching circles), arcs about reflex
// corners and the plunge into a small circle.
#include "cnc/CarvePathBuilder.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoCircleConstruct.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegFactory.h"

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

double PlanDistance(const GeoVec3& a, const GeoVec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance of p from the straight line through a and b (from a when they coincide).
double DistanceFromLine(const GeoVec3& p, const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 d = b - a;
    const double length = GeoVec3Length(d);
    if (length <= GeoLengthFloor())
        return GeoVec3Distance(p, a);
    return GeoVec3Length(GeoVec3Cross(p - a, d)) / length;
}

// Distance of p from the straight segment a-b.
double DistanceFromSegment(const GeoVec3& p, const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 d = b - a;
    const double squared = GeoVec3Dot(d, d);
    if (squared <= GeoLengthFloor() * GeoLengthFloor())
        return GeoVec3Distance(p, a);
    const double s = std::clamp(GeoVec3Dot(p - a, d) / squared, 0.0, 1.0);
    return GeoVec3Distance(p, a + d * s);
}

// A refinement halves its interval at most this often: below that the interval is far shorter
// than any chord tolerance, and a path that still deviates there has a true step in it (where
// the middle of the material branches), which the polyline leaves open.
constexpr int kMaxRefineDepth = 40;
// Every refinement halves at least this often: the middle of one long interval may lie on its
// chord by chance while the path between turns away from it (out along a branch of the middle
// line and back).
constexpr int kMinRefineDepth = 3;
// The search for the largest touching circle halves its error each step.
constexpr int kMaxCentreSteps = 101;

// The simple pieces of a loop, in order.
std::vector<GeoSeg> PiecesOf(const GeoSeg& loop) {
    if (!loop.IsValid())
        return {};
    std::vector<GeoSeg> pieces = loop.Explode();
    if (pieces.empty())
        pieces.push_back(loop);
    return pieces;
}

} // namespace

CarvePathBuilder::CarvePathBuilder() = default;

CarvePathBuilder::CarvePathBuilder(const CNCVCutter& cutter, double step, double chordTolerance)
    : cutter_(cutter), chordTol_(std::max(std::fabs(chordTolerance), gTolerance)) {
    stepWidth_ = cutter_.depth > step ? step / cutter_.cotHalfAngle : cutter_.halfWidth;
    // Moving a point of the path by e (in space) moves the V's flank by up to e / cos(angle / 2).
    flankFactor_ = std::sqrt(1.0 + 1.0 / (cutter_.cotHalfAngle * cutter_.cotHalfAngle));
}

double CarvePathBuilder::DepthOf(double width) const {
    return width > cutter_.halfWidth ? cutter_.depth : width * cutter_.cotHalfAngle;
}

void CarvePathBuilder::BuildLoop(const GeoBer& region, unsigned loopIndex) {
    elements_.clear();
    cornerPoints_.clear();
    if (!(stepWidth_ > Fine()) || loopIndex >= region.Count() || !region.SegmentAt(loopIndex).IsValid())
        return;
    region_ = region;
    Prepare();
    CollectCornerPoints();

    const std::vector<GeoSeg> pieces = PiecesOf(region_.SegmentAt(loopIndex));
    const size_t n = pieces.size();
    if (n == 0)
        return;
    for (size_t k = 0; k < n && !GeoAbortRequested(); ++k) {
        const GeoVec3 p = MedialPoint(pieces[k], pieces[(k + 1) % n], pieces[(k + 2) % n]);
        if (GeoVec3IsValid(p))
            cornerPoints_.push_back(p);
    }
    if (PlungeAtCentre(pieces))
        return;
    if (n == 1 && pieces.front().IsClosed()) {
        // The offset of a whole closed piece has no ends to split at; its two halves have.
        const GeoSeg& whole = pieces.front();
        const double middle = 0.5 * (whole.t0 + whole.t1);
        GeoSeg first;
        GeoSeg second;
        whole.SubSegment(whole.t0, middle, first);
        whole.SubSegment(middle, whole.t1, second);
        ProcessPiece(first);
        ProcessPiece(second);
        return;
    }
    for (size_t d = 0; d < n && !GeoAbortRequested(); ++d) {
        ProcessPiece(pieces[d]);
        const GeoSeg arc = CornerArc(pieces[d], pieces[(d + 1) % n]);
        if (arc.IsValid())
            ProcessAlong(arc, GeoSeg(), pieces[d].EndPoint(), stepWidth_);
    }
}

size_t CarvePathBuilder::NearestElement(GeoVec3& point) const {
    if (elements_.empty())
        return 0;
    size_t best = 0;
    if (GeoVec3IsValid(point)) {
        double nearest = gInfinite;
        for (size_t i = 0; i < elements_.size(); ++i) {
            const double d = PlanDistance(elements_[i].StartPoint(), point);
            if (d < nearest) {
                nearest = d;
                best = i;
            }
        }
    } else {
        double highest = -gInfinite;
        for (size_t i = 0; i < elements_.size(); ++i) {
            const double z = elements_[i].StartPoint().z;
            if (z > highest) {
                highest = z;
                best = i;
            }
        }
    }
    point = elements_[best].StartPoint();
    return best;
}

void CarvePathBuilder::Prepare() {
    normal_ = region_.normal;
    const auto offset = [&](double distance) {
        GeoBer source = region_; // the offset may turn a lone clockwise loop of its source
        return GeoBerOffset(source, distance, normal_).region;
    };
    inner_ = offset(stepWidth_);
    if (GeoBerIsSingleClosedCurve(inner_))
        return;
    // The material is nowhere as wide as twice the step width: the largest offset that still
    // leaves a loop marks the middle of the material. The last offset that left one is kept, so
    // that its corners, where the middle branches, split the paths.
    const double resolution = std::max(chordTol_, gTolerance);
    double c = 0.5 * stepWidth_;
    double s = 0.5 * stepWidth_;
    GeoBer lastClosed = inner_;
    while (resolution < std::fabs(s) && !GeoAbortRequested()) {
        GeoBer candidate = offset(c);
        s *= 0.5;
        const bool closed = GeoBerIsSingleClosedCurve(candidate);
        if (closed)
            lastClosed = std::move(candidate);
        c += closed ? s : -s;
    }
    inner_ = std::move(lastClosed);
}

void CarvePathBuilder::CollectCornerPoints() {
    cornerPoints_ = region_.CornerPoints(static_cast<int>(region_.SimplePieceCount()) +
                                         static_cast<int>(region_.Count()));
    const double depth = -DepthOf(stepWidth_);
    for (GeoVec3 p : inner_.CornerPoints(static_cast<int>(inner_.SimplePieceCount()) +
                                         static_cast<int>(inner_.Count()))) {
        p.z = depth;
        cornerPoints_.push_back(p);
    }
}

GeoVec3 CarvePathBuilder::MedialPoint(const GeoSeg& a, const GeoSeg& b, const GeoSeg& c) const {
    const double la = a.Length();
    const double lb = b.Length();
    const double lc = c.Length();
    const auto middle = [](const GeoSeg& s) { return s.PointAt(0.5 * (s.t0 + s.t1)); };
    GeoVec3 pickB = middle(b);
    GeoVec3 pickA = la > lb ? a.PointAt(a.t1 - 0.5 * lb) : middle(a);
    GeoVec3 pickC = lb < lc ? c.PointAt(c.t0 + 0.5 * lb) : middle(c);
    const GeoKrs circle = GeoKrsThreeTangents(a, pickA, b, pickB, c, pickC);
    if (!circle.IsValid() || !GeoVec3IsValid(circle.center))
        return gUndefinedPoint;
    const double rho = std::fabs(circle.radius);
    if (!GeoVec3NearlyEqual(circle.normal, normal_) || !(rho < stepWidth_ - Fine()))
        return gUndefinedPoint;
    return {circle.center.x, circle.center.y, -DepthOf(rho)};
}

double CarvePathBuilder::EffectiveWidth(const GeoSeg& piece) const {
    if (piece.CurveType() != CURVE_CIRCLE)
        return stepWidth_;
    const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
    const double radius = std::fabs(circle.radius);
    // A convex arc of a loop that runs counter-clockwise about the normal: the cutter cannot go
    // farther in than its centre.
    if (GeoVec3Dot(circle.normal, normal_) > 0.0 && radius < stepWidth_)
        return radius;
    return stepWidth_;
}

bool CarvePathBuilder::PlungeAtCentre(const std::vector<GeoSeg>& pieces) {
    const double w0 = EffectiveWidth(pieces.front());
    if (!(w0 < stepWidth_ - Fine()))
        return false;
    for (size_t i = 1; i < pieces.size(); ++i)
        if (GeoDiffersBy(EffectiveWidth(pieces[i]), w0, Fine()))
            return false;
    elements_.push_back(GeoSegMakeLineByVector(pieces.front().Center(), {0, 0, -DepthOf(w0)}));
    return true;
}

bool CarvePathBuilder::PlaceAtDepth(GeoVec3& point, const GeoVec3& contact, double width) const {
    double r = width;
    double d = region_.SignedDistanceXY(point);
    if (r - Fine() <= d) {
        point.z -= DepthOf(r);
        return true;
    }
    for (int i = 0; i < kMaxCentreSteps; ++i) {
        // A point that fell outside the material pulls the radius toward 0, never below: the
        // cutter then stands on the contour at no depth instead of on its far side.
        r = std::max(0.0, 0.5 * (r + d));
        const GeoVec3 u = GeoVec3Normalized(point - contact);
        point = contact + u * r;
        d = region_.SignedDistanceXY(point);
        if (GeoAbortRequested() || std::fabs(d - r) <= gTolerance)
            break;
    }
    // The search ends within gTolerance of the touching circle; the cutter takes the smaller of
    // the two, so that it never reaches past the material it stands in.
    point.z -= DepthOf(std::min(r, std::max(d, 0.0)));
    return false;
}

template <typename Near>
std::vector<double> CarvePathBuilder::SplitParameters(const GeoSeg& path, Near near) const {
    std::vector<double> parameters{path.t0};
    for (const GeoVec3& p : cornerPoints_)
        if (near(p))
            parameters.push_back(path.NearestParameter(p));
    parameters.push_back(path.t1);
    std::sort(parameters.begin(), parameters.end());
    return parameters;
}

void CarvePathBuilder::ProcessPiece(const GeoSeg& piece) {
    const double cw = EffectiveWidth(piece);
    GeoBer offsetRegion;
    piece.Offset(offsetRegion, normal_, GeoCornerMode::Round, cw);
    if (offsetRegion.segments.empty() || !offsetRegion.segments.front().IsValid()) {
        ProcessPieceWithoutOffset(piece);
        return;
    }
    ProcessAlong(offsetRegion.segments.front(), piece, gUndefinedPoint, cw);
}

void CarvePathBuilder::ProcessAlong(const GeoSeg& path, const GeoSeg& contactCurve,
                                    const GeoVec3& contactPoint, double width) {
    const auto contactOf = [&](const GeoVec3& p) {
        return contactCurve.IsValid() ? contactCurve.NearestPoint(p) : contactPoint;
    };
    const auto contactDistance = [&](const GeoVec3& p) {
        return contactCurve.IsValid() ? contactCurve.DistanceXY(p) : PlanDistance(contactPoint, p);
    };
    const double reach = Fine() + width;
    const std::vector<double> split = SplitParameters(
        path, [&](const GeoVec3& p) { return path.DistanceXY(p) <= reach && contactDistance(p) <= reach; });
    for (size_t i = 0; i + 1 < split.size() && !GeoAbortRequested(); ++i) {
        const double ta = split[i];
        const double tb = split[i + 1];
        if (!(std::fabs(tb - ta) > Fine()))
            continue;
        GeoVec3 pa = path.PointAt(ta);
        const bool fa = PlaceAtDepth(pa, contactOf(pa), width);
        GeoVec3 pb = path.PointAt(tb);
        const bool fb = PlaceAtDepth(pb, contactOf(pb), width);
        bool fm = false;
        if (fa && fb) {
            GeoVec3 pm = path.PointAt(0.5 * (ta + tb));
            fm = PlaceAtDepth(pm, contactOf(pm), width);
        }
        if (fa && fb && fm) {
            GeoSeg part;
            path.SubSegment(ta, tb, part);
            elements_.push_back(part.TranslatedCopy({0, 0, -DepthOf(width)}));
            continue;
        }
        Points points{pa};
        RefineAlongCurve(points, pa, ta, tb, pb, width, path, contactCurve, contactPoint, 0);
        points.push_back(pb);
        AppendPolyline(points);
    }
}

void CarvePathBuilder::ProcessPieceWithoutOffset(const GeoSeg& piece) {
    const GeoVec3 centre = piece.Center();
    if (!GeoVec3IsValid(centre))
        return;
    const double cw = EffectiveWidth(piece);
    const double reach = Fine() + cw;
    const std::vector<double> split = SplitParameters(piece, [&](const GeoVec3& p) {
        return PlanDistance(centre, p) <= reach && piece.DistanceXY(p) <= reach;
    });
    for (size_t i = 0; i + 1 < split.size() && !GeoAbortRequested(); ++i) {
        const double ta = split[i];
        const double tb = split[i + 1];
        if (!(std::fabs(tb - ta) > Fine()))
            continue;
        GeoVec3 pa = centre;
        const bool fa = PlaceAtDepth(pa, piece.PointAt(ta), cw);
        GeoVec3 pb = centre;
        const bool fb = PlaceAtDepth(pb, piece.PointAt(tb), cw);
        if (fa && fb)
            continue; // the cutter in the middle of the arc already touches all of it
        Points points{pa};
        RefineAlongLine(points, pa, ta, tb, pb, cw, centre, piece, 0);
        points.push_back(pb);
        AppendPolyline(points);
    }
}

GeoSeg CarvePathBuilder::CornerArc(const GeoSeg& a, const GeoSeg& b) const {
    const GeoVec3 ta = GeoVec3Normalized(a.TangentAt(a.t1));
    const GeoVec3 tb = GeoVec3Normalized(b.TangentAt(b.t0));
    const bool differ = std::fabs(ta.x - tb.x) >= Fine() || std::fabs(ta.y - tb.y) >= Fine() ||
                        std::fabs(ta.z - tb.z) >= Fine();
    // The loop turns clockwise there: the material wraps around the corner point.
    if (!differ || !(GeoVec3Dot(GeoVec3Cross(ta, tb), normal_) < -Fine()))
        return GeoSeg();
    const GeoVec3 corner = a.EndPoint();
    const GeoVec3 start = corner + GeoVec3Cross(normal_, ta) * stepWidth_;
    GeoVec3 end = corner + GeoVec3Cross(normal_, tb) * stepWidth_;
    return GeoSegMakeArcCenterStartEndSnap(corner, start, end, -normal_);
}

void CarvePathBuilder::RefineAlongCurve(Points& out, const GeoVec3& pa, double ta, double tb,
                                        const GeoVec3& pb, double width, const GeoSeg& curve,
                                        const GeoSeg& contactCurve, const GeoVec3& contactPoint,
                                        int depth) const {
    const double tm = 0.5 * (ta + tb);
    GeoVec3 pm = curve.PointAt(tm);
    const GeoVec3 contact = contactCurve.IsValid() ? contactCurve.NearestPoint(pm) : contactPoint;
    PlaceAtDepth(pm, contact, width);
    const double deviation = DistanceFromLine(pm, pa, pb);
    if ((depth < kMinRefineDepth || deviation * flankFactor_ > chordTol_) && !GeoAbortRequested()) {
        if (depth >= kMaxRefineDepth) {
            out.push_back(gUndefinedPoint); // a true step: no chord may cross it
            return;
        }
        RefineAlongCurve(out, pa, ta, tm, pm, width, curve, contactCurve, contactPoint, depth + 1);
        out.push_back(pm);
        RefineAlongCurve(out, pm, tm, tb, pb, width, curve, contactCurve, contactPoint, depth + 1);
    }
}

void CarvePathBuilder::RefineAlongLine(Points& out, const GeoVec3& pa, double ta, double tb,
                                       const GeoVec3& pb, double width, const GeoVec3& centre,
                                       const GeoSeg& piece, int depth) const {
    const double tm = 0.5 * (ta + tb);
    GeoVec3 p = centre;
    PlaceAtDepth(p, piece.PointAt(tm), width);
    const double deviation = DistanceFromSegment(p, pa, pb);
    if ((depth < kMinRefineDepth || deviation * flankFactor_ > chordTol_) && !GeoAbortRequested()) {
        if (depth >= kMaxRefineDepth) {
            out.push_back(gUndefinedPoint);
            return;
        }
        RefineAlongLine(out, pa, ta, tm, p, width, centre, piece, depth + 1);
        out.push_back(p);
        RefineAlongLine(out, p, tm, tb, pb, width, centre, piece, depth + 1);
    }
}

void CarvePathBuilder::AppendPolyline(const Points& points) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!GeoVec3IsValid(points[i]) || !GeoVec3IsValid(points[i + 1]) ||
            GeoVec3Distance(points[i], points[i + 1]) <= Fine())
            continue;
        elements_.push_back(GeoSegMakeLine(points[i], points[i + 1]));
    }
}
