// The dimension property dialog.
#include "dialogs/objects/CDialogDimenEdit.h"

#include <array>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/ComboFields.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/DraftDialogTexts.h"
#include "dialogs/objects/DraftingPictures.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoKrv.h"
#include "model/ProgramOptions.h"

namespace {

using Row = DialogRow<DimFields>;
using SizeRow = DialogRow<DimSizeFields>;

// Left column: the attribute block, "Custom Dimen Attributes", the text design and the arrows.
// Right column: the text details, the tolerances, suffix, unit and alignment.
constexpr std::array kDimRows = {
    Row{{kDimCustom, ControlKind::CheckBox, {7, 93, 128, 10}, ObjectDialogStringId::CustomDimenAttributes},
        Bind(&DimFields::custom)},
    Row{{-1, ControlKind::GroupBox, {7, 106, 196, 68}, ObjectDialogStringId::DimTextDesign}},
    Row{{-1, ControlKind::Label, {14, 120, 40, 8}, ObjectDialogStringId::DimTextFrame}},
    Row{{kDimFrame, ControlKind::ListCombo, {56, 117, 60, 60}}, Bind(&DimFields::frame)},
    Row{{-1, ControlKind::GroupBox, {7, 178, 196, 72}, ObjectDialogStringId::DimensionArrows}},
    Row{{kDimArrowsInside, ControlKind::RadioButton, {84, 190, 10, 10}}, Bind(&DimFields::arrowPlacement)},
    Row{{kDimArrowsOutside, ControlKind::RadioButton, {84, 208, 10, 10}}, Bind(&DimFields::arrowPlacement)},
    Row{{kDimArrowsAutomatic,
         ControlKind::RadioButton,
         {84, 226, 64, 10},
         ObjectDialogStringId::ArrowsAutomatic},
        Bind(&DimFields::arrowPlacement)},
    Row{{kDimInsidePicture, ControlKind::Label, {96, 188, 32, 14}}},
    Row{{kDimOutsidePicture, ControlKind::Label, {96, 206, 32, 14}}},
    Row{{kDimArrowSizePicture, ControlKind::Label, {148, 188, 12, 12}}},
    Row{{kDimOvershootPicture, ControlKind::Label, {148, 206, 12, 12}}},
    Row{{kDimGapPicture, ControlKind::Label, {148, 224, 12, 12}}},
    Row{{-1, ControlKind::GroupBox, {210, 7, 200, 46}, ObjectDialogStringId::DimTextDetails}},
    Row{{-1, ControlKind::Label, {216, 20, 30, 8}, ObjectDialogStringId::DimPrefix}},
    Row{{kDimPrefix, ControlKind::Edit, {250, 18, 60, 12}}, Bind(&DimFields::before)},
    Row{{kDimSymbol, ControlKind::ListCombo, {216, 35, 30, 80}}, Bind(&DimFields::symbol)},
    Row{{kDimArcLength, ControlKind::Button, {250, 34, 34, 14}}, Bind(&DimFields::arcLength)},
    Row{{kDimValue, ControlKind::EditCombo, {288, 35, 78, 120}}, Bind(&DimFields::value)},
    Row{{kDimUnderline, ControlKind::Button, {370, 34, 34, 14}}, Bind(&DimFields::underline)},
    Row{{-1, ControlKind::GroupBox, {210, 56, 200, 62}, ObjectDialogStringId::ToleranceSpecification}},
    Row{{kDimUpperOn, ControlKind::CheckBox, {216, 69, 10, 10}}, Bind(&DimFields::upperOn)},
    Row{{kDimUpperSign, ControlKind::ListCombo, {230, 67, 28, 60}}, Bind(&DimFields::upperSign)},
    Row{{kDimUpperText, ControlKind::Edit, {262, 67, 60, 12}}, Bind(&DimFields::upperText)},
    Row{{kDimSymmetricOn, ControlKind::CheckBox, {216, 85, 10, 10}}, Bind(&DimFields::symmetricOn)},
    Row{{kDimSymmetricSign, ControlKind::ListCombo, {230, 83, 28, 60}}, Bind(&DimFields::symmetricSign)},
    Row{{kDimSymmetricText, ControlKind::Edit, {262, 83, 60, 12}}, Bind(&DimFields::symmetricText)},
    Row{{kDimLowerOn, ControlKind::CheckBox, {216, 101, 10, 10}}, Bind(&DimFields::lowerOn)},
    Row{{kDimLowerSign, ControlKind::ListCombo, {230, 99, 28, 60}}, Bind(&DimFields::lowerSign)},
    Row{{kDimLowerText, ControlKind::Edit, {262, 99, 60, 12}}, Bind(&DimFields::lowerText)},
    Row{{-1, ControlKind::Label, {216, 126, 30, 8}, ObjectDialogStringId::DimSuffix}},
    Row{{kDimSuffix, ControlKind::Edit, {250, 124, 60, 12}}, Bind(&DimFields::after)},
    Row{{kDimUnitLabel, ControlKind::Label, {318, 126, 22, 8}, ObjectDialogStringId::DimUnit}},
    Row{{kDimUnit, ControlKind::ListCombo, {342, 124, 40, 80}}, Bind(&DimFields::unit)},
    Row{{kDimAlignmentLabel, ControlKind::Label, {216, 144, 80, 8}, ObjectDialogStringId::DimAlignment}},
    Row{{kDimReflex, ControlKind::CheckBox, {216, 156, 120, 10}, ObjectDialogStringId::DimReflexAngle},
        Bind(&DimFields::reflex)},
    Row{{kDimRadioFree,
         ControlKind::RadioButton,
         {216, 156, 120, 10},
         ObjectDialogStringId::DimAlignFree,
         kControlGroupStart},
        Bind(&DimFields::alignment)},
    Row{{kDimRadioHorizontal,
         ControlKind::RadioButton,
         {216, 168, 120, 10},
         ObjectDialogStringId::DimAlignHorizontal},
        Bind(&DimFields::alignment)},
    Row{{kDimRadioVertical,
         ControlKind::RadioButton,
         {216, 180, 120, 10},
         ObjectDialogStringId::DimAlignVertical},
        Bind(&DimFields::alignment)},
};

// Kept apart from kDimRows because ShowSizes shows these controls again whenever the custom box is
// clicked, and that must not overwrite what was typed in the other fields.
constexpr std::array kSizeRows = {
    SizeRow{{-1, ControlKind::Label, {14, 136, 40, 8}, ObjectDialogStringId::DimTextLine}},
    SizeRow{{kDimLineWidth, ControlKind::ListCombo, {56, 134, 50, 100}}, Bind(&DimSizeFields::lineWidth)},
    SizeRow{{-1, ControlKind::Label, {14, 154, 40, 8}, ObjectDialogStringId::DimTextHeight}},
    SizeRow{{kDimHeight, ControlKind::EditCombo, {56, 152, 50, 120}}, BindNumber(&DimSizeFields::height, 1)},
    SizeRow{{-1, ControlKind::Label, {112, 154, 44, 8}, ObjectDialogStringId::DimToleranceHeight}},
    SizeRow{{kDimToleranceHeight, ControlKind::ListCombo, {156, 152, 40, 60}},
            Bind(&DimSizeFields::toleranceHeight)},
    SizeRow{{kDimArrows, ControlKind::ListCombo, {14, 190, 60, 80}}, Bind(&DimSizeFields::marker)},
    SizeRow{{kDimArrowSize, ControlKind::Edit, {162, 188, 36, 12}}, BindNumber(&DimSizeFields::arrowSize, 4)},
    SizeRow{{kDimOvershoot, ControlKind::Edit, {162, 206, 36, 12}}, BindNumber(&DimSizeFields::overshoot, 4)},
    SizeRow{{kDimGap, ControlKind::Edit, {162, 224, 36, 12}}, BindNumber(&DimSizeFields::gap, 4)},
};

constexpr ObjectDialogLayout kDimLayout{
    kDimensionDialogId, ObjectDialogStringId::DimensionPropertiesTitle, 418, 256, QPoint(7, 7),
    QPoint(300, 236)};

// The position matters, not the text: entry n stands for width index n + 1, so "0.25" at entry 2
// is index 3. Inserting or reordering entries changes the width that gets stored.
constexpr std::array kLineWidths = {"0.13", "0.18", "0.25", "0.35", "0.5", "0.7", "1.0", "1.4"};
constexpr std::array kHeights = {"?",    "2.5",  "3.5",  "5.0",  "7.0", "10.0",
                                 "13.0", "18.0", "25.0", "35.0", "50.0"};
// Entry 1 is what turns the text block's TolScale flag on; entry 0 turns it off.
constexpr std::array kToleranceHeights = {"100%", "70%"};
// Serves both the upper and the lower row. The choice is bound as text and put in front of the
// typed number, so the empty entry means a tolerance without a sign.
constexpr std::array kUpperSigns = {"", "+", "-"};
constexpr std::array kSymmetricSigns = {"", "\xC2\xB1"};
// Entry 0 must stay the empty one: the arc-length handler selects index 0 to clear the symbol, and
// the symbol handler takes any other index as a symbol.
constexpr std::array kSymbols = {"", "R", "\xC3\xB8", "M", "SW"};
constexpr std::array kUnits = {"", "\xC2\xB0", "'", "\""};

// Each tolerance row: its check box, sign list and field.
struct ToleranceRowIds {
    int check;
    int sign;
    int text;
};
// Ties each check box to the two controls it governs. InitDialog, ShowToleranceRow and the click
// handlers all walk this table.
constexpr std::array kToleranceRows = {
    ToleranceRowIds{kDimUpperOn, kDimUpperSign, kDimUpperText},
    ToleranceRowIds{kDimSymmetricOn, kDimSymmetricSign, kDimSymmetricText},
    ToleranceRowIds{kDimLowerOn, kDimLowerSign, kDimLowerText},
};

// Clears the box first, so filling it again does not double the entries. The array order becomes
// the entry index, on which the controls bound to an int depend.
template <size_t N> void FillTexts(QComboBox& box, const std::array<const char*, N>& entries) {
    ComboBoxField field(box);
    field.Clear();
    for (const char* entry : entries)
        field.AddEntry(entry);
}

// The sign and the rest of a shown tolerance text.
void ShowTolerance(const std::string& text, std::string& sign, std::string& rest) {
    // The order counts: the whole text goes into rest first, then the sign is split off it, so
    // "+0.1" ends as sign "+" and rest "0.1". ReadText joins the two again.
    rest = DraftTextShown(text);
    sign = SplitToleranceSign(rest);
}

} // namespace

