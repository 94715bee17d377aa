// The angular dimension.
#include "drafting/dimensions/GDimAng.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "drafting/DraftingTexts.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

// Measures the angle between two picked lines or across an arc and keeps its points, leg angles
// and vertex in step with the text position. The construction from picks and handle drags use
// GDimAngFromLines or GDimAngFromArc, chosen by the kind in align_, where the reflex mark is a
// separate bit. The two legs are kept only in memory: after a record is read they are empty, and
// the line from the vertex to each point stands in for them. Code that changes the geometry clears
// geometryValid_, without which UpdateGeometry does nothing.
constinit const AppString gTextDraftDimAngName{13707, "W-Maß", "dim-ang"};

namespace {

constexpr GNameCounter gAngleNameCounter{1};

GeoVec3 Flat(const GeoVec3& point) {
    return GeoVec3{point.x, point.y, 0.0};
}

// A leg that can give a direction and end points: a valid curve on a bounded interval.
bool IsUsableLeg(const GeoSeg& leg) {
    // The interval limits turn away unbounded lines, whose end points could not serve as points of
    // the dimension, and the length test turns away a leg shrunk to a point.
    return leg.curve && leg.Curve().IsValid() && leg.t0 > -1e8 && leg.t1 < 1e8 &&
           std::fabs(leg.t1 - leg.t0) > gTolerance;
}

// The point where the circle about the vertex through the text position meets the ray from the
// vertex along the unit direction, taken to the nearest point of the leg.
GeoVec3 PointOnLeg(const GeoSeg& leg, const GeoVec3& vertex, const GeoVec3& direction, double radius) {
    return Flat(leg.NearestPoint(vertex + direction * radius));
}

// The unit direction of a straight leg from the vertex towards the end of the line on the side
// of its point.
GeoVec3 LegDirection(const GeoSeg& leg, const GeoVec3& point) {
    // The tangent at t0 runs from start to end, so for a leg from (0,0) to (10,0) the point (8,0)
    // is nearer the end and gives (1,0). A point equally far from both ends gives the direction
    // towards the start.
    const GeoVec3 tangent = GeoVec3Normalized(leg.TangentAt(leg.t0));
    const bool towardsEnd = GeoVec3Distance(point, leg.EndPoint()) < GeoVec3Distance(point, leg.StartPoint());
    return towardsEnd ? tangent : tangent * -1.0;
}

// The vector point - vertex in the XY plane.
GeoVec3 FlatDifference(const GeoVec3& point, const GeoVec3& vertex) {
    return GeoVec3{point.x - vertex.x, point.y - vertex.y, 0.0};
}

// The number an angle value text shows in its unit, its numbers run together sixty to one (41
// degrees 25 minutes 19.2 seconds are 149119.2 seconds); none without a number.
std::optional<double> ShownAngleNumber(const std::string& text) {
    // Each further run of digits and points multiplies the sum so far by 60: 41, then 41 * 60 + 25
    // = 2485, then 2485 * 60 + 19.2 = 149119.2. A sign is not among the characters looked for, so
    // the result is a magnitude.
    std::optional<double> shown;
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = text.find_first_of("0123456789.", at);
        if (begin == std::string::npos)
            break;
        size_t end = text.find_first_not_of("0123456789.", begin);
        if (end == std::string::npos)
            end = text.size();
        const double number = StringToDouble(std::string_view(text).substr(begin, end - begin));
        shown = shown ? *shown * 60.0 + number : number;
        at = end;
    }
    return shown;
}

} // namespace

double GDimAngLegAngle(const GeoVec3& direction) {
    // Straight down is 3 pi/2 here, while a direction just beside it comes from atan2 as a
    // negative angle: (0,-1) gives 4.712 and (0.1,-1) gives -1.471. Compare results only with
    // angles made the same way, or allow for a full turn.
    if (std::fabs(direction.x) < gTolerance * 1e-12) {
        if (std::fabs(direction.y) < gTolerance * 0.01)
            return 0.0;
        return direction.y > 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
    }
    return std::atan2(direction.y, direction.x);
}

