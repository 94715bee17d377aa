// The value prompt dialogs.
#include "app/document/CDialogGetValue.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "app/AppTexts.h"
#include "app/NumericFields.h"
#include "app/document/QuillmarDoc.h"
#include "kernel/GeoAssert.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

namespace {

// Labels longer than this are cut, as the label control holds no more.
constexpr int kLabelLimit = 40;
// One row of the layout in dialog units.
constexpr int kRowHeight = 18;

// Each field count has its own dialog class. A count outside 1 to 4 gives null, which
// RunValuePrompt answers like a cancelled prompt.
std::unique_ptr<CDialogGetValue> MakeValueDialog(int fieldCount, const ToolValues& values,
                                                 MessageService& messages, QWidget* parent) {
    switch (fieldCount) {
    case 1:
        return std::make_unique<CDialogGetValue1>(values, messages, parent);
    case 2:
        return std::make_unique<CDialogGetValue2>(values, messages, parent);
    case 3:
        return std::make_unique<CDialogGetValue3>(values, messages, parent);
    case 4:
        return std::make_unique<CDialogGetValue4>(values, messages, parent);
    default:
        return nullptr;
    }
}

// Member pointers let loops reach the record's separately named members by field index. Both
// arrays must list the fields in the same order, since index n is used for the value and its
// check.
constexpr std::array kPromptValues = {&ValuePromptRecord::value0, &ValuePromptRecord::value1,
                                      &ValuePromptRecord::value2, &ValuePromptRecord::value3};
constexpr std::array kPromptFixed = {&ValuePromptRecord::fixed0, &ValuePromptRecord::fixed1,
                                     &ValuePromptRecord::fixed2, &ValuePromptRecord::fixed3};

// The record the rows bind: each field's value and whether its box is checked (lock 1).
ValuePromptRecord PromptRecord(const ToolValues& values) {
    ValuePromptRecord record;
    for (size_t n = 0; n < kPromptValues.size(); ++n) {
        record.*kPromptValues[n] = values.value[n];
        // Only lock 1 starts with a checked box; locks 0, 2 and -1 all start unchecked.
        record.*kPromptFixed[n] = values.lock[n] == 1;
    }
    return record;
}

} // namespace

