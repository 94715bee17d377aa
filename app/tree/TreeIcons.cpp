// The tree's icon pictures, drawn in a 16 x 16 box and scaled to the edge asked for: groups as
// folders (a bar for rigid, a dot for unit), geometry in blue, form objects filled in teal,
// operators in orange, machining objects in green.
#include "app/tree/TreeIcons.h"

#include <cmath>
#include <map>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "app/tree/TreeRules.h"

namespace {

// Turns an icon index into a QIcon, painting it on first request and serving it from a table after
// that. On a miss, one pixmap is made per listed edge: a transparent canvas, a painter scaled to
// the 16-unit box, then one large switch that draws the glyph through a thin wrapper round the
// painter. Pen and brush carry over from shape to shape, so the order inside a case matters:
// setting a pen empties the brush, and a dot leaves no pen behind. Later shapes cover earlier
// ones. An index without a case of its own gets a grey lozenge.
const QColor kGeometry(30, 70, 170);
const QColor kForm(20, 140, 140);
const QColor kFormFill(150, 215, 210);
const QColor kOperator(210, 110, 20);
const QColor kOperatorFill(250, 200, 140);
const QColor kMachining(30, 130, 50);
const QColor kFolder(225, 180, 60);
const QColor kFolderEdge(150, 110, 20);
const QColor kGrey(110, 110, 110);

// The painter of one picture: a 16 x 16 box whatever the edge.
class Sketch {
public:
    explicit Sketch(QPainter& painter) : p_(painter) {}

    // Widths are in box units and grow with the picture: 1.2 becomes 2.4 pixels at an edge of 32.
    // The brush is emptied here, so Fill has to come after Pen; called before it, the fill would
    // be lost and the shape drawn hollow.
    void Pen(const QColor& colour, double width = 1.2, Qt::PenStyle style = Qt::SolidLine) {
        QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
    }
    // Stays in force for all following shapes until the next Pen or Dot, so several shapes can
    // share one fill.
    void Fill(const QColor& fill) { p_.setBrush(fill); }
    void Line(double x0, double y0, double x1, double y1) { p_.drawLine(QPointF(x0, y0), QPointF(x1, y1)); }
    void Poly(std::initializer_list<QPointF> points, bool closed) {
        const QPolygonF polygon(points);
        // A closed polygon joins its last point to the first and takes the brush; a polyline is
        // stroked only, whatever brush is set.
        if (closed)
            p_.drawPolygon(polygon);
        else
            p_.drawPolyline(polygon);
    }
    void Circle(double cx, double cy, double r) { p_.drawEllipse(QPointF(cx, cy), r, r); }
    void Ellipse(double cx, double cy, double rx, double ry) { p_.drawEllipse(QPointF(cx, cy), rx, ry); }
    // An arc of the circle from `start` degrees over `span` degrees (counter-clockwise, y up).
    void Arc(double cx, double cy, double r, double start, double span) {
        // Qt counts angles in sixteenths of a degree from three o'clock, so 90 degrees is passed
        // as 1440. An arc is only stroked, while the pie and the chord below also take the brush.
        p_.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), static_cast<int>(start * 16),
                   static_cast<int>(span * 16));
    }
    void Pie(double cx, double cy, double r, double start, double span) {
        p_.drawPie(QRectF(cx - r, cy - r, 2 * r, 2 * r), static_cast<int>(start * 16),
                   static_cast<int>(span * 16));
    }
    void Chord(double cx, double cy, double r, double start, double span) {
        p_.drawChord(QRectF(cx - r, cy - r, 2 * r, 2 * r), static_cast<int>(start * 16),
                     static_cast<int>(span * 16));
    }
    void Rect(double x, double y, double w, double h) { p_.drawRect(QRectF(x, y, w, h)); }
    void Rounded(double x, double y, double w, double h, double r) {
        p_.drawRoundedRect(QRectF(x, y, w, h), r, r);
    }
    // The brush fills even a path that was left open, so open curves such as the spline rely on
    // Pen having emptied it.
    void Path(const QPainterPath& path) { p_.drawPath(path); }
    void Dot(double x, double y, double r, const QColor& colour) {
        // The disc has no outline, so its radius is its full size. Neither the old pen nor the old
        // brush is put back: a shape stroked after a dot needs a new Pen call first, which is why
        // dots come last in the glyphs.
        p_.setPen(Qt::NoPen);
        p_.setBrush(colour);
        Circle(x, y, r);
        p_.setBrush(Qt::NoBrush);
    }
    // The radius is half the side of the square round the cross, not the length of an arm:
    // Cross(8, 8, 3.5) reaches from 4.5 to 11.5 both ways.
    void Cross(double x, double y, double r) {
        Line(x - r, y - r, x + r, y + r);
        Line(x - r, y + r, x + r, y - r);
    }
    void Text(const QString& text, const QColor& colour) {
        QFont font = p_.font();
        // The pixel size is scaled with the painter, so 9 here gives 18 device pixels at an edge
        // of 32 and the letter keeps its share of the box.
        font.setPixelSize(9);
        font.setBold(true);
        p_.setFont(font);
        p_.setPen(colour);
        p_.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
    }

