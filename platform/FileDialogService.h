// The open and save file dialogs and the folder picker, behind one service so that tests can
// choose the file or folder instead of a user. The Qt implementation uses Qt's own (non-native)
// dialog, which a test driving the program's window can reach like any other window.
#pragma once

#include <optional>
#include <string>

class DialogRunner;

struct FileDialogRequest {
    std::string caption;
    // Filter pairs as "description|pattern|description|pattern|", optionally ended by a second
    // '|' ("Quillmar files (*.riro)|*.riro||").
    std::string filter;
    std::string defaultSuffix; // without the dot; empty for none
    std::string proposedPath;  // the file name (or path) the dialog starts with; may be empty;
                               // for the folder picker the folder it opens on
    std::string folder{};      // the folder the file dialogs open on unless the proposed path
                               // names one; empty: the working folder
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The path chosen (UTF-8), nothing when the user cancelled. The open dialog lets only an
    // existing file be chosen; the save dialog asks before a file is overwritten.
    virtual std::optional<std::string> Open(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> Save(const FileDialogRequest& request) = 0;
    // The folder chosen (UTF-8), nothing when the user cancelled. The picker shows folders only
    // and opens on the request's proposed path; filter and default suffix play no part.
    virtual std::optional<std::string> Folder(const FileDialogRequest& request) = 0;
};

// The filter as Qt writes it: the descriptions, one a line ("Quillmar files (*.riro)").
std::string QtFileFilter(const std::string& filter);

// A QFileDialog with DontUseNativeDialog, run through the dialog runner (in directory mode for
// the folder picker).
class QtFileDialogService : public FileDialogService {
public:
    explicit QtFileDialogService(DialogRunner& runner) : runner_(runner) {}

    std::optional<std::string> Open(const FileDialogRequest& request) override;
    std::optional<std::string> Save(const FileDialogRequest& request) override;
    std::optional<std::string> Folder(const FileDialogRequest& request) override;

private:
    std::optional<std::string> Run(const FileDialogRequest& request, bool save);

    DialogRunner& runner_;
};
