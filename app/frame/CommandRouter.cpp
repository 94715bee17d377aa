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
#include "cncconfig/GCNCCode.h"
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
using S = AppStringId;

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
    bool stopped = false;
    {
        // The whole Update is one long operation: an Escape pressed while the program is
        // generated, drawn as tracks or put into the column stops it, not only during the
        // generation. Its text is assembled in one short walk over the lines, and an Escape in
        // the short steps that check nothing counts at the end.
        const LongCommand wait;
        document.NotifyCNCChanged();
        document.GenerateCode();
        std::string text;
        const std::optional<CNCProgramReport> report = document.AssembleProgram(text);
        // Drawn before it is shown: the drawing gathers the boxes the generation changed, and the
        // program shown after it is the current drawing's.
        document.Refresh(RefreshKind::Redraw, 0);
        if (windows != nullptr)
            windows->ShowProgram(text);
        stopped = (report && report->aborted) || BusyScope::StopAsked();
        // A program stopped after its generation is whole but shown or drawn only in part: it is
        // taken as cut short all the same, so that Save and the hand-over make it anew.
        if (GCNCCode* program = document.Program(); stopped && program != nullptr)
            program->Run().aborted = true;
    }
    // A program cut short by Escape is shown as far as it got, and said to be incomplete.
    if (stopped) {
        const AppStringId id = AppStringId::ProgramStopped;
        document.Messages().Show(static_cast<int32_t>(id), std::string(AppText(id)), MessageButtons::Ok,
                                 MessageIcon::Warning);
    }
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

// A command of the palette's buttons, with its tooltip and picture.
constexpr CommandRow Button(C id, S tip, std::string_view picture, void (*handler)(const CommandCall&)) {
    return {.id = id, .tip = tip, .picture = picture, .needsDocument = true, .handler = handler};
}
// A drawing's command that neither a menu nor the palette shows; it runs by its number.
constexpr CommandRow Plain(C id, void (*handler)(const CommandCall&)) {
    return {.id = id, .needsDocument = true, .handler = handler};
}
// A command of the menus.
constexpr CommandRow Menu(C id, S text, std::string_view shortcut, void (*handler)(const CommandCall&),
                          std::string_view alternate = {}) {
    return {.id = id,
            .text = text,
            .shortcut = shortcut,
            .alternateShortcut = alternate,
            .needsDocument = true,
            .handler = handler};
}

// A command of the menus that the palette shows as a button as well.
constexpr CommandRow AlsoButton(CommandRow row, S tip, std::string_view picture) {
    row.tip = tip;
    row.picture = picture;
    return row;
}

