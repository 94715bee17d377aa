// The language rule of the user interface: a stored language identifier (a Windows LANGID, as
// the language menu stores it) or else the system's language chooses German or English.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The stored value when the user never chose a language (its low 16 bits).
inline constexpr uint16_t kLanguageIdNone = 0xFFFF;
inline constexpr uint16_t kLanguageIdGerman = 0x0407;
inline constexpr uint16_t kLanguageIdEnglish = 0x0409;

// 0 (German) for the German identifiers 0x0007, 0x0407, 0x0807, 0x0C07, 0x1000, 0x1007, 0x1407;
// 1 (English) for every other identifier.
int32_t UiLanguageOfId(uint16_t languageId);

// The identifier of a POSIX locale name ("de_CH.UTF-8", "de_AT@euro", "fr_FR"): the German
// variants by their territory (0x0007 for German of any other territory), English (United
// States) for every other language and for "C", "POSIX" and the empty name.
uint16_t LanguageIdOfLocaleName(std::string_view localeName);

// The language of the system's messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG, as
// the C library chooses the language of its messages. `variable` gives an environment variable's
// value, empty when unset.
uint16_t SystemLanguageId(const std::function<std::string(const char*)>& variable);

// The identifier in force: the low 16 bits of the stored value (0xFFFFFFFF when none is stored),
// or the system's identifier when those bits are kLanguageIdNone.
uint16_t ChooseLanguageId(uint32_t storedValue, uint16_t systemLanguageId);
