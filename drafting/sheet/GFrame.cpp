// The drawing frame: paper formats, layout, drawing at paper scale, picking, window selection
// and the "FRAME" record.
#include "drafting/sheet/GFrame.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GObjectRecord.h"
#include "model/GPickHits.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

// Looks up paper sizes by index or exact name and derives the whole sheet geometry from a few
// stored inputs: reference point, paper size and margins. ComputeLayout turns these inputs into
// corner arrays, zone sizes and boxes, which drawing, picking and window selection then read
// without recomputing. Setters that only store, and the record reader, leave the derived values as
// they were until ComputeLayout runs again, at the latest in GetBoxIn. GetBoxIn also fills the
// cached box that Pick and SelectInRect test first. The record holds inputs only, never derived
// geometry.
const std::array<PaperFormat, kPaperFormatCount> PaperFormats = {{
    {"Format", 0, 0},
    {"DIN A4v", 210, 297},
    {"DIN A4", 297, 210},
    {"DIN A3", 420, 297},
    {"DIN A2", 594, 420},
    {"DIN A1", 841, 594},
    {"DIN A0", 1189, 841},
    {"DIN A0 x 1486", 1486, 841},
    {"DIN A0 x 1783", 1783, 841},
}};

namespace {

constexpr GNameCounter gFrameNameCounter{1};

constexpr uint64_t kFrameHitKindCorner = 6;
constexpr uint64_t kFrameHitKindEdge = 1;

GeoVec3 At(const GeoVec3& p, double dx, double dy) {
    return GeoVec3{p.x + dx, p.y + dy, p.z};
}

// The first corner is repeated as the fifth point, because an open polyline through four corners
// would leave the left side undrawn.
void DrawClosed(GDevice& device, const std::array<GeoVec3, 4>& corners) {
    const GeoVec3 points[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
    device.DrawPolyline(5, points);
}

// The distance in x and y from the point to the rectangle's outline through two opposite
// corners, and its nearest point there.
double DistanceToRectangle(const GeoVec3& a, const GeoVec3& c, const GeoVec3& point, GeoVec3& nearest) {
    // The other two corners are built from a and c, so neighbours in the array share a side and
    // the four sides are k to k + 1, wrapping at the end.
    const GeoVec3 corners[4] = {a, GeoVec3{c.x, a.y, a.z}, c, GeoVec3{a.x, c.y, a.z}};
    double best = 1e300;
    for (int k = 0; k < 4; ++k) {
        const GeoVec3& p = corners[k];
        const GeoVec3& q = corners[(k + 1) % 4];
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double lengthSquared = dx * dx + dy * dy;
        // t is the position of the point's projection along the side, 0 at p and 1 at q. A side of
        // zero length would divide by zero, so it takes t = 0, which is its own corner.
        double t = lengthSquared > 0.0 ? ((point.x - p.x) * dx + (point.y - p.y) * dy) / lengthSquared : 0.0;
        // Clamping keeps the foot on the side: a point beyond an end is measured to that corner
        // and not to the side's extension.
        t = std::clamp(t, 0.0, 1.0);
        const GeoVec3 foot{p.x + t * dx, p.y + t * dy, p.z};
        const double distance = std::hypot(point.x - foot.x, point.y - foot.y);
        if (distance < best) {
            best = distance;
            nearest = foot;
        }
    }
    return best;
}

// Boxes that only touch count as overlapping, and an empty box overlaps nothing.
bool BoxesOverlap(const GBox2& a, const GBox2& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax &&
           b.ymin <= a.ymax;
}

// The zone count of a length: none for a maximum zone width that is not positive, and none
// when more than the limit would be needed.
double ZoneSize(double length, double maximum) {
    // The negated comparisons also turn away NaN, which a plain "<= 0" would let through.
    if (!(maximum > 0.0) || !(length > 0.0))
        return 0.0;
    // Rounding up keeps each zone no wider than the maximum. What is returned is the size of one
    // zone, not the count: 390 with a maximum of 50 gives ceil(7.8) = 8 zones of 48.75.
    const double count = std::ceil(length / maximum);
    if (!(count <= GFrame::kMaxZones))
        return 0.0;
    return length / count;
}

} // namespace

const PaperFormat& PaperFormatAt(int index) {
    if (index < 0 || index >= kPaperFormatCount)
        return PaperFormats[0];
    return PaperFormats[static_cast<size_t>(index)];
}

const PaperFormat& PaperFormatByName(std::string_view name) {
    for (const PaperFormat& format : PaperFormats)
        if (name == format.name)
            return format;
    return PaperFormats[0];
}

GFrame::GFrame(std::string_view name) : GFrame(GeoVec3{0.0, 0.0, 0.0}, name) {}

GFrame::GFrame(const GeoVec3& reference, std::string_view name) : GObject(name), m_reference(reference) {
    // Index 3 is "DIN A3", 420 x 297; the index depends on the order of the table above.
    const PaperFormat& format = PaperFormatAt(3);
    m_format = format.name;
    m_width = format.width;
    m_height = format.height;
    AnnotationStyleSetDefaults(m_font.style);
    ComputeLayout();
}

// Copies the inputs only: the font goes back to its default style and the layout is computed
// afresh. A new stored member must be added to this list by hand, or clones lose it.
GFrame::GFrame(const GFrame& other)
    : GObject(other), m_reference(other.m_reference), m_format(other.m_format), m_width(other.m_width),
      m_height(other.m_height), m_margins(other.m_margins) {
    AnnotationStyleSetDefaults(m_font.style);
    ComputeLayout();
}

std::unique_ptr<GObject> GFrame::Clone() const {
    // The copy constructor is protected, so std::make_unique could not reach it.
    return std::unique_ptr<GObject>(new GFrame(*this));
}

std::string GFrame::MakeDefaultName() {
    return BuildDefaultName(gTextNameFrame, gFrameNameCounter);
}

void GFrame::SetDefaultName() {
    AssignDefaultName(gTextNameFrame, gFrameNameCounter);
}

const GPen& GFrame::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Segment);
}

