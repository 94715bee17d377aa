// The tool export dialog: the tree of tools, the summary, "Select All" and the export.
#include "dialogs/cnc/CDialogExportTools.h"

#include <ctime>

#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/ToolExportFile.h"
#include "dialogs/cnc/ToolStorageRules.h"
#include "model/GTextFormat.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

using namespace ConfigTable;

// Template 673.
constexpr ControlSpec kControls[] = {
    {-1, kLabel, {7, 150, 200, 8}, S::ExportToolsSummary},
    {kExportToolsSelectAll, kCheck, {7, 230, 100, 10}, S::ExportToolsSelectAll},
    {kExportToolsExport, ControlKind::OkButton, {150, 228, 60, 14}, S::ExportToolsButton},
    {kDialogCancel, ControlKind::CancelButton, {214, 228, 60, 14}, AppStringId::DialogCancel},
};

// The tree items and the summary lines both take their text from here, so a tool reads the same in
// the two places.
std::string ItemText(const CNCTool& tool) {
    return ToolParameterCaption(tool.number, tool.typ, tool.name);
}

} // namespace

// table_ is a copy, so ticks reach the caller's table only through RunToolExport. rememberedPath_
// is a reference: the string must outlive the dialog, and Export writes the chosen path straight
// into it.
CDialogExportTools::CDialogExportTools(const CNCToolTable& table, MessageService& messages,
                                       FileDialogService& files, std::string& rememberedPath, QWidget* parent)
    : ControlDialog(parent), table_(table), messages_(messages), files_(files),
      rememberedPath_(rememberedPath) {
    ::BuildControls(*this, kControls);
    auto* tree = AddControl(kExportToolsTree, new QTreeWidget, {7, 7, 267, 138});
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    auto* summary = AddControl(kExportToolsSummary, new QPlainTextEdit, {7, 160, 267, 62});
    summary->setReadOnly(true);
    SetDialogFrame(*this, S::ExportToolsTitle, 281, 248);

    FillTree();
    FillSummary();
    // Connected after the first fill. From here on a tick goes through OnItemChanged into table_,
    // and the summary is built again from table_, not from the tree.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    Notifications().On(kExportToolsSelectAll, ControlNotice::Click, [this] { SelectAll(); });
}

void CDialogExportTools::FillTree() {
    auto* tree = Control<QTreeWidget>(kExportToolsTree);
    // SelectAll refills the tree while itemChanged is connected; unblocked, setCheckState would
    // call OnItemChanged and rebuild the summary item by item.
    const QSignalBlocker quiet(tree);
    tree->clear();
    for (size_t i = 0; i < table_.tools.size(); ++i) {
        auto* item = new QTreeWidgetItem(tree, {QStringFromUtf8(ItemText(table_.tools[i]))});
        // The position in table_.tools travels with the item and is how OnItemChanged finds the
        // tool, so the tools must keep their order while the tree shows them.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, table_.tools[i].exportMark ? Qt::Checked : Qt::Unchecked);
    }
}

void CDialogExportTools::FillSummary() {
    QString text;
    for (const CNCTool& tool : table_.tools) {
        if (tool.exportMark)
            text += QStringFromUtf8(ItemText(tool)) + QLatin1Char('\n');
    }
    Require<QPlainTextEdit>(kExportToolsSummary).setPlainText(text);
}

void CDialogExportTools::OnItemChanged(QTreeWidgetItem* item) {
    const int position = item->data(0, Qt::UserRole).toInt();
    if (position < 0 || position >= table_.Count())
        return;
    table_.tools[static_cast<size_t>(position)].exportMark = item->checkState(0) == Qt::Checked;
    FillSummary();
}

void CDialogExportTools::SelectAll() {
    const bool all = IsChecked(*this, kExportToolsSelectAll);
    // The marks are set first because FillTree takes the check states from them.
    for (CNCTool& tool : table_.tools)
        tool.exportMark = all;
    FillTree();
    FillSummary();
}

void CDialogExportTools::Export() {
    FileDialogRequest request;
    request.filter = std::string(AppText(S::ExportToolsFilter));
    request.defaultSuffix = "csv";
    request.proposedPath = rememberedPath_;
    const std::optional<std::string> chosen = files_.Save(request);
    if (!chosen) {
        reject();
        return;
    }
    // Remembered before the checks below, so a path that is then refused or fails to be written is
    // still the one proposed at the next try.
    rememberedPath_ = *chosen;
    if (ToolExportKindOfPath(*chosen) == ToolExportKind::Unknown) {
        messages_.Show(static_cast<int32_t>(S::ExportToolsUnknownKind),
                       FormatText(std::string(AppText(S::ExportToolsUnknownKind)).c_str(), chosen->c_str()),
                       MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const GFileWrite written = WriteToolExport(table_, *chosen, std::time(nullptr));
    if (!written) {
        messages_.Show(static_cast<int32_t>(S::ExportToolsFailed),
                       std::string(AppText(S::ExportToolsFailed)) + written.Message(), MessageButtons::Ok,
                       MessageIcon::Warning);
        return;
    }
    // The base class has to be named: this class's own accept() is Export, which would ask for a
    // file again.
    ControlDialog::accept();
}

void RunToolExport(DialogRunner& runner, MessageService& messages, FileDialogService& files,
                   const std::string& userDataFolder, CNCToolTable& table, QWidget* parent) {
    // Kept for the program run: the next export proposes the file of the last one.
    static std::string rememberedPath;
    // With the folder "/home/data" the first proposal is "/home/data/", a folder without a file
    // name. Once a file has been chosen the string is no longer empty and the folder is not used
    // again.
    if (rememberedPath.empty() && !userDataFolder.empty())
        rememberedPath = userDataFolder + "/";
    CDialogExportTools dialog(table, messages, files, rememberedPath, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return;
    const CNCToolTable& choice = dialog.Choice();
    // The marks are matched by position, which works because the dialog changes marks and neither
    // adds nor moves tools. Other fields of the copy are not taken over.
    for (size_t i = 0; i < table.tools.size() && i < choice.tools.size(); ++i)
        table.tools[i].exportMark = choice.tools[i].exportMark;
}
