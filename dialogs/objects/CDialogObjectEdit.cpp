// The object dialog base.
#include "dialogs/objects/CDialogObjectEdit.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScreen>

#include "app/AppTexts.h"
#include "app/ComboFields.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "cnc/GCNCKernova.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoAssert.h"
#include "model/GObject.h"
#include "model/ProgramOptions.h"

namespace {

using Row = DialogRow<AttributeValues>;

// The rectangles are relative to the corner of the attribute block, and SpecsAt moves them by the
// layout's offset. The layer is bound to the entry's item data, so its value does not depend on
// the position in the list. Style and width are bound to the entry index, so their entries must
// keep the order set up in InitDialog.
constexpr std::array kAttributeRows = {
    Row{{-1, ControlKind::Label, {0, 2, 32, 8}, AppStringId::ObjectName}},
    Row{{kObjectName, ControlKind::Edit, {34, 0, 162, 12}}, Bind(&AttributeValues::name)},
    Row{{-1, ControlKind::Label, {0, 18, 32, 8}, ObjectDialogStringId::ObjectLayer}},
    Row{{kObjectLayer, ControlKind::ListCombo, {34, 16, 162, 120}}, BindItemData(&AttributeValues::layer)},
    Row{{kObjectVisible, ControlKind::CheckBox, {0, 33, 60, 10}, AppStringId::ObjectVisible},
        Bind(&AttributeValues::visible)},
    Row{{kObjectFixed, ControlKind::CheckBox, {66, 33, 60, 10}, ObjectDialogStringId::ObjectFixed},
        Bind(&AttributeValues::fixed)},
    Row{{kObjectSnap, ControlKind::CheckBox, {132, 33, 60, 10}, ObjectDialogStringId::ObjectSnap},
        Bind(&AttributeValues::snap)},
    Row{{-1, ControlKind::Label, {0, 50, 32, 8}, ObjectDialogStringId::ObjectLineStyle}},
    Row{{kObjectLineStyle, ControlKind::ListCombo, {34, 48, 70, 80}}, Bind(&AttributeValues::lineType)},
    Row{{-1, ControlKind::Label, {110, 50, 30, 8}, ObjectDialogStringId::ObjectLineWidth}},
    Row{{kObjectLineWidth, ControlKind::ListCombo, {142, 48, 54, 120}}, Bind(&AttributeValues::lineWidth)},
    Row{{-1, ControlKind::Label, {0, 66, 32, 8}, ObjectDialogStringId::ObjectColour}},
    Row{{kObjectColourMode, ControlKind::ListCombo, {100, 64, 60, 80}, AppStringRef{}, kControlHidden},
        Bind(&AttributeValues::colourMode)},
    Row{{kObjectColour, ControlKind::ColourButton, {34, 64, 60, 14}}, Bind(&AttributeValues::colour)},
};

// The entries of the width box; the entry's index is the width index.
constexpr std::array kWidthEntries = {"[-.--]", "0.13", "0.18", "0.25", "0.35",
                                      "0.5",    "0.7",  "1.0",  "1.4",  "2.0"};

// The rows with their rectangles moved by the offset (dialog units).
template <class V> std::vector<ControlSpec> SpecsAt(std::span<const DialogRow<V>> rows, QPoint offset) {
    std::vector<ControlSpec> specs = ControlSpecs(rows);
    for (ControlSpec& spec : specs)
        spec.rect.translate(offset);
    return specs;
}

} // namespace

// A flag of 0 means no colour of its own and becomes "none", whatever the three channels hold. The
// flag's exact value is lost, so converting back with ColourWord need not give the same word.
std::optional<QColor> ShownColour(const GColour& word) {
    if (word.flag == 0)
        return std::nullopt;
    return QColor(word.r, word.g, word.b);
}

// A colour always gets the flag 0xFF, so even black stays distinct from "none", which becomes the
// default word.
GColour ColourWord(const std::optional<QColor>& colour) {
    if (!colour)
        return GColour{};
    return GColour(static_cast<uint8_t>(colour->red()), static_cast<uint8_t>(colour->green()),
                   static_cast<uint8_t>(colour->blue()), 0xFF);
}

std::span<const DialogRow<AttributeValues>> AttributeRows() {
    return kAttributeRows;
}

// Moves the wanted corner only as far as needed. With a right limit of 1920, a dialog 300 wide
// wanted at x 1800 goes to 1620. With a main window 1000 high the lower limit is 970, so a dialog
// 250 high wanted at y 800 goes to 720. One 980 high would need y -10 and is held at 0. Without a
// main window y stays as wanted.
QPoint PlaceObjectDialog(QPoint wanted, QSize size, int screenWidth, std::optional<int> mainWindowHeight) {
    QPoint placed = wanted;
    if (placed.x() + size.width() > screenWidth)
        placed.setX(screenWidth - size.width());
    if (mainWindowHeight && placed.y() + size.height() > *mainWindowHeight - 30)
        placed.setY(std::max(0, *mainWindowHeight - 30 - size.height()));
    return placed;
}

