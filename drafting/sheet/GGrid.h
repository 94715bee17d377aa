// The grid: dots, small crosses or lines inside a closed outline, whose spacing grows with the
// zoom so that it never becomes denser than a minimum spacing on the device; the "GRID" record.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/GBox2.h"
#include "model/GColour.h"
#include "model/GPolyline.h"

enum class GridMode : int32_t {
    Dots = 0,
    Crosses = 1, // every value other than 0 and 2 draws crosses
    Lines = 2,
};

// The outline is the polyline; the grid is drawn inside it, in the outline's coordinates,
// mapped through the frame the caller gives.
class GGrid : public GPolyline {
public:
    // Points a record may hold: the outline is never built from more.
    static constexpr int32_t kMaxPoints = 32768;
    // Lines per direction and dots in all that one drawing may take; a spacing finer than that
    // against the outline (a device scale too small to adapt the step) draws nothing.
    static constexpr double kMaxLinesPerDirection = 100000.0;
    static constexpr double kMaxDots = 4.0e6;

    explicit GGrid(std::string_view name = {});
    // The outline through the points (closed when the first equals the last).
    GGrid(std::span<const GeoVec3> outline, std::string_view name);

    // The spacing DrawAdaptive draws with on a device of the given scale: the step, multiplied
    // by m1 and then m2 in turn while the spacing on the device stays below the minimum spacing
    // (only for a scale above 0.01 and m1 above 1). 0 when nothing is drawn (a step below 0.01
    // or not finite).
    double AdaptedSpacing(double deviceScale) const;
    // Dots, crosses or lines of the adapted spacing inside the outline, mapped through the frame.
    void DrawAdaptive(GDevice& device, const GeoAxes& frame);
    void DrawDots(GDevice& device, const GeoAxes& frame, double spacing);
    void DrawLines(GDevice& device, const GeoAxes& frame, double spacing);
    // The pieces of the line from p to q inside the outline (crossings sorted along the line,
    // each neighbour pair whose midpoint is inside), mapped through the frame.
    void DrawClippedLine(GDevice& device, const GeoAxes& frame, const GeoVec3& p, const GeoVec3& q);

    double step = 1.0;
    uint32_t m1 = 5;
    uint32_t m2 = 2;
    uint32_t minimumSpacing = 5; // device units
    GColour col1;
    GColour col2;
    GColour col3;
    int32_t mode = static_cast<int32_t>(GridMode::Lines);

    const GBox2& Box() const { return m_box; }
    // The outline and the box of its points.
    void SetOutline(std::span<const GeoVec3> points);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "GRID": rigid, step and factors, colours, the outline points. The mode, colour 3 and the
    // minimum spacing each have a key of their own, written only when not the default.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;

protected:
    GGrid(const GGrid& other) = default;

private:
    // DrawClippedLine with the outline's region taken once for all lines of a drawing.
    void DrawClippedLineIn(GDevice& device, const GeoAxes& frame, const GeoBer& region, const GeoVec3& p,
                           const GeoVec3& q);

    GBox2 m_box;
};
