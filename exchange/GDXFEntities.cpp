// The entity readers of the DXF reader: the groups of each entity kind turned into the values of
// its sink operation, under the transform of the block reference it is read in.
#include <algorithm>
#include <cmath>

#include "exchange/GDXF.h"
#include "exchange/GDXFSink.h"
#include "exchange/GroupFromGeoSegs.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArcRecord.h"
#include "model/TextEncoding.h"

void GDXF::ReadPoint(const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    GeoVec3 point{0, 0, 0};
    for (const DxfGroup& group : groups_)
        TakeCoordinate(group, 10, point);
    const EntityStyle style = StyleOf();
    AddPoint(MapPoint(transform, point), style.colour, LayerIndexOf(style.layerName));
}

void GDXF::ReadLine(const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    GeoVec3 start{0, 0, 0};
    GeoVec3 end{0, 0, 0};
    for (const DxfGroup& group : groups_)
        if (!TakeCoordinate(group, 10, start))
            TakeCoordinate(group, 11, end);
    const EntityStyle style = StyleOf();
    AddLine(MapPoint(transform, start), MapPoint(transform, end),
            EntityLineStyle(style.lineTypeName, style.layerName), style.colour,
            LayerIndexOf(style.layerName));
}

void GDXF::ReadCircleArc(std::string_view kind, const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    GeoVec3 centre{0, 0, 0};
    double radius = 0.0, startDeg = 0.0, endDeg = 360.0;
    for (const DxfGroup& group : groups_) {
        if (TakeCoordinate(group, 10, centre))
            continue;
        switch (group.code) {
        case 40:
            radius = Length(group.value);
            break;
        case 50:
            startDeg = Real(group.value);
            break;
        case 51:
            endDeg = Real(group.value);
            break;
        default:
            break;
        }
    }
    // The circle c + r (cos t, sin t) of the object coordinates, under the map: an ellipse in
    // general, a circle again under a similarity.
    const DxfTransform map = WithObjectCoordinates(transform);
    Conic conic;
    conic.centre = MapPoint(map, centre);
    conic.u = map.ApplyToVector(GeoVec3{std::fabs(radius), 0.0, 0.0});
    conic.v = map.ApplyToVector(GeoVec3{0.0, std::fabs(radius), 0.0});
    conic.whole = startDeg == 0.0 && endDeg == 360.0;
    conic.start = startDeg * (M_PI / 180.0);
    conic.end = endDeg * (M_PI / 180.0);
    EmitConic(kind, conic, StyleOf());
}

void GDXF::EmitConic(std::string_view kind, const Conic& conic, const EntityStyle& style) {
    const GeoVec3 u{conic.u.x, conic.u.y, 0.0};
    const GeoVec3 v{conic.v.x, conic.v.y, 0.0};
    const DxfConicView view = DxfConicViewOf(u, v);
    if (view == DxfConicView::EdgeOn) {
        NoteSkipped(std::string(kind) + " seen edge-on");
        return;
    }
    const int lineType = EntityLineStyle(style.lineTypeName, style.layerName);
    const int layer = LayerIndexOf(style.layerName);
    const bool mirrored = u.x * v.y - u.y * v.x < 0.0;
    if (view == DxfConicView::Circle) {
        // A circle: the point of parameter t lies at the angle of u plus t (minus t when the
        // plane is seen mirrored, which turns the arc's sense, so that its ends change places).
        const double radius = GeoVec3Length(u);
        double startDeg = 0.0, endDeg = 360.0;
        if (!conic.whole) {
            const double base = std::atan2(u.y, u.x);
            const double from = mirrored ? base - conic.end : base + conic.start;
            const double to = mirrored ? base - conic.start : base + conic.end;
            startDeg = from * (180.0 / M_PI);
            endDeg = to * (180.0 / M_PI);
        }
        AddArc(conic.centre, radius, startDeg, endDeg, GeoVec3{0, 0, 1}, lineType, style.colour, layer);
        return;
    }
    const DxfConicEllipse ellipse = DxfConicAsEllipse(u, v, conic.whole, conic.start, conic.end);
    AddEllipse(conic.centre, ellipse.majorAxis, ellipse.ratio, ellipse.start, ellipse.end, GeoVec3{0, 0, 1}, lineType,
               style.colour, layer);
}

