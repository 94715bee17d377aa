// The "CNCSET" record of the milling set: the compact positional form of old files and the
// keyword form, whose parameter block the derived sets replace.
#include <cmath>
#include <cstdio>
#include <string>

#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCSetRecordParts.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// Relay i becomes bit i, and a non-zero entry counts as on: with relays 0 and 3 on, the mask is 1
// + 8 = 9. The compact form writes that mask in decimal, the keyword form as two hexadecimal
// digits, so 255 there is "FF".
int RelayMask(const std::array<uint8_t, 8>& relays) {
    int mask = 0;
    for (size_t i = 0; i < relays.size(); ++i)
        mask |= relays[i] ? (1 << i) : 0;
    return mask;
}

// The inverse of RelayMask. All eight entries are overwritten, so a mask of 0 switches every relay
// off, and bits above bit 7 are dropped: 0x109 sets the same relays as 9.
void SetRelays(std::array<uint8_t, 8>& relays, int mask) {
    for (size_t i = 0; i < relays.size(); ++i)
        relays[i] = (mask >> i) & 1 ? 1 : 0;
}

// The name's library entry fills what the block leaves undefined, and gives the number.
void CompleteFromToolTable(CNCToolParams& tool) {
    const CNCTool* entry = gToolTable.FindByName(tool.name);
    // A name the table does not hold leaves the tool as it was read, its number included.
    // GCNCWriteToolBlock makes the same lookup to decide whether the number has to be in the
    // record.
    if (!entry)
        return;
    tool.number = entry->number;
    tool.CompleteShapeFrom(*entry);
}

// Reads the rest of a compact tool line after the name: the on flag (when asked), rot, dir,
// dia, rev, feedxy, feedz.
void ReadCompactTool(std::FILE* file, CNCToolParams& tool, bool* on) {
    // The file stands right behind the keyword, so type and quoted name are taken here as well.
    // The values are known by position alone: the order of these reads has to stay that of the two
    // tool lines in WriteRecord.
    tool.type = ReadInt(file);
    tool.name = ReadQuotedText(file);
    // The finishing and edge tool lines carry a flag between name and rot, the roughing line does
    // not. A wrong choice here would shift the rest of the line by one value, with the flag
    // landing in rot or rot in the flag.
    if (on)
        *on = ReadInt(file) != 0;
    tool.rot = ReadInt(file);
    tool.dir = ReadInt(file);
    tool.dia = ReadDouble(file);
    tool.rev = ReadDouble(file);
    tool.feedxy = ReadDouble(file);
    tool.feedz = ReadDouble(file);
    // Comes last because the lookup needs the name, and because a value given on the line has to
    // be in place before the library entry fills the gaps.
    CompleteFromToolTable(tool);
}

// A number follows on the same line (old files end the roughing line after four values).
bool NumberFollowsOnLine(std::FILE* file) {
    // Blanks and tabs are consumed, but a line end is not skipped: it counts as the next character
    // and yields false. That character is put back, so the read that follows finds the first
    // digit, sign or line end untouched.
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t')
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
    // A number may begin with a sign, a point or a digit. The "#" of a following keyword, a line
    // end and the end of the file all give false.
    return c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9');
}

} // namespace

// ---- Sections shared with the derived sets ----------------------------------------------

