// The property dialogs of the drawing symbols.
#include "dialogs/objects/CDialogSymbolEdit.h"

#include <array>
#include <cctype>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/objects/DraftDialogTexts.h"
#include "dialogs/objects/DraftingPictures.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "drafting/dimensions/DimText.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "model/ProgramOptions.h"

namespace {

// Every symbol dialog: the attribute block (7, 7, 196 x 80), the "Font Size" pair below it, the
// symbol's own box from y 108, and OK and Cancel at the bottom right.
using HeightRow = DialogRow<SymbolHeightFields>;
// Holds four symbol dialogs (roughness, edge, datum, form tolerance) on a common base that handles
// the font size pair. Each InitDialog runs the base first, turns the symbol's stored texts into
// shown ones and fills its rows. Each OnOk reads everything, converts it back with the stored
// texts at hand, and returns early if nothing differs; otherwise it writes attributes, symbol
// values and height, then calls SetChanged. The factories at the end check the object's type
// before building a dialog.
constexpr std::array kHeightRows = {
    HeightRow{
        {kSymbolOwnHeight, ControlKind::CheckBox, {7, 93, 62, 10}, ObjectDialogStringId::SymbolFontSize},
        Bind(&SymbolHeightFields::own)},
    HeightRow{{kSymbolHeight, ControlKind::Edit, {70, 92, 50, 12}},
              BindNumber(&SymbolHeightFields::height, 4)},
    HeightRow{{-1, ControlKind::Label, {124, 94, 20, 8}, ObjectDialogStringId::Millimetres}},
};

// The dialogs share the width and differ in height; the buttons sit 20 above the bottom edge, so a
// height of 250 puts them at y 230. The OK id is passed in because the dialogs do not all use the
// same one.
constexpr ObjectDialogLayout SymbolLayout(int templateId, AppStringRef title, int height, int okId) {
    return {templateId, title, 210, height, QPoint(7, 7), QPoint(93, height - 20), okId};
}

// The values of the picture boxes.
constexpr std::array kFirst3 = {0, 1, 2};
// The values run from 0 without gaps, so a row's index in the box and its value are the same
// number.
constexpr std::array kLays = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array kCharacteristics = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Gives 0, 1 or 2; PlaceLoneLine acts only when both of its pairs give 1.
int LineCount(const TextPair& pair) {
    return (pair.first.empty() ? 0 : 1) + (pair.second.empty() ? 0 : 1);
}

// The pair to store for the two fields read: placed as the symbol keeps a lone line, and each
// line that shows what the symbol holds keeps its bytes.
TextPair StoredPair(const TextPair& read, const TextPair& stored) {
    // The fields hold shown text, so the stored pair is converted too before the two are compared.
    // With {"3.2", ""} stored, the roughness dialog shows 3.2 in the lower field and reads {"",
    // "3.2"}; placing it gives {"3.2", ""} again, and an untouched symbol compares equal.
    const TextPair shownStored{DraftTextShown(stored.first), DraftTextShown(stored.second)};
    const TextPair placed = PlaceLoneLine(read, shownStored);
    // Each line is matched with the stored line of the same position, which is why the placing has
    // to come first.
    return {DraftTextStored(placed.first, stored.first), DraftTextStored(placed.second, stored.second)};
}

} // namespace

// Moves a single line to the position where the stored pair has its single line: read {"", "1.6"}
// over stored {"3.2", ""} gives {"1.6", ""}. If either pair is empty or has two lines, there is no
// such position to follow and the read pair stays as typed.
TextPair PlaceLoneLine(const TextPair& read, const TextPair& stored) {
    if (LineCount(read) != 1 || LineCount(stored) != 1)
        return read;
    const std::string& lone = read.first.empty() ? read.second : read.first;
    return stored.first.empty() ? TextPair{"", lone} : TextPair{lone, ""};
}

// ---- The shared "Font Size" pair ----------------------------------------------------------

