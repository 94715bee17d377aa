// The values of the line dialog: a straight line given by two of its three descriptions (start
// point, end point, polar description from the start), the third following as the user types.
#pragma once

#include <optional>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// The three selector boxes; the numbers are the dialog's last-clicked selector.
enum class LineSelector {
    StartingPoint = 0,
    Endpoint = 1,
    PolarDescription = 2,
};

// The six value fields. The angle is the direction from start to end in degrees, as shown.
enum class LineValue {
    StartX = 0,
    StartY = 1,
    EndX = 2,
    EndY = 3,
    AngleDeg = 4,
    Length = 5,
};

// The direction angle of (dx, dy) in degrees, as the dialogs show it: atan2 in (-180, 180],
// except that a vertical direction is 90 upwards and 270 downwards (GeoAngleOf).
double DirectionAngleDeg(double dx, double dy);

// The state of one line dialog between its opening and OK. Values are kept exactly as computed
// or typed; the dialog shows them rounded, so a value the user never typed stays exact.
class LineEditValues {
public:
    // A dialog opened on the line from start to end: Starting Point and Endpoint checked, Polar
    // Description not, the angle and length derived, Starting Point the last-clicked selector.
    // z is dropped: the dialog edits the line in the XY plane. `geometryEditable` is false for a
    // generated line: then no value can be typed and no selector clicked.
    LineEditValues(const GeoVec3& start, const GeoVec3& end, bool geometryEditable = true);

    bool IsChecked(LineSelector selector) const;
    LineSelector LastClicked() const { return lastClicked_; }
    // A field takes typed values exactly when its selector is checked (and the geometry may be
    // edited at all); the other fields are shown disabled.
    bool IsEditable(LineValue value) const;
    double Value(LineValue value) const;

    // A value typed into an editable field; the dependent values follow. A value typed into a
    // field that is not editable is ignored.
    void Type(LineValue value, double typed);
    // The user clicked a selector box, leaving it checked (`checkedAfter`) or unchecked. Checking
    // a box unchecks the one that is neither it nor the last-clicked one, so two stay checked,
    // and the values follow; checking the last-clicked box again changes nothing. In every case
    // the clicked box becomes the last-clicked selector.
    void Click(LineSelector selector, bool checkedAfter);

    GeoVec3 Start() const { return {values_[0], values_[1], 0.0}; }
    GeoVec3 End() const { return {values_[2], values_[3], 0.0}; }

    // The contour that OK writes in place of `old`: the line from Start to End. Nothing when the
    // geometry cannot be edited, or when the line equals the old contour within gTolerance (either
    // direction), so that a line whose shown values were never typed keeps its exact ends.
    std::optional<GeoSeg> ChangedContour(const GeoSeg& old) const;

private:
    // Start and Polar checked: the end follows; else End and Polar checked: the start follows;
    // otherwise angle and length follow from the two points.
    void Recompute();
    double& At(LineValue value) { return values_[static_cast<int>(value)]; }

    double values_[6] = {};
    bool checked_[3] = {true, true, false};
    LineSelector lastClicked_ = LineSelector::StartingPoint;
    bool geometryEditable_ = true;
};
