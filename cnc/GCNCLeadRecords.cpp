// The records of the milling lead, the beam lead and the start point in the native model text,
// written and read from their field lists. Only the parameters are stored; a lead read is marked modified,
// and its points and pieces are rebuilt at the next regeneration.
#include <array>
#include <span>
#include <string>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCRecordFields.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// Each line of a lead's record starts on a new line after a tab; the last one is ended after the
// list.
constexpr const char* kLineStart = "\n\t";

// The position's line, its first key right-aligned in `keyWidth` columns.
template <class Lead> constexpr std::array<GCNCRecordField<Lead>, 3> PositionFields(int keyWidth) {
    return GCNCPointFields<Lead, &GCNCLead::position>({"cx", "cy", "cz"}, keyWidth, kLineStart, "");
}

constexpr GCNCFieldSpec Length(std::string_view key, int keyWidth) {
    return GCNCReal(key, keyWidth, "mm", "%9.3f").Between(kLineStart, "");
}

constexpr GCNCFieldSpec Angle(std::string_view key, int keyWidth) {
    return GCNCReal(key, keyWidth, "rad", "%9.5f").Between(kLineStart, "");
}

constexpr GCNCFieldSpec Switch(std::string_view key, int keyWidth) {
    return GCNCFlag(key, keyWidth, "%1d").Between(kLineStart, "");
}

using Mill = GCNCMillLead;

// The lengths stand under an older and a newer key each, both written. Ramp, exit and overlap
// are written only when on or not 0. The overlap is cut with the exit off too, and the lead-out
// values are kept for when the exit is switched on again: both are written whatever the exit, so
// that saving and loading a lead loses none of them. Readers that expect them only with the exit
// read them alike.
constexpr auto kMillLeadFields = GCNCJoinFields(
    PositionFields<Mill>(7),
    std::array{
        GCNCField<Mill, &Mill::lenIn>(Length("entlen", 7)),
        GCNCField<Mill, &Mill::offIn>(Length("entoff", 7)),
        GCNCField<Mill, &Mill::lenIn>(Length("len_in", 7)),
        GCNCField<Mill, &Mill::offIn>(Length("off_in", 7)),
        GCNCField<Mill, &Mill::ramp>(Switch("ramp", 7).WrittenWhen(GCNCFieldWhen::NotZero)),
        GCNCField<Mill, &Mill::exitOn>(Switch("exit", 7).WrittenWhen(GCNCFieldWhen::NotZero)),
        GCNCField<Mill, &Mill::overlap>(Length("overlap", 7).WrittenWhen(GCNCFieldWhen::NotZero)),
        GCNCField<Mill, &Mill::lenOut>(Length("exlen", 7)),
        GCNCField<Mill, &Mill::offOut>(Length("exoff", 7)),
        GCNCField<Mill, &Mill::lenOut>(Length("len_out", 7)),
        GCNCField<Mill, &Mill::offOut>(Length("off_out", 7)),
    });

using Beam = GCNCBeamLead;

bool HasOwnLeadOut(const Beam& lead) {
    return !lead.symmetry;
}

// A symmetric lead writes no lead-out: it repeats the lead-in.
constexpr auto kBeamLeadFields =
    GCNCJoinFields(PositionFields<Beam>(11),
                   std::array{
                       GCNCField<Beam, &Beam::angIn>(Angle("ang_in", 8)),
                       GCNCField<Beam, &Beam::lenIn>(Length("len_in", 8)),
                       GCNCField<Beam, &Beam::radIn>(Length("rad_in", 8)),
                       GCNCField<Beam, &Beam::overlap>(Length("overlap", 8)),
                       GCNCField<Beam, &Beam::symmetry>(Switch("symmetry", 8).ReadAlso("same")),
                       GCNCWrittenFor(GCNCField<Beam, &Beam::angOut>(Angle("ang_out", 8)), HasOwnLeadOut),
                       GCNCWrittenFor(GCNCField<Beam, &Beam::lenOut>(Length("len_out", 8)), HasOwnLeadOut),
                       GCNCWrittenFor(GCNCField<Beam, &Beam::radOut>(Length("rad_out", 8)), HasOwnLeadOut),
                   });

constexpr auto kBeginFields = PositionFields<GCNCBegin>(7);

// The lines of the fields and the line end of the last.
template <class Lead>
void WriteLeadFields(std::FILE* file, std::span<const GCNCRecordField<Lead>> fields, const Lead& lead) {
    GCNCWriteFields(file, fields, lead);
    WriteFormatted(file, "\n");
}

} // namespace

std::span<const GCNCRecordField<GCNCMillLead>> GCNCMillLead::RecordFields() {
    return kMillLeadFields;
}

std::span<const GCNCRecordField<GCNCBeamLead>> GCNCBeamLead::RecordFields() {
    return kBeamLeadFields;
}

std::span<const GCNCRecordField<GCNCBegin>> GCNCBegin::RecordFields() {
    return kBeginFields;
}

// ---- Milling lead ----------------------------------------------------------------------------

void GCNCMillLead::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCMILLLEAD", version);
    if (version < 2) {
        // The fixed fields that old readers expect: position; lead-in, ramp, exit; lead-out.
        WriteFormatted(file, "\n\t%16.10f %16.10f %16.10f", position.x, position.y, position.z);
        WriteFormatted(file, "\n\t%9.3f %9.3f %d %d", lenIn, offIn, ramp ? 1 : 0, exitOn ? 1 : 0);
        WriteFormatted(file, "\n\t%9.3f %9.3f %9.3f\n", overlap, lenOut, offOut);
        return;
    }
    WriteLeadFields(file, RecordFields(), *this);
}

void GCNCMillLead::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    if (GRecordFileVersion() < 2) {
        position.x = ReadDouble(file);
        position.y = ReadDouble(file);
        position.z = ReadDouble(file);
        lenIn = ReadDouble(file);
        offIn = ReadDouble(file);
        ramp = ReadBool(file);
        exitOn = ReadBool(file);
        overlap = ReadDouble(file);
        lenOut = ReadDouble(file);
        offOut = ReadDouble(file);
        SetState(GSF_MODIFIED, true);
        return;
    }
    // The values of the lines a writer leaves out.
    exitOn = false;
    overlap = 0.0;
    ReadRecordSection(file, [&](const std::string& key) { GCNCReadField(file, RecordFields(), key, *this); });
    SetState(GSF_MODIFIED, true);
}

// ---- Beam lead -------------------------------------------------------------------------------

void GCNCBeamLead::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCBEAMLEAD", version);
    WriteLeadFields(file, RecordFields(), *this);
}

void GCNCBeamLead::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) { GCNCReadField(file, RecordFields(), key, *this); });
    if (symmetry) {
        angOut = angIn;
        lenOut = lenIn;
        radOut = radIn;
    }
    SetState(GSF_MODIFIED, true);
}

// ---- Start point -----------------------------------------------------------------------------

void GCNCBegin::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCBEGIN", version);
    WriteLeadFields(file, RecordFields(), *this);
}

void GCNCBegin::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    SetName({});
    SetDefaultName();
    ReadRecordSection(file, [&](const std::string& key) { GCNCReadField(file, RecordFields(), key, *this); });
    SetState(GSF_MODIFIED, true);
}
