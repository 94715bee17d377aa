// The time from the start of a process to its first main window shown and painted on the offscreen
// platform: the program's main frame, started as the program starts it (settings files, menus,
// status bar, the palette pane of the level with the page it shows and the pictures of the
// buttons shown, in the default look), beside a bare QMainWindow of the same size (the floor).
// Each run starts this binary again in the role of one window and stops the clock when the child
// reports its window painted, so both pay the same loading and Qt start. The frame should come
// within 1.5 times the bare window; the last benchmarks start both in turn and print both medians
// and their ratio. The frame keeps its drawn palette pictures in the scratch folder as the program
// keeps them in the user's cache folder: the first start of a run draws them from their files, the
// later ones find them kept (the program's every start after its first); the cold benchmark
// empties the folder before each start of the frame.
//
// When the window is painted: Qt paints a widget window in one go when the platform exposes it
// (and again on each update request): every widget that needs it paints into the window's backing
// store, and the store is flushed, before the window's event returns. The offscreen platform
// exposes a window shown, so that the window's first expose paints it whole. The child reports
// when the first of those events in which the window itself painted has returned: the window is
// on the screen, painted once. (Calling repaint() after the expose would paint every widget a
// second time, which costs the frame far more than the bare window.) That this first paint is the
// finished window is checked once before the timed starts of each benchmark: the checking child
// keeps the picture of its first paint, lets the window settle, paints it again and compares; a
// frame whose first paint was not its finished picture fails the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/QuillmarApp.h"
#include "platform/FontSetUp.h"
#include "platform/ScriptedServices.h"

extern char** environ;

namespace {

constexpr std::string_view kChildBare = "--first-window=bare";
constexpr std::string_view kChildFrame = "--first-window=frame";
// The child that also tells whether its first paint was its finished picture.
constexpr std::string_view kCheckFirstPaint = "--check-first-paint";

// The processors the benchmark may use, as "0,1,…", handed to the children in the environment.
constexpr const char* kProcessorsVariable = "QUILLMAR_BENCH_PROCESSORS";

// The screen of both children: the frame's first start fills it, the bare window is given its size.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// The child's application: it calls `firstPaint` once, when the event of the watched window in
// which the window painted has returned (the paint of every widget and the flush are done).
class ChildApplication : public QApplication {
public:
    using QApplication::QApplication;

    QWidget* watched = nullptr;
    std::function<void()> firstPaint;

    bool notify(QObject* receiver, QEvent* event) override {
        if (watched != nullptr && receiver == watched && event->type() == QEvent::Paint)
            painted_ = true;
        const bool handled = QApplication::notify(receiver, event);
        if (painted_ && watched != nullptr && receiver == watched->windowHandle()) {
            watched = nullptr;
            firstPaint();
        }
        return handled;
    }

private:
    bool painted_ = false;
};

void Report(char byte) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &byte, 1);
}

