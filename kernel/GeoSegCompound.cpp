// Compound segments: joining segments and points into one segment on a GeoVrb, taking compound
// segments apart into pieces, and the joint and corner questions of a chain.
#include "kernel/GeoSegCompound.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"

const GeoVrb* GeoSegCompoundCurve(const GeoSeg& segment) {
    if (!segment.curve || segment.curve->TypeCode() != CURVE_COMPOUND)
        return nullptr;
    return dynamic_cast<const GeoVrb*>(segment.curve.get());
}

namespace {

// The members of the compound that the segment's interval touches: first and last index.
struct MemberRange {
    int first = 0;
    int last = 0;
};

MemberRange MembersOf(const GeoVrb& compound, const GeoSeg& segment) {
    return {compound.PieceIndexAt(segment.t0 + compound.parameterShift),
            compound.PieceIndexAt(segment.t1 + compound.parameterShift)};
}

double MemberLength(const GeoVrb& compound, int i) {
    return compound.PieceEnd(i) - compound.PieceStart(i);
}

// Member i whole, as an independent segment [0, member length] on a clone.
GeoSeg WholeMember(const GeoVrb& compound, int i) {
    return GeoSeg(0.0, MemberLength(compound, i), compound.pieces[i]->Clone());
}

GeoVec3 MemberStartTangent(const GeoVrb& compound, int i) {
    return GeoVec3Normalized(compound.pieces[i]->TangentAt(0.0));
}

GeoVec3 MemberEndTangent(const GeoVrb& compound, int i) {
    return GeoVec3Normalized(compound.pieces[i]->TangentAt(MemberLength(compound, i)));
}

GeoVec3 MemberPoint(const GeoVrb& compound, int i, double local) {
    return compound.pieces[i]->EvaluateAt(local);
}

// Number of simple pieces of [t0, t1] on a curve, nested compounds counted through.
int CountSimple(const GeoKrv& curve, double t0, double t1) {
    if (curve.TypeCode() != CURVE_COMPOUND)
        return 1;
    const auto* compound = dynamic_cast<const GeoVrb*>(&curve);
    if (compound == nullptr || compound->IsEmpty())
        return 0;
    const int first = compound->PieceIndexAt(t0 + compound->parameterShift);
    const int last = compound->PieceIndexAt(t1 + compound->parameterShift);
    int count = 0;
    for (int i = first; i <= last; ++i)
        count += CountSimple(*compound->pieces[i], 0.0, MemberLength(*compound, i));
    return count;
}

// The unit tangents with which the segment leaves its start and arrives at its end. On a
// compound the end tangent is taken on the member that runs up to the end, also when the end
// falls exactly on a joint (where the curve itself would answer with the next member).
struct EndTangents {
    GeoVec3 start;
    GeoVec3 end;
};

EndTangents TangentsAtEnds(const GeoSeg& segment) {
    const GeoVrb* compound = GeoSegCompoundCurve(segment);
    if (compound == nullptr || compound->IsEmpty()) {
        return {GeoVec3Normalized(segment.Curve().TangentAt(segment.t0)),
                GeoVec3Normalized(segment.Curve().TangentAt(segment.t1))};
    }
    const double u0 = segment.t0 + compound->parameterShift;
    const double u1 = segment.t1 + compound->parameterShift;
    const int first = compound->PieceIndexAt(u0);
    const int last = compound->PieceIndexAt(u1 - 2.0 * GeoFineTolerance());
    return {GeoVec3Normalized(compound->pieces[first]->TangentAt(u0 - compound->PieceStart(first))),
            GeoVec3Normalized(compound->pieces[last]->TangentAt(u1 - compound->PieceStart(last)))};
}

// The segment parameter of the point, projected within [t0, t1] with the fine tolerance.
double ProjectedParameter(const GeoSeg& segment, const GeoVec3& point) {
    const double t =
        segment.Curve().ClosestParameterInRange(point, segment.t0, segment.t1, GeoFineTolerance());
    return std::clamp(t, std::min(segment.t0, segment.t1), std::max(segment.t0, segment.t1));
}

// The vertex nearest the segment parameter t (already inside the interval): a segment end, or
// the boundary of the member that holds t. Member boundaries outside the interval are replaced
// by the segment's own end there, so a segment that starts or ends inside a member never
// answers with a point beyond its end.
GeoVec3 VertexAtParameter(const GeoSeg& segment, double t) {
    const GeoVrb* compound = GeoSegCompoundCurve(segment);
    if (compound == nullptr) {
        return std::fabs(segment.t1 - t) > std::fabs(t - segment.t0) ? segment.StartPoint()
                                                                     : segment.EndPoint();
    }
    if (compound->IsEmpty())
        return gUndefinedPoint;
    const double s = compound->parameterShift;
    const double u = t + s;
    const int i = compound->PieceIndexAt(u);
    const double lower = std::max(compound->PieceStart(i), std::min(segment.t0, segment.t1) + s);
    const double upper = std::min(compound->PieceEnd(i), std::max(segment.t0, segment.t1) + s);
    const double joint = std::fabs(upper - u) > std::fabs(u - lower) ? lower : upper;
    return MemberPoint(*compound, i, joint - compound->PieceStart(i));
}

// Corner test at the segment parameter t: a segment end counts when the tangents at the two
// ends differ (the end of an open contour, or the kinked seam of a closed one); inside, t must
// lie within gTolerance of a joint whose two member tangents differ.
bool CornerAtParameter(const GeoSeg& segment, double t) {
    const double fine = GeoFineTolerance();
    if (std::fabs(t - segment.t0) < fine || std::fabs(t - segment.t1) < fine) {
        const EndTangents ends = TangentsAtEnds(segment);
        return !GeoVec3NearlyEqual(ends.start, ends.end);
    }
    const GeoVrb* compound = GeoSegCompoundCurve(segment);
    if (compound == nullptr || compound->IsEmpty())
        return false;
    const double u = t + compound->parameterShift;
    const int before = compound->PieceIndexAt(u - gTolerance);
    const int after = compound->PieceIndexAt(u + gTolerance);
    if (before == after)
        return false;
    return !GeoVec3NearlyEqual(MemberEndTangent(*compound, before), MemberStartTangent(*compound, after));
}

// Sample points of the segment, chords within max(chordTolerance, gTolerance), every piece
// refined as far as that takes.
std::vector<GeoVec3> SamplePoints(const GeoSeg& segment, double chordTolerance) {
    return segment.Flattened(2, chordTolerance);
}

} // namespace

