// The registry of the property dialogs, filled by the dialog libraries at start-up.
#include "app/document/ObjectEditDialog.h"

void ObjectDialogRegistry::Register(int templateId, ObjectDialogFactory factory) {
    for (auto& [id, registered] : factories_) {
        if (id == templateId) {
            // Overwriting in place keeps the id's position, so Ids still lists it by its first
            // registration.
            registered = std::move(factory);
            return;
        }
    }
    // Growing the vector can move its entries, so a pointer from an earlier Find must not be kept
    // across this.
    factories_.emplace_back(templateId, std::move(factory));
}

const ObjectDialogFactory* ObjectDialogRegistry::Find(int templateId) const {
    for (const auto& [id, factory] : factories_) {
        // An id registered with an empty function counts as having no factory, so callers can
        // invoke any non-null result.
        if (id == templateId)
            return factory ? &factory : nullptr;
    }
    return nullptr;
}

std::vector<int> ObjectDialogRegistry::Ids() const {
    std::vector<int> ids;
    for (const auto& [id, factory] : factories_) {
        if (factory)
            ids.push_back(id);
    }
    return ids;
}

ObjectDialogRegistry& ObjectDialogRegistry::Program() {
    // Constructed on the first call, whichever caller comes first.
    static ObjectDialogRegistry registry;
    return registry;
}
