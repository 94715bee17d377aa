// The text property dialog.
#include "dialogs/objects/CDialogTextEdit.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/QuillmarApp.h"
#include "dialogs/objects/DialogIcons.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TextEditValues.h"
#include "drafting/fonts/GTTFont.h"
#include "drafting/fonts/GVFont.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"

namespace {

using Row = DialogRow<TextFields>;

// The two radio buttons of a choice bind the same int member: direction and letterAlignment are 0
// for the first of the pair and 1 for the second. Rows without a binding are frames and captions
// that carry no value. The icon buttons and the multi-line text field are not in this table, so
// their state is read separately in ReadFont and OnOk.
constexpr std::array kFieldRows = {
    Row{{-1, ControlKind::GroupBox, {7, 166, 160, 90}, ObjectDialogStringId::TextParameters}},
    Row{{-1, ControlKind::Label, {14, 180, 66, 8}, ObjectDialogStringId::TextHeight}},
    Row{{kTextHeight, ControlKind::Edit, {82, 178, 48, 12}}, BindNumber(&TextFields::height, 2)},
    Row{{-1, ControlKind::Label, {14, 194, 66, 8}, ObjectDialogStringId::TextWidth}},
    Row{{kTextWidth, ControlKind::Edit, {82, 192, 48, 12}}, BindNumber(&TextFields::widthPercent, 0)},
    Row{{-1, ControlKind::Label, {14, 208, 66, 8}, ObjectDialogStringId::TextLetterspacing}},
    Row{{kTextSpacing, ControlKind::Edit, {82, 206, 48, 12}}, BindNumber(&TextFields::spacing, 2)},
    Row{{-1, ControlKind::Label, {14, 222, 66, 8}, ObjectDialogStringId::TextItalic}},
    Row{{kTextItalic, ControlKind::Edit, {82, 220, 48, 12}}, BindNumber(&TextFields::italicDeg, 0)},
    Row{{-1, ControlKind::Label, {14, 236, 66, 8}, ObjectDialogStringId::TextLineSpacing}},
    Row{{kTextLineSpacing, ControlKind::Edit, {82, 234, 48, 12}},
        BindNumber(&TextFields::lineSpacingPercent, 0)},
    Row{{-1, ControlKind::GroupBox, {172, 166, 165, 42}, ObjectDialogStringId::WritingDirection}},
    Row{{kTextAlongCurve, ControlKind::RadioButton, {178, 178, 70, 10}, ObjectDialogStringId::AlongCurve},
        Bind(&TextFields::direction)},
    Row{{kTextAtAngle, ControlKind::RadioButton, {178, 192, 40, 10}, ObjectDialogStringId::AngleLabel},
        Bind(&TextFields::direction)},
    Row{{kTextInvers, ControlKind::CheckBox, {252, 178, 30, 10}}, Bind(&TextFields::invers)},
    Row{{kTextAngle, ControlKind::Edit, {222, 190, 40, 12}}, BindNumber(&TextFields::angleDeg, -4)},
    Row{{kTextLetterGroup,
         ControlKind::GroupBox,
         {172, 210, 165, 46},
         ObjectDialogStringId::LetterAlignment}},
    Row{{kTextLetterPerpendicular,
         ControlKind::RadioButton,
         {178, 222, 150, 10},
         ObjectDialogStringId::PerpendicularToWritingDir,
         kControlGroupStart},
        Bind(&TextFields::letterAlignment)},
    Row{{kTextLetterAtAngle, ControlKind::RadioButton, {178, 238, 40, 10}, ObjectDialogStringId::AngleLabel},
        Bind(&TextFields::letterAlignment)},
    Row{{kTextLetterAngle, ControlKind::Edit, {222, 236, 40, 12}},
        BindNumber(&TextFields::letterAngleDeg, -4)},
    Row{{kTextMirrored, ControlKind::CheckBox, {7, 262, 80, 10}, ObjectDialogStringId::TextMirrored},
        Bind(&TextFields::mirrored)},
    // The font lists of the two kinds in one place; the kind shown decides which one is visible.
    Row{{kTextStrokeFonts, ControlKind::EditCombo, {210, 28, 124, 120}}, Bind(&TextFields::strokeFont)},
    Row{{kTextTrueTypeFonts, ControlKind::EditCombo, {210, 28, 124, 120}}, Bind(&TextFields::trueTypeFont)},
};

// The push-like buttons with their pictures, in their exclusive groups.
struct IconButton {
    int id;
    TextButtonIcon icon;
    QRect rect;
    // Also the index into the constructor's array of four button groups, so a further group needs
    // a larger array there.
    int group; // 0 kind, 1 horizontal alignment, 2 weight, 3 vertical alignment
    int value; // what the button stands for in its group
};
// The values of groups 1 and 3 are copied unchanged into the font's alignh and alignv by ReadFont
// and compared with them by ShowFont, so they must stay the numbers the font stores: the middle
// button, for example, writes alignv 8. In group 2 the value 1 matches a bold font.
constexpr std::array kIconButtons = {
    IconButton{kTextStrokeKind, TextButtonIcon::StrokeFont, {210, 7, 30, 18}, 0, 0},
    IconButton{kTextTrueTypeKind, TextButtonIcon::TrueTypeFont, {242, 7, 30, 18}, 0, 1},
    IconButton{kTextAlignLeft, TextButtonIcon::AlignLeft, {210, 46, 24, 16}, 1, 0},
    IconButton{kTextAlignCentre, TextButtonIcon::AlignCentre, {236, 46, 24, 16}, 1, 1},
    IconButton{kTextAlignRight, TextButtonIcon::AlignRight, {262, 46, 24, 16}, 1, 2},
    IconButton{kTextNormal, TextButtonIcon::Normal, {292, 46, 20, 16}, 2, 0},
    IconButton{kTextBold, TextButtonIcon::Bold, {314, 46, 20, 16}, 2, 1},
    IconButton{kTextAlignTop, TextButtonIcon::AlignTop, {210, 66, 18, 18}, 3, 4},
    IconButton{kTextAlignMiddle, TextButtonIcon::AlignMiddle, {230, 66, 18, 18}, 3, 8},
    IconButton{kTextAlignBase, TextButtonIcon::AlignBase, {250, 66, 18, 18}, 3, 16},
    IconButton{kTextAlignBottom, TextButtonIcon::AlignBottom, {270, 66, 18, 18}, 3, 32},
};

// The attribute block, the fill row below it, OK (1723) and Cancel at the bottom right; the
// base's OK (id 1) is kept hidden, so that Enter outside the text field confirms nothing.
constexpr ObjectDialogLayout kTextLayout{
    kTextDialogId, ObjectDialogStringId::TextPropertiesTitle, 345, 282, QPoint(7, 7), QPoint(227, 262)};
// The fill row sits between the vertical alignment buttons, which end at 84, and the text field,
// which starts at 110.
constexpr QPoint kTextFillAt(210, 90);

// Stands in the angle field while the text follows its curve, and is what OnOk hands to
// WritingAngleOf for that direction. The field is hidden then, so the user does not see the
// number.
constexpr double kAlongCurveFieldDeg = 720.0;

} // namespace

