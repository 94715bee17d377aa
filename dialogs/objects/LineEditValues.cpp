// The line dialog's selectors and the recompute of its dependent values.
#include "dialogs/objects/LineEditValues.h"

#include <cmath>

#include "kernel/GeoSegFactory.h"

namespace {

// Keeps the six numbers of a line consistent while two of its descriptions are edited. Typing
// stores a number and Recompute derives the dependent ones; which ones those are depends on the
// checked boxes, which Click maintains together with the last-clicked selector. All values share
// one array indexed by LineValue, with the angle held in degrees and turned into radians just for
// the sine and cosine. At OK, ChangedContour builds a line from the resulting points and compares
// it with the old one.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

int Index(LineSelector selector) {
    return static_cast<int>(selector);
}

// The selector whose check governs the field.
LineSelector SelectorOf(LineValue value) {
    switch (value) {
    case LineValue::StartX:
    case LineValue::StartY:
        return LineSelector::StartingPoint;
    case LineValue::EndX:
    case LineValue::EndY:
        return LineSelector::Endpoint;
    case LineValue::AngleDeg:
    case LineValue::Length:
        return LineSelector::PolarDescription;
    }
    return LineSelector::PolarDescription;
}

} // namespace

double DirectionAngleDeg(double dx, double dy) {
    // GeoAngleOf takes the y difference first, as atan2 does; swapping the two would mirror the
    // angle about 45 degrees.
    return GeoAngleOf(dy, dx) * kRadToDeg;
}

LineEditValues::LineEditValues(const GeoVec3& start, const GeoVec3& end, bool geometryEditable)
    : geometryEditable_(geometryEditable) {
    At(LineValue::StartX) = start.x;
    At(LineValue::StartY) = start.y;
    At(LineValue::EndX) = end.x;
    At(LineValue::EndY) = end.y;
    // The default checks are Starting Point and Endpoint, so this derives angle and length from
    // the four coordinates stored above, which therefore have to be set first.
    Recompute();
}

bool LineEditValues::IsChecked(LineSelector selector) const {
    return checked_[Index(selector)];
}

bool LineEditValues::IsEditable(LineValue value) const {
    return geometryEditable_ && IsChecked(SelectorOf(value));
}

double LineEditValues::Value(LineValue value) const {
    return values_[static_cast<int>(value)];
}

void LineEditValues::Type(LineValue value, double typed) {
    if (!IsEditable(value))
        return;
    At(value) = typed;
    Recompute();
}

void LineEditValues::Click(LineSelector selector, bool checkedAfter) {
    if (!geometryEditable_)
        return;
    checked_[Index(selector)] = checkedAfter;
    // The test against lastClicked_ also guards the index below: checking Starting Point twice
    // running would give 3 - 0 - 0 = 3, past the end of the array. Opening with 0 last clicked and
    // then checking Polar Description gives 3 - 2 - 0 = 1, so Endpoint is unchecked.
    if (checkedAfter && selector != lastClicked_) {
        // The three numbers 0, 1, 2 sum to 3: the box that is neither is 3 minus the other two.
        checked_[3 - Index(selector) - Index(lastClicked_)] = false;
        Recompute();
    }
    // Has to come after the block above, which needs the previous selector, and it runs for an
    // unchecked box as well.
    lastClicked_ = selector;
}

void LineEditValues::Recompute() {
    const double angle = At(LineValue::AngleDeg) * kDegToRad;
    const double length = At(LineValue::Length);
    // From (10, 5) with angle 90 and length 20 the end becomes (10, 25). The typed angle and
    // length are left untouched, so they are not normalised by a round trip through the points.
    if (IsChecked(LineSelector::StartingPoint) && IsChecked(LineSelector::PolarDescription)) {
        At(LineValue::EndX) = At(LineValue::StartX) + std::cos(angle) * length;
        At(LineValue::EndY) = At(LineValue::StartY) + std::sin(angle) * length;
        return;
    }
    if (IsChecked(LineSelector::Endpoint) && IsChecked(LineSelector::PolarDescription)) {
        At(LineValue::StartX) = At(LineValue::EndX) - std::cos(angle) * length;
        At(LineValue::StartY) = At(LineValue::EndY) - std::sin(angle) * length;
        return;
    }
    // Every other combination of checks ends up here, a single checked box included. The points
    // are then taken as given, and the length comes out zero or positive.
    const double dx = At(LineValue::EndX) - At(LineValue::StartX);
    const double dy = At(LineValue::EndY) - At(LineValue::StartY);
    At(LineValue::AngleDeg) = DirectionAngleDeg(dx, dy);
    At(LineValue::Length) = std::sqrt(dx * dx + dy * dy);
}

std::optional<GeoSeg> LineEditValues::ChangedContour(const GeoSeg& old) const {
    if (!geometryEditable_)
        return std::nullopt;
    GeoSeg line = GeoSegMakeLine(Start(), End());
    if (line.Equals(old))
        return std::nullopt;
    return line;
}
