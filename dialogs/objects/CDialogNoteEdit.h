// The "Note Properties" dialog (401): the attributes and the two end marks of a note with their
// sizes, and "Custom Dimen Attributes", the note's own mark sizes instead of the program's.
//
// The mark boxes offer no end, filled arrow, open arrow, dot and reversed filled arrow; a note
// whose mark is another one (the oblique stroke) shows no selection and keeps its mark unless
// the user chooses one. With "Custom Dimen Attributes" off the sizes show the program's arrow
// length and the note keeps its own sizes; only the flag changes.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GDimNote;

enum NoteControl : int {
    kNoteOwnSizes = 2252,
    kNoteMark1 = 1742,
    kNoteSize1 = 1733,
    kNoteMark2 = 1317,
    kNoteSize2 = 1734,
};

// The mark of an entry of the mark boxes (0..4); and the entry of a mark, -1 for a mark the boxes
// do not offer.
int NoteMarkOfEntry(int entry);
int NoteEntryOfMark(int marker);

struct NoteMarkFields {
    bool own = false;
    int mark1 = -1; // entry of the mark boxes
    int mark2 = -1;
};
struct NoteSizeFields {
    double size1 = 0.0;
    double size2 = 0.0;
};

class CDialogNoteEdit : public CDialogObjectEdit {
public:
    CDialogNoteEdit(GCNCKernova& model, std::unique_ptr<GDimNote> note);
    ~CDialogNoteEdit() override;

    void InitDialog() override;
    // A typed size that does not read whole as a number is refused and the dialog stays open.
    void accept() override;

protected:
    void OnOk() override;

private:
    GDimNote& Note() const;
    // "Custom Dimen Attributes" clicked: the sizes show the note's own or the program's.
    void ShowSizes();

    OwnFields<NoteMarkFields> marks_;
    OwnFields<NoteSizeFields> sizes_;
};

// The note dialog over the object; null when the object is no note.
std::unique_ptr<ObjectEditDialog> MakeNoteDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