// Two prefix searches run in turn, first with the name itself and then with the family of the face
// found for it. When several families begin with the same prefix, the order of the list decides.
QString TrueTypeFamilyShown(const QStringList& families, const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    auto startingWith = [&families](const QString& prefix) -> QString {
        // Every string starts with an empty prefix, so without this test an empty name would
        // select the first family in the list.
        if (prefix.isEmpty())
            return {};
        for (const QString& family : families) {
            if (family.startsWith(prefix, Qt::CaseInsensitive))
                return family;
        }
        return {};
    };
    if (QString found = startingWith(wanted); !found.isEmpty())
        return found;
    // A name that is not installed shows as the face that draws it.
    if (const std::shared_ptr<const TTFace> face = TTFaceFind(name, false)) {
        if (QString found = startingWith(QString::fromStdString(face->FamilyName())); !found.isEmpty())
            return found;
    }
    return wanted;
}

// The base class and fields_ build their controls first, then the body adds the icon buttons, unit
// labels, text field and its own OK button. Handlers are connected last, when the controls they
// look up by id exist. The text's values are not filled in until InitDialog.
CDialogTextEdit::CDialogTextEdit(GCNCKernova& model, std::unique_ptr<GObject> text)
    : CDialogLoopEdit(model, std::move(text), kTextLayout, kTextFillAt), fields_(*this, kFieldRows) {
    std::array<QButtonGroup*, 4> groups{};
    for (QButtonGroup*& group : groups)
        group = new QButtonGroup(this);
    // A QButtonGroup is exclusive by default, so pressing one button releases the others of its
    // group while the remaining groups keep their state.
    for (const IconButton& button : kIconButtons) {
        auto* push =
            static_cast<QPushButton*>(BuildControl(*this, {button.id, ControlKind::Button, button.rect}));
        push->setCheckable(true);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        push->setAutoDefault(false);
        push->setIcon(TextIcon(button.icon));
        push->setIconSize(push->size() - QSize(4, 4));
        groups[static_cast<size_t>(button.group)]->addButton(push, button.value);
    }
    // These two degree signs have ids because they are hidden and shown together with their angle
    // fields; the fixed unit labels added below need none.
    BuildControls(*this, std::vector<ControlSpec>{
                             {kTextAngleUnit, ControlKind::Label, {264, 192, 10, 8}},
                             {kTextLetterAngleUnit, ControlKind::Label, {264, 238, 10, 8}},
                         });
    Require<QLabel>(kTextAngleUnit).setText(QStringLiteral("°"));
    Require<QLabel>(kTextLetterAngleUnit).setText(QStringLiteral("°"));
    Require<QCheckBox>(kTextInvers).setText(QStringLiteral("inv"));
    // Each top equals that of the row's caption in kFieldRows, for example 180 for the height, so
    // a moved row must be changed in both places. The id only names the row and is not used.
    for (const auto& [id, unit, top] :
         {std::tuple{kTextHeight, "mm", 180}, std::tuple{kTextWidth, "%", 194},
          std::tuple{kTextSpacing, "mm", 208}, std::tuple{kTextItalic, "°", 222},
          std::tuple{kTextLineSpacing, "%", 236}}) {
        (void)id;
        AddControl(-1, new QLabel(QString::fromUtf8(unit)), QRect(132, top, 18, 8));
    }
    auto* field = AddControl(kTextField, new QPlainTextEdit, QRect(7, 110, 330, 52));
    // Tab moves on to the next control instead of inserting a tab character into the text.
    field->setTabChangesFocus(true);
    auto* ok = static_cast<QPushButton*>(
        BuildControl(*this, {kTextOk, ControlKind::Button, {227, 262, 52, 14}, AppStringId::DialogOk}));
    ok->setAutoDefault(false);
    auto* baseOk = Control<QPushButton>(kDialogOk);
    baseOk->setDefault(false);
    baseOk->hide();
    Require<QPushButton>(kDialogCancel).setAutoDefault(false);

    Notifications().On(kTextStrokeKind, ControlNotice::Click, [this] { OnFontKind(); });
    Notifications().On(kTextTrueTypeKind, ControlNotice::Click, [this] { OnFontKind(); });
    Notifications().On(kTextAlongCurve, ControlNotice::Click, [this] { OnWritingDirection(); });
    Notifications().On(kTextAtAngle, ControlNotice::Click, [this] { OnWritingDirection(); });
    Notifications().On(kTextLetterPerpendicular, ControlNotice::Click, [this] { OnLetterAlignment(); });
    Notifications().On(kTextLetterAtAngle, ControlNotice::Click, [this] { OnLetterAlignment(); });
    // The button goes through accept and not straight to OnOk, so typed numbers are checked before
    // anything is written.
    Notifications().On(kTextOk, ControlNotice::Click, [this] { accept(); });
}

