// The tool record: kinds, cutting data per material and the "#TOOL" block of the technology
// file.
#include "cncconfig/CNCTool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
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

// The decimals of the values of a tool's lines: three.
int ThreeDecimals(double) {
    return 3;
}

// The decimals of a feed: three where they hold it exactly, six (a feed is held in mm/s, and a
// feed in mm/min needs them) where they do not. But where the six-decimal form reads back as a
// value that three hold (1.0000001 as "1.000000", 1e-7 as "0.000000"), it is three: the next write
// of the value read back would give three, and the form written first must be the one every later
// write gives.
int FeedDecimals(double value) {
    if (GRecordDecimalsFor(value, 3) == 3)
        return 3;
    const double readBack = StringToDouble(FormatText("%.*f", kGRecordFinerDecimals, value));
    return GRecordDecimalsFor(readBack, 3);
}

// A defined value in its line's "%10.3f" form with the decimals `decimalsOf` gives; a value whose
// digits would make a word longer than the reader takes (from about 1e250 on) is written in the
// shortest exact form instead.
bool WriteValueLine(FILE* stream, std::string_view format, double value, CNCDecimalsOf decimalsOf = ThreeDecimals) {
    if (!CNCIsDefined(value))
        return true;
    const std::string number = FormatText("%%10.%df", decimalsOf(value));
    std::string lineFormat(format);
    lineFormat.replace(lineFormat.find("%10.3f"), 6, CNCNumberWordFormat(number.c_str(), value));
    return WriteFormatted(stream, lineFormat.c_str(), value);
}

bool WriteCuttingData(FILE* stream, const CNCCuttingData& data) {
    bool ok = WriteValueLine(stream, "\t\t\trevs    %10.3f\n", data.revs);
    ok &= WriteValueLine(stream, "\t\t\tfeed_xy %10.3f\n", data.feed_xy, FeedDecimals);
    ok &= WriteValueLine(stream, "\t\t\tfeed_z  %10.3f\n", data.feed_z, FeedDecimals);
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
// of its key, the end of the stream before the first word). Feeds are in the file's unit, which
// is `feedFactor` times the held one: they are held to the range of feeds in that unit, and to
// the form they are written in only where the file's unit is the held one (a feed converted from
// another unit is written in that form as it is).
bool ReadCuttingData(GSettingsReader& reader, CNCCuttingData& data, double feedFactor) {
    data = CNCCuttingData();
    const CNCValueRange feedRange{kCNCFeedRange.low * feedFactor, kCNCFeedRange.high * feedFactor};
    const CNCDecimalsOf feedDecimals = feedFactor == 1.0 ? FeedDecimals : nullptr;
    const CNCBlockWordRun run = CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "revs")
            CNCReadNumber(reader, key, data.revs, kCNCSpeedRange, ThreeDecimals);
        else if (key == "feed_xy")
            CNCReadNumber(reader, key, data.feed_xy, feedRange, feedDecimals);
        else if (key == "feed_z")
            CNCReadNumber(reader, key, data.feed_z, feedRange, feedDecimals);
        else if (key == "step_xy")
            CNCReadNumber(reader, key, data.step_xy, kCNCLengthRange, ThreeDecimals);
        else if (key == "step_z")
            CNCReadNumber(reader, key, data.step_z, kCNCLengthRange, ThreeDecimals);
        else if (key == "direction")
            CNCReadWhole(reader, key, data.direction, -1, 1);
        else if (key == "process1" || key == "coolant" || key == "coolant1")
            reader.ReadWithin(key, data.process1);
        else if (key == "process2" || key == "coolant2")
            reader.ReadWithin(key, data.process2);
    });
    if (run.endOfStreamFirst)
        reader.Fail("the file ends before the cutting data it announces");
    return !reader.Failed();
}

bool ReadCuttingEntry(GSettingsReader& reader, CNCCuttingEntry& entry, double feedFactor) {
    FILE* stream = reader.Stream();
    entry = CNCCuttingEntry();
    if (!ExpectKeyword(stream, "#MATERIAL") || !CNCReadStoredName(reader, "#MATERIAL", entry.name))
        return false;
    if (ExpectKeyword(stream, "#ROUGH") && !ReadCuttingData(reader, entry.rough, feedFactor))
        return false;
    if (ExpectKeyword(stream, "#FINISH") && !ReadCuttingData(reader, entry.finish, feedFactor))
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

bool CNCTool::Read(GSettingsReader& reader, double feedFactor) {
    FILE* stream = reader.Stream();
    if (!ExpectKeyword(stream, "#TOOL"))
        return false;
    // Every block starts from the defaults: a block that lacks a key must not take the value of
    // the tool read before it.
    CNCTool read;
    if (!CNCReadWhole(reader, "#TOOL", read.number, INT32_MIN, INT32_MAX))
        return false;
    read.index = read.number;
    const auto length = [&](const std::string& key, double& field) {
        CNCReadNumber(reader, key, field, kCNCLengthRange, ThreeDecimals);
    };
    const CNCBlockWordRun run = CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "number") {
            CNCReadWhole(reader, key, read.number, 0, INT32_MAX);
        } else if (key == "name") {
            CNCReadStoredName(reader, key, read.name);
        } else if (key == "typ") {
            CNCReadWhole(reader, key, read.typ, 0, kCNCToolTypeCount - 1, CNCToolUnknown);
        } else if (key == "rotation") {
            CNCReadWhole(reader, key, read.rotation, -1, 1);
        } else if (key == "nz") {
            // Files may give the flutes with a sign.
            int32_t flutes = 0;
            if (CNCReadWhole(reader, key, flutes, -kCNCMaxFlutes, kCNCMaxFlutes))
                read.nz = std::abs(flutes);
        } else if (key == "D") {
            length(key, read.D);
        } else if (key == "d") {
            length(key, read.d);
        } else if (key == "L1" || key == "SL") {
            length(key, read.L1);
        } else if (key == "L2" || key == "NL") {
            length(key, read.L2);
        } else if (key == "r") {
            length(key, read.r);
        } else if (key == "W") {
            CNCReadNumber(reader, key, read.W, kCNCToolAngleRange, ThreeDecimals);
        } else if (key == "p") {
            length(key, read.p);
        }
    });
    if (reader.Failed())
        return false;
    // A block cut right after its number is what is left of a file that broke off.
    if (run.endOfStreamFirst) {
        reader.Fail("the file ends inside the block of tool " + std::to_string(read.index));
        return false;
    }
    // A ball cutter's corner radius is its half diameter, whatever the file says (not set while
    // the diameter is not).
    if (read.typ == CNCToolBall)
        read.r = CNCIsDefined(read.D) ? read.D * 0.5 : CNCUndefined;
    if (run.keyword == "#MATERIAL") {
        CNCCuttingEntry entry;
        while (ReadCuttingEntry(reader, entry, feedFactor))
            read.materials.push_back(entry);
        if (reader.Failed())
            return false;
    }
    *this = std::move(read);
    return true;
}
