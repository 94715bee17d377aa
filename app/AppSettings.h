// The program's settings outside the settings files (the language, the user-interface level, the
// look, the recent files): a QSettings file in INI form, the user's in the user's config folder
// and a read-only one of the system for the install folder.
#pragma once

#include <cstdint>
#include <string>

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