QIcon LineStylePicture(int lineType) {
    // Dash patterns in pen widths: solid, dashed, dotted, dash-dot, dash-dot-dot.
    static const std::array<QList<qreal>, 5> kPatterns = {
        QList<qreal>{},
        QList<qreal>{6, 3},
        QList<qreal>{1, 2},
        QList<qreal>{6, 2, 1, 2},
        QList<qreal>{6, 2, 1, 2, 1, 2},
    };
    QPixmap picture(32, 8);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QPen pen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap);
    // A type outside the table is drawn as the nearest entry: -1 as solid, 7 as dash-dot-dot.
    const QList<qreal>& pattern = kPatterns[static_cast<size_t>(std::clamp(lineType, 0, 4))];
    if (!pattern.isEmpty())
        pen.setDashPattern(pattern);
    painter.setPen(pen);
    // A line one pixel thick centred on y 4.5 covers exactly the pixel row from 4 to 5 and does
    // not straddle two rows.
    painter.drawLine(QPointF(0, 4.5), QPointF(32, 4.5));
    // Painting has to end before the pixmap is handed to the icon, since a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(picture);
}

CDialogObjectEdit::CDialogObjectEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                                     const ObjectDialogLayout& layout)
    : model_(model), object_(std::move(object)), templateId_(layout.templateId) {
    // The span gives SpecsAt a type from which it can deduce its row type; the array itself would
    // not match the template parameter.
    const std::span<const Row> rows = kAttributeRows;
    attributes_ = std::make_unique<DialogBinder<AttributeValues>>(
        rows, BuildControls(*this, SpecsAt(rows, layout.attributes)));
    const QPoint b = layout.buttons;
    // OK is 52 wide and Cancel starts 58 to the right, which leaves a gap of 6. With a corner x of
    // 93, OK spans 93 to 145 and Cancel 151 to 203.
    BuildControl(*this, {layout.okId, ControlKind::OkButton, {b.x(), b.y(), 52, 14}, AppStringId::DialogOk});
    BuildControl(
        *this,
        {kDialogCancel, ControlKind::CancelButton, {b.x() + 58, b.y(), 52, 14}, AppStringId::DialogCancel});
    SetDialogFrame(*this, layout.title, layout.width, layout.height);
    Require<QLineEdit>(kObjectName).setMaxLength(kObjectNameLimit);
}

CDialogObjectEdit::~CDialogObjectEdit() = default;

// The runner is set by Run, so this must not be called from a constructor or before the dialog is
// run.
DialogRunner& CDialogObjectEdit::RequiredRunner() const {
    GEO_ASSERT(runner_ != nullptr, "an object dialog opens another dialog only while it runs on a runner");
    return *runner_;
}

// The runner is stored before InitDialog, so overrides may already use it while they fill the
// controls. A true result says only that the dialog was confirmed; whether anything was written is
// kept in the changed flag.
bool CDialogObjectEdit::Run(DialogRunner& runner) {
    runner_ = &runner;
    InitDialog();
    return runner.Run(*this) == QDialog::Accepted;
}

void CDialogObjectEdit::InitDialog() {
    auto* style = Control<QComboBox>(kObjectLineStyle);
    style->clear();
    style->setIconSize(QSize(32, 8));
    // The entries carry only a picture, and their index is the line type, so the order must match
    // the patterns in LineStylePicture. The list was cleared first, so running the dialog again
    // does not double it.
    for (int type = 0; type < 5; ++type)
        style->addItem(LineStylePicture(type), QString());

    ComboBoxField width(Require<QComboBox>(kObjectLineWidth));
    width.Clear();
    for (const char* entry : kWidthEntries)
        width.AddEntry(entry);

    ComboBoxField colourMode(Require<QComboBox>(kObjectColourMode));
    colourMode.Clear();
    PercentComboFill(&colourMode);

    ComboBoxField layers(Require<QComboBox>(kObjectLayer));
    FillLayerCombo(&layers, &model_.Layers());

    auto* colour = Control<CColorButton>(kObjectColour);
    colour->Setup(gProgramOptions.style);
    colour->SetFaceColour(palette().color(QPalette::Button));
    colour->SetColour(std::nullopt);

    Notifications().On(kObjectColourMode, ControlNotice::SelectionChange, [this] { OnColourComboChange(); });

    // The pointer's corner, kept on the screen and above the main window's bottom.
    const QScreen* screen = QGuiApplication::screenAt(topLeft_);
    // The wanted corner may lie on no screen, for instance after a monitor was removed. The
    // primary screen then sets the limit, and it can be missing too.
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    std::optional<int> mainHeight;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(window) != nullptr && window->isVisible()) {
            mainHeight = window->frameGeometry().height();
            break;
        }
    }
    // This is the screen's right edge in desktop coordinates, not its width: a second screen at x
    // 1920 that is 1280 wide gives 3200. Without a screen the dialog's own right edge is the
    // limit, so it is not moved sideways.
    const int screenWidth = screen != nullptr ? screen->geometry().x() + screen->geometry().width()
                                              : topLeft_.x() + frameGeometry().width();
    MoveTopLeftTo(PlaceObjectDialog(topLeft_, frameGeometry().size(), screenWidth, mainHeight));

    changed_ = false;
    EnableAttributeFrame(geometryFrame_);
    // The values are shown last, because layer, style and width can only be selected once their
    // lists are filled.
    ShowAttributes(object_.get());
}

