// The command rows of the document: the commands that arrive at the active drawing (from its
// menu, an accelerator or a tool-palette button) and what each does. Almost every command first
// ends the running one (EndCommand: the drawing takes the focus, the generated program is
// discarded, its column stays open and marks the text out of date) and then starts one entry of
// the model container; the few that do more are written out here. Long ones run in a busy scope,
// so Escape can stop them.
#pragma once

#include <string_view>

#include "app/frame/CommandIds.h"
#include "app/frame/CommandRegistry.h"
#include "platform/FileDialogService.h"

class ClipboardService;
class DialogRunner;
class DocumentWindows;
class MessageService;
class QuillmarDoc;

// What the document's clipboard, file and dialog commands reach outside the document: the
// messages that report a failed write, the file dialogs, the system clipboard and the runner of
// modal dialogs (null: a dialog runs modally itself).
struct CommandServices {
    MessageService& messages;
    FileDialogService& files;
    ClipboardService& clipboard;
    DialogRunner* dialogs = nullptr;
};

// Whether the command is a built command of a drawing (a registry row of the document, the
// palette or a tool), and so offered while a drawing is open.
bool IsDocumentCommand(CommandId id);

// Runs the drawing's command (its registry row) on the document with the value its control
// sent; `windows` may be null (no window around the document), and so may `services` (the
// clipboard, file and dialog commands then do nothing). False, and nothing done, for a command
// that is the frame's, not built, or unknown.
bool RunDocumentCommand(CommandId id, QuillmarDoc& document, DocumentWindows* windows,
                        const CommandServices* services = nullptr, const CommandValue& value = {});

// The application's commands that make a new drawing: an empty one, one read from a file by its
// extension, or one imported from a file of a foreign format. Every import kind added later is
// one more row.
enum class NewDrawingKind {
    Empty,       // File > New
    ByExtension, // File > Open: the reader chosen by the file's extension
    Dxf,         // File > Import > DXF: the "DXF Import" dialog, then the import
    Hpgl,        // File > Import > HPGL
    Svg,         // File > Import > SVG
    Points,      // File > Import > Points: a cloud of points
};
struct NewDrawingCommand {
    CommandId id;
    NewDrawingKind kind;
    // The open dialog that asks for the file (none for an empty drawing): its filter and the
    // default extension. Imports start without a file name.
    FileDialogRequest Request() const;
};
// The row of the command; null for any other command.
const NewDrawingCommand* FindNewDrawingCommand(CommandId id);

// Ends whatever command runs: the drawing takes the focus and the generated program is discarded;
// the program's column keeps its width (the drawing keeps its scale) and marks its text out of date.
void EndCommand(QuillmarDoc& document, DocumentWindows* windows);

// The palette's snap box and step field: stored in the document and as the options new
// documents start with; the drawing's device receives step, grid mode and snap.
void SetSnap(QuillmarDoc& document, DocumentWindows* windows, bool on, double step);
// The palette's two grid buttons, which exclude each other: the one clicked releases the other.
// Returns the grid mode: 1 while dots are down, else 2 while lines are down, else 0.
struct GridButtons {
    bool lines = false;
    bool dots = false;
};
GridButtons ClickGridButton(QuillmarDoc& document, DocumentWindows* windows, CommandId clicked, bool down,
                            GridButtons buttons);
// The palette's material box: the name becomes the document's material, and its position in
// the material list the current material when the list holds it.
void SelectMaterial(QuillmarDoc& document, std::string_view name);
