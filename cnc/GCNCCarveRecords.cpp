// The "CNCCARVE" record of the engraving set: the marker, the set's flags and the engraving
// parameter block with its pocket and carve tools and passes.
#include <string>

#include "cnc/GCNCCarve.h"
#include "cnc/GCNCSetRecordParts.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// The pocket and carve sections share their keys; the carve section adds the tolerance.
constexpr const char* kAngleLine = " xangle %.3f\n";

void ReadStageSection(std::FILE* file, CNCStepParams& stage, double* tolerance) {
    GCNCReadStageSection(file, stage, "xangle", [&](const std::string& key) {
        if (key == "tol" && tolerance)
            *tolerance = ReadDouble(file);
    });
}

} // namespace

void GCNCCarve::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteKeyRecord(file, container, version, "CNCCARVE");
}

void GCNCCarve::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadKeyRecord(file, container);
    SetDefaultName();
}

void GCNCCarve::WriteParamBlock(std::FILE* file) {
    const CNCMachiningParams& p = params;
    if (p.roughToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_POCKET", p.roughTool);
    if (p.finishToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_CARVE", p.finishTool);
    WriteFormatted(file, "#CNC_PATH\n");
    WriteFormatted(file, "     type %d\n", p.pathType);
    WriteFormatted(file, "    bstep %.4f\n", p.bstep);
    WriteFormatted(file, "    mstart %.4f\n", p.mstart);
    GCNCWriteDefined(file, "   dhelix %.4f\n", p.diameter);
    WriteFormatted(file, "     mode %d\n", p.entryMode);
    if (p.entryMode == 2)
        GCNCWriteDefined(file, " diameter %.4f\n", p.diameter);
    if (p.entryMode == 8)
        GCNCWriteDefined(file, "   length %.4f\n", p.length);
    if (p.entryMode != 1)
        GCNCWriteDefined(file, "    angle %.4f\n", p.angle);
    if (p.roughOn)
        GCNCWriteStageSection(file, "#CNC_POCKET", kAngleLine, p.rough);
    if (p.finishOn) {
        GCNCWriteStageSection(file, "#CNC_CARVE", kAngleLine, p.finish);
        GCNCWriteDefined(file, "    tol %.5f\n", p.tol);
    }
    GCNCWriteControlSection(file, control);
    WriteFormatted(file, "#CNCEND\n");
}

void GCNCCarve::ReadParamBlock(std::FILE* file, GModelContainer*) {
    CNCMachiningParams& p = params;
    p.roughToolOn = p.finishToolOn = p.edgeToolOn = p.roughOn = p.finishOn = false;
    p.edgeType = 0;
    GCNCReadParamSections(file, [&](const GRecordToken& token) {
        if (token.Is("#CNC_TOOL_POCKET")) {
            p.roughToolOn = true;
            GCNCReadToolBlock(file, p.roughTool);
        } else if (token.Is("#CNC_TOOL_CARVE")) {
            p.finishToolOn = true;
            GCNCReadToolBlock(file, p.finishTool);
        } else if (token.Is("#CNC_PATH")) {
            GCNCReadPathSection(file, p, false);
            if (p.entryMode != 2)
                p.diameter = CNCUndefined;
            if (p.entryMode != 8)
                p.length = CNCUndefined;
        } else if (token.Is("#CNC_POCKET")) {
            p.roughOn = true;
            ReadStageSection(file, p.rough, nullptr);
        } else if (token.Is("#CNC_CARVE")) {
            p.finishOn = true;
            ReadStageSection(file, p.finish, &p.tol);
        } else if (token.Is("#CNC_CONTROL")) {
            GCNCReadControlSection(file, control);
        }
    });
}
