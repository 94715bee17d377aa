// What both linear dimensions share: the feet of a distance, the measured points of a length,
// the value and layout, the edit guides, the transforms of the reference segments and the record
// keys.
#include "drafting/dimensions/GDimLin.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "drafting/DraftingTexts.h"
#include "kernel/GeoSegFactory.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

// Finds the points where a linear dimension touches its geometry and turns them into a value along
// one direction. A zero direction means open: the free functions choose one and hand it back
// through the same argument, and the second foot, the angle and the alignment then use it.
// Factories and handle drags store points and angle and clear geometryValid_; UpdateGeometry
// settles dimAngle_ before FinishLinearLayout measures along it. The reference segments are
// transformed along with the dimension, because later drags and length updates take points from
// them again.
constinit const AppString gTextDraftDimLinPerpendicular{13711, "Lot", "perp"};
constinit const AppString gTextDraftDimDistName{13712, "A-Ma\xC3\x9F", "dim-dist"};

namespace {

constexpr int kLineType = 5;
constexpr int kCircleType = 6;

bool IsOpen(const GeoVec3& direction) {
    return GeoVec3NearlyEqual(direction, GeoVec3{});
}

bool IsStraight(const GeoSeg& segment) {
    return segment.IsValid() && segment.CurveType() == kLineType;
}

bool IsRound(const GeoSeg& segment) {
    return segment.IsValid() && segment.CurveType() == kCircleType;
}

// The unit tangent at the start crossed with Z: at right angles to the line in the XY plane.
GeoVec3 LineNormal(const GeoSeg& line) {
    return GeoVec3Normalized(GeoVec3Cross(GeoVec3Normalized(line.TangentAt(line.t0)), gUnitZ));
}

// The end of the segment nearer to the line (the start when both are as near).
GeoVec3 EndNearerTo(const GeoSeg& segment, const GeoSeg& line) {
    const GeoVec3 start = segment.StartPoint();
    const GeoVec3 end = segment.EndPoint();
    return line.DistanceTo(end) < line.DistanceTo(start) ? end : start;
}

// The intersection of the segment with the line through `through` along `direction` nearest to
// `guess`; false when they do not meet.
bool CrossingNear(const GeoSeg& segment, const GeoVec3& through, const GeoVec3& direction, GeoVec3 guess,
                  GeoVec3& crossing) {
    const GeoSeg line = GeoSegMakeInfiniteLine(through, direction);
    if (!line.IsValid())
        return false;
    const GeoVec3 found = segment.IntersectionPoint(line, guess);
    if (!GeoVec3IsValid(found))
        return false;
    crossing = found;
    return true;
}

} // namespace

// Moves p to its foot on the segment; q is the other measured point, t the text position. A circle
// is cut through its centre, at the crossing nearest to p: with centre (0, 0), radius 5, q at (20,
// 0) and d open, a pick near (4, 1) gives (5, 0) and one near (-4, 1) gives (-5, 0). Without a
// line or circle p stays where it is, and an open d runs from p to q.
void GDimDistFootOnSegment(const GeoSeg& segment, GeoVec3& p, const GeoVec3& q, const GeoVec3& t,
                           GeoVec3& d) {
    if (IsRound(segment)) {
        const GeoVec3 centre = segment.Center();
        if (IsOpen(d))
            d = GeoVec3Normalized(q - centre);
        CrossingNear(segment, centre, d, p, p);
    } else if (IsStraight(segment)) {
        if (IsOpen(d))
            d = LineNormal(segment);
        // The measuring line runs through the text, so this foot depends on t and not on the pick.
        // Where it misses the segment, the nearer end serves.
        if (!CrossingNear(segment, t, d, t, p)) {
            const GeoSeg line = GeoSegMakeInfiniteLine(t, d);
            if (line.IsValid())
                p = EndNearerTo(segment, line);
        }
    } else if (IsOpen(d)) {
        d = GeoVec3Normalized(q - p);
    }
}

