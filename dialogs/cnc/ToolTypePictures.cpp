// The tool type pictures, drawn on a 100 x 120 grid (the tool's axis at x 40, the shank's top at
// y 6, the cutting end down) and scaled to the frame. Every dimension line carries the letter of
// the storage row that edits it: D across the widest cutting part at the bottom, L2 (the usable
// length, from the shank's top to the tip) at x 90, L1 (the cutting length) at x 78, and the
// type's own ones (d, R, W, p) beside the part they measure.
#include "dialogs/cnc/ToolTypePictures.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "cncconfig/CNCTool.h"

namespace {

constexpr double kGridWidth = 100.0;
constexpr double kGridHeight = 120.0;
constexpr double kAxis = 40.0;
constexpr double kTop = 6.0;
constexpr double kShank = 10.0; // half the shank's width
constexpr double kDiameterLine = 106.0;
constexpr double kCuttingLengthLine = 78.0;
constexpr double kUsableLengthLine = 90.0;
constexpr double kPi = 3.14159265358979323846;

const QColor kSteel(205, 210, 218);
const QColor kCutting(160, 185, 215);
const QColor kEdge(35, 35, 40);
const QColor kDimension(0, 95, 175);

class ToolDrawing {
public:
    explicit ToolDrawing(QPainter& painter) : painter_(painter) {
        QFont font = painter_.font();
        font.setPixelSize(9);
        painter_.setFont(font);
    }

    // A part of the tool: its outline filled with the colour.
    void Part(const QPainterPath& outline, const QColor& fill) {
        painter_.setPen(QPen(kEdge, 0.8));
        painter_.setBrush(fill);
        painter_.drawPath(outline);
    }
    void Part(const QRectF& rect, const QColor& fill) {
        QPainterPath outline;
        outline.addRect(rect);
        Part(outline, fill);
    }
    // The shank from the top down to `bottom`.
    void Shank(double bottom, double half = kShank) {
        Part(QRectF(kAxis - half, kTop, 2 * half, bottom - kTop), kSteel);
    }

    // Thin lines on a part: flutes, threads, the edges of inserts.
    void Detail(const QLineF& line) {
        painter_.setPen(QPen(kEdge, 0.5));
        painter_.drawLine(line);
    }
    // Helical flutes across a cylinder of half width `half` between `from` and `to`.
    void Helix(double half, double from, double to) {
        for (double y = from + 4; y + 8 <= to; y += 9)
            Detail(QLineF(kAxis - half, y + 8, kAxis + half, y));
    }

    // A dimension between two points with arrows at both ends and the letter on the line.
    void Dimension(QPointF from, QPointF to, const char* letter) {
        Line(from, to);
        Arrow(from, to);
        Arrow(to, from);
        Letter((from + to) / 2, letter);
    }
    // A dimension too small for arrows inside: arrows from outside pointing at `a` and `b`, the
    // letter at `letterAt`.
    void Small(QPointF a, QPointF b, const char* letter, QPointF letterAt) {
        const QPointF along = b - a;
        const QPointF unit = along / std::hypot(along.x(), along.y());
        Line(a - unit * 10, a);
        Line(b, b + unit * 10);
        Arrow(a, a - unit);
        Arrow(b, b + unit);
        Letter(letterAt, letter);
    }
    // A small width d at height `y` with the letter between the arrows or, when `letterLeft`, on
    // the left.
    void SmallWidth(double y, double half, const char* letter, bool letterLeft = false) {
        Small({kAxis - half, y}, {kAxis + half, y}, letter,
              letterLeft ? QPointF(kAxis - half - 14, y) : QPointF(kAxis, y));
    }
    // A thin line from the tool to the dimension line.
    void Extension(QPointF from, QPointF to) {
        painter_.setPen(QPen(kDimension, 0.4));
        painter_.drawLine(from, to);
    }

