// The hatch: families, the scan-line generator, drawing, picking and transforms.
#include "drafting/sheet/GHatch.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GPickHits.h"
#include "model/GPlane.h"
#include "model/LocalizedText.h"

namespace {

// Fills a closed region with parallel line segments and draws, picks and transforms them.
// HatchFamilyLines takes the region's extent across the lines from HatchRegionExtent, then lets a
// HatchScanner cut one scan line after another against the loops and collect the inside pieces as
// pairs of float points. GHatch caches one such list per family; Draw and Pick call
// UpdateHatchLines before they read the lists. A new region, new families or TransformSelected
// clear m_valid so that the lists are built again, while Move, Mirror, Rotate and Scale map the
// cached points and leave the flag as it is.
constexpr GNameCounter gHatchNameCounter{1};

// The loops' extents across the lines, so that each scan line asks only the loops it can meet.
struct LoopSpan {
    // Range of u, the coordinate across the scan lines. A range with low above high marks a loop
    // that no line can meet.
    double low = 0.0;
    double high = 0.0;
};

// Projects the four corners of the loop's box, so the range may be wider than the loop but not
// narrower. For a box 0..10 by 0..4 and across (-0.707, 0.707) it is -7.07 to 2.83.
LoopSpan LoopSpanAcross(const GeoSeg& loop, const GeoVec3& across) {
    const GeoBox3 box = loop.BoundingBox();
    LoopSpan span{1e300, -1e300};
    for (double x : {box.xmin, box.xmax})
        for (double y : {box.ymin, box.ymax}) {
            const double u = x * across.x + y * across.y;
            span.low = std::min(span.low, u);
            span.high = std::max(span.high, u);
        }
    return span;
}

// A circle about the region's box: lines along a direction are built long enough to cross the
// whole region wherever it lies (a quasi-infinite line reaches only so far from its origin).
struct RegionReach {
    GeoVec3 centre;
    double radius = 0.0;

    // Half the box diagonal plus 1: a 6 by 8 box gives radius 6. The extra 1 keeps line ends clear
    // of the outline and the length above zero even for a box shrunk to a point.
    explicit RegionReach(const GeoBer& region) {
        const GeoBox3 box = region.BoundingBox3();
        centre = GeoVec3{(box.xmin + box.xmax) / 2.0, (box.ymin + box.ymax) / 2.0, 0.0};
        radius = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin) / 2.0 + 1.0;
    }
    // The line along the unit direction through the point, from before to beyond the circle;
    // its parameter grows along the direction.
    GeoSeg LineAcross(const GeoVec3& point, const GeoVec3& direction) const {
        // Parameter of the foot of the centre on the line, which holds only for a unit direction.
        // With centre (3, 4), radius 6, point (0, 2) and direction (1, 0) it is 3, so the line
        // runs from x = -3 to x = 9.
        const double middle = GeoVec3Dot(centre - point, direction);
        return GeoSegMakeLine(point + direction * (middle - radius), point + direction * (middle + radius));
    }
};

// The parameter orders crossings along the scan line; the point is what ends up in the output.
struct ScanCrossing {
    double parameter = 0.0;
    GeoVec3 point;
};

// The working state of one generation: buffers that grow to the largest line seen and are
// reused for every line.
class HatchScanner {
public:
    // Keeps a reference to the region, which must outlive the scanner. The spans run parallel to
    // region.segments by index, so an invalid loop still gets an entry, an inverted one that
    // ScanLine skips.
    HatchScanner(const GeoBer& region, const GeoVec3& direction, const GeoVec3& across,
                 const RegionReach& reach)
        : region_(region), direction_(direction), across_(across), reach_(reach) {
        spans_.reserve(region.Count());
        for (const GeoSeg& loop : region.segments)
            spans_.push_back(loop.IsValid() ? LoopSpanAcross(loop, across) : LoopSpan{1e300, -1e300});
    }

