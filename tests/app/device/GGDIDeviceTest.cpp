// The screen device: pen widths and line types, fills with holes, the red pixel, labels.
#include "app/GGDIDevice.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QPainterPath>
#include <QWidget>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"
#include "tests/app/device/ScreenDeviceFixture.h"

namespace {

constexpr GColour kBlue{0, 0, 255, 1};
constexpr GColour kNoFill{};

GPen PenOf(int lineType, int widthIndex, const GColour& fill = kNoFill) {
    GPen pen;
    pen.Set(kBlue, lineType, widthIndex, fill);
    return pen;
}

// A horizontal line at model y = 60 (pixel row 60) from x = 20 to x = 180.
void DrawHorizontalLine(GDevice& device) {
    device.DrawLine(GeoVec3(20, 60, 0), GeoVec3(180, 60, 0));
}

// Gaps along the row strictly inside the line's ends.
int GapsInRow(const QImage& image, int y, int x0, int x1) {
    int gaps = 0;
    for (int x = x0; x <= x1; ++x)
        gaps += (image.pixel(x, y) == qRgb(255, 255, 255)) ? 1 : 0;
    return gaps;
}

struct WidthCase {
    int widthIndex;
    int lineType;
    int expectedThickness;
    bool dashed;
};

} // namespace

// The thickness of a solid or dashed line follows the width table; the index is read from the
// style word's four bits, so 10..15 (which a file may carry) must land on the table's last entry.
TEST_F(ScreenDeviceTest, LineThicknessFollowsTheWidthTable) {
    const WidthCase cases[] = {
        {3, 1, 1, false}, {4, 1, 2, false},  {4, 2, 2, true},   {8, 1, 5, false},
        {9, 1, 6, false}, {12, 1, 6, false}, {15, 1, 6, false}, {3, 2, 1, true},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "width index " << c.widthIndex << ", line type " << c.lineType);
        Restart();
        device_.SwapPen(PenOf(c.lineType, c.widthIndex));
        DrawHorizontalLine(device_);
        const QImage& image = Drawn();
        // A column where a dash certainly lies: the start of the line.
        EXPECT_EQ(PaintedInColumn(image, 22, 40, 80), c.expectedThickness);
        const int gaps = GapsInRow(image, 60, 22, 178);
        if (c.dashed)
            EXPECT_GT(gaps, 10);
        else
            EXPECT_EQ(gaps, 0);
    }
}

TEST_F(ScreenDeviceTest, WideLinesHaveRoundEnds) {
    device_.SwapPen(PenOf(1, 9)); // 6 pixels
    DrawHorizontalLine(device_);
    const QImage& image = Drawn();
    // The round end reaches beyond the end point on the line's axis but not at the corners that
    // a square end would fill.
    EXPECT_FALSE(IsWhite(image, 182, 60));
    EXPECT_TRUE(IsWhite(image, 182, 57));
    EXPECT_TRUE(IsWhite(image, 182, 63));
    EXPECT_EQ(device_.QtPenOf(PenOf(2, 4)).capStyle(), Qt::RoundCap);
    EXPECT_EQ(device_.QtPenOf(PenOf(2, 4)).style(), Qt::DashLine);
}

TEST_F(ScreenDeviceTest, PenOfTheSameDrawingKeepsItsQtPenAndAChangedOneReplacesIt) {
    device_.SwapPen(PenOf(1, 3));
    DrawHorizontalLine(device_);
    GPen wider = PenOf(1, 9);
    const GPen previous = device_.SwapPen(wider);
    EXPECT_EQ(previous.LineWidth(), 3);
    DrawHorizontalLine(device_);
    EXPECT_EQ(painter_.pen().width(), 6);
    // Bits above the style's seven do not make another pen.
    wider.style |= 0x80;
    device_.SwapPen(wider);
    DrawHorizontalLine(device_);
    EXPECT_EQ(painter_.pen().width(), 6);
    Drawn();
}

