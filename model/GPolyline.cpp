// The polyline object: vertices read from its segment, vertex marks, boxes, drawing, vertex
// drags, vertex picks, window selection, conversion into lines and its "POLYLINE" record.
#include "model/GPolyline.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"
#include "model/GControlPointHit.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GGroupConversion.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GPointRows.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

namespace {

// Polylines with this many vertices or more keep no vertex marks after SetPointCount.
constexpr int kMarkedVertexLimit = 4096;

// The compound of the segment when the segment covers the whole of it and it has pieces; null
// otherwise.
const GeoVrb* WholeCompound(const GeoSeg& segment) {
    if (!segment.IsValid() || segment.CurveType() != CURVE_COMPOUND)
        return nullptr;
    const auto& compound = static_cast<const GeoVrb&>(segment.Curve());
    // Adding the shift turns a segment parameter into a length along the compound. With a shift of
    // 5 and a total length of 20, a segment from -5 to 15 covers the whole.
    const double shift = compound.parameterShift;
    const bool whole = std::fabs(segment.t0 + shift) <= GeoFineTolerance() &&
                       std::fabs(segment.t1 + shift - compound.TotalLength()) <= GeoFineTolerance();
    return whole && !compound.IsEmpty() ? &compound : nullptr;
}

// The vertices of a polyline segment. A compound that the segment covers whole gives one vertex
// per piece start and its end: its zero-length pieces (repeated vertices) count, which the
// simple pieces of Explode would leave out. A part of a compound gives the starts of its simple
// pieces and its end; a single curve its two ends.
std::vector<GeoVec3> PolylineVertices(const GeoSeg& segment) {
    std::vector<GeoVec3> vertices;
    if (!segment.IsValid())
        return vertices;
    if (segment.CurveType() != CURVE_COMPOUND)
        return {segment.StartPoint(), segment.EndPoint()};
    if (const GeoVrb* compound = WholeCompound(segment)) {
        vertices.reserve(static_cast<size_t>(compound->pieceCount) + 1);
        // PieceStart counts from the start of the compound, so the shift is taken off again before
        // evaluating: a piece start of 8 with a shift of 5 is evaluated at 3.
        for (int i = 0; i < compound->pieceCount; ++i)
            vertices.push_back(compound->EvaluateAt(compound->PieceStart(i) - compound->parameterShift));
        // The piece starts leave out the end of the last piece, so it is added here: 4 pieces give
        // 5 vertices.
        vertices.push_back(segment.EndPoint());
        return vertices;
    }
    const std::vector<GeoSeg> pieces = segment.Explode();
    for (const GeoSeg& piece : pieces)
        vertices.push_back(piece.StartPoint());
    if (!pieces.empty())
        vertices.push_back(pieces.back().EndPoint());
    return vertices;
}

// The size of PolylineVertices, without evaluating a point where the compound is whole.
int VertexCountOf(const GeoSeg& segment) {
    // This has to agree with PolylineVertices, since the marks are sized by the count and
    // addressed by vertex index.
    if (const GeoVrb* compound = WholeCompound(segment))
        return compound->pieceCount + 1;
    return static_cast<int>(PolylineVertices(segment).size());
}

} // namespace

// ---- Construction --------------------------------------------------------------------------

GPolyline::GPolyline(std::span<const GeoVec3> points, std::string_view name)
    : GObjectClass(GeoSegMakePolyline(points), name) {
    // A single point makes no segment but stays one vertex.
    count = points.size() == 1 ? 1 : VertexCountOf(segment);
    vertexMarks.Reset(count);
}

GPolyline::GPolyline(const GeoSeg& source, std::string_view name)
    : GObjectClass(GeoSegFlattenToPolyline(source, gArcFitTolerance), name) {
    // The vertices are counted on the flattened segment, the one GetVertices reads, and not on the
    // source.
    count = VertexCountOf(segment);
    vertexMarks.Reset(count);
}

