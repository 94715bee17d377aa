// The pictures of the drafting dialogs.
#include "dialogs/objects/DraftingPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <QComboBox>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// A transparent picture of the size with `draw` run on an antialiased painter with a 1-pixel
// black pen.
QPixmap Drawn(int width, int height, const std::function<void(QPainter&)>& draw,
              const QColor& colour = Qt::black) {
    // The drawing function runs at once, before this call returns, so the lambdas below may
    // capture their arguments freely. Each picture has its own painter, so a pen, brush or font
    // changed while drawing does not reach the next picture.
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.0));
    draw(painter);
    painter.end();
    return picture;
}

// A filled or open arrowhead with its tip at `tip`, pointing along `direction` (+1 right, -1 left).
void Arrowhead(QPainter& painter, QPointF tip, double direction, bool filled, double length = 8.0) {
    // The back lies against the pointing direction: a tip at 26.5 with direction 1 and length 8
    // puts it at 18.5. The half height stays 3 for every length, so a short head looks blunter.
    const QPointF back(tip.x() - direction * length, tip.y());
    const QPolygonF head{{back.x(), back.y() - 3.0}, tip, {back.x(), back.y() + 3.0}};
    if (filled) {
        // The fill follows the pen, so the head has the colour of its line. The brush is then
        // switched off, since shapes drawn afterwards would otherwise be filled; a brush the
        // caller had set is lost.
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(head);
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.drawPolyline(head);
    }
}

// A centred text in the picture (lay letters, signs).
void CentredText(QPainter& painter, const QRectF& box, const QString& text, int pixelSize) {
    // The size is in pixels because the pictures have a fixed pixel size, and a point size would
    // vary with the resolution. The font stays set on the painter.
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

void FillPictureBox(QComboBox& box, QSize size, std::span<const int> values,
                    const std::function<QIcon(int)>& picture) {
    // Emptying the box and adding the first entry both move its current index, so slots connected
    // to that change can run during the fill. The entries carry no value of their own: a caller
    // gets from an index back to a value through the order of the values passed in.
    box.clear();
    box.setIconSize(size);
    for (const int value : values)
        box.addItem(picture(value), QString());
    // The size hint is read after the entries and the icon size are set, so that it counts the
    // pictures. The height only grows and the width is kept.
    box.resize(box.width(), std::max(box.height(), box.sizeHint().height()));
}

QIcon DimFramePicture(int frame) {
    return QIcon(Drawn(48, 20, [frame](QPainter& painter) {
        // Coordinates ending in .5 put a 1-pixel line exactly on one pixel row or column; on whole
        // numbers antialiasing would spread it over two.
        const QRectF box(4.5, 3.5, 39, 13);
        switch (frame) {
        case 0:
            painter.drawRect(box);
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.bottomLeft(), box.topRight());
            break;
        case 1:
            painter.drawRect(box);
            CentredText(painter, box, "12", 10);
            break;
        case 2:
            // The corner radius is half the box height of 13, which turns both short ends into
            // half circles.
            painter.drawRoundedRect(box, 6.5, 6.5);
            CentredText(painter, box, "12", 10);
            break;
        default:
            break;
        }
    }));
}

QIcon EndMarkPicture(int marker) {
    return QIcon(Drawn(32, 16, [marker](QPainter& painter) {
        // The short line is drawn for every marker, so marker 0 is just the bare line, and the
        // marks are placed relative to this end point.
        const QPointF end(26.5, 8.5);
        painter.drawLine(QPointF(2, 8.5), end);
        switch (marker) {
        case 1:
            Arrowhead(painter, end, 1.0, true);
            break;
        case 2:
            Arrowhead(painter, end, 1.0, false);
            break;
        case 3:
            painter.drawLine(QPointF(end.x() - 4, end.y() + 4), QPointF(end.x() + 4, end.y() - 4));
            break;
        case 4:
            painter.setBrush(Qt::black);
            painter.drawEllipse(end, 2.5, 2.5);
            break;
        case 5:
            // The reversed arrow has its tip at 26.5 - 8 = 18.5 and points left, so its back lies
            // on the end of the line. The shift must equal the default head length.
            Arrowhead(painter, QPointF(end.x() - 8, end.y()), -1.0, true);
            break;
        default:
            break;
        }
    }));
}

// The ellipse reaches down to 24, below the 16-pixel picture, but only the part from 30 to 150
// degrees is drawn. Its ends lie at 14 - 10 * 0.5 = 9, so the visible arc fits.
QIcon ArcLengthPicture() {
    return QIcon(Drawn(48, 16, [](QPainter& painter) {
        // An arc over its chord's ends, as the arc-length mark sits over the number.
        painter.drawArc(QRectF(8, 4, 32, 20), 30 * 16, 120 * 16);
    }));
}

QIcon UnderlinePicture() {
    return QIcon(
        Drawn(48, 16, [](QPainter& painter) { painter.drawLine(QPointF(6, 12.5), QPointF(42, 12.5)); }));
}

