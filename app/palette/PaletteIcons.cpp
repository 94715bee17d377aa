// The palette's own button images: strokes on a transparent square of 32 x 32 pixels.
#include "app/palette/PaletteIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

constexpr int kEdge = 32;

const QColor kInk(30, 30, 30);
const QColor kAccent(0, 90, 200);
const QColor kGuide(200, 60, 60);

void Letters(QPainter& painter, const QString& text) {
    QFont font = painter.font();
    font.setPixelSize(text.size() > 2 ? 10 : 13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRect(0, 0, kEdge, kEdge), Qt::AlignCenter, text);
}

void Dot(QPainter& painter, QPointF at, const QColor& colour = kAccent) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, 2.5, 2.5);
    painter.restore();
}

void Arrow(QPainter& painter, QPointF from, QPointF to) {
    painter.drawLine(from, to);
    const QPointF direction = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF normal(-direction.y(), direction.x());
    painter.drawLine(to, to - direction * 5 + normal * 3);
    painter.drawLine(to, to - direction * 5 - normal * 3);
}

// The align pictograms: the common line (vertical unless `horizontal`) at `line`, a long bar
// starting at `longStart` and a short one at `shortStart` across it.
void AlignBars(QPainter& painter, bool horizontal, double line, double longStart, double shortStart) {
    const auto oriented = [horizontal](double along, double across, double length, double thickness) {
        return horizontal ? QRectF(across, along, thickness, length)
                          : QRectF(along, across, length, thickness);
    };
    if (horizontal)
        painter.drawLine(QPointF(3, line), QPointF(29, line));
    else
        painter.drawLine(QPointF(line, 3), QPointF(line, 29));
    painter.setBrush(kAccent);
    painter.drawRect(oriented(longStart, 7, 18, 6));
    painter.drawRect(oriented(shortStart, 18, 12, 6));
}

