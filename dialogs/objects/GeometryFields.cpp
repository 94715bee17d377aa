// The number fields of the geometry frames.
#include "dialogs/objects/GeometryFields.h"

#include <utility>
#include <vector>

#include <QLineEdit>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "kernel/GeoAssert.h"
#include "platform/ControlDialog.h"


void BuildControlsAt(ControlDialog& dialog, std::span<const ControlSpec> frame, QPoint origin) {
    std::vector<ControlSpec> placed(frame.begin(), frame.end());
    for (ControlSpec& spec : placed)
        spec.rect.translate(origin);
    BuildControls(dialog, placed);
}

GeometryFields::GeometryFields(ControlDialog& dialog, FieldMessageSink sink)
    : dialog_(dialog), sink_(std::move(sink)) {}

QLineEdit& GeometryFields::Edit(int id) const {
    QLineEdit* edit = dialog_.Control<QLineEdit>(id);
    GEO_ASSERT(edit != nullptr, "a geometry field names an edit control of its dialog");
    return *edit;
}

void GeometryFields::Show(int id, double value, int decimals) {
    LineEditField field(Edit(id));
    // A field that already stands for the value keeps its text ("30" typed stays "30").
    if (const std::optional<double> reading = Reading(id); reading && *reading == value) {
        shown_[id] = {field.Text(), value};
        return;
    }
    WriteDoubleToWindow(&field, decimals, value);
    MarkUndefinedField(&field);
    shown_[id] = {field.Text(), value};
}

void GeometryFields::SetEnabled(int id, bool enabled) {
    Edit(id).setEnabled(enabled);
}

std::optional<double> GeometryFields::Reading(int id) const {
    const LineEditField field(Edit(id));
    const std::string text = field.Text();
    const auto shown = shown_.find(id);
    if (shown != shown_.end() && shown->second.text == text)
        return shown->second.value;
    const FieldTextReading reading = ReadFieldTextStrict(text);
    if (reading.status != FieldTextStatus::Value)
        return std::nullopt;
    return reading.value;
}

void GeometryFields::Took(int id, double value) {
    shown_[id] = {LineEditField(Edit(id)).Text(), value};
}

bool GeometryFields::Accept(int id) {
    LineEditField field(Edit(id));
    const std::string shown = shown_[id].text;
    return field.Text() == shown || TakeTypedNumberOrRestore(field, shown, sink_);
}