// The base class takes the dimension over before the members are set up, so Dimension() is already
// usable when working_ copies its text block. The dimension must not be null. The body needs the
// controls of the row tables and therefore comes after fields_ and sizes_.
CDialogDimenEdit::CDialogDimenEdit(GCNCKernova& model, std::unique_ptr<GDimen> dimension)
    : CDialogObjectEdit(model, std::move(dimension), kDimLayout), working_(Dimension().Text()),
      fields_(*this, kDimRows), sizes_(*this, kSizeRows) {
    Require<QWidget>(kObjectLineStyle).hide();
    for (const int id : {kDimArcLength, kDimUnderline}) {
        auto* button = Control<QPushButton>(id);
        // Checkable makes the button a toggle whose state can be read as a bool field. Without
        // auto-default off, Qt would let Enter press a focused button here instead of confirming
        // the dialog.
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setIconSize(QSize(48, 16));
    }
}

CDialogDimenEdit::~CDialogDimenEdit() = default;

// Unchecked cast, valid because the constructor accepts only a GDimen; callers must know that
// Object() is not null.
GDimen& CDialogDimenEdit::Dimension() const {
    return static_cast<GDimen&>(*Object());
}

bool CDialogDimenEdit::IsAngle() const {
    return dynamic_cast<const GDimAng*>(Object()) != nullptr;
}

