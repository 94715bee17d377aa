// The settings-file commands of the main frame, given the path the file dialog chose: the
// options file, the machine list or configuration file (by its exact extension), and the
// technology file (open, save, import). Each returns the problem in the reader's or writer's
// words, empty when the file was read or written whole; a read that fails leaves the settings
// as they were, a write that fails leaves the old file. A whole read also gives the values it
// took otherwise than the file wrote them (held within their range), each with file and line.
#pragma once

#include <string>
#include <vector>

struct SettingsFileOutcome {
    std::string problem;            // empty when read or written whole
    std::vector<std::string> notes; // "file:line: text" of each value held on a whole read
};

SettingsFileOutcome OpenOptionsFile(const std::string& path);
SettingsFileOutcome SaveOptionsFile(const std::string& path);
// "cmac": the machine list (the configuration in use is not changed); "ccnf": the configuration
// in use, which the machine in use and its entry of the machine list receive too
// (CNCCommitActiveConfiguration); any other extension (compared exactly, so "CMAC" too): nothing
// is read.
SettingsFileOutcome OpenConfigFile(const std::string& path);
// The machine list when it holds machines, else the configuration in use.
SettingsFileOutcome SaveConfigFile(const std::string& path);
SettingsFileOutcome OpenTechnologyFile(const std::string& path);
SettingsFileOutcome SaveTechnologyFile(const std::string& path);
// ".ctcl": the tools and materials whose names are new are added; ".csv": the tool list text is
// imported; other extensions: nothing.
SettingsFileOutcome ImportTechnologyFile(const std::string& path);
// The tools ticked in the tool export, as the outside control's tool list ("[ToolList]").
SettingsFileOutcome ExportToolListFile(const std::string& path);

// Whether the save of the configuration writes the machine list (and so asks for "*.cmac").
bool ConfigSaveWritesMachineList();
