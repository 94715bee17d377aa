// The ellipse object: boxes with the centre, handle markers, window selection, its region and
// its "ELLIPSE" record.
#include "model/GEllipse.h"

#include <cmath>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "model/GDevice.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

namespace {

// Gives null when the segment carries another kind of curve, so callers test the result first. The
// pointer is into the segment's own curve and must not be kept once the segment is replaced.
const GeoEll* EllipseOf(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_ELLIPSE ? static_cast<const GeoEll*>(segment.curve.get()) : nullptr;
}

// The values of a record body.
struct EllipseValues {
    // A labelled record that lacks a key keeps the value given here, so without a "d" line the
    // offset is 0. A segment that holds no ellipse is written with these values too.
    double cx = 0.0, cy = 0.0, angle = 0.0, a = 0.0, b = 0.0, offset = 0.0, t1 = 0.0, t2 = 0.0;
    int dir = 1;
};

} // namespace

GEllipse::GEllipse(const GeoSeg& curve, std::string_view name) : GObjectClass(curve, name) {}

// Only the base part is copied; members that GEllipse itself declares start at their defaults.
GEllipse::GEllipse(const GEllipse& other) : GObjectClass(other) {}

// Semi-axis A lies along the frame's X axis and B along its Y axis, so with A = 2 and B = 5 the
// angle is that of the Y axis. Equal semi-axes give the X axis.
double GEllipse::MajorAxisAngle() const {
    const GeoEll* ellipse = EllipseOf(segment);
    if (!ellipse)
        return 0.0;
    const GeoAxes& frame = ellipse->frame;
    return GeoVec3AngleXY(ellipse->semiAxisA >= ellipse->semiAxisB ? frame.xAxis : frame.yAxis);
}

// ---- Record --------------------------------------------------------------------------------

void GEllipse::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    EllipseValues v;
    if (const GeoEll* ellipse = EllipseOf(segment)) {
        const GeoAxes& frame = ellipse->frame;
        // The phase is folded into both parameters because the record has no field for it: phase
        // 0.5 with t0 = 0 and t1 = 1 is written as t1 = 0.5 and t2 = 1.5.
        v = {frame.origin.x, frame.origin.y, GeoAngleOf(frame.xAxis.y, frame.xAxis.x), ellipse->semiAxisA,
             ellipse->semiAxisB, ellipse->offset, ellipse->phase + segment.t0, ellipse->phase + segment.t1,
             // A clockwise ellipse has its frame turned over: its Z axis points down.
             frame.zAxis.z < 0.0 ? -1 : 1};
    }
    // The older form has no labels, so its nine values are known by position alone; ReadRecord
    // must take them in this same order, the offset sixth.
    if (version < kCurrentFileVersion) {
        WriteFormatted(file, "\t%16.10f %16.10f %16.10f %16.10f %16.10f %16.10f %16.10f %16.10f %3d\n", v.cx,
                       v.cy, v.angle, v.a, v.b, v.offset, v.t1, v.t2, v.dir);
        return;
    }
    WriteFormatted(
        file,
        "\tcx %16.10f cy %16.10f angle %16.10f\n\ta  %16.10f b  %16.10f\n\tt1 %16.10f t2 %16.10f dir %3d\n",
        v.cx, v.cy, v.angle, v.a, v.b, v.t1, v.t2, v.dir);
    // The labelled body has no place for the offset of a parallel curve; without this line an
    // offset ellipse would read back as the plain ellipse.
    if (v.offset != 0.0)
        WriteFormatted(file, "\td  %16.10f\n", v.offset);
}

