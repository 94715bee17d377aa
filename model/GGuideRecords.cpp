// The records of the construction guides: "STRAIGHT" and "CENTER" (the two-point body of lines)
// and "CIRCLE" (centre and radius).
#include "model/GGuide.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

#include "kernel/GeoSegFactory.h"

void GStraight::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    // Header first, then body: ReadRecord takes them in the same order, so both methods must
    // change together.
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteTwoPointBody(file, version);
}

void GStraight::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadTwoPointBody(file);
}

void GCenter::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    // The body is the same as that of a straight guide; the class's keyword in the header is what
    // tells the two records apart.
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteTwoPointBody(file, version);
}

void GCenter::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadTwoPointBody(file);
}

void GCircle::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    const GeoVec3 centre = Centre();
    // The older layout is four bare numbers told apart by position, the last one the frozen state.
    // A frozen circle about (5, 3) with radius 2 is written as 5, 3, 2, 1. Neither layout holds
    // the centre's z.
    if (version < kCurrentFileVersion) {
        WriteFormatted(file, "\t%16.10f %16.10f %16.10f %16d\n", centre.x, centre.y, Radius(),
                       IsFrozenGuide() ? 1 : 0);
    } else {
        WriteFormatted(file, "      cx %16.10f cy %16.10f rad %16.10f\n", centre.x, centre.y, Radius());
    }
}

void GCircle::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // In the labelled layout a key that does not occur leaves its value at zero.
    double cx = 0.0, cy = 0.0, radius = 0.0;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        // The values carry no labels, so they must be read in the order written. The trailing
        // integer is read too, though unused, to move the file position past it.
        cx = ReadDouble(file);
        cy = ReadDouble(file);
        radius = ReadDouble(file);
        (void)ReadInt(file); // the frozen state follows from the tree
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "cx")
                cx = ReadDouble(file);
            else if (key == "cy")
                cy = ReadDouble(file);
            else if (key == "rad")
                radius = ReadDouble(file);
        });
    }
    // The circle is rebuilt at z = 0. The box update has to follow, because it reads centre and
    // radius from the new segment.
    AssignSegment(GeoSegMakeCircle(GeoVec3{cx, cy, 0.0}, radius));
    UpdateCachedBox();
}
