// The QSettings files of the program.
#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace {

const QString kSettingsName = QStringLiteral("Quillmar/Quillmar.conf");

} // namespace

std::string UserSettingsFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? std::string() : (folder + '/' + kSettingsName).toStdString();
}

std::string SystemSettingsFile() {
    QString folders = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (folders.isEmpty())
        folders = QStringLiteral("/etc/xdg");
    for (const QString& folder : folders.split(':', Qt::SkipEmptyParts)) {
        const QString file = folder + '/' + kSettingsName;
        if (QFileInfo(file).isFile())
            return file.toStdString();
    }
    return {};
}

uint32_t ReadSettingDword(const std::string& file, const std::string& key) {
    if (file.empty())
        return 0xFFFFFFFFu;
    const QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    bool ok = false;
    const qlonglong value = settings.value(QString::fromStdString(key)).toLongLong(&ok);
    if (!ok || value < -0x80000000LL || value > 0xFFFFFFFFLL)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

std::string ReadSettingString(const std::string& file, const std::string& key) {
    if (file.empty())
        return {};
    const QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    return settings.value(QString::fromStdString(key)).toString().toStdString();
}

bool WriteSettingDword(const std::string& file, const std::string& key, uint32_t value) {
    if (file.empty())
        return false;
    QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(key), static_cast<qlonglong>(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool WriteSettingString(const std::string& file, const std::string& key, const std::string& text) {
    if (file.empty())
        return false;
    QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    if (text.empty())
        settings.remove(QString::fromStdString(key));
    else
        settings.setValue(QString::fromStdString(key), QString::fromStdString(text));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
