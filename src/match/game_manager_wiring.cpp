#include "match/game_manager_wiring.h"

#include "model/match_event_sink.h"

namespace quorvane {

// ---- The turn loop ----

void GameManager::Wiring::loopLog(const std::string& line) {
    if (game_.hooks)
        game_.hooks->loopLogLine(line);
}

void GameManager::Wiring::turnStarted(Player seat) {
    // Phases and turns are events of the match whether or not an owner drives it.
    game_.context->report(match_events::TurnStarted{.seat = seat});
    if (game_.hooks)
        game_.hooks->turnStarted(seat);
    if (watcher_)
        watcher_->turnStarted(seat);
}

void GameManager::Wiring::phaseChanged(GamePhase phase) {
    game_.context->report(match_events::PhaseChanged{.phase = phase});
    if (game_.hooks)
        game_.hooks->phaseChanged(phase);
    if (watcher_)
        watcher_->phaseChanged(phase);
}

void GameManager::Wiring::recalculateAuras() {
    game_.recalculateAuras();
}

void GameManager::Wiring::turnStartEffects(Player seat) {
    game_.runTurnStartEffects(seat);
    if (watcher_)
        watcher_->turnStartEffectsApplied(seat);
}

void GameManager::Wiring::unitEffectsChanged() {
    if (game_.hooks)
        game_.hooks->unitEffectsChanged();
}

void GameManager::Wiring::battleUnitTurn(UnitRef unit) {
    if (game_.hooks)
        game_.hooks->personsBattleUnitTurn(std::move(unit));
}

bool GameManager::Wiring::defeatUnit(const UnitRef& unit, const UnitRef& killer) {
    game_.defeatUnit(unit, killer);
    return true;
}

bool GameManager::Wiring::isNonLocalTurn() const {
    return game_.hooks && game_.hooks->isNonLocalTurn();
}

std::optional<bool> GameManager::Wiring::isPlayerAI(Player seat) const {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->isPlayedElsewhere(seat);
}

TurnHooks::Step<> GameManager::Wiring::lumenarShift(bool isSun) {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->announceLumenarShift(isSun);
}

TurnHooks::Step<> GameManager::Wiring::phaseAnnouncement(GamePhase phase) {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->announcePhase(phase);
}

TurnHooks::Step<> GameManager::Wiring::mainPhaseElsewhere() {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->playMainPhaseElsewhere();
}

TurnHooks::Step<bool> GameManager::Wiring::handLimitDiscard(PlayerState& player) {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->handLimitDiscard(player.player);
}

TurnHooks::Step<> GameManager::Wiring::endPhaseEffects(Player seat) {
    return game_.chainController.onEndOfTurn(seat);
}

TurnHooks::Step<> GameManager::Wiring::battleUnitTurnStart(UnitRef unit) {
    return game_.processBattleTurnStartEffects(std::move(unit));
}

TurnHooks::Step<> GameManager::Wiring::battleUnitElsewhere(UnitRef unit) {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->playBattleUnitElsewhere(std::move(unit));
}

QCoro::Task<void> GameManager::Wiring::berserkAction(UnitRef unit) {
    return game_.battleActionExecutor->executeBerserkAction(std::move(unit));
}

QCoro::Task<void> GameManager::Wiring::autoNovaAction(UnitRef unit) {
    return game_.battleActionExecutor->executeAutoNovaAction(std::move(unit));
}

TurnHooks::Step<> GameManager::Wiring::presentationSettled() {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->presentationSettled();
}

TurnHooks::Step<> GameManager::Wiring::battlePhaseEnd() {
    return game_.runBattlePhaseEnd();
}

// ---- The set-up ----

void GameManager::Wiring::setupComplete() {
    if (watcher_)
        watcher_->setupCompleting();
    game_.startGame();
}

void GameManager::Wiring::subPhaseChanged(SetupSubPhase phase) {
    if (watcher_)
        watcher_->setupSubPhaseChanged(phase);
}

void GameManager::Wiring::unitPlaced(const UnitRef& unit, const CardRef& card) {
    spawnDetached(game_.chainController.onUnitSummoned(unit, card), "GameManager");
}

// ---- The chain's events ----

void GameManager::Wiring::unitSummoned(const UnitRef& unit, const CardRef& card) {
    if (watcher_)
        watcher_->unitSummoned(unit, card);
}

void GameManager::Wiring::unitDied(const UnitRef& deadUnit, const UnitRef& killerUnit) {
    if (watcher_)
        watcher_->unitDied(deadUnit, killerUnit);
}

void GameManager::Wiring::attackDeclared(const UnitRef& attacker, const UnitRef& defender) {
    if (watcher_)
        watcher_->attackDeclared(attacker, defender);
}

void GameManager::Wiring::spellCast(const CardRef& spell, Player caster) {
    if (watcher_)
        watcher_->spellCast(spell, caster);
}

}  // namespace quorvane
