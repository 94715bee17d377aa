// The running tool's values, the input point, the hover lines and the snap result.
#include "modeler/InputPoint.h"

#include <cmath>

#include "model/GObject.h"

// ---- ToolValues --------------------------------------------------------------------------

ToolValues ToolValues::Empty() {
    ToolValues values;
    // The other arrays already start as unused through their member initialisers; value starts at
    // 0.0, a usable number, so it needs the marker written in.
    values.value.fill(kUnusedValue);
    return values;
}

ToolValues ToolValues::Make(std::initializer_list<ToolValueField> fields) {
    ToolValues values = Empty();
    size_t i = 0;
    for (const ToolValueField& field : fields) {
        // A fifth field ends the loop before anything is written past index 3.
        if (i == kFieldCount)
            break;
        values.lock[i] = field.lock;
        values.label[i] = field.label;
        values.valueKind[i] = field.kind;
        // Stored as given, without the rounding or sign removal that StoreEntered applies by kind.
        values.value[i] = field.value;
        ++i;
    }
    return values;
}

void ToolValues::StoreEntered(const ToolValues& edited) {
    for (size_t i = 0; i < kFieldCount; ++i) {
        // The lock is taken over first because it decides, on the next line, whether the edited
        // value counts.
        lock[i] = edited.lock[i];
        if (lock[i] == 0)
            continue;
        // With an entered -2.6, kind 0 stores 3, kind 1 stores 2.6 and kind -1 keeps -2.6.
        double entered = edited.value[i];
        if (valueKind[i] == 0)
            entered = std::fabs(std::round(entered));
        else if (valueKind[i] == 1)
            entered = std::fabs(entered);
        value[i] = entered;
    }
}

void ToolValues::SetFreeValue(double newValue, int field) {
    if (field < 1 || field > kFieldCount)
        return;
    // The range check comes first: field 0 would otherwise wrap to a huge unsigned index.
    const auto index = static_cast<size_t>(field - 1);
    if (lock[index] == 0)
        value[index] = newValue;
}

// ---- InputPoint --------------------------------------------------------------------------

namespace {

uint64_t IdOf(const GObject* object) {
    return object ? object->GetId() : 0;
}

// The hit's segment, or the whole contour of a unit list (a form answers as one curve).
GeoSeg SegmentOrUnitContour(const GeoSeg& segment, const GObject* object) {
    // A valid segment wins over the contour. Without an object or the unit flag the invalid
    // segment is passed on, so callers can still receive one.
    if (!segment.IsValid() && object && object->HasFlag(GOF_UNIT))
        return object->GetContour();
    return segment;
}

GeoVec3 PointToLocal(const GeoVec3& point, const GeoAxes& composed) {
    // The undefined point is a marker recognised by its value; transforming it would turn it into
    // an ordinary looking point.
    return point == gUndefinedPoint ? point : GeoVec3ToGlobal(point, composed);
}

} // namespace

InputPoint InputPoint::InputPointAt(const GeoVec3& point) {
    InputPoint input;
    input.position = point;
    return input;
}

InputPoint InputPoint::FromHit(const PickHit& hit) {
    InputPoint input;
    input.catchRadius = hit.catchRadius;
    input.distance = hit.hitDistance;
    input.snapKind = hit.snapKind;
    input.objectId = IdOf(hit.hitObject);
    input.secondObjectId = IdOf(hit.secondObject);
    input.firstReferenceId = IdOf(hit.excludedFirst);
    input.secondReferenceId = IdOf(hit.excludedSecond);
    input.segmentObjectId = IdOf(hit.snappedPart);
    input.cursorPoint = hit.cursorPoint;
    input.planePoint = hit.planePoint;
    input.position = hit.hitPoint;
    input.direction = hit.direction;
    input.referenceCurveMode = hit.referenceCurveMode;
    input.dragSnapState = hit.dragSnapState;
    input.segment = SegmentOrUnitContour(hit.hitSegment, hit.hitObject);
    input.secondSegment = SegmentOrUnitContour(hit.secondSegment, hit.secondObject);
    input.frame = hit.frame;
    // The name is copied as text, so it stays readable even when the id no longer finds an object.
    input.objectName = hit.hitObject ? hit.hitObject->GetName() : std::string();
    input.infoText = hit.infoText;
    return input;
}

InputPoint& InputPoint::ToFrame(const GeoAxes& target) {
    // Points given in `frame` become global through it and local to the target through the
    // target's inverse: together the own frame expressed in the target's coordinates.
    const GeoAxes composed = GeoAxesToLocalCopy(frame, target);
    cursorPoint = PointToLocal(cursorPoint, composed);
    planePoint = PointToLocal(planePoint, composed);
    position = PointToLocal(position, composed);
    direction = GeoVec3DirToGlobal(direction, composed);
    if (segment.curve)
        segment.TransformFromFrame(composed);
    if (secondSegment.curve)
        secondSegment.TransformFromFrame(composed);
    // As frame keeps its old value, a second call would convert the already converted coordinates
    // again.
    return *this;
}

// ---- HoverInfo ---------------------------------------------------------------------------

void HoverInfo::Clear() {
    lineCount = 0;
    lines.clear();
    chosenIndex = -1;
    hasLines = false;
}

void HoverInfo::Collect(const std::vector<PickHit>& hits) {
    Clear();
    for (const PickHit& hit : hits) {
        // The limit counts lines taken, not hits visited, so hits without text use up none of the
        // ten.
        if (lineCount >= kMaxLines)
            break;
        if (hit.infoText.empty())
            continue;
        // "Arc\r\nR 5" gives "Arc"; without a line break the search returns npos and substr takes
        // the whole text.
        lines.push_back(hit.infoText.substr(0, hit.infoText.find_first_of("\r\n")));
        ++lineCount;
    }
    hasLines = lineCount > 0;
    // A line implies at least one hit, so front() is valid here. The head may itself have no text,
    // and the position is still its point.
    position = hasLines ? hits.front().hitPoint : gUndefinedPoint;
}

void HoverInfo::Select(int index) {
    // With three lines, 0 to 2 are kept and 3 or -5 becomes -1. Collect resets the choice, so
    // select after collecting.
    chosenIndex = index >= -1 && index < lineCount ? index : -1;
}

// ---- SnapResult --------------------------------------------------------------------------

SnapResult SnapResultFromHit(const PickHit* hit) {
    SnapResult result;
    if (!hit)
        return result;
    result.found = true;
    result.distance = hit->hitDistance;
    result.snapKind = hit->snapKind;
    result.point = hit->hitPoint;
    result.segment = hit->hitSegment;
    // The object itself is handed on, not its id as in FromHit, so this result is not one to keep
    // across an undo.
    result.object = hit->hitObject;
    return result;
}
