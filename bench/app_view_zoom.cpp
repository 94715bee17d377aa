// One wheel-zoom step of the drawing view on a document of 100,000 lines and arcs in 50 groups,
// each group with a pen of its own, in a 1600 x 1000 view: the wheel event through the view's
// translation, the zoom about the pointer and the full redraw of the model into the back buffer.
// Compare with the full redraw and its floor in app_screen_device.cpp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <QApplication>
#include <QWheelEvent>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "platform/ScriptedServices.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kGroups = 50;
constexpr int kPerGroup = 2000; // half lines, half arcs

// Short lines and arcs of radius 3..8 spread over 1600 x 1000 model units, in the base plane.
int BuildModel(QuillmarDoc& document) {
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    int objects = 0;
    GPlane* plane = document.BasePlane();
    for (int g = 0; g < kGroups; ++g) {
        auto group = std::make_unique<GGroup>("G");
        group->SetColour(GColour(static_cast<uint8_t>(g * 5), 0, static_cast<uint8_t>(255 - g * 5), 255));
        group->SetLineWidth(3 + g % 3);
        for (int i = 0; i < kPerGroup / 2; ++i) {
            const double x = 10 + next(kWidth - 20);
            const double y = 10 + next(kHeight - 20);
            group->InsertOwnedAfter(std::make_unique<GLine>(
                GeoVec3{x, y, 0}, GeoVec3{x + next(40) - 20.0, y + next(40) - 20.0, 0}, "L"));
            const double a0 = next(360) * std::numbers::pi / 180.0;
            group->InsertOwnedAfter(std::make_unique<GArc>(
                GeoSegMakeArcXY(x, y, 3 + next(6), a0, a0 + std::numbers::pi / 2), "A"));
            objects += 2;
        }
        plane->InsertOwnedAfter(std::move(group));
    }
    return objects;
}

void Wheel(CQuillmarView& view, int delta) {
    const QPointF at(kWidth / 2.0, kHeight / 2.0);
    QWheelEvent event(at, QPointF(view.mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

void BM_ViewWheelZoomStep(benchmark::State& state) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    const int objects = BuildModel(document);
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
