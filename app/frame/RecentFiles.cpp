// The recent-file list.
#include "app/frame/RecentFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QWidget>

#include "app/AppSettings.h"
#include "app/document/QuillmarDoc.h"

namespace {

// Keys count from 1: index 0 is "File1", index 11 is "File12".
std::string SettingsKey(size_t index) {
    return "Recent File List/File" + std::to_string(index + 1);
}

} // namespace

bool RecentFiles::Add(const std::string& path) {
    if (path.empty() || IsPathInFolder(path, autosaveFolder_))
        return false;
    std::error_code error;
    // The absolute, normalised form lets two spellings of one path match, as "/a/b/../c" and
    // "/a/c" do.
    std::string entry = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error)
        entry = path;
    // Removing the entry before the insert keeps the list free of duplicates.
    files_.erase(std::remove(files_.begin(), files_.end(), entry), files_.end());
    files_.insert(files_.begin(), entry);
    if (files_.size() > kCapacity)
        files_.resize(kCapacity);
    return true;
}

void RecentFiles::Read(const std::string& settingsFile) {
    files_.clear();
    // Runs from the last key to the first because Add puts each path in front, so File1 ends up
    // first.
    for (size_t index = kCapacity; index-- > 0;) {
        const std::string path = ReadSettingString(settingsFile, SettingsKey(index));
        if (!path.empty())
            Add(path);
    }
}

bool RecentFiles::Write(const std::string& settingsFile) const {
    bool written = true;
    // Unused keys are written empty, so that entries of an earlier, longer list do not come back.
    for (size_t index = 0; index < kCapacity; ++index)
        written &=
            WriteSettingString(settingsFile, SettingsKey(index), index < files_.size() ? files_[index] : "");
    return written;
}
