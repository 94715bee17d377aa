// The autosave files of the open documents. Every modified document is written at each period
// into the AutoSave folder under a name of its own, chosen at its first autosave and kept for
// its life, so two documents with the same title never share a file. The file is the document's
// path in quotes on the first line, then the model text exactly as a save writes it; writing it
// changes neither the undo and redo history nor the document's modified state. A document that
// is saved, or closed without saving, loses its autosave file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "model/GFileWrite.h"

class QuillmarDoc;

// The first line of an autosave file: the path (escaped: '"' and '\' and the control
// characters), "." for a document never saved, in double quotes and a line end.
std::string AutosaveFirstLine(std::string_view documentPath);
// The path that the first line names, read back (ReadQuotedText); empty for ".".
std::string AutosavePathOfFirstLine(std::string_view firstLine);

// A file name for the title not taken by `taken` and not present in the folder: "<title>.save",
// else "<title>_2.save", "<title>_3.save" and so on.
std::string UniqueAutosaveName(std::string_view plainTitle,
                               const std::function<bool(const std::string&)>& taken);

class Autosaver {
public:
    // `folder` ends with '/'.
    explicit Autosaver(std::string folder) : folder_(std::move(folder)) {}

    // Writes the document's autosave (the folder is created when missing) through a temporary
    // file that replaces the old autosave only when complete. Nothing is written for a document
    // that is not modified (the outcome is complete).
    GFileWrite Write(QuillmarDoc& document);
    // Takes `fileName` of the folder as the document's autosave file (a drawing recovered from
    // it): later autosaves replace it, and it goes only when the drawing is saved or discarded.
    void Adopt(const QuillmarDoc& document, std::string fileName) { names_[&document] = std::move(fileName); }
    // Removes the document's autosave file (when it has one) and forgets its name.
    void Discard(const QuillmarDoc& document);
    // The full path of the document's autosave file, empty before its first autosave.
    std::string FileOf(const QuillmarDoc& document) const;
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::map<const QuillmarDoc*, std::string> names_;
};