// The painter takes a pen only when something is drawn with it, and then only the part that
// changed (the Qt pen of the stroke, the brush of the fill). Runs of pen changes, some drawn
// with and some passed over, draw what a device that starts from each pen draws, pixel for pixel:
// a filled triangle with its outline, a point mark and a line.
TEST_F(ScreenDeviceTest, PensSetWithoutDrawingLeaveNoTraceOnWhatIsDrawnNext) {
    const GColour red{220, 0, 0, 1};
    const GColour green{0, 160, 0, 1};
    const GColour grey{90, 90, 90, 1};
    struct Step {
        GPen pen;
        bool drawn;
    };
    GPen filledRed;
    filledRed.Set(red, 1, 5, green);
    GPen filledGrey = filledRed;
    filledGrey.fill = grey;
    GPen dashedWide;
    dashedWide.Set(grey, 2, 8, green);
    GPen thin;
    thin.Set(kBlue, 1, 3, kNoFill);
    const Step steps[] = {
        {filledRed, true},   {filledGrey, true}, {dashedWide, false}, {thin, true},
        {filledGrey, false}, {filledRed, false}, {filledGrey, true},  {dashedWide, true},
        {filledRed, false},  {dashedWide, true}, {filledGrey, false}, {dashedWide, false},
        {thin, false},       {filledRed, true},  {thin, true},
    };
    const auto draw = [](GDevice& device) {
        const GeoVec3 triangle[] = {GeoVec3(30, 20, 0), GeoVec3(170, 40, 0), GeoVec3(90, 100, 0)};
        device.FillPolygon(3, triangle);
        device.DrawPointMark(GeoVec3(100, 55, 0));
        device.DrawLine(GeoVec3(10, 110, 0), GeoVec3(190, 15, 0));
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        device_.SwapPen(steps[i].pen);
        if (!steps[i].drawn)
            continue;
        // The same painter all along, the image wiped between (which sets no pen or brush).
        painter_.fillRect(image_.rect(), Qt::white);
        draw(device_);
        const QImage drawn = image_.copy();
        // The same drawing by a device whose drawing context was lent with the pen set.
        QImage fresh(kWidth, kHeight, QImage::Format_RGB32);
        fresh.fill(Qt::white);
        GGDIDevice reference;
        reference.SetViewport(0, 0, kWidth, kHeight);
        reference.FitBox(device_.FitBoxValue());
        reference.SwapPen(steps[i].pen);
        QPainter painter(&fresh);
        reference.SetDrawingContext(&painter);
        draw(reference);
        reference.SetDrawingContext(nullptr);
        painter.end();
        EXPECT_EQ(drawn, fresh);
    }
    Drawn();
}

