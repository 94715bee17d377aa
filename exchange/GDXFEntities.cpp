// The entity readers of the DXF reader: the groups of each entity kind turned into the values of
// its sink operation, under the transform of the block reference it is read in.
#include <algorithm>
#include <cmath>

#include "exchange/GDXF.h"
#include "kernel/GeoSegFactory.h"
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
    const double uu = GeoVec3Dot(u, u), vv = GeoVec3Dot(v, v), uv = GeoVec3Dot(u, v);
    const double det = u.x * v.y - u.y * v.x;
    const double largest = std::max(uu, vv);
    if (!(largest > 0.0) || !std::isfinite(largest) || std::fabs(det) <= 1e-9 * largest) {
        NoteSkipped(std::string(kind) + " seen edge-on");
        return;
    }
    const int lineType = EntityLineStyle(style.lineTypeName, style.layerName);
    const int layer = LayerIndexOf(style.layerName);
    const bool mirrored = det < 0.0;
    if (std::fabs(uu - vv) <= 1e-8 * largest && std::fabs(uv) <= 1e-8 * largest) {
        // A circle: the point of parameter t lies at the angle of u plus t (minus t when the
        // plane is seen mirrored, which turns the arc's sense, so that its ends change places).
        const double radius = std::sqrt(uu);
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
    // The principal axes: |u cos t + v sin t| is largest at t = phi, where the conjugate
    // diameters u, v become the major axis and the minor one, perpendicular to it.
    const double phi = 0.5 * std::atan2(2.0 * uv, uu - vv);
    const GeoVec3 major = u * std::cos(phi) + v * std::sin(phi);
    const GeoVec3 minor = v * std::cos(phi) - u * std::sin(phi);
    const double ratio = GeoVec3Length(minor) / GeoVec3Length(major);
    double start = 0.0, end = 2.0 * M_PI;
    if (!conic.whole) {
        // The parameter measured from the major axis; seen mirrored, the minor axis lies on the
        // right of the major one and the parameter runs the other way.
        start = mirrored ? phi - conic.end : conic.start - phi;
        end = mirrored ? phi - conic.start : conic.end - phi;
    }
    AddEllipse(conic.centre, major, ratio, start, end, GeoVec3{0, 0, 1}, lineType, style.colour, layer);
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

GeoSeg DxfBulgeArc(const GeoVec3& p, double bulge, const GeoVec3& q) {
    const GeoVec3 chord = q - p;
    const double length = std::hypot(chord.x, chord.y);
    if (bulge == 0.0 || !(length > 1e-4 * gTolerance))
        return GeoSegMakeLine(p, q);
    // The bulge is tan(θ/4) of the included angle θ: the radius is L / (2 sin(θ/2)), and the
    // centre lies h = √(R² − L²/4) from the chord's middle, left of the chord for a small
    // counter-clockwise arc (|b| ≤ 1) and right of it for one larger than a half circle.
    const double included = 4.0 * std::atan(bulge);
    const double radius = length / std::fabs(2.0 * std::sin(included / 2.0));
    const double height = std::sqrt(std::max(0.0, radius * radius - length * length / 4.0));
    const double side = bulge > 0.0 ? 1.0 : -1.0;
    const GeoVec3 unit{chord.x / length, chord.y / length, 0.0};
    const GeoVec3 left{-unit.y, unit.x, 0.0};
    const double offset = std::fabs(bulge) <= 1.0 ? side * height : -side * height;
    const GeoVec3 centre{p.x + chord.x / 2.0 + offset * left.x, p.y + chord.y / 2.0 + offset * left.y,
                         (p.z + q.z) / 2.0};
    return GeoSegMakeArcCenterStartEnd(centre, p, q, GeoVec3{0, 0, side});
}

void GDXF::EmitPolyline(std::span<const GeoVec3> vertices, std::span<const double> bulges, bool closed,
                        const DxfTransform& transform, const EntityStyle& style) {
    const int lineType = EntityLineStyle(style.lineTypeName, style.layerName);
    const int layer = LayerIndexOf(style.layerName);
    const bool hasBulge =
        std::any_of(bulges.begin(), bulges.end(), [](double bulge) { return bulge != 0.0; });
    if (!hasBulge) {
        std::vector<GeoVec3> points(vertices.begin(), vertices.end());
        if (closed && points.size() > 1)
            points.push_back(points.front());
        AddPointChain(points, lineType, style.colour, layer);
        return;
    }
    // A reflection turns every arc's sense: the bulges change sign.
    const double sense = transform.Mirrors() ? -1.0 : 1.0;
    std::vector<GeoSeg> pieces;
    pieces.reserve(vertices.size());
    const size_t count = vertices.size();
    const size_t pieceCount = closed ? count : count - 1;
    for (size_t i = 0; count > 1 && i < pieceCount; ++i) {
        GeoSeg piece = DxfBulgeArc(vertices[i], sense * bulges[i], vertices[(i + 1) % count]);
        if (piece.IsValid())
            pieces.push_back(std::move(piece));
    }
    AddSegmentChain(pieces, lineType, style.colour, layer);
}

void GDXF::ReadPolyline(const DxfTransform& transform) {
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
        vertices.push_back(MapPoint(map, vertex));
        bulges.push_back(bulge);
    }
    if (!valid || paperSpace)
        return; // counted as invalid when its vertex was read, or as paper space
    if ((flags & (16 | 64)) != 0) {
        NoteSkipped("POLYLINE mesh");
        return;
    }
    EmitPolyline(vertices, bulges, (flags & 1) != 0, map, style);
}

void GDXF::ReadLwPolyline(const DxfTransform& transform) {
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
    for (GeoVec3& vertex : vertices) {
        vertex.z = elevation;
        vertex = MapPoint(map, vertex);
    }
    EmitPolyline(vertices, bulges, (flags & 1) != 0, map, StyleOf());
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
