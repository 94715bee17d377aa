// The program's own controls.
#include "app/palette/OwnControls.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QColorDialog>
#include <QEnterEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>

#include "app/ScreenScale.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/palette/PaletteTexts.h"
#include "model/DrawStyle.h"

// Custom-painted edit fields, icon and tool buttons, and a colour picker button on top of Qt's
// widgets. The icon buttons share one painting and hover path, while the tool buttons add a single
// checked button across all windows, which this pointer holds and both a user's release and a
// program's SetRadioCheck move. The colour button gathers its list of colours first, builds a
// fresh popup from it on each opening, and sends a choice through ChooseEntry or the colour dialog
// into SetColour before it calls the chosen callback. The list and the automatic entry must
// therefore be set before the popup opens.
CIconRadioBtn* gCurrentIconRadio = nullptr;

// ---- CBkEdit ------------------------------------------------------------------------------------

CBkEdit::CBkEdit(QWidget* parent) : QLineEdit(parent) {
    ApplyBackground();
}

// The colour is stored even while the field is disabled; it then shows once the field is enabled
// again.
void CBkEdit::SetBackgroundColour(const QColor& colour) {
    background_ = colour;
    ApplyBackground();
}

void CBkEdit::ApplyBackground() {
    QPalette palette = this->palette();
    // A disabled field takes the application's button colour, and background_ stays untouched so
    // that enabling brings the field's own colour back.
    const QColor shown = isEnabled() ? background_ : QApplication::palette().color(QPalette::Button);
    palette.setColor(QPalette::Base, shown);
    setPalette(palette);
}

void CBkEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // Any key counts, even one that leaves the text as it was, such as an arrow key. Text set by
    // the program does not, so a background set by code survives a focus change until the user
    // presses a key here.
    edited_ = true;
}

void CBkEdit::focusOutEvent(QFocusEvent* event) {
    // A field the user typed into loses its mark before any check of its value.
    if (edited_) {
        edited_ = false;
        SetBackgroundColour(QColor(255, 255, 255));
    }
    // The base class emits editingFinished from here. The reset to white has to come first, or it
    // would wipe out a mark that a handler of that signal sets on a bad value.
    QLineEdit::focusOutEvent(event);
}

void CBkEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // ApplyBackground sets the palette, which raises a palette change and not an enabled change,
    // so this does not call itself again.
    if (event->type() == QEvent::EnabledChange)
        ApplyBackground();
}

// ---- Icon buttons ---------------------------------------------------------------------------------

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not start a hover after a drag ends over the button.
    setMouseTracking(true);
}

void CIconButton::SetIconOnly(const QIcon& icon) {
    // An empty text is what makes paintEvent centre the icon; with a caption the icon would go to
    // the left edge.
    setText(QString());
    setIcon(icon);
    const int edge = IconSizeForHeight(height());
    setIconSize(QSize(edge, edge));
}

void CIconButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // The icon size depends on the height, so it is worked out again here; an icon set before the
    // layout gave the button its final height would otherwise keep the wrong size.
    const int edge = IconSizeForHeight(height());
    setIconSize(QSize(edge, edge));
}

