#include <memory>
#include <random>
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
// match's first moments and a quit take on a loaded machine, so that only a hang reaches it. How long a quit
// takes is measured by a benchmark (bench/quit_while_match_runs.cpp), not here.
constexpr int kQuitHangLimitMs = 60'000;
// The moments of a match at which the window closes, in steps of the match (100 ms of virtual time each),
// drawn from a fixed seed: the set-up, the first turns' announcements, plays and battles.
constexpr int kQuitMoments = 20;
constexpr int kQuitLastStep = 400;
// Children run side by side, a few at a time.
constexpr int kQuitProbesSideBySide = 4;

struct QuitProbeRun {
    std::string screen;
    int closeAfterSteps = 0;
    std::unique_ptr<QProcess> process;
    // The run's own local data (its story progress, its settings).
    std::unique_ptr<QTemporaryDir> data;
    QElapsedTimer started;
    bool hung = false;
};

// Starts the probe: the client's window with `screen`, closed after `closeAfterSteps` of its match.
void startQuitProbe(QuitProbeRun& run, QProcessEnvironment environment) {
    run.data = std::make_unique<QTemporaryDir>();
    environment.insert(QStringLiteral("LOCALAPPDATA"), run.data->path());
    run.process = std::make_unique<QProcess>();
    run.process->setProcessEnvironment(environment);
    run.process->setProcessChannelMode(QProcess::MergedChannels);
    run.process->start(QStringLiteral(QUORVANE_QUIT_PROBE),
                       {QString::fromStdString(run.screen), QString::number(run.closeAfterSteps)});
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

std::vector<QuitProbeRun> runQuitProbes(const std::string& screen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::mt19937 moments(73);
    std::uniform_int_distribution<int> step(0, kQuitLastStep);
    std::vector<QuitProbeRun> runs;
    for (int moment = 0; moment < kQuitMoments; ++moment)
        runs.push_back(QuitProbeRun{screen, step(moments), nullptr, nullptr, {}, false});
    for (std::size_t first = 0; first < runs.size(); first += kQuitProbesSideBySide) {
        const std::size_t end = std::min(runs.size(), first + kQuitProbesSideBySide);
        for (std::size_t i = first; i < end; ++i)
            startQuitProbe(runs[i], environment);
        for (std::size_t i = first; i < end; ++i)
            finishQuitProbe(runs[i]);
    }
    return runs;
}

class QuitWhileAMatchRunsTest : public ::testing::TestWithParam<std::string> {};

// Closing the window while a screen runs a match ends the program, normally and with 0, at every moment tried:
// nothing that is pending at quit holds a controller or a screen into the application's own end, or the
// application past its end.
TEST_P(QuitWhileAMatchRunsTest, ClosingTheWindowEndsTheClientAtEveryMomentOfAMatch) {
    for (const QuitProbeRun& run : runQuitProbes(GetParam())) {
        const std::string output = run.process->readAll().toStdString();
        const std::string name = run.screen + " closed after " + std::to_string(run.closeAfterSteps) + " steps";
        EXPECT_FALSE(run.hung) << name << ": still running after " << kQuitHangLimitMs << " ms\n" << output;
        if (run.hung)
            continue;
        EXPECT_NE(output.find("closing with a match"), std::string::npos)
            << name << ": the window was never closed while a match ran\n"
            << output;
        EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << name << "\n" << output;
        EXPECT_EQ(run.process->exitCode(), 0) << name << "\n" << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitWhileAMatchRunsTest,
                         ::testing::Values("spectated", "person", "scenario", "story", "lan", "online"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace quorvane::testing
