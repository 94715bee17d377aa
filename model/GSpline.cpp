// The spline object: control points and curve construction, boxes, guides, drawing,
// transforms, control-point picking, window selection, its region and its "SPLINE" record.
#include "model/GSpline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSpline.h"
#include "model/DrawStyle.h"
#include "model/GControlPointHit.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GModelContainer.h"
#include "model/GObjectRecord.h"
#include "model/GPointRows.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

namespace {

// Control points from index 30 on have no handle bit.
constexpr int kSplineHandlePoints = 30;

// Chooses the construction from the type byte. A value that names neither of the two cases falls
// to the interpolating form, so an unknown type read from a file still gives a curve, while the
// `type` field keeps the value as read.
GeoSeg SplineCurve(uint8_t type, std::span<const GeoVec3> points) {
    switch (static_cast<SplineType>(type)) {
    case SplineType::SPLINE_APPROXIMATING:
        return GeoSegMakeQuadraticSpline(points);
    case SplineType::SPLINE_LOCAL:
        return GeoSegMakeCubicSpline(points);
    default:
        return GeoSegMakeInterpolatingSpline(points);
    }
}

// Stands in for the curve of a spline without enough points: the segment still owns a curve
// object, over the empty range 0 to 0, instead of a null pointer.
GeoSeg EmptySegment() {
    return GeoSeg(0.0, 0.0, std::make_unique<GeoKVoid>());
}

} // namespace

// ---- Construction --------------------------------------------------------------------------

GSpline::GSpline(std::span<const GeoVec3> controlPoints, uint8_t splineType, std::string_view name)
    : GObjectClass(EmptySegment(), name), type(splineType) {
    // One point makes no curve: the object keeps the void segment and an empty point list, but its
    // name and type are set.
    if (controlPoints.size() < 2)
        return;
    // Points beyond kSplineMaxPoints are dropped without notice, so `points.back()` below is the
    // last point kept, not the last one passed in.
    const size_t count = std::min<size_t>(controlPoints.size(), kSplineMaxPoints);
    points.assign(controlPoints.begin(), controlPoints.begin() + static_cast<std::ptrdiff_t>(count));
    BuildCurve(points.front(), points.back());
}

// Takes the type and control points of `other` but the curve given by the caller, with an empty
// name. The limits of `other` are not taken over, since they describe the ends of its own curve.
GSpline::GSpline(const GSpline& other, const GeoSeg& curve)
    : GObjectClass(curve, {}), type(other.type), points(other.points) {
    if (points.size() < 2)
        MakeEmpty();
}

GSpline::GSpline(const GSpline& other)
    : GObjectClass(other), type(other.type), points(other.points), limitStart(other.limitStart),
      limitEnd(other.limitEnd), limited(other.limited) {
    if (points.size() > kSplineMaxPoints)
        points.resize(kSplineMaxPoints);
    if (points.size() < 2)
        MakeEmpty();
}

// The one state for a spline with fewer than two points. `limited` is cleared with them, so that
// RecordEnd stops answering with the limits of the curve that is gone.
void GSpline::MakeEmpty() {
    points.clear();
    limited = false;
    AssignSegment(EmptySegment());
}

// Builds the curve from `points` and `type`, then cuts it to run from `start` to `end`. Equal ends
// ask for the whole curve. Gives false only when different ends were asked for but the cut curve's
// own ends met, so that the whole curve was taken instead; `limited` tells afterwards whether a
// cut is in force.
bool GSpline::BuildCurve(const GeoVec3& start, const GeoVec3& end) {
    GeoSeg curve = SplineCurve(type, points);
    bool whole = false;
    limited = false;
    if (!GeoVec3Equal(start, end)) {
        curve.SetEndPoints(start, end);
        // The record keeps only the two end points, and equal ones read back as the whole
        // curve: a curve limited to where its ends meet is held whole, as it will be read.
        if (GeoVec3Equal(curve.StartPoint(), curve.EndPoint())) {
            // SetEndPoints has already changed `curve`, so the whole one has to be constructed
            // anew.
            curve = SplineCurve(type, points);
            whole = true;
        } else {
            // The limits are kept as they were asked for, not as the curve computes its ends;
            // RecordEnd compares the two later.
            limitStart = start;
            limitEnd = end;
            limited = true;
        }
    }
    AssignSegment(curve);
    ReleaseRenderCache();
    return !whole;
}