// Places p1 first, then p2 along the same direction. The feet need not face each other, because
// the value is projected: a circle about (0, 0) with radius 5 and a line along +X at y = 20 give d
// = (0, -1), p1 = (0, 5) if picked near the top, p2 at the text's x and y = 20, and a distance of
// 15.
void GDimDistFeet(const GeoSeg& a, GeoVec3& p1, const GeoSeg& b, GeoVec3& p2, const GeoVec3& t, GeoVec3& d) {
    if (IsRound(a)) {
        const GeoVec3 centre = a.Center();
        if (IsOpen(d)) {
            if (IsRound(b))
                d = centre - b.Center();
            else if (IsStraight(b))
                d = LineNormal(b);
            else if (b.IsValid())
                d = centre - b.NearestPoint(centre);
            // A second point without a segment has set no d above, so it too reaches the fallback
            // below with zero.
            d = GeoVec3Normalized(d);
            // Concentric circles give no line of centres: measure towards the second point.
            if (IsOpen(d))
                d = GeoVec3Normalized(centre - p2);
        }
        if (!CrossingNear(a, centre, d, p1, p1))
            a.ProjectPoint(p1);
    } else if (IsStraight(a)) {
        if (IsOpen(d))
            d = LineNormal(a);
        if (!CrossingNear(a, t, d, t, p1)) {
            const GeoSeg line = GeoSegMakeInfiniteLine(t, d);
            if (line.IsValid())
                p1 = EndNearerTo(a, line);
        }
    }
    // p1 must be final here, as it serves as q. If the first segment was neither line nor circle,
    // d may still be open and is chosen in this call.
    GDimDistFootOnSegment(b, p2, p1, t, d);
}

// Returns how often the measuring line through the centre cuts a circle or arc: 2 gives both
// crossings, 1 a crossing and an arc end, 0 the arc's own ends. Other curves also return 0, with
// their ends. An invalid segment returns 0 and leaves d, p1 and p2 untouched, so the caller must
// have set them.
int GDimLenMeasuredPoints(const GeoSeg& segment, const GeoVec3& t, GeoVec3& d, GeoVec3& p1, GeoVec3& p2) {
    if (!segment.IsValid())
        return 0;
    if (segment.CurveType() != kCircleType) {
        p1 = segment.StartPoint();
        p2 = segment.EndPoint();
        if (IsOpen(d))
            d = GeoVec3Normalized(p2 - p1);
        return 0;
    }
    const GeoVec3 centre = segment.Center();
    // At right angles to the line from centre to text: text at (0, 8) above a centre at (0, 0)
    // gives d = (1, 0, 0). Text on the centre gives no direction, so the line is tested before it
    // is used.
    if (IsOpen(d))
        d = GeoVec3Normalized(GeoVec3Cross(t - centre, gUnitZ));
    const GeoSeg line = GeoSegMakeInfiniteLine(centre, d);
    GeoVec3 crossings[2];
    const int count = line.IsValid() ? segment.Intersections(line, 2, crossings, nullptr, nullptr) : 0;
    const GeoVec3 start = segment.StartPoint();
    const GeoVec3 end = segment.EndPoint();
    if (count <= 0) {
        p1 = start;
        p2 = end;
        return 0;
    }
    if (count == 1) {
        // The arc end whose place on the measuring line lies farther from the crossing.
        const double at = GeoVec3Dot(crossings[0] - centre, d);
        // For radius 10 about (0, 0), d = (1, 0, 0) and an arc from -30 to 90 degrees, the
        // crossing lies at 10, the start at 8.66 and the end at 0. The end is 10 away against 1.34
        // and becomes p2; a tie goes to the start.
        const double fromStart = std::fabs(GeoVec3Dot(start - centre, d) - at);
        const double fromEnd = std::fabs(GeoVec3Dot(end - centre, d) - at);
        p1 = crossings[0];
        p2 = fromEnd > fromStart ? end : start;
        return 1;
    }
    p1 = crossings[0];
    p2 = crossings[1];
    return 2;
}

// ---- The shared part ----------------------------------------------------------------------------

