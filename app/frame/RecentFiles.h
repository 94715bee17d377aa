// The recent-file list of File > Last File: the newest first, at most twelve, kept in the user's
// settings ("Recent File List/File1" ... "File12"). A file of the AutoSave folder never enters
// it: it stands for a drawing, not a file the user chose, and is gone after the next exit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RecentFiles {
public:
    static constexpr size_t kCapacity = 12;

    // `autosaveFolder` ends with '/'; its files are refused.
    explicit RecentFiles(std::string autosaveFolder) : autosaveFolder_(std::move(autosaveFolder)) {}

    // Puts the path first (moving it up when it is listed already); the oldest entry beyond
    // twelve goes. False, and the list as it was, for an empty path or one inside the AutoSave
    // folder.
    bool Add(const std::string& path);
    const std::vector<std::string>& Files() const { return files_; }

    // The list of the settings file (entries of the AutoSave folder left out), and back.
    void Read(const std::string& settingsFile);
    // False when a value could not be written.
    [[nodiscard]] bool Write(const std::string& settingsFile) const;

private:
    std::string autosaveFolder_;
    std::vector<std::string> files_;
};
