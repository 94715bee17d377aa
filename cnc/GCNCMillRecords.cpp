// The "CNCSET" record of the milling set: the compact positional form of old files and the
// keyword form, whose parameter block the derived sets replace.
#include <cmath>
#include <cstdio>
#include <string>

#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetRecordParts.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

int RelayMask(const std::array<uint8_t, 8>& relays) {
    int mask = 0;
    for (size_t i = 0; i < relays.size(); ++i)
        mask |= relays[i] ? (1 << i) : 0;
    return mask;
}

void SetRelays(std::array<uint8_t, 8>& relays, int mask) {
    for (size_t i = 0; i < relays.size(); ++i)
        relays[i] = (mask >> i) & 1 ? 1 : 0;
}

// The name's library entry fills what the block leaves undefined, and gives the number.
void CompleteFromToolTable(CNCToolParams& tool) {
    const CNCTool* entry = gToolTable.FindByName(tool.name);
    if (!entry)
        return;
    tool.number = entry->number;
    tool.CompleteShapeFrom(*entry);
}

// Reads the rest of a compact tool line after the name: the on flag (when asked), rot, dir,
// dia, rev, feedxy, feedz.
void ReadCompactTool(std::FILE* file, CNCToolParams& tool, bool* on) {
    tool.type = ReadInt(file);
    tool.name = ReadQuotedText(file);
    if (on)
        *on = ReadInt(file) != 0;
    tool.rot = ReadInt(file);
    tool.dir = ReadInt(file);
    tool.dia = ReadDouble(file);
    tool.rev = ReadDouble(file);
    tool.feedxy = ReadDouble(file);
    tool.feedz = ReadDouble(file);
    CompleteFromToolTable(tool);
}

// A number follows on the same line (old files end the roughing line after four values).
bool NumberFollowsOnLine(std::FILE* file) {
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t')
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
    return c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9');
}

// A feed is held in mm/s: two decimals when they hold it exactly, else more (GRecordDecimalsFor).
void WriteFeedLine(std::FILE* file, const char* key, double feed) {
    WriteFormatted(file, "%s %.*f\n", key, GRecordDecimalsFor(feed, 2), feed);
}

} // namespace

// ---- Sections shared with the derived sets ----------------------------------------------

void GCNCWriteDefined(std::FILE* file, const char* format, double value) {
    if (CNCIsDefined(value))
        WriteFormatted(file, format, value);
}

void GCNCWriteToolBlock(std::FILE* file, const char* keyword, const CNCToolParams& tool) {
    WriteFormatted(file, "%s\n", keyword);
    WriteFormatted(file, "    type %d\n", tool.type);
    WriteFormatted(file, "    name ");
    WriteQuotedText(file, tool.name);
    WriteFormatted(file, "\n");
    WriteFormatted(file, "     rot %d\n", tool.rot);
    WriteFormatted(file, "     dir %d\n", tool.dir);
    GCNCWriteDefined(file, "     dia %.3f\n", tool.dia);
    GCNCWriteDefined(file, "     tip %.3f\n", tool.tip);
    GCNCWriteDefined(file, "   angle %.5f\n", tool.angle);
    GCNCWriteDefined(file, "  radius %.3f\n", tool.radius);
    WriteFormatted(file, "     rev %.2f\n", tool.rev);
    WriteFeedLine(file, "  feedxy", tool.feedxy);
    WriteFeedLine(file, "   feedz", tool.feedz);
    WriteFormatted(file, "process1 %d\n", tool.process1 ? 1 : 0);
    WriteFormatted(file, "process2 %d\n", tool.process2 ? 1 : 0);
}

