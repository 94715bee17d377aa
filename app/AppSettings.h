// The program's settings outside the settings files (the language, the user-interface level, the
// look, the recent files): a QSettings file in INI form, the user's in the user's config folder
// and a read-only one of the system for the install folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AppTexts.h"

// "<config folder>/Quillmar/Quillmar.conf", the config folder being $XDG_CONFIG_HOME or
// ~/.config.
std::string UserSettingsFile();
// The first "<folder>/Quillmar/Quillmar.conf" that exists of the folders of $XDG_CONFIG_DIRS
// (default /etc/xdg); empty when none does.
std::string SystemSettingsFile();

// A 32-bit value of the file's general section; 0xFFFFFFFF when the file, the key or a number
// that fits in 32 bits is missing.
uint32_t ReadSettingDword(const std::string& file, const std::string& key);
// A text of the file's general section; empty when missing.
std::string ReadSettingString(const std::string& file, const std::string& key);
// Writes the value and syncs the file; false when it could not be written.
[[nodiscard]] bool WriteSettingDword(const std::string& file, const std::string& key, uint32_t value);
// Writes the text (an empty text removes the key) and syncs the file; false when it could not
// be written.
[[nodiscard]] bool WriteSettingString(const std::string& file, const std::string& key,
                                      const std::string& text);

// What mending the user's settings file did: one note per line left out or value replaced, and
// why the mended file could not be written back (empty when it was, or needed no change).
struct UserSettingsNote {
    AppStringId id;     // UserSettingLineCut, UserSettingLineControl, UserSettingLineNoSetting or
                        // UserSettingBadValue
    int32_t line = 0;   // from 1, for the line notes
    int32_t byte = 0;   // the control character
    std::string key;    // the value's key, for UserSettingBadValue
    std::string value;  // the value as read
};
struct UserSettingsMend {
    std::vector<UserSettingsNote> notes;
    std::string unwritten;

    bool IsEmpty() const { return notes.empty() && unwritten.empty(); }
};

// Checks the user's settings file before anything reads it, so that a damaged line costs that
// line only: Qt's reader drops the whole file at a line it cannot parse and the next write would
// store only what the program wrote since. Lines cut short (the last line without its line end),
// holding a control character, or neither a section, a comment nor "key=value" are left out; a
// language, toolbox level or look that is no valid value is removed, so that its default is
// taken and nothing writes the bad value back. The file is rewritten only when something was
// left out or removed. A missing file needs no mending.
UserSettingsMend MendUserSettingsFile(const std::string& file);
// The note for the user: string 8966 naming the file, then one note a line; empty when nothing
// was mended.
std::string UserSettingsMendText(const std::string& file, const UserSettingsMend& mend, int32_t language);