// Gives the stored limit while it still compares equal to the curve's end, so that writing or
// rebuilding starts from the same coordinates as before instead of recomputed ones. A limit that
// no longer matches, or a curve that is not limited, gives the curve's end.
GeoVec3 GSpline::RecordEnd(const GeoVec3& limit, const GeoVec3& end) const {
    return limited && GeoVec3Equal(limit, end) ? limit : end;
}

// Replaces the control points and builds the curve between the given ends. Fewer than two points
// empty the spline and still give true, because false is kept for ends that could not be held (see
// BuildCurve).
bool GSpline::Rebuild(std::span<const GeoVec3> controlPoints, const GeoVec3& start, const GeoVec3& end) {
    if (controlPoints.size() < 2) {
        MakeEmpty();
        return true;
    }
    const size_t count = std::min<size_t>(controlPoints.size(), kSplineMaxPoints);
    // The span may view this spline's own points: copy before replacing them.
    std::vector<GeoVec3> copied(controlPoints.begin(),
                                controlPoints.begin() + static_cast<std::ptrdiff_t>(count));
    points = std::move(copied);
    return BuildCurve(start, end);
}

// The new curve keeps the end points of the old one. RecordEnd returns copies, worked out from the
// old segment before Rebuild starts, so they stay valid while BuildCurve overwrites the limits and
// the segment.
void GSpline::SetType(uint8_t newType) {
    MarkChanged();
    type = newType;
    const std::vector<GeoVec3> kept = points;
    Rebuild(kept, RecordEnd(limitStart, StartPoint()), RecordEnd(limitEnd, EndPoint()));
}

// Changes the point list only; the curve stays as it was until a call that goes through
// BuildCurve, such as SetType. A count out of range or equal to the present one does nothing and
// marks no change.
void GSpline::SetPointCount(int n) {
    if (n < 0 || n > kSplineMaxPoints || n == PointCount())
        return;
    MarkChanged();
    // Going from 3 to 5 appends two points at the origin, to be placed with SetPoint; going from 5
    // to 3 drops the last two.
    points.resize(static_cast<size_t>(n), GeoVec3(0.0, 0.0, 0.0));
}

// An index out of range gives gUndefinedPoint, so a caller can probe without checking PointCount
// first.
GeoVec3 GSpline::GetPoint(int i) const {
    return i >= 0 && i < PointCount() ? points[static_cast<size_t>(i)] : gUndefinedPoint;
}

// Like SetPointCount, this leaves the curve alone, so several points can be set before one
// rebuild. An index out of range is ignored.
void GSpline::SetPoint(int i, const GeoVec3& point) {
    if (i < 0 || i >= PointCount())
        return;
    MarkChanged();
    points[static_cast<size_t>(i)] = point;
}

// ---- Record --------------------------------------------------------------------------------

