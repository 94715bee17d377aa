// The hatch: a closed area filled with one or two families of parallel lines, their scan-line
// generator and the "HATCH" record.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "kernel/GeoBer.h"
#include "model/GArea.h"

// One family of parallel hatch lines. The angle is in radians from the plane's X axis, the
// distance and the offset (across the lines) in model units.
struct HatchFamily {
    uint8_t flags = 1;  // bit 0: the family is generated and drawn
    uint16_t style = 1; // bits 0 to 2: the line type of the family's lines
    float angle = 0.7853982f;
    float distance = 5.0f;
    float offset = 0.0f;

    bool IsOn() const { return (flags & 1) != 0; }
    void SetOn(bool on) { flags = static_cast<uint8_t>(on ? (flags | 1) : (flags & ~1)); }
    int LineType() const { return style & 7; }
    void SetLineType(int lineType) { style = static_cast<uint16_t>((style & ~7) | (lineType & 7)); }
    // The on bit, angle, distance, offset and the three line-type bits.
    void CopyFrom(const HatchFamily& other);
    // On, line type 1, the given values.
    void Set(float newAngle, float newDistance, float newOffset);
    // On, line type 1, pi/4, 5.0, 0.
    void SetDefault();
    // On bits or line types differ, angles by more than 0.001, distances or offsets by more
    // than 0.01.
    bool Differs(const HatchFamily& other) const;
};

// One end of a hatch segment in the hatch's plane.
struct HatchPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Families closer than this draw nothing: their lines would merge into a filled area.
inline constexpr float kHatchMinDistance = 0.1f;
// Scan lines one family may take at most; a spacing so fine against the region that it needs
// more (a drawing plane of huge scale) gives no lines rather than a hang.
inline constexpr double kHatchMaxScanLines = 4.0e6;

// The extent [min, max] of the region across the unit direction: the parameters, along the line
// through the zero point perpendicular to the direction (N = (0, 0, 1) x direction), of the
// points of the loops nearest to two far lines along the direction. min > max for a region
// without loops.
struct HatchExtent {
    double min = 1e8;
    double max = -1e8;
};
HatchExtent HatchRegionExtent(const GeoBer& region, const GeoVec3& direction);

// The segments of one family over the region, two points a segment, in scan order. The lines
// are at u = floor(min / d) d + o + k d across the lines (d = distance / planeScale, o =
// offset / planeScale); of the crossings of a line with the loops, sorted along the line,
// each neighbour pair whose midpoint lies strictly inside the region is a segment. So holes,
// nested loops and lines through corners need no inside/outside alternation. Nothing for a
// family that is off, a distance below kHatchMinDistance, a plane scale that is not positive
// or a spacing that would take more than kHatchMaxScanLines lines. Every crossing is kept
// (no cap per line).
std::vector<HatchPoint> HatchFamilyLines(const GeoBer& region, const HatchFamily& family, double planeScale);

// The distance from the point to the unbounded line through a and b (x and y only), and its
// foot point; the distance to a when a and b coincide.
double HatchSegmentDistance(const HatchPoint& a, const HatchPoint& b, const GeoVec3& point, GeoVec3& foot);

// The area owns the outline loops; the hatch adds the families and caches their lines as float
// pairs until the outline, the families or the plane change. Move, mirror, rotate and scale
// transform the cache instead of generating it again.
class GHatch : public GArea {
public:
    static constexpr uint64_t kFilterBit = 0x4000000;

    explicit GHatch(std::string_view name = {});
    // The loops of the region, default families.
    GHatch(const GeoBer& region, std::string_view name);

    // Does nothing while the cache is valid; else generates both families.
    void UpdateHatchLines();
    // Copies both records; family 1 is switched on; the cache is dropped.
    void SetFamilies(const HatchFamily& first, const HatchFamily& second);
    HatchFamily GetFamily1() const;
    HatchFamily GetFamily2() const;
    const std::vector<HatchPoint>& Lines1() const { return m_points1; }
    const std::vector<HatchPoint>& Lines2() const { return m_points2; }
    bool LinesValid() const { return m_valid; }

    // The loops of the new region; the cache is dropped.
    void SetRegion(const GeoBer& region) override;
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "HATCH": the header, each family that is on, the loop block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    bool MatchesFilter(uint64_t filter) const override { return (filter & kFilterBit) != 0; }
    // The hatch lines only, not the outline.
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override { Draw(device); }
    // The transforms leave a frozen hatch (GObjectIsFrozen) alone.
    void Move(const GeoVec3& vector) override;
    // The area's transform; the lines are generated again at the next draw.
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // Nearest hatch line inside the area, or a corner of the outline within twice the
    // tolerance.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    uint64_t FilterBits() const override { return kFilterBit; }
    uint32_t Roles() const override {
        return GArea::Roles() | static_cast<uint32_t>(GObjectRole::DrawnForExport);
    }

protected:
    GHatch(const GHatch& other);

private:
    void ReadCompactFamily(std::FILE* file, HatchFamily& family);

    HatchFamily m_family1;
    HatchFamily m_family2{0, 1, 0.7853982f, 5.0f, 0.0f}; // off until switched on
    std::vector<HatchPoint> m_points1;
    std::vector<HatchPoint> m_points2;
    bool m_valid = false;
};
