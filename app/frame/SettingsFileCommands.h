// The settings-file commands of the main frame, given the path the file dialog chose: the
// options file, the machine list or configuration file (by its exact extension), and the
// technology file (open, save, import). Each returns the problem in the reader's or writer's
// words, empty when the file was read or written whole; a read that fails leaves the settings
// as they were, a write that fails leaves the old file.
#pragma once

#include <string>

class CNCConfig;

std::string OpenOptionsFile(const std::string& path);
std::string SaveOptionsFile(const std::string& path);
// "cmac": the machine list (the configuration in use is not changed); "ccnf": the configuration
// in use, which the active machine receives too; any other extension (compared exactly, so
// "CMAC" too): nothing is read.
std::string OpenConfigFile(const std::string& path);
// The machine list when it holds machines, else the configuration in use.
std::string SaveConfigFile(const std::string& path);
std::string OpenTechnologyFile(const std::string& path);
std::string SaveTechnologyFile(const std::string& path);
// ".ctcl": the tools and materials whose names are new are added; ".csv": the tool list text is
// imported; other extensions: nothing.
std::string ImportTechnologyFile(const std::string& path);

// The configuration in use becomes a copy of `edited`, and so does the first active machine's.
void ApplyEditedConfig(const CNCConfig& edited);
// Whether the save of the configuration writes the machine list (and so asks for "*.cmac").
bool ConfigSaveWritesMachineList();
