// One wheel-zoom step of the drawing view on a document of 100,000 lines and arcs in 50 groups,
// each group with a pen of its own, in a 1600 x 1000 view: the wheel event through the view's
// translation, the zoom about the pointer and the full redraw of the model into the back buffer.
// Compare with the full redraw and its floor in app_screen_device.cpp.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWheelEvent>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "bench/AppViewModel.h"
#include "platform/ScriptedServices.h"

namespace {

constexpr int kWidth = kViewBenchWidth;
constexpr int kHeight = kViewBenchHeight;
constexpr int kObjects = 100000;

void Wheel(CQuillmarView& view, int delta) {
    const QPointF at(kWidth / 2.0, kHeight / 2.0);
    QWheelEvent event(at, QPointF(view.mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

void BM_ViewWheelZoomStep(benchmark::State& state) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    const int objects = BuildViewBenchModel(document, kObjects);
    CQuillmarView view(document, ViewServices{});
    view.resize(kWidth, kHeight);
    view.show();
    QApplication::processEvents();
    const uint64_t framesBefore = view.Device().FramesDrawn();
    // Out and in by turns, so the view stays on the model.
    int delta = 120;
    for (auto _ : state) {
        Wheel(view, delta);
        delta = -delta;
        benchmark::DoNotOptimize(view.Device().BackBuffer().constBits());
    }
    if (view.Device().FramesDrawn() - framesBefore < static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("a wheel step did not draw the view");
    state.counters["objects"] = objects;
}
BENCHMARK(BM_ViewWheelZoomStep)->Unit(benchmark::kMillisecond);

} // namespace
