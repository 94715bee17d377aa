// The tool export dialog (template 673): the tools of the library as a tree with check boxes, the
// chosen ones listed below it, "Select All", and "Export..." which writes the chosen tools to a
// file whose extension picks the writer (ToolExportFile.h). The ticks are a copy: the caller
// takes them over only after an export that succeeded, so Cancel leaves them as they were.
#pragma once

#include <string>

#include "cncconfig/CNCToolTable.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class FileDialogService;
class MessageService;
class QTreeWidgetItem;

enum ExportToolsControl : int {
    kExportToolsTree = 2244,
    kExportToolsSummary = 1865,
    kExportToolsSelectAll = 2246,
    kExportToolsExport = 2247,
};

class CDialogExportTools : public ControlDialog {
public:
    // `rememberedPath` is the file proposed to the save dialog; a chosen file replaces it.
    CDialogExportTools(const CNCToolTable& table, MessageService& messages, FileDialogService& files,
                       std::string& rememberedPath, QWidget* parent = nullptr);

    // The tools with the ticks as the dialog holds them.
    const CNCToolTable& Choice() const { return table_; }

    // Every tool ticked or none, as "Select All" is.
    void SelectAll();
    // Asks for the file and writes it. Cancelling the file dialog cancels the export dialog; a
    // write that failed, or a file of no known kind, is reported and the dialog stays.
    void Export();
    // The default button (and Enter) is "Export...".
    void accept() override { Export(); }

private:
    void FillTree();
    void FillSummary();
    void OnItemChanged(QTreeWidgetItem* item);

    CNCToolTable table_;
    MessageService& messages_;
    FileDialogService& files_;
    std::string& rememberedPath_;
};

// Runs the export over the table; after an export the table's ticks are the dialog's. The first
// proposed file of the program run lies in `userDataFolder`.
void RunToolExport(DialogRunner& runner, MessageService& messages, FileDialogService& files,
                   const std::string& userDataFolder, CNCToolTable& table, QWidget* parent = nullptr);
