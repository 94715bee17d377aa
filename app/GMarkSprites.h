// Small ellipses (the screen device's point and snap markers) copied from images drawn once per
// pen and brush, where the copy gives the very pixels that QPainter::drawEllipse would.
//
// Qt draws an ellipse through its stroker and curve flattening, some microseconds each; a mouse
// move draws several markers. Without antialiasing the raster engine fills whole pixels, so an
// ellipse drawn with an opaque pen and brush into a transparent image and copied (source over)
// to a whole-pixel position sets exactly the pixels the ellipse would, each to its opaque colour,
// and leaves the others alone; the painter's clip masks the copy pixel by pixel as it masks the
// fill. Where that cannot hold (a colour with alpha, antialiasing, opacity, another composition
// mode or transform, a device other than a 32-bit image, a dashed pen cut by the clip or the
// device's edge) the ellipse is drawn as before.
#pragma once

#include <cstdint>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>

class GMarkSprites {
public:
    // Draws the ellipse inscribed in `rect` (pixels, as QPainter::drawEllipse takes it) with the
    // painter's pen and brush: a copy of its sprite where that draws the same pixels, drawEllipse
    // otherwise. True when copied. The painter must be active.
    bool DrawEllipse(QPainter& painter, const QRect& rect);
    // How many ellipses were copied from a sprite.
    uint64_t Copied() const { return copied_; }
    // How many were drawn with drawEllipse.
    uint64_t Drawn() const { return drawn_; }

    // Whether the painter's state lets a copy of an opaque sprite give drawEllipse's pixels.
    static bool CopiesExactly(const QPainter& painter);

private:
    struct Sprite {
        QPen pen;
        QBrush brush;
        QPainter::RenderHints hints;
        QSize size;
        // The ellipse drawn at `margin` from the image's top-left corner; null when it reached
        // the image's border (a pen too wide for the margin), so that it is drawn instead.
        QImage image;
        int margin = 0;
    };
    const Sprite& SpriteFor(const QPainter& painter, const QSize& size);
    // Whether a sprite copied to the rectangle draws a dashed pen's pattern as drawEllipse would.
    static bool ClipHoldsDashes(const QPainter& painter, const QRect& spriteRect);

    // The sprites most recently used; a new one replaces them in turn once the cache is full.
    std::vector<Sprite> sprites_;
    size_t last_ = 0;
    size_t nextReplaced_ = 0;
    uint64_t copied_ = 0;
    uint64_t drawn_ = 0;
};
