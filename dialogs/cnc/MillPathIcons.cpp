// The path-type pictures, drawn on a 32 x 32 grid and scaled to the side asked for.
#include "dialogs/cnc/MillPathIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws a symbol for a milling path type and returns it as an icon. MillPathIcon paints on a
// transparent 32 x 32 pixmap, combining the grey part outline, the blue cutter disc, the dashed
// tool path and the open stroke, then scales the finished bitmap. The helpers share one painter
// and leave their pen and brush set for whatever is drawn next.
const QColor kPart(110, 110, 110);
const QColor kCutter(30, 90, 200);
const QRectF kOutline(9, 9, 14, 14);

void Cutter(QPainter& painter, QPointF centre, double radius) {
    painter.setPen(QPen(kCutter, 1.0));
    painter.setBrush(QColor(30, 90, 200, 90));
    painter.drawEllipse(centre, radius, radius);
}

void Path(QPainter& painter, const QRectF& rect) {
    // Without this, the brush left by a filled outline or a cutter would fill the rectangle and
    // cover the part.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kCutter, 1.0, Qt::DashLine));
    painter.drawRect(rect);
}

// An open stroke with the cutter beside it (side -1 left, +1 right, 0 on it).
void Stroke(QPainter& painter, int side) {
    painter.setPen(QPen(kPart, 2.0));
    painter.drawLine(QPointF(6, 26), QPointF(26, 6));
    const QPointF middle(16, 16);
    // A distance of 4 split equally over x and y, about 2.83 each, moves the cutter at right
    // angles to the stroke. As y grows downwards, side 1 puts it at (18.83, 18.83), right of the
    // upward travel.
    const double offset = 4.0 / std::sqrt(2.0);
    Cutter(painter, middle + QPointF(side * offset, side * offset), 3.5);
    painter.setPen(QPen(kCutter, 1.0));
    painter.drawLine(QPointF(22, 10), QPointF(26, 6)); // the direction of travel
    painter.drawLine(QPointF(26, 6), QPointF(26, 10));
    painter.drawLine(QPointF(26, 6), QPointF(22, 6));
}

} // namespace

// A 40 pixel button gives floor(8.4) = 8 and so a side of 32; heights of 1 to 4 give 0, which
// makes the scaled picture null.
int MillPathIconSide(int buttonHeight) {
    return 4 * static_cast<int>(std::floor(0.21 * buttonHeight));
}

QIcon MillPathIcon(int type, int side) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto outline = [&](bool filled) {
        painter.setPen(QPen(kPart, 2.0));
        painter.setBrush(filled ? QBrush(QColor(200, 200, 200)) : Qt::NoBrush);
        painter.drawRect(kOutline);
    };
    switch (type) {
    case 0:
        Stroke(painter, 0);
        break;
    case 1:
        Stroke(painter, -1);
        break;
    case 2:
        Stroke(painter, 1);
        break;
    case 3:
        outline(false);
        // The inset equals the cutter's radius: a disc of radius 3 centred at x = 12 just touches
        // the outline at x = 9.
        Path(painter, kOutline.adjusted(3, 3, -3, -3));
        Cutter(painter, QPointF(12, 16), 3);
        break;
    case 4:
        outline(true);
        Path(painter, kOutline.adjusted(-4, -4, 4, 4));
        Cutter(painter, QPointF(5, 16), 4);
        break;
    case 5:
        outline(false);
        Path(painter, kOutline.adjusted(3, 3, -3, -3));
        Path(painter, kOutline.adjusted(6, 6, -6, -6));
        break;
    case 6: {
        outline(false);
        painter.setPen(QPen(kCutter, 1.0));
        for (int row = 0; row < 4; ++row)
            painter.drawLine(QPointF(11, 11.5 + 3 * row), QPointF(21, 11.5 + 3 * row));
        break;
    }
    case 7:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 90, 200, 70));
        painter.drawRect(QRectF(2, 2, 28, 28));
        // Drawn after the blue field, so that the filled part covers its middle.
        outline(true);
        break;
    case 8: {
        painter.setPen(QPen(kCutter, 1.0));
        for (int row = 0; row < 6; ++row)
            painter.drawLine(QPointF(4, 6 + 4 * row), QPointF(28, 6 + 4 * row));
        painter.setPen(QPen(kPart, 2.0));
        painter.drawLine(QPointF(2, 29), QPointF(30, 29));
        break;
    }
    // Any type outside 0..8 lands here too, whereas MillPathType falls back to type 0.
    default: { // 9: holes drilled at points
        painter.setPen(QPen(kPart, 1.0));
        for (const QPointF centre : {QPointF(10, 10), QPointF(22, 10), QPointF(16, 22)}) {
            painter.drawLine(centre - QPointF(5, 0), centre + QPointF(5, 0));
            painter.drawLine(centre - QPointF(0, 5), centre + QPointF(0, 5));
            Cutter(painter, centre, 3);
        }
        break;
    }
    }
    painter.end();
    return QIcon(picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