// The returned sink captures messages by reference and must not be called after the service is
// gone.
FieldMessageSink WarningMessageSink(MessageService& messages) {
    return [&messages](int32_t id, const std::string& text) {
        messages.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
}

// Value is looked at only after a successful Read. A number that is not positive, such as 0, is
// refused too, and the focus and selection let the next keystroke replace the entry.
bool ReadPositiveField(DimensionField& field, LineEditField& view) {
    if (field.Read() && field.Value() > 0.0)
        return true;
    view.Widget().setFocus();
    view.Widget().selectAll();
    return false;
}

// Builds three rows for each field, in the order check box, label, edit, and one OK row at the
// end. Field n starts at 5 + 18n, so four fields stand at 5, 23, 41 and 59.
ValuePromptRows::ValuePromptRows(int fieldCount, const ToolValues& values) : fieldCount_(fieldCount) {
    // The member arrays and editRows_ are indexed by field, so a larger count would run past their
    // ends.
    GEO_ASSERT(fieldCount >= 1 && fieldCount <= ToolValues::kFieldCount,
               "a value prompt shows 1 to 4 fields");
    using Row = DialogRow<ValuePromptRecord>;
    for (int n = 0; n < fieldCount; ++n) {
        const auto index = static_cast<size_t>(n);
        const int top = 5 + kRowHeight * n;
        const int lock = values.lock[index];
        // The box is hidden for locks 2 and -1, where the user has no choice to make about fixing
        // the value.
        const uint32_t lockFlags = lock == 2 || lock == -1 ? kControlHidden : 0u;
        rows_.push_back(
            Row{{ValueLockId(n), ControlKind::CheckBox, {7, top + 2, 10, 10}, AppStringId{}, lockFlags},
                Bind(kPromptFixed[index])});
        rows_.push_back(Row{{ValueLabelId(n), ControlKind::Label, {20, top + 2, 80, 10}}});
        // Records the position of the edit row about to be added, so it must stay directly before
        // that push_back. For field 1 this is row 5, after the three rows of field 0 and its own
        // box and label.
        editRows_[index] = rows_.size();
        // A field not to be entered shows 0 and keeps its value unbound.
        const int decimals = values.valueKind[index] == 0 ? 0 : 4;
        // With lock -1 the edit is disabled and has no binding, so nothing typed or shown there
        // can reach the record.
        rows_.push_back(Row{{ValueEditId(n),
                             ControlKind::Edit,
                             {102, top, 50, 14},
                             AppStringId{},
                             lock == -1 ? kControlDisabled : 0u},
                            lock == -1 ? FieldBinding<ValuePromptRecord>{}
                                       : BindNumber(kPromptValues[index], decimals)
                                             .Within(kFieldFloatRange.low, kFieldFloatRange.high)});
    }
    rows_.push_back(Row{{kDialogOkId, ControlKind::OkButton, {158, 5, 32, 14}, AppStringId::DialogOk}});
}

// The height grows with the fields: three of them give 10 + 18 * 3 = 64.
DialogTemplate<ValuePromptRecord> ValuePromptRows::Template() const {
    return {AppStringId::ValuesCaption, 196, 10 + kRowHeight * fieldCount_, rows_};
}

// Template() reads the rows, so the ValuePromptRows base must be initialised before TableDialog.
// That order comes from the base list in the class declaration, not from this initialiser list.
CDialogGetValue::CDialogGetValue(int fieldCount, const ToolValues& values, MessageService& messages,
                                 QWidget* parent)
    : ValuePromptRows(fieldCount, values), TableDialog<ValuePromptRecord>(Template(), PromptRecord(values),
                                                                          WarningMessageSink(messages),
                                                                          parent),
      fieldCount_(fieldCount), values_(values), sink_(WarningMessageSink(messages)) {
    // Fills the edits from the record first; the loop below then overwrites the texts of fields
    // that have no value to show.
    ShowValues();
    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        const int lock = values_.lock[index];
        displayedLock_[index] = lock;
        auto& box = Require<QCheckBox>(ValueLockId(n));
        // Boxes take the focus by click only, so Tab moves from edit to edit.
        box.setFocusPolicy(Qt::ClickFocus);
        Require<QLabel>(ValueLabelId(n)).setText(QStringFromUtf8(values_.label[index]).left(kLabelLimit));
        auto& edit = Require<QLineEdit>(ValueEditId(n));
        const int decimals = values_.valueKind[index] == 0 ? 0 : 4;
        LineEditField field(edit);
        if (lock == -1) {
            WriteDoubleToWindow(&field, decimals, 0.0);
        } else if (!IsValueSet(values_.value[index])) {
            // A field without a value shows the marker; it is read at OK whenever it is fixed.
            WriteDoubleOrUndefined(&field, decimals, values_.value[index]);
        }
        edit.selectAll();
        // Both signals are connected after the initial texts are written. Otherwise those writes
        // would run OnTextChanged and check the box of each field filled.
        QObject::connect(&box, &QCheckBox::clicked, this,
                         [this, n](bool checked) { OnLockClicked(n, checked); });
        QObject::connect(&edit, &QLineEdit::textChanged, this, [this, n] { OnTextChanged(n); });
        // No handler has run yet, so the first colours are set by hand.
        UpdateLook(n);
    }
    // The one-field prompt leaves the focus where the window system puts it; the others start in
    // the first edit.
    if (fieldCount_ > 1)
        Require<QLineEdit>(ValueEditId(0)).setFocus();
}

CDialogGetValue::~CDialogGetValue() = default;

// Runs for user clicks only: clicked is not emitted when OnTextChanged sets the box, so typing
// does not reselect the text. Checking the box leads straight into the edit, while unchecking
// leaves the focus alone.
void CDialogGetValue::OnLockClicked(int field, bool checked) {
    displayedLock_[static_cast<size_t>(field)] = checked ? 1 : 0;
    if (checked) {
        auto& edit = Require<QLineEdit>(ValueEditId(field));
        edit.setFocus();
        edit.selectAll();
    }
    UpdateLook(field);
}

