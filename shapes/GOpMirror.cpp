// The mirror operator.
#include "shapes/GOpMirror.h"

#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoPlane.h"
#include "model/GGuide.h"
#include "model/GLink.h"
#include "model/LocalizedText.h"

namespace {

// Searches the whole tree below `list`, so a link nested inside a group or another operator counts
// too; `list` itself is not tested.
bool HoldsLink(const GObject& list) {
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        if (dynamic_cast<GLink*>(child) || HoldsLink(*child))
            return true;
    return false;
}

} // namespace

GOpMirror::GOpMirror(GObject* object, GObject* line, bool keepCopy, std::string_view name)
    : GOperatorClass(name), copy(keepCopy ? 1 : 0) {
    TakeOutlineOperand(object);
    TakeOperand(line);
    SwitchOn(true);
}

void GOpMirror::SetKeepsCopy(bool keepCopy) {
    copy = keepCopy ? 1 : 0;
    SetModified(true);
}

void GOpMirror::TransformSelected(const TransformRequest& request) {
    if (copy == 0 || HoldsLink(operands))
        return;
    GOperator::TransformSelected(request);
}

GOpResult GOpMirror::Combine(GModelContainer* container) {
    GeoSeg line;
    GOpResult united = UniteOutlineOperands(container, [&](GObject& operand) {
        if (!dynamic_cast<const GCenter*>(&operand))
            return false;
        // Overwritten by each further centre line, so the last one remains; without one, `line`
        // stays invalid and the check below ends the evaluation.
        line = operand.GetContour();
        return true;
    });
    // The vertical plane through the line; a line without length in XY spans none.
    if (!line.IsValid())
        return GeoBer(gUnitZ);
    const GeoVec3 start = line.StartPoint();
    const GeoVec3 end = line.EndPoint();
    // The height difference is dropped: a line from (0, 0, 0) to (0, 0, 5) gets length 0 and is
    // refused, one to (3, 4, 5) gets length 5.
    const GeoVec3 along{end.x - start.x, end.y - start.y, 0.0};
    if (GeoVec3Length(along) <= gTolerance)
        return GeoBer(gUnitZ);
    // The third point lies straight above the start, which makes the plane vertical. The length
    // check before it ensures that the three points are not in one line.
    const GeoPlane plane = GeoPlaneFrom3Points(start, end, start + gUnitZ);
    if (copy != 0) {
        GeoBer mirrored = united.Region();
        mirrored.MirrorInPlane(plane);
        return GeoBerBoolean(united.Region(), mirrored, BOOL_UNION).region;
    }
    // The unmirrored union is no longer needed here, so it is moved out; `united` must not be read
    // afterwards.
    GeoBer result = std::move(united).Take();
    result.MirrorInPlane(plane);
    return result;
}
