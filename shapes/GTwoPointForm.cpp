// Transforms of the forms defined by two model points.
#include "shapes/GTwoPointForm.h"

#include "kernel/GeoPlane.h"
#include "model/GInteraction.h"
#include "model/GList.h"
#include "model/LocalizedText.h"

// Holds two model points and carries each transform out on them, after which BuildShape derives
// the outline again. Move, Mirror, Rotate, Scale and TransformByFrame first test the lock, then
// change both points, then rebuild. The constructors only store the points and build no outline.
GTwoPointForm::GTwoPointForm(std::string_view name, const GeoVec3& firstPoint, const GeoVec3& secondPoint)
    : GFormObj(name), first(firstPoint), second(secondPoint) {}

GTwoPointForm::GTwoPointForm(const GTwoPointForm& other)
    : GFormObj(other), first(other.first), second(other.second) {}

void GTwoPointForm::Move(const GeoVec3& vector) {
    if (IsLocked())
        return;
    first += vector;
    second += vector;
    BuildShape();
}

void GTwoPointForm::TransformSelected(const TransformRequest& request) {
    // Only move requests are dropped during a handle drag; other kinds still go on to GList.
    if (activeHandle >= kFormHandleDrag && request.kind == GDragMode::Move)
        return;
    GList::TransformSelected(request);
}

void GTwoPointForm::Mirror(const GeoGrd& line) {
    if (IsLocked())
        return;
    // The plane contains the line and the Z direction. A line along X through the origin gives the
    // normal (0, -1, 0), so (3, 2, 0) becomes (3, -2, 0).
    const GeoPlane plane{line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))};
    GeoVec3MirrorInPlane(first, plane);
    GeoVec3MirrorInPlane(second, plane);
    BuildShape();
}

void GTwoPointForm::Rotate(const GeoGrd& axis, double angle) {
    if (IsLocked())
        return;
    GeoVec3RotateAboutAxis(first, angle, axis);
    GeoVec3RotateAboutAxis(second, angle, axis);
    BuildShape();
}

void GTwoPointForm::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    GeoVec3ScaleAbout(first, factor, centre);
    GeoVec3ScaleAbout(second, factor, centre);
    // The sizes must change before the rebuild, which would otherwise combine scaled points with
    // old sizes.
    ScaleSizes(factor);
    BuildShape();
}

void GTwoPointForm::TransformByFrame(const GeoAxes& frame) {
    if (IsLocked())
        return;
    // Mapping only the loops would last until the next rebuild, which puts the outline back
    // where the points are: the points are mapped instead, and the outline follows them.
    first = GeoVec3ToGlobal(first, frame);
    second = GeoVec3ToGlobal(second, frame);
    BuildShape();
}

// Neither tests the lock nor rebuilds; both are left to the caller. Points (0, 0, 0) and (10, 0,
// 0) sent to (5, 4, 0) both shift by (0, 4, 0), so their distance and direction stay.
void GTwoPointForm::MoveMiddleTo(const GeoVec3& point) {
    const GeoVec3 shift = point - GeoVec3Midpoint(first, second);
    first += shift;
    second += shift;
}

std::string_view GTwoPointForm::HandleSuffix(int index) const {
    if (index == 0 || index == 1)
        return gTextSnapLength.Text();
    if (index == 4)
        return gTextSnapMid.Text();
    return GFormObj::HandleSuffix(index);
}
