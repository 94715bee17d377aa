// The screen device: pens, primitives, region fill, labels and the redraw into the back buffer.
#include "app/GGDIDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GObject.h"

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

// The pixels, within `inside`, of a one-pixel line between two pixel points as Qt's raster engine
// draws it when it does not clip the line: a step along the longer axis per pixel, the other
// axis in 16.16 fixed point from the start's pixel corner (half a step back for the start's
// cap), the pattern's phase counted in 1/64 pixel from the start (a line drawn backwards along
// the axis walks the pattern reversed from its far end). The engine clips a line to its device
// before it walks it, so that the phase and the rounding start at the device's edge: where it
// would clip, the same pixels follow from the whole line, the walk begun at the first pixel
// inside. `dashes` is the pen's pattern in pixels (empty for a solid pen), `dashOffset` its
// offset.
void UnclippedLinePixels(const QPoint& from, const QPoint& to, const QList<qreal>& dashes, qreal dashOffset,
                         const QRect& inside, std::vector<QPoint>& pixels) {
    const bool vertical = std::abs(int64_t{to.x()} - from.x()) < std::abs(int64_t{to.y()} - from.y());
    int64_t a1 = vertical ? from.y() : from.x();
    int64_t b1 = vertical ? from.x() : from.y();
    int64_t a2 = vertical ? to.y() : to.x();
    int64_t b2 = vertical ? to.x() : to.y();
    const bool reversed = a1 > a2;
    if (reversed) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a1 == a2) {
        if (inside.contains(from))
            pixels.push_back(from);
        return;
    }
    constexpr int64_t kOne = int64_t{1} << 16;
    const int64_t step = (b2 - b1) * kOne / (a2 - a1);
    const int64_t round = step > 0 ? 32 : 0;
    const int64_t minor = b1 * kOne - (step >> 1) + (((32 + round) * step) >> 6);
    const int64_t count = a2 - a1 + 1;
    // The pattern's ends in 1/64 pixel, reversed for a line walked backwards.
    std::array<int64_t, 16> ends{};
    const size_t dashCount = std::min<size_t>(static_cast<size_t>(dashes.size()), ends.size());
    int64_t length = 0;
    for (size_t i = 0; i < dashCount; ++i) {
        const qreal dash = dashes[static_cast<qsizetype>(reversed ? dashCount - 1 - i : i)];
        length += std::max<int64_t>(1, static_cast<int64_t>(dash * 64.0));
        ends[i] = length;
    }
    const int64_t offset = static_cast<int64_t>(dashOffset * 64.0);
    const int64_t phase = reversed ? length - offset - 64 * count + 32 : offset + 32;
    const int64_t low = vertical ? inside.top() : inside.left();
    const int64_t high = vertical ? inside.bottom() : inside.right();
    for (int64_t k = std::max<int64_t>(0, low - a1), last = std::min(count - 1, high - a1); k <= last; ++k) {
        if (length > 0) {
            int64_t at = (phase + 64 * k) % length;
            if (at < 0)
                at += length;
            size_t dash = 0;
            while (dash + 1 < dashCount && at >= ends[dash])
                ++dash;
            // Forwards the even entries are dashes; backwards, from the pattern's last entry, the
            // odd ones.
            if ((dash % 2 == 0) == reversed)
                continue;
        }
        const int64_t across = (minor + k * step) >> 16;
        if (across < (vertical ? inside.left() : inside.top()) ||
            across > (vertical ? inside.right() : inside.bottom()))
            continue;
        const int along = static_cast<int>(a1 + k);
        pixels.push_back(vertical ? QPoint(static_cast<int>(across), along)
                                  : QPoint(along, static_cast<int>(across)));
    }
}

// A pen with the same colour, line type and width index: the same QPainter pen.
bool SameStroke(const GPen& a, const GPen& b) {
    return a.colour.Compare(b.colour) && a.LineType() == b.LineType() && a.LineWidth() == b.LineWidth();
}

// A pen with the same stroke and fill.
bool SameDrawing(const GPen& a, const GPen& b) {
    return SameStroke(a, b) && a.fill.Compare(b.fill);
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
    // The painter takes the pen when something is drawn with it: most objects of a partial
    // drawing set their pens and draw nothing.
    penPending_ = !SameDrawing(madeFor_, pen);
    return previous;
}

void GGDIDevice::SelectPen() {
    if (!painter_)
        return;
    painter_->setPen(qtPen_);
    painter_->setBrush(qtBrush_);
    painter_->setBackgroundMode(Qt::TransparentMode);
}

QPainter& GGDIDevice::Painter() {
    if (penPending_) {
        // The painter holds the QPainter pen and brush of madeFor_; only what differs is made and
        // set again.
        if (!SameStroke(madeFor_, pen)) {
            qtPen_ = QtPenOf(pen);
            painter_->setPen(qtPen_);
        }
        if (!madeFor_.fill.Compare(pen.fill)) {
            qtBrush_ = QtBrushOf(pen);
            painter_->setBrush(qtBrush_);
        }
        madeFor_ = pen;
        penPending_ = false;
    }
    return *painter_;
}