void GDimLin::FinishLinearLayout(double measured, bool refreshValue) {
    // A negative measured value asks for the distance of the points along dimAngle_: (0, 0) to
    // (30, 40) gives 30 at angle 0, but 50 along the points' own direction. A true length, such as
    // that of an arc, is passed in instead. Text that is not automatic keeps its value.
    if (refreshValue && text_.AutoValue()) {
        double value = measured;
        if (value < 0.0)
            value = std::fabs(std::cos(dimAngle_) * (p2_.x - p1_.x) + std::sin(dimAngle_) * (p2_.y - p1_.y));
        text_.SetValue(value / LengthUnit(), text_.Prefix(), text_.Acc());
    }
    text_.Layout(this);
    LayoutLinear();
    geometryValid_ = true;
}

// Replaces align_ completely for an axis direction and leaves it alone for a skew or zero one;
// bits that must survive are added afterwards.
void GDimLin::AlignToDirection(const GeoVec3& direction) {
    if (IsOpen(direction))
        return;
    if (GeoVec3IsParallel(direction, gUnitX))
        align_ = kDimAlignHorizontal;
    if (GeoVec3IsParallel(direction, gUnitY))
        align_ = kDimAlignVertical;
}

void GDimLin::BuildGuides(GEditGuideContext& context) {
    GDimen::BuildGuides(context);
    editAngle_ = dimAngle_;
    GModelContainer* container = context.container;
    if (!container)
        return;
    if (handle_ & (kDimHandleText | kDimHandleMarks)) {
        container->AddPickFilterBits(static_cast<uint32_t>(kDimCategory));
    } else {
        const bool pointDragged = (handle_ & (kDimHandlePoint1 | kDimHandlePoint2)) != 0;
        container->SetPickFilter(pointDragged ? 0x1F206u : 0x201F006u, 0);
        if (!(align_ & kDimAlignSegmentLength))
            container->AddPickFilterBits(0x28);
    }
    if (handle_ == kDimHandleText) {
        container->AddGuideStraight(textFrame_.origin, textFrame_.yAxis,
                                    gTextDraftDimLinPerpendicular.Text());
    }
}

// The segments travel with the points; otherwise GDimLen::UpdateGeometry would take the points
// from the unmoved segment and pull the dimension back. The block is tested here too, so that a
// blocked dimension leaves its segments in place.
void GDimLin::Move(const GeoVec3& vector) {
    if (IsTransformBlocked())
        return;
    GDimen::Move(vector);
    segment1_.Translate(vector);
    if (GeoSeg* second = Segment2Slot())
        second->Translate(vector);
}

void GDimLin::Mirror(const GeoGrd& line) {
    if (IsTransformBlocked())
        return;
    GDimen::Mirror(line);
    // The mirror line becomes a plane upright on XY; a line along +X gives the normal (0, -1, 0).
    const GeoPlane plane{line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))};
    segment1_.MirrorInPlane(plane);
    if (GeoSeg* second = Segment2Slot())
        second->MirrorInPlane(plane);
}

void GDimLin::Rotate(const GeoGrd& axis, double angle) {
    if (IsTransformBlocked())
        return;
    GDimen::Rotate(axis, angle);
    segment1_.Rotate(axis, angle);
    if (GeoSeg* second = Segment2Slot())
        second->Rotate(axis, angle);
}

void GDimLin::Scale(const GeoVec3& centre, double factor) {
    if (IsTransformBlocked())
        return;
    GDimen::Scale(centre, factor);
    segment1_.Scale(centre, factor);
    if (GeoSeg* second = Segment2Slot())
        second->Scale(centre, factor);
}

void GDimLin::TransformSelected(const TransformRequest& request) {
    if (IsTransformBlocked())
        return;
    // Read before the base call, so that no change to the handles made there can count. The
    // segments follow only when the dimension line is selected.
    const bool lineSelected = ((handle_ | SelectedBits()) & kDimHandleLine) != 0;
    GDimen::TransformSelected(request);
    if (!lineSelected)
        return;
    for (GeoSeg* segment : {&segment1_, Segment2Slot()}) {
        if (!segment)
            continue;
        DimTransformSegment(*segment, request);
    }
}

// Horizontal and vertical override the points. The keep flag is cleared on each call, even when an
// axis decides, so it protects a direction read from a file for one update only.
void GDimLin::UpdateDirection(bool fromPoints) {
    const bool keepDirection = std::exchange(keepReadDirection_, false);
    if (align_ & kDimAlignHorizontal)
        dimAngle_ = 0.0;
    else if (align_ & kDimAlignVertical)
        dimAngle_ = std::numbers::pi / 2.0;
    else if (fromPoints && !keepDirection)
        dimAngle_ = std::atan2(p2_.y - p1_.y, p2_.x - p1_.x);
}