void GFrame::SetPosition(const GeoVec3& reference) {
    m_reference = reference;
    ComputeLayout();
    MarkChanged();
}

void GFrame::SetFormat(std::string_view name, int32_t width, int32_t height) {
    m_format = std::string(name);
    m_width = width;
    m_height = height;
    MarkChanged();
}

// Stores only, like SetFormat: corners, zones and boxes still follow the old margins until
// SetPosition, Move or GetBoxIn recomputes them.
void GFrame::SetMargins(const Margins& margins) {
    m_margins = margins;
    MarkChanged();
}

// Must run after a change to the reference, the paper size or the margins before any derived
// member is read. It works outwards from the reference point to the frame lines and the paper
// edge, then divides the inner frame into zones.
void GFrame::ComputeLayout() {
    const double paperWidth = m_width;
    const double paperHeight = m_height;
    const double left = m_margins.left;
    const double border = m_margins.border;
    const double thick = m_margins.thick;
    // The width of the outer frame line. The left margin is taken off once and the border once,
    // since the border alone is the margin on the right. With the defaults this is 420 - 5 - 15 =
    // 400.
    const double g = paperWidth - border - left;
    // Places the lower right inner corner exactly on the reference: x0 + g - thick = m_reference.x
    // and y0 + thick = m_reference.y. With the defaults at the origin x0 is -395 and y0 is -5.
    const double x0 = m_reference.x + thick - g;
    const double y0 = m_reference.y - thick;
    const double z = m_reference.z;
    // The border is taken off twice, at the bottom and at the top: -5 + 297 - 10 = 282 for the
    // default sheet.
    const double top = y0 + paperHeight - 2.0 * border;
    m_outer = {GeoVec3{x0, y0, z}, GeoVec3{x0 + g, y0, z}, GeoVec3{x0 + g, top, z}, GeoVec3{x0, top, z}};
    m_inner = {GeoVec3{x0 + thick, y0 + thick, z}, GeoVec3{x0 + g - thick, y0 + thick, z},
               GeoVec3{x0 + g - thick, top - thick, z}, GeoVec3{x0 + thick, top - thick, z}};
    // Steps back out from the outer frame by the margins, which restores the full paper size: the
    // default sheet runs from (-410, -10) to (10, 287), that is 420 x 297.
    m_paper = {GeoVec3{x0 - left, y0 - border, z}, GeoVec3{x0 + g + border, y0 - border, z},
               GeoVec3{x0 + g + border, y0 + paperHeight - border, z},
               GeoVec3{x0 - left, y0 + paperHeight - border, z}};
    const double innerWidth = g - 2.0 * thick;
    const double innerHeight = paperHeight - 2.0 * border - 2.0 * thick;
    // The default inner frame is 390 x 277, giving 8 zones of 48.75 across and 6 of about 46.17
    // up. The two directions are divided separately, so zones need not be square.
    m_zoneWidth = static_cast<float>(ZoneSize(innerWidth, m_margins.grid));
    m_zoneHeight = static_cast<float>(ZoneSize(innerHeight, m_margins.grid));
    m_outerBox = GBox2FromCorners(m_outer[0], m_outer[2]);
    m_innerBox = GBox2FromCorners(m_inner[0], m_inner[2]);
}