// Starts with a placeholder curve over an empty parameter range; ReadRecord or another call that
// assigns a segment gives it its shape.
GPolyline::GPolyline() : GObjectClass(GeoSeg(0.0, 0.0, std::make_unique<GeoKVoid>()), {}) {}

GPolyline::GPolyline(const GPolyline& other) : GObjectClass(other), count(other.count) {
    vertexMarks.Reset(count);
}

// ---- Vertices ------------------------------------------------------------------------------

std::vector<GeoVec3> GPolyline::GetVertices() const {
    return PolylineVertices(segment);
}

void GPolyline::Rebuild(std::span<const GeoVec3> points) {
    const int n = static_cast<int>(points.size());
    // With an unchanged number of vertices the marks stay, so vertices that were just dragged
    // remain selected.
    if (n != count) {
        count = n;
        vertexMarks.Reset(n);
    }
    AssignSegment(GeoSegMakePolyline(points));
    ReleaseRenderCache();
}

void GPolyline::SetPointCount(int n) {
    if (n < 0 || n == count)
        return;
    MarkChanged();
    std::vector<GeoVec3> vertices = GetVertices();
    // New vertices repeat the last one: defined points that add no length until placed.
    const GeoVec3 filler = vertices.empty() ? GeoVec3(0.0, 0.0, 0.0) : vertices.back();
    // Growing from A, B, C to 5 gives A, B, C, C, C, and shrinking cuts from the end. The repeated
    // vertices form pieces of zero length, which PolylineVertices keeps when the segment covers
    // the whole compound.
    vertices.resize(static_cast<size_t>(n), filler);
    AssignSegment(GeoSegMakePolyline(vertices));
    ReleaseRenderCache();
    // Both sizes are needed here, so count may take its new value only after this step. The mark
    // storage is left alone when the new number of vertices needs as many bytes as the old one.
    if (GVertexMarks::ByteCount(n) != GVertexMarks::ByteCount(count)) {
        if (n < kMarkedVertexLimit)
            vertexMarks.Resize(n);
        else
            vertexMarks.Clear();
    }
    count = n;
}

GeoVec3 GPolyline::GetPoint(int i) const {
    // Each call derives all vertices from the segment again. A loop over many points should call
    // GetVertices once instead.
    const std::vector<GeoVec3> vertices = GetVertices();
    return i >= 0 && static_cast<size_t>(i) < vertices.size() ? vertices[static_cast<size_t>(i)]
                                                              : gUndefinedPoint;
}

void GPolyline::SetPoint(int i, const GeoVec3& point) {
    std::vector<GeoVec3> vertices = GetVertices();
    if (i < 0 || static_cast<size_t>(i) >= vertices.size())
        return;
    // Only this vertex moves. On a closed polyline the matching end is not carried along as it is
    // in TransformSelected, so a caller that wants it to stay closed has to set both ends.
    vertices[static_cast<size_t>(i)] = point;
    AssignSegment(GeoSegMakePolyline(vertices));
    ReleaseRenderCache();
}

// ---- Record --------------------------------------------------------------------------------

void GPolyline::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    const std::vector<GeoVec3> vertices = GetVertices();
    // The number comes from the vertices about to be written and not from the stored count, so
    // "num" matches the rows that follow.
    WriteFormatted(file, "     num %d", static_cast<int>(vertices.size()));
    WriteFormatted(file, "\n     rigid %d", HasFlag(GOF_RIGID) ? 1 : 0);
    for (const GeoVec3& vertex : vertices)
        WriteFormatted(file, "\n\t x %16.10f  y %16.10f", vertex.x, vertex.y);
    WriteFormatted(file, "\n");
}

void GPolyline::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    const GPointRowBody body = ReadPointRowBody(file);
    // Rebuild takes the number of points from the rows read, so the count and the marks follow the
    // file.
    Rebuild(body.points);
    SetFlags(GOF_RIGID, body.rigid);
    SetModified(true);
}

// ---- Boxes and filter ----------------------------------------------------------------------

