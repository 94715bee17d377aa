// The defaults of the model container's services for containers that keep no guides and no
// undo history.
#include "model/GModelContainer.h"

#include "model/GList.h"

void GModelContainer::AddGuidePoint(const GeoVec3&, std::string_view) {}
void GModelContainer::AddGuideStraight(const GeoVec3&, const GeoVec3&, std::string_view) {}
void GModelContainer::AddGuideCircle(double, const GeoVec3&, std::string_view) {}
void GModelContainer::AddGuideHorizontal(const GeoVec3&) {}
void GModelContainer::AddGuideVertical(const GeoVec3&) {}

GObject* GModelContainer::InsertObjectAfter(std::unique_ptr<GObject> object, GObject* reference) {
    GList* list = reference ? dynamic_cast<GList*>(reference->Parent()) : nullptr;
    if (!list || !list->IsChild(reference))
        return nullptr;
    return list->InsertOwnedAfter(std::move(object), reference);
}
