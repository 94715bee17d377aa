// Fields that remember what they showed.
#include "dialogs/cnc/CNCShownFields.h"

#include <QLineEdit>

#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "platform/ControlDialog.h"

// Keeps, for each control id, the number behind a displayed text, so that rounding for display
// does not creep into the data. Show and ShowPlain write the field first and call Remember
// afterwards, because the control's state at that moment is what later comparisons use. Read and
// ReadSigned parse the text first, then let KeepShown put the stored number in place of the parsed
// one.
void CNCShownFields::Remember(int id, const QWidget& control, ControlValue value) {
    shown_[id].Remember(control, std::move(value));
}

bool CNCShownFields::IsShown(int id, const QWidget& control) const {
    // A lookup with find leaves the map unchanged for an unknown id.
    const auto shown = shown_.find(id);
    return shown != shown_.end() && shown->second.IsShown(control);
}

double CNCShownFields::KeepShown(int id, const QWidget& control, double read) const {
    if (!IsShown(id, control))
        return read;
    // IsShown has just found the entry, so at() cannot throw; the pointer is null when something
    // other than a double was remembered, and the parsed number is then used.
    const double* stored = std::get_if<double>(&shown_.at(id).Stored());
    return stored != nullptr ? *stored : read;
}

void CNCShownFields::Show(ControlDialog& window, int id, int precision, double value) {
    auto& edit = window.Require<QLineEdit>(id);
    LineEditField field(edit);
    WriteDoubleOrUndefined(&field, precision, value);
    // The unrounded value is stored: 1.23456 shown with three decimals still reads back as
    // 1.23456.
    Remember(id, edit, value);
}

void CNCShownFields::ShowPlain(ControlDialog& window, int id, int precision, double value) {
    auto& edit = window.Require<QLineEdit>(id);
    LineEditField field(edit);
    WriteDoubleToWindow(&field, precision, value);
    Remember(id, edit, value);
}

double CNCShownFields::Read(ControlDialog& window, int id) {
    auto& edit = window.Require<QLineEdit>(id);
    LineEditField field(edit);
    // The magnitude applies to typed text; a stored negative value comes back with its sign while
    // the field is untouched.
    return KeepShown(id, edit, ReadDoubleMarked(&field));
}

double CNCShownFields::ReadSigned(ControlDialog& window, int id) {
    auto& edit = window.Require<QLineEdit>(id);
    LineEditField field(edit);
    return KeepShown(id, edit, ReadDoubleFromWindow(&field));
}

std::string CNCShownFields::Text(const ControlDialog& window, int id) {
    return window.Require<QLineEdit>(id).text().toStdString();
}

bool CNCShownFields::Untouched(const ControlDialog& window, int id) const {
    return IsShown(id, window.Require<QLineEdit>(id));
}
