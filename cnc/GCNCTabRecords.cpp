// The records of holding tabs and tab groups in the native model text, and the keywords that
// create them when a model is read.
#include <string>

#include "cnc/GCNCTab.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// The positional line of old files: position, direction, width and height.
constexpr const char* kPositionalMillTab = "\t%16.10f%16.10f%16.10f%16.10f%16.10f%16.10f%8.3f%8.3f\n";

} // namespace

void GCNCTab::WritePlacement(std::FILE* file, int pad) const {
    WriteFormatted(file, "\t%*scx %16.10f cy %16.10f cz %16.10f\n", pad, "", position.x, position.y,
                   position.z);
    WriteFormatted(file, "\t%*svx %16.10f vy %16.10f vz %16.10f\n", pad, "", direction.x, direction.y,
                   direction.z);
}

bool GCNCTab::ReadPlacementKey(std::FILE* file, const std::string& key) {
    double* const fields[] = {&position.x,  &position.y,  &position.z, &direction.x,
                              &direction.y, &direction.z, &width};
    const char* const keys[] = {"cx", "cy", "cz", "vx", "vy", "vz", "width"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        if (key == keys[i]) {
            *fields[i] = ReadDouble(file);
            return true;
        }
    }
    return false;
}

void GCNCMillTab::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCMILLTAB", version);
    if (version < 2) {
        WriteFormatted(file, kPositionalMillTab, position.x, position.y, position.z, direction.x, direction.y,
                       direction.z, width, height);
        return;
    }
    WritePlacement(file, 5);
    WriteFormatted(file, "\t  width %8.3f\n", width);
    WriteFormatted(file, "\t height %8.3f\n", height);
    WriteFormatted(file, "\t triag  %d\n", triag ? 1 : 0);
}

void GCNCMillTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    if (GRecordFileVersion() < 2) {
        double* const fields[] = {&position.x,  &position.y,  &position.z, &direction.x,
                                  &direction.y, &direction.z, &width,      &height};
        for (double* field : fields)
            *field = ReadDouble(file);
        return;
    }
    ReadRecordSection(file, [&](const std::string& key) {
        if (ReadPlacementKey(file, key))
            return;
        if (key == "height")
            height = ReadDouble(file);
        else if (key == "triag")
            triag = ReadBool(file);
    });
}

void GCNCBeamTab::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCBEAMTAB", version);
    WritePlacement(file, 7);
    WriteFormatted(file, "\t    width %8.3f\n", width);
    WriteFormatted(file, "\t overhang %8.3f\n", overhang);
    WriteFormatted(file, "\t   radius %8.3f\n", radius);
}

void GCNCBeamTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) {
        if (ReadPlacementKey(file, key))
            return;
        if (key == "overhang")
            overhang = ReadDouble(file);
        else if (key == "radius")
            radius = ReadDouble(file);
    });
}

void GCNCDragTab::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCDRAGTAB", version);
    WritePlacement(file, 5);
    WriteFormatted(file, "\t  width %8.3f\n", width);
    WriteFormatted(file, "\t height %8.3f\n", height);
}

void GCNCDragTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) {
        if (!ReadPlacementKey(file, key) && key == "height")
            height = ReadDouble(file);
    });
}

void GCNCMillMTab::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCMMILLTAB", version);
    WriteFormatted(file, "\t  width %8.3f\n", width);
    WriteFormatted(file, "\t height %8.3f\n", height);
    WriteFormatted(file, "\t triag  %d\n", triag ? 1 : 0);
    GList::WriteRecord(file, container, version);
}

void GCNCMillMTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "width")
            width = ReadDouble(file);
        else if (key == "height")
            height = ReadDouble(file);
        else if (key == "triag")
            triag = ReadBool(file);
    });
    GList::ReadRecord(file, container);
}

void GCNCBeamMTab::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCMBEAMTAB", version);
    WriteFormatted(file, "\t    width %8.3f\n", width);
    WriteFormatted(file, "\t overhang %8.3f\n", overhang);
    WriteFormatted(file, "\t   radius %8.3f\n", radius);
    GList::WriteRecord(file, container, version);
}

void GCNCBeamMTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "width")
            width = ReadDouble(file);
        else if (key == "overhang")
            overhang = ReadDouble(file);
        else if (key == "radius")
            radius = ReadDouble(file);
    });
    GList::ReadRecord(file, container);
}

std::unique_ptr<GObject> GCNCTabCreateForKeyword(std::string_view keyword) {
    if (keyword == "#CNCTAB" || keyword == "#CNCMILLTAB" || keyword == "#CNCFIX")
        return std::make_unique<GCNCMillTab>();
    if (keyword == "#CNCBEAMTAB")
        return std::make_unique<GCNCBeamTab>();
    // Its record carries its place: the one it is made at is overwritten.
    if (keyword == "#CNCDRAGTAB")
        return std::make_unique<GCNCDragTab>(GeoVec3{0, 0, 0}, gUnitX, std::string_view{});
    if (keyword == "#CNCMMILLTAB" || keyword == "#CNCMILLMTAB" || keyword == "#CNCMTAB")
        return std::make_unique<GCNCMillMTab>();
    if (keyword == "#CNCMBEAMTAB" || keyword == "#CNCBEAMMTAB")
        return std::make_unique<GCNCBeamMTab>();
    return nullptr;
}

std::unique_ptr<GObject> GCNCTabReadForKeyword(std::string_view keyword, std::FILE* file,
                                               GModelContainer* container) {
    std::unique_ptr<GObject> object = GCNCTabCreateForKeyword(keyword);
    if (object)
        object->ReadRecord(file, container);
    return object;
}
