// Construction guides: pens, boxes, drawing, picking, copies and the guide list.
#include "model/GGuide.h"

#include <cmath>
#include <numbers>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"

namespace {

// The whole line through the segment's curve with the reach interval.
GeoSeg WithReach(const GeoSeg& segment) {
    // The interval is set on a copy, so the caller's segment keeps its own. An invalid segment
    // comes back unchanged, so a straight guide built from a zero direction stays empty instead of
    // getting an interval without a curve.
    GeoSeg reaching = segment;
    if (reaching.IsValid())
        reaching.SetInterval(-kGuideReach, kGuideReach);
    return reaching;
}

// The guide's own pen as a new guide takes it: colour, style word and fill of the kind's pen.
GPen KindPen(DrawStyleKind kind) {
    // This asks for the document's or program's style, while GetDefaultPen asks for the current
    // drawing style, so a guide's own pen and its default pen need not match.
    return DocumentOrProgramDrawStyle().Pen(kind);
}

} // namespace

GBox2 GGuideReachBox() {
    GBox2 box;
    box.SetSymmetric(kGuideReach);
    return box;
}

// ---- GGuide ----------------------------------------------------------------------------------

GGuide::GGuide(const GeoSeg& curve, std::string_view name) : GSegment(curve, name) {
    pickMark = kPickNone;
    SetPen(KindPen(DrawStyleKind::Guide));
}

GGuide::GGuide(const GGuide& other) : GSegment(other) {
    // The source may be frozen only through its parent, which the copy need not share, so the
    // result is written into the copy's own flag. A source that carries just GOF_FOREIGN_PLANE
    // also yields a copy with GOF_FIXED.
    SetFlags(GOF_FIXED, other.IsFrozenGuide());
}

bool GGuide::IsFrozenGuide() const {
    const GObject* parent = Parent();
    // A plane as parent is left out on purpose of the test: a guide lying directly in a frozen
    // plane is frozen only by its own flags. Without a parent the own flags decide as well.
    const bool frozenParent = parent && !parent->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent);
    return frozenParent || HasFlag(GOF_FIXED) || HasFlag(GOF_FOREIGN_PLANE);
}

GPen GGuide::GetEffectivePen() const {
    GPen pen;
    pen.Set(GetColour(), GetLineType(), GetLineWidth(), GColour{});
    const DrawStyle& style = CurrentDrawStyle();
    // Only the colour changes from here on, and the first matching case wins: a bold guide with a
    // marked handle shows its own colour darkened, not the selected colour.
    if (HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD) {
        pen.colour.Darken();
    } else if (DrawMode() == GDrawMode::DRAW_FADED) {
        pen.colour.Lighten();
    } else if (SelectedBits() != 0) {
        pen.colour = style.selectedColour;
    } else if (!HasFlag(GOF_ACTIVE_PLANE)) {
        pen.colour = style.dimmedColour;
    }
    return pen;
}

const GPen& GGuide::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Guide);
}

const GeoBer& GGuide::GetRegion(GeoBer& buffer) const {
    // The reset clears whatever an earlier call left in the buffer. The returned reference is the
    // caller's buffer, so it lives no longer than that.
    buffer = GeoBer();
    return buffer;
}

GObject* GGuide::PickGuide(const GeoGrd& pickLine, double tolerance, PickHit& record, uint32_t snapMask) {
    // One common bit is enough: a pick that wants 0x21 passes a mask holding only 0x20, and a pick
    // that wants no snaps finds no guide. The test runs before PickSnap, so a rejected guide
    // leaves the record untouched.
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || (record.wantedSnaps & snapMask) == 0)
        return nullptr;
    return PickSnap(pickLine, tolerance, record);
}

// ---- GStraight -------------------------------------------------------------------------------

GStraight::GStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view name)
    : GObjectClass(WithReach(GeoSegMakeInfiniteLine(point, direction)), name) {}

GStraight::GStraight(const GeoSeg& curve, std::string_view name) : GObjectClass(WithReach(curve), name) {}

