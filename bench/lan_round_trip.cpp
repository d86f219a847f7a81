// One action's round trip between a LAN host and its joiner over 127.0.0.1: the joiner sends a game action,
// the host answers with two messages (as it does when an action changes the match: the action and what
// followed it), and the joiner waits for both before it acts again. The wall time per iteration is
// the round trip a player feels; it should stay well under a millisecond on loopback (a socket that holds
// small writes for the peer's delayed acknowledgement shows tens of milliseconds instead).
//
//   quorvane_bench_lan_round_trip

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include "bench_support.h"
#include "foundation/log.h"
#include "lan_join.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"

namespace {

using namespace quorvane;

void BM_LanActionRoundTrip(benchmark::State& state) {
    bench::ensureCoreApplication();
    Log::setEnabled(false);
    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    // The follow-up leaves on a later turn of the event loop, as a match's answer to an action does: two
    // separate writes, the second while the first may still wait for its acknowledgement.
    host.onGameAction = [&host](const GameActionMessage& action) {
        host.sendToClient(action);
        QTimer::singleShot(0, &host, [&host] { host.sendToClient(GameActionMessage::endPhase()); });
    };
    host.startHosting();
    GameConnection joiner;
    std::size_t received = 0;
    if (!bench::joinLanHost(joiner, host, "Bench", "0")) {
        state.SkipWithError("the joiner could not take the seat");
        return;
    }
    joiner.onMessage = [&received](const GameMessage&) { ++received; };
    for (auto _ : state) {
        const std::size_t expected = received + 2;
        joiner.send(GameActionMessage::move("player2_unit_1", 3, 4));
        while (received < expected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    joiner.disconnect();
    host.stopHosting();
}
BENCHMARK(BM_LanActionRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
