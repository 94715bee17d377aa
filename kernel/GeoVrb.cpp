// The compound curve GeoVrb: piece lookup, the chain and polyline constructors, and the curve
// interface answered by delegating to the piece that holds a parameter or by walking the pieces
// of a parameter range.
#include "kernel/GeoVrb.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVrbOffset.h"

namespace {

// Calls visit(pieceIndex, localStart, localEnd) for every piece that the caller range [t0, t1]
// touches: the first and last piece over the part inside the range, the pieces between whole.
// A range given in reverse order (first piece after the last) visits nothing.
template <class Visit> void WalkRange(const GeoVrb& compound, double t0, double t1, Visit&& visit) {
    const double u0 = t0 + compound.parameterShift;
    const double u1 = t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);
    if (first == last) {
        const double start = compound.PieceStart(first);
        visit(first, u0 - start, u1 - start);
        return;
    }
    for (int j = first; j <= last; ++j) {
        const double start = compound.PieceStart(j);
        const double a = (j == first) ? u0 - start : 0.0;
        const double b = (j == last) ? u1 - start : compound.PieceEnd(j) - start;
        visit(j, a, b);
    }
}

// The number of simple pieces of the local range [a, b] of a curve: 1 for a simple curve, the
// pieces under the range for a compound, nested compounds counted through (at least 1).
int SimplePieceCount(const GeoKrv& curve, double a, double b) {
    if (curve.TypeCode() != CURVE_COMPOUND)
        return 1;
    const auto* compound = dynamic_cast<const GeoVrb*>(&curve);
    if (compound == nullptr || compound->IsEmpty())
        return 1;
    int count = 0;
    WalkRange(*compound, a, b,
              [&](int j, double lo, double hi) { count += SimplePieceCount(*compound->pieces[j], lo, hi); });
    return std::max(count, 1);
}

double PieceLength(const GeoVrb& compound, int i) {
    return compound.PieceEnd(i) - compound.PieceStart(i);
}

GeoVec3 PieceStartTangent(const GeoVrb& compound, int i) {
    return GeoVec3Normalized(compound.pieces[i]->TangentAt(0.0));
}

GeoVec3 PieceEndTangent(const GeoVrb& compound, int i) {
    return GeoVec3Normalized(compound.pieces[i]->TangentAt(PieceLength(compound, i)));
}

GeoVec3 PieceEndPoint(const GeoVrb& compound, int i) {
    return compound.pieces[i]->EvaluateAt(PieceLength(compound, i));
}

// A segment's curve re-based so that the segment starts at local parameter 0 and runs forward
// over its length; `curve` is the segment's curve handed over (a clone, or the curve itself
// when the segment is given up). Segments normally start at 0 already; one that starts elsewhere
// (an open piece with a negative start) or runs backwards is moved onto that form here so the
// compound never uses a piece outside the segment it came from.
std::unique_ptr<GeoKrv> RebasedCurve(const GeoSeg& segment, std::unique_ptr<GeoKrv> curve) {
    if (!curve)
        curve = std::make_unique<GeoKVoid>();
    if (std::fabs(segment.t0) >= GeoFineTolerance())
        curve->MoveStartTo(segment.t0);
    if (segment.t1 < segment.t0)
        curve->Reverse();
    return curve;
}

} // namespace

// ---- Construction --------------------------------------------------------------------------

