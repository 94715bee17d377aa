// The Bezier curve object: control points, boxes, handle markers, handle drags, control-point
// picking, window selection and its "BEZIER" record.
#include "model/GBezier.h"

#include "kernel/GeoBz3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GControlPointHit.h"
#include "model/GDevice.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

namespace {

// Draws, edits, picks and stores a curve through its four control points and two end points, six
// handles that are listed in one shared order so that an index selects the point, its selection
// bit and its pick mark. GBezierGetControlPoints supplies the points and presents a quadratic
// curve as four of them. Dragging single handles and reading a record do not alter the curve in
// place: they build a new cubic curve from four points, trim it where needed and hand it over as a
// whole. GetBoxIn refreshes two boxes, one of the curve and one that also takes in the inner
// control points.
const GeoBz2* BezierOf(const GeoSeg& segment) {
    const int type = segment.CurveType();
    return type == CURVE_BEZIER2 || type == CURVE_BEZIER3 ? static_cast<const GeoBz2*>(segment.curve.get())
                                                          : nullptr;
}

bool IsCubic(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_BEZIER3;
}

// The handle bits of the six points in the order start, end, P0, P1, P2, P3, and their pick marks.
constexpr uint32_t kHandleBits[6] = {1, 2, 4, 8, 16, 32};
// Mark 3 is left out because it stands for the whole curve, so marks and bits differ: P1 has bit 8
// but mark 5. Pick sets 4 + i for Pi and must agree with this table, or TransformSelected would
// move another point.
constexpr int32_t kHandlePickMarks[6] = {1, 2, 4, 5, 6, 7};

} // namespace

void GBezierGetControlPoints(const GeoSeg& segment, std::array<GeoVec3, 4>& points) {
    const GeoBz2* bezier = BezierOf(segment);
    if (!bezier)
        return;
    points[0] = bezier->start;
    points[1] = bezier->control;
    // The cast to GeoBz3 holds only for a cubic curve, so the type is asked first. For a quadratic
    // curve both inner handles lie on the same spot.
    points[2] = IsCubic(segment) ? static_cast<const GeoBz3*>(bezier)->control2 : bezier->control;
    points[3] = bezier->end;
}

GBezier::GBezier(const GeoVec3& p0, const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3,
                 std::string_view name)
    : GObjectClass(GeoSegMakeCubicBezier(p0, p1, p2, p3), name) {}

GBezier::GBezier(const GeoSeg& curve, std::string_view name) : GObjectClass(curve, name) {}

GBezier::GBezier(GeoSeg&& curve, std::string_view name) : GObjectClass(std::move(curve), name) {}

GBezier::GBezier(const GBezier& other) : GObjectClass(other) {}

std::array<GeoVec3, 4> GBezier::ControlPoints() const {
    std::array<GeoVec3, 4> points{};
    GBezierGetControlPoints(segment, points);
    return points;
}

// Goes by the curve type alone: whatever is not quadratic gives 4, even a curve that has no
// control points.
int GBezier::ControlPointCount() const {
    return segment.CurveType() == CURVE_BEZIER2 ? 3 : 4;
}

GeoVec3 GBezier::FirstPoint() const {
    const GeoBz2* bezier = BezierOf(segment);
    return bezier ? bezier->start : gUndefinedPoint;
}

GeoVec3 GBezier::FirstControlPoint() const {
    const GeoBz2* bezier = BezierOf(segment);
    return bezier ? bezier->control : gUndefinedPoint;
}

GeoVec3 GBezier::SecondControlPoint() const {
    return IsCubic(segment) ? static_cast<const GeoBz3&>(segment.Curve()).control2 : gUndefinedPoint;
}

GeoVec3 GBezier::LastPoint() const {
    const GeoBz2* bezier = BezierOf(segment);
    return bezier ? bezier->end : gUndefinedPoint;
}

// ---- Record --------------------------------------------------------------------------------

