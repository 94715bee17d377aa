// The arc dialog's geometry frame: its controls as data, and the selectors, Closed Circle, the
// sense and the values wired to the arc arithmetic.
#include "dialogs/objects/ArcGeometryFrame.h"

#include <array>
#include <utility>

#include <QAbstractButton>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "dialogs/objects/LineGeometryFrame.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

// Lays out the arc controls and ties them to values_, the frame's own copy of the arc numbers. A
// click or typed text changes values_ first, and ShowAll then sets the boxes, buttons and fields
// from it, so the controls follow the arithmetic and not the reverse. The tables below link
// control ids to values and selectors for both directions.
constexpr ControlSpec kFrameControls[] = {
    {kGeometryFrameId,
     ControlKind::GroupBox,
     {0, 0, kArcGeometryFrameWidth, kArcGeometryFrameHeight},
     ObjectDialogStringId::GeometryFrame},
    {kArcStartCheckId, ControlKind::CheckBox, {7, 12, 72, 10}, ObjectDialogStringId::StartingPoint},
    {-1, ControlKind::Label, {82, 13, 8, 8}, AppStringId::CoordinateX},
    {kArcStartXId, ControlKind::ValueEdit, {92, 11, 58, 12}},
    {-1, ControlKind::Label, {156, 13, 8, 8}, AppStringId::CoordinateY},
    {kArcStartYId, ControlKind::ValueEdit, {166, 11, 58, 12}},
    {kArcStartAngleCheckId, ControlKind::CheckBox, {7, 26, 72, 10}, ObjectDialogStringId::StartingAngle},
    {kArcStartAngleId, ControlKind::ValueEdit, {92, 25, 58, 12}},
    {kArcEndCheckId, ControlKind::CheckBox, {7, 42, 72, 10}, ObjectDialogStringId::Endpoint},
    {-1, ControlKind::Label, {82, 43, 8, 8}, AppStringId::CoordinateX},
    {kArcEndXId, ControlKind::ValueEdit, {92, 41, 58, 12}},
    {-1, ControlKind::Label, {156, 43, 8, 8}, AppStringId::CoordinateY},
    {kArcEndYId, ControlKind::ValueEdit, {166, 41, 58, 12}},
    {kArcEndAngleCheckId, ControlKind::CheckBox, {7, 56, 72, 10}, ObjectDialogStringId::EndAngle},
    {kArcEndAngleId, ControlKind::ValueEdit, {92, 55, 58, 12}},
    {kArcCenterCheckId, ControlKind::CheckBox, {7, 72, 72, 10}, ObjectDialogStringId::CenterLabel},
    {-1, ControlKind::Label, {82, 73, 8, 8}, AppStringId::CoordinateX},
    {kArcCenterXId, ControlKind::ValueEdit, {92, 71, 58, 12}},
    {-1, ControlKind::Label, {156, 73, 8, 8}, AppStringId::CoordinateY},
    {kArcCenterYId, ControlKind::ValueEdit, {166, 71, 58, 12}},
    {kArcRadiusCheckId, ControlKind::CheckBox, {7, 86, 72, 10}, ObjectDialogStringId::RadiusLabel},
    {kArcRadiusId, ControlKind::ValueEdit, {92, 85, 58, 12}},
    {kArcClosedCircleId, ControlKind::CheckBox, {7, 102, 72, 10}, ObjectDialogStringId::ClosedCircle},
    {kArcClockwiseId, ControlKind::RadioButton, {92, 102, 40, 10}, ObjectDialogStringId::Clockwise},
    {kArcCounterClockwiseId,
     ControlKind::RadioButton,
     {140, 102, 40, 10},
     ObjectDialogStringId::CounterClockwise},
};

