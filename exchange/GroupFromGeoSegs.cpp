// Model objects from imported geometry.
#include "exchange/GroupFromGeoSegs.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "kernel/GeoEll.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCurveFactory.h"
#include "model/GArc.h"
#include "model/GArcRecord.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

namespace {

// The curve type codes of the kernel's curves.
constexpr int kLineType = 5;
constexpr int kCircleType = 6;
constexpr int kEllipseType = 7;
constexpr int kQuadraticBezierType = 10;
constexpr int kCubicBezierType = 11;

std::unique_ptr<GGroup> NewGroup(std::string_view name = {}) {
    auto group = std::make_unique<GGroup>(name);
    group->NewId(false);
    group->SetFlags(GOF_RIGID, false);
    return group;
}

void AppendNew(GGroup& group, std::unique_ptr<GObject> object) {
    object->NewId(false);
    group.InsertOwnedAfter(std::move(object));
}

// The value as a text of ten decimals gives it back (the records' "%16.10f").
double TenDecimals(double value) {
    char text[400];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 10);
    double read = value;
    std::from_chars(text, end.ptr, read);
    return read;
}

// How far a curve's plane normal may lean out of the Z axis for the curve to count as one of the
// XY plane, which its record holds as it is.
constexpr double kInXYPlane = 1e-12;

GeoSeg StoredArc(GeoSeg segment, std::vector<std::string>* notes) {
    // The interval rule re-bases a closed curve at its start, so the arc starts at parameter 0.
    if (segment.t0 != 0.0)
        segment = GeoSeg(segment.t0, segment.t1, *segment.curve);
    const double fullCircle = 2.0 * std::numbers::pi * std::fabs(segment.Radius());
    if (std::isfinite(fullCircle) && segment.t1 > fullCircle)
        segment.t1 = fullCircle;
    // The record keeps the centre and the start point in the XY plane, with ten decimals, and
    // its reader takes the circle through them: an arc out of that plane (points of a list
    // with z, a tilted DXF arc) is read back as another arc, on a smaller circle, and one
    // longer than that circle as the full circle. Such an arc becomes now the arc it would be
    // read back as, with a note (for the longer one the note the reader would give at the next
    // open), so that what is saved is what opens again.
    const GeoVec3 c = segment.Center();
    const GeoVec3 s = segment.StartPoint();
    const GeoVec3 centre{TenDecimals(GRecordTenDecimals(c.x)), TenDecimals(GRecordTenDecimals(c.y)), 0.0};
    const GeoVec3 start{TenDecimals(GRecordTenDecimals(s.x)), TenDecimals(GRecordTenDecimals(s.y)), 0.0};
    const GeoVec3 normal = segment.CarrierPlane().normal;
    const int dir = normal.z < 0.0 ? -1 : 1;
    std::string note;
    GeoSeg stored = GArcFromRecord(centre, start, segment.t1, dir, {}, note);
    if (note.empty()) {
        if (std::fabs(normal.x) <= kInXYPlane && std::fabs(normal.y) <= kInXYPlane)
            return segment;
        note = std::string(gTextNameArc.Text()) + ": " + std::string(gTextArcOutOfPlane.Text());
    }
    if (notes && notes->size() < kMaxImportedCurveNotes)
        notes->push_back(std::move(note));
    return stored;
}

// The record writes the angle of the ellipse's X axis and its start with ten decimals, and its
// reader takes the angle into (-pi, pi] and the start into [-P/2, P/2) of the period P. Values
// at those ends would read back at the other end: the same curve, but a file that changes at
// every save. A start near the end of its range is moved to the middle by turning both axes
// over (the same ellipse, the start half a period on), and an angle whose text reads back as
// another is turned by less than 1e-10 rad to the angle that reads back as itself.
GeoSeg StoredEllipse(GeoSeg segment) {
    {
        // The record holds an ellipse of the XY plane only.
        const GeoVec3& normal = static_cast<const GeoEll&>(*segment.curve).frame.zAxis;
        if (std::fabs(normal.x) > kInXYPlane || std::fabs(normal.y) > kInXYPlane)
            return segment;
    }
    const double period = segment.curve->Period();
    if (!std::isfinite(period) || !(period > 0.0))
        return segment;
    const double span = segment.t1 - segment.t0;
    if (std::fabs(span) > period)
        segment.t1 = segment.t0 + (span > 0.0 ? period : -period);
    if (segment.t0 != 0.0)
        segment = GeoSeg(segment.t0, segment.t1, *segment.curve);
    auto& stored = static_cast<GeoEll&>(*segment.curve);
    GeoAxes& axes = stored.frame;
    const double margin = 1e-6 * period;
    if (std::fabs(stored.phase) > 0.5 * period - margin) {
        axes.xAxis = -axes.xAxis;
        axes.yAxis = -axes.yAxis;
        stored.MoveStartTo(0.5 * period);
    }
    const double written = TenDecimals(GeoAngleOf(axes.xAxis.y, axes.xAxis.x));
    const double reread = TenDecimals(GeoAngleOf(std::sin(written), std::cos(written)));
    if (reread != written) {
        // The largest angle of ten decimals below pi, which reads back as itself.
        constexpr double kLastAngleInside = 3.1415926535;
        // At the ends of (-pi, pi] the text of either end reads back as the other.
        const double angle = std::fabs(reread) >= kLastAngleInside + 0.5e-10
                                 ? (axes.xAxis.y < 0.0 ? -kLastAngleInside : kLastAngleInside)
                                 : reread;
        // The axes turned in their plane to that angle, by less than 1e-10 rad.
        const double handed = axes.zAxis.z < 0.0 ? -1.0 : 1.0;
        axes.xAxis = GeoVec3{std::cos(angle), std::sin(angle), 0.0};
        axes.yAxis = GeoVec3{-axes.xAxis.y, axes.xAxis.x, 0.0} * handed;
    }
    return segment;
}

