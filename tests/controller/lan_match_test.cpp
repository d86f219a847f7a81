// Two matches in one process, joined through a real LAN host on 127.0.0.1: the host's seat and the
// client's seat are each played by this process's computer, every action crosses the socket, and both
// copies of the match must end in the same state.

#include <QElapsedTimer>
#include <QHostAddress>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "controller_fixture.h"
#include "foundation/random.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"
#include "net/match_messages.h"
#include "support/game_manager_probe.h"
#include "support/scripted_person.h"
#include "support/slot_turn_hooks.h"

namespace quorvane::testing {
namespace {

constexpr std::int64_t kRealTimeLimitMs = 240'000;

// One side of the match: its controller (with its console lines) and its link to the peer.
struct LanSide {
    LanSide(Clock& clock, GameModeConfig config) : harness(clock, std::move(config)) {}

    GameState& state() { return harness->match().arrangeState(); }
    Player localSeat() { return UnifiedGameController::seatOf(harness->config.localPlayerNumber); }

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

// The local computer seat keeps its hand and places its champion and castle on cells drawn from a
// seeded generator, telling the peer each step, as a person's clicks would.
void keepHand(LanSide& side) {
    side.state().getPlayerState(side.localSeat()).mulliganUsed = true;
    GameActionMessage kept;
    kept.action = "mulligan_done";
    kept.cardIndex = 0;
    side.harness->mirror().send(kept);
    side.harness->match().apply(game_action::EndMulligan{});
}

void placeChampionAndCastle(LanSide& side, Random& random) {
    GameManager& setup = side.harness->match();
    side.state().currentPlayer = side.localSeat();
    const std::vector<Position> champions = setup.validChampionPositions();
    ASSERT_FALSE(champions.empty());
    const Position champion = champions[static_cast<std::size_t>(random.nextInt(static_cast<int>(champions.size())))];
    ASSERT_EQ(setup.apply(game_action::PlaceChampion{side.localSeat(), champion}).error(), std::nullopt);
    side.harness->mirror().send(GameActionMessage::placeChampion(champion.row, champion.col));
    const std::vector<Position> castles = setup.validCastlePositions();
    ASSERT_FALSE(castles.empty());
    const Position castle = castles[static_cast<std::size_t>(random.nextInt(static_cast<int>(castles.size())))];
    ASSERT_EQ(setup.apply(game_action::PlaceCastle{side.localSeat(), castle}).error(), std::nullopt);
    side.harness->mirror().send(GameActionMessage::placeCastle(castle.row, castle.col));
}

// What a match's board holds, by instance id: cell, HP, owner.
std::map<std::string, std::string> boardOf(const GameState& state) {
    std::map<std::string, std::string> units;
    for (const UnitRef& unit : state.allUnits())
        units[unit->instanceId] = unit->card->id + " at " + unit->position.toString() + " HP " +
                                  std::to_string(unit->currentHp) + " of " + std::string(displayForm(unit->owner));
    return units;
}

bool logHas(const std::vector<std::string>& log, const std::string& needle) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(needle) != std::string::npos; });
}

// Frames handed to a socket and not yet handled on the other end: while any is in flight, virtual time
// stands still (the loop waits for the socket, not for a timer).
struct InFlight {
    int hostSent = 0, clientReceived = 0, clientSent = 0, hostReceived = 0;
    bool joining = false;
    bool any() const { return joining || hostSent != clientReceived || clientSent != hostReceived; }
};

QCoro::Task<void> waitUntil(Clock& clock, const QElapsedTimer& real, std::function<bool()> done) {
    while (!done() && real.elapsed() < kRealTimeLimitMs)
        co_await clock.delay(250);
}

// The set-up lines come in the order each side saw its own and the peer's placements; from the line
// after the last castle on, both logs must be the same line for line.
std::size_t setupEnd(const std::vector<std::string>& log) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(" placed Castle at ") != std::string::npos)
            end = i + 1;
    }
    return end;
}

