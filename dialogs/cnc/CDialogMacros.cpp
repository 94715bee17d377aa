// The G-code macros dialog.
#include "dialogs/cnc/CDialogMacros.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "platform/ControlNotifications.h"

namespace {

using S = CncDialogStringId;

// Template 671; the code edit is added apart (the table has no multi-line kind).
constexpr ControlSpec kControls[] = {
    {-1, ControlKind::Label, {7, 9, 50, 8}, S::MacroName},
    {kMacroName, ControlKind::EditCombo, {60, 7, 120, 100}},
    {kMacroNew, ControlKind::Button, {186, 6, 60, 14}, S::NewMacro},
    {kMacroDelete, ControlKind::Button, {250, 6, 66, 14}, S::DeleteMacro},
    {kMacroOrigin, ControlKind::CheckBox, {7, 160, 216, 10}, S::ActivatePreviousOrigin},
    {kMacroOk, ControlKind::Button, {192, 176, 60, 14}, AppStringId::DialogOk},
    {kDialogCancel, ControlKind::CancelButton, {256, 176, 60, 14}, AppStringId::DialogCancel},
};
constexpr QRect kCodeAt(7, 26, 303, 128);

} // namespace

CDialogMacros::CDialogMacros(const CNCConfig& config, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), messages_(messages) {
    // From here on the dialog works on config_ alone; the caller's configuration is never written,
    // and Cancel needs no undo.
    config_.Assign(config);
    ::BuildControls(*this, kControls);
    AddControl(kMacroCode, new QPlainTextEdit, kCodeAt);
    SetDialogFrame(*this, S::MacrosTitle, 323, 196);
    setWindowTitle(windowTitle() + QStringLiteral(": ") + QStringFromUtf8(config_.machine));
    // Qt makes push buttons in a dialog auto-default, so Enter in the name field would otherwise
    // press one of these three.
    for (const int id : {kMacroNew, kMacroDelete, kMacroOk})
        Require<QPushButton>(id).setAutoDefault(false);
    auto* names = Control<QComboBox>(kMacroName);
    // Enter in an editable box would otherwise add the typed text as an entry with no macro behind
    // it.
    names->setInsertPolicy(QComboBox::NoInsert);

    // macros_ owns the whole chain and current_ only points into it, so every change of the chain
    // must leave current_ on a living macro or null.
    macros_ = CNCMacro::CloneList(config_.Macros());
    current_ = macros_.get();
    ShowMacros();

    ControlNotifications& notices = Notifications();
    notices.On(kMacroNew, ControlNotice::Click, [this] { OnNew(); });
    notices.On(kMacroDelete, ControlNotice::Click, [this] { OnDelete(); });
    notices.On(kMacroOk, ControlNotice::Click, [this] { OnOk(); });
    // A pick from the list replaces the edit's text before the pick is reported: the name typed
    // before it is kept apart, so that a rename followed by a pick is not lost.
    connect(names->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { nameTyped_ = text.toStdString(); });
    connect(names, &QComboBox::activated, this, [this](int) { OnSelectionChange(); });
}

// New, a pick and OK call this before they move on, and stop when it returns false. Without a
// current macro it succeeds, so that New works on an empty list.
bool CDialogMacros::StoreCurrent() {
    if (current_ == nullptr)
        return true;
    // The code is read before anything is stored: when it is refused, the macro keeps its old
    // name, code and origin.
    std::string code;
    if (!ReadProgramText(*this, kMacroCode, messages_, true, code))
        return false;
    // A name left as shown stays as stored, one read without its "@" included.
    if (nameTyped_ != current_->Name())
        current_->SetName(MacroNameOfTyped(nameTyped_));
    current_->SetCode(code);
    current_->SetOrigin(IsChecked(*this, kMacroOrigin));
    return true;
}

void CDialogMacros::ShowMacros() {
    showing_ = true;
    auto* names = Control<QComboBox>(kMacroName);
    names->clear();
    QStringList entries;
    for (const CNCMacro* macro = macros_.get(); macro != nullptr; macro = macro->Next())
        entries.push_back(QStringFromUtf8(macro->Name()));
    // Only the box is sorted, macros_ keeps its own order. A box index is therefore no position in
    // the chain, and macros are looked up by name.
    entries.sort(Qt::CaseInsensitive);
    names->addItems(entries);
    int selected = 0;
    if (current_ != nullptr) {
        const QString name = QStringFromUtf8(current_->Name());
        for (int i = 0; i < entries.size(); ++i) {
            // Sorting puts a name before longer ones that begin with it: with "@Drill" and
            // "@Drill2" in the box, the name "@Drill" stops at index 0.
            if (entries[i].startsWith(name, Qt::CaseInsensitive)) {
                selected = i;
                break;
            }
        }
    }
    names->setCurrentIndex(entries.isEmpty() ? -1 : selected);
    if (current_ != nullptr) {
        names->setEditText(QStringFromUtf8(current_->Name()));
        // Qt reports textEdited only for typing, not for setEditText. Left at the previous macro's
        // name, nameTyped_ would make the next StoreCurrent rename this macro.
        nameTyped_ = current_->Name();
        SetControlText(*this, kMacroCode, current_->Code());
        SetChecked(*this, kMacroOrigin, current_->Origin());
    } else {
        names->setEditText(QString());
        SetControlText(*this, kMacroCode, "");
    }
    EnableControls(*this, {kMacroName, kMacroCode, kMacroOrigin}, current_ != nullptr);
    showing_ = false;
}

void CDialogMacros::OnNew() {
    if (!StoreCurrent())
        return;
    auto macro = std::make_unique<CNCMacro>("@Macro", "", false);
    // The old chain is moved behind the new macro before macros_ takes it as the head; the other
    // way round the old macros would be destroyed.
    macro->SetNext(std::move(macros_));
    macros_ = std::move(macro);
    current_ = macros_.get();
    ShowMacros();
}

void CDialogMacros::OnDelete() {
    if (current_ == nullptr)
        return;
    // The fields' edits of the deleted macro go with it.
    macros_ = CNCMacro::RemoveFromList(std::move(macros_), current_);
    // current_ still points at the removed macro here. The head of the list takes over, or null
    // when the last macro was deleted.
    current_ = macros_.get();
    ShowMacros();
}

void CDialogMacros::OnSelectionChange() {
    if (showing_)
        return;
    const QString chosen = Require<QComboBox>(kMacroName).currentText();
    if (!StoreCurrent())
        return;
    // The search runs after the store, so it sees a rename just made. Picking the old name of the
    // macro renamed a moment ago finds nothing, unless another macro has it, and the current macro
    // stays.
    const CNCMacro* found = CNCMacro::FindByName(macros_.get(), chosen.toStdString());
    if (found != nullptr && found != current_)
        current_ = const_cast<CNCMacro*>(found);
    ShowMacros();
}

void CDialogMacros::OnOk() {
    if (!StoreCurrent())
        return;
    config_.SetMacros(std::move(macros_));
    // The chain now belongs to config_, so the dialog's list is empty and current_ must not point
    // into it.
    current_ = nullptr;
    // The dialog's own accept() does nothing, so the base class is called directly to close with
    // OK.
    ControlDialog::accept();
}
