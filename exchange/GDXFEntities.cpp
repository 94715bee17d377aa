// The entity readers of the DXF reader: the groups of each entity kind turned into the values of
// its sink operation, under the transform of the block reference it is read in.
#include <algorithm>
#include <cmath>

#include "exchange/GDXF.h"
#include "kernel/GeoSegFactory.h"
#include "model/TextEncoding.h"

void GDXF::ReadPoint(const DxfTransform& transform) {
    if (!CollectEntityGroups())
        return;
    GeoVec3 point{0, 0, 0};
    for (const DxfGroup& group : groups_)
        TakeCoordinate(group, 10, point);
    const EntityStyle style = StyleOf();
    AddPoint(MapPoint(transform, point), style.colour, LayerIndexOf(style.layerName));
}

void GDXF::ReadLine(const DxfTransform& transform) {
    if (!CollectEntityGroups())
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
    if (!CollectEntityGroups())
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
    const std::optional<DxfTransform> map = PlanarMap(transform, kind);
    if (!map)
        return;
    const double scale = map->UniformScale();
    if (scale == 0.0) {
        NoteSkipped(std::string(kind) + " under a non-uniform block scale");
        return;
    }
    const EntityStyle style = StyleOf();
    const bool fullCircle = startDeg == 0.0 && endDeg == 360.0;
    double mappedStart = 0.0, mappedEnd = 360.0;
    if (!fullCircle) {
        // The ends follow the map; a reflection turns the arc's sense, so its ends change places.
        mappedStart = map->MapAngle(startDeg * (M_PI / 180.0)) * (180.0 / M_PI);
        mappedEnd = map->MapAngle(endDeg * (M_PI / 180.0)) * (180.0 / M_PI);
        if (map->Mirrors())
            std::swap(mappedStart, mappedEnd);
    }
    AddArc(MapPoint(*map, centre), std::fabs(radius) * scale, mappedStart, mappedEnd, GeoVec3{0, 0, 1},
           EntityLineStyle(style.lineTypeName, style.layerName), style.colour, LayerIndexOf(style.layerName));
}

void GDXF::ReadEllipse(const DxfTransform& transform) {
    if (!CollectEntityGroups())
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
    // Centre and major axis are world coordinates; the extrusion only says which way the
    // parameter turns. About -Z it turns clockwise seen from +Z: the same ellipse about +Z runs
    // over the negated parameters.
    const std::optional<DxfTransform> plane = WithObjectCoordinates(DxfTransform{});
    if (!plane) {
        NoteSkipped("ELLIPSE outside the drawing plane");
        return;
    }
    if (plane->Mirrors()) {
        std::swap(start, end);
        start = -start;
        end = -end;
    }
    const double scale = transform.UniformScale();
    if (scale == 0.0) {
        NoteSkipped("ELLIPSE under a non-uniform block scale");
        return;
    }
    if (transform.Mirrors()) {
        std::swap(start, end);
        start = -start;
        end = -end;
    }
    GeoVec3 mappedMajor = transform.ApplyToVector(major);
    mappedMajor.z = 0.0;
    const EntityStyle style = StyleOf();
    AddEllipse(MapPoint(transform, centre), mappedMajor, ratio, start, end, GeoVec3{0, 0, 1},
               EntityLineStyle(style.lineTypeName, style.layerName), style.colour,
               LayerIndexOf(style.layerName));
}

void GDXF::ReadText(std::string_view kind, const DxfTransform& transform) {
    if (!CollectEntityGroups())
        return;
    DxfTextData text;
    text.kind = std::string(kind);
    const bool isMText = kind == "MTEXT";
    GeoVec3 position{0, 0, 0};
    std::string chunks;
    std::string last;
    int horizontal = 0, vertical = 0, attachment = 0;
    for (const DxfGroup& group : groups_) {
        if (TakeCoordinate(group, 10, position))
            continue;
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
        case 50:
            text.rotationDeg = Real(group.value);
            break;
        case 71:
            attachment = Int(group.value);
            break;
        case 72:
            horizontal = Int(group.value);
            break;
        case 73:
            vertical = Int(group.value);
            break;
        default:
            break;
        }
    }
    text.text = DecodeFileText(isMText ? chunks + last : last);
    text.position = MapPoint(transform, position);
    text.rotationDeg += transform.MapAngle(0.0) * (180.0 / M_PI);
    text.height *= std::hypot(transform.xx, transform.yx);
    if (isMText) {
        static constexpr int kVertical[] = {32, 4, 4, 4, 8, 8, 8, 32, 32, 32};
        text.horizontalAlignment = attachment >= 1 && attachment <= 9 ? (attachment - 1) % 3 : 0;
        text.verticalAlignment = attachment >= 1 && attachment <= 9 ? kVertical[attachment] : 32;
    } else {
        text.horizontalAlignment = horizontal >= 0 && horizontal <= 2 ? horizontal : 0;
        static constexpr int kVertical[] = {16, 32, 8, 4};
        text.verticalAlignment = vertical >= 0 && vertical <= 3 ? kVertical[vertical] : 32;
    }
    const EntityStyle style = StyleOf();
    AddText(text, style.colour, LayerIndexOf(style.layerName));
}

void GDXF::ReadFace(std::string_view kind, const DxfTransform& transform) {
    if (!CollectEntityGroups())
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
    const EntityStyle style = StyleOf();
    int flags = 0;
    for (const DxfGroup& group : groups_)
        if (group.code == 70)
            flags = Int(group.value);
    const std::optional<DxfTransform> map = WithObjectCoordinates(transform);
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
        if (map)
            vertices.push_back(MapPoint(*map, vertex));
        bulges.push_back(bulge);
    }
    if (!valid)
        return; // counted as invalid when its vertex was read
    if ((flags & (16 | 64)) != 0) {
        NoteSkipped("POLYLINE mesh");
        return;
    }
    if (!map) {
        NoteSkipped("POLYLINE outside the drawing plane");
        return;
    }
    EmitPolyline(vertices, bulges, (flags & 1) != 0, *map, style);
}

void GDXF::ReadLwPolyline(const DxfTransform& transform) {
    if (!CollectEntityGroups())
        return;
    const std::optional<DxfTransform> map = PlanarMap(transform, "LWPOLYLINE");
    if (!map)
        return;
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
        vertex = MapPoint(*map, vertex);
    }
    EmitPolyline(vertices, bulges, (flags & 1) != 0, *map, StyleOf());
}

// ---- Splines -----------------------------------------------------------------------------------

void GDXF::ReadSpline(const DxfTransform& transform) {
    if (!CollectEntityGroups())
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