void CIconButton::enterEvent(QEnterEvent* event) {
    // Entering with the left button held (a drag from elsewhere) starts no hover.
    if ((event->buttons() & Qt::LeftButton) == 0 && !hovered_) {
        hovered_ = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void CIconButton::leaveEvent(QEvent* event) {
    if (hovered_) {
        hovered_ = false;
        update();
    }
    QPushButton::leaveEvent(event);
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
    // With the left button held and this button not down, the base never sees the move. A drag
    // from elsewhere has no effect, and a press dragged off the button is not taken up again when
    // the pointer comes back.
    if ((event->buttons() & Qt::LeftButton) != 0 && !isDown())
        return;
    // Catches up on the hover that enterEvent refused during a drag, at the first move after the
    // mouse button is released.
    if (!hovered_ && rect().contains(event->position().toPoint()) &&
        (event->buttons() & Qt::LeftButton) == 0) {
        hovered_ = true;
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor outline;
    QColor fill;
    // Checked or pressed wins over hover, and it applies to a disabled button too; hover needs an
    // enabled one.
    if (isChecked() || isDown()) {
        outline = LookQColor(gLookCheckedPen);
        fill = LookQColor(gLookCheckedFill);
    } else if (hovered_ && isEnabled()) {
        outline = LookQColor(gLookHoverPen);
        fill = LookQColor(gLookHoverFill);
    } else {
        fill = systemFace_ ? QApplication::palette().color(QPalette::Button) : LookQColor(gLookButtonFace);
        outline = fill;
    }
    if (outline == fill && fill.alpha() == 255) {
        // The plain face: the same pixels as the framed rectangle below, filled many times faster.
        painter.fillRect(rect(), fill);
    } else {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(fill);
        // A one-pixel pen paints one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk by one to keep the right and bottom edges inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pixmap = icon().isNull() ? QPixmap() : icon().pixmap(iconSize(), mode);
    const QString caption = text();
    if (caption.isEmpty()) {
        if (!pixmap.isNull()) {
            const QPoint at((width() - iconSize().width()) / 2, (height() - iconSize().height()) / 2);
            painter.drawPixmap(at, pixmap);
        }
        return;
    }
    // Icon at the left, the text centred in the rest.
    int left = 3;
    if (!pixmap.isNull()) {
        // The icon is kept square and at least one pixel clear of the top and bottom. With a
        // height of 22 and a 16-pixel icon it sits at x 3, y 3, and the text area starts at 3 + 16
        // + 2 = 21.
        const int edge = std::min(iconSize().height(), height() - 2);
        painter.drawPixmap(QRect(left, (height() - edge) / 2, edge, edge), pixmap);
        left += edge + 2;
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QRect(left, 0, width() - left - 2, height()), Qt::AlignCenter, caption);
}

CTextButton::CTextButton(QWidget* parent) : CIconButton(parent) {}

void CTextButton::SetTextIcon(const QIcon& icon) {
    setIcon(icon);
}

CIconRadioBtn::CIconRadioBtn(QWidget* parent) : CIconButton(parent) {
    // The program keeps one checked tool button itself, across windows: Qt's auto-exclusive
    // groups would work per parent only.
    setCheckable(true);
    setAutoExclusive(false);
}

CIconRadioBtn::~CIconRadioBtn() {
    // The pointer outlives the buttons, so a destroyed current button must clear it, or the next
    // check would call into freed memory.
    if (gCurrentIconRadio == this)
        gCurrentIconRadio = nullptr;
}

void CIconRadioBtn::SetRadioCheck(bool checked) {
    // The nested call passes false, so it goes no deeper, but it also sets the pointer to the old
    // button. The assignment below must come after it to leave the pointer on this one.
    if (checked && gCurrentIconRadio != nullptr && gCurrentIconRadio != this)
        gCurrentIconRadio->SetRadioCheck(false);
    gCurrentIconRadio = this;
    // setChecked emits no clicked signal, so selecting a tool from code does not send its command.
    setChecked(checked);
}

void CIconRadioBtn::mouseReleaseEvent(QMouseEvent* event) {
    // isDown limits this to a press that is still held on this button; releasing after dragging
    // off leaves the current tool as it was.
    if (event->button() == Qt::LeftButton && isDown() && rect().contains(event->position().toPoint())) {
        if (gCurrentIconRadio != nullptr && gCurrentIconRadio != this)
            gCurrentIconRadio->setChecked(false);
        gCurrentIconRadio = this;
        setChecked(true);
    }
    // The base sends the click to the owner, whose command may check another button.
    QPushButton::mouseReleaseEvent(event);
}

void CIconRadioBtn::nextCheckState() {
    // A click never unchecks a tool button: it is checked already by the release.
}

// ---- Colour button ------------------------------------------------------------------------------

namespace {

// The order matters: at five columns each row of the popup holds one family, from greys through
// reds, greens and blues to yellows. An entry's position is also the index passed to ChooseEntry.
constexpr std::array<GColour, 25> kStandardColours = {
    GColour{0, 0, 0, 255},       GColour{102, 102, 102, 255}, GColour{153, 153, 153, 255},
    GColour{204, 204, 204, 255}, GColour{255, 255, 255, 255}, GColour{128, 0, 0, 255},
    GColour{192, 0, 0, 255},     GColour{255, 0, 0, 255},     GColour{255, 128, 128, 255},
    GColour{255, 204, 204, 255}, GColour{0, 128, 0, 255},     GColour{0, 192, 0, 255},
    GColour{0, 255, 0, 255},     GColour{128, 255, 128, 255}, GColour{204, 255, 204, 255},
    GColour{0, 0, 128, 255},     GColour{0, 0, 192, 255},     GColour{0, 0, 255, 255},
    GColour{110, 184, 255, 255}, GColour{192, 224, 255, 255}, GColour{128, 128, 0, 255},
    GColour{173, 173, 0, 255},   GColour{224, 224, 0, 255},   GColour{255, 255, 0, 255},
    GColour{255, 255, 224, 255},
};

constexpr int kPopupColumns = 5;

QColor ToQColor(const GColour& colour) {
    return QColor(colour.r, colour.g, colour.b);
}

// The popup: a frameless window that closes on a click outside it.
class ColourPopup : public QWidget {
public:
    explicit ColourPopup(QWidget* owner) : QWidget(owner, Qt::Popup) { setAttribute(Qt::WA_DeleteOnClose); }
};

} // namespace

// The 25 standard colours come first, so the style's own colours start at index 25, in the order
// appended below.
std::vector<GColour> ColorButtonPaletteColours(const DrawStyle& style) {
    std::vector<GColour> colours(kStandardColours.begin(), kStandardColours.end());
    // An unset colour (flag 0) counts as no colour; one already listed adds nothing.
    const auto append = [&colours](const GColour& colour) {
        if (colour.flag == 0)
            return;
        // The flag is forced to 255 before the search because the list holds only opaque entries.
        // A style's 255, 0, 0 with flag 128 thus matches the standard red at index 7 and is not
        // added twice.
        const GColour opaque{colour.r, colour.g, colour.b, 255};
        if (std::find(colours.begin(), colours.end(), opaque) == colours.end())
            colours.push_back(opaque);
    };
    append(style.background);
    append(style.gridColour);
    for (const GPen& pen : style.pens) {
        append(pen.colour);
        append(pen.fill);
    }
    append(style.selectedColour);
    append(style.dimmedColour);
    return colours;
}

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CColorButton::BuildPalette(const DrawStyle& style) {
    palette_ = ColorButtonPaletteColours(style);
}

void CColorButton::Setup(const DrawStyle& style) {
    BuildPalette(style);
    SetAutomatic(PaletteQText(PaletteTextId::ColourNone), QColor(240, 240, 240));
}

// Until this is called the popup offers no entry for having no colour.
void CColorButton::SetAutomatic(const QString& label, const QColor& colour) {
    automaticLabel_ = label;
    automaticColour_ = colour;
    hasAutomatic_ = true;
}

// No value means the automatic entry. This does not call chosen, so the program can set the colour
// without it being taken for a user's choice.
void CColorButton::SetColour(std::optional<QColor> colour) {
    colour_ = colour;
    update();
}

void CColorButton::SetFaceColour(const QColor& colour) {
    face_ = colour;
    update();
}

QWidget* CColorButton::Popup() const {
    return popup_;
}

void CColorButton::mousePressEvent(QMouseEvent* event) {
    // The press only takes the mouse; the popup waits for the release over the button.
    event->accept();
}

// The base class is left out on press and release, so a mouse click emits no clicked signal;
// owners learn of a choice through chosen.
void CColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OpenPopup();
    event->accept();
}

void CColorButton::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0) {
        event->accept();
        return;
    }
    QPushButton::mouseMoveEvent(event);
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), face_);
    // The 14 pixels left free at the right hold the arrow, which runs from 10 to 4 pixels short of
    // the edge.
    const QRect swatch = rect().adjusted(3, 3, -14, -3);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    if (colour_) {
        painter.setBrush(*colour_);
        painter.drawRect(swatch);
    } else {
        painter.setBrush(automaticColour_);
        painter.drawRect(swatch);
        painter.drawText(swatch, Qt::AlignCenter, automaticLabel_);
    }
    // The drop-down arrow.
    const int x = width() - 10;
    const int y = height() / 2 - 1;
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.setPen(Qt::NoPen);
    const std::array<QPoint, 3> arrow = {QPoint(x, y), QPoint(x + 6, y), QPoint(x + 3, y + 3)};
    painter.drawPolygon(arrow.data(), 3);
}

