// The control helpers of the controller configuration dialogs.
#include "dialogs/cnc/ConfigDialogControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/QuillmarApp.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "dialogs/cnc/MachineList.h"
#include "model/GTextFormat.h"
#include "platform/ControlDialog.h"
#include "platform/MessageService.h"

// Reaches the controls of a dialog by id, trying the widget classes in turn until one fits. An id
// without a fitting control is passed over, and a query then gives false or an empty text, so one
// helper can serve dialogs that lack some controls. Texts on their way into a configuration go
// through ReadProgramText, which reads, normalizes and checks a single field, and at the end
// through ConfigTextsStorable, which checks the whole configuration. Both show a message and
// return false on a refusal, and the caller must then not go on. Nothing is kept between calls.
bool IsLiteLevel() {
    constexpr int32_t kUiLevelLite = 2;
    return gUiLevel == kUiLevelLite;
}

bool IsChecked(const ControlDialog& dialog, int id) {
    const auto* button = dialog.Control<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void SetChecked(ControlDialog& dialog, int id, bool checked) {
    if (auto* button = dialog.Control<QAbstractButton>(id))
        button->setChecked(checked);
}

void ShowControls(ControlDialog& dialog, std::initializer_list<int> ids, bool shown) {
    for (const int id : ids) {
        if (auto* control = dialog.Control<QWidget>(id))
            control->setVisible(shown);
    }
}

void EnableControls(ControlDialog& dialog, std::initializer_list<int> ids, bool enabled) {
    for (const int id : ids) {
        if (auto* control = dialog.Control<QWidget>(id))
            control->setEnabled(enabled);
    }
}

std::string ControlText(const ControlDialog& dialog, int id) {
    if (const auto* edit = dialog.Control<QLineEdit>(id))
        return edit->text().toStdString();
    if (const auto* text = dialog.Control<QPlainTextEdit>(id))
        return text->toPlainText().toStdString();
    // For an editable combo this is the typed text, which need not be one of its entries.
    if (const auto* combo = dialog.Control<QComboBox>(id))
        return combo->currentText().toStdString();
    return {};
}

void SetControlText(ControlDialog& dialog, int id, std::string_view text) {
    const QString shown = QStringFromUtf8(text);
    if (auto* edit = dialog.Control<QLineEdit>(id)) {
        // An equal text is not set again, because setText moves the cursor to the end and clears
        // the undo history.
        if (edit->text() != shown)
            edit->setText(shown);
    } else if (auto* multi = dialog.Control<QPlainTextEdit>(id)) {
        if (multi->toPlainText() != shown)
            multi->setPlainText(shown);
    } else if (auto* combo = dialog.Control<QComboBox>(id)) {
        // Qt ignores this for a combo that is not editable; its selection does not move.
        combo->setEditText(shown);
    }
}

void SetCaption(ControlDialog& dialog, int id, std::string_view text) {
    const QString caption = QStringFromUtf8(text);
    if (auto* button = dialog.Control<QAbstractButton>(id))
        button->setText(caption);
    else if (auto* label = dialog.Control<QLabel>(id))
        label->setText(caption);
    else if (auto* box = dialog.Control<QGroupBox>(id))
        box->setTitle(caption);
}

std::string CaptionWord(AppStringRef id, int n) {
    std::string_view words = AppText(id);
    // Each turn cuts one word and its bar off the front. With "On|Off|Auto" and n = 1 the rest is
    // "Off|Auto" and the result "Off"; with n = 3 the third turn finds no bar and the result is
    // empty.
    for (int i = 0; i < n; ++i) {
        const size_t bar = words.find('|');
        if (bar == std::string_view::npos)
            return {};
        words.remove_prefix(bar + 1);
    }
    return std::string(words.substr(0, words.find('|')));
}

bool ReadProgramText(ControlDialog& dialog, int id, MessageService& messages, bool code,
                     std::string& target) {
    std::string text = ControlText(dialog, id);
    if (code)
        text = StoredCodeText(text);
    // The check sees the text as it will be stored: a code line of 250 characters and 10 trailing
    // blanks is trimmed first and passes.
    if (CheckCodeText(text) != CodeTextProblem::None) {
        messages.Show(static_cast<int32_t>(CncDialogStringId::CodeTextRefused),
                      std::string(AppText(CncDialogStringId::CodeTextRefused)), MessageButtons::Ok,
                      MessageIcon::Warning);
        if (auto* control = dialog.Control<QWidget>(id))
            control->setFocus();
        return false;
    }
    // The target is written only after the check, so a refusal leaves it untouched.
    target = std::move(text);
    return true;
}

bool ConfigTextsStorable(const CNCConfig& edited, MessageService& messages) {
    const std::string problem = ConfigTextProblem(edited);
    if (problem.empty())
        return true;
    messages.Show(
        static_cast<int32_t>(CncDialogStringId::ConfigTextNotStorable),
        FormatText(std::string(AppText(CncDialogStringId::ConfigTextNotStorable)).c_str(), problem.c_str()),
        MessageButtons::Ok, MessageIcon::Warning);
    return false;
}