// Decided by exclusion: whatever is not a radius, diameter or angle dimension counts as linear. A
// new kind of dimension would therefore get the alignment buttons unless it is excluded here too.
bool CDialogDimenEdit::IsLinear() const {
    return dynamic_cast<const GDimRad*>(Object()) == nullptr &&
           dynamic_cast<const GDimDia*>(Object()) == nullptr && !IsAngle();
}

// Works in a fixed order: fill the lists, hide what this kind of dimension does not offer, show
// the values, then register the handlers. A list box can only select an entry it already has, so
// filling must precede showing, and with the handlers registered last the first showing cannot run
// them.
void CDialogDimenEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GDimen& dimension = Dimension();

    FillPictureBox(Require<QComboBox>(kDimFrame), QSize(48, 20), std::array{0, 1, 2}, DimFramePicture);
    FillPictureBox(Require<QComboBox>(kDimArrows), QSize(32, 16), std::array{0, 1, 2, 3}, EndMarkPicture);
    FillTexts(Require<QComboBox>(kDimLineWidth), kLineWidths);
    FillTexts(Require<QComboBox>(kDimHeight), kHeights);
    FillTexts(Require<QComboBox>(kDimToleranceHeight), kToleranceHeights);
    FillTexts(Require<QComboBox>(kDimSymbol), kSymbols);
    // Entry n of the box is kValueFormats[n]; entry 0 is the custom one, which ReadText leaves out
    // when it looks for a format. The text is passed with its length, so it does not have to end
    // in a null character.
    auto* formats = Control<QComboBox>(kDimValue);
    formats->clear();
    for (const ValueFormat& format : kValueFormats)
        formats->addItem(QString::fromUtf8(format.text.data(), static_cast<qsizetype>(format.text.size())));
    FillTexts(Require<QComboBox>(kDimUpperSign), kUpperSigns);
    FillTexts(Require<QComboBox>(kDimSymmetricSign), kSymmetricSigns);
    FillTexts(Require<QComboBox>(kDimLowerSign), kUpperSigns);
    FillTexts(Require<QComboBox>(kDimUnit), kUnits);

    Require<QPushButton>(kDimArcLength).setIcon(ArcLengthPicture());
    Require<QPushButton>(kDimUnderline).setIcon(UnderlinePicture());
    Require<QLabel>(kDimInsidePicture).setPixmap(ArrowPlacementPicture(0));
    Require<QLabel>(kDimOutsidePicture).setPixmap(ArrowPlacementPicture(1));
    Require<QLabel>(kDimArrowSizePicture).setPixmap(DimSizePicture(0));
    Require<QLabel>(kDimOvershootPicture).setPixmap(DimSizePicture(1));
    Require<QLabel>(kDimGapPicture).setPixmap(DimSizePicture(2));

    // The arc-length mark is offered for the dimension of an arc or circle only.
    const bool arcContour = dimension.HasContour() && dimension.GetContour().CurveType() == CURVE_CIRCLE;
    Require<QWidget>(kDimArcLength).setVisible(arcContour);
    Require<QWidget>(kDimUnit).setVisible(IsAngle());
    Require<QWidget>(kDimUnitLabel).setVisible(IsAngle());
    Require<QWidget>(kDimReflex).setVisible(IsAngle());
    for (const int id : {kDimAlignmentLabel, kDimRadioFree, kDimRadioHorizontal, kDimRadioVertical})
        Require<QWidget>(id).setVisible(IsLinear());

    DimFields shown;
    shown.custom = dimension.GetDimStyle().local;
    shown.frame = working_.FrameKind();
    shown.before = DraftTextShown(working_.Before());
    // The unit is needed before the value can be split, since SplitValueSymbol is given both. It
    // takes the symbol off rest, and what remains is the own value text shown for a value that is
    // not automatic.
    const std::string unit = DraftTextShown(working_.UnitText());
    std::string rest = DraftTextShown(working_.Value());
    shown.symbol = SplitValueSymbol(rest, unit);
    shown.value = working_.AutoValue()
                      ? std::string(kValueFormats[static_cast<size_t>(ValueFormatEntry(working_.Acc()))].text)
                      : rest;
    shown.arcLength = working_.ArcMark();
    shown.underline = working_.NotToScale();
    shown.after = DraftTextShown(working_.After());
    shown.unit = unit;
    std::string first;
    std::string second;
    // GetToleranceTexts returns the mode and fills first and second; ToleranceRowsOf spreads them
    // over the three rows. In mode 3 first is the upper and second the lower text, while modes 1,
    // 2 and 4 use first alone, for the upper, lower or symmetric row.
    const ToleranceRows rows = ToleranceRowsOf(working_.GetToleranceTexts(first, second), first, second);
    shown.upperOn = rows.upper;
    ShowTolerance(rows.upperText, shown.upperSign, shown.upperText);
    shown.symmetricOn = rows.symmetric;
    ShowTolerance(rows.symmetricText, shown.symmetricSign, shown.symmetricText);
    shown.lowerOn = rows.lower;
    ShowTolerance(rows.lowerText, shown.lowerSign, shown.lowerText);
    const uint32_t align = dimension.GetAlign();
    shown.reflex = (align & kDimAlignReflex) != 0;
    // The horizontal bit is tested first and wins if both bits are set; with neither set the
    // dimension is free.
    shown.alignment = (align & kDimAlignHorizontal) != 0 ? 1 : (align & kDimAlignVertical) != 0 ? 2 : 0;
    shown.arrowPlacement = dimension.GetDimStyle().dir;
    // An automatic value whose precision no entry stands for shows the custom entry, empty.
    fields_.Show(shown);

    // Runs after the fields are shown because it takes the state from the check boxes; rows that
    // are off lose their sign list and text field from view.
    for (const ToleranceRowIds& row : kToleranceRows)
        ShowToleranceRow(row.check, Require<QAbstractButton>(row.check).isChecked());
    ShowSizes(shown.custom);

    ControlNotifications& notices = Notifications();
    notices.On(kDimCustom, ControlNotice::Click,
               [this] { ShowSizes(Require<QAbstractButton>(kDimCustom).isChecked()); });
    // The arc-length mark and a symbol exclude each other. Checking the mark selects the empty
    // symbol, and the handler below ignores index 0, so the two cannot set each other off in a
    // circle.
    notices.On(kDimArcLength, ControlNotice::Click, [this] {
        if (Require<QAbstractButton>(kDimArcLength).isChecked())
            Require<QComboBox>(kDimSymbol).setCurrentIndex(0);
    });
    notices.On(kDimSymbol, ControlNotice::SelectionChange, [this] {
        if (Require<QComboBox>(kDimSymbol).currentIndex() != 0)
            Require<QAbstractButton>(kDimArcLength).setChecked(false);
    });
    for (const ToleranceRowIds& row : kToleranceRows)
        notices.On(row.check, ControlNotice::Click, [this, id = row.check] { OnToleranceRow(id); });
}