void GBezier::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    if (!BezierOf(segment)) {
        // A curve of another kind has no control points to write: it goes as any curve without
        // a record of its own does.
        GSegment::WriteRecord(file, container, version);
        return;
    }
    WriteRecordHeader(file, kRecordKeyword, version);
    std::array<GeoVec3, 4> p = ControlPoints();
    if (segment.CurveType() == CURVE_BEZIER2) {
        // The cubic of the same shape (degree elevation): writing the single control point
        // twice would change the curve.
        const GeoVec3 control = p[1];
        // P0 (0, 0), control point (3, 3) and P3 (6, 0) give P1 (2, 2) and P2 (4, 2). The control
        // point is copied out beforehand because p[1] is overwritten here while the next line
        // still needs the old value.
        p[1] = p[0] + (control - p[0]) * (2.0 / 3.0);
        p[2] = p[3] + (control - p[3]) * (2.0 / 3.0);
    }
    // The older body is eight bare numbers with no place for trimmed ends, so it holds the control
    // points of the whole curve only.
    if (version < kCurrentFileVersion) {
        WriteFormatted(file, "\t%16.10f %16.10f %16.10f %16.10f %16.10f %16.10f %16.10f %16.10f\n", p[0].x,
                       p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
        return;
    }
    const GeoVec3 start = StartPoint();
    const GeoVec3 end = EndPoint();
    // The trimmed start is written only where it lies apart from P0, and the trimmed end below
    // only where it lies apart from P3. ReadRecord takes a missing pair as an untrimmed end.
    if (!GeoVec3Equal(start, p[0]))
        WriteFormatted(file, "\txst %16.10f yst %16.10f\n", start.x, start.y);
    WriteFormatted(file,
                   "\txs %16.10f  ys %16.10f\n\tx1 %16.10f  y1 %16.10f\n\tx2 %16.10f  y2 %16.10f\n\txe "
                   "%16.10f  ye %16.10f\n",
                   p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    if (!GeoVec3Equal(end, p[3]))
        WriteFormatted(file, "\txet %16.10f yet %16.10f\n", end.x, end.y);
}

void GBezier::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    std::array<GeoVec3, 4> p{};
    GeoVec3 trimStart = gUndefinedPoint;
    GeoVec3 trimEnd = gUndefinedPoint;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        for (GeoVec3& point : p) {
            point.x = ReadDouble(file);
            point.y = ReadDouble(file);
        }
    } else {
        // Each key tells which coordinate follows, so the points are put together correctly in
        // whatever order the keys come.
        ReadRecordSection(file, [&](const std::string& key) {
            static const struct {
                const char* x;
                const char* y;
            } kPointKeys[4] = {{"xs", "ys"}, {"x1", "y1"}, {"x2", "y2"}, {"xe", "ye"}};
            for (int i = 0; i < 4; ++i) {
                if (key == kPointKeys[i].x)
                    p[i].x = ReadDouble(file);
                else if (key == kPointKeys[i].y)
                    p[i].y = ReadDouble(file);
            }
            if (key == "xst")
                trimStart.x = ReadDouble(file);
            else if (key == "yst")
                trimStart.y = ReadDouble(file);
            else if (key == "xet")
                trimEnd.x = ReadDouble(file);
            else if (key == "yet")
                trimEnd.y = ReadDouble(file);
        });
    }
    // Always the cubic of the four points, also where a control point lies on its neighbour
    // (as a smooth SVG "S" or "T" gives it): such a curve still bends towards its other
    // control point, and taking it as the line between its ends would lose that shape.
    GeoSeg rebuilt = GeoSegMakeCubicBezier(p[0], p[1], p[2], p[3]);
    // The trim points begin as gUndefinedPoint, and one counts as given only when both its x and
    // its y are at most 1e8. Otherwise that end falls back to P0 or P3.
    const auto given = [](const GeoVec3& trim) { return trim.x <= 1e8 && trim.y <= 1e8; };
    const GeoVec3 from = given(trimStart) ? GeoVec3(trimStart.x, trimStart.y, 0.0) : p[0];
    const GeoVec3 to = given(trimEnd) ? GeoVec3(trimEnd.x, trimEnd.y, 0.0) : p[3];
    // For an untrimmed curve these are P0 and P3 themselves, so the same call serves trimmed and
    // untrimmed curves.
    rebuilt.SetEndPoints(from, to);
    AssignSegment(rebuilt);
    SetModified(true);
}

