// Sections of the machining parameter block that the milling set and the sets derived from it
// write and read alike: tool blocks, the process-control section and the path section.
#pragma once

#include <cstdio>
#include <functional>

#include "cncconfig/CNCMachiningParams.h"
#include "model/GRecordReader.h"

// The line with the value, only when the value is defined.
void GCNCWriteDefined(std::FILE* file, const char* format, double value);
// The keyword line and the tool's lines; undefined geometry is left out.
void GCNCWriteToolBlock(std::FILE* file, const char* keyword, const CNCToolParams& tool);
// The keys of a tool section up to the next "#" word; the tool library fills what the section
// leaves undefined.
void GCNCReadToolBlock(std::FILE* file, CNCToolParams& tool);
// "#CNC_CONTROL" and the values that differ from the idle block; nothing for an idle block.
void GCNCWriteControlSection(std::FILE* file, const CNCParamBlock& control);
void GCNCReadControlSection(std::FILE* file, CNCParamBlock& control);
// The keys of "#CNC_PATH" after its keyword: the entry values start undefined (mode 0); the
// face-milling type takes the roughing start as its depth. `acceptSafe` also reads the old key
// "safe" as "mstart".
void GCNCReadPathSection(std::FILE* file, CNCMachiningParams& params, bool acceptSafe);
// The sections of a parameter block: every "#" word up to "#CNCEND" (read) goes to `section`,
// which reads the section's keys; the children's "#BEGIN" or "#END" and the end of the file end
// the block too, the former left in the file for the child reader.
void GCNCReadParamSections(std::FILE* file, const std::function<void(const GRecordToken&)>& section);
