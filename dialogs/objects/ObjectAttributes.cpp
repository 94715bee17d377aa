// The attribute record of the object dialogs.
#include "dialogs/objects/ObjectAttributes.h"

#include "model/GObject.h"
#include "model/GPlane.h"

// Copies an object's shared attributes into a plain record, compares two records and writes one
// back. This function starts from the object's own attributes and widens Fixed to cover a foreign
// plane or a frozen parent. Writing such a record back with ObjectAttributesApply would therefore
// turn an inherited Fixed into the object's own flag; the record of ObjectAttributesOwn carries
// just that flag.
ObjectAttributes ObjectAttributesFromObject(const GObject& object) {
    ObjectAttributes record = ObjectAttributesOwn(object);
    const GObject* parent = object.Parent();
    record.fixed =
        object.HasFlag(GOF_FIXED | GOF_FOREIGN_PLANE) ||
        (parent != nullptr && dynamic_cast<const GPlane*>(parent) == nullptr && GObjectIsFrozen(parent));
    return record;
}

ObjectAttributes ObjectAttributesOwn(const GObject& object) {
    ObjectAttributes record;
    record.pen = object.Pen();
    record.name = object.GetName();
    // Keeps the low five bits, so a layer number of 33 is recorded as 1. ObjectAttributesApply
    // masks again, because a record can also be filled by other code.
    record.layer = static_cast<uint8_t>(object.Layer() & 31);
    record.visible = object.IsOn();
    record.fixed = object.HasFlag(GOF_FIXED);
    record.snap = object.HasFlag(GOF_PICKABLE);
    return record;
}

void ObjectAttributesApply(GObject& object, const ObjectAttributes& record) {
    object.SetPen(record.pen);
    object.SetName(record.name);
    object.SetLayer(record.layer & 31);
    object.SetOn(record.visible);
    object.SetFlags(GOF_FIXED, record.fixed);
    object.SetFlags(GOF_PICKABLE, record.snap);
}

// The pen is compared part by part instead of as a whole, which is how a differing fill goes
// unnoticed here. Layers are compared unmasked, so 33 and 1 count as different.
bool ObjectAttributesDiffer(const ObjectAttributes& a, const ObjectAttributes& b) {
    return a.visible != b.visible || a.fixed != b.fixed || a.snap != b.snap || a.name != b.name ||
           a.layer != b.layer || !(a.pen.colour == b.pen.colour) || a.pen.LineType() != b.pen.LineType() ||
           a.pen.LineWidth() != b.pen.LineWidth();
}