// ---- Building compound segments ------------------------------------------------------------

GeoSeg GeoSegMakeCompound(std::span<const GeoSeg> segments) {
    if (segments.empty())
        return GeoSeg();
    if (segments.size() == 1)
        return segments[0];
    auto compound = std::make_unique<GeoVrb>(segments);
    // Every input shorter than the fine tolerance: no piece and no length to span.
    if (compound->IsEmpty())
        return GeoSeg();
    const double total = compound->TotalLength();
    return GeoSeg(0.0, total, std::move(compound));
}

GeoSeg GeoSegMakeCompoundTaking(std::vector<GeoSeg>&& segments) {
    if (segments.empty())
        return GeoSeg();
    if (segments.size() == 1) {
        GeoSeg only = std::move(segments.front());
        segments.clear();
        return only;
    }
    auto compound = std::make_unique<GeoVrb>(std::move(segments));
    if (compound->IsEmpty())
        return GeoSeg();
    const double total = compound->TotalLength();
    return GeoSeg(0.0, total, std::move(compound));
}

namespace {

// GeoSegLoopChains of a loop over the whole of its compound, none of whose members is a compound
// itself, read in place: the members taking the loop apart would give, each running over its own
// parameter from 0, are evaluated where they lie instead of being copied out. Nothing when the
// loop is of another kind, or when at most one member would be given (its own closure decides).
std::optional<bool> WholeCompoundChains(const GeoSeg& loop) {
    const GeoVrb* compound = GeoSegCompoundCurve(loop);
    if (!compound || compound->IsEmpty())
        return std::nullopt;
    const double fine = GeoFineTolerance();
    const double s = compound->parameterShift;
    if (std::fabs(loop.t0 + s) > fine || std::fabs(loop.t1 + s - compound->TotalLength()) > fine)
        return std::nullopt;
    int given = 0;
    for (int i = 0; i < compound->pieceCount; ++i) {
        if (compound->pieces[static_cast<size_t>(i)]->TypeCode() == CURVE_COMPOUND)
            return std::nullopt;
        given += MemberLength(*compound, i) > gTolerance ? 1 : 0;
    }
    if (given < 2)
        return std::nullopt;
    bool first = true;
    GeoVec3 firstStart;
    GeoVec3 previous;
    for (int i = 0; i < compound->pieceCount; ++i) {
        const double length = MemberLength(*compound, i);
        // Taking the loop apart leaves out members of gTolerance or less.
        if (!(length > gTolerance))
            continue;
        const GeoKrv& member = *compound->pieces[static_cast<size_t>(i)];
        const GeoVec3 start = member.EvaluateAt(0.0);
        if (first)
            firstStart = start;
        else if (!GeoVec3Equal(previous, start))
            return false;
        first = false;
        previous = member.EvaluateAt(length);
    }
    return GeoVec3Equal(previous, firstStart);
}

} // namespace

