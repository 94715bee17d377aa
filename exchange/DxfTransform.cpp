// Block reference transforms.
#include "exchange/DxfTransform.h"

#include "exchange/GDXFSink.h"

// Builds affine maps from block insertions and from extrusion directions, and chains them. Each
// map is a 3 by 3 matrix plus an origin, and zScale is the matrix's last diagonal entry, so it can
// also hold part of a rotation.
DxfTransform DxfTransform::FromInsert(const GeoVec3& insertion, double sx, double sy, double sz,
                                      double angleDeg) {
    const double angle = angleDeg * (M_PI / 180.0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    DxfTransform transform;
    // Each scale multiplies a whole column, which makes scaling act before rotation. With sx = 2,
    // sy = 1 and 90 degrees, xx is 0 and yx is 2, so (1, 0) lands on (0, 2).
    transform.xx = c * sx;
    transform.xy = -s * sy;
    transform.yx = s * sx;
    transform.yy = c * sy;
    transform.zScale = sz;
    transform.origin = insertion;
    return transform;
}

DxfTransform DxfTransform::FromObjectCoordinates(const GeoVec3& extrusion) {
    const GeoAxes axes = DxfOcsToWorld(extrusion);
    DxfTransform transform;
    // Each axis fills one column. Extrusion (0, 0, -1) gives the x axis (-1, 0, 0) and the y axis
    // (0, 1, 0), so Determinant is -1 and Mirrors is true.
    transform.xx = axes.xAxis.x;
    transform.yx = axes.xAxis.y;
    transform.zx = axes.xAxis.z;
    transform.xy = axes.yAxis.x;
    transform.yy = axes.yAxis.y;
    transform.zy = axes.yAxis.z;
    transform.xz = axes.zAxis.x;
    transform.yz = axes.zAxis.y;
    transform.zScale = axes.zAxis.z;
    return transform;
}

DxfTransform DxfTransform::Then(const DxfTransform& inner) const {
    // The columns of the product are the images of the inner map's columns.
    const GeoVec3 columnX = ApplyToVector({inner.xx, inner.yx, inner.zx});
    const GeoVec3 columnY = ApplyToVector({inner.xy, inner.yy, inner.zy});
    const GeoVec3 columnZ = ApplyToVector({inner.xz, inner.yz, inner.zScale});
    DxfTransform result;
    result.xx = columnX.x;
    result.yx = columnX.y;
    result.zx = columnX.z;
    result.xy = columnY.x;
    result.yy = columnY.y;
    result.zy = columnY.z;
    result.xz = columnZ.x;
    result.yz = columnZ.y;
    result.zScale = columnZ.z;
    // The inner origin is a point, so it takes this map's move as well; the columns above are
    // directions and must not.
    result.origin = Apply(inner.origin);
    return result;
}