private:
    // Borrowed, not owned: the painter must outlive the sketch. The pen, brush and font set
    // through the sketch live in this painter.
    QPainter& p_;
};

void Folder(Sketch& s, bool rigid, bool unit) {
    s.Pen(kFolderEdge, 1.0);
    s.Fill(kFolder);
    s.Poly({{1.5, 4}, {6, 4}, {7.5, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}}, true);
    if (rigid) {
        s.Pen(QColor(90, 60, 10), 1.6);
        s.Line(4, 9.5, 12, 9.5);
    }
    // The dot comes after the bar because the two overlap a little (the bar reaches down to 10.3,
    // the dot up to 9.7), and because Dot drops the pen the bar needs.
    if (unit)
        s.Dot(11.5, 11.5, 1.8, QColor(200, 30, 30));
}

// A machining object: an end mill over the work, with the unit dot when asked.
void Cutter(Sketch& s, bool unit) {
    s.Pen(kMachining, 1.2);
    s.Fill(QColor(190, 230, 190));
    s.Rect(6, 1.5, 4, 8);
    s.Line(6, 4, 10, 6);
    s.Line(6, 7, 10, 9);
    s.Pen(kGrey, 1.2);
    s.Line(2, 12.5, 14, 12.5);
    if (unit)
        s.Dot(13, 4, 1.8, QColor(200, 30, 30));
}

