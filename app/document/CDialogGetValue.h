// The value prompt: the running tool's values, one to four fields, each with a lock check box,
// its label and an edit. Typing into a field fixes it, clearing the text frees it again; a fixed
// field must hold a number when the user confirms.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QPoint>

#include "app/DialogTable.h"
#include "app/DimensionField.h"
#include "app/WidgetFields.h"
#include "modeler/InputPoint.h"

class DialogRunner;
class MessageService;

// Control ids of field N (0-based): its edit, label and lock check box; the OK button is 1.
constexpr int ValueEditId(int field) {
    return 1200 + field;
}
constexpr int ValueLabelId(int field) {
    return 1211 + field;
}
constexpr int ValueLockId(int field) {
    return 1220 + field;
}
inline constexpr int kDialogOkId = 1;

// The sink of the dialogs' dimensional fields: each refusal as a warning with OK.
FieldMessageSink WarningMessageSink(MessageService& messages);
// Reads the field of an option dialog that must hold a positive number (a tolerance, a
// resolution); a refused or non-positive entry puts the focus on the field and answers false.
bool ReadPositiveField(DimensionField& field, LineEditField& view);

// How many fields the prompt shows: ValuePromptFieldCount of the document's prompt rules.

// What the prompt binds: the value and the lock box of each field.
struct ValuePromptRecord {
    double value0 = 0.0;
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    bool fixed0 = false;
    bool fixed1 = false;
    bool fixed2 = false;
    bool fixed3 = false;
};

// The rows of a prompt of `fieldCount` fields, built from the record's lock states and kinds when
// the prompt opens: each field's lock box (hidden for lock states 2 and -1), label and edit
// (disabled for -1, whole numbers for value kind 0, else 4 decimals), then OK.
class ValuePromptRows {
public:
    ValuePromptRows(int fieldCount, const ToolValues& values);

protected:
    DialogTemplate<ValuePromptRecord> Template() const;
    // The row of field N's edit.
    size_t EditRow(int field) const { return editRows_[static_cast<size_t>(field)]; }
    const DialogRow<ValuePromptRecord>& Row(size_t index) const { return rows_[index]; }

private:
    std::vector<DialogRow<ValuePromptRecord>> rows_;
    std::array<size_t, ToolValues::kFieldCount> editRows_{};
    int fieldCount_;
};

class CDialogGetValue : private ValuePromptRows, public TableDialog<ValuePromptRecord> {
public:
    // The first `fieldCount` (1..4) fields of a copy of the record. Lock states: 0 the value
    // follows the mouse, 1 fixed by the user, 2 always fixed (no check box), -1 not to be entered
    // (no check box, disabled edit showing 0). Refused entries are shown through `messages`.
    CDialogGetValue(int fieldCount, const ToolValues& values, MessageService& messages,
                    QWidget* parent = nullptr);
    ~CDialogGetValue() override;

    int FieldCount() const { return fieldCount_; }
    // The record copy; after OK it holds the confirmed locks and values.
    const ToolValues& Values() const { return values_; }

    // OK: every shown field whose lock state is not 2 takes lock 1 when its box is checked, else
    // 0; every field then locked and changed by the user reads its edit (one still showing what
    // it was shown keeps its exact value). A locked field that is empty or does not read
    // whole as a number is refused with a message naming it, keeps its value in the edit and
    // the dialog stays open with nothing stored.
    void accept() override;

private:
    // Whether OK reads the field's edit: the user changed it, or it shows no value to keep.
    bool Typed(int field) const;
    void OnLockClicked(int field, bool checked);
    void OnTextChanged(int field);
    // A free field's edit is drawn as grey text on the button face.
    void UpdateLook(int field);

    int fieldCount_;
    ToolValues values_;
    FieldMessageSink sink_;
    std::array<int, ToolValues::kFieldCount> displayedLock_{};
};

// The four dialogs by the number of fields they show.
template <int Fields> class CDialogGetValueOf : public CDialogGetValue {
public:
    CDialogGetValueOf(const ToolValues& values, MessageService& messages, QWidget* parent = nullptr)
        : CDialogGetValue(Fields, values, messages, parent) {}
};
using CDialogGetValue1 = CDialogGetValueOf<1>;
using CDialogGetValue2 = CDialogGetValueOf<2>;
using CDialogGetValue3 = CDialogGetValueOf<3>;
using CDialogGetValue4 = CDialogGetValueOf<4>;

// The value prompt as the document runs it: the dialog for the record's fields with its top-left
// corner at `topLeft`; on OK the record takes the dialog's copy and the answer is true. False,
// with the record unchanged, when label 1 is empty (no dialog) or the user cancelled.
bool RunValuePrompt(DialogRunner& runner, MessageService& messages, ToolValues& values, const QPoint& topLeft,
                    QWidget* parent = nullptr);
