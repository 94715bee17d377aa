// Program file names, the G-code extensions and the hand-over plan.
#include "app/gcode/ProgramFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <QWidget>

#include "app/AppTexts.h"
#include "app/document/QuillmarDoc.h"
#include "model/GFileWrite.h"
#include "model/GTextFormat.h"

namespace {

// Chooses the paths of program files and writes them. Save completes the user's choice with
// ProgramSavePath, a hand-over asks PlanHandOver, which only decides and touches no file, and both
// then write through WriteProgramFile. This list, in lower case, limits which extensions a
// hand-over may open.
constexpr std::array<std::string_view, 14> kProgramExtensions{
    "nc", "ngc", "tap", "cnc", "gcode", "gc", "g", "iso", "mpf", "din", "eia", "ncc", "nci", "ptp"};

} // namespace

std::string ProgramSavePath(const std::string& chosen, const std::string& extension) {
    if (PathExtensionStart(chosen) != std::string::npos)
        return chosen;
    return chosen + "." + extension;
}

std::string ProgramSaveFilter(const std::string& extension) {
    return FormatText(std::string(AppText(AppStringId::FilterProgram)).c_str(), extension.c_str(),
                      extension.c_str());
}

bool IsProgramExtension(const std::string& extension) {
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kProgramExtensions.begin(), kProgramExtensions.end(), lower) != kProgramExtensions.end();
}

HandOverPlan PlanHandOver(const HandOverSetup& setup, const std::string& extension) {
    // The order is the precedence: control folder with name, then exchange file, then AutoSave.
    // The extension is checked only for the last, the one route that opens the file.
    if (!setup.controlFolder.empty() && !setup.handOverName.empty()) {
        std::string folder = setup.controlFolder;
        if (folder.back() != '/')
            folder += '/';
        return {HandOverPlan::Kind::WriteOnly, folder + setup.handOverName};
    }
    if (!setup.exchangeFile.empty())
        return {HandOverPlan::Kind::WriteOnly, setup.exchangeFile};
    if (!IsProgramExtension(extension) || setup.autoSaveFolder.empty())
        return {HandOverPlan::Kind::Refused, {}};
    // No slash is added here, unlike for controlFolder, so autoSaveFolder must already end in one.
    return {HandOverPlan::Kind::WriteAndOpen, setup.autoSaveFolder + "tmp." + extension};
}

std::string WriteProgramFile(const std::string& path, const std::string& text) {
    // A short fwrite count makes the callback return false; an empty text counts as written, 0 of
    // 0 bytes.
    const GFileWrite written = GWriteFileAtomically(
        path, [&text](FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); });
    return written.IsComplete() ? std::string() : written.Message();
}