void GCNCReadToolBlock(std::FILE* file, CNCToolParams& tool) {
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "type")
            tool.type = ReadInt(file);
        else if (key == "rot")
            tool.rot = ReadInt(file);
        else if (key == "dir")
            tool.dir = ReadInt(file);
        else if (key == "process1")
            tool.process1 = ReadBool(file);
        else if (key == "process2")
            tool.process2 = ReadBool(file);
        else if (key == "name")
            tool.name = ReadQuotedText(file);
        else if (key == "dia")
            tool.dia = ReadDouble(file);
        else if (key == "tip")
            tool.tip = ReadDouble(file);
        else if (key == "angle")
            tool.angle = ReadDouble(file);
        else if (key == "radius")
            tool.radius = ReadDouble(file);
        else if (key == "rev")
            tool.rev = ReadDouble(file);
        else if (key == "feedxy")
            tool.feedxy = ReadDouble(file);
        else if (key == "feedz")
            tool.feedz = ReadDouble(file);
    });
    CompleteFromToolTable(tool);
}

void GCNCWriteControlSection(std::FILE* file, const CNCParamBlock& control) {
    const int startMask = RelayMask(control.startRelays);
    const int endMask = RelayMask(control.endRelays);
    if (control.interval || control.intervalOn != 0.0 || control.intervalOff != 0.0 || startMask != 0 ||
        endMask != 0 || control.startVoltage != 0.0 || control.endVoltage != 0.0) {
        WriteFormatted(file, "#CNC_CONTROL\n");
        if (startMask != 0)
            WriteFormatted(file, "   rels %02X\n", static_cast<unsigned>(startMask));
        if (control.startVoltage != 0.0)
            WriteFormatted(file, "  volts %.4f\n", control.startVoltage);
        if (control.interval)
            WriteFormatted(file, "    int %d\n", 1);
        if (control.intervalOn != 0.0)
            WriteFormatted(file, "    ion %.2f\n", control.intervalOn);
        if (control.intervalOff != 0.0)
            WriteFormatted(file, "   ioff %.2f\n", control.intervalOff);
        if (endMask != 0)
            WriteFormatted(file, "   rele %02X\n", static_cast<unsigned>(endMask));
        if (control.endVoltage != 0.0)
            WriteFormatted(file, "  volte %.4f\n", control.endVoltage);
    }
}

void GCNCReadControlSection(std::FILE* file, CNCParamBlock& control) {
    int startMask = 0;
    int endMask = 0;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "rels")
            startMask = static_cast<int>(ReadHex(file));
        else if (key == "rele")
            endMask = static_cast<int>(ReadHex(file));
        else if (key == "volts")
            control.startVoltage = ReadDouble(file);
        else if (key == "volte")
            control.endVoltage = ReadDouble(file);
        else if (key == "int")
            control.interval = ReadBool(file);
        else if (key == "ion" || key == "inton")
            control.intervalOn = ReadDouble(file);
        else if (key == "ioff" || key == "intoff")
            control.intervalOff = ReadDouble(file);
    });
    SetRelays(control.startRelays, startMask);
    SetRelays(control.endRelays, endMask);
}

void GCNCReadParamSections(std::FILE* file, const std::function<void(const GRecordToken&)>& section) {
    for (;;) {
        const long before = std::ftell(file);
        const GRecordToken token = ReadKeywordToken(file);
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

void GCNCWriteStageSection(std::FILE* file, const char* keyword, const char* angleLine,
                           const CNCStepParams& stage) {
    WriteFormatted(file, "%s\n", keyword);
    GCNCWriteDefined(file, " stepxy %.3f\n", stage.stepxy);
    GCNCWriteDefined(file, angleLine, stage.angle);
    GCNCWriteDefined(file, "  start %.3f\n", stage.start);
    GCNCWriteDefined(file, "  depth %.3f\n", stage.depth);
    GCNCWriteDefined(file, "  stepz %.3f\n", stage.stepz);
}

void GCNCReadStageSection(std::FILE* file, CNCStepParams& stage, const char* angleKey,
                          const std::function<void(const std::string&)>& other) {
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "stepxy")
            stage.stepxy = ReadDouble(file);
        else if (key == angleKey)
            stage.angle = ReadDouble(file);
        else if (key == "start")
            stage.start = ReadDouble(file);
        else if (key == "depth")
            stage.depth = ReadDouble(file);
        else if (key == "stepz")
            stage.stepz = ReadDouble(file);
        else
            other(key);
    });
}

