// The layers of a model as the objects read them: 30 usable entries with visibility, dimming,
// line width and type, colour and name, the active layer, and the pointer to the active
// document's table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/GColour.h"

struct LayerEntry {
    uint8_t visible = 1;
    uint8_t dim = 0;
    int32_t width = 0; // line-width index; 0 = the layer gives none
    int32_t style = 0; // line type; 0 = the layer gives none
    GColour colour;    // flag byte 0 = the layer gives no colour
    std::string name;  // empty = the layer is not in use
};

// Entries 1..30 are the layers; entries 0 and 31 are kept but never used: every operation
// treats them like any other index out of range. activeLayer 0 = none.
struct LayerTable {
    static constexpr int kFirstLayer = 1;
    static constexpr int kLastLayer = 30;
    std::array<LayerEntry, 32> entries{};
    uint8_t activeLayer = 0;

    static bool IsUsableIndex(int index) { return index >= kFirstLayer && index <= kLastLayer; }

    // Copies entries 1..30; entries 0 and 31 become default entries. The active layer stays.
    void Assign(const LayerTable& other);
    uint8_t ActiveLayer() const { return activeLayer; }
    // An index above 30 makes no layer active (0). An index 1..30 is taken only when that
    // entry has a name; otherwise (0 and negative indexes included) nothing changes.
    void SetActiveLayer(int index);
    // Bit n-1 set for every layer n of 1..30 that is visible; bits 30 and 31 always 0.
    uint32_t VisibleMask() const;
};

// The layer table of the active document (set by the document's activation scope); null
// outside every document. New objects take its active layer, and the pen resolution reads the
// layers' colours, widths, types and dim flags.
extern LayerTable* gLayerTable;

// A copy of entry 1..30 of the table; for any other index, or without a table, the default
// entry (visible, not dimmed, no width, type or colour, no name).
LayerEntry LayerEntryCopy(const LayerTable* table, int layerIndex);
// Entry 1..30 of the table itself. For any other index a shared default entry, reset to the
// default values on every such call, so that writing through it never reaches a real layer.
LayerEntry& LayerEntryRef(LayerTable& table, int layerIndex);
// For index 1..30 and an existing gLayerTable: the entry becomes visible, not dimmed, width 0,
// with the given line type, colour and name. Other indexes are ignored.
void LayerSet(int layerIndex, std::string_view name, int32_t style, const GColour& colour);
// The lowest layer 1..30 of gLayerTable whose name equals `name` byte for byte; 0 when none
// does, for the empty name, or when there is no table.
int LayerFindByName(std::string_view name);
// The active layer of gLayerTable; 0 without a table.
int LayerActiveOfCurrent();
