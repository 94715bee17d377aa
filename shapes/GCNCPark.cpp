// The park position.
#include "shapes/GCNCPark.h"

#include <array>
#include <vector>

#include "model/GDevice.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "shapes/ShapeTexts.h"

// Puts a model's park position under one fixed id, 4097, so that a lookup of that id tells whether
// one is there. Construction and renumbering claim the id, the placement check looks for its
// holder beforehand, and reading settles the case of a second park position by a flag kept in the
// read context. The fill and the symbol are free functions because the CNC point uses them too.
constinit const AppString gTextParkSecond{13651, "zweite Park-Position: neue Kennung statt 4097",
                                          "second park position: given a new id instead of 4097"};
constinit const AppString gTextParkExists{13652, "Das Modell hat schon eine Park-Position",
                                          "The model already has a park position"};

GCNCPark::GCNCPark(std::string_view name) : GObjectClass(gUndefinedPoint, name) {
    SetIdRaisingCounter(kParkPositionId);
}

GCNCPark::GCNCPark(const GeoVec3& position, std::string_view name) : GObjectClass(position, name) {
    SetIdRaisingCounter(kParkPositionId);
}

GCNCPark::GCNCPark(const GCNCPark& other) : GObjectClass(other), vector(other.vector) {
    SetIdRaisingCounter(kParkPositionId);
}

uint64_t GCNCPark::NewId(bool forceName) {
    SetIdRaisingCounter(kParkPositionId);
    if (forceName || Name().empty())
        SetName(MakeDefaultName());
    return GetId();
}

GColour GCNCMarkedPointFill(const GObject& object) {
    const GObject* parent = object.Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && parent->GetFillColour().flag != 0)
        return parent->GetFillColour();
    return GColour{255, 0, 0, 255};
}

GColour GCNCPark::GetFillColour() const {
    return GCNCMarkedPointFill(*this);
}

bool GCNCPark::MatchesFilter(uint64_t filter) const {
    // The low twelve bits count: 0x1000 does not match, 0x1001 does.
    return (filter & 0xFFF) != 0;
}

void GCNCDrawPointSymbol(GDevice& device, const GeoVec3& at, std::span<const GeoVec3> points,
                         std::span<const int> polylineCounts) {
    const double h = 0.5 * device.GetMarkUnit();
    std::vector<GeoVec3> placed;
    // The index runs on across the polylines, so the points are one flat list cut up by the
    // counts: 2, 2, 4 take points 0-1, 2-3 and 4-7. When the points run out, a polyline gets what
    // is left, down to none.
    size_t next = 0;
    for (int count : polylineCounts) {
        placed.clear();
        for (int i = 0; i < count && next < points.size(); ++i, ++next)
            placed.push_back(at + h * points[next]);
        device.DrawPolyline(static_cast<int>(placed.size()), placed.data());
    }
    device.DrawMarker(at);
}

void GCNCPark::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    // A cross and the letters Z and E.
    static constexpr std::array<GeoVec3, 14> kSymbol{
        GeoVec3{-2, 0, 0},    GeoVec3{2, 0, 0},     GeoVec3{0, -2, 0},  GeoVec3{0, 2, 0},
        GeoVec3{1, 4.5, 0},   GeoVec3{3.5, 4.5, 0}, GeoVec3{1, 1, 0},   GeoVec3{3.5, 1, 0},
        GeoVec3{6.5, 4.5, 0}, GeoVec3{4.5, 4.5, 0}, GeoVec3{4.5, 1, 0}, GeoVec3{6.5, 1, 0},
        GeoVec3{4.5, 2.8, 0}, GeoVec3{6.5, 2.8, 0}};
    // The E needs two polylines, four points for its outer strokes and two for the middle bar. The
    // counts must add up to the size of kSymbol: 2 + 2 + 4 + 4 + 2 = 14.
    static constexpr std::array<int, 5> kCounts{2, 2, 4, 4, 2};
    GCNCDrawPointSymbol(device, point, kSymbol, kCounts);
}

void GCNCPark::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteFormatted(file, "\n\t    cx %16.10f  cy %16.10f  cz %16.10f", point.x, point.y, point.z);
    WriteFormatted(file, "\n\t    rx %16.10f  ry %16.10f  rz %16.10f\n", vector.x, vector.y, vector.z);
}

void GCNCPark::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // Starting from the current values lets a coordinate whose key is absent from the record keep
    // what it had.
    GeoVec3 readPoint = point;
    GeoVec3 readVector = vector;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "cx")
            readPoint.x = ReadDouble(file);
        else if (key == "cy")
            readPoint.y = ReadDouble(file);
        else if (key == "cz")
            readPoint.z = ReadDouble(file);
        else if (key == "rx")
            readVector.x = ReadDouble(file);
        else if (key == "ry")
            readVector.y = ReadDouble(file);
        else if (key == "rz")
            readVector.z = ReadDouble(file);
    });
    point = readPoint;
    vector = readVector;
    if (GRecordReadContext* context = GRecordCurrentReadContext()) {
        // The flag is tested before it is set: the first park position of a read finds it false
        // and keeps its id, the next finds it true and takes a fresh one. Without a read context
        // there is no such check.
        if (context->parkPositionRead) {
            SetId(GTakeNextObjectId());
            context->Report(file, gTextParkSecond.Text());
        }
        context->parkPositionRead = true;
    }
}

bool GCNCParkMayPlace(GObject& root, std::string& message) {
    // The lookup goes by id, not by type, so whatever object holds 4097 blocks the placement. The
    // message is left alone when the answer is true.
    if (!root.FindById(kParkPositionId))
        return true;
    message = gTextParkExists.Text();
    return false;
}
