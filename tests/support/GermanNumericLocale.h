// Switches the process's numeric conventions to German (decimal comma) for the life of the
// scope, for tests that numbers keep their point whatever the locale.
#pragma once

#include <clocale>
#include <string>

class GermanNumericLocale {
public:
    GermanNumericLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active_ = true;
                break;
            }
        }
    }
    ~GermanNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    GermanNumericLocale(const GermanNumericLocale&) = delete;
    GermanNumericLocale& operator=(const GermanNumericLocale&) = delete;

    // False when no German locale is installed: the caller skips.
    bool IsActive() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};