void GSpline::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    // The ends are written besides the control points because a limited curve cannot be recovered
    // from the points alone.
    const GeoVec3 start = RecordEnd(limitStart, StartPoint());
    const GeoVec3 end = RecordEnd(limitEnd, EndPoint());
    const int count = PointCount();
    if (version < kCurrentFileVersion) {
        // The older form is read by position, not by key, so the order here must match ReadRecord.
        // The constant 0.0 fills a field that ReadRecord reads and discards. The rigid flag has no
        // place in this form.
        WriteFormatted(file, " %d\t%16.10f %3d %16.10f %16.10f %16.10f %16.10f", count, 0.0,
                       static_cast<int>(type), start.x, start.y, end.x, end.y);
        for (const GeoVec3& point : points)
            WriteFormatted(file, "%16.10f%16.10f", point.x, point.y);
        WriteFormatted(file, "\n");
        return;
    }
    // In the current form each value follows its key, and ReadRecord finds it by that key.
    WriteFormatted(file, "     num %d", count);
    WriteFormatted(file, "\n      type %d", static_cast<int>(type));
    WriteFormatted(file, "\n     rigid %d", HasFlag(GOF_RIGID) ? 1 : 0);
    WriteFormatted(file, "\n\txs %16.10f ys %16.10f", start.x, start.y);
    for (const GeoVec3& point : points)
        WriteFormatted(file, "\n\t x %16.10f  y %16.10f", point.x, point.y);
    WriteFormatted(file, "\n\txe %16.10f ye %16.10f", end.x, end.y);
    WriteFormatted(file, "\n");
}

void GSpline::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // The count from the file only limits what is kept: the points are those actually read, at
    // most 32 of them, so no count sizes anything.
    int64_t declared = 0;
    // Everything is gathered in locals first: the curve can be built only once the type, the
    // points and both ends are known.
    int typeRead = 0;
    bool rigid = false;
    GeoVec3 start(0.0, 0.0, 0.0);
    GeoVec3 end(0.0, 0.0, 0.0);
    std::vector<GeoVec3> read;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        declared = ReadInt(file);
        // Skips the unused field between the count and the type; without this read every later
        // value would shift by one.
        ReadDouble(file);
        // In the older form any type other than 0 is taken as 1.
        typeRead = ReadInt(file) != 0 ? 1 : 0;
        start.x = ReadDouble(file);
        start.y = ReadDouble(file);
        end.x = ReadDouble(file);
        end.y = ReadDouble(file);
        read = ReadCompactPointRow(file, declared, kSplineMaxPoints);
    } else {
        // Collects the point coordinates: each key not handled by name below is passed on to it.
        GPointRowReader rows(kSplineMaxPoints);
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "num")
                declared = ReadUnsigned(file);
            else if (key == "type" || key == "apr")
                typeRead = ReadInt(file);
            else if (key == "rigid")
                rigid = ReadInt(file) != 0;
            else if (key == "xs")
                start.x = ReadDouble(file);
            else if (key == "ys")
                start.y = ReadDouble(file);
            else if (key == "xe")
                end.x = ReadDouble(file);
            else if (key == "ye")
                end.y = ReadDouble(file);
            else
                rows.Take(key, file);
        });
        // The count is applied after the whole section is read, so "num" need not come before the
        // points.
        read = rows.Points(static_cast<uint64_t>(declared));
    }
    // Must be set before Rebuild, which chooses the construction from `type`.
    type = static_cast<uint8_t>(typeRead);
    SetFlags(GOF_RIGID, rigid);
    // Ends that meet do not fail the read: the spline is kept with its whole curve and the user is
    // told by a note.
    if (!Rebuild(read, start, end))
        GRecordReadReport(file, GRecordObjectNote(gTextNameSpline.Text(), GetName(), gTextSplineEndsMeet.Text()));
    SetModified(true);
}

// ---- Boxes, guides and filter --------------------------------------------------------------

GBox2 GSpline::StoreBox(const GBox2& box) {
    // Constructed before the assignment and destroyed on return, so its lifetime spans the change
    // of the box.
    const GCachedBoxWatch watch(*this);
    controlBox = box;
    return controlBox;
}

