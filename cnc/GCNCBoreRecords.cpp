// The "CNCBORE" record of the drilling set: its bore values in fixed formats, then the milling
// set's parameter block and the children. Older documents name the same record "CNCTHREAD".
#include <cmath>
#include <string>

#include "cnc/GCNCBore.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

void GCNCBore::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCBORE", version);
    const CNCBoreParams& b = bore;
    WriteFormatted(file, "\n\t sink %d  drill %d  out %d  left %d  down %d", b.sink ? 1 : 0, b.drill ? 1 : 0,
                   b.out ? 1 : 0, b.left ? 1 : 0, b.down ? 1 : 0);
    WriteFormatted(file, "\n\t   dn %9.3f  dc %9.3f   p %9.3f  ds %9.3f", b.dn, b.dc, b.p, b.ds);
    WriteFormatted(file, "\n\t  ang %9.3f  cb %9.3f  bs %9.3f  rt %9.3f", params.angle, params.rough.stepz,
                   b.bs, b.rt);
    WriteFormatted(file, "\n\t   t0 %9.3f  t1 %9.3f  t2 %9.3f  t3 %9.3f", b.t0, b.t1, b.t2, b.t3);
    WriteFormatted(file, "\n\t  cxy %9.3f  cz %9.3f\n", b.cxy, b.cz);
    WriteFormatted(file, "\n\trigid %2d\n", HasFlag(GOF_RIGID) ? 1 : 0);
    WriteParamBlock(file);
    GList::WriteRecord(file, container, version);
}

void GCNCBore::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    CNCBoreParams& b = bore;
    double angle = CNCUndefined;
    double chipBreak = CNCUndefined;
    // Every value is read at full precision: a pitch or depth read in single precision would
    // come back off by a few parts in ten million.
    ReadRecordSection(file, [&](const std::string& key) {
        const struct {
            const char* key;
            bool* flag;
        } flags[] = {
            {"sink", &b.sink}, {"drill", &b.drill}, {"out", &b.out}, {"left", &b.left}, {"down", &b.down}};
        for (const auto& entry : flags) {
            if (key == entry.key) {
                *entry.flag = ReadInt(file) != 0;
                return;
            }
        }
        const struct {
            const char* key;
            double* value;
        } values[] = {{"dn", &b.dn},   {"dc", &b.dc}, {"ds", &b.ds},   {"p", &b.p},       {"bs", &b.bs},
                      {"rt", &b.rt},   {"t0", &b.t0}, {"t1", &b.t1},   {"t2", &b.t2},     {"t3", &b.t3},
                      {"cxy", &b.cxy}, {"cz", &b.cz}, {"ang", &angle}, {"cb", &chipBreak}};
        for (const auto& entry : values) {
            if (key == entry.key) {
                *entry.value = ReadDouble(file);
                return;
            }
        }
        if (key == "rigid")
            SetFlags(GOF_RIGID, ReadInt(file) != 0);
    });
    ReadParamBlock(file, container);
    // The record's own values win over the block's, also when the record lacks them.
    params.angle = angle;
    params.rough.stepz = chipBreak;
    GList::ReadRecord(file, container);
}