GBox2 GPolyline::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    GBox2 box;
    for (const GeoVec3& vertex : GetVertices()) {
        const GeoVec3 mapped = GeoVec3ToGlobal(vertex, frame);
        // A vertex that does not map to a valid point is left out, so that it cannot spoil the box
        // for the others.
        if (GeoVec3IsValid(mapped))
            GBox2ExtendByPoint(box, mapped);
    }
    box.Grow(100.0 * gTolerance);
    SetCachedBox(box);
    return box;
}

GBox2 GPolyline::GetBox2D() {
    GBox2 box;
    for (const GeoVec3& vertex : GetVertices())
        if (GeoVec3IsValid(vertex))
            GBox2ExtendByPoint(box, vertex);
    return box;
}

bool GPolyline::MatchesFilter(uint64_t filter) const {
    // Bit 0x200000 matches only while the segment is closed; one of the low 13 bits is enough for
    // an open or a closed polyline.
    return ((filter & 0x200000u) != 0 && segment.IsClosed()) || (filter & 0x1FFFu) != 0;
}

// ---- Drawing and drags ---------------------------------------------------------------------

void GPolyline::Draw(GDevice& device) {
    OutputCurve(device);
    // This test guards only the vertex markers; the curve has already been put out above.
    if (!GObjectIsShownAndDrawable(this) || !HasVertexMarks())
        return;
    device.SetFillColour(GSegmentMarkerFill());
    const bool emphasised = IsEmphasised();
    const std::vector<GeoVec3> vertices = GetVertices();
    // An emphasised polyline shows a marker at every vertex, otherwise just the marked ones get
    // one.
    for (size_t i = 0; i < vertices.size(); ++i)
        if (emphasised || IsVertexMarked(static_cast<int>(i)))
            device.DrawMarker(vertices[i]);
}

void GPolyline::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    const uint32_t marked = SelectionMark();
    if (marked == 0 && pickMark == kPickNone)
        return;
    // A rigid polyline, one selected as a whole or one picked on its curve is dragged as one
    // segment, without taking it apart into vertices. The parent group is told so that it can
    // react to the changed child.
    if (HasFlag(GOF_RIGID) || marked == 0xFFFFFFFFu || pickMark == 1) {
        AssignSegment(WholeObjectDragged(request));
        if (GObject* group = GObjectParentGroup(this))
            group->ChildChanged(this);
        SetModified(true);
        return;
    }
    std::vector<GeoVec3> vertices = GetVertices();
    const int last = static_cast<int>(vertices.size()) - 1;
    // Whether the polyline is closed has to be settled from the segment before the drag, because
    // moving one end would make the vertices look open.
    const bool closed = segment.IsClosed() && last > 0;
    bool firstMoved = false;
    bool lastMoved = false;
    for (int i = 0; i <= last && i < count; ++i) {
        // pickMark holds the vertex index plus 2, so a value of 5 drags vertex 3 even if that
        // vertex is not marked.
        if (!IsVertexMarked(i) && i != pickMark - 2)
            continue;
        vertices[static_cast<size_t>(i)] = DraggedPoint(request, vertices[static_cast<size_t>(i)]);
        firstMoved = firstMoved || i == 0;
        lastMoved = lastMoved || i == last;
    }
    // The first and the last vertex of a closed polyline are one point: whichever of them was
    // dragged carries the other along, so the polyline stays closed.
    if (closed && lastMoved && !firstMoved)
        vertices.front() = vertices.back();
    else if (closed)
        vertices.back() = vertices.front();
    // The vertices keep their number and order, so as a rule the marks outlast the drag and the
    // next one moves the same vertices.
    Rebuild(vertices);
    SetModified(true);
}

// ---- Picking and selection -----------------------------------------------------------------