// ---- Boxes ---------------------------------------------------------------------------------

GBox2 GBezier::StoreBox(const GBox2& box) {
    // The watch is made before the box changes and lives until the return, so that it spans the
    // assignment.
    const GCachedBoxWatch watch(*this);
    // This replaces any earlier extension by P1 and P2; the next GetBoxIn of a displayed curve
    // adds them again.
    controlBox = box;
    return controlBox;
}

GBox2 GBezier::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    const GCachedBoxWatch watch(*this); // the box it gives is its own, not the one it returns
    // The curve is mapped first and measured afterwards, because in a turned frame the box of the
    // mapped curve is not the mapped old box.
    const GeoSeg mapped = segment.TransformedCopy(frame);
    std::array<GeoVec3, 4> p{};
    GBezierGetControlPoints(mapped, p);
    GBox2 box = GBox2FromPoint(mapped.StartPoint());
    GBox2ExtendByPoint(box, mapped.EndPoint());
    GBox2ExtendByPoint(box, p[0]);
    GBox2ExtendByPoint(box, p[3]);
    // Samples at about every quarter of the length, and the very end.
    const double step = 0.249 * mapped.Length();
    // A step of 0 would keep the loop below from ending. For a range of 0 to 100 and a length of
    // 100 the step is 24.9, and the samples fall at 24.9, 49.8, 74.7 and 99.6.
    if (step > 0.0) {
        for (double g = mapped.t0 + step; g < mapped.t1; g += step) {
            const GeoVec3 sample = mapped.PointAt(g);
            if (GeoVec3IsValid(sample))
                GBox2ExtendByPoint(box, sample);
        }
    }
    SetCachedBox(box);
    // Starts from the curve's box and is then extended, while box itself stays as it is for the
    // return. GetCachedBox answers this control box, so it can give a larger box than the one
    // returned here.
    controlBox = box;
    if (GeoVec3IsValid(p[1]))
        GBox2ExtendByPoint(controlBox, p[1]);
    if (GeoVec3IsValid(p[2]))
        GBox2ExtendByPoint(controlBox, p[2]);
    return box;
}

bool GBezier::MatchesFilter(uint64_t filter) const {
    // A filter of 0x200000 alone is met only by a closed curve, whereas 0x8000, the object's own
    // filter bit, is met by an open one too.
    return ((filter & 0x200000u) != 0 && segment.IsClosed()) || (filter & 0x8FFFu) != 0;
}

// ---- Drawing -------------------------------------------------------------------------------

void GBezier::Draw(GDevice& device) {
    OutputCurve(device);
    if (GObjectIsShownAndDrawable(this))
        DrawPoints(device);
}

void GBezier::DrawPoints(GDevice& device) {
    const uint32_t bits = SelectedBits();
    const bool emphasised = IsEmphasised();
    if (bits == 0 && !emphasised)
        return;
    const std::array<GeoVec3, 4> p = ControlPoints();
    device.SetFillColour(GSegmentMarkerFill());
    const GeoVec3 handles[6] = {StartPoint(), EndPoint(), p[0], p[1], p[2], p[3]};
    for (int i = 0; i < 6; ++i)
        if ((bits & kHandleBits[i]) != 0 || emphasised)
            device.DrawMarker(handles[i]);
    if (!emphasised)
        return;
    device.SetKindPen(static_cast<int>(DrawStyleKind::Guide));
    // For a quadratic curve the second of the three lines has no length, since P1 and P2 coincide.
    for (int i = 0; i < 3; ++i)
        device.DrawSegment(GeoSegMakeLine(p[i], p[i + 1]));
}

