// The store device: records lines, polylines, polygons and triangulated regions in growing
// buffers instead of showing them, and hands them to a render template.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/GeoBerTriangulate.h"
#include "model/GDevice.h"
#include "model/GRenderTemplate.h"

class GRenderObj;

// What a drawing becomes here: DrawLine, DrawPolyline and DrawInfiniteLine each one polyline;
// DrawPolygon one polyline closed by its first point again; FillRegion its triangles plus one
// open polyline per flattened loop (without the repeated first point). The composite
// operations of GDevice end in these, so a flattened curve is one polyline and a filled closed
// segment one closed polyline. Points, pixels and crosses are not part of a cached drawing and
// are not recorded; pen changes are kept in the device's pen but not recorded, since a
// template is replayed in its owner's pen.
//
// The buffers grow as needed and keep their memory between drawings. Between two drawings the
// store is empty: FillTemplate empties it.
class GStoreDevice : public GDevice {
public:
    GStoreDevice();
    ~GStoreDevice() override;

    void MoveTo(const GeoVec3& point) override;
    void LineTo(const GeoVec3& point) override;
    void DrawPointMark(const GeoVec3& point) override;
    void DrawPixel(const GeoVec3& point) override;

    // Triangulated within the chord tolerance; triangle indices refer to the recorded vertices.
    void FillRegion(const GeoBer& region) override;
    // The points of parameters -14560 and 14560.
    void DrawInfiniteLine(const GeoGrd& line) override;
    void DrawLine(const GeoVec3& p, const GeoVec3& q) override;
    void DrawPolyline(int count, const GeoVec3* points) override;
    void DrawPolygon(int count, const GeoVec3* points) override;

    // Copies the recorded vertices, lengths and indices into the render object when one is
    // given, then empties the store in every case. False when the render object could not
    // take all three arrays (it then holds empty arrays where the copy failed).
    bool FillTemplate(GRenderObj* target);

    const std::vector<GeoVec3>& Vertices() const { return vertices; }
    const std::vector<int32_t>& PolylineLengths() const { return polylineLengths; }
    const std::vector<int32_t>& TriangleIndices() const { return triangleIndices; }

private:
    std::vector<GeoVec3> vertices;
    std::vector<int32_t> polylineLengths;
    std::vector<int32_t> triangleIndices;
    GeoFillTriangulation triangulation; // reused by every FillRegion
};

// The one store device through which all cached drawings are made, one at a time; created on
// first use. Drawing an object into it must not draw another cached object into it before
// GStoreDeviceFillTemplate has emptied it.
GStoreDevice& GStoreDeviceInstance();

// FillTemplate on the one store device.
bool GStoreDeviceFillTemplate(GRenderObj* target);

// The cached drawing of an object, fit to be replayed on the device: made by `draw` on the store
// device at the device's chord tolerance when the cache is empty, and made again when the one
// there was flattened more coarsely than the device flattens (the view has zoomed in past the
// scale it was made for), so that a curve never shows its chords more than the device's own
// drawing would. A finer drawing than the device needs is kept: zooming out replays it as it is.
GRenderTemplate& GStoreDeviceCachedDrawing(std::unique_ptr<GRenderTemplate>& cache, const GDevice& device,
                                           const std::function<void(GDevice&)>& draw);