GObject* GPolyline::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!HasVertexMarks())
        return nullptr;
    GObject* result = GSegment::Pick(pickLine, tolerance, record);
    if (!result)
        return nullptr;
    // A hit on the curve counts first as a pick of the whole object; a vertex within reach
    // replaces this value below.
    pickMark = 1;
    // Without this option single vertices are not offered, and a following drag moves the entire
    // polyline.
    if ((record.pickOptions & kPickOptionControlPoints) == 0)
        return result;
    const std::vector<GeoVec3> vertices = GetVertices();
    double best = tolerance;
    for (int i = 0; i < count && static_cast<size_t>(i) < vertices.size(); ++i) {
        const double distance = pickLine.DistanceTo(vertices[static_cast<size_t>(i)]);
        if (distance >= best)
            continue;
        // Later vertices must now be nearer still. With a tolerance of 3 and distances 2, 2.5 and
        // 1, vertices 0 and 2 are offered and pickMark ends at 4.
        best = distance;
        pickMark = 2 + i;
        GOfferControlPointHit(record, this, distance, vertices[static_cast<size_t>(i)],
                              FormatInt(i) + std::string(gTextSnapCtrl.Text()));
        result = this;
    }
    return result;
}

void GPolyline::SetSelectionMark(uint32_t bits) {
    GObject::SetSelectionMark(bits);
    // Other values, such as the one for a partly selected polyline, leave the vertex marks as they
    // are.
    if (bits == 0xFFFFFFFFu || bits == 0)
        vertexMarks.SetAll(bits != 0);
}

void GPolyline::SelectInRect(SelectionBox& box) {
    pickMark = kPickNone;
    if (!HasVertexMarks())
        return;
    // The former marks are dropped before the tests below, so a hidden polyline or one outside the
    // window keeps none of them.
    vertexMarks.SetAll(false);
    if (!GObjectIsShownAndDrawable(this) || !IsDisplayed() || HasFlag(GOF_FOREIGN_PLANE))
        return;
    if (!box.Overlaps(GetCachedBox()))
        return;
    const GeoAxes& frame = box.FrameOf(*this);
    const std::vector<GeoVec3> vertices = GetVertices();
    // Without vertices this starts as false, so an empty polyline is never applied as fully
    // selected.
    bool all = !vertices.empty();
    bool some = false;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (box.ContainsPoint(GeoVec3ToGlobal(vertices[i], frame))) {
            vertexMarks.Set(static_cast<int>(i), true);
            NoteSelectionShown();
            some = true;
        } else {
            all = false;
        }
    }
    // With 4 of 5 vertices inside, the polyline counts as partly selected and the marks set above
    // name the 4.
    if (all)
        box.Apply(this, 0xFFFFFFFFu, box.mode);
    else if (some)
        box.Apply(this, kPolylinePartlySelected, box.mode);
}

// ---- Contour, region and conversion --------------------------------------------------------

void GPolyline::SetContour(const GeoSeg& contour) {
    // Handing the polyline its own segment changes nothing and does not mark it modified.
    if (&contour == &segment)
        return;
    AssignSegment(GeoSegFlattenToPolyline(contour, gArcFitTolerance));
    count = VertexCountOf(segment);
    // The old marks name vertices of the former contour, so they are dropped even if the new one
    // has as many vertices.
    vertexMarks.Reset(count);
    SetModified(true);
}

const GeoBer& GPolyline::GetRegion(GeoBer& buffer) const {
    // The direction is changed on a copy, so the polyline keeps its own. The returned reference is
    // the caller's buffer and lasts only as long as that does.
    GeoSeg loop(segment);
    loop.MakeCounterClockwise();
    buffer = GeoBer(loop);
    return buffer;
}

std::unique_ptr<GObject> GPolyline::ConvertToGroup() {
    const std::vector<GeoVec3> vertices = GetVertices();
    if (vertices.size() < 2)
        return nullptr;
    std::unique_ptr<GGroup> group = GConversionGroup(*this);
    // Each pair of neighbours gives one line, so 4 vertices give 3 lines. A closed polyline
    // repeats its first vertex at the end, so its closing edge needs no extra step.
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        GConversionAppend(*group, std::make_unique<GLine>(vertices[i], vertices[i + 1], std::string_view{}),
                          *this);
    return group;
}
