// Where the G-code view writes a program: the name a save takes, the extensions that may be
// opened, and the hand-over to the machine's control program.
#pragma once

#include <string>

// The chosen name with "." and the extension appended when its file name has no extension.
std::string ProgramSavePath(const std::string& chosen, const std::string& extension);
// The save dialog's filter in the interface's language: the program files of the extension, then
// all files ("G-code files (*.e)|*.e|All files (*.*)|*.*||").
std::string ProgramSaveFilter(const std::string& extension);
// The key of the user's settings under which the folder of the last program saved is kept; the
// save dialog opens as every file dialog of a drawing's files does (FileDialogPlace).
inline constexpr const char* kProgramFolderKey = "ProgramFolder";

// True for the extensions of G-code files (nc, ngc, tap, cnc, gcode and the like, any case):
// only such a file is ever handed to the program registered for its extension.
bool IsProgramExtension(const std::string& extension);

// The settings of the hand-over: the control program's folder and the name of its hand-over
// file (read-only system settings of this program, both needed), the exchange file of the
// options (`path_gcode`) and the AutoSave folder (ends with '/').
struct HandOverSetup {
    std::string controlFolder;
    std::string handOverName;
    std::string exchangeFile;
    std::string autoSaveFolder;
};
// The keys of the control program's folder and hand-over file in the system settings.
inline constexpr const char* kControlFolderKey = "ControlProgramFolder";
inline constexpr const char* kHandOverFileKey = "ControlProgramHandOverFile";

// What a hand-over does with the program.
struct HandOverPlan {
    enum class Kind { WriteOnly, WriteAndOpen, Refused } kind = Kind::Refused;
    std::string path; // the file written (and opened)
};
// The control program's hand-over file when both settings are set; else the exchange file; else
// "tmp." + extension in the AutoSave folder, opened afterwards, which is refused for an extension
// that is not a G-code extension.
HandOverPlan PlanHandOver(const HandOverSetup& setup, const std::string& extension);

// Writes the text into the file through a temporary file that replaces it only when complete;
// an empty answer on success, else the reason.
std::string WriteProgramFile(const std::string& path, const std::string& text);
