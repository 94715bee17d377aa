// The screen device's point and snap markers: copied from sprites where the painter's state
// allows it, drawn with drawEllipse elsewhere, and in every state the very pixels that a plain
// drawEllipse of the marker's square gives on the same image.
#include "app/GMarkSprites.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "app/GGDIDevice.h"
#include "kernel/GBox2.h"

namespace {

// Half the side of the square a marker is inscribed in (the device's markers are 8 pixels across).
constexpr int kMarkRadius = 4;

enum class Background { White, Noise, NoisePremultiplied, Stripes };

// A background of the size: plain, or with a different colour at every pixel (a fixed
// pseudo-random sequence) so that a pixel left alone or written twice shows.
QImage BackgroundImage(Background kind, const QSize& size) {
    const QImage::Format format =
        kind == Background::NoisePremultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage image(size, format);
    uint32_t state = 12345;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int r = static_cast<int>(state >> 24);
            const int g = static_cast<int>((state >> 16) & 0xff);
            const int b = static_cast<int>((state >> 8) & 0xff);
            switch (kind) {
            case Background::White:
                image.setPixel(x, y, qRgb(255, 255, 255));
                break;
            case Background::Noise:
                image.setPixel(x, y, qRgb(r, g, b));
                break;
            case Background::NoisePremultiplied:
                image.setPixel(x, y, qPremultiply(qRgba(r, g, b, static_cast<int>(state & 0xff))));
                break;
            case Background::Stripes:
                image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(20, 20, 20) : qRgb(230, 240, 250));
                break;
            }
        }
    return image;
}

// The centres of the markers drawn on an image of the size: inside, on each edge and corner,
// partly and wholly outside, and a spread of positions with every remainder of the coordinates.
std::vector<QPoint> MarkerCentres(const QSize& size) {
    const int w = size.width();
    const int h = size.height();
    std::vector<QPoint> centres = {{0, 0},      {w - 1, h - 1}, {w - 1, 0},  {0, h - 1},     {-3, h / 2},
                                   {w + 2, 11}, {w / 2, -2},    {17, h + 3}, {w + 20, h + 20}, {-20, -20},
                                   {w - 4, 13}, {5, h - 5},     {2, 3}};
    for (int i = 0; i < 24; ++i)
        centres.emplace_back(9 + (i * 37) % (w - 18), 9 + (i * 23) % (h - 18));
    return centres;
}

// The first pixel where the images differ, for the failure message.
std::string FirstDifference(const QImage& drawn, const QImage& expected) {
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != expected.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       QString::number(drawn.pixel(x, y), 16).toStdString() + ", drawEllipse gives " +
                       QString::number(expected.pixel(x, y), 16).toStdString();
    return "none";
}

GPen DevicePen(const GColour& colour, int lineType, int widthIndex, const GColour& fill) {
    GPen pen;
    pen.Set(colour, lineType, widthIndex, fill);
    return pen;
}

constexpr GColour kBlue{0, 0, 255, 1};
constexpr GColour kOrange{255, 128, 0, 1};
constexpr GColour kBlack{0, 0, 0, 1};
constexpr GColour kNoFill{};

void Unchanged(QPainter&) {}

struct MarkCase {
    const char* name;
    GPen pen;
    // The state set on the painter after the device selected its pen: what a caller drawing
    // into the device's context directly, or a context lent with its own state, leaves there.
    std::function<void(QPainter&)> state;
    Background background;
    QSize size;
    // Whether the markers are copied from sprites (else drawn with drawEllipse).
    bool copied;
};

