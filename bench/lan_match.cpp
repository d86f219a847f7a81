// Whole LAN matches over 127.0.0.1 against the same matches played in one process: for each seed, two
// computer seats play a match through a real LAN host and its joiner (every message crosses the socket),
// then the same seed with each message handed to the other side on the event loop's next turn. Both run
// on a virtual clock, so the wall time is the work of the match plus what the sockets add; the goal is a
// LAN match within 1.5 times its in-process twin plus 50 ms. The program prints both wall times per seed,
// whether both plays reached the same end, and the medians. A first match of each kind warms the process
// up untimed.
//
//   quorvane_bench_lan_match [first seed, default 1] [seeds, default 5]

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "controller/unified_game_controller.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "model/match_context.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"

namespace {

using namespace quorvane;

// Caps one play in wall-clock time, measured from the timer that play starts. Both the waits and
// the clock's hold test it, so a lost message ends the play as unfinished instead of hanging the
// program.
constexpr qint64 kRealTimeLimitMs = 120'000;

struct Ending {
    bool finished = false;
    int cycles = 0;
    std::size_t logLines = 0;
    std::vector<std::string> log;
};

// One seat: its controller and its link to the peer.
struct Seat {
    // Neither player is human, so the computer acts for both; localSeat says which of the two this
    // copy owns. Each seat gets a match context of its own on the shared clock, so the two copies
    // share time but no game state.
    Seat(Clock& clock, GameModeConfig config, int localSeat) {
        config.localPlayerNumber = localSeat;
        config.player1IsHuman = false;
        config.player2IsHuman = false;
        config.showPreBattleIntro = false;
        controller = std::make_unique<UnifiedGameController>(
            std::move(config), std::make_shared<MatchContext>(clock, std::make_shared<Random>(1)));
    }
    GameState& state() { return controller->match().arrangeState(); }
    Player seat() { return seatOf(controller->config().localPlayerNumber); }

