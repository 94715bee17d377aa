// The tool record: kinds, cutting data per material and the "#TOOL" block of the technology
// file.
#include "cncconfig/CNCTool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "cncconfig/CNCBlockWords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/TextEncoding.h"

namespace {

struct TypeRow {
    std::string_view german;
    std::string_view english;
    std::string_view code;
};

// Indexed by the kind. The edge probe has no English text.
constexpr std::array<TypeRow, kCNCToolTypeCount> kTypes = {{
    {"- Unbekannt -", "- Unknown -", "-"},
    {"BO Bohrer", "DR Drill", "DRL"},
    {"SF Schaftfräser", "EM End Mill", "END"},
    {"TF Torusfräser", "TC Torus Cutter", "TOR"},
    {"RF Radiusfräser", "BC Ball Cutter", "BAL"},
    {"FS Fasenfräser/Senker", "CC Chamfer Cutter / Countersink", "CHM"},
    {"KR Kantenradiusfräser", "FC Fillet Cutter", "RAD"},
    {"GB Gewindebohrer", "TP Tap", "TAP"},
    {"GW Gewindewirbler", "TM Thread Mill", "-"},
    {"GS Gravierstichel", "EG Engraver", "GRV"},
    {"PF Planfräser", "FM Face Mill", "FAC"},
    {"NF Nutenfräser", "SC Slot Cutter", "SLT"},
    {"RA Reibahle", "RE Reamer", "REM"},
    {"FF Formfräser", "RC Roughing Cutter", "FRM"},
    {"KT 3D-Kantentaster", "", "-"},
}};

struct NameKeyword {
    std::string_view keyword; // upper case
    int32_t type;
};

// In the order of the test: "GEWINDEBOHRER" must win over "GEWINDE" and "BOHR".
constexpr NameKeyword kNameKeywords[] = {
    {"SCHAFT", 2},        {"END", 2},   {"TORUS", 3},   {"RADIUS", 4}, {"KUGEL", 4},   {"BALL", 4},
    {"FASE", 5},          {"SENK", 5},  {"CHAM", 5},    {"AUSSEN", 6}, {"KANTE", 6},   {"FILLET", 6},
    {"GEWINDEBOHRER", 7}, {"TAP", 7},   {"GEWINDE", 8}, {"THREAD", 8}, {"GRAVIER", 9}, {"GRAVER", 9},
    {"PLAN", 10},         {"FACE", 10}, {"NUT", 11},    {"SLOT", 11},  {"AHLE", 12},   {"REAMER", 12},
    {"BOHR", 1},          {"DRILL", 1},
};

// Codes the import accepts besides those of the table.
constexpr std::pair<std::string_view, int32_t> kCodeAliases[] = {{"ZYL", 2}, {"FIL", 6}};

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Files may give the flutes with a sign; the smallest integer has no positive counterpart.
int32_t FlutesFromFile(int32_t value) {
    return value == INT32_MIN ? -1 : (value < 0 ? -value : value);
}

// A defined value in its line's "%10.3f" form (with `finerWhenInexact`, as a feed is, more
// decimals where three do not hold it exactly); a value whose digits would make a word longer than
// the reader takes (from about 1e250 on) is written in the shortest exact form instead.
bool WriteValueLine(FILE* stream, std::string_view format, double value, bool finerWhenInexact = false) {
    if (!CNCIsDefined(value))
        return true;
    const std::string number =
        finerWhenInexact ? FormatText("%%10.%df", GRecordDecimalsFor(value, 3)) : std::string("%10.3f");
    std::string lineFormat(format);
    lineFormat.replace(lineFormat.find("%10.3f"), 6, CNCNumberWordFormat(number.c_str(), value));
    return WriteFormatted(stream, lineFormat.c_str(), value);
}

bool WriteCuttingData(FILE* stream, const CNCCuttingData& data) {
    bool ok = WriteValueLine(stream, "\t\t\trevs    %10.3f\n", data.revs);
    ok &= WriteValueLine(stream, "\t\t\tfeed_xy %10.3f\n", data.feed_xy, true);
    ok &= WriteValueLine(stream, "\t\t\tfeed_z  %10.3f\n", data.feed_z, true);
    ok &= WriteValueLine(stream, "\t\t\tstep_xy %10.3f\n", data.step_xy);
    ok &= WriteValueLine(stream, "\t\t\tstep_z  %10.3f\n", data.step_z);
    if (data.direction != 0)
        ok &= WriteFormatted(stream, "\t\t\tdirection    %d\n", data.direction);
    if (data.process1)
        ok &= WriteFormatted(stream, "\t\t\tprocess1     %d\n", 1);
    if (data.process2)
        ok &= WriteFormatted(stream, "\t\t\tprocess2     %d\n", 1);
    return ok;
}

// Reads the keys of one data set into fresh data; false on a problem (a value that is no value
// of its key, the end of the stream before the first word).
bool ReadCuttingData(GSettingsReader& reader, CNCCuttingData& data) {
    data = CNCCuttingData();
    const CNCBlockWordRun run = CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "revs")
            reader.Read(key, data.revs);
        else if (key == "feed_xy")
            reader.Read(key, data.feed_xy);
        else if (key == "feed_z")
            reader.Read(key, data.feed_z);
        else if (key == "step_xy")
            reader.Read(key, data.step_xy);
        else if (key == "step_z")
            reader.Read(key, data.step_z);
        else if (key == "direction")
            reader.Read(key, data.direction);
        else if (key == "process1" || key == "coolant" || key == "coolant1")
            reader.Read(key, data.process1);
        else if (key == "process2" || key == "coolant2")
            reader.Read(key, data.process2);
    });
    if (run.endOfStreamFirst)
        reader.Fail("the file ends before the cutting data it announces");
    return !reader.Failed();
}

