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
//         {{1300, ControlKind::Edit, {40, 7, 120, 12}, AppStringId::ObjectName},
//         Bind(&Values::name)},
//         {{1305, ControlKind::CheckBox, {7, 24, 60, 10}, AppStringId::ObjectVisible},
//         Bind(&Values::visible)},
//         {{1260, ControlKind::ListCombo, {40, 40, 80, 100}}, BindItemData(&Values::layer)},
//         {{1400, ControlKind::ValueEdit, {40, 56, 60, 12}}, BindNumber(&Values::radius, 4)},
//         {{kDialogOk, ControlKind::OkButton, {60, 80, 50, 14}, AppStringId::DialogOk}},
//         {{kDialogCancel, ControlKind::CancelButton, {114, 80, 50, 14}, AppStringId::DialogCancel}},
//     };
//     constexpr DialogTemplate<Values> kDialog{ObjectDialogStringId::SomeTitle, 170, 100, kRows};
//     TableDialog<Values> dialog(kDialog, values, sink);   // a derived dialog fills its lists
//     dialog.ShowValues();
//     if (runner.Run(dialog) == QDialog::Accepted) values = dialog.Record();
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include "app/DialogBinder.h"
#include "model/AppString.h"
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
// (AppStringRef{} for none) and flags.
struct ControlSpec {
    int id = -1;
    ControlKind kind = ControlKind::Label;
    QRect rect;
    AppStringRef text{};
    uint32_t flags = 0;
};

// Where a control's value lives in the dialog's record V (a member of one of the kinds a control
// can show) and the field's rule: decimals, range and rounding, shown and stored unit, path
// transform. The rule is chained onto a binding in the table:
//     BindNumber(&Values::angle, 3).InUnits(kAngleInDegrees).Within(0, 2 * pi, Rounding::Decimals)
template <class V> struct FieldBinding {
    std::variant<std::monostate, std::string V::*, bool V::*, int V::*, unsigned V::*, int64_t V::*,
                 float V::*, double V::*, std::optional<QColor> V::*>
        member{};
    FieldRule rule{};

    // A typed number is taken only within low..high (stored unit, both included), rounded so.
    constexpr FieldBinding Within(double low, double high, Rounding rounding = Rounding::Exact) const {
        FieldBinding binding = *this;
        binding.rule.range = ValueRange{low, high, rounding};
        return binding;
    }
    constexpr FieldBinding Rounded(Rounding rounding) const {
        FieldBinding binding = *this;
        binding.rule.range.rounding = rounding;
        return binding;
    }
    constexpr FieldBinding InUnits(UnitPair unit) const {
        FieldBinding binding = *this;
        binding.rule.unit = unit;
        return binding;
    }
    constexpr FieldBinding Path(PathTransform transform) const {
        FieldBinding binding = *this;
        binding.rule.path = transform;
        return binding;
    }
    // "- ? -" and an empty text are taken as kNoValue (a value not set).
    constexpr FieldBinding OrUnset() const {
        FieldBinding binding = *this;
        binding.rule.mayBeUnset = true;
        return binding;
    }
    // A number typed with a sign is taken as its magnitude (a length that has no direction).
    constexpr FieldBinding Magnitude() const {
        FieldBinding binding = *this;
        binding.rule.magnitude = true;
        return binding;
    }
    // A typed number outside the range (Within) is taken as the range's nearer end.
    constexpr FieldBinding Clamped() const {
        FieldBinding binding = *this;
        binding.rule.clamped = true;
        return binding;
    }
    // The number is shown with six significant digits and no trailing zeros ("6000", "1666.67").
    constexpr FieldBinding PlainNumber() const {
        FieldBinding binding = *this;
        binding.rule.plainNumber = true;
        return binding;
    }
    // A number is shown rounded to `digits` significant digits (before its decimals are written);
    // a number typed is taken as typed.
    constexpr FieldBinding Significant(int digits) const {
        FieldBinding binding = *this;
        binding.rule.significant = digits;
        return binding;
    }
    // A number field shows a set value as it is: with its sign, and also while it is disabled
    // (a value the dialog computes from other fields and shows greyed).
    constexpr FieldBinding ShownAsIs() const {
        FieldBinding binding = *this;
        binding.rule.shownAsIs = true;
        return binding;
    }
};