CDialogTextEdit::~CDialogTextEdit() = default;

// Gives null when there is no object or it is not a text, so callers test the result before using
// it.
GText* CDialogTextEdit::TextPart() const {
    return dynamic_cast<GText*>(Object());
}

// The order matters: the direction members are set and both font lists filled before ShowFont,
// which reads the members and picks list entries. The kind button is checked before OnFontKind,
// which takes the kind from the buttons.
void CDialogTextEdit::InitDialog() {
    CDialogLoopEdit::InitDialog();
    const GText* text = TextPart();
    if (text == nullptr)
        return;
    invers_ = text->IsInvers();
    writingAngle_ = text->GetAngle();

    auto* strokeFonts = Control<QComboBox>(kTextStrokeFonts);
    // Emptied first, so that running the initialisation again does not double the entries.
    strokeFonts->clear();
    for (const std::string& name : VectorFontListNames())
        strokeFonts->addItem(QString::fromStdString(name));
    // Every installed scalable family, each drawn in its own face.
    auto* trueTypeFonts = Control<QComboBox>(kTextTrueTypeFonts);
    trueTypeFonts->clear();
    QStringList families;
    for (const std::string& family : TTScalableFamilies()) {
        const QString name = QString::fromStdString(family);
        families.append(name);
        trueTypeFonts->addItem(name);
        trueTypeFonts->setItemData(trueTypeFonts->count() - 1, QFont(name), Qt::FontRole);
    }

    // Any text that is not a GVText is treated as TrueType.
    const bool isStroke = dynamic_cast<const GVText*>(Object()) != nullptr;
    trueType_ = !isStroke;
    // Kept unchanged while the dialog is open; ReadFont and OnOk compare the current kind with it
    // to detect a switch.
    trueTypeAtOpen_ = trueType_;
    Require<QPushButton>(isStroke ? kTextStrokeKind : kTextTrueTypeKind).setChecked(true);
    // Checking a button from code emits no clicked signal in Qt, so the handler is called
    // directly.
    OnFontKind();

    // The lists show the text's font in its kind's list (the first entry beginning with its name)
    // and the default of the other kind.
    const GFont& font = *text->GetFont();
    const std::string trueTypeName = isStroke ? GTTTextDefaultFontName() : font.font;
    // For a TrueType text the stroke list starts on its first entry, or on an empty name when the
    // list has none.
    std::string strokeName =
        strokeFonts->count() > 0 ? strokeFonts->itemText(0).toStdString() : std::string();
    if (isStroke) {
        // findText gives -1 when no entry begins with the name; the stored name is then shown
        // although it is not in the list.
        const int entry = strokeFonts->findText(QString::fromStdString(font.font), Qt::MatchStartsWith);
        strokeName = entry >= 0 ? strokeFonts->itemText(entry).toStdString() : font.font;
    }
    ShowFont(font, strokeName, TrueTypeFamilyShown(families, trueTypeName).toStdString());

    auto* field = Control<QPlainTextEdit>(kTextField);
    // OnOk compares the field with this string, so a text that was not edited keeps its stored
    // bytes without a round trip through QString.
    shownText_ = QString::fromStdString(text->GetText());
    field->setPlainText(shownText_);
    field->selectAll();
    field->ensureCursorVisible();
    field->setFocus();

    // At level 2 the user has no button to switch a stroke text to TrueType; a text that already
    // is TrueType still opens as one.
    Require<QPushButton>(kTextTrueTypeKind).setVisible(gUiLevel != 2);
}

