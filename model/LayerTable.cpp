// The current model's layer table pointer and the guarded entry lookup.
#include "model/LayerTable.h"

LayerTable* gLayerTable = nullptr;

LayerEntry LayerEntryCopy(const LayerTable* table, int layerIndex) {
    if (!table || layerIndex < LayerTable::kFirstLayer || layerIndex > LayerTable::kLastLayer)
        return LayerEntry{};
    return table->entries[static_cast<size_t>(layerIndex)];
}