QPixmap ArrowPlacementPicture(int outside) {
    return Drawn(32, 16, [outside](QPainter& painter) {
        painter.drawLine(QPointF(10.5, 2), QPointF(10.5, 14));
        painter.drawLine(QPointF(21.5, 2), QPointF(21.5, 14));
        // Both forms put the tips on the extension lines at 10.5 and 21.5. Inside, the heads share
        // a gap of 11 pixels, so their length is cut to 5 and 1 pixel stays between them. Outside,
        // the directions swap and the line runs on to 1 and 31 to carry the heads. Any value other
        // than 0 counts as outside.
        if (outside == 0) {
            painter.drawLine(QPointF(10.5, 8.5), QPointF(21.5, 8.5));
            Arrowhead(painter, QPointF(10.5, 8.5), -1.0, true, 5.0);
            Arrowhead(painter, QPointF(21.5, 8.5), 1.0, true, 5.0);
        } else {
            painter.drawLine(QPointF(1, 8.5), QPointF(31, 8.5));
            Arrowhead(painter, QPointF(10.5, 8.5), 1.0, true, 5.0);
            Arrowhead(painter, QPointF(21.5, 8.5), -1.0, true, 5.0);
        }
    });
}

QPixmap DimSizePicture(int which) {
    return Drawn(24, 24, [which](QPainter& painter) {
        // Each hint pairs the drawn feature with a short separate line that marks the measured
        // length. For the arrow it runs from 10 to 20, the same span as a head of length 10 with
        // its tip at 20; for the overshoot from 2 to 10, above the dimension line at 10.5; for the
        // gap from 16 to 20, between the extension line's end and the edge.
        switch (which) {
        case 0: // an arrowhead with its length marked below
            painter.drawLine(QPointF(2, 8.5), QPointF(20, 8.5));
            Arrowhead(painter, QPointF(20, 8.5), 1.0, true, 10.0);
            painter.drawLine(QPointF(10, 16.5), QPointF(20, 16.5));
            break;
        case 1: // an extension line reaching beyond the dimension line
            painter.drawLine(QPointF(12.5, 22), QPointF(12.5, 2));
            painter.drawLine(QPointF(2, 10.5), QPointF(12.5, 10.5));
            painter.drawLine(QPointF(17.5, 2), QPointF(17.5, 10));
            break;
        case 2: // an object edge, a gap, then the extension line
            painter.drawLine(QPointF(2, 20.5), QPointF(22, 20.5));
            painter.drawLine(QPointF(12.5, 16), QPointF(12.5, 2));
            painter.drawLine(QPointF(17.5, 16), QPointF(17.5, 20));
            break;
        default:
            break;
        }
    });
}

QIcon RoughnessTypePicture(int type) {
    return QIcon(Drawn(48, 48, [type](QPainter& painter) {
        // The V of the basic symbol with its long right leg.
        const QPointF tip(18, 40);
        // The V is drawn before the type is looked at, and types 1 and 2 only add to it: a bar
        // level with the top of the left arm, or a circle between the arms whose lowest point,
        // 29.5 + 5.5 = 35, stays above the tip at 40.
        painter.drawLine(QPointF(8, 24), tip);
        painter.drawLine(tip, QPointF(38, 6));
        if (type == 1)
            painter.drawLine(QPointF(8, 24), QPointF(26, 24));
        else if (type == 2)
            painter.drawEllipse(QPointF(18, 29.5), 5.5, 5.5);
    }));
}

QIcon RoughnessExtensionPicture(int extension) {
    return QIcon(Drawn(24, 24, [extension](QPainter& painter) {
        // A small V is common to the extensions. The bar starts at the upper end of its long leg,
        // (16, 4), and the circle is centred on that point.
        painter.drawLine(QPointF(3, 14), QPointF(8, 21));
        painter.drawLine(QPointF(8, 21), QPointF(16, 4));
        if (extension == 1)
            painter.drawLine(QPointF(16, 4), QPointF(23, 4));
        else if (extension == 2)
            painter.drawEllipse(QPointF(16, 4), 2.5, 2.5);
    }));
}

QIcon RoughnessLayPicture(int lay) {
    return QIcon(Drawn(16, 16, [lay](QPainter& painter) {
        // The index is the lay number. Place 2 is empty because that sign is drawn with lines, and
        // it must stay in the table so that the letters after it keep their numbers.
        static const char* const kLetters[] = {"", "=", "", "X", "M", "C", "R", "P"};
        // This case comes before the range test, which would otherwise accept 2 and draw its empty
        // text. The range test keeps other numbers from reading outside the table.
        if (lay == 2) { // perpendicular: an upturned T
            painter.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
            painter.drawLine(QPointF(8.5, 13.5), QPointF(8.5, 3));
        } else if (lay >= 0 && lay < 8) {
            CentredText(painter, QRectF(0, 0, 16, 16), kLetters[lay], 12);
        }
    }));
}