void CColorButton::OpenPopup() {
    // Closing deletes the popup only when control returns to the event loop, and popup_ stays set
    // until then, so there is at most one popup at a time.
    if (popup_ != nullptr)
        return;
    auto* popup = new ColourPopup(this);
    popup_ = popup;
    connect(popup, &QObject::destroyed, this, [this] { popup_ = nullptr; });
    auto* grid = new QGridLayout(popup);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);
    int row = 0;
    if (hasAutomatic_) {
        auto* automatic = new QToolButton(popup);
        automatic->setObjectName(QStringLiteral("automatic"));
        automatic->setText(automaticLabel_);
        automatic->setAutoRaise(true);
        connect(automatic, &QToolButton::clicked, this, [this] { ChooseEntry(-1); });
        grid->addWidget(automatic, row++, 0, 1, kPopupColumns);
    }
    for (std::size_t index = 0; index < palette_.size(); ++index) {
        auto* swatch = new QToolButton(popup);
        swatch->setObjectName(QStringLiteral("colour%1").arg(index));
        swatch->setFixedSize(18, 18);
        swatch->setAutoRaise(true);
        QPixmap pixmap(14, 14);
        pixmap.fill(ToQColor(palette_[index]));
        swatch->setIcon(QIcon(pixmap));
        // The index is copied for the handler, since the loop variable is gone by the time of a
        // click.
        const int entry = static_cast<int>(index);
        connect(swatch, &QToolButton::clicked, this, [this, entry] { ChooseEntry(entry); });
        grid->addWidget(swatch, row + entry / kPopupColumns, entry % kPopupColumns);
    }
    // Rounds up to whole rows. With the automatic entry in row 0 and 27 colours, the last swatch
    // lands in row 1 + 26 / 5 = 6, column 1, and this gives 1 + 31 / 5 = 7 for the last entry.
    row += (static_cast<int>(palette_.size()) + kPopupColumns - 1) / kPopupColumns;
    auto* others = new QToolButton(popup);
    others->setObjectName(QStringLiteral("others"));
    others->setText(PaletteQText(PaletteTextId::ColourOthers));
    others->setAutoRaise(true);
    connect(others, &QToolButton::clicked, this, [this] {
        // An open popup holds the mouse and keyboard, so it is closed before the modal dialog
        // runs.
        if (popup_ != nullptr)
            popup_->close();
        const QColor picked = QColorDialog::getColor(colour_.value_or(Qt::black), this);
        // Cancelling the dialog returns an invalid colour; the old colour then stays and chosen is
        // not called.
        if (picked.isValid()) {
            SetColour(picked);
            if (chosen)
                chosen();
        }
    });
    grid->addWidget(others, row, 0, 1, kPopupColumns);
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

// Index -1 stands for the automatic entry. An index past the end changes nothing, leaves the popup
// open and calls no callback.
void CColorButton::ChooseEntry(int index) {
    if (index < 0)
        SetColour(std::nullopt);
    else if (index < static_cast<int>(palette_.size()))
        SetColour(ToQColor(palette_[static_cast<std::size_t>(index)]));
    else
        return;
    if (popup_ != nullptr)
        popup_->close();
    // Called last, so the callback finds the new colour already set. Choosing the colour that was
    // already shown calls it as well.
    if (chosen)
        chosen();
}
