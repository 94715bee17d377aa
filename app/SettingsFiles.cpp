// Reading and writing the settings files.
#include "app/SettingsFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCSettingsFile.h"
#include "cncconfig/CNCToolTable.h"
#include "drafting/fonts/GVFont.h"
#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "shapes/AirfoilList.h"

namespace {

constexpr std::string_view kOptionsFileName = "Quillmar.copt";
constexpr std::string_view kConfigurationFileName = "Quillmar.ccnf";

// The first file of that name in the folders that exists, whether or not it can be read: a file
// that is there but unreadable must be reported, not passed over for a default.
std::string FirstExistingFile(const std::vector<std::string>& folders, std::string_view fileName) {
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string path = CNCSettingsPath(folder, fileName);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return path;
    }
    return {};
}

// Reads the first file that exists; false when none does or it could not be read whole, which
// `load` then records. The notes of a whole read (values taken otherwise than written) go into
// `load` too, for the user.
bool ReadFirst(SettingsLoad& load, SettingsFileKind kind, const std::vector<std::string>& folders,
               std::string_view fileName, const std::function<GSettingsRead(FILE*)>& reader) {
    const std::string path = FirstExistingFile(folders, fileName);
    if (path.empty())
        return false;
    const GSettingsRead outcome = GReadSettingsFile(path, reader);
    if (!outcome)
        load.unreadable.push_back({kind, path, outcome.Message()});
    for (std::string& note : outcome.NoteMessages())
        load.notes.push_back(std::move(note));
    return outcome.IsComplete();
}

bool IsFolder(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// The writer of each kind's data in use.
std::function<bool(FILE*)> WriterOf(SettingsFileKind kind) {
    switch (kind) {
    case SettingsFileKind::Technology:
        return CNCTechnologyWrite;
    case SettingsFileKind::Configuration:
        return [](FILE* stream) { return gCNCConfig.Write(stream); };
    case SettingsFileKind::MachineList:
        return CNCMachineListWrite;
    case SettingsFileKind::Options:
        return [](FILE* stream) { return ProgramOptionsWrite(gProgramOptions, stream); };
    }
    return {};
}

bool SamePath(const std::string& first, const std::string& second) {
    std::error_code error;
    return std::filesystem::weakly_canonical(first, error) == std::filesystem::weakly_canonical(second, error);
}

// A user whose technology file cannot be read works with the install folder's starter set
// rather than with no tools at all; the file read first is kept for the user to mend.
void UseStarterTechnology(SettingsLoad& load, const std::string& installFolder) {
    const SettingsFileProblem* unreadable = load.Unreadable(SettingsFileKind::Technology);
    if (unreadable == nullptr || installFolder.empty())
        return;
    const std::string starter = CNCSettingsPath(installFolder, kCNCTechnologyFileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(starter, error) || SamePath(starter, unreadable->path))
        return;
    const GSettingsRead outcome = GReadSettingsFile(starter, CNCTechnologyRead);
    if (!outcome)
        return;
    load.starterTechnology = starter;
    for (std::string& note : outcome.NoteMessages())
        load.notes.push_back(std::move(note));
}

} // namespace

const SettingsFileProblem* SettingsLoad::Unreadable(SettingsFileKind kind) const {
    for (const SettingsFileProblem& problem : unreadable) {
        if (problem.kind == kind)
            return &problem;
    }
    return nullptr;
}