void GCNCReadPathSection(std::FILE* file, CNCMachiningParams& p, bool acceptSafe) {
    p.entryMode = 0;
    p.diameter = p.length = p.angle = CNCUndefined;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "type")
            p.pathType = static_cast<int32_t>(ReadHex(file));
        else if (key == "bstep")
            p.bstep = ReadDouble(file);
        else if (key == "mstart" || (acceptSafe && key == "safe"))
            p.mstart = ReadDouble(file);
        else if (key == "helix")
            p.entryMode = ReadInt(file) != 0 ? 2 : 1;
        else if (key == "dhelix" || key == "diameter")
            p.diameter = ReadDouble(file);
        else if (key == "mode")
            p.entryMode = static_cast<int32_t>(ReadUnsigned(file));
        else if (key == "length")
            p.length = ReadDouble(file);
        else if (key == "angle")
            p.angle = ReadDouble(file);
    });
    if (p.pathType == CNCPathFace)
        p.rough.depth = p.rough.start;
}

void GCNCMill::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    if (version >= 2) {
        WriteKeyRecord(file, container, version);
        return;
    }
    WriteRecordHeader(file, "CNCSET", version);
    const GeoVec3 at = position;
    const CNCMachiningParams& p = params;
    WriteFormatted(file, "\t%16.7f%16.7f\n", at.x, at.y);
    // Names are escaped as in every record, so a quote in a name reads back unchanged.
    WriteFormatted(file, "  #CNC_TOOL_ROUGH  %d ", p.roughTool.type);
    WriteQuotedText(file, p.roughTool.name);
    WriteFormatted(file, "\t  %2d %2d  %8.3f %8.2f %8.2f %8.2f\n", p.roughTool.rot, p.roughTool.dir,
                   p.roughTool.dia, p.roughTool.rev, p.roughTool.feedxy, p.roughTool.feedz);
    WriteFormatted(file, "  #CNC_TOOL_FINISH %d ", p.finishTool.type);
    WriteQuotedText(file, p.finishTool.name);
    WriteFormatted(file, "\t%1d %2d %2d  %8.3f %8.2f %8.2f %8.2f\n", p.finishToolOn ? 1 : 0, p.finishTool.rot,
                   p.finishTool.dir, p.finishTool.dia, p.finishTool.rev, p.finishTool.feedxy,
                   p.finishTool.feedz);
    WriteFormatted(file, "  #CNC_PATH        %04X %8.3f %8.3f %2d %8.2f\n", static_cast<unsigned>(p.pathType),
                   p.bstep, p.mstart, p.entryMode == 2 ? 1 : 0, p.diameter);
    // The start depth follows as a fifth value; readers of the four-value line skip it.
    WriteFormatted(file, "  #CNC_ROUGH       %8.5f %8.3f %8.3f %8.3f %8.3f\n", p.rough.stepxy, p.rough.angle,
                   p.rough.depth, p.rough.stepz, p.rough.start);
    WriteFormatted(file, "  #CNC_F_GAP       %8d %8.3f %8.3f\n", p.gapOn ? 1 : 0, p.gapxy, p.gapz);
    WriteFormatted(file, "  #CNC_FINISH      %8d %8.3f %8.3f %8.3f\n", p.finishOn ? 1 : 0, p.finish.stepxy,
                   p.finish.depth, p.finish.stepz);
    WriteFormatted(file, "  #CNC_CONTROL     %8d %8.4f %4d %8.2f %8.2f %8d %8.4f\n",
                   RelayMask(control.startRelays), control.startVoltage, control.interval ? 1 : 0,
                   control.intervalOn, control.intervalOff, RelayMask(control.endRelays), control.endVoltage);
    WriteFormatted(file, "  #CNC_END\n");
    GList::WriteRecord(file, container, version);
}

