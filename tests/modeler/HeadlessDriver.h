// Drives a model container's mouse and keyboard handling without a window: mouse events in view
// coordinates (a raster view with the identity frame, so view = model) with the modifier bits
// Shift 1, Ctrl 2, Alt 4, and keys through the view's key handler at the cursor.
#pragma once

#include <vector>

#include "model/GRasterDevice.h"
#include "modeler/GKernova.h"

// A raster view that draws nothing but keeps the screen polylines it was given (the rubber
// band is one).
class QuietRaster : public GRasterDevice {
public:
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void Redraw(bool) override {}
    void DrawScreenPolyline(int count, const GeoVec3* points) override {
        screenPolylines.emplace_back(points, points + count);
    }
    std::vector<std::vector<GeoVec3>> screenPolylines;
};

class HeadlessDriver {
public:
    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;

    explicit HeadlessDriver(GKernova& model, double pickSize = 10.0) : model_(model) {
        view_.SetViewport(0, 0, 400, 400);
        previous_ = model_.View().AttachDevice(&view_);
        view_.SetPickSize(pickSize);
    }
    ~HeadlessDriver() { model_.View().AttachDevice(previous_); }
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    void MoveTo(double x, double y) { model_.View().OnViewMouseMove(GeoVec3{x, y, 0.0}, 0, false); }
    void Click(double x, double y, int modifiers = 0) {
        MoveTo(x, y);
        model_.View().OnViewLeftDown(GeoVec3{x, y, 0.0}, modifiers);
        model_.View().OnViewLeftUp(GeoVec3{x, y, 0.0}, modifiers);
    }
    // The parts of a drag: the press (after a move there), moves with the left button held,
    // the release.
    void Press(double x, double y, int modifiers = 0) {
        MoveTo(x, y);
        model_.View().OnViewLeftDown(GeoVec3{x, y, 0.0}, modifiers);
    }
    void DragTo(double x, double y) { model_.View().OnViewMouseMove(GeoVec3{x, y, 0.0}, 1, true); }
    void Release(double x, double y, int modifiers = 0) {
        model_.View().OnViewLeftUp(GeoVec3{x, y, 0.0}, modifiers);
    }
    // Press at the first point, drag in a few steps to the second, release there.
    void Drag(double x0, double y0, double x1, double y1, int modifiers = 0) {
        Press(x0, y0, modifiers);
        for (int step = 1; step <= 4; ++step) {
            const double t = step / 4.0;
            DragTo(x0 + t * (x1 - x0), y0 + t * (y1 - y0));
        }
        Release(x1, y1, modifiers);
    }
    void RightClick(double x, double y, int modifiers = 0) {
        MoveTo(x, y);
        model_.View().OnViewRightDown(GeoVec3{x, y, 0.0}, modifiers);
    }
    void DoubleClick(double x, double y, int modifiers = 0) {
        MoveTo(x, y);
        model_.View().OnViewDoubleClick(GeoVec3{x, y, 0.0}, modifiers);
    }
    // A key pressed and released with the cursor at the point.
    void Key(int code, double x, double y, int modifiers = 0) {
        MoveTo(x, y);
        view_.OnKeyDown(code, 0, 0, modifiers);
        view_.OnKeyUp(code, modifiers);
    }
    QuietRaster& View() { return view_; }

private:
    GKernova& model_;
    QuietRaster view_;
    GDevice* previous_ = nullptr;
};
