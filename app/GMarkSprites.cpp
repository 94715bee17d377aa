// Ellipses copied from sprites: the state that allows it, the sprites and their cache.
#include "app/GMarkSprites.h"

#include <algorithm>
#include <cmath>

#include <QPaintDevice>
#include <QPaintEngine>

namespace {

// The sprites kept: a view draws its markers with a handful of pens.
constexpr size_t kMaxSprites = 16;
// Pens wider than this draw their ellipses themselves: their sprites would outgrow the saving.
constexpr double kWidestPen = 32.0;

bool IsOpaqueSolid(const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

// Every pixel of the image's one-pixel border is transparent.
bool HasClearBorder(const QImage& image) {
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (int x = 0; x <= right; ++x)
        if (qAlpha(image.pixel(x, 0)) != 0 || qAlpha(image.pixel(x, bottom)) != 0)
            return false;
    for (int y = 0; y <= bottom; ++y)
        if (qAlpha(image.pixel(0, y)) != 0 || qAlpha(image.pixel(right, y)) != 0)
            return false;
    return true;
}

} // namespace

bool GMarkSprites::CopiesExactly(const QPainter& painter) {
    // A 32-bit image drawn by the raster engine, where a pixel of an opaque sprite composed
    // source over is that pixel, a transparent one leaves the image's, as an opaque fill does.
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const auto* image = static_cast<const QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Whole pixels at their place: no antialiasing, no scale, rotation or fractional shift (the
    // device transform holds the world, window and device pixel ratio transforms).
    if (painter.renderHints().testFlag(QPainter::Antialiasing) || !painter.deviceTransform().isIdentity() ||
        image->devicePixelRatio() != 1.0)
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    // An opaque background would fill the gaps of a dashed pen with the background brush.
    if (painter.backgroundMode() != Qt::TransparentMode)
        return false;
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::NoPen && !IsOpaqueSolid(pen.brush()))
        return false;
    const QBrush& brush = painter.brush();
    if (brush.style() != Qt::NoBrush && !IsOpaqueSolid(brush))
        return false;
    return pen.style() == Qt::NoPen || pen.widthF() <= kWidestPen;
}

const GMarkSprites::Sprite& GMarkSprites::SpriteFor(const QPainter& painter, const QSize& size) {
    const auto matches = [&](const Sprite& sprite) {
        return sprite.size == size && sprite.hints == painter.renderHints() && sprite.pen == painter.pen() &&
               sprite.brush == painter.brush();
    };
    if (last_ < sprites_.size() && matches(sprites_[last_]))
        return sprites_[last_];
    const auto found = std::find_if(sprites_.begin(), sprites_.end(), matches);
    if (found != sprites_.end()) {
        last_ = static_cast<size_t>(found - sprites_.begin());
        return *found;
    }

    Sprite sprite;
    sprite.pen = painter.pen();
    sprite.brush = painter.brush();
    sprite.hints = painter.renderHints();
    sprite.size = size;
    // A pen reaches half its width beyond the ellipse (a cosmetic one a pixel); the margin holds
    // the whole width and two pixels more, and the border is checked to be clear all the same.
    sprite.margin = static_cast<int>(std::ceil(std::max(sprite.pen.widthF(), 1.0))) + 2;
    QImage image(size.width() + 2 * sprite.margin, size.height() + 2 * sprite.margin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter spritePainter(&image);
        spritePainter.setRenderHints(sprite.hints);
        spritePainter.setPen(sprite.pen);
        spritePainter.setBrush(sprite.brush);
        spritePainter.setBackgroundMode(Qt::TransparentMode);
        spritePainter.drawEllipse(QRect(QPoint(sprite.margin, sprite.margin), size));
    }
    if (HasClearBorder(image))
        sprite.image = std::move(image);

    if (sprites_.size() < kMaxSprites) {
        sprites_.push_back(std::move(sprite));
        last_ = sprites_.size() - 1;
    } else {
        last_ = nextReplaced_;
        sprites_[last_] = std::move(sprite);
        nextReplaced_ = (nextReplaced_ + 1) % kMaxSprites;
    }
    return sprites_[last_];
}

// Qt draws a dashed pen's pattern along the part of the outline that its clip leaves, and where
// the clip cuts the outline the pattern may start at another phase: a sprite of a dashed pen is
// only copied where the clip (and the device) hold the whole sprite.
bool GMarkSprites::ClipHoldsDashes(const QPainter& painter, const QRect& spriteRect) {
    const Qt::PenStyle style = painter.pen().style();
    if (style == Qt::SolidLine || style == Qt::NoPen)
        return true;
    const QPaintDevice* device = painter.device();
    if (!QRect(0, 0, device->width(), device->height()).contains(spriteRect))
        return false;
    return !painter.hasClipping() || painter.clipBoundingRect().contains(QRectF(spriteRect));
}

bool GMarkSprites::DrawEllipse(QPainter& painter, const QRect& rect) {
    if (rect.isValid() && CopiesExactly(painter)) {
        const Sprite& sprite = SpriteFor(painter, rect.size());
        const QPoint topLeft = rect.topLeft() - QPoint(sprite.margin, sprite.margin);
        if (!sprite.image.isNull() && ClipHoldsDashes(painter, QRect(topLeft, sprite.image.size()))) {
            painter.drawImage(topLeft, sprite.image);
            ++copied_;
            return true;
        }
    }
    painter.drawEllipse(rect);
    ++drawn_;
    return false;
}
