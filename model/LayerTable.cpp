// The layer table's operations and the current model's table pointer.
#include "model/LayerTable.h"

// Reads and changes layer entries, with IsUsableIndex or loops over 1 to 30 keeping the two outer
// entries apart from real layers. The table's own methods work on the object they are called on,
// while LayerSet, LayerFindByName and LayerActiveOfCurrent go through gLayerTable and do nothing
// or return 0 while it is null.
LayerTable* gLayerTable = nullptr;

void LayerTable::Assign(const LayerTable& other) {
    for (int index = 0; index < static_cast<int>(entries.size()); ++index)
        entries[static_cast<size_t>(index)] =
            IsUsableIndex(index) ? other.entries[static_cast<size_t>(index)] : LayerEntry{};
}

void LayerTable::SetActiveLayer(int index) {
    if (index > kLastLayer)
        activeLayer = 0;
    else if (!LayerEntryCopy(this, index).name.empty())
        activeLayer = static_cast<uint8_t>(index);
}

uint32_t LayerTable::VisibleMask() const {
    uint32_t mask = 0;
    // Layer 1 lands in bit 0: with only layers 1 and 3 visible the mask is 1 | 4 = 5.
    for (int index = kFirstLayer; index <= kLastLayer; ++index)
        if (entries[static_cast<size_t>(index)].visible != 0)
            mask |= 1u << (index - 1);
    return mask;
}

LayerEntry LayerEntryCopy(const LayerTable* table, int layerIndex) {
    if (!table || !LayerTable::IsUsableIndex(layerIndex))
        return LayerEntry{};
    return table->entries[static_cast<size_t>(layerIndex)];
}

LayerEntry& LayerEntryRef(LayerTable& table, int layerIndex) {
    if (LayerTable::IsUsableIndex(layerIndex))
        return table.entries[static_cast<size_t>(layerIndex)];
    static LayerEntry sharedDefault;
    // Earlier callers may have written here; references they still hold see this reset too.
    sharedDefault = LayerEntry{};
    return sharedDefault;
}

void LayerSet(int layerIndex, std::string_view name, int32_t style, const GColour& colour) {
    if (!gLayerTable || !LayerTable::IsUsableIndex(layerIndex))
        return;
    LayerEntry& entry = gLayerTable->entries[static_cast<size_t>(layerIndex)];
    entry.visible = 1;
    entry.dim = 0;
    entry.width = 0;
    entry.style = style;
    entry.colour = colour;
    entry.name = name;
}

int LayerFindByName(std::string_view name) {
    // An unnamed entry is no layer, so the empty name names none.
    if (!gLayerTable || name.empty())
        return 0;
    for (int index = LayerTable::kFirstLayer; index <= LayerTable::kLastLayer; ++index)
        if (gLayerTable->entries[static_cast<size_t>(index)].name == name)
            return index;
    return 0;
}

int LayerActiveOfCurrent() {
    return gLayerTable ? gLayerTable->activeLayer : 0;
}
