// The records of the milling lead, the beam lead and the start point in the native model text.
// Only the parameters are stored; a lead read is marked modified, and its points and pieces are
// rebuilt at the next regeneration.
#include <string>

#include "cnc/GCNCLead.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

void GCNCLead::WritePosition(std::FILE* file, int pad) const {
    WriteFormatted(file, "\n\t%*scx %16.10f cy %16.10f cz %16.10f", pad, "", position.x, position.y,
                   position.z);
}

bool GCNCLead::ReadPositionKey(std::FILE* file, const std::string& key) {
    double* const fields[] = {&position.x, &position.y, &position.z};
    const char* const keys[] = {"cx", "cy", "cz"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        if (key == keys[i]) {
            *fields[i] = ReadDouble(file);
            return true;
        }
    }
    return false;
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
    WritePosition(file, 5);
    WriteFormatted(file, "\n\t entlen %9.3f", lenIn);
    WriteFormatted(file, "\n\t entoff %9.3f", offIn);
    WriteFormatted(file, "\n\t len_in %9.3f", lenIn);
    WriteFormatted(file, "\n\t off_in %9.3f", offIn);
    if (ramp)
        WriteFormatted(file, "\n\t   ramp %1d", 1);
    if (exitOn)
        WriteFormatted(file, "\n\t   exit %1d", 1);
    // The overlap is cut with the exit off too, and the lead-out values are kept for when the
    // exit is switched on again: both are written whatever the exit, so that saving and loading
    // a lead loses none of them. Readers that expect them only with the exit read them alike.
    if (overlap != 0.0)
        WriteFormatted(file, "\n\toverlap %9.3f", overlap);
    WriteFormatted(file, "\n\t  exlen %9.3f", lenOut);
    WriteFormatted(file, "\n\t  exoff %9.3f", offOut);
    WriteFormatted(file, "\n\tlen_out %9.3f", lenOut);
    WriteFormatted(file, "\n\toff_out %9.3f\n", offOut);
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
    ReadRecordSection(file, [&](const std::string& key) {
        if (ReadPositionKey(file, key))
            return;
        if (key == "entlen" || key == "len_in")
            lenIn = ReadDouble(file);
        else if (key == "entoff" || key == "off_in")
            offIn = ReadDouble(file);
        else if (key == "ramp")
            ramp = ReadBool(file);
        else if (key == "exit")
            exitOn = ReadBool(file);
        else if (key == "overlap")
            overlap = ReadDouble(file);
        else if (key == "exlen" || key == "len_out")
            lenOut = ReadDouble(file);
        else if (key == "exoff" || key == "off_out")
            offOut = ReadDouble(file);
    });
    SetState(GSF_MODIFIED, true);
}

// ---- Beam lead -------------------------------------------------------------------------------

void GCNCBeamLead::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCBEAMLEAD", version);
    WritePosition(file, 9);
    WriteFormatted(file, "\n\t  ang_in %9.5f", angIn);
    WriteFormatted(file, "\n\t  len_in %9.3f", lenIn);
    WriteFormatted(file, "\n\t  rad_in %9.3f", radIn);
    WriteFormatted(file, "\n\t overlap %9.3f", overlap);
    WriteFormatted(file, "\n\tsymmetry %1d", symmetry ? 1 : 0);
    if (!symmetry) {
        WriteFormatted(file, "\n\t ang_out %9.5f", angOut);
        WriteFormatted(file, "\n\t len_out %9.3f", lenOut);
        WriteFormatted(file, "\n\t rad_out %9.3f", radOut);
    }
    WriteFormatted(file, "\n");
}

void GCNCBeamLead::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) {
        if (ReadPositionKey(file, key))
            return;
        double* const fields[] = {&angIn, &lenIn, &radIn, &overlap, &angOut, &lenOut, &radOut};
        const char* const keys[] = {"ang_in", "len_in", "rad_in", "overlap", "ang_out", "len_out", "rad_out"};
        for (size_t i = 0; i < std::size(keys); ++i) {
            if (key == keys[i]) {
                *fields[i] = ReadDouble(file);
                return;
            }
        }
        if (key == "same" || key == "symmetry")
            symmetry = ReadBool(file);
    });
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
    WritePosition(file, 5);
    WriteFormatted(file, "\n");
}

void GCNCBegin::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    SetName({});
    SetDefaultName();
    ReadRecordSection(file, [&](const std::string& key) { ReadPositionKey(file, key); });
    SetState(GSF_MODIFIED, true);
}
