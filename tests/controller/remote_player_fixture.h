#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "content/animation_config.h"
#include "controller/remote_player_controller.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// A started match on a virtual clock whose second seat the network peer plays through a remote player;
// the peer's answers, the console lines and the count of the peer's acts taken are kept.
class RemotePlayerFixture {
public:
    // `networked`: this client plays the first seat and the match waits in the mulligan for both sides;
    // otherwise this client's computer has placed both seats and the match is past set-up.
    explicit RemotePlayerFixture(bool networked = false) {
        AnimationConfig::resetForTesting();
        context->diagnostics = [this](const std::string& line) { console.push_back(line); };
        game.setRandomSeed(7);
        std::vector<std::shared_ptr<const CardModel>> deckA;
        std::vector<std::shared_ptr<const CardModel>> deckB;
        for (int i = 1; i <= 12; ++i) {
            deckA.push_back(makeSpellCard(1, "neutral", "a" + std::to_string(i)));
            deckB.push_back(makeSpellCard(1, "neutral", "b" + std::to_string(i)));
        }
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}), deckA,
                            "Alice", makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            deckB, "Bob",
                            networked ? GameOptions{.isMultiplayer = true, .player1IsAI = false, .player2IsAI = true}
                                      : GameOptions{.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        if (!networked)
            game.apply(game_action::EndMulligan{});
        remote = std::make_unique<RemotePlayerController>(
            game, Player::player2, [this](const GameMessage& message) { sent.push_back(message); });
        remote->setOnActTaken([this] { ++taken; });
    }
    ~RemotePlayerFixture() {
        remote.reset();
        AnimationConfig::resetForTesting();
    }

    GameState& state() { return game.arrangeState(); }
    PlayerState& peer() { return state().player2; }

    // The peer's main phase with Flow to spare and the given hand.
    // The match hands the peer its main phase, as the turn loop does: the remote player waits for its
    // actions and "end_phase".
    void peerMainPhase(std::vector<std::shared_ptr<const CardModel>> hand = {}) {
        state().phase = GamePhase::mainPhase;
        state().currentPlayer = Player::player2;
        peer().flow = 10;
        peer().hand = std::move(hand);
        mainPhaseDone = false;
        handOverMainPhase();
    }
    // The match hands the peer the main phase it is in: the remote player now takes its acts in it.
    void handOverMainPhase() { spawnDetached(awaitMainPhase(), "test"); }

    UnitRef put(const std::shared_ptr<const CardModel>& card, Player owner, Position at) {
        auto unit = std::make_shared<UnitOnBoard>(
            card, std::string(enumName(owner)) + "_unit_" + std::to_string(nextId++), owner, at);
        if (!state().placeUnit(unit, at))
            throw std::logic_error("cannot place a unit at " + at.toString());
        // Both seats see what the match would show them (attack targets must be in sight).
        calculateVision(state(), Player::player1);
        calculateVision(state(), Player::player2);
        return unit;
    }
    UnitRef put(const UnitCardRecipe& recipe, Player owner, Position at) {
        return put(makeUnitCard(recipe), owner, at);
    }

    // Makes it the unit's battle turn and hands it to the remote player, which then waits for the peer.
    void peerBattleTurn(const UnitRef& unit) {
        state().phase = GamePhase::battlePhase;
        state().currentPlayer = unit->owner;
        game.arrangeBattleUnit(unit);
        battleTurnDone = false;
        spawnDetached(awaitBattleUnit(unit), "test");
        advance(0);
    }

    void apply(const GameActionMessage& message, std::int64_t thenMs = 0) {
        remote->handleGameAction(message);
        advance(thenMs);
    }
    void advance(std::int64_t ms) { runTask(waitFor(ms)); }

    std::vector<ActionResultMessage> results() const {
        std::vector<ActionResultMessage> found;
        for (const GameMessage& message : sent)
            if (const auto* result = message.getIf<ActionResultMessage>())
                found.push_back(*result);
        return found;
    }
    bool printed(const std::string& line) const {
        return std::find(console.begin(), console.end(), line) != console.end();
    }

    VirtualTime time;
    std::shared_ptr<MatchContext> context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(3));
    GameManager game{context};
    std::unique_ptr<RemotePlayerController> remote;
    std::vector<GameMessage> sent;
    std::vector<std::string> console;
    bool battleTurnDone = false;
    bool mainPhaseDone = false;
    // How often the remote player told that it took an act of the peer.
    int taken = 0;

private:
    QCoro::Task<void> awaitMainPhase() {
        co_await remote->processRemoteMainPhase();
        mainPhaseDone = true;
    }
    QCoro::Task<void> waitFor(std::int64_t ms) { co_await time.clock().delay(ms); }
    QCoro::Task<void> awaitBattleUnit(UnitRef unit) {
        co_await remote->processRemoteBattleUnit(std::move(unit));
        battleTurnDone = true;
    }

    int nextId = 100;
};

}  // namespace quorvane::testing