// Draws the pictogram of the command; false when it has none.
bool Pictogram(QPainter& painter, int id) {
    painter.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (id) {
    case 1073: // line
        painter.drawLine(QPointF(5, 26), QPointF(27, 6));
        Dot(painter, {5, 26});
        Dot(painter, {27, 6});
        return true;
    case 1074: // polyline
        painter.drawPolyline(QPolygonF({{4, 26}, {12, 8}, {20, 22}, {28, 6}}));
        return true;
    case 1069: // centre line
        painter.setPen(QPen(kInk, 2.0, Qt::DashDotLine));
        painter.drawLine(QPointF(3, 16), QPointF(29, 16));
        return true;
    case 1077:
    case 1952: // rectangle
        painter.drawRect(QRectF(5, 8, 22, 16));
        Dot(painter, {5, 24});
        Dot(painter, {27, 8});
        return true;
    case 1078:
    case 1953: // rectangle by base line
        painter.drawPolygon(QPolygonF({{4, 22}, {20, 28}, {28, 12}, {12, 6}}));
        return true;
    case 1079:
    case 1954: { // polygon
        QPolygonF hexagon;
        for (int corner = 0; corner < 6; ++corner) {
            const double angle = corner * 3.14159265358979 / 3.0;
            hexagon << QPointF(16 + 12 * std::cos(angle), 16 + 12 * std::sin(angle));
        }
        painter.drawPolygon(hexagon);
        return true;
    }
    case 1080:
    case 1068: // circle by centre
        if (id == 1068)
            painter.setPen(QPen(kGuide, 1.5, Qt::DashLine));
        painter.drawEllipse(QPointF(16, 16), 11, 11);
        Dot(painter, {16, 16});
        return true;
    case 1081: // circle by diameter
        painter.drawEllipse(QPointF(16, 16), 11, 11);
        Dot(painter, {8.2, 23.8});
        Dot(painter, {23.8, 8.2});
        return true;
    case 1082: // circle through three objects
        painter.drawEllipse(QPointF(16, 16), 10, 10);
        Dot(painter, {16, 6});
        Dot(painter, {7, 20});
        Dot(painter, {25, 20});
        return true;
    case 1083: // arc by centre
        painter.drawArc(QRectF(5, 5, 22, 22), 0, 135 * 16);
        Dot(painter, {16, 16});
        return true;
    case 1084: // arc through three objects
        painter.drawArc(QRectF(5, 8, 22, 22), 20 * 16, 140 * 16);
        Dot(painter, {6, 15});
        Dot(painter, {16, 8});
        Dot(painter, {26, 15});
        return true;
    case 1085: // tangent arc
        painter.drawLine(QPointF(3, 24), QPointF(16, 24));
        painter.drawArc(QRectF(6, 4, 20, 20), -90 * 16, 150 * 16);
        return true;
    case 1086: // ellipse
        painter.drawEllipse(QPointF(16, 16), 13, 8);
        return true;
    case 1087:
    case 1088:
    case 1956:
    case 1957: // oblong
        painter.drawRoundedRect(QRectF(3, 10, 26, 12), 6, 6);
        return true;
    case 1089: // groove
        painter.drawRoundedRect(QRectF(3, 8, 26, 16), 8, 8);
        painter.setPen(QPen(kAccent, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(8, 16), QPointF(24, 16));
        return true;
    case 1093: // offset curve
        painter.drawArc(QRectF(4, 10, 24, 24), 20 * 16, 140 * 16);
        painter.setPen(QPen(kAccent, 1.5));
        painter.drawArc(QRectF(8, 14, 16, 16), 20 * 16, 140 * 16);
        return true;
    case 1090: // tangential connection
        painter.drawLine(QPointF(3, 26), QPointF(10, 26));
        painter.drawLine(QPointF(22, 6), QPointF(29, 6));
        painter.setPen(QPen(kAccent, 2));
        painter.drawPath([] {
            QPainterPath path({10, 26});
            path.cubicTo({18, 26}, {14, 6}, {22, 6});
            return path;
        }());
        return true;
    case 1091:
    case 1092:
    case 1094: { // Bézier and splines
        QPainterPath path({4, 24});
        path.cubicTo({10, 2}, {20, 30}, {28, 8});
        painter.drawPath(path);
        if (id == 1091) {
            painter.setPen(QPen(kAccent, 1, Qt::DotLine));
            painter.drawPolyline(QPolygonF({{4, 24}, {10, 2}, {20, 30}, {28, 8}}));
        } else {
            Dot(painter, {4, 24});
            Dot(painter, {16, 16});
            Dot(painter, {28, 8});
        }
        return true;
    }
    case 1063: // point
        painter.drawLine(QPointF(10, 16), QPointF(22, 16));
        painter.drawLine(QPointF(16, 10), QPointF(16, 22));
        Dot(painter, {16, 16});
        return true;
    case 1064: // midpoint
        painter.drawLine(QPointF(4, 24), QPointF(28, 8));
        Dot(painter, {16, 16}, kGuide);
        return true;
    case 1065: // points along a contour
        painter.drawArc(QRectF(4, 8, 24, 24), 0, 180 * 16);
        Dot(painter, {4, 20});
        Dot(painter, {16, 8});
        Dot(painter, {28, 20});
        return true;
    case 1067: // auxiliary line
        painter.setPen(QPen(kGuide, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(2, 28), QPointF(30, 4));
        return true;
    case 1070: // auxiliary parallel
        painter.drawLine(QPointF(4, 24), QPointF(28, 24));
        painter.setPen(QPen(kGuide, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(4, 12), QPointF(28, 12));
        return true;
    case 1030: // pointer
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({{9, 4}, {9, 26}, {14, 21}, {18, 29}, {21, 27}, {17, 20}, {24, 20}}));
        return true;
    case 1031: // path selection
        painter.drawPolyline(QPolygonF({{4, 24}, {12, 10}, {22, 10}, {28, 24}}));
        painter.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(QPointF(12, 10));
        painter.drawPoint(QPointF(22, 10));
        return true;
    case 1060: // delete
        painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 8), QPointF(24, 24));
        painter.drawLine(QPointF(24, 8), QPointF(8, 24));
        return true;
    case 1040: // folder
        painter.setBrush(QColor(240, 210, 120));
        painter.drawPolygon(QPolygonF({{4, 10}, {12, 10}, {14, 7}, {28, 7}, {28, 26}, {4, 26}}));
        return true;
    case 1041: // rigid group
        painter.drawRect(QRectF(4, 4, 24, 24));
        painter.drawEllipse(QPointF(12, 12), 4, 4);
        painter.drawRect(QRectF(16, 16, 8, 8));
        return true;
    case 1042: // ungroup
        painter.setPen(QPen(kInk, 1.5, Qt::DashLine));
        painter.drawRect(QRectF(4, 4, 24, 24));
        painter.setPen(QPen(kInk, 2));
        painter.drawEllipse(QPointF(11, 11), 4, 4);
        painter.drawRect(QRectF(17, 17, 8, 8));
        return true;
    case 1053: // regenerate
        painter.drawArc(QRectF(6, 6, 20, 20), 40 * 16, 280 * 16);
        Arrow(painter, {22, 9}, {25, 12});
        return true;
    case 1010:
    case 1011:
    case 1012: // fixed views
        painter.drawRect(QRectF(8, 8, 16, 16));
        Letters(painter, id == 1010   ? QStringLiteral("XY")
                         : id == 1011 ? QStringLiteral("YZ")
                                      : QStringLiteral("ZX"));
        return true;
    case 1015: // whole model
        painter.drawRect(QRectF(4, 4, 24, 24));
        Arrow(painter, {16, 16}, {6, 6});
        Arrow(painter, {16, 16}, {26, 26});
        return true;
    case 1016: // along the plane normal
        painter.drawPolygon(QPolygonF({{4, 22}, {18, 26}, {28, 14}, {14, 10}}));
        Arrow(painter, {16, 18}, {16, 3});
        return true;
    case 1017: // pivot
        painter.drawEllipse(QPointF(16, 16), 9, 9);
        Dot(painter, {16, 16}, kGuide);
        return true;
    case 1008: // grid as lines
        painter.setPen(QPen(kInk, 1));
        for (int at = 6; at <= 26; at += 5) {
            painter.drawLine(QPointF(at, 4), QPointF(at, 28));
            painter.drawLine(QPointF(4, at), QPointF(28, at));
        }
        return true;
    case 1009: // grid as dots
        for (int x = 6; x <= 26; x += 5) {
            for (int y = 6; y <= 26; y += 5)
                Dot(painter, {static_cast<double>(x), static_cast<double>(y)}, kInk);
        }
        return true;
    case 1020: // undo
    case 1021: // redo
        painter.drawArc(QRectF(6, 8, 20, 16), id == 1020 ? 0 : 0, 180 * 16);
        if (id == 1020)
            Arrow(painter, {6, 14}, {6, 22});
        else
            Arrow(painter, {26, 14}, {26, 22});
        return true;
    case 1107: // heal
        painter.drawLine(QPointF(4, 20), QPointF(14, 20));
        painter.drawLine(QPointF(18, 20), QPointF(28, 20));
        painter.setPen(QPen(kAccent, 2));
        painter.drawArc(QRectF(11, 14, 10, 10), 0, 180 * 16);
        return true;
    case 1108: // invert
        Arrow(painter, {26, 12}, {6, 12});
        Arrow(painter, {6, 22}, {26, 22});
        return true;
    case 1109: // merge doubles
        painter.drawLine(QPointF(4, 14), QPointF(28, 14));
        painter.setPen(QPen(kAccent, 2, Qt::DashLine));
        painter.drawLine(QPointF(4, 18), QPointF(28, 18));
        return true;
    case 1132: // align
    case 2503: // left edges
        AlignBars(painter, false, 5, 7, 7);
        return true;
    case 2405: // common vertical axis
        AlignBars(painter, false, 16, 7, 10);
        return true;
    case 2507: // right edges
        AlignBars(painter, false, 27, 7, 13);
        return true;
    case 2501: // top edges
        AlignBars(painter, true, 5, 7, 7);
        return true;
    case 2505: // common horizontal axis
        AlignBars(painter, true, 16, 7, 10);
        return true;
    case 2511: // bottom edges
        AlignBars(painter, true, 27, 7, 13);
        return true;
    case 1148: // path check
        painter.setPen(QPen(QColor(0, 150, 0), 2));
        painter.drawEllipse(QPointF(16, 16), 10, 10);
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        return true;
    case 1158: // G-code
        Letters(painter, QStringLiteral("G"));
        return true;
    case 2378: // reset cutting data
        painter.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 270 * 16);
        Arrow(painter, {16, 6}, {11, 6});
        return true;
    case 57600: // new
    case 57601: // open
    case 57603: // save
    case 57604: // save as
    case 32600: // save all
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}));
        if (id == 57601) {
            painter.setBrush(QColor(240, 210, 120));
            painter.drawPolygon(QPolygonF({{4, 14}, {22, 14}, {28, 26}, {10, 26}}));
        } else if (id != 57600) {
            painter.setBrush(kAccent);
            painter.drawRect(QRectF(11, 17, 11, 9));
            if (id == 32600)
                painter.drawRect(QRectF(2, 8, 4, 18));
        }
        return true;
    case 57635: // cut
        painter.drawEllipse(QPointF(10, 24), 4, 4);
        painter.drawEllipse(QPointF(22, 24), 4, 4);
        painter.drawLine(QPointF(12, 20), QPointF(22, 4));
        painter.drawLine(QPointF(20, 20), QPointF(10, 4));
        return true;
    case 57634: // copy
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(5, 5, 14, 18));
        painter.drawRect(QRectF(13, 10, 14, 18));
        return true;
    case 57637: // paste
        painter.setBrush(QColor(200, 170, 110));
        painter.drawRect(QRectF(6, 6, 20, 23));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(12, 12, 13, 15));
        return true;
    default:
        return false;
    }
}

} // namespace

QIcon PaletteIcon(int commandId) {
    QPixmap pixmap(kEdge, kEdge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!Pictogram(painter, commandId))
        Letters(painter, QString::number(commandId % 1000));
    painter.end();
    return QIcon(pixmap);
}