bool GDimLin::AxisDirection(GeoVec3& direction) const {
    if (align_ & kDimAlignHorizontal)
        direction = gUnitX;
    else if (align_ & kDimAlignVertical)
        direction = gUnitY;
    else
        return false;
    return true;
}

void GDimLin::WriteLinearRecord(std::FILE* file, const char* keyword, int32_t version, bool withHalf) {
    UpdateGeometry();
    WriteRecordHeader(file, keyword, version);
    WriteFormatted(file, "\t    x1 %10.4f y1 %10.4f", p1_.x, p1_.y);
    WriteFormatted(file, "\n\t    x2 %10.4f y2 %10.4f", p2_.x, p2_.y);
    WriteFormatted(file, "\n\t    tx %10.4f ty %10.4f", textFrame_.origin.x, textFrame_.origin.y);
    if (withHalf)
        WriteFormatted(file, "\n\t  half %d", half_ ? 1 : 0);
    WriteFormatted(file, "\n\t align %2X", align_);
    // The -1 marks a record without alignment, whose direction ReadLinearFields does not protect
    // from the next update.
    WriteFormatted(file, "\n\t   dir %.6g", align_ != 0 ? dimAngle_ : -1.0);
    WriteTextBlock(file);
}

void GDimLin::ReadLinearFields(std::FILE* file, GModelContainer* container, bool withHalf) {
    ReadRecordHeader(file, container);
    GeoVec3 text = textFrame_.origin;
    if (GRecordFileVersion() >= 2) {
        ReadRecordSection(file, [&](const std::string& key) {
            if (ReadPointKey(file, key, text))
                return;
            if (key == "half" && withHalf)
                half_ = ReadInt(file) != 0;
            else if (key == "align")
                align_ = ReadHex(file);
            else if (key == "dir")
                dimAngle_ = ReadDouble(file);
        });
    } else {
        // Older records have no keys, so the order of these reads is the format: both points,
        // alignment, direction, text position, style.
        p1_.x = ReadDouble(file);
        p1_.y = ReadDouble(file);
        p2_.x = ReadDouble(file);
        p2_.y = ReadDouble(file);
        align_ = ReadHex(file);
        dimAngle_ = ReadDouble(file);
        text.x = ReadDouble(file);
        text.y = ReadDouble(file);
        DimStyleReadPositional(file, style_);
    }
    p1_.z = p2_.z = 0.0;
    textFrame_.origin = text;
    ReadTextBlock(file);
    geometryValid_ = false;
    // A direction is written only with an alignment.
    keepReadDirection_ = GRecordFileVersion() >= 2 && align_ != 0;
    // Uses up keepReadDirection_: in this first update a length keeps the angle just read instead
    // of taking it from its points.
    UpdateGeometry();
}

// ---- Distance ---------------------------------------------------------------------------------

namespace {
constexpr GNameCounter gDimDistNameCounter{1};
} // namespace

GDimDist::GDimDist() = default;

GDimDist::GDimDist(const GDimDist& other) : GDimLin(other), segment2_(other.segment2_) {}

GDimDist& GDimDist::operator=(const GDimDist& other) {
    if (this != &other) {
        GDimLin::operator=(other);
        segment2_ = other.segment2_;
    }
    return *this;
}

void GDimDist::StoreFeet(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& textPosition,
                         const GeoVec3& direction) {
    SetPoints(p1, p2, textPosition, IsOpen(direction) ? kDimNoAngle : GeoVec3AngleXY(direction));
    AlignToDirection(direction);
    geometryValid_ = false;
}

// secondPick comes back as the foot on the second segment, so the caller's point changes.
std::unique_ptr<GDimDist> GDimDist::FromTwoSegments(const GeoSeg& first, const GeoVec3& firstPick,
                                                    const GeoSeg& second, GeoVec3& secondPick,
                                                    const GeoVec3& textPosition, const GeoVec3& direction) {
    auto made = std::make_unique<GDimDist>();
    made->segment1_ = first;
    made->segment2_ = second;
    GeoVec3 p1 = firstPick;
    GeoVec3 measuring = direction;
    GDimDistFeet(first, p1, second, secondPick, textPosition, measuring);
    made->StoreFeet(p1, secondPick, textPosition, measuring);
    return made;
}