// ---- Drawing -------------------------------------------------------------------------------

void GFrame::DrawContent(GDevice& device) {
    const double thick = m_margins.thick;
    const double innerWidth = m_inner[1].x - m_inner[0].x;
    const double innerHeight = m_inner[3].y - m_inner[0].y;
    const GeoVec3& o0 = m_outer[0];
    const GeoVec3& o1 = m_outer[1];
    const GeoVec3& o3 = m_outer[3];

    // Only the inner line is drawn wide. The device's earlier width is put back at once, so the
    // outer line, ticks and trim marks use it.
    const int previousWidth = device.SetLineWidth(5);
    DrawClosed(device, m_inner);
    device.SetLineWidth(previousWidth);
    DrawClosed(device, m_outer);

    // Labels are half as high as the band between the two frame lines and are centred in it, so
    // they scale with the frame width.
    m_font.SetHeight(static_cast<float>(thick / 2.0));
    m_font.SetAlignment(1, 8);
    const double zoneWidth = m_zoneWidth;
    const double zoneHeight = m_zoneHeight;
    // A zone size of 0 means no zones. Without this test the loop would never end, as v would stay
    // at 0.
    if (zoneWidth > 0.0) {
        for (int k = 0;; ++k) {
            const double v = k * zoneWidth;
            // The zone size is rounded to float, so the last multiple can land slightly past the
            // inner width; the tolerance keeps that closing tick.
            if (!(v <= innerWidth + gTolerance))
                break;
            device.DrawLine(At(o0, v + thick, 0.0), At(o0, v + thick, thick));
            device.DrawLine(At(o3, v + thick, 0.0), At(o3, v + thick, -thick));
            // Tick 0 closes no zone. Each later tick k labels the zone between ticks k - 1 and k.
            if (k == 0)
                continue;
            const std::string number = std::to_string(k);
            // Half a zone back from the tick. For k = 1 and zones of 48.75 the ticks lie at 5 and
            // 53.75 from the outer corner and the number at 29.375.
            const double x = v + thick - zoneWidth / 2.0;
            m_font.DrawText(device, number, GeoAxesInitAt(At(o0, x, thick / 2.0)));
            m_font.DrawText(device, number, GeoAxesInitAt(At(o3, x, -thick / 2.0)));
        }
    }
    if (zoneHeight > 0.0) {
        for (int k = 0;; ++k) {
            // Rows count down from the top of the inner frame, so "A" is the uppermost zone, while
            // the numbers run from left to right.
            const double v = innerHeight - k * zoneHeight;
            if (!(v >= -gTolerance))
                break;
            device.DrawLine(At(o0, 0.0, v + thick), At(o0, thick, v + thick));
            device.DrawLine(At(o1, 0.0, v + thick), At(o1, -thick, v + thick));
            // The letters end with the table; further zones keep their ticks.
            if (k == 0 || k > static_cast<int>(kZoneLetters.size()))
                continue;
            const std::string letter(1, kZoneLetters[static_cast<size_t>(k - 1)]);
            // v is the lower edge of zone k here, so the middle lies half a zone above it.
            const double y = v + thick + zoneHeight / 2.0;
            m_font.DrawText(device, letter, GeoAxesInitAt(At(o0, thick / 2.0, y)));
            m_font.DrawText(device, letter, GeoAxesInitAt(At(o1, -thick / 2.0, y)));
        }
    }

    const GeoVec3& c0 = m_paper[0];
    const GeoVec3& c1 = m_paper[1];
    const GeoVec3& c2 = m_paper[2];
    const GeoVec3& c3 = m_paper[3];
    // Each mark is a right angle at a paper corner, with both arms one frame width long and
    // pointing into the sheet.
    const GeoVec3 marks[4][3] = {
        {At(c0, 0.0, thick), c0, At(c0, thick, 0.0)},
        {At(c1, -thick, 0.0), c1, At(c1, 0.0, thick)},
        {At(c2, 0.0, -thick), c2, At(c2, -thick, 0.0)},
        {At(c3, thick, 0.0), c3, At(c3, 0.0, -thick)},
    };
    for (const auto& mark : marks)
        device.DrawPolyline(3, mark);
}

