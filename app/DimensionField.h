// A dimensional entry field (a length, an angle, a feed) bound to its edit control: it keeps the
// value last accepted and refuses, with a message naming the text, anything it cannot read as one
// whole number or expression, a value outside its range and the "no value" marker's value, so a
// typing slip never becomes a silently wrong dimension.
#pragma once

#include "app/AppTexts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/NumericFields.h"
#include "app/TextField.h"

// Whether a field may be left without a value (it then holds kNoValue).
enum class FieldValueRule {
    Required = 0,
    MayBeUnset = 1,
};

// Whether a negative entry keeps its sign (coordinates, offsets) or counts as its magnitude
// (lengths, diameters, depths).
enum class FieldSign {
    Signed = 0,
    Magnitude = 1,
};

// How a field's text reads under the strict rules.
enum class FieldTextStatus {
    Value = 0,   // one whole expression with a finite value
    NoValue = 1, // empty, blanks only, or "- ? -" (blanks around it allowed)
    Refused = 2, // anything else: text the evaluator leaves unread ("2 + 3", "12abc"), an exponent
                 // it cuts ("1e+5"), a name or function it does not know ("abc"), a missing ')',
                 // or a result that is an infinity or NaN ("1/0", "sqrt(-1)")
};

struct FieldTextReading {
    FieldTextStatus status = FieldTextStatus::NoValue;
    double value = 0.0; // the value when status is Value
};

FieldTextReading ReadFieldTextStrict(std::string_view text);

// Shows one message: its id and its text in the current language.
using FieldMessageSink = std::function<void(int32_t messageId, const std::string& text)>;

// The messages of a refused entry.
inline constexpr int32_t kMessageFieldNotANumber = static_cast<int32_t>(AppStringId::FieldNotANumber);
inline constexpr int32_t kMessageFieldNeedsValue = static_cast<int32_t>(AppStringId::FieldNeedsValue);
inline constexpr int32_t kMessageFieldOutsideRange = static_cast<int32_t>(AppStringId::FieldOutsideRange);
inline constexpr int32_t kMessageFieldNoValueMarker = static_cast<int32_t>(AppStringId::FieldNoValueMarker);

// Shows the one message of a refused entry: that a value is needed when `text` is blank, else
// that `text` is no number; either names `kept`, the text of the value the field keeps.
void ReportRefusedEntry(const FieldMessageSink& sink, std::string_view text, std::string_view kept);
// Shows the one message of a typed value the field cannot take (`problem` is not None): that
// `text` lies outside `range`, or that it is the "no value" marker's value; either names `kept`.
void ReportRefusedValue(const FieldMessageSink& sink, TypedValueProblem problem, std::string_view text,
                        const ProgramOptionRange& range, std::string_view kept);

class DimensionField {
public:
    // `precision` as FormatNumber takes it; `sink` must be set; `range` holds every value the field
    // takes (for a Magnitude field, the magnitude). The field starts without a value.
    DimensionField(TextField& field, int precision, FieldValueRule rule, FieldSign sign,
                   FieldMessageSink sink, ProgramOptionRange range = kFieldFloatRange);

    // Takes the value as the field's value and shows it: a set value with `precision`, kNoValue
    // (and, for a Magnitude field, a value below -0.01 x gTolerance) as "- ? -".
    void Show(double value);

    // Reads the text. An accepted text sets the value (its magnitude for a Magnitude field;
    // kNoValue for an empty text or "- ? -" in a MayBeUnset field) and answers true. A refused
    // text (one not read whole, or a value outside the range or within the reach of kNoValue)
    // shows one message that names it, writes the kept value back into the field and answers
    // false; the value stays as it was.
    bool Read();

    double Value() const { return value_; }

private:
    TextField& field_;
    int precision_;
    FieldValueRule rule_;
    FieldSign sign_;
    FieldMessageSink sink_;
    ProgramOptionRange range_;
    double value_;
};
