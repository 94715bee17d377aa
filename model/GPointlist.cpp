// The point list: its points and marks, boxes, drawing, transforms, point picks, window
// selection, breaking up into single points and its "POINTLIST" record.
#include "model/GPointlist.h"

#include <cmath>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GGroupConversion.h"
#include "model/GObjectRecord.h"
#include "model/GPickHits.h"
#include "model/GPoint.h"
#include "model/GPointRows.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

// The list keeps its points in one vector, with a mark per point beside it and the number of the
// last picked point. Picking and window selection fill in these two, and a selection drag reads
// them to decide which points follow; drawing reads the marks to choose the pen for each point.
// The transforms of the whole list ignore both and pass every point through one helper, which
// refuses when the list is frozen. Marks are matched to points by index alone, so replacing the
// points has to keep both in step.
GPointlist::GPointlist(std::string_view name) : GObjectClass(name) {}

GPointlist::GPointlist(std::span<const GeoVec3> initial, std::string_view name) : GObjectClass(name) {
    SetPoints(initial);
}

// The marks are sized for the copied points but start clear. The picked point is not named here
// and therefore takes its default of 0, not the value of the source.
GPointlist::GPointlist(const GPointlist& other) : GObjectClass(other), points(other.points) {
    pointMarks.Reset(PointCount());
}

void GPointlist::SetPoints(std::span<const GeoVec3> newPoints) {
    MarkChanged();
    // This comparison has to come before the assignment below, because PointCount reads the size
    // of the old vector. With an equal count the marks stay, and mark 3 then belongs to the new
    // point 3.
    if (static_cast<int>(newPoints.size()) != PointCount())
        pointMarks.Reset(static_cast<int>(newPoints.size()));
    points.assign(newPoints.begin(), newPoints.end());
}

const GPen& GPointlist::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Point);
}

// ---- Record --------------------------------------------------------------------------------

void GPointlist::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    // The version affects only the header; the body has the same labelled form whichever version
    // is written.
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteFormatted(file, "\tnum %3d", PointCount());
    WriteFormatted(file, "\n\tfig %1d", HasFlag(GOF_RIGID) ? 1 : 0);
    // Only x and y are written, and the row reader puts the points at z = 0. Each row opens with
    // its own line break, which is why one more is needed after the loop to end the last row.
    for (const GeoVec3& point : points)
        WriteFormatted(file, "\n\t  x %16.10f  y %16.10f", point.x, point.y);
    WriteFormatted(file, "\n");
}

void GPointlist::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    const GPointRowBody body = ReadPointRowBody(file);
    SetPoints(body.points);
    SetFlags(GOF_RIGID, body.rigid);
}

// ---- Boxes and filter ----------------------------------------------------------------------

GBox2 GPointlist::GetBoxIn(const GeoAxes& frame) {
    // The test for an empty list also protects the call of front() below, which needs at least one
    // point.
    if (!IsDisplayed() || points.empty())
        return GBox2{};
    GBox2 box = GBox2FromPoint(GeoVec3ToGlobal(points.front(), frame));
    for (size_t i = 1; i < points.size(); ++i) {
        const GeoVec3 mapped = GeoVec3ToGlobal(points[i], frame);
        if (GeoVec3IsValid(mapped))
            GBox2ExtendByPoint(box, mapped);
    }
    box.Grow(std::fabs(100.0 * gTolerance));
    SetCachedBox(box);
    return box;
}

