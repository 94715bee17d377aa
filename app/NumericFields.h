// Moving numbers and texts between edit fields and the model or a settings record: the readers
// evaluate the field's text as an expression, the writers format with FormatNumber, and a value
// that is not set is kNoValue in memory and "- ? -" on a light red field on screen.
//
// A null field pointer stands for a missing control: the double readers give kNoValue,
// ReadIntFromWindow 0, ReadTextFromWindow an empty text, and the writers and MarkUndefinedField
// do nothing. These readers take the value of whatever leading part of the text the evaluator
// reads, as fields always have; DimensionField is the reader that refuses a text it cannot read
// whole.
//
// No reader takes a typed value as one that cannot be kept: a value beyond the float range (it
// would be stored as an infinity) or within the reach of kNoValue (it would be shown as "- ? -")
// reads as kNoValue, the value that is not set. These readers also run while a text is typed, so
// they show no message; DimensionField and the dialogs' OK say why such a value is refused.
#pragma once

#include <cfloat>
#include <string>
#include <string_view>

#include "app/TextField.h"
#include "model/ProgramOptions.h"

// The text a field shows for a value that is not set.
inline constexpr std::string_view kNoValueText = "- ? -";

// True for a text that means "no value": empty, or exactly "- ? -".
bool IsNoValueText(std::string_view text);
// The writers' test of a set value: farther than 0.1 from kNoValue.
bool IsValueSet(double value);

// The values a field without a range of its own takes: the finite floats, so that a value stays
// what it was in every record and settings file it goes into.
inline constexpr ProgramOptionRange kFieldFloatRange{-FLT_MAX, FLT_MAX};

// Why a typed value cannot be the value of a field whose values lie within a range.
enum class TypedValueProblem {
    None = 0,
    OutsideRange = 1,  // beyond the range's ends, or no number at all (NaN)
    NoValueMarker = 2, // within 0.1 of kNoValue: it would read back as a field without a value
};
TypedValueProblem TypedValueProblemOf(double value, const ProgramOptionRange& range);

// ---- Reading ----

// The value of the text; kNoValue for an empty text or "- ? -" (read as an expression, the marker
// would give 0 and turn an unset value into a set one). A text of blanks only reads as 0.
double ReadDoubleFromWindow(const TextField* field);
// Marks the field (MarkUndefinedField), then the magnitude of the text's value; kNoValue for an
// empty text or "- ? -".
double ReadDoubleMarked(TextField* field);
// Marks the field; the text's value, or `fallback` for an empty text or "- ? -"; a result that is
// not greater than 0 becomes kNoValue.
double ReadPositiveOrDefault(TextField* field, double fallback);
// Nothing for a missing or disabled field; else stores the ReadDoubleMarked value into `target`
// only when it differs from kNoValue by more than 0.01 x gTolerance.
void ReadDoubleIfDefined(TextField* field, double& target);
// The text's value truncated toward zero (an empty text reads as 0); values beyond the int range
// give its nearest end, NaN gives 0.
int ReadIntFromWindow(const TextField* field);
// A feed in mm/s: ReadDoubleMarked divided by the factor of the active feed unit; kNoValue
// (within 0.1) stays kNoValue.
double ReadFeedFromWindow(TextField* field);
// The field's text as it stands.
std::string ReadTextFromWindow(const TextField* field);

// ---- Writing ----

// Sets FormatNumber(precision, value) as the text only when it differs from the text shown, so
// the caret and selection of an unchanged field stay put while a dialog refreshes all fields.
void WriteDoubleToWindow(TextField* field, int precision, double value);
// Writes the value when it is set, not below -0.01 x gTolerance and the field is enabled;
// otherwise "- ? -". Then marks the field.
void WriteDoubleOrUndefined(TextField* field, int precision, double value);
// A set feed in mm/s is converted to the active feed unit; then as WriteDoubleOrUndefined.
void WriteFeedToWindow(TextField* field, int precision, double feedMmPerS);
// Sets the text "%d" of the value.
void WriteIntToWindow(TextField* field, int value);
// White background for a field with a value, light red for one that is empty or shows "- ? -".
void MarkUndefinedField(TextField* field);
