// The layers of a model as the objects read them: 30 usable entries with visibility, dimming,
// line width and type, colour and name, and the pointer to the current model's table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/GColour.h"

struct LayerEntry {
    uint8_t visible = 1;
    uint8_t dim = 0;
    int32_t width = 0; // line-width index; 0 = the layer gives none
    int32_t style = 0; // line type; 0 = the layer gives none
    GColour colour;    // flag byte 0 = the layer gives no colour
    std::string name;  // empty = the layer is not in use
};

// Entries 1..30 are the layers; entries 0 and 31 are kept but never used. activeLayer 0 = none.
struct LayerTable {
    static constexpr int kFirstLayer = 1;
    static constexpr int kLastLayer = 30;
    std::array<LayerEntry, 32> entries{};
    uint8_t activeLayer = 0;
};

// The layer table of the current model; null when there is none. New objects take its active
// layer, and the pen resolution reads the layers' colours, widths, types and dim flags.
extern LayerTable* gLayerTable;

// A copy of entry 1..30 of the table; for any other index, or without a table, the default
// entry (visible, not dimmed, no width, type or colour, no name).
LayerEntry LayerEntryCopy(const LayerTable* table, int layerIndex);
