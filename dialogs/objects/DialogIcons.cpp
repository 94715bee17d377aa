// Icon pictures of the object dialogs, painted at 48 x 48 and scaled by the buttons.
#include "dialogs/objects/DialogIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Paints small pictures for dialog buttons with QPainter and hands them out as QIcon values. Each
// public function starts from a transparent square from Blank, sets antialiasing and a pen, draws
// in pixel coordinates, ends the painter and wraps the pixmap in an icon. TextIcon passes the
// alignment pictures on to two helpers that draw with the pen it has already set. Most coordinates
// are plain numbers for a 48-pixel square, so a change of the edge length alone would not rescale
// the shapes. No state is kept between calls.
constexpr int kEdge = 48;

// A new pixmap of a given size holds undefined pixels, so the transparent fill has to come before
// any drawing.
QPixmap Blank() {
    QPixmap picture(kEdge, kEdge);
    picture.fill(Qt::transparent);
    return picture;
}

// Three text lines of the widths given (fractions of the picture), aligned -1 left, 0 centre,
// 1 right.
void DrawLines(QPainter& painter, int alignment) {
    // The longest line is 0.8 * 48 = 38.4 pixels wide: it runs from 4 to 42.4 when aligned left,
    // from 4.8 to 43.2 when centred and from 5.6 to 44 when aligned right.
    const double widths[] = {0.8, 0.5, 0.65};
    for (int line = 0; line < 3; ++line) {
        const double width = widths[line] * kEdge;
        const double left = alignment < 0 ? 4.0 : alignment == 0 ? (kEdge - width) / 2 : kEdge - 4.0 - width;
        painter.drawLine(QPointF(left, 12.0 + 12.0 * line), QPointF(left + width, 12.0 + 12.0 * line));
    }
}

// A capital A standing on a base line, with a marker line at the height the alignment names
// (0 top, 1 middle, 2 base line, 3 bottom).
void DrawVerticalAlignment(QPainter& painter, int where) {
    const double top = 10.0;
    const double base = 34.0;
    const double bottom = 42.0;
    painter.drawLine(QPointF(12, base), QPointF(24, top));
    painter.drawLine(QPointF(24, top), QPointF(36, base));
    painter.drawLine(QPointF(16.5, 26), QPointF(31.5, 26));
    // The order must match the numbers of the parameter, which indexes this array unchecked and so
    // has to be 0 to 3. The middle height is (10 + 34) / 2 = 22.
    const double heights[] = {top, (top + base) / 2, base, bottom};
    // Only the colour of the caller's pen changes, so the marker keeps its width and caps. The red
    // pen stays set on the painter after the return.
    QPen marker = painter.pen();
    marker.setColor(QColor(200, 40, 40));
    painter.setPen(marker);
    painter.drawLine(QPointF(2, heights[where]), QPointF(kEdge - 2, heights[where]));
}

} // namespace

QIcon FileOpenIcon() {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 70, 20), 2.0));
    // The folder's back with its tab, and its front flap opened forward.
    QPainterPath back;
    back.moveTo(4, 40);
    back.lineTo(4, 10);
    back.lineTo(18, 10);
    back.lineTo(22, 15);
    back.lineTo(40, 15);
    back.lineTo(40, 22);
    // The back is an open path: the brush fills it as if it were closed, but no line is stroked
    // from its last point back to its first. The front, painted afterwards, covers that side.
    painter.setBrush(QColor(230, 190, 90));
    painter.drawPath(back);
    QPainterPath front;
    front.moveTo(4, 40);
    front.lineTo(12, 22);
    front.lineTo(46, 22);
    front.lineTo(38, 40);
    front.closeSubpath();
    painter.setBrush(QColor(250, 215, 120));
    painter.drawPath(front);
    // The painter must let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(picture);
}

QIcon TextIcon(TextButtonIcon icon) {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The switch has no default, so a new enumerator without a case here would give a blank icon.
    switch (icon) {
    case TextButtonIcon::StrokeFont: {
        // An S of single strokes.
        QPainterPath stroke;
        stroke.moveTo(34, 12);
        stroke.cubicTo(24, 4, 10, 12, 18, 21);
        stroke.cubicTo(26, 28, 40, 30, 30, 40);
        stroke.cubicTo(22, 46, 12, 40, 12, 36);
        painter.drawPath(stroke);
        break;
    }
    case TextButtonIcon::TrueTypeFont: {
        // A filled T outline.
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(QColor(60, 60, 60));
        painter.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(40, 8), QPointF(40, 16), QPointF(28, 16),
                                       QPointF(28, 42), QPointF(20, 42), QPointF(20, 16), QPointF(8, 16)}));
        break;
    }
    case TextButtonIcon::AlignLeft:
        DrawLines(painter, -1);
        break;
    case TextButtonIcon::AlignCentre:
        DrawLines(painter, 0);
        break;
    case TextButtonIcon::AlignRight:
        DrawLines(painter, 1);
        break;
    case TextButtonIcon::Normal:
    case TextButtonIcon::Bold: {
        // Normal and bold share one letter B and differ only in pen width, 3 against 7. Flat caps
        // end the stem exactly at 8 and 40, whatever the width.
        painter.setPen(QPen(Qt::black, icon == TextButtonIcon::Bold ? 7.0 : 3.0, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(16, 8), QPointF(16, 40));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at -90 and sweeping 180 degrees gives the right half of the ellipse, one bowl
        // of the letter.
        painter.drawArc(QRectF(8, 8, 20, 16), -90 * 16, 180 * 16);
        painter.drawArc(QRectF(6, 24, 26, 16), -90 * 16, 180 * 16);
        break;
    }
    case TextButtonIcon::AlignTop:
        DrawVerticalAlignment(painter, 0);
        break;
    case TextButtonIcon::AlignMiddle:
        DrawVerticalAlignment(painter, 1);
        break;
    case TextButtonIcon::AlignBase:
        DrawVerticalAlignment(painter, 2);
        break;
    case TextButtonIcon::AlignBottom:
        DrawVerticalAlignment(painter, 3);
        break;
    }
    painter.end();
    return QIcon(picture);
}

QIcon TabFormIcon(bool triangular) {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(190, 160, 110));
    // The stock's floor left and right of the cut, with the tab standing in the cut between.
    QPolygonF outline;
    // The points run from the lower left over the tab to the lower right, and drawPolygon adds the
    // bottom edge. The triangular form has one apex at 24, the middle between the cut's sides at
    // 12 and 36; the rectangular one has two corners above those sides.
    outline << QPointF(2, 40) << QPointF(2, 34) << QPointF(12, 34);
    if (triangular)
        outline << QPointF(24, 14);
    else
        outline << QPointF(12, 14) << QPointF(36, 14);
    outline << QPointF(36, 34) << QPointF(46, 34) << QPointF(46, 40);
    painter.drawPolygon(outline);
    painter.end();
    return QIcon(picture);
}