// Reads from the dimension or the program options, not from working_, so clicking the custom box
// replaces sizes typed but not yet confirmed. Turning it off and on again brings back the
// dimension's stored sizes.
void CDialogDimenEdit::ShowSizes(bool custom) {
    const GDimen& dimension = Dimension();
    DimSizeFields sizes;
    if (custom) {
        const DimStyle& style = dimension.GetDimStyle();
        // Width index to list entry: index 3 selects entry 2, "0.25". OnOk adds the 1 back.
        sizes = {dimension.Text().TextLineWidth() - 1,
                 dimension.Text().Height(),
                 dimension.Text().TolScale() ? 1 : 0,
                 style.marker,
                 style.size,
                 style.ext,
                 style.gap};
    } else {
        // The arrow box shows the dimension's own mark kind in either case.
        sizes = {gProgramOptions.dimLineWidth - 1,
                 gProgramOptions.dimtextheight,
                 gProgramOptions.tolscale ? 1 : 0,
                 dimension.GetDimStyle().marker,
                 gProgramOptions.arrowlen,
                 gProgramOptions.dimext,
                 gProgramOptions.dimgap};
    }
    sizes_.Show(sizes);
    // Disabled sizes are for display only; OnOk reads them only while the custom box is checked,
    // so the program's defaults never end up in the dimension.
    for (const int id :
         {kDimLineWidth, kDimHeight, kDimToleranceHeight, kDimArrows, kDimArrowSize, kDimOvershoot, kDimGap})
        Require<QWidget>(id).setEnabled(custom);
}

