// Switches the process's numeric conventions to German (decimal comma) for the life of a scope,
// so that tests can show that files and programs keep their decimal point. Another category
// (LC_ALL) switches more than the numbers, as a user's German session does.
#pragma once

#include <clocale>
#include <string>

class GermanNumericLocale {
public:
    explicit GermanNumericLocale(int category = LC_NUMERIC)
        : category_(category), saved_(std::setlocale(category, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(category, name) != nullptr) {
                active_ = true;
                break;
            }
        }
    }
    ~GermanNumericLocale() { std::setlocale(category_, saved_.c_str()); }
    GermanNumericLocale(const GermanNumericLocale&) = delete;
    GermanNumericLocale& operator=(const GermanNumericLocale&) = delete;

    // False when no German locale is installed; the caller then skips its test.
    bool IsActive() const { return active_; }

private:
    int category_;
    std::string saved_;
    bool active_ = false;
};

// Runs `body` once under the process's own numeric conventions and once more under the German
// ones when they are installed, with the name of the conventions in force as its argument.
template <class Body> void ForOwnAndGermanNumericLocale(Body body) {
    body("own numeric locale");
    GermanNumericLocale german;
    if (german.IsActive())
        body("German numeric locale");
}