// Fills every bound field at once and sets the baseline that ReadFont and OnOk later compare with.
// It takes direction and reversal from writingAngle_ and invers_, so both must be set before the
// call.
void CDialogTextEdit::ShowFont(const GFont& font, const std::string& strokeName,
                               const std::string& trueTypeName) {
    const GText* text = TextPart();
    const bool alongCurve = IsAlongCurveAngle(writingAngle_);
    // The values are positional and must follow the member order of TextFields. Factors become
    // percentages here, so a scalex of 0.8 shows as 80, and ReadFont divides by 100 again.
    fields_.Show({font.height, font.scalex * 100.0, font.spacex, font.slant, font.linespace * 100.0,
                  alongCurve ? kAlongCurveFieldDeg : ShownTextAngleDeg(writingAngle_),
                  ShownTextAngleDeg(font.tangle), alongCurve ? 0 : 1, invers_,
                  IsAlongCurveAngle(font.tangle) ? 0 : 1, text != nullptr && text->IsMirrored(), strokeName,
                  trueTypeName});
    for (const IconButton& button : kIconButtons) {
        const bool checked = (button.group == 1 && button.value == font.alignh) ||
                             (button.group == 3 && button.value == font.alignv) ||
                             (button.group == 2 && button.value == (font.bold ? 1 : 0));
        // The kind buttons are left alone because InitDialog has already set them from the
        // object's class.
        if (button.group != 0)
            Require<QPushButton>(button.id).setChecked(checked);
    }
    // Brings the visible controls in line with the radio buttons just set, including the letter
    // angle, since this call runs OnLetterAlignment too.
    OnWritingDirection();
}

