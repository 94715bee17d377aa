// The grid: adaptive spacing, drawing inside the outline and the "GRID" record.
#include "drafting/sheet/GGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

namespace {

// Fills the outline of a polyline with grid lines, dots or crosses whose spacing widens as the
// device scale shrinks. DrawAdaptive picks the spacing and hands it to DrawLines or DrawDots,
// which step through m_box and keep only what lies inside the outline. m_box is a separate extent
// of the outline, so whatever rebuilds the polyline must renew it too, as SetOutline and
// ReadRecord do. Positions are computed in the grid's own plane and mapped through the given frame
// only when drawn.
constexpr GNameCounter gGridNameCounter{1};

// WriteRecord leaves this value out, and ReadRecord leaves the member alone when the key is
// absent, so changing it changes how records without "minsp" are understood.
constexpr uint32_t kDefaultMinimumSpacing = 5;

GeoVec3 Mapped(const GeoAxes& frame, double x, double y) {
    return frame.origin + frame.xAxis * x + frame.yAxis * y;
}

// x is a multiple of the spacing within a hundredth of the tolerance.
bool IsMultiple(double x, double spacing) {
    // std::fmod keeps the sign of x, so std::fabs is needed for lines at negative coordinates. A
    // spacing of 0, used for a level that is switched off, matches nothing.
    return spacing > 0.0 && std::fabs(std::fmod(x, spacing)) < 0.01 * gTolerance;
}

// Lines from floor(low / d) d up to below high.
double LineCount(double low, double high, double spacing) {
    // From -12 to 23 at spacing 5 the start is -15 and ceil(38 / 5) = 8 lines run from -15 to 20.
    // The result stays a double so that callers can check it against their limits before casting
    // to int.
    return std::ceil((high - std::floor(low / spacing) * spacing) / spacing);
}

} // namespace

GGrid::GGrid(std::string_view name) {
    SetName(name);
}

GGrid::GGrid(std::span<const GeoVec3> outline, std::string_view name) : GPolyline(outline, name) {
    m_box = GBox2FromPoints(outline);
}

std::unique_ptr<GObject> GGrid::Clone() const {
    return std::unique_ptr<GObject>(new GGrid(*this));
}

std::string GGrid::MakeDefaultName() {
    return BuildDefaultName(gTextNameGrid, gGridNameCounter);
}

void GGrid::SetDefaultName() {
    AssignDefaultName(gTextNameGrid, gGridNameCounter);
}

const GPen& GGrid::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Grid);
}

void GGrid::SetOutline(std::span<const GeoVec3> points) {
    // Rebuild and the box belong together: with an old box the drawing would step through the
    // wrong range.
    Rebuild(points);
    m_box = GBox2FromPoints(points);
}

// Widens the step until neighbouring lines are at least minimumSpacing apart on the device,
// multiplying by m1 and m2 in turn. With step 10, m1 5, m2 2, minimum 5 and scale 0.06, the
// distance grows from 0.6 to 3 to 6, so the spacing is 100.
double GGrid::AdaptedSpacing(double deviceScale) const {
    double spacing = step;
    // 0 tells DrawAdaptive to draw nothing. The negated test also catches NaN.
    if (!(spacing >= 0.01) || !std::isfinite(spacing))
        return 0.0;
    // Each round multiplies the spacing by at least m1 > 1, so the loop ends.
    if (deviceScale > 0.01 && std::isfinite(deviceScale) && m1 > 1) {
        while (minimumSpacing > spacing * deviceScale) {
            spacing *= m1;
            if (minimumSpacing > spacing * deviceScale && m2 > 1)
                spacing *= m2;
        }
    }
    return spacing;
}

void GGrid::DrawAdaptive(GDevice& device, const GeoAxes& frame) {
    const double spacing = AdaptedSpacing(device.GetScale());
    if (spacing <= 0.0 || m_box.IsEmpty())
        return;
    // Every mode other than Lines goes to DrawDots, which draws crosses for anything but Dots.
    if (mode == static_cast<int32_t>(GridMode::Lines))
        DrawLines(device, frame, spacing);
    else
        DrawDots(device, frame, spacing);
}