void GEllipse::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    EllipseValues v;
    // The version comes from the read in progress, not from an argument, and must split the two
    // forms at the same value as WriteRecord.
    if (GRecordFileVersion() < kCurrentFileVersion) {
        v.cx = ReadDouble(file);
        v.cy = ReadDouble(file);
        v.angle = ReadDouble(file);
        v.a = ReadDouble(file);
        v.b = ReadDouble(file);
        v.offset = ReadDouble(file);
        v.t1 = ReadDouble(file);
        v.t2 = ReadDouble(file);
        v.dir = ReadInt(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "cx")
                v.cx = ReadDouble(file);
            else if (key == "cy")
                v.cy = ReadDouble(file);
            else if (key == "angle")
                v.angle = ReadDouble(file);
            else if (key == "a")
                v.a = ReadDouble(file);
            else if (key == "b")
                v.b = ReadDouble(file);
            else if (key == "d")
                v.offset = ReadDouble(file);
            else if (key == "t1")
                v.t1 = ReadDouble(file);
            else if (key == "t2")
                v.t2 = ReadDouble(file);
            else if (key == "dir")
                v.dir = ReadInt(file);
        });
    }
    GeoSeg rebuilt = GeoSegMakeEllipseArcXY(v.cx, v.cy, v.angle, v.a, v.b, v.offset, v.t1, v.t2);
    // Turning Y and Z over together keeps the frame right-handed and leaves X, and with it the
    // angle read, as it was. The same parameters then run clockwise: with angle 0, a quarter turn
    // from +X reaches the -Y side. This has to happen before the segment is assigned.
    if (v.dir < 0 && rebuilt.CurveType() == CURVE_ELLIPSE) {
        GeoAxes& frame = static_cast<GeoEll&>(*rebuilt.curve).frame;
        frame.yAxis = -frame.yAxis;
        frame.zAxis = -frame.zAxis;
    }
    AssignSegment(rebuilt);
    SetModified(true);
}

// ---- Boxes and filter ----------------------------------------------------------------------

namespace {

// Flattens the curve's box by its two opposite corners and drops z. The segment must already be
// expressed in the frame the box is wanted in.
GBox2 ExactBox(const GeoSeg& segment) {
    const GeoBox3 box = segment.BoundingBox();
    GBox2 flat = GBox2FromPoint(GeoVec3{box.xmin, box.ymin, 0.0});
    GBox2ExtendByPoint(flat, GeoVec3{box.xmax, box.ymax, 0.0});
    return flat;
}

} // namespace

GBox2 GEllipse::StoreBox(const GBox2& box) {
    const GCachedBoxWatch watch(*this);
    centreBox = box;
    return centreBox;
}

// Two boxes result: the one returned holds the curve alone, while centreBox also takes in the
// centre. With semi-axes 4 and 2 about the origin, an arc from 45 to 135 degrees returns y from
// 1.41 to 2, but centreBox reaches down to 0. An ellipse that is not displayed gives an empty box
// and leaves the stored ones alone.
GBox2 GEllipse::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    const GCachedBoxWatch watch(*this); // the box it gives is its own, not the one it returns
    const GeoEll* ellipse = EllipseOf(segment);
    if (!ellipse || ellipse->offset != 0.0) {
        const GBox2 box = SampledBoxIn(frame);
        // SampledBoxIn has stored the box as the centre box (StoreBox).
        GBox2ExtendByPoint(centreBox, GeoVec3ToGlobal(segment.Center(), frame));
        return box;
    }
    // An ellipse has its exact box: the sampled one is grown by its sampling step, which on a
    // large ellipse would make exports and views too large.
    const GBox2 box = ExactBox(segment.TransformedCopy(frame));
    SetCachedBox(box);
    // StoreBox overwrites centreBox, so the centre can only be added after it.
    StoreBox(box);
    GBox2ExtendByPoint(centreBox, GeoVec3ToGlobal(segment.Center(), frame));
    return box;
}

// Works in the segment's own coordinates, with no frame applied. An offset curve goes to the base
// method, as the parallel curve of an ellipse is in general not an ellipse.
GBox2 GEllipse::GetBox2D() {
    const GeoEll* ellipse = EllipseOf(segment);
    return ellipse && ellipse->offset == 0.0 ? ExactBox(segment) : GSegment::GetBox2D();
}

