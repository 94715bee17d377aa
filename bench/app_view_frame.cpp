// What a user feels of the drawing view on drawings of 1,000, 10,000 and 100,000 lines and arcs in
// a 1600 x 1000 view, each figure printed beside its floors of the same run:
// - BM_ViewPanStep: one step of a middle-button pan (the whole path of a Qt mouse event); beside
//   it overlay_alone_ms (the same steps over an empty drawing) and bare_frame_ms (a bare QPainter
//   drawing every segment of the drawing into an image of the view's size); drawn_share: the
//   share of the view's pixels the model was drawn into per step; least_ms and least_1k_ms, the
//   least of the repetitions here and over a drawing of 1,000 objects panned by turns with it,
//   and ratio_to_1k, their ratio. Every drawing spans the view, so a larger one is denser on the
//   screen; same_density_least_ms is the least over a drawing of as many objects spread at the
//   density of the 1,000 (a larger area, the view at the same scale on its middle), with
//   same_density_ratio_to_1k and same_density_drawn_share;
// - BM_ViewWheelNotch: a wheel notch until its frame is shown (the kept image scaled), with
//   settled_ms, the exact frame that follows when the wheel rests, and settled_to_bare, its ratio
//   to bare_frame_ms;
// - BM_ViewHoverInModel: the pointer moving from object to object in a drawing of dashed lines,
//   whose hover is drawn in the model, so that every change of the hovered object draws the model
//   again where the objects were and are; with overlay_alone_ms, drawn_share (the pixels drawn
//   per move over the view's) and least_ms, least_1k_ms, ratio_to_1k, same_density_least_ms and
//   same_density_ratio_to_1k as for the pan;
// - BM_ViewTypeIntoText: a keystroke into a TrueType text of 2,000 characters shown in the view,
//   with drawn_share (the pixels of the model drawn again per keystroke over the view's),
//   first_keystroke_ms (the first, which keeps the drawing below and above the text) and
//   text_alone_share (the keystrokes that drew the text alone between the two).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CQuillmarView.h"
#include "bench/AppViewModel.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "drafting/text/GTTText.h"
#include "platform/ScriptedServices.h"

