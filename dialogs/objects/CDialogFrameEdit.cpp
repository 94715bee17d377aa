// The drawing frame property dialog.
#include "dialogs/objects/CDialogFrameEdit.h"

#include <array>

#include <QComboBox>

#include "app/AppTexts.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/DraftDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "drafting/sheet/GFrame.h"

namespace {

using Row = DialogRow<FrameFields>;
// Each row places one control in dialog units and, where it holds a value, binds it to a
// FrameFields member, so fields_ can show and read the whole dialog from this table. Captions and
// group boxes carry no binding. The inputs of the lower box step by 16 units from 138 to 202, and
// the last one ends at 214, inside the box that ends at 126 + 94 = 220.
constexpr std::array kFrameRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 92, 196, 30}, ObjectDialogStringId::PointPosition}},
    Row{{-1, ControlKind::Label, {14, 106, 8, 8}, AppStringId::CoordinateX}},
    Row{{kFrameX, ControlKind::Edit, {24, 104, 70, 12}}, BindNumber(&FrameFields::x, 4)},
    Row{{-1, ControlKind::Label, {104, 106, 8, 8}, AppStringId::CoordinateY}},
    Row{{kFrameY, ControlKind::Edit, {114, 104, 70, 12}}, BindNumber(&FrameFields::y, 4)},
    Row{{-1, ControlKind::GroupBox, {7, 126, 196, 94}, ObjectDialogStringId::DrawingFrame}},
    Row{{-1, ControlKind::Label, {14, 140, 80, 8}, ObjectDialogStringId::PaperFormat}},
    Row{{kFrameFormat, ControlKind::EditCombo, {100, 138, 90, 120}}, Bind(&FrameFields::format)},
    Row{{-1, ControlKind::Label, {14, 156, 80, 8}, ObjectDialogStringId::LeftMargin}},
    Row{{kFrameLeft, ControlKind::Edit, {100, 154, 50, 12}}, BindNumber(&FrameFields::left, 1)},
    Row{{-1, ControlKind::Label, {14, 172, 80, 8}, ObjectDialogStringId::PeripheralEdge}},
    Row{{kFrameBorder, ControlKind::Edit, {100, 170, 50, 12}}, BindNumber(&FrameFields::border, 1)},
    Row{{-1, ControlKind::Label, {14, 188, 80, 8}, ObjectDialogStringId::FrameWidth}},
    Row{{kFrameThick, ControlKind::Edit, {100, 186, 50, 12}}, BindNumber(&FrameFields::thick, 1)},
    Row{{-1, ControlKind::Label, {14, 204, 80, 8}, ObjectDialogStringId::MaxWidthDivision}},
    Row{{kFrameGrid, ControlKind::Edit, {100, 202, 50, 12}}, BindNumber(&FrameFields::grid, 1)},
};

// The buttons at 226 start 6 units below the lower group box, so a row added to the table moves
// both the 226 and the height of 246.
constexpr ObjectDialogLayout kFrameLayout{
    kFrameDialogId, ObjectDialogStringId::FramePropertiesTitle, 210, 246, QPoint(7, 7), QPoint(93, 226)};

} // namespace

CDialogFrameEdit::CDialogFrameEdit(GCNCKernova& model, std::unique_ptr<GFrame> frame)
    : CDialogObjectEdit(model, std::move(frame), kFrameLayout), fields_(*this, kFrameRows) {}

CDialogFrameEdit::~CDialogFrameEdit() = default;

// Needs an object: InitDialog and accept return early without one, and OnOk relies on that check
// in accept. The cast holds because the constructor takes nothing but a GFrame.
GFrame& CDialogFrameEdit::Frame() const {
    return static_cast<GFrame&>(*Object());
}

void CDialogFrameEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    auto* formats = Control<QComboBox>(kFrameFormat);
    formats->clear();
    // The combo counts entries from 0 and PaperFormatAt from 1, so entry 0 shows format 1. OnOk
    // applies the same shift when it reads the selection back.
    for (int entry = 0; entry < kOfferedPaperFormats; ++entry)
        formats->addItem(QString::fromUtf8(PaperFormatAt(entry + 1).name));
    const GFrame& frame = Frame();
    const GFrame::Margins margins = frame.GetMargins();
    // The values are matched to FrameFields by position, so their order must follow the member
    // order of the struct. A format name outside the offered list gives entry -1, which leaves the
    // combo without a selection.
    fields_.Show({frame.GetPosition().x, frame.GetPosition().y,
                  OfferedPaperFormatEntry(frame.GetFormatName()), margins.left, margins.border, margins.thick,
                  margins.grid});
}

void CDialogFrameEdit::accept() {
    if (Object() == nullptr)
        return;
    const FieldMessageSink sink = ObjectDialogMessageSink(Model(), Runner());
    // Numbers are checked before the format name, so a bad number is reported first and one
    // attempt at OK shows one message.
    if (!fields_.AcceptTypedNumbers(sink))
        return;
    // A name typed into the box counts only when it is one of the list's; a box that still shows
    // what it was given (nothing, for a frame of the user's own size) keeps the frame's format.
    auto* formats = Control<QComboBox>(kFrameFormat);
    const QString typed = formats->currentText();
    const int shown = fields_.Shown().format;
    // An entry of -1 has no item text, so the comparison is then with an empty string: a box left
    // empty passes, and a name typed into it is looked up.
    if (typed != (shown >= 0 ? formats->itemText(shown) : QString())) {
        const int entry = OfferedPaperFormatEntry(typed.toStdString());
        if (entry < 0) {
            sink(static_cast<int32_t>(ObjectDialogStringId::PaperFormatNotListed),
                 std::string(AppText(ObjectDialogStringId::PaperFormatNotListed)) + typed.toStdString());
            formats->setFocus();
            return;
        }
        // Typing into an editable combo does not by itself move its current index. Selecting the
        // entry here lets OnOk, which reads an index and not a text, see the typed format.
        formats->setCurrentIndex(entry);
    }
    CDialogObjectEdit::accept();
}

void CDialogFrameEdit::OnOk() {
    GFrame& frame = Frame();
    const ObjectAttributes after = GetAttributes();
    const FrameFields read = fields_.Read();
    const GeoVec3 position{read.x, read.y, 0.0};
    // The margins are stored as float, so the typed numbers are narrowed before they are compared.
    // An untouched margin goes from float to double and back without loss and compares equal,
    // while 10.0001 is still a different float from 10.
    const GFrame::Margins margins{static_cast<float>(read.left), static_cast<float>(read.border),
                                  static_cast<float>(read.thick), static_cast<float>(read.grid)};
    const GFrame::Margins old = frame.GetMargins();
    // No format chosen (a frame of the user's own size, left alone) keeps the frame's.
    const bool formatChosen = read.format >= 0;
    // With no format chosen the index is -1 + 1 = 0; formatChosen keeps that record out of both
    // the comparison and the writing.
    const PaperFormat& format = PaperFormatAt(read.format + 1);
    // The name alone does not decide: a frame that bears a listed name but has another width or
    // height counts as changed and takes the listed size.
    const bool formatSame =
        !formatChosen || (frame.GetFormatName() == format.name && frame.GetPaperWidth() == format.width &&
                          frame.GetPaperHeight() == format.height);
    const bool marginsSame = margins.left == old.left && margins.border == old.border &&
                             margins.thick == old.thick && margins.grid == old.grid;
    // When nothing differs, the frame is not touched and the changed flag stays unset.
    if (position == frame.GetPosition() && marginsSame && formatSame && !AttributesChanged(after))
        return;
    ObjectAttributesApply(frame, after);
    frame.SetMargins(margins);
    if (formatChosen)
        frame.SetFormat(format.name, format.width, format.height);
    // Last, so that the outline is laid out with the new margins and format.
    frame.SetPosition(position);
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeFrameDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The type is tested before release, so an object of another type is still owned by the
    // parameter and is destroyed when null is returned.
    if (dynamic_cast<GFrame*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogFrameEdit>(
        model, std::unique_ptr<GFrame>(static_cast<GFrame*>(object.release())));
}