template <class V, class T> constexpr FieldBinding<V> Bind(T V::*member) {
    return FieldBinding<V>{member};
}
template <class V, class T> constexpr FieldBinding<V> BindNumber(T V::*member, int decimals) {
    static_assert(std::is_floating_point_v<T>, "a number with decimals is a float or a double");
    FieldBinding<V> binding{member};
    binding.rule.decimals = decimals;
    return binding;
}
template <class V> constexpr FieldBinding<V> BindItemData(int V::*member) {
    FieldBinding<V> binding{member};
    binding.rule.itemData = true;
    return binding;
}
// An angle stored in radians and shown in degrees.
template <class V, class T> constexpr FieldBinding<V> BindAngle(T V::*member, int decimals) {
    return BindNumber(member, decimals).InUnits(kAngleInDegrees);
}
// A feed stored in mm/s and shown in the dialog's feed unit.
template <class V, class T> constexpr FieldBinding<V> BindFeed(T V::*member, int decimals) {
    return BindNumber(member, decimals).InUnits(kFeedInConfiguredUnit);
}
// A speed stored per second and shown per minute.
template <class V, class T> constexpr FieldBinding<V> BindSpeed(T V::*member, int decimals) {
    return BindNumber(member, decimals).InUnits(kSpeedPerMinute);
}
// A path stored as `transform` turns what is typed into.
template <class V> constexpr FieldBinding<V> BindPath(std::string V::*member, PathTransform transform) {
    return FieldBinding<V>{member}.Path(transform);
}

template <class V> struct DialogRow {
    ControlSpec control;
    FieldBinding<V> value{};
};

template <class V> struct DialogTemplate {
    AppStringRef title{};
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
void SetDialogFrame(ControlDialog& dialog, AppStringRef title, int width, int height);

// ---- The binding of a table to its record ----

// The kind a member of type T travels as.
template <class T> constexpr MemberKind MemberKindOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return MemberKind::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return MemberKind::Flag;
    else if constexpr (std::is_same_v<T, int>)
        return MemberKind::Int;
    else if constexpr (std::is_same_v<T, unsigned>)
        return MemberKind::Unsigned;
    else if constexpr (std::is_same_v<T, int64_t>)
        return MemberKind::Int64;
    else if constexpr (std::is_same_v<T, float>)
        return MemberKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return MemberKind::Double;
    else if constexpr (std::is_same_v<T, std::optional<QColor>>)
        return MemberKind::Colour;
    else
        return MemberKind::None;
}

// The one place where a record meets its controls. Show puts every bound value into its control
// and remembers what the control then shows; a control that still shows that was left alone by
// the user and is never read, so its member keeps its exact value (a double shown with four
// decimals, a float, a 64-bit count, a path, a list entry the list cannot show). Only the
// controls the user changed are read, through their rule.
template <class V> class DialogBinder {
public:
    DialogBinder(std::span<const DialogRow<V>> rows, std::vector<QWidget*> widgets)
        : rows_(rows), widgets_(std::move(widgets)), shown_(rows_.size()) {}

    // The configuration's feed unit (its `feed_unit`) in which feed fields are shown; the binder
    // starts with mm/s. Set it before Show.
    void SetFeedUnit(int32_t feedUnit) { configuredFeed_ = FeedUnitOfIndex(feedUnit); }

    // Shows every bound value and remembers what each control shows.
    void Show(const V& values) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i))
                ShowRow(i, values);
        }
    }

    // Shows the bound value of the control with the id alone and remembers what it shows: for a
    // value the dialog itself set (one that follows a tool chosen), which the control then stands
    // for exactly. The other controls keep what they show and whether the user changed them.
    void ShowField(int id, const V& values) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].control.id == id && Bound(i))
                ShowRow(i, values);
        }
    }

    // Remembers what every bound control shows now as standing for `values`, without showing them
    // (the values just read from changed fields, which stay as typed).
    void TakeAsShown(const V& values) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i))
                shown_[i].Remember(*widgets_[i], ValueOf(i, values));
        }
    }

    // For OK: every changed number field's text is checked against its rule; at the first one
    // refused, one message through `sink` names it, the field shows its value again and has the
    // focus, and the answer is false.
    bool Accept(const FieldMessageSink& sink) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i) && Touched(i) &&
                !AcceptTypedControl(*widgets_[i], KindOf(i), rows_[i].value.rule, configuredFeed_,
                                    shown_[i].State(), sink))
                return false;
        }
        return true;
    }

    // `values` with the value of every bound control that no longer shows what Show left in it; a
    // changed number field whose text is refused (see Accept) leaves its member as it was.
    V Read(V values) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i) && Touched(i))
                Store(i, values);
        }
        return values;
    }

    // Whether the control of row `index` shows something else than Show left in it.
    bool Touched(size_t index) const { return !shown_[index].IsShown(*widgets_[index]); }
    // The ids of the bound controls the user changed, in table order.
    std::vector<int> TouchedIds() const {
        std::vector<int> ids;
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i) && Touched(i))
                ids.push_back(rows_[i].control.id);
        }
        return ids;
    }
    // Whether the user changed any of the bound controls with the ids.
    bool AnyTouched(std::initializer_list<int> ids) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (Bound(i) && std::ranges::find(ids, rows_[i].control.id) != ids.end() && Touched(i))
                return true;
        }
        return false;
    }
    QWidget* Widget(size_t index) const { return widgets_[index]; }
    // What the bound control with the id showed (its State is the text a refused entry gets back).
    const ShownField& ShownOf(int id) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].control.id == id && Bound(i))
                return shown_[i];
        }
        static const ShownField none;
        return none;
    }

