// The screen device: pens, primitives, region fill, labels and the redraw into the back buffer.
#include "app/GGDIDevice.h"

#include <algorithm>
#include <cmath>

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "kernel/GeoBer.h"
#include "model/DrawStyle.h"

namespace {

// Widths from this many pixels up are drawn with round ends and joins; thinner lines are
// one-pixel lines.
constexpr int kGeometricPenWidth = 2;
// Half the size of a point mark.
constexpr int kMarkRadius = 4;

QColor QtColourOf(const GColour& colour) {
    return QColor(colour.r, colour.g, colour.b);
}

Qt::PenStyle QtStyleOf(int lineType) {
    switch (lineType) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

// A pen with the same colour, line type, width index and fill.
bool SameDrawing(const GPen& a, const GPen& b) {
    return a.colour.Compare(b.colour) && a.LineType() == b.LineType() && a.LineWidth() == b.LineWidth() &&
           a.fill.Compare(b.fill);
}

// Restores the painter's pen, brush, font and background on leaving the scope.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterStateGuard() { painter_.restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& painter_;
};

} // namespace

GGDIDevice::GGDIDevice(QWidget* window) : window_(window) {
    for (size_t i = 0; i < kScreenLineWidths.size(); ++i)
        SetLineWidthPixels(static_cast<int>(i), kScreenLineWidths[i]);
    qtPen_ = QtPenOf(pen);
    qtBrush_ = QtBrushOf(pen);
    madeFor_ = pen;
    if (window_)
        SetViewport(0, 0, window_->width(), window_->height());
    cursorSource_ = [this]() -> std::optional<QPoint> {
        if (!window_)
            return std::nullopt;
        return window_->mapFromGlobal(QCursor::pos());
    };
}

GGDIDevice::~GGDIDevice() = default;

// ---- Pens -------------------------------------------------------------------------------------

int GGDIDevice::PixelWidthOf(int widthIndex) const {
    const int last = static_cast<int>(kScreenLineWidths.size()) - 1;
    return LineWidthPixels(std::clamp(widthIndex, 0, last));
}

QPen GGDIDevice::QtPenOf(const GPen& modelPen) const {
    const int width = PixelWidthOf(modelPen.LineWidth());
    const QColor colour = QtColourOf(modelPen.colour);
    if (width < kGeometricPenWidth) {
        // Width 0 is Qt's cosmetic pen: one pixel at every scale.
        QPen qtPen(colour, 0, QtStyleOf(modelPen.LineType()));
        return qtPen;
    }
    return QPen(QBrush(colour), width, QtStyleOf(modelPen.LineType()), Qt::RoundCap, Qt::RoundJoin);
}

QBrush GGDIDevice::QtBrushOf(const GPen& modelPen) {
    if (modelPen.fill.flag == 0)
        return QBrush(Qt::NoBrush);
    return QBrush(QtColourOf(modelPen.fill));
}

GPen GGDIDevice::SwapPen(const GPen& newPen) {
    const GPen previous = GDevice::SwapPen(newPen);
    if (!SameDrawing(madeFor_, pen)) {
        qtPen_ = QtPenOf(pen);
        qtBrush_ = QtBrushOf(pen);
        madeFor_ = pen;
        SelectPen();
    }
    return previous;
}

void GGDIDevice::SelectPen() {
    if (!painter_)
        return;
    painter_->setPen(qtPen_);
    painter_->setBrush(qtBrush_);
    painter_->setBackgroundMode(Qt::TransparentMode);
}

void GGDIDevice::SetDrawingContext(QPainter* painter) {
    painter_ = painter;
    // The table of the view state may have changed the widths since the pen was made.
    qtPen_ = QtPenOf(pen);
    qtBrush_ = QtBrushOf(pen);
    madeFor_ = pen;
    SelectPen();
}

// ---- Mapping ----------------------------------------------------------------------------------

QPoint GGDIDevice::ToPixel(const GeoVec3& modelPoint) const {
    return ScreenToPixel(GeoVec3ToGlobal(modelPoint, GetViewFrame()));
}

