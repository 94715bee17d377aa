// Where a printed page or a preview sheet has ink: the box of the pixels unlike the background.
#pragma once

#include <cstdlib>

#include <QColor>
#include <QImage>
#include <QRect>

// The box of the pixels inside `area` that are not the background (smoothed edges included),
// empty when there are none.
inline QRect InkedPixels(const QImage& image, const QRect& area, QColor background) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (std::abs(colour.red() - background.red()) + std::abs(colour.green() - background.green()) +
                    std::abs(colour.blue() - background.blue()) >
                12)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}