void GDimAngFromLines(const GeoSeg& leg1, GeoVec3& p1, double& legAngle1, const GeoSeg& leg2, GeoVec3& p2,
                      double& legAngle2, const GeoVec3& textPosition, GeoVec3& vertex) {
    GeoSeg a = leg1;
    GeoSeg b = leg2;
    if (!a.IsValid())
        a = GeoSegMakeLine(vertex, p1);
    if (!b.IsValid())
        b = GeoSegMakeLine(vertex, p2);
    if (a.IsValid() && b.IsValid() && a.IsLine() && b.IsLine()) {
        // The lines are extended first because the picked pieces need not reach their crossing.
        GeoSeg longA;
        GeoSeg longB;
        a.ExtendedCopy(longA);
        b.ExtendedCopy(longB);
        GeoVec3 guess = vertex;
        vertex = longA.IntersectionPoint(longB, guess);
    }
    // Both directions stay zero when the test below fails, and GDimAngLegAngle turns a zero
    // direction into the angle 0.
    GeoVec3 d1;
    GeoVec3 d2;
    const GeoVec3 text = Flat(textPosition);
    if (GeoVec3IsValid(vertex) && a.IsValid() && b.IsValid() && !GeoVec3Equal(text, Flat(vertex))) {
        d1 = LegDirection(a, p1);
        d2 = LegDirection(b, p2);
        // With the vertex at (0,0) and the text at (3,4) the radius is 5, so a point on a leg from
        // (0,0) to (10,0) that points along x moves to (5,0). The directions are taken before
        // this, because they depend on the old points.
        const double radius = GeoVec3Length(FlatDifference(text, vertex));
        p1 = PointOnLeg(a, Flat(vertex), d1, radius);
        p2 = PointOnLeg(b, Flat(vertex), d2, radius);
    }
    // An invalid vertex is passed on untouched, so that it still reads as missing to later tests.
    if (GeoVec3IsValid(vertex))
        vertex = Flat(vertex);
    legAngle1 = GDimAngLegAngle(d1);
    legAngle2 = GDimAngLegAngle(d2);
}

void GDimAngFromArc(const GeoSeg& arc, GeoVec3& p1, double& legAngle1, GeoVec3& p2, double& legAngle2,
                    GeoVec3& vertex) {
    // The angles below are read from the points and vertex set here, so this has to come first. A
    // quarter arc about (0,0) from (5,0) to (0,5) gives the leg angles 0 and pi/2.
    if (arc.IsValid() && arc.IsCircle() && !arc.IsClosed()) {
        p1 = Flat(arc.StartPoint());
        p2 = Flat(arc.EndPoint());
        vertex = Flat(arc.Center());
    }
    legAngle1 = GDimAngLegAngle(FlatDifference(p1, vertex));
    legAngle2 = GDimAngLegAngle(FlatDifference(p2, vertex));
}

void GDimAng::LegPoint(GeoVec3& point, const GeoSeg& leg, double angle) {
    if (!IsUsableLeg(leg))
        return;
    // Only an angle within 1e-4 of the leg's own direction selects the end at t1; every other
    // angle selects the start. For a leg from (0,0) to (10,0), angle 0 gives (10,0) and angle pi
    // gives (0,0).
    const double own = GDimAngLegAngle(leg.TangentAt(leg.t0));
    point = Flat(std::fabs(angle - own) < 1e-4 ? leg.PointAt(leg.t1) : leg.PointAt(leg.t0));
}

// ---- Construction ---------------------------------------------------------------------------

GDimAng::GDimAng() {
    text_.SetUnitText(kDimDegreeSign);
}

// The members are listed by hand, so a member added to the class must be added here as well or
// clones will lose it.
GDimAng::GDimAng(const GDimAng& other) : GDimen(other), leg1_(other.leg1_), leg2_(other.leg2_) {}

