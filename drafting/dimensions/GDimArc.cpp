// Diameter and radius dimensions: the annotated arc kept counter-clockwise, the ends of the
// diameter towards the text, drags onto other circles, transforms of the arc, and the records
// "DIMDIA" and "DIMRAD" with their shared arc fields.
#include "drafting/dimensions/GDimArc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "drafting/DraftingTexts.h"
#include "kernel/GeoKrs.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

// Annotates a circle or arc with its diameter or radius, deriving the value, centre, marks and
// points from arcSegment_ and the text position. Rebuild is the centre of the flow: it turns the
// arc counter-clockwise, refreshes an automatic value, lays out the text and lets PlaceOnArc set
// the marks. Construction, drags and reading call it directly, while other changes reach it
// through UpdateGeometry once geometryValid_ is cleared. The two kinds share all of this and
// differ in the align bit set at construction, their names and their record keyword.
constinit const AppString gTextDraftDimDiaName{13708, "D-Ma\xC3\x9F", "dim-dia"};
constinit const AppString gTextDraftDimRadName{13709, "R-Ma\xC3\x9F", "dim-rad"};

namespace {

constexpr int kCircleType = 6;

constexpr GNameCounter gDimDiaNameCounter{1};
constexpr GNameCounter gDimRadNameCounter{1};

bool OnSegment(const GeoSeg& segment, const GeoVec3& point) {
    // The set test comes first, so that a missing point is never measured. The record writer uses
    // this to leave out points that are off the arc.
    return GDimen::IsSetPoint(point) && segment.DistanceTo(point) <= gTolerance;
}

// The end of the segment nearer to the point (the end when both are as near).
GeoVec3 ArcEndNearer(const GeoSeg& segment, const GeoVec3& point) {
    const GeoVec3 start = segment.StartPoint();
    const GeoVec3 end = segment.EndPoint();
    return GeoVec3Distance(start, point) < GeoVec3Distance(end, point) ? start : end;
}

// A number as a record holds it: written with ten decimals and read back.
double AsWritten(double value) {
    // The format must keep the same number of decimals as the fields in WriteArcRecord, or the arc
    // rebuilt there would differ from the one a read gives. A third becomes 0.3333333333.
    return StringToDouble(FormatText("%.10f", value));
}

// The arc about `centre` from `start` with the arc length `length`, clockwise for a negative
// `inv`; none when it has no length or radius or is longer than its circle.
GeoSeg ArcFromRecordValues(const GeoVec3& centre, const GeoVec3& start, double length, int32_t inv) {
    const GeoKrs circle(centre, {0.0, 0.0, inv < 0 ? -1.0 : 1.0}, start - centre);
    const double circumference = 2.0 * std::numbers::pi * circle.radius;
    // Written as negated comparisons so that values that are not numbers are refused too.
    if (!(length > gTolerance) || !(circle.radius > gTolerance) || length > circumference + gTolerance)
        return GeoSeg();
    // The parameter runs along the arc as a length from 0. Rounded decimals can make a full circle
    // slightly longer than its circumference, so the excess within the tolerance is cut off.
    return GeoSeg(0.0, std::min(length, circumference), circle);
}

} // namespace

GDimArc::GDimArc(uint32_t kind) {
    align_ = kind;
}

void GDimArc::KeepCounterClockwise() {
    // A normal pointing down means the arc runs clockwise. Calling this again on an arc already
    // turned changes nothing, so it can follow any step that may flip the arc.
    if (arcSegment_.IsValid() && arcSegment_.CarrierPlane().normal.z < 0.0)
        arcSegment_.Reverse();
}

void GDimArc::StartOn(const GeoSeg& segment, const GeoVec3& textPosition) {
    // The kind is saved and put back below, so it does not depend on what SetPoints leaves in
    // align_.
    const uint32_t kind = align_;
    SetPoints(segment.StartPoint(), segment.EndPoint(), textPosition, kDimNoAngle);
    arcSegment_ = segment;
    KeepCounterClockwise();
    align_ = kind;
    centre_ = segment.Center();
    centre_.z = 0.0;
    dimAngle_ = kDimNoAngle;
    if (align_ & kDimAlignOneMark)
        p2_ = NoPoint();
    Rebuild(arcSegment_);
}

