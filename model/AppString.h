// The texts the program shows, in German and English, as one kind of record: each library keeps
// its own table of `AppString`s beside its code, its ids an enum of its own whose numbers lie in
// the ranges the library holds, and answers `AppText(id)` for them. The numbers are the ids the
// message log records. Qt-free, so every layer with texts can use it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "model/TextEncoding.h"

// 0 German, 1 English; no other value occurs. Set by the application at start-up and by the
// language commands; every text read without a language reads it.
extern int32_t gUiLanguage;

// Called only for a text that is not valid UTF-8 (see AppString).
inline void TextIsNotUtf8() {}

// One text: its id and the two languages, each viewing a string literal (UTF-8) that stays valid
// for the whole run. Tables are built at compile time, so they are ready before any initialiser
// runs and may be read by static initialisers and destructors too.
struct AppString {
    int32_t id = 0;
    std::string_view german;
    std::string_view english;

    // A text that is not valid UTF-8 calls TextIsNotUtf8, which is no constant expression: a
    // record or table built at compile time from such a text does not compile.
    constexpr AppString(int32_t number, std::string_view germanText, std::string_view englishText)
        : id(number), german(germanText), english(englishText) {
        if (!IsValidUtf8(germanText) || !IsValidUtf8(englishText))
            TextIsNotUtf8();
    }
    // A table's entries name their ids by the library's enum.
    template <class Id>
    requires std::is_enum_v<Id>
    constexpr AppString(Id number, std::string_view germanText, std::string_view englishText)
        : AppString(static_cast<int32_t>(number), germanText, englishText) {}

    // The text in the language (0 German, anything else English).
    constexpr std::string_view In(int32_t language) const { return language == 0 ? german : english; }
    // The text in the language of gUiLanguage; no lookup and no allocation. A caller that keeps
    // the text copies it, and the copy keeps the language it was made in.
    std::string_view Text() const { return In(gUiLanguage); }
};

// The ids a library may give its texts, first and last included. A library holds several: the
// numbers were given before the texts were kept per library, and the ids stay what they are.
struct AppStringRange {
    int32_t first = 0;
    int32_t last = 0;
};

// What a library declares of its texts: its name (for messages of the tests), its ranges, its
// table of texts looked up by id, and the texts its code names directly (records defined one by
// one beside the code that shows them, such as an object kind's name).
struct AppStringLibrary {
    std::string_view name;
    std::span<const AppStringRange> ranges;
    std::span<const AppString> table;
    std::span<const AppString* const> named;
};

// The text of `id` in `table` in the language; empty for an id the table lacks.
std::string_view AppStringText(std::span<const AppString> table, int32_t id, int32_t language);

// A text of any library's table, for the code that shows texts of every library (dialog rows,
// dialog titles): made from a library's id, it reads the text through that library's
// `AppText(id, language)`, which every library declares beside its enum.
class AppStringRef {
public:
    constexpr AppStringRef() = default;
    template <class Id>
    requires std::is_enum_v<Id>
    constexpr AppStringRef(Id key) : read_(&ReadText<Id>), id_(static_cast<int32_t>(key)) {}

    // False for the empty reference, which has no text.
    constexpr bool IsSet() const { return read_ != nullptr; }
    constexpr int32_t Id() const { return id_; }
    std::string_view In(int32_t language) const {
        return read_ == nullptr ? std::string_view{} : read_(id_, language);
    }
    std::string_view Text() const { return In(gUiLanguage); }

    friend constexpr bool operator==(const AppStringRef&, const AppStringRef&) = default;

private:
    template <class Id> static std::string_view ReadText(int32_t id, int32_t language) {
        return AppText(static_cast<Id>(id), language);
    }

    std::string_view (*read_)(int32_t, int32_t) = nullptr;
    int32_t id_ = 0;
};

// The text of a library's id in the language of gUiLanguage, through the library's
// AppText(id, language).
template <class Id>
requires std::is_enum_v<Id> std::string_view AppText(Id id) {
    return AppText(id, gUiLanguage);
}

inline std::string_view AppText(AppStringRef text, int32_t language) {
    return text.In(language);
}
inline std::string_view AppText(AppStringRef text) {
    return text.Text();
}

// Checks a table makes at compile time.

// The text has both languages, each valid UTF-8.
constexpr bool IsWellFormed(const AppString& entry) {
    return IsValidUtf8(entry.german) && IsValidUtf8(entry.english) && !entry.german.empty() &&
           !entry.english.empty();
}
constexpr bool EveryTextIsUtf8(std::span<const AppString> table) {
    return std::all_of(table.begin(), table.end(), IsWellFormed);
}

// No id comes twice. Sorted ids have a repeated id next to its twin: n log n steps where a
// pairwise comparison of a large table's entries would exceed the compilers' limits of evaluation
// steps.
template <std::size_t N> constexpr bool EveryIdOnce(const AppString (&table)[N]) {
    std::array<int32_t, N> ids{};
    std::transform(std::begin(table), std::end(table), ids.begin(),
                   [](const AppString& entry) { return entry.id; });
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Every id lies in one of the ranges.
constexpr bool EveryIdWithin(std::span<const AppString> table, std::span<const AppStringRange> ranges) {
    return std::all_of(table.begin(), table.end(), [ranges](const AppString& entry) {
        return std::any_of(ranges.begin(), ranges.end(), [&entry](const AppStringRange& range) {
            return range.first <= entry.id && entry.id <= range.last;
        });
    });
}

// All three checks of a library's table.
template <std::size_t N>
constexpr bool IsSoundTable(const AppString (&table)[N], std::span<const AppStringRange> ranges) {
    return EveryTextIsUtf8(table) && EveryIdOnce(table) && EveryIdWithin(table, ranges);
}
