// Sections of the machining parameter block that the milling set and the sets derived from it
// write and read alike: tool blocks, pass sections, the process-control section and the path section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cnc/GCNCRecordFields.h"
#include "cncconfig/CNCMachiningParams.h"
#include "model/GRecordReader.h"

// The field lists of the sections (see GCNCRecordFields.h). A tool section: type, name, rot,
// dir, the defined geometry, speed, feeds and processes.
std::span<const GCNCRecordField<CNCToolParams>> GCNCToolFields();
// "#CNC_CONTROL": the values that differ from the idle block.
std::span<const GCNCRecordField<CNCParamBlock>> GCNCControlFields();
// The milling set's "#CNC_PATH", "#CNC_ROUGH", "#CNC_FINISH", "#CNC_F_GAP" and "#CNC_EDGE".
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillPathFields();
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillRoughFields();
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillFinishFields();
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillGapFields();
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillEdgeFields();
// The engraving set's "#CNC_PATH", "#CNC_POCKET" and "#CNC_CARVE".
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCCarvePathFields();
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCCarvePocketFields();
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCCarveCarveFields();

// The fields of a pass section for the pass `Stage` of the parameters: stepxy, the angle (whose
// key the sets name differently; `angleWhen` Never for a pass that has no angle of its own but
// reads one), start, depth and stepz, each written when it is defined.
template <auto Stage>
constexpr std::array<GCNCRecordField<CNCMachiningParams>, 5>
GCNCStageFields(std::string_view angleKey, GCNCFieldWhen angleWhen = GCNCFieldWhen::Defined) {
    using Params = CNCMachiningParams;
    constexpr GCNCFieldWhen defined = GCNCFieldWhen::Defined;
    return {GCNCField<Params, Stage, &CNCStepParams::stepxy>(
                GCNCReal("stepxy", 7, "mm", "%.3f").WrittenWhen(defined)),
            GCNCField<Params, Stage, &CNCStepParams::angle>(
                GCNCReal(angleKey, 7, "deg", "%.3f").WrittenWhen(angleWhen)),
            GCNCField<Params, Stage, &CNCStepParams::start>(
                GCNCReal("start", 7, "mm", "%.3f").WrittenWhen(defined)),
            GCNCField<Params, Stage, &CNCStepParams::depth>(
                GCNCReal("depth", 7, "mm", "%.3f").WrittenWhen(defined)),
            GCNCField<Params, Stage, &CNCStepParams::stepz>(
                GCNCReal("stepz", 7, "mm", "%.3f").WrittenWhen(defined))};
}

// The keyword line and the lines of the fields.
void GCNCWriteSection(std::FILE* file, const char* keyword,
                      std::span<const GCNCRecordField<CNCMachiningParams>> fields,
                      const CNCMachiningParams& params);
// The keys of a section up to the next "#" word, read through the fields.
void GCNCReadSection(std::FILE* file, std::span<const GCNCRecordField<CNCMachiningParams>> fields,
                     CNCMachiningParams& params);
// The keyword line and the tool's lines; undefined geometry is left out.
void GCNCWriteToolBlock(std::FILE* file, const char* keyword, const CNCToolParams& tool);
// The keys of a tool section up to the next "#" word; the tool library fills what the section
// leaves undefined. True when the section names a tool, with a key besides the diameter: the
// roughing section of an edge-only set carries the pre-machining tool's diameter alone.
bool GCNCReadToolBlock(std::FILE* file, CNCToolParams& tool);
// "#CNC_CONTROL" and the values that differ from the idle block; nothing for an idle block.
void GCNCWriteControlSection(std::FILE* file, const CNCParamBlock& control);
void GCNCReadControlSection(std::FILE* file, CNCParamBlock& control);
// The keys of "#CNC_PATH" after its keyword, through the set's path fields: the entry values
// start undefined (mode 0); the face-milling type takes the roughing start as its depth. The old
// key "helix" switches between the helix and the vertical entry.
void GCNCReadPathSection(std::FILE* file, CNCMachiningParams& params,
                         std::span<const GCNCRecordField<CNCMachiningParams>> fields);
// The sections of a parameter block: every "#" word up to "#CNCEND" (read) goes to `section`,
// which reads the section's keys; the children's "#BEGIN" or "#END" and the end of the file end
// the block too, the former left in the file for the child reader.
void GCNCReadParamSections(std::FILE* file, const std::function<void(const GRecordToken&)>& section);
