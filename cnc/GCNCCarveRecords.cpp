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

using Params = CNCMachiningParams;

// Entry mode 2 is the helix. The path table asks this before it writes the second diameter key,
// and ReadParamBlock tests the same number to decide whether a diameter is kept, so the two must
// change together.
bool HelixEntry(const Params& p) {
    return p.entryMode == 2;
}
// Entry mode 8 is the swing, the one mode that writes a length; ReadParamBlock relies on the same
// number.
bool SwingEntry(const Params& p) {
    return p.entryMode == 8;
}
// Tests for anything but mode 1, so an entry mode not named here still gets its angle written.
bool SlopedEntry(const Params& p) {
    return p.entryMode != 1;
}

// The helix diameter is written as "dhelix" whatever the mode and again as "diameter" for the
// helix entry; the swing length only for the swing entry, the angle for every entry but the
// vertical one.
constexpr GCNCRecordField<Params> kCarvePathFields[] = {
    GCNCField<Params, &Params::pathType>(GCNCHex("type", 9, "%d")),
    GCNCField<Params, &Params::bstep>(GCNCReal("bstep", 9, "mm", "%.4f")),
    GCNCField<Params, &Params::mstart>(GCNCReal("mstart", 10, "mm", "%.4f")),
    GCNCField<Params, &Params::diameter>(
        GCNCReal("dhelix", 9, "mm", "%.4f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::entryMode>(GCNCUnsigned("mode", 9, "%d")),
    GCNCWrittenFor(GCNCField<Params, &Params::diameter>(
                       GCNCReal("diameter", 9, "mm", "%.4f").WrittenWhen(GCNCFieldWhen::Defined)),
                   HelixEntry),
    GCNCWrittenFor(GCNCField<Params, &Params::length>(
                       GCNCReal("length", 9, "mm", "%.4f").WrittenWhen(GCNCFieldWhen::Defined)),
                   SwingEntry),
    GCNCWrittenFor(GCNCField<Params, &Params::angle>(
                       GCNCReal("angle", 9, "deg", "%.4f").WrittenWhen(GCNCFieldWhen::Defined)),
                   SlopedEntry),
};

// The pocket and carve sections share their keys; the carve section adds the tolerance.
constexpr auto kCarvePocketFields = GCNCStageFields<&Params::rough>("xangle");
// An array of one, because GCNCJoinFields is given it next to the array of stage fields.
constexpr std::array<GCNCRecordField<Params>, 1> kToleranceField = {
    GCNCField<Params, &Params::tol>(GCNCReal("tol", 7, "mm", "%.5f").WrittenWhen(GCNCFieldWhen::Defined))};
// The keys match those of the pocket section but lead to the members of finish instead of rough,
// so the section keyword alone decides which pass a value belongs to.
constexpr auto kCarveCarveFields =
    GCNCJoinFields(GCNCStageFields<&Params::finish>("xangle"), kToleranceField);

} // namespace

// The span points into a constant table with static storage, so it stays valid for the whole run.
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCCarvePathFields() {
    return kCarvePathFields;
}

std::span<const GCNCRecordField<CNCMachiningParams>> GCNCCarvePocketFields() {
    return kCarvePocketFields;
}

std::span<const GCNCRecordField<CNCMachiningParams>> GCNCCarveCarveFields() {
    return kCarveCarveFields;
}

void GCNCCarve::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteKeyRecord(file, container, version, "CNCCARVE");
}

// The default name is set once the whole record has been read, so it works on the state the record
// left behind.
void GCNCCarve::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadKeyRecord(file, container);
    SetDefaultName();
}

// A tool or pass that is switched off leaves no section at all, and that absence is how the flag
// is stored. The path and control sections are written in every case, and "#CNCEND" closes the
// block.
void GCNCCarve::WriteParamBlock(std::FILE* file) {
    const CNCMachiningParams& p = params;
    if (p.roughToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_POCKET", p.roughTool);
    if (p.finishToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_CARVE", p.finishTool);
    GCNCWriteSection(file, "#CNC_PATH", GCNCCarvePathFields(), p);
    if (p.roughOn)
        GCNCWriteSection(file, "#CNC_POCKET", GCNCCarvePocketFields(), p);
    if (p.finishOn)
        GCNCWriteSection(file, "#CNC_CARVE", GCNCCarveCarveFields(), p);
    GCNCWriteControlSection(file, control);
    WriteFormatted(file, "#CNCEND\n");
}

void GCNCCarve::ReadParamBlock(std::FILE* file, GModelContainer*) {
    CNCMachiningParams& p = params;
    // Cleared before reading because a section only ever switches its flag on; otherwise a flag
    // from the earlier state would survive a block that lacks the section. No section here brings
    // back the edge tool or edge type, so they stay off.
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
            GCNCReadPathSection(file, p, GCNCCarvePathFields());
            // The diameter is stored as "dhelix" for any mode, so it has to be dropped here once
            // the mode is known. For example, mode 8 with "dhelix" 3 ends with an undefined
            // diameter and keeps its length, while mode 2 keeps the 3.
            if (p.entryMode != 2)
                p.diameter = CNCUndefined;
            if (p.entryMode != 8)
                p.length = CNCUndefined;
        } else if (token.Is("#CNC_POCKET")) {
            p.roughOn = true;
            GCNCReadSection(file, GCNCCarvePocketFields(), p);
        } else if (token.Is("#CNC_CARVE")) {
            p.finishOn = true;
            GCNCReadSection(file, GCNCCarveCarveFields(), p);
        } else if (token.Is("#CNC_CONTROL")) {
            GCNCReadControlSection(file, control);
        }
    });
}
