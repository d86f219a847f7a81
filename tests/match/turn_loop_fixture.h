#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chain/response_manager.h"
#include "match/turn_manager.h"
#include "support/match_fixture.h"
#include "support/slot_turn_hooks.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// A match ready for the turn loop: both champions and castles stand, both decks hold 30 cards, the phase
// is the draw phase of cycle 1. Every seat is played by the computer unless `person` names one; the loop's
// log lines, its console lines and every phase it reports (with the cycle and the current seat) are kept.
class TurnLoopFixture {
public:
    struct PhaseSeen {
        int cycle;
        GamePhase phase;
        Player current;
        bool operator==(const PhaseSeen&) const = default;
    };

    TurnLoopFixture() {
        match.context().diagnostics = [this](const std::string& line) {
            console.push_back(line);
            actOn(line);
        };
        champion1 = match.placeChampion(Player::player1, {13, 7}, {.name = "Alice Champion"});
        champion2 = match.placeChampion(Player::player2, {1, 7}, {.name = "Bob Champion"});
        castle1 = match.placeCastle(Player::player1, {14, 7}, {.name = "Alice Castle"});
        castle2 = match.placeCastle(Player::player2, {0, 7}, {.name = "Bob Castle"});
        match.deck(Player::player1, cards("a", 30)).deck(Player::player2, cards("b", 30));
        match.flow(Player::player1, 3).flow(Player::player2, 3).phase(GamePhase::drawPhase);

        turns.setGameState(&match.state());
        hooks.onLog = [this](const std::string& line) { lines.push_back(line); };
        hooks.onPhaseChanged = [this](GamePhase phase) {
            phases.push_back({match->turnNumber, phase, match->currentPlayer});
            if (whenPhase)
                whenPhase(phase);
        };
        hooks.nonLocalTurn = [this] { return person != match->currentPlayer; };
        hooks.playerAI = [this](Player seat) { return person != seat; };
    }

    static std::vector<std::shared_ptr<const CardModel>> cards(const std::string& prefix, int count) {
        std::vector<std::shared_ptr<const CardModel>> result;
        for (int i = 1; i <= count; ++i)
            result.push_back(makeSpellCard(1, "neutral", prefix + std::to_string(i)));
        return result;
    }

    // The first time the loop logs or prints `line`, `action` runs 1 ms later, and again every 1 ms until it
    // answers true (the loop has parked where the action reaches it).
    void onLine(std::string line, std::function<bool()> action) { lineActions.push_back({std::move(line), action}); }
    // Ends the person's main phase once the loop waits for it.
    std::function<bool()> endMainPhaseWhenParked() {
        return [this] {
            if (!turns.hasActionCompleter())
                return false;
            turns.endMainPhase();
            return true;
        };
    }

    void run() {
        hooks.onLog = [this](const std::string& line) {
            lines.push_back(line);
            lineTimes.push_back(time.clock().nowMs());
            actOn(line);
        };
        runTask(turns.processTurn());
    }

    void actOn(const std::string& line) {
        for (auto& [text, action] : lineActions)
            if ((text == line || "[TurnManager] " + text == line) && action) {
                retry(action);
                action = nullptr;
            }
    }

    void retry(std::function<bool()> action) {
        time.clock().singleShot(1, [this, action] {
            if (!action())
                retry(action);
        });
    }

    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // The virtual time at which the line was first logged; -1 when it never was.
    std::int64_t loggedAt(const std::string& line) const {
        auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : lineTimes[static_cast<std::size_t>(found - lines.begin())];
    }
    bool printed(const std::string& line) const {
        return std::find(console.begin(), console.end(), "[TurnManager] " + line) != console.end();
    }
    // Gives the seat a unit with an effect it may play in any phase window.
    UnitRef giveQuickEffect(Player seat) {
        return match.place({.card = {.name = "Sentry", .effects = {makeEffect("quick_guard", "heal")}},
                            .owner = seat,
                            .at = seat == Player::player1 ? Position(12, 5) : Position(2, 5)});
    }
    // The phase points at which the loop asked for a window, in order.
    std::vector<std::string> windowPointsAsked() const {
        const std::string prefix = "[ResponseManager] openPhaseResponseWindow: PhaseResponsePoint.";
        std::vector<std::string> points;
        for (const std::string& line : console)
            if (line.starts_with(prefix))
                points.push_back(line.substr(prefix.size()));
        return points;
    }
    std::size_t count(GamePhase phase) const {
        return std::count_if(phases.begin(), phases.end(),
                             [phase](const PhaseSeen& seen) { return seen.phase == phase; });
    }

    VirtualTime time;
    MatchFixture match{{.clock = &time.clock()}};
    SlotTurnHooks hooks;
    TurnManager turns{&hooks};
    const ResponseManager& responses = turns.responses();
    UnitRef champion1, champion2, castle1, castle2;
    std::optional<Player> person;
    std::function<void(GamePhase)> whenPhase;
    std::vector<std::string> lines;
    std::vector<std::int64_t> lineTimes;
    std::vector<std::string> console;
    std::vector<PhaseSeen> phases;
    std::vector<std::pair<std::string, std::function<bool()>>> lineActions;
};

}  // namespace quorvane::testing
