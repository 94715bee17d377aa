// Number fields that remember what they showed.
#include "dialogs/cnc/CNCShownFields.h"

#include <QLineEdit>

#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "platform/ControlDialog.h"

void CNCShownFields::Show(ControlDialog& window, int id, int precision, double value) {
    LineEditField field(*window.Control<QLineEdit>(id));
    WriteDoubleOrUndefined(&field, precision, value);
    shown_[id] = {field.Text(), value};
}

void CNCShownFields::ShowPlain(ControlDialog& window, int id, int precision, double value) {
    LineEditField field(*window.Control<QLineEdit>(id));
    WriteDoubleToWindow(&field, precision, value);
    shown_[id] = {field.Text(), value};
}

void CNCShownFields::ShowFeed(ControlDialog& window, int id, double feedMmPerS) {
    LineEditField field(*window.Control<QLineEdit>(id));
    WriteFeedToWindow(&field, 3, feedMmPerS);
    shown_[id] = {field.Text(), feedMmPerS};
}

double CNCShownFields::Read(ControlDialog& window, int id) {
    LineEditField field(*window.Control<QLineEdit>(id));
    return KeepShown(window, id, ReadDoubleMarked(&field));
}

double CNCShownFields::ReadFeed(ControlDialog& window, int id) {
    LineEditField field(*window.Control<QLineEdit>(id));
    return KeepShown(window, id, ReadFeedFromWindow(&field));
}

double CNCShownFields::ReadSigned(ControlDialog& window, int id) {
    LineEditField field(*window.Control<QLineEdit>(id));
    return KeepShown(window, id, ReadDoubleFromWindow(&field));
}

std::string CNCShownFields::Text(const ControlDialog& window, int id) {
    return window.Require<QLineEdit>(id).text().toStdString();
}

bool CNCShownFields::Untouched(const ControlDialog& window, int id) const {
    const auto shown = shown_.find(id);
    return shown != shown_.end() && shown->second.first == Text(window, id);
}

double CNCShownFields::KeepShown(const ControlDialog& window, int id, double read) const {
    return Untouched(window, id) ? shown_.at(id).second : read;
}