SettingsLoad LoadSettingsFiles(const std::string& userDataFolder, const std::string& installFolder) {
    SettingsLoad load;
    ReadFirst(load, SettingsFileKind::Options, {userDataFolder, installFolder}, kOptionsFileName,
              [](FILE* stream) { return ProgramOptionsRead(gProgramOptions, stream); });
    if (gProgramOptions.path_config.empty())
        gProgramOptions.path_config = userDataFolder;
    if (gProgramOptions.path_techno.empty())
        gProgramOptions.path_techno = userDataFolder;
    const std::string configurationFolder = gProgramOptions.path_config;

    ReadFirst(load, SettingsFileKind::Technology,
              {gProgramOptions.path_techno, userDataFolder, installFolder}, kCNCTechnologyFileName,
              CNCTechnologyRead);
    UseStarterTechnology(load, installFolder);

    load.machineListRead =
        ReadFirst(load, SettingsFileKind::MachineList, {configurationFolder, userDataFolder},
                  kCNCMachineListFileName, CNCMachineListRead);
    if (load.machineListRead) {
        // The machine that was active at the last exit carries the configuration and changer in
        // use; exit stores them back into it, so they must start from it.
        gCNCMachine = gCNCMachineList.FindActive();
        gCNCConfig.Assign(gCNCMachine.config);
        gToolTable.changer = gCNCMachine.changer;
    } else {
        ReadFirst(load, SettingsFileKind::Configuration, {configurationFolder, userDataFolder, installFolder},
                  kConfigurationFileName, [](FILE* stream) { return CNCConfigFileRead(gCNCConfig, stream); });
        gCNCMachine = gCNCMachineList.FindActive();
    }

    // The airfoil profiles and stroke fonts come from the user data folder, then from the
    // install folder: the user's own files come first and win on a name both hold, and the
    // program's files still reach a user data folder that holds none yet.
    const std::vector<std::string> dataFolders = {userDataFolder, installFolder};
    // The profiles: the library the options name, then the first profile of every "*.dat"
    // file in each "Airfoil" folder whose name the list does not hold. A record's plain file
    // name is tried in the first of these folders.
    if (!gProgramOptions.path_airfoils.empty())
        AirfoilListLoad(gProgramOptions.path_airfoils, &load.refusedProfiles);
    gAirfoilFolder.clear();
    for (const std::string& folder : dataFolders) {
        if (folder.empty())
            continue;
        const std::string airfoils = (std::filesystem::path(folder) / "Airfoil").string();
        if (gAirfoilFolder.empty())
            gAirfoilFolder = airfoils;
        AirfoilListAddFolder(airfoils, &load.refusedProfiles);
    }
    // The stroke fonts: every "*.zkv" of each "ZKV" folder, after the built-in fonts; a name
    // the table holds already is not added again. They are read when a stroke font is first
    // needed, not before the first window.
    for (const std::string& folder : dataFolders) {
        if (!folder.empty())
            VectorFontsAddFolder((std::filesystem::path(folder) / "ZKV").string());
    }
    load.folderProblem = FolderWriteProblem(userDataFolder);
    return load;
}

std::string FolderWriteProblem(const std::string& folder) {
    if (folder.empty())
        return "there is no folder";
    // The nearest part of the path that exists decides: a file there blocks the folder, and a
    // folder there must take new entries.
    std::filesystem::path existing(folder);
    std::error_code error;
    while (!std::filesystem::exists(std::filesystem::symlink_status(existing, error)) &&
           existing.has_relative_path())
        existing = existing.parent_path();
    if (existing.empty())
        existing = ".";
    if (!std::filesystem::is_directory(existing, error))
        return existing.string() + " is a file, not a folder";
    if (::access(existing.c_str(), W_OK | X_OK) != 0)
        return existing.string() + ": " + std::strerror(errno);
    return {};
}

void StoreActiveMachineSettings() {
    const int32_t active = CNCMachineActiveIndex();
    CNCMachine& machine =
        active >= 0 ? gCNCMachineList.items[static_cast<size_t>(active)] : gDefaultCNCMachine;
    machine.config.Assign(gCNCConfig);
    machine.changer = gToolTable.changer;
}

std::vector<SettingsFileProblem> SaveSettingsFiles(const std::string& userDataFolder,
                                                   const SettingsLoad& load) {
    std::vector<SettingsFileProblem> problems;
    std::error_code error;
    // A fresh home may lack the documents folder too: the parents are created with it.
    if (!userDataFolder.empty())
        std::filesystem::create_directories(userDataFolder, error);

    std::string configurationFolder = gProgramOptions.path_config;
    std::string technologyFolder = gProgramOptions.path_techno;
    if (!IsFolder(configurationFolder))
        configurationFolder = userDataFolder;
    if (!IsFolder(technologyFolder))
        technologyFolder = userDataFolder;
    StoreActiveMachineSettings();

    // Writes the file in its folder, and when that fails once more in the user data folder, to
    // which the folder option then moves.
    const auto write = [&](SettingsFileKind kind, std::string& folder, std::string* option,
                           std::string_view fileName, const std::function<bool(FILE*)>& writer) {
        if (const SettingsFileProblem* unreadable = load.Unreadable(kind)) {
            problems.push_back({kind, unreadable->path, unreadable->reason, true});
            return;
        }
        GFileWrite outcome = CNCWriteSettingsFile(folder, fileName, writer);
        if (!outcome && option != nullptr) {
            folder = userDataFolder;
            *option = userDataFolder;
            outcome = CNCWriteSettingsFile(folder, fileName, writer);
        }
        if (!outcome)
            problems.push_back({kind, CNCSettingsPath(folder, fileName), outcome.problem});
    };

    write(SettingsFileKind::Technology, technologyFolder, &gProgramOptions.path_techno,
          kCNCTechnologyFileName, WriterOf(SettingsFileKind::Technology));
    write(SettingsFileKind::Configuration, configurationFolder, &gProgramOptions.path_config,
          kConfigurationFileName, WriterOf(SettingsFileKind::Configuration));
    // An empty list leaves an older file as it is; a damaged one is still named.
    if (gCNCMachineList.Count() > 0 || load.Unreadable(SettingsFileKind::MachineList) != nullptr)
        write(SettingsFileKind::MachineList, configurationFolder, &gProgramOptions.path_config,
              kCNCMachineListFileName, WriterOf(SettingsFileKind::MachineList));
    // Last, so that a folder option moved above is saved with it.
    std::string optionsFolder = userDataFolder;
    write(SettingsFileKind::Options, optionsFolder, nullptr, kOptionsFileName,
          WriterOf(SettingsFileKind::Options));
    return problems;
}