// The chain constructors' common walk; takeCurve(segment) hands over the segment's curve, and
// is asked only for segments that become a piece of their own.
template <typename Segments, typename TakeCurve>
void GeoVrb::AppendChain(Segments& segments, TakeCurve takeCurve) {
    GeoVec3 chainStart;
    GeoVec3 chainEnd;
    const double fine = GeoFineTolerance();
    pieces.reserve(pieces.size() + std::size(segments));
    cumulativeLength.reserve(cumulativeLength.size() + std::size(segments));
    for (auto& segment : segments) {
        const double length = std::fabs(segment.t1 - segment.t0);
        if (length < fine)
            continue;
        const GeoVec3 segmentStart = segment.StartPoint();
        chainEnd = segment.EndPoint();
        if (pieceCount == 0) {
            chainStart = segmentStart;
            pieces.push_back(RebasedCurve(segment, takeCurve(segment)));
            cumulativeLength.push_back(length);
            pieceCount = 1;
            continue;
        }
        // Merge only a true continuation: the same carrier, starting where the previous piece
        // ends and running on in the same sense. A line or circle that turns back on itself is
        // the same carrier too, but merging it would run the piece on past the turn.
        GeoKrv& previous = *pieces.back();
        const int last = pieceCount - 1;
        // The direction of travel at the segment's start (a segment stored backwards runs
        // against its curve's tangent), asked for only when the carrier and the joint match:
        // most joints of a chain are corners between different carriers.
        auto startTangent = [&segment] {
            return segment.t1 < segment.t0 ? -segment.StartTangent() : segment.StartTangent();
        };
        // A piece on a closed carrier (a circle) runs at most once round it: a continuation
        // past the full turn (a second full circle) stays a piece of its own.
        const bool withinTurn =
            !previous.IsClosed() || PieceLength(*this, last) + length <= previous.Period() + fine;
        const bool continues = segment.curve && withinTurn && previous.IsSameCurve(*segment.curve) &&
                               GeoVec3Equal(PieceEndPoint(*this, last), segmentStart) &&
                               GeoVec3Dot(PieceEndTangent(*this, last), startTangent()) > 0.0;
        // Two lines are one only where the joint lies on the merged line: lines that meet at a
        // turn below the angular tolerance still part by their length times the turn (a corner
        // a fraction of a millimetre off a long side), and the merged line would cut it off.
        if (continues && previous.TypeCode() == CURVE_STRAIGHT) {
            const GeoGrd merged = GeoGrd::ThroughPoints(previous.EvaluateAt(0.0), chainEnd);
            if (merged.DistanceTo(segmentStart) <= fine) {
                pieces.back() = std::make_unique<GeoGrd>(merged);
                cumulativeLength.back() += length;
                continue;
            }
        } else if (continues) {
            cumulativeLength.back() += length;
            continue;
        }
        pieces.push_back(RebasedCurve(segment, takeCurve(segment)));
        cumulativeLength.push_back(cumulativeLength.back() + length);
        ++pieceCount;
    }
    closed = pieceCount > 0 && GeoVec3Equal(chainEnd, chainStart);
}

GeoVrb::GeoVrb(std::span<const GeoSeg> segments) {
    AppendChain(segments, [](const GeoSeg& segment) {
        return segment.curve ? segment.curve->Clone() : std::unique_ptr<GeoKrv>();
    });
}

GeoVrb::GeoVrb(std::vector<GeoSeg>&& segments) {
    AppendChain(segments, [](GeoSeg& segment) { return std::move(segment.curve); });
    segments.clear();
}

GeoVrb::GeoVrb(std::span<const GeoVec3> points) {
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return;
    pieces.reserve(n - 1);
    cumulativeLength.reserve(n - 1);
    GeoVec3 direction = gUnitX;
    double runningLength = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const GeoVec3 step = points[i + 1] - points[i];
        // A repeated point keeps the previous direction and gives a zero-length piece.
        if (!GeoVec3Equal(points[i], points[i + 1]))
            direction = step;
        pieces.push_back(std::make_unique<GeoGrd>(points[i], direction));
        runningLength += GeoVec3Length(step);
        cumulativeLength.push_back(runningLength);
    }
    pieceCount = n - 1;
    closed = GeoVec3Equal(points[0], points[n - 1]);
}

GeoVrb::GeoVrb(const GeoVrb& other)
    : GeoKrv(other), pieceCount(other.pieceCount), closed(other.closed),
      parameterShift(other.parameterShift) {
    if (other.IsEmpty()) {
        pieceCount = 0;
        return;
    }
    pieceCount = std::min(
        {pieceCount, static_cast<int>(other.pieces.size()), static_cast<int>(other.cumulativeLength.size())});
    cumulativeLength.assign(other.cumulativeLength.begin(), other.cumulativeLength.begin() + pieceCount);
    pieces.reserve(pieceCount);
    for (int i = 0; i < pieceCount; ++i) {
        pieces.push_back(other.pieces[i] ? other.pieces[i]->Clone() : std::make_unique<GeoKVoid>());
    }
}

