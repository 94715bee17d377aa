// The park position: a marked point where the machine is to be parked, with a second vector.
// It holds the fixed id 4097; a model has at most one.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/GObjectClass.h"
#include "model/GPoint.h"

inline constexpr uint64_t kParkPositionId = 4097;

inline constexpr AppString kCNCParkTypeName{13653, "Park-Position", "park position"};
inline constexpr GObjectKind kCNCParkKind{"#CNCPARK", &kCNCParkTypeName};

class GCNCPark : public GObjectClass<GCNCPark, GPoint, kCNCParkKind> {
public:
    // At the undefined point, a zero vector.
    explicit GCNCPark(std::string_view name);
    // At the point, a zero vector.
    GCNCPark(const GeoVec3& position, std::string_view name);

    const GeoVec3& Vector() const { return vector; }
    void SetVector(const GeoVec3& v) {
        vector = v;
        MarkChanged();
    }

    // The id stays 4097; an unnamed (or forced) park takes its default name.
    uint64_t NewId(bool forceName) override;
    // The parent's fill when it has one (unless a plane), else red.
    GColour GetFillColour() const override;
    // Any of the point categories 0xFFF in the low word.
    bool MatchesFilter(uint64_t filter) const override;
    // A cross with the letters Z and E beside it, then a marker.
    void Draw(GDevice& device) override;
    // "CNCPARK": the point and the vector.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // A second park position read by the same read keeps a fresh id instead of 4097 and is
    // reported: the first one keeps the id, and links to it.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::ParkPosition); }

protected:
    GCNCPark(const GCNCPark& other);
    friend GObjectClass;

private:
    GeoVec3 vector = gZeroVector;
};

// Whether a park position may be placed in the model below the root: not while an object holds
// the id 4097. When not, the message says why.
bool GCNCParkMayPlace(GObject& root, std::string& message);

// The fill of the park position and the CNC point: the parent's fill when it has one (unless
// the parent is a plane), else red.
GColour GCNCMarkedPointFill(const GObject& object);

// The symbol of the park position and the CNC point: polylines of points in units of half a
// mark unit about the object's point, then a marker there.
void GCNCDrawPointSymbol(GDevice& device, const GeoVec3& at, std::span<const GeoVec3> points,
                         std::span<const int> polylineCounts);
