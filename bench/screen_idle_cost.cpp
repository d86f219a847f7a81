// What the shell's screens cost while the player does nothing: each screen runs alone in a 1280x720
// window on the offscreen platform for 10 s (after its entry has settled), and the program reports the
// CPU seconds it used per second, the paints per second and the share of the window they covered. It
// then times full frames of each screen (a whole-window paint at 1280x720, as after a resize; for the
// splash scene, what every animation frame costs), in the process's CPU time (Qt may hand parts of a
// frame to pool threads), so that other work on the machine does not count. At rest a screen should use
// next to no CPU, paint nothing and tick no timer.
//
// "/debug-gameplay" opens a match against the computer (over a fresh store in a temporary folder) and is
// measured once the match waits for the person's mulligan, after the pre-battle intro.
//
//   quorvane_bench_screen_idle_cost [seconds per screen, default 10] [route...]

#include <QEventLoop>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "content/tile_art_manager.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace {

using namespace quorvane;

// CPU time rather than wall time, so that other work on the machine does not count.
double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The timer that ends a measuring run; its own tick is not counted.
QTimer* measuringTimer = nullptr;

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    measuringTimer = &end;
    end.start(ms);
    loop.exec();
    measuringTimer = nullptr;
}

// Counts the paint events of one window's widgets and the area they cover, and the timer ticks of the
// whole process (a screen at rest runs no timer).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    void reset() {
        paints = 0;
        area = 0;
        timerTicks = 0;
    }
    long paints = 0;
    double area = 0;
    long timerTicks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && watched != measuringTimer)
            ++timerTicks;
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window_) {
                ++paints;
                for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                    area += rect.width() * rect.height();
            }
        }
        return false;
    }

private:
    QWidget* window_;
};

struct Result {
    std::string route;
    double cpuPerSecond;
    double paintsPerSecond;
    double windowsPerSecond;  // painted area per second, in whole windows
    double timerTicksPerSecond;
    double frameMs;
    double restingFrameMs;
};

Result measure(const std::string& route, int seconds) {
    MainWindow window;
    window.resize(1280, 720);
    auto* router = new Router(&window);
    MyApp::registerRoutes(*router);
    router->setGeometry(window.rect());
    router->pushNamed(route);
    window.show();
    PaintCounter counter(&window);

    runEventLoopFor(route == "/debug-gameplay" ? 12000 : 3000);  // the entry animations (or the intro) settle
    counter.reset();
    const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    runEventLoopFor(seconds * 1000);
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    Result result{route,
                  cpu / seconds,
                  static_cast<double>(counter.paints) / seconds,
                  counter.area / (1280.0 * 720.0) / seconds,
                  static_cast<double>(counter.timerTicks) / seconds,
                  0.0,
                  0.0};

    // Full frames at the animations' pace (one every 16 ms), timed in the process's CPU time: as they come
    // (a frame renews the cached layers whose animation step has passed), and at rest (a second frame at
    // the same moment, all caches current). On a busy machine frames come later than every 16 ms, and the
    // first figure counts more renewals than a 60 Hz run would.
    QWidget* page = router->currentPage();
    QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
    constexpr int kFrames = 120;
    page->render(&frame);  // warm caches once
    double painting = 0, resting = 0;
    for (int i = 0; i < kFrames; ++i) {
        runEventLoopFor(16);
        for (double* total : {&painting, &resting}) {
            const double before = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            QPainter painter(&frame);
            page->render(&painter);
            painter.end();
            *total += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - before;
        }
    }
    result.frameMs = painting * 1000.0 / kFrames;
    result.restingFrameMs = resting * 1000.0 / kFrames;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ClientApplication application(argc, argv);
    theme::apply(application);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir data;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA"))
        qputenv("LOCALAPPDATA", data.path().toUtf8());
    DatabaseInitializer(DatabaseHelper::instance()).initialize();
    TileArtManager::instance().initialize();

    std::vector<Result> results;
    std::vector<std::string> routes;
    for (int i = 2; i < argc; ++i)
        routes.emplace_back(argv[i]);
    if (routes.empty())
        routes = {"/splash", "/main-menu", "/settings", "/debug-gameplay"};
    for (const std::string& route : routes)
        results.push_back(measure(route, seconds));

    std::printf("%-16s %12s %10s %10s %10s %10s %14s\n", "screen", "CPU-s per s", "paints/s", "windows/s", "timers/s",
                "frame ms", "rest frame ms");
    for (const Result& r : results) {
        std::printf("%-16s %12.4f %10.1f %10.2f %10.1f %10.2f %14.2f\n", r.route.c_str(), r.cpuPerSecond,
                    r.paintsPerSecond, r.windowsPerSecond, r.timerTicksPerSecond, r.frameMs, r.restingFrameMs);
    }
    return 0;
}