std::unique_ptr<GStraight> GStraight::ThroughPoints(const GeoVec3& p, const GeoVec3& q,
                                                    std::string_view name) {
    // Coincident points give the direction (0, 0, 0). The result is then still an object, not
    // null, but its segment is empty and Draw puts out no line.
    return std::make_unique<GStraight>(p, q - p, name);
}

GBox2 GStraight::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    // Leaving here returns an empty box and keeps the stored box as it was.
    if (!IsDisplayed())
        return box;
    // The first argument is the half-side: a frame origin at (5, 3) gives x 4..6 and y 2..4.
    // GetCachedBox is overridden and reports the reach square whatever is stored here.
    box.AroundPoint(1.0, frame.origin);
    SetCachedBox(box);
    return box;
}

void GStraight::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    if (!segment.IsValid())
        return;
    // The ends of the interval only fix the position and direction of the line; what is drawn does
    // not stop at the reach.
    device.DrawInfiniteLine(GeoGrd::ThroughPoints(segment.StartPoint(), segment.EndPoint()));
}

GObject* GStraight::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // Of the single bits, 0x400 is in the circle's mask but not in this one, so a pick that wants
    // only 0x400 can find circle guides and no straight ones.
    return PickGuide(pickLine, tolerance, record, 0x203E1);
}

// ---- GCircle ---------------------------------------------------------------------------------

GCircle::GCircle(const GeoSeg& curve, std::string_view name) : GObjectClass(curve, name) {
    // An arc is widened to its full circle. The interval runs along the arc length: for radius 10
    // a quarter arc of length 15.71 becomes [0, 62.83].
    if (segment.IsValid())
        segment.SetInterval(0.0, 2.0 * std::numbers::pi * Radius());
    UpdateCachedBox();
}

GCircle::GCircle(const GeoVec3& centre, double radius, std::string_view name)
    : GObjectClass(GeoSegMakeCircle(centre, radius), name) {
    UpdateCachedBox();
}

GCircle::GCircle(const GCircle& other) : GObjectClass(other) {
    UpdateCachedBox();
}

double GCircle::Radius() const {
    return GeoVec3Distance(segment.Center(), segment.StartPoint());
}

// The box is derived from the segment alone, so this has to run after each change of the segment,
// as the constructors and ReadRecord do. Centre (5, 3) with radius 2 gives x 3..7 and y 1..5.
void GCircle::UpdateCachedBox() {
    GBox2 box;
    box.AroundPoint(segment.Radius(), segment.Center());
    SetCachedBox(box);
}

void GCircle::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    device.DrawSegment(segment);
    // The marker comes after the circle because SetKindPen replaces the guide's effective pen on
    // the device.
    if (DrawMode() == GDrawMode::DRAW_BOLD && GObjectIsShownAndDrawable(this)) {
        device.SetKindPen(static_cast<int>(DrawStyleKind::Marker));
        device.DrawMarker(segment.Center());
    }
}

GObject* GCircle::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    return PickGuide(pickLine, tolerance, record, 0x407E1);
}

// ---- GCenter ---------------------------------------------------------------------------------

GCenter::GCenter(const GeoSeg& curve, std::string_view name)
    : GObjectClass(GeoSegMakeLine(curve.StartPoint(), curve.EndPoint()), name) {
    // The GGuide constructor has already set the guide pen, so the centre-line pen must be set
    // afterwards, here in the body. The two-point constructor delegates to this one and gets the
    // same pen.
    SetPen(KindPen(DrawStyleKind::CentreLine));
}

GCenter::GCenter(const GeoVec3& p, const GeoVec3& q, std::string_view name)
    : GCenter(GeoSegMakeLine(p, q), name) {}

const GPen& GCenter::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::CentreLine);
}

