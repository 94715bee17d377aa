// The postprocessor dialog: its table of controls, the enabling rules and OK.
#include "dialogs/cnc/CDialogGCode.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace ConfigTable;
constexpr ControlKind kList = ControlKind::ListCombo;
constexpr ControlKind kGroup = ControlKind::GroupBox;

constexpr int kXLabel = 3001;
constexpr int kYLabel = 3002;
constexpr int kZLabel = 3003;

// Template 343: the format settings on the left, the tabs with the pages on the right. The
// multi-line header and footer edits are added apart (the table has no kind for them).
constexpr ControlSpec kControls[] = {
    {-1, kLabel, {7, 9, 80, 8}, S::NcFileExtension},
    {kGCodeExtension, kEdit, {90, 7, 40, 12}},
    {-1, kGroup, {7, 24, 200, 52}, S::NcFileHeader},
    {-1, kGroup, {7, 80, 200, 50}, S::LineNumbersGroup},
    {kGCodeNumbering, kCheck, {13, 91, 80, 10}, S::Numbering},
    {-1, kLabel, {13, 104, 80, 8}, S::NumberOfDigits},
    {kGCodeNumberDigits, kList, {96, 102, 30, 80}},
    {-1, kLabel, {13, 118, 80, 8}, S::NumberingIncrement},
    {kGCodeNumberStep, kList, {96, 116, 30, 80}},
    {-1, kGroup, {420, 7, 144, 48}, S::InitialisationGroup},
    {kGCodeG90, kCheck, {426, 19, 132, 10}, S::G90Absolute},
    {kGCodeG21, kCheck, {426, 33, 132, 10}},
    {-1, kGroup, {7, 134, 200, 74}, S::CoordinatesGroup},
    {-1, kLabel, {13, 146, 80, 8}, S::NumberOfDigits},
    {kGCodeDigits, kList, {96, 144, 30, 80}},
    {-1, kLabel, {13, 160, 180, 8}, S::PositiveDirectionTo},
    {kXLabel, kLabel, {13, 172, 10, 8}, AppStringId::CoordinateX},
    {kGCodeXRight, kRadio, {26, 171, 60, 10}, {}, kControlGroupStart},
    {kGCodeXLeft, kRadio, {90, 171, 60, 10}},
    {kYLabel, kLabel, {13, 183, 10, 8}, AppStringId::CoordinateY},
    {kGCodeYRear, kRadio, {26, 182, 60, 10}, {}, kControlGroupStart},
    {kGCodeYFront, kRadio, {90, 182, 60, 10}},
    {kZLabel, kLabel, {13, 194, 10, 8}, AppStringId::AxisZ},
    {kGCodeZTop, kRadio, {26, 193, 60, 10}, {}, kControlGroupStart},
    {kGCodeZBottom, kRadio, {90, 193, 60, 10}},
    {-1, kGroup, {7, 212, 200, 62}, S::CommentsGroup},
    {-1, kLabel, {13, 224, 80, 8}, S::InitialCharacters},
    {kGCodeCommentBegin, kEdit, {96, 222, 30, 12}},
    {-1, kLabel, {13, 238, 80, 8}, S::EndingCharacters},
    {kGCodeCommentEnd, kEdit, {96, 236, 30, 12}},
    {kGCodeAvoidComments, kCheck, {13, 252, 188, 10}, S::SuppressComments},
    {-1, kGroup, {7, 278, 200, 50}, S::LineEndingGroup},
    {kGCodeSpecialEnd, kCheck, {13, 290, 90, 10}, S::SpecialCharacter},
    {kGCodeLineEnd, kEdit, {106, 288, 30, 12}},
    {kGCodeCR, kCheck, {13, 304, 188, 10}, S::CarriageReturn},
    {kGCodeLF, kCheck, {13, 315, 188, 10}, S::LineFeed},
    {-1, kGroup, {7, 332, 200, 48}, S::NcFileFooter},
    {-1, kGroup, {214, 7, 200, 104}, S::ArcsGroup},
    {kGCodeArcRadius, kRadio, {220, 19, 180, 10}, S::ArcRadius, kControlGroupStart},
    {kGCodeArcRelative, kRadio, {220, 31, 180, 10}, S::ArcCentreRelative},
    {kGCodeArcAbsolute, kRadio, {220, 43, 180, 10}, S::ArcCentreAbsolute},
    {kGCodeArcLines, kRadio, {220, 55, 180, 10}, S::ArcLines},
    {kGCodeHelixLines, kCheck, {220, 71, 180, 10}, S::HelixLines},
    {kGCodeAccuracyLabel, kLabel, {230, 89, 60, 8}, S::ApproximationAccuracy},
    {kGCodeAccuracy, ControlKind::ValueEdit, {292, 87, 40, 12}},
    {kGCodeAccuracyUnit, kLabel, {336, 89, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    {kGCodeOk, ControlKind::Button, {290, 362, 60, 14}, AppStringId::DialogOk},
    {kDialogCancel, ControlKind::CancelButton, {354, 362, 60, 14}, AppStringId::DialogCancel},
};
// In the template's units. The header edit spans 36 to 72 inside its group box (24 to 76), the
// footer edit 344 to 376 inside its own (332 to 380). The tabs end at 356, above the buttons at
// 362. A group box moved in kControls needs its rectangle moved here too.
constexpr QRect kHeaderAt(13, 36, 188, 36);
constexpr QRect kFooterAt(13, 344, 188, 32);
constexpr QRect kTabsAt(214, 116, 350, 240);
constexpr int kDialogWidth = 572;
constexpr int kDialogHeight = 384;

QComboBox* List(ControlDialog& dialog, int id) {
    return dialog.Control<QComboBox>(id);
}

// Entries are added in the order given, and callers rely on it: the selected index is what gets
// stored or converted.
void FillList(QComboBox* list, std::initializer_list<const char*> entries) {
    list->clear();
    for (const char* entry : entries)
        list->addItem(QString::fromLatin1(entry));
}

// A stored index shown as the entry; outside the list, no entry.
void SelectEntry(QComboBox* list, int index) {
    // Index -1 leaves the list without a selection. A stored digits of 8 in a list of 7 entries
    // shows nothing, and OnOk, finding -1, keeps the 8.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

// config_ is declared before spindle_, so it exists when the page is constructed on it, but it
// gets its values only in the body. Assign therefore comes before the page windows are created and
// before ShowValues.
CDialogGCode::CDialogGCode(const CNCConfig& config, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), messages_(messages), spindle_(config_) {
    config_.Assign(config);
    ::BuildControls(*this, kControls);
    AddControl(kGCodeHeader, new QPlainTextEdit, kHeaderAt);
    AddControl(kGCodeFooter, new QPlainTextEdit, kFooterAt);
    SetDialogFrame(*this, S::GCodeTitle, kDialogWidth, kDialogHeight);
    setWindowTitle(windowTitle() + QStringLiteral(": ") + QStringFromUtf8(config_.machine));
    SetCaption(*this, kGCodeG21, "G21 (mm)");
    // The order here must match the order of the words in AxisDirections: word 0 goes to X right,
    // word 1 to X left, and so on to word 5 for Z bottom.
    const int radios[] = {kGCodeXRight, kGCodeXLeft, kGCodeYRear, kGCodeYFront, kGCodeZTop, kGCodeZBottom};
    for (int i = 0; i < 6; ++i)
        SetCaption(*this, radios[i], CaptionWord(S::AxisDirections, i));

    // Only the OK button closes with OK, and only by a click: Enter presses no button.
    Require<QPushButton>(kGCodeOk).setAutoDefault(false);

    tabs_ = AddControl(kGCodeTabs, new QTabWidget, kTabsAt);
    tabs_->addTab(&spindle_.CreateWindow(tabs_), QStringFromUtf8(AppText(S::TabMillingSpindle)));
    // Whether beam_ holds a page is what the rest of the class asks, in BeamPage, the destructor
    // and OnOk; the level is tested only here.
    if (!IsLiteLevel()) {
        beam_.emplace(config_);
        tabs_->addTab(&beam_->CreateWindow(tabs_), QStringFromUtf8(AppText(S::TabBeam)));
    }
    // The tab widget shows the page of the chosen tab and hides the other.
    tabs_->setCurrentIndex(0);

    // The controls get their values before the handlers are registered. ShowValues calls the two
    // update methods itself, so the dialog starts out consistent without a click.
    ShowValues();
    ControlNotifications& notices = Notifications();
    for (const int id : {kGCodeNumbering, kGCodeAvoidComments, kGCodeSpecialEnd})
        notices.On(id, ControlNotice::Click, [this] { UpdateEnabling(); });
    // The helix check box is in this list because it alone, with arcs still written as arcs, also
    // brings up the accuracy field.
    for (const int id :
         {kGCodeArcRadius, kGCodeArcRelative, kGCodeArcAbsolute, kGCodeArcLines, kGCodeHelixLines})
        notices.On(id, ControlNotice::Click, [this] { UpdateArcControls(); });
    notices.On(kGCodeOk, ControlNotice::Click, [this] { OnOk(); });
}

// Members are destroyed before the base class deletes the child widgets. Without these calls the
// page windows would still exist after their page objects had gone.
CDialogGCode::~CDialogGCode() {
    // The page windows are children of the tabs; the pages go first.
    spindle_.DestroyWindow();
    if (beam_)
        beam_->DestroyWindow();
}

void CDialogGCode::ShowValues() {
    // In the two digit lists the index equals the number shown, so it is stored as it is. The step
    // list has gaps (index 2 is "5", index 3 is "10") and goes through NumberingEntryOfStep and
    // NumberingStepOfEntry instead.
    FillList(List(*this, kGCodeDigits), {"0", "1", "2", "3", "4", "5", "6"});
    FillList(List(*this, kGCodeNumberDigits), {"0", "1", "2", "3", "4", "5", "6"});
    FillList(List(*this, kGCodeNumberStep), {"1", "2", "5", "10"});
    SetControlText(*this, kGCodeExtension, config_.fileext);
    SetControlText(*this, kGCodeHeader, config_.header);
    SetControlText(*this, kGCodeFooter, config_.footer);
    SetChecked(*this, kGCodeNumbering, config_.numbers);
    SetChecked(*this, kGCodeG90, config_.G90);
    SetChecked(*this, kGCodeG21, config_.G21);
    SelectEntry(List(*this, kGCodeNumberDigits), config_.num_digits);
    SelectEntry(List(*this, kGCodeDigits), config_.digits);
    // One button of each pair is ticked; the inverted direction is the left, front or bottom one.
    // OnOk reads back just those three.
    SetChecked(*this, config_.inv_x ? kGCodeXLeft : kGCodeXRight, true);
    SetChecked(*this, config_.inv_y ? kGCodeYFront : kGCodeYRear, true);
    SetChecked(*this, config_.inv_z ? kGCodeZBottom : kGCodeZTop, true);
    SetControlText(*this, kGCodeCommentBegin, config_.comment_begin);
    SetControlText(*this, kGCodeCommentEnd, config_.comment_end);
    SetChecked(*this, kGCodeAvoidComments, config_.avoid_com);
    SelectEntry(List(*this, kGCodeNumberStep), NumberingEntryOfStep(config_.num_step));
    SetChecked(*this, kGCodeCR, config_.CR);
    SetChecked(*this, kGCodeLF, config_.LF);
    // No separate flag is stored for the special character: a non-empty lineend is the flag. OnOk
    // keeps to this by clearing the text when the box is not ticked.
    SetChecked(*this, kGCodeSpecialEnd, !config_.lineend.empty());
    SetControlText(*this, kGCodeLineEnd, config_.lineend);
    // The array index is the stored format_rad: 0 radius, 1 relative centre, 2 absolute centre, 3
    // lines. A value outside 0 to 3 ticks no button. OnOk tests for the same 3.
    const int arcs[] = {kGCodeArcRadius, kGCodeArcRelative, kGCodeArcAbsolute, kGCodeArcLines};
    if (config_.format_rad >= 0 && config_.format_rad <= 3)
        SetChecked(*this, arcs[config_.format_rad], true);
    SetChecked(*this, kGCodeHelixLines, config_.helix_lin);
    // Both updates read the check boxes and radio buttons, so they come after all of these are
    // set.
    UpdateEnabling();
    UpdateArcControls();
}

// This only enables or disables; the texts and selections stay in the controls. OnOk still reads
// the comment characters when comments are suppressed, so they are kept for later.
void CDialogGCode::UpdateEnabling() {
    const bool numbers = IsChecked(*this, kGCodeNumbering);
    EnableControls(*this, {kGCodeNumberDigits, kGCodeNumberStep}, numbers);
    EnableControls(*this, {kGCodeCommentBegin, kGCodeCommentEnd}, !IsChecked(*this, kGCodeAvoidComments));
    EnableControls(*this, {kGCodeLineEnd}, IsChecked(*this, kGCodeSpecialEnd));
}

void CDialogGCode::UpdateArcControls() {
    const bool lines = IsChecked(*this, kGCodeArcLines);
    // Arcs as lines make helices lines too.
    if (lines)
        SetChecked(*this, kGCodeHelixLines, true);
    // While arcs are lines the helix box is ticked and locked. Choosing another arc format unlocks
    // it but leaves the tick, as the earlier state is not remembered.
    EnableControls(*this, {kGCodeHelixLines}, !lines);
    const bool approximated = lines || IsChecked(*this, kGCodeHelixLines);
    ShowControls(*this, {kGCodeAccuracyLabel, kGCodeAccuracy, kGCodeAccuracyUnit}, approximated);
    LineEditField accuracy(Require<QLineEdit>(kGCodeAccuracy));
    // The field is written from config_.helix_acc on every call, so a number typed but not yet
    // stored by OK is replaced when an arc button is clicked.
    WriteDoubleOrUndefined(&accuracy, 3, approximated ? config_.helix_acc : kNoValue);
    // Taken back from the widget, not from the number, because OnOk compares texts to tell whether
    // the user edited the field. Any other place that writes this field must refresh the copy as
    // well.
    shownAccuracy_ = Require<QLineEdit>(kGCodeAccuracy).text();
}

// Stores the controls into config_ step by step and closes only if every step succeeds; a refusal
// returns with the dialog still open. c is config_ itself, not a second copy.
void CDialogGCode::OnOk() {
    CNCConfig& c = config_;
    // A refusal by the last check gives the working copy back as it was.
    CNCConfig before;
    before.Assign(config_);
    // The flag is true for the header and the footer, the two multi-line edits, and false for the
    // single-line fields.
    if (!ReadProgramText(*this, kGCodeExtension, messages_, false, c.fileext) ||
        !ReadProgramText(*this, kGCodeHeader, messages_, true, c.header))
        return;
    c.numbers = IsChecked(*this, kGCodeNumbering);
    // With numbering off, digits and step keep their stored values and show again when the dialog
    // is next opened. With it on, a missing digits selection keeps the old value, while
    // NumberingStepOfEntry is called even with -1.
    if (c.numbers) {
        if (const int digits = List(*this, kGCodeNumberDigits)->currentIndex(); digits >= 0)
            c.num_digits = digits;
        c.num_step = NumberingStepOfEntry(List(*this, kGCodeNumberStep)->currentIndex());
    }
    c.G90 = IsChecked(*this, kGCodeG90);
    c.G21 = IsChecked(*this, kGCodeG21);
    if (!ReadProgramText(*this, kGCodeCommentBegin, messages_, false, c.comment_begin) ||
        !ReadProgramText(*this, kGCodeCommentEnd, messages_, false, c.comment_end))
        return;
    c.avoid_com = IsChecked(*this, kGCodeAvoidComments);
    if (IsChecked(*this, kGCodeSpecialEnd)) {
        if (!ReadProgramText(*this, kGCodeLineEnd, messages_, false, c.lineend))
            return;
    } else {
        c.lineend.clear();
    }
    c.CR = IsChecked(*this, kGCodeCR);
    c.LF = IsChecked(*this, kGCodeLF);
    if (!ReadProgramText(*this, kGCodeFooter, messages_, true, c.footer))
        return;
    // UpdateResolution belongs to the change of digits and runs right after it. Without a
    // selection neither happens.
    if (const int digits = List(*this, kGCodeDigits)->currentIndex(); digits >= 0) {
        c.digits = digits;
        c.UpdateResolution();
    }
    c.inv_x = IsChecked(*this, kGCodeXLeft);
    c.inv_y = IsChecked(*this, kGCodeYFront);
    c.inv_z = IsChecked(*this, kGCodeZBottom);
    // The radius button is not passed: it is the case in which the other three are all off, which
    // is also what an empty selection looks like.
    c.format_rad = ArcFormatOfButtons(IsChecked(*this, kGCodeArcRelative),
                                      IsChecked(*this, kGCodeArcAbsolute), IsChecked(*this, kGCodeArcLines));
    c.helix_lin = IsChecked(*this, kGCodeHelixLines);
    // A field left as shown keeps the exact stored accuracy. With arcs and helices written as
    // arcs the field is hidden and the stored accuracy stays: the program still bounds the short
    // moves it leaves out by it, and the field shows it again when lines are chosen.
    if (c.format_rad == 3 || c.helix_lin) {
        LineEditField accuracy(Require<QLineEdit>(kGCodeAccuracy));
        // Untouched, the stored accuracy stays even where the field cannot show it as a value
        // (a negative one, or none).
        if (Require<QLineEdit>(kGCodeAccuracy).text() != shownAccuracy_)
            c.helix_acc = ReadDoubleMarked(&accuracy);
    }
    // The pages store last, after the dialog's own controls, and each can refuse. A refusal by the
    // spindle page means the beam page is not asked.
    if (!spindle_.Store(messages_))
        return;
    // At Lite the beam page does not exist and the beam codes keep their values.
    if (beam_ && !beam_->Store(messages_))
        return;
    // Checks the whole configuration, so it has to follow the last store. On refusal config_ goes
    // back to its values from before this click while the controls keep what the user typed.
    if (!ConfigTextsStorable(c, messages_)) {
        c.Assign(before);
        return;
    }
    // The accept() of this class does nothing, so closing with OK needs the base class version.
    ControlDialog::accept();
}
