// How one control of a dialog table shows and reads back one value of the dialog's record: the
// rule of a field (decimals, range and rounding, shown unit against stored unit, path transform)
// and the value moved between a record member and a control, whatever the member's type.
//
// A field the user left as it was shown is never read: the record keeps its value bit for bit.
// Only a field the user changed is read, and only a text that reads whole as a number within the
// field's range is taken (see ReadTypedNumber).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include <QColor>
#include <QString>

#include "app/DimensionField.h"

class QWidget;

// The units a field can show or store a number in. A pair of them converts between what the user
// sees and what the record holds; both of one pair measure the same quantity.
enum class FieldUnit : uint8_t {
    None = 0, // the number as it is
    // Angles.
    Radian = 1,
    Degree = 2,
    // Feeds.
    MmPerSecond = 3,
    TenthMmPerSecond = 4,
    MmPerMinute = 5,
    InchPerSecond = 6,
    InchPerMinute = 7,
    ConfiguredFeed = 8, // the feed unit the binder was given (DialogBinder::SetFeedUnit)
    // Speeds.
    RevPerSecond = 9,
    RevPerMinute = 10,
};

struct UnitPair {
    FieldUnit shown = FieldUnit::None;
    FieldUnit stored = FieldUnit::None;
};
inline constexpr UnitPair kAngleInDegrees{FieldUnit::Degree, FieldUnit::Radian};
inline constexpr UnitPair kFeedInConfiguredUnit{FieldUnit::ConfiguredFeed, FieldUnit::MmPerSecond};
inline constexpr UnitPair kSpeedPerMinute{FieldUnit::RevPerMinute, FieldUnit::RevPerSecond};

// The configuration's feed units, indexed as its `feed_unit` (0 mm/s, 1 0.1 mm/s, 2 mm/min,
// 3 inch/s, 4 inch/min): the unit of a ConfiguredFeed field.
FieldUnit FeedUnitOfIndex(int32_t feedUnit);

// How many shown units make one stored unit (60 for mm/min shown over mm/s stored); 1 for a pair
// of different quantities, which a table never declares. `configuredFeed` stands in for
// ConfiguredFeed.
double ShownPerStored(UnitPair unit, FieldUnit configuredFeed);

// How a typed number becomes the value kept. Rounding works on the number as shown, before it is
// converted to the stored unit.
enum class Rounding : uint8_t {
    Exact = 0,      // as typed (a whole-number member takes the whole part, as TowardZero)
    Decimals = 1,   // to the decimals the field shows
    Nearest = 2,    // to the nearest whole number, halves away from zero
    TowardZero = 3, // the whole part
};

// The values a field takes, in the stored unit, both ends included. A typed number outside is
// refused; a value the record holds outside is shown and kept as it is.
struct ValueRange {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    Rounding rounding = Rounding::Exact;

    constexpr bool Holds(double value) const { return value >= low && value <= high; }
};

// The text a path field shows for the stored path, and the path stored for a text; null for the
// text as it stands.
struct PathTransform {
    std::string (*toShown)(const std::string& stored) = nullptr;
    std::string (*toStored)(const std::string& shown) = nullptr;
};

// The kind of a record member: what the binder converts it to and from.
enum class MemberKind : uint8_t { None, Text, Flag, Int, Unsigned, Int64, Float, Double, Colour };

// Everything a table says about one field besides the member it is bound to.
struct FieldRule {
    int decimals = 4;
    bool itemData = false;    // a list bound to its selected entry's data instead of its index
    bool mayBeUnset = false;  // a floating-point field takes "- ? -" or an empty text as kNoValue
    bool magnitude = false;   // a floating-point field takes the magnitude of the number typed
    bool clamped = false;     // a typed number outside the range is held to its nearer end, not refused
    bool plainNumber = false; // a number shown with six significant digits, trailing zeros dropped
    bool shownAsIs = false;   // a number field shows a set value with its sign, also while disabled
    int significant = 0;      // a number is shown rounded to this many significant digits (0: all)
    ValueRange range{};
    UnitPair unit{};
    PathTransform path{};
};

// One value moved between a record member and a control. Whole numbers of every integer member
// travel as int64 (exact over the whole range of each), floating-point numbers as double.
using ControlValue = std::variant<std::monostate, std::string, bool, int64_t, double, std::optional<QColor>>;

// What a control shows, as text, so that a later state can be compared with it: an edit's text, a
// check's "0"/"1", a list's index and text, a colour button's colour ("" for automatic).
QString ControlState(const QWidget& control);

// Shows the stored value in the control: text (through the path transform) in an edit or an
// editable combo, a number in the shown unit with the decimals or as a plain number ("- ? -" in a
// ValueEdit for kNoValue and, unless the rule shows it as it is, for a negative value or a
// disabled field), a whole number as digits, a list's index or item data (no selection when no
// entry has it), a bool as the check, a colour on a colour button.
void ShowControlValue(QWidget& control, const ControlValue& stored, const FieldRule& rule,
                      FieldUnit configuredFeed);

// What one control showed and the stored value behind it. This is the one rule of every dialog:
// a control that still shows what it was shown stands for exactly that value, bit for bit, and
// is never read back; only a control the user changed is read, through its field rule.
class ShownField {
public:
    // Remembers the control's state as it now shows `stored`.
    void Remember(const QWidget& control, ControlValue stored);
    // Whether Remember was called and the control still shows the state it remembered.
    bool IsShown(const QWidget& control) const;
    // The value remembered (monostate before Remember).
    const ControlValue& Stored() const { return stored_; }
    // The state remembered (ControlState), the text an edit gets back when its entry is refused.
    const QString& State() const { return state_; }

private:
    bool remembered_ = false;
    QString state_;
    ControlValue stored_;
};

// A number shown as a bound field in the stored unit shows it (for a control whose value the
// dialog computes instead of binding it).
void ShowNumber(QWidget& control, double value, int decimals);

// The outcome of reading a field's text as a number of the member's kind.
struct TypedNumber {
    enum class Status : uint8_t { Taken, NotANumber, OutsideRange };
    Status status = Status::NotANumber;
    ControlValue value; // the stored value (int64 for whole-number kinds, double otherwise) when Taken
};

// Reads the text typed into a number field. A whole-number member takes plain digits exactly (all
// 64 bits) or an expression rounded by the rule; a floating-point member takes an expression
// rounded by the rule in the shown unit and converted to the stored unit (its magnitude when the
// rule asks for it), or kNoValue for "- ? -" and an empty text when the rule allows it. A clamped
// rule holds a number outside its range to the nearer end. Refused: a text that is not one whole
// finite expression, the no-value marker typed as a number, and a value outside the rule's range
// (unless clamped) or the member type's own range.
TypedNumber ReadTypedNumber(const std::string& text, MemberKind kind, const FieldRule& rule,
                            FieldUnit configuredFeed);

// Reads the control back: a number field's TypedNumber when taken (monostate when refused), a
// text through the path transform, a list's index or item data, a check, a colour.
ControlValue ReadControlValue(const QWidget& control, MemberKind kind, const FieldRule& rule,
                              FieldUnit configuredFeed);

// For OK: true when the control is no number field, or its text is taken. Otherwise one message
// through `sink` naming the text (and the range when it is outside), the control gets `shownText`
// back and the focus, and false.
bool AcceptTypedControl(QWidget& control, MemberKind kind, const FieldRule& rule, FieldUnit configuredFeed,
                        const QString& shownText, const FieldMessageSink& sink);