void GDimArc::Rebuild(const GeoSeg& segment) {
    // Callers often pass arcSegment_ itself, which needs no copy. From here on only the member is
    // used, since the next step may reverse it.
    if (&segment != &arcSegment_)
        arcSegment_ = segment;
    KeepCounterClockwise();
    if (!arcSegment_.IsValid()) {
        // Nothing to annotate (a record whose arc has no length): no geometry.
        ext1_ = ext2_ = dimLine_ = GeoSeg();
        mark1_ = mark2_ = tail1_ = tail2_ = NoPoint();
        // Marked valid although empty, so UpdateGeometry does not keep trying to build an arc that
        // cannot be built.
        geometryValid_ = true;
        return;
    }
    centre_ = arcSegment_.Center();
    centre_.z = 0.0;
    // Forgetting the old angle makes PlaceOnArc take the direction from the present text position.
    dimAngle_ = kDimNoAngle;
    // The value comes from the arc's radius (the mean radius of an ellipse), so it never lags
    // behind a point that is about to be placed.
    if (text_.AutoValue()) {
        // With a length unit of 1, a radius of 12.5 gives the number 12.5 with the prefix R for
        // the radius kind and 25 with the diameter prefix for the other.
        const double radius = arcSegment_.Radius();
        if (align_ & kDimAlignOneMark)
            text_.SetValue(radius / LengthUnit(), "R", -10);
        if (align_ & kDimAlignTwoMarks)
            text_.SetValue(2.0 * radius / LengthUnit(), kDimDiameterPrefix, -10);
    }
    text_.Layout(this);
    PlaceOnArc(arcSegment_);
}

void GDimArc::PlaceOnArc(const GeoSeg& segment) {
    const GeoVec3 c = segment.Center();
    const GeoVec3 t = textFrame_.origin;
    const GeoVec3 start = segment.StartPoint();
    const GeoVec3 end = segment.EndPoint();
    const double radius = segment.Radius();
    GeoVec3 u;
    if (IsSetAngle(dimAngle_)) {
        u = GeoVec3FromAngle(dimAngle_);
    } else {
        // The diameter runs from the centre towards the text: centre (0,0) and text (8,6) give the
        // direction (0.8,0.6).
        u = GeoVec3{t.x - c.x, t.y - c.y, 0.0};
        // The text on the centre: from the arc's middle through the centre.
        if (GeoVec3NearlyEqual(u, GeoVec3{}))
            u = c - segment.MidPoint();
        u.z = 0.0;
        u = GeoVec3Normalized(u);
        dimAngle_ = GeoVec3AngleXY(u);
    }
    const GeoVec3 a{c.x - radius * u.x, c.y - radius * u.y, 0.0};
    const GeoVec3 b{c.x + radius * u.x, c.y + radius * u.y, 0.0};
    // On a tie, as with the text on the centre, b counts as the nearer end. For the upper half
    // circle from (5,0) to (-5,0), b is then (0,-5), off the arc, and a is (0,5), its middle.
    const bool bNearer = GeoVec3Distance(b, t) <= GeoVec3Distance(a, t);
    const GeoVec3 near = bNearer ? b : a;
    const GeoVec3 far = bNearer ? a : b;
    const bool nearOn = OnSegment(segment, near);
    const bool farOn = OnSegment(segment, far);
    // The first mark goes on the arc whenever either end of the diameter lies there, the end
    // nearer the text being preferred. On a full circle both ends do.
    if (nearOn && farOn) {
        p1_ = mark1_ = near;
        p2_ = mark2_ = far;
    } else if (nearOn) {
        p1_ = mark1_ = near;
        mark2_ = far;
        // The far mark has no arc under it, so the second point goes to the arc end closest to
        // that mark.
        p2_ = ArcEndNearer(segment, far);
    } else if (farOn) {
        p1_ = mark1_ = far;
        mark2_ = near;
        p2_ = ArcEndNearer(segment, near);
    } else {
        // For the quarter arc from (5,0) to (0,5) with the text towards the upper left, the marks
        // are near (-3.54,3.54) and (3.54,-3.54), both off the arc. The first point becomes (0,5),
        // the end closer to the near mark, and the second the remaining end (5,0).
        p1_ = ArcEndNearer(segment, near);
        p2_ = GeoVec3NearlyEqual(p1_, start) ? end : start;
        mark1_ = near;
        mark2_ = far;
    }
    p1_.z = p2_.z = 0.0;
    // The final angle runs from the first mark to the second, which can be opposite to the
    // direction used above: marks at (5,0) and (-5,0) give pi.
    dimAngle_ = std::atan2(mark2_.y - mark1_.y, mark2_.x - mark1_.x);
    LayoutArcKind();
    geometryValid_ = true;
}