    // Appends the inside pieces of the line at u to out, two points each. For a square 0..10 with
    // a hole 4..6, the line y = 5 crosses at x = 0, 4, 6 and 10; the midpoints 2 and 8 are inside
    // and 5 is in the hole, which leaves two segments.
    void ScanLine(double u, std::vector<HatchPoint>& out) {
        const GeoSeg line = reach_.LineAcross(across_ * u, direction_);
        const double margin = 2.0 * gTolerance;
        active_.clear();
        crossings_.clear();
        for (unsigned i = 0; i < region_.Count(); ++i) {
            // The margin keeps a loop that the line only grazes from being lost to rounding.
            if (u < spans_[i].low - margin || u > spans_[i].high + margin)
                continue;
            // SideOfMidpoint reads this list, so it must be complete before the first midpoint is
            // tested.
            active_.push_back(i);
            CollectCrossings(line, region_.segments[i]);
        }
        // Crossings arrive loop by loop; neighbours along the line exist only after sorting.
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const ScanCrossing& a, const ScanCrossing& b) { return a.parameter < b.parameter; });
        for (size_t k = 1; k < crossings_.size(); ++k) {
            const GeoVec3& p = crossings_[k - 1].point;
            const GeoVec3& q = crossings_[k].point;
            // Strictly inside: a side of 0 means the midpoint lies on a loop. That drops pieces
            // running along an edge, and the zero-length pair left when a corner is reported
            // twice.
            if (SideOfMidpoint((p + q) * 0.5) > 0) {
                out.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
                out.push_back({static_cast<float>(q.x), static_cast<float>(q.y)});
            }
        }
    }

private:
    // A count that reaches the capacity may have been cut short, so nothing is stored; both
    // buffers double and the line is asked again. 64 crossings in buffers of 64 thus lead to a
    // second call with 128.
    void CollectCrossings(const GeoSeg& line, const GeoSeg& loop) {
        for (;;) {
            const int capacity = static_cast<int>(points_.size());
            const int count = line.Intersections(loop, capacity, points_.data(), params_.data(), nullptr);
            if (count < capacity) {
                for (int k = 0; k < count; ++k)
                    crossings_.push_back({params_[static_cast<size_t>(k)], points_[static_cast<size_t>(k)]});
                return;
            }
            points_.resize(points_.size() * 2);
            params_.resize(params_.size() * 2);
        }
    }

    // GeoBer::PointSide over the loops the line meets. A point on the line lies inside a loop's
    // enclosed area only when the line meets that loop, so a loop away from the line cannot
    // change the answer: should it lie nearer than the nearest loop met, the straight way from
    // the point to that loop's foot enters and leaves it, and the side stays the same.
    int SideOfMidpoint(const GeoVec3& point) const {
        // The nearest active loop decides the side. With no active loop the answer stays -1,
        // outside.
        double best = gInfinite;
        int answer = -1;
        for (unsigned i : active_) {
            const GeoSeg& loop = region_.segments[i];
            if (!loop.IsValid())
                continue;
            const GeoLoopSide probe = GeoBerLoopSide(loop, point, region_.normal);
            // On the outline within tolerance; no other loop can change that, so the search ends
            // here.
            if (probe.distance < gTolerance)
                return 0;
            if (probe.distance < best) {
                best = probe.distance;
                answer = probe.side;
            }
        }
        return answer;
    }

    const GeoBer& region_;
    GeoVec3 direction_;
    GeoVec3 across_;
    RegionReach reach_;
    std::vector<LoopSpan> spans_;
    std::vector<unsigned> active_;
    std::vector<ScanCrossing> crossings_;
    // Both buffers must have the same size, since one capacity is passed for the two, and must not
    // start empty: doubling zero would keep CollectCrossings looping for ever.
    std::vector<GeoVec3> points_ = std::vector<GeoVec3>(64);
    std::vector<double> params_ = std::vector<double>(64);
};

// Mirrors in the XY plane by taking away twice the signed distance from the line. For a line along
// X through the zero point, (3, 2) becomes (3, -2). The sign of the normal does not matter, as it
// cancels out.
GeoVec3 Reflected(const GeoVec3& point, const GeoGrd& line) {
    const GeoVec3 normal = GeoVec3Cross(line.direction, gUnitZ);
    const double length = GeoVec3Length(normal);
    // The direction has no part in the XY plane, so there is no mirror line there and the point
    // stays put.
    if (length <= 0.0)
        return point;
    const GeoVec3 unit = normal * (1.0 / length);
    const double side = GeoVec3Dot(point - line.origin, unit);
    return point - unit * (2.0 * side);
}

// The map works in double precision and its result is rounded back to float, so each transform of
// a cache rounds once more; z is dropped.
template <class Map> void MapPoints(std::vector<HatchPoint>& points, Map map) {
    for (HatchPoint& point : points) {
        const GeoVec3 mapped = map(GeoVec3{point.x, point.y, 0.0});
        point = {static_cast<float>(mapped.x), static_cast<float>(mapped.y)};
    }
}

} // namespace