    // D across the bottom, from the two points of the widest cutting part at height `y`.
    void Diameter(double half, double y) {
        Extension({kAxis - half, y}, {kAxis - half, kDiameterLine + 3});
        Extension({kAxis + half, y}, {kAxis + half, kDiameterLine + 3});
        Dimension({kAxis - half, kDiameterLine}, {kAxis + half, kDiameterLine}, "D");
    }
    // A length on the right from `from` down to the tip at `tip`; `fromX` and `tipX` are where
    // the tool's edges meet those heights.
    void Length(double lineX, double from, double fromX, double tip, double tipX, const char* letter) {
        Extension({fromX, from}, {lineX + 3, from});
        Extension({tipX, tip}, {lineX + 3, tip});
        Dimension({lineX, from}, {lineX, tip}, letter);
    }
    void UsableLength(double tip, double tipX = kAxis) {
        Length(kUsableLengthLine, kTop, kAxis + kShank, tip, tipX, "L2");
    }
    void CuttingLength(double from, double fromX, double tip, double tipX = kAxis) {
        Length(kCuttingLengthLine, from, fromX, tip, tipX, "L1");
    }
    // A radius: an arrow from the arc's centre out to the arc at 45 degrees towards
    // (dx, dy), the letter beyond.
    void Radius(QPointF centre, double radius, double dx, double dy, const char* letter) {
        const QPointF direction(dx / std::sqrt(2.0), dy / std::sqrt(2.0));
        const QPointF onArc = centre + direction * radius;
        Line(centre, onArc + direction * 8);
        Arrow(onArc, centre);
        Letter(onArc + direction * 12, letter);
    }
    // The cone angle: an arc about the cone's apex (below the tip) between its flanks, which run
    // at `halfAngle` degrees from the axis.
    void ConeAngle(double apexY, double radius, double halfAngle) {
        painter_.setPen(QPen(kDimension, 0.6));
        painter_.setBrush(Qt::NoBrush);
        const QRectF circle(kAxis - radius, apexY - radius, 2 * radius, 2 * radius);
        painter_.drawArc(circle, static_cast<int>((90 - halfAngle) * 16),
                         static_cast<int>(2 * halfAngle * 16));
        Letter({kAxis, apexY - radius}, "W");
    }

private:
    void Line(QPointF from, QPointF to) {
        painter_.setPen(QPen(kDimension, 0.6));
        painter_.drawLine(from, to);
    }
    // A filled arrow head with its point at `tip`, pointing away from `from`.
    void Arrow(QPointF tip, QPointF from) {
        const QPointF along = tip - from;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0)
            return;
        const QPointF unit = along / length;
        const QPointF across(-unit.y(), unit.x());
        const QPointF base = tip - unit * 3.5;
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(kDimension);
        painter_.drawPolygon(QPolygonF({tip, base + across * 1.3, base - across * 1.3}));
    }
    // The letter centred on `centre` over a white patch that breaks the line beneath.
    void Letter(QPointF centre, const char* letter) {
        const QFontMetricsF metrics(painter_.font());
        const QString text = QString::fromLatin1(letter);
        const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
        const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
        painter_.fillRect(box, Qt::white);
        painter_.setPen(kDimension);
        painter_.drawText(box, Qt::AlignCenter, text);
    }

