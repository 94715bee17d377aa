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

namespace {

using C = CommandId;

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
// drawing's path, title and state stay. A failed write is reported and the old file stays; a
// file written with curves left out or written coarser than the tolerance names them.
void ExportModel(const CommandCall& call, const ForeignFiles& files,
                 DxfWriteReport (*write)(GKernova&, const std::string&)) {
    if (call.services == nullptr)
        return;
    QuillmarDoc& document = *call.document;
    const CommandServices& services = *call.services;
    document.StartSelectTool(ToolMode::ThenSelect);
    std::string proposed = document.GetPlainTitle();
    if (const std::string::size_type dot = PathExtensionStart(proposed); dot != std::string::npos)
        proposed.erase(dot);
    const std::optional<std::string> chosen = services.files.Save(files.Request(std::move(proposed)));
    if (!chosen)
        return;
    const DxfWriteReport written = write(document, *chosen);
    if (written.status == DxfWriteStatus::Failed) {
        services.messages.Show(static_cast<int32_t>(AppStringId::ExportFailed),
                               std::string(AppText(AppStringId::ExportFailed)) + written.problem,
                               MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (const std::string notes = written.Message(); !notes.empty())
        services.messages.Show(static_cast<int32_t>(AppStringId::ExportNotes),
                               std::string(AppText(AppStringId::ExportNotes)) + *chosen + ":\n" + notes,
                               MessageButtons::Ok, MessageIcon::Warning);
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
    // Drawn before it is shown: the drawing gathers the boxes the generation changed, and the
    // program shown after it is the current drawing's.
    document.Refresh(RefreshKind::Redraw, 0);
    if (windows != nullptr)
        windows->ShowProgram(text);
}

// How the rows run: most end the running command first, the long ones in a busy scope.
template <typename Entry> void AfterEnd(const CommandCall& call, Entry entry) {
    EndCommand(*call.document, call.windows);
    entry(*call.document);
}
template <typename Entry> void LongAfterEnd(const CommandCall& call, Entry entry) {
    const LongCommand wait;
    AfterEnd(call, entry);
}

void Undo(QuillmarDoc& document) {
    if (document.UndoCount() > 0)
        document.UndoCommand();
}
void Redo(QuillmarDoc& document) {
    if (document.RedoCount() > 0)
        document.RedoCommand();
}

// Copy and Cut: the selection into the document's clipboard and the system's.
void CopyOut(const CommandCall& call, bool cut) {
    if (call.services == nullptr)
        return;
    if (cut)
        call.document->CutSelection();
    else
        call.document->CopySelection();
    CopyToSystemClipboard(*call.document, call.services->clipboard);
    call.document->Refresh(RefreshKind::Select, 0);
}

// A command of the palette's buttons: its tooltip and picture under its own number.
constexpr CommandRow Button(C id, void (*handler)(const CommandCall&)) {
    const int number = static_cast<int>(id);
    return {id, CommandArea::Document, {}, {}, {}, {}, number, number, CommandOffer::Always, true, handler};
}
// A command of the menus.
constexpr CommandRow Menu(C id, std::string_view english, std::string_view german, std::string_view shortcut,
                          void (*handler)(const CommandCall&), std::string_view alternate = {}) {
    return {id, CommandArea::Document, english, german, shortcut, alternate, 0,
            0,  CommandOffer::Always,  true,    handler};
}

// A command of the menus that the palette shows as a button as well.
constexpr CommandRow AlsoButton(CommandRow row) {
    row.tip = static_cast<int>(row.id);
    row.picture = row.tip;
    return row;
}

constexpr std::array kDocumentRows = {
    Button(C::Pointer,
           [](const CommandCall& c) {
               AfterEnd(c, [](QuillmarDoc& d) { d.StartSelectTool(ToolMode::ThenSelect); });
           }),
    Button(C::SelectPath,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPathSelectTool(); }); }),
    Button(C::CheckPath,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPathCheckTool(); }); }),
    Button(C::Move, [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartMoveTool(); }); }),
    Button(C::Folder, [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.MakeFolder(); }); }),
    Button(C::RigidGroup,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.MakeRigidGroup(); }); }),
    Button(C::Ungroup, [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.UngroupCommand(); }); }),
    Button(C::NewPlane,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPlaneCreateTool(); }); }),
    Button(C::MovePlane,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPlaneTool(); }); }),
    Button(C::Mode3D, [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.Enter3DMode(); }); }),
    Button(C::Regenerate,
           [](const CommandCall& c) { LongAfterEnd(c, [](QuillmarDoc& d) { d.RegenerateCommand(); }); }),
    // The views leave the running command alone.
    Button(C::ViewXY, [](const CommandCall& c) { c.document->ViewTop(); }),
    Button(C::ViewYZ, [](const CommandCall& c) { c.document->ViewSide(); }),
    Button(C::ViewZX, [](const CommandCall& c) { c.document->ViewFront(); }),
    Button(C::ViewAll, [](const CommandCall& c) { c.document->ZoomToModel(); }),
    Button(C::ViewNormal, [](const CommandCall& c) { c.document->ViewAlongPlaneNormal(); }),
    Button(C::ViewPivot,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPivotTool(); }); }),
    Button(C::AlignPicture,
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { GKernovaAlignPicture(d, 1); }); }),
    // The picture is chosen first; a cancelled choice leaves the running tool alone.
    Button(C::InsertPicture,
           [](const CommandCall& c) {
               if (c.services != nullptr)
                   InsertPictureFromFile(*c.document, c.services->files);
           }),
    // The menu's undo and redo leave the running command (and a shown program) alone; the
    // palette's end it first.
    Menu(
        C::EditUndo, "&Undo", "&Rückgängig", "Ctrl+U", [](const CommandCall& c) { Undo(*c.document); },
        "Ctrl+Z"),
    Menu(
        C::EditRedo, "&Redo", "&Wiederholen", "Ctrl+R", [](const CommandCall& c) { Redo(*c.document); },
        "Ctrl+Y"),
    Button(C::PaletteUndo, [](const CommandCall& c) { LongAfterEnd(c, Undo); }),
    Button(C::PaletteRedo, [](const CommandCall& c) { LongAfterEnd(c, Redo); }),
    // The copies are placed one snap step right of and above their objects.
    Menu(C::EditDuplicate, "&Duplicate", "&Duplizieren", "Ctrl+D",
         [](const CommandCall& c) { c.document->DuplicateSelection(); }),
    Button(C::ResetCutParameters,
           [](const CommandCall& c) {
               QuillmarDoc& d = *c.document;
               d.BeginChange();
               GNotification notification;
               notification.code = GNotifyCode::NOTIFY_RESET_CUT_PARAMS;
               notification.container = &d;
               d.Broadcast(notification);
               d.SetModified(true);
               d.Refresh(RefreshKind::Redraw, 0);
           }),
    Button(C::PreviewPaths,
           [](const CommandCall& c) {
               const LongCommand wait;
               GNotification notification;
               notification.code = GNotifyCode::NOTIFY_PREVIEW_PATHS;
               notification.container = c.document;
               c.document->Broadcast(notification);
           }),
    Button(C::GenerateCode, [](const CommandCall& c) { GenerateAndShow(*c.document, c.windows); }),
    // The clipboard commands, which leave the running command alone, through the system
    // clipboard. Cut objects keep their ids on their first paste.
    AlsoButton(
        Menu(C::EditCopy, "&Copy", "&Kopieren", "Ctrl+C", [](const CommandCall& c) { CopyOut(c, false); })),
    AlsoButton(
        Menu(C::EditCut, "Cu&t", "&Ausschneiden", "Ctrl+X", [](const CommandCall& c) { CopyOut(c, true); })),
    AlsoButton(Menu(C::EditPaste, "&Paste", "&Einfügen", "Ctrl+V",
                    [](const CommandCall& c) {
                        if (c.services == nullptr)
                            return;
                        PasteInternalClipboard(*c.document,
                                               PasteFromSystemClipboard(*c.document, c.services->clipboard));
                        c.document->Refresh(RefreshKind::Select, 0);
                    })),
    // The pasted objects follow the mouse until they are placed.
    Menu(C::EditPasteToMouse, "Paste to &Mouse", "&Maus einfügen", "Ctrl+M",
         [](const CommandCall& c) {
             if (c.services == nullptr)
                 return;
             PasteFromSystemClipboard(*c.document, c.services->clipboard);
             c.document->PasteAtPosition();
             c.document->Refresh(RefreshKind::Select, 0);
         }),
    Menu(C::ExportDxf, "DXF...", "DXF...", {},
         [](const CommandCall& c) { ExportModel(c, kDxfFiles, DxfExportModel); }),
    Menu(C::ExportHpgl, "HPGL...", "HPGL...", {},
         [](const CommandCall& c) { ExportModel(c, kHpglFiles, HpglExportModel); }),
    Menu(C::ExportSvg, "SVG...", "SVG...", {},
         [](const CommandCall& c) { ExportModel(c, kSvgFiles, SvgExportModel); }),
    Menu(C::ExportPoints, "Points...", "Punkte...", {},
         [](const CommandCall& c) { ExportModel(c, kPointsFiles, PointsExportModel); }),
};

} // namespace

std::span<const CommandRow> DocumentCommandRows() {
    return kDocumentRows;
}

bool IsDocumentCommand(CommandId id) {
    const CommandRow* row = FindCommand(id);
    return row != nullptr && row->area != CommandArea::Frame && IsBuilt(*row);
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
    // The program's column stays as it is: closing it would widen the drawing and rescale it, so
    // the contour the user aims the new tool at would move under the pointer. The program shown
    // is marked out of date at once, since its code list is gone.
    document.DeleteCodeList();
    if (document.codeRefresh)
        document.codeRefresh();
}

bool RunDocumentCommand(CommandId id, QuillmarDoc& document, DocumentWindows* windows,
                        const CommandServices* services, const CommandValue& value) {
    const CommandRow* row = FindCommand(id);
    if (row == nullptr || row->area == CommandArea::Frame || !IsBuilt(*row))
        return false;
    GKernovaActivation active(document);
    std::optional<LongCommand> wait;
    if (row->wait)
        wait.emplace();
    row->handler(CommandCall{id, value, nullptr, &document, windows, services});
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
