// The vendor's initial setup: backups, the reads into fresh records, the copy of the tool set and
// the new machine.
#include "dialogs/cnc/VendorSetup.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCTechnologyContext.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/MachineList.h"
#include "model/GFileWrite.h"
#include "model/GSettingsRead.h"

namespace {

// The bytes of a file; false when it cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void Note(std::vector<std::string>& list, const GFileWrite& written) {
    if (!written)
        list.push_back(written.Message());
}

} // namespace

std::string VendorPresetFileName(int32_t key) {
    for (const VendorMachineModel& model : kVendorMachineModels) {
        if (model.itemData == key)
            return "Darrowmax_" + std::string(model.sizeCode) + "_" + std::string(kVendorControlName) +
                   ".ccnf";
    }
    return {};
}

std::string VendorToolSetFileName(int32_t toolSetData) {
    if (toolSetData == kVendorEmptyToolSet)
        return "Empty.ctcl";
    if (toolSetData == kVendorCarbideToolSet)
        return "Darrowmax_VHM.ctcl";
    return {};
}

VendorSetupOutcome RunVendorSetup(const VendorSetupRequest& request, const VendorSetupFolders& folders) {
    VendorSetupOutcome outcome;
    const std::string vendorFolder = folders.install + "/" + std::string(kVendorFolderName);
    const std::string userFolder =
        folders.userData.empty() ? std::string() : folders.userData + "/" + std::string(kVendorFolderName);
    if (!userFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(userFolder), error);
    }
    // Without a user data folder nothing is written anywhere, least of all into the install folder.
    const auto userPath = [&userFolder](std::string_view name) {
        return userFolder.empty() ? std::string(name) : userFolder + "/" + std::string(name);
    };

    Note(outcome.unwritten, gCNCConfig.Save(userPath(kVendorConfigBackup)));
    const std::string presetName = VendorPresetFileName(request.machineData + request.controlData);
    const std::string presetPath = presetName.empty() ? std::string() : vendorFolder + "/" + presetName;
    // The preset is read and checked as the machines dialog reads a configuration file, so that
    // the setup makes active only what that dialog would take.
    MachineConfigRead preset;
    if (!presetPath.empty())
        preset = ReadMachineConfigFile(presetPath);
    const bool configRead = preset.config.has_value();
    if (!configRead)
        outcome.unread.push_back(presetPath);
    outcome.notes = preset.notes;

    bool technologyRead = true;
    CNCToolTable toolSet;
    std::string toolSetCopy;
    if (request.loadToolSet) {
        Note(outcome.unwritten, GWriteFileAtomically(userPath(kVendorTechnologyBackup),
                                                     [](FILE* file) { return CNCTechnologyWrite(file); }));
        const std::string toolSetName = VendorToolSetFileName(request.toolSetData);
        const std::string toolSetPath =
            toolSetName.empty() ? std::string() : vendorFolder + "/" + toolSetName;
        std::string bytes;
        technologyRead = !toolSetPath.empty() && ReadWholeFile(toolSetPath, bytes);
        if (technologyRead) {
            const GSettingsRead read = GReadSettingsFile(
                toolSetPath, [&toolSet](FILE* stream) { return CNCTechnologyReadInto(toolSet, stream); });
            technologyRead = read.IsComplete();
            for (std::string& note : read.NoteMessages())
                outcome.notes.push_back(std::move(note));
        }
        if (!technologyRead) {
            outcome.unread.push_back(toolSetPath);
        } else if (userFolder.empty()) {
            outcome.unwritten.push_back(toolSetName);
            technologyRead = false;
        } else {
            // The machine refers to a file of the user's own, never to the vendor's.
            toolSetCopy = userPath(toolSetName);
            const GFileWrite copied = GWriteFileAtomically(toolSetCopy, [&bytes](FILE* file) {
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            });
            Note(outcome.unwritten, copied);
            technologyRead = copied.IsComplete();
        }
    }
    if (!configRead || !technologyRead)
        return outcome;

    // The new machine, with the vendor's configuration and the tool set's changer, joins a copy of
    // the list as its active machine; the copy then becomes the program's in one step.
    CNCToolTable tools = request.loadToolSet ? std::move(toolSet) : gToolTable;
    CNCMachine machine(tools.changer, toolSetCopy);
    machine.config.Assign(*preset.config);
    CNCMachineList list;
    list.Assign(gCNCMachineList);
    list.AddCopy(machine);
    CNCCommitMachines(list, std::move(tools));
    outcome.machineAdded = true;
    return outcome;
}