namespace {

// A shown view of a drawing of `objects` objects spread over `side` times 1600 x 1000 units,
// its select tool running.
struct BenchView {
    explicit BenchView(int objects, int lineType = 0, double side = 1.0) {
        made = BuildViewBenchModel(document, objects, lineType, side);
        document.StartSelectTool(ToolMode::ThenSelect);
        view = std::make_unique<CQuillmarView>(document, ViewServices{});
        view->resize(kViewBenchWidth, kViewBenchHeight);
        view->show();
        QApplication::processEvents();
        if (side != 1.0) {
            // The view at the scale the drawing of 1,000 objects is shown at, on the middle of this
            // drawing.
            BenchView thousand(1000, lineType);
            Device().FitBox(thousand.Device().FitBoxValue());
            const double scale = Device().GetScale();
            const double dx = (std::lround(kViewBenchWidth * side) - kViewBenchWidth) / 2.0;
            const double dy = (std::lround(kViewBenchHeight * side) - kViewBenchHeight) / 2.0;
            Device().Pan(-static_cast<int>(std::lround(dx * scale)),
                         static_cast<int>(std::lround(dy * scale)));
            sameScale = Device().GetScale() == thousand.Device().GetScale();
            document.View().Redraw();
        }
    }
    void Move(const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void Button(QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::MiddleButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void Wheel(const QPoint& at, int delta) {
        QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    }
    GGDIDevice& Device() { return view->Device(); }

    ScriptedMessageService messages;
    QuillmarDoc document{messages};
    std::unique_ptr<CQuillmarView> view;
    int made = 0;
    bool sameScale = true;
};

const QPoint kMiddle(kViewBenchWidth / 2, kViewBenchHeight / 2);

// The pointer of a pan `step` steps after the press: 6 and 3 pixels a step, back and forth
// over 40 steps, so that the view stays on the drawing.
QPoint PanPointer(int step) {
    const int phase = step % 80;
    const int along = phase < 40 ? phase : 80 - phase;
    return kMiddle + QPoint(1, 1) + along * QPoint(6, 3);
}

// Milliseconds per pan step over `steps` steps from a middle press, and the share of the view
// the model was drawn into per step.
double PanMilliseconds(BenchView& bench, int steps, double* drawnShare = nullptr) {
    bench.Move(kMiddle, Qt::NoButton);
    bench.Button(QEvent::MouseButtonPress, kMiddle, Qt::MiddleButton);
    bench.Move(PanPointer(0), Qt::MiddleButton);
    GGDIDevice& device = bench.Device();
    double drawnPixels = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 1; step <= steps; ++step) {
        const uint64_t drawnBefore = device.ModelImagesDrawn();
        bench.Move(PanPointer(step), Qt::MiddleButton);
        if (device.ModelImagesDrawn() != drawnBefore)
            drawnPixels += static_cast<double>(device.ModelPixelsDrawn());
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    bench.Button(QEvent::MouseButtonRelease, PanPointer(steps), Qt::NoButton);
    if (drawnShare)
        *drawnShare = drawnPixels / (static_cast<double>(kViewBenchWidth) * kViewBenchHeight) / steps;
    return spent.count() / steps;
}

void BM_ViewPanStep(benchmark::State& state) {
    BenchView empty(0);
    PanMilliseconds(empty, 16);
    const double overlayAlone = PanMilliseconds(empty, 160);
    const int objects = static_cast<int>(state.range(0));
    BenchView bench(objects);
    BenchView thousand(1000);
    BenchView sameDensity(objects, 0, ViewBenchSameDensitySide(objects));
    const double bare = BareViewFrameMilliseconds(bench.document, bench.made, 3);
    PanMilliseconds(bench, 8);
    PanMilliseconds(thousand, 8);
    PanMilliseconds(sameDensity, 8);
    if (!sameDensity.sameScale)
        state.SkipWithError("the drawing at the same density is not shown at the same scale");
    // The steps at 1,000 objects are taken by turns with the others, and each figure is the
    // least of its repetitions: a load that comes and goes slows some repetitions of either, but
    // cannot make the ratio of the two.
    double drawnShare = 0.0;
    double sameDensityShare = 0.0;
    double leastPerStep = 1e300;
    double leastAtThousand = 1e300;
    double leastAtSameDensity = 1e300;
    for (auto _ : state) {
        const double perStep = PanMilliseconds(bench, 80, &drawnShare);
        state.SetIterationTime(perStep / 1000.0);
        leastPerStep = std::min(leastPerStep, perStep);
        leastAtThousand = std::min(leastAtThousand, PanMilliseconds(thousand, 80));
        leastAtSameDensity =
            std::min(leastAtSameDensity, PanMilliseconds(sameDensity, 80, &sameDensityShare));
    }
    state.counters["objects"] = bench.made;
    state.counters["overlay_alone_ms"] = overlayAlone;
    state.counters["bare_frame_ms"] = bare;
    state.counters["least_ms"] = leastPerStep;
    state.counters["least_1k_ms"] = leastAtThousand;
    state.counters["ratio_to_1k"] = leastPerStep / leastAtThousand;
    state.counters["ratio_to_overlay"] = leastPerStep / overlayAlone;
    state.counters["drawn_share"] = drawnShare;
    state.counters["same_density_least_ms"] = leastAtSameDensity;
    state.counters["same_density_ratio_to_1k"] = leastAtSameDensity / leastAtThousand;
    state.counters["same_density_drawn_share"] = sameDensityShare;
}
BENCHMARK(BM_ViewPanStep)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

void BM_ViewWheelNotch(benchmark::State& state) {
    BenchView empty(0);
    BenchView bench(static_cast<int>(state.range(0)));
    const double bare = BareViewFrameMilliseconds(bench.document, bench.made, 3);
    // The overlay alone: a move over the empty drawing.
    const auto overlayStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 64; ++i)
        empty.Move(kMiddle + QPoint(i % 2 == 0 ? 3 : 0, 0), Qt::NoButton);
    const std::chrono::duration<double, std::milli> overlaySpent =
        std::chrono::steady_clock::now() - overlayStart;
    GGDIDevice& device = bench.Device();
    bench.view->SettleZoom();
    double settledSum = 0.0;
    int notches = 0;
    int delta = 120;
    bool pending = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.Wheel(kMiddle, delta);
        const auto shown = std::chrono::steady_clock::now();
        pending = pending && device.ExactFramePending();
        bench.view->SettleZoom();
        const auto settled = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        settledSum += std::chrono::duration<double, std::milli>(settled - shown).count();
        ++notches;
        // Out and in by turns, so the view stays on the drawing.
        delta = -delta;
    }
    if (!pending)
        state.SkipWithError("a notch drew the exact frame at once");
    state.counters["objects"] = bench.made;
    state.counters["overlay_alone_ms"] = overlaySpent.count() / 64;
    state.counters["bare_frame_ms"] = bare;
    state.counters["settled_ms"] = settledSum / notches;
    state.counters["settled_to_bare"] = settledSum / notches / bare;
}
BENCHMARK(BM_ViewWheelNotch)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The pointer's path for the hover: a spiral over the middle of the view, a few pixels a step.
QPoint HoverPointer(int step) {
    const double t = 2.0 * std::numbers::pi * step / 64.0;
    const double r = 60.0 + 300.0 * (step % 512) / 512.0;
    return kMiddle + QPoint(static_cast<int>(r * std::cos(t)), static_cast<int>(r * std::sin(t)));
}

// Milliseconds per move of the hover over `moves` steps of its path from `step` on.
double HoverMilliseconds(BenchView& bench, int moves, int& step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < moves; ++i)
        bench.Move(HoverPointer(step++), Qt::NoButton);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / moves;
}