// Typing fixes a field and clearing it frees it again, so the user need not click the box first.
void CDialogGetValue::OnTextChanged(int field) {
    Require<QCheckBox>(ValueLockId(field))
        .setChecked(!Require<QLineEdit>(ValueEditId(field)).text().isEmpty());
    UpdateLook(field);
}

void CDialogGetValue::UpdateLook(int field) {
    auto& edit = Require<QLineEdit>(ValueEditId(field));
    // A field with lock 2 is drawn as fixed although its hidden box may be unchecked.
    const bool free = !Require<QCheckBox>(ValueLockId(field)).isChecked() &&
                      displayedLock_[static_cast<size_t>(field)] != 2;
    QPalette palette = edit.palette();
    const QPalette standard = QApplication::palette(&edit);
    // A free field gets greyed text on the button colour but stays enabled, so it can still be
    // typed into. The colours are taken from the application palette each time, so switching back
    // and forth restores the same look.
    palette.setColor(QPalette::Text, free ? standard.color(QPalette::Disabled, QPalette::Text)
                                          : standard.color(QPalette::Active, QPalette::Text));
    palette.setColor(QPalette::Base, free ? standard.color(QPalette::Active, QPalette::Button)
                                          : QColor::fromRgb(FieldBackgroundRgb(FieldBackground::Value)));
    edit.setPalette(palette);
}

bool CDialogGetValue::Typed(int field) const {
    // A field that shows no number (the not-set marker) must be typed into before it is fixed.
    return Binder().Touched(EditRow(field)) || !IsValueSet(values_.value[static_cast<size_t>(field)]);
}

// Works in three passes: collect the locks in a local copy, check the typed fields, then store.
// The early return in the second pass leaves values_ untouched and the dialog open.
void CDialogGetValue::accept() {
    std::array<int32_t, ToolValues::kFieldCount> locks = values_.lock;
    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        // Lock 2 has no visible box to read, so it is carried over as it is.
        if (locks[index] != 2)
            locks[index] = Require<QCheckBox>(ValueLockId(n)).isChecked() ? 1 : 0;
    }
    // Everything is checked before anything is stored, so a refused field leaves the whole record
    // as it was.
    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        // Fields that are free or untouched are not checked, so text left in a free field cannot
        // block OK.
        if (locks[index] <= 0 || !Typed(n))
            continue;
        // A field without a value had its marker written by the constructor, past the binder, so
        // the marker text is used in place of the binder's shown state.
        const QString kept = IsValueSet(values_.value[index]) ? Binder().ShownOf(ValueEditId(n)).State()
                                                              : QStringFromUtf8(kNoValueText);
        if (!AcceptTypedControl(Require<QLineEdit>(ValueEditId(n)), MemberKind::Double,
                                Row(EditRow(n)).value.rule, FieldUnit::None, kept, sink_))
            return;
    }
    // Reads into a separate record, from which the loop takes only what was typed into a fixed
    // field.
    const ValuePromptRecord read = Binder().Read(Record());
    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        values_.lock[index] = locks[index];
        // An untouched value keeps its full precision: 1.23456 shown as 1.2346 is stored as
        // 1.23456, not as the rounded text.
        if (locks[index] > 0 && Typed(n))
            values_.value[index] = read.*kPromptValues[index];
    }
    // Goes to ControlDialog directly, since the fields have already been checked and stored above.
    ControlDialog::accept();
}

bool RunValuePrompt(DialogRunner& runner, MessageService& messages, ToolValues& values, const QPoint& topLeft,
                    QWidget* parent) {
    const std::unique_ptr<CDialogGetValue> dialog =
        MakeValueDialog(ValuePromptFieldCount(values), values, messages, parent);
    if (dialog == nullptr)
        return false;
    dialog->MoveTopLeftTo(topLeft);
    if (runner.Run(*dialog) != QDialog::Accepted)
        return false;
    // The caller's values change only here, after OK; a cancelled prompt leaves values and locks
    // as they were.
    values.CopyFrom(dialog->Values());
    return true;
}