// Bit 0x200000 accepts closed ellipses only; a bit within 0x4FFF accepts arcs as well. A filter of
// 0x1000 alone matches neither, since that bit lies outside the mask.
bool GEllipse::MatchesFilter(uint64_t filter) const {
    return ((filter & 0x200000u) != 0 && segment.IsClosed()) || (filter & 0x4FFFu) != 0;
}

// ---- Drawing -------------------------------------------------------------------------------

void GEllipse::Draw(GDevice& device) {
    OutputCurve(device);
    if (GObjectIsShownAndDrawable(this) && IsEmphasised())
        DrawPoints(device);
}

// The exact opposite of the condition under which Draw adds markers; the two must change together.
bool GEllipse::DrawsPenAlone() const {
    return !(GObjectIsShownAndDrawable(this) && IsEmphasised());
}

void GEllipse::DrawPoints(GDevice& device) {
    device.SetFillColour(GSegmentMarkerFill());
    if (!segment.IsClosed()) {
        device.DrawMarker(StartPoint());
        device.DrawMarker(EndPoint());
    }
    device.DrawMarker(segment.Center());
    const GeoEll* ellipse = EllipseOf(segment);
    if (!ellipse)
        return;
    // The axis vertices of the (offset) curve; on an arc only those that it reaches.
    const GeoVec3 c = ellipse->frame.origin;
    // The axes are brought to unit length so that the semi-axes below are true distances from the
    // centre.
    const GeoVec3 u = GeoVec3Normalized(ellipse->frame.xAxis);
    const GeoVec3 v = GeoVec3Normalized(ellipse->frame.yAxis);
    // At an axis vertex the curve's normal runs along that axis, so the offset simply adds to the
    // semi-axis: 5 with offset 1 puts the vertex 6 from the centre.
    const double a = ellipse->semiAxisA + ellipse->offset;
    const double b = ellipse->semiAxisB + ellipse->offset;
    const GeoVec3 vertices[4] = {c + u * a, c + v * b, c - u * a, c - v * b};
    for (const GeoVec3& vertex : vertices)
        if (segment.DistanceTo(vertex) <= gTolerance)
            device.DrawMarker(vertex);
}

// ---- Selection and region ------------------------------------------------------------------

void GEllipse::SelectInRect(SelectionBox& box) {
    if (!PrepareWindowSelection())
        return;
    const EndsInWindow inside = EndPointsIn(box);
    const bool whole = box.Contains(GetCachedBox());
    // A window that merely crosses the curve, holding neither an end nor the whole box, selects
    // nothing.
    if (!inside.start && !inside.end && !whole)
        return;
    // Bit 1 stands for the start and bit 2 for the end, so an arc with only its end inside gives
    // 2. Ends count on open arcs only; a closed ellipse gets 3 when its whole box is inside and
    // otherwise 0.
    const bool open = !segment.IsClosed();
    uint32_t bits = 0;
    if (open)
        bits = (inside.start ? 1u : 0u) | (inside.end ? 2u : 0u);
    if (whole)
        bits = 3;
    box.Apply(this, bits, box.mode);
}

// The result is built in the caller's buffer and the reference returned is to that buffer, so it
// lives no longer than the buffer does.
const GeoBer& GEllipse::GetRegion(GeoBer& buffer) const {
    if (!segment.IsClosed()) {
        buffer = GeoBer(segment);
        return buffer;
    }
    // A closed ellipse enters the region as a chain of arcs fitted within gArcFitTolerance, not as
    // the ellipse itself.
    const std::vector<GeoSeg> pieces = GeoSegFitArcs(segment, gArcFitTolerance, true);
    GeoSeg loop = GeoSegMakeCompound(pieces);
    // An ellipse with its frame turned over would give a clockwise loop. Reversing the loop makes
    // the outline run counter-clockwise about +Z whichever way the ellipse was drawn; the object's
    // own segment is not changed.
    if (loop.Orientation(gUnitZ) < 0)
        loop.Reverse();
    buffer = GeoBer(loop);
    return buffer;
}