// Every way a marker can be drawn, through the device, against plain drawEllipse of the
// marker's square with the same painter state on a copy of the same image: bit for bit equal.
TEST(GMarkSpritesTest, MarkersDrawTheSamePixelsAsDrawEllipseInEveryPainterState) {
    const QSize small(64, 48);
    const QSize large(1700, 1100);
    const auto clipRects = [](QPainter& p) {
        p.setClipRegion(QRegion(0, 0, 30, 20) + QRegion(33, 14, 9, 40) + QRegion(45, 2, 3, 3));
    };
    const auto clipEllipsePath = [](QPainter& p) {
        QPainterPath path;
        path.addEllipse(QRectF(3.3, 2.7, 50.2, 41.9));
        p.setClipPath(path);
    };
    const MarkCase cases[] = {
        {"width index 0, hollow, white", DevicePen(kBlue, 1, 0, kNoFill), Unchanged, Background::White, small, true},
        {"width index 3 (1 pixel), filled, noise", DevicePen(kBlue, 1, 3, kOrange), Unchanged, Background::Noise,
         small, true},
        {"width index 4 (2 pixels), filled, stripes", DevicePen(kOrange, 1, 4, kBlue), Unchanged,
         Background::Stripes, small, true},
        {"width index 6 (3 pixels), hollow, noise", DevicePen(kBlack, 1, 6, kNoFill), Unchanged, Background::Noise,
         small, true},
        {"width index 9 (6 pixels), filled, premultiplied noise", DevicePen(kBlue, 1, 9, kOrange), Unchanged,
         Background::NoisePremultiplied, small, true},
        {"far from the origin of a large image", DevicePen(kOrange, 1, 6, kBlue), Unchanged, Background::Noise,
         large, true},
        {"dashed, width index 0", DevicePen(kBlue, 2, 0, kNoFill), Unchanged, Background::Noise, small, true},
        {"dotted, width index 6, filled", DevicePen(kBlue, 3, 6, kOrange), Unchanged, Background::Stripes, small,
         true},
        {"dash-dot, width index 4", DevicePen(kBlack, 4, 4, kNoFill), Unchanged, Background::Noise, small, true},
        {"one-pixel geometric pen", DevicePen(kBlue, 1, 0, kNoFill),
         [](QPainter& p) { p.setPen(QPen(QColor(10, 200, 30), 1)); }, Background::Noise, small, true},
        {"three-pixel square-capped mitred pen", DevicePen(kBlue, 1, 0, kOrange),
         [](QPainter& p) { p.setPen(QPen(QBrush(QColor(10, 200, 30)), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)); },
         Background::Noise, small, true},
        {"fractional pen width", DevicePen(kBlue, 1, 0, kNoFill),
         [](QPainter& p) { p.setPen(QPen(QColor(200, 10, 30), 1.5)); }, Background::Noise, small, true},
        {"cosmetic pen two pixels wide", DevicePen(kBlue, 1, 0, kNoFill),
         [](QPainter& p) {
             QPen pen(QColor(200, 10, 30), 2);
             pen.setCosmetic(true);
             p.setPen(pen);
         },
         Background::Noise, small, true},
        {"no pen, filled", DevicePen(kBlue, 1, 0, kOrange), [](QPainter& p) { p.setPen(Qt::NoPen); },
         Background::Noise, small, true},
        {"clip region cutting markers", DevicePen(kBlue, 1, 6, kOrange), clipRects, Background::Noise, small, true},
        {"dashed, clip region cutting markers", DevicePen(kBlue, 2, 0, kNoFill), clipRects, Background::Noise, small,
         true},
        {"dashed three pixels wide, clip path cutting markers", DevicePen(kBlue, 2, 6, kOrange), clipEllipsePath,
         Background::Noise, small, true},
        {"clip path cutting markers", DevicePen(kBlue, 1, 4, kOrange), clipEllipsePath, Background::Noise, small,
         true},
        {"antialiased clip path, marker not antialiased", DevicePen(kBlue, 1, 0, kOrange),
         [&](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing, true);
             clipEllipsePath(p);
             p.setRenderHint(QPainter::Antialiasing, false);
         },
         Background::Noise, small, true},
        {"whole-pixel world translation", DevicePen(kBlue, 1, 4, kOrange), [](QPainter& p) { p.translate(3, -2); },
         Background::Noise, small, false},
        {"half-pixel world translation", DevicePen(kBlue, 1, 0, kOrange), [](QPainter& p) { p.translate(0.5, 0.5); },
         Background::Noise, small, false},
        {"scaled window", DevicePen(kBlue, 1, 4, kOrange),
         [](QPainter& p) { p.setWindow(0, 0, 32, 24); }, Background::Noise, small, false},
        {"translucent pen", DevicePen(kBlue, 1, 6, kOrange),
         [](QPainter& p) { p.setPen(QPen(QBrush(QColor(0, 0, 255, 128)), 3)); }, Background::Noise, small, false},
        {"translucent brush", DevicePen(kBlue, 1, 0, kOrange),
         [](QPainter& p) { p.setBrush(QColor(255, 128, 0, 100)); }, Background::Noise, small, false},
        {"pattern brush", DevicePen(kBlue, 1, 0, kOrange),
         [](QPainter& p) { p.setBrush(QBrush(QColor(255, 128, 0), Qt::Dense4Pattern)); }, Background::Noise, small,
         false},
        {"antialiased", DevicePen(kBlue, 1, 4, kOrange),
         [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }, Background::Noise, small, false},
        {"half opacity", DevicePen(kBlue, 1, 4, kOrange), [](QPainter& p) { p.setOpacity(0.5); }, Background::Noise,
         small, false},
        {"source composition", DevicePen(kBlue, 1, 0, kNoFill),
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, Background::Noise, small,
         false},
        {"difference composition", DevicePen(kBlue, 1, 4, kOrange),
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Difference); }, Background::Noise, small,
         false},
        {"opaque background behind a dashed pen", DevicePen(kBlue, 2, 0, kNoFill),
         [](QPainter& p) {
             p.setBackgroundMode(Qt::OpaqueMode);
             p.setBackground(QColor(0, 255, 0));
         },
         Background::Noise, small, false},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage background = BackgroundImage(c.background, c.size);
        // One pixel per view unit: view (x, y) is pixel (x, height - y).
        GGDIDevice device;
        device.SetViewport(0, 0, c.size.width(), c.size.height());
        GBox2 box;
        box.xmin = 0.0f;
        box.xmax = static_cast<float>(c.size.width());
        box.ymin = 0.0f;
        box.ymax = static_cast<float>(c.size.height());
        device.FitBox(box);

        QImage drawn = background.copy();
        const uint64_t copiedBefore = device.MarkSprites().Copied();
        std::vector<QPoint> pixels;
        {
            QPainter painter(&drawn);
            // Lending the painter sets the device's pen into it; the state is set after.
            device.SwapPen(c.pen);
            device.SetDrawingContext(&painter);
            c.state(painter);
            for (const QPoint& centre : MarkerCentres(c.size)) {
                const GeoVec3 at(centre.x(), c.size.height() - centre.y(), 0.0);
                // Alternately a point mark and a snap marker: the two draw the same circle.
                if (pixels.size() % 2 == 0)
                    device.DrawScreenMarker(at);
                else
                    device.DrawPointMark(at);
                int px = 0;
                int py = 0;
                device.ModelToPixel(at.x, at.y, px, py);
                pixels.emplace_back(px, py);
            }
            device.SetDrawingContext(nullptr);
        }
        EXPECT_EQ(device.MarkSprites().Copied() > copiedBefore, c.copied);

        QImage expected = background.copy();
        {
            QPainter painter(&expected);
            painter.setPen(device.QtPenOf(c.pen));
            painter.setBrush(GGDIDevice::QtBrushOf(c.pen));
            painter.setBackgroundMode(Qt::TransparentMode);
            c.state(painter);
            for (const QPoint& centre : pixels)
                painter.drawEllipse(QRect(centre.x() - kMarkRadius, centre.y() - kMarkRadius, 2 * kMarkRadius,
                                          2 * kMarkRadius));
        }
        EXPECT_TRUE(drawn == expected) << FirstDifference(drawn, expected);
    }
}

