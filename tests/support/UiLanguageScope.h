// Sets the global language index for the length of a scope and restores it on every path, so a
// failing check in one test cannot leave the next test in the other language.
#pragma once

#include "model/LocalizedText.h"

class UiLanguageScope {
public:
    explicit UiLanguageScope(int32_t language) : saved_(gUiLanguage) { gUiLanguage = language; }
    ~UiLanguageScope() { gUiLanguage = saved_; }
    UiLanguageScope(const UiLanguageScope&) = delete;
    UiLanguageScope& operator=(const UiLanguageScope&) = delete;

private:
    int32_t saved_;
};
