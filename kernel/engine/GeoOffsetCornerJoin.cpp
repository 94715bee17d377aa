// The corner joiner shared by the offset chains.
#include "kernel/engine/GeoOffsetCornerJoin.h"

#include <cmath>
#include <utility>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoOffsetRaw.h"

namespace {

bool IsStraight(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_STRAIGHT;
}

GeoVec3 UnitEndTangent(const GeoSeg& piece) {
    return GeoVec3Normalized(piece.TangentAt(piece.t1));
}

GeoVec3 UnitStartTangent(const GeoSeg& piece) {
    return GeoVec3Normalized(piece.TangentAt(piece.t0));
}

} // namespace

GeoOffsetCornerKind GeoOffsetClassifyCorner(double turn, double along, bool bothLines) {
    if (GeoOffsetCornerOpens(turn))
        return GeoOffsetCornerKind::Opening;
    if (std::fabs(turn) < kOffsetNearStraightSine && along < 0.0)
        return GeoOffsetCornerKind::Reversal;
    if (bothLines)
        return GeoOffsetCornerKind::Lines;
    if (turn < kOffsetNearStraightSine)
        return GeoOffsetCornerKind::NearlyStraight;
    return GeoOffsetCornerKind::Overlap;
}

GeoOffsetChainJoiner::GeoOffsetChainJoiner(size_t pieceCount, const GeoVec3& normal, GeoCornerMode cornerMode,
                                           double distance)
    : normal_(normal), sharp_(cornerMode == GeoCornerMode::Sharp), distance_(distance) {
    // An offset and at most two corner pieces per source piece.
    out_.reserve(3 * pieceCount + 3);
}

GeoSeg& GeoOffsetChainJoiner::Slot(int index) {
    if (static_cast<size_t>(index) >= out_.size())
        out_.resize(static_cast<size_t>(index) + 1);
    return out_[static_cast<size_t>(index)];
}

void GeoOffsetChainJoiner::AppendAfter(GeoSeg piece) {
    if (Slot(count_).IsValid())
        ++count_;
    Slot(count_) = std::move(piece);
}

void GeoOffsetChainJoiner::AddOffset(GeoSeg offset) {
    GeoSeg& piece = Slot(count_);
    piece = std::move(offset);
    if (piece.IsValid() && IsStraight(piece)) {
        if (merge_ && count_ > 0 && IsStraight(out_[static_cast<size_t>(count_ - 1)])) {
            // The bridging line of the last sharp corner and this line lie on one carrier.
            const GeoVec3 end = piece.EndPoint();
            piece = GeoSeg();
            --count_;
            out_[static_cast<size_t>(count_)] = GeoSegMakeLine(mitre_, end);
        } else if (extend_) {
            piece.SetInterval(piece.t0 - extension_, piece.t1);
        }
    }
    extend_ = false;
    merge_ = false;
}

