// Moving one value between a record member and a control: units, ranges, rounding, paths.
#include "app/DialogBinder.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/ComboFields.h"
#include "app/ExpressionEvaluator.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "cncconfig/CNCConfig.h"
#include "model/GTextFormat.h"

namespace {

// Converts values between a dialog record and its Qt widgets, in both directions. ShowControlValue
// scales a stored number to the shown unit and writes it according to the widget's type;
// ReadControlValue goes the other way. ReadTypedNumber decides whether an edit's text is
// acceptable, both for ReadControlValue and for AcceptTypedControl, which reports a refusal and
// restores the old text. ShownField holds the text state and exact value of a control, so that
// callers can tell an untouched control from a changed one. Units are converted through one base
// unit per quantity.
enum class Quantity { Number, Angle, Feed, Speed };

Quantity QuantityOf(FieldUnit unit) {
    switch (unit) {
    case FieldUnit::None:
        return Quantity::Number;
    case FieldUnit::Radian:
    case FieldUnit::Degree:
        return Quantity::Angle;
    case FieldUnit::MmPerSecond:
    case FieldUnit::TenthMmPerSecond:
    case FieldUnit::MmPerMinute:
    case FieldUnit::InchPerSecond:
    case FieldUnit::InchPerMinute:
    case FieldUnit::ConfiguredFeed:
        return Quantity::Feed;
    case FieldUnit::RevPerSecond:
    case FieldUnit::RevPerMinute:
        return Quantity::Speed;
    }
    // Reached only by a value that is none of the enumerators; it is treated as a plain number.
    return Quantity::Number;
}

// How many of the unit make one of its quantity's base unit (radian, mm/s, revolution per
// second). Written as "per base" so that a pair with the base stored multiplies by exactly the
// factor the user knows (60 for mm/min), with no reciprocal rounding in between.
double PerBase(FieldUnit unit) {
    switch (unit) {
    case FieldUnit::Degree:
        return 180.0 / std::numbers::pi;
    case FieldUnit::TenthMmPerSecond:
        return 10.0;
    case FieldUnit::MmPerMinute:
        return 60.0;
    case FieldUnit::InchPerSecond:
        return 1.0 / 25.4;
    case FieldUnit::InchPerMinute:
        return 60.0 / 25.4;
    case FieldUnit::RevPerMinute:
        return 60.0;
    // The base units themselves, the plain number and an unresolved ConfiguredFeed all count as 1.
    default:
        return 1.0;
    }
}

bool IsWhole(MemberKind kind) {
    return kind == MemberKind::Int || kind == MemberKind::Unsigned || kind == MemberKind::Int64;
}
bool IsFloating(MemberKind kind) {
    return kind == MemberKind::Float || kind == MemberKind::Double;
}

// The member type's own range as doubles; the upper end of int64 is 2^63, which no int64 reaches,
// so it is compared with "<".
struct TypeRange {
    double low;
    double high;
    bool highExclusive;
};
TypeRange TypeRangeOf(MemberKind kind) {
    switch (kind) {
    case MemberKind::Int:
        return {double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()), false};
    case MemberKind::Unsigned:
        return {0.0, double(std::numeric_limits<unsigned>::max()), false};
    case MemberKind::Int64:
        // Both ends are powers of two and so exact as doubles. The largest int64, 2^63 - 1, is
        // not: it would round up to 2^63.
        return {-9223372036854775808.0, 9223372036854775808.0, true};
    case MemberKind::Float:
        return {-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()), false};
    default:
        return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), false};
    }
}
bool TypeHolds(MemberKind kind, double value) {
    const TypeRange range = TypeRangeOf(kind);
    // NaN fails both comparisons, so no kind holds it.
    return value >= range.low && (range.highExclusive ? value < range.high : value <= range.high);
}
// The exact counterpart for plain digits: comparing as integers avoids the rounding a double
// brings above 2^53.
bool TypeHolds(MemberKind kind, int64_t value) {
    switch (kind) {
    case MemberKind::Int:
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    case MemberKind::Unsigned:
        return value >= 0 && value <= int64_t{std::numeric_limits<unsigned>::max()};
    default:
        return true;
    }
}