void GDimArc::UpdateGeometry() {
    if (geometryValid_)
        return;
    Rebuild(arcSegment_);
}

uint32_t GDimArc::SelectableMask() const {
    // Only parts that exist get a bit. TransformSelected compares the selection with this mask, so
    // without extension lines the centre alone stands for the whole dimension.
    uint32_t mask = 0;
    if (ext1_.IsValid())
        mask |= 1;
    if (ext2_.IsValid())
        mask |= 2;
    if (IsSetPoint(centre_))
        mask |= 4;
    return mask;
}

// ---- Handles and guides ---------------------------------------------------------------------

void GDimArc::TrackHandle(const GHandleDrag& drag) {
    GDimen::TrackHandle(drag);
    if ((handle_ & kDimHandleMarks) || !(handle_ & (kDimHandlePoint1 | kDimHandlePoint2 | kDimHandleText)))
        return;
    // Cutting to the piece near the cursor means a point dragged onto a curve picks up just the
    // part it touches.
    const GeoSeg piece = drag.segment.IsValid() ? drag.segment.PieceNearPoint(drag.inputPoint) : GeoSeg();
    // A point handle moves the dimension only onto another circle or arc; over anything else the
    // present arc stays. The text moves only when it is the sole handle.
    if ((handle_ & (kDimHandlePoint1 | kDimHandlePoint2)) && piece.IsValid() &&
        piece.CurveType() == kCircleType)
        arcSegment_ = piece;
    else if (handle_ == kDimHandleText)
        textFrame_.origin = drag.inputPoint;
    KeepCounterClockwise();
    Rebuild(arcSegment_);
    // Rebuild has just marked the geometry valid. Clearing the flag again makes the next
    // UpdateGeometry build it once more.
    geometryValid_ = false;
    MarkChanged();
}

void GDimArc::BuildGuides(GEditGuideContext& context) {
    GDimen::BuildGuides(context);
    editAngle_ = dimAngle_;
    GModelContainer* container = context.container;
    if (!container)
        return;
    if (handle_ & (kDimHandleText | kDimHandleMarks))
        container->AddPickFilterBits(static_cast<uint32_t>(kDimCategory));
    else
        container->SetPickFilter(0xC1F02000u, 0);
}

// ---- Transforms -------------------------------------------------------------------------------

void GDimArc::Move(const GeoVec3& vector) {
    if (IsTransformBlocked())
        return;
    GDimen::Move(vector);
    // The arc has to go along with the points the base class moves, because the next Rebuild
    // derives everything from it.
    arcSegment_.Translate(vector);
}

void GDimArc::Mirror(const GeoGrd& line) {
    if (IsTransformBlocked())
        return;
    GDimen::Mirror(line);
    arcSegment_.MirrorInPlane({line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))});
    // Mirroring reverses the sense of turning, so the arc is turned back to counter-clockwise.
    KeepCounterClockwise();
}