CDialogSymbolEdit::CDialogSymbolEdit(GCNCKernova& model, std::unique_ptr<GObject> symbol,
                                     const ObjectDialogLayout& layout)
    : CDialogObjectEdit(model, std::move(symbol), layout), height_(*this, kHeightRows) {}

CDialogSymbolEdit::~CDialogSymbolEdit() = default;

// Unchecked cast: the derived constructors each pass in a symbol class, and an object must be
// present.
GSymbol& CDialogSymbolEdit::Symbol() const {
    return static_cast<GSymbol&>(*Object());
}

void CDialogSymbolEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // The number can be typed only while the symbol has its own height, so the enabled state
    // follows the same flag as the check box.
    height_.Show({Symbol().IsLocal(), Symbol().TextHeight()});
    Require<QWidget>(kSymbolHeight).setEnabled(Symbol().IsLocal());
    Notifications().On(kSymbolOwnHeight, ControlNotice::Click, [this] { OnOwnHeight(); });
}

// Shows the height that would apply after the click: the symbol's when ticked, the program's
// default when not. Both controls are rewritten, so a number typed before the click is lost, while
// the symbol itself is not touched until OnOk.
void CDialogSymbolEdit::OnOwnHeight() {
    const bool own = Require<QAbstractButton>(kSymbolOwnHeight).isChecked();
    height_.Show({own, own ? Symbol().TextHeight() : gProgramOptions.dimtextheight});
    Require<QWidget>(kSymbolHeight).setEnabled(own);
}