void GCNCMill::ReadRecord(std::FILE* file, GModelContainer* container) {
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
            ReadCompactTool(file, p.edgeTool, &p.edgeToolOn);
        } else if (token.Is("#CNC_PATH")) {
            p.pathType = static_cast<int32_t>(ReadHex(file));
            p.bstep = ReadDouble(file);
            p.mstart = ReadDouble(file);
            p.entryMode = ReadInt(file) != 0 ? 2 : 1;
            p.diameter = ReadDouble(file);
        } else if (token.Is("#CNC_ROUGH")) {
            p.rough.stepxy = ReadDouble(file);
            p.rough.angle = ReadDouble(file);
            p.rough.depth = ReadDouble(file);
            p.rough.stepz = ReadDouble(file);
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
    if (!p.finishToolOn)
        p.finishTool.Assign(p.roughTool);
    GList::ReadRecord(file, container);
}

void GCNCMill::WriteKeyRecord(std::FILE* file, GModelContainer* container, int32_t version,
                              std::string_view keyword) {
    WriteRecordHeader(file, keyword, version);
    const GeoVec3 at = position;
    WriteFormatted(file, "        cx %16.10f\n", at.x);
    WriteFormatted(file, "        cy %16.10f\n", at.y);
    WriteFormatted(file, "     rigid %2d\n", HasFlag(GOF_RIGID) ? 1 : 0);
    WriteFormatted(file, "  topology %2d\n", HasFlag(GOF_UNIT) ? 1 : 0);
    WriteParamBlock(file);
    GList::WriteRecord(file, container, version);
}

void GCNCMill::ReadKeyRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    SetFlags(GOF_RIGID, false);
    SetFlags(GOF_UNIT, false);
    GeoVec3 at{0, 0, 0};
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "cx")
            at.x = ReadDouble(file);
        else if (key == "cy")
            at.y = ReadDouble(file);
        else if (key == "rigid")
            SetFlags(GOF_RIGID, ReadBool(file));
        else if (key == "topology")
            SetFlags(GOF_UNIT, ReadBool(file));
    });
    position = at;
    ReadParamBlock(file, container);
    GList::ReadRecord(file, container);
}

