// The command table of the document.
#include "app/frame/CommandRouter.h"

#include <array>
#include <optional>
#include <string>

#include <QGuiApplication>

#include "app/AppTexts.h"
#include "app/document/QuillmarDoc.h"
#include "app/document/SystemClipboard.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/EscapeFilter.h"
#include "app/palette/PaletteCommands.h"
#include "cncconfig/CNCToolTable.h"
#include "exchange/DxfWriter.h"
#include "exchange/Hpgl.h"
#include "exchange/PointList.h"
#include "exchange/SvgWriter.h"
#include "model/GObject.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernovaImageHost.h"
#include "platform/MessageService.h"
#include "tools/ToolCommands.h"

namespace {

// The wait cursor and the busy scope for the length of a long command.
class LongCommand {
public:
    LongCommand() : cursor_(QGuiApplication::instance() != nullptr) {
        if (cursor_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~LongCommand() {
        if (cursor_)
            QGuiApplication::restoreOverrideCursor();
    }
    LongCommand(const LongCommand&) = delete;
    LongCommand& operator=(const LongCommand&) = delete;

private:
    BusyScope busy_;
    bool cursor_;
};

// How a plain row runs: after EndCommand or not, in a busy scope or not, then its entry.
struct CommandRow {
    CommandId id;
    bool ends;
    bool isLong;
    void (*entry)(QuillmarDoc&);
};

constexpr std::array kRows = {
    CommandRow{CommandId::Pointer, true, false, [](QuillmarDoc& d) { d.StartSelectTool(1); }},
    CommandRow{CommandId::SelectPath, true, false, [](QuillmarDoc& d) { d.StartPathSelectTool(); }},
    CommandRow{CommandId::CheckPath, true, false, [](QuillmarDoc& d) { d.StartPathCheckTool(); }},
    CommandRow{CommandId::Move, true, false, [](QuillmarDoc& d) { d.StartMoveTool(); }},
    CommandRow{CommandId::Folder, true, false, [](QuillmarDoc& d) { d.MakeFolder(); }},
    CommandRow{CommandId::RigidGroup, true, false, [](QuillmarDoc& d) { d.MakeRigidGroup(); }},
    CommandRow{CommandId::Ungroup, true, false, [](QuillmarDoc& d) { d.UngroupCommand(); }},
    CommandRow{CommandId::NewPlane, true, false, [](QuillmarDoc& d) { d.StartPlaneCreateTool(); }},
    CommandRow{CommandId::MovePlane, true, false, [](QuillmarDoc& d) { d.StartPlaneTool(); }},
    CommandRow{CommandId::Mode3D, true, false, [](QuillmarDoc& d) { d.Enter3DMode(); }},
    CommandRow{CommandId::Regenerate, true, true, [](QuillmarDoc& d) { d.RegenerateCommand(); }},
    CommandRow{CommandId::ViewXY, false, false, [](QuillmarDoc& d) { d.ViewTop(); }},
    CommandRow{CommandId::ViewYZ, false, false, [](QuillmarDoc& d) { d.ViewSide(); }},
    CommandRow{CommandId::ViewZX, false, false, [](QuillmarDoc& d) { d.ViewFront(); }},
    CommandRow{CommandId::ViewAll, false, false, [](QuillmarDoc& d) { d.ZoomToModel(); }},
    CommandRow{CommandId::ViewNormal, false, false, [](QuillmarDoc& d) { d.ViewAlongPlaneNormal(); }},
    CommandRow{CommandId::ViewPivot, true, false, [](QuillmarDoc& d) { d.StartPivotTool(); }},
    CommandRow{CommandId::AlignPicture, true, false, [](QuillmarDoc& d) { GKernovaAlignPicture(d, 1); }},
    // The menu's undo and redo leave the running command (and a shown program) alone; the
    // palette's end it first.
    CommandRow{CommandId::EditUndo, false, false,
               [](QuillmarDoc& d) {
                   if (d.UndoCount() > 0)
                       d.UndoCommand();
               }},
    CommandRow{CommandId::EditRedo, false, false,
               [](QuillmarDoc& d) {
                   if (d.RedoCount() > 0)
                       d.RedoCommand();
               }},
    CommandRow{CommandId::PaletteUndo, true, true,
               [](QuillmarDoc& d) {
                   if (d.UndoCount() > 0)
                       d.UndoCommand();
               }},
    CommandRow{CommandId::PaletteRedo, true, true,
               [](QuillmarDoc& d) {
                   if (d.RedoCount() > 0)
                       d.RedoCommand();
               }},
    // The copies are placed one snap step right of and above their objects.
    CommandRow{CommandId::EditDuplicate, false, false, [](QuillmarDoc& d) { d.DuplicateSelection(); }},
    CommandRow{CommandId::ResetCutParameters, false, false,
               [](QuillmarDoc& d) {
                   d.BeginChange();
                   GNotification notification;
                   notification.code = GNotifyCode::NOTIFY_RESET_CUT_PARAMS;
                   notification.container = &d;
                   d.Broadcast(notification);
                   d.SetModified(true);
                   d.Refresh(RefreshKind::Redraw, 0);
               }},
    CommandRow{CommandId::PreviewPaths, false, true,
               [](QuillmarDoc& d) {
                   GNotification notification;
                   notification.code = GNotifyCode::NOTIFY_PREVIEW_PATHS;
                   notification.container = &d;
                   d.Broadcast(notification);
               }},
};

const CommandRow* FindRow(CommandId id) {
    for (const CommandRow& row : kRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The file dialog of a foreign format: its filter of the string table and default extension.
struct ForeignFiles {
    AppStringId filter;
    const char* suffix;

    FileDialogRequest Request(std::string proposed) const {
        return {std::string(), std::string(AppText(filter)), suffix, std::move(proposed)};
    }
};

constexpr ForeignFiles kDxfFiles{AppStringId::FilterDxf, "dxf"};
constexpr ForeignFiles kHpglFiles{AppStringId::FilterHpgl, "plt"};
constexpr ForeignFiles kSvgFiles{AppStringId::FilterSvg, "svg"};
constexpr ForeignFiles kPointsFiles{AppStringId::FilterPoints, "txt"};

// File > Export: the whole model into the chosen file, written whole or not at all; the
// drawing's path, title and state stay. A failed write is reported and the old file stays.
void ExportModel(QuillmarDoc& document, const CommandServices& services, const ForeignFiles& files,
                 DxfWriteReport (*write)(GKernova&, const std::string&)) {
    document.StartSelectTool(1);
    std::string proposed = document.GetPlainTitle();
    if (const std::string::size_type dot = PathExtensionStart(proposed); dot != std::string::npos)
        proposed.erase(dot);
    const std::optional<std::string> chosen = services.files.Save(files.Request(std::move(proposed)));
    if (!chosen)
        return;
    const DxfWriteReport written = write(document, *chosen);
    if (written.status == DxfWriteStatus::Failed)
        services.messages.Show(static_cast<int32_t>(AppStringId::ExportFailed),
                               std::string(AppText(AppStringId::ExportFailed)) + written.problem,
                               MessageButtons::Ok, MessageIcon::Warning);
}

// The rows that reach outside the document: the clipboard commands (which leave the running
// command alone) and the exports.
struct ServiceRow {
    CommandId id;
    void (*entry)(QuillmarDoc&, const CommandServices&);
};

constexpr std::array kServiceRows = {
    ServiceRow{CommandId::EditCopy,
               [](QuillmarDoc& d, const CommandServices& s) {
                   d.CopySelection();
                   CopyToSystemClipboard(d, s.clipboard);
                   d.Refresh(RefreshKind::Select, 0);
               }},
    // Cut objects keep their ids on their first paste.
    ServiceRow{CommandId::EditCut,
               [](QuillmarDoc& d, const CommandServices& s) {
                   d.CutSelection();
                   CopyToSystemClipboard(d, s.clipboard);
                   d.Refresh(RefreshKind::Select, 0);
               }},
    ServiceRow{CommandId::EditPaste,
               [](QuillmarDoc& d, const CommandServices& s) {
                   PasteInternalClipboard(d, PasteFromSystemClipboard(d, s.clipboard));
                   d.Refresh(RefreshKind::Select, 0);
               }},
    // The pasted objects follow the mouse until they are placed.
    ServiceRow{CommandId::EditPasteToMouse,
               [](QuillmarDoc& d, const CommandServices& s) {
                   PasteFromSystemClipboard(d, s.clipboard);
                   d.PasteAtPosition();
                   d.Refresh(RefreshKind::Select, 0);
               }},
    ServiceRow{CommandId::InsertPicture,
               [](QuillmarDoc& d, const CommandServices& s) { InsertPictureFromFile(d, s.files); }},
    ServiceRow{
        CommandId::ExportDxf,
        [](QuillmarDoc& d, const CommandServices& s) { ExportModel(d, s, kDxfFiles, DxfExportModel); }},
    ServiceRow{
        CommandId::ExportHpgl,
        [](QuillmarDoc& d, const CommandServices& s) { ExportModel(d, s, kHpglFiles, HpglExportModel); }},
    ServiceRow{
        CommandId::ExportSvg,
        [](QuillmarDoc& d, const CommandServices& s) { ExportModel(d, s, kSvgFiles, SvgExportModel); }},
    ServiceRow{
        CommandId::ExportPoints,
        [](QuillmarDoc& d, const CommandServices& s) { ExportModel(d, s, kPointsFiles, PointsExportModel); }},
};

const ServiceRow* FindServiceRow(CommandId id) {
    for (const ServiceRow& row : kServiceRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

constexpr std::array kNewDrawingRows = {
    NewDrawingCommand{CommandId::FileNew, NewDrawingKind::Empty},
    NewDrawingCommand{CommandId::FileOpen, NewDrawingKind::ByExtension},
    NewDrawingCommand{CommandId::ImportDxf, NewDrawingKind::Dxf},
    NewDrawingCommand{CommandId::ImportHpgl, NewDrawingKind::Hpgl},
    NewDrawingCommand{CommandId::ImportSvg, NewDrawingKind::Svg},
    NewDrawingCommand{CommandId::ImportPoints, NewDrawingKind::Points},
};

// A filter of the string table without its closing '|'s, so that filters can follow each other.
std::string OpenFilterPart(AppStringId id) {
    std::string filter(AppText(id));
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    return filter;
}

void GenerateAndShow(QuillmarDoc& document, DocumentWindows* windows) {
    if (windows != nullptr)
        windows->FocusDrawing();
    {
        const LongCommand wait;
        document.NotifyCNCChanged();
        document.GenerateCode();
    }
    std::string text;
    document.AssembleProgram(text);
    if (windows != nullptr)
        windows->ShowProgram(text);
    document.Refresh(RefreshKind::Redraw, 0);
}

} // namespace

bool IsDocumentCommand(CommandId id) {
    return !CommandAwaitsPropertyDialog(static_cast<int>(id)) &&
           (FindRow(id) != nullptr || FindServiceRow(id) != nullptr || id == CommandId::GenerateCode ||
            IsPaletteCommand(id) || FindToolCommand(static_cast<int>(id)) != nullptr);
}

FileDialogRequest NewDrawingCommand::Request() const {
    switch (kind) {
    case NewDrawingKind::ByExtension:
        // The native files, then the foreign files that open by their extension.
        return {std::string(),
                OpenFilterPart(AppStringId::FilterNative) + "|" + OpenFilterPart(AppStringId::FilterDxf) +
                    "|" + OpenFilterPart(AppStringId::FilterHpgl) + "|" +
                    OpenFilterPart(AppStringId::FilterSvg) + "||",
                "riro",
                {}};
    case NewDrawingKind::Dxf:
        return kDxfFiles.Request({});
    case NewDrawingKind::Hpgl:
        return kHpglFiles.Request({});
    case NewDrawingKind::Svg:
        return kSvgFiles.Request({});
    case NewDrawingKind::Points:
        return kPointsFiles.Request({});
    case NewDrawingKind::Empty:
        break;
    }
    return {};
}

const NewDrawingCommand* FindNewDrawingCommand(CommandId id) {
    for (const NewDrawingCommand& row : kNewDrawingRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

void EndCommand(QuillmarDoc& document, DocumentWindows* windows) {
    HideAlignPalette();
    if (windows != nullptr)
        windows->FocusDrawing();
    document.DeleteCodeList();
    if (windows != nullptr)
        windows->HideCodeColumn();
}

bool RunDocumentCommand(CommandId id, QuillmarDoc& document, DocumentWindows* windows,
                        const CommandServices* services) {
    GKernovaActivation active(document);
    if (id == CommandId::GenerateCode) {
        GenerateAndShow(document, windows);
        return true;
    }
    if (const ServiceRow* row = FindServiceRow(id)) {
        if (services != nullptr)
            row->entry(document, *services);
        return true;
    }
    // The palette's controls: no command ends, the values are the palette's.
    if (RunPaletteCommand(id, document, windows))
        return true;
    const CommandRow* row = FindRow(id);
    if (row == nullptr) {
        // A tool of the tools' command list: the running command ends, then the tool starts with
        // the list's mode and form-object switch, as when started by its number directly.
        if (FindToolCommand(static_cast<int>(id)) == nullptr ||
            CommandAwaitsPropertyDialog(static_cast<int>(id)))
            return false;
        EndCommand(document, windows);
        StartToolCommand(document, static_cast<int>(id));
        return true;
    }
    if (row->isLong) {
        const LongCommand wait;
        if (row->ends)
            EndCommand(document, windows);
        row->entry(document);
    } else {
        if (row->ends)
            EndCommand(document, windows);
        row->entry(document);
    }
    return true;
}

void SetSnap(QuillmarDoc& document, DocumentWindows* windows, bool on, double step) {
    document.snapGrid = on;
    document.grid = step;
    gProgramOptions.snap_grid = on;
    gProgramOptions.grid = step;
    if (windows != nullptr)
        windows->ApplyGrid(document.grid, document.showGrid, document.snapGrid);
    else
        document.SetDeviceGrid(document.showGrid, document.grid, document.snapGrid ? 1 : 0);
}

GridButtons ClickGridButton(QuillmarDoc& document, DocumentWindows* windows, CommandId clicked, bool down,
                            GridButtons buttons) {
    if (clicked == CommandId::GridLines) {
        buttons.lines = down;
        if (down)
            buttons.dots = false;
    } else if (clicked == CommandId::GridDots) {
        buttons.dots = down;
        if (down)
            buttons.lines = false;
    }
    const int32_t mode = buttons.dots ? 1 : buttons.lines ? 2 : 0;
    document.showGrid = mode;
    gProgramOptions.show_grid = mode;
    if (windows != nullptr)
        windows->ApplyGrid(document.grid, mode, document.snapGrid);
    else
        document.SetDeviceGrid(mode, document.grid, document.snapGrid ? 1 : 0);
    return buttons;
}

void SelectMaterial(QuillmarDoc& document, std::string_view name) {
    document.SetMaterial(name);
    CNCMaterialList& list = gToolTable.materials;
    const int32_t index = list.IndexOfName(name);
    if (index >= 0 && index < list.Count())
        list.SetCurrent(index);
}
