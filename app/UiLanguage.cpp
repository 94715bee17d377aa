// The language rule.
#include "app/UiLanguage.h"

#include <array>

// Turns a stored value or the environment's locale names into a language identifier, and an
// identifier into the 0 or 1 that picks the texts. ChooseLanguageId receives its fallback as an
// argument, which SystemLanguageId can supply by way of LanguageIdOfLocaleName. No function keeps
// state between calls.
int32_t UiLanguageOfId(uint16_t languageId) {
    constexpr std::array<uint16_t, 7> kGerman = {0x0007, 0x0407, 0x0807, 0x0C07, 0x1000, 0x1007, 0x1407};
    for (uint16_t german : kGerman) {
        if (languageId == german)
            return 0;
    }
    return 1;
}

uint16_t LanguageIdOfLocaleName(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    // Without an underscore, find gives npos and substr keeps the whole name. "de_CH.UTF-8" is
    // first cut to "de_CH", then split into "de" and "CH".
    const std::string_view language = name.substr(0, name.find('_'));
    if (language != "de")
        return kLanguageIdEnglish;
    struct Territory {
        std::string_view code;
        uint16_t id;
    };
    constexpr std::array<Territory, 5> kTerritories = {
        {{"DE", 0x0407}, {"CH", 0x0807}, {"AT", 0x0C07}, {"LU", 0x1007}, {"LI", 0x1407}}};
    const std::size_t underscore = name.find('_');
    const std::string_view territory =
        underscore == std::string_view::npos ? "" : name.substr(underscore + 1);
    // Codes match by exact case.
    for (const Territory& entry : kTerritories) {
        if (territory == entry.code)
            return entry.id;
    }
    return 0x0007;
}

uint16_t SystemLanguageId(const std::function<std::string(const char*)>& variable) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = variable(name);
        // The first variable set decides alone: LC_ALL "C" gives English even when LANG is
        // "de_DE".
        if (!value.empty())
            return LanguageIdOfLocaleName(value);
    }
    return kLanguageIdEnglish;
}

uint16_t ChooseLanguageId(uint32_t storedValue, uint16_t systemLanguageId) {
    const auto stored = static_cast<uint16_t>(storedValue & 0xFFFFu);
    return stored == kLanguageIdNone ? systemLanguageId : stored;
}
