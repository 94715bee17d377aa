// A screen device drawing into a white image with one pixel per model unit: model (x, y) is
// pixel (x, height - y). It belongs to no document and draws in the program's style, made the
// active one for the test.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/GGDIDevice.h"
#include "kernel/GBox2.h"
#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"

class ScreenDeviceTest : public testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;

    void SetUp() override {
        image_.fill(Qt::white);
        device_.SetViewport(0, 0, kWidth, kHeight);
        GBox2 box;
        box.xmin = 0.0f;
        box.xmax = kWidth;
        box.ymin = 0.0f;
        box.ymax = kHeight;
        device_.FitBox(box);
        painter_.begin(&image_);
        device_.SetDrawingContext(&painter_);
    }

    // A fresh white image to draw into.
    void Restart() {
        Drawn();
        image_.fill(Qt::white);
        painter_.begin(&image_);
        device_.SetDrawingContext(&painter_);
    }

    // Ends the drawing; the image then holds everything drawn.
    const QImage& Drawn() {
        device_.SetDrawingContext(nullptr);
        if (painter_.isActive())
            painter_.end();
        return image_;
    }

    static bool IsWhite(const QImage& image, int x, int y) {
        return image.pixel(x, y) == qRgb(255, 255, 255);
    }

    // The number of painted pixels in column x between rows y0 and y1.
    static int PaintedInColumn(const QImage& image, int x, int y0, int y1) {
        int painted = 0;
        for (int y = y0; y <= y1; ++y)
            painted += IsWhite(image, x, y) ? 0 : 1;
        return painted;
    }

    DrawStyleActivation style_{gProgramOptions.style};
    QImage image_{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter_;
    GGDIDevice device_;
};