void GGDIDevice::SetDrawingContext(QPainter* painter) {
    painter_ = painter;
    // The table of the view state may have changed the widths since the pen was made.
    qtPen_ = QtPenOf(pen);
    qtBrush_ = QtBrushOf(pen);
    madeFor_ = pen;
    penPending_ = false;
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

QPainter* GGDIDevice::DrawingContext() {
    if (countingDamage_ && painter_)
        AddDamage(QRect(QPoint(0, 0), ClientSize()));
    if (!painter_)
        return nullptr;
    drewDirectly_ = true;
    return &Painter();
}

QRect GGDIDevice::PenReach(double x0, double y0, double x1, double y1) const {
    // Wide pens reach half their width beyond the points, round caps as far; one more pixel
    // for the rounding of the raster.
    return PixelsAround(x0, y0, x1, y1, PixelWidthOf(pen.LineWidth()) + 2);
}

int GGDIDevice::StrokeReachPixels(int pixelWidth) {
    // The aliased raster takes the pixels whose top left corners the stroke covers: a round cap
    // or the side of a wide line half the width beyond a point covers corners up to half the
    // width away, rounded down. A cosmetic line takes the pixels of its points and those between.
    return pixelWidth < kGeometricPenWidth ? 0 : pixelWidth / 2;
}

QRect GGDIDevice::StrokedPixels(const QPoint& p, const QPoint& q) const {
    return PixelsAround(p.x(), p.y(), q.x(), q.y(), StrokeReachPixels(PixelWidthOf(pen.LineWidth())));
}

QRect GGDIDevice::PixelsAround(double x0, double y0, double x1, double y1, double margin) const {
    // Far points are held just outside the client area, where nothing is drawn.
    const QSize size = ClientSize();
    const auto clampX = [&](double x) { return static_cast<int>(std::clamp(x, -1.0, size.width() + 1.0)); };
    const auto clampY = [&](double y) { return static_cast<int>(std::clamp(y, -1.0, size.height() + 1.0)); };
    return QRect(QPoint(clampX(std::min(x0, x1) - margin), clampY(std::min(y0, y1) - margin)),
                 QPoint(clampX(std::max(x0, x1) + margin), clampY(std::max(y0, y1) + margin)));
}

void GGDIDevice::AddDamage(double x0, double y0, double x1, double y1) const {
    if (countingDamage_)
        overlayDamage_ |= PenReach(x0, y0, x1, y1);
}

void GGDIDevice::AddDamage(const QRect& rect) const {
    AddDamage(rect.left(), rect.top(), rect.right(), rect.bottom());
}

void GGDIDevice::AddDamageLine(const QPoint& p, const QPoint& q) const {
    AddDamage(p.x(), p.y(), q.x(), q.y());
}

void GGDIDevice::MoveTo(const GeoVec3& point) {
    if (painter_)
        current_ = ToPixel(point);
}

void GGDIDevice::LineTo(const GeoVec3& point) {
    if (!painter_)
        return;
    const QPoint next = ToPixel(point);
    AddDamageLine(current_, next);
    // A wide pen strokes nothing from a pixel to itself (a short chord of a curve); while a part
    // of the view is drawn, a line that cannot reach it is left out.
    const bool stroked = next != current_ || PixelWidthOf(pen.LineWidth()) < kGeometricPenWidth;
    if (stroked && (drawnPart_.isEmpty() || drawnPart_.intersects(StrokedPixels(current_, next))))
        DrawPixelLine(current_, next);
    current_ = next;
}

bool GGDIDevice::DrawsOnePixelRasterLines() const {
    return painter_ && qtPen_.style() != Qt::NoPen && qtPen_.widthF() == 0.0 &&
           qtPen_.brush().style() == Qt::SolidPattern && painter_->paintEngine() &&
           painter_->paintEngine()->type() == QPaintEngine::Raster &&
           painter_->deviceTransform().isIdentity() && !painter_->testRenderHint(QPainter::Antialiasing);
}

bool GGDIDevice::RasterClipsLine(const QPoint& from, const QPoint& to) const {
    if (!painter_ || !painter_->device())
        return false;
    // The engine keeps a line whose ends lie within a pixel left of and above its device and two
    // right of and below it. Most lines lie inside: the pen is looked at only for the others.
    const QPaintDevice* device = painter_->device();
    const auto outside = [device](const QPoint& p) {
        return p.x() < -1 || p.y() < -1 || p.x() > device->width() + 1 || p.y() > device->height() + 1;
    };
    return (outside(from) || outside(to)) && DrawsOnePixelRasterLines();
}

// A line cut to the visible box has its ends, and with them its pixels, where the view's place
// puts them. In a one-pixel pen on the raster engine it is drawn instead between two points of
// the line far beyond the view whose place in the model stays while the view pans (they move out
// by powers of two only when the line's origin lies far from the view).
void GGDIDevice::DrawInfiniteLine(const GeoGrd& line) {
    // The current pen goes into the painter first, so that its test sees it.
    if (painter_)
        Painter();
    const GeoVec3 direction = GeoVec3Normalized(line.direction);
    if (!DrawsOnePixelRasterLines() || GeoVec3Length(direction) == 0.0) {
        GRasterDevice::DrawInfiniteLine(line);
        return;
    }
    const GeoVec3 origin = GeoVec3ToGlobal(line.origin, GetViewFrame());
    const GeoVec3 across = GeoVec3ToGlobal(line.origin + direction, GetViewFrame()) - origin;
    const double acrossLength = std::hypot(across.x, across.y);
    const double width = painter_->device()->width();
    const double height = painter_->device()->height();
    const double needed = std::hypot((origin.x - OriginX()) * GetScale() - 0.5 * width,
                                     (OriginY() - origin.y) * GetScale() - 0.5 * height) +
                          std::hypot(width, height);
    constexpr double kNearestReach = 1 << 20;
    constexpr double kFarthestReach = 1 << 28;
    if (acrossLength < GeoFineTolerance() || !(needed < kFarthestReach)) {
        GRasterDevice::DrawInfiniteLine(line);
        return;
    }
    double reach = kNearestReach;
    while (reach < needed)
        reach *= 2.0;
    const GeoVec3 along = direction * (reach / (acrossLength * GetScale()));
    MoveTo(line.origin - along);
    LineTo(line.origin + along);
}

void GGDIDevice::DrawPixelLine(const QPoint& from, const QPoint& to) {
    // A one-pixel line that the engine would clip has its pixels drawn as the whole line gives
    // them: a pan by whole pixels then moves each of its pixels, dashes included, by as many.
    // The current pen goes into the painter first, so that the tests below see it.
    QPainter& painter = Painter();
    if (!RasterClipsLine(from, to)) {
        painter.drawLine(from, to);
        return;
    }
    linePixels_.clear();
    UnclippedLinePixels(from, to, qtPen_.dashPattern(), qtPen_.dashOffset(),
                        QRect(0, 0, painter_->device()->width(), painter_->device()->height()), linePixels_);
    if (linePixels_.empty())
        return;
    painter_->setPen(QPen(qtPen_.brush(), 0));
    painter_->drawPoints(linePixels_.data(), static_cast<int>(linePixels_.size()));
    painter_->setPen(qtPen_);
}

void GGDIDevice::DrawMark(const QPoint& centre) {
    const QRect mark(centre.x() - kMarkRadius, centre.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius);
    AddDamage(mark);
    markSprites_.DrawEllipse(Painter(), mark);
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
    if (!painter_)
        return;
    const QRect pixel(ToPixel(point), QSize(1, 1));
    AddDamage(pixel);
    painter_->fillRect(pixel, QColor(255, 0, 0));
}

void GGDIDevice::DrawCross(const GeoVec3& point, int halfSizePixels) {
    if (!painter_)
        return;
    const QPoint c = ToPixel(point);
    AddDamage(QRect(c.x() - halfSizePixels, c.y() - halfSizePixels, 2 * halfSizePixels + 1,
                    2 * halfSizePixels + 1));
    QPainter& painter = Painter();
    painter.drawLine(c.x() - halfSizePixels, c.y(), c.x() + halfSizePixels, c.y());
    painter.drawLine(c.x(), c.y() - halfSizePixels, c.x(), c.y() + halfSizePixels);
}

void GGDIDevice::DrawScreenLine(const GeoVec3& p, const GeoVec3& q) {
    if (!painter_)
        return;
    const QPoint from = ScreenToPixel(p);
    const QPoint to = ScreenToPixel(q);
    AddDamageLine(from, to);
    Painter().drawLine(from, to);
}

bool GGDIDevice::MapPoints(int count, const GeoVec3* points, bool viewCoordinates) {
    if (!painter_ || !points || count < 1)
        return false;
    pixels_.clear();
    for (int i = 0; i < count; ++i)
        pixels_.push_back(viewCoordinates ? ScreenToPixel(points[i]) : ToPixel(points[i]));
    if (countingDamage_) {
        const auto [left, right] = std::minmax_element(
            pixels_.begin(), pixels_.end(), [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
        const auto [top, bottom] = std::minmax_element(
            pixels_.begin(), pixels_.end(), [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
        AddDamage(left->x(), top->y(), right->x(), bottom->y());
    }
    return true;
}

void GGDIDevice::DrawScreenPolyline(int count, const GeoVec3* points) {
    if (MapPoints(count, points, true))
        Painter().drawPolyline(pixels_.data(), count);
}

void GGDIDevice::FillPolygon(int count, const GeoVec3* points) {
    if (MapPoints(count, points, false))
        Painter().drawPolygon(pixels_.data(), count, Qt::OddEvenFill);
}

void GGDIDevice::FillScreenPolygon(int count, const GeoVec3* points) {
    if (MapPoints(count, points, true))
        Painter().drawPolygon(pixels_.data(), count, Qt::OddEvenFill);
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
    // A loop flattened finer than the raster (a small letter) maps many points to one pixel. A
    // point on the pixel of the one before adds an edge of no length: nothing to the filled
    // area, and nothing a one-pixel outline does not draw already. It is left out, unless it
    // is the loop's last (a one-pixel outline ends its closing edge there) or a wide pen, whose
    // joins and caps Qt shapes from every point, strokes the outline.
    const bool skipRepeats = PixelWidthOf(pen.LineWidth()) < kGeometricPenWidth;
    // While a part of the view is drawn, a loop whose points lie on rows apart from its rows
    // (its pen's reach included) is left out: Qt fills and strokes a path row by row, so such a
    // loop changes no pixel of the part. (Within a row the pixels Qt gives may depend on loops
    // beside the part.) A pen with a pattern keeps every loop, so that the pattern runs on as it
    // does in a whole drawing.
    const bool cullLoops = !drawnPart_.isEmpty() && QtStyleOf(pen.LineType()) == Qt::SolidLine;
    const int reach = PixelWidthOf(pen.LineWidth()) + 2;
    const QRect partBounds = drawnPart_.boundingRect();
    QPolygonF loop;
    for (unsigned i = 0; i < region.Count(); ++i) {
        const int count = Flatten(region.SegmentAt(i), 2, tolerance);
        if (count < 1)
            continue;
        if (cullLoops) {
            // The pixels of the points lie within those of their box's corners.
            const GeoBox3 bounds =
                GeoBox3OfPoints(std::span<const GeoVec3>(pointBuffer.data(), static_cast<size_t>(count)));
            int top = std::numeric_limits<int>::max();
            int bottom = std::numeric_limits<int>::min();
            for (const double x : {bounds.xmin, bounds.xmax})
                for (const double y : {bounds.ymin, bounds.ymax})
                    for (const double z : {bounds.zmin, bounds.zmax}) {
                        const int row = ToPixel(GeoVec3(x, y, z)).y();
                        top = std::min(top, row);
                        bottom = std::max(bottom, row);
                    }
            if (bottom + reach < partBounds.top() || top - reach > partBounds.bottom())
                continue;
        }
        loop.clear();
        loop.reserve(count);
        QPoint last;
        for (int k = 0; k < count; ++k) {
            const QPoint pixel = ToPixel(pointBuffer[static_cast<size_t>(k)]);
            if (skipRepeats && k > 0 && k + 1 < count && pixel == last)
                continue;
            loop.append(QPointF(pixel));
            last = pixel;
        }
        path.addPolygon(loop);
        path.closeSubpath();
    }
    if (countingDamage_) {
        const QRectF bounds = path.boundingRect();
        AddDamage(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
    }
    Painter().drawPath(path);
}

// ---- Client area and redraw -------------------------------------------------------------------

void GGDIDevice::FillClient(const GColour& colour) {
    if (!painter_)
        return;
    const QSize size = ClientSize();
    if (size.isEmpty())
        return;
    AddDamage(QRect(QPoint(0, 0), size));
    PainterStateGuard guard(*painter_);
    painter_->fillRect(QRect(QPoint(0, 0), size), QtColourOf(colour));
    painter_->setPen(QPen(Qt::black, 0));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
}

GGDIDevice::ModelImageKey GGDIDevice::CurrentModelImageKey() const {
    ModelImageKey key;
    key.size = window_ ? window_->size() : QSize();
    key.pixelRatio = window_ ? window_->devicePixelRatioF() : 1.0;
    size_t i = 0;
    for (const GeoAxes* frame : {&modelFrame, &auxFrame, &viewFrame}) {
        key.frames[i++] = frame->mirrored;
        for (const GeoVec3* v : {&frame->origin, &frame->xAxis, &frame->yAxis, &frame->zAxis}) {
            key.frames[i++] = v->x;
            key.frames[i++] = v->y;
            key.frames[i++] = v->z;
        }
    }
    key.originX = OriginX();
    key.originY = OriginY();
    key.scale = GetScale();
    key.markUnit = markUnit;
    key.screenScale = screenScale;
    key.chordTolerance = chordTolerance;
    key.gridSpacing = gridSpacing;
    key.gridType = gridType;
    key.interactionMode = interactionMode;
    for (int w = 0; w < kLineWidthSlots; ++w)
        key.lineWidths[static_cast<size_t>(w)] = LineWidthPixels(w);
    if (modeler)
        key.model = modeler->ViewModelKey();
    return key;
}

std::optional<QPoint> GGDIDevice::PanBetween(const ModelImageKey& drawn, const ModelImageKey& now) {
    ModelImageKey moved = drawn;
    moved.originX = now.originX;
    moved.originY = now.originY;
    if (!(moved == now) || now.interactionMode != static_cast<int>(GViewMode::Pan))
        return std::nullopt;
    // A point keeps its view coordinates: its pixel moves by the origin's change in pixels.
    const double dx = (drawn.originX - now.originX) * now.scale;
    const double dy = (now.originY - drawn.originY) * now.scale;
    const double rx = std::round(dx);
    const double ry = std::round(dy);
    constexpr double kWholePixel = 1e-6;
    if (std::abs(dx - rx) > kWholePixel || std::abs(dy - ry) > kWholePixel)
        return std::nullopt;
    if (std::abs(rx) >= now.size.width() || std::abs(ry) >= now.size.height())
        return std::nullopt;
    return QPoint(static_cast<int>(rx), static_cast<int>(ry));
}

std::optional<QTransform> GGDIDevice::ZoomBetween(const ModelImageKey& drawn, const ModelImageKey& now) {
    // What follows the scale may change with it; all else is the image's.
    ModelImageKey zoomed = drawn;
    zoomed.originX = now.originX;
    zoomed.originY = now.originY;
    zoomed.scale = now.scale;
    zoomed.markUnit = now.markUnit;
    zoomed.chordTolerance = now.chordTolerance;
    if (!(zoomed == now) || drawn.scale <= 0.0 || now.scale == drawn.scale)
        return std::nullopt;
    // Column x = (X - originX) * scale and row y = (originY - Y) * scale in both.
    const double factor = now.scale / drawn.scale;
    return QTransform(factor, 0.0, 0.0, factor, (drawn.originX - now.originX) * now.scale,
                      (now.originY - drawn.originY) * now.scale);
}

void GGDIDevice::ShowZoomPreview(const QTransform& zoom) {
    {
        QPainter painter(&backBuffer_);
        painter.fillRect(backBuffer_.rect(), QtColourOf(CurrentDrawStyle().background));
        painter.setTransform(zoom);
        painter.drawImage(QPointF(0.0, 0.0), modelImage_);
    }
    exactFramePending_ = true;
    DrawOverlay();
    // The next frame that serves from the model image puts all of it back.
    overlayDamage_ = backBuffer_.rect();
    ++framesDrawn_;
    window_->update();
}

int GGDIDevice::DrawnReachPixels() const {
    // Point symbols reach 1.5 mark units from their point, markers 4 pixels and half their pen;
    // three mark units and the widest pen hold them all.
    const double markPixels = std::min(3.0 * markUnit * GetScale(), 1e6);
    return static_cast<int>(std::ceil(markPixels)) + PixelWidthOf(kLineWidthSlots - 1) + 2;
}

int GGDIDevice::MarkerReachPixels() const {
    // A point marker reaches its radius and half its pen beyond its point, a line's round cap
    // half the pen: the radius and the widest pen hold them.
    return kMarkRadius + PixelWidthOf(kLineWidthSlots - 1) + 2;
}

int GGDIDevice::PenReachPixels() const {
    // Half the widest pen, and a pixel for the rounding of the raster on either side.
    return PixelWidthOf(kLineWidthSlots - 1) / 2 + 2;
}

void GGDIDevice::SetDrawAreaAround(const QRect& pixels) {
    // An object drawn within a box apart from the pixels, grown by the farthest a mark or a pen
    // reaches beyond a drawn box, cannot reach them; one that draws its pen and point markers
    // alone, within a box apart from the pixels grown by their reach, cannot either, nor one
    // that draws its pen alone within a box apart from them grown by half the widest pen.
    const int reach = DrawnReachPixels();
    const int markerReach = MarkerReachPixels();
    const int penReach = PenReachPixels();
    SetDrawArea(ViewBoxOf(pixels.adjusted(-reach, -reach, reach, reach)),
                ViewBoxOf(pixels.adjusted(-markerReach, -markerReach, markerReach, markerReach)),
                ViewBoxOf(pixels.adjusted(-penReach, -penReach, penReach, penReach)));
}

GBox2 GGDIDevice::ViewBoxOf(const QRect& pixels) const {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    PixelToModel(pixels.left(), pixels.bottom() + 1, x0, y0);
    PixelToModel(pixels.right() + 1, pixels.top(), x1, y1);
    return GBox2FromCorners({x0, y0, 0.0}, {x1, y1, 0.0});
}

QRect GGDIDevice::DrawnPixels(const GBox2& box, int reach) const {
    const QRect all(QPoint(0, 0), window_->size());
    if (box.IsEmpty())
        return {};
    // Pixel columns and rows as far as the box reaches, held to a little beyond the view so that
    // far boxes stay within integers.
    const auto column = [&](double x) {
        return std::clamp((x - OriginX()) * GetScale(), -2.0 * reach, all.width() + 2.0 * reach);
    };
    const auto row = [&](double y) {
        return std::clamp((OriginY() - y) * GetScale(), -2.0 * reach, all.height() + 2.0 * reach);
    };
    const QRect drawn(
        QPoint(static_cast<int>(std::floor(column(box.xmin))), static_cast<int>(std::floor(row(box.ymax)))),
        QPoint(static_cast<int>(std::ceil(column(box.xmax))), static_cast<int>(std::ceil(row(box.ymin)))));
    return drawn.adjusted(-reach, -reach, reach, reach) & all;
}

std::optional<std::vector<QRect>>
GGDIDevice::ChangePart(const std::vector<std::pair<GBox2, int>>& boxes) const {
    const QRect all(QPoint(0, 0), window_->size());
    std::vector<QRect> parts;
    QRect bounds;
    for (const auto& [box, reach] : boxes) {
        const QRect part = DrawnPixels(box, reach);
        if (part.isEmpty())
            continue;
        parts.push_back(part);
        bounds |= part;
    }
    if (2LL * bounds.width() * bounds.height() > static_cast<long long>(all.width()) * all.height())
        return std::nullopt;
    // Many objects (a group's children) are drawn as the one rectangle around them.
    constexpr size_t kMostParts = 16;
    if (parts.size() > kMostParts)
        parts.assign(1, bounds);
    return parts;
}

bool GGDIDevice::LayerServes(bool partial) const {
    if (partial)
        return layerValid_ && modelLayer_.size() == modelImage_.size();
    if (!layerRefusedFor_)
        return true;
    const GViewModelKey model = modeler ? modeler->ViewModelKey() : GViewModelKey{};
    return *layerRefusedFor_ != std::make_pair(model.root, model.rootStamp);
}

void GGDIDevice::DrawModelParts(QImage& target, const std::vector<QRect>& parts, bool culled, bool layer) {
    QPainter painter(&target);
    QPainter* const lent = painter_;
    // Every part starts from the pen and point the drawing of the whole model starts from.
    const GPen startPen = pen;
    const QPoint startCurrent = current_;
    SetDrawingContext(&painter);
    for (const QRect& part : parts) {
        SwapPen(startPen);
        current_ = startCurrent;
        if (culled) {
            painter.setClipRect(part);
            drawnPart_ = QRegion(part);
            SetDrawAreaAround(part);
        }
        if (layer) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(part, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            FillClient(CurrentDrawStyle().background);
        }
        DrawView(GViewLayers::Model);
    }
    modelEndPen_ = pen;
    modelEndCurrent_ = current_;
    SetDrawingContext(lent);
    painter.end();
    drawnPart_ = QRegion();
    SetDrawArea(std::nullopt);
}

void GGDIDevice::ComposeModelImage(const QRegion& region) {
    QPainter painter(&modelImage_);
    painter.setClipRegion(region);
    QPainter* const lent = painter_;
    SetDrawingContext(&painter);
    FillClient(CurrentDrawStyle().background);
    SetDrawingContext(lent);
    // Opaque pixels of the layer replace the image's, transparent ones leave them.
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), modelLayer_, rect);
}

void GGDIDevice::SplitObjectBegins() {
    ++splitEntries_;
    if (splitEntries_ == 1 && splitPainters_[1] && !SplitObjectAlone()) {
        // Everything before the object is drawn: the model's layer starts from it.
        QPainter& layer = *splitPainters_[1];
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        layer.drawImage(split_->kept.topLeft(), split_->below, split_->kept);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    SetDrawingContext(splitPainters_[1]);
}

void GGDIDevice::SplitObjectEnds() {
    splitEndPen_ = pen;
    splitEndCurrent_ = current_;
    SetDrawingContext(splitPainters_[2]);
}

void GGDIDevice::DrawModelSplit(GObject& object, bool objectAlone, const QRegion& pixels) {
    splitEntries_ = 0;
    splitEndPen_ = pen;
    splitEndCurrent_ = current_;
    SetDrawingContext(splitPainters_[0]);
    drawnPart_ = pixels;
    SetDrawAreaAround(pixels.boundingRect());
    SetSplitObject(&object, objectAlone);
    DrawView(GViewLayers::Model);
    SetSplitObject(nullptr, false);
    SetDrawArea(std::nullopt);
    drawnPart_ = QRegion();
    splitPainters_ = {};
}

bool GGDIDevice::KeepLayersAround(GObject& object, const QRect& kept) {
    const QSize size = modelImage_.size();
    split_ = SplitLayers{};
    SplitLayers& layers = *split_;
    layers.object = &object;
    layers.kept = kept;
    layers.below = QImage(size, QImage::Format_ARGB32_Premultiplied);
    layers.above = QImage(size, QImage::Format_ARGB32_Premultiplied);
    QPainter below(&layers.below);
    QPainter layer(&modelLayer_);
    QPainter above(&layers.above);
    for (QPainter* painter : {&below, &layer, &above}) {
        painter->setClipRect(kept);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(kept, Qt::transparent);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    QPainter* const lent = painter_;
    drewDirectly_ = false;
    splitPainters_ = {&below, &layer, &above};
    DrawModelSplit(object, false, QRegion(kept));
    layers.endPen = pen;
    layers.endCurrent = current_;
    layers.changedAfter = splitEntries_ == 0 || !(pen.colour == splitEndPen_.colour) ||
                          pen.style != splitEndPen_.style || !(pen.fill == splitEndPen_.fill) ||
                          current_ != splitEndCurrent_;
    modelEndPen_ = pen;
    modelEndCurrent_ = current_;
    SetDrawingContext(lent);
    if (splitEntries_ == 0)
        layer.drawImage(kept.topLeft(), layers.below, kept);
    else
        layer.drawImage(kept.topLeft(), layers.above, kept);
    if (splitEntries_ > 1 || drewDirectly_) {
        split_.reset();
        return false;
    }
    return true;
}

bool GGDIDevice::ComposeAroundObject(GObject& object, const std::vector<QRect>& parts) {
    QRegion region;
    for (const QRect& part : parts)
        region += part;
    QPainter layer(&modelLayer_);
    layer.setClipRegion(region);
    layer.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        layer.drawImage(rect.topLeft(), split_->below, rect);
    layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainter* const lent = painter_;
    // Until the object begins nothing is drawn; the lists leave out every other object. The
    // object is drawn once for all the parts: what it draws in one does not depend on the others.
    splitPainters_ = {nullptr, &layer, nullptr};
    DrawModelSplit(object, true, region);
    for (const QRect& rect : region)
        layer.drawImage(rect.topLeft(), split_->above, rect);
    // Whatever the model draws after the object sets the pen and point the drawing ends with.
    modelEndPen_ = split_->changedAfter ? split_->endPen : splitEndPen_;
    modelEndCurrent_ = split_->changedAfter ? split_->endCurrent : splitEndCurrent_;
    SetDrawingContext(lent);
    return splitEntries_ <= 1;
}

bool GGDIDevice::DrawAroundObject(GObject& object, const std::vector<QRect>& parts,
                                  std::vector<QRect>& drawn) {
    const QRect all(QPoint(0, 0), modelImage_.size());
    QRect bounds;
    for (const QRect& part : parts)
        bounds |= part;
    drawn = parts;
    bool exact = false;
    const bool kept =
        split_ && split_->object == &object && split_->key == modelKey_ && split_->kept.contains(bounds);
    if (kept) {
        exact = ComposeAroundObject(object, parts);
    } else {
        // The layers are kept around the whole object and a little beyond, so that its next
        // changes (a text growing by a letter, typing elsewhere in it) still fall within them.
        if (const std::optional<GBox2> whole = object.DrawnBox())
            bounds |= DrawnPixels(*whole, DrawnReachPixels());
        const int marginX = std::max(32, bounds.width() / 8);
        const int marginY = std::max(32, bounds.height() / 8);
        drawn.assign(1, bounds.adjusted(-marginX, -marginY, marginX, marginY) & all);
        exact = KeepLayersAround(object, drawn.front());
    }
    if (!exact) {
        split_.reset();
        return false;
    }
    QRegion region;
    for (const QRect& part : drawn)
        region += part;
    ComposeModelImage(region);
    modelPartDrawn_ = region.boundingRect();
    modelPixelsDrawn_ = 0;
    for (const QRect& rect : region)
        modelPixelsDrawn_ += static_cast<int64_t>(rect.width()) * rect.height();
    ++modelImagesDrawn_;
    modelDrawnAroundObject_ = kept;
    return true;
}

void GGDIDevice::DrawModelImage(const std::vector<QRect>* parts, const QRegion& frameParts) {
    // Any other drawing of the model leaves the layers kept around an object behind.
    split_.reset();
    modelDrawnAroundObject_ = false;
    const QSize size = window_->size();
    const QRect all(QPoint(0, 0), size);
    if (modelImage_.size() != size)
        modelImage_ = QImage(size, QImage::Format_RGB32);
    const std::vector<QRect> whole{all};
    const std::vector<QRect>& drawn = parts ? *parts : whole;
    QRegion drawnRegion;
    for (const QRect& part : drawn)
        drawnRegion += part;
    modelPartDrawn_ = parts ? drawnRegion.boundingRect() : all;
    bool composed = false;
    if (LayerServes(parts != nullptr)) {
        if (modelLayer_.size() != size)
            modelLayer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        drewDirectly_ = false;
        DrawModelParts(modelLayer_, drawn, parts != nullptr, true);
        composed = !drewDirectly_;
        if (composed) {
            ComposeModelImage(parts ? drawnRegion + frameParts : QRegion(all));
            layerRefusedFor_.reset();
        } else if (!parts) {
            const GViewModelKey model = modeler ? modeler->ViewModelKey() : GViewModelKey{};
            layerRefusedFor_ = std::make_pair(model.root, model.rootStamp);
        }
    }
    layerValid_ = composed;
    QRegion covered = drawnRegion;
    if (!composed && parts)
        covered += frameParts;
    modelPixelsDrawn_ = 0;
    for (const QRect& rect : covered)
        modelPixelsDrawn_ += static_cast<int64_t>(rect.width()) * rect.height();
    if (!composed) {
        std::vector<QRect> direct = drawn;
        if (parts) {
            direct.insert(direct.end(), frameParts.begin(), frameParts.end());
            modelPartDrawn_ = (drawnRegion + frameParts).boundingRect();
        }
        DrawModelParts(modelImage_, direct, parts != nullptr, false);
    }
    ++modelImagesDrawn_;
}

namespace {

bool SamePen(const GPen& a, const GPen& b) {
    return a.colour == b.colour && a.style == b.style && a.fill == b.fill;
}

// Whether the styles draw alike: the same colours and pens.
bool SameDrawStyle(const DrawStyle& a, const DrawStyle& b) {
    return a.background == b.background && a.gridColour == b.gridColour &&
           a.selectedColour == b.selectedColour && a.dimmedColour == b.dimmedColour &&
           a.operatorColour == b.operatorColour && SamePen(a.newObjectPen, b.newObjectPen) &&
           a.printCamSymbols == b.printCamSymbols &&
           std::equal(a.pens.begin(), a.pens.end(), b.pens.begin(), SamePen);
}

// The image's pixels moved by the shift in place; the rows and columns it uncovers keep what
// they held.
void ShiftPixels(QImage& image, const QPoint& shift) {
    const int width = image.width();
    const int height = image.height();
    const int columns = width - std::abs(shift.x());
    if (columns <= 0 || std::abs(shift.y()) >= height)
        return;
    const qsizetype lineBytes = image.bytesPerLine();
    const int pixelBytes = image.depth() / 8;
    uchar* const bits = image.bits();
    const int fromX = std::max(0, -shift.x());
    const int toX = std::max(0, shift.x());
    const auto moveRow = [&](int from, int to) {
        std::memmove(bits + to * lineBytes + toX * pixelBytes, bits + from * lineBytes + fromX * pixelBytes,
                     static_cast<size_t>(columns) * static_cast<size_t>(pixelBytes));
    };
    if (shift.y() > 0)
        for (int y = height - 1; y >= shift.y(); --y)
            moveRow(y - shift.y(), y);
    else
        for (int y = 0; y < height + shift.y(); ++y)
            moveRow(y - shift.y(), y);
}

} // namespace

void GGDIDevice::PanModelImage(const QPoint& shift) {
    const QSize size = modelImage_.size();
    const QRect all(QPoint(0, 0), size);
    ShiftPixels(modelImage_, shift);
    if (LayerServes(true))
        ShiftPixels(modelLayer_, shift);
    // Drawn again: what the move uncovered; put back besides: the old one-pixel frame where it
    // moved to, and the frame at the edges.
    const QRegion uncovered = QRegion(all) - all.translated(shift);
    const std::vector<QRect> strips(uncovered.begin(), uncovered.end());
    QRegion frame;
    for (const QRect& edge :
         {QRect(all.topLeft(), QSize(size.width(), 1)), QRect(all.bottomLeft(), QSize(size.width(), 1)),
          QRect(all.topLeft(), QSize(1, size.height())), QRect(all.topRight(), QSize(1, size.height()))}) {
        frame += edge;
        frame += edge.translated(shift) & all;
    }
    frame -= uncovered;
    DrawModelImage(&strips, frame);
}

void GGDIDevice::DrawOverlay() {
    QPainter painter(&backBuffer_);
    QPainter* const lent = painter_;
    SetDrawingContext(&painter);
    // The overlay starts from the pen and point the model's drawing left, as in one frame.
    SwapPen(modelEndPen_);
    current_ = modelEndCurrent_;
    overlayDamage_ = QRect();
    countingDamage_ = true;
    DrawView(GViewLayers::Overlay);
    countingDamage_ = false;
    overlayDamage_ &= QRect(QPoint(0, 0), backBuffer_.size());
    SetDrawingContext(lent);
}

void GGDIDevice::Redraw(bool plainModelOnly) {
    // The whole frame, background and labels too, is drawn in the style of the host's document; a
    // view of no document draws in the style of the program.
    if (modeler) {
        modeler->DrawInDocument([this, plainModelOnly] { RedrawFrame(plainModelOnly); });
        return;
    }
    const DrawStyleActivation style(DocumentOrProgramDrawStyle());
    RedrawFrame(plainModelOnly);
}

void GGDIDevice::RedrawFrame(bool plainModelOnly) {
    if (!window_)
        return;
    const QSize size = window_->size();
    if (size.isEmpty())
        return;
    if (backBuffer_.size() != size)
        backBuffer_ = QImage(size, QImage::Format_RGB32);
    if (plainModelOnly) {
        modelImageValid_ = false;
        split_.reset();
        exactFramePending_ = false;
        QPainter painter(&backBuffer_);
        QPainter* const lent = painter_;
        SetDrawingContext(&painter);
        FillClient(CurrentDrawStyle().background);
        DrawModelPlain();
        SetDrawingContext(lent);
        painter.end();
        ++framesDrawn_;
        window_->update();
        return;
    }

    // Gathering the boxes of changed objects renews their change stamps: it comes before the key.
    std::vector<GHoveredBox> hoveredNow;
    const bool hoveredKnown = modeler && modeler->HoveredDrawnBoxes(hoveredNow);
    const bool imageKept = modelImageValid_ && modelImage_.size() == size;
    const bool reusable = reuseAllowed_ && imageKept;
    std::vector<GBox2> changedNow;
    std::vector<GObject*> changedObjects;
    const bool changedKnown =
        imageKept && modeler &&
        modeler->ChangedDrawnBoxes(modelKey_.model.rootStamp, changedNow, changedObjects);
    const ModelImageKey key = CurrentModelImageKey();
    // When only the hover or the objects changed, the image is drawn again where the objects
    // concerned were drawn and are drawn now. Outside a reuse (the frame after an edit) that
    // holds for a change of the objects alone, in the drawing style the image was drawn in.
    ModelImageKey changeAside = modelKey_;
    changeAside.model.hovered = key.model.hovered;
    changeAside.model.rootStamp = key.model.rootStamp;
    const bool editAlone = imageKept && key.model.rootStamp != modelKey_.model.rootStamp &&
                           key.model.hovered == modelKey_.model.hovered && modelStyle_ &&
                           SameDrawStyle(*modelStyle_, CurrentDrawStyle());
    std::optional<std::vector<QRect>> changePart;
    // The one object that changed, the hover alone: the part is drawn around it.
    GObject* changedAlone = nullptr;
    if (changedKnown && !changedObjects.empty() && key.model.hovered == modelKey_.model.hovered &&
        std::all_of(changedObjects.begin(), changedObjects.end(),
                    [&](const GObject* object) { return object && object == changedObjects.front(); }))
        changedAlone = changedObjects.front();
    if ((reusable || editAlone) && !(key == modelKey_) && changeAside == key) {
        // Each box with how far what is drawn reaches beyond it.
        std::vector<std::pair<GBox2, int>> boxes;
        bool known = true;
        if (key.model.hovered != modelKey_.model.hovered) {
            known = hoveredKnown && hoveredBoxesKnown_;
            // An object hovered then or now draws as far as marks and pens may, or no farther
            // than its pen and point markers (in any mode) where it draws nothing else.
            for (const std::vector<GHoveredBox>* hovered : {&hoveredBoxes_, &hoveredNow})
                for (const GHoveredBox& drawn : *hovered)
                    boxes.emplace_back(drawn.box,
                                       drawn.penAndMarkersAlone ? MarkerReachPixels() : DrawnReachPixels());
        }
        if (key.model.rootStamp != modelKey_.model.rootStamp) {
            known = known && changedKnown;
            // What changed reaches beyond the boxes as far as marks and pens may, or no farther
            // than the pen where one object alone changed that draws nothing else beyond its box.
            const bool penAlone = changedAlone && changedAlone->DrawsPenAlone();
            for (const GBox2& box : changedNow)
                boxes.emplace_back(box, penAlone ? PenReachPixels() : DrawnReachPixels());
        }
        if (known)
            changePart = ChangePart(boxes);
    }
    if (previewAllowed_ && modelImageValid_ && modelImage_.size() == size) {
        if (const std::optional<QTransform> zoom = ZoomBetween(modelKey_, key)) {
            ShowZoomPreview(*zoom);
            return;
        }
    }
    exactFramePending_ = false;
    QRect changed;
    bool aroundObject = false;
    if ((reusable && key == modelKey_) || changePart) {
        // The model is the image's, or is once the part where the hover or the objects changed
        // is drawn again:
        // that part and the pixels the last overlay covered come back.
        QRegion back(overlayDamage_);
        if (changePart && !changePart->empty()) {
            std::vector<QRect> drawn;
            aroundObject =
                changedAlone && LayerServes(true) && DrawAroundObject(*changedAlone, *changePart, drawn);
            if (!aroundObject)
                DrawModelImage(drawn.empty() ? &*changePart : &drawn);
            for (const QRect& part : drawn.empty() ? *changePart : drawn)
                back += part;
        }
        QPainter painter(&backBuffer_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : back)
            painter.drawImage(rect.topLeft(), modelImage_, rect);
        changed = back.boundingRect();
    } else {
        const std::optional<QPoint> shift = reusable ? PanBetween(modelKey_, key) : std::nullopt;
        if (shift)
            PanModelImage(*shift);
        else
            DrawModelImage(nullptr);
        backBuffer_ = modelImage_.copy();
        changed = QRect(QPoint(0, 0), size);
    }
    // Drawing the model may change what the key reads (the objects a tool hides are hidden and
    // shown again): the key is taken after it.
    modelKey_ = CurrentModelImageKey();
    if (aroundObject)
        split_->key = modelKey_;
    modelStyle_ = CurrentDrawStyle();
    modelImageValid_ = true;
    // Where the hovered objects are drawn in the image, for the next hover change.
    hoveredBoxes_ = std::move(hoveredNow);
    hoveredBoxesKnown_ = hoveredKnown;
    DrawOverlay();
    changed |= overlayDamage_;
    ++framesDrawn_;
    window_->update(changed);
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
    // The rounded box reaches 3 pixels beyond the text's; the text stays inside it.
    AddDamage(QRect(QPoint(left - 4, top - 4), QPoint(right + 4, bottom + 4)));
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
