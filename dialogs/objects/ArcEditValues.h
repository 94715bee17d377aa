// The values of the arc dialog: an arc or full circle in the XY plane described by nine values
// (start and end point, centre, start and end angle, radius), of which a mode names the given
// ones and derives the rest, with its sense and whether it is a closed circle.
#pragma once

#include <optional>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// The six selector boxes. The first four numbers are the dialog's last-clicked selector; the
// two angle boxes never become the last-clicked one.
enum class ArcSelector {
    StartingPoint = 0,
    Endpoint = 1,
    Center = 2,
    Radius = 3,
    StartingAngle = 4,
    EndAngle = 5,
};

// The nine value fields; angles in degrees, as shown.
enum class ArcValue {
    StartX = 0,
    StartY = 1,
    EndX = 2,
    EndY = 3,
    CenterX = 4,
    CenterY = 5,
    StartAngleDeg = 6,
    EndAngleDeg = 7,
    Radius = 8,
};

// Which values are given; the others follow.
enum class ArcMode {
    StartEndAngleCenter = 0, // given start point, end angle, centre
    EndStartAngleCenter = 1, // given end point, start angle, centre
    CenterRadiusAngles = 2,  // given centre, radius, start and end angle
    StartEndRadius = 3,      // given start point, end point, radius
};

// The state of one arc dialog between its opening and OK. Values are kept exactly as computed
// or typed; the dialog shows them rounded, so a value the user never typed stays exact.
class ArcEditValues {
public:
    // A dialog opened on the arc or full circle: start and end point and centre from the contour
    // (z dropped), radius the distance from start to centre, the angles of start and end seen
    // from the centre; a closed circle (a contour whose ends meet) opens in mode 2, any other
    // in mode 0; clockwise when the normal of the circle's plane points down. Starting Point is
    // the last-clicked selector. `geometryEditable` is false for a generated arc: then no value
    // can be typed, no box clicked and no contour is written.
    explicit ArcEditValues(const GeoSeg& contour, bool geometryEditable = true);

    ArcMode Mode() const { return mode_; }
    ArcSelector LastClicked() const { return lastClicked_; }
    bool IsClosedCircle() const { return closedCircle_; }
    bool IsClockwise() const { return clockwise_; }

    // The box is checked: its values are given by the mode; on a closed circle only Center and
    // Radius are.
    bool IsChecked(ArcSelector selector) const;
    // A field takes typed values exactly when its box is checked and the geometry may be edited;
    // the other fields are shown disabled.
    bool IsEditable(ArcValue value) const;
    double Value(ArcValue value) const;

    // A value typed into an editable field (a radius counts by its magnitude); the derived values
    // of the mode follow. A value typed into a field that is not editable is ignored.
    void Type(ArcValue value, double typed);
    // The user clicked a selector box: the mode changes as the box asks (a given value cannot be
    // dropped by unchecking its box, only by giving another one), and the box may become the
    // last-clicked selector:
    //   Starting Point: 2 -> 3, 1 -> 0;   Endpoint: 0 -> 1, 2 -> 3;
    //   Starting Angle: 0 -> 2, 3 -> 1;   End Angle: 1 -> 2, 3 -> 0;
    //   Center: the mode of the last-clicked selector (Starting Point 0, Endpoint 1, Radius 2;
    //           Center itself keeps it);
    //   Radius: 2 after Center, else 3.
    void Click(ArcSelector selector);
    // The Closed Circle box: the centre and radius alone are given; the mode is kept and still
    // derives its values, so in mode 0 the radius follows from start point and centre.
    void SetClosedCircle(bool closed);
    // The CW and CCW radio buttons; a closed circle is written counter-clockwise whatever they say.
    void SetClockwise(bool clockwise) {
        if (geometryEditable_)
            clockwise_ = clockwise;
    }

    // The contour that OK writes in place of `old`: a full counter-clockwise circle about the
    // centre for a closed circle, else the arc about the centre from the start point to the end
    // point's foot on its circle in the chosen sense. Nothing when the geometry cannot be edited,
    // or when the new contour equals the old one within gTolerance (same circle, same ends and the
    // same middle point, so the other arc between the same ends counts as a change).
    std::optional<GeoSeg> ChangedContour(const GeoSeg& old) const;

private:
    // Derives the values that the mode does not give.
    void Recompute();
    double& At(ArcValue value) { return values_[static_cast<int>(value)]; }
    double Get(ArcValue value) const { return values_[static_cast<int>(value)]; }
    GeoVec3 Point(ArcValue x, ArcValue y) const { return {Get(x), Get(y), 0.0}; }
    void SetPoint(ArcValue x, ArcValue y, const GeoVec3& point);

    double values_[9] = {};
    ArcMode mode_ = ArcMode::StartEndAngleCenter;
    ArcSelector lastClicked_ = ArcSelector::StartingPoint;
    bool closedCircle_ = false;
    bool clockwise_ = false;
    bool geometryEditable_ = true;
};
