// The polyline object: straight pieces through a list of vertices, held as one compound
// segment, with one mark bit per vertex for window selection, vertex markers, vertex picks and
// vertex drags.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/GObjectClass.h"
#include "model/GSegment.h"
#include "model/GVertexMarks.h"

inline constexpr GObjectKind kPolylineKind{"#POLYLINE", &gTextNamePolyline};

// The vertices are the corner points of the segment, read back from it on demand (so every
// transform of the curve moves them); a closed polyline repeats its first vertex as its last.
// The selection mark is -1 for the whole polyline, 0 for none and kPolylinePartlySelected when
// the vertex marks name the selected vertices. Pick marks: 1 the whole polyline, 2 + i vertex i.
// A polyline without vertex marks (no vertices, or SetPointCount to 4096 or more) shows no
// vertex markers, cannot be picked and takes no part in window selection.
class GPolyline : public GObjectClass<GPolyline, GSegment, kPolylineKind> {
public:
    static constexpr std::string_view kRecordKeyword = "POLYLINE";
    static constexpr uint32_t kPolylinePartlySelected = 0xDDDDDDDDu;

    // Through the points (GeoSegMakePolyline: closed when the first equals the last).
    GPolyline(std::span<const GeoVec3> points, std::string_view name);
    // The segment flattened within gArcFitTolerance.
    GPolyline(const GeoSeg& segment, std::string_view name);
    // Unnamed, empty.
    GPolyline();

    // The vertices in order; a closed polyline's first vertex again at the end.
    std::vector<GeoVec3> GetVertices() const;
    // New vertices: the vertex marks are cleared when their number changes. Does not mark
    // modified.
    void Rebuild(std::span<const GeoVec3> points);
    int VertexCount() const { return count; }
    bool HasVertexMarks() const { return !vertexMarks.IsEmpty(); }
    bool IsVertexMarked(int i) const { return vertexMarks.IsSet(i); }

    // The vertex list as the property dialog and the tools edit it. Neither SetPoint nor
    // SetPointCount marks modified.
    virtual int PointCount() const { return static_cast<int>(GetVertices().size()); }
    // Cuts the list or extends it with copies of the last vertex (so that the new pieces have no
    // length until the caller places them); nothing for a negative n or the same count.
    virtual void SetPointCount(int n);
    // gUndefinedPoint for an index outside the vertices.
    virtual GeoVec3 GetPoint(int i) const;
    // Nothing for an index outside the vertices.
    virtual void SetPoint(int i, const GeoVec3& point);

    // "num", "rigid" and every vertex (labelled at every version). A "num" above the vertices
    // read keeps the vertices read; below it, the first "num" of them.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The valid vertices mapped into the frame, grown by 100 gTolerance (also the cached box);
    // empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetBox2D() override;
    // The closed-curve bit 0x200000 for a closed polyline, or any of the bits 0x1FFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The curve, then markers at the marked vertices, or at all when emphasised.
    void Draw(GDevice& device) override;
    // Vertex markers come from Draw only.
    void DrawPoints(GDevice&) override {}
    // The whole polyline (rigid, mark -1 or pick mark 1), else the marked and picked vertices; a
    // closed polyline stays closed.
    void TransformSelected(const TransformRequest& request) override;
    // Only when the polyline itself is hit (pick mark 1); with kPickOptionControlPoints the
    // vertices too, nearer ones replacing farther ones, each with the text "<index>" ".ctrl".
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // -1 sets every vertex mark, 0 clears them, other values leave them.
    void SetSelectionMark(uint32_t bits) override;
    // Marks the vertices in the window: all of them select the polyline (-1), some of them
    // select it partly (kPolylinePartlySelected).
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 0xFFFFFFFFu; }
    uint64_t FilterBits() const override { return 0x1000; }
    // The segment flattened within gArcFitTolerance; new vertex marks; marked modified.
    void SetContour(const GeoSeg& contour) override;
    // The region of the segment, its loop counter-clockwise.
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    using GObject::GetRegion;
    // A new group (the polyline's name, a new id, its rigid flag) of one line per piece, in
    // vertex order, each with a new id and default name, the polyline's own pen and its layer.
    // Null for fewer than two vertices. The polyline is not changed; GReplaceByGroup puts the
    // group in its place.
    std::unique_ptr<GObject> ConvertToGroup() override;

protected:
    // The vertex marks are not copied (all clear).
    GPolyline(const GPolyline& other);
    friend GObjectClass;

private:
    int count = 0;
    GVertexMarks vertexMarks;
};
