// The machine list's operations, its configuration files and the switch of the machine in use.
#include "dialogs/cnc/MachineList.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/AppTexts.h"
#include "app/SettingsFiles.h"
#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCSettingsFile.h"
#include "cncconfig/CNCTechnologyContext.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "model/GFileWrite.h"
#include "model/GSettingsRead.h"
#include "model/GTextFormat.h"
#include "model/TextEncoding.h"

namespace {

constexpr std::string_view kTechnologyExtension = ".ctcl";
// Differs from the regular file name, so a backup in the user data folder does not overwrite a
// technology file kept there.
constexpr std::string_view kTechnologyBackupName = "Quillmar_bak.ctcl";
// The start of a machine name that a message shows.
constexpr size_t kShownNameBytes = 40;

// The length is compared first, because the subtraction would wrap around for a shorter text and
// substr would throw. Case counts: a path ending in ".CTCL" does not match.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Text `id` with its "%s" places filled in order.
std::string Filled(AppStringRef id, int32_t language, const std::string& first, const std::string& second) {
    return FormatText(std::string(AppText(id, language)).c_str(), first.c_str(), second.c_str());
}

std::string FilesNotOpenedText(const std::string& path, int32_t language) {
    return std::string(AppText(CncDialogStringId::FilesNotOpened, language)) + path +
           std::string(AppText(AppStringId::KindTechnology, language));
}

} // namespace

// ---- Paths ---------------------------------------------------------------------------------

std::string SlashPath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return slashed;
}

std::string TechnologyFileOf(std::string_view technologyPath, std::string_view userDataFolder) {
    const std::string path = SlashPath(technologyPath);
    // The three cases are tried in this order: "D:\cnc\a.ctcl" comes back as "D:/cnc/a.ctcl",
    // while "D:\cnc" is taken as a folder and gets the standard file name. The disk is not asked,
    // so a folder whose name ends in ".ctcl" counts as a file.
    if (path.empty())
        return CNCSettingsPath(SlashPath(userDataFolder), kCNCTechnologyFileName);
    if (EndsWith(path, kTechnologyExtension))
        return path;
    return CNCSettingsPath(path, kCNCTechnologyFileName);
}

std::string TechnologyBackupFile(std::string_view userDataFolder) {
    return CNCSettingsPath(SlashPath(userDataFolder), kTechnologyBackupName);
}

// ---- List operations -------------------------------------------------------------------------

void MachineListAppend(CNCMachineList& list) {
    // A selection beyond the end is treated like none, so a stale index cannot be used as the
    // insert position.
    if (list.current >= 0 && list.current < list.Count())
        list.Add();
    else
        list.InsertBefore(); // with none selected: at the end
}

CNCMachine NewDefaultMachine(const CNCConfig& config, const CNCToolChanger& changer,
                             std::string_view technologyFolder) {
    CNCMachine machine(CNCMachineUnbound{});
    machine.active = true;
    machine.config = config;
    // Must follow the copy of the configuration, which would otherwise bring along the name of the
    // machine it came from.
    machine.config.machine = machine.name;
    machine.changer = changer;
    // With no folder the path stays empty, which TechnologyFileOf later resolves to the user data
    // folder.
    if (!technologyFolder.empty())
        machine.path_techno = CNCSettingsPath(SlashPath(technologyFolder), kCNCTechnologyFileName);
    return machine;
}

bool MachineListEnsureOne(CNCMachineList& list, const CNCConfig& config, const CNCToolChanger& changer,
                          std::string_view technologyFolder) {
    if (list.Count() > 0)
        return false;
    // The template is filled before Add, which takes the new machine from it, and it keeps this
    // value afterwards.
    list.edit = NewDefaultMachine(config, changer, technologyFolder);
    list.current = -1;
    list.Add();
    return true;
}

int32_t MachineListAddActive(CNCMachineList& list, const CNCMachine& machine) {
    // The template is borrowed to carry the machine into the list and put back afterwards, so what
    // the user was editing there survives.
    const CNCMachine kept = list.edit;
    list.edit = machine;
    list.edit.active = true;
    MachineListAppend(list);
    list.edit = kept;
    return list.current;
}

// ---- Configuration files -----------------------------------------------------------------------

std::string ConfigTextProblem(const CNCConfig& config) {
    return CNCConfigTextProblem(config, kMaxCodeLineLength);
}

std::string MachineTextProblem(const CNCMachine& machine) {
    // The name is checked before the configuration, and just the first problem found is returned.
    if (std::string problem = CNCStoredNameProblem("machine name", machine.name); !problem.empty())
        return problem;
    return ConfigTextProblem(machine.config);
}