// The objects of one segment, in order, each handed to `place`; `Segment` is const GeoSeg (copied)
// or GeoSeg (taken over).
template <class Segment, class Place>
void ObjectsOf(Segment& segment, std::vector<std::string>* notes, Place&& place) {
    // The segment itself when it may be taken over, else a const view that is copied.
    auto take = [&segment]() -> Segment&& { return std::move(segment); };
    switch (segment.CurveType()) {
    case kLineType:
        place(std::make_unique<GLine>(take(), ""));
        break;
    case kCircleType:
        place(std::make_unique<GArc>(ImportedCurveAsStored(take(), notes), ""));
        break;
    case kQuadraticBezierType:
    case kCubicBezierType:
        place(std::make_unique<GBezier>(take(), ""));
        break;
    case kEllipseType:
        place(std::make_unique<GEllipse>(ImportedCurveAsStored(segment, notes), ""));
        break;
    default:
        if (!segment.IsValid())
            break;
        for (const GeoSeg& piece : GeoSegFitArcs(segment, gArcFitTolerance, true)) {
            if (piece.CurveType() == kLineType)
                place(std::make_unique<GLine>(piece, ""));
            else if (piece.CurveType() == kCircleType)
                place(std::make_unique<GArc>(ImportedCurveAsStored(piece, notes), ""));
        }
        break;
    }
}

} // namespace

GeoSeg ImportedCurveAsStored(GeoSeg segment, std::vector<std::string>* notes) {
    switch (segment.CurveType()) {
    case kCircleType:
        return StoredArc(std::move(segment), notes);
    case kEllipseType:
        return StoredEllipse(std::move(segment));
    default:
        return segment;
    }
}

std::unique_ptr<GGroup> GroupFromGeoSegs(std::span<const GeoSeg> segments, std::vector<std::string>* notes) {
    std::unique_ptr<GGroup> group = NewGroup();
    for (const GeoSeg& segment : segments)
        ObjectsOf(segment, notes,
                  [&group](std::unique_ptr<GObject> object) { AppendNew(*group, std::move(object)); });
    return group;
}

void ObjectsTakingGeoSeg(GeoSeg&& segment, std::vector<std::unique_ptr<GObject>>& objects) {
    ObjectsOf(segment, nullptr,
              [&objects](std::unique_ptr<GObject> object) { objects.push_back(std::move(object)); });
}

std::unique_ptr<GGroup> GroupTakingObjects(std::span<std::unique_ptr<GObject>> objects,
                                           std::string_view name) {
    std::unique_ptr<GGroup> group = NewGroup(name);
    for (std::unique_ptr<GObject>& object : objects)
        AppendNew(*group, std::move(object));
    return group;
}

std::unique_ptr<GGroup> GroupFromListChildren(GObject& object, std::vector<std::string>* notes) {
    auto* list = dynamic_cast<GList*>(&object);
    if (!list)
        return nullptr;
    std::unique_ptr<GGroup> group = NewGroup();
    while (GObject* child = list->FirstChild()) {
        std::unique_ptr<GObject> taken = list->Unlink(child);
        taken->SetName("");
        taken->SetDefaultName();
        if (GObjectAs<GArc>(taken.get()) || GObjectAs<GEllipse>(taken.get()))
            taken->SetContour(ImportedCurveAsStored(taken->GetContour(), notes));
        group->InsertOwnedAfter(std::move(taken));
    }
    return group;
}