// The result is a view into the argument, so it is valid only as long as the caller's text.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Plain decimal digits with an optional sign, read exactly; nothing for anything else.
std::optional<int64_t> PlainWholeNumber(std::string_view text) {
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check turns away texts such as "12a" or "3+4", where only the leading digits parse.
    // Digits too large for int64 give an error here as well. The caller then tries the text as an
    // expression.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

double Rounded(double value, Rounding rounding, int decimals) {
    switch (rounding) {
    case Rounding::Exact:
        return value;
    case Rounding::Decimals:
        return RoundToDecimals(decimals, value);
    case Rounding::Nearest:
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Truncation below gives 2 and -2
        // for the same numbers.
        return std::round(value);
    case Rounding::TowardZero:
        return std::trunc(value);
    }
    return value;
}

// A number held within the rule's range when the rule clamps; as it is otherwise.
double HeldToRange(double value, const FieldRule& rule) {
    if (!rule.clamped)
        return value;
    return value < rule.range.low ? rule.range.low : value > rule.range.high ? rule.range.high : value;
}

TypedNumber Refused(TypedNumber::Status status) {
    return TypedNumber{status, std::monostate{}};
}

std::string ShownText(const std::string& stored, const FieldRule& rule) {
    return rule.path.toShown != nullptr ? rule.path.toShown(stored) : stored;
}
std::string StoredText(const std::string& shown, const FieldRule& rule) {
    return rule.path.toStored != nullptr ? rule.path.toStored(shown) : shown;
}

// A whole number as a list's index or entry data; out of the list's int range it selects nothing.
void SelectWhole(QComboBox& combo, int64_t value, bool itemData) {
    // The selection is cleared first because SelectComboByItemData leaves it alone when nothing
    // matches; the old entry would otherwise seem to stand for the new value.
    combo.setCurrentIndex(-1);
    // Checked before narrowing to int: 2^32 + 3 could otherwise turn into 3 and select an
    // unrelated entry.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return;
    ComboBoxField field(combo);
    if (itemData)
        SelectComboByItemData(&field, static_cast<int>(value));
    else if (value >= 0 && value < combo.count())
        combo.setCurrentIndex(static_cast<int>(value));
}

} // namespace

FieldUnit FeedUnitOfIndex(int32_t feedUnit) {
    switch (feedUnit) {
    case 1:
        return FieldUnit::TenthMmPerSecond;
    case 2:
        return FieldUnit::MmPerMinute;
    case 3:
        return FieldUnit::InchPerSecond;
    case 4:
        return FieldUnit::InchPerMinute;
    // Index 0 and any unknown index both mean mm/s.
    default:
        return FieldUnit::MmPerSecond;
    }
}

double ShownPerStored(UnitPair unit, FieldUnit configuredFeed) {
    // Both sides are resolved before their quantities are compared, so the factor belongs to the
    // unit actually configured.
    const auto resolve = [&](FieldUnit u) { return u == FieldUnit::ConfiguredFeed ? configuredFeed : u; };
    const FieldUnit shown = resolve(unit.shown);
    const FieldUnit stored = resolve(unit.stored);
    if (QuantityOf(shown) != QuantityOf(stored))
        return 1.0;
    // Multiply a stored number by this to show it, divide a shown one to store it. With mm/min
    // shown over mm/s stored it is 60 / 1 = 60, so 2.5 mm/s shows as 150.
    return PerBase(shown) / PerBase(stored);
}

