// Dialogs declared as data: a constant table of controls (id, kind, rectangle in dialog units,
// text id, value binding) that one builder turns into Qt widgets on a ControlDialog, with the
// texts from the application's string table in the user-interface language.
//
// A dialog gets a copy of its values (a plain record), shows them, and on OK hands back the edited
// record; it never writes a global or the model. A control the user left as it was shown writes
// nothing back: the record keeps the exact value it came with (a number shown with four decimals
// stays exact, a layer that the list cannot show stays), so confirming an untouched dialog returns
// the record unchanged.
//
//     struct Values { std::string name; bool visible = true; int layer = 0; double radius = 0; };
//     constexpr DialogRow<Values> kRows[] = {
//         {{1300, ControlKind::Edit, {40, 7, 120, 12}, AppStringId::ObjectName}, Bind(&Values::name)},
//         {{1305, ControlKind::CheckBox, {7, 24, 60, 10}, AppStringId::ObjectVisible},
//         Bind(&Values::visible)},
//         {{1260, ControlKind::ListCombo, {40, 40, 80, 100}}, BindItemData(&Values::layer)},
//         {{1400, ControlKind::ValueEdit, {40, 56, 60, 12}}, BindNumber(&Values::radius, 4)},
//         {{kDialogOk, ControlKind::OkButton, {60, 80, 50, 14}, AppStringId::DialogOk}},
//         {{kDialogCancel, ControlKind::CancelButton, {114, 80, 50, 14}, AppStringId::DialogCancel}},
//     };
//     constexpr DialogTemplate<Values> kDialog{AppStringId::SomeTitle, 170, 100, kRows};
//     std::optional<Values> edited = RunTableDialog(runner, kDialog, values, topLeft);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include "app/AppTexts.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"

class QWidget;

// The ids of the buttons that end a dialog.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

enum class ControlKind {
    Label = 0,        // static text
    GroupBox = 1,     // a frame with a caption around other controls (listed after it)
    Edit = 2,         // a text field
    ValueEdit = 3,    // a number field that marks a missing value light red (CBkEdit)
    CheckBox = 4,     // bound to a bool
    RadioButton = 5,  // consecutive radio buttons form one group; bound to the group's index
    ListCombo = 6,    // a drop-down list, bound to the selected index or its entry's data
    EditCombo = 7,    // a combo box with an edit part, bound to its text
    ColourButton = 8, // the program's colour button, bound to a colour (none = automatic)
    Button = 9,       // a push button; its clicks reach the dialog through its notifications
    OkButton = 10,    // ends the dialog with OK (the default button)
    CancelButton = 11 // ends the dialog with Cancel
};

// Flags of a control row.
enum ControlFlag : uint32_t {
    kControlHidden = 1u,     // built but not shown (a control the dialog only keeps a value in)
    kControlDisabled = 2u,   // built disabled
    kControlReadOnly = 4u,   // an edit that shows a value and takes no typing
    kControlGroupStart = 8u, // a radio button that starts a new group after another group
};

// One control: its id (-1 for a label nothing refers to), kind, rectangle in dialog units, text
// (AppStringId{} for none) and flags.
struct ControlSpec {
    int id = -1;
    ControlKind kind = ControlKind::Label;
    QRect rect;
    AppStringId text{};
    uint32_t flags = 0;
};

// Where a control's value lives in the dialog's record V: a member of one of the kinds a control
// can show, the decimals of a number and, for a list, whether it is bound to its selected entry's
// data instead of its index.
template <class V> struct FieldBinding {
    std::variant<std::monostate, std::string V::*, bool V::*, int V::*, double V::*,
                 std::optional<QColor> V::*>
        member{};
    int decimals = 4;
    bool itemData = false;
};

template <class V, class T> constexpr FieldBinding<V> Bind(T V::*member) {
    return FieldBinding<V>{member};
}
template <class V> constexpr FieldBinding<V> BindNumber(double V::*member, int decimals) {
    return FieldBinding<V>{member, decimals};
}
template <class V> constexpr FieldBinding<V> BindItemData(int V::*member) {
    return FieldBinding<V>{member, 4, true};
}

template <class V> struct DialogRow {
    ControlSpec control;
    FieldBinding<V> value{};
};

template <class V> struct DialogTemplate {
    AppStringId title{};
    int width = 0; // client size in dialog units
    int height = 0;
    std::span<const DialogRow<V>> rows;
};

// ---- The builder (the same for every record type) ----

// The widget of one row, placed on the dialog with its id, text and flags. The OK and Cancel
// buttons end the dialog through accept() and reject().
QWidget* BuildControl(ControlDialog& dialog, const ControlSpec& spec);
// Builds the rows in order; consecutive radio buttons (up to a kControlGroupStart) become one
// exclusive group. Returns the widgets, one per row.
std::vector<QWidget*> BuildControls(ControlDialog& dialog, std::span<const ControlSpec> specs);
// The window title from the string table and the client size in dialog units.
void SetDialogFrame(ControlDialog& dialog, AppStringId title, int width, int height);

// What a control shows, as text, so that a later state can be compared with it: an edit's text, a
// check's "0"/"1", a list's index and text, a colour button's colour ("" for automatic).
QString ControlState(const QWidget& control);

