// The wall operator.
#include "shapes/GOpWall.h"

#include <array>

#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/LocalizedText.h"

namespace {

// The first loop of the path's offset by the distance (left of the travel for a positive one).
GeoSeg OffsetPath(const GeoSeg& path, double distance, int cornerMode) {
    if (distance == 0.0)
        return path;
    GeoBer out;
    path.Offset(out, gUnitZ, cornerMode, distance);
    return out.Count() > 0 ? out.SegmentAt(0) : GeoSeg();
}

// Works on its own copy, so the caller's segment keeps its direction.
GeoSeg Reversed(GeoSeg segment) {
    segment.Reverse();
    return segment;
}

} // namespace

GOpWall::GOpWall(double thickness, GObject* object, int32_t side, bool sharpCorners, std::string_view name)
    : GOperatorClass(name), t(thickness), dir(side), sharp(sharpCorners ? 1 : 0) {
    // For an object that is not an area a valid contour is enough, where TakeOutlineOperand wants
    // a usable region, so open paths are accepted. The pen is copied only once the operand has
    // been taken.
    if (object && (dynamic_cast<GArea*>(object) || object->GetContour().IsValid()))
        if (TakeOperand(object))
            TakePenOf(*object);
    SwitchOn(true);
}

void GOpWall::SetThickness(double thickness) {
    t = thickness;
    SetModified(true);
}

void GOpWall::SetSide(int32_t side) {
    dir = side;
    SetModified(true);
}

void GOpWall::SetSharp(bool sharpCorners) {
    sharp = sharpCorners ? 1 : 0;
    SetModified(true);
}

void GOpWall::Scale(const GeoVec3& centre, double factor) {
    // Has to come before the base call, which skips a blocked operator without reporting it, so
    // that t is not scaled alone.
    if (GGroupTransformBlocked(this))
        return;
    GOperator::Scale(centre, factor);
    t *= factor;
}

void GOpWall::AddWall(GeoBer& result, const GeoBer& region) const {
    const int mode = sharp;
    if (GOpRegionIsUsable(region)) {
        // Offsets by a positive distance shrink the material, by a negative one grow it.
        const auto offset = [&](double distance) {
            return GeoBerOffsetRegion(region, distance, mode).region;
        };
        GeoBer wall;
        // Each band is a larger outline minus a smaller one. Centred with t = 4, the outline grown
        // by 2 loses the outline shrunk by 2, which leaves a band 4 wide.
        if (dir == -1)
            wall = offset(-t).Difference(region).region;
        else if (dir == 1)
            wall = region.Difference(offset(t)).region;
        else
            wall = offset(-0.5 * t).Difference(offset(0.5 * t)).region;
        if (GOpRegionIsUsable(wall))
            result.Unite(wall);
        // A closed region never goes on to the path branch, even when its wall was not usable.
        return;
    }
    if (region.Count() == 0 || !region.SegmentAt(0).IsValid())
        return;
    const GeoSeg path = GeoSegApproximateArcs(region.SegmentAt(0), gArcFitTolerance);
    GeoSeg a;
    GeoSeg b;
    // Side a runs along the path and side b against it, so that the two can be chained into one
    // closed curve.
    if (dir == -1) {
        a = OffsetPath(path, -t, mode);
        b = Reversed(path);
    } else if (dir == 1) {
        a = path;
        b = Reversed(OffsetPath(path, t, mode));
    } else {
        a = OffsetPath(path, -0.5 * t, mode);
        b = Reversed(OffsetPath(path, 0.5 * t, mode));
    }
    if (!a.IsValid() || !b.IsValid())
        return;
    // The order matters: a line leads from the end of a to the start of b, and another from the
    // end of b back to the start of a.
    const std::array<GeoSeg, 4> pieces = {a, GeoSegMakeLine(a.EndPoint(), b.StartPoint()), b,
                                          GeoSegMakeLine(b.EndPoint(), a.StartPoint())};
    const GeoBer band(GeoSegMakeCompound(pieces));
    if (GOpRegionIsUsable(band))
        result.Unite(band);
}

GOpResult GOpWall::Combine(GModelContainer* container) {
    GeoBer result(gUnitZ);
    ForEachOperand([&](GObject& operand) {
        // The region may be built in this buffer, so the buffer must last until AddWall has read
        // it.
        GeoBer buffer;
        AddWall(result, OperandRegion(operand, container, buffer));
    });
    return result;
}