DxfConicView DxfConicViewOf(const GeoVec3& u, const GeoVec3& v) {
    const double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y, uv = u.x * v.x + u.y * v.y;
    const double det = u.x * v.y - u.y * v.x;
    const double largest = std::max(uu, vv);
    if (!(largest > 0.0) || !std::isfinite(largest) || std::fabs(det) <= 1e-9 * largest)
        return DxfConicView::EdgeOn;
    if (std::fabs(uu - vv) <= 1e-8 * largest && std::fabs(uv) <= 1e-8 * largest)
        return DxfConicView::Circle;
    return DxfConicView::Ellipse;
}

DxfConicEllipse DxfConicAsEllipse(const GeoVec3& u, const GeoVec3& v, bool whole, double start, double end) {
    const double uu = GeoVec3Dot(u, u), vv = GeoVec3Dot(v, v), uv = GeoVec3Dot(u, v);
    const bool mirrored = u.x * v.y - u.y * v.x < 0.0;
    // The principal axes: |u cos t + v sin t| is largest at t = phi, where the conjugate
    // diameters u, v become the major axis and the minor one, perpendicular to it.
    const double phi = 0.5 * std::atan2(2.0 * uv, uu - vv);
    DxfConicEllipse ellipse;
    ellipse.majorAxis = u * std::cos(phi) + v * std::sin(phi);
    const GeoVec3 minor = v * std::cos(phi) - u * std::sin(phi);
    ellipse.ratio = GeoVec3Length(minor) / GeoVec3Length(ellipse.majorAxis);
    if (!whole) {
        // The parameter measured from the major axis; seen mirrored, the minor axis lies on the
        // right of the major one and the parameter runs the other way.
        ellipse.start = mirrored ? phi - end : start - phi;
        ellipse.end = mirrored ? phi - start : end - phi;
    }
    return ellipse;
}

void GDXF::ReadEllipse(const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    GeoVec3 centre{0, 0, 0};
    GeoVec3 major{1, 0, 0};
    double ratio = 1.0, start = 0.0, end = 2.0 * M_PI;
    for (const DxfGroup& group : groups_) {
        if (TakeCoordinate(group, 10, centre) || TakeCoordinate(group, 11, major))
            continue;
        switch (group.code) {
        case 40:
            ratio = Real(group.value);
            break;
        case 41:
            start = Real(group.value);
            break;
        case 42:
            end = Real(group.value);
            break;
        default:
            break;
        }
    }
    // Centre and major axis are world coordinates; the minor axis lies in the plane of the
    // extrusion direction, a quarter turn from the major one about it.
    const GeoVec3 normal = GeoVec3Normalized(Extrusion());
    Conic conic;
    conic.centre = MapPoint(transform, centre);
    conic.u = transform.ApplyToVector(major);
    conic.v =
        transform.ApplyToVector(GeoVec3Cross(GeoVec3Length(normal) > 0.0 ? normal : gUnitZ, major) * ratio);
    conic.whole = start == 0.0 && end == 2.0 * M_PI;
    conic.start = start;
    conic.end = end;
    EmitConic("ELLIPSE", conic, StyleOf());
}