// Flattens the curve as seen in `frame` and boxes the resulting points. The returned box, also
// cached, covers the curve alone; `controlBox` covers the control points too. A spline that is not
// displayed gives a default box and leaves both stored boxes untouched.
GBox2 GSpline::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    const GCachedBoxWatch watch(*this); // the box it gives is its own, not the one it returns
    const GeoSeg mapped = segment.TransformedCopy(frame);
    std::vector<GeoVec3> flat(101);
    const int count = mapped.Polygonize(5, 100, flat.data(), 2.0);
    GBox2 box;
    for (int i = 0; i < count; ++i)
        if (GeoVec3IsValid(flat[static_cast<size_t>(i)]))
            GBox2ExtendByPoint(box, flat[static_cast<size_t>(i)]);
    box.Grow(gPickSize);
    SetCachedBox(box);
    // Copied after Grow, so the pick margin surrounds the curve; control points outside it extend
    // the box exactly to themselves, with no margin.
    controlBox = box;
    for (const GeoVec3& point : points) {
        const GeoVec3 mappedPoint = GeoVec3ToGlobal(point, frame);
        if (GeoVec3IsValid(mappedPoint))
            GBox2ExtendByPoint(controlBox, mappedPoint);
    }
    return box;
}

// With the input point on the first or last control point, the opposite one is offered as a guide
// point. If the two coincide, both tests hold and both are offered.
void GSpline::BuildGuides(GEditGuideContext& context) {
    if (points.empty() || !context.container)
        return;
    const std::string label(gTextSnapEnd.Text());
    if (GeoVec3Equal(context.inputPoint, points.front()))
        context.container->AddGuidePoint(points.back(), label);
    if (GeoVec3Equal(context.inputPoint, points.back()))
        context.container->AddGuidePoint(points.front(), label);
    context.container->AddGuidesAtInput(context);
}

bool GSpline::MatchesFilter(uint64_t filter) const {
    // The bit 0x200000 accepts closed splines only; any bit of 0x10FFF accepts every spline, open
    // or closed.
    return ((filter & 0x200000u) != 0 && segment.IsClosed()) || (filter & 0x10FFFu) != 0;
}

// Bit 0 is the start, bit 1 the end and bit 2 + i control point i: 3 points give 5 bits, (1 << 5)
// - 1 = 0x1F. From 30 points on the mask is full, and is given directly because shifting a 32-bit
// value by 32 is undefined.
uint32_t GSpline::SelectableMask() const {
    const int bits = PointCount() + 2;
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

// ---- Drawing -------------------------------------------------------------------------------

void GSpline::Draw(GDevice& device) {
    OutputCurve(device);
    if (!GObjectIsShownAndDrawable(this))
        return;
    device.SetFillColour(GSegmentMarkerFill());
    // Without emphasis only the selected handles are marked, by the bits of SelectableMask; with
    // it, all control points are.
    if (!IsEmphasised()) {
        const uint32_t marked = SelectedBits();
        if ((marked & 1u) != 0)
            device.DrawMarker(StartPoint());
        if ((marked & 2u) != 0)
            device.DrawMarker(EndPoint());
        // The last handle, i = 29, uses bit 31; a larger i would shift the bit out of the word.
        for (int i = 0; i < std::min(PointCount(), kSplineHandlePoints); ++i)
            if ((marked & (4u << i)) != 0)
                device.DrawMarker(points[static_cast<size_t>(i)]);
        return;
    }
    for (const GeoVec3& point : points)
        device.DrawMarker(point);
    if (type != static_cast<uint8_t>(SplineType::SPLINE_APPROXIMATING))
        return;
    device.SetKindPen(static_cast<int>(DrawStyleKind::Guide));
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        device.DrawLine(points[i], points[i + 1]);
}

void GSpline::DrawPoints(GDevice& device) {
    device.SetFillColour(GSegmentMarkerFill());
    device.DrawMarker(StartPoint());
    device.DrawMarker(EndPoint());
    for (const GeoVec3& point : points)
        device.DrawMarker(point);
}

// ---- Transforms ----------------------------------------------------------------------------

void GSpline::Move(const GeoVec3& vector) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Move(vector);
    // The control points and the curve are moved separately by the same vector. The curve is moved
    // in place, not rebuilt, so its cut ends stay cut; Mirror, Rotate and TransformByFrame work
    // the same way.
    ChangePoints([&](GeoVec3& point) { point = point + vector; });
    segment.curve->Translate(vector);
    SetModified(true);
}