void GDimArc::Rotate(const GeoGrd& axis, double angle) {
    if (IsTransformBlocked())
        return;
    GDimen::Rotate(axis, angle);
    arcSegment_.Rotate(axis, angle);
}

void GDimArc::Scale(const GeoVec3& centre, double factor) {
    if (IsTransformBlocked())
        return;
    GDimen::Scale(centre, factor);
    // An automatic value follows at the next Rebuild, which reads it from the new radius: a circle
    // of radius 5 scaled by 2 then shows a diameter of 20.
    arcSegment_.Scale(centre, factor);
}

void GDimArc::TransformSelected(const TransformRequest& request) {
    if (IsTransformBlocked())
        return;
    // The mask and selection are read before the base class transforms anything, so the decision
    // rests on the state the user selected.
    const uint32_t mask = SelectableMask();
    const bool whole = (SelectionMark() & mask) == mask || (handle_ & kDimHandleLine);
    GDimen::TransformSelected(request);
    if (!whole)
        return;
    DimTransformSegment(arcSegment_, request);
    KeepCounterClockwise();
    centre_ = arcSegment_.Center();
    centre_.z = 0.0;
    // The transformed arc gets a provisional first point nearest the text; the cleared flag lets
    // Rebuild place both points and marks properly later.
    p1_ = arcSegment_.NearestPoint(textFrame_.origin);
    p1_.z = 0.0;
    geometryValid_ = false;
}

// ---- Records ----------------------------------------------------------------------------------

void GDimArc::WriteArcRecord(std::FILE* file, const char* keyword, int32_t version) {
    UpdateGeometry();
    // The arc and text position the record gives back (rounded to the decimals written, the
    // radius taken from the rounded centre and start) are the ones annotated from now on, so
    // that the marks and the length written again after a read are the same as those written
    // now.
    if (arcSegment_.IsValid() && arcSegment_.t0 == 0.0) {
        const GeoVec3 centre = arcSegment_.Center();
        const GeoVec3 start = arcSegment_.PointAt(arcSegment_.t0);
        const GeoSeg written = ArcFromRecordValues(
            {AsWritten(centre.x), AsWritten(centre.y), 0.0}, {AsWritten(start.x), AsWritten(start.y), 0.0},
            AsWritten(arcSegment_.t1), arcSegment_.CarrierPlane().normal.z < 0.0 ? -1 : 1);
        if (written.IsValid()) {
            // The text is rounded before Rebuild, since the direction of the diameter depends on
            // it.
            textFrame_.origin.x = AsWritten(textFrame_.origin.x);
            textFrame_.origin.y = AsWritten(textFrame_.origin.y);
            Rebuild(written);
        }
    }
    WriteRecordHeader(file, keyword, version);
    // Read again here, because Rebuild may have replaced the arc since the values above were
    // taken.
    const GeoVec3 centre = arcSegment_.Center();
    const GeoVec3 start = arcSegment_.PointAt(arcSegment_.t0);
    WriteFormatted(file, "\t    cx %16.10f   cy %16.10f", centre.x, centre.y);
    // A point off the arc is simply left out. Reading does not depend on it, as Rebuild places
    // both points from the arc and the text.
    if (OnSegment(arcSegment_, p1_))
        WriteFormatted(file, "\n\t    x1 %16.10f   y1 %16.10f", p1_.x, p1_.y);
    if (OnSegment(arcSegment_, p2_))
        WriteFormatted(file, "\n\t    x2 %16.10f   y2 %16.10f", p2_.x, p2_.y);
    WriteFormatted(file, "\n\t    sx %16.10f   sy %16.10f", start.x, start.y);
    WriteFormatted(file, "\n\t    tx %16.10f   ty %16.10f", textFrame_.origin.x, textFrame_.origin.y);
    WriteFormatted(file, "\n\t   len %16.10f", arcSegment_.t1);
    WriteFormatted(file, "\n\t   inv %3d", arcSegment_.CarrierPlane().normal.z < 0.0 ? -1 : 1);
    WriteTextBlock(file);
}

