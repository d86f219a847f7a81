#include "support/headless_lan_match.h"

#include <QElapsedTimer>
#include <QHostAddress>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "foundation/random.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"
#include "net/match_messages.h"
#include "support/game_manager_probe.h"
#include "support/lan_match_people.h"
#include "support/scripted_person.h"
#include "support/slot_turn_hooks.h"

namespace quorvane::testing {

namespace {

constexpr std::int64_t kLanRealTimeLimitMs = 240'000;

// One side of the match: its controller (with its console lines) and its link to the peer.
struct LanSide {
    LanSide(Clock& clock, GameModeConfig config) : harness(clock, std::move(config)) {}

    GameState& state() { return harness->match().arrangeState(); }
    Player localSeat() { return seatOf(harness->config().localPlayerNumber); }

    ControllerHarness harness;
    std::unique_ptr<SlotTurnHooks> turnHooks;  // in front of the match's own, while the side lasts
    std::unique_ptr<NetworkMatchLink> link;
};

GameModeConfig computerPlays(GameModeConfig config, int localSeat) {
    config.player1IsHuman = false;
    config.player2IsHuman = false;
    config.localPlayerNumber = localSeat;
    config.showPreBattleIntro = false;
    return config;
}

// The seats as the LAN screens configure them, the host a person on seat 1 and the client's seat its
// computer's.
GameModeConfig personHosts(const LanMatchPlan& plan) {
    GameModeConfig config = GameModeConfig::lanHost(plan.hostName, plan.clientName);
    config.showPreBattleIntro = false;
    return config;
}

GameModeConfig computerJoins(const LanMatchPlan& plan) {
    GameModeConfig config = GameModeConfig::lanClient(plan.clientName, plan.hostName);
    config.player2IsHuman = false;
    config.showPreBattleIntro = false;
    return config;
}

// The local computer seat keeps its hand and places its champion and castle on cells drawn from a
// seeded generator, telling the peer each step, as a person's clicks would.
void computerKeepsHand(LanSide& side) {
    side.state().getPlayerState(side.localSeat()).mulliganUsed = true;
    GameActionMessage kept;
    kept.action = "mulligan_done";
    kept.cardIndex = 0;
    side.harness->posting().announce(kept);
    side.harness->match().apply(game_action::EndMulligan{});
}

void placeChampionAndCastle(LanSide& side, Random& random) {
    GameManager& setup = side.harness->match();
    side.state().currentPlayer = side.localSeat();
    const std::vector<Position> champions = setup.validChampionPositions();
    ASSERT_FALSE(champions.empty());
    const Position champion = champions[static_cast<std::size_t>(random.nextInt(static_cast<int>(champions.size())))];
    ASSERT_EQ(setup.apply(game_action::PlaceChampion{side.localSeat(), champion}).error(), std::nullopt);
    side.harness->posting().announce(GameActionMessage::placeChampion(champion.row, champion.col));
    const std::vector<Position> castles = setup.validCastlePositions();
    ASSERT_FALSE(castles.empty());
    const Position castle = castles[static_cast<std::size_t>(random.nextInt(static_cast<int>(castles.size())))];
    ASSERT_EQ(setup.apply(game_action::PlaceCastle{side.localSeat(), castle}).error(), std::nullopt);
    side.harness->posting().announce(GameActionMessage::placeCastle(castle.row, castle.col));
}

// What a match's board holds, by instance id: cell, HP, owner.
std::map<std::string, std::string> boardOf(const GameState& state) {
    std::map<std::string, std::string> units;
    for (const UnitRef& unit : state.allUnits())
        units[unit->instanceId] = unit->card->id + " at " + unit->position.toString() + " HP " +
                                  std::to_string(unit->currentHp) + " of " + std::string(displayForm(unit->owner));
    return units;
}

// Frames handed to a socket and not yet handled on the other end: while any is in flight, virtual time
// stands still (the loop waits for the socket, not for a timer).
struct InFlight {
    int hostSent = 0, clientReceived = 0, clientSent = 0, hostReceived = 0;
    bool joining = false;
    bool any() const { return joining || hostSent != clientReceived || clientSent != hostReceived; }
};

QCoro::Task<void> waitUntil(Clock& clock, const QElapsedTimer& real, std::function<bool()> done) {
    while (!done() && real.elapsed() < kLanRealTimeLimitMs)
        co_await clock.delay(250);
}

// The steps both sides run for an attack and a death, as their diagnostics name them.
std::vector<std::string> combatSteps(const std::vector<std::string>& console) {
    std::vector<std::string> steps;
    for (const std::string& line : console) {
        if (line.find("[Attack] ") != std::string::npos || line.find("[OnKill] ") != std::string::npos ||
            line.find("Processing on-death effects") != std::string::npos ||
            line.find("Resolving link: ") != std::string::npos ||
            line.find("[EffectResolver] Result: ") != std::string::npos)
            steps.push_back(line);
    }
    return steps;
}

void recordShifts(LanSide& side, std::vector<bool>& shifts) {
    side.turnHooks = std::make_unique<SlotTurnHooks>(GameManagerProbe::turns(side.harness->match()));
    SlotTurnHooks& turns = *side.turnHooks;
    turns.onLumenarShift = [&shifts, &turns](bool sun) {
        shifts.push_back(sun);
        return std::move(*turns.fallback().lumenarShift(sun));
    };
}

}  // namespace

LanMatchOutcome playHeadlessLanMatch(const LanMatchPlan& plan) {
    VirtualTime time;
    QElapsedTimer real;
    real.start();
    InFlight flight;
    time.clock().setHoldWhile([&] { return flight.any() && real.elapsed() < kLanRealTimeLimitMs; });
    const ControllerCardPool pool = packagedControllerPool();
    LanMatchOutcome outcome;

    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    host.startHosting();
    GameConnection connection(&time.clock());
    // The host gives a new connection a while to ask to join: virtual time stands still until it has.
    flight.joining = true;
    EXPECT_TRUE(runTask(connection.connect("ws://127.0.0.1:" + std::to_string(host.port()))));
    const GameConnection::JoinOutcome joined =
        runTask(connection.join(JoinRequest{plan.clientName, "0.1.0"}, GameConnection::kLanJoinTimeoutMs));
    flight.joining = false;
    EXPECT_TRUE(joined.joined()) << joined.reason;

    // The host builds its match first and sends it.
    GameModeConfig hostConfig = plan.personOnHost
                                    ? personHosts(plan)
                                    : computerPlays(GameModeConfig::lanHost(plan.hostName, plan.clientName), 1);
    if (!plan.deckCardIds.empty()) {
        hostConfig.p1DeckCardIds = plan.deckCardIds;
        hostConfig.p2DeckCardIds = plan.deckCardIds;
    }
    LanSide hostSide(time.clock(), hostConfig);
    hostSide.harness->session().setGameSeed(plan.seed);
    hostSide.link = std::make_unique<NetworkMatchLink>(*hostSide.harness, [&](const GameMessage& message) {
        ++flight.hostSent;
        host.sendToClient(message);
    });
    host.onGameAction = [&](const GameActionMessage& action) {
        ++flight.hostReceived;
        hostSide.link->handleClientAction(action);
    };
    hostSide.harness.initialize(pool);
    EXPECT_FALSE(hostSide.harness->status().initError());
    recordShifts(hostSide, outcome.hostShifts);

    // The client waits for it, then builds the same match.
    LanSide clientSide(time.clock(), plan.personOnHost
                                         ? computerJoins(plan)
                                         : computerPlays(GameModeConfig::lanClient(plan.clientName, plan.hostName), 2));
    std::optional<GameStartMessage> start;
    connection.onMessage = [&](const GameMessage& message) {
        ++flight.clientReceived;
        if (const auto* received = message.getIf<GameStartMessage>()) {
            if (!start)
                start = *received;
        } else if (clientSide.link) {
            clientSide.link->handlePeerMessage(message);
        }
    };
    ++flight.hostSent;
    host.sendToClient(NetworkGameStart::fromMatch(hostSide.state(), 2, static_cast<std::uint32_t>(plan.seed)));
    runTask(waitUntil(time.clock(), real, [&] { return start.has_value(); }));
    if (!start)
        return outcome;
    EXPECT_EQ(NetworkGameStart::adopt(*clientSide.harness, *start, pool), std::nullopt);
    clientSide.harness.initialize(pool);
    EXPECT_FALSE(clientSide.harness->status().initError());
    recordShifts(clientSide, outcome.clientShifts);
    if (plan.arrange) {
        plan.arrange(hostSide.state());
        plan.arrange(clientSide.state());
    }
    clientSide.link = std::make_unique<NetworkMatchLink>(*clientSide.harness, [&](const GameMessage& message) {
        if (message.is<GameActionMessage>())
            ++flight.clientSent;
        connection.send(message);
    });

    const auto bothOver = [&] {
        return hostSide.state().phase == GamePhase::gameOver && clientSide.state().phase == GamePhase::gameOver &&
               !flight.any();
    };
    if (plan.personOnHost) {
        LanMatchPeople people(plan.seed);
        ControllerPersonDriver driver(*hostSide.harness);
        while (!bothOver() && real.elapsed() < kLanRealTimeLimitMs) {
            people.act(*hostSide.harness, *clientSide.harness, driver, [&] {
                time.clock().runUntil([&] { return !flight.any() || real.elapsed() >= kLanRealTimeLimitMs; });
            });
            runTask(sleepFor(time.clock(), LanMatchPeople::kSliceMs));
        }
    } else {
        Random hostCells(plan.seed + 1), clientCells(plan.seed + 2);
        computerKeepsHand(clientSide);
        computerKeepsHand(hostSide);
        runTask(waitUntil(time.clock(), real, [&] {
            return hostSide.state().phase == GamePhase::setup && clientSide.state().phase == GamePhase::setup;
        }));
        placeChampionAndCastle(hostSide, hostCells);
        placeChampionAndCastle(clientSide, clientCells);
    }

    // Both matches end by their own rules; the client's may follow the host's by a few animations.
    runTask(waitUntil(time.clock(), real, bothOver));
    runTask(sleepFor(time.clock(), 10'000));

    outcome.finished = hostSide.state().phase == GamePhase::gameOver && clientSide.state().phase == GamePhase::gameOver;
    outcome.cycles = hostSide.state().turnNumber;
    outcome.hostLog = hostSide.state().log;
    outcome.clientLog = clientSide.state().log;
    outcome.hostBoard = boardOf(hostSide.state());
    outcome.clientBoard = boardOf(clientSide.state());
    for (const auto& card : hostSide.state().player1.hand)
        outcome.hostHand.push_back(card->id);
    for (const auto& card : clientSide.state().player1.hand)
        outcome.clientHand.push_back(card->id);
    outcome.hostWinner = hostSide.harness->session().result().winnerSeat;
    outcome.clientWinner = clientSide.harness->session().result().winnerSeat;
    outcome.hostReason = hostSide.harness->session().result().reason;
    outcome.clientReason = clientSide.harness->session().result().reason;
    outcome.hostSteps = combatSteps(hostSide.harness.console);
    outcome.clientSteps = combatSteps(clientSide.harness.console);
    outcome.host = seatRecordOf(*hostSide.harness);
    outcome.client = seatRecordOf(*clientSide.harness);

    hostSide.link.reset();
    clientSide.link.reset();
    hostSide.harness->dispose();
    clientSide.harness->dispose();
    connection.disconnect();
    host.stopHosting();
    time.clock().setHoldWhile(nullptr);
    return outcome;
}

}  // namespace quorvane::testing