GeoVrb& GeoVrb::operator=(const GeoVrb& other) {
    if (this != &other) {
        GeoVrb copy(other);
        *this = std::move(copy);
    }
    return *this;
}

GeoVrb::~GeoVrb() = default;

// ---- Compound queries ----------------------------------------------------------------------

double GeoVrb::TotalLength() const {
    return IsEmpty() ? 0.0 : cumulativeLength[pieceCount - 1];
}

int GeoVrb::PieceIndexAt(double u) const {
    if (cumulativeLength.empty() || pieceCount <= 0)
        return 0;
    // A parameter at a joint, or less than the fine tolerance below it, belongs to the later
    // piece, so a joint is always evaluated at the local start of the piece that follows it.
    // The lengths never decrease, so the first entry beyond u is found by bisection.
    const double fine = GeoFineTolerance();
    const auto begin = cumulativeLength.begin();
    const auto end = begin + (std::min(pieceCount, static_cast<int>(cumulativeLength.size())) - 1);
    const auto found = std::partition_point(begin, end, [&](double length) { return !(length - fine > u); });
    return static_cast<int>(found - begin);
}

GeoVec3 GeoVrb::NearestCornerTo(const GeoVec3& point) const {
    if (IsEmpty())
        return gUndefinedPoint;
    GeoVec3 best = gUndefinedPoint;
    double bestDistance = gInfinite;
    for (int i = 0; i < pieceCount; ++i) {
        const int next = (i + 1) % pieceCount;
        if (GeoVec3NearlyEqual(PieceEndTangent(*this, i), PieceStartTangent(*this, next)))
            continue;
        const GeoVec3 corner = PieceEndPoint(*this, i);
        const double distance = GeoVec3Distance(corner, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = corner;
        }
    }
    return best;
}

GeoVec3 GeoVrb::NearestJointAt(double t) const {
    if (IsEmpty())
        return gUndefinedPoint;
    const double u = t + parameterShift;
    const int i = PieceIndexAt(u);
    if (std::fabs(PieceEnd(i) - u) > std::fabs(u - PieceStart(i)))
        return pieces[i]->EvaluateAt(0.0);
    return PieceEndPoint(*this, i);
}

bool GeoVrb::IsCornerAt(double t) const {
    if (IsEmpty())
        return false;
    const double u = t + parameterShift;
    const int i = PieceIndexAt(u - gTolerance);
    const int k = PieceIndexAt(u + gTolerance);
    if (i == k)
        return false;
    return !GeoVec3NearlyEqual(PieceEndTangent(*this, i), PieceStartTangent(*this, k));
}

// ---- Identity and evaluation ---------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoVrb::Clone() const {
    return std::make_unique<GeoVrb>(*this);
}

int GeoVrb::TypeCode() const {
    return CURVE_COMPOUND;
}

const char* GeoVrb::TypeName() const {
    return "GeoVrb";
}

GeoVec3 GeoVrb::EvaluateAt(double t) const {
    if (IsEmpty())
        return gUndefinedPoint;
    const double u = t + parameterShift;
    const int i = PieceIndexAt(u);
    return pieces[i]->EvaluateAt(u - PieceStart(i));
}

double GeoVrb::ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const {
    if (IsEmpty())
        return gInfinite;
    if (pieceCount == 1) {
        return pieces[0]->ClosestParameterInRange(point, t0 + parameterShift, t1 + parameterShift, tol) -
               parameterShift;
    }
    bool found = false;
    double bestDistance = 0.0;
    double bestParameter = gInfinite;
    WalkRange(*this, t0, t1, [&](int j, double a, double b) {
        const double local = pieces[j]->ClosestParameterInRange(point, a, b, tol);
        const double distance = GeoVec3DistanceSquared(point, pieces[j]->PointAt(local));
        if (!found || distance < bestDistance) {
            found = true;
            bestDistance = distance;
            bestParameter = local + PieceStart(j) - parameterShift;
        }
    });
    return bestParameter;
}

// ---- Transformation ------------------------------------------------------------------------

void GeoVrb::TransformFromFrame(const GeoAxes& frame) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->TransformFromFrame(frame);
}