// The child's part: make the window, show it, let Qt expose and paint it, then report on the
// standard output and end at once (the window's destruction is no part of the start). The frame
// is started as the program starts it (QuillmarApp::Start: language, folders, settings files,
// main frame, shown) after the steps of the program's entry point before it, with the source
// tree's install folder and a home in the scratch folder. A checking child then lets the window
// settle, paints it again and reports '1' when the picture is the first paint's, '0' otherwise.
[[noreturn]] void RunChild(int argc, char** argv, bool frame, const std::string& scratch, bool check) {
    // Started on the one processor of its pair (see StartOn); its threads may run on any the
    // benchmark may.
    if (const char* allowed = std::getenv(kProcessorsVariable); allowed != nullptr) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const char* at = allowed; *at != '\0';) {
            char* end = nullptr;
            const long cpu = std::strtol(at, &end, 10);
            if (end == at)
                break;
            if (cpu >= 0 && cpu < CPU_SETSIZE)
                CPU_SET(static_cast<int>(cpu), &set);
            at = *end == ',' ? end + 1 : end;
        }
        sched_setaffinity(0, sizeof(set), &set);
    }
    const std::string screens = scratch + "/screen.json";
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString("offscreen:configfile=" + screens));
    // The program begins fontconfig's start before its application object (main/main.cpp).
    std::optional<FontSetUp> fontSetUp;
    if (frame)
        fontSetUp.emplace();
    ChildApplication application(argc, argv);
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    ScriptedDialogRunner dialogs;
    std::unique_ptr<QMainWindow> bare;
    std::unique_ptr<QuillmarApp> program;
    QMainWindow* window = nullptr;
    if (frame) {
        AppEnvironment environment;
        environment.variable = [scratch](const char* name) {
            const std::string_view variable(name);
            if (variable == "HOME")
                return scratch;
            if (variable == "XDG_CACHE_HOME")
                return scratch + "/cache";
            if (variable == "QUILLMAR_INSTALL_DIR")
                return std::string(QUILLMAR_INSTALL_FOLDER);
            return std::string();
        };
        environment.userSettingsFile = scratch + "/Quillmar.conf";
        environment.systemSettingsFile = scratch + "/QuillmarSystem.conf";
        program = std::make_unique<QuillmarApp>(std::move(environment), messages, files, nullptr,
                                                PlatformServices{&dialogs, nullptr, nullptr});
        program->fontSetUp = &*fontSetUp;
        // The window is shown in Start; the platform exposes it in the event loop.
        if (!program->Start())
            std::_Exit(1);
        window = program->MainWindow();
    } else {
        bare = std::make_unique<QMainWindow>();
        window = bare.get();
        window->resize(kScreenWidth, kScreenHeight);
        window->show();
    }
    const auto picture = [window] { return window->screen()->grabWindow(window->winId()).toImage(); };
    QImage first;
    application.watched = window;
    application.firstPaint = [&] {
        Report('1');
        if (!check)
            std::_Exit(0);
        first = picture();
        QTimer::singleShot(500, [&] {
            window->repaint();
            Report(picture() == first ? '1' : '0');
            std::_Exit(0);
        });
    };
    QTimer::singleShot(20000, [] { std::_Exit(1); });
    QApplication::exec();
    std::_Exit(1);
}

// The scratch folder of a run: a home for the frame and the offscreen platform's one screen.
std::filesystem::path MakeScratch() {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("quillmar_startup_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "screen.json") << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )"
                                           << kScreenWidth << R"(, "height": )" << kScreenHeight << "}]}\n";
    return scratch;
}

// The processors this process may run on.
std::vector<int> AllowedProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> processors;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                processors.push_back(cpu);
        }
    }
    return processors;
}

// Makes the children started next begin on the processor (a negative one: on any allowed).
void StartOn(int processor, const std::vector<int>& allowed) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (processor >= 0) {
        CPU_SET(processor, &set);
    } else {
        for (const int cpu : allowed)
            CPU_SET(cpu, &set);
    }
    sched_setaffinity(0, sizeof(set), &set);
}

std::string& SelfPath() {
    static std::string path;
    return path;
}