// Sets one row to the given state, whether the user clicked its box or another row forced it off.
// A row switched off keeps its text, so the text is there again when the row is switched back on
// before OK.
void CDialogDimenEdit::ShowToleranceRow(int checkId, bool on) {
    for (const ToleranceRowIds& row : kToleranceRows) {
        if (row.check != checkId)
            continue;
        auto* check = Control<QAbstractButton>(row.check);
        // In Qt, setChecked does not emit clicked, so switching a row off from code does not come
        // back through OnToleranceRow.
        if (check->isChecked() != on)
            check->setChecked(on);
        for (const int id : {row.sign, row.text}) {
            Require<QWidget>(id).setVisible(on);
            Require<QWidget>(id).setEnabled(on);
        }
    }
}

void CDialogDimenEdit::OnToleranceRow(int checkId) {
    const bool checked = Require<QAbstractButton>(checkId).isChecked();
    // The symmetric deviation excludes the other two; upper and lower go together.
    if (checkId == kDimUpperOn) {
        // Upper and lower do not switch each other: each may be on alone, or both at once. Only
        // checking one of them clears the symmetric row, and unchecking turns no other row on, so
        // all three can be off.
        ShowToleranceRow(kDimUpperOn, checked);
        if (checked)
            ShowToleranceRow(kDimSymmetricOn, false);
    } else if (checkId == kDimSymmetricOn) {
        // Checking the symmetric row while upper and lower are on switches both off and leaves one
        // row showing.
        if (checked) {
            ShowToleranceRow(kDimUpperOn, false);
            ShowToleranceRow(kDimLowerOn, false);
        }
        ShowToleranceRow(kDimSymmetricOn, checked);
    } else {
        if (checked)
            ShowToleranceRow(kDimSymmetricOn, false);
        ShowToleranceRow(kDimLowerOn, checked);
    }
}

