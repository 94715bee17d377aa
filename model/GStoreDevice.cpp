// Recording into the store device and handing the record to a render template.
#include "model/GStoreDevice.h"

#include <algorithm>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "model/GRenderTemplate.h"

GStoreDevice::GStoreDevice() {
    // One triangulation serves every region drawn, so it is initialised here, before the first
    // FillRegion can use it.
    GeoFillTriangulationInit(triangulation);
}

GStoreDevice::~GStoreDevice() = default;

// A path drawn through MoveTo and LineTo leaves nothing in the record, so a drawing meant for the
// cache has to use the line, polyline, polygon or region calls.
void GStoreDevice::MoveTo(const GeoVec3&) {}
void GStoreDevice::LineTo(const GeoVec3&) {}
void GStoreDevice::DrawPointMark(const GeoVec3&) {}
void GStoreDevice::DrawPixel(const GeoVec3&) {}

void GStoreDevice::DrawLine(const GeoVec3& p, const GeoVec3& q) {
    // No start offsets are kept: a polyline begins where the lengths before it end, so its
    // vertices and its length must be added together and in the same order.
    vertices.push_back(p);
    vertices.push_back(q);
    polylineLengths.push_back(2);
}

void GStoreDevice::DrawPolyline(int count, const GeoVec3* points) {
    if (points == nullptr || count < 1)
        return;
    vertices.insert(vertices.end(), points, points + count);
    polylineLengths.push_back(count);
}

void GStoreDevice::DrawPolygon(int count, const GeoVec3* points) {
    if (points == nullptr || count < 1)
        return;
    vertices.insert(vertices.end(), points, points + count);
    // A square given as 4 points is recorded as 5 vertices with length 5; the count check above
    // guarantees that points[0] exists.
    vertices.push_back(points[0]);
    polylineLengths.push_back(count + 1);
}

void GStoreDevice::DrawInfiniteLine(const GeoGrd& line) {
    DrawLine(line.PointAt(-gSearchRange), line.PointAt(gSearchRange));
}

void GStoreDevice::FillRegion(const GeoBer& region) {
    const GeoFillResult result = GeoBerTriangulate(triangulation, chordTolerance, region);
    // Taken before the points are appended, because the triangulation numbers its points from 0:
    // with 10 vertices already recorded, its index 3 becomes 13.
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), triangulation.points.begin(), triangulation.points.end());
    // The first count below 1 ends the list of loops, and entries after it are ignored.
    for (const int count : triangulation.loopCounts) {
        if (count < 1)
            break;
        polylineLengths.push_back(count);
    }
    // The count in the result, not the size of the index array, says how many indices belong to
    // this region.
    for (int i = 0; i < result.indexCount; ++i)
        triangleIndices.push_back(triangulation.triangleIndices[i] + base);
}

bool GStoreDevice::FillTemplate(GRenderObj* target) {
    bool complete = true;
    if (target != nullptr) {
        // All three are set even when one fails, so no array of an earlier drawing survives.
        const bool vertexCopy = target->SetVertices(static_cast<int>(vertices.size()), vertices.data());
        const bool lengthCopy =
            target->SetPolylineLengths(static_cast<int>(polylineLengths.size()), polylineLengths.data());
        const bool indexCopy =
            target->SetTriangleIndices(static_cast<int>(triangleIndices.size()), triangleIndices.data());
        complete = vertexCopy && lengthCopy && indexCopy;
    }
    vertices.clear();
    polylineLengths.clear();
    triangleIndices.clear();
    return complete;
}

GStoreDevice& GStoreDeviceInstance() {
    static GStoreDevice device;
    return device;
}

bool GStoreDeviceFillTemplate(GRenderObj* target) {
    return GStoreDeviceInstance().FillTemplate(target);
}

GRenderTemplate& GStoreDeviceCachedDrawing(std::unique_ptr<GRenderTemplate>& cache, const GDevice& device,
                                           const std::function<void(GDevice&)>& draw) {
    // The devices flatten within max(chord tolerance, gTolerance): a finer request draws the same.
    const double wanted = std::max(device.GetChordTolerance(), gTolerance);
    // A cache flattened at 0.01 serves a request for 0.05 unchanged, while a request for 0.002
    // draws again.
    if (cache && cache->FlattenedAt() <= wanted)
        return *cache;
    // The assignment destroys the previous template, so references returned earlier for this cache
    // end here.
    cache = GRenderTemplate::Create();
    GStoreDevice& store = GStoreDeviceInstance();
    // Must come before the drawing, since FillRegion reads the chord tolerance while it records.
    store.SetChordTolerance(wanted);
    draw(store);
    store.FillTemplate(cache.get());
    cache->SetFlattenedAt(wanted);
    return *cache;
}
