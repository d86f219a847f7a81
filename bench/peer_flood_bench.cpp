// A seated peer floods the other copy of a LAN match over 127.0.0.1, in both directions: a joiner flooding the
// real host, and a hostile host flooding a joiner (which plays the host's seat through the same remote player).
// First 70 acts that wait for the peer's main phase, each with a long tribute list (8 ids of 60 KB); then, in
// the peer's main phase, 500 "summon" acts of about 600 KB each; then one real summon and the end of the phase.
// Every held act is bounded in count and in bytes: the flood is refused, and the match goes on (the real
// summon stands and the phase ends). The program prints, for each direction, the acts refused, whether the
// match went on, and how much the process's resident memory grew over the flood (the goal: under 20 MB).
//
//   quorvane_bench_peer_flood_bench [main-phase acts, default 500] [their card id bytes, default 600000]

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QHostAddress>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "controller/remote_player_controller.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "lan_join.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/match_context.h"
#include "model/player_state.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"

namespace {

using namespace quorvane;

constexpr int kWaitingActs = 70;
constexpr std::size_t kTributeIds = 8;
constexpr std::size_t kTributeIdBytes = 60'000;

// The resident set of this process, in kB ("VmRSS" of /proc/self/status).
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void runEvents(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

struct Outcome {
    int refused = 0;
    bool summonStands = false;
    bool phaseEnded = false;
    long beforeKb = 0, afterKb = 0;
};

// The flood from the seat `flooder` at the copy that plays it as its peer; `atHost`: the joiner floods the
// host, else the host floods the joiner.
Outcome flood(bool atHost, int mainActs, std::size_t idBytes) {
    const Player flooder = atHost ? Player::player2 : Player::player1;
    auto context = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(7));
    GameManager match(context);
    std::vector<std::shared_ptr<const CardModel>> deck(20, bench::packagedCard("unit_black_016"));
    match.initializeGame(bench::packagedCard("hero_queen_hearts"), deck, "Host", bench::packagedCard("hero_king_clubs"),
                         deck, "Client", GameOptions{.debugMode = true, .player1IsAI = true, .player2IsAI = true});
    match.apply(game_action::EndMulligan{});
    GameState& state = match.arrangeState();
    // The receiving seat's end phase: the peer's main phase comes next, and its acts wait for it.
    state.phase = GamePhase::endPhase;
    state.currentPlayer = flooder == Player::player1 ? Player::player2 : Player::player1;
    const auto real = bench::packagedCard("unit_black_016");
    state.getPlayerState(flooder).hand = {real};
    state.getPlayerState(flooder).flow = 20;

    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    GameConnection joiner;
    Outcome outcome;
    int received = 0;
    // Each refusal is logged, answered or not (the joiner answers nothing: the host answers its own acts).
    context->diagnostics = [&outcome](const std::string& line) {
        if (line.find(RemotePlayerController::kPartedLine) != std::string::npos)
            ++outcome.refused;
    };
    RemotePlayerController remote(match, flooder, [&](const GameMessage& message) {
        if (atHost)
            host.sendToClient(message);
    });
    if (atHost) {
        host.onGameAction = [&](const GameActionMessage& action) {
            ++received;
            remote.handleGameAction(action);
        };
    } else {
        joiner.onMessage = [&](const GameMessage& message) {
            if (const auto* action = message.getIf<GameActionMessage>()) {
                ++received;
                remote.handleGameAction(*action);
            }
        };
    }
    host.startHosting();
    if (!bench::joinLanHost(joiner, host, "Flood", "0.1.0")) {
        std::printf("the joiner could not take the seat\n");
        return outcome;
    }
    const auto send = [&](const GameActionMessage& action) {
        if (atHost)
            joiner.send(action);
        else
            host.sendToClient(action);
    };
    int sent = 0;
    // A few frames at a time, so that the sender's own buffer does not hold the whole flood.
    const auto sendAll = [&](int count, const std::function<GameActionMessage()>& make) {
        for (int i = 0; i < count; ++i) {
            send(make());
            ++sent;
            if (sent % 10 == 0)
                runEvents([&] { return received >= sent; });
        }
        runEvents([&] { return received >= sent; });
    };
    remote.setSendsResults(atHost);

    outcome.beforeKb = residentKb();
    sendAll(kWaitingActs, [&] {
        GameActionMessage summon = GameActionMessage::summon(real->id, 0, 5, 5);
        summon.tributeUnitIds = std::vector<std::string>(kTributeIds, std::string(kTributeIdBytes, 't'));
        return summon;
    });
    // The peer's main phase begins here.
    state.phase = GamePhase::mainPhase;
    state.currentPlayer = flooder;
    bool mainPhaseDone = false;
    spawnDetached(
        [](RemotePlayerController& peer, bool& done) -> QCoro::Task<void> {
            co_await peer.processRemoteMainPhase();
            done = true;
        }(remote, mainPhaseDone),
        "bench");
    const std::string longId(idBytes, 'c');
    sendAll(mainActs, [&] { return GameActionMessage::summon(longId, 0, 5, 5); });
    const std::vector<Position> cells = match.validSummonPlacements(*real, flooder);
    const Position cell = cells.empty() ? Position{5, 5} : cells.front();
    sendAll(1, [&] { return GameActionMessage::summon(real->id, 0, cell.row, cell.col); });
    sendAll(1, [] { return GameActionMessage::endPhase(); });
    runEvents([&] { return mainPhaseDone; });
    outcome.afterKb = residentKb();
    outcome.phaseEnded = mainPhaseDone;
    const UnitRef standing = state.getUnitAt(cell);
    outcome.summonStands = standing && standing->card->id == real->id && standing->owner == flooder;
    joiner.disconnect();
    host.stopHosting();
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication application(argc, argv);
    Log::setEnabled(false);
    const int mainActs = argc > 1 ? std::atoi(argv[1]) : 500;
    const std::size_t idBytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 600'000;
    for (const bool atHost : {true, false}) {
        const Outcome outcome = flood(atHost, mainActs, idBytes);
        std::printf(
            "%s: %d waiting acts with %zu tribute ids of %zu bytes, %d main-phase acts of %zu-byte card ids: "
            "%d refused; the real summon %s, the main phase %s; resident memory %ld kB before, %ld kB after: "
            "%+ld kB\n",
            atHost ? "at the host (a joiner floods)" : "at a joiner (the host floods)", kWaitingActs, kTributeIds,
            kTributeIdBytes, mainActs, idBytes, outcome.refused, outcome.summonStands ? "stands" : "is missing",
            outcome.phaseEnded ? "ended" : "did not end", outcome.beforeKb, outcome.afterKb,
            outcome.afterKb - outcome.beforeKb);
    }
    return 0;
}
