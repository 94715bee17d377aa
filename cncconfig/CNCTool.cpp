// The tool record: kinds, cutting data per material and the "#TOOL" block of the technology
// file.
#include "cncconfig/CNCTool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "cncconfig/CNCBlockWords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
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

bool WriteValueLine(FILE* stream, const char* format, double value) {
    return !CNCIsDefined(value) || WriteFormatted(stream, format, value);
}

bool WriteCuttingData(FILE* stream, const CNCCuttingData& data) {
    bool ok = WriteValueLine(stream, "\t\t\trevs    %10.3f\n", data.revs);
    ok &= WriteValueLine(stream, "\t\t\tfeed_xy %10.3f\n", data.feed_xy);
    ok &= WriteValueLine(stream, "\t\t\tfeed_z  %10.3f\n", data.feed_z);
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

// Reads the keys of one data set into fresh data; false only when the stream ends before its
// first word.
bool ReadCuttingData(FILE* stream, CNCCuttingData& data) {
    data = CNCCuttingData();
    const CNCBlockWordRun run = CNCReadBlockWords(stream, [&](const std::string& key) {
        if (key == "revs")
            data.revs = ReadDouble(stream);
        else if (key == "feed_xy")
            data.feed_xy = ReadDouble(stream);
        else if (key == "feed_z")
            data.feed_z = ReadDouble(stream);
        else if (key == "step_xy")
            data.step_xy = ReadDouble(stream);
        else if (key == "step_z")
            data.step_z = ReadDouble(stream);
        else if (key == "direction")
            data.direction = ReadInt(stream);
        else if (key == "process1" || key == "coolant" || key == "coolant1")
            data.process1 = ReadInt(stream) != 0;
        else if (key == "process2" || key == "coolant2")
            data.process2 = ReadInt(stream) != 0;
    });
    return !run.endOfStreamFirst;
}

bool ReadCuttingEntry(FILE* stream, CNCCuttingEntry& entry) {
    entry = CNCCuttingEntry();
    if (!ExpectKeyword(stream, "#MATERIAL"))
        return false;
    entry.name = EnsureUtf8(ReadQuotedText(stream));
    if (ExpectKeyword(stream, "#ROUGH") && !ReadCuttingData(stream, entry.rough))
        return false;
    if (ExpectKeyword(stream, "#FINISH") && !ReadCuttingData(stream, entry.finish))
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

bool CNCTool::Write(FILE* stream) const {
    if (stream == nullptr)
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

bool CNCTool::Read(FILE* stream) {
    if (stream == nullptr || !ExpectKeyword(stream, "#TOOL"))
        return false;
    // Every block starts from the defaults: a block that lacks a key must not take the value of
    // the tool read before it.
    Init();
    number = ReadInt(stream);
    index = number;
    const CNCBlockWordRun run = CNCReadBlockWords(stream, [&](const std::string& key) {
        if (key == "number")
            number = static_cast<int32_t>(ReadUnsigned(stream));
        else if (key == "name")
            name = EnsureUtf8(ReadQuotedText(stream));
        else if (key == "typ")
            typ = ReadInt(stream);
        else if (key == "rotation")
            rotation = ReadInt(stream);
        else if (key == "nz")
            nz = FlutesFromFile(ReadInt(stream));
        else if (key == "D")
            D = ReadDouble(stream);
        else if (key == "d")
            d = ReadDouble(stream);
        else if (key == "L1" || key == "SL")
            L1 = ReadDouble(stream);
        else if (key == "L2" || key == "NL")
            L2 = ReadDouble(stream);
        else if (key == "r")
            r = ReadDouble(stream);
        else if (key == "W")
            W = ReadDouble(stream);
        else if (key == "p")
            p = ReadDouble(stream);
    });
    // A ball cutter's corner radius is its half diameter, whatever the file says.
    if (typ == CNCToolBall)
        r = D * 0.5;
    if (run.endOfStreamFirst)
        return false;
    if (run.keyword == "#MATERIAL") {
        CNCCuttingEntry entry;
        while (ReadCuttingEntry(stream, entry))
            materials.push_back(entry);
    }
    return true;
}
