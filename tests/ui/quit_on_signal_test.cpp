#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "story/story_state.h"

namespace quorvane::testing {
namespace {

// Far above what a start and a quit take on a loaded machine, so that only a hang reaches it.
constexpr int kProbeLimitMs = 60'000;

// SIGTERM (a shutdown, `kill`) and SIGHUP (a logout) close the client as quitting does: its event loop
// ends, the story change still waiting for its delayed save is written, and it ends normally.
TEST(QuitOnSignal, TerminationSignalsCloseTheClientAndWritePendingSaves) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QTemporaryDir data;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LOCALAPPDATA"), data.path());
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(QUORVANE_SIGNAL_QUIT_PROBE), {});
        ASSERT_TRUE(probe.waitForStarted(kProbeLimitMs));
        std::string output;
        while (output.find("waiting with a pending save") == std::string::npos && probe.waitForReadyRead(kProbeLimitMs))
            output += probe.readAll().toStdString();
        ASSERT_NE(output.find("waiting with a pending save"), std::string::npos) << output;

        ::kill(static_cast<pid_t>(probe.processId()), signal);
        if (!probe.waitForFinished(kProbeLimitMs)) {
            probe.kill();
            probe.waitForFinished();
            FAIL() << "still running after the signal\n" << output;
        }
        output += probe.readAll().toStdString();
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(probe.exitCode(), 0) << output;
        const std::string said = std::string("[GameClient] Quitting on ") + (signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        EXPECT_NE(output.find(said), std::string::npos) << output;

        DatabaseHelper store(std::filesystem::path(data.path().toStdString()) / "Quorvane" / "databases");
        const auto rows = store.query("story_state", {"state_id = 1", {}, {}, std::nullopt});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front()["current_episode_id"], "ep_01_awakening") << rows.front().dump();
    }
}

}  // namespace
}  // namespace quorvane::testing