void GDXF::ReadText(std::string_view kind, const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    DxfTextData text;
    text.kind = std::string(kind);
    const bool isMText = kind == "MTEXT";
    // From R2018 on, an MTEXT (and an attribute holding one) may carry an embedded object after
    // group 101, which repeats the position, direction and height codes for that object: the
    // entity's own values are those before it.
    const auto embedded =
        std::find_if(groups_.begin(), groups_.end(), [](const DxfGroup& group) { return group.code == 101; });
    groups_.erase(embedded, groups_.end());
    GeoVec3 position{0, 0, 0};
    GeoVec3 second{0, 0, 0};
    bool hasSecond = false;
    std::string chunks;
    std::string last;
    int horizontal = 0, vertical = 0, attachment = 0, flags = 0;
    // An attribute keeps its vertical alignment in 74 (its 73 is a field length).
    const int verticalCode = kind == "ATTRIB" ? 74 : 73;
    for (const DxfGroup& group : groups_) {
        if (TakeCoordinate(group, 10, position))
            continue;
        if (TakeCoordinate(group, 11, second)) {
            hasSecond = true;
            continue;
        }
        switch (group.code) {
        case 1:
            last = std::string(group.value);
            break;
        case 3:
            chunks += group.value;
            break;
        case 40:
            text.height = Length(group.value);
            break;
        case 41:
            if (!isMText && Real(group.value) > 0.0)
                text.widthFactor = Real(group.value);
            break;
        case 50:
            text.rotationDeg = Real(group.value);
            break;
        case 70:
            flags = Int(group.value);
            break;
        case 71:
            attachment = Int(group.value);
            break;
        case 72:
            horizontal = Int(group.value);
            break;
        default:
            if (group.code == verticalCode)
                vertical = Int(group.value);
            break;
        }
    }
    // An attribute the file marks invisible (flag 1) is not shown in the drawing.
    if (kind == "ATTRIB" && (flags & 1) != 0)
        return;
    text.text = DecodeDxfText(isMText ? chunks + last : last);

    // The direction of the text and its position: an MTEXT's are world coordinates (its
    // direction vector 11 wins over its rotation), a TEXT's lie in the object coordinates.
    const DxfTransform map = isMText ? transform : WithObjectCoordinates(transform);
    const DxfTransform plane = WithObjectCoordinates(transform);
    double angle = text.rotationDeg * (M_PI / 180.0);
    GeoVec3 direction = plane.ApplyToVector(GeoVec3{std::cos(angle), std::sin(angle), 0.0});
    GeoVec3 up = plane.ApplyToVector(GeoVec3{-std::sin(angle), std::cos(angle), 0.0});
    if (isMText && hasSecond && (second.x != 0.0 || second.y != 0.0 || second.z != 0.0)) {
        const GeoVec3 normal = GeoVec3Normalized(Extrusion());
        const GeoVec3 along = GeoVec3Normalized(second);
        direction = transform.ApplyToVector(along);
        up = transform.ApplyToVector(GeoVec3Cross(GeoVec3Length(normal) > 0.0 ? normal : gUnitZ, along));
    }
    GeoVec3 anchor = position;
    if (isMText) {
        static constexpr int kVertical[] = {32, 4, 4, 4, 8, 8, 8, 32, 32, 32};
        text.horizontalAlignment = attachment >= 1 && attachment <= 9 ? (attachment - 1) % 3 : 0;
        text.verticalAlignment = attachment >= 1 && attachment <= 9 ? kVertical[attachment] : 32;
    } else if ((horizontal == 3 || horizontal == 5) && hasSecond &&
               std::hypot(second.x - position.x, second.y - position.y) > 0.0) {
        // Aligned (3) and fitted (5): the baseline runs from the first point to the second.
        const GeoVec3 baseline{second.x - position.x, second.y - position.y, 0.0};
        angle = std::atan2(baseline.y, baseline.x);
        direction = plane.ApplyToVector(baseline);
        up = plane.ApplyToVector(GeoVec3{-std::sin(angle), std::cos(angle), 0.0});
        text.fitLength = 1.0; // set below, once the map is known
        text.fitKeepsHeight = horizontal == 5;
        text.horizontalAlignment = 0;
        text.verticalAlignment = 16;
    } else {
        // Every other alignment places the text at its second point (the first is only where the
        // writing program put its start); left on the baseline uses the first.
        const bool middle = horizontal == 4;
        text.horizontalAlignment = middle ? 1 : horizontal >= 0 && horizontal <= 2 ? horizontal : 0;
        static constexpr int kVertical[] = {16, 32, 8, 4};
        text.verticalAlignment = middle ? 8 : vertical >= 0 && vertical <= 3 ? kVertical[vertical] : 32;
        if (hasSecond && (horizontal != 0 || vertical != 0))
            anchor = second;
    }
    // The drawing plane sees the text's direction and its height as the map makes them.
    direction.z = 0.0;
    up.z = 0.0;
    const double along = GeoVec3Length(direction);
    const double across = along > 0.0 ? std::fabs(direction.x * up.y - direction.y * up.x) / along : 0.0;
    if (!(along > 1e-9) || !(across > 1e-9 * along)) {
        NoteSkipped(text.kind + " seen edge-on");
        return;
    }
    text.position = MapPoint(map, anchor);
    text.rotationDeg = std::atan2(direction.y, direction.x) * (180.0 / M_PI);
    if (text.fitLength > 0.0)
        text.fitLength = along; // the baseline as mapped; its length sets the width
    else
        text.widthFactor *= along / across;
    text.height *= across;
    const EntityStyle style = StyleOf();
    AddText(text, style.colour, LayerIndexOf(style.layerName));
}

