// The saving side of a document: Save, Save As, Save All, the question before a modified
// document closes, and the numbered revisions. A save writes the whole file through a
// temporary file that replaces the old one only when complete; a save that fails is reported,
// leaves the old file and keeps the document modified. A successful save removes the
// document's autosave file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/AppFolders.h"

class Autosaver;
class FileDialogService;
class MessageService;
class QuillmarDoc;

struct SavingServices {
    MessageService& messages;
    FileDialogService& files;
    Autosaver& autosaves; // its folder is the AutoSave folder, where no document may be saved
    // Where the save dialog opens without a file of the drawing (beside it, else in the folder
    // of the drawing last chosen, else in the user's data folder); a settings file that could not
    // keep the chosen folder is told to `settingsWritten` (false).
    FileDialogPlace drawings{};
    std::function<void(bool written)> settingsWritten{};
};

// Writes the document to `path` ("*" stripped, the native extension given with
// ReplaceExtension: part.dxf is saved as part(dxf).riro beside it). A path inside the AutoSave
// folder is refused with string 8926. On success the path becomes the document's, its title
// follows, it is clean and its autosave is gone.
bool SaveDocumentTo(QuillmarDoc& document, std::string path, const SavingServices& services);
// File > Save: with the option `revise` the next free numbered name first (part.riro, then
// part_V1.riro, part_V2.riro ...); a document without a path asks for one as Save As does.
bool SaveDocument(QuillmarDoc& document, const SavingServices& services);
// File > Save As: the file dialog proposes the document's path with the native extension; a
// name chosen without an extension gets ".riro".
bool SaveDocumentAs(QuillmarDoc& document, const SavingServices& services);
// File > Save All: Save for each document; true when every save succeeded.
bool SaveAllDocuments(const std::vector<QuillmarDoc*>& documents, const SavingServices& services);
// Why a document closes: its own window closes, or the program exits.
enum class ClosingReason { Drawing, Exit };
// Before a document closes: true when closing may go on. A clean document closes at once; a
// modified one asks (strings 8791, the title, then 8797 "save before closing" for one drawing or
// 8792 "save before Exit" when the program exits) Yes, No or Cancel: Yes saves (and closing goes
// on only when the save succeeded), No drops the changes, Cancel keeps it open.
bool SaveModified(QuillmarDoc& document, const SavingServices& services,
                  ClosingReason reason = ClosingReason::Exit);

// The next numbered path that `exists` does not know: the name before the extension counted
// up (NextNumberedName) until it is free. The path itself when it has no file name.
std::string RevisedPath(const std::string& path, const std::function<bool(const std::string&)>& exists);