// ---- Families ------------------------------------------------------------------------------

void HatchFamily::CopyFrom(const HatchFamily& other) {
    // The setters touch only bit 0 of flags and bits 0 to 2 of style; the target's other bits
    // survive the copy.
    SetOn(other.IsOn());
    angle = other.angle;
    distance = other.distance;
    offset = other.offset;
    SetLineType(other.LineType());
}

// Stores the values unchecked; HatchFamilyLines is where unusable ones are turned away.
void HatchFamily::Set(float newAngle, float newDistance, float newOffset) {
    SetOn(true);
    SetLineType(1);
    angle = newAngle;
    distance = newDistance;
    offset = newOffset;
}

void HatchFamily::SetDefault() {
    Set(0.7853982f, 5.0f, 0.0f);
}

// Angles are compared as plain numbers, so 0 and a full turn count as different. Distances 5.0 and
// 5.005 count as equal.
bool HatchFamily::Differs(const HatchFamily& other) const {
    return IsOn() != other.IsOn() || LineType() != other.LineType() ||
           std::fabs(angle - other.angle) > 0.001f || std::fabs(distance - other.distance) > 0.01f ||
           std::fabs(offset - other.offset) > 0.01f;
}

// ---- Generator -----------------------------------------------------------------------------

HatchExtent HatchRegionExtent(const GeoBer& region, const GeoVec3& direction) {
    HatchExtent extent;
    if (region.Count() == 0)
        return extent;
    const GeoVec3 across = GeoVec3Cross(gUnitZ, direction);
    // Two lines along the direction beyond the region on either side: the nearest point of a
    // loop to each is the loop's extreme point across the lines.
    const RegionReach reach(region);
    // The radius reaches past the box, so both lines lie outside every loop, one on each side.
    const double far = GeoVec3Dot(reach.centre, across) + reach.radius;
    const double nearSide = GeoVec3Dot(reach.centre, across) - reach.radius;
    const GeoSeg farLines[2] = {reach.LineAcross(across * far, direction),
                                reach.LineAcross(across * nearSide, direction)};
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        for (const GeoSeg& farLine : farLines) {
            // The shortest line ends on the loop, so curved loops are measured exactly rather than
            // by their box. A circle of radius 2 about (5, 5) with lines along X gives u = 7 and u
            // = 3.
            const GeoSeg shortest = GeoSegMakeShortestLine(farLine, loop);
            const double u = GeoVec3Dot(shortest.EndPoint(), across);
            extent.min = std::min(extent.min, u);
            extent.max = std::max(extent.max, u);
        }
    }
    return extent;
}

std::vector<HatchPoint> HatchFamilyLines(const GeoBer& region, const HatchFamily& family, double planeScale) {
    std::vector<HatchPoint> points;
    // The negated comparisons also turn away NaN, which a plain "less than" test would let
    // through.
    if (!family.IsOn() || !(family.distance >= kHatchMinDistance) || !(planeScale > 0.0) ||
        !std::isfinite(planeScale) || !std::isfinite(family.angle) || !std::isfinite(family.offset))
        return points;
    // Family values are in model units, the region in plane units: a distance of 5 at scale 0.5
    // becomes 10 in the plane.
    const double spacing = family.distance / planeScale;
    const double offset = family.offset / planeScale;
    const GeoVec3 direction{std::cos(family.angle), std::sin(family.angle), 0.0};
    const GeoVec3 across = GeoVec3Cross(gUnitZ, direction);
    const HatchExtent extent = HatchRegionExtent(region, direction);
    if (!(extent.min <= extent.max) || !(spacing > 0.0))
        return points;
    // Lines are counted from the plane's zero point, not from the region, so regions with equal
    // families line up. With extent 3 to 22, spacing 5 and offset 1, first is 1 and lineCount 5:
    // lines at 1, 6, 11, 16 and 21.
    const double first = std::floor(extent.min / spacing) * spacing + offset;
    const double lineCount = std::floor((extent.max - first) / spacing) + 1.0;
    // Checked while still a double, because converting NaN or a huge value to an integer is
    // undefined.
    if (!(lineCount >= 1.0) || lineCount > kHatchMaxScanLines)
        return points;
    HatchScanner scanner(region, direction, across, RegionReach(region));
    // Each position is computed from k rather than by adding the spacing repeatedly, so rounding
    // errors do not pile up.
    for (int64_t k = 0; k < static_cast<int64_t>(lineCount); ++k)
        scanner.ScanLine(first + static_cast<double>(k) * spacing, points);
    points.shrink_to_fit();
    return points;
}

