// The screen device: the raster device drawn with QPainter. A window device draws each frame into
// a back buffer (a QImage of the window's size) that the window shows in one piece; a device
// without a window (printing, dialog previews, tests) draws into the painter lent to it. While no
// painter is lent every primitive does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "model/GRasterDevice.h"

class QPainter;

// The pixel widths of the pen width indexes 0..9 that a screen device starts with. An index above
// the table (a style word holds 4 bits, so a file may carry 10..15) draws with the last entry.
inline constexpr std::array<int, 10> kScreenLineWidths{0, 0, 0, 1, 2, 2, 3, 4, 5, 6};

class GGDIDevice : public GRasterDevice {
public:
    // A window device when the window is given (its viewport is the window's client area).
    explicit GGDIDevice(QWidget* window = nullptr);
    ~GGDIDevice() override;

    GPen SwapPen(const GPen& newPen) override;
    void MoveTo(const GeoVec3& point) override;
    void LineTo(const GeoVec3& point) override;
    // A circle of 8 pixels across with the current pen and brush.
    void DrawPointMark(const GeoVec3& point) override;
    // Pure red, whatever the pen.
    void DrawPixel(const GeoVec3& point) override;
    void DrawCross(const GeoVec3& point, int halfSizePixels) override;
    // Draws the view into the back buffer and asks the window to show it; nothing without a
    // window.
    void Redraw(bool plainModelOnly) override;
    void FillPolygon(int count, const GeoVec3* points) override;
    // Every loop in one path filled under the even-odd rule, so holes stay open.
    void FillRegion(const GeoBer& region) override;
    // The box of lines beside the point (view coordinates); the line under the mouse is drawn
    // inverted and its index returned, -1 when the mouse is on no line.
    int DrawLabel(double viewX, double viewY, const std::string& title, const std::vector<std::string>& lines,
                  bool rounded) override;
    void DrawScreenLine(const GeoVec3& p, const GeoVec3& q) override;
    void DrawScreenPolyline(int count, const GeoVec3* points) override;
    void DrawScreenMarker(const GeoVec3& point) override;
    void FillScreenPolygon(int count, const GeoVec3* points) override;

    // The viewport follows the window's client area and the last fitted box is fitted again.
    void ResizeToWindow();
    // Fills the client area with the colour inside a one-pixel black frame.
    void FillClient(const GColour& colour);

    // Lends a painter as the drawing context (a preview's or a printer's), null to take it
    // back. The current pen is selected into it.
    void SetDrawingContext(QPainter* painter);
    QPainter* DrawingContext() const { return painter_; }
    // The last frame drawn by Redraw.
    const QImage& BackBuffer() const { return backBuffer_; }
    // How many frames Redraw has drawn into the back buffer: a caller tells by it whether an
    // operation drew the view.
    uint64_t FramesDrawn() const { return framesDrawn_; }
    QWidget* Window() const { return window_; }
    // Where the mouse is in client pixels, null when it is not known. By default the window's
    // view of the system cursor; a device without a window knows no cursor.
    void SetCursorSource(std::function<std::optional<QPoint>()> source) { cursorSource_ = std::move(source); }
    // The width in pixels that the width index draws with: the device's entry of the index, an
    // index above the table taking its last entry.
    int PixelWidthOf(int widthIndex) const;
    // The QPainter pen and brush of a model pen.
    QPen QtPenOf(const GPen& pen) const;
    static QBrush QtBrushOf(const GPen& pen);

private:
    QPoint ToPixel(const GeoVec3& modelPoint) const;
    QPoint ScreenToPixel(const GeoVec3& viewPoint) const;
    QSize ClientSize() const;
    void SelectPen();
    void DrawMark(const QPoint& centre);
    // The points mapped to pixels into pixels_ (from view coordinates when asked); false when
    // nothing is to be drawn.
    bool MapPoints(int count, const GeoVec3* points, bool viewCoordinates);

    QPointer<QWidget> window_;
    QPainter* painter_ = nullptr;
    QImage backBuffer_;
    QPoint current_;
    // The pen the Qt pen and brush were made for; they are made again only when it changes.
    GPen madeFor_{};
    QPen qtPen_;
    QBrush qtBrush_;
    // Pixel points of the polygon being drawn, reused from call to call.
    std::vector<QPoint> pixels_;
    std::vector<int> loopCounts_;
    std::function<std::optional<QPoint>()> cursorSource_;
    uint64_t framesDrawn_ = 0;
};
