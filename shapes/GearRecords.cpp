// The records of the gears ("SPUR", "RACK", "RING"): the placement of the form-record frame,
// the tooth count with the class's own size, and the profile. Reading clamps the profile and
// rebuilds the outline.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "shapes/FormRecordFrame.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The spur and ring records put three blanks before "r", the rack record two.
enum class GearRecordKind { Toothed, Rack };

void WriteProfile(std::FILE* file, const GearProfile& p, GearRecordKind kind) {
    WriteFormatted(file, "\n\t      m %8.3f  a %8.3f", p.m, p.a * kDegreesPerRadian);
    if (kind == GearRecordKind::Rack)
        WriteFormatted(file, "\n\t      c %8.3f  f %8.3f  r %8.3f", p.c, p.f, p.r);
    else
        WriteFormatted(file, "\n\t      c %8.3f  f %8.3f   r %8.3f", p.c, p.f, p.r);
    WriteFormatted(file, "\n\t     rf %8.3f rk %8.3f", p.r, p.rk);
    if (kind == GearRecordKind::Rack)
        WriteFormatted(file, "\n\t      x %8.3f  k %8.3f", p.x, p.k);
    else
        WriteFormatted(file, "\n\t      x %8.3f  k %8.3f tol %8.5f", p.x, p.k, p.tol);
    // Three decimals of the module would move the pitch circle of a gear given in diametral
    // pitch (DP 12: m 2.117 instead of 2.11666...): such a gear also writes its pitch.
    if (p.dp)
        WriteFormatted(file, "\n\t     dp %16.10f", 25.4 / p.m);
}

// The profile and placement keys of a gear body; `tol` only where the record has it.
struct GearBodyRead {
    FormPlacementRead at;
    double pitch = 0.0;
    bool pitchRead = false;

    bool ReadKey(std::FILE* file, const std::string& key, GearProfile& p, GearRecordKind kind) {
        if (at.ReadKey(file, key))
            return true;
        if (key == "m")
            p.m = ReadDouble(file);
        else if (key == "a")
            p.a = ReadDouble(file) * kRadiansPerDegree;
        else if (key == "c")
            p.c = ReadDouble(file);
        else if (key == "f")
            p.f = ReadDouble(file);
        else if (key == "r" || key == "rf")
            p.r = ReadDouble(file);
        else if (key == "rk")
            p.rk = ReadDouble(file);
        else if (key == "x")
            p.x = ReadDouble(file);
        else if (key == "k")
            p.k = ReadDouble(file);
        else if (key == "tol" && kind == GearRecordKind::Toothed)
            p.tol = ReadDouble(file);
        else if (key == "dp") {
            pitch = ReadDouble(file);
            pitchRead = true;
        } else
            return false;
        return true;
    }

    // A dp line sets the flag when it is not 0. Its pitch gives the exact module when it agrees
    // with the module written to three decimals; a bare flag ("dp 1") leaves the module alone.
    void Finish(GearProfile& p) const {
        if (!pitchRead)
            return;
        p.dp = pitch != 0.0;
        if (p.dp && std::fabs(25.4 / pitch - p.m) <= 0.0005 + 1e-9)
            p.m = GearModuleOfDiametralPitch(pitch);
    }
};

// The tooth count: signed (the build raises a count below the class's minimum), a count above
// the cap reported to the read.
int32_t ReadToothCount(std::FILE* file) {
    const int32_t count = ReadInt(file);
    FormRecordCheckCount(file, std::max(count, 0));
    return count;
}

} // namespace

void GSpur::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t      z %d ", z);
    WriteProfile(file, profile, GearRecordKind::Toothed);
    WriteFormatted(file, "\n");
}

void GSpur::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GearBodyRead body;
    ReadRecordSection(file, [&](const std::string& key) {
        if (body.ReadKey(file, key, profile, GearRecordKind::Toothed))
            return;
        if (key == "z")
            z = ReadToothCount(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    body.Finish(profile);
    SetPlacementXYA(body.at.cx, body.at.cy, placement.origin.z, body.at.angle, body.at.inverted);
    GearProfileClamp(profile);
    BuildShape();
}

void GRack::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t      z %d t %16.10f", z, t);
    WriteProfile(file, profile, GearRecordKind::Rack);
    WriteFormatted(file, "\n");
}

void GRack::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GearBodyRead body;
    ReadRecordSection(file, [&](const std::string& key) {
        if (body.ReadKey(file, key, profile, GearRecordKind::Rack))
            return;
        if (key == "z")
            z = ReadToothCount(file);
        else if (key == "t")
            t = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    body.Finish(profile);
    SetPlacementXYA(body.at.cx, body.at.cy, placement.origin.z, body.at.angle, body.at.inverted);
    GearProfileClamp(profile);
    BuildShape();
}

void GRing::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t      z %d R %16.10f", z, R);
    WriteProfile(file, profile, GearRecordKind::Toothed);
    WriteFormatted(file, "\n");
}

void GRing::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GearBodyRead body;
    ReadRecordSection(file, [&](const std::string& key) {
        if (body.ReadKey(file, key, profile, GearRecordKind::Toothed))
            return;
        if (key == "z")
            z = ReadToothCount(file);
        else if (key == "R")
            R = std::fabs(ReadDouble(file));
        else if (key == "refpos")
            ReadRefPos(file);
    });
    body.Finish(profile);
    SetPlacementXYA(body.at.cx, body.at.cy, placement.origin.z, body.at.angle, body.at.inverted);
    GearProfileClamp(profile);
    BuildShape();
}