void GeoVrb::Translate(const GeoVec3& v) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->Translate(v);
}

void GeoVrb::TranslateBack(const GeoVec3& v) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->TranslateBack(v);
}

void GeoVrb::TransformToFrame(const GeoAxes& frame) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->TransformToFrame(frame);
}

void GeoVrb::RotateAboutX(double angle) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->RotateAboutX(angle);
}

void GeoVrb::RotateAboutY(double angle) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->RotateAboutY(angle);
}

void GeoVrb::RotateAboutZ(double angle) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->RotateAboutZ(angle);
}

void GeoVrb::RotateAboutAxis(const GeoGrd& line, double angle) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->RotateAboutAxis(line, angle);
}

void GeoVrb::ScaleAbout(const GeoVec3& centre, double factor) {
    if (IsEmpty())
        return;
    // Parameter lengths must stay non-decreasing for the piece lookup, so a negative factor is
    // taken as the reflection at the centre followed by the positive scale: every point still
    // lands on centre + (p - centre) * factor and the pieces keep their order and sense.
    const double magnitude = std::fabs(factor);
    for (int i = 0; i < pieceCount; ++i) {
        if (factor < 0.0)
            pieces[i]->MirrorAtPoint(centre);
        pieces[i]->ScaleAbout(centre, magnitude);
        cumulativeLength[i] *= magnitude;
    }
    parameterShift *= magnitude;
}

void GeoVrb::MirrorInPlane(const GeoPlane& plane) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->MirrorInPlane(plane);
}

void GeoVrb::MirrorAtLine(const GeoGrd& line) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->MirrorAtLine(line);
}

void GeoVrb::MirrorAtPoint(const GeoVec3& centre) {
    for (int i = 0; i < pieceCount && !IsEmpty(); ++i)
        pieces[i]->MirrorAtPoint(centre);
}

// ---- Comparison ----------------------------------------------------------------------------

bool GeoVrb::IsSameCurve(const GeoKrv& other) const {
    if (IsEmpty() || other.TypeCode() != CURVE_COMPOUND)
        return false;
    const auto* compound = dynamic_cast<const GeoVrb*>(&other);
    if (compound == nullptr || compound->IsEmpty() || compound->pieceCount != pieceCount)
        return false;
    for (int i = 0; i < pieceCount; ++i) {
        if (std::fabs(compound->cumulativeLength[i] - cumulativeLength[i]) > GeoFineTolerance())
            return false;
        if (compound->pieces[i]->DiffersFrom(*pieces[i]))
            return false;
    }
    return true;
}

// ---- Direction and parameterisation --------------------------------------------------------

void GeoVrb::Reverse() {
    if (IsEmpty())
        return;
    if (pieceCount == 1) {
        pieces[0]->Reverse();
        return;
    }
    const double total = TotalLength();
    // Each piece is turned to run from its old end to its old start over [0, its length].
    for (int i = 0; i < pieceCount; ++i) {
        pieces[i]->MoveStartTo(PieceLength(*this, i));
        pieces[i]->Reverse();
    }
    std::reverse(pieces.begin(), pieces.begin() + pieceCount);
    std::vector<double> reversedLengths(pieceCount);
    for (int i = 0; i + 1 < pieceCount; ++i)
        reversedLengths[i] = total - cumulativeLength[pieceCount - 2 - i];
    reversedLengths[pieceCount - 1] = total;
    cumulativeLength = std::move(reversedLengths);
    // Open: the new point at t is the old point at -t. Closed: the shift stays, so the new point
    // at t is the old point at L - t and the loop keeps its natural interval [0, L].
    if (!closed)
        parameterShift = total - parameterShift;
}