// A sprite is kept per pen and brush: markers drawn with pairs of pen and brush taken in turn,
// more pairs than the cache holds, each come out as drawEllipse draws them with its own pen and
// brush, not with a sprite made for another pair.
TEST(GMarkSpritesTest, EachPenAndBrushDrawsWithItsOwnSprite) {
    const QSize size(120, 40);
    const QImage background = BackgroundImage(Background::Noise, size);
    QImage drawn = background.copy();
    QImage expected = background.copy();
    GMarkSprites sprites;
    QPainter painter(&drawn);
    QPainter reference(&expected);
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", pen " << i);
            // Four pens and five brushes: the twenty pairs all differ, each pen goes with every
            // brush and each brush with every pen.
            const int penIndex = i % 4;
            const int brushIndex = i % 5;
            const QPen pen(QColor(60 * penIndex, 255 - 60 * penIndex, 7 * round), penIndex);
            const QBrush brush =
                brushIndex == 0 ? QBrush(Qt::NoBrush) : QBrush(QColor(50 * brushIndex, 40, 200));
            const QRect rect(5 + 5 * i, 5 + 10 * round, 8 + i % 2, 8);
            for (QPainter* p : {&painter, &reference}) {
                p->setPen(pen);
                p->setBrush(brush);
            }
            EXPECT_TRUE(sprites.DrawEllipse(painter, rect));
            reference.drawEllipse(rect);
        }
    painter.end();
    reference.end();
    EXPECT_TRUE(drawn == expected) << FirstDifference(drawn, expected);
}

} // namespace