MachineConfigRead ReadMachineConfigFile(const std::string& path) {
    // The reader fills this local record, so a file that fails halfway leaves nothing behind: the
    // failing paths return no record and drop the notes.
    CNCConfig read;
    const GSettingsRead outcome =
        GReadSettingsFile(path, [&read](FILE* stream) { return CNCConfigFileRead(read, stream); });
    if (!outcome.IsComplete())
        return {std::nullopt, outcome.Message(), {}};
    if (const std::string problem = ConfigTextProblem(read); !problem.empty())
        return {std::nullopt, path + ": " + problem, {}};
    return {std::move(read), {}, outcome.NoteMessages()};
}

std::string WriteMachineConfigFile(const CNCConfig& config, const std::string& path) {
    // Checked before saving, so a refused configuration leaves an existing file as it was.
    if (const std::string problem = ConfigTextProblem(config); !problem.empty())
        return path + ": " + problem;
    const GFileWrite written = config.Save(path);
    return written.IsComplete() ? std::string() : written.Message();
}

std::string SettingsNotesText(const std::vector<std::string>& notes, int32_t language) {
    if (notes.empty())
        return {};
    std::string text(AppText(CncDialogStringId::SettingsReadNotes, language));
    // The line break goes before each note but the first: two notes a and b give the heading, then
    // a, a line break and b, with nothing trailing.
    for (size_t i = 0; i < notes.size(); ++i)
        text += (i == 0 ? "" : "\n") + notes[i];
    return text;
}

// ---- Switching ---------------------------------------------------------------------------------

MachineSwitchOutcome SwitchMachine(const CNCMachineList& edited, const std::string& userDataFolder,
                                   int32_t language) {
    // Starts as not switched, so each early return below reports that the machine in use has
    // stayed.
    MachineSwitchOutcome outcome;
    // Every machine is checked, not just the active one, because the whole list is put in use at
    // the end. The first problem stops the switch before any file is written.
    for (const CNCMachine& machine : edited.items) {
        if (const std::string problem = MachineTextProblem(machine); !problem.empty()) {
            outcome.messageId = static_cast<int32_t>(CncDialogStringId::MachineTextNotStorable);
            outcome.message = Filled(CncDialogStringId::MachineTextNotStorable, language,
                                     StorableText(machine.name, kShownNameBytes), problem);
            return outcome;
        }
    }
    // The data in use belongs to the machine in use: it goes to that machine's file, never to the
    // file of the machine that comes next.
    const std::string savePath = TechnologyFileOf(gCNCMachine.path_techno, userDataFolder);
    // A first start's user data folder does not exist yet: the writes make it.
    if (const GFileWrite saved = GWriteFileMakingFolder(savePath, CNCTechnologyWrite); !saved) {
        const std::string backup = TechnologyBackupFile(userDataFolder);
        // Without a user data folder there is no place for a backup, so the failed save ends the
        // switch here; going on would replace data that was stored nowhere.
        if (userDataFolder.empty() || !GWriteFileMakingFolder(backup, CNCTechnologyWrite)) {
            outcome.messageId = static_cast<int32_t>(AppStringId::FilesNotWritten);
            outcome.message = SettingsFilesNotWrittenText(
                {{SettingsFileKind::Technology, savePath, saved.problem}}, language);
            return outcome;
        }
        // A successful backup does not stop the switch: the message is kept and the next machine
        // is still loaded, so an outcome can be switched and carry a message.
        outcome.messageId = static_cast<int32_t>(CncDialogStringId::TechnologyBackupUsed);
        outcome.message = Filled(CncDialogStringId::TechnologyBackupUsed, language, savePath, backup);
    }

    CNCMachineList list;
    // The edited list is const, so the single active machine is settled on a copy. EnsureOneActive
    // has to run before FindActive, which relies on there being one.
    list.Assign(edited);
    list.EnsureOneActive();
    const CNCMachine next = list.FindActive();
    const std::string loadPath = TechnologyFileOf(next.path_techno, userDataFolder);
    // Reading into a separate table keeps the live tools untouched until the whole file has been
    // taken.
    CNCToolTable technology;
    const GSettingsRead read = GReadSettingsFile(
        loadPath, [&technology](FILE* stream) { return CNCTechnologyReadInto(technology, stream); });
    if (!read.IsComplete()) {
        // After a backup the id of that message stays, and the text about the unreadable file is
        // added behind it, so the user learns of both.
        if (outcome.messageId == 0)
            outcome.messageId = static_cast<int32_t>(CncDialogStringId::FilesNotOpened);
        outcome.message += FilesNotOpenedText(loadPath, language);
        return outcome;
    }

    // The one step that changes the data in use. It comes after the save, which needs the old
    // machine's path and data, and after the read, which may still fail.
    CNCCommitMachines(list, std::move(technology));
    outcome.switched = true;
    return outcome;
}
