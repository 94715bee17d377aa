// The screen device: the raster device drawn with QPainter. A window device draws each frame into
// a back buffer (a QImage of the window's size) that the window shows; a device without a window
// (printing, dialog previews, tests) draws into the painter lent to it. While no painter is lent
// every primitive does nothing.
//
// A window device keeps the model it drew (background, images, grid, objects) as an image of its
// own. Where its window allows it (ModelImageReuse: the mouse moves), a frame whose model and
// view are those of the image only puts back the pixels the last overlay covered and draws the
// overlay again; a frame panned by whole pixels moves the image and draws the model into the
// uncovered strip only. The hover the host draws over the model (DrawViewHover) is part of the
// overlay, so a hover change draws no model; where the host draws a hover in the model (a
// hidden, dimmed or dashed hover), a frame where only that hover changed draws the model again
// where the hovered objects were and are, the objects apart from there left out. Every other
// frame draws the model again.
//
// Besides the model image the device keeps the model's layer: what was drawn over the background
// and the client frame, on a transparent image. While every pixel drawn into it is opaque (no
// picture drawn straight into the painter), the model image is that layer laid over the
// background and the frame, so a pan puts back the frame where it moved from the layer alone and
// draws objects only into the uncovered strip. A drawing whose layer would not be exact (a
// picture's smoothed edges) draws the model image directly, each part with an area of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QTransform>
#include <QWidget>

#include "app/GMarkSprites.h"
#include "model/DrawStyle.h"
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
    // A circle of 8 pixels across with the current pen and brush, as QPainter::drawEllipse draws
    // it (copied from a sprite where that gives the same pixels). The snap marker likewise.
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
    // In a one-pixel pen on the raster engine, between points of the line far beyond the view
    // that stay in place as the view pans; else as the raster device cuts it.
    void DrawInfiniteLine(const GeoGrd& line) override;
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
    // Whoever draws into the context directly while the overlay is drawn makes the whole frame
    // the overlay's.
    QPainter* DrawingContext();
    // The last frame drawn by Redraw.
    const QImage& BackBuffer() const { return backBuffer_; }
    // The model as the last frame drew it, without the overlay.
    const QImage& ModelImage() const { return modelImage_; }
    // The next frame draws the model again, whatever it shows.
    void InvalidateModelImage() { modelImageValid_ = false; }
    // How many times the model (or a part of it) has been drawn into the model image.
    uint64_t ModelImagesDrawn() const { return modelImagesDrawn_; }
    // The pixels the last drawing of the model covered: the whole image, a panned strip or the
    // part where the hover changed.
    QRect ModelPartDrawn() const { return modelPartDrawn_; }
    // How many pixels that drawing covered (those of the parts, not of the rectangle around them).
    int64_t ModelPixelsDrawn() const { return modelPixelsDrawn_; }
    // Whether that drawing was of one changed object alone, between what the model draws below
    // and above it as kept since the object's last change (no other object drawn).
    bool ModelDrawnAroundObject() const { return modelDrawnAroundObject_; }
    // While one lives, the frames drawn may keep the model image when neither the model nor the
    // view changed (or the view was only panned); outside one every frame draws the model.
    class ModelImageReuse {
    public:
        explicit ModelImageReuse(GGDIDevice& device) : device_(device), before_(device.reuseAllowed_) {
            device_.reuseAllowed_ = true;
        }
        ~ModelImageReuse() { device_.reuseAllowed_ = before_; }
        ModelImageReuse(const ModelImageReuse&) = delete;
        ModelImageReuse& operator=(const ModelImageReuse&) = delete;

    private:
        GGDIDevice& device_;
        bool before_;
    };
    // While one lives, a frame whose view differs from the model image's by a zoom alone (the
    // scale and the origin) shows the image scaled at once, with the overlay over it, and leaves
    // the exact frame to a later redraw (ExactFramePending).
    class ZoomPreview {
    public:
        explicit ZoomPreview(GGDIDevice& device) : device_(device), before_(device.previewAllowed_) {
            device_.previewAllowed_ = true;
        }
        ~ZoomPreview() { device_.previewAllowed_ = before_; }
        ZoomPreview(const ZoomPreview&) = delete;
        ZoomPreview& operator=(const ZoomPreview&) = delete;

    private:
        GGDIDevice& device_;
        bool before_;
    };
    // True while the frame shown is a zoom preview whose exact frame no redraw has drawn yet.
    bool ExactFramePending() const { return exactFramePending_; }
    // How many times Redraw has drawn into the back buffer: a caller tells by it whether an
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
    // How far beyond the box of its points the stroke of a line between whole pixels, drawn
    // with the QPainter pen of that pixel width, paints.
    static int StrokeReachPixels(int pixelWidth);
    static QBrush QtBrushOf(const GPen& pen);
    // The sprites the markers are copied from, with how many were copied and drawn.
    const GMarkSprites& MarkSprites() const { return markSprites_; }