    std::unique_ptr<UnifiedGameController> controller;
    // Declared after the controller it refers to, so it is destroyed first.
    std::unique_ptr<NetworkMatchLink> link;
};

// The computer keeps its hand, then places its champion and castle on cells drawn from a seeded generator,
// telling the peer each step, as the set-up's clicks would.
void keepHand(Seat& side) {
    side.state().getPlayerState(side.seat()).mulliganUsed = true;
    GameActionMessage kept;
    kept.action = "mulligan_done";
    kept.cardIndex = 0;
    side.controller->posting().announce(kept);
    side.controller->match().apply(game_action::EndMulligan{});
}

// The position queries take no seat, so this seat is made the current player before they are
// asked. If either list is empty, nothing is placed or announced.
void place(Seat& side, Random& random) {
    GameManager& setup = side.controller->match();
    side.state().currentPlayer = side.seat();
    const std::vector<Position> champions = setup.validChampionPositions();
    const std::vector<Position> castles = setup.validCastlePositions();
    if (champions.empty() || castles.empty())
        return;
    const Position champion = champions[static_cast<std::size_t>(random.nextInt(static_cast<int>(champions.size())))];
    setup.apply(game_action::PlaceChampion{side.seat(), champion});
    side.controller->posting().announce(GameActionMessage::placeChampion(champion.row, champion.col));
    // Asked again because the champion now stands on the board; the earlier castle list served to
    // check that there was a cell at all.
    const std::vector<Position> free = setup.validCastlePositions();
    const Position castle = free[static_cast<std::size_t>(random.nextInt(static_cast<int>(free.size())))];
    setup.apply(game_action::PlaceCastle{side.seat(), castle});
    side.controller->posting().announce(GameActionMessage::placeCastle(castle.row, castle.col));
}

// Looks at the condition every 250 ms of virtual time, which costs no real waiting. It returns in
// the same way when the real-time limit passes, so callers must check the state afterwards. The
// clock and timer are held by reference and must outlive the task; waitFor in play sees to that by
// blocking until it ends.
QCoro::Task<void> waitUntil(Clock& clock, const QElapsedTimer& real, std::function<bool()> done) {
    while (!done() && real.elapsed() < kRealTimeLimitMs)
        co_await clock.delay(250);
}

Ending play(std::uint64_t seed, bool overSockets) {
    auto clock = std::make_shared<VirtualClock>();
    // The process-wide clock is swapped for this play's virtual one and put back at the end.
    const std::shared_ptr<Clock> previous = Clock::setInstance(clock);
    QElapsedTimer real;
    real.start();
    // Messages handed over and not yet handled: virtual time stands still while any is on its way.
    int hostSent = 0, clientReceived = 0, clientSent = 0, hostReceived = 0;
    // The handshake is not counted as messages, so this flag holds the clock during it. Otherwise
    // virtual time could jump past the join timeout while the sockets are still at work.
    bool joining = false;
    // Each direction has a sent and a received count. After the host's start message hostSent is 1
    // and clientReceived 0, so time stands still; once the client gets it both are 1 and time may
    // move. Both ends must count the same kinds of message, or the clock stays held until the
    // real-time limit.
    const auto inFlight = [&] { return joining || hostSent != clientReceived || clientSent != hostReceived; };
    clock->setHoldWhile([&] { return inFlight() && real.elapsed() < kRealTimeLimitMs; });

    // Port 0 lets the system pick a free port, read back once hosting has started. In process the
    // host never starts and just carries the onGameAction callback.
    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    GameConnection connection(clock.get());
    if (overSockets) {
        host.startHosting();
        joining = true;
        std::string url = "ws://127.0.0.1:" + std::to_string(host.port());
        QCoro::waitFor(connection.connect(std::move(url)));
        JoinRequest request{"Client", "0.1.0"};
        QCoro::waitFor(connection.join(std::move(request), GameConnection::kLanJoinTimeoutMs));
        joining = false;
    }
    // Qt drops a pending single shot when its context object is gone. The mailbox is declared
    // after the host and connection, so it goes before the objects its callbacks refer to.
    QObject mailbox;
    // Counts before handing over, so the clock is held from the moment of sending. The in-process
    // path copies the message, because it is delivered after this call has returned.
    const auto toClient = [&](const GameMessage& message) {
        ++hostSent;
        if (overSockets)
            host.sendToClient(message);
        else
            QTimer::singleShot(0, &mailbox, [&connection, message] { connection.onMessage(message); });
    };

    Seat hostSeat(*clock, GameModeConfig::lanHost("Host", "Client"), 1);
    hostSeat.controller->session().setGameSeed(seed);
    hostSeat.link = std::make_unique<NetworkMatchLink>(*hostSeat.controller, toClient);
    host.onGameAction = [&](const GameActionMessage& action) {
        ++hostReceived;
        hostSeat.link->handleClientAction(action);
    };
    QCoro::waitFor(hostSeat.controller->initialize(bench::packagedCardPool()));

    Seat clientSeat(*clock, GameModeConfig::lanClient("Client", "Host"), 2);
    std::optional<GameStartMessage> start;
    // Every arrival is counted, even one dropped because the client has no link yet, so that the
    // two counts meet again. The first start message is kept and later ones are ignored.
    connection.onMessage = [&](const GameMessage& message) {
        ++clientReceived;
        if (const auto* received = message.getIf<GameStartMessage>()) {
            if (!start)
                start = *received;
        } else if (clientSeat.link) {
            clientSeat.link->handlePeerMessage(message);
        }
    };
    toClient(NetworkGameStart::fromMatch(hostSeat.state(), 2, static_cast<std::uint32_t>(seed)));
    QCoro::waitFor(waitUntil(*clock, real, [&] { return start.has_value(); }));
    Ending ending;
    // A result that tests true from adopt skips the match and leaves the default, unfinished
    // ending. The start is adopted before the client's controller is initialized, and the link is
    // made after that.
    if (start && !NetworkGameStart::adopt(*clientSeat.controller, *start, bench::packagedCardPool())) {
        QCoro::waitFor(clientSeat.controller->initialize(bench::packagedCardPool()));
        clientSeat.link = std::make_unique<NetworkMatchLink>(*clientSeat.controller, [&](const GameMessage& message) {
            // The host's callback counts game actions alone, so other messages leave uncounted; in
            // process they are not delivered at all.
            if (!message.is<GameActionMessage>()) {
                if (overSockets)
                    connection.send(message);
                return;
            }
            ++clientSent;
            if (overSockets)
                connection.send(message);
            else
                QTimer::singleShot(
                    0, &mailbox, [&host, action = *message.getIf<GameActionMessage>()] { host.onGameAction(action); });
        });
        // Each seat draws from its own generator, so seed 1 gives the host 2 and the client 3 in
        // both kinds of play, whichever seat places first.
        Random hostCells(seed + 1), clientCells(seed + 2);
        keepHand(clientSeat);
        keepHand(hostSeat);
        QCoro::waitFor(waitUntil(*clock, real, [&] {
            return hostSeat.state().phase == GamePhase::setup && clientSeat.state().phase == GamePhase::setup;
        }));
        place(hostSeat, hostCells);
        place(clientSeat, clientCells);
        // Also waits for the last messages to be handled, so the links are not removed while some
        // are still on their way.
        QCoro::waitFor(waitUntil(*clock, real, [&] {
            return hostSeat.state().phase == GamePhase::gameOver && clientSeat.state().phase == GamePhase::gameOver &&
                   !inFlight();
        }));
        // Checked again because the wait may have ended at the time limit. The cycles and log come
        // from the host's copy, and the log is copied since the seat is gone after return.
        ending.finished = clientSeat.state().phase == GamePhase::gameOver;
        ending.cycles = hostSeat.state().turnNumber;
        ending.log = hostSeat.state().log;
        ending.logLines = ending.log.size();
    }
    // The links go before the controllers they refer to are disposed. The hold is cleared because
    // its callback refers to locals of this function.
    clientSeat.link.reset();
    hostSeat.link.reset();
    clientSeat.controller->dispose();
    hostSeat.controller->dispose();
    connection.disconnect();
    host.stopHosting();
    clock->setHoldWhile(nullptr);
    Clock::setInstance(previous);
    return ending;
}

struct Timed {
    Ending ending;
    double wallMs = 0;
};

// The time covers the whole play, with hosting, joining, loading and teardown.
Timed timed(std::uint64_t seed, bool overSockets) {
    QElapsedTimer wall;
    wall.start();
    Timed result{play(seed, overSockets), 0};
    result.wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    return result;
}

// Sorts its own copy. An even count gives the upper middle value: of four, the third smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication application(argc, argv);
    Log::setEnabled(false);
    const std::uint64_t first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    // Zero, a negative number or text that is not a number still runs one seed.
    const int seeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    timed(first, true);
    timed(first, false);
    std::vector<double> lan, local;
    bool allWithin = true;
    for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(seeds); ++seed) {
        const Timed overSockets = timed(seed, true);
        const Timed inProcess = timed(seed, false);
        // Two unfinished plays never count as the same match.
        const bool same = overSockets.ending.finished && inProcess.ending.finished &&
                          overSockets.ending.cycles == inProcess.ending.cycles &&
                          overSockets.ending.log == inProcess.ending.log;
        // An in-process time of 200 ms allows the LAN match 350 ms.
        const double limit = 1.5 * inProcess.wallMs + 50;
        allWithin = allWithin && overSockets.wallMs <= limit;
        std::printf("seed %llu: LAN %.1f ms, in-process %.1f ms (limit %.1f ms), %d cycles, %zu log lines, %s\n",
                    static_cast<unsigned long long>(seed), overSockets.wallMs, inProcess.wallMs, limit,
                    overSockets.ending.cycles, overSockets.ending.logLines, same ? "same match" : "NOT THE SAME MATCH");
        lan.push_back(overSockets.wallMs);
        local.push_back(inProcess.wallMs);
    }
    std::printf("median: LAN %.1f ms, in-process %.1f ms; every LAN match within 1.5x + 50 ms: %s\n", median(lan),
                median(local), allWithin ? "yes" : "no");
    // A missed limit or a differing match shows in the printed text, not in the exit code.
    return 0;
}