std::unique_ptr<GDimDist> GDimDist::FromSegmentAndPoint(const GeoSeg& segment, GeoVec3& p1, const GeoVec3& p2,
                                                        const GeoVec3& textPosition,
                                                        const GeoVec3& direction) {
    auto made = std::make_unique<GDimDist>();
    made->segment1_ = segment;
    GeoVec3 measuring = direction;
    GDimDistFootOnSegment(segment, p1, p2, textPosition, measuring);
    made->StoreFeet(p1, p2, textPosition, measuring);
    return made;
}

std::unique_ptr<GDimDist> GDimDist::FromTwoPoints(const GeoVec3& p1, const GeoVec3& p2,
                                                  const GeoVec3& textPosition, const GeoVec3& direction) {
    auto made = std::make_unique<GDimDist>();
    made->StoreFeet(p1, p2, textPosition, direction);
    return made;
}

std::unique_ptr<GObject> GDimDist::Clone() const {
    return std::make_unique<GDimDist>(*this);
}

std::string GDimDist::MakeDefaultName() {
    return BuildDefaultName(gTextDraftDimDistName, gDimDistNameCounter);
}

void GDimDist::SetDefaultName() {
    AssignDefaultName(gTextDraftDimDistName, gDimDistNameCounter);
}

void GDimDist::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteLinearRecord(file, "DIMDIST", version, true);
}

void GDimDist::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadLinearFields(file, container, true);
}

void GDimDist::UpdateGeometry() {
    if (geometryValid_)
        return;
    // Unlike a length, a distance does not take its points from the segments here. Only a free
    // alignment lets the angle follow the points; one normal to a segment keeps the stored
    // dimAngle_.
    UpdateDirection((align_ & 0x0F) == kDimAlignFree);
    FinishLinearLayout(-1.0, true);
}

void GDimDist::TrackHandle(const GHandleDrag& drag) {
    GDimen::TrackHandle(drag);
    if (handle_ & (kDimHandleText | kDimHandleMarks | kDimHandleLine))
        return;
    GeoVec3 direction;
    // An alignment normal to a line goes on using that line while the other point is dragged,
    // unless the drag lands on a new line.
    if ((align_ & 0x0F) == kDimAlignNormalToFirst && IsStraight(segment1_))
        direction = LineNormal(segment1_);
    else if ((align_ & 0x0F) == kDimAlignNormalToSecond && IsStraight(segment2_))
        direction = LineNormal(segment2_);
    // Takes over the dragged point, with its segment if there is one. Otherwise the old segment
    // must be cleared, or GDimDistFeet could pull the point back onto it. Landing on a line swaps
    // the two low alignment bits for the given one and measures at right angles to that line; a
    // circle leaves the alignment alone.
    const auto follow = [&](GeoVec3& point, GeoSeg& segment, uint32_t normalBit) {
        point = {drag.inputPoint.x, drag.inputPoint.y, 0.0};
        if (!drag.segment.IsValid()) {
            segment = GeoSeg();
            return;
        }
        segment = drag.segment;
        if (IsStraight(segment)) {
            align_ = (align_ & ~0x03u) | normalBit;
            direction = LineNormal(segment);
        }
    };
    if (handle_ & kDimHandlePoint1)
        follow(p1_, segment1_, kDimAlignNormalToFirst);
    if (handle_ & kDimHandlePoint2)
        follow(p2_, segment2_, kDimAlignNormalToSecond);
    // Comes after the drags, so that a horizontal or vertical alignment overrides the normal of a
    // line.
    AxisDirection(direction);
    GDimDistFeet(segment1_, p1_, segment2_, p2_, textFrame_.origin, direction);
    p1_.z = p2_.z = 0.0;
    // Coinciding points can leave the direction zero; the previous angle then stays.
    if (!IsOpen(direction))
        dimAngle_ = GeoVec3AngleXY(direction);
    geometryValid_ = false;
    MarkChanged();
}