void GeoVrb::MoveStartTo(double t) {
    const double fine = GeoFineTolerance();
    if (std::fabs(t) < fine || IsEmpty())
        return;
    const double total = TotalLength();
    if (closed && std::fabs(t - total) < fine)
        return;
    if (pieceCount == 1) {
        pieces[0]->MoveStartTo(t);
        return;
    }
    if (!closed) {
        parameterShift += t;
        return;
    }
    // A closed chain is periodic: the new start is taken modulo the loop length, so a start
    // before 0 or beyond L lands on the loop rather than on an extrapolated end piece.
    double u = t + parameterShift;
    if (total > fine) {
        u = std::fmod(u, total);
        if (u < 0.0)
            u += total;
        if (u > total - fine)
            u = 0.0;
    }
    const int i = PieceIndexAt(u);
    std::vector<std::unique_ptr<GeoKrv>> newPieces;
    std::vector<double> newLengths;
    newPieces.reserve(pieceCount + 1);
    newLengths.reserve(pieceCount + 1);
    double running = 0.0;
    const bool atJoint = std::fabs(u - PieceStart(i)) < fine;
    if (!atJoint) {
        // The piece holding the new start is split: its tail opens the loop, and the old piece
        // itself, used only up to the split, closes it.
        std::unique_ptr<GeoKrv> head = pieces[i]->Clone();
        head->MoveStartTo(u - PieceStart(i));
        running = PieceEnd(i) - u;
        newPieces.push_back(std::move(head));
        newLengths.push_back(running);
    }
    const int rotatedCount = pieceCount;
    const int firstRotated = atJoint ? i : i + 1;
    for (int j = 0; j < rotatedCount; ++j) {
        const int old = (firstRotated + j) % pieceCount;
        running += PieceLength(*this, old);
        newPieces.push_back(std::move(pieces[old]));
        newLengths.push_back(running);
    }
    if (!atJoint)
        newLengths.back() = total;
    pieces = std::move(newPieces);
    cumulativeLength = std::move(newLengths);
    pieceCount = static_cast<int>(pieces.size());
    parameterShift = 0.0;
}

// ---- Measures ------------------------------------------------------------------------------

double GeoVrb::LengthBetween(double t0, double t1) const {
    if (IsEmpty())
        return 0.0;
    double length = 0.0;
    WalkRange(*this, t0, t1, [&](int j, double a, double b) { length += pieces[j]->LengthBetween(a, b); });
    return length;
}

GeoVec3 GeoVrb::ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                     GeoVec3& pointOnThis, GeoVec3& pointOnOther) const {
    if (IsEmpty())
        return gUndefinedPoint;
    double bestDistance = gInfinite;
    WalkRange(*this, t0, t1, [&](int j, double a, double b) {
        GeoVec3 onPiece = pointOnThis;
        GeoVec3 onOther = pointOnOther;
        pieces[j]->ClosestPointsToCurve(a, b, other, u0, u1, onPiece, onOther);
        const double distance = GeoVec3Distance(onPiece, onOther);
        if (distance < bestDistance) {
            bestDistance = distance;
            pointOnThis = onPiece;
            pointOnOther = onOther;
        }
    });
    return pointOnThis;
}

GeoVec3 GeoVrb::TangentAt(double t) const {
    if (IsEmpty())
        return gZeroVector;
    const double u = t + parameterShift;
    const int i = PieceIndexAt(u);
    return pieces[i]->TangentAt(u - PieceStart(i));
}

namespace {

// The corner points of [t0, t1] without a capacity: the point at t0, the end of every piece
// strictly inside the range, and the point at t1, consecutive duplicates and a closing point
// equal to the first left out.
std::vector<GeoVec3> CompoundCornerList(const GeoVrb& compound, double t0, double t1) {
    std::vector<GeoVec3> corners;
    if (compound.IsEmpty())
        return corners;
    const double u0 = t0 + compound.parameterShift;
    const double u1 = t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);
    corners.push_back(compound.pieces[first]->EvaluateAt(u0 - compound.PieceStart(first)));
    for (int j = first; j < last; ++j) {
        const double joint = compound.PieceEnd(j);
        if (!(u0 < joint && joint < u1))
            continue;
        const GeoVec3 corner = PieceEndPoint(compound, j);
        if (!GeoVec3Equal(corner, corners.back()))
            corners.push_back(corner);
    }
    const GeoVec3 endPoint = compound.pieces[last]->EvaluateAt(u1 - compound.PieceStart(last));
    if (!GeoVec3Equal(endPoint, corners.back()) && !GeoVec3Equal(endPoint, corners.front())) {
        corners.push_back(endPoint);
    }
    return corners;
}

} // namespace