void GCNCMill::WriteParamBlock(std::FILE* file) {
    const CNCMachiningParams& p = params;
    if (p.roughToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_ROUGH", p.roughTool);
    if (p.finishToolOn)
        GCNCWriteToolBlock(file, "#CNC_TOOL_FINISH", p.finishTool);
    if (p.edgeToolOn) {
        if (!p.roughToolOn) {
            // The pre-machining tool's size travels with the edge processing.
            WriteFormatted(file, "#CNC_TOOL_ROUGH\n");
            WriteFormatted(file, "     dia %.3f\n", p.roughTool.dia);
        }
        GCNCWriteToolBlock(file, "#CNC_TOOL_EDGE", p.edgeTool);
    }
    WriteFormatted(file, "#CNC_PATH\n");
    WriteFormatted(file, "     type %d\n", p.pathType);
    WriteFormatted(file, "    bstep %.4f\n", p.bstep);
    WriteFormatted(file, "    mstart %.4f\n", p.mstart);
    // The entry values are kept whatever the mode, so a value the user set survives a switch
    // of the mode and back.
    GCNCWriteDefined(file, "   dhelix %.4f\n", p.diameter);
    WriteFormatted(file, "     mode %d\n", p.entryMode);
    GCNCWriteDefined(file, "   length %.4f\n", p.length);
    GCNCWriteDefined(file, "    angle %.4f\n", p.angle);
    if (p.roughOn) {
        GCNCWriteStageSection(file, "#CNC_ROUGH", "  angle %.3f\n", p.rough);
        WriteFormatted(file, "   back %d\n", p.back ? 1 : 0);
    }
    if (p.gapOn) {
        WriteFormatted(file, "#CNC_F_GAP\n");
        WriteFormatted(file, "  gapxy %.3f\n", p.gapxy);
        WriteFormatted(file, "   gapz %.3f\n", p.gapz);
    }
    if (p.finishOn) {
        WriteFormatted(file, "#CNC_FINISH\n");
        GCNCWriteDefined(file, " stepxy %.3f\n", p.finish.stepxy);
        GCNCWriteDefined(file, "  start %.3f\n", p.finish.start);
        GCNCWriteDefined(file, "  depth %.3f\n", p.finish.depth);
        GCNCWriteDefined(file, "  stepz %.3f\n", p.finish.stepz);
        WriteFormatted(file, "   back %d\n", p.back ? 1 : 0);
    }
    if (p.edgeType != 0) {
        WriteFormatted(file, "#CNC_EDGE\n");
        WriteFormatted(file, "   type %d\n", p.edgeType);
        GCNCWriteDefined(file, "  start %.3f\n", p.rough.start);
        GCNCWriteDefined(file, " bottom %.3f\n", p.rough.depth);
        GCNCWriteDefined(file, " radius %.3f\n", p.edge.radius);
        GCNCWriteDefined(file, "  chamz %.3f\n", p.edge.chamz);
        GCNCWriteDefined(file, " stepxy %.3f\n", p.edge.stepxy);
        WriteFormatted(file, "   dirz %d\n", p.edge.dirz);
    }
    GCNCWriteControlSection(file, control);
    WriteFormatted(file, "#CNCEND\n");
}

void GCNCMill::ReadParamBlock(std::FILE* file, GModelContainer*) {
    CNCMachiningParams& p = params;
    p.roughToolOn = p.finishToolOn = p.edgeToolOn = p.roughOn = p.finishOn = false;
    p.edgeType = 0;
    GCNCReadParamSections(file, [&](const GRecordToken& token) {
        if (token.Is("#CNC_TOOL_ROUGH")) {
            p.roughToolOn = true;
            GCNCReadToolBlock(file, p.roughTool);
        } else if (token.Is("#CNC_TOOL_FINISH")) {
            p.finishToolOn = true;
            GCNCReadToolBlock(file, p.finishTool);
        } else if (token.Is("#CNC_TOOL_EDGE")) {
            p.edgeToolOn = true;
            GCNCReadToolBlock(file, p.edgeTool);
        } else if (token.Is("#CNC_PATH")) {
            GCNCReadPathSection(file, p, true);
        } else if (token.Is("#CNC_ROUGH") || token.Is("#CNC_FINISH")) {
            const bool rough = token.Is("#CNC_ROUGH");
            CNCStepParams& stage = rough ? p.rough : p.finish;
            (rough ? p.roughOn : p.finishOn) = true;
            GCNCReadStageSection(file, stage, "angle", [&](const std::string& key) {
                if (key == "back")
                    p.back = ReadBool(file);
            });
        } else if (token.Is("#CNC_F_GAP")) {
            p.gapOn = true;
            ReadRecordSection(file, [&](const std::string& key) {
                if (key == "gapxy")
                    p.gapxy = ReadDouble(file);
                else if (key == "gapz")
                    p.gapz = ReadDouble(file);
            });
        } else if (token.Is("#CNC_EDGE")) {
            p.edgeType = 1;
            ReadRecordSection(file, [&](const std::string& key) {
                if (key == "type")
                    p.edgeType = ReadInt(file);
                else if (key == "start")
                    p.rough.start = ReadDouble(file);
                else if (key == "bottom")
                    p.rough.depth = ReadDouble(file);
                else if (key == "radius")
                    p.edge.radius = ReadDouble(file);
                else if (key == "chamz")
                    p.edge.chamz = ReadDouble(file);
                else if (key == "stepxy")
                    p.edge.stepxy = ReadDouble(file);
                else if (key == "dirz")
                    p.edge.dirz = ReadInt(file);
            });
        } else if (token.Is("#CNC_CONTROL")) {
            GCNCReadControlSection(file, control);
        }
    });
    if (!p.finishToolOn)
        p.finishTool.Assign(p.roughTool);
}
