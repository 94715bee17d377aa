// Conversion of objects into plain groups.
#include "model/GGroupConversion.h"

#include "model/GGroup.h"
#include "model/GModelContainer.h"

// Supplies the empty group and the appended members from which an object's replacement is built,
// then swaps the finished group into the object's place in its model.
std::unique_ptr<GGroup> GConversionGroup(const GObject& source) {
    auto group = std::make_unique<GGroup>(source.Name());
    group->NewId(false);
    group->SetFlags(GOF_RIGID, source.HasFlag(GOF_RIGID));
    return group;
}

void GConversionAppend(GGroup& group, std::unique_ptr<GObject> member, const GObject& source) {
    member->NewId(false);
    member->SetPen(source.Pen());
    member->SetLayer(source.Layer());
    group.InsertOwnedAfter(std::move(member));
}

GObject* GReplaceByGroup(GObject& object) {
    GModelContainer* container = GObjectKernova(&object);
    if (!container)
        return nullptr;
    std::unique_ptr<GObject> group = object.ConvertToGroup();
    if (!group)
        return nullptr;
    // Inserted while the object is still in the model, since the object marks the position; a
    // refused insertion leaves it where it was.
    GObject* placed = container->InsertObjectAfter(std::move(group), &object);
    if (!placed)
        return nullptr;
    object.Detach();
    return placed;
}