std::vector<std::string> sortedPrefix(const std::vector<std::string>& log, std::size_t end) {
    std::vector<std::string> lines(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(end));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines after set-up that both sides write alike: each side logs only the moves it sees, and names the
// cell of the other side's summon only when it sees that cell.
std::vector<std::string> sharedLines(const std::vector<std::string>& log, std::size_t from) {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < log.size(); ++i) {
        std::string line = log[i];
        if (line.find(" moved to Position(") != std::string::npos)
            continue;
        const std::size_t cell = line.find(" at Position(");
        if (cell != std::string::npos && line.find(" summoned ") != std::string::npos)
            line.erase(cell);
        lines.push_back(std::move(line));
    }
    return lines;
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

// Units rich in the steps an attack can run: on-attack, on-hit, when-attacked and lifesteal.
std::vector<std::string> combatDeck() {
    std::vector<std::string> deck;
    for (const char* id :
         {"unit_black_017", "unit_black_003", "unit_black_002", "unit_white_026", "unit_white_023", "unit_white_009",
          "unit_black_004", "unit_white_025", "unit_white_021", "unit_white_012", "unit_black_020", "unit_black_016"}) {
        deck.insert(deck.end(), 3, id);
    }
    return deck;
}

struct LanMatchOutcome {
    bool finished = false;
    int cycles = 0;
    std::vector<std::string> hostLog, clientLog;
    std::map<std::string, std::string> hostBoard, clientBoard;
    std::vector<std::string> hostHand, clientHand;  // the host's seat's hand, as each side holds it
    std::optional<Player> hostWinner, clientWinner;
    std::optional<std::string> hostReason, clientReason;
    std::vector<std::string> hostSteps, clientSteps;
    std::vector<bool> hostShifts, clientShifts;  // each Sun (true) or Moon (false) cycle as it began
};

void recordShifts(LanSide& side, std::vector<bool>& shifts) {
    side.turnHooks = std::make_unique<SlotTurnHooks>(GameManagerProbe::turns(side.harness->match()));
    SlotTurnHooks& turns = *side.turnHooks;
    turns.onLumenarShift = [&shifts, &turns](bool sun) {
        shifts.push_back(sun);
        return std::move(*turns.fallback().lumenarShift(sun));
    };
}

enum class Decks { combat, random };
// Who plays the host's seat: the computer, or the scripted person through the controller's operations.
enum class HostSeat { computer, person };

// Hosts a match on 127.0.0.1, joins it from a client in the same process, plays it to its end with the
// computer on the client's seat and returns what both sides hold.
LanMatchOutcome playLanMatch(std::uint32_t seed, Decks decks, HostSeat hostSeat = HostSeat::computer) {
    VirtualTime time;
    QElapsedTimer real;
    real.start();
    InFlight flight;
    time.clock().setHoldWhile([&] { return flight.any() && real.elapsed() < kRealTimeLimitMs; });
    const ControllerCardPool pool = packagedControllerPool();
    LanMatchOutcome outcome;

    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    host.startHosting();
    GameConnection connection(&time.clock());
    // The host gives a new connection a while to ask to join: virtual time stands still until it has.
    flight.joining = true;
    EXPECT_TRUE(runTask(connection.connect("ws://127.0.0.1:" + std::to_string(host.port()))));
    const GameConnection::JoinOutcome joined =
        runTask(connection.join(JoinRequest{"Client", "0.1.0"}, GameConnection::kLanJoinTimeoutMs));
    flight.joining = false;
    EXPECT_TRUE(joined.joined()) << joined.reason;

    // The host builds its match first and sends it.
    GameModeConfig hostConfig = computerPlays(GameModeConfig::lanHost("Host", "Client"), 1);
    hostConfig.player1IsHuman = hostSeat == HostSeat::person;
    if (decks == Decks::combat) {
        hostConfig.p1DeckCardIds = combatDeck();
        hostConfig.p2DeckCardIds = combatDeck();
    }
    LanSide hostSide(time.clock(), hostConfig);
    hostSide.harness->session().setGameSeed(seed);
    hostSide.link = std::make_unique<NetworkMatchLink>(*hostSide.harness, [&](const GameMessage& message) {
        ++flight.hostSent;
        host.sendToClient(message);
    });
    host.onGameAction = [&](const GameActionMessage& action) {
        ++flight.hostReceived;
        hostSide.link->handleClientAction(action);
    };
    hostSide.harness.initialize(pool);
    EXPECT_FALSE(hostSide.harness->initError);
    recordShifts(hostSide, outcome.hostShifts);

    // The client waits for it, then builds the same match.
    LanSide clientSide(time.clock(), computerPlays(GameModeConfig::lanClient("Client", "Host"), 2));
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
    host.sendToClient(NetworkGameStart::fromMatch(hostSide.state(), 2, seed));
    runTask(waitUntil(time.clock(), real, [&] { return start.has_value(); }));
    if (!start)
        return outcome;
    EXPECT_EQ(NetworkGameStart::adopt(*clientSide.harness, *start, pool), std::nullopt);
    clientSide.harness.initialize(pool);
    EXPECT_FALSE(clientSide.harness->initError);
    recordShifts(clientSide, outcome.clientShifts);
    clientSide.link = std::make_unique<NetworkMatchLink>(*clientSide.harness, [&](const GameMessage& message) {
        if (message.is<GameActionMessage>())
            ++flight.clientSent;
        connection.send(message);
    });

    const auto bothOver = [&] {
        return hostSide.state().phase == GamePhase::gameOver && clientSide.state().phase == GamePhase::gameOver &&
               !flight.any();
    };
    Random hostCells(seed + 1), clientCells(seed + 2);
    keepHand(clientSide);
    if (hostSeat == HostSeat::person) {
        // The person keeps its hand and places by its own decisions, looking at its match every 50 ms.
        ScriptedPerson person;
        ControllerPersonDriver driver(*hostSide.harness);
        bool placed = false;
        while (!bothOver() && real.elapsed() < kRealTimeLimitMs) {
            if (!placed && clientSide.state().phase == GamePhase::setup) {
                placed = true;
                placeChampionAndCastle(clientSide, clientCells);
            }
            if (const std::optional<PersonDecision> decision = person.decide(*hostSide.harness))
                driver.carryOut(*decision);
            runTask(sleepFor(time.clock(), 50));
        }
    } else {
        keepHand(hostSide);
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
    outcome.hostWinner = hostSide.harness->result().winnerSeat;
    outcome.clientWinner = clientSide.harness->result().winnerSeat;
    outcome.hostReason = hostSide.harness->result().reason;
    outcome.clientReason = clientSide.harness->result().reason;
    outcome.hostSteps = combatSteps(hostSide.harness.console);
    outcome.clientSteps = combatSteps(clientSide.harness.console);

    hostSide.link.reset();
    clientSide.link.reset();
    hostSide.harness->dispose();
    clientSide.harness->dispose();
    connection.disconnect();
    host.stopHosting();
    time.clock().setHoldWhile(nullptr);
    return outcome;
}

// Both sides hold the same match at its end: the log line for line after set-up (as far as both see it), every
// unit's cell and HP, the result, the steps of every attack and death and the Sun and Moon cycles.
// With a person on the host's seat, its set-up prompts and its own plays ("Host casts", "Host placed", the
// cards it discards) are worded from its seat; every other line both sides write alike.
void expectAlike(const LanMatchOutcome& match, std::uint32_t seed, HostSeat hostSeat = HostSeat::computer) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_TRUE(match.finished) << "still running at cycle " << match.cycles;
    const std::size_t hostSetup = setupEnd(match.hostLog), clientSetup = setupEnd(match.clientLog);
    const auto shared = [hostSeat](std::vector<std::string> lines) {
        if (hostSeat == HostSeat::person) {
            std::erase_if(lines,
                          [](const std::string& line) { return line.starts_with("Host ") || line.starts_with(" "); });
        }
        return lines;
    };
    if (hostSeat == HostSeat::computer) {
        EXPECT_EQ(sortedPrefix(match.hostLog, hostSetup), sortedPrefix(match.clientLog, clientSetup));
    }
    EXPECT_EQ(shared(sharedLines(match.hostLog, hostSetup)), shared(sharedLines(match.clientLog, clientSetup)));
    EXPECT_EQ(match.hostBoard, match.clientBoard);
    EXPECT_EQ(match.hostWinner, match.clientWinner);
    EXPECT_EQ(match.hostReason, match.clientReason);
    EXPECT_EQ(match.hostSteps, match.clientSteps);
    EXPECT_EQ(match.hostShifts, match.clientShifts);
}

TEST(LanMatch, TwoMatchesJoinedThroughALanHostPlayToGameOverAndEndAlike) {
    std::vector<std::string> steps;
    bool moon = false;
    for (std::uint32_t seed : {12u, 8u, 25u}) {
        const LanMatchOutcome match = playLanMatch(seed, Decks::combat);
        expectAlike(match, seed);
        steps.insert(steps.end(), match.hostSteps.begin(), match.hostSteps.end());
        moon = moon || std::find(match.hostShifts.begin(), match.hostShifts.end(), false) != match.hostShifts.end();
    }
    // The matches ran every kind of step that an attack can bring, and the shared cycle changed sides.
    // (Blood Berserker's and Hexblade Cultist's attacks bring their on-attack effects; Thorn Fiend answers
    // an attack with thorns.)
    for (const char* kind : {"Resolving link: Blood Berserker", "Resolving link: Hexblade Cultist", "[Attack] Thorns",
                             "[Attack] Lifesteal", "[Attack] On-hit", "Processing on-death effects", "[OnKill]"})
        EXPECT_TRUE(logHas(steps, kind)) << kind;
    EXPECT_TRUE(moon);
}

// Random decks bring every kind of play: spells, sockets armed and disarmed, traps, items, abilities with
// discard costs. These seeds each once ended apart. QUORVANE_LAN_SEEDS=N plays seeds 1 to N instead.
TEST(LanMatch, MatchesOfRandomDecksEndAlike) {
    std::vector<std::uint32_t> seeds = {3, 6, 19, 52, 65};
    if (const char* wanted = std::getenv("QUORVANE_LAN_SEEDS")) {
        seeds.clear();
        for (std::uint32_t seed = 1; seed <= std::strtoul(wanted, nullptr, 10); ++seed)
            seeds.push_back(seed);
    }
    for (std::uint32_t seed : seeds)
        expectAlike(playLanMatch(seed, Decks::random), seed);
}

// A person on the host's seat ends its turns with a hand over the limit and picks the cards to drop; the
// client's copy drops the same ones.
TEST(LanMatch, APersonOnTheHostsSeatAndTheClientsComputerEndAlike) {
    for (std::uint32_t seed : {12u}) {
        const LanMatchOutcome match = playLanMatch(seed, Decks::random, HostSeat::person);
        expectAlike(match, seed, HostSeat::person);
        EXPECT_TRUE(logHas(match.hostLog, "Host discards ")) << "the person discarded to the hand limit";
        EXPECT_EQ(match.hostHand, match.clientHand);
    }
}

}  // namespace
}  // namespace quorvane::testing