GDimAng::GDimAng(const GeoSeg& arc, const GeoVec3& textPosition, bool reflex) : GDimAng() {
    leg1_ = arc;
    // The arc's ends are set first and then flattened, with the centre, by GDimAngFromArc. The
    // kind is written after SetPoints, and the value is refreshed last, when leg angles and reflex
    // mark are both in place.
    SetPoints(arc.StartPoint(), arc.EndPoint(), textPosition, kDimNoAngle);
    GDimAngFromArc(leg1_, p1_, legAngle1_, p2_, legAngle2_, centre_);
    align_ = reflex ? (kDimAngleArc | kDimAlignReflex) : kDimAngleArc;
    UpdateAngleValue();
}

GDimAng::GDimAng(const GeoSeg& firstLine, const GeoVec3& firstPick, const GeoSeg& secondLine,
                 const GeoVec3& secondPick, const GeoVec3& textPosition, bool reflex)
    : GDimAng() {
    leg1_ = firstLine;
    leg2_ = secondLine;
    // The picks go in as the two points because GDimAngFromLines reads from them which side of
    // each line is meant; it then moves them onto the circle through the text.
    SetPoints(firstPick, secondPick, textPosition, kDimNoAngle);
    GDimAngFromLines(leg1_, p1_, legAngle1_, leg2_, p2_, legAngle2_, textPosition, centre_);
    align_ = reflex ? (kDimAngleLines | kDimAlignReflex) : kDimAngleLines;
    UpdateAngleValue();
}

std::string GDimAng::MakeDefaultName() {
    return BuildDefaultName(gTextDraftDimAngName, gAngleNameCounter);
}

void GDimAng::SetDefaultName() {
    AssignDefaultName(gTextDraftDimAngName, gAngleNameCounter);
}

void GDimAng::UpdateGeometry() {
    if (geometryValid_)
        return;
    // The value is refreshed before the base class lays out the dimension, so that the layout
    // works with the current text.
    UpdateAngleValue();
    GDimen::UpdateGeometry();
}

// ---- Record ---------------------------------------------------------------------------------

void GDimAng::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "DIMANG", version);
    WriteFormatted(file, "\t     x1 %10.4f   y1 %10.4f", p1_.x, p1_.y);
    WriteFormatted(file, "\n\t     x2 %10.4f   y2 %10.4f", p2_.x, p2_.y);
    WriteFormatted(file, "\n\t     cx %10.4f   cy %10.4f", centre_.x, centre_.y);
    WriteFormatted(file, "\n\t     tx %10.4f   ty %10.4f", textFrame_.origin.x, textFrame_.origin.y);
    WriteFormatted(file, "\n\t   dih1 %10.4f dih2 %10.4f", legAngle1_, legAngle2_);
    // The kind is written in hexadecimal and read back with ReadHex: an arc angle, 16, appears as
    // 10.
    WriteFormatted(file, "\n\t  align %2X", align_);
    WriteTextBlock(file);
}

void GDimAng::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // Starting from the present position keeps it when the record has no text keys.
    GeoVec3 text = textFrame_.origin;
    if (GRecordFileVersion() >= 2) {
        ReadRecordSection(file, [&](const std::string& key) {
            if (ReadPointKey(file, key, text))
                return;
            if (key == "cx")
                centre_.x = ReadDouble(file);
            else if (key == "cy")
                centre_.y = ReadDouble(file);
            else if (key == "dih1")
                legAngle1_ = ReadDouble(file);
            else if (key == "dih2")
                legAngle2_ = ReadDouble(file);
            else if (key == "align")
                align_ = ReadHex(file);
        });
    } else {
        // Versions 0 and 1 have no keys, so the order of this list and of the reads after it is
        // the file format and must not change.
        for (double* value :
             {&p1_.x, &p1_.y, &p2_.x, &p2_.y, &centre_.x, &centre_.y, &legAngle1_, &legAngle2_})
            *value = ReadDouble(file);
        align_ = ReadHex(file);
        text.x = ReadDouble(file);
        text.y = ReadDouble(file);
        DimStyleReadPositional(file, style_);
    }
    textFrame_.origin = text;
    // The record holds no legs. Any left from before would no longer belong to the points just
    // read.
    leg1_ = GeoSeg();
    leg2_ = GeoSeg();
    ReadTextBlock(file);
    // Taken before UpdateGeometry, which replaces an automatic value by one computed from the
    // rounded leg angles.
    const std::string written = text_.Value();
    geometryValid_ = false;
    UpdateGeometry();
    if (GRecordFileVersion() >= 2)
        KeepWrittenAngleValue(written);
}

