// The automatic construction guides along snapped curves and at the input point.
#include "model/GGuideBuilder.h"

#include <array>

#include "model/GBezier.h"
#include "model/GGuide.h"
#include "model/GPlane.h"
#include "model/LocalizedText.h"

namespace {

std::string Text(const AppString& text) {
    // The temporary string lives until the end of the calling statement, which covers the
    // string_view parameters of the list's Add methods.
    return std::string(text.Text());
}

bool IsEndOrMiddleSnap(uint64_t kind) {
    // The kind is compared as a whole value, not bit by bit: 2 matches, but a combination such as
    // 2 + 4 = 6 does not.
    return kind == 2 || kind == 4 || kind == 16;
}

// The straight guide through the point across the curve (tangent x (0, 0, 1)).
void AddPerpendicular(GGuideList& list, const GeoVec3& point, const GeoVec3& tangent) {
    // For the tangent (1, 0, 0) the cross product is (0, -1, 0), so the guide stays in the XY
    // plane at a right angle to the curve.
    list.AddStraight(point, GeoVec3Normalized(GeoVec3Cross(tangent, gUnitZ)), Text(gTextSnapPerp));
}

void AddHorizontal(GGuideList& list, const GeoVec3& point) {
    list.AddStraight(point, gUnitX, "X");
}

void AddVertical(GGuideList& list, const GeoVec3& point) {
    list.AddStraight(point, gUnitY, "Y");
}

// The guides of a hit whose piece is not valid or whose snap kind has bit 0x20: control points
// of Bezier curves, the origin of a plane, the quadrant points and the centre of a circle, else
// the axes through the point.
void AddAtSpecialPoint(GGuideList& list, const GGuideHit& hit, const GeoSeg& piece) {
    if (hit.snapKind == 8 && hit.secondary == 0) {
        if (const auto* bezier = GObjectAs<GBezier>(hit.object)) {
            std::array<GeoVec3, 4> points;
            GBezierGetControlPoints(bezier->GetContour(), points);
            // Only the two inner control points give a guide, each along the arm from its
            // neighbouring end point: points[0] to points[1], or points[3] to points[2]. A hit on
            // an outer point adds nothing.
            if (GeoVec3Equal(hit.point, points[1]))
                list.AddStraight(points[0], points[1] - points[0], Text(gTextSnapTan));
            else if (GeoVec3Equal(hit.point, points[2]))
                list.AddStraight(points[3], points[2] - points[3], Text(gTextSnapTan));
        } else {
            GGuideAddCross(list, hit.point);
        }
        return;
    }
    // This combination is meant for planes alone; with another object the function ends without a
    // guide and does not fall through to the piece codes.
    if (hit.snapKind == 0 && hit.secondary == 1) {
        if (const auto* plane = GObjectAs<GPlane>(hit.object))
            GGuideAddCross(list, plane->Frame().origin);
        return;
    }
    switch (hit.pieceCode) {
    case 0:
        GGuideAddCross(list, hit.point);
        break;
    case 1:
        if (piece.CurveType() == CURVE_CIRCLE) {
            const GeoVec3 c = piece.Center();
            const double r = piece.Radius();
            const auto onPiece = [&piece](const GeoVec3& p) { return piece.DistanceTo(p) <= gTolerance; };
            // At the left and right points the vertical is the circle's tangent, at the top and
            // bottom points the horizontal. Points off the piece are skipped: an arc from 0 to 90
            // degrees about (0, 0) with radius 10 gives a vertical at (10, 0) and a horizontal at
            // (0, 10).
            for (const GeoVec3& p : {c + gUnitX * r, c - gUnitX * r})
                if (onPiece(p))
                    AddVertical(list, p);
            for (const GeoVec3& p : {c + gUnitY * r, c - gUnitY * r})
                if (onPiece(p))
                    AddHorizontal(list, p);
        }
        break;
    case 2:
        if (piece.CurveType() == CURVE_CIRCLE)
            GGuideAddCross(list, hit.segment.Center());
        break;
    default:
        break;
    }
}

} // namespace

GGuideHit GGuideHit::FromPickHit(const PickHit& hit) {
    // The piece code stays 0, so AddAtSpecialPoint treats the hit as one on the curve unless the
    // caller sets another code.
    GGuideHit guideHit;
    guideHit.point = hit.hitPoint;
    guideHit.segment = hit.hitSegment;
    guideHit.snapKind = hit.snapKind;
    guideHit.object = hit.hitObject;
    guideHit.infoText = hit.infoText;
    return guideHit;
}

void GGuideHistory::Record(const GeoGrd& line) {
    // Recording A, B, C leaves C as newer and B as older. Clear resets only the count, so older_
    // can still hold a line from before; Count() must be at least 2 before Older() is used.
    ++count_;
    if (count_ > 1)
        older_ = newer_;
    newer_ = line;
}

