// Sections of the machining parameter block that the milling set and the sets derived from it
// write and read alike: tool blocks, pass sections, the process-control section and the path section.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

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
// A pass section ("#CNC_ROUGH", "#CNC_POCKET" …): the keyword and the defined step, angle, start,
// depth and step-down lines. The sets name the angle differently: `angleLine` is its format.
void GCNCWriteStageSection(std::FILE* file, const char* keyword, const char* angleLine,
                           const CNCStepParams& stage);
// The keys of a pass section; `angleKey` names the angle, `other` reads the keys a set adds.
void GCNCReadStageSection(std::FILE* file, CNCStepParams& stage, const char* angleKey,
                          const std::function<void(const std::string&)>& other);
// The sections of a parameter block: every "#" word up to "#CNCEND" (read) goes to `section`,
// which reads the section's keys; the children's "#BEGIN" or "#END" and the end of the file end
// the block too, the former left in the file for the child reader.
void GCNCReadParamSections(std::FILE* file, const std::function<void(const GRecordToken&)>& section);