// A closed line through the points on a circle, `lobes` bumps round it.
QPainterPath Lobed(double cx, double cy, double r, double depth, int lobes) {
    QPainterPath path;
    constexpr int kSteps = 72;
    // The loop runs to kSteps inclusive, so the last point falls back on the first and closes the
    // outline without closeSubpath; this holds only for a whole number of lobes. With 72 steps of
    // 5 degrees, 6 lobes get 12 points each and 10 lobes about 7, so many more lobes would look
    // ragged.
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 2 * std::numbers::pi * i / kSteps;
        // The radius swings between r - depth and r + depth, with a bump at three o'clock. For r
        // 5.5 and depth 1.3 that is 4.2 to 6.8, so round centre 8 the outline stays between 1.2
        // and 14.8, inside the box.
        const double rr = r + depth * std::cos(lobes * a);
        const QPointF point(cx + rr * std::cos(a), cy - rr * std::sin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

void DrawGlyph(Sketch& s, int index) {
    switch (index) {
    case 1:
    case 2:
    case 3:
    case 4:
        // The four folders are the combinations of two flags: 1 plain, 2 unit, 3 rigid, 4 both.
        Folder(s, index == 3 || index == 4, index == 2 || index == 4);
        return;
    case 5: // path
        s.Pen(kGeometry, 1.4);
        s.Poly({{1.5, 12}, {5, 4}, {9, 10}, {14.5, 3}}, false);
        return;
    case 6: // loop
        s.Pen(kGeometry, 1.4);
        s.Poly({{2, 12}, {4, 3}, {12, 2.5}, {14, 9}, {8, 13.5}}, true);
        return;
    case 7: // area
        s.Pen(kGeometry, 1.2);
        s.Fill(QColor(170, 190, 235));
        s.Poly({{2, 12}, {4, 3}, {12, 2.5}, {14, 9}, {8, 13.5}}, true);
        return;
    case 8: // plane
        s.Pen(kGeometry, 1.0);
        s.Fill(QColor(215, 225, 245));
        s.Poly({{1, 12}, {5, 4}, {15, 4}, {11, 12}}, true);
        s.Pen(QColor(200, 30, 30), 1.2);
        s.Line(6, 10, 11, 10);
        s.Pen(QColor(30, 150, 30), 1.2);
        // The second axis runs parallel to the slanted side of the plane: (2, -4) against (4, -8)
        // from (1, 12) to (5, 4). Moving a corner means moving the axis as well.
        s.Line(6, 10, 8, 6);
        return;
    case 9: // point
        s.Pen(kGeometry, 1.4);
        s.Cross(8, 8, 3.5);
        return;
    case 10: // point list
        s.Pen(kGeometry, 1.1);
        s.Cross(4, 11, 2);
        s.Cross(8, 5, 2);
        s.Cross(12.5, 10, 2);
        return;
    case 11:
    case 12: { // segment (the shorter), line
        // One drawing serves both: index 11 runs from (3, 11) to (13, 5), index 12 from (2, 13) to
        // (14, 3).
        const double from = index == 11 ? 3 : 2;
        const QPointF a(from, index == 11 ? 11 : 13);
        const QPointF b(16 - from, index == 11 ? 5 : 3);
        s.Pen(kGeometry, 1.4);
        s.Line(a.x(), a.y(), b.x(), b.y());
        s.Dot(a.x(), a.y(), 1.4, kGeometry);
        s.Dot(b.x(), b.y(), 1.4, kGeometry);
        return;
    }
    case 13: // arc
        s.Pen(kGeometry, 1.4);
        // Half a circle from (14, 11) over the top at (8, 5) to (2, 11).
        s.Arc(8, 11, 6, 0, 180);
        return;
    case 14: // ellipse
        s.Pen(kGeometry, 1.4);
        s.Ellipse(8, 8, 6.5, 4);
        return;
    case 15: { // Bezier curve with its control polygon
        s.Pen(kGrey, 0.8, Qt::DashLine);
        s.Poly({{2, 13}, {4, 2}, {12, 2}, {14, 13}}, false);
        QPainterPath path(QPointF(2, 13));
        // The curve takes the same four points as the dashed polygon, so both must change
        // together. It touches only the end points: its top lies at y 4.75, well below the
        // polygon's at 2.
        path.cubicTo(QPointF(4, 2), QPointF(12, 2), QPointF(14, 13));
        s.Pen(kGeometry, 1.4);
        s.Path(path);
        return;
    }
    case 16: { // spline through its points
        QPainterPath path(QPointF(1.5, 10));
        path.cubicTo(QPointF(4, 2), QPointF(7, 2), QPointF(8, 8));
        // The join at (8, 8) is smooth because the control points on either side, (7, 2) and (9,
        // 14), lie on one line through it.
        path.cubicTo(QPointF(9, 14), QPointF(12, 14), QPointF(14.5, 6));
        s.Pen(kGeometry, 1.4);
        s.Path(path);
        s.Dot(1.5, 10, 1.2, kGeometry);
        s.Dot(8, 8, 1.2, kGeometry);
        s.Dot(14.5, 6, 1.2, kGeometry);
        return;
    }
    case 17: // polyline
        s.Pen(kGeometry, 1.3);
        s.Poly({{2, 13}, {4, 4}, {9, 9}, {14, 3}}, false);
        // The same points as the line above, repeated so that each corner gets its dot; change
        // both lists together.
        for (const QPointF& point : {QPointF(2, 13), QPointF(4, 4), QPointF(9, 9), QPointF(14, 3)})
            s.Dot(point.x(), point.y(), 1.2, kGeometry);
        return;
    case 18: // centre line
        s.Pen(kGeometry, 1.2, Qt::DashDotLine);
        s.Line(1, 8, 15, 8);
        return;
    case 19: // guide line
        s.Pen(QColor(150, 60, 160), 1.2, Qt::DashLine);
        s.Line(0.5, 14, 15.5, 2);
        return;
    case 20: // circle
        s.Pen(kGeometry, 1.4);
        s.Circle(8, 8, 6);
        s.Dot(8, 8, 1, kGeometry);
        return;
    case 21: // single-stroke text: a letter of strokes
        s.Pen(kGeometry, 1.2);
        s.Poly({{3, 13.5}, {8, 2.5}, {13, 13.5}}, false);
        s.Line(5.2, 9.5, 10.8, 9.5);
        return;
    case 22: // TrueType text: a letter of the outline font
        s.Text(QStringLiteral("A"), kGeometry);
        return;
    case 23: // picture
        s.Pen(kGrey, 1.0);
        s.Fill(QColor(220, 235, 250));
        s.Rect(1.5, 2.5, 13, 11);
        s.Pen(QColor(60, 130, 60), 1.0);
        s.Fill(QColor(120, 180, 110));
        s.Poly({{1.5, 13.5}, {6, 7}, {9, 10.5}, {11, 8.5}, {14.5, 13.5}}, true);
        s.Dot(11.5, 5.5, 1.5, QColor(235, 190, 40));
        return;
    case 24: // blank: the stock
        s.Pen(kMachining, 1.2);
        s.Fill(QColor(215, 205, 180));
        s.Poly({{1.5, 6}, {5, 3}, {14.5, 3}, {14.5, 10}, {11, 13}, {1.5, 13}}, true);
        // The outline is already filled; these three edges meet at (11, 6) and split it into
        // front, top and side.
        s.Line(1.5, 6, 11, 6);
        s.Line(11, 6, 14.5, 3);
        s.Line(11, 6, 11, 13);
        return;
    case 25:
    case 26: // machining set
        Cutter(s, index == 26);
        return;
    case 27:
    case 28: // drag knife
        s.Pen(kMachining, 1.3);
        s.Poly({{7, 1.5}, {10, 1.5}, {10, 8}, {8.5, 11}, {7, 8}}, true);
        s.Pen(kGrey, 1.2);
        s.Line(2, 12.5, 14, 12.5);
        if (index == 28)
            s.Dot(13, 4, 1.8, QColor(200, 30, 30));
        return;
    case 29:
    case 30: // beam
        s.Pen(QColor(200, 40, 40), 1.3);
        s.Line(8, 1.5, 8, 11.5);
        s.Pen(kMachining, 1.2);
        // The new pen has emptied the brush, so the head is hollow and the beam's upper end shows
        // through it.
        s.Rect(5.5, 1, 5, 3);
        s.Pen(kGrey, 1.2);
        s.Line(2, 12.5, 14, 12.5);
        if (index == 30)
            s.Dot(13, 7, 1.8, QColor(200, 30, 30));
        return;
    case 31: // carving: a V cutter
        s.Pen(kMachining, 1.3);
        s.Poly({{4, 2}, {12, 2}, {8, 11}}, true);
        s.Pen(kGrey, 1.2);
        s.Line(2, 12.5, 14, 12.5);
        return;
    case 32: // bore
        s.Pen(kMachining, 1.3);
        s.Circle(8, 8, 5.5);
        s.Line(8, 1, 8, 15);
        s.Line(1, 8, 15, 8);
        return;
    case 33: // program
        s.Pen(kGrey, 1.0);
        s.Fill(Qt::white);
        s.Rect(2.5, 1.5, 11, 13);
        s.Pen(kMachining, 1.0);
        for (double y : {4.5, 7.0, 9.5, 12.0})
            s.Line(4.5, y, 11.5, y);
        return;
    case 34: // machine origin
        s.Pen(QColor(200, 30, 30), 1.3);
        s.Line(4, 12, 14, 12);
        s.Pen(QColor(30, 150, 30), 1.3);
        s.Line(4, 12, 4, 2);
        s.Pen(kMachining, 1.1);
        s.Circle(4, 12, 2);
        return;
    case 35:
    case 36:
    case 37:
    case 38: { // tabs: a bridge left in a cut
        // Two independent choices: 37 and 38 are red, 36 and 38 get a second block below the
        // first. That block needs no Fill of its own, since no Pen call comes between.
        s.Pen(index >= 37 ? QColor(200, 40, 40) : kMachining, 1.4);
        s.Line(1, 10, 6, 10);
        s.Line(10, 10, 15, 10);
        s.Fill(QColor(215, 205, 180));
        s.Rect(6, 7, 4, 3);
        if (index == 36 || index == 38)
            s.Rect(6, 11, 4, 2.5);
        return;
    }
    case 39:
    case 41: // lead-in
        s.Pen(index == 41 ? QColor(200, 40, 40) : kMachining, 1.4);
        // A quarter circle from (5, 5) to (1, 9); the two lines carry on from exactly these ends.
        s.Arc(5, 9, 4, 90, 90);
        s.Line(5, 5, 15, 5);
        s.Line(1, 9, 1, 14);
        return;
    case 40: // start of a program part
        s.Pen(kMachining, 1.4);
        s.Fill(QColor(190, 230, 190));
        s.Poly({{4, 2}, {13, 8}, {4, 14}}, true);
        return;
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: // dimensions
        s.Pen(kGeometry, 1.0);
        s.Line(2, 3, 2, 13);
        s.Line(14, 3, 14, 13);
        s.Line(2, 8, 14, 8);
        s.Poly({{2, 8}, {4.5, 6.8}, {4.5, 9.2}}, true);
        s.Poly({{14, 8}, {11.5, 6.8}, {11.5, 9.2}}, true);
        return;
    case 56: // circular cap
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        // From 20 to 160 degrees, symmetric about the vertical, so the flat side is level at about
        // y 7.8.
        s.Chord(8, 10, 6.5, 20, 140);
        return;
    case 57: // sector
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        s.Pie(4, 12, 10, 0, 70);
        return;
    case 58: // rectangle
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        s.Rect(2, 4, 12, 8);
        return;
    case 59: // trapezoid
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        s.Poly({{1.5, 12.5}, {4.5, 4}, {11.5, 4}, {14.5, 12.5}}, true);
        return;
    case 60: // oblong
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        // The corner radius is half the height of 6, which makes both ends full half circles.
        s.Rounded(1.5, 5, 13, 6, 3);
        return;
    case 61: { // polygon
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        QPolygonF hexagon;
        for (int i = 0; i < 6; ++i) {
            const double a = std::numbers::pi / 3 * i;
            hexagon << QPointF(8 + 6.5 * std::cos(a), 8 - 6.5 * std::sin(a));
        }
        QPainterPath path;
        path.addPolygon(hexagon);
        // The polygon holds six points without a repeat of the first, so the sixth side exists
        // only through this call.
        path.closeSubpath();
        s.Path(path);
        return;
    }
    case 62: // polylobe
        s.Pen(kForm, 1.1);
        s.Fill(kFormFill);
        s.Path(Lobed(8, 8, 5.5, 1.3, 6));
        return;
    case 63: // hole line
        s.Pen(kForm, 1.1);
        s.Fill(kFormFill);
        for (double x : {3.0, 8.0, 13.0})
            s.Circle(x, 8, 2);
        return;
    case 64: // hole circle
        s.Pen(kGrey, 0.8, Qt::DashLine);
        s.Circle(8, 8, 5);
        s.Pen(kForm, 1.1);
        s.Fill(kFormFill);
        for (int i = 0; i < 6; ++i) {
            const double a = std::numbers::pi / 3 * i;
            s.Circle(8 + 5 * std::cos(a), 8 - 5 * std::sin(a), 1.6);
        }
        return;
    case 65: // spokes
        s.Pen(kForm, 1.2);
        s.Circle(8, 8, 6.5);
        s.Circle(8, 8, 2);
        s.Fill(kFormFill);
        // Sectors of 60 degrees starting at 15, 105, 195 and 285 leave gaps of 30 degrees centred
        // on the axes; the gaps are the spokes.
        for (int i = 0; i < 4; ++i)
            s.Pie(8, 8, 5.5, 90 * i + 15, 60);
        return;
    case 66:
    case 67:
    case 68:
    case 69: // gears
        s.Pen(kForm, 1.1);
        s.Fill(kFormFill);
        s.Path(Lobed(8, 8, 5.5, 1.2, 10));
        s.Circle(8, 8, 1.5);
        return;
    case 70: // pulley
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        s.Circle(8, 8, 6.5);
        s.Pen(kForm, 1.0);
        s.Circle(8, 8, 4.5);
        s.Circle(8, 8, 1.5);
        return;
    case 71: { // airfoil
        QPainterPath path(QPointF(1.5, 9));
        path.cubicTo(QPointF(3, 3), QPointF(10, 4), QPointF(14.5, 9));
        path.cubicTo(QPointF(10, 10), QPointF(3, 11.5), QPointF(1.5, 9));
        s.Pen(kForm, 1.1);
        s.Fill(kFormFill);
        s.Path(path);
        return;
    }
    case 72: // clone: the copy beside its source
        s.Pen(kForm, 1.1, Qt::DashLine);
        s.Rect(1.5, 1.5, 7, 7);
        s.Pen(kForm, 1.2);
        s.Fill(kFormFill);
        s.Rect(7.5, 7.5, 7, 7);
        return;
    case 73:
    case 74:
    case 75: // circuit: pads joined by a track; its path alone; a drilled pad
        s.Pen(kOperator, 1.6);
        s.Poly({{3.5, 12.5}, {3.5, 8}, {12.5, 8}, {12.5, 3.5}}, false);
        s.Pen(kOperator, 1.0);
        s.Fill(kOperatorFill);
        // The pads are drawn over the ends of the track, and the drill dot over its pad, so this
        // order has to stay.
        if (index != 74) {
            s.Circle(3.5, 12.5, 2);
            s.Circle(12.5, 3.5, 2);
        }
        if (index == 75)
            s.Dot(12.5, 3.5, 0.8, kOperator);
        return;
    case 76:
    case 77:
    case 78: { // union, difference, intersection of two discs
        QPainterPath a;
        a.addEllipse(QPointF(6, 8), 4.5, 4.5);
        QPainterPath b;
        b.addEllipse(QPointF(10, 8), 4.5, 4.5);
        // The discs that are not wholly in the result stand dotted behind it.
        s.Pen(kOperator, 0.8, Qt::DotLine);
        // Union dots neither disc, difference only b, the one taken away, and intersection both.
        // The brush is still empty here, so the dotted discs stay hollow.
        if (index == 78)
            s.Path(a);
        if (index != 76)
            s.Path(b);
        s.Pen(kOperator, 1.2);
        s.Fill(kOperatorFill);
        s.Path(index == 76 ? a.united(b) : index == 77 ? a.subtracted(b) : a.intersected(b));
        return;
    }
    case 79: // thicken
        s.Pen(kOperator, 1.2);
        s.Fill(kOperatorFill);
        s.Rounded(1.5, 3.5, 13, 9, 3);
        s.Pen(kOperator, 1.0);
        // The hole is painted white, not cut out, so it stays white on any background.
        s.Fill(Qt::white);
        s.Rect(4.5, 6, 7, 4);
        return;
    case 80: // wall along a path
        s.Pen(kOperator, 3.2);
        s.Poly({{2, 13}, {2, 5}, {10, 5}, {14, 10}}, false);
        // A white stroke of 1.0 over the orange one of 3.2 leaves two walls of 1.1 each. Both
        // strokes must follow the same points.
        s.Pen(Qt::white, 1.0);
        s.Poly({{2, 13}, {2, 5}, {10, 5}, {14, 10}}, false);
        return;
    case 81: { // fillets at corners
        QPainterPath path(QPointF(2, 14));
        path.lineTo(2, 7);
        // The control point (2, 2) is the sharp corner being rounded; the curve leaves and meets
        // the straight legs along their own directions.
        path.quadTo(QPointF(2, 2), QPointF(7, 2));
        path.lineTo(14, 2);
        s.Pen(kOperator, 1.4);
        s.Path(path);
        return;
    }
    case 82: // scale
        s.Pen(kOperator, 0.9, Qt::DashLine);
        s.Rect(1.5, 5.5, 6, 6);
        s.Pen(kOperator, 1.2);
        s.Fill(kOperatorFill);
        s.Rect(5.5, 1.5, 9, 9);
        return;
    case 83: // mirror
        s.Pen(kGrey, 0.9, Qt::DashDotLine);
        s.Line(8, 1, 8, 15);
        s.Pen(kOperator, 1.1);
        s.Fill(kOperatorFill);
        // The two triangles mirror each other about x 8: 6.5 pairs with 9.5 and 1.5 with 14.5.
        s.Poly({{6.5, 3}, {6.5, 13}, {1.5, 13}}, true);
        s.Poly({{9.5, 3}, {9.5, 13}, {14.5, 13}}, true);
        return;
    case 84: // extract a path from a form
        s.Pen(kOperator, 1.0);
        s.Fill(kOperatorFill);
        s.Rect(1.5, 1.5, 9, 9);
        s.Pen(kOperator, 1.5);
        s.Line(8, 8, 14, 14);
        s.Poly({{14, 10.5}, {14, 14}, {10.5, 14}}, false);
        return;
    case 85: // linear pattern
        s.Pen(kOperator, 1.1);
        s.Fill(kOperatorFill);
        for (double x : {1.0, 6.0, 11.0})
            s.Rect(x, 6, 4, 4);
        return;
    case 86: // rotary pattern
        s.Pen(kOperator, 1.1);
        s.Fill(kOperatorFill);
        for (int i = 0; i < 6; ++i) {
            const double a = std::numbers::pi / 3 * i;
            s.Circle(8 + 5 * std::cos(a), 8 - 5 * std::sin(a), 1.7);
        }
        s.Dot(8, 8, 1, kOperator);
        return;
    // Also reached by 0, by negative indices, by 48 to 55 and by those above 86, so an unknown
    // index still gives a visible picture.
    default: // any other object, and the symbols and sheet items
        s.Pen(kGrey, 1.2);
        s.Fill(QColor(225, 225, 225));
        s.Poly({{8, 2}, {14, 8}, {8, 14}, {2, 8}}, true);
        return;
    }
}

} // namespace

QPixmap DrawTreeIcon(int index, int edge) {
    QPixmap pixmap(edge, edge);
    // A new pixmap has undefined content; without this the area round the glyph would not be
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The division is in floating point on purpose of odd sizes: an edge of 24 gives 1.5, where
    // whole numbers would give 1 and a glyph too small for its pixmap.
    painter.scale(edge / 16.0, edge / 16.0);
    Sketch sketch(painter);
    DrawGlyph(sketch, index);
    // Painting is finished before the pixmap is handed back; the sketch must not be used after
    // this.
    painter.end();
    return pixmap;
}

const QIcon& TreeIcon(int index) {
    // Entries are not removed and a std::map does not move its elements, so a returned reference
    // stays valid while further icons are added. QPixmap belongs to the GUI thread, and so do
    // calls to this function.
    static std::map<int, QIcon> icons;
    const auto found = icons.find(index);
    if (found != icons.end())
        return found->second;
    QIcon icon;
    // One picture is drawn for each edge, not one scaled to the rest, so the lines are rendered
    // afresh at each listed size and QIcon picks the one that suits.
    for (const int edge : kTreeIconEdges)
        icon.addPixmap(DrawTreeIcon(index, edge));
    return icons.emplace(index, icon).first->second;
}