// While a part of the view is drawn, a line whose points' box grown by StrokeReachPixels misses
// the part is left out, and a line of a wide pen from a pixel to itself always: Qt's stroke of a
// line of any width and line type, also of no length, long or short, at any slope, clipped or
// not, paints no pixel beyond that reach, and that of a wide pen of no length none at all.
TEST_F(ScreenDeviceTest, ALineStrokesNoPixelBeyondItsReachAndAWideOneOfNoLengthNone) {
    Drawn();
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> place(12, 52);
    std::uniform_int_distribution<int> nearby(-4, 4);
    QImage image(64, 64, QImage::Format_RGB32);
    for (int widthIndex = 0; widthIndex <= 9; ++widthIndex)
        for (const int lineType : {1, 2, 3, 4}) {
            const QPen qtPen = device_.QtPenOf(PenOf(lineType, widthIndex));
            const int reach = GGDIDevice::StrokeReachPixels(device_.PixelWidthOf(widthIndex));
            int farthest = -1;
            for (int trial = 0; trial < 400; ++trial) {
                const QPoint p(place(random), place(random));
                const QPoint q = trial % 2 == 0 ? p + QPoint(nearby(random), nearby(random))
                                                : QPoint(place(random), place(random));
                image.fill(Qt::white);
                QPainter painter(&image);
                if (trial % 3 == 0)
                    painter.setClipRect(QRect(place(random) - 12, place(random) - 12, 24, 24));
                painter.setPen(qtPen);
                painter.drawLine(p, q);
                painter.end();
                const QRect box(QPoint(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                                QPoint(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (!IsWhite(image, x, y))
                            farthest = std::max(
                                {farthest, box.left() - x, x - box.right(), box.top() - y, y - box.bottom()});
            }
            EXPECT_LE(farthest, reach) << "width index " << widthIndex << ", line type " << lineType;
            // A wide pen strokes nothing from a pixel to itself, which the device leaves out; a
            // cosmetic one takes that pixel.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(qtPen);
            painter.drawLine(QPoint(30, 30), QPoint(30, 30));
            painter.end();
            int painted = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    painted += IsWhite(image, x, y) ? 0 : 1;
            EXPECT_EQ(painted, device_.PixelWidthOf(widthIndex) >= 2 ? 0 : 1)
                << "width index " << widthIndex << ", line type " << lineType;
            // The reach is no wider than the stroke needs (a line's cull stays tight).
            EXPECT_EQ(farthest, reach) << "width index " << widthIndex << ", line type " << lineType;
        }
}

TEST_F(ScreenDeviceTest, DrawPixelIsPureRedWhateverThePen) {
    device_.SwapPen(PenOf(2, 9, GColour(0, 255, 0, 1)));
    device_.DrawPixel(GeoVec3(100, 60, 0));
    const QImage& image = Drawn();
    EXPECT_EQ(image.pixel(100, 60), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(image, 101, 60));
    EXPECT_TRUE(IsWhite(image, 100, 61));
    EXPECT_TRUE(IsWhite(image, 99, 59));
}

// A ring: the outer circle and a concentric hole, both counter-clockwise. The even-odd rule
// leaves the hole open whatever the loops' orientations.
TEST_F(ScreenDeviceTest, RegionWithAHoleLeavesTheHoleUnfilled) {
    device_.SwapPen(PenOf(1, 3, GColour(255, 0, 0, 1)));
    const GeoSeg loops[] = {GeoSegMakeCircleXY(100, 60, 50), GeoSegMakeCircleXY(100, 60, 20)};
    device_.FillRegion(GeoBer(loops, gUnitZ, false));
    const QImage& image = Drawn();
    EXPECT_TRUE(IsWhite(image, 100, 60));             // inside the hole
    EXPECT_EQ(image.pixel(100, 25), qRgb(255, 0, 0)); // in the ring
    EXPECT_EQ(image.pixel(135, 60), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(image, 10, 60)); // outside
}

// A hundred small circles flattened within 1e-5 take some 1,500 points each, far more than
// 65,536 together; a fill that stops at that many points leaves the circles drawn last (top
// right here) empty.
TEST_F(ScreenDeviceTest, RegionFillDrawsEveryLoopHoweverManyPoints) {
    const double savedTolerance = gTolerance;
    std::vector<GeoSeg> loops;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            loops.push_back(GeoSegMakeCircleXY(10 + 20 * column, 6 + 12 * row, 2.5));
    device_.SwapPen(PenOf(1, 0, GColour(255, 0, 0, 1)));
    device_.SetChordTolerance(1e-5);
    gTolerance = 1e-5;
    device_.FillRegion(GeoBer(loops, gUnitZ, false));
    gTolerance = savedTolerance;
    const QImage& image = Drawn();
    for (int row : {0, 9})
        for (int column : {0, 9}) {
            SCOPED_TRACE(testing::Message() << "circle " << row << ", " << column);
            EXPECT_EQ(image.pixel(10 + 20 * column, kHeight - (6 + 12 * row)), qRgb(255, 0, 0));
        }
}

// Loops flattened far finer than the raster (letters a few pixels high) map many points to one
// pixel. However the fill gathers them, it must set the very pixels that a path through every
// mapped point gives, for loops of one or two pixels too, with and without a fill and for the
// pens that draw the outline one pixel wide or wider, solid or dashed.
TEST_F(ScreenDeviceTest, FinelyFlattenedSmallLoopsFillAsAPathThroughEveryPoint) {
    const double savedTolerance = gTolerance;
    for (const unsigned firstSeed : {99u, 7u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << firstSeed);
        std::vector<GeoSeg> loops;
        unsigned seed = firstSeed;
        const auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
        };
        for (int i = 0; i < 160; ++i) {
            const double x = 4 + next(1920) / 10.0;
            const double y = 4 + next(1120) / 10.0;
            const double r = 0.2 + next(40) / 10.0;
            loops.push_back(GeoSegMakeCircleXY(x, y, r));
            // Now and then a hole, or a loop crossing the one before.
            if (i % 5 == 0 && r > 1.0)
                loops.push_back(GeoSegMakeCircleXY(x, y, r / 2));
            if (i % 7 == 0)
                loops.push_back(GeoSegMakeCircleXY(x + r / 2, y, r));
        }
        const GeoBer region(loops, gUnitZ, false);
        struct PenCase {
            int lineType;
            int widthIndex;
            bool filled;
        };
        for (const PenCase& c :
             {PenCase{1, 0, true}, PenCase{1, 3, true}, PenCase{1, 3, false}, PenCase{2, 3, true},
              PenCase{3, 0, false}, PenCase{1, 5, true}, PenCase{2, 6, true}}) {
            SCOPED_TRACE(testing::Message() << "line type " << c.lineType << ", width index " << c.widthIndex
                                            << (c.filled ? ", filled" : ""));
            Restart();
            const GPen pen = PenOf(c.lineType, c.widthIndex, c.filled ? GColour(255, 0, 0, 1) : kNoFill);
            device_.SwapPen(pen);
            device_.SetChordTolerance(0.005);
            gTolerance = 1e-4;
            device_.FillRegion(region);
            const QImage drawn = Drawn();

            // Every flattened point mapped and joined, as the plain path of the region.
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            std::vector<GeoVec3> points;
            for (const GeoSeg& loop : loops) {
                const size_t count = GeoSegFlattenInto(loop, 2, 0.005, points).count;
                QPolygon polygon;
                for (size_t k = 0; k < count; ++k) {
                    int px = 0;
                    int py = 0;
                    device_.ModelToPixel(points[k].x, points[k].y, px, py);
                    polygon.append(QPoint(px, py));
                }
                path.addPolygon(polygon);
                path.closeSubpath();
            }
            gTolerance = savedTolerance;
            QImage expected(kWidth, kHeight, QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                QPainter painter(&expected);
                painter.setPen(device_.QtPenOf(pen));
                painter.setBrush(GGDIDevice::QtBrushOf(pen));
                painter.drawPath(path);
            }
            int differing = 0;
            int painted = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
                    painted += IsWhite(drawn, x, y) ? 0 : 1;
                }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(painted, 1000) << "the loops were drawn";
        }
    }
}

TEST_F(ScreenDeviceTest, PolygonWithoutFillFlagDrawsTheOutlineOnly) {
    const GeoVec3 square[] = {GeoVec3(50, 20, 0), GeoVec3(150, 20, 0), GeoVec3(150, 100, 0),
                              GeoVec3(50, 100, 0)};
    device_.SwapPen(PenOf(1, 3, GColour(255, 0, 0, 0)));
    device_.FillPolygon(4, square);
    const QImage& image = Drawn();
    EXPECT_TRUE(IsWhite(image, 100, 60));
    EXPECT_EQ(image.pixel(100, kHeight - 20), qRgb(0, 0, 255));
}

TEST_F(ScreenDeviceTest, PrimitivesWithoutDrawingContextDoNothing) {
    device_.SetDrawingContext(nullptr);
    device_.SwapPen(PenOf(1, 9));
    DrawHorizontalLine(device_);
    device_.DrawPixel(GeoVec3(100, 60, 0));
    EXPECT_EQ(device_.DrawLabel(10, 10, "t", {"a"}, false), -1);
    const QImage& image = Drawn();
    EXPECT_EQ(PaintedInColumn(image, 100, 0, kHeight - 1), 0);
}

namespace {

struct LabelCase {
    const char* what;
    int cursorDy; // cursor below the label point, pixels
    int expected;
};

} // namespace

// The label opens 10 pixels right of and 20 below the point; a text line is about 15 pixels
// high, so 28 pixels below the point lies in the first line and 43 in the second.
TEST_F(ScreenDeviceTest, LabelReturnsTheLineUnderTheMouseAndInvertsIt) {
    const int px = 20;
    const int py = 10;
    const LabelCase cases[] = {{"first line", 28, 0}, {"second line", 44, 1}, {"above the box", 5, -1}};
    const GColour frame = CurrentDrawStyle().Pen(DrawStyleKind::Segment).colour;
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        device_.SetCursorSource([&] { return std::optional<QPoint>(QPoint(px + 12, py + c.cursorDy)); });
        const int hovered = device_.DrawLabel(px, kHeight - py, std::string(), {"alpha", "beta"}, false);
        EXPECT_EQ(hovered, c.expected);
        const QImage& image = Drawn();
        // The left edge of the line band under the mouse is filled in the frame colour.
        EXPECT_EQ(image.pixel(px + 12, py + c.cursorDy) == qRgb(frame.r, frame.g, frame.b), c.expected >= 0);
    }
}

