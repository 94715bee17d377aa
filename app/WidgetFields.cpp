// The field views over QLineEdit and QComboBox.
#include "app/WidgetFields.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

#include <utility>

// Lets the field helpers read and change Qt edit controls and combo boxes through TextField and
// ComboField. Text is converted between UTF-8 and QString here, and calls go straight to the
// widget, which holds the text, entries and selection. Only the view of a combo's line edit is
// cached.
QString QStringFromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string LineEditField::Text() const {
    return edit_.text().toStdString();
}

void LineEditField::SetText(std::string_view text) {
    edit_.setText(QStringFromUtf8(text));
}

bool LineEditField::IsEnabled() const {
    return edit_.isEnabled();
}

void LineEditField::SetBackground(FieldBackground background) {
    // Changes a copy of the widget's palette, so the other colour roles stay as they are.
    QPalette palette = edit_.palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(FieldBackgroundRgb(background)));
    edit_.setPalette(palette);
}

ComboBoxField::ComboBoxField(QComboBox& combo) : combo_(combo) {}

ComboBoxField::~ComboBoxField() = default;

TextField* ComboBoxField::EditPart() {
    // Both overloads share one cache through this call. Casting const away is valid because
    // editPart_ holds a non-const view.
    return const_cast<TextField*>(std::as_const(*this).EditPart());
}

const TextField* ComboBoxField::EditPart() const {
    QLineEdit* edit = combo_.lineEdit();
    if (edit == nullptr)
        return nullptr;
    // Comparing addresses reveals a replaced line edit. Rebuilding destroys the old view, so a
    // pointer from an earlier call must not be kept.
    if (editPart_ == nullptr || &editPart_->Widget() != edit)
        editPart_ = std::make_unique<LineEditField>(*edit);
    return editPart_.get();
}

int ComboBoxField::Count() const {
    return combo_.count();
}

std::string ComboBoxField::EntryText(int index) const {
    return combo_.itemText(index).toStdString();
}

int ComboBoxField::EntryData(int index) const {
    return combo_.itemData(index).toInt();
}

void ComboBoxField::Clear() {
    combo_.clear();
}

int ComboBoxField::AddEntry(std::string_view text) {
    // The entry carries 0 until SetEntryData changes it; addItem appends, so the new index is the
    // last one.
    combo_.addItem(QStringFromUtf8(text), QVariant(0));
    return combo_.count() - 1;
}

void ComboBoxField::SetEntryData(int index, int data) {
    combo_.setItemData(index, QVariant(data));
}

int ComboBoxField::SelectedIndex() const {
    const int current = combo_.currentIndex();
    // Text typed into the edit part leaves Qt's current entry in place; the helpers expect a
    // typed text that is not the entry's own to mean "nothing selected", so that they read it.
    const QLineEdit* edit = combo_.lineEdit();
    if (edit != nullptr && current >= 0 && edit->text() != combo_.itemText(current))
        return -1;
    return current;
}

void ComboBoxField::Select(int index) {
    // An index of -1 clears the selection.
    combo_.setCurrentIndex(index);
}
