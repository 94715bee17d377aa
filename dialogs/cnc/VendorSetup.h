// The vendor's initial setup as plain steps: the machine models of its line and their preset
// files, the tool sets, and the setup itself. The vendor's data is read from its folder below the
// install folder, which the setup never writes; backups and the copy of the tool set go to the
// same-named folder below the user data folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One machine model of the vendor's line: shown as "Darrowmax " + size code; its list data is
// the size code times 100.
struct VendorMachineModel {
    std::string_view sizeCode;
    int32_t itemData;
};
inline constexpr std::array<VendorMachineModel, 4> kVendorMachineModels = {{
    {"60", 6000},
    {"80", 8000},
    {"100", 10000},
    {"120", 12000},
}};
// The one control program the presets exist for; its list data is 0.
inline constexpr std::string_view kVendorControlName = "Beamicon2B";
// The tool sets' list data.
inline constexpr int32_t kVendorEmptyToolSet = 1;
inline constexpr int32_t kVendorCarbideToolSet = 2;

inline constexpr std::string_view kVendorFolderName = "Velmora";
inline constexpr std::string_view kVendorConfigBackup = "Backup.ccnf";
inline constexpr std::string_view kVendorTechnologyBackup = "Backup.ctcl";

// "Darrowmax_<size code>_Beamicon2B.ccnf" for the key of a model and the control (the sum of
// their list data); empty for a key that names no preset.
std::string VendorPresetFileName(int32_t key);
// "Empty.ctcl" and "Darrowmax_VHM.ctcl" for the two tool sets; empty for any other data.
std::string VendorToolSetFileName(int32_t toolSetData);

struct VendorSetupRequest {
    int32_t machineData = 0;
    int32_t controlData = 0;
    bool loadToolSet = false;
    int32_t toolSetData = -1; // -1: none chosen
};

// Folders with '/'; either may be empty when unknown.
struct VendorSetupFolders {
    std::string install;
    std::string userData;
};

struct VendorSetupOutcome {
    // The preset and tool-set files that could not be read (a path may be empty when nothing
    // was chosen for it), in that order.
    std::vector<std::string> unread;
    // What could not be written (backups, the copy of the tool set), each with its reason.
    std::vector<std::string> unwritten;
    // The notes of the reads ("file:line: text"): what the readers took otherwise than written.
    std::vector<std::string> notes;
    bool machineAdded = false;
};

// The setup: backs up the active configuration (and, with a tool set, the technology data) into
// the user data folder's vendor folder; reads the preset into a fresh configuration and the tool
// set into a fresh table; copies the tool set into the user data folder's vendor folder. Only
// when every read (and the copy) succeeded does the configuration (and the technology data)
// become the active one and an active machine, referring to the copy, join gCNCMachineList
// after its current machine as the only active one. Otherwise nothing but the backups changes.
VendorSetupOutcome RunVendorSetup(const VendorSetupRequest& request, const VendorSetupFolders& folders);