constexpr std::array kDocumentRows = {
    Button(C::Pointer, S::TipPointer, "pointer.svg",
           [](const CommandCall& c) {
               AfterEnd(c, [](QuillmarDoc& d) { d.StartSelectTool(ToolMode::ThenSelect); });
           }),
    Button(C::SelectPath, S::TipSelectPath, "select-path.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPathSelectTool(); }); }),
    Button(C::CheckPath, S::TipCheckPath, "path-check.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPathCheckTool(); }); }),
    Plain(C::Move, [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartMoveTool(); }); }),
    Button(C::Folder, S::TipFolder, "folder.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.MakeFolder(); }); }),
    Button(C::RigidGroup, S::TipRigidGroup, "group.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.MakeRigidGroup(); }); }),
    Button(C::Ungroup, S::TipUngroup, "ungroup.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.UngroupCommand(); }); }),
    Button(C::NewPlane, S::TipNewPlane, "plane-new.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPlaneCreateTool(); }); }),
    Plain(C::MovePlane,
          [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPlaneTool(); }); }),
    Button(C::Mode3D, S::TipMode3D, "plane-activate.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.Enter3DMode(); }); }),
    Button(C::Regenerate, S::TipRegenerate, "regenerate.svg",
           [](const CommandCall& c) { LongAfterEnd(c, [](QuillmarDoc& d) { d.RegenerateCommand(); }); }),
    // The views leave the running command alone.
    Button(C::ViewXY, S::TipViewXY, "view-xy.svg", [](const CommandCall& c) { c.document->ViewTop(); }),
    Button(C::ViewYZ, S::TipViewYZ, "view-yz.svg", [](const CommandCall& c) { c.document->ViewSide(); }),
    Button(C::ViewZX, S::TipViewZX, "view-zx.svg", [](const CommandCall& c) { c.document->ViewFront(); }),
    Button(C::ViewAll, S::TipViewAll, "view-all.svg",
           [](const CommandCall& c) { c.document->ZoomToModel(); }),
    Button(C::ViewNormal, S::TipViewNormal, "view-plane.svg",
           [](const CommandCall& c) { c.document->ViewAlongPlaneNormal(); }),
    Button(C::ViewPivot, S::TipViewPivot, "pivot.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { d.StartPivotTool(); }); }),
    Button(C::AlignPicture, S::TipAlignPicture, "picture-align.svg",
           [](const CommandCall& c) { AfterEnd(c, [](QuillmarDoc& d) { GKernovaAlignPicture(d, 1); }); }),
    // The picture is chosen first; a cancelled choice leaves the running tool alone.
    Button(C::InsertPicture, S::TipInsertPicture, "picture.svg",
           [](const CommandCall& c) {
               if (c.services != nullptr)
                   InsertPictureFromFile(*c.document, c.services->files);
           }),
    // The menu's undo and redo leave the running command (and a shown program) alone; the
    // palette's end it first.
    Menu(
        C::EditUndo, S::ItemUndo, "Ctrl+U", [](const CommandCall& c) { Undo(*c.document); }, "Ctrl+Z"),
    Menu(
        C::EditRedo, S::ItemRedo, "Ctrl+R", [](const CommandCall& c) { Redo(*c.document); }, "Ctrl+Y"),
    Button(C::PaletteUndo, S::TipUndo, "undo.svg", [](const CommandCall& c) { LongAfterEnd(c, Undo); }),
    Button(C::PaletteRedo, S::TipRedo, "redo.svg", [](const CommandCall& c) { LongAfterEnd(c, Redo); }),
    // The copies are placed one snap step right of and above their objects.
    Menu(C::EditDuplicate, S::ItemDuplicate, "Ctrl+D",
         [](const CommandCall& c) { c.document->DuplicateSelection(); }),
    Button(C::ResetCutParameters, S::TipResetCutParameters, "reset-cutting-data.svg",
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
    Plain(C::PreviewPaths,
          [](const CommandCall& c) {
              const LongCommand wait;
              GNotification notification;
              notification.code = GNotifyCode::NOTIFY_PREVIEW_PATHS;
              notification.container = c.document;
              c.document->Broadcast(notification);
          }),
    Button(C::GenerateCode, S::TipGenerateCode, "gcode.svg",
           [](const CommandCall& c) { GenerateAndShow(*c.document, c.windows); }),
    // The clipboard commands, which leave the running command alone, through the system
    // clipboard. Cut objects keep their ids on their first paste.
    AlsoButton(Menu(C::EditCopy, S::ItemCopy, "Ctrl+C", [](const CommandCall& c) { CopyOut(c, false); }),
               S::TipCopy, "copy.svg"),
    AlsoButton(Menu(C::EditCut, S::ItemCut, "Ctrl+X", [](const CommandCall& c) { CopyOut(c, true); }),
               S::TipCut, "cut.svg"),
    AlsoButton(Menu(C::EditPaste, S::ItemPaste, "Ctrl+V",
                    [](const CommandCall& c) {
                        if (c.services == nullptr)
                            return;
                        PasteInternalClipboard(*c.document,
                                               PasteFromSystemClipboard(*c.document, c.services->clipboard));
                        c.document->Refresh(RefreshKind::Select, 0);
                    }),
               S::TipPaste, "paste.svg"),
    // The pasted objects follow the mouse until they are placed.
    Menu(C::EditPasteToMouse, S::ItemPasteToMouse, "Ctrl+M",
         [](const CommandCall& c) {
             if (c.services == nullptr)
                 return;
             PasteFromSystemClipboard(*c.document, c.services->clipboard);
             c.document->PasteAtPosition();
             c.document->Refresh(RefreshKind::Select, 0);
         }),
    Menu(C::ExportDxf, S::ItemDxf, {},
         [](const CommandCall& c) { ExportModel(c, kDxfFiles, DxfExportModel); }),
    Menu(C::ExportHpgl, S::ItemHpgl, {},
         [](const CommandCall& c) { ExportModel(c, kHpglFiles, HpglExportModel); }),
    Menu(C::ExportSvg, S::ItemSvg, {},
         [](const CommandCall& c) { ExportModel(c, kSvgFiles, SvgExportModel); }),
    Menu(C::ExportPoints, S::ItemPoints, {},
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
        document.View().SetDeviceGrid(document.showGrid, document.grid, document.snapGrid ? 1 : 0);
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
        document.View().SetDeviceGrid(mode, document.grid, document.snapGrid ? 1 : 0);
    return buttons;
}

void SelectMaterial(QuillmarDoc& document, std::string_view name) {
    document.SetMaterial(name);
    CNCMaterialList& list = gToolTable.materials;
    const int32_t index = list.IndexOfName(name);
    if (index >= 0 && index < list.Count())
        list.SetCurrent(index);
}