// One value moved between the record and a control. The kinds follow the member's type.
using ControlValue = std::variant<std::monostate, std::string, bool, int, double, std::optional<QColor>>;
// Shows the value in the control: a text in an edit (or an editable combo), a number with the
// decimals ("- ? -" for no value in a ValueEdit), a bool as the check, an int as a list's index or
// item data (no selection when no entry has it), a colour on a colour button.
void ShowControlValue(QWidget& control, const ControlValue& value, int decimals, bool itemData);
// Reads the control back into a value of the same kind as `like`.
ControlValue ReadControlValue(const QWidget& control, const ControlValue& like, bool itemData);

// ---- The binding of a table to its record ----

template <class V> class DialogBinder {
public:
    DialogBinder(std::span<const DialogRow<V>> rows, std::vector<QWidget*> widgets)
        : rows_(rows), widgets_(std::move(widgets)), shown_(rows_.size()) {}

    // Shows every bound value and remembers what each control shows.
    void Show(const V& values) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i)) {
                ShowControlValue(*widgets_[i], ValueOf(i, values), rows_[i].value.decimals,
                                 rows_[i].value.itemData);
                shown_[i] = ControlState(*widgets_[i]);
            }
        }
    }

    // `values` with the value of every bound control that no longer shows what Show left in it.
    V Read(V values) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i) && Touched(i))
                Store(i, values);
        }
        return values;
    }

    // Whether the control of row `index` shows something else than Show left in it.
    bool Touched(size_t index) const { return ControlState(*widgets_[index]) != shown_[index]; }
    QWidget* Widget(size_t index) const { return widgets_[index]; }

private:
    bool Bound(size_t i) const {
        return !std::holds_alternative<std::monostate>(rows_[i].value.member) && widgets_[i] != nullptr;
    }

    // A radio button's position in its group: the radio rows before it bound to the same member.
    int RadioOrdinal(size_t i) const {
        int ordinal = 0;
        for (size_t k = i; k-- > 0;) {
            if (rows_[k].control.kind != ControlKind::RadioButton ||
                rows_[k].value.member != rows_[i].value.member)
                break;
            ++ordinal;
        }
        return ordinal;
    }

    ControlValue ValueOf(size_t i, const V& values) const {
        return std::visit(
            [&](auto member) -> ControlValue {
                if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                    return std::monostate{};
                } else {
                    if constexpr (std::is_same_v<decltype(member), int V::*>) {
                        if (rows_[i].control.kind == ControlKind::RadioButton)
                            return values.*member == RadioOrdinal(i);
                    }
                    return values.*member;
                }
            },
            rows_[i].value.member);
    }

    void Store(size_t i, V& values) const {
        const ControlValue read = ReadControlValue(*widgets_[i], ValueOf(i, values), rows_[i].value.itemData);
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (!std::is_same_v<Member, std::monostate>) {
                    using T = std::remove_cvref_t<decltype(values.*member)>;
                    if constexpr (std::is_same_v<T, int>) {
                        if (rows_[i].control.kind == ControlKind::RadioButton) {
                            // The button the user checked writes its position; the one unchecked
                            // leaves it to that one.
                            if (std::get<bool>(read))
                                values.*member = RadioOrdinal(i);
                            return;
                        }
                    }
                    if (const T* value = std::get_if<T>(&read))
                        values.*member = *value;
                }
            },
            rows_[i].value.member);
    }

    std::span<const DialogRow<V>> rows_;
    std::vector<QWidget*> widgets_;
    std::vector<QString> shown_;
};

// The controls of a table as a list of specs (for BuildControls).
template <class V> std::vector<ControlSpec> ControlSpecs(std::span<const DialogRow<V>> rows) {
    std::vector<ControlSpec> specs;
    specs.reserve(rows.size());
    for (const DialogRow<V>& row : rows)
        specs.push_back(row.control);
    return specs;
}

// A dialog made from a template: built, filled from a copy of the values, and on OK holding the
// edited values. Derived dialogs fill their lists before Show and add their handlers through
// Notifications().
template <class V> class TableDialog : public ControlDialog {
public:
    TableDialog(const DialogTemplate<V>& layout, V values, QWidget* parent = nullptr)
        : ControlDialog(parent), values_(std::move(values)),
          binder_(layout.rows, BuildControls(*this, ControlSpecs(layout.rows))) {
        SetDialogFrame(*this, layout.title, layout.width, layout.height);
    }

    // Shows the values the dialog was given (again).
    void ShowValues() { binder_.Show(values_); }
    // The record: as given until OK, then as edited.
    const V& Record() const { return values_; }
    const DialogBinder<V>& Binder() const { return binder_; }

    void accept() override {
        values_ = binder_.Read(values_);
        ControlDialog::accept();
    }

private:
    V values_;
    DialogBinder<V> binder_;
};

// Runs a dialog of the template over a copy of the values with its top-left corner at the screen
// point: the edited values after OK, nothing after Cancel.
template <class V>
std::optional<V> RunTableDialog(DialogRunner& runner, const DialogTemplate<V>& layout, const V& values,
                                const QPoint& topLeft, QWidget* parent = nullptr) {
    TableDialog<V> dialog(layout, values, parent);
    dialog.ShowValues();
    dialog.MoveTopLeftTo(topLeft);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Record();
}