GBox2 GPointlist::GetBox2D() {
    if (points.empty())
        return GBox2{};
    // Unlike GetBoxIn, this box uses the stored coordinates, adds no margin, is not cached and
    // does not depend on whether the list is displayed.
    GBox2 box = GBox2FromPoint(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        if (GeoVec3IsValid(points[i]))
            GBox2ExtendByPoint(box, points[i]);
    return box;
}

bool GPointlist::MatchesFilter(uint64_t filter) const {
    return (filter & 0xFFFFFFFFu & 0xC3Eu) != 0;
}

bool GPointlist::IsFlatIn(const GeoPlane& plane) const {
    const GeoAxes frame = GetChildFrame();
    // One point too far away settles the answer. A point at exactly 0.01 gTolerance still counts
    // as lying in the plane.
    for (const GeoVec3& point : points)
        if (std::fabs(GeoPlaneDistanceToPoint(plane, GeoVec3ToGlobal(point, frame))) > 0.01 * gTolerance)
            return false;
    return true;
}

// ---- Drawing -------------------------------------------------------------------------------

void GPointlist::Draw(GDevice& device) {
    // The effective pen shows the selected colour while the selection mark is set: each point
    // borrows the mark of its own bit. The base setter leaves the point marks alone.
    const uint32_t savedMark = SelectionMark();
    bool pointMarked = false;
    for (int i = 0; i < PointCount(); ++i) {
        pointMarked = pointMarked || pointMarks.IsSet(i);
        // The call names the base class on purpose: the list's own setter would set or clear all
        // point marks on these very values, and the loop would lose the marks it is reading.
        GObject::SetSelectionMark(pointMarks.IsSet(i) ? 1u : 0u);
        device.SwapPen(GetEffectivePen());
        device.DrawMarker(points[static_cast<size_t>(i)]);
    }
    GObject::SetSelectionMark(savedMark);
    // Clearing the borrowed mark cleared the note of the point marks with it.
    if (pointMarked)
        NoteSelectionShown();
}

// ---- Transforms ----------------------------------------------------------------------------

void GPointlist::Move(const GeoVec3& vector) {
    // A refusal means the list is frozen; returning here keeps the reference positions of the base
    // class in step with the points and leaves the list unmodified. An empty list is not refused,
    // so its reference positions still move.
    if (!ChangeAllPoints([&](GeoVec3& point) { point = point + vector; }))
        return;
    GObject::Move(vector);
    SetModified(true);
}

void GPointlist::Mirror(const GeoGrd& line) {
    // The plane stands upright on the line, its normal being level, so mirroring leaves z as it
    // is. The line must not run parallel to Z, because the cross product is then zero and gives no
    // normal.
    const GeoPlane plane =
        GeoPlaneFromPointNormal(line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ)));
    if (!ChangeAllPoints([&](GeoVec3& point) { GeoVec3MirrorInPlane(point, plane); }))
        return;
    GObject::Mirror(line);
    SetModified(true);
}

void GPointlist::Rotate(const GeoGrd& axis, double angle) {
    if (!ChangeAllPoints([&](GeoVec3& point) { GeoVec3RotateAboutAxis(point, angle, axis); }))
        return;
    GObject::Rotate(axis, angle);
    SetModified(true);
}

void GPointlist::Scale(const GeoVec3& centre, double factor) {
    if (!ChangeAllPoints([&](GeoVec3& point) { GeoVec3ScaleAbout(point, factor, centre); }))
        return;
    GObject::Scale(centre, factor);
    SetModified(true);
}

void GPointlist::TransformByFrame(const GeoAxes& frame) {
    if (!ChangeAllPoints([&](GeoVec3& point) { point = GeoVec3ToGlobal(point, frame); }))
        return;
    GObject::TransformByFrame(frame);
    SetModified(true);
}

void GPointlist::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    // With neither a selection nor a picked point there is nothing to drag, and the list is not
    // marked modified.
    if (SelectionMark() == 0 && pickedPoint == 0)
        return;
    const bool all = pickedPoint == 1 || HasFlag(GOF_RIGID);
    for (int i = 0; i < PointCount(); ++i) {
        // Marked and picked are tested together, so a point that is both moves only once. A
        // pickedPoint of 5 stands for point 3.
        if (!all && !pointMarks.IsSet(i) && pickedPoint != i + 2)
            continue;
        GeoVec3& point = points[static_cast<size_t>(i)];
        switch (request.kind) {
        case GDragMode::Move:
            point = point + request.moveVector;
            break;
        case GDragMode::Rotate:
            GeoVec3RotateAboutAxis(point, request.rotationAngle, request.rotationAxis);
            break;
        case GDragMode::Scale:
            GeoVec3ScaleAbout(point, request.scaleFactor, request.scaleCentre);
            break;
        }
    }
    SetModified(true);
}

