// Field lists of the CNC sets' records: for each value a record holds its key, kind, unit, printf
// format and range, and how it is taken from and put into its owner. A record's lines are written
// from its list and its keys are read through the same list, so each value is named once; an
// editor can walk the list to show or compare what a record holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kernel/GeoVec3.h"

// How a value is written and read.
enum class GCNCFieldType : uint8_t {
    Integer,  // the format's integer conversion; read as a signed number
    Sign,     // -1 or 1: a negative number reads as -1, any other as 1
    Unsigned, // read as an unsigned number
    Count,    // read as a number; one outside the field's range leaves the value as it was
    Flag,     // 0 or 1; a number other than 0 reads as set
    Hex,      // written in the format, read as a hexadecimal number
    Real,     // the format's "%f" conversion
    Feed,     // "%.*f" with two decimals when they hold the value exactly, else finer ones
    Text,     // a quoted text in its escaped form
};

// When a value's line is written. Every field's key is read whenever it stands in the record.
enum class GCNCFieldWhen : uint8_t {
    Always,
    Defined, // only when the value is defined (CNCIsDefined)
    NotZero, // only when the value is not 0
    Never,   // only read: an older record's key that this version writes no more
};

// The part of a field that does not depend on its owner.
struct GCNCFieldSpec {
    std::string_view key;
    int keyWidth = 0; // the key is written right-aligned in this many columns, then a blank
    GCNCFieldType type = GCNCFieldType::Real;
    std::string_view unit; // "mm", "mm/s", "1/min", "deg", "rad", "%", "V", "s"; empty for none
    const char* format = "%.4f";
    // The values the field holds. A read refuses a count outside it; the other kinds take what
    // the file gives, as they always have, and an editor may narrow the range further.
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
    GCNCFieldWhen when = GCNCFieldWhen::Always;
    std::string_view alias; // an older key read as this one; empty for none
    // The text before the key (a line's start and indent, or the blanks between two fields of
    // one line) and after the value (the line end, or nothing when the line goes on). A record
    // laid out with several fields on a line names them here.
    const char* before = "";
    const char* after = "\n";

    constexpr GCNCFieldSpec WrittenWhen(GCNCFieldWhen condition) const {
        GCNCFieldSpec spec = *this;
        spec.when = condition;
        return spec;
    }
    constexpr GCNCFieldSpec ReadAlso(std::string_view olderKey) const {
        GCNCFieldSpec spec = *this;
        spec.alias = olderKey;
        return spec;
    }
    constexpr GCNCFieldSpec Between(const char* textBefore, const char* textAfter) const {
        GCNCFieldSpec spec = *this;
        spec.before = textBefore;
        spec.after = textAfter;
        return spec;
    }
};

// The field kinds with what their key, width, unit and format leave open.
constexpr GCNCFieldSpec GCNCFieldOf(std::string_view key, int keyWidth, GCNCFieldType type,
                                    std::string_view unit, const char* format,
                                    double min = std::numeric_limits<double>::lowest(),
                                    double max = std::numeric_limits<double>::max()) {
    GCNCFieldSpec spec;
    spec.key = key;
    spec.keyWidth = keyWidth;
    spec.type = type;
    spec.unit = unit;
    spec.format = format;
    spec.min = min;
    spec.max = max;
    return spec;
}
constexpr GCNCFieldSpec GCNCReal(std::string_view key, int keyWidth, std::string_view unit,
                                 const char* format) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Real, unit, format);
}
// A feed in mm/s.
constexpr GCNCFieldSpec GCNCFeed(std::string_view key, int keyWidth) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Feed, "mm/s", "%.*f", 0.0);
}
constexpr GCNCFieldSpec GCNCFlag(std::string_view key, int keyWidth, const char* format = "%d") {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Flag, "", format, 0.0, 1.0);
}
constexpr GCNCFieldSpec GCNCInteger(std::string_view key, int keyWidth) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Integer, "", "%d");
}
constexpr GCNCFieldSpec GCNCSign(std::string_view key, int keyWidth) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Sign, "", "%d", -1.0, 1.0);
}
// Read as an unsigned number, written in `format` ("%u", or "%d" for a signed member).
constexpr GCNCFieldSpec GCNCUnsigned(std::string_view key, int keyWidth, const char* format = "%u") {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Unsigned, "", format, 0.0, 4294967295.0);
}
constexpr GCNCFieldSpec GCNCCount(std::string_view key, int keyWidth, double min, double max) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Count, "", "%u", min, max);
}
// Read as a hexadecimal number, written in `format`.
constexpr GCNCFieldSpec GCNCHex(std::string_view key, int keyWidth, const char* format) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Hex, "", format, 0.0, 4294967295.0);
}
constexpr GCNCFieldSpec GCNCText(std::string_view key, int keyWidth) {
    return GCNCFieldOf(key, keyWidth, GCNCFieldType::Text, "", "%s");
}

