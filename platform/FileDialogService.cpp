// The file dialogs and the folder picker over QFileDialog.
#include "platform/FileDialogService.h"

#include <vector>

#include <QFileDialog>

#include "platform/DialogRunner.h"

// Asks the user for a file or a folder and returns its path, or nothing when the dialog is not
// accepted or has no selection. Open and Save differ only in the flag they give to Run, and Folder
// sets up a dialog of its own; both run it through runner_, whose result code decides. The
// function here turns a filter of descriptions and patterns separated by '|' into the ";;" list
// that Run gives to Qt.
std::string QtFileFilter(const std::string& filter) {
    // Split at '|'; every even field is a description, which in these filters already names its
    // patterns in parentheses as Qt wants them.
    std::vector<std::string> fields;
    std::string field;
    for (const char c : filter) {
        if (c == '|') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no '|' after it and is still waiting here; a filter that ends in '|'
    // leaves nothing over.
    if (!field.empty())
        fields.push_back(field);
    std::string result;
    // "Text (*.txt)|*.txt|All (*)|*" has four fields; 0 and 2 are taken, giving "Text (*.txt);;All
    // (*)".
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        if (fields[i].empty())
            continue;
        if (!result.empty())
            result += ";;";
        result += fields[i];
    }
    return result;
}

std::optional<std::string> QtFileDialogService::Open(const FileDialogRequest& request) {
    return Run(request, false);
}

std::optional<std::string> QtFileDialogService::Save(const FileDialogRequest& request) {
    return Run(request, true);
}

std::optional<std::string> QtFileDialogService::Run(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(nullptr, QString::fromStdString(request.caption));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(QtFileFilter(request.filter)));
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.folder.empty())
        dialog.setDirectory(QString::fromStdString(request.folder));
    // Comes after the folder, so an absolute proposed path brings its own directory and wins over
    // request.folder.
    if (!request.proposedPath.empty())
        dialog.selectFile(QString::fromStdString(request.proposedPath));
    if (runner_.Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtFileDialogService::Folder(const FileDialogRequest& request) {
    QFileDialog dialog(nullptr, QString::fromStdString(request.caption));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // For a folder the proposed path is where the dialog starts; the request's folder, filter and
    // suffix are not used.
    if (!request.proposedPath.empty())
        dialog.setDirectory(QString::fromStdString(request.proposedPath));
    if (runner_.Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