bool GeoSegLoopChains(const GeoSeg& loop) {
    // A simple loop is its own one piece; one over a whole period of a closed curve is closed.
    if (loop.CurveType() != CURVE_COMPOUND) {
        const GeoKrv& curve = loop.Curve();
        if (curve.IsClosed() && std::fabs(std::fabs(loop.t1 - loop.t0) - std::fabs(curve.Period())) < GeoFineTolerance())
            return true;
        return loop.IsClosed();
    }
    if (const std::optional<bool> chains = WholeCompoundChains(loop))
        return *chains;
    const std::vector<GeoSeg> pieces = loop.Explode();
    if (pieces.empty())
        return false;
    if (pieces.size() == 1)
        return pieces.front().IsClosed();
    GeoVec3 previous = pieces.back().EndPoint();
    for (const GeoSeg& piece : pieces) {
        if (!GeoVec3Equal(previous, piece.StartPoint()))
            return false;
        previous = piece.EndPoint();
    }
    return true;
}

GeoSeg GeoSegJoin2(const GeoSeg& a, const GeoSeg& b) {
    std::vector<GeoSeg> pieces = a.Explode();
    std::vector<GeoSeg> second = b.Explode();
    pieces.insert(pieces.end(), std::make_move_iterator(second.begin()),
                  std::make_move_iterator(second.end()));
    return GeoSegMakeCompound(pieces);
}

