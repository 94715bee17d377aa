// The dimension text block: value formatting (lengths and angles), tolerances, the layout of the
// block about the text position and its drawing with the annotation font.
#include "drafting/dimensions/DimText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "drafting/dimensions/GDimen.h"
#include "drafting/fonts/GAFont.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVec3.h"
#include "model/GDevice.h"
#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "model/TextEncoding.h"

namespace {

// Turns a dimension's number, unit, prefix and tolerances into texts and places them side by side
// in a text frame. Setters for texts, marks and sizes clear the valid flag; Draw first calls
// Layout, which measures the texts and recomputes the positions while the flag is clear. GetBox
// and the position accessors return what the last layout left, so Layout has to run before them.
// Height and tolerance scaling come from the owning dimension, and the flag does not follow
// changes there: call Invalidate after them.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int32_t kMaxAccuracy = 6;

// Empty or spaces only: such a text takes no room and is not drawn.
bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

GeoVec3 DimTextFramePoint(const GeoAxes& frame, double x, double y) {
    return frame.origin + frame.xAxis * x + frame.yAxis * y;
}

void DimStyle::SetDefaults() {
    *this = FromOptions();
}

DimStyle DimStyle::FromOptions() {
    DimStyle style;
    style.local = false;
    style.marker = gProgramOptions.arrowtype;
    style.dir = 2;
    style.size = gProgramOptions.arrowlen;
    style.gap = gProgramOptions.dimgap;
    style.ext = gProgramOptions.dimext;
    return style;
}

AngleUnit AngleUnitMode(std::string_view unitText) {
    const std::string unit = EnsureUtf8(unitText);
    if (unit == kDimDegreeSign || unit == "deg")
        return AngleUnit::Degrees;
    if (unit == "'" || unit == "min")
        return AngleUnit::Minutes;
    if (unit == "\"" || unit == "sec")
        return AngleUnit::Seconds;
    return AngleUnit::Radians;
}

double GDimAngleValue(bool reflex, std::string_view unitText, double angleA, double angleB) {
    double angle = GeoVec3AngleBetween(GeoVec3FromAngle(angleA), GeoVec3FromAngle(angleB));
    // The angle between two directions is at most pi, so the reflex side is the rest of the full
    // turn: 90 degrees becomes 270, and equal directions give 360.
    if (reflex)
        angle = 2.0 * std::numbers::pi - angle;
    switch (AngleUnitMode(unitText)) {
    case AngleUnit::Degrees:
        return angle * kDegreesPerRadian;
    case AngleUnit::Minutes:
        return angle * kDegreesPerRadian * 60.0;
    case AngleUnit::Seconds:
        return angle * kDegreesPerRadian * 3600.0;
    case AngleUnit::Radians:
        break;
    }
    return angle;
}

// ---- Construction and copies -------------------------------------------------------------

DimText::DimText()
    : height_(gProgramOptions.dimtextheight), tolscale_(gProgramOptions.tolscale),
      acc_(gProgramOptions.accuracy) {}

DimText::DimText(const DimText& other) {
    CopyFrom(other);
    // CopyFrom has just taken over the source's layout, so the reset must come after it;
    // assignment uses CopyFrom alone and keeps the layout.
    layoutValid_ = false;
    xBefore_ = xValue_ = xTolerance_ = xAfter_ = xEnd_ = baseline_ = top_ = 0.0f;
}

// The copy constructor and assignment both rely on this list, so a new field must be added here,
// and to Equals if it should count as a difference.
void DimText::CopyFrom(const DimText& other) {
    if (this == &other)
        return;
    layoutValid_ = other.layoutValid_;
    height_ = other.height_;
    textLineWidth_ = other.textLineWidth_;
    tolscale_ = other.tolscale_;
    prefix_ = other.prefix_;
    number_ = other.number_;
    autoValue_ = other.autoValue_;
    acc_ = other.acc_;
    value_ = other.value_;
    before_ = other.before_;
    after_ = other.after_;
    toleranceMode_ = other.toleranceMode_;
    tol1_ = other.tol1_;
    fitText_ = other.fitText_;
    tol2_ = other.tol2_;
    frameKind_ = other.frameKind_;
    arcMark_ = other.arcMark_;
    notToScale_ = other.notToScale_;
    unitText_ = other.unitText_;
    xBefore_ = other.xBefore_;
    xValue_ = other.xValue_;
    xTolerance_ = other.xTolerance_;
    xAfter_ = other.xAfter_;
    xEnd_ = other.xEnd_;
    baseline_ = other.baseline_;
    top_ = other.top_;
}

// ---- Value text ----------------------------------------------------------------------------

void DimText::SetValue(double number, std::string_view prefix, int32_t precision) {
    if (!prefix.empty())
        arcMark_ = false;
    prefix_ = std::string(prefix);
    if (number >= 0.0)
        number_ = number;
    if (precision >= -kMaxAccuracy && precision <= kMaxAccuracy)
        acc_ = precision;
    // Built last, from the stored fields, so that a refused number or accuracy leaves the earlier
    // one to be formatted.
    value_ = prefix_ + FormatDecimal(acc_, number_) + unitText_;
    layoutValid_ = false;
}

void DimText::SetText(std::string_view text) {
    // Marks a value without a number behind it. The stored prefix is kept but not put before the
    // typed text.
    number_ = -1.0;
    value_ = std::string(text) + unitText_;
    layoutValid_ = false;
}

void DimText::SetUnitText(std::string_view unit) {
    if (!unitText_.empty()) {
        // Searched from the end, since the unit's characters may also occur earlier: with unit
        // "m", "10m5m" becomes "10m5" before the new unit is added. Whatever follows the match is
        // cut too.
        const size_t at = value_.rfind(unitText_);
        if (at != std::string::npos)
            value_.erase(at);
    }
    unitText_ = std::string(unit);
    value_ += unitText_;
    layoutValid_ = false;
}

void DimText::SetAngleValue(double v) {
    if (v >= 0.0)
        number_ = v;
    // Rounded to the decimals shown before it is split: 10.25 degrees are 36899.99999... seconds,
    // which split first would read 10 degrees 14 minutes 60 seconds.
    const double scale = std::pow(10.0, std::abs(acc_));
    // The sign of the accuracy plays no part here: with -2 or 2 the scale is 100, and 36.456
    // becomes 36.46.
    const double angle = std::round(number_ * scale) / scale;
    const std::string degree = EnsureUtf8(kDimDegreeSign);
    switch (AngleUnitMode(unitText_)) {
    case AngleUnit::Degrees:
        value_ = FormatDecimal(acc_, angle) + degree;
        break;
    case AngleUnit::Minutes: {
        // The angle counts minutes here: 1830 gives 30 whole degrees and leaves 30 minutes.
        const double degrees = std::floor(angle / 60.0);
        value_ = FormatDecimal(0, degrees) + degree + FormatDecimal(acc_, angle - 60.0 * degrees) + "'";
        break;
    }
    case AngleUnit::Seconds: {
        const double degrees = std::floor(angle / 3600.0);
        // For 36915 seconds, 10 degrees take 36000, the other 915 hold 15 whole minutes, and 15
        // seconds remain.
        const double minutes = std::floor((angle - 3600.0 * degrees) / 60.0);
        value_ = FormatDecimal(0, degrees) + degree + FormatDecimal(0, minutes) + "'" +
                 FormatDecimal(acc_, angle - 60.0 * minutes - 3600.0 * degrees) + "\"";
        break;
    }
    case AngleUnit::Radians:
        value_ = FormatDecimal(acc_, angle);
        break;
    }
    layoutValid_ = false;
}

void DimText::SetArcMark(bool on) {
    arcMark_ = on;
    if (on)
        prefix_.clear();
    layoutValid_ = false;
}

void DimText::SetPrefix(std::string_view prefix) {
    prefix_ = std::string(prefix);
    if (!prefix_.empty())
        arcMark_ = false;
    layoutValid_ = false;
}

void DimText::SetTolerance(int32_t mode, std::string_view text1, std::string_view text2) {
    // Texts the mode does not use stay stored: going from mode 3 to 1 keeps tol2_, which is then
    // not drawn but still compared by Equals.
    toleranceMode_ = mode;
    switch (mode) {
    case 1:
        tol1_ = std::string(text1);
        break;
    case 2:
        tol2_ = std::string(text1);
        break;
    case 3:
        tol1_ = std::string(text1);
        tol2_ = std::string(text2);
        break;
    case 4:
        fitText_ = std::string(text1);
        break;
    default:
        break;
    }
    layoutValid_ = false;
}

// Mode 2 returns its text in out1, the same place SetTolerance takes it from, so the mode and both
// texts can be passed back to SetTolerance unchanged.
int32_t DimText::GetToleranceTexts(std::string& out1, std::string& out2) const {
    out1.clear();
    out2.clear();
    switch (toleranceMode_) {
    case 1:
        out1 = tol1_;
        break;
    case 2:
        out1 = tol2_;
        break;
    case 3:
        out1 = tol1_;
        out2 = tol2_;
        break;
    case 4:
        out1 = fitText_;
        break;
    default:
        break;
    }
    return toleranceMode_;
}

void DimText::SetHeight(float height) {
    height_ = height;
    layoutValid_ = false;
}

void DimText::SetTolScale(bool on) {
    tolscale_ = on;
    layoutValid_ = false;
}

void DimText::SetBefore(std::string_view text) {
    before_ = std::string(text);
    layoutValid_ = false;
}

void DimText::SetAfter(std::string_view text) {
    after_ = std::string(text);
    layoutValid_ = false;
}

void DimText::SetFrameKind(int32_t kind) {
    frameKind_ = kind;
    layoutValid_ = false;
}

void DimText::SetNotToScale(bool on) {
    notToScale_ = on;
    layoutValid_ = false;
}

bool DimText::Equals(const DimText& other) const {
    return height_ == other.height_ && textLineWidth_ == other.textLineWidth_ &&
           tolscale_ == other.tolscale_ && prefix_ == other.prefix_ && acc_ == other.acc_ &&
           value_ == other.value_ && before_ == other.before_ && after_ == other.after_ &&
           autoValue_ == other.autoValue_ && toleranceMode_ == other.toleranceMode_ && tol1_ == other.tol1_ &&
           fitText_ == other.fitText_ && tol2_ == other.tol2_ && frameKind_ == other.frameKind_ &&
           arcMark_ == other.arcMark_ && notToScale_ == other.notToScale_ && unitText_ == other.unitText_;
}

// ---- Layout and drawing ----------------------------------------------------------------------

void DimText::Layout(const GDimen* owner) {
    if (layoutValid_ || !owner)
        return;
    const float a = owner->TextHeight();
    const float k = owner->TolScale() ? 0.7f : 1.0f;
    const float th = a * k;
    // Widths are measured at full height, tolerances included; the factor k shrinks those further
    // down, to match the smaller font Draw uses for them.
    const GAFont font(a);
    const auto width = [&](std::string_view text) { return font.LineWidth(text); };
    const float m = width(" ") / 2.0f;

    xBefore_ = xValue_ = xTolerance_ = xAfter_ = xEnd_ = 0.0f;
    top_ = a;
    baseline_ = 0.6f * a;
    if (notToScale_) {
        top_ = 1.1f * a;
        baseline_ = 0.7f * a;
    }
    // Room for the arc over the value, whose peak Draw places one height above the baseline: 0.6 +
    // 1 = 1.6 heights, the top set here for a plain value.
    if (arcMark_)
        top_ = 0.6f * a + top_;
    if (!IsBlankText(before_))
        xBefore_ = -(width(before_) + m);
    const float valueWidth = IsBlankText(value_) ? 0.0f : width(value_);
    xTolerance_ = valueWidth;
    float toleranceWidth = 0.0f;
    if (toleranceMode_ == 4) {
        toleranceWidth = width(fitText_);
    } else {
        float upper = 0.0f;
        float lower = 0.0f;
        if (toleranceMode_ & 1) {
            upper = width(tol1_);
            top_ = std::max(top_, 1.2f * th + baseline_);
        }
        if (toleranceMode_ & 2) {
            lower = width(tol2_);
            // The lower deviation lifts the baseline shared by all the texts: at height 3.5 with
            // 0.7 scaling it goes from 2.1 to 2.8, and the top to at least 5.25.
            baseline_ = std::max(baseline_, 0.1f * a + th);
            top_ = std::max(top_, baseline_ + th);
        }
        // The two deviations start at the same x, so the wider one sets the width.
        toleranceWidth = std::max(upper, lower);
    }
    const float textEnd = valueWidth + k * toleranceWidth;
    xAfter_ = xEnd_ = textEnd;
    if (!IsBlankText(after_)) {
        xAfter_ = textEnd + m;
        xEnd_ = textEnd + m + width(after_);
    }
    // Up to here the value starts at x = 0 and the text before it lies on the negative side.
    // Shifting all five positions by the middle centres the block: ends at -5 and 15 become -10
    // and 10, and the value starts at -5.
    const float centre = (xBefore_ + xEnd_) / 2.0f;
    xBefore_ -= centre;
    xValue_ -= centre;
    xTolerance_ -= centre;
    xAfter_ -= centre;
    xEnd_ -= centre;
    // The frame's lower edge lies above the x axis, so the texts move up by 0.3 of the height; the
    // top gains 0.5, which leaves 0.2 more above them.
    if (frameKind_ != 0) {
        top_ += 0.5f * a;
        baseline_ += 0.3f * a;
    }
    layoutValid_ = true;
}

void DimText::Draw(GDevice& device, const GDimen* owner, const GeoAxes& textFrame) {
    if (!owner)
        return;
    Layout(owner);
    const float a = owner->TextHeight();
    GAFont font(a);
    const auto drawAt = [&](std::string_view text, double x, double y, int32_t vertical) {
        GeoAxes placed = textFrame;
        placed.origin = DimTextFramePoint(textFrame, x, y);
        font.SetAlignment(0, vertical);
        font.DrawText(device, text, placed);
    };
    if (!IsBlankText(before_))
        drawAt(before_, xBefore_, baseline_, 8);
    drawAt(value_, xValue_, baseline_, 8);
    if (!IsBlankText(after_))
        drawAt(after_, xAfter_, baseline_, 8);

    // Has to follow the main texts, because the same font object drew them at full height.
    if (owner->TolScale())
        font.SetHeight(0.7f * a);
    if (toleranceMode_ == 4) {
        drawAt(fitText_, xTolerance_, baseline_, 8);
    } else {
        if (toleranceMode_ & 1)
            drawAt(tol1_, xTolerance_, baseline_ + 0.3 * a, 16);
        if (toleranceMode_ & 2)
            drawAt(tol2_, xTolerance_, baseline_ + 0.2 * a, 4);
    }

    if (notToScale_) {
        const double y = baseline_ - 0.6 * a;
        // Underlines the value alone, since xTolerance_ is where the value ends.
        device.DrawLine(DimTextFramePoint(textFrame, xValue_, y),
                        DimTextFramePoint(textFrame, xTolerance_, y));
    }
    if (arcMark_) {
        // Built in the frame's own flat coordinates and then transformed, so it follows the text's
        // position and direction.
        const GeoSeg arc = GeoSegMakeArc3P({xValue_, baseline_ + 0.7 * a, 0.0},
                                           {(xValue_ + xTolerance_) / 2.0, baseline_ + a, 0.0},
                                           {xTolerance_, baseline_ + 0.7 * a, 0.0});
        device.DrawSegment(arc.TransformedCopy(textFrame));
    }
    const double e = 0.1 * a;
    if (frameKind_ == 1) {
        const GeoVec3 corners[5] = {DimTextFramePoint(textFrame, xBefore_ - e, e),
                                    DimTextFramePoint(textFrame, xBefore_ - e, top_ + e),
                                    DimTextFramePoint(textFrame, xEnd_ + e, top_ + e),
                                    DimTextFramePoint(textFrame, xEnd_ + e, e),
                                    DimTextFramePoint(textFrame, xBefore_ - e, e)};
        device.DrawPolyline(5, corners);
    } else if (frameKind_ == 2) {
        // The frame runs from e to top_ + e, so its height is top_ and half of that makes the ends
        // semicircles: a top of 5 gives a radius of 2.5.
        const double r = top_ / 2.0;
        const GeoVec3 lowLeft{xBefore_, e, 0.0};
        const GeoVec3 lowRight{xEnd_, e, 0.0};
        const GeoVec3 topLeft{xBefore_, top_ + e, 0.0};
        const GeoVec3 topRight{xEnd_, top_ + e, 0.0};
        const GeoSeg pieces[4] = {
            GeoSegMakeLine(lowRight, lowLeft), GeoSegMakeArc3P(lowLeft, {xBefore_ - r, e + r, 0.0}, topLeft),
            GeoSegMakeLine(topLeft, topRight), GeoSegMakeArc3P(topRight, {xEnd_ + r, e + r, 0.0}, lowRight)};
        for (const GeoSeg& piece : pieces)
            device.DrawSegment(piece.TransformedCopy(textFrame));
    }
}

// Covers the texts and the x axis, but not the margin or the round ends that Draw adds around a
// framed block.
GBox2 DimText::GetBox() const {
    GBox2 box;
    box.xmin = std::min(xBefore_, xEnd_);
    box.xmax = std::max(xBefore_, xEnd_);
    box.ymin = std::min(0.0f, top_);
    box.ymax = std::max(0.0f, top_);
    return box;
}