int GeoVrb::CornerPoints(double t0, double t1, int capacity, GeoVec3* out) const {
    if (capacity <= 0 || out == nullptr)
        return 0;
    const std::vector<GeoVec3> corners = CompoundCornerList(*this, t0, t1);
    const int count = std::min(capacity, static_cast<int>(corners.size()));
    std::copy(corners.begin(), corners.begin() + count, out);
    return count;
}

int GeoVrb::CornerCount(double t0, double t1) const {
    return static_cast<int>(CompoundCornerList(*this, t0, t1).size());
}

// ---- Offsets -------------------------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoVrb::ChainOffset(const GeoVec3& normal, double& t0, double& t1,
                                            const GeoVec3* pickPoint, double distance) const {
    return GeoVrbOffsetPieces(*this, normal, t0, t1, pickPoint, 0, distance);
}

std::unique_ptr<GeoKrv> GeoVrb::OffsetCurve(double distance, const GeoVec3& normal, double& t0,
                                            double& t1) const {
    return ChainOffset(normal, t0, t1, nullptr, distance);
}

std::unique_ptr<GeoKrv> GeoVrb::OffsetTowardPoint(double distance, const GeoVec3& point, double& t0,
                                                  double& t1) const {
    if (IsEmpty() || std::fabs(distance) < GeoFineTolerance())
        return Clone();
    // The normal is chosen so that the offset direction normal x tangent points at the point.
    const double t = ClosestParameterInRange(point, t0, t1, gTolerance);
    const GeoVec3 foot = EvaluateAt(t);
    const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(TangentAt(t), point - foot));
    return OffsetCurve(distance, normal, t0, t1);
}

std::unique_ptr<GeoKrv> GeoVrb::ParallelThroughPointInRange(const GeoVec3& point, double& t0,
                                                            double& t1) const {
    if (IsEmpty())
        return Clone();
    const double t = ClosestParameterInRange(point, t0, t1, gTolerance);
    const GeoVec3 foot = EvaluateAt(t);
    GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(TangentAt(t), point - foot));
    // A point on the tangent line gives no side; the drawing plane's normal stands in.
    if (GeoVec3NearlyEqual(normal, gZeroVector))
        normal = gUnitZ;
    const double distance = GeoVec3Distance(point, foot);
    if (distance < GeoFineTolerance())
        return Clone();
    return ChainOffset(normal, t0, t1, &point, distance);
}

std::unique_ptr<GeoKrv> GeoVrb::OffsetTowardPointCurve(double distance, const GeoVec3& point) const {
    double t0 = -gSearchRange;
    double t1 = gSearchRange;
    if (closed) {
        t0 = 0.0;
        t1 = Period();
    }
    return OffsetTowardPoint(distance, point, t0, t1);
}

std::unique_ptr<GeoKrv> GeoVrb::ParallelThroughPoint(const GeoVec3& point) const {
    double t0 = -gSearchRange;
    double t1 = gSearchRange;
    if (closed) {
        t0 = 0.0;
        t1 = Period();
    }
    return ParallelThroughPointInRange(point, t0, t1);
}

// ---- Shape queries -------------------------------------------------------------------------

bool GeoVrb::IsValid() const {
    if (IsEmpty())
        return false;
    for (int i = 0; i < pieceCount; ++i) {
        if (!pieces[i] || !pieces[i]->IsValid())
            return false;
    }
    return true;
}

bool GeoVrb::IsSmooth() const {
    if (IsEmpty())
        return false;
    // Only a kink breaks smoothness; a reversal (opposite tangents) has a zero cross product.
    for (int i = 0; i + 1 < pieceCount; ++i) {
        const GeoVec3 cross = GeoVec3Cross(PieceEndTangent(*this, i), PieceStartTangent(*this, i + 1));
        if (GeoVec3Length(cross) > gTolerance)
            return false;
    }
    return true;
}

bool GeoVrb::IsClosed() const {
    return closed;
}

double GeoVrb::Period() const {
    if (IsEmpty())
        return gInfinite;
    if (pieceCount == 1)
        return pieces[0]->Period();
    return closed ? TotalLength() : gInfinite;
}