QString ControlState(const QWidget& control) {
    if (const auto* colour = dynamic_cast<const CColorButton*>(&control)) {
        const std::optional<QColor> chosen = colour->Colour();
        return chosen ? chosen->name() : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    // Index and text are both needed: typing in an editable combo can change the text alone, and
    // two entries with the same text differ only in index.
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
    return {};
}

// Call this after the control has been filled, since the state is taken from the control and not
// from `stored`. If 1.23456789 is shown as "1.2346", the state is that short text while the full
// value is kept beside it.
void ShownField::Remember(const QWidget& control, ControlValue stored) {
    remembered_ = true;
    state_ = ControlState(control);
    stored_ = std::move(stored);
}

bool ShownField::IsShown(const QWidget& control) const {
    // Only the present state counts, so a text that was changed and then typed back as it was is
    // again taken as untouched.
    return remembered_ && ControlState(control) == state_;
}

void ShowControlValue(QWidget& control, const ControlValue& stored, const FieldRule& rule,
                      FieldUnit configuredFeed) {
    const double factor = ShownPerStored(rule.unit, configuredFeed);
    // kNoValue stays the marker in every unit.
    const auto shownNumber = [&](double value) {
        // Tested before scaling, because the marker times a factor would no longer be recognised
        // as the marker.
        if (!IsValueSet(value))
            return value;
        // Significant digits are counted in the shown unit: 12.3456 mm/s shown in mm/min is
        // 740.736, and three digits give 741.
        return rule.significant > 0 ? RoundToSignificant(rule.significant, value * factor) : value * factor;
    };
    if (auto* colour = dynamic_cast<CColorButton*>(&control)) {
        // In this and the branches below, a value of a type the control has no use for leaves the
        // control as it was.
        if (const auto* chosen = std::get_if<std::optional<QColor>>(&stored))
            colour->SetColour(*chosen);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        if (const bool* checked = std::get_if<bool>(&stored))
            button->setChecked(*checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        LineEditField field(*edit);
        if (const auto* text = std::get_if<std::string>(&stored))
            field.SetText(ShownText(*text, rule));
        else if (const double* number = std::get_if<double>(&stored)) {
            const double shown = shownNumber(*number);
            const bool valueEdit = dynamic_cast<CBkEdit*>(edit) != nullptr;
            // A CBkEdit takes the plain form only for a set value of zero or more. A negative or
            // unset one falls through to the branches below, where `shownAsIs` decides whether -5
            // appears as a number or goes to WriteDoubleOrUndefined.
            if (rule.plainNumber && (!valueEdit || (IsValueSet(shown) && shown >= 0.0))) {
                field.SetText(CNCPlainNumber(shown));
                MarkUndefinedField(&field);
            } else if (!valueEdit) {
                WriteDoubleToWindow(&field, rule.decimals, shown);
            } else if (rule.shownAsIs && IsValueSet(*number)) {
                WriteDoubleToWindow(&field, rule.decimals, shown);
                MarkUndefinedField(&field);
            } else {
                WriteDoubleOrUndefined(&field, rule.decimals, shown);
            }
        } else if (const int64_t* whole = std::get_if<int64_t>(&stored))
            field.SetText(std::to_string(*whole));
    } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        // A number is matched against the entries after scaling, so a list bound to a double must
        // have its entries written in the shown unit.
        ComboBoxField field(*combo);
        if (const auto* text = std::get_if<std::string>(&stored))
            WriteTextToCombo(&field, ShownText(*text, rule));
        else if (const int64_t* whole = std::get_if<int64_t>(&stored))
            SelectWhole(*combo, *whole, rule.itemData);
        else if (const double* number = std::get_if<double>(&stored))
            SelectComboByValue(&field, rule.decimals, shownNumber(*number));
    }
}

void ShowNumber(QWidget& control, double value, int decimals) {
    // The default rule has no unit on either side, so the factor is 1 and the feed unit passed
    // below has no effect.
    FieldRule rule;
    rule.decimals = decimals;
    ShowControlValue(control, value, rule, FieldUnit::None);
}

TypedNumber ReadTypedNumber(const std::string& text, MemberKind kind, const FieldRule& rule,
                            FieldUnit configuredFeed) {
    const std::string_view trimmed = Trimmed(text);
    if (IsWhole(kind)) {
        // Plain digits are tried before the evaluator because its result is a double:
        // 9007199254740993, which is 2^53 + 1, would come back as 9007199254740992.
        if (std::optional<int64_t> plain = PlainWholeNumber(trimmed)) {
            // A clamped range's ends are whole numbers where the member is one.
            if (rule.clamped && static_cast<double>(*plain) < rule.range.low)
                plain = static_cast<int64_t>(std::ceil(rule.range.low));
            else if (rule.clamped && static_cast<double>(*plain) > rule.range.high)
                plain = static_cast<int64_t>(std::floor(rule.range.high));
            // Tested after the clamp, so a clamped number is still refused when the member type
            // cannot hold it. An Int member refuses 3000000000 even with an unlimited range.
            if (!TypeHolds(kind, *plain) || !rule.range.Holds(static_cast<double>(*plain)))
                return Refused(TypedNumber::Status::OutsideRange);
            return TypedNumber{TypedNumber::Status::Taken, *plain};
        }
        // Reading and the whole-text test both get the untrimmed text, so they speak of the same
        // characters.
        const ExpressionReading reading = ReadExpression(text);
        if (!reading.IsWhole(text) || !std::isfinite(reading.value))
            return Refused(TypedNumber::Status::NotANumber);
        // A whole-number member has no decimals to keep, so Decimals acts as Nearest and Exact as
        // TowardZero. An expression worth 3.5 is stored as 4 under the first two and as 3 under
        // the others.
        const Rounding rounding =
            rule.range.rounding == Rounding::Nearest || rule.range.rounding == Rounding::Decimals
                ? Rounding::Nearest
                : Rounding::TowardZero;
        const double value = Rounded(HeldToRange(reading.value, rule), rounding, 0);
        // The type test must precede the cast below, since converting a double outside int64's
        // range is undefined. The range is tested on the rounded number because that is what gets
        // stored.
        if (!TypeHolds(kind, value) || !rule.range.Holds(value))
            return Refused(TypedNumber::Status::OutsideRange);
        return TypedNumber{TypedNumber::Status::Taken, static_cast<int64_t>(value)};
    }
    if (!IsFloating(kind))
        return Refused(TypedNumber::Status::NotANumber);
    // Recognised before the evaluator sees it, because an unset text is not an expression. Whether
    // it is taken depends on the rule alone.
    if (IsNoValueText(trimmed)) {
        return rule.mayBeUnset ? TypedNumber{TypedNumber::Status::Taken, kNoValue}
                               : Refused(TypedNumber::Status::NotANumber);
    }
    const ExpressionReading reading = ReadExpression(text);
    if (!reading.IsWhole(text) || !std::isfinite(reading.value))
        return Refused(TypedNumber::Status::NotANumber);
    const double typed = rule.magnitude ? std::fabs(reading.value) : reading.value;
    // The marker typed as a number would be stored and then shown as "- ? -".
    if (!IsValueSet(typed)) {
        return rule.mayBeUnset ? TypedNumber{TypedNumber::Status::Taken, kNoValue}
                               : Refused(TypedNumber::Status::NotANumber);
    }
    // Rounding comes before the conversion, so the stored value matches the number as displayed.
    // With mm/min over mm/s and one decimal, 100.04 becomes 100.0 and is stored as 100 / 60, about
    // 1.6667.
    const double shown = Rounded(typed, rule.range.rounding, rule.decimals);
    // The range is in the stored unit, so the clamp follows the division: with an upper end of 1.5
    // mm/s, 100 mm/min is held to 1.5 and will show as 90.
    const double stored = HeldToRange(shown / ShownPerStored(rule.unit, configuredFeed), rule);
    if (!std::isfinite(stored) || !TypeHolds(kind, stored) || !rule.range.Holds(stored))
        return Refused(TypedNumber::Status::OutsideRange);
    return TypedNumber{TypedNumber::Status::Taken, stored};
}

ControlValue ReadControlValue(const QWidget& control, MemberKind kind, const FieldRule& rule,
                              FieldUnit configuredFeed) {
    if (const auto* colour = dynamic_cast<const CColorButton*>(&control))
        return colour->Colour();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->isChecked();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        const std::string text = edit->text().toStdString();
        if (kind == MemberKind::Text)
            return StoredText(text, rule);
        const TypedNumber typed = ReadTypedNumber(text, kind, rule, configuredFeed);
        // A refused text gives the same monostate as a control of an unknown type. The reason is
        // lost here; AcceptTypedControl is the one that reports it.
        return typed.status == TypedNumber::Status::Taken ? typed.value : ControlValue{};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        // The field wrapper takes a mutable combo, hence the cast. Making the wrapper const keeps
        // this function to its reading methods.
        const ComboBoxField field(const_cast<QComboBox&>(*combo));
        if (kind == MemberKind::Text)
            return StoredText(ReadTextFromCombo(&field), rule);
        if (IsFloating(kind)) {
            const double value = ReadDoubleFromCombo(&field);
            // The no-value marker is passed on undivided so that it stays recognisable. The rule's
            // rounding, range and clamp are not applied to a combo's number.
            return IsValueSet(value) ? value / ShownPerStored(rule.unit, configuredFeed) : value;
        }
        const int index = field.SelectedIndex();
        // By index, no selection is stored as -1. By item data it is stored as 0, the same as an
        // entry whose data is 0.
        if (!rule.itemData)
            return int64_t{index};
        return int64_t{index < 0 ? 0 : field.EntryData(index)};
    }
    return std::monostate{};
}