void GFrame::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    const GeoAxes saved = device.GetViewFrame();
    GeoAxes paper = saved;
    // Normalising the axes takes the view's scale out of the frame, so lengths in mm are drawn at
    // paper size.
    GeoAxesNormalize(paper);
    device.SetViewFrameOnly(paper);
    DrawContent(device);
    const bool marked = HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD ||
                        DrawMode() == GDrawMode::DRAW_BOLD2;
    // An emphasised or bold frame shows its twelve corners as vertices, but not while the output
    // flag is set, which keeps these marks out of output.
    if (IsDisplayed() && GObjectIsShownAndDrawable(this) && HasFlag(GOF_PICKABLE) && marked &&
        !HasDisplay(GDF_OUTPUT)) {
        for (const std::array<GeoVec3, 4>* corners : {&m_outer, &m_inner, &m_paper})
            for (const GeoVec3& corner : *corners)
                device.DrawVertex(corner);
    }
    // The device is shared with whatever is drawn next, so any new exit from this method must
    // restore the view frame first.
    device.SetViewFrameOnly(saved);
}

GBox2 GFrame::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    // Changes stored by SetFormat, SetMargins or ReadRecord take effect here, before the corners
    // are read.
    ComputeLayout();
    GBox2 box;
    for (const GeoVec3& corner : m_paper)
        GBox2ExtendByPoint(box, GeoVec3ToGlobal(corner, frame));
    box.Grow(std::fabs(100.0 * gTolerance));
    // Pick and SelectInRect reject on this cached box, so after a change they depend on a new box
    // query.
    SetCachedBox(box);
    return box;
}

bool GFrame::IsFlatIn(const GeoPlane& plane) const {
    // Three corners fix the plane of a rectangle, so the fourth need not be tested. The dot
    // product is a distance only for a normal of unit length.
    const GeoAxes frame = GetFrame();
    for (int k = 0; k < 3; ++k) {
        const GeoVec3 point = GeoVec3ToGlobal(m_outer[static_cast<size_t>(k)], frame);
        if (std::fabs(GeoVec3Dot(point - plane.point, plane.normal)) > 0.01 * gTolerance)
            return false;
    }
    return true;
}

// ---- Transforms ----------------------------------------------------------------------------

void GFrame::Move(const GeoVec3& vector) {
    if (GObjectIsFrozen(this))
        return;
    m_reference = m_reference + vector;
    ComputeLayout();
    MarkChanged();
}

void GFrame::TransformSelected(const TransformRequest& request) {
    if (request.kind == GDragMode::Move)
        Move(request.moveVector);
}

// ---- Picking and selection -----------------------------------------------------------------

GObject* GFrame::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    if ((record.filterMask & 0x1fff) == 0 || !IsDisplayed() || !GObjectIsShownAndDrawable(this) ||
        HasDisplay(GDF_EMPHASISED) || !BoxesOverlap(GetCachedBox(), record.pickBox))
        return nullptr;
    // Edges are measured in the sheet's own plane, z constant through the reference. A pick line
    // without a valid intersection there hits nothing.
    const GeoVec3 point = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(m_reference, gUnitZ), pickLine);
    if (!GeoVec3IsValid(point))
        return nullptr;
    // The tolerance is the first distance to beat, and every candidate lowers it, so a hit must be
    // strictly nearer than both the tolerance and the hits before it.
    double best = tolerance;
    GeoVec3 found = gUndefinedPoint;
    bool frameCorner = false;
    GBox2 around;
    around.AroundPoint(tolerance, point);
    // Skips the frame lines when the pick area misses the outer rectangle or lies wholly in the
    // drawing area, where no line can be within reach.
    if (BoxesOverlap(around, m_outerBox) && !GBox2ContainsBox(m_innerBox, around)) {
        for (const std::array<GeoVec3, 4>* corners : {&m_outer, &m_inner})
            for (const GeoVec3& corner : *corners) {
                const double distance = pickLine.DistanceTo(corner);
                if (distance < best) {
                    best = distance;
                    found = corner;
                    frameCorner = true;
                }
            }
        // A corner lies on its lines, so a line is never farther away than its corner. Testing
        // lines only when no corner was hit lets corners win.
        if (!frameCorner) {
            for (const std::array<GeoVec3, 4>* corners : {&m_inner, &m_outer}) {
                GeoVec3 nearest;
                const double distance = DistanceToRectangle((*corners)[0], (*corners)[2], point, nearest);
                if (distance < best) {
                    best = distance;
                    found = nearest;
                }
            }
        }
    }
    // Paper corners lie outside the frame lines, so they are tested whatever the box test above
    // said. One that is nearer replaces a frame hit and is then reported with the edge kind.
    for (const GeoVec3& corner : m_paper) {
        const double distance = pickLine.DistanceTo(corner);
        if (distance < best) {
            best = distance;
            found = corner;
            frameCorner = false;
        }
    }
    if (!GeoVec3IsValid(found))
        return nullptr;
    const bool isFrameCorner = frameCorner;
    // The bias reports a frame corner as closer than other hits at equal distance: with tolerance
    // 10 and best 4, a corner gives -3 and anything else -1.
    const double distance = isFrameCorner ? best - 0.7 * tolerance : best - tolerance / 2.0;
    // The frame still counts as picked when the list does not take the hit, but the snap data of
    // the record is then left alone.
    if (!HitListInsert(record, this, distance, found))
        return this;
    record.snapKind = isFrameCorner ? kFrameHitKindCorner : kFrameHitKindEdge;
    if (!isFrameCorner)
        record.hitSegment = GeoSegMakeInfiniteLine(found, gUnitX);
    return this;
}

