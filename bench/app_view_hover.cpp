// The mouse moving over the drawing view (hover: the pick under the pointer and its snap marker)
// on drawings of 1,000, 10,000 and 100,000 lines and arcs in a 1600 x 1000 view, each move the
// whole path of a Qt mouse event through the view. Beside it, in the same run:
// - overlay_alone_ms: the same moves over an empty drawing, where a frame is the overlay alone;
// - full_redraw_ms: the same moves with the model image dropped before each, so that each draws
//   the whole model as every move did before the view kept it;
// - ratio_to_overlay: the hover's time per move over overlay_alone_ms;
// - model_draws: how often per move the model was drawn, in whole or in part (0 when the image
//   served every move);
// - drawn_share: the share of the view's pixels the model was drawn into per move (the part where
//   the hover changed; 1 for a move that drew it all);
// - unpicked_ms: the same moves with Alt held, which switches the pick off: the frames without
//   the pick, its hover and its snap marker, so that the pick's share of a move is read beside;
// - marks_per_move, marks_copied: the point and snap markers drawn per move, and the share of them
//   copied from a sprite rather than drawn with QPainter::drawEllipse.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "bench/AppViewModel.h"
#include "platform/ScriptedServices.h"

namespace {

// The pointer's path: a spiral over the middle of the view, a few pixels a step (beyond the
// view's two-pixel threshold), so that it crosses objects and empty space alike.
std::vector<QPoint> PointerPath() {
    std::vector<QPoint> path;
    constexpr int kSteps = 512;
    for (int i = 0; i < kSteps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / 64.0;
        const double r = 60.0 + 300.0 * i / kSteps;
        path.emplace_back(kViewBenchWidth / 2 + static_cast<int>(r * std::cos(t)),
                          kViewBenchHeight / 2 + static_cast<int>(r * std::sin(t)));
    }
    return path;
}

void MoveTo(CQuillmarView& view, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, modifiers);
    QApplication::sendEvent(&view, &event);
}

// A shown view of the document, its select tool running.
struct HoverView {
    explicit HoverView(int objects) {
        made = BuildViewBenchModel(document, objects);
        document.StartSelectTool(ToolMode::ThenSelect);
        view = std::make_unique<CQuillmarView>(document, ViewServices{});
        view->resize(kViewBenchWidth, kViewBenchHeight);
        view->show();
        QApplication::processEvents();
    }
    ScriptedMessageService messages;
    QuillmarDoc document{messages};
    std::unique_ptr<CQuillmarView> view;
    int made = 0;
};

// Milliseconds per move over the path, the model image dropped before each move when asked.
double MillisecondsPerMove(HoverView& hover, const std::vector<QPoint>& path, int moves, bool dropImage,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < moves; ++i) {
        if (dropImage)
            hover.view->Device().InvalidateModelImage();
        MoveTo(*hover.view, path[static_cast<size_t>(i) % path.size()], modifiers);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / moves;
}

void BM_ViewHoverMove(benchmark::State& state) {
    const std::vector<QPoint> path = PointerPath();
    HoverView empty(0);
    MillisecondsPerMove(empty, path, 64, false);
    const double overlayAlone = MillisecondsPerMove(empty, path, 2 * static_cast<int>(path.size()), false);

    HoverView hover(static_cast<int>(state.range(0)));
    const double fullRedraw = MillisecondsPerMove(hover, path, 8, true);
    MillisecondsPerMove(hover, path, 16, false, Qt::AltModifier);
    const double unpicked =
        MillisecondsPerMove(hover, path, 2 * static_cast<int>(path.size()), false, Qt::AltModifier);
    MillisecondsPerMove(hover, path, 16, false);

    GGDIDevice& device = hover.view->Device();
    const uint64_t framesBefore = device.FramesDrawn();
    const uint64_t modelBefore = device.ModelImagesDrawn();
    const uint64_t copiedBefore = device.MarkSprites().Copied();
    const uint64_t marksBefore = copiedBefore + device.MarkSprites().Drawn();
    size_t next = 0;
    double drawnPixels = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint64_t drawnBefore = device.ModelImagesDrawn();
        MoveTo(*hover.view, path[next]);
        next = (next + 1) % path.size();
        benchmark::DoNotOptimize(device.BackBuffer().constBits());
        if (device.ModelImagesDrawn() != drawnBefore)
            drawnPixels +=
                static_cast<double>(device.ModelPartDrawn().width()) * device.ModelPartDrawn().height();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (device.FramesDrawn() - framesBefore < static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("a move did not draw a frame");
    const double perMove = spent.count() / static_cast<double>(state.iterations());
    state.counters["objects"] = hover.made;
    state.counters["overlay_alone_ms"] = overlayAlone;
    state.counters["full_redraw_ms"] = fullRedraw;
    state.counters["unpicked_ms"] = unpicked;
    state.counters["ratio_to_overlay"] = perMove / overlayAlone;
    state.counters["model_draws"] = static_cast<double>(device.ModelImagesDrawn() - modelBefore) /
                                    static_cast<double>(state.iterations());
    const double marks =
        static_cast<double>(device.MarkSprites().Copied() + device.MarkSprites().Drawn() - marksBefore);
    state.counters["marks_per_move"] = marks / static_cast<double>(state.iterations());
    state.counters["marks_copied"] =
        marks > 0.0 ? static_cast<double>(device.MarkSprites().Copied() - copiedBefore) / marks : 0.0;
    state.counters["drawn_share"] = drawnPixels / (static_cast<double>(kViewBenchWidth) * kViewBenchHeight) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewHoverMove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