bool GeoVrb::FindCarrierPlane(GeoPlane& plane) const {
    // A piece that is not a plain line fixes the plane; all others must lie in it.
    for (int i = 0; i < pieceCount; ++i) {
        if (pieces[i]->TypeCode() == CURVE_STRAIGHT)
            continue;
        if (!pieces[i]->IsPlanar())
            return false;
        plane = pieces[i]->CarrierPlane();
        for (int j = 0; j < pieceCount; ++j) {
            if (j != i && !pieces[j]->LiesInPlane(plane))
                return false;
        }
        return true;
    }
    // Only lines: the first direction that is not parallel to the first line spans the plane
    // with it. The lines before that one are parallel to the first line and joined to it, so
    // they lie on it.
    const GeoVec3 firstTangent = PieceStartTangent(*this, 0);
    for (int k = 1; k < pieceCount; ++k) {
        const GeoVec3 cross = GeoVec3Cross(firstTangent, PieceStartTangent(*this, k));
        if (GeoVec3Length(cross) <= gTolerance)
            continue;
        plane.point = pieces[0]->EvaluateAt(0.0);
        plane.normal = GeoVec3Normalized(cross);
        for (int j = k; j < pieceCount; ++j) {
            if (!pieces[j]->LiesInPlane(plane))
                return false;
        }
        return true;
    }
    // All lines are parallel (a straight chain): any plane through the first line holds them,
    // so the first line's own carrier plane gives a proper normal.
    plane = pieces[0]->CarrierPlane();
    return true;
}

bool GeoVrb::IsPlanar() const {
    if (IsEmpty())
        return false;
    if (pieceCount == 1)
        return pieces[0]->IsPlanar();
    for (int i = 0; i < pieceCount; ++i) {
        if (!pieces[i]->IsPlanar())
            return false;
    }
    GeoPlane plane;
    return FindCarrierPlane(plane);
}

bool GeoVrb::LiesInPlane(const GeoPlane& plane) const {
    if (IsEmpty())
        return false;
    for (int i = 0; i < pieceCount; ++i) {
        if (!pieces[i]->LiesInPlane(plane))
            return false;
    }
    return true;
}

GeoPlane GeoVrb::CarrierPlane() const {
    if (IsEmpty())
        return GeoPlane{gOrigin, gUnitZ};
    if (pieceCount == 1)
        return pieces[0]->CarrierPlane();
    GeoPlane plane;
    if (!FindCarrierPlane(plane))
        return GeoPlane{gUndefinedPoint, gZeroVector};
    return plane;
}

// ---- Intersections -------------------------------------------------------------------------

int GeoVrb::IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                           GeoVec3* out, double* tParams, double* uParams) const {
    if (IsEmpty() || capacity <= 0 || out == nullptr)
        return 0;
    if (pieceCount == 1) {
        return pieces[0]->IntersectCurve(t0 + parameterShift, t1 + parameterShift, other, u0, u1, capacity,
                                         out, tParams, uParams);
    }
    int count = 0;
    WalkRange(*this, t0, t1, [&](int j, double a, double b) {
        if (count >= capacity)
            return;
        const int found = pieces[j]->IntersectCurve(a, b, other, u0, u1, capacity - count, out + count,
                                                    tParams ? tParams + count : nullptr,
                                                    uParams ? uParams + count : nullptr);
        if (tParams) {
            const double offset = PieceStart(j) - parameterShift;
            for (int m = count; m < count + found; ++m)
                tParams[m] += offset;
        }
        count += found;
    });
    // A crossing exactly at a joint is found twice, as the end of one piece and the start of
    // the next; keep the first of every group of coincident points, in order.
    int kept = 0;
    for (int m = 0; m < count; ++m) {
        bool duplicate = false;
        for (int a = 0; a < kept && !duplicate; ++a)
            duplicate = GeoVec3Equal(out[a], out[m]);
        if (duplicate)
            continue;
        out[kept] = out[m];
        if (tParams)
            tParams[kept] = tParams[m];
        if (uParams)
            uParams[kept] = uParams[m];
        ++kept;
    }
    return kept;
}

std::vector<GeoCrossing> GeoVrb::CrossingList(double t0, double t1, const GeoKrv& other, double u0,
                                              double u1) const {
    return GeoCollectCrossings([&](int capacity, GeoVec3* points, double* tParams, double* uParams) {
        return IntersectCurve(t0, t1, other, u0, u1, capacity, points, tParams, uParams);
    });
}