TEST_F(ScreenDeviceTest, LabelAtTheRightEdgeOpensToTheLeft) {
    device_.SetCursorSource([] { return std::nullopt; });
    const int px = kWidth - 20;
    const int py = 20;
    EXPECT_EQ(device_.DrawLabel(px, kHeight - py, "title", {"a long line of text"}, false), -1);
    const QImage& image = Drawn();
    // Nothing right of the point; the box frame lies left of it, starting 10 pixels higher.
    for (int x = px + 1; x < kWidth; ++x)
        EXPECT_TRUE(IsWhite(image, x, py + 15)) << x;
    EXPECT_FALSE(IsWhite(image, px - 10, py + 10));
}

namespace {

// Draws one diagonal line as the model.
class LineHost : public GDeviceHost {
public:
    GDevice* CurrentDevice() const override { return device_; }
    void SetCurrentDevice(GDevice* device) override { device_ = device; }
    bool IsToolRunning() const override { return false; }
    void ComputeModelBox() override {}
    void DrawViewModel(GDevice& device, bool) override {
        GPen pen;
        pen.Set(kBlue, 1, 3, kNoFill);
        device.SwapPen(pen);
        device.DrawLine(GeoVec3(10, 10, 0), GeoVec3(50, 50, 0));
    }
    // As a document's view: its frame is drawn in a style, here the program's.
    void DrawInDocument(const std::function<void()>& draw) override {
        const DrawStyleActivation style(gProgramOptions.style);
        draw();
    }

private:
    GDevice* device_ = nullptr;
};

} // namespace