void GGrid::DrawDots(GDevice& device, const GeoAxes& frame, double spacing) {
    const double columns = LineCount(m_box.xmin, m_box.xmax, spacing);
    const double rows = LineCount(m_box.ymin, m_box.ymax, spacing);
    // Too many dots means none are drawn, not a part of them. The test comes before the casts to
    // int below, which a huge count would overflow.
    if (!(columns * rows <= kMaxDots))
        return;
    device.SetLineType(1);
    device.SetLineWidth(1);
    device.SetColour(col3);
    // A copy: the polyline's region lives in a shared slot that the next call replaces.
    const GeoBer outline = GetRegion();
    // Starting on a multiple of the spacing ties the grid to the origin and not to the outline, so
    // points stay in place when the outline changes.
    const double x0 = std::floor(m_box.xmin / spacing) * spacing;
    const double y0 = std::floor(m_box.ymin / spacing) * spacing;
    for (int i = 0; i < static_cast<int>(columns); ++i) {
        const double x = x0 + i * spacing;
        for (int j = 0; j < static_cast<int>(rows); ++j) {
            const double y = y0 + j * spacing;
            // The box is only the outline's extent, so points in its corners or in notches are
            // dropped here, before mapping.
            if (!outline.ContainsPoint(GeoVec3{x, y, 0.0}))
                continue;
            if (mode == static_cast<int32_t>(GridMode::Dots))
                device.DrawPixel(Mapped(frame, x, y));
            else
                device.DrawCross(Mapped(frame, x, y), 1);
        }
    }
}

void GGrid::DrawLines(GDevice& device, const GeoAxes& frame, double spacing) {
    const double columns = LineCount(m_box.xmin, m_box.xmax, spacing);
    const double rows = LineCount(m_box.ymin, m_box.ymax, spacing);
    if (!(columns <= kMaxLinesPerDirection && rows <= kMaxLinesPerDirection))
        return;
    device.SetLineType(1);
    device.SetLineWidth(1);
    // Both levels are multiples of the base step, not of the adapted spacing, so a line keeps its
    // colour as the spacing widens. With step 10, m1 5 and m2 2 they fall on every 50 and every
    // 100.
    const double major = m1 > 1 ? m1 * step : 0.0;
    const double main = m2 > 1 ? m1 * m2 * step : 0.0;
    const auto colourAt = [&](double v) {
        // The coarser level is tested first because its lines are multiples of the finer one too:
        // 100 would otherwise get col2.
        if (m2 > 1 && IsMultiple(v, main))
            return col3;
        if (m1 > 1 && IsMultiple(v, major))
            return col2;
        return col1;
    };
    // Fetched once and passed along, so the region is not requested again for every line.
    const GeoBer region = GetRegion();
    const double x0 = std::floor(m_box.xmin / spacing) * spacing;
    const double y0 = std::floor(m_box.ymin / spacing) * spacing;
    for (int i = 0; i < static_cast<int>(columns); ++i) {
        const double x = x0 + i * spacing;
        device.SetColour(colourAt(x));
        DrawClippedLineIn(device, frame, region, GeoVec3{x, y0, 0.0}, GeoVec3{x, m_box.ymax, 0.0});
    }
    for (int j = 0; j < static_cast<int>(rows); ++j) {
        const double y = y0 + j * spacing;
        device.SetColour(colourAt(y));
        DrawClippedLineIn(device, frame, region, GeoVec3{x0, y, 0.0}, GeoVec3{m_box.xmax, y, 0.0});
    }
}

void GGrid::DrawClippedLine(GDevice& device, const GeoAxes& frame, const GeoVec3& p, const GeoVec3& q) {
    DrawClippedLineIn(device, frame, GetRegion(), p, q);
}

void GGrid::DrawClippedLineIn(GDevice& device, const GeoAxes& frame, const GeoBer& region, const GeoVec3& p,
                              const GeoVec3& q) {
    const GeoSeg line = GeoSegMakeLine(p, q);
    const std::vector<GeoSeg::Crossing> crossings = line.IntersectionList(GetContour());
    // Consecutive crossings bound pieces that lie wholly inside or outside, so the midpoint
    // decides for each piece. In a U-shaped outline crossed at 0, 10, 20 and 30, the midpoints 5
    // and 25 are inside and 15 is not. Fewer than two crossings draw nothing.
    for (size_t k = 1; k < crossings.size(); ++k) {
        const GeoVec3& a = crossings[k - 1].point;
        const GeoVec3& b = crossings[k].point;
        if (region.PointSide((a + b) * 0.5) > 0)
            device.DrawLine(Mapped(frame, a.x, a.y), Mapped(frame, b.x, b.y));
    }
}