void GDXF::ReadFace(std::string_view kind, const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    GeoVec3 corners[4] = {};
    int count = 0;
    for (const DxfGroup& group : groups_) {
        const int corner = group.code % 10;
        const int axis = group.code / 10;
        if (axis < 1 || axis > 3 || corner > 3)
            continue;
        double& value = axis == 1 ? corners[corner].x : axis == 2 ? corners[corner].y : corners[corner].z;
        value = Length(group.value);
        count = std::max(count, corner + 1);
    }
    for (int i = 0; i < count; ++i)
        corners[i] = MapPoint(transform, corners[i]);
    const EntityStyle style = StyleOf();
    AddFace(kind, std::span<const GeoVec3>(corners, static_cast<size_t>(count)), style.colour,
            LayerIndexOf(style.layerName));
}

// ---- Polylines -----------------------------------------------------------------------------------

std::optional<DxfBulgeCircle> DxfBulgeCircleOf(const GeoVec3& p, double bulge, const GeoVec3& q) {
    const GeoVec3 chord = q - p;
    const double length = std::hypot(chord.x, chord.y);
    if (bulge == 0.0 || !(length > 1e-4 * gTolerance))
        return std::nullopt;
    // The bulge is tan(θ/4) of the included angle θ: the radius is L / (2 sin(θ/2)), and the
    // centre lies h = √(R² − L²/4) from the chord's middle, left of the chord for a small
    // counter-clockwise arc (|b| ≤ 1) and right of it for one larger than a half circle.
    DxfBulgeCircle circle;
    circle.sweep = 4.0 * std::atan(bulge);
    circle.radius = length / std::fabs(2.0 * std::sin(circle.sweep / 2.0));
    const double height = std::sqrt(std::max(0.0, circle.radius * circle.radius - length * length / 4.0));
    const double side = bulge > 0.0 ? 1.0 : -1.0;
    const GeoVec3 unit{chord.x / length, chord.y / length, 0.0};
    const GeoVec3 left{-unit.y, unit.x, 0.0};
    const double offset = std::fabs(bulge) <= 1.0 ? side * height : -side * height;
    circle.centre = GeoVec3{p.x + chord.x / 2.0 + offset * left.x, p.y + chord.y / 2.0 + offset * left.y,
                            (p.z + q.z) / 2.0};
    circle.startAngle = std::atan2(p.y - circle.centre.y, p.x - circle.centre.x);
    return circle;
}

GeoSeg DxfBulgeArc(const GeoVec3& p, double bulge, const GeoVec3& q) {
    const std::optional<DxfBulgeCircle> circle = DxfBulgeCircleOf(p, bulge, q);
    if (!circle)
        return GeoSegMakeLine(p, q);
    return GeoSegMakeArcCenterStartEnd(circle->centre, p, q, GeoVec3{0, 0, bulge > 0.0 ? 1.0 : -1.0});
}