// ---- Picking and selection -----------------------------------------------------------------

GObject* GPointlist::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    pickedPoint = 0;
    const uint64_t kinds = record.filterMask;
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || (kinds & 0xFFFu) == 0 || (kinds & 0x8u) == 0 ||
        points.empty())
        return nullptr;
    GObject* result = nullptr;
    // The limit shrinks with each nearer point. With a tolerance of 2 and distances 1.5, 1.8 and
    // 0.4, points 0 and 2 are offered and pickedPoint ends at 4. Of two equally near points the
    // first one stays.
    double best = tolerance;
    for (int i = 0; i < PointCount(); ++i) {
        const GeoVec3& point = points[static_cast<size_t>(i)];
        const double distance = pickLine.DistanceTo(point);
        if (distance >= best)
            continue;
        best = distance;
        pickedPoint = i + 2;
        // The snap kind and text are filled in only if the list of hits took this one, so they do
        // not overwrite those of another hit. The picked point and the result are kept either way.
        if (HitListInsert(record, this, distance - 0.7 * record.catchRadius, point, FilterBits())) {
            record.snapKind = kSnapKindControlPoint;
            record.infoText = GetName() + std::string(gTextSnapCtrl.Text()) + FormatInt(i);
        }
        result = this;
    }
    return result;
}

void GPointlist::SetSelectionMark(uint32_t bits) {
    GObject::SetSelectionMark(bits);
    // The value for a partly selected list passes by here, so the marks that name its selected
    // points survive.
    if (bits == 0xFFFFFFFFu || bits == 0)
        pointMarks.SetAll(bits != 0);
}

void GPointlist::SelectInRect(SelectionBox& box) {
    pickedPoint = 0;
    if (pointMarks.IsEmpty())
        return;
    // The old marks go before the visibility and overlap tests, so a list that fails them ends
    // with no point marked.
    pointMarks.SetAll(false);
    // The overlap test relies on the box last cached, normally by GetBoxIn, and spares the test of
    // each point when the window lies elsewhere.
    if (!GObjectIsShownAndDrawable(this) || !IsDisplayed() || HasFlag(GOF_FOREIGN_PLANE) ||
        !box.Overlaps(GetCachedBox()))
        return;
    const GeoAxes& frame = box.FrameOf(*this);
    // A single point outside the window clears this. With 3 of 5 points inside, the list is
    // applied as partly selected and the marks tell which 3.
    bool all = true;
    bool some = false;
    for (int i = 0; i < PointCount(); ++i) {
        if (box.ContainsPoint(GeoVec3ToGlobal(points[static_cast<size_t>(i)], frame))) {
            pointMarks.Set(i, true);
            NoteSelectionShown();
            some = true;
        } else {
            all = false;
        }
    }
    if (all)
        box.Apply(this, 0xFFFFFFFFu, box.mode);
    else if (some)
        box.Apply(this, kPointlistPartlySelected, box.mode);
}

// ---- Breaking up ---------------------------------------------------------------------------

std::unique_ptr<GObject> GPointlist::ConvertToGroup() {
    if (points.size() < 2)
        return nullptr;
    std::unique_ptr<GGroup> group = GConversionGroup(*this);
    // Each new point receives a copy of the coordinates, so the group does not depend on the list
    // afterwards.
    for (const GeoVec3& point : points)
        GConversionAppend(*group, std::make_unique<GPoint>(point, std::string_view{}), *this);
    return group;
}