// Serves the derived dialogs as well. The height is the one number field among their rows; the
// others are texts and choices that need no such check.
void CDialogSymbolEdit::accept() {
    if (Object() != nullptr && !height_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

// With the box unticked the field shows the program's default, which must not end up in the
// symbol. For an own height of 5 and a default of 3.5 the field reads 3.5, and this puts the 5
// back, so the height does not look changed.
SymbolHeightFields CDialogSymbolEdit::ReadHeight() const {
    SymbolHeightFields read = height_.Read();
    if (!read.own)
        read.height = Symbol().OwnHeight();
    return read;
}

// The height is stored as a float, so the typed double is narrowed before comparing. A value such
// as 2.7 has no exact float form and would otherwise differ from itself on each OK.
bool CDialogSymbolEdit::HeightDiffers(const SymbolHeightFields& read) const {
    return read.own != Symbol().IsLocal() || static_cast<float>(read.height) != Symbol().OwnHeight();
}

// Expects the result of ReadHeight, not the raw fields; that way an unticked box writes the
// symbol's own height back instead of the default.
void CDialogSymbolEdit::ApplyHeight(const SymbolHeightFields& read) {
    Symbol().SetLocal(read.own);
    Symbol().SetTextHeight(static_cast<float>(read.height));
}

// ---- Roughness ----------------------------------------------------------------------------

namespace {

using RoughRow = DialogRow<RoughnessFields>;
// The bar line row has no binding: it is a label that carries a picture, so Show and Read have no
// member for it.
constexpr std::array kRoughRows = {
    RoughRow{{kObjectFrame, ControlKind::GroupBox, {7, 108, 196, 114}, ObjectDialogStringId::SymbolGroup}},
    RoughRow{{kRoughExtension, ControlKind::ListCombo, {140, 118, 50, 60}},
             Bind(&RoughnessFields::extension)},
    RoughRow{{kRoughRa1, ControlKind::Edit, {14, 134, 50, 12}}, Bind(&RoughnessFields::ra1)},
    RoughRow{{kRoughRa2, ControlKind::Edit, {14, 150, 50, 12}}, Bind(&RoughnessFields::ra2)},
    RoughRow{{kRoughTreat, ControlKind::Edit, {100, 134, 70, 12}}, Bind(&RoughnessFields::treat)},
    RoughRow{{kRoughBarLine, ControlKind::Label, {100, 148, 70, 3}}},
    RoughRow{{kRoughRz1, ControlKind::Edit, {100, 152, 70, 12}}, Bind(&RoughnessFields::rz1)},
    RoughRow{{kRoughRz2, ControlKind::Edit, {100, 168, 70, 12}}, Bind(&RoughnessFields::rz2)},
    RoughRow{{kRoughType, ControlKind::ListCombo, {14, 168, 60, 60}}, Bind(&RoughnessFields::type)},
    RoughRow{{kRoughAllow, ControlKind::Edit, {14, 202, 50, 12}}, Bind(&RoughnessFields::allow)},
    RoughRow{{kRoughLay, ControlKind::ListCombo, {100, 200, 50, 60}}, Bind(&RoughnessFields::lay)},
};

} // namespace

CDialogRoughEdit::CDialogRoughEdit(GCNCKernova& model, std::unique_ptr<GRoughness> roughness)
    : CDialogSymbolEdit(
          model, std::move(roughness),
          SymbolLayout(kRoughnessDialogId, ObjectDialogStringId::SurfaceSymbolTitle, 250, kSymbolOkId)),
      fields_(*this, kRoughRows) {}

CDialogRoughEdit::~CDialogRoughEdit() = default;

GRoughness& CDialogRoughEdit::Roughness() const {
    return static_cast<GRoughness&>(*Object());
}

// The order matters: the picture boxes need their entries before Show can select one, and the
// visibility of the dependent controls is worked out from those selections.
void CDialogRoughEdit::InitDialog() {
    CDialogSymbolEdit::InitDialog();
    if (Object() == nullptr)
        return;
    FillPictureBox(Require<QComboBox>(kRoughExtension), QSize(24, 24), kFirst3, RoughnessExtensionPicture);
    FillPictureBox(Require<QComboBox>(kRoughType), QSize(48, 48), kFirst3, RoughnessTypePicture);
    FillPictureBox(Require<QComboBox>(kRoughLay), QSize(16, 16), kLays, RoughnessLayPicture);
    Require<QLabel>(kRoughBarLine).setPixmap(RoughnessBarLinePicture());

    const GRoughness& symbol = Roughness();
    RoughnessFields shown;
    std::string first;
    std::string second;
    symbol.GetRaTexts(first, second);
    // A lone value shows in the lower field.
    shown.ra1 = second.empty() ? std::string() : DraftTextShown(first);
    shown.ra2 = DraftTextShown(second.empty() ? first : second);
    shown.treat = DraftTextShown(symbol.GetTreat());
    // Reuses first and second, so from here on they hold the Rz pair. The test for the extension
    // below depends on that.
    symbol.GetRzTexts(first, second);
    // A lone value of the pair shows in the first field.
    shown.rz1 = DraftTextShown(first.empty() ? second : first);
    // For a stored pair of "" and "6.3" the value has already gone to the first field, and this
    // one stays empty so it does not appear twice.
    shown.rz2 = first.empty() ? std::string() : DraftTextShown(second);
    shown.allow = DraftTextShown(symbol.GetAllow());
    shown.type = symbol.GetType();
    // The all-around flag wins over the texts. Without it, a text on or under the bar is enough to
    // choose the form with the bar, since the plain stroke would hide that text.
    if (symbol.IsAllAround())
        shown.extension = 2;
    else if (!first.empty() || !second.empty() || !symbol.GetTreat().empty())
        shown.extension = 1;
    shown.lay = symbol.GetTexture();
    fields_.Show(shown);
    // Called once by hand after Show, because the handlers that follow are registered only below.
    ShowExtension();
    ShowLay();
    Notifications().On(kRoughExtension, ControlNotice::SelectionChange, [this] { ShowExtension(); });
    Notifications().On(kRoughType, ControlNotice::SelectionChange, [this] { ShowLay(); });
}

void CDialogRoughEdit::ShowExtension() {
    // The texts on and under the bar belong to the bar; the plain stroke hides them (they keep
    // what they hold and are stored as they are).
    const bool bar = Require<QComboBox>(kRoughExtension).currentIndex() != 0;
    for (const int id : {kRoughTreat, kRoughBarLine, kRoughRz1, kRoughRz2})
        Require<QWidget>(id).setVisible(bar);
}

// The lay is offered for type 1 alone. Hiding the box does not clear it, so OnOk still reads and
// stores its selection for the other types.
void CDialogRoughEdit::ShowLay() {
    Require<QWidget>(kRoughLay).setVisible(Require<QComboBox>(kRoughType).currentIndex() == 1);
}

void CDialogRoughEdit::OnOk() {
    GRoughness& symbol = Roughness();
    const ObjectAttributes after = GetAttributes();
    const SymbolHeightFields height = ReadHeight();
    const RoughnessFields read = fields_.Read();
    // Copies of the stored pairs are kept, as they serve twice: to restore position and bytes, and
    // to tell whether something changed.
    TextPair storedRa;
    symbol.GetRaTexts(storedRa.first, storedRa.second);
    TextPair storedRz;
    symbol.GetRzTexts(storedRz.first, storedRz.second);
    const TextPair ra = StoredPair({read.ra1, read.ra2}, storedRa);
    const TextPair rz = StoredPair({read.rz1, read.rz2}, storedRz);
    const std::string treat = DraftTextStored(read.treat, symbol.GetTreat());
    const std::string allow = DraftTextStored(read.allow, symbol.GetAllow());
    // Only the all-around choice is stored. Entries 0 and 1 differ in what the dialog shows, and
    // the next opening derives them again from the texts, so switching between those two is no
    // change by itself.
    const bool allAround = read.extension == 2;
    // Each value written below must also appear in this comparison; one left out could be edited
    // alone and then dropped by the early return.
    const bool same = ra == storedRa && rz == storedRz && treat == symbol.GetTreat() &&
                      allow == symbol.GetAllow() && read.type == symbol.GetType() &&
                      allAround == symbol.IsAllAround() && read.lay == symbol.GetTexture() &&
                      !HeightDiffers(height);
    if (same && !AttributesChanged(after))
        return;
    ObjectAttributesApply(symbol, after);
    symbol.SetRaTexts(ra.first, ra.second);
    symbol.SetRzTexts(rz.first, rz.second);
    symbol.SetType(read.type);
    symbol.SetAllAround(allAround);
    symbol.SetTreat(treat);
    symbol.SetAllow(allow);
    symbol.SetTexture(read.lay);
    ApplyHeight(height);
    SetChanged();
}

// ---- Edge ---------------------------------------------------------------------------------

namespace {

using EdgeRow = DialogRow<EdgeFields>;
// The three radio buttons share one member, which holds the index of the checked one. Their order
// here must match kEdgeAligns.
constexpr std::array kEdgeRows = {
    EdgeRow{{kObjectFrame, ControlKind::GroupBox, {7, 108, 196, 74}, ObjectDialogStringId::SymbolGroup}},
    EdgeRow{{kEdgePicture, ControlKind::Label, {14, 120, 64, 48}}},
    EdgeRow{{kEdgeUpper, ControlKind::RadioButton, {40, 118, 10, 10}}, Bind(&EdgeFields::position)},
    EdgeRow{{kEdgeCorner, ControlKind::RadioButton, {30, 140, 10, 10}}, Bind(&EdgeFields::position)},
    EdgeRow{{kEdgeRight, ControlKind::RadioButton, {70, 140, 10, 10}}, Bind(&EdgeFields::position)},
    EdgeRow{{kEdgeVal1, ControlKind::Edit, {100, 128, 90, 12}}, Bind(&EdgeFields::val1)},
    EdgeRow{{kEdgeVal2, ControlKind::Edit, {100, 146, 90, 12}}, Bind(&EdgeFields::val2)},
};

// The radio buttons in table order and the alignment each stands for.
constexpr std::array<int16_t, 3> kEdgeAligns = {8, 0, 4};

// The reverse of indexing kEdgeAligns: alignment 8 gives 0, and 4 gives 2. An alignment not in the
// table gives -1, which matches no button.
int EdgePosition(int16_t align) {
    for (size_t index = 0; index < kEdgeAligns.size(); ++index) {
        if (kEdgeAligns[index] == align)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace

CDialogEdgeEdit::CDialogEdgeEdit(GCNCKernova& model, std::unique_ptr<GEdgeSym> edge)
    : CDialogSymbolEdit(
          model, std::move(edge),
          SymbolLayout(kEdgeSymbolDialogId, ObjectDialogStringId::EdgeSymbolTitle, 210, kSymbolOkId)),
      fields_(*this, kEdgeRows) {}

CDialogEdgeEdit::~CDialogEdgeEdit() = default;

GEdgeSym& CDialogEdgeEdit::Edge() const {
    return static_cast<GEdgeSym&>(*Object());
}

void CDialogEdgeEdit::InitDialog() {
    CDialogSymbolEdit::InitDialog();
    if (Object() == nullptr)
        return;
    Require<QLabel>(kEdgePicture).setPixmap(EdgeSymbolPicture());
    std::string first;
    std::string second;
    Edge().GetTexts(first, second);
    EdgeFields shown;
    // A lone text shows in the lower field.
    shown.val1 = second.empty() ? std::string() : DraftTextShown(first);
    // With "a" and "" stored this field shows "a" and the upper one is empty; with "a" and "b"
    // they show in order.
    shown.val2 = DraftTextShown(second.empty() ? first : second);
    shown.position = EdgePosition(Edge().GetAlign());
    fields_.Show(shown);
}

void CDialogEdgeEdit::OnOk() {
    GEdgeSym& edge = Edge();
    const ObjectAttributes after = GetAttributes();
    const SymbolHeightFields height = ReadHeight();
    const EdgeFields read = fields_.Read();
    TextPair stored;
    edge.GetTexts(stored.first, stored.second);
    // Undoes the move a lone text made when it was shown, so a text stored in first position is
    // not written back to second.
    const TextPair texts = StoredPair({read.val1, read.val2}, stored);
    // No button checked (an alignment the buttons do not offer) keeps the alignment.
    const int16_t align = read.position >= 0 && read.position < 3
                              ? kEdgeAligns[static_cast<size_t>(read.position)]
                              : edge.GetAlign();
    // The alignment fallback above makes an unlisted alignment equal to itself here, so it does
    // not cause a write.
    if (texts == stored && align == edge.GetAlign() && !HeightDiffers(height) && !AttributesChanged(after))
        return;
    ObjectAttributesApply(edge, after);
    edge.SetTexts(texts.first, texts.second);
    edge.SetAlign(align);
    ApplyHeight(height);
    SetChanged();
}

// ---- Datum --------------------------------------------------------------------------------

namespace {

using DatumRow = DialogRow<DatumFields>;
// The single row with a binding is the letter; the frame is 30 high, which lets this dialog be the
// lowest of the four at 166.
constexpr std::array kDatumRows = {
    DatumRow{{kObjectFrame, ControlKind::GroupBox, {7, 108, 196, 30}, ObjectDialogStringId::SymbolGroup}},
    DatumRow{{-1, ControlKind::Label, {14, 122, 50, 8}, ObjectDialogStringId::DatumCharacter}},
    DatumRow{{kDatumLetter, ControlKind::Edit, {70, 120, 40, 12}}, Bind(&DatumFields::letter)},
};

} // namespace

CDialogTolTargetEdit::CDialogTolTargetEdit(GCNCKernova& model, std::unique_ptr<GTolTarget> datum)
    : CDialogSymbolEdit(
          model, std::move(datum),
          SymbolLayout(kDatumDialogId, ObjectDialogStringId::ToleranceReferenceTitle, 166, kDialogOk)),
      fields_(*this, kDatumRows) {}

CDialogTolTargetEdit::~CDialogTolTargetEdit() = default;

GTolTarget& CDialogTolTargetEdit::Datum() const {
    return static_cast<GTolTarget&>(*Object());
}

void CDialogTolTargetEdit::InitDialog() {
    CDialogSymbolEdit::InitDialog();
    if (Object() == nullptr)
        return;
    fields_.Show({DraftTextShown(Datum().GetLabel())});
}

void CDialogTolTargetEdit::OnOk() {
    GTolTarget& datum = Datum();
    const ObjectAttributes after = GetAttributes();
    const SymbolHeightFields height = ReadHeight();
    // The stored label goes along so that text left as shown keeps its stored bytes; the
    // comparison below then reacts to real edits only.
    const std::string letter = DraftTextStored(fields_.Read().letter, datum.GetLabel());
    if (letter == datum.GetLabel() && !HeightDiffers(height) && !AttributesChanged(after))
        return;
    ObjectAttributesApply(datum, after);
    datum.SetLabel(letter);
    ApplyHeight(height);
    SetChanged();
}

// ---- Form tolerance -----------------------------------------------------------------------

namespace {

using FormRow = DialogRow<FormToleranceFields>;
// The diameter sign has a button of its own and is kept out of the value field, so the two rows
// together make up one stored value.
constexpr std::array kFormRows = {
    FormRow{{kObjectFrame,
             ControlKind::GroupBox,
             {7, 108, 196, 52},
             ObjectDialogStringId::ShapePositionTolerance}},
    FormRow{{kFormCharacteristic, ControlKind::ListCombo, {14, 120, 40, 120}},
            Bind(&FormToleranceFields::characteristic)},
    FormRow{{kFormDiameter, ControlKind::Button, {58, 119, 16, 14}}, Bind(&FormToleranceFields::diameter)},
    FormRow{{kFormValue, ControlKind::Edit, {78, 120, 50, 12}}, Bind(&FormToleranceFields::value)},
    FormRow{{kFormRef, ControlKind::Edit, {132, 120, 64, 12}}, Bind(&FormToleranceFields::ref)},
    FormRow{{-1, ControlKind::Label, {100, 136, 96, 8}, ObjectDialogStringId::MultipleReferences}},
    FormRow{{-1, ControlKind::Label, {100, 146, 96, 8}, ObjectDialogStringId::SeparateByBar}},
};

// The diameter sign at the front of a stored value, as the value holds it (the diameter byte or
// the UTF-8 sign); empty when the value has none.
std::string_view DiameterPrefixOf(std::string_view value) {
    // substr stops at the end of the text, so a value shorter than the sign, or empty, simply does
    // not match. The result is a view into the caller's value and is valid only as long as that
    // text is.
    for (const std::string_view sign : {kDimDiameterPrefix, kShownDiameter}) {
        if (value.substr(0, sign.size()) == sign)
            return value.substr(0, sign.size());
    }
    return {};
}

} // namespace

CDialogFormTolEdit::CDialogFormTolEdit(GCNCKernova& model, std::unique_ptr<GFormTol> tolerance)
    : CDialogSymbolEdit(
          model, std::move(tolerance),
          SymbolLayout(kFormToleranceDialogId, ObjectDialogStringId::ShapeToleranceTitle, 190, kDialogOk)),
      fields_(*this, kFormRows) {
    // The line style control is hidden, not removed, in this dialog alone among the four.
    Require<QWidget>(kObjectLineStyle).hide();
    auto* diameter = Control<QPushButton>(kFormDiameter);
    // Qt ignores setChecked on a button that is not checkable, so this has to happen before
    // InitDialog shows the stored state.
    diameter->setCheckable(true);
    diameter->setIconSize(QSize(16, 16));
}

CDialogFormTolEdit::~CDialogFormTolEdit() = default;

GFormTol& CDialogFormTolEdit::Tolerance() const {
    return static_cast<GFormTol&>(*Object());
}

void CDialogFormTolEdit::InitDialog() {
    CDialogSymbolEdit::InitDialog();
    if (Object() == nullptr)
        return;
    FillPictureBox(Require<QComboBox>(kFormCharacteristic), QSize(16, 16), kCharacteristics,
                   FormCharacteristicPicture);
    const GFormTol& tolerance = Tolerance();
    const std::string_view prefix = DiameterPrefixOf(tolerance.GetValue());
    FormToleranceFields shown;
    shown.characteristic = tolerance.GetType();
    shown.diameter = !prefix.empty();
    // Skips as many bytes as the sign took. A value of the sign followed by 0.1 checks the button
    // and leaves 0.1 in the field; without a sign the whole text is shown.
    shown.value = DraftTextShown(std::string_view(tolerance.GetValue()).substr(prefix.size()));
    shown.ref = DraftTextShown(tolerance.GetRef());
    fields_.Show(shown);
    // Has to follow Show, since the picture is chosen from the button's checked state.
    ShowDiameterPicture();
    Notifications().On(kFormDiameter, ControlNotice::Click, [this] { ShowDiameterPicture(); });
}

void CDialogFormTolEdit::ShowDiameterPicture() {
    auto* diameter = Control<QPushButton>(kFormDiameter);
    diameter->setIcon(DiameterSignPicture(diameter->isChecked()));
}

void CDialogFormTolEdit::OnOk() {
    GFormTol& tolerance = Tolerance();
    const ObjectAttributes after = GetAttributes();
    const SymbolHeightFields height = ReadHeight();
    const FormToleranceFields read = fields_.Read();
    // Held as a view of the stored text, so all use of it must come before SetValue; the new value
    // is built as a string of its own.
    const std::string_view storedValue = tolerance.GetValue();
    const std::string_view storedPrefix = DiameterPrefixOf(storedValue);
    // The diameter sign as the value had it, else the byte the dimensions write for it.
    const std::string_view prefix = !read.diameter         ? std::string_view()
                                    : storedPrefix.empty() ? kDimDiameterPrefix
                                                           : storedPrefix;
    // The field is matched against the stored text without its sign, the same part InitDialog
    // showed. Releasing the button on a stored sign plus 0.05 therefore gives plain 0.05.
    const std::string value =
        std::string(prefix) + DraftTextStored(read.value, storedValue.substr(storedPrefix.size()));
    const std::string ref = DraftTextStored(read.ref, tolerance.GetRef());
    if (value == storedValue && ref == tolerance.GetRef() && read.characteristic == tolerance.GetType() &&
        !HeightDiffers(height) && !AttributesChanged(after))
        return;
    ObjectAttributesApply(tolerance, after);
    tolerance.SetType(read.characteristic);
    tolerance.SetValue(value);
    tolerance.SetRef(ref);
    ApplyHeight(height);
    SetChanged();
}

// ---- Factories ----------------------------------------------------------------------------

namespace {

// Tests the type before giving up the pointer. A null object or another class yields null, and the
// object is destroyed with the parameter. On a match the released pointer is wrapped again at
// once, so it stays owned even if building the dialog throws.
template <class Dialog, class Symbol>
std::unique_ptr<ObjectEditDialog> MakeSymbolDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<Symbol*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<Dialog>(model, std::unique_ptr<Symbol>(static_cast<Symbol*>(object.release())));
}

} // namespace

std::unique_ptr<ObjectEditDialog> MakeRoughnessDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeSymbolDialog<CDialogRoughEdit, GRoughness>(model, std::move(object));
}

std::unique_ptr<ObjectEditDialog> MakeEdgeSymbolDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeSymbolDialog<CDialogEdgeEdit, GEdgeSym>(model, std::move(object));
}

std::unique_ptr<ObjectEditDialog> MakeDatumDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeSymbolDialog<CDialogTolTargetEdit, GTolTarget>(model, std::move(object));
}

// As with the other factories, the template arguments pair the dialog with the one symbol class it
// casts to, so a wrong pair would not pass the constructor's parameter type.
std::unique_ptr<ObjectEditDialog> MakeFormToleranceDialog(GCNCKernova& model,
                                                          std::unique_ptr<GObject> object) {
    return MakeSymbolDialog<CDialogFormTolEdit, GFormTol>(model, std::move(object));
}
