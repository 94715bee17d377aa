// The strict reading of dimensional fields and the messages of a refused entry.
#include "app/DimensionField.h"

#include <cmath>
#include <utility>

#include "app/ExpressionEvaluator.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "kernel/GeoAssert.h"
#include "model/GTextCut.h"
#include "model/GTextFormat.h"

namespace {

// Reads typed numbers strictly and reports the entries it refuses. Read takes the field's text,
// has ReadFieldTextStrict sort it into a value, no value or refused, and checks a value against
// the range. An accepted entry replaces value_; a refused one is reported through the sink
// together with the value kept, which Show then puts back. Until a Show or an accepted Read has
// set value_, that fallback is kNoValue.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsTextSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsTextSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

FieldTextReading ReadFieldTextStrict(std::string_view text) {
    // The marker is looked for before the text is evaluated as an expression, and blanks around it
    // do not matter.
    if (IsNoValueText(TrimBlanks(text)))
        return {FieldTextStatus::NoValue, 0.0};
    const ExpressionReading reading = ReadExpression(text);
    // An infinite or NaN result is refused as well, so the status Value always comes with a finite
    // number.
    if (!reading.IsWhole(text) || !std::isfinite(reading.value))
        return {FieldTextStatus::Refused, 0.0};
    return {FieldTextStatus::Value, reading.value};
}

void ReportRefusedEntry(const FieldMessageSink& sink, std::string_view text, std::string_view kept) {
    // The views need not end in a null character, so they are copied before c_str() goes to the
    // formatter.
    const std::string keptText(kept);
    if (TrimBlanks(text).empty())
        sink(kMessageFieldNeedsValue,
             FormatText(std::string(AppText(AppStringId::FieldNeedsValue)).c_str(), keptText.c_str()));
    else
        sink(kMessageFieldNotANumber, FormatText(std::string(AppText(AppStringId::FieldNotANumber)).c_str(),
                                                 std::string(text).c_str(), keptText.c_str()));
}

void ReportRefusedValue(const FieldMessageSink& sink, TypedValueProblem problem, std::string_view text,
                        const ProgramOptionRange& range, std::string_view kept) {
    const std::string typed(text);
    const std::string keptText(kept);
    // Every problem other than the marker gets the range message, so this must not be called with
    // None; Read calls it only when a problem was found.
    if (problem == TypedValueProblem::NoValueMarker)
        sink(kMessageFieldNoValueMarker,
             FormatText(std::string(AppText(AppStringId::FieldNoValueMarker)).c_str(), typed.c_str(),
                        keptText.c_str()));
    else
        sink(kMessageFieldOutsideRange,
             FormatText(std::string(AppText(AppStringId::FieldOutsideRange)).c_str(), typed.c_str(),
                        FormatNumber(-6, range.low).c_str(), FormatNumber(-6, range.high).c_str(),
                        keptText.c_str()));
}

DimensionField::DimensionField(TextField& field, int precision, FieldValueRule rule, FieldSign sign,
                               FieldMessageSink sink, ProgramOptionRange range)
    : field_(field), precision_(precision), rule_(rule), sign_(sign), sink_(std::move(sink)), range_(range),
      value_(kNoValue) {
    // Read reports refusals through the sink without testing it again.
    GEO_ASSERT(sink_ != nullptr, "a dimension field needs a message sink to refuse an entry");
}

void DimensionField::Show(double value) {
    // Keeps the number unrounded, whatever precision the field shows it with.
    value_ = value;
    // A signed field shows negative values; the shared writer shows them as "- ? -".
    if (sign_ == FieldSign::Signed && IsValueSet(value) && field_.IsEnabled()) {
        WriteDoubleToWindow(&field_, precision_, value);
        MarkUndefinedField(&field_);
    } else {
        // Unset values, disabled fields and fields that are not signed take this way.
        WriteDoubleOrUndefined(&field_, precision_, value);
    }
}

bool DimensionField::Read() {
    const std::string text = field_.Text();
    const FieldTextReading reading = ReadFieldTextStrict(text);
    TypedValueProblem problem = TypedValueProblem::None;
    if (reading.status == FieldTextStatus::Value) {
        // The sign is dropped before the range check, so with FieldSign::Magnitude a typed -5 is
        // checked and stored as 5.
        const double typed = sign_ == FieldSign::Magnitude ? std::fabs(reading.value) : reading.value;
        problem = TypedValueProblemOf(typed, range_);
        if (problem == TypedValueProblem::None) {
            // The field's text is left as typed; only the stored value and the marking change.
            value_ = typed;
            MarkUndefinedField(&field_);
            return true;
        }
    }
    // Under any other rule a no-value entry falls through to the refusal below, with problem still
    // None.
    if (reading.status == FieldTextStatus::NoValue && rule_ == FieldValueRule::MayBeUnset) {
        value_ = kNoValue;
        // Not MarkUndefinedField: it knows only the exact marker, not one with blanks around it.
        field_.SetBackground(FieldBackground::NoValue);
        return true;
    }
    // value_ has not been touched on this path, so this is the value from before the entry.
    const std::string kept =
        IsValueSet(value_) ? FormatNumber(precision_, value_) : std::string(kNoValueText);
    if (problem != TypedValueProblem::None)
        ReportRefusedValue(sink_, problem, text, range_, kept);
    else
        ReportRefusedEntry(sink_, text, kept);
    // Comes after the report, which quotes the typed text, and overwrites that text with the kept
    // value.
    Show(value_);
    return false;
}
