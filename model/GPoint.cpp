// The single-point object: position, box, transforms, picking, window selection and its
// "POINT" record.
#include "model/GPoint.h"

#include "kernel/GeoGrd.h"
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

// Everything here works on one stored position in the coordinates of the parent frame. The frame
// box, the flatness test and the window selection map it to global coordinates first, while
// drawing and picking use it as it stands. The transforms share one path: they stop at a frozen
// point before anything changes, then compute the new position and mark the object modified. A
// selection drag changes the position alone, whereas the other transforms also pass through the
// base class, the mirror only below a drawing plane.
GPoint::GPoint(const GeoVec3& position, std::string_view name) : GObjectClass(name), point(position) {}

void GPoint::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    // ReadRecord splits at the same version, so a change to either body format has to be made in
    // both methods.
    if (version < kCurrentFileVersion)
        WriteFormatted(file, "\t%16.10f %16.10f %16.10f\n", point.x, point.y, point.z);
    else
        WriteFormatted(file, "\tpx %16.10f py %16.10f pz %16.10f\n", point.x, point.y, point.z);
}

void GPoint::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    if (GRecordFileVersion() < kCurrentFileVersion) {
        point.x = ReadDouble(file);
        point.y = ReadDouble(file);
        point.z = ReadDouble(file);
        return;
    }
    // Missing keys give 0, as for every labelled body.
    GeoVec3 read{0.0, 0.0, 0.0};
    // The keys may come in any order, and the position is replaced only once the whole section has
    // been read.
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "px")
            read.x = ReadDouble(file);
        else if (key == "py")
            read.y = ReadDouble(file);
        else if (key == "pz")
            read.z = ReadDouble(file);
    });
    point = read;
}

const GPen& GPoint::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Point);
}

GBox2 GPoint::PointBoxIn(const GeoAxes& frame, double margin) {
    if (!IsDisplayed())
        return GBox2{};
    GBox2 box = GBox2FromPoint(GeoVec3ToGlobal(point, frame));
    // The box grows before it is cached, so the cached box includes the margin: x = 5 with a
    // margin of 2 spans 3 to 7.
    box.Grow(margin);
    // A margin is the size of a mark on the device, which follows the view.
    if (margin != 0.0)
        SetViewCachedBox(box);
    else
        SetCachedBox(box);
    StoreBox(box);
    return box;
}

GBox2 GPoint::GetBoxIn(const GeoAxes& frame) {
    return PointBoxIn(frame, 0.0);
}

GBox2 GPoint::GetBox2D() {
    return GBox2FromPoint(point);
}

bool GPoint::MatchesFilter(uint64_t filter) const {
    // Bit 0x800 lies within 0xC3E and matches; a filter of 0x40 alone does not.
    return (filter & 0xFFFFFFFFu & kPointFilterBits) != 0;
}

bool GPoint::IsFlatIn(const GeoPlane& plane) const {
    const GeoVec3 global = GeoVec3ToGlobal(point, GetChildFrame());
    return std::fabs(GeoPlaneDistanceToPoint(plane, global)) < GeoFineTolerance();
}

void GPoint::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    device.DrawVertex(point);
}

void GPoint::Move(const GeoVec3& vector) {
    if (!IsMovable())
        return;
    GObject::Move(vector);
    point = point + vector;
    SetModified(true);
}

void GPoint::TransformSelected(const TransformRequest& request) {
    if (!IsMovable())
        return;
    switch (request.kind) {
    case GDragMode::Move:
        point = point + request.moveVector;
        break;
    case GDragMode::Rotate:
        GeoVec3RotateAboutAxis(point, request.rotationAngle, request.rotationAxis);
        break;
    case GDragMode::Scale:
        // The offset from the centre is scaled, not the position: with centre x = 2 and factor 2,
        // x = 5 becomes 2 + 3 * 2 = 8.
        point = request.scaleCentre + (point - request.scaleCentre) * request.scaleFactor;
        break;
    }
    SetModified(true);
}

void GPoint::Mirror(const GeoGrd& line) {
    if (!IsMovable())
        return;
    if (GObjectContainingPlane(this)) {
        // The reflection in the vertical plane through the line.
        const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
        // u is the signed distance from the plane, so taking off twice that lands on the other
        // side. For a line along X through the origin the normal is (0, -1, 0); y = 3 gives u = -3
        // and ends at y = -3.
        const double u = GeoVec3Dot(point - line.origin, normal);
        point = point - normal * (2.0 * u);
        GObject::Mirror(line);
    }
    SetModified(true);
}

void GPoint::Rotate(const GeoGrd& axis, double angle) {
    if (!IsMovable())
        return;
    GObject::Rotate(axis, angle);
    GeoVec3RotateAboutAxis(point, angle, axis);
    SetModified(true);
}

void GPoint::Scale(const GeoVec3& centre, double factor) {
    if (!IsMovable())
        return;
    GObject::Scale(centre, factor);
    point = centre + (point - centre) * factor;
    SetModified(true);
}

bool GPoint::IsPointPickable(const PickHit& record) const {
    return (record.filterMask & kPickPointsBit) != 0 && IsDisplayed() && GObjectIsShownAndDrawable(this);
}

GObject* GPoint::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!IsPointPickable(record))
        return nullptr;
    const double distance = pickLine.DistanceTo(point);
    // With a tolerance of 2, distances below 2.2 hit. The negated comparison also turns away a
    // distance that is not a number.
    if (!(1.1 * tolerance > distance))
        return nullptr;
    HitListInsert(record, this, distance - 3.0 * record.catchRadius, point);
    return this;
}

void GPoint::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    if (box.ContainsPoint(GeoVec3ToGlobal(point, box.FrameOf(*this))))
        box.Apply(this, 0xFFFFFFFFu, box.mode);
}
