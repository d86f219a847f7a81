// How long the client takes to quit when its window closes while a screen runs a match: from the close to the
// application's end (the screens and their controllers gone, the later-work queue run out, the application
// destroyed). Each iteration starts the quit probe of the test build as a child process on one screen, closed
// at a moment of the match drawn from a fixed seed, and takes the time the probe measured and printed
// ("quit took <n> ms"); the child's start and its match are not counted. The view tests check that every quit
// ends, whatever it takes; this figure is the one to keep low (well under a second).
//
//   QUORVANE_QUIT_PROBE=build/ci/tests/quorvane_quit_probe build/ci/bench/quorvane_benchmarks
//       --benchmark_filter=QuitWhileAMatchRuns
//
// Without QUORVANE_QUIT_PROBE the probe is looked for in the tests folder next to this program's folder (a
// build folder with the tests); without a probe the benchmarks report an error and measure nothing.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>

#include "bench_support.h"
#include "foundation/random.h"

namespace {

using namespace quorvane;

// The probe's own moments: a close at a step of the match from 0 to 400 (100 ms of virtual time each).
constexpr int kQuitBenchLastStep = 400;
// A probe that has not ended this long after it started is hung: the iteration is reported as an error.
constexpr int kQuitBenchHangLimitMs = 120'000;

QString quitProbePath() {
    const QString given = qEnvironmentVariable("QUORVANE_QUIT_PROBE");
    if (!given.isEmpty())
        return given;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tests/quorvane_quit_probe"));
}

// The quit's time the probe printed; none when it did not end normally with 0 or printed none.
std::optional<double> runQuitProbeOnce(const QString& probe, const std::string& screen, int closeAfterSteps) {
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LOCALAPPDATA"), data.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(probe, {QString::fromStdString(screen), QString::number(closeAfterSteps)});
    if (!process.waitForFinished(kQuitBenchHangLimitMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression line(QStringLiteral("quit took (\\d+) ms"));
    const QRegularExpressionMatch found = line.match(QString::fromUtf8(process.readAll()));
    if (!found.hasMatch())
        return std::nullopt;
    return found.captured(1).toDouble();
}

void BM_QuitWhileAMatchRuns(benchmark::State& state, const std::string& screen) {
    bench::ensureCoreApplication();
    const QString probe = quitProbePath();
    if (!QFileInfo(probe).isExecutable()) {
        state.SkipWithError(("no quit probe at " + probe.toStdString() + " (set QUORVANE_QUIT_PROBE)").c_str());
        return;
    }
    Random moments(73);
    double longestMs = 0;
    for (auto _ : state) {
        const int closeAfterSteps = moments.nextInt(kQuitBenchLastStep + 1);
        const std::optional<double> quitMs = runQuitProbeOnce(probe, screen, closeAfterSteps);
        if (!quitMs) {
            state.SkipWithError(
                ("the probe did not end normally, closed after " + std::to_string(closeAfterSteps) + " steps").c_str());
            break;
        }
        longestMs = std::max(longestMs, *quitMs);
        state.SetIterationTime(*quitMs / 1000.0);
    }
    state.counters["longest_ms"] = longestMs;
}

// A few moments per screen: each iteration runs a whole client start and a match up to the close.
BENCHMARK_CAPTURE(BM_QuitWhileAMatchRuns, spectated, std::string("spectated"))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuitWhileAMatchRuns, person, std::string("person"))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuitWhileAMatchRuns, scenario, std::string("scenario"))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuitWhileAMatchRuns, story, std::string("story"))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuitWhileAMatchRuns, lan, std::string("lan"))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuitWhileAMatchRuns, online, std::string("online"))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