namespace {

// The projection into the drawing plane of a polyline's arc seen edge-on, a stretch of a line
// run perhaps forth and back: straight pieces from p through the points where the arc turns
// back, seen in the plane, to q. `place` maps a point of the object coordinates into the plane;
// u and v are the images of the object coordinates' unit x and y there.
template <class Place>
void EdgeOnArcPieces(const DxfBulgeCircle& circle, const GeoVec3& u, const GeoVec3& v, Place&& place,
                     std::vector<GeoSeg>& pieces) {
    const GeoVec3 centre = place(circle.centre);
    const auto at = [&](double angle) {
        return centre + (u * std::cos(angle) + v * std::sin(angle)) * circle.radius;
    };
    // Along the line the points run as A cos(t - t0): they turn back at t0 + k pi.
    const GeoVec3 along = GeoVec3Dot(u, u) >= GeoVec3Dot(v, v) ? u : v;
    const double turn = std::atan2(GeoVec3Dot(v, along), GeoVec3Dot(u, along));
    const double direction = circle.sweep > 0.0 ? 1.0 : -1.0;
    GeoVec3 from = at(circle.startAngle);
    // The first turning angle after the start along the arc's sense.
    double step = std::fmod((turn - circle.startAngle) * direction, M_PI);
    if (step <= 0.0)
        step += M_PI;
    for (; step < std::fabs(circle.sweep); step += M_PI) {
        const GeoVec3 to = at(circle.startAngle + direction * step);
        if (GeoVec3Distance(from, to) > 1e-4 * gTolerance)
            pieces.push_back(GeoSegMakeLine(from, to));
        from = to;
    }
    const GeoVec3 end = at(circle.startAngle + circle.sweep);
    if (GeoVec3Distance(from, end) > 1e-4 * gTolerance)
        pieces.push_back(GeoSegMakeLine(from, end));
}

} // namespace