// The leg angles are written with four decimals, a few seconds of arc: the value refreshed from
// them can differ from the value text written. That text is kept when it is a value of this
// kind's unit and accuracy that the leg angles give within their rounding.
void GDimAng::KeepWrittenAngleValue(const std::string& written) {
    // A typed text is not recomputed, and an equal text needs no repair.
    if (!text_.AutoValue() || written == text_.Value())
        return;
    const std::optional<double> shown = ShownAngleNumber(written);
    if (!shown)
        return;
    const bool reflex = (align_ & kDimAlignReflex) != 0;
    const double refreshed = GDimAngleValue(reflex, text_.UnitText(), legAngle1_, legAngle2_);
    // Each leg angle is off by up to half the last decimal written.
    const double rounding = std::fabs(GDimAngleValue(false, text_.UnitText(), 0.0, 1e-4));
    // The sign of the accuracy does not matter here: 2 and -2 both give a step of 0.01.
    const double step = std::pow(10.0, -std::abs(text_.Acc()));
    // With accuracy 1 in degrees the limit is about 0.1057, so a written 45.1 is accepted against
    // a refreshed 45.0 and 45.2 is not. The negated comparison also turns away a result that is
    // not a number.
    if (!(std::fabs(*shown - refreshed) <= rounding + step))
        return;
    const double before = text_.Number();
    text_.SetAngleValue(*shown);
    // The number is close enough, but it must also format to exactly the written text. If it does
    // not, the refreshed number goes back in.
    if (text_.Value() != written) {
        text_.SetAngleValue(before);
        return;
    }
    geometryValid_ = false;
    // The base class is called directly because this class's UpdateGeometry would compute the
    // value from the leg angles again and undo the text just kept.
    GDimen::UpdateGeometry();
}

// ---- Handles and guides ---------------------------------------------------------------------

void GDimAng::BuildGuides(GEditGuideContext& context) {
    GDimen::BuildGuides(context);
    editAngle_ = dimAngle_;
    GModelContainer* container = context.container;
    if (!container)
        return;
    // The text and the marks snap to other dimensions; a leg snaps to lines, arcs, straight
    // guides, paths, loops, areas, gears and operators.
    if ((handle_ & (kDimHandleText | kDimHandleMarks)) != 0)
        container->AddPickFilterBits(static_cast<uint32_t>(kDimCategory));
    else
        container->SetPickFilter(0x1F23020u, 0);
}

