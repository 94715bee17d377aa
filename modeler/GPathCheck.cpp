/*
 * Checks whether a contour is closed and where it crosses itself, and draws the result. The
 * contour is flattened into straight edges, and each edge is tested against the later ones that
 * are not its neighbours. The closed state and the crossings found then choose the colour and the
 * markers: the two ends of an open contour, or the crossings of a closed one.
 */
#include "modeler/GPathCheck.h"

#include <cmath>

#include "kernel/GeoVec3.h"
#include "model/GDevice.h"
#include "model/GPen.h"

namespace {

constexpr int kPathKind = 10;

// The crossing of the edges a-b and c-d in XY, when they meet within both.
bool EdgeCrossing(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoVec3& d, GeoVec3& at) {
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    // Parallel edges, overlapping ones included, and edges of no length count as not crossing.
    if (std::fabs(denominator) < 1e-12)
        return false;
    const double qx = c.x - a.x, qy = c.y - a.y;
    // Here t and u are the fractions along a-b and c-d: (0,0)-(2,0) and (1,-1)-(1,1) give 0.5 for
    // both, so the point is (1,0).
    const double t = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    constexpr double kSlack = 1e-9;
    if (t < -kSlack || t > 1.0 + kSlack || u < -kSlack || u > 1.0 + kSlack)
        return false;
    at = GeoVec3{a.x + t * rx, a.y + t * ry, a.z + t * (b.z - a.z)};
    return true;
}

} // namespace

GPathCheck GPathCheck::Of(const GeoSeg& contour) {
    GPathCheck check;
    if (!contour.IsValid())
        return check;
    check.contour = contour;
    check.closed = contour.IsClosed();
    // A length of 1000 gives a chord of 0.1 and a merge distance of 1, unless gTolerance is
    // larger.
    const double chord = std::max(gTolerance, contour.Length() * 1e-4);
    const std::vector<GeoVec3> points = contour.Flattened(0, chord);
    const size_t edges = points.size() < 2 ? 0 : points.size() - 1;
    const double merge = 10.0 * chord;
    for (size_t i = 0; i < edges; ++i) {
        // Starting at i + 2 leaves out the next edge, which shares an end point with this one.
        for (size_t j = i + 2; j < edges; ++j) {
            // The last edge of a closed contour meets the first at the start point.
            if (check.closed && i == 0 && j == edges - 1)
                continue;
            GeoVec3 at;
            if (!EdgeCrossing(points[i], points[i + 1], points[j], points[j + 1], at))
                continue;
            bool known = false;
            for (const GeoVec3& seen : check.crossings)
                known = known || GeoVec3Length(seen - at) < merge;
            if (!known)
                check.crossings.push_back(at);
        }
    }
    return check;
}

GColour GPathCheck::Colour() const {
    if (!closed)
        return kOpenColour;
    return crossings.empty() ? kCleanColour : kCrossingColour;
}

void GPathCheck::Draw(GDevice& device) const {
    if (!contour.IsValid())
        return;
    GDeviceSetPreviewPen(device, kPathKind);
    GPen pen = device.GetPen();
    pen.colour = Colour();
    const GPen saved = device.SwapPen(pen);
    device.DrawSegment(contour);
    pen.fill = kMarkFill;
    device.SwapPen(pen);
    if (!closed) {
        device.DrawMarker(contour.StartPoint());
        device.DrawMarker(contour.EndPoint());
    } else {
        for (const GeoVec3& crossing : crossings)
            device.DrawMarker(crossing);
    }
    device.SwapPen(saved);
}