void GDXF::EmitPolyline(std::string_view kind, int64_t line, std::span<const GeoVec3> vertices,
                        std::span<const double> bulges, bool closed, const DxfTransform& map,
                        const EntityStyle& style) {
    const int lineType = EntityLineStyle(style.lineTypeName, style.layerName);
    const int layer = LayerIndexOf(style.layerName);
    const bool hasBulge =
        std::any_of(bulges.begin(), bulges.end(), [](double bulge) { return bulge != 0.0; });
    const size_t count = vertices.size();
    if (!hasBulge) {
        std::vector<GeoVec3> points;
        points.reserve(count + 1);
        for (const GeoVec3& vertex : vertices)
            points.push_back(MapPoint(map, vertex));
        if (closed && points.size() > 1)
            points.push_back(points.front());
        AddPointChain(points, lineType, style.colour, layer);
        return;
    }
    const size_t pieceCount = closed ? count : count - 1;
    std::vector<GeoSeg> pieces;
    pieces.reserve(count);
    // The unit x and y of the object coordinates as the drawing plane sees them.
    const GeoVec3 ocsX = map.ApplyToVector(gUnitX);
    const GeoVec3 ocsY = map.ApplyToVector(gUnitY);
    const GeoVec3 u{ocsX.x, ocsX.y, 0.0};
    const GeoVec3 v{ocsY.x, ocsY.y, 0.0};
    const DxfConicView view = DxfConicViewOf(u, v);
    if (view == DxfConicView::Circle) {
        // The plane is seen undistorted (perhaps mirrored, which turns every arc's sense): the
        // arcs through the mapped vertices are the arcs seen.
        const double sense = u.x * v.y - u.y * v.x < 0.0 ? -1.0 : 1.0;
        std::vector<GeoVec3> points;
        points.reserve(count);
        for (const GeoVec3& vertex : vertices)
            points.push_back(MapPoint(map, vertex));
        for (size_t i = 0; count > 1 && i < pieceCount; ++i) {
            GeoSeg piece = DxfBulgeArc(points[i], sense * bulges[i], points[(i + 1) % count]);
            if (piece.IsValid())
                pieces.push_back(std::move(piece));
        }
        AddSegmentChain(pieces, lineType, style.colour, layer);
        return;
    }
    // A plane seen foreshortened (tilted out of the drawing plane, or under a block reference
    // scaled unevenly): each arc is seen as an ellipse arc, built from the circle of the object
    // coordinates. With z kept, a plane parallel to the drawing plane keeps its z; a tilted one
    // cannot: the records hold curves of that plane only, and an outline whose arcs lay in the
    // drawing plane and whose lines kept their z would no longer meet. It is taken whole as its
    // projection, with a note.
    const GeoVec3 normal = GeoVec3Cross(ocsX, ocsY);
    const bool tilted = std::hypot(normal.x, normal.y) > 1e-12 * GeoVec3Length(normal);
    const bool flat = !options_.keepZ || tilted;
    const auto place = [&](const GeoVec3& point) {
        GeoVec3 mapped = map.Apply(point);
        if (flat)
            mapped.z = 0.0;
        return mapped;
    };
    for (size_t i = 0; count > 1 && i < pieceCount; ++i) {
        const GeoVec3& p = vertices[i];
        const GeoVec3& q = vertices[(i + 1) % count];
        const GeoVec3 start = place(p);
        const GeoVec3 end = place(q);
        const std::optional<DxfBulgeCircle> circle = DxfBulgeCircleOf(p, bulges[i], q);
        if (!circle) {
            GeoSeg piece = GeoSegMakeLine(start, end);
            if (piece.IsValid())
                pieces.push_back(std::move(piece));
            continue;
        }
        if (view == DxfConicView::EdgeOn) {
            EdgeOnArcPieces(*circle, u, v, place, pieces);
            continue;
        }
        // The arc counter-clockwise in the object coordinates, from its end when it runs the
        // other way; the ellipse arc runs counter-clockwise in the drawing plane, so it is
        // turned round where it starts at the far end.
        const double from = circle->sweep > 0.0 ? circle->startAngle : circle->startAngle + circle->sweep;
        const DxfConicEllipse ellipse =
            DxfConicAsEllipse(u * circle->radius, v * circle->radius, false, from, from + std::fabs(circle->sweep));
        GeoSeg piece =
            DxfEllipseArc(place(circle->centre), ellipse.majorAxis, ellipse.ratio, ellipse.start, ellipse.end, gUnitZ);
        if (GeoVec3Distance(piece.StartPoint(), start) > GeoVec3Distance(piece.EndPoint(), start)) {
            GeoSeg reversed;
            piece.ReversedInto(reversed);
            piece = std::move(reversed);
        }
        if (piece.IsValid())
            pieces.push_back(std::move(piece));
    }
    if (options_.keepZ && tilted && report_.notes.size() < kMaxImportedCurveNotes)
        report_.notes.push_back(std::string(kind) + ", line " + std::to_string(line) + ": " +
                                std::string(gTextPolylineOutOfPlane.Text()));
    AddSegmentChain(pieces, lineType, style.colour, layer);
}

