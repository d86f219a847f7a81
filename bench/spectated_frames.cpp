// The frames of a spectated match at 1920x1080: a seeded match of two computer seats plays on the
// development screen ("/ai-vs-ai", the first personality on both sides, the default announcement speed)
// in real time for the given seconds, and each frame the window paints is timed in the process's CPU
// time (Qt may hand parts of a frame to pool threads; other work on the machine does not count). The
// program prints the frames' count and CPU percentiles, and how many frames repainted a quarter to three
// quarters of the window and what share of the frames' CPU they took, and what the slowest twentieth of
// the frames spent in each widget class's paint events. A frame at 60 Hz has 16.7 ms.
//
// A third argument sets the threads of Qt's global pool, to which the raster engine hands parts of large
// fills and conversions (the client keeps one), for measuring the two side by side.
//
//   quorvane_bench_spectated_frames [seconds, default 60] [seed, default 11] [pool threads]

#include <QPaintEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "content/tile_art_manager.h"
#include "spectated_screen.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/theme.h"

namespace {

using namespace quorvane;
using bench::runEventLoopFor;

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Frame {
    double cpuMs = 0;
    double area = 0;                        // painted pixels, over all widgets
    std::map<std::string, double> paintMs;  // each widget class's paint events
};

// Times each repaint of the watched window: the update request that paints its dirty widgets.
class FrameTimingApplication : public ClientApplication {
public:
    using ClientApplication::ClientApplication;

    QWidget* watched = nullptr;
    std::vector<Frame> frames;
    double offFramePaintMs = 0;

    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint && painting_) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                current_.area += static_cast<double>(rect.width()) * rect.height();
            const double before = processCpuMs();
            const bool handled = ClientApplication::notify(receiver, event);
            current_.paintMs[receiver->metaObject()->className()] += processCpuMs() - before;
            return handled;
        }
        if (event->type() == QEvent::Paint && watched && !painting_) {
            // Painted outside a frame: a widget rendered into a picture (a snapshot of the window).
            const double before = processCpuMs();
            const bool handled = ClientApplication::notify(receiver, event);
            offFramePaintMs += processCpuMs() - before;
            return handled;
        }
        if (event->type() != QEvent::UpdateRequest || receiver != watched || painting_)
            return ClientApplication::notify(receiver, event);
        painting_ = true;
        current_ = Frame{};
        const double before = processCpuMs();
        const bool handled = ClientApplication::notify(receiver, event);
        current_.cpuMs = processCpuMs() - before;
        painting_ = false;
        if (current_.area > 0)
            frames.push_back(current_);
        return handled;
    }

private:
    bool painting_ = false;
    Frame current_;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    // The figures go first: the match's lines are printed as it plays.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    FrameTimingApplication application(argc, argv);
    theme::apply(application);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 11;
    if (argc > 3)
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(1, std::atoi(argv[3])));
    QTemporaryDir data;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA"))
        qputenv("LOCALAPPDATA", data.path().toUtf8());
    DatabaseInitializer(DatabaseHelper::instance()).initialize();
    TileArtManager::instance().initialize();

    MainWindow window;
    AIvsAIUnifiedScreen* screen = bench::openSpectatedScreen(window, [seed] { return seed; });
    if (!screen)
        return 1;
    screen->startGame();
    application.watched = &window;
    runEventLoopFor(seconds * 1000);
    application.watched = nullptr;

    const double body = 1920.0 * 1080.0;
    std::vector<double> cpu;
    double total = 0, partCpu = 0;
    int partFrames = 0;
    for (const Frame& frame : application.frames) {
        cpu.push_back(frame.cpuMs);
        total += frame.cpuMs;
        if (frame.area >= 0.25 * body && frame.area <= 0.75 * body) {
            ++partFrames;
            partCpu += frame.cpuMs;
        }
    }
    const double count = std::max<double>(1, static_cast<double>(cpu.size()));
    std::printf("frames %zu, frame CPU ms: p50 %.2f p95 %.2f p99 %.2f max %.2f, mean %.2f\n", cpu.size(),
                percentile(cpu, 0.5), percentile(cpu, 0.95), percentile(cpu, 0.99), percentile(cpu, 1.0),
                total / count);
    std::printf("frames repainting 25-75 %% of the window: %.1f %% of frames, %.1f %% of frame CPU\n",
                100.0 * partFrames / count, total > 0 ? 100.0 * partCpu / total : 0.0);
    std::printf("paint events outside the frames (pictures of the window): %.1f ms of CPU in all\n",
                application.offFramePaintMs);
    // What the slowest twentieth of the frames painted, by widget class.
    const double slow = percentile(cpu, 0.95);
    std::map<std::string, double> slowPaints;
    double slowTotal = 0;
    for (const Frame& frame : application.frames) {
        if (frame.cpuMs < slow)
            continue;
        slowTotal += frame.cpuMs;
        for (const auto& [name, ms] : frame.paintMs)
            slowPaints[name] += ms;
    }
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& [name, ms] : slowPaints)
        ranked.emplace_back(ms, name);
    std::sort(ranked.rbegin(), ranked.rend());
    std::printf("frames at or above p95 (%.1f ms of CPU): paint events by widget class\n", slowTotal);
    for (std::size_t i = 0; i < std::min<std::size_t>(ranked.size(), 12); ++i)
        std::printf("  %-40s %8.1f ms  %5.1f %%\n", ranked[i].second.c_str(), ranked[i].first,
                    slowTotal > 0 ? 100.0 * ranked[i].first / slowTotal : 0.0);
    std::fflush(stdout);
    screen->close();
    DevMatchSources::setForTesting(std::nullopt);
    return 0;
}