using Binding = BoundGeometryFields<ArcEditValues, ArcValue>::Binding;
// One row for each ArcValue; a value without a row would be neither shown nor typed into.
constexpr std::array<Binding, 9> kFields = {{
    {kArcStartXId, ArcValue::StartX},
    {kArcStartYId, ArcValue::StartY},
    {kArcEndXId, ArcValue::EndX},
    {kArcEndYId, ArcValue::EndY},
    {kArcCenterXId, ArcValue::CenterX},
    {kArcCenterYId, ArcValue::CenterY},
    {kArcStartAngleId, ArcValue::StartAngleDeg},
    {kArcEndAngleId, ArcValue::EndAngleDeg},
    {kArcRadiusId, ArcValue::Radius},
}};

// Links a check box to its selector, so that the click wiring and ShowAll walk the same table.
struct BoxOfSelector {
    int id;
    ArcSelector selector;
};
constexpr std::array<BoxOfSelector, 6> kBoxes = {{
    {kArcStartCheckId, ArcSelector::StartingPoint},
    {kArcEndCheckId, ArcSelector::Endpoint},
    {kArcCenterCheckId, ArcSelector::Center},
    {kArcRadiusCheckId, ArcSelector::Radius},
    {kArcStartAngleCheckId, ArcSelector::StartingAngle},
    {kArcEndAngleCheckId, ArcSelector::EndAngle},
}};

} // namespace

// The fields are bound to the member values_, not to the caller's object, which relies on values_
// being declared before fields_. The handlers capture this, so the frame must stay at its address
// for as long as the dialog can send notices.
ArcGeometryFrame::ArcGeometryFrame(ControlDialog& dialog, QPoint origin, const ArcEditValues& values,
                                   FieldMessageSink sink)
    : dialog_(dialog), values_(values), fields_(dialog, kFields, values_, std::move(sink)) {
    BuildControlsAt(dialog, kFrameControls, origin);
    // The controls must exist by now, since ShowAll looks them up by id.
    ShowAll();
    ControlNotifications& notifications = dialog.Notifications();
    // The id of the field being typed into is passed on, so that half-typed text is not replaced
    // while the other values follow.
    fields_.FollowTyping(notifications, [this](int typing) { ShowAll(typing); });
    // A click on a box gives its values, whether it left the box checked or not: the boxes
    // always show the mode, so a given value is dropped only by giving another one.
    for (const BoxOfSelector& box : kBoxes) {
        notifications.On(box.id, ControlNotice::Click, [this, box] {
            values_.Click(box.selector);
            ShowAll();
        });
    }
    notifications.On(kArcClosedCircleId, ControlNotice::Click, [this] {
        // Unlike the selector boxes, this one counts by the state the click left. When the
        // geometry may not be edited the change is ignored, and ShowAll puts the old check back.
        values_.SetClosedCircle(dialog_.Require<QAbstractButton>(kArcClosedCircleId).isChecked());
        ShowAll();
    });
    for (int id : {kArcClockwiseId, kArcCounterClockwiseId}) {
        notifications.On(id, ControlNotice::Click, [this] {
            // Both buttons ask the clockwise one, so a single handler serves them: a click on the
            // other button leaves it unchecked and yields false.
            values_.SetClockwise(dialog_.Require<QAbstractButton>(kArcClockwiseId).isChecked());
            ShowAll();
        });
    }
}

void ArcGeometryFrame::ShowAll(int typing) {
    // Holds for the whole method, so that setting the controls here does not come back as user
    // input and start another round.
    NotificationBlock block(dialog_.Notifications());
    for (const BoxOfSelector& box : kBoxes)
        dialog_.Require<QAbstractButton>(box.id).setChecked(values_.IsChecked(box.selector));
    dialog_.Require<QAbstractButton>(kArcClosedCircleId).setChecked(values_.IsClosedCircle());
    // The wanted button is switched on rather than the other one off, because Qt does not let the
    // checked button of an exclusive group be cleared directly.
    dialog_.Control<QAbstractButton>(values_.IsClockwise() ? kArcClockwiseId : kArcCounterClockwiseId)
        ->setChecked(true);
    // The default of 0 matches no value field, so then every field is refreshed.
    fields_.ShowAll(typing);
}
