#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace quorvane::testing {
namespace {

// A child that has not ended this long after it was started is taken as hung. Far above what a start, a
// match's first moments and a quit take on a loaded machine, so that only a hang reaches it.
constexpr int kQuitHangLimitMs = 60'000;
// The moments of a match at which the window closes, in ms of match time: the pre-battle intro, set-up,
// the first turns' announcements, plays and battles.
constexpr int kQuitMoments = 20;
constexpr int kQuitFirstMomentMs = 150;
constexpr int kQuitMomentStepMs = 1'350;
// Children run side by side, a few at a time.
constexpr int kQuitProbesSideBySide = 4;

struct QuitProbeRun {
    std::string screen;
    int closeAtMs = 0;
    std::unique_ptr<QProcess> process;
    QElapsedTimer started;
    bool hung = false;
};

// Starts the probe: the client's window with `screen`, closed at `closeAtMs` of its match.
void startQuitProbe(QuitProbeRun& run, const QProcessEnvironment& environment) {
    run.process = std::make_unique<QProcess>();
    run.process->setProcessEnvironment(environment);
    run.process->setProcessChannelMode(QProcess::MergedChannels);
    run.process->start(QStringLiteral(QUORVANE_QUIT_PROBE),
                       {QString::fromStdString(run.screen), QString::number(run.closeAtMs)});
    run.started.start();
}

// Waits for the run's end; a run still going at the limit is killed and reported as hung.
void finishQuitProbe(QuitProbeRun& run) {
    const qint64 left = kQuitHangLimitMs - run.started.elapsed();
    if (!run.process->waitForFinished(static_cast<int>(std::max<qint64>(left, 1)))) {
        run.hung = true;
        run.process->kill();
        run.process->waitForFinished(5'000);
    }
}

std::vector<QuitProbeRun> runQuitProbes(const std::vector<std::string>& screens) {
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LOCALAPPDATA"), data.path());
    std::vector<QuitProbeRun> runs;
    for (const std::string& screen : screens)
        for (int moment = 0; moment < kQuitMoments; ++moment)
            runs.push_back(QuitProbeRun{screen, kQuitFirstMomentMs + moment * kQuitMomentStepMs, nullptr, {}, false});
    for (std::size_t first = 0; first < runs.size(); first += kQuitProbesSideBySide) {
        const std::size_t end = std::min(runs.size(), first + kQuitProbesSideBySide);
        for (std::size_t i = first; i < end; ++i)
            startQuitProbe(runs[i], environment);
        for (std::size_t i = first; i < end; ++i)
            finishQuitProbe(runs[i]);
    }
    return runs;
}

// Closing the window while a screen runs a match ends the program, at every moment tried: nothing that is
// pending at quit holds a controller or a screen into the application's own end.
TEST(QuitWhileAMatchRunsTest, ClosingTheWindowEndsTheClientAtEveryMomentOfAMatch) {
    for (const QuitProbeRun& run : runQuitProbes({"spectated", "person", "scenario"})) {
        const std::string output = run.process->readAll().toStdString();
        const std::string name = run.screen + " closed at " + std::to_string(run.closeAtMs) + " ms";
        EXPECT_FALSE(run.hung) << name << ": still running after " << kQuitHangLimitMs << " ms\n" << output;
        if (run.hung)
            continue;
        EXPECT_NE(output.find("closing"), std::string::npos) << name << ": the window was never closed\n" << output;
        EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << name << "\n" << output;
        EXPECT_EQ(run.process->exitCode(), 0) << name << "\n" << output;
    }
}

}  // namespace
}  // namespace quorvane::testing
