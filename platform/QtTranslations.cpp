// Qt's translations, loaded from where Qt keeps them.
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QtTranslations::QtTranslations() = default;

// The translator removes itself from the application as it is destroyed.
QtTranslations::~QtTranslations() = default;

bool QtTranslations::Use(bool german) {
    translator_.reset();
    if (!german)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // "qtbase_de.qm": the texts of Qt's widgets, dialogs and key names.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}
