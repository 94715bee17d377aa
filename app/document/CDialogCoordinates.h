// The coordinate prompt: a point typed in as X and Y (the Z edit stays hidden; the point comes
// back in the drawing plane, z = 0). OK takes the point; Cancel (or Escape) leaves it as it was.
#pragma once

#include <QPoint>

#include "app/DialogTable.h"
#include "kernel/GeoVec3.h"

class DialogRunner;
class MessageService;

inline constexpr int kCoordinateXEditId = 1348;
inline constexpr int kCoordinateYEditId = 1349;
inline constexpr int kCoordinateZEditId = 1606;
inline constexpr int kCoordinateZLabelId = 1608;
inline constexpr int kCoordinateCancelId = kDialogCancel;

// What the prompt shows: the point's coordinates.
struct CoordinateValues {
    double x = 0.0;
    double y = 0.0;
};

class CDialogCoordinates : public TableDialog<CoordinateValues> {
public:
    // Shows the point with 4 decimals; refused entries are shown through `messages`.
    CDialogCoordinates(const GeoVec3& point, MessageService& messages, QWidget* parent = nullptr);

    // After OK: X and Y as entered (a coordinate left as shown exactly as it was), z = 0 whatever
    // z was. OK takes X and Y only when each reads whole as a number; an empty or unreadable one
    // is refused with a message naming it (a point at the "not set" marker -9999 would be a
    // plainly wrong point) and the dialog stays open.
    GeoVec3 Point() const { return GeoVec3(Record().x, Record().y, 0.0); }
};

// The coordinate prompt as the document runs it, with the dialog's top-left corner at
// `topLeft`: on OK the point takes the entered X and Y with z = 0 and the answer is true; on
// cancel the point stays and the answer is false.
bool RunCoordinatePrompt(DialogRunner& runner, MessageService& messages, GeoVec3& point,
                         const QPoint& topLeft, QWidget* parent = nullptr);
