// The number fields of the geometry frames.
#include "dialogs/objects/GeometryFields.h"

#include <utility>
#include <vector>

#include <QLineEdit>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "platform/ControlDialog.h"

// Places control frames on a dialog and keeps exact numbers behind their rounded text. Each field
// id has a remembered pair of text and value; showing a value or taking a typed one renews it, and
// reading or accepting a field consults it before parsing the text.
void BuildControlsAt(ControlDialog& dialog, std::span<const ControlSpec> frame, QPoint origin) {
    // Works on a copy because the rectangles are moved, while the caller's table is constant and
    // can serve another origin.
    std::vector<ControlSpec> placed(frame.begin(), frame.end());
    for (ControlSpec& spec : placed)
        spec.rect.translate(origin);
    BuildControls(dialog, placed);
}

GeometryFields::GeometryFields(ControlDialog& dialog, FieldMessageSink sink)
    : dialog_(dialog), sink_(std::move(sink)) {}

QLineEdit& GeometryFields::Edit(int id) const {
    return dialog_.Require<QLineEdit>(id);
}

void GeometryFields::Show(int id, double value, int decimals) {
    QLineEdit& edit = Edit(id);
    // A field that already stands for the value keeps its text ("30" typed stays "30").
    if (const std::optional<double> reading = Reading(id); reading && *reading == value) {
        // The text may have been typed by the user, so it is tied to the value here without being
        // rewritten.
        shown_[id].Remember(edit, value);
        return;
    }
    LineEditField field(edit);
    WriteDoubleToWindow(&field, decimals, value);
    MarkUndefinedField(&field);
    // Must follow the writing, since the remembered text has to be the one the field now shows.
    shown_[id].Remember(edit, value);
}

void GeometryFields::SetEnabled(int id, bool enabled) {
    Edit(id).setEnabled(enabled);
}

std::optional<double> GeometryFields::Reading(int id) const {
    const QLineEdit& edit = Edit(id);
    // The remembered value comes before the text: 1.23456 shown as 1.2346 still reads as 1.23456.
    if (const auto shown = shown_.find(id); shown != shown_.end() && shown->second.IsShown(edit))
        return std::get<double>(shown->second.Stored());
    const TypedNumber typed =
        ReadTypedNumber(edit.text().toStdString(), MemberKind::Double, FieldRule{}, FieldUnit::None);
    if (typed.status != TypedNumber::Status::Taken)
        return std::nullopt;
    return std::get<double>(typed.value);
}

void GeometryFields::Took(int id, double value) {
    shown_[id].Remember(Edit(id), value);
}

bool GeometryFields::Accept(int id) {
    QLineEdit& edit = Edit(id);
    // The lookup adds an empty entry for an id that has none yet, so the reference is valid for a
    // field never shown.
    const ShownField& shown = shown_[id];
    return shown.IsShown(edit) ||
           AcceptTypedControl(edit, MemberKind::Double, FieldRule{}, FieldUnit::None, shown.State(), sink_);
}
