// The CNC point.
#include "shapes/GCNCPoint.h"

#include <array>

#include "model/GDevice.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "shapes/GCNCPark.h"

// Stores a marked point with a code text and two flags, and takes its fill colour and symbol
// drawing from the functions it shares with the park position. Unlike that one it claims no fixed
// id. Writing and reading must agree on the keys; the reader fills local copies and assigns them
// to the members once the section is done.
GCNCPoint::GCNCPoint(std::string_view name) : GObjectClass(gUndefinedPoint, name) {}

GCNCPoint::GCNCPoint(const GeoVec3& position, std::string_view name) : GObjectClass(position, name) {}

GColour GCNCPoint::GetFillColour() const {
    return GCNCMarkedPointFill(*this);
}

void GCNCPoint::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    // A cross and the letters N and C.
    static constexpr std::array<GeoVec3, 16> kSymbol{
        GeoVec3{-2, 0, 0},  GeoVec3{2, 0, 0},   GeoVec3{0, -2, 0},    GeoVec3{0, 2, 0},
        GeoVec3{1, 1, 0},   GeoVec3{1, 4.5, 0}, GeoVec3{3.5, 1, 0},   GeoVec3{3.5, 4.5, 0},
        GeoVec3{6.5, 4, 0}, GeoVec3{6, 4.5, 0}, GeoVec3{4.5, 4.5, 0}, GeoVec3{4, 4, 0},
        GeoVec3{4, 1.5, 0}, GeoVec3{4.5, 1, 0}, GeoVec3{6, 1, 0},     GeoVec3{6.5, 1.5, 0}};
    // The N takes four points and the C eight, its corners cut by 0.5 units: 2 + 2 + 4 + 8 = 16,
    // the size of kSymbol.
    static constexpr std::array<int, 4> kCounts{2, 2, 4, 8};
    GCNCDrawPointSymbol(device, point, kSymbol, kCounts);
}

void GCNCPoint::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteFormatted(file, "\n\t     cx %16.10f  cy %16.10f  cz %16.10f", point.x, point.y, point.z);
    WriteFormatted(file, "\n\t    use %d\n\tcomment %d", use ? 1 : 0, comment ? 1 : 0);
    WriteFormatted(file, "\n\tcode ");
    // The code is free text, so it is written quoted, the counterpart of ReadQuotedText in
    // ReadRecord.
    WriteQuotedText(file, code);
    WriteFormatted(file, "\n");
}

void GCNCPoint::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // A key missing from the record leaves its member unchanged, because the copies start at the
    // present values.
    GeoVec3 readPoint = point;
    bool readUse = use;
    bool readComment = comment;
    std::string readCode = code;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "cx")
            readPoint.x = ReadDouble(file);
        else if (key == "cy")
            readPoint.y = ReadDouble(file);
        else if (key == "cz")
            readPoint.z = ReadDouble(file);
        else if (key == "use")
            readUse = ReadBool(file);
        else if (key == "comment")
            readComment = ReadBool(file);
        else if (key == "code")
            readCode = ReadQuotedText(file);
    });
    point = readPoint;
    use = readUse;
    comment = readComment;
    code = std::move(readCode);
}