namespace {

using Params = CNCMachiningParams;

// One table serves writing and reading, so a key and its format are changed here for both. The key
// "dia" is also used by name: WriteParamBlock looks it up and dereferences the result, and
// GCNCReadToolBlock compares against it. The tool's number has no entry because it is written
// under a condition on the tool table, see GCNCWriteToolBlock.
constexpr GCNCRecordField<CNCToolParams> kToolFields[] = {
    GCNCField<CNCToolParams, &CNCToolParams::type>(GCNCInteger("type", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::name>(GCNCText("name", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::rot>(GCNCInteger("rot", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::dir>(GCNCInteger("dir", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::dia>(
        GCNCReal("dia", 8, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<CNCToolParams, &CNCToolParams::tip>(
        GCNCReal("tip", 8, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<CNCToolParams, &CNCToolParams::angle>(
        GCNCReal("angle", 8, "deg", "%.5f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<CNCToolParams, &CNCToolParams::radius>(
        GCNCReal("radius", 8, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<CNCToolParams, &CNCToolParams::rev>(GCNCReal("rev", 8, "1/min", "%.2f")),
    GCNCField<CNCToolParams, &CNCToolParams::feedxy>(GCNCFeed("feedxy", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::feedz>(GCNCFeed("feedz", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::process1>(GCNCFlag("process1", 8)),
    GCNCField<CNCToolParams, &CNCToolParams::process2>(GCNCFlag("process2", 8)),
};

// Every control value is written only when it is not 0 (the idle block writes no section).
constexpr GCNCRecordField<CNCParamBlock> kControlFields[] = {
    GCNCComputedField<CNCParamBlock>(
        GCNCHex("rels", 7, "%02X").WrittenWhen(GCNCFieldWhen::NotZero),
        [](const CNCParamBlock& control) { return static_cast<double>(RelayMask(control.startRelays)); },
        [](CNCParamBlock& control, double mask) { SetRelays(control.startRelays, static_cast<int>(mask)); }),
    GCNCField<CNCParamBlock, &CNCParamBlock::startVoltage>(
        GCNCReal("volts", 7, "V", "%.4f").WrittenWhen(GCNCFieldWhen::NotZero)),
    GCNCField<CNCParamBlock, &CNCParamBlock::interval>(
        GCNCFlag("int", 7).WrittenWhen(GCNCFieldWhen::NotZero)),
    GCNCField<CNCParamBlock, &CNCParamBlock::intervalOn>(
        GCNCReal("ion", 7, "s", "%.2f").WrittenWhen(GCNCFieldWhen::NotZero).ReadAlso("inton")),
    GCNCField<CNCParamBlock, &CNCParamBlock::intervalOff>(
        GCNCReal("ioff", 7, "s", "%.2f").WrittenWhen(GCNCFieldWhen::NotZero).ReadAlso("intoff")),
    GCNCComputedField<CNCParamBlock>(
        GCNCHex("rele", 7, "%02X").WrittenWhen(GCNCFieldWhen::NotZero),
        [](const CNCParamBlock& control) { return static_cast<double>(RelayMask(control.endRelays)); },
        [](CNCParamBlock& control, double mask) { SetRelays(control.endRelays, static_cast<int>(mask)); }),
    GCNCField<CNCParamBlock, &CNCParamBlock::endVoltage>(
        GCNCReal("volte", 7, "V", "%.4f").WrittenWhen(GCNCFieldWhen::NotZero)),
};

// "#CNC_PATH" of the milling set. The entry values are kept whatever the mode, so a value the
// user set survives a switch of the mode and back. The type is written in decimal and read as
// hexadecimal, as older versions did; the types are below 10.
constexpr GCNCRecordField<Params> kMillPathFields[] = {
    GCNCField<Params, &Params::pathType>(GCNCHex("type", 9, "%d")),
    GCNCField<Params, &Params::bstep>(GCNCReal("bstep", 9, "mm", "%.4f")),
    GCNCField<Params, &Params::mstart>(GCNCReal("mstart", 10, "mm", "%.4f").ReadAlso("safe")),
    GCNCField<Params, &Params::diameter>(
        GCNCReal("dhelix", 9, "mm", "%.4f").WrittenWhen(GCNCFieldWhen::Defined).ReadAlso("diameter")),
    GCNCField<Params, &Params::entryMode>(GCNCUnsigned("mode", 9, "%d")),
    GCNCField<Params, &Params::length>(
        GCNCReal("length", 9, "mm", "%.4f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::angle>(
        GCNCReal("angle", 9, "deg", "%.4f").WrittenWhen(GCNCFieldWhen::Defined)),
};

// The roughing and finishing sections both carry this one member of the parameters. A record with
// both passes holds it twice with the same value, and on reading the section that comes last
// decides.
constexpr std::array<GCNCRecordField<Params>, 1> kBackField = {
    GCNCField<Params, &Params::back>(GCNCFlag("back", 7))};

// The stage's own fields come first and "back" is appended, so the written lines follow that
// order.
constexpr auto kMillRoughFields = GCNCJoinFields(GCNCStageFields<&Params::rough>("angle"), kBackField);
// The finishing pass has no angle of its own; one in an older record is read.
constexpr auto kMillFinishFields =
    GCNCJoinFields(GCNCStageFields<&Params::finish>("angle", GCNCFieldWhen::Never), kBackField);

// Whether the gap is on is not a field here: the section is written when gapOn is set, and its
// presence sets gapOn again in ReadParamBlock.
constexpr GCNCRecordField<Params> kMillGapFields[] = {
    GCNCField<Params, &Params::gapxy>(GCNCReal("gapxy", 7, "mm", "%.3f")),
    GCNCField<Params, &Params::gapz>(GCNCReal("gapz", 7, "mm", "%.3f")),
};

// The edge pass runs between the roughing start and depth.
constexpr GCNCRecordField<Params> kMillEdgeFields[] = {
    GCNCField<Params, &Params::edgeType>(GCNCInteger("type", 7)),
    GCNCField<Params, &Params::rough, &CNCStepParams::start>(
        GCNCReal("start", 7, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::rough, &CNCStepParams::depth>(
        GCNCReal("bottom", 7, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::edge, &CNCStepParams::radius>(
        GCNCReal("radius", 7, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::edge, &CNCStepParams::chamz>(
        GCNCReal("chamz", 7, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::edge, &CNCStepParams::stepxy>(
        GCNCReal("stepxy", 7, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
    GCNCField<Params, &Params::edge, &CNCStepParams::dirz>(GCNCInteger("dirz", 7)),
};

} // namespace

// The span views a constexpr table with static lifetime, so a caller may keep it. These accessors
// are the way to the tables from outside, as the tables themselves are local to this source.
std::span<const GCNCRecordField<CNCToolParams>> GCNCToolFields() {
    return kToolFields;
}

std::span<const GCNCRecordField<CNCParamBlock>> GCNCControlFields() {
    return kControlFields;
}

std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillPathFields() {
    return kMillPathFields;
}

std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillRoughFields() {
    return kMillRoughFields;
}

std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillFinishFields() {
    return kMillFinishFields;
}

std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillGapFields() {
    return kMillGapFields;
}

// The keys "start" and "bottom" of this table belong to the roughing step. For a set with edge
// processing but no roughing pass they are what carries the two heights through the file, since
// "#CNC_ROUGH" is not written then. When both sections are present, the edge section is written
// later and repeats the same members.
std::span<const GCNCRecordField<CNCMachiningParams>> GCNCMillEdgeFields() {
    return kMillEdgeFields;
}

// Writes the keyword even if no field passes its own condition. Whether the section belongs in the
// record is the caller's decision, because its mere presence can switch a pass on when read.
void GCNCWriteSection(std::FILE* file, const char* keyword,
                      std::span<const GCNCRecordField<CNCMachiningParams>> fields,
                      const CNCMachiningParams& params) {
    WriteFormatted(file, "%s\n", keyword);
    GCNCWriteFields(file, fields, params);
}

// Values change for the keys found and for no others: a key the section lacks leaves the parameter
// as it was. A section whose missing keys carry a meaning needs its defaults set first, as
// GCNCReadPathSection does.
void GCNCReadSection(std::FILE* file, std::span<const GCNCRecordField<CNCMachiningParams>> fields,
                     CNCMachiningParams& params) {
    ReadRecordSection(file, [&](const std::string& key) { GCNCReadField(file, fields, key, params); });
}

namespace {

// The number of a tool the tool table does not hold by its name. The reader takes the number of
// the tool it finds by name; for one it cannot find, the record keeps the number, so that the
// set calls the same tool, and is warned about the same way, once it is opened again. Records
// of tools the table holds stay as they were.
constexpr GCNCFieldSpec kToolNumberField = GCNCInteger("number", 8);

} // namespace

void GCNCWriteToolBlock(std::FILE* file, const char* keyword, const CNCToolParams& tool) {
    WriteFormatted(file, "%s\n", keyword);
    GCNCWriteFields(file, GCNCToolFields(), tool);
    // For a name the table holds, the reader replaces the number by the library's, so writing it
    // would have no effect. A negative number is left out too.
    if (tool.number >= 0 && gToolTable.FindByName(tool.name) == nullptr)
        GCNCWriteFieldLine(file, kToolNumberField, tool.number);
}

// Returns whether the block describes a tool, that is, whether it has a key besides "dia". A block
// with "dia" alone, or an empty one, gives false although the diameter has been stored; a block
// with "type", "name" and "dia" gives true.
bool GCNCReadToolBlock(std::FILE* file, CNCToolParams& tool) {
    bool namesTool = false;
    ReadRecordSection(file, [&](const std::string& key) {
        namesTool = namesTool || key != "dia";
        if (key == kToolNumberField.key)
            tool.number = ReadInt(file);
        else
            GCNCReadField(file, GCNCToolFields(), key, tool);
    });
    // Waits for the end of the block since the keys may come in any order and the lookup needs the
    // name. A library entry found now also overrules a "number" key read above.
    CompleteFromToolTable(tool);
    return namesTool;
}

void GCNCWriteControlSection(std::FILE* file, const CNCParamBlock& control) {
    if (!GCNCAnyFieldWritten(GCNCControlFields(), control))
        return;
    WriteFormatted(file, "#CNC_CONTROL\n");
    GCNCWriteFields(file, GCNCControlFields(), control);
}

void GCNCReadControlSection(std::FILE* file, CNCParamBlock& control) {
    // Relays the section does not name are off.
    control.startRelays = {};
    control.endRelays = {};
    ReadRecordSection(
        file, [&](const std::string& key) { GCNCReadField(file, GCNCControlFields(), key, control); });
}

// Passes the section keywords to the callback one by one. The file then stands just behind the
// keyword, and the callback is expected to read the section's lines itself before it returns.
void GCNCReadParamSections(std::FILE* file, const std::function<void(const GRecordToken&)>& section) {
    for (;;) {
        // Taken before each token, because a token that turns out to open the children's block
        // must be handed back whole.
        const long before = std::ftell(file);
        const GRecordToken token = ReadKeywordToken(file);
        // The end mark is consumed, so the caller goes on behind it. A token that cannot be read,
        // as at the end of the file, ends the loop as well.
        if (!token.IsOk() || token.Is("#CNCEND"))
            break;
        if (token.Is("#BEGIN") || token.Is("#END")) {
            // Left for the child reader, which starts at the block's "#BEGIN".
            std::fseek(file, before, SEEK_SET);
            break;
        }
        section(token);
    }
}

void GCNCReadPathSection(std::FILE* file, CNCMachiningParams& p,
                         std::span<const GCNCRecordField<CNCMachiningParams>> fields) {
    p.entryMode = 0;
    // The writer omits these three when they are undefined, so a missing key has to read back as
    // undefined and must not keep a value p held before.
    p.diameter = p.length = p.angle = CNCUndefined;
    // "helix 1" gives mode 2 and "helix 0" gives mode 1. Mode 0 remains if neither "helix" nor
    // "mode" is found, and if both are, the later one counts.
    ReadRecordSection(file, [&](const std::string& key) {
        // Older records switch the helix on or off instead of naming the entry mode.
        if (key == "helix")
            p.entryMode = ReadInt(file) != 0 ? 2 : 1;
        else
            GCNCReadField(file, fields, key, p);
    });
    // Has to follow the fields, as the path type is one of them. The depth takes the start held at
    // this moment; an edge section, which the writer puts further down, sets both again where it
    // names them.
    if (p.pathType == CNCPathFace)
        p.rough.depth = p.rough.start;
}

// Versions below 2 get the compact form, where a value is known by its place on the line, so the
// formats below and the reads in ReadRecord must change together. This form has no line for the
// edge tool, the edge processing, or the entry's length and angle, so those are not kept by it.
void GCNCMill::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    if (version >= 2) {
        WriteKeyRecord(file, container, version);
        return;
    }
    WriteRecordHeader(file, "CNCSET", version);
    const GeoVec3 at = position;
    const CNCMachiningParams& p = params;
    // The z of the position is not stored; ReadRecord sets it to 0.
    WriteFormatted(file, "\t%16.7f%16.7f\n", at.x, at.y);
    // Names are escaped as in every record, so a quote in a name reads back unchanged.
    WriteFormatted(file, "  #CNC_TOOL_ROUGH  %d ", p.roughTool.type);
    WriteQuotedText(file, p.roughTool.name);
    WriteFormatted(file, "\t  %2d %2d  %8.3f %8.2f %8.2f %8.2f\n", p.roughTool.rot, p.roughTool.dir,
                   p.roughTool.dia, p.roughTool.rev, p.roughTool.feedxy, p.roughTool.feedz);
    WriteFormatted(file, "  #CNC_TOOL_FINISH %d ", p.finishTool.type);
    WriteQuotedText(file, p.finishTool.name);
    // The on flag stands ahead of rot, where ReadCompactTool takes it when it is given a place for
    // it.
    WriteFormatted(file, "\t%1d %2d %2d  %8.3f %8.2f %8.2f %8.2f\n", p.finishToolOn ? 1 : 0, p.finishTool.rot,
                   p.finishTool.dir, p.finishTool.dia, p.finishTool.rev, p.finishTool.feedxy,
                   p.finishTool.feedz);
    // The path type is hexadecimal here and read with ReadHex. The entry mode shrinks to helix or
    // no helix: mode 2 is written as 1 and comes back as 2, while any other mode, 4 for instance,
    // is written as 0 and comes back as 1.
    WriteFormatted(file, "  #CNC_PATH        %04X %8.3f %8.3f %2d %8.2f\n", static_cast<unsigned>(p.pathType),
                   p.bstep, p.mstart, p.entryMode == 2 ? 1 : 0, p.diameter);
    // The start depth follows as a fifth value; readers of the four-value line skip it.
    WriteFormatted(file, "  #CNC_ROUGH       %8.5f %8.3f %8.3f %8.3f %8.3f\n", p.rough.stepxy, p.rough.angle,
                   p.rough.depth, p.rough.stepz, p.rough.start);
    WriteFormatted(file, "  #CNC_F_GAP       %8d %8.3f %8.3f\n", p.gapOn ? 1 : 0, p.gapxy, p.gapz);
    WriteFormatted(file, "  #CNC_FINISH      %8d %8.3f %8.3f %8.3f\n", p.finishOn ? 1 : 0, p.finish.stepxy,
                   p.finish.depth, p.finish.stepz);
    // The relay masks are decimal in this form, unlike "rels" and "rele" of the keyword form:
    // relays 0 and 4 on give 17 here and 11 there.
    WriteFormatted(file, "  #CNC_CONTROL     %8d %8.4f %4d %8.2f %8.2f %8d %8.4f\n",
                   RelayMask(control.startRelays), control.startVoltage, control.interval ? 1 : 0,
                   control.intervalOn, control.intervalOff, RelayMask(control.endRelays), control.endVoltage);
    // Spelled with a second underscore, unlike the "#CNCEND" of the keyword form. Each reader
    // looks for its own spelling.
    WriteFormatted(file, "  #CNC_END\n");
    GList::WriteRecord(file, container, version);
}

void GCNCMill::ReadRecord(std::FILE* file, GModelContainer* container) {
    // The file's version decides, and before anything is read, because both branches read the
    // record header themselves.
    if (GRecordFileVersion() >= 2) {
        ReadKeyRecord(file, container);
        return;
    }
    ReadRecordHeader(file, container);
    GeoVec3 at;
    at.x = ReadDouble(file);
    at.y = ReadDouble(file);
    at.z = 0.0;
    position = at;
    CNCMachiningParams& p = params;
    // The lines are recognised by keyword, so their order is free and a missing line leaves its
    // values as they were. Within a line the order is fixed.
    for (;;) {
        const long before = std::ftell(file);
        const GRecordToken token = ReadKeywordToken(file);
        if (!token.IsOk())
            break;
        if (token.Is("#CNC_TOOL_ROUGH")) {
            ReadCompactTool(file, p.roughTool, nullptr);
        } else if (token.Is("#CNC_TOOL_FINISH")) {
            ReadCompactTool(file, p.finishTool, &p.finishToolOn);
        } else if (token.Is("#CNC_TOOL_EDGE")) {
            // WriteRecord produces no such line, but one found in a file is accepted, with an on
            // flag like the finishing tool's.
            ReadCompactTool(file, p.edgeTool, &p.edgeToolOn);
        } else if (token.Is("#CNC_PATH")) {
            p.pathType = static_cast<int32_t>(ReadHex(file));
            p.bstep = ReadDouble(file);
            p.mstart = ReadDouble(file);
            // The line holds a helix switch and not a mode, so the outcome is 2 or 1, as with the
            // "helix" key of the keyword form.
            p.entryMode = ReadInt(file) != 0 ? 2 : 1;
            p.diameter = ReadDouble(file);
        } else if (token.Is("#CNC_ROUGH")) {
            p.rough.stepxy = ReadDouble(file);
            p.rough.angle = ReadDouble(file);
            p.rough.depth = ReadDouble(file);
            p.rough.stepz = ReadDouble(file);
            // A line of four values keeps the start depth already held. Reading a fifth without
            // looking would carry the read past the line's end into the next section.
            if (NumberFollowsOnLine(file))
                p.rough.start = ReadDouble(file);
        } else if (token.Is("#CNC_F_GAP")) {
            p.gapOn = ReadInt(file) != 0;
            p.gapxy = ReadDouble(file);
            p.gapz = ReadDouble(file);
        } else if (token.Is("#CNC_FINISH")) {
            p.finishOn = ReadInt(file) != 0;
            p.finish.stepxy = ReadDouble(file);
            p.finish.depth = ReadDouble(file);
            p.finish.stepz = ReadDouble(file);
        } else if (token.Is("#CNC_CONTROL")) {
            SetRelays(control.startRelays, ReadInt(file));
            control.startVoltage = ReadDouble(file);
            control.interval = ReadInt(file) != 0;
            control.intervalOn = ReadDouble(file);
            control.intervalOff = ReadDouble(file);
            SetRelays(control.endRelays, ReadInt(file));
            control.endVoltage = ReadDouble(file);
        } else if (token.Is("#CNC_END")) {
            break;
        } else if (token.Is("#BEGIN") || token.Is("#END")) {
            // The children's block starts here: the child reader needs its "#BEGIN" again.
            std::fseek(file, before, SEEK_SET);
            break;
        }
    }
    // Without a finishing tool of its own the set finishes with the roughing tool. The copy waits
    // for the end of the loop so that the roughing line has been read wherever it stands, and it
    // replaces values the finishing line may have given.
    if (!p.finishToolOn)
        p.finishTool.Assign(p.roughTool);
    GList::ReadRecord(file, container);
}

// The keyword is a parameter so that another set can write its record through the same steps.
// Head, parameter block and children have to keep this order, as ReadKeyRecord takes them in the
// same one.
void GCNCMill::WriteKeyRecord(std::FILE* file, GModelContainer* container, int32_t version,
                              std::string_view keyword) {
    WriteRecordHeader(file, keyword, version);
    GCNCSetWriteRecordHead(*this, file);
    WriteParamBlock(file);
    GList::WriteRecord(file, container, version);
}

void GCNCMill::ReadKeyRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    SetFlags(GOF_RIGID, false);
    SetFlags(GOF_UNIT, false);
    GCNCSetBeginRecordHead(*this);
    ReadRecordSection(file, [&](const std::string& key) { GCNCSetReadRecordHeadKey(*this, file, key); });
    // Must leave the file at the children's block for the base class call below;
    // GCNCReadParamSections sees to that by stepping back in front of a "#BEGIN" it meets.
    ReadParamBlock(file, container);
    GList::ReadRecord(file, container);
}

// The on flags are not written as values: a section is present when its flag is set, and
// ReadParamBlock turns presence back into the flag. The values of a pass that is switched off are
// therefore not stored in its section.
void GCNCMill::WriteParamBlock(std::FILE* file) {
    const CNCMachiningParams& p = params;
    if (p.roughToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_ROUGH", p.roughTool);
    if (p.finishToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_FINISH", p.finishTool);
    if (p.edgeToolOn) {
        if (!p.roughToolOn) {
            // The pre-machining tool's size travels with the edge processing; the reader takes
            // the diameter alone for no roughing tool.
            WriteFormatted(file, "#CNC_TOOL_ROUGH\n");
            // The diameter goes out as a single field line without name or type. That is the form
            // for which GCNCReadToolBlock returns false, so the roughing tool stays off when the
            // record is read.
            GCNCWriteFieldLine(file, *GCNCFindField(GCNCToolFields(), "dia"), p.roughTool.dia);
        }
        GCNCWriteToolBlock(file, "#CNC_TOOL_EDGE", p.edgeTool);
    }
    // Written without a condition, as a path type and entry values exist whichever passes are on.
    GCNCWriteSection(file, "#CNC_PATH", GCNCMillPathFields(), p);
    if (p.roughOn)
        GCNCWriteSection(file, "#CNC_ROUGH", GCNCMillRoughFields(), p);
    if (p.gapOn)
        GCNCWriteSection(file, "#CNC_F_GAP", GCNCMillGapFields(), p);
    if (p.finishOn)
        GCNCWriteSection(file, "#CNC_FINISH", GCNCMillFinishFields(), p);
    if (p.edgeType != 0)
        GCNCWriteSection(file, "#CNC_EDGE", GCNCMillEdgeFields(), p);
    GCNCWriteControlSection(file, control);
    // Closes the loop of GCNCReadParamSections, which would otherwise read on until the children's
    // block.
    WriteFormatted(file, "#CNCEND\n");
}

void GCNCMill::ReadParamBlock(std::FILE* file, GModelContainer*) {
    CNCMachiningParams& p = params;
    // Cleared first, since a record says "off" by leaving the section out: a flag still set from
    // before would otherwise survive the reading.
    p.roughToolOn = p.finishToolOn = p.edgeToolOn = p.roughOn = p.finishOn = false;
    p.edgeType = 0;
    GCNCReadParamSections(file, [&](const GRecordToken& token) {
        if (token.Is("#CNC_TOOL_ROUGH")) {
            // The diameter an edge-only set writes alone leaves the roughing tool off.
            if (GCNCReadToolBlock(file, p.roughTool))
                p.roughToolOn = true;
        } else if (token.Is("#CNC_TOOL_FINISH")) {
            p.finishToolOn = true;
            GCNCReadToolBlock(file, p.finishTool);
        } else if (token.Is("#CNC_TOOL_EDGE")) {
            p.edgeToolOn = true;
            GCNCReadToolBlock(file, p.edgeTool);
        } else if (token.Is("#CNC_PATH")) {
            GCNCReadPathSection(file, p, GCNCMillPathFields());
        } else if (token.Is("#CNC_ROUGH")) {
            p.roughOn = true;
            GCNCReadSection(file, GCNCMillRoughFields(), p);
        } else if (token.Is("#CNC_FINISH")) {
            p.finishOn = true;
            GCNCReadSection(file, GCNCMillFinishFields(), p);
        } else if (token.Is("#CNC_F_GAP")) {
            p.gapOn = true;
            GCNCReadSection(file, GCNCMillGapFields(), p);
        } else if (token.Is("#CNC_EDGE")) {
            // A section without a "type" key still means edge processing, so 1 is set ahead of the
            // fields and a "type" in the section replaces it.
            p.edgeType = 1;
            GCNCReadSection(file, GCNCMillEdgeFields(), p);
        } else if (token.Is("#CNC_CONTROL")) {
            GCNCReadControlSection(file, control);
        }
    });
    // Done after the sections, whose order is free. In an edge-only set the roughing tool may hold
    // little more than the diameter read alone, and the finishing tool then takes that over.
    if (!p.finishToolOn)
        p.finishTool.Assign(p.roughTool);
}
