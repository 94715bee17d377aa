// The record "SPROCKET": the placement lines of the form-record frame and the six parameters,
// from which reading rebuilds the outline.
#include <algorithm>
#include <string>

#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "shapes/FormRecordFrame.h"
#include "shapes/GSprocket.h"

void GSprocket::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t      z %d p %8.3f", z, p);
    WriteFormatted(file, "\n\t      rr %8.3f sc %8.3f ha %8.3f rk %8.3f", rr, sc, ha, rk);
    WriteFormatted(file, "\n");
}

void GSprocket::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "z")
            z = ReadInt(file);
        else if (key == "p")
            p = ReadDouble(file);
        else if (key == "rr")
            rr = ReadDouble(file);
        else if (key == "sc")
            sc = ReadDouble(file);
        else if (key == "ha")
            ha = ReadDouble(file);
        else if (key == "rk")
            rk = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    // A count below the minimum (negative ones too) is raised by the build; only one above the
    // cap leaves the sprocket without an outline.
    FormRecordCheckCount(file, std::max(z, 0));
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}
