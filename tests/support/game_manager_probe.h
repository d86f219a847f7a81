#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "match/game_manager.h"
#include "match/game_manager_wiring.h"
#include "support/chain_probe.h"

namespace quorvane {

// The tests' look inside a match facade: the turn loop, the executors and the systems it wires, for
// tests that arrange a board or check the wiring itself.
struct GameManagerProbe {
    static TurnManager& turns(GameManager& game) { return game.turnManager; }
    // How often the facade has handed out its whole state to be arranged.
    static std::uint64_t arrangeCalls(const GameManager& game) { return game.arrangeCalls_; }
    static SetupExecutor& setup(GameManager& game) { return *game.setupExecutor; }
    static SpellEffectExecutor& spells(GameManager& game) { return *game.spellEffectExecutor; }
    static ItemSystemExecutor& items(GameManager& game) { return *game.itemSystemExecutor; }
    static BattleActionExecutor& battleActions(GameManager& game) { return *game.battleActionExecutor; }
    static ChainController& chain(GameManager& game) { return game.chainController; }
    static CardActivationManager& activations(GameManager& game) { return game.activationManager; }
    // What the executors ask of and tell the match (the facade's one wiring).
    static ExecutorHooks& executorHooks(GameManager& game) { return *game.wiring_; }
    // What the loop's response windows tell the loop, and the response manager that opens them.
    static ResponseListener& responseListener(TurnManager& turns) { return turns; }
    static ResponseManager& responses(TurnManager& turns) { return turns.responseManager_; }

    // Puts `hooks` in front of the turn loop's own and returns those it replaced (a test's slot hooks).
    static TurnHooks* swapTurnHooks(TurnManager& turns, TurnHooks* hooks) { return std::exchange(turns.hooks_, hooks); }
    static TurnHooks& turnHooks(TurnManager& turns) { return *turns.hooks_; }
    // A loop that looks as if it were running, for the tests of its entry.
    static void markProcessing(TurnManager& turns, bool processing) { turns.isProcessingTurn_ = processing; }
    // The loop as it waits for the end of a person's main phase, or holds its hand-limit discard open.
    static void awaitMainPhaseEnd(TurnManager& turns) {
        turns.isWaitingForPlayerAction_ = true;
        turns.actionCompleter_ = std::make_unique<Completer<void>>();
    }
    static void openHandLimitDiscard(TurnManager& turns) { turns.handLimitDiscardOpen_ = true; }
    // The set-up's seats and sub-phase as a test arranges them.
    static void setSetupSubPhase(GameManager& game, SetupSubPhase phase) { game.setupExecutor->subPhase_ = phase; }
    static void setSetupSeatIsAI(GameManager& game, Player seat, bool isAI) {
        (seat == Player::player1 ? game.setupExecutor->player1IsAI_ : game.setupExecutor->player2IsAI_) = isAI;
    }
    static void setSetupModes(GameManager& game, bool debugMode, bool multiplayer) {
        game.setupExecutor->debugMode_ = debugMode;
        game.setupExecutor->isMultiplayer_ = multiplayer;
    }

    // The operations behind the match's door, called without its checks: for tests of the operations
    // themselves and of boards a door would not reach.
    using CardRef = GameManager::CardRef;
    using Refusal = std::optional<std::string>;
    static void keepOpeningHand(GameManager& game, Player seat) { game.keepOpeningHand(seat); }
    static Refusal mulligan(GameManager& game, Player seat, Random& random) { return game.mulligan(seat, random); }
    static Refusal placeChampionDuringSetup(GameManager& game, Position cell, std::optional<Player> seat = {}) {
        return game.placeChampionDuringSetup(cell, seat);
    }
    static Refusal placeCastleDuringSetup(GameManager& game, Position cell, std::optional<Player> seat = {}) {
        return game.placeCastleDuringSetup(cell, seat);
    }
    static Refusal placeKingDuringSetup(GameManager& game) { return game.placeKingDuringSetup(); }
    static Refusal socketCard(GameManager& game, Player seat, const CardRef& card, int slot, bool faceUp) {
        return game.socketCard(seat, card, slot, faceUp);
    }
    static Refusal castFromSocket(GameManager& game, Player seat, int slot, CardActivationTargets targets = {}) {
        return game.castFromSocket(seat, slot, std::move(targets));
    }
    static QCoro::Task<Refusal> attackTileUpgrade(GameManager& game, UnitRef attacker, Position cell) {
        return game.attackTileUpgrade(std::move(attacker), cell);
    }
    static Refusal placeTrap(GameManager& game, const CardRef& card, Position cell) {
        return game.placeTrap(card, cell);
    }
    static Refusal useActivatedAbility(GameManager& game, const UnitRef& unit, std::int64_t index,
                                       const CardRef& discard = nullptr) {
        return game.useActivatedAbility(unit, index, discard);
    }
    static Refusal useActivatedAbilityWithPlacement(GameManager& game, const UnitRef& unit, std::int64_t index,
                                                    Position cell, const CardRef& discard = nullptr) {
        return game.useActivatedAbilityWithPlacement(unit, index, cell, discard);
    }
    static Refusal playCard(GameManager& game, const CardRef& card, Position cell) { return game.playCard(card, cell); }
    static QCoro::Task<Refusal> attackWithUnitAnimated(GameManager& game, UnitRef attacker, UnitRef defender) {
        return game.attackWithUnitAnimated(std::move(attacker), std::move(defender));
    }
    static Refusal equipItemToUnit(GameManager& game, const CardRef& card, const UnitRef& unit) {
        return game.equipItemToUnit(card, unit);
    }
    static Refusal useItemAbility(GameManager& game, const UnitRef& unit, std::int64_t slot) {
        return game.useItemAbility(unit, slot);
    }
    static Refusal startCardActivation(GameManager& game, const CardRef& card, CardActivationTargets targets = {}) {
        return game.startCardActivation(card, std::move(targets));
    }
    static Refusal placeUnitAfterCast(GameManager& game, const CardRef& card, Position cell) {
        return game.placeUnitAfterCast(card, cell);
    }
    static void endTurn(GameManager& game) { game.endTurn(); }
    static Refusal moveUnit(GameManager& game, const UnitRef& unit, Position target) {
        return game.moveUnit(unit, target);
    }
    static Refusal resolveCurrentActivation(GameManager& game) { return game.resolveCurrentActivation(); }
};

}  // namespace quorvane