void GDimAng::TrackHandle(const GHandleDrag& drag) {
    GDimen::TrackHandle(drag);
    // Drags of the marks or of the dimension line are left to the base class; the angle itself
    // does not change.
    if ((handle_ & (kDimHandleMarks | kDimHandleLine)) != 0)
        return;
    geometryValid_ = false;
    const uint32_t kind = align_ & ~kDimAlignReflex;
    const bool reflex = IsReflex();
    const GeoVec3 dragged = Flat(drag.inputPoint);
    if (!reflex && kind == kDimAngleLines) {
        // Returns true when the point landed on a line that becomes its leg, so the vertex must be
        // found again. Otherwise the vertex stays, the leg is dropped and the angle follows the
        // free point. The references let both points use it with their roles swapped.
        const auto dragPoint = [&](GeoVec3& point, GeoSeg& leg, double& legAngle, const GeoSeg& otherLeg,
                                   GeoVec3& otherPoint, double otherAngle) {
            point = dragged;
            // The line of the other leg is refused, since a line has no single crossing with
            // itself.
            if (drag.segment.IsValid() && drag.segment.IsLine() && !drag.segment.Equals(otherLeg)) {
                leg = drag.segment;
                if (otherLeg.IsValid())
                    LegPoint(otherPoint, otherLeg, otherAngle);
                return true;
            }
            legAngle = std::atan2(point.y - centre_.y, point.x - centre_.x);
            leg = GeoSeg();
            return false;
        };
        // A free point ends the drag here, because the recomputation below would pull it back onto
        // the circle through the text.
        if ((handle_ & kDimHandlePoint1) && !dragPoint(p1_, leg1_, legAngle1_, leg2_, p2_, legAngle2_)) {
            MarkChanged();
            return;
        }
        if ((handle_ & kDimHandlePoint2) && !dragPoint(p2_, leg2_, legAngle2_, leg1_, p1_, legAngle1_)) {
            MarkChanged();
            return;
        }
    } else if (!reflex && kind == kDimAngleArc && (handle_ & (kDimHandlePoint1 | kDimHandlePoint2))) {
        if (handle_ & kDimHandlePoint1)
            p1_ = dragged;
        if (handle_ & kDimHandlePoint2)
            p2_ = dragged;
        // When leg 1 is an open arc, GDimAngFromArc below sets the points to its ends, so the
        // dragged positions last only without one, as after reading a record.
        if (drag.segment.IsValid() && drag.segment.IsCircle() && !drag.segment.IsClosed())
            leg1_ = drag.segment;
    }
    if (handle_ & kDimHandleText) {
        textFrame_.origin = dragged;
        // LegDirection chooses the side by the nearer end of the leg. Moving each point to the end
        // its angle names keeps that side when the points are placed for the new text position.
        LegPoint(p1_, leg1_, legAngle1_);
        LegPoint(p2_, leg2_, legAngle2_);
    }
    if (kind == kDimAngleLines)
        GDimAngFromLines(leg1_, p1_, legAngle1_, leg2_, p2_, legAngle2_, textFrame_.origin, centre_);
    else if (kind == kDimAngleArc)
        GDimAngFromArc(leg1_, p1_, legAngle1_, p2_, legAngle2_, centre_);
    MarkChanged();
}

// ---- Transforms -----------------------------------------------------------------------------

void GDimAng::Move(const GeoVec3& vector) {
    if (IsTransformBlocked())
        return;
    GDimen::Move(vector);
    // The base class does not know the legs, so they are moved here by the same vector; an empty
    // leg has no curve to move.
    for (GeoSeg* leg : {&leg1_, &leg2_}) {
        if (leg->curve)
            leg->Translate(vector);
    }
}

void GDimAng::Mirror(const GeoGrd& line) {
    if (IsTransformBlocked())
        return;
    GDimen::Mirror(line);
    // The plane stands upright on the mirror line. For a line along x the normal is (1,0,0) x
    // (0,0,1) = (0,-1,0), so y changes sign.
    const GeoPlane plane{line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))};
    for (GeoSeg* leg : {&leg1_, &leg2_}) {
        if (leg->curve)
            leg->MirrorInPlane(plane);
    }
}

void GDimAng::Rotate(const GeoGrd& axis, double angle) {
    if (IsTransformBlocked())
        return;
    GDimen::Rotate(axis, angle);
    for (GeoSeg* leg : {&leg1_, &leg2_}) {
        if (leg->curve)
            leg->Rotate(axis, angle);
    }
}

void GDimAng::Scale(const GeoVec3& centre, double factor) {
    if (IsTransformBlocked())
        return;
    GDimen::Scale(centre, factor);
    for (GeoSeg* leg : {&leg1_, &leg2_}) {
        if (leg->curve)
            leg->Scale(centre, factor);
    }
}

void GDimAng::TransformSelected(const TransformRequest& request) {
    if (IsTransformBlocked())
        return;
    GDimen::TransformSelected(request);
    // The legs follow only when the dimension line is dragged or selected; moving another part
    // leaves them where they are.
    if (((handle_ | SelectionMark()) & kDimHandleLine) == 0)
        return;
    for (GeoSeg* leg : {&leg1_, &leg2_}) {
        if (!leg->curve)
            continue;
        DimTransformSegment(*leg, request);
    }
}
