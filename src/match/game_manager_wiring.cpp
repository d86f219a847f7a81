/*
 * Carries events and questions from the turn loop, the set-up, the chain controller and the
 * executors to the facade's own steps, the owner's hooks and the watcher. Hooks and watcher are
 * both optional and are tested before each use. Without hooks an event meant for them is dropped,
 * and a question gets a default, often an empty Step, which leaves nothing to await. Starts of
 * turns and phases go to the match context first, then to the hooks, then to the watcher.
 */
#include "match/game_manager_wiring.h"

#include <functional>

#include "model/match_event_sink.h"

namespace quorvane {

// ---- The turn loop ----

void GameManager::Wiring::loopLog(const std::string& line) {
    // Without an owner the line is dropped; it is not sent to the diagnostics instead.
    if (game_.hooks)
        game_.hooks->loopLogLine(line);
}

void GameManager::Wiring::turnStarted(Player seat) {
    // Phases and turns are events of the match whether or not an owner drives it.
    game_.context->report(match_events::TurnStarted{.seat = seat});
    // The owner hears of the turn before the watcher does, and both after the context has its
    // report.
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
    // The watcher is told once this call has returned, so its notice comes after the effects and
    // not ahead of them.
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
    // The true below is given whatever this call did, so the asker cannot read from it whether the
    // unit really fell.
    game_.defeatUnit(unit, killer);
    return true;
}

bool GameManager::Wiring::isNonLocalTurn() const {
    // With no owner attached, each turn counts as local.
    return game_.hooks && game_.hooks->isNonLocalTurn();
}

std::optional<bool> GameManager::Wiring::isPlayerAI(Player seat) const {
    // Without hooks the question stays open: nullopt is neither yes nor no, and the loop has to
    // settle it by its own means.
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->isPlayedElsewhere(seat);
}

bool GameManager::Wiring::personAnswersResponses(Player seat) const {
    // The default is the reverse of isNonLocalTurn: with no owner the answer is true, so a match
    // without hooks still treats its responses as answered by a person.
    return !game_.hooks || game_.hooks->personAnswersResponses(seat);
}

TurnHooks::Step<> GameManager::Wiring::lumenarShift(bool isSun) {
    // An announcement needs an owner to show it. The empty Step lets the loop go on without
    // waiting, as it does in the other steps that depend on hooks.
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
    // The owner receives the seat and not the loop's PlayerState reference.
    return game_.hooks->handLimitDiscard(player.player);
}

TurnHooks::Step<> GameManager::Wiring::endPhaseEffects(Player seat) {
    // Goes to the chain controller whether or not there are hooks, so end phase effects also run
    // in a match without an owner.
    return game_.chainController.onEndOfTurn(seat);
}

TurnHooks::Step<> GameManager::Wiring::battleUnitTurnStart(UnitRef unit) {
    // Independent of hooks too: the unit's start effects belong to the match itself.
    return game_.processBattleTurnStartEffects(std::move(unit));
}

TurnHooks::Step<> GameManager::Wiring::battleUnitElsewhere(UnitRef unit) {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->playBattleUnitElsewhere(std::move(unit));
}

// The seat's copy decides the turn; it is posted as the seat's act, so that the peer's copy plays it too.
QCoro::Task<void> GameManager::Wiring::berserkAction(UnitRef unit) {
    // When no turn is decided the task ends here, with nothing posted or applied.
    const std::optional<game_action::BerserkTurn> turn = game_.battleActionExecutor->decideBerserkTurn(unit);
    if (!turn)
        co_return;
    // An empty answer from the owner means the same as having no owner: the act was not posted, so
    // the next line applies it directly. A posted act is not applied again here, which keeps the
    // turn from being played twice on this copy.
    std::optional<ActionResult> posted = game_.hooks ? game_.hooks->postOwnAct(*turn) : std::nullopt;
    ActionResult result = posted ? std::move(*posted) : game_.apply(*turn);
    // The result may still be running, so it is awaited to its end. A string that comes back is
    // the reason for a refusal; it goes to the diagnostics and the turn is not tried again.
    if (const std::optional<std::string> refusal = co_await ActionResult::finish(std::move(result)))
        game_.diagnose("[GameManager] Berserk turn of " + unit->card->name + " refused: " + *refusal);
}

QCoro::Task<void> GameManager::Wiring::autoNovaAction(UnitRef unit) {
    // Unlike the berserk turn, this one goes straight to the executor and is not offered to the
    // owner for posting.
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
    // Told before startGame, so the watcher still finds the match as the set-up left it.
    if (watcher_)
        watcher_->setupCompleting();
    game_.startGame();
}

void GameManager::Wiring::subPhaseChanged(SetupSubPhase phase) {
    if (watcher_)
        watcher_->setupSubPhaseChanged(phase);
}

void GameManager::Wiring::unitPlaced(const UnitRef& unit, const CardRef& card) {
    // This callback returns nothing and cannot wait, so the summon chain runs detached. The set-up
    // may go on before the chain has finished, and must not count on its effects being done when
    // this returns.
    spawnDetached(game_.chainController.onUnitSummoned(unit, card), "GameManager");
}

// ---- The chain's events ----

void GameManager::Wiring::unitSummoned(const UnitRef& unit, const CardRef& card) {
    // The chain's events divide by receiver: summon, death, attack and cast go to the watcher, the
    // special notification to the owner's hooks.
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

void GameManager::Wiring::specialNotification(const CardRef& card, Position cell, const std::string& text,
                                              const std::optional<Json>& popup, Player seat) {
    if (game_.hooks)
        game_.hooks->specialNotification(card, cell, text, popup, seat);
}

// ---- The executors ----

bool GameManager::Wiring::checkGameOver() {
    // As with defeatUnit, the true below is a fixed answer. It does not say that the game is over.
    game_.checkGameOver();
    return true;
}

void GameManager::Wiring::showSummon(const CardRef& card, Position cell) {
    game_.showSummon(card, cell);
}

void GameManager::Wiring::clearBuffDebuffOverlays(UnitOnBoard& unit) {
    game_.clearBuffDebuffOverlays(unit);
}

void GameManager::Wiring::stateChanged() {
    if (game_.hooks)
        game_.hooks->stateChanged();
}

void GameManager::Wiring::socketDestroyed(CardRef card, Player owner, Player destroyer) {
    // Detached like the chain in unitPlaced: the executor that destroyed the socket continues
    // without waiting for the effects this sets off.
    spawnDetached(game_.chainController.onLumenarSocketDestroyed(std::move(card), owner, destroyer), "GameManager");
}

GameManager::CardRef GameManager::Wiring::tokenCard(const std::string& id) const {
    return game_.battleActionExecutor ? game_.battleActionExecutor->getTokenCardById(id) : nullptr;
}

std::optional<std::string> GameManager::Wiring::playerName(Player seat) const {
    return game_.getPlayerName(seat);
}

ExecutorHooks::Step<ExecutorHooks::Refusal> GameManager::Wiring::battleAttack(UnitRef attacker, UnitRef target) {
    return game_.attackWithUnitAnimated(std::move(attacker), std::move(target));
}

ExecutorHooks::Step<ExecutorHooks::Refusal> GameManager::Wiring::battleMove(UnitRef unit, Position cell) {
    if (game_.hooks) {
        // The owner is asked first. If it returns a task, that task stands for the whole move,
        // because moveUnitLater is then not called. The unit is passed without a move here, since
        // it is still needed below when the owner declines.
        if (std::optional<MatchHooks::MoveTask> shown = game_.hooks->animateBattleMove(unit, cell))
            return std::move(*shown);
    }
    return game_.moveUnitLater(std::move(unit), cell);
}

ExecutorHooks::Step<DamageAnswer> GameManager::Wiring::attackDeclaredChain(UnitRef attacker, UnitRef defender) {
    return game_.chainController.onAttackDeclared(std::move(attacker), std::move(defender));
}

ExecutorHooks::Step<DamageAnswer> GameManager::Wiring::championDamageChain(UnitRef champion, int damage,
                                                                           UnitRef source) {
    return game_.chainController.onChampionDamage(std::move(champion), damage, std::move(source));
}

namespace {

// The effects, then the owner is told that the match changed: the seat's plays, refused while the effects
// ran, are open again.
QCoro::Task<void> playEffectsThenTell(QCoro::Task<void> effects, std::function<void()> tell) {
    // The task and the callback are both parameters by value, so the coroutine's frame owns them.
    // References could dangle, because the caller's expression ends before the effects do.
    co_await std::move(effects);
    tell();
}

}  // namespace

ExecutorHooks::Step<> GameManager::Wiring::spellEffects(CardActivation activation) {
    // The effects are wrapped twice: runPlayEffects puts them under the turn manager, and the
    // outer task adds the notice once they are through. The callback captures this, so the wiring
    // has to outlive the task.
    return playEffectsThenTell(
        game_.turnManager.runPlayEffects(game_.spellEffectExecutor->executeSpellEffects(std::move(activation))),
        [this] { stateChanged(); });
}

ExecutorHooks::Step<PokerGambitDialogResult> GameManager::Wiring::pokerGambitChoice(PokerGambitState request) {
    if (!game_.hooks)
        return std::nullopt;
    return game_.hooks->pokerGambitChoice(std::move(request));
}

}  // namespace quorvane
