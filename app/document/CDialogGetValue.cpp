// The value prompt dialogs.
#include "app/document/CDialogGetValue.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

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

} // namespace

FieldMessageSink WarningMessageSink(MessageService& messages) {
    return [&messages](int32_t id, const std::string& text) {
        messages.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
}

bool ReadPositiveField(DimensionField& field, LineEditField& view) {
    if (field.Read() && field.Value() > 0.0)
        return true;
    view.Widget().setFocus();
    view.Widget().selectAll();
    return false;
}

CDialogGetValue::CDialogGetValue(int fieldCount, const ToolValues& values, MessageService& messages,
                                 QWidget* parent)
    : ControlDialog(parent), fieldCount_(fieldCount), values_(values) {
    GEO_ASSERT(fieldCount >= 1 && fieldCount <= ToolValues::kFieldCount,
               "a value prompt shows 1 to 4 fields");
    setWindowTitle(QStringFromUtf8(AppText(AppStringId::ValuesCaption)));
    SetSizeInDialogUnits(196, 10 + kRowHeight * fieldCount_);
    const FieldMessageSink sink = WarningMessageSink(messages);

    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        Field& field = fields_[index];
        const int top = 5 + kRowHeight * n;
        const int lock = values_.lock[index];
        field.displayedLock = lock;

        field.lock = AddControl(ValueLockId(n), new QCheckBox(), QRect(7, top + 2, 10, 10));
        field.lock->setFocusPolicy(Qt::ClickFocus);
        field.lock->setChecked(lock == 1);
        field.lock->setHidden(lock == 2 || lock == -1);

        auto* label = AddControl(ValueLabelId(n), new QLabel(), QRect(20, top + 2, 80, 10));
        label->setText(QStringFromUtf8(values_.label[index]).left(kLabelLimit));

        field.edit = AddControl(ValueEditId(n), new QLineEdit(), QRect(102, top, 50, 14));
        field.edit->setEnabled(lock != -1);
        field.view = std::make_unique<LineEditField>(*field.edit);
        const int precision = values_.valueKind[index] == 0 ? 0 : 4;
        field.value = std::make_unique<DimensionField>(*field.view, precision, FieldValueRule::Required,
                                                       FieldSign::Signed, sink);
        if (lock == -1)
            WriteDoubleToWindow(field.view.get(), precision, 0.0);
        else
            field.value->Show(values_.value[index]);
        field.shown.Remember(*field.edit, values_.value[index]);
        field.edit->selectAll();

        QObject::connect(field.lock, &QCheckBox::clicked, this,
                         [this, n](bool checked) { OnLockClicked(n, checked); });
        QObject::connect(field.edit, &QLineEdit::textChanged, this, [this, n] { OnTextChanged(n); });
        UpdateLook(n);
    }

    auto* ok = AddControl(kDialogOkId, new QPushButton(QStringFromUtf8(AppText(AppStringId::DialogOk))),
                          QRect(158, 5, 32, 14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The one-field prompt leaves the focus where the window system puts it; the others start in
    // the first edit.
    if (fieldCount_ > 1)
        fields_[0].edit->setFocus();
    initialised_ = true;
}

CDialogGetValue::~CDialogGetValue() = default;

void CDialogGetValue::OnLockClicked(int field, bool checked) {
    Field& entry = fields_[static_cast<size_t>(field)];
    entry.displayedLock = checked ? 1 : 0;
    if (checked) {
        entry.edit->setFocus();
        entry.edit->selectAll();
    }
    UpdateLook(field);
}

void CDialogGetValue::OnTextChanged(int field) {
    if (!initialised_)
        return;
    Field& entry = fields_[static_cast<size_t>(field)];
    entry.lock->setChecked(!entry.edit->text().isEmpty());
    UpdateLook(field);
}

void CDialogGetValue::UpdateLook(int field) {
    const Field& entry = fields_[static_cast<size_t>(field)];
    const bool free = !entry.lock->isChecked() && entry.displayedLock != 2;
    QPalette palette = entry.edit->palette();
    const QPalette standard = QApplication::palette(entry.edit);
    palette.setColor(QPalette::Text, free ? standard.color(QPalette::Disabled, QPalette::Text)
                                          : standard.color(QPalette::Active, QPalette::Text));
    palette.setColor(QPalette::Base, free ? standard.color(QPalette::Active, QPalette::Button)
                                          : QColor::fromRgb(FieldBackgroundRgb(FieldBackground::Value)));
    entry.edit->setPalette(palette);
}

bool CDialogGetValue::Typed(const Field& field) {
    // A field that shows no number (the not-set marker) must be typed into before it is fixed.
    return !field.shown.IsShown(*field.edit) || !IsValueSet(field.value->Value());
}

void CDialogGetValue::accept() {
    std::array<int32_t, ToolValues::kFieldCount> locks = values_.lock;
    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        if (locks[index] != 2)
            locks[index] = fields_[index].lock->isChecked() ? 1 : 0;
    }
    // Everything is read before anything is stored, so a refused field leaves the whole record
    // as it was.
    for (int n = 0; n < fieldCount_; ++n) {
        Field& field = fields_[static_cast<size_t>(n)];
        if (locks[static_cast<size_t>(n)] > 0 && Typed(field) && !field.value->Read()) {
            field.edit->setFocus();
            field.edit->selectAll();
            return;
        }
    }
    for (int n = 0; n < fieldCount_; ++n) {
        const auto index = static_cast<size_t>(n);
        values_.lock[index] = locks[index];
        if (locks[index] > 0 && Typed(fields_[index]))
            values_.value[index] = fields_[index].value->Value();
    }
    QDialog::accept();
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
    values.CopyFrom(dialog->Values());
    return true;
}
