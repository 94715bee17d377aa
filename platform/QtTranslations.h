// Qt's own texts in the interface's language: the standard buttons of message boxes, the file
// dialogs, the context menus of text fields and the names of keys ("Strg+Z"). Qt's texts are
// English; the German ones come from the translations Qt installs with the system (Debian's
// qt6-translations-l10n).
#pragma once

#include <memory>

class QTranslator;

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs Qt's German texts on the application for a German interface, and none for an
    // English one (removing German texts used before). False when the German texts are not
    // installed on the system: Qt's windows then speak English.
    bool Use(bool german);

private:
    std::unique_ptr<QTranslator> translator_;
};
