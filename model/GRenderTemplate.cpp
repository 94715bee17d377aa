// Copying into and replaying a cached drawing.
#include "model/GRenderTemplate.h"

#include <array>
#include <new>

#include "model/GDevice.h"

namespace {

// Replaces the array by a copy of the values; an allocation failure leaves it empty.
template <typename T> bool CopyInto(std::vector<T>& array, int count, const T* values) {
    // Clearing first means old values never outlive a failed or empty replacement; the source must
    // therefore not point into this same array.
    array.clear();
    if (count < 1 || values == nullptr)
        return true;
    try {
        array.assign(values, values + count);
    } catch (const std::bad_alloc&) {
        // Swapping with a temporary empties the array and releases its storage too, which clear()
        // would keep.
        std::vector<T>().swap(array);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<GRenderTemplate> GRenderTemplate::Create() {
    return std::make_unique<GRenderTemplate>();
}

bool GRenderTemplate::SetVertices(int count, const GeoVec3* points) {
    return CopyInto(vertices, count, points);
}

bool GRenderTemplate::SetPolylineLengths(int count, const int32_t* lengths) {
    return CopyInto(polylineLengths, count, lengths);
}

bool GRenderTemplate::SetTriangleIndices(int count, const int32_t* indices) {
    return CopyInto(triangleIndices, count, indices);
}

void GRenderTemplate::Replay(GDevice& device) const {
    if (vertices.empty())
        return;
    const auto vertexCount = static_cast<int64_t>(vertices.size());
    auto names = [vertexCount](int32_t index) { return index >= 0 && index < vertexCount; };
    // Testing i + 2 leaves out an incomplete last triple: 7 indices give two triangles and the
    // seventh is ignored.
    for (size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        const int32_t a = triangleIndices[i];
        const int32_t b = triangleIndices[i + 1];
        const int32_t c = triangleIndices[i + 2];
        // Triangles are independent of each other, so a bad one is skipped and the rest are still
        // drawn.
        if (!names(a) || !names(b) || !names(c))
            continue;
        const std::array<GeoVec3, 3> triangle{vertices[a], vertices[b], vertices[c]};
        device.FillPolygon(3, triangle.data());
    }
    // The 64-bit sum start + length cannot wrap, whatever 32-bit length is stored.
    int64_t start = 0;
    for (const int32_t length : polylineLengths) {
        // Each polyline starts where the previous one ended, so after a bad length no later start
        // is known. With 10 vertices and lengths 4, 5, 3, the first two are drawn and 9 + 3 > 10
        // stops the loop.
        if (length < 0 || start + length > vertexCount)
            break;
        device.DrawPolyline(length, vertices.data() + start);
        start += length;
    }
}