// A window device draws the frame into its back buffer: the background inside a one-pixel black
// frame, then the model.
TEST(ScreenDeviceRedrawTest, RedrawFillsTheBackgroundInsideABlackFrameAndDrawsTheModel) {
    QWidget window;
    window.resize(120, 80);
    GGDIDevice device(&window);
    EXPECT_EQ(device.Viewport().width, 120);
    GBox2 box;
    box.xmin = 0.0f;
    box.xmax = 120.0f;
    box.ymin = 0.0f;
    box.ymax = 80.0f;
    device.FitBox(box);
    LineHost host;
    device.AttachModeler(&host);
    device.Redraw(true);
    device.AttachModeler(nullptr);
    const QImage& frame = device.BackBuffer();
    ASSERT_EQ(frame.size(), QSize(120, 80));
    const GColour bg = gProgramOptions.style.background;
    EXPECT_EQ(frame.pixel(60, 10), qRgb(bg.r, bg.g, bg.b));
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 79), QPoint(119, 79), QPoint(60, 79)})
        EXPECT_EQ(frame.pixel(corner), qRgb(0, 0, 0)) << corner.x() << ", " << corner.y();
    EXPECT_EQ(frame.pixel(30, 50), qRgb(0, 0, 255)); // model (30, 30) on the line
    EXPECT_EQ(device.DrawingContext(), nullptr);
}

TEST(ScreenDeviceRedrawTest, DeviceWithoutWindowHasNothingToRedraw) {
    GGDIDevice device;
    LineHost host;
    device.AttachModeler(&host);
    device.Redraw(false);
    device.AttachModeler(nullptr);
    EXPECT_TRUE(device.BackBuffer().isNull());
}