// t is not limited to 0..1, so the foot may lie beyond either end. For a (0, 0), b (10, 0) and
// point (12, 3), t is 1.2, the foot (12, 0) and the distance 3.
double HatchSegmentDistance(const HatchPoint& a, const HatchPoint& b, const GeoVec3& point, GeoVec3& foot) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared;
    foot = GeoVec3{a.x + t * dx, a.y + t * dy, 0.0};
    return std::hypot(point.x - foot.x, point.y - foot.y);
}

// ---- The object ----------------------------------------------------------------------------

GHatch::GHatch(std::string_view name) : GArea(name) {}

GHatch::GHatch(const GeoBer& region, std::string_view name) : GArea(region, name) {}

// The cached lines and their flag are copied too, so a copy of a valid hatch draws without
// generating again.
GHatch::GHatch(const GHatch& other)
    : GArea(other), m_family1(other.m_family1), m_family2(other.m_family2), m_points1(other.m_points1),
      m_points2(other.m_points2), m_valid(other.m_valid) {}

std::unique_ptr<GObject> GHatch::Clone() const {
    // The copy constructor is protected, so std::make_unique could not call it.
    auto copy = std::unique_ptr<GHatch>(new GHatch(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

std::string GHatch::MakeDefaultName() {
    return BuildDefaultName(gTextNameHatch, gHatchNameCounter);
}

void GHatch::SetDefaultName() {
    AssignDefaultName(gTextNameHatch, gHatchNameCounter);
}

void GHatch::SetRegion(const GeoBer& region) {
    GArea::SetRegion(region);
    m_valid = false;
}

void GHatch::UpdateHatchLines() {
    if (m_valid)
        return;
    // Stays 1 when the hatch lies in no GPlane.
    double scale = 1.0;
    if (const auto* plane = dynamic_cast<const GPlane*>(GObjectContainingPlane(this)))
        scale = plane->ContentScale();
    m_points1 = HatchFamilyLines(GetRegion(), m_family1, scale);
    m_points2 = HatchFamilyLines(GetRegion(), m_family2, scale);
    // Set even when both lists come back empty, so a family that yields nothing is not tried again
    // at every draw.
    m_valid = true;
}

void GHatch::SetFamilies(const HatchFamily& first, const HatchFamily& second) {
    m_family1.CopyFrom(first);
    m_family2.CopyFrom(second);
    // Must follow CopyFrom, which brings over the on bit of first. Family 2 keeps the on bit it
    // was given.
    m_family1.SetOn(true);
    m_valid = false;
    MarkChanged();
}

// Copying into a fresh family hands out only the on bit and the line type, not the other bits of
// flags and style.
HatchFamily GHatch::GetFamily1() const {
    HatchFamily family;
    family.CopyFrom(m_family1);
    return family;
}

HatchFamily GHatch::GetFamily2() const {
    HatchFamily family;
    family.CopyFrom(m_family2);
    return family;
}

const GPen& GHatch::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Hatch);
}

void GHatch::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    UpdateHatchLines();
    const std::pair<const HatchFamily*, const std::vector<HatchPoint>*> families[2] = {
        {&m_family1, &m_points1}, {&m_family2, &m_points2}};
    for (const auto& [family, points] : families) {
        device.SetLineType(family->LineType());
        // Two points make a segment. A family that is off has an empty list and draws nothing.
        for (size_t k = 0; k + 1 < points->size(); k += 2) {
            const HatchPoint& p = (*points)[k];
            const HatchPoint& q = (*points)[k + 1];
            device.DrawLine(GeoVec3{p.x, p.y, 0.0}, GeoVec3{q.x, q.y, 0.0});
        }
    }
}

// ---- Transforms ----------------------------------------------------------------------------

void GHatch::Move(const GeoVec3& vector) {
    if (GObjectIsFrozen(this))
        return;
    GArea::Move(vector);
    // The list is mapped whether or not it is valid; a stale one is replaced at the next
    // UpdateHatchLines anyway. Segment order is kept, which Pick relies on.
    for (std::vector<HatchPoint>* points : {&m_points1, &m_points2})
        MapPoints(*points, [&](const GeoVec3& p) { return p + GeoVec3{vector.x, vector.y, 0.0}; });
}