// A field of a record whose values live in an `Owner`. Numbers travel as double, which holds
// every 32-bit integer exactly; texts through their own pair of accessors.
template <class Owner> struct GCNCRecordField : GCNCFieldSpec {
    double (*get)(const Owner&) = nullptr;
    void (*set)(Owner&, double) = nullptr;
    const std::string& (*getText)(const Owner&) = nullptr;
    void (*setText)(Owner&, std::string) = nullptr;
    // Whether the line is written for this owner at all; null for always (`when` still applies).
    bool (*writtenFor)(const Owner&) = nullptr;
};

// ---- Building the lists --------------------------------------------------------------------

namespace gcnc_fields {
template <class T> double ToDouble(T value) {
    return static_cast<double>(value);
}
// Integers are converted through 64 bits, so that an unsigned number read into a signed field
// wraps as a cast of the integer would instead of overflowing.
template <class T> T FromDouble(double value) {
    if constexpr (std::is_same_v<T, bool>)
        return value != 0.0;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<int64_t>(value));
    else
        return static_cast<T>(value);
}
} // namespace gcnc_fields

// A field for the member `Member` of `Owner` (a member of a base class of `Owner` too).
template <class Owner, auto Member> constexpr GCNCRecordField<Owner> GCNCField(GCNCFieldSpec spec) {
    GCNCRecordField<Owner> field;
    static_cast<GCNCFieldSpec&>(field) = spec;
    using Value = std::remove_cvref_t<decltype(std::declval<const Owner&>().*Member)>;
    if constexpr (std::is_same_v<Value, std::string>) {
        field.getText = [](const Owner& owner) -> const std::string& { return owner.*Member; };
        field.setText = [](Owner& owner, std::string text) { owner.*Member = std::move(text); };
    } else {
        field.get = [](const Owner& owner) { return gcnc_fields::ToDouble(owner.*Member); };
        field.set = [](Owner& owner, double value) { owner.*Member = gcnc_fields::FromDouble<Value>(value); };
    }
    return field;
}

// A field for the member `Inner` of the member `Outer` of `Owner` (a pass of the parameters).
template <class Owner, auto Outer, auto Inner>
constexpr GCNCRecordField<Owner> GCNCField(GCNCFieldSpec spec) {
    GCNCRecordField<Owner> field;
    static_cast<GCNCFieldSpec&>(field) = spec;
    using Value = std::remove_cvref_t<decltype((std::declval<const Owner&>().*Outer).*Inner)>;
    field.get = [](const Owner& owner) { return gcnc_fields::ToDouble((owner.*Outer).*Inner); };
    field.set = [](Owner& owner, double value) {
        (owner.*Outer).*Inner = gcnc_fields::FromDouble<Value>(value);
    };
    return field;
}

// A field whose value is computed from its owner and put back by `set`.
template <class Owner>
constexpr GCNCRecordField<Owner> GCNCComputedField(GCNCFieldSpec spec, double (*get)(const Owner&),
                                                   void (*set)(Owner&, double)) {
    GCNCRecordField<Owner> field;
    static_cast<GCNCFieldSpec&>(field) = spec;
    field.get = get;
    field.set = set;
    return field;
}

// The field with the condition under which its line is written.
template <class Owner>
constexpr GCNCRecordField<Owner> GCNCWrittenFor(GCNCRecordField<Owner> field,
                                                bool (*writtenFor)(const Owner&)) {
    field.writtenFor = writtenFor;
    return field;
}