void GDimArc::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GeoVec3 centre;
    GeoVec3 start;
    GeoVec3 text = textFrame_.origin;
    double length = 0.0;
    int32_t inv = 1;
    if (GRecordFileVersion() >= 2) {
        ReadRecordSection(file, [&](const std::string& key) {
            if (ReadPointKey(file, key, text))
                return;
            if (key == "cx")
                centre.x = ReadDouble(file);
            else if (key == "cy")
                centre.y = ReadDouble(file);
            else if (key == "sx")
                start.x = ReadDouble(file);
            else if (key == "sy")
                start.y = ReadDouble(file);
            else if (key == "len")
                length = ReadDouble(file);
            else if (key == "inv")
                inv = ReadInt(file);
        });
    } else {
        // Here the order alone identifies the values: centre, start, length, sense, text position,
        // then the style. It differs from the order of the labelled fields, which may come in any
        // order.
        centre.x = ReadDouble(file);
        centre.y = ReadDouble(file);
        start.x = ReadDouble(file);
        start.y = ReadDouble(file);
        length = ReadDouble(file);
        inv = ReadInt(file);
        text.x = ReadDouble(file);
        text.y = ReadDouble(file);
        DimStyleReadPositional(file, style_);
    }
    textFrame_.origin = text;
    // Read before Rebuild, which needs to know whether the value is automatic before it may
    // replace the text.
    ReadTextBlock(file);
    arcSegment_ = ArcFromRecordValues(centre, start, length, inv);
    // The damaged record is reported but reading goes on, and Rebuild then leaves the dimension
    // without geometry.
    if (!arcSegment_.IsValid())
        GRecordReadReport(file, "a diameter or radius dimension whose arc has no length or radius");
    geometryValid_ = false;
    Rebuild(arcSegment_);
}

// ---- The two kinds ----------------------------------------------------------------------------

GDimDia::GDimDia() : GDimArc(kDimAlignTwoMarks) {}

std::unique_ptr<GDimDia> GDimDia::FromCircle(const GeoSeg& circle, const GeoVec3& textPosition) {
    auto made = std::make_unique<GDimDia>();
    // The constructor has already set the two-mark kind, which StartOn preserves and Rebuild uses
    // to choose the doubled radius.
    made->StartOn(circle, textPosition);
    return made;
}

std::unique_ptr<GObject> GDimDia::Clone() const {
    return std::make_unique<GDimDia>(*this);
}

std::string GDimDia::MakeDefaultName() {
    return BuildDefaultName(gTextDraftDimDiaName, gDimDiaNameCounter);
}

void GDimDia::SetDefaultName() {
    AssignDefaultName(gTextDraftDimDiaName, gDimDiaNameCounter);
}

void GDimDia::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    // Writing is not a pure read of the object: WriteArcRecord may replace its arc and text
    // position by their rounded values.
    WriteArcRecord(file, "DIMDIA", version);
}

GDimRad::GDimRad() : GDimArc(kDimAlignOneMark) {}

std::unique_ptr<GDimRad> GDimRad::FromCircle(const GeoSeg& circle, const GeoVec3& textPosition) {
    auto made = std::make_unique<GDimRad>();
    // As with the diameter, the kind comes from the constructor; the one-mark bit makes Rebuild
    // show the plain radius.
    made->StartOn(circle, textPosition);
    return made;
}

std::unique_ptr<GObject> GDimRad::Clone() const {
    return std::make_unique<GDimRad>(*this);
}

std::string GDimRad::MakeDefaultName() {
    return BuildDefaultName(gTextDraftDimRadName, gDimRadNameCounter);
}

void GDimRad::SetDefaultName() {
    AssignDefaultName(gTextDraftDimRadName, gDimRadNameCounter);
}

void GDimRad::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteArcRecord(file, "DIMRAD", version);
}