void GFrame::SelectInRect(SelectionBox& box) {
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || !HasFlag(GOF_PICKABLE) ||
        HasFlag(GOF_FOREIGN_PLANE) || !box.Overlaps(GetCachedBox()))
        return;
    const GeoAxes& frame = box.FrameOf(*this);
    std::vector<GeoVec3> inner;
    // The inner corners are mapped into the frame the selection box supplies, so that window and
    // polygon are compared in the same coordinates.
    for (const GeoVec3& corner : m_inner)
        inner.push_back(GeoVec3ToGlobal(corner, frame));
    if (box.InsidePolygon(inner))
        return;
    box.Apply(this, 0xFFFFFFFFu, -1);
}

// ---- Record --------------------------------------------------------------------------------

void GFrame::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "FRAME", version);
    WriteFormatted(file, "\t   size ");
    WriteQuotedText(file, m_format);
    // Only x and y are stored; the reader leaves the z of the reference as it is.
    WriteFormatted(file, "\n\t     cx %9.3f cy %9.3f", m_reference.x, m_reference.y);
    WriteFormatted(file, "\n\t   left %9.3f", static_cast<double>(m_margins.left));
    WriteFormatted(file, "\n\t border %9.3f", static_cast<double>(m_margins.border));
    WriteFormatted(file, "\n\t  thick %9.3f", static_cast<double>(m_margins.thick));
    WriteFormatted(file, "\n\t   grid %9.3f", static_cast<double>(m_margins.grid));
    // A name the table lacks is compared with entry 0, 0 x 0, so any other size is written out.
    // "DIN A3" at 420 x 297 writes neither key.
    const PaperFormat& table = PaperFormatByName(m_format);
    if (table.width != m_width || table.height != m_height)
        WriteFormatted(file, "\n\t  width %d\n\t height %d", m_width, m_height);
    WriteFormatted(file, "\n");
}

void GFrame::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    const auto takeFormat = [&](const std::string& name) {
        const PaperFormat& format = PaperFormatByName(name);
        m_format = format.name;
        m_width = format.width;
        m_height = format.height;
    };
    // Older records are a bare sequence of values without keys, so the order of these reads is the
    // format itself. They carry no paper size apart from the name.
    if (GRecordFileVersion() < kCurrentFileVersion) {
        takeFormat(ReadQuotedText(file));
        m_reference.x = ReadDouble(file);
        m_reference.y = ReadDouble(file);
        m_margins.left = ReadFloat(file);
        m_margins.border = ReadFloat(file);
        m_margins.thick = ReadFloat(file);
        m_margins.grid = ReadFloat(file);
        return;
    }
    // -1 marks a key that did not occur. The values are held back until the section ends, because
    // "size" overwrites both dimensions and would undo them if it came later.
    int32_t width = -1;
    int32_t height = -1;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "size")
            takeFormat(ReadQuotedText(file));
        else if (key == "cx")
            m_reference.x = ReadDouble(file);
        else if (key == "cy")
            m_reference.y = ReadDouble(file);
        else if (key == "left")
            m_margins.left = ReadFloat(file);
        else if (key == "border")
            m_margins.border = ReadFloat(file);
        else if (key == "thick")
            m_margins.thick = ReadFloat(file);
        else if (key == "grid")
            m_margins.grid = ReadFloat(file);
        else if (key == "width")
            width = ReadInt(file);
        else if (key == "height")
            height = ReadInt(file);
    });
    // Both keys must be present; one alone is ignored and the size from the table stands.
    if (width >= 0 && height >= 0) {
        m_width = width;
        m_height = height;
    }
}

void CountFramesInList(const GObject* list, int& counter) {
    // A null list adds nothing. The counter is never reset here, which lets the recursion share
    // it, so the caller sets its start value.
    for (const GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (dynamic_cast<const GFrame*>(child))
            ++counter;
        else if (dynamic_cast<const GList*>(child))
            CountFramesInList(child, counter);
    }
}
