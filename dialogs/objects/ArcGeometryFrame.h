// The "Geometry" frame of the arc dialog: start and end point, start and end angle, centre and
// radius with their selector boxes (the mode names the given ones, the others follow as the user
// types), Closed Circle, and the sense CW or CCW.
#pragma once

#include <optional>

#include <QPoint>

#include "app/DimensionField.h"
#include "dialogs/objects/ArcEditValues.h"
#include "dialogs/objects/GeometryFields.h"
#include "kernel/GeoSeg.h"

class ControlDialog;

// Control ids of the frame (the frame box itself is 1602, as in every geometry dialog).
inline constexpr int kArcStartCheckId = 1308;
inline constexpr int kArcStartXId = 1313;
inline constexpr int kArcStartYId = 1318;
inline constexpr int kArcStartAngleCheckId = 1334;
inline constexpr int kArcStartAngleId = 1339;
inline constexpr int kArcEndCheckId = 1321;
inline constexpr int kArcEndXId = 1325;
inline constexpr int kArcEndYId = 1326;
inline constexpr int kArcEndAngleCheckId = 1337;
inline constexpr int kArcEndAngleId = 1340;
inline constexpr int kArcCenterCheckId = 1342;
inline constexpr int kArcCenterXId = 1343;
inline constexpr int kArcCenterYId = 1344;
inline constexpr int kArcRadiusCheckId = 1338;
inline constexpr int kArcRadiusId = 1341;
inline constexpr int kArcClosedCircleId = 1358;
inline constexpr int kArcClockwiseId = 1345;
inline constexpr int kArcCounterClockwiseId = 1346;

// The frame's size in dialog units.
inline constexpr int kArcGeometryFrameWidth = 236;
inline constexpr int kArcGeometryFrameHeight = 118;

class ArcGeometryFrame {
public:
    // Builds the frame's controls on the dialog with the frame's top-left corner at `origin` (in
    // dialog units) and shows the values. `sink` shows the refusal of a typed text.
    ArcGeometryFrame(ControlDialog& dialog, QPoint origin, const ArcEditValues& values,
                     FieldMessageSink sink);

    // For OK: every value field that the user typed into reads whole as a number; otherwise one
    // message, that field gets its value back and the answer is false (the dialog stays open).
    bool AcceptFields() { return fields_.AcceptAll(); }
    // The contour OK writes in place of `old`; nothing when the geometry did not change.
    std::optional<GeoSeg> ChangedContour(const GeoSeg& old) const { return values_.ChangedContour(old); }
    const ArcEditValues& Values() const { return values_; }

private:
    // Shows every value, the check of every box, Closed Circle, the sense and which fields take
    // typing, except the field `typing` the user is typing into.
    void ShowAll(int typing = 0);

    ControlDialog& dialog_;
    ArcEditValues values_;
    BoundGeometryFields<ArcEditValues, ArcValue> fields_;
};
