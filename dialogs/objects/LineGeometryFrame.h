// The "Geometry" frame of the line dialog: the start point, the end point and the polar
// description, each with its selector box, of which two give the line and the third follows as
// the user types.
#pragma once

#include <optional>

#include <QPoint>

#include "app/DimensionField.h"
#include "dialogs/objects/GeometryFields.h"
#include "dialogs/objects/LineEditValues.h"
#include "kernel/GeoSeg.h"

class ControlDialog;

// Control ids of the frame.
inline constexpr int kGeometryFrameId = 1602;
inline constexpr int kLineStartCheckId = 1308;
inline constexpr int kLineStartXId = 1313;
inline constexpr int kLineStartYId = 1318;
inline constexpr int kLineEndCheckId = 1321;
inline constexpr int kLineEndXId = 1325;
inline constexpr int kLineEndYId = 1326;
inline constexpr int kLinePolarCheckId = 1327;
inline constexpr int kLineAngleId = 1329;
inline constexpr int kLineLengthId = 1331;

// The frame's size in dialog units.
inline constexpr int kLineGeometryFrameWidth = 236;
inline constexpr int kLineGeometryFrameHeight = 76;

class LineGeometryFrame {
public:
    // Builds the frame's controls on the dialog with the frame's top-left corner at `origin` (in
    // dialog units) and shows the values. `sink` shows the refusal of a typed text.
    LineGeometryFrame(ControlDialog& dialog, QPoint origin, const LineEditValues& values,
                      FieldMessageSink sink);

    // For OK: every value field that the user typed into reads whole as a number; otherwise one
    // message, that field gets its value back and the answer is false (the dialog stays open).
    bool AcceptFields() { return fields_.AcceptAll(); }
    // The contour OK writes in place of `old`; nothing when the geometry did not change.
    std::optional<GeoSeg> ChangedContour(const GeoSeg& old) const { return values_.ChangedContour(old); }
    const LineEditValues& Values() const { return values_; }

private:
    // Shows every value, the check of every box and which fields take typing, except the field
    // `typing` the user is typing into.
    void ShowAll(int typing = 0);

    ControlDialog& dialog_;
    LineEditValues values_;
    BoundGeometryFields<LineEditValues, LineValue> fields_;
};
