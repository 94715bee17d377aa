// The field readers and writers over the text-field view.
#include "app/NumericFields.h"

#include <cmath>
#include <limits>

#include "app/ExpressionEvaluator.h"
#include "app/FeedUnits.h"
#include "app/NumberFormat.h"
#include "kernel/GeoVec3.h"
#include "model/GTextFormat.h"

bool IsNoValueText(std::string_view text) {
    return text.empty() || text == kNoValueText;
}

// The test is false for NaN as well, so NaN counts as not set; -9999.05 is not set either, while
// -9998.8 is.
bool IsValueSet(double value) {
    return std::fabs(value - kNoValue) > 0.1;
}

TypedValueProblem TypedValueProblemOf(double value, const ProgramOptionRange& range) {
    // NaN is kept out of this branch because IsValueSet is false for it too; it goes on to the
    // range test instead of being reported as the marker.
    if (!std::isnan(value) && !IsValueSet(value))
        return TypedValueProblem::NoValueMarker;
    return range.Holds(value) ? TypedValueProblem::None : TypedValueProblem::OutsideRange;
}

namespace {

// A typed value as the readers take it: one that no field can keep is no value.
double Kept(double typed) {
    // A typed -9999.05 becomes exactly kNoValue here, so callers can compare closely.
    return TypedValueProblemOf(typed, kFieldFloatRange) == TypedValueProblem::None ? typed : kNoValue;
}

} // namespace

double ReadDoubleFromWindow(const TextField* field) {
    if (field == nullptr)
        return kNoValue;
    const std::string text = field->Text();
    return IsNoValueText(text) ? kNoValue : Kept(EvaluateExpressionText(text));
}

double ReadDoubleMarked(TextField* field) {
    if (field == nullptr)
        return kNoValue;
    MarkUndefinedField(field);
    const std::string text = field->Text();
    // The sign is dropped before Kept looks at the value, so a typed -9999 reads as the set value
    // 9999.
    return IsNoValueText(text) ? kNoValue : Kept(std::fabs(EvaluateExpressionText(text)));
}

double ReadPositiveOrDefault(TextField* field, double fallback) {
    if (field == nullptr)
        return kNoValue;
    MarkUndefinedField(field);
    const std::string text = field->Text();
    const double value = IsNoValueText(text) ? fallback : Kept(EvaluateExpressionText(text));
    // The fallback skips Kept but not this test: a fallback of 0 or less also gives kNoValue.
    return value > 0.0 ? value : kNoValue;
}

void ReadDoubleIfDefined(TextField* field, double& target) {
    if (field == nullptr || !field->IsEnabled())
        return;
    const double value = ReadDoubleMarked(field);
    // ReadDoubleMarked gives either exactly kNoValue or a magnitude of at least 0, so this narrow
    // margin is enough to tell them apart.
    if (std::fabs(value - kNoValue) > 0.01 * gTolerance)
        target = value;
}

int ReadIntFromWindow(const TextField* field) {
    if (field == nullptr)
        return 0;
    const double value = std::trunc(EvaluateExpressionText(field->Text()));
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamped while still a double, because converting a double beyond the int range is undefined;
    // 3e9 gives 2147483647.
    return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}

double ReadFeedFromWindow(TextField* field) {
    const double value = ReadDoubleMarked(field);
    // The marker must not be divided: with a factor of 60, -9999 would become -166.65 and pass for
    // a set feed.
    return IsValueSet(value) ? value / FeedUnitFactor() : value;
}

std::string ReadTextFromWindow(const TextField* field) {
    return field == nullptr ? std::string() : field->Text();
}

namespace {

// Sets the text only when it differs from the text shown.
void SetTextIfChanged(TextField& field, std::string_view text) {
    if (field.Text() != text)
        field.SetText(text);
}

} // namespace

void WriteDoubleToWindow(TextField* field, int precision, double value) {
    // There is no test for an unset value here: kNoValue is written as the number -9999.
    if (field != nullptr)
        SetTextIfChanged(*field, FormatNumber(precision, value));
}

void WriteDoubleOrUndefined(TextField* field, int precision, double value) {
    if (field == nullptr)
        return;
    // Values just below 0 pass and print as 0. A disabled field shows the marker whatever its
    // value, and ReadDoubleIfDefined skips such a field, so the marker does not reach its target.
    if (IsValueSet(value) && value >= -0.01 * gTolerance && field->IsEnabled())
        WriteDoubleToWindow(field, precision, value);
    else
        SetTextIfChanged(*field, kNoValueText);
    // Marked last, since the colour follows the text now shown.
    MarkUndefinedField(field);
}

void WriteFeedToWindow(TextField* field, int precision, double feedMmPerS) {
    WriteDoubleOrUndefined(field, precision,
                           IsValueSet(feedMmPerS) ? feedMmPerS * FeedUnitFactor() : feedMmPerS);
}

void WriteIntToWindow(TextField* field, int value) {
    if (field != nullptr)
        field->SetText(FormatInt(value));
}

void MarkUndefinedField(TextField* field) {
    if (field != nullptr)
        field->SetBackground(IsNoValueText(field->Text()) ? FieldBackground::NoValue
                                                          : FieldBackground::Value);
}