void GGuideAddCross(GGuideList& list, const GeoVec3& point) {
    AddHorizontal(list, point);
    AddVertical(list, point);
}

void GGuideAddFromCurve(GGuideList& list, const GeoSeg& segment, const std::string& name) {
    if (segment.CurveType() == CURVE_STRAIGHT)
        list.AddStraight(segment.PointAt(segment.t0), segment.TangentAt(0.0), name);
    else if (segment.CurveType() == CURVE_CIRCLE)
        list.AddCircle(segment.Radius(), segment.Center(), name);
}

void GGuideAddForSnappedCurve(GGuideList& list, GGuideHistory& history, const GGuideHit& hit) {
    // A segment may consist of several pieces; the one near the hit decides by its own curve type
    // which guides are placed.
    const GeoSeg piece = hit.segment.PieceNearPoint(hit.point);
    const bool valid = piece.IsValid();
    const int type = valid ? piece.CurveType() : 0;
    bool perpendicular = false;
    if (valid && type == CURVE_STRAIGHT) {
        list.AddStraight(piece.StartPoint(), piece.StartTangent(), hit.infoText);
        // The guide's line also goes into the history, where GGuideAddAtInput looks for bisectors.
        // The circle branch records nothing, since a circle has no single direction to bisect.
        history.Record(GeoGrd::ThroughPoints(piece.StartPoint(), piece.EndPoint()));
        perpendicular = IsEndOrMiddleSnap(hit.snapKind) && hit.secondary == 0;
    } else if (valid && type == CURVE_CIRCLE) {
        list.AddCircle(GeoVec3Distance(piece.Center(), piece.StartPoint()), piece.Center(), hit.infoText);
        // Kind 16 is left out here, although IsEndOrMiddleSnap accepts it for straight pieces.
        perpendicular = (hit.snapKind == 2 || hit.snapKind == 4) && hit.secondary == 0;
    } else if (valid) {
        const GeoVec3 tangent = piece.TangentNearPoint(hit.point);
        list.AddStraight(hit.point, tangent, hit.infoText + "." + Text(gTextSnapTan));
        history.Record(GeoGrd(hit.point, tangent));
    }
    if (perpendicular)
        AddPerpendicular(list, hit.point, piece.TangentNearPoint(hit.point));
    if (valid && type == CURVE_CIRCLE && hit.snapKind == 32 && hit.secondary == 0)
        GGuideAddCross(list, hit.point);
    if (GObjectAs<GPlane>(hit.object))
        GGuideAddCross(list, gOrigin);
    list.InvalidateBox();
}

void GGuideAddAtInput(GGuideList& list, const GGuideHistory& history, const GGuideHit& hit) {
    // The count is tested first because the older line is meaningful only after two records. If
    // the lines cross elsewhere, the ordinary snap rules below apply.
    if (history.Count() >= 2 && GeoVec3Equal(history.Newer().IntersectionWith(history.Older()), hit.point)) {
        // The sum of two directions of equal length halves their angle, and turning it by 90
        // degrees gives the other bisector: (1, 0, 0) and (0, 1, 0) yield (1, 1, 0) and (1, -1,
        // 0).
        const GeoVec3 d = history.Newer().direction + history.Older().direction;
        list.AddStraight(hit.point, d, Text(gTextSnapBisec));
        list.AddStraight(hit.point, GeoVec3{d.y, -d.x, 0.0}, Text(gTextSnapBisec));
        return;
    }
    const GeoSeg piece = hit.segment.PieceNearPoint(hit.point);
    const bool plainSnap = (hit.snapKind == 1 || IsEndOrMiddleSnap(hit.snapKind)) && hit.secondary == 0;
    // A plain snap skips the special points even when the piece is invalid and then ends at the
    // axes below. A valid piece with kind 32 goes to the special points, with kind 64 on to the
    // tangent guides.
    if (!plainSnap && (!piece.IsValid() || (hit.snapKind & 0x20) != 0)) {
        AddAtSpecialPoint(list, hit, piece);
        return;
    }
    // The nearest piece can still lie away from the input point; its tangent would then not belong
    // to the point, so the axes are used instead.
    if (piece.IsValid() && piece.DistanceTo(hit.point) <= gTolerance) {
        const GeoVec3 tangent = piece.TangentNearPoint(hit.point);
        list.AddStraight(hit.point, tangent, Text(gTextSnapTan));
        AddPerpendicular(list, hit.point, tangent);
        if (piece.CurveType() == CURVE_CIRCLE)
            list.AddCircle(piece.Radius(), piece.Center(), Text(gTextSnapCirc));
    } else {
        GGuideAddCross(list, hit.point);
    }
}