private:
    // Redraw's frame, drawn in the style of the host's document.
    void RedrawFrame(bool plainModelOnly);

    // What the model image was drawn for: the size, the view (mapping, frames, line widths,
    // scales, grid, interaction mode) and the host's model.
    struct ModelImageKey {
        QSize size;
        qreal pixelRatio = 1.0;
        std::array<double, 3 * 13> frames{};
        double originX = 0.0;
        double originY = 0.0;
        double scale = 0.0;
        double markUnit = 0.0;
        double screenScale = 0.0;
        double chordTolerance = 0.0;
        double gridSpacing = 0.0;
        int gridType = 0;
        int interactionMode = 0;
        std::array<int32_t, kLineWidthSlots> lineWidths{};
        GViewModelKey model;
        bool operator==(const ModelImageKey&) const = default;
    };
    ModelImageKey CurrentModelImageKey() const;
    // The pixels by which the image of `drawn` moves to become that of `now` when the two
    // differ in the origin alone by whole pixels; nullopt otherwise.
    static std::optional<QPoint> PanBetween(const ModelImageKey& drawn, const ModelImageKey& now);
    // The map of the pixels of the image of `drawn` to where they are in that of `now` when the
    // two differ by a zoom alone; nullopt otherwise.
    static std::optional<QTransform> ZoomBetween(const ModelImageKey& drawn, const ModelImageKey& now);
    // The back buffer made of the model image mapped by the zoom, the overlay over it.
    void ShowZoomPreview(const QTransform& zoom);
    // The model drawn into the model image: all of it (no parts given) or the parts, each with a
    // draw area of its own, so that only the objects near a part are drawn. `frameParts` are
    // pixels of the image whose background and frame are to be put back besides (a pan's old and
    // new client frame): from the layer where it serves, else drawn as parts of their own.
    void DrawModelImage(const std::vector<QRect>* parts, const QRegion& frameParts = QRegion());
    // The model (background and frame first unless into the layer) drawn into the image, the
    // parts one by one, each clipped to itself with the objects apart from it left out.
    void DrawModelParts(QImage& target, const std::vector<QRect>& parts, bool culled, bool layer);
    // The model image within the region made again: background, frame and the layer over them.
    void ComposeModelImage(const QRegion& region);
    // The parts where only `object` changed drawn through the layers kept around it: what the
    // model draws before it, the object drawn afresh, what the model draws after it. The layers
    // are made first where they are not kept for the object and the parts (then drawn within a
    // rectangle around the parts, set into `drawn`). False when the drawing cannot be split
    // around the object: `drawn` then holds the pixels to draw the usual way.
    bool DrawAroundObject(GObject& object, const std::vector<QRect>& parts, std::vector<QRect>& drawn);
    // The layers below and above the object drawn within the rectangle, the model's layer there
    // made of them and the object; false when the object was not drawn exactly once.
    bool KeepLayersAround(GObject& object, const QRect& kept);
    // The model's layer within the parts made of the kept layers and the object drawn afresh;
    // false when the object was drawn more than once.
    bool ComposeAroundObject(GObject& object, const std::vector<QRect>& parts);
    // The model drawn split around the object within the pixels, into the painters set in
    // splitPainters_ (the object alone, or everything).
    void DrawModelSplit(GObject& object, bool objectAlone, const QRegion& pixels);
    void SplitObjectBegins() override;
    void SplitObjectEnds() override;
    // Whether a drawing of the model goes through the layer: a partial one while the layer holds
    // what the model image shows, a whole one unless the last whole one into the layer was not
    // exact and the model has not changed since.
    bool LayerServes(bool partial) const;
    // The model image (and the layer with it) moved by the pixels, the uncovered strips and the
    // old frame drawn again.
    void PanModelImage(const QPoint& shift);
    // The pixel rectangles of the drawn boxes given (where objects were drawn when the image was
    // and are drawn now), each grown by the reach in pixels given beside it (of what is drawn
    // beyond the box); nullopt when their bounds are more than half the view.
    std::optional<std::vector<QRect>> ChangePart(const std::vector<std::pair<GBox2, int>>& boxes) const;
    // The pixels of the view a drawn box reaches with the reach given.
    QRect DrawnPixels(const GBox2& box, int reach) const;
    // How far in pixels what an object draws may reach beyond its drawn box (marks, symbols,
    // pen widths).
    int DrawnReachPixels() const;
    // How far in pixels a pen's stroke or a point marker may reach beyond a drawn box.
    int MarkerReachPixels() const;
    // How far in pixels a pen's stroke alone may reach beyond a drawn box.
    int PenReachPixels() const;
    // The view box of the pixel rectangle.
    GBox2 ViewBoxOf(const QRect& pixels) const;
    // The draw area (GDevice::SetDrawArea) of what may reach the pixels.
    void SetDrawAreaAround(const QRect& pixels);
    // The overlay drawn over the back buffer, its pixels counted in overlayDamage_.
    void DrawOverlay();
    // The pixels a line of the current pen between the corners may cover, held to the client
    // area and a pixel beyond.
    QRect PenReach(double x0, double y0, double x1, double y1) const;
    // The pixels a line of the current pen between the pixels may paint, held likewise.
    QRect StrokedPixels(const QPoint& p, const QPoint& q) const;
    // The pixels within the margin of the rectangle between the corners, held likewise.
    QRect PixelsAround(double x0, double y0, double x1, double y1, double margin) const;
    // Widens the overlay's damage by the rectangle (corners in pixels, inclusive) and the
    // current pen's width.
    void AddDamage(double x0, double y0, double x1, double y1) const;
    void AddDamage(const QRect& rect) const;
    void AddDamageLine(const QPoint& p, const QPoint& q) const;

    QPoint ToPixel(const GeoVec3& modelPoint) const;
    QPoint ScreenToPixel(const GeoVec3& viewPoint) const;
    QSize ClientSize() const;
    // The Qt pen and brush of madeFor_ set into the painter.
    void SelectPen();
    // The lent painter, the current pen's Qt pen and brush set into it where they are not yet.
    QPainter& Painter();
    // Whether the current pen draws one-pixel lines through the raster engine straight onto its
    // device's pixels.
    bool DrawsOnePixelRasterLines() const;
    // Whether the raster engine would clip the line between the pixels with the current pen,
    // which changes the pixels of a one-pixel line (their rounding and a pattern's phase).
    bool RasterClipsLine(const QPoint& from, const QPoint& to) const;
    // The line between the pixels in the current pen, the pixels of one the engine would clip
    // drawn as the whole line gives them.
    void DrawPixelLine(const QPoint& from, const QPoint& to);
    void DrawMark(const QPoint& centre);
    // The points mapped to pixels into pixels_ (from view coordinates when asked); false when
    // nothing is to be drawn.
    bool MapPoints(int count, const GeoVec3* points, bool viewCoordinates);

    QPointer<QWidget> window_;
    QPainter* painter_ = nullptr;
    QImage backBuffer_;
    QPoint current_;
    // The pen the Qt pen and brush were made for (and set into the painter for); they are made
    // again only when it changes, when something is drawn with the pen (penPending_ while the
    // current pen differs from it).
    GPen madeFor_{};
    bool penPending_ = false;
    QPen qtPen_;
    QBrush qtBrush_;
    // Pixel points of the polygon being drawn, reused from call to call.
    std::vector<QPoint> pixels_;
    std::vector<int> loopCounts_;
    // The pixels of a line drawn point by point, reused from call to call.
    std::vector<QPoint> linePixels_;
    GMarkSprites markSprites_;
    std::function<std::optional<QPoint>()> cursorSource_;
    uint64_t framesDrawn_ = 0;

    QImage modelImage_;
    // What the model's drawing put over the background and frame, transparent elsewhere
    // (premultiplied ARGB); it holds what the model image shows while layerValid_.
    QImage modelLayer_;
    bool layerValid_ = false;
    // The root and change stamp of the model whose whole drawing into the layer was not exact.
    std::optional<std::pair<const void*, uint64_t>> layerRefusedFor_;
    // Set when something draws into the lent painter directly (a picture), which the layer
    // cannot be trusted to hold exactly.
    mutable bool drewDirectly_ = false;
    bool modelImageValid_ = false;
    bool reuseAllowed_ = false;
    bool previewAllowed_ = false;
    bool exactFramePending_ = false;
    ModelImageKey modelKey_;
    // The drawing style the model image was drawn in.
    std::optional<DrawStyle> modelStyle_;
    uint64_t modelImagesDrawn_ = 0;
    // The pen and current point the model's drawing left: the overlay starts from them.
    GPen modelEndPen_{};
    QPoint modelEndCurrent_;
    // While the overlay is drawn, the pixels it may have covered (empty when not counting).
    mutable bool countingDamage_ = false;
    mutable QRect overlayDamage_;
    // While only a part of the model image is drawn (a panned strip), that part.
    QRegion drawnPart_;
    QRect modelPartDrawn_;
    int64_t modelPixelsDrawn_ = 0;
    // While one object is edited, what the model draws before it (below) and after it (above),
    // each on a transparent image, within a rectangle around the object: a change of that object
    // alone is drawn as the below layer, the object and the above layer, without the objects
    // around it. Valid while the model image's key is the one they were last used with (any
    // other drawing of the model drops them); `changedAfter` tells whether the drawing after the
    // object changed the pen or point (then the drawing ends with `endPen` and `endCurrent`).
    struct SplitLayers {
        const GObject* object = nullptr;
        QRect kept;
        QImage below;
        QImage above;
        ModelImageKey key;
        GPen endPen{};
        QPoint endCurrent;
        bool changedAfter = false;
    };
    std::optional<SplitLayers> split_;
    bool modelDrawnAroundObject_ = false;
    // While a drawing is split around an object: the painters of what comes before, the object
    // itself and what comes after (null: not drawn), how often the object began, and the pen
    // and point when it ended.
    std::array<QPainter*, 3> splitPainters_{};
    int splitEntries_ = 0;
    GPen splitEndPen_{};
    QPoint splitEndCurrent_;
    // The drawn boxes of the objects hovered over when the model image was drawn (view
    // coordinates), and whether they were known.
    std::vector<GHoveredBox> hoveredBoxes_;
    bool hoveredBoxesKnown_ = false;
};
