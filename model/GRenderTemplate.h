// The cached drawing of a curve object or path: vertices, the lengths that cut them into
// consecutive polylines and the indices of filled triangles, replayed on any device in the
// pen the caller has installed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/GeoVec3.h"

class GDevice;

// The interface of a cached drawing.
class GRenderObj {
public:
    virtual ~GRenderObj() = default;

    // Draws the stored geometry on the device: the triangles filled first, then the polylines,
    // so outlines lie on top of fills.
    virtual void Replay(GDevice& device) const = 0;
    // Each replaces its array by a copy of the count values (a count below 1 or a null pointer
    // empties it). False when the copy could not be allocated; the array is then empty, never
    // a count without its values.
    virtual bool SetVertices(int count, const GeoVec3* points) = 0;
    virtual bool SetPolylineLengths(int count, const int32_t* lengths) = 0;
    virtual bool SetTriangleIndices(int count, const int32_t* indices) = 0;
};

// Invariants that Replay holds to whatever was stored: a polyline is drawn only while the
// lengths so far fit in the vertices (the first that does not fit ends the polylines), and a
// triangle only when all three of its indices name a vertex. A template whose vertices could
// not be stored therefore draws nothing.
class GRenderTemplate : public GRenderObj {
public:
    // A new empty template, owned by the object that caches it.
    static std::unique_ptr<GRenderTemplate> Create();

    void Replay(GDevice& device) const override;
    bool SetVertices(int count, const GeoVec3* points) override;
    bool SetPolylineLengths(int count, const int32_t* lengths) override;
    bool SetTriangleIndices(int count, const int32_t* indices) override;

    const std::vector<GeoVec3>& Vertices() const { return vertices; }
    const std::vector<int32_t>& PolylineLengths() const { return polylineLengths; }
    const std::vector<int32_t>& TriangleIndices() const { return triangleIndices; }

    // The chord tolerance the drawing was flattened at (model units); 0 until it is filled.
    double FlattenedAt() const { return flattenedAt; }
    void SetFlattenedAt(double tolerance) { flattenedAt = tolerance; }

private:
    double flattenedAt = 0.0;
    std::vector<GeoVec3> vertices;        // model coordinates
    std::vector<int32_t> polylineLengths; // consecutive polylines over the vertices
    std::vector<int32_t> triangleIndices; // three vertex indices per triangle
};
