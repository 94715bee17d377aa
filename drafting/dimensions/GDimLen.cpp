// The length dimension of one segment: measured points along a direction, the diameter prefix
// and the arc mark of circles and arcs, handle drags onto other segments, and "DIMLEN".
#include <memory>

#include "drafting/DraftingTexts.h"
#include "drafting/dimensions/GDimLin.h"
#include "kernel/GeoSegFactory.h"
#include "model/GInteraction.h"
#include "model/LocalizedText.h"

// Derives the two points of a dimension from one stored segment, and its text marks from how that
// segment is cut. FromSegment and TrackHandle set segment1_ and the marks, then clear
// geometryValid_; UpdateGeometry measures the segment again along the current direction and
// finishes the layout. For a round segment the crossing count from GDimLenMeasuredPoints separates
// a diameter from an arc length or a plain length.
constinit const AppString gTextDraftDimLenName{13710, "L-Ma\xC3\x9F", "dim-len"};

namespace {

constexpr GNameCounter gDimLenNameCounter{1};

constexpr int kCircleType = 6;

bool IsRound(const GeoSeg& segment) {
    return segment.IsValid() && segment.CurveType() == kCircleType;
}

} // namespace

GDimLen::GDimLen() = default;

GDimLen::GDimLen(const GDimLen& other) = default;

std::unique_ptr<GDimLen> GDimLen::FromSegment(const GeoSeg& segment, const GeoVec3& textPosition,
                                              const GeoVec3& direction, GeoVec3& p2) {
    auto made = std::make_unique<GDimLen>();
    made->segment1_ = segment;
    GeoVec3 measuring = direction;
    GeoVec3 p1 = textPosition;
    p2 = textPosition;
    const int crossings = GDimLenMeasuredPoints(segment, textPosition, measuring, p1, p2);
    // Still zero when neither the caller nor the segment gave a direction, as with an invalid
    // segment; there is then no angle to take from it.
    const bool open = GeoVec3NearlyEqual(measuring, GeoVec3{});
    made->SetPoints(p1, p2, textPosition, open ? kDimNoAngle : GeoVec3AngleXY(measuring));
    made->AlignToDirection(measuring);
    // AlignToDirection assigns align_ as a whole, so this bit has to be added after it.
    made->align_ |= kDimAlignSegmentLength;
    if (IsRound(segment)) {
        if (crossings == 2)
            made->text_.SetPrefix(kDimDiameterPrefix);
        else if (!(made->align_ & (kDimAlignHorizontal | kDimAlignVertical)))
            made->text_.SetArcMark(crossings == 0);
    }
    made->geometryValid_ = false;
    return made;
}

std::unique_ptr<GObject> GDimLen::Clone() const {
    return std::make_unique<GDimLen>(*this);
}

std::string GDimLen::MakeDefaultName() {
    return BuildDefaultName(gTextDraftDimLenName, gDimLenNameCounter);
}

void GDimLen::SetDefaultName() {
    AssignDefaultName(gTextDraftDimLenName, gDimLenNameCounter);
}

void GDimLen::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteLinearRecord(file, "DIMLEN", version, false);
}

void GDimLen::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadLinearFields(file, container, false);
}

void GDimLen::UpdateGeometry() {
    if (geometryValid_)
        return;
    UpdateDirection(true);
    GeoVec3 direction = GeoVec3FromAngle(dimAngle_);
    // The direction must be settled by now, since it decides where a round segment is cut; the
    // points found replace the old ones.
    if (segment1_.IsValid()) {
        GDimLenMeasuredPoints(segment1_, textFrame_.origin, direction, p1_, p2_);
        p1_.z = p2_.z = 0.0;
    }
    // An arc length needs the arc. A length read from a file has none (the record keeps only the
    // chord's ends), so its arc length stays the value it was written with instead of turning
    // into the chord.
    if (text_.ArcMark() && IsRound(segment1_))
        FinishLinearLayout(segment1_.Length(), true);
    else
        FinishLinearLayout(-1.0, !text_.ArcMark() || segment1_.IsValid());
}

void GDimLen::TrackHandle(const GHandleDrag& drag) {
    GDimen::TrackHandle(drag);
    if (handle_ & (kDimHandleText | kDimHandleMarks | kDimHandleLine))
        return;
    if (drag.segment.IsValid()) {
        segment1_ = drag.segment;
        GeoVec3 direction;
        // An open arc is measured parallel to its chord. With centre (0, 0) and radius 10, that
        // line misses an arc from 0 to 90 degrees, which gives an arc length, but cuts one from 0
        // to 270 degrees twice, which gives a diameter.
        if (!AxisDirection(direction) && IsRound(segment1_) && !segment1_.IsClosed())
            direction = GeoVec3Normalized(segment1_.EndPoint() - segment1_.StartPoint());
        const int crossings = GDimLenMeasuredPoints(segment1_, textFrame_.origin, direction, p1_, p2_);
        p1_.z = p2_.z = 0.0;
        dimAngle_ = GeoVec3AngleXY(direction);
        if (text_.AutoValue()) {
            text_.SetPrefix("");
            text_.SetArcMark(false);
            if (IsRound(segment1_)) {
                if (crossings == 2)
                    text_.SetPrefix(kDimDiameterPrefix);
                else if (!(align_ & (kDimAlignHorizontal | kDimAlignVertical)))
                    text_.SetArcMark(crossings == 0);
            }
        }
    } else {
        const GeoVec3 to{drag.inputPoint.x, drag.inputPoint.y, 0.0};
        if (handle_ & kDimHandlePoint1)
            p1_ = to;
        if (handle_ & kDimHandlePoint2)
            p2_ = to;
        // A freely dragged point leaves the old segment. The line between the points takes its
        // place, or UpdateGeometry would put the old ends back.
        segment1_ = GeoSegMakeLine(p1_, p2_);
    }
    geometryValid_ = false;
    MarkChanged();
}