void GCenter::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    device.DrawSegment(segment);
    // The line itself is already drawn at this point; the conditions hold back only the end
    // markers.
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || !HasFlag(GOF_PICKABLE))
        return;
    // Fill colour and line type are changed only after the segment is drawn, otherwise the centre
    // line would lose its own line type.
    device.SetFillColour(CurrentDrawStyle().background);
    device.SetLineType(1);
    const uint32_t marked = SelectedBits();
    const bool bold =
        IsEmphasised() || DrawMode() == GDrawMode::DRAW_BOLD || DrawMode() == GDrawMode::DRAW_BOLD2;
    // With selected bits 2 in normal mode only the end gets a marker; in either bold mode or when
    // emphasised both ends get one, whatever the bits are.
    if ((marked & 1u) != 0 || bold)
        device.DrawMarker(StartPoint());
    if ((marked & 2u) != 0 || bold)
        device.DrawMarker(EndPoint());
}

void GCenter::TransformSelected(const TransformRequest& request) {
    DragEndHandles(request);
}

void GCenter::SelectInRect(SelectionBox& box) {
    SelectEndsInRect(box);
}

// ---- GGuideList ------------------------------------------------------------------------------

GGuideList::GGuideList() : GList({}, false) {
    SetFlags(GOF_FIXED, true);
    SetCachedBox(GGuideReachBox());
    SetFillColour(CurrentDrawStyle().background);
}

GGuideList::GGuideList(const GGuideList& other) : GList(other) {
    // The expanded state is taken over from the source, while box and fill colour are set afresh,
    // so the copy follows the current style's background.
    SetState(GSF_EXPANDED, other.HasState(GSF_EXPANDED));
    SetCachedBox(GGuideReachBox());
    SetFillColour(CurrentDrawStyle().background);
}

std::unique_ptr<GObject> GGuideList::Clone() const {
    // The copy constructor is protected, which std::make_unique cannot reach, hence the plain new
    // inside the class.
    return std::unique_ptr<GObject>(new GGuideList(*this));
}

GBox2 GGuideList::GetBoxIn(const GeoAxes&) {
    if (IsDisplayed())
        StoreBox(GGuideReachBox());
    SetCachedBox(GBox2{});
    return GBox2{};
}

GObject* GGuideList::AddStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view name) {
    // The list takes ownership and the returned pointer is only a reference to the child. There is
    // no duplicate test as for circles and points: the same line added twice gives two guides.
    return InsertOwnedAfter(std::make_unique<GStraight>(point, direction, name));
}

GObject* GGuideList::AddCircle(double radius, const GeoVec3& centre, std::string_view name) {
    for (GObject* child = FirstChild(); child; child = child->Next()) {
        // The list mixes several kinds of children, so the cast skips those that are not circle
        // guides. Concentric circles of clearly different radius are both kept; centre and radius
        // must agree for a duplicate.
        const auto* circle = GObjectAs<GCircle>(child);
        if (circle && GeoVec3Equal(circle->Centre(), centre) &&
            std::abs(circle->Radius() - radius) < GeoFineTolerance())
            return nullptr;
    }
    return InsertOwnedAfter(std::make_unique<GCircle>(centre, radius, name));
}

GObject* GGuideList::AddPoint(const GeoVec3& point, std::string_view name) {
    for (GObject* child = FirstChild(); child; child = child->Next()) {
        const auto* existing = GObjectAs<GPoint>(child);
        // Only point objects are compared, so a point may still be added at the centre of a circle
        // guide or on a line. Null means that the point exists already, not that adding failed.
        if (existing && GeoVec3Equal(existing->GetPoint(), point))
            return nullptr;
    }
    auto guidePoint = std::make_unique<GPoint>(point, name);
    // The reach square replaces the point's own box before the list takes the object over; AddLine
    // does the same for its line.
    guidePoint->SetCachedBox(GGuideReachBox());
    return InsertOwnedAfter(std::move(guidePoint));
}

GObject* GGuideList::AddLine(const GeoVec3& p, const GeoVec3& q, std::string_view name) {
    auto line = std::make_unique<GLine>(p, q, name);
    line->SetCachedBox(GGuideReachBox());
    return InsertOwnedAfter(std::move(line));
}