// The three fields of the point `Point` of `Owner` on one line ("cx 1.0 cy 2.0 cz 3.0"): the
// first after `before`, the others after a blank, `after` behind the last.
template <class Owner, auto Point>
constexpr std::array<GCNCRecordField<Owner>, 3>
GCNCPointFields(const std::array<std::string_view, 3>& keys, int keyWidth, const char* before,
                const char* after, std::string_view unit = "mm") {
    const GCNCFieldSpec x = GCNCReal(keys[0], keyWidth, unit, "%16.10f").Between(before, "");
    const GCNCFieldSpec y = GCNCReal(keys[1], 0, unit, "%16.10f").Between(" ", "");
    const GCNCFieldSpec z = GCNCReal(keys[2], 0, unit, "%16.10f").Between(" ", after);
    return {GCNCField<Owner, Point, &GeoVec3::x>(x), GCNCField<Owner, Point, &GeoVec3::y>(y),
            GCNCField<Owner, Point, &GeoVec3::z>(z)};
}

// The fields of `first`, then those of `second`.
template <class Owner, size_t N, size_t M>
constexpr std::array<GCNCRecordField<Owner>, N + M>
GCNCJoinFields(const std::array<GCNCRecordField<Owner>, N>& first,
               const std::array<GCNCRecordField<Owner>, M>& second) {
    std::array<GCNCRecordField<Owner>, N + M> joined{};
    for (size_t i = 0; i < N; ++i)
        joined[i] = first[i];
    for (size_t i = 0; i < M; ++i)
        joined[N + i] = second[i];
    return joined;
}

// ---- Writing and reading -------------------------------------------------------------------

// The field's line: the text before it, the key, a blank, the value in the field's format, the
// text after it (a line end unless the field says otherwise). The field's `when` is not asked.
void GCNCWriteFieldLine(std::FILE* file, const GCNCFieldSpec& field, double value);
void GCNCWriteTextFieldLine(std::FILE* file, const GCNCFieldSpec& field, std::string_view text);
// Whether `when` lets the value's line be written.
bool GCNCFieldValueWritten(const GCNCFieldSpec& field, double value);
// The value after the key, read as the field's type says; nothing when a count is out of range.
std::optional<double> GCNCReadFieldValue(std::FILE* file, const GCNCFieldSpec& field);
// The quoted text after the key.
std::string GCNCReadFieldText(std::FILE* file);

// Whether the field's line is written for this owner.
template <class Owner> bool GCNCFieldWritten(const GCNCRecordField<Owner>& field, const Owner& owner) {
    if (field.when == GCNCFieldWhen::Never || (field.writtenFor && !field.writtenFor(owner)))
        return false;
    return field.type == GCNCFieldType::Text || GCNCFieldValueWritten(field, field.get(owner));
}

// The lines of every field the owner's values and the fields' conditions ask for, in list order.
template <class Owner>
void GCNCWriteFields(std::FILE* file, std::span<const GCNCRecordField<Owner>> fields, const Owner& owner) {
    for (const GCNCRecordField<Owner>& field : fields) {
        if (!GCNCFieldWritten(field, owner))
            continue;
        if (field.type == GCNCFieldType::Text)
            GCNCWriteTextFieldLine(file, field, field.getText(owner));
        else
            GCNCWriteFieldLine(file, field, field.get(owner));
    }
}

// Whether any field's line would be written (a section written only when it holds a line).
template <class Owner>
bool GCNCAnyFieldWritten(std::span<const GCNCRecordField<Owner>> fields, const Owner& owner) {
    for (const GCNCRecordField<Owner>& field : fields) {
        if (GCNCFieldWritten(field, owner))
            return true;
    }
    return false;
}

// The field that `key` names (its key or its alias); null for a key not in the list.
template <class Owner>
const GCNCRecordField<Owner>* GCNCFindField(std::span<const GCNCRecordField<Owner>> fields,
                                            std::string_view key) {
    for (const GCNCRecordField<Owner>& field : fields) {
        if (field.key == key || (!field.alias.empty() && field.alias == key))
            return &field;
    }
    return nullptr;
}

// Reads the value of the field `key` names into the owner. False, with nothing read, for a key
// not in the list.
template <class Owner>
bool GCNCReadField(std::FILE* file, std::span<const GCNCRecordField<Owner>> fields, std::string_view key,
                   Owner& owner) {
    const GCNCRecordField<Owner>* field = GCNCFindField(fields, key);
    if (!field)
        return false;
    if (field->type == GCNCFieldType::Text) {
        field->setText(owner, GCNCReadFieldText(file));
    } else if (const std::optional<double> value = GCNCReadFieldValue(file, *field)) {
        field->set(owner, *value);
    }
    return true;
}
