// The drawing the view benchmarks draw: short lines and arcs of radius 3..8 spread over 1600 x 1000
// model units in the base plane (or over a larger area at the density of 1,000 of them there), in
// 50 groups, each group with a pen of its own; and the floor of a frame of it: a bare QPainter
// filling an image of the view's size and drawing the same pixel segments.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRasterDevice.h"

inline constexpr int kViewBenchWidth = 1600;
inline constexpr int kViewBenchHeight = 1000;
inline constexpr int kViewBenchGroups = 50;

// The pen of a group of the drawing.
inline GColour ViewBenchColour(int group) {
    return GColour(static_cast<uint8_t>(group * 5), 0, static_cast<uint8_t>(255 - group * 5), 255);
}
inline int ViewBenchWidthIndex(int group) {
    return 3 + group % 3;
}

// How many times the view's width and height a drawing of `objects` objects spans at the density
// of 1,000 objects over 1600 x 1000 units.
inline double ViewBenchSameDensitySide(int objects) {
    return std::sqrt(std::max(objects, 1000) / 1000.0);
}

// Calls `add(group, segment)` for every line and arc of a drawing of about `objects` objects (half
// lines, half arcs, a multiple of 100) spread over `side` times 1600 x 1000 units, group by
// group.
template <typename Add> void ForEachViewBenchSegment(int objects, double side, Add add) {
    const int width = static_cast<int>(std::lround(kViewBenchWidth * side));
    const int height = static_cast<int>(std::lround(kViewBenchHeight * side));
    const int pairsPerGroup = objects / kViewBenchGroups / 2;
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int g = 0; g < kViewBenchGroups && pairsPerGroup > 0; ++g)
        for (int i = 0; i < pairsPerGroup; ++i) {
            const double x = 10 + next(width - 20);
            const double y = 10 + next(height - 20);
            const double dx = next(40) - 20.0;
            const double dy = next(40) - 20.0;
            add(g, GeoSegMakeLineXY(x, y, x + dx, y + dy));
            const double a0 = next(360) * std::numbers::pi / 180.0;
            add(g, GeoSegMakeArcXY(x, y, 3 + next(6), a0, a0 + std::numbers::pi / 2));
        }
}

// About `objects` objects over `side` times 1600 x 1000 units; returns how many were made. The
// groups draw in the line type given (0 solid; 2 dashed, whose hover is drawn in the model).
inline int BuildViewBenchModel(QuillmarDoc& document, int objects, int lineType = 0, double side = 1.0) {
    std::vector<std::unique_ptr<GGroup>> groups;
    int made = 0;
    ForEachViewBenchSegment(objects, side, [&](int g, const GeoSeg& segment) {
        if (static_cast<size_t>(g) == groups.size()) {
            groups.push_back(std::make_unique<GGroup>("G"));
            groups.back()->SetColour(ViewBenchColour(g));
            groups.back()->SetLineWidth(ViewBenchWidthIndex(g));
        }
        if (segment.IsLine())
            groups.back()->InsertOwnedAfter(
                std::make_unique<GLine>(segment.StartPoint(), segment.EndPoint(), "L"));
        else
            groups.back()->InsertOwnedAfter(std::make_unique<GArc>(segment, "A"));
        ++made;
    });
    GPlane* plane = document.BasePlane();
    for (std::unique_ptr<GGroup>& group : groups) {
        if (lineType != 0)
            group->SetLineTypeAll(lineType);
        plane->InsertOwnedAfter(std::move(group));
    }
    return made;
}

// A raster device that records the pixel segments drawn, one list per pen.
class SegmentRecorder : public GRasterDevice {
public:
    std::vector<std::vector<QLine>> lines;
    void MoveTo(const GeoVec3& p) override { current_ = Pixel(p); }
    void LineTo(const GeoVec3& p) override {
        const QPoint next = Pixel(p);
        lines.back().emplace_back(current_, next);
        current_ = next;
    }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}

private:
    QPoint Pixel(const GeoVec3& p) const {
        int x = 0;
        int y = 0;
        ModelToPixel(p.x, p.y, x, y);
        return {x, y};
    }
    QPoint current_;
};

// The image filled with the background and the lines drawn over it, each list with its pen.
inline void DrawBareFrame(QImage& image, const std::vector<QPen>& pens,
                          const std::vector<std::vector<QLine>>& lines) {
    const GColour background = DocumentOrProgramDrawStyle().background;
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(background.r, background.g, background.b));
    for (size_t g = 0; g < pens.size(); ++g) {
        painter.setPen(pens[g]);
        for (const QLine& line : lines[g])
            painter.drawLine(line);
    }
}

// The floor of a frame of the drawing of `objects` objects as the view frames it: the segments
// flattened and mapped to pixels once beforehand, drawn with a bare painter into an image of the
// view's size and format; milliseconds per frame.
inline double BareViewFrameMilliseconds(QuillmarDoc& document, int objects, int frames) {
    SegmentRecorder recorder;
    recorder.SetViewport(0, 0, kViewBenchWidth, kViewBenchHeight);
    recorder.FitBox(InitialViewBox(document.ModelBox()));
    std::vector<QPen> pens;
    GGDIDevice penSource;
    int group = -1;
    ForEachViewBenchSegment(objects, 1.0, [&](int g, const GeoSeg& segment) {
        if (g != group) {
            group = g;
            GPen pen;
            pen.Set(ViewBenchColour(g), 1, ViewBenchWidthIndex(g), GColour());
            pens.push_back(penSource.QtPenOf(pen));
            recorder.lines.emplace_back();
        }
        recorder.DrawSegment(segment);
    });
    QImage image(kViewBenchWidth, kViewBenchHeight, QImage::Format_RGB32);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame)
        DrawBareFrame(image, pens, recorder.lines);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}
