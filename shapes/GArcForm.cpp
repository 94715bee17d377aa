// Transforms of the forms defined by one arc.
#include "shapes/GArcForm.h"

#include "kernel/GeoPlane.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"

// Keeps the defining arc in step with the form's other geometry through every transform, since a
// later rebuild starts from the arc and would undo a change that had not reached it.
void GArcForm::Move(const GeoVec3& vector) {
    if (IsLocked())
        return;
    GGroup::Move(vector);
    arc.Translate(vector);
}

void GArcForm::TransformSelected(const TransformRequest& request) {
    if (activeHandle >= kFormHandleDrag && request.kind == GDragMode::Move)
        return;
    GList::TransformSelected(request);
}

void GArcForm::Mirror(const GeoGrd& line) {
    if (IsLocked())
        return;
    GArea::Mirror(line);
    // The mirror plane stands upright on the line: for a line along +X the normal is X cross Z,
    // that is (0, -1, 0), so y changes sign.
    arc.MirrorInPlane(GeoPlane{line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))});
    BuildShape();
}

void GArcForm::Rotate(const GeoGrd& axis, double angle) {
    if (IsLocked())
        return;
    GGroup::Rotate(axis, angle);
    arc.Rotate(axis, angle);
}

void GArcForm::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    arc.Scale(centre, factor);
    BuildShape();
}

void GArcForm::TransformByFrame(const GeoAxes& frame) {
    if (IsLocked())
        return;
    GGroup::TransformByFrame(frame);
    arc.TransformFromFrame(frame);
}

GeoSeg GArcForm::CounterClockwiseArc() const {
    GeoSeg copy = arc;
    // Only the copy is reversed; the stored arc keeps its direction.
    if (copy.CarrierPlane().normal.z < 0.0)
        copy.Reverse();
    return copy;
}
