// The QSettings files of the program.
#include "app/AppSettings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "model/GFileWrite.h"
#include "model/GTextFormat.h"

namespace {

// Reads and writes single values of INI settings files through QSettings, finds the user's and the
// system's file, and mends a damaged user file. Mending takes two passes: KeptLines filters the
// raw text before Qt parses it, then kCheckedValues judges the parsed numbers; both add to one
// list of notes, from which UserSettingsMendText builds the message. Mending has to run before the
// other functions open that file. An empty file name means there is no file: reads give their
// missing value, writes fail and mending does nothing.
const QString kSettingsName = QStringLiteral("Quillmar/Quillmar.conf");

} // namespace

std::string UserSettingsFile() {
    // The generic location has no program name in it; kSettingsName adds the "Quillmar" folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? std::string() : (folder + '/' + kSettingsName).toStdString();
}

std::string SystemSettingsFile() {
    QString folders = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (folders.isEmpty())
        folders = QStringLiteral("/etc/xdg");
    for (const QString& folder : folders.split(':', Qt::SkipEmptyParts)) {
        const QString file = folder + '/' + kSettingsName;
        // A folder of that name does not count, and the first hit wins: with "/a:/b" the file
        // under /b is used only when /a has none.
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
    // Negative numbers down to -2147483648 are taken and wrap in the cast, so -2 reads as
    // 0xFFFFFFFE; a stored -1 or 4294967295 cannot be told from a missing value.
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
    // Stored as a wide signed number so that large values stay positive: 0xFFFFFFFF is written as
    // 4294967295, which ReadSettingDword accepts.
    settings.setValue(QString::fromStdString(key), static_cast<qlonglong>(value));
    // setValue changes only memory at first; the status can tell of a failed write only after the
    // sync.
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

namespace {

// A value the program reads as a 32-bit number: `valid` says which numbers it takes; a missing
// key is no problem (its default is taken anyway).
struct CheckedValue {
    const char* key;
    bool (*valid)(qlonglong value);
};

constexpr uint32_t kMissing = 0xFFFFFFFFu; // what the program writes for "no choice stored"

// In these tests kMissing is the number 4294967295, not -1: a Language of -1 is removed, though
// ReadSettingDword would give the same 32 bits for both.
const CheckedValue kCheckedValues[] = {
    // A language identifier has 16 bits.
    {"Language", [](qlonglong value) { return (value >= 0 && value <= 0xFFFF) || value == kMissing; }},
    // Basic, Professional, Lite.
    {"Toolbox", [](qlonglong value) { return (value >= 0 && value <= 2) || value == kMissing; }},
    // The four looks of the View menu.
    {"ApplicationLook", [](qlonglong value) { return value >= 259 && value <= 262; }},
};

// The lines of the text that Qt's reader takes without dropping the file, each kept line with its
// line end; the notes say which were left out.
std::string KeptLines(const std::string& text, std::vector<UserSettingsNote>& notes) {
    std::string kept;
    size_t start = 0;
    int32_t line = 0;
    while (start < text.size()) {
        ++line;
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // Qt ends every line it writes: a last line without its end was cut short.
            notes.push_back({AppStringId::UserSettingLineCut, line, 0, {}, {}});
            break;
        }
        std::string_view body(text.data() + start, end - start);
        // The carriage return is hidden from the checks only and stays in the kept line; otherwise
        // each line of a CRLF file would count as holding a control character.
        if (!body.empty() && body.back() == '\r')
            body.remove_suffix(1);
        const auto control = std::find_if(body.begin(), body.end(), [](char c) {
            // Unsigned, because a plain char may be negative, and UTF-8 bytes from 0x80 up would
            // then fall below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && byte != '\t') || byte == 0x7F;
        });
        const size_t first = body.find_first_not_of(" \t");
        const std::string_view trimmed = first == std::string_view::npos ? std::string_view() : body.substr(first);
        // Tested first, so a line gets one note even when it also lacks its "=".
        if (control != body.end()) {
            notes.push_back({AppStringId::UserSettingLineControl, line, static_cast<unsigned char>(*control), {}, {}});
        } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#' &&
                   (trimmed.front() == '[' ? trimmed.find(']') == std::string_view::npos
                                           : trimmed.find('=') == std::string_view::npos)) {
            notes.push_back({AppStringId::UserSettingLineNoSetting, line, 0, {}, {}});
        } else {
            kept.append(text, start, end - start + 1);
        }
        start = end + 1;
    }
    return kept;
}

} // namespace

UserSettingsMend MendUserSettingsFile(const std::string& file) {
    UserSettingsMend mend;
    if (file.empty())
        return mend;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return mend;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    stream.close();
    const std::string kept = KeptLines(text, mend.notes);
    // KeptLines only leaves text out and changes none, so an equal size means an equal text.
    if (kept.size() != text.size()) {
        const GFileWrite written = GWriteFileAtomically(file, [&kept](FILE* out) {
            return std::fwrite(kept.data(), 1, kept.size(), out) == kept.size();
        });
        if (!written) {
            // Returns before QSettings opens the file, whose bad lines are still in place.
            mend.unwritten = written.Message();
            return mend;
        }
    }
    // Opened only now, so that Qt parses the mended text.
    QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    bool removed = false;
    for (const CheckedValue& checked : kCheckedValues) {
        const QString key = QString::fromLatin1(checked.key);
        if (!settings.contains(key))
            continue;
        const QVariant value = settings.value(key);
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (ok && checked.valid(number))
            continue;
        mend.notes.push_back({AppStringId::UserSettingBadValue, 0, 0, checked.key, value.toString().toStdString()});
        settings.remove(key);
        removed = true;
    }
    if (removed) {
        settings.sync();
        if (settings.status() != QSettings::NoError)
            mend.unwritten = file + ": the file cannot be written";
    }
    return mend;
}

std::string UserSettingsMendText(const std::string& file, const UserSettingsMend& mend, int32_t language) {
    if (mend.IsEmpty())
        return {};
    // Copies the view into a string, since c_str() below needs a terminated text.
    const auto text = [language](AppStringId id) { return std::string(AppText(id, language)); };
    std::string message = FormatText(text(AppStringId::UserSettingsMended).c_str(), file.c_str());
    for (const UserSettingsNote& note : mend.notes) {
        const std::string format = text(note.id);
        // The arguments must fit the placeholders of each text: key and value, line and byte, or
        // the line alone.
        if (note.id == AppStringId::UserSettingBadValue)
            message += FormatText(format.c_str(), note.key.c_str(), note.value.c_str());
        else if (note.id == AppStringId::UserSettingLineControl)
            message += FormatText(format.c_str(), note.line, static_cast<unsigned>(note.byte));
        else
            message += FormatText(format.c_str(), note.line);
        message += "\n";
    }
    if (!mend.unwritten.empty())
        message += FormatText(text(AppStringId::UserSettingsNotMended).c_str(), mend.unwritten.c_str()) + "\n";
    return message;
}