bool ReadCuttingEntry(GSettingsReader& reader, CNCCuttingEntry& entry) {
    FILE* stream = reader.Stream();
    entry = CNCCuttingEntry();
    if (!ExpectKeyword(stream, "#MATERIAL") || !CNCReadStoredName(reader, "#MATERIAL", entry.name))
        return false;
    if (ExpectKeyword(stream, "#ROUGH") && !ReadCuttingData(reader, entry.rough))
        return false;
    if (ExpectKeyword(stream, "#FINISH") && !ReadCuttingData(reader, entry.finish))
        return false;
    return true;
}

} // namespace

std::string_view CNCToolTypeText(int32_t type) {
    if (type < 0 || type >= kCNCToolTypeCount)
        return {};
    return gUiLanguage == 0 ? kTypes[type].german : kTypes[type].english;
}

int32_t CNCToolTypeFromName(std::string_view name) {
    const std::string upper = UpperAscii(name);
    for (const NameKeyword& row : kNameKeywords) {
        if (upper.find(row.keyword) != std::string::npos)
            return row.type;
    }
    return CNCToolUnknown;
}

int32_t CNCToolTypeFromCode(std::string_view code) {
    if (code == "-")
        return CNCToolUnknown;
    for (int32_t type = 0; type < kCNCToolTypeCount; ++type) {
        if (kTypes[type].code == code)
            return type;
    }
    for (const auto& [alias, type] : kCodeAliases) {
        if (alias == code)
            return type;
    }
    return CNCToolUnknown;
}

std::string_view CNCToolTypeCode(int32_t type) {
    if (type < 0 || type >= kCNCToolTypeCount)
        return "-";
    return kTypes[type].code;
}

bool CNCCuttingData::HasContent() const {
    return revs != CNCUndefined || CNCIsDefined(feed_xy) || CNCIsDefined(feed_z) || CNCIsDefined(step_xy) ||
           CNCIsDefined(step_z) || process1 || process2;
}

CNCTool::CNCTool(const CNCTool& other) : CNCTool() {
    *this = other;
    exportMark = false;
    index = 0;
}

CNCCuttingData CNCTool::CuttingData(std::string_view materialName, int32_t kind) const {
    if (materialName == kCNCNoName)
        return {};
    for (const CNCCuttingEntry& entry : materials) {
        if (entry.name != materialName)
            continue;
        if (kind == kCNCCuttingRough || kind == kCNCCuttingEdge)
            return entry.rough;
        if (kind == kCNCCuttingFinish)
            return entry.finish;
        return {};
    }
    return {};
}

void CNCTool::GetCuttingEntry(CNCCuttingEntry& entry) const {
    if (!entry.name.empty()) {
        for (const CNCCuttingEntry& own : materials) {
            if (own.name == entry.name) {
                entry = own;
                return;
            }
        }
    }
    entry = CNCCuttingEntry();
}

void CNCTool::SetMaterialEntry(const CNCCuttingEntry& entry) {
    for (CNCCuttingEntry& own : materials) {
        if (own.name == entry.name) {
            own = entry;
            return;
        }
    }
    if (entry.HasContent())
        materials.push_back(entry);
}

void CNCTool::SelectMaterialOrNone(std::string_view materialName) {
    currentMaterial = -1;
    if (materialName == kCNCNoName)
        return;
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == materialName) {
            currentMaterial = static_cast<int32_t>(i);
            return;
        }
    }
}

const CNCCuttingEntry* CNCTool::SelectedEntry() const {
    if (currentMaterial < 0 || static_cast<size_t>(currentMaterial) >= materials.size())
        return nullptr;
    return &materials[static_cast<size_t>(currentMaterial)];
}

