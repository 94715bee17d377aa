// The line dialog's geometry frame: its controls as data, and the selectors and values wired to
// the line arithmetic.
#include "dialogs/objects/LineGeometryFrame.h"

#include <array>
#include <utility>

#include <QCheckBox>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

// Lays out the line dialog's geometry controls and connects them to a LineEditValues, which does
// the arithmetic. Typing and box clicks change the values first, and ShowAll then writes the state
// back to the controls. The tables below tie control ids to values and selectors, so building,
// listening and showing share the same ids. Positions are relative to the frame's corner, with the
// origin supplied when the controls are built. Labels carry the id -1.
constexpr ControlSpec kFrameControls[] = {
    {kGeometryFrameId,
     ControlKind::GroupBox,
     {0, 0, kLineGeometryFrameWidth, kLineGeometryFrameHeight},
     ObjectDialogStringId::GeometryFrame},
    {kLineStartCheckId, ControlKind::CheckBox, {7, 12, 72, 10}, ObjectDialogStringId::StartingPoint},
    {-1, ControlKind::Label, {82, 13, 8, 8}, AppStringId::CoordinateX},
    {kLineStartXId, ControlKind::ValueEdit, {92, 11, 58, 12}},
    {-1, ControlKind::Label, {156, 13, 8, 8}, AppStringId::CoordinateY},
    {kLineStartYId, ControlKind::ValueEdit, {166, 11, 58, 12}},
    {kLineEndCheckId, ControlKind::CheckBox, {7, 28, 72, 10}, ObjectDialogStringId::Endpoint},
    {-1, ControlKind::Label, {82, 29, 8, 8}, AppStringId::CoordinateX},
    {kLineEndXId, ControlKind::ValueEdit, {92, 27, 58, 12}},
    {-1, ControlKind::Label, {156, 29, 8, 8}, AppStringId::CoordinateY},
    {kLineEndYId, ControlKind::ValueEdit, {166, 27, 58, 12}},
    {kLinePolarCheckId, ControlKind::CheckBox, {7, 44, 90, 10}, ObjectDialogStringId::PolarDescription},
    {-1, ControlKind::Label, {14, 59, 30, 8}, ObjectDialogStringId::AngleLabel},
    {kLineAngleId, ControlKind::ValueEdit, {46, 57, 58, 12}},
    {-1, ControlKind::Label, {112, 59, 30, 8}, ObjectDialogStringId::LengthLabel},
    {kLineLengthId, ControlKind::ValueEdit, {144, 57, 58, 12}},
};

using Binding = BoundGeometryFields<LineEditValues, LineValue>::Binding;
// Tells fields_ which edit shows which value. An edit missing here would be built on the dialog
// but neither filled nor listened to.
constexpr std::array<Binding, 6> kFields = {{
    {kLineStartXId, LineValue::StartX},
    {kLineStartYId, LineValue::StartY},
    {kLineEndXId, LineValue::EndX},
    {kLineEndYId, LineValue::EndY},
    {kLineAngleId, LineValue::AngleDeg},
    {kLineLengthId, LineValue::Length},
}};

struct BoxOfSelector {
    int id;
    LineSelector selector;
};
// Read both when the click handlers are registered and when the checks are shown, so a box and its
// selector are paired in one place.
constexpr std::array<BoxOfSelector, 3> kBoxes = {{
    {kLineStartCheckId, LineSelector::StartingPoint},
    {kLineEndCheckId, LineSelector::Endpoint},
    {kLinePolarCheckId, LineSelector::PolarDescription},
}};

} // namespace

// fields_ is given the member values_, not the parameter, so it works on the frame's own copy.
// This relies on values_ being declared before fields_ in the class, since members are initialised
// in declaration order.
LineGeometryFrame::LineGeometryFrame(ControlDialog& dialog, QPoint origin, const LineEditValues& values,
                                     FieldMessageSink sink)
    : dialog_(dialog), values_(values), fields_(dialog, kFields, values_, std::move(sink)) {
    // The controls have to exist before ShowAll and the handlers look them up by id.
    BuildControlsAt(dialog, kFrameControls, origin);
    ShowAll();
    ControlNotifications& notifications = dialog.Notifications();
    // The id of the edit being typed into is passed on, so that the refresh leaves its text alone
    // while the dependent fields change.
    fields_.FollowTyping(notifications, [this](int typing) { ShowAll(typing); });
    for (const BoxOfSelector& box : kBoxes) {
        // The handler holds `this` and a copy of the table row, so the frame must stay at its
        // address for as long as the dialog can deliver clicks.
        notifications.On(box.id, ControlNotice::Click, [this, box] {
            values_.Click(box.selector, dialog_.Require<QCheckBox>(box.id).isChecked());
            // One click can uncheck another box and change which fields take typing, so the whole
            // frame is shown again, not just the clicked box.
            ShowAll();
        });
    }
}

void LineGeometryFrame::ShowAll(int typing) {
    // Held for the whole function, so that the checks and texts written here are not taken for the
    // user's own clicks and typing.
    NotificationBlock block(dialog_.Notifications());
    for (const BoxOfSelector& box : kBoxes)
        dialog_.Require<QCheckBox>(box.id).setChecked(values_.IsChecked(box.selector));
    fields_.ShowAll(typing);
}
