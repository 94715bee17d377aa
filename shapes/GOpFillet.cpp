// The fillet operator.
#include "shapes/GOpFillet.h"

#include <vector>

#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCorner.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"

namespace {

double RadiusOrUnused(double radius) {
    return radius > 0.0 ? radius : -1.0;
}

// The first loop of the loop's offset about the normal with round corners; the empty segment
// when the offset vanishes.
GeoSeg OffsetLoop(const GeoSeg& loop, const GeoVec3& normal, double distance) {
    // A loop that vanished in an earlier offset passes unchanged through the remaining ones of a
    // chain.
    if (!loop.IsValid())
        return loop;
    const GeoOffsetEngineResult offset = GeoSegOffsetLoop(loop, normal, 0, distance);
    return offset.region.Count() > 0 ? offset.region.SegmentAt(0) : GeoSeg();
}

} // namespace

GOpFillet::GOpFillet(double convex, double concave, double individual, GObject* object, std::string_view name)
    : GOperatorClass(name), rConvex(RadiusOrUnused(convex)), rConcave(RadiusOrUnused(concave)),
      rIndivid(RadiusOrUnused(individual)) {
    TakeOutlineOperand(object);
    SwitchOn(true);
}

GOpFillet::GOpFillet(GObject* object, GObject* point, double individual, std::string_view name)
    : GOperatorClass(name), rIndivid(RadiusOrUnused(individual)) {
    // The point must follow the object, because Combine applies a point to the outline read before
    // it. If the object is not taken, the point is not moved into the operands either.
    if (object && point && TakeOutlineOperand(object) && operands.MoveChildAfter(point, operands.LastChild()))
        point->SetOn(true);
    SwitchOn(true);
    // The point marks the corner and stays shown; switching on turned every operand off.
    if (point && point->Parent() == &operands)
        point->SetOn(true);
}

void GOpFillet::SetRadiusConvex(double radius) {
    rConvex = RadiusOrUnused(radius);
    SetModified(true);
}

void GOpFillet::SetRadiusConcave(double radius) {
    rConcave = RadiusOrUnused(radius);
    SetModified(true);
}

void GOpFillet::SetRadiusIndividual(double radius) {
    rIndivid = RadiusOrUnused(radius);
    SetModified(true);
}

void GOpFillet::Scale(const GeoVec3& centre, double factor) {
    // Tested here as well as in the base, so that a blocked scaling leaves the radii alone
    // together with the outlines.
    if (GGroupTransformBlocked(this))
        return;
    GOperator::Scale(centre, factor);
    rConvex *= factor;
    rConcave *= factor;
    rIndivid *= factor;
}

void GOpFilletRoundCorners(GeoBer& region, double convex, double concave) {
    const bool rounded = convex > 0.0;
    const bool hollowed = concave > 0.0;
    if (!rounded && !hollowed)
        return;
    std::vector<GeoSeg> loops;
    for (const GeoSeg& loop : region.segments) {
        const auto off = [&](const GeoSeg& l, double d) { return OffsetLoop(l, region.normal, d); };
        // Material taken away by r and given back rounds the convex corners with radius r;
        // material added and taken back rounds the concave ones.
        if (rounded && hollowed)
            loops.push_back(off(off(off(loop, convex), -(convex + concave)), concave));
        else if (rounded)
            loops.push_back(off(off(loop, convex), -convex));
        else
            loops.push_back(off(off(loop, -concave), concave));
    }
    // Copied first, because the call rebuilds the region that the normal belongs to.
    const GeoVec3 normal = region.normal;
    region.BuildFromSegments(loops, normal);
}

// `working` holds the outline read last and `result` the union of those before it. For operands A,
// point, B: A is rounded, the point rounds one corner of A, B's arrival unites A into the result,
// and the call after the loop unites B.
GOpResult GOpFillet::Combine(GModelContainer* container) {
    GeoBer result(gUnitZ);
    GeoBer working(gUnitZ);
    const auto uniteWorking = [&] {
        if (GOpRegionIsUsable(working))
            result = GeoBerBoolean(result, working, BOOL_UNION).region;
    };
    ForEachOperand([&](GObject& operand) {
        if (auto* point = dynamic_cast<GPoint*>(&operand)) {
            if (rIndivid <= 0.0)
                return;
            GeoVec3 p = point->GetPoint();
            // The point is first brought onto the current outline, which already has its convex
            // and concave corners rounded.
            if (working.Count() > 0)
                p = working.ClosestPoint(p);
            if (!GeoVec3IsValid(p))
                return;
            GeoBerFilletAtPoint(working, p, rIndivid);
            point->SetPoint(p);
            return;
        }
        // A group passes even without a usable region of its own, since OperandRegion is asked for
        // the region to work on.
        if (!GOpRegionIsUsable(operand.GetRegion()) && !operand.HasRole(GObjectRole::Group))
            return;
        // Must come before `working` is overwritten, or the previous outline with its point
        // fillets would be lost.
        uniteWorking();
        GeoBer buffer;
        working = OperandRegion(operand, container, buffer);
        GOpFilletRoundCorners(working, rConvex, rConcave);
    });
    // No further outline follows the last one to trigger its union, so it is added here.
    uniteWorking();
    return result;
}