// Starts this binary in the role and returns the seconds until it reported its window painted;
// `cpuSeconds`, when given, receives the processor time the child used in all (it ends at once
// after its report), which a busy machine disturbs less than the wall time. With `finished`, the
// child checks its first paint, and `finished` tells whether that was the finished window.
double TimeChild(std::string_view role, const std::string& scratch, double* cpuSeconds = nullptr,
                 bool* finished = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string roleArgument(role);
    std::string scratchArgument(scratch);
    std::string checkArgument(kCheckFirstPaint);
    char* arguments[] = {SelfPath().data(), roleArgument.data(), scratchArgument.data(),
                         finished != nullptr ? checkArgument.data() : nullptr, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, SelfPath().c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char shown = 0;
    const ssize_t got = spawned == 0 ? read(pipeEnds[0], &shown, 1) : 0;
    const auto end = std::chrono::steady_clock::now();
    if (finished != nullptr) {
        char same = 0;
        *finished = got == 1 && read(pipeEnds[0], &same, 1) == 1 && same == '1';
    }
    close(pipeEnds[0]);
    if (spawned == 0) {
        rusage usage{};
        wait4(child, nullptr, 0, &usage);
        if (cpuSeconds != nullptr) {
            const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
            *cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    if (got != 1)
        return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

// Whether the first paint of each role was its finished window (checked once, untimed); skips the
// benchmark with an error otherwise.
bool FirstPaintsFinished(benchmark::State& state, const std::filesystem::path& scratch,
                         std::initializer_list<std::string_view> roles) {
    for (const std::string_view role : roles) {
        bool finished = false;
        if (TimeChild(role, scratch.string(), nullptr, &finished) < 0.0 || !finished) {
            state.SkipWithError("the first paint was not the finished window");
            return false;
        }
    }
    return true;
}

void TimeFirstWindow(benchmark::State& state, std::string_view role) {
    const std::filesystem::path scratch = MakeScratch();
    if (!FirstPaintsFinished(state, scratch, {role})) {
        std::filesystem::remove_all(scratch);
        return;
    }
    for (auto _ : state) {
        const double seconds = TimeChild(role, scratch.string());
        if (seconds < 0.0) {
            state.SkipWithError("the child showed no window");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(scratch);
}

void BM_FirstWindowBareQMainWindow(benchmark::State& state) {
    TimeFirstWindow(state, kChildBare);
}
BENCHMARK(BM_FirstWindowBareQMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstWindowMainFrame(benchmark::State& state) {
    TimeFirstWindow(state, kChildFrame);
}
BENCHMARK(BM_FirstWindowMainFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Both windows started in turn, so that both meet the same load of the machine: the frame's time
// per iteration, with the medians of both and their ratio as counters (the ratio should stay at
// or below 1.5). Cold: the kept pictures are removed before each start of the frame.
//
// The processors of a virtual machine need not be equally fast (on one machine here some took a
// third longer for the same start), and a child mostly stays on the processor it began on. So
// each pair begins on one processor, the pairs taking the allowed processors in turn, and every
// child's threads may then go to any: both windows meet the same mix of processors, and each
// pair's ratio compares the two on one (`pair_ratio`, the median of those).
void TimeFrameAgainstBare(benchmark::State& state, bool cold) {
    const std::filesystem::path scratch = MakeScratch();
    if (!FirstPaintsFinished(state, scratch, {kChildBare, kChildFrame})) {
        std::filesystem::remove_all(scratch);
        return;
    }
    std::vector<double> bare;
    std::vector<double> frame;
    std::vector<double> bareCpu;
    std::vector<double> frameCpu;
    std::vector<double> pairRatios;
    const std::vector<int> processors = AllowedProcessors();
    std::size_t pair = 0;
    for (auto _ : state) {
        if (cold)
            std::filesystem::remove_all(scratch / "cache");
        double bareCpuSeconds = 0.0;
        double frameCpuSeconds = 0.0;
        StartOn(processors.empty() ? -1 : processors[pair++ % processors.size()], processors);
        const double bareSeconds = TimeChild(kChildBare, scratch.string(), &bareCpuSeconds);
        const double frameSeconds = TimeChild(kChildFrame, scratch.string(), &frameCpuSeconds);
        StartOn(-1, processors);
        if (bareSeconds < 0.0 || frameSeconds < 0.0) {
            state.SkipWithError("a child showed no window");
            break;
        }
        bare.push_back(bareSeconds);
        frame.push_back(frameSeconds);
        bareCpu.push_back(bareCpuSeconds);
        frameCpu.push_back(frameCpuSeconds);
        pairRatios.push_back(frameSeconds / bareSeconds);
        state.SetIterationTime(frameSeconds);
    }
    std::filesystem::remove_all(scratch);
    if (bare.empty())
        return;
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double bareMedian = median(bare);
    const double frameMedian = median(frame);
    state.counters["bare_ms"] = bareMedian * 1000.0;
    state.counters["frame_ms"] = frameMedian * 1000.0;
    state.counters["ratio"] = frameMedian / bareMedian;
    state.counters["pair_ratio"] = median(pairRatios);
    state.counters["cpu_ratio"] = median(frameCpu) / median(bareCpu);
}

void BM_FirstWindowMainFrameAgainstBare(benchmark::State& state) {
    TimeFrameAgainstBare(state, false);
}
BENCHMARK(BM_FirstWindowMainFrameAgainstBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

void BM_FirstWindowMainFrameAgainstBareColdPictures(benchmark::State& state) {
    TimeFrameAgainstBare(state, true);
}
BENCHMARK(BM_FirstWindowMainFrameAgainstBareColdPictures)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && (argv[1] == kChildBare || argv[1] == kChildFrame))
        RunChild(argc, argv, argv[1] == kChildFrame, argv[2], argc >= 4 && argv[3] == kCheckFirstPaint);
    SelfPath() = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string processors;
    for (const int cpu : AllowedProcessors()) {
        if (!processors.empty())
            processors += ',';
        processors += std::to_string(cpu);
    }
    setenv(kProcessorsVariable, processors.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