void GSpline::Mirror(const GeoGrd& line) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Mirror(line);
    // The mirror plane stands upright on the line.
    const GeoPlane plane =
        GeoPlaneFromPointNormal(line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ)));
    // For a line along x, (1,0,0) crossed with the z axis gives the normal (0,-1,0): y is mirrored
    // about the line and z stays.
    ChangePoints([&](GeoVec3& point) { GeoVec3MirrorInPlane(point, plane); });
    segment.curve->MirrorInPlane(plane);
    SetModified(true);
}

void GSpline::Rotate(const GeoGrd& axis, double angle) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Rotate(axis, angle);
    ChangePoints([&](GeoVec3& point) { GeoVec3RotateAboutAxis(point, angle, axis); });
    segment.curve->RotateAboutAxis(axis, angle);
    SetModified(true);
}

void GSpline::Scale(const GeoVec3& centre, double factor) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Scale(centre, factor);
    // Unlike the other transforms, scaling rebuilds the curve, so its ends are taken first and
    // scaled with the points. With centre (0,0) and factor 3, an end at (2,0) becomes (6,0) and
    // the new curve is cut there.
    GeoVec3 start = RecordEnd(limitStart, StartPoint());
    GeoVec3 end = RecordEnd(limitEnd, EndPoint());
    ChangePoints([&](GeoVec3& point) { GeoVec3ScaleAbout(point, factor, centre); });
    GeoVec3ScaleAbout(start, factor, centre);
    GeoVec3ScaleAbout(end, factor, centre);
    BuildCurve(start, end);
    SetModified(true);
}

void GSpline::TransformByFrame(const GeoAxes& frame) {
    if (GObjectIsFrozen(this))
        return;
    GObject::TransformByFrame(frame);
    ChangePoints([&](GeoVec3& point) { point = GeoVec3ToGlobal(point, frame); });
    segment.curve->TransformFromFrame(frame);
    SetModified(true);
}

void GSpline::Reverse() {
    if (GObjectIsFrozen(this))
        return;
    // Points, limits and segment must turn round together: RecordEnd compares limitStart with the
    // segment's start, and TransformSelected compares that start with the first point.
    std::reverse(points.begin(), points.end());
    std::swap(limitStart, limitEnd);
    segment.Reverse();
    SetModified(true);
}

// Drags either the whole spline or the marked and picked handles, then rebuilds the curve between
// the resulting ends.
void GSpline::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this) || points.empty())
        return;
    GeoVec3 start = RecordEnd(limitStart, StartPoint());
    GeoVec3 end = RecordEnd(limitEnd, EndPoint());
    // These relations are taken before anything moves, because afterwards the dragged coordinates
    // no longer show which points lay together.
    const bool closed = GeoVec3Equal(start, end);
    const bool onFirst = points.size() > 1 && GeoVec3Equal(start, points.front());
    const bool onLast = points.size() > 1 && GeoVec3Equal(end, points.back());
    const uint32_t marked = SelectedBits();
    // A rigid spline, or one picked on its curve with no handle marked, moves as a whole: the
    // segment is replaced by its dragged copy and no rebuild is needed.
    if (HasFlag(GOF_RIGID) || (marked == 0 && pickMark == kPickCurve)) {
        AssignSegment(WholeObjectDragged(request));
        ChangePoints([&](GeoVec3& point) { point = DraggedPoint(request, point); });
        if (GObject* group = GObjectParentGroup(this))
            group->ChildChanged(this);
        SetModified(true);
        return;
    }
    bool moved = false;
    if ((marked & 1u) != 0 || pickMark == kPickStart) {
        start = DraggedPoint(request, start);
        if (closed)
            end = start;
        moved = true;
    }
    if ((marked & 2u) != 0 || pickMark == kPickEnd) {
        end = DraggedPoint(request, end);
        if (closed)
            start = end;
        moved = true;
    }
    const int last = PointCount() - 1;
    for (int i = 0; i <= last; ++i) {
        // The index is tested before the shift, which would be undefined for large i. Points from
        // index 30 on can still be dragged through `pickMark`, which is 4 + i.
        const bool hasBit = i < kSplineHandlePoints && (marked & (4u << i)) != 0;
        if (!hasBit && pickMark != 4 + i)
            continue;
        GeoVec3& point = points[static_cast<size_t>(i)];
        point = DraggedPoint(request, point);
        moved = true;
        // An end of the curve that lay on its outer control point follows it; an end cut elsewhere
        // stays where it was.
        if (i == 0 && onFirst)
            start = point;
        if (i == last && onLast)
            end = point;
        if (closed) {
            points.back() = points.front();
            start = end = points.front();
        }
    }
    BuildCurve(start, end);
    // The group is told only if a handle really moved.
    if (moved) {
        if (GObject* group = GObjectParentGroup(this))
            group->ChildChanged(this);
    }
    SetModified(true);
}

