// The note property dialog.
#include "dialogs/objects/CDialogNoteEdit.h"

#include <array>

#include <QAbstractButton>
#include <QComboBox>

#include "dialogs/objects/DraftingPictures.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "drafting/dimensions/GDimNote.h"
#include "model/ProgramOptions.h"

namespace {

// The marks the boxes offer, by entry.
constexpr std::array kNoteMarks = {0, 1, 2, 4, 5};

using MarkRow = DialogRow<NoteMarkFields>;
// The check box and marks have a field set apart from the sizes. ShowSizes can therefore show
// other sizes again without resetting a mark the user has just chosen.
constexpr std::array kMarkRows = {
    MarkRow{
        {kNoteOwnSizes, ControlKind::CheckBox, {7, 93, 128, 10}, ObjectDialogStringId::CustomDimenAttributes},
        Bind(&NoteMarkFields::own)},
    MarkRow{{-1, ControlKind::GroupBox, {7, 108, 196, 50}, ObjectDialogStringId::StartEndMark}},
    MarkRow{{kNoteMark1, ControlKind::ListCombo, {14, 120, 60, 80}}, Bind(&NoteMarkFields::mark1)},
    MarkRow{{kNoteMark2, ControlKind::ListCombo, {14, 138, 60, 80}}, Bind(&NoteMarkFields::mark2)},
};

using SizeRow = DialogRow<NoteSizeFields>;
// These rows lie inside the mark group box of the rows above, which spans y 108 to 158. Each size
// shares the y of its mark box, 120 for the first end and 138 for the last.
constexpr std::array kSizeRows = {
    SizeRow{{-1, ControlKind::Label, {84, 122, 24, 8}, ObjectDialogStringId::MarkSize}},
    SizeRow{{kNoteSize1, ControlKind::Edit, {110, 120, 50, 12}}, BindNumber(&NoteSizeFields::size1, 4)},
    SizeRow{{-1, ControlKind::Label, {164, 122, 20, 8}, ObjectDialogStringId::Millimetres}},
    SizeRow{{-1, ControlKind::Label, {84, 140, 24, 8}, ObjectDialogStringId::MarkSize}},
    SizeRow{{kNoteSize2, ControlKind::Edit, {110, 138, 50, 12}}, BindNumber(&NoteSizeFields::size2, 4)},
    SizeRow{{-1, ControlKind::Label, {164, 140, 20, 8}, ObjectDialogStringId::Millimetres}},
};

constexpr ObjectDialogLayout kNoteLayout{
    kNoteDialogId, ObjectDialogStringId::NotePropertiesTitle, 210, 186, QPoint(7, 7), QPoint(93, 166)};

} // namespace

// Entries and marks part ways after 2, since mark 3 is not offered: entry 3 gives mark 4 and entry
// 4 gives 5. An entry outside 0 to 4 also gives 5, so a caller must test for "no selection" (-1)
// before asking, as OnOk does.
int NoteMarkOfEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(kNoteMarks.size()))
        return 5;
    return kNoteMarks[static_cast<size_t>(entry)];
}

// The reverse search through the same table: mark 4 gives entry 3, while mark 3 is not found and
// gives -1, which shows as no selection.
int NoteEntryOfMark(int marker) {
    for (size_t entry = 0; entry < kNoteMarks.size(); ++entry) {
        if (kNoteMarks[entry] == marker)
            return static_cast<int>(entry);
    }
    return -1;
}

CDialogNoteEdit::CDialogNoteEdit(GCNCKernova& model, std::unique_ptr<GDimNote> note)
    : CDialogObjectEdit(model, std::move(note), kNoteLayout), marks_(*this, kMarkRows),
      sizes_(*this, kSizeRows) {}

CDialogNoteEdit::~CDialogNoteEdit() = default;

GDimNote& CDialogNoteEdit::Note() const {
    return static_cast<GDimNote&>(*Object());
}

void CDialogNoteEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // The boxes get their entries in the order of kNoteMarks, so an entry's index can be
    // translated by the two functions above. This has to come before the marks are shown, as an
    // empty box has nothing to select.
    for (const int id : {kNoteMark1, kNoteMark2})
        FillPictureBox(Require<QComboBox>(id), QSize(32, 16), kNoteMarks, EndMarkPicture);
    const GDimNote& note = Note();
    marks_.Show(
        {note.IsLocal(), NoteEntryOfMark(note.FirstEnd().marker), NoteEntryOfMark(note.LastEnd().marker)});
    // ShowSizes reads the state of the check box, so it runs after the marks and the flag are
    // shown.
    ShowSizes();
    Notifications().On(kNoteOwnSizes, ControlNotice::Click, [this] { ShowSizes(); });
}

// The sizes are fetched afresh from the note or the program options at each click. Numbers typed
// but not yet confirmed are therefore replaced: switching the box off and on again brings back the
// note's stored sizes.
void CDialogNoteEdit::ShowSizes() {
    const bool own = Require<QAbstractButton>(kNoteOwnSizes).isChecked();
    const GDimNote& note = Note();
    if (own)
        sizes_.Show({note.FirstEnd().size, note.LastEnd().size});
    else
        sizes_.Show({gProgramOptions.arrowlen, gProgramOptions.arrowlen});
    // With the program's length shown, the fields are for reading only, which matches OnOk
    // ignoring them in that state.
    Require<QWidget>(kNoteSize1).setEnabled(own);
    Require<QWidget>(kNoteSize2).setEnabled(own);
}

void CDialogNoteEdit::accept() {
    // Only the sizes can hold an unreadable text; marks and flag are chosen, not typed. A missing
    // object skips the check and is left to the base, which keeps the dialog open.
    if (Object() != nullptr && !sizes_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

void CDialogNoteEdit::OnOk() {
    GDimNote& note = Note();
    const ObjectAttributes after = GetAttributes();
    const NoteMarkFields marks = marks_.Read();
    // The edits go into copies of the end styles, so they can be compared with the note below
    // before anything in it changes.
    DimStyle first = note.FirstEnd();
    DimStyle last = note.LastEnd();
    // A box left without a selection keeps the note's mark (one the boxes do not offer).
    if (marks.mark1 >= 0)
        first.marker = NoteMarkOfEntry(marks.mark1);
    if (marks.mark2 >= 0)
        last.marker = NoteMarkOfEntry(marks.mark2);
    // The note's own sizes change only while they are its own; else they stay as they are.
    if (marks.own) {
        // Reading the sizes with the flag off would copy the program's arrow length, which the
        // fields then show, into the note.
        const NoteSizeFields sizes = sizes_.Read();
        first.size = static_cast<float>(sizes.size1);
        last.size = static_cast<float>(sizes.size2);
    }
    // Styles, flag and attributes are all compared before the first write, so an OK without edits
    // leaves the note alone and does not mark the dialog as changed.
    if (first == note.FirstEnd() && last == note.LastEnd() && marks.own == note.IsLocal() &&
        !AttributesChanged(after))
        return;
    ObjectAttributesApply(note, after);
    note.SetFirstEnd(first);
    note.SetLastEnd(last);
    note.SetLocal(marks.own);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeNoteDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The type is tested while the pointer still owns the object, so an object that is no note is
    // destroyed normally on return.
    if (dynamic_cast<GDimNote*>(object.get()) == nullptr)
        return nullptr;
    // After the test above the static cast is valid, and the released pointer goes straight into a
    // new owner.
    return std::make_unique<CDialogNoteEdit>(
        model, std::unique_ptr<GDimNote>(static_cast<GDimNote*>(object.release())));
}