std::string CNCTool::StoreProblem() const {
    if (std::string problem = CNCStoredNameProblem("name", name); !problem.empty())
        return problem;
    for (const CNCCuttingEntry& entry : materials) {
        if (entry.HasContent()) {
            if (std::string problem = CNCStoredNameProblem("material name", entry.name); !problem.empty())
                return problem;
        }
    }
    return {};
}

bool CNCTool::Write(FILE* stream) const {
    // A name the reader would not take back as it stands is never written.
    if (stream == nullptr || !StoreProblem().empty())
        return false;
    bool ok = WriteFormatted(stream, "\t#TOOL %d\n", index);
    ok &= WriteFormatted(stream, "\t\tnumber    %d\n", number);
    ok &= WriteFormatted(stream, "\t\tname     ") && WriteQuotedText(stream, name) &&
          WriteFormatted(stream, "\n");
    ok &= WriteFormatted(stream, "\t\ttyp       %d\n", typ);
    ok &= WriteFormatted(stream, "\t\trotation  %d\n", rotation);
    if (nz != -1)
        ok &= WriteFormatted(stream, "\t\tnz        %d\n", nz);
    ok &= WriteValueLine(stream, "\t\tD  %10.3f\n", D);
    ok &= WriteValueLine(stream, "\t\td  %10.3f\n", d);
    ok &= WriteValueLine(stream, "\t\tL1 %10.3f\n", L1);
    ok &= WriteValueLine(stream, "\t\tL2 %10.3f\n", L2);
    ok &= WriteValueLine(stream, "\t\tr  %10.3f\n", r);
    ok &= WriteValueLine(stream, "\t\tW  %10.3f\n", W);
    ok &= WriteValueLine(stream, "\t\tp  %10.3f\n", p);
    for (const CNCCuttingEntry& entry : materials) {
        if (!entry.HasContent())
            continue;
        ok &= WriteFormatted(stream, "\t\t#MATERIAL ") && WriteQuotedText(stream, entry.name) &&
              WriteFormatted(stream, "\n");
        if (entry.rough.HasContent())
            ok &= WriteFormatted(stream, "\t\t#ROUGH\n") && WriteCuttingData(stream, entry.rough);
        if (entry.finish.HasContent())
            ok &= WriteFormatted(stream, "\t\t#FINISH\n") && WriteCuttingData(stream, entry.finish);
        ok &= WriteFormatted(stream, "\n");
    }
    ok &= WriteFormatted(stream, "\n");
    return ok;
}

bool CNCTool::Read(GSettingsReader& reader) {
    FILE* stream = reader.Stream();
    if (!ExpectKeyword(stream, "#TOOL"))
        return false;
    // Every block starts from the defaults: a block that lacks a key must not take the value of
    // the tool read before it.
    CNCTool read;
    if (!reader.Read("#TOOL", read.number))
        return false;
    read.index = read.number;
    const CNCBlockWordRun run = CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "number") {
            if (const std::optional<uint32_t> toolNumber = reader.UnsignedAtMost(key, INT32_MAX))
                read.number = static_cast<int32_t>(*toolNumber);
        } else if (key == "name") {
            CNCReadStoredName(reader, key, read.name);
        } else if (key == "typ") {
            reader.Read(key, read.typ);
        } else if (key == "rotation") {
            reader.Read(key, read.rotation);
        } else if (key == "nz") {
            if (const std::optional<int32_t> flutes = reader.Int(key))
                read.nz = FlutesFromFile(*flutes);
        } else if (key == "D") {
            reader.Read(key, read.D);
        } else if (key == "d") {
            reader.Read(key, read.d);
        } else if (key == "L1" || key == "SL") {
            reader.Read(key, read.L1);
        } else if (key == "L2" || key == "NL") {
            reader.Read(key, read.L2);
        } else if (key == "r") {
            reader.Read(key, read.r);
        } else if (key == "W") {
            reader.Read(key, read.W);
        } else if (key == "p") {
            reader.Read(key, read.p);
        }
    });
    if (reader.Failed())
        return false;
    // A block cut right after its number is what is left of a file that broke off.
    if (run.endOfStreamFirst) {
        reader.Fail("the file ends inside the block of tool " + std::to_string(read.index));
        return false;
    }
    // A ball cutter's corner radius is its half diameter, whatever the file says.
    if (read.typ == CNCToolBall)
        read.r = read.D * 0.5;
    if (run.keyword == "#MATERIAL") {
        CNCCuttingEntry entry;
        while (ReadCuttingEntry(reader, entry))
            read.materials.push_back(entry);
        if (reader.Failed())
            return false;
    }
    *this = std::move(read);
    return true;
}
