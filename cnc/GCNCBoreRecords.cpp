// The "CNCBORE" record of the drilling set: its bore values in a fixed layout of several fields a
// line, then the milling set's parameter block and the children. Older documents name the same
// record "CNCTHREAD".
#include <string>

#include "cnc/GCNCBore.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// A line of the layout starts on a new line, indented by a tab; its fields stand two blanks apart.
constexpr const char* kLineStart = "\n\t";
constexpr const char* kGap = "  ";

// A switch of the hole, written as 0 or 1.
constexpr GCNCFieldSpec Switch(std::string_view key, int keyWidth, const char* before) {
    return GCNCFlag(key, keyWidth).Between(before, "");
}

// A length (or, with its unit, an angle) in nine columns with three decimals.
constexpr GCNCFieldSpec Value(std::string_view key, int keyWidth, const char* before, const char* after = "",
                              std::string_view unit = "mm") {
    return GCNCReal(key, keyWidth, unit, "%9.3f").Between(before, after);
}

template <auto Member> constexpr GCNCRecordField<GCNCBore> HoleField(GCNCFieldSpec spec) {
    return GCNCField<GCNCBore, &GCNCBore::bore, Member>(spec);
}

constexpr GCNCRecordField<GCNCBore> kBoreFields[] = {
    HoleField<&CNCBoreParams::sink>(Switch("sink", 5, kLineStart)),
    HoleField<&CNCBoreParams::drill>(Switch("drill", 0, kGap)),
    HoleField<&CNCBoreParams::out>(Switch("out", 0, kGap)),
    HoleField<&CNCBoreParams::left>(Switch("left", 0, kGap)),
    HoleField<&CNCBoreParams::down>(Switch("down", 0, kGap)),
    HoleField<&CNCBoreParams::dn>(Value("dn", 5, kLineStart)),
    HoleField<&CNCBoreParams::dc>(Value("dc", 2, kGap)),
    HoleField<&CNCBoreParams::p>(Value("p", 2, kGap)),
    HoleField<&CNCBoreParams::ds>(Value("ds", 2, kGap)),
    // The parameter block's angle and chip break (the roughing pass's step down) stand here too.
    GCNCField<GCNCBore, &GCNCBore::params, &CNCMachiningParams::angle>(
        Value("ang", 5, kLineStart, "", "deg")),
    GCNCComputedField<GCNCBore>(
        Value("cb", 2, kGap), [](const GCNCBore& set) { return set.params.rough.stepz; },
        [](GCNCBore& set, double value) { set.params.rough.stepz = value; }),
    HoleField<&CNCBoreParams::bs>(Value("bs", 2, kGap)),
    HoleField<&CNCBoreParams::rt>(Value("rt", 2, kGap)),
    HoleField<&CNCBoreParams::t0>(Value("t0", 5, kLineStart)),
    HoleField<&CNCBoreParams::t1>(Value("t1", 2, kGap)),
    HoleField<&CNCBoreParams::t2>(Value("t2", 2, kGap)),
    HoleField<&CNCBoreParams::t3>(Value("t3", 2, kGap)),
    HoleField<&CNCBoreParams::cxy>(Value("cxy", 5, kLineStart)),
    HoleField<&CNCBoreParams::cz>(Value("cz", 2, kGap, "\n")),
    // After an empty line.
    GCNCComputedField<GCNCBore>(
        GCNCFlag("rigid", 0, "%2d").Between(kLineStart, "\n"),
        [](const GCNCBore& set) { return set.HasFlag(GOF_RIGID) ? 1.0 : 0.0; },
        [](GCNCBore& set, double on) { set.SetFlags(GOF_RIGID, on != 0.0); }),
};

} // namespace

std::span<const GCNCRecordField<GCNCBore>> GCNCBore::RecordFields() {
    return kBoreFields;
}

void GCNCBore::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCBORE", version);
    GCNCWriteFields(file, RecordFields(), *this);
    WriteParamBlock(file);
    GList::WriteRecord(file, container, version);
}

void GCNCBore::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // The record's angle and chip break win over the block's, also when the record lacks them.
    params.angle = CNCUndefined;
    params.rough.stepz = CNCUndefined;
    // Every value is read at full precision: a pitch or depth read in single precision would
    // come back off by a few parts in ten million.
    ReadRecordSection(file, [&](const std::string& key) { GCNCReadField(file, RecordFields(), key, *this); });
    const double angle = params.angle;
    const double chipBreak = params.rough.stepz;
    ReadParamBlock(file, container);
    params.angle = angle;
    params.rough.stepz = chipBreak;
    GList::ReadRecord(file, container);
}
