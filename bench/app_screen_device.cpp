// A full redraw of 100,000 lines and arcs in 50 groups, each group with a pen of its own, into a
// 1600 x 1000 back buffer: through the screen device (the window device's Redraw, with the
// groups reaching it as the model reaches it, through the host's drawing callback), and as the
// floor a bare QPainter loop that fills the same image and draws the same pixel segments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "app/GGDIDevice.h"
#include "bench/AppViewModel.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kGroups = 50;
constexpr int kPerGroup = 2000; // half lines, half arcs

struct Group {
    GPen pen;
    std::vector<GeoSeg> lines;
    std::vector<GeoSeg> arcs;
};

// Short lines and arcs of radius 3..8 model units spread over the view (one unit per pixel).
std::vector<Group> BuildScene() {
    std::vector<Group> groups(kGroups);
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int g = 0; g < kGroups; ++g) {
        Group& group = groups[static_cast<size_t>(g)];
        group.pen.Set(GColour(static_cast<uint8_t>(g * 5), 0, static_cast<uint8_t>(255 - g * 5), 1), 1,
                      3 + g % 3, GColour());
        for (int i = 0; i < kPerGroup / 2; ++i) {
            const double x = 10 + next(kWidth - 20);
            const double y = 10 + next(kHeight - 20);
            group.lines.push_back(GeoSegMakeLineXY(x, y, x + next(40) - 20, y + next(40) - 20));
            const double a0 = next(360) * std::numbers::pi / 180.0;
            group.arcs.push_back(GeoSegMakeArcXY(x, y, 3 + next(6), a0, a0 + std::numbers::pi / 2));
        }
    }
    return groups;
}

// Draws the scene as the model would: the group's pen, then its lines and arcs.
class SceneHost : public GDeviceHost {
public:
    explicit SceneHost(const std::vector<Group>& groups) : groups_(groups) {}
    GDevice* CurrentDevice() const override { return device_; }
    void SetCurrentDevice(GDevice* device) override { device_ = device; }
    bool IsToolRunning() const override { return false; }
    void ComputeModelBox() override {}
    void DrawViewModel(GDevice& device, bool) override {
        for (const Group& group : groups_) {
            device.SwapPen(group.pen);
            for (const GeoSeg& line : group.lines)
                device.DrawSegment(line);
            for (const GeoSeg& arc : group.arcs)
                device.DrawSegment(arc);
        }
    }
    // As a document's view: its frame is drawn in a style, here the program's.
    void DrawInDocument(const std::function<void()>& draw) override {
        const DrawStyleActivation style(gProgramOptions.style);
        draw();
    }

private:
    const std::vector<Group>& groups_;
    GDevice* device_ = nullptr;
};

void FitOnePixelPerUnit(GRasterDevice& device) {
    device.SetViewport(0, 0, kWidth, kHeight);
    GBox2 box;
    box.xmin = 0.0f;
    box.xmax = kWidth;
    box.ymin = 0.0f;
    box.ymax = kHeight;
    device.FitBox(box);
}

void BM_ScreenDeviceRedraw(benchmark::State& state) {
    const std::vector<Group> groups = BuildScene();
    SceneHost host(groups);
    QWidget window;
    window.resize(kWidth, kHeight);
    GGDIDevice device(&window);
    FitOnePixelPerUnit(device);
    device.AttachModeler(&host);
    for (auto _ : state) {
        device.Redraw(true);
        benchmark::DoNotOptimize(device.BackBuffer().constBits());
    }
    device.AttachModeler(nullptr);
}
BENCHMARK(BM_ScreenDeviceRedraw)->Unit(benchmark::kMillisecond);

// The floor: the same segments, flattened and mapped to pixels once beforehand, drawn with a
// bare painter into an image of the same size and format.
using RecordingDevice = SegmentRecorder;

void BM_BarePainterFloor(benchmark::State& state) {
    const std::vector<Group> groups = BuildScene();
    RecordingDevice recorder;
    FitOnePixelPerUnit(recorder);
    std::vector<QPen> pens;
    for (const Group& group : groups) {
        recorder.lines.emplace_back();
        GGDIDevice penSource;
        pens.push_back(penSource.QtPenOf(group.pen));
        for (const GeoSeg& line : group.lines)
            recorder.DrawSegment(line);
        for (const GeoSeg& arc : group.arcs)
            recorder.DrawSegment(arc);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        DrawBareFrame(image, pens, recorder.lines);
        benchmark::DoNotOptimize(image.constBits());
    }
    size_t segments = 0;
    for (const auto& group : recorder.lines)
        segments += group.size();
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_BarePainterFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