// ---- Drags, picks and selection ------------------------------------------------------------

void GBezier::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    const uint32_t marked = SelectedBits();
    GeoSeg moved;
    // A drag of the whole curve does not pass through the cubic rebuilding below, which is meant
    // for single handles.
    if (pickMark == kPickCurve || marked == 0x3Fu) {
        moved = WholeObjectDragged(request);
    } else {
        std::array<GeoVec3, 4> p = ControlPoints();
        GeoVec3 start = StartPoint();
        GeoVec3 end = EndPoint();
        // Both flags are taken before the drag. Afterwards a moved P0 would differ from an unmoved
        // start, and an untrimmed curve would be taken for a trimmed one.
        const bool startOnCurveStart = GeoVec3Equal(start, p[0]);
        const bool endOnCurveEnd = GeoVec3Equal(end, p[3]);
        GeoVec3* handles[6] = {&start, &end, &p[0], &p[1], &p[2], &p[3]};
        // Either condition is enough, so the picked handle moves together with the marked ones,
        // and a handle that is both marked and picked still moves only once.
        for (int i = 0; i < 6; ++i)
            if ((marked & kHandleBits[i]) != 0 || pickMark == kHandlePickMarks[i])
                *handles[i] = DraggedPoint(request, *handles[i]);
        moved = GeoSegMakeCubicBezier(p[0], p[1], p[2], p[3]);
        // Only an end that was trimmed before is set again; an untrimmed one stays where the new
        // curve begins or ends, at P0 or P3.
        if (!startOnCurveStart)
            moved.SetEndPoints(start, moved.EndPoint());
        // Passes the start of the curve as it now is, so the trim made in the step before is kept.
        if (!endOnCurveEnd)
            moved.SetEndPoints(moved.StartPoint(), end);
    }
    if (moved.IsValid())
        SetContour(moved);
}

GObject* GBezier::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // The curve's own pick runs first and its result is kept, so the control points can add hits
    // but do not take away a hit on the curve.
    GObject* result = GSegment::Pick(pickLine, tolerance, record);
    if ((record.pickOptions & kPickOptionControlPoints) == 0 || !IsPickCandidate(record))
        return result;
    const std::array<GeoVec3, 4> p = ControlPoints();
    double best = tolerance;
    for (int i = 0; i < 4; ++i) {
        const double distance = pickLine.DistanceTo(p[i]);
        // Each hit offered must be nearer than the one before. With a tolerance of 5 and distances
        // 4, 6, 2 and 3, P0 and P2 are offered and pickMark ends as 6. For a quadratic curve P2 is
        // as far away as P1 and is passed over.
        if (distance >= best)
            continue;
        best = distance;
        pickMark = 4 + i;
        GOfferControlPointHit(record, this, distance, p[i], GetName() + std::string(gTextSnapDir.Text()));
        result = this;
    }
    return result;
}

void GBezier::SelectInRect(SelectionBox& box) {
    if (!PrepareWindowSelection())
        return;
    // The handles are mapped into the window's frame before they are tested, as the stored curve
    // is not expressed in it.
    const GeoSeg mapped = segment.TransformedCopy(box.FrameOf(*this));
    std::array<GeoVec3, 4> p{};
    GBezierGetControlPoints(mapped, p);
    const GeoVec3 handles[6] = {mapped.StartPoint(), mapped.EndPoint(), p[0], p[1], p[2], p[3]};
    uint32_t bits = 0;
    for (int i = 0; i < 6; ++i)
        if (box.ContainsPoint(handles[i]))
            bits |= kHandleBits[i];
    // Both ends inside take every handle, even a control point outside the window. If only the
    // start of an untrimmed curve is inside, its coinciding P0 counts too and the bits are 1 + 4 =
    // 5.
    if ((bits & 3u) == 3u)
        bits = 0x3F;
    if (bits != 0)
        box.Apply(this, bits, box.mode);
}
