// The proxy style and the palette of the looks.
#include "app/frame/QuillmarStyle.h"

#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// These three are the same in every look, unlike the gLook colours. They are written as 0xRRGGBB.
constexpr LookColour kDisabledMenuText = 0x949494;
constexpr LookColour kSeparatorDark = 0x969696;
constexpr LookColour kSeparatorLight = 0xFFFFFF;

// Two chevrons pointing right (or down) in the menu text colour, on transparent.
QIcon ChevronIcon(bool down) {
    constexpr int kEdge = 16;
    QPixmap pixmap(kEdge, kEdge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(LookQColor(gLookMenuText), 1.5));
    // The turn maps a point (x, y) to (16 - y, x), so the tip at (12, 8) moves to (8, 12) and
    // points down. Without the shift by the edge length the turned picture would lie left of the
    // pixmap.
    if (down) {
        painter.translate(kEdge, 0);
        painter.rotate(90);
    }
    // The first chevron runs from (4, 4) over its tip (8, 8) to (4, 12), the second lies 4 pixels
    // further right.
    for (const int x : {4, 8}) {
        const QPointF tip(x + 4, kEdge / 2.0);
        painter.drawLine(QPointF(x, 4), tip);
        painter.drawLine(tip, QPointF(x, kEdge - 4));
    }
    // Painting must be finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QColor LookQColor(LookColour colour) {
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives 255, 128, 0.
    // Higher bits are ignored and the colour is opaque.
    return QColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>(colour & 0xFF));
}

// The proxy style takes ownership of the Fusion style created here and passes on to it what the
// overrides below do not paint.
QuillmarStyle::QuillmarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon QuillmarStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    // The icon is drawn anew on each request, in the menu text colour of that moment. An icon
    // fetched before a change of look keeps its old colour.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return ChevronIcon(icon == SP_ToolBarVerticalExtensionButton);
    return QProxyStyle::standardIcon(icon, option, widget);
}

void QuillmarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    switch (element) {
    case PE_PanelStatusBar:
        painter->fillRect(option->rect, LookQColor(gLookStatusBackground));
        return;
    // Returning without painting leaves out the frame that the base style could draw around a
    // status bar item.
    case PE_FrameStatusBarItem:
        return;
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, LookQColor(gLookBarBackground));
        return;
    case PE_FrameMenu: {
        // Left, bottom and right edges; the top edge joins the menu bar.
        const QRect r = option->rect;
        painter->setPen(LookQColor(gLookMenuBorder));
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->drawLine(r.right(), r.bottom(), r.right(), r.top());
        return;
    }
    case PE_IndicatorToolBarSeparator: {
        // Always a horizontal line, two pixels high, centred in its rectangle.
        const QRect r = option->rect;
        // With top 0 and height 10 the middle is 5, so the dark line is on row 4 and the light one
        // on row 5.
        const int middle = r.top() + r.height() / 2;
        painter->setPen(LookQColor(kSeparatorDark));
        painter->drawLine(r.left(), middle - 1, r.right(), middle - 1);
        painter->setPen(LookQColor(kSeparatorLight));
        painter->drawLine(r.left(), middle, r.right(), middle);
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void QuillmarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    switch (element) {
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, LookQColor(gLookBarBackground));
        return;
    case CE_MenuBarItem: {
        // The cast gives null when the option is of another type. The break then leads to the base
        // style's drawing after the switch, with the option unchanged.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item == nullptr)
            break;
        const bool highlighted = (option->state & State_Selected) != 0;
        const bool pressed = (option->state & State_Sunken) != 0;
        // An item neither pressed nor highlighted lets the bar's background show.
        painter->fillRect(option->rect, LookQColor(pressed       ? gLookPressedFill
                                                   : highlighted ? gLookHighlightFill
                                                                 : gLookBarBackground));
        // Pressed wins over highlighted, in the fill above as in the text here: an item that is
        // both gets the pressed fill with the normal bar text, not the highlight text.
        const LookColour text = highlighted && !pressed ? gLookHighlightText : gLookMenuBarText;
        painter->setPen(LookQColor(text));
        // TextShowMnemonic underlines the letter after an '&' instead of printing the '&'.
        painter->drawText(option->rect, Qt::AlignCenter | Qt::TextShowMnemonic, item->text);
        return;
    }
    case CE_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item == nullptr)
            break;
        // The option is const and belongs to the caller, so the colours are changed in a copy and
        // the base style draws the item from that.
        QStyleOptionMenuItem copy = *item;
        const bool enabled = (option->state & State_Enabled) != 0;
        // A disabled item under the mouse does not count as highlighted, so it gets no highlight
        // fill here.
        const bool highlighted = (option->state & State_Selected) != 0 && enabled;
        copy.palette.setColor(QPalette::Highlight, LookQColor(gLookHighlightFill));
        copy.palette.setColor(QPalette::HighlightedText, LookQColor(gLookMenuHighlightText));
        // The same colour goes into three text roles, so the item's text gets it whichever of them
        // the base style draws with.
        copy.palette.setColor(QPalette::Text, LookQColor(enabled ? gLookMenuText : kDisabledMenuText));
        copy.palette.setColor(QPalette::ButtonText, LookQColor(enabled ? gLookMenuText : kDisabledMenuText));
        copy.palette.setColor(QPalette::WindowText, LookQColor(enabled ? gLookMenuText : kDisabledMenuText));
        // The fill must come before the base style's drawing, which puts the text on top of it.
        if (highlighted)
            painter->fillRect(option->rect, LookQColor(gLookHighlightFill));
        QProxyStyle::drawControl(element, &copy, painter, widget);
        return;
    }
    case CE_TabBarTabLabel: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (tab == nullptr)
            break;
        // Only the text colour of the label is changed, again in a copy; the base style still does
        // the layout and the drawing.
        QStyleOptionTab copy = *tab;
        const bool active = (option->state & State_Selected) != 0;
        copy.palette.setColor(QPalette::WindowText,
                              LookQColor(active ? gLookActiveTabText : gLookInactiveTabText));
        QProxyStyle::drawControl(element, &copy, painter, widget);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// The palette is a snapshot: unlike the painting above, it does not follow a later change of the
// look colours and has to be built again.
QPalette LookPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, LookQColor(gLookButtonFace));
    palette.setColor(QPalette::Button, LookQColor(gLookButtonFace));
    palette.setColor(QPalette::WindowText, LookQColor(gLookMenuText));
    palette.setColor(QPalette::ButtonText, LookQColor(gLookMenuText));
    palette.setColor(QPalette::Text, LookQColor(gEditTextColour));
    palette.setColor(QPalette::Base, LookQColor(gEditBackColour));
    palette.setColor(QPalette::Highlight, LookQColor(gLookHighlightFill));
    palette.setColor(QPalette::HighlightedText, LookQColor(gLookHighlightText));
    // Setting a role without a group sets it for all groups, the disabled one too. These three
    // lines must therefore stay after the general ones, or the grey would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, LookQColor(kDisabledMenuText));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, LookQColor(kDisabledMenuText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, LookQColor(kDisabledMenuText));
    return palette;
}