void GDXF::ReadPolyline(const DxfTransform& transform) {
    const int64_t line = entityLine_;
    if (!CollectEntityGroups()) {
        // The vertices of a spoilt header are passed over with it.
        while (!ShouldStop()) {
            const DxfPosition before = reader_->Position();
            const std::optional<DxfGroup> group = reader_->Next();
            if (!group)
                return;
            if (group->code == 0 && group->Keyword() != "VERTEX") {
                if (group->Keyword() != "SEQEND")
                    reader_->Seek(before);
                return;
            }
        }
        return;
    }
    const bool paperSpace = InPaperSpace();
    const EntityStyle style = StyleOf();
    int flags = 0;
    for (const DxfGroup& group : groups_)
        if (group.code == 70)
            flags = Int(group.value);
    // A 3D polyline (8) has its vertices in world coordinates; a 2D one in the object
    // coordinates of its extrusion direction.
    const DxfTransform map = (flags & 8) != 0 ? transform : WithObjectCoordinates(transform);
    std::vector<GeoVec3> vertices;
    std::vector<double> bulges;
    bool valid = true;
    while (!ShouldStop()) {
        const DxfPosition before = reader_->Position();
        const std::optional<DxfGroup> group = reader_->Next();
        if (!group)
            break;
        if (group->Is("SEQEND")) {
            CollectEntityGroups();
            break;
        }
        if (!group->Is("VERTEX")) {
            reader_->Seek(before); // a polyline without SEQEND ends at the next entity
            break;
        }
        if (!CollectEntityGroups()) {
            valid = false;
            continue;
        }
        GeoVec3 vertex{0, 0, 0};
        double bulge = 0.0;
        int vertexFlags = 0;
        for (const DxfGroup& vertexGroup : groups_) {
            if (TakeCoordinate(vertexGroup, 10, vertex))
                continue;
            switch (vertexGroup.code) {
            case 42:
                bulge = Real(vertexGroup.value);
                break;
            case 70:
                vertexFlags = Int(vertexGroup.value);
                break;
            default:
                break;
            }
        }
        // The control points of a spline-fit polyline's frame (16) are not on the curve.
        if ((vertexFlags & 16) != 0)
            continue;
        vertices.push_back(vertex);
        bulges.push_back(bulge);
    }
    if (!valid || paperSpace)
        return; // counted as invalid when its vertex was read, or as paper space
    if ((flags & (16 | 64)) != 0) {
        NoteSkipped("POLYLINE mesh");
        return;
    }
    EmitPolyline("POLYLINE", line, vertices, bulges, (flags & 1) != 0, map, style);
}

void GDXF::ReadLwPolyline(const DxfTransform& transform) {
    const int64_t line = entityLine_;
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    const DxfTransform map = WithObjectCoordinates(transform);
    int flags = 0;
    double elevation = 0.0;
    std::vector<GeoVec3> vertices;
    std::vector<double> bulges;
    for (const DxfGroup& group : groups_) {
        switch (group.code) {
        case 10:
            vertices.push_back(GeoVec3{Length(group.value), 0.0, 0.0});
            bulges.push_back(0.0);
            break;
        case 20:
            if (!vertices.empty())
                vertices.back().y = Length(group.value);
            break;
        case 42:
            if (!bulges.empty())
                bulges.back() = Real(group.value);
            break;
        case 38:
            elevation = Length(group.value);
            break;
        case 70:
            flags = Int(group.value);
            break;
        default:
            break;
        }
    }
    for (GeoVec3& vertex : vertices)
        vertex.z = elevation;
    EmitPolyline("LWPOLYLINE", line, vertices, bulges, (flags & 1) != 0, map, StyleOf());
}

// ---- Splines -----------------------------------------------------------------------------------

void GDXF::ReadSpline(const DxfTransform& transform) {
    if (!CollectEntityGroups() || InPaperSpace())
        return;
    DxfSplineData spline;
    // The coordinates come in groups x, y, z per point; a y or z before its x is dropped. The
    // counts the file states (72, 73, 74) size nothing: the lists hold what was read.
    for (const DxfGroup& group : groups_) {
        if (TakeListCoordinate(group, 10, spline.controlPoints) ||
            TakeListCoordinate(group, 11, spline.fitPoints))
            continue;
        switch (group.code) {
        case 40:
            spline.knots.push_back(Real(group.value));
            break;
        case 41:
            spline.weights.push_back(Real(group.value));
            break;
        case 71:
            spline.degree = Int(group.value);
            break;
        default:
            break;
        }
    }
    for (GeoVec3& point : spline.controlPoints)
        point = MapPoint(transform, point);
    for (GeoVec3& point : spline.fitPoints)
        point = MapPoint(transform, point);
    const EntityStyle style = StyleOf();
    AddSpline(spline, EntityLineStyle(style.lineTypeName, style.layerName), style.colour,
              LayerIndexOf(style.layerName));
}