GeoSeg GeoSegJoin3(const GeoSeg& a, const GeoSeg& b, const GeoSeg& c) {
    std::vector<GeoSeg> pieces = a.Explode();
    for (const GeoSeg* next : {&b, &c}) {
        std::vector<GeoSeg> more = next->Explode();
        pieces.insert(pieces.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    }
    return GeoSegMakeCompound(pieces);
}

GeoSeg GeoSegMakePolyline(std::span<const GeoVec3> points) {
    if (points.size() <= 1)
        return GeoSeg();
    if (points.size() == 2)
        return GeoSegMakeLine(points[0], points[1]);
    auto compound = std::make_unique<GeoVrb>(points);
    const double total = compound->TotalLength();
    return GeoSeg(0.0, total, std::move(compound));
}

GeoSeg GeoSegMakePolylineChain(std::span<const GeoVec3> points) {
    if (points.size() <= 1)
        return GeoSeg();
    if (points.size() == 2)
        return GeoSegMakeLine(points[0], points[1]);
    std::vector<GeoSeg> lines;
    lines.reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lines.push_back(GeoSegMakeLine(points[i], points[i + 1]));
    auto compound = std::make_unique<GeoVrb>(std::span<const GeoSeg>(lines));
    if (compound->IsEmpty())
        return GeoSeg();
    const double total = compound->TotalLength();
    return GeoSeg(0.0, total, std::move(compound));
}

GeoSeg GeoSegFlattenToPolyline(const GeoSeg& segment, double chordTolerance) {
    return GeoSegMakePolylineChain(SamplePoints(segment, chordTolerance));
}

GeoSeg GeoSeg::ToPolyline() const {
    return GeoSegMakePolylineChain(SamplePoints(*this, gChordTolerance));
}

// ---- Taking compound segments apart --------------------------------------------------------

int GeoSeg::PieceCount() const {
    const GeoVrb* compound = GeoSegCompoundCurve(*this);
    if (compound == nullptr)
        return 1;
    if (compound->IsEmpty())
        return 0;
    const MemberRange range = MembersOf(*compound, *this);
    return std::max(0, range.last - range.first + 1);
}

int GeoSeg::CountSimplePieces() const {
    return CountSimple(Curve(), t0, t1);
}

namespace {

// The members of a compound segment one level down, each re-based to start at its own
// parameter 0; `member(i)` hands over the curve of member i (a clone, or the member itself
// when the compound is given up).
template <typename Member>
std::vector<GeoSeg> MembersOneLevel(const GeoVrb& compound, const GeoSeg& segment, Member member) {
    std::vector<GeoSeg> pieces;
    if (compound.IsEmpty())
        return pieces;
    const double fine = GeoFineTolerance();
    const double s = compound.parameterShift;
    const MemberRange range = MembersOf(compound, segment);
    pieces.reserve(static_cast<size_t>(std::max(0, range.last - range.first + 1)));
    for (int i = range.first; i <= range.last; ++i) {
        const double memberStart = compound.PieceStart(i);
        const double a = (i == range.first) ? (segment.t0 + s) - memberStart : 0.0;
        const double b = (i == range.last) ? (segment.t1 + s) - memberStart : MemberLength(compound, i);
        if (std::fabs(b - a) <= fine)
            continue;
        std::unique_ptr<GeoKrv> curve = member(i);
        double length = b;
        if (std::fabs(a) >= fine) {
            curve->MoveStartTo(a);
            length = b - a;
        }
        // A sliver of gTolerance or less under the interval is no piece of its own.
        if (length > gTolerance)
            pieces.emplace_back(0.0, length, std::move(curve));
    }
    return pieces;
}

} // namespace

std::vector<GeoSeg> GeoSeg::ExplodeOneLevel() const {
    const GeoVrb* compound = GeoSegCompoundCurve(*this);
    if (compound == nullptr)
        return {*this};
    return MembersOneLevel(*compound, *this, [&](int i) { return compound->pieces[i]->Clone(); });
}

std::vector<GeoSeg> GeoSeg::ReleaseOneLevel() {
    std::vector<GeoSeg> pieces;
    if (GeoSegCompoundCurve(*this) == nullptr) {
        pieces.push_back(std::move(*this));
    } else {
        // Members are handed over in ascending order, and only members not yet handed over
        // are read afterwards, so the compound stays readable while it is given up.
        auto& compound = static_cast<GeoVrb&>(*curve);
        pieces = MembersOneLevel(compound, *this, [&](int i) { return std::move(compound.pieces[i]); });
    }
    *this = GeoSeg();
    return pieces;
}

std::vector<GeoSeg> GeoSeg::Explode() const {
    std::vector<GeoSeg> level = ExplodeOneLevel();
    // Members that are simple already (the usual case) are the answer as they are.
    if (std::none_of(level.begin(), level.end(),
                     [](const GeoSeg& piece) { return piece.CurveType() == CURVE_COMPOUND; }))
        return level;
    std::vector<GeoSeg> result;
    for (GeoSeg& piece : level) {
        if (piece.CurveType() == CURVE_COMPOUND) {
            std::vector<GeoSeg> nested = piece.Explode();
            result.insert(result.end(), std::make_move_iterator(nested.begin()),
                          std::make_move_iterator(nested.end()));
        } else {
            result.push_back(std::move(piece));
        }
    }
    return result;
}

GeoSeg GeoSeg::PieceAtParameter(double t) const {
    const GeoVrb* compound = GeoSegCompoundCurve(*this);
    if (compound == nullptr)
        return *this;
    if (compound->IsEmpty())
        return GeoSeg();
    const double u = t + compound->parameterShift;
    const int i = compound->PieceIndexAt(u);
    GeoSeg member = WholeMember(*compound, i);
    if (member.CurveType() == CURVE_COMPOUND)
        return member.PieceAtParameter(u - compound->PieceStart(i));
    return member;
}

GeoSeg GeoSeg::PieceNearPoint(const GeoVec3& point) const {
    if (GeoSegCompoundCurve(*this) == nullptr)
        return *this;
    return PieceAtParameter(ProjectedParameter(*this, point));
}

GeoSeg GeoSeg::PieceByIndex(unsigned index) const {
    const GeoVrb* compound = GeoSegCompoundCurve(*this);
    if (compound == nullptr)
        return *this;
    const int count = PieceCount();
    if (count <= 0)
        return GeoSeg();
    // Members count from the compound's first member; an index past the pieces under the
    // interval gives the last of them counted that way.
    const int member = static_cast<int>(std::min<unsigned>(index, static_cast<unsigned>(count - 1)));
    return WholeMember(*compound, member);
}

GeoSeg GeoSeg::SplitAtPiece(int k) {
    if (GeoSegCompoundCurve(*this) == nullptr || k < 0)
        return GeoSeg();
    std::vector<GeoSeg> pieces = Explode();
    const int count = static_cast<int>(pieces.size());
    if (k >= count)
        return GeoSeg();
    GeoSeg rest = GeoSegMakeCompound(std::span<const GeoSeg>(pieces).subspan(k));
    *this = GeoSegMakeCompound(std::span<const GeoSeg>(pieces).first(k));
    return rest;
}

// ---- Vertices and corners ------------------------------------------------------------------

GeoVec3 GeoSeg::NearestVertex(const GeoVec3& point) const {
    return VertexAtParameter(*this, ProjectedParameter(*this, point));
}

GeoVec3 GeoSeg::VertexNearParameter(double t) const {
    return VertexAtParameter(*this, std::clamp(t, std::min(t0, t1), std::max(t0, t1)));
}

bool GeoSeg::IsAtVertex(const GeoVec3& point) const {
    if (GeoSegCompoundCurve(*this) == nullptr)
        return false;
    return CornerAtParameter(*this, ProjectedParameter(*this, point));
}

bool GeoSeg::IsCornerAt(double t) const {
    return CornerAtParameter(*this, t);
}

int GeoSeg::CountCorners() const {
    const GeoVrb* compound = GeoSegCompoundCurve(*this);
    if (compound == nullptr || compound->IsEmpty())
        return 0;
    // Only turns to the left about +Z count: on a counter-clockwise contour these are the
    // convex corners, on a clockwise one there are none.
    const double fine = GeoFineTolerance();
    const MemberRange range = MembersOf(*compound, *this);
    int corners = 0;
    for (int i = range.first; i < range.last; ++i) {
        const GeoVec3 turn =
            GeoVec3Cross(MemberEndTangent(*compound, i), MemberStartTangent(*compound, i + 1));
        if (turn.z > fine)
            ++corners;
    }
    // The seam compares the tangents exactly at the two ends, like the joints: tangents taken a
    // tolerance inside would differ by tol / radius on a closing arc and count a smooth seam.
    if (IsClosed()) {
        const EndTangents ends = TangentsAtEnds(*this);
        if (GeoVec3Cross(ends.end, ends.start).z > fine)
            ++corners;
    }
    return corners;
}

std::vector<GeoVec3> GeoSeg::CompoundCornerPoints() const {
    std::vector<GeoVec3> corners;
    const GeoVrb* compound = GeoSegCompoundCurve(*this);
    if (compound == nullptr || compound->IsEmpty())
        return corners;
    const MemberRange range = MembersOf(*compound, *this);
    for (int i = range.first; i < range.last; ++i) {
        const GeoVec3 turn =
            GeoVec3Cross(MemberEndTangent(*compound, i), MemberStartTangent(*compound, i + 1));
        if (GeoVec3Length(turn) > gTolerance)
            corners.push_back(MemberPoint(*compound, i + 1, 0.0));
    }
    // The seam of a closed segment is a corner too when the chain does not run smoothly
    // through it.
    if (std::fabs(t0 - t1) > GeoFineTolerance() &&
        GeoVec3Equal(Curve().EvaluateAt(t1), Curve().EvaluateAt(t0))) {
        const EndTangents ends = TangentsAtEnds(*this);
        if (!GeoVec3IsParallel(ends.end, ends.start))
            corners.push_back(Curve().EvaluateAt(t0));
    }
    return corners;
}