void GHatch::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    GArea::TransformSelected(request);
    m_valid = false;
}

void GHatch::Mirror(const GeoGrd& line) {
    if (GObjectIsFrozen(this))
        return;
    GArea::Mirror(line);
    for (std::vector<HatchPoint>* points : {&m_points1, &m_points2})
        MapPoints(*points, [&](const GeoVec3& p) { return Reflected(p, line); });
}

void GHatch::Rotate(const GeoGrd& axis, double angle) {
    if (GObjectIsFrozen(this))
        return;
    GArea::Rotate(axis, angle);
    for (std::vector<HatchPoint>* points : {&m_points1, &m_points2})
        MapPoints(*points, [&](const GeoVec3& p) {
            GeoVec3 turned = p;
            return GeoVec3RotateAboutAxis(turned, angle, axis);
        });
}

void GHatch::Scale(const GeoVec3& centre, double factor) {
    if (GObjectIsFrozen(this))
        return;
    GArea::Scale(centre, factor);
    // Scales about the centre in x and y: with centre (2, 0) and factor 3, (4, 1) goes to (8, 3).
    for (std::vector<HatchPoint>* points : {&m_points1, &m_points2})
        MapPoints(*points, [&](const GeoVec3& p) {
            return GeoVec3{centre.x + (p.x - centre.x) * factor, centre.y + (p.y - centre.y) * factor, 0.0};
        });
}

// ---- Picking -------------------------------------------------------------------------------

GObject* GHatch::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || !MatchesFilter(record.filterMask))
        return nullptr;
    // The hatch lies in the plane z = 0; a pick line without a usable intersection there hits
    // nothing.
    const GeoVec3 hit = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(GeoVec3{0, 0, 0}, gUnitZ), pickLine);
    if (!GeoVec3IsValid(hit))
        return nullptr;
    // Rounded to float, the precision of the cached points it is measured against.
    const GeoVec3 point{static_cast<float>(hit.x), static_cast<float>(hit.y), 0.0};
    const GeoBer& region = GetRegion();

    GeoVec3 corner = gUndefinedPoint;
    // Half the distance from the pick line to the nearest corner, which doubles a corner's reach:
    // at tolerance 4, a corner 6 away has half = 3 and still counts.
    double half = 0.5 * 1e8;
    for (const GeoVec3& candidate : region.CornerPoints(1 << 30)) {
        const double distance = 0.5 * pickLine.DistanceTo(candidate);
        if (distance < half) {
            half = distance;
            corner = candidate;
        }
    }
    // Turns away points outside with no corner in reach before any lines are generated. A point on
    // the outline has side 0 and goes on.
    if (region.PointSide(point) < 0 && tolerance <= half)
        return nullptr;

    UpdateHatchLines();
    double best = 1e8;
    GeoVec3 foot = gUndefinedPoint;
    for (const std::vector<HatchPoint>* points : {&m_points1, &m_points2}) {
        double familyBest = 1e8;
        GeoVec3 familyFoot = gUndefinedPoint;
        for (size_t k = 0; k + 1 < points->size(); k += 2) {
            GeoVec3 candidate;
            const double distance = HatchSegmentDistance((*points)[k], (*points)[k + 1], point, candidate);
            // Segments are in scan order, so distances fall and then rise, and the walk can stop
            // at the first rise. For lines at 0, 5, 10 and 15 and a point at 9 they are 9, 4, 1
            // and 6; it stops at 6 and keeps 1. The 0.01 absorbs float rounding between pieces of
            // one scan line.
            if (k > 0 && distance > familyBest + 0.01)
                break;
            familyBest = distance;
            familyFoot = candidate;
        }
        // On equal distances the second family wins.
        if (familyBest <= best) {
            best = familyBest;
            foot = familyFoot;
        }
    }
    // A line wins only when it is nearer than half the corner distance; otherwise the corner below
    // has its turn.
    if (tolerance > best && half > best) {
        HitListInsert(record, this, best, foot, kFilterBit);
        return this;
    }
    if (tolerance > half) {
        // The recorded distance is lowered by half the tolerance and may be negative: at tolerance
        // 4, half = 1 is recorded as -1.
        HitListInsert(record, this, half - tolerance / 2.0, corner, kFilterBit);
        return this;
    }
    return nullptr;
}