// Serves both kind buttons and takes the kind from their checked state. Fill and weight are
// offered for TrueType only, and the two font lists share one place, so just one of them is
// visible.
void CDialogTextEdit::OnFontKind() {
    const bool stroke = Require<QPushButton>(kTextStrokeKind).isChecked();
    const bool trueType = Require<QPushButton>(kTextTrueTypeKind).isChecked();
    // With neither button checked there is no kind to show, so trueType_ and the visible controls
    // stay as they are.
    if (!stroke && !trueType)
        return;
    trueType_ = trueType;
    Require<QWidget>(kTextStrokeFonts).setVisible(stroke);
    for (int id :
         {static_cast<int>(kLoopFillLabel), static_cast<int>(kLoopFill), static_cast<int>(kTextNormal),
          static_cast<int>(kTextBold), static_cast<int>(kTextTrueTypeFonts)})
        Require<QWidget>(id).setVisible(trueType);
}

// The reversed box and the angle field exclude each other: the box belongs to a text along its
// curve, the angle to a straight one. The angle field is refilled on each call from writingAngle_,
// so a number typed before clicking a direction is replaced.
void CDialogTextEdit::OnWritingDirection() {
    const bool alongCurve = Require<QRadioButton>(kTextAlongCurve).isChecked();
    Require<QWidget>(kTextInvers).setVisible(alongCurve);
    Require<QWidget>(kTextAngle).setVisible(!alongCurve);
    Require<QWidget>(kTextAngleUnit).setVisible(!alongCurve);
    auto* angle = Control<QLineEdit>(kTextAngle);
    if (alongCurve) {
        ShowNumber(*angle, kAlongCurveFieldDeg, -4);
    } else {
        ShowNumber(*angle, ShownTextAngleDeg(writingAngle_), -4);
        invers_ = false;
    }
    OnLetterAlignment();
}

// Choosing the angle refills its field from the font stored in the text, not from what was typed
// earlier.
void CDialogTextEdit::OnLetterAlignment() {
    const GText* text = TextPart();
    const bool atAngle = Require<QRadioButton>(kTextLetterAtAngle).isChecked();
    Require<QWidget>(kTextLetterAngle).setVisible(atAngle);
    Require<QWidget>(kTextLetterAngleUnit).setVisible(atAngle);
    if (atAngle && text != nullptr)
        ShowNumber(Require<QLineEdit>(kTextLetterAngle), ShownTextAngleDeg(text->GetFont()->tangle), -4);
    // The Mirrored box keeps what the user chose.
}

// Starts from a copy of the stored font and overwrites only what differs from the values shown.
// Rounding in a field therefore cannot alter an untouched value. A width changed from 100 to 80
// stores scalex 0.8, while an unchanged one keeps its exact float.
GFont CDialogTextEdit::ReadFont() const {
    const GText* text = TextPart();
    GFont font = text != nullptr ? GFont(*text->GetFont()) : GFont();
    const TextFields read = fields_.Read();
    const TextFields& shown = fields_.Shown();
    if (read.height != shown.height)
        font.height = static_cast<float>(read.height);
    if (read.widthPercent != shown.widthPercent)
        font.scalex = static_cast<float>(read.widthPercent / 100.0);
    if (read.spacing != shown.spacing)
        font.spacex = static_cast<float>(read.spacing);
    if (read.lineSpacingPercent != shown.lineSpacingPercent)
        font.linespace = static_cast<float>(read.lineSpacingPercent / 100.0);
    if (read.italicDeg != shown.italicDeg)
        font.slant = TextSlantOf(read.italicDeg);
    // The letter angle counts only while letters stand at an angle; with the perpendicular choice
    // a number left in the hidden field is ignored unless the choice itself changed.
    const bool letterAtAngle = read.letterAlignment == 1;
    if (read.letterAlignment != shown.letterAlignment ||
        (letterAtAngle && read.letterAngleDeg != shown.letterAngleDeg))
        font.tangle = LetterAngleOf(letterAtAngle, read.letterAngleDeg);
    // Only checked buttons write, so an alignment value that matches no button stays as stored.
    for (const IconButton& button : kIconButtons) {
        if (!Require<QPushButton>(button.id).isChecked())
            continue;
        if (button.group == 1)
            font.alignh = button.value;
        else if (button.group == 3)
            font.alignv = button.value;
    }
    font.bold = Require<QPushButton>(kTextBold).isChecked();
    // The shown name is taken from the list of the opening kind. After a switch the name is always
    // stored, even if the new list was not touched, because the old name belongs to the other
    // kind. Without a switch, an untouched name stays as stored even when the list shows a
    // substitute family.
    const std::string& name = trueType_ ? read.trueTypeFont : read.strokeFont;
    const std::string& shownName = trueTypeAtOpen_ ? shown.trueTypeFont : shown.strokeFont;
    if (trueType_ != trueTypeAtOpen_ || name != shownName)
        font.font = name;
    return font;
}

