// How a CNC parameter page loads a tool with its cutting data.
#include "dialogs/cnc/ToolCuttingLoad.h"

#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"

// Finds a tool's cutting data for a material and loads the tool into a parameter block without
// losing values the tool cannot supply. Both the lookup for suggestions and the load search
// entries by exact name, so the entry stored under the placeholder for no material is found as
// well.
int32_t CuttingEntryIndex(const CNCTool& tool, std::string_view material) {
    for (size_t i = 0; i < tool.materials.size(); ++i) {
        if (tool.materials[i].name == material)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CNCCuttingData PageCuttingData(const CNCTool& tool, std::string_view material, int32_t kind) {
    if (material != kCNCNoName)
        return tool.CuttingData(material, kind);
    const int32_t index = CuttingEntryIndex(tool, material);
    if (index < 0 || kind < kCNCCuttingRough || kind > kCNCCuttingEdge)
        return CNCCuttingData{};
    const CNCCuttingEntry& entry = tool.materials[static_cast<size_t>(index)];
    // Edge shares the roughing data. An empty finishing set is returned as it is here, unlike in
    // LoadToolForMaterial, which falls back to roughing.
    return kind == kCNCCuttingFinish ? entry.finish : entry.rough;
}

void LoadToolForMaterial(CNCToolParams& block, const CNCTool& tool, std::string_view material,
                         const CNCConfig& limits) {
    // Copied before the load, which overwrites the values that may have to be restored below.
    const CNCToolParams before = block;
    block.LoadFromTool(tool, material, limits);

    // The data the load took: the entry's roughing data, or its finishing data for a finishing
    // block when it has any.
    CNCCuttingData data;
    // Without an entry the data stay empty, so every fallback below applies.
    if (const int32_t index = CuttingEntryIndex(tool, material); index >= 0) {
        const CNCCuttingEntry* entry = &tool.materials[static_cast<size_t>(index)];
        data = entry->rough;
        if (block.kind == kCNCCuttingFinish && entry->finish.HasContent())
            data = entry->finish;
    }
    // The test looks at the tool's data, not at the loaded block. Each value is decided alone: an
    // entry with a feed but no speed brings its feed and keeps the old speed.
    if (!CNCIsDefined(data.revs) && CNCIsDefined(before.rev))
        block.rev = before.rev;
    if (!CNCIsDefined(data.feed_xy) && CNCIsDefined(before.feedxy))
        block.feedxy = before.feedxy;
    if (!CNCIsDefined(data.feed_z) && CNCIsDefined(before.feedz))
        block.feedz = before.feedz;
    if (data.direction == 0)
        block.dir = before.dir != 0 ? before.dir : 1;
    // The relays are restored only when the data are empty as a whole; otherwise they stay as the
    // load set them.
    if (!data.HasContent()) {
        block.process1 = before.process1;
        block.process2 = before.process2;
    }
}