QPoint GGDIDevice::ScreenToPixel(const GeoVec3& viewPoint) const {
    int px = 0;
    int py = 0;
    ModelToPixel(viewPoint.x, viewPoint.y, px, py);
    return {px, py};
}

QSize GGDIDevice::ClientSize() const {
    if (window_)
        return window_->size();
    if (painter_ && painter_->device())
        return {painter_->device()->width(), painter_->device()->height()};
    return {};
}

// ---- Primitives -------------------------------------------------------------------------------

void GGDIDevice::MoveTo(const GeoVec3& point) {
    if (painter_)
        current_ = ToPixel(point);
}

void GGDIDevice::LineTo(const GeoVec3& point) {
    if (!painter_)
        return;
    const QPoint next = ToPixel(point);
    painter_->drawLine(current_, next);
    current_ = next;
}

void GGDIDevice::DrawMark(const QPoint& centre) {
    painter_->drawEllipse(
        QRect(centre.x() - kMarkRadius, centre.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));
}

void GGDIDevice::DrawPointMark(const GeoVec3& point) {
    if (painter_)
        DrawMark(ToPixel(point));
}

void GGDIDevice::DrawScreenMarker(const GeoVec3& point) {
    if (painter_)
        DrawMark(ScreenToPixel(point));
}

void GGDIDevice::DrawPixel(const GeoVec3& point) {
    if (painter_)
        painter_->fillRect(QRect(ToPixel(point), QSize(1, 1)), QColor(255, 0, 0));
}

void GGDIDevice::DrawCross(const GeoVec3& point, int halfSizePixels) {
    if (!painter_)
        return;
    const QPoint c = ToPixel(point);
    painter_->drawLine(c.x() - halfSizePixels, c.y(), c.x() + halfSizePixels, c.y());
    painter_->drawLine(c.x(), c.y() - halfSizePixels, c.x(), c.y() + halfSizePixels);
}

void GGDIDevice::DrawScreenLine(const GeoVec3& p, const GeoVec3& q) {
    if (painter_)
        painter_->drawLine(ScreenToPixel(p), ScreenToPixel(q));
}

bool GGDIDevice::MapPoints(int count, const GeoVec3* points, bool viewCoordinates) {
    if (!painter_ || !points || count < 1)
        return false;
    pixels_.clear();
    for (int i = 0; i < count; ++i)
        pixels_.push_back(viewCoordinates ? ScreenToPixel(points[i]) : ToPixel(points[i]));
    return true;
}

void GGDIDevice::DrawScreenPolyline(int count, const GeoVec3* points) {
    if (MapPoints(count, points, true))
        painter_->drawPolyline(pixels_.data(), count);
}

void GGDIDevice::FillPolygon(int count, const GeoVec3* points) {
    if (MapPoints(count, points, false))
        painter_->drawPolygon(pixels_.data(), count, Qt::OddEvenFill);
}

void GGDIDevice::FillScreenPolygon(int count, const GeoVec3* points) {
    if (MapPoints(count, points, true))
        painter_->drawPolygon(pixels_.data(), count, Qt::OddEvenFill);
}

// All loops go into one path: under the even-odd rule a hole (a loop inside another) is crossed
// twice and stays open, whatever the loops' orientations. Each loop is flattened on its own
// (the flattening buffer grows as a loop needs), so no loop is dropped for lack of room.
void GGDIDevice::FillRegion(const GeoBer& region) {
    if (!painter_)
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const double tolerance = std::max(chordTolerance, gTolerance);
    for (unsigned i = 0; i < region.Count(); ++i) {
        const int count = Flatten(region.SegmentAt(i), 2, tolerance);
        if (count < 1)
            continue;
        QPolygon loop;
        loop.reserve(count);
        for (int k = 0; k < count; ++k)
            loop.append(ToPixel(pointBuffer[static_cast<size_t>(k)]));
        path.addPolygon(loop);
        path.closeSubpath();
    }
    painter_->drawPath(path);
}

// ---- Client area and redraw -------------------------------------------------------------------