// The sizes are tested before the base class goes on with OK. Returning early leaves the dialog
// open with nothing written to the dimension.
void CDialogDimenEdit::accept() {
    if (Object() != nullptr && !sizes_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

// Changes only the working copy; the dimension itself stays untouched until OnOk has compared the
// two. The values last shown serve as the baseline for telling what the user edited, and
// DraftTextStored gets the old text so that an unedited one can keep its stored form.
void CDialogDimenEdit::ReadText(const DimFields& read) {
    const DimFields& shown = fields_.Shown();
    working_.SetFrameKind(read.frame);
    working_.SetBefore(DraftTextStored(read.before, working_.Before()));

    // The value is made again only when its symbol or format or text was touched, so that an
    // untouched value (an angle in minutes, a text of an older file) stays exactly as it is.
    if (read.symbol != shown.symbol || read.value != shown.value) {
        // If the stored prefix already shows as the chosen symbol it is kept byte for byte; only a
        // different choice is turned into its stored spelling.
        const std::string symbol = DraftTextShown(working_.Prefix()) == read.symbol
                                       ? working_.Prefix()
                                       : DimSymbolStored(read.symbol);
        int entry = 0;
        // Starts at 1 because entry 0 is the custom one. A text that matches no format leaves
        // entry at 0 and becomes the dimension's own text.
        for (size_t index = 1; index < kValueFormats.size(); ++index) {
            if (read.value == kValueFormats[index].text)
                entry = static_cast<int>(index);
        }
        if (entry != 0) {
            // Changing only the symbol of an automatic value also ends up here, because the box
            // still holds the format's text; the value stays automatic and just gets the new
            // symbol.
            working_.SetAutoValue(true);
            working_.SetValue(-1.0, symbol, ValueFormatAcc(entry));
        } else {
            // Own text is stored in one piece with its symbol: "R" and "25" become "R25". It no
            // longer follows the measured value, so the automatic flag goes off.
            working_.SetText(symbol + read.value);
            working_.SetAutoValue(false);
        }
    }
    // Guarded like the value, so a unit left alone is not written again.
    if (read.unit != shown.unit)
        working_.SetUnitText(DraftTextStored(read.unit, working_.UnitText()));
    working_.SetAfter(DraftTextStored(read.after, working_.After()));

    // The arc-length mark counts only where it is offered.
    const bool arcLength = read.arcLength && !Require<QWidget>(kDimArcLength).isHidden();
    if (arcLength != working_.ArcMark())
        working_.SetArcMark(arcLength);
    working_.SetNotToScale(read.underline);

    // Sign and number are joined again, "+" and "0.1" to "+0.1", undoing the split made for
    // display. ToleranceModeOf then reduces the three check boxes to the one mode that is stored.
    ToleranceRows rows;
    rows.upper = read.upperOn;
    rows.upperText = read.upperSign + read.upperText;
    rows.symmetric = read.symmetricOn;
    rows.symmetricText = read.symmetricSign + read.symmetricText;
    rows.lower = read.lowerOn;
    rows.lowerText = read.lowerSign + read.lowerText;
    const int32_t mode = ToleranceModeOf(rows);
    // Texts shown as they were keep their bytes (the mode's texts as the block holds them).
    std::string first;
    std::string second;
    // The old texts can be compared only while the mode is the same. Going from upper only (1) to
    // lower only (2), first still holds the upper text, which says nothing about the lower row, so
    // the typed text is taken as it is.
    const bool sameMode = working_.GetToleranceTexts(first, second) == mode;
    const auto stored = [&](const std::string& text, const std::string& old) {
        return sameMode ? DraftTextStored(text, old) : text;
    };
    switch (mode) {
    case 4:
        working_.SetTolerance(4, stored(rows.symmetricText, first), {});
        break;
    case 3:
        working_.SetTolerance(3, stored(rows.upperText, first), stored(rows.lowerText, second));
        break;
    case 1:
        working_.SetTolerance(1, stored(rows.upperText, first), {});
        break;
    // A lower tolerance alone goes into the first slot; only in mode 3 does it take the second.
    case 2:
        working_.SetTolerance(2, stored(rows.lowerText, first), {});
        break;
    default:
        // With no row on, both texts are cleared, even if the hidden fields still hold something.
        working_.SetTolerance(0, {}, {});
        break;
    }
}

// Collects the edits in copies (working_, align, style), compares them with the dimension and
// writes only if something differs. The kind checks are repeated here, so a value held by a hidden
// control has no effect on the alignment bits.
void CDialogDimenEdit::OnOk() {
    GDimen& dimension = Dimension();
    const DimFields read = fields_.Read();
    ReadText(read);
    const ObjectAttributes after = GetAttributes();

    // Alignment: the horizontal, vertical and reflex bits are the controls' alone; a kind
    // without those controls keeps none of them.
    uint32_t align = dimension.GetAlign() & ~(kDimAlignHorizontal | kDimAlignVertical | kDimAlignReflex);
    if (IsLinear() && read.alignment == 1)
        align |= kDimAlignHorizontal;
    else if (IsLinear() && read.alignment == 2)
        align |= kDimAlignVertical;
    if (IsAngle() && read.reflex)
        align |= kDimAlignReflex;

    // A copy, so that the comparison below still sees the dimension's stored style.
    DimStyle style = dimension.GetDimStyle();
    style.local = read.custom;
    // Only the three known placements are taken over; any other reading leaves the stored one in
    // place.
    if (read.arrowPlacement >= 0 && read.arrowPlacement <= 2)
        style.dir = read.arrowPlacement;
    // The own sizes change only while they are the dimension's own; else they stay as they are.
    if (read.custom) {
        const DimSizeFields sizes = sizes_.Read();
        // List entry back to width index: entry 2, "0.25", is stored as 3.
        working_.SetTextLineWidth(sizes.lineWidth + 1);
        working_.SetHeight(static_cast<float>(sizes.height));
        working_.SetTolScale(sizes.toleranceHeight == 1);
        // A negative entry means no mark is selected, and the stored kind is kept.
        if (sizes.marker >= 0)
            style.marker = sizes.marker;
        style.size = static_cast<float>(sizes.arrowSize);
        style.ext = static_cast<float>(sizes.overshoot);
        style.gap = static_cast<float>(sizes.gap);
    }

    // Text, style, alignment and attributes must all be equal to leave early; the dimension is
    // then not written and SetChanged is not called. A property added to this dialog has to join
    // this test, or an edit to it alone would be dropped.
    if (!AttributesChanged(after) && align == dimension.GetAlign() && style == dimension.GetDimStyle() &&
        working_.Equals(dimension.Text()))
        return;
    ObjectAttributesApply(dimension, after);
    // The working copy replaces the whole text block, which is why ReadText must leave untouched
    // parts as they were.
    dimension.SetDimText(working_);
    dimension.Invalidate();
    dimension.SetAlign(align);
    dimension.SetStyle(style);
    SetChanged();
}

// The type is tested before ownership is released. On a mismatch object still owns the pointer and
// destroys it on return; otherwise the released pointer goes straight into a new unique_ptr, so it
// has an owner even if building the dialog throws.
std::unique_ptr<ObjectEditDialog> MakeDimensionDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GDimen*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogDimenEdit>(
        model, std::unique_ptr<GDimen>(static_cast<GDimen*>(object.release())));
}