GeoVec3 GeoVrb::IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                   GeoVec3& start, double& tOut, double& uOut) const {
    if (IsEmpty())
        return gUndefinedPoint;
    // Of all crossings, the one nearest the estimate.
    GeoVec3 best = gUndefinedPoint;
    double bestDistance = gInfinite;
    for (const GeoCrossing& crossing : CrossingList(t0, t1, other, u0, u1)) {
        const double distance = GeoVec3Distance(crossing.point, start);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = crossing.point;
            tOut = crossing.thisParam;
            uOut = crossing.otherParam;
        }
    }
    start = best;
    return best;
}

// ---- Flattening ----------------------------------------------------------------------------

GeoBox3 GeoVrb::BoundingBox3(double t0, double t1) const {
    if (IsEmpty())
        return GeoKrv::BoundingBox3(t0, t1);
    GeoBox3 box = GeoBox3Empty();
    bool boxed = false;
    WalkRange(*this, t0, t1, [&](int j, double a, double b) {
        box = GeoBox3Union(box, pieces[j]->BoundingBox3(a, b));
        boxed = true;
    });
    // A range given in reverse over several pieces visits no piece: the degenerate box at the
    // point of t0, as for any curve whose range cannot be flattened.
    return boxed ? box : GeoKrv::BoundingBox3(t0, t1);
}

int GeoVrb::SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0, double t1) const {
    if (IsEmpty() || capacity <= 0 || out == nullptr)
        return 0;
    tol = std::fabs(tol);
    if (pieceCount == 1) {
        return pieces[0]->SamplePolyline(nStart, capacity, out, tol, t0 + parameterShift,
                                         t1 + parameterShift);
    }
    const double u0 = t0 + parameterShift;
    const double u1 = t1 + parameterShift;
    const int first = PieceIndexAt(u0);
    const int last = PieceIndexAt(u1);
    if (first > last)
        return 0;
    if (first == last) {
        return pieces[first]->SamplePolyline(nStart, capacity, out, tol, u0 - PieceStart(first),
                                             u1 - PieceStart(first));
    }
    // The pieces share the buffer: each gets a start count and at most an even share of it per
    // simple piece it holds. A nested compound counts with all its simple pieces, so that it
    // has room for every one of them whenever the whole buffer has room for all the simple
    // pieces of the range (an even share per member would cut a long nested chain short and
    // join its last point straight to the next member).
    const int joints = last - first;
    const int perPiece = std::max(2, (nStart + joints - 1) / joints);
    std::vector<int> simpleCounts;
    simpleCounts.reserve(static_cast<size_t>(joints + 1));
    long long simpleTotal = 0;
    WalkRange(*this, t0, t1, [&](int j, double a, double b) {
        simpleCounts.push_back(SimplePieceCount(*pieces[j], a, b));
        simpleTotal += simpleCounts.back();
    });
    const long long sharePerSimplePiece = capacity / std::max(simpleTotal, 1LL);
    int count = 0;
    for (int j = first; j <= last; ++j) {
        const long long weighted = sharePerSimplePiece * simpleCounts[j - first] + 1;
        const int share =
            static_cast<int>(std::max<long long>(perPiece, std::min<long long>(weighted, capacity)));
        // Every piece after the first starts where the previous one ended: it writes over the
        // previous end point, so each joint appears once. When a piece writes nothing (a
        // zero-length piece, or the range ends exactly at its start) that end point stays.
        const int at = count > 0 ? count - 1 : 0;
        const int room = capacity - at;
        if (room < 2)
            break;
        const GeoVec3 kept = count > 0 ? out[at] : GeoVec3{};
        const double start = PieceStart(j);
        const double a = (j == first) ? u0 - start : 0.0;
        const double b = (j == last) ? u1 - start : PieceEnd(j) - start;
        const int written = pieces[j]->SamplePolyline(perPiece, std::min(share, room), out + at, tol, a, b);
        if (written > 0) {
            count = at + written;
        } else if (count > 0) {
            out[at] = kept;
        }
    }
    return count;
}