// A refused number returns before the base class runs, so the dialog stays open and nothing is
// written.
void CDialogTextEdit::accept() {
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogLoopEdit::accept();
}

void CDialogTextEdit::keyPressEvent(QKeyEvent* event) {
    // QDialog closes on Escape, which would discard the typed text, so the key ends here while the
    // text field has the focus.
    if (event->key() == Qt::Key_Escape && Require<QPlainTextEdit>(kTextField).hasFocus()) {
        event->accept();
        return;
    }
    CDialogLoopEdit::keyPressEvent(event);
}

// All values are read and compared before the first write, and an unchanged dialog returns without
// marking the object as changed. The common properties are then written to the existing text, and
// last the font is set or the object is replaced by the other kind.
void CDialogTextEdit::OnOk() {
    GText* text = TextPart();
    if (text == nullptr) {
        CDialogLoopEdit::OnOk();
        return;
    }
    const ObjectAttributes after = GetAttributes();
    const GColour fill = EditedFill();
    const GFont font = ReadFont();
    const TextFields read = fields_.Read();
    const bool alongCurve = read.direction == 0;
    // An untouched direction keeps the stored angle exactly (a text along its curve keeps its mark).
    double angle = text->GetAngle();
    // Changing the angle from 30 to 45 passes 45 to WritingAngleOf, and switching to the curve
    // passes 720. When neither direction nor angle changed, the stored double is kept, so the
    // exact comparison below finds no difference.
    if (read.direction != fields_.Shown().direction ||
        (!alongCurve && read.angleDeg != fields_.Shown().angleDeg))
        angle = WritingAngleOf(alongCurve ? kAlongCurveFieldDeg : read.angleDeg);
    // Reversal applies along the curve only, so a box left checked but hidden does not count for a
    // text at an angle.
    const bool invers = alongCurve && read.invers;
    const bool mirrored = read.mirrored;
    const QString typed = Require<QPlainTextEdit>(kTextField).toPlainText();
    const std::string content = typed != shownText_ ? typed.toStdString() : text->GetText();
    const bool kindChanged = trueType_ != trueTypeAtOpen_;
    const bool changed = AttributesChanged(after) || !font.Equals(*text->GetFont()) ||
                         !(fill == Object()->Pen().fill) || invers != text->IsInvers() ||
                         angle != text->GetAngle() || mirrored != text->IsMirrored() ||
                         content != text->GetText() || kindChanged;
    if (!changed)
        return;
    // These writes come before the conversion because the new text is constructed from this object
    // and takes over its content, direction and mirroring.
    ObjectAttributesApply(*Object(), after);
    Object()->SetFillColour(fill);
    text->SetInvers(invers);
    text->SetAngle(angle);
    text->SetMirrored(mirrored);
    text->SetText(content);
    if (auto* stroke = dynamic_cast<GVText*>(Object()); stroke != nullptr && trueType_) {
        GTTText converted(*stroke);
        converted.SetFont(GTTFont(font));
        ObjectAttributesApply(converted, after);
        converted.SetFillColour(fill);
        // From here on, text and stroke refer to the replaced object and must not be used again.
        ReplaceEditedObject(converted);
    } else if (auto* outline = dynamic_cast<GTTText*>(Object()); outline != nullptr && !trueType_) {
        GVText converted(*outline);
        converted.SetFont(GVFont(font));
        ObjectAttributesApply(converted, after);
        ReplaceEditedObject(converted);
    } else if (trueType_) {
        // Same kind as before: the object stays and only its font is exchanged.
        text->SetFont(GTTFont(font));
    } else {
        text->SetFont(GVFont(font));
    }
    SetChanged();
}

// Accepts both text kinds. For any other object the result is null, and the object is destroyed
// with the parameter because ownership was passed in.
std::unique_ptr<ObjectEditDialog> MakeTextDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GText*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogTextEdit>(model, std::move(object));
}