bool AcceptTypedControl(QWidget& control, MemberKind kind, const FieldRule& rule, FieldUnit configuredFeed,
                        const QString& shownText, const FieldMessageSink& sink) {
    auto* edit = qobject_cast<QLineEdit*>(&control);
    // Only line edits bound to a number can be refused; combos, buttons and text fields pass
    // without a look at their value.
    if (edit == nullptr || !(IsWhole(kind) || IsFloating(kind)))
        return true;
    const std::string text = edit->text().toStdString();
    const TypedNumber typed = ReadTypedNumber(text, kind, rule, configuredFeed);
    if (typed.status == TypedNumber::Status::Taken)
        return true;
    const std::string kept = shownText.toStdString();
    if (typed.status == TypedNumber::Status::NotANumber) {
        ReportRefusedEntry(sink, text, kept);
    } else {
        // The ends as the user sees them: in the shown unit, within the member type's own range.
        const TypeRange own = TypeRangeOf(kind);
        // Whole numbers are not scaled when read, so their limits are not scaled here either.
        const double factor = IsFloating(kind) ? ShownPerStored(rule.unit, configuredFeed) : 1.0;
        // An open end of the rule gives way to the type's limit, so an unlimited Unsigned field
        // names 0 as its lower end. For an angle stored in radians with the range 0 to pi/2, the
        // user reads 0 and 90.
        const double low = std::max(rule.range.low, own.low) * factor;
        const double high = std::min(rule.range.high, own.high) * factor;
        const int precision = IsWhole(kind) ? 0 : -6;
        // The message text must take four strings in this order: the entry refused, the lower end,
        // the upper end and the text put back.
        sink(static_cast<int32_t>(AppStringId::FieldOutsideRange),
             FormatText(std::string(AppText(AppStringId::FieldOutsideRange)).c_str(), text.c_str(),
                        FormatNumber(precision, std::min(low, high)).c_str(),
                        FormatNumber(precision, std::max(low, high)).c_str(), kept.c_str()));
    }
    LineEditField field(*edit);
    // When `shownText` is the state a ShownField remembered, restoring it makes the control count
    // as untouched again, so the record keeps its value.
    field.SetText(kept);
    MarkUndefinedField(&field);
    edit->setFocus();
    // Selected after the focus is set, so that the next key typed replaces the restored text.
    edit->selectAll();
    return false;
}