void GGDIDevice::FillClient(const GColour& colour) {
    if (!painter_)
        return;
    const QSize size = ClientSize();
    if (size.isEmpty())
        return;
    PainterStateGuard guard(*painter_);
    painter_->fillRect(QRect(QPoint(0, 0), size), QtColourOf(colour));
    painter_->setPen(QPen(Qt::black, 0));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
}

void GGDIDevice::Redraw(bool plainModelOnly) {
    if (!window_)
        return;
    const QSize size = window_->size();
    if (size.isEmpty())
        return;
    if (backBuffer_.size() != size)
        backBuffer_ = QImage(size, QImage::Format_RGB32);
    QPainter painter(&backBuffer_);
    QPainter* const lent = painter_;
    SetDrawingContext(&painter);
    FillClient(CurrentDrawStyle().background);
    if (plainModelOnly)
        DrawModelPlain();
    else
        DrawView();
    SetDrawingContext(lent);
    painter.end();
    ++framesDrawn_;
    window_->update();
}

void GGDIDevice::ResizeToWindow() {
    if (!window_)
        return;
    SetViewport(0, 0, window_->width(), window_->height());
    FitBox(FitBoxValue());
}

// ---- Labels -----------------------------------------------------------------------------------

int GGDIDevice::DrawLabel(double viewX, double viewY, const std::string& title,
                          const std::vector<std::string>& lines, bool rounded) {
    if (!painter_)
        return -1;
    const std::optional<QPoint> cursor = cursorSource_ ? cursorSource_() : std::nullopt;
    const DrawStyle& style = CurrentDrawStyle();
    const QColor frameColour = QtColourOf(style.Pen(DrawStyleKind::Segment).colour);
    const QColor boxColour = QtColourOf(style.background);

    PainterStateGuard guard(*painter_);
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(std::max(1, static_cast<int>(14.0 * GetScreenScale())));
    painter_->setFont(font);
    painter_->setPen(QPen(frameColour, 1));
    painter_->setBrush(QBrush(boxColour));
    const QFontMetrics metrics(font);

    int px = 0;
    int py = 0;
    ModelToPixel(viewX, viewY, px, py);

    const QString titleText = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    QStringList texts;
    for (const std::string& line : lines)
        texts.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    const int firstHeight = metrics.height();
    const int h = firstHeight + 1;
    int width = titleText.isEmpty() ? 0 : metrics.horizontalAdvance(titleText);
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    int height =
        firstHeight + (titleText.isEmpty() ? 0 : h) + std::max(0, static_cast<int>(texts.size()) - 1) * h;

    const QSize client = ClientSize();
    int left = px + 10;
    int top = py + 20;
    if (left + width + 6 > client.width()) {
        left = px - width - 10;
        top = py + 10;
        if (top + height + 2 > client.height())
            top -= height + 24;
    }
    const int right = left + width + 6;
    const int bottom = top + height + 3;
    if (rounded)
        painter_->drawRoundedRect(QRect(QPoint(left - 3, top - 3), QPoint(right + 3, bottom + 3)), 6, 6);
    else
        painter_->drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));

    int titleOffset = 0;
    if (!titleText.isEmpty()) {
        painter_->drawText(QRect(left + 2, top + 2, width, h), Qt::AlignLeft | Qt::AlignTop, titleText);
        painter_->drawLine(left + 3, top + h, right - 3, top + h);
        titleOffset = h;
    }
    int hovered = -1;
    for (int i = 0; i < texts.size(); ++i) {
        const int y = top + 2 + titleOffset + i * h;
        const bool underCursor =
            cursor && cursor->x() > left && cursor->x() < right && cursor->y() > y && cursor->y() < y + h;
        if (underCursor)
            hovered = i;
        const QRect band(left + 2, y, metrics.horizontalAdvance(texts[i]), h);
        painter_->fillRect(band, underCursor ? frameColour : boxColour);
        painter_->setPen(underCursor ? boxColour : frameColour);
        painter_->drawText(band, Qt::AlignLeft | Qt::AlignTop, texts[i]);
    }
    return hovered;
}
