// The record makers a model container is given by the libraries above the modeler.
#include "modeler/GKernovaServices.h"

#include "model/GObject.h"

void GKernovaServices::RegisterRecord(std::string_view keyword, GRecordMaker make) {
    for (const auto& entry : records_)
        if (entry.first == keyword)
            return;
    records_.emplace_back(std::string(keyword), make);
}

std::unique_ptr<GObject> GKernovaServices::CreateRecordObject(std::string_view keyword) const {
    for (const auto& [registered, make] : records_)
        if (registered == keyword)
            return make ? make() : nullptr;
    return nullptr;
}