    QPainter& painter_;
};

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// A cylinder from `top` down to `bottom` whose lower corners are rounded with `radius` (the
// full half width gives a ball end).
QPainterPath RoundedEnd(double half, double top, double bottom, double radius) {
    if (radius <= 0) {
        QPainterPath path;
        path.addRect(QRectF(kAxis - half, top, 2 * half, bottom - top));
        return path;
    }
    QPainterPath path(QPointF(kAxis - half, top));
    path.lineTo(kAxis + half, top);
    path.lineTo(kAxis + half, bottom - radius);
    path.arcTo(QRectF(kAxis + half - 2 * radius, bottom - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    path.lineTo(kAxis - half + radius, bottom);
    path.arcTo(QRectF(kAxis - half, bottom - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    path.closeSubpath();
    return path;
}

// Teeth along both sides of a threaded part between `top` and `bottom`: the outline zigzags
// between the core half width and the outer half width with the pitch given.
QPainterPath Threaded(double core, double outer, double top, double bottom, double pitch) {
    QPainterPath path(QPointF(kAxis - core, top));
    path.lineTo(kAxis + core, top);
    for (double y = top; y + pitch <= bottom + 1e-9; y += pitch) {
        path.lineTo(kAxis + outer, y + pitch / 2);
        path.lineTo(kAxis + core, y + pitch);
    }
    path.lineTo(kAxis - core, bottom);
    for (double y = bottom; y - pitch >= top - 1e-9; y -= pitch) {
        path.lineTo(kAxis - outer, y - pitch / 2);
        path.lineTo(kAxis - core, y - pitch);
    }
    path.closeSubpath();
    return path;
}

void DrawUnknown(ToolDrawing& tool, QPainter& painter) {
    tool.Shank(94);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(kEdge);
    painter.drawText(QRectF(kAxis - kShank, 40, 2 * kShank, 24), Qt::AlignCenter, QStringLiteral("?"));
    font.setPixelSize(9);
    painter.setFont(font);
    tool.Diameter(kShank, 94);
    tool.UsableLength(94);
}

void DrawDrill(ToolDrawing& tool) {
    tool.Shank(40);
    tool.Part(Polygon({{kAxis - kShank, 40},
                       {kAxis + kShank, 40},
                       {kAxis + kShank, 88},
                       {kAxis, 94},
                       {kAxis - kShank, 88}}),
              kCutting);
    tool.Helix(kShank, 40, 88);
    tool.Diameter(kShank, 88);
    tool.CuttingLength(40, kAxis + kShank, 94);
    tool.UsableLength(94);
}

void DrawEndMill(ToolDrawing& tool, double cornerRadius) {
    tool.Shank(40);
    tool.Part(RoundedEnd(kShank, 40, 94, cornerRadius), kCutting);
    tool.Helix(kShank, 40, 94 - cornerRadius);
    tool.Diameter(kShank, 94 - cornerRadius);
    tool.CuttingLength(40, kAxis + kShank, 94);
    tool.UsableLength(94);
}

void DrawTorus(ToolDrawing& tool) {
    DrawEndMill(tool, 4);
    tool.Radius({kAxis - kShank + 4, 90}, 4, -1, 1, "R");
}

void DrawChamfer(ToolDrawing& tool) {
    // A 90 degree cone from D (half 18) down to the flat tip d (half 4).
    tool.Shank(68, 8);
    tool.Part(Polygon({{kAxis - 18, 68},
                       {kAxis + 18, 68},
                       {kAxis + 18, 76},
                       {kAxis + 4, 90},
                       {kAxis - 4, 90},
                       {kAxis - 18, 76}}),
              kCutting);
    tool.Diameter(18, 76);
    tool.SmallWidth(97, 4, "d");
    tool.ConeAngle(94, 16, 45);
    tool.UsableLength(90, kAxis + 4);
}

void DrawFillet(ToolDrawing& tool) {
    // Concave quarter circles of radius R between D (half 18) and the core d (half 8).
    tool.Shank(60, 8);
    QPainterPath head(QPointF(kAxis - 18, 60));
    head.lineTo(kAxis + 18, 60);
    head.lineTo(kAxis + 18, 80);
    head.arcTo(QRectF(kAxis + 8, 80, 20, 20), 90, 90);
    head.lineTo(kAxis + 8, 94);
    head.lineTo(kAxis - 8, 94);
    head.lineTo(kAxis - 8, 90);
    head.arcTo(QRectF(kAxis - 28, 80, 20, 20), 0, 90);
    head.closeSubpath();
    tool.Part(head, kCutting);
    tool.Diameter(18, 80);
    tool.Radius({kAxis + 18, 90}, 10, -1, -1, "R");
    tool.SmallWidth(92, 8, "d");
    tool.UsableLength(94);
}

void DrawTap(ToolDrawing& tool) {
    tool.Shank(44, 8);
    tool.Part(Threaded(7, kShank, 44, 92, 6), kCutting);
    // The pitch between two crests on the left.
    tool.Extension({kAxis - kShank, 53}, {kAxis - 20, 53});
    tool.Extension({kAxis - kShank, 59}, {kAxis - 20, 59});
    tool.Small({kAxis - 17, 53}, {kAxis - 17, 59}, "p", {kAxis - 24, 56});
    tool.Diameter(kShank, 92);
    tool.CuttingLength(44, kAxis + 8, 92, kAxis + 7);
    tool.UsableLength(92, kAxis + 7);
}

void DrawThreadMill(ToolDrawing& tool) {
    tool.Shank(50);
    tool.Part(QRectF(kAxis - 6, 50, 12, 26), kSteel);
    tool.Part(Threaded(6, 12, 76, 94, 6), kCutting);
    tool.Diameter(12, 85);
    tool.SmallWidth(63, 6, "d");
    tool.CuttingLength(50, kAxis + 6, 94, kAxis + 6);
    tool.UsableLength(94, kAxis + 6);
}

void DrawEngraver(ToolDrawing& tool) {
    // A cone from the shank down to a tip of 3 (d): its flanks meet 6 below the tip.
    tool.Shank(56);
    tool.Part(Polygon({{kAxis - kShank, 56}, {kAxis + kShank, 56}, {kAxis + 1.5, 94}, {kAxis - 1.5, 94}}),
              kCutting);
    tool.Diameter(kShank, 56);
    tool.SmallWidth(99, 1.5, "d", true);
    const double halfAngle = std::atan((kShank - 1.5) / 38.0) * 180.0 / kPi;
    tool.ConeAngle(94 + 1.5 / std::tan(halfAngle * kPi / 180.0), 24, halfAngle);
    tool.UsableLength(94, kAxis + 1.5);
}

void DrawFaceMill(ToolDrawing& tool) {
    tool.Shank(60);
    tool.Part(RoundedEnd(30, 60, 94, 3), kSteel);
    // The inserts at the cutting edge.
    for (const double x : {kAxis - 28.0, kAxis - 8.0, kAxis + 12.0})
        tool.Part(QRectF(x, 84, 16, 8), kCutting);
    tool.Diameter(30, 91);
    tool.Radius({kAxis + 27, 91}, 3, 1, 1, "R");
    tool.UsableLength(94, kAxis + 27);
}

void DrawSlotCutter(ToolDrawing& tool) {
    tool.Shank(64);
    tool.Part(QRectF(kAxis - 5, 64, 10, 20), kSteel);
    tool.Part(QRectF(kAxis - 28, 84, 56, 10), kCutting);
    tool.Diameter(28, 94);
    tool.SmallWidth(74, 5, "d");
    tool.CuttingLength(84, kAxis + 28, 94, kAxis + 28);
    tool.UsableLength(94);
}

void DrawReamer(ToolDrawing& tool) {
    tool.Shank(40);
    tool.Part(Polygon({{kAxis - kShank, 40},
                       {kAxis + kShank, 40},
                       {kAxis + kShank, 91},
                       {kAxis + 7, 94},
                       {kAxis - 7, 94},
                       {kAxis - kShank, 91}}),
              kCutting);
    // Straight flutes.
    for (const double x : {-5.0, 0.0, 5.0})
        tool.Detail(QLineF(kAxis + x, 42, kAxis + x, 92));
    tool.Diameter(kShank, 91);
    tool.CuttingLength(40, kAxis + kShank, 94, kAxis + 7);
    tool.UsableLength(94, kAxis + 7);
}

void DrawRoughing(ToolDrawing& tool) {
    tool.Shank(40);
    // The chip-breaking waves along both cutting edges.
    QPainterPath body(QPointF(kAxis - kShank, 40));
    body.lineTo(kAxis + kShank, 40);
    for (double y = 40; y < 94; y += 6) {
        body.lineTo(kAxis + kShank - 2, y + 3);
        body.lineTo(kAxis + kShank, std::min(y + 6, 94.0));
    }
    body.lineTo(kAxis - kShank, 94);
    for (double y = 94; y > 40; y -= 6) {
        body.lineTo(kAxis - kShank + 2, y - 3);
        body.lineTo(kAxis - kShank, std::max(y - 6, 40.0));
    }
    body.closeSubpath();
    tool.Part(body, kCutting);
    tool.Helix(kShank - 2, 40, 94);
    tool.Diameter(kShank, 94);
    tool.UsableLength(94);
}

void DrawEdgeProbe(ToolDrawing& tool) {
    tool.Shank(50);
    tool.Part(QRectF(kAxis - 2, 50, 4, 36), kSteel);
    QPainterPath ball;
    ball.addEllipse(QPointF(kAxis, 88), 5, 5);
    tool.Part(ball, kCutting);
    tool.Diameter(5, 88);
    tool.UsableLength(93);
}

} // namespace

QImage ToolTypePicture(int32_t type, QSize size) {
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = std::min(size.width() / kGridWidth, size.height() / kGridHeight);
    painter.translate((size.width() - kGridWidth * scale) / 2, (size.height() - kGridHeight * scale) / 2);
    painter.scale(scale, scale);
    ToolDrawing tool(painter);
    switch (type) {
    case CNCToolDrill:
        DrawDrill(tool);
        break;
    case CNCToolEndMill:
        DrawEndMill(tool, 0);
        break;
    case CNCToolTorus:
        DrawTorus(tool);
        break;
    case CNCToolBall:
        DrawEndMill(tool, kShank);
        break;
    case CNCToolChamfer:
        DrawChamfer(tool);
        break;
    case CNCToolFillet:
        DrawFillet(tool);
        break;
    case CNCToolTap:
        DrawTap(tool);
        break;
    case CNCToolThreadMill:
        DrawThreadMill(tool);
        break;
    case CNCToolEngraver:
        DrawEngraver(tool);
        break;
    case CNCToolFaceMill:
        DrawFaceMill(tool);
        break;
    case CNCToolSlot:
        DrawSlotCutter(tool);
        break;
    case CNCToolReamer:
        DrawReamer(tool);
        break;
    case CNCToolRoughing:
        DrawRoughing(tool);
        break;
    case CNCToolEdgeProbe:
        DrawEdgeProbe(tool);
        break;
    default:
        DrawUnknown(tool, painter);
        break;
    }
    return image;
}
