// The coordinate prompt dialog.
#include "app/document/CDialogCoordinates.h"

#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/document/CDialogGetValue.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

namespace {

using Row = DialogRow<CoordinateValues>;
// Rows with BindNumber tie an edit to a member of CoordinateValues and show it with 4 decimals.
// The other rows carry no binding, so the hidden Z edit has no part in the record.
constexpr Row kCoordinateRows[] = {
    Row{{-1, ControlKind::Label, {7, 7, 12, 10}, AppStringId::CoordinateX}},
    Row{{kCoordinateXEditId, ControlKind::Edit, {22, 5, 80, 14}}, BindNumber(&CoordinateValues::x, 4)},
    Row{{-1, ControlKind::Label, {7, 25, 12, 10}, AppStringId::CoordinateY}},
    Row{{kCoordinateYEditId, ControlKind::Edit, {22, 23, 80, 14}}, BindNumber(&CoordinateValues::y, 4)},
    // The point is entered in the drawing plane: its Z is neither shown nor taken.
    Row{{kCoordinateZLabelId, ControlKind::Label, {7, 43, 12, 10}, AppStringId::AxisZ, kControlHidden}},
    Row{{kCoordinateZEditId, ControlKind::Edit, {22, 41, 80, 14}, AppStringId{}, kControlHidden}},
    Row{{kDialogOk, ControlKind::OkButton, {110, 5, 48, 14}, AppStringId::DialogOk}},
    Row{{kDialogCancel, ControlKind::CancelButton, {110, 23, 48, 14}, AppStringId::DialogCancel}},
};
constexpr DialogTemplate<CoordinateValues> kCoordinateDialog{AppStringId::CoordinatesCaption, 164, 62,
                                                             kCoordinateRows};

} // namespace

// Only x and y enter the record; the z of the given point is dropped here.
CDialogCoordinates::CDialogCoordinates(const GeoVec3& point, MessageService& messages, QWidget* parent)
    : TableDialog<CoordinateValues>(kCoordinateDialog, CoordinateValues{point.x, point.y},
                                    WarningMessageSink(messages), parent) {
    // The texts must be in the edits before selectAll, which has nothing to select in an empty
    // edit. With the text selected, typing replaces the old coordinate.
    ShowValues();
    Require<QLineEdit>(kCoordinateXEditId).selectAll();
    Require<QLineEdit>(kCoordinateYEditId).selectAll();
}

bool RunCoordinatePrompt(DialogRunner& runner, MessageService& messages, GeoVec3& point,
                         const QPoint& topLeft, QWidget* parent) {
    CDialogCoordinates dialog(point, messages, parent);
    dialog.MoveTopLeftTo(topLeft);
    // The point is assigned only after OK. Starting from (10, 20, 5) and typing 12 for X gives
    // (12, 20, 0); on any other result it stays (10, 20, 5).
    if (runner.Run(dialog) != QDialog::Accepted)
        return false;
    point = dialog.Point();
    return true;
}
