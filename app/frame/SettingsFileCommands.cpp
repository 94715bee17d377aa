// The settings-file commands.
#include "app/frame/SettingsFileCommands.h"

#include <cstdio>
#include <memory>

#include <QWidget>

#include "app/document/QuillmarDoc.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolExchange.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GFileWrite.h"
#include "model/GSettingsRead.h"
#include "model/ProgramOptions.h"

namespace {

// The path's extension after its last '.', exactly as written; empty without one.
std::string ExtensionOf(const std::string& path) {
    const std::string::size_type dot = PathExtensionStart(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// A failed read gives its message and no notes; a whole read gives its notes and an empty problem.
// Callers can thus tell the two apart by the problem alone.
SettingsFileOutcome ProblemOf(const GSettingsRead& read) {
    if (!read.IsComplete())
        return {read.Message(), {}};
    return {{}, read.NoteMessages()};
}

SettingsFileOutcome ProblemOf(const GFileWrite& written) {
    return {written.IsComplete() ? std::string() : written.Message(), {}};
}

} // namespace

SettingsFileOutcome OpenOptionsFile(const std::string& path) {
    return ProblemOf(
        GReadSettingsFile(path, [](FILE* stream) { return ProgramOptionsRead(gProgramOptions, stream); }));
}

SettingsFileOutcome SaveOptionsFile(const std::string& path) {
    return ProblemOf(ProgramOptionsSave(gProgramOptions, path));
}

SettingsFileOutcome OpenConfigFile(const std::string& path) {
    const std::string extension = ExtensionOf(path);
    if (extension == "cmac")
        return ProblemOf(GReadSettingsFile(path, CNCMachineListRead));
    if (extension == "ccnf") {
        // The file is read into a copy of the configuration in use. A read that fails halfway
        // changes only the copy, and the commit below runs only when no problem was reported.
        CNCConfig read = gCNCConfig;
        SettingsFileOutcome outcome =
            ProblemOf(GReadSettingsFile(path, [&read](FILE* stream) { return CNCConfigFileRead(read, stream); }));
        if (outcome.problem.empty())
            CNCCommitActiveConfiguration(read);
        return outcome;
    }
    // The empty outcome looks the same to the caller as a whole read without notes.
    return {};
}

bool ConfigSaveWritesMachineList() {
    return gCNCMachineList.Count() > 0;
}

SettingsFileOutcome SaveConfigFile(const std::string& path) {
    // Asks the same question as the caller that picks the file pattern, so the content written
    // fits the extension asked for. The machine list must not change between the two calls.
    if (ConfigSaveWritesMachineList())
        return ProblemOf(GWriteFileAtomically(path, CNCMachineListWrite));
    return ProblemOf(gCNCConfig.Save(path));
}

SettingsFileOutcome OpenTechnologyFile(const std::string& path) {
    return ProblemOf(GReadSettingsFile(path, CNCTechnologyRead));
}

SettingsFileOutcome SaveTechnologyFile(const std::string& path) {
    // The writer fills an open stream and never sees the path; opening and replacing the file is
    // left to GWriteFileAtomically.
    return ProblemOf(GWriteFileAtomically(path, CNCTechnologyWrite));
}

SettingsFileOutcome ImportTechnologyFile(const std::string& path) {
    // The extension alone chooses the reader; the content is not looked at first. "tools.csv" goes
    // to the text import, "tools.CSV" to neither.
    const std::string extension = ExtensionOf(path);
    if (extension == "ctcl")
        return ProblemOf(GReadSettingsFile(path, CNCTechnologyMerge));
    if (extension == "csv")
        return ProblemOf(
            GReadSettingsFile(path, [](FILE* stream) { return CNCToolTableImportText(gToolTable, stream); }));
    return {};
}

SettingsFileOutcome ExportToolListFile(const std::string& path) {
    // The lambda binds the global tool table, since the file writer passes its callback nothing
    // but the stream.
    return ProblemOf(
        GWriteFileAtomically(path, [](FILE* stream) { return CNCToolTableExportIni(gToolTable, stream); }));
}