// Fills the baseline that GetAttributes later compares the controls with, then shows it. A null
// object leaves both as they were.
void CDialogObjectEdit::ShowAttributes(const GObject* object) {
    if (object == nullptr)
        return;
    const ObjectAttributes own = ObjectAttributesOwn(*object);
    shown_.name = own.name;
    shown_.layer = own.layer;
    shown_.visible = own.visible;
    shown_.fixed = own.fixed;
    shown_.snap = own.snap;
    shown_.lineType = own.pen.LineType();
    shown_.lineWidth = own.pen.LineWidth();
    shown_.colourMode = own.pen.colour.flag != 0 ? 1 : 0;
    shown_.colour = ShownColour(own.pen.colour);
    attributes_->Show(shown_);
}

// Starts from the object's own attributes and takes over name, layer and pen values only where a
// control differs from what was shown. A value the controls cannot represent, such as a line type
// without an entry, thus survives an OK. The three check boxes can show both of their states, so
// they are taken as read.
ObjectAttributes CDialogObjectEdit::GetAttributes() const {
    ObjectAttributes after = ObjectAttributesOwn(*object_);
    const AttributeValues read = attributes_->Read(shown_);
    if (read.name != shown_.name)
        after.name = read.name;
    // The mask keeps the layer within 0 to 31; a value of 33, for example, would become 1.
    if (read.layer != shown_.layer)
        after.layer = static_cast<uint8_t>(read.layer & 31);
    after.visible = read.visible;
    after.fixed = read.fixed;
    after.snap = read.snap;
    if (read.lineType != shown_.lineType)
        after.pen.SetLineType(read.lineType);
    if (read.lineWidth != shown_.lineWidth)
        after.pen.SetLineWidth(read.lineWidth);
    if (read.colour != shown_.colour)
        after.pen.colour = ColourWord(read.colour);
    return after;
}

// Switches the controls that lie inside the frame along with it, judged by their top-left corner,
// because they are siblings of the frame and not its children. A dialog without such a frame is
// left unchanged.
void CDialogObjectEdit::EnableAttributeFrame(bool enable) {
    QWidget* frame = Control<QWidget>(kObjectFrame);
    if (frame == nullptr)
        return;
    const QRect box = frame->geometry();
    // Only direct children share the frame's coordinate system, so only their positions can be
    // compared with its rectangle. Deeper widgets follow their parent when it is disabled.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != frame && box.contains(child->geometry().topLeft()))
            child->setEnabled(enable);
    }
    frame->setEnabled(enable);
}

void CDialogObjectEdit::ReplaceEditedObject(GObject& source) {
    // The former object is destroyed here, so references obtained from Object() are no longer
    // valid. The shown values are not refreshed; ShowAttributes has to follow if the controls are
    // to match the new object.
    object_ = source.CloneWithNewId(false);
}

void CDialogObjectEdit::OnColourComboChange() {
    // Entry 0 stands for no colour of its own, so the colour button is usable only with another
    // entry.
    Require<QWidget>(kObjectColour).setEnabled(Require<QComboBox>(kObjectColourMode).currentIndex() != 0);
}

void CDialogObjectEdit::accept() {
    // Without an object there is nothing to confirm: the dialog stays open.
    if (object_ == nullptr)
        return;
    // The dialog is closed before OnOk writes, so OnOk can no longer keep it open. An override
    // that wants to refuse input must do so before it calls this method.
    ControlDialog::accept();
    OnOk();
}

void CDialogObjectEdit::OnOk() {
    WriteAttributesIfChanged(GetAttributes());
}

bool CDialogObjectEdit::AttributesChanged(const ObjectAttributes& after) const {
    // Compared with the object's own attributes (Fixed its own flag), so that an untouched OK on a
    // frozen or foreign-plane object finds nothing to write and never clears or sets Fixed.
    return ObjectAttributesDiffer(after, ObjectAttributesOwn(*object_));
}

// The result tells whether something was written. The changed flag is only ever set here, not
// cleared, so a change recorded earlier in the same run is kept.
bool CDialogObjectEdit::WriteAttributesIfChanged(const ObjectAttributes& after) {
    if (!AttributesChanged(after))
        return false;
    ObjectAttributesApply(*object_, after);
    changed_ = true;
    return true;
}