QPixmap RoughnessBarLinePicture() {
    return Drawn(48, 4, [](QPainter& painter) { painter.drawLine(QPointF(0, 2), QPointF(48, 2)); });
}

QPixmap EdgeSymbolPicture() {
    return Drawn(64, 48, [](QPainter& painter) {
        // The right-angle mark with its arms away from the edge, and the leader to the edge.
        const QPointF corner(28, 20);
        painter.drawLine(corner, QPointF(28, 4));
        painter.drawLine(corner, QPointF(48, 20));
        painter.drawLine(corner, QPointF(12, 40));
        // Arrowhead points only left or right, so the head lies level, with its back at 12 + 6 =
        // 18, while the leader comes in at a slant.
        Arrowhead(painter, QPointF(12, 40), -1.0, true, 6.0);
    });
}

QIcon FormCharacteristicPicture(int characteristic) {
    return QIcon(Drawn(16, 16, [characteristic](QPainter& painter) {
        // The case numbers are the characteristic numbers that callers pass, so their order must
        // not change. An unknown number draws nothing and leaves the picture transparent.
        switch (characteristic) {
        case 0: // straightness
            painter.drawLine(QPointF(2, 8.5), QPointF(14, 8.5));
            break;
        case 1: // flatness
            painter.drawPolygon(QPolygonF{{5, 4.5}, {15, 4.5}, {11, 12.5}, {1, 12.5}});
            break;
        case 2: // roundness
            painter.drawEllipse(QPointF(8, 8), 5, 5);
            break;
        case 3: // cylindricity
            painter.drawEllipse(QPointF(8, 8), 4, 4);
            painter.drawLine(QPointF(3, 14), QPointF(7, 2));
            painter.drawLine(QPointF(9, 14), QPointF(13, 2));
            break;
        case 4: // profile of a line
            // This draws only the upper half of a circle of diameter 12, open at the bottom. The
            // surface profile uses the same box and angles with drawChord, which adds the closing
            // line, and that line is all that tells the two signs apart.
            painter.drawArc(QRectF(2, 4, 12, 12), 0, 180 * 16);
            break;
        case 5: // profile of a surface
            painter.drawChord(QRectF(2, 4, 12, 12), 0, 180 * 16);
            break;
        case 6: // parallelism
            painter.drawLine(QPointF(3, 14), QPointF(8, 2));
            painter.drawLine(QPointF(8, 14), QPointF(13, 2));
            break;
        case 7: // perpendicularity
            painter.drawLine(QPointF(2, 13.5), QPointF(14, 13.5));
            painter.drawLine(QPointF(8.5, 13.5), QPointF(8.5, 2));
            break;
        case 8: // angularity
            painter.drawLine(QPointF(2, 13.5), QPointF(14, 13.5));
            painter.drawLine(QPointF(2, 13.5), QPointF(13, 3));
            break;
        case 9: // position
            painter.drawEllipse(QPointF(8, 8), 4, 4);
            painter.drawLine(QPointF(1, 8), QPointF(15, 8));
            painter.drawLine(QPointF(8, 1), QPointF(8, 15));
            break;
        case 10: // concentricity
            painter.drawEllipse(QPointF(8, 8), 6, 6);
            painter.drawEllipse(QPointF(8, 8), 3, 3);
            break;
        case 11: // symmetry
            painter.drawLine(QPointF(1, 8.5), QPointF(15, 8.5));
            painter.drawLine(QPointF(4, 4.5), QPointF(12, 4.5));
            painter.drawLine(QPointF(4, 12.5), QPointF(12, 12.5));
            break;
        case 12: // circular run-out
            painter.drawLine(QPointF(3, 14), QPointF(13, 3));
            // The head is shortened to 4 pixels for the small picture and lies level at the upper
            // end of the slanted line.
            Arrowhead(painter, QPointF(13, 3), 1.0, true, 4.0);
            break;
        case 13: // total run-out
            painter.drawLine(QPointF(2, 14), QPointF(8, 3));
            painter.drawLine(QPointF(8, 14), QPointF(14, 3));
            // The line along the bottom joins the two slanted lines into one sign, and the heads
            // are shorter still, 3 pixels, so that the first, from 5 to 8, stays clear of the
            // second, from 11 to 14.
            painter.drawLine(QPointF(2, 14), QPointF(8, 14));
            Arrowhead(painter, QPointF(8, 3), 1.0, true, 3.0);
            Arrowhead(painter, QPointF(14, 3), 1.0, true, 3.0);
            break;
        default:
            break;
        }
    }));
}

QIcon DiameterSignPicture(bool on) {
    // The state reaches the picture only through the pen colour given as the last argument. The
    // shape is the same for both, so the sign does not move when it is switched.
    return QIcon(Drawn(
        16, 16,
        [](QPainter& painter) {
            painter.drawEllipse(QPointF(8, 8), 4.5, 4.5);
            painter.drawLine(QPointF(3, 14), QPointF(13, 2));
        },
        on ? QColor(Qt::black) : QColor(160, 160, 160)));
}