// ---- Picking and selection -----------------------------------------------------------------

GObject* GSpline::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (points.empty())
        return nullptr;
    GObject* result = GSegment::Pick(pickLine, tolerance, record);
    if ((record.pickOptions & kPickOptionControlPoints) == 0 || !IsPickCandidate(record))
        return result;
    // Shrinks with every hit, so only a point nearer than the last is offered. A point exactly at
    // the tolerance is not taken, and of two equally near the lower index wins.
    double best = tolerance;
    for (int i = 0; i < PointCount(); ++i) {
        const GeoVec3& point = points[static_cast<size_t>(i)];
        const double distance = pickLine.DistanceTo(point);
        if (distance >= best)
            continue;
        best = distance;
        // The same numbering that TransformSelected tests, so the picked point is the one dragged.
        pickMark = 4 + i;
        const bool onCurve = segment.DistanceTo(point) <= gTolerance;
        // The label starts with the index, from 0. The segment is passed only for a point lying on
        // the curve, otherwise null.
        GOfferControlPointHit(record, this, distance, point, FormatInt(i) + std::string(gTextSnapCtrl.Text()),
                              onCurve ? &segment : nullptr);
        result = this;
    }
    return result;
}

void GSpline::SelectInRect(SelectionBox& box) {
    if (!PrepareWindowSelection() || points.size() < 2)
        return;
    const EndsInWindow ends = EndPointsIn(box);
    uint32_t bits = (ends.start ? 1u : 0u) | (ends.end ? 2u : 0u);
    const GeoAxes& frame = box.FrameOf(*this);
    // Points are brought into the frame of the box before the test. With the end and point 2
    // inside, the bits are 2 | (4 << 2) = 18.
    for (int i = 0; i < std::min(PointCount(), kSplineHandlePoints); ++i)
        if (box.ContainsPoint(GeoVec3ToGlobal(points[static_cast<size_t>(i)], frame)))
            bits |= 4u << i;
    // With nothing inside, the selection is not touched.
    if (bits != 0)
        box.Apply(this, bits, box.mode);
}

// The result is the caller's `buffer`, filled here, so the reference lives only as long as that
// buffer. An open curve is taken as it is.
const GeoBer& GSpline::GetRegion(GeoBer& buffer) const {
    if (!segment.IsClosed()) {
        buffer = GeoBer(segment);
        return buffer;
    }
    GeoSeg loop = GeoSegApproximateArcs(segment, gArcFitTolerance);
    // Gives the loop one sense of rotation, whichever way the spline was drawn.
    loop.MakeCounterClockwise();
    buffer = GeoBer(loop);
    return buffer;
}
