// The dimension base: construction and copies, the effective style, the value refreshes of the
// radial and angular kinds, the three layouts of the drawing geometry, and drawing.
#include "drafting/dimensions/GDimen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GRecordReader.h"
#include "model/ProgramOptions.h"

namespace {

// Turns a dimension's measured points, text position and style into what is drawn: two extension
// lines, a dimension line and up to two end marks. The setters store a value and clear
// geometryValid_; the next UpdateGeometry lays out the text, picks one of three layouts and sets
// the flag again. All three layouts end in BuildDimensionLine, which works with positions along a
// curve and so serves straight lines and arcs alike. Drawing calls UpdateGeometry first, so it can
// follow any setter directly.
constexpr double kPi = std::numbers::pi;
// The text frame is turned round when its X axis points outside this window, so that the text
// never reads upside down: a line pointing straight up keeps its direction (pi/2 lies inside),
// one pointing straight down (3 pi/2 by the direction-angle rule) is turned.
constexpr double kUprightLow = -1.5607963267948965;
constexpr double kUprightHigh = 1.5807963267948966;

double DirectionAngle(const GeoVec3& from, const GeoVec3& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

double GDimen::LengthUnit() {
    // A zero option would make every value infinite.
    const double unit = gProgramOptions.unit;
    return std::fabs(unit) < 1e-12 ? 1.0 : unit;
}

// Only x and y count. A NaN coordinate fails the comparison and so counts as not set.
bool GDimen::IsSetPoint(const GeoVec3& point) {
    return std::fabs(point.x) < gInvalidCoordinate && std::fabs(point.y) < gInvalidCoordinate;
}

// ---- Construction and copies -----------------------------------------------------------------

GDimen::GDimen()
    : GObject(std::string_view{}), p1_(NoPoint()), p2_(NoPoint()), centre_(NoPoint()),
      textFrame_(GeoAxesInitAt(NoPoint())), style_(DimStyle::FromOptions()), mark1_(NoPoint()),
      mark2_(NoPoint()), tail1_(NoPoint()), tail2_(NoPoint()) {}

// handle_ and geometryValid_ are not taken from `other`, unlike in the assignment below. A new
// member has to be added to both lists, since neither is generated.
GDimen::GDimen(const GDimen& other)
    : GObject(other), half_(other.half_), p1_(other.p1_), p2_(other.p2_), centre_(other.centre_),
      textFrame_(other.textFrame_), dimAngle_(other.dimAngle_), editAngle_(other.editAngle_),
      legAngle1_(other.legAngle1_), legAngle2_(other.legAngle2_), style_(other.style_), align_(other.align_),
      ext1_(other.ext1_), ext2_(other.ext2_), dimLine_(other.dimLine_), mark1_(other.mark1_),
      mark2_(other.mark2_), tail1_(other.tail1_), tail2_(other.tail2_), markAngle1_(other.markAngle1_),
      markAngle2_(other.markAngle2_) {
    text_.CopyFrom(other.text_);
}

GDimen& GDimen::operator=(const GDimen& other) {
    if (this == &other)
        return *this;
    // From the base object only the name and the pen are assigned; its other state stays that of
    // the target.
    SetName(other.Name());
    SetPen(other.Pen());
    handle_ = other.handle_;
    // The flag may be copied because the lines, marks and tails it vouches for are copied below as
    // well.
    geometryValid_ = other.geometryValid_;
    half_ = other.half_;
    p1_ = other.p1_;
    p2_ = other.p2_;
    centre_ = other.centre_;
    textFrame_ = other.textFrame_;
    dimAngle_ = other.dimAngle_;
    editAngle_ = other.editAngle_;
    legAngle1_ = other.legAngle1_;
    legAngle2_ = other.legAngle2_;
    text_.CopyFrom(other.text_);
    style_ = other.style_;
    align_ = other.align_;
    ext1_ = other.ext1_;
    ext2_ = other.ext2_;
    dimLine_ = other.dimLine_;
    mark1_ = other.mark1_;
    mark2_ = other.mark2_;
    tail1_ = other.tail1_;
    tail2_ = other.tail2_;
    markAngle1_ = other.markAngle1_;
    markAngle2_ = other.markAngle2_;
    MarkChanged();
    return *this;
}

GDimen::~GDimen() = default;

// Resets the dimension to a plain linear one. Clearing the centre and `align` is what sends
// UpdateGeometry to LayoutLinear. Without a given angle the line runs from p1 to p2: (0, 0) and
// (10, 10) give pi/4, and the legs stand at right angles to it at 3 pi/4.
void GDimen::SetPoints(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& textPosition, double angle) {
    p1_ = {p1.x, p1.y, 0.0};
    p2_ = {p2.x, p2.y, 0.0};
    centre_ = NoPoint();
    textFrame_.origin = textPosition;
    align_ = 0;
    handle_ = 0;
    geometryValid_ = false;
    half_ = false;
    if (!IsSetAngle(angle))
        angle = GeoAngleOf(p2.y - p1.y, p2.x - p1.x);
    dimAngle_ = angle;
    legAngle1_ = legAngle2_ = angle + kPi / 2.0;
    MarkChanged();
}

// ---- Effective style --------------------------------------------------------------------------

int32_t GDimen::ArrowType() const {
    // This and the following getters give the style in force: the dimension's own value while it
    // is local, otherwise the current program option. Layout and drawing must go through them,
    // because the stored fields mean nothing for a dimension that is not local.
    return style_.local ? style_.marker : gProgramOptions.arrowtype;
}

float GDimen::ArrowLength() const {
    return style_.local ? style_.size : gProgramOptions.arrowlen;
}

float GDimen::Gap() const {
    return style_.local ? style_.gap : gProgramOptions.dimgap;
}

float GDimen::Extension() const {
    return style_.local ? style_.ext : gProgramOptions.dimext;
}

float GDimen::TextHeight() const {
    return style_.local ? text_.Height() : gProgramOptions.dimtextheight;
}

int32_t GDimen::TextLineWidth() const {
    return style_.local ? text_.TextLineWidth() : gProgramOptions.dimLineWidth;
}

bool GDimen::TolScale() const {
    return style_.local ? text_.TolScale() : gProgramOptions.tolscale;
}

// ---- Accessors and setters --------------------------------------------------------------------

void GDimen::SetDimText(const DimText& text) {
    text_.CopyFrom(text);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetStyle(const DimStyle& style) {
    style_ = style;
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetAlign(uint32_t align) {
    align_ = align;
    geometryValid_ = false;
    MarkChanged();
}

// Also drops the text's cached layout, which the single setters do not do here, and reports no
// change to the object. It suits changes from outside, such as new options.
void GDimen::Invalidate() {
    geometryValid_ = false;
    text_.Invalidate();
}

// The height is stored even when the style is not local, but TextHeight returns it only once it
// is. The same holds for the arrow, gap and extension setters below.
void GDimen::SetDimTextHeight(double height) {
    text_.SetHeight(static_cast<float>(height));
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetDimToleranceScale(double scale) {
    // The number serves as a switch: any value but 0 turns the scaling on.
    text_.SetTolScale(scale != 0.0);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetDimArrowType(int type) {
    style_.marker = type;
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetDimArrowLength(double length) {
    style_.size = static_cast<float>(length);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetDimGap(double gap) {
    style_.gap = static_cast<float>(gap);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::SetDimExtension(double extension) {
    style_.ext = static_cast<float>(extension);
    geometryValid_ = false;
    MarkChanged();
}

const GPen& GDimen::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Dimension);
}

void GDimen::Notify(const GNotification& notification) {
    // Options feed the layout of every dimension without a local style, so both caches are dropped
    // and the geometry is rebuilt at once. This code is not passed on to the base.
    if (notification.code == GNotifyCode::NOTIFY_DRAFT_STYLE) {
        Invalidate();
        UpdateGeometry();
        return;
    }
    GObject::Notify(notification);
}

void GDimen::ReadTextBlock(std::FILE* file) {
    // The leading "#" is optional. If the word read is another one, the file goes back to where it
    // stood, so that the block reader sees that word itself; the file must therefore be seekable.
    const long at = std::ftell(file);
    if (!ReadWord(file).Is("#"))
        std::fseek(file, at, SEEK_SET);
    text_.ReadBlock(file, style_);
    geometryValid_ = false;
}

// Consumes a number only when the key is one of the six; on false the file stands where it was and
// the caller can try other keys. The text position goes to the caller's variable and not into
// textFrame_.
bool GDimen::ReadPointKey(std::FILE* file, const std::string& key, GeoVec3& textPosition) {
    double* field = key == "x1"   ? &p1_.x
                    : key == "y1" ? &p1_.y
                    : key == "x2" ? &p2_.x
                    : key == "y2" ? &p2_.y
                    : key == "tx" ? &textPosition.x
                    : key == "ty" ? &textPosition.y
                                  : nullptr;
    if (!field)
        return false;
    *field = ReadDouble(file);
    return true;
}

// ---- Values -----------------------------------------------------------------------------------

void GDimen::SetDiameterValue() {
    if (text_.AutoValue()) {
        // Measured from the centre to p1, so both must be set. A centre at (0, 0), p1 at (3, 4)
        // and a unit of 10 give 2 * 5 / 10 = 1. A value entered by hand is kept, but its text is
        // laid out all the same.
        text_.SetValue(2.0 * GeoDistanceXY(centre_, p1_) / LengthUnit(), kDimDiameterPrefix, -10);
    }
    text_.Layout(this);
}

void GDimen::SetRadiusValue() {
    if (text_.AutoValue())
        text_.SetValue(GeoDistanceXY(centre_, p1_) / LengthUnit(), "R", -10);
    text_.Layout(this);
}

void GDimen::UpdateAngleValue() {
    if (text_.AutoValue())
        text_.SetAngleValue(
            GDimAngleValue((align_ & kDimAlignReflex) != 0, text_.UnitText(), legAngle1_, legAngle2_));
    text_.Layout(this);
}

// ---- Layouts ----------------------------------------------------------------------------------

void GDimen::UpdateGeometry() {
    if (geometryValid_)
        return;
    // The dimension line is cut to the text's extent, so the text is laid out first.
    text_.Layout(this);
    // The mark bits are tested before the centre, because the arc kinds have a centre too and
    // would otherwise be laid out as angles.
    if (align_ & (kDimAlignOneMark | kDimAlignTwoMarks)) {
        LayoutArcKind();
    } else if (IsSetPoint(centre_)) {
        LayoutAngular();
        BuildExtensionLines();
    } else {
        LayoutLinear();
    }
    geometryValid_ = true;
}

// Projects both points on the line through the text position along dimAngle_; positions count from
// the text. With p1 (0, 0), p2 (10, 0), the text at (4, 5) and direction X they are -4 and 6, and
// the marks stand at (0, 5) and (10, 5).
void GDimen::LayoutLinear() {
    GeoVec3 direction = GeoVec3FromAngle(dimAngle_);
    const GeoVec3 t = textFrame_.origin;
    double t1 = GeoVec3Dot(p1_ - t, direction);
    double t2 = IsSetPoint(p2_) ? GeoVec3Dot(p2_ - t, direction) : t1;
    // BuildDimensionLine expects t1 <= t2. Turning the direction instead of swapping the two keeps
    // mark 1 with p1: 6 and -4 become -6 and 4.
    if (t1 > t2) {
        direction = direction * -1.0;
        t1 = -t1;
        t2 = -t2;
    }
    const GeoSeg line(-1.0, 1.0, GeoGrd(t, direction));
    const GeoGrd& carrier = static_cast<const GeoGrd&>(line.Curve());
    mark1_ = carrier.PointAt(t1);
    mark2_ = carrier.PointAt(t2);
    BuildDimensionLine(line, true, t1, t2, 0.0);
    BuildExtensionLines();
}

void GDimen::LayoutAngular() {
    const GeoVec3 q = GeoVec3FromAngle(legAngle1_);
    const GeoVec3 r = GeoVec3FromAngle(legAngle2_);
    const bool reflex = (align_ & kDimAlignReflex) != 0;
    // The arc runs counter-clockwise about this normal from leg 1 to leg 2, so the order of the
    // cross product chooses the short or the long way. Legs at 0 and 90 degrees with radius 10
    // span 15.7 along the arc, and 47.1 when reflex.
    GeoVec3 normal = reflex ? GeoVec3Cross(r, q) : GeoVec3Cross(q, r);
    // Parallel legs give no normal; the arc then runs counter-clockwise (clockwise when reflex).
    if (GeoVec3Length(normal) < GeoFineTolerance())
        normal = reflex ? GeoVec3{0.0, 0.0, -1.0} : gUnitZ;
    normal = GeoVec3Normalized(normal);
    const GeoVec3 c = centre_;
    const GeoVec3 t = textFrame_.origin;
    const double radius = GeoDistanceXY(c, t);
    mark1_ = c + q * radius;
    mark2_ = c + r * radius;
    // Both measured points behind their legs: the dimension stands in the opposite quadrant when
    // the text lies on their side of the bisector's perpendicular.
    const GeoVec3 toP1 = GeoVec3Normalized(p1_ - c);
    const GeoVec3 toP2 = GeoVec3Normalized(p2_ - c);
    // Example: legs at 0 and 90 degrees, points at (-5, 0) and (0, -5), text at (-3, -3). All
    // three lie on one side of the perpendicular, so the marks move to the negative X and Y axes.
    if (GeoVec3Dot(q, toP1) < 0.0 && GeoVec3Dot(r, toP2) < 0.0) {
        const GeoVec3 b = GeoVec3FromAngle((legAngle1_ + legAngle2_) / 2.0 + kPi / 2.0);
        const auto side = [&](const GeoVec3& p) { return GeoVec3Cross(b, p - c).z >= 0.0; };
        if (side(p1_) == side(t) && side(p2_) == side(t)) {
            mark1_ = c - q * radius;
            mark2_ = c - r * radius;
        }
    }
    if (radius < GeoFineTolerance()) {
        // The text on the vertex: no arc to draw.
        dimLine_ = GeoSeg();
        tail1_ = tail2_ = NoPoint();
        return;
    }
    // Parameters on this circle are arc lengths from leg 1, so arrow length and text extent can be
    // added to them directly.
    GeoSeg circle(0.0, 2.0 * kPi * radius, GeoKrs(c, normal, q * radius));
    double t1 = circle.Curve().ClosestParameter(mark1_);
    double t2 = circle.Curve().ClosestParameter(mark2_);
    double tt = circle.Curve().ClosestParameter(t);
    // Mark 2 may lie past the circle's starting point and get the smaller parameter: marks in the
    // opposite quadrant of a reflex right angle stand at a half and a quarter turn. Starting the
    // circle at mark 1 makes them 0 and three quarters.
    if (t2 < t1) {
        circle = GeoSeg(0.0, 2.0 * kPi * radius, GeoKrs(c, normal, mark1_ - c));
        t1 = 0.0;
        t2 = circle.Curve().ClosestParameter(mark2_);
        tt = circle.Curve().ClosestParameter(t);
    } else {
        // A text past the middle of the free part of the circle counts as lying before the start.
        const double circumference = 2.0 * kPi * radius;
        // With a circumference of 62.8 and t2 at 15.7 the limit is 39.25. A text at 60 becomes
        // -2.8, and the line reaches back a little instead of going round nearly the whole circle.
        if (tt > (circumference + t2) / 2.0)
            tt -= circumference;
    }
    BuildDimensionLine(circle, true, t1, t2, tt);
}

// Lays out the kinds whose line passes through the centre along dimAngle_. mark1_, and mark2_ with
// two marks, must be set before the call; here they are only projected.
void GDimen::LayoutArcKind() {
    GeoVec3 direction = GeoVec3FromAngle(dimAngle_);
    const GeoVec3 t = textFrame_.origin;
    if (align_ & kDimAlignOneMark) {
        double t1 = GeoVec3Dot(mark1_ - centre_, direction);
        double tt = GeoVec3Dot(t - centre_, direction);
        p2_ = mark2_ = tail2_ = NoPoint();
        // Turned so that the text lies ahead of the mark. A mark at 5 and a text at 3 become -5
        // and -3. dimAngle_ turns with them, so a repeated layout finds the order already right.
        if (t1 > tt) {
            dimAngle_ += kPi;
            direction = direction * -1.0;
            t1 = -t1;
            tt = -tt;
        }
        // Both ends are the same position, so the automatic placement sees a width of 0 and
        // chooses the outside for any positive arrow length.
        BuildDimensionLine(GeoSeg(-1.0, 1.0, GeoGrd(centre_, direction)), false, t1, t1, tt);
    } else {
        const double t1 = GeoVec3Dot(mark1_ - centre_, direction);
        const double t2 = GeoVec3Dot(mark2_ - centre_, direction);
        const double tt = GeoVec3Dot(t - centre_, direction);
        // Unlike in the linear layout nothing is turned here, so mark 1 has to come before mark 2
        // along dimAngle_.
        BuildDimensionLine(GeoSeg(-1.0, 1.0, GeoGrd(centre_, direction)), true, t1, t2, tt);
    }
    BuildArcExtensionLines();
}

// Sets the text axes, the arrow tails and angles and the dimension line from positions on `curve`:
// t1 and t2 for the marks, tt for the text. Needs t1 <= t2, the marks already placed and the text
// laid out.
void GDimen::BuildDimensionLine(const GeoSeg& curve, bool twoMarks, double t1, double t2, double tt) {
    const GeoKrv& k = curve.Curve();
    const double lo = std::min(text_.XBefore(), text_.XEnd());
    const double hi = std::max(text_.XBefore(), text_.XEnd());

    GeoVec3 x = GeoVec3Normalized(k.TangentAt(tt));
    GeoVec3 y = GeoVec3Cross(gUnitZ, x);
    const double angle = GeoVec3AngleXY(x);
    // A line running to the left, at angle pi, is turned to point right. Both axes change sign,
    // which rotates the frame and does not mirror the text.
    if (!(kUprightLow < angle && angle < kUprightHigh)) {
        x = x * -1.0;
        y = y * -1.0;
    }
    textFrame_.xAxis = x;
    textFrame_.yAxis = y;

    const double n = std::fabs(t2 - t1);
    const double s = ArrowLength();
    const int32_t type = ArrowType();
    bool outside = style_.dir == 1;
    // Automatic placement: the arrows go outside when three arrow lengths do not fit between the
    // marks. With length 3 a width of 8 puts them outside, a width of 10 inside.
    if (style_.dir == 2)
        outside = 3.0 * s > n;
    if (InvertsMarkPlacement())
        outside = !outside;
    // Type 3 takes the second branch whatever the placement says, so its line always runs past the
    // marks.
    if (!outside && type != 3) {
        // The marks point outwards from between the extension lines.
        tail1_ = k.PointAt(t1 + s);
        markAngle1_ = DirectionAngle(tail1_, mark1_);
        if (twoMarks) {
            tail2_ = k.PointAt(t2 - s);
            markAngle2_ = DirectionAngle(tail2_, mark2_);
        }
    } else {
        // The marks point inwards from outside and the line runs on 2 s past them.
        tail1_ = k.PointAt(t1 - s);
        markAngle1_ = DirectionAngle(tail1_, mark1_);
        // Must follow the tail, which is taken from the unshifted t1. With t1 = -4 and s = 3 the
        // tail is at -7 and the line starts at -10.
        t1 -= 2.0 * s;
        if (twoMarks) {
            tail2_ = k.PointAt(t2 + s);
            markAngle2_ = DirectionAngle(tail2_, mark2_);
            t2 += 2.0 * s;
        }
    }
    if (!twoMarks) {
        // Clears what an earlier layout with two marks may have left, so that DrawDimension skips
        // the second mark.
        mark2_ = tail2_ = NoPoint();
        markAngle2_ = kDimNoAngle;
    }
    // The line runs under the whole text when the text stands beside the marks.
    dimLine_ = GeoSeg(std::min(t1, tt + lo), std::max(t2, tt + hi), k);
}

void GDimen::BuildExtensionLines() {
    const auto build = [&](const GeoVec3& p, const GeoVec3& mark, GeoSeg& extension) {
        if (!IsSetPoint(p) || !IsSetPoint(mark)) {
            extension = GeoSeg();
            return;
        }
        const GeoVec3 v = mark - p;
        const double length = GeoVec3Length(v);
        // A point practically on its mark needs no extension line, and so short a vector gives no
        // reliable direction.
        if (length <= 0.01) {
            extension = GeoSeg();
            return;
        }
        // Measured from the point: a distance of 5 with gap 1 and extension 2 gives a line from 1
        // to 7, leaving the point free and passing the mark by 2.
        extension = GeoSeg(Gap(), length + Extension(), GeoGrd(p, v));
    };
    build(p1_, mark1_, ext1_);
    build(p2_, mark2_, ext2_);
}

void GDimen::BuildArcExtensionLines() {
    const double fine = GeoFineTolerance();
    const auto build = [&](const GeoVec3& p, const GeoVec3& mark, GeoSeg& extension) {
        if (!IsSetPoint(p) || !IsSetPoint(mark) ||
            (std::fabs(p.x - mark.x) < fine && std::fabs(p.y - mark.y) < fine) ||
            GeoDistanceXY(p, centre_) < fine) {
            extension = GeoSeg();
            return;
        }
        // The circle about the centre through p, running from p towards the mark the short way.
        const double turn = GeoVec3Cross(p - centre_, mark - centre_).z;
        const GeoKrs circle(centre_, turn >= 0.0 ? gUnitZ : GeoVec3{0.0, 0.0, -1.0}, p - centre_);
        const double markParameter = circle.ClosestParameter(mark);
        extension = GeoSeg(Gap(), markParameter + Extension(), circle);
    };
    build(p1_, mark1_, ext1_);
    build(p2_, mark2_, ext2_);
}

// ---- Drawing ----------------------------------------------------------------------------------

void GDimen::DrawDimension(GDevice& device) {
    UpdateGeometry();
    for (const GeoSeg* extension : {&ext1_, &ext2_}) {
        if (extension->IsValid())
            device.DrawSegment(*extension);
    }
    device.DrawSegment(dimLine_);
    const double size = ArrowLength();
    const int32_t type = ArrowType();
    const GeoAxes identity = GeoAxesInitIdentity();
    if (IsSetPoint(mark1_) && IsSetAngle(markAngle1_))
        device.DrawEndMark(mark1_, GeoVec3FromAngle(markAngle1_) * size, type, identity);
    if (IsSetPoint(mark2_) && IsSetAngle(markAngle2_))
        device.DrawEndMark(mark2_, GeoVec3FromAngle(markAngle2_) * size, type, identity);
    // The text has a line width of its own and is drawn last, so the lines above keep theirs. A
    // selected dimension keeps the pen already set.
    if ((SelectionMark() & SelectableMask()) == 0) {
        GPen pen = GetEffectivePen();
        pen.SetLineWidth(TextLineWidth());
        device.SwapPen(pen);
    }
    text_.Draw(device, this, textFrame_);
}

void GDimen::Output(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    DrawDimension(device);
}

void GDimen::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    DrawDimension(device);
    const GObject* parent = Parent();
    if (!IsDisplayed() || !parent || !HasFlag(GOF_PICKABLE) ||
        !(parent->HasRole(GObjectRole::Plane) || GObjectIsShownAndDrawable(parent)))
        return;
    // DrawDimension may have left the text's pen in the device, so the object's pen is set again
    // for the markers.
    device.SwapPen(GetEffectivePen());
    device.SetFillColour(CurrentDrawStyle().background);
    const bool emphasised = HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD ||
                            DrawMode() == GDrawMode::DRAW_BOLD2;
    const uint32_t selected = SelectionMark();
    if ((selected & kDimHandlePoint1) || emphasised)
        device.DrawMarker(p1_);
    if (IsSetPoint(p2_) && ((selected & kDimHandlePoint2) || emphasised))
        device.DrawMarker(p2_);
    if ((selected & kDimHandleText) || emphasised)
        device.DrawMarker(textFrame_.origin);
    // Tail markers appear only on an emphasised dimension; a selected handle alone does not bring
    // them up.
    if (emphasised && style_.marker != 3) {
        if (IsSetPoint(tail1_))
            device.DrawMarker(tail1_);
        if (IsSetPoint(tail2_))
            device.DrawMarker(tail2_);
    }
}