void GeoOffsetChainJoiner::JoinCorner(const GeoOffsetCorner& corner) {
    const GeoVec3& p1 = corner.p1;
    const GeoVec3& p2 = corner.p2;
    if (GeoVec3Equal(p1, p2))
        return;
    const double turn = GeoOffsetCornerTurn(distance_, corner.t1, corner.t2, normal_);
    const double along = GeoVec3Dot(corner.t1, corner.t2);
    switch (GeoOffsetClassifyCorner(turn, along, corner.bothLines)) {
    case GeoOffsetCornerKind::Opening: {
        const bool hadCurrent = Slot(count_).IsValid();
        if (hadCurrent)
            ++count_;
        const GeoVec3 mitre = GeoGrd(p1, corner.t1).IntersectionWith(GeoGrd(p2, corner.t2));
        if (sharp_ && GeoVec3IsValid(mitre) && count_ != 0) {
            // The offset that ends at p1 runs on to the mitre point; when the piece has no
            // offset of its own (an arc shrunk through its centre) a corner line leads there.
            GeoSeg& previous = out_[static_cast<size_t>(count_ - 1)];
            if (IsStraight(previous) && (hadCurrent || GeoVec3Equal(previous.EndPoint(), p1))) {
                const GeoVec3 start = previous.StartPoint();
                previous.SetEndPoints(start, mitre);
            } else {
                Slot(count_) = GeoSegMakeLine(p1, mitre);
                ++count_;
            }
            Slot(count_) = GeoSegMakeLine(mitre, p2);
            mitre_ = mitre;
            merge_ = true;
        } else {
            GeoSeg arc = GeoSegMakeArcStartDirEnd(p1, corner.t1, p2);
            if (GeoOffsetArcIsShort(arc, p1, p2))
                Slot(count_) = std::move(arc);
        }
        return;
    }
    case GeoOffsetCornerKind::Reversal:
        AppendAfter(GeoSegMakeArcStartDirEnd(p1, corner.t1, p2));
        return;
    case GeoOffsetCornerKind::Lines: {
        extension_ = std::fabs(turn * distance_);
        GeoSeg& piece = Slot(count_);
        if (piece.IsValid())
            piece.SetInterval(piece.t0, piece.t1 + extension_);
        extend_ = true;
        return;
    }
    case GeoOffsetCornerKind::NearlyStraight:
        GeoOffsetNearStraightCorner(p1, p2, GeoSegMakeArcStartDirEnd(p1, corner.t1, p2), out_, count_);
        return;
    case GeoOffsetCornerKind::Overlap:
        return;
    }
}

void GeoOffsetChainJoiner::FinishStep() {
    const GeoSeg& written = Slot(count_);
    if (written.IsValid() && written.Length() > gTolerance)
        ++count_;
}

void GeoOffsetChainJoiner::JoinSeam() {
    JoinSeamOnOneCurve();
    JoinSeamBetweenLines();
}

void GeoOffsetChainJoiner::JoinSeamOnOneCurve() {
    if (count_ < 2)
        return;
    GeoSeg& first = out_[0];
    GeoSeg& last = out_[static_cast<size_t>(count_ - 1)];
    if (first.Curve().IsSameCurve(last.Curve()) && GeoVec3Equal(last.EndPoint(), first.StartPoint()) &&
        GeoVec3Dot(UnitEndTangent(last), UnitStartTangent(first)) > 0.0) {
        // The seam fell inside one piece of the offset (the middle of a side, a circle cut into
        // arcs): one piece from where the last one starts to where the first one ends. Pieces on
        // one carrier that run against each other (a slit traced out and back) stay apart.
        const GeoVec3 start = last.StartPoint();
        if (count_ == 2 && GeoVec3Equal(first.EndPoint(), start) && first.Curve().IsClosed()) {
            // The two pieces cover the whole closed carrier: re-limiting by end points alone
            // would find a zero-length piece, so the whole period from the last piece's start
            // is taken.
            GeoSeg whole = last;
            whole.SetInterval(last.t0, last.t0 + last.Period());
            first = std::move(whole);
        } else {
            const GeoVec3 end = first.EndPoint();
            first.SetEndPoints(start, end);
        }
        last = GeoSeg();
        --count_;
    }
}

void GeoOffsetChainJoiner::JoinSeamBetweenLines() {
    if (count_ < 2)
        return;
    GeoSeg& first = out_[0];
    GeoSeg& last = out_[static_cast<size_t>(count_ - 1)];
    if (IsStraight(first) && IsStraight(last) && !GeoVec3Equal(first.StartPoint(), last.EndPoint())) {
        // Two lines at a nearly straight seam are lengthened toward each other like the lines of
        // any nearly straight corner, so that they surely cross.
        const double turn =
            GeoOffsetCornerTurn(distance_, UnitEndTangent(last), UnitStartTangent(first), normal_);
        if (std::fabs(turn) < kOffsetNearStraightSine) {
            const double e = std::fabs(turn * distance_);
            first.SetInterval(first.t0 - e, first.t1);
            last.SetInterval(last.t0, last.t1 + e);
        }
    }
}

std::vector<GeoSeg> GeoOffsetChainJoiner::Take() {
    out_.resize(static_cast<size_t>(count_));
    return std::move(out_);
}