GFileWrite SaveSettingsFileAs(SettingsFileKind kind, const std::string& path) {
    return GWriteFileMakingFolder(path, WriterOf(kind));
}

SettingsFileForm SettingsFileFormOf(SettingsFileKind kind) {
    switch (kind) {
    case SettingsFileKind::Technology:
        return {kCNCTechnologyFileName, AppStringId::FilterTechnology, "ctcl"};
    case SettingsFileKind::Configuration:
        return {kConfigurationFileName, AppStringId::FilterConfig, "ccnf"};
    case SettingsFileKind::MachineList:
        return {kCNCMachineListFileName, AppStringId::FilterMachines, "cmac"};
    case SettingsFileKind::Options:
        return {kOptionsFileName, AppStringId::FilterOptions, "copt"};
    }
    return {kOptionsFileName, AppStringId::FilterOptions, "copt"};
}

AppStringId SettingsFileKindText(SettingsFileKind kind) {
    switch (kind) {
    case SettingsFileKind::Technology:
        return AppStringId::KindTechnology;
    case SettingsFileKind::Configuration:
        return AppStringId::KindConfiguration;
    case SettingsFileKind::MachineList:
        return AppStringId::KindMachineList;
    case SettingsFileKind::Options:
        return AppStringId::KindOptions;
    }
    return AppStringId::KindOptions;
}

std::string SettingsFileKindName(SettingsFileKind kind, int32_t language) {
    // The kind text is a tab, a blank, the name in brackets and a line break.
    const std::string_view text = AppText(SettingsFileKindText(kind), language);
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::string(text);
    return std::string(text.substr(open + 1, close - open - 1));
}

namespace {

// Each file of the list with `kept` as asked: its path, kind text and, indented, the reason.
std::string FileLines(const std::vector<SettingsFileProblem>& problems, bool kept, int32_t language) {
    std::string text;
    for (const SettingsFileProblem& problem : problems) {
        if (problem.kept != kept)
            continue;
        text += problem.path;
        text += AppText(SettingsFileKindText(problem.kind), language);
        if (!problem.reason.empty())
            text += "\t" + problem.reason + "\n";
    }
    return text;
}

} // namespace

std::string SettingsFilesNotWrittenText(const std::vector<SettingsFileProblem>& problems, int32_t language) {
    std::string text;
    if (const std::string written = FileLines(problems, false, language); !written.empty())
        text = std::string(AppText(AppStringId::FilesNotWritten, language)) + written;
    if (const std::string kept = FileLines(problems, true, language); !kept.empty())
        text += std::string(AppText(AppStringId::FilesKeptUnread, language)) + kept;
    return text;
}

std::string SettingsUnreadableText(const SettingsLoad& load, int32_t language) {
    if (load.unreadable.empty())
        return {};
    std::string text(AppText(AppStringId::SettingsUnreadable, language));
    for (const SettingsFileProblem& problem : load.unreadable) {
        text += problem.path;
        text += AppText(SettingsFileKindText(problem.kind), language);
        text += "\t" + problem.reason + "\n";
        if (problem.kind == SettingsFileKind::Technology && !load.starterTechnology.empty()) {
            const std::string format(AppText(AppStringId::StarterTechnologyInUse, language));
            text += "\t" + FormatText(format.c_str(), load.starterTechnology.c_str()) + "\n";
        }
    }
    return text;
}
