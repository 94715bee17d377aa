// The field views (TextField, ComboField) bound to Qt widgets, so that the field helpers move
// values between a dialog's controls and the model the same way they do in tests.
#pragma once

#include <memory>
#include <string_view>

#include <QString>

#include "app/ComboField.h"
#include "app/TextField.h"

class QComboBox;
class QLineEdit;

// A UTF-8 text (the model's and the string table's) as a QString.
QString QStringFromUtf8(std::string_view text);

// An edit control. The widget stays owned by its dialog and must outlive the view.
class LineEditField : public TextField {
public:
    explicit LineEditField(QLineEdit& edit) : edit_(edit) {}

    std::string Text() const override;
    // Replaces the text; the caret goes to its end and nothing stays selected.
    void SetText(std::string_view text) override;
    bool IsEnabled() const override;
    // The colour of the palette's base role.
    void SetBackground(FieldBackground background) override;

    QLineEdit& Widget() const { return edit_; }

private:
    QLineEdit& edit_;
};

// A combo box; the data of an entry is its Qt user data as an int. An editable combo offers its
// line edit as the edit part, and counts as having no entry selected while its edit part shows a
// text other than the current entry's.
class ComboBoxField : public ComboField {
public:
    explicit ComboBoxField(QComboBox& combo);
    ~ComboBoxField() override;

    TextField* EditPart() override;
    const TextField* EditPart() const override;
    int Count() const override;
    std::string EntryText(int index) const override;
    int EntryData(int index) const override;
    void Clear() override;
    int AddEntry(std::string_view text) override;
    void SetEntryData(int index, int data) override;
    int SelectedIndex() const override;
    void Select(int index) override;

private:
    QComboBox& combo_;
    // Made when first asked for, and again when the combo replaced its line edit.
    mutable std::unique_ptr<LineEditField> editPart_;
};