void BM_ViewHoverInModel(benchmark::State& state) {
    constexpr int kDashed = 2;
    BenchView empty(0, kDashed);
    for (int i = 0; i < 64; ++i)
        empty.Move(HoverPointer(i), Qt::NoButton);
    const auto overlayStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 512; ++i)
        empty.Move(HoverPointer(i), Qt::NoButton);
    const std::chrono::duration<double, std::milli> overlaySpent =
        std::chrono::steady_clock::now() - overlayStart;
    const double overlayAlone = overlaySpent.count() / 512;

    BenchView bench(static_cast<int>(state.range(0)), kDashed);
    for (int i = 0; i < 16; ++i)
        bench.Move(HoverPointer(i), Qt::NoButton);
    GGDIDevice& device = bench.Device();
    const uint64_t modelBefore = device.ModelImagesDrawn();
    double drawnPixels = 0.0;
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint64_t drawnBefore = device.ModelImagesDrawn();
        bench.Move(HoverPointer(step++), Qt::NoButton);
        if (device.ModelImagesDrawn() != drawnBefore)
            drawnPixels += static_cast<double>(device.ModelPixelsDrawn());
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    const double moves = static_cast<double>(state.iterations());
    const double modelDraws = static_cast<double>(device.ModelImagesDrawn() - modelBefore) / moves;
    // The same moves at 1,000 objects, here and over the drawing of as many objects as here at
    // the density of the 1,000, by turns, the least of five repetitions each.
    BenchView thousand(1000, kDashed);
    const int objects = static_cast<int>(state.range(0));
    BenchView sameDensity(objects, kDashed, ViewBenchSameDensitySide(objects));
    if (!sameDensity.sameScale)
        state.SkipWithError("the drawing at the same density is not shown at the same scale");
    int warmStep = 0;
    HoverMilliseconds(thousand, 64, warmStep);
    warmStep = 0;
    HoverMilliseconds(sameDensity, 64, warmStep);
    double leastPerMove = 1e300;
    double leastAtThousand = 1e300;
    double leastAtSameDensity = 1e300;
    for (int repetition = 0; repetition < 5; ++repetition) {
        int from = 0;
        leastPerMove = std::min(leastPerMove, HoverMilliseconds(bench, 256, from));
        from = 0;
        leastAtThousand = std::min(leastAtThousand, HoverMilliseconds(thousand, 256, from));
        from = 0;
        leastAtSameDensity = std::min(leastAtSameDensity, HoverMilliseconds(sameDensity, 256, from));
    }
    state.counters["objects"] = bench.made;
    state.counters["least_ms"] = leastPerMove;
    state.counters["least_1k_ms"] = leastAtThousand;
    state.counters["ratio_to_1k"] = leastPerMove / leastAtThousand;
    state.counters["same_density_least_ms"] = leastAtSameDensity;
    state.counters["same_density_ratio_to_1k"] = leastAtSameDensity / leastAtThousand;
    state.counters["overlay_alone_ms"] = overlayAlone;
    state.counters["ratio_to_overlay"] = spent.count() / moves / overlayAlone;
    state.counters["model_draws"] = modelDraws;
    state.counters["drawn_share"] =
        drawnPixels / (static_cast<double>(kViewBenchWidth) * kViewBenchHeight) / moves;
}
BENCHMARK(BM_ViewHoverInModel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A paragraph of 2,000 characters (lines of 50) and the same with one character more in its
// middle: one keystroke and its undoing.
std::string TypingParagraph(bool typed) {
    const std::string words = "The quick brown fox jumps over the lazy dog 0123456789 ";
    std::string made;
    for (size_t i = 0; made.size() < 2000; ++i)
        made += (made.size() + 1) % 51 == 0 ? '\n' : words[i % words.size()];
    if (typed)
        made.insert(made.begin() + 1000, 'x');
    return made;
}

// One keystroke into a TrueType text of 2,000 characters shown in the view (over a drawing of
// the objects given): the text's string set, its region laid out again and the view's frame
// drawn, as an edit of the text draws it. Beside it: layout_ms, the keystroke's layout alone, and
// frame_ms, the view's whole frame drawn again with nothing changed.
void BM_ViewTypeIntoText(benchmark::State& state) {
    if (!TTFaceFind("DejaVu Sans", false)) {
        state.SkipWithError("the face DejaVu Sans is not installed");
        return;
    }
    const std::string plain = TypingParagraph(false);
    const std::string typed = TypingParagraph(true);
    auto bench = std::make_unique<BenchView>(static_cast<int>(state.range(0)));
    GFont font("DejaVu Sans");
    font.height = 5.0f;
    GeoAxes frame = GeoAxesInitIdentity();
    frame.origin = GeoVec3{200, 800, 0};
    bench->document.BeginChange();
    auto* text = static_cast<GTTText*>(
        bench->document.AddObject(std::make_unique<GTTText>(font, frame, plain, "typed")));
    text->UpdateForOutput();
    bench->document.View().Redraw();
    bool isTyped = false;
    const auto layoutStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) {
        isTyped = !isTyped;
        text->SetText(isTyped ? typed : plain);
        text->UpdateForOutput();
    }
    const std::chrono::duration<double, std::milli> layout = std::chrono::steady_clock::now() - layoutStart;
    const auto frameStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        bench->Device().InvalidateModelImage();
        bench->document.View().Redraw();
    }
    const std::chrono::duration<double, std::milli> frames = std::chrono::steady_clock::now() - frameStart;
    // The first keystroke after another drawing of the model keeps what lies below and above the
    // text around it; the keystrokes after it draw the text alone between the two.
    const auto keystroke = [&] {
        isTyped = !isTyped;
        text->SetText(isTyped ? typed : plain);
        bench->document.SetModified(true);
        bench->document.View().Redraw();
    };
    const auto firstStart = std::chrono::steady_clock::now();
    keystroke();
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - firstStart;
    const uint64_t framesBefore = bench->Device().FramesDrawn();
    double drawnPixels = 0.0;
    int64_t aroundText = 0;
    for (auto _ : state) {
        keystroke();
        drawnPixels += static_cast<double>(bench->Device().ModelPixelsDrawn());
        aroundText += bench->Device().ModelDrawnAroundObject() ? 1 : 0;
    }
    if (bench->Device().FramesDrawn() - framesBefore < static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("a keystroke did not draw the view");
    state.counters["objects"] = bench->made;
    state.counters["layout_ms"] = layout.count() / 8;
    state.counters["frame_ms"] = frames.count() / 4;
    state.counters["first_keystroke_ms"] = first.count();
    state.counters["text_alone_share"] =
        static_cast<double>(aroundText) / static_cast<double>(state.iterations());
    state.counters["drawn_share"] = drawnPixels / (static_cast<double>(kViewBenchWidth) * kViewBenchHeight) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewTypeIntoText)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
