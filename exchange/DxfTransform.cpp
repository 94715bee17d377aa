// Block reference transforms.
#include "exchange/DxfTransform.h"

#include <algorithm>

DxfTransform DxfTransform::FromInsert(const GeoVec3& insertion, double sx, double sy, double sz,
                                      double angleDeg) {
    const double angle = angleDeg * (M_PI / 180.0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    DxfTransform transform;
    transform.xx = c * sx;
    transform.xy = -s * sy;
    transform.yx = s * sx;
    transform.yy = c * sy;
    transform.zScale = sz;
    transform.origin = insertion;
    return transform;
}

DxfTransform DxfTransform::Then(const DxfTransform& inner) const {
    DxfTransform result;
    result.xx = xx * inner.xx + xy * inner.yx;
    result.xy = xx * inner.xy + xy * inner.yy;
    result.yx = yx * inner.xx + yy * inner.yx;
    result.yy = yx * inner.xy + yy * inner.yy;
    result.zScale = zScale * inner.zScale;
    result.origin = Apply(inner.origin);
    return result;
}

double DxfTransform::UniformScale() const {
    // The columns are the images of the unit axes: equal in length and perpendicular for a
    // similarity. The comparison is relative, so that it holds for any size of scale.
    const double lengthX = std::hypot(xx, yx);
    const double lengthY = std::hypot(xy, yy);
    const double largest = std::max(lengthX, lengthY);
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 0.0;
    if (std::fabs(lengthX - lengthY) > 1e-8 * largest)
        return 0.0;
    if (std::fabs(xx * xy + yx * yy) > 1e-8 * largest * largest)
        return 0.0;
    return lengthX;
}