// ---- Record --------------------------------------------------------------------------------

void GGrid::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "GRID", version);
    WriteFormatted(file, "\n\trigid %1d", HasFlag(GOF_RIGID) ? 1 : 0);
    WriteFormatted(file, "\n\tgrid  %8.3f m1 %u m2 %u", step, m1, m2);
    WriteFormatted(file, "\n\tcol1  %08X", col1.Value());
    WriteFormatted(file, "\n\tcol2  %08X", col2.Value());
    // Values left out here and below are not reset by the reader, which keeps what the object
    // already has.
    if (col3.Value() != 0)
        WriteFormatted(file, "\n\tcol3  %08X", col3.Value());
    if (mode != static_cast<int32_t>(GridMode::Lines))
        WriteFormatted(file, "\n\tmode  %d", mode);
    if (minimumSpacing != kDefaultMinimumSpacing)
        WriteFormatted(file, "\n\tminsp %u", minimumSpacing);
    std::vector<GeoVec3> points = GetVertices();
    // The closing vertex is not counted in "num" but is written again after the others: a closed
    // square gives num 4 and five x/y pairs.
    const bool closed = GetContour().IsClosed() && points.size() > 1;
    if (closed)
        points.pop_back();
    if (points.size() > static_cast<size_t>(kMaxPoints))
        points.resize(static_cast<size_t>(kMaxPoints));
    WriteFormatted(file, "\n\tnum   %d", static_cast<int>(points.size()));
    for (const GeoVec3& point : points)
        WriteFormatted(file, "\n\t    x %16.10f  y %16.10f", point.x, point.y);
    if (closed && !points.empty())
        WriteFormatted(file, "\n\t    x %16.10f  y %16.10f", points.front().x, points.front().y);
    WriteFormatted(file, "\n");
}

void GGrid::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    bool rigid = HasFlag(GOF_RIGID);
    int32_t announced = 0;
    // Points arrive as x then y; the list grows with them, never beyond the record's limit.
    std::vector<GeoVec3> points;
    size_t current = 0;
    bool full = false;
    ReadRecordSection(file, [&](const std::string& key) {
        // "fig" is accepted as a second name for "rigid", though only "rigid" is written.
        if (key == "rigid" || key == "fig") {
            rigid = ReadInt(file) != 0;
        } else if (key == "grid") {
            step = ReadDouble(file);
        } else if (key == "m1") {
            m1 = ReadUnsigned(file);
        } else if (key == "m2") {
            m2 = ReadUnsigned(file);
        } else if (key == "col1") {
            col1 = GColour::FromPacked(ReadHex(file));
        } else if (key == "col2") {
            col2 = GColour::FromPacked(ReadHex(file));
        } else if (key == "col3") {
            col3 = GColour::FromPacked(ReadHex(file));
        } else if (key == "mode") {
            mode = ReadInt(file);
        } else if (key == "minsp") {
            minimumSpacing = ReadUnsigned(file);
        } else if (key == "num") {
            // The clamp bounds the later resize whatever number the file holds. "num" has to come
            // before the points, since with 0 announced the list counts as full after the first
            // one.
            announced = std::clamp(ReadInt(file), 0, kMaxPoints);
        } else if ((key == "x" || key == "y") && !full) {
            if (current >= points.size())
                points.resize(current + 1, GeoVec3{0.0, 0.0, 0.0});
            if (key == "x") {
                points[current].x = ReadDouble(file);
            } else {
                points[current].y = ReadDouble(file);
                // Only a y completes a point and moves on, so an x must come before its y.
                ++current;
                // The point after the announced ones (the writer's closing point) is the last.
                full = current > static_cast<size_t>(announced) || current >= static_cast<size_t>(kMaxPoints);
            }
        }
    });
    // A point the record announces but does not hold is the origin.
    points.resize(static_cast<size_t>(announced), GeoVec3{0.0, 0.0, 0.0});
    // The resize above cut off the closing point, so it is added again here unless the last point
    // already equals the first. At least one announced point is needed for back() and front() to
    // be valid.
    if (announced >= 1 && announced < kMaxPoints && !GeoVec3Equal(points.back(), points.front()))
        points.push_back(points.front());
    Rebuild(points);
    SetFlags(GOF_RIGID, rigid);
    // An empty list yields an empty box, on which DrawAdaptive returns without drawing.
    m_box = points.empty() ? GBox2{} : GBox2FromPoints(points);
}
