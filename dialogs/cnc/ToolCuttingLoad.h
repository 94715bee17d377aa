// How a CNC parameter page takes a tool from the tool table into a tool block: the tool's
// geometry and its cutting data for the editor's material and the block's kind. Data the tool
// lacks never blank a value the block already holds, and the data typed in the tool storage
// while no material was chosen serve an operation that has no material either. Nothing here
// needs a window.
#pragma once

#include <cstdint>
#include <string_view>

class CNCConfig;
class CNCTool;
struct CNCCuttingData;
struct CNCToolParams;

// The index of the tool's cutting entry of exactly that material name ("- ? -" included); -1
// when the tool has none.
int32_t CuttingEntryIndex(const CNCTool& tool, std::string_view material);

// The tool's cutting data for the material and a page's kind (0 roughing and edge, 1
// finishing), as the infeed suggestions read them: CNCTool::CuttingData, except that for no
// material ("- ? -") the entry of that name gives them.
CNCCuttingData PageCuttingData(const CNCTool& tool, std::string_view material, int32_t kind);

// Loads the block from the tool as CNCToolParams::LoadFromTool does with the tool's entry of the
// material (for the block's kind; finishing falls back to the entry's roughing data), within the
// spindle range and rapid feeds of `limits` (the configuration the editor works with). Where
// those data give no speed, feed, direction or process relays, the block keeps what it held; a
// block that held no direction either cuts climbing, its default.
void LoadToolForMaterial(CNCToolParams& block, const CNCTool& tool, std::string_view material,
                         const CNCConfig& limits);