private:
    void ShowRow(size_t i, const V& values) {
        ControlValue stored = ValueOf(i, values);
        ShowControlValue(*widgets_[i], stored, rows_[i].value.rule, configuredFeed_);
        shown_[i].Remember(*widgets_[i], std::move(stored));
    }

    bool Bound(size_t i) const {
        return !std::holds_alternative<std::monostate>(rows_[i].value.member) && widgets_[i] != nullptr;
    }

    MemberKind KindOf(size_t i) const {
        return std::visit(
            [](auto member) {
                if constexpr (std::is_same_v<decltype(member), std::monostate>)
                    return MemberKind::None;
                else
                    return MemberKindOf<std::remove_cvref_t<decltype(std::declval<V&>().*member)>>();
            },
            rows_[i].value.member);
    }

    bool IsRadio(size_t i) const { return rows_[i].control.kind == ControlKind::RadioButton; }

    // A radio button's position in its group: the radio rows before it bound to the same member.
    int RadioOrdinal(size_t i) const {
        int ordinal = 0;
        for (size_t k = i; k-- > 0;) {
            if (!IsRadio(k) || rows_[k].value.member != rows_[i].value.member)
                break;
            ++ordinal;
        }
        return ordinal;
    }

    // ValueOf and Store stay out of line: inlined into a caller that passes a small value struct,
    // GCC's flow analysis follows the member kinds the row cannot hold (a text, a colour) into
    // that struct and reports reads past its end and of uninitialised bytes that never happen.
    [[gnu::noinline]] ControlValue ValueOf(size_t i, const V& values) const {
        return std::visit(
            [&](auto member) -> ControlValue {
                if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                    return std::monostate{};
                } else {
                    using T = std::remove_cvref_t<decltype(values.*member)>;
                    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                        if (IsRadio(i))
                            return static_cast<int64_t>(values.*member) == RadioOrdinal(i);
                        return static_cast<int64_t>(values.*member);
                    } else if constexpr (std::is_floating_point_v<T>) {
                        return static_cast<double>(values.*member);
                    } else {
                        return values.*member;
                    }
                }
            },
            rows_[i].value.member);
    }

    [[gnu::noinline]] void Store(size_t i, V& values) const {
        const ControlValue read = ReadControlValue(*widgets_[i], IsRadio(i) ? MemberKind::Flag : KindOf(i),
                                                   rows_[i].value.rule, configuredFeed_);
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                    using T = std::remove_cvref_t<decltype(values.*member)>;
                    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                        if (IsRadio(i)) {
                            // The button the user checked writes its position; the one unchecked
                            // leaves it to that one.
                            if (const bool* checked = std::get_if<bool>(&read);
                                checked != nullptr && *checked)
                                values.*member = static_cast<T>(RadioOrdinal(i));
                            return;
                        }
                        // A whole number the member cannot hold (a list's -1 in an unsigned) is
                        // not taken.
                        if (const int64_t* whole = std::get_if<int64_t>(&read);
                            whole != nullptr && std::in_range<T>(*whole))
                            values.*member = static_cast<T>(*whole);
                    } else if constexpr (std::is_floating_point_v<T>) {
                        if (const double* number = std::get_if<double>(&read))
                            values.*member = static_cast<T>(*number);
                    } else if (const T* value = std::get_if<T>(&read)) {
                        values.*member = *value;
                    }
                }
            },
            rows_[i].value.member);
    }

    std::span<const DialogRow<V>> rows_;
    std::vector<QWidget*> widgets_;
    std::vector<ShownField> shown_;
    FieldUnit configuredFeed_ = FieldUnit::MmPerSecond;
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
// edited values; a changed number that its rule refuses keeps the dialog open with one message
// through `sink`. Derived dialogs fill their lists before Show and add their handlers through
// Notifications().
template <class V> class TableDialog : public ControlDialog {
public:
    TableDialog(const DialogTemplate<V>& layout, V values, FieldMessageSink sink, QWidget* parent = nullptr)
        : ControlDialog(parent), values_(std::move(values)), sink_(std::move(sink)),
          binder_(layout.rows, BuildControls(*this, ControlSpecs(layout.rows))) {
        SetDialogFrame(*this, layout.title, layout.width, layout.height);
    }

    // Shows the values the dialog was given (again).
    void ShowValues() { binder_.Show(values_); }
    // The record: as given until OK, then as edited.
    const V& Record() const { return values_; }
    DialogBinder<V>& Binder() { return binder_; }
    const DialogBinder<V>& Binder() const { return binder_; }

    void accept() override {
        if (!binder_.Accept(sink_))
            return;
        values_ = binder_.Read(values_);
        ControlDialog::accept();
    }

private:
    V values_;
    FieldMessageSink sink_;
    DialogBinder<V> binder_;
};
