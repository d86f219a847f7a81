// A seated LAN peer floods the host with battle acts out of turn ("move", "attack", "battle_ability",
// "berserk", "skip_battle" in turn, each naming a unit id of the given size) over 127.0.0.1, while the host's
// match waits in the mulligan. The host keeps at most 64 such acts waiting and answers the others; the
// program prints the acts kept waiting, the answers, and how much the process's resident memory grew from
// before the flood to after it (the frames' own buffers come and go on the way). The goal: a few MB at most,
// whatever the frames' size.
//
//   quorvane_bench_lan_battle_flood [frames, default 10000] [id bytes, default 500000]

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QHostAddress>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
#include "model/match_context.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"

namespace {

using namespace quorvane;

// The resident set of this process, in kB ("VmRSS" of /proc/self/status).
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

GameActionMessage floodFrame(int index, const std::string& id) {
    switch (index % 5) {
        case 0:
            return GameActionMessage::move(id, 5, 6);
        case 1:
            return GameActionMessage::attack(id, "player1_champion");
        case 2:
            return GameActionMessage{.action = "battle_ability", .unitId = id};
        case 3:
            return GameActionMessage{.action = "berserk", .unitId = id};
        default:
            return GameActionMessage{.action = "skip_battle", .unitId = id};
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication application(argc, argv);
    Log::setEnabled(false);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const std::size_t idBytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 500'000;

    auto context = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(7));
    GameManager match(context);
    std::vector<std::shared_ptr<const CardModel>> deck(20, bench::packagedCard("unit_black_016"));
    match.initializeGame(bench::packagedCard("hero_queen_hearts"), deck, "Host", bench::packagedCard("hero_king_clubs"),
                         deck, "Client", GameOptions{.isMultiplayer = true, .player1IsAI = false, .player2IsAI = true});

    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    int received = 0, answered = 0;
    RemotePlayerController remote(match, Player::player2,
                                  [&host](const GameMessage& message) { host.sendToClient(message); });
    host.onGameAction = [&](const GameActionMessage& action) {
        ++received;
        remote.handleGameAction(action);
    };
    host.startHosting();
    GameConnection peer;
    if (!bench::joinLanHost(peer, host, "Flood", "0.1.0")) {
        std::printf("the peer could not take the seat\n");
        return 1;
    }
    peer.onMessage = [&answered](const GameMessage& message) {
        if (message.is<ActionResultMessage>())
            ++answered;
    };

    const long before = residentKb();
    const std::string id = "player2_unit_" + std::string(idBytes, 'x');
    // A few frames at a time, so that the peer's own send buffer does not hold the whole flood.
    constexpr int kBatch = 20;
    for (int sent = 0; sent < frames;) {
        for (int i = 0; i < kBatch && sent < frames; ++i, ++sent)
            peer.send(floodFrame(sent, id));
        while (received < sent)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    while (answered < frames - static_cast<int>(remote.pendingBattleActionCount()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const long after = residentKb();

    std::printf(
        "%d frames of %zu-byte ids: %zu acts waiting, %d answered; resident memory %ld kB before, %ld kB "
        "after: %+ld kB\n",
        frames, id.size(), remote.pendingBattleActionCount(), answered, before, after, after - before);
    peer.disconnect();
    host.stopHosting();
    return 0;
}
