// The arc object: boxes with the centre, handle markers, handle drags, window selection and the
// region of a full circle.
#include "model/GArc.h"

#include "kernel/GeoBer.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

GArc::GArc(const GeoSeg& curve, std::string_view name) : GObjectClass(curve, name) {}

GArc::GArc(GeoSeg&& curve, std::string_view name) : GObjectClass(std::move(curve), name) {}

GArc::GArc(const GArc& other) : GObjectClass(other) {}

GBox2 GArc::StoreBox(const GBox2& box) {
    const GCachedBoxWatch watch(*this);
    centreBox = box;
    return centreBox;
}

GBox2 GArc::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    const GCachedBoxWatch watch(*this); // the box it gives is its own, not the one it returns
    const GBox2 box = ExactBoxIn(frame);
    // ExactBoxIn has stored the box as the centre box (StoreBox).
    GBox2ExtendByPoint(centreBox, GeoVec3ToGlobal(segment.Center(), frame));
    return box;
}

GBox2 GArc::GetBox2D() {
    GBox2 box = GBox2FromPoint(StartPoint());
    GBox2ExtendByPoint(box, EndPoint());
    const GeoVec3 c = segment.Center();
    const double r = segment.Radius();
    const GeoVec3 extremes[4] = {c + gUnitX * r, c + gUnitY * r, c - gUnitX * r, c - gUnitY * r};
    for (const GeoVec3& extreme : extremes)
        if (segment.DistanceTo(extreme) <= gTolerance)
            GBox2ExtendByPoint(box, extreme);
    return box;
}

bool GArc::MatchesFilter(uint64_t filter) const {
    return (filter & 0x2FFFu) != 0 || ((filter & 0x200000u) != 0 && segment.IsClosed());
}

void GArc::Draw(GDevice& device) {
    OutputCurve(device);
    if (!GObjectIsShownAndDrawable(this))
        return;
    device.SetFillColour(GSegmentMarkerFill());
    if (IsEmphasised()) {
        DrawPoints(device);
        return;
    }
    if (segment.IsClosed())
        return;
    const uint32_t marked = SelectedBits();
    if ((marked & 1u) != 0)
        device.DrawMarker(StartPoint());
    if ((marked & 2u) != 0)
        device.DrawMarker(EndPoint());
}

bool GArc::DrawsPenAlone() const {
    // The cheap tests first: a partial drawing asks it of every object near the part.
    return (!IsEmphasised() && ((SelectedBits() & 3u) == 0 || segment.IsClosed())) ||
           !GObjectIsShownAndDrawable(this);
}

void GArc::DrawPoints(GDevice& device) {
    device.SetFillColour(GSegmentMarkerFill());
    device.DrawMarker(StartPoint());
    device.DrawMarker(segment.Center());
    if (segment.IsClosed())
        return;
    device.DrawMarker(EndPoint());
    device.DrawMarker(segment.PointAt(0.5 * (segment.t0 + segment.t1)));
}

void GArc::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    GeoSeg moved;
    switch (DraggedHandles()) {
    case 0:
        return;
    case 1: {
        const GeoVec3 start = DraggedPoint(request, StartPoint());
        if (segment.IsClosed()) {
            moved = GeoSegMakeCircleCenterPoint(segment.Center(), start);
            break;
        }
        // A tangent arc from the end, leaving it against the arc's direction, reversed: the new
        // arc runs from the moved start to the end and arrives there with the old tangent.
        const GeoVec3 end = EndPoint();
        const GeoVec3 tangent = segment.TangentNearPoint(end);
        moved = GeoSegMakeTangentArcFrom(GeoSegMakeLine(end + tangent, end), start);
        moved.Reverse();
        break;
    }
    case 2: {
        const GeoVec3 start = StartPoint();
        const GeoVec3 tangent = segment.TangentNearPoint(start);
        moved = GeoSegMakeTangentArcFrom(GeoSegMakeLine(start - tangent, start),
                                         DraggedPoint(request, EndPoint()));
        break;
    }
    case 4:
        moved = GeoSegMakeArc3P(StartPoint(), DraggedPoint(request, segment.MidPoint()), EndPoint());
        break;
    default:
        moved = WholeObjectDragged(request);
        break;
    }
    if (moved.IsValid())
        SetContour(moved);
}

void GArc::SelectInRect(SelectionBox& box) {
    if (!PrepareWindowSelection())
        return;
    const EndsInWindow inside = EndPointsIn(box);
    const bool start = inside.start;
    const bool end = inside.end;
    const bool whole = box.Contains(GetCachedBox());
    if (!start && !end && !whole)
        return;
    const bool closed = segment.IsClosed();
    uint32_t bits = 0;
    if (start)
        bits = closed ? 0u : 1u;
    if (end && !closed)
        bits = 2;
    if (whole || (start && end && !closed))
        bits = 7;
    box.Apply(this, bits, box.mode);
}

const GeoBer& GArc::GetRegion(GeoBer& buffer) const {
    if (segment.IsClosed() && segment.Orientation(gUnitZ) < 0)
        buffer = GeoBer(GeoSegReversed(segment));
    else
        buffer = GeoBer(segment);
    return buffer;
}
